// Statistiques de la partie.
#include "engine/statistiques.hpp"

namespace ormelune_core {

namespace {

void ajouter_trajet(table_case& table, int depart, int arrivee, int32_t valeur) {
    if (!table.presente() || depart < 1 || arrivee < 1 || depart >= table.lignes() || arrivee >= table.colonnes()) return;
    table(depart, arrivee) += valeur;
    table(0, arrivee) += valeur;
    table(depart, 0) += valeur;
    table(0, 0) += valeur;
}


void prevoir_trajet(const table_case& table, int depart, int arrivee) {
    if (!table.presente() || depart < 1 || arrivee < 1 || depart >= table.lignes() || arrivee >= table.colonnes()) return;
    __builtin_prefetch(table.adresse(depart, arrivee), 1);
    __builtin_prefetch(table.adresse(0, arrivee), 1);
    __builtin_prefetch(table.adresse(depart, 0), 1);
    __builtin_prefetch(table.adresse(0, 0), 1);
}

}  // namespace

void prevoir_statistiques(const ormelune& reseau, const vehicule& c, const voie& arrivee) {
    if (reseau.tour - c.tour_deplacement - 1 > 0 && dans_la_grille(c.abscisse, c.ordonnee))
        prevoir_trajet(reseau.cellule(c.abscisse, c.ordonnee).attente_trajets, c.etape_depart, c.etape_arrivee);
    prevoir_trajet(arrivee.trafic_trajets, c.etape_depart, c.etape_arrivee);
}

void placer_vehicule(ormelune& reseau, vehicule& c, int abscisse, int ordonnee) {
    const int attente = reseau.tour - c.tour_deplacement - 1;
    if (attente > 0 && dans_la_grille(c.abscisse, c.ordonnee))
        ajouter_trajet(reseau.cellule(c.abscisse, c.ordonnee).attente_trajets, c.etape_depart, c.etape_arrivee, attente);
    c.abscisse = abscisse;
    c.ordonnee = ordonnee;
    if (dans_la_grille(abscisse, ordonnee))
        ajouter_trajet(reseau.cellule(abscisse, ordonnee).trafic_trajets, c.etape_depart, c.etape_arrivee, 1);
}

}  // namespace ormelune_core
