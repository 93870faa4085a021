// Piétons : demi-pas, blocages et demi-tours, recherches sur le côté, attente aux arrêts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/pietons.hpp"
#include "engine/transports.hpp"
#include "model/aleatoire.hpp"

using namespace ormelune_core;

namespace {

// Le générateur du réseau du banc en cours : les tirages des tests se lisent sur lui.
generateur* hasard_du_banc = nullptr;
// Reads through the pointer set by the latest bench constructed, so a bench must be alive when
// this or the two helpers below are called.
uint64_t etat_aleatoire() { return hasard_du_banc->etat(); }
void definir_etat_aleatoire(uint64_t etat) { hasard_du_banc->definir_etat(etat); }
int aleatoire(int n) { return hasard_du_banc->aleatoire(n); }

// Un trottoir nu au milieu de la grille ; les recherches sont coupées (probabilités nulles)
// sauf quand un test les règle. Chaque banc a son réseau, donc son générateur.
struct banc_pietons {
    std::unique_ptr<ormelune> r = std::make_unique<ormelune>(false);

    // With every search probability at zero, a visit draws no number for a search, which lets
    // tests check that the generator state is untouched. Turn 20 goes with the default last move
    // of 19 in poser: a pedestrian just placed has not yet acted this turn.
    explicit banc_pietons(int nb = 3) {
        hasard_du_banc = &r->hasard;
        r->redimensionner_pietons(nb);
        r->proba_passage_pietons = 0;
        r->proba_dir_arret_bus = 0;
        r->proba_dir_arret_tram = 0;
        r->tour = 20;
    }

    voie& c(int x, int y) { return r->cellule(x, y); }
    // Pedestrian numbers start at 1 while the vector starts at 0; in a cell's slots, 0 means
    // nobody.
    pieton& p(int numero) { return r->pietons[std::size_t(numero - 1)]; }

    // Sets position, direction and half-step before registering the pedestrian in its cell, so
    // that both sides agree. The returned reference points into the network's pedestrian vector
    // and would dangle if that vector were resized.
    pieton& poser(int numero, int x, int y, int d, int demi_case, int tour_deplacement = 19) {
        pieton& q = p(numero);
        q.abscisse = x;
        q.ordonnee = y;
        q.direction = d;
        q.demi_case = demi_case;
        q.tour_deplacement = tour_deplacement;
        ajouter_pieton(c(x, y), q);
        return q;
    }
    // Any non-zero set of directions makes the cell a road; EST is only a convenient value.
    // Without the crossing flag that passage adds, pedestrians may not enter it.
    void route(int x, int y) { c(x, y).directions = bit_direction(EST); }
    void passage(int x, int y) {
        route(x, y);
        c(x, y).passage_pietons = 1;
    }
    // Visits a single cell, not the whole grid. A test must therefore call it for the cell the
    // pedestrian stands in at that moment, and advance the turn itself.
    void jouer(int x, int y) { deplacer_pietons_case(*r, c(x, y)); }
};

// Le prochain tirage, sans le consommer : les attendus se calculent en rejouant le générateur.
int prochain_tirage(int n) {
    // Saving and restoring the state makes the draw a pure look-ahead: the code under test will
    // then receive the same value, provided its next draw uses the same bound n.
    const uint64_t etat = etat_aleatoire();
    const int valeur = aleatoire(n);
    definir_etat_aleatoire(etat);
    return valeur;
}

// Avance le générateur jusqu'à ce que le prochain aleatoire(100) réussisse (ou échoue) contre proba.
void amener_tirage(bool reussi, int proba) {
    while ((prochain_tirage(100) < proba) != reussi) aleatoire(100);
}

}  // namespace

// Half-step 0 is the entry of a cell and 1 its exit. Turn 20 takes the pedestrian from 0 to 1
// inside column 10; turn 21 takes it to half-step 0 of column 11. Visiting column 11 in that same
// turn must do nothing, because its last move is already stamped 21.
TEST(pietons, un_pieton_traverse_une_case_en_deux_tours_et_n_agit_qu_une_fois_par_tour) {
    banc_pietons b;
    pieton& p = b.poser(1, 10, 10, EST, 0);
    const uint64_t etat = etat_aleatoire();

    b.jouer(10, 10);
    EXPECT_EQ(p.abscisse, 10);
    EXPECT_EQ(p.demi_case, 1);
    EXPECT_EQ(p.distance, 1);
    EXPECT_EQ(p.tour_deplacement, 20);

    b.r->tour = 21;
    b.jouer(10, 10);
    b.jouer(11, 10);  // la case d'arrivée est visitée plus tard dans le même tour
    EXPECT_EQ(p.abscisse, 11);
    EXPECT_EQ(p.demi_case, 0);
    EXPECT_EQ(p.distance, 2);
    EXPECT_EQ(b.c(10, 10).nb_pietons, 0);
    EXPECT_EQ(b.c(11, 10).nb_pietons, 1);
    EXPECT_EQ(b.c(11, 10).num_pieton[0], 1);
    // Sans recherche, aucun tirage.
    EXPECT_EQ(etat_aleatoire(), etat);
}

// Facing east, the right-hand cell is (10, 11) to the south and the left-hand one (10, 9) to the
// north, since rows grow southwards. The cell behind stays free in each case, so a way out exists
// whatever the draw.
TEST(pietons, un_pieton_bloque_tourne_au_premier_tour_d_attente_longue_dans_l_ordre_tire) {
    struct cas {
        std::string nom;
        bool droite_libre;
        bool gauche_libre;
    };
    const std::vector<cas> table{
        {"droite et gauche libres", true, true},
        {"seule la gauche libre", false, true},
        {"seul l'arrière libre", false, false},
    };
    for (const cas& k : table) {
        SCOPED_TRACE(k.nom);
        banc_pietons b;
        // Marche vers l'Est, à la sortie de sa case, devant une route sans passage.
        pieton& p = b.poser(1, 10, 10, EST, 1, 14);
        // Set only to check below that turning away makes the pedestrian forget the crossing it
        // was heading for.
        p.vers_passage_pietons = 1;
        b.route(11, 10);
        if (!k.droite_libre) b.route(10, 11);
        if (!k.gauche_libre) b.route(10, 9);

        // attente_avant_choix = 10 : il faut plus de 6 tours depuis le dernier demi-pas.
        b.r->tour = 20;
        // At turn 20 only 20 - 14 = 6 turns have passed, so the visit must neither move the
        // pedestrian nor draw a number. At turn 21 the wait reaches 7 and the turn takes place.
        const uint64_t etat = etat_aleatoire();
        b.jouer(10, 10);
        EXPECT_EQ(p.abscisse, 10);
        EXPECT_EQ(p.tour_deplacement, 14);
        EXPECT_EQ(etat_aleatoire(), etat);

        b.r->tour = 21;
        // A single draw picks the side tried first: 0 gives right, behind, left and 1 gives left,
        // behind, right. With only the left free, a 0 therefore sends the pedestrian back west,
        // because behind is tried before left.
        const int w = prochain_tirage(2);
        std::vector<int> ordre = w == 0 ? std::vector<int>{SUD, OUEST, NORD} : std::vector<int>{NORD, OUEST, SUD};
        int attendue = 0;
        for (const int d : ordre) {
            const bool libre = d == OUEST || (d == SUD && k.droite_libre) || (d == NORD && k.gauche_libre);
            if (libre) {
                attendue = d;
                break;
            }
        }
        b.jouer(10, 10);
        EXPECT_EQ(p.direction, attendue);
        // Turning is not done on the spot: the pedestrian enters the neighbouring cell in the same
        // visit, at half-step 0, as the checks on position and half-step show.
        EXPECT_EQ(p.abscisse, colonne_voisine(10, attendue));
        EXPECT_EQ(p.ordonnee, ligne_voisine(10, attendue));
        EXPECT_EQ(p.demi_case, 0);
        EXPECT_EQ(p.vers_passage_pietons, 0);
    }
}

// At the entry of its cell, a hindered pedestrian still takes its half-step. What the wait changes
// is the draw: at turn 20, a last move at 18 gives 2 turns and no draw, while one at 10 gives 10
// turns, beyond the threshold of 6, and one draw between turning back and going on.
TEST(pietons, a_l_entree_de_sa_case_un_pieton_gene_avance_et_ne_fait_demi_tour_qu_apres_une_longue_attente) {
    struct cas {
        std::string nom;
        int tour_deplacement;
        bool tirage;
    };
    const std::vector<cas> table{
        {"gêné depuis peu : avance sans tirer", 18, false},
        {"gêné depuis longtemps : tire son demi-tour", 10, true},
    };
    for (const cas& k : table) {
        SCOPED_TRACE(k.nom);
        banc_pietons b;
        pieton& p = b.poser(1, 10, 10, EST, 0, k.tour_deplacement);
        // The last move of 20 equals the current turn, so this second pedestrian stays still when
        // the shared cell is visited and only acts as an obstacle.
        b.poser(2, 10, 10, OUEST, 0, 20);  // vient en face, à son entrée
        p.vers_arret_bus = 1;
        const uint64_t etat = etat_aleatoire();
        const int w = prochain_tirage(2);
        b.jouer(10, 10);
        EXPECT_EQ(p.demi_case, 1);
        EXPECT_EQ(p.tour_deplacement, 20);
        if (k.tirage) {
            // The goal is dropped whichever way the draw falls, even when the pedestrian keeps
            // heading east. The half-step also becomes 1 in both outcomes.
            EXPECT_EQ(p.direction, w == 0 ? OUEST : EST);
            EXPECT_EQ(p.vers_arret_bus, 0);
            EXPECT_NE(etat_aleatoire(), etat);
        } else {
            EXPECT_EQ(p.direction, EST);
            EXPECT_EQ(etat_aleatoire(), etat);
        }
    }
}

TEST(pietons, accepte_pieton_refuse_les_cases_pleines_occupees_ou_de_route_et_les_vis_a_vis) {
    struct cas {
        std::string nom;
        // A plain function pointer is enough because the lambdas capture nothing; each receives
        // the fresh bench built for its case, so no setup leaks into the next one.
        void (*preparer)(banc_pietons&);
        bool attendu;
    };
    const std::vector<cas> table{
        {"trottoir libre", [](banc_pietons&) {}, true},
        {"deux piétons déjà",
         [](banc_pietons& b) {
             b.poser(2, 10, 10, NORD, 0);
             b.poser(3, 10, 10, NORD, 1);
         },
         false},
        {"voiture", [](banc_pietons& b) { b.c(10, 10).num_vehicule = 1; }, false},
        {"partie de bus", [](banc_pietons& b) { b.c(10, 10).num_bus = 1; }, false},
        {"partie de tram", [](banc_pietons& b) { b.c(10, 10).num_tram = 1; }, false},
        {"route sans passage", [](banc_pietons& b) { b.route(10, 10); }, false},
        {"voie de tram sans passage", [](banc_pietons& b) { b.c(10, 10).voie_tram = TRAM_EST_OUEST; }, false},
        {"passage piétons libre", [](banc_pietons& b) { b.passage(10, 10); }, true},
        {"passage piétons tenu par une voiture",
         [](banc_pietons& b) {
             b.passage(10, 10);
             b.c(10, 10).num_vehicule = 1;
         },
         false},
        {"autre piéton à son entrée dans le même sens", [](banc_pietons& b) { b.poser(2, 10, 10, EST, 0); }, false},
        {"autre piéton à sa sortie en sens contraire", [](banc_pietons& b) { b.poser(2, 10, 10, OUEST, 1); }, false},
        {"autre piéton à sa sortie dans le même sens", [](banc_pietons& b) { b.poser(2, 10, 10, EST, 1); }, true},
        {"autre piéton à son entrée en sens contraire", [](banc_pietons& b) { b.poser(2, 10, 10, OUEST, 0); }, true},
    };
    for (const cas& k : table) {
        SCOPED_TRACE(k.nom);
        banc_pietons b;
        k.preparer(b);
        EXPECT_EQ(accepte_pieton(*b.r, b.c(10, 10), EST), k.attendu);
    }
}

// Covers both guards on the limit of two: the move is refused by the visit, and ajouter_pieton
// itself returns false without touching the count when called directly on a full cell.
TEST(pietons, un_troisieme_pieton_n_entre_jamais_dans_une_case_qui_en_tient_deux) {
    banc_pietons b;
    // A threshold of 100 keeps the blocked pedestrian from turning away, so staying in column 9
    // can only come from the refusal.
    b.r->attente_avant_choix = 100;
    pieton& p = b.poser(1, 9, 10, EST, 1);
    b.poser(2, 10, 10, NORD, 1, 20);
    b.poser(3, 10, 10, SUD, 1, 20);
    b.jouer(9, 10);
    EXPECT_EQ(p.abscisse, 9);
    EXPECT_EQ(b.c(10, 10).nb_pietons, 2);
    EXPECT_FALSE(ajouter_pieton(b.c(10, 10), p));
    EXPECT_EQ(b.c(10, 10).nb_pietons, 2);
}

// The search covers the configured range plus one cell: range 5 finds a crossing 6 cells away but
// not 7. Range 0 is an exception and switches the search off, even for a crossing on the adjacent
// cell.
TEST(pietons, la_recherche_d_un_passage_porte_une_case_au_dela_du_reglage_et_s_arrete_a_la_route) {
    struct cas {
        std::string nom;
        std::vector<int> passages_est;   // distances à l'Est
        std::vector<int> passages_ouest;
        int route_est;                   // distance d'une route sans passage à l'Est, 0 aucune
        int portee;
        // The test reads any non-negative value as a fixed answer, so AUCUNE has to be
        // non-negative as well, distinct from the -1 marker.
        int attendu;                     // -1 : tirage entre les deux côtés
    };
    const std::vector<cas> table{
        {"à 6 cases avec la portée 5", {6}, {}, 0, 5, EST},
        {"à 7 cases avec la portée 5", {7}, {}, 0, 5, AUCUNE},
        {"derrière une route", {4}, {}, 3, 5, AUCUNE},
        {"le plus proche des deux côtés", {4}, {2}, 0, 5, OUEST},
        {"à égale distance des deux côtés", {3}, {3}, 0, 5, -1},
        {"portée nulle", {1}, {1}, 0, 0, AUCUNE},
    };
    for (const cas& k : table) {
        SCOPED_TRACE(k.nom);
        banc_pietons b;
        b.r->nb_cases_max_passage_pietons = k.portee;
        for (const int e : k.passages_est) b.passage(10 + e, 10);
        for (const int e : k.passages_ouest) b.passage(10 - e, 10);
        if (k.route_est) b.route(10 + k.route_est, 10);
        const uint64_t etat = etat_aleatoire();
        // On a tie, such as crossings 3 cells away on both sides, a draw of 0 gives east and 1
        // gives west. The draw must be looked at before the search, which consumes it.
        const int attendu = k.attendu >= 0 ? k.attendu : (prochain_tirage(2) == 0 ? EST : OUEST);
        // c = 1 : le piéton marche vers le Nord ou le Sud et regarde à l'Est puis à l'Ouest.
        EXPECT_EQ(detecter_passage(*b.r, b.c(10, 10), 1), attendu);
        if (k.attendu >= 0) {
            // Only a tie may consume a draw. An extra one here would shift every later random
            // decision in a game.
            EXPECT_EQ(etat_aleatoire(), etat);
        }
    }
}

// The bus stop is 3 cells to the south: range 1 reaches 2 cells and misses it, range 2 reaches 3
// and finds it. The tram stop is 4 cells to the north, just within range 3. Axis 2 is the
// north-south one.
TEST(pietons, les_recherches_d_arrets_regardent_au_nord_puis_au_sud_avec_leur_propre_portee) {
    banc_pietons b;
    b.r->nb_cases_max_arret_bus = 1;
    b.r->nb_cases_max_arret_tram = 3;
    b.c(10, 13).num_arret_bus = 1;
    // The stop stands on a road without a crossing, the kind of cell that ends a crossing search.
    // A stop search must still report the stop carried by that cell.
    b.c(10, 13).directions = bit_direction(EST);
    b.c(10, 6).num_arret_tram = 1;
    EXPECT_EQ(detecter_arret_bus(*b.r, b.c(10, 10), 2), AUCUNE);
    EXPECT_EQ(detecter_arret_tram(*b.r, b.c(10, 10), 2), NORD);
    b.r->nb_cases_max_arret_bus = 2;
    EXPECT_EQ(detecter_arret_bus(*b.r, b.c(10, 10), 2), SUD);
}

// A failed draw costs the pedestrian its visit: position, direction and last move stay as they
// were, so the next turn tries again. A successful draw only turns it towards the crossing; it
// leaves the cell on the following visit.
TEST(pietons, un_pieton_qui_rate_son_tirage_reste_sur_place_puis_cherche_a_nouveau) {
    banc_pietons b;
    b.r->proba_passage_pietons = 50;
    pieton& p = b.poser(1, 10, 10, NORD, 1);
    b.passage(12, 10);

    amener_tirage(false, 50);
    b.jouer(10, 10);
    EXPECT_EQ(p.ordonnee, 10);
    EXPECT_EQ(p.direction, NORD);
    EXPECT_EQ(p.tour_deplacement, 19);
    EXPECT_EQ(p.vers_passage_pietons, 0);

    b.r->tour = 21;
    amener_tirage(true, 50);
    b.jouer(10, 10);
    EXPECT_EQ(p.direction, EST);
    EXPECT_EQ(p.vers_passage_pietons, 1);
    EXPECT_EQ(p.abscisse, 10);

    // Le but est pris : plus de recherche, il marche vers le passage et l'oublie en y entrant.
    b.r->tour = 22;
    // From here the goal flag replaces the search. Turn 22 enters column 11, turn 23 crosses it
    // and turn 24 enters the crossing at column 12, where the flag is cleared.
    const uint64_t etat = etat_aleatoire();
    b.jouer(10, 10);
    EXPECT_EQ(p.abscisse, 11);
    EXPECT_EQ(etat_aleatoire(), etat);
    b.r->tour = 23;
    b.jouer(11, 10);
    b.r->tour = 24;
    b.jouer(11, 10);
    EXPECT_EQ(p.abscisse, 12);
    EXPECT_EQ(p.vers_passage_pietons, 0);
}

// Same layout as the previous test, but the bus stop search is enabled as well and there is no
// stop to find. Its empty result cancels the halt caused by the failed crossing draw, so the
// pedestrian walks on north to row 9.
TEST(pietons, un_tirage_rate_n_arrete_pas_le_pieton_quand_la_recherche_suivante_ne_trouve_rien) {
    banc_pietons b;
    b.r->proba_passage_pietons = 50;
    b.r->proba_dir_arret_bus = 50;
    pieton& p = b.poser(1, 10, 10, NORD, 1);
    b.passage(12, 10);
    amener_tirage(false, 50);
    b.jouer(10, 10);
    EXPECT_EQ(p.ordonnee, 9);
    EXPECT_EQ(p.direction, NORD);
}

// Arriving at turn 20 with a limit of 25, the pedestrian still waits at turn 45 (25 turns elapsed)
// and gives up at 46 (26 elapsed). The activity table must therefore announce 20 + 25 + 1 = 46, or
// the visit that ends the wait would come too late or be wasted.
TEST(pietons, un_pieton_attend_devant_l_arret_puis_renonce_apres_le_nombre_de_tours_plus_un) {
    banc_pietons b;
    b.r->attente_avant_choix = 100;  // pas de demi-tour : seul compte l'abandon
    b.r->nb_max_tours_attente_bus = 25;
    pieton& p = b.poser(1, 10, 10, SUD, 1);
    p.vers_arret_bus = 1;
    b.route(10, 11);
    b.c(10, 11).num_arret_bus = 4;
    // Le tour tient à jour le tour où chaque piéton redevient actif.
    b.r->activite_pietons.assign(b.r->pietons.size(), 0);

    b.jouer(10, 10);
    EXPECT_EQ(p.attend_bus, 1);
    EXPECT_EQ(p.num_arret_bus, 4);
    EXPECT_EQ(p.tour_arrivee_arret_bus, 20);
    EXPECT_EQ(p.vers_arret_bus, 0);
    // Starting to wait is not a half-step, so the last move keeps its old value.
    EXPECT_EQ(p.tour_deplacement, 19);
    EXPECT_EQ(b.r->activite_pietons[0], 46);

    b.r->tour = 45;
    b.jouer(10, 10);
    EXPECT_EQ(p.attend_bus, 1);
    b.r->tour = 46;
    b.jouer(10, 10);
    EXPECT_EQ(p.attend_bus, 0);
    EXPECT_EQ(p.num_arret_bus, 0);
    EXPECT_EQ(p.tour_arrivee_arret_bus, 0);
    // A recorded turn of 0 is never in the future, which means the pedestrian is active again at
    // once.
    EXPECT_EQ(b.r->activite_pietons[0], 0);
}

// Boarding and alighting must each rewrite the activity turn: a stale INT32_MAX after alighting
// would leave the pedestrian unvisited, and a stale low value on board would cause useless visits.
TEST(pietons, le_tour_d_activite_note_suit_la_montee_et_la_descente) {
    banc_pietons b;
    b.r->nb_max_tours_attente_bus = 25;
    b.r->activite_pietons.assign(b.r->pietons.size(), 0);
    pieton& p = b.poser(1, 10, 10, SUD, 0);
    p.attend_bus = 1;
    p.num_arret_bus = 4;
    p.tour_arrivee_arret_bus = 20;
    b.r->redimensionner_bus(1);
    bus& v = b.r->les_bus[0];
    monter(*b.r, v, p, genre_transport::autobus);
    ASSERT_EQ(p.num_bus, 1);
    // On board there is no known turn at which the pedestrian resumes by itself; only alighting
    // brings it back, hence the largest possible value.
    EXPECT_EQ(b.r->activite_pietons[0], INT32_MAX);
    p.arret_demande = 1;
    ASSERT_TRUE(descendre_pieton(*b.r, b.c(30, 30), p));
    EXPECT_EQ(b.r->activite_pietons[0], 0);
}

// Two independent reasons to stay still are checked in one visit: a non-zero bus number, and a
// last move equal to the current turn.
TEST(pietons, un_pieton_a_bord_ou_qui_a_deja_agi_ce_tour_ne_bouge_pas) {
    banc_pietons b;
    pieton& a_bord = b.poser(1, 10, 10, EST, 0);
    a_bord.num_bus = 2;
    pieton& deja = b.poser(2, 10, 10, EST, 0, 20);
    b.jouer(10, 10);
    EXPECT_EQ(a_bord.demi_case, 0);
    EXPECT_EQ(deja.demi_case, 0);
}

// Arrêté devant une route ou une voie de tram sans passage, sans rien à chercher, un piéton dort
// jusqu'à son premier tour d'attente longue : ses visites d'ici là ne changent rien, celle de ce
// tour-là le fait tourner. Tout autre piéton bloqué reste éveillé.
TEST(pietons, un_pieton_bloque_devant_une_voie_sans_passage_dort_jusqu_a_son_attente_longue) {
    struct cas {
        const char* nom;
        // Turn at which the pedestrian must be visited again; 0 means that it may not sleep. The
        // value 21 is 14 + 7, the first turn of the long wait.
        int reveil;
    };
    const cas table[] = {
        {"devant une route sans passage", 21},
        {"devant une voie de tram sans passage", 21},
        {"devant un passage pour piétons occupé", 0},
        {"devant un trottoir plein", 0},
        {"qui se dirige vers un passage", 0},
        {"qui a un arrêt à chercher depuis sa case", 0},
        {"au premier demi-pas de sa case", 0},
    };
    for (const cas& k : table) {
        SCOPED_TRACE(k.nom);
        const std::string nom = k.nom;
        banc_pietons b;
        // attente_avant_choix = 10 : l'attente est longue 7 tours après le dernier demi-pas (14).
        pieton& p = b.poser(1, 10, 10, EST, nom == "au premier demi-pas de sa case" ? 0 : 1, 14);
        if (nom == "devant une voie de tram sans passage")
            b.c(11, 10).voie_tram = TRAM_EST_OUEST;
        else if (nom == "devant un passage pour piétons occupé") {
            b.passage(11, 10);
            // A vehicle can leave the crossing at any turn, so the pedestrian has to keep
            // checking. A road or track without a crossing stays closed however long one waits,
            // which is what makes sleeping possible.
            b.c(11, 10).num_vehicule = 7;
        } else if (nom == "devant un trottoir plein") {
            b.poser(2, 11, 10, NORD, 0);
            b.poser(3, 11, 10, SUD, 0);
        } else
            b.route(11, 10);
        if (nom == "qui se dirige vers un passage") p.vers_passage_pietons = 1;
        if (nom == "qui a un arrêt à chercher depuis sa case") {
            // The stop is 2 cells to the south, across the eastward walk, and within range. The
            // pedestrian must stay awake even though the bench sets the search probability to 0:
            // having something to search for is enough.
            b.r->nb_cases_max_arret_bus = 3;
            b.c(10, 12).num_arret_bus = 1;
        }
        // Computed once the layout is complete, since it describes the cells as they are at this
        // moment; the activity table is then sized to one entry per pedestrian.
        calculer_natures_cases(*b.r);
        b.r->activite_pietons.assign(b.r->pietons.size(), 0);
        b.r->tour = 20;
        EXPECT_EQ(tour_de_reveil(*b.r, b.c(10, 10), b.c(11, 10), p), k.reveil);
        if (k.reveil == 0) continue;
        const pieton avant = p;
        const uint64_t generateur = etat_aleatoire();
        b.jouer(10, 10);
        EXPECT_EQ(b.r->activite_pietons[0], k.reveil);
        // The whole structure is compared byte by byte, so a change to any field shows up,
        // including fields this test does not name.
        EXPECT_EQ(std::memcmp(&avant, &p, sizeof(pieton)), 0);
        EXPECT_EQ(etat_aleatoire(), generateur);
        b.r->tour = k.reveil;
        b.jouer(10, 10);
        EXPECT_NE(p.direction, EST);
    }
}

// Le tour ne visite pas la case d'un piéton inactif : sa visite ne doit rien changer, ni au
// piéton ni au générateur ; et tout piéton qui aurait quelque chose à faire est déclaré actif.
TEST(pietons, un_pieton_inactif_est_un_pieton_que_sa_visite_ne_change_pas) {
    // The expected flag is checked in both directions: an inactive pedestrian must be left
    // unchanged by its visit, and an active one must really be changed. With arrival at turn 20
    // and a limit of 25, turn 45 is the last inactive one and 46 the first active one.
    struct cas {
        const char* nom;
        int tour;
        bool bus, tram, vers_arret_tram, a_bord, deja;
        bool inactif;
    };
    const cas table[] = {
        {"attend le bus", 45, true, false, false, false, false, true},
        {"renonce au bus", 46, true, false, false, false, false, false},
        {"attend le tram", 45, false, true, false, false, false, true},
        {"renonce au tram", 46, false, true, false, false, false, false},
        {"attend le bus et cherche un arrêt de tram", 30, true, false, true, false, false, false},
        {"à bord", 30, false, false, false, true, false, true},
        {"déjà passé ce tour-ci", 30, false, false, false, false, true, true},
        {"flâne", 30, false, false, false, false, false, false},
    };
    for (const cas& k : table) {
        SCOPED_TRACE(k.nom);
        banc_pietons b;
        b.r->nb_max_tours_attente_bus = b.r->nb_max_tours_attente_tram = 25;
        b.route(10, 11);
        b.c(10, 11).num_arret_bus = 4;
        b.c(10, 11).num_arret_tram = 5;
        pieton& p = b.poser(1, 10, 10, SUD, 0, k.deja ? k.tour : 19);
        b.r->tour = k.tour;
        if (k.bus) {
            p.attend_bus = 1;
            p.num_arret_bus = 4;
            p.tour_arrivee_arret_bus = 20;
        }
        if (k.tram) {
            p.attend_tram = 1;
            p.num_arret_tram = 5;
            p.tour_arrivee_arret_tram = 20;
        }
        p.vers_arret_tram = k.vers_arret_tram ? 1 : 0;
        p.num_bus = k.a_bord ? 2 : 0;
        ASSERT_EQ(pieton_inactif(*b.r, p), k.inactif);
        // Le tour d'activité dit la même chose, hors le « déjà passé », propre à une passe.
        if (!k.deja) EXPECT_EQ(tour_d_activite(*b.r, p) <= k.tour, !k.inactif);
        const pieton avant = p;
        const uint64_t generateur = etat_aleatoire();
        b.jouer(10, 10);
        // The generator counts as part of the outcome: a visit that leaves the pedestrian intact
        // but consumes a draw could not be skipped without altering the rest of the game.
        const bool change = std::memcmp(&avant, &p, sizeof(pieton)) != 0 || etat_aleatoire() != generateur;
        EXPECT_EQ(change, !k.inactif);
    }
}

TEST(pietons, un_numero_de_pieton_hors_bornes_dans_une_case_est_ignore) {
    banc_pietons b;
    // The bench has only 3 pedestrians, so 77 would index past the end of the vector. The number
    // is ignored when looking for conflicts, but its slot still counts as taken, which is why
    // pedestrian 1 ends up in the second slot.
    b.c(10, 10).num_pieton = {77, 0};
    b.c(10, 10).nb_pietons = 1;
    pieton& p = b.poser(1, 9, 10, EST, 1);
    EXPECT_TRUE(accepte_pieton(*b.r, b.c(10, 10), EST));
    b.jouer(10, 10);
    b.jouer(9, 10);
    EXPECT_EQ(p.abscisse, 10);
    EXPECT_EQ(b.c(10, 10).num_pieton[1], 1);
}

// Le résumé calculé à la préparation doit rendre, case par case, la même issue que la recherche
// directe, et tirer au sort les égalités au même moment et autant de fois.
TEST(pietons, le_resume_des_recherches_donne_les_memes_issues_et_tirages_que_la_recherche_directe) {
    using recherche = int (*)(const ormelune&, const voie&, int);
    // The three searches share one signature, so a single loop can compare them all in the same
    // order in both passes.
    const std::vector<recherche> recherches{detecter_passage, detecter_arret_bus, detecter_arret_tram};
    for (const int portee : {0, 1, 3, 10, 70, 200}) {
        SCOPED_TRACE("portée " + std::to_string(portee));
        banc_pietons b;
        b.r->nb_cases_max_passage_pietons = portee;
        b.r->nb_cases_max_arret_bus = portee;
        b.r->nb_cases_max_arret_tram = portee;
        // Grille dense et irrégulière : routes, passages, arrêts sur route ou non, voies de tram.
        definir_etat_aleatoire(12345);
        for (int x = 0; x < NB_COLONNES; ++x)
            for (int y = 0; y < NB_LIGNES; ++y) {
                voie& v = b.c(x, y);
                // Six outcomes out of sixteen alter the cell, leaving ten bare on average. The
                // fixed seed set above rebuilds the same grid for each range, so a failure can be
                // reproduced.
                switch (aleatoire(16)) {
                case 0: b.route(x, y); break;
                case 1: b.passage(x, y); break;
                case 2: v.num_arret_bus = 1; break;
                case 3: b.route(x, y); v.num_arret_bus = 2; break;
                case 4: v.num_arret_tram = 1; break;
                case 5: v.voie_tram = TRAM_NORD_SUD; break;
                default: break;
                }
            }
        // Taken after the grid is drawn, so the second pass can start from exactly the state the
        // first one started from.
        const uint64_t depart = etat_aleatoire();
        std::vector<int> issues;
        std::vector<uint64_t> etats;
        for (const recherche detecter : recherches)
            for (int x = 0; x < NB_COLONNES; ++x)
                for (int y = 0; y < NB_LIGNES; ++y)
                    for (int c = 1; c <= 2; ++c) {
                        issues.push_back(detecter(*b.r, b.c(x, y), c));
                        // Recording the state after each search also catches a draw made at the
                        // wrong moment, even when the direction returned happens to match.
                        etats.push_back(etat_aleatoire());
                    }
        if (portee > 0) {
            EXPECT_NE(etats.back(), depart);  // des égalités ont bien été tirées
        }
        // Must come after the first pass: until then the searches scan the grid directly, and from
        // here on the same functions can answer from the summary.
        calculer_natures_cases(*b.r);
        definir_etat_aleatoire(depart);
        // Advances with the innermost loop; the search, column, row and axis loops must keep the
        // nesting order of the first pass for k to designate the same query.
        std::size_t k = 0;
        int ecarts = 0;
        for (const recherche detecter : recherches)
            for (int x = 0; x < NB_COLONNES; ++x)
                for (int y = 0; y < NB_LIGNES; ++y)
                    for (int c = 1; c <= 2; ++c, ++k) {
                        const int issue = detecter(*b.r, b.c(x, y), c);
                        if (issue != issues[k] || etat_aleatoire() != etats[k]) {
                            if (++ecarts <= 5) ADD_FAILURE() << "case " << x << "," << y << " axe " << c;
                            // Puts the generator back on the reference sequence, so one
                            // discrepancy does not make all the following comparisons fail. Only
                            // the first five are reported in detail, while the total is still
                            // counted.
                            definir_etat_aleatoire(etats[k]);
                        }
                    }
        EXPECT_EQ(ecarts, 0);
    }
}
