// La fenêtre principale TfrmSimulation : la grille, les menus, les barres d'outils, la barre
// d'état, l'état de la fenêtre et l'aiguillage des commandes.
#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "edition/document.hpp"
#include "edition/outils_case.hpp"
#include "edition/outils_selection.hpp"
#include "edition/resultat.hpp"
#include "engine/tour.hpp"
#include "model/affichage.hpp"
#include "model/ormelune.hpp"
#include "ui/fenetre/grille.hpp"
#include "vue/case_courante.hpp"
#include "vue/etat_fenetre.hpp"

class QAction;
class QActionGroup;
class QMenu;
class QToolBar;
class QToolButton;

namespace ormelune_ui {

class TfrmAPropos;
class accueil;

// Ce que la fenêtre principale demande aux boîtes de définition (voies et priorités, feux,
// paramètres, lignes de bus et de tram). Chaque groupe de boîtes s'inscrit dans BoitesEdition à sa
// création et ne répond qu'à ce qui le concerne.
class boites_edition {
public:
    virtual ~boites_edition() = default;
    // La boîte des voies : visible exactement tant que le bouton des priorités est enfoncé.
    virtual void montrer_boite_voie(bool /*visible*/) {}
    virtual bool boite_voie_visible() const { return false; }
    // Montre la case courante de la grille dans la boîte des voies.
    virtual void AfficherCase() {}
    // Le lancement d'une partie cache les boîtes des voies et des feux.
    virtual void cacher_boites() {}
    // Double clic en mode de sélection des feux : les feux de la case basculent dans la liste de travail.
    virtual void basculer_feux_case(const std::vector<int32_t>& /*feux*/) {}
    // Le réseau courant a été remplacé (nouveau, ouverture, annulation, fin de partie) : recharger ou cacher.
    virtual void reseau_remplace() {}
    // Ce que le dessin des cases lit des boîtes (boîte des feux et ses listes, boîtes des lignes).
    virtual void completer_etat(ormelune_vue::etat_fenetre& /*etat*/) const {}
};

// Les huit barres d'outils, dans l'ordre de leurs numéros (étiquettes des rubriques du menu des barres).
constexpr std::array<const char*, 8> CLES_BARRES{"Menu",       "Fichier",          "Affichage",    "EditionCase",
                                                 "EditionSelection", "Simulation", "Informations", "Statistiques"};

class TfrmSimulation : public QMainWindow, public source_grille {
    Q_OBJECT
public:
    explicit TfrmSimulation(QWidget* parent = nullptr);
    ~TfrmSimulation() override;

    // Le réseau courant.
    ormelune_core::ormelune& reseau();

    // --- Opérations utilisées par les autres formes ---
    void RedessinerCase(int colonne, int ligne, bool effacer);
    // Fichiers.
    void DefinirModifie(bool valeur);
    bool ConfirmerEnregistrement(int motif);
    // Partie.
    void DefinirMarche(bool marche);
    bool VerifierReseau();
    void AfficherBilan();
    void ChangerModeEdition(int mode);
    void AjusterFenetre(int delta);
    void ReinitialiserDeplacementFeu();
    void AfficherDeplacementFeu();
    // Écrit un panneau de la barre d'état et le repeint aussitôt.
    void TexteEtat(int panneau, const QString& texte);
    QString texte_panneau(int panneau) const;
    // L'état que le dessin des cases lit, rassemblé depuis la fenêtre et les autres formes.
    ormelune_vue::etat_fenetre etat_dessin() const;
    // Refait tout de suite le travail de la case courante (textes d'état, outils, menu).
    void ActualiserCaseCourante();
    // Repeint toute la grille.
    void RepeindreGrille();

    // source_grille
    void avant_mise_a_jour() override;
    std::span<const ormelune_vue::trace_image> traces_case(int colonne, int ligne,
                                                           ormelune_vue::tampon_traces& tampon) override;
    void apres_mise_a_jour(bool case_courante_redessinee) override;

    // --- Composants ---
    grille_simulation* DrawGridSimul = nullptr;
    std::array<QLabel*, 5> Panneaux{};
    // La graine des parties, au bout de la barre d'état, tant qu'elle n'est pas celle par défaut.
    QLabel* PanneauGraine = nullptr;
    QTimer* TimerSimul = nullptr;
    QTimer* TimerClignotementErreur = nullptr;
    int TagClignotementErreur = 0;

    std::array<QToolBar*, 8> Barres{};
    QToolBar* ToolBarMenu = nullptr;
    QToolBar* ToolBarFichier = nullptr;
    QToolBar* ToolBarAffichage = nullptr;
    QToolBar* ToolBarEditionCase = nullptr;
    QToolBar* ToolBarEditionSelection = nullptr;
    QToolBar* ToolBarSimulation = nullptr;
    QToolBar* ToolBarInformations = nullptr;
    QToolBar* ToolBarStatistiques = nullptr;

    // Menu principal (montré par la barre « Menu »).
    QMenu* MenuFichier = nullptr;
    QMenu* MenuAffichage = nullptr;
    QMenu* MenuSimulation = nullptr;
    QMenu* MenuStatistiques = nullptr;
    QMenu* MenuAffichageStatistiques = nullptr;
    QMenu* MenuAide = nullptr;

    QAction* RubriqueNouveau = nullptr;
    QAction* RubriqueOuvrir = nullptr;
    QAction* RubriqueVerifierIntegriteApresOuverture = nullptr;
    QAction* RubriqueEnregistrer = nullptr;
    QAction* RubriqueEnregistrerSous = nullptr;
    QAction* RubriqueQuitter = nullptr;

    QAction* RubriqueZoom = nullptr;
    // Au-delà du zoom d'origine : les pas du zoom, l'ajustement et la disposition par défaut.
    QAction* RubriqueZoomAvant = nullptr;
    QAction* RubriqueZoomArriere = nullptr;
    QAction* RubriqueAjusterFenetre = nullptr;
    QAction* RubriqueDispositionDefaut = nullptr;
    QMenu* MenuFichiersRecents = nullptr;
    QAction* RubriqueAffichageDirections = nullptr;
    QAction* RubriqueAffichageSignalisation = nullptr;
    QAction* RubriqueAffichageRoutes = nullptr;
    QAction* RubriqueAffichageVehicules = nullptr;
    QAction* RubriqueAffichagePietons = nullptr;
    QAction* RubriqueAffichageQuadrillage = nullptr;

    QAction* RubriqueParametres = nullptr;
    QAction* RubriqueVerifierReseau = nullptr;
    QAction* RubriqueMarche = nullptr;
    QAction* RubriquePause = nullptr;
    QAction* RubriqueArret = nullptr;
    QAction* RubriqueVerifierIntegriteAvantSimulation = nullptr;
    // Au-delà des commandes d'origine : étudier une ville.
    QAction* RubriqueJusquALaFin = nullptr;
    QAction* RubriqueGraine = nullptr;
    QAction* RubriquePoursuivreHasard = nullptr;
    QAction* RubriqueExporterAnimation = nullptr;

    QAction* RubriqueEvolution = nullptr;
    QAction* RubriqueQuadrillageStatistiques = nullptr;
    QAction* RubriqueParNbVehicules = nullptr;
    QAction* RubriqueParPourcentage = nullptr;
    std::array<QAction*, 6> RubriquesDrnTours{};  // 10, 20, 50, 100, 200, 500 derniers tours
    QAction* RubriqueFluiditeTrafic = nullptr;
    QAction* RubriqueComposition = nullptr;
    QAction* RubriqueStatistiquesEtapes = nullptr;

    QAction* RubriqueAPropos = nullptr;
    QAction* RubriqueAide = nullptr;

    // Menu de la grille en mode case, et les boutons de la barre « Edition (Case) ».
    QMenu* PopupMenuEditionCase = nullptr;
    QAction* RubriqueDirectionHaut = nullptr;
    QAction* RubriqueDirectionDroite = nullptr;
    QAction* RubriqueDirectionBas = nullptr;
    QAction* RubriqueDirectionGauche = nullptr;
    QAction* RubriqueEffacerRoute = nullptr;
    QAction* RubriqueProlongerHaut = nullptr;
    QAction* RubriqueProlongerDroite = nullptr;
    QAction* RubriqueProlongerBas = nullptr;
    QAction* RubriqueProlongerGauche = nullptr;
    QAction* RubriqueEffacerVoieTram = nullptr;
    QAction* RubriqueToutDroit = nullptr;
    QAction* RubriquePriorites = nullptr;
    QAction* RubriqueEtape = nullptr;
    QAction* RubriqueDepotBus = nullptr;
    QAction* RubriquePassagePietons = nullptr;
    QAction* RubriqueArretBusTram = nullptr;
    QAction* RubriquePassageBus = nullptr;
    QAction* RubriqueDeplacerFeu = nullptr;

    // Menu de la grille en mode sélection, et la barre « Edition (Sélection) ».
    QMenu* PopupMenuEditionSelection = nullptr;
    QMenu* MenuRoutesAnglesDroits = nullptr;
    QAction* RubriqueSegmentRoute = nullptr;
    QAction* RubriqueSegmentVoieTram = nullptr;
    QAction* RubriqueRouteBordSuperieurDroit = nullptr;
    QAction* RubriqueRouteBordInferieurGauche = nullptr;
    QAction* RubriqueRouteBordSuperieurGauche = nullptr;
    QAction* RubriqueRouteBordInferieurDroit = nullptr;
    QAction* RubriquePeripheriqueExterieur = nullptr;
    QAction* RubriquePeripheriqueInterieur = nullptr;
    QAction* RubriqueCarrefours = nullptr;
    QAction* RubriqueSuppressionRoutes = nullptr;
    QAction* RubriqueSuppressionVoiesTram = nullptr;
    QAction* ToolButtonAnglesDroits = nullptr;
    QAction* ToolButtonPeripheriqueExterieur = nullptr;
    QAction* ToolButtonPeripheriqueInterieur = nullptr;

    // Menu de la grille pendant une partie, et la barre « Informations ».
    QMenu* PopupMenuSimulation = nullptr;
    QAction* RubriqueRechercher = nullptr;
    QMenu* MenuDetail = nullptr;
    QAction* RubriqueInfosVehicule = nullptr;
    QAction* RubriqueInfosBus = nullptr;
    QAction* RubriqueInfosTram = nullptr;
    QAction* RubriqueInfosPieton = nullptr;
    QMenu* MenuSuivi = nullptr;
    QAction* RubriqueSuivreCeVehicule = nullptr;
    QAction* RubriqueSuivreCeBus = nullptr;
    QAction* RubriqueSuivreCeTram = nullptr;
    QAction* RubriqueSuivreLe1erPieton = nullptr;
    QAction* RubriqueSuivreLe2emePieton = nullptr;
    QMenu* MenuDistances = nullptr;
    QAction* RubriqueInfosDistancesEtapes = nullptr;
    QAction* RubriqueInfosDistancesArretsBus = nullptr;
    QAction* RubriqueInfosDistancesArretsTram = nullptr;
    QAction* ToolButtonDetail = nullptr;
    QAction* ToolButtonSuivi = nullptr;
    QAction* ToolButtonDistances = nullptr;

    // Menu des barres d'outils.
    QMenu* PopupMenuBarreOutils = nullptr;
    std::array<QAction*, 8> RubriquesBarres{};

    // --- État de la fenêtre ---
    uint8_t MasqueAffichage = ormelune_vue::MASQUE_AFFICHAGE_INITIAL;
    bool Zoom = false;  // cases de 16 pixels (« Zoom (x2) » enfoncé)
    // L'utilisateur a choisi la taille de la fenêtre (ou l'a agrandie) : les règles de taille se taisent.
    bool TailleLibre = false;
    QStringList FichiersRecents;
    bool Occupe = false;
    bool RedimEnCours = false;
    bool DeplacementFeu = false;
    int AbscisseSourceFeu = -1;
    int OrdonneeSourceFeu = -1;
    int AbscisseCourante = -1;
    int OrdonneeCourante = -1;
    int AbscissePrecedente = -1;
    int OrdonneePrecedente = -1;
    uint8_t DerniereEntreeTram = 0;
    int AbscisseErreur = -1;
    int OrdonneeErreur = -1;
    bool SelectionProchainsVerts = false;
    bool SelectionRougesRequis = false;
    bool ColorationTrafic = false;
    // La fenêtre de fluidité et de trafic, tant qu'elle existe : couleur et texte de chaque case.
    const ormelune_vue::coloration_trafic* SourceTrafic = nullptr;
    bool Modifie = false;
    bool EnregistrementReussi = false;
    bool Interrompue = false;
    uint8_t CommandeEnAttente = 0;
    // La graine des parties : chaque partie commencée au tour 0 en repart, sauf quand le hasard se
    // poursuit d'une partie à l'autre ; une graine choisie alors sert à la partie suivante.
    uint64_t Graine = 1;
    bool GraineAAppliquer = false;
    // « Jusqu'à la fin » : les tours s'enchaînent aussi vite que le moteur le permet, par tranches
    // d'au moins un tour et d'au plus ce nombre de millisecondes ; la grille et le titre ne sont
    // repeints qu'entre deux tranches (25 fois par seconde au plus), et une interruption attend
    // au plus une tranche.
    bool PleineVitesse = false;
    int TranchePleineVitesse = 40;
    QString FichierAOuvrir;
    QString MessagesIntegrite;
    QString NomFichierEnregistrement;  // le nom de fichier de la boîte « Enregistrer sous » (SaveDialog)
    QString NomFichierOuverture;       // celui de la boîte « Ouvrir une simulation » (OpenDialog)
    ormelune_vue::menu_grille MenuGrille = ormelune_vue::menu_grille::edition_case;

    TfrmAPropos* frmAPropos = nullptr;
    std::vector<boites_edition*> BoitesEdition;
    bool boite_voie_visible() const {
        for (const boites_edition* b : BoitesEdition)
            if (b->boite_voie_visible()) return true;
        return false;
    }

    // Le document : le réseau courant, son nom, son état modifié et son historique d'annulation.
    std::unique_ptr<ormelune_edition::document> Document;
    ormelune_edition::deplacement_feu OutilDeplacementFeu;
    QAction* RubriqueAnnuler = nullptr;
    QAction* RubriqueRetablir = nullptr;
    // Les paramètres de la ligne de commande (sans le nom du programme) ; le premier est ouvert à l'affichage.
    QStringList Parametres;

    // Pour les boîtes de l'éditeur (générateur de carrefours…) : la sélection de la grille, et la
    // conclusion d'un geste (pas d'annulation, état modifié, texte d'état, boîtes, redessins).
    ormelune_edition::selection selection_edition() const { return selection_courante(); }
    void conclure_edition(const ormelune_edition::resultat_edition& r) { conclure(r); }

    // Le bouton de barre d'outils qui porte une action (pour les tests et les états enfoncés).
    QToolButton* bouton(QAction* action) const;
    // Le menu contextuel porté par la grille.
    QMenu* menu_de_la_grille() const;
    void definir_menu_grille(ormelune_vue::menu_grille menu);

Q_SIGNALS:
    // À la fin de chaque tour (les fenêtres d'information, de recherche et de statistiques s'y
    // rafraîchissent) et après chaque clic sur la grille qui choisit une case.
    void TourTermine();
    void CaseCliquee();

public Q_SLOTS:
    void FormShow();
    void RubriqueNouveauClick();
    void RubriqueOuvrirClick();
    void RubriqueEnregistrerClick();
    void RubriqueEnregistrerSousClick();
    void ToolButtonMarcheClick();
    void RubriquePauseArretClick(QAction* rubrique);
    void RubriqueJusquALaFinClick();
    void RubriqueGraineClick();
    void montrer_graine();
    void TimerSimulTimer();
    void RubriqueVerifierReseauClick();
    void RubriqueQuadrillageStatistiquesClick();
    void RubriqueParNbVehiculesClick();
    void RubriqueParPourcentageClick();
    void RubriqueDrnToursClick(int nombre);
    // Outils de case.
    void ToolButtonNordClick();
    void ToolButtonEstClick();
    void ToolButtonSudClick();
    void ToolButtonOuestClick();
    void ToolButtonEffacerRouteClick();
    void ToolButtonTramVersNordClick();
    void ToolButtonTramVersEstClick();
    void ToolButtonTramVersSudClick();
    void ToolButtonTramVersOuestClick();
    void RubriqueEffacerVoieTramClick();
    void ToolButtonToutDroitClick();
    void ToolButtonPrioritesClick();
    void ToolButtonEtapeClick();
    void ToolButtonDepotBusClick();
    void ToolButtonPassagePietonsClick();
    void ToolButtonArretBusTramClick();
    void ToolButtonPassageBusClick();
    void ToolButtonDeplacerFeuClick();
    // Outils de sélection.
    void RubriqueSegmentRouteClick();
    void RubriqueSegmentVoieTramClick();
    void RubriqueRouteBordSuperieurDroitClick();
    void RubriqueRouteBordInferieurGaucheClick();
    void RubriqueRouteBordSuperieurGaucheClick();
    void RubriqueRouteBordInferieurDroitClick();
    void RubriquePeripheriqueExterieurClick();
    void RubriquePeripheriqueInterieurClick();
    void RubriqueCarrefoursClick();
    void RubriqueSuppressionClick(int tag);
    // Annuler et rétablir.
    void RubriqueAnnulerClick();
    void RubriqueRetablirClick();
    void RubriqueAffichageDirectionsClick();
    void RubriqueAffichageSignalisationClick();
    void RubriqueAffichageVehiculesClick();
    void RubriqueAffichagePietonsClick();
    void RubriqueAffichageRoutesClick();
    void RubriqueAffichageQuadrillageClick();
    void RubriqueZoomClick();
    void RubriqueZoomAvantClick();
    void RubriqueZoomArriereClick();
    void RubriqueAjusterFenetreClick();
    void RubriqueDispositionDefautClick();
    void RubriqueFichierRecentClick(const QString& chemin);
    void RubriqueBarreOutilsClick(QAction* rubrique);
    void PopupMenuBarreOutilsPopup();
    void RubriqueAideClick();
    void RubriqueAProposClick();
    void RubriqueQuitterClick();
    void RubriqueVerifierIntegriteApresOuvertureClick();
    void RubriqueVerifierIntegriteAvantSimulationClick();
    void TimerClignotementErreurTimer();
    void FormResize();
    void DrawGridSimulClick();
    void DrawGridSimulDblClick();

public:
    // Les réglages de la vue gardés d'une séance à l'autre (~/.config/Ormelune/).
    void lire_reglages();
    void ecrire_reglages();
    // Un fichier ouvert ou enregistré entre en tête des fichiers récents.
    void retenir_fichier_recent(const QString& chemin);
    void oublier_fichier_recent(const QString& chemin);
    // L'accueil d'un démarrage sans fichier, au milieu de la grille, jusqu'au premier geste.
    accueil* Accueil = nullptr;
    void effacer_accueil();

protected:
    void showEvent(QShowEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void contextMenuEvent(QContextMenuEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // Adaptateur de l'interface d'affichage du cœur : redessin d'une case et textes d'état.
    struct observateur_fenetre : ormelune_core::observateur_tour {
        TfrmSimulation* fenetre = nullptr;
        void tour_termine(const ormelune_core::ormelune& reseau) override;
    };
    struct adaptateur_affichage : ormelune_core::interface_affichage {
        TfrmSimulation* fenetre = nullptr;
        void redessiner_case(int colonne, int ligne, bool effacer) override;
        void texte_etat(int panneau, std::string_view texte) override;
    };

    void FormCreate();
    void FormDestroy();
    void creer_composants();
    void creer_actions();
    void creer_menus();
    void creer_barres();
    void creer_barre_etat();
    QAction* action(const char* nom, const QString& texte, const QString& raccourci = {}, int image = -1,
                    bool cochable = false);
    QToolBar* barre(int numero, const QString& titre);
    void remplir_barre(QToolBar* barre, std::initializer_list<std::pair<QAction*, const char*>> boutons);
    void basculer_affichage(QAction* rubrique, uint8_t bit);
    void appliquer_etats_outils(const ormelune_vue::etats_outils& etats);
    void decider_mode_selection();
    void connecter_commandes();
    // Le document : le réseau lu ou neuf devient le courant.
    void installer_reseau(std::unique_ptr<ormelune_core::ormelune> nouveau, const QString& nom);
    void titre_fichier(const QString& chemin);
    void menu_statistiques_depuis_reseau();
    // La question avant de perdre des changements (Non sans question quand rien n'est modifié),
    // puis, pour « Oui », l'enregistrement ; faux quand il n'a pas eu lieu.
    QMessageBox::StandardButton question_enregistrement(int motif);
    bool enregistrer_avant();
    // Une partie existe, en marche ou interrompue (Occupe vaut aussi pendant l'ouverture du
    // fichier de la ligne de commande, qui n'est pas une partie).
    bool partie_en_cours() const { return Interrompue || TimerSimul->isActive(); }
    // Fin de partie (« Arrêt », dernière voiture arrivée, commande de fichier pendant une partie) :
    // fenêtres de la partie fermées, bilan s'il est demandé, fichier du démarrage rechargé avec les
    // réglages changés pendant l'interruption.
    void arreter_partie(bool bilan);
    // Le réseau courant est remplacé par une commande de fichier : la sélection n'a plus d'objet.
    void oublier_selection();
    // Avant chaque validation : la marque de l'erreur précédente disparaît.
    void effacer_marque_erreur();
    void designer_case_erreur(int colonne, int ligne, bool clignoter);
    // Les boîtes des voies et des feux se cachent au lancement d'une partie.
    void cacher_boites_edition();
    void ouvrir_fluidite_trafic();
    void lancer_tour();
    // Une tranche de « Jusqu'à la fin » : des tours pendant TranchePleineVitesse, puis une image.
    void tours_pleine_vitesse();
    // La ligne d'état d'une partie en cours : sortis, arrivés, en course, déplacés.
    void texte_etat_partie();
    void creer_commandes_etudes();
    // L'éditeur.
    void connecter_outils();
    // Conclut un geste d'édition : pas d'annulation, état modifié, redessins, texte d'état, boîtes.
    void conclure(const ormelune_edition::resultat_edition& r);
    void montrer_messages(const std::vector<ormelune_edition::message>& boites);
    ormelune_edition::selection selection_courante() const;
    void outil_case(ormelune_edition::resultat_edition (*outil)(ormelune_core::ormelune&, int, int));
    void outil_tram(int sortie);
    // Après un remplacement du réseau courant par le document.
    void reseau_remplace();
    void actualiser_annulation();
    void synchroniser_modifie();
    void programmer_ajustement();
    // La taille des cases a changé (zoom, molette, ajustement) : rubriques et boutons suivent.
    void taille_case_changee();
    void remplir_menu_recents();
    void montrer_accueil();
    // Une ville d'exemple ouverte comme une copie sans nom : l'exemple installé n'est jamais récrit.
    void ouvrir_exemple(const QString& chemin);
    void redimensionner(int largeur, int hauteur);
    void disposer_barres_par_defaut();
    void cocher_rubriques_affichage();
    void placer_fenetre_annexe(QWidget* fenetre);
    int hauteur_zone_barres() const;
    // Aiguillage du clavier : raccourci du menu de la grille d'abord, puis du menu principal.
    bool traiter_raccourci(QKeyEvent* evenement, bool relache);

    adaptateur_affichage adaptateur_;
    observateur_fenetre observateur_;
    bool montree_ = false;
    bool tour_programme_ = false;  // un tour attend son tour dans la boucle d'événements
    std::pair<int, QPointer<QAction>> raccourci_en_attente_{0, nullptr};  // rubrique du menu principal, touche appuyée
    bool ajustement_programme_ = false;
    int hauteur_barres_ = -1;
    QSize taille_attendue_;  // la dernière taille demandée par la fenêtre elle-même
    bool geometrie_relue_ = false;
    ormelune_vue::etat_fenetre etat_;  // l'état lu par le dessin pendant une mise à jour de la grille
};

extern TfrmSimulation* frmSimulation;

// Les questions des opérations d'édition, posées par les boîtes de message de la fenêtre.
class questions_fenetre final : public ormelune_edition::questions {
public:
    explicit questions_fenetre(QWidget* parent) : parent_(parent) {}
    ormelune_edition::reponse demander(const ormelune_edition::message& question) override;

private:
    QWidget* parent_;
};
// Montre une boîte de l'édition (texte, titre, icône, boutons) ; rend le bouton choisi.
QMessageBox::StandardButton montrer_message(QWidget* parent, const ormelune_edition::message& m);

// Crée les formes dans l'ordre du démarrage, la fenêtre principale d'abord ; les détruit à la fin.
void creer_formes(const QStringList& parametres = {});
void detruire_formes();

}  // namespace ormelune_ui
