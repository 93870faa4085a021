// exemples : construit les réseaux d'exemple et les enregistre dans un dossier.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <ostream>
#include <system_error>

#include "cli/commandes.hpp"
#include "edition/constructeur.hpp"
#include "files/fichier_reseau.hpp"

namespace ormelune_cli {

using namespace ormelune_core;
using namespace ormelune_edition;

// Creates the folder, then builds and saves the entries of EXEMPLES in order. The first failure
// ends the command, and files saved before it stay in place.
int commande_exemples(const arguments& args, std::ostream& sortie, std::ostream& erreurs) {
    CLI::App app;
    std::string nom_dossier;
    app.add_option("dossier", nom_dossier)->required();
    if (const auto fin = analyser(app, args, "exemples", sortie, erreurs)) return *fin;

    const std::filesystem::path dossier(nom_dossier);
    std::error_code erreur;
    // With an error_code, failure is reported through the variable instead of an exception, and a
    // folder that already exists is not an error, so the command can be run again on it.
    std::filesystem::create_directories(dossier, erreur);
    if (erreur || !std::filesystem::is_directory(dossier)) {
        erreur_fichier(erreurs, dossier.string(), "Impossible de créer le dossier");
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
            erreur_fichier(erreurs, chemin, "Impossible d'enregistrer le fichier");
            return SORTIE_ECHEC;
        }
        // The path is printed only once the save has succeeded, so the output lists exactly the
        // files written.
        sortie << chemin << "\n";
    }
    return SORTIE_SUCCES;
}

}  // namespace ormelune_cli
