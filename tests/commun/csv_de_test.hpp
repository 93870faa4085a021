// Relecture des fichiers CSV qu'exportent la fenêtre et ormelune-sim.
#pragma once

#include <string>
#include <vector>

namespace ormelune_tests {

using tableau_csv = std::vector<std::vector<std::string>>;

// La marque UTF-8 en tête et la fin de ligne finale sont vérifiées ; puis une ligne par
// enregistrement, cellules séparées par « ; ».
tableau_csv relire_csv(const std::string& texte);

}  // namespace ormelune_tests
