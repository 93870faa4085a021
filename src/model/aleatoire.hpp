// Le générateur pseudo-aléatoire d'une partie : chaque réseau porte le sien, de sorte que des
// parties vivent côte à côte (fenêtre, film, étude, module) et tirent chacune la suite qu'elle
// tirerait seule. Un générateur neuf part de la graine fixe : chaque démarrage tire la même suite.
#pragma once

#include <cstdint>

namespace ormelune_core {

constexpr uint64_t GRAINE_ALEATOIRE = 22695478u;

// L'état initial est celui de la graine 1 (1 × 22695477 + 1) : une graine g donne g × 22695477 + 1,
// de sorte que la graine par défaut rejoue exactement la suite de la fenêtre.
constexpr uint64_t GRAINE_PAR_DEFAUT = 1;
constexpr uint64_t etat_depuis_graine(uint64_t graine) { return graine * 22695477u + 1u; }
static_assert(etat_depuis_graine(GRAINE_PAR_DEFAUT) == GRAINE_ALEATOIRE);

// Congruentiel linéaire 64 bits dont on garde les 31 bits hauts.
class generateur {
public:
    // Valeur dans 0..n-1, ou 0 quand n vaut 0 (le tirage a lieu quand même).
    int aleatoire(int n) {
        etat_ = etat_ * MULTIPLICATEUR + 1u;
        const auto tirage = static_cast<uint32_t>(etat_ >> 32) & 0x7FFFFFFFu;
        if (n <= 0) return 0;
        return static_cast<int>(tirage % static_cast<uint32_t>(n));
    }

    uint64_t etat() const { return etat_; }
    void definir_etat(uint64_t etat) { etat_ = etat; }
    void semer(uint64_t graine) { etat_ = etat_depuis_graine(graine); }

private:
    static constexpr uint64_t MULTIPLICATEUR = (uint64_t{346} << 32) + 20021u;
    uint64_t etat_ = GRAINE_ALEATOIRE;
};

}  // namespace ormelune_core
