// Le générateur de carrefours : le catalogue (huit motifs, dix-huit entrées), l'activation des
// entrées selon la taille de la sélection, et la construction d'une entrée sur la sélection.
//
// Usage par la boîte « Carrefours » : à l'ouverture, chaque GroupBox et chaque SpeedButton est
// activé par composant_carrefour_actif(objectName, largeur, hauteur) ; les images des boutons se
// dessinent depuis motif_de_tag(tag) (sorties de chaque case, approches). Un clic appelle
// construire_carrefour ; la boîte montre r.edition.messages, passe r.edition à
// document.conclure() et se ferme avec r.tag (0 : annulation).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "edition/outils_selection.hpp"
#include "edition/resultat.hpp"

namespace ormelune_edition {

// Case d'approche d'un motif (colonne et ligne comptées depuis le coin haut gauche de la
// sélection) et la sortie qui porte son panneau ou son feu.
struct approche {
    int colonne = 0;
    int ligne = 0;
    int sortie = 0;
};

constexpr int COTE_MAX_MOTIF = 8;

struct motif_carrefour {
    std::string_view nom;  // « 43b », « 44 », « 66a »…
    int largeur = 0;
    int hauteur = 0;
    std::array<uint8_t, COTE_MAX_MOTIF * COTE_MAX_MOTIF> sorties{};  // [ligne × 8 + colonne]
    std::array<approche, 4> approches{};                            // dans l'ordre des panneaux et des feux
    int nb_approches = 0;

    uint8_t sorties_case(int colonne, int ligne) const { return sorties[std::size_t(ligne * COTE_MAX_MOTIF + colonne)]; }
};

// Les huit motifs : les quatre jonctions en T (« 43b » et ses trois rotations « 43a », « 34b »,
// « 34a »), le croisement « 44 », « 66a », « 66b » et le rond-point « 88 ».
const std::array<motif_carrefour, 8>& motifs_carrefours();

// Une entrée du catalogue : le tag de son bouton (taille, variante, numéro), le nom du bouton et
// celui de son groupe.
struct entree_carrefour {
    int tag = 0;
    std::string_view bouton;
    std::string_view groupe;
};
extern const std::array<entree_carrefour, 18> ENTREES_CARREFOURS;
extern const std::array<std::string_view, 5> GROUPES_CARREFOURS;

// Le motif que construit le tag ; nullptr pour un tag inconnu.
const motif_carrefour* motif_de_tag(int tag);
// Nombre de feux que l'entrée pose (3 pour une jonction en T à feux, 4 pour le croisement à
// feux, 0 pour les entrées à cédez-le-passage).
int feux_de_tag(int tag);

// Un GroupBox ou un SpeedButton porte la taille de ses entrées dans son nom : les deux chiffres
// qui suivent « GroupBox » ou « SpeedButton », largeur puis hauteur. Il est actif exactement quand
// ils valent la largeur et la hauteur de la sélection (aucun au-delà de 9 cases).
bool composant_carrefour_actif(std::string_view nom, int largeur, int hauteur);
std::array<bool, 18> entrees_carrefours_actives(int largeur, int hauteur);

struct resultat_carrefour {
    resultat_edition edition;
    int tag = 0;                 // résultat de la boîte : le tag construit, 0 pour l'annulation
    std::vector<int32_t> feux;   // numéros des feux créés, dans l'ordre des approches
};

// SpeedButtonClick : vérifie la réserve de feux libres, efface la sélection (routes et voies de
// tram, mêmes questions que l'effacement), écrit les sorties du motif telles quelles, puis pose
// les panneaux, ou les feux avec leur programme et leur état initial. La sélection doit avoir la
// taille du motif ; sinon rien ne change.
resultat_carrefour construire_carrefour(ormelune& reseau, const selection& s, int tag, questions& q);

}  // namespace ormelune_edition
