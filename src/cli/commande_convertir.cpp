// convertir : lit un réseau de n'importe quelle disposition et l'écrit en disposition 848.
#include <ostream>

#include "cli/commandes.hpp"
#include "files/fichier_reseau.hpp"

namespace ormelune_cli {

int commande_convertir(const arguments& args, std::ostream&, std::ostream& erreurs) {
    if (args.size() != 2) {
        erreurs << "Usage : ormelune-sim convertir ENTREE.orw SORTIE.orw\n";
        return SORTIE_USAGE;
    }
    const auto reseau = charger_reseau(args[0], erreurs);
    if (!reseau) return SORTIE_USAGE;
    if (!ormelune_core::enregistrer_reseau(*reseau, args[1])) {
        erreurs << "Impossible de créer le fichier\n";
        return SORTIE_USAGE;
    }
    return SORTIE_SUCCES;
}

}  // namespace ormelune_cli
