// Portes de vitesse et permissions de quitter une case, par genre de véhicule.
#pragma once

#include "model/ormelune.hpp"

namespace ormelune_core {

// Vrai quand le véhicule peut bouger ce tour ; sinon son `attente_vitesse` augmente de 1.
bool vitesse_permet_vehicule(const ormelune& reseau, vehicule& c);
bool vitesse_permet_bus(const ormelune& reseau, bus& b);
bool vitesse_permet_tram(const ormelune& reseau, tram& t);

bool peut_quitter_vehicule(const ormelune& reseau, const vehicule& c);
bool peut_quitter_bus(const ormelune& reseau, const bus& b);
bool peut_quitter_tram(const ormelune& reseau, const tram& t);

}  // namespace ormelune_core
