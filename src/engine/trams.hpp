// Les trams : classement des sorties le long des voies, choix, prévision, avance et arrêts.
#pragma once

#include "model/ormelune.hpp"

namespace ormelune_core {

void choisir_direction_tram(ormelune& reseau, tram& t);
int prevoir_sortie_tram(const ormelune& reseau, const tram& t);
void avancer_tram(ormelune& reseau, tram& t, voie& x);
void echanger_passagers_tram(ormelune& reseau, tram& t);
void monter_tram(ormelune& reseau, tram& t, pieton& p);

}  // namespace ormelune_core
