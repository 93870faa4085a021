// La boîte des priorités de la case : sa visibilité liée à l'outil des priorités, la case qu'elle
// suit, ses groupes, ses refus, son annulation, l'annulation de ce qu'elle a appliqué, son aide.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "ui/aide/aide.hpp"

#include "ui/dialogs/groupe_radio.hpp"
#include "voies_feux_de_test.hpp"

namespace ormelune_tests {
namespace {

using namespace ormelune_ui;
using namespace ormelune_core;

using BoiteVoie = BoitesVoiesFeux;

// Works the priorities dialog from the main window: a cell is shown, elements are picked in the
// groups, then applied, cancelled or undone, and the result is read from the cell, the messages
// and the undo history. Groups, buttons and stored priorities share one order, North, East, South,
// West, from index 0. Choices stay in the dialog until they are applied, so most scenarios compare
// what it shows with what the network holds. The usual cell is (5, 5), with light 1 to the East
// and priority to the right on the South exit.
const QColor BLEU_MARINE(0, 0, 128);

// Picks an element by clicking it, as a user would. A click on a disabled button does nothing,
// hence the check first; a failed ASSERT_TRUE leaves only this helper, and the calling test goes
// on.
void choisir(groupe_radio* g, int element) {
    ASSERT_TRUE(g->isEnabled());
    g->bouton(element)->click();
}

TEST_F(BoiteVoie, est_visible_exactement_tant_que_l_outil_des_priorites_est_enfonce) {
    EXPECT_FALSE(boite_voie().isVisible());
    EXPECT_EQ(boite_voie().windowTitle(), "Définition des priorités de la case");
    EXPECT_TRUE(boite_voie().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(boite_voie().isModal());

    montrer_case(5, 5);
    EXPECT_TRUE(boite_voie().isVisible());
    EXPECT_TRUE(f().bouton(f().RubriquePriorites)->isChecked());
    EXPECT_EQ(boite_voie().LabelCoordonnees->text(), "05, 05");
    // Un clic sur la grille : la boîte suit la case courante.
    cliquer_case(12, 5);
    EXPECT_EQ(boite_voie().LabelCoordonnees->text(), "12, 05");

    // The tool is a toggle: triggering it while it is pressed releases it, and the dialog has to
    // disappear with it.
    f().RubriquePriorites->trigger();
    attendre();
    EXPECT_FALSE(boite_voie().isVisible());

    // Le double clic la montre, sur la case double-cliquée.
    double_cliquer_case(8, 5);
    EXPECT_TRUE(boite_voie().isVisible());
    EXPECT_TRUE(f().RubriquePriorites->isChecked());
    EXPECT_EQ(boite_voie().LabelCoordonnees->text(), "08, 05");

    // Fermée par sa case de fermeture, elle relève le bouton.
    boite_voie().close();
    attendre();
    EXPECT_FALSE(f().RubriquePriorites->isChecked());
    EXPECT_FALSE(f().bouton(f().RubriquePriorites)->isChecked());

    // Le lancement d'une partie la cache (ici, la validation échoue ensuite : pas d'étape).
    montrer_case(5, 5);
    f().ToolButtonMarcheClick();
    attendre();
    EXPECT_FALSE(boite_voie().isVisible());
    EXPECT_FALSE(f().RubriquePriorites->isChecked());
}

TEST_F(BoiteVoie, active_un_groupe_par_sortie_de_la_route_ou_du_tram_en_bleu_marine_pour_le_tram) {
    auto r = reseau_a_feux();
    r->cellule(20, 20).voie_tram = 0x02;  // tram seul, Nord–Sud
    r->cellule(22, 20).directions = bit_direction(EST);
    r->cellule(22, 20).voie_tram = 0x10;  // route et tram
    r->cellule(24, 20).directions = bit_direction(EST);
    r->creer_etape(24, 20);
    installer(std::move(r));
    struct cas {
        int colonne;
        std::array<bool, 4> actifs;
        std::array<bool, 4> bleu;
        std::array<int, 4> elements;
    };
    // An empty pair of braces means four times false. Column 5 has road exits East and South, with
    // element 3, the light, on the East. Column 20 has tram only, so its North and South groups
    // are enabled and blue. Column 22 has road and tram: its East and West groups are blue, yet
    // none is enabled. Column 24 carries an étape, and everything is off.
    const cas CAS[] = {
        {5, {false, true, true, false}, {}, {0, 3, 0, 0}},
        {20, {true, false, true, false}, {true, false, true, false}, {0, 0, 0, 0}},
        {22, {}, {false, true, false, true}, {0, 0, 0, 0}},
        {24, {}, {}, {0, 0, 0, 0}},
    };
    for (const cas& c : CAS) {
        SCOPED_TRACE(c.colonne);
        montrer_case(c.colonne, c.colonne == 5 ? 5 : 20);
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            groupe_radio* g = boite_voie().RadioGroupPriorite[i];
            EXPECT_EQ(g->isEnabled(), c.actifs[i]);
            // The Active colours are asked for by name because the groups of column 22 are
            // disabled, and their current colour would come from the Disabled set.
            EXPECT_EQ(g->palette().color(QPalette::Active, QPalette::WindowText) == BLEU_MARINE, c.bleu[i]);
            EXPECT_EQ(g->bouton(2)->palette().color(QPalette::Active, QPalette::WindowText) == BLEU_MARINE, c.bleu[i]);
            EXPECT_EQ(g->element(), c.elements[i]);
            EXPECT_EQ(boite_voie().BitBtnDefFeu[i]->isEnabled(), c.elements[i] == PRIORITE_FEU);
        }
    }
    EXPECT_EQ(boite_voie().RadioGroupPriorite[1]->title(), " Priorité &Est ");
    EXPECT_EQ(boite_voie().RadioGroupPriorite[1]->bouton(1)->text(), "Cédez-le-passage");
    EXPECT_EQ(boite_voie().BitBtnDefFeu[1]->toolTip(), "Définit le feu Est");
}

TEST_F(BoiteVoie, un_element_different_de_la_case_active_appliquer_et_eteint_le_bouton_de_son_feu) {
    montrer_case(5, 5);
    EXPECT_FALSE(boite_voie().ButtonAppliquer->isEnabled());
    EXPECT_TRUE(boite_voie().BitBtnDefFeu[1]->isEnabled());
    choisir(boite_voie().RadioGroupPriorite[1], PRIORITE_STOP);
    EXPECT_TRUE(boite_voie().ButtonAppliquer->isEnabled());
    // Light 1 still exists in the network, but the pending choice would remove it, so its settings
    // can no longer be opened from here.
    EXPECT_FALSE(boite_voie().BitBtnDefFeu[1]->isEnabled());
    // Revenir à l'élément de la case ne change rien de plus.
    choisir(boite_voie().RadioGroupPriorite[1], PRIORITE_FEU);
    EXPECT_TRUE(boite_voie().ButtonAppliquer->isEnabled());
    EXPECT_FALSE(boite_voie().BitBtnDefFeu[1]->isEnabled());
}

TEST_F(BoiteVoie, annuler_cache_la_boite_sans_rien_changer) {
    const std::vector<uint8_t> avant = octets();
    montrer_case(5, 5);
    choisir(boite_voie().RadioGroupPriorite[1], PRIORITE_DROITE);
    choisir(boite_voie().RadioGroupPriorite[2], PRIORITE_STOP);
    boite_voie().ButtonAnnuler->click();
    attendre();
    EXPECT_FALSE(boite_voie().isVisible());
    // The pending choices are dropped with the dialog, so nothing is left to apply.
    EXPECT_FALSE(boite_voie().ButtonAppliquer->isEnabled());
    EXPECT_FALSE(f().RubriquePriorites->isChecked());
    EXPECT_EQ(octets(), avant);
    EXPECT_FALSE(f().windowTitle().endsWith('*'));
    EXPECT_FALSE(f().RubriqueAnnuler->isEnabled());
    // Échap vaut « Annuler ».
    montrer_case(5, 5);
    choisir(boite_voie().RadioGroupPriorite[2], PRIORITE_STOP);
    QTest::keyClick(&boite_voie(), Qt::Key_Escape);
    attendre();
    EXPECT_FALSE(boite_voie().isVisible());
    EXPECT_EQ(octets(), avant);
}

TEST_F(BoiteVoie, une_seule_boite_dit_tous_les_refus_et_remet_leurs_elements_les_autres_sorties_s_appliquent) {
    auto r = reseau_a_feux();
    // (5, 5) sort aussi vers le Nord, avec un feu que le feu 7 veut rouge ; tous les feux sont placés.
    const int nord = poser_feu(*r, 5, 5, NORD);
    // Uses up the remaining numbers; the loop stops when premier_feu_libre returns 0.
    for (int x = 30; r->premier_feu_libre() != 0; ++x) poser_feu(*r, x, 40, EST);
    // Has to follow the loop, which is what places light 7, found at index 6.
    ajouter_feu_rouge_requis(r->feux[6], nord);
    // A copy, because r is moved away below while the expected message still needs this light's
    // coordinates.
    const feu septieme = r->feux[6];
    r->cellule(5, 5).priorite_de(EST) = PRIORITE_DROITE;
    // supprimer_feu takes an index, so 0 is light 1. The East exit has just lost its light
    // priority, and the number freed here is taken again on the next line.
    r->supprimer_feu(0);
    poser_feu(*r, 40, 50, SUD);  // le feu 1 ailleurs : aucun feu libre
    installer(std::move(r));

    montrer_case(5, 5);
    // Three requests at once: removing the North light is refused because light 7 refers to it,
    // adding an East light is refused because none is free, and the South stop sign is accepted.
    choisir(boite_voie().RadioGroupPriorite[0], PRIORITE_CEDEZ);
    choisir(boite_voie().RadioGroupPriorite[1], PRIORITE_FEU);
    choisir(boite_voie().RadioGroupPriorite[2], PRIORITE_STOP);
    boite_voie().ButtonAppliquer->click();
    attendre();

    ASSERT_EQ(messages.demandes.size(), 1u);
    const demande_message& m = messages.demandes[0];
    EXPECT_EQ(m.titre, "Modifications de priorité ignorées");
    EXPECT_EQ(m.icone, QMessageBox::Warning);
    EXPECT_EQ(m.texte, QStringLiteral("Le feu Nord ne peut être supprimé : le feu n°7 (%1,%2) y fait référence.\n"
                                      "Le feu Est ne peut être ajouté : il y a déjà 30 feux.\n")
                           .arg(septieme.abscisse)
                           .arg(septieme.ordonnee));
    EXPECT_EQ(boite_voie().RadioGroupPriorite[0]->element(), PRIORITE_FEU);
    EXPECT_EQ(boite_voie().RadioGroupPriorite[1]->element(), PRIORITE_DROITE);
    const voie& v = reseau().cellule(5, 5);
    // Only the South value has changed. The last value is West, where the cell has no exit.
    EXPECT_EQ(v.priorite, (std::array<uint8_t, 4>{PRIORITE_FEU, PRIORITE_DROITE, PRIORITE_STOP, PRIORITE_DROITE}));
    EXPECT_EQ(v.feu_de(NORD), nord);
    EXPECT_TRUE(boite_voie().isVisible());
    // The refused groups are back to the cell's values and the accepted one is written, so nothing
    // is pending.
    EXPECT_FALSE(boite_voie().ButtonAppliquer->isEnabled());
    EXPECT_TRUE(boite_voie().BitBtnDefFeu[0]->isEnabled());
}

TEST_F(BoiteVoie, vu_applique_en_un_pas_que_l_annulation_defait_octet_pour_octet) {
    const std::vector<uint8_t> avant = octets();
    montrer_case(5, 5);
    choisir(boite_voie().RadioGroupPriorite[1], PRIORITE_CEDEZ);  // le feu 1 disparaît
    choisir(boite_voie().RadioGroupPriorite[2], PRIORITE_FEU);    // un feu apparaît au Sud
    boite_voie().ButtonOk->click();
    attendre();
    EXPECT_TRUE(messages.demandes.empty());
    EXPECT_FALSE(boite_voie().isVisible());
    const voie& v = reseau().cellule(5, 5);
    EXPECT_EQ(v.priorite_de(EST), PRIORITE_CEDEZ);
    EXPECT_EQ(v.feu_de(EST), 0);
    // East gives up number 1 before South is served, so the new light takes 1 and not 5, the next
    // number after the four lights in place.
    EXPECT_EQ(v.feu_de(SUD), 1);
    EXPECT_EQ(reseau().feux[0].direction, SUD);
    EXPECT_TRUE(f().windowTitle().endsWith('*'));
    const std::vector<uint8_t> applique = octets();

    ASSERT_TRUE(f().RubriqueAnnuler->isEnabled());
    f().RubriqueAnnuler->trigger();
    attendre();
    EXPECT_EQ(octets(), avant);
    EXPECT_FALSE(f().windowTitle().endsWith('*'));
    // Removing one light and creating another made a single step: after one undo, nothing is left
    // to undo.
    EXPECT_FALSE(f().RubriqueAnnuler->isEnabled());
    f().RubriqueRetablir->trigger();
    attendre();
    EXPECT_EQ(octets(), applique);
}

TEST_F(BoiteVoie, une_annulation_pendant_qu_elle_est_ouverte_la_fait_relire_la_case) {
    montrer_case(5, 5);
    choisir(boite_voie().RadioGroupPriorite[2], PRIORITE_STOP);
    boite_voie().ButtonAppliquer->click();
    attendre();
    // Picked but not applied, so this choice is in the dialog only and the history knows nothing
    // of it.
    choisir(boite_voie().RadioGroupPriorite[1], PRIORITE_CEDEZ);
    f().RubriqueAnnuler->trigger();
    attendre();
    EXPECT_TRUE(boite_voie().isVisible());
    EXPECT_EQ(boite_voie().RadioGroupPriorite[2]->element(), PRIORITE_DROITE);
    // The undo took back only the South stop sign, but rereading the cell also discards the
    // pending East choice and shows the light again.
    EXPECT_EQ(boite_voie().RadioGroupPriorite[1]->element(), PRIORITE_FEU);
    EXPECT_FALSE(boite_voie().ButtonAppliquer->isEnabled());
}

TEST_F(BoiteVoie, son_bouton_d_aide_et_f1_ouvrent_la_rubrique_41) {
    montrer_case(5, 5);
    boite_voie().ButtonAide->click();
    f1_sur(boite_voie().ButtonOk);
    EXPECT_EQ(aide.contextes, (std::vector<int>{41, 41}));
    // Sa page existe, en français.
    EXPECT_TRUE(texte_page(page_du_contexte(41)).contains(QStringLiteral("Cédez-le-passage")));
}

}  // namespace
}  // namespace ormelune_tests
