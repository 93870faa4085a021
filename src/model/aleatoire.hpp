// Le générateur pseudo-aléatoire unique du programme : jamais réinitialisé, pour que
// chaque démarrage tire la même suite.
#pragma once

#include <cstdint>

namespace ormelune_core {

constexpr uint64_t GRAINE_ALEATOIRE = 22695478u;

// Valeur dans 0..n-1, ou 0 quand n vaut 0.
int aleatoire(int n);

// État du générateur ; réservé aux tests et aux mesures qui doivent rejouer une suite.
uint64_t etat_aleatoire();
void definir_etat_aleatoire(uint64_t etat);

}  // namespace ormelune_core
