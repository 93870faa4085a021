// Interface d'affichage courante.
#include "model/affichage.hpp"

namespace ormelune_core {

namespace detail {
interface_affichage* affichage_installe = nullptr;
}  // namespace detail

namespace {
interface_affichage muette;
}  // namespace

interface_affichage& affichage() { return detail::affichage_installe ? *detail::affichage_installe : muette; }

interface_affichage* installer_affichage(interface_affichage* interface) {
    interface_affichage* precedente = detail::affichage_installe;
    detail::affichage_installe = interface;
    return precedente;
}

}  // namespace ormelune_core
