// Un tour n'alloue rien : ni voitures, ni bus, ni trams, ni piétons qui montent ou descendent.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "commun/reseaux_de_test.hpp"
#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "files/fichier_reseau.hpp"

namespace {
// Atomic, so allocations made from several threads are all counted.
std::atomic<long> allocations{0};
}  // namespace

// Replaces the global operator for the whole test program, so allocations by standard containers
// are counted too.
void* operator new(std::size_t taille) {
    ++allocations;
    // malloc(0) may return null, which would be mistaken for a lack of memory; hence at least one
    // byte.
    if (void* p = std::malloc(taille ? taille : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace ormelune_core;

TEST(allocations, aucun_tour_n_alloue_sur_les_exemples) {
    for (const char* nom : {"ville-transports", "grande-ville"}) {
        SCOPED_TRACE(nom);
        resultat_ouverture o = ouvrir_reseau(ormelune_tests::chemin_source(std::string("examples/") + nom + ".orw"));
        ASSERT_EQ(o.statut, statut_lecture::reussie);
        ormelune& r = *o.reseau;
        ASSERT_TRUE(preparer_partie(r).reussi);
        ASSERT_TRUE(commencer_historique(r).reussi);
        // Read after opening, preparing and starting the history, which may allocate: only the
        // turns are measured.
        const long avant = allocations.load();
        // The limit of 5000 turns ends the loop if vehicles stop arriving; the check on arrivals
        // then fails.
        int tours = 0;
        while (r.nb_arrives < r.nb_vehicules && tours++ < 5000) executer_tour(r);
        EXPECT_EQ(r.nb_arrives, r.nb_vehicules);
        EXPECT_EQ(allocations.load() - avant, 0) << "sur " << tours << " tours";
    }
}

}  // namespace
