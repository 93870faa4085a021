// L'interface d'affichage muette.
#include "model/affichage.hpp"

namespace ormelune_core {

interface_affichage& affichage_muet() {
    static interface_affichage muette;
    return muette;
}

}  // namespace ormelune_core
