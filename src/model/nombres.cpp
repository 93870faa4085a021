// Les nombres à virgule du programme et de la page web : printf et strtod, dont l'arrondi est
// exact, avec le séparateur de la langue en cours remplacé par le point.
#include "model/nombres.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "model/texte.hpp"

namespace ormelune_core {

namespace {

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// Le séparateur décimal de la langue en cours, tel que printf l'écrit (« . », « , »…).
std::string separateur_en_cours() {
    const std::string demi = formater("%.1f", 0.5);
    return demi.size() >= 3 ? demi.substr(1, demi.size() - 2) : ".";
}

}  // namespace

std::string virgule_fixe(double valeur, int decimales) {
    const std::string texte = formater("%.*f", decimales, valeur);
    if (!std::isfinite(valeur) || decimales <= 0) return texte;
    // « [-]chiffres », le séparateur de la langue, puis exactement « decimales » chiffres.
    std::size_t fin_entier = texte[0] == '-' ? 1 : 0;
    while (fin_entier < texte.size() && chiffre(texte[fin_entier])) ++fin_entier;
    const std::size_t debut_decimales = texte.size() - std::size_t(decimales);
    return texte.substr(0, fin_entier) + '.' + texte.substr(debut_decimales);
}

std::optional<double> lire_virgule(std::string_view texte) {
    // La forme lue par from_chars : [-]chiffres[.chiffres][(e|E)[+|-]chiffres], au moins un
    // chiffre avant l'exposant.
    std::size_t i = 0;
    if (i < texte.size() && texte[i] == '-') ++i;
    std::size_t chiffres = 0;
    while (i < texte.size() && chiffre(texte[i])) ++i, ++chiffres;
    const std::size_t point = i;
    if (i < texte.size() && texte[i] == '.') {
        ++i;
        while (i < texte.size() && chiffre(texte[i])) ++i, ++chiffres;
    }
    if (chiffres == 0) return std::nullopt;
    if (i < texte.size() && (texte[i] == 'e' || texte[i] == 'E')) {
        ++i;
        if (i < texte.size() && (texte[i] == '+' || texte[i] == '-')) ++i;
        const std::size_t debut = i;
        while (i < texte.size() && chiffre(texte[i])) ++i;
        if (i == debut) return std::nullopt;
    }
    if (i != texte.size()) return std::nullopt;

    std::string copie(texte);
    if (point < copie.size() && copie[point] == '.') copie.replace(point, 1, separateur_en_cours());
    char* fin = nullptr;
    const double valeur = std::strtod(copie.c_str(), &fin);
    if (fin != copie.c_str() + copie.size() || !std::isfinite(valeur)) return std::nullopt;
    return valeur;
}

}  // namespace ormelune_core
