// Les commandes d'ormelune-sim.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "model/ormelune.hpp"

namespace ormelune_cli {

constexpr int SORTIE_SUCCES = 0;
constexpr int SORTIE_ECHEC = 1;
constexpr int SORTIE_USAGE = 2;

using arguments = std::vector<std::string>;

int executer(int argc, char** argv);
int executer(const arguments& args, std::ostream& sortie, std::ostream& erreurs);

// Ouvre un réseau ; en cas d'échec, écrit le message du programme sur « erreurs » et rend nullptr.
std::unique_ptr<ormelune_core::ormelune> charger_reseau(const std::string& chemin, std::ostream& erreurs);

// Une fonction par commande, chacune dans son fichier commande_<nom>.cpp.
int commande_convertir(const arguments& args, std::ostream& sortie, std::ostream& erreurs);
int commande_integrite(const arguments& args, std::ostream& sortie, std::ostream& erreurs);
int commande_verifier(const arguments& args, std::ostream& sortie, std::ostream& erreurs);
int commande_distances(const arguments& args, std::ostream& sortie, std::ostream& erreurs);
int commande_simuler(const arguments& args, std::ostream& sortie, std::ostream& erreurs);
int commande_exemples(const arguments& args, std::ostream& sortie, std::ostream& erreurs);

}  // namespace ormelune_cli
