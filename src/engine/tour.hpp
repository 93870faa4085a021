// Le tour : toutes les règles d'un pas de la simulation, dans leur ordre.
#pragma once

#include "model/ormelune.hpp"

namespace ormelune_core {

// Ce qu'une fenêtre rafraîchit après chaque tour (graphique d'évolution, fenêtres d'information) ;
// sans fenêtre, rien.
struct observateur_tour {
    virtual ~observateur_tour() = default;
    virtual void tour_termine(const ormelune&) {}
};
observateur_tour* installer_observateur_tour(observateur_tour* observateur);

void executer_tour(ormelune& reseau);

}  // namespace ormelune_core
