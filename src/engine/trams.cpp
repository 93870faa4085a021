// Les trams : classement des sorties le long des voies, choix, prévision, avance et arrêts.
#include "engine/trams.hpp"

#include <cstdint>

#include "engine/classement.hpp"
#include "engine/transports.hpp"

namespace ormelune_core {

namespace {

// Les côtés touchés par les voies de la case, dans l'ordre Nord, Est, Sud, Ouest (l'indice
// de la table des distances), et ceux qu'un tram entré par le côté `entree` peut prendre.
struct sorties_tram {
    int k = 0;
    std::array<int32_t, 4> distances{};
    std::array<int, 4> directions{};
    std::array<bool, 4> atteignable{};
};

sorties_tram sorties_depuis(const voie& v, int entree, int arret) {
    sorties_tram s;
    const table_distances& t = v.distances_arrets_tram;
    const bool connue = t.presente() && arret >= 1 && arret <= t.lignes();
    for (int d = NORD; d <= OUEST; ++d) {
        if (!v.voie_tram_relie(0, d)) continue;
        const std::size_t i = std::size_t(s.k);
        s.directions[i] = d;
        s.distances[i] = connue && s.k < t.colonnes() ? t(arret - 1, s.k) : DISTANCE_INDEFINIE;
        s.atteignable[i] = v.voie_tram_relie(entree, d);
        ++s.k;
    }
    return s;
}

// Les côtés que le tram ne peut pas prendre (le retour, par exemple) restent des concurrents
// dans le classement : seul le choix les écarte.
rangs_sorties classer_sorties_tram(const sorties_tram& s, int precedente, int numero, int tour) {
    return classer_sorties(s.k, s.distances, s.directions, precedente, numero, tour);
}

int cote_entree(int direction) { return est_direction(direction) ? opposee(direction) : AUCUNE; }


}  // namespace

void choisir_direction_tram(ormelune& reseau, tram& t) {
    t.direction = 0;
    if (const voie* s = case_element(reseau, t)) {
        const sorties_tram sorties = sorties_depuis(*s, cote_entree(t.direction_entree), t.prochain_arret);
        const rangs_sorties rangs = classer_sorties_tram(sorties, t.direction_entree, t.numero, reseau.tour);
        const int64_t immobile = int64_t(reseau.tour) - t.tour_deplacement - 1;
        int choix = premiere_sortie(sorties.k, rangs, [&](int i, int q) {
            if (!sorties.atteignable[std::size_t(i)]) return false;
            const int d = sorties.directions[std::size_t(i)];
            if (s->tout_droit && d != t.direction_entree) return false;
            // Les bus devant le tram ne l'arrêtent pas : il attendra qu'ils soient passés.
            const voie& suivante = voisine_sure(reseau, *s, d);
            if (suivante.num_vehicule == 0 && suivante.num_tram == 0) return true;
            if (suivante.num_arret_tram != 0 && suivante.num_arret_tram == t.prochain_arret) return true;
            return immobile <= 5 * int64_t(reseau.attente_avant_choix) * (q + 1);
        });
        if (choix < 0)
            choix = premiere_sortie(sorties.k, rangs, [&](int i, int) { return sorties.atteignable[std::size_t(i)]; });
        if (choix >= 0) t.direction = static_cast<uint8_t>(sorties.directions[std::size_t(choix)]);
    }
    if (t.direction_entree == 0) t.direction_entree = t.direction;
    if (t.direction_entree_precedente == 0) t.direction_entree_precedente = t.direction;
}

int prevoir_sortie_tram(const ormelune& reseau, const tram& t) {
    const voie* tete = case_element(reseau, t);
    if (!tete || !est_direction(t.direction)) return 0;
    const voie& suivante = voisine_sure(reseau, *tete, t.direction);
    const sorties_tram sorties = sorties_depuis(suivante, opposee(t.direction), t.prochain_arret);
    const rangs_sorties rangs = classer_sorties_tram(sorties, t.direction, t.numero, reseau.tour);
    const int choix = premiere_sortie(sorties.k, rangs, [&](int i, int) {
        return sorties.atteignable[std::size_t(i)] &&
               (!suivante.tout_droit || sorties.directions[std::size_t(i)] == t.direction_entree);
    });
    return choix >= 0 ? sorties.directions[std::size_t(choix)] : 0;
}

void avancer_tram(ormelune& reseau, tram& t, voie& x) { avancer_transport(reseau, t, x, genre_transport::tramway); }

void echanger_passagers_tram(ormelune& reseau, tram& t) { echanger_passagers(reseau, t, genre_transport::tramway); }
void monter_tram(ormelune& reseau, tram& t, pieton& p) { monter(reseau, t, p, genre_transport::tramway); }

}  // namespace ormelune_core
