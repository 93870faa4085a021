// Les lignes de bus et de tram telles que leurs boîtes les définissent : arrêts saisis (un
// numéro d'arrêt non posé passe au suivant qui l'est), vérification des lignes et son message,
// enregistrement des lignes et des six paramètres du genre, effectif des véhicules.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "edition/resultat.hpp"
#include "model/ormelune.hpp"

namespace ormelune_edition {

using ormelune_core::ormelune;

enum class genre_lignes { bus, tram };

// Les six paramètres d'un genre, dans l'ordre des champs de la boîte.
struct parametres_transport {
    int nb_tours_stop_arret = 3;
    int nb_max_personnes = 100;
    int nb_cases_max_arret = 3;
    int nb_max_tours_attente = 10;
    int proba_dir_arret = 50;
    int proba_arret_demande = 10;
};

// Ce que montrent les 9 champs de compte, les 81 champs d'arrêt et les six paramètres.
struct saisie_lignes {
    std::array<int, ormelune_core::NB_LIGNES_TC> comptes{};
    std::array<std::array<int, ormelune_core::NB_MAX_ARRETS_LIGNE>, ormelune_core::NB_LIGNES_TC> arrets{};
    parametres_transport parametres;
};

int nb_arrets(const ormelune& reseau, genre_lignes genre);
// Un arrêt est défini quand sa tête est posée sur la grille.
bool arret_defini(const ormelune& reseau, genre_lignes genre, int numero);
int nb_arrets_definis(const ormelune& reseau, genre_lignes genre);
// La tête de l'arrêt, (-1, -1) s'il n'est pas défini.
point tete_arret(const ormelune& reseau, genre_lignes genre, int numero);

// Le numéro que garde un champ d'arrêt où l'on a mis v : 0 reste 0, un numéro au-delà du nombre
// d'arrêts devient 0, un arrêt non défini passe au numéro suivant (v mod n) + 1, et ainsi de suite
// jusqu'à un arrêt défini ; 0 si aucun ne l'est.
int arret_saisi(const ormelune& reseau, genre_lignes genre, int v);

// Les lignes et les paramètres du réseau, tels que la boîte les charge.
saisie_lignes charger_lignes(const ormelune& reseau, genre_lignes genre);

// L'effectif des bus (trams) qu'une partie créera : pour chaque ligne qui a des arrêts,
// (nb_arrets − 1) div 3 + 1.
int nb_vehicules_lignes(const ormelune& reseau, genre_lignes genre);

// Les positions non définies (0, ou un numéro au-delà des arrêts du réseau, que les champs ne
// permettent pas) parmi les premières de chaque ligne, une phrase par position :
// « - Le 2ème arrêt de la ligne n°1 n'est pas défini. ». Vide quand tout est défini.
std::string positions_non_definies(const saisie_lignes& saisie, int nb_arrets_reseau);

// AppliquerLignes : refuse (message rendu, rien d'enregistré) une ligne dont une position est
// à 0 ; sinon efface les inscriptions des arrêts, enregistre chaque ligne (les positions au-delà
// du compte gardent leurs valeurs) en l'inscrivant dans ses arrêts, puis les six paramètres.
std::optional<message> appliquer_lignes(ormelune& reseau, genre_lignes genre, const saisie_lignes& saisie);

// Le refus de la boîte quand aucun arrêt de ce genre n'est posé.
message message_sans_arret(genre_lignes genre);

}  // namespace ormelune_edition
