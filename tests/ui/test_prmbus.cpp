// Les boîtes des lignes de bus et de tram : champs trouvés par leur nom, chargement et
// composition, arrêt saisi qui saute au suivant défini et clignote sur la grille, message de
// vérification, effectif, pavé avec et sans les coins et ses touches, trajets des lignes cochées
// pendant une partie, refus sans arrêt, rechargement quand le réseau change, annulation à l'octet.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "commun_ui/fenetre_de_test.hpp"
#include "ui/bornes_champs.hpp"
#include "edition/aides_edition.hpp"
#include "edition/constructeur.hpp"
#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "model/aleatoire.hpp"
#include "ui/dialogs/boites_communes.hpp"
#include "ui/dialogs/f_prmbus.hpp"
#include "ui/dialogs/f_prmtram.hpp"
#include "vue/dessin_case.hpp"

namespace ormelune_tests {
namespace {

using namespace ormelune_ui;
using ormelune_core::ormelune;

class LignesBus : public FenetreDeTest {
protected:
    // The base SetUp comes first because installer works through f().
    void SetUp() override {
        FenetreDeTest::SetUp();
        installer(ormelune_edition::construire_ville_transports());
    }
    // Ownership of the network passes to the document. The grid is then repainted and pending
    // events processed, so that a test starts from a settled window.
    void installer(std::unique_ptr<ormelune> r) {
        f().Document->installer(std::move(r), "");
        f().RepeindreGrille();
        attendre();
    }
    // The global is set before show(), so code that reaches the dialog through it finds it from
    // the first event on. The previous value is overwritten without a delete: a test that opens
    // the dialog twice deletes the first one itself.
    TfrmParamBus& ouvrir_bus() {
        frmParamBus = new TfrmParamBus;
        frmParamBus->show();
        attendre();
        return *frmParamBus;
    }
    TfrmParamTram& ouvrir_tram() {
        frmParamTram = new TfrmParamTram;
        frmParamTram->show();
        attendre();
        return *frmParamTram;
    }
    // A label that does not exist gives "<absent>", so a wrong name shows up as a readable
    // mismatch instead of a null dereference.
    static QString texte(const QWidget& boite, const QString& nom) {
        const auto* l = boite.findChild<QLabel*>(nom);
        return l ? l->text() : QStringLiteral("<absent>");
    }
    QPoint case_courante() { return f().DrawGridSimul->case_courante(); }
};

TEST_F(LignesBus, les_quatre_vingt_dix_champs_se_trouvent_par_leur_nom) {
    // The dialog is built but not shown. That is why visibility is asked with isVisibleTo(&boite):
    // isVisible() would be false for every child of a hidden window, whatever its own state.
    TfrmParamBus boite;
    EXPECT_EQ(boite.windowTitle(), "Paramètres du réseau de bus");
    EXPECT_EQ(boite.property("HelpContext").toInt(), 3121);
    for (int l = 1; l <= 9; ++l) {
        SCOPED_TRACE(l);
        auto* compte = boite.findChild<QSpinBox*>(QStringLiteral("CSpinEdit%1").arg(l));
        ASSERT_NE(compte, nullptr);
        EXPECT_EQ(compte->maximum(), 9);
        EXPECT_TRUE(champ_fleches_seules(compte));
        EXPECT_EQ(texte(boite, QStringLiteral("LabelL%1").arg(l)), QString::number(l));
        // The colour is packed as red, green, blue from the high byte down: 0x123456 would give
        // 18, 52 and 86. Red is shifted without a mask, so this holds as long as nothing is stored
        // above bit 23.
        const QColor attendue(int(ormelune_vue::COULEURS_LIGNES[std::size_t(l - 1)].fond >> 16),
                              int((ormelune_vue::COULEURS_LIGNES[std::size_t(l - 1)].fond >> 8) & 0xFF),
                              int(ormelune_vue::COULEURS_LIGNES[std::size_t(l - 1)].fond & 0xFF));
        EXPECT_EQ(boite.Shapes[std::size_t(l - 1)]->couleur_fond(), attendue);
        EXPECT_FALSE(boite.case_ligne(l)->isVisibleTo(&boite));
        for (int j = 1; j <= 9; ++j) {
            // Two digits name a stop field, line first and position second: CSpinEdit34 is the
            // third line's fourth position, the one champ(34) returns elsewhere. One digit alone
            // names the line's count field. Both run from 1 to 9, so the names cannot collide.
            auto* arret = boite.findChild<QSpinBox*>(QStringLiteral("CSpinEdit%1%2").arg(l).arg(j));
            ASSERT_NE(arret, nullptr);
            // 81 is the limit before the dialog is opened on a network. Once it is loaded, the
            // limit follows the number of stops, as the next test shows.
            EXPECT_EQ(arret->maximum(), 81);
            EXPECT_FALSE(champ_fleches_seules(arret));
            EXPECT_FALSE(arret->isVisibleTo(&boite));
        }
    }
    EXPECT_EQ(texte(boite, "LabelT"), "T");
    EXPECT_EQ(boite.CheckBoxTout->toolTip(), "Cliquer ici pour cocher/décocher TOUTES les lignes à la fois");
    EXPECT_EQ(texte(boite, "LabelRqCochesLignesBus"),
              "(**) Cocher les lignes de bus pour visualiser le trajet qu'emprunteront les bus pendant la simulation.");
    EXPECT_EQ(boite.ButtonOk->text(), "&Vu");
    EXPECT_FALSE(boite.ButtonAppliquer->isEnabled());
    EXPECT_EQ(boite.TimerClignotement->interval(), 250);
    EXPECT_TRUE(boite.TimerClignotement->isActive());
    EXPECT_EQ(boite.bouton_pave(22)->toolTip(), "Zoom -/+ (touche Z)");
    EXPECT_EQ(boite.CheckBoxCoins->text(), "Aller dans les &coins");
    const bornes_champ champs_parametres[] = {
        {"CSpinEditNbToursStopArretBus", 0, 100, 1, 3},   {"CSpinEditNbMaxPersonnesBus", 10, 100, 1, 100},
        {"CSpinEditNbCasesMaxArretBus", 0, 10, 1, 3},     {"CSpinEditNbMaxToursAttenteBus", 0, 50, 1, 10},
        {"CSpinEditProbaDirArretBus", 0, 100, 5, 50},     {"CSpinEditProbaArretDmd", 0, 100, 5, 10},
    };
    for (const bornes_champ& c : champs_parametres) verifier_bornes(boite, c);
    // Le menu du pavé : chaque rubrique presse le bouton de son étiquette.
    const QList<QAction*> rubriques = boite.PopupMenu->actions();
    // The zoom entry is at index 5, not at the middle index 4, so position in the menu does not
    // give the button. The Tag does: 22 is the number passed to bouton_pave.
    ASSERT_EQ(rubriques.size(), 9);
    EXPECT_EQ(rubriques[0]->text(), "Haut Gauche");
    EXPECT_EQ(rubriques[0]->shortcut(), QKeySequence(Qt::Key_Home));
    EXPECT_EQ(rubriques[5]->text(), "Zoom (-/+)");
    EXPECT_EQ(rubriques[5]->property("Tag").toInt(), 22);
    EXPECT_EQ(rubriques[8]->shortcut(), QKeySequence(Qt::Key_PageDown));
}

TEST_F(LignesBus, le_chargement_montre_les_lignes_leurs_bornes_et_la_composition) {
    TfrmParamBus& b = ouvrir_bus();
    const ormelune& r = f().reseau();
    EXPECT_EQ(texte(b, "LabelNbArretsBus"), QString::number(r.nb_arrets_bus));
    EXPECT_EQ(texte(b, "LabelNbMaxArretsBus"), QString::number(r.nb_arrets_bus));
    EXPECT_EQ(texte(b, "LabelNbBus"), "4") << "deux lignes de quatre arrêts : deux bus chacune";
    EXPECT_EQ(texte(b, "LabelLigne"), "Ligne");
    EXPECT_FALSE(b.CheckBoxTout->isVisible());
    EXPECT_FALSE(b.LabelRqCoches->isVisible());
    for (int l = 1; l <= 9; ++l) {
        // Line numbers start at 1 on screen and at 0 in the network: fields 11 to 19 belong to
        // lignes_bus[0], and field 11 shows arrets[0].
        const ormelune_core::ligne& li = r.lignes_bus[std::size_t(l - 1)];
        EXPECT_EQ(b.champ(l)->value(), li.nb_arrets);
        EXPECT_EQ(b.champ(l)->maximum(), 8) << "huit arrêts : huit positions au plus";
        EXPECT_TRUE(b.champ(l)->isEnabled());
        for (int j = 1; j <= 9; ++j) {
            // With four stops, positions 1 to 4 are visible and 5 to 9 hidden. The two checks
            // after this one cover the hidden positions too, so their values and limits must also
            // follow the network.
            EXPECT_EQ(b.champ(l * 10 + j)->isVisible(), j <= li.nb_arrets) << l << j;
            EXPECT_EQ(b.champ(l * 10 + j)->value(), li.arrets[std::size_t(j - 1)]);
            EXPECT_EQ(b.champ(l * 10 + j)->maximum(), 8);
        }
    }
    EXPECT_FALSE(b.ButtonAppliquer->isEnabled());
    EXPECT_EQ(b.ArretSelectionne, 0);

    // Plus de neuf arrêts : les champs de compte gardent leur maximum de 9.
    delete frmParamBus;
    // Without this the global would go on pointing at the deleted dialog while the network is
    // being resized.
    frmParamBus = nullptr;
    ormelune& r12 = f().reseau();
    // A copy by value, taken before the resize, so the eight stops can be put back at the head of
    // the enlarged vector whatever the resize does to its contents.
    const std::vector<ormelune_core::arret> huit = r12.arrets_bus;
    r12.redimensionner_arrets_bus(12);
    std::copy(huit.begin(), huit.end(), r12.arrets_bus.begin());
    TfrmParamBus& douze = ouvrir_bus();
    // A count is limited by the smaller of 9 and the number of stops: 8 stops give 8, 12 stops
    // give 9. A stop number is limited by the number of stops itself, hence 12 on the next line.
    EXPECT_EQ(douze.champ(1)->maximum(), 9);
    EXPECT_EQ(douze.champ(11)->maximum(), 12);
}

TEST_F(LignesBus, un_arret_supprime_cede_sa_place_au_suivant_qui_devient_la_case_courante_et_clignote) {
    // The argument is an index from 0. Deleting does not renumber the others: stop 5 is still
    // arrets_bus[4] further down, while the displayed total falls from 8 to 7.
    f().reseau().supprimer_arret_bus(3);  // l'arrêt n° 4
    TfrmParamBus& b = ouvrir_bus();
    EXPECT_EQ(b.champ(14)->value(), 5) << "au chargement déjà, la ligne 1 montre l'arrêt suivant";
    EXPECT_EQ(texte(b, "LabelNbArretsBus"), "7");

    // La frappe de 4 dans un champ d'arrêt, validée en quittant le champ.
    QSpinBox* champ = b.champ(12);
    b.activateWindow();
    champ->setFocus();
    auto* zone = champ->findChild<QLineEdit*>();
    // With the old number selected, the typed 4 replaces it instead of being inserted beside it.
    zone->selectAll();
    QTest::keyClicks(zone, "4");
    QTest::keyClick(zone, Qt::Key_Tab);
    attendre();
    EXPECT_EQ(champ->value(), 5);
    EXPECT_EQ(b.ArretSelectionne, 5);
    EXPECT_TRUE(b.ButtonAppliquer->isEnabled());
    const ormelune_core::arret& cinq = f().reseau().arrets_bus[4];
    EXPECT_EQ(case_courante(), QPoint(cinq.abscisse, cinq.ordonnee));

    // Le dessin lit l'arrêt choisi et l'étiquette du minuteur ; chaque battement redessine l'arrêt.
    const ormelune_vue::etat_fenetre e = f().etat_dessin();
    EXPECT_TRUE(e.dialogue_bus.visible);
    EXPECT_EQ(e.dialogue_bus.arret_selectionne, 5);
    EXPECT_FALSE(e.dialogue_tram.visible);
    const int tag = b.TagClignotement;
    // The grid is brought up to date first, so that the invalidated cell found below comes from
    // the blink and not from the earlier selection.
    f().DrawGridSimul->mettre_a_jour();
    // Calling the slot directly, rather than waiting for the 250 ms timer, puts a single toggle
    // between the two readings. The tag alternates between 0 and 1, hence 1 - tag.
    b.TimerClignotementTimer();
    EXPECT_EQ(b.TagClignotement, 1 - tag);
    EXPECT_EQ(f().etat_dessin().dialogue_bus.tag_clignotement, 1 - tag);
    EXPECT_TRUE(f().DrawGridSimul->case_invalidee(cinq.abscisse, cinq.ordonnee));

    // Après le dernier arrêt, on repart du premier.
    f().reseau().supprimer_arret_bus(7);
    // Stop 8 has just been deleted (index 7) and no higher one exists, so the search wraps round
    // to 1. Going through setValue shows that the replacement does not depend on the keyboard.
    b.champ(13)->setValue(8);
    EXPECT_EQ(b.champ(13)->value(), 1);
}

TEST_F(LignesBus, une_position_a_zero_est_refusee_par_son_rang_et_rien_n_est_enregistre) {
    TfrmParamBus& b = ouvrir_bus();
    // Taken once the dialog is open, so the comparison at the end covers exactly the edits and the
    // refused click.
    const std::vector<uint8_t> avant = octets(f().reseau());
    b.champ(3)->setValue(3);
    EXPECT_TRUE(b.champ(33)->isVisible());
    EXPECT_FALSE(b.champ(34)->isVisible());
    b.champ(31)->setValue(2);
    b.champ(33)->setValue(6);
    QTest::mouseClick(b.ButtonOk, Qt::LeftButton);
    attendre();
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].texte,
              "Le réseau de bus n'est pas correct :\n - Le 2ème arrêt de la ligne n°3 n'est pas défini.\n"
              "\nCorrigez avant de continuer.");
    EXPECT_EQ(messages.demandes[0].titre, "Impossible de continuer");
    EXPECT_EQ(messages.demandes[0].icone, QMessageBox::Warning);
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(octets(f().reseau()), avant);
}

TEST_F(LignesBus, appliquer_deux_zero_et_sept_arrets_donne_deux_lignes_et_quatre_bus_puis_s_annule) {
    TfrmParamBus& b = ouvrir_bus();
    const std::vector<uint8_t> avant = octets(f().reseau());
    b.champ(2)->setValue(0);
    b.champ(3)->setValue(7);
    // The count set just before reveals fields 31 to 37, and position j receives stop j. No
    // position is left at zero, so the check passes without a message.
    for (int j = 1; j <= 7; ++j) b.champ(30 + j)->setValue(j);
    b.champ(1)->setValue(2);
    b.findChild<QSpinBox*>("CSpinEditNbMaxPersonnesBus")->setValue(45);
    QTest::mouseClick(b.ButtonAppliquer, Qt::LeftButton);
    attendre();
    EXPECT_TRUE(messages.demandes.empty());
    const ormelune& r = f().reseau();
    EXPECT_EQ(r.nb_lignes_bus, 2);
    EXPECT_EQ(r.nb_max_personnes_bus, 45);
    EXPECT_EQ(texte(b, "LabelNbBus"), "4");
    EXPECT_FALSE(b.ButtonAppliquer->isEnabled());
    EXPECT_TRUE(f().Modifie);
    EXPECT_TRUE(b.isVisible());

    // One undo has to take back the three line changes and the passenger limit together, since a
    // single click applied them. Comparing bytes catches a field that would be left behind.
    f().RubriqueAnnuler->trigger();
    attendre();
    EXPECT_EQ(octets(f().reseau()), avant);
    EXPECT_EQ(texte(b, "LabelNbBus"), "4") << "la boîte a repris le réseau rendu";
    EXPECT_EQ(b.champ(3)->value(), 0);
}

TEST_F(LignesBus, le_pave_deplace_la_case_courante_avec_ou_sans_les_coins) {
    TfrmParamBus& b = ouvrir_bus();
    struct cas {
        bool coins;
        QPoint depart;
        // The tens digit is the column (1 left, 2 middle, 3 right) and the units digit the row (1
        // top, 2 middle, 3 bottom): 31 is up and to the right, 13 down and to the left.
        int bouton;
        QPoint arrivee;
    };
    // The grid runs from 0 to 98 across and 0 to 62 down. Without the corners, the move is one
    // cell and each axis is held at the edge separately: 31 from (0, 0) gives (1, 0). With them,
    // each axis the button moves goes straight to its edge and the other keeps its value: 32 from
    // (10, 10) gives (98, 10).
    const cas tableau[] = {
        {false, {10, 10}, 11, {9, 9}},   {false, {10, 10}, 33, {11, 11}}, {false, {10, 10}, 21, {10, 9}},
        {false, {0, 5}, 12, {0, 5}},     {false, {98, 62}, 33, {98, 62}}, {false, {0, 0}, 31, {1, 0}},
        {true, {10, 10}, 11, {0, 0}},    {true, {10, 10}, 33, {98, 62}},  {true, {10, 10}, 21, {10, 0}},
        {true, {10, 10}, 32, {98, 10}},  {true, {10, 10}, 13, {0, 62}},
    };
    for (const cas& c : tableau) {
        SCOPED_TRACE(testing::Message() << (c.coins ? "coins " : "") << c.bouton << " depuis (" << c.depart.x() << ", "
                                        << c.depart.y() << ")");
        b.CheckBoxCoins->setChecked(c.coins);
        // The starting cell is set again on each pass, so no case depends on where the previous
        // one ended.
        f().DrawGridSimul->definir_case_courante(c.depart.x(), c.depart.y());
        QTest::mouseClick(b.bouton_pave(c.bouton), Qt::LeftButton);
        EXPECT_EQ(case_courante(), c.arrivee);
    }
}

TEST_F(LignesBus, les_touches_du_pave_agissent_hors_des_champs_numeriques) {
    TfrmParamBus& b = ouvrir_bus();
    // Keyboard focus needs an active window; the ASSERT on focusWidget stops the test here if the
    // check box did not get it.
    b.activateWindow();
    f().DrawGridSimul->definir_case_courante(20, 20);
    b.CheckBoxCoins->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), b.CheckBoxCoins);
    QTest::keyClick(b.CheckBoxCoins, Qt::Key_Up);
    EXPECT_EQ(case_courante(), QPoint(20, 19));
    // PageDown stands for the lower right button, from (20, 19) to (21, 20). The keypad modifier
    // must not prevent the key from being recognised.
    QTest::keyClick(b.CheckBoxCoins, Qt::Key_PageDown, Qt::KeypadModifier);
    EXPECT_EQ(case_courante(), QPoint(21, 20));
    ASSERT_FALSE(f().Zoom);
    QTest::keyClick(b.CheckBoxCoins, Qt::Key_Z);
    EXPECT_TRUE(f().Zoom);
    EXPECT_TRUE(f().RubriqueZoom->isChecked());
    // Key and button act on the same toggle: Z has just switched the zoom on, and the centre
    // button switches it off.
    QTest::mouseClick(b.BitBtn22, Qt::LeftButton);
    EXPECT_FALSE(f().Zoom);

    // Dans un champ numérique, la flèche change le nombre et la grille ne bouge pas.
    QSpinBox* champ = b.ChampsParametres[0];
    champ->setFocus();
    const int valeur = champ->value();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(champ->value(), valeur + 1);
    // Home acts as the upper left button outside a numeric field and would give (19, 19). Staying
    // on (20, 20) shows that the field kept the key.
    f().DrawGridSimul->definir_case_courante(20, 20);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    EXPECT_EQ(case_courante(), QPoint(20, 20));

    // Le menu du pavé presse le bouton de son étiquette.
    b.CheckBoxCoins->setChecked(true);
    // Entry 8 is the PageDown one. With the corners ticked it goes from (20, 20) straight to the
    // last cell, (98, 62).
    b.RubriqueClick(b.PopupMenu->actions()[8]);
    EXPECT_EQ(case_courante(), QPoint(98, 62));
}

TEST_F(LignesBus, pendant_une_partie_les_lignes_cochees_peignent_leur_trajet) {
    ormelune& r = f().reseau();
    // The order matters: the game is prepared, its history started, then one turn played. The
    // dialog is opened only afterwards, so that it loads with a game under way, showing the tick
    // boxes and locking the line fields.
    ASSERT_TRUE(ormelune_core::preparer_partie(r).reussi);
    ASSERT_TRUE(ormelune_core::commencer_historique(r).reussi);
    ormelune_core::executer_tour(r);
    ASSERT_GT(r.tour, 0);

    TfrmParamBus& b = ouvrir_bus();
    EXPECT_TRUE(b.CheckBoxTout->isVisible());
    EXPECT_TRUE(b.LabelRqCoches->isVisible());
    EXPECT_EQ(texte(b, "LabelLigne"), "Ligne**");
    EXPECT_TRUE(b.case_ligne(1)->isVisible());
    EXPECT_TRUE(b.case_ligne(2)->isVisible());
    EXPECT_FALSE(b.case_ligne(3)->isVisible()) << "la ligne 3 n'a pas d'arrêt";
    EXPECT_FALSE(b.champ(1)->isEnabled());
    EXPECT_FALSE(b.champ(11)->isEnabled());

    // Une case du trajet de la ligne 1 seulement.
    QPoint sur_trajet(-1, -1);
    for (int c = 0; c < 99 && sur_trajet.x() < 0; ++c)
        for (int l = 0; l < 63; ++l)
            if (r.cellule(c, l).trajet_ligne_bus[0] && !r.cellule(c, l).trajet_ligne_bus[1]) {
                sur_trajet = QPoint(c, l);
                break;
            }
    ASSERT_GE(sur_trajet.x(), 0);
    // Asks the window for the list of drawing operations of the cell and looks for a fill of
    // exactly this colour, without reading pixels. avant_mise_a_jour is called first on each use,
    // so that the answer reflects the boxes ticked at that moment.
    const auto peinte = [&](uint32_t fond) {
        ormelune_vue::tampon_traces tampon;
        f().avant_mise_a_jour();
        for (const ormelune_vue::trace_image& t : f().traces_case(sur_trajet.x(), sur_trajet.y(), tampon))
            if (t.genre == ormelune_vue::genre_trace::remplissage && t.couleur == fond) return true;
        return false;
    };
    const uint32_t bleu = ormelune_vue::COULEURS_LIGNES[0].fond;
    // The reference state: the colour is absent from this cell until the line is ticked, so
    // finding it later proves the effect of the click.
    EXPECT_FALSE(peinte(bleu));
    QTest::mouseClick(b.case_ligne(1), Qt::LeftButton);
    attendre();
    EXPECT_TRUE(b.isMinimized()) << "la boîte s'efface devant la grille";
    EXPECT_TRUE(f().etat_dessin().dialogue_bus.lignes_montrees[0]);
    EXPECT_TRUE(peinte(bleu));

    // The previous click minimised the dialog; it is restored before being clicked again.
    b.showNormal();
    QTest::mouseClick(b.CheckBoxTout, Qt::LeftButton);
    attendre();
    EXPECT_TRUE(b.case_ligne(2)->isChecked());
    EXPECT_FALSE(b.case_ligne(3)->isChecked());
    QTest::mouseClick(b.CheckBoxTout, Qt::LeftButton);
    attendre();
    EXPECT_FALSE(b.case_ligne(1)->isChecked());
    EXPECT_FALSE(peinte(bleu));
}

TEST_F(LignesBus, le_tram_a_ses_lettres_ses_textes_et_son_aide) {
    TfrmParamTram& t = ouvrir_tram();
    EXPECT_EQ(t.windowTitle(), "Paramètres du réseau de trams");
    EXPECT_EQ(texte(t, "LabelL1"), "A");
    EXPECT_EQ(texte(t, "LabelL9"), "I");
    // The expected total is recomputed from the network by the editing helper, so it follows the
    // city if its tram lines change.
    EXPECT_EQ(texte(t, "LabelNbTrams"), QString::number(ormelune_edition::nb_vehicules_lignes(
                                                f().reseau(), ormelune_edition::genre_lignes::tram)));
    EXPECT_NE(t.findChild<QSpinBox*>("CSpinEditNbMaxPersonnesTram"), nullptr);
    EXPECT_NE(t.findChild<QSpinBox*>("CSpinEditProbaArretDmd"), nullptr);
    EXPECT_EQ(texte(t, "LabelRqCochesLignesTram"),
              "(**) Cocher les lignes de trams pour voir le trajet qu'emprunteront les trams pendant la simulation.");
    // One position is revealed and left at zero, which gives the "1er" form of the message, where
    // the bus test has "2ème". The message names the line by its number, 5, although the dialog
    // labels its lines with letters.
    t.champ(5)->setValue(1);
    QTest::mouseClick(t.ButtonOk, Qt::LeftButton);
    attendre();
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].texte,
              "Le réseau de trams n'est pas correct :\n - Le 1er arrêt de la ligne n°5 n'est pas défini.\n"
              "\nCorrigez avant de continuer.");
    QTest::mouseClick(t.ButtonAide, Qt::LeftButton);
    TfrmParamBus& b = ouvrir_bus();
    QTest::mouseClick(b.ButtonAide, Qt::LeftButton);
    // The contexts are listed in the order of the clicks, tram and then bus. 3121 is the
    // HelpContext checked on the bus dialog in the first test.
    EXPECT_EQ(aide.contextes, (std::vector<int>{3122, 3121}));
}

TEST_F(LignesBus, sans_arret_pose_la_boite_le_dit_et_cache_les_lignes_et_un_nouveau_reseau_la_recharge) {
    TfrmParamBus& b = ouvrir_bus();
    ASSERT_TRUE(b.champ(1)->isVisible());
    // The network is replaced while the dialog is open. It has to reload by itself, find no stop
    // and give its refusal.
    f().RubriqueNouveau->trigger();
    attendre();
    // An ASSERT because back() on an empty list is undefined.
    ASSERT_FALSE(messages.demandes.empty());
    const demande_message& refus = messages.demandes.back();
    EXPECT_EQ(refus.texte,
              "Vous devez poser au moins un arrêt de bus sur le réseau pour pouvoir définir le réseau de lignes de bus.");
    EXPECT_EQ(refus.titre, "Impossible de paramétrer le réseau de lignes de bus");
    EXPECT_EQ(refus.icone, QMessageBox::Warning);
    for (int l = 1; l <= 9; ++l) {
        EXPECT_FALSE(b.champ(l)->isVisible());
        EXPECT_FALSE(b.champ(l * 10 + 1)->isVisible());
    }
    EXPECT_EQ(texte(b, "LabelNbArretsBus"), "0");
    EXPECT_EQ(texte(b, "LabelNbBus"), "0");
    EXPECT_EQ(b.champ(1)->value(), 0) << "rien ne reste de l'ancien réseau";
    EXPECT_EQ(b.champ(11)->value(), 0);
}

}  // namespace
}  // namespace ormelune_tests

namespace ormelune_tests {
namespace {

// Le refus montré sur une boîte déjà affichée à sa taille : une boucle modale ouverte pendant
// l'affichage même de la boîte la laissait, sous X11, à la taille par défaut d'une fenêtre, ses
// étiquettes coupées et ses champs écrasés.
class refus_observe : public messages_scriptes {
public:
    // Holds the observation made at the latest message, each one overwriting the previous. It is
    // therefore read after checking that exactly one message was asked for.
    bool boite_affichee = false;
    QMessageBox::StandardButton montrer(QWidget* parent, const demande_message& d) override {
        const QWidget* boite = parent ? parent->window() : nullptr;
        // windowHandle() is null as long as the native window does not exist, so it is tested
        // before isVisible(). A message without a parent gives false through the first condition.
        boite_affichee = boite && boite->windowHandle() && boite->windowHandle()->isVisible() &&
                         boite->size() == boite->sizeHint();
        // The observation comes first; the base class then handles the message as usual, which
        // keeps the list of requests usable.
        return messages_scriptes::montrer(parent, d);
    }
};

TEST_F(LignesBus, sans_arret_pose_le_refus_vient_sur_la_boite_affichee_qui_garde_sa_disposition) {
    // The network is emptied before either dialog is built, while the fixture's own message
    // recorder is still in place. The observer thus receives only what comes afterwards.
    f().RubriqueNouveau->trigger();
    attendre();
    refus_observe refus;
    // The observer is a local object installed by address, which is why the fixture's recorder is
    // put back at the end of the test.
    installer_messages(&refus);
    for (const bool bus : {true, false}) {
        SCOPED_TRACE(bus ? "bus" : "tram");
        // Emptied on each pass, so that the expected count of 1 applies to one dialog at a time.
        refus.demandes.clear();
        // The casts give both branches the common type that the conditional operator requires. The
        // global is assigned within the expression, before show(), as in ouvrir_bus and
        // ouvrir_tram.
        QDialog* b = bus ? static_cast<QDialog*>(frmParamBus = new TfrmParamBus)
                         : static_cast<QDialog*>(frmParamTram = new TfrmParamTram);
        b->show();
        attendre();
        ASSERT_EQ(refus.demandes.size(), 1u);
        EXPECT_TRUE(refus.boite_affichee);
        EXPECT_EQ(b->size(), b->sizeHint());
        for (QLabel* l : b->findChildren<QLabel*>()) {
            // A label that wraps may properly be narrower than its preferred width, and an empty
            // one has no text to cut off; both are left out.
            if (l->isVisible() && !l->wordWrap() && !l->text().isEmpty()) {
                EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
            }
        }
        for (QSpinBox* c : b->findChildren<QSpinBox*>()) {
            if (c->isVisible()) {
                EXPECT_GE(c->width(), c->minimumSizeHint().width()) << c->objectName().toStdString();
            }
        }
        delete b;
        // Whichever dialog this pass deleted, its global no longer points at it when the next one
        // is built.
        frmParamBus = nullptr;
        frmParamTram = nullptr;
    }
    installer_messages(&messages);
}

}  // namespace
}  // namespace ormelune_tests
