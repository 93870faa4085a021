// Classement des sorties d'une case par distance à la cible, partagé par voitures, bus et trams.
#pragma once

#include <array>
#include <cstdint>

#include "model/voie.hpp"

namespace ormelune_core {

using rangs_sorties = std::array<int, 4>;

// Les sorties de route d'une case, dans l'ordre Nord, Est, Sud, Ouest, avec leur distance à la
// cible (numéro 1.. dans la table, composante k) ; DISTANCE_INDEFINIE faute de table.
struct sorties_case {
    int n = 0;
    std::array<int32_t, 4> distances{};
    std::array<int, 4> directions{};
};
sorties_case sorties_vers(const voie& v, const table_distances& table, int cible, int k = 0);

// rang(i) = nombre d'autres sorties j plus proches, ou aussi proches quand i ne prolonge pas
// `precedente` ou que son numéro tournant (i + numero + tour) mod n dépasse celui de j.
rangs_sorties classer_sorties(int n, const std::array<int32_t, 4>& distances, const std::array<int, 4>& directions,
                              int precedente, int numero, int tour);

// Première sortie acceptée en parcourant les rangs 0 à 4, puis les sorties dans l'ordre ; -1 sinon.
template <typename Condition>
int premiere_sortie(int n, const rangs_sorties& rangs, Condition accepte) {
    for (int q = 0; q <= 4; ++q)
        for (int i = 0; i < n; ++i)
            if (rangs[std::size_t(i)] == q && accepte(i, q)) return i;
    return -1;
}

}  // namespace ormelune_core
