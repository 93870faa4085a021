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

bool dans_la_grille(int abscisse, int ordonnee) {
    return abscisse >= 0 && abscisse < NB_COLONNES && ordonnee >= 0 && ordonnee < NB_LIGNES;
}

}  // namespace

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
