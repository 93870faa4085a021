// Portes de vitesse et permissions de quitter une case.
#include "engine/vitesses.hpp"

#include "engine/feux.hpp"

namespace ormelune_core {

namespace {

// Un fichier fait à la main peut porter 0 vitesse : on roule alors comme avec une seule.
int nombre_vitesses(const ormelune& reseau) { return reseau.nb_vitesses > 0 ? reseau.nb_vitesses : 1; }

int modulo(int a, int n) { return ((a % n) + n) % n; }

bool porte(bool ouverte, int32_t& attente) {
    if (!ouverte) ++attente;
    return ouverte;
}

bool peut_quitter(const ormelune& reseau, int abscisse, int ordonnee, int direction, int tour_deplacement,
                  bool prioritaire) {
    if (direction < 1 || direction > 4) return false;
    if (prioritaire) return true;
    if (abscisse < 0 || ordonnee < 0) return false;
    const voie& v = reseau.cellule(abscisse, ordonnee);
    // Un stop se marque : on ne repart qu'au deuxième tour après être arrivé.
    if (v.priorite_de(direction) == PRIORITE_STOP && reseau.tour - tour_deplacement < 2) return false;
    return feu_ouvert(reseau, v, direction);
}

}  // namespace

bool vitesse_permet_vehicule(const ormelune& reseau, vehicule& c) {
    const int n = nombre_vitesses(reseau);
    // Une seule vitesse : tout reste vaut 0, la porte est toujours ouverte.
    if (n == 1) return true;
    const int limite = c.niveau_priorite != 0 ? n - 1 : modulo(c.numero - 1, n);
    return porte(modulo(reseau.tour - c.tour_sortie, n) <= limite, c.attente_vitesse);
}

bool vitesse_permet_bus(const ormelune& reseau, bus& b) {
    if (nombre_vitesses(reseau) == 1) return true;
    return porte(modulo(reseau.tour - b.tour_sortie_depot, nombre_vitesses(reseau)) == 0, b.attente_vitesse);
}

bool vitesse_permet_tram(const ormelune& reseau, tram& t) {
    if (nombre_vitesses(reseau) == 1) return true;
    return porte(modulo(reseau.tour, nombre_vitesses(reseau)) == 0, t.attente_vitesse);
}

bool peut_quitter_vehicule(const ormelune& reseau, const vehicule& c) {
    return peut_quitter(reseau, c.abscisse, c.ordonnee, c.direction, c.tour_deplacement, c.niveau_priorite != 0);
}

bool peut_quitter_bus(const ormelune& reseau, const bus& b) {
    return peut_quitter(reseau, b.abscisse, b.ordonnee, b.direction, b.tour_deplacement, false);
}

bool peut_quitter_tram(const ormelune& reseau, const tram& t) {
    return peut_quitter(reseau, t.abscisse, t.ordonnee, t.direction, t.tour_deplacement, false);
}

}  // namespace ormelune_core
