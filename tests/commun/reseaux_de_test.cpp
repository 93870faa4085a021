// Petits réseaux dessinés pour les tests.
#include "commun/reseaux_de_test.hpp"

namespace ormelune_tests {

std::string chemin_source(const std::string& relatif) { return std::string(ORMELUNE_SOURCE) + "/" + relatif; }

}  // namespace ormelune_tests
