// La boîte des paramètres de la simulation : composants, chargement d'un réseau neuf, champ des
// véhicules selon les étapes, activation selon la partie, les quatre questions et leurs trois
// réponses, boutons qui appliquent une durée à tous les feux, annulation à l'octet près, ouverture
// modale depuis le menu et passage par les boîtes des lignes, aide.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "commun_ui/fenetre_de_test.hpp"
#include "ui/bornes_champs.hpp"
#include "edition/aides_edition.hpp"
#include "edition/constructeur.hpp"
#include "edition/parametres.hpp"
#include "ui/aide/aide.hpp"
#include "ui/dialogs/boites_communes.hpp"
#include "ui/dialogs/f_prmbus.hpp"
#include "ui/dialogs/f_prmsim.hpp"
#include "ui/dialogs/f_prmtram.hpp"

namespace ormelune_tests {
namespace {

using namespace ormelune_ui;
using ormelune_core::ormelune;

// Drives the simulation settings box through its real widgets and checks what it leaves in the
// network, in the undo history and in its own fields. A typical test puts a network in the
// document with installer(), shows the box with ouvrir(), edits fields, presses buttons with
// cliquer(), then reads f().reseau(). Replies to warnings are queued in messages.reponses before
// the click, and the questions asked are read back from messages.demandes. Undo is judged by
// comparing octets() snapshots, so the moment a snapshot is taken decides which steps must be
// undone to match it.
class ParametresSimulation : public FenetreDeTest {
protected:
    // Le réseau devient le courant par le document, comme à l'ouverture d'un fichier.
    void installer(std::unique_ptr<ormelune> r) {
        f().Document->installer(std::move(r), "");
        f().RepeindreGrille();
        attendre();
    }
    // La boîte montrée sans boucle modale : les tests y cliquent directement.
    TfrmParamSimul& ouvrir() {
        // The global is overwritten without deleting the box it held, so a test that opens the box
        // in a loop deletes it and resets the pointer between rounds.
        frmParamSimul = new TfrmParamSimul(&f());
        frmParamSimul->show();
        attendre();
        return *frmParamSimul;
    }
    // A failed ASSERT_TRUE leaves only this helper, not the calling test: the click is skipped,
    // the failure is recorded and the test carries on.
    static void cliquer(QAbstractButton* b) {
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        attendre();
    }
};

// The box is built but never shown here, so no network has been loaded into its fields. The
// vehicle field therefore still steps by 120, while the next test finds a step of 12 once the box
// is displayed.
TEST_F(ParametresSimulation, chaque_champ_a_ses_bornes_son_pas_son_defaut_et_sa_saisie) {
    TfrmParamSimul boite(&f());
    EXPECT_EQ(boite.windowTitle(), "Paramètres de la simulation");
    EXPECT_TRUE(boite.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(boite.property("HelpContext").toInt(), 311);
    const bornes_champ champs[] = {
        {"CSpinEditNbFeux", 0, 100, 1, 30},
        {"CSpinEditNbEtapes", 2, 32, 1, 4, true},
        {"CSpinEditNbVehicules", 120, 1000, 120, 120, true},
        {"CSpinEditNbPietons", 0, 50, 5, 25, true},
        {"CSpinEditNbArretsBus", 0, 81, 1, 0},
        {"CSpinEditNbArretsTram", 0, 81, 1, 0},
        {"CSpinEditDureeVert", 0, 10, 1, 5},
        {"CSpinEditDureeOrange", 0, 10, 1, 1},
        {"CSpinEditDureeRouge", 0, 10, 1, 5},
        {"CSpinEditAttenteAvChx", 0, 99, 1, 10},
        {"CSpinEditNbToursParSeconde", 1, 10, 1, 2},
        {"CSpinEditNbCasesMaxPsgPtn", 0, 5, 1, 5},
        {"CSpinEditProbaPsgPt", 0, 100, 5, 50},
    };
    for (const bornes_champ& c : champs) verifier_bornes(boite, c);
    EXPECT_EQ(boite.GroupBoxElements->title(), " Eléments de la simulation ");
    EXPECT_EQ(boite.GroupBoxFonctionnement->title(), " Paramètres de fonctionnement ");
    EXPECT_EQ(boite.RadioGroupVitesses->title(), " Simulation à... ");
    EXPECT_EQ(boite.RadiosVitesses[1]->text(), "&2 vitesses (1 case tous les 2 tours minimum)");
    EXPECT_TRUE(boite.RadiosVitesses[0]->isChecked());
    EXPECT_EQ(boite.CheckBoxMaintenus->text(), "&Maintenus à l'ouverture");
    EXPECT_EQ(boite.BitBtnDefLignesBus->toolTip(), "Paramétrer le réseau de bus");
    EXPECT_EQ(boite.BitBtnAppliqueDureeFeuRouge->toolTip(), "Applique la durée du rouge à tous les feux");
    EXPECT_EQ(boite.findChild<QLabel*>("LabelNoteFonctionnement")->text(),
              "(**) pour les véhicules. 2 fois moins de tours pour les piétons et  5 fois plus de tours pour les bus.");
    EXPECT_EQ(boite.ButtonOk->text(), "Vu");
    EXPECT_TRUE(boite.ButtonOk->isDefault());
    EXPECT_EQ(boite.ButtonAppliquer->text(), "A&ppliquer");
    EXPECT_FALSE(boite.ButtonAppliquer->isEnabled());
    EXPECT_EQ(boite.ButtonAide->toolTip(), "Pour avoir de l'aide (F1)");
}

TEST_F(ParametresSimulation, un_reseau_neuf_recoit_ses_durees_a_l_affichage_dans_un_pas_d_annulation) {
    installer(std::make_unique<ormelune>(true));
    // Taken before ouvrir(), because showing the box writes the three light durations into a new
    // network and this snapshot must be the state without them.
    const std::vector<uint8_t> neuf = octets(f().reseau());
    TfrmParamSimul& b = ouvrir();
    EXPECT_EQ(f().reseau().duree_feu_vert, 5);
    EXPECT_EQ(f().reseau().duree_feu_orange, 1);
    EXPECT_EQ(f().reseau().duree_feu_rouge, 5);
    EXPECT_EQ(b.CSpinEditNbPietons->value(), 25);
    EXPECT_EQ(b.CSpinEditNbVehicules->value(), 120);
    // The step fits n x (n - 1) for n steps: 4 x 3 = 12.
    EXPECT_EQ(b.CSpinEditNbVehicules->singleStep(), 12) << "quatre étapes : douze trajets";
    EXPECT_FALSE(b.ButtonAppliquer->isEnabled()) << "le chargement ne compte pas comme un changement";
    EXPECT_FALSE(b.VehiculesModifies || b.EtapesModifiees || b.FeuxModifies);
    b.ButtonAnnuler->click();
    delete frmParamSimul;
    frmParamSimul = nullptr;
    EXPECT_EQ(f().reseau().duree_feu_vert, 5) << "« Annuler » ne rend pas les valeurs données au chargement";
    EXPECT_TRUE(f().RubriqueAnnuler->isEnabled());
    f().RubriqueAnnuler->trigger();
    attendre();
    EXPECT_EQ(octets(f().reseau()), neuf);
}

TEST_F(ParametresSimulation, changer_seulement_l_orange_puis_vu_applique_sans_question_et_marque_modifie) {
    installer(ormelune_edition::construire_ville_transports());
    TfrmParamSimul& b = ouvrir();
    ASSERT_FALSE(f().Modifie);
    // Taken while Modifie is still false, so a single undo must bring back both these bytes and
    // the unmodified state.
    const std::vector<uint8_t> avant = octets(f().reseau());
    b.CSpinEditDureeOrange->setValue(4);
    EXPECT_TRUE(b.ButtonAppliquer->isEnabled());
    b.CheckBoxMaintenus->setChecked(true);
    cliquer(b.ButtonOk);
    EXPECT_TRUE(messages.demandes.empty());
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(b.result(), QDialog::Accepted);
    EXPECT_EQ(f().reseau().duree_feu_orange, 4);
    EXPECT_TRUE(f().Modifie);
    EXPECT_TRUE(f().windowTitle().endsWith('*'));
    EXPECT_EQ(f().Document->minimums().maintenus_a_l_ouverture, 1);
    EXPECT_EQ(f().Document->minimums().minimum_arrets_bus, f().reseau().nb_arrets_bus);

    f().RubriqueAnnuler->trigger();
    attendre();
    EXPECT_EQ(octets(f().reseau()), avant);
    EXPECT_FALSE(f().Modifie);
}

TEST_F(ParametresSimulation, le_champ_des_vehicules_suit_les_etapes_choisies) {
    installer(std::make_unique<ormelune>(true));
    TfrmParamSimul& b = ouvrir();
    struct cas {
        int etapes, pas, maximum, valeur;
    };
    // The order matters: the box opens on 4 steps, and setValue() with an unchanged value emits no
    // signal, so 4 can only be tested after another choice. The maximum is the largest multiple of
    // the step up to 1000: 166 x 6 = 996, 500 x 2 = 1000, 83 x 12 = 996.
    for (const cas& c : {cas{3, 6, 996, 60}, cas{2, 2, 1000, 32}, cas{4, 12, 996, 96}}) {
        SCOPED_TRACE(c.etapes);
        b.CSpinEditNbEtapes->setValue(c.etapes);
        EXPECT_EQ(b.CSpinEditNbVehicules->singleStep(), c.pas);
        EXPECT_EQ(b.CSpinEditNbVehicules->minimum(), c.pas);
        EXPECT_EQ(b.CSpinEditNbVehicules->maximum(), c.maximum);
        // The value is replaced too, by a whole number of steps: 10 x 6, 16 x 2, then 8 x 12.
        // Going back to 4 steps gives 96, not the 120 shown on opening, so the earlier count is
        // not remembered.
        EXPECT_EQ(b.CSpinEditNbVehicules->value(), c.valeur);
        EXPECT_TRUE(b.EtapesModifiees);
        EXPECT_TRUE(b.VehiculesModifies);
    }
    // Les flèches avancent d'un pas.
    b.CSpinEditNbVehicules->stepUp();
    // The last row left 4 steps and 96 vehicles, so one press gives 96 + 12 = 108. Reordering the
    // rows above would change this result.
    EXPECT_EQ(b.CSpinEditNbVehicules->value(), 108);
}

TEST_F(ParametresSimulation, les_champs_s_activent_selon_la_partie_et_la_marche) {
    struct cas {
        const char* nom;
        int tour;
        uint8_t preparee;
        bool occupe;
        bool comptes, etapes_arrets, fonctionnement;
    };
    // The counts are open while the turn is 0 and nothing runs, the steps and stops only while no
    // game is prepared, and the operating settings until Occupe is set. The second row separates
    // the first two rules: a prepared game at turn 0 still accepts new counts, but no new steps or
    // stops.
    const cas tableau[] = {
        {"édition", 0, 0, false, true, true, true},
        {"partie préparée avant son premier tour", 0, 1, false, true, false, true},
        {"partie interrompue", 7, 1, false, false, false, true},
        {"partie en marche", 7, 1, true, false, false, false},
    };
    for (const cas& c : tableau) {
        SCOPED_TRACE(c.nom);
        // The state is forced directly, without playing a turn, and before ouvrir(), so that the
        // box finds it when it is displayed.
        f().reseau().tour = c.tour;
        f().reseau().simulation_preparee = c.preparee;
        f().Occupe = c.occupe;
        TfrmParamSimul& b = ouvrir();
        for (QWidget* w : std::initializer_list<QWidget*>{b.CSpinEditNbFeux, b.LabelNbFeux, b.CSpinEditNbVehicules,
                                                          b.CSpinEditNbPietons, b.LabelNbPietons})
            EXPECT_EQ(w->isEnabled(), c.comptes) << w->objectName().toStdString();
        for (QWidget* w : std::initializer_list<QWidget*>{b.CSpinEditNbEtapes, b.LabelNbEtapes,
                                                          b.CSpinEditNbArretsBus, b.CSpinEditNbArretsTram})
            EXPECT_EQ(w->isEnabled(), c.etapes_arrets) << w->objectName().toStdString();
        for (QWidget* w : std::initializer_list<QWidget*>{b.CSpinEditDureeVert, b.BitBtnAppliqueDureeFeuVert,
                                                          b.CSpinEditDureeOrange, b.BitBtnAppliqueDureeFeuRouge,
                                                          b.CSpinEditAttenteAvChx, b.CSpinEditNbToursParSeconde,
                                                          b.RadiosVitesses[2], b.CSpinEditNbCasesMaxPsgPtn,
                                                          b.CSpinEditProbaPsgPt})
            EXPECT_EQ(w->isEnabled(), c.fonctionnement) << w->objectName().toStdString();
        EXPECT_TRUE(b.CheckBoxMaintenus->isEnabled());
        delete frmParamSimul;
        frmParamSimul = nullptr;
    }
    f().Occupe = false;
    f().reseau().tour = 0;
}

// Chaque compte averti, sa question et ce que deviennent le réseau et le champ après chaque réponse.
struct compte_averti {
    const char* nom;
    // Pointers to members let one loop body serve the four counts: b.*c.champ is the field in the
    // box, reseau().*c.compte the matching count in the network.
    QSpinBox* TfrmParamSimul::*champ;
    int32_t ormelune::*compte;
    const char* question;
    // Must differ from the count in the installed network, otherwise the field would not change
    // and no question would come up.
    int nouvelle_valeur;
};

TEST_F(ParametresSimulation, les_quatre_questions_et_leurs_trois_reponses) {
    const compte_averti comptes[] = {
        {"feux", &TfrmParamSimul::CSpinEditNbFeux, &ormelune::nb_feux, ormelune_edition::AVERTISSEMENT_FEUX, 40},
        {"étapes", &TfrmParamSimul::CSpinEditNbEtapes, &ormelune::nb_etapes, ormelune_edition::AVERTISSEMENT_ETAPES, 3},
        {"arrêts de bus", &TfrmParamSimul::CSpinEditNbArretsBus, &ormelune::nb_arrets_bus,
         ormelune_edition::AVERTISSEMENT_ARRETS_BUS, 12},
        {"arrêts de tram", &TfrmParamSimul::CSpinEditNbArretsTram, &ormelune::nb_arrets_tram,
         ormelune_edition::AVERTISSEMENT_ARRETS_TRAM, 2},
    };
    for (const compte_averti& c : comptes)
        for (const QMessageBox::StandardButton reponse : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
            SCOPED_TRACE(testing::Message() << c.nom << " " << reponse);
            installer(ormelune_edition::construire_ville_transports());
            TfrmParamSimul& b = ouvrir();
            const int avant = f().reseau().*c.compte;
            (b.*c.champ)->setValue(c.nouvelle_valeur);
            // The orange duration is the witness for what is applied after the question: it goes
            // from 1 to 6 on Yes or No and stays at 1 on Cancel.
            b.CSpinEditDureeOrange->setValue(6);
            messages.demandes.clear();
            messages.reponses = {reponse};
            cliquer(b.ButtonAppliquer);
            ASSERT_EQ(messages.demandes.size(), 1u);
            const demande_message& q = messages.demandes[0];
            EXPECT_EQ(q.texte, QString::fromUtf8(c.question));
            EXPECT_EQ(q.titre, "Avertissement");
            EXPECT_EQ(q.icone, QMessageBox::Warning);
            EXPECT_EQ(q.boutons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            EXPECT_EQ(q.defaut, QMessageBox::Cancel);
            EXPECT_TRUE(f().Modifie) << "ce qui précède la question est appliqué dans tous les cas";
            // Cancel stops the application midway without resetting the field: the network keeps
            // its count, the typed value stays and remains pending, so pressing OK meets the same
            // question again.
            if (reponse == QMessageBox::Cancel) {
                EXPECT_EQ(f().reseau().*c.compte, avant);
                EXPECT_EQ((b.*c.champ)->value(), c.nouvelle_valeur);
                EXPECT_EQ(f().reseau().duree_feu_orange, 1) << "rien n'est appliqué après Annuler";
                EXPECT_TRUE(b.ButtonAppliquer->isEnabled());
                cliquer(b.ButtonOk);
                EXPECT_TRUE(b.isVisible()) << "Annuler garde la boîte ouverte";
                EXPECT_EQ(messages.demandes.size(), 2u) << "la question revient";
            } else {
                // Yes and No both let the application run to its end. No also writes the network's
                // count back into the field, so field and network agree either way and OK has
                // nothing left to ask.
                const int attendu = reponse == QMessageBox::Yes ? c.nouvelle_valeur : avant;
                EXPECT_EQ(f().reseau().*c.compte, attendu);
                EXPECT_EQ((b.*c.champ)->value(), attendu);
                EXPECT_EQ(f().reseau().duree_feu_orange, 6);
                EXPECT_FALSE(b.ButtonAppliquer->isEnabled());
                cliquer(b.ButtonOk);
                EXPECT_FALSE(b.isVisible());
                EXPECT_EQ(messages.demandes.size(), 1u) << "une question répondue n'est pas reposée";
            }
            delete frmParamSimul;
            frmParamSimul = nullptr;
        }
}

TEST_F(ParametresSimulation, oui_aux_arrets_efface_leurs_cases_et_leurs_lignes_et_s_annule_a_l_octet) {
    installer(ormelune_edition::construire_ville_transports());
    TfrmParamSimul& b = ouvrir();
    const std::vector<uint8_t> avant = octets(f().reseau());
    ASSERT_GT(f().reseau().nb_lignes_bus, 0);
    b.CSpinEditNbArretsBus->setValue(3);
    EXPECT_FALSE(b.BitBtnDefLignesBus->isEnabled()) << "le nouveau compte doit d'abord être appliqué";
    b.CSpinEditNbFeux->setValue(2);
    // Two warned counts have changed, the bus stops and the lights, so two questions will come and
    // each needs its own reply in the queue.
    messages.reponses = {QMessageBox::Yes, QMessageBox::Yes};
    cliquer(b.ButtonAppliquer);
    const ormelune& r = f().reseau();
    EXPECT_EQ(r.nb_arrets_bus, 3);
    EXPECT_EQ(r.nb_lignes_bus, 0);
    EXPECT_EQ(r.nb_feux, 2);
    EXPECT_TRUE(b.BitBtnDefLignesBus->isEnabled());
    // The whole grid is read because the cells hold stop and light numbers of their own, and a
    // number left behind would refer to something that has been removed. The two new lights are
    // not placed yet, so feu_de() must give 0 everywhere.
    for (int c = 0; c < ormelune_core::NB_COLONNES; ++c)
        for (int l = 0; l < ormelune_core::NB_LIGNES; ++l) {
            EXPECT_EQ(r.cellule(c, l).num_arret_bus, 0);
            for (int d = 1; d <= 4; ++d) EXPECT_EQ(r.cellule(c, l).feu_de(d), 0);
        }
    f().RubriqueAnnuler->trigger();
    attendre();
    EXPECT_EQ(octets(f().reseau()), avant);
}

// Une boîte de l'éditeur qui compte les remplacements qu'on lui annonce.
struct boite_temoin final : boites_edition {
    int remplacements = 0;
    void reseau_remplace() override { ++remplacements; }
};

TEST_F(ParametresSimulation, des_feux_recrees_remettent_a_zero_le_deplacement_et_rechargent_les_autres_boites) {
    installer(ormelune_edition::construire_petite_ville());
    boite_temoin temoin;
    // The list holds a bare pointer to a local object, so the entry is taken out again at the end
    // of the test, before temoin is destroyed.
    f().BoitesEdition.push_back(&temoin);
    // Un déplacement de feu en attente, depuis une case qui porte un feu.
    const ormelune_core::feu& premier = f().reseau().feux[0];
    ASSERT_TRUE(ormelune::feu_place(premier));
    f().DrawGridSimul->definir_case_courante(premier.abscisse, premier.ordonnee);
    f().ToolButtonDeplacerFeuClick();
    ASSERT_TRUE(f().DeplacementFeu);

    TfrmParamSimul& b = ouvrir();
    b.CSpinEditNbFeux->setValue(f().reseau().nb_feux + 1);
    messages.reponses = {QMessageBox::No};
    cliquer(b.ButtonAppliquer);
    EXPECT_EQ(temoin.remplacements, 0) << "rien n'a été renuméroté";
    EXPECT_TRUE(f().DeplacementFeu);

    // No has put the field back to the network's count, so that count plus one is a change again
    // and raises the question a second time.
    b.CSpinEditNbFeux->setValue(f().reseau().nb_feux + 1);
    messages.reponses = {QMessageBox::Yes};
    cliquer(b.ButtonAppliquer);
    EXPECT_EQ(temoin.remplacements, 1);
    EXPECT_FALSE(f().DeplacementFeu);
    std::erase(f().BoitesEdition, static_cast<boites_edition*>(&temoin));
}

TEST_F(ParametresSimulation, un_reseau_remplace_pendant_que_la_boite_est_ouverte_y_est_recharge) {
    installer(ormelune_edition::construire_ville_transports());
    TfrmParamSimul& b = ouvrir();
    // 77 stays pending and is never applied: it must vanish together with the network it was meant
    // for.
    b.CSpinEditNbFeux->setValue(77);
    ASSERT_TRUE(b.FeuxModifies);
    f().RubriqueNouveau->trigger();
    attendre();
    EXPECT_EQ(b.CSpinEditNbFeux->value(), 30);
    EXPECT_EQ(b.CSpinEditNbArretsBus->value(), 0);
    EXPECT_FALSE(b.BitBtnDefLignesBus->isEnabled());
    EXPECT_FALSE(b.FeuxModifies) << "les changements en cours visaient l'ancien réseau";
    EXPECT_FALSE(b.ButtonAppliquer->isEnabled());
    // A light count still marked as changed would raise its warning here, so no question and 30
    // lights confirm that nothing was left pending.
    cliquer(b.ButtonOk);
    EXPECT_TRUE(messages.demandes.empty());
    EXPECT_EQ(f().reseau().nb_feux, 30);
}

TEST_F(ParametresSimulation, les_durees_s_appliquent_a_tous_les_feux_une_fois_appliquees_au_reseau) {
    installer(ormelune_edition::construire_petite_ville());
    TfrmParamSimul& b = ouvrir();
    ASSERT_GT(f().reseau().nb_feux, 0);
    const std::vector<uint8_t> avant = octets(f().reseau());
    // The button hands out the duration held by the network, not the one being typed. While 9 is
    // only in the field the green button is disabled; the red one, whose duration has not changed,
    // stays available.
    b.CSpinEditDureeVert->setValue(9);
    EXPECT_FALSE(b.BitBtnAppliqueDureeFeuVert->isEnabled());
    EXPECT_TRUE(b.BitBtnAppliqueDureeFeuRouge->isEnabled());
    cliquer(b.ButtonAppliquer);
    EXPECT_TRUE(b.BitBtnAppliqueDureeFeuVert->isEnabled());
    // Second snapshot, between the two actions: the first undo must stop here and the second must
    // go back to avant.
    const std::vector<uint8_t> applique = octets(f().reseau());
    cliquer(b.BitBtnAppliqueDureeFeuVert);
    for (const ormelune_core::feu& feu : f().reseau().feux) {
        if (ormelune::feu_place(feu)) {
            EXPECT_EQ(feu.duree_vert, 9);
        }
    }
    // Deux pas : l'application, puis la durée donnée à tous les feux.
    f().RubriqueAnnuler->trigger();
    attendre();
    EXPECT_EQ(octets(f().reseau()), applique);
    f().RubriqueAnnuler->trigger();
    attendre();
    EXPECT_EQ(octets(f().reseau()), avant);
}


TEST_F(ParametresSimulation, la_rubrique_ouvre_la_boite_modale_qui_ouvre_les_lignes_a_sa_place) {
    installer(ormelune_edition::construire_ville_transports());
    bool vu_bus = false;
    bool vu_tram = false;
    // The trigger() at the end returns only once the box is closed, so the scenario is armed
    // beforehand. Each quand() pairs a condition with the action to run when it holds, and is set
    // up before the click that leads to it.
    quand([] { return frmParamSimul && frmParamSimul->isVisible(); }, [&] {
        EXPECT_EQ(frmParamSimul->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(frmParamSimul->parent(), &f());
        quand([] { return frmParamBus && frmParamBus->isVisible(); }, [&] {
            vu_bus = true;
            EXPECT_FALSE(frmParamSimul->isVisible()) << "la boîte des paramètres s'efface devant celle des lignes";
            EXPECT_EQ(frmParamBus->windowModality(), Qt::ApplicationModal);
            frmParamBus->ButtonAnnuler->click();
        });
        // The flag is needed in this condition: right now the settings box is visible and
        // frmParamBus is still null, so without vu_bus the tram part could start before the bus
        // box had opened. vu_tram plays the same part below.
        quand([&] { return vu_bus && frmParamSimul->isVisible() && !frmParamBus; }, [&] {
            quand([] { return frmParamTram && frmParamTram->isVisible(); }, [&] {
                vu_tram = true;
                frmParamTram->ButtonAnnuler->click();
            });
            quand([&] { return vu_tram && frmParamSimul->isVisible() && !frmParamTram; },
                  [] { frmParamSimul->ButtonAnnuler->click(); });
            frmParamSimul->BitBtnDefLignesTram->click();
        });
        frmParamSimul->BitBtnDefLignesBus->click();
    });
    f().RubriqueParametres->trigger();
    // The checks on the two line boxes sit inside callbacks, so these flags are what makes the
    // test fail if a callback never ran.
    EXPECT_TRUE(vu_bus);
    EXPECT_TRUE(vu_tram);
    EXPECT_EQ(frmParamSimul, nullptr) << "la boîte est détruite à sa fermeture";
    EXPECT_EQ(frmParamBus, nullptr);
}

TEST_F(ParametresSimulation, le_bouton_d_aide_et_f1_ouvrent_la_rubrique_311) {
    TfrmParamSimul& b = ouvrir();
    cliquer(b.ButtonAide);
    b.activateWindow();
    b.CSpinEditNbFeux->setFocus();
    // focusWidget() is null when the application has no active window, which can happen on a
    // display without a window manager; the key then goes straight to the field.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : b.CSpinEditNbFeux, Qt::Key_F1);
    EXPECT_EQ(aide.contextes, (std::vector<int>{311, 311}));
}

TEST_F(ParametresSimulation, les_trois_contextes_ont_leur_page_d_aide) {
    struct cas {
        int contexte;
        const char* page;
        const char* extrait;
    };
    for (const cas& c : {cas{311, "parametres.html", "Maintenus à l'ouverture"},
                         cas{3121, "lignes_bus.html", "Aller dans les coins"},
                         cas{3122, "lignes_tram.html", "A à I"}}) {
        SCOPED_TRACE(c.contexte);
        EXPECT_EQ(page_du_contexte(c.contexte), c.page);
        // A matching page name would not reveal a page with the wrong content, so each page must
        // also contain a phrase from its own subject.
        EXPECT_TRUE(texte_page(c.page).contains(QString::fromUtf8(c.extrait)));
    }
}

}  // namespace
}  // namespace ormelune_tests
