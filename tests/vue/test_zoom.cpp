// Le zoom de la grille : pas, ajustement à la fenêtre, zoom autour d'une case, défilement,
// centrage et barres de défilement.
#include <gtest/gtest.h>

#include <vector>

#include "vue/zoom.hpp"

using namespace ormelune_vue;

namespace {

// Tous les côtés parcourus par le zoom avant depuis le plus petit.
std::vector<int> cotes_en_avant(double rapport) {
    std::vector<int> cotes{cote_minimal(rapport)};
    for (int c = zoom_avant(cotes.back(), rapport); c != cotes.back(); c = zoom_avant(cotes.back(), rapport))
        cotes.push_back(c);
    return cotes;
}

TEST(zoom, les_pas_vont_de_4_a_48_pixels_et_s_arretent_aux_bornes) {
    EXPECT_EQ(cotes_en_avant(1), (std::vector<int>{4, 6, 8, 12, 16, 24, 32, 48}));
    // En pixels de l'écran : les mêmes pas, multipliés par le rapport et arrondis.
    EXPECT_EQ(cotes_en_avant(2), (std::vector<int>{8, 12, 16, 24, 32, 48, 64, 96}));
    EXPECT_EQ(cotes_en_avant(1.25), (std::vector<int>{5, 8, 10, 15, 20, 30, 40, 60}));
    EXPECT_EQ(zoom_avant(48, 1), 48);
    EXPECT_EQ(zoom_arriere(4, 1), 4);
    EXPECT_EQ(zoom_arriere(16, 1), 12);
    // Depuis une taille ajustée hors des pas, on va au pas voisin.
    EXPECT_EQ(zoom_avant(13, 1), 16);
    EXPECT_EQ(zoom_arriere(13, 1), 12);
    EXPECT_EQ(zoom_avant(3, 1), 4);
    EXPECT_EQ(zoom_arriere(60, 1), 48);
    // Un rapport absurde compte pour 1.
    EXPECT_EQ(cote_ecran(8, 0), 8);
    EXPECT_EQ(cote_ecran(8, std::numeric_limits<double>::quiet_NaN()), 8);
}

TEST(zoom, ajuster_donne_le_plus_grand_cote_entier_ou_toute_la_grille_tient) {
    struct cas {
        const char* nom;
        int largeur, hauteur;
        double rapport;
        int attendu;
    };
    const cas table[] = {
        {"grille d'origine", 792, 504, 1, 8},
        {"un pixel de moins en hauteur", 792, 503, 1, 7},
        {"écran 1920 × 1080 agrandi", 1920, 960, 1, 15},
        {"la largeur décide", 1000, 2000, 1, 10},
        {"rapport 1,5 : pixels de l'écran", 2880, 1440, 1.5, 22},
        {"écran immense : borné à 48", 10000, 8000, 1, 48},
        {"écran immense au rapport 2 : 96", 20000, 16000, 2, 96},
        {"zone minuscule : borné à 4", 100, 100, 1, 4},
        {"zone vide", 0, -5, 1, 4},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        const int cote = cote_ajuste(c.largeur, c.hauteur, c.rapport);
        EXPECT_EQ(cote, c.attendu);
        if (cote > cote_minimal(c.rapport) && cote < cote_maximal(c.rapport)) {
            // Le côté tient, et un pixel de plus ne tiendrait plus.
            EXPECT_LE(NB_COLONNES_GRILLE * cote, c.largeur);
            EXPECT_LE(NB_LIGNES_GRILLE * cote, c.hauteur);
            EXPECT_TRUE(NB_COLONNES_GRILLE * (cote + 1) > c.largeur || NB_LIGNES_GRILLE * (cote + 1) > c.hauteur);
        }
    }
    // Ajustée, la grille entière est visible, sans barre, centrée.
    vue_grille v{cote_ajuste(1900, 1000, 1), 1900, 1000, 0, 0};
    EXPECT_EQ(v.cases_visibles(), (rectangle_grille{0, 0, NB_COLONNES_GRILLE, NB_LIGNES_GRILLE}));
    const barres_defilement b = barres_necessaires(1900, 1000, 17, v.largeur_grille(), v.hauteur_grille());
    EXPECT_FALSE(b.horizontale || b.verticale);
    EXPECT_EQ(v.gauche(), (1900 - 99 * 15) / 2);
    EXPECT_EQ(v.haut(), (1000 - 63 * 15) / 2);
}

// Chaque pas, en avant comme en arrière, garde sous l'ancre la case qui y était.
TEST(zoom, chaque_pas_garde_la_case_ancree_a_sa_place) {
    for (const double rapport : {1.0, 2.0, 1.25}) {
        const std::vector<int> cotes = cotes_en_avant(rapport);
        // Une zone plus petite que la grille au plus petit pas : le défilement ne bute jamais
        // quand l'ancre est près du milieu.
        const int largeur = 99 * cotes.front() - 60;
        const int hauteur = 63 * cotes.front() - 40;
        for (std::size_t i = 0; i < cotes.size(); ++i)
            for (const int suivant : {i + 1 < cotes.size() ? cotes[i + 1] : -1, i > 0 ? cotes[i - 1] : -1}) {
                if (suivant < 0) continue;
                for (const auto& [dx, dy] : {std::pair{0, 0}, {-13, 7}, {21, -9}, {5, 5}}) {
                    SCOPED_TRACE(testing::Message() << "rapport " << rapport << ", " << cotes[i] << " → " << suivant
                                                    << ", ancre décalée de (" << dx << ", " << dy << ")");
                    // La case du milieu sous le milieu de la zone, puis l'ancre un peu à côté.
                    vue_grille v{cotes[i], largeur, hauteur, 0, 0};
                    v.defil_x = 49 * cotes[i] + cotes[i] / 2 - largeur / 2;
                    v.defil_y = 31 * cotes[i] + cotes[i] / 2 - hauteur / 2;
                    v.borner();
                    const int ax = largeur / 2 + dx;
                    const int ay = hauteur / 2 + dy;
                    const point_grille avant = v.case_au_point(ax, ay);
                    ASSERT_NE(avant.x, -1);
                    const vue_grille w = v.zoomee(suivant, ax, ay);
                    EXPECT_EQ(w.cote, suivant);
                    EXPECT_EQ(w.case_au_point(ax, ay), avant);
                    // Et la case reste là où elle était, à la proportion près du changement de taille.
                    const rectangle_grille r = w.rectangle_case(avant.x, avant.y);
                    EXPECT_LE(r.x, ax);
                    EXPECT_GT(r.x + r.largeur, ax);
                    EXPECT_LE(r.y, ay);
                    EXPECT_GT(r.y + r.hauteur, ay);
                }
            }
    }
}

TEST(zoom, pres_d_un_bord_le_defilement_bute_sans_sortir_de_la_grille) {
    vue_grille v{16, 400, 300, 0, 0};
    const vue_grille w = v.zoomee(48, 0, 0);  // ancre au coin de la case (0, 0)
    EXPECT_EQ(w.defil_x, 0);
    EXPECT_EQ(w.defil_y, 0);
    // Tout au bout de la grille, le défilement ne dépasse pas la dernière case.
    const vue_grille fin = vue_grille{16, 400, 300, 99 * 16 - 400, 63 * 16 - 300}.zoomee(48, 399, 299);
    EXPECT_LE(fin.defil_x, fin.max_defil_x());
    EXPECT_LE(fin.defil_y, fin.max_defil_y());
    EXPECT_EQ(fin.case_au_point(399, 299), (point_grille{98, 62}));
    vue_grille bas{16, 400, 300, 10000, 10000};
    bas.borner();
    EXPECT_EQ(bas.defil_x, 99 * 16 - 400);
    EXPECT_EQ(bas.defil_y, 63 * 16 - 300);
    // Zoom arrière jusqu'à une grille plus petite que la zone : elle revient au centre.
    const vue_grille petite = bas.zoomee(4, 399, 299);
    EXPECT_EQ(petite.defil_x, 0);
    EXPECT_EQ(petite.defil_y, 0);
    EXPECT_EQ(petite.gauche(), 2);
    EXPECT_EQ(petite.haut(), 24);
}

TEST(zoom, case_sous_un_point_rectangles_et_cases_visibles) {
    // Grille défilée de 20 pixels et 3 pixels : la première case visible est coupée.
    const vue_grille v{16, 100, 50, 20, 3};
    EXPECT_EQ(v.case_au_point(0, 0), (point_grille{1, 0}));
    EXPECT_EQ(v.case_au_point(11, 12), (point_grille{1, 0}));
    EXPECT_EQ(v.case_au_point(12, 13), (point_grille{2, 1}));
    EXPECT_EQ(v.rectangle_case(2, 1), (rectangle_grille{12, 13, 16, 16}));
    EXPECT_EQ(v.cases_visibles(), (rectangle_grille{1, 0, 7, 4}));
    // Grille centrée : les marges sont hors de la grille.
    const vue_grille c{4, 500, 300, 0, 0};
    EXPECT_EQ(c.case_au_point(0, 0), (point_grille{-1, -1}));
    EXPECT_EQ(c.case_au_point(52, 24), (point_grille{0, 0}));
    EXPECT_EQ(c.case_au_point(52 + 396, 24), (point_grille{-1, -1}));
    EXPECT_EQ(c.cases_visibles(), (rectangle_grille{0, 0, 99, 63}));
}

TEST(zoom, rendre_visible_defile_au_plus_juste) {
    vue_grille v{16, 160, 160, 0, 0};
    v.rendre_visible(20, 3);
    EXPECT_EQ(v.defil_x, 21 * 16 - 160);
    EXPECT_EQ(v.defil_y, 0);
    v.rendre_visible(2, 62);
    EXPECT_EQ(v.defil_x, 32);
    EXPECT_EQ(v.defil_y, 63 * 16 - 160);
    EXPECT_EQ(v.case_au_point(159, 159), (point_grille{11, 62}));
}

TEST(zoom, une_barre_peut_appeler_l_autre) {
    struct cas {
        const char* nom;
        int largeur, hauteur, grille_l, grille_h;
        bool h, v;
    };
    const cas table[] = {
        {"tout tient", 792, 504, 792, 504, false, false},
        {"trop étroite", 700, 600, 792, 504, true, false},
        {"trop étroite : la barre du bas mange la hauteur", 700, 510, 792, 504, true, true},
        {"trop basse : la barre de droite mange la largeur", 800, 400, 792, 504, true, true},
        {"trop petite des deux côtés", 300, 200, 792, 504, true, true},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        const barres_defilement b = barres_necessaires(c.largeur, c.hauteur, 17, c.grille_l, c.grille_h);
        EXPECT_EQ(b.horizontale, c.h);
        EXPECT_EQ(b.verticale, c.v);
    }
}

}  // namespace
