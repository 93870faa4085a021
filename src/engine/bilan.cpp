// Le bilan de fin de partie : données initiales, puis moyennes sur les voitures arrivées.
#include "engine/bilan.hpp"

#include <cmath>

#include "model/nombres.hpp"

namespace ormelune_core {

namespace {

constexpr const char* NON_DEFINI = "N/D";

// Deux décimales et un point décimal, quelle que soit la langue du système.
std::string deux_decimales(double valeur) {
    // Catches infinities and NaN before formatting.
    if (!std::isfinite(valeur)) return NON_DEFINI;
    return virgule_fixe(valeur, 2);
}

// The division takes place only when the caller declares it meaningful and the denominator is not
// zero. `defini` is needed as well because a reference such as -1 would divide without complaint.
std::string quotient(double numerateur, double denominateur, bool defini) {
    return defini && denominateur != 0.0 ? deux_decimales(numerateur / denominateur) : NON_DEFINI;
}

}  // namespace

// Averages, over the ordered pairs of distinct stops, the shortest distance among the exits of the
// starting cell. It reads the tables already stored in the cells and computes no path itself.
double parcours_minimum_moyen(const ormelune& reseau) {
    const int n = reseau.nb_etapes;
    // With a single stop the final division by n - 1 would be by zero. The caller recognises -1 by
    // testing for a positive value.
    if (n < 2 || int(reseau.etapes.size()) < n) return -1.0;
    double somme = 0.0;
    for (int i = 0; i < n; ++i) {
        const etape& depart = reseau.etapes[std::size_t(i)];
        const bool placee = depart.abscisse >= 0 && depart.abscisse < NB_COLONNES && depart.ordonnee >= 0 &&
                            depart.ordonnee < NB_LIGNES;
        for (int j = 0; j < n; ++j) {
            if (j == i) continue;
            // A pair without a usable table or path keeps this value and still enters the sum, so
            // the divisor stays n(n - 1).
            int32_t minimum = DISTANCE_INDEFINIE;
            if (placee) {
                const voie& v = reseau.cellule(depart.abscisse, depart.ordonnee);
                // Rows are target stops, columns are exits, and component 0 holds the distances
                // for ordinary vehicles.
                const table_distances& t = v.distances_etapes;
                if (t.presente() && j < t.lignes())
                    for (int e = 0; e < t.colonnes(); ++e)
                        if (t(j, e, 0) < minimum) minimum = t(j, e, 0);
            }
            somme += minimum;
        }
    }
    // For 3 stops there are 6 ordered pairs: a sum of 60 gives 60 / 3 / 2 = 10.
    return somme / n / (n - 1);
}

// The position of each figure is a contract with `texte_bilan`, which reads them by index. The
// result has 5 entries, or 17 once a vehicle has arrived.
std::vector<std::string> chiffres_bilan(const ormelune& reseau) {
    const int n = reseau.nb_etapes;
    const int v = reseau.nb_vehicules;
    const int a = reseau.nb_arrives;
    // Integer division: 50 vehicles over 4 stops give 12.
    const int g = n != 0 ? v / n : 0;
    const double d = reseau.cumul_distance;
    const double t = reseau.cumul_duree;
    const double m = parcours_minimum_moyen(reseau);
    const bool m_defini = m > 0.0;
    double w = 0.0;
    // Only vehicles with a negative coordinate count. One with `tour_sortie` 4 adds 3.
    for (const vehicule& c : reseau.vehicules)
        if (c.abscisse < 0 || c.ordonnee < 0) w += c.tour_sortie - 1;

    const std::string texte_m = m_defini ? deux_decimales(m) : NON_DEFINI;
    std::vector<std::string> chiffres{std::to_string(v), texte_m, texte_m, std::to_string(g - 3),
                                      std::to_string(reseau.tour)};
    // Returning here also protects the divisions by `a` below.
    if (a == 0) return chiffres;
    const bool attente_definie = g - 3 > 0;
    const bool duree_definie = t != 0.0;
    // Multiplying by 100.0 first forces floating-point division: 3 arrivals out of 4 give 75, not
    // 0. Duration minus distance is the waiting time, so a = 2, d = 60 and t = 80 give 30 moving,
    // 40 in total and 10 waiting, or 25%.
    chiffres.insert(chiffres.end(), {std::to_string(a), quotient(a * 100.0, v, v != 0),
                                     deux_decimales(d / a), quotient(d * 100.0 / a, m, m_defini),
                                     deux_decimales(w / a), quotient(w * 100.0 / a, g - 3, attente_definie),
                                     deux_decimales(t / a), quotient(t * 100.0 / a, m, m_defini),
                                     deux_decimales(d / a), quotient(d * 100.0, t, duree_definie),
                                     deux_decimales((t - d) / a), quotient((t - d) * 100.0, t, duree_definie)});
    return chiffres;
}

std::string texte_bilan(const ormelune& reseau) {
    const std::vector<std::string> c = chiffres_bilan(reseau);
    std::string texte = "Données initiales\n\n - Nombre de véhicules : " + c[0] +
                        "\n - Parcours minimum moyen par véhicule (cases) : " + c[1] +
                        "\n - Temps minimum moyen par véhicule (tours) : " + c[2] +
                        "\n - Temps minimum moyen d'attente de départ par véhicule : " + c[3] +
                        "\n\nBilan au tour n°" + c[4] + "\n\n";
    // Exactly five figures means that no vehicle has arrived; indexes 5 to 16 exist only past this
    // point.
    if (c.size() == 5) return texte + " Aucun véhicule n'est encore arrivé.";
    texte += " - Nombre de véhicule(s) arrivé(s) : " + c[5] + " (" + c[6] + "%)";
    texte += "\n - Parcours moyen effectué par véhicule (cases) : " + c[7] + " (" + c[8] + "%)";
    texte += "\n - Attente de départ par véhicule (tours) : " + c[9] + " (" + c[10] + "%)";
    texte += "\n - Temps moyen du parcours par véhicule (tours) : " + c[11] + " (" + c[12] + "%) dont";
    texte += "\n    · Déplacement par véhicule (tours) : " + c[13] + " (" + c[14] + "%)";
    texte += "\n    · Attente par véhicule (tours) : " + c[15] + " (" + c[16] + "%)";
    return texte;
}

std::string AfficherBilan(const ormelune& reseau) { return texte_bilan(reseau) + QUESTION_BILAN; }

}  // namespace ormelune_core
