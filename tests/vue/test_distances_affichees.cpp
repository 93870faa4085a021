// Les grilles des fenêtres de distances sans Qt : flèches des sorties dans l'ordre, numéros et
// distances en « %5d », distances inconnues en blanc, variante des couloirs de bus, case sans
// sortie, distances pas encore calculées, hauteurs des fenêtres.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vue/distances_affichees.hpp"
#include "vue/reseau_anneau.hpp"

using namespace ormelune_core;
using namespace ormelune_vue;

namespace {

using ormelune_tests::anneau_distances;

void calculer(ormelune& r) { ormelune_tests::calculer_distances_anneau(r); }

std::vector<std::string> ligne_de(const grille_distances& g, int ligne) {
    std::vector<std::string> l;
    for (int c = 0; c < g.nb_colonnes; ++c) l.push_back(g.cellule(c, ligne));
    return l;
}

using L = std::vector<std::string>;

}  // namespace

TEST(distances_affichees, une_case_a_quatre_sorties_a_ses_fleches_dans_l_ordre_et_ses_distances_des_deux_variantes) {
    auto r = anneau_distances();
    calculer(*r);
    const grille_distances sans = distances_case(*r, genre_distances::etapes, 2, 0, false);
    ASSERT_TRUE(sans.calculees);
    EXPECT_EQ(sans.titre, "Etapes (2, 0)");
    ASSERT_EQ(sans.nb_colonnes, 5);
    ASSERT_EQ(sans.nb_lignes, 3);
    EXPECT_EQ(ligne_de(sans, 0), (L{"", "   ↑", "   →", "   ↓", "   ←"}));
    // Vers l'étape 1, tout chemin passe par la case réservée aux bus.
    EXPECT_EQ(ligne_de(sans, 1), (L{"    1", "     ", "     ", "     ", "     "}));
    // Vers l'étape 2 : 4 cases par l'Est ; par l'Ouest, un aller-retour de plus.
    EXPECT_EQ(ligne_de(sans, 2), (L{"    2", "     ", "    4", "     ", "    6"}));

    const grille_distances avec = distances_case(*r, genre_distances::etapes, 2, 0, true);
    // Par l'Est : 10 cases de l'anneau ; par l'Ouest : 2 de plus.
    EXPECT_EQ(ligne_de(avec, 1), (L{"    1", "     ", "   10", "     ", "   12"}));
    EXPECT_EQ(ligne_de(avec, 2), ligne_de(sans, 2));
}

TEST(distances_affichees, arrets_de_bus_sans_voie_reservee_et_arrets_de_tram_par_les_sorties_de_la_voie) {
    auto r = anneau_distances();
    calculer(*r);
    const grille_distances bus = distances_case(*r, genre_distances::arrets_bus, 2, 0, false);
    EXPECT_EQ(bus.titre, "Arrêts de bus (2, 0)");
    ASSERT_EQ(bus.nb_lignes, 3);
    EXPECT_EQ(ligne_de(bus, 1), (L{"    1", "     ", "    5", "     ", "    7"}));
    // L'arrêt 2 n'est pas placé : aucune distance.
    EXPECT_EQ(ligne_de(bus, 2), (L{"    2", "     ", "     ", "     ", "     "}));

    const grille_distances tram = distances_case(*r, genre_distances::arrets_tram, 2, 5, false);
    EXPECT_EQ(tram.titre, "Arrêts de tram (2, 5)");
    ASSERT_EQ(tram.nb_colonnes, 3);
    EXPECT_EQ(ligne_de(tram, 0), (L{"", "   →", "   ←"}));
    EXPECT_EQ(ligne_de(tram, 1), (L{"    1", "    3", "     "}));
}

TEST(distances_affichees, une_case_sans_sortie_n_a_que_son_titre_et_ses_numeros) {
    auto r = anneau_distances();
    calculer(*r);
    const grille_distances g = distances_case(*r, genre_distances::etapes, 2, 1, false);
    ASSERT_TRUE(g.calculees);
    EXPECT_EQ(g.titre, "Etapes (2, 1)");
    ASSERT_EQ(g.nb_colonnes, 1);
    EXPECT_EQ(ligne_de(g, 0), L{""});
    EXPECT_EQ(ligne_de(g, 1), L{"    1"});
    EXPECT_EQ(ligne_de(g, 2), L{"    2"});
    // La voie de tram n'a pas de route : pas de sortie pour les étapes, deux pour les arrêts de tram.
    EXPECT_EQ(distances_case(*r, genre_distances::etapes, 3, 5, false).nb_colonnes, 1);
}

TEST(distances_affichees, avant_le_calcul_rien_n_est_montre) {
    auto r = anneau_distances();
    for (const genre_distances g : {genre_distances::etapes, genre_distances::arrets_bus, genre_distances::arrets_tram}) {
        const grille_distances d = distances_case(*r, g, 2, 0, false);
        EXPECT_FALSE(d.calculees);
        EXPECT_TRUE(d.titre.empty());
        EXPECT_TRUE(d.cellules.empty());
    }
}

TEST(distances_affichees, textes_des_distances_et_hauteurs_des_fenetres) {
    EXPECT_EQ(texte_distance(DISTANCE_INDEFINIE), "     ");
    EXPECT_EQ(texte_distance(7), "    7");
    EXPECT_EQ(texte_distance(12345), "12345");
    EXPECT_EQ(nb_colonnes_grille(genre_distances::etapes), 4);
    EXPECT_EQ(nb_colonnes_grille(genre_distances::arrets_bus), 4);
    EXPECT_EQ(nb_colonnes_grille(genre_distances::arrets_tram), 5);
    const struct {
        genre_distances genre;
        int elements, hauteur;
    } cas[] = {
        {genre_distances::etapes, 4, 5 * 21 + 43},      {genre_distances::etapes, 10, 11 * 21 + 43},
        {genre_distances::etapes, 11, 300},             {genre_distances::arrets_bus, 0, 21 + 26},
        {genre_distances::arrets_bus, 10, 11 * 21 + 26}, {genre_distances::arrets_tram, 11, 283},
        {genre_distances::arrets_tram, 81, 283},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.elements);
        EXPECT_EQ(hauteur_fenetre_distances(c.genre, c.elements + 1), c.hauteur);
    }
}

TEST(distances_affichees, une_table_absente_ou_plus_petite_se_lit_indefinie) {
    table_distances t;
    EXPECT_EQ(distance_lue(t, 0, 0), DISTANCE_INDEFINIE);
    ASSERT_TRUE(t.allouer(2, 3, 2, 9));
    EXPECT_EQ(distance_lue(t, 1, 2, 1), 9);
    EXPECT_EQ(distance_lue(t, 2, 0, 0), DISTANCE_INDEFINIE);
    EXPECT_EQ(distance_lue(t, 0, 3, 0), DISTANCE_INDEFINIE);
    EXPECT_EQ(distance_lue(t, 0, 0, 2), DISTANCE_INDEFINIE);
    EXPECT_EQ(distance_lue(t, -1, 0, 0), DISTANCE_INDEFINIE);
}
