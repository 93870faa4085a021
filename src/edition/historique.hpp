// L'historique d'annulation : les états successifs du réseau, tels que les écrit ecrire_reseau,
// gardés sous forme de différences d'octets entre un état et le suivant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace ormelune_edition {

// Ce qui remplace une plage d'octets d'un état pour obtenir son voisin. Un pas ne garde qu'un
// sens : celui qui mène de l'état où l'on est à l'état voisin. Appliqué, il rend le pas inverse,
// que l'historique garde à sa place (annuler puis rétablir le même pas).
class difference {
public:
    // La différence qui mène de « depuis » à « vers ». Compacte quand les deux états ne diffèrent
    // que par endroits : le début de l'un, ou la fin (les cases de la grille, de taille fixe,
    // viennent en dernier), s'aligne sur celui de l'autre.
    static difference entre(const std::vector<uint8_t>& depuis, const std::vector<uint8_t>& vers);
    // Remplace « octets » par l'état voisin et rend la différence qui ramène à l'état de départ.
    difference appliquer(std::vector<uint8_t>& octets) const;
    std::size_t taille() const { return morceaux_.size() * sizeof(morceau) + octets_.size(); }
    bool vide() const { return morceaux_.empty(); }

private:
    struct morceau {
        uint32_t position;  // dans l'état de départ
        uint32_t longueur;  // octets remplacés
        uint32_t taille;    // octets mis à la place, à la suite dans octets_
    };
    void ajouter(uint32_t position, uint32_t longueur, const uint8_t* nouveaux, uint32_t taille);
    std::vector<morceau> morceaux_;
    std::vector<uint8_t> octets_;
};

// Bornes de la mémoire : au moins nb_pas_min pas sont toujours gardés ; au-delà, les plus anciens
// partent dès que le total dépasse budget_octets ou que leur nombre dépasse nb_pas_max.
struct limites_historique {
    std::size_t nb_pas_min = 100;
    std::size_t nb_pas_max = 1000;
    std::size_t budget_octets = std::size_t(16) << 20;
};

// Les positions sont absolues : la première est 0 et chaque enregistrement avance de un, si bien
// qu'une position retenue (celle de l'enregistrement sur disque) garde son sens quand les plus
// anciens pas sont oubliés.
class historique {
public:
    explicit historique(std::vector<uint8_t> octets, limites_historique limites = {});

    // Fait de « octets » l'état courant, après l'état courant actuel ; les pas à rétablir sont
    // oubliés. Faux, sans rien enregistrer, quand l'état est le même.
    bool enregistrer(std::vector<uint8_t> octets);
    bool peut_annuler() const { return position_ > base_; }
    bool peut_retablir() const { return position_ < base_ + int64_t(pas_.size()); }
    // Reviennent d'un pas et rendent l'état courant ; sans pas, l'état ne change pas.
    const std::vector<uint8_t>& annuler();
    const std::vector<uint8_t>& retablir();

    const std::vector<uint8_t>& octets() const { return octets_; }
    int64_t position() const { return position_; }
    bool atteignable(int64_t position) const { return position >= base_ && position <= base_ + int64_t(pas_.size()); }
    std::size_t nb_pas() const { return pas_.size(); }
    std::size_t octets_gardes() const { return total_; }

private:
    void borner();
    limites_historique limites_;
    std::vector<uint8_t> octets_;
    std::deque<difference> pas_;  // pas_[i] relie les positions base_ + i et base_ + i + 1
    int64_t base_ = 0;
    int64_t position_ = 0;
    std::size_t total_ = 0;
};

}  // namespace ormelune_edition
