// Les paramètres de la simulation tels que la boîte « Paramètres de la simulation » les montre et
// les applique : valeurs lues du réseau (avec les défauts donnés à un réseau neuf), bornes du
// nombre de véhicules selon les étapes, activation des champs, et l'application avec ses quatre
// avertissements (feux, étapes, arrêts de bus, arrêts de tram).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/ormelune.hpp"

namespace ormelune_edition {

using ormelune_core::ormelune;

// Les valeurs des champs de la boîte.
struct saisie_parametres {
    int nb_feux = 30;
    int nb_etapes = 4;
    int nb_vehicules = 120;
    int pourcentage_pietons = 25;
    int nb_arrets_bus = 0;
    int nb_arrets_tram = 0;
    bool maintenus = false;
    int duree_vert = 5;
    int duree_orange = 1;
    int duree_rouge = 5;
    int attente_avant_choix = 10;
    int nb_tours_par_seconde = 2;
    int nb_vitesses = 1;
    int nb_cases_max_passage_pietons = 5;
    int proba_passage_pietons = 50;
};

// Les champs tels que la boîte les crée, avant toute lecture du réseau.
constexpr saisie_parametres SAISIE_PAR_DEFAUT{};

// Remplit les champs depuis le réseau. Ce qui y vaut 0 prend la valeur du champ : les véhicules
// et les étapes sont alors créés (redimensionner_*), les trois durées et le nombre de tours par
// seconde recopiés ; un réseau neuf reçoit ainsi 5, 1, 5 et 2.
// La coche des comptes maintenus vient du réglage de la séance.
saisie_parametres charger_parametres(ormelune& reseau, const saisie_parametres& champs = SAISIE_PAR_DEFAUT,
                                     const ormelune_core::minimums_ouverture& minimums = {});

// Champ des véhicules pour e étapes : un multiple de a = e × (e − 1), le nombre de trajets
// d'une étape à une autre, de a au plus grand multiple qui ne dépasse pas 1000.
struct bornes_vehicules {
    int pas = 0;
    int minimum = 0;
    int maximum = 0;
    int valeur = 0;  // proposée quand le nombre d'étapes change : min(maximum, a × (32 div e))
};
bornes_vehicules bornes_vehicules_pour(int nb_etapes);

// Les champs actifs : les comptes seulement hors partie (tour 0), ceux des étapes et des arrêts
// aussi hors partie préparée, les paramètres de fonctionnement hors marche (Occupe).
struct activation_parametres {
    bool feux_vehicules_pietons = true;
    bool etapes_arrets = true;
    bool fonctionnement = true;
};
activation_parametres activation_pour(const ormelune& reseau, bool occupe);

// Les comptes que l'utilisateur a changés depuis l'ouverture de la boîte.
struct marques_parametres {
    bool vehicules = false;
    bool pietons = false;
    bool feux = false;
    bool etapes = false;
    bool arrets_bus = false;
    bool arrets_tram = false;
};

// Les quatre avertissements : Oui, Non ou Annuler (le bouton par défaut).
enum class reponse_avertissement { oui, non, annuler };
struct avertissements {
    virtual ~avertissements() = default;
    virtual reponse_avertissement demander(const std::string& texte) = 0;
};

extern const char* const TITRE_AVERTISSEMENT;
extern const char* const AVERTISSEMENT_FEUX;
extern const char* const AVERTISSEMENT_ETAPES;
extern const char* const AVERTISSEMENT_ARRETS_BUS;
extern const char* const AVERTISSEMENT_ARRETS_TRAM;

struct resultat_parametres {
    bool applique = false;           // faux : « Annuler » a arrêté l'application à une question
    bool feux_remplaces = false;     // les feux ont été supprimés et recréés
    bool elements_remplaces = false; // feux, étapes ou arrêts supprimés et recréés
};

// Applique la saisie : véhicules et piétons s'ils sont marqués, puis chaque compte marqué parmi
// feux, étapes, arrêts de bus et de tram après sa question (Oui : les éléments placés sont retirés
// de leurs cases et le tableau est refait ; Non : rien ; la marque est effacée dans les deux cas ;
// Annuler : on s'arrête là, ce qui précède reste appliqué). Ensuite les comptes maintenus à
// l'ouverture et les paramètres de fonctionnement.
//
// Changer le nombre d'arrêts efface aussi les neuf lignes de ce genre, comme l'annonce la
// question : des lignes gardées citeraient des arrêts disparus ou renumérotés.
resultat_parametres appliquer_parametres(ormelune& reseau, const saisie_parametres& saisie,
                                         marques_parametres& marques, avertissements& questions,
                                         ormelune_core::minimums_ouverture& minimums);

// « Applique la durée du vert (du rouge) à tous les feux » : chaque feu placé prend la durée du réseau.
// Rend vrai si un feu a changé.
bool appliquer_duree_vert_tous(ormelune& reseau);
bool appliquer_duree_rouge_tous(ormelune& reseau);

// Ce que la boîte des paramètres peut changer pendant une interruption : les paramètres de
// fonctionnement et les durées de chaque feu (« Applique la durée … à tous les feux »).
struct reglages_fonctionnement {
    int32_t duree_feu_vert = 0;
    int32_t duree_feu_orange = 0;
    int32_t duree_feu_rouge = 0;
    int32_t attente_avant_choix = 0;
    int32_t nb_tours_par_seconde = 0;
    int32_t nb_vitesses = 0;
    int32_t nb_cases_max_passage_pietons = 0;
    int32_t proba_passage_pietons = 0;
    std::vector<std::pair<int32_t, int32_t>> durees_feux;  // vert et rouge, dans l'ordre des numéros
};
reglages_fonctionnement relever_reglages(const ormelune& reseau);
// L'arrêt recharge le fichier enregistré au démarrage : ce réseau reçoit les réglages de la
// partie, pour que ceux changés pendant l'interruption ne se perdent pas. Rend vrai si l'un
// d'eux y a changé (la fenêtre en fait alors un pas d'annulation et marque le réseau modifié).
bool reporter_reglages(const reglages_fonctionnement& reglages, ormelune& reseau);

}  // namespace ormelune_edition
