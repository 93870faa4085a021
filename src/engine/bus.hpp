// Les bus : sortie du dépôt, choix de direction, prévision, avance et service des arrêts.
#pragma once

#include "model/ormelune.hpp"

namespace ormelune_core {

void sortir_bus_depot(ormelune& reseau);
void choisir_direction_bus(ormelune& reseau, bus& b);
int prevoir_sortie_bus(const ormelune& reseau, const bus& b);
void avancer_bus(ormelune& reseau, bus& b, voie& x);
void echanger_passagers_bus(ormelune& reseau, bus& b);
void monter_bus(ormelune& reseau, bus& b, pieton& p);

}  // namespace ormelune_core
