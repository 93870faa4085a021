// Où poser une fenêtre secondaire ou une boîte : décidé sur des rectangles, sans fenêtre, pour
// qu'elle cache le moins possible de la grille qu'elle commente.
#pragma once

#include <cstdint>
#include <vector>

namespace ormelune_vue {

// Un rectangle de l'écran, en pixels ; droite() et bas() sont exclus.
struct rectangle {
    int x = 0;
    int y = 0;
    int largeur = 0;
    int hauteur = 0;
    int droite() const { return x + largeur; }
    int bas() const { return y + hauteur; }
    bool vide() const { return largeur <= 0 || hauteur <= 0; }
    bool operator==(const rectangle&) const = default;
};

// L'aire que deux rectangles ont en commun.
int64_t aire_commune(const rectangle& a, const rectangle& b);

struct demande_placement {
    int largeur = 0;  // le cadre de la fenêtre à poser
    int hauteur = 0;
    // Une fenêtre qui se redimensionne (l'aide) peut rapetisser jusque-là pour tenir à côté de la
    // boîte appelante ; 0 : elle garde sa taille.
    int largeur_min = 0;
    int hauteur_min = 0;
    rectangle ecran;       // la zone disponible de l'écran
    rectangle principale;  // le cadre de la fenêtre principale
    rectangle grille;      // la partie visible de la grille
    rectangle appelante;   // la boîte d'où la fenêtre est ouverte (l'aide), à ne pas couvrir ; vide sinon
    std::vector<rectangle> ouvertes;  // les fenêtres secondaires déjà visibles, à ne pas recouvrir
    // Une fenêtre non modale reste ouverte pendant qu'on se sert de la fenêtre principale : elle
    // ménage aussi son titre (le numéro du tour), ses menus et ses barres d'outils.
    bool non_modale = false;
    // La barre d'état de la fenêtre principale (l'avancement de la partie), qu'une fenêtre non
    // modale ménage comme le titre ; vide si on ne la connaît pas.
    rectangle barre_etat{};
};

// La place de la fenêtre : d'abord ne pas couvrir la boîte appelante ; puis couvrir le moins
// possible de la grille (pour une fenêtre non modale, aussi du titre, des menus et des barres
// d'outils au-dessus d'elle, et de la barre d'état) et des fenêtres déjà ouvertes (à côté ou en dessous de la fenêtre
// principale quand l'écran en laisse la place) ; à égalité, le moins de la fenêtre principale ;
// centrée sur la fenêtre principale quand rien ne fait mieux. Toujours dans l'écran, quand elle y
// tient. Si elle ne peut que couvrir la boîte appelante et qu'elle peut rapetisser, elle prend la
// plus grande place libre à côté de cette boîte (de sa taille minimale à sa taille demandée).
rectangle placer_fenetre(const demande_placement& demande);

}  // namespace ormelune_vue
