// Échange des passagers entre un bus ou un tram et les piétons de l'arrêt.
#include "engine/transports.hpp"

#include <algorithm>
#include <vector>

#include "engine/pietons.hpp"

namespace ormelune_core {

int arret_suivant_ligne(const ligne& l, int prochain_arret) {
    const int n = nb_arrets_ligne(l);
    for (int j = 0; j < n; ++j)
        if (l.arrets[std::size_t(j)] == prochain_arret) return l.arrets[std::size_t((j + 1) % n)];
    return l.arrets[0];
}

namespace {

bool poser_passager(ormelune& reseau, voie& k, pieton& p) {
    if (k.nb_pietons >= 2 || !ajouter_pieton(k, p)) return false;
    if (bus* b = element_numero(reseau.les_bus, p.num_bus)) --b->nb_personnes;
    p.num_bus = 0;
    if (tram* t = element_numero(reseau.trams, p.num_tram)) --t->nb_personnes;
    p.num_tram = 0;
    poser_element(reseau, p, k);
    p.arret_demande = 0;
    noter_activite(reseau, p);
    reseau.redessiner(k, false);
    return true;
}

bool trottoir_libre_de_vehicule(const voie& v) {
    return (v.directions == 0 || v.passage_pietons) && v.num_vehicule == 0 && v.num_bus == 0 && v.num_tram == 0;
}

}  // namespace

bool descendre_pieton(ormelune& reseau, voie& k, pieton& p) {
    if (poser_passager(reseau, k, p)) return true;
    // Parcours en profondeur, dans l'ordre Nord, Est, Sud, Ouest, sans repasser par une case ;
    // une pile explicite garde l'ordre de la récursion sans en avoir la profondeur. Les marques
    // portent le numéro du parcours : rien n'est alloué ni effacé d'une descente à l'autre. Une
    // case n'entre qu'une fois dans la pile, qui tient donc dans la grille.
    recherche_descente& r = reseau.descente;
    if (++r.parcours == 0) {
        r.visitee.fill(0u);
        r.parcours = 1;
    }
    std::size_t hauteur = 0;
    r.visitee[std::size_t(indice_dans_grille(reseau, k))] = r.parcours;
    r.pile[hauteur++] = {&k, NORD};
    while (hauteur > 0) {
        recherche_descente::etape& haut = r.pile[hauteur - 1];
        if (haut.prochaine_direction > OUEST) {
            --hauteur;
            continue;
        }
        voie& n = voisine_sure(reseau, *haut.v, haut.prochaine_direction++);
        uint32_t& marque = r.visitee[std::size_t(indice_dans_grille(reseau, n))];
        if (marque == r.parcours || !trottoir_libre_de_vehicule(n)) continue;
        marque = r.parcours;
        if (poser_passager(reseau, n, p)) return true;
        r.pile[hauteur++] = {&n, NORD};
    }
    return false;
}

void avancer_transport(ormelune& reseau, vehicule_tc& v, voie& x, genre_transport genre) {
    const bool est_bus = genre == genre_transport::autobus;
    int32_t voie::*const occupant = est_bus ? &voie::num_bus : &voie::num_tram;
    if (const voie* tete = case_element(reseau, v); tete && est_direction(v.direction_entree)) {
        voie& queue = voisine_sure(reseau, *tete, opposee(v.direction_entree));
        // Seule la queue de ce véhicule est libérée : un bus frais sorti du dépôt n'a pas encore
        // de queue, et la case derrière lui appartient peut-être à un autre véhicule.
        if (queue.*occupant == v.numero) {
            queue.*occupant = 0;
            reseau.redessiner(queue, false);
        }
    }
    v.direction_entree_precedente = v.direction_entree;
    v.direction_entree = v.direction;
    poser_element(reseau, v, x);
    const int32_t arret = est_bus ? x.num_arret_bus : x.num_arret_tram;
    const bool tete_arret = est_bus ? x.est_tete_arret_bus(reseau) : x.est_tete_arret_tram(reseau);
    if (arret != 0 && tete_arret && arret == v.prochain_arret) {
        v.dernier_arret = v.prochain_arret;
        v.distance_depuis_arret = 0;
        v.tour_arrivee_arret = reseau.tour;
        if (v.num_ligne >= 1 && v.num_ligne <= NB_LIGNES_TC) {
            const auto& lignes = est_bus ? reseau.lignes_bus : reseau.lignes_tram;
            v.prochain_arret = arret_suivant_ligne(lignes[std::size_t(v.num_ligne - 1)], v.prochain_arret);
        }
        v.tour_depart_arret =
            tour_apres(reseau.tour, est_bus ? reseau.nb_tours_stop_arret_bus : reseau.nb_tours_stop_arret_tram);
        // Le placement des trams avant le premier tour n'échange aucun passager.
        if (est_bus || v.tour_arrivee_arret != 0) echanger_passagers(reseau, v, genre);
    } else {
        ++v.distance_depuis_arret;
    }
    ++v.distance;
    v.tour_deplacement = reseau.tour;
    voie& nouvelle_queue = voisine_sure(reseau, x, est_direction(v.direction_entree) ? opposee(v.direction_entree) : AUCUNE);
    // Le bus a déjà été inscrit sur x et son ancienne tête devient sa queue ; le tram, placé
    // aussi avant le premier tour, s'inscrit lui-même sur ses deux cases.
    if (!est_bus) {
        nouvelle_queue.num_tram = v.numero;
        x.num_tram = v.numero;
    }
    reseau.redessiner(nouvelle_queue, false);
    reseau.redessiner(x, false);
}

void monter(ormelune& reseau, vehicule_tc& v, pieton& p, genre_transport genre) {
    const int capacite = genre == genre_transport::autobus ? reseau.nb_max_personnes_bus : reseau.nb_max_personnes_tram;
    if (v.nb_personnes >= capacite) return;
    ++v.nb_personnes;
    if (voie* ancienne = case_element(reseau, p)) {
        retirer_pieton(*ancienne, p);
        reseau.redessiner(*ancienne, false);
    }
    if (genre == genre_transport::autobus) {
        p.num_bus = v.numero;
        p.attend_bus = 0;
    } else {
        p.num_tram = v.numero;
        p.attend_tram = 0;
    }
    p.abscisse = -1;
    p.ordonnee = -1;
    noter_activite(reseau, p);
}

namespace {

// Les champs qu'un échange lit sur chaque piéton, choisis une fois pour toute la boucle.
struct champs_passager {
    int32_t pieton::*vehicule;
    uint8_t pieton::*attend;
    int32_t pieton::*arret;
};

}  // namespace

void echanger_passagers(ormelune& reseau, vehicule_tc& v, genre_transport genre) {
    voie* tete = case_element(reseau, v);
    if (!tete) return;
    const bool est_bus = genre == genre_transport::autobus;
    const int proba = est_bus ? reseau.proba_arret_demande_bus : reseau.proba_arret_demande_tram;
    const champs_passager champs = est_bus ? champs_passager{&pieton::num_bus, &pieton::attend_bus, &pieton::num_arret_bus}
                                           : champs_passager{&pieton::num_tram, &pieton::attend_tram, &pieton::num_arret_tram};
    // Les passagers descendent sur le trottoir à droite du sens de marche.
    voie& trottoir = voisine_sure(reseau, *tete, est_direction(v.direction) ? droite(v.direction) : AUCUNE);
    for (pieton& p : reseau.pietons) {
        if (p.*champs.vehicule == v.numero) {
            // Le tirage a lieu même à probabilité nulle : l'ordre des tirages fait l'identité d'une partie.
            if (p.arret_demande == 0 && reseau.hasard.aleatoire(100) < proba) p.arret_demande = 1;
            if (p.arret_demande == 1) descendre_pieton(reseau, trottoir, p);
        }
        if (p.*champs.attend && p.*champs.arret == v.dernier_arret) monter(reseau, v, p, genre);
    }
}

}  // namespace ormelune_core
