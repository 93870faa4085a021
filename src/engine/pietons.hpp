// Les piétons : places sur les cases, pas et demi-pas, détections et attente aux arrêts.
#pragma once

#include "model/ormelune.hpp"

namespace ormelune_core {

bool accepte_pieton(const ormelune& reseau, const voie& n, int d);
// Faux quand la case a déjà deux piétons.
bool ajouter_pieton(voie& v, const pieton& p);
void retirer_pieton(voie& v, const pieton& p);
void avancer_pieton(ormelune& reseau, pieton& p, voie& n, int d);
void oublier_buts(pieton& p);
int detecter_passage(const ormelune& reseau, const voie& x, int c);
int detecter_arret_bus(const ormelune& reseau, const voie& x, int c);
int detecter_arret_tram(const ormelune& reseau, const voie& x, int c);
void deplacer_pietons_case(ormelune& reseau, voie& x);

}  // namespace ormelune_core
