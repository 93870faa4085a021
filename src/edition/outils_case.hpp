// Les outils de case : chacun agit sur la case courante (x, y) et rend ce que la fenêtre doit
// faire ensuite (document modifié, panneau 0, boîtes, cases à redessiner, boîte de la case).
//
// Usage par la fenêtre, pour chaque bouton ou rubrique :
//   const resultat_edition r = outil_direction(document.reseau(), x, y, NORD);
//   document.conclure(r);           // enregistre le pas d'annulation, marque modifié, redessine
//   puis panneau 0 := *r.texte_etat s'il est donné, boîtes r.messages, AfficherCase si
//   r.afficher_case et que ToolButtonPriorites est enfoncé.
// Pendant une partie (tour ≠ 0) aucun outil ne change rien.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "edition/resultat.hpp"
#include "model/ormelune.hpp"

namespace ormelune_edition {

using ormelune_core::ormelune;

// Outil de direction (côté 1..4) : bascule la sortie par basculer_direction ; un refus ne change
// rien. Redessine la voisine de ce côté ; seul le passage piétons de la case elle-même est
// vérifié, jamais celui de la voisine.
resultat_edition outil_direction(ormelune& reseau, int x, int y, int cote);

// Efface les sorties de la route une à une ; celles qui portent un panneau ou un feu restent.
// Une étape dont la case n'a plus de route est retirée comme le fait l'outil d'étape.
resultat_edition outil_effacer_route(ormelune& reseau, int x, int y);

// Prolonge la voie de tram vers « sortie ». « derniere_entree_tram » est le DerniereEntreeTram
// de la fenêtre (lu puis mis à jour) ; « precedente » est la case courante d'avant
// (AbscissePrecedente, OrdonneePrecedente), qui ne compte que si elle touche (x, y) sans passer
// par les bords de la grille.
resultat_edition outil_tram(ormelune& reseau, int x, int y, int sortie, int& derniere_entree_tram, point precedente);
resultat_edition outil_effacer_voie_tram(ormelune& reseau, int x, int y);

resultat_edition outil_tout_droit(ormelune& reseau, int x, int y);
resultat_edition outil_passage_pietons(ormelune& reseau, int x, int y);
resultat_edition outil_passage_bus(ormelune& reseau, int x, int y);

// Supprime l'étape de la case, ou en crée une ; le compte rendu va au panneau 0.
resultat_edition outil_etape(ormelune& reseau, int x, int y);
// L'étape de la case, quand la route qui la porte est effacée (gomme, zone, générateur) : elle
// est retirée comme le fait l'outil d'étape, si bien que la validation la signale comme toute
// étape non placée au lieu d'attendre des voitures sur une case disparue. Rend son numéro, 0
// sans étape ; un enregistrement qui désigne une autre case n'est pas touché.
int retirer_etape_de_case(ormelune& reseau, int x, int y);
// Retire le dépôt de sa case, ou l'y amène.
resultat_edition outil_depot(ormelune& reseau, int x, int y);
// Arrêt de bus sur une case de route, de tram sur une case de voie de tram ; une case qui a les
// deux, ou ni l'un ni l'autre, est laissée telle quelle. Compte rendu au panneau 0.
resultat_edition outil_arret(ormelune& reseau, int x, int y);

// L'outil « Déplacer le feu » : deux appuis, la source puis la destination. La fenêtre garde une
// instance ; son état remplace DeplacementFeu, AbscisseSourceFeu et OrdonneeSourceFeu. Après
// chaque appui et chaque reinitialiser(), la fenêtre fait AfficherDeplacementFeu d'après
// en_attente() (légende de la rubrique, bulle et état enfoncé du bouton).
// Le premier appui de « Déplacer le feu » met ce texte au panneau 0 ; le second appui l'efface,
// quelle qu'en soit l'issue, et la fenêtre l'efface aussi quand elle réinitialise l'outil.
extern const char* const TEXTE_CHOISIR_DESTINATION_FEU;

class deplacement_feu {
public:
    resultat_edition appuyer(ormelune& reseau, int x, int y);
    // ReinitialiserDeplacementFeu : au démarrage, à « Nouveau » et « Ouvrir », au début et à la fin
    // d'une partie, et après une annulation ou un rétablissement.
    void reinitialiser();
    bool en_attente() const { return en_attente_; }
    point source() const { return source_; }

private:
    bool en_attente_ = false;
    point source_{-1, -1};
};

// Numéros des feux de la case, dans l'ordre Nord, Est, Sud, Ouest de ses num_feu non nuls.
std::vector<int32_t> feux_de_case(const ormelune_core::voie& v);

// Double clic en mode de sélection des feux : bascule les feux de la case dans la liste de travail.
// Un feu : retiré s'il y est (toutes ses occurrences), sinon ajouté à la fin. Deux feux : les
// appartenances tournent aucun → L1 → L2 → les deux → aucun. Au-delà, la même règle s'étend :
// le code d'appartenance (bit k pour le feu k, dans l'ordre de la case) passe à code + 1 modulo
// 2^n, si bien que chaque combinaison des feux de la case est atteinte au fil des doubles clics.
// Les feux qui sortent perdent toutes leurs occurrences, l'ordre des autres est gardé, celui qui
// entre va à la fin. Rend faux sans feu (rien ne change).
bool basculer_feux_liste(std::vector<int32_t>& liste, std::span<const int32_t> feux);

}  // namespace ormelune_edition
