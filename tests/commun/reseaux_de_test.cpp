// Petits réseaux dessinés pour les tests.
#include "commun/reseaux_de_test.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "edition/constructeur.hpp"

namespace ormelune_tests {

using namespace ormelune_core;
using namespace ormelune_edition;

// ORMELUNE_SOURCE is set by the build, so the path does not depend on the current folder.
std::string chemin_source(const std::string& relatif) { return std::string(ORMELUNE_SOURCE) + "/" + relatif; }

namespace {

// What one character of a drawing means. The default values describe a known, empty cell.
struct lecture_case {
    unsigned sorties = 0;
    uint8_t tram = 0;
    bool etape = false;
    bool connu = true;
};

lecture_case lire_caractere(char c) {
    switch (c) {
    case '>': return {bit_direction(EST)};
    case '<': return {bit_direction(OUEST)};
    case '^': return {bit_direction(NORD)};
    case 'v': return {bit_direction(SUD)};
    // 15 has all four direction bits set, a crossing open on each side.
    case '+': return {15};
    // A letter places a stage whose only exit is the direction it names.
    case 'N': return {bit_direction(NORD), 0, true};
    case 'E': return {bit_direction(EST), 0, true};
    case 'S': return {bit_direction(SUD), 0, true};
    case 'O': return {bit_direction(OUEST), 0, true};
    case '|': return {0, TRAM_NORD_SUD};
    case '-': return {0, TRAM_EST_OUEST};
    case '.':
    case ' ': return {};
    default: return {0, 0, false, false};
    }
}

}  // namespace

// Reads one character per cell, column by column along each row, and places the stages only once
// the whole drawing has been read.
std::unique_ptr<ormelune> reseau_depuis_texte(std::string_view image) {
    auto reseau = std::make_unique<ormelune>(false);
    appliquer_durees_par_defaut(*reseau);
    std::vector<point> etapes;
    int colonne = 0;
    int ligne = 0;
    for (char c : image) {
        if (c == '\n') {
            ++ligne;
            colonne = 0;
            continue;
        }
        const lecture_case lue = lire_caractere(c);
        if (!lue.connu) ADD_FAILURE() << "caractère inconnu '" << c << "' en (" << colonne << ", " << ligne << ")";
        // Blanks may run past the grid; only a road or a tram track out there is a failure.
        if (colonne >= NB_COLONNES || ligne >= NB_LIGNES) {
            if (lue.sorties != 0 || lue.tram != 0) ADD_FAILURE() << "case hors de la grille (" << colonne << ", " << ligne << ")";
        } else {
            if (lue.sorties != 0) {
                EXPECT_TRUE(fixer_sorties(*reseau, colonne, ligne, lue.sorties));
            }
            if (lue.tram != 0) reseau->cellule(colonne, ligne).basculer_voie_tram(0, lue.tram == TRAM_NORD_SUD ? NORD : EST);
            // Kept for later, because the number of stages must be set before the first one is
            // placed.
            if (lue.etape) etapes.push_back({colonne, ligne});
        }
        ++colonne;
    }
    const int n = int(etapes.size());
    reseau->redimensionner_etapes(n);
    for (point p : etapes) {
        EXPECT_NE(poser_etape(*reseau, p.colonne, p.ligne), 0);
    }
    // With fewer than two stages there is no pair, and the division below would be by zero.
    if (n >= 2) {
        const int paires = n * (n - 1);
        // Rounds two vehicles per stage up to a multiple of the ordered pairs: 2 stages give 4
        // vehicles for 2 pairs, 4 stages give 12 for 12 pairs.
        reseau->redimensionner_vehicules(((2 * n + paires - 1) / paires) * paires);
    }
    return reseau;
}

// Built without a drawing: two neighbouring stages and a vehicle count, a base that tests can
// damage one field at a time.
std::unique_ptr<ormelune_core::ormelune> reseau_propre() {
    auto r = std::make_unique<ormelune_core::ormelune>(false);
    r->redimensionner_etapes(2);
    r->creer_etape(0, 0);
    r->creer_etape(1, 0);
    r->nb_vehicules = 120;
    return r;
}

}  // namespace ormelune_tests
