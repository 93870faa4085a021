// La case courante : texte de composition, nom des directions, état des outils, et le
// passage entre mode case et mode sélection.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/ormelune.hpp"
#include "vue/etat_fenetre.hpp"

namespace ormelune_vue {

// Le texte du panneau 1 : « Tout droit. Feu Nord 3. Etape 2. … ».
std::string composition_case(const ormelune_core::ormelune& reseau, int colonne, int ligne);

// Le texte du panneau 2 : vide pour 0, « Nord+Est+Sud+Ouest » pour 15.
std::string_view nom_directions(unsigned masque);

// Un outil : toujours un état d'activation ; enfoncé (bouton) et coché (rubrique) seulement
// quand le dessin le décide, sinon la fenêtre garde l'état qu'ils avaient.
struct etat_outil {
    bool actif = false;
    std::optional<bool> enfonce;
};

struct etats_outils {
    etat_outil direction_nord, direction_est, direction_sud, direction_ouest;
    etat_outil effacer_route;
    etat_outil tram_nord, tram_est, tram_sud, tram_ouest;
    etat_outil effacer_voie_tram;
    std::optional<bool> tout_droit_enfonce;  // son activation n'est pas décidée ici
    etat_outil etape, depot_bus, passage_pietons, arret_bus_tram, passage_bus;
    bool priorites_actif = false;  // son état enfoncé n'est pas décidé ici
    bool marche_actif = false;
    bool suivre_vehicule = false, suivre_bus = false, suivre_pieton_1 = false, suivre_pieton_2 = false;
    bool distances_etapes = false, distances_arrets_bus = false, distances_arrets_tram = false;
    bool deplacer_feu_actif = false;
};

// La bulle d'une rubrique « Voir les distances… » : pourquoi elle est grisée ; vide quand elle
// est active (la rubrique reprend alors son texte). « voie_tram » : celle des arrêts de tram.
std::string_view bulle_distances(bool active, bool voie_tram);

// Conditions d'édition de la case, calculées avant tout dessin.
struct conditions_edition {
    bool editable = false;
    bool route_editable = false;
    bool voie_editable = false;
};
conditions_edition conditions_case(const ormelune_core::ormelune& reseau, const etat_fenetre& fenetre,
                                   int colonne, int ligne);

etats_outils etats_outils_case(const ormelune_core::ormelune& reseau, const etat_fenetre& fenetre,
                               int colonne, int ligne);

// Le menu contextuel que porte la grille.
enum class menu_grille { edition_case, edition_selection, simulation };

// Ce que le passage entre mode case et mode sélection demande à la fenêtre.
struct decision_selection {
    menu_grille menu;                      // le menu à porter ensuite
    int mode_edition = 0;                  // ChangerModeEdition à appeler : 0 aucun, 1 case, 2 sélection
    std::optional<std::string> panneau_0;  // nouveau texte du panneau 0 (vide pour l'effacer)
};
decision_selection decider_selection(menu_grille actuel, int largeur, int hauteur,
                                     std::string_view texte_panneau_0);

}  // namespace ormelune_vue
