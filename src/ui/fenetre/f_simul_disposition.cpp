// La fenêtre principale : ce qu'elle garde d'une séance à l'autre (taille et place, barres
// d'outils, couches affichées, taille des cases, fichiers récents), la disposition par défaut et
// l'accueil d'un démarrage sans fichier. Rien de tout cela ne va dans le fichier du réseau.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QToolBar>
#include <memory>
#include <optional>

#include "files/fichier_reseau.hpp"
#include "ui/fenetre/accueil.hpp"
#include "ui/fenetre/f_simul.hpp"
#include "ui/services/services.hpp"
#include "vue/disposition.hpp"
#include "vue/zoom.hpp"

namespace ormelune_ui {

using namespace ormelune_core;

namespace {

// Change quand la disposition des barres n'a plus le même sens : l'ancienne est alors ignorée.
constexpr int VERSION_BARRES = 1;

const QString CLE_GEOMETRIE = QStringLiteral("fenetre/geometrie");
const QString CLE_BARRES = QStringLiteral("fenetre/barres");
const QString CLE_TAILLE_LIBRE = QStringLiteral("fenetre/taille_libre");
const QString CLE_MASQUE = QStringLiteral("affichage/masque");
const QString CLE_TAILLE_CASE = QStringLiteral("affichage/taille_case");
const QString CLE_RECENTS = QStringLiteral("fichiers/recents");

// ~/.config/Ormelune/Ormelune.conf (ou $XDG_CONFIG_HOME/Ormelune/Ormelune.conf).
std::unique_ptr<QSettings> ouvrir_reglages() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Ormelune"),
                                       QStringLiteral("Ormelune"));
}

// Les réglages à écrire : un fichier que Qt n'a pas su lire serait laissé tel quel, il est
// donc remplacé.
std::unique_ptr<QSettings> reglages_a_ecrire() {
    auto reglages = ouvrir_reglages();
    if (reglages->status() == QSettings::FormatError) {
        const QString chemin = reglages->fileName();
        reglages.reset();
        QFile::remove(chemin);
        reglages = ouvrir_reglages();
    }
    return reglages;
}

std::optional<std::string> texte(const QSettings& reglages, const QString& cle) {
    const QVariant v = reglages.value(cle);
    if (!v.isValid() || !v.canConvert<QString>()) return std::nullopt;
    return v.toString().toStdString();
}

std::vector<std::string> en_chaines(const QStringList& liste) {
    std::vector<std::string> r;
    for (const QString& s : liste) r.push_back(s.toStdString());
    return r;
}

QStringList en_liste(const std::vector<std::string>& chaines) {
    QStringList r;
    for (const std::string& s : chaines) r << QString::fromStdString(s);
    return r;
}

}  // namespace

// --- Réglages ---

void TfrmSimulation::lire_reglages() {
    const auto reglages = ouvrir_reglages();
    // Un fichier abîmé : la disposition d'un premier démarrage, rien de ce qu'il contient.
    if (reglages->status() != QSettings::NoError) return;
    const QSettings& s = *reglages;
    FichiersRecents = en_liste(ormelune_vue::fichiers_recents_lus(en_chaines(s.value(CLE_RECENTS).toStringList())));
    remplir_menu_recents();
    MasqueAffichage = ormelune_vue::masque_lu(texte(s, CLE_MASQUE));
    const double taille = ormelune_vue::taille_case_lue(texte(s, CLE_TAILLE_CASE));
    DrawGridSimul->definir_cote(ormelune_vue::cote_ecran(taille, DrawGridSimul->rapport()), QPointF(0, 0));
    TailleLibre = ormelune_vue::booleen_lu(texte(s, CLE_TAILLE_LIBRE), false);
    if (!restoreState(s.value(CLE_BARRES).toByteArray(), VERSION_BARRES)) disposer_barres_par_defaut();
    geometrie_relue_ = restoreGeometry(s.value(CLE_GEOMETRIE).toByteArray());
    if (!geometrie_relue_) TailleLibre = false;
}

void TfrmSimulation::ecrire_reglages() {
    const auto reglages = reglages_a_ecrire();
    QSettings& s = *reglages;
    s.setValue(CLE_GEOMETRIE, saveGeometry());
    s.setValue(CLE_BARRES, saveState(VERSION_BARRES));
    s.setValue(CLE_TAILLE_LIBRE, TailleLibre);
    s.setValue(CLE_MASQUE, int(MasqueAffichage));
    s.setValue(CLE_TAILLE_CASE, DrawGridSimul->taille_case_logique());
    s.setValue(CLE_RECENTS, FichiersRecents);
    s.sync();
}

// --- Fichiers récents ---

void TfrmSimulation::retenir_fichier_recent(const QString& chemin) {
    if (chemin.isEmpty()) return;
    const QString absolu = QFileInfo(chemin).absoluteFilePath();
    FichiersRecents = en_liste(ormelune_vue::ajouter_fichier_recent(en_chaines(FichiersRecents), absolu.toStdString()));
    reglages_a_ecrire()->setValue(CLE_RECENTS, FichiersRecents);
    remplir_menu_recents();
}

void TfrmSimulation::oublier_fichier_recent(const QString& chemin) {
    FichiersRecents = en_liste(ormelune_vue::retirer_fichier_recent(en_chaines(FichiersRecents), chemin.toStdString()));
    reglages_a_ecrire()->setValue(CLE_RECENTS, FichiersRecents);
    remplir_menu_recents();
}

void TfrmSimulation::remplir_menu_recents() {
    MenuFichiersRecents->clear();
    const std::vector<std::string> libelles = ormelune_vue::libelles_fichiers_recents(en_chaines(FichiersRecents));
    for (qsizetype i = 0; i < FichiersRecents.size(); ++i) {
        const QString chemin = FichiersRecents[i];
        QAction* a = MenuFichiersRecents->addAction(QString::fromStdString(libelles[std::size_t(i)]));
        a->setObjectName(QStringLiteral("RubriqueFichierRecent%1").arg(i + 1));
        a->setToolTip(chemin);
        connect(a, &QAction::triggered, this, [this, chemin] { RubriqueFichierRecentClick(chemin); });
    }
    // Pendant une partie, « Ouvrir » est grisé : ses raccourcis vers les fichiers aussi.
    MenuFichiersRecents->menuAction()->setEnabled(!FichiersRecents.isEmpty() && RubriqueOuvrir->isEnabled());
}

void TfrmSimulation::RubriqueFichierRecentClick(const QString& chemin) {
    if (!RubriqueOuvrir->isEnabled()) return;
    if (!QFileInfo::exists(chemin)) {
        // Rien à demander ni à arrêter pour un fichier disparu depuis. Le message le nomme : la
        // rubrique du menu, elle, disparaît aussitôt.
        message(this, QStringLiteral("Impossible d'ouvrir le fichier\n") + chemin,
                QStringLiteral("Chargement non effectué"), QMessageBox::Critical);
        TexteEtat(0, QStringLiteral("Chargement NON effectué."));
        oublier_fichier_recent(chemin);
        return;
    }
    // Comme « Ouvrir » : la question d'abord ; une partie interrompue finit ensuite comme à
    // « Arrêt », et « Oui » enregistre le réseau rechargé.
    const QMessageBox::StandardButton reponse = question_enregistrement(1);
    if (reponse == QMessageBox::Cancel) return;
    if (partie_en_cours()) arreter_partie(false);
    if (reponse == QMessageBox::Yes && !enregistrer_avant()) return;
    FichierAOuvrir = chemin;
    RubriqueOuvrirClick();
    // Un fichier disparu depuis n'a plus sa place dans la liste (l'ouverture a dit pourquoi).
    if (!QFileInfo::exists(chemin)) oublier_fichier_recent(chemin);
}

// --- Disposition par défaut ---

void TfrmSimulation::disposer_barres_par_defaut() {
    for (QToolBar* b : Barres) removeToolBar(b);
    for (const int n : ormelune_vue::BARRES_PREMIERE_RANGEE) addToolBar(Qt::TopToolBarArea, Barres[std::size_t(n)]);
    addToolBarBreak(Qt::TopToolBarArea);
    for (const int n : ormelune_vue::BARRES_SECONDE_RANGEE) addToolBar(Qt::TopToolBarArea, Barres[std::size_t(n)]);
    for (QToolBar* b : Barres) b->show();
}

// Les coches des couches affichées suivent le masque.
void TfrmSimulation::cocher_rubriques_affichage() {
    RubriqueAffichageDirections->setChecked(MasqueAffichage & ormelune_vue::AFFICHAGE_DIRECTIONS);
    RubriqueAffichageSignalisation->setChecked(MasqueAffichage & ormelune_vue::AFFICHAGE_SIGNALISATION);
    RubriqueAffichageRoutes->setChecked(MasqueAffichage & ormelune_vue::AFFICHAGE_ROUTES);
    RubriqueAffichageVehicules->setChecked(MasqueAffichage & ormelune_vue::AFFICHAGE_VEHICULES);
    RubriqueAffichagePietons->setChecked(MasqueAffichage & ormelune_vue::AFFICHAGE_PIETONS);
    RubriqueAffichageQuadrillage->setChecked(MasqueAffichage & ormelune_vue::AFFICHAGE_QUADRILLAGE);
}

void TfrmSimulation::RubriqueDispositionDefautClick() {
    showNormal();
    disposer_barres_par_defaut();
    MasqueAffichage = ormelune_vue::MASQUE_AFFICHAGE_INITIAL;
    cocher_rubriques_affichage();
    DrawGridSimul->definir_cote(
        ormelune_vue::cote_ecran(ormelune_vue::TAILLE_CASE_NORMALE, DrawGridSimul->rapport()), QPointF(0, 0));
    // La fenêtre d'un premier démarrage, centrée, dont les règles de taille reprennent la main.
    TailleLibre = false;
    redimensionner(ormelune_vue::LARGEUR_FENETRE_DEFAUT, ormelune_vue::HAUTEUR_FENETRE_DEFAUT);
    if (QScreen* ecran = screen()) move(ecran->availableGeometry().center() - rect().center());
    AjusterFenetre(0);
    RepeindreGrille();
}

// --- Accueil ---

void TfrmSimulation::montrer_accueil() {
    if (Accueil) return;
    Accueil = new accueil(DrawGridSimul->viewport(), dossier_exemples());
    connect(Accueil, &accueil::exemple_choisi, this, [this](const QString& chemin) {
        effacer_accueil();
        ouvrir_exemple(chemin);
    });
    connect(Accueil, &accueil::premiers_pas, this, [this] {
        effacer_accueil();
        aide().ouvrir(this, 9001);
    });
    connect(Accueil, &accueil::dessiner, this, [this] {
        effacer_accueil();
        DrawGridSimul->setFocus();
        TexteEtat(0, QStringLiteral("Pour tracer une route : glissez sur des cases puis Ctrl+0."));
    });
    Accueil->show();
    Accueil->raise();
}

void TfrmSimulation::effacer_accueil() {
    if (!Accueil) return;
    // Le signal d'un de ses boutons est peut-être encore en cours : il est détruit plus tard.
    Accueil->hide();
    Accueil->deleteLater();
    Accueil = nullptr;
}

void TfrmSimulation::ouvrir_exemple(const QString& chemin) {
    if (!RubriqueOuvrir->isEnabled() || !ConfirmerEnregistrement(1)) return;
    resultat_ouverture o = ouvrir_reseau(QFile::encodeName(chemin).toStdString(), Document->minimums());
    if (o.statut != statut_lecture::reussie || !o.reseau) {
        message(this, QStringLiteral("Impossible d'ouvrir le fichier"), QStringLiteral("Chargement non effectué"),
                QMessageBox::Critical);
        return;
    }
    // Sans nom : la première simulation (ou « Enregistrer ») demande où en garder la copie.
    installer_reseau(std::move(o.reseau), QString());
    DefinirModifie(false);
    FichierAOuvrir.clear();
    NomFichierEnregistrement.clear();
    NomFichierOuverture.clear();
    setWindowTitle(QStringLiteral("Ormelune"));
    ReinitialiserDeplacementFeu();
    menu_statistiques_depuis_reseau();
    RepeindreGrille();
    TexteEtat(0, QStringLiteral("Exemple ouvert : la simulation demandera où en enregistrer la copie."));
}

}  // namespace ormelune_ui
