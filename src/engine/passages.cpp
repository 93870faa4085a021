// Les passes par case : priorités, portes de vitesse et permissions de quitter.
#include "engine/passages.hpp"

#include <array>

#include "engine/bus.hpp"
#include "engine/feux.hpp"
#include "engine/statistiques.hpp"
#include "engine/trams.hpp"
#include "engine/transports.hpp"
#include "engine/vehicules.hpp"
#include "engine/vitesses.hpp"

namespace ormelune_core {

namespace {

// Decides which vehicle enters a cell, then carries out the move. The choice looks at the four
// neighbours, keeps the vehicles that face the cell and pass the speed gate, scores them when
// there are several, and leaves the winner's number in one of the cell's three entrant fields. The
// move reads those fields, asks whether the vehicle may leave its own cell, then updates cells,
// vehicle and counters. The choice must therefore come first, and the entrant fields are all that
// links the two steps.
enum class genre_vehicule { aucun, voiture, autobus, tramway };

// Le véhicule d'un côté : celui qu'examine le choix, le seul dont on prévoit la sortie
// et le seul que la case reçoit s'il gagne.
struct cote {
    genre_vehicule genre = genre_vehicule::aucun;
    int numero = 0;
    // Stays 0 for a side without a candidate; the later loops skip such a side and the right-hand
    // rule counts it as free.
    int score = 0;
};

// Score d'un candidat ordinaire selon la règle de sa sortie vers la case.
int score_regle(const ormelune& reseau, const voie& n, int o, int tour_deplacement) {
    const uint8_t r = n.priorite_de(o);
    const bool ouvert = feu_ouvert(reseau, n, o);
    // A vehicle that last moved on turn 10 scores 2 at a stop on turn 11, and 3 from turn 12.
    const bool stop_marque = reseau.tour - tour_deplacement >= 2;
    if (r == PRIORITE_DROITE || (r == PRIORITE_FEU && ouvert)) return 1 + 3;
    if (r == PRIORITE_CEDEZ || (r == PRIORITE_STOP && stop_marque)) return 1 + 2;
    if ((r == PRIORITE_STOP && !stop_marque) || (r == PRIORITE_FEU && !ouvert)) return 1 + 1;
    return 1;
}

// Priorité à droite : départage les candidats à 4 selon ce qu'ils comptent faire dans la case.
void priorite_a_droite(const ormelune& reseau, std::array<cote, 5>& cotes) {
    for (int d = 1; d <= 4; ++d) {
        cote& c = cotes[std::size_t(d)];
        // Only an exact 4 takes part, so cars scored above it by their priority level gain nothing
        // here, yet still count as occupying their side.
        if (c.score != 4) continue;
        int t = 0;
        int sortie = 0;
        switch (c.genre) {
        case genre_vehicule::voiture: {
            const vehicule& v = reseau.vehicules[std::size_t(c.numero - 1)];
            t = v.direction;
            sortie = prevoir_sortie_vehicule(reseau, v);
            break;
        }
        case genre_vehicule::autobus: {
            const bus& b = reseau.les_bus[std::size_t(c.numero - 1)];
            t = b.direction;
            sortie = prevoir_sortie_bus(reseau, b);
            break;
        }
        case genre_vehicule::tramway: {
            const tram& tr = reseau.trams[std::size_t(c.numero - 1)];
            t = tr.direction;
            sortie = prevoir_sortie_tram(reseau, tr);
            break;
        }
        case genre_vehicule::aucun: break;
        }
        if (t < 1 || t > 4 || sortie == 0) continue;
        // A vehicle heading t sees on its right the one that comes from side droite(t), and
        // opposite it the one from side t. A score already raised to 5 is still not below 4, so
        // the order of the loop does not change the result.
        const bool libre_a_droite = cotes[std::size_t(droite(t))].score < 4;
        const bool libre_en_face = cotes[std::size_t(t)].score < 4;
        if (sortie == droite(t) || (sortie == t && libre_a_droite) || (sortie == gauche(t) && libre_a_droite && libre_en_face))
            ++c.score;
    }
}

}  // namespace

void choisir_entrants(ormelune& reseau, voie& x, unsigned provenances) {
    // Cleared before the early return: a vehicle refused permission to leave keeps its number here
    // after the move, and it would otherwise be tried again.
    x.num_vehicule_entrant = 0;
    x.num_bus_entrant = 0;
    x.num_tram_entrant = 0;
    if (!peut_recevoir(x)) return;

    // Les candidats d'abord : seul leur examen a un effet (la porte de vitesse compte ses refus).
    std::array<cote, 5> cotes{};
    int nb_candidats = 0;
    int dernier = 0;
    for (int d = 1; d <= 4; ++d) {
        // Un véhicule qui ne vise pas la case n'est pas candidat et n'y laisse aucune trace.
        if (!(provenances & bit_direction(d))) continue;
        const voie& n = reseau.case_voisine(x, d);
        const int o = opposee(d);
        cote& c = cotes[std::size_t(d)];
        bool candidat = false;
        // A cell with passage_bus takes only cars whose niveau_priorite is above 0.
        if (vehicule* v = element_numero(reseau.vehicules, n.num_vehicule); v && !(x.passage_bus && v->niveau_priorite <= 0)) {
            c.genre = genre_vehicule::voiture;
            c.numero = v->numero;
            // The direction is tested before the speed gate, so a vehicle facing elsewhere never
            // has a refusal counted for this cell.
            candidat = v->direction == o && vitesse_permet_vehicule(reseau, *v) &&
                       (x.num_vehicule == 0 || v->etape_arrivee == x.num_etape);
        } else if (x.num_vehicule != 0) {
            // An occupied stage cell still takes cars that end their trip there, but no bus or
            // tram.
            continue;
        } else if (n.num_bus != 0 && n.est_tete_bus(reseau)) {
            bus& b = reseau.les_bus[std::size_t(n.num_bus - 1)];
            c.genre = genre_vehicule::autobus;
            c.numero = b.numero;
            // Departure is possible from the very turn tour_depart_arret: with 50, refused on turn
            // 49, accepted on turn 50.
            candidat = b.direction == o && vitesse_permet_bus(reseau, b) && b.tour_depart_arret <= reseau.tour;
        } else if (n.num_tram != 0 && n.est_tete_tram(reseau)) {
            tram& t = reseau.trams[std::size_t(n.num_tram - 1)];
            c.genre = genre_vehicule::tramway;
            c.numero = t.numero;
            candidat = t.direction == o && vitesse_permet_tram(reseau, t) && t.tour_depart_arret <= reseau.tour;
        }
        if (!candidat) continue;
        c.score = 1;
        ++nb_candidats;
        dernier = d;
    }
    if (nb_candidats == 0) return;

    // Un candidat seul gagne quel que soit son score (il vaut au moins 1) : les scores ne servent
    // qu'à départager.
    int gagnant = dernier;
    if (nb_candidats > 1) {
        for (int d = 1; d <= 4; ++d) {
            cote& c = cotes[std::size_t(d)];
            if (c.score == 0) continue;
            const voie& n = reseau.case_voisine(x, d);
            const int o = opposee(d);
            switch (c.genre) {
            case genre_vehicule::voiture: {
                const vehicule& v = reseau.vehicules[std::size_t(c.numero - 1)];
                // Any non-zero level replaces the sign rules: level 1 gives 7, above the 5 an
                // ordinary candidate can reach at most.
                c.score = v.niveau_priorite != 0 ? 1 + v.niveau_priorite + 5 : score_regle(reseau, n, o, v.tour_deplacement);
                break;
            }
            case genre_vehicule::autobus: c.score = score_regle(reseau, n, o, reseau.les_bus[std::size_t(c.numero - 1)].tour_deplacement); break;
            case genre_vehicule::tramway: c.score = score_regle(reseau, n, o, reseau.trams[std::size_t(c.numero - 1)].tour_deplacement); break;
            case genre_vehicule::aucun: break;
            }
        }
        // Needs every side scored first, since it compares them.
        priorite_a_droite(reseau, cotes);
        gagnant = 0;
        // The comparison is strict, so on a tie the lowest side number wins; this also settles
        // four vehicles that block one another from the right.
        for (int d = 1; d <= 4; ++d)
            if (cotes[std::size_t(d)].score > 0 && (gagnant == 0 || cotes[std::size_t(d)].score > cotes[std::size_t(gagnant)].score))
                gagnant = d;
        // Reached only through negative levels: −6 gives 1 − 6 + 5 = 0.
        if (gagnant == 0) return;
    }
    const cote& c = cotes[std::size_t(gagnant)];
    switch (c.genre) {
    case genre_vehicule::voiture:
        x.num_vehicule_entrant = c.numero;
        break;
    case genre_vehicule::autobus: x.num_bus_entrant = c.numero; break;
    case genre_vehicule::tramway: x.num_tram_entrant = c.numero; break;
    case genre_vehicule::aucun: break;
    }
}

void effectuer_deplacements(ormelune& reseau, voie& x) {
    lot_statistiques lot;
    effectuer_deplacements(reseau, x, lot);
    lot.appliquer();
}

void effectuer_deplacements(ormelune& reseau, voie& x, lot_statistiques& lot) {
    // A car that has finished its trip sits at −1, −1 and has no cell to leave.
    if (vehicule* c = element_numero(reseau.vehicules, x.num_vehicule_entrant);
        c && c->abscisse >= 0 && c->ordonnee >= 0 && peut_quitter_vehicule(reseau, *c)) {
        // Looked up while the car's coordinates still name the cell it leaves.
        voie& depart = reseau.cellule(c->abscisse, c->ordonnee);
        depart.num_vehicule = 0;
        reseau.redessiner(depart, false);
        // An arriving car is never written into num_vehicule, which is why a stage cell can absorb
        // it while holding another car.
        if (x.num_etape != 0 && c->etape_arrivee == x.num_etape) {
            // Leaving on turn 100 and arriving on turn 120 with 5 turns of speed waiting adds 120
            // − 100 − 5 − 1 = 14.
            reseau.cumul_duree += reseau.tour - c->tour_sortie - c->attente_vitesse - 1;
            // The + 1 counts the present step, since the car's own distance is only incremented
            // further down.
            reseau.cumul_distance += c->distance + 1;
            placer_vehicule(reseau, *c, -1, -1, lot);
            ++reseau.nb_arrives;
        } else {
            placer_vehicule(reseau, *c, x.abscisse, x.ordonnee, lot);
            x.num_vehicule = c->numero;
        }
        ++reseau.nb_deplaces;
        ++c->distance;
        // The stop rule measures its wait from this turn.
        c->tour_deplacement = reseau.tour;
        reseau.redessiner(x, false);
        c->direction_entree = c->direction;
        x.num_vehicule_entrant = 0;
    }
    // The choice fills at most one entrant field, so after it at most one of the three blocks
    // moves a vehicle.
    if (bus* b = element_numero(reseau.les_bus, x.num_bus_entrant); b && peut_quitter_bus(reseau, *b)) {
        x.num_bus = b->numero;
        avancer_bus(reseau, *b, x);
        x.num_bus_entrant = 0;
    }
    if (tram* t = element_numero(reseau.trams, x.num_tram_entrant); t && peut_quitter_tram(reseau, *t)) {
        x.num_tram = t->numero;
        avancer_tram(reseau, *t, x);
        x.num_tram_entrant = 0;
    }
}

}  // namespace ormelune_core
