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

// L'état initial est celui de la graine 1 (1 × 22695477 + 1) : une graine g donne g × 22695477 + 1,
// de sorte que la graine par défaut rejoue exactement la suite de la fenêtre.
constexpr uint64_t GRAINE_PAR_DEFAUT = 1;
constexpr uint64_t etat_depuis_graine(uint64_t graine) { return graine * 22695477u + 1u; }
static_assert(etat_depuis_graine(GRAINE_PAR_DEFAUT) == GRAINE_ALEATOIRE);

inline void semer_aleatoire(uint64_t graine) { definir_etat_aleatoire(etat_depuis_graine(graine)); }

}  // namespace ormelune_core
