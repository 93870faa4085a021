// colonnes : le dictionnaire des données, chaque colonne de chaque fichier qu'écrit ormelune-sim
// avec son sens, son unité et, pour un pourcentage, sa base. Le README et la page de manuel le
// reprennent ; il est ici en un seul endroit.
#include <CLI/CLI.hpp>

#include <array>
#include <ostream>
#include <span>
#include <string_view>

#include "cli/commandes.hpp"

namespace ormelune_cli {

namespace {

// Prints a fixed data dictionary: each table of column entries feeds the file list, and the
// command walks that list after parsing its arguments, writing one block per file. Nothing is read
// from the real output files, so the text stays right only if the tables are edited along with the
// code that writes those files. The views own no characters; they point at string literals, which
// live as long as the program.
struct colonne {
    std::string_view nom;
    // Printed verbatim after the name, so it carries its own conditions, such as the option a
    // column depends on.
    std::string_view sens;
    std::string_view unite;  // vide : sans unité
    // Shown only when the unit is also filled in; a base given with an empty unit would never
    // reach the output.
    std::string_view base;   // d'un pourcentage
};

// Groups a heading with its columns. The name is display text, not a path: it may list several
// files and the commands that write them.
struct fichier {
    std::string_view nom;
    std::string_view description;
    // A span hides the table's length, which is part of a std::array's type, so tables of
    // different sizes fit in one list. It does not own the entries, hence the tables are
    // namespace-scope constants.
    std::span<const colonne> colonnes;
};

// Entries print in this order. The length is deduced from the initialisers, so a column is added
// just by inserting an entry that spells out its type. Each percentage base repeats the name of
// another column of this table and nothing checks it, so a rename must be made in both places. For
// example, a temps_moyen of 50 with a deplacement of 40 leaves an attente of 10, giving 80 % and
// 20 % of temps_moyen.
constexpr std::array RESULTATS{
    colonne{"partie", "numéro de la partie dans le manifeste de l'étude (etude.json), de 1 à N", "", ""},
    colonne{"reseau", "avec --tous-parametres seulement : chemin absolu du réseau joué", "", ""},
    colonne{"graine", "graine du générateur pseudo-aléatoire de la partie", "", ""},
    colonne{"NOM d'un paramètre",
            "valeur du paramètre pour cette partie : une colonne par --parametre, ou chacun des paramètres de "
            "« ormelune-sim --help » avec --tous-parametres",
            "celle du paramètre", ""},
    colonne{"nombre_vehicules", "véhicules de la partie (le paramètre nb_vehicules, redit par le bilan)", "véhicules", ""},
    colonne{"parcours_minimum_moyen", "plus court chemin moyen de l'étape de départ à l'étape d'arrivée", "cases", ""},
    colonne{"temps_minimum_moyen", "le même chemin parcouru à une case par tour", "tours", ""},
    colonne{"attente_depart_minimum", "attente de départ minimale moyenne : véhicules par étape moins 3", "tours", ""},
    colonne{"dernier_tour", "numéro du tour du bilan, le dernier joué", "tours", ""},
    colonne{"vehicules_arrives", "véhicules arrivés à leur étape d'arrivée", "véhicules", ""},
    colonne{"vehicules_arrives_pourcentage", "part des véhicules arrivés", "%", "nombre_vehicules"},
    colonne{"parcours_moyen", "chemin moyen parcouru par véhicule arrivé", "cases", ""},
    colonne{"parcours_moyen_pourcentage", "parcours_moyen rapporté au chemin le plus court", "%", "parcours_minimum_moyen"},
    colonne{"attente_depart", "attente moyenne sur l'étape de départ, par véhicule arrivé", "tours", ""},
    colonne{"attente_depart_pourcentage", "attente_depart rapportée à l'attente minimale", "%", "attente_depart_minimum"},
    colonne{"temps_moyen", "durée moyenne du trajet, du départ à l'arrivée, par véhicule arrivé", "tours", ""},
    colonne{"temps_moyen_pourcentage", "temps_moyen rapporté au temps minimal", "%", "temps_minimum_moyen"},
    colonne{"deplacement", "part de temps_moyen passée à avancer (une case par tour)", "tours", ""},
    colonne{"deplacement_pourcentage", "deplacement rapporté à la durée du trajet", "%", "temps_moyen"},
    colonne{"attente", "part de temps_moyen passée à attendre en route (temps_moyen − deplacement)", "tours", ""},
    colonne{"attente_pourcentage", "attente rapportée à la durée du trajet", "%", "temps_moyen"},
    colonne{"fin",
            "« terminée » (toutes les voitures arrivées), « bloquée » (plus rien ne bouge depuis --blocage tours), "
            "« limitée » (coupée par --tours), « échouée » (la partie n'a pas pu être jouée)",
            "", ""},
    colonne{"raison", "pourquoi la partie est bloquée, limitée ou échouée ; vide sinon (absente avec --tous-parametres)",
            "", ""},
};

// The trace table refers to the last three names here, so renaming one means changing its text
// too.
constexpr std::array EVOLUTION{
    colonne{"Tour", "numéro du tour", "tours", ""},
    colonne{"Déplacés", "nb_deplaces : cases avancées par les voitures pendant ce tour", "déplacements", ""},
    colonne{"Arrivés", "nb_arrives : voitures arrivées depuis le début de la partie", "véhicules", ""},
    colonne{"Sortis", "nb_sortis : voitures parties de leur étape de départ depuis le début", "véhicules", ""},
};

constexpr std::array ETAPES{
    colonne{"Etape de départ", "numéro de l'étape de départ du couple", "", ""},
    colonne{"Etape d'arrivée", "numéro de l'étape d'arrivée du couple", "", ""},
    colonne{"Véhicules arrivés", "voitures de ce couple arrivées", "véhicules", ""},
    colonne{"Ecart de cases", "écart entre le plus long et le plus court chemin parcouru (non nuls) ; 0 sous deux voitures",
            "cases", ""},
    colonne{"Ecart de tours", "écart entre la plus longue et la plus courte durée de trajet (non nulles)", "tours", ""},
};

// The base of the percentage varies by row, so its entry points to the following column; the two
// must stay next to each other in this order. As an example of the last two columns, a Max of 10
// with 4 placed gives a Dispo. of 6.
constexpr std::array COMPOSITION{
    colonne{"Élément", "ligne de la composition du réseau (routes, priorités, feux, étapes, arrêts, voies de tram…)", "", ""},
    colonne{"Nombre", "nombre de ces éléments", "cases ou éléments", ""},
    colonne{"Pourcentage", "part de ces éléments", "%", "celle que nomme la colonne suivante"},
    colonne{"Base du pourcentage",
            "(0) les cases, (1) les routes, (2) les priorités, (3) les directions, (4) les voies de tram", "", ""},
    colonne{"Max", "nombre d'éléments que le réseau réserve (nb_feux, nb_etapes, nb_arrets_bus, nb_arrets_tram)", "", ""},
    colonne{"Dispo.", "réservés mais pas encore placés (Max moins placés)", "", ""},
};

// The stated bounds are inclusive: 0 to 98 and 0 to 62 make a grid of 99 by 63 cells. A 0 in
// either step column stands for all steps, not for a step numbered 0.
constexpr std::array TRAFIC{
    colonne{"Etape de départ", "étape de départ du trajet ; 0 : toutes", "", ""},
    colonne{"Etape d'arrivée", "étape d'arrivée du trajet ; 0 : toutes", "", ""},
    colonne{"Colonne", "colonne de la case, de 0 à 98", "", ""},
    colonne{"Ligne", "ligne de la case, de 0 à 62", "", ""},
    colonne{"Attente", "tours pendant lesquels une voiture de ce trajet est restée sur la case, cumulés", "tours", ""},
    colonne{"Trafic", "voitures de ce trajet passées par la case", "véhicules", ""},
};

// The turn number is taken at the start of the turn and the moves at its end, so one line spans
// the whole turn.
constexpr std::array TRACE{
    colonne{"tour", "numéro du tour, au début du tour", "tours", ""},
    colonne{"nb_deplaces", "comme Déplacés d'evolution.csv, à la fin du tour", "déplacements", ""},
    colonne{"nb_arrives", "comme Arrivés d'evolution.csv", "véhicules", ""},
    colonne{"nb_sortis", "comme Sortis d'evolution.csv", "véhicules", ""},
};

// These entries describe JSON keys rather than columns, and one entry may cover several keys that
// share an explanation.
constexpr std::array PARTIE{
    colonne{"programme, date, commande", "version d'ormelune-sim, date UTC (ISO 8601) et arguments de la partie", "", ""},
    colonne{"reseau.chemin, reseau.sha256", "fichier du réseau et empreinte SHA-256 de ses octets", "", ""},
    colonne{"graine, tours, blocage", "graine, limite de tours (null : aucune), tours immobiles avant « bloquée »", "", ""},
    colonne{"parametres", "chacun des paramètres, tel que la partie l'a joué", "", ""},
    colonne{"fin, raison", "comme les colonnes fin et raison de resultats.csv", "", ""},
    colonne{"bilan", "les chiffres du bilan, sous les noms des colonnes de resultats.csv ; null sans valeur", "", ""},
};

// Must come after the tables it refers to. A new table stays invisible to the command until it has
// an entry here, and the order here is the order of the printed blocks.
constexpr std::array FICHIERS{
    fichier{"resultats.csv, resultats.jsonl (balayer, rassembler)",
            "une ligne par partie ; un chiffre sans valeur (aucune arrivée, pourcentage d'une base nulle) est vide, "
            "ou null en JSON",
            RESULTATS},
    fichier{"evolution.csv (simuler --statistiques)", "une ligne par tour joué", EVOLUTION},
    fichier{"etapes.csv (simuler --statistiques)", "une ligne par couple d'étapes différentes", ETAPES},
    fichier{"composition.csv (simuler --statistiques)", "la composition du réseau", COMPOSITION},
    fichier{"trafic.csv (simuler --statistiques)",
            "toutes les étapes ensemble case par case, puis chaque trajet parcouru sur les cases qu'il a touchées",
            TRAFIC},
    fichier{"trace (simuler --trace)", "une ligne JSON par tour joué", TRACE},
    fichier{"partie.json (simuler --json, simuler --statistiques)", "les métadonnées et le bilan de la partie", PARTIE},
};

}  // namespace

int commande_colonnes(const arguments& args, std::ostream& sortie, std::ostream& erreurs) {
    CLI::App app;
    // When parsing yields an exit code, the command ends with it before any of the dictionary is
    // written.
    if (const auto fin = analyser(app, args, "colonnes", sortie, erreurs)) return *fin;
    sortie << "Formats des tableaux (--format) : tableur (par défaut : UTF-8 avec marque d'ordre, « ; », virgule "
              "décimale) ;\nsimple (sans marque, « , », point décimal : csv de Python, pandas et R avec leurs réglages "
              "par défaut) ;\njsonl (un objet JSON par ligne). simuler --statistiques --format "
              "simple écrit ses tableaux au format simple.\n";
    // The leading newline separates each block from the format notes or the block before it.
    for (const fichier& f : FICHIERS) {
        sortie << "\n" << f.nom << " : " << f.description << "\n";
        for (const colonne& c : f.colonnes) {
            sortie << "  " << c.nom << " : " << c.sens;
            // Without a unit, no brackets are printed. With only a unit the result is " [tours]";
            // with a base too, "%" and "nombre_vehicules" give " [% de nombre_vehicules]".
            if (!c.unite.empty()) sortie << " [" << c.unite << (c.base.empty() ? "" : " de ") << c.base << "]";
            sortie << "\n";
        }
    }
    return SORTIE_SUCCES;
}

}  // namespace ormelune_cli
