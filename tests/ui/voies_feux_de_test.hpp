// La fenêtre des tests des boîtes des priorités et des feux, sur un petit réseau à feux.
#pragma once

#include <QApplication>
#include <QTest>
#include <memory>
#include <vector>

#include "commun_ui/fenetre_de_test.hpp"
#include "files/fichier_reseau.hpp"
#include "model/ormelune.hpp"
#include "ui/dialogs/f_deff.hpp"
#include "ui/dialogs/f_defv.hpp"
#include "ui/fenetre/grille.hpp"

namespace ormelune_tests {

// Pose un feu sur la sortie d de (x, y), la sortie comprise ; rend son numéro.
inline int poser_feu(ormelune_core::ormelune& r, int x, int y, int d) {
    ormelune_core::voie& v = r.cellule(x, y);
    v.directions = uint8_t(v.directions | ormelune_core::bit_direction(d));
    v.priorite_de(d) = ormelune_core::PRIORITE_FEU;
    return r.creer_feu(x, y, d);
}

// 30 feux, dont :
//   (5, 5)  sorties Est et Sud, le feu 1 à l'Est ;
//   (8, 5)  sorties Nord et Est, les feux 2 (Nord) et 3 (Est) ;
//   (12, 5) sortie Ouest, le feu 4.
inline std::unique_ptr<ormelune_core::ormelune> reseau_a_feux() {
    auto r = std::make_unique<ormelune_core::ormelune>(true);
    r->duree_feu_vert = 5;
    r->duree_feu_rouge = 6;
    poser_feu(*r, 5, 5, ormelune_core::EST);
    ormelune_core::voie& v = r->cellule(5, 5);
    v.directions = uint8_t(v.directions | ormelune_core::bit_direction(ormelune_core::SUD));
    poser_feu(*r, 8, 5, ormelune_core::NORD);
    poser_feu(*r, 8, 5, ormelune_core::EST);
    poser_feu(*r, 12, 5, ormelune_core::OUEST);
    return r;
}

class BoitesVoiesFeux : public FenetreDeTest {
protected:
    void SetUp() override {
        FenetreDeTest::SetUp();
        ASSERT_NE(ormelune_ui::frmDefVoie, nullptr);
        ASSERT_NE(ormelune_ui::frmDefFeux, nullptr);
        installer(reseau_a_feux());
    }

    // Le réseau devient le document courant, sans nom, non modifié, sans historique.
    void installer(std::unique_ptr<ormelune_core::ormelune> r) {
        f().Document->installer(std::move(r), {});
        f().DefinirModifie(false);
        f().RepeindreGrille();
        attendre();
    }

    ormelune_ui::TfrmDefVoie& boite_voie() { return *ormelune_ui::frmDefVoie; }
    ormelune_ui::TfrmDefFeux& boite_feux() { return *ormelune_ui::frmDefFeux; }
    ormelune_core::ormelune& reseau() { return f().reseau(); }

    std::vector<uint8_t> octets() {
        std::vector<uint8_t> o;
        ormelune_core::ecrire_reseau(reseau(), o);
        return o;
    }

    void double_cliquer_case(int colonne, int ligne) {
        cliquer_case(colonne, ligne);
        ormelune_ui::grille_simulation* g = f().DrawGridSimul;
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->rectangle_case(colonne, ligne).center());
        attendre();
    }

    // La case devient courante et la boîte des priorités la montre.
    void montrer_case(int colonne, int ligne) {
        cliquer_case(colonne, ligne);
        if (!f().RubriquePriorites->isChecked()) f().RubriquePriorites->trigger();
        attendre();
    }

    // F1 sur un composant d'une boîte : rend les contextes d'aide demandés.
    void f1_sur(QWidget* composant) {
        composant->window()->activateWindow();
        composant->setFocus();
        attendre();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : composant, Qt::Key_F1);
        attendre();
    }
};

}  // namespace ormelune_tests
