// Petits réseaux dessinés pour les tests.
#pragma once

#include <memory>
#include <string>

#include "model/ormelune.hpp"

namespace ormelune_tests {

std::string chemin_source(const std::string& relatif);

}  // namespace ormelune_tests
