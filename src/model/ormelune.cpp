// Le conteneur du réseau : construction, tableaux d'éléments, feux, étapes et arrêts.
#include "model/ormelune.hpp"

#include <new>

namespace ormelune_core {

// Builds the network and links its two sides: grid cells, which hold element numbers, and element
// tables, whose records hold a grid position. Number n sits at index n - 1, and 0 in a cell means
// no element. Creating a light or an etape takes the first unplaced record and writes both sides;
// deleting clears both and frees the record under the same number. A stop covers several cells but
// stores the position of one, its head, which must follow when cells are added or removed.
ormelune::ormelune(bool avec_elements) {
    for (int colonne = 0; colonne < NB_COLONNES; ++colonne)
        for (int ligne = 0; ligne < NB_LIGNES; ++ligne) cellule(colonne, ligne).placer_case(colonne, ligne);
    for (int k = 0; k < NB_LIGNES_TC; ++k) {
        lignes_bus[std::size_t(k)].numero = k + 1;
        lignes_tram[std::size_t(k)].numero = k + 1;
    }
    if (avec_elements) {
        redimensionner_feux(30);
        redimensionner_etapes(4);
        redimensionner_vehicules(120);
        redimensionner_pietons(30);
    }
}

namespace {

// Un redimensionnement ne garde jamais les anciens éléments : il en construit de neufs, numérotés.
template <typename E>
int redimensionner(std::vector<E>& tableau, int32_t& compte, int n) {
    // The old storage is freed before the new is requested, so the two never coexist in memory. If
    // the allocation fails, the table stays empty and the count returned is 0.
    std::vector<E>().swap(tableau);
    compte = 0;
    if (n <= 0) return 0;
    try {
        std::vector<E> neufs(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) neufs[std::size_t(i)].numero = i + 1;
        tableau = std::move(neufs);
        compte = n;
    } catch (const std::bad_alloc&) {
    }
    return compte;
}


}  // namespace

int ormelune::redimensionner_feux(int n) { return redimensionner(feux, nb_feux, n); }
int ormelune::redimensionner_etapes(int n) { return redimensionner(etapes, nb_etapes, n); }
int ormelune::redimensionner_vehicules(int n) { return redimensionner(vehicules, nb_vehicules, n); }
int ormelune::redimensionner_bus(int n) { return redimensionner(les_bus, nb_bus, n); }
int ormelune::redimensionner_trams(int n) { return redimensionner(trams, nb_trams, n); }
int ormelune::redimensionner_pietons(int n) { return redimensionner(pietons, nb_pietons, n); }
int ormelune::redimensionner_arrets_bus(int n) { return redimensionner(arrets_bus, nb_arrets_bus, n); }
int ormelune::redimensionner_arrets_tram(int n) { return redimensionner(arrets_tram, nb_arrets_tram, n); }

int ormelune::nb_feux_libres() const {
    int n = 0;
    for (const feu& f : feux)
        if (!feu_place(f)) ++n;
    return n;
}

int ormelune::premier_feu_libre() const {
    for (const feu& f : feux)
        if (!feu_place(f)) return f.numero;
    return 0;
}

int ormelune::premiere_etape_libre() const {
    for (const etape& e : etapes)
        if (!est_place(e)) return e.numero;
    return 0;
}

int ormelune::creer_feu(int colonne, int ligne, int direction) {
    // Un feu sans sortie ne serait pas placé et sa case n'a pas d'emplacement pour lui.
    if (!dans_la_grille(colonne, ligne) || direction < 1 || direction > 4) return 0;
    const int numero = premier_feu_libre();
    if (numero == 0) return 0;
    feu& f = feux[std::size_t(numero - 1)];
    placer_feu(f, colonne, ligne, direction);
    cellule(colonne, ligne).feu_de(direction) = numero;
    f.duree_vert = duree_feu_vert;
    f.duree_rouge = duree_feu_rouge;
    return numero;
}

void ormelune::placer_feu(feu& f, int colonne, int ligne, int direction) {
    f.abscisse = colonne;
    f.ordonnee = ligne;
    f.direction = direction;
    f.etat = 0;
}

void ormelune::supprimer_feu(int index) {
    if (index < 0 || index >= nb_feux || index >= int(feux.size())) return;
    feu& f = feux[std::size_t(index)];
    // The cell is cleared first, while the record still holds its position and direction.
    if (dans_la_grille(f.abscisse, f.ordonnee) && f.direction >= 1 && f.direction <= 4)
        cellule(f.abscisse, f.ordonnee).feu_de(f.direction) = 0;
    const int32_t numero = f.numero;
    // A fresh record also empties the two lists and puts the position back to -1; numero is saved
    // around it because the table relies on number = index + 1.
    f = feu{};
    f.numero = numero;
}

// Must run before effacer_case on the same parts, which zeroes the lights' numbers in the cell:
// afterwards this loop would find nothing to delete.
void ormelune::supprimer_feux_case(int colonne, int ligne, int parties) {
    voie& v = cellule(colonne, ligne);
    for (int d = 1; d <= 4; ++d)
        if (v.a_sortie(parties, d) && v.feu_de(d) != 0) supprimer_feu(v.feu_de(d) - 1);
}

int ormelune::creer_etape(int colonne, int ligne) {
    if (!dans_la_grille(colonne, ligne)) return 0;
    const int numero = premiere_etape_libre();
    if (numero == 0) return 0;
    placer_etape(etapes[std::size_t(numero - 1)], colonne, ligne);
    cellule(colonne, ligne).num_etape = numero;
    return numero;
}

void ormelune::placer_etape(etape& e, int colonne, int ligne) {
    e.abscisse = colonne;
    e.ordonnee = ligne;
}

void ormelune::supprimer_etape(int index) {
    if (index < 0 || index >= nb_etapes || index >= int(etapes.size())) return;
    etape& e = etapes[std::size_t(index)];
    if (dans_la_grille(e.abscisse, e.ordonnee)) cellule(e.abscisse, e.ordonnee).num_etape = 0;
    e.abscisse = -1;
    e.ordonnee = -1;
}

// Refused once the game has left turn 0, or on a pedestrian crossing or bus stop. With directions
// 5, mask 4 leaves 1 and mask 2 gives 7.
bool ormelune::basculer_direction(int colonne, int ligne, unsigned masque) {
    voie& v = cellule(colonne, ligne);
    if (v.passage_pietons || v.num_arret_bus != 0 || tour != 0) return false;
    // Toggling exactly the present directions would leave the cell without road, which is refused
    // while passage_bus is set.
    if (v.directions == masque && v.passage_bus) return false;
    // The whole mask is present, so the toggle would remove it; a priority on its first direction
    // forbids that. An empty mask has no first direction to check.
    if ((v.directions & masque) == masque) {
        const int premiere = kieme_direction(masque, 1);
        if (premiere != 0 && v.priorite_de(premiere) != 0) return false;
    }
    v.directions = static_cast<uint8_t>(v.directions ^ masque);
    redessiner(v, true);
    return true;
}

void ormelune::effacer_case(int colonne, int ligne, int parties) {
    voie& v = cellule(colonne, ligne);
    // The exits are noted before the road and track fields are zeroed, so the last loop still
    // knows which priorities and lights belonged to the erased parts.
    std::array<bool, 5> sorties{};
    for (int d = 1; d <= 4; ++d) sorties[std::size_t(d)] = v.a_sortie(parties, d);
    if (parties & PARTIE_ROUTE) {
        v.directions = 0;
        v.passage_bus = 0;
        v.tout_droit = 0;
        v.trajet_ligne_bus.fill(0);
        v.num_vehicule = v.num_bus = v.num_etape = 0;
        v.num_vehicule_entrant = v.num_bus_entrant = 0;
        v.num_arret_bus = 0;
    }
    if (parties & PARTIE_TRAM) {
        v.voie_tram = 0;
        v.trajet_ligne_tram.fill(0);
        v.num_tram = v.num_tram_entrant = v.num_arret_tram = 0;
    }
    // Runs after the clearing, since the crossing depends on what remains: a straight track left
    // without road can keep it.
    verifier_passage_pietons(colonne, ligne);
    for (int d = 1; d <= 4; ++d) {
        if (!sorties[std::size_t(d)]) continue;
        v.priorite_de(d) = 0;
        v.feu_de(d) = 0;
    }
    v.nb_pietons = 0;
}

bool ormelune::verifier_passage_pietons(int colonne, int ligne) {
    voie& v = cellule(colonne, ligne);
    if (!v.passage_pietons || orientation_passage_pietons(colonne, ligne) != 0) return false;
    v.passage_pietons = 0;
    return true;
}

// Gives 1 for a north-south way, 2 for east-west, 0 where no crossing can lie. Without road, a
// straight track decides alone; with road, the cell must keep to one axis and have no track.
int ormelune::orientation_passage_pietons(int colonne, int ligne) const {
    const voie& v = cellule(colonne, ligne);
    if (v.directions == 0) {
        if (v.voie_tram == TRAM_NORD_SUD) return 1;
        if (v.voie_tram == TRAM_EST_OUEST) return 2;
        return 0;
    }
    int classe = 0;
    // Masks add up bits: 5 is north plus south, 10 east plus west; 3, a bend, stays at 0.
    switch (v.directions) {
    case 1: case 4: case 5: classe = 1; break;
    case 2: case 8: case 10: classe = 2; break;
    default: break;
    }
    // A side road entering the cell rules the crossing out: with directions 5, an eastern
    // neighbour that leads west brings the class back to 0.
    if (classe == 1 && ((case_voisine(v, EST).directions & bit_direction(OUEST)) ||
                        (case_voisine(v, OUEST).directions & bit_direction(EST))))
        classe = 0;
    if (classe == 2 && ((case_voisine(v, NORD).directions & bit_direction(SUD)) ||
                        (case_voisine(v, SUD).directions & bit_direction(NORD))))
        classe = 0;
    return v.voie_tram == 0 ? classe : 0;
}

namespace {

// Remonte tout le groupe connexe de cases portant le même numéro d'arrêt et l'efface.
template <typename Champ>
void effacer_groupe(ormelune& reseau, int colonne, int ligne, Champ champ) {
    // An explicit stack replaces recursion. A cell may be pushed by several neighbours; later pops
    // find its field already 0 and skip it.
    std::vector<voie*> a_visiter{&reseau.cellule(colonne, ligne)};
    const int32_t numero = a_visiter.back()->*champ;
    while (!a_visiter.empty()) {
        voie* v = a_visiter.back();
        a_visiter.pop_back();
        if (v->*champ != numero) continue;
        v->*champ = 0;
        reseau.redessiner(*v, true);
        for (int d = 4; d >= 1; --d) {
            voie& n = reseau.case_voisine(*v, d);
            // With number 0 the neighbours are not followed: the fill would run over empty cells
            // without end, as clearing them changes nothing.
            if (n.*champ == numero && numero != 0) a_visiter.push_back(&n);
        }
    }
}

// Follows straight lines from the cell, one for a given direction, four for 0, up to the first
// different number; cells round a bend are not reached.
template <typename Champ>
void redessiner_groupe(const ormelune& reseau, int colonne, int ligne, int direction, Champ champ) {
    const voie& depart = reseau.cellule(colonne, ligne);
    reseau.redessiner(depart, false);
    // Une case hors de tout arrêt n'a pas de groupe : la marche passerait sur les cases vides.
    if (depart.*champ == 0) return;
    for (int d = 1; d <= 4; ++d) {
        if (direction != 0 && d != direction) continue;
        const voie* v = &depart;
        // La grille est un tore : une marche droite ne fait jamais plus d'un tour.
        for (int pas = 0; pas < NB_COLONNES; ++pas) {
            const voie& n = reseau.case_voisine(*v, d);
            // A line that wraps right round ends on its starting cell, after 63 steps in a column
            // or 99 in a row.
            if (n.*champ != depart.*champ || &n == &depart) break;
            reseau.redessiner(n, false);
            v = &n;
        }
    }
}

}  // namespace

void ormelune::effacer_groupe_arret_bus(int colonne, int ligne) { effacer_groupe(*this, colonne, ligne, &voie::num_arret_bus); }
void ormelune::effacer_groupe_arret_tram(int colonne, int ligne) { effacer_groupe(*this, colonne, ligne, &voie::num_arret_tram); }
void ormelune::redessiner_arret_bus(int colonne, int ligne, int direction) const {
    redessiner_groupe(*this, colonne, ligne, direction, &voie::num_arret_bus);
}
void ormelune::redessiner_arret_tram(int colonne, int ligne, int direction) const {
    redessiner_groupe(*this, colonne, ligne, direction, &voie::num_arret_tram);
}

// Finds the stop this cell would extend, or 0. It is more than a lookup: on the way it may move
// that stop's head to the cell.
int ormelune::arret_bus_voisin(int colonne, int ligne) {
    const voie& v = cellule(colonne, ligne);
    int resultat = 0;
    for (int d = 1; d <= 4; ++d) {
        const voie& n = case_voisine(v, d);
        if (n.num_arret_bus == 0) continue;
        const bool vers_n = (v.directions & bit_direction(d)) != 0;
        const bool depuis_n = (n.directions & bit_oppose(d)) != 0;
        if (!vers_n && !depuis_n) continue;
        if (resultat == 0) resultat = n.num_arret_bus;
        if (n.num_arret_bus != resultat) continue;
        // La tête suit l'arrêt prolongé dans le sens de la circulation, le long d'un trottoir.
        const voie& m = case_voisine(n, gauche(d));
        // Traffic runs from n to this cell, so gauche(d) is on its right. With d = 1, n lies
        // north, traffic goes south and gauche(1) = 4 is west, the driver's right.
        if (m.directions == 0 && depuis_n) v.definir_tete_arret_bus(*this, resultat);
    }
    return resultat;
}

// Unlike the bus version, this moves no head. Both cells must have exactly the straight track of
// the axis joining them.
int ormelune::arret_tram_voisin(int colonne, int ligne) {
    const voie& v = cellule(colonne, ligne);
    for (int d = 1; d <= 4; ++d) {
        const voie& n = case_voisine(v, d);
        const uint8_t droit = (d == NORD || d == SUD) ? TRAM_NORD_SUD : TRAM_EST_OUEST;
        if (n.num_arret_tram != 0 && v.voie_tram == droit && n.voie_tram == droit) return n.num_arret_tram;
    }
    return 0;
}

// Joining a neighbour's stop comes before opening a new one on the first unplaced record; 0 means
// neither was possible.
int ormelune::numero_arret_bus_pour_case(int colonne, int ligne) {
    const int n = arret_bus_voisin(colonne, ligne);
    if (n != 0) return n;
    for (const arret& a : arrets_bus)
        if (!est_place(a)) return a.numero;
    return 0;
}

int ormelune::numero_arret_tram_pour_case(int colonne, int ligne) {
    const int n = arret_tram_voisin(colonne, ligne);
    if (n != 0) return n;
    for (const arret& a : arrets_tram)
        if (!est_place(a)) return a.numero;
    return 0;
}

int ormelune::ajouter_case_arret_bus(int colonne, int ligne) {
    const int n = numero_arret_bus_pour_case(colonne, ligne);
    // Un numéro hors bornes ne peut venir que d'une voisine abîmée : la case est refusée.
    if (n < 1 || n > int(arrets_bus.size())) return 0;
    voie& v = cellule(colonne, ligne);
    // An unplaced record is a new stop, and this first cell becomes its head. For an extended
    // stop, arret_bus_voisin has already settled the head.
    if (!est_place(arrets_bus[std::size_t(n - 1)])) v.definir_tete_arret_bus(*this, n);
    v.num_arret_bus = n;
    return n;
}

int ormelune::ajouter_case_arret_tram(int colonne, int ligne) {
    const int n = numero_arret_tram_pour_case(colonne, ligne);
    if (n < 1 || n > int(arrets_tram.size())) return 0;
    voie& v = cellule(colonne, ligne);
    if (!est_place(arrets_tram[std::size_t(n - 1)])) v.definir_tete_arret_tram(*this, n);
    v.num_arret_tram = n;
    return n;
}

namespace {

// Tells whether a neighbour shares the cell's stop and, if the cell is the head, hands the head
// over. The cell must still carry its number.
template <typename Champ>
bool transferer_tete(ormelune& reseau, std::vector<arret>& arrets, int colonne, int ligne, Champ champ) {
    const voie& v = reseau.cellule(colonne, ligne);
    const int32_t numero = v.*champ;
    bool trouve = false;
    for (int d = 1; d <= 4; ++d) {
        const voie& n = reseau.case_voisine(v, d);
        if (numero == 0 || n.*champ != numero) continue;
        trouve = true;
        if (numero >= 1 && numero <= int(arrets.size())) {
            arret& a = arrets[std::size_t(numero - 1)];
            // After the first transfer the head no longer matches the cell, so later neighbours do
            // not take it: between north and south, north gets it.
            if (a.abscisse == v.abscisse && a.ordonnee == v.ordonnee) {
                a.abscisse = n.abscisse;
                a.ordonnee = n.ordonnee;
            }
        }
    }
    return trouve;
}

}  // namespace

bool ormelune::transferer_tete_arret_bus(int colonne, int ligne) {
    return transferer_tete(*this, arrets_bus, colonne, ligne, &voie::num_arret_bus);
}

bool ormelune::transferer_tete_arret_tram(int colonne, int ligne) {
    return transferer_tete(*this, arrets_tram, colonne, ligne, &voie::num_arret_tram);
}

void ormelune::retirer_case_arret_bus(int colonne, int ligne) {
    voie& v = cellule(colonne, ligne);
    const int n = v.num_arret_bus;
    if (n < 1 || n > nb_arrets_bus || n > int(arrets_bus.size())) return;
    // Must come before the cell's number is zeroed, because the transfer compares neighbours with
    // it. Without a neighbour of the same stop, the record is freed along with its line list.
    if (!transferer_tete_arret_bus(colonne, ligne)) reinitialiser_arret(arrets_bus[std::size_t(n - 1)]);
    v.num_arret_bus = 0;
}

void ormelune::retirer_case_arret_tram(int colonne, int ligne) {
    voie& v = cellule(colonne, ligne);
    const int n = v.num_arret_tram;
    if (n < 1 || n > nb_arrets_tram || n > int(arrets_tram.size())) return;
    if (!transferer_tete_arret_tram(colonne, ligne)) reinitialiser_arret(arrets_tram[std::size_t(n - 1)]);
    v.num_arret_tram = 0;
}

void ormelune::supprimer_arret_bus(int index) {
    if (index < 0 || index >= nb_arrets_bus || index >= int(arrets_bus.size())) return;
    arret& a = arrets_bus[std::size_t(index)];
    // The erasing spreads from the head through connected cells, so a stop must stay in one piece.
    // It needs the position before the reset puts it at -1.
    if (dans_la_grille(a.abscisse, a.ordonnee)) effacer_groupe_arret_bus(a.abscisse, a.ordonnee);
    reinitialiser_arret(a);
}

void ormelune::supprimer_arret_tram(int index) {
    if (index < 0 || index >= nb_arrets_tram || index >= int(arrets_tram.size())) return;
    arret& a = arrets_tram[std::size_t(index)];
    if (dans_la_grille(a.abscisse, a.ordonnee)) effacer_groupe_arret_tram(a.abscisse, a.ordonnee);
    reinitialiser_arret(a);
}

namespace {

// The vehicle heads for the line's first stop, so the line's stops must be filled in beforehand.
void affecter_ligne(std::vector<vehicule_tc>& vehicules, std::array<ligne, NB_LIGNES_TC>& lignes, int numero, int numero_ligne) {
    if (numero < 1 || numero > int(vehicules.size()) || numero_ligne < 1 || numero_ligne > NB_LIGNES_TC) return;
    vehicule_tc& v = vehicules[std::size_t(numero - 1)];
    ligne& l = lignes[std::size_t(numero_ligne - 1)];
    v.num_ligne = numero_ligne;
    v.prochain_arret = l.arrets[0];
    ajouter_vehicule_ligne(l, numero);
}

}  // namespace

void ormelune::affecter_bus_ligne(int numero_bus, int numero_ligne) { affecter_ligne(les_bus, lignes_bus, numero_bus, numero_ligne); }
void ormelune::affecter_tram_ligne(int numero_tram, int numero_ligne) { affecter_ligne(trams, lignes_tram, numero_tram, numero_ligne); }

// Clears the count and the stops' view of the lines; the records in lignes_bus keep their own
// stops and vehicles.
void ormelune::effacer_lignes_arrets_bus() {
    nb_lignes_bus = 0;
    for (arret& a : arrets_bus) effacer_lignes_arret(a);
}

void ormelune::effacer_lignes_arrets_tram() {
    nb_lignes_tram = 0;
    for (arret& a : arrets_tram) effacer_lignes_arret(a);
}

}  // namespace ormelune_core
