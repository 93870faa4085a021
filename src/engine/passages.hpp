// Les passes par case d'un tour : choix du véhicule qui entre dans chaque case, puis déplacements.
#pragma once

#include "model/ormelune.hpp"

namespace ormelune_core {

void choisir_entrants(ormelune& reseau, voie& x);
void effectuer_deplacements(ormelune& reseau, voie& x);

}  // namespace ormelune_core
