// Bordure d'un arrêt de bus (côté et place), extrémités d'un arrêt, cases où l'on peut créer ou
// prolonger un arrêt : lus sur la case et ses voisines, la grille bouclant sur ses bords.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "model/arrets_case.hpp"
#include "model/ormelune.hpp"

using namespace ormelune_core;

namespace {

struct des_cases_d_arret : ::testing::Test {
    std::unique_ptr<ormelune> reseau = std::make_unique<ormelune>(false);
    // Les tables de cas repartent d'un réseau neuf : on le relit à chaque accès.
    ormelune& r() { return *reseau; }
    voie& c(int colonne, int ligne) { return reseau->cellule(colonne, ligne); }
    void route(int colonne, int ligne, std::initializer_list<int> sorties) {
        for (const int d : sorties) c(colonne, ligne).directions |= bit_direction(d);
    }
    // Une file de cases sortant vers l'Est sur la ligne donnée, toutes de l'arrêt de bus n.
    void arret_vers_l_est(int numero, int ligne, std::initializer_list<int> colonnes) {
        for (const int x : colonnes) {
            route(x, ligne, {EST});
            c(x, ligne).num_arret_bus = numero;
        }
    }
};

}  // namespace

TEST_F(des_cases_d_arret, le_trottoir_est_le_seul_cote_sans_route_que_la_voie_longe_a_sa_droite) {
    const struct {
        const char* nom;
        int colonne, ligne;
        std::initializer_list<int> sorties;
        int colonne_route, ligne_route;  // une route posée sur cette case, (-1, -1) pour aucune
        int attendu;
    } cas[] = {
        {"voie vers l'Est : trottoir au Sud", 10, 10, {EST}, -1, -1, SUD},
        {"voie vers le Nord : trottoir à l'Est", 10, 10, {NORD}, -1, -1, EST},
        {"voie vers l'Ouest : trottoir au Nord", 10, 10, {OUEST}, -1, -1, NORD},
        {"voie vers le Sud : trottoir à l'Ouest", 10, 10, {SUD}, -1, -1, OUEST},
        {"une route au Sud : aucun trottoir", 10, 10, {EST}, 10, 11, 0},
        {"deux côtés conviennent : aucun", 10, 10, {EST, OUEST}, -1, -1, 0},
        {"pas de route sur la case", 10, 10, {}, -1, -1, 0},
        {"au bas de la grille, la voisine du Sud est sur la ligne 0", 10, 62, {EST}, 10, 0, 0},
        {"au bas de la grille, sans route en ligne 0", 10, 62, {EST}, -1, -1, SUD},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        reseau = std::make_unique<ormelune>(false);
        ormelune& rc = *reseau;
        for (const int d : k.sorties) rc.cellule(k.colonne, k.ligne).directions |= bit_direction(d);
        if (k.colonne_route >= 0) rc.cellule(k.colonne_route, k.ligne_route).directions = bit_direction(EST);
        EXPECT_EQ(cote_arret_bus(rc, k.colonne, k.ligne), k.attendu);
    }
}

TEST_F(des_cases_d_arret, la_place_le_long_du_trottoir_dit_si_l_arret_continue_devant_et_derriere) {
    // Arrêt 1 de trois cases vers l'Est, trottoir au Sud : « devant » est à l'Est.
    arret_vers_l_est(1, 20, {10, 11, 12});
    // Arrêt 2 à cheval sur le bord droit de la grille.
    arret_vers_l_est(2, 30, {98, 0});
    // Arrêt 3 collé devant l'arrêt 1 : une autre file.
    arret_vers_l_est(3, 20, {13});
    const struct {
        int colonne, ligne;
        int attendu;
    } cas[] = {{10, 20, 2}, {11, 20, 1}, {12, 20, 0}, {13, 20, 0}, {98, 30, 2}, {0, 30, 0}, {20, 20, 0}};
    for (const auto& k : cas) {
        SCOPED_TRACE(testing::Message() << "(" << k.colonne << ", " << k.ligne << ")");
        EXPECT_EQ(position_arret_bus(r(), k.colonne, k.ligne, SUD), k.attendu);
    }
    // Le long d'un trottoir au Nord, la voie va vers l'Ouest : devant et derrière s'échangent.
    EXPECT_EQ(position_arret_bus(r(), 12, 20, NORD), 2);
    EXPECT_EQ(position_arret_bus(r(), 10, 20, NORD), 0);
    EXPECT_EQ(position_arret_bus(r(), 10, 20, 0), 0);
}

TEST_F(des_cases_d_arret, seules_les_cases_a_moins_de_deux_voisines_du_meme_arret_sont_des_extremites) {
    arret_vers_l_est(1, 20, {10, 11, 12});
    arret_vers_l_est(2, 25, {98, 0, 1});
    c(40, 40).num_arret_bus = 3;
    for (const int x : {5, 6, 7}) c(x, 5).num_arret_tram = 4;
    c(5, 5).num_arret_bus = 9;  // un numéro de bus ne compte pas pour le tram
    EXPECT_TRUE(extremite_arret_bus(r(), 10, 20));
    EXPECT_FALSE(extremite_arret_bus(r(), 11, 20));
    EXPECT_TRUE(extremite_arret_bus(r(), 12, 20));
    EXPECT_FALSE(extremite_arret_bus(r(), 0, 25)) << "ses voisines de part et d'autre du bord";
    EXPECT_TRUE(extremite_arret_bus(r(), 98, 25));
    EXPECT_TRUE(extremite_arret_bus(r(), 40, 40)) << "un arrêt d'une case";
    EXPECT_TRUE(extremite_arret_tram(r(), 5, 5));
    EXPECT_FALSE(extremite_arret_tram(r(), 6, 5));
    EXPECT_FALSE(extremite_arret_bus(r(), 11, 20)) << "inchangé par les arrêts de tram";
}

TEST_F(des_cases_d_arret, un_arret_de_bus_se_cree_sur_une_route_qui_longe_un_trottoir_libre) {
    // Case (10, 10) ; voisines (10, 9) Nord, (11, 10) Est, (10, 11) Sud, (9, 10) Ouest.
    const struct {
        const char* nom;
        void (*poser)(des_cases_d_arret&);
        bool attendu;
    } cas[] = {
        {"pas de route", [](des_cases_d_arret&) {}, false},
        {"route seule, entourée de cases vides", [](des_cases_d_arret& f) { f.route(10, 10, {EST}); }, true},
        {"toutes les voisines ont une route",
         [](des_cases_d_arret& f) {
             f.route(10, 10, {EST});
             f.route(9, 10, {EST});
             f.route(10, 9, {NORD});
             f.route(10, 11, {SUD});
         },
         false},
        {"reliée à deux arrêts différents",
         [](des_cases_d_arret& f) {
             f.route(10, 10, {EST});
             f.arret_vers_l_est(1, 10, {9});
             f.arret_vers_l_est(2, 10, {11});
         },
         false},
        {"reliée à un seul arrêt, trottoir libre le long",
         [](des_cases_d_arret& f) {
             f.route(10, 10, {EST});
             f.arret_vers_l_est(1, 10, {9});
         },
         true},
        {"deux arrêts voisins mais un seul relié par la route",
         [](des_cases_d_arret& f) {
             f.route(10, 10, {EST});
             f.arret_vers_l_est(1, 10, {9});
             f.c(10, 9).num_arret_bus = 2;
             f.route(10, 9, {EST});
         },
         true},
        {"le seul trottoir libre est dans l'axe de l'arrêt voisin",
         [](des_cases_d_arret& f) {
             f.route(10, 10, {EST});
             f.arret_vers_l_est(1, 10, {11});
             f.route(10, 9, {NORD});
             f.route(10, 11, {SUD});
         },
         false},
        {"même trottoir sans arrêt voisin",
         [](des_cases_d_arret& f) {
             f.route(10, 10, {EST});
             f.route(11, 10, {EST});
             f.route(10, 9, {NORD});
             f.route(10, 11, {SUD});
         },
         true},
        {"le trottoir et la case d'en face sont de deux arrêts différents",
         [](des_cases_d_arret& f) {
             f.route(10, 10, {EST});
             f.route(9, 10, {NORD});
             f.route(11, 10, {NORD});
             f.c(10, 11).num_arret_bus = 1;
             f.c(10, 9).num_arret_bus = 2;
         },
         false},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        reseau = std::make_unique<ormelune>(false);
        k.poser(*this);
        EXPECT_EQ(peut_creer_arret_bus(*reseau, 10, 10), k.attendu);
    }
}

TEST_F(des_cases_d_arret, les_trottoirs_se_cherchent_de_l_autre_cote_des_bords) {
    // (10, 0) vers l'Est : voisines (10, 62) au Nord, (10, 1) au Sud, (9, 0) à l'Ouest.
    route(10, 0, {EST});
    route(10, 1, {SUD});
    route(9, 0, {EST});
    EXPECT_TRUE(peut_creer_arret_bus(r(), 10, 0));
    route(10, 62, {NORD});
    EXPECT_FALSE(peut_creer_arret_bus(r(), 10, 0));
}

TEST_F(des_cases_d_arret, un_arret_de_tram_demande_une_voie_et_lit_les_liaisons_sur_les_routes) {
    c(10, 10).voie_tram = TRAM_NORD_SUD;
    EXPECT_TRUE(peut_creer_arret_tram(r(), 10, 10));
    EXPECT_FALSE(peut_creer_arret_bus(r(), 10, 10)) << "pas de route";

    // Deux arrêts de tram voisins, non reliés par une route : rien ne les soude.
    c(10, 9).num_arret_tram = 1;
    c(10, 11).num_arret_tram = 2;
    EXPECT_TRUE(peut_creer_arret_tram(r(), 10, 10));
    // Reliés par des routes qui entrent dans la case : la case les souderait.
    route(10, 9, {SUD});
    route(10, 11, {NORD});
    EXPECT_FALSE(peut_creer_arret_tram(r(), 10, 10));

    c(30, 30).directions = bit_direction(EST);
    EXPECT_FALSE(peut_creer_arret_tram(r(), 30, 30)) << "une route sans voie de tram";
}
