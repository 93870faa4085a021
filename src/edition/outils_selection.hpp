// Les outils de sélection : segments de route et de voie de tram, angles droits, périphériques et
// effacement d'une zone avec tout ce qui en dépend.
//
// Les routes passent par basculer_direction, case par case : tracer deux fois la même chose
// l'efface, et chaque case garde ses refus (passage piétons, arrêt de bus, priorité sur une
// sortie retirée, dernière sortie d'un passage bus) sans arrêter le reste du tracé.
// La fenêtre passe le résultat à document.conclure(), puis montre r.messages.
#pragma once

#include "edition/resultat.hpp"
#include "model/ormelune.hpp"

namespace ormelune_edition {

using ormelune_core::ormelune;

// Le rectangle de la grille (bornes incluses) et sa case courante, le coin où la sélection a
// commencé et qui reste fixe quand on l'étend.
struct selection {
    int gauche = 0;
    int haut = 0;
    int droite = 0;
    int bas = 0;
    int colonne_depart = 0;
    int ligne_depart = 0;

    int nb_colonnes() const { return droite - gauche + 1; }
    int nb_lignes() const { return bas - haut + 1; }
    // La colonne et la ligne opposées au coin de départ.
    int colonne_lointaine() const { return colonne_depart == gauche ? droite : gauche; }
    int ligne_lointaine() const { return ligne_depart == haut ? bas : haut; }
    bool contient(int colonne, int ligne) const { return colonne >= gauche && colonne <= droite && ligne >= haut && ligne <= bas; }
    // Dans la grille, bornes dans l'ordre, case de départ dedans ; une autre n'est pas traitée.
    bool valide() const;
};

// Une ou deux voies (une ou deux colonnes, ou une ou deux lignes), du coin de départ vers le bord
// opposé ; à deux voies, chacune roule à droite. Une sélection de trois lignes et trois colonnes
// ou plus, ou carrée, est refusée par une boîte « Sélection incorrecte ».
resultat_edition segment_route(ormelune& reseau, const selection& s);
// Même découpage, en morceaux droits de voie de tram basculés sans autre examen de la case.
resultat_edition segment_voie_tram(ormelune& reseau, const selection& s);

// « &Supérieur Droit », « &Inférieur Gauche », « Supérieur &Gauche », « Inférieur &Droit » :
// le coin par lequel passe la route.
enum class angle_droit { superieur_droit, inferieur_gauche, superieur_gauche, inferieur_droit };
resultat_edition angle_droit_route(ormelune& reseau, const selection& s, angle_droit angle);

enum class sens_peripherique { antihoraire, horaire };
// Les deux boutons de la barre d'outils tracent le périphérique inverse de la rubrique qui porte
// le même nom : la rubrique « Périphérique E&xtérieur » et le bouton dont la bulle est
// « Périphérique Intérieur » (ToolButtonPeripheriqueInterieur) tracent le sens antihoraire ;
// la rubrique « Périphérique I&ntérieur » et le bouton « Périphérique Extérieur » le sens horaire.
enum class commande_peripherique { rubrique_exterieur, rubrique_interieur, bouton_exterieur, bouton_interieur };
constexpr sens_peripherique sens_de(commande_peripherique c) {
    return c == commande_peripherique::rubrique_exterieur || c == commande_peripherique::bouton_interieur
               ? sens_peripherique::antihoraire
               : sens_peripherique::horaire;
}
// Boucle à sens unique sur le bord de la sélection ; il faut au moins deux lignes et deux colonnes.
resultat_edition peripherique(ormelune& reseau, const selection& s, sens_peripherique sens);

// Effacement des routes (parties = PARTIE_ROUTE, rubrique de tag 1), des voies de tram
// (PARTIE_TRAM, tag 2) ou des deux (le générateur de carrefours). Toutes les questions sont
// posées avant tout changement : la confirmation, une par dépendance d'un feu à supprimer dans
// les listes d'un autre feu, une par arrêt touché. Un « Non » laisse le réseau intact et rend
// r.annule ; « Oui à tout » fait taire les questions de la même sorte.
// Ensuite : les feux supprimés sortent des listes de tous les feux, les arrêts touchés sont
// supprimés entiers (leurs cases hors de la sélection aussi), puis chaque case perd ses feux sur
// les sorties effacées, son étape quand la route part (retirée comme par l'outil d'étape) et la
// partie effacée ; les cases et leurs voisines du bord extérieur sont redessinées.
resultat_edition effacer_selection(ormelune& reseau, const selection& s, int parties, questions& q);

}  // namespace ormelune_edition
