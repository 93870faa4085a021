// Les voitures : départ des étapes, choix de la sortie et prévision.
#include "engine/vehicules.hpp"

#include "engine/classement.hpp"
#include "engine/statistiques.hpp"

namespace ormelune_core {

namespace {

// Les sorties d'une case avec leur distance à l'étape d'arrivée, dans la variante de la voiture.
sorties_case sorties_vers_etape(const voie& v, int etape_arrivee, int variante) {
    return sorties_vers(v, v.distances_etapes, etape_arrivee, variante);
}

}  // namespace

// Gives each stage a cursor at index 0 in the car list. A zero or negative stage count leaves the
// list empty, and departures then search from the first car.
void reinitialiser_departs(ormelune& reseau) { reseau.curseurs_departs.assign(std::size_t(reseau.nb_etapes > 0 ? reseau.nb_etapes : 0), 0); }

// Puts at most one waiting car on the stage's cell per call. A stage outside the grid, or a cell
// still holding a car, leaves everything unchanged.
void faire_partir_vehicule(ormelune& reseau, const etape& e) {
    if (!dans_la_grille(e.abscisse, e.ordonnee)) return;
    voie& s = reseau.cellule(e.abscisse, e.ordonnee);
    if (s.num_vehicule != 0) return;
    // Une voiture de cette étape qui n'est plus sur sa case l'a quittée pour de bon : la recherche
    // reprend donc là où elle s'était arrêtée, sans changer le résultat.
    const std::size_t index_etape = std::size_t(e.numero - 1);
    int32_t debut = 0;
    if (index_etape < reseau.curseurs_departs.size()) debut = reseau.curseurs_departs[index_etape];
    for (std::size_t k = std::size_t(debut); k < reseau.vehicules.size(); ++k) {
        vehicule& c = reseau.vehicules[k];
        if (c.etape_depart != e.numero) continue;
        if (c.abscisse != e.abscisse || c.ordonnee != e.ordonnee) continue;
        // The cursor stays on the car just released rather than after it: the next search skips
        // that car by its position once it has moved.
        if (index_etape < reseau.curseurs_departs.size()) reseau.curseurs_departs[index_etape] = static_cast<int32_t>(k);
        s.num_vehicule = c.numero;
        placer_vehicule(reseau, c, e.abscisse, e.ordonnee);
        c.tour_sortie = reseau.tour;
        ++reseau.nb_sortis;
        return;
    }
    // No car is waiting any more, so the cursor goes past the end and later calls skip the loop.
    if (index_etape < reseau.curseurs_departs.size())
        reseau.curseurs_departs[index_etape] = static_cast<int32_t>(reseau.vehicules.size());
}

// À part, pour que le cas courant d'une sortie unique reste court.
[[gnu::noinline]] void choisir_parmi_les_sorties(const ormelune& reseau, vehicule& c, const voie& s, int precedente) {
    const int variante = c.niveau_priorite > 0 ? 1 : 0;
    const sorties_case sorties = sorties_vers_etape(s, c.etape_arrivee, variante);
    if (sorties.n == 0) return;
    const rangs_sorties rangs =
        classer_sorties(sorties.n, sorties.distances, sorties.directions, precedente, c.numero, reseau.tour);
    const bool prioritaire = c.niveau_priorite != 0;
    // Full turns spent without moving: a car that last moved on turn 10 gets 0 on turn 11 and 3 on
    // turn 14.
    const int immobile = reseau.tour - c.tour_deplacement - 1;
    // The first pass tries the exits by rank and also accepts an occupied one while the car has
    // not waited long enough. With attente_avant_choix at 3, an ordinary car tolerates 3 turns for
    // q = 0 and 6 for q = 1; a priority car tolerates 0.
    int choix = premiere_sortie(sorties.n, rangs, [&](int i, int q) {
        const int d = sorties.directions[std::size_t(i)];
        if (s.tout_droit && d != c.direction_entree) return false;
        const voie& t = reseau.case_voisine(s, d);
        if (t.passage_bus && !prioritaire) return false;
        if (t.num_vehicule == 0 && t.num_bus == 0 && t.num_tram == 0) return true;
        // The arrival stage is accepted even when occupied, so a car next to its goal does not
        // turn away from it.
        if (t.num_etape != 0 && t.num_etape == c.etape_arrivee) return true;
        const int tolerance = prioritaire ? 0 : reseau.attente_avant_choix * (q + 1);
        return immobile <= tolerance;
    });
    // When every exit was refused, the first in rank is taken regardless of the conditions, so the
    // car keeps a direction.
    if (choix < 0) choix = premiere_sortie(sorties.n, rangs, [](int, int) { return true; });
    if (choix >= 0) c.direction = static_cast<uint8_t>(sorties.directions[std::size_t(choix)]);
}

// Applies the ranking to the cell ahead without changing the car; 0 means that no exit can be
// predicted. The car's current direction plays the part of the previous one, since that is how it
// will enter the cell.
int prevoir_sortie_vehicule(const ormelune& reseau, const vehicule& c) {
    if (!dans_la_grille(c.abscisse, c.ordonnee)) return 0;
    const voie& t = reseau.case_voisine(reseau.cellule(c.abscisse, c.ordonnee), c.direction);
    if (t.nb_sorties() == 1) {
        const int d = t.direction_sortie(0);
        return !t.tout_droit || d == c.direction_entree ? d : 0;
    }
    const sorties_case sorties = sorties_vers_etape(t, c.etape_arrivee, c.niveau_priorite > 0 ? 1 : 0);
    if (sorties.n == 0) return 0;
    const rangs_sorties rangs =
        classer_sorties(sorties.n, sorties.distances, sorties.directions, c.direction, c.numero, reseau.tour);
    // Unlike the real choice, the prediction ignores occupancy and bus lanes and has no fallback:
    // a straight-ahead rule that no exit satisfies gives 0.
    const int choix = premiere_sortie(sorties.n, rangs, [&](int i, int) {
        return !t.tout_droit || sorties.directions[std::size_t(i)] == c.direction_entree;
    });
    return choix >= 0 ? sorties.directions[std::size_t(choix)] : 0;
}

}  // namespace ormelune_core
