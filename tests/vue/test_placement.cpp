// La place des fenêtres secondaires, sur des écrans et des fenêtres décrits par leurs rectangles :
// à côté ou en dessous de la fenêtre principale quand il y a la place, le moins possible sur la
// grille sinon, centrée quand rien ne fait mieux, sans s'empiler ni couvrir la boîte d'où l'on vient.
#include <gtest/gtest.h>

#include <vector>

#include "vue/placement.hpp"

using namespace ormelune_vue;

namespace {

// La fenêtre principale de 800 × 650 centrée sur un écran de 1280 × 1024, sa grille de 792 × 504
// sous les barres d'outils.
constexpr rectangle ECRAN_MOYEN{0, 0, 1280, 1024};
constexpr rectangle PRINCIPALE_MOYENNE{240, 187, 800, 650};
constexpr rectangle GRILLE_MOYENNE{240, 277, 792, 504};

bool dans(const rectangle& r, const rectangle& ecran) {
    return r.x >= ecran.x && r.y >= ecran.y && r.droite() <= ecran.droite() && r.bas() <= ecran.bas();
}

}  // namespace

TEST(placement, chaque_ecran_donne_la_place_qui_couvre_le_moins_la_grille) {
    struct cas {
        const char* nom;
        demande_placement demande;
        rectangle attendu;
    };
    const std::vector<cas> table{
        {"grand écran : à droite de la fenêtre principale, à hauteur de son bord haut",
         {300, 400, 0, 0, {0, 0, 1920, 1080}, {560, 215, 800, 650}, {560, 305, 792, 504}, {}, {}},
         {1366, 215, 300, 400}},
        {"écran étroit mais haut : en dessous",
         {300, 400, 0, 0, {0, 0, 820, 1100}, {0, 0, 800, 650}, {0, 90, 792, 504}, {}, {}},
         {0, 656, 300, 400}},
        {"écran de la taille de la fenêtre : dans le coin qui touche le moins la grille",
         {300, 200, 0, 0, {0, 0, 1024, 768}, {112, 59, 800, 650}, {112, 149, 792, 504}, {}, {}},
         {724, 0, 300, 200}},
        {"non modale, même écran : dans le coin qui touche le moins la grille, le titre et les barres",
         {300, 200, 0, 0, {0, 0, 1024, 768}, {112, 59, 800, 650}, {112, 149, 792, 504}, {}, {}, true},
         {724, 568, 300, 200}},
        {"non modale, large et basse : sous la grille plutôt que sur le titre, les menus et les barres",
         {1000, 300, 0, 0, ECRAN_MOYEN, PRINCIPALE_MOYENNE, GRILLE_MOYENNE, {}, {}, true},
         {280, 724, 1000, 300}},
        {"non modale, fenêtre agrandie : dans la marge à côté de la ville, pas sur la barre d'état",
         {300, 400, 0, 0, {0, 0, 1920, 1050}, {0, 0, 1920, 1050}, {564, 290, 792, 504}, {}, {}, true,
          {0, 1028, 1920, 22}},
         {1362, 290, 300, 400}},
        {"la grille couvre tout l'écran : centrée sur la fenêtre principale",
         {300, 200, 0, 0, {0, 0, 1000, 800}, {0, 0, 1000, 800}, {0, 0, 1000, 800}, {}, {}},
         {350, 300, 300, 200}},
        {"plus grande que l'écran : son coin haut-gauche, sous le tableau de bord du haut",
         {1400, 1100, 0, 0, {0, 32, 1280, 992}, {240, 187, 800, 650}, {240, 277, 792, 504}, {}, {}},
         {0, 32, 1400, 1100}},
        {"l'aide ouverte d'une boîte rapetisse dans la plus grande place libre à côté d'elle",
         {1100, 740, 360, 300, ECRAN_MOYEN, PRINCIPALE_MOYENNE, GRILLE_MOYENNE, {400, 300, 480, 420}, {}},
         {886, 284, 394, 740}},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(placer_fenetre(c.demande), c.attendu);
    }
}

TEST(placement, des_fenetres_ouvertes_l_une_apres_l_autre_ne_s_empilent_pas_tant_que_l_ecran_le_permet) {
    // Deux colonnes de 240 pixels de chaque côté de la fenêtre principale : trois fenêtres de
    // 240 × 300 par colonne y tiendraient, quatre doivent y trouver place sans toucher la grille.
    demande_placement d{240, 300, 0, 0, ECRAN_MOYEN, PRINCIPALE_MOYENNE, GRILLE_MOYENNE, {}, {}};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        const rectangle r = placer_fenetre(d);
        EXPECT_TRUE(dans(r, ECRAN_MOYEN));
        EXPECT_EQ(aire_commune(r, GRILLE_MOYENNE), 0);
        for (const rectangle& o : d.ouvertes) EXPECT_EQ(aire_commune(r, o), 0);
        d.ouvertes.push_back(r);
    }
    // Sur un écran sans marge, les suivantes se décalent au lieu de se poser sur la première.
    demande_placement plein{300, 200, 0, 0, {0, 0, 800, 600}, {0, 0, 800, 600}, {0, 0, 800, 600}, {}, {}};
    const rectangle premiere = placer_fenetre(plein);
    plein.ouvertes.push_back(premiere);
    const rectangle seconde = placer_fenetre(plein);
    EXPECT_EQ(aire_commune(premiere, seconde), 0);
    EXPECT_TRUE(dans(seconde, plein.ecran));
}

TEST(placement, la_boite_appelante_n_est_pas_couverte_quand_la_fenetre_tient_a_cote) {
    const rectangle boite{300, 250, 400, 300};
    const demande_placement d{500, 400, 0, 0, ECRAN_MOYEN, PRINCIPALE_MOYENNE, GRILLE_MOYENNE, boite, {}};
    const rectangle r = placer_fenetre(d);
    EXPECT_EQ(aire_commune(r, boite), 0);
    EXPECT_TRUE(dans(r, ECRAN_MOYEN));
    EXPECT_EQ(r.largeur, 500);
    EXPECT_EQ(r.hauteur, 400);
}
