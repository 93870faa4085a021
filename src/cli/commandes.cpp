// Lecture de la ligne de commande et aiguillage vers les commandes.
#include "cli/commandes.hpp"

#include <CLI/CLI.hpp>

#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

#include "cli/etude.hpp"
#include "cli/parametres.hpp"
#include "files/fichier_reseau.hpp"
#include "version.hpp"

namespace ormelune_cli {

using namespace ormelune_core;

namespace {

// Un réseau tient en quelques centaines de kilo-octets ; au-delà, le fichier est autre chose.
constexpr uintmax_t TAILLE_MAX_RESEAU = 64u << 20;
// Separates a file from a later release of the format, whose version is still a modest number,
// from a file that is something else altogether.
constexpr int32_t VERSION_PLAUSIBLE_MAX = 9999;
// Shared by the two refusals of charger_reseau: a file that is too large and one whose version is
// implausible.
constexpr std::string_view TEXTE_PAS_UN_RESEAU = "Ce fichier n'est pas un réseau Ormelune.";

// One entry drives dispatch, help and completion. The usage text is also data: elements_usage cuts
// it up, so its notation has to follow the rules that function expects.
struct commande {
    std::string_view nom;
    std::string_view usage;
    std::string_view description;
    int (*executer)(const arguments&, std::ostream&, std::ostream&);
};

// The order here is the order shown by the help and by completion. Each usage starts with the
// command name, which elements_usage skips.
constexpr std::array COMMANDES{
    commande{"convertir", "convertir ENTREE.orw SORTIE.orw", "lit un réseau de toute version et l'écrit au format actuel (848)", commande_convertir},
    commande{"integrite", "integrite RESEAU.orw", "affiche le contrôle d'intégrité des données du réseau", commande_integrite},
    commande{"verifier", "verifier RESEAU.orw", "valide le réseau avant simulation et affiche le premier défaut", commande_verifier},
    commande{"distances", "distances RESEAU.orw SORTIE.json", "calcule les distances aux étapes et aux arrêts et les écrit en JSON", commande_distances},
    commande{"simuler",
             "simuler RESEAU.orw [--tours N] [--trace FICHIER] [--etat-final FICHIER] [--statistiques DOSSIER] "
             "[--format FORMAT] [--json] [--graine N] [--blocage N] [--parametre NOM=VALEUR]...",
             "prépare la partie, exécute les tours jusqu'à l'arrivée de toutes les voitures (ou N tours) et affiche le "
             "bilan ; une partie coupée par --tours avant la dernière arrivée le dit et rend le statut 4 ; une partie "
             "où plus rien ne bouge pendant N tours (2000 par défaut, 0 : jamais) s'arrête avec le statut 3 ; --json "
             "écrit le bilan et les métadonnées de la partie (version, date, commande, graine, paramètres, empreinte "
             "du réseau) en JSON ; --statistiques écrit dans le dossier evolution.csv, etapes.csv, composition.csv, "
             "trafic.csv (--format tableur, par défaut : UTF-8 avec marque d'ordre, « ; », virgule décimale ; --format "
             "simple : « , », point décimal) et partie.json",
             commande_simuler},
    commande{"balayer",
             "balayer RESEAU.orw --parametre NOM=VALEURS... [--graines N] [--graine N] [-j|--processus N] [--blocage N] "
             "[--tours N] --sortie DOSSIER [--tous-parametres] [--format FORMAT] [--reprendre] [--plan MODE] "
             "[--par-tache N] [--partie K-L]",
             "joue le réseau pour chaque combinaison des valeurs données (liste 3,5,8 ou plage 2..10), N fois avec "
             "les graines successives, sur tous les cœurs ; écrit d'abord le manifeste DOSSIER/etude.json (réseau et "
             "son empreinte SHA-256, parties, graines), puis le résultat de chaque partie et DOSSIER/resultats.csv. "
             "Un dossier qui contient une étude n'en reçoit pas d'autre ; --reprendre continue l'étude interrompue "
             "qu'il contient ; Ctrl-C laisse resultats-partiel.csv et la liste des parties manquantes. --tours N "
             "coupe chaque partie à N tours (fin « limitée ») ; --format : tableur (défaut), simple ou jsonl ; "
             "--tous-parametres écrit aussi le réseau et la valeur de chaque paramètre (les colonnes du tableau des "
             "parties de la fenêtre) ; --plan écrit une ligne de commande par partie, --plan slurm un script sbatch "
             "(au plus 1000 tâches, --par-tache parties chacune) ; --partie K ou K-L ne joue que ces parties de "
             "l'étude du dossier, sur le réseau de même empreinte",
             commande_balayer},
    commande{"rassembler", "rassembler DOSSIER... [--sortie FICHIER] [--format FORMAT] [--partiel]",
             "réunit en un seul tableau les parties d'une étude jouées une à une (lignes du plan, tâches Slurm) et "
             "les confronte au manifeste : les parties manquantes, d'une autre étude ou d'un autre réseau sont "
             "nommées et écrites dans DOSSIER/manquantes, et le statut est 1, sauf avec --partiel",
             commande_rassembler},
    commande{"colonnes", "colonnes",
             "le dictionnaire des données : chaque colonne de chaque fichier écrit, son sens, son unité et sa base",
             commande_colonnes},
    commande{"exemples", "exemples DOSSIER", "construit les réseaux d'exemple et les enregistre dans le dossier", commande_exemples},
};

// The stream is chosen by the caller: the output when help was asked for, the error stream when
// the command line was empty or unknown.
void afficher_aide(std::ostream& sortie) {
    sortie << "Usage : ormelune-sim COMMANDE [ARGUMENTS]\n\nCommandes :\n";
    for (const commande& c : COMMANDES) sortie << "  " << c.usage << "\n      " << c.description << "\n";
    sortie << "  --help, -h\n      affiche cette aide\n  --version\n      affiche la version et la licence\n\n";
    ecrire_parametres_balayables(sortie);
}

// The pointer returned leads into the constant table, so it stays valid for the whole run; an
// unknown name gives null, which callers must test.
const commande* trouver(std::string_view nom) {
    for (const commande& c : COMMANDES)
        if (c.nom == nom) return &c;
    return nullptr;
}

// Les éléments de l'usage d'une commande : ses arguments (« RESEAU.orw », « DOSSIER... ») et ses
// options suivies du nom de leur valeur (« --tours N »), une option par nom quand deux se valent
// (« -j|--processus N »).
std::vector<std::string> elements_usage(std::string_view usage) {
    std::vector<std::string> mots;
    std::string mot;
    // The space added at the end closes the last word, which would otherwise be lost. Brackets are
    // dropped without ending a word: [--parametre NOM=VALEUR]... gives --parametre and
    // NOM=VALEUR... as two words.
    for (const char c : std::string(usage) + " ") {
        if (c == '[' || c == ']') continue;
        if (c != ' ') {
            mot += c;
        } else if (!mot.empty()) {
            if (mot != "|") mots.push_back(mot);
            mot.clear();
        }
    }
    std::vector<std::string> elements;
    // Word 0 is the command name, so reading starts at 1.
    for (std::size_t i = 1; i < mots.size(); ++i) {
        if (!mots[i].starts_with('-')) {
            elements.push_back(mots[i]);
            continue;
        }
        // A following word that starts with a capital is taken as the value of the option. An
        // option without a value must therefore not come just before an argument such as DOSSIER
        // in the usage text, or it would swallow it.
        const bool avec_valeur = i + 1 < mots.size() && mots[i + 1][0] >= 'A' && mots[i + 1][0] <= 'Z';
        const std::string valeur = avec_valeur ? " " + mots[i + 1] : "";
        // For -j|--processus followed by N, the first pass gives -j N and the second --processus
        // N. When no bar is left, find returns npos, substr takes the rest and the loop ends.
        for (std::size_t debut = 0, fin = 0; fin != std::string::npos; debut = fin + 1) {
            fin = mots[i].find('|', debut);
            elements.push_back(mots[i].substr(debut, fin - debut) + valeur);
        }
        // The value has already been joined to its option, so it is skipped and does not appear as
        // an argument of its own.
        if (avec_valeur) ++i;
    }
    return elements;
}

// Ce que la complétion du shell propose, un mot par ligne ; sans argument, les commandes et les
// options générales, avec « --parametre », les noms des paramètres, avec une commande, ses éléments.
int ecrire_completion(const arguments& args, std::ostream& sortie) {
    if (args.empty()) {
        for (const commande& c : COMMANDES) sortie << c.nom << "\n";
        sortie << "--help\n--version\n";
        return SORTIE_SUCCES;
    }
    if (args[0] == "--parametre") {
        for (const std::string_view nom : noms_parametres()) sortie << nom << "\n";
        return SORTIE_SUCCES;
    }
    const commande* c = trouver(args[0]);
    // An unknown command writes nothing, so the shell has no words to offer, and only the status
    // tells it apart.
    if (c == nullptr) return SORTIE_USAGE;
    for (const std::string& e : elements_usage(c->usage)) sortie << e << "\n";
    sortie << "--help\n";
    return SORTIE_SUCCES;
}

// The name lives in a local static, created on first use. The default remains when the system
// gives no program name; executer overwrites it through this reference, and the rest of the
// program reads it through nom_programme.
std::string& nom_lance() {
    static std::string nom = "ormelune-sim";
    return nom;
}

// La raison d'un refus de CLI11, dans les mots du programme ; vide quand l'usage seul la dit
// (un argument manquant).
std::string raison(const CLI::ParseError& e, const CLI::App& app) {
    // CLI11 signals each kind of refusal with its own class derived from ParseError, hence the
    // casts. The surplus words are not in the exception in a usable form and are taken from the
    // application object.
    if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
        std::string texte = "Argument inattendu :";
        for (const std::string& a : app.remaining()) texte += " " + a;
        return texte;
    }
    if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr) return {};
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) return "Valeur manquante après une option.";
    return "Ligne de commande incorrecte.";
}

}  // namespace

// Gives read-only access to the name, which goes into the command recorded in the metadata of a
// game.
const std::string& nom_programme() { return nom_lance(); }

void ecrire_usage(std::string_view nom, std::ostream& flux) {
    const commande* c = trouver(nom);
    // A name that is not in the table is printed as it stands, so the line is never left without a
    // subject.
    flux << "Usage : ormelune-sim " << (c ? c->usage : nom) << "\n";
}

// An empty result means that the command may go on; a value is the status it must return at once,
// with all messages already written. Help counts as success and goes to the output, a refusal goes
// to the error stream.
std::optional<int> analyser(CLI::App& app, const arguments& args, std::string_view nom, std::ostream& sortie,
                            std::ostream& erreurs) {
    // CLI11 lit les arguments à rebours.
    std::vector<std::string> inverses(args.rbegin(), args.rend());
    // CallForHelp also derives from ParseError, so its handler has to come first; otherwise asking
    // for help would end as an error.
    try {
        app.parse(inverses);
    } catch (const CLI::CallForHelp&) {
        const commande* c = trouver(nom);
        ecrire_usage(nom, sortie);
        if (c) sortie << "      " << c->description << "\n";
        // These two commands accept --parametre, so their help also lists the parameters.
        if (nom == "balayer" || nom == "simuler") {
            sortie << "\n";
            ecrire_parametres_balayables(sortie);
        }
        return SORTIE_SUCCES;
    } catch (const CLI::ParseError& e) {
        const std::string texte = raison(e, app);
        if (!texte.empty()) erreurs << texte << "\n";
        ecrire_usage(nom, erreurs);
        return SORTIE_USAGE;
    }
    return std::nullopt;
}

// Accepts plain decimal digits only and leaves valeur untouched on refusal.
bool lire_naturel(std::string_view texte, uint64_t maximum, uint64_t& valeur) {
    if (texte.empty()) return false;
    uint64_t lu = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), lu);
    // Three refusals in one test: no number or one beyond 64 bits, characters left over as in 12x,
    // and a value above the maximum. A sign or a leading space is refused too, since from_chars
    // accepts neither for an unsigned type.
    if (erreur != std::errc() || fin != texte.data() + texte.size() || lu > maximum) return false;
    valeur = lu;
    return true;
}

void options_entieres::ajouter(CLI::App& app, const std::string& nom, uint64_t& valeur, uint64_t minimum,
                               uint64_t maximum, std::string refus) {
    // CLI11 keeps a reference to texte until parsing, so each option lives in its own allocation:
    // its address does not change when the vector grows. The caller's variable is held by pointer
    // and must still exist when convertir runs.
    auto o = std::make_unique<option>();
    o->cli = app.add_option(nom, o->texte);
    o->valeur = &valeur;
    o->minimum = minimum;
    o->maximum = maximum;
    o->refus = std::move(refus);
    options_.push_back(std::move(o));
}

// To be called after parsing. It stops at the first refusal, and values converted before that one
// have already been stored.
bool options_entieres::convertir(std::string_view commande, std::ostream& erreurs) const {
    for (const auto& o : options_) {
        // An option that was not given leaves the variable as it was, which is how the defaults
        // survive.
        if (o->cli->count() == 0) continue;
        uint64_t lu = 0;
        // lire_naturel checks only the upper bound, so the lower one is tested here. With a
        // minimum of 1, the text 0 is read correctly and then refused.
        if (!lire_naturel(o->texte, o->maximum, lu) || lu < o->minimum) {
            erreurs << o->refus << " : " << o->texte << "\n";
            ecrire_usage(commande, erreurs);
            return false;
        }
        *o->valeur = lu;
    }
    return true;
}

void erreur_fichier(std::ostream& erreurs, std::string_view chemin, std::string_view texte) {
    erreurs << chemin << " : " << texte << "\n";
}

// Entry point for the real command line: it records the program name, copies the arguments without
// it and turns exceptions into a message and a status.
int executer(int argc, char** argv) {
    if (argc > 0 && argv[0] != nullptr && argv[0][0] != '\0') nom_lance() = argv[0];
    arguments args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // bad_alloc derives from std::exception, so it must be caught first to get its own message.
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

// Works only with the streams it is given, which lets a caller capture everything a command
// writes. General options are examined before the table of commands.
int executer(const arguments& args, std::ostream& sortie, std::ostream& erreurs) {
    if (args.empty()) {
        afficher_aide(erreurs);
        return SORTIE_USAGE;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "aide") {
        afficher_aide(sortie);
        return SORTIE_SUCCES;
    }
    if (args[0] == "--version") {
        sortie << "ormelune-sim " << VERSION << "\n" << TEXTE_LICENCE;
        return SORTIE_SUCCES;
    }
    // Option cachée : la complétion de bash y lit les commandes, les options et les paramètres.
    if (args[0] == "--completion") return ecrire_completion(arguments(args.begin() + 1, args.end()), sortie);
    // The command receives the arguments that follow its name, and its status is returned
    // unchanged.
    if (const commande* c = trouver(args[0])) return c->executer(arguments(args.begin() + 1, args.end()), sortie, erreurs);
    erreurs << "Commande inconnue : " << args[0] << "\n\n";
    afficher_aide(erreurs);
    return SORTIE_USAGE;
}

// Returns null after writing the reason itself, so callers add no message. The fingerprint is
// optional and is written only when the network has been read successfully.
std::unique_ptr<ormelune> charger_reseau(const std::string& chemin, std::ostream& erreurs, std::string* empreinte) {
    // Le réseau se lit depuis les octets dont on prend l'empreinte : c'est bien celui-là qui est joué.
    namespace fs = std::filesystem;
    std::error_code erreur;
    // Restricting this to regular files sets aside folders and pipes, for which a size read in
    // advance would mean nothing.
    const bool ordinaire = fs::is_regular_file(chemin, erreur);
    const uintmax_t taille = ordinaire ? fs::file_size(chemin, erreur) : 0;
    std::ifstream f;
    if (ordinaire && !erreur) f.open(chemin, std::ios::binary);
    if (!f.is_open()) {
        erreur_fichier(erreurs, chemin, texte_statut(statut_lecture::impossible_ouvrir));
        return nullptr;
    }
    // The size is tested before the buffer is allocated, so a huge file is refused without using
    // its size in memory.
    if (taille > TAILLE_MAX_RESEAU) {
        erreur_fichier(erreurs, chemin, TEXTE_PAS_UN_RESEAU);
        return nullptr;
    }
    std::vector<uint8_t> octets(static_cast<std::size_t>(taille));
    f.read(reinterpret_cast<char*>(octets.data()), std::streamsize(octets.size()));
    // The file may change between the size query and the read: a short count means it has shrunk,
    // and a byte still available afterwards means it has grown. Either way the contents cannot be
    // taken as a whole.
    if (f.gcount() != std::streamsize(octets.size()) || f.peek() != std::char_traits<char>::eof()) {
        erreur_fichier(erreurs, chemin, texte_statut(statut_lecture::impossible_ouvrir));
        return nullptr;
    }
    resultat_ouverture r = lire_reseau_octets(octets);
    if (r.statut == statut_lecture::reussie) {
        if (empreinte != nullptr) *empreinte = empreinte_sha256(octets);
        // The network is a member of a local result, which return does not move by itself, hence
        // the explicit move.
        return std::move(r.reseau);
    }
    // Un fichier quelconque a pour « version » ses quatre premiers octets : bien au-delà de toute
    // version du format, ce n'est pas un réseau plus récent mais pas un réseau du tout.
    const bool pas_un_reseau = r.statut == statut_lecture::version_ulterieure && r.version > VERSION_PLAUSIBLE_MAX;
    // If the reader reports a later version, 9000 is announced as such, whereas 20000 is above the
    // limit and gives the message that this is not a network.
    erreur_fichier(erreurs, chemin, pas_un_reseau ? TEXTE_PAS_UN_RESEAU : texte_statut(r.statut));
    return nullptr;
}

}  // namespace ormelune_cli
