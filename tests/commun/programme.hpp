// Lancer ormelune-sim depuis un test : statut, sortie et erreurs, dans un dossier temporaire propre au test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/ormelune.hpp"

namespace ormelune_tests {

struct execution {
    int statut = -1;
    std::string sortie;
    std::string erreurs;
};

std::string contenu(const std::filesystem::path& chemin);

// Un dossier temporaire par test, effacé à la fin ; « lancer » y garde les sorties du programme.
struct programme : ::testing::Test {
    std::filesystem::path dossier;

    void SetUp() override;
    void TearDown() override;

    execution lancer(const std::vector<std::string>& arguments) const;
    // Enregistre le réseau dans le dossier et rend le chemin du fichier.
    std::string enregistrer(const ormelune_core::ormelune& reseau, const std::string& nom) const;
};

}  // namespace ormelune_tests
