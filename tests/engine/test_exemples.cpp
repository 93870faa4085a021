// Les réseaux d'exemple livrés : à jour, intègres, valides, connexes et prêts à simuler.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commandes.hpp"
#include "commun/reseaux_de_test.hpp"
#include "engine/distances.hpp"
#include "engine/feux.hpp"
#include "engine/preparation.hpp"
#include "engine/validation.hpp"
#include "files/fichier_reseau.hpp"
#include "files/integrite.hpp"
#include "edition/constructeur.hpp"

using namespace ormelune_core;
using namespace ormelune_edition;
using ormelune_tests::chemin_source;

namespace {

// A file that cannot be opened gives an empty vector, not an error, so callers must check for
// emptiness where it matters. Binary mode keeps line-ending bytes untouched.
std::vector<uint8_t> octets_du_fichier(const std::string& chemin) {
    std::ifstream fichier(chemin, std::ios::binary);
    return {std::istreambuf_iterator<char>(fichier), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> octets_construits(const exemple& e) {
    std::vector<uint8_t> octets;
    const auto reseau = e.construire();
    // A refused construction leaves the vector empty, which the caller reports as a refused piece.
    if (reseau) ecrire_reseau(*reseau, octets);
    return octets;
}

std::unique_ptr<ormelune> charger_exemple(const exemple& e) {
    resultat_ouverture r = ouvrir_reseau(chemin_source("examples/" + std::string(e.fichier)));
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. The
    // failure is recorded here, and the caller's ASSERT_TRUE on the null pointer stops the test.
    EXPECT_EQ(r.statut, statut_lecture::reussie) << e.fichier;
    return r.statut == statut_lecture::reussie ? std::move(r.reseau) : nullptr;
}

class exemples : public testing::TestWithParam<exemple> {};

// googletest accepts only letters, digits and underscores in these names: "petite-ville.orw"
// becomes "petite_ville".
std::string nom_exemple(const testing::TestParamInfo<exemple>& info) {
    std::string nom(info.param.fichier.substr(0, info.param.fichier.find('.')));
    for (char& c : nom)
        if (c == '-') c = '_';
    return nom;
}

}  // namespace

TEST_P(exemples, le_fichier_livre_est_celui_que_construit_le_programme) {
    const std::vector<uint8_t> construits = octets_construits(GetParam());
    ASSERT_FALSE(construits.empty()) << "une pièce de l'exemple a été refusée";
    // The example is built a second time to prove the construction repeatable; otherwise the
    // comparison with the delivered file could pass or fail by chance.
    EXPECT_EQ(construits, octets_construits(GetParam())) << "deux constructions diffèrent";
    EXPECT_TRUE(construits == octets_du_fichier(chemin_source("examples/" + std::string(GetParam().fichier))))
        << "examples/ n'est plus à jour : lancer scripts/regenerer-exemples.sh";
}

TEST_P(exemples, le_controle_d_integrite_ne_trouve_rien) {
    const auto reseau = charger_exemple(GetParam());
    ASSERT_TRUE(reseau);
    EXPECT_EQ(verifier_integrite(*reseau), "");
}

TEST_P(exemples, la_validation_passe_et_toutes_les_distances_sont_definies) {
    const auto reseau = charger_exemple(GetParam());
    ASSERT_TRUE(reseau);
    const resultat_validation validation = verifier_reseau(*reseau);
    EXPECT_TRUE(validation.correct) << validation.message;
    // The tables must exist before calculer_distances fills them, hence an assertion that stops
    // the test.
    ASSERT_TRUE(preparer_tables_distances(*reseau));
    calculer_distances(*reseau);
    int genre = 0;
    EXPECT_TRUE(verifier_distances(*reseau, genre))
        << texte_etat_distance_indefinie(reseau->abscisse_distance_indefinie, reseau->ordonnee_distance_indefinie, genre);
}

TEST_P(exemples, la_preparation_cree_voitures_bus_trams_et_pietons) {
    const auto reseau = charger_exemple(GetParam());
    ASSERT_TRUE(reseau);
    // Read before the preparation, so the expected number comes from the file and not from what
    // the engine created.
    const int pietons = reseau->nb_pietons;
    const resultat_demarrage demarrage = preparer_partie(*reseau);
    ASSERT_TRUE(demarrage.reussi) << demarrage.texte_etat << " / " << demarrage.message.texte;
    EXPECT_EQ(int(reseau->pietons.size()), pietons);
    int bus_attendus = 0;
    int trams_attendus = 0;
    for (int l = 0; l < NB_LIGNES_TC; ++l) {
        // The expected totals use the engine's own quota_ligne: this checks that the preparation
        // creates what the quotas ask for, not the quotas themselves.
        bus_attendus += quota_ligne(reseau->lignes_bus[std::size_t(l)].nb_arrets);
        trams_attendus += quota_ligne(reseau->lignes_tram[std::size_t(l)].nb_arrets);
    }
    EXPECT_EQ(reseau->nb_bus, bus_attendus);
    EXPECT_EQ(reseau->nb_trams, trams_attendus);
    for (const tram& t : reseau->trams) EXPECT_TRUE(ormelune::est_place(t)) << "tram " << t.numero;
}

// Sans aucun véhicule, chaque feu doit passer par le vert et par le rouge : un programme
// qui ne tourne pas laisserait un axe au rouge pour toute la partie.
TEST_P(exemples, chaque_feu_passe_au_vert_et_au_rouge_sans_vehicule) {
    const auto reseau = charger_exemple(GetParam());
    ASSERT_TRUE(reseau);
    // All entries start false. A light that stayed inactive throughout would fail both
    // expectations below.
    std::vector<std::array<bool, 4>> vus(reseau->feux.size());
    // The network's own turn counter drives the loop, because the lights measure their durations
    // against it.
    for (reseau->tour = 1; reseau->tour <= 100; ++reseau->tour) {
        // Two separate passes, as in a real turn: every light first decides from the states at the
        // start of the turn, then all of them change. Merged into one loop, the result would
        // depend on the order of the lights.
        for (feu& f : reseau->feux) avancer_feu(*reseau, f);
        for (feu& f : reseau->feux) appliquer_feu(*reseau, f);
        for (std::size_t k = 0; k < reseau->feux.size(); ++k) vus[k][reseau->feux[k].etat % 4] = true;
    }
    for (std::size_t k = 0; k < vus.size(); ++k) {
        EXPECT_TRUE(vus[k][FEU_VERT]) << "feu " << k + 1;
        EXPECT_TRUE(vus[k][FEU_ROUGE]) << "feu " << k + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(livres, exemples, testing::ValuesIn(EXEMPLES), nom_exemple);

// La grande ville sert aux mesures : elle doit rester au maximum des paramètres.
TEST(exemples_grande_ville, la_grande_ville_remplit_tous_les_maximums) {
    // Built in memory rather than read from examples/, so this checks the builder itself.
    const auto reseau = construire_grande_ville();
    ASSERT_TRUE(reseau);
    EXPECT_EQ(reseau->nb_etapes, 32);
    EXPECT_EQ(reseau->nb_vehicules, 32 * 31);
    EXPECT_EQ(reseau->nb_pietons, 32 * 31 / 2);
    EXPECT_EQ(reseau->nb_feux, 100);
    EXPECT_EQ(reseau->nb_feux_libres(), 0);
    // 81 stops are 9 lines of 9 stops, which the loop below checks line by line.
    EXPECT_EQ(reseau->nb_arrets_bus, 81);
    EXPECT_EQ(reseau->nb_arrets_tram, 81);
    EXPECT_EQ(reseau->nb_lignes_bus, 9);
    EXPECT_EQ(reseau->nb_lignes_tram, 9);
    for (int l = 0; l < NB_LIGNES_TC; ++l) {
        EXPECT_EQ(reseau->lignes_bus[std::size_t(l)].nb_arrets, 9);
        EXPECT_EQ(reseau->lignes_tram[std::size_t(l)].nb_arrets, 9);
    }
    EXPECT_TRUE(ormelune::est_place(reseau->depot));
}

TEST(commande_exemples, la_commande_ecrit_les_fichiers_livres_dans_le_dossier_demande) {
    const std::filesystem::path dossier = std::filesystem::path(testing::TempDir()) / "ormelune-exemples";
    // Clears what an interrupted run may have left, so that old files cannot pass for freshly
    // written ones. A folder that does not exist is not an error.
    std::filesystem::remove_all(dossier);
    std::ostringstream sortie, erreurs;
    // Neither the folder nor its parent exists at this point, so the command has to create both.
    ASSERT_EQ(ormelune_cli::executer({"exemples", (dossier / "sous-dossier").string()}, sortie, erreurs), ormelune_cli::SORTIE_SUCCES)
        << erreurs.str();
    for (const exemple& e : EXEMPLES) {
        SCOPED_TRACE(std::string(e.fichier));
        const std::vector<uint8_t> ecrits = octets_du_fichier((dossier / "sous-dossier" / std::string(e.fichier)).string());
        // Needed beside the comparison: two unreadable files would both give an empty vector and
        // count as equal.
        EXPECT_FALSE(ecrits.empty());
        EXPECT_TRUE(ecrits == octets_du_fichier(chemin_source("examples/" + std::string(e.fichier))));
    }
    std::filesystem::remove_all(dossier);

    std::ostringstream sortie_vide, erreurs_usage;
    // Without a folder, the command must return the usage code and print exactly this line on the
    // error stream.
    EXPECT_EQ(ormelune_cli::executer({"exemples"}, sortie_vide, erreurs_usage), ormelune_cli::SORTIE_USAGE);
    EXPECT_EQ(erreurs_usage.str(), "Usage : ormelune-sim exemples DOSSIER\n");
}
