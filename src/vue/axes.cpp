// Axes des graphiques.
#include "vue/axes.hpp"

#include <algorithm>
#include <cstdint>

namespace ormelune_vue {

std::vector<int> graduations(int debut, int fin, int longueur, int ecart_min) {
    std::vector<int> valeurs;
    if (fin < debut || longueur <= 0) return valeurs;
    const int64_t etendue = std::max<int64_t>(int64_t(fin) - debut, 1);
    // Le plus petit pas rond dont deux graduations voisines tiennent à ecart_min pixels.
    int64_t pas = 0;
    for (int64_t puissance = 1; pas == 0; puissance *= 10)
        for (const int64_t m : {1, 2, 5})
            if (pas == 0 && m * puissance * longueur >= int64_t(std::max(ecart_min, 1)) * etendue) pas = m * puissance;
    // La première graduation est le premier multiple du pas qui ne soit pas avant le début.
    const int64_t premier = debut >= 0 ? (int64_t(debut) + pas - 1) / pas * pas : -((-int64_t(debut)) / pas) * pas;
    for (int64_t v = premier; v <= fin; v += pas) valeurs.push_back(int(v));
    return valeurs;
}

axes_graphique axes_evolution(const parametres_graphique& p, int ecart_tours, int ecart_valeurs) {
    axes_graphique a;
    // Les mêmes échelles que les courbes (calculer_graphique) : H tours sur la largeur, v véhicules
    // (ou 100 %) sur la hauteur.
    const int64_t H = std::max(p.nb_tours, 1);
    const int64_t t = std::max(p.tour, 0);
    const int64_t premier = t < H ? 0 : t - H + 1;
    for (const int tour : graduations(int(premier), int(premier + H), p.largeur, ecart_tours))
        a.tours.push_back({tour, int(int64_t(p.largeur) * (tour - premier) / H)});
    a.pourcentage = !p.par_vehicule;
    const int echelle = a.pourcentage || p.nb_vehicules <= 0 ? 100 : p.nb_vehicules;
    for (const int valeur : graduations(0, echelle, p.hauteur, ecart_valeurs))
        a.valeurs.push_back({valeur, int(p.hauteur - int64_t(p.hauteur) * valeur / echelle)});
    a.titre_valeurs = a.pourcentage ? "% des véhicules" : "Véhicules";
    return a;
}

}  // namespace ormelune_vue
