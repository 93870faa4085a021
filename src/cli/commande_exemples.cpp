// exemples : construit les réseaux d'exemple et les enregistre dans un dossier.
#include <filesystem>
#include <ostream>
#include <system_error>

#include "cli/commandes.hpp"
#include "files/fichier_reseau.hpp"
#include "edition/constructeur.hpp"

namespace ormelune_cli {

using namespace ormelune_core;
using namespace ormelune_edition;

int commande_exemples(const arguments& args, std::ostream& sortie, std::ostream& erreurs) {
    if (args.size() != 1) {
        erreurs << "Usage : ormelune-sim exemples DOSSIER\n";
        return SORTIE_USAGE;
    }
    const std::filesystem::path dossier(args[0]);
    std::error_code erreur;
    std::filesystem::create_directories(dossier, erreur);
    if (erreur || !std::filesystem::is_directory(dossier)) {
        erreurs << "Impossible de créer le dossier " << dossier.string() << "\n";
        return SORTIE_ECHEC;
    }
    for (const exemple& e : EXEMPLES) {
        const std::string chemin = (dossier / std::string(e.fichier)).string();
        const auto reseau = e.construire();
        if (!reseau) {
            erreurs << "Construction impossible : " << e.fichier << "\n";
            return SORTIE_ECHEC;
        }
        if (!enregistrer_reseau(*reseau, chemin)) {
            erreurs << "Impossible d'enregistrer " << chemin << "\n";
            return SORTIE_ECHEC;
        }
        sortie << chemin << "\n";
    }
    return SORTIE_SUCCES;
}

}  // namespace ormelune_cli
