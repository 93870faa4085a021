// Tests du constructeur de réseaux : les pièces posent ce qu'elles annoncent.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "commun/reseaux_de_test.hpp"
#include "edition/constructeur.hpp"

using namespace ormelune_core;
using namespace ormelune_edition;
using ormelune_tests::reseau_depuis_texte;

namespace {

// Starts from an empty network with the default light durations (5, 1, 5); each test then sizes
// only the lights or stops it uses. The test that places a single light reads the 5 back.
std::unique_ptr<ormelune> reseau_neuf() {
    auto r = std::make_unique<ormelune>(false);
    appliquer_durees_par_defaut(*r);
    return r;
}

unsigned sorties(const ormelune& r, int x, int y) { return r.cellule(x, y).directions; }

constexpr unsigned N_ = 1, E_ = 2, S_ = 4, O_ = 8;

}  // namespace

TEST(constructeur, un_sens_unique_sort_vers_b_sans_toucher_b_et_s_enchaine) {
    auto r = reseau_neuf();
    ASSERT_TRUE(tracer_sens_unique(*r, {2, 5}, {6, 5}));
    // The first segment gives East exits to columns 2 to 5 and leaves its end (6, 5) untouched.
    // That is why this second one, starting there, yields a plain North exit and not East and
    // North together.
    ASSERT_TRUE(tracer_sens_unique(*r, {6, 5}, {6, 2}));
    for (int x = 2; x < 6; ++x) EXPECT_EQ(sorties(*r, x, 5), E_) << x;
    EXPECT_EQ(sorties(*r, 6, 5), N_);
    EXPECT_EQ(sorties(*r, 6, 3), N_);
    EXPECT_EQ(sorties(*r, 6, 2), 0u);
    EXPECT_EQ(sorties(*r, 1, 5), 0u);
}

TEST(constructeur, un_segment_non_aligne_ou_nul_est_refuse_sans_rien_dessiner) {
    struct cas {
        const char* nom;
        point a, b;
    };
    const cas CAS[] = {
        {"diagonale", {2, 2}, {5, 5}},
        {"point", {3, 3}, {3, 3}},
        {"hors grille", {97, 3}, {99, 3}},
    };
    for (const cas& c : CAS) {
        SCOPED_TRACE(c.nom);
        auto r = reseau_neuf();
        EXPECT_FALSE(tracer_sens_unique(*r, c.a, c.b));
        // Scans the whole grid, as a refused trace that had drawn its first cells would otherwise
        // go unnoticed.
        for (const voie& v : r->cases) ASSERT_EQ(v.directions, 0u);
    }
}

TEST(constructeur, une_boucle_se_referme_sur_son_premier_sommet) {
    auto r = reseau_neuf();
    const std::array<point, 4> coins{{{10, 10}, {14, 10}, {14, 13}, {10, 13}}};
    ASSERT_TRUE(tracer_boucle(*r, coins));
    EXPECT_EQ(sorties(*r, 10, 10), E_);
    EXPECT_EQ(sorties(*r, 14, 10), S_);
    EXPECT_EQ(sorties(*r, 14, 13), O_);
    EXPECT_EQ(sorties(*r, 10, 13), N_);
    EXPECT_EQ(sorties(*r, 10, 11), N_);
    // En suivant les sorties depuis un coin, on revient au coin après le tour.
    point p{10, 10};
    // The sides measure 4 + 3 + 4 + 3 = 14 steps. With a single exit per cell, kieme_direction(…,
    // 1) returns the only one, and 0 would mean the loop is broken.
    for (int pas = 0; pas < 14; ++pas) {
        const int d = kieme_direction(sorties(*r, p.colonne, p.ligne), 1);
        ASSERT_NE(d, 0);
        p = {colonne_voisine(p.colonne, d), ligne_voisine(p.ligne, d)};
    }
    EXPECT_EQ(p.colonne, 10);
    EXPECT_EQ(p.ligne, 10);
}

// Le carrefour 4 × 4 du générateur, dessiné avec un cœur et quatre bouts d'avenue.
TEST(constructeur, un_carrefour_d_avenues_reproduit_le_croisement_du_generateur) {
    auto r = reseau_neuf();
    const int x0 = 20, y0 = 30;  // coin du motif 4 × 4 ; le cœur est en (x0 + 1, y0 + 1)
    // The 2 × 2 core covers (21, 31) to (22, 32); the four avenue pieces below are each one cell
    // long and fill the remaining border of the 4 × 4 square except its corners.
    ASSERT_TRUE(tracer_coeur_carrefour(*r, x0 + 1, y0 + 1, QUATRE_BRANCHES));
    ASSERT_TRUE(tracer_avenue_verticale(*r, x0 + 1, y0, y0));
    ASSERT_TRUE(tracer_avenue_verticale(*r, x0 + 1, y0 + 3, y0 + 3));
    ASSERT_TRUE(tracer_avenue_horizontale(*r, y0 + 1, x0, x0));
    ASSERT_TRUE(tracer_avenue_horizontale(*r, y0 + 1, x0 + 3, x0 + 3));
    // Rows from top to bottom, the same masks as the "44" entry in the generator tests; traffic
    // keeps to the right, so the North branch comes down in the left column and goes up in the
    // right one.
    const unsigned motif[4][4] = {
        {0, S_, N_, 0},
        {O_, S_ | O_, N_ | O_, O_},
        {E_, E_ | S_, N_ | E_, E_},
        {0, S_, N_, 0},
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(sorties(*r, x0 + x, y0 + y), motif[y][x]) << x << ", " << y;
    for (int branche = 1; branche <= 4; ++branche) {
        const point p = approche_carrefour(x0 + 1, y0 + 1, branche);
        EXPECT_EQ(sorties(*r, p.colonne, p.ligne), bit_direction(sortie_approche(branche))) << branche;
    }
}

TEST(constructeur, un_coeur_ne_sort_pas_vers_une_branche_absente) {
    auto r = reseau_neuf();
    // Coin haut gauche d'une grille : seulement les branches Est et Sud.
    ASSERT_TRUE(tracer_coeur_carrefour(*r, 5, 5, branches_grille(0, 0, 3, 3)));
    // Compared with a full core, (5, 5) loses its West exit and (6, 5) its North one, since those
    // branches are absent. The lower two cells keep both exits, which lead inside the core or to
    // the South and East branches.
    EXPECT_EQ(sorties(*r, 5, 5), S_);
    EXPECT_EQ(sorties(*r, 6, 5), O_);
    EXPECT_EQ(sorties(*r, 5, 6), E_ | S_);
    EXPECT_EQ(sorties(*r, 6, 6), N_ | E_);
}

TEST(constructeur, une_grille_relie_ses_carrefours_par_des_avenues_a_droite) {
    auto r = reseau_neuf();
    const std::array<int, 2> X{10, 20};
    const std::array<int, 2> Y{10, 18};
    ASSERT_TRUE(tracer_grille(*r, X, Y));
    // The cores take columns 10-11 and 20-21, which leaves 12 to 19 for the avenue: upper row
    // West, lower row East.
    for (int x = 12; x <= 19; ++x) {
        EXPECT_EQ(sorties(*r, x, 10), O_) << x;
        EXPECT_EQ(sorties(*r, x, 11), E_) << x;
    }
    for (int y = 12; y <= 17; ++y) {
        EXPECT_EQ(sorties(*r, 10, y), S_) << y;
        EXPECT_EQ(sorties(*r, 11, y), N_) << y;
    }
    // Cores at 10 and 12 would cover 10-11 and 12-13, with no cell left between them for an
    // avenue.
    const std::array<int, 2> trop_proches{10, 12};
    EXPECT_FALSE(tracer_grille(*reseau_neuf(), trop_proches, Y));
}

TEST(constructeur, un_feu_pose_a_la_priorite_feu_et_son_numero_sur_la_case) {
    auto r = reseau_neuf();
    // Two lights, so that one is still free when the second poser_feu on the same exit is refused:
    // the reason is the occupied exit, not the reserve.
    r->redimensionner_feux(2);
    ASSERT_TRUE(tracer_sens_unique(*r, {3, 3}, {6, 3}));
    EXPECT_EQ(poser_feu(*r, 4, 3, NORD), 0) << "pas de sortie Nord";
    const int n = poser_feu(*r, 4, 3, EST);
    ASSERT_EQ(n, 1);
    const voie& v = r->cellule(4, 3);
    EXPECT_EQ(v.priorite_de(EST), PRIORITE_FEU);
    EXPECT_EQ(v.feu_de(EST), 1);
    const feu& f = r->feux[0];
    EXPECT_TRUE(ormelune::feu_place(f));
    EXPECT_EQ(f.duree_vert, 5);
    EXPECT_EQ(f.duree_rouge, 5);
    EXPECT_EQ(poser_feu(*r, 4, 3, EST), 0) << "déjà un feu sur cette sortie";
    EXPECT_FALSE(poser_priorite(*r, 4, 3, EST, PRIORITE_CEDEZ)) << "un panneau ne remplace pas un feu";
    EXPECT_FALSE(r->basculer_direction(4, 3, bit_direction(EST))) << "l'éditeur garde la sortie d'un feu";
}

TEST(constructeur, les_feux_d_un_carrefour_alternent_d_un_axe_a_l_autre) {
    auto r = reseau_neuf();
    r->redimensionner_feux(4);
    const std::array<int, 3> X{10, 20, 30};
    const std::array<int, 3> Y{10, 20, 30};
    ASSERT_TRUE(tracer_grille(*r, X, Y));
    const std::array<int, 4> feux = poser_feux_carrefour(*r, 20, 20, {1, 0, false});
    ASSERT_EQ(feux, (std::array<int, 4>{1, 2, 3, 4}));
    // Approches Nord, Est, Sud, Ouest dans cet ordre, chacune sur sa sortie vers le cœur.
    for (int k = 0; k < 4; ++k) {
        const point p = approche_carrefour(20, 20, k + 1);
        const feu& f = r->feux[std::size_t(k)];
        EXPECT_EQ(f.abscisse, p.colonne);
        EXPECT_EQ(f.ordonnee, p.ligne);
        EXPECT_EQ(f.direction, sortie_approche(k + 1));
        EXPECT_EQ(r->cellule(p.colonne, p.ligne).priorite_de(f.direction), PRIORITE_FEU);
        EXPECT_EQ(f.type_demande_vert, 1);
    }
    // Le Nord (1) et le Sud (3) attendent l'Est (2) et l'Ouest (4), et inversement.
    const std::array<std::vector<int32_t>, 4> attendus{{{2, 4}, {3, 1}, {4, 2}, {1, 3}}};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(r->feux[k].prochains_verts, attendus[k]);
        EXPECT_EQ(r->feux[k].feux_rouges_requis, attendus[k]);
        EXPECT_EQ(r->feux[k].nb_prochains_verts, 2);
        EXPECT_EQ(r->feux[k].nb_feux_rouges_requis, 2);
    }
    // Lights 1 and 3 start in state 3 and lights 2 and 4 in state 1, the same start as entry 4402
    // of the generator.
    EXPECT_EQ(r->feux[0].etat, 3);
    EXPECT_EQ(r->feux[1].etat, 1);
    EXPECT_EQ(r->feux[2].etat, 3);
    EXPECT_EQ(r->feux[3].etat, 1);
}

TEST(constructeur, un_carrefour_a_feux_sans_assez_de_feux_libres_n_en_pose_aucun) {
    auto r = reseau_neuf();
    // Three lights for four approaches. All three must remain free afterwards, so a partial set is
    // neither placed nor kept.
    r->redimensionner_feux(3);
    const std::array<int, 3> X{10, 20, 30};
    ASSERT_TRUE(tracer_grille(*r, X, X));
    EXPECT_EQ(poser_feux_carrefour(*r, 20, 20, {}), (std::array<int, 4>{}));
    EXPECT_EQ(r->nb_feux_libres(), 3);
}

TEST(constructeur, la_tete_d_un_arret_de_bus_suit_la_circulation_le_long_d_un_trottoir) {
    struct cas {
        const char* nom;
        const char* image;
        point debut;
        int d;
        point tete;
    };
    // A stop covers two cells: the one given and the next in the direction of travel. Its recorded
    // position is the second one when the cells on the right-hand side have no road; in the last
    // case the lower road lies on the right of eastbound traffic, and the position stays at (1,
    // 0).
    const cas CAS[] = {
        {"vers l'Est, trottoir au Sud", ">>>>>>\n", {1, 0}, EST, {2, 0}},
        {"vers l'Ouest, trottoir au Nord", "\n<<<<<<\n", {4, 1}, OUEST, {3, 1}},
        {"vers le Sud, trottoir à l'Ouest", ".v\n.v\n.v\n.v\n", {1, 1}, SUD, {1, 2}},
        // Une route sur le côté droit : la tête reste sur la première case posée.
        {"route à droite", ">>>>>>\n<<<<<<\n", {1, 0}, EST, {1, 0}},
    };
    for (const cas& c : CAS) {
        SCOPED_TRACE(c.nom);
        auto r = reseau_depuis_texte(c.image);
        r->redimensionner_arrets_bus(1);
        ASSERT_EQ(poser_arret_bus(*r, c.debut.colonne, c.debut.ligne, c.d), 1);
        EXPECT_EQ(r->arrets_bus[0].abscisse, c.tete.colonne);
        EXPECT_EQ(r->arrets_bus[0].ordonnee, c.tete.ligne);
        EXPECT_EQ(r->cellule(c.debut.colonne, c.debut.ligne).num_arret_bus, 1);
    }
}

TEST(constructeur, un_arret_qui_ne_tient_pas_sur_deux_cases_est_refuse_et_defait) {
    auto r = reseau_depuis_texte(">>>>\n");
    r->redimensionner_arrets_bus(2);
    // From (3, 0) eastwards the second cell would be (4, 0), past the end of the road. The checks
    // below show that the first cell and the record are both released.
    EXPECT_EQ(poser_arret_bus(*r, 3, 0, EST), 0) << "la seconde case n'a pas de route";
    EXPECT_EQ(r->cellule(3, 0).num_arret_bus, 0);
    EXPECT_FALSE(ormelune::est_place(r->arrets_bus[0]));
    r->redimensionner_arrets_bus(0);
    EXPECT_EQ(poser_arret_bus(*r, 0, 0, EST), 0) << "aucun arrêt prévu";
}

TEST(constructeur, un_arret_de_tram_tient_sur_deux_cases_droites_et_garde_sa_premiere_tete) {
    auto r = reseau_neuf();
    r->redimensionner_arrets_tram(2);
    const std::array<point, 4> coins{{{10, 10}, {16, 10}, {16, 14}, {10, 14}}};
    ASSERT_TRUE(tracer_boucle_tram(*r, coins));
    EXPECT_EQ(r->cellule(10, 10).voie_tram, TRAM_EST_SUD);
    EXPECT_EQ(r->cellule(16, 10).voie_tram, TRAM_SUD_OUEST);
    EXPECT_EQ(r->cellule(16, 14).voie_tram, TRAM_NORD_OUEST);
    EXPECT_EQ(r->cellule(10, 14).voie_tram, TRAM_NORD_EST);
    EXPECT_EQ(r->cellule(12, 10).voie_tram, TRAM_EST_OUEST);
    EXPECT_EQ(r->cellule(10, 12).voie_tram, TRAM_NORD_SUD);
    ASSERT_EQ(poser_arret_tram(*r, 12, 10, EST), 1);
    // The position stays on the first cell, (12, 10), unlike a bus stop, whose position can move
    // to the second.
    EXPECT_EQ(r->arrets_tram[0].abscisse, 12);
    EXPECT_EQ(r->arrets_tram[0].ordonnee, 10);
    EXPECT_EQ(r->cellule(13, 10).num_arret_tram, 1);
    // Cell (15, 10) is straight but (16, 10) is the curve. One stop record is still free, so the
    // refusal comes from the track alone.
    EXPECT_EQ(poser_arret_tram(*r, 15, 10, EST), 0) << "la seconde case est une courbe";
    EXPECT_EQ(r->cellule(15, 10).num_arret_tram, 0);
}

TEST(constructeur, une_boucle_de_tram_tracee_deux_fois_ne_s_efface_pas) {
    auto r = reseau_neuf();
    const std::array<point, 4> coins{{{10, 10}, {16, 10}, {16, 14}, {10, 14}}};
    ASSERT_TRUE(tracer_boucle_tram(*r, coins));
    ASSERT_TRUE(tracer_boucle_tram(*r, coins));
    EXPECT_EQ(r->cellule(12, 10).voie_tram, TRAM_EST_OUEST);
    EXPECT_EQ(r->cellule(10, 10).voie_tram, TRAM_EST_SUD);
}

TEST(constructeur, une_ligne_s_inscrit_dans_ses_arrets_comme_la_boite_des_lignes) {
    auto r = reseau_depuis_texte(">>>>>>>>>>>>>>>>\n");
    r->redimensionner_arrets_bus(3);
    ASSERT_EQ(poser_arret_bus(*r, 1, 0, EST), 1);
    ASSERT_EQ(poser_arret_bus(*r, 5, 0, EST), 2);
    ASSERT_EQ(poser_arret_bus(*r, 9, 0, EST), 3);
    const std::array<int, 2> ligne_1{1, 2};
    const std::array<int, 2> ligne_3{2, 3};
    ASSERT_TRUE(definir_ligne_bus(*r, 1, ligne_1));
    ASSERT_TRUE(definir_ligne_bus(*r, 3, ligne_3));
    EXPECT_EQ(r->nb_lignes_bus, 2);
    EXPECT_EQ(r->lignes_bus[2].nb_arrets, 2);
    const arret& a2 = r->arrets_bus[1];
    EXPECT_EQ(a2.nb_lignes, 2);
    // lignes is a packed list of line numbers, here 1 then 3, while dessert_ligne is indexed by
    // line number minus one, hence slots 0 and 2.
    EXPECT_EQ(a2.lignes[0], 1);
    EXPECT_EQ(a2.lignes[1], 3);
    EXPECT_EQ(a2.dessert_ligne[0], 1);
    EXPECT_EQ(a2.dessert_ligne[2], 1);
    // Redéfinir une ligne ne l'inscrit pas deux fois ; la vider la retire des arrêts.
    ASSERT_TRUE(definir_ligne_bus(*r, 1, ligne_1));
    EXPECT_EQ(r->arrets_bus[0].nb_lignes, 1);
    ASSERT_TRUE(definir_ligne_bus(*r, 1, {}));
    EXPECT_EQ(r->nb_lignes_bus, 1);
    EXPECT_EQ(r->arrets_bus[0].nb_lignes, 0);
    EXPECT_EQ(r->arrets_bus[1].nb_lignes, 1);
    EXPECT_EQ(r->arrets_bus[1].lignes[0], 3);

    const std::array<int, 1> arret_absent{4};
    EXPECT_FALSE(definir_ligne_bus(*r, 2, arret_absent));
    EXPECT_FALSE(definir_ligne_bus(*r, 10, ligne_1));
    const std::array<int, 10> trop{1, 2, 3, 1, 2, 3, 1, 2, 3, 1};
    EXPECT_FALSE(definir_ligne_bus(*r, 2, trop));
    EXPECT_EQ(r->lignes_bus[1].nb_arrets, 0);
}

TEST(constructeur, un_depot_est_en_sortie_seule) {
    auto r = reseau_depuis_texte(">>>>\n");
    EXPECT_FALSE(poser_depot(*r, 4, 0, SUD)) << "la route entre dans la case par l'Ouest";
    EXPECT_FALSE(ormelune::est_place(r->depot));
    ASSERT_TRUE(poser_depot(*r, 2, 1, NORD));
    // Cell (2, 1) is below the road: no exit leads into it, and its own North exit joins the road
    // at (2, 0).
    EXPECT_EQ(r->depot.abscisse, 2);
    EXPECT_EQ(r->depot.ordonnee, 1);
    EXPECT_EQ(sorties(*r, 2, 1), N_);
}

TEST(constructeur, un_passage_pietons_n_est_pose_que_s_il_peut_avoir_un_sens) {
    auto r = reseau_depuis_texte(
        ".v..\n"
        ">v..\n"
        ".v..\n"
        ".+>.\n");
    // Cell (1, 2) lies on a straight North–South stretch, entered and left along that axis only.
    EXPECT_TRUE(poser_passage_pietons(*r, 1, 2));
    EXPECT_EQ(r->cellule(1, 2).passage_pietons, 1);
    EXPECT_FALSE(poser_passage_pietons(*r, 1, 1)) << "une voiture y entre par le côté";
    EXPECT_FALSE(poser_passage_pietons(*r, 1, 3)) << "carrefour";
    EXPECT_FALSE(poser_passage_pietons(*r, 3, 0)) << "case vide";
    EXPECT_EQ(r->cellule(1, 1).passage_pietons, 0);
}

TEST(reseau_depuis_texte, la_legende_donne_sorties_etapes_et_voie_de_tram) {
    auto r = reseau_depuis_texte(
        "E>v\n"
        "^.S\n"
        "N<O-\n"
        ".+|\n");
    EXPECT_EQ(sorties(*r, 0, 0), E_);
    EXPECT_EQ(sorties(*r, 2, 0), S_);
    EXPECT_EQ(sorties(*r, 0, 1), N_);
    EXPECT_EQ(sorties(*r, 1, 1), 0u);
    EXPECT_EQ(sorties(*r, 1, 2), O_);
    EXPECT_EQ(sorties(*r, 1, 3), 15u);
    EXPECT_EQ(r->cellule(3, 2).voie_tram, TRAM_EST_OUEST);
    EXPECT_EQ(r->cellule(3, 2).directions, 0u);
    EXPECT_EQ(r->cellule(2, 3).voie_tram, TRAM_NORD_SUD);
    // Étapes dans l'ordre de lecture : (0,0), (2,1), (0,2), (2,2).
    ASSERT_EQ(r->nb_etapes, 4);
    // Rows come first: (2, 1) is stage 2 and precedes (0, 2), stage 3, although its column is
    // greater.
    const std::array<point, 4> attendues{{{0, 0}, {2, 1}, {0, 2}, {2, 2}}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(r->etapes[std::size_t(k)].abscisse, attendues[std::size_t(k)].colonne);
        EXPECT_EQ(r->etapes[std::size_t(k)].ordonnee, attendues[std::size_t(k)].ligne);
        EXPECT_EQ(r->cellule(attendues[std::size_t(k)].colonne, attendues[std::size_t(k)].ligne).num_etape, k + 1);
    }
    EXPECT_EQ(sorties(*r, 2, 1), S_);
    EXPECT_EQ(sorties(*r, 2, 2), O_);
    // With four stages the count is a multiple of 4 × 3 = 12 and at least 2 × 4 = 8, so the
    // smallest one is 12.
    EXPECT_EQ(r->nb_vehicules % 12, 0);
    EXPECT_GE(r->nb_vehicules, 8);
    EXPECT_EQ(r->nb_feux, 0);
    EXPECT_EQ(r->duree_feu_vert, 5);
}

TEST(reseau_depuis_texte, deux_etapes_recoivent_assez_de_vehicules_pour_la_preparation) {
    auto r = reseau_depuis_texte("E>>O\n");
    EXPECT_EQ(r->nb_etapes, 2);
    // Here the multiple is 2 × 1 = 2, but two vehicles per stage need 4, so the second multiple is
    // kept.
    EXPECT_EQ(r->nb_vehicules, 4);
}
