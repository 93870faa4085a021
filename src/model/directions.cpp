// Noms des masques de directions.
#include "model/directions.hpp"

#include <string>

namespace ormelune_core {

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
