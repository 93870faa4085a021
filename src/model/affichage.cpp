// Interface d'affichage courante.
#include "model/affichage.hpp"

namespace ormelune_core {

namespace {
interface_affichage muette;
interface_affichage* installee = nullptr;
}  // namespace

interface_affichage& affichage() { return installee ? *installee : muette; }

interface_affichage* installer_affichage(interface_affichage* interface) {
    interface_affichage* precedente = installee;
    installee = interface;
    return precedente;
}

}  // namespace ormelune_core
