// Les cas de tests/cas/<nom>/ : une ligne de commande d'ormelune-sim (chemins relatifs au dépôt),
// la sortie attendue, le statut attendu et, s'il y a lieu, les erreurs attendues, au caractère près ;
// les chemins que les textes nomment s'y écrivent relatifs au dépôt.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "commun/programme.hpp"

namespace fs = std::filesystem;

namespace {

using ormelune_tests::contenu;

std::vector<std::string> mots(const std::string& ligne) {
    std::istringstream flux(ligne);
    std::vector<std::string> resultat;
    for (std::string mot; flux >> mot;) resultat.push_back(mot);
    return resultat;
}

struct cas : ormelune_tests::programme {};

TEST_F(cas, chaque_cas_donne_exactement_sa_sortie_ses_erreurs_et_son_statut) {
    const fs::path racine = ORMELUNE_SOURCE;
    std::vector<fs::path> dossiers;
    for (const fs::directory_entry& e : fs::directory_iterator(racine / "tests" / "cas"))
        if (e.is_directory()) dossiers.push_back(e.path());
    std::sort(dossiers.begin(), dossiers.end());
    ASSERT_FALSE(dossiers.empty());
    for (const fs::path& d : dossiers) {
        SCOPED_TRACE(d.filename().string());
        std::vector<std::string> arguments = mots(contenu(d / "commande"));
        for (std::string& a : arguments)
            if (a.starts_with("examples/") || a.starts_with("tests/")) a = (racine / a).string();
        ormelune_tests::execution e = lancer(arguments);
        for (std::string* texte : {&e.sortie, &e.erreurs})
            for (std::size_t i; (i = texte->find(racine.string() + "/")) != std::string::npos;)
                texte->erase(i, racine.string().size() + 1);
        EXPECT_EQ(e.statut, std::stoi(contenu(d / "statut")));
        EXPECT_EQ(e.sortie, contenu(d / "sortie"));
        if (fs::exists(d / "erreurs")) {
            EXPECT_EQ(e.erreurs, contenu(d / "erreurs"));
        }
    }
}

}  // namespace
