// Les tracés d'une case dans l'ordre du dessin : numéros d'images, décalages, aplats et numéros
// d'arrêt, selon le réseau et l'état de la fenêtre.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "commun/reseaux_de_test.hpp"
#include "edition/constructeur.hpp"
#include "model/elements.hpp"
#include "vue/dessin_case.hpp"

using namespace ormelune_core;
using namespace ormelune_vue;
using namespace ormelune_edition;
using ormelune_tests::reseau_depuis_texte;

namespace ormelune_vue {

// The operator lives in the namespace of trace_image so that argument-dependent lookup finds it
// when GoogleTest compares two vectors. It compares the colour of images too, hence the 0 that
// img() puts there.
bool operator==(const trace_image& a, const trace_image& b) {
    return a.image == b.image && a.dx == b.dx && a.dy == b.dy && a.genre == b.genre && a.couleur == b.couleur;
}

// GoogleTest finds this function by argument-dependent lookup and uses it in failure messages. The
// offsets are cast to int because an int8_t would be printed as a character.
void PrintTo(const trace_image& t, std::ostream* os) {
    switch (t.genre) {
    case genre_trace::image: *os << t.image << "(" << int(t.dx) << "," << int(t.dy) << ")"; break;
    // std::hex stays in force on the stream, so std::dec must follow or the next image numbers
    // would come out in hexadecimal.
    case genre_trace::remplissage: *os << "aplat#" << std::hex << t.couleur << std::dec; break;
    case genre_trace::texte: *os << "texte " << t.image << "#" << std::hex << t.couleur << std::dec; break;
    }
}

}  // namespace ormelune_vue

namespace {

// The offsets are in pixels and are zero for most layers; only the pedestrians and the flashing
// lights of priority vehicles use them in these tests.
trace_image img(int numero, int dx = 0, int dy = 0) {
    return {int16_t(numero), int8_t(dx), int8_t(dy), genre_trace::image, 0};
}
trace_image aplat(uint32_t couleur) { return {0, 0, 0, genre_trace::remplissage, couleur}; }
// A text trace carries its number in the image field, so the genre has to be compared to tell
// number 1 from image 1.
trace_image texte(int nombre, uint32_t couleur) { return {int16_t(nombre), 0, 0, genre_trace::texte, couleur}; }

using traces = std::vector<trace_image>;

// The traces are copied out because the buffer ends with this call. The network is not const:
// drawing a pedestrian notes the turn of the drawing, so two identical calls in a row may give
// different poses.
traces dessin(ormelune& r, const etat_fenetre& f, int colonne, int ligne) {
    tampon_traces tampon;
    const auto s = images_case(r, f, colonne, ligne, tampon);
    return {s.begin(), s.end()};
}

// La case courante loin des cases observées : son cadre ne se mêle pas aux tracés.
etat_fenetre fenetre_sans_curseur(uint8_t masque = MASQUE_AFFICHAGE_INITIAL) {
    etat_fenetre f;
    f.masque_affichage = masque;
    // The cell (90, 60) is inside the grid but is not examined by the tests that use this state,
    // so image 44 of the frame stays out of their expected lists.
    f.colonne_courante = 90;
    f.ligne_courante = 60;
    return f;
}

// Une case (1, 1) aux quatre sorties, et de quoi y poser des feux.
std::unique_ptr<ormelune> carrefour(int nb_feux) {
    auto r = reseau_depuis_texte(
        "\n"
        " +\n");
    // The light records must be sized before a test calls poser_feu on the crossroads.
    r->redimensionner_feux(nb_feux);
    return r;
}

// The grid option is left out on purpose, so an empty cell drawn with this mask gives no image 28.
constexpr uint8_t TOUT = AFFICHAGE_DIRECTIONS | AFFICHAGE_SIGNALISATION | AFFICHAGE_VEHICULES | AFFICHAGE_PIETONS |
                         AFFICHAGE_ROUTES;

}  // namespace

// The whole grid is compared cell by cell, but the differences are only counted, so that a fault
// gives one failure instead of thousands.
TEST(dessin_case, un_reseau_vide_est_noir_sans_quadrillage_et_quadrille_avec) {
    auto r = std::make_unique<ormelune>(false);
    etat_fenetre f;
    f.colonne_courante = 4;
    f.ligne_courante = 7;
    for (const bool quadrillage : {false, true}) {
        SCOPED_TRACE(quadrillage ? "quadrillage" : "routes seules");
        f.masque_affichage = quadrillage ? AFFICHAGE_ROUTES | AFFICHAGE_QUADRILLAGE : AFFICHAGE_ROUTES;
        int differentes = 0;
        for (int x = 0; x < NB_COLONNES; ++x)
            for (int y = 0; y < NB_LIGNES; ++y) {
                traces attendu = quadrillage ? traces{img(28)} : traces{};
                // The frame comes after the background, and it appears even on a cell that has
                // nothing else to draw.
                if (x == 4 && y == 7) attendu.push_back(img(44));
                if (dessin(*r, f, x, y) != attendu) ++differentes;
            }
        EXPECT_EQ(differentes, 0);
    }
}

// The road image is 28 plus a mask of the open sides: 1 North, 2 East, 4 South, 8 West. A side is
// open if the cell goes out by it or if the neighbour on that side comes in through it. The grid
// wraps, so column 98 leads to column 0 and row 0 to row 62.
TEST(dessin_case, la_forme_de_route_suit_aussi_les_voisines_qui_entrent_et_boucle_sur_les_bords) {
    auto r = std::make_unique<ormelune>(false);
    r->cellule(11, 10).directions = bit_direction(OUEST);  // entre dans (10, 10) par l'Est
    r->cellule(98, 5).directions = bit_direction(EST);     // entre dans (0, 5) par l'Ouest
    r->cellule(5, 0).directions = bit_direction(NORD);     // entre dans (5, 62) par le Sud
    // This cell goes out to the North and the East, 1 + 2, and the cell below comes in from the
    // South, 4; the image is therefore 28 + 7.
    r->cellule(20, 20).directions = bit_direction(NORD) | bit_direction(EST);
    r->cellule(20, 21).directions = bit_direction(NORD);
    const struct {
        const char* nom;
        int colonne, ligne;
        uint8_t masque;
        traces attendu;
    } cas[] = {
        {"case sans route, voisine Est qui y entre", 10, 10, AFFICHAGE_ROUTES, {img(28 + 2)}},
        {"la même avec le quadrillage", 10, 10, AFFICHAGE_ROUTES | AFFICHAGE_QUADRILLAGE, {img(28 + 2)}},
        {"la même sans les routes : ni forme ni quadrillage", 10, 10, AFFICHAGE_QUADRILLAGE, {}},
        {"la voisine Est elle-même", 11, 10, AFFICHAGE_ROUTES, {img(28 + 8)}},
        {"colonne 98 vers l'Est", 98, 5, AFFICHAGE_ROUTES, {img(28 + 2)}},
        {"colonne 0 reçoit la colonne 98", 0, 5, AFFICHAGE_ROUTES, {img(28 + 8)}},
        {"ligne 62 reçoit la ligne 0", 5, 62, AFFICHAGE_ROUTES, {img(28 + 4)}},
        {"sorties Nord et Est, voisine Sud qui entre", 20, 20, AFFICHAGE_ROUTES, {img(28 + 7)}},
        {"case vide au quadrillage seul", 50, 50, AFFICHAGE_QUADRILLAGE, {img(28)}},
        {"aucun fond demandé", 20, 20, AFFICHAGE_DIRECTIONS, {img(0), img(1)}},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        // The grid is image 28, the shape with no open side. It needs the grid option and a cell
        // without a shape, which is why a cell entered by a neighbour shows nothing when the roads
        // are hidden.
        EXPECT_EQ(dessin(*r, fenetre_sans_curseur(k.masque), k.colonne, k.ligne), k.attendu);
    }
}

namespace {

struct trafic_de_test : coloration_trafic {
    // The colour encodes the position, so a call with the wrong cell or with swapped coordinates
    // shows up: (2, 1) must give 2 × 256 + 1 = 513.
    uint32_t couleur_case(int colonne, int ligne) const override { return uint32_t(colonne * 256 + ligne); }
    std::string texte_case(int, int) const override { return {}; }
};

}  // namespace

// Colouring is tested in three states: on with a traffic source, on without a source, and off. The
// tram tracks come back only when the colouring itself is off, since a missing source removes just
// the flat colour.
TEST(dessin_case, la_coloration_du_trafic_remplace_la_route_et_cache_les_voies_de_tram) {
    auto r = reseau_depuis_texte(
        "\n"
        " >>E\n");
    r->cellule(2, 1).voie_tram = TRAM_NORD_SUD;
    r->cellule(5, 1).voie_tram = TRAM_NORD_SUD;
    const trafic_de_test trafic;
    etat_fenetre f = fenetre_sans_curseur(AFFICHAGE_ROUTES);
    f.coloration_trafic_active = true;
    f.trafic = &trafic;
    EXPECT_EQ(dessin(*r, f, 2, 1), (traces{aplat(2 * 256 + 1)}));
    // The stage keeps shape 10, West + East = 8 + 2, followed by its own image 46 and its number
    // at 188 + 1.
    EXPECT_EQ(dessin(*r, f, 3, 1), (traces{img(28 + 10), img(46), img(188 + 1)})) << "une étape garde sa route";
    EXPECT_EQ(dessin(*r, f, 5, 1), (traces{})) << "une voie de tram sans route";
    f.trafic = nullptr;
    EXPECT_EQ(dessin(*r, f, 2, 1), (traces{img(28 + 10)})) << "sans fenêtre de trafic, pas d'aplat";
    f.coloration_trafic_active = false;
    EXPECT_EQ(dessin(*r, f, 2, 1), (traces{img(28 + 10), img(343 + 1)}));
}

// The signs come out by side, North, East, then West, although the code sets West first. A stop is
// at 19 + side and a give-way at 23 + side, with North = 1 and West = 4.
TEST(dessin_case, la_signalisation_montre_passage_bus_panneaux_et_passage_pietons_dans_cet_ordre) {
    auto r = reseau_depuis_texte(
        "\n"
        " v\n"
        " v\n"
        " v\n");
    voie& v = r->cellule(1, 2);
    v.passage_bus = 1;
    v.priorite_de(OUEST) = PRIORITE_CEDEZ;
    v.priorite_de(NORD) = PRIORITE_STOP;
    v.priorite_de(EST) = PRIORITE_CEDEZ;
    v.priorite_de(SUD) = PRIORITE_FEU;  // sans feu : les feux ont leur propre couche
    // The orientation is checked before the crossing is set, because the last image, 126 + 1,
    // depends on it.
    ASSERT_EQ(r->orientation_passage_pietons(1, 2), 1);
    v.passage_pietons = 1;
    const traces attendu{img(342), img(19 + 1), img(23 + 2), img(23 + 4), img(126 + 1)};
    EXPECT_EQ(dessin(*r, fenetre_sans_curseur(AFFICHAGE_SIGNALISATION), 1, 2), attendu);
    EXPECT_EQ(dessin(*r, fenetre_sans_curseur(AFFICHAGE_ROUTES), 1, 2), (traces{img(28 + 5)}));

    // Un passage piétons que la forme de la route ne permet plus n'est pas dessiné.
    r->cellule(2, 2).directions = bit_direction(OUEST);
    // The neighbour now comes in from the East, so the shape goes from 5 to 7 and is no longer
    // straight. The crossing is still recorded on the cell; only its drawing is dropped.
    EXPECT_EQ(dessin(*r, fenetre_sans_curseur(AFFICHAGE_SIGNALISATION), 1, 2),
              (traces{img(342), img(19 + 1), img(23 + 2), img(23 + 4)}));
}

// The kerb image depends on the side and on the place in the stop. It is drawn only when exactly
// one side is possible: a two-way road leaves two, and a road cell below (11, 20) leaves none.
TEST(dessin_case, la_bordure_d_arret_dit_le_cote_et_la_place_et_disparait_sans_cote_unique) {
    // Arrêt 1 sur (10..12, 20) vers l'Est, trottoir au Sud ; arrêt 2 sur une voie à double sens.
    auto r = std::make_unique<ormelune>(false);
    r->redimensionner_arrets_bus(2);
    // The road runs one cell past the stop at each end, so the ends of the stop are not also the
    // ends of the road.
    for (int x = 9; x <= 13; ++x) r->cellule(x, 20).directions = bit_direction(EST);
    for (int x = 10; x <= 12; ++x) ASSERT_EQ(r->ajouter_case_arret_bus(x, 20), 1);
    r->cellule(30, 30).directions = bit_direction(EST) | bit_direction(OUEST);
    ASSERT_EQ(r->ajouter_case_arret_bus(30, 30), 2);
    const etat_fenetre f = fenetre_sans_curseur(AFFICHAGE_SIGNALISATION);
    // Each side has three images. For the South, 221 + 3 × 2 = 227; going East, the front cell
    // takes 227, the middle one 228 and the rear one 229.
    const int sud = 221 + 3 * (SUD - 1);
    EXPECT_EQ(dessin(*r, f, 10, 20), (traces{img(sud + 2)}));
    EXPECT_EQ(dessin(*r, f, 11, 20), (traces{img(sud + 1)}));
    EXPECT_EQ(dessin(*r, f, 12, 20), (traces{img(sud + 0)}));
    EXPECT_EQ(dessin(*r, f, 30, 30), (traces{})) << "deux côtés possibles";
    r->cellule(11, 21).directions = bit_direction(SUD);
    EXPECT_EQ(dessin(*r, f, 11, 20), (traces{})) << "aucun côté possible";

    // L'arrêt choisi dans la boîte des lignes clignote : éteint au tag 0.
    etat_fenetre boite = f;
    boite.dialogue_bus.visible = true;
    boite.dialogue_bus.arret_selectionne = 1;
    boite.dialogue_bus.tag_clignotement = 0;
    EXPECT_EQ(dessin(*r, boite, 10, 20), (traces{}));
    boite.dialogue_bus.tag_clignotement = 1;
    EXPECT_EQ(dessin(*r, boite, 10, 20), (traces{img(sud + 2)}));
    boite.dialogue_bus.tag_clignotement = 0;
    // The tag is still 0, but the box now points to stop 2, so stop 1 must be drawn: the blinking
    // concerns the chosen stop alone.
    boite.dialogue_bus.arret_selectionne = 2;
    EXPECT_EQ(dessin(*r, boite, 10, 20), (traces{img(sud + 2)}));
}

// Each piece of track in the mask gives one image, so three pieces give three traces. The series
// starts at 343 for plain track and at 349 for a stop, with the same offsets. The second series
// needs both the roads and the signs to be shown.
TEST(dessin_case, les_morceaux_de_voie_de_tram_prennent_l_image_d_arret_avec_la_signalisation) {
    auto r = std::make_unique<ormelune>(false);
    r->redimensionner_arrets_tram(1);
    voie& v = r->cellule(40, 40);
    v.voie_tram = TRAM_NORD_EST | TRAM_EST_OUEST | TRAM_SUD_OUEST;
    r->cellule(41, 40).voie_tram = TRAM_NORD_EST;
    const etat_fenetre routes = fenetre_sans_curseur(AFFICHAGE_ROUTES);
    const etat_fenetre routes_signalisation = fenetre_sans_curseur(AFFICHAGE_ROUTES | AFFICHAGE_SIGNALISATION);
    const traces simples{img(343 + 0), img(343 + 4), img(343 + 5)};
    EXPECT_EQ(dessin(*r, routes_signalisation, 40, 40), simples);
    v.num_arret_tram = 1;
    v.definir_tete_arret_tram(*r, 1);
    EXPECT_EQ(dessin(*r, routes_signalisation, 40, 40), (traces{img(349 + 0), img(349 + 4), img(349 + 5)}));
    EXPECT_EQ(dessin(*r, routes, 40, 40), simples);
    // The tracks belong to the road layer; with the signs alone, even a tram stop draws nothing.
    EXPECT_EQ(dessin(*r, fenetre_sans_curseur(AFFICHAGE_SIGNALISATION), 40, 40), (traces{}));

    etat_fenetre boite = routes;
    boite.dialogue_tram.visible = true;
    boite.dialogue_tram.arret_selectionne = 1;
    boite.dialogue_tram.tag_clignotement = 0;
    EXPECT_EQ(dessin(*r, boite, 40, 40), (traces{})) << "l'arrêt choisi clignote";
    // The cell (41, 40) has no tram stop, so its number 0 equals the 0 of "no stop chosen". The
    // two must not be taken for a match, or all plain track would blink.
    boite.dialogue_tram.arret_selectionne = 0;
    EXPECT_EQ(dessin(*r, boite, 41, 40), (traces{img(343)})) << "aucun arrêt choisi : rien ne clignote";
}

namespace {

// The fixture puts vehicle 8 on (30, 30). Its colour is (8 - 1) mod 6 = 1, which is the + 1 found
// in the expected images of ordinary cars.
struct une_voiture : ::testing::Test {
    std::unique_ptr<ormelune> r = std::make_unique<ormelune>(false);
    une_voiture() {
        r->redimensionner_vehicules(12);
        r->cellule(30, 30).num_vehicule = 8;
    }
    vehicule& v() { return r->vehicules[7]; }
};

// Décalages du gyrophare donnés pour huit couples (entrée, sortie) ; les autres restent au coin.
struct decalage_gyrophare {
    // The two numbers are sides of the cell, the one the vehicle comes in by and the one it leaves
    // by. The offset has a separate value for the zoom because it is not a simple multiple.
    int entree, sortie;
    int dx, dy, dx_zoom, dy_zoom;
};
constexpr decalage_gyrophare GYROPHARES[] = {
    {NORD, EST, 1, 0, 1, -1}, {NORD, OUEST, 0, 0, -1, -1}, {EST, NORD, 1, 0, 1, -1}, {EST, SUD, 1, 1, 1, 1},
    {SUD, EST, 1, 1, 1, 1},   {SUD, OUEST, 0, 1, -1, 1},   {OUEST, NORD, 0, 0, -1, -1}, {OUEST, SUD, 0, 1, -1, 1},
};

// The four straight crossings are not in the table and fall through to a zero offset, with or
// without zoom.
decalage_gyrophare gyrophare(int entree, int sortie) {
    for (const auto& g : GYROPHARES)
        if (g.entree == entree && g.sortie == sortie) return g;
    return {entree, sortie, 0, 0, 0, 0};
}

}  // namespace

// The loops visit the sides in the order of the images and skip equal sides, so paire runs from 0
// to 11. An ordinary car has six colours for each pair, the priority vehicles two images.
TEST_F(une_voiture, chaque_couple_entree_sortie_a_sa_paire_et_chaque_priorite_son_image) {
    // Les douze couples de côtés différents, dans l'ordre des paires : entrée Nord d'abord.
    int paire = 0;
    for (int entree = 1; entree <= 4; ++entree)
        for (int sortie = 1; sortie <= 4; ++sortie) {
            if (sortie == entree) continue;
            SCOPED_TRACE(testing::Message() << "entrée " << entree << ", sortie " << sortie);
            v().direction = uint8_t(sortie);
            // The record holds the heading on entry, not the side: a car that comes in by the West
            // side was heading East. Hence the opposite of entree.
            v().direction_entree = uint8_t(opposee(entree));
            const decalage_gyrophare g = gyrophare(entree, sortie);
            // One even and one odd turn are enough to see both images of the flashing light, which
            // alternate with the parity of the turn.
            for (const int tour : {6, 7}) {
                r->tour = tour;
                etat_fenetre f = fenetre_sans_curseur(AFFICHAGE_VEHICULES);
                v().niveau_priorite = 0;
                EXPECT_EQ(dessin(*r, f, 30, 30), (traces{img(55 + 6 * paire + 7 % 6)}));
                v().niveau_priorite = 1;
                // From North (1) to East (2) the sum is 3, so the light is 153 + 2 × 1 = 155 on
                // turn 6 and 156 on turn 7.
                const int urgence = 153 + 2 * ((entree + sortie) % 2) + tour % 2;
                EXPECT_EQ(dessin(*r, f, 30, 30), (traces{img(166 + 2 * paire), img(urgence, g.dx, g.dy)}));
                v().niveau_priorite = 2;
                // The police uses the sum modulo 4: for North to East, 157 + 2 × 3 = 163 on turn 6
                // and 164 on turn 7. The body images interleave, 165 + 2 × paire here against 166
                // + 2 × paire for the emergency vehicles.
                const int police = 157 + 2 * ((entree + sortie) % 4) + tour % 2;
                EXPECT_EQ(dessin(*r, f, 30, 30), (traces{img(165 + 2 * paire), img(police, g.dx, g.dy)}));
                // The zoom moves the light but leaves both image numbers as they are.
                f.zoom = true;
                EXPECT_EQ(dessin(*r, f, 30, 30), (traces{img(165 + 2 * paire), img(police, g.dx_zoom, g.dy_zoom)}));
                v().niveau_priorite = 3;
                EXPECT_EQ(dessin(*r, f, 30, 30), (traces{})) << "niveau inconnu";
            }
            ++paire;
        }
    // This guards the loops themselves: a wrong skip would shift the images that follow and change
    // this count.
    EXPECT_EQ(paire, 12);
}

TEST_F(une_voiture, sans_entree_connue_ou_en_demi_tour_la_voiture_vient_d_en_face_de_sa_sortie) {
    // Sortie Est : entrée Ouest, paire 3 × 3 + 1 = 10.
    v().direction = EST;
    // The value 0 means that no heading is known. OUEST with an exit to the East is a U-turn, in
    // by the East side and out by it again, for which no pair exists. Both fall back to pair 10,
    // image 55 + 60 + 1 = 116.
    for (const uint8_t entree : {uint8_t(0), uint8_t(OUEST)}) {
        SCOPED_TRACE(int(entree));
        v().direction_entree = entree;
        EXPECT_EQ(dessin(*r, fenetre_sans_curseur(AFFICHAGE_VEHICULES), 30, 30), (traces{img(55 + 6 * 10 + 1)}));
    }
    v().direction = 0;
    EXPECT_EQ(dessin(*r, fenetre_sans_curseur(AFFICHAGE_VEHICULES), 30, 30), (traces{})) << "aucune sortie";
}

// A stage or a depot replaces the vehicles on its cell and ignores the display mask. The car and
// the bus stay on the cell throughout, so that the last check can show them coming back.
TEST_F(une_voiture, une_etape_ou_le_depot_cache_les_vehicules_et_l_etape_se_dessine_sans_aucune_option) {
    v().direction = EST;
    r->cellule(30, 30).num_etape = 3;
    r->redimensionner_bus(1);
    r->cellule(30, 30).num_bus = 1;
    r->les_bus[0] = {.numero = 1, .abscisse = 30, .ordonnee = 30, .num_ligne = 1, .direction = EST,
                     .direction_entree = EST, .direction_entree_precedente = EST};
    EXPECT_EQ(dessin(*r, fenetre_sans_curseur(TOUT), 30, 30), (traces{img(46), img(188 + 3)}));
    EXPECT_EQ(dessin(*r, fenetre_sans_curseur(0), 30, 30), (traces{img(46), img(188 + 3)}));

    r->cellule(30, 30).num_etape = 0;
    placer_depot(r->depot, 30, 30);
    EXPECT_EQ(dessin(*r, fenetre_sans_curseur(TOUT), 30, 30), (traces{img(341)}));
    EXPECT_EQ(dessin(*r, fenetre_sans_curseur(0), 30, 30), (traces{img(341)}));
    placer_depot(r->depot, -1, -1);
    EXPECT_EQ(dessin(*r, fenetre_sans_curseur(TOUT), 30, 30), (traces{img(55 + 6 * 10 + 1), img(233 + 4)}));
}

// One record describes two cells: the one at the recorded position is the head, and the other cell
// with the same number is the tail. The head is drawn from the entry heading and the exit, the
// tail from the previous entry heading and the entry.
TEST(dessin_case, bus_et_tram_montrent_leur_tete_et_leur_queue_aux_couleurs_de_leur_ligne) {
    // Tête en (10, 10), queue en (9, 10) ; parties lues dans les tables de la tête et de la queue.
    const struct {
        const char* nom;
        uint8_t direction, entree, entree_precedente;
        int partie_tete, partie_queue;
    } cas[] = {
        {"tout droit vers l'Est", EST, EST, EST, 4, 10},
        {"tourne au Nord après être entré par l'Est", NORD, EST, SUD, 2, 0},
        {"entré vers le Sud après un virage", SUD, SUD, OUEST, 7, 3},
        {"vers l'Ouest, entré vers le Nord", OUEST, NORD, OUEST, 11, 5},
        {"demi-tours : montrés comme s'il allait tout droit", SUD, NORD, SUD, 1, 1},
    };
    for (const bool tram : {false, true}) {
        for (const auto& k : cas) {
            SCOPED_TRACE(testing::Message() << (tram ? "tram " : "bus ") << k.nom);
            auto r = std::make_unique<ormelune>(false);
            // This is a reference to the vector itself and not to an element, so it stays valid
            // through the resize on the next line.
            std::vector<vehicule_tc>& tableau = tram ? r->trams : r->les_bus;
            tram ? r->redimensionner_trams(2) : r->redimensionner_bus(2);
            tableau[1] = {.numero = 2, .abscisse = 10, .ordonnee = 10, .num_ligne = 6, .direction = k.direction,
                          .direction_entree = k.entree, .direction_entree_precedente = k.entree_precedente};
            for (const int x : {9, 10}) (tram ? r->cellule(x, 10).num_tram : r->cellule(x, 10).num_bus) = 2;
            const etat_fenetre f = fenetre_sans_curseur(AFFICHAGE_VEHICULES);
            EXPECT_EQ(dessin(*r, f, 10, 10), (traces{img(233 + 12 * 5 + k.partie_tete)}));
            EXPECT_EQ(dessin(*r, f, 9, 10), (traces{img(233 + 12 * 5 + k.partie_queue)}));
            EXPECT_EQ(dessin(*r, fenetre_sans_curseur(TOUT & ~AFFICHAGE_VEHICULES), 10, 10), (traces{}));
        }
    }
}

namespace {

// Deux piétons sur la case (20, 20) au tour 7.
struct deux_pietons : ::testing::Test {
    std::unique_ptr<ormelune> r = std::make_unique<ormelune>(false);
    deux_pietons() {
        r->redimensionner_pietons(6);
        // The turn 7 lies after both recorded drawings, 3 and 5, so a drawing leaves a visible
        // change in tour_affichage.
        r->tour = 7;
        voie& v = r->cellule(20, 20);
        v.nb_pietons = 2;
        // The slots are drawn in this order, so pedestrian 5 comes before pedestrian 3 in the
        // expected lists.
        v.num_pieton = {5, 3};
        // Le 5 marche vers l'Est dans la seconde moitié et a bougé depuis son dernier dessin.
        p(5) = {.numero = 5, .direction = EST, .demi_case = 1, .tour_deplacement = 7, .tour_affichage = 3};
        // Le 3 va vers le Nord dans la première moitié et n'a pas bougé depuis.
        p(3) = {.numero = 3, .direction = NORD, .demi_case = 0, .tour_deplacement = 2, .tour_affichage = 5};
    }
    pieton& p(int numero) { return r->pietons[std::size_t(numero - 1)]; }
};

}  // namespace

// A pedestrian is shown walking if the last move is not older than the last drawing: 7 against 3
// for pedestrian 5, but 2 against 5 for pedestrian 3. The image is 129 + 8 × colour + pose, which
// gives 129 + 8 + 7 = 144 and 129 + 16 + 0 = 145.
TEST_F(deux_pietons, chaque_pieton_a_sa_pose_sa_couleur_et_son_demi_case_et_note_le_tour_du_dessin) {
    // Couleurs : (5 − 1) mod 3 = 1, (3 − 1) mod 3 = 2. Un quart de case vaut 2 pixels, 4 en zoom.
    const int marche_est_seconde_moitie = 4 + 2 * 1 + 1;
    const int arret_nord = NORD - 1;
    etat_fenetre f = fenetre_sans_curseur(AFFICHAGE_PIETONS);
    EXPECT_EQ(dessin(*r, f, 20, 20), (traces{img(129 + 8 * 1 + marche_est_seconde_moitie, 1 + 2, 1),
                                             img(129 + 8 * 2 + arret_nord, 1, 1 + 2)}));
    // The drawing has written the current turn into both records; the checks that follow depend on
    // this side effect and on their order.
    EXPECT_EQ(p(5).tour_affichage, 7);
    EXPECT_EQ(p(3).tour_affichage, 7);

    // Redessiné dans le même tour : le 3 est toujours à l'arrêt, le 5 toujours en marche.
    f.zoom = true;
    EXPECT_EQ(dessin(*r, f, 20, 20), (traces{img(129 + 8 * 1 + marche_est_seconde_moitie, 1 + 4, 1),
                                             img(129 + 8 * 2 + arret_nord, 1, 1 + 4)}));
    // Au tour suivant sans mouvement, le 5 a bougé au tour de son dernier dessin : il marche
    // encore, puis s'arrête au dessin d'après.
    r->tour = 8;
    EXPECT_EQ(dessin(*r, f, 20, 20)[0], img(129 + 8 * 1 + marche_est_seconde_moitie, 1 + 4, 1));
    // The same call as the line before gives another image: that drawing set tour_affichage to 8,
    // so the move of turn 7 is now older and the standing pose, direction - 1, is used.
    EXPECT_EQ(dessin(*r, f, 20, 20)[0], img(129 + 8 * 1 + (EST - 1), 1 + 4, 1));
}

// The poses 4 and 5 serve the vertical axis, 6 and 7 the horizontal one, with the half as the last
// step. The quarter of 2 pixels is added to or taken from 1: going North, y is 1 + 2 = 3 in the
// first half and 1 - 2 = -1 in the second.
TEST_F(deux_pietons, les_poses_de_marche_dependent_de_l_axe_et_de_la_moitie) {
    r->cellule(20, 20).num_pieton = {5, 0};
    r->cellule(20, 20).nb_pietons = 1;
    const struct {
        int direction, demi_case;
        int pose, dx, dy;
    } cas[] = {
        {NORD, 0, 4, 1, 3}, {NORD, 1, 5, 1, -1}, {SUD, 0, 4, 1, -1}, {SUD, 1, 5, 1, 3},
        {EST, 0, 6, -1, 1}, {EST, 1, 7, 3, 1},   {OUEST, 0, 6, 3, 1}, {OUEST, 1, 7, -1, 1},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(testing::Message() << "direction " << k.direction << ", moitié " << k.demi_case);
        p(5).direction = k.direction;
        p(5).demi_case = k.demi_case;
        // The move is dated to the current turn so that the walking pose holds on each round,
        // although the previous round has already noted its drawing.
        p(5).tour_deplacement = r->tour;
        EXPECT_EQ(dessin(*r, fenetre_sans_curseur(AFFICHAGE_PIETONS), 20, 20),
                  (traces{img(129 + 8 + k.pose, k.dx, k.dy)}));
    }
}

// The turn of drawing must change only when the pedestrian is really drawn; otherwise a step made
// while the layer was hidden would be lost.
TEST_F(deux_pietons, un_pieton_non_dessine_garde_son_tour_d_affichage) {
    EXPECT_EQ(dessin(*r, fenetre_sans_curseur(TOUT & ~AFFICHAGE_PIETONS), 20, 20), (traces{}));
    // The numbers 5 and 3 remain in the slots: the count of zero is enough to skip them.
    r->cellule(20, 20).nb_pietons = 0;
    EXPECT_EQ(dessin(*r, fenetre_sans_curseur(AFFICHAGE_PIETONS), 20, 20), (traces{}));
    EXPECT_EQ(p(5).tour_affichage, 3);
    EXPECT_EQ(p(3).tour_affichage, 5);
}

// The image is 4 + 4 × (side - 1) + state. The lights are placed North, West, South but come out
// North, South, West, in the order of the sides.
TEST(dessin_case, un_feu_se_dessine_sur_son_cote_dans_son_etat_s_il_est_bien_sur_la_case) {
    auto r = carrefour(4);
    const int nord = poser_feu(*r, 1, 1, NORD);
    const int ouest = poser_feu(*r, 1, 1, OUEST);
    const int sud = poser_feu(*r, 1, 1, SUD);
    // The product is zero as soon as one number is zero, so a single check covers the three
    // placements before they serve as indices.
    ASSERT_NE(nord * ouest * sud, 0);
    r->feux[std::size_t(nord - 1)].etat = 1;
    r->feux[std::size_t(ouest - 1)].etat = 3;
    r->feux[std::size_t(sud - 1)].etat = 0;
    const etat_fenetre f = fenetre_sans_curseur(AFFICHAGE_SIGNALISATION);
    EXPECT_EQ(dessin(*r, f, 1, 1), (traces{img(4 + 0 + 1), img(4 + 8 + 0), img(4 + 12 + 3)}));
    // Un numéro de feu dont l'enregistrement est ailleurs, ou sur un autre côté, n'est pas dessiné.
    r->feux[std::size_t(sud - 1)].ordonnee = 2;
    r->feux[std::size_t(ouest - 1)].direction = EST;
    EXPECT_EQ(dessin(*r, f, 1, 1), (traces{img(4 + 0 + 1)}));
    EXPECT_EQ(dessin(*r, fenetre_sans_curseur(AFFICHAGE_ROUTES), 1, 1), (traces{img(28 + 15)}));
}

// An arrow is the side minus 1, so East and West give 1 and 3. The obligation to go straight ahead
// swaps the series, 51 plus the same offset, without changing which exits are shown.
TEST(dessin_case, les_fleches_suivent_les_sorties_et_l_obligation_d_aller_tout_droit) {
    auto r = reseau_depuis_texte(
        "\n"
        " v\n"
        " >\n");
    r->cellule(1, 2).directions |= bit_direction(OUEST);
    const etat_fenetre f = fenetre_sans_curseur(AFFICHAGE_DIRECTIONS);
    EXPECT_EQ(dessin(*r, f, 1, 2), (traces{img(1), img(3)}));
    r->cellule(1, 2).tout_droit = 1;
    EXPECT_EQ(dessin(*r, f, 1, 2), (traces{img(51 + 1), img(51 + 3)}));
}

TEST(dessin_case, la_boite_des_lignes_peint_les_trajets_des_lignes_montrees_et_ecrit_le_numero_de_la_tete) {
    auto r = std::make_unique<ormelune>(false);
    r->redimensionner_arrets_bus(3);
    for (const int x : {10, 11}) {
        voie& v = r->cellule(x, 10);
        v.directions = bit_direction(EST);
        v.trajet_ligne_bus[1] = v.trajet_ligne_bus[6] = 1;
        ASSERT_EQ(r->ajouter_case_arret_bus(x, 10), 1);
    }
    r->arrets_bus[0].abscisse = 11;  // tête en (11, 10)
    etat_fenetre f = fenetre_sans_curseur(0);
    EXPECT_EQ(dessin(*r, f, 11, 10), (traces{})) << "boîte cachée";
    f.dialogue_bus.visible = true;
    EXPECT_EQ(dessin(*r, f, 11, 10), (traces{})) << "aucune ligne montrée";
    f.dialogue_bus.lignes_montrees[1] = true;
    EXPECT_EQ(dessin(*r, f, 11, 10), (traces{aplat(0xFF0000), texte(1, 0x000000)}));
    f.dialogue_bus.lignes_montrees[6] = true;
    f.dialogue_bus.lignes_montrees[8] = true;  // la case n'est pas sur la ligne 9
    EXPECT_EQ(dessin(*r, f, 11, 10), (traces{aplat(0xFF0000), aplat(0x800080), texte(1, 0xFFFFFF)}));
    EXPECT_EQ(dessin(*r, f, 10, 10), (traces{aplat(0xFF0000), aplat(0x800080)})) << "pas la tête";
}

// The texts must differ from COULEUR_AUCUNE_LIGNE, the value that stands for no line; a line using
// it could not be told apart from no line at all.
TEST(dessin_case, les_neuf_lignes_ont_leurs_couleurs_et_aucune_n_ecrit_dans_la_couleur_de_l_absence) {
    const couleurs_ligne attendues[9] = {
        {0x0000FF, 0xFFFFFF}, {0xFF0000, 0x000000}, {0x00FF00, 0x000000}, {0xFFFF00, 0x000000}, {0xFF00FF, 0x000000},
        {0x00FFFF, 0x000000}, {0x800080, 0xFFFFFF}, {0x8000FF, 0xFFFFFF}, {0xFF8000, 0x000000},
    };
    for (std::size_t l = 0; l < 9; ++l) {
        SCOPED_TRACE(l + 1);
        EXPECT_EQ(COULEURS_LIGNES[l].fond, attendues[l].fond);
        EXPECT_EQ(COULEURS_LIGNES[l].texte, attendues[l].texte);
        EXPECT_NE(COULEURS_LIGNES[l].texte, COULEUR_AUCUNE_LIGNE);
    }
}

// One cell receives something for each layer, so the expected list is the full drawing order, from
// the background to the marks on top. Adding a layer means finding its place in this list.
TEST(dessin_case, toutes_les_couches_dans_leur_ordre_puis_le_cadre_et_la_marque_d_erreur) {
    auto r = reseau_depuis_texte(
        "\n"
        " >>\n");
    r->redimensionner_feux(1);
    r->redimensionner_vehicules(1);
    r->redimensionner_pietons(1);
    voie& v = r->cellule(2, 1);
    const int f_est = poser_feu(*r, 2, 1, EST);
    ASSERT_EQ(f_est, 1);
    r->feux[0].etat = 2;
    v.passage_bus = 1;
    v.voie_tram = TRAM_NORD_SUD;
    v.num_vehicule = 1;
    // Vehicle 1 has colour (1 - 1) mod 6 = 0, and going straight East is pair 10, hence 55 + 60 =
    // 115.
    r->vehicules[0] = {.numero = 1, .direction = EST, .direction_entree = EST};
    v.nb_pietons = 1;
    v.num_pieton = {1, 0};
    r->pietons[0] = {.numero = 1, .direction = SUD, .demi_case = 1};
    v.trajet_ligne_bus[0] = 1;

    etat_fenetre f;
    f.masque_affichage = TOUT;
    f.colonne_courante = 2;
    f.ligne_courante = 1;
    f.abscisse_erreur = 2;
    f.ordonnee_erreur = 1;
    f.clignotement_erreur_actif = true;
    f.tag_clignotement_erreur = 1;
    f.dialogue_bus.visible = true;
    f.dialogue_bus.lignes_montrees[0] = true;
    const traces attendu{
        img(28 + 10),                 // route Est–Ouest
        img(342),                     // passage bus
        img(343 + 1),                 // voie de tram Nord–Sud
        img(55 + 6 * 10),             // voiture de l'Ouest vers l'Est, couleur 0
        img(129 + 4 + 1, 1, 1 + 2),  // piéton vers le Sud, seconde moitié
        img(4 + 4 + 2),               // feu Est orange
        img(1),                       // flèche Est
        aplat(0x0000FF),              // ligne 1
        img(44),                      // cadre de la case courante
        img(45),                      // marque d'erreur
    };
    EXPECT_EQ(dessin(*r, f, 2, 1), attendu);

    // The error mark needs both the active flag and a tag of 1. Each is turned off in turn, and
    // the frame becomes the last trace again.
    f.tag_clignotement_erreur = 0;
    EXPECT_EQ(dessin(*r, f, 2, 1).back(), img(44));
    f.tag_clignotement_erreur = 1;
    f.clignotement_erreur_actif = false;
    EXPECT_EQ(dessin(*r, f, 2, 1).back(), img(44));
}

// While lights are being picked, the frame and the error mark give way to one mark per listed
// light of this cell, at 46 + side. The marks follow the order of the list, and the list of next
// greens comes before the list of required reds.
TEST(dessin_case, en_selection_de_feux_ni_cadre_ni_erreur_mais_les_marques_des_feux_des_listes) {
    auto r = carrefour(4);
    const int nord = poser_feu(*r, 1, 1, NORD);
    const int sud = poser_feu(*r, 1, 1, SUD);
    // This light is a real one but stands on (5, 5), so its number in the list must leave no mark
    // on (1, 1).
    const int ailleurs = r->creer_feu(5, 5, EST);
    etat_fenetre f = fenetre_sans_curseur(0);
    f.colonne_courante = f.abscisse_erreur = 1;
    f.ligne_courante = f.ordonnee_erreur = 1;
    f.clignotement_erreur_actif = true;
    f.tag_clignotement_erreur = 1;
    f.liste_prochains_verts = {sud, ailleurs, nord};
    // The number 99 exceeds the four light records and must be skipped without reading past the
    // end of the vector.
    f.liste_rouges_requis = {nord, 99};
    EXPECT_EQ(dessin(*r, f, 1, 1), (traces{img(44), img(45)}));
    f.selection_prochains_verts = true;
    EXPECT_EQ(dessin(*r, f, 1, 1), (traces{img(46 + SUD), img(46 + NORD)}));
    f.selection_rouges_requis = true;
    // The North light is in both lists and is marked twice; duplicates are not merged.
    EXPECT_EQ(dessin(*r, f, 1, 1), (traces{img(46 + SUD), img(46 + NORD), img(46 + NORD)}));
    f.selection_prochains_verts = false;
    EXPECT_EQ(dessin(*r, f, 1, 1), (traces{img(46 + NORD)}));
}

// The list repeats one light 500 times to overfill the fixed buffer. The drawing stops at exactly
// MAX_TRACES: the first traces are kept, as the road in front shows, and the surplus marks are
// dropped.
TEST(dessin_case, une_liste_de_feux_demesuree_ne_deborde_pas_le_tampon) {
    auto r = carrefour(1);
    const int n = poser_feu(*r, 1, 1, NORD);
    etat_fenetre f = fenetre_sans_curseur(TOUT);
    f.selection_prochains_verts = true;
    f.liste_prochains_verts.assign(500, n);
    const traces t = dessin(*r, f, 1, 1);
    EXPECT_EQ(t.size(), MAX_TRACES);
    EXPECT_EQ(t.front(), img(28 + 15));
    EXPECT_EQ(t.back(), img(46 + NORD));
}
