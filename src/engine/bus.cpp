// Les bus : sortie du dépôt, choix de direction, prévision, avance et service des arrêts.
#include "engine/bus.hpp"

#include <cstdint>

#include "engine/classement.hpp"
#include "engine/transports.hpp"

namespace ormelune_core {

namespace {

// Les sorties de route d'une case avec leur distance à l'arrêt visé.
sorties_case sorties_vers_arret(const voie& v, int arret) { return sorties_vers(v, v.distances_arrets_bus, arret); }

}  // namespace

void sortir_bus_depot(ormelune& reseau) {
    depot_bus& d = reseau.depot;
    if (!dans_la_grille(d.abscisse, d.ordonnee)) return;
    voie& x = reseau.cellule(d.abscisse, d.ordonnee);
    if (x.num_bus != 0 || x.num_vehicule != 0 || d.nb_bus_sortis >= reseau.nb_bus) return;
    bus* b = element_numero(reseau.les_bus, d.nb_bus_sortis + 1);
    if (!b) return;
    ++d.nb_bus_sortis;
    x.num_bus = b->numero;
    avancer_bus(reseau, *b, x);
    b->tour_sortie_depot = reseau.tour;
}

void avancer_bus(ormelune& reseau, bus& b, voie& x) { avancer_transport(reseau, b, x, genre_transport::autobus); }

void choisir_direction_bus(ormelune& reseau, bus& b) {
    const int precedente = b.direction;
    b.direction = 0;
    const voie* s = case_element(reseau, b);
    if (s && s->nb_sorties() == 1) {
        // Une seule sortie : acceptée ou reprise faute de mieux, c'est elle.
        b.direction = static_cast<uint8_t>(s->direction_sortie(0));
    } else if (s) {
        const sorties_case sorties = sorties_vers_arret(*s, b.prochain_arret);
        const rangs_sorties rangs =
            classer_sorties(sorties.n, sorties.distances, sorties.directions, precedente, b.numero, reseau.tour);
        const int64_t immobile = int64_t(reseau.tour) - b.tour_deplacement - 1;
        int choix = premiere_sortie(sorties.n, rangs, [&](int i, int q) {
            const int d = sorties.directions[std::size_t(i)];
            if (s->tout_droit && d != b.direction_entree) return false;
            // Les trams et les passages réservés n'arrêtent pas le bus.
            const voie& t = voisine_sure(reseau, *s, d);
            if (t.num_vehicule == 0 && t.num_bus == 0) return true;
            if (t.num_arret_bus != 0 && t.num_arret_bus == b.prochain_arret) return true;
            return immobile <= 5 * int64_t(reseau.attente_avant_choix) * (q + 1);
        });
        if (choix < 0) choix = premiere_sortie(sorties.n, rangs, [](int, int) { return true; });
        if (choix >= 0) b.direction = static_cast<uint8_t>(sorties.directions[std::size_t(choix)]);
    }
    // Un bus frais sorti du dépôt reçoit ainsi une direction de queue avant son premier pas.
    if (b.direction_entree == 0) b.direction_entree = b.direction;
    if (b.direction_entree_precedente == 0) b.direction_entree_precedente = b.direction;
}

int prevoir_sortie_bus(const ormelune& reseau, const bus& b) {
    const voie* tete = case_element(reseau, b);
    if (!tete || !est_direction(b.direction)) return 0;
    const voie& t = voisine_sure(reseau, *tete, b.direction);
    const sorties_case sorties = sorties_vers_arret(t, b.prochain_arret);
    const rangs_sorties rangs =
        classer_sorties(sorties.n, sorties.distances, sorties.directions, b.direction, b.numero, reseau.tour);
    const int choix = premiere_sortie(sorties.n, rangs, [&](int i, int) {
        return !t.tout_droit || sorties.directions[std::size_t(i)] == b.direction_entree;
    });
    return choix >= 0 ? sorties.directions[std::size_t(choix)] : 0;
}

void echanger_passagers_bus(ormelune& reseau, bus& b) { echanger_passagers(reseau, b, genre_transport::autobus); }
void monter_bus(ormelune& reseau, bus& b, pieton& p) { monter(reseau, b, p, genre_transport::autobus); }

}  // namespace ormelune_core
