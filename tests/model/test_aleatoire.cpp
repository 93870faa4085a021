// Le générateur pseudo-aléatoire : graine, suite tirée, réduction modulo n, un générateur par réseau.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "model/aleatoire.hpp"
#include "model/ormelune.hpp"

using namespace ormelune_core;

namespace {

// Un générateur neuf par test, lu par les mêmes noms que les tirages du moteur.
struct tirages : ::testing::Test {
    generateur g;
    uint64_t etat_aleatoire() const { return g.etat(); }
    void definir_etat_aleatoire(uint64_t etat) { g.definir_etat(etat); }
    int aleatoire(int n) { return g.aleatoire(n); }
};

// Le même pas, calculé en mots de 32 bits : (haut·2^32 + bas) × (346·2^32 + 20021) + 1 modulo 2^64.
uint64_t etat_suivant(uint64_t s) {
    const uint64_t bas = s & 0xFFFFFFFFu;
    const uint64_t haut = s >> 32;
    const uint64_t produit_bas = bas * 20021u;
    const uint64_t croise = (haut * 20021u + bas * 346u) & 0xFFFFFFFFu;
    return produit_bas + (croise << 32) + 1u;
}

int32_t valeur_tiree(uint64_t s) { return static_cast<int32_t>((s >> 32) & 0x7FFFFFFFu); }

}  // namespace

TEST(aleatoire, un_generateur_neuf_et_celui_d_un_reseau_neuf_partent_de_la_graine_fixe) {
    EXPECT_EQ(generateur().etat(), uint64_t{22695478});
    EXPECT_EQ(ormelune(false).hasard.etat(), uint64_t{22695478});
    EXPECT_EQ(GRAINE_ALEATOIRE, uint64_t{1} * 22695477u + 1u);
}

TEST(aleatoire, deux_reseaux_tirent_chacun_leur_suite_quel_que_soit_l_ordre_des_tirages) {
    ormelune a(false), b(false);
    b.hasard.semer(7);
    generateur seul_a, seul_b;
    seul_b.semer(7);
    for (int i = 0; i < 50; ++i) {
        // Les tirages s'entrelacent, un ou deux de chaque côté : chacun garde la suite qu'il aurait seul.
        ASSERT_EQ(a.hasard.aleatoire(1000), seul_a.aleatoire(1000)) << i;
        if (i % 3 == 0) {
            ASSERT_EQ(b.hasard.aleatoire(1000), seul_b.aleatoire(1000)) << i;
        }
        ASSERT_EQ(b.hasard.aleatoire(1000), seul_b.aleatoire(1000)) << i;
    }
}

TEST_F(tirages, les_premiers_tirages_depuis_la_graine_sont_ceux_du_programme) {
    // Valeurs relevées hors du programme ; la première a son bit de poids fort effacé (0xD40DB565).
    definir_etat_aleatoire(GRAINE_ALEATOIRE);
    EXPECT_EQ(aleatoire(INT_MAX), 1410184549);
    EXPECT_EQ(etat_aleatoire(), uint64_t{0xD40DB565CB86A52Fu});
    EXPECT_EQ(aleatoire(INT_MAX), 672584604);
    EXPECT_EQ(aleatoire(100), 86);
    EXPECT_EQ(aleatoire(100), 44);
    EXPECT_EQ(aleatoire(6), 0);
}

TEST_F(tirages, chaque_tirage_garde_les_31_bits_hauts_du_nouvel_etat) {
    const struct {
        const char* nom;
        uint64_t etat;
    } cas[] = {
        {"graine", GRAINE_ALEATOIRE},
        {"zéro", 0u},
        {"tous les bits", ~uint64_t{0}},
        {"bit haut seul", uint64_t{1} << 63},
        {"mot haut seul", uint64_t{0x89ABCDEF} << 32},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        uint64_t attendu = c.etat;
        definir_etat_aleatoire(c.etat);
        for (int i = 0; i < 20; ++i) {
            attendu = etat_suivant(attendu);
            const int n = 1 + 97 * i;
            ASSERT_EQ(aleatoire(n), valeur_tiree(attendu) % n) << "tirage " << i;
            ASSERT_EQ(etat_aleatoire(), attendu) << "tirage " << i;
        }
    }
}

TEST_F(tirages, un_tirage_avec_n_nul_rend_zero_et_consomme_un_tirage) {
    definir_etat_aleatoire(GRAINE_ALEATOIRE);
    EXPECT_EQ(aleatoire(0), 0);
    EXPECT_EQ(etat_aleatoire(), etat_suivant(GRAINE_ALEATOIRE));
    // La suite reprend donc au deuxième tirage.
    EXPECT_EQ(aleatoire(INT_MAX), 672584604);
}

TEST_F(tirages, les_valeurs_restent_dans_0_a_n_moins_1) {
    for (const int n : {1, 2, 3, 100, INT_MAX}) {
        SCOPED_TRACE(n);
        for (int i = 0; i < 200; ++i) {
            const int v = aleatoire(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
        }
    }
    EXPECT_EQ(aleatoire(-5), 0);
}
