// Ce que bus et trams partagent : ligne suivie, échange des passagers à l'arrêt.
#pragma once

#include "model/ormelune.hpp"

namespace ormelune_core {

enum class genre_transport { autobus, tramway };

// L'arrêt qui suit `prochain_arret` sur la ligne ; le premier si `prochain_arret` n'y est pas.
int arret_suivant_ligne(const ligne& l, int prochain_arret);

// Pose le passager sur la case de trottoir ou, à défaut, sur la première place libre
// trouvée de proche en proche ; faux s'il n'y en a aucune : il reste alors à bord et
// retentera sa chance à l'arrêt suivant.
bool descendre_pieton(ormelune& reseau, voie& k, pieton& p);

// Le véhicule vient d'atteindre son `dernier_arret` : descentes et montées.
void echanger_passagers(ormelune& reseau, vehicule_tc& v, genre_transport genre);
void monter(ormelune& reseau, vehicule_tc& v, pieton& p, genre_transport genre);

}  // namespace ormelune_core
