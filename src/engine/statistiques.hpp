// Statistiques de la partie : attente et trafic par case, selon les étapes de départ et d'arrivée.
#pragma once

#include "model/ormelune.hpp"

namespace ormelune_core {

// Seule façon dont une voiture change de place pendant une partie.
void placer_vehicule(ormelune& reseau, vehicule& c, int abscisse, int ordonnee);

}  // namespace ormelune_core
