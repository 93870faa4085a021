// ormelune-sim simuler --statistiques : les quatre fichiers CSV d'une partie se relisent avec les
// chiffres que le cœur et la vue calculent sur la même partie ; un dossier impossible est refusé
// avant la partie.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "commun/csv_de_test.hpp"
#include "commun/programme.hpp"
#include "commun/reseaux_de_test.hpp"
#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "files/fichier_reseau.hpp"
#include "model/aleatoire.hpp"
#include "vue/statistiques.hpp"

namespace {

using namespace ormelune_core;
using namespace ormelune_vue;
using ormelune_tests::chemin_source;
using ormelune_tests::contenu;
using ormelune_tests::execution;

// The base fixture is enough; the exported files go under its temporary folder and disappear with
// it.
struct statistiques_csv : ormelune_tests::programme {};

using tableau = ormelune_tests::tableau_csv;

// Goes through contenu, which reads raw bytes, so the UTF-8 mark and the line ends reach the
// parser untouched.
tableau relire(const std::filesystem::path& chemin) { return ormelune_tests::relire_csv(contenu(chemin)); }

// Plays 60 turns once through the program and once directly through the core, then compares each
// exported file with the figures taken from the second game. The turn count must be the same on
// both sides.
TEST_F(statistiques_csv, les_fichiers_donnent_les_chiffres_de_la_meme_partie_dans_le_coeur) {
    const std::string reseau = chemin_source("examples/ville-transports.orw");
    // Neither of the two nested folders exists yet, so the command has to create the whole path.
    const std::filesystem::path sortie = dossier / "stats" / "partie";
    const execution e = lancer({"simuler", reseau, "--tours", "60", "--statistiques", sortie.string()});
    ASSERT_EQ(e.statut, 4) << e.erreurs;

    // La même partie ici : un réseau neuf part de la graine fixe, comme dans un processus neuf.
    resultat_ouverture o = ouvrir_reseau(reseau);
    ASSERT_TRUE(o.reseau);
    ormelune& r = *o.reseau;
    // Preparation and then the start of the history come before the first turn, and a failure of
    // either ends the test.
    ASSERT_TRUE(preparer_partie(r).reussi);
    ASSERT_TRUE(commencer_historique(r).reussi);
    std::vector<std::vector<std::string>> tours;
    for (int n = 0; n < 60; ++n) {
        // Read before the turn is played, so that the row carries the number of the turn being
        // executed and not the one the call leaves behind.
        const int tour = r.tour;
        executer_tour(r);
        tours.push_back({std::to_string(tour), std::to_string(r.nb_deplaces), std::to_string(r.nb_arrives),
                         std::to_string(r.nb_sortis)});
    }

    tableau evolution = relire(sortie / "evolution.csv");
    // One header line and 60 turns.
    ASSERT_EQ(evolution.size(), 61u);
    EXPECT_EQ(evolution[0], (std::vector<std::string>{"Tour", "Déplacés", "Arrivés", "Sortis"}));
    EXPECT_EQ(tableau(evolution.begin() + 1, evolution.end()), tours);

    const tableau etapes = relire(sortie / "etapes.csv");
    const std::vector<ecart_couple> ecarts = ecarts_etapes(r);
    ASSERT_EQ(etapes.size(), ecarts.size() + 1);
    // Row 0 of the file is the header, so pair i is found on row i + 1.
    for (std::size_t i = 0; i < ecarts.size(); ++i)
        EXPECT_EQ(etapes[i + 1],
                  (std::vector<std::string>{std::to_string(ecarts[i].depart), std::to_string(ecarts[i].arrivee),
                                            std::to_string(ecarts[i].arrivees), std::to_string(ecarts[i].ecart_cases),
                                            std::to_string(ecarts[i].ecart_tours)}));

    const tableau composition = relire(sortie / "composition.csv");
    const composition_reseau c = calculer_composition(r);
    ASSERT_EQ(composition.size(), c.lignes.size() + 1);
    // The rows must come in the order of the computed composition, label first and formatted
    // number second.
    for (std::size_t i = 0; i < c.lignes.size(); ++i) {
        EXPECT_EQ(composition[i + 1][0], c.lignes[i].libelle_export);
        EXPECT_EQ(composition[i + 1][1], texte_nombre_composition(c.lignes[i]));
    }

    // Trafic : les totaux de chaque trajet exporté sont ceux de la fenêtre de fluidité ; toutes les
    // étapes ensemble couvrent chaque case comptée, un trajet seulement les cases qu'il a touchées.
    struct somme {
        // Number of exported cells for one trip; the two totals beside it add up over those cells
        // in 64 bits.
        int lignes = 0;
        int64_t attente = 0, trafic = 0;
    };
    std::map<std::pair<int, int>, somme> sommes;
    const tableau trafic = relire(sortie / "trafic.csv");
    EXPECT_EQ(trafic[0], (std::vector<std::string>{"Etape de départ", "Etape d'arrivée", "Colonne", "Ligne", "Attente",
                                                   "Trafic"}));
    // Starts after the header. Columns 0 and 1 identify the trip, 4 and 5 hold waiting and
    // traffic; the map creates a missing trip with its sums at zero.
    for (std::size_t i = 1; i < trafic.size(); ++i) {
        ASSERT_EQ(trafic[i].size(), 6u);
        somme& s = sommes[{std::stoi(trafic[i][0]), std::stoi(trafic[i][1])}];
        ++s.lignes;
        s.attente += std::stoll(trafic[i][4]);
        s.trafic += std::stoll(trafic[i][5]);
    }
    // The pair (0, 0) stands for all stages together. Beyond it, only trips with at least one
    // vehicle that has really moved are expected in the file.
    std::set<std::pair<int, int>> parcourus{{0, 0}};
    for (const vehicule& v : r.vehicules)
        if (v.distance > 0) parcourus.emplace(v.etape_depart, v.etape_arrivee);
    // Without at least one real trip, only the overall total would be compared.
    ASSERT_GT(parcourus.size(), 1u);
    // Equal sizes, plus each exported trip being found in the expected set, prove that both sets
    // are the same.
    EXPECT_EQ(sommes.size(), parcourus.size());
    for (const auto& [trajet, s] : sommes) {
        SCOPED_TRACE(std::to_string(trajet.first) + " → " + std::to_string(trajet.second));
        EXPECT_TRUE(parcourus.count(trajet));
        const std::optional<totaux_trafic> t = calculer_totaux(r, trajet.first, trajet.second);
        ASSERT_TRUE(t);
        EXPECT_EQ(s.attente, t->attente_totale);
        EXPECT_EQ(s.trafic, t->trafic_total);
        EXPECT_GT(s.trafic, 0);
        // The strict comparison for a single trip fails if the export lists the cells that the
        // trip never touched.
        if (trajet == std::pair{0, 0})
            EXPECT_EQ(s.lignes, t->nb_cases);
        else
            EXPECT_LT(s.lignes, t->nb_cases);
    }
}

TEST_F(statistiques_csv, un_dossier_impossible_est_refuse_avant_la_partie) {
    const std::filesystem::path fichier = dossier / "occupe";
    // The temporary stream is closed at the end of this statement, so a regular file already holds
    // the path when the program tries to make a folder of it.
    std::ofstream(fichier) << "x";
    const execution e =
        lancer({"simuler", chemin_source("examples/petite-ville.orw"), "--statistiques", fichier.string()});
    EXPECT_EQ(e.statut, 2);
    EXPECT_EQ(e.erreurs, "Impossible de créer le dossier " + fichier.string() + "\n");
    // No summary was printed, which shows that the refusal came before the game.
    EXPECT_EQ(e.sortie, "");
}

}  // namespace
