// verifier : valide le réseau et affiche « Réseau correct. » ou la cause du premier échec.
#include <ostream>

#include "cli/commandes.hpp"
#include "engine/validation.hpp"

namespace ormelune_cli {

int commande_verifier(const arguments& args, std::ostream& sortie, std::ostream& erreurs) {
    if (args.size() != 1) {
        erreurs << "Usage : ormelune-sim verifier RESEAU.orw\n";
        return SORTIE_USAGE;
    }
    const auto reseau = charger_reseau(args[0], erreurs);
    if (!reseau) return SORTIE_USAGE;
    const ormelune_core::resultat_validation r = ormelune_core::verifier_reseau(*reseau);
    sortie << r.message << "\n";
    return r.correct ? SORTIE_SUCCES : SORTIE_ECHEC;
}

}  // namespace ormelune_cli
