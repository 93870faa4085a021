// Noms des masques de directions.
#include "model/directions.hpp"

#include <string>

namespace ormelune_core {

namespace {
// Fills the neighbour table read by indice_voisin, with the grid wrapping at its edges, and spells
// a direction mask as text.
table_voisines calculer_voisines() {
    table_voisines t{};
    for (int c = 0; c < NB_COLONNES; ++c)
        for (int l = 0; l < NB_LIGNES; ++l)
            for (int d = 0; d <= 4; ++d)
                t[std::size_t(c * NB_LIGNES + l)][std::size_t(d)] =
                    static_cast<uint16_t>(colonne_voisine(c, d) * NB_LIGNES + ligne_voisine(l, d));
    return t;
}
}  // namespace

// Filled during static initialisation, so static initialisers elsewhere must not rely on it.
const table_voisines VOISINES = calculer_voisines();

// Mask 5 gives « Nord+Sud », mask 0 an empty string.
std::string nom_masque(unsigned masque) {
    std::string nom;
    for (int d = 1; d <= 4; ++d) {
        if (!(masque & BIT_DIRECTION[d])) continue;
        if (!nom.empty()) nom += '+';
        nom += NOM_DIRECTION[d];
    }
    return nom;
}

}  // namespace ormelune_core
