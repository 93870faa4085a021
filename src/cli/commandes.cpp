// Lecture de la ligne de commande et aiguillage vers les commandes.
#include "cli/commandes.hpp"

#include <array>
#include <iostream>
#include <string_view>

#include "files/fichier_reseau.hpp"

namespace ormelune_cli {

using namespace ormelune_core;

namespace {

struct commande {
    std::string_view nom;
    std::string_view usage;
    std::string_view description;
    int (*executer)(const arguments&, std::ostream&, std::ostream&);
};

constexpr std::array COMMANDES{
    commande{"convertir", "convertir ENTREE.orw SORTIE.orw", "lit un réseau de toute version et l'écrit au format actuel (848)", commande_convertir},
    commande{"integrite", "integrite RESEAU.orw", "affiche le contrôle d'intégrité des données du réseau", commande_integrite},
    commande{"verifier", "verifier RESEAU.orw", "valide le réseau avant simulation et affiche le premier défaut", commande_verifier},
    commande{"distances", "distances RESEAU.orw SORTIE.json", "calcule les distances aux étapes et aux arrêts et les écrit en JSON", commande_distances},
    commande{"simuler", "simuler RESEAU.orw [--tours N] [--trace FICHIER] [--etat-final FICHIER] [--statistiques DOSSIER]", "prépare la partie, exécute les tours jusqu'à l'arrivée de toutes les voitures (ou N tours) et affiche le bilan ; --statistiques écrit dans le dossier evolution.csv, etapes.csv, composition.csv et trafic.csv (UTF-8, séparateur « ; », virgule décimale)", commande_simuler},
    commande{"exemples", "exemples DOSSIER", "construit les réseaux d'exemple et les enregistre dans le dossier", commande_exemples},
};

void afficher_aide(std::ostream& sortie) {
    sortie << "Usage : ormelune-sim COMMANDE [ARGUMENTS]\n\nCommandes :\n";
    for (const commande& c : COMMANDES) sortie << "  " << c.usage << "\n      " << c.description << "\n";
    sortie << "  --help\n      affiche cette aide\n";
}

}  // namespace

int executer(int argc, char** argv) {
    arguments args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    try {
        return executer(args, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "Mémoire insuffisante !\n";
        return SORTIE_USAGE;
    } catch (const std::exception& e) {
        std::cerr << "Erreur inattendue : " << e.what() << "\n";
        return SORTIE_USAGE;
    }
}

int executer(const arguments& args, std::ostream& sortie, std::ostream& erreurs) {
    if (args.empty()) {
        afficher_aide(erreurs);
        return SORTIE_USAGE;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "aide") {
        afficher_aide(sortie);
        return SORTIE_SUCCES;
    }
    for (const commande& c : COMMANDES)
        if (args[0] == c.nom) return c.executer(arguments(args.begin() + 1, args.end()), sortie, erreurs);
    erreurs << "Commande inconnue : " << args[0] << "\n\n";
    afficher_aide(erreurs);
    return SORTIE_USAGE;
}

std::unique_ptr<ormelune> charger_reseau(const std::string& chemin, std::ostream& erreurs) {
    resultat_ouverture r = ouvrir_reseau(chemin);
    if (r.statut == statut_lecture::reussie) return std::move(r.reseau);
    erreurs << texte_statut(r.statut) << "\n";
    return nullptr;
}

}  // namespace ormelune_cli
