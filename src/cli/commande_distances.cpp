// distances : valide le réseau, calcule les distances de chaque case et les écrit en JSON.
#include <fstream>
#include <ostream>
#include <string>

#include "cli/commandes.hpp"
#include "engine/distances.hpp"
#include "engine/preparation.hpp"
#include "engine/validation.hpp"

namespace ormelune_cli {

using namespace ormelune_core;

namespace {

// [[v, …par colonne…], …par ligne…], chaque v étant un entier ou, en largeur 2, une paire.
void ecrire_table(std::ostream& json, const table_distances& t) {
    if (!t.presente()) {
        json << "null";
        return;
    }
    json << '[';
    for (int l = 0; l < t.lignes(); ++l) {
        json << (l ? ",[" : "[");
        for (int c = 0; c < t.colonnes(); ++c) {
            if (c) json << ',';
            if (t.largeur() == 1) {
                json << t(l, c);
                continue;
            }
            json << '[';
            for (int k = 0; k < t.largeur(); ++k) json << (k ? "," : "") << t(l, c, k);
            json << ']';
        }
        json << ']';
    }
    json << ']';
}

void ecrire_distances(std::ostream& json, const ormelune& reseau) {
    json << "{\"cases\":[";
    bool premiere = true;
    for (const voie& v : reseau.cases) {
        if (!v.distances_etapes.presente() && !v.distances_arrets_bus.presente() && !v.distances_arrets_tram.presente())
            continue;
        json << (premiere ? "\n" : ",\n");
        premiere = false;
        const int i = reseau.indice_case(v);
        json << "{\"abscisse\":" << i / NB_LIGNES << ",\"ordonnee\":" << i % NB_LIGNES << ",\"etapes\":";
        ecrire_table(json, v.distances_etapes);
        json << ",\"arrets_bus\":";
        ecrire_table(json, v.distances_arrets_bus);
        json << ",\"arrets_tram\":";
        ecrire_table(json, v.distances_arrets_tram);
        json << '}';
    }
    json << "\n]}\n";
}

}  // namespace

int commande_distances(const arguments& args, std::ostream&, std::ostream& erreurs) {
    if (args.size() != 2) {
        erreurs << "Usage : ormelune-sim distances RESEAU.orw SORTIE.json\n";
        return SORTIE_USAGE;
    }
    const auto reseau = charger_reseau(args[0], erreurs);
    if (!reseau) return SORTIE_USAGE;
    const resultat_validation validation = verifier_reseau(*reseau);
    if (!validation.correct) {
        erreurs << validation.message << "\n";
        return SORTIE_ECHEC;
    }
    if (!preparer_tables_distances(*reseau)) {
        erreurs << "Mémoire insuffisante !\n";
        return SORTIE_USAGE;
    }
    calculer_distances(*reseau);
    int genre = 0;
    const bool definies = verifier_distances(*reseau, genre);

    std::ofstream fichier(args[1], std::ios::binary | std::ios::trunc);
    if (fichier) ecrire_distances(fichier, *reseau);
    if (!fichier || !fichier.flush()) {
        erreurs << "Impossible d'écrire le fichier " << args[1] << "\n";
        return SORTIE_USAGE;
    }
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
