// Les axes des graphiques : des valeurs rondes lisibles, posées là où les courbes passent.
#include <gtest/gtest.h>

#include "vue/axes.hpp"

using namespace ormelune_core;
using namespace ormelune_vue;

namespace {

TEST(graduations, des_valeurs_rondes_assez_espacees_pour_leurs_etiquettes) {
    const struct {
        int debut, fin, longueur, ecart;
        std::vector<int> attendu;
    } cas[] = {
        {0, 100, 200, 30, {0, 20, 40, 60, 80, 100}},
        {0, 120, 300, 40, {0, 20, 40, 60, 80, 100, 120}},
        {14, 24, 400, 30, {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
        {14, 24, 100, 30, {15, 20}},
        {1264, 1364, 600, 50, {1270, 1280, 1290, 1300, 1310, 1320, 1330, 1340, 1350, 1360}},
        {-6, 6, 120, 25, {-5, 0, 5}},
        {0, 0, 100, 30, {0}},
        {5, 3, 100, 30, {}},
        {0, 10, 0, 30, {}},
    };
    for (const auto& g : cas) {
        SCOPED_TRACE(std::to_string(g.debut) + ".." + std::to_string(g.fin));
        EXPECT_EQ(graduations(g.debut, g.fin, g.longueur, g.ecart), g.attendu);
    }
}

TEST(axes_evolution, chaque_graduation_est_a_la_place_du_point_de_la_courbe_de_son_tour_et_de_sa_valeur) {
    // Un anneau de 10 relevés : le tour T compte 4 × (T mod 10) arrivés et sortis, sur 40 véhicules.
    std::vector<releve_tour> historique(10);
    for (int k = 0; k < 10; ++k) historique[std::size_t(k)] = {0, k * 4, k * 4};
    for (const bool par_vehicule : {true, false}) {
        SCOPED_TRACE(par_vehicule ? "par véhicule" : "par pourcentage");
        const parametres_graphique p{300, 200, 10, 23, 40, par_vehicule, false};
        const graphique_evolution g = calculer_graphique(historique, p);
        const axes_graphique a = axes_evolution(p, 25, 25);
        ASSERT_FALSE(a.tours.empty());
        EXPECT_EQ(a.tours.front().valeur, 14);  // le premier tour tracé
        for (const graduation& x : a.tours) {
            if (x.valeur > 23) continue;  // au-delà du dernier tour, il n'y a pas de point
            const point_graphique& point = g.courbes[0].points[std::size_t(x.valeur - g.premier_tour)];
            EXPECT_EQ(x.position, point.x) << x.valeur;
        }
        // La courbe des arrivés : au tour 14 + k, 4 × ((14 + k) mod 10) arrivés sur 40.
        for (const graduation& y : a.valeurs) {
            if (!par_vehicule && y.valeur * 40 % 100 != 0) continue;
            const int arrives = par_vehicule ? y.valeur : y.valeur * 40 / 100;
            if (arrives % 4 != 0 || arrives > 36) continue;
            const int tour = arrives / 4 <= 3 ? 20 + arrives / 4 : 10 + arrives / 4;
            EXPECT_EQ(y.position, g.courbes[0].points[std::size_t(tour - g.premier_tour)].y) << y.valeur;
        }
        EXPECT_EQ(a.valeurs.front().valeur, 0);
        EXPECT_EQ(a.valeurs.front().position, 200);
        EXPECT_EQ(a.valeurs.back().valeur, par_vehicule ? 40 : 100);
        EXPECT_EQ(a.valeurs.back().position, 0);
        EXPECT_EQ(a.pourcentage, !par_vehicule);
    }
}

}  // namespace
