// Les piétons : places sur les cases et pas d'une case à l'autre.
#include "engine/pietons.hpp"

namespace ormelune_core {

bool accepte_pieton(const ormelune& reseau, const voie& n, int d) {
    if (n.nb_pietons >= 2) return false;
    if (n.num_vehicule != 0 || n.num_bus != 0 || n.num_tram != 0) return false;
    if ((n.directions != 0 || n.voie_tram != 0) && !n.passage_pietons) return false;
    for (const int32_t numero : n.num_pieton) {
        if (numero < 1 || numero > int(reseau.pietons.size())) continue;
        const pieton& q = reseau.pietons[std::size_t(numero - 1)];
        // Deux piétons ne se font jamais face sur une même case.
        if ((q.demi_case == 0 && q.direction == d) || (q.demi_case != 0 && q.direction == opposee(d))) return false;
    }
    return true;
}

bool ajouter_pieton(voie& v, const pieton& p) {
    if (v.nb_pietons >= 2) return false;
    for (int32_t& place : v.num_pieton) {
        if (place != 0) continue;
        place = p.numero;
        ++v.nb_pietons;
        return true;
    }
    return false;
}

void retirer_pieton(voie& v, const pieton& p) {
    for (int32_t& place : v.num_pieton) {
        if (place != p.numero) continue;
        place = 0;
        --v.nb_pietons;
        return;
    }
}

}  // namespace ormelune_core
