// Le bilan : données initiales, moyennes sur les voitures arrivées, quotients sans valeur.
#include <gtest/gtest.h>

#include <memory>

#include "engine/bilan.hpp"

namespace {

using namespace ormelune_core;

// Deux étapes à 4 et 6 cases l'une de l'autre : parcours minimum moyen 5.
std::unique_ptr<ormelune> partie(int nb_vehicules) {
    auto r = std::make_unique<ormelune>(false);
    r->redimensionner_etapes(2);
    r->creer_etape(5, 5);
    r->creer_etape(9, 5);
    // For each step: its column, the index of the other step and the shortest distance to it.
    for (const auto& [x, autre, valeur] : {std::tuple{5, 1, 4}, std::tuple{9, 0, 6}}) {
        voie& v = r->cellule(x, 5);
        v.directions = bit_direction(EST) | bit_direction(SUD);
        v.allouer_distances(*r);
        // The longer value, 7 or 9, is a trap: the report must keep the smaller one. The minimum
        // average is (4 + 6) / 2 = 5.00, whereas the longer values would give 8.00.
        v.distances_etapes(autre, 0, 0) = static_cast<int16_t>(valeur + 3);
        v.distances_etapes(autre, 1, 0) = static_cast<int16_t>(valeur);
    }
    r->redimensionner_vehicules(nb_vehicules);
    for (vehicule& c : r->vehicules) c.abscisse = c.ordonnee = 5;
    r->tour = 20;
    return r;
}

// With no arrivals there is nothing to divide by, so a sentence replaces the averages. The minimum
// wait of 3 comes from 12 / 2 = 6 vehicles per step, minus 3.
TEST(bilan, sans_voiture_arrivee_le_bilan_le_dit) {
    auto r = partie(12);
    EXPECT_EQ(AfficherBilan(*r),
              "Données initiales\n\n - Nombre de véhicules : 12\n - Parcours minimum moyen par véhicule (cases) : 5.00\n"
              " - Temps minimum moyen par véhicule (tours) : 5.00\n"
              " - Temps minimum moyen d'attente de départ par véhicule : 3\n\nBilan au tour n°20\n\n"
              " Aucun véhicule n'est encore arrivé.\n\n"
              "Voulez-vous voir les statistiques de fluidité et de trafic en couleurs ?");
}

TEST(bilan, les_moyennes_portent_sur_les_voitures_arrivees) {
    auto r = partie(12);
    // Two arrivals out of 12 give 16.67%. The average path is 10 / 2 = 5, and the average time 14
    // / 2 = 7, or 140% of the minimum 5. Travel takes 5 / 7 = 71.43% of it and waiting the
    // remaining 2 / 7 = 28.57%.
    r->nb_arrives = 2;
    r->cumul_distance = 10;
    r->cumul_duree = 14;
    // The two arrived cars left on turns 3 and 5. The wait is the exit turn minus 1, so the
    // average is (2 + 4) / 2 = 3.00.
    r->vehicules[3] = vehicule{4, -1, -1, 0, 0, 0, 1, 2, 0, 3, 0, 0};
    r->vehicules[7] = vehicule{8, -1, -1, 0, 0, 0, 1, 2, 0, 5, 0, 0};
    EXPECT_EQ(texte_bilan(*r),
              "Données initiales\n\n - Nombre de véhicules : 12\n - Parcours minimum moyen par véhicule (cases) : 5.00\n"
              " - Temps minimum moyen par véhicule (tours) : 5.00\n"
              " - Temps minimum moyen d'attente de départ par véhicule : 3\n\nBilan au tour n°20\n\n"
              " - Nombre de véhicule(s) arrivé(s) : 2 (16.67%)\n"
              " - Parcours moyen effectué par véhicule (cases) : 5.00 (100.00%)\n"
              " - Attente de départ par véhicule (tours) : 3.00 (100.00%)\n"
              " - Temps moyen du parcours par véhicule (tours) : 7.00 (140.00%) dont\n"
              "    · Déplacement par véhicule (tours) : 5.00 (71.43%)\n"
              "    · Attente par véhicule (tours) : 2.00 (28.57%)");
    EXPECT_EQ(AfficherBilan(*r), texte_bilan(*r) + QUESTION_BILAN);
}

TEST(bilan, un_quotient_sans_valeur_s_ecrit_non_defini) {
    // Four cars over two steps give g = 2, so the minimum wait is negative and cannot serve as a
    // divisor.
    auto r = partie(4);  // g - 3 = -1
    r->nb_arrives = 1;
    r->cumul_distance = 1;
    // A zero duration with a distance of 1 makes the waiting time 0 - 1 = -1 and leaves both
    // shares without a divisor. The total itself is still divided by 5, hence 0.00% and not N/D.
    r->cumul_duree = 0;
    r->vehicules[0].abscisse = r->vehicules[0].ordonnee = -1;
    r->vehicules[0].tour_sortie = 1;
    const std::string texte = texte_bilan(*r);
    EXPECT_NE(texte.find(" - Attente de départ par véhicule (tours) : 0.00 (N/D%)\n"), std::string::npos) << texte;
    EXPECT_NE(texte.find(" - Temps moyen du parcours par véhicule (tours) : 0.00 (0.00%) dont\n"), std::string::npos) << texte;
    EXPECT_NE(texte.find("    · Déplacement par véhicule (tours) : 1.00 (N/D%)\n"), std::string::npos) << texte;
    EXPECT_NE(texte.find("    · Attente par véhicule (tours) : -1.00 (N/D%)"), std::string::npos) << texte;
}

}  // namespace
