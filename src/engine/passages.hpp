// Les passes par case d'un tour : choix du véhicule qui entre dans chaque case, puis déplacements.
#pragma once

#include "engine/statistiques.hpp"
#include "model/ormelune.hpp"

namespace ormelune_core {

// Une case où se tiennent des piétons, une voiture (hors étape), un bus ou un tram ne reçoit
// aucun véhicule.
inline bool peut_recevoir(const voie& x) {
    return x.nb_pietons == 0 && (x.num_vehicule == 0 || x.num_etape != 0) && x.num_bus == 0 && x.num_tram == 0;
}

// « provenances » : les côtés (bits de direction) dont la voisine porte un véhicule tourné vers la
// case ; les autres ne sont pas examinés, faute de candidat.
void choisir_entrants(ormelune& reseau, voie& x, unsigned provenances = 0xF);
void effectuer_deplacements(ormelune& reseau, voie& x);
// La même, dont les compteurs de trajets attendent l'application du lot, à la fin de la passe.
void effectuer_deplacements(ormelune& reseau, voie& x, lot_statistiques& lot);

}  // namespace ormelune_core
