// Différences d'octets et historique d'annulation : aller et retour exacts, pas compacts, mémoire bornée.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "edition/historique.hpp"

using namespace ormelune_edition;

namespace {

using octets = std::vector<uint8_t>;

octets au_hasard(std::mt19937& g, std::size_t taille) {
    octets o(taille);
    for (uint8_t& b : o) b = uint8_t(g() % 4);  // peu de valeurs : beaucoup d'octets égaux par hasard
    return o;
}

// Un état voisin : quelques octets changés, et parfois un bloc inséré ou retiré au milieu.
octets voisin(std::mt19937& g, octets o) {
    const int changements = int(g() % 6);
    // The new byte may equal the old one, so the result can be identical to the input; callers
    // that need a different state must check. The emptiness test avoids a modulo by zero.
    for (int k = 0; k < changements && !o.empty(); ++k) o[g() % o.size()] = uint8_t(g());
    switch (g() % 4) {
    case 0: {
        const std::size_t p = o.empty() ? 0 : g() % o.size();
        const octets bloc = au_hasard(g, 1 + g() % 40);
        o.insert(o.begin() + std::ptrdiff_t(p), bloc.begin(), bloc.end());
        break;
    }
    case 1:
        if (o.size() > 50) {
            // At most 40 bytes are removed and p stays below size - 50, so the range ends inside
            // the buffer: with 60 bytes, p is at most 9 and the end at most 49.
            const std::size_t p = g() % (o.size() - 50);
            o.erase(o.begin() + std::ptrdiff_t(p), o.begin() + std::ptrdiff_t(p + 1 + g() % 40));
        }
        break;
    default: break;
    }
    return o;
}

}  // namespace

TEST(difference, l_aller_donne_l_arrivee_et_le_pas_rendu_ramene_au_depart) {
    std::mt19937 g(12345);
    // Edge pairs come first: both empty, growth from nothing, complete removal, equal content and
    // a single changed byte.
    std::vector<std::pair<octets, octets>> paires{{{}, {}}, {{}, {1, 2, 3}}, {{1, 2, 3}, {}}, {{1, 2, 3}, {1, 2, 3}}, {{5}, {6}}};
    for (int k = 0; k < 300; ++k) {
        const octets a = au_hasard(g, g() % 400);
        paires.emplace_back(a, voisin(g, a));
        paires.emplace_back(a, au_hasard(g, g() % 400));
    }
    for (std::size_t k = 0; k < paires.size(); ++k) {
        SCOPED_TRACE(k);
        const auto& [depuis, vers] = paires[k];
        const difference d = difference::entre(depuis, vers);
        EXPECT_EQ(d.vide(), depuis == vers);
        octets o = depuis;
        // appliquer changes o in place and returns the reverse difference, which is what lets one
        // stored step serve for both undo and redo.
        const difference retour = d.appliquer(o);
        ASSERT_EQ(o, vers);
        retour.appliquer(o);
        ASSERT_EQ(o, depuis);
    }
}

// Les cases de la grille viennent en dernier : une liste qui s'allonge au début ne doit pas
// faire entrer toute la suite dans la différence.
TEST(difference, un_ajout_au_debut_et_un_octet_change_a_la_fin_restent_petits) {
    std::mt19937 g(7);
    const octets depuis = au_hasard(g, 300000);
    octets vers = depuis;
    // The value 9 never occurs in depuis, whose bytes run from 0 to 3. The four inserted bytes
    // shift the 299,000 that follow, so comparing index by index would find differences almost
    // everywhere.
    vers.insert(vers.begin() + 1000, {9, 9, 9, 9});
    vers[200000] ^= 0x40;
    vers[1500] ^= 0x01;
    const difference d = difference::entre(depuis, vers);
    EXPECT_LT(d.taille(), 1000u);
    octets o = depuis;
    d.appliquer(o);
    EXPECT_EQ(o, vers);
}

TEST(historique, annuler_et_retablir_parcourent_les_etats_et_un_nouvel_etat_oublie_ceux_a_retablir) {
    std::mt19937 g(99);
    std::vector<octets> etats{au_hasard(g, 500)};
    historique h(etats[0]);
    EXPECT_FALSE(h.enregistrer(etats[0])) << "le même état n'est pas un pas";
    for (int k = 0; k < 20; ++k) {
        etats.push_back(voisin(g, etats.back()));
        // voisin may return its input unchanged, and enregistrer refuses an identical state; the
        // extra byte makes sure each round is a real step.
        if (etats.back() == etats[etats.size() - 2]) etats.back().push_back(1);
        ASSERT_TRUE(h.enregistrer(etats.back()));
    }
    EXPECT_EQ(h.position(), 20);
    for (int k = 19; k >= 0; --k) ASSERT_EQ(h.annuler(), etats[std::size_t(k)]) << k;
    EXPECT_FALSE(h.peut_annuler());
    // Undoing at the oldest state stays there and returns it again.
    EXPECT_EQ(h.annuler(), etats[0]);
    for (int k = 1; k <= 10; ++k) ASSERT_EQ(h.retablir(), etats[std::size_t(k)]) << k;

    // Cannot equal the current state: it has at most 10 + 40 bytes, while etats[10] keeps at least
    // 500 - 10 × 40 = 100. Recorded at position 10, it becomes position 11 and replaces the ten
    // states left to redo.
    const octets autre = voisin(g, au_hasard(g, 10));
    ASSERT_TRUE(h.enregistrer(autre));
    EXPECT_FALSE(h.peut_retablir());
    EXPECT_EQ(h.position(), 11);
    EXPECT_EQ(h.annuler(), etats[10]);
    EXPECT_EQ(h.retablir(), autre);
}

TEST(historique, la_memoire_est_bornee_sans_jamais_garder_moins_du_minimum) {
    std::mt19937 g(3);
    // Pas de 100 000 octets : le budget de 16 Mio en tiendrait 167, le minimum en garde 100 de toute façon.
    octets etat(200000, 0);
    historique h(etat);
    for (int k = 0; k < 120; ++k) {
        // Each round changes all of the first 100,000 bytes, and the k + 2 at odd indices is
        // absent from the previous state, so the difference finds no long run to reuse there.
        for (std::size_t i = 0; i < 100000; ++i) etat[i] = uint8_t(k + 1 + (i & 1));
        ASSERT_TRUE(h.enregistrer(etat));
    }
    EXPECT_EQ(h.nb_pas(), 120u);

    limites_historique petites;
    petites.nb_pas_min = 100;
    // About ten such steps fit in 1,048,576 bytes, so the minimum of 100 decides.
    petites.budget_octets = 1 << 20;
    historique bornee(etat, petites);
    for (int k = 0; k < 120; ++k) {
        for (std::size_t i = 0; i < 100000; ++i) etat[i] = uint8_t(k + 2 + (i & 1));
        ASSERT_TRUE(bornee.enregistrer(etat));
    }
    EXPECT_EQ(bornee.nb_pas(), 100u) << "au-delà du budget, le minimum reste";
    // Positions keep counting from the start even when old steps are dropped: 120 recorded less
    // 100 kept leaves 20 as the oldest reachable one.
    EXPECT_EQ(bornee.position(), 120);
    EXPECT_FALSE(bornee.atteignable(19));
    EXPECT_TRUE(bornee.atteignable(20));

    limites_historique courtes;
    courtes.nb_pas_min = 2;
    courtes.nb_pas_max = 5;
    historique h5(octets{0}, courtes);
    for (uint8_t k = 1; k <= 12; ++k) h5.enregistrer(octets{k});
    EXPECT_EQ(h5.nb_pas(), 5u);
    for (int k = 0; k < 5; ++k) h5.annuler();
    // Twelve states recorded with at most five steps kept: five undos lead from 12 to 7, and no
    // further.
    EXPECT_EQ(h5.octets(), octets{7});
    EXPECT_FALSE(h5.peut_annuler());
    EXPECT_LT(h5.octets_gardes(), 200u);
}
