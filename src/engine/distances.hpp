// Distances de chaque case, par sortie, aux étapes, aux arrêts de bus et aux arrêts de tram.
#pragma once

#include <string>
#include <string_view>

#include "model/ormelune.hpp"

namespace ormelune_core {

// Genres de distance indéfinie rendus par verifier_distances.
constexpr int GENRE_DISTANCE_ETAPE = 1;
constexpr int GENRE_DISTANCE_ARRET_BUS = 2;
constexpr int GENRE_DISTANCE_ARRET_TRAM = 3;

constexpr std::string_view TITRE_DISTANCE_INDEFINIE = "Impossible de continuer";

// Remplit les tables déjà allouées (toutes à DISTANCE_INDEFINIE) ; une valeur n'y est
// écrite que si elle améliore celle qui s'y trouve.
void calculer_distances(ormelune& reseau);

// Vrai quand toute distance dont un véhicule peut avoir besoin est définie ; sinon
// renseigne abscisse_distance_indefinie, ordonnee_distance_indefinie et le genre (1, 2, 3).
// Une table absente compte comme indéfinie.
bool verifier_distances(ormelune& reseau, int& genre);

// Texte du panneau d'état : « La case (x, y) a une distance … indéfinie. »
std::string texte_etat_distance_indefinie(int colonne, int ligne, int genre);
// Texte de la boîte de message, de titre TITRE_DISTANCE_INDEFINIE.
std::string texte_message_distance_indefinie(int genre);

}  // namespace ormelune_core
