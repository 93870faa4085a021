// Les opérations d'une case : voie de tram, sorties, tables, têtes, changements de sorties,
// effacement, passages piétons et groupes d'arrêt.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <tuple>
#include <vector>

#include "model/affichage.hpp"
#include "model/ormelune.hpp"
#include "model/voie.hpp"

using namespace ormelune_core;

namespace {

// One redraw request as the screen received it. Equality lets a test compare whole vectors of
// requests, and operator<< lets GoogleTest print readable values when they differ.
struct redessin {
    int colonne;
    int ligne;
    bool effacer;
    friend bool operator==(const redessin&, const redessin&) = default;
    friend std::ostream& operator<<(std::ostream& os, const redessin& r) {
        return os << "(" << r.colonne << ", " << r.ligne << (r.effacer ? ", effacer)" : ")");
    }
};

// Stands in for a window: it draws nothing and keeps the requests in order of arrival, duplicates
// included, so tests can check how many there were, in what order and with which erase flag.
struct ecran_enregistreur : interface_affichage {
    std::vector<redessin> demandes;
    void redessiner_case(int colonne, int ligne, bool effacer) override { demandes.push_back({colonne, ligne, effacer}); }
};

// Un réseau vide et un écran, attaché à lui, qui note les demandes de redessin.
struct une_case : ::testing::Test {
    std::unique_ptr<ormelune> reseau = std::make_unique<ormelune>(false);
    ormelune& r = *reseau;
    ecran_enregistreur ecran;
    // The network holds just a pointer to the screen, so the screen has to exist as long as the
    // network may ask for a redraw.
    une_case() { r.fenetre = &ecran; }

    // Returns a reference into the network's grid, so what a test writes through it is seen by the
    // network's methods.
    voie& c(int colonne, int ligne) { return r.cellule(colonne, ligne); }
};

// Tous les champs d'une case hors ses tables.
auto champs(const voie& v) {
    // std::tie holds references and copies nothing: the result is valid as long as v exists, and
    // == compares field by field. A field added to voie must be listed here too, or the emptying
    // test will not notice that it keeps its old value.
    return std::tie(v.abscisse, v.ordonnee, v.directions, v.voie_tram, v.priorite, v.tout_droit, v.passage_pietons,
                    v.passage_bus, v.trajet_ligne_bus, v.trajet_ligne_tram, v.num_feu, v.num_vehicule, v.num_bus,
                    v.num_tram, v.num_etape, v.num_vehicule_entrant, v.num_bus_entrant, v.num_tram_entrant,
                    v.nb_pietons, v.num_arret_bus, v.num_arret_tram, v.num_pieton);
}

// The comparison includes the erase flag, so a request for the right cell with the wrong flag is
// not a match.
bool contient(const std::vector<redessin>& demandes, redessin r) {
    return std::find(demandes.begin(), demandes.end(), r) != demandes.end();
}

}  // namespace

TEST(voie, une_case_neuve_n_est_pas_placee_et_n_a_aucune_table) {
    const voie v;
    // A cell built on its own has no position yet; -1 marks this, since 0 is a valid column and
    // row.
    EXPECT_EQ(v.abscisse, -1);
    EXPECT_EQ(v.ordonnee, -1);
    EXPECT_EQ(v.directions, 0);
    EXPECT_FALSE(v.distances_etapes.presente());
    EXPECT_FALSE(v.attente_trajets.presente());
    EXPECT_FALSE(v.distances_arrets_tram.presente());
}

TEST_F(une_case, vider_la_case_garde_sa_position_et_ses_tables) {
    // The distance table for étapes has a row for each étape, so without this line there would be
    // no table whose survival could be checked.
    r.redimensionner_etapes(2);
    voie& v = c(4, 7);
    // From here on each field listed in champs, apart from the position, gets a value other than
    // 0, so a reset that was forgotten shows in the comparison.
    v.directions = 15;
    v.voie_tram = TRAM_NORD_SUD;
    v.priorite = {1, 2, 3, 0};
    v.tout_droit = v.passage_pietons = v.passage_bus = 1;
    v.trajet_ligne_bus[8] = v.trajet_ligne_tram[0] = 1;
    v.num_feu = {1, 2, 3, 4};
    v.num_vehicule = v.num_bus = v.num_tram = v.num_etape = 5;
    v.num_vehicule_entrant = v.num_bus_entrant = v.num_tram_entrant = 6;
    v.nb_pietons = 2;
    v.num_arret_bus = v.num_arret_tram = 7;
    v.num_pieton = {8, 9};
    // Allocated after directions is set, because the table needs exits, and before the emptying,
    // because it has to survive it.
    ASSERT_TRUE(v.allouer_distances(r));
    v.vider_case();
    voie neuve;
    // The reference cell is given the same position, so the comparison also proves that emptying
    // keeps the coordinates.
    neuve.placer_case(4, 7);
    EXPECT_EQ(v.abscisse, 4);
    EXPECT_EQ(v.ordonnee, 7);
    EXPECT_EQ(champs(v), champs(neuve)) << "un champ n'a pas été remis à zéro";
    EXPECT_TRUE(v.distances_etapes.presente());
}

TEST_F(une_case, chaque_entree_et_sortie_bascule_le_morceau_de_voie_de_tram_de_la_table) {
    // In the table below, row 0 means no known entry: the exit alone then picks a straight piece.
    // An entry equal to the exit, or opposite to it, also gives the straight piece. Two sides at a
    // right angle give the curve that joins them, for example entry East (2) and exit South (3)
    // give TRAM_EST_SUD.
    constexpr uint8_t NS = TRAM_NORD_SUD, EO = TRAM_EST_OUEST;
    // [entrée 0..4][sortie Nord, Est, Sud, Ouest]
    const uint8_t attendu[5][4] = {
        {NS, EO, NS, EO},
        {NS, TRAM_NORD_EST, NS, TRAM_NORD_OUEST},
        {TRAM_NORD_EST, EO, TRAM_EST_SUD, EO},
        {NS, TRAM_EST_SUD, NS, TRAM_SUD_OUEST},
        {TRAM_NORD_OUEST, EO, TRAM_SUD_OUEST, EO},
    };
    voie& v = c(3, 4);
    for (int entree = 0; entree <= 4; ++entree) {
        for (int sortie = 1; sortie <= 4; ++sortie) {
            SCOPED_TRACE(::testing::Message() << "entrée " << entree << ", sortie " << sortie);
            // The cell starts with two curves already drawn, so the pairs test both effects of a
            // toggle: entry East, exit North removes TRAM_NORD_EST, while a straight piece is
            // added.
            v.voie_tram = TRAM_SUD_OUEST | TRAM_NORD_EST;
            const uint8_t avant = v.voie_tram;
            v.basculer_voie_tram(entree, sortie);
            // XOR with the expected piece means that this one bit changes and the others stay.
            // Exits start at 1 and table columns at 0, hence sortie - 1.
            EXPECT_EQ(v.voie_tram, avant ^ attendu[entree][sortie - 1]);
            v.basculer_voie_tram(entree, sortie);
            EXPECT_EQ(v.voie_tram, avant) << "basculer deux fois doit rendre la case";
        }
    }
}

TEST(voie, voie_tram_relie_suit_les_cotes_joints_par_chaque_morceau) {
    // With entry 0 it is enough that a piece touches the exit. With a real entry, one and the same
    // piece must join both sides, and going back out by the entry is refused. On the crossing,
    // West and North are each touched, but by different pieces, so there is no turn.
    const struct {
        const char* nom;
        uint8_t morceaux;
        int entree, sortie;
        bool attendu;
    } cas[] = {
        {"courbe Nord-Est touche Est depuis nulle part", TRAM_NORD_EST, 0, EST, true},
        {"droite Nord-Sud ne touche pas Est", TRAM_NORD_SUD, 0, EST, false},
        {"droite Nord-Sud de Nord vers Sud", TRAM_NORD_SUD, NORD, SUD, true},
        {"droite Nord-Sud de Sud vers Nord", TRAM_NORD_SUD, SUD, NORD, true},
        {"droite Nord-Sud ne ramène pas au Nord", TRAM_NORD_SUD, NORD, NORD, false},
        {"courbe Est-Sud dans les deux sens", TRAM_EST_SUD, SUD, EST, true},
        {"courbe Est-Sud ne part pas du Nord", TRAM_EST_SUD, NORD, EST, false},
        {"courbe Sud-Ouest de Ouest vers Sud", TRAM_SUD_OUEST, OUEST, SUD, true},
        {"croisement : tout droit", TRAM_NORD_SUD | TRAM_EST_OUEST, OUEST, EST, true},
        {"croisement : pas de virage", TRAM_NORD_SUD | TRAM_EST_OUEST, OUEST, NORD, false},
        {"aiguillage : branche courbe", TRAM_NORD_SUD | TRAM_NORD_OUEST, NORD, OUEST, true},
        {"aiguillage : branche droite", TRAM_NORD_SUD | TRAM_NORD_OUEST, NORD, SUD, true},
        {"les deux bits hauts ne portent rien", 0xC0, 0, NORD, false},
        {"sans voie", 0, 0, NORD, false},
    };
    // One cell can serve for the whole table, since voie_tram is the only field written and each
    // case overwrites it.
    voie v;
    for (const auto& cas_ : cas) {
        SCOPED_TRACE(cas_.nom);
        v.voie_tram = cas_.morceaux;
        EXPECT_EQ(v.voie_tram_relie(cas_.entree, cas_.sortie), cas_.attendu);
    }
}

TEST(voie, les_sorties_de_tram_se_comptent_et_se_rangent_dans_l_ordre_nord_est_sud_ouest) {
    voie v;
    // The straight piece touches North and South, the curve North and East. North is shared, so
    // the cell has three exits and not four.
    v.voie_tram = TRAM_NORD_SUD | TRAM_NORD_EST;  // aiguillage au Nord
    EXPECT_EQ(v.nb_sorties_tram(0), 3);
    EXPECT_EQ(v.sortie_tram(0, 0), NORD);
    EXPECT_EQ(v.sortie_tram(0, 1), EST);
    EXPECT_EQ(v.sortie_tram(0, 2), SUD);
    // A rank past the last exit gives AUCUNE, so a caller can detect the end of the list without
    // asking for the count first.
    EXPECT_EQ(v.sortie_tram(0, 3), AUCUNE);
    EXPECT_EQ(v.rang_sortie_tram(0, SUD), 2);

    // Coming from North, the way back is left out and the ranks move: South has rank 2 with no
    // entry but rank 1 here. A rank therefore has a meaning only together with the entry it was
    // computed for.
    EXPECT_EQ(v.nb_sorties_tram(NORD), 2);
    EXPECT_EQ(v.sortie_tram(NORD, 0), EST);
    EXPECT_EQ(v.sortie_tram(NORD, 1), SUD);
    EXPECT_EQ(v.sortie_tram(NORD, 2), AUCUNE);
    EXPECT_EQ(v.rang_sortie_tram(NORD, EST), 0);
    EXPECT_EQ(v.rang_sortie_tram(NORD, SUD), 1);

    // From East the curve is the one usable piece and leads to North. No piece touches West, so
    // from there the list is empty.
    EXPECT_EQ(v.nb_sorties_tram(EST), 1);
    EXPECT_EQ(v.sortie_tram(EST, 0), NORD);
    EXPECT_EQ(v.nb_sorties_tram(OUEST), 0);
    EXPECT_EQ(v.sortie_tram(OUEST, 0), AUCUNE);
}

TEST(voie, a_sortie_distingue_la_route_et_la_voie_de_tram) {
    voie v;
    v.directions = bit_direction(NORD);
    v.voie_tram = TRAM_EST_OUEST;
    // parties is a set of bits: 1 asks about the road, 2 about the tram track, 3 accepts either
    // and 0 asks about nothing. With 3, North is found through the road and West through the
    // track, while South is in neither.
    const struct {
        int parties, direction;
        bool attendu;
    } cas[] = {
        {1, NORD, true}, {1, EST, false}, {2, NORD, false}, {2, EST, true}, {2, OUEST, true},
        {3, NORD, true}, {3, OUEST, true}, {3, SUD, false}, {0, NORD, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(::testing::Message() << "parties " << c.parties << ", direction " << c.direction);
        EXPECT_EQ(v.a_sortie(c.parties, c.direction), c.attendu);
    }
}

TEST_F(une_case, les_tables_de_distances_ont_les_dimensions_du_reseau_et_valent_32767) {
    // The three counts differ, so a table sized with the wrong kind of element would have a wrong
    // number of rows.
    r.redimensionner_etapes(4);
    r.redimensionner_arrets_bus(2);
    r.redimensionner_arrets_tram(3);
    voie& v = c(10, 10);
    // The columns of the étape and bus stop tables follow the road exits, here three. Those of the
    // tram stop table follow the sides touched by the track, set just below.
    v.directions = bit_direction(EST) | bit_direction(SUD) | bit_direction(OUEST);
    v.voie_tram = TRAM_NORD_SUD | TRAM_NORD_EST;  // trois côtés touchés
    // The dimensions are read from the cell and the network during this call, so exits, track and
    // element counts must be set before it.
    ASSERT_TRUE(v.allouer_distances(r));

    const struct {
        const char* nom;
        const table_distances& table;
        // largeur is the third dimension: two values for each étape and exit, but a single one for
        // a stop and exit.
        int lignes, colonnes, largeur;
    } tables[] = {
        {"étapes", v.distances_etapes, 4, 3, 2},
        {"arrêts de bus", v.distances_arrets_bus, 2, 3, 1},
        {"arrêts de tram", v.distances_arrets_tram, 3, 3, 1},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.nom);
        // ASSERT, because the reads below need a table that exists.
        ASSERT_TRUE(t.table.presente());
        EXPECT_EQ(t.table.lignes(), t.lignes);
        EXPECT_EQ(t.table.colonnes(), t.colonnes);
        EXPECT_EQ(t.table.largeur(), t.largeur);
        for (int i = 0; i < t.lignes; ++i)
            for (int j = 0; j < t.colonnes; ++j)
                for (int k = 0; k < t.largeur; ++k) ASSERT_EQ(t.table(i, j, k), DISTANCE_INDEFINIE);
    }
}

TEST_F(une_case, seules_les_tables_utiles_sont_allouees) {
    // Elements of the three kinds exist, so a table that is absent below can only be explained by
    // what the cell itself lacks.
    r.redimensionner_etapes(2);
    r.redimensionner_arrets_bus(1);
    r.redimensionner_arrets_tram(1);

    voie& vide = c(1, 1);
    // Having nothing to allocate counts as success: the call returns true and the tables stay
    // absent.
    ASSERT_TRUE(vide.allouer_distances(r));
    EXPECT_FALSE(vide.distances_etapes.presente());
    EXPECT_FALSE(vide.distances_arrets_bus.presente());
    EXPECT_FALSE(vide.distances_arrets_tram.presente());

    voie& tram_seul = c(2, 2);
    // Without road exits, tables for étapes and bus stops would have no columns; the track alone
    // justifies the tram stop table.
    tram_seul.voie_tram = TRAM_EST_OUEST;
    ASSERT_TRUE(tram_seul.allouer_distances(r));
    EXPECT_FALSE(tram_seul.distances_etapes.presente());
    EXPECT_FALSE(tram_seul.distances_arrets_bus.presente());
    EXPECT_TRUE(tram_seul.distances_arrets_tram.presente());

    // Une route sans voie de tram n'a pas de table de tram, même s'il existe des arrêts de tram.
    voie& route = c(3, 3);
    route.directions = bit_direction(NORD);
    ASSERT_TRUE(route.allouer_distances(r));
    EXPECT_TRUE(route.distances_etapes.presente());
    EXPECT_TRUE(route.distances_arrets_bus.presente());
    EXPECT_FALSE(route.distances_arrets_tram.presente());
}

TEST_F(une_case, une_reallocation_prend_les_dimensions_du_moment_et_libere_les_tables_devenues_inutiles) {
    r.redimensionner_etapes(3);
    r.redimensionner_arrets_bus(2);
    voie& v = c(5, 5);
    v.directions = bit_direction(NORD) | bit_direction(EST);
    ASSERT_TRUE(v.allouer_distances(r));
    ASSERT_TRUE(v.allouer_statistiques_trajets(r));
    // Leaves a recognisable value in the third étape's row, to show later that a new allocation
    // does not carry old distances over.
    v.distances_etapes(2, 1, 1) = 12;

    // Changes rows and columns together: from three étapes and two exits to five étapes and one
    // exit. With no bus stops left, the table that existed for them has to go.
    r.redimensionner_etapes(5);
    r.redimensionner_arrets_bus(0);
    v.directions = bit_direction(OUEST);
    ASSERT_TRUE(v.allouer_distances(r));
    EXPECT_EQ(v.distances_etapes.lignes(), 5);
    EXPECT_EQ(v.distances_etapes.colonnes(), 1);
    // The same étape is read again with the one exit left, at index 0. It must hold the undefined
    // value, not a distance from the former layout.
    EXPECT_EQ(v.distances_etapes(2, 0, 1), DISTANCE_INDEFINIE);
    EXPECT_FALSE(v.distances_arrets_bus.presente());
    // Les tables de trajets gardent leur forme tant qu'on ne les réalloue pas.
    EXPECT_EQ(v.attente_trajets.lignes(), 4);

    // With no étapes both calls still succeed, but they release the tables. This includes the trip
    // tables, which still had the four rows made for three étapes.
    r.redimensionner_etapes(0);
    ASSERT_TRUE(v.allouer_distances(r));
    ASSERT_TRUE(v.allouer_statistiques_trajets(r));
    EXPECT_FALSE(v.distances_etapes.presente());
    EXPECT_FALSE(v.attente_trajets.presente());
    EXPECT_FALSE(v.trafic_trajets.presente());
}

TEST_F(une_case, les_statistiques_de_trajets_ont_une_ligne_et_une_colonne_de_totaux) {
    r.redimensionner_etapes(3);
    voie& v = c(0, 0);  // même sans route : toutes les cases reçoivent ces tables
    // Puts a small table holding 99 in place first: the allocation must replace both its size and
    // its contents, and not keep a table because one is present.
    v.attente_trajets.allouer(1, 1, 1, 99);
    ASSERT_TRUE(v.allouer_statistiques_trajets(r));
    // Three étapes give 4 rows and 4 columns, the extra ones being for totals. Counters start at
    // 0, unlike distances, which start at the undefined value.
    for (const table_case* t : {&v.attente_trajets, &v.trafic_trajets}) {
        ASSERT_TRUE(t->presente());
        EXPECT_EQ(t->lignes(), 4);
        EXPECT_EQ(t->colonnes(), 4);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_EQ((*t)(i, j), 0);
    }
}

TEST_F(une_case, les_tetes_d_arret_de_bus_de_tram_et_de_depot_se_reconnaissent_a_leurs_coordonnees) {
    r.redimensionner_arrets_bus(2);
    r.redimensionner_arrets_tram(1);
    // Both cells carry stop number 2, so the number alone cannot tell which one is the head; that
    // depends on the coordinates stored in the stop.
    c(4, 4).num_arret_bus = 2;
    c(5, 4).num_arret_bus = 2;
    // Takes the stop's number, which starts at 1: number 2 writes the position of this cell into
    // arrets_bus[1].
    c(4, 4).definir_tete_arret_bus(r, 2);
    EXPECT_EQ(r.arrets_bus[1].abscisse, 4);
    EXPECT_EQ(r.arrets_bus[1].ordonnee, 4);
    EXPECT_TRUE(c(4, 4).est_tete_arret_bus(r));
    EXPECT_TRUE(c(4, 4).est_tete_arret_bus_numero(r, 2));
    // The variant with a number asks about one given stop: the head of stop 2 is not the head of
    // stop 1.
    EXPECT_FALSE(c(4, 4).est_tete_arret_bus_numero(r, 1));
    EXPECT_FALSE(c(5, 4).est_tete_arret_bus(r));

    // Numéros hors bornes : rien n'est touché.
    c(6, 6).definir_tete_arret_bus(r, 3);
    // 0 is what a cell without a stop holds, so it has to be refused as a stop number, just like 3
    // when there are two stops.
    c(6, 6).definir_tete_arret_bus(r, 0);
    c(6, 6).definir_tete_arret_tram(r, 2);
    EXPECT_EQ(r.arrets_bus[0].abscisse, -1);
    EXPECT_EQ(r.arrets_bus[1].abscisse, 4);
    EXPECT_EQ(r.arrets_tram[0].abscisse, -1);

    // The cell belongs to the stop, but the stop still has its starting coordinates of -1, so
    // there is no head until it is set.
    c(7, 7).num_arret_tram = 1;
    EXPECT_FALSE(c(7, 7).est_tete_arret_tram(r));
    c(7, 7).definir_tete_arret_tram(r, 1);
    EXPECT_TRUE(c(7, 7).est_tete_arret_tram(r));
    EXPECT_FALSE(c(4, 4).est_tete_arret_tram(r));

    // A new network has its depot at (-1, -1), which matches no cell of the grid. Once placed,
    // both coordinates must match: (8, 9) shares just the column.
    EXPECT_FALSE(c(8, 8).est_depot(r));
    placer_depot(r.depot, 8, 8);
    EXPECT_TRUE(c(8, 8).est_depot(r));
    EXPECT_FALSE(c(8, 9).est_depot(r));
}

TEST_F(une_case, seule_la_case_de_tete_d_un_bus_ou_d_un_tram_est_sa_tete) {
    r.redimensionner_bus(1);
    r.redimensionner_trams(1);
    // Bus entré par le Sud en (3, 3) : sa queue est en (3, 4).
    r.les_bus[0].abscisse = 3;
    r.les_bus[0].ordonnee = 3;
    // The bus covers two cells and both carry its number. The head is the one whose position
    // matches the coordinates of les_bus[0]; (3, 5) carries no bus number at all.
    c(3, 3).num_bus = c(3, 4).num_bus = 1;
    EXPECT_TRUE(c(3, 3).est_tete_bus(r));
    EXPECT_FALSE(c(3, 4).est_tete_bus(r));
    EXPECT_FALSE(c(3, 5).est_tete_bus(r));
    r.trams[0].abscisse = 9;
    r.trams[0].ordonnee = 1;
    c(9, 1).num_tram = c(8, 1).num_tram = 1;
    EXPECT_TRUE(c(9, 1).est_tete_tram(r));
    EXPECT_FALSE(c(8, 1).est_tete_tram(r));
    // There is a single tram, so number 2 would lead past the end of trams. The answer must be
    // false, reached without using that entry.
    c(9, 1).num_tram = 2;  // numéro sans tram : pas de tête
    EXPECT_FALSE(c(9, 1).est_tete_tram(r));
}

TEST_F(une_case, basculer_une_direction_refuse_les_cas_interdits_sans_rien_changer) {
    // Each case starts from a cell with the North exit, bit 1. Mask 1 therefore removes an exit,
    // while 2 (East) and 4 (South) add one. preparer is a plain function pointer, so its lambdas
    // capture nothing and receive the network and the cell as arguments.
    const struct {
        const char* nom;
        void (*preparer)(ormelune&, voie&);
        unsigned masque;
        bool accepte;
        uint8_t directions_apres;
    } cas[] = {
        {"ajout simple", [](ormelune&, voie&) {}, 2, true, 2 | 1},
        {"retrait simple", [](ormelune&, voie&) {}, 1, true, 0},
        {"passage piétons", [](ormelune&, voie& v) { v.passage_pietons = 1; }, 2, false, 1},
        {"arrêt de bus", [](ormelune&, voie& v) { v.num_arret_bus = 1; }, 2, false, 1},
        {"simulation en cours", [](ormelune& rc, voie&) { rc.tour = 1; }, 2, false, 1},
        {"dernière sortie d'un passage bus", [](ormelune&, voie& v) { v.passage_bus = 1; }, 1, false, 1},
        {"ajout sur un passage bus", [](ormelune&, voie& v) { v.passage_bus = 1; }, 4, true, 4 | 1},
        {"retrait d'une sortie à stop", [](ormelune&, voie& v) { v.priorite_de(NORD) = PRIORITE_STOP; }, 1, false, 1},
        {"retrait d'une sortie à feu", [](ormelune&, voie& v) { v.priorite_de(NORD) = PRIORITE_FEU; }, 1, false, 1},
        {"ajout d'une sortie dont la priorité est restée", [](ormelune&, voie& v) { v.priorite_de(EST) = PRIORITE_CEDEZ; }, 2, true, 2 | 1},
    };
    for (const auto& cas_ : cas) {
        SCOPED_TRACE(cas_.nom);
        // A new network for each case keeps a running simulation, a stop or a priority set by one
        // case from causing a refusal in the next.
        auto reseau_cas = std::make_unique<ormelune>(false);
        reseau_cas->fenetre = &ecran;
        voie& v = reseau_cas->cellule(20, 30);
        v.directions = bit_direction(NORD);
        cas_.preparer(*reseau_cas, v);
        // The screen belongs to the fixture and is shared by the cases, so earlier requests have
        // to be dropped before counting.
        ecran.demandes.clear();
        EXPECT_EQ(reseau_cas->basculer_direction(20, 30, cas_.masque), cas_.accepte);
        EXPECT_EQ(v.directions, cas_.directions_apres);
        // An accepted change asks for exactly one redraw, with erasing, since a removed exit would
        // otherwise stay on screen. A refusal must not ask for one.
        const std::vector<redessin> attendues =
            cas_.accepte ? std::vector<redessin>{{20, 30, true}} : std::vector<redessin>{};
        EXPECT_EQ(ecran.demandes, attendues);
    }
}

TEST_F(une_case, effacer_la_route_remet_a_zero_les_priorites_des_sorties_qu_elle_avait) {
    voie& v = c(4, 7);
    v.directions = bit_direction(NORD) | bit_direction(EST);
    // The road has the North and East exits. The values for South and West are there to show that
    // erasing the road resets the priorities of its own exits and not the whole array.
    v.priorite = {PRIORITE_CEDEZ, PRIORITE_STOP, PRIORITE_FEU, PRIORITE_FEU};
    v.num_feu = {0, 0, 3, 4};
    v.voie_tram = TRAM_NORD_SUD;
    v.passage_bus = v.tout_droit = 1;
    v.trajet_ligne_bus[2] = v.trajet_ligne_tram[2] = 1;
    // These are the fields tied to the road. The tram fields on the next line get 2 each, so their
    // sum must still be 6 after the erasing.
    v.num_vehicule = v.num_bus = v.num_etape = v.num_vehicule_entrant = v.num_bus_entrant = v.num_arret_bus = 1;
    v.num_tram = v.num_tram_entrant = v.num_arret_tram = 2;
    v.nb_pietons = 2;
    v.num_pieton = {5, 6};

    r.effacer_case(4, 7, PARTIE_ROUTE);

    // Which exits the road had is known from directions alone, so it has to be read before it is
    // set to 0; otherwise North and East would keep their priorities.
    EXPECT_EQ(v.priorite, (std::array<uint8_t, 4>{0, 0, PRIORITE_FEU, PRIORITE_FEU}));
    EXPECT_EQ(v.num_feu, (std::array<int32_t, 4>{0, 0, 3, 4}));
    EXPECT_EQ(v.directions, 0);
    EXPECT_EQ(v.passage_bus + v.tout_droit + v.trajet_ligne_bus[2], 0);
    EXPECT_EQ(v.num_vehicule + v.num_bus + v.num_etape + v.num_vehicule_entrant + v.num_bus_entrant + v.num_arret_bus, 0);
    EXPECT_EQ(v.nb_pietons, 0);
    // La partie tram et les places des piétons restent.
    EXPECT_EQ(v.voie_tram, TRAM_NORD_SUD);
    EXPECT_EQ(v.trajet_ligne_tram[2], 1);
    EXPECT_EQ(v.num_tram + v.num_tram_entrant + v.num_arret_tram, 6);
    EXPECT_EQ(v.num_pieton, (std::array<int32_t, 2>{5, 6}));
}

TEST_F(une_case, effacer_la_voie_de_tram_ou_les_deux_parties_vise_les_sorties_de_chaque_partie) {
    // Each case gives the parts to erase, then the expected priorities, road exits and track. The
    // four priorities start at 1: erasing the tram clears East and West, erasing both parts clears
    // North too, and South keeps its 1.
    const struct {
        const char* nom;
        int parties;
        std::array<uint8_t, 4> priorites_apres;
        uint8_t directions_apres;
        uint8_t tram_apres;
    } cas[] = {
        // Route au Nord, tram Est-Ouest ; Sud n'est ni à l'une ni à l'autre.
        {"tram", PARTIE_TRAM, {1, 0, 1, 0}, 1, 0},
        {"les deux", PARTIE_ROUTE | PARTIE_TRAM, {0, 0, 1, 0}, 0, 0},
    };
    for (const auto& cas_ : cas) {
        SCOPED_TRACE(cas_.nom);
        // Both cases use the same cell of the same network, so each field checked below is set
        // again at the start of the pass.
        voie& v = c(9, 9);
        v.directions = bit_direction(NORD);
        v.voie_tram = TRAM_EST_OUEST;
        v.priorite = {1, 1, 1, 1};
        v.num_tram = v.num_tram_entrant = v.num_arret_tram = 3;
        v.trajet_ligne_tram[0] = 1;
        v.num_etape = 2;
        r.effacer_case(9, 9, cas_.parties);
        EXPECT_EQ(v.priorite, cas_.priorites_apres);
        EXPECT_EQ(v.directions, cas_.directions_apres);
        EXPECT_EQ(v.voie_tram, cas_.tram_apres);
        EXPECT_EQ(v.num_tram + v.num_tram_entrant + v.num_arret_tram + v.trajet_ligne_tram[0], 0);
        // The étape belongs to the road: it stays when just the track is erased and goes when the
        // road is among the erased parts.
        EXPECT_EQ(v.num_etape, cas_.parties & PARTIE_ROUTE ? 0 : 2);
    }
}

TEST_F(une_case, effacer_verifie_le_passage_pietons_une_fois_la_case_videe) {
    // Route Nord-Sud avec voie de tram : le passage n'a pas de sens tant que le tram est là.
    voie& v = c(30, 30);
    // With both a road and a track the cell has no crossing orientation. The crossing must
    // therefore be judged on what is left after the erasing; checked before, it would be removed
    // here although the North-South road alone allows it.
    v.directions = bit_direction(NORD) | bit_direction(SUD);
    v.voie_tram = TRAM_NORD_SUD;
    v.passage_pietons = 1;
    r.effacer_case(30, 30, PARTIE_TRAM);
    EXPECT_EQ(v.passage_pietons, 1) << "sans le tram, le passage traverse la route Nord-Sud";
    // Now nothing is left to cross, so the same check removes the crossing.
    r.effacer_case(30, 30, PARTIE_ROUTE);
    EXPECT_EQ(v.passage_pietons, 0);
}

TEST_F(une_case, l_orientation_du_passage_pietons_suit_le_flux_de_la_case_et_de_ses_voisines) {
    // The expected result is 1 for a North-South flow, 2 for an East-West flow and 0 when no
    // crossing fits. directions adds the bits 1, 2, 4 and 8 for North, East, South and West, so 5
    // is North and South. A neighbour spoils the crossing if it leads into the cell from the side:
    // an East neighbour with exit 8 does, one with exit 2 does not, and a neighbour on the axis of
    // the road has no effect.
    const struct {
        const char* nom;
        uint8_t directions;
        uint8_t tram;
        int voisine;  // direction de la voisine dessinée, 0 si aucune
        uint8_t directions_voisine;
        int attendu;
    } cas[] = {
        {"Nord", 1, 0, 0, 0, 1},
        {"Sud", 4, 0, 0, 0, 1},
        {"Nord+Sud", 5, 0, 0, 0, 1},
        {"Est", 2, 0, 0, 0, 2},
        {"Est+Ouest", 10, 0, 0, 0, 2},
        {"virage", 3, 0, 0, 0, 0},
        {"trois sorties", 7, 0, 0, 0, 0},
        {"rien", 0, 0, 0, 0, 0},
        {"Nord+Sud, la voisine Est entre par l'Ouest", 5, 0, EST, 8, 0},
        {"Nord+Sud, la voisine Ouest entre par l'Est", 5, 0, OUEST, 2, 0},
        {"Nord+Sud, la voisine Est s'éloigne", 5, 0, EST, 2, 1},
        {"Nord+Sud, la voisine Nord y entre", 5, 0, NORD, 4, 1},
        {"Est+Ouest, la voisine Nord entre par le Sud", 10, 0, NORD, 4, 0},
        {"Est+Ouest, la voisine Sud entre par le Nord", 10, 0, SUD, 1, 0},
        {"Est+Ouest, la voisine Sud s'éloigne", 10, 0, SUD, 4, 2},
        {"route et tram", 5, TRAM_NORD_SUD, 0, 0, 0},
        {"tram seul Nord-Sud", 0, TRAM_NORD_SUD, 0, 0, 1},
        {"tram seul Est-Ouest", 0, TRAM_EST_OUEST, 0, 0, 2},
        {"tram seul en croix", 0, TRAM_NORD_SUD | TRAM_EST_OUEST, 0, 0, 0},
        {"tram seul en courbe", 0, TRAM_NORD_EST, 0, 0, 0},
    };
    for (const auto& cas_ : cas) {
        SCOPED_TRACE(cas_.nom);
        // A new network for each case, so that a neighbour drawn by one case does not disturb the
        // next.
        auto reseau_cas = std::make_unique<ormelune>(false);
        // Colonne 0 : la voisine Ouest est en colonne 98.
        voie& v = reseau_cas->cellule(0, 20);
        v.directions = cas_.directions;
        v.voie_tram = cas_.tram;
        // Draws just the neighbour's own exits; the cell under test is not changed.
        if (cas_.voisine != 0) reseau_cas->case_voisine(v, cas_.voisine).directions = cas_.directions_voisine;
        EXPECT_EQ(reseau_cas->orientation_passage_pietons(0, 20), cas_.attendu);
    }
}

TEST_F(une_case, verifier_le_passage_pietons_ne_retire_que_celui_qui_n_a_plus_de_sens) {
    // Value 3 is a bend, North and East, where no crossing fits; value 5 is a straight road, where
    // one does.
    c(1, 1).directions = 3;
    c(1, 1).passage_pietons = 1;
    c(2, 2).directions = 5;
    c(2, 2).passage_pietons = 1;
    c(3, 3).directions = 3;
    // The return value says whether a crossing was removed, not whether one would fit. That is why
    // the bend at (3, 3), which has none, also gives false.
    EXPECT_TRUE(r.verifier_passage_pietons(1, 1));
    EXPECT_EQ(c(1, 1).passage_pietons, 0);
    EXPECT_FALSE(r.verifier_passage_pietons(2, 2));
    EXPECT_EQ(c(2, 2).passage_pietons, 1);
    EXPECT_FALSE(r.verifier_passage_pietons(3, 3));
}

TEST_F(une_case, effacer_un_groupe_d_arret_retire_les_seules_cases_reliees_de_cet_arret) {
    // The member pointer selects the bus or the tram field, so one layout of cells tests both
    // erasing methods.
    for (auto champ : {&voie::num_arret_bus, &voie::num_arret_tram}) {
        SCOPED_TRACE(champ == &voie::num_arret_bus ? "bus" : "tram");
        auto reseau_cas = std::make_unique<ormelune>(false);
        ormelune& rc = *reseau_cas;
        rc.fenetre = &ecran;
        // Arrêt 2 en L autour du bord : (0, 5), (98, 5), (98, 6), (98, 7) ; arrêt 3 collé ; arrêt 2 isolé plus loin.
        for (auto [x, y] : {std::pair{0, 5}, {98, 5}, {98, 6}, {98, 7}, {50, 50}}) rc.cellule(x, y).*champ = 2;
        // These two cells touch the group at (0, 5) and at (98, 7). A search that followed
        // neighbours without comparing stop numbers would erase them as well.
        rc.cellule(1, 5).*champ = 3;
        rc.cellule(97, 7).*champ = 3;
        ecran.demandes.clear();

        if (champ == &voie::num_arret_bus)
            rc.effacer_groupe_arret_bus(98, 6);
        else
            rc.effacer_groupe_arret_tram(98, 6);

        // The erasing starts from (98, 6), inside the group, so it has to spread both ways and
        // cross the edge of the grid from column 98 to column 0.
        for (auto [x, y] : {std::pair{0, 5}, {98, 5}, {98, 6}, {98, 7}}) {
            EXPECT_EQ(rc.cellule(x, y).*champ, 0) << x << ", " << y;
            // Each cell must be redrawn exactly once. Together with the total of four below, this
            // rules out repeats as well as requests for cells outside the group.
            EXPECT_EQ(std::count(ecran.demandes.begin(), ecran.demandes.end(), redessin{x, y, true}), 1) << x << ", " << y;
        }
        EXPECT_EQ(ecran.demandes.size(), 4u);
        // This cell has the same stop number but is not connected to the others: it is the
        // connection that counts, not the number alone.
        EXPECT_EQ(rc.cellule(50, 50).*champ, 2);
        EXPECT_EQ(rc.cellule(1, 5).*champ, 3);
        EXPECT_EQ(rc.cellule(97, 7).*champ, 3);
        // L'autre genre d'arrêt n'est pas touché.
        auto autre = champ == &voie::num_arret_bus ? &voie::num_arret_tram : &voie::num_arret_bus;
        EXPECT_EQ(rc.cellule(98, 6).*autre, 0);
    }
}

TEST_F(une_case, effacer_le_groupe_d_une_case_sans_arret_ne_parcourt_pas_la_grille) {
    // Cells without a stop share the number 0, so an unguarded search from here would spread over
    // the whole empty grid and ask for thousands of redraws.
    r.effacer_groupe_arret_bus(10, 10);
    EXPECT_LE(ecran.demandes.size(), 1u);
}

TEST_F(une_case, redessiner_un_arret_marche_en_ligne_droite_depuis_la_case) {
    // Arrêt 4 en croix autour de (10, 10), plus (11, 9) en diagonale et (10, 12) d'un autre arrêt.
    for (auto [x, y] : {std::pair{10, 10}, {10, 9}, {10, 8}, {11, 10}, {9, 10}, {11, 9}}) c(x, y).num_arret_bus = 4;
    // A cell of another stop ends the walk to the South, so (10, 12) is not reached although it
    // carries number 4 again.
    c(10, 11).num_arret_bus = 5;
    c(10, 12).num_arret_bus = 4;

    // With AUCUNE the walk goes out in the four directions from the start. Cell (11, 9) touches
    // two cells of the cross but is on no straight line from (10, 10), so it is not redrawn;
    // erasing a group, by contrast, follows bends.
    r.redessiner_arret_bus(10, 10, AUCUNE);
    std::vector<redessin> attendues{{10, 10, false}, {10, 9, false}, {10, 8, false}, {11, 10, false}, {9, 10, false}};
    auto obtenues = ecran.demandes;
    // Both lists are sorted because the order of the four directions does not matter here. Rows
    // stay below 100, so colonne * 100 + ligne is different for each cell: (10, 9) gives 1009.
    std::sort(attendues.begin(), attendues.end(), [](auto a, auto b) { return a.colonne * 100 + a.ligne < b.colonne * 100 + b.ligne; });
    std::sort(obtenues.begin(), obtenues.end(), [](auto a, auto b) { return a.colonne * 100 + a.ligne < b.colonne * 100 + b.ligne; });
    EXPECT_EQ(obtenues, attendues);

    ecran.demandes.clear();
    // With a single direction the order is checked too: the start cell first, then outwards until
    // the stop number changes.
    r.redessiner_arret_bus(10, 10, NORD);
    EXPECT_EQ(ecran.demandes, (std::vector<redessin>{{10, 10, false}, {10, 9, false}, {10, 8, false}}));

    ecran.demandes.clear();
    // The first cell to the South belongs to stop 5, so the walk ends at once, but the start cell
    // is still redrawn.
    r.redessiner_arret_bus(10, 10, SUD);
    EXPECT_EQ(ecran.demandes, (std::vector<redessin>{{10, 10, false}}));
}

TEST_F(une_case, redessiner_un_arret_qui_fait_le_tour_de_la_grille_s_arrete) {
    // The whole row belongs to one stop, so a walk to the East or West never meets a different
    // number. It has to end when it comes back to its start, or it would go round forever.
    for (int x = 0; x < NB_COLONNES; ++x) c(x, 3).num_arret_tram = 1;
    r.redessiner_arret_tram(40, 3, AUCUNE);
    for (int x = 0; x < NB_COLONNES; ++x)
        EXPECT_TRUE(contient(ecran.demandes, {x, 3, false})) << x;
    // La case de départ, puis deux tours complets (vers l'Est et vers l'Ouest) sans elle.
    EXPECT_EQ(ecran.demandes.size(), std::size_t(1 + 2 * (NB_COLONNES - 1)));
}

TEST_F(une_case, redessiner_l_arret_d_une_case_sans_arret_ne_redessine_qu_elle) {
    // The start cell is redrawn whether it has a stop or not. Its neighbours also hold 0, and this
    // must not be followed as if it were a common stop number.
    r.redessiner_arret_bus(10, 10, AUCUNE);
    EXPECT_EQ(ecran.demandes, (std::vector<redessin>{{10, 10, false}}));
}

TEST(affichage, chaque_reseau_envoie_ses_dessins_a_sa_propre_fenetre_et_sans_fenetre_nulle_part) {
    // Three networks live side by side, so a window shared between them, for example through a
    // global, would mix up the requests. The third one is left without a window.
    ormelune a(false), b(false), sans(false);
    ecran_enregistreur ecran_a, ecran_b;
    a.fenetre = &ecran_a;
    b.fenetre = &ecran_b;
    // The two ways of asking are covered: by coordinates here, and by a reference to the cell on
    // the next line.
    a.RedessinerCase(1, 2, true);
    b.redessiner(b.cellule(3, 4), false);
    // Without a window the request is simply dropped: it must neither fail nor end up on one of
    // the other two screens, as the exact lists below confirm.
    sans.RedessinerCase(5, 6, false);
    EXPECT_FALSE(sans.affichage_present());
    EXPECT_EQ(ecran_a.demandes, (std::vector<redessin>{{1, 2, true}}));
    EXPECT_EQ(ecran_b.demandes, (std::vector<redessin>{{3, 4, false}}));
}
