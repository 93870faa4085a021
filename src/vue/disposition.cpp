// Disposition par défaut, relecture des réglages gardés et fichiers récents.
#include "vue/disposition.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "vue/etat_fenetre.hpp"
#include "vue/zoom.hpp"

namespace ormelune_vue {

namespace {

// Only spaces and tabs at the ends are dropped. A line break stays, so the readers below see it as
// damaged text and give the default.
std::string_view sans_espaces(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

// Le nom et le dossier d'un chemin, séparés au dernier « / ».
std::pair<std::string, std::string> nom_et_dossier(const std::string& chemin) {
    const std::size_t barre = chemin.find_last_of('/');
    if (barre == std::string::npos) return {chemin, std::string()};
    // A slash at position 0 is kept as the folder, so "/a.orw" gives "a.orw" and "/" and not an
    // empty folder, which stands for a path without any slash.
    return {chemin.substr(barre + 1), chemin.substr(0, barre == 0 ? 1 : barre)};
}

std::string esperluettes_doublees(const std::string& texte) {
    std::string resultat;
    for (const char c : texte) {
        if (c == '&') resultat += '&';
        resultat += c;
    }
    return resultat;
}

}  // namespace

reglages_vue reglages_par_defaut() {
    return {MASQUE_AFFICHAGE_INITIAL, double(TAILLE_CASE_NORMALE), false, {}};
}

uint8_t masque_lu(std::optional<std::string_view> texte) {
    if (!texte) return MASQUE_AFFICHAGE_INITIAL;
    const std::string_view t = sans_espaces(*texte);
    int valeur = -1;
    // from_chars stops at the first character it can't use, so the end must match too: "18x" reads
    // 18 but is refused. Empty text and a leading "+" are errors.
    const auto [fin, erreur] = std::from_chars(t.data(), t.data() + t.size(), valeur);
    // Six couches, bits 1 à 32 : toute autre valeur vient d'un fichier abîmé.
    if (erreur != std::errc() || fin != t.data() + t.size() || valeur < 0 || valeur > 63)
        return MASQUE_AFFICHAGE_INITIAL;
    return uint8_t(valeur);
}

double taille_case_lue(std::optional<std::string_view> texte) {
    if (!texte) return TAILLE_CASE_NORMALE;
    // strtod needs a terminated string, which a string_view doesn't promise, hence the copy.
    const std::string t(sans_espaces(*texte));
    char* fin = nullptr;
    const double valeur = std::strtod(t.c_str(), &fin);
    // On empty text strtod consumes nothing and the end test alone would pass. A NaN would slip
    // through both bound comparisons, so isfinite has to catch it. The bounds themselves are
    // accepted.
    if (t.empty() || fin != t.c_str() + t.size() || !std::isfinite(valeur) || valeur < PAS_ZOOM.front() ||
        valeur > PAS_ZOOM.back())
        return TAILLE_CASE_NORMALE;
    return valeur;
}

// The match is exact and case-sensitive: "True" or "yes" gives back the caller's default.
bool booleen_lu(std::optional<std::string_view> texte, bool defaut) {
    if (!texte) return defaut;
    const std::string_view t = sans_espaces(*texte);
    if (t == "true" || t == "1") return true;
    if (t == "false" || t == "0") return false;
    return defaut;
}

std::vector<std::string> ajouter_fichier_recent(std::vector<std::string> liste, const std::string& chemin) {
    if (chemin.empty()) return liste;
    // Removing the path before inserting it moves a known file to the front: adding c to [a, b, c]
    // gives [c, a, b]. Paths are compared as plain text.
    liste.erase(std::remove(liste.begin(), liste.end(), chemin), liste.end());
    liste.insert(liste.begin(), chemin);
    if (liste.size() > NB_FICHIERS_RECENTS) liste.resize(NB_FICHIERS_RECENTS);
    return liste;
}

std::vector<std::string> retirer_fichier_recent(std::vector<std::string> liste, const std::string& chemin) {
    liste.erase(std::remove(liste.begin(), liste.end(), chemin), liste.end());
    return liste;
}

std::vector<std::string> fichiers_recents_lus(const std::vector<std::string>& liste) {
    // The first occurrence wins and the order is kept. Only retained entries count towards the
    // limit, so blanks and duplicates take no place.
    std::vector<std::string> propre;
    for (const std::string& chemin : liste) {
        if (chemin.empty() || std::find(propre.begin(), propre.end(), chemin) != propre.end()) continue;
        propre.push_back(chemin);
        if (propre.size() == NB_FICHIERS_RECENTS) break;
    }
    return propre;
}

std::vector<std::string> libelles_fichiers_recents(const std::vector<std::string>& liste) {
    std::vector<std::string> libelles;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const auto [nom, dossier] = nom_et_dossier(liste[i]);
        bool homonyme = false;
        for (std::size_t j = 0; j < liste.size(); ++j)
            if (j != i && nom_et_dossier(liste[j]).first == nom) homonyme = true;
        // Le numéro sert de touche d'accès ; une esperluette du chemin est doublée pour rester un caractère.
        std::string libelle = "&" + std::to_string(i + 1) + " " + esperluettes_doublees(nom);
        // For /a/x.orw and /b/x.orw the labels are "&1 x.orw (/a)" and "&2 x.orw (/b)". A namesake
        // without a folder keeps its bare name.
        if (homonyme && !dossier.empty()) libelle += " (" + esperluettes_doublees(dossier) + ")";
        libelles.push_back(libelle);
    }
    return libelles;
}

}  // namespace ormelune_vue
