// Le conteneur : valeurs d'un réseau neuf, ordre de la grille, redimensionnements,
// feux, étapes et listes de feux.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/elements.hpp"
#include "model/ormelune.hpp"

using namespace ormelune_core;

namespace {

// Gives each TEST_F its own network with default elements, so a test can resize or fill it without
// touching the next. r is an alias of the object owned by reseau, so reseau must be declared first
// and must not be reset while r is used.
struct un_reseau : ::testing::Test {
    std::unique_ptr<ormelune> reseau = std::make_unique<ormelune>(true);
    ormelune& r = *reseau;
};

// Reads numero in storage order, so comparing the result with de_1_a checks two things at once:
// the size of the array and the rule that the element at index i has number i + 1.
std::vector<int32_t> numeros(const auto& tableau) {
    std::vector<int32_t> n;
    for (const auto& e : tableau) n.push_back(e.numero);
    return n;
}

// For n equal to 0 or less the loop does not run and the vector is empty.
std::vector<int32_t> de_1_a(int n) {
    std::vector<int32_t> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

// An element counts as placed as soon as one of its two coordinates differs from -1. An empty
// array also gives true, so callers have to check the size separately.
template <typename E>
bool aucun_place(const std::vector<E>& tableau) {
    for (const E& e : tableau)
        if (e.abscisse != -1 || e.ordonnee != -1) return false;
    return true;
}

}  // namespace

// The scalar fields must not depend on the constructor's flag, so the same table is checked for a
// network with elements and for one without.
TEST(ormelune, un_reseau_neuf_a_les_parametres_de_depart) {
    for (const bool avec_elements : {false, true}) {
        SCOPED_TRACE(avec_elements ? "avec éléments" : "sans éléments");
        const auto reseau = std::make_unique<ormelune>(avec_elements);
        const ormelune& r = *reseau;
        // The values are copied when the table is built, so it is a snapshot of the new network.
        // The name goes with each value because one loop checks them and a failure would otherwise
        // not say which field is wrong.
        const struct {
            const char* nom;
            int valeur, attendu;
        } champs[] = {
            {"tour_en_cours", r.tour_en_cours, 0},
            {"tour", r.tour, 0},
            {"nb_bus", r.nb_bus, 0},
            {"nb_trams", r.nb_trams, 0},
            {"nb_arrets_bus", r.nb_arrets_bus, 0},
            {"nb_lignes_bus", r.nb_lignes_bus, 0},
            {"nb_arrets_tram", r.nb_arrets_tram, 0},
            {"nb_lignes_tram", r.nb_lignes_tram, 0},
            {"duree_feu_vert", r.duree_feu_vert, 0},
            {"duree_feu_orange", r.duree_feu_orange, 0},
            {"duree_feu_rouge", r.duree_feu_rouge, 0},
            {"abscisse_distance_indefinie", r.abscisse_distance_indefinie, 0},
            {"ordonnee_distance_indefinie", r.ordonnee_distance_indefinie, 0},
            {"nb_deplaces", r.nb_deplaces, 0},
            {"nb_arrives", r.nb_arrives, 0},
            {"nb_sortis", r.nb_sortis, 0},
            {"nb_tours_statistiques", r.nb_tours_statistiques, 100},
            {"nb_vitesses", r.nb_vitesses, 1},
            {"nb_cases_max_passage_pietons", r.nb_cases_max_passage_pietons, 5},
            {"proba_passage_pietons", r.proba_passage_pietons, 50},
            {"nb_cases_max_arret_bus", r.nb_cases_max_arret_bus, 5},
            {"nb_cases_max_arret_tram", r.nb_cases_max_arret_tram, 5},
            {"proba_dir_arret_bus", r.proba_dir_arret_bus, 50},
            {"proba_dir_arret_tram", r.proba_dir_arret_tram, 50},
            {"proba_arret_demande_bus", r.proba_arret_demande_bus, 25},
            {"proba_arret_demande_tram", r.proba_arret_demande_tram, 25},
            {"nb_max_personnes_bus", r.nb_max_personnes_bus, 100},
            {"nb_max_personnes_tram", r.nb_max_personnes_tram, 100},
            {"nb_tours_stop_arret_bus", r.nb_tours_stop_arret_bus, 3},
            {"nb_tours_stop_arret_tram", r.nb_tours_stop_arret_tram, 3},
            {"nb_max_tours_attente_bus", r.nb_max_tours_attente_bus, 25},
            {"nb_max_tours_attente_tram", r.nb_max_tours_attente_tram, 25},
            {"attente_avant_choix", r.attente_avant_choix, 10},
            {"nb_tours_par_seconde", r.nb_tours_par_seconde, 2},
            {"cumul_distance", r.cumul_distance, 0},
            {"cumul_duree", r.cumul_duree, 0},
            {"simulation_preparee", r.simulation_preparee, 0},
            {"quadrillage_statistiques", r.quadrillage_statistiques, 0},
            {"type_statistique", r.type_statistique, 1},
            {"dépôt : colonne", r.depot.abscisse, -1},
            {"dépôt : ligne", r.depot.ordonnee, -1},
            {"dépôt : bus sortis", r.depot.nb_bus_sortis, 0},
            {"historique", int(r.historique.size()), 0},
            {"bus", int(r.les_bus.size()), 0},
            {"trams", int(r.trams.size()), 0},
            {"arrêts de bus", int(r.arrets_bus.size()), 0},
            {"arrêts de tram", int(r.arrets_tram.size()), 0},
        };
        // EXPECT rather than ASSERT lets the loop go on after a failure, so a single run lists
        // each wrong field.
        for (const auto& c : champs) EXPECT_EQ(c.valeur, c.attendu) << c.nom;
        for (int k = 0; k < NB_LIGNES_TC; ++k) {
            for (const ligne* l : {&r.lignes_bus[std::size_t(k)], &r.lignes_tram[std::size_t(k)]}) {
                EXPECT_EQ(l->numero, k + 1);
                EXPECT_EQ(l->nb_arrets, 0);
                EXPECT_EQ(l->nb_vehicules_ligne, 0);
            }
        }
    }
}

TEST(ormelune, un_reseau_neuf_a_ses_elements_par_defaut_non_places_ou_aucun) {
    const auto avec = std::make_unique<ormelune>(true);
    // The stored counts and the real array sizes are separate data that must agree, which is why
    // nb_feux is checked here and the array itself through its numbers just below.
    EXPECT_EQ(avec->nb_feux, 30);
    EXPECT_EQ(avec->nb_etapes, 4);
    EXPECT_EQ(avec->nb_vehicules, 120);
    EXPECT_EQ(avec->nb_pietons, 30);
    EXPECT_EQ(numeros(avec->feux), de_1_a(30));
    EXPECT_EQ(numeros(avec->etapes), de_1_a(4));
    EXPECT_EQ(numeros(avec->vehicules), de_1_a(120));
    EXPECT_EQ(numeros(avec->pietons), de_1_a(30));
    EXPECT_TRUE(aucun_place(avec->feux));
    EXPECT_TRUE(aucun_place(avec->etapes));
    EXPECT_TRUE(aucun_place(avec->vehicules));
    EXPECT_TRUE(aucun_place(avec->pietons));
    // A light is free until it is placed, so in a new network the free count equals the total.
    EXPECT_EQ(avec->nb_feux_libres(), 30);

    const auto sans = std::make_unique<ormelune>(false);
    // The sum stands for four checks: counts that are not negative add up to 0 only if each one is
    // 0.
    EXPECT_EQ(sans->nb_feux + sans->nb_etapes + sans->nb_vehicules + sans->nb_pietons, 0);
    EXPECT_TRUE(sans->feux.empty() && sans->etapes.empty() && sans->vehicules.empty() && sans->pietons.empty());
    // Element numbers start at 1, which leaves 0 to mean that there is no free one. An empty
    // network must give this answer instead of number 1.
    EXPECT_EQ(sans->premier_feu_libre(), 0);
    EXPECT_EQ(sans->premiere_etape_libre(), 0);
}

TEST(ormelune, la_grille_est_rangee_colonne_par_colonne_et_chaque_case_est_placee_et_vide) {
    const auto reseau = std::make_unique<ormelune>(false);
    const ormelune& r = *reseau;
    // Columns go from 0 to 98 and rows from 0 to 62, so this is the last of the 99 * 63 = 6237
    // cells.
    EXPECT_EQ(&r.cellule(98, 62), &r.cases.back());
    EXPECT_EQ(&r.cellule(0, 0), &r.cases.front());
    // Moving down one row moves one place in cases, and the top of a column directly follows the
    // bottom of the one before. Cell (3, 62) is at index 3 * 63 + 62 = 251 and (4, 0) at 252.
    EXPECT_EQ(&r.cellule(3, 11), &r.cellule(3, 10) + 1);
    EXPECT_EQ(&r.cellule(4, 0), &r.cellule(3, 62) + 1);
    for (std::size_t i = 0; i < r.cases.size(); ++i) {
        const voie& v = r.cases[i];
        // Index 200, for example, must hold column 200 / 63 = 3 and row 200 % 63 = 11. ASSERT
        // stops at the first wrong cell, because a shift would otherwise print thousands of
        // failures.
        ASSERT_EQ(v.abscisse, int(i) / NB_LIGNES) << i;
        ASSERT_EQ(v.ordonnee, int(i) % NB_LIGNES) << i;
        // The bitwise OR is 0 only if each of the four fields is 0, so one check covers them.
        ASSERT_EQ(v.directions | v.voie_tram | v.num_etape | v.num_feu[0], 0) << i;
    }
}

namespace {

// Pour chaque tableau : un élément placé puis le même nombre redemandé, puis 0 et un nombre négatif.
template <typename E>
void verifier_redimensionnement(ormelune& r, int (ormelune::*redimensionner)(int), std::vector<E> ormelune::*tableau,
                                int32_t ormelune::*compte) {
    // ASSERT is needed because the next lines write to index 1, which does not exist if the resize
    // failed. The member pointers must describe one and the same array: its resize method, its
    // vector and its count.
    ASSERT_EQ((r.*redimensionner)(3), 3);
    (r.*tableau)[1].abscisse = 7;
    (r.*tableau)[1].ordonnee = 8;
    // Asking for the size already in place must not be treated as nothing to do. The element left
    // at (7, 8) has to be replaced by an unplaced one, while the numbers stay 1 to 3.
    EXPECT_EQ((r.*redimensionner)(3), 3);
    EXPECT_EQ(r.*compte, 3);
    EXPECT_EQ(numeros(r.*tableau), de_1_a(3));
    EXPECT_TRUE(aucun_place(r.*tableau)) << "le redimensionnement a gardé un ancien élément";
    // Growing must continue the numbering: the two added elements are 4 and 5.
    EXPECT_EQ((r.*redimensionner)(5), 5);
    EXPECT_EQ(numeros(r.*tableau), de_1_a(5));
    EXPECT_EQ((r.*redimensionner)(0), 0);
    EXPECT_EQ(r.*compte, 0);
    EXPECT_TRUE((r.*tableau).empty());
    // A negative size is brought back to 0, and the return value is the size obtained, not the
    // size asked for.
    EXPECT_EQ((r.*redimensionner)(-4), 0);
    EXPECT_EQ(r.*compte, 0);
}

}  // namespace

// The fixture starts with 30 lights but no buses, so the first resize to 3 shrinks some arrays and
// grows others. One network serves for the eight arrays because each block checks just its own
// array and count, and the trace names the array that fails.
TEST_F(un_reseau, redimensionner_un_tableau_construit_des_elements_neufs_numerotes) {
    {
        SCOPED_TRACE("feux");
        verifier_redimensionnement(r, &ormelune::redimensionner_feux, &ormelune::feux, &ormelune::nb_feux);
    }
    {
        SCOPED_TRACE("étapes");
        verifier_redimensionnement(r, &ormelune::redimensionner_etapes, &ormelune::etapes, &ormelune::nb_etapes);
    }
    {
        SCOPED_TRACE("véhicules");
        verifier_redimensionnement(r, &ormelune::redimensionner_vehicules, &ormelune::vehicules, &ormelune::nb_vehicules);
    }
    {
        SCOPED_TRACE("bus");
        verifier_redimensionnement(r, &ormelune::redimensionner_bus, &ormelune::les_bus, &ormelune::nb_bus);
    }
    {
        SCOPED_TRACE("trams");
        verifier_redimensionnement(r, &ormelune::redimensionner_trams, &ormelune::trams, &ormelune::nb_trams);
    }
    {
        SCOPED_TRACE("piétons");
        verifier_redimensionnement(r, &ormelune::redimensionner_pietons, &ormelune::pietons, &ormelune::nb_pietons);
    }
    {
        SCOPED_TRACE("arrêts de bus");
        verifier_redimensionnement(r, &ormelune::redimensionner_arrets_bus, &ormelune::arrets_bus, &ormelune::nb_arrets_bus);
    }
    {
        SCOPED_TRACE("arrêts de tram");
        verifier_redimensionnement(r, &ormelune::redimensionner_arrets_tram, &ormelune::arrets_tram, &ormelune::nb_arrets_tram);
    }
}

TEST_F(un_reseau, des_feux_neufs_sont_inactifs_et_sans_listes) {
    // Index 4 is light number 5. The reference points into the array that is rebuilt below, so it
    // must not be used after the resize; that is why neuf is fetched again.
    feu& f = r.feux[4];
    r.creer_feu(2, 2, SUD);
    ajouter_prochain_vert(f, 3);
    ajouter_feu_rouge_requis(f, 2);
    f.etat = 2;
    f.duree_vert = 9;
    // The size does not change, from 30 to 30, yet the light filled in above must come back new,
    // with its lists, state and durations at their starting values.
    r.redimensionner_feux(30);
    const feu& neuf = r.feux[4];
    EXPECT_EQ(neuf.numero, 5);
    EXPECT_EQ(neuf.direction, 0);
    EXPECT_EQ(neuf.etat, 0);
    EXPECT_EQ(neuf.nb_prochains_verts + neuf.nb_feux_rouges_requis, 0);
    EXPECT_TRUE(neuf.prochains_verts.empty() && neuf.feux_rouges_requis.empty());
    EXPECT_EQ(neuf.duree_vert + neuf.duree_rouge, 0);
}

TEST_F(un_reseau, creer_un_feu_prend_le_plus_petit_numero_libre_et_les_durees_du_reseau) {
    // Lights 1 to 5 are given out in order, at (10, 3) to (14, 3).
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.creer_feu(10 + i, 3, EST), i + 1);
    // supprimer_feu takes an index while creer_feu returns a number: index 2 frees light 3. That
    // leaves 30 - 5 + 1 = 26 free lights.
    r.supprimer_feu(2);
    EXPECT_EQ(r.premier_feu_libre(), 3);
    EXPECT_EQ(r.nb_feux_libres(), 26);

    r.duree_feu_vert = 7;
    r.duree_feu_orange = 2;
    r.duree_feu_rouge = 4;
    // Leaves an old state on the free light on purpose: creating it again must put etat back to 0
    // and not just set its position.
    r.feux[2].etat = 3;
    // Number 3 is free again and lower than 6, so it is reused first. The durations are read from
    // the network at this moment.
    EXPECT_EQ(r.creer_feu(40, 50, OUEST), 3);
    const feu& f = r.feux[2];
    EXPECT_EQ(f.abscisse, 40);
    EXPECT_EQ(f.ordonnee, 50);
    EXPECT_EQ(f.direction, OUEST);
    EXPECT_EQ(f.etat, 0);
    EXPECT_EQ(f.duree_vert, 7);
    EXPECT_EQ(f.duree_rouge, 4);
    // num_feu has one slot for each exit, in the order North, East, South, West, and holds the
    // light's number. OUEST is 4, so the light is found at index 3.
    EXPECT_EQ(r.cellule(40, 50).num_feu, (std::array<int32_t, 4>{0, 0, 0, 3}));
    // The gap at 3 is filled and numbers 1 to 5 are taken, so the search goes on to 6.
    EXPECT_EQ(r.premier_feu_libre(), 6);
    // Les feux créés avant gardent leurs durées (0 tant que le dialogue n'a rien donné).
    EXPECT_EQ(r.feux[0].duree_vert, 0);
}

TEST_F(un_reseau, un_feu_sans_direction_compte_comme_libre) {
    // Coordinates alone do not make a light placed: without a direction it controls no exit and
    // its number can still be given out. Setting the direction is what makes the search move on to
    // 2.
    r.feux[0].abscisse = 1;
    r.feux[0].ordonnee = 1;
    EXPECT_FALSE(ormelune::feu_place(r.feux[0]));
    EXPECT_EQ(r.premier_feu_libre(), 1);
    r.feux[0].direction = NORD;
    EXPECT_EQ(r.premier_feu_libre(), 2);
}

TEST_F(un_reseau, sans_feu_libre_creer_un_feu_rend_0_sans_rien_changer) {
    // With two lights the network runs out quickly. Both can stand on the same cell because they
    // control different exits.
    r.redimensionner_feux(2);
    EXPECT_EQ(r.creer_feu(0, 0, NORD), 1);
    EXPECT_EQ(r.creer_feu(0, 0, SUD), 2);
    EXPECT_EQ(r.premier_feu_libre(), 0);
    EXPECT_EQ(r.nb_feux_libres(), 0);
    EXPECT_EQ(r.creer_feu(5, 5, EST), 0);
    // The search for a free light fails with 0, and that 0 must not lead to a change in the cell
    // that was asked for.
    EXPECT_EQ(r.cellule(5, 5).num_feu, (std::array<int32_t, 4>{}));
}

TEST_F(un_reseau, creer_un_feu_hors_de_la_grille_ou_sans_direction_est_refuse) {
    // Each row has a single bad value, just outside its range: directions go from 1 to 4, columns
    // from 0 to 98 and rows from 0 to 62.
    const struct {
        const char* nom;
        int colonne, ligne, direction;
    } cas[] = {
        {"direction nulle", 3, 3, AUCUNE},
        {"direction 5", 3, 3, 5},
        {"colonne négative", -1, 3, NORD},
        {"colonne 99", 99, 3, NORD},
        {"ligne 63", 3, 63, NORD},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(r.creer_feu(c.colonne, c.ligne, c.direction), 0);
        // The network is shared by the cases, so a refusal that still used up a light would show
        // here as 29.
        EXPECT_EQ(r.nb_feux_libres(), 30);
    }
    // The first two cases name a valid cell with a bad direction, so this cell is where a partly
    // done creation would leave a trace.
    EXPECT_EQ(r.cellule(3, 3).num_feu, (std::array<int32_t, 4>{}));
}

TEST_F(un_reseau, supprimer_un_feu_libere_sa_sortie_et_le_rend_neuf) {
    // The 9 in the South slot stands for another light's number. Removing light 1, which is on the
    // East exit, has to clear its own slot and leave this one.
    r.cellule(4, 7).num_feu = {0, 0, 9, 0};
    ASSERT_EQ(r.creer_feu(4, 7, EST), 1);
    ajouter_prochain_vert(r.feux[0], 2);
    ajouter_feu_rouge_requis(r.feux[0], 3);
    r.feux[0].rouge_demande = 1;

    // After this call the light is as good as new except for its number, which stays tied to its
    // index: index 0 keeps number 1.
    r.supprimer_feu(0);
    const feu& f = r.feux[0];
    EXPECT_EQ(r.cellule(4, 7).num_feu, (std::array<int32_t, 4>{0, 0, 9, 0}));
    EXPECT_EQ(f.numero, 1);
    EXPECT_FALSE(ormelune::feu_place(f));
    EXPECT_EQ(f.abscisse, -1);
    EXPECT_EQ(f.nb_prochains_verts + f.nb_feux_rouges_requis, 0);
    EXPECT_TRUE(f.prochains_verts.empty() && f.feux_rouges_requis.empty());
    EXPECT_EQ(f.rouge_demande, 0);

    // Indices hors bornes : ignorés.
    ASSERT_EQ(r.creer_feu(1, 1, NORD), 1);
    // With 30 lights the valid indices are 0 to 29, so -1 and 30 are the nearest bad values on
    // each side. Light 1, just placed, must remain, hence 29 free.
    r.supprimer_feu(-1);
    r.supprimer_feu(30);
    EXPECT_EQ(r.nb_feux_libres(), 29);
}

TEST_F(un_reseau, supprimer_les_feux_d_une_case_ne_vise_que_les_sorties_de_la_partie) {
    // The road leaves by North and East, the tram track touches East and West. South belongs to
    // neither part, so its light must survive both removals.
    voie& v = r.cellule(6, 6);
    v.directions = bit_direction(NORD) | bit_direction(EST);
    v.voie_tram = TRAM_EST_OUEST;
    // In a new network the lights are given out as 1, 2, 3, 4, the same values as the directions
    // in this order. The number in a slot therefore tells which exit it came from.
    for (const int d : {NORD, EST, SUD, OUEST}) ASSERT_EQ(r.creer_feu(6, 6, d), d);

    // The East light goes with the road although the tram also uses that exit: belonging to the
    // chosen part is enough.
    r.supprimer_feux_case(6, 6, PARTIE_ROUTE);
    EXPECT_EQ(v.num_feu, (std::array<int32_t, 4>{0, 0, 3, 4}));
    EXPECT_FALSE(ormelune::feu_place(r.feux[0]));
    EXPECT_FALSE(ormelune::feu_place(r.feux[1]));
    EXPECT_TRUE(ormelune::feu_place(r.feux[2]));

    // The track covers East and West, but the East slot is already empty, so light 4 is the one
    // removed here.
    r.supprimer_feux_case(6, 6, PARTIE_TRAM);
    EXPECT_EQ(v.num_feu, (std::array<int32_t, 4>{0, 0, 3, 0}));
    EXPECT_TRUE(ormelune::feu_place(r.feux[2]));
    EXPECT_FALSE(ormelune::feu_place(r.feux[3]));
}

TEST_F(un_reseau, les_etapes_se_creent_au_premier_numero_libre_et_se_suppriment_de_leur_case) {
    // A refused creation must not use up a number: the first valid one below still gets 1.
    EXPECT_EQ(r.creer_etape(99, 0), 0) << "hors de la grille";
    EXPECT_EQ(r.creer_etape(0, -1), 0) << "hors de la grille";
    EXPECT_EQ(r.creer_etape(1, 2), 1);
    EXPECT_EQ(r.creer_etape(3, 4), 2);
    EXPECT_EQ(r.cellule(3, 4).num_etape, 2);
    // Index 0 is étape 1. The removal has to clear the number in cell (1, 2) as well, or the cell
    // would still point to a free étape.
    r.supprimer_etape(0);
    EXPECT_EQ(r.cellule(1, 2).num_etape, 0);
    EXPECT_FALSE(ormelune::est_place(r.etapes[0]));
    EXPECT_EQ(r.etapes[0].numero, 1);
    EXPECT_EQ(r.premiere_etape_libre(), 1);
    // The freed number 1 is reused before 3, which has not been given out yet.
    EXPECT_EQ(r.creer_etape(5, 6), 1);
    // With four étapes, indices -1 and 4 are out of range and must be ignored. The next creations
    // then give 3 and 4, which shows that 1 and 2 are still in place.
    r.supprimer_etape(-1);
    r.supprimer_etape(4);
    EXPECT_EQ(r.creer_etape(7, 8), 3);
    EXPECT_EQ(r.creer_etape(9, 9), 4);
    EXPECT_EQ(r.premiere_etape_libre(), 0);
    EXPECT_EQ(r.creer_etape(10, 10), 0);
    EXPECT_EQ(r.cellule(10, 10).num_etape, 0);
}

TEST(listes_de_feux, ajouter_et_retirer_gardent_l_ordre_et_le_compte) {
    using liste = std::vector<int32_t> feu::*;
    using compte = int32_t feu::*;
    // Function pointers and member pointers let the same steps run on both lists. In f.*g.entrees
    // the member pointer g.entrees is read first and then applied to f; the parentheses in
    // (f.*g.entrees).empty() are required.
    const struct {
        const char* nom;
        void (*ajouter)(feu&, int);
        void (*retirer)(feu&, int);
        liste entrees;
        compte nb;
    } genres[] = {
        {"prochains verts", ajouter_prochain_vert, retirer_prochain_vert, &feu::prochains_verts, &feu::nb_prochains_verts},
        {"feux rouges requis", ajouter_feu_rouge_requis, retirer_feu_rouge_requis, &feu::feux_rouges_requis,
         &feu::nb_feux_rouges_requis},
    };
    for (const auto& g : genres) {
        SCOPED_TRACE(g.nom);
        feu f;
        // The value 5 is added twice on purpose: duplicates are kept, and the later removals rely
        // on it.
        for (const int n : {5, 7, 5, 9}) g.ajouter(f, n);
        EXPECT_EQ(f.*g.entrees, (std::vector<int32_t>{5, 7, 5, 9}));
        EXPECT_EQ(f.*g.nb, 4);

        g.retirer(f, 5);  // la première occurrence seulement
        EXPECT_EQ(f.*g.entrees, (std::vector<int32_t>{7, 5, 9}));
        g.retirer(f, 5);
        EXPECT_EQ(f.*g.entrees, (std::vector<int32_t>{7, 9}));
        EXPECT_EQ(f.*g.nb, 2);

        g.retirer(f, 42);  // absent : la dernière entrée part
        EXPECT_EQ(f.*g.entrees, (std::vector<int32_t>{7}));
        EXPECT_EQ(f.*g.nb, 1);

        g.retirer(f, 7);
        EXPECT_EQ(f.*g.nb, 0);
        EXPECT_TRUE((f.*g.entrees).empty());

        // Retirer d'une liste vide ne fait pas un compte négatif.
        g.retirer(f, 7);
        EXPECT_EQ(f.*g.nb, 0);
        EXPECT_TRUE((f.*g.entrees).empty());

        // Checks the count after the removal from an empty list: had it gone down to -1, this
        // addition would give 0 instead of 1.
        g.ajouter(f, 3);
        EXPECT_EQ(f.*g.entrees, (std::vector<int32_t>{3}));
        EXPECT_EQ(f.*g.nb, 1);
    }
}

