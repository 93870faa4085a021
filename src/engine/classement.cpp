// Classement des sorties d'une case.
#include "engine/classement.hpp"

namespace ormelune_core {

namespace {

// a mod n dans 0..n-1, pour 1 ≤ n ≤ 4 : un masque pour 2 et 4 (le complément à deux y donne le
// reste positif), une multiplication pour 3, là où deux divisions de 64 bits coûtaient chacune
// des dizaines de cycles.
int modulo_sorties(int64_t a, int n) {
    switch (n) {
    case 1: return 0;
    case 2: return int(a & 1);
    case 3: {
        const int r = int(a % 3);
        return r < 0 ? r + 3 : r;
    }
    default: return int(a & 3);
    }
}

}  // namespace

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
    // Le numéro tournant (i + numero + tour) mod n de chaque sortie, calculé une fois, et sans
    // division : n ne vaut que 1 à 4.
    const int base = modulo_sorties(int64_t(numero) + tour, n);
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
