// integrite : affiche le texte du contrôle d'intégrité ; statut 0 s'il est vide.
#include <CLI/CLI.hpp>

#include <ostream>

#include "cli/commandes.hpp"
#include "files/integrite.hpp"

namespace ormelune_cli {

int commande_integrite(const arguments& args, std::ostream& sortie, std::ostream& erreurs) {
    CLI::App app;
    std::string chemin;
    app.add_option("reseau", chemin)->required();
    if (const auto fin = analyser(app, args, "integrite", sortie, erreurs)) return *fin;

    const auto reseau = charger_reseau(chemin, erreurs);
    if (!reseau) return SORTIE_USAGE;
    // The text itself decides the status: empty means success, anything else failure. It is
    // written as it comes, with no newline added, so an empty result prints nothing at all.
    const std::string messages = ormelune_core::verifier_integrite(*reseau);
    sortie << messages;
    return messages.empty() ? SORTIE_SUCCES : SORTIE_ECHEC;
}

}  // namespace ormelune_cli
