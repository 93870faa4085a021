// Les voitures : départ des étapes, choix de la sortie et prévision pour la priorité à droite.
#pragma once

#include "model/ormelune.hpp"

namespace ormelune_core {

void faire_partir_vehicule(ormelune& reseau, const etape& e);

// Le classement et les conditions, pour une case de plusieurs sorties.
void choisir_parmi_les_sorties(const ormelune& reseau, vehicule& c, const voie& s, int precedente);

// En ligne : chaque voiture sur la grille choisit à chaque tour, et le cas courant d'une sortie
// unique n'a besoin d'aucun appel. Vrai quand la case de la voiture n'a qu'une sortie.
inline bool choisir_direction_vehicule(ormelune& reseau, vehicule& c) {
    const int precedente = c.direction;
    c.direction = 0;
    if (!dans_la_grille(c.abscisse, c.ordonnee)) return false;
    const voie& s = reseau.cellule(c.abscisse, c.ordonnee);
    // Une seule sortie : elle est au rang 0, et le repli la prendrait de toute façon.
    if (s.nb_sorties() == 1) {
        c.direction = static_cast<uint8_t>(s.direction_sortie(0));
        return true;
    }
    choisir_parmi_les_sorties(reseau, c, s, precedente);
    return false;
}

int prevoir_sortie_vehicule(const ormelune& reseau, const vehicule& c);

// Oublie où en est la recherche des voitures en attente à chaque étape (après la préparation).
void reinitialiser_departs(ormelune& reseau);

}  // namespace ormelune_core
