// La fenêtre de recherche, sans Qt : où se trouve un élément numéroté et ce que dit la barre
// d'état, les bornes des numéros, et ce qu'une case permet de préremplir.
#pragma once

#include <array>
#include <string>

#include "model/ormelune.hpp"

namespace ormelune_vue {

// Les huit genres d'éléments cherchés par numéro, dans l'ordre des boutons de la fenêtre.
enum class genre_recherche { etape, feu, vehicule, pieton, arret_bus, bus, arret_tram, tram };
inline constexpr std::array<genre_recherche, 8> GENRES_RECHERCHE{
    genre_recherche::etape,     genre_recherche::feu, genre_recherche::vehicule,   genre_recherche::pieton,
    genre_recherche::arret_bus, genre_recherche::bus, genre_recherche::arret_tram, genre_recherche::tram};

struct resultat_recherche {
    bool trouve = false;  // la case courante doit aller en (colonne, ligne)
    int colonne = -1;
    int ligne = -1;
    std::string message;  // le texte de la barre d'état
};

// Le compte du réseau pour ce genre (nb_etapes, nb_feux…) : la borne du champ de son numéro.
int compte_elements(const ormelune_core::ormelune& reseau, genre_recherche genre);
// Les éléments de ce genre qui existent : le compte, borné par le tableau (absent hors partie
// pour les voitures, les piétons, les bus et les trams).
int nombre_elements(const ormelune_core::ormelune& reseau, genre_recherche genre);

resultat_recherche chercher_element(const ormelune_core::ormelune& reseau, genre_recherche genre, int numero);

// Les numéros des éléments de la case, 0 pour un genre absent : son étape, son premier feu dans
// l'ordre Nord, Est, Sud, Ouest, sa voiture, son premier piéton (sinon le second), son bus, son
// arrêt de bus, son tram, son arrêt de tram.
std::array<int, 8> elements_de_la_case(const ormelune_core::ormelune& reseau, int colonne, int ligne);

inline int indice_genre(genre_recherche genre) { return static_cast<int>(genre); }

}  // namespace ormelune_vue
