// rassembler : réunit en un seul tableau les lignes des parties jouées une à une, d'un ou de
// plusieurs dossiers (une machine chacun), dans l'ordre de leurs numéros.
#include <CLI/CLI.hpp>

#include <fstream>
#include <ostream>

#include "cli/commandes.hpp"
#include "cli/resultats.hpp"

namespace ormelune_cli {

int commande_rassembler(const arguments& args, std::ostream& sortie, std::ostream& erreurs) {
    CLI::App app;
    std::vector<std::string> dossiers;
    std::string destination;
    app.add_option("dossiers", dossiers)->required();
    app.add_option("--sortie", destination);
    if (const auto fin = analyser(app, args, "rassembler", sortie, erreurs)) return *fin;

    std::string tableau;
    const bool complet =
        rassembler_parties(std::vector<std::filesystem::path>(dossiers.begin(), dossiers.end()), tableau, erreurs);
    if (tableau.empty()) return SORTIE_ECHEC;
    if (destination.empty()) {
        sortie << tableau;
    } else {
        std::ofstream f(destination, std::ios::binary | std::ios::trunc);
        f << tableau;
        f.close();
        if (!f) {
            erreur_fichier(erreurs, destination, "Impossible de créer le fichier");
            return SORTIE_USAGE;
        }
    }
    return complet ? SORTIE_SUCCES : SORTIE_ECHEC;
}

}  // namespace ormelune_cli
