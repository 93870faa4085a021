// Contrôle d'intégrité des données d'un réseau.
#pragma once

#include <string>

#include "model/ormelune.hpp"

namespace ormelune_core {

// Les messages trouvés, chacun terminé par un saut de ligne ; vide quand tout est correct.
// Ne modifie que les marques de visite des feux, remises à zéro à la fin.
std::string verifier_integrite(ormelune& reseau);

constexpr const char* TITRE_ERREURS_INTEGRITE = "Erreurs d'intégrité trouvées dans le réseau";

}  // namespace ormelune_core
