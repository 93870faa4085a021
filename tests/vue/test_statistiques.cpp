// Les fenêtres de statistiques sans Qt : points du graphique d'évolution et bornes de l'anneau,
// quadrillage, écarts entre étapes, composition du réseau, attente et trafic par case avec leur
// échelle de couleurs, textes à la virgule décimale française.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commun/reseaux_de_test.hpp"
#include "engine/preparation.hpp"
#include "model/directions.hpp"
#include "vue/statistiques.hpp"

using namespace ormelune_core;
using namespace ormelune_vue;
using ormelune_tests::reseau_depuis_texte;
using ormelune_tests::reseau_propre;

namespace {

// L'anneau tel que le moteur l'écrit : le relevé du tour u à l'indice u mod taille, pour les tours
// 0 à t. Relevé du tour u : u arrivés, 2u sortis, u mod 7 déplacés.
std::vector<releve_tour> anneau(int taille, int t) {
    std::vector<releve_tour> h(static_cast<std::size_t>(taille));
    for (int u = 0; u <= t; ++u) h[std::size_t(u % taille)] = {u % 7, u, 2 * u};
    return h;
}

parametres_graphique parametres(int H, int t, bool par_vehicule) {
    parametres_graphique p;
    p.largeur = 200;
    p.hauteur = 100;
    p.nb_tours = H;
    p.tour = t;
    p.nb_vehicules = 50;
    p.par_vehicule = par_vehicule;
    return p;
}

}  // namespace

TEST(graphique_evolution, h_10_au_tour_23_montre_les_tours_14_a_23_et_au_tour_4_les_tours_0_a_4) {
    struct cas {
        const char* nom;
        int tour;
        int premier;
    };
    for (const cas& c : {cas{"tour 23", 23, 14}, cas{"tour 4", 4, 0}}) {
        SCOPED_TRACE(c.nom);
        const std::vector<releve_tour> h = anneau(10, c.tour);
        const graphique_evolution g = calculer_graphique(h, parametres(10, c.tour, true));
        EXPECT_EQ(g.premier_tour, c.premier);
        EXPECT_EQ(g.courbes[0].couleur, 0xFF0000u);
        EXPECT_EQ(g.courbes[1].couleur, 0xFFFF00u);
        EXPECT_EQ(g.courbes[2].couleur, 0x008000u);
        for (const courbe_graphique& courbe : g.courbes) ASSERT_EQ(int(courbe.points.size()), c.tour - c.premier + 1);
        for (int k = 0; k <= c.tour - c.premier; ++k) {
            const int u = c.premier + k;
            const int x = 200 * k / 10;  // 0, 20, … 9 × W div 10
            EXPECT_EQ(g.courbes[0].points[std::size_t(k)], (point_graphique{x, 100 - 100 * u / 50}));
            EXPECT_EQ(g.courbes[1].points[std::size_t(k)], (point_graphique{x, 100 - 100 * (2 * u) / 50}));
            EXPECT_EQ(g.courbes[2].points[std::size_t(k)], (point_graphique{x, 100 - 100 * (u % 7) / 50}));
        }
    }
    // Le dernier point au tour 23 : x = 180, 23 arrivés sur 50 donnent y = 100 − 46.
    const graphique_evolution g = calculer_graphique(anneau(10, 23), parametres(10, 23, true));
    EXPECT_EQ(g.courbes[0].points.back(), (point_graphique{180, 54}));
}

TEST(graphique_evolution, par_pourcentage_seule_la_courbe_verte_change_d_echelle) {
    const std::vector<releve_tour> h = anneau(10, 23);
    const graphique_evolution v = calculer_graphique(h, parametres(10, 23, true));
    const graphique_evolution p = calculer_graphique(h, parametres(10, 23, false));
    EXPECT_EQ(v.courbes[0].points, p.courbes[0].points);
    EXPECT_EQ(v.courbes[1].points, p.courbes[1].points);
    // Tour 20 : 6 déplacés sur 20 en course (40 sortis, 20 arrivés) : 30 %.
    EXPECT_EQ(p.courbes[2].points[6], (point_graphique{120, 70}));
    // Tour 0 : personne en course, l'échelle vaut 100.
    const graphique_evolution debut = calculer_graphique(anneau(10, 0), parametres(10, 0, false));
    EXPECT_EQ(debut.courbes[2].points, (std::vector<point_graphique>{{0, 100}}));
}

TEST(graphique_evolution, l_anneau_se_lit_a_sa_taille_reelle_quel_que_soit_h) {
    // Anneau de 10 relevés, H passé à 100 pendant la partie : les tours 14 à 23 seuls existent
    // encore, placés comme H le veut ; rien n'est lu au-delà de l'anneau.
    const std::vector<releve_tour> petit = anneau(10, 23);
    const graphique_evolution g = calculer_graphique(petit, parametres(100, 23, true));
    EXPECT_EQ(g.premier_tour, 0);
    ASSERT_EQ(g.courbes[0].points.size(), 10u);
    EXPECT_EQ(g.courbes[0].points.front(), (point_graphique{200 * 14 / 100, 100 - 100 * 14 / 50}));
    EXPECT_EQ(g.courbes[0].points.back(), (point_graphique{200 * 23 / 100, 100 - 100 * 23 / 50}));
    // Anneau de 100, H ramené à 10 : les dix derniers tours sur toute la largeur.
    const graphique_evolution g2 = calculer_graphique(anneau(100, 23), parametres(10, 23, true));
    EXPECT_EQ(g2.courbes[0].points, calculer_graphique(petit, parametres(10, 23, true)).courbes[0].points);
    // Sans historique, ou sans surface, aucune courbe.
    EXPECT_TRUE(calculer_graphique({}, parametres(10, 23, true)).courbes[0].points.empty());
    parametres_graphique plat = parametres(10, 23, true);
    plat.hauteur = 0;
    EXPECT_TRUE(calculer_graphique(petit, plat).courbes[2].points.empty());
}

TEST(graphique_evolution, le_dernier_tour_enregistre_precede_le_compteur_une_fois_le_tour_fini) {
    ormelune r(false);
    r.nb_vehicules = 120;
    r.tour = 24;
    EXPECT_EQ(dernier_tour_enregistre(r), 23);
    r.tour_en_cours = 1;  // pendant la fin du tour 24, son relevé est déjà écrit
    EXPECT_EQ(dernier_tour_enregistre(r), 24);
    r.tour_en_cours = 0;
    r.nb_arrives = 120;  // le tour de la dernière arrivée ne fait pas avancer le compteur
    EXPECT_EQ(dernier_tour_enregistre(r), 24);
    r.nb_arrives = 0;
    r.tour = 0;  // le relevé 0 est écrit au démarrage
    EXPECT_EQ(dernier_tour_enregistre(r), 0);
}

namespace {

// Le quadrillage tracé point par point dans l'ordre de la description (i puis j), chaque marque
// couvrant 2 × 2 pixels : 0 rien, 1 gris, 2 blanc.
std::vector<int> quadrillage_pixel_a_pixel(const parametres_graphique& p) {
    std::vector<int> pixels(std::size_t(p.largeur + 2) * std::size_t(p.hauteur + 2));
    const int s = p.nb_tours >= 100 ? 10 : 1;
    const int rangs = p.par_vehicule ? p.nb_vehicules / 10 : 10;
    for (int i = 0; i < p.nb_tours / s; ++i)
        for (int j = 0; j < rangs; ++j) {
            const int x = s * p.largeur * i / p.nb_tours;
            const int y = p.par_vehicule ? p.hauteur * 10 * j / p.nb_vehicules : p.hauteur * 10 * j / 100;
            for (int dx = 0; dx < 2; ++dx)
                for (int dy = 0; dy < 2; ++dy)
                    pixels[std::size_t(p.hauteur - y - 1 + dy + 1) * std::size_t(p.largeur + 2) +
                           std::size_t(x - 1 + dx + 1)] = (i % 10 == 0 || j % 10 == 0) ? 2 : 1;
        }
    return pixels;
}

std::vector<int> pixels_des_marques(const parametres_graphique& p, const graphique_evolution& g) {
    std::vector<int> pixels(std::size_t(p.largeur + 2) * std::size_t(p.hauteur + 2));
    for (const marque_quadrillage& m : g.marques)
        for (int dx = 0; dx < 2; ++dx)
            for (int dy = 0; dy < 2; ++dy)
                pixels[std::size_t(m.haut + dy + 1) * std::size_t(p.largeur + 2) + std::size_t(m.gauche + dx + 1)] =
                    m.blanche ? 2 : 1;
    return pixels;
}

}  // namespace

TEST(graphique_evolution, le_quadrillage_marque_tous_les_10_vehicules_ou_10_pourcents) {
    parametres_graphique p = parametres(10, 0, false);
    p.quadrillage = true;
    graphique_evolution g = calculer_graphique({}, p);
    ASSERT_EQ(g.marques.size(), 100u);  // 10 colonnes de tours, 10 rangs de 10 %
    // Colonne i = 3, rang j = 2 : x = 60, y = 20, carré de (59, 79) à (61, 81).
    const marque_quadrillage& m = g.marques[3 * 10 + 2];
    EXPECT_EQ(m.gauche, 59);
    EXPECT_EQ(m.haut, 79);
    EXPECT_FALSE(m.blanche);
    EXPECT_TRUE(g.marques[3 * 10 + 0].blanche);  // j = 0
    EXPECT_TRUE(g.marques[0 * 10 + 5].blanche);  // i = 0

    // Par véhicule, 120 voitures : 12 rangs ; à partir de 100 tours, une colonne tous les 10 tours.
    p = parametres(100, 0, true);
    p.quadrillage = true;
    p.nb_vehicules = 120;
    g = calculer_graphique({}, p);
    ASSERT_EQ(g.marques.size(), 10u * 12u);
    EXPECT_EQ(g.marques[1 * 12 + 11].gauche, 10 * 200 * 1 / 100 - 1);
    EXPECT_EQ(g.marques[1 * 12 + 11].haut, 100 - 100 * 10 * 11 / 120 - 1);
    EXPECT_TRUE(g.marques[1 * 12 + 10].blanche);  // 100 véhicules
}

TEST(graphique_evolution, un_quadrillage_plus_serre_que_les_pixels_donne_les_memes_pixels_en_travail_borne) {
    struct cas {
        const char* nom;
        int largeur, hauteur, nb_tours, nb_vehicules;
        bool par_vehicule;
    };
    for (const cas& c :
         {cas{"500 tours sur 20 pixels", 20, 30, 500, 50, false}, cas{"90 tours sur 7 pixels", 7, 40, 90, 50, false},
          cas{"3000 voitures sur 25 pixels", 60, 25, 20, 3000, true}, cas{"petit et serré", 5, 4, 60, 730, true}}) {
        SCOPED_TRACE(c.nom);
        parametres_graphique p = parametres(c.nb_tours, 0, c.par_vehicule);
        p.largeur = c.largeur;
        p.hauteur = c.hauteur;
        p.nb_vehicules = c.nb_vehicules;
        p.quadrillage = true;
        const graphique_evolution g = calculer_graphique({}, p);
        EXPECT_EQ(pixels_des_marques(p, g), quadrillage_pixel_a_pixel(p));
        EXPECT_LE(g.marques.size(), std::size_t(c.largeur + 1) * std::size_t(c.hauteur + 1));
    }
    // Un nombre de voitures ou de tours démesuré (fichier fabriqué) reste borné par la surface.
    parametres_graphique p = parametres(2000000000, 0, true);
    p.nb_vehicules = 2000000000;
    p.quadrillage = true;
    EXPECT_LE(calculer_graphique({}, p).marques.size(), 201u * 101u);
}

TEST(stats_etapes, l_ecart_est_le_plus_long_moins_le_plus_court_des_voitures_arrivees) {
    auto r = reseau_propre();
    r->redimensionner_vehicules(6);
    r->nb_vehicules = 6;
    // Couple (1, 2) : trois voitures arrivées (sans place) de 14, 18 et 16 cases, arrivées aux
    // tours 30, 35 et 31, et une quatrième jamais partie (distance nulle, ignorée). Couple (2, 1) :
    // une seule arrivée. Une voiture encore en route ne compte pas.
    const struct {
        int depart, arrivee, distance, tour;
        bool arrivee_faite;
    } voitures[] = {{1, 2, 14, 30, true}, {1, 2, 18, 35, true}, {1, 2, 16, 31, true},
                    {1, 2, 0, 0, true},   {2, 1, 9, 12, true},  {2, 1, 40, 50, false}};
    for (std::size_t i = 0; i < 6; ++i) {
        vehicule& c = r->vehicules[i];
        c.etape_depart = voitures[i].depart;
        c.etape_arrivee = voitures[i].arrivee;
        c.distance = voitures[i].distance;
        c.tour_deplacement = voitures[i].tour;
        c.abscisse = c.ordonnee = voitures[i].arrivee_faite ? -1 : 5;
    }
    const std::vector<ecart_couple> e = ecarts_etapes(*r);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].depart, 1);
    EXPECT_EQ(e[0].arrivee, 2);
    EXPECT_EQ(e[0].arrivees, 4);
    EXPECT_EQ(e[0].ecart_cases, 4);
    EXPECT_EQ(e[0].ecart_tours, 5);
    EXPECT_EQ(e[1].arrivees, 1);
    EXPECT_EQ(e[1].ecart_cases, 0);

    const tableau_etapes cases = stats_etapes(*r, ONGLET_CASES);
    // Départ en colonne, arrivée en ligne.
    EXPECT_EQ(cases.matrice[2][1], "   4");
    EXPECT_EQ(cases.matrice[1][2], "   0");
    EXPECT_EQ(cases.matrice[1][1], "");
    EXPECT_EQ(cases.matrice[0][0], "A\\D");
    EXPECT_EQ(cases.matrice[0][2], "  2");
    EXPECT_EQ(cases.matrice[2][0], "  2");
    EXPECT_EQ(stats_etapes(*r, ONGLET_TOURS).matrice[2][1], "   5");
    ASSERT_EQ(cases.coordonnees.size(), 3u);
    EXPECT_EQ(cases.coordonnees[0][0], "N°");
    EXPECT_EQ(cases.coordonnees[0][1], "Position");
    EXPECT_EQ(cases.coordonnees[2][0], "  2");
    EXPECT_EQ(cases.coordonnees[2][1], "1,0");
    // À l'affichage, les en-têtes seules.
    EXPECT_EQ(entetes_stats_etapes(*r).matrice[2][1], "");
    EXPECT_EQ(titre_stats_etapes(42), "Statistique des véhicules d'une étape à l'autre [Tour 42]");
}

namespace {

const ligne_composition& ligne_nommee(const composition_reseau& c, std::string_view nom) {
    for (const ligne_composition& l : c.lignes)
        if (l.nom == nom) return l;
    ADD_FAILURE() << "pas de ligne " << nom;
    return c.lignes.front();
}

}  // namespace

TEST(composition, chaque_compte_et_pourcentage_suit_sa_base_a_la_virgule_francaise) {
    // Deux routes qui se croisent (10 cases, 11 sorties), une étape ; un cédez-le-passage et un
    // feu ; une voie de tram de 4 cases dont une porte un arrêt et un stop.
    auto r = reseau_depuis_texte(
        "\n"
        " >>E>>\n"
        "   v  \n"
        "   v  \n"
        "   v  \n"
        "   v  \n"
        "          ----\n");
    r->redimensionner_feux(3);
    r->cellule(2, 1).priorite_de(EST) = PRIORITE_CEDEZ;
    ASSERT_EQ(r->creer_feu(3, 4, SUD), 1);
    r->cellule(3, 4).priorite_de(SUD) = PRIORITE_FEU;
    r->cellule(11, 6).priorite_de(EST) = PRIORITE_STOP;
    r->redimensionner_arrets_tram(2);
    r->cellule(12, 6).num_arret_tram = 1;
    r->arrets_tram[0].abscisse = 12;
    r->arrets_tram[0].ordonnee = 6;
    const composition_reseau c = calculer_composition(*r);
    const auto pc = [](const ligne_composition& l) { return texte_pourcentage_composition(l, ","); };

    EXPECT_EQ(texte_nombre_composition(ligne_nommee(c, "LabelTotal")), "6237");
    EXPECT_EQ(pc(ligne_nommee(c, "LabelTotal")), "100,00");
    const int routes = 9;
    EXPECT_EQ(texte_nombre_composition(ligne_nommee(c, "LabelRoutes")), std::to_string(routes));
    EXPECT_EQ(pc(ligne_nommee(c, "LabelRoutes")), "  0,14");  // 9 × 100 / 6237
    EXPECT_EQ(texte_nombre_composition(ligne_nommee(c, "LabelPrioritesR")), "2");
    EXPECT_EQ(pc(ligne_nommee(c, "LabelPrioritesR")), " 22,22");  // sur les routes
    EXPECT_EQ(pc(ligne_nommee(c, "LabelFeuxR")), " 50,00");       // sur les priorités
    EXPECT_EQ(ligne_nommee(c, "LabelFeuxR").max, 3);
    EXPECT_EQ(ligne_nommee(c, "LabelFeuxR").reste, 2);
    EXPECT_EQ(pc(ligne_nommee(c, "LabelStopsR")), "  0,00");
    EXPECT_EQ(texte_nombre_composition(ligne_nommee(c, "LabelEtapes")), "1");
    EXPECT_EQ(ligne_nommee(c, "LabelEtapes").reste, 0);
    EXPECT_EQ(texte_nombre_composition(ligne_nommee(c, "LabelDir")), std::to_string(routes));
    EXPECT_EQ(pc(ligne_nommee(c, "LabelEst")), " 55,56");  // 5 des 9 directions
    EXPECT_EQ(pc(ligne_nommee(c, "LabelSud")), " 44,44");
    EXPECT_EQ(pc(ligne_nommee(c, "LabelNord")), "  0,00");
    EXPECT_EQ(texte_nombre_composition(ligne_nommee(c, "LabelVoiesTram")), "4");
    EXPECT_EQ(pc(ligne_nommee(c, "LabelArretsTram")), " 25,00");  // sur les voies
    EXPECT_EQ(texte_nombre_composition(ligne_nommee(c, "LabelArretsTram")), "1");
    EXPECT_EQ(ligne_nommee(c, "LabelArretsTram").reste, 1);
    EXPECT_EQ(texte_nombre_composition(ligne_nommee(c, "LabelPrioritesV")), "1");
    EXPECT_EQ(pc(ligne_nommee(c, "LabelStopsV")), "100,00");
    EXPECT_EQ(ligne_nommee(c, "LabelFeuxV").reste, 2);  // les feux des deux genres se comptent ensemble
    // Aucun arrêt de bus : le compte garde « 0 », le pourcentage se calcule sur les routes.
    EXPECT_EQ(texte_nombre_composition(ligne_nommee(c, "LabelArretsBus")), "0");
    EXPECT_EQ(pc(ligne_nommee(c, "LabelArretsBus")), "  0,00");
}

TEST(composition, sans_route_seuls_le_total_les_routes_et_le_tram_sont_calcules) {
    auto r = reseau_depuis_texte("\n  ---\n");
    const composition_reseau c = calculer_composition(*r);
    for (const ligne_composition& l : c.lignes) {
        SCOPED_TRACE(std::string(l.nom));
        const bool calculee = l.nom == "LabelTotal" || l.nom == "LabelRoutes" || l.nom == "LabelVoiesTram" ||
                              l.nom == "LabelArretsTram" || l.nom == "LabelPrioritesV";
        EXPECT_EQ(l.pourcentage.has_value(), calculee);
        if (!calculee) {
            EXPECT_EQ(texte_pourcentage_composition(l, ","), "N/D");
        }
    }
    EXPECT_EQ(texte_pourcentage_composition(ligne_nommee(c, "LabelRoutes"), ","), "  0,00");
    EXPECT_EQ(texte_nombre_composition(ligne_nommee(c, "LabelVoiesTram")), "3");
    EXPECT_EQ(texte_nombre_composition(ligne_nommee(c, "LabelEtapes")), "0");
}

TEST(fluidite, l_echelle_va_du_vert_au_rouge_par_le_jaune) {
    EXPECT_EQ(couleur_echelle(0), 0x00FC00u);
    EXPECT_EQ(couleur_echelle(63), 0xFCFC00u);
    EXPECT_EQ(couleur_echelle(64), 0xFCFC00u);
    EXPECT_EQ(couleur_echelle(127), 0xFC0000u);
    EXPECT_EQ(couleur_echelle(10), 0x28FC00u);
    EXPECT_EQ(couleur_echelle(100), 0xFC6C00u);
}

class Fluidite : public ::testing::Test {
protected:
    // Une route de 5 cases entre deux étapes ; tables de statistiques allouées.
    std::unique_ptr<ormelune> r = reseau_depuis_texte("\nE>>>>>E\n");
    void SetUp() override {
        ASSERT_EQ(r->nb_etapes, 2);
        ASSERT_TRUE(preparer_statistiques(*r));
        r->tour = 7;
        const int attente[] = {0, 3, 6, 1, 2};
        const int trafic[] = {10, 5, 0, 8, 4};
        for (int i = 0; i < 5; ++i) {
            voie& v = r->cellule(1 + i, 1);
            v.attente_trajets(1, 2) = attente[i];
            v.attente_trajets(0, 0) = attente[i] + 1;
            v.trafic_trajets(1, 2) = trafic[i];
            v.trafic_trajets(0, 0) = trafic[i] + 2;
        }
    }
};

TEST_F(Fluidite, les_totaux_comptent_les_routes_sans_etape_et_refusent_un_numero_hors_bornes) {
    const std::optional<totaux_trafic> t = calculer_totaux(*r, 1, 2);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->nb_cases, 5);  // les deux étapes ne comptent pas
    EXPECT_EQ(t->attente_totale, 12);
    EXPECT_EQ(t->trafic_total, 27);
    EXPECT_EQ(t->max_par_type[TYPE_ATTENTE], 6);
    EXPECT_EQ(t->max_par_type[TYPE_TRAFIC], 10);
    EXPECT_EQ(texte_moyenne(t->attente_totale, t->nb_cases, ","), "2,4");
    EXPECT_EQ(texte_moyenne(t->trafic_total, t->nb_cases, ","), "5,4");
    EXPECT_EQ(texte_moyenne(0, 0, ","), "N/D");
    EXPECT_EQ(calculer_totaux(*r, 0, 0)->attente_totale, 17);
    for (const auto& [d, a] : {std::pair{3, 0}, std::pair{0, -1}, std::pair{-1, 2}, std::pair{1, 3}})
        EXPECT_FALSE(calculer_totaux(*r, d, a)) << d << " " << a;
}

TEST_F(Fluidite, le_maximum_est_rouge_zero_vert_la_moitie_jaune_et_le_texte_donne_la_part) {
    const selection_trafic s{TYPE_TRAFIC, 1, 2, 10};
    EXPECT_EQ(couleur_case_trafic(*r, 1, 1, s), 0xFC0000u);  // 10 sur 10
    EXPECT_EQ(couleur_case_trafic(*r, 3, 1, s), 0x00FC00u);  // 0
    EXPECT_EQ(couleur_case_trafic(*r, 2, 1, s), 0xFCFC00u);  // 5 sur 10
    EXPECT_EQ(texte_case_trafic(*r, 2, 1, s, ","), "Trafic en (2, 1) au tour 7 : 5 véhicules (Max. 10) soit 50,000%");
    const selection_trafic a{TYPE_ATTENTE, 1, 2, 6};
    EXPECT_EQ(texte_case_trafic(*r, 4, 1, a, ","), "Attente en (4, 1) au tour 7 : 1 tours (Max. 6) soit 16,667%");
    // Sans maximum, ou sur une case sans tables : noir et pas de texte.
    EXPECT_EQ(couleur_case_trafic(*r, 2, 1, {TYPE_TRAFIC, 1, 2, 0}), 0u);
    EXPECT_EQ(texte_case_trafic(*r, 2, 1, {TYPE_TRAFIC, 1, 2, 0}, ","), "");
    ormelune sans_tables(false);
    EXPECT_EQ(couleur_case_trafic(sans_tables, 2, 1, s), 0u);
    EXPECT_EQ(texte_case_trafic(sans_tables, 2, 1, s, ","), "");
}

TEST(nombre_fixe, largeur_decimales_et_separateur_comme_printf) {
    EXPECT_EQ(nombre_fixe(3.14159, 2, 6, ","), "  3,14");
    EXPECT_EQ(nombre_fixe(3.14159, 2, 6, "."), "  3.14");
    EXPECT_EQ(nombre_fixe(100.0, 2, 6, ","), "100,00");
    EXPECT_EQ(nombre_fixe(1234.5, 1, 3, ","), "1234,5");
    EXPECT_EQ(nombre_fixe(2.0 / 3.0, 3, 0, ","), "0,667");
}
