// Les paramètres d'une partie par leur nom : la table unique que lisent la fenêtre (tableau des
// parties), la ligne de commande (--parametre), le module Python et la page web, avec leurs
// bornes, leurs règles et leur application au réseau.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/ormelune.hpp"

namespace ormelune_core {

// Le plus grand nombre de véhicules d'une partie.
constexpr int32_t NB_MAX_VEHICULES_PARTIE = 1000;

// Un paramètre du conteneur qu'une partie peut recevoir : le nom de son champ, le champ et ses
// bornes. Les bornes sont celles du dialogue des paramètres, resserrées à ce que le contrôle
// d'intégrité accepte (le nombre de véhicules a en plus sa règle propre, multiple du nombre de
// trajets ; celui des piétons, au plus la moitié des véhicules et les places du réseau).
struct parametre_partie {
    std::string_view nom;
    int32_t ormelune::*champ;
    int32_t minimum;
    int32_t maximum;
};

// Tous, dans l'ordre de « balayer --help » et des colonnes des tableaux.
inline constexpr std::array PARAMETRES_PARTIE{
    parametre_partie{"nb_vehicules", &ormelune::nb_vehicules, 1, NB_MAX_VEHICULES_PARTIE},
    parametre_partie{"nb_pietons", &ormelune::nb_pietons, 0, NB_MAX_VEHICULES_PARTIE / 2},
    parametre_partie{"duree_feu_vert", &ormelune::duree_feu_vert, 0, 10},
    parametre_partie{"duree_feu_orange", &ormelune::duree_feu_orange, 0, 10},
    parametre_partie{"duree_feu_rouge", &ormelune::duree_feu_rouge, 0, 10},
    parametre_partie{"attente_avant_choix", &ormelune::attente_avant_choix, 0, 99},
    parametre_partie{"nb_vitesses", &ormelune::nb_vitesses, 1, 3},
    parametre_partie{"nb_cases_max_passage_pietons", &ormelune::nb_cases_max_passage_pietons, 0,
                     MAX_CASES_PASSAGE_PIETONS},
    parametre_partie{"proba_passage_pietons", &ormelune::proba_passage_pietons, 0, 100},
    parametre_partie{"nb_cases_max_arret_bus", &ormelune::nb_cases_max_arret_bus, 0, 10},
    parametre_partie{"nb_cases_max_arret_tram", &ormelune::nb_cases_max_arret_tram, 0, 10},
    parametre_partie{"proba_dir_arret_bus", &ormelune::proba_dir_arret_bus, 0, 100},
    parametre_partie{"proba_dir_arret_tram", &ormelune::proba_dir_arret_tram, 0, 100},
    parametre_partie{"proba_arret_demande_bus", &ormelune::proba_arret_demande_bus, 0, 100},
    parametre_partie{"proba_arret_demande_tram", &ormelune::proba_arret_demande_tram, 0, 100},
    parametre_partie{"nb_max_personnes_bus", &ormelune::nb_max_personnes_bus, 10, 100},
    parametre_partie{"nb_max_personnes_tram", &ormelune::nb_max_personnes_tram, 10, 100},
    parametre_partie{"nb_tours_stop_arret_bus", &ormelune::nb_tours_stop_arret_bus, 0, 100},
    parametre_partie{"nb_tours_stop_arret_tram", &ormelune::nb_tours_stop_arret_tram, 0, 100},
    parametre_partie{"nb_max_tours_attente_bus", &ormelune::nb_max_tours_attente_bus, 0, 50},
    parametre_partie{"nb_max_tours_attente_tram", &ormelune::nb_max_tours_attente_tram, 0, 50},
};
constexpr std::size_t NB_PARAMETRES_PARTIE = PARAMETRES_PARTIE.size();
using valeurs_parametres = std::array<int32_t, NB_PARAMETRES_PARTIE>;

valeurs_parametres lire_parametres_partie(const ormelune& reseau);

// Le paramètre de ce nom, nullptr pour un nom inconnu.
const parametre_partie* parametre_nomme(std::string_view nom);

// Quatre paramètres ont leur règle ou leur application propre ; les autres sont un champ borné.
enum class genre_parametre { champ, vehicules, pietons, duree_vert, duree_rouge };
genre_parametre genre(const parametre_partie& p);

// Le refus d'un nombre qui effacerait des éléments placés (nb_feux, nb_etapes…) : le réseau ne
// serait plus celui que l'on étudie. Vide pour un autre nom.
std::string refus_nombre_efface(std::string_view nom);
// « de 0 à 10 ».
std::string texte_bornes(const parametre_partie& p);
// « Valeur refusée pour NOM : VALEUR (RÈGLE) ».
std::string texte_refus(const parametre_partie& p, int32_t valeur, const std::string& regle);
// Hors des bornes : le refus ; vide sinon.
std::string refus_bornes(const parametre_partie& p, int32_t valeur);
// Les véhicules vont par trajets : autant pour chaque couple ordonné d'étapes, comme le dialogue
// les propose. Vide quand la valeur convient à ce nombre d'étapes.
std::string refus_vehicules(const parametre_partie& p, int32_t valeur, int32_t nb_etapes);
// Les piétons : au plus la moitié des véhicules de la même partie, et pas plus que le réseau n'a
// de places. Vide quand la valeur convient.
std::string refus_pietons(const parametre_partie& p, int32_t pietons, int32_t vehicules, int places);

// Donne la valeur au réseau comme le dialogue des paramètres : les nombres d'éléments par les
// opérations de redimensionnement du modèle, les durées de vert et de rouge aussi à tous les feux
// placés. Faux quand un redimensionnement n'obtient pas le nombre demandé.
bool appliquer_parametre(ormelune& reseau, const parametre_partie& p, int32_t valeur);

}  // namespace ormelune_core
