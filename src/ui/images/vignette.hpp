// Une vignette d'une partie de la grille, dessinée avec les images des cases, sans fenêtre :
// les images de l'aide sont faites par le programme lui-même.
#pragma once

#include <QImage>

#include "model/ormelune.hpp"
#include "vue/etat_fenetre.hpp"

namespace ormelune_ui {

// Les cases [colonne, colonne + largeur) × [ligne, ligne + hauteur) du réseau, de « taille »
// pixels (8 ou 16), avec les couches d'affichage du masque, sur fond noir.
QImage dessiner_vignette(ormelune_core::ormelune& reseau, int colonne, int ligne, int largeur, int hauteur, int taille,
                         uint8_t masque, qreal rapport);
// La même avec tout l'état du dessin (la coloration de la fluidité, par exemple) ; sa case courante
// et sa taille de case sont remplacées par celles de la vignette.
QImage dessiner_vignette(ormelune_core::ormelune& reseau, ormelune_vue::etat_fenetre etat, int colonne, int ligne,
                         int largeur, int hauteur, int taille, qreal rapport);

}  // namespace ormelune_ui
