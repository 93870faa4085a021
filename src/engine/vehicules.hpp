// Les voitures : départ des étapes, choix de la sortie et prévision pour la priorité à droite.
#pragma once

#include "model/ormelune.hpp"

namespace ormelune_core {

void faire_partir_vehicule(ormelune& reseau, const etape& e);
void choisir_direction_vehicule(ormelune& reseau, vehicule& c);
int prevoir_sortie_vehicule(const ormelune& reseau, const vehicule& c);

// Oublie où en est la recherche des voitures en attente à chaque étape (après la préparation).
void reinitialiser_departs(ormelune& reseau);

}  // namespace ormelune_core
