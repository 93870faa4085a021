// Générateur congruentiel linéaire 64 bits dont on garde les 31 bits hauts.
#include "model/aleatoire.hpp"

namespace ormelune_core {

namespace {
uint64_t etat = GRAINE_ALEATOIRE;
constexpr uint64_t MULTIPLICATEUR = (uint64_t{346} << 32) + 20021u;
}  // namespace

int aleatoire(int n) {
    etat = etat * MULTIPLICATEUR + 1u;
    const auto tirage = static_cast<uint32_t>(etat >> 32) & 0x7FFFFFFFu;
    if (n <= 0) return 0;
    return static_cast<int>(tirage % static_cast<uint32_t>(n));
}

uint64_t etat_aleatoire() { return etat; }
void definir_etat_aleatoire(uint64_t e) { etat = e; }

}  // namespace ormelune_core
