// Les nombres à virgule partagés par le programme et la page web : le même texte que
// std::to_chars et la même lecture que std::from_chars, qu'ils remplacent.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/nombres.hpp"

using namespace ormelune_core;

namespace {

std::string par_to_chars(double valeur, int decimales) {
    char tampon[512];
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, valeur, std::chars_format::fixed, decimales);
    return std::string(tampon, r.ptr);
}

std::optional<double> par_from_chars(std::string_view texte) {
    double valeur = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    if (erreur != std::errc() || fin != texte.data() + texte.size() || !std::isfinite(valeur)) return std::nullopt;
    return valeur;
}

// Les valeurs difficiles : égalités exactes (arrondi au pair), valeurs juste sous ou sur une
// demi-unité, zéro négatif, petits négatifs qui s'arrondissent à zéro, grands nombres, non finis ;
// puis les quotients que forment les bilans et les statistiques.
std::vector<double> valeurs_a_ecrire() {
    std::vector<double> v{0.0,      -0.0,    0.5,     1.5,     2.5,     -2.5,   0.125,  0.375,   2.675,
                          1.005,    -0.004,  -0.0049, 0.045,   99.995,  100.0,  1e15,   1e20,    -1e22,
                          123456789.987654321, 1.0 / 3.0, 2.0 / 3.0, 5e-324, 1e-7, 0.9999999,
                          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
    for (int n = 1; n <= 400; n += 7)
        for (int d = 1; d <= 97; d += 6) {
            v.push_back(double(n) / d);
            v.push_back(double(n) * 100.0 / d);
            v.push_back(-double(n) / (d * 8));
        }
    return v;
}

}  // namespace

TEST(nombres, virgule_fixe_ecrit_le_texte_de_to_chars) {
    for (const double valeur : valeurs_a_ecrire())
        for (int decimales = 0; decimales <= 4; ++decimales) {
            SCOPED_TRACE(par_to_chars(valeur, 17) + " à " + std::to_string(decimales) + " décimales");
            EXPECT_EQ(virgule_fixe(valeur, decimales), par_to_chars(valeur, decimales));
        }
}

TEST(nombres, lire_virgule_lit_ce_que_lit_from_chars) {
    const char* textes[] = {"0",     "-0",    "12.34",  "-12.34", "0.1",   "100.00", "1e3", "2.5E-2", "-1e+2",
                            ".5",    "5.",    "123456789.987654321",  "",      "-",      ".",   "e5",     "1e",
                            "+1",    " 1",    "1 ",     "1,5",    "0x10",  "inf",    "nan", "N/D",    "1.2.3",
                            "1e400", "--1",   "1e+",    "0.30000000000000004"};
    for (const char* texte : textes) {
        SCOPED_TRACE(std::string("« ") + texte + " »");
        EXPECT_EQ(lire_virgule(texte), par_from_chars(texte));
    }
    for (const double valeur : valeurs_a_ecrire()) {
        if (!std::isfinite(valeur)) continue;
        const std::string texte = par_to_chars(valeur, 3);
        SCOPED_TRACE(texte);
        EXPECT_EQ(lire_virgule(texte), par_from_chars(texte));
    }
}

// La fenêtre se met dans la langue du système : la virgule de printf et de strtod n'y change rien.
TEST(nombres, la_langue_du_systeme_ne_change_ni_le_point_ni_la_lecture) {
    const std::string avant = std::setlocale(LC_NUMERIC, nullptr);
    bool trouvee = false;
    for (const char* langue : {"fr_FR.UTF-8", "fr_FR.utf8", "de_DE.UTF-8", "de_DE.utf8"})
        if (std::setlocale(LC_NUMERIC, langue)) {
            trouvee = true;
            break;
        }
    if (!trouvee) GTEST_SKIP() << "aucune langue à virgule décimale installée";
    const std::string ecrit = virgule_fixe(-2.675, 2);
    const std::optional<double> lu = lire_virgule("12.5");
    const std::optional<double> virgule = lire_virgule("12,5");
    std::setlocale(LC_NUMERIC, avant.c_str());
    EXPECT_EQ(ecrit, "-2.67");
    EXPECT_EQ(lu, 12.5);
    EXPECT_EQ(virgule, std::nullopt);
}
