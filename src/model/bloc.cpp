// Bloc d'entiers d'un seul tenant, en grandes pages quand le système le permet.
#include "model/bloc.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ormelune_core {

namespace {

constexpr std::size_t GRANDE_PAGE = std::size_t{2} << 20;

// Le dernier bloc libéré de chaque genre est gardé pour la partie suivante : un balayage prépare
// des dizaines de fois le même réseau, et un bloc neuf coûterait à chaque fois ses défauts de page.
struct reserve {
    std::mutex verrou;
    void* memoire = nullptr;
    std::size_t octets = 0;
};

template <typename T>
reserve& reserve_du_genre() {
    static reserve r;
    return r;
}

}  // namespace

template <typename T>
bool bloc_partie<T>::allouer(std::size_t nombre, T valeur) {
    liberer();
    if (nombre == 0) return true;
    if (nombre > (SIZE_MAX - GRANDE_PAGE) / sizeof(T)) return false;
    // aligned_alloc veut une taille multiple de l'alignement.
    const std::size_t octets = (nombre * sizeof(T) + GRANDE_PAGE - 1) / GRANDE_PAGE * GRANDE_PAGE;
    void* memoire = nullptr;
    {
        reserve& r = reserve_du_genre<T>();
        const std::lock_guard<std::mutex> garde(r.verrou);
        if (r.memoire && r.octets == octets) {
            memoire = r.memoire;
            r.memoire = nullptr;
        }
    }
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
    void* rendu = valeurs_;
    {
        reserve& r = reserve_du_genre<T>();
        const std::lock_guard<std::mutex> garde(r.verrou);
        std::swap(r.memoire, rendu);
        r.octets = octets_;
    }
    std::free(rendu);
    valeurs_ = nullptr;
    nombre_ = 0;
    octets_ = 0;
}

template class bloc_partie<int16_t>;
template class bloc_partie<int32_t>;

}  // namespace ormelune_core
