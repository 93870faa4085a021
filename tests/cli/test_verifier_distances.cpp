// ormelune-sim verifier et distances : textes, statuts et fichier JSON des distances.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "commun/programme.hpp"
#include "files/fichier_reseau.hpp"

using namespace ormelune_core;
namespace fs = std::filesystem;

namespace {

using ormelune_tests::contenu;
using ormelune_tests::execution;
using ormelune_tests::programme;

// Boucle de quatre cases (0..1, 0..1) qui tourne dans le sens des aiguilles, étape en (0, 0).
std::unique_ptr<ormelune> boucle_avec_etape() {
    // The stage count is set before the stage is created. Each caller gets its own network and may
    // damage it freely.
    auto r = std::make_unique<ormelune>(false);
    r->redimensionner_etapes(1);
    // The values are direction bits: 2 east, 4 south, 8 west, 1 north. Followed in turn they lead
    // (0, 0) → (1, 0) → (1, 1) → (0, 1) → (0, 0), so each cell has exactly one way out.
    r->cellule(0, 0).directions = 2;
    r->cellule(1, 0).directions = 4;
    r->cellule(1, 1).directions = 8;
    r->cellule(0, 1).directions = 1;
    r->creer_etape(0, 0);
    return r;
}

}  // namespace

// The verdict goes to standard output, and the error stream stays empty.
TEST_F(programme, verifier_affiche_reseau_correct_et_rend_zero) {
    const execution e = lancer({"verifier", enregistrer(*boucle_avec_etape(), "boucle.orw")});
    EXPECT_EQ(e.statut, 0);
    EXPECT_EQ(e.sortie, "Réseau correct.\n");
    EXPECT_EQ(e.erreurs, "");
}

TEST_F(programme, verifier_affiche_le_premier_defaut_et_rend_un) {
    auto r = boucle_avec_etape();
    // Bit 2 sends this lone cell east to (31, 3), which was given no direction: a dead end away
    // from the valid loop.
    r->cellule(30, 3).directions = 2;
    const execution e = lancer({"verifier", enregistrer(*r, "impasse.orw")});
    EXPECT_EQ(e.statut, 1);
    // The whole output is this one sentence; a network that fails the check is a result, so it
    // goes to standard output.
    EXPECT_EQ(e.sortie, "La case (30, 3) pointe sur (31, 3) qui n'a aucune direction possible.\n");
}

TEST_F(programme, arguments_manquants_ou_fichier_illisible_rendent_deux) {
    const std::string absent = (dossier / "absent.orw").string();
    // Wrong usage and an unreadable file share status 2: no path at all, an absent network,
    // distances without its output file, and distances complete but with an absent network.
    const std::vector<std::vector<std::string>> cas{
        {"verifier"},
        {"verifier", absent},
        {"distances", absent},
        {"distances", absent, (dossier / "d.json").string()},
    };
    for (const auto& arguments : cas) {
        // The second argument is read only if there is one, since the first case holds just the
        // subcommand.
        SCOPED_TRACE(arguments.size() > 1 ? arguments[0] + " " + arguments[1] : arguments[0]);
        const execution e = lancer(arguments);
        EXPECT_EQ(e.statut, 2);
        EXPECT_FALSE(e.erreurs.empty());
        EXPECT_EQ(e.sortie, "");
    }
}

TEST_F(programme, distances_ecrit_chaque_case_avec_tables_dans_l_ordre_des_colonnes) {
    const std::string json = (dossier / "distances.json").string();
    const execution e = lancer({"distances", enregistrer(*boucle_avec_etape(), "boucle.orw"), json});
    EXPECT_EQ(e.statut, 0) << e.erreurs;
    // Les clés dans l'ordre des champs, les cases dans l'ordre de la grille.
    EXPECT_EQ(nlohmann::ordered_json::parse(contenu(json)), nlohmann::ordered_json::parse(R"({"cases":[
        {"abscisse":0,"ordonnee":0,"etapes":[[[4,4]]],"arrets_bus":null,"arrets_tram":null},
        {"abscisse":0,"ordonnee":1,"etapes":[[[1,1]]],"arrets_bus":null,"arrets_tram":null},
        {"abscisse":1,"ordonnee":0,"etapes":[[[3,3]]],"arrets_bus":null,"arrets_tram":null},
        {"abscisse":1,"ordonnee":1,"etapes":[[[2,2]]],"arrets_bus":null,"arrets_tram":null}]})"));
}

TEST_F(programme, distances_indefinies_ecrivent_le_fichier_et_les_deux_textes) {
    auto r = boucle_avec_etape();
    // Seconde boucle, inaccessible depuis la première, portant l'arrêt de bus n°1.
    r->redimensionner_arrets_bus(1);
    // Same clockwise pattern as the first loop, moved to columns and rows 10 and 11, with no road
    // between the two.
    r->cellule(10, 10).directions = 2;
    r->cellule(11, 10).directions = 4;
    r->cellule(11, 11).directions = 8;
    r->cellule(10, 11).directions = 1;
    // The stop covers two cells of the loop, while its own record below keeps (10, 10) as its
    // position.
    r->cellule(10, 10).num_arret_bus = 1;
    r->cellule(11, 10).num_arret_bus = 1;
    r->arrets_bus[0].abscisse = 10;
    r->arrets_bus[0].ordonnee = 10;
    const std::string json = (dossier / "distances.json").string();
    const execution e = lancer({"distances", enregistrer(*r, "deux_boucles.orw"), json});
    // Status 1 reports the undefined distances, yet the file is written and is read back below.
    EXPECT_EQ(e.statut, 1);
    EXPECT_EQ(e.erreurs,
              "La case (0, 0) a une distance à un arrêt de bus indéfinie.\n"
              "Le réseau n'est pas connexe : une distance à un arrêt de bus n'a pas pu être définie !\n");
    const nlohmann::json cases = nlohmann::json::parse(contenu(json)).at("cases");
    // Finds a cell by its coordinates, so the checks do not depend on its rank in the file. An
    // absent cell gives a null value, which cannot satisfy them.
    const auto case_en = [&](int abscisse, int ordonnee) {
        for (const nlohmann::json& c : cases)
            if (c.at("abscisse") == abscisse && c.at("ordonnee") == ordonnee) return c;
        return nlohmann::json();
    };
    // 32767 marks a distance that could not be defined: the first loop never reaches the stop.
    EXPECT_EQ(case_en(0, 0), nlohmann::json::parse(
                                 R"({"abscisse":0,"ordonnee":0,"etapes":[[[4,4]]],"arrets_bus":[[32767]],"arrets_tram":null})"));
    // The reverse holds in the second loop, which never reaches the stage. From (10, 11) the way
    // north leads to the stop at (10, 10) in one step.
    EXPECT_EQ(case_en(10, 11).at("etapes"), nlohmann::json::parse("[[[32767,32767]]]"));
    EXPECT_EQ(case_en(10, 11).at("arrets_bus"), nlohmann::json::parse("[[1]]"));
}

TEST_F(programme, distances_sur_un_reseau_invalide_donne_la_cause_sans_ecrire) {
    auto r = boucle_avec_etape();
    r->cellule(30, 3).directions = 2;
    const fs::path json = dossier / "distances.json";
    const execution e = lancer({"distances", enregistrer(*r, "impasse.orw"), json.string()});
    EXPECT_EQ(e.statut, 1);
    EXPECT_EQ(e.erreurs, "La case (30, 3) pointe sur (31, 3) qui n'a aucune direction possible.\n");
    // The network is checked before any output, so a refused one leaves no file behind.
    EXPECT_FALSE(fs::exists(json));
}
