// Lectures du réseau communes au dessin et à la case courante. Un numéro lu d'un fichier peut
// sortir de son tableau : l'enregistrement est alors absent et le dessin n'en tient pas compte.
#pragma once

#include <vector>

#include "model/ormelune.hpp"

namespace ormelune_vue {

// L'enregistrement de numéro 1 à la taille du tableau, nullptr sinon.
template <typename E>
const E* element_numerote(const std::vector<E>& tableau, int numero) {
    return numero >= 1 && numero <= int(tableau.size()) ? &tableau[std::size_t(numero - 1)] : nullptr;
}

// Le feu que la case désigne sur le côté k, s'il se tient bien sur cette case et sur ce côté.
inline const ormelune_core::feu* feu_du_cote(const ormelune_core::ormelune& reseau, const ormelune_core::voie& v,
                                             int colonne, int ligne, int k) {
    const ormelune_core::feu* f = element_numerote(reseau.feux, v.feu_de(k));
    return f && f->abscisse == colonne && f->ordonnee == ligne && f->direction == k ? f : nullptr;
}

}  // namespace ormelune_vue
