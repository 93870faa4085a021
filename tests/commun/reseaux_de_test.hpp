// Petits réseaux dessinés pour les tests.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "model/ormelune.hpp"

namespace ormelune_tests {

std::string chemin_source(const std::string& relatif);

// Réseau dessiné par une petite image en texte : un caractère par case, la première ligne
// du texte est la ligne 0 de la grille, son premier caractère la colonne 0.
//
//   >  <  ^  v   une sortie vers l'Est, l'Ouest, le Nord, le Sud
//   +            les quatre sorties
//   N  E  S  O   une étape dont la case sort vers le Nord, l'Est, le Sud, l'Ouest
//   |  -         voie de tram droite Nord–Sud, Est–Ouest, sans route
//   .  espace    case vide
//
// Les étapes sont numérotées dans l'ordre de lecture (ligne par ligne, de gauche à droite)
// et le tableau des étapes a exactement leur nombre. Le réseau est construit sans éléments
// puis reçoit les durées de feux par défaut (5, 1, 5) et, pour n ≥ 2 étapes, le plus petit
// multiple de n × (n − 1) véhicules qui en donne au moins deux par étape ; ni feu, ni piéton.
// Un caractère inconnu ou hors de la grille fait échouer le test appelant.
std::unique_ptr<ormelune_core::ormelune> reseau_depuis_texte(std::string_view image);

// Un réseau dont chaque valeur est dans ses bornes : deux étapes placées, 120 véhicules, pas de feu.
std::unique_ptr<ormelune_core::ormelune> reseau_propre();

}  // namespace ormelune_tests
