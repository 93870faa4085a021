// Ce qu'une case peut porter d'un arrêt : bordure de trottoir d'un arrêt de bus, extrémités
// d'un arrêt et cases où l'on peut en créer ou en prolonger un. Lu par le dessin et l'éditeur.
#pragma once

#include "model/ormelune.hpp"

namespace ormelune_core {

// Côté (1..4) du trottoir d'un arrêt de bus : le seul côté sans route que la voie longe en
// l'ayant à sa droite ; 0 quand aucun côté ou plusieurs conviennent.
int cote_arret_bus(const ormelune& reseau, int colonne, int ligne);

// Place de la case dans son arrêt le long du trottoir du côté « cote » : 2 quand la case
// devant (dans le sens de la voie) est du même arrêt et pas celle de derrière, 1 quand les
// deux en sont, 0 sinon.
int position_arret_bus(const ormelune& reseau, int colonne, int ligne, int cote);

// Une case sans arrêt qui pourrait en recevoir un (nouveau, ou le prolongement d'un voisin).
bool peut_creer_arret_bus(const ormelune& reseau, int colonne, int ligne);
bool peut_creer_arret_tram(const ormelune& reseau, int colonne, int ligne);

// Moins de deux voisines portent le même numéro d'arrêt que la case : on peut l'en retirer
// sans couper l'arrêt en deux.
bool extremite_arret_bus(const ormelune& reseau, int colonne, int ligne);
bool extremite_arret_tram(const ormelune& reseau, int colonne, int ligne);

}  // namespace ormelune_core
