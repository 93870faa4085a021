// Les trams : avance le long des voies et service des arrêts.
#include "engine/trams.hpp"

#include "engine/transports.hpp"

namespace ormelune_core {

namespace {

bool a_position(const vehicule_tc& v) { return v.abscisse >= 0 && v.ordonnee >= 0; }

const ligne* ligne_du_tram(const ormelune& reseau, const tram& t) {
    if (t.num_ligne < 1 || t.num_ligne > NB_LIGNES_TC) return nullptr;
    return &reseau.lignes_tram[std::size_t(t.num_ligne - 1)];
}

}  // namespace

void avancer_tram(ormelune& reseau, tram& t, voie& x) {
    if (a_position(t) && t.direction_entree != 0) {
        voie& tete = reseau.cellule(t.abscisse, t.ordonnee);
        voie& queue = reseau.case_voisine(tete, opposee(t.direction_entree));
        // Seule la queue de ce tram est libérée : celle d'un autre véhicule reste intacte.
        if (queue.num_tram == t.numero) {
            queue.num_tram = 0;
            queue.redessiner(true);
        }
    }
    t.direction_entree_precedente = t.direction_entree;
    t.direction_entree = t.direction;
    t.abscisse = x.abscisse;
    t.ordonnee = x.ordonnee;
    if (x.num_arret_tram != 0 && x.est_tete_arret_tram(reseau) && x.num_arret_tram == t.prochain_arret) {
        t.dernier_arret = t.prochain_arret;
        t.distance_depuis_arret = 0;
        t.tour_arrivee_arret = reseau.tour;
        if (const ligne* l = ligne_du_tram(reseau, t)) t.prochain_arret = arret_suivant_ligne(*l, t.prochain_arret);
        t.tour_depart_arret = reseau.tour + reseau.nb_tours_stop_arret_tram;
        // Le placement avant le premier tour n'échange aucun passager.
        if (t.tour_arrivee_arret != 0) echanger_passagers_tram(reseau, t);
    } else {
        ++t.distance_depuis_arret;
    }
    ++t.distance;
    t.tour_deplacement = reseau.tour;
    voie& nouvelle_queue = reseau.case_voisine(x, opposee(t.direction_entree));
    nouvelle_queue.num_tram = t.numero;
    x.num_tram = t.numero;
    nouvelle_queue.redessiner(false);
    x.redessiner(false);
}

void echanger_passagers_tram(ormelune& reseau, tram& t) { echanger_passagers(reseau, t, genre_transport::tramway); }
void monter_tram(ormelune& reseau, tram& t, pieton& p) { monter(reseau, t, p, genre_transport::tramway); }

}  // namespace ormelune_core
