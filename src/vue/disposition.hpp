// La disposition de la fenêtre principale, décidée sans Qt : celle d'un premier démarrage, ce qui
// est gardé d'une séance à l'autre et la manière de relire ce qui a été gardé (un réglage abîmé
// redonne sa valeur par défaut), et la liste des fichiers récents.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ormelune_vue {

// La fenêtre d'un premier démarrage : 800 × 603 pixels, centrée, des cases de 8 pixels.
constexpr int LARGEUR_FENETRE_DEFAUT = 800;
constexpr int HAUTEUR_FENETRE_DEFAUT = 603;

// Les barres d'outils d'un premier démarrage, par leurs numéros : Menu, Fichier, Informations,
// Statistiques et Affichage sur la première rangée ; Edition (Case), Simulation et Edition
// (Sélection) sur la seconde.
constexpr std::array<int, 5> BARRES_PREMIERE_RANGEE{0, 1, 6, 7, 2};
constexpr std::array<int, 3> BARRES_SECONDE_RANGEE{3, 5, 4};

// Ce qu'une séance laisse à la suivante, hors de la géométrie et des barres (que Qt garde sous
// forme d'octets et relit lui-même).
struct reglages_vue {
    uint8_t masque_affichage;
    double taille_case;  // en pixels logiques
    bool taille_libre;   // l'utilisateur a choisi la taille de la fenêtre (ou l'a agrandie en plein écran)
    std::vector<std::string> fichiers_recents;
};
reglages_vue reglages_par_defaut();

// Relectures d'un réglage écrit en texte : la valeur par défaut pour un texte absent ou abîmé.
uint8_t masque_lu(std::optional<std::string_view> texte);
// Une taille de case hors des bornes du zoom, ou illisible, redonne la taille normale.
double taille_case_lue(std::optional<std::string_view> texte);
bool booleen_lu(std::optional<std::string_view> texte, bool defaut);

// Fichiers récents : cinq au plus, le dernier ouvert ou enregistré en tête, sans doublon.
constexpr std::size_t NB_FICHIERS_RECENTS = 5;
std::vector<std::string> ajouter_fichier_recent(std::vector<std::string> liste, const std::string& chemin);
std::vector<std::string> retirer_fichier_recent(std::vector<std::string> liste, const std::string& chemin);
// Une liste relue : les entrées vides et les doublons partent, cinq au plus restent.
std::vector<std::string> fichiers_recents_lus(const std::vector<std::string>& liste);
// Le libellé de chaque entrée du menu : « &1 nom.orw », suivi du dossier quand deux fichiers
// de la liste portent le même nom.
std::vector<std::string> libelles_fichiers_recents(const std::vector<std::string>& liste);

}  // namespace ormelune_vue
