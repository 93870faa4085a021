// Les piétons : places sur les cases, pas et demi-pas, détections et attente aux arrêts.
#pragma once

#include "model/ormelune.hpp"

namespace ormelune_core {

bool accepte_pieton(const ormelune& reseau, const voie& n, int d);
// Faux quand la case a déjà deux piétons.
bool ajouter_pieton(voie& v, const pieton& p);
void retirer_pieton(voie& v, const pieton& p);
void avancer_pieton(ormelune& reseau, pieton& p, voie& n, int d);
void oublier_buts(pieton& p);
int detecter_passage(const ormelune& reseau, const voie& x, int c);
int detecter_arret_bus(const ormelune& reseau, const voie& x, int c);
int detecter_arret_tram(const ormelune& reseau, const voie& x, int c);
void deplacer_pietons_case(ormelune& reseau, voie& x);
// Vrai quand la visite de sa case ne changerait rien au piéton : à bord, déjà passé ce tour-ci,
// ou qui attend à son arrêt sans y renoncer ce tour-ci. Rien de ce que font les autres piétons
// pendant la passe ne change ces conditions.
bool pieton_inactif(const ormelune& reseau, const pieton& p);
// Le premier tour où le piéton, s'il ne change pas d'ici là, ne sera plus inactif au sens
// ci-dessus (hors le « déjà passé ce tour-ci », qui ne vaut qu'à l'intérieur d'une passe) :
// jamais (INT32_MAX) à bord, le tour où il renonce à attendre à son arrêt, 0 sinon.
int32_t tour_d_activite(const ormelune& reseau, const pieton& p);
// Note ce tour dans reseau.activite_pietons, quand la table est à la taille des piétons : chaque
// fonction qui change l'état d'un piéton l'appelle.
void noter_activite(ormelune& reseau, const pieton& p);
void noter_activite(ormelune& reseau, const pieton& p, int32_t tour);

// Un piéton arrêté devant une route ou une voie de tram sans passage, sans but ni attente et sans
// rien à chercher depuis sa case dans l'axe de sa marche, n'a rien à faire avant sa longue
// attente : la case devant lui ne change pas pendant une partie, et sa visite ne changerait rien
// d'ici là. Il dort jusqu'à ce tour, que rend la fonction (0 s'il ne dort pas) et que sa visite
// note comme tour d'activité.
int32_t tour_de_reveil(const ormelune& reseau, const voie& x, const voie& devant, const pieton& p);

// Les réglages dont dépendent les tours d'activité notés : tout autre réglage les annule.
std::array<int32_t, 6> reglages_activite(const ormelune& reseau);

// Ce que les recherches de côté regardent d'une case, en un octet par case (voir
// resume_detections) ; les bits de passage et d'arrêts valent 1 << genre de la recherche.
constexpr uint8_t NATURE_PASSAGE = 1;
constexpr uint8_t NATURE_ARRET_BUS = 2;
constexpr uint8_t NATURE_ARRET_TRAM = 4;
constexpr uint8_t NATURE_ROUTE = 8;
// Une recherche de côté au moins peut trouver quelque chose depuis la case, pour qui marche
// selon l'axe Nord–Sud (c = 1) ou Est–Ouest (c = 2), aux portées du résumé.
constexpr uint8_t NATURE_A_CHERCHER_NS = 16;
constexpr uint8_t NATURE_A_CHERCHER_EO = 32;
constexpr int GENRE_PASSAGE = 0;
constexpr int GENRE_ARRET_BUS = 1;
constexpr int GENRE_ARRET_TRAM = 2;
// Résume la grille pour les recherches des piétons pendant une partie, où elle ne change plus.
void calculer_natures_cases(ormelune& reseau);

}  // namespace ormelune_core
