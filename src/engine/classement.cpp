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
    if (n <= 0) return rangs;
    // Le terme tournant se calcule sur des entiers positifs : tour et numero le sont pendant une partie.
    auto tournant = [&](int i) { return ((i + numero + tour) % n + n) % n; };
    for (int i = 0; i < n; ++i) {
        int rang = 0;
        for (int j = 0; j < n; ++j) {
            if (j == i) continue;
            const int32_t di = distances[std::size_t(i)];
            const int32_t dj = distances[std::size_t(j)];
            if (dj < di || (dj == di && (directions[std::size_t(i)] != precedente || tournant(i) > tournant(j)))) ++rang;
        }
        rangs[std::size_t(i)] = rang;
    }
    return rangs;
}

}  // namespace ormelune_core
