// Classement des sorties d'une case.
#include "engine/classement.hpp"

namespace ormelune_core {

sorties_case sorties_vers(const voie& v, const table_distances& table, int cible, int k) {
    sorties_case s;
    s.n = v.nb_sorties();
    const bool connue = table.presente() && cible >= 1 && cible <= table.lignes();
    for (int i = 0; i < s.n; ++i) {
        s.directions[std::size_t(i)] = v.direction_sortie(i);
        s.distances[std::size_t(i)] = connue && i < table.colonnes() ? table(cible - 1, i, k) : DISTANCE_INDEFINIE;
    }
    return s;
}

rangs_sorties classer_sorties(int n, const std::array<int32_t, 4>& distances, const std::array<int, 4>& directions,
                              int precedente, int numero, int tour) {
    rangs_sorties rangs{};
    if (n <= 0 || n > 4) return rangs;
    // Le numéro tournant (i + numero + tour) mod n de chaque sortie, calculé une fois : une seule
    // division par classement au lieu de deux par paire comparée.
    const int base = int(((int64_t(numero) + tour) % n + n) % n);
    std::array<int, 4> tournant{};
    for (int i = 0; i < n; ++i) tournant[std::size_t(i)] = base + i < n ? base + i : base + i - n;
    for (int i = 0; i < n; ++i) {
        const int32_t di = distances[std::size_t(i)];
        const bool prolonge = directions[std::size_t(i)] == precedente;
        int rang = 0;
        for (int j = 0; j < n; ++j) {
            if (j == i) continue;
            const int32_t dj = distances[std::size_t(j)];
            if (dj < di || (dj == di && (!prolonge || tournant[std::size_t(i)] > tournant[std::size_t(j)]))) ++rang;
        }
        rangs[std::size_t(i)] = rang;
    }
    return rangs;
}

}  // namespace ormelune_core
