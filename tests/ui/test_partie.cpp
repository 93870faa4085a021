// La partie depuis la fenêtre : démarrage, battements du minuteur, interruption et reprise,
// arrêt qui recharge le fichier, bilan égal à celui du cœur et d'ormelune-sim, table d'activation.
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QTimer>
#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

#include "commun/reseaux_de_test.hpp"
#include "commun_ui/fenetre_de_test.hpp"
#include "engine/bilan.hpp"
#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "files/fichier_reseau.hpp"
#include "model/aleatoire.hpp"
#include "ui/windows/f_statsc.hpp"

namespace ormelune_tests {
namespace {

using namespace ormelune_ui;
using ormelune_core::ormelune;

// Plays simulations through the main window and checks what the user would see. The fixture
// supplies the window, the file, and message and file dialogs that are answered from lists filled
// beforehand and that record each request in demandes; answers must therefore be set before the
// action that asks. Time advances by calls to battement. After a pause or stop asked of a running
// game the tests play one more beat before looking, while an interrupted game stops at once. This
// example network also serves as the reference for the core and for ormelune-sim.
const QString PETITE_VILLE = QStringLiteral(ORMELUNE_SOURCE "/examples/petite-ville.orw");

class Partie : public PartieDeTest {
protected:
    Partie() : PartieDeTest("petite-ville.orw") {}
    // Les battements jusqu'au bilan de l'arrêt.
    void jusqu_au_bilan() {
        // The bound of 2000 beats turns a game that does not end into a failed check rather than
        // an endless loop. The list of messages must be empty on entry, otherwise no beat is
        // played at all.
        for (int i = 0; i < 2000 && messages.demandes.empty(); ++i) battement();
    }
};

TEST_F(Partie, une_partie_jusqu_a_son_terme_donne_le_bilan_du_coeur_et_d_ormelune_sim) {
    // The report appears in the middle of a beat, so its answer has to be ready before the game
    // starts.
    messages.reponses = {QMessageBox::No};
    taper(Qt::CTRL | Qt::ALT | Qt::Key_M);
    ASSERT_TRUE(f().TimerSimul->isActive());
    // In milliseconds: the file asks for 2 turns per second, and 1000 / 2 = 500.
    EXPECT_EQ(f().TimerSimul->interval(), 500);
    EXPECT_TRUE(f().Occupe);
    // Starting saves the network first, because the stop reloads it from that file.
    EXPECT_EQ(f().texte_panneau(0), "Enregistrement effectué.");
    // A value of -1 means that the end has not been seen yet; turn numbers start at 0.
    int tour_termine = -1;
    // Same loop as jusqu_au_bilan, written out here to catch the turn at which the last vehicle
    // arrives.
    for (int i = 0; i < 2000 && messages.demandes.empty(); ++i) {
        battement();
        if (f().texte_panneau(0).startsWith("Simulation terminée") && tour_termine < 0) {
            EXPECT_EQ(f().texte_panneau(0), "Simulation terminée (120 véhicules)");
            // The turn has to be noted now: once the report is answered, the reload puts the
            // counter back to 0. The test on tour_termine keeps the first sighting if the panel
            // shows the same text for several beats.
            tour_termine = f().reseau().tour;
        }
    }
    // The next line reads element 0, so the test must end here if no report was shown.
    ASSERT_EQ(messages.demandes.size(), 1u);
    const demande_message bilan = messages.demandes[0];
    EXPECT_EQ(bilan.titre, "Bilan");
    EXPECT_EQ(bilan.icone, QMessageBox::Question);
    EXPECT_EQ(bilan.boutons, QMessageBox::Yes | QMessageBox::No);

    // L'arrêt a rechargé le fichier enregistré au démarrage.
    EXPECT_EQ(f().reseau().tour, 0);
    EXPECT_FALSE(f().Occupe);
    EXPECT_EQ(f().windowTitle(), "Ormelune - " + fichier);
    EXPECT_EQ(f().texte_panneau(0), "Chargement effectué.");
    // While a game runs this holds the path to reload; it must be empty again afterwards.
    EXPECT_TRUE(f().FichierAOuvrir.isEmpty());
    EXPECT_FALSE(f().RubriqueAffichageVehicules->isChecked());
    // The context menu of the grid follows the state: the editing menu without a game,
    // PopupMenuSimulation during an interruption.
    EXPECT_EQ(f().DrawGridSimul->menu(), f().PopupMenuEditionCase);

    // La même partie par le cœur, sur un réseau neuf : son générateur part de la même graine.
    ormelune_core::resultat_ouverture o = ormelune_core::ouvrir_reseau(PETITE_VILLE.toStdString());
    // The steps follow a fixed order: prepare the game, open its history, then run turns until as
    // many vehicles have arrived as the network holds.
    ASSERT_TRUE(ormelune_core::preparer_partie(*o.reseau).reussi);
    ASSERT_TRUE(ormelune_core::commencer_historique(*o.reseau).reussi);
    while (o.reseau->nb_arrives < o.reseau->nb_vehicules) ormelune_core::executer_tour(*o.reseau);
    // The whole text is compared, including the closing question, so any difference in the course
    // of the two games that reaches the report shows up here.
    EXPECT_EQ(bilan.texte.toStdString(), ormelune_core::AfficherBilan(*o.reseau));
    EXPECT_EQ(tour_termine, o.reseau->tour);

    // Et par ormelune-sim, dans un processus neuf.
    QProcess sim;
    sim.start(QStringLiteral(ORMELUNE_SIM), {QStringLiteral("simuler"), PETITE_VILLE});
    // The wait is limited to 60 seconds; it also returns false if the program could not be
    // started.
    ASSERT_TRUE(sim.waitForFinished(60000));
    // The console report has no question at its end, so the window's text is cut just before it.
    // Trimming both sides removes the line breaks around the report.
    EXPECT_EQ(QString::fromUtf8(sim.readAllStandardOutput()).trimmed(),
              bilan.texte.left(bilan.texte.indexOf("\n\nVoulez-vous")).trimmed());

}

TEST_F(Partie, l_interruption_garde_le_tour_et_le_titre_et_la_reprise_continue) {
    messages.reponses = {QMessageBox::No};
    f().ToolButtonMarcheClick();
    for (int i = 0; i < 30; ++i) battement();
    const int tour = f().reseau().tour;
    // The counter already points to the next turn, so the title shows one less: with a counter of
    // 30 it ends in [29].
    EXPECT_EQ(f().windowTitle(), QStringLiteral("Ormelune - %1 [%2]").arg(fichier).arg(tour - 1));
    f().RubriquePause->trigger();
    // The pause takes effect on this beat, which shows the report but plays no turn: the counter
    // is checked to be unchanged below.
    battement();
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].titre, "Bilan");
    EXPECT_TRUE(f().Interrompue);
    EXPECT_FALSE(f().TimerSimul->isActive());
    EXPECT_EQ(f().reseau().tour, tour);
    const QString titre = f().windowTitle();
    // Lets waiting events run, to show that none of them rewrites the title after the pause.
    attendre();
    EXPECT_EQ(f().windowTitle(), titre);
    EXPECT_EQ(f().DrawGridSimul->menu(), f().PopupMenuSimulation);

    f().ToolButtonMarcheClick();
    EXPECT_FALSE(f().Interrompue);
    EXPECT_TRUE(f().TimerSimul->isActive());
    battement();
    // Exactly one more turn: the resumed game goes on from where it stood instead of starting
    // again.
    EXPECT_EQ(f().reseau().tour, tour + 1);
}

TEST_F(Partie, la_table_d_activation_suit_les_trois_etats_de_la_partie) {
    // The flags go in pairs: edition is the opposite of marche_ou_interrompue, and pas_marche the
    // opposite of marche. An interrupted game is the state where editing is closed although
    // nothing runs.
    struct attendu {
        bool edition, marche_ou_interrompue, marche, pas_marche;
    };
    // Checks a sample of actions from each group against one state; the trace names the state and
    // the message names the action that differs.
    const auto verifier = [&](const attendu& a, const char* etat) {
        SCOPED_TRACE(etat);
        for (QAction* x : {f().RubriqueDirectionHaut, f().RubriqueEffacerVoieTram, f().RubriqueEtape,
                           f().RubriqueVerifierReseau, f().RubriquePriorites})
            EXPECT_EQ(x->isEnabled(), a.edition) << x->objectName().toStdString();
        // Only the closed side is checked: with editing open, this table makes no statement about
        // that action.
        if (!a.edition) {
            EXPECT_FALSE(f().RubriqueDeplacerFeu->isEnabled());
        }
        for (QAction* x : {f().RubriqueEvolution, f().RubriqueStatistiquesEtapes, f().RubriqueFluiditeTrafic,
                           f().ToolButtonDetail, f().ToolButtonSuivi, f().ToolButtonDistances})
            EXPECT_EQ(x->isEnabled(), a.marche_ou_interrompue) << x->objectName().toStdString();
        // The entry of a submenu is enabled or greyed through its menuAction, so that is what is
        // read.
        for (QMenu* m : {f().MenuDetail, f().MenuSuivi, f().MenuDistances})
            EXPECT_EQ(m->menuAction()->isEnabled(), a.marche_ou_interrompue);
        EXPECT_EQ(f().RubriqueMarche->isEnabled(), a.pas_marche);
        EXPECT_EQ(f().RubriquePause->isEnabled(), a.marche);
        // Une partie interrompue s'arrête sans reprendre ; tant qu'une partie existe, rien ne
        // s'enregistre (le fichier garde le réseau tel que la partie l'a trouvé).
        EXPECT_EQ(f().RubriqueArret->isEnabled(), a.marche_ou_interrompue);
        for (QAction* x : {f().RubriqueNouveau, f().RubriqueOuvrir})
            EXPECT_EQ(x->isEnabled(), a.pas_marche) << x->objectName().toStdString();
        // Saving is possible only without a game. For an interrupted game pas_marche is true, yet
        // the condition gives false, because the network in memory then carries the state of the
        // game.
        for (QAction* x : {f().RubriqueEnregistrer, f().RubriqueEnregistrerSous})
            EXPECT_EQ(x->isEnabled(), a.marche_ou_interrompue ? false : a.pas_marche) << x->objectName().toStdString();
        EXPECT_EQ(f().bouton(f().RubriqueEnregistrer)->isEnabled(), f().RubriqueEnregistrer->isEnabled());
    };
    // Puts the window into the editing state explicitly, so that the first check does not depend
    // on how the fixture left it.
    f().DefinirMarche(false);
    verifier({true, false, false, true}, "édition");
    messages.reponses = {QMessageBox::No};
    f().ToolButtonMarcheClick();
    verifier({false, true, true, false}, "marche");
    EXPECT_FALSE(f().DrawGridSimul->selection_permise());
    // Interrompue avant son premier tour, la partie garde l'édition fermée.
    f().RubriquePause->trigger();
    // This beat handles the pause instead of playing the first turn, hence the counter at 0. The
    // game exists all the same, and editing must stay closed.
    battement();
    EXPECT_EQ(f().reseau().tour, 0);
    verifier({false, true, false, true}, "interruption au tour 0");
    f().ToolButtonMarcheClick();
    for (int i = 0; i < 3; ++i) battement();
    f().RubriquePause->trigger();
    battement();
    verifier({false, true, false, true}, "interruption");
}

// A file that cannot be opened gives an empty array, with no failure of its own.
QByteArray contenu(const QString& chemin) {
    QFile f(chemin);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Une partie lancée, jouée quelques tours puis interrompue (bilan : Non).
class PartieInterrompue : public Partie {
protected:
    // Leaves every derived test with an interrupted game, an answered report and an empty list of
    // messages. A failed ASSERT in here makes the framework skip the test body.
    void SetUp() override {
        Partie::SetUp();
        messages.reponses = {QMessageBox::No};
        f().ToolButtonMarcheClick();
        ASSERT_TRUE(f().TimerSimul->isActive());
        // Read after the start, since starting writes the file; these are the bytes the later
        // tests expect to find unchanged.
        enregistre = contenu(fichier);
        for (int i = 0; i < 15; ++i) battement();
        f().RubriquePause->trigger();
        battement();
        ASSERT_TRUE(f().Interrompue);
        ASSERT_EQ(messages.demandes.size(), 1u);
        // Forgets the report of the pause, so that the tests count only the messages they cause
        // themselves.
        messages.demandes.clear();
    }
    // Un réglage changé pendant l'interruption, comme l'applique la boîte des paramètres.
    void changer_les_tours_par_seconde() {
        // The value is written straight into the network, which the window cannot notice by
        // itself; conclure_edition with modifie set is what marks the network as changed and adds
        // the star to the title.
        f().reseau().nb_tours_par_seconde = 10;
        ormelune_edition::resultat_edition r;
        r.modifie = true;
        f().conclure_edition(r);
        ASSERT_TRUE(f().windowTitle().endsWith('*'));
    }
    QByteArray enregistre;  // le fichier tel que le démarrage l'a écrit
};

TEST_F(PartieInterrompue, enregistrer_n_ecrit_pas_l_etat_de_la_partie_dans_le_fichier) {
    taper(Qt::Key_F2);
    taper(Qt::SHIFT | Qt::Key_F2);
    // The two keys go through the actions, which are disabled at this point. This call reaches the
    // handler directly, so the handler must refuse as well.
    f().RubriqueEnregistrerClick();
    // No file dialog may appear either, even for the key that saves under another name.
    EXPECT_TRUE(fichiers.demandes.empty());
    EXPECT_EQ(contenu(fichier), enregistre);
}

TEST_F(PartieInterrompue, l_arret_sans_reprendre_montre_le_bilan_et_recharge_le_fichier) {
    // No beat follows: with the timer stopped, the stop has to do its work within this call.
    f().RubriqueArret->trigger();
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].titre, "Bilan");
    EXPECT_FALSE(f().Interrompue);
    EXPECT_EQ(f().reseau().tour, 0);
    EXPECT_TRUE(f().RubriqueVerifierReseau->isEnabled());
    EXPECT_EQ(f().texte_panneau(0), "Chargement effectué.");
    EXPECT_EQ(f().windowTitle(), "Ormelune - " + fichier);
}

// Les réglages changés pendant l'interruption survivent à l'arrêt : le réseau rechargé les reçoit,
// il est modifié d'un pas d'annulation, et F2 les enregistre.
TEST_F(PartieInterrompue, les_reglages_changes_pendant_l_interruption_passent_au_reseau_recharge) {
    changer_les_tours_par_seconde();
    // The game is resumed and then stopped while running, so the changed setting has to last
    // through further play as well as through the reload.
    f().ToolButtonMarcheClick();
    battement();
    f().RubriqueArret->trigger();
    battement();
    EXPECT_EQ(f().reseau().tour, 0);
    EXPECT_EQ(f().reseau().nb_tours_par_seconde, 10);
    // The star shows that the reloaded network differs from its file: the setting was carried over
    // in memory only.
    EXPECT_EQ(f().windowTitle(), "Ormelune - " + fichier + "*");
    EXPECT_EQ(contenu(fichier), enregistre) << "le fichier n'a pas encore les réglages";
    taper(Qt::Key_F2);
    EXPECT_EQ(ormelune_core::ouvrir_reseau(fichier.toStdString()).reseau->nb_tours_par_seconde, 10);
    // Undo still works after saving. It takes back the transferred setting in a single step, from
    // 10 to the 2 read from the file.
    taper(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(f().reseau().nb_tours_par_seconde, 2) << "un pas d'annulation rend la valeur du fichier";
}

// Nouveau et Ouvrir finissent une partie interrompue, après la question, sans second bilan.
TEST_F(PartieInterrompue, nouveau_finit_la_partie_sans_second_bilan_et_rend_l_edition) {
    taper(Qt::Key_F4);
    // Neither a report nor a question: no setting was changed during this interruption, unlike in
    // the tests that call changer_les_tours_par_seconde first.
    EXPECT_TRUE(messages.demandes.empty());
    EXPECT_FALSE(f().Interrompue);
    EXPECT_FALSE(f().TimerSimul->isActive());
    EXPECT_EQ(f().reseau().tour, 0);
    EXPECT_EQ(f().reseau().nb_etapes, 4) << "le réseau neuf";
    EXPECT_EQ(f().windowTitle(), "Ormelune");
    EXPECT_EQ(f().texte_panneau(0), "");
    EXPECT_TRUE(f().RubriqueVerifierReseau->isEnabled());
    EXPECT_TRUE(f().RubriqueEnregistrer->isEnabled());
    EXPECT_EQ(f().DrawGridSimul->menu(), f().PopupMenuEditionCase);
    EXPECT_EQ(contenu(fichier), enregistre);
}

// Three attempts on the same game: cancelling the question, cancelling the file dialog, then going
// through. The first two must leave the game interrupted and able to resume.
TEST_F(PartieInterrompue, ouvrir_pose_la_question_d_abord_et_une_boite_annulee_laisse_la_partie) {
    changer_les_tours_par_seconde();
    messages.reponses = {QMessageBox::Cancel};
    taper(Qt::Key_F3);
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].texte,
              "Voulez-vous enregistrer le fichier " + fichier + " avant d'ouvrir une autre simulation ?");
    EXPECT_TRUE(f().Interrompue);
    // Cancelling the question ends the attempt before any file dialog is shown.
    EXPECT_TRUE(fichiers.demandes.empty());

    messages.reponses = {QMessageBox::No};
    taper(Qt::Key_F3);  // la boîte d'ouverture est annulée
    EXPECT_EQ(fichiers.demandes.size(), 1u);
    EXPECT_TRUE(f().Interrompue);
    // The counter is still at the turn of the pause, so the network was not reloaded on the way.
    EXPECT_NE(f().reseau().tour, 0);

    // « Oui » : la partie finit, le réseau rechargé avec ses réglages est enregistré, puis l'autre
    // fichier s'ouvre.
    const QString autre = dossier.filePath("autre.orw");
    // A default network is saved under another name to have something to open; its content does
    // not matter here.
    ASSERT_TRUE(ormelune_core::enregistrer_reseau(ormelune_core::ormelune(true), autre.toStdString()));
    messages.reponses = {QMessageBox::Yes};
    fichiers.reponses = {autre};
    taper(Qt::Key_F3);
    EXPECT_FALSE(f().Interrompue);
    EXPECT_EQ(f().windowTitle(), "Ormelune - " + autre);
    EXPECT_EQ(f().reseau().tour, 0);
    // The answer Yes saved the first file with the changed setting, before the other one was
    // opened.
    EXPECT_EQ(ormelune_core::ouvrir_reseau(fichier.toStdString()).reseau->nb_tours_par_seconde, 10);
    // The list is not cleared between the attempts, so this covers all three: the report was
    // already shown at the pause and must not come back.
    EXPECT_EQ(std::count_if(messages.demandes.begin(), messages.demandes.end(),
                            [](const demande_message& m) { return m.titre == "Bilan"; }),
              0);
}

// Un fichier récent se comporte comme « Ouvrir » sans sa boîte : la question, puis la fin de la
// partie, puis le fichier.
TEST_F(PartieInterrompue, un_fichier_recent_finit_la_partie_et_s_ouvre_sans_boite) {
    // The changed setting is what gives the window a reason to ask its question.
    changer_les_tours_par_seconde();
    const QString autre = dossier.filePath("autre.orw");
    ASSERT_TRUE(ormelune_core::enregistrer_reseau(ormelune_core::ormelune(true), autre.toStdString()));
    messages.reponses = {QMessageBox::No};
    f().RubriqueFichierRecentClick(autre);
    EXPECT_EQ(messages.demandes.size(), 1u);
    // The path comes with the call, so there is nothing to choose in a file dialog.
    EXPECT_TRUE(fichiers.demandes.empty());
    EXPECT_FALSE(f().Interrompue);
    EXPECT_EQ(f().reseau().tour, 0);
    EXPECT_EQ(f().windowTitle(), "Ormelune - " + autre);
}

// Quitter pendant l'interruption avec « Oui » enregistre le réseau rechargé et ses réglages, pas
// l'état de la partie.
TEST_F(PartieInterrompue, quitter_avec_oui_enregistre_le_reseau_recharge_et_non_la_partie) {
    changer_les_tours_par_seconde();
    messages.reponses = {QMessageBox::Yes};
    f().RubriqueQuitterClick();
    EXPECT_FALSE(f().isVisible());
    // Builds the expected file independently: the bytes written at the start are read back, the
    // one setting is changed, and the result is written out again. The byte comparison at the end
    // then reveals any trace of the game in the saved file.
    ormelune_core::resultat_ouverture attendu = ormelune_core::lire_reseau_octets(
        std::span(reinterpret_cast<const uint8_t*>(enregistre.constData()), std::size_t(enregistre.size())));
    ASSERT_TRUE(attendu.reseau);
    attendu.reseau->nb_tours_par_seconde = 10;
    std::vector<uint8_t> octets;
    ormelune_core::ecrire_reseau(*attendu.reseau, octets);
    EXPECT_EQ(contenu(fichier), QByteArray(reinterpret_cast<const char*>(octets.data()), qsizetype(octets.size())));
}

// La partie finit pendant que la composition du réseau est ouverte : la fenêtre modale se ferme
// avec la partie, et rien ne bloque plus la fenêtre principale.
TEST_F(Partie, une_partie_finie_sous_la_composition_la_ferme_et_la_suivante_demarre) {
    messages.reponses = {QMessageBox::No};
    f().ToolButtonMarcheClick();
    // Starts as true so that the test fails if the delayed function does not run.
    bool ouverte_apres_la_fin = true;
    // Must be scheduled before the window opens: the trigger below returns only once the modal
    // window is closed, so this runs from the event loop of that window and plays the game
    // underneath it.
    QTimer::singleShot(0, [&] {
        jusqu_au_bilan();
        ouverte_apres_la_fin = frmStatsComposition && frmStatsComposition->isVisible();
        // Closes the window if the end of the game did not, so that a fault shows as a failed
        // check and not as a test that hangs. The pointer is tested first, as the window may be
        // gone.
        if (frmStatsComposition) frmStatsComposition->reject();
    });
    f().RubriqueComposition->trigger();
    EXPECT_FALSE(ouverte_apres_la_fin);
    ASSERT_EQ(messages.demandes.size(), 1u);
    // A modal window left active would block the main window and the second start below.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(f().reseau().tour, 0);
    f().ToolButtonMarcheClick();
    EXPECT_TRUE(f().TimerSimul->isActive());
}

TEST_F(Partie, un_reseau_jamais_enregistre_est_enregistre_au_demarrage_et_recharge_a_l_arret_sans_question) {
    // Drops the name of the current file; the network put in place next has none, so the start has
    // to ask for one.
    f().RubriqueNouveauClick();
    ormelune_core::resultat_ouverture o = ormelune_core::ouvrir_reseau(PETITE_VILLE.toStdString());
    // La petite ville, dessinée sans nom : le démarrage demande où l'enregistrer.
    remplacer_par(std::move(o.reseau));
    fichiers.reponses = {dossier.filePath("nouvelle.orw")};
    messages.reponses = {QMessageBox::No, QMessageBox::No};
    f().ToolButtonMarcheClick();
    ASSERT_TRUE(f().TimerSimul->isActive());
    // The chosen path is kept for the whole game, since the stop reloads from it.
    EXPECT_EQ(f().FichierAOuvrir, dossier.filePath("nouvelle.orw"));
    for (int i = 0; i < 5; ++i) battement();
    f().RubriqueArret->trigger();
    battement();
    // Only the start asked for a file; the stop reused the path.
    EXPECT_EQ(fichiers.demandes.size(), 1u);
    EXPECT_EQ(f().reseau().tour, 0);
    EXPECT_EQ(f().windowTitle(), "Ormelune - " + dossier.filePath("nouvelle.orw"));
}

TEST_F(Partie, un_reseau_invalide_ne_demarre_pas_et_sa_case_clignote) {
    // The first two cells face each other, > then <, which leaves a vehicle no way on except
    // turning back; this is the fault named in the panel, between (0, 0) and (1, 0).
    remplacer_par(reseau_depuis_texte("><E\n"));
    f().ToolButtonMarcheClick();
    EXPECT_FALSE(f().TimerSimul->isActive());
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].titre, "Impossible de continuer");
    EXPECT_EQ(messages.demandes[0].icone, QMessageBox::Warning);
    EXPECT_TRUE(messages.demandes[0].texte.startsWith("Une erreur a été trouvée dans le réseau !"));
    EXPECT_EQ(f().texte_panneau(0), "Demi-tour obligé entre les cases (0, 0) et (1, 0).");
    // Of the two cells in the message, the first one is kept as the cell that blinks.
    EXPECT_EQ(f().AbscisseErreur, 0);
    EXPECT_EQ(f().OrdonneeErreur, 0);
    EXPECT_TRUE(f().TimerClignotementErreur->isActive());
    // A refused start must release the window again, otherwise editing the faulty cell would be
    // impossible.
    EXPECT_FALSE(f().Occupe);
}

}  // namespace
}  // namespace ormelune_tests

namespace ormelune_tests {
namespace {

// Un historique démesuré est refusé avant toute allocation, sans rien enregistrer.
TEST_F(Partie, un_reseau_qui_demande_trop_de_memoire_est_refuse_avant_le_demarrage) {
    ormelune_core::resultat_ouverture o = ormelune_core::ouvrir_reseau(PETITE_VILLE.toStdString());
    // Two thousand million still fits a signed 32-bit integer, whose maximum is 2147483647, so the
    // file can be written and read back. The value becomes a problem only when a history of that
    // length is needed.
    o.reseau->nb_tours_statistiques = 2'000'000'000;
    const QString demesure = dossier.filePath("demesure.orw");
    ASSERT_TRUE(ormelune_core::enregistrer_reseau(*o.reseau, demesure.toStdString()));
    // The path is set beforehand and RubriqueOuvrirClick takes it from there; no answer is
    // prepared for a file dialog.
    f().FichierAOuvrir = demesure;
    f().RubriqueOuvrirClick();
    // Taken after the opening and just before the start, which normally saves the file: an
    // unchanged time shows that the refusal came before the save.
    const QDateTime avant = QFileInfo(demesure).lastModified();
    f().ToolButtonMarcheClick();
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].texte, "Mémoire insuffisante !");
    EXPECT_EQ(messages.demandes[0].titre, "Erreur inattendue");
    EXPECT_EQ(messages.demandes[0].icone, QMessageBox::Critical);
    EXPECT_FALSE(f().TimerSimul->isActive());
    // The refusal must also leave the window free, with no game half started.
    EXPECT_FALSE(f().Occupe);
    EXPECT_EQ(QFileInfo(demesure).lastModified(), avant);
}

}  // namespace
}  // namespace ormelune_tests
