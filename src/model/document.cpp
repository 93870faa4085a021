// Le réseau courant du programme.
#include "model/document.hpp"

namespace ormelune_core {

namespace {
// Owns the current network, built with its default elements on first use.
std::unique_ptr<ormelune>& courant() {
    static std::unique_ptr<ormelune> reseau = std::make_unique<ormelune>(true);
    return reseau;
}
}  // namespace

ormelune& reseau_courant() { return *courant(); }

void remplacer_reseau_courant(std::unique_ptr<ormelune> nouveau) {
    if (!nouveau) return;
    // The old network is destroyed here, so references taken earlier from reseau_courant become
    // invalid.
    courant() = std::move(nouveau);
}

}  // namespace ormelune_core
