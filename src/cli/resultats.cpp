// Lignes du tableau des résultats, fichiers de chaque partie, et leur réunion en un seul tableau.
#include "cli/resultats.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <system_error>

#include "cli/commandes.hpp"

namespace ormelune_cli {

namespace fs = std::filesystem;

namespace {

using ormelune_vue::COLONNES_BILAN;
using ormelune_vue::MARQUE_UTF8;
// Writes the table of one game, names the files that hold its row and its report, and merges the
// tables of many games into one. The header and the row are built by separate functions that must
// keep the same column order: number, parameter values, seed, figures, end. rassembler_parties
// reads such tables back, takes the first valid header as the reference and sorts the rows by
// number in a map. It reports each problem and goes on, so the result holds whatever could be
// read.
constexpr char SEPARATEUR = ';';

// Number 7 on a width of 4 with ".csv" gives "0007.csv". The width is a minimum: a longer number
// is written whole.
fs::path fichier_numerote(const fs::path& dossier, const char* sous_dossier, uint64_t numero, int largeur,
                          const char* extension) {
    char nom[64];
    std::snprintf(nom, sizeof nom, "%0*llu%s", largeur, static_cast<unsigned long long>(numero), extension);
    return dossier / sous_dossier / nom;
}

bool lire_fichier(const fs::path& chemin, std::string& contenu) {
    std::ifstream f(chemin, std::ios::binary);
    if (!f) return false;
    contenu.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

// The views point into the text received, which must outlive them. A final line break adds no
// empty line: "a\nb\n" gives two lines.
std::vector<std::string_view> lignes(std::string_view texte) {
    std::vector<std::string_view> resultat;
    while (!texte.empty()) {
        const std::size_t fin = texte.find('\n');
        resultat.push_back(texte.substr(0, fin));
        if (fin == std::string_view::npos) break;
        texte.remove_prefix(fin + 1);
    }
    return resultat;
}

// Keeps the source file beside the row so that a duplicate can be reported with the file that
// already holds that number.
struct ligne_lue {
    std::string texte;
    fs::path fichier;
};

}  // namespace

std::string_view texte_fin(fin_partie fin) {
    switch (fin) {
    case fin_partie::terminee: return "terminée";
    case fin_partie::bloquee: return "bloquée";
    case fin_partie::limite_atteinte: return "limite de tours";
    case fin_partie::non_demarree:
    case fin_partie::en_cours: break;
    }
    return "non démarrée";
}

std::string entete_resultats(const std::vector<parametre_balaye>& parametres) {
    // rassembler_parties recognises a table by this first word followed by the separator, so the
    // two must change together.
    std::string texte = "partie";
    for (const parametre_balaye& p : parametres) (texte += SEPARATEUR) += nom(*p.quoi);
    texte += ";graine";
    for (const std::string_view colonne : COLONNES_BILAN) (texte += SEPARATEUR) += colonne;
    return texte + ";fin";
}

std::string ligne_resultats(const ligne_partie& partie) {
    std::string texte = std::to_string(partie.numero);
    for (const int32_t v : partie.valeurs) (texte += SEPARATEUR) += std::to_string(v);
    (texte += SEPARATEUR) += std::to_string(partie.graine);
    // A game that did not start has no figures. Its cells are left empty but their separators are
    // still written, so the end column stays under its heading.
    for (std::size_t i = 0; i < COLONNES_BILAN.size(); ++i)
        (texte += SEPARATEUR) += i < partie.chiffres.size() ? ormelune_vue::chiffre_tableau(partie.chiffres[i]) : "";
    (texte += SEPARATEUR) += texte_fin(partie.fin);
    return texte;
}

std::string tableau_partie(const std::vector<parametre_balaye>& parametres, const ligne_partie& partie) {
    return std::string(MARQUE_UTF8) + entete_resultats(parametres) + "\n" + ligne_resultats(partie) + "\n";
}

std::string tableau_partie(const ormelune_vue::ligne_tableau_parties& partie) {
    return std::string(MARQUE_UTF8) + ormelune_vue::entete_tableau_parties() + "\n" + ormelune_vue::ligne_tableau(partie) +
           "\n";
}

fs::path fichier_ligne(const fs::path& dossier, uint64_t numero, int largeur) {
    return fichier_numerote(dossier, DOSSIER_PARTIES, numero, largeur, ".csv");
}

fs::path fichier_bilan(const fs::path& dossier, uint64_t numero, int largeur) {
    return fichier_numerote(dossier, DOSSIER_BILANS, numero, largeur, ".txt");
}

bool rassembler_parties(const std::vector<fs::path>& dossiers, std::string& tableau, std::ostream& erreurs) {
    bool complet = true;
    std::string entete;
    fs::path premier;
    std::map<uint64_t, ligne_lue> parties;
    for (const fs::path& dossier : dossiers) {
        std::vector<fs::path> fichiers;
        std::error_code erreur;
        // The error_code forms do not throw: a missing folder ends the loop at once, leaves the
        // list empty and falls into the message below.
        for (fs::directory_iterator it(dossier / DOSSIER_PARTIES, erreur), fin; !erreur && it != fin; it.increment(erreur))
            if (it->path().extension() == ".csv") fichiers.push_back(it->path());
        // Directory order is unspecified. Sorting makes the reference header, and the row kept
        // among duplicates, the same from one run to the next.
        std::sort(fichiers.begin(), fichiers.end());
        if (fichiers.empty()) {
            erreur_fichier(erreurs, dossier.string(), "Aucune partie jouée (fichiers parties/*.csv)");
            complet = false;
        }
        for (const fs::path& f : fichiers) {
            std::string contenu;
            if (!lire_fichier(f, contenu)) {
                erreur_fichier(erreurs, f.string(), "Impossible d'ouvrir le fichier");
                complet = false;
                continue;
            }
            std::string_view texte = contenu;
            // The mark must go before the header test, which expects "partie;" at the very start.
            // The merged table gets a single mark of its own.
            if (texte.starts_with(MARQUE_UTF8)) texte.remove_prefix(MARQUE_UTF8.size());
            const std::vector<std::string_view> lues = lignes(texte);
            if (lues.size() < 2 || !lues[0].starts_with("partie;")) {
                erreur_fichier(erreurs, f.string(), "Ce n'est pas le tableau d'une partie");
                complet = false;
                continue;
            }
            if (entete.empty()) {
                // Copied into a string because the views in lues die with contenu at the end of
                // this turn.
                entete = lues[0];
                premier = f;
            } else if (lues[0] != entete) {
                erreur_fichier(erreurs, f.string(), "Les colonnes ne sont pas celles de " + premier.string());
                complet = false;
                continue;
            }
            for (std::size_t i = 1; i < lues.size(); ++i) {
                // Skips blank lines, which would otherwise be reported as having a wrong number.
                if (lues[i].empty()) continue;
                uint64_t numero = 0;
                // The number is the text before the first separator, or the whole line if there is
                // none. Numbering starts at 1, so 0 is refused.
                if (!lire_naturel(lues[i].substr(0, lues[i].find(SEPARATEUR)), UINT64_MAX, numero) || numero == 0) {
                    erreur_fichier(erreurs, f.string(), "Numéro de partie incorrect");
                    complet = false;
                    continue;
                }
                // try_emplace leaves an existing entry untouched: the first row read wins, and
                // place leads to it for the message.
                const auto [place, nouvelle] = parties.try_emplace(numero, ligne_lue{std::string(lues[i]), f});
                if (!nouvelle) {
                    erreur_fichier(erreurs, f.string(),
                                   "La partie " + std::to_string(numero) + " est déjà dans " + place->second.fichier.string());
                    complet = false;
                }
            }
        }
    }
    tableau.clear();
    if (parties.empty()) return false;
    std::string manquantes;
    int nb_manquantes = 0;
    // Looks for gaps from 1, not from the lowest number read: with games 2 and 5, the missing ones
    // are 1, 3 and 4. The increment counts each gap but only the first 20 are named, so 25 gaps
    // show 20 numbers and an ellipsis.
    for (uint64_t n = 1; n < parties.rbegin()->first; ++n)
        if (!parties.contains(n) && nb_manquantes++ < 20) manquantes += (manquantes.empty() ? "" : ", ") + std::to_string(n);
    if (nb_manquantes > 0) {
        erreurs << "Parties manquantes : " << manquantes << (nb_manquantes > 20 ? "…" : "") << "\n";
        complet = false;
    }
    tableau = std::string(MARQUE_UTF8) + entete + "\n";
    // The map iterates by increasing number, whatever order the folders and files came in.
    for (const auto& [numero, ligne] : parties) tableau += ligne.texte + "\n";
    return complet;
}

}  // namespace ormelune_cli
