// Les commandes de fichier de la fenêtre : nouveau, ouvrir, enregistrer, enregistrer sous,
// quitter, la question avant de perdre des changements, les titres et les fichiers refusés.
#include <sys/resource.h>

#include <QTemporaryDir>
#include <csignal>
#include <fstream>

#include "commun/reseaux_de_test.hpp"
#include "commun_ui/fenetre_de_test.hpp"
#include "files/fichier_reseau.hpp"

namespace ormelune_tests {
namespace {

using namespace ormelune_ui;
using ormelune_core::ormelune;

// Fixture shared by these tests. A test queues answers in fichiers.reponses (file dialogs) or
// messages.reponses (message boxes) before triggering a command, then reads what was asked in the
// matching demandes lists. Those lists accumulate during a test, so an unchanged size proves that
// no further dialog appeared. QTemporaryDir gives each test its own directory and removes it on
// destruction.
class Fichiers : public FenetreDeTest {
protected:
    QTemporaryDir dossier;

    // Only builds a path: neither the file nor its parent directories are created, which the tests
    // on absent files and directories rely on.
    QString chemin(const char* nom) const { return dossier.filePath(QString::fromLatin1(nom)); }
    QString copie_petite_ville() const {
        const QString copie = chemin("petite-ville.orw");
        // QFile::copy does not overwrite. A second call within one test leaves the first copy in
        // place and still returns its path.
        QFile::copy(QStringLiteral(ORMELUNE_SOURCE "/examples/petite-ville.orw"), copie);
        // QFile::copy also carries over the permissions of the source, so with a read-only source
        // tree the copy could not be saved over.
        QFile(copie).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return copie;
    }
    // Un changement du réseau, marqué comme le fait un outil.
    void modifier() {
        // The XOR flips one bit, so a second call restores the first value: 0 becomes 2, then 0
        // again. Tests that call this twice therefore depend on the modified flag set below, not
        // on a lasting difference in the data.
        f().reseau().cellule(3, 3).directions ^= 2;
        f().DefinirModifie(true);
    }
};

TEST_F(Fichiers, nouveau_demande_avant_de_perdre_les_changements_et_annuler_ne_fait_rien) {
    modifier();
    EXPECT_EQ(f().windowTitle(), "Ormelune*");
    // Kept as an identity to compare, not to be dereferenced: once the network has been replaced,
    // this pointer may no longer designate a live object.
    ormelune* avant = &f().reseau();
    messages.reponses = {QMessageBox::Cancel};
    f().RubriqueNouveauClick();
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].texte, "Voulez-vous enregistrer le fichier avant de créer une nouvelle simulation ?");
    EXPECT_EQ(messages.demandes[0].titre, "Confirmation");
    EXPECT_EQ(messages.demandes[0].icone, QMessageBox::Warning);
    EXPECT_EQ(messages.demandes[0].boutons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(&f().reseau(), avant);
    EXPECT_EQ(f().windowTitle(), "Ormelune*");

    messages.reponses = {QMessageBox::No};
    f().RubriqueNouveauClick();
    EXPECT_NE(&f().reseau(), avant);
    EXPECT_EQ(f().windowTitle(), "Ormelune");
    // 30 lights and 120 vehicles mark a freshly created network, as opposed to the empty one left
    // by a file of a later version, which has 0 lights.
    EXPECT_EQ(f().reseau().nb_feux, 30);
    EXPECT_EQ(f().reseau().nb_vehicules, 120);
}

TEST_F(Fichiers, un_reseau_jamais_enregistre_demande_un_nom_une_seule_fois_et_perd_son_etoile) {
    modifier();
    // A single answer is queued because the second save must reuse the name adopted by the first;
    // the count of requests stays at 1.
    fichiers.reponses = {chemin("ville.orw")};
    f().RubriqueEnregistrerClick();
    ASSERT_EQ(fichiers.demandes.size(), 1u);
    EXPECT_EQ(fichiers.demandes[0].titre, "Enregistrer sous");
    EXPECT_EQ(fichiers.demandes[0].extension, "orw");
    EXPECT_EQ(fichiers.demandes[0].filtre, "Sauvegardes de simulations|*.orw|Tous fichiers (*.*)|*.*");
    EXPECT_EQ(f().windowTitle(), "Ormelune - " + chemin("ville.orw"));
    EXPECT_EQ(f().texte_panneau(0), "Enregistrement effectué.");
    EXPECT_TRUE(QFileInfo::exists(chemin("ville.orw")));
    modifier();
    f().RubriqueEnregistrerClick();
    EXPECT_EQ(fichiers.demandes.size(), 1u);
    EXPECT_FALSE(f().windowTitle().endsWith('*'));
}

TEST_F(Fichiers, un_enregistrement_impossible_garde_l_etoile_et_le_dit) {
    modifier();
    // The directory "absent" does not exist, so creating the file fails even though the temporary
    // directory itself is writable.
    fichiers.reponses = {chemin("absent/ville.orw")};
    // Set to true beforehand so that finding false afterwards proves the failed save wrote it.
    f().EnregistrementReussi = true;
    f().RubriqueEnregistrerClick();
    EXPECT_FALSE(f().EnregistrementReussi);
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].texte, "Impossible de créer le fichier");
    EXPECT_EQ(messages.demandes[0].titre, "Sauvegarde non effectuée");
    EXPECT_EQ(messages.demandes[0].icone, QMessageBox::Critical);
    EXPECT_EQ(f().texte_panneau(0), "Enregistrement non effectué.");
    EXPECT_TRUE(f().windowTitle().endsWith('*'));
}

TEST_F(Fichiers, une_ecriture_qui_echoue_laisse_l_ancien_fichier_et_le_dit) {
    const QString fichier = copie_petite_ville();
    // A path placed here before RubriqueOuvrirClick is opened directly, without going through the
    // file dialog.
    f().FichierAOuvrir = fichier;
    f().RubriqueOuvrirClick();
    modifier();
    // Takes the bytes before the failed save, for the comparison at the end. The lambda closes the
    // file before the save starts.
    const QByteArray avant = [&] {
        QFile lu(fichier);
        lu.open(QIODevice::ReadOnly);
        return lu.readAll();
    }();
    rlimit limite{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limite), 0);
    const rlimit ancienne = limite;
    // Writing past the file size limit raises SIGXFSZ, which by default ends the process. Once it
    // is ignored, the write call returns an error instead, and the program can report it.
    const auto gestionnaire = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit goes down, to 4096 bytes. The hard limit is untouched, so an
    // unprivileged process can raise the soft one again. The saved network must exceed 4096 bytes
    // for the failure to occur.
    limite.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    f().RubriqueEnregistrerClick();
    // The limit applies to the whole process, so it is lifted before any assertion that could
    // leave the test early or write output.
    setrlimit(RLIMIT_FSIZE, &ancienne);
    std::signal(SIGXFSZ, gestionnaire);
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].texte, "Erreur de données dans le fichier");
    EXPECT_EQ(messages.demandes[0].titre, "Sauvegarde non effectuée");
    EXPECT_EQ(f().texte_panneau(0), "Enregistrement NON effectué.");
    QFile relu(fichier);
    relu.open(QIODevice::ReadOnly);
    EXPECT_EQ(relu.readAll(), avant);
}

TEST_F(Fichiers, enregistrer_sous_demande_un_nouveau_nom_et_l_adopte) {
    // Answers are used in order: the unnamed network takes a.orw on the plain save, then b.orw on
    // the save under a new name.
    fichiers.reponses = {chemin("a.orw"), chemin("b.orw")};
    f().RubriqueEnregistrerClick();
    f().RubriqueEnregistrerSousClick();
    EXPECT_EQ(fichiers.demandes.size(), 2u);
    // The second dialog is offered the current name as its starting point.
    EXPECT_EQ(fichiers.demandes[1].nom, chemin("a.orw"));
    EXPECT_EQ(f().windowTitle(), "Ormelune - " + chemin("b.orw"));
    EXPECT_TRUE(QFileInfo::exists(chemin("b.orw")));
}

TEST_F(Fichiers, ouvrir_un_fichier_absent_garde_le_reseau_et_le_dit) {
    ormelune* avant = &f().reseau();
    fichiers.reponses = {chemin("absent.orw")};
    f().RubriqueOuvrirClick();
    ASSERT_EQ(fichiers.demandes.size(), 1u);
    EXPECT_EQ(fichiers.demandes[0].titre, "Ouvrir une simulation");
    EXPECT_EQ(fichiers.demandes[0].filtre, "Sauvegardes de simulation|*.orw|Tous fichiers (*.*)|*.*");
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].texte, "Impossible d'ouvrir le fichier");
    EXPECT_EQ(messages.demandes[0].titre, "Chargement non effectué");
    EXPECT_EQ(messages.demandes[0].icone, QMessageBox::Critical);
    EXPECT_EQ(f().texte_panneau(0), "Chargement NON effectué.");
    EXPECT_EQ(&f().reseau(), avant);
}

TEST_F(Fichiers, un_fichier_d_une_version_ulterieure_laisse_un_reseau_vide_sans_nom) {
    // The network first gets a name, so that the bare title and the second name request below
    // prove that this name was dropped.
    fichiers.reponses = {chemin("ville.orw")};
    f().RubriqueEnregistrerClick();
    const QString recent = chemin("recent.orw");
    {
        // The inner block closes the stream, and so flushes it, before the window opens the file.
        std::ofstream sortie(recent.toStdString(), std::ios::binary);
        // The version is the first four bytes of the file, in the machine's byte order. The zeros
        // that follow only give the file a body.
        const int32_t version = 900;
        sortie.write(reinterpret_cast<const char*>(&version), sizeof version);
        sortie << std::string(1000, '\0');
    }
    f().FichierAOuvrir = recent;
    f().RubriqueOuvrirClick();
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_TRUE(messages.demandes[0].texte.startsWith("Le fichier sélectionné a été généré avec une version ultérieure"));
    EXPECT_EQ(f().texte_panneau(0), "Chargement non effectué.") << "et non « Chargement en cours... »";
    EXPECT_EQ(f().windowTitle(), "Ormelune");
    // Unlike a damaged file, which leaves the current network in place, a later version ends with
    // an empty network.
    EXPECT_EQ(f().reseau().nb_feux, 0);
    EXPECT_TRUE(f().FichierAOuvrir.isEmpty());
    // Enregistrer demande un nom : le réseau vide ne peut pas écraser le fichier refusé.
    f().RubriqueEnregistrerClick();
    EXPECT_EQ(fichiers.demandes.size(), 2u);
}

TEST_F(Fichiers, l_ouverture_pose_le_titre_et_le_menu_des_statistiques_du_reseau) {
    auto r = std::make_unique<ormelune>(true);
    r->quadrillage_statistiques = 0;
    r->type_statistique = 0;
    r->nb_tours_statistiques = 50;
    ASSERT_TRUE(ormelune_core::enregistrer_reseau(*r, chemin("stats.orw").toStdString()));
    // Makes opening ask about unsaved changes first; the No queued below lets it go on to the file
    // dialog.
    modifier();
    fichiers.reponses = {chemin("stats.orw")};
    messages.reponses = {QMessageBox::No};
    f().RubriqueOuvrirClick();
    EXPECT_EQ(messages.demandes.at(0).texte, "Voulez-vous enregistrer le fichier avant d'ouvrir une autre simulation ?");
    EXPECT_EQ(f().windowTitle(), "Ormelune - " + chemin("stats.orw"));
    EXPECT_EQ(f().texte_panneau(0), "Chargement effectué.");
    EXPECT_FALSE(f().RubriqueQuadrillageStatistiques->isChecked());
    EXPECT_TRUE(f().RubriqueParNbVehicules->isChecked());
    // The 50 rounds stored in the file correspond to index 2 of the duration entries; index 3 must
    // stay unchecked.
    EXPECT_TRUE(f().RubriquesDrnTours[2]->isChecked());
    EXPECT_FALSE(f().RubriquesDrnTours[3]->isChecked());
}

TEST_F(Fichiers, l_option_d_integrite_apres_ouverture_montre_les_erreurs) {
    auto r = std::make_unique<ormelune>(true);
    r->cellule(4, 4).num_feu[0] = 999;  // un numéro de feu hors bornes
    ASSERT_TRUE(ormelune_core::enregistrer_reseau(*r, chemin("abime.orw").toStdString()));
    // Must come before the opening, since the check runs as part of it.
    f().RubriqueVerifierIntegriteApresOuverture->trigger();
    f().FichierAOuvrir = chemin("abime.orw");
    f().RubriqueOuvrirClick();
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].titre, "Erreurs d'intégrité trouvées dans le réseau");
    EXPECT_FALSE(messages.demandes[0].texte.isEmpty());
    // An integrity error does not reject the file: the load counts as done and the status text
    // adds the warning.
    EXPECT_EQ(f().texte_panneau(0), "Chargement effectué MAIS erreur(s) d'intégrité trouvée(s)");
}

TEST_F(Fichiers, quitter_avec_des_changements_pose_la_question_et_annuler_garde_la_fenetre) {
    modifier();
    messages.reponses = {QMessageBox::Cancel};
    f().RubriqueQuitterClick();
    EXPECT_TRUE(f().isVisible());
    EXPECT_EQ(messages.demandes.at(0).texte, "Voulez-vous enregistrer le fichier avant de quitter ?");
    messages.reponses = {QMessageBox::No};
    f().RubriqueQuitterClick();
    EXPECT_FALSE(f().isVisible());
}

TEST_F(Fichiers, la_ligne_de_commande_ouvre_son_fichier_sans_rien_demander) {
    // The fixture already has a window built without arguments. It must be destroyed before
    // another can be created with the command line under test.
    detruire_formes();
    parametres = {copie_petite_ville()};
    creer_formes(parametres);
    f().show();
    attendre();
    EXPECT_TRUE(fichiers.demandes.empty());
    EXPECT_EQ(f().windowTitle(), "Ormelune - " + parametres[0]);
    EXPECT_FALSE(f().Occupe);
    // The title alone would not prove that the content was read; a non-zero step count comes from
    // the example file.
    EXPECT_GT(f().reseau().nb_etapes, 0);
}

// Un fichier abîmé est refusé par son message, le nom du fichier à la ligne ; le programme reste
// ouvert sur le réseau qu'il avait (le fichier a été lu dans un réseau à part).
TEST_F(Fichiers, un_fichier_abime_est_refuse_et_la_fenetre_garde_son_reseau) {
    const QString abime = chemin("abime.orw");
    QFile::copy(QStringLiteral(ORMELUNE_SOURCE "/examples/petite-ville.orw"), abime);
    // Cutting the copy to 5000 bytes keeps a valid beginning, so the refusal comes from the
    // missing data and not from the version.
    QFile::resize(abime, 5000);
    fichiers.reponses = {chemin("ville.orw")};
    f().RubriqueEnregistrerClick();
    modifier();
    ormelune* avant = &f().reseau();
    const QString titre = f().windowTitle();
    f().FichierAOuvrir = abime;
    f().RubriqueOuvrirClick();
    // The network is modified, yet the only message is the error: a path preset in FichierAOuvrir
    // also skips the question about unsaved changes.
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].texte, "Erreur de données dans le fichier.\n" + abime);
    EXPECT_EQ(messages.demandes[0].titre, "Chargement non effectué");
    EXPECT_EQ(messages.demandes[0].icone, QMessageBox::Critical);
    EXPECT_TRUE(f().isVisible());
    EXPECT_EQ(&f().reseau(), avant);
    EXPECT_EQ(f().windowTitle(), titre);
    EXPECT_EQ(f().texte_panneau(0), "Chargement non effectué.");
    EXPECT_TRUE(f().FichierAOuvrir.isEmpty());
    // Enregistrer écrit toujours sous l'ancien nom, pas sur le fichier refusé.
    f().RubriqueEnregistrerClick();
    // The unchanged size shows that the save went elsewhere, to ville.orw.
    EXPECT_EQ(QFileInfo(abime).size(), 5000);
}

TEST_F(Fichiers, un_fichier_abime_nomme_sur_la_ligne_de_commande_laisse_la_fenetre_ouverte) {
    const QString abime = chemin("abime.orw");
    QFile::copy(QStringLiteral(ORMELUNE_SOURCE "/examples/petite-ville.orw"), abime);
    QFile::resize(abime, 5000);
    detruire_formes();
    parametres = {abime};
    creer_formes(parametres);
    f().show();
    attendre();
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].texte, "Erreur de données dans le fichier.\n" + abime);
    EXPECT_TRUE(f().isVisible());
    EXPECT_FALSE(f().Occupe);
    EXPECT_EQ(f().windowTitle(), "Ormelune");
    EXPECT_EQ(f().reseau().nb_feux, 30) << "le réseau neuf du démarrage";
}

// La barre d'état ne dit jamais ce qui n'est plus vrai, et la sélection ne survit pas au réseau
// qu'elle désignait.
TEST_F(Fichiers, nouveau_et_ouvrir_effacent_les_textes_et_la_selection_de_l_ancien_reseau) {
    f().FichierAOuvrir = copie_petite_ville();
    f().RubriqueOuvrirClick();
    ASSERT_EQ(f().texte_panneau(0), "Chargement effectué.");
    f().RubriqueNouveauClick();
    attendre();
    EXPECT_EQ(f().texte_panneau(0), "");

    cliquer_case(10, 10);
    cliquer_case(14, 12, Qt::ShiftModifier);
    ASSERT_EQ(f().texte_panneau(0), "Sélection en cours : 5 colonne(s) et 3 ligne(s)");
    f().FichierAOuvrir = copie_petite_ville();
    f().RubriqueOuvrirClick();
    attendre();
    // The selection shrinks to the cell where the range began, one column by one line, rather than
    // disappearing.
    EXPECT_EQ(f().DrawGridSimul->selection(), QRect(10, 10, 1, 1));
    EXPECT_EQ(f().DrawGridSimul->menu(), f().PopupMenuEditionCase);
    EXPECT_EQ(f().texte_panneau(0), "Chargement effectué.");

    // The remaining cell (10, 10) serves as the anchor, so one Shift click is enough to rebuild a
    // range before testing the new network command.
    cliquer_case(14, 12, Qt::ShiftModifier);
    f().RubriqueNouveauClick();
    attendre();
    EXPECT_EQ(f().DrawGridSimul->selection(), QRect(10, 10, 1, 1));
    EXPECT_EQ(f().texte_panneau(0), "");
}

}  // namespace
}  // namespace ormelune_tests
