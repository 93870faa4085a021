// integrite : affiche le texte du contrôle d'intégrité ; statut 0 s'il est vide.
#include <ostream>

#include "cli/commandes.hpp"
#include "files/integrite.hpp"

namespace ormelune_cli {

int commande_integrite(const arguments& args, std::ostream& sortie, std::ostream& erreurs) {
    if (args.size() != 1) {
        erreurs << "Usage : ormelune-sim integrite RESEAU.orw\n";
        return SORTIE_USAGE;
    }
    const auto reseau = charger_reseau(args[0], erreurs);
    if (!reseau) return SORTIE_USAGE;
    const std::string messages = ormelune_core::verifier_integrite(*reseau);
    sortie << messages;
    return messages.empty() ? SORTIE_SUCCES : SORTIE_ECHEC;
}

}  // namespace ormelune_cli
