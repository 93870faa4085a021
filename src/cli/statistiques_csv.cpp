// Les statistiques d'une partie d'ormelune-sim écrites en CSV.
#include "cli/statistiques_csv.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>

#include "cli/etude.hpp"
#include "vue/statistiques_csv.hpp"

namespace ormelune_cli {

using namespace ormelune_core;
using namespace ormelune_vue;

namespace {

// Writes the statistics of a game as four CSV files in one folder. preparer comes first, as it
// records the folder; relever then stores the counters turn by turn in memory, and ecrire produces
// the files from those records and from the network it is given. Each file is first composed in
// memory in the spreadsheet format, because the simple format is obtained by converting the
// complete text.
bool ecrire_fichier(const std::filesystem::path& chemin, const std::function<void(std::ostream&)>& contenu,
                    bool simple, std::ostream& erreurs) {
    std::ofstream fichier(chemin, std::ios::binary | std::ios::trunc);
    if (fichier) {
        std::ostringstream tableur;
        contenu(tableur);
        fichier << (simple ? tableau_simple(tableur.str()) : tableur.str());
        // Closing here flushes the buffer, so a write that fails late also sets the stream's error
        // state. The test below thus covers opening, writing and closing.
        fichier.close();
    }
    if (!fichier) {
        erreurs << "Impossible de créer le fichier " << chemin.string() << "\n";
        return false;
    }
    return true;
}

}  // namespace

bool statistiques_csv::preparer(const std::string& dossier, std::ostream& erreurs) {
    dossier_ = dossier;
    std::error_code erreur;
    std::filesystem::create_directories(dossier, erreur);
    // The result of create_directories is not used, since it is also false when the folder already
    // exists. Checking the path itself accepts an existing folder and refuses an ordinary file of
    // that name.
    if (!std::filesystem::is_directory(dossier, erreur)) {
        erreurs << "Impossible de créer le dossier " << dossier << "\n";
        return false;
    }
    return true;
}

void statistiques_csv::relever(const ormelune& reseau, int tour) {
    // Copies the counters, because the network goes on changing with the next turns.
    evolution_.push_back({tour, reseau.nb_deplaces, reseau.nb_arrives, reseau.nb_sortis});
}

bool statistiques_csv::ecrire(const ormelune& reseau, std::ostream& erreurs, bool simple) const {
    const std::filesystem::path dossier(dossier_);
    // Les trajets qu'une voiture au moins a parcourus, dans l'ordre des étapes de départ puis d'arrivée.
    std::set<std::pair<int, int>> trajets;
    // The set removes duplicates and sorts the pairs. Vehicles that have not moved, or whose start
    // and arrival are the same, add no trip.
    for (const vehicule& c : reseau.vehicules)
        if (c.distance > 0 && c.etape_depart != c.etape_arrivee) trajets.emplace(c.etape_depart, c.etape_arrivee);
    // The && chain stops at the first file that fails; those already written stay in the folder.
    return ecrire_fichier(
               dossier / "evolution.csv", [&](std::ostream& s) { ecrire_evolution_csv(s, evolution_); }, simple, erreurs) &&
           ecrire_fichier(
               dossier / "etapes.csv", [&](std::ostream& s) { ecrire_etapes_csv(s, ecarts_etapes(reseau)); }, simple, erreurs) &&
           ecrire_fichier(
               dossier / "composition.csv",
               [&](std::ostream& s) { ecrire_composition_csv(s, calculer_composition(reseau)); }, simple, erreurs) &&
           ecrire_fichier(
               dossier / "trafic.csv",
               [&](std::ostream& s) {
                   // Toutes les étapes ensemble, case par case ; puis, pour chaque trajet,
                   // les cases qu'il a touchées (une case absente y vaut 0).
                   ecrire_entete_trafic_csv(s);
                   ecrire_trafic_csv(s, reseau, 0, 0, true);
                   for (const auto& [depart, arrivee] : trajets) ecrire_trafic_csv(s, reseau, depart, arrivee, false);
               }, simple, erreurs);
}

}  // namespace ormelune_cli
