// La fenêtre principale : création, affichage, bascules d'affichage, zoom, règles de taille,
// barres d'outils, aiguillage du clavier, case courante et état des outils.
#include "ui/fenetre/f_simul.hpp"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "engine/tour.hpp"
#include "files/fichier_reseau.hpp"
#include "ui/fenetre/accueil.hpp"
#include "ui/fenetre/f_apropos.hpp"
#include "ui/images/icone_programme.hpp"
#include "ui/images/images.hpp"
#include "ui/fenetre/placement_fenetres.hpp"
#include "ui/services/services.hpp"
#include "ui/windows/f_stats.hpp"
#include "vue/dessin_case.hpp"
#include "vue/disposition.hpp"
#include "vue/zoom.hpp"

namespace ormelune_ui {

using namespace ormelune_core;
using ormelune_vue::menu_grille;

TfrmSimulation* frmSimulation = nullptr;

namespace {

constexpr int LARGEUR_GRILLE = 792;  // 99 × 8
constexpr int HAUTEUR_GRILLE = 504;  // 63 × 8

const QString TITRE = QStringLiteral("Ormelune");

// Le chiffre que donne une touche du rang des chiffres tenue avec Maj sur un clavier QWERTY.
int chiffre_de_symbole(int touche) {
    switch (touche) {
    case Qt::Key_Exclam: return Qt::Key_1;
    case Qt::Key_At: return Qt::Key_2;
    case Qt::Key_NumberSign: return Qt::Key_3;
    case Qt::Key_Dollar: return Qt::Key_4;
    case Qt::Key_Percent: return Qt::Key_5;
    case Qt::Key_AsciiCircum: return Qt::Key_6;
    case Qt::Key_Ampersand: return Qt::Key_7;
    case Qt::Key_Asterisk: return Qt::Key_8;
    case Qt::Key_ParenLeft: return Qt::Key_9;
    case Qt::Key_ParenRight: return Qt::Key_0;
    default: return touche;
    }
}

bool active_jusqu_a_la_racine(QAction* a) {
    if (!a->isEnabled()) return false;
    for (QObject* o = a->parent(); o; o = o->parent())
        if (auto* m = qobject_cast<QMenu*>(o))
            if (!m->menuAction()->isEnabled()) return false;
    return true;
}

// L'élément d'un menu (sous-menus compris) qui porte ce raccourci.
QAction* chercher_raccourci(QMenu* menu, const QKeySequence& sequence) {
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            if (QAction* trouvee = chercher_raccourci(a->menu(), sequence)) return trouvee;
            continue;
        }
        for (const QKeySequence& s : a->shortcuts())
            if (s == sequence) return a;
    }
    return nullptr;
}

// Le contexte d'aide du widget qui a le focus, ou de sa fenêtre.
int contexte_aide(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        const QVariant contexte = w->property("HelpContext");
        if (contexte.isValid()) return contexte.toInt();
    }
    return 0;
}

}  // namespace

void TfrmSimulation::adaptateur_affichage::redessiner_case(int colonne, int ligne, bool effacer) {
    fenetre->RedessinerCase(colonne, ligne, effacer);
}

void TfrmSimulation::observateur_fenetre::tour_termine(const ormelune&) { Q_EMIT fenetre->TourTermine(); }

void TfrmSimulation::adaptateur_affichage::texte_etat(int panneau, std::string_view texte) {
    fenetre->TexteEtat(panneau, QString::fromUtf8(texte.data(), qsizetype(texte.size())));
}

TfrmSimulation::TfrmSimulation(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmSimulation"));
    setWindowTitle(TITRE);
    setWindowIcon(icone_programme());
    setProperty("HelpContext", 30);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setDockNestingEnabled(false);
    // Construction : fichier courant et messages d'intégrité vides, case courante inconnue.
    AbscisseCourante = OrdonneeCourante = AbscissePrecedente = OrdonneePrecedente = -1;
    DerniereEntreeTram = 0;
    creer_composants();
    FormCreate();
    qApp->installEventFilter(this);
}

TfrmSimulation::~TfrmSimulation() {
    qApp->removeEventFilter(this);
    FormDestroy();
}

ormelune& TfrmSimulation::reseau() { return Document->reseau(); }

void TfrmSimulation::creer_composants() {
    creer_actions();
    creer_menus();

    DrawGridSimul = new grille_simulation(this);
    DrawGridSimul->definir_source(this);
    DrawGridSimul->definir_menu(PopupMenuEditionCase);
    setCentralWidget(DrawGridSimul);

    creer_barres();
    creer_barre_etat();

    TimerSimul = new QTimer(this);
    TimerSimul->setObjectName(QStringLiteral("TimerSimul"));
    TimerSimul->setInterval(500);
    TimerClignotementErreur = new QTimer(this);
    TimerClignotementErreur->setObjectName(QStringLiteral("TimerClignotementErreur"));
    TimerClignotementErreur->setInterval(250);

    // Affichage
    connect(RubriqueAffichageDirections, &QAction::triggered, this, &TfrmSimulation::RubriqueAffichageDirectionsClick);
    connect(RubriqueAffichageSignalisation, &QAction::triggered, this,
            &TfrmSimulation::RubriqueAffichageSignalisationClick);
    connect(RubriqueAffichageVehicules, &QAction::triggered, this, &TfrmSimulation::RubriqueAffichageVehiculesClick);
    connect(RubriqueAffichagePietons, &QAction::triggered, this, &TfrmSimulation::RubriqueAffichagePietonsClick);
    connect(RubriqueAffichageRoutes, &QAction::triggered, this, &TfrmSimulation::RubriqueAffichageRoutesClick);
    connect(RubriqueAffichageQuadrillage, &QAction::triggered, this, &TfrmSimulation::RubriqueAffichageQuadrillageClick);
    connect(RubriqueZoom, &QAction::triggered, this, &TfrmSimulation::RubriqueZoomClick);
    connect(RubriqueZoomAvant, &QAction::triggered, this, &TfrmSimulation::RubriqueZoomAvantClick);
    connect(RubriqueZoomArriere, &QAction::triggered, this, &TfrmSimulation::RubriqueZoomArriereClick);
    connect(RubriqueAjusterFenetre, &QAction::triggered, this, &TfrmSimulation::RubriqueAjusterFenetreClick);
    connect(RubriqueDispositionDefaut, &QAction::triggered, this, &TfrmSimulation::RubriqueDispositionDefautClick);
    connect(DrawGridSimul, &grille_simulation::taille_case_changee, this, &TfrmSimulation::taille_case_changee);
    connect(DrawGridSimul, &grille_simulation::geste, this, &TfrmSimulation::effacer_accueil);
    connect(RubriqueOuvrir, &QAction::changed, this, [this] {
        MenuFichiersRecents->menuAction()->setEnabled(!FichiersRecents.isEmpty() && RubriqueOuvrir->isEnabled());
    });
    connect(RubriqueAide, &QAction::triggered, this, &TfrmSimulation::RubriqueAideClick);
    connect(RubriqueAPropos, &QAction::triggered, this, &TfrmSimulation::RubriqueAProposClick);
    connect(RubriqueQuitter, &QAction::triggered, this, &TfrmSimulation::RubriqueQuitterClick);
    connect(RubriqueVerifierIntegriteApresOuverture, &QAction::triggered, this,
            &TfrmSimulation::RubriqueVerifierIntegriteApresOuvertureClick);
    connect(RubriqueVerifierIntegriteAvantSimulation, &QAction::triggered, this,
            &TfrmSimulation::RubriqueVerifierIntegriteAvantSimulationClick);
    connect(PopupMenuBarreOutils, &QMenu::aboutToShow, this, &TfrmSimulation::PopupMenuBarreOutilsPopup);
    connect(PopupMenuBarreOutils, &QMenu::triggered, this, &TfrmSimulation::RubriqueBarreOutilsClick);
    connect(TimerClignotementErreur, &QTimer::timeout, this, &TfrmSimulation::TimerClignotementErreurTimer);
    connecter_commandes();
    connecter_outils();
    connect(DrawGridSimul, &grille_simulation::clic, this, &TfrmSimulation::DrawGridSimulClick);
    connect(DrawGridSimul, &grille_simulation::double_clic, this, &TfrmSimulation::DrawGridSimulDblClick);

    // Les rubriques du menu des barres suivent la visibilité des barres, quoi qui les cache.
    for (std::size_t i = 0; i < Barres.size(); ++i) {
        QToolBar* b = Barres[i];
        QAction* r = RubriquesBarres[i];
        connect(b, &QToolBar::visibilityChanged, this, [this, b, r](bool) {
            r->setChecked(b->isVisible());
            programmer_ajustement();
        });
        connect(b, &QToolBar::topLevelChanged, this, [this](bool) { programmer_ajustement(); });
        b->installEventFilter(this);
    }
}

void TfrmSimulation::creer_barre_etat() {
    QStatusBar* barre_etat = statusBar();
    barre_etat->setObjectName(QStringLiteral("StatusBar"));
    barre_etat->setSizeGripEnabled(false);
    barre_etat->setFixedHeight(20);
    barre_etat->setToolTip(
        QStringLiteral("Message ou stats / Composition de la case / Directions possibles / Coordonnées ou jauge"));
    // Une petite police étroite : la ligne des statistiques d'une partie tient dans son panneau.
    QFont petite(QStringLiteral("DejaVu Sans Condensed"));
    petite.setPixelSize(9);
    petite.setStretch(QFont::SemiCondensed);
    barre_etat->setFont(petite);
    const std::array<int, 5> largeurs{360, 280, 100, 50, 50};
    const std::array<Qt::Alignment, 5> alignements{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter,
                                                   Qt::AlignLeft};
    // Les panneaux sont posés bout à bout à leur largeur : ceux qui dépassent la fenêtre sont coupés
    // à droite, sans jamais se chevaucher.
    auto* bande = new QWidget(barre_etat);
    bande->setObjectName(QStringLiteral("BandePanneaux"));
    bande->setMinimumWidth(0);
    bande->setFixedHeight(18);
    barre_etat->addWidget(bande, 1);
    int x = 0;
    for (std::size_t i = 0; i < Panneaux.size(); ++i) {
        auto* panneau = new QLabel(bande);
        panneau->setObjectName(QStringLiteral("Panneau%1").arg(i));
        panneau->setFixedWidth(largeurs[i]);
        panneau->setAlignment(alignements[i] | Qt::AlignVCenter);
        panneau->setFont(petite);
        panneau->setFrameShape(QFrame::Panel);
        panneau->setFrameShadow(QFrame::Sunken);
        panneau->setTextFormat(Qt::PlainText);
        panneau->setGeometry(x, 0, largeurs[i], 18);
        x += largeurs[i];
        Panneaux[i] = panneau;
    }
    Panneaux[3]->setText(QStringLiteral("(0, 0)"));
    // Une autre graine change les parties (la même ville finit à un autre tour) : elle se voit.
    PanneauGraine = new QLabel(barre_etat);
    PanneauGraine->setObjectName(QStringLiteral("PanneauGraine"));
    PanneauGraine->setFont(petite);
    PanneauGraine->setFrameShape(QFrame::Panel);
    PanneauGraine->setFrameShadow(QFrame::Sunken);
    PanneauGraine->setTextFormat(Qt::PlainText);
    PanneauGraine->setFixedHeight(18);
    barre_etat->addPermanentWidget(PanneauGraine);
    montrer_graine();
}

void TfrmSimulation::FormCreate() {
    MasqueAffichage = ormelune_vue::MASQUE_AFFICHAGE_INITIAL;
    Zoom = false;
    AbscisseErreur = OrdonneeErreur = -1;
    Interrompue = Occupe = Modifie = EnregistrementReussi = RedimEnCours = false;
    ReinitialiserDeplacementFeu();
    Document = std::make_unique<ormelune_edition::document>();
    adaptateur_.fenetre = this;
    observateur_.fenetre = this;
    Document->attacher(&adaptateur_, &observateur_);
    frmAPropos = new TfrmAPropos(this);
    // La disposition de la séance précédente, s'il y en a une.
    remplir_menu_recents();
    lire_reglages();
}

void TfrmSimulation::FormDestroy() {
    Document->attacher(nullptr, nullptr);
    delete frmAPropos;
    frmAPropos = nullptr;
}

void TfrmSimulation::showEvent(QShowEvent* evenement) {
    QMainWindow::showEvent(evenement);
    if (montree_) return;
    if (!geometrie_relue_) {
        // Un premier démarrage : centrée sur l'écran, à sa taille de départ.
        redimensionner(ormelune_vue::LARGEUR_FENETRE_DEFAUT, ormelune_vue::HAUTEUR_FENETRE_DEFAUT);
        if (QScreen* ecran = screen()) move(ecran->availableGeometry().center() - rect().center());
    }
    taille_attendue_ = size();
    montree_ = true;
    FormShow();
}

void TfrmSimulation::FormShow() {
    Occupe = true;
    CommandeEnAttente = 0;
    if (frmAPropos) frmAPropos->montrer_accueil();
    Occupe = false;
    SelectionProchainsVerts = SelectionRougesRequis = ColorationTrafic = false;
    if (!Parametres.isEmpty()) {
        FichierAOuvrir = Parametres.constFirst();
        Occupe = true;
        RubriqueOuvrirClick();
        Occupe = false;
    }
    // Le quadrillage n'est coché qu'une fois choisi lors d'une séance précédente.
    cocher_rubriques_affichage();
    taille_case_changee();
    // Les barres cachées lors d'une séance précédente le sont avant d'avoir été montrées.
    for (std::size_t i = 0; i < Barres.size(); ++i) RubriquesBarres[i]->setChecked(!Barres[i]->isHidden());
    AjusterFenetre(0);
    if (Parametres.isEmpty()) montrer_accueil();
    DrawGridSimul->invalider_case(DrawGridSimul->case_courante().x(), DrawGridSimul->case_courante().y());
}

void TfrmSimulation::connecter_commandes() {
    connect(RubriqueNouveau, &QAction::triggered, this, &TfrmSimulation::RubriqueNouveauClick);
    connect(RubriqueOuvrir, &QAction::triggered, this, &TfrmSimulation::RubriqueOuvrirClick);
    connect(RubriqueEnregistrer, &QAction::triggered, this, &TfrmSimulation::RubriqueEnregistrerClick);
    connect(RubriqueEnregistrerSous, &QAction::triggered, this, &TfrmSimulation::RubriqueEnregistrerSousClick);
    connect(RubriqueMarche, &QAction::triggered, this, &TfrmSimulation::ToolButtonMarcheClick);
    connect(RubriquePause, &QAction::triggered, this, [this] { RubriquePauseArretClick(RubriquePause); });
    connect(RubriqueArret, &QAction::triggered, this, [this] { RubriquePauseArretClick(RubriqueArret); });
    connect(TimerSimul, &QTimer::timeout, this, &TfrmSimulation::TimerSimulTimer);
    connect(RubriqueVerifierReseau, &QAction::triggered, this, &TfrmSimulation::RubriqueVerifierReseauClick);
    connect(RubriqueQuadrillageStatistiques, &QAction::triggered, this,
            &TfrmSimulation::RubriqueQuadrillageStatistiquesClick);
    connect(RubriqueParNbVehicules, &QAction::triggered, this, &TfrmSimulation::RubriqueParNbVehiculesClick);
    connect(RubriqueParPourcentage, &QAction::triggered, this, &TfrmSimulation::RubriqueParPourcentageClick);
    static constexpr std::array<int, 6> nombres{10, 20, 50, 100, 200, 500};
    for (std::size_t i = 0; i < nombres.size(); ++i)
        connect(RubriquesDrnTours[i], &QAction::triggered, this, [this, i] { RubriqueDrnToursClick(nombres[i]); });
}

// --- Redessin, textes d'état ---

void TfrmSimulation::RedessinerCase(int colonne, int ligne, bool) {
    // L'image de fond est refaite entièrement pour chaque case invalidée : effacer ou non le
    // fond ne change rien au résultat.
    DrawGridSimul->invalider_case(colonne, ligne);
}

void TfrmSimulation::RepeindreGrille() { DrawGridSimul->invalider_tout(); }

void TfrmSimulation::TexteEtat(int panneau, const QString& texte) {
    if (panneau < 0 || panneau >= int(Panneaux.size())) return;
    QLabel* p = Panneaux[std::size_t(panneau)];
    if (p->text() == texte) return;
    p->setText(texte);
    // Pendant un long calcul, la boucle d'événements ne tourne pas : le panneau est repeint tout de suite.
    // Sauf quand la grille se peint (sa mise à jour en attente se fait alors) : un repeint imbriqué
    // casserait la peinture en cours, et setText a déjà demandé celui du panneau.
    if (p->isVisible() && !DrawGridSimul->viewport()->testAttribute(Qt::WA_WState_InPaintEvent)) p->repaint();
}

QString TfrmSimulation::texte_panneau(int panneau) const { return Panneaux[std::size_t(panneau)]->text(); }

ormelune_vue::etat_fenetre TfrmSimulation::etat_dessin() const {
    ormelune_vue::etat_fenetre e;
    e.masque_affichage = MasqueAffichage;
    e.zoom = ormelune_vue::reference_zoomee(DrawGridSimul->cote(), DrawGridSimul->rapport());
    e.occupe = Occupe;
    e.partie_interrompue = Interrompue;
    e.deplacement_feu = DeplacementFeu;
    e.abscisse_erreur = AbscisseErreur;
    e.ordonnee_erreur = OrdonneeErreur;
    e.clignotement_erreur_actif = TimerClignotementErreur->isActive();
    e.tag_clignotement_erreur = TagClignotementErreur;
    e.selection_prochains_verts = SelectionProchainsVerts;
    e.selection_rouges_requis = SelectionRougesRequis;
    e.coloration_trafic_active = ColorationTrafic && SourceTrafic != nullptr;
    e.trafic = SourceTrafic;
    for (const boites_edition* b : BoitesEdition) b->completer_etat(e);
    const QPoint courante = DrawGridSimul->case_courante();
    const QRect s = DrawGridSimul->selection();
    e.colonne_courante = courante.x();
    e.ligne_courante = courante.y();
    e.selection_gauche = s.left();
    e.selection_haut = s.top();
    e.selection_droite = s.right();
    e.selection_bas = s.bottom();
    return e;
}

void TfrmSimulation::avant_mise_a_jour() { etat_ = etat_dessin(); }

std::span<const ormelune_vue::trace_image> TfrmSimulation::traces_case(int colonne, int ligne,
                                                                       ormelune_vue::tampon_traces& tampon) {
    return ormelune_vue::images_case(reseau(), etat_, colonne, ligne, tampon);
}

void TfrmSimulation::apres_mise_a_jour(bool case_courante_redessinee) {
    if (case_courante_redessinee) ActualiserCaseCourante();
    decider_mode_selection();
}

void TfrmSimulation::ActualiserCaseCourante() {
    const QPoint c = DrawGridSimul->case_courante();
    if (c.x() != AbscisseCourante || c.y() != OrdonneeCourante) {
        AbscissePrecedente = AbscisseCourante;
        OrdonneePrecedente = OrdonneeCourante;
        AbscisseCourante = c.x();
        OrdonneeCourante = c.y();
    }
    const ormelune& r = reseau();
    const std::string composition = ormelune_vue::composition_case(r, c.x(), c.y());
    const ormelune_vue::etat_fenetre e = etat_dessin();
    if (e.coloration_trafic_active && e.trafic)
        TexteEtat(0, QString::fromStdString(e.trafic->texte_case(c.x(), c.y())));
    TexteEtat(1, QString::fromStdString(composition));
    const std::string_view directions = ormelune_vue::nom_directions(r.cellule(c.x(), c.y()).directions);
    TexteEtat(2, QString::fromUtf8(directions.data(), qsizetype(directions.size())));
    TexteEtat(3, QStringLiteral("(%1, %2)").arg(c.x()).arg(c.y()));
    appliquer_etats_outils(ormelune_vue::etats_outils_case(r, e, c.x(), c.y()));
}

void TfrmSimulation::appliquer_etats_outils(const ormelune_vue::etats_outils& etats) {
    const auto appliquer = [](QAction* a, const ormelune_vue::etat_outil& o) {
        a->setEnabled(o.actif);
        if (o.enfonce) a->setChecked(*o.enfonce);
    };
    appliquer(RubriqueDirectionHaut, etats.direction_nord);
    appliquer(RubriqueDirectionDroite, etats.direction_est);
    appliquer(RubriqueDirectionBas, etats.direction_sud);
    appliquer(RubriqueDirectionGauche, etats.direction_ouest);
    appliquer(RubriqueEffacerRoute, etats.effacer_route);
    appliquer(RubriqueProlongerHaut, etats.tram_nord);
    appliquer(RubriqueProlongerDroite, etats.tram_est);
    appliquer(RubriqueProlongerBas, etats.tram_sud);
    appliquer(RubriqueProlongerGauche, etats.tram_ouest);
    appliquer(RubriqueEffacerVoieTram, etats.effacer_voie_tram);
    if (etats.tout_droit_enfonce) RubriqueToutDroit->setChecked(*etats.tout_droit_enfonce);
    appliquer(RubriqueEtape, etats.etape);
    appliquer(RubriqueDepotBus, etats.depot_bus);
    appliquer(RubriquePassagePietons, etats.passage_pietons);
    appliquer(RubriqueArretBusTram, etats.arret_bus_tram);
    appliquer(RubriquePassageBus, etats.passage_bus);
    RubriquePriorites->setEnabled(etats.priorites_actif);
    RubriqueMarche->setEnabled(etats.marche_actif);
    RubriqueSuivreCeVehicule->setEnabled(etats.suivre_vehicule);
    RubriqueSuivreCeBus->setEnabled(etats.suivre_bus);
    RubriqueSuivreLe1erPieton->setEnabled(etats.suivre_pieton_1);
    RubriqueSuivreLe2emePieton->setEnabled(etats.suivre_pieton_2);
    RubriqueInfosDistancesEtapes->setEnabled(etats.distances_etapes);
    RubriqueInfosDistancesArretsBus->setEnabled(etats.distances_arrets_bus);
    RubriqueInfosDistancesArretsTram->setEnabled(etats.distances_arrets_tram);
    const auto bulle = [](QAction* a, bool active, bool voie_tram) {
        const std::string_view texte = ormelune_vue::bulle_distances(active, voie_tram);
        a->setToolTip(QString::fromUtf8(texte.data(), qsizetype(texte.size())));
    };
    bulle(RubriqueInfosDistancesEtapes, etats.distances_etapes, false);
    bulle(RubriqueInfosDistancesArretsBus, etats.distances_arrets_bus, false);
    bulle(RubriqueInfosDistancesArretsTram, etats.distances_arrets_tram, true);
    RubriqueDeplacerFeu->setEnabled(etats.deplacer_feu_actif);
}

QMenu* TfrmSimulation::menu_de_la_grille() const { return DrawGridSimul->menu(); }

void TfrmSimulation::definir_menu_grille(ormelune_vue::menu_grille menu) {
    MenuGrille = menu;
    switch (menu) {
    case menu_grille::edition_case: DrawGridSimul->definir_menu(PopupMenuEditionCase); break;
    case menu_grille::edition_selection: DrawGridSimul->definir_menu(PopupMenuEditionSelection); break;
    case menu_grille::simulation: DrawGridSimul->definir_menu(PopupMenuSimulation); break;
    }
}

void TfrmSimulation::decider_mode_selection() {
    const QRect s = DrawGridSimul->selection();
    const ormelune_vue::decision_selection d =
        ormelune_vue::decider_selection(MenuGrille, s.width(), s.height(), texte_panneau(0).toStdString());
    if (d.panneau_0) TexteEtat(0, QString::fromStdString(*d.panneau_0));
    if (d.menu != MenuGrille) definir_menu_grille(d.menu);
    if (d.mode_edition != 0) ChangerModeEdition(d.mode_edition);
}

void TfrmSimulation::ChangerModeEdition(int mode) {
    const bool case_seule = mode == 1;
    for (QAction* a : ToolBarEditionCase->actions())
        if (!a->isSeparator()) a->setEnabled(case_seule);
    for (QAction* a : ToolBarEditionSelection->actions()) a->setEnabled(!case_seule);
    MenuRoutesAnglesDroits->menuAction()->setEnabled(!case_seule);
    if (case_seule) {
        const QPoint c = DrawGridSimul->case_courante();
        DrawGridSimul->invalider_case(c.x(), c.y());
    }
}

// --- Déplacement d'un feu ---

void TfrmSimulation::ReinitialiserDeplacementFeu() {
    OutilDeplacementFeu.reinitialiser();
    DeplacementFeu = false;
    AbscisseSourceFeu = OrdonneeSourceFeu = -1;
    AfficherDeplacementFeu();
    // La consigne du premier appui ne vaut plus.
    if (texte_panneau(0) == QString::fromUtf8(ormelune_edition::TEXTE_CHOISIR_DESTINATION_FEU)) TexteEtat(0, QString());
}

void TfrmSimulation::AfficherDeplacementFeu() {
    RubriqueDeplacerFeu->setText(DeplacementFeu ? QStringLiteral("Déplacer le feu sur cette case")
                                                : QStringLiteral("Déplacer ce feu"));
    RubriqueDeplacerFeu->setIcon(icone_outil(IMAGE_DEPLACER_FEU));
    RubriqueDeplacerFeu->setToolTip(DeplacementFeu ? QStringLiteral("Déplacement d'un feu (case destination)")
                                                   : QStringLiteral("Déplacement d'un feu"));
    RubriqueDeplacerFeu->setChecked(DeplacementFeu);
}

// --- Bascules d'affichage et zoom ---

void TfrmSimulation::basculer_affichage(QAction*, uint8_t bit) {
    // L'action partagée a déjà inversé sa coche, et le bouton la suit.
    MasqueAffichage ^= bit;
    RepeindreGrille();
}

void TfrmSimulation::RubriqueAffichageDirectionsClick() {
    basculer_affichage(RubriqueAffichageDirections, ormelune_vue::AFFICHAGE_DIRECTIONS);
}
void TfrmSimulation::RubriqueAffichageSignalisationClick() {
    basculer_affichage(RubriqueAffichageSignalisation, ormelune_vue::AFFICHAGE_SIGNALISATION);
}
void TfrmSimulation::RubriqueAffichageVehiculesClick() {
    basculer_affichage(RubriqueAffichageVehicules, ormelune_vue::AFFICHAGE_VEHICULES);
}
void TfrmSimulation::RubriqueAffichagePietonsClick() {
    basculer_affichage(RubriqueAffichagePietons, ormelune_vue::AFFICHAGE_PIETONS);
}
void TfrmSimulation::RubriqueAffichageRoutesClick() {
    basculer_affichage(RubriqueAffichageRoutes, ormelune_vue::AFFICHAGE_ROUTES);
}
void TfrmSimulation::RubriqueAffichageQuadrillageClick() {
    basculer_affichage(RubriqueAffichageQuadrillage, ormelune_vue::AFFICHAGE_QUADRILLAGE);
}

void TfrmSimulation::RubriqueZoomClick() {
    // « Zoom (x2) » bascule entre les cases de 8 et de 16 pixels ; l'action a déjà inversé sa coche.
    grille_simulation* g = DrawGridSimul;
    const qreal r = g->rapport();
    if (RubriqueZoom->isChecked()) {
        // Zoom : la fenêtre garde sa taille, la grille défile.
        g->definir_cote(ormelune_vue::cote_ecran(ormelune_vue::TAILLE_CASE_ZOOMEE, r), g->ancre_clavier());
        return;
    }
    if (TailleLibre) {
        g->definir_cote(ormelune_vue::cote_ecran(ormelune_vue::TAILLE_CASE_NORMALE, r), g->ancre_clavier());
        return;
    }
    // Tant que l'utilisateur n'a pas choisi la taille de la fenêtre : retour à l'origine de la
    // grille, et la fenêtre reprend la taille qui montre les 99 × 63 cases de 8 pixels, case
    // courante et sélection gardées.
    g->definir_cote(ormelune_vue::cote_ecran(ormelune_vue::TAILLE_CASE_NORMALE, r), QPointF(0, 0));
    AjusterFenetre(0);
    RepeindreGrille();
}

void TfrmSimulation::RubriqueZoomAvantClick() { DrawGridSimul->zoom_avant(DrawGridSimul->ancre_clavier()); }

void TfrmSimulation::RubriqueZoomArriereClick() { DrawGridSimul->zoom_arriere(DrawGridSimul->ancre_clavier()); }

void TfrmSimulation::RubriqueAjusterFenetreClick() { DrawGridSimul->ajuster_a_la_zone(); }

void TfrmSimulation::taille_case_changee() {
    grille_simulation* g = DrawGridSimul;
    const qreal r = g->rapport();
    Zoom = g->cote() == ormelune_vue::cote_ecran(ormelune_vue::TAILLE_CASE_ZOOMEE, r);
    RubriqueZoom->setChecked(Zoom);
    RubriqueZoomAvant->setEnabled(ormelune_vue::zoom_avant(g->cote(), r) != g->cote());
    RubriqueZoomArriere->setEnabled(ormelune_vue::zoom_arriere(g->cote(), r) != g->cote());
    // Les décalages des tracés dépendent de la taille de référence des images.
    RepeindreGrille();
}

// --- Règles de taille ---

void TfrmSimulation::redimensionner(int largeur, int hauteur) {
    taille_attendue_ = QSize(largeur, hauteur);
    resize(largeur, hauteur);
}

void TfrmSimulation::resizeEvent(QResizeEvent* evenement) {
    QMainWindow::resizeEvent(evenement);
    FormResize();
}

void TfrmSimulation::FormResize() {
    // La fenêtre s'agrandit et se réduit librement ; la grille prend la place qu'on lui donne et
    // ne montre ses barres que si la ville n'y tient pas. Une taille que la fenêtre n'a pas
    // demandée elle-même vient de l'utilisateur : les règles de taille se taisent désormais.
    if (RedimEnCours || !montree_) return;
    if (size() != taille_attendue_) TailleLibre = true;
}

void TfrmSimulation::changeEvent(QEvent* evenement) {
    QMainWindow::changeEvent(evenement);
    if (evenement->type() == QEvent::WindowStateChange && montree_ &&
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        TailleLibre = true;
}

void TfrmSimulation::AjusterFenetre(int delta) {
    // Tant que l'utilisateur n'a pas choisi la taille de la fenêtre et que les cases ont leurs
    // 8 pixels, la grille garde exactement ses 792 × 504 pixels.
    if (TailleLibre || RedimEnCours || DrawGridSimul->taille_case_logique() != ormelune_vue::TAILLE_CASE_NORMALE ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    RedimEnCours = true;
    if (layout()) layout()->activate();
    int largeur = width();
    int hauteur = height();
    if (DrawGridSimul->width() != LARGEUR_GRILLE) largeur = width() - DrawGridSimul->width() + LARGEUR_GRILLE;
    if (delta != 0 || DrawGridSimul->height() != HAUTEUR_GRILLE)
        hauteur = height() + delta - DrawGridSimul->height() + HAUTEUR_GRILLE;
    if (largeur != width() || hauteur != height()) redimensionner(largeur, hauteur);
    else taille_attendue_ = size();
    if (layout()) layout()->activate();
    RedimEnCours = false;
}

int TfrmSimulation::hauteur_zone_barres() const {
    int bas = 0;
    for (QToolBar* b : Barres)
        if (b->isVisible() && !b->isFloating()) bas = std::max(bas, b->geometry().bottom() + 1);
    return bas;
}

void TfrmSimulation::programmer_ajustement() {
    if (ajustement_programme_ || !montree_) return;
    ajustement_programme_ = true;
    // La zone des barres change de hauteur : la grille garde ses 792 × 504 pixels une fois la
    // disposition refaite.
    QMetaObject::invokeMethod(
        this,
        [this] {
            ajustement_programme_ = false;
            if (layout()) layout()->activate();
            const int hauteur = hauteur_zone_barres();
            if (hauteur != hauteur_barres_) {
                hauteur_barres_ = hauteur;
                AjusterFenetre(0);
            }
        },
        Qt::QueuedConnection);
}

// --- Fenêtres annexes ---

void TfrmSimulation::placer_fenetre_annexe(QWidget* w) {
    // Une fenêtre secondaire ou une boîte se pose, à son affichage, là où elle cache le moins la
    // grille. Celles que l'on montre et cache sans les recréer gardent ensuite la place que
    // l'utilisateur leur donne ; les boîtes modales se reposent à chaque ouverture.
    if (!a_placer_a_l_affichage(w)) return;
    const bool modale = w->isModal() || w->windowModality() != Qt::NonModal;
    if (!modale && w->property("Placee").toBool()) return;
    w->setProperty("Placee", true);
    placer_fenetre_secondaire(w);
    // Une fenêtre qui se remplit à son affichage (bornes des champs, textes) peut encore changer
    // de taille : elle est reposée aussitôt à sa taille finale.
    QMetaObject::invokeMethod(
        w,
        [w, taille = w->size()] {
            if (w->isVisible() && w->size() != taille) placer_fenetre_secondaire(w);
        },
        Qt::QueuedConnection);
}

// --- Barres d'outils ---

void TfrmSimulation::RubriqueBarreOutilsClick(QAction* rubrique) {
    const int numero = rubrique->property("Tag").toInt();
    if (numero < 0 || numero >= int(Barres.size())) return;
    QToolBar* b = findChild<QToolBar*>(QStringLiteral("ToolBar") + QString::fromLatin1(CLES_BARRES[std::size_t(numero)]));
    if (!b) return;
    // La rubrique a déjà inversé sa coche ; une barre flottante est sa propre fenêtre.
    b->setVisible(rubrique->isChecked());
}

void TfrmSimulation::PopupMenuBarreOutilsPopup() {
    for (std::size_t i = 0; i < Barres.size(); ++i) RubriquesBarres[i]->setChecked(Barres[i]->isVisible());
}

void TfrmSimulation::contextMenuEvent(QContextMenuEvent* evenement) {
    PopupMenuBarreOutils->exec(evenement->globalPos());
}

QToolButton* TfrmSimulation::bouton(QAction* a) const {
    for (QToolBar* b : Barres)
        if (auto* w = qobject_cast<QToolButton*>(b->widgetForAction(a))) return w;
    return nullptr;
}

// --- Aide, à propos, quitter, options ---

void TfrmSimulation::RubriqueAideClick() { aide().ouvrir(this, 0); }

void TfrmSimulation::RubriqueAProposClick() {
    if (frmAPropos) frmAPropos->montrer_modale();
}

// Les deux options d'intégrité sont la coche de leur rubrique, que l'action inverse elle-même.
void TfrmSimulation::RubriqueVerifierIntegriteApresOuvertureClick() {}

void TfrmSimulation::RubriqueVerifierIntegriteAvantSimulationClick() {}

void TfrmSimulation::RubriqueQuadrillageStatistiquesClick() {
    reseau().quadrillage_statistiques = RubriqueQuadrillageStatistiques->isChecked() ? 1 : 0;
    repeindre_graphique_evolution();
}

void TfrmSimulation::RubriqueParNbVehiculesClick() {
    reseau().type_statistique = 0;
    repeindre_graphique_evolution();
}

void TfrmSimulation::RubriqueParPourcentageClick() {
    reseau().type_statistique = 1;
    repeindre_graphique_evolution();
}

void TfrmSimulation::RubriqueDrnToursClick(int nombre) {
    reseau().nb_tours_statistiques = nombre;
    repeindre_graphique_evolution();
}

void TfrmSimulation::TimerClignotementErreurTimer() {
    TagClignotementErreur = 1 - TagClignotementErreur;
    RedessinerCase(AbscisseErreur, OrdonneeErreur, false);
}

// --- Clics sur la grille ---

void TfrmSimulation::DrawGridSimulClick() {
    const bool selection_feux = SelectionProchainsVerts || SelectionRougesRequis;
    if (!selection_feux && boite_voie_visible())
        for (boites_edition* b : BoitesEdition) b->AfficherCase();
    // Les fenêtres d'information et de distances suivent la case choisie.
    Q_EMIT CaseCliquee();
}

void TfrmSimulation::DrawGridSimulDblClick() {
    const QPoint c = DrawGridSimul->case_courante();
    const voie& v = reseau().cellule(c.x(), c.y());
    // Un double clic sur une étape la supprime.
    if (v.num_etape != 0 && RubriqueEtape->isEnabled()) {
        ToolButtonEtapeClick();
        return;
    }
    if (!SelectionProchainsVerts && !SelectionRougesRequis) {
        for (boites_edition* b : BoitesEdition) b->AfficherCase();
        if (!RubriquePriorites->isChecked() && RubriquePriorites->isEnabled()) {
            RubriquePriorites->setChecked(true);
            ToolButtonPrioritesClick();
        }
        return;
    }
    // Sélection des feux par la boîte des feux : les feux de la case entrent ou sortent de la liste.
    const std::vector<int32_t> feux = ormelune_edition::feux_de_case(v);
    for (boites_edition* b : BoitesEdition) b->basculer_feux_case(feux);
    RedessinerCase(c.x(), c.y(), false);
}

// --- Clavier ---

bool TfrmSimulation::traiter_raccourci(QKeyEvent* evenement, bool relache) {
    const int touche = evenement->key();
    if (touche == Qt::Key_unknown || touche == Qt::Key_Control || touche == Qt::Key_Shift || touche == Qt::Key_Alt ||
        touche == Qt::Key_Meta || touche == Qt::Key_AltGr)
        return false;
    const Qt::KeyboardModifiers modificateurs =
        evenement->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    QKeySequence sequence(QKeyCombination(modificateurs, Qt::Key(touche)));
    QKeySequence sequence_chiffre(QKeyCombination(modificateurs, Qt::Key(chiffre_de_symbole(touche))));

    // Un raccourci du menu de la grille l'emporte : il agit tout de suite, sans ouvrir le menu.
    if (QMenu* menu = menu_de_la_grille()) {
        QAction* a = chercher_raccourci(menu, sequence);
        if (!a && sequence_chiffre != sequence) a = chercher_raccourci(menu, sequence_chiffre);
        if (a) {
            if (!relache && !evenement->isAutoRepeat() && active_jusqu_a_la_racine(a)) a->trigger();
            return true;
        }
    }
    // Puis le menu principal : la rubrique agit quand la touche se relâche, si elle est active.
    // La combinaison est retenue à l'appui : les touches de modification relâchées avant la
    // lettre ne font pas perdre le raccourci.
    if (relache) {
        if (raccourci_en_attente_.first != touche) return false;
        QAction* a = raccourci_en_attente_.second;
        raccourci_en_attente_ = {0, nullptr};
        if (a && !evenement->isAutoRepeat() && active_jusqu_a_la_racine(a)) a->trigger();
        return true;
    }
    for (QMenu* menu : {MenuFichier, MenuAffichage, MenuSimulation, MenuStatistiques, MenuAide}) {
        QAction* a = chercher_raccourci(menu, sequence);
        if (!a && sequence_chiffre != sequence) a = chercher_raccourci(menu, sequence_chiffre);
        if (!a) continue;
        if (!evenement->isAutoRepeat()) raccourci_en_attente_ = {touche, a};
        return true;
    }
    return false;
}

bool TfrmSimulation::eventFilter(QObject* objet, QEvent* evenement) {
    const QEvent::Type type = evenement->type();
    if (type == QEvent::Show) placer_fenetre_annexe(qobject_cast<QWidget*>(objet));
    if (type == QEvent::ContextMenu) {
        // Le menu des barres, sur une barre (flottante ou non) ou sur la barre d'état.
        auto* w = qobject_cast<QWidget*>(objet);
        for (; w; w = w->parentWidget()) {
            if (w == statusBar() || std::find(Barres.begin(), Barres.end(), w) != Barres.end()) {
                auto* e = static_cast<QContextMenuEvent*>(evenement);
                PopupMenuBarreOutils->exec(e->globalPos());
                return true;
            }
            if (w == this || w == DrawGridSimul) break;
        }
        return false;
    }
    if (type == QEvent::ToolTip && objet->objectName() == QLatin1String("ToolButtonEvolution")) return true;
    if (Accueil && (type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Wheel)) {
        // Le premier geste dans la fenêtre, hors de l'accueil lui-même, l'efface ; la tabulation,
        // qui mène à ses boutons, n'en est pas un.
        const auto* touche = type == QEvent::KeyPress ? static_cast<QKeyEvent*>(evenement) : nullptr;
        const bool tabulation = touche && (touche->key() == Qt::Key_Tab || touche->key() == Qt::Key_Backtab);
        auto* w = tabulation ? nullptr : qobject_cast<QWidget*>(objet);
        if (w && w != Accueil && !Accueil->isAncestorOf(w) &&
            (w->window() == this || std::find(Barres.begin(), Barres.end(), w->window()) != Barres.end()))
            effacer_accueil();
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* w = qobject_cast<QWidget*>(objet);
    if (!w) return false;
    auto* touche = static_cast<QKeyEvent*>(evenement);
    const bool f1 = touche->key() == Qt::Key_F1 && (touche->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Dans un menu ouvert, F1 ouvre la rubrique de ce menu (ou du menu qui le contient).
    if (auto* menu = qobject_cast<QMenu*>(w); menu && f1) {
        if (type == QEvent::KeyPress) {
            int contexte = 0;
            for (QObject* o = menu; o && contexte == 0; o = o->parent())
                if (o->property("HelpContext").isValid()) contexte = o->property("HelpContext").toInt();
            menu->close();
            aide().ouvrir(this, contexte);
        }
        return true;
    }
    // Chaque touche n'est vue qu'une fois, par le widget qui la reçoit le premier.
    QWidget* focus = QApplication::focusWidget();
    if (w != focus && !(focus == nullptr && w->isWindow())) return false;
    // F1 : l'aide de la fenêtre ou de la boîte qui a le focus, où qu'elle soit.
    if (f1) {
        if (type == QEvent::KeyPress) aide().ouvrir(w->window(), contexte_aide(w));
        return true;
    }
    QWidget* fenetre = w->window();
    const bool chez_nous = fenetre == this || std::find(Barres.begin(), Barres.end(), fenetre) != Barres.end();
    if (!chez_nous) return false;
    // Un menu ouvert garde ses touches.
    if (qobject_cast<QMenu*>(w)) return false;
    return traiter_raccourci(static_cast<QKeyEvent*>(evenement), type == QEvent::KeyRelease);
}

}  // namespace ormelune_ui
