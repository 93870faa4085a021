// Le tour et les statistiques de la partie : dernière arrivée, anneau d'historique, cumuls,
// attente et trafic par case.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "commun/reseaux_de_test.hpp"
#include "engine/bus.hpp"
#include "engine/feux.hpp"
#include "engine/passages.hpp"
#include "engine/pietons.hpp"
#include "engine/preparation.hpp"
#include "engine/statistiques.hpp"
#include "engine/tour.hpp"
#include "engine/trams.hpp"
#include "engine/vehicules.hpp"
#include "files/fichier_reseau.hpp"
#include "model/affichage.hpp"
#include "model/aleatoire.hpp"

namespace {

using namespace ormelune_core;

// Un anneau de 20 cases ; l'étape 1 en (0, 0) sort vers l'est, l'étape 2 en (5, 0) aussi.
std::unique_ptr<ormelune> anneau(int nb_vehicules) {
    // The arrows close into a loop: row 0 runs east, column 9 goes down, row 2 runs west and
    // column 0 climbs back to (0, 0). A car never meets a dead end, so a test can run as many
    // turns as it needs.
    auto r = ormelune_tests::reseau_depuis_texte(
        "E>>>>E>>>v\n"
        "^........v\n"
        "^<<<<<<<<<\n");
    r->nb_vehicules = nb_vehicules;
    r->nb_pietons = 0;
    return r;
}

// Returns void because a failing ASSERT_TRUE leaves the function with a bare return, which a
// function returning a value could not compile.
void demarrer(ormelune& r) {
    const resultat_demarrage d = preparer_partie(r);
    ASSERT_TRUE(d.reussi) << d.texte_etat << " / " << d.message.texte;
    // The history must come after the preparation and before the first turn: records are stored at
    // the turn modulo historique.size(), and an empty ring would mean a division by zero.
    ASSERT_TRUE(commencer_historique(r).reussi);
}

TEST(tour, une_voiture_qui_roule_sans_arret_compte_sa_distance_et_une_duree_de_moins) {
    auto r = anneau(1);
    demarrer(*r);
    // La voiture 1 va de l'étape 1 à l'étape 2, cinq cases plus loin.
    executer_tour(*r);
    ASSERT_EQ(r->nb_sortis, 1);
    // The car left during the first call, when r->tour was still 0, and that value is what it
    // keeps as its departure turn.
    EXPECT_EQ(r->vehicules[0].tour_sortie, 0);
    // The counter caps the loop at 50 turns, so a car that never arrives makes the checks below
    // fail instead of hanging the test.
    int tours = 0;
    while (r->nb_arrives < 1 && tours++ < 50) executer_tour(*r);
    // From column 0 to column 5 the car covers 5 cells; without any stop its duration is 5 - 1 = 4
    // turns.
    EXPECT_EQ(r->cumul_distance, 5);
    EXPECT_EQ(r->cumul_duree, 4);
    // A car that has arrived leaves the grid and has -1 as its column, but its distance stays
    // readable.
    EXPECT_EQ(r->vehicules[0].abscisse, -1);
    EXPECT_EQ(r->vehicules[0].distance, 5);
}

TEST(tour, le_numero_de_tour_reste_celui_de_la_derniere_arrivee) {
    auto r = anneau(4);
    demarrer(*r);
    int garde = 0;
    int tour_du_debut = 0;
    while (r->nb_arrives < r->nb_vehicules && garde++ < 500) {
        // The turn number is noted before each call, so after the loop it holds the number under
        // which the last car arrived.
        tour_du_debut = r->tour;
        executer_tour(*r);
    }
    ASSERT_EQ(r->nb_arrives, 4);
    // On an ordinary turn r->tour would now be one higher. The turn of the last arrival does not
    // advance the number.
    EXPECT_EQ(r->tour, tour_du_debut);
    EXPECT_EQ(r->tour_en_cours, 0);
}

TEST(tour, l_historique_est_un_anneau_indexe_par_le_tour) {
    auto r = anneau(40);
    // The ring length is read while the game is being started, so it has to be set before
    // demarrer.
    r->nb_tours_statistiques = 10;
    demarrer(*r);
    EXPECT_EQ(r->historique.size(), 10u);
    // Turns 0 to 23 go round the 10 slots twice and then write slots 0 to 3 a third time.
    for (int t = 0; t <= 23; ++t) {
        ASSERT_EQ(r->tour, t);
        executer_tour(*r);
        // The slot is computed from t and not from r->tour, which the call has already advanced.
        // At t = 23 it is slot 3, last written at t = 13.
        const releve_tour& releve = r->historique[std::size_t(t % 10)];
        EXPECT_EQ(releve.deplaces, r->nb_deplaces);
        EXPECT_EQ(releve.arrives, r->nb_arrives);
        EXPECT_EQ(releve.sortis, r->nb_sortis);
    }
    // If every car had arrived, the turn number would have stopped and the slots would no longer
    // follow t.
    ASSERT_LT(r->nb_arrives, r->nb_vehicules);
    // 23 mod 10 = 3, so slot 3 must hold the latest turn and not what turns 3 or 13 left there.
    EXPECT_EQ(r->historique[3].sortis, r->nb_sortis);
}

TEST(tour, un_tour_sans_voiture_sur_la_grille_fait_partir_les_etapes_et_avance) {
    auto r = anneau(4);
    demarrer(*r);
    EXPECT_EQ(r->nb_sortis, 0);
    executer_tour(*r);
    EXPECT_EQ(r->tour, 1);
    // Cars leave the steps after the moves of the same turn, so the grid was still empty when
    // moves were counted.
    EXPECT_EQ(r->nb_deplaces, 0);
    EXPECT_EQ(r->nb_sortis, 2);  // une voiture par étape
    EXPECT_EQ(r->cellule(0, 0).num_vehicule, 1);
}

// Retient les demandes de redessin, dans l'ordre.
struct redessins : interface_affichage {
    std::vector<std::array<int, 3>> demandes;
    void redessiner_case(int colonne, int ligne, bool effacer) override { demandes.push_back({colonne, ligne, effacer ? 1 : 0}); }
};

TEST(tour, le_tour_redessine_les_voitures_prioritaires_de_rang_multiple_de_la_demi_part) {
    auto r = anneau(12);
    demarrer(*r);
    // 12 voitures, 2 étapes : pas de (12 div 2) div 2 = 3, voitures d'indice 0, 3, 6 et 9.
    for (std::size_t k = 0; k < r->vehicules.size(); ++k) {
        // Only the coordinates of the cars change, the cells keep their contents. Column 20 + k
        // makes each redraw request traceable to its car.
        r->vehicules[k].abscisse = 20 + int(k);
        r->vehicules[k].ordonnee = 10;
    }
    // Car 6 falls on the stride of 3 but is off the grid, so no request may be made for it.
    r->vehicules[6].abscisse = r->vehicules[6].ordonnee = -1;
    redessins vu;
    r->fenetre = &vu;
    executer_tour(*r);
    // The network holds a plain pointer to a local that is destroyed before it, hence the reset.
    r->fenetre = nullptr;
    // Guards the end() - 3 below, which would be undefined on a shorter list.
    ASSERT_GE(vu.demandes.size(), 3u);
    // Other passes of the turn may ask for redraws first, so only the tail of the list is
    // compared.
    const std::vector<std::array<int, 3>> fin(vu.demandes.end() - 3, vu.demandes.end());
    // Indices 0, 3, 6 and 9 would give columns 20, 23, 26 and 29; 26 is absent because car 6 is
    // off the grid.
    const std::vector<std::array<int, 3>> attendu{{20, 10, 0}, {23, 10, 0}, {29, 10, 0}};
    EXPECT_EQ(fin, attendu);
}

TEST(statistiques, l_attente_et_le_trafic_se_comptent_sur_les_bonnes_cases) {
    auto r = anneau(2);
    demarrer(*r);
    vehicule& c = r->vehicules[0];  // de l'étape 1 (0, 0) vers l'étape 2
    r->tour = 40;
    placer_vehicule(*r, c, 0, 0);  // libérée au tour 40, jamais partie : 39 tours d'attente
    const voie& etape1 = r->cellule(0, 0);
    EXPECT_EQ(etape1.attente_trajets(1, 2), 39);
    // Index 0 stands for all origins or all destinations, so a single wait is added in four
    // places: the exact pair, both partial totals and the grand total at (0, 0).
    EXPECT_EQ(etape1.attente_trajets(0, 2), 39);
    EXPECT_EQ(etape1.attente_trajets(1, 0), 39);
    EXPECT_EQ(etape1.attente_trajets(0, 0), 39);
    EXPECT_EQ(etape1.trafic_trajets(1, 2), 1);
    EXPECT_EQ(etape1.trafic_trajets(0, 0), 1);
    r->tour = 45;
    placer_vehicule(*r, c, 1, 0);  // premier pas au tour 45 : encore 44 sur l'étape
    // Waits accumulate: the car has still never moved at turn 45, which adds 45 - 1 = 44 to the 39
    // already there, giving 83.
    EXPECT_EQ(etape1.attente_trajets(1, 2), 39 + 44);
    EXPECT_EQ(r->cellule(1, 0).trafic_trajets(1, 2), 1);
    EXPECT_EQ(r->cellule(1, 0).attente_trajets(0, 0), 0);
    // L'arrivée ne compte aucun passage.
    c.tour_deplacement = 45;
    r->tour = 46;
    // It moved at turn 45 and leaves at 46, so it waited 46 - 45 - 1 = 0 turns on (1, 0) and the
    // total must stay at zero.
    placer_vehicule(*r, c, -1, -1);
    EXPECT_EQ(r->cellule(1, 0).attente_trajets(0, 0), 0);
    EXPECT_EQ(c.abscisse, -1);
}

// Le tour pris au pied de la lettre : chaque passe parcourt toute la grille.
void tour_sur_toute_la_grille(ormelune& r) {
    r.tour_en_cours = 1;
    r.nb_deplaces = 0;
    for (voie& x : r.cases)
        if (x.nb_pietons != 0) deplacer_pietons_case(r, x);
    // Entrants are chosen for the whole grid before the first move. Merging the two loops would
    // let later cells choose from positions already changed.
    for (voie& x : r.cases) choisir_entrants(r, x);
    for (voie& x : r.cases) effectuer_deplacements(r, x);
    for (feu& f : r.feux) avancer_feu(r, f);
    for (feu& f : r.feux) appliquer_feu(r, f);
    // Departures follow the moves, so a car released now does not also advance in this turn.
    for (const etape& e : r.etapes) faire_partir_vehicule(r, e);
    sortir_bus_depot(r);
    // Directions come last and cover the cars just released. Cars waiting to leave or already
    // arrived have negative coordinates and are skipped.
    for (vehicule& c : r.vehicules)
        if (c.abscisse >= 0 && c.ordonnee >= 0) choisir_direction_vehicule(r, c);
    for (bus& b : r.les_bus)
        if (b.abscisse >= 0 && b.ordonnee >= 0) choisir_direction_bus(r, b);
    for (tram& t : r.trams)
        if (t.abscisse >= 0 && t.ordonnee >= 0) choisir_direction_tram(r, t);
    // The record must be written before the turn number goes up, otherwise it would land in the
    // next slot.
    enregistrer_historique(r, r.historique[std::size_t(r.tour % int(r.historique.size()))]);
    if (r.nb_arrives < r.nb_vehicules) ++r.tour;
    r.tour_en_cours = 0;
}

void comparer_transports(const std::vector<vehicule_tc>& a, const std::vector<vehicule_tc>& b) {
    // A fatal check is needed here, because the loop indexes b with the size of a.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(a[i].abscisse, b[i].abscisse);
        EXPECT_EQ(a[i].ordonnee, b[i].ordonnee);
        EXPECT_EQ(a[i].direction, b[i].direction);
        EXPECT_EQ(a[i].nb_personnes, b[i].nb_personnes);
        EXPECT_EQ(a[i].attente_vitesse, b[i].attente_vitesse);
        EXPECT_EQ(a[i].distance, b[i].distance);
    }
}

void comparer_parties(const ormelune& a, const ormelune& b) {
    EXPECT_EQ(a.tour, b.tour);
    EXPECT_EQ(a.nb_deplaces, b.nb_deplaces);
    EXPECT_EQ(a.nb_arrives, b.nb_arrives);
    EXPECT_EQ(a.nb_sortis, b.nb_sortis);
    EXPECT_EQ(a.cumul_distance, b.cumul_distance);
    EXPECT_EQ(a.cumul_duree, b.cumul_duree);
    ASSERT_EQ(a.vehicules.size(), b.vehicules.size());
    for (std::size_t i = 0; i < a.vehicules.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const vehicule& u = a.vehicules[i];
        const vehicule& v = b.vehicules[i];
        EXPECT_EQ(u.abscisse, v.abscisse);
        EXPECT_EQ(u.ordonnee, v.ordonnee);
        EXPECT_EQ(u.direction, v.direction);
        EXPECT_EQ(u.attente_vitesse, v.attente_vitesse);
        EXPECT_EQ(u.tour_sortie, v.tour_sortie);
        EXPECT_EQ(u.distance, v.distance);
    }
    comparer_transports(a.les_bus, b.les_bus);
    comparer_transports(a.trams, b.trams);
    ASSERT_EQ(a.pietons.size(), b.pietons.size());
    for (std::size_t i = 0; i < a.pietons.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(a.pietons[i].abscisse, b.pietons[i].abscisse);
        EXPECT_EQ(a.pietons[i].ordonnee, b.pietons[i].ordonnee);
        EXPECT_EQ(a.pietons[i].direction, b.pietons[i].direction);
        EXPECT_EQ(a.pietons[i].demi_case, b.pietons[i].demi_case);
    }
    for (std::size_t i = 0; i < a.cases.size(); ++i) {
        const voie& x = a.cases[i];
        const voie& y = b.cases[i];
        // Seules les cases de route ont des tables de statistiques.
        const bool statistiques = x.attente_trajets.presente();
        // The order of the conditions matters: the tables of y are read only once both cells are
        // known to have theirs.
        if (x.num_vehicule != y.num_vehicule || x.num_bus != y.num_bus || x.num_tram != y.num_tram ||
            x.nb_pietons != y.nb_pietons || statistiques != y.attente_trajets.presente() ||
            (statistiques && (x.attente_trajets(0, 0) != y.attente_trajets(0, 0) ||
                              x.trafic_trajets(0, 0) != y.trafic_trajets(0, 0)))) {
            // One message for the first differing cell is enough; going on could print one for
            // each cell of the grid.
            ADD_FAILURE() << "case " << x.abscisse << ", " << x.ordonnee;
            return;
        }
    }
}

}  // namespace

// Les passes du tour ne visitent que les cases concernées : le résultat doit rester celui d'un
// parcours de toute la grille, tirages des piétons compris.
TEST(tour, les_passes_restreintes_donnent_le_meme_resultat_que_toute_la_grille) {
    for (const char* nom : {"petite-ville.orw", "ville-transports.orw"}) {
        SCOPED_TRACE(nom);
        const std::string chemin = ormelune_tests::chemin_source(std::string("examples/") + nom);
        // The file is opened twice to get two independent networks, one for each way of playing
        // the turn.
        resultat_ouverture ra = ouvrir_reseau(chemin);
        resultat_ouverture rb = ouvrir_reseau(chemin);
        ASSERT_TRUE(ra.reseau && rb.reseau);
        ormelune& a = *ra.reseau;
        ormelune& b = *rb.reseau;
        // Chaque réseau a son générateur : les deux parties tirent côte à côte, chacune sa suite.
        demarrer(a);
        demarrer(b);
        ASSERT_EQ(a.hasard.etat(), b.hasard.etat());
        for (int t = 0; t < 400 && a.nb_arrives < a.nb_vehicules; ++t) {
            SCOPED_TRACE(t);
            executer_tour(a);
            tour_sur_toute_la_grille(b);
            // Equal generator states show that both versions drew the same count of numbers in
            // this turn. It is checked first because a shifted draw would explain any later
            // difference.
            ASSERT_EQ(a.hasard.etat(), b.hasard.etat());
            comparer_parties(a, b);
            // The comparisons are mostly non-fatal, so the test stops here at the first bad turn
            // instead of repeating the gap over hundreds of turns.
            if (testing::Test::HasFailure()) return;
        }
        // Without one arrival the comparison would never have exercised the way cars leave the
        // grid.
        EXPECT_GT(a.nb_arrives, 0);
    }
}
