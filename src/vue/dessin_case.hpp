// Ce que montre une case, dans l'ordre du dessin : images numérotées et leurs décalages,
// aplats de couleur et numéro d'arrêt écrit. La fenêtre ne fait que recopier cette liste.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "model/ormelune.hpp"
#include "vue/etat_fenetre.hpp"

namespace ormelune_vue {

constexpr int NB_IMAGES_CASES = 355;

// Numéros des images de case.
constexpr int IMAGE_FLECHE = 0;              // + direction − 1
constexpr int IMAGE_FEU = 4;                 // + 4 × (côté − 1) + état
constexpr int IMAGE_STOP = 20;               // + côté − 1
constexpr int IMAGE_CEDEZ = 24;              // + côté − 1
constexpr int IMAGE_QUADRILLAGE = 28;
constexpr int IMAGE_ROUTE = 28;              // + masque de liaison (1 à 15)
constexpr int IMAGE_CURSEUR = 44;
constexpr int IMAGE_ERREUR = 45;
constexpr int IMAGE_FOND_ETAPE = 46;
constexpr int IMAGE_MARQUE_FEU = 46;         // + direction du feu (47 à 50)
constexpr int IMAGE_FLECHE_TOUT_DROIT = 51;  // + direction − 1
constexpr int IMAGE_VOITURE = 55;            // + 6 × paire + couleur
constexpr int IMAGE_PASSAGE_PIETONS = 126;   // + orientation (1 ou 2)
constexpr int IMAGE_PIETON = 129;            // + 8 × couleur + pose
constexpr int IMAGE_GYROPHARE_URGENCE = 153;
constexpr int IMAGE_GYROPHARE_POLICE = 157;
constexpr int IMAGE_VOITURE_POLICE = 165;    // + 2 × paire
constexpr int IMAGE_VOITURE_URGENCE = 166;   // + 2 × paire
constexpr int IMAGE_NUMERO_ETAPE = 188;      // + numéro (1 à 32)
constexpr int IMAGE_BORDURE_ARRET = 221;     // + 3 × (côté − 1) + place
constexpr int IMAGE_CAISSE = 233;            // + 12 × (ligne − 1) + partie
constexpr int IMAGE_DEPOT = 341;
constexpr int IMAGE_PASSAGE_BUS = 342;
constexpr int IMAGE_VOIE_TRAM = 343;         // + rang du morceau (0 à 5)
constexpr int IMAGE_VOIE_TRAM_ARRET = 349;   // + rang du morceau (0 à 5)

// Couleurs des neuf lignes : fond, puis couleur des numéros d'arrêt écrits dessus.
struct couleurs_ligne {
    uint32_t fond;
    uint32_t texte;
};
extern const std::array<couleurs_ligne, 9> COULEURS_LIGNES;
// Marque « aucune ligne » du dessin : aucune ligne ne l'a pour couleur de texte.
constexpr uint32_t COULEUR_AUCUNE_LIGNE = 0x008080;

enum class genre_trace : uint8_t {
    image,        // image « image » au coin de la case décalé de (dx, dy) pixels logiques
    remplissage,  // la case entière peinte de « couleur »
    texte,        // le nombre « image » écrit en « couleur », centré dans la case
};

struct trace_image {
    int16_t image = 0;
    int8_t dx = 0;
    int8_t dy = 0;
    genre_trace genre = genre_trace::image;
    uint32_t couleur = 0;  // 0xRRGGBB
};

constexpr std::size_t MAX_TRACES = 64;
using tampon_traces = std::array<trace_image, MAX_TRACES>;

// Les tracés de la case (colonne, ligne) dans l'ordre du dessin, couches 1 à 13 (la case
// courante n'y reçoit que son cadre ; ses textes et l'état des outils sont calculés à part).
// Écrit tour_affichage de chaque piéton dessiné, comme le dessin le fait.
std::span<const trace_image> images_case(ormelune_core::ormelune& reseau, const etat_fenetre& fenetre,
                                         int colonne, int ligne, tampon_traces& tampon);

}  // namespace ormelune_vue
