// Les tracés de toute la grille n'allouent rien : ils sont décidés à chaque repeinte complète.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "commun/reseaux_de_test.hpp"
#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "files/fichier_reseau.hpp"
#include "vue/dessin_case.hpp"

namespace {
// Atomic because the replaced operator new below serves the whole program, and other threads may
// allocate while the count is being read.
std::atomic<long> allocations{0};
}  // namespace

// Replacing the global operator counts allocations made inside the called code too, including
// those of standard containers using the default allocator. A zero size becomes 1 because
// malloc(0) may return null, which would wrongly end in bad_alloc.
void* operator new(std::size_t taille) {
    ++allocations;
    if (void* p = std::malloc(taille ? taille : 1)) return p;
    throw std::bad_alloc();
}
// Both forms of delete must call free, since the memory comes from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace ormelune_core;
using namespace ormelune_vue;

TEST(dessin_sans_allocation, toute_la_grande_ville_en_route_se_decide_sans_allouer) {
    resultat_ouverture o = ouvrir_reseau(ormelune_tests::chemin_source("examples/grande-ville.orw"));
    ASSERT_EQ(o.statut, statut_lecture::reussie);
    ormelune& r = *o.reseau;
    ASSERT_TRUE(preparer_partie(r).reussi);
    ASSERT_TRUE(commencer_historique(r).reussi);
    for (int t = 0; t < 40; ++t) executer_tour(r);

    etat_fenetre f;
    f.masque_affichage = AFFICHAGE_DIRECTIONS | AFFICHAGE_SIGNALISATION | AFFICHAGE_VEHICULES | AFFICHAGE_PIETONS |
                         AFFICHAGE_ROUTES | AFFICHAGE_QUADRILLAGE;
    f.dialogue_bus.visible = true;
    f.dialogue_bus.lignes_montrees.fill(true);
    f.selection_prochains_verts = true;
    f.liste_prochains_verts = {1, 2, 3};
    tampon_traces tampon;
    long traces = 0;
    // The count is taken after the network, window state and buffer are set up, so their own
    // allocations are left out of the difference.
    const long avant = allocations.load();
    for (int x = 0; x < NB_COLONNES; ++x)
        for (int y = 0; y < NB_LIGNES; ++y) traces += long(images_case(r, f, x, y, tampon).size());
    EXPECT_EQ(allocations.load() - avant, 0);
    // Guards against an empty success: without any traces, zero allocations would prove nothing.
    // The total must exceed one trace per cell on average.
    EXPECT_GT(traces, NB_CASES) << "la grille dessine bien quelque chose";
}

}  // namespace
