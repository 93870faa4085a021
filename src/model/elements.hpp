// Les enregistrements des éléments : feux, étapes, véhicules, piétons, bus, trams,
// arrêts, lignes, dépôt et relevés d'historique.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace ormelune_core {

constexpr int NB_LIGNES_TC = 9;        // lignes de bus, et autant de lignes de tram
constexpr int NB_MAX_ARRETS_LIGNE = 9;
constexpr int NB_MAX_VEHICULES_LIGNE = 3;

// Les deux listes n'existent que lorsque leur compte est positif ; le compte lu dans un
// fichier peut être hors bornes, c'est le contrôle d'intégrité qui le signale.
struct feu {
    int32_t numero = 0;
    int32_t abscisse = -1;
    int32_t ordonnee = -1;
    int32_t direction = 0;
    uint8_t etat = 0;
    uint8_t etat_suivant = 0;
    int32_t nb_prochains_verts = 0;
    int32_t nb_feux_rouges_requis = 0;
    std::vector<int32_t> prochains_verts;
    std::vector<int32_t> feux_rouges_requis;
    uint8_t type_demande_vert = 0;
    uint8_t type_passage_rouge = 0;
    int32_t duree_rouge = 0;
    int32_t duree_vert = 0;
    int32_t tour_evenement = 0;
    uint8_t vert_demande = 0;
    uint8_t rouges_atteints = 0;
    uint8_t rouge_demande = 0;
    uint8_t tour_donne = 0;
    uint8_t marque_verification = 0;
};

struct etape {
    int32_t numero = 0;
    int32_t abscisse = -1;
    int32_t ordonnee = -1;
};

struct vehicule {
    int32_t numero = 0;
    int32_t abscisse = -1;
    int32_t ordonnee = -1;
    uint8_t direction = 0;
    uint8_t direction_entree = 0;
    uint8_t niveau_priorite = 0;
    int32_t etape_depart = 0;
    int32_t etape_arrivee = 0;
    int32_t tour_deplacement = 0;
    int32_t tour_sortie = 0;
    int32_t distance = 0;
    int32_t attente_vitesse = 0;
};

struct pieton {
    int32_t numero = 0;
    int32_t abscisse = -1;
    int32_t ordonnee = -1;
    int32_t direction = 0;
    int32_t demi_case = 0;
    int32_t num_arret_bus = 0;
    int32_t num_arret_tram = 0;
    int32_t num_bus = 0;
    int32_t num_tram = 0;
    int32_t tour_deplacement = 0;
    int32_t tour_affichage = 0;
    int32_t tour_arrivee_arret_bus = 0;
    int32_t tour_arrivee_arret_tram = 0;
    int32_t distance = 0;
    uint8_t vers_passage_pietons = 0;
    uint8_t vers_arret_bus = 0;
    uint8_t attend_bus = 0;
    uint8_t vers_arret_tram = 0;
    uint8_t attend_tram = 0;
    uint8_t arret_demande = 0;
};

struct depot_bus {
    int32_t abscisse = -1;
    int32_t ordonnee = -1;
    int32_t nb_bus_sortis = 0;
};

// Arrêt de bus ou de tram : même enregistrement.
struct arret {
    int32_t numero = 0;
    int32_t abscisse = -1;
    int32_t ordonnee = -1;
    std::array<uint8_t, NB_LIGNES_TC> dessert_ligne{};
    int32_t nb_lignes = 0;
    std::array<int32_t, NB_LIGNES_TC> lignes{};
};
using arret_bus = arret;
using arret_tram = arret;

// Ligne de bus ou de tram : même enregistrement.
struct ligne {
    int32_t numero = 0;
    int32_t nb_arrets = 0;
    std::array<int32_t, NB_MAX_ARRETS_LIGNE> arrets{};
    int32_t nb_vehicules_ligne = 0;
    std::array<int32_t, NB_MAX_VEHICULES_LIGNE> vehicules_ligne{};
};
using ligne_bus = ligne;
using ligne_tram = ligne;

// Bus et tram occupent deux cases : la tête et, derrière elle, la queue.
struct vehicule_tc {
    int32_t numero = 0;
    int32_t abscisse = -1;
    int32_t ordonnee = -1;
    int32_t num_ligne = 0;
    uint8_t direction = 0;
    uint8_t direction_entree = 0;
    uint8_t direction_entree_precedente = 0;
    int32_t dernier_arret = 0;
    int32_t prochain_arret = 0;
    int32_t nb_personnes = 0;
    int32_t tour_deplacement = 0;
    int32_t tour_sortie_depot = 0;  // bus seulement
    int32_t tour_arrivee_arret = 0;
    int32_t tour_depart_arret = 0;
    int32_t distance = 0;
    int32_t distance_depuis_arret = 0;
    int32_t attente_vitesse = 0;
};
using bus = vehicule_tc;
using tram = vehicule_tc;

struct releve_tour {
    int32_t deplaces = 0;
    int32_t arrives = 0;
    int32_t sortis = 0;
};

// Nombre de véhicules qu'une ligne reçoit : 1 pour 1 à 3 arrêts, 2 pour 4 à 6, 3 pour 7 à 9.
constexpr int quota_ligne(int nb_arrets) { return nb_arrets > 0 ? (nb_arrets - 1) / 3 + 1 : 0; }

void placer_depot(depot_bus& depot, int colonne, int ligne);
void reinitialiser_arret(arret& a);
void effacer_lignes_arret(arret& a);
void ajouter_ligne_arret(arret& a, int numero_ligne);
void reinitialiser_ligne(ligne& l);
void ajouter_vehicule_ligne(ligne& l, int numero_vehicule);

void ajouter_prochain_vert(feu& f, int numero);
void ajouter_feu_rouge_requis(feu& f, int numero);
void retirer_prochain_vert(feu& f, int numero);
void retirer_feu_rouge_requis(feu& f, int numero);

}  // namespace ormelune_core
