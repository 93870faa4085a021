// Les nombres à virgule écrits et relus de la même façon par le programme natif et par la page
// web, quelle que soit la langue du système.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ormelune_core {

// « -12.35 » : décimales fixes, arrondi exact au plus proche (au pair à égalité), point décimal ;
// « inf », « -inf », « nan » ou « -nan » pour les valeurs non finies. C'est le texte de
// std::to_chars(..., chars_format::fixed, decimales), que la bibliothèque d'emscripten n'a pas.
std::string virgule_fixe(double valeur, int decimales);

// Un nombre décimal à point, signe moins permis, exposant permis, sans espace ni « + » en tête
// (ce que lit std::from_chars) ; nullopt pour tout autre texte et pour une valeur non finie.
std::optional<double> lire_virgule(std::string_view texte);

}  // namespace ormelune_core
