// Statistiques de la partie : attente et trafic par case, selon les étapes de départ et d'arrivée.
#pragma once

#include "model/ormelune.hpp"

namespace ormelune_core {

// Seule façon dont une voiture change de place pendant une partie.
void placer_vehicule(ormelune& reseau, vehicule& c, int abscisse, int ordonnee);

// Annonce au processeur les compteurs que placer_vehicule touchera quand la voiture passera de
// sa case à « arrivee » : dispersés dans des tables de plusieurs mégaoctets, ils seront alors
// déjà en cache. Ne change rien.
void prevoir_statistiques(const ormelune& reseau, const vehicule& c, const voie& arrivee);

}  // namespace ormelune_core
