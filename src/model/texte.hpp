// Mise en forme des messages : à la manière de printf, et sur une seule ligne.
#pragma once

#include <string>

namespace ormelune_core {

std::string formater(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Les lignes non vides d'un texte, jointes par une espace : une raison tient dans une cellule.
std::string une_ligne(const std::string& texte);

}  // namespace ormelune_core
