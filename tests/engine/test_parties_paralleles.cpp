// Des parties côte à côte : deux réseaux dans deux fils, ou entrelacés dans un seul, donnent
// chacun exactement la partie qu'ils donnent seuls. Construit aussi sous ThreadSanitizer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/bilan.hpp"
#include "engine/partie.hpp"
#include "files/fichier_reseau.hpp"

namespace {

using namespace ormelune_core;

std::string exemple(const char* nom) { return std::string(ORMELUNE_SOURCE) + "/examples/" + nom; }

// Ce qu'une partie laisse voir à chaque tour, et son bilan.
struct deroulement {
    std::vector<uint64_t> tours;  // déplacés, arrivés, sortis et état du générateur, tour par tour
    std::string bilan;
    fin_partie fin = fin_partie::non_demarree;
    bool operator==(const deroulement&) const = default;
};

class partie_suivie {
public:
    partie_suivie(const char* nom, uint64_t graine) : partie_(ouvrir_reseau(exemple(nom)).reseau) {
        partie_.graine = graine;
        pretee_ = partie_.preparer().reussi;
    }
    bool pretee() const { return pretee_; }
    bool en_cours() const { return partie_.fin() == fin_partie::en_cours; }
    void tour() {
        partie_.jouer_tour();
        const ormelune& r = partie_.reseau();
        d_.tours.push_back(uint64_t(r.nb_deplaces) << 40 ^ uint64_t(r.nb_arrives) << 20 ^ uint64_t(r.nb_sortis));
        d_.tours.push_back(r.hasard.etat());
    }
    void jusqu_a_la_fin() {
        while (en_cours()) tour();
    }
    deroulement fin() {
        d_.bilan = texte_bilan(partie_.reseau());
        d_.fin = partie_.fin();
        return d_;
    }

private:
    partie partie_;
    bool pretee_ = false;
    deroulement d_;
};

deroulement seule(const char* nom, uint64_t graine) {
    partie_suivie p(nom, graine);
    EXPECT_TRUE(p.pretee()) << nom;
    p.jusqu_a_la_fin();
    return p.fin();
}

// Deux réseaux différents, et la même ville avec deux graines (même réseau, suites différentes).
struct couple {
    const char* nom;
    const char* a;
    uint64_t graine_a;
    const char* b;
    uint64_t graine_b;
};
constexpr couple COUPLES[] = {
    {"grande ville et ville des transports", "grande-ville.orw", 1, "ville-transports.orw", 3},
    {"petite ville, deux graines", "petite-ville.orw", 1, "petite-ville.orw", 2},
};

TEST(parties_paralleles, deux_parties_dans_deux_fils_donnent_chacune_leur_partie_seule) {
    for (const couple& c : COUPLES) {
        SCOPED_TRACE(c.nom);
        const deroulement attendu_a = seule(c.a, c.graine_a);
        const deroulement attendu_b = seule(c.b, c.graine_b);
        ASSERT_EQ(attendu_a.fin, fin_partie::terminee);
        ASSERT_EQ(attendu_b.fin, fin_partie::terminee);
        deroulement vu_a, vu_b;
        std::thread fil_a([&] { vu_a = seule(c.a, c.graine_a); });
        std::thread fil_b([&] { vu_b = seule(c.b, c.graine_b); });
        fil_a.join();
        fil_b.join();
        EXPECT_TRUE(vu_a == attendu_a);
        EXPECT_TRUE(vu_b == attendu_b);
        EXPECT_EQ(vu_a.bilan, attendu_a.bilan);
        EXPECT_EQ(vu_b.bilan, attendu_b.bilan);
    }
}

TEST(parties_paralleles, deux_parties_entrelacees_dans_un_fil_donnent_chacune_leur_partie_seule) {
    for (const couple& c : COUPLES) {
        SCOPED_TRACE(c.nom);
        partie_suivie a(c.a, c.graine_a);
        partie_suivie b(c.b, c.graine_b);
        ASSERT_TRUE(a.pretee() && b.pretee());
        // Des rythmes différents : deux tours de l'une pour un de l'autre.
        while (a.en_cours() || b.en_cours()) {
            if (a.en_cours()) a.tour();
            if (a.en_cours()) a.tour();
            if (b.en_cours()) b.tour();
        }
        EXPECT_TRUE(a.fin() == seule(c.a, c.graine_a));
        EXPECT_TRUE(b.fin() == seule(c.b, c.graine_b));
    }
}

}  // namespace
