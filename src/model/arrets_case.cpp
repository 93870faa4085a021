// Bordures, extrémités et créations d'arrêts, lues sur la case et ses quatre voisines (la
// grille bouclant sur ses bords).
#include "model/arrets_case.hpp"

namespace ormelune_core {

namespace {

// La voie qui longe un trottoir du côté s, en l'ayant à sa droite, sort vers gauche(s).
constexpr int sens_le_long(int cote) { return gauche(cote); }

bool relies_par_la_route(const voie& v, const voie& voisine, int d) {
    return (v.directions & bit_direction(d)) || (voisine.directions & bit_oppose(d));
}

bool arrets_differents(int32_t a, int32_t b) { return a != 0 && b != 0 && a != b; }

template <typename Champ>
bool peut_creer_arret(const ormelune& reseau, const voie& v, Champ champ) {
    // Deux arrêts différents reliés par la route à la case : elle ne peut rejoindre l'un
    // sans souder les deux.
    int32_t premier = 0;
    int cote_relie = 0;
    for (int d = 1; d <= 4; ++d) {
        const voie& n = reseau.case_voisine(v, d);
        const int32_t numero = n.*champ;
        if (numero == 0 || !relies_par_la_route(v, n, d)) continue;
        if (premier == 0) {
            premier = numero;
            cote_relie = d;
        } else if (numero != premier) {
            return false;
        }
    }
    for (int i = 1; i <= 4; ++i) {
        if (v.directions & bit_direction(i)) continue;
        const voie& bord = reseau.case_voisine(v, i);
        if (bord.directions != 0) continue;
        // L'arrêt voisin doit prolonger la case le long du trottoir, pas en travers.
        if (cote_relie != 0 && cote_relie != gauche(i) && cote_relie != droite(i)) continue;
        if (arrets_differents(bord.*champ, reseau.case_voisine(v, opposee(i)).*champ)) continue;
        return true;
    }
    return false;
}

template <typename Champ>
bool extremite_arret(const ormelune& reseau, int colonne, int ligne, Champ champ) {
    const voie& v = reseau.cellule(colonne, ligne);
    int memes = 0;
    for (int d = 1; d <= 4; ++d)
        if (reseau.case_voisine(v, d).*champ == v.*champ) ++memes;
    return memes < 2;
}

}  // namespace

int cote_arret_bus(const ormelune& reseau, int colonne, int ligne) {
    const voie& v = reseau.cellule(colonne, ligne);
    int trouve = 0;
    for (int s = 1; s <= 4; ++s) {
        if (v.a_direction(s) || !v.a_direction(sens_le_long(s))) continue;
        if (reseau.case_voisine(v, s).directions != 0) continue;
        if (trouve != 0) return 0;
        trouve = s;
    }
    return trouve;
}

int position_arret_bus(const ormelune& reseau, int colonne, int ligne, int cote) {
    if (cote < 1 || cote > 4) return 0;
    const voie& v = reseau.cellule(colonne, ligne);
    if (v.num_arret_bus == 0) return 0;
    const bool devant = reseau.case_voisine(v, sens_le_long(cote)).num_arret_bus == v.num_arret_bus;
    const bool derriere = reseau.case_voisine(v, opposee(sens_le_long(cote))).num_arret_bus == v.num_arret_bus;
    if (devant && !derriere) return 2;
    if (devant && derriere) return 1;
    return 0;
}

bool peut_creer_arret_bus(const ormelune& reseau, int colonne, int ligne) {
    const voie& v = reseau.cellule(colonne, ligne);
    return v.directions != 0 && peut_creer_arret(reseau, v, &voie::num_arret_bus);
}

// Les liaisons et les trottoirs se lisent sur les sorties de route, comme pour le bus.
bool peut_creer_arret_tram(const ormelune& reseau, int colonne, int ligne) {
    const voie& v = reseau.cellule(colonne, ligne);
    return v.voie_tram != 0 && peut_creer_arret(reseau, v, &voie::num_arret_tram);
}

bool extremite_arret_bus(const ormelune& reseau, int colonne, int ligne) {
    return extremite_arret(reseau, colonne, ligne, &voie::num_arret_bus);
}

bool extremite_arret_tram(const ormelune& reseau, int colonne, int ligne) {
    return extremite_arret(reseau, colonne, ligne, &voie::num_arret_tram);
}

}  // namespace ormelune_core
