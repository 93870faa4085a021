// Le zoom de la grille, décidé sans Qt : les pas de taille des cases, l'ajustement à la fenêtre,
// et la géométrie de la vue (défilement, centrage, case sous un point, zoom autour d'une case).
// Tout s'y compte en pixels de l'écran : une case a toujours un nombre entier de pixels, quel que
// soit le rapport de pixels de l'écran.
#pragma once

#include <array>

namespace ormelune_vue {

constexpr int NB_COLONNES_GRILLE = 99;
constexpr int NB_LIGNES_GRILLE = 63;

// Les tailles de case proposées par le zoom, en pixels logiques ; 8 est la taille normale, 16 celle
// de « Zoom (x2) ».
constexpr std::array<int, 8> PAS_ZOOM{4, 6, 8, 12, 16, 24, 32, 48};
constexpr int TAILLE_CASE_NORMALE = 8;
constexpr int TAILLE_CASE_ZOOMEE = 16;

// Côté d'une case en pixels de l'écran pour une taille logique (jamais moins d'un pixel).
int cote_ecran(double taille, double rapport);
// Bornes du zoom en pixels de l'écran : les pas extrêmes.
int cote_minimal(double rapport);
int cote_maximal(double rapport);
// Le pas suivant (plus grand) ou précédent (plus petit) ; le même côté quand il n'y en a plus.
// Depuis une taille hors des pas (ajustée à la fenêtre), on va au pas voisin.
int zoom_avant(int cote, double rapport);
int zoom_arriere(int cote, double rapport);
// Le plus grand côté entier auquel les 99 × 63 cases tiennent dans « largeur » × « hauteur »
// pixels de l'écran, dans les bornes du zoom.
int cote_ajuste(int largeur, int hauteur, double rapport);
// Les tables de décalage des tracés sont données pour des cases de 8 ou de 16 pixels : la
// taille de référence d'un côté, et si c'est celle du zoom.
bool reference_zoomee(int cote, double rapport);

struct point_grille {
    int x = 0;
    int y = 0;
    bool operator==(const point_grille&) const = default;
};

struct rectangle_grille {
    int x = 0;
    int y = 0;
    int largeur = 0;
    int hauteur = 0;
    bool operator==(const rectangle_grille&) const = default;
};

// Les barres de défilement dont la grille a besoin dans une zone de « largeur » × « hauteur »
// (barres comprises) : une barre prend la place de l'autre côté et peut appeler la seconde.
struct barres_defilement {
    bool horizontale = false;
    bool verticale = false;
};
barres_defilement barres_necessaires(int largeur, int hauteur, int epaisseur, int largeur_grille, int hauteur_grille);

// La vue de la grille dans sa zone visible. La grille plus petite que la zone y est centrée ;
// plus grande, elle défile au pixel près.
struct vue_grille {
    int cote = TAILLE_CASE_NORMALE;  // côté d'une case
    int largeur = 0;                 // zone visible
    int hauteur = 0;
    int defil_x = 0;  // pixels de la grille cachés à gauche et en haut
    int defil_y = 0;

    int largeur_grille() const { return NB_COLONNES_GRILLE * cote; }
    int hauteur_grille() const { return NB_LIGNES_GRILLE * cote; }
    int max_defil_x() const;
    int max_defil_y() const;
    // Position du coin haut gauche de la grille dans la zone visible.
    int gauche() const;
    int haut() const;
    // Ramène le défilement dans ses bornes.
    void borner();
    // La case sous un point de la zone visible ; (-1, -1) hors de la grille.
    point_grille case_au_point(int x, int y) const;
    rectangle_grille rectangle_case(int colonne, int ligne) const;
    // Les cases au moins en partie visibles (vide si aucune).
    rectangle_grille cases_visibles() const;
    // Fait défiler au plus juste pour que la case soit entièrement visible.
    void rendre_visible(int colonne, int ligne);
    // La même vue avec des cases de « nouveau_cote » : le point de la case qui était sous
    // (ancre_x, ancre_y) y reste, tant que le défilement le permet.
    vue_grille zoomee(int nouveau_cote, int ancre_x, int ancre_y) const;
};

}  // namespace ormelune_vue
