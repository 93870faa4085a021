// Trams : sorties permises par les voies depuis le côté d'entrée, classement sur les côtés
// touchés, choix, prévision, avance sur deux cases et service des arrêts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/pietons.hpp"
#include "engine/trams.hpp"
#include "model/aleatoire.hpp"

using namespace ormelune_core;

namespace {

// Ligne de tram 1 qui dessert les arrêts 1 et 2.
struct banc_trams {
    std::unique_ptr<ormelune> r = std::make_unique<ormelune>(false);

    banc_trams() {
        r->redimensionner_arrets_tram(2);
        r->redimensionner_trams(1);
        r->redimensionner_pietons(2);
        ligne& l = r->lignes_tram[0];
        l.nb_arrets = 2;
        l.arrets[0] = 1;
        l.arrets[1] = 2;
        t().num_ligne = 1;
        // The tests give their distances for stop 2, so the tram has to be heading there for them
        // to count.
        t().prochain_arret = 2;
        r->tour = 30;
    }

    voie& c(int x, int y) { return r->cellule(x, y); }
    tram& t() { return r->trams[0]; }

    // Voies de la case et distances à l'arrêt a par côté touché, dans l'ordre Nord, Est, Sud, Ouest.
    void voies(int x, int y, uint8_t morceaux, int a, const std::vector<int32_t>& distances) {
        voie& v = c(x, y);
        v.voie_tram = morceaux;
        // Gives the number of sides touched by the track. TRAM_NORD_SUD | TRAM_EST_SUD touches
        // North, East and South, so k = 3 and the list must hold at least three distances.
        const int k = v.nb_sorties_tram(0);
        // The table has a row per stop and a column per touched side. Stops other than a keep
        // DISTANCE_INDEFINIE.
        ASSERT_TRUE(v.distances_arrets_tram.allouer(r->nb_arrets_tram, k, 1, DISTANCE_INDEFINIE));
        for (int i = 0; i < k; ++i) v.distances_arrets_tram(a - 1, i) = static_cast<int16_t>(distances[std::size_t(i)]);
    }

    // Tête en (x, y), entrée en allant vers d, immobile depuis le tour précédent.
    void poser(int x, int y, int d) {
        tram& v = t();
        v.abscisse = x;
        v.ordonnee = y;
        v.direction = static_cast<uint8_t>(d);
        v.direction_entree = static_cast<uint8_t>(d);
        v.direction_entree_precedente = static_cast<uint8_t>(d);
        // One turn back means zero turns of standing still. It depends on r->tour, so a test that
        // changes the turn must do so before calling poser.
        v.tour_deplacement = r->tour - 1;
        c(x, y).num_tram = v.numero;
        // A tram covers two cells, and the tail lies opposite to its heading: with the head at
        // (50, 30) going NORD, it is at (50, 31).
        c(colonne_voisine(x, opposee(d)), ligne_voisine(y, opposee(d))).num_tram = v.numero;
    }

    void arret(int numero, int x, int y) {
        r->arrets_tram[std::size_t(numero - 1)].abscisse = x;
        r->arrets_tram[std::size_t(numero - 1)].ordonnee = y;
        c(x, y).num_arret_tram = numero;
        // The track is added with an OR so that pieces already on the cell are kept.
        c(x, y).voie_tram |= TRAM_EST_OUEST;
    }
};

}  // namespace

TEST(trams, au_carrefour_le_tram_prend_la_sortie_la_plus_proche_et_sur_egalite_le_tournant_decide) {
    struct cas {
        std::string nom;
        uint8_t morceaux;
        int entree;                     // direction du dernier pas
        std::vector<int32_t> distances; // par côté touché
        int tour;
        int attendue;
    };
    const uint8_t nord_sud_est_sud = TRAM_NORD_SUD | TRAM_EST_SUD;       // côtés N, E, S
    const uint8_t est_ouest_nord_ouest = TRAM_EST_OUEST | TRAM_NORD_OUEST; // côtés N, E, O
    // With equal distances the turn decides. For tram 1 coming from the west, turn 31 gives (1 + 1
    // + 31) mod 3 = 0 and East wins, while turns 30 and 32 give 2 and 1 and North wins. In the
    // last row South is closest at 1, but the tram came from there, so North at 5 beats East at 6.
    const std::vector<cas> table{
        {"venu du sud, le nord plus proche", nord_sud_est_sud, NORD, {3, 5, 9}, 30, NORD},
        {"venu du sud, l'est plus proche", nord_sud_est_sud, NORD, {5, 3, 9}, 30, EST},
        {"venu du sud, égalité, tour 30", nord_sud_est_sud, NORD, {4, 4, 9}, 30, NORD},
        {"venu du sud, égalité, tour 31", nord_sud_est_sud, NORD, {4, 4, 9}, 31, NORD},
        {"venu du sud, égalité, tour 32", nord_sud_est_sud, NORD, {4, 4, 9}, 32, NORD},
        // Venu de l'ouest : tout droit est l'Est, que l'ordre met après le Nord. Avec K = 3
        // côtés touchés et le tram 1, l'Est n'est devant que lorsque (1 + 1 + tour) mod 3 = 0.
        {"venu de l'ouest, égalité, tour 30", est_ouest_nord_ouest, EST, {4, 4, 9}, 30, NORD},
        {"venu de l'ouest, égalité, tour 31", est_ouest_nord_ouest, EST, {4, 4, 9}, 31, EST},
        {"venu de l'ouest, égalité, tour 32", est_ouest_nord_ouest, EST, {4, 4, 9}, 32, NORD},
        {"voie droite : la seule sortie malgré les distances", TRAM_NORD_SUD, NORD, {9, 1}, 30, NORD},
        {"retour le plus proche mais interdit", nord_sud_est_sud, NORD, {5, 6, 1}, 30, NORD},
    };
    for (const cas& k : table) {
        SCOPED_TRACE(k.nom);
        // A new bench for each row, so no track, turn or tram state carries over.
        banc_trams b;
        b.r->tour = k.tour;
        b.voies(50, 30, k.morceaux, 2, k.distances);
        b.poser(50, 30, k.entree);
        choisir_direction_tram(*b.r, b.t());
        EXPECT_EQ(b.t().direction, k.attendue);
    }
}

TEST(trams, le_tram_garde_sa_sortie_occupee_un_temps_puis_prend_la_suivante_mais_ignore_les_bus) {
    struct cas {
        std::string nom;
        int immobile;
        void (*devant)(banc_trams&);
        int attendue;
    };
    // With attente_avant_choix at 10, the tram still insists on North after 50 turns and turns
    // East at 51. A bus ahead, or its own next stop, keeps it waiting even at 500.
    const std::vector<cas> table{
        {"voiture au nord, attente 50", 50, [](banc_trams& b) { b.c(50, 29).num_vehicule = 1; }, NORD},
        {"voiture au nord, attente 51", 51, [](banc_trams& b) { b.c(50, 29).num_vehicule = 1; }, EST},
        {"autre tram au nord, attente 51", 51, [](banc_trams& b) { b.c(50, 29).num_tram = 2; }, EST},
        {"bus au nord, attente 500", 500, [](banc_trams& b) { b.c(50, 29).num_bus = 1; }, NORD},
        {"son prochain arrêt occupé au nord", 500,
         [](banc_trams& b) {
             b.c(50, 29).num_vehicule = 1;
             b.c(50, 29).num_arret_tram = 2;
         },
         NORD},
    };
    for (const cas& k : table) {
        SCOPED_TRACE(k.nom);
        banc_trams b;
        b.r->tour = 1000;
        b.r->attente_avant_choix = 10;
        b.voies(50, 30, TRAM_NORD_SUD | TRAM_EST_SUD, 2, {3, 5, 9});
        b.poser(50, 30, NORD);
        // Must follow poser, which sets this field to 999. For 51 turns of standing still the
        // value is 1000 - 1 - 51 = 948.
        b.t().tour_deplacement = 1000 - 1 - k.immobile;
        k.devant(b);
        choisir_direction_tram(*b.r, b.t());
        EXPECT_EQ(b.t().direction, k.attendue);
    }
}

TEST(trams, un_tram_dont_le_cote_d_entree_ne_mene_nulle_part_reste_sans_direction) {
    banc_trams b;
    // The tram went north, so it entered by the south side, and an East-West track does not touch
    // that side.
    b.voies(50, 30, TRAM_EST_OUEST, 2, {3, 5});
    b.poser(50, 30, NORD);
    choisir_direction_tram(*b.r, b.t());
    EXPECT_EQ(b.t().direction, AUCUNE);
}

TEST(trams, sans_cote_d_entree_toutes_les_voies_sont_permises_et_deviennent_ses_directions) {
    banc_trams b;
    b.voies(50, 30, TRAM_NORD_SUD, 2, {9, 1});
    b.poser(50, 30, NORD);
    // Zero means no known entry side, and has to be written after poser, which fills both fields.
    // With no way back to forbid, South at distance 1 beats North at 9, although a tram entering
    // northwards on this same track must continue north.
    b.t().direction_entree = 0;
    b.t().direction_entree_precedente = 0;
    choisir_direction_tram(*b.r, b.t());
    EXPECT_EQ(b.t().direction, SUD);
    EXPECT_EQ(b.t().direction_entree, SUD);
    EXPECT_EQ(b.t().direction_entree_precedente, SUD);
}

TEST(trams, la_prevision_part_du_cote_par_lequel_le_tram_entrera) {
    struct cas {
        std::string nom;
        std::vector<int32_t> distances;
        uint8_t tout_droit;
        int attendue;
    };
    const std::vector<cas> table{
        {"le nord plus proche", {3, 5, 1}, 0, NORD},
        {"l'est plus proche", {5, 3, 1}, 0, EST},
        {"tout droit", {5, 3, 1}, 1, NORD},
    };
    for (const cas& k : table) {
        SCOPED_TRACE(k.nom);
        banc_trams b;
        // The head is one cell short of the junction at (50, 30), whose exits are being forecast.
        // South has distance 1 in each row but is never the answer, since the tram will enter by
        // that side.
        b.poser(50, 31, NORD);
        b.voies(50, 30, TRAM_NORD_SUD | TRAM_EST_SUD, 2, k.distances);
        // When set, this flag overrides the distances: the last row gives North at 5 although East
        // is at 3.
        b.c(50, 30).tout_droit = k.tout_droit;
        // A car beyond the junction must not change the forecast, unlike the real choice of
        // direction.
        b.c(50, 29).num_vehicule = 1;
        EXPECT_EQ(prevoir_sortie_tram(*b.r, b.t()), k.attendue);
    }
}

TEST(trams, le_tram_libere_seulement_sa_propre_queue_et_la_reporte_sur_son_ancienne_tete) {
    banc_trams b;
    b.poser(50, 30, NORD);
    // Overwrites the tail that poser has just marked, hence the order.
    b.c(50, 31).num_tram = 7;  // la case derrière n'est pas la sienne
    b.t().distance_depuis_arret = 2;
    voie& x = b.c(50, 29);
    x.num_tram = 1;
    avancer_tram(*b.r, b.t(), x);
    // A cell is freed only if it carries the tram's own number, so the 7 survives.
    EXPECT_EQ(b.c(50, 31).num_tram, 7);
    // The old head becomes the tail and keeps the number.
    EXPECT_EQ(b.c(50, 30).num_tram, 1);
    EXPECT_EQ(b.c(50, 29).num_tram, 1);
    EXPECT_EQ(b.t().ordonnee, 29);
    EXPECT_EQ(b.t().distance_depuis_arret, 3);

    // Un virage : la queue à libérer suit la direction d'entrée, pas la nouvelle direction.
    b.t().direction = EST;
    // The head goes from (50, 29) to (51, 29). The tail to free is (50, 30), south of the old head
    // because it was entered going NORD; working from EST would point at (49, 29) instead.
    voie& y = b.c(51, 29);
    y.num_tram = 1;
    avancer_tram(*b.r, b.t(), y);
    EXPECT_EQ(b.c(50, 30).num_tram, 0);
    EXPECT_EQ(b.c(50, 29).num_tram, 1);
    EXPECT_EQ(b.c(51, 29).num_tram, 1);
    EXPECT_EQ(b.t().direction_entree, EST);
    // Entry directions shift by one: NORD moves to the previous field and EST takes its place.
    EXPECT_EQ(b.t().direction_entree_precedente, NORD);
}

TEST(trams, a_l_arret_le_tram_echange_ses_passagers_sauf_au_placement_avant_le_premier_tour) {
    struct cas {
        std::string nom;
        int tour;
        bool monte;
    };
    for (const cas& k : std::vector<cas>{{"placement au tour 0", 0, false}, {"arrivée au tour 30", 30, true}}) {
        SCOPED_TRACE(k.nom);
        banc_trams b;
        b.r->tour = k.tour;
        b.arret(2, 51, 30);
        pieton& p = b.r->pietons[0];
        p.abscisse = 51;
        // The pedestrian waits on the cell just south of the stop cell (51, 30).
        p.ordonnee = 31;
        p.attend_tram = 1;
        p.num_arret_tram = 2;
        ajouter_pieton(b.c(51, 31), p);
        tram& t = b.t();
        t.direction = t.direction_entree = t.direction_entree_precedente = EST;
        avancer_tram(*b.r, t, b.c(51, 30));
        EXPECT_EQ(t.dernier_arret, 2);
        // The line has only two stops, so after stop 2 the next one wraps round to stop 1.
        EXPECT_EQ(t.prochain_arret, 1);
        // The departure is set three turns after arrival: turn 3 for the placement, turn 33 for
        // the normal case. Only the exchange of passengers depends on the turn being past 0.
        EXPECT_EQ(t.tour_depart_arret, k.tour + 3);
        EXPECT_EQ(b.c(50, 30).num_tram, 1);
        EXPECT_EQ(b.c(51, 30).num_tram, 1);
        EXPECT_EQ(p.num_tram, k.monte ? 1 : 0);
        EXPECT_EQ(t.nb_personnes, k.monte ? 1 : 0);
    }
}

TEST(trams, des_numeros_et_positions_hors_bornes_ne_sortent_pas_des_tableaux) {
    banc_trams b;
    tram& t = b.t();
    t.num_ligne = 0;
    t.prochain_arret = 40;
    b.voies(50, 30, TRAM_NORD_SUD, 2, {3, 5});
    b.poser(50, 30, NORD);
    b.c(50, 29).num_arret_tram = 40;
    choisir_direction_tram(*b.r, t);
    // The distances for stop 40 cannot be used, but the track leaves a single exit from the south
    // side, so the tram still gets a direction.
    EXPECT_EQ(t.direction, NORD);
    avancer_tram(*b.r, t, b.c(50, 29));
    // A stop number outside the table is not served, so the last stop stays at 0.
    EXPECT_EQ(t.dernier_arret, 0);

    // Both coordinates are off the grid, and both functions must answer AUCUNE instead of indexing
    // a cell.
    t.abscisse = -7;
    t.ordonnee = 400;
    choisir_direction_tram(*b.r, t);
    EXPECT_EQ(t.direction, AUCUNE);
    EXPECT_EQ(prevoir_sortie_tram(*b.r, t), AUCUNE);
}
