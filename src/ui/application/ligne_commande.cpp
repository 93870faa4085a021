// Lecture de la ligne de commande d'ormelune, sans Qt.
#include "ui/application/ligne_commande.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "version.hpp"

namespace ormelune_ui {

namespace {

using enum genre_argument;
using namespace std::string_view_literals;

// One row drives everything about an option: trouver finds it by name, lire_ligne_commande fills
// its arguments in order, refus_valeur checks the bounds, and the usage and help texts are built
// from the same fields. The help lists the rows in this order. The argument array has eight
// places, all used by --vignette; places left empty have an empty name, which is how
// nombre_arguments knows where the arguments stop.
constexpr std::array OPTIONS{
    option_programme{"--capture", lancement::capture, 1,
                     {{{"IMAGE.png"}, {"RESEAU.orw"}, {"TOURS", entier, 0, 1000000}}},
                     "écrit en PNG la fenêtre ouverte sur le réseau (sur un réseau neuf sans RESEAU.orw), après "
                     "TOURS tours de partie (aucun par défaut)"},
    option_programme{"--vignette", lancement::vignette, 6,
                     {{{"IMAGE.png"},
                       {"RESEAU.orw"},
                       {"COLONNE", entier, 0, 98},
                       {"LIGNE", entier, 0, 62},
                       {"LARGEUR", entier, 1, 99},
                       {"HAUTEUR", entier, 1, 63},
                       {"TAILLE", entier, 8, 64},
                       {"MASQUE", entier, 0, 63}}},
                     "écrit en PNG LARGEUR × HAUTEUR cases du réseau à partir de la case COLONNE, LIGNE, de TAILLE "
                     "pixels (16 par défaut), avec les couches d'affichage du MASQUE, somme de 1 (directions), "
                     "2 (signalisation), 4 (véhicules), 8 (piétons), 16 (routes) et 32 (quadrillage) ; 31 par défaut"},
    option_programme{"--film", lancement::film, 2,
                     {{{"SORTIE.gif"}, {"RESEAU.orw"}, {"TOURS", entier, 1, 100000}, {"PAS", entier, 1, 1000}}},
                     "écrit en GIF animé la partie du réseau jouée depuis son début avec la graine 1 : une image de "
                     "la grille (8 pixels par case) tous les PAS tours (1 par défaut) pendant TOURS tours (300 par "
                     "défaut, moins si la partie finit avant), le numéro du tour écrit sur chacune"},
    option_programme{"--planche", lancement::planche, 1, {{{"DOSSIER"}, {"RAPPORT", nombre, 0.1, 8}}},
                     "écrit en PNG dans DOSSIER toutes les images des cases à chaque pas du zoom (de 4 à 48 "
                     "pixels), des cases composées et les images des boutons, numérotées, au rapport de pixels "
                     "RAPPORT (de 0.1 à 8, 2 par défaut), et les atlas des images des cases de la page web"},
    option_programme{"--icones", lancement::icones, 1, {{{"DOSSIER"}}},
                     "écrit l'icône du programme en PNG dans DOSSIER/hicolor/NxN/apps/, de 16 à 256 pixels"},
    option_programme{"--help", lancement::aide, 0, {}, "affiche cette aide"},
    option_programme{"--version", lancement::version, 0, {}, "affiche la version et la licence"},
};

// Les options de Qt, que QApplication lit lui-même dans argv ; « --style » vaut « -style ».
constexpr std::array OPTIONS_QT_AVEC_VALEUR{
    "platform"sv, "platformpluginpath"sv, "platformtheme"sv, "plugin"sv,  "qwindowgeometry"sv, "qwindowicon"sv,
    "qwindowtitle"sv, "session"sv,        "display"sv,       "geometry"sv, "style"sv,           "stylesheet"sv,
};
// These take no value, so the word that follows stays available: in « -reverse ville.orw » the
// second word is still the network to open.
constexpr std::array OPTIONS_QT_SEULES{"reverse"sv, "widgetcount"sv, "nograb"sv, "dograb"sv, "testability"sv};
// Celles que Qt lit aussi en un seul mot, avec « = » : -style=fusion, -qmljsdebugger=port:1234.
constexpr std::array OPTIONS_QT_EGAL{"style"sv, "stylesheet"sv, "qmljsdebugger"sv, "fontengine"sv, "dialogs"sv};

bool parmi(std::string_view nom, std::span<const std::string_view> noms) {
    return std::find(noms.begin(), noms.end(), nom) != noms.end();
}

// What the reader needs to step over a Qt option: how many words to hand on, the option itself
// included, and whether it settles the platform.
struct option_qt {
    int nb_mots = 0;  // 0 : pas une option de Qt
    bool plateforme = false;
};

// Classifies one word without looking at the next. « -platform » gives 2 words and plateforme set,
// « --style=fusion » gives 1 word, « -reverse » gives 1. « -platform=xcb » gives 0, because that
// name is not among the joined forms, and the caller then refuses it as unknown.
option_qt reconnaitre_option_qt(std::string_view mot) {
    if (mot.size() < 2 || mot[0] != '-') return {};
    mot.remove_prefix(mot.starts_with("--") ? 2 : 1);
    const auto egal = mot.find('=');
    const std::string_view nom = mot.substr(0, egal);
    const bool plateforme = nom == "platform" || nom == "display";
    // The joined form carries its value in the same word, so it must count for one word even for «
    // style », which counts for two when written apart.
    if (egal != std::string_view::npos) return parmi(nom, OPTIONS_QT_EGAL) ? option_qt{1, false} : option_qt{};
    if (parmi(nom, OPTIONS_QT_AVEC_VALEUR)) return {2, plateforme};
    if (parmi(nom, OPTIONS_QT_SEULES)) return {1, false};
    return {};
}

// The match is exact, with « -h » as the single alias. The pointer leads into the constant table,
// so it stays valid for the whole run; nullptr means the word is not a program option.
const option_programme* trouver(std::string_view mot) {
    if (mot == "-h") mot = "--help";
    for (const option_programme& o : OPTIONS)
        if (o.nom == mot) return &o;
    return nullptr;
}

// Counts the named places of the array. This works because each row fills its arguments from the
// front, leaving no unnamed place between two named ones.
int nombre_arguments(const option_programme& o) {
    return int(std::count_if(o.arguments.begin(), o.arguments.end(),
                             [](const argument_option& a) { return !a.nom.empty(); }));
}

// The whole word must be a number: « 12a », « +5 », an empty word and a value too large for int
// all fail. Stopping at the first wrong character is not enough, hence the comparison of fin with
// the end of the text.
bool lire_entier(std::string_view texte, int& valeur) {
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    return !texte.empty() && erreur == std::errc() && fin == texte.data() + texte.size();
}

// Takes its text by value because the comma is replaced in place, and the caller's word must keep
// its spelling for the refusal message.
bool lire_nombre(std::string texte, double& valeur) {
    // La virgule décimale vaut le point : « 1,5 » comme « 1.5 ».
    std::replace(texte.begin(), texte.end(), ',', '.');
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    // from_chars also reads « inf » and « nan ». The finite test matters most for nan, which would
    // pass both bound comparisons in refus_valeur since each of them is false.
    return !texte.empty() && erreur == std::errc() && fin == texte.data() + texte.size() && std::isfinite(valeur);
}

// Une borne telle qu'on l'écrit : « 1000000 », « 0.1 ».
std::string texte_borne(double borne) {
    char texte[32];
    // Ten significant digits keep 1000000 out of exponent notation and hide the binary rounding of
    // 0.1.
    std::snprintf(texte, sizeof texte, "%.10g", borne);
    return texte;
}

// Un mot qui commence par « - » n'est la valeur d'une option que s'il est le nombre qu'elle attend :
// « --capture -platform offscreen » manque son image, il ne la nomme pas « -platform ».
bool peut_etre_valeur(std::string_view mot, const argument_option& a) {
    // Only the form is judged here, not the bounds. For COLONNE, « -5 » is taken as a value and
    // then refused by refus_valeur, so the message names the range instead of an unknown option.
    if (!mot.starts_with('-')) return true;
    int entier_lu = 0;
    double nombre_lu = 0;
    return (a.genre == entier && lire_entier(mot, entier_lu)) ||
           (a.genre == nombre && lire_nombre(std::string(mot), nombre_lu));
}

// Vide quand la valeur convient, sinon la raison du refus.
std::string refus_valeur(std::string_view mot, const argument_option& a) {
    // The expected range comes from the table row, so changing a bound there changes the message
    // too. Text arguments never reach a message: they pass without any check.
    const std::string attendu =
        " (un " + std::string(a.genre == entier ? "entier" : "nombre") + " de " + texte_borne(a.minimum) + " à " +
        texte_borne(a.maximum) + " est attendu)";
    if (a.genre == entier) {
        int valeur = 0;
        // Both bounds are included: for COLONNE, 0 and 98 pass and 99 is refused.
        if (!lire_entier(mot, valeur) || valeur < a.minimum || valeur > a.maximum)
            return "Valeur incorrecte pour " + std::string(a.nom) + " : " + std::string(mot) + attendu;
    } else if (a.genre == nombre) {
        double valeur = 0;
        if (!lire_nombre(std::string(mot), valeur) || valeur < a.minimum || valeur > a.maximum)
            return "Valeur incorrecte pour " + std::string(a.nom) + " : " + std::string(mot) + attendu;
    }
    return {};
}

std::string usage_general() { return "Usage : ormelune [OPTION] [RESEAU.orw]\n"; }

std::string usage_option(const option_programme& o) {
    std::string texte = "Usage : ormelune " + std::string(o.nom);
    const std::string arguments = arguments_option(o);
    if (!arguments.empty()) texte += " " + arguments;
    return texte + "\n";
}

// Starts from a fresh result, so values and Qt options read before the fault are dropped. The
// usage must already end with its newline, as usage_general and usage_option provide, for the last
// sentence to start its own line.
ligne_commande refus(std::string raison, std::string usage) {
    ligne_commande r;
    r.action = lancement::refus;
    r.refus = std::move(raison) + "\n" + std::move(usage) + "« ormelune --help » donne toutes les options.\n";
    return r;
}

// Les descriptions de l'aide, repliées pour un terminal de 80 colonnes sous leur option.
std::string replier(std::string_view texte, std::string_view retrait, std::size_t largeur) {
    // A colonnes of 0 means that the current line has not been started, so the indent is still to
    // be written. Lines break only at spaces, and a word wider than the limit is kept whole on its
    // own line.
    std::string resultat;
    std::size_t colonnes = 0;
    const auto nb_caracteres = [](std::string_view mot) {
        // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
        // skipped. « é » takes two bytes but one column, so accented lines would otherwise fold
        // too early.
        return std::size_t(std::count_if(mot.begin(), mot.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
    };
    while (!texte.empty()) {
        // Without a further space, find gives npos and the minimum turns it into the length of the
        // rest, making the last word an ordinary case. The minimum two lines below likewise avoids
        // removing a space that is not there.
        const std::size_t fin = std::min(texte.find(' '), texte.size());
        const std::string_view mot = texte.substr(0, fin);
        texte.remove_prefix(std::min(fin + 1, texte.size()));
        // The 1 is the space before the word. With a width of 79 and 74 columns used, a word of 4
        // characters fits exactly (74 + 1 + 4), while one of 5 goes to the next line.
        if (colonnes > 0 && colonnes + 1 + nb_caracteres(mot) > largeur) {
            resultat += "\n";
            colonnes = 0;
        }
        if (colonnes == 0) {
            resultat += retrait;
            colonnes = retrait.size();
        } else {
            resultat += ' ';
            ++colonnes;
        }
        resultat += mot;
        colonnes += nb_caracteres(mot);
    }
    return resultat + "\n";
}

}  // namespace

std::span<const option_programme> options_programme() { return OPTIONS; }

// Each optional argument opens a bracket and all of them close at the end, showing that one can be
// given only after the previous one. For --capture, n is 3 and obligatoires 1, so two brackets
// open and two close: « IMAGE.png [RESEAU.orw [TOURS]] ».
std::string arguments_option(const option_programme& o) {
    std::string texte;
    const int n = nombre_arguments(o);
    for (int k = 0; k < n; ++k) {
        if (k > 0) texte += " ";
        if (k >= o.obligatoires) texte += "[";
        texte += o.arguments[k].nom;
    }
    // The maximum keeps a negative difference from becoming a huge unsigned count.
    texte.append(std::size_t(std::max(0, n - o.obligatoires)), ']');
    return texte;
}

// Reads the words from left to right. A program option takes its arguments at once, a Qt option is
// set aside whole, and a remaining plain word is the network or a late argument after « -- ». The
// first fault ends the reading with a refusal.
ligne_commande lire_ligne_commande(int argc, const char* const* argv) {
    // With argc at 0 there is no program name to skip, and the minimum keeps the start from
    // passing the end. The views point into argv; what goes into the result is copied into
    // strings.
    const std::vector<std::string_view> mots(argv + std::min(argc, 1), argv + argc);
    const auto fin_options = std::find(mots.begin(), mots.end(), std::string_view("--"));
    // --help puis --version l'emportent sur tout le reste de la ligne, comme l'usage le veut.
    for (const lancement cherche : {lancement::aide, lancement::version})
        for (auto m = mots.begin(); m != fin_options; ++m)
            if (const option_programme* o = trouver(*m); o && o->action == cherche) return {cherche, {}, false, {}};

    ligne_commande r;
    // The program option already met, if any. It forbids a second one, even the same one repeated,
    // and tells the end of the loop how to treat plain words.
    const option_programme* choisie = nullptr;
    bool options_finies = false;
    for (std::size_t i = 0; i < mots.size(); ++i) {
        const std::string_view mot = mots[i];
        // Only the first « -- » is a separator; a later one is an ordinary word.
        if (!options_finies && mot == "--") {
            options_finies = true;
            continue;
        }
        // A lone « - » has size 1 and is therefore treated as a plain word, not as an option.
        if (!options_finies && mot.size() > 1 && mot[0] == '-') {
            // « --capture=x.png » vaut « --capture x.png » : la valeur jointe est le premier argument.
            const std::size_t egal = mot.starts_with("--") ? mot.find('=') : std::string_view::npos;
            const std::string_view nom = mot.substr(0, egal);
            if (const option_programme* o = trouver(nom)) {
                if (choisie)
                    return refus("Options incompatibles : " + std::string(choisie->nom) + " et " + std::string(nom),
                                 usage_general());
                // A network named before the option is refused: « ville.orw --capture x.png »
                // would otherwise leave ville.orw in the place of the image.
                if (!r.valeurs.empty()) return refus("Argument inattendu : " + r.valeurs.front(), usage_option(*o));
                choisie = o;
                r.action = o->action;
                const int n = nombre_arguments(*o);
                std::optional<std::string_view> jointe;
                if (egal != std::string_view::npos) {
                    if (n == 0)
                        return refus("L'option " + std::string(nom) + " ne prend pas de valeur : " + std::string(mot),
                                     usage_option(*o));
                    // « --capture= » leaves jointe empty, and the loop below then declines to take
                    // the next word as first argument. The result is a missing argument, not a
                    // silent use of whatever follows.
                    if (egal + 1 < mot.size()) jointe = mot.substr(egal + 1);
                }
                for (int k = 0; k < n; ++k) {
                    const argument_option& a = o->arguments[k];
                    std::string_view valeur;
                    if (k == 0 && jointe) {
                        valeur = *jointe;
                    } else if (!(k == 0 && egal != std::string_view::npos) && i + 1 < mots.size() &&
                               peut_etre_valeur(mots[i + 1], a)) {
                        valeur = mots[++i];
                    } else {
                        // Stopping at a missing optional argument is not an error: the word that
                        // did not fit goes back to the main loop. In « --capture x.png -platform
                        // offscreen », the network is skipped and -platform is read as a Qt
                        // option.
                        if (k < o->obligatoires)
                            return refus("Argument manquant pour " + std::string(o->nom) + " : " + std::string(a.nom),
                                         usage_option(*o));
                        break;
                    }
                    if (std::string raison = refus_valeur(valeur, a); !raison.empty())
                        return refus(std::move(raison), usage_option(*o));
                    r.valeurs.emplace_back(valeur);
                }
                continue;
            }
            if (const option_qt qt = reconnaitre_option_qt(mot); qt.nb_mots > 0) {
                r.plateforme_choisie = r.plateforme_choisie || qt.plateforme;
                // The copy stops at the end of the line if the value is missing. It leaves i one
                // past the last copied word, and the step back makes up for the increment of the
                // outer loop: from i = 3, words 3 and 4 are copied, i goes to 5, then 4, then 5
                // again.
                for (int k = 0; k < qt.nb_mots && i < mots.size(); ++k) r.options_qt.emplace_back(mots[i++]);
                --i;
                continue;
            }
            return refus("Option inconnue : " + std::string(mot), usage_general());
        }
        // Après « -- », les arguments que l'option attend encore : « --capture x.png -- -ville.orw ».
        if (choisie && options_finies && int(r.valeurs.size()) < nombre_arguments(*choisie)) {
            // Values are stored in argument order, so their count is the index of the next one
            // expected. A leading « - » is accepted here because peut_etre_valeur is not
            // consulted. Required arguments must still come before « -- », since their absence was
            // refused when the option was read.
            if (std::string raison = refus_valeur(mot, choisie->arguments[r.valeurs.size()]); !raison.empty())
                return refus(std::move(raison), usage_option(*choisie));
            r.valeurs.emplace_back(mot);
            continue;
        }
        if (choisie) return refus("Argument inattendu : " + std::string(mot), usage_option(*choisie));
        // Without a program option, at most one plain word is accepted, so a second network is
        // refused.
        if (!r.valeurs.empty()) return refus("Argument inattendu : " + std::string(mot), usage_general());
        r.valeurs.emplace_back(mot);
    }
    return r;
}

std::string texte_aide() {
    std::string texte = "Usage : ormelune [RESEAU.orw]\n        ormelune OPTION [ARGUMENTS]\n\n";
    texte += replier("Ormelune simule la circulation urbaine sur une grille de 99 × 63 cases. Sans option, la "
                     "fenêtre s'ouvre, sur le réseau RESEAU.orw s'il est nommé. Les options écrivent leurs images "
                     "sans fenêtre et sans affichage ; ormelune-sim joue les parties en ligne de commande.",
                     "", 79);
    texte += "\nOptions :\n";
    // Names, arguments and descriptions come from the table, so a new row appears in the help
    // without any change here. The six-space indent counts within the 79 columns.
    for (const option_programme& o : OPTIONS) {
        texte += "  " + std::string(o.nom);
        if (o.action == lancement::aide) texte += ", -h";
        if (const std::string arguments = arguments_option(o); !arguments.empty()) texte += " " + arguments;
        texte += "\n" + replier(o.description, "      ", 79);
    }
    texte +=
        "\n" + replier("Une valeur peut aussi être jointe à son option : --capture=IMAGE.png. Les options de Qt "
                       "sont acceptées : -platform NOM, -display ÉCRAN, -style NOM, -stylesheet FICHIER, -reverse, "
                       "-qwindowgeometry GÉOMÉTRIE… Après --, rien n'est plus une option, ni pour le programme ni "
                       "pour Qt.",
                       "", 79);
    // Les statuts viennent de leur table, que la page de manuel reprend (un test les compare).
    texte += "\n" + replier("Statuts de sortie : " + std::to_string(SORTIE_REUSSIE) + " réussite, " +
                                std::to_string(SORTIE_ECHEC) +
                                " pas d'affichage pour la fenêtre, réseau illisible ou fichier impossible à "
                                "écrire, " +
                                std::to_string(SORTIE_USAGE) + " ligne de commande incorrecte.",
                            "", 79);
    return texte;
}

std::string texte_version() {
    return "ormelune " + std::string(ormelune_core::VERSION) + "\n" + std::string(ormelune_core::TEXTE_LICENCE);
}

}  // namespace ormelune_ui
