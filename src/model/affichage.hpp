// Ce que le modèle et le moteur signalent à la fenêtre qui montre un réseau : cases à redessiner,
// textes d'état, fin de chaque tour. Chaque réseau a les siens (voir ormelune::attacher) ; un
// réseau sans fenêtre n'en a aucun.
#pragma once

#include <string_view>

namespace ormelune_core {

class ormelune;

struct interface_affichage {
    virtual ~interface_affichage() = default;
    virtual void redessiner_case(int /*colonne*/, int /*ligne*/, bool /*effacer*/) {}
    virtual void texte_etat(int /*panneau*/, std::string_view /*texte*/) {}
};

// Ce qu'une fenêtre rafraîchit après chaque tour (graphique d'évolution, fenêtres d'information).
struct observateur_tour {
    virtual ~observateur_tour() = default;
    virtual void tour_termine(const ormelune&) {}
};

}  // namespace ormelune_core
