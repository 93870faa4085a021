// Voitures : classement des sorties, choix de la sortie, départ des étapes et prévision.
#include <gtest/gtest.h>

#include <memory>

#include "engine/classement.hpp"
#include "engine/vehicules.hpp"

namespace {

using namespace ormelune_core;

// Rank 0 is the best; exits at equal distance share rank 1 unless one extends the previous
// direction and wins the tie. The expected ranks fit a turning number of (exit index + numero +
// tour) mod 2, where 0 wins. For Sud, (1 + 1 + 0) mod 2 = 0 gives {1, 0}, while at turn 1 the
// result is 1 and both stay at rank 1. For Est with numero 2, (0 + 2 + 0) mod 2 = 0 gives {0, 1}.
TEST(classement, la_sortie_qui_prolonge_l_ancienne_direction_gagne_sauf_quand_son_numero_tournant_est_le_plus_grand) {
    struct cas {
        const char* nom;
        std::array<int32_t, 4> distances;
        int precedente;
        int numero;
        int tour;
        rangs_sorties attendus;
    };
    // Deux sorties, Est (0) et Sud (1).
    const cas table[] = {
        {"plus proche d'abord", {4, 3}, EST, 1, 0, {1, 0}},
        {"égalité, Sud prolonge, numéro tournant 0", {3, 3}, SUD, 1, 0, {1, 0}},
        {"égalité, Sud prolonge, numéro tournant 1", {3, 3}, SUD, 1, 1, {1, 1}},
        {"égalité, aucune ne prolonge", {3, 3}, NORD, 0, 0, {1, 1}},
        {"égalité, Est prolonge, numéro tournant 0", {5, 5}, EST, 2, 0, {0, 1}},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(classer_sorties(2, c.distances, {EST, SUD}, c.precedente, c.numero, c.tour), c.attendus);
    }
}

// Ranks are tried from the lowest up, and within a rank the lower index comes first. With {1, 1,
// 0, 2}, index 2 is asked first; once it is refused, index 0 comes before index 1 at rank 1. The
// result is -1 when the predicate refuses every exit.
TEST(classement, premiere_sortie_parcourt_les_rangs_puis_l_ordre_des_sorties) {
    const rangs_sorties rangs{1, 1, 0, 2};
    EXPECT_EQ(premiere_sortie(4, rangs, [](int, int) { return true; }), 2);
    EXPECT_EQ(premiere_sortie(4, rangs, [](int i, int) { return i != 2; }), 0);
    EXPECT_EQ(premiere_sortie(4, rangs, [](int i, int) { return i == 3; }), 3);
    EXPECT_EQ(premiere_sortie(4, rangs, [](int, int) { return false; }), -1);
}

// Une case S = (20, 20) à deux sorties, Est et Sud, à égale distance de l'étape 2.
struct croisement {
    std::unique_ptr<ormelune> r = std::make_unique<ormelune>(false);
    croisement() {
        r->redimensionner_etapes(2);
        r->creer_etape(5, 5);
        r->creer_etape(6, 5);
        r->redimensionner_vehicules(3);
        voie& s = r->cellule(20, 20);
        s.directions = bit_direction(EST) | bit_direction(SUD);
        s.allouer_distances(*r);
        // The first index is the arrival stage minus one, the second the exit in the order Est,
        // Sud. Raising one exit to 9 is enough to break the tie.
        for (int e = 0; e < 2; ++e) s.distances_etapes(1, e, 0) = s.distances_etapes(1, e, 1) = 7;
    }
    // Car numbers start at 1 and the vector at 0. The position is held both by the car and by the
    // cell, so the two are set together.
    vehicule& voiture(int n) {
        vehicule& c = r->vehicules[std::size_t(n - 1)];
        c.abscisse = c.ordonnee = 20;
        c.etape_depart = 1;
        c.etape_arrivee = 2;
        r->cellule(20, 20).num_vehicule = n;
        return c;
    }
    voie& est() { return r->cellule(21, 20); }
    voie& sud() { return r->cellule(20, 21); }
};

TEST(vehicules, la_voiture_garde_sa_direction_un_tour_sur_deux_a_egalite) {
    croisement c;
    vehicule& v = c.voiture(1);
    for (int tour = 10; tour < 14; ++tour) {
        c.r->tour = tour;
        // The call overwrites the direction, so Sud is put back before each turn; otherwise the
        // Est chosen at turn 11 would be the direction to extend at turn 12.
        v.direction = SUD;
        choisir_direction_vehicule(*c.r, v);
        // (1 + 1 + tour) mod 2 = 0 : le Sud est seul au rang 0 ; sinon les deux partagent le rang 1.
        EXPECT_EQ(v.direction, tour % 2 == 0 ? SUD : EST) << "tour " << tour;
    }
}

TEST(vehicules, une_voiture_bloquee_change_de_sortie_apres_son_attente) {
    croisement c;
    c.r->attente_avant_choix = 10;
    c.r->cellule(20, 20).distances_etapes(1, 1, 0) = 9;  // le Sud est moins bon
    vehicule& v = c.voiture(1);
    c.est().num_vehicule = 2;
    v.tour_deplacement = 100;
    c.r->tour = 111;  // immobile depuis 10 tours : encore patiente
    choisir_direction_vehicule(*c.r, v);
    EXPECT_EQ(v.direction, EST);
    // The car moved at turn 100, so turn 112 gives 112 - 100 - 1 = 11 still turns, one more than
    // the wait of 10.
    c.r->tour = 112;
    choisir_direction_vehicule(*c.r, v);
    EXPECT_EQ(v.direction, SUD);
    // Sortie de repli occupée elle aussi, au-delà de l'attente doublée : retour à la meilleure.
    c.sud().num_tram = 1;
    // The doubled wait is 20: 121 - 100 - 1 = 20 does not exceed it, while turn 122 gives 21.
    c.r->tour = 121;
    choisir_direction_vehicule(*c.r, v);
    EXPECT_EQ(v.direction, SUD);
    c.r->tour = 122;
    choisir_direction_vehicule(*c.r, v);
    EXPECT_EQ(v.direction, EST);
    // Vers son étape d'arrivée, la voiture vise la case même occupée.
    c.est().num_etape = 2;
    c.r->tour = 500;
    choisir_direction_vehicule(*c.r, v);
    EXPECT_EQ(v.direction, EST);
}

TEST(vehicules, avec_une_attente_nulle_la_voiture_change_apres_un_tour_immobile) {
    croisement c;
    c.r->attente_avant_choix = 0;
    c.r->cellule(20, 20).distances_etapes(1, 1, 0) = 9;
    vehicule& v = c.voiture(1);
    c.est().num_vehicule = 2;
    v.tour_deplacement = 100;
    // With a wait of 0, 101 - 100 - 1 = 0 does not exceed it yet; turn 102 gives 1, and the car
    // switches.
    c.r->tour = 101;
    choisir_direction_vehicule(*c.r, v);
    EXPECT_EQ(v.direction, EST);
    c.r->tour = 102;
    choisir_direction_vehicule(*c.r, v);
    EXPECT_EQ(v.direction, SUD);
}

TEST(vehicules, seule_une_voiture_prioritaire_vise_un_passage_bus) {
    croisement c;
    // Both entries of the last index get 9, so Est stays the shorter way whichever is read, and
    // only the bus passage can explain the choice of Sud.
    c.r->cellule(20, 20).distances_etapes(1, 1, 0) = 9;
    c.r->cellule(20, 20).distances_etapes(1, 1, 1) = 9;
    c.est().passage_bus = 1;
    vehicule& v = c.voiture(1);
    c.r->tour = 1000;
    choisir_direction_vehicule(*c.r, v);
    EXPECT_EQ(v.direction, SUD);
    v.niveau_priorite = 2;
    choisir_direction_vehicule(*c.r, v);
    EXPECT_EQ(v.direction, EST);
}

TEST(vehicules, l_obligation_d_aller_tout_droit_limite_les_sorties) {
    croisement c;
    c.r->cellule(20, 20).tout_droit = 1;
    c.r->cellule(20, 20).distances_etapes(1, 1, 0) = 9;
    vehicule& v = c.voiture(1);
    v.direction_entree = SUD;
    choisir_direction_vehicule(*c.r, v);
    EXPECT_EQ(v.direction, SUD);
    // Entrée vers le nord : aucune sortie permise, le repli prend la meilleure.
    v.direction_entree = NORD;
    choisir_direction_vehicule(*c.r, v);
    EXPECT_EQ(v.direction, EST);
}

TEST(vehicules, une_etape_libere_une_voiture_par_tour_la_plus_petite_d_abord) {
    ormelune r(false);
    r.redimensionner_etapes(2);
    r.creer_etape(5, 5);
    r.creer_etape(9, 9);
    r.redimensionner_vehicules(4);
    // Indices 1, 3 and 2 are cars 2, 4 and 3, waiting on the stage at (5, 5). Index 0 is given no
    // trip, so 2 is the lowest waiting number.
    for (int k : {1, 3, 2}) {
        vehicule& c = r.vehicules[std::size_t(k)];
        c.abscisse = c.ordonnee = 5;
        c.etape_depart = 1;
        c.etape_arrivee = 2;
    }
    reinitialiser_departs(r);
    r.tour = 4;
    faire_partir_vehicule(r, r.etapes[0]);
    EXPECT_EQ(r.cellule(5, 5).num_vehicule, 2);
    EXPECT_EQ(r.vehicules[1].tour_sortie, 4);
    EXPECT_EQ(r.nb_sortis, 1);
    // Tant que la case de l'étape est occupée, personne ne part.
    faire_partir_vehicule(r, r.etapes[0]);
    EXPECT_EQ(r.nb_sortis, 1);
    r.cellule(5, 5).num_vehicule = 0;
    r.vehicules[1].abscisse = 6;
    faire_partir_vehicule(r, r.etapes[0]);
    EXPECT_EQ(r.cellule(5, 5).num_vehicule, 3);
    EXPECT_EQ(r.nb_sortis, 2);
}

TEST(vehicules, la_prevision_regarde_la_case_suivante_sans_son_occupation) {
    croisement c;
    ormelune& r = *c.r;
    voie& avant = r.cellule(20, 19);
    avant.directions = bit_direction(SUD);
    vehicule& v = c.voiture(1);
    // The helper put car 1 on (20, 20); the car is moved one cell north so that (20, 20) becomes
    // the cell ahead.
    r.cellule(20, 20).num_vehicule = 0;
    avant.num_vehicule = 1;
    v.ordonnee = 19;
    v.direction = SUD;
    v.direction_entree = SUD;
    r.cellule(20, 20).distances_etapes(1, 0, 0) = 9;
    c.sud().num_vehicule = 3;
    EXPECT_EQ(prevoir_sortie_vehicule(r, v), SUD);
    // Straight on follows direction_entree, not direction: the car heads Sud, yet an entry of Est
    // forecasts Est, although it is farther. With Ouest no exit fits and the forecast is 0,
    // without the fallback that choisir_direction_vehicule takes.
    r.cellule(20, 20).tout_droit = 1;
    v.direction_entree = EST;
    EXPECT_EQ(prevoir_sortie_vehicule(r, v), EST);
    v.direction_entree = OUEST;
    EXPECT_EQ(prevoir_sortie_vehicule(r, v), 0);
}

}  // namespace
