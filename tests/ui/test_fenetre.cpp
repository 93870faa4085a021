// La fenêtre principale : barres d'outils et leur menu, zoom par pas, taille libre de la fenêtre, bascules
// d'affichage, sélection et menu de la grille et ses sous-menus, aiguillage du clavier, redessin
// d'une case, textes des rubriques et des titres.
#include <QGuiApplication>
#include <QMap>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <QStatusBar>
#include <QToolBar>

#include "commun_ui/fenetre_de_test.hpp"
#include "ui/aide/aide.hpp"
#include "ui/fenetre/f_apropos.hpp"
#include "ui/fenetre/grille.hpp"
#include "vue/etat_fenetre.hpp"
#include "vue/zoom.hpp"

namespace ormelune_tests {
namespace {

using namespace ormelune_ui;

using Fenetre = FenetreDeTest;

TEST_F(Fenetre, demarre_avec_ses_huit_barres_sur_deux_rangees_et_sa_barre_d_etat) {
    EXPECT_EQ(f().windowTitle(), "Ormelune");
    const std::array<const char*, 8> noms{"ToolBarMenu",      "ToolBarFichier",   "ToolBarAffichage",
                                          "ToolBarEditionCase", "ToolBarEditionSelection", "ToolBarSimulation",
                                          "ToolBarInformations", "ToolBarStatistiques"};
    for (const char* nom : noms) {
        SCOPED_TRACE(nom);
        auto* b = f().findChild<QToolBar*>(nom);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isVisible());
        EXPECT_TRUE(b->isMovable());
        EXPECT_TRUE(b->isFloatable());
    }
    // Première rangée : Menu, Fichier, Informations, Statistiques, Affichage ; la seconde en dessous.
    EXPECT_LT(f().ToolBarMenu->x(), f().ToolBarFichier->x());
    EXPECT_LT(f().ToolBarFichier->x(), f().ToolBarInformations->x());
    EXPECT_LT(f().ToolBarInformations->x(), f().ToolBarStatistiques->x());
    EXPECT_LT(f().ToolBarStatistiques->x(), f().ToolBarAffichage->x());
    EXPECT_EQ(f().ToolBarMenu->y(), f().ToolBarAffichage->y());
    EXPECT_GT(f().ToolBarEditionCase->y(), f().ToolBarMenu->y());
    EXPECT_LT(f().ToolBarEditionCase->x(), f().ToolBarSimulation->x());
    EXPECT_LT(f().ToolBarSimulation->x(), f().ToolBarEditionSelection->x());

    EXPECT_EQ(f().texte_panneau(3), "(0, 0)");
    EXPECT_EQ(f().statusBar()->height(), 20);
    const std::array<int, 5> largeurs{360, 280, 100, 50, 50};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(f().Panneaux[i]->width(), largeurs[i]);
    EXPECT_FALSE(f().RubriquePause->isEnabled());
    EXPECT_FALSE(f().RubriqueArret->isEnabled());
    EXPECT_FALSE(f().RubriqueEvolution->isEnabled());
    EXPECT_FALSE(f().MenuDetail->menuAction()->isEnabled());
    for (QAction* a : f().ToolBarEditionSelection->actions()) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(Fenetre, le_menu_des_barres_suit_leur_visibilite_quoi_qui_les_cache) {
    QAction* rubrique = f().findChild<QAction*>("RubriqueSimulation");
    ASSERT_NE(rubrique, nullptr);
    rubrique->trigger();  // décoche et cache la barre
    attendre();
    EXPECT_FALSE(f().ToolBarSimulation->isVisible());
    f().PopupMenuBarreOutilsPopup();
    EXPECT_FALSE(rubrique->isChecked());
    rubrique->trigger();
    attendre();
    EXPECT_TRUE(f().ToolBarSimulation->isVisible());

    // Une barre flottante que l'on ferme apparaît décochée.
    QAction* fichier = f().findChild<QAction*>("RubriqueFichier");
    f().ToolBarFichier->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    f().ToolBarFichier->show();
    attendre();
    f().ToolBarFichier->close();
    attendre();
    f().PopupMenuBarreOutilsPopup();
    EXPECT_FALSE(fichier->isChecked());
}

// Ouverte à 800 × 603, la fenêtre est aussitôt ajustée pour que la grille ait exactement ses
// 99 × 63 cases de 8 pixels.
TEST_F(Fenetre, un_premier_demarrage_ouvre_la_fenetre_d_origine) {
    EXPECT_EQ(f().DrawGridSimul->size(), QSize(792, 504));
    EXPECT_EQ(f().DrawGridSimul->taille_case(), 8);
    EXPECT_FALSE(f().DrawGridSimul->barres_montrees());
    EXPECT_FALSE(f().TailleLibre);
    EXPECT_FALSE(f().RubriqueZoom->isChecked());
    EXPECT_FALSE(f().RubriqueAffichageQuadrillage->isChecked());
    // La fenêtre n'a plus de taille maximale : elle peut s'agrandir.
    EXPECT_EQ(f().maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

// La fenêtre s'agrandit et se réduit ; la grille prend la place, avec des barres seulement quand
// la ville n'y tient pas, et centrée quand elle y tient largement.
TEST_F(Fenetre, la_grille_prend_la_place_qu_on_lui_donne_et_ne_montre_ses_barres_que_si_la_ville_deborde) {
    f().resize(f().width() + 200, f().height() + 150);
    attendre();
    EXPECT_TRUE(f().TailleLibre);
    EXPECT_EQ(f().DrawGridSimul->size(), QSize(992, 654));
    EXPECT_FALSE(f().DrawGridSimul->barres_montrees());
    EXPECT_EQ(f().DrawGridSimul->rectangle_case(0, 0).topLeft(), QPoint(100, 75));
    EXPECT_EQ(f().DrawGridSimul->rectangle_ville_visible(), QRect(100, 75, 792, 504));
    EXPECT_EQ(f().DrawGridSimul->case_au_point(QPoint(50, 50)), QPoint(-1, -1));
    cliquer_case(98, 62);
    EXPECT_EQ(f().texte_panneau(3), "(98, 62)");
    // Le zoom d'origine ne la ramène plus à 792 × 504 : l'utilisateur a choisi sa taille.
    f().RubriqueZoom->trigger();
    f().RubriqueZoom->trigger();
    attendre();
    EXPECT_EQ(f().DrawGridSimul->size(), QSize(992, 654));
    f().resize(f().width() - 500, f().height() - 350);
    attendre();
    EXPECT_LT(f().DrawGridSimul->width(), 792);
    EXPECT_TRUE(f().DrawGridSimul->barres_montrees());
    // Plus petite, elle défile ; le dernier clic reste visible au clavier.
    taper(Qt::Key_Left);
    EXPECT_GT(f().DrawGridSimul->origine().x(), 0);
}

TEST_F(Fenetre, zoom_x2_garde_la_taille_de_la_fenetre_puis_revient_a_la_grille_entiere_en_gardant_la_case_courante) {
    cliquer_case(40, 30);
    const QSize taille = f().size();
    const QPoint centre = f().DrawGridSimul->rectangle_case(40, 30).center();
    f().RubriqueZoom->trigger();
    attendre();
    EXPECT_TRUE(f().RubriqueZoom->isChecked());
    EXPECT_TRUE(f().bouton(f().RubriqueZoom)->isChecked());
    EXPECT_EQ(f().DrawGridSimul->taille_case(), 16);
    EXPECT_TRUE(f().DrawGridSimul->barres_montrees());
    EXPECT_EQ(f().size(), taille);
    // Zoomée, la case courante reste où elle était à l'écran.
    EXPECT_EQ(f().DrawGridSimul->case_au_point(centre), QPoint(40, 30));
    f().RubriqueZoom->trigger();
    attendre();
    EXPECT_EQ(f().DrawGridSimul->taille_case(), 8);
    EXPECT_EQ(f().DrawGridSimul->size(), QSize(792, 504));
    EXPECT_FALSE(f().DrawGridSimul->barres_montrees());
    EXPECT_EQ(f().DrawGridSimul->case_courante(), QPoint(40, 30));
    EXPECT_EQ(f().DrawGridSimul->origine(), QPoint(0, 0));
    EXPECT_FALSE(f().TailleLibre);
}

// Les pas du zoom, au clavier, au menu et à la molette, gardent la case ancrée à sa place.
TEST_F(Fenetre, le_zoom_par_pas_garde_la_case_ancree_a_sa_place) {
    grille_simulation* g = f().DrawGridSimul;
    cliquer_case(30, 20);
    const QPoint centre = g->rectangle_case(30, 20).center();
    std::vector<int> tailles;
    for (int i = 0; i < 8; ++i) {
        taper(Qt::CTRL | Qt::Key_Plus);
        tailles.push_back(g->taille_case());
        EXPECT_EQ(g->case_au_point(centre), QPoint(30, 20)) << g->taille_case();
    }
    EXPECT_EQ(tailles, (std::vector<int>{12, 16, 24, 32, 48, 48, 48, 48}));
    EXPECT_FALSE(f().RubriqueZoomAvant->isEnabled());
    EXPECT_TRUE(f().RubriqueZoom->isChecked() == false);
    f().RubriqueZoomArriere->trigger();
    attendre();
    EXPECT_EQ(g->taille_case(), 32);
    EXPECT_EQ(g->case_au_point(centre), QPoint(30, 20));
    // Ctrl + molette : autour de la case sous la souris, pas de la case courante.
    const QPoint souris(300, 200);
    const QPoint sous_la_souris = g->case_au_point(souris);
    ASSERT_NE(sous_la_souris, QPoint(30, 20));
    for (const int cran : {-120, -120, 120}) {
        QWheelEvent molette(QPointF(souris), QPointF(g->viewport()->mapToGlobal(souris)), QPoint(), QPoint(0, cran),
                            Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(g->viewport(), &molette);
        attendre();
        EXPECT_EQ(g->case_au_point(souris), sous_la_souris) << g->taille_case();
    }
    EXPECT_EQ(g->taille_case(), 24);
    taper(Qt::CTRL | Qt::Key_Minus);
    EXPECT_EQ(g->taille_case(), 16);
    EXPECT_TRUE(f().RubriqueZoom->isChecked());
}

TEST_F(Fenetre, ajuster_a_la_fenetre_montre_toute_la_grille_a_la_plus_grande_taille_qui_tient) {
    grille_simulation* g = f().DrawGridSimul;
    f().RubriqueZoom->trigger();
    f().resize(1400, 1000);
    attendre();
    ASSERT_TRUE(g->barres_montrees());
    f().RubriqueAjusterFenetre->trigger();
    attendre();
    const QSize place = g->size();
    const int attendue = std::min(place.width() / 99, place.height() / 63);
    EXPECT_EQ(g->taille_case(), attendue);
    EXPECT_FALSE(g->barres_montrees());
    EXPECT_EQ(g->cases_du_fond(), QRect(0, 0, 99, 63));
    EXPECT_TRUE(g->viewport()->rect().contains(g->rectangle_case(0, 0).united(g->rectangle_case(98, 62))));
    // Un pas depuis une taille ajustée mène au pas voisin.
    f().RubriqueZoomAvant->trigger();
    attendre();
    EXPECT_EQ(g->taille_case(), *std::upper_bound(ormelune_vue::PAS_ZOOM.begin(), ormelune_vue::PAS_ZOOM.end(), attendue));
}

// Le bouton du milieu, ou la barre d'espace tenue avec le bouton gauche, font glisser la vue
// sans toucher à la case courante.
TEST_F(Fenetre, la_vue_glisse_au_bouton_du_milieu_et_a_la_barre_d_espace) {
    grille_simulation* g = f().DrawGridSimul;
    cliquer_case(10, 10);
    f().RubriqueZoom->trigger();
    attendre();
    for (const bool espace : {false, true}) {
        SCOPED_TRACE(espace ? "espace" : "bouton du milieu");
        g->rendre_visible(0, 0);
        const Qt::MouseButton bouton = espace ? Qt::LeftButton : Qt::MiddleButton;
        if (espace) QTest::keyPress(g, Qt::Key_Space);
        QTest::mousePress(g->viewport(), bouton, Qt::NoModifier, QPoint(400, 300));
        QMouseEvent glisse(QEvent::MouseMove, QPointF(300, 220), QPointF(g->viewport()->mapToGlobal(QPoint(300, 220))),
                           Qt::NoButton, bouton, Qt::NoModifier);
        QCoreApplication::sendEvent(g->viewport(), &glisse);
        QTest::mouseRelease(g->viewport(), bouton, Qt::NoModifier, QPoint(300, 220));
        if (espace) QTest::keyRelease(g, Qt::Key_Space);
        attendre();
        EXPECT_EQ(g->vue().defil_x, 100);
        EXPECT_EQ(g->vue().defil_y, 80);
        EXPECT_EQ(g->case_courante(), QPoint(10, 10));
    }
}

TEST_F(Fenetre, une_barre_cachee_ou_remontree_laisse_la_grille_a_sa_taille) {
    f().ToolBarEditionCase->hide();
    f().ToolBarSimulation->hide();
    f().ToolBarEditionSelection->hide();
    attendre();
    EXPECT_EQ(f().DrawGridSimul->size(), QSize(792, 504));
    f().ToolBarEditionCase->show();
    attendre();
    EXPECT_EQ(f().DrawGridSimul->size(), QSize(792, 504));
}

TEST_F(Fenetre, chaque_bascule_d_affichage_inverse_son_bit_et_garde_la_rubrique_et_le_bouton_ensemble) {
    struct cas {
        QAction* ormelune_ui::TfrmSimulation::*rubrique;
        uint8_t bit;
    };
    const cas table[] = {
        {&TfrmSimulation::RubriqueAffichageDirections, ormelune_vue::AFFICHAGE_DIRECTIONS},
        {&TfrmSimulation::RubriqueAffichageSignalisation, ormelune_vue::AFFICHAGE_SIGNALISATION},
        {&TfrmSimulation::RubriqueAffichageVehicules, ormelune_vue::AFFICHAGE_VEHICULES},
        {&TfrmSimulation::RubriqueAffichagePietons, ormelune_vue::AFFICHAGE_PIETONS},
        {&TfrmSimulation::RubriqueAffichageRoutes, ormelune_vue::AFFICHAGE_ROUTES},
        {&TfrmSimulation::RubriqueAffichageQuadrillage, ormelune_vue::AFFICHAGE_QUADRILLAGE},
    };
    EXPECT_EQ(f().MasqueAffichage, 18);
    for (const cas& c : table) {
        QAction* a = f().*c.rubrique;
        SCOPED_TRACE(a->objectName().toStdString());
        const bool avant = a->isChecked();
        EXPECT_EQ(avant, (f().MasqueAffichage & c.bit) != 0);
        f().bouton(a)->click();
        attendre();
        EXPECT_EQ(a->isChecked(), !avant);
        EXPECT_EQ(f().bouton(a)->isChecked(), !avant);
        EXPECT_EQ((f().MasqueAffichage & c.bit) != 0, !avant);
    }
}

TEST_F(Fenetre, une_selection_de_plusieurs_cases_passe_en_mode_selection_et_un_clic_revient_en_mode_case) {
    cliquer_case(10, 10);
    cliquer_case(11, 10, Qt::ShiftModifier);
    EXPECT_EQ(f().texte_panneau(0), "Sélection en cours : 2 colonne(s) et 1 ligne(s)");
    EXPECT_EQ(f().DrawGridSimul->menu(), f().PopupMenuEditionSelection);
    EXPECT_TRUE(f().RubriqueSegmentRoute->isEnabled());
    EXPECT_TRUE(f().MenuRoutesAnglesDroits->menuAction()->isEnabled());
    EXPECT_FALSE(f().RubriqueEffacerVoieTram->isEnabled());
    cliquer_case(20, 5);
    EXPECT_EQ(f().texte_panneau(0), "");
    EXPECT_EQ(f().DrawGridSimul->menu(), f().PopupMenuEditionCase);
    EXPECT_FALSE(f().RubriqueSegmentRoute->isEnabled());
    EXPECT_FALSE(f().MenuRoutesAnglesDroits->menuAction()->isEnabled());
    EXPECT_EQ(f().texte_panneau(3), "(20, 5)");
}

TEST_F(Fenetre, un_raccourci_du_menu_de_la_grille_l_emporte_et_une_rubrique_inactive_ne_fait_rien) {
    int nouveau = 0;
    int etape = 0;
    QObject::connect(f().RubriqueNouveau, &QAction::triggered, [&] { ++nouveau; });
    QObject::connect(f().RubriqueEtape, &QAction::triggered, [&] { ++etape; });
    taper(Qt::Key_F4);
    EXPECT_EQ(nouveau, 1);
    // Le même raccourci sur une rubrique du menu de la grille : elle seule agit.
    f().RubriqueEtape->setShortcut(QKeySequence(Qt::Key_F4));
    taper(Qt::Key_F4);
    EXPECT_EQ(nouveau, 1);
    EXPECT_EQ(etape, 1);
    // Rubrique inactive du menu principal.
    int pause = 0;
    QObject::connect(f().RubriquePause, &QAction::triggered, [&] { ++pause; });
    taper(Qt::CTRL | Qt::ALT | Qt::Key_I);
    EXPECT_EQ(pause, 0);
    // Un raccourci du menu principal agit sans ouvrir le menu ; celui d'un menu qui n'est pas
    // porté par la grille ne fait rien.
    const bool directions = f().RubriqueAffichageDirections->isChecked();
    taper(Qt::CTRL | Qt::ALT | Qt::Key_D);
    EXPECT_NE(f().RubriqueAffichageDirections->isChecked(), directions);
    int rechercher = 0;
    QObject::connect(f().RubriqueRechercher, &QAction::triggered, [&] { ++rechercher; });
    taper(Qt::CTRL | Qt::Key_H);
    EXPECT_EQ(rechercher, 0);
}

TEST_F(Fenetre, redessiner_une_case_n_invalide_que_son_rectangle) {
    attendre();
    f().DrawGridSimul->oublier_region_invalidee();
    f().RedessinerCase(5, 7, true);
    EXPECT_TRUE(f().DrawGridSimul->case_invalidee(5, 7));
    EXPECT_FALSE(f().DrawGridSimul->case_invalidee(6, 7));
    attendre();
    EXPECT_EQ(f().DrawGridSimul->region_invalidee(), QRegion(QRect(40, 56, 8, 8)));
}

TEST_F(Fenetre, le_sommaire_de_l_aide_s_ouvre_au_contexte_0_et_f1_a_celui_de_la_fenetre) {
    taper(Qt::SHIFT | Qt::ALT | Qt::Key_F1);
    taper(Qt::SHIFT | Qt::Key_F1);
    taper(Qt::Key_F1);
    EXPECT_EQ(aide.contextes, (std::vector<int>{0, 0, 30}));
    // Dans un menu ouvert, F1 ouvre la rubrique du menu, celle du menu parent pour un sous-menu.
    for (QMenu* menu : {f().MenuSimulation, f().MenuAffichageStatistiques}) {
        menu->popup(QPoint(100, 100));
        attendre();
        QTest::keyClick(menu, Qt::Key_F1);
        attendre();
        EXPECT_FALSE(menu->isVisible());
    }
    EXPECT_EQ(aide.contextes, (std::vector<int>{0, 0, 30, 3103, 3104}));
}

TEST_F(Fenetre, le_clignotement_de_l_erreur_redessine_sa_case_sans_bouger_la_case_courante) {
    cliquer_case(3, 3);
    f().AbscisseErreur = 12;
    f().OrdonneeErreur = 9;
    f().TimerClignotementErreur->start();
    attendre();
    f().DrawGridSimul->oublier_region_invalidee();
    f().TimerClignotementErreurTimer();
    EXPECT_EQ(f().TagClignotementErreur, 1);
    EXPECT_TRUE(f().DrawGridSimul->case_invalidee(12, 9));
    attendre();
    EXPECT_EQ(f().DrawGridSimul->case_courante(), QPoint(3, 3));
}

}  // namespace
}  // namespace ormelune_tests

namespace ormelune_tests {
namespace {

// L'état des outils suit la case courante : activés, enfoncés et cochés ensemble.
TEST_F(Fenetre, les_outils_suivent_la_case_courante) {
    auto r = std::make_unique<ormelune_core::ormelune>(true);
    r->cellule(10, 10).directions = 15;                 // carrefour : pas d'étape
    r->cellule(12, 10).directions = 2;                  // une sortie : dépôt possible
    r->cellule(14, 10).directions = 2;                  // route et voie de tram
    r->cellule(14, 10).voie_tram = ormelune_core::TRAM_EST_OUEST;
    r->cellule(16, 10).tout_droit = 1;
    r->cellule(16, 10).directions = 1;
    remplacer_par(std::move(r));
    struct cas {
        int colonne;
        bool etape, depot, arret, nord_enfonce;
    };
    const cas table[] = {
        {10, false, true, false, true},
        {12, true, true, true, false},
        {14, true, true, false, false},
        {20, true, false, false, false},
    };
    for (const cas& k : table) {
        SCOPED_TRACE(k.colonne);
        cliquer_case(k.colonne, 10);
        EXPECT_EQ(f().RubriqueEtape->isEnabled(), k.etape);
        EXPECT_EQ(f().RubriqueDepotBus->isEnabled(), k.depot);
        EXPECT_EQ(f().RubriqueArretBusTram->isEnabled(), k.arret);
        EXPECT_EQ(f().RubriqueDirectionHaut->isChecked(), k.nord_enfonce);
        EXPECT_EQ(f().bouton(f().RubriqueDirectionHaut)->isChecked(), k.nord_enfonce);
    }
    cliquer_case(16, 10);
    EXPECT_TRUE(f().RubriqueToutDroit->isChecked());
    EXPECT_EQ(f().texte_panneau(1), "Tout droit. ");
    EXPECT_EQ(f().texte_panneau(2), "Nord");
    // Pendant une partie, tout outil d'édition est éteint.
    f().reseau().tour = 5;
    f().RedessinerCase(12, 10, false);
    cliquer_case(12, 10);
    for (QAction* a : {f().RubriqueDirectionHaut, f().RubriqueEffacerRoute, f().RubriqueEtape, f().RubriqueDepotBus,
                       f().RubriqueArretBusTram, f().RubriquePassageBus, f().RubriquePriorites})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
}

}  // namespace
}  // namespace ormelune_tests

namespace ormelune_tests {
namespace {

// Une exception qui s'échappe d'un gestionnaire est montrée, et le programme continue.
TEST_F(Fenetre, une_exception_d_un_gestionnaire_est_montree_et_le_programme_continue) {
    // Un bouton d'essai dont le gestionnaire lance une exception.
    QAction essai(QStringLiteral("Essai"));
    QObject::connect(&essai, &QAction::triggered, [] { throw std::runtime_error("Panne d'essai"); });
    f().ToolBarFichier->addAction(&essai);
    QTest::mouseClick(f().ToolBarFichier->widgetForAction(&essai), Qt::LeftButton);
    f().ToolBarFichier->removeAction(&essai);
    ASSERT_FALSE(messages.demandes.empty());
    EXPECT_EQ(messages.demandes.back().texte, "Panne d'essai");
    EXPECT_EQ(messages.demandes.back().titre, "Ormelune");
    EXPECT_EQ(messages.demandes.back().icone, QMessageBox::Critical);
    taper(Qt::CTRL | Qt::ALT | Qt::Key_D);
    EXPECT_TRUE(f().RubriqueAffichageDirections->isChecked());
}

}  // namespace
}  // namespace ormelune_tests

namespace ormelune_tests {
namespace {

// Les sous-menus du menu de la grille sont aussi les menus de boutons de barre : une seule
// activation pour l'entrée du menu et pour le bouton.
std::vector<QAction*> entrees_de_sous_menus(QMenu* menu) {
    std::vector<QAction*> entrees;
    for (QAction* a : menu->actions())
        if (a->menu()) entrees.push_back(a);
    return entrees;
}

TEST_F(Fenetre, avec_une_selection_les_angles_droits_s_ouvrent_dans_le_menu_de_la_grille) {
    const std::vector<QAction*> entrees = entrees_de_sous_menus(f().PopupMenuEditionSelection);
    ASSERT_EQ(entrees.size(), 1u);
    EXPECT_FALSE(entrees[0]->isEnabled());
    cliquer_case(10, 10);
    cliquer_case(12, 11, Qt::ShiftModifier);
    ASSERT_EQ(f().menu_de_la_grille(), f().PopupMenuEditionSelection);
    EXPECT_TRUE(entrees[0]->isEnabled());
    EXPECT_EQ(f().bouton(entrees[0]), f().bouton(f().ToolButtonAnglesDroits));
    for (QAction* a : f().MenuRoutesAnglesDroits->actions()) EXPECT_TRUE(a->isEnabled());
    cliquer_case(20, 5);
    EXPECT_FALSE(entrees[0]->isEnabled());
}

// Les textes où le nom du programme suit « de » : élidé devant sa voyelle ; la rubrique des 200 tours.
TEST_F(Fenetre, le_nom_du_programme_est_elide_et_les_rubriques_des_tours_disent_tours) {
    TfrmAide aide_reelle;
    const std::pair<QString, const char*> textes[] = {
        {f().RubriqueAPropos->text(), "À &propos d'Ormelune..."},
        {f().frmAPropos->windowTitle(), "À propos d'Ormelune"},
        {aide_reelle.windowTitle(), "Aide d'Ormelune"},
        {f().RubriquesDrnTours[4]->text(), "&5. 200 derniers tours"},
    };
    for (const auto& [texte, attendu] : textes) EXPECT_EQ(texte, QString::fromUtf8(attendu));
    for (QAction* a : f().findChildren<QAction*>()) {
        EXPECT_FALSE(a->text().contains(QStringLiteral("de Ormelune"))) << a->text().toStdString();
        EXPECT_FALSE(a->text().contains(QStringLiteral("derniers tous"))) << a->text().toStdString();
    }
}

TEST_F(Fenetre, les_legendes_des_menus_de_la_barre_ne_se_touchent_pas) {
    for (QMenu* m : {f().MenuFichier, f().MenuAffichage, f().MenuSimulation, f().MenuStatistiques, f().MenuAide}) {
        auto* b = f().ToolBarMenu->findChild<QToolButton*>(QStringLiteral("ToolButton") + m->objectName());
        ASSERT_NE(b, nullptr);
        const QString legende = QString(b->text()).remove(QLatin1Char('&'));
        SCOPED_TRACE(legende.toStdString());
        EXPECT_GE(b->width(), 70);
        EXPECT_GE(b->width() - QFontMetrics(b->font()).horizontalAdvance(legende), 12) << "une marge de chaque côté";
    }
}

// La lettre soulignée d'une rubrique, en minuscule ; nulle s'il n'y en a pas (« && » est un « & »).
QChar lettre_soulignee(const QString& texte) {
    for (qsizetype i = 0; i + 1 < texte.size(); ++i) {
        if (texte[i] != QLatin1Char('&')) continue;
        if (texte[i + 1] != QLatin1Char('&')) return texte[i + 1].toLower();
        ++i;
    }
    return {};
}

// Dans un menu ouvert, la lettre soulignée choisit sa rubrique d'un seul appui ; deux rubriques
// qui la partagent demandent des appuis répétés puis Entrée (« g » dans Simulation passait par
// « Vérifier l'intégrité avant simulation » avant « Graine... »).
TEST_F(Fenetre, dans_chaque_menu_les_lettres_soulignees_sont_distinctes) {
    std::vector<QMenu*> menus{f().MenuFichier, f().MenuAffichage, f().MenuSimulation, f().MenuStatistiques,
                              f().MenuAide};
    for (std::size_t k = 0; k < menus.size(); ++k) {
        SCOPED_TRACE(menus[k]->title().toStdString());
        QMap<QChar, QString> vues;
        for (QAction* a : menus[k]->actions()) {
            if (a->isSeparator() || !a->isVisible()) continue;
            if (a->menu()) menus.push_back(a->menu());
            const QChar c = lettre_soulignee(a->text());
            if (c.isNull()) continue;
            EXPECT_FALSE(vues.contains(c)) << a->text().toStdString() << " et " << vues.value(c).toStdString();
            vues.insert(c, a->text());
        }
    }
}

class FenetreEnPartie : public PartieDeTest {
protected:
    FenetreEnPartie() : PartieDeTest("petite-ville.orw") {}
};

TEST_F(FenetreEnPartie, pendant_la_partie_les_sous_menus_de_la_grille_s_ouvrent_comme_leurs_boutons) {
    const std::vector<QAction*> entrees = entrees_de_sous_menus(f().PopupMenuSimulation);
    ASSERT_EQ(entrees.size(), 3u);
    for (QAction* a : entrees) EXPECT_FALSE(a->isEnabled());
    messages.reponses = {QMessageBox::No};
    f().ToolButtonMarcheClick();
    battement();
    ASSERT_GT(f().reseau().tour, 0);
    const auto verifier = [&](const char* etat) {
        SCOPED_TRACE(etat);
        ASSERT_EQ(f().menu_de_la_grille(), f().PopupMenuSimulation);
        for (QAction* a : entrees) {
            EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
            ASSERT_NE(f().bouton(a), nullptr) << "le bouton de la barre porte la même action";
        }
    };
    verifier("en marche");
    f().RubriquePause->trigger();
    battement();
    ASSERT_TRUE(f().Interrompue);
    verifier("interrompue");
    // Aucun nom d'application ne s'ajoute aux titres des fenêtres (« Bilan — Ormelune »).
    EXPECT_TRUE(QGuiApplication::applicationDisplayName().isEmpty());
}

TEST_F(FenetreEnPartie, les_distances_grisees_d_une_case_sans_route_disent_pourquoi) {
    EXPECT_TRUE(f().MenuDistances->toolTipsVisible());
    messages.reponses = {QMessageBox::No};
    f().ToolButtonMarcheClick();
    battement();
    f().RubriquePause->trigger();
    battement();
    const ormelune_core::ormelune& r = f().reseau();
    QPoint sans_route(-1, -1), route(-1, -1);
    for (int c = 0; c < ormelune_core::NB_COLONNES; ++c)
        for (int l = 0; l < ormelune_core::NB_LIGNES; ++l) {
            const ormelune_core::voie& v = r.cellule(c, l);
            if (v.directions == 0 && v.voie_tram == 0 && sans_route.x() < 0) sans_route = QPoint(c, l);
            if (v.directions != 0 && v.voie_tram == 0 && route.x() < 0) route = QPoint(c, l);
        }
    ASSERT_GE(sans_route.x(), 0);
    ASSERT_GE(route.x(), 0);
    f().DrawGridSimul->definir_case_courante(sans_route.x(), sans_route.y());
    f().ActualiserCaseCourante();
    const std::pair<QAction*, const char*> grisees[] = {
        {f().RubriqueInfosDistancesEtapes, "pas de route"},
        {f().RubriqueInfosDistancesArretsBus, "pas de route"},
        {f().RubriqueInfosDistancesArretsTram, "pas de voie de tram"},
    };
    for (const auto& [a, raison] : grisees) {
        SCOPED_TRACE(a->objectName().toStdString());
        EXPECT_FALSE(a->isEnabled());
        EXPECT_TRUE(a->toolTip().contains(QString::fromUtf8(raison))) << a->toolTip().toStdString();
    }
    f().DrawGridSimul->definir_case_courante(route.x(), route.y());
    f().ActualiserCaseCourante();
    EXPECT_TRUE(f().RubriqueInfosDistancesEtapes->isEnabled());
    EXPECT_FALSE(f().RubriqueInfosDistancesEtapes->toolTip().contains(QStringLiteral("Grisé")));
}

}  // namespace
}  // namespace ormelune_tests

#include "ui/fenetre/f_apropos.hpp"
#include "ui/windows/f_infveh.hpp"

namespace ormelune_tests {
namespace {

// Dans une fenêtre agrandie, les marges autour d'une ville plus petite que la zone de la grille
// sont une place libre : une fenêtre secondaire s'y pose plutôt que sur la ville.
TEST_F(Fenetre, une_fenetre_secondaire_se_pose_sur_les_marges_plutot_que_sur_la_ville) {
    const QRect ecran = f().screen()->availableGeometry();
    // Sans barres, la zone de la grille couvre tout l'écran : seule la ville y compte.
    f().setGeometry(ecran.adjusted(-8, -8, 8, 8));
    for (QToolBar* b : f().Barres) b->hide();
    f().statusBar()->hide();
    if (f().frmAPropos) f().frmAPropos->hide();
    f().DrawGridSimul->definir_taille_case(4);
    attendre();
    grille_simulation* g = f().DrawGridSimul;
    const QRect ville = g->rectangle_ville_visible();
    ASSERT_LT(ville.width(), g->viewport()->width());
    f().RubriqueInfosVehicule->setEnabled(true);
    f().RubriqueInfosVehicule->trigger();
    attendre();
    const QRect fenetre = ormelune_ui::frmInfosVehicule->frameGeometry();
    const QRect ville_ecran(g->viewport()->mapToGlobal(ville.topLeft()), ville.size());
    // L'écran de 800 × 800 ne laisse pas tout à fait la place : la fenêtre ne couvre de la ville
    // que ce que ses marges ne peuvent pas contenir.
    const QRect commun = fenetre.intersected(ville_ecran);
    EXPECT_LT(commun.width() * commun.height(), fenetre.width() * fenetre.height() / 5)
        << fenetre.x() << "," << fenetre.y() << " " << fenetre.width() << " × " << fenetre.height();
}

}  // namespace
}  // namespace ormelune_tests
