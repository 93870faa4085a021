// La fenêtre principale : la partie. Validation du réseau, suite de démarrage, marche,
// interruption et arrêt, le tour à chaque battement du minuteur, le bilan.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QToolBar>
#include <utility>

#include "engine/bilan.hpp"
#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "edition/parametres.hpp"
#include "engine/validation.hpp"
#include "files/integrite.hpp"
#include "model/aleatoire.hpp"
#include "ui/fenetre/etudes.hpp"
#include "ui/fenetre/f_simul.hpp"
#include "ui/fenetre/exportation_film.hpp"
#include "ui/services/services.hpp"
#include "ui/windows/f_parties.hpp"
#include "ui/windows/f_statsat.hpp"
#include "ui/windows/f_statsc.hpp"

namespace ormelune_ui {

using namespace ormelune_core;

namespace {

const QString TITRE_MEMOIRE = QStringLiteral("Erreur inattendue");
const QString TEXTE_MEMOIRE = QStringLiteral("Mémoire insuffisante !");

QMessageBox::Icon icone(icone_message i) {
    switch (i) {
    case icone_message::avertissement: return QMessageBox::Warning;
    case icone_message::erreur: return QMessageBox::Critical;
    case icone_message::aucune: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

// --- Validation ---

void TfrmSimulation::effacer_marque_erreur() {
    if (TimerClignotementErreur->isActive()) TimerClignotementErreur->stop();
    if (AbscisseErreur >= 0 && OrdonneeErreur >= 0) RedessinerCase(AbscisseErreur, OrdonneeErreur, true);
    AbscisseErreur = OrdonneeErreur = -1;
}

void TfrmSimulation::designer_case_erreur(int colonne, int ligne, bool clignoter) {
    if (colonne < 0 || ligne < 0) return;
    AbscisseErreur = colonne;
    OrdonneeErreur = ligne;
    RedessinerCase(colonne, ligne, true);
    // La case courante ne bouge pas ; la grille fait venir la case désignée à l'écran si elle n'y est pas.
    DrawGridSimul->rendre_visible(colonne, ligne);
    if (clignoter) TimerClignotementErreur->start();
}

bool TfrmSimulation::VerifierReseau() {
    effacer_marque_erreur();
    const resultat_validation r = verifier_reseau(reseau());
    // Le passage piétons retiré est un pas d'annulation comme un autre.
    if (r.reseau_modifie) {
        Document->valider();
        synchroniser_modifie();
        actualiser_annulation();
    }
    designer_case_erreur(r.abscisse_erreur, r.ordonnee_erreur, true);
    return r.correct;
}

void TfrmSimulation::RubriqueVerifierReseauClick() {
    VerifierReseau();
    ActualiserCaseCourante();
}

// --- Démarrage ---

void TfrmSimulation::cacher_boites_edition() {
    for (boites_edition* b : BoitesEdition) b->cacher_boites();
    RubriquePriorites->setChecked(false);
}

void TfrmSimulation::ToolButtonMarcheClick() {
    if (Interrompue) {
        Interrompue = false;
        DefinirMarche(true);
        return;
    }
    cacher_boites_edition();
    effacer_marque_erreur();
    // Chaque partie commencée repart de la graine : le même réseau donne la même partie, celle
    // d'ormelune-sim. L'option « Poursuivre le hasard » garde la suite d'une partie à l'autre.
    // Le générateur est celui du réseau, que le document passe de réseau en réseau.
    generateur& hasard = reseau().hasard;
    if (!RubriquePoursuivreHasard->isChecked() || GraineAAppliquer) hasard.semer(Graine);
    const std::optional<uint64_t> graine =
        hasard.etat() == etat_depuis_graine(Graine) ? std::optional<uint64_t>(Graine) : std::nullopt;
    const resultat_demarrage r = preparer_partie(reseau());
    if (r.reseau_modifie) {
        // La validation a retiré un passage piétons : la partie n'a pas commencé, le pas s'annule.
        Document->valider();
        synchroniser_modifie();
    }
    if (!r.reussi) {
        // La validation désigne une case qui clignote ; la vérification des distances en désigne
        // une sans la faire clignoter.
        designer_case_erreur(r.abscisse_erreur, r.ordonnee_erreur, r.clignoter);
        if (!r.message.texte.empty())
            message(this, QString::fromStdString(r.message.texte), QString::fromStdString(r.message.titre),
                    icone(r.message.icone));
        ActualiserCaseCourante();
        return;
    }
    RubriqueInfosDistancesEtapes->setEnabled(true);
    RubriqueInfosDistancesArretsBus->setEnabled(true);

    if (RubriqueVerifierIntegriteAvantSimulation->isChecked()) {
        TexteEtat(0, QStringLiteral("Contrôle d'intégrité du réseau..."));
        MessagesIntegrite = QString::fromStdString(verifier_integrite(reseau()));
        if (!MessagesIntegrite.isEmpty()) {
            message(this, MessagesIntegrite, QString::fromUtf8(TITRE_ERREURS_INTEGRITE), QMessageBox::Critical);
            return;
        }
    }

    // Enregistré pour être rechargé à l'arrêt. Le nom retenu est celui sous lequel le réseau vient
    // d'être enregistré : un réseau jamais enregistré reçoit son nom ici, et l'arrêt doit le relire
    // sans redemander de fichier.
    FichierAOuvrir = NomFichierEnregistrement;
    EnregistrementReussi = true;
    RubriqueEnregistrerClick();
    if (!EnregistrementReussi) return;
    EnregistrementReussi = false;
    FichierAOuvrir = NomFichierEnregistrement;

    const resultat_demarrage h = commencer_historique(reseau());
    if (!h.reussi) {
        message(this, TEXTE_MEMOIRE, TITRE_MEMOIRE, QMessageBox::Critical);
        return;
    }
    if (!RubriqueAffichageVehicules->isChecked()) RubriqueAffichageVehicules->trigger();
    if (!RubriqueAffichagePietons->isChecked()) RubriqueAffichagePietons->trigger();
    GraineAAppliquer = false;
    if (frmParties) frmParties->CommencerPartie(FichierAOuvrir, graine);
    DefinirMarche(true);
}

void TfrmSimulation::DefinirMarche(bool marche) {
    const bool actif = Interrompue || marche;
    Occupe = marche;
    if (!marche) PleineVitesse = false;
    DrawGridSimul->permettre_selection(!actif);
    definir_menu_grille(actif ? ormelune_vue::menu_grille::simulation : ormelune_vue::menu_grille::edition_case);

    // Les rubriques et les boutons partagent leur action : un seul état pour les deux.
    for (QAction* a : {RubriqueDirectionHaut, RubriqueDirectionDroite, RubriqueDirectionBas, RubriqueDirectionGauche,
                       RubriqueEffacerRoute, RubriqueProlongerHaut, RubriqueProlongerDroite, RubriqueProlongerBas,
                       RubriqueProlongerGauche, RubriqueEffacerVoieTram, RubriqueToutDroit, RubriquePriorites,
                       RubriqueEtape, RubriqueDepotBus, RubriquePassagePietons, RubriqueArretBusTram,
                       RubriquePassageBus, RubriqueDeplacerFeu, RubriqueVerifierReseau})
        a->setEnabled(!actif);
    for (QAction* a : {RubriqueEvolution, RubriqueStatistiquesEtapes, RubriqueFluiditeTrafic}) a->setEnabled(actif);
    RubriqueMarche->setEnabled(!marche);
    RubriquePause->setEnabled(marche);
    // Une partie interrompue s'arrête sans avoir à la reprendre d'abord.
    RubriqueArret->setEnabled(actif);
    for (QMenu* m : {MenuDetail, MenuSuivi, MenuDistances}) m->menuAction()->setEnabled(actif);
    for (QAction* a : {ToolButtonDetail, ToolButtonSuivi, ToolButtonDistances}) a->setEnabled(actif);
    // Nouveau et Ouvrir finissent une partie interrompue ; enregistrer écrirait l'état de la partie
    // dans le fichier, qui doit garder le réseau tel que la partie l'a trouvé.
    for (QAction* a : {RubriqueNouveau, RubriqueOuvrir}) a->setEnabled(!marche);
    for (QAction* a : {RubriqueEnregistrer, RubriqueEnregistrerSous}) a->setEnabled(!actif);

    if (marche) {
        CommandeEnAttente = 0;
        const int par_seconde = std::max(1, reseau().nb_tours_par_seconde);
        TimerSimul->setInterval(PleineVitesse ? 0 : int(1000.0 / par_seconde + 0.5));
        TimerSimul->start();
    }
    ReinitialiserDeplacementFeu();
    actualiser_annulation();
}

void TfrmSimulation::RubriquePauseArretClick(QAction* rubrique) {
    const uint8_t commande = uint8_t(rubrique->property("Tag").toInt());
    // Interrompue, la partie n'a plus de battement pour exécuter la commande : l'arrêt est immédiat.
    if (Interrompue && commande == 2) {
        arreter_partie(true);
        return;
    }
    CommandeEnAttente = commande;
}

void TfrmSimulation::arreter_partie(bool bilan) {
    CommandeEnAttente = 0;
    TimerSimul->stop();
    Interrompue = false;
    DefinirMarche(false);
    // DefinirMarche vient de désactiver certaines de ces rubriques : leur clic est fait quand même.
    for (QAction* a : {RubriqueInfosDistancesEtapes, RubriqueInfosDistancesArretsBus, RubriqueInfosDistancesArretsTram,
                       RubriqueEvolution, RubriqueAffichageVehicules})
        if (a->isChecked()) {
            const bool active = a->isEnabled();
            a->setEnabled(true);
            a->trigger();
            a->setEnabled(active);
        }
    // La composition, fenêtre modale, resterait ouverte sur un réseau remplacé, et derrière le bilan
    // elle bloquerait la fenêtre principale sans qu'on la voie.
    if (frmStatsComposition) frmStatsComposition->reject();
    if (bilan) AfficherBilan();
    // Sans bilan (Nouveau, Ouvrir, Quitter pendant l'interruption), le journal des parties note
    // tout de même que la partie a été arrêtée.
    else if (frmParties) frmParties->EnregistrerBilan(ormelune_vue::fin_enregistree::arretee);
    TexteEtat(0, QStringLiteral("Arrêt de la simulation et réinitialisation du réseau en cours..."));
    const ormelune_edition::reglages_fonctionnement reglages = ormelune_edition::relever_reglages(reseau());
    const ormelune* partie = &reseau();
    RubriqueOuvrirClick();
    FichierAOuvrir.clear();
    if (&reseau() == partie) {
        // Le fichier du démarrage n'a pas pu être relu (l'ouverture l'a dit) : l'état de la partie
        // n'est pas un réseau à éditer, un réseau vide et sans nom le remplace.
        installer_reseau(std::make_unique<ormelune>(false), QString());
        NomFichierEnregistrement.clear();
        NomFichierOuverture.clear();
        DefinirModifie(false);
        setWindowTitle(QStringLiteral("Ormelune"));
    } else if (ormelune_edition::reporter_reglages(reglages, reseau())) {
        // Les réglages changés pendant l'interruption : un pas d'annulation, et F2 les enregistre.
        Document->valider();
        synchroniser_modifie();
        actualiser_annulation();
    }
    DrawGridSimul->permettre_selection(true);
    definir_menu_grille(ormelune_vue::menu_grille::edition_case);
    ActualiserCaseCourante();
}

// --- Battement du minuteur ---

void TfrmSimulation::lancer_tour() {
    tour_programme_ = false;
    // Une partie finie entre le battement et son tour (fermeture de la fenêtre) n'en joue plus.
    if (!Occupe) return;
    executer_tour(reseau());
    // La case courante a peut-être vu passer un véhicule : sa composition et les commandes de suivi
    // suivent, même quand la grille n'est pas peinte.
    ActualiserCaseCourante();
}

void TfrmSimulation::TimerSimulTimer() {
    ormelune& r = reseau();
    if (r.tour_en_cours || tour_programme_) return;
    if (CommandeEnAttente == 1) {
        CommandeEnAttente = 0;
        TimerSimul->stop();
        Interrompue = true;
        DefinirMarche(false);
        AfficherBilan();
        return;
    }
    if (CommandeEnAttente == 2) {
        arreter_partie(true);
        return;
    }
    if (PleineVitesse) {
        tours_pleine_vitesse();
        return;
    }
    setWindowTitle(QStringLiteral("Ormelune - %1 [%2]").arg(NomFichierEnregistrement).arg(r.tour));
    if (r.nb_arrives == r.nb_vehicules) {
        TexteEtat(0, QStringLiteral("Simulation terminée (%1 véhicules)").arg(r.nb_vehicules));
        CommandeEnAttente = 2;
        return;
    }
    // Le tour passe juste après ce battement, sur le fil principal, entre deux événements.
    tour_programme_ = true;
    QMetaObject::invokeMethod(this, &TfrmSimulation::lancer_tour, Qt::QueuedConnection);
    texte_etat_partie();
}

void TfrmSimulation::texte_etat_partie() {
    const ormelune& r = reseau();
    if (r.nb_sortis != 0 && r.nb_sortis != r.nb_arrives) {
        const int en_course = r.nb_sortis - r.nb_arrives;
        TexteEtat(0, QStringLiteral("Sur %1 sortis [%2%] : %3 arrivé(s) [%4%]. Sur %5 en course : %6 déplacé(s) [%7%].")
                         .arg(r.nb_sortis)
                         .arg(r.nb_vehicules != 0 ? r.nb_sortis * 100 / r.nb_vehicules : 0)
                         .arg(r.nb_arrives)
                         .arg(r.nb_arrives * 100 / r.nb_sortis)
                         .arg(en_course)
                         .arg(r.nb_deplaces)
                         .arg(r.nb_deplaces * 100 / en_course));
    }
}

// --- Jusqu'à la fin ---

void TfrmSimulation::tours_pleine_vitesse() {
    ormelune& r = reseau();
    // Pendant la tranche, les fenêtres n'entendent pas chaque tour : seul le journal des parties
    // en garde le relevé ; elles se rafraîchissent une fois à la fin, avec la grille.
    struct releves_seuls : observateur_tour {
        void tour_termine(const ormelune& reseau) override {
            if (frmParties) frmParties->journal().ajouter_releve(reseau);
        }
    } releves;
    struct retablir {
        ormelune& reseau;
        observateur_tour* precedent;
        ~retablir() { reseau.observateur = precedent; }
    };
    {
        const retablir garde{r, std::exchange(r.observateur, &releves)};
        QElapsedTimer horloge;
        horloge.start();
        if (r.nb_arrives < r.nb_vehicules) do {
                executer_tour(r);
            } while (r.nb_arrives < r.nb_vehicules && horloge.elapsed() < TranchePleineVitesse);
    }

    setWindowTitle(QStringLiteral("Ormelune - %1 [%2]").arg(NomFichierEnregistrement).arg(r.tour));
    if (r.nb_arrives == r.nb_vehicules) {
        // La fin ordinaire : ce battement le dit, le suivant arrête la partie et montre le bilan.
        TexteEtat(0, QStringLiteral("Simulation terminée (%1 véhicules)").arg(r.nb_vehicules));
        CommandeEnAttente = 2;
    } else {
        texte_etat_partie();
    }
    ActualiserCaseCourante();
    Q_EMIT TourTermine();
}

void TfrmSimulation::RubriqueJusquALaFinClick() {
    if (Occupe) return;
    PleineVitesse = true;
    ToolButtonMarcheClick();
    if (!Occupe) PleineVitesse = false;
}

void TfrmSimulation::RubriqueGraineClick() {
    TfrmGraine boite(Graine, this);
    if (boite.exec() != QDialog::Accepted) return;
    Graine = boite.graine();
    // Le hasard qui se poursuit prend la graine choisie à la prochaine partie, puis continue.
    GraineAAppliquer = true;
    montrer_graine();
}

void TfrmSimulation::montrer_graine() {
    PanneauGraine->setText(QStringLiteral(" Graine : %1 ").arg(Graine));
    PanneauGraine->setToolTip(QStringLiteral("La graine du hasard des parties (%1 par défaut)")
                                  .arg(ormelune_core::GRAINE_PAR_DEFAUT));
    PanneauGraine->setVisible(Graine != ormelune_core::GRAINE_PAR_DEFAUT);
}

void TfrmSimulation::creer_commandes_etudes() {
    RubriqueJusquALaFin =
        action("RubriqueJusquALaFin", QStringLiteral("Jusqu'à la &fin"), QStringLiteral("Ctrl+Alt+F"));
    RubriqueJusquALaFin->setIcon(icone_jusqu_a_la_fin());
    RubriqueJusquALaFin->setToolTip(QStringLiteral("Jouer la partie jusqu'à sa fin, aussi vite que possible"));
    RubriqueGraine = action("RubriqueGraine", QStringLiteral("G&raine..."));
    RubriqueGraine->setToolTip(QStringLiteral("La graine du hasard des prochaines parties"));
    RubriquePoursuivreHasard = action("RubriquePoursuivreHasard",
                                      QStringLiteral("P&oursuivre le hasard d'une partie à l'autre"), {}, -1, true);
    RubriqueExporterAnimation =
        action("RubriqueExporterAnimation", QStringLiteral("Exporter la partie en a&nimation..."), {}, -1);
    // « Jusqu'à la fin » se choisit quand « Marche » le peut : au départ ou pendant une interruption.
    connect(RubriqueMarche, &QAction::enabledChanged, RubriqueJusquALaFin, &QAction::setEnabled);
    connect(RubriqueMarche, &QAction::enabledChanged, RubriqueExporterAnimation, &QAction::setEnabled);
    connect(RubriqueJusquALaFin, &QAction::triggered, this, &TfrmSimulation::RubriqueJusquALaFinClick);
    connect(RubriqueGraine, &QAction::triggered, this, &TfrmSimulation::RubriqueGraineClick);
    connect(RubriqueExporterAnimation, &QAction::triggered, this, [] { RubriqueExporterAnimationClick(); });
}

// --- Bilan ---

void TfrmSimulation::ouvrir_fluidite_trafic() { AfficherFluiditeTrafic(); }

void TfrmSimulation::AfficherBilan() {
    if (frmParties)
        frmParties->EnregistrerBilan(Interrompue ? ormelune_vue::fin_enregistree::interrompue
                                                 : ormelune_vue::fin_enregistree::arretee);
    const QString texte = QString::fromStdString(ormelune_core::AfficherBilan(reseau()));
    if (message(this, texte, QStringLiteral("Bilan"), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) ==
        QMessageBox::Yes)
        ouvrir_fluidite_trafic();
}

}  // namespace ormelune_ui
