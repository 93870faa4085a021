// Les exportations CSV : marque UTF-8 et en-tête, point-virgule et virgule décimale, et des
// fichiers qui se relisent avec les chiffres que calculent les fenêtres.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "commun/csv_de_test.hpp"
#include "commun/reseaux_de_test.hpp"
#include "engine/preparation.hpp"
#include "vue/statistiques_csv.hpp"

using namespace ormelune_core;
using namespace ormelune_vue;
using ormelune_tests::reseau_depuis_texte;

namespace {

using tableau = ormelune_tests::tableau_csv;

// Comparing parsed cells rather than raw text lets each test state its expected table directly.
tableau relire(const std::string& texte) { return ormelune_tests::relire_csv(texte); }

}  // namespace

TEST(csv, l_evolution_a_une_ligne_par_tour_montre) {
    // The fields are turn, moved, arrived and left, in the order of the columns. The first record
    // has four different values, so two swapped columns would show.
    const std::vector<releve_numerote> releves{{14, 3, 7, 20}, {15, 0, 7, 21}};
    std::ostringstream s;
    ecrire_evolution_csv(s, releves);
    EXPECT_EQ(relire(s.str()),
              (tableau{{"Tour", "Déplacés", "Arrivés", "Sortis"}, {"14", "3", "7", "20"}, {"15", "0", "7", "21"}}));
}

TEST(csv, les_releves_exportes_sont_ceux_du_graphique) {
    auto r = reseau_depuis_texte("\nE>>E\n");
    // The length is set before creer_historique, and the loop below relies on indices 0 to 9
    // existing.
    r->nb_tours_statistiques = 10;
    // The vehicles must not all have arrived: in that case the last recorded turn would be read as
    // 24 instead of 23.
    r->nb_vehicules = 120;
    ASSERT_TRUE(creer_historique(*r));
    // Each slot is overwritten every ten turns: slot 3 receives turns 3, 13, then 23. The ring
    // therefore ends up holding turns 14 to 23, and turn 23 holds 23 % 5 = 3 moved, 23 arrived and
    // 25 left.
    for (int u = 0; u <= 23; ++u) r->historique[std::size_t(u % 10)] = {u % 5, u, u + 2};
    r->tour = 24;  // le tour 23 vient de finir
    const std::vector<releve_numerote> releves = releves_graphique(*r);
    ASSERT_EQ(releves.size(), 10u);
    EXPECT_EQ(releves.front().tour, 14);
    EXPECT_EQ(releves.back().tour, 23);
    EXPECT_EQ(releves.back().deplaces, 3);
    EXPECT_EQ(releves.back().arrives, 23);
    EXPECT_EQ(releves.back().sortis, 25);
}

TEST(csv, les_ecarts_entre_etapes_se_relisent) {
    // The second pair has only zeros after its step numbers and must still get its row.
    const std::vector<ecart_couple> ecarts{{1, 2, 3, 4, 5}, {2, 1, 0, 0, 0}};
    std::ostringstream s;
    ecrire_etapes_csv(s, ecarts);
    EXPECT_EQ(relire(s.str()),
              (tableau{{"Etape de départ", "Etape d'arrivée", "Véhicules arrivés", "Ecart de cases", "Ecart de tours"},
                       {"1", "2", "3", "4", "5"},
                       {"2", "1", "0", "0", "0"}}));
}

TEST(csv, la_composition_garde_ses_chiffres_a_la_virgule_et_laisse_vide_ce_qui_n_est_pas_calcule) {
    auto r = reseau_depuis_texte("\n >>E>>\n");
    const composition_reseau c = calculer_composition(*r);
    std::ostringstream s;
    ecrire_composition_csv(s, c);
    const tableau t = relire(s.str());
    // One row per line plus the header. This has to stop the test on failure, since the loop reads
    // t[i + 1].
    ASSERT_EQ(t.size(), c.lignes.size() + 1);
    EXPECT_EQ(t[0],
              (std::vector<std::string>{"Élément", "Nombre", "Pourcentage", "Base du pourcentage", "Max", "Dispo."}));
    for (std::size_t i = 0; i < c.lignes.size(); ++i) {
        const ligne_composition& l = c.lignes[i];
        SCOPED_TRACE(std::string(l.nom));
        ASSERT_EQ(t[i + 1].size(), 6u);
        EXPECT_EQ(t[i + 1][0], l.libelle_export);
        EXPECT_EQ(t[i + 1][1], texte_nombre_composition(l));
        // Le chiffre de la fenêtre, sans ses espaces de tête ; vide à la place de « N/D ».
        std::string pc = texte_pourcentage_composition(l, ",");
        // The window pads its figures on the left, as in "  0,08". "N/D" has no leading space, so
        // nothing is erased from it and the comparison below still recognises it.
        pc.erase(0, pc.find_first_not_of(' '));
        EXPECT_EQ(t[i + 1][2], pc == "N/D" ? "" : pc);
        EXPECT_EQ(t[i + 1][4], l.avec_max ? std::to_string(l.max) : "");
    }
    // The loop compares the export with the window's own functions, so fixed values are checked
    // too. Row 2 is the second line, after the header and the total: 5 roads, the step's cell
    // included, out of 99 × 63 = 6237 cells give 0,08 %.
    EXPECT_EQ(t[2][0], "Routes");
    EXPECT_EQ(t[2][2], "0,08");
    EXPECT_EQ(t[2][3], "cases");
}

TEST(csv, les_cases_d_un_trajet_donnent_leur_attente_et_leur_trafic) {
    auto r = reseau_depuis_texte("\nE>>>E\n");
    // The per-trip tables must exist before the counters below are written.
    ASSERT_TRUE(preparer_statistiques(*r));
    r->cellule(1, 1).attente_trajets(1, 2) = 4;
    r->cellule(1, 1).trafic_trajets(1, 2) = 9;
    r->cellule(3, 1).trafic_trajets(1, 2) = 2;
    std::ostringstream toutes;
    ecrire_entete_trafic_csv(toutes);
    // With true, rows at zero are kept, so (2, 1) appears; the two step cells, in columns 0 and 4,
    // never do. This call adds rows only, so the header has to be written before it.
    ecrire_trafic_csv(toutes, *r, 1, 2, true);
    EXPECT_EQ(relire(toutes.str()),
              (tableau{{"Etape de départ", "Etape d'arrivée", "Colonne", "Ligne", "Attente", "Trafic"},
                       {"1", "2", "1", "1", "4", "9"},
                       {"1", "2", "2", "1", "0", "0"},
                       {"1", "2", "3", "1", "0", "2"}}));
    std::ostringstream non_nulles;
    ecrire_entete_trafic_csv(non_nulles);
    ecrire_trafic_csv(non_nulles, *r, 1, 2, false);
    // The header, (1, 1) and (3, 1) remain. The last one has no waiting but a traffic of 2, so a
    // row is dropped only when both figures are zero.
    EXPECT_EQ(relire(non_nulles.str()).size(), 3u);
}
