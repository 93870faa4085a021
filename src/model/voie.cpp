// Opérations d'une case seule : voie de tram, tables, têtes d'arrêt et de véhicule.
#include "model/voie.hpp"

#include <algorithm>
#include <cstring>
#include <new>

#include "model/ormelune.hpp"

namespace ormelune_core {

// The old content is released before any check, so a refusal or a failed allocation leaves an
// empty table for which presente() is false.
template <typename T>
bool table_entiers<T>::allouer(int lignes, int colonnes, int largeur, T valeur) {
    liberer();
    if (lignes < 0 || colonnes < 0 || largeur < 0 || lignes > DIMENSION_MAX || colonnes > DIMENSION_MAX ||
        largeur > DIMENSION_MAX)
        return false;
    // With each dimension capped at 65535, the product stays below 2^48 and cannot overflow a
    // 64-bit size; the same cap makes the later casts to uint16_t lossless.
    const std::size_t taille = std::size_t(lignes) * std::size_t(colonnes) * std::size_t(largeur);
    if (taille * sizeof(T) > OCTETS_MAX_PARTIE) return false;
    valeurs_ = new (std::nothrow) T[taille];
    if (!valeurs_) return false;
    possedee_ = true;
    if (valeur == 0) std::memset(valeurs_, 0, taille * sizeof(T));
    else std::fill_n(valeurs_, taille, valeur);
    lignes_ = static_cast<uint16_t>(lignes);
    colonnes_ = static_cast<uint16_t>(colonnes);
    largeur_ = static_cast<uint16_t>(largeur);
    return true;
}

// The dimensions are narrowed to 16 bits unchecked, so the caller must keep them within
// DIMENSION_MAX, and must keep the block alive as long as the view is used.
template <typename T>
void table_entiers<T>::designer(T* valeurs, int lignes, int colonnes, int largeur) {
    liberer();
    valeurs_ = valeurs;
    possedee_ = false;
    lignes_ = static_cast<uint16_t>(lignes);
    colonnes_ = static_cast<uint16_t>(colonnes);
    largeur_ = static_cast<uint16_t>(largeur);
}

// Only an owned array is deleted; a view is just forgotten. The table returns to its default
// state, so a second call does nothing more.
template <typename T>
void table_entiers<T>::liberer() {
    if (possedee_) delete[] valeurs_;
    valeurs_ = nullptr;
    possedee_ = false;
    lignes_ = colonnes_ = 0;
    largeur_ = 1;
}

// The member bodies live in this file, so a table of another element type needs its own line here
// to link.
template class table_entiers<int32_t>;
template class table_entiers<int16_t>;

void voie::placer_case(int colonne, int ligne) {
    abscisse = colonne;
    ordonnee = ligne;
    vider_case();
}

// Coordinates and the distance and statistics tables are left alone; placer_case relies on this
// when it sets the position first.
void voie::vider_case() {
    directions = 0;
    voie_tram = 0;
    priorite.fill(0);
    tout_droit = passage_pietons = passage_bus = 0;
    trajet_ligne_bus.fill(0);
    trajet_ligne_tram.fill(0);
    num_feu.fill(0);
    num_vehicule = num_bus = num_tram = num_etape = 0;
    num_vehicule_entrant = num_bus_entrant = num_tram_entrant = 0;
    nb_pietons = num_arret_bus = num_arret_tram = 0;
    num_pieton.fill(0);
}

namespace {

// Les deux côtés que relie chaque morceau, du bit 0x20 au bit 0x01 : l'ordre d'examen.
struct morceau {
    uint8_t bit;
    int cote_a;
    int cote_b;
};
constexpr std::array<morceau, 6> MORCEAUX{{
    {TRAM_SUD_OUEST, SUD, OUEST},
    {TRAM_EST_OUEST, EST, OUEST},
    {TRAM_EST_SUD, EST, SUD},
    {TRAM_NORD_OUEST, NORD, OUEST},
    {TRAM_NORD_SUD, NORD, SUD},
    {TRAM_NORD_EST, NORD, EST},
}};

// [entrée 0..4][sortie 1..4]
constexpr uint8_t TABLE_MORCEAUX[5][5] = {
    {0, TRAM_NORD_SUD, TRAM_EST_OUEST, TRAM_NORD_SUD, TRAM_EST_OUEST},
    {0, TRAM_NORD_SUD, TRAM_NORD_EST, TRAM_NORD_SUD, TRAM_NORD_OUEST},
    {0, TRAM_NORD_EST, TRAM_EST_OUEST, TRAM_EST_SUD, TRAM_EST_OUEST},
    {0, TRAM_NORD_SUD, TRAM_EST_SUD, TRAM_NORD_SUD, TRAM_SUD_OUEST},
    {0, TRAM_NORD_OUEST, TRAM_EST_OUEST, TRAM_SUD_OUEST, TRAM_EST_OUEST},
};

}  // namespace

// Direction of travel does not matter: (2, 3) and (3, 2) both give TRAM_EST_SUD. Entry 0, or an
// entry equal to the exit, gives the straight piece through that exit. Out-of-range arguments give
// 0.
uint8_t morceau_voie_tram(int entree, int sortie) {
    if (entree < 0 || entree > 4 || sortie < 1 || sortie > 4) return 0;
    return TABLE_MORCEAUX[entree][sortie];
}

// The exclusive or makes a second call with the same pair, in either order, remove the piece; an
// invalid pair gives 0 and changes nothing.
void voie::basculer_voie_tram(int entree, int sortie) {
    voie_tram ^= morceau_voie_tram(entree, sortie);
}

namespace {

// Le même examen que voie_tram_relie pour chacune des 64 combinaisons de morceaux, fait une fois.
bool relie_par_morceaux(uint8_t voie_tram, int entree, int sortie) {
    // Sides are linked by a single piece, never by chaining two: with 0x0A (north-south and
    // east-south), entry 3 reaches 1 and 2, but entry 1 reaches only 3. Entry 0 accepts every side
    // a piece touches.
    for (const morceau& m : MORCEAUX) {
        if (!(voie_tram & m.bit)) continue;
        if (entree == 0) {
            if (sortie == m.cote_a || sortie == m.cote_b) return true;
        } else if ((entree == m.cote_a && sortie == m.cote_b) || (entree == m.cote_b && sortie == m.cote_a)) {
            return true;
        }
    }
    return false;
}

}  // namespace

namespace detail {
const table_relie RELIE = [] {
    table_relie t{};
    // Exit column 0 is skipped and stays false from the initialisation, so voie_tram_relie answers
    // false for exit 0.
    for (int pieces = 0; pieces < 64; ++pieces)
        for (int entree = 0; entree <= 4; ++entree)
            for (int sortie = 1; sortie <= 4; ++sortie)
                t[std::size_t(pieces)][std::size_t(entree)][std::size_t(sortie)] =
                    relie_par_morceaux(static_cast<uint8_t>(pieces), entree, sortie);
    return t;
}();
}  // namespace detail

int voie::nb_sorties_tram(int entree) const {
    int n = 0;
    for (int d = 1; d <= 4; ++d)
        if (voie_tram_relie(entree, d)) ++n;
    return n;
}

// Counts the linked exits before this one, without checking that the exit itself is linked. With
// pieces 0x0A and entry 3, exit 2 has rank 1, and sortie_tram(3, 1) gives 2 back.
int voie::rang_sortie_tram(int entree, int sortie) const {
    int n = 0;
    for (int d = 1; d < sortie; ++d)
        if (voie_tram_relie(entree, d)) ++n;
    return n;
}

int voie::sortie_tram(int entree, int k) const {
    // k drops only on linked exits, because the && stops before the decrement otherwise. A
    // negative k, or one past the last exit, ends in 0.
    for (int d = 1; d <= 4; ++d)
        if (voie_tram_relie(entree, d) && k-- == 0) return d;
    return 0;
}

bool voie::a_sortie(int parties, int direction) const {
    return ((parties & PARTIE_ROUTE) && (directions & bit_direction(direction))) ||
           ((parties & PARTIE_TRAM) && voie_tram_relie(0, direction));
}

// Columns are exit ranks, so the tables match only the exits the cell has at this moment; changing
// its directions or track calls for a new allocation.
bool voie::allouer_distances(const ormelune& reseau) {
    const int e = nb_sorties();
    const int n = reseau.nb_etapes;
    const int b = reseau.nb_arrets_bus;
    const int t = reseau.nb_arrets_tram;
    distances_etapes.liberer();
    distances_arrets_bus.liberer();
    distances_arrets_tram.liberer();
    bool reussi = true;
    if (e >= 1) {
        // The call stands left of && so that each table is still attempted after an earlier
        // failure; a false result can therefore leave some tables present.
        if (n >= 1) reussi = distances_etapes.allouer(n, e, 2, DISTANCE_INDEFINIE) && reussi;
        if (b >= 1) reussi = distances_arrets_bus.allouer(b, e, 1, DISTANCE_INDEFINIE) && reussi;
    }
    const int k = nb_sorties_tram(0);
    if (k >= 1 && t >= 1) reussi = distances_arrets_tram.allouer(t, k, 1, DISTANCE_INDEFINIE) && reussi;
    return reussi;
}

bool voie::allouer_statistiques_trajets(const ormelune& reseau) {
    attente_trajets.liberer();
    trafic_trajets.liberer();
    const int n = reseau.nb_etapes;
    if (n < 1) return true;
    // The extra row and column hold the totals at index 0: 3 stages give a 4 by 4 table.
    if (!attente_trajets.allouer(n + 1, n + 1, 1, 0)) return false;
    return trafic_trajets.allouer(n + 1, n + 1, 1, 0);
}

bool voie::est_tete_arret_bus(const ormelune& reseau) const {
    return est_tete_arret_bus_numero(reseau, num_arret_bus);
}

// Stop numbers start at 1, so 0 is refused here. Carrying the number is not enough: the cell must
// also sit at the coordinates the stop records.
bool voie::est_tete_arret_bus_numero(const ormelune& reseau, int numero) const {
    if (numero < 1 || numero > int(reseau.arrets_bus.size()) || num_arret_bus != numero) return false;
    const arret& a = reseau.arrets_bus[std::size_t(numero - 1)];
    return a.abscisse == abscisse && a.ordonnee == ordonnee;
}

bool voie::est_tete_arret_tram(const ormelune& reseau) const {
    const int numero = num_arret_tram;
    if (numero < 1 || numero > int(reseau.arrets_tram.size())) return false;
    const arret& a = reseau.arrets_tram[std::size_t(numero - 1)];
    return a.abscisse == abscisse && a.ordonnee == ordonnee;
}

// Const because only the stop changes, not the cell. The number must fit both the counter and the
// array; otherwise the call is silently ignored.
void voie::definir_tete_arret_bus(ormelune& reseau, int numero) const {
    if (numero < 1 || numero > reseau.nb_arrets_bus || numero > int(reseau.arrets_bus.size())) return;
    reseau.arrets_bus[std::size_t(numero - 1)].abscisse = abscisse;
    reseau.arrets_bus[std::size_t(numero - 1)].ordonnee = ordonnee;
}

void voie::definir_tete_arret_tram(ormelune& reseau, int numero) const {
    if (numero < 1 || numero > reseau.nb_arrets_tram || numero > int(reseau.arrets_tram.size())) return;
    reseau.arrets_tram[std::size_t(numero - 1)].abscisse = abscisse;
    reseau.arrets_tram[std::size_t(numero - 1)].ordonnee = ordonnee;
}

bool voie::est_depot(const ormelune& reseau) const {
    return reseau.depot.abscisse == abscisse && reseau.depot.ordonnee == ordonnee;
}


}  // namespace ormelune_core
