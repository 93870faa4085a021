// Bloc d'entiers d'un seul tenant, en grandes pages quand le système le permet.
#include "model/bloc.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ormelune_core {

namespace {

constexpr std::size_t GRANDE_PAGE = std::size_t{2} << 20;

}  // namespace

template <typename T>
bool bloc_partie<T>::allouer(std::size_t nombre, T valeur) {
    if (nombre == 0 || nombre > (SIZE_MAX - GRANDE_PAGE) / sizeof(T)) {
        liberer();
        return nombre == 0;
    }
    // aligned_alloc veut une taille multiple de l'alignement.
    const std::size_t octets = (nombre * sizeof(T) + GRANDE_PAGE - 1) / GRANDE_PAGE * GRANDE_PAGE;
    // Un réseau préparé de nouveau à la même taille garde son bloc : ses pages sont déjà là.
    void* memoire = nullptr;
    if (valeurs_ && octets_ == octets) memoire = valeurs_;
    else liberer();
    if (!memoire) {
        memoire = std::aligned_alloc(GRANDE_PAGE, octets);
        if (!memoire) return false;
#if defined(MADV_HUGEPAGE)
        // Un simple conseil : refusé, le bloc reste en petites pages. La fin du bloc, qui ne remplit
        // pas une grande page, reste en petites : une grande page entière y occuperait la mémoire
        // pour rien.
        const std::size_t pleines = nombre * sizeof(T) / GRANDE_PAGE * GRANDE_PAGE;
        if (pleines > 0) madvise(memoire, pleines, MADV_HUGEPAGE);
#endif
    }
    valeurs_ = static_cast<T*>(memoire);
    nombre_ = nombre;
    octets_ = octets;
    if (valeur == 0) std::memset(valeurs_, 0, nombre * sizeof(T));
    else std::fill_n(valeurs_, nombre, valeur);
    return true;
}

template <typename T>
void bloc_partie<T>::liberer() {
    if (!valeurs_) return;
    std::free(valeurs_);
    valeurs_ = nullptr;
    nombre_ = 0;
    octets_ = 0;
}

template class bloc_partie<int16_t>;
template class bloc_partie<int32_t>;

}  // namespace ormelune_core
