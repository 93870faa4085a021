// ormelune-sim integrite : sortie, erreurs et statut du programme sur un fichier de réseau.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "files/fichier_reseau.hpp"

using namespace ormelune_core;
namespace fs = std::filesystem;

namespace {

struct execution {
    int statut = -1;
    std::string sortie;
    std::string erreurs;
};

std::string contenu(const fs::path& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Un dossier à soi par exécutable : les tests tournent en parallèle avec ceux des autres.
struct programme_integrite : ::testing::Test {
    fs::path dossier = fs::temp_directory_path() / ("ormelune_integrite_" + std::to_string(::getpid()));

    void SetUp() override { fs::create_directories(dossier); }
    void TearDown() override { fs::remove_all(dossier); }

    execution lancer(const fs::path& reseau) const {
        const fs::path sortie = dossier / "sortie.txt";
        const fs::path erreurs = dossier / "erreurs.txt";
        const std::string commande = std::string("'") + ORMELUNE_SIM + "' integrite '" + reseau.string() + "' >'" +
                                     sortie.string() + "' 2>'" + erreurs.string() + "'";
        const int brut = std::system(commande.c_str());
        execution e;
        e.statut = WIFEXITED(brut) ? WEXITSTATUS(brut) : -1;
        e.sortie = contenu(sortie);
        e.erreurs = contenu(erreurs);
        return e;
    }

    fs::path enregistrer(const ormelune& r, const std::string& nom) const {
        const fs::path chemin = dossier / nom;
        EXPECT_TRUE(enregistrer_reseau(r, chemin.string()));
        return chemin;
    }
};

std::unique_ptr<ormelune> reseau_propre() {
    auto r = std::make_unique<ormelune>(false);
    r->redimensionner_etapes(2);
    r->creer_etape(0, 0);
    r->creer_etape(1, 0);
    r->nb_vehicules = 120;
    return r;
}

}  // namespace

TEST_F(programme_integrite, un_reseau_propre_ne_sort_rien_et_reussit) {
    const execution e = lancer(enregistrer(*reseau_propre(), "propre.orw"));
    EXPECT_EQ(e.statut, 0);
    EXPECT_EQ(e.sortie, "");
    EXPECT_EQ(e.erreurs, "");
}

TEST_F(programme_integrite, les_defauts_sortent_sur_la_sortie_standard_avec_le_statut_1) {
    auto r = reseau_propre();
    r->duree_feu_rouge = -1;
    r->redimensionner_feux(1);
    r->creer_feu(3, 4, EST);
    r->cellule(3, 4).priorite_de(EST) = PRIORITE_FEU;
    r->feux[0].etat = 200;
    const execution e = lancer(enregistrer(*r, "fautif.orw"));
    EXPECT_EQ(e.statut, 1);
    EXPECT_EQ(e.sortie, "La durée du feu rouge par défaut est incorrecte (-1)\n"
                        "Case (3,4) Feu Est: état incorrect (-56)\n"
                        "Feu n°1: état incorrect (-56)\n");
    EXPECT_EQ(e.erreurs, "");
}

TEST_F(programme_integrite, un_fichier_absent_est_signale_sur_les_erreurs_avec_le_statut_2) {
    const execution e = lancer(dossier / "absent.orw");
    EXPECT_EQ(e.statut, 2);
    EXPECT_EQ(e.sortie, "");
    EXPECT_NE(e.erreurs.find("Impossible d'ouvrir le fichier"), std::string::npos) << e.erreurs;
}
