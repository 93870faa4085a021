// Les grilles des fenêtres de distances : flèches des sorties, numéros, distances, titre, hauteur.
#include "vue/distances_affichees.hpp"

#include <array>

#include "model/texte.hpp"

namespace ormelune_vue {

using namespace ormelune_core;

namespace {

// Les flèches remplacent les caractères fléchés de la police Symbol de l'original.
constexpr std::array<std::string_view, 5> ENTETES_SORTIES{"", "   ↑", "   →", "   ↓", "   ←"};
constexpr std::string_view DISTANCE_INCONNUE = "     ";

constexpr const char* FORMAT_NOMBRE = "%5d";
constexpr const char* FORMAT_TITRE_ETAPES = "Etapes (%d, %d)";
constexpr const char* FORMAT_TITRE_ARRETS_BUS = "Arrêts de bus (%d, %d)";
constexpr const char* FORMAT_TITRE_ARRETS_TRAM = "Arrêts de tram (%d, %d)";

// Au-delà de dix éléments, la fenêtre garde une hauteur fixe et la grille défile.
constexpr int NB_ELEMENTS_SANS_DEFILEMENT = 10;
constexpr int HAUTEUR_LIGNE = 21;  // 20 pixels et le trait de la grille

}  // namespace

int32_t distance_lue(const table_distances& table, int ligne, int colonne, int k) {
    if (!table.presente() || ligne < 0 || ligne >= table.lignes() || colonne < 0 || colonne >= table.colonnes() ||
        k < 0 || k >= table.largeur())
        return DISTANCE_INDEFINIE;
    return table(ligne, colonne, k);
}

int nb_colonnes_grille(genre_distances genre) { return genre == genre_distances::arrets_tram ? 5 : 4; }

int nb_elements_distances(const ormelune& reseau, genre_distances genre) {
    switch (genre) {
    case genre_distances::etapes: return reseau.nb_etapes;
    case genre_distances::arrets_bus: return reseau.nb_arrets_bus;
    case genre_distances::arrets_tram: return reseau.nb_arrets_tram;
    }
    return 0;
}

int hauteur_fenetre_distances(genre_distances genre, int nb_lignes) {
    const bool etapes = genre == genre_distances::etapes;
    if (nb_lignes - 1 > NB_ELEMENTS_SANS_DEFILEMENT) return etapes ? 300 : 283;
    // La fenêtre des étapes a sa case à cocher au-dessus de la grille.
    return nb_lignes * HAUTEUR_LIGNE + (etapes ? 43 : 26);
}

std::string_view entete_sortie(int direction) {
    return direction >= 1 && direction <= 4 ? ENTETES_SORTIES[std::size_t(direction)] : std::string_view();
}

std::string texte_distance(int32_t distance) {
    return distance == DISTANCE_INDEFINIE ? std::string(DISTANCE_INCONNUE) : formater(FORMAT_NOMBRE, distance);
}

grille_distances distances_case(const ormelune& reseau, genre_distances genre, int colonne, int ligne,
                                bool avec_couloirs_bus) {
    grille_distances g;
    if (!dans_la_grille(colonne, ligne)) return g;
    // Les tables n'existent qu'une fois la partie préparée ; une case sans sortie n'en a pas,
    // mais sa grille montre tout de même son titre et ses numéros.
    if (reseau.simulation_preparee == 0) return g;
    g.calculees = true;
    const voie& v = reseau.cellule(colonne, ligne);
    const bool tram = genre == genre_distances::arrets_tram;
    const int k = tram ? v.nb_sorties_tram(0) : v.nb_sorties();
    const int n = std::max(0, nb_elements_distances(reseau, genre));
    g.nb_colonnes = k + 1;
    g.nb_lignes = n + 1;
    g.cellules.assign(std::size_t(g.nb_colonnes * g.nb_lignes), std::string());
    const char* format_titre = genre == genre_distances::etapes      ? FORMAT_TITRE_ETAPES
                               : genre == genre_distances::arrets_bus ? FORMAT_TITRE_ARRETS_BUS
                                                                      : FORMAT_TITRE_ARRETS_TRAM;
    g.titre = formater(format_titre, colonne, ligne);
    const auto ecrire = [&g](int c, int l, std::string texte) {
        g.cellules[std::size_t(l * g.nb_colonnes + c)] = std::move(texte);
    };
    for (int c = 1; c <= k; ++c)
        ecrire(c, 0, std::string(entete_sortie(tram ? v.sortie_tram(0, c - 1) : v.direction_sortie(c - 1))));
    for (int r = 1; r <= n; ++r) {
        ecrire(0, r, formater(FORMAT_NOMBRE, r));
        for (int c = 1; c <= k; ++c) {
            int32_t d = DISTANCE_INDEFINIE;
            switch (genre) {
            case genre_distances::etapes: d = distance_lue(v.distances_etapes, r - 1, c - 1, avec_couloirs_bus ? 1 : 0); break;
            case genre_distances::arrets_bus: d = distance_lue(v.distances_arrets_bus, r - 1, c - 1); break;
            case genre_distances::arrets_tram: d = distance_lue(v.distances_arrets_tram, r - 1, c - 1); break;
            }
            ecrire(c, r, texte_distance(d));
        }
    }
    return g;
}

}  // namespace ormelune_vue
