// Statistiques de la partie.
#include "engine/statistiques.hpp"

namespace ormelune_core {

namespace {

// Records car trips per cell: turns spent waiting go to the cell being left, one passage to the
// cell being entered. placer holds this logic once, and its last argument decides whether the
// counters rise at once or wait in a lot_statistiques. Both ways reject trips outside the table
// and index 0, which is kept for totals. A lot must be applied before its tables are read or
// released.
bool trajet_compte(const table_case& table, int depart, int arrivee) {
    return table.presente() && depart >= 1 && arrivee >= 1 && depart < table.lignes() && arrivee < table.colonnes();
}

// Chaque ajout compte aussi dans les totaux : ligne et colonne 0.
void ajouter_trajet(table_case& table, int depart, int arrivee, int32_t valeur) {
    if (!trajet_compte(table, depart, arrivee)) return;
    table(depart, arrivee) += valeur;
    table(0, arrivee) += valeur;
    table(depart, 0) += valeur;
    table(0, 0) += valeur;
}

struct immediat {
    void operator()(table_case& table, int depart, int arrivee, int32_t valeur) const {
        ajouter_trajet(table, depart, arrivee, valeur);
    }
};

struct differe {
    lot_statistiques& lot;
    void operator()(table_case& table, int depart, int arrivee, int32_t valeur) const {
        lot.ajouter(table, depart, arrivee, valeur);
    }
};

template <typename Ajout>
void placer(ormelune& reseau, vehicule& c, int abscisse, int ordonnee, const Ajout& ajout) {
    // A car that last moved at turn 6 and moves again at turn 10 waited 3 turns; one that moved at
    // turn 9 waited 0 and nothing is recorded.
    const int attente = reseau.tour - c.tour_deplacement - 1;
    if (attente > 0 && dans_la_grille(c.abscisse, c.ordonnee))
        ajout(reseau.cellule(c.abscisse, c.ordonnee).attente_trajets, c.etape_depart, c.etape_arrivee, attente);
    // The position changes after the waiting time is credited, which needs the old cell.
    c.abscisse = abscisse;
    c.ordonnee = ordonnee;
    if (dans_la_grille(abscisse, ordonnee))
        ajout(reseau.cellule(abscisse, ordonnee).trafic_trajets, c.etape_depart, c.etape_arrivee, 1);
}

}  // namespace

void lot_statistiques::ajouter(table_case& table, int depart, int arrivee, int32_t valeur) {
    if (!trajet_compte(table, depart, arrivee)) return;
    // A full lot is applied on the spot: the 257th addition first flushes the 256 stored.
    if (nombre_ == CAPACITE) appliquer();
    ajout& a = ajouts_[nombre_++];
    a = {{&table(depart, arrivee), &table(0, arrivee), &table(depart, 0), &table(0, 0)}, valeur};
    // Les compteurs sont demandés à la mémoire dès maintenant : ils arrivent pendant que la passe
    // continue, au lieu d'être attendus un à un à l'application.
    for (int32_t* compteur : a.compteurs) __builtin_prefetch(compteur, 1);
}

void lot_statistiques::appliquer() {
    for (std::size_t k = 0; k < nombre_; ++k)
        for (int32_t* compteur : ajouts_[k].compteurs) *compteur += ajouts_[k].valeur;
    nombre_ = 0;
}

void placer_vehicule(ormelune& reseau, vehicule& c, int abscisse, int ordonnee) {
    placer(reseau, c, abscisse, ordonnee, immediat{});
}

void placer_vehicule(ormelune& reseau, vehicule& c, int abscisse, int ordonnee, lot_statistiques& lot) {
    placer(reseau, c, abscisse, ordonnee, differe{lot});
}

}  // namespace ormelune_core
