// verifier : valide le réseau et affiche « Réseau correct. » ou la cause du premier échec.
#include <CLI/CLI.hpp>

#include <ostream>

#include "cli/commandes.hpp"
#include "engine/validation.hpp"

namespace ormelune_cli {

int commande_verifier(const arguments& args, std::ostream& sortie, std::ostream& erreurs) {
    CLI::App app;
    std::string chemin;
    app.add_option("reseau", chemin)->required();
    if (const auto fin = analyser(app, args, "verifier", sortie, erreurs)) return *fin;

    const auto reseau = charger_reseau(chemin, erreurs);
    if (!reseau) return SORTIE_USAGE;
    const ormelune_core::resultat_validation r = ormelune_core::verifier_reseau(*reseau);
    sortie << r.message << "\n";
    return r.correct ? SORTIE_SUCCES : SORTIE_ECHEC;
}

}  // namespace ormelune_cli
