// Les tables de directions, les noms de masques et les voisines sur la grille en tore.
#include <gtest/gtest.h>

#include <memory>

#include "model/directions.hpp"
#include "model/ormelune.hpp"

using namespace ormelune_core;

// Checks the conversions between a direction, its bit in an exit mask and its rank among the exits
// of that mask, then the step from a cell to its neighbour. The order North, East, South, West
// underlies them: bits 1, 2, 4 and 8 follow it, and so do mask names and ranks. The grid has 99
// columns and 63 rows and joins its opposite edges, so a step off one side lands on the other.
TEST(directions, les_tables_suivent_la_rose_des_vents) {
    const struct {
        const char* nom;
        int d, bit, bit_opp, opp, gau, dro, dx, dy;
    } cas[] = {
        {"Nord", NORD, 1, 4, SUD, OUEST, EST, 0, -1},
        {"Est", EST, 2, 8, OUEST, NORD, SUD, 1, 0},
        {"Sud", SUD, 4, 1, NORD, EST, OUEST, 0, 1},
        {"Ouest", OUEST, 8, 2, EST, SUD, NORD, -1, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(bit_direction(c.d), c.bit);
        EXPECT_EQ(bit_oppose(c.d), c.bit_opp);
        EXPECT_EQ(opposee(c.d), c.opp);
        EXPECT_EQ(gauche(c.d), c.gau);
        EXPECT_EQ(droite(c.d), c.dro);
        EXPECT_EQ(DX[std::size_t(c.d)], c.dx);
        EXPECT_EQ(DY[std::size_t(c.d)], c.dy);
        EXPECT_EQ(NOM_DIRECTION[std::size_t(c.d)], c.nom);
        EXPECT_EQ(direction_de_bit(unsigned(c.bit)), c.d);
    }
    // The reverse conversion accepts a single bit: 0 has none and 3 is North plus East, so neither
    // names one direction.
    EXPECT_EQ(direction_de_bit(0), AUCUNE);
    EXPECT_EQ(direction_de_bit(3), AUCUNE);
}

TEST(directions, les_noms_de_masques_joignent_les_directions_dans_l_ordre) {
    const struct {
        unsigned masque;
        const char* nom;
    } cas[] = {
        {0, ""},
        {1, "Nord"},
        {8, "Ouest"},
        {5, "Nord+Sud"},
        {10, "Est+Ouest"},
        {12, "Sud+Ouest"},
        {14, "Est+Sud+Ouest"},
        {15, "Nord+Est+Sud+Ouest"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.masque);
        EXPECT_EQ(nom_masque(c.masque), c.nom);
    }
}

TEST(directions, kieme_direction_et_rang_comptent_dans_l_ordre_nord_est_sud_ouest) {
    EXPECT_EQ(nb_directions(0), 0);
    EXPECT_EQ(nb_directions(11), 3);
    EXPECT_EQ(nb_directions(15), 4);
    // Masque Est+Ouest : Est est la 1re sortie (rang 0), Ouest la 2e (rang 1), pas de 3e.
    EXPECT_EQ(kieme_direction(10, 1), EST);
    EXPECT_EQ(kieme_direction(10, 2), OUEST);
    EXPECT_EQ(kieme_direction(10, 3), AUCUNE);
    EXPECT_EQ(kieme_direction(0, 1), AUCUNE);
    EXPECT_EQ(rang_direction(10, EST), 0);
    EXPECT_EQ(rang_direction(10, OUEST), 1);
    // Mask 13 is 1 + 4 + 8: North, South and West. With East absent, South has one exit before it,
    // hence rank 1.
    EXPECT_EQ(rang_direction(13, SUD), 1);
    EXPECT_EQ(rang_direction(13, OUEST), 2);
    // Pour tout masque, la k-ième direction a le rang k - 1 : les tables par sortie en dépendent.
    for (unsigned masque = 0; masque < 16; ++masque) {
        SCOPED_TRACE(masque);
        // k counts from 1 but ranks count from 0, hence the k - 1 below; asking for one more than
        // the mask holds gives AUCUNE.
        for (int k = 1; k <= nb_directions(masque); ++k) {
            const int d = kieme_direction(masque, k);
            ASSERT_NE(d, AUCUNE);
            EXPECT_TRUE(masque & bit_direction(d));
            EXPECT_EQ(rang_direction(masque, d), k - 1);
        }
        EXPECT_EQ(kieme_direction(masque, nb_directions(masque) + 1), AUCUNE);
    }
}

TEST(directions, les_voisines_font_le_tour_de_la_grille) {
    // A step changes one coordinate and leaves the other alone. With AUCUNE neither changes, so
    // even the last corner (98, 62) does not wrap.
    const struct {
        const char* nom;
        int colonne, ligne, d, colonne_attendue, ligne_attendue;
    } cas[] = {
        {"Ouest de la colonne 0", 0, 5, OUEST, 98, 5},
        {"Est de la colonne 98", 98, 5, EST, 0, 5},
        {"Nord de la ligne 0", 7, 0, NORD, 7, 62},
        {"Sud de la ligne 62", 7, 62, SUD, 7, 0},
        {"Sud ordinaire", 7, 10, SUD, 7, 11},
        {"aucune direction", 98, 62, AUCUNE, 98, 62},
    };
    auto reseau = std::make_unique<ormelune>(false);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(colonne_voisine(c.colonne, c.d), c.colonne_attendue);
        EXPECT_EQ(ligne_voisine(c.ligne, c.d), c.ligne_attendue);
        const voie& n = reseau->case_voisine(reseau->cellule(c.colonne, c.ligne), c.d);
        // Addresses are compared, not contents: case_voisine must hand back the grid's own cell,
        // so that writing through it changes the network.
        EXPECT_EQ(&n, &reseau->cellule(c.colonne_attendue, c.ligne_attendue));
    }
}
