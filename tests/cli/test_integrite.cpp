// ormelune-sim integrite : sortie, erreurs et statut du programme sur un fichier de réseau.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commun/programme.hpp"
#include "commun/reseaux_de_test.hpp"
#include "files/fichier_reseau.hpp"

using namespace ormelune_core;
namespace fs = std::filesystem;

namespace {

// Chaque test a son dossier : les tests tournent en parallèle avec ceux des autres.
struct programme_integrite : ormelune_tests::programme {
    // Every run of this fixture goes through the one subcommand, with the network path as its only
    // argument, so the tests differ only by the file they hand over.
    ormelune_tests::execution lancer_integrite(const std::string& reseau) const { return lancer({"integrite", reseau}); }
};

using ormelune_tests::reseau_propre;

}  // namespace

// Silence is part of the contract: both streams must be empty, not merely free of defects.
TEST_F(programme_integrite, un_reseau_propre_ne_sort_rien_et_reussit) {
    const ormelune_tests::execution e = lancer_integrite(enregistrer(*reseau_propre(), "propre.orw"));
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
    // The expected text shows -56 for this 200: the value is printed as a signed byte, and 200 -
    // 256 = -56.
    r->feux[0].etat = 200;
    const ormelune_tests::execution e = lancer_integrite(enregistrer(*r, "fautif.orw"));
    EXPECT_EQ(e.statut, 1);
    // The comparison is exact, so the order counts too: general settings, then cells, then lights.
    // The single bad state appears twice, once through cell (3,4) and once through the light's own
    // entry.
    EXPECT_EQ(e.sortie, "La durée du feu rouge par défaut est incorrecte (-1)\n"
                        "Case (3,4) Feu Est: état incorrect (-56)\n"
                        "Feu n°1: état incorrect (-56)\n");
    EXPECT_EQ(e.erreurs, "");
}

// Status 2 keeps an unreadable file apart from the status 1 of a network with defects.
TEST_F(programme_integrite, un_fichier_absent_est_signale_sur_les_erreurs_avec_le_statut_2) {
    const ormelune_tests::execution e = lancer_integrite((dossier / "absent.orw").string());
    EXPECT_EQ(e.statut, 2);
    EXPECT_EQ(e.sortie, "");
    EXPECT_NE(e.erreurs.find("Impossible d'ouvrir le fichier"), std::string::npos) << e.erreurs;
}
