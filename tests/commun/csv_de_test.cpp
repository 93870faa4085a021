// Relecture des fichiers CSV des exportations.
#include "commun/csv_de_test.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace ormelune_tests {

tableau_csv relire_csv(const std::string& texte) {
    EXPECT_EQ(texte.substr(0, 3), "\xEF\xBB\xBF");
    // Emptiness is tested first, since back() needs at least one character.
    EXPECT_FALSE(texte.empty() || texte.back() != '\n');
    tableau_csv t;
    // substr(3) would throw on a shorter text, and the checks above do not stop the function.
    std::istringstream lignes(texte.size() >= 3 ? texte.substr(3) : std::string());
    std::string ligne;
    while (std::getline(lignes, ligne)) {
        std::vector<std::string> cellules;
        std::size_t debut = 0;
        // Empty cells are kept: "a;;b" gives three. The text after the last separator is added
        // below.
        for (std::size_t fin; (fin = ligne.find(';', debut)) != std::string::npos; debut = fin + 1)
            cellules.push_back(ligne.substr(debut, fin - debut));
        cellules.push_back(ligne.substr(debut));
        t.push_back(cellules);
    }
    return t;
}

}  // namespace ormelune_tests
