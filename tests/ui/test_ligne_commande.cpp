// La ligne de commande d'ormelune : les options du programme et leurs arguments, celles de Qt
// laissées à Qt, le réseau à ouvrir, et un refus qui dit pourquoi pour tout le reste.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ui/application/ligne_commande.hpp"

namespace ormelune_tests {
namespace {

using namespace ormelune_ui;

// Runs the command-line reader on tables of sample lines. Each row holds the words typed after the
// program name; lire puts the name in front, calls lire_ligne_commande, and the loop compares the
// returned structure with the row. Accepted lines are judged by action, values and platform flag,
// refused ones by the text in refus, and a third table follows which words reach options_qt. The
// last test reads the help and version texts directly. The rows share no state, so they can be
// added or reordered freely.
ligne_commande lire(std::vector<const char*> mots) {
    // The vector is a by-value copy, so the insertion leaves the table's row intact. The name
    // fills the place of argv[0]: a row with only -h reaches the reader as two words.
    mots.insert(mots.begin(), "ormelune");
    // Unlike the argv of main, this array has no closing null pointer, so the count is the only
    // mark of its end. The pointers lead to string literals, which outlive the call.
    return lire_ligne_commande(int(mots.size()), mots.data());
}

// Without a line break find returns npos and substr then gives the whole text, so a one-line text
// is returned unchanged.
std::string premiere_ligne(const std::string& texte) { return texte.substr(0, texte.find('\n')); }

// The flag comes last and defaults to false, so only the rows that pick a platform or a display
// need to spell it out.
struct cas_accepte {
    const char* nom;
    std::vector<const char*> mots;
    lancement action;
    // Values are expected as text, exactly as typed: 1,5 keeps its comma and 60 stays a string
    // even though the reader checks such arguments as numbers.
    std::vector<std::string> valeurs;
    bool plateforme_choisie = false;
};

TEST(ligne_commande, les_options_du_programme_prennent_leurs_arguments_et_laissent_ceux_de_qt) {
    // The rows fix the precedence between rules: --help wins over an unknown option and over
    // --version, but after -- it is a plain file name. An option of Qt takes its own argument with
    // it, so -style fusion ville.orw leaves ville.orw as the only value. The joined form lets a
    // value start with a dash, as in --capture=-x.png.
    const cas_accepte cas[] = {
        {"sans argument", {}, lancement::fenetre, {}},
        {"un réseau", {"ville.orw"}, lancement::fenetre, {"ville.orw"}},
        {"options de Qt autour du réseau",
         {"-style", "fusion", "ville.orw", "--reverse", "-stylesheet=a.qss", "-qwindowtitle", "Essai"},
         lancement::fenetre,
         {"ville.orw"}},
        {"plateforme choisie", {"-platform", "offscreen", "ville.orw"}, lancement::fenetre, {"ville.orw"}, true},
        {"plateforme avec deux tirets", {"--platform", "xcb"}, lancement::fenetre, {}, true},
        {"écran choisi", {"-display", ":1"}, lancement::fenetre, {}, true},
        {"un réseau qui commence par un tiret", {"--", "-ville.orw"}, lancement::fenetre, {"-ville.orw"}},
        {"l'aide l'emporte sur une ligne fausse", {"ville.orw", "--capture", "--inconnu", "--help"}, lancement::aide, {}},
        {"aide courte", {"-h"}, lancement::aide, {}},
        {"l'aide avant la version", {"--version", "--help"}, lancement::aide, {}},
        {"version", {"--version"}, lancement::version, {}},
        {"après --, --help est un nom de fichier", {"--", "--help"}, lancement::fenetre, {"--help"}},
        {"capture de la fenêtre seule", {"--capture", "x.png"}, lancement::capture, {"x.png"}},
        {"capture complète sans écran",
         {"-platform", "offscreen", "--capture", "x.png", "v.orw", "60"},
         lancement::capture,
         {"x.png", "v.orw", "60"},
         true},
        {"une option de Qt après les arguments facultatifs",
         {"--capture", "x.png", "-style", "fusion"},
         lancement::capture,
         {"x.png"}},
        {"vignette complète",
         {"--vignette", "i.png", "v.orw", "98", "62", "1", "1", "64", "63"},
         lancement::vignette,
         {"i.png", "v.orw", "98", "62", "1", "1", "64", "63"}},
        {"planche à virgule décimale", {"--planche", "d", "1,5"}, lancement::planche, {"d", "1,5"}},
        {"icônes", {"--icones", "d"}, lancement::icones, {"d"}},
        {"valeur jointe par =", {"--capture=x.png", "v.orw", "60"}, lancement::capture, {"x.png", "v.orw", "60"}},
        {"valeur jointe qui commence par un tiret", {"--capture=-x.png"}, lancement::capture, {"-x.png"}},
        {"vignette jointe",
         {"--vignette=i.png", "v.orw", "0", "0", "1", "1"},
         lancement::vignette,
         {"i.png", "v.orw", "0", "0", "1", "1"}},
        {"film joint", {"--film=f.gif", "v.orw"}, lancement::film, {"f.gif", "v.orw"}},
        {"planche jointe", {"--planche=d", "8"}, lancement::planche, {"d", "8"}},
        {"icônes jointes", {"--icones=d"}, lancement::icones, {"d"}},
    };
    for (const cas_accepte& c : cas) {
        SCOPED_TRACE(c.nom);
        const ligne_commande l = lire(c.mots);
        // If the line is refused by mistake, the reason given by the reader is printed with the
        // failure.
        EXPECT_EQ(l.action, c.action) << l.refus;
        // The order counts: the option's own argument comes first, then the others as typed,
        // whether the first was joined by = or stood as a separate word.
        EXPECT_EQ(l.valeurs, c.valeurs);
        // The flag is raised by -platform, by --platform and also by -display, so it tells that
        // the user chose where to show the window, not which option was used.
        EXPECT_EQ(l.plateforme_choisie, c.plateforme_choisie);
    }
}

// Both texts are compared as whole lines, so a change of wording in the reader must be carried
// over here.
struct cas_refuse {
    const char* nom;
    std::vector<const char*> mots;
    const char* raison;
    const char* usage;
};

TEST(ligne_commande, une_ligne_fausse_est_refusee_avec_sa_raison_et_l_usage_qui_convient) {
    // This general usage is expected when no single option of the program can be blamed: an
    // unknown option, two networks, or two working options together. Otherwise the usage of the
    // option concerned is expected.
    const char* general = "Usage : ormelune [OPTION] [RESEAU.orw]";
    const char* capture = "Usage : ormelune --capture IMAGE.png [RESEAU.orw [TOURS]]";
    const char* vignette =
        "Usage : ormelune --vignette IMAGE.png RESEAU.orw COLONNE LIGNE LARGEUR HAUTEUR [TAILLE [MASQUE]]";
    // The bounds are tested from just outside: 100 for a width of 1 to 99, 8,5 for a ratio of 0.1
    // to 8. The twenty-digit column must be refused as out of range rather than wrap round to an
    // accepted number. A word such as -3 in the place of TOURS is judged as a number, not as an
    // unknown option.
    const cas_refuse cas[] = {
        {"option inconnue", {"--inconnu"}, "Option inconnue : --inconnu", general},
        {"option courte inconnue", {"-x", "ville.orw"}, "Option inconnue : -x", general},
        {"plateforme en un mot, que Qt ne lit pas", {"-platform=offscreen"}, "Option inconnue : -platform=offscreen", general},
        {"image manquante", {"--capture"}, "Argument manquant pour --capture : IMAGE.png", capture},
        {"une option de Qt n'est pas l'image",
         {"--capture", "-platform", "offscreen"},
         "Argument manquant pour --capture : IMAGE.png",
         capture},
        {"tours en lettres",
         {"--capture", "x.png", "v.orw", "dix"},
         "Valeur incorrecte pour TOURS : dix (un entier de 0 à 1000000 est attendu)",
         capture},
        {"tours négatifs",
         {"--capture", "x.png", "v.orw", "-3"},
         "Valeur incorrecte pour TOURS : -3 (un entier de 0 à 1000000 est attendu)",
         capture},
        {"vignette plus large que la grille",
         {"--vignette", "i.png", "v.orw", "0", "0", "100", "10"},
         "Valeur incorrecte pour LARGEUR : 100 (un entier de 1 à 99 est attendu)",
         vignette},
        {"entier trop grand pour un int",
         {"--vignette", "i.png", "v.orw", "99999999999999999999", "0", "1", "1"},
         "Valeur incorrecte pour COLONNE : 99999999999999999999 (un entier de 0 à 98 est attendu)",
         vignette},
        {"hauteur manquante",
         {"--vignette", "i.png", "v.orw", "0", "0", "10"},
         "Argument manquant pour --vignette : HAUTEUR",
         vignette},
        {"rapport infini",
         {"--planche", "d", "inf"},
         "Valeur incorrecte pour RAPPORT : inf (un nombre de 0.1 à 8 est attendu)",
         "Usage : ormelune --planche DOSSIER [RAPPORT]"},
        {"rapport nul",
         {"--planche", "d", "0"},
         "Valeur incorrecte pour RAPPORT : 0 (un nombre de 0.1 à 8 est attendu)",
         "Usage : ormelune --planche DOSSIER [RAPPORT]"},
        {"rapport trop grand",
         {"--planche=d", "8,5"},
         "Valeur incorrecte pour RAPPORT : 8,5 (un nombre de 0.1 à 8 est attendu)",
         "Usage : ormelune --planche DOSSIER [RAPPORT]"},
        {"valeur jointe vide", {"--capture="}, "Argument manquant pour --capture : IMAGE.png", capture},
        {"valeur jointe hors bornes",
         {"--vignette=i.png", "v.orw", "0", "0", "100", "10"},
         "Valeur incorrecte pour LARGEUR : 100 (un entier de 1 à 99 est attendu)",
         vignette},
        {"valeur jointe à une option qui n'en prend pas",
         {"--icones=d=e", "f"},
         "Argument inattendu : f",
         "Usage : ormelune --icones DOSSIER"},
        {"la version ne prend pas de valeur",
         {"--version=2"},
         "L'option --version ne prend pas de valeur : --version=2",
         "Usage : ormelune --version"},
        {"deux options qui travaillent",
         {"--capture", "a.png", "--planche", "d"},
         "Options incompatibles : --capture et --planche",
         general},
        {"deux réseaux", {"a.orw", "b.orw"}, "Argument inattendu : b.orw", general},
        {"argument de trop", {"--icones", "d", "e"}, "Argument inattendu : e", "Usage : ormelune --icones DOSSIER"},
        {"réseau avant une option qui travaille",
         {"ville.orw", "--capture", "x.png"},
         "Argument inattendu : ville.orw",
         capture},
    };
    for (const cas_refuse& c : cas) {
        SCOPED_TRACE(c.nom);
        const ligne_commande l = lire(c.mots);
        // An accepted line would have no reason to take apart, so the test stops here instead of
        // comparing empty strings.
        ASSERT_EQ(l.action, lancement::refus);
        std::istringstream lignes(l.refus);
        std::string raison, usage, renvoi, reste;
        std::getline(lignes, raison);
        std::getline(lignes, usage);
        std::getline(lignes, renvoi);
        EXPECT_EQ(raison, c.raison);
        EXPECT_EQ(usage, c.usage);
        EXPECT_EQ(renvoi, "« ormelune --help » donne toutes les options.");
        // A line break at the end of the third line is tolerated, since getline then finds nothing
        // more to read. Any further line, even an empty one, makes this fail.
        EXPECT_FALSE(std::getline(lignes, reste)) << "refus trop long : " << l.refus;
    }
}

TEST(ligne_commande, qt_ne_recoit_que_ses_options_et_rien_apres_le_double_tiret) {
    // Each row splits one command line into two lists. The separator -- appears in neither, and
    // the program name is not expected in front of the options for Qt.
    const struct {
        const char* nom;
        std::vector<const char*> mots;
        std::vector<std::string> options_qt;
        std::vector<std::string> valeurs;
    } cas[] = {
        {"options de Qt autour du réseau",
         {"-style", "fusion", "ville.orw", "--reverse", "-stylesheet=a.qss"},
         {"-style", "fusion", "--reverse", "-stylesheet=a.qss"},
         {"ville.orw"}},
        {"un fichier nommé -reverse", {"--", "-reverse"}, {}, {"-reverse"}},
        {"avant -- pour Qt, après pour le programme", {"-reverse", "--", "-style"}, {"-reverse"}, {"-style"}},
        {"les arguments d'une option ne vont pas à Qt",
         {"-platform", "offscreen", "--capture", "x.png", "--", "-reverse"},
         {"-platform", "offscreen"},
         {"x.png", "-reverse"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const ligne_commande l = lire(c.mots);
        // The rows lead to different actions, a window or a capture, so it is enough here that the
        // line is not refused.
        EXPECT_NE(l.action, lancement::refus) << l.refus;
        // Spelling and order must survive: -style and fusion stay two words, -stylesheet=a.qss
        // stays one.
        EXPECT_EQ(l.options_qt, c.options_qt);
        EXPECT_EQ(l.valeurs, c.valeurs);
    }
}

TEST(ligne_commande, l_aide_tient_dans_80_colonnes_et_la_version_nomme_la_licence) {
    std::istringstream aide(texte_aide());
    for (std::string ligne; std::getline(aide, ligne);) {
        // Les descriptions sont repliées ; une ligne d'usage peut dépasser si l'option l'exige.
        if (!ligne.starts_with("      ")) continue;
        std::size_t colonnes = 0;
        // Counts characters, not bytes: in UTF-8 each byte of the form 10xxxxxx continues a
        // character and is skipped. For é, bytes C3 A9, C3 adds 1 and A9 adds 0, so accented
        // French text is not measured too wide.
        for (const char c : ligne) colonnes += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        // The limit of 79 leaves the last of the 80 columns empty.
        EXPECT_LE(colonnes, 79u) << ligne;
    }
    // Searching backwards from position 0 can only match at the start, so this is a prefix test;
    // the space in the pattern requires something to be set apart from the name.
    EXPECT_EQ(premiere_ligne(texte_version()).rfind("ormelune ", 0), 0u);
    EXPECT_NE(texte_version().find("GNU GPL version 3 ou ultérieure"), std::string::npos);
}

}  // namespace
}  // namespace ormelune_tests
