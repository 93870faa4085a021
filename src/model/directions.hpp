// Les directions et leurs tables, définies une seule fois pour tout le programme.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ormelune_core {

constexpr int NB_COLONNES = 99;
constexpr int NB_LIGNES = 63;
constexpr int NB_CASES = NB_COLONNES * NB_LIGNES;

constexpr int AUCUNE = 0;
constexpr int NORD = 1;
constexpr int EST = 2;
constexpr int SUD = 3;
constexpr int OUEST = 4;

// Indexées par direction 0..4 ; la direction 0 ne déplace pas.
constexpr std::array<int, 5> DX{0, 0, 1, 0, -1};
constexpr std::array<int, 5> DY{0, -1, 0, 1, 0};
constexpr std::array<uint8_t, 5> BIT_DIRECTION{0, 1, 2, 4, 8};
constexpr std::array<uint8_t, 5> BIT_OPPOSE{0, 4, 8, 1, 2};
constexpr std::array<int, 5> OPPOSEE{0, 3, 4, 1, 2};
constexpr std::array<int, 5> GAUCHE{0, 4, 1, 2, 3};
constexpr std::array<int, 5> DROITE{0, 2, 3, 4, 1};
constexpr std::array<std::string_view, 5> NOM_DIRECTION{"", "Nord", "Est", "Sud", "Ouest"};

constexpr int opposee(int d) { return OPPOSEE[d]; }
constexpr int gauche(int d) { return GAUCHE[d]; }
constexpr int droite(int d) { return DROITE[d]; }
constexpr uint8_t bit_direction(int d) { return BIT_DIRECTION[d]; }
constexpr uint8_t bit_oppose(int d) { return BIT_OPPOSE[d]; }

namespace detail {
// Pour chacun des 16 masques : nombre de directions, k-ième direction, rang de chaque direction.
struct tables_masques {
    std::array<int8_t, 16> nombre{};
    std::array<std::array<int8_t, 5>, 16> kieme{};  // [masque][k = 1..4]
    std::array<std::array<int8_t, 5>, 16> rang{};   // [masque][direction 1..4]
};
constexpr tables_masques calculer_tables_masques() {
    tables_masques t{};
    for (unsigned m = 0; m < 16; ++m) {
        int n = 0;
        for (int d = 1; d <= 4; ++d) {
            t.rang[m][std::size_t(d)] = static_cast<int8_t>(n);
            if (m & BIT_DIRECTION[std::size_t(d)]) t.kieme[m][std::size_t(++n)] = static_cast<int8_t>(d);
        }
        t.nombre[m] = static_cast<int8_t>(n);
    }
    return t;
}
inline constexpr tables_masques TABLES_MASQUES = calculer_tables_masques();
}  // namespace detail

constexpr int nb_directions(unsigned masque) { return detail::TABLES_MASQUES.nombre[masque & 15u]; }

// k-ième direction (1..4) du masque, dans l'ordre Nord, Est, Sud, Ouest ; 0 s'il en a moins.
constexpr int kieme_direction(unsigned masque, int k) {
    return k >= 1 && k <= 4 ? detail::TABLES_MASQUES.kieme[masque & 15u][std::size_t(k)] : 0;
}

// Rang (à partir de 0) de la direction dans le masque : l'indice des tables par sortie.
constexpr int rang_direction(unsigned masque, int d) {
    return d >= 1 && d <= 4 ? detail::TABLES_MASQUES.rang[masque & 15u][std::size_t(d)] : 0;
}

constexpr int direction_de_bit(unsigned bit) {
    switch (bit) {
    case 1: return NORD;
    case 2: return EST;
    case 4: return SUD;
    case 8: return OUEST;
    default: return AUCUNE;
    }
}

// Nom d'un masque : les noms des directions présentes joints par « + ».
std::string nom_masque(unsigned masque);

constexpr bool dans_la_grille(int colonne, int ligne) {
    return colonne >= 0 && colonne < NB_COLONNES && ligne >= 0 && ligne < NB_LIGNES;
}

constexpr int colonne_voisine(int colonne, int d) { return (colonne + DX[d] + NB_COLONNES) % NB_COLONNES; }
constexpr int ligne_voisine(int ligne, int d) { return (ligne + DY[d] + NB_LIGNES) % NB_LIGNES; }

// Indice (colonne × 63 + ligne) de la voisine dans chaque direction 0..4, la grille bouclant sur
// ses bords : une lecture de table au lieu de deux divisions, pour les boucles du tour.
using table_voisines = std::array<std::array<uint16_t, 5>, NB_CASES>;
extern const table_voisines VOISINES;
inline int indice_voisin(int indice, int d) { return VOISINES[std::size_t(indice)][std::size_t(d)]; }

}  // namespace ormelune_core
