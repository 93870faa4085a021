// rassembler : réunit en un seul tableau les résultats des parties d'une étude jouées une à une,
// d'un ou de plusieurs dossiers (une machine chacun), dans l'ordre de leurs numéros, après les
// avoir confrontés au manifeste : chaque partie manquante, d'une autre étude ou d'un autre réseau
// est nommée, et le tableau n'est dit complet que s'il a toutes les parties.
#include <CLI/CLI.hpp>

#include <fstream>
#include <ostream>

#include "cli/commandes.hpp"
#include "cli/etude.hpp"

namespace ormelune_cli {

namespace fs = std::filesystem;

int commande_rassembler(const arguments& args, std::ostream& sortie, std::ostream& erreurs) {
    CLI::App app;
    std::vector<std::string> dossiers;
    std::string destination;
    std::string texte_format = "tableur";
    bool partiel = false;
    app.add_option("dossiers", dossiers)->required();
    app.add_option("--sortie", destination);
    app.add_option("--format", texte_format);
    app.add_flag("--partiel", partiel);
    if (const auto fin = analyser(app, args, "rassembler", sortie, erreurs)) return *fin;
    format_tableau format = format_tableau::tableur;
    if (!lire_format(texte_format, format)) {
        erreurs << "Format inconnu : " << texte_format << " (tableur, simple ou jsonl)\n";
        ecrire_usage("rassembler", erreurs);
        return SORTIE_USAGE;
    }

    // Tous les dossiers sont des morceaux de la même étude : celle du premier.
    manifeste m;
    if (!lire_manifeste(dossiers.front(), m, erreurs)) return SORTIE_ECHEC;
    for (std::size_t i = 1; i < dossiers.size(); ++i) {
        manifeste autre;
        if (!lire_manifeste(dossiers[i], autre, erreurs)) return SORTIE_ECHEC;
        if (autre.etude != m.etude) {
            erreur_fichier(erreurs, (fs::path(dossiers[i]) / FICHIER_MANIFESTE).string(),
                           "Ce n'est pas la même étude que " + (fs::path(dossiers.front()) / FICHIER_MANIFESTE).string());
            return SORTIE_ECHEC;
        }
    }
    const etat_etude e = relever_etude(m, std::vector<fs::path>(dossiers.begin(), dossiers.end()), erreurs);
    signaler_defauts(e, m.parties.size(), erreurs);

    // La liste des parties à rejouer, une par ligne : elle se donne telle quelle à --partie.
    const fs::path manquantes = fs::path(dossiers.front()) / FICHIER_MANQUANTES;
    std::error_code ignoree;
    if (e.complet()) {
        fs::remove(manquantes, ignoree);
    } else {
        std::string liste;
        for (const uint64_t n : e.a_rejouer()) liste += std::to_string(n) + "\n";
        if (!ecrire_fichier(manquantes, liste, erreurs)) return SORTIE_ECHEC;
    }

    const std::string tableau = tableau_etude(m, e.presents, format);
    if (destination.empty()) {
        sortie << tableau;
    } else {
        std::ofstream f(destination, std::ios::binary | std::ios::trunc);
        f << tableau;
        f.close();
        if (!f) {
            erreur_fichier(erreurs, destination, "Impossible de créer le fichier");
            return SORTIE_USAGE;
        }
    }
    if (e.complet()) return SORTIE_SUCCES;
    if (partiel) {
        erreurs << "Tableau partiel : " << e.presents.size() << " parties sur " << m.parties.size() << " (liste des autres dans "
                << manquantes.string() << ")\n";
        return SORTIE_SUCCES;
    }
    return SORTIE_ECHEC;
}

}  // namespace ormelune_cli
