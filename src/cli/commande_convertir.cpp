// convertir : lit un réseau de n'importe quelle disposition et l'écrit en disposition 848.
#include <CLI/CLI.hpp>

#include <ostream>

#include "cli/commandes.hpp"
#include "files/fichier_reseau.hpp"

namespace ormelune_cli {

using namespace ormelune_core;

// Loads the whole network before writing it out again, so a failed load returns before the
// destination is touched.
int commande_convertir(const arguments& args, std::ostream& sortie, std::ostream& erreurs) {
    CLI::App app;
    std::string entree;
    std::string destination;
    // The option keeps a reference to the string, which parsing fills in; both strings must
    // therefore outlive the parse.
    app.add_option("entree", entree)->required();
    app.add_option("sortie", destination)->required();
    if (const auto fin = analyser(app, args, "convertir", sortie, erreurs)) return *fin;

    const auto reseau = charger_reseau(entree, erreurs);
    if (!reseau) return SORTIE_USAGE;
    // Success returns at once, while both failures print their own message and leave the switch to
    // share one exit code.
    switch (enregistrer_reseau_statut(*reseau, destination)) {
    case statut_enregistrement::reussi: return SORTIE_SUCCES;
    case statut_enregistrement::creation_impossible:
        erreur_fichier(erreurs, destination, "Impossible de créer le fichier");
        break;
    case statut_enregistrement::ecriture_echouee:
        erreur_fichier(erreurs, destination, "Erreur d'écriture du fichier");
        break;
    }
    return SORTIE_USAGE;
}

}  // namespace ormelune_cli
