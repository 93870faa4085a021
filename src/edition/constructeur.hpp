// Constructeur de réseaux : les gestes de l'éditeur enchaînés en pièces (voies, avenues,
// carrefours, feux, arrêts, lignes), et les réseaux d'exemple livrés avec le programme.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "edition/resultat.hpp"
#include "model/ormelune.hpp"

namespace ormelune_edition {

using ormelune_core::ormelune;

// Toutes les pièces dessinent par les outils de l'éditeur et les opérations du modèle ; un refus
// de celles-ci est rendu par le résultat (false ou 0), le réseau gardant ce qui a été posé.

// Durées que la boîte des paramètres donne à un réseau neuf (vert 5, orange 1, rouge 5) ;
// à appeler avant de poser les feux, qui prennent le vert et le rouge du réseau.
void appliquer_durees_par_defaut(ormelune& reseau);

// Ajoute la sortie d (sans effet si elle existe) ; faux si l'éditeur la refuse.
bool ajouter_sortie(ormelune& reseau, int colonne, int ligne, int d);
// Amène les sorties de la case exactement au masque, sortie par sortie.
bool fixer_sorties(ormelune& reseau, int colonne, int ligne, unsigned masque);

// Sens unique de A vers B, alignés sur une ligne ou une colonne, sans passer par les bords :
// chaque case de A jusqu'à B exclu sort vers B. On enchaîne donc A→B puis B→C.
bool tracer_sens_unique(ormelune& reseau, point a, point b);
// Boucle à sens unique passant par les sommets dans l'ordre, puis du dernier au premier.
bool tracer_boucle(ormelune& reseau, std::span<const point> sommets);

// Avenues à deux voies, circulation à droite. Horizontale : la ligne « ligne » va vers
// l'Ouest, la ligne du dessous vers l'Est, des colonnes debut à fin incluses. Verticale :
// la colonne « colonne » descend vers le Sud, celle de droite monte vers le Nord.
bool tracer_avenue_horizontale(ormelune& reseau, int ligne, int debut, int fin);
bool tracer_avenue_verticale(ormelune& reseau, int colonne, int debut, int fin);

// Branches d'un carrefour, indexées par direction (1 Nord .. 4 Ouest ; l'indice 0 est ignoré).
using branches = std::array<bool, 5>;
constexpr branches QUATRE_BRANCHES{false, true, true, true, true};

// Cœur 2 × 2 d'un carrefour d'avenues, coin haut gauche (x, y), parcouru dans le sens
// contraire des aiguilles d'une montre ; chaque case sort aussi vers sa branche quand elle
// existe. C'est le centre du carrefour 4 × 4 du générateur, dont le coin est (x − 1, y − 1).
bool tracer_coeur_carrefour(ormelune& reseau, int x, int y, const branches& b);

// Case d'approche de la branche (la voie qui entre dans le cœur) et sa sortie vers le cœur.
point approche_carrefour(int x, int y, int branche);
int sortie_approche(int branche);

// Panneau (1 cédez-le-passage, 2 stop) sur la sortie d d'une case qui la possède.
bool poser_priorite(ormelune& reseau, int colonne, int ligne, int d, uint8_t priorite);
// Même panneau sur l'approche de chaque branche présente.
bool signaler_carrefour(ormelune& reseau, int x, int y, const branches& b, uint8_t priorite);

// Feu sur la sortie d : creer_feu puis la priorité Feu. Rend son numéro, 0 si refusé.
int poser_feu(ormelune& reseau, int colonne, int ligne, int d);

struct reglage_feux {
    uint8_t type_demande_vert = 0;
    uint8_t type_passage_rouge = 0;
    bool nord_sud_vert = false;  // l'axe Nord–Sud commence au vert, l'autre au rouge
};

// Le croisement à feux du générateur de carrefours, construit sur les 4 × 4 cases autour du
// cœur (x, y) : quatre feux sur les approches Nord, Est, Sud, Ouest, dans cet ordre ; chaque feu
// attend le rouge de ses deux voisins et leur passe la main. Les deux types de demande viennent
// du réglage, comme la boîte des feux les fixerait ensuite. Rend les quatre numéros ; des zéros
// si les feux manquent.
std::array<int, 4> poser_feux_carrefour(ormelune& reseau, int x, int y, const reglage_feux& reglage);

// Grille d'avenues : un cœur de carrefour à chaque croisement (colonnes[i], lignes[j]),
// relié à ses voisins par des avenues ; les bords ne bouclent pas par le tore.
bool tracer_grille(ormelune& reseau, std::span<const int> colonnes, std::span<const int> lignes);
// Branches du cœur (i, j) d'une grille de nb_colonnes × nb_lignes croisements.
branches branches_grille(int i, int j, int nb_colonnes, int nb_lignes);

int poser_etape(ormelune& reseau, int colonne, int ligne);
// Dépôt de bus sortant vers d ; faux si une voisine entre déjà dans la case.
bool poser_depot(ormelune& reseau, int colonne, int ligne, int d);
bool poser_passage_pietons(ormelune& reseau, int colonne, int ligne);
bool poser_passage_bus(ormelune& reseau, int colonne, int ligne);

// Arrêt de deux cases : (colonne, ligne) puis sa voisine en d, dans le sens de la
// circulation ; la tête d'un arrêt de bus suit alors vers l'aval quand le côté droit de la
// voie n'a pas de route. Rend le numéro de l'arrêt, 0 si les deux cases n'en forment pas un.
int poser_arret_bus(ormelune& reseau, int colonne, int ligne, int d);
int poser_arret_tram(ormelune& reseau, int colonne, int ligne, int d);

// Voie de tram fermée passant par les sommets alignés deux à deux, dernier relié au premier.
bool tracer_boucle_tram(ormelune& reseau, std::span<const point> sommets);

// Arrêts d'une ligne (numéro 1..9), puis réinscription de toutes les lignes dans leurs
// arrêts comme le fait la boîte des lignes ; une liste vide retire la ligne.
bool definir_ligne_bus(ormelune& reseau, int numero, std::span<const int> arrets);
bool definir_ligne_tram(ormelune& reseau, int numero, std::span<const int> arrets);

// Les réseaux d'exemple.
std::unique_ptr<ormelune> construire_petite_ville();
std::unique_ptr<ormelune> construire_ville_transports();
std::unique_ptr<ormelune> construire_grande_ville();

struct exemple {
    std::string_view fichier;
    std::unique_ptr<ormelune> (*construire)();
};
constexpr std::array<exemple, 3> EXEMPLES{{
    {"petite-ville.orw", construire_petite_ville},
    {"ville-transports.orw", construire_ville_transports},
    {"grande-ville.orw", construire_grande_ville},
}};

}  // namespace ormelune_edition
