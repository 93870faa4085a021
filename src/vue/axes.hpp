// Les axes des graphiques et des échelles de couleurs, décidés sans Qt : des valeurs rondes assez
// espacées pour que leurs étiquettes se lisent, et leur place en pixels.
#pragma once

#include <string>
#include <vector>

#include "vue/statistiques.hpp"

namespace ormelune_vue {

// Des valeurs rondes (1, 2 ou 5 × 10^k) de [debut, fin], assez espacées pour que deux voisines
// soient à au moins « ecart_min » pixels l'une de l'autre sur une longueur de « longueur » pixels.
std::vector<int> graduations(int debut, int fin, int longueur, int ecart_min);

struct graduation {
    int valeur = 0;
    int position = 0;  // en pixels depuis la gauche (tours) ou le haut (valeurs) du graphique
    bool operator==(const graduation&) const = default;
};

// Les axes du graphique d'évolution, à l'échelle de ses courbes : les tours en bas (de premier_tour
// à premier_tour + H, sur la largeur), les véhicules ou les pourcentages à gauche (0 en bas).
struct axes_graphique {
    std::vector<graduation> tours;
    std::vector<graduation> valeurs;
    bool pourcentage = false;
    std::string titre_valeurs;
};
axes_graphique axes_evolution(const parametres_graphique& p, int ecart_tours, int ecart_valeurs);

}  // namespace ormelune_vue
