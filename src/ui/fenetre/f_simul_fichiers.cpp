// La fenêtre principale : le réseau comme document. Nouveau, ouvrir, enregistrer, enregistrer
// sous, quitter, la question avant de perdre des changements, et le titre de la fenêtre.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>

#include "files/fichier_reseau.hpp"
#include "files/integrite.hpp"
#include "ui/fenetre/f_simul.hpp"
#include "ui/services/services.hpp"

namespace ormelune_ui {

using namespace ormelune_core;

namespace {

const QString TITRE = QStringLiteral("Ormelune");
const QString PREFIXE_TITRE = QStringLiteral("Ormelune - ");
const QString TITRE_CHARGEMENT = QStringLiteral("Chargement non effectué");
const QString TITRE_SAUVEGARDE = QStringLiteral("Sauvegarde non effectuée");

const demande_fichier BOITE_OUVRIR{QStringLiteral("Ouvrir une simulation"),
                                   QStringLiteral("Sauvegardes de simulation|*.orw|Tous fichiers (*.*)|*.*"),
                                   QStringLiteral("orw"), QString(), false};
const demande_fichier BOITE_ENREGISTRER{QStringLiteral("Enregistrer sous"),
                                        QStringLiteral("Sauvegardes de simulations|*.orw|Tous fichiers (*.*)|*.*"),
                                        QStringLiteral("orw"), QString(), true};

QString texte(std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); }

// Le sablier, rendu quoi qu'il arrive.
class sablier {
public:
    sablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~sablier() { liberer(); }
    void liberer() {
        if (actif_) QApplication::restoreOverrideCursor();
        actif_ = false;
    }

private:
    bool actif_ = true;
};

}  // namespace

void TfrmSimulation::DefinirModifie(bool valeur) {
    Modifie = valeur;
    QString titre = windowTitle();
    if (valeur && !titre.endsWith(QLatin1Char('*'))) setWindowTitle(titre + QLatin1Char('*'));
    if (!valeur && titre.endsWith(QLatin1Char('*'))) {
        titre.chop(1);
        setWindowTitle(titre);
    }
}

void TfrmSimulation::titre_fichier(const QString& chemin) {
    setWindowTitle(chemin.isEmpty() ? TITRE : PREFIXE_TITRE + chemin);
    if (Modifie) DefinirModifie(true);
}

QMessageBox::StandardButton TfrmSimulation::question_enregistrement(int motif) {
    if (!Modifie) return QMessageBox::No;
    static const std::array<QString, 3> suites{QStringLiteral(" avant de créer une nouvelle simulation ?"),
                                               QStringLiteral(" avant d'ouvrir une autre simulation ?"),
                                               QStringLiteral(" avant de quitter ?")};
    // Un réseau jamais enregistré n'a pas de nom : pas d'espace doublé à sa place.
    const QString question = NomFichierEnregistrement.isEmpty()
                                 ? QStringLiteral("Voulez-vous enregistrer le fichier") + suites[std::size_t(motif)]
                                 : QStringLiteral("Voulez-vous enregistrer le fichier ") + NomFichierEnregistrement +
                                       suites[std::size_t(motif)];
    const QMessageBox::StandardButton reponse =
        message(this, question, QStringLiteral("Confirmation"), QMessageBox::Warning,
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return reponse == QMessageBox::Yes || reponse == QMessageBox::No ? reponse : QMessageBox::Cancel;
}

bool TfrmSimulation::enregistrer_avant() {
    EnregistrementReussi = true;
    RubriqueEnregistrerClick();
    if (!EnregistrementReussi) return false;
    EnregistrementReussi = false;
    return true;
}

bool TfrmSimulation::ConfirmerEnregistrement(int motif) {
    switch (question_enregistrement(motif)) {
    case QMessageBox::Yes: return enregistrer_avant();
    case QMessageBox::No: return true;
    default: return false;
    }
}

void TfrmSimulation::oublier_selection() {
    const QPoint c = DrawGridSimul->case_courante();
    DrawGridSimul->definir_case_courante(c.x(), c.y(), false);
}

void TfrmSimulation::installer_reseau(std::unique_ptr<ormelune> nouveau, const QString& nom) {
    // Nouveau, ouverture et rechargement à la fin d'une partie : l'historique repart de ce réseau.
    Document->installer(std::move(nouveau), QFile::encodeName(nom).toStdString());
    reseau_remplace();
}

void TfrmSimulation::RubriqueNouveauClick() {
    // Pendant une partie, la question vient d'abord ; la partie finit ensuite comme à « Arrêt »,
    // sans second bilan, et « Oui » enregistre le réseau rechargé avec ses réglages.
    const QMessageBox::StandardButton reponse = question_enregistrement(0);
    if (reponse == QMessageBox::Cancel) return;
    if (partie_en_cours()) arreter_partie(false);
    if (reponse == QMessageBox::Yes && !enregistrer_avant()) return;
    Document->nouveau();
    reseau_remplace();
    DefinirModifie(false);
    FichierAOuvrir.clear();
    NomFichierEnregistrement.clear();
    NomFichierOuverture.clear();
    setWindowTitle(TITRE);
    ReinitialiserDeplacementFeu();
    oublier_selection();
    // Rien de ce que disait la barre d'état ne vaut pour le réseau neuf.
    TexteEtat(0, QString());
    RepeindreGrille();
}

void TfrmSimulation::menu_statistiques_depuis_reseau() {
    const ormelune& r = reseau();
    RubriqueQuadrillageStatistiques->setChecked(r.quadrillage_statistiques != 0);
    if (r.type_statistique == 0) RubriqueParNbVehicules->setChecked(true);
    if (r.type_statistique == 1) RubriqueParPourcentage->setChecked(true);
    static constexpr std::array<int, 6> nombres{10, 20, 50, 100, 200, 500};
    // Une autre valeur ne coche aucune rubrique du groupe.
    RubriquesDrnTours[0]->actionGroup()->setExclusive(false);
    for (std::size_t i = 0; i < nombres.size(); ++i) RubriquesDrnTours[i]->setChecked(r.nb_tours_statistiques == nombres[i]);
    RubriquesDrnTours[0]->actionGroup()->setExclusive(true);
}

void TfrmSimulation::RubriqueOuvrirClick() {
    QString chemin;
    // Pendant une partie, FichierAOuvrir garde le fichier que l'arrêt rechargera : « Ouvrir » est
    // alors la commande de l'utilisateur, qui choisit son fichier.
    if (FichierAOuvrir.isEmpty() || partie_en_cours()) {
        const QMessageBox::StandardButton reponse = question_enregistrement(1);
        if (reponse == QMessageBox::Cancel) return;
        const bool partie = partie_en_cours();
        if (!partie && reponse == QMessageBox::Yes && !enregistrer_avant()) return;
        demande_fichier boite = BOITE_OUVRIR;
        boite.nom = NomFichierOuverture;
        chemin = fichiers().choisir(this, boite);
        if (chemin.isEmpty()) return;
        // Une partie ne finit qu'une fois le fichier choisi : annuler la boîte la laisse telle quelle.
        if (partie) {
            arreter_partie(false);
            if (reponse == QMessageBox::Yes && !enregistrer_avant()) return;
        }
    } else {
        chemin = FichierAOuvrir;
    }
    const std::string chemin_local = QFile::encodeName(chemin).toStdString();
    std::FILE* essai = std::fopen(chemin_local.c_str(), "rb");
    if (!essai) {
        message(this, QStringLiteral("Impossible d'ouvrir le fichier"), TITRE_CHARGEMENT, QMessageBox::Critical);
        TexteEtat(0, QStringLiteral("Chargement NON effectué."));
        FichierAOuvrir.clear();
        return;
    }
    std::fclose(essai);

    TexteEtat(0, QStringLiteral("Chargement en cours..."));
    sablier attente;
    resultat_ouverture o = ouvrir_reseau(chemin_local, Document->minimums());
    if (o.statut == statut_lecture::impossible_ouvrir) {
        attente.liberer();
        message(this, QStringLiteral("Impossible d'ouvrir le fichier"), TITRE_CHARGEMENT, QMessageBox::Critical);
        TexteEtat(0, QStringLiteral("Chargement NON effectué."));
        FichierAOuvrir.clear();
        return;
    }
    if (o.statut == statut_lecture::donnees_erronees) {
        // Le fichier a été lu dans un réseau à part, aussitôt jeté : le réseau courant n'a pas
        // été touché et reste, avec son nom. Rien ne justifie de fermer le programme.
        TexteEtat(0, QStringLiteral("Chargement non effectué."));
        attente.liberer();
        message(this, QStringLiteral("Erreur de données dans le fichier.\n") + chemin, TITRE_CHARGEMENT,
                QMessageBox::Critical);
        FichierAOuvrir.clear();
        return;
    }
    if (o.statut == statut_lecture::version_ulterieure) {
        // Le réseau vide de l'ouverture reste, sans nom : « Enregistrer » demandera un nom et ne
        // pourra pas écrire ce réseau vide sur le fichier refusé.
        installer_reseau(std::make_unique<ormelune>(false), QString());
        NomFichierEnregistrement.clear();
        NomFichierOuverture.clear();
        setWindowTitle(TITRE);
        DefinirModifie(false);
        oublier_selection();
        TexteEtat(0, QStringLiteral("Chargement non effectué."));
        attente.liberer();
        message(this, texte(TEXTE_VERSION_ULTERIEURE), TITRE_CHARGEMENT, QMessageBox::Critical);
        ReinitialiserDeplacementFeu();
        RepeindreGrille();
        FichierAOuvrir.clear();
        return;
    }

    installer_reseau(std::move(o.reseau), chemin);
    DefinirModifie(false);
    oublier_selection();
    attente.liberer();
    NomFichierEnregistrement = NomFichierOuverture = chemin;
    titre_fichier(chemin);
    retenir_fichier_recent(chemin);
    ReinitialiserDeplacementFeu();
    bool erreurs_integrite = false;
    if (RubriqueVerifierIntegriteApresOuverture->isChecked()) {
        TexteEtat(0, QStringLiteral("Contrôle d'intégrité du réseau en cours..."));
        MessagesIntegrite = QString::fromStdString(verifier_integrite(reseau()));
        if (!MessagesIntegrite.isEmpty()) {
            erreurs_integrite = true;
            message(this, MessagesIntegrite, QString::fromUtf8(TITRE_ERREURS_INTEGRITE), QMessageBox::Critical);
        }
    }
    menu_statistiques_depuis_reseau();
    TexteEtat(0, QStringLiteral("Affichage du réseau en cours..."));
    RepeindreGrille();
    TexteEtat(0, erreurs_integrite ? QStringLiteral("Chargement effectué MAIS erreur(s) d'intégrité trouvée(s)")
                                   : QStringLiteral("Chargement effectué."));
    FichierAOuvrir.clear();
}

void TfrmSimulation::RubriqueEnregistrerClick() {
    // Pendant une partie, le fichier garde le réseau tel que la partie l'a trouvé (il a été
    // enregistré au démarrage) : l'état des feux et des véhicules n'a pas à y entrer.
    if (partie_en_cours()) {
        EnregistrementReussi = false;
        return;
    }
    if (NomFichierEnregistrement.isEmpty() && FichierAOuvrir.isEmpty()) {
        demande_fichier boite = BOITE_ENREGISTRER;
        const QString choisi = fichiers().choisir(this, boite);
        if (choisi.isEmpty()) {
            EnregistrementReussi = false;
            return;
        }
        NomFichierEnregistrement = choisi;
    }
    TexteEtat(0, QStringLiteral("Enregistrement en cours..."));
    sablier attente;
    const QString chemin = FichierAOuvrir.isEmpty() ? NomFichierEnregistrement : FichierAOuvrir;
    const statut_enregistrement statut = enregistrer_reseau_statut(reseau(), QFile::encodeName(chemin).toStdString());
    attente.liberer();
    switch (statut) {
    case statut_enregistrement::reussi:
        Document->enregistre(QFile::encodeName(chemin).toStdString());
        NomFichierEnregistrement = NomFichierOuverture = chemin;
        titre_fichier(chemin);
        retenir_fichier_recent(chemin);
        TexteEtat(0, QStringLiteral("Enregistrement effectué."));
        DefinirModifie(false);
        return;
    case statut_enregistrement::creation_impossible:
        message(this, QStringLiteral("Impossible de créer le fichier"), TITRE_SAUVEGARDE, QMessageBox::Critical);
        TexteEtat(0, QStringLiteral("Enregistrement non effectué."));
        break;
    case statut_enregistrement::ecriture_echouee:
        message(this, QStringLiteral("Erreur de données dans le fichier"), TITRE_SAUVEGARDE, QMessageBox::Critical);
        TexteEtat(0, QStringLiteral("Enregistrement NON effectué."));
        break;
    }
    EnregistrementReussi = false;
}

void TfrmSimulation::RubriqueEnregistrerSousClick() {
    demande_fichier boite = BOITE_ENREGISTRER;
    boite.nom = NomFichierEnregistrement;
    const QString choisi = fichiers().choisir(this, boite);
    if (choisi.isEmpty()) return;
    NomFichierEnregistrement = choisi;
    RubriqueEnregistrerClick();
}

void TfrmSimulation::RubriqueQuitterClick() { close(); }

void TfrmSimulation::closeEvent(QCloseEvent* evenement) {
    // FormCloseQuery : fermer seulement quand la question sur l'enregistrement le permet. Pendant
    // une partie, « Oui » enregistre le réseau rechargé à la fin de la partie, pas son état.
    const QMessageBox::StandardButton reponse = question_enregistrement(2);
    bool fermer = reponse != QMessageBox::Cancel;
    if (reponse == QMessageBox::Yes) {
        if (partie_en_cours()) arreter_partie(false);
        fermer = enregistrer_avant();
    }
    if (fermer) {
        TimerSimul->stop();
        ecrire_reglages();
        evenement->accept();
        return;
    }
    evenement->ignore();
}

}  // namespace ormelune_ui
