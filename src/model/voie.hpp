// La case de la grille (voie) : sorties, voie de tram, priorités, occupants et tables.
#pragma once

#include <array>
#include <cstdint>

#include "model/directions.hpp"

namespace ormelune_core {

class ormelune;

constexpr int32_t DISTANCE_INDEFINIE = 32767;

// Mémoire qu'une partie peut demander en tout (tables des cases, éléments mobiles, historique) :
// un fichier aux comptes démesurés reçoit le message de mémoire insuffisante au lieu d'épuiser
// la machine.
constexpr uint64_t OCTETS_MAX_PARTIE = uint64_t{1} << 30;

constexpr uint8_t PRIORITE_DROITE = 0;
constexpr uint8_t PRIORITE_CEDEZ = 1;
constexpr uint8_t PRIORITE_STOP = 2;
constexpr uint8_t PRIORITE_FEU = 3;

// Morceaux de voie de tram.
constexpr uint8_t TRAM_NORD_EST = 0x01;
constexpr uint8_t TRAM_NORD_SUD = 0x02;
constexpr uint8_t TRAM_NORD_OUEST = 0x04;
constexpr uint8_t TRAM_EST_SUD = 0x08;
constexpr uint8_t TRAM_EST_OUEST = 0x10;
constexpr uint8_t TRAM_SUD_OUEST = 0x20;

constexpr int PARTIE_ROUTE = 1;
constexpr int PARTIE_TRAM = 2;

namespace detail {
// Liaisons de voie de tram pour chacune des 64 combinaisons de morceaux : [morceaux][entrée][sortie].
using table_relie = std::array<std::array<std::array<bool, 5>, 5>, 64>;
extern const table_relie RELIE;
}  // namespace detail

// Table d'entiers d'une case, libérée avec les dimensions qu'elle avait à l'allocation. Elle
// tient en 16 octets (l'adresse, trois dimensions et la possession) : la case en garde cinq et
// reste ainsi dans trois lignes de cache (voir voie).
template <typename T>
class table_entiers {
public:
    using type_valeur = T;

    table_entiers() = default;
    table_entiers(const table_entiers&) = delete;
    table_entiers& operator=(const table_entiers&) = delete;
    table_entiers(table_entiers&& autre) noexcept { prendre(autre); }
    table_entiers& operator=(table_entiers&& autre) noexcept {
        if (this != &autre) {
            liberer();
            prendre(autre);
        }
        return *this;
    }
    ~table_entiers() { liberer(); }

    bool allouer(int lignes, int colonnes, int largeur, T valeur);
    // Vue sur une table rangée dans un bloc qui appartient à un autre (le conteneur) ; elle
    // n'est pas libérée avec la case.
    void designer(T* valeurs, int lignes, int colonnes, int largeur);
    void liberer();
    bool presente() const { return valeurs_ != nullptr; }
    int lignes() const { return lignes_; }
    int colonnes() const { return colonnes_; }
    int largeur() const { return largeur_; }
    T& operator()(int ligne, int colonne, int k = 0) { return valeurs_[(ligne * colonnes_ + colonne) * largeur_ + k]; }
    T operator()(int ligne, int colonne, int k = 0) const { return valeurs_[(ligne * colonnes_ + colonne) * largeur_ + k]; }
    const T* adresse(int ligne, int colonne, int k = 0) const { return &valeurs_[(ligne * colonnes_ + colonne) * largeur_ + k]; }

    // Plus grande dimension qu'une table accepte ; au-delà, l'allocation est refusée.
    static constexpr int DIMENSION_MAX = 65535;

private:
    void prendre(table_entiers& autre) noexcept {
        valeurs_ = autre.valeurs_;
        lignes_ = autre.lignes_;
        colonnes_ = autre.colonnes_;
        largeur_ = autre.largeur_;
        possedee_ = autre.possedee_;
        autre.valeurs_ = nullptr;
        autre.lignes_ = autre.colonnes_ = 0;
        autre.largeur_ = 1;
    }

    T* valeurs_ = nullptr;
    uint16_t lignes_ = 0;
    uint16_t colonnes_ = 0;
    uint16_t largeur_ = 1;
    bool possedee_ = false;
};

// Compteurs des statistiques de trajets.
using table_case = table_entiers<int32_t>;
// Une distance tient sur 16 bits : au plus 4 × 6237 pas, moins que DISTANCE_INDEFINIE.
using table_distances = table_entiers<int16_t>;

// L'ordre des champs suit leur usage pendant un tour : ce que les passes lisent à chaque case
// tient dans la première ligne de cache (la case est alignée sur 64 octets), ce que les voitures
// lisent ensuite dans la deuxième, le reste après. La case fait trois lignes et non quatre : avec
// un pas de 256 octets, les premières lignes des cases ne tombaient que dans un quart des
// ensembles des caches, qui se les disputaient ; un pas de 192 octets les répartit sur tous.
struct alignas(64) voie {
    uint8_t directions = 0;
    uint8_t voie_tram = 0;
    std::array<uint8_t, 4> priorite{};  // Nord, Est, Sud, Ouest
    uint8_t tout_droit = 0;
    uint8_t passage_pietons = 0;
    uint8_t passage_bus = 0;
    int32_t num_vehicule = 0;
    int32_t num_bus = 0;
    int32_t num_tram = 0;
    int32_t num_etape = 0;
    int32_t nb_pietons = 0;
    std::array<int32_t, 2> num_pieton{};
    int32_t num_vehicule_entrant = 0;
    int32_t num_bus_entrant = 0;
    int32_t num_tram_entrant = 0;
    int32_t num_arret_bus = 0;
    int32_t num_arret_tram = 0;
    int32_t abscisse = -1;
    int32_t ordonnee = -1;
    table_distances distances_etapes;  // [étape][rang de sortie][variante 0 normale, 1 prioritaire]
    table_case attente_trajets;        // [départ][arrivée], ligne et colonne 0 : totaux
    table_case trafic_trajets;
    std::array<int32_t, 4> num_feu{};  // Nord, Est, Sud, Ouest
    table_distances distances_arrets_bus;   // [arrêt][rang de sortie]
    table_distances distances_arrets_tram;  // [arrêt][rang de sortie tram]
    std::array<uint8_t, 9> trajet_ligne_bus{};
    std::array<uint8_t, 9> trajet_ligne_tram{};

    uint8_t& priorite_de(int d) { return priorite[d - 1]; }
    uint8_t priorite_de(int d) const { return priorite[d - 1]; }
    int32_t& feu_de(int d) { return num_feu[d - 1]; }
    int32_t feu_de(int d) const { return num_feu[d - 1]; }
    bool a_direction(int d) const { return (directions & bit_direction(d)) != 0; }

    void placer_case(int colonne, int ligne);
    void vider_case();

    // Voie de tram ; le réseau la redessine (ormelune::redessiner).
    void basculer_voie_tram(int entree, int sortie);
    bool voie_tram_relie(int entree, int sortie) const {
        if (entree < 0 || entree > 4 || sortie < 0 || sortie > 4) return false;
        return detail::RELIE[voie_tram & 0x3F][std::size_t(entree)][std::size_t(sortie)];
    }
    int nb_sorties_tram(int entree) const;
    int rang_sortie_tram(int entree, int sortie) const;
    int sortie_tram(int entree, int k) const;
    bool a_sortie(int parties, int direction) const;

    // Sorties de route, dans l'ordre Nord, Est, Sud, Ouest.
    int nb_sorties() const { return nb_directions(directions); }
    int rang_sortie(int d) const { return rang_direction(directions, d); }
    int direction_sortie(int k) const { return kieme_direction(directions, k + 1); }

    bool allouer_distances(const ormelune& reseau);
    bool allouer_statistiques_trajets(const ormelune& reseau);
    void effacer_trajets_bus() { trajet_ligne_bus.fill(0); }

    bool est_tete_arret_bus(const ormelune& reseau) const;
    bool est_tete_arret_tram(const ormelune& reseau) const;
    bool est_tete_arret_bus_numero(const ormelune& reseau, int numero) const;
    bool est_tete_bus(const ormelune& reseau) const;
    bool est_tete_tram(const ormelune& reseau) const;
    void definir_tete_arret_bus(ormelune& reseau, int numero) const;
    void definir_tete_arret_tram(ormelune& reseau, int numero) const;
    bool est_depot(const ormelune& reseau) const;
};

// Morceau de voie de tram qui relie l'entrée (0..4) à la sortie (1..4).
uint8_t morceau_voie_tram(int entree, int sortie);

static_assert(sizeof(voie) == 192, "la case tient en trois lignes de cache");

}  // namespace ormelune_core
