// Ce que décident, sans fenêtre, la boîte des priorités d'une case et la boîte d'un feu :
// les groupes de priorité qu'une case permet, l'application des priorités avec ses refus,
// le chargement et l'enregistrement d'un feu.
//
// Usage par la boîte des priorités :
//   groupes_priorites(reseau, x, y) donne, pour chaque sortie, si son groupe est actif, s'il est
//   écrit en bleu marine (sortie du tram) et sa priorité ; appliquer_priorites(reseau, x, y, items)
//   crée et supprime les feux, remet dans « items » les choix refusés et rend le texte des refus.
// Usage par la boîte des feux :
//   charger_feu(reseau, x, y, d) donne le numéro du feu de la sortie (le crée s'il manque) ;
//   reglages_du_feu lit ce que la boîte montre, enregistrer_feu l'écrit dans le feu.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/ormelune.hpp"

namespace ormelune_edition {

using ormelune_core::ormelune;

// Titres et textes des boîtes de message des deux boîtes.
inline constexpr const char* TITRE_REFUS_PRIORITES = "Modifications de priorité ignorées";
inline constexpr const char* TITRE_FEU_IMPOSSIBLE = "Modifications impossibles";
inline constexpr const char* TEXTE_PLUS_DE_FEU =
    "Vous ne pouvez plus ajouter de feu :\nvous avez déjà atteint le nombre maximum !";
inline constexpr const char* TITRE_ERREUR_INATTENDUE = "Erreur inattendue";
inline constexpr const char* TEXTE_MEMOIRE_INSUFFISANTE = "Mémoire insuffisante !";

// Le groupe de priorité d'une sortie tel que la boîte le montre.
struct groupe_priorite {
    bool actif = false;
    bool tram = false;  // la voie du tram sort de ce côté : le groupe est écrit en bleu marine
    int priorite = 0;   // l'élément choisi : « À droite », « Cédez-le-passage », « Stop », « Feu... »
};

// Les quatre groupes (Nord, Est, Sud, Ouest) de la case (x, y). Rien ne s'y choisit sur une
// case qui a route et voie de tram, sur une étape, sur le dépôt, ni vers un côté où ne sort ni
// la route ni la voie du tram.
std::array<groupe_priorite, 4> groupes_priorites(const ormelune& reseau, int x, int y);

// Le premier feu placé, par numéro, dont les feux devant être rouges (vus d'abord) ou les
// prochains feux verts citent ce numéro ; 0 s'il n'y en a pas.
int feu_referent(const ormelune& reseau, int numero);

struct resultat_priorites {
    std::string refus;           // une ligne par refus, vide s'il n'y en a pas
    bool feu_supprime = false;   // la boîte des feux doit se cacher
};

// AppliquerPriorites sur la case (x, y) avec les éléments choisis des quatre groupes : les feux
// quittés sont supprimés sauf si un feu y fait référence, les feux choisis sont créés s'il en
// reste un de libre ; chaque refus remet son élément, puis la case prend les quatre éléments.
resultat_priorites appliquer_priorites(ormelune& reseau, int x, int y, std::array<int, 4>& items);

// Le numéro du feu de la sortie « direction » de la case ; quand la sortie a la priorité du feu
// sans numéro, un feu y est créé (« cree »). 0 quand aucun feu n'est libre.
int charger_feu(ormelune& reseau, int x, int y, int direction, bool& cree);

// Ce que la boîte des feux règle d'un feu.
struct reglages_feu {
    uint8_t etat = 0;
    uint8_t type_demande_vert = 0;
    uint8_t vert_demande = 0;
    uint8_t type_passage_rouge = 0;
    uint8_t rouge_demande = 0;
    int32_t duree_vert = 0;
    int32_t duree_rouge = 0;
    std::vector<int32_t> prochains_verts;
    std::vector<int32_t> feux_rouges_requis;
};
reglages_feu reglages_du_feu(const ormelune_core::feu& f);

// Écrit les réglages dans le feu « numero », s'il est toujours celui de la sortie « direction »
// de la case (x, y) ; faux sinon (le feu a été retiré ou déplacé entre-temps), sans rien changer.
bool enregistrer_feu(ormelune& reseau, int numero, int x, int y, int direction, const reglages_feu& reglages);

// Les cases « Demande le vert » et « Rouge demandé » selon l'état choisi : un feu vert ne peut
// que recevoir la demande du rouge, un feu rouge ne peut que demander le vert.
struct cases_demandes {
    bool vert_actif = false;
    bool rouge_actif = false;
    bool decocher_vert = false;
    bool decocher_rouge = false;
};
cases_demandes demandes_selon_etat(int etat);

}  // namespace ormelune_edition
