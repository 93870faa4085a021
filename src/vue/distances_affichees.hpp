// Ce que montrent les trois fenêtres de distances pour la case courante : la grille de textes
// (flèches des sorties, numéros des étapes ou des arrêts, distances), son titre et la hauteur
// de la fenêtre, décidés sans Qt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/ormelune.hpp"

namespace ormelune_vue {

// Une distance d'une table de case ; indéfinie quand la table manque ou que les indices en
// sortent (un numéro lu d'un fichier, une table faite pour d'autres dimensions).
int32_t distance_lue(const ormelune_core::table_distances& table, int ligne, int colonne, int k = 0);

enum class genre_distances { etapes, arrets_bus, arrets_tram };

inline constexpr std::string_view TEXTE_COULOIRS_BUS = "Avec couloirs de bus";

// Colonnes de la grille : quatre pour les étapes et les arrêts de bus, cinq pour les arrêts de
// tram. La colonne 0 porte les numéros.
int nb_colonnes_grille(genre_distances genre);
// Étapes ou arrêts du réseau : la grille en a autant de lignes, plus celle des flèches.
int nb_elements_distances(const ormelune_core::ormelune& reseau, genre_distances genre);
// Hauteur de la fenêtre pour une grille de nb_lignes lignes (titre et cadre compris) : la
// grille entière jusqu'à dix éléments, une hauteur fixe qui fait défiler au-delà.
int hauteur_fenetre_distances(genre_distances genre, int nb_lignes);
// Titre et cadre que compte cette hauteur, en plus de l'intérieur de la fenêtre.
inline constexpr int HAUTEUR_TITRE_ET_CADRE = 24;
// L'en-tête d'une sortie : trois espaces et sa flèche.
std::string_view entete_sortie(int direction);
// « %5d », ou cinq espaces pour une distance inconnue.
std::string texte_distance(int32_t distance);

struct grille_distances {
    // Faux tant qu'aucune partie n'a calculé les distances : la grille reste vide et la
    // fenêtre garde son titre.
    bool calculees = false;
    std::string titre;
    int nb_colonnes = 0;  // sorties de la case + 1
    int nb_lignes = 0;    // étapes ou arrêts + 1
    std::vector<std::string> cellules;  // ligne par ligne

    const std::string& cellule(int colonne, int ligne) const {
        return cellules[std::size_t(ligne * nb_colonnes + colonne)];
    }
};

grille_distances distances_case(const ormelune_core::ormelune& reseau, genre_distances genre, int colonne,
                                 int ligne, bool avec_couloirs_bus);

}  // namespace ormelune_vue
