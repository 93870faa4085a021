// Distances aux étapes, aux arrêts de bus et de tram, et leur vérification.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/distances.hpp"
#include "model/affichage.hpp"

using namespace ormelune_core;

namespace {

constexpr int32_t I = DISTANCE_INDEFINIE;

std::unique_ptr<ormelune> reseau_vide() { return std::make_unique<ormelune>(false); }

// Replaces all the exits of the cell. The mask has one bit per direction: 1 North, 2 East, 4
// South, 8 West, so 2 | 4 opens East and South.
void route(ormelune& r, int x, int y, unsigned masque) { r.cellule(x, y).directions = static_cast<uint8_t>(masque); }

// The grid wraps around, so a row whose cells all lead East is a closed loop: the last column
// leads back to column 0.
void anneau_est(ormelune& r, int y) {
    for (int x = 0; x < NB_COLONNES; ++x) route(r, x, y, 2);
}

void anneau_sud(ormelune& r, int x) {
    for (int y = 0; y < NB_LIGNES; ++y) route(r, x, y, 4);
}

// Call it once the counts, exits and tram tracks are set, since the size of the tables depends on
// them; a target added later has no row. ASSERT_TRUE leaves this function only, not the calling
// test.
void allouer_tout(ormelune& r) {
    for (voie& v : r.cases) ASSERT_TRUE(v.allouer_distances(r));
}

// Fills the table of stops only. The number carried by the cells is set apart by the tests that
// need it.
void placer_arret(std::vector<arret>& arrets, int numero, int x, int y) {
    arrets[std::size_t(numero - 1)].abscisse = x;
    arrets[std::size_t(numero - 1)].ordonnee = y;
}

// Les deux variantes (ordinaire, prioritaire) de la case vers l'étape s par la sortie d.
std::pair<int32_t, int32_t> vers_etape(const ormelune& r, int x, int y, int s, int d) {
    // The tables are indexed by the rank of the exit among the open ones, not by its direction, so
    // d must be an open exit of the cell.
    const voie& v = r.cellule(x, y);
    return {v.distances_etapes(s, v.rang_sortie(d), 0), v.distances_etapes(s, v.rang_sortie(d), 1)};
}

int32_t vers_arret_tram(const ormelune& r, int x, int y, int t, int cote) {
    const voie& v = r.cellule(x, y);
    // Same idea for the tram, with the rank taken among the sides that have a track.
    return v.distances_arrets_tram(t, v.rang_sortie_tram(0, cote));
}

using paire = std::pair<int32_t, int32_t>;

}  // namespace

TEST(distances, une_route_droite_compte_les_pas_jusqu_a_l_etape) {
    auto r = reseau_vide();
    r->redimensionner_etapes(1);
    for (int x = 0; x < 10; ++x) route(*r, x, 10, 2);
    route(*r, 10, 10, 2);
    // A side road that joins the line at (5, 10): one step South, then five East, so 6.
    route(*r, 5, 9, 4);
    r->creer_etape(10, 10);
    allouer_tout(*r);
    calculer_distances(*r);

    for (int x = 0; x < 10; ++x) EXPECT_EQ(vers_etape(*r, x, 10, 0, EST), paire(10 - x, 10 - x)) << x;
    EXPECT_EQ(vers_etape(*r, 5, 9, 0, SUD), paire(6, 6));
    // The exit of (10, 10) leads to (11, 10), which has no exit, so no path comes back. The
    // distance of the target to itself is that of a full loop, not 0.
    EXPECT_EQ(vers_etape(*r, 10, 10, 0, EST), paire(I, I)) << "l'étape hors d'un anneau ne s'atteint pas elle-même";
}

// The row has 99 cells: a full lap from (0, 20) takes 99 steps, and (98, 20) reaches column 0 in
// one step across the edge.
TEST(distances, une_etape_sur_un_anneau_s_atteint_elle_meme_par_le_bord_de_la_grille) {
    auto r = reseau_vide();
    r->redimensionner_etapes(1);
    anneau_est(*r, 20);
    r->creer_etape(0, 20);
    allouer_tout(*r);
    calculer_distances(*r);

    EXPECT_EQ(vers_etape(*r, 0, 20, 0, EST), paire(99, 99));
    EXPECT_EQ(vers_etape(*r, 98, 20, 0, EST), paire(1, 1));
    EXPECT_EQ(vers_etape(*r, 50, 20, 0, EST), paire(49, 49));
    int genre = 0;
    EXPECT_TRUE(verifier_distances(*r, genre));
}

TEST(distances, deux_sorties_de_meme_longueur_ont_la_meme_valeur_et_chaque_rang_la_sienne) {
    auto r = reseau_vide();
    r->redimensionner_etapes(2);
    // Losange : (5, 5) atteint (6, 6) en deux pas par l'Est comme par le Sud.
    route(*r, 5, 5, 2 | 4);
    route(*r, 6, 5, 4);
    route(*r, 5, 6, 2);
    r->creer_etape(6, 6);
    // (20, 5) : un pas par l'Est, trois par le Sud.
    route(*r, 20, 5, 2 | 4);
    route(*r, 20, 6, 2);
    // The long way goes (20, 6), (21, 6), then North to (21, 5), which makes three steps.
    route(*r, 21, 6, 1);
    r->creer_etape(21, 5);
    allouer_tout(*r);
    calculer_distances(*r);

    EXPECT_EQ(vers_etape(*r, 5, 5, 0, EST), paire(2, 2));
    EXPECT_EQ(vers_etape(*r, 5, 5, 0, SUD), paire(2, 2));
    EXPECT_EQ(vers_etape(*r, 20, 5, 1, EST), paire(1, 1));
    // Each exit keeps the length of the path that starts with it, so the South stays at 3 and is
    // not lowered to the 1 of the East.
    EXPECT_EQ(vers_etape(*r, 20, 5, 1, SUD), paire(3, 3));
    // The two networks are not connected: target 0 is out of reach from here.
    EXPECT_EQ(vers_etape(*r, 20, 5, 0, EST), paire(I, I));
}

// A path that crosses a bus passage is closed to ordinary vehicles, and this carries over to every
// cell that depends on it. From (10, 30), 40 steps lead to the target; the branch adds one per
// cell, giving 41, 42 and 43 for priority vehicles only.
TEST(distances, derriere_un_passage_bus_seule_la_variante_prioritaire_est_definie) {
    auto r = reseau_vide();
    r->redimensionner_etapes(1);
    anneau_est(*r, 30);
    r->creer_etape(50, 30);
    // Un embranchement qui ne rejoint l'anneau que par le passage bus (10, 31).
    route(*r, 10, 31, 1);
    r->cellule(10, 31).passage_bus = 1;
    route(*r, 10, 32, 1);
    route(*r, 10, 33, 1);
    allouer_tout(*r);
    calculer_distances(*r);

    EXPECT_EQ(vers_etape(*r, 10, 30, 0, EST), paire(40, 40));
    EXPECT_EQ(vers_etape(*r, 10, 31, 0, NORD), paire(I, 41));
    EXPECT_EQ(vers_etape(*r, 10, 32, 0, NORD), paire(I, 42));
    EXPECT_EQ(vers_etape(*r, 10, 33, 0, NORD), paire(I, 43));

    // (10, 31) et (10, 32) ne servent qu'aux prioritaires ; (10, 33) est une case ordinaire.
    int genre = 0;
    // The check excuses the cells that serve priority vehicles only, so the first one reported is
    // (10, 33), not the passage nor the cell before it.
    EXPECT_FALSE(verifier_distances(*r, genre));
    EXPECT_EQ(genre, GENRE_DISTANCE_ETAPE);
    EXPECT_EQ(r->abscisse_distance_indefinie, 10);
    EXPECT_EQ(r->ordonnee_distance_indefinie, 33);
}

// The passage stops ordinary paths that would go through it, not those that end on it: (59, 40) is
// at 1 in both variants, and (61, 40) at 98 after going round the grid.
TEST(distances, une_etape_sur_un_passage_bus_reste_une_cible_pour_les_vehicules_ordinaires) {
    auto r = reseau_vide();
    r->redimensionner_etapes(1);
    anneau_est(*r, 40);
    r->cellule(60, 40).passage_bus = 1;
    r->creer_etape(60, 40);
    allouer_tout(*r);
    calculer_distances(*r);

    EXPECT_EQ(vers_etape(*r, 59, 40, 0, EST), paire(1, 1));
    EXPECT_EQ(vers_etape(*r, 58, 40, 0, EST), paire(2, 2));
    EXPECT_EQ(vers_etape(*r, 61, 40, 0, EST), paire(98, 98));
    EXPECT_EQ(vers_etape(*r, 60, 40, 0, EST), paire(I, 99)) << "le passage bus lui-même n'a pas de variante ordinaire";
    int genre = 0;
    EXPECT_TRUE(verifier_distances(*r, genre));
}

// The stages are all reachable, since the loop leads to the ring of column 5, so only the bus stop
// can fail. The ring never comes back to the loop, which leaves the East exit of (3, 41) without a
// distance. Column 3 is examined before column 5; going row by row, (5, 0) would have been
// reported first.
TEST(distances, un_arret_de_bus_sur_une_boucle_sans_entree_echoue_a_la_premiere_case_dans_l_ordre_des_colonnes) {
    auto r = reseau_vide();
    r->redimensionner_etapes(1);
    r->redimensionner_arrets_bus(1);
    anneau_sud(*r, 5);
    r->creer_etape(5, 10);
    // Boucle à sens unique (2..3, 40..41) qui se quitte par (3, 41) vers l'Est mais où rien n'entre.
    route(*r, 2, 40, 2);
    route(*r, 3, 40, 4);
    route(*r, 3, 41, 8 | 2);
    route(*r, 2, 41, 1);
    route(*r, 4, 41, 2);
    // The stop covers two cells, but distances aim at its head, (2, 40), the position given in the
    // table.
    r->cellule(2, 40).num_arret_bus = 1;
    r->cellule(3, 40).num_arret_bus = 1;
    placer_arret(r->arrets_bus, 1, 2, 40);
    allouer_tout(*r);
    calculer_distances(*r);

    EXPECT_EQ(r->cellule(2, 41).distances_arrets_bus(0, 0), 1);
    // West to (2, 41), then North to the head: two steps.
    EXPECT_EQ(r->cellule(3, 41).distances_arrets_bus(0, r->cellule(3, 41).rang_sortie(OUEST)), 2);
    EXPECT_EQ(r->cellule(3, 41).distances_arrets_bus(0, r->cellule(3, 41).rang_sortie(EST)), I);

    int genre = 0;
    EXPECT_FALSE(verifier_distances(*r, genre));
    EXPECT_EQ(genre, GENRE_DISTANCE_ARRET_BUS);
    EXPECT_EQ(r->abscisse_distance_indefinie, 3);
    EXPECT_EQ(r->ordonnee_distance_indefinie, 41);
}

// Buses have a single variant, and the passage does not cut it: from column 15 to column 30, the
// path goes through (20, 30) and still counts 15 steps.
TEST(distances, les_distances_aux_arrets_de_bus_traversent_les_passages_bus) {
    auto r = reseau_vide();
    r->redimensionner_arrets_bus(1);
    anneau_est(*r, 30);
    r->cellule(20, 30).passage_bus = 1;
    r->cellule(30, 30).num_arret_bus = 1;
    r->cellule(31, 30).num_arret_bus = 1;
    placer_arret(r->arrets_bus, 1, 30, 30);
    allouer_tout(*r);
    calculer_distances(*r);

    EXPECT_EQ(r->cellule(15, 30).distances_arrets_bus(0, 0), 15);
    EXPECT_EQ(r->cellule(30, 30).distances_arrets_bus(0, 0), 99);
    int genre = 0;
    EXPECT_TRUE(verifier_distances(*r, genre));
}

// A tram leaves a cell only by a side linked by the track to the one it came in by, and enters the
// next only if that one has a track on the facing side. From (28, 41) it goes North, turns East at
// (28, 40), passes (29, 40) and reaches the head: three steps.
TEST(distances, le_tram_suit_la_voie_dans_les_virages_et_n_entre_que_par_un_cote_pose) {
    auto r = reseau_vide();
    r->redimensionner_arrets_tram(1);
    r->cellule(30, 40).voie_tram = TRAM_EST_OUEST;  // tête de l'arrêt
    r->cellule(31, 40).voie_tram = TRAM_EST_OUEST;
    r->cellule(29, 40).voie_tram = TRAM_EST_OUEST;
    r->cellule(28, 40).voie_tram = TRAM_EST_SUD;
    r->cellule(28, 41).voie_tram = TRAM_NORD_SUD;
    r->cellule(30, 41).voie_tram = TRAM_NORD_SUD;  // bute sur la tête, qui n'a rien côté Sud
    placer_arret(r->arrets_tram, 1, 30, 40);
    allouer_tout(*r);
    calculer_distances(*r);

    EXPECT_EQ(vers_arret_tram(*r, 29, 40, 0, EST), 1);
    // Westwards, the track turns South at (28, 40) and ends after (28, 41), so the stop is never
    // reached.
    EXPECT_EQ(vers_arret_tram(*r, 29, 40, 0, OUEST), I);
    EXPECT_EQ(vers_arret_tram(*r, 28, 40, 0, EST), 2);
    EXPECT_EQ(vers_arret_tram(*r, 28, 40, 0, SUD), I);
    EXPECT_EQ(vers_arret_tram(*r, 28, 41, 0, NORD), 3);
    EXPECT_EQ(vers_arret_tram(*r, 31, 40, 0, OUEST), 1);
    EXPECT_EQ(vers_arret_tram(*r, 31, 40, 0, EST), I);
    // (30, 41) touches the head, but the head has only an East-West track: being neighbours is not
    // enough.
    EXPECT_EQ(vers_arret_tram(*r, 30, 41, 0, NORD), I);
    EXPECT_EQ(vers_arret_tram(*r, 30, 40, 0, EST), I);

    int genre = 0;
    EXPECT_FALSE(verifier_distances(*r, genre));
    EXPECT_EQ(genre, GENRE_DISTANCE_ARRET_TRAM);
    // In column order, (28, 40) is the first cell with a failing side: its East is at 2, its South
    // is undefined. One bad side is enough to report the cell.
    EXPECT_EQ(r->abscisse_distance_indefinie, 28);
    EXPECT_EQ(r->ordonnee_distance_indefinie, 40);
}

TEST(distances, sans_arret_de_tram_aucune_table_de_tram_et_rien_a_verifier) {
    auto r = reseau_vide();
    anneau_est(*r, 3);
    r->cellule(7, 3).voie_tram = TRAM_NORD_SUD;
    allouer_tout(*r);
    // Even a cell with a track gets no table when there is no tram stop, and the check must take
    // this absence as normal.
    EXPECT_FALSE(r->cellule(7, 3).distances_arrets_tram.presente());
    calculer_distances(*r);
    int genre = 0;
    EXPECT_TRUE(verifier_distances(*r, genre));
}

// A missing table, or a missing row in an existing one, reads as undefined: the computation skips
// it and the check reports a failure.
TEST(distances, une_table_absente_compte_comme_indefinie_sans_planter) {
    {
        auto r = reseau_vide();
        r->redimensionner_etapes(1);
        anneau_est(*r, 3);
        r->creer_etape(8, 3);
        calculer_distances(*r);  // aucune table allouée
        int genre = 0;
        EXPECT_FALSE(verifier_distances(*r, genre));
        EXPECT_EQ(genre, GENRE_DISTANCE_ETAPE);
        EXPECT_EQ(r->abscisse_distance_indefinie, 0);
        EXPECT_EQ(r->ordonnee_distance_indefinie, 3);
    }
    {
        // Tables allouées avec un arrêt, puis le compte augmenté : le nouvel arrêt n'a pas de place.
        auto r = reseau_vide();
        r->redimensionner_arrets_tram(1);
        for (int x = 0; x < NB_COLONNES; ++x) r->cellule(x, 9).voie_tram = TRAM_EST_OUEST;
        placer_arret(r->arrets_tram, 1, 40, 9);
        allouer_tout(*r);
        // The tables keep the single row they were allocated with, while the count now asks for
        // two.
        r->redimensionner_arrets_tram(2);
        placer_arret(r->arrets_tram, 1, 40, 9);
        // Both stops share the same head, so only the missing row can explain that the second one
        // fails.
        placer_arret(r->arrets_tram, 2, 40, 9);
        calculer_distances(*r);
        int genre = 0;
        EXPECT_FALSE(verifier_distances(*r, genre));
        EXPECT_EQ(genre, GENRE_DISTANCE_ARRET_TRAM);
        EXPECT_EQ(r->abscisse_distance_indefinie, 0);
        EXPECT_EQ(vers_arret_tram(*r, 0, 9, 0, EST), 40) << "le premier arrêt, lui, a sa place";
    }
}

TEST(distances, le_calcul_affiche_ses_phases_et_un_compteur_par_cible_definie_ou_non) {
    struct enregistreur : interface_affichage {
        std::vector<std::pair<int, std::string>> textes;
        // The text is copied because a string_view does not own its characters, which may be gone
        // after the call.
        void texte_etat(int panneau, std::string_view texte) override { textes.emplace_back(panneau, std::string(texte)); }
    } e;
    auto r = reseau_vide();
    r->fenetre = &e;
    // Only one stage is placed, yet the counter must go up to 2/2: it follows the number of
    // targets, not those that could be used.
    r->redimensionner_etapes(2);
    r->redimensionner_arrets_bus(1);
    anneau_est(*r, 3);
    r->creer_etape(8, 3);
    allouer_tout(*r);
    calculer_distances(*r);
    // The network holds a plain pointer to the local recorder; it is detached as soon as the
    // computation is over.
    r->fenetre = nullptr;

    // Phases go to panel 0 and counters to panel 3. With no tram stop, the title of the phase is
    // shown but no counter follows.
    const std::vector<std::pair<int, std::string>> attendus{
        {0, "Calcul des distances aux étapes..."},
        {3, "1/2"},
        {3, "2/2"},
        {0, "Calcul des distances aux arrêts de bus..."},
        {3, "1/1"},
        {0, "Calcul des distances aux arrêts de tram..."},
    };
    EXPECT_EQ(e.textes, attendus);
}

TEST(distances, textes_de_l_echec_de_la_verification) {
    EXPECT_EQ(texte_etat_distance_indefinie(12, 40, GENRE_DISTANCE_ARRET_BUS),
              "La case (12, 40) a une distance à un arrêt de bus indéfinie.");
    EXPECT_EQ(texte_etat_distance_indefinie(0, 3, GENRE_DISTANCE_ETAPE), "La case (0, 3) a une distance à une étape indéfinie.");
    EXPECT_EQ(texte_message_distance_indefinie(GENRE_DISTANCE_ARRET_TRAM),
              "Le réseau n'est pas connexe : une distance à un arrêt de tram n'a pas pu être définie !");
    const std::string long_texte = texte_message_distance_indefinie(GENRE_DISTANCE_ETAPE);
    // rfind with position 0 can match only at the start of the text, so the result 0 means that
    // the message begins with these words.
    EXPECT_EQ(long_texte.rfind("Le réseau n'est pas connexe : une distance à une étape n'a pas pu être définie !\n\nATTENTION ! S'il", 0), 0u);
    EXPECT_NE(long_texte.find("PASSAGE RÉSERVÉ AUX BUS.\nEn d'autres termes"), std::string::npos);
    EXPECT_EQ(TITRE_DISTANCE_INDEFINIE, "Impossible de continuer");
}

// --- Comparaison avec la relaxation récursive, transcrite telle quelle, sur de petits réseaux tirés au hasard.

namespace {

// Goes back from the target against the direction of travel. p has been reached with dist for
// ordinary vehicles and prof for priority ones; h is the exit of p that leads to the target, or 0
// on the target itself, which then stores nothing. Calls are made only on a strict improvement,
// which ends the recursion on loops.
void recursion_etape(ormelune& r, voie& p, int s, int32_t dist, int32_t prof, int h) {
    if (h != 0) {
        const int e = p.rang_sortie(h);
        // Each variant keeps its own minimum, because a call may improve one of them only.
        if (dist < p.distances_etapes(s, e, 0)) p.distances_etapes(s, e, 0) = static_cast<int16_t>(dist);
        if (prof < p.distances_etapes(s, e, 1)) p.distances_etapes(s, e, 1) = static_cast<int16_t>(prof);
    }
    for (int i = 1; i <= 4; ++i) {
        voie& n = r.case_voisine(p, i);
        const int o = opposee(i);
        // The neighbour counts only if it has an exit towards p: what matters is who can come
        // here, not where p leads.
        if (!(n.directions & bit_direction(o))) continue;
        const int e = n.rang_sortie(o);
        if (n.passage_bus) {
            if (prof + 1 < n.distances_etapes(s, e, 1)) recursion_etape(r, n, s, I, prof + 1, o);
        } else if (prof + 1 < n.distances_etapes(s, e, 1) || dist + 1 < n.distances_etapes(s, e, 0)) {
            // An undefined distance must stay exactly I; adding one would turn it into a value
            // that is no longer recognised as undefined.
            recursion_etape(r, n, s, dist == I ? I : dist + 1, prof + 1, o);
        }
    }
}

void recursion_arret_bus(ormelune& r, voie& p, int b, int32_t prof, int h) {
    // No minimum is needed here: the caller has already checked that prof is lower than the stored
    // value.
    if (h != 0) p.distances_arrets_bus(b, p.rang_sortie(h)) = static_cast<int16_t>(prof);
    for (int i = 1; i <= 4; ++i) {
        voie& n = r.case_voisine(p, i);
        const int o = opposee(i);
        if ((n.directions & bit_direction(o)) && prof + 1 < n.distances_arrets_bus(b, n.rang_sortie(o)))
            recursion_arret_bus(r, n, b, prof + 1, o);
    }
}

void recursion_arret_tram(ormelune& r, voie& p, int t, int32_t prof, int h) {
    if (h != 0) p.distances_arrets_tram(t, p.rang_sortie_tram(0, h)) = static_cast<int16_t>(prof);
    for (int i = 1; i <= 4; ++i) {
        // Away from the head, the tram leaving by h must have come in by a side i that the track
        // of p links to h. On the head there is no exit to respect, so any side with a track will
        // do.
        const bool entree = h != 0 ? p.voie_tram_relie(i, h) : p.voie_tram_relie(0, i);
        if (!entree) continue;
        voie& n = r.case_voisine(p, i);
        const int o = opposee(i);
        if (!n.voie_tram_relie(0, o)) continue;
        if (prof + 1 < n.distances_arrets_tram(t, n.rang_sortie_tram(0, o))) recursion_arret_tram(r, n, t, prof + 1, o);
    }
}

// Each target starts at distance 0 with no exit, so its own cell gets a value only if a loop comes
// back to it. The tables must be allocated beforehand, with every value at I.
void calcul_recursif(ormelune& r) {
    for (int i = 0; i < r.nb_etapes; ++i) {
        const etape& e = r.etapes[std::size_t(i)];
        recursion_etape(r, r.cellule(e.abscisse, e.ordonnee), i, 0, 0, 0);
    }
    for (int i = 0; i < r.nb_arrets_bus; ++i) {
        const arret& a = r.arrets_bus[std::size_t(i)];
        recursion_arret_bus(r, r.cellule(a.abscisse, a.ordonnee), i, 0, 0);
    }
    for (int i = 0; i < r.nb_arrets_tram; ++i) {
        const arret& a = r.arrets_tram[std::size_t(i)];
        recursion_arret_tram(r, r.cellule(a.abscisse, a.ordonnee), i, 0, 0);
    }
}

// Petit réseau dense sur une zone à cheval sur les quatre bords de la grille.
void tirer_reseau(ormelune& r, uint32_t graine) {
    // The same seed has to give the same network twice, once for each computation. The sequence of
    // mt19937 is fixed by the standard, and a plain modulo keeps the draws the same with any
    // library, which uniform_int_distribution does not promise.
    std::mt19937 gen(graine);
    auto tirage = [&](uint32_t n) { return int(gen() % n); };
    std::vector<std::pair<int, int>> zone;
    // 11 columns by 9 rows, so 99 cells. Negative offsets wrap to the far edge: with 99 columns,
    // dx = -5 gives column 94.
    for (int dx = -5; dx <= 5; ++dx)
        for (int dy = -4; dy <= 4; ++dy) zone.emplace_back((dx + NB_COLONNES) % NB_COLONNES, (dy + NB_LIGNES) % NB_LIGNES);
    for (const auto& [x, y] : zone) {
        voie& v = r.cellule(x, y);
        // 1 + tirage(15) goes from 1 to 15, so a drawn road has at least one exit. The remaining
        // cells have none, which creates dead ends.
        if (tirage(100) < 90) v.directions = static_cast<uint8_t>(1 + tirage(15));
        if (v.directions && tirage(100) < 10) v.passage_bus = 1;
        // From 1 to 63: any non-empty mix of six bits, so that several tracks can cross or branch
        // on one cell.
        if (tirage(100) < 85) v.voie_tram = static_cast<uint8_t>(1 + tirage(63));
    }
    auto case_au_hasard = [&] { return zone[std::size_t(tirage(uint32_t(zone.size())))]; };
    r.redimensionner_etapes(3);
    // Targets are drawn with no condition: one may fall on a cell without exits, or on the cell of
    // another target, and both computations must still agree.
    for (etape& e : r.etapes) std::tie(e.abscisse, e.ordonnee) = case_au_hasard();
    r.redimensionner_arrets_bus(2);
    for (arret& a : r.arrets_bus) std::tie(a.abscisse, a.ordonnee) = case_au_hasard();
    r.redimensionner_arrets_tram(2);
    for (arret& a : r.arrets_tram) std::tie(a.abscisse, a.ordonnee) = case_au_hasard();
}

void comparer_table(const table_distances& obtenue, const table_distances& attendue, const voie& v, const char* nom) {
    // Presence is compared before the values; once it is equal, one test on the first table is
    // enough to skip cells where both are missing.
    ASSERT_EQ(obtenue.presente(), attendue.presente()) << nom << " (" << v.abscisse << ", " << v.ordonnee << ")";
    if (!obtenue.presente()) return;
    for (int l = 0; l < attendue.lignes(); ++l)
        for (int c = 0; c < attendue.colonnes(); ++c)
            for (int k = 0; k < attendue.largeur(); ++k)
                ASSERT_EQ(obtenue(l, c, k), attendue(l, c, k))
                    << nom << " (" << v.abscisse << ", " << v.ordonnee << ") cible " << l << " rang " << c << " variante " << k;
}

}  // namespace

TEST(distances, le_parcours_en_largeur_donne_les_minima_de_la_relaxation_recursive) {
    // Counts the defined values of the reference, for the first target and first exit only.
    // Without these counts, two computations that leave everything undefined would agree and the
    // test would pass for nothing.
    int definies[4] = {};
    for (uint32_t graine = 1; graine <= 30; ++graine) {
        SCOPED_TRACE("graine " + std::to_string(graine));
        auto calcule = reseau_vide();
        auto reference = reseau_vide();
        tirer_reseau(*calcule, graine);
        tirer_reseau(*reference, graine);
        allouer_tout(*calcule);
        allouer_tout(*reference);
        calculer_distances(*calcule);
        calcul_recursif(*reference);
        for (std::size_t i = 0; i < calcule->cases.size(); ++i) {
            const voie& v = calcule->cases[i];
            const voie& w = reference->cases[i];
            comparer_table(v.distances_etapes, w.distances_etapes, v, "étapes");
            comparer_table(v.distances_arrets_bus, w.distances_arrets_bus, v, "arrêts de bus");
            comparer_table(v.distances_arrets_tram, w.distances_arrets_tram, v, "arrêts de tram");
            if (w.distances_etapes.presente() && w.distances_etapes(0, 0, 0) != I) ++definies[0];
            // Ordinary undefined but priority defined: these are the cells cut off by a bus
            // passage, the case where the two variants differ.
            if (w.distances_etapes.presente() && w.distances_etapes(0, 0, 0) == I && w.distances_etapes(0, 0, 1) != I) ++definies[1];
            if (w.distances_arrets_bus.presente() && w.distances_arrets_bus(0, 0) != I) ++definies[2];
            if (w.distances_arrets_tram.presente() && w.distances_arrets_tram(0, 0) != I) ++definies[3];
        }
        // A failed ASSERT in a helper leaves that helper only. This check stops at the first
        // faulty seed instead of repeating the failure for the next ones.
        if (HasFatalFailure()) return;
    }
    // Les réseaux tirés doivent être assez connexes pour que la comparaison porte sur chaque genre.
    EXPECT_GT(definies[0], 100) << "variante ordinaire";
    EXPECT_GT(definies[1], 100) << "variante prioritaire seule";
    EXPECT_GT(definies[2], 100) << "arrêts de bus";
    EXPECT_GT(definies[3], 100) << "arrêts de tram";
}
