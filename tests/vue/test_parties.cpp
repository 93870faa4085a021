// Les parties d'une séance : un enregistrement par partie mis à jour à chaque bilan, borne du
// nombre et de la série, écarts à la référence, tableau commun, carte des différences et axes.
#include <gtest/gtest.h>

#include "commun/csv_de_test.hpp"
#include "commun/reseaux_de_test.hpp"
#include "engine/preparation.hpp"
#include "vue/parties.hpp"

using namespace ormelune_core;
using namespace ormelune_vue;
using ormelune_tests::reseau_depuis_texte;

namespace {

// Une route de 5 cases entre deux étapes, tables de statistiques allouées, [0][0] écrits.
class Parties : public ::testing::Test {
protected:
    // The leading line break pushes the road down to row 1. The two steps are then at columns 0
    // and 6, and the five road cells at columns 1 to 5.
    std::unique_ptr<ormelune> r = reseau_depuis_texte("\nE>>>>>E\n");
    void SetUp() override {
        // The tables must exist before ecrire_cases writes into them; the assertion ends the
        // set-up if they could not be allocated.
        ASSERT_TRUE(preparer_statistiques(*r));
        ecrire_cases({0, 3, 6, 1, 2}, {10, 5, 0, 8, 4});
    }
    void ecrire_cases(std::array<int, 5> attente, std::array<int, 5> trafic) {
        for (int i = 0; i < 5; ++i) {
            voie& v = r->cellule(1 + i, 1);
            v.attente_trajets(0, 0) = attente[std::size_t(i)];
            v.trafic_trajets(0, 0) = trafic[std::size_t(i)];
        }
    }
    // Une partie jouée jusqu'au tour donné, avec « arrives » voitures arrivées.
    void jouer(journal_parties& j, int tour, int arrives) {
        // Adds one reading per turn from the current turn up to, but not including, the target. A
        // second call therefore continues the series: 30 then 80 gives 30 + 50 = 80 readings. A
        // new game that must start from zero needs r->tour reset first.
        for (int t = r->tour; t < tour; ++t) {
            r->tour = t;
            j.ajouter_releve(*r);
        }
        r->tour = tour;
        r->nb_arrives = arrives;
    }
};

TEST_F(Parties, chaque_partie_a_un_enregistrement_que_son_dernier_bilan_remplace) {
    journal_parties j;
    // A report without a game begun is refused with a null pointer, and no record is created.
    EXPECT_EQ(j.enregistrer_bilan(*r, fin_enregistree::interrompue), nullptr);  // aucune partie commencée

    j.commencer("/villes/a.orw", 1);
    jouer(j, 30, 0);
    j.enregistrer_bilan(*r, fin_enregistree::interrompue);
    jouer(j, 80, r->nb_vehicules);
    const enregistrement_partie* p = j.enregistrer_bilan(*r, fin_enregistree::arretee);
    ASSERT_EQ(j.parties().size(), 1u);
    // The pointer returned designates the record kept in the journal, not a copy, and the second
    // report has updated that record instead of adding another.
    ASSERT_EQ(p, &j.parties().front());
    EXPECT_EQ(p->numero, 1);
    EXPECT_EQ(p->tour, 80);
    EXPECT_EQ(p->chiffres[CHIFFRE_DERNIER_TOUR], "80");
    // Toutes les voitures arrivées : la partie est finie, même arrêtée.
    EXPECT_TRUE(p->finie());
    EXPECT_EQ(p->serie.releves().size(), 80u);
    EXPECT_EQ(p->parametres[2], r->duree_feu_vert);
    // The cells are stored column after column: column 3, row 1 is at 3 × NB_LIGNES + 1, where the
    // fixture wrote a wait of 6.
    EXPECT_EQ(p->cases.attente[std::size_t(3 * NB_LIGNES + 1)], 6);

    // La suivante a son propre enregistrement ; interrompue avant la fin, elle n'est pas finie.
    r->tour = 0;
    r->duree_feu_vert = 8;
    j.commencer("/villes/a.orw", std::nullopt);
    jouer(j, 12, 3);
    const enregistrement_partie* q = j.enregistrer_bilan(*r, fin_enregistree::interrompue);
    ASSERT_EQ(j.parties().size(), 2u);
    EXPECT_EQ(q->numero, 2);
    EXPECT_FALSE(q->finie());
    EXPECT_FALSE(q->graine);
    EXPECT_EQ(q->serie.releves().size(), 12u);
    // The second game must leave the first record as it was, although both were filled from the
    // same network object.
    EXPECT_EQ(j.partie(1)->tour, 80);
}

TEST_F(Parties, le_journal_garde_les_cinquante_dernieres_et_la_reference_retombe_sur_la_plus_ancienne) {
    journal_parties j;
    // Two games more than the journal can hold: numbers 1 and 2 are dropped and 3 to 52 remain.
    // Numbers are not reused, so the oldest record is number 3 and not 1.
    for (int n = 1; n <= 52; ++n) {
        j.commencer("a.orw", uint64_t(n));
        j.enregistrer_bilan(*r, fin_enregistree::interrompue);
        if (n == 2) {
            // Game 2 is chosen while it is still kept, then pushed out by the later ones. The
            // reference must then pass to game 3 and not point to a vanished record.
            j.choisir_reference(2);
            EXPECT_EQ(j.reference()->numero, 2);
        }
    }
    ASSERT_EQ(j.parties().size(), journal_parties::NB_MAX);
    EXPECT_EQ(j.parties().front().numero, 3);
    EXPECT_EQ(j.parties().back().numero, 52);
    EXPECT_EQ(j.partie(2), nullptr);
    EXPECT_EQ(j.reference()->numero, 3);
}

TEST(serie_evolution, une_partie_tres_longue_tient_dans_la_borne_en_gardant_son_debut_et_son_pas) {
    serie_evolution s;
    const int nb_tours = int(serie_evolution::RELEVES_MAX) * 5 + 3;
    for (int t = 0; t < nb_tours; ++t) s.ajouter({t, 0, t, 0});
    EXPECT_LE(s.releves().size(), serie_evolution::RELEVES_MAX);
    // With a little over five times the bound, keeping one reading in 4 would still leave too
    // many. The next doubling, one in 8, keeps about five eighths of the bound.
    EXPECT_EQ(s.pas(), 8);
    // Thinning must preserve an even spacing from turn 0: reading i belongs to turn i × step,
    // hence 0, 8, 16 and so on.
    for (std::size_t i = 0; i < s.releves().size(); ++i) ASSERT_EQ(s.releves()[i].tour, int(i) * s.pas());
    // Le dernier relevé gardé est à moins d'un pas de la fin.
    EXPECT_GT(s.releves().back().tour, nb_tours - 1 - s.pas());
}

TEST_F(Parties, la_carte_d_une_partie_avec_elle_meme_est_blanche_partout_ou_elle_a_des_valeurs) {
    const cases_partie ici = relever_cases(*r);
    EXPECT_TRUE(memes_cases(ici, ici));
    for (const int type : {TYPE_ATTENTE, TYPE_TRAFIC}) {
        const comparaison_cases c = comparer_cases(ici, ici, type);
        // The maximum serves as divisor when differences are scaled to colours, so two identical
        // games are the case where it is zero.
        EXPECT_EQ(c.maximum, 0);
        for (int colonne = 0; colonne < NB_COLONNES; ++colonne)
            for (int ligne = 0; ligne < NB_LIGNES; ++ligne) {
                const bool route = colonne <= 6 && ligne == 1;  // étapes comprises
                // White means an unchanged value, while 0 marks a cell that has no values at all.
                // The two must stay distinct for the map to leave the ground bare.
                ASSERT_EQ(c.couleur(colonne, ligne), route ? 0xFFFFFFu : 0u) << colonne << "," << ligne;
            }
    }
}

TEST_F(Parties, la_difference_va_du_bleu_au_rouge_et_le_texte_donne_les_deux_valeurs) {
    const cases_partie avant = relever_cases(*r);
    // Compared with the fixture, the first cell goes from 0 to 4 and the third from 6 to 0;
    // traffic is untouched. The differences are +4 and −6, so the scale is set by 6, the largest
    // in absolute value.
    ecrire_cases({4, 3, 0, 1, 2}, {10, 5, 0, 8, 4});
    const cases_partie apres = relever_cases(*r);
    const comparaison_cases c = comparer_cases(apres, avant, TYPE_ATTENTE);
    EXPECT_EQ(c.maximum, 6);
    // Integer division: 4 × 127 / 6 = 84, while the −6 of the third cell reaches the end of the
    // scale at −127.
    EXPECT_EQ(c.couleur(1, 1), couleur_difference(4 * 127 / 6));
    EXPECT_EQ(c.couleur(3, 1), couleur_difference(-127));
    EXPECT_EQ(c.couleur(2, 1), 0xFFFFFFu);
    EXPECT_EQ(texte_difference(c, 3, 1, 2), "Attente en (3, 1) : 0 tours ici, 6 dans la partie n°2, écart -6");
    EXPECT_EQ(texte_difference(comparer_cases(apres, avant, TYPE_TRAFIC), 1, 1, 2),
              "Trafic en (1, 1) : 10 véhicules ici, 10 dans la partie n°2, sans écart");
    // The corner (0, 0) is not part of the network, so it has no text, unlike an unchanged cell,
    // which says "sans écart".
    EXPECT_EQ(texte_difference(c, 0, 0, 2), "");

    // L'échelle : blanc au milieu, chaque moitié s'assombrit vers son extrême sans changer de teinte.
    EXPECT_EQ(couleur_difference(0), 0xFFFFFFu);
    const auto bleu = [](uint32_t rgb) { return rgb & 0xFF; };
    const auto rouge = [](uint32_t rgb) { return rgb >> 16; };
    // On the negative side red never rises as the difference grows, and blue stays at least equal
    // to it; on the positive side red stays at least equal to blue. A change of hue along the
    // scale would break one of these.
    for (int v = 1; v <= 127; ++v) {
        ASSERT_LE(rouge(couleur_difference(-v)), rouge(couleur_difference(-v + 1)));
        ASSERT_GE(bleu(couleur_difference(-v)), rouge(couleur_difference(-v)));
        ASSERT_GE(rouge(couleur_difference(v)), bleu(couleur_difference(v)));
    }
    EXPECT_LT(rouge(couleur_difference(-127)), 64u);
    EXPECT_LT(bleu(couleur_difference(127)), 64u);

    // Une route de plus : ce ne sont plus les mêmes cases.
    r->cellule(6, 2).directions = 1;
    // The statistics are prepared again after the new road cell is added, so that it has its
    // tables before the cells are collected.
    ASSERT_TRUE(preparer_statistiques(*r));
    EXPECT_FALSE(memes_cases(relever_cases(*r), avant));
}

TEST(ecarts, l_ecart_en_pourcent_a_la_reference_et_son_texte) {
    // Three outcomes must stay apart. Equal figures give "=", even 0 against 0. A tiny but real
    // difference gives 0,0 %, as 100.01 against 100.00 does. No deviation exists when the
    // reference is zero and the figure is not, or when either text is not a number.
    const struct {
        const char* chiffre;
        const char* reference;
        std::optional<double> ecart;
        const char* texte;
    } cas[] = {
        {"110.00", "100.00", 10.0, "+10,0\u00a0%"},
        {"90", "100", -10.0, "-10,0\u00a0%"},
        {"49.60", "49.60", 0.0, "="},
        {"100.01", "100.00", 0.01, "0,0\u00a0%"},
        {"0", "0", 0.0, "="},
        {"5", "0", std::nullopt, ""},
        {"N/D", "3.00", std::nullopt, ""},
        {"3.00", "N/D", std::nullopt, ""},
        {"", "3", std::nullopt, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.chiffre) + " / " + c.reference);
        const std::optional<double> e = ecart_pourcent(c.chiffre, c.reference);
        ASSERT_EQ(e.has_value(), c.ecart.has_value());
        if (e) {
            EXPECT_NEAR(*e, *c.ecart, 1e-9);
        }
        EXPECT_EQ(texte_ecart(e, ","), c.texte);
    }
}

TEST_F(Parties, la_fenetre_montre_les_ecarts_et_les_parametres_qui_different_de_la_reference) {
    journal_parties j;
    j.commencer("/villes/a.orw", 1);
    jouer(j, 100, 0);
    j.enregistrer_bilan(*r, fin_enregistree::interrompue);
    r->duree_feu_vert = 8;
    j.commencer("/villes/a.orw", 2);
    // The turn is not reset here: it goes on from 100 to 110, giving the +10,0 % expected below.
    jouer(j, 110, 0);
    j.enregistrer_bilan(*r, fin_enregistree::arretee);
    j.commencer("/villes/b.orw", std::nullopt);
    j.enregistrer_bilan(*r, fin_enregistree::interrompue);

    tableau_ecarts t = tableau_fenetre_parties(j, ",");
    ASSERT_EQ(t.entetes.size(), 5 + COLONNES_BILAN.size());
    ASSERT_EQ(t.bulles.size(), t.entetes.size());
    ASSERT_EQ(t.lignes.size(), 3u);
    EXPECT_EQ(t.ligne_reference, 0);
    // Five fixed columns come before those of the report, so a report figure is found at 5 plus
    // its index.
    const std::size_t tour = 5 + CHIFFRE_DERNIER_TOUR;
    EXPECT_EQ(t.lignes[0][0], "1 (réf.)");
    EXPECT_EQ(t.lignes[0][1], "a.orw");
    EXPECT_EQ(t.lignes[0][tour], "100");
    EXPECT_EQ(t.lignes[0][4], "");
    EXPECT_EQ(t.lignes[1][2], "2");
    EXPECT_EQ(t.lignes[1][3], "arrêtée");
    EXPECT_EQ(t.lignes[1][4], "duree_feu_vert = 8 (5)");
    EXPECT_EQ(t.lignes[1][tour], "110 (+10,0\u00a0%)");
    EXPECT_EQ(t.lignes[2][2], "suite");
    // The value of the game comes first and that of the reference in brackets. A different network
    // is announced before the parameters.
    EXPECT_EQ(t.lignes[2][4], "autre réseau, duree_feu_vert = 8 (5)");

    j.choisir_reference(2);
    t = tableau_fenetre_parties(j, ".");
    EXPECT_EQ(t.ligne_reference, 1);
    EXPECT_EQ(t.lignes[0][4], "duree_feu_vert = 5 (8)");
    // The base of the percentage changes with the reference: (100 − 110) / 110 = −9.1 %, not the
    // opposite of +10 %.
    EXPECT_EQ(t.lignes[0][tour], "100 (-9.1\u00a0%)");
    EXPECT_EQ(t.numeros, (std::vector<int>{1, 2, 3}));
}

TEST_F(Parties, le_tableau_a_les_colonnes_communes_et_se_relit_cellule_par_cellule) {
    journal_parties j;
    // The name holds a semicolon and quotes, the characters that would break the table. The field
    // must come out between quotes, with its inner quotes doubled.
    j.commencer("/villes/a;b \"c\".orw", 7);
    jouer(j, 50, 0);  // aucune arrivée : les chiffres du bilan s'arrêtent au dernier tour
    j.enregistrer_bilan(*r, fin_enregistree::interrompue);
    const std::string csv = tableau_parties(j);

    std::vector<std::string> colonnes{"partie", "reseau", "graine"};
    for (const parametre_partie& p : PARAMETRES_PARTIE) colonnes.emplace_back(p.nom);
    for (const std::string_view c : COLONNES_BILAN) colonnes.emplace_back(c);
    colonnes.emplace_back("fin");
    const std::size_t guillemets = csv.find("\"/villes/a;b \"\"c\"\".orw\"");
    ASSERT_NE(guillemets, std::string::npos) << csv;
    // Sans le chemin cité, chaque ligne se découpe au point-virgule.
    std::string sans_chemin = csv;
    // The quoted path is replaced by a plain X, because the splitting that follows cuts at each
    // semicolon, even inside quotes.
    sans_chemin.replace(guillemets, std::string_view("\"/villes/a;b \"\"c\"\".orw\"").size(), "X");
    const ormelune_tests::tableau_csv t = ormelune_tests::relire_csv(sans_chemin);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], colonnes);
    ASSERT_EQ(t[1].size(), colonnes.size());
    EXPECT_EQ(t[1][0], "1");
    EXPECT_EQ(t[1][2], "7");
    EXPECT_EQ(t[1][3], std::to_string(r->nb_vehicules));
    EXPECT_EQ(t[1][3 + NB_PARAMETRES_PARTIE + CHIFFRE_DERNIER_TOUR], "50");
    // No car has arrived, so the figure after the last turn is unavailable. Its cell stays empty
    // but is still written, which keeps the later columns aligned with their headers.
    EXPECT_EQ(t[1][3 + NB_PARAMETRES_PARTIE + CHIFFRE_DERNIER_TOUR + 1], "");
    EXPECT_EQ(t[1].back(), "interrompue");

    EXPECT_EQ(chiffre_tableau("49.60"), "49,60");
    EXPECT_EQ(chiffre_tableau("N/D"), "");
    EXPECT_EQ(texte_tableau("simple.orw"), "simple.orw");
}

}  // namespace
