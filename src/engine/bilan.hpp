// Le bilan de fin de partie.
#pragma once

#include <string>
#include <vector>

#include "model/ormelune.hpp"

namespace ormelune_core {

constexpr const char* TITRE_BILAN = "Bilan";
constexpr const char* QUESTION_BILAN = "\n\nVoulez-vous voir les statistiques de fluidité et de trafic en couleurs ?";

// Le texte complet, question finale comprise ; un quotient sans valeur s'écrit « N/D ».
std::string AfficherBilan(const ormelune& reseau);
// Le même texte sans la question finale ni la ligne vide qui la précède.
std::string texte_bilan(const ormelune& reseau);
// Les chiffres du bilan dans l'ordre de son texte, tels qu'il les écrit (« N/D » pour un quotient
// sans valeur) : les cinq données initiales, puis, dès qu'une voiture est arrivée, les douze du bilan.
std::vector<std::string> chiffres_bilan(const ormelune& reseau);

// Parcours minimum moyen entre deux étapes distinctes (cases) ; négatif quand il n'a pas de sens.
double parcours_minimum_moyen(const ormelune& reseau);

}  // namespace ormelune_core
