// La fenêtre principale : ses actions, ses menus et ses huit barres d'outils. Une action par
// commande, partagée par la rubrique et son bouton : leurs états ne peuvent pas diverger.
#include <QAction>
#include <QActionGroup>
#include <QFontDatabase>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "ui/fenetre/f_simul.hpp"
#include "ui/images/images.hpp"

namespace ormelune_ui {

namespace {

// L'espace gardé de chaque côté de la légende d'un menu de la barre « Menu ».
constexpr int MARGE_LEGENDE = 8;

// Un sous-menu montré aussi par un bouton : le bouton ouvre le menu dès qu'on l'enfonce.
void bouton_a_menu(QToolBar* barre, QAction* action) {
    // widgetForAction finds the button that the bar built for this action, so the action must
    // already be in the bar: call this after remplir_barre. If the action is absent, or its widget
    // is not a QToolButton, the cast gives null and nothing changes.
    if (auto* b = qobject_cast<QToolButton*>(barre->widgetForAction(action)))
        b->setPopupMode(QToolButton::InstantPopup);
}

// Le bouton de barre d'un sous-menu porte l'action même du sous-menu, celle qui l'ouvre dans le
// menu de la grille : une seule activation pour les deux. (QAction::setMenu sur une autre action
// en ferait le menuAction() du sous-menu, et l'entrée du menu de la grille resterait grisée.)
QAction* bouton_de_sous_menu(QMenu* menu, const char* nom, const QString& bulle) {
    // menuAction() belongs to the menu, so the caller must not delete it. Its enabled state is
    // shared by the submenu's entry and the bar button: one setEnabled greys or revives both.
    QAction* a = menu->menuAction();
    // This names the action, not the button. remplir_barre later gives the button the same string,
    // so a search by object name has to state the type, QAction or QToolButton, to get the right
    // one.
    a->setObjectName(QString::fromLatin1(nom));
    a->setToolTip(bulle);
    // Set on the action itself, this overrides any application-wide or platform setting that hides
    // icons in menus. action() does the same for the ordinary commands.
    a->setIconVisibleInMenu(true);
    return a;
}

}  // namespace

// Builds one command and hands it back for the caller to store in its member. An empty raccourci
// leaves the command without a shortcut and a negative image leaves it without an icon. Most calls
// omit trailing arguments and rely on the defaults in the declaration. The command is neither
// connected nor added to a widget here; creer_menus and creer_barres do the adding.
QAction* TfrmSimulation::action(const char* nom, const QString& texte, const QString& raccourci, int image,
                                bool cochable) {
    // The window is the parent, so it destroys the action. Menus and bars only refer to it, which
    // is what lets one action sit in several of them.
    auto* a = new QAction(texte, this);
    a->setObjectName(QString::fromLatin1(nom));
    // PortableText reads the key names in their fixed English form, such as Shift, Del or Space,
    // whatever the language of the desktop. With NativeText the same strings could fail to parse
    // on a French system.
    if (!raccourci.isEmpty()) a->setShortcut(QKeySequence(raccourci, QKeySequence::PortableText));
    // Les raccourcis ne sont pas laissés à Qt : la fenêtre les aiguille elle-même (menu de la
    // grille d'abord, puis menu principal) ; ils restent écrits dans les menus.
    a->setShortcutContext(Qt::WidgetShortcut);
    // Callers pass -1 for a command with no image; 0 is still a valid image number, hence the test
    // against zero rather than for truth.
    if (image >= 0) a->setIcon(icone_outil(image));
    a->setCheckable(cochable);
    a->setIconVisibleInMenu(true);
    return a;
}

// Creates the commands and sets their tooltips, tags and starting states. It has to run before
// creer_menus and creer_barres, which both read the members filled here. A command still null at
// that point would not be noticed in a bar, since remplir_barre takes a null action for a
// separator.
void TfrmSimulation::creer_actions() {
    // Fichier
    RubriqueNouveau = action("RubriqueNouveau", QStringLiteral("&Nouveau"), QStringLiteral("F4"), IMAGE_NOUVEAU);
    RubriqueOuvrir = action("RubriqueOuvrir", QStringLiteral("&Ouvrir"), QStringLiteral("F3"), IMAGE_OUVRIR);
    // The braces stand for an empty shortcut and -1 for no icon; both are spelled out only to
    // reach the last argument, which makes the command checkable.
    RubriqueVerifierIntegriteApresOuverture =
        action("RubriqueVerifierIntegriteApresOuverture", QStringLiteral("&Vérifier l'intégrité après ouverture"),
               {}, -1, true);
    RubriqueEnregistrer =
        action("RubriqueEnregistrer", QStringLiteral("&Enregistrer"), QStringLiteral("F2"), IMAGE_ENREGISTRER);
    RubriqueEnregistrerSous = action("RubriqueEnregistrerSous", QStringLiteral("Enregistrer &sous..."),
                                     QStringLiteral("Shift+F2"), IMAGE_ENREGISTRER_SOUS);
    RubriqueQuitter = action("RubriqueQuitter", QStringLiteral("&Quitter"), {}, IMAGE_QUITTER);
    // Au-delà des commandes d'origine : annuler et rétablir les gestes d'édition.
    RubriqueAnnuler = action("RubriqueAnnuler", QStringLiteral("Annuler"), QStringLiteral("Ctrl+Z"), IMAGE_ANNULER);
    RubriqueRetablir = action("RubriqueRetablir", QStringLiteral("Rétablir"), QStringLiteral("Ctrl+Y"), IMAGE_RETABLIR);
    RubriqueAnnuler->setToolTip(QStringLiteral("Annuler la dernière modification du réseau"));
    RubriqueRetablir->setToolTip(QStringLiteral("Rétablir la modification annulée"));
    // Both start greyed because there is no edit to undo or redo yet. Since the menu entry and the
    // bar button share the action, enabling it once is enough to wake both.
    RubriqueAnnuler->setEnabled(false);
    RubriqueRetablir->setEnabled(false);
    RubriqueNouveau->setToolTip(QStringLiteral("Nouvelle simulation"));
    RubriqueOuvrir->setToolTip(QStringLiteral("Ouvrir un fichier de simulation"));
    RubriqueEnregistrer->setToolTip(QStringLiteral("Enregistrer"));

    // Affichage
    RubriqueZoom = action("RubriqueZoom", QStringLiteral("&Zoom"), QStringLiteral("Ctrl+Alt+Z"), IMAGE_ZOOM, true);
    // The display toggles are made checkable but are not checked in this function, so they stay
    // unchecked until something sets them. Compare RubriqueQuadrillageStatistiques below, whose
    // starting state is chosen on the spot.
    RubriqueAffichageDirections = action("RubriqueAffichageDirections", QStringLiteral("&Directions"),
                                         QStringLiteral("Ctrl+Alt+D"), IMAGE_AFF_DIRECTIONS, true);
    RubriqueAffichageSignalisation = action("RubriqueAffichageSignalisation", QStringLiteral("&Signalisation"),
                                            QStringLiteral("Ctrl+Alt+S"), IMAGE_AFF_SIGNALISATION, true);
    RubriqueAffichageRoutes = action("RubriqueAffichageRoutes", QStringLiteral("&Routes"),
                                     QStringLiteral("Ctrl+Alt+R"), IMAGE_AFF_ROUTES, true);
    RubriqueAffichageVehicules = action("RubriqueAffichageVehicules", QStringLiteral("&Véhicules"),
                                        QStringLiteral("Ctrl+Alt+V"), IMAGE_AFF_VEHICULES, true);
    RubriqueAffichagePietons = action("RubriqueAffichagePietons", QStringLiteral("&Piétons"),
                                      QStringLiteral("Ctrl+Alt+T"), IMAGE_AFF_PIETONS, true);
    RubriqueAffichageQuadrillage = action("RubriqueAffichageQuadrillage", QStringLiteral("&Quadrillage"),
                                          QStringLiteral("Ctrl+Alt+Q"), IMAGE_AFF_QUADRILLAGE, true);
    RubriqueZoom->setToolTip(QStringLiteral("Zoom (x2)"));
    // In "Ctrl++" the last plus is the key itself and the first only joins it to Ctrl. The
    // shortcut given here is then replaced by the setShortcuts list below; the first entry of that
    // list is the primary one, the one shown in the menu, so keep Ctrl++ at its head.
    RubriqueZoomAvant = action("RubriqueZoomAvant", QStringLiteral("Zoom avant"), QStringLiteral("Ctrl++"));
    RubriqueZoomArriere = action("RubriqueZoomArriere", QStringLiteral("Zoom arrière"), QStringLiteral("Ctrl+-"));
    // Le « + » se tape avec Maj sur bien des claviers, ou « = » sans elle : les deux mènent au zoom avant.
    RubriqueZoomAvant->setShortcuts({QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+Shift++")),
                                     QKeySequence(QStringLiteral("Ctrl+="))});
    RubriqueAjusterFenetre = action("RubriqueAjusterFenetre", QStringLiteral("Ajuster à la fenêtre"));
    // Neither this command nor the one before it gets a shortcut or an image number, so they are
    // reached through MenuAffichage alone as far as the menus and bars built here go.
    RubriqueDispositionDefaut =
        action("RubriqueDispositionDefaut", QStringLiteral("Rétablir la disposition par défaut"));
    RubriqueAffichageDirections->setToolTip(QStringLiteral("Affichage des directions possibles"));
    RubriqueAffichageSignalisation->setToolTip(QStringLiteral("Affichage de la signalisation"));
    RubriqueAffichageRoutes->setToolTip(QStringLiteral("Affichage des voies"));
    RubriqueAffichageVehicules->setToolTip(QStringLiteral("Affichage des véhicules et bus"));
    RubriqueAffichagePietons->setToolTip(QStringLiteral("Affichage des piétons"));
    RubriqueAffichageQuadrillage->setToolTip(QStringLiteral("Affichage du quadrillage"));

    // Simulation
    RubriqueParametres =
        action("RubriqueParametres", QStringLiteral("&Paramètres"), QStringLiteral("Ctrl+Alt+P"), IMAGE_PARAMETRES);
    RubriqueVerifierReseau = action("RubriqueVerifierReseau", QStringLiteral("&Vérifier le réseau"),
                                    QStringLiteral("Ctrl+Alt+K"), IMAGE_VERIFIER);
    RubriqueMarche = action("RubriqueMarche", QStringLiteral("&Marche"), QStringLiteral("Ctrl+Alt+M"), IMAGE_MARCHE);
    RubriquePause =
        action("RubriquePause", QStringLiteral("&Interruption"), QStringLiteral("Ctrl+Alt+I"), IMAGE_PAUSE);
    RubriqueArret = action("RubriqueArret", QStringLiteral("&Arrêt"), QStringLiteral("Ctrl+Alt+A"), IMAGE_ARRET);
    RubriqueVerifierIntegriteAvantSimulation =
        action("RubriqueVerifierIntegriteAvantSimulation", QStringLiteral("Vérifier l'inté&grité avant simulation"),
               {}, -1, true);
    // Tag is a dynamic property: Qt creates it on first use, so a misspelt name compiles and
    // simply reads back as an invalid value. The numbers count only within their own pair:
    // RubriqueSuppressionRoutes also carries 1 and RubriqueSuppressionVoiesTram also carries 2.
    RubriquePause->setProperty("Tag", 1);
    RubriqueArret->setProperty("Tag", 2);
    // Interrupting and stopping make sense only for a running simulation, so these two start
    // greyed while RubriqueMarche stays available.
    RubriquePause->setEnabled(false);
    RubriqueArret->setEnabled(false);
    RubriqueParametres->setToolTip(QStringLiteral("Paramètres de la simulation"));
    RubriqueVerifierReseau->setToolTip(QStringLiteral("Vérification du réseau"));
    RubriqueMarche->setToolTip(QStringLiteral("Marche"));
    RubriquePause->setToolTip(QStringLiteral("Interrompre la simulation"));
    RubriqueArret->setToolTip(QStringLiteral("Arrêter la simulation"));

    // Statistiques
    RubriqueEvolution = action("RubriqueEvolution", QStringLiteral("E&volution"), QStringLiteral("Ctrl+Shift+S"),
                               IMAGE_EVOLUTION, true);
    // Evolution, Fluidité and Etapes start greyed, unlike RubriqueComposition, which is left
    // enabled from the start.
    RubriqueEvolution->setEnabled(false);
    RubriqueEvolution->setToolTip(QString());
    RubriqueQuadrillageStatistiques = action("RubriqueQuadrillageStatistiques", QStringLiteral("&Quadrillage"),
                                             QStringLiteral("Ctrl+Shift+Q"), -1, true);
    RubriqueQuadrillageStatistiques->setChecked(true);
    RubriqueParNbVehicules = action("RubriqueParNbVehicules", QStringLiteral("par &Véhicule"),
                                    QStringLiteral("Ctrl+Shift+V"), -1, true);
    RubriqueParPourcentage = action("RubriqueParPourcentage", QStringLiteral("par Pour&centage"),
                                    QStringLiteral("Ctrl+Shift+C"), -1, true);
    // Checked before it joins the group; QActionGroup accepts this and takes an already checked
    // action as its current one. Without a starting choice the group would open with neither
    // display type selected.
    RubriqueParPourcentage->setChecked(true);
    // A QActionGroup is exclusive by default: checking one of the two unchecks the other, and
    // clicking the checked one does not clear it. The grid toggle above stays out of the group
    // because it is independent of the display type.
    auto* groupe_type = new QActionGroup(this);
    groupe_type->addAction(RubriqueParNbVehicules);
    groupe_type->addAction(RubriqueParPourcentage);
    // Names, texts and shortcuts are three parallel arrays read with the same index, and that
    // index is also the slot in RubriquesDrnTours. Adding or moving a choice means changing all
    // three in the same way, or a command ends up with another one's label or keys.
    const std::array<const char*, 6> noms_tours{"Rubrique10DrnTours",  "Rubrique20DrnTours",  "Rubrique50DrnTours",
                                                "Rubrique100DrnTours", "Rubrique200DrnTours", "Rubrique500DrnTours"};
    const std::array<QString, 6> textes_tours{
        QStringLiteral("&1. 10 derniers tours"),  QStringLiteral("&2. 20 derniers tours"),
        QStringLiteral("&3. 50 derniers tours"),  QStringLiteral("&4. 100 derniers tours"),
        QStringLiteral("&5. 200 derniers tours"),  QStringLiteral("&6. 500 derniers tours")};
    // The digit is the first figure of the number of rounds, and Alt multiplies by ten:
    // Ctrl+Shift+5 is 50 rounds and Ctrl+Shift+Alt+5 is 500. The menu mnemonics follow another
    // scheme, simply 1 to 6 in list order, so 50 rounds is mnemonic 3 but shortcut digit 5.
    const std::array<QString, 6> raccourcis_tours{
        QStringLiteral("Ctrl+Shift+1"),     QStringLiteral("Ctrl+Shift+2"),     QStringLiteral("Ctrl+Shift+5"),
        QStringLiteral("Ctrl+Shift+Alt+1"), QStringLiteral("Ctrl+Shift+Alt+2"), QStringLiteral("Ctrl+Shift+Alt+5")};
    auto* groupe_tours = new QActionGroup(this);
    // The bound comes from RubriquesDrnTours while the three arrays hold six entries each, and
    // operator[] does not check the index. The member must therefore never grow beyond six without
    // the arrays growing too.
    for (std::size_t i = 0; i < RubriquesDrnTours.size(); ++i) {
        RubriquesDrnTours[i] = action(noms_tours[i], textes_tours[i], raccourcis_tours[i], -1, true);
        groupe_tours->addAction(RubriquesDrnTours[i]);
    }
    // Index 3 is the fourth entry, Rubrique100DrnTours, so the statistics start on the last 100
    // rounds. Reordering the arrays would silently change this default.
    RubriquesDrnTours[3]->setChecked(true);
    // The single ampersand makes F the mnemonic, while the doubled one is Qt's escape for a real
    // ampersand: the menu shows "Fluidité & Trafic".
    RubriqueFluiditeTrafic = action("RubriqueFluiditeTrafic", QStringLiteral("&Fluidité && Trafic"),
                                    QStringLiteral("Ctrl+Shift+F"), IMAGE_FLUIDITE_TRAFIC);
    RubriqueFluiditeTrafic->setEnabled(false);
    RubriqueFluiditeTrafic->setToolTip(QStringLiteral("Fluidité et trafic"));
    RubriqueComposition = action("RubriqueComposition", QStringLiteral("&Composition du réseau"),
                                 QStringLiteral("Ctrl+Shift+R"), IMAGE_COMPOSITION);
    RubriqueComposition->setToolTip(QStringLiteral("Composition du réseau"));
    RubriqueStatistiquesEtapes = action("RubriqueStatistiquesEtapes", QStringLiteral("&Etapes"),
                                        QStringLiteral("Ctrl+Shift+E"), IMAGE_STATS_ETAPES, true);
    RubriqueStatistiquesEtapes->setEnabled(false);
    RubriqueStatistiquesEtapes->setToolTip(QStringLiteral("Statistiques entre étapes"));

    // ?
    RubriqueAPropos =
        action("RubriqueAPropos", QStringLiteral("À &propos d'Ormelune..."), QStringLiteral("Alt+F1"), IMAGE_A_PROPOS);
    // The shortcut passed here is overwritten by the two-entry list that follows. It is repeated
    // as the first entry there so that the menu goes on showing it; Shift+F1 works as the second.
    RubriqueAide = action("RubriqueAide", QStringLiteral("&Sommaire de l'aide"), QStringLiteral("Shift+Alt+F1"),
                          IMAGE_AIDE);
    // Le message d'échec du lancement invite à « Maj+F1 » : second raccourci du sommaire.
    RubriqueAide->setShortcuts({QKeySequence(QStringLiteral("Shift+Alt+F1")), QKeySequence(QStringLiteral("Shift+F1"))});

    // Edition (Case)
    RubriqueDirectionHaut = action("RubriqueDirectionHaut", QStringLiteral("Direction vers le Haut"),
                                   QStringLiteral("Ctrl+Up"), IMAGE_DIRECTION_NORD, true);
    // The four directions are checkable, so they can display a state as well as give an order.
    // They are not put in a QActionGroup, so checking one leaves the others as they are and
    // several can be checked at once.
    RubriqueDirectionDroite = action("RubriqueDirectionDroite", QStringLiteral("Direction vers la Droite"),
                                     QStringLiteral("Ctrl+Right"), IMAGE_DIRECTION_EST, true);
    RubriqueDirectionBas = action("RubriqueDirectionBas", QStringLiteral("Direction vers le Bas"),
                                  QStringLiteral("Ctrl+Down"), IMAGE_DIRECTION_SUD, true);
    RubriqueDirectionGauche = action("RubriqueDirectionGauche", QStringLiteral("Direction vers la Gauche"),
                                     QStringLiteral("Ctrl+Left"), IMAGE_DIRECTION_OUEST, true);
    RubriqueEffacerRoute =
        action("RubriqueEffacerRoute", QStringLiteral("Effacer la route"), QStringLiteral("Ctrl+Space"), IMAGE_EFFACER_ROUTE);
    // The tram commands reuse the arrows and the space bar of the road commands with Shift added:
    // Ctrl+Up sets a road direction, Ctrl+Shift+Up extends the tram track the same way. Keep the
    // two families in step when changing a key.
    RubriqueProlongerHaut = action("RubriqueProlongerHaut", QStringLiteral("Prolonger la voie du tram vers le Haut"),
                                   QStringLiteral("Ctrl+Shift+Up"), IMAGE_TRAM_NORD);
    RubriqueProlongerDroite =
        action("RubriqueProlongerDroite", QStringLiteral("Prolonger la voie du tram vers la Droite"),
               QStringLiteral("Ctrl+Shift+Right"), IMAGE_TRAM_EST);
    RubriqueProlongerBas = action("RubriqueProlongerBas", QStringLiteral("Prolonger la voie du tram vers le Bas"),
                                  QStringLiteral("Ctrl+Shift+Down"), IMAGE_TRAM_SUD);
    RubriqueProlongerGauche =
        action("RubriqueProlongerGauche", QStringLiteral("Prolonger la voie du tram vers la Gauche"),
               QStringLiteral("Ctrl+Shift+Left"), IMAGE_TRAM_OUEST);
    RubriqueEffacerVoieTram = action("RubriqueEffacerVoieTram", QStringLiteral("Effacer la voie du tram"),
                                     QStringLiteral("Ctrl+Shift+Space"), IMAGE_EFFACER_TRAM);
    RubriqueToutDroit = action("RubriqueToutDroit", QStringLiteral("Obligation d'aller Tout droit"),
                               QStringLiteral("Ctrl+T"), IMAGE_TOUT_DROIT, true);
    RubriquePriorites =
        action("RubriquePriorites", QStringLiteral("Priorités..."), QStringLiteral("Ctrl+P"), IMAGE_PRIORITES, true);
    RubriqueEtape = action("RubriqueEtape", QStringLiteral("Etape"), QStringLiteral("Ctrl+E"), IMAGE_ETAPE, true);
    RubriqueDepotBus =
        action("RubriqueDepotBus", QStringLiteral("Dépôt de bus"), QStringLiteral("Ctrl+O"), IMAGE_DEPOT_BUS, true);
    RubriquePassagePietons = action("RubriquePassagePietons", QStringLiteral("Passage piétons"),
                                    QStringLiteral("Ctrl+G"), IMAGE_PASSAGE_PIETONS, true);
    RubriqueArretBusTram = action("RubriqueArretBusTram", QStringLiteral("Arrêt de bus/tram"),
                                  QStringLiteral("Ctrl+A"), IMAGE_ARRET_BUS_TRAM, true);
    RubriquePassageBus =
        action("RubriquePassageBus", QStringLiteral("Passage bus"), QStringLiteral("Ctrl+B"), IMAGE_PASSAGE_BUS, true);
    RubriqueDeplacerFeu = action("RubriqueDeplacerFeu", QStringLiteral("Déplacer le feu (source)"),
                                 QStringLiteral("Ctrl+F"), IMAGE_DEPLACER_FEU, true);
    // The menu speaks of screen directions and the tooltips of compass points; both name the same
    // thing, with the top of the grid as north and the right as east. The image constants follow
    // the compass names.
    RubriqueDirectionHaut->setToolTip(QStringLiteral("Direction Nord"));
    RubriqueDirectionDroite->setToolTip(QStringLiteral("Direction Est"));
    RubriqueDirectionBas->setToolTip(QStringLiteral("Direction Sud"));
    RubriqueDirectionGauche->setToolTip(QStringLiteral("Direction Ouest"));
    RubriqueEffacerRoute->setToolTip(QStringLiteral("Effacement de la route"));
    RubriqueProlongerHaut->setToolTip(QStringLiteral("Voie tram Nord"));
    RubriqueProlongerDroite->setToolTip(QStringLiteral("Voie tram Est"));
    RubriqueProlongerBas->setToolTip(QStringLiteral("Voie tram Sud"));
    RubriqueProlongerGauche->setToolTip(QStringLiteral("Voie tram Ouest"));
    RubriqueEffacerVoieTram->setToolTip(QStringLiteral("Effacement des voies de tram"));
    RubriqueToutDroit->setToolTip(QStringLiteral("Obligation de continuer tout droit"));
    RubriquePriorites->setToolTip(QStringLiteral("Définition des priorités"));
    RubriqueEtape->setToolTip(QStringLiteral("Etape"));
    RubriqueDepotBus->setToolTip(QStringLiteral("Dépôt de bus"));
    RubriquePassagePietons->setToolTip(QStringLiteral("Passage piétons"));
    RubriqueArretBusTram->setToolTip(QStringLiteral("Arrêt de bus ou de tram"));
    RubriquePassageBus->setToolTip(QStringLiteral("Passage réservé aux bus"));
    RubriqueDeplacerFeu->setToolTip(QStringLiteral("Déplacement d'un feu"));

    // Edition (Sélection)
    RubriqueSegmentRoute = action("RubriqueSegmentRoute", QStringLiteral("Segment de &Route"),
                                  QStringLiteral("Ctrl+0"), IMAGE_SEGMENT_ROUTE);
    RubriqueSegmentVoieTram = action("RubriqueSegmentVoieTram", QStringLiteral("Segment de &Voie de tram"),
                                     QStringLiteral("Ctrl+5"), IMAGE_SEGMENT_TRAM);
    RubriqueRouteBordSuperieurDroit = action("RubriqueRouteBordSuperieurDroit", QStringLiteral("&Supérieur Droit"),
                                             QStringLiteral("Ctrl+9"), IMAGE_ANGLE_SUPERIEUR_DROIT);
    // The digits follow the numeric keypad seen as a map: 7 and 9 for the upper corners, 1 and 3
    // for the lower ones, with 5 in the middle for the tram segment. Ctrl+1 is thus the lower left
    // corner.
    RubriqueRouteBordInferieurGauche = action("RubriqueRouteBordInferieurGauche", QStringLiteral("&Inférieur Gauche"),
                                              QStringLiteral("Ctrl+1"), IMAGE_ANGLE_INFERIEUR_GAUCHE);
    RubriqueRouteBordSuperieurGauche = action("RubriqueRouteBordSuperieurGauche", QStringLiteral("Supérieur &Gauche"),
                                              QStringLiteral("Ctrl+7"), IMAGE_ANGLE_SUPERIEUR_GAUCHE);
    RubriqueRouteBordInferieurDroit = action("RubriqueRouteBordInferieurDroit", QStringLiteral("Inférieur &Droit"),
                                             QStringLiteral("Ctrl+3"), IMAGE_ANGLE_INFERIEUR_DROIT);
    RubriquePeripheriqueExterieur = action("RubriquePeripheriqueExterieur", QStringLiteral("Périphérique E&xtérieur"),
                                           QStringLiteral("Ctrl+X"), IMAGE_PERIPHERIQUE_EXTERIEUR);
    RubriquePeripheriqueInterieur = action("RubriquePeripheriqueInterieur", QStringLiteral("Périphérique I&ntérieur"),
                                           QStringLiteral("Ctrl+I"), IMAGE_PERIPHERIQUE_INTERIEUR);
    RubriqueCarrefours =
        action("RubriqueCarrefours", QStringLiteral("&Carrefours..."), QStringLiteral("Ctrl+K"), IMAGE_CARREFOURS);
    RubriqueSuppressionRoutes = action("RubriqueSuppressionRoutes", QStringLiteral("&Suppression des routes"),
                                       QStringLiteral("Ctrl+Del"), IMAGE_EFFACER_ROUTES);
    RubriqueSuppressionVoiesTram = action("RubriqueSuppressionVoiesTram",
                                          QStringLiteral("Su&ppression des voies de tram"),
                                          QStringLiteral("Ctrl+Shift+Del"), IMAGE_EFFACER_VOIES_TRAM);
    // Tag tells the two deletions apart, 1 for roads and 2 for tram tracks. creer_barres writes
    // the same values on their buttons, so a change here has to be repeated there.
    RubriqueSuppressionRoutes->setProperty("Tag", 1);
    RubriqueSuppressionVoiesTram->setProperty("Tag", 2);
    RubriqueSegmentRoute->setToolTip(QStringLiteral("Segment de route"));
    RubriqueSegmentVoieTram->setToolTip(QStringLiteral("Segment de voie de tram"));
    RubriqueCarrefours->setToolTip(QStringLiteral("Carrefours"));
    RubriqueSuppressionRoutes->setToolTip(QStringLiteral("Effacer toutes les routes dans la sélection"));
    RubriqueSuppressionVoiesTram->setToolTip(QStringLiteral("Effacer toutes les voies de trams dans la sélection"));
    // Les deux boutons des périphériques tracent le sens inverse de la rubrique de même image.
    ToolButtonPeripheriqueExterieur =
        action("ToolButtonPeripheriqueExterieur", QStringLiteral("Périphérique Extérieur"), {}, IMAGE_PERIPHERIQUE_EXTERIEUR);
    ToolButtonPeripheriqueInterieur =
        action("ToolButtonPeripheriqueInterieur", QStringLiteral("Périphérique Intérieur"), {}, IMAGE_PERIPHERIQUE_INTERIEUR);
    // Because these are separate actions and not the menu's own, enabling or greying
    // RubriquePeripheriqueExterieur does not touch the button, and the reverse holds too. Code
    // that changes the state of one pair has to handle the other explicitly.
    ToolButtonPeripheriqueExterieur->setToolTip(QStringLiteral("Périphérique Extérieur"));
    ToolButtonPeripheriqueInterieur->setToolTip(QStringLiteral("Périphérique Intérieur"));

    // Simulation : informations
    RubriqueRechercher =
        action("RubriqueRechercher", QStringLiteral("&Rechercher"), QStringLiteral("Ctrl+H"), IMAGE_RECHERCHER, true);
    RubriqueRechercher->setToolTip(QStringLiteral("Rechercher un élément"));
    RubriqueInfosVehicule =
        action("RubriqueInfosVehicule", QStringLiteral("&Véhicule"), QStringLiteral("Ctrl+V"), IMAGE_VEHICULE, true);
    // Several keys from here on are already used by the editing commands: Ctrl+B is also
    // RubriquePassageBus, Ctrl+T RubriqueToutDroit, Ctrl+P RubriquePriorites, Ctrl+A
    // RubriqueArretBusTram and Ctrl+X RubriquePeripheriqueExterieur. The doubles sit in different
    // grid menus, so the window can choose by the menu in force. Left to Qt's own dispatching,
    // such a key would be ambiguous. Keep keys unique inside each grid menu.
    RubriqueInfosBus = action("RubriqueInfosBus", QStringLiteral("&Bus"), QStringLiteral("Ctrl+B"), IMAGE_BUS, true);
    RubriqueInfosTram = action("RubriqueInfosTram", QStringLiteral("&Tram"), QStringLiteral("Ctrl+T"), IMAGE_TRAM, true);
    RubriqueInfosPieton =
        action("RubriqueInfosPieton", QStringLiteral("&Piéton"), QStringLiteral("Ctrl+P"), IMAGE_PIETON, true);
    RubriqueSuivreCeVehicule =
        action("RubriqueSuivreCeVehicule", QStringLiteral("Ce &véhicule"), QStringLiteral("Ctrl+S"), IMAGE_VEHICULE);
    RubriqueSuivreCeBus = action("RubriqueSuivreCeBus", QStringLiteral("Ce &bus"), QStringLiteral("Ctrl+W"), IMAGE_BUS);
    RubriqueSuivreCeTram =
        action("RubriqueSuivreCeTram", QStringLiteral("Ce &tram"), QStringLiteral("Ctrl+X"), IMAGE_TRAM);
    RubriqueSuivreLe1erPieton =
        action("RubriqueSuivreLe1erPieton", QStringLiteral("Le &1er piéton"), QStringLiteral("Ctrl+L"), IMAGE_PIETON);
    RubriqueSuivreLe2emePieton =
        action("RubriqueSuivreLe2emePieton", QStringLiteral("Le &2ème piéton"), QStringLiteral("Ctrl+M"), IMAGE_PIETON);
    RubriqueInfosDistancesEtapes = action("RubriqueInfosDistancesEtapes", QStringLiteral("Aux é&tapes"),
                                          QStringLiteral("Ctrl+D"), -1, true);
    RubriqueInfosDistancesArretsBus = action("RubriqueInfosDistancesArretsBus", QStringLiteral("Aux &arrêts de bus"),
                                             QStringLiteral("Ctrl+A"), -1, true);
    RubriqueInfosDistancesArretsTram = action("RubriqueInfosDistancesArretsTram",
                                              QStringLiteral("Aux a&rrêts de tram"), QStringLiteral("Ctrl+R"), -1, true);

    // The members RubriqueJusquALaFin, RubriqueGraine, RubriquePoursuivreHasard and
    // RubriqueExporterAnimation are not assigned above, yet creer_menus adds them to
    // MenuSimulation. They have to be set by the time this function returns.
    creer_commandes_etudes();
}

// Assembles the existing actions into the five main menus, the three grid menus and the menu that
// lists the bars. It must run after creer_actions and before creer_barres, which needs the main
// menus for its first bar and the four submenu actions set here for its buttons. The order of the
// addAction calls is the order on screen.
void TfrmSimulation::creer_menus() {
    MenuFichier = new QMenu(QStringLiteral("&Fichier"), this);
    MenuFichier->setObjectName(QStringLiteral("MenuFichier"));
    MenuFichier->addAction(RubriqueNouveau);
    MenuFichier->addAction(RubriqueOuvrir);
    // The submenu is created empty and stays so in this function. addMenu makes MenuFichier its
    // owner, so only the pointer is kept for filling it later.
    MenuFichiersRecents = MenuFichier->addMenu(QStringLiteral("Fichiers récents"));
    MenuFichiersRecents->setObjectName(QStringLiteral("MenuFichiersRecents"));
    // A QMenu does not show its actions' tooltips by default; without this line any tooltip set on
    // a recent file entry would stay hidden.
    MenuFichiersRecents->setToolTipsVisible(true);
    MenuFichier->addAction(RubriqueVerifierIntegriteApresOuverture);
    MenuFichier->addSeparator();
    MenuFichier->addAction(RubriqueEnregistrer);
    MenuFichier->addAction(RubriqueEnregistrerSous);
    MenuFichier->addSeparator();
    MenuFichier->addAction(RubriqueAnnuler);
    MenuFichier->addAction(RubriqueRetablir);
    MenuFichier->addSeparator();
    MenuFichier->addAction(RubriqueQuitter);
    // HelpContext is another dynamic property. The five main menus carry 3101 to 3105 in the order
    // they are created here; the grid menus and the bar menu get none.
    MenuFichier->setProperty("HelpContext", 3101);

    // The trailing space is part of the title. creer_barres copies the title to the button and
    // measures it, so the space counts in the width of the legend there.
    MenuAffichage = new QMenu(QStringLiteral("&Affichage "), this);
    MenuAffichage->setObjectName(QStringLiteral("MenuAffichage"));
    MenuAffichage->addAction(RubriqueZoom);
    MenuAffichage->addAction(RubriqueZoomAvant);
    MenuAffichage->addAction(RubriqueZoomArriere);
    MenuAffichage->addAction(RubriqueAjusterFenetre);
    MenuAffichage->addSeparator();
    for (QAction* a : {RubriqueAffichageDirections, RubriqueAffichageSignalisation, RubriqueAffichageRoutes,
                       RubriqueAffichageVehicules, RubriqueAffichagePietons, RubriqueAffichageQuadrillage})
        MenuAffichage->addAction(a);
    MenuAffichage->addSeparator();
    MenuAffichage->addAction(RubriqueDispositionDefaut);
    MenuAffichage->setProperty("HelpContext", 3102);

    MenuSimulation = new QMenu(QStringLiteral("&Simulation"), this);
    MenuSimulation->setObjectName(QStringLiteral("MenuSimulation"));
    MenuSimulation->addAction(RubriqueParametres);
    MenuSimulation->addAction(RubriqueVerifierReseau);
    MenuSimulation->addSeparator();
    MenuSimulation->addAction(RubriqueMarche);
    MenuSimulation->addAction(RubriqueJusquALaFin);
    MenuSimulation->addAction(RubriquePause);
    MenuSimulation->addAction(RubriqueArret);
    MenuSimulation->addSeparator();
    MenuSimulation->addAction(RubriqueVerifierIntegriteAvantSimulation);
    MenuSimulation->addSeparator();
    MenuSimulation->addAction(RubriqueGraine);
    MenuSimulation->addAction(RubriquePoursuivreHasard);
    MenuSimulation->addAction(RubriqueExporterAnimation);
    MenuSimulation->setProperty("HelpContext", 3103);

    // The mnemonic is on the t because MenuSimulation already takes the S; two main menus with the
    // same letter would compete for one Alt key.
    MenuStatistiques = new QMenu(QStringLiteral("S&tatistiques"), this);
    MenuStatistiques->setObjectName(QStringLiteral("MenuStatistiques"));
    MenuStatistiques->addAction(RubriqueEvolution);
    MenuAffichageStatistiques = MenuStatistiques->addMenu(QStringLiteral("&Affichage"));
    MenuAffichageStatistiques->setObjectName(QStringLiteral("MenuAffichageStatistiques"));
    MenuAffichageStatistiques->addAction(RubriqueQuadrillageStatistiques);
    MenuAffichageStatistiques->addSeparator();
    MenuAffichageStatistiques->addAction(RubriqueParNbVehicules);
    MenuAffichageStatistiques->addAction(RubriqueParPourcentage);
    MenuAffichageStatistiques->addSeparator();
    // The loop follows the index order of RubriquesDrnTours, so the entries appear from 10 to 500
    // rounds, in line with their mnemonics 1 to 6.
    for (QAction* a : RubriquesDrnTours) MenuAffichageStatistiques->addAction(a);
    MenuStatistiques->addSeparator();
    MenuStatistiques->addAction(RubriqueFluiditeTrafic);
    MenuStatistiques->addAction(RubriqueComposition);
    MenuStatistiques->addAction(RubriqueStatistiquesEtapes);
    MenuStatistiques->setProperty("HelpContext", 3104);

    MenuAide = new QMenu(QStringLiteral("&?"), this);
    MenuAide->setObjectName(QStringLiteral("MenuAide"));
    MenuAide->addAction(RubriqueAPropos);
    MenuAide->addAction(RubriqueAide);
    MenuAide->setProperty("HelpContext", 3105);

    // The grid menus have no title since no legend ever opens them. The separators split this one
    // into roads, tram tracks and the features of a square, the same three groups as in
    // ToolBarEditionCase; a command added to one should go to the matching group of the other.
    PopupMenuEditionCase = new QMenu(this);
    PopupMenuEditionCase->setObjectName(QStringLiteral("PopupMenuEditionCase"));
    for (QAction* a : {RubriqueDirectionHaut, RubriqueDirectionDroite, RubriqueDirectionBas, RubriqueDirectionGauche,
                       RubriqueEffacerRoute})
        PopupMenuEditionCase->addAction(a);
    PopupMenuEditionCase->addSeparator();
    for (QAction* a : {RubriqueProlongerHaut, RubriqueProlongerDroite, RubriqueProlongerBas, RubriqueProlongerGauche,
                       RubriqueEffacerVoieTram})
        PopupMenuEditionCase->addAction(a);
    PopupMenuEditionCase->addSeparator();
    for (QAction* a : {RubriqueToutDroit, RubriquePriorites, RubriqueEtape, RubriqueDepotBus, RubriquePassagePietons,
                       RubriqueArretBusTram, RubriquePassageBus, RubriqueDeplacerFeu})
        PopupMenuEditionCase->addAction(a);

    PopupMenuEditionSelection = new QMenu(this);
    PopupMenuEditionSelection->setObjectName(QStringLiteral("PopupMenuEditionSelection"));
    PopupMenuEditionSelection->addAction(RubriqueSegmentRoute);
    PopupMenuEditionSelection->addAction(RubriqueSegmentVoieTram);
    MenuRoutesAnglesDroits = PopupMenuEditionSelection->addMenu(QStringLiteral("&Angles droits de route..."));
    MenuRoutesAnglesDroits->setObjectName(QStringLiteral("MenuRoutesAnglesDroits"));
    MenuRoutesAnglesDroits->setIcon(icone_outil(IMAGE_ANGLES_DROITS));
    for (QAction* a : {RubriqueRouteBordSuperieurDroit, RubriqueRouteBordInferieurGauche,
                       RubriqueRouteBordSuperieurGauche, RubriqueRouteBordInferieurDroit})
        MenuRoutesAnglesDroits->addAction(a);
    // Possible only once the submenu exists, and required before creer_barres: the member would
    // otherwise be null there and the bar would show a separator instead of the button.
    ToolButtonAnglesDroits = bouton_de_sous_menu(MenuRoutesAnglesDroits, "ToolButtonAnglesDroits",
                                                 QStringLiteral("Angles droits de route"));
    // This greys the submenu's entry in the grid menu together with the future bar button. The
    // four corner commands inside keep their own enabled state; only the way to them is closed.
    ToolButtonAnglesDroits->setEnabled(false);
    // The menu takes the two Rubrique actions here, whereas the bar takes their ToolButton
    // counterparts. Do not merge them, since each pair differs in what it traces.
    PopupMenuEditionSelection->addAction(RubriquePeripheriqueExterieur);
    PopupMenuEditionSelection->addAction(RubriquePeripheriqueInterieur);
    PopupMenuEditionSelection->addAction(RubriqueCarrefours);
    PopupMenuEditionSelection->addSeparator();
    PopupMenuEditionSelection->addAction(RubriqueSuppressionRoutes);
    PopupMenuEditionSelection->addAction(RubriqueSuppressionVoiesTram);

    PopupMenuSimulation = new QMenu(this);
    PopupMenuSimulation->setObjectName(QStringLiteral("PopupMenuSimulation"));
    PopupMenuSimulation->addAction(RubriqueRechercher);
    MenuDetail = PopupMenuSimulation->addMenu(QStringLiteral("Voir le détail sur..."));
    MenuDetail->setObjectName(QStringLiteral("MenuDetail"));
    MenuDetail->setIcon(icone_outil(IMAGE_DETAIL));
    for (QAction* a : {RubriqueInfosVehicule, RubriqueInfosBus, RubriqueInfosTram, RubriqueInfosPieton})
        MenuDetail->addAction(a);
    MenuSuivi = PopupMenuSimulation->addMenu(QStringLiteral("&Suivre..."));
    MenuSuivi->setObjectName(QStringLiteral("MenuSuivi"));
    MenuSuivi->setIcon(icone_outil(IMAGE_SUIVI));
    for (QAction* a : {RubriqueSuivreCeVehicule, RubriqueSuivreCeBus, RubriqueSuivreCeTram, RubriqueSuivreLe1erPieton,
                       RubriqueSuivreLe2emePieton})
        MenuSuivi->addAction(a);
    MenuDistances = PopupMenuSimulation->addMenu(QStringLiteral("Voir les distances..."));
    MenuDistances->setObjectName(QStringLiteral("MenuDistances"));
    MenuDistances->setIcon(icone_outil(IMAGE_DISTANCES));
    for (QAction* a : {RubriqueInfosDistancesEtapes, RubriqueInfosDistancesArretsBus, RubriqueInfosDistancesArretsTram})
        MenuDistances->addAction(a);
    // Grisées sur une case sans route ou sans voie de tram, ses rubriques disent pourquoi dans leur bulle.
    MenuDistances->setToolTipsVisible(true);
    // The three submenus of the simulation menu get their bar buttons the same way as the corner
    // submenu. Their icons, set just above on the menus, live on the menu action and so appear on
    // the buttons as well.
    ToolButtonDetail = bouton_de_sous_menu(MenuDetail, "ToolButtonDetail", QStringLiteral("Détail sur l'élément sélectionné"));
    ToolButtonSuivi = bouton_de_sous_menu(MenuSuivi, "ToolButtonSuivi", QStringLiteral("Suivi de l'élément sélectionné"));
    ToolButtonDistances = bouton_de_sous_menu(MenuDistances, "ToolButtonDistances",
                                              QStringLiteral("Distances aux étapes et arrêts de bus/tram"));
    // They start greyed, entry and button at once, because their tooltips speak of a selected
    // element and there is none at the start.
    for (QAction* a : {ToolButtonDetail, ToolButtonSuivi, ToolButtonDistances}) a->setEnabled(false);

    PopupMenuBarreOutils = new QMenu(this);
    PopupMenuBarreOutils->setObjectName(QStringLiteral("PopupMenuBarreOutils"));
    // L'ordre du menu n'est pas celui des numéros : les deux barres d'édition viennent après « Menu ».
    const std::array<std::pair<int, QString>, 8> rubriques{
        std::pair{0, QStringLiteral("&Menu")},         std::pair{3, QStringLiteral("Edition (Case)")},
        std::pair{4, QStringLiteral("Edition (Sélection)")}, std::pair{1, QStringLiteral("&Fichier")},
        std::pair{2, QStringLiteral("&Affichage")},    std::pair{5, QStringLiteral("&Simulation")},
        std::pair{6, QStringLiteral("&Informations")}, std::pair{7, QStringLiteral("S&tatistiques")}};
    // numero is the bar's identity and not its place in this menu. The second entry, {3, "Edition
    // (Case)"}, is shown in second position but goes to RubriquesBarres[3] with Tag 3, the number
    // that barre(3, ...) uses for the same bar. The indexing is unchecked, so each numero must
    // stay between 0 and 7 and appear once.
    for (const auto& [numero, texte] : rubriques) {
        QAction* a = PopupMenuBarreOutils->addAction(texte);
        // The suffix comes from CLES_BARRES, as in barre(), so the entry and its bar share it and
        // differ only in the prefix, Rubrique or ToolBar.
        a->setObjectName(QStringLiteral("Rubrique") + QString::fromLatin1(CLES_BARRES[std::size_t(numero)]));
        a->setCheckable(true);
        // Every bar is taken as visible at the start. Nothing is connected yet in this function,
        // so checking the entry here changes only its mark.
        a->setChecked(true);
        // The handler cannot deduce the bar from the entry's position, as the menu order differs
        // from the numbering, so the number travels with the action.
        a->setProperty("Tag", numero);
        RubriquesBarres[std::size_t(numero)] = a;
    }
}

// Creates one empty bar and files it under its number. It does not place the bar in the window:
// creer_barres does that for all of them at the end, through disposer_barres_par_defaut. The
// number must be a valid index for both CLES_BARRES and Barres.
QToolBar* TfrmSimulation::barre(int numero, const QString& titre) {
    auto* b = new QToolBar(titre, this);
    // Qt's saveState and restoreState recognise bars by their object name. Renaming a key would
    // make a saved layout lose track of that bar, so the names must remain unique and stable.
    b->setObjectName(QStringLiteral("ToolBar") + QString::fromLatin1(CLES_BARRES[std::size_t(numero)]));
    b->setMovable(true);
    b->setFloatable(true);
    // The same 16 pixels are imposed on the image buttons by the style sheet in creer_barres;
    // changing one without the other would clip the icons or leave a gap around them.
    b->setIconSize(QSize(16, 16));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A bar can be dragged out and float, but it docks only along the top edge, never at the sides
    // or the bottom.
    b->setAllowedAreas(Qt::TopToolBarArea);
    // The styling loop in creer_barres goes through Barres and uses each pointer without a test,
    // so every slot must have been filled by a call to this method before it.
    Barres[std::size_t(numero)] = b;
    return b;
}

// Adds the actions in list order and names the button that the bar creates for each. The names are
// copied into QString objects, so the list only has to live for the duration of the call.
void TfrmSimulation::remplir_barre(QToolBar* b, std::initializer_list<std::pair<QAction*, const char*>> boutons) {
    for (const auto& [a, nom] : boutons) {
        // A null action means a separator, and its name is ignored, hence the {nullptr, nullptr}
        // pairs. The price is that a command not yet created also turns into a separator, with no
        // error: check the order of the creer_ calls if a button is missing.
        if (!a) {
            b->addSeparator();
            continue;
        }
        b->addAction(a);
        // The bar builds the button during addAction, so the widget can be fetched at once; before
        // that call it would be null.
        b->widgetForAction(a)->setObjectName(QString::fromLatin1(nom));
    }
}

// Last of the three construction steps: it builds the bars by number from 0 to 7, fills them with
// the shared actions, then applies the styles, widths and layout. The styling has to come after
// all the bars exist, and the width calculation after the menu buttons have their text.
void TfrmSimulation::creer_barres() {
    // Le menu principal, en boutons à légende.
    ToolBarMenu = barre(0, QStringLiteral("Menu"));
    ToolBarMenu->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QMenu* m : {MenuFichier, MenuAffichage, MenuSimulation, MenuStatistiques, MenuAide}) {
        // These buttons are made by hand because they stand for a whole menu and not for a
        // command. Being children of ToolBarMenu, they are found again by findChildren below and
        // destroyed with the bar.
        auto* b = new QToolButton(ToolBarMenu);
        // The name is built from the one given in creer_menus: MenuFichier yields
        // ToolButtonMenuFichier. A menu left unnamed would give just "ToolButton".
        b->setObjectName(QStringLiteral("ToolButton") + m->objectName());
        // The title keeps its ampersand, from which the button takes its Alt shortcut on platforms
        // that support mnemonics. This is why the width calculation further down has to strip it.
        b->setText(m->title());
        // setMenu does not transfer ownership; the menu still belongs to the window.
        b->setMenu(m);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        // The height equals that of the image buttons: 16 pixels of content plus a 1 pixel border
        // above and below, with no padding, makes 18. All bars therefore have buttons of one
        // height.
        b->setFixedHeight(18);
        ToolBarMenu->addWidget(b);
    }

    // Chaque bouton porte l'action de sa rubrique, dont la bulle est l'aide du bouton ; nullptr : un séparateur.
    using boutons = std::initializer_list<std::pair<QAction*, const char*>>;
    ToolBarFichier = barre(1, QStringLiteral("Fichier"));
    remplir_barre(ToolBarFichier, boutons{{RubriqueNouveau, "ToolButtonNouveau"},
                                          {RubriqueOuvrir, "ToolButtonOuvrir"},
                                          {RubriqueEnregistrer, "ToolButtonEnregistrer"},
                                          {RubriqueAnnuler, "ToolButtonAnnuler"},
                                          {RubriqueRetablir, "ToolButtonRetablir"}});
    ToolBarAffichage = barre(2, QStringLiteral("Affichage"));
    remplir_barre(ToolBarAffichage, boutons{{RubriqueZoom, "ToolButtonZoom"},
                                            {RubriqueAffichageDirections, "ToolButtonAffDir"},
                                            {RubriqueAffichageSignalisation, "ToolButtonAffSign"},
                                            {RubriqueAffichageRoutes, "ToolButtonAffRoutes"},
                                            {RubriqueAffichageVehicules, "ToolButtonAffVeh"},
                                            {RubriqueAffichagePietons, "ToolButtonAffPtn"},
                                            {RubriqueAffichageQuadrillage, "ToolButtonAffQuadr"}});
    ToolBarEditionCase = barre(3, QStringLiteral("Edition (Case)"));
    remplir_barre(ToolBarEditionCase, boutons{{RubriqueDirectionHaut, "ToolButtonNord"},
                                              {RubriqueDirectionDroite, "ToolButtonEst"},
                                              {RubriqueDirectionBas, "ToolButtonSud"},
                                              {RubriqueDirectionGauche, "ToolButtonOuest"},
                                              {RubriqueEffacerRoute, "ToolButtonEffacerRoute"},
                                              {nullptr, nullptr},
                                              {RubriqueProlongerHaut, "ToolButtonTramVersNord"},
                                              {RubriqueProlongerDroite, "ToolButtonTramVersEst"},
                                              {RubriqueProlongerBas, "ToolButtonTramVersSud"},
                                              {RubriqueProlongerGauche, "ToolButtonTramVersOuest"},
                                              {RubriqueEffacerVoieTram, "ToolButtonEffacerVoieTram"},
                                              {nullptr, nullptr},
                                              {RubriqueToutDroit, "ToolButtonToutDroit"},
                                              {RubriquePriorites, "ToolButtonPriorites"},
                                              {RubriqueEtape, "ToolButtonEtape"},
                                              {RubriqueDepotBus, "ToolButtonDepotBus"},
                                              {RubriquePassagePietons, "ToolButtonPassagePietons"},
                                              {RubriqueArretBusTram, "ToolButtonArretBusTram"},
                                              {RubriquePassageBus, "ToolButtonPassageBus"},
                                              {RubriqueDeplacerFeu, "ToolButtonDeplacerFeu"}});
    // Here the bar and the grid menu differ on purpose in two places, the ring roads, which use
    // the ToolButton actions. The other entries share the menu's actions, including the corner
    // submenu's own.
    ToolBarEditionSelection = barre(4, QStringLiteral("Edition (Sélection)"));
    remplir_barre(ToolBarEditionSelection, boutons{{RubriqueSegmentRoute, "ToolButtonSegmentRoute"},
                                                   {RubriqueSegmentVoieTram, "ToolButtonSegmentTram"},
                                                   {ToolButtonAnglesDroits, "ToolButtonAnglesDroits"},
                                                   {ToolButtonPeripheriqueExterieur, "ToolButtonPeripheriqueExterieur"},
                                                   {ToolButtonPeripheriqueInterieur, "ToolButtonPeripheriqueInterieur"},
                                                   {RubriqueCarrefours, "ToolButtonCarrefours"},
                                                   {RubriqueSuppressionRoutes, "ToolButtonEffacerRoutesSelection"},
                                                   {RubriqueSuppressionVoiesTram, "ToolButtonEffacerVoiesTramSelection"}});
    // Has to follow remplir_barre, since the button does not exist before. Without it the corner
    // button would keep the default popup mode, where the menu opens only after a held press.
    bouton_a_menu(ToolBarEditionSelection, ToolButtonAnglesDroits);
    // The buttons repeat the Tag of their actions, because a property set on an action is not
    // carried over to the widget that shows it.
    bouton(RubriqueSuppressionRoutes)->setProperty("Tag", 1);
    bouton(RubriqueSuppressionVoiesTram)->setProperty("Tag", 2);
    // Greying the actions and not the bar also greys the same entries in
    // PopupMenuEditionSelection. The two RubriquePeripherique actions are not in this bar, so the
    // loop leaves their state alone.
    for (QAction* a : ToolBarEditionSelection->actions()) a->setEnabled(false);
    ToolBarSimulation = barre(5, QStringLiteral("Simulation"));
    remplir_barre(ToolBarSimulation, boutons{{RubriqueParametres, "ToolButtonParametres"},
                                             {RubriqueVerifierReseau, "ToolButtonVerif"},
                                             {RubriqueMarche, "ToolButtonMarche"},
                                             {RubriqueJusquALaFin, "ToolButtonJusquALaFin"},
                                             {RubriquePause, "ToolButtonPause"},
                                             {RubriqueArret, "ToolButtonArret"}});
    ToolBarInformations = barre(6, QStringLiteral("Informations"));
    remplir_barre(ToolBarInformations, boutons{{RubriqueRechercher, "ToolButtonRechercher"},
                                               {ToolButtonDetail, "ToolButtonDetail"},
                                               {ToolButtonSuivi, "ToolButtonSuivi"},
                                               {ToolButtonDistances, "ToolButtonDistances"}});
    // All three buttons only open a submenu, so a press must show it immediately. As with the
    // corner button, the bar has to be filled first.
    for (QAction* a : {ToolButtonDetail, ToolButtonSuivi, ToolButtonDistances}) bouton_a_menu(ToolBarInformations, a);
    ToolBarStatistiques = barre(7, QStringLiteral("Statistiques"));
    remplir_barre(ToolBarStatistiques, boutons{{RubriqueStatistiquesEtapes, "ToolButtonAffStatsEtapes"},
                                               {RubriqueEvolution, "ToolButtonEvolution"},
                                               {RubriqueComposition, "ToolButtonComposition"},
                                               {RubriqueFluiditeTrafic, "ToolButtonFluiditeTrafic"}});

    // Des barres serrées : la première rangée tient dans la largeur de la grille, comme à l'origine.
    const QString style_barres = QStringLiteral(
        "QToolBar { spacing: 0px; padding: 0px; margin: 0px; }"
        "QToolBar QToolButton { padding: 0px; margin: 0px; border: 1px solid transparent; border-radius: 2px; }"
        "QToolBar QToolButton:hover { border-color: #8fa6bf; background: #e4ecf5; }"
        "QToolBar QToolButton:pressed { border-color: #5f7f9f; background: #c9d8ea; }"
        "QToolBar QToolButton:checked { border-color: #5f7f9f; background: #cfdcec; }"
        "QToolBar QToolButton:checked:hover { background: #bccfe6; }"
        "QToolBar QToolButton::menu-indicator { image: none; width: 0px; }");
    // The sheet set on a bar also applies to the buttons inside it. The menu bar receives only the
    // common rules, as its buttons need room for text; the others get the 16 pixel limits in
    // addition. The resting border is transparent and not absent, so hovering changes only its
    // colour and the buttons do not shift.
    ToolBarMenu->setStyleSheet(style_barres);
    // Les boutons à image : juste la place de l'image et de son cadre.
    for (QToolBar* b : Barres)
        if (b != ToolBarMenu)
            b->setStyleSheet(style_barres + QStringLiteral("QToolBar QToolButton { min-width: 16px; max-width: 16px; "
                                                           "min-height: 16px; max-height: 16px; }"));
    // A copy of the window's font, fixed in pixels because the widths computed below are in pixels
    // too. The metrics must come from this same font, or the legends would be measured at one size
    // and drawn at another.
    QFont police_menu = font();
    police_menu.setPixelSize(12);
    // 70 pixels par menu, davantage pour une légende qui toucherait sa voisine (« Statistiques »).
    const QFontMetrics mesure(police_menu);
    for (QToolButton* b : ToolBarMenu->findChildren<QToolButton*>()) {
        b->setFont(police_menu);
        // The ampersand is removed before measuring because it is not drawn. With a margin of 8 on
        // each side, the limit is a 54 pixel legend: one of 50 needs 66 and is raised to 70, while
        // one of 60 gets 76. The width is fixed, so a later change of title or font requires this
        // calculation to be done again.
        b->setFixedWidth(std::max(70, mesure.horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) + 2 * MARGE_LEGENDE));
    }

    // Deux rangées au départ ; la disposition de la séance précédente les remplace ensuite.
    disposer_barres_par_defaut();
}

}  // namespace ormelune_ui
