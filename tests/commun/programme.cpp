// Lancer ormelune-sim depuis un test.
#include "commun/programme.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "files/fichier_reseau.hpp"

namespace fs = std::filesystem;

namespace ormelune_tests {

// Binary mode keeps the bytes as written. A file that cannot be opened gives an empty string, not
// an error.
std::string contenu(const fs::path& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void programme::SetUp() {
    // The process number separates test programs running at the same time, and the counter
    // separates folders within one process.
    static std::atomic<int> compteur{0};
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dossier = fs::temp_directory_path() /
              ("ormelune_" + std::string(test->name()) + "_" + std::to_string(::getpid()) + "_" + std::to_string(compteur++));
    fs::create_directories(dossier);
}

void programme::TearDown() { fs::remove_all(dossier); }

namespace {
// Entre apostrophes pour le shell ; une apostrophe du texte se referme et se rouvre autour.
std::string cite(const std::string& texte) {
    // For example, l'eau becomes 'l'\''eau'.
    std::string cite = "'";
    for (const char c : texte) cite += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return cite + "'";
}
}  // namespace

// Both streams go to fixed file names that each call overwrites, but their text is copied into the
// result, so earlier results stay valid.
execution programme::lancer(const std::vector<std::string>& arguments) const {
    std::string commande = cite(ORMELUNE_SIM);
    for (const std::string& a : arguments) commande += " " + cite(a);
    const fs::path sortie = dossier / "sortie.txt";
    const fs::path erreurs = dossier / "erreurs.txt";
    // An empty input keeps the program from waiting for an answer.
    commande += " </dev/null >" + cite(sortie.string()) + " 2>" + cite(erreurs.string());
    const int brut = std::system(commande.c_str());
    execution e;
    // -1 means that the shell did not end normally, so it matches no real exit status.
    e.statut = WIFEXITED(brut) ? WEXITSTATUS(brut) : -1;
    e.sortie = contenu(sortie);
    e.erreurs = contenu(erreurs);
    return e;
}

// The path is returned even if saving failed; the failure is only recorded against the test.
std::string programme::enregistrer(const ormelune_core::ormelune& reseau, const std::string& nom) const {
    const fs::path chemin = dossier / nom;
    EXPECT_TRUE(ormelune_core::enregistrer_reseau(reseau, chemin.string()));
    return chemin.string();
}

}  // namespace ormelune_tests
