// Un petit réseau aux distances connues, pour les fenêtres de distances (tests de la vue et de
// la fenêtre).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "commun/reseaux_de_test.hpp"
#include "engine/distances.hpp"
#include "engine/preparation.hpp"

namespace ormelune_tests {

// Un anneau à sens unique de douze cases, étape 1 en (0, 0), étape 2 en (4, 2) ; (2, 0) sort dans
// les quatre directions, mais le Nord et le Sud ne mènent nulle part. La case (0, 1) est réservée
// aux bus : l'étape 1 n'est joignable que par les véhicules prioritaires. L'arrêt de bus 1 est en
// (3, 2), l'arrêt 2 n'est pas placé. Une voie de tram droite (0, 5)–(5, 5), arrêt de tram en (5, 5).
inline std::unique_ptr<ormelune_core::ormelune> anneau_distances() {
    auto r = reseau_depuis_texte(
        "E>+>v\n"
        "^   v\n"
        "^<<<O\n"
        "\n"
        "\n"
        "------\n");
    r->cellule(0, 1).passage_bus = 1;
    r->redimensionner_arrets_bus(2);
    EXPECT_EQ(r->ajouter_case_arret_bus(3, 2), 1);
    r->redimensionner_arrets_tram(1);
    EXPECT_EQ(r->ajouter_case_arret_tram(5, 5), 1);
    return r;
}

// Les distances calculées comme au démarrage d'une partie, sans les éléments mobiles.
inline void calculer_distances_anneau(ormelune_core::ormelune& r) {
    ASSERT_TRUE(ormelune_core::preparer_tables_distances(r));
    ormelune_core::calculer_distances(r);
    r.simulation_preparee = 1;
}

}  // namespace ormelune_tests
