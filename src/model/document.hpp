// La référence unique au réseau courant ; le remplacer est une seule opération.
#pragma once

#include <memory>

#include "model/ormelune.hpp"

namespace ormelune_core {

ormelune& reseau_courant();
// Détruit le réseau courant et installe le nouveau.
void remplacer_reseau_courant(std::unique_ptr<ormelune> nouveau);

}  // namespace ormelune_core
