// Le cycle des feux pendant une partie : les deux phases du tour et ce que les déplacements leur demandent.
#pragma once

#include "model/ormelune.hpp"

namespace ormelune_core {

constexpr uint8_t FEU_INACTIF = 0;
constexpr uint8_t FEU_VERT = 1;
constexpr uint8_t FEU_ORANGE = 2;
constexpr uint8_t FEU_ROUGE = 3;

// Première phase, sur chaque feu dans l'ordre des numéros : calcule etat_suivant et met à jour
// tout de suite les drapeaux du feu et ceux des feux de ses deux listes.
void avancer_feu(ormelune& reseau, feu& f);

// Passage à l'état suivant du cycle vert → orange → rouge → vert ; n'est appelé que par avancer_feu.
void basculer_feu(ormelune& reseau, feu& f);

// Seconde phase, une fois la première passée sur tous les feux : l'état calculé devient l'état
// courant, et la case du feu est redessinée s'il a changé.
void appliquer_feu(ormelune& reseau, feu& f);

// Vrai quand la case n'a pas de feu sur cette sortie, ou que ce feu est inactif ou vert. En ligne :
// chaque candidat à une case la consulte.
inline bool feu_ouvert(const ormelune& reseau, const voie& v, int direction) {
    if (direction < NORD || direction > OUEST) return true;
    const int32_t numero = v.feu_de(direction);
    // Un numéro hors du tableau désigne un feu absent, que les règles ignorent.
    if (numero < 1 || numero > reseau.nb_feux || numero > int(reseau.feux.size())) return true;
    const uint8_t etat = reseau.feux[std::size_t(numero - 1)].etat;
    return etat == FEU_INACTIF || etat == FEU_VERT;
}

// Une voiture, puis un bus (tête ou queue), puis un tram (tête ou queue) de la case du feu
// a choisi de sortir par la sortie que le feu commande.
bool vehicule_attend_au_feu(const ormelune& reseau, const feu& f);

}  // namespace ormelune_core
