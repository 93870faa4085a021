// Bus : sortie du dépôt, avance sur deux cases, service des arrêts, choix et prévision de la
// sortie, montées et descentes des passagers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/bus.hpp"
#include "engine/pietons.hpp"
#include "engine/transports.hpp"
#include "model/aleatoire.hpp"

using namespace ormelune_core;

namespace {

// Le générateur du réseau du banc en cours : les tirages des tests se lisent sur lui.
generateur* hasard_du_banc = nullptr;
// These three wrappers go through the pointer set by the last banc_bus built, so they are valid
// only after a bench exists and while it lives.
uint64_t etat_aleatoire() { return hasard_du_banc->etat(); }
void definir_etat_aleatoire(uint64_t etat) { hasard_du_banc->definir_etat(etat); }
int aleatoire(int n) { return hasard_du_banc->aleatoire(n); }

// Une ligne de bus 1 qui dessert les arrêts 4, 7 et 2 ; chaque banc a son réseau, donc son
// générateur.
struct banc_bus {
    std::unique_ptr<ormelune> r = std::make_unique<ormelune>(false);

    explicit banc_bus(int nb_bus = 1) {
        hasard_du_banc = &r->hasard;
        r->redimensionner_arrets_bus(8);
        r->redimensionner_bus(nb_bus);
        r->redimensionner_pietons(6);
        ligne& l = r->lignes_bus[0];
        l.nb_arrets = 3;
        l.arrets = {4, 7, 2};
        for (bus& b : r->les_bus) {
            b.num_ligne = 1;
            b.prochain_arret = 4;
        }
        r->tour = 20;
    }

    voie& c(int x, int y) { return r->cellule(x, y); }
    // Numbers start at 1 and table indexes at 0, hence the shift; number 0 stands for no bus on a
    // cell.
    bus& b(int numero = 1) { return r->les_bus[std::size_t(numero - 1)]; }
    pieton& p(int numero) { return r->pietons[std::size_t(numero - 1)]; }

    // Links the stop both ways: the table gives the position of its head, the cell gives its
    // number. A stop is served only when both agree. The exit to the East is added with |= so that
    // exits already set on the cell remain.
    void arret(int numero, int x, int y) {
        r->arrets_bus[std::size_t(numero - 1)].abscisse = x;
        r->arrets_bus[std::size_t(numero - 1)].ordonnee = y;
        c(x, y).num_arret_bus = numero;
        c(x, y).directions |= bit_direction(EST);
    }

    // Tête en (x, y), entrée dans sa case en allant vers d ; la queue est derrière.
    void poser(bus& v, int x, int y, int d) {
        v.abscisse = x;
        v.ordonnee = y;
        v.direction = static_cast<uint8_t>(d);
        v.direction_entree = static_cast<uint8_t>(d);
        // With both entry directions equal to d, the bus has been going straight, which matches
        // the tail set just below: for (10, 10) towards EST, the tail is (9, 10).
        v.direction_entree_precedente = static_cast<uint8_t>(d);
        c(x, y).num_bus = v.numero;
        c(colonne_voisine(x, opposee(d)), ligne_voisine(y, opposee(d))).num_bus = v.numero;
    }

    // Le pas que fait la seconde passe d'un tour : la case reçoit le numéro, puis le bus avance.
    void avancer(bus& v) {
        // The target comes from the direction the bus holds before the step, so a test that wants
        // another path must set v.direction first.
        voie& x = c(colonne_voisine(v.abscisse, v.direction), ligne_voisine(v.ordonnee, v.direction));
        x.num_bus = v.numero;
        avancer_bus(*r, v, x);
    }

    pieton& sur_case(int numero, int x, int y) {
        pieton& q = p(numero);
        q.abscisse = x;
        q.ordonnee = y;
        q.direction = NORD;
        ajouter_pieton(c(x, y), q);
        return q;
    }
    // Keeps the two sides of a ride in step: the passenger holds the bus number and the bus counts
    // one more person. An arret_demande of 1 means the passenger already wants to get off; with 0
    // he has to draw at the stop.
    pieton& a_bord(int numero, bus& v, uint8_t arret_demande) {
        pieton& q = p(numero);
        q.num_bus = v.numero;
        q.arret_demande = arret_demande;
        ++v.nb_personnes;
        return q;
    }

    // Sorties de la case avec leur distance à l'arrêt a, dans l'ordre Nord, Est, Sud, Ouest.
    void sorties(int x, int y, unsigned masque, int a, const std::vector<int32_t>& distances) {
        voie& v = c(x, y);
        // The mask replaces the exits of the cell, and must be set before the allocation because
        // nb_sorties() gives the number of columns.
        v.directions = static_cast<uint8_t>(masque);
        ASSERT_TRUE(v.distances_arrets_bus.allouer(r->nb_arrets_bus, v.nb_sorties(), 1, DISTANCE_INDEFINIE));
        // Column i is the i-th open exit, not the direction itself: with N | E, column 0 is North
        // and column 1 is East. The vector needs one value per open exit. Rows of the other stops
        // stay at DISTANCE_INDEFINIE.
        for (int i = 0; i < v.nb_sorties(); ++i) v.distances_arrets_bus(a - 1, i) = static_cast<int16_t>(distances[std::size_t(i)]);
    }
};

// Looks at the next draw without using it up: the state is saved, the draw made, then the state
// put back.
int prochain_tirage(int n) {
    const uint64_t etat = etat_aleatoire();
    const int valeur = aleatoire(n);
    definir_etat_aleatoire(etat);
    return valeur;
}

// Uses up draws until the next one has the wanted outcome, and leaves that one for the code under
// test. With proba 25, a value of 24 succeeds and 25 fails. proba must lie strictly between 0 and
// 100, or one of the two outcomes could never come and the loop would not end.
void amener_tirage(bool reussi, int proba) {
    while ((prochain_tirage(100) < proba) != reussi) aleatoire(100);
}

constexpr unsigned N = 1, E = 2, S = 4, O = 8;

}  // namespace

// Each case builds its own bench, so cells occupied by one step do not leak into the next case.
TEST(bus, a_son_prochain_arret_le_bus_s_arrete_la_duree_prevue_et_vise_l_arret_suivant_de_la_ligne) {
    struct cas {
        int atteint;
        int suivant;
    };
    // Ligne 4, 7, 2 : après le dernier arrêt, le premier.
    for (const cas& k : std::vector<cas>{{4, 7}, {7, 2}, {2, 4}}) {
        SCOPED_TRACE(k.atteint);
        banc_bus banc;
        bus& b = banc.b();
        banc.poser(b, 10, 10, EST);
        banc.arret(k.atteint, 11, 10);
        b.prochain_arret = k.atteint;
        // The two counters start at different values to tell them apart: the total goes from 8 to
        // 9, while the distance since the stop falls from 5 to 0 instead of reaching 6.
        b.distance = 8;
        b.distance_depuis_arret = 5;
        banc.avancer(b);
        EXPECT_EQ(b.abscisse, 11);
        EXPECT_EQ(b.dernier_arret, k.atteint);
        EXPECT_EQ(b.prochain_arret, k.suivant);
        EXPECT_EQ(b.tour_arrivee_arret, 20);
        // Arrival at turn 20 plus a stop of three turns.
        EXPECT_EQ(b.tour_depart_arret, 23);
        EXPECT_EQ(b.distance_depuis_arret, 0);
        EXPECT_EQ(b.distance, 9);
        EXPECT_EQ(b.tour_deplacement, 20);
        // L'ancienne tête devient la queue ; seule l'ancienne queue se libère.
        EXPECT_EQ(banc.c(9, 10).num_bus, 0);
        EXPECT_EQ(banc.c(10, 10).num_bus, 1);
        EXPECT_EQ(banc.c(11, 10).num_bus, 1);
    }
}

TEST(bus, un_bus_ne_s_arrete_qu_a_la_tete_de_son_prochain_arret_et_compte_les_autres_pas) {
    struct cas {
        std::string nom;
        int arret_case;
        bool tete_ailleurs;
    };
    const std::vector<cas> table{
        {"arrêt de la ligne qui n'est pas le prochain", 7, false},
        {"case du prochain arrêt qui n'en est pas la tête", 4, true},
    };
    for (const cas& k : table) {
        SCOPED_TRACE(k.nom);
        banc_bus banc;
        bus& b = banc.b();
        banc.poser(b, 10, 10, EST);
        banc.arret(k.arret_case, 11, 10);
        // The cell (11, 10) still carries number 4, but the table now puts the head at (12, 10):
        // the number alone must not trigger the stop.
        if (k.tete_ailleurs) banc.r->arrets_bus[std::size_t(k.arret_case - 1)].abscisse = 12;
        b.distance_depuis_arret = 5;
        banc.avancer(b);
        EXPECT_EQ(b.abscisse, 11);
        // An ordinary step adds one, 5 + 1 = 6, where a served stop would have reset the counter
        // to 0.
        EXPECT_EQ(b.distance_depuis_arret, 6);
        EXPECT_EQ(b.dernier_arret, 0);
        EXPECT_EQ(b.prochain_arret, 4);
        EXPECT_EQ(b.tour_depart_arret, 0);
    }
}

// nb_bus_sortis is both the number of buses already out and the index of the next one to leave,
// which is what gives the order. It moves only when a bus really takes the cell.
TEST(bus, le_depot_libere_un_bus_par_tour_dans_l_ordre_et_seulement_sur_une_case_libre) {
    banc_bus banc(3);
    ormelune& r = *banc.r;
    placer_depot(r.depot, 20, 20);
    banc.c(20, 20).directions = E;
    banc.c(20, 20).num_vehicule = 5;

    sortir_bus_depot(r);
    EXPECT_EQ(r.depot.nb_bus_sortis, 0);
    // An abscissa of -1 marks a bus that is not on the grid.
    EXPECT_EQ(banc.b(1).abscisse, -1);

    banc.c(20, 20).num_vehicule = 0;
    sortir_bus_depot(r);
    EXPECT_EQ(r.depot.nb_bus_sortis, 1);
    EXPECT_EQ(banc.b(1).abscisse, 20);
    EXPECT_EQ(banc.b(1).ordonnee, 20);
    EXPECT_EQ(banc.b(1).tour_sortie_depot, 20);
    EXPECT_EQ(banc.c(20, 20).num_bus, 1);

    // Le bus qui vient de sortir tient la case : le suivant attend.
    sortir_bus_depot(r);
    EXPECT_EQ(r.depot.nb_bus_sortis, 1);
    EXPECT_EQ(banc.b(2).abscisse, -1);

    // With all three buses out and the cell emptied on the next line, only the count can prevent a
    // fourth exit.
    r.depot.nb_bus_sortis = 3;
    banc.c(20, 20).num_bus = 0;
    sortir_bus_depot(r);
    EXPECT_EQ(r.depot.nb_bus_sortis, 3);
}

// A bus that has just left the depot holds a single cell and has no tail yet. Its first step must
// therefore free nothing, and its second step must free the depot cell, by then its real tail.
TEST(bus, un_bus_frais_sorti_du_depot_n_efface_pas_la_case_derriere_le_depot) {
    banc_bus banc(2);
    ormelune& r = *banc.r;
    placer_depot(r.depot, 20, 20);
    banc.c(20, 20).directions = E;
    banc.c(19, 20).num_bus = 2;  // un autre bus se tient derrière le dépôt

    sortir_bus_depot(r);
    bus& b = banc.b(1);
    choisir_direction_bus(r, b);
    EXPECT_EQ(b.direction, EST);
    // The entry directions have to follow the chosen exit too, as they tell where the tail lies
    // when the bus moves.
    EXPECT_EQ(b.direction_entree, EST);
    EXPECT_EQ(b.direction_entree_precedente, EST);

    r.tour = 21;
    banc.avancer(b);
    // The bus going East would have its tail at (19, 20), where bus 2 stands: that number must
    // survive the first step.
    EXPECT_EQ(banc.c(19, 20).num_bus, 2);
    EXPECT_EQ(banc.c(20, 20).num_bus, 1);
    EXPECT_EQ(banc.c(21, 20).num_bus, 1);

    r.tour = 22;
    banc.avancer(b);
    EXPECT_EQ(banc.c(20, 20).num_bus, 0);
    EXPECT_EQ(banc.c(19, 20).num_bus, 2);
}

// The threshold is five times attente_avant_choix, so 5 × 10 = 50 turns here, and it is strict: at
// 50 the bus keeps the North, at 51 it takes the East. The wait does not count when the occupied
// cell is its own next stop, nor when every exit is blocked.
TEST(bus, un_bus_garde_sa_meilleure_sortie_occupee_cinq_fois_plus_longtemps_qu_une_voiture) {
    struct cas {
        std::string nom;
        int immobile;  // tour − tour_deplacement − 1
        void (*devant)(banc_bus&);
        int attendue;
    };
    const std::vector<cas> table{
        {"voiture devant, attente 50", 50, [](banc_bus& b) { b.c(30, 29).num_vehicule = 1; }, NORD},
        {"voiture devant, attente 51", 51, [](banc_bus& b) { b.c(30, 29).num_vehicule = 1; }, EST},
        {"autre bus devant, attente 51", 51, [](banc_bus& b) { b.c(30, 29).num_bus = 2; }, EST},
        {"son prochain arrêt occupé devant", 500,
         [](banc_bus& b) {
             b.c(30, 29).num_vehicule = 1;
             b.c(30, 29).num_arret_bus = 4;
         },
         NORD},
        {"un tram devant ne compte pas", 500, [](banc_bus& b) { b.c(30, 29).num_tram = 1; }, NORD},
        {"tout bouché : retour à la meilleure", 500,
         [](banc_bus& b) {
             b.c(30, 29).num_vehicule = 1;
             b.c(31, 30).num_vehicule = 2;
         },
         NORD},
    };
    for (const cas& k : table) {
        SCOPED_TRACE(k.nom);
        banc_bus banc;
        bus& b = banc.b();
        banc.r->tour = 1000;
        banc.r->attente_avant_choix = 10;
        // North is the better exit, 3 against 5, so an answer of EST can come only from giving up
        // on the occupied cell.
        banc.sorties(30, 30, N | E, 4, {3, 5});
        banc.poser(b, 30, 30, NORD);
        // Inverts the formula of the field: for a wait of 50, 1000 - 1 - 50 = 949, and 1000 - 949
        // - 1 gives 50 again.
        b.tour_deplacement = 1000 - 1 - k.immobile;
        k.devant(banc);
        choisir_direction_bus(*banc.r, b);
        EXPECT_EQ(b.direction, k.attendue);
    }
}

TEST(bus, le_choix_du_bus_departage_les_ex_aequo_par_sa_direction_precedente_et_respecte_le_tout_droit) {
    struct cas {
        std::string nom;
        int tour;
        uint8_t tout_droit;
        int attendue;
    };
    // Deux sorties à égale distance ; le bus visait l'Est, il était entré en allant au Nord.
    const std::vector<cas> table{
        {"numéro tournant de l'Est nul : il continue vers l'Est", 100, 0, EST},
        {"numéro tournant de l'Est maximal : rang partagé, le Nord d'abord", 101, 0, NORD},
        {"tout droit : seule la direction d'entrée", 100, 1, NORD},
    };
    for (const cas& k : table) {
        SCOPED_TRACE(k.nom);
        banc_bus banc;
        bus& b = banc.b();
        banc.r->tour = k.tour;
        banc.sorties(30, 30, N | E, 4, {6, 6});
        banc.c(30, 30).tout_droit = k.tout_droit;
        banc.poser(b, 30, 30, NORD);
        // Must come after poser, which sets the direction to the entry direction; here the two
        // have to differ.
        b.direction = EST;
        // The bus moved on the previous turn, so its wait is 0 and cannot influence the choice.
        b.tour_deplacement = k.tour - 1;
        choisir_direction_bus(*banc.r, b);
        EXPECT_EQ(b.direction, k.attendue);
    }
}

// The bus at (40, 40) aims East, so the forecast is about the exits of (41, 40). North wins with 2
// against 7 although a vehicle stands on (41, 39). When the cell imposes straight on, the entry
// direction SUD wins in spite of its longer distance.
TEST(bus, la_prevision_classe_les_sorties_de_la_case_suivante_sans_regarder_l_occupation) {
    struct cas {
        std::string nom;
        int direction;
        uint8_t tout_droit;
        int attendue;
    };
    const std::vector<cas> table{
        {"la plus proche de l'arrêt", EST, 0, NORD},
        {"tout droit : la direction d'entrée du bus", EST, 1, SUD},
        {"sans direction", AUCUNE, 0, AUCUNE},
    };
    for (const cas& k : table) {
        SCOPED_TRACE(k.nom);
        banc_bus banc;
        bus& b = banc.b();
        banc.poser(b, 40, 40, SUD);
        b.direction = static_cast<uint8_t>(k.direction);
        banc.sorties(41, 40, N | S, 4, {2, 7});
        banc.c(41, 40).tout_droit = k.tout_droit;
        banc.c(41, 39).num_vehicule = 3;
        EXPECT_EQ(prevoir_sortie_bus(*banc.r, b), k.attendue);
    }
}

// The limit is 100 people on board: at 99 one more gets in and the count reaches 100, at 100
// nobody does.
TEST(bus, un_bus_plein_laisse_les_pietons_a_l_arret) {
    struct cas {
        std::string nom;
        int a_bord;
        bool monte;
    };
    for (const cas& k : std::vector<cas>{{"une place libre", 99, true}, {"plein", 100, false}}) {
        SCOPED_TRACE(k.nom);
        banc_bus banc;
        bus& b = banc.b();
        banc.poser(b, 10, 10, EST);
        banc.arret(4, 11, 10);
        b.nb_personnes = k.a_bord;
        // The pedestrian waits North of the stop, on the left of a bus going East: boarding is not
        // limited to the right-hand cell used for getting off.
        pieton& p = banc.sur_case(1, 11, 9);
        p.attend_bus = 1;
        p.num_arret_bus = 4;
        banc.avancer(b);
        EXPECT_EQ(b.nb_personnes, k.monte ? 100 : k.a_bord);
        EXPECT_EQ(p.num_bus, k.monte ? 1 : 0);
        EXPECT_EQ(p.attend_bus, k.monte ? 0 : 1);
        // Someone on board has no position on the grid, hence -1, and must also have left the
        // count of his old cell.
        EXPECT_EQ(p.abscisse, k.monte ? -1 : 11);
        EXPECT_EQ(banc.c(11, 9).nb_pietons, k.monte ? 0 : 1);
    }
}

// Two pedestrians fill a cell. From (11, 10) the search goes on to (11, 9), also full, then to
// (11, 8), which has room. A search by growing distance would have found (12, 10) first, as it
// touches the pavement.
TEST(bus, sur_un_trottoir_plein_le_passager_descend_a_la_premiere_place_libre_en_profondeur) {
    banc_bus banc;
    bus& b = banc.b();
    banc.poser(b, 10, 11, NORD);
    banc.arret(4, 10, 10);
    // Le trottoir (à droite, donc à l'Est de la tête) et sa voisine du Nord sont pleins ;
    // la voisine de l'Est est libre, mais la recherche va d'abord au bout du Nord.
    banc.sur_case(1, 11, 10);
    banc.sur_case(2, 11, 10);
    banc.sur_case(3, 11, 9);
    banc.sur_case(4, 11, 9);
    pieton& p = banc.a_bord(5, b, 1);

    banc.avancer(b);
    EXPECT_EQ(p.abscisse, 11);
    EXPECT_EQ(p.ordonnee, 8);
    EXPECT_EQ(p.num_bus, 0);
    EXPECT_EQ(p.arret_demande, 0);
    EXPECT_EQ(b.nb_personnes, 0);
    EXPECT_EQ(banc.c(11, 8).nb_pietons, 1);
    EXPECT_EQ(banc.c(12, 10).nb_pietons, 0);
}

TEST(bus, un_passager_sans_place_pour_descendre_reste_a_bord_avec_son_souhait) {
    banc_bus banc;
    bus& b = banc.b();
    banc.poser(b, 10, 11, NORD);
    banc.arret(4, 10, 10);
    banc.sur_case(1, 11, 10);
    banc.sur_case(2, 11, 10);
    // Giving exits to these cells makes them roads, where no pedestrian can be set down. The
    // fourth neighbour of the pavement is the stop itself, so the search has nowhere left to go.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{11, 9}, {12, 10}, {11, 11}}) banc.c(x, y).directions = E;
    pieton& p = banc.a_bord(5, b, 1);

    banc.avancer(b);
    EXPECT_EQ(p.num_bus, 1);
    EXPECT_EQ(p.arret_demande, 1);
    EXPECT_EQ(p.abscisse, -1);
    EXPECT_EQ(b.nb_personnes, 1);
}

// Stops 4 and 7 follow each other on the line and on the grid, so two steps serve both. The failed
// draw leaves arret_demande at 0, which is what makes the passenger draw again.
TEST(bus, un_passager_dont_le_tirage_echoue_tire_a_nouveau_a_l_arret_suivant) {
    banc_bus banc;
    bus& b = banc.b();
    banc.r->proba_arret_demande_bus = 25;
    banc.poser(b, 10, 10, EST);
    banc.arret(4, 11, 10);
    banc.arret(7, 12, 10);
    pieton& p = banc.a_bord(1, b, 0);

    // Must stay right before avancer: any draw in between would shift the prepared one. A single
    // passenger is on board, so a single draw is at stake.
    amener_tirage(false, 25);
    banc.avancer(b);
    EXPECT_EQ(p.arret_demande, 0);
    EXPECT_EQ(p.num_bus, 1);

    banc.r->tour = 30;
    amener_tirage(true, 25);
    banc.avancer(b);
    EXPECT_EQ(b.dernier_arret, 7);
    EXPECT_EQ(p.num_bus, 0);
    EXPECT_EQ(p.abscisse, 12);
    EXPECT_EQ(p.ordonnee, 11);
}

// A draw is used up even if it cannot succeed, so the sequence of the generator does not depend on
// the probability. The passenger who already asked for the stop draws nothing: exactly one draw is
// expected for the two people.
TEST(bus, chaque_passager_sans_souhait_tire_meme_a_probabilite_nulle) {
    banc_bus banc;
    bus& b = banc.b();
    banc.r->proba_arret_demande_bus = 0;
    banc.poser(b, 10, 10, EST);
    banc.arret(4, 11, 10);
    pieton& reste = banc.a_bord(1, b, 0);
    pieton& descend = banc.a_bord(2, b, 1);

    // Computes the state that one draw would leave, then rewinds, so that the step starts from the
    // same state.
    const uint64_t avant = etat_aleatoire();
    aleatoire(100);
    const uint64_t apres_un_tirage = etat_aleatoire();
    definir_etat_aleatoire(avant);

    banc.avancer(b);
    EXPECT_EQ(etat_aleatoire(), apres_un_tirage);
    EXPECT_EQ(reste.num_bus, 1);
    EXPECT_EQ(descend.num_bus, 0);
}

TEST(bus, des_numeros_et_positions_hors_bornes_ne_sortent_pas_des_tableaux) {
    banc_bus banc(2);
    ormelune& r = *banc.r;
    bus& b = banc.b(1);
    b.num_ligne = 42;
    b.prochain_arret = 999;
    banc.sorties(10, 10, E, 4, {3});
    banc.poser(b, 10, 10, EST);
    // The cell and the bus agree on number 999, so comparing the numbers is not enough: the table
    // holds 8 stops and must not be read at index 998.
    banc.c(11, 10).num_arret_bus = 999;
    choisir_direction_bus(r, b);
    EXPECT_EQ(b.direction, EST);
    // The next cell, (11, 10), has no exit, so there is nothing to forecast.
    EXPECT_EQ(prevoir_sortie_bus(r, b), AUCUNE);
    banc.avancer(b);
    EXPECT_EQ(b.dernier_arret, 0);
    EXPECT_EQ(b.abscisse, 11);

    bus& hors = banc.b(2);
    hors.abscisse = 500;
    hors.ordonnee = 3;
    hors.direction = 9;
    choisir_direction_bus(r, hors);
    EXPECT_EQ(hors.direction, AUCUNE);
    EXPECT_EQ(prevoir_sortie_bus(r, hors), AUCUNE);

    // Plus de bus annoncés que de bus créés, puis un dépôt hors de la grille.
    r.nb_bus = 5;
    placer_depot(r.depot, 20, 20);
    // Two buses exist but five are announced: the next index, 2, is below nb_bus yet beyond the
    // table.
    r.depot.nb_bus_sortis = 2;
    sortir_bus_depot(r);
    EXPECT_EQ(r.depot.nb_bus_sortis, 2);
    placer_depot(r.depot, 150, 3);
    r.depot.nb_bus_sortis = 0;
    sortir_bus_depot(r);
    EXPECT_EQ(r.depot.nb_bus_sortis, 0);

    pieton& p = banc.p(1);
    p.num_bus = 999;
    // Getting off succeeds even when the bus number matches no bus, and the number is cleared.
    EXPECT_TRUE(descendre_pieton(r, banc.c(30, 30), p));
    EXPECT_EQ(p.num_bus, 0);
}

TEST(bus, le_passager_descend_sur_la_case_a_droite_du_sens_de_marche_quel_qu_il_soit) {
    struct cas {
        std::string nom;
        int direction;
        int dx, dy;  // place du trottoir par rapport à l'arrêt
    };
    const std::vector<cas> table{
        {"vers le nord : à l'est", NORD, 1, 0},
        {"vers l'est : au sud", EST, 0, 1},
        {"vers le sud : à l'ouest", SUD, -1, 0},
        {"vers l'ouest : au nord", OUEST, 0, -1},
    };
    for (const cas& k : table) {
        SCOPED_TRACE(k.nom);
        banc_bus banc;
        bus& b = banc.b();
        banc.arret(4, 50, 30);
        // Puts the head one step before the stop, whatever the direction: towards EST it starts at
        // (49, 30), moves to (50, 30), and the passenger lands on (50, 31).
        banc.poser(b, colonne_voisine(50, opposee(k.direction)), ligne_voisine(30, opposee(k.direction)), k.direction);
        pieton& p = banc.a_bord(1, b, 1);
        banc.avancer(b);
        EXPECT_EQ(p.abscisse, 50 + k.dx);
        EXPECT_EQ(p.ordonnee, 30 + k.dy);
    }
}
