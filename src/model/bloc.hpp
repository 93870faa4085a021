// Bloc d'entiers d'un seul tenant pour les tables que la préparation d'une partie range côte à côte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ormelune_core {

// Les tables des cases (distances, statistiques de trajets) font plusieurs mégaoctets que le tour
// parcourt au hasard des voitures : en pages de 4 Kio, presque chaque accès coûte une traduction
// d'adresse. Le bloc est aligné sur 2 Mio et, sous Linux, offert aux grandes pages. Une nouvelle
// allocation de même taille reprend le bloc en place.
template <typename T>
class bloc_partie {
public:
    bloc_partie() = default;
    bloc_partie(const bloc_partie&) = delete;
    bloc_partie& operator=(const bloc_partie&) = delete;
    ~bloc_partie() { liberer(); }

    // Faux quand la mémoire manque ; le bloc reste alors vide.
    bool allouer(std::size_t nombre, T valeur);
    void liberer();
    T* donnees() { return valeurs_; }
    std::size_t taille() const { return nombre_; }

private:
    T* valeurs_ = nullptr;
    std::size_t nombre_ = 0;
    std::size_t octets_ = 0;
};

extern template class bloc_partie<int16_t>;
extern template class bloc_partie<int32_t>;

}  // namespace ormelune_core
