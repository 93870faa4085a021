// Ce que montrent les fenêtres de propriétés d'un véhicule, d'un bus, d'un tram et d'un piéton :
// l'élément retenu pour la case courante et le texte de chaque étiquette, décidés sans Qt.
#pragma once

#include <string>
#include <string_view>

#include "model/ormelune.hpp"

namespace ormelune_vue {

// --- Textes communs ---

// « %2.2d, %2.2d » : les coordonnées de la case courante.
std::string texte_coordonnees(int colonne, int ligne);
// « %d (%2.2d, %2.2d) » : un élément par son numéro et sa case.
std::string reference_element(int numero, int colonne, int ligne);
// « %.3f%% » et « %.1f », avec le séparateur décimal du système que la fenêtre donne.
std::string texte_pourcentage(double valeur, std::string_view separateur);
std::string texte_dixiemes(double valeur, std::string_view separateur);
// Le pourcentage d'attente d'un élément qui vient de partir : écrit tel quel, virgule comprise.
inline constexpr std::string_view POURCENTAGE_NUL = "0,000%";
inline constexpr std::string_view AUCUN = "Aucun";
// Le bouton radio numéroté est posé sur les espaces du début de la légende du cadre.
inline constexpr int ESPACES_LEGENDE = 27;
std::string legende_cadre(bool trouve, int numero = 0, int colonne = 0, int ligne = 0);
// Nom d'une direction 0..4 (vide pour 0 ou hors bornes).
std::string_view nom_direction(int direction);
// La lettre d'une ligne de tram : « A » pour la ligne 1 … « I » pour la 9.
std::string lettre_ligne_tram(int ligne);

// Distances et pourcentages d'un trajet : D parcouru, R restant par la sortie prise, T le plus
// court depuis le départ, E les tours écoulés.
struct parts_trajet {
    std::string distance;      // R
    std::string distance_min;  // T
    std::string parcours_effectue;
    std::string detour;
    std::string attente;
};
parts_trajet calculer_parts_trajet(int tours, int parcours, int restant, int minimum, std::string_view separateur);

// --- Véhicule ---

enum class couleur_texte { noir, rouge, bleu };

struct infos_vehicule {
    bool trouve = false;
    std::string coordonnees;
    std::string legende;
    std::string direction;
    std::string niveau_priorite;
    couleur_texte couleur_priorite = couleur_texte::noir;
    std::string etape_depart, etape_arrivee;
    std::string tour_sortie, tours, parcours;
    parts_trajet parts;
    std::string vitesse;
};
infos_vehicule lire_infos_vehicule(const ormelune_core::ormelune& reseau, int colonne, int ligne,
                                   std::string_view separateur);

// --- Bus et tram ---

struct infos_transport {
    bool trouve = false;
    std::string coordonnees;
    std::string legende;
    std::string direction;
    std::string numero_ligne;
    std::string dernier_arret, prochain_arret;
    std::string tour_sortie;  // bus seulement : le tram n'a pas de dépôt
    std::string nb_personnes;
    std::string tours, parcours;
    std::string tours_entre_arrets, parcours_entre_arrets;
    parts_trajet parts;
    std::string vitesse;
};
infos_transport lire_infos_bus(const ormelune_core::ormelune& reseau, int colonne, int ligne,
                               std::string_view separateur);
infos_transport lire_infos_tram(const ormelune_core::ormelune& reseau, int colonne, int ligne,
                                std::string_view separateur);

// --- Piéton ---

// Le piéton que montre la fenêtre : celui que suit la fenêtre de recherche (numero_suivi, 0 si
// elle n'en suit pas) tant qu'il est sur la case ou dans son bus, ou que la case n'en a pas
// d'autre ; sinon le premier de la case, puis le second. 0 pour aucun.
int choisir_pieton(const ormelune_core::ormelune& reseau, int colonne, int ligne, int numero_suivi);

struct infos_pieton {
    bool trouve = false;
    int numero = 0;
    std::string coordonnees;
    std::string legende;
    std::string direction;
    std::string situation;
    std::string parcours;
    std::string position;
    std::string bus;
    std::string arret_bus;
};
infos_pieton lire_infos_pieton(const ormelune_core::ormelune& reseau, int colonne, int ligne, int numero_suivi,
                               std::string_view separateur);

}  // namespace ormelune_vue
