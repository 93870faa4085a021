// distances : valide le réseau, calcule les distances de chaque case et les écrit en JSON.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <fstream>
#include <ostream>
#include <string>

#include "cli/commandes.hpp"
#include "engine/distances.hpp"
#include "engine/preparation.hpp"
#include "engine/validation.hpp"

namespace ormelune_cli {

using namespace ormelune_core;
using json = nlohmann::ordered_json;

namespace {

// [[v, …par colonne…], …par ligne…], chaque v étant un entier ou, en largeur 2, une paire.
json table(const table_distances& t) {
    // A table that is not present becomes JSON null, so every case written keeps the same three
    // keys even when it has, for instance, stage distances but no tram ones.
    if (!t.presente()) return nullptr;
    json lignes = json::array();
    for (int l = 0; l < t.lignes(); ++l) {
        json colonnes = json::array();
        for (int c = 0; c < t.colonnes(); ++c) {
            // With a width of 1 the value goes in as a bare integer; otherwise the k values are
            // wrapped in an inner array, so a width of 2 gives [[[4,7],…],…]. A reader has to
            // allow for both shapes.
            if (t.largeur() == 1) {
                colonnes.push_back(t(l, c));
                continue;
            }
            json valeurs = json::array();
            for (int k = 0; k < t.largeur(); ++k) valeurs.push_back(t(l, c, k));
            colonnes.push_back(std::move(valeurs));
        }
        lignes.push_back(std::move(colonnes));
    }
    return lignes;
}

// Les cases qui ont au moins une table, dans l'ordre de la grille.
json distances(const ormelune& reseau) {
    json cases = json::array();
    for (const voie& v : reseau.cases) {
        // Cases without any table are left out, so the position of an entry in the array says
        // nothing about its place in the grid; that is why the coordinates are written with it.
        if (!v.distances_etapes.presente() && !v.distances_arrets_bus.presente() && !v.distances_arrets_tram.presente())
            continue;
        const int i = reseau.indice_case(v);
        // The index runs along the ordinate first: the quotient is the abscissa and the remainder
        // the ordinate. If NB_LIGNES were 10, index 37 would give abscissa 3 and ordinate 7.
        cases.push_back({{"abscisse", i / NB_LIGNES},
                         {"ordonnee", i % NB_LIGNES},
                         {"etapes", table(v.distances_etapes)},
                         {"arrets_bus", table(v.distances_arrets_bus)},
                         {"arrets_tram", table(v.distances_arrets_tram)}});
    }
    return {{"cases", std::move(cases)}};
}

}  // namespace

int commande_distances(const arguments& args, std::ostream& sortie, std::ostream& erreurs) {
    CLI::App app;
    std::string chemin;
    std::string chemin_json;
    app.add_option("reseau", chemin)->required();
    app.add_option("sortie", chemin_json)->required();
    if (const auto fin = analyser(app, args, "distances", sortie, erreurs)) return *fin;

    const auto reseau = charger_reseau(chemin, erreurs);
    if (!reseau) return SORTIE_USAGE;
    const resultat_validation validation = verifier_reseau(*reseau);
    // An invalid network stops here, before any table is prepared; the status differs from that of
    // a file that could not be loaded.
    if (!validation.correct) {
        erreurs << validation.message << "\n";
        return SORTIE_ECHEC;
    }
    // The tables must exist before calculer_distances runs, and a refusal is reported as a lack of
    // memory.
    if (!preparer_tables_distances(*reseau)) {
        erreurs << "Mémoire insuffisante !\n";
        return SORTIE_USAGE;
    }
    calculer_distances(*reseau);
    int genre = 0;
    // The verdict is only kept for now: the JSON is written even when a distance is undefined, and
    // the failure is reported after that.
    const bool definies = verifier_distances(*reseau, genre);

    std::ofstream fichier(chemin_json, std::ios::binary | std::ios::trunc);
    if (!fichier) {
        erreur_fichier(erreurs, chemin_json, "Impossible de créer le fichier");
        return SORTIE_USAGE;
    }
    fichier << distances(*reseau).dump() << "\n";
    // The stream buffers its output, so flushing before the test lets a failed write, on a full
    // disk for example, show up while it can still change the status.
    if (!fichier.flush()) {
        erreur_fichier(erreurs, chemin_json, "Erreur d'écriture du fichier");
        return SORTIE_USAGE;
    }
    // The place of the undefined distance is read from the network and its kind from the variable
    // passed to verifier_distances. The status is a failure although the file has been written.
    if (!definies) {
        erreurs << texte_etat_distance_indefinie(reseau->abscisse_distance_indefinie, reseau->ordonnee_distance_indefinie,
                                                 genre)
                << "\n"
                << texte_message_distance_indefinie(genre) << "\n";
        return SORTIE_ECHEC;
    }
    return SORTIE_SUCCES;
}

}  // namespace ormelune_cli
