// Le tour et les statistiques de la partie : dernière arrivée, anneau d'historique, cumuls,
// attente et trafic par case.
#include <gtest/gtest.h>

#include <memory>

#include "commun/reseaux_de_test.hpp"
#include "engine/preparation.hpp"
#include "engine/statistiques.hpp"
#include "engine/tour.hpp"

namespace {

using namespace ormelune_core;

// Un anneau de 20 cases ; l'étape 1 en (0, 0) sort vers l'est, l'étape 2 en (5, 0) aussi.
std::unique_ptr<ormelune> anneau(int nb_vehicules) {
    auto r = ormelune_tests::reseau_depuis_texte(
        "E>>>>E>>>v\n"
        "^........v\n"
        "^<<<<<<<<<\n");
    r->nb_vehicules = nb_vehicules;
    r->nb_pietons = 0;
    return r;
}

void demarrer(ormelune& r) {
    const resultat_demarrage d = preparer_partie(r);
    ASSERT_TRUE(d.reussi) << d.texte_etat << " / " << d.message.texte;
    ASSERT_TRUE(commencer_historique(r).reussi);
}

TEST(tour, une_voiture_qui_roule_sans_arret_compte_sa_distance_et_une_duree_de_moins) {
    auto r = anneau(1);
    demarrer(*r);
    // La voiture 1 va de l'étape 1 à l'étape 2, cinq cases plus loin.
    executer_tour(*r);
    ASSERT_EQ(r->nb_sortis, 1);
    EXPECT_EQ(r->vehicules[0].tour_sortie, 0);
    int tours = 0;
    while (r->nb_arrives < 1 && tours++ < 50) executer_tour(*r);
    EXPECT_EQ(r->cumul_distance, 5);
    EXPECT_EQ(r->cumul_duree, 4);
    EXPECT_EQ(r->vehicules[0].abscisse, -1);
    EXPECT_EQ(r->vehicules[0].distance, 5);
}

TEST(tour, le_numero_de_tour_reste_celui_de_la_derniere_arrivee) {
    auto r = anneau(4);
    demarrer(*r);
    int garde = 0;
    int tour_du_debut = 0;
    while (r->nb_arrives < r->nb_vehicules && garde++ < 500) {
        tour_du_debut = r->tour;
        executer_tour(*r);
    }
    ASSERT_EQ(r->nb_arrives, 4);
    EXPECT_EQ(r->tour, tour_du_debut);
    EXPECT_EQ(r->tour_en_cours, 0);
}

TEST(tour, l_historique_est_un_anneau_indexe_par_le_tour) {
    auto r = anneau(40);
    r->nb_tours_statistiques = 10;
    demarrer(*r);
    EXPECT_EQ(r->historique.size(), 10u);
    for (int t = 0; t <= 23; ++t) {
        ASSERT_EQ(r->tour, t);
        executer_tour(*r);
        const releve_tour& releve = r->historique[std::size_t(t % 10)];
        EXPECT_EQ(releve.deplaces, r->nb_deplaces);
        EXPECT_EQ(releve.arrives, r->nb_arrives);
        EXPECT_EQ(releve.sortis, r->nb_sortis);
    }
    ASSERT_LT(r->nb_arrives, r->nb_vehicules);
    EXPECT_EQ(r->historique[3].sortis, r->nb_sortis);
}

TEST(tour, un_tour_sans_voiture_sur_la_grille_fait_partir_les_etapes_et_avance) {
    auto r = anneau(4);
    demarrer(*r);
    EXPECT_EQ(r->nb_sortis, 0);
    executer_tour(*r);
    EXPECT_EQ(r->tour, 1);
    EXPECT_EQ(r->nb_deplaces, 0);
    EXPECT_EQ(r->nb_sortis, 2);  // une voiture par étape
    EXPECT_EQ(r->cellule(0, 0).num_vehicule, 1);
}

TEST(statistiques, l_attente_et_le_trafic_se_comptent_sur_les_bonnes_cases) {
    auto r = anneau(2);
    demarrer(*r);
    vehicule& c = r->vehicules[0];  // de l'étape 1 (0, 0) vers l'étape 2
    r->tour = 40;
    placer_vehicule(*r, c, 0, 0);  // libérée au tour 40, jamais partie : 39 tours d'attente
    const voie& etape1 = r->cellule(0, 0);
    EXPECT_EQ(etape1.attente_trajets(1, 2), 39);
    EXPECT_EQ(etape1.attente_trajets(0, 2), 39);
    EXPECT_EQ(etape1.attente_trajets(1, 0), 39);
    EXPECT_EQ(etape1.attente_trajets(0, 0), 39);
    EXPECT_EQ(etape1.trafic_trajets(1, 2), 1);
    EXPECT_EQ(etape1.trafic_trajets(0, 0), 1);
    r->tour = 45;
    placer_vehicule(*r, c, 1, 0);  // premier pas au tour 45 : encore 44 sur l'étape
    EXPECT_EQ(etape1.attente_trajets(1, 2), 39 + 44);
    EXPECT_EQ(r->cellule(1, 0).trafic_trajets(1, 2), 1);
    EXPECT_EQ(r->cellule(1, 0).attente_trajets(0, 0), 0);
    // L'arrivée ne compte aucun passage.
    c.tour_deplacement = 45;
    r->tour = 46;
    placer_vehicule(*r, c, -1, -1);
    EXPECT_EQ(r->cellule(1, 0).attente_trajets(0, 0), 0);
    EXPECT_EQ(c.abscisse, -1);
}

}  // namespace
