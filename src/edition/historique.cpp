// L'historique d'annulation et ses différences d'octets.
#include "edition/historique.hpp"

#include <algorithm>
#include <cassert>
#include <utility>

namespace ormelune_edition {

namespace {
// Deux plages modifiées plus proches que cela n'en font qu'une : l'en-tête d'un morceau coûte
// davantage que les octets inchangés qui les séparent.
constexpr uint32_t ECART_FUSION = 16;
}  // namespace

void difference::ajouter(uint32_t position, uint32_t longueur, const uint8_t* nouveaux, uint32_t taille) {
    morceaux_.push_back({position, longueur, taille});
    octets_.insert(octets_.end(), nouveaux, nouveaux + taille);
}

difference difference::entre(const std::vector<uint8_t>& depuis, const std::vector<uint8_t>& vers) {
    difference d;
    const std::size_t n = depuis.size();
    const std::size_t m = vers.size();
    std::size_t debut = 0;
    while (debut < n && debut < m && depuis[debut] == vers[debut]) ++debut;
    if (debut == n && debut == m) return d;

    // Après le premier écart, « vers » est aligné sur la fin de « depuis » : une liste de feux qui
    // s'allonge décale tout ce qui suit, mais les cases restent face à face. Les octets en plus ou
    // en moins forment le premier morceau, même s'il est vide.
    const std::size_t q = std::min(n, m) - debut;
    const std::size_t a0 = n - q;
    const std::size_t b0 = m - q;
    if (n != m) d.ajouter(uint32_t(debut), uint32_t(a0 - debut), vers.data() + debut, uint32_t(b0 - debut));

    std::size_t k = 0;
    while (k < q) {
        if (depuis[a0 + k] == vers[b0 + k]) {
            ++k;
            continue;
        }
        // La plage s'étend tant que l'écart suivant est assez proche.
        std::size_t fin = k + 1;
        for (std::size_t j = fin; j < q && j < fin + ECART_FUSION; ++j)
            if (depuis[a0 + j] != vers[b0 + j]) fin = j + 1;
        const uint32_t position = uint32_t(a0 + k);
        const uint32_t longueur = uint32_t(fin - k);
        if (!d.morceaux_.empty()) {
            morceau& dernier = d.morceaux_.back();
            const uint32_t fin_dernier = dernier.position + dernier.longueur;
            if (position - fin_dernier <= ECART_FUSION) {
                // Les octets entre deux sont inchangés : ceux de « depuis » valent ceux de « vers ».
                d.octets_.insert(d.octets_.end(), depuis.begin() + fin_dernier, depuis.begin() + position);
                d.octets_.insert(d.octets_.end(), vers.begin() + std::ptrdiff_t(b0 + k), vers.begin() + std::ptrdiff_t(b0 + fin));
                dernier.taille += (position - fin_dernier) + longueur;
                dernier.longueur = position + longueur - dernier.position;
                k = fin;
                continue;
            }
        }
        d.ajouter(position, longueur, vers.data() + b0 + k, longueur);
        k = fin;
    }
    return d;
}

difference difference::appliquer(std::vector<uint8_t>& octets) const {
    difference inverse;
    std::vector<uint8_t> resultat;
    std::size_t taille_finale = octets.size();
    for (const morceau& m : morceaux_) taille_finale = taille_finale - m.longueur + m.taille;
    resultat.reserve(taille_finale);
    std::size_t lu = 0;
    std::size_t source = 0;
    for (const morceau& m : morceaux_) {
        assert(m.position >= lu && m.position + m.longueur <= octets.size());
        resultat.insert(resultat.end(), octets.begin() + std::ptrdiff_t(lu), octets.begin() + m.position);
        inverse.ajouter(uint32_t(resultat.size()), m.taille, octets.data() + m.position, m.longueur);
        resultat.insert(resultat.end(), octets_.begin() + std::ptrdiff_t(source), octets_.begin() + std::ptrdiff_t(source + m.taille));
        lu = m.position + m.longueur;
        source += m.taille;
    }
    resultat.insert(resultat.end(), octets.begin() + std::ptrdiff_t(lu), octets.end());
    octets.swap(resultat);
    return inverse;
}

historique::historique(std::vector<uint8_t> octets, limites_historique limites)
    : limites_(limites), octets_(std::move(octets)) {}

bool historique::enregistrer(std::vector<uint8_t> octets) {
    if (octets == octets_) return false;
    while (peut_retablir()) {
        total_ -= pas_.back().taille();
        pas_.pop_back();
    }
    // Le pas garde le chemin du retour : du nouvel état vers l'ancien.
    pas_.push_back(difference::entre(octets, octets_));
    total_ += pas_.back().taille();
    octets_ = std::move(octets);
    ++position_;
    borner();
    return true;
}

const std::vector<uint8_t>& historique::annuler() {
    if (!peut_annuler()) return octets_;
    difference& pas = pas_[std::size_t(position_ - base_ - 1)];
    total_ -= pas.taille();
    pas = pas.appliquer(octets_);
    total_ += pas.taille();
    --position_;
    return octets_;
}

const std::vector<uint8_t>& historique::retablir() {
    if (!peut_retablir()) return octets_;
    difference& pas = pas_[std::size_t(position_ - base_)];
    total_ -= pas.taille();
    pas = pas.appliquer(octets_);
    total_ += pas.taille();
    ++position_;
    return octets_;
}

void historique::borner() {
    while (pas_.size() > limites_.nb_pas_min && position_ > base_ &&
           (total_ > limites_.budget_octets || pas_.size() > limites_.nb_pas_max)) {
        total_ -= pas_.front().taille();
        pas_.pop_front();
        ++base_;
    }
}

}  // namespace ormelune_edition
