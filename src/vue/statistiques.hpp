// Ce que montrent les fenêtres de statistiques, décidé sans Qt : les points du graphique
// d'évolution, les tableaux entre étapes, la composition du réseau, l'attente et le trafic de
// chaque case avec leur échelle de couleurs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/ormelune.hpp"

namespace ormelune_vue {

// Un nombre à virgule fixe mis en forme comme printf("%*.*f"), avec le séparateur décimal donné
// (celui du système pour les fenêtres) au lieu du point.
std::string nombre_fixe(double valeur, int decimales, int largeur, std::string_view separateur);

// --- Graphique d'évolution ---

constexpr uint32_t COULEUR_ARRIVES = 0xFF0000;
constexpr uint32_t COULEUR_SORTIS = 0xFFFF00;
constexpr uint32_t COULEUR_DEPLACES = 0x008000;
constexpr uint32_t COULEUR_QUADRILLAGE_BLANC = 0xFFFFFF;
constexpr uint32_t COULEUR_QUADRILLAGE_GRIS = 0x808080;

struct parametres_graphique {
    int largeur = 0;            // W
    int hauteur = 0;            // Ht
    int nb_tours = 1;           // H, le nombre de derniers tours que couvre la largeur
    int tour = 0;               // t, le dernier tour dont le relevé est écrit
    int nb_vehicules = 0;       // v
    bool par_vehicule = false;  // « par Véhicule » ; sinon « par Pourcentage »
    bool quadrillage = false;
};

struct point_graphique {
    int x = 0;
    int y = 0;
    bool operator==(const point_graphique&) const = default;
};

// Une marque du quadrillage : le carré de 2 × 2 pixels dont le coin haut gauche est (gauche, haut).
struct marque_quadrillage {
    int gauche = 0;
    int haut = 0;
    bool blanche = false;
};

struct courbe_graphique {
    uint32_t couleur = 0;
    std::vector<point_graphique> points;  // la ligne brisée, du plus ancien tour au plus récent
};

struct graphique_evolution {
    std::vector<marque_quadrillage> marques;  // dans l'ordre du tracé
    std::array<courbe_graphique, 3> courbes;  // arrivés (rouge), sortis (jaune), déplacés (vert), dans cet ordre
    int premier_tour = 0;                     // le tour tracé à x = 0
};

// Le graphique, calculé en entiers. « historique » est l'anneau de la partie, lu avec sa taille
// réelle : un tour que l'anneau ne garde plus n'est pas tracé, même si H en demande davantage.
graphique_evolution calculer_graphique(std::span<const ormelune_core::releve_tour> historique,
                                       const parametres_graphique& p);

// Le dernier tour dont le relevé est écrit : le tour en cours de calcul pendant la fin d'un tour,
// le précédent une fois le compteur avancé (le relevé du tour affiché n'existe pas encore).
int dernier_tour_enregistre(const ormelune_core::ormelune& reseau);

parametres_graphique parametres_graphique_reseau(const ormelune_core::ormelune& reseau, int largeur, int hauteur);

// Un relevé de l'historique avec son numéro de tour.
struct releve_numerote {
    int tour = 0;
    int32_t deplaces = 0;
    int32_t arrives = 0;
    int32_t sortis = 0;
};

// Les relevés que le graphique montre, du plus ancien au plus récent.
std::vector<releve_numerote> releves_graphique(const ormelune_core::ormelune& reseau);

// --- Statistiques entre étapes ---

std::string titre_stats_etapes(int tour);

// L'écart entre le plus grand et le plus petit non nuls d'une valeur, sur les voitures arrivées
// d'un couple d'étapes ; 0 avec moins de deux voitures.
struct ecart_couple {
    int depart = 0;
    int arrivee = 0;
    int arrivees = 0;  // voitures arrivées de ce couple
    int32_t ecart_cases = 0;
    int32_t ecart_tours = 0;
};

// Les couples (départ, arrivée) d'étapes différentes, départ d'abord.
std::vector<ecart_couple> ecarts_etapes(const ormelune_core::ormelune& reseau);

// Les deux grilles de la fenêtre, en textes : [ligne][colonne], ligne 0 et colonne 0 fixes.
struct tableau_etapes {
    std::vector<std::array<std::string, 2>> coordonnees;  // « N° », « Position », puis une ligne par étape
    std::vector<std::vector<std::string>> matrice;        // départ en colonne, arrivée en ligne
};

constexpr int ONGLET_CASES = 0;
constexpr int ONGLET_TOURS = 1;

// Les en-têtes seules, cases du tableau vides (à l'affichage de la fenêtre).
tableau_etapes entetes_stats_etapes(const ormelune_core::ormelune& reseau);
// Les écarts de l'onglet (0 : cases, 1 : tours) ; la diagonale reste vide.
tableau_etapes stats_etapes(const ormelune_core::ormelune& reseau, int onglet);

// --- Composition du réseau ---

// Une ligne de la fenêtre : son libellé, le nom de ses étiquettes, ses valeurs. Une valeur
// absente n'est pas calculée : l'étiquette garde « 0 » ou « N/D ».
struct ligne_composition {
    std::string_view libelle;
    std::string_view libelle_export;  // le même, sans ambiguïté hors de la fenêtre (« Feux sur routes »)
    std::string_view nom;  // « LabelRoutes » : LabelRoutes, LabelRoutesPC, LabelRoutesMax, LabelRoutesReste
    int base = 0;          // (0) des cases … (4) des voies de tram
    bool avec_max = false;
    std::optional<int> nombre;
    std::optional<double> pourcentage;
    int max = 0;
    int reste = 0;
};

struct composition_reseau {
    std::vector<ligne_composition> lignes;
};

composition_reseau calculer_composition(const ormelune_core::ormelune& reseau);

std::string texte_nombre_composition(const ligne_composition& l);
// « %6.2f » avec le séparateur décimal donné, « N/D » quand il n'est pas calculé.
std::string texte_pourcentage_composition(const ligne_composition& l, std::string_view separateur);

// --- Fluidité et trafic ---

constexpr int TYPE_ATTENTE = 0;
constexpr int TYPE_TRAFIC = 1;

struct totaux_trafic {
    int64_t attente_totale = 0;
    int64_t trafic_total = 0;
    int nb_cases = 0;
    std::array<int32_t, 2> max_par_type{};  // MaxParType : attente, trafic
};

// Les totaux des cases de route sans étape pour le trajet (départ, arrivée), 0 pour toutes les
// étapes ; rien quand un numéro sort de 0..nb_etapes.
std::optional<totaux_trafic> calculer_totaux(const ormelune_core::ormelune& reseau, int depart, int arrivee);

// Les cases que comptent les totaux : route, pas d'étape.
bool case_comptee(const ormelune_core::voie& v);
// La valeur du trajet dans une table de la case ; rien quand la case n'a pas ses deux tables.
std::optional<int32_t> valeur_trajet(const ormelune_core::voie& v, int type, int depart, int arrivee);

// « %.1f » d'un total par case, « N/D » sans case.
std::string texte_moyenne(int64_t total, int nb_cases, std::string_view separateur);

// La couleur 0xRRGGBB de v (0 à 127) : vert à 0, jaune à 63 et 64, rouge à 127.
uint32_t couleur_echelle(int v);

struct selection_trafic {
    int type = TYPE_ATTENTE;
    int depart = 0;
    int arrivee = 0;
    int32_t maximum = 0;  // MaxParType du type
};

uint32_t couleur_case_trafic(const ormelune_core::ormelune& reseau, int colonne, int ligne, const selection_trafic& s);
std::string texte_case_trafic(const ormelune_core::ormelune& reseau, int colonne, int ligne, const selection_trafic& s,
                              std::string_view separateur);

}  // namespace ormelune_vue
