// La boîte d'un feu : son ouverture depuis la boîte des priorités (et le feu qu'elle crée), les
// règles des demandes selon l'état, l'enregistrement, les listes de travail tenues par double
// clic sur la grille et leurs marques, les deux modes de sélection, l'annulation, l'aide.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "ui/aide/aide.hpp"

#include "engine/feux.hpp"
#include "ui/dialogs/groupe_radio.hpp"
#include "vue/dessin_case.hpp"
#include "voies_feux_de_test.hpp"

namespace ormelune_tests {
namespace {

using namespace ormelune_ui;
using namespace ormelune_core;

// Drives the traffic light dialog from the main window: the priorities dialog opens it, its
// widgets are clicked, and the tests compare the network, the state of the window's tools and the
// bytes before and after. While a selection mode is on, double clicks on the grid change a working
// list held by the dialog, and the light itself receives that list only when the dialog is
// validated. Opening the dialog can already modify the network, when the exit has light priority
// but no light yet. Most scenarios start from light 1, on the East exit of (5, 5), with lights 2
// and 3 at (8, 5) and light 4 at (12, 5).
class BoiteFeux : public BoitesVoiesFeux {
protected:
    // Ouvre la boîte des feux sur la sortie « d » de la case, par le bouton de la boîte des priorités.
    void ouvrir_feu(int colonne, int ligne, int d) {
        // Has to come first: the button clicked below belongs to the priorities dialog and acts on
        // the cell that dialog is showing.
        montrer_case(colonne, ligne);
        // Exits are numbered from 1 and the buttons from 0, so EST, which is 2, uses button 1.
        QToolButton* b = boite_voie().BitBtnDefFeu[std::size_t(d - 1)];
        // The button is enabled only when the exit has light priority; without this check the
        // click would silently do nothing.
        ASSERT_TRUE(b->isEnabled());
        b->click();
        attendre();
    }
    // Light numbers start at 1, and 0 stands for no light, so light 5 is at index 4. Never pass 0
    // here.
    const feu& feu_numero(int n) { return reseau().feux[std::size_t(n - 1)]; }
    // La sortie Sud de (30, 10) a la priorité du feu sans numéro ; sans « feu_libre », les 30 feux
    // sont placés ailleurs.
    void installer_feu_sans_numero(bool feu_libre) {
        auto r = reseau_a_feux();
        // premier_feu_libre returns 0 once every light is placed, which ends the loop. Each turn
        // puts one more light on row 50, one column further; with feu_libre true the loop does not
        // run at all.
        for (int x = 40; !feu_libre && r->premier_feu_libre() != 0; ++x) poser_feu(*r, x, 50, EST);
        voie& v = r->cellule(30, 10);
        v.directions = bit_direction(SUD);
        // Written directly instead of through poser_feu, so the exit has light priority while no
        // light is created for it.
        v.priorite_de(SUD) = PRIORITE_FEU;
        installer(std::move(r));
    }
    // Les marques de feux que la grille dessine sur la case.
    std::vector<int> marques(int colonne, int ligne) {
        ormelune_vue::tampon_traces tampon{};
        std::vector<int> m;
        const ormelune_vue::etat_fenetre e = f().etat_dessin();
        // The four mark images follow IMAGE_MARQUE_FEU, so the difference gives the exit: base + 1
        // is NORD, base + 4 is OUEST. The other images of the cell are skipped.
        for (const ormelune_vue::trace_image& t : ormelune_vue::images_case(reseau(), e, colonne, ligne, tampon))
            if (t.image > ormelune_vue::IMAGE_MARQUE_FEU && t.image <= ormelune_vue::IMAGE_MARQUE_FEU + 4)
                m.push_back(t.image - ormelune_vue::IMAGE_MARQUE_FEU);
        return m;
    }
};

TEST_F(BoiteFeux, s_ouvre_sur_le_feu_de_la_sortie_et_coupe_l_edition_tant_qu_elle_est_visible) {
    feu& premier = reseau().feux[0];
    premier.etat = FEU_ROUGE;
    premier.type_passage_rouge = 1;
    premier.vert_demande = 1;
    premier.duree_vert = 17;
    ajouter_prochain_vert(premier, 2);
    ajouter_feu_rouge_requis(premier, 3);
    ajouter_feu_rouge_requis(premier, 4);
    // Clears the history after the direct changes above, so that the title check further down
    // concerns only the opening of the dialog.
    f().Document->vider_historique();

    ouvrir_feu(5, 5, EST);
    ASSERT_TRUE(boite_feux().isVisible());
    EXPECT_EQ(boite_feux().windowTitle(), "Définition du feu de signalisation");
    EXPECT_TRUE(boite_feux().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(boite_feux().LabelCoordonnees->text(), "05, 05");
    EXPECT_EQ(boite_feux().LabelDirection->text(), "Est");
    EXPECT_EQ(boite_feux().LabelNumero->text(), "1");
    EXPECT_EQ(boite_feux().RadioGroupEtat->element(), FEU_ROUGE);
    EXPECT_EQ(boite_feux().RadioGroupTypeDmdVert->element(), 0);
    EXPECT_EQ(boite_feux().RadioGroupTypePsgRouge->element(), 1);
    EXPECT_TRUE(boite_feux().CheckBoxDemandeVert->isChecked());
    EXPECT_TRUE(boite_feux().CheckBoxDemandeVert->isEnabled());
    EXPECT_FALSE(boite_feux().CheckBoxRougeDemande->isEnabled());
    EXPECT_EQ(boite_feux().CSpinEditDureeVert->value(), 17);
    // This test did not set the red duration: 6 is what the light already had.
    EXPECT_EQ(boite_feux().CSpinEditDureeRouge->value(), 6);
    EXPECT_EQ(boite_feux().CSpinEditDureeVert->maximum(), 100);
    EXPECT_EQ(boite_feux().LabelNbFeuxDmd->text(), "1");
    EXPECT_EQ(boite_feux().LabelNbFeuxAtt->text(), "2");
    EXPECT_FALSE(boite_feux().ButtonAppliquer->isEnabled());
    EXPECT_FALSE(f().windowTitle().endsWith('*')) << "ouvrir un feu existant ne change rien";
    // Tant qu'elle est visible, rien ne s'édite ni ne se lance.
    EXPECT_FALSE(f().RubriqueMarche->isEnabled());
    EXPECT_FALSE(f().RubriquePriorites->isEnabled());
    EXPECT_FALSE(f().RubriqueDirectionHaut->isEnabled());

    // Un clic sur une autre case : la boîte des priorités la montre et cache celle des feux.
    cliquer_case(8, 5);
    EXPECT_FALSE(boite_feux().isVisible());
    EXPECT_EQ(boite_voie().LabelCoordonnees->text(), "08, 05");
    EXPECT_TRUE(f().RubriqueMarche->isEnabled());
    EXPECT_TRUE(f().RubriquePriorites->isEnabled());

    // Le bouton d'un autre feu pendant qu'elle est visible : elle charge cet autre feu.
    boite_voie().BitBtnDefFeu[0]->click();
    attendre();
    boite_voie().BitBtnDefFeu[1]->click();
    attendre();
    EXPECT_TRUE(boite_feux().isVisible());
    EXPECT_EQ(boite_feux().LabelDirection->text(), "Est");
    EXPECT_EQ(boite_feux().LabelNumero->text(), "3");
}

TEST_F(BoiteFeux, cree_le_feu_d_une_sortie_au_feu_sans_numero_en_un_pas_d_annulation) {
    installer_feu_sans_numero(true);
    // Taken once the network is installed, so these bytes hold an exit with light priority and no
    // light, the state the undo has to bring back.
    const std::vector<uint8_t> avant = octets();

    ouvrir_feu(30, 10, SUD);
    ASSERT_TRUE(boite_feux().isVisible());
    // Lights 1 to 4 are already used by the test network, so the first free number is 5.
    EXPECT_EQ(boite_feux().LabelNumero->text(), "5");
    EXPECT_EQ(reseau().cellule(30, 10).feu_de(SUD), 5);
    EXPECT_EQ(feu_numero(5).duree_vert, 5);
    EXPECT_EQ(feu_numero(5).duree_rouge, 6);
    // Opening the dialog was enough to modify the document, before anything is applied, because
    // the light was created.
    EXPECT_TRUE(f().windowTitle().endsWith('*'));
    // L'annulation retire le feu et cache la boîte, dont le feu n'existe plus.
    f().RubriqueAnnuler->trigger();
    attendre();
    EXPECT_EQ(octets(), avant);
    EXPECT_FALSE(boite_feux().isVisible());
    EXPECT_FALSE(f().windowTitle().endsWith('*'));
}

TEST_F(BoiteFeux, sans_feu_libre_elle_le_dit_et_ne_se_montre_pas) {
    installer_feu_sans_numero(false);
    const std::vector<uint8_t> avant = octets();
    ouvrir_feu(30, 10, SUD);
    EXPECT_FALSE(boite_feux().isVisible());
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].texte,
              "Vous ne pouvez plus ajouter de feu :\nvous avez déjà atteint le nombre maximum !");
    EXPECT_EQ(messages.demandes[0].titre, "Modifications impossibles");
    EXPECT_EQ(messages.demandes[0].icone, QMessageBox::Warning);
    // The refusal leaves the exit as it was, with light priority and still no number.
    EXPECT_EQ(octets(), avant);
}

TEST_F(BoiteFeux, l_etat_choisi_decide_des_cases_de_demande) {
    ouvrir_feu(5, 5, EST);
    TfrmDefFeux& b = boite_feux();
    struct cas {
        const char* nom;
        int etat;
        // Ticks given to the two boxes before the state is chosen.
        bool vert_coche_avant, rouge_coche_avant;
        // What is expected after the choice: for each box, whether it is enabled, then whether it
        // is ticked.
        bool vert_actif, vert_coche, rouge_actif, rouge_coche;
    };
    const cas CAS[] = {
        {"vert : plus de demande du vert", FEU_VERT, true, true, false, false, true, true},
        {"rouge : plus de rouge demandé", FEU_ROUGE, true, true, true, true, false, false},
        {"orange : les deux éteintes, cochées comme avant", FEU_ORANGE, true, false, false, true, false, false},
        {"inactif : les deux éteintes, cochées comme avant", FEU_INACTIF, false, true, false, false, false, true},
    };
    for (const cas& c : CAS) {
        SCOPED_TRACE(c.nom);
        // setChecked also works on a disabled box, so each row sets its own start whatever the
        // previous row left behind; click() would be ignored there.
        b.CheckBoxDemandeVert->setChecked(c.vert_coche_avant);
        b.CheckBoxRougeDemande->setChecked(c.rouge_coche_avant);
        b.RadioGroupEtat->bouton(c.etat)->click();
        EXPECT_EQ(b.CheckBoxDemandeVert->isEnabled(), c.vert_actif);
        EXPECT_EQ(b.CheckBoxDemandeVert->isChecked(), c.vert_coche);
        EXPECT_EQ(b.CheckBoxRougeDemande->isEnabled(), c.rouge_actif);
        EXPECT_EQ(b.CheckBoxRougeDemande->isChecked(), c.rouge_coche);
    }
}

TEST_F(BoiteFeux, appliquer_ecrit_le_feu_en_un_pas_que_l_annulation_defait_octet_pour_octet) {
    const std::vector<uint8_t> avant = octets();
    ouvrir_feu(5, 5, EST);
    TfrmDefFeux& b = boite_feux();
    b.RadioGroupEtat->bouton(FEU_VERT)->click();
    EXPECT_TRUE(b.ButtonAppliquer->isEnabled());
    // Possible only after green has been chosen: in the other states this box is disabled and the
    // click would have no effect.
    b.CheckBoxRougeDemande->click();
    b.RadioGroupTypeDmdVert->bouton(1)->click();
    b.RadioGroupTypePsgRouge->bouton(1)->click();
    b.CSpinEditDureeVert->setValue(40);
    b.CSpinEditDureeRouge->setValue(3);
    b.ButtonAppliquer->click();
    attendre();
    // Unlike « Vu », « Appliquer » writes the light and leaves the dialog open.
    EXPECT_TRUE(b.isVisible());
    EXPECT_FALSE(b.ButtonAppliquer->isEnabled());
    const feu& f1 = feu_numero(1);
    EXPECT_EQ(f1.etat, FEU_VERT);
    EXPECT_EQ(f1.rouge_demande, 1);
    EXPECT_EQ(f1.vert_demande, 0);
    EXPECT_EQ(f1.type_demande_vert, 1);
    EXPECT_EQ(f1.type_passage_rouge, 1);
    EXPECT_EQ(f1.duree_vert, 40);
    EXPECT_EQ(f1.duree_rouge, 3);
    EXPECT_TRUE(f().windowTitle().endsWith('*'));
    const std::vector<uint8_t> applique = octets();

    // Un seul pas : l'annulation rend les octets d'avant et cache la boîte.
    f().RubriqueAnnuler->trigger();
    attendre();
    EXPECT_EQ(octets(), avant);
    EXPECT_FALSE(b.isVisible());
    // Nothing is left to undo, which shows that the six settings changed above were recorded as a
    // single step.
    EXPECT_FALSE(f().RubriqueAnnuler->isEnabled());
    f().RubriqueRetablir->trigger();
    attendre();
    EXPECT_EQ(octets(), applique);

    // Un réglage revenu à sa valeur ne rallume pas « Appliquer ».
    ouvrir_feu(5, 5, EST);
    b.RadioGroupTypePsgRouge->bouton(1)->click();
    EXPECT_FALSE(b.ButtonAppliquer->isEnabled());
    // The redo brought the red duration back to 3, so this step makes it 4, a real change.
    b.CSpinEditDureeRouge->stepUp();
    EXPECT_TRUE(b.ButtonAppliquer->isEnabled());
}

TEST_F(BoiteFeux, les_doubles_clics_tiennent_la_liste_de_travail_marquee_sur_la_grille_et_vu_l_enregistre) {
    ouvrir_feu(5, 5, EST);
    TfrmDefFeux& b = boite_feux();
    b.SpeedButtonSelFeuxDmd->click();
    attendre();
    ASSERT_TRUE(f().SelectionProchainsVerts);
    EXPECT_FALSE(f().RubriquePriorites->isEnabled());

    // Un feu seul entre puis sort ; les deux feux de (8, 5) passent par aucun → 2 → 3 → les deux → aucun.
    struct pas {
        int colonne;
        // The working list expected after the double click, in the order in which the lights
        // entered it.
        std::vector<int32_t> liste;
    };
    // Light 4 enters first. On (8, 5), light 2 joins at the end, is replaced by 3, then comes back
    // behind it, giving 4, 3, 2; the next double click removes both and leaves 4 alone. The last
    // two steps build 2, 4, the list saved below.
    const pas PAS[] = {
        {12, {4}}, {8, {4, 2}}, {8, {4, 3}}, {8, {4, 3, 2}}, {8, {4}}, {12, {}}, {8, {2}}, {12, {2, 4}},
    };
    for (const pas& p : PAS) {
        double_cliquer_case(p.colonne, 5);
        EXPECT_EQ(b.ListeProchainsVerts, p.liste) << "après un double clic sur la colonne " << p.colonne;
        EXPECT_EQ(b.LabelNbFeuxDmd->text(), QString::number(p.liste.size()));
    }
    // Only the mode that is on receives the double clicks; the other list must not move.
    EXPECT_TRUE(b.ListeRougesRequis.empty());
    EXPECT_TRUE(b.ButtonAppliquer->isEnabled());
    EXPECT_TRUE(boite_voie().isVisible()) << "un double clic en sélection ne touche pas à la boîte des priorités";
    // La grille marque les feux de la liste, chacun sur sa sortie ; pas le curseur.
    EXPECT_EQ(marques(8, 5), (std::vector<int>{NORD}));
    EXPECT_EQ(marques(12, 5), (std::vector<int>{OUEST}));
    EXPECT_TRUE(marques(5, 5).empty());
    EXPECT_TRUE(reseau().feux[0].prochains_verts.empty()) << "rien n'est écrit avant « Vu »";

    b.ButtonOk->click();
    attendre();
    EXPECT_FALSE(b.isVisible());
    EXPECT_FALSE(f().SelectionProchainsVerts);
    EXPECT_TRUE(f().RubriquePriorites->isEnabled());
    EXPECT_EQ(reseau().feux[0].prochains_verts, (std::vector<int32_t>{2, 4}));
    // The light stores a count beside its list, and the two have to agree.
    EXPECT_EQ(reseau().feux[0].nb_prochains_verts, 2);
    // The light now holds this list, yet the marks are gone: they are drawn only while a selection
    // mode is on.
    EXPECT_TRUE(marques(8, 5).empty());
}

TEST_F(BoiteFeux, annuler_oublie_les_listes_de_travail_et_la_boite_repart_des_listes_du_feu) {
    ajouter_feu_rouge_requis(reseau().feux[0], 4);
    f().Document->vider_historique();
    const std::vector<uint8_t> avant = octets();
    ouvrir_feu(5, 5, EST);
    TfrmDefFeux& b = boite_feux();
    b.SpeedButtonSelFeuxAtt->click();
    // Light 4 is already in the list read from the light, so this double click takes it out; the
    // next one adds light 2, leaving only 2.
    double_cliquer_case(12, 5);
    double_cliquer_case(8, 5);
    EXPECT_EQ(b.ListeRougesRequis, (std::vector<int32_t>{2}));
    b.ButtonAnnuler->click();
    attendre();
    EXPECT_FALSE(b.isVisible());
    EXPECT_FALSE(f().SelectionRougesRequis);
    EXPECT_EQ(octets(), avant);

    ouvrir_feu(5, 5, EST);
    // The abandoned list held 2; reading 4 again shows that the dialog reloads its lists from the
    // light each time it opens.
    EXPECT_EQ(b.ListeRougesRequis, (std::vector<int32_t>{4}));
    EXPECT_EQ(b.LabelNbFeuxAtt->text(), "1");
    EXPECT_FALSE(b.SpeedButtonSelFeuxAtt->isChecked());
}

TEST_F(BoiteFeux, un_seul_mode_de_selection_a_la_fois_et_la_boite_cachee_les_arrete) {
    ouvrir_feu(5, 5, EST);
    TfrmDefFeux& b = boite_feux();
    b.SpeedButtonSelFeuxDmd->click();
    b.SpeedButtonSelFeuxAtt->click();
    attendre();
    EXPECT_FALSE(b.SpeedButtonSelFeuxDmd->isChecked());
    EXPECT_TRUE(b.SpeedButtonSelFeuxAtt->isChecked());
    EXPECT_FALSE(f().SelectionProchainsVerts);
    EXPECT_TRUE(f().SelectionRougesRequis);
    EXPECT_FALSE(f().RubriquePriorites->isEnabled());
    // Column 12 carries light 4, which must go into the list of the mode that is on and not into
    // the other.
    double_cliquer_case(12, 5);
    EXPECT_TRUE(b.ListeProchainsVerts.empty());
    EXPECT_EQ(b.ListeRougesRequis, (std::vector<int32_t>{4}));

    // Relevé, le bouton arrête son mode : les deux peuvent être levés.
    b.SpeedButtonSelFeuxAtt->click();
    attendre();
    EXPECT_FALSE(f().SelectionRougesRequis);
    EXPECT_TRUE(marques(12, 5).empty());
    // L'outil des priorités reste éteint tant que la boîte est visible : rien ne s'édite alors.
    EXPECT_FALSE(f().RubriquePriorites->isEnabled());

    b.SpeedButtonSelFeuxDmd->click();
    ASSERT_TRUE(f().SelectionProchainsVerts);
    // Closed on purpose with a mode still on: if it survived, double clicks on the grid would keep
    // changing the lists of a hidden dialog.
    b.close();
    attendre();
    EXPECT_FALSE(f().SelectionProchainsVerts);
    EXPECT_FALSE(f().SelectionRougesRequis);
    EXPECT_FALSE(b.SpeedButtonSelFeuxDmd->isChecked());
    EXPECT_TRUE(f().RubriquePriorites->isEnabled());
}

TEST_F(BoiteFeux, le_lancement_d_une_partie_cache_les_deux_boites) {
    ouvrir_feu(5, 5, EST);
    boite_feux().SpeedButtonSelFeuxDmd->click();
    // Called directly because RubriqueMarche is disabled while the light dialog is visible. A
    // selection mode is also on, and the launch has to end it.
    f().ToolButtonMarcheClick();
    attendre();
    EXPECT_FALSE(boite_feux().isVisible());
    EXPECT_FALSE(boite_voie().isVisible());
    EXPECT_FALSE(f().SelectionProchainsVerts);
    EXPECT_FALSE(f().RubriquePriorites->isChecked());
}

TEST_F(BoiteFeux, le_feu_retire_par_la_boite_des_priorites_cache_la_boite_des_feux) {
    ouvrir_feu(5, 5, EST);
    // Group 1 is the East exit. Giving it a stop sign removes light 1, and the dialog must not
    // stay open on a light that no longer exists.
    boite_voie().RadioGroupPriorite[1]->bouton(PRIORITE_STOP)->click();
    boite_voie().ButtonAppliquer->click();
    attendre();
    EXPECT_FALSE(boite_feux().isVisible());
    EXPECT_EQ(reseau().cellule(5, 5).feu_de(EST), 0);
}

TEST_F(BoiteFeux, son_bouton_d_aide_et_f1_ouvrent_la_rubrique_42) {
    ouvrir_feu(5, 5, EST);
    boite_feux().ButtonAide->click();
    // Sent to a field inside the dialog, so F1 has to reach the same topic as the button; hence
    // two requests for 42.
    f1_sur(boite_feux().CSpinEditDureeVert);
    EXPECT_EQ(aide.contextes, (std::vector<int>{42, 42}));
    // Sa page existe, en français.
    EXPECT_TRUE(texte_page(page_du_contexte(42)).contains(QStringLiteral("Prochains feux verts")));
}

}  // namespace
}  // namespace ormelune_tests
