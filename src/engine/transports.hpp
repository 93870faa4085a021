// Ce que bus, trams et piétons partagent : places sur la grille, ligne suivie, échange des
// passagers à l'arrêt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/ormelune.hpp"

namespace ormelune_core {

enum class genre_transport { autobus, tramway };

constexpr bool est_direction(int d) { return d >= 1 && d <= 4; }

inline int indice_dans_grille(const ormelune& reseau, const voie& v) { return reseau.indice_case(v); }

// La voisine dans la direction d ; hors de 1..4, la case elle-même.
inline voie& voisine_sure(ormelune& reseau, const voie& v, int d) {
    return reseau.case_voisine(v, est_direction(d) ? d : 0);
}
inline const voie& voisine_sure(const ormelune& reseau, const voie& v, int d) {
    return reseau.case_voisine(v, est_direction(d) ? d : 0);
}

// La case d'un élément placé ; nullptr s'il n'est pas sur la grille.
template <typename E>
voie* case_element(ormelune& reseau, const E& e) {
    return dans_la_grille(e.abscisse, e.ordonnee) ? &reseau.cellule(e.abscisse, e.ordonnee) : nullptr;
}
template <typename E>
const voie* case_element(const ormelune& reseau, const E& e) {
    return dans_la_grille(e.abscisse, e.ordonnee) ? &reseau.cellule(e.abscisse, e.ordonnee) : nullptr;
}

template <typename E>
void poser_element(const ormelune& reseau, E& e, const voie& v) {
    const int i = indice_dans_grille(reseau, v);
    e.abscisse = i / NB_LIGNES;
    e.ordonnee = i % NB_LIGNES;
}

// Tour de départ d'un arrêt : une durée lue d'un fichier ne doit pas faire déborder le compte.
constexpr int32_t tour_apres(int32_t tour, int32_t duree) {
    const int64_t somme = int64_t(tour) + duree;
    return somme > INT32_MAX ? INT32_MAX : (somme < INT32_MIN ? INT32_MIN : int32_t(somme));
}

// L'élément de numéro donné ; nullptr hors du tableau.
template <typename E>
E* element_numero(std::vector<E>& tableau, int numero) {
    return numero >= 1 && numero <= int(tableau.size()) ? &tableau[std::size_t(numero - 1)] : nullptr;
}
template <typename E>
const E* element_numero(const std::vector<E>& tableau, int numero) {
    return numero >= 1 && numero <= int(tableau.size()) ? &tableau[std::size_t(numero - 1)] : nullptr;
}

// Nombre d'arrêts d'une ligne ramené à 0..9 : un fichier abîmé peut en annoncer d'autres.
constexpr int nb_arrets_ligne(const ligne& l) {
    return l.nb_arrets < 0 ? 0 : (l.nb_arrets > NB_MAX_ARRETS_LIGNE ? NB_MAX_ARRETS_LIGNE : l.nb_arrets);
}

// L'arrêt qui suit `prochain_arret` sur la ligne ; le premier si `prochain_arret` n'y est pas.
int arret_suivant_ligne(const ligne& l, int prochain_arret);

// Pose le passager sur la case de trottoir ou, à défaut, sur la première place libre
// trouvée de proche en proche ; faux s'il n'y en a aucune : il reste alors à bord et
// retentera sa chance à l'arrêt suivant.
bool descendre_pieton(ormelune& reseau, voie& k, pieton& p);

// La tête du bus ou du tram entre dans x, la queue la suit ; l'arrêt atteint, s'il est le
// prochain de sa ligne, est servi.
void avancer_transport(ormelune& reseau, vehicule_tc& v, voie& x, genre_transport genre);

// Le véhicule vient d'atteindre son `dernier_arret` : descentes et montées.
void echanger_passagers(ormelune& reseau, vehicule_tc& v, genre_transport genre);
void monter(ormelune& reseau, vehicule_tc& v, pieton& p, genre_transport genre);

}  // namespace ormelune_core
