// Les fenêtres de propriétés sans Qt : formats, élément retenu pour la case, distances lues dans
// la bonne table, pourcentages, choix du piéton, et le moment du tour où une voiture vient de partir.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commun/reseaux_de_test.hpp"
#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "files/fichier_reseau.hpp"
#include "model/directions.hpp"
#include "vue/fenetres_info.hpp"

using namespace ormelune_core;
using namespace ormelune_vue;
using ormelune_tests::reseau_depuis_texte;

namespace {

// Every legend expected below starts with these 27 spaces, and the legend of a cell where nothing
// is found is exactly this string. The width therefore belongs to what the tests check: one space
// more or less in legende_cadre makes them fail.
const std::string ESPACES(27, ' ');

// Une table de distances dont chaque valeur dit d'où elle vient : 100 × (cible + 1) + 10 × rang
// de sortie + variante.
void remplir_codes(table_distances& table) {
    // The bounds come from the table itself, so it has to be allocated before this call. Target
    // index 2, exit rank 1, variant 0 receives 100 × 3 + 10 × 1 + 0 = 310, so a wrong reading
    // shows which index was mistaken. The codes stay distinct while ranks and variants remain
    // below 10.
    for (int s = 0; s < table.lignes(); ++s)
        for (int k = 0; k < table.colonnes(); ++k)
            for (int w = 0; w < table.largeur(); ++w) table(s, k, w) = int16_t(100 * (s + 1) + 10 * k + w);
}

}  // namespace

TEST(formats_infos, coordonnees_references_pourcentages_dixiemes_et_legende) {
    EXPECT_EQ(texte_coordonnees(5, 7), "05, 07");
    EXPECT_EQ(texte_coordonnees(98, 62), "98, 62");
    // The element number is written without padding, while the two coordinates are padded to two
    // digits.
    EXPECT_EQ(reference_element(12, 3, 40), "12 (03, 40)");
    // Une case inconnue garde deux chiffres après le signe.
    EXPECT_EQ(reference_element(1, -1, -1), "1 (-01, -01)");
    EXPECT_EQ(texte_pourcentage(100.0 / 3, ","), "33,333%");
    EXPECT_EQ(texte_pourcentage(-12.5, "."), "-12.500%");
    // 200 / 3 is 66.6666…, so this line requires rounding to the third decimal; truncation would
    // give 66,666%. The case of 100 / 3 above cannot tell the two apart.
    EXPECT_EQ(texte_pourcentage(200.0 / 3, ","), "66,667%");
    EXPECT_EQ(texte_dixiemes(3.5, ","), "3,5");
    EXPECT_EQ(texte_dixiemes(0, "."), "0.0");
    EXPECT_EQ(legende_cadre(false), ESPACES);
    // A filled legend is the spaces, then the number and the padded coordinates, then one trailing
    // space that the comparison also requires.
    EXPECT_EQ(legende_cadre(true, 4, 7, 9), ESPACES + "4 (07, 09) ");
    EXPECT_EQ(lettre_ligne_tram(1), "A");
    EXPECT_EQ(lettre_ligne_tram(9), "I");
    // Direction 0 has an empty name instead of an error, so a field can be filled from an element
    // that has no direction yet.
    EXPECT_EQ(nom_direction(0), "");
    EXPECT_EQ(nom_direction(4), "Ouest");
}

TEST(formats_infos, parts_du_trajet_et_pourcentage_nul_ecrit_tel_quel) {
    // Each row gives the four numbers in the order calculer_parts_trajet takes them, then the
    // separator and the three expected texts. The separator also reveals how a zero was obtained:
    // with ".", a computed zero reads 0.000%, whereas a fixed one keeps its comma and reads
    // 0,000%. The last row mixes both, since its waiting share is really computed: (3 − 0) × 100 /
    // 3 = 100.
    const struct {
        const char* nom;
        int E, D, R, T;
        const char* separateur;
        const char *effectue, *detour, *attente;
    } cas[] = {
        // 2 × 100 / 6 ; 6 × 100 / 6 − 100 ; (4 − 2) × 100 / 4.
        {"en route", 4, 2, 4, 6, ",", "33,333%", "0,000%", "50,000%"},
        // 5 × 100 / 8 ; 8 × 100 / 5 − 100 ; (10 − 5) × 100 / 10.
        {"détour", 10, 5, 3, 5, ".", "62.500%", "60.000%", "50.000%"},
        // Juste sorti : l'attente est le texte fixe, même avec le point comme séparateur.
        {"juste sorti", 0, 0, 7, 7, ".", "0.000%", "0.000%", "0,000%"},
        // Dénominateurs nuls : pas de division, le pourcentage nul.
        {"distances nulles", 3, 0, 0, 0, ".", "0,000%", "0,000%", "100.000%"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const parts_trajet p = calculer_parts_trajet(c.E, c.D, c.R, c.T, c.separateur);
        EXPECT_EQ(p.parcours_effectue, c.effectue);
        EXPECT_EQ(p.detour, c.detour);
        EXPECT_EQ(p.attente, c.attente);
    }
}

TEST(infos_vehicule, les_distances_sont_lues_vers_l_arrivee_par_la_sortie_prise_dans_la_variante_du_niveau) {
    // (5, 5) sort vers l'Est, le Sud et l'Ouest ; l'étape 1 en (2, 3) sort vers le Nord et l'Est.
    auto r = std::make_unique<ormelune>(false);
    r->redimensionner_etapes(3);
    // The exits are set before allouer_distances because the columns of a distance table follow
    // the exits of its cell. Here East, South and West take ranks 0, 1 and 2, so a car leaving by
    // the South is read in column 1.
    r->cellule(5, 5).directions = bit_direction(EST) | bit_direction(SUD) | bit_direction(OUEST);
    r->cellule(2, 3).directions = bit_direction(NORD) | bit_direction(EST);
    r->creer_etape(2, 3);
    r->creer_etape(8, 9);
    r->creer_etape(10, 11);
    r->cellule(5, 5).allouer_distances(*r);
    r->cellule(2, 3).allouer_distances(*r);
    remplir_codes(r->cellule(5, 5).distances_etapes);
    table_distances& depart = r->cellule(2, 3).distances_etapes;
    // Row 2 is the one for step 3, the destination. Its first exit is deliberately the longer one,
    // 40 against 30, so the minimum of 30 is found only by comparing the exits. Adding w separates
    // the variants: 30 for the first, 31 for the second.
    for (int w = 0; w < 2; ++w) {
        depart(2, 0, w) = int16_t(40 + w);
        depart(2, 1, w) = int16_t(30 + w);
    }
    r->redimensionner_vehicules(20);
    r->tour = 14;
    r->nb_vitesses = 3;
    // Element numbers start at 1 and array indices at 0: vehicle 16 sits at index 15. Number 0 in
    // a cell means that nobody is there.
    vehicule& c = r->vehicules[15];
    c.abscisse = 5;
    c.ordonnee = 5;
    c.direction = SUD;
    c.etape_depart = 1;
    c.etape_arrivee = 3;
    // With the turn at 14, a departure at turn 10 gives 4 turns of travel; 2 cells covered in that
    // time leave 2 turns of waiting, hence 50%.
    c.tour_sortie = 10;
    c.distance = 2;
    r->cellule(5, 5).num_vehicule = 16;

    const struct {
        const char* nom;
        uint8_t niveau;
        const char* texte;
        couleur_texte couleur;
        const char *R, *T;
    } cas[] = {
        {"ordinaire", 0, "Normal", couleur_texte::noir, "310", "30"},
        {"urgences", 1, "Urgences", couleur_texte::rouge, "311", "31"},
        {"police", 2, "Police", couleur_texte::bleu, "311", "31"},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        // Only the priority level changes between rows. Level 0 reads variant 0 of the tables,
        // while levels 1 and 2 both read variant 1, which is why emergency and police cars share
        // 311 and 31 but differ in text and colour.
        c.niveau_priorite = k.niveau;
        const infos_vehicule i = lire_infos_vehicule(*r, 5, 5, ",");
        ASSERT_TRUE(i.trouve);
        EXPECT_EQ(i.coordonnees, "05, 05");
        EXPECT_EQ(i.legende, ESPACES + "16 (05, 05) ");
        EXPECT_EQ(i.direction, "Sud");
        EXPECT_EQ(i.niveau_priorite, k.texte);
        EXPECT_EQ(i.couleur_priorite, k.couleur);
        EXPECT_EQ(i.etape_depart, "1 (02, 03)");
        EXPECT_EQ(i.etape_arrivee, "3 (10, 11)");
        EXPECT_EQ(i.tour_sortie, "10");
        EXPECT_EQ(i.tours, "4");
        EXPECT_EQ(i.parcours, "2");
        // Step 3 is row 2, the South is rank 1, and the level chooses the last digit: 310 or 311.
        // The minimum comes from the other table, that of the departure step's cell.
        EXPECT_EQ(i.parts.distance, k.R);
        EXPECT_EQ(i.parts.distance_min, k.T);
        // Attente (4 − 2) × 100 / 4, quel que soit le niveau.
        EXPECT_EQ(i.parts.attente, "50,000%");
        // Un véhicule de police n°16 avec trois vitesses : 1/3, bien qu'il avance à chaque tour.
        EXPECT_EQ(i.vitesse, "1/3");
    }
    // Vehicle 17 receives only a position, enough for the speed to be read. Divided by the three
    // speeds, 16 leaves 1 and 17 leaves 2, matching 1/3 and 2/3.
    r->cellule(5, 5).num_vehicule = 17;
    r->vehicules[16].abscisse = r->vehicules[16].ordonnee = 5;
    EXPECT_EQ(lire_infos_vehicule(*r, 5, 5, ",").vitesse, "2/3");
}

TEST(infos_vehicule, une_case_sans_voiture_ou_de_numero_faux_ne_trouve_rien) {
    auto r = std::make_unique<ormelune>(false);
    r->redimensionner_vehicules(3);
    // Three vehicles exist, so valid numbers run from 1 to 3. The values tried are the empty cell,
    // the first number past the end and a negative one; each must be rejected before it serves as
    // an index. The coordinates are still filled, because they describe the cell and not the car.
    for (const int numero : {0, 4, -2}) {
        SCOPED_TRACE(numero);
        r->cellule(1, 2).num_vehicule = numero;
        const infos_vehicule i = lire_infos_vehicule(*r, 1, 2, ",");
        EXPECT_FALSE(i.trouve);
        EXPECT_EQ(i.legende, ESPACES);
        EXPECT_EQ(i.coordonnees, "01, 02");
    }
}

TEST(infos_vehicule, une_voiture_tout_juste_sortie_attend_0_000_pour_cent_au_moment_du_tour_ou_les_fenetres_se_rafraichissent) {
    resultat_ouverture o = ouvrir_reseau(ormelune_tests::chemin_source("examples/petite-ville.orw"));
    ASSERT_EQ(o.statut, statut_lecture::reussie);
    ormelune& r = *o.reseau;
    // The preparation and the start of the history both come before the first turn, and a failure
    // of either stops the test here instead of showing up later as odd values.
    ASSERT_TRUE(preparer_partie(r).reussi);
    ASSERT_TRUE(commencer_historique(r).reussi);
    // The check runs inside the callback because the state it looks for is brief: a car that left
    // during this very turn and has not moved. Reading the network after the twenty turns would
    // miss the cars that left earlier and have since advanced.
    struct espion : observateur_tour {
        int vues = 0;
        void tour_termine(const ormelune& reseau) override {
            for (const vehicule& c : reseau.vehicules) {
                // Keeps the cars whose departure turn is the current one, with no distance covered
                // and a real position. The elapsed time is then zero, which is the case where the
                // waiting share has no denominator.
                if (c.tour_sortie != reseau.tour || c.distance != 0 || !ormelune::est_place(c)) continue;
                // Une voiture qui attend encore sur son étape n'occupe pas la case.
                if (reseau.cellule(c.abscisse, c.ordonnee).num_vehicule != c.numero) continue;
                const infos_vehicule i = lire_infos_vehicule(reseau, c.abscisse, c.ordonnee, ".");
                ++vues;
                EXPECT_EQ(i.tours, "0");
                EXPECT_EQ(i.parcours, "0");
                // The separator asked for is the point, yet the comma is expected: this is the
                // fixed text for zero elapsed turns. The line below has the point because that
                // share is computed normally.
                EXPECT_EQ(i.parts.attente, "0,000%");
                EXPECT_EQ(i.parts.parcours_effectue, "0.000%");
            }
        }
    } e;
    r.observateur = &e;
    for (int t = 0; t < 20; ++t) executer_tour(r);
    // The spy is a local variable declared after the network, so it is destroyed first. Detaching
    // it keeps the network from holding a pointer to a dead object.
    r.observateur = nullptr;
    // Without this count the test would pass even if no car ever met the conditions and nothing
    // had been compared.
    EXPECT_GT(e.vues, 0);
}

namespace {

// Un bus sorti du dépôt en (3, 8) vers le Nord, tête en (3, 6) et queue en (3, 7) ; deux arrêts
// de bus, le prochain (n°2) en (3, 1).
struct reseau_bus {
    std::unique_ptr<ormelune> r = std::make_unique<ormelune>(false);
    reseau_bus() {
        r->redimensionner_arrets_bus(2);
        for (int y = 0; y <= 8; ++y) r->cellule(3, y).directions = bit_direction(NORD);
        // The extra exit gives (3, 6) two columns, North at rank 0 and East at rank 1, while (3,
        // 7) keeps a single one. The tests on head and tail rely on this difference.
        r->cellule(3, 6).directions |= bit_direction(EST);
        placer_depot(r->depot, 3, 8);
        r->arrets_bus[0].abscisse = 20, r->arrets_bus[0].ordonnee = 30;
        r->arrets_bus[1].abscisse = 3, r->arrets_bus[1].ordonnee = 1;
        // Distances are allocated for the two cells of the bus and for the depot, which stands in
        // for the departure. Stop 1 at (20, 30) gets neither exits nor table, and a later
        // expectation counts on that.
        for (const int y : {6, 7, 8}) {
            r->cellule(3, y).allouer_distances(*r);
            remplir_codes(r->cellule(3, y).distances_arrets_bus);
        }
        r->redimensionner_bus(2);
        r->tour = 30;
        r->nb_vitesses = 2;
        bus& b = r->les_bus[1];
        b.abscisse = 3, b.ordonnee = 6;
        b.num_ligne = 4;
        b.direction = EST;
        b.direction_entree = NORD;
        // Zero means that no stop has been served yet; the window then shows the depot's position
        // with number 0.
        b.dernier_arret = 0;
        b.prochain_arret = 2;
        b.nb_personnes = 12;
        b.tour_sortie_depot = 21;
        // The same turn as the departure from the depot, so both counts give 30 − 21 = 9 until the
        // first stop is served.
        b.tour_arrivee_arret = 21;
        b.tour_depart_arret = 24;
        b.distance = 5;
        b.distance_depuis_arret = 5;
        // The bus occupies two cells that carry the same number, while its own position is that of
        // the head. A click on either cell must lead to the same bus.
        r->cellule(3, 6).num_bus = 2;
        r->cellule(3, 7).num_bus = 2;
    }
};

}  // namespace

TEST(infos_bus, la_tete_et_la_queue_montrent_le_bus_et_le_depot_tient_lieu_de_dernier_arret) {
    reseau_bus rb;
    for (const int y : {6, 7}) {
        SCOPED_TRACE(y);
        const infos_transport i = lire_infos_bus(*rb.r, 3, y, ",");
        ASSERT_TRUE(i.trouve);
        // The legend gives the head's cell even when the tail at (3, 7) is the one queried.
        EXPECT_EQ(i.legende, ESPACES + "2 (03, 06) ");
        EXPECT_EQ(i.direction, "Est");
        EXPECT_EQ(i.numero_ligne, "4");
        EXPECT_EQ(i.dernier_arret, "0 (03, 08)  jusqu'au tour 21");
        EXPECT_EQ(i.prochain_arret, "2 (03, 01) depuis le tour 24");
        EXPECT_EQ(i.tour_sortie, "21");
        EXPECT_EQ(i.nb_personnes, "12");
        EXPECT_EQ(i.tours, "9");
        EXPECT_EQ(i.parcours, "5");
        EXPECT_EQ(i.tours_entre_arrets, "9");
        EXPECT_EQ(i.parcours_entre_arrets, "5");
        // Le minimum part du dépôt (une seule sortie, rang 0) vers l'arrêt 2.
        EXPECT_EQ(i.parts.distance_min, "200");
        EXPECT_EQ(i.vitesse, "1/2");
    }
    // La tête sort vers le Nord et l'Est : l'Est a le rang 1 ; la queue n'a que le Nord, et le
    // rang de l'Est y est 1 aussi, hors de sa table.
    EXPECT_EQ(lire_infos_bus(*rb.r, 3, 6, ",").parts.distance, "210");
    // 32767 is the largest int16_t. A rank beyond the columns must yield this value and not a
    // neighbouring entry of the table.
    EXPECT_EQ(lire_infos_bus(*rb.r, 3, 7, ",").parts.distance, "32767");
    // Parcours 5 × 100 / (5 + 210) ; détour 215 × 100 / 200 − 100 ; attente (9 − 5) × 100 / 9.
    const infos_transport tete = lire_infos_bus(*rb.r, 3, 6, ",");
    EXPECT_EQ(tete.parts.parcours_effectue, "2,326%");
    EXPECT_EQ(tete.parts.detour, "7,500%");
    EXPECT_EQ(tete.parts.attente, "44,444%");

    // Après son premier arrêt, la référence devient la tête de cet arrêt.
    bus& b = rb.r->les_bus[1];
    b.dernier_arret = 1;
    b.tour_arrivee_arret = 27;
    EXPECT_EQ(lire_infos_bus(*rb.r, 3, 6, ",").dernier_arret, "1 (20, 30)  jusqu'au tour 27");
    // Stop 1 has no distance table, so no exit offers a shorter way and the minimum stays at
    // 32767.
    EXPECT_EQ(lire_infos_bus(*rb.r, 3, 6, ",").parts.distance_min, "32767");
    // The depot's cell carries no bus number, so nothing is found there although a bus came out of
    // it.
    EXPECT_FALSE(lire_infos_bus(*rb.r, 3, 8, ",").trouve);
}

TEST(infos_tram, la_ligne_est_une_lettre_les_tours_comptent_depuis_le_debut_et_le_premier_arret_tient_lieu_de_dernier) {
    auto r = std::make_unique<ormelune>(false);
    r->redimensionner_arrets_tram(2);
    // Voie droite Est–Ouest sur la ligne 4, un aiguillage Nord–Est en (6, 4).
    for (int x = 2; x <= 9; ++x) r->cellule(x, 4).voie_tram = TRAM_EST_OUEST;
    // The switch adds a North exit to the straight track, which moves East from rank 0 to rank 1.
    // The same direction is thus read in different columns at (3, 4) and at (6, 4).
    r->cellule(6, 4).voie_tram |= TRAM_NORD_EST;
    r->arrets_tram[0].abscisse = 3, r->arrets_tram[0].ordonnee = 4;
    r->arrets_tram[1].abscisse = 9, r->arrets_tram[1].ordonnee = 4;
    for (const int x : {3, 6}) {
        r->cellule(x, 4).allouer_distances(*r);
        remplir_codes(r->cellule(x, 4).distances_arrets_tram);
    }
    r->redimensionner_trams(1);
    r->tour = 50;
    // The last stop is left unset on purpose: stop 1 lends its position, but the number shown and
    // the turn stay at 0, even though an arrival turn of 44 is recorded.
    tram& t = r->trams[0];
    t.abscisse = 6, t.ordonnee = 4;
    t.num_ligne = 2;
    t.direction = EST;
    t.prochain_arret = 2;
    t.tour_arrivee_arret = 44;
    t.tour_depart_arret = 47;
    t.distance = 40;
    t.distance_depuis_arret = 3;
    r->cellule(6, 4).num_tram = 1;

    const infos_transport i = lire_infos_tram(*r, 6, 4, ",");
    ASSERT_TRUE(i.trouve);
    EXPECT_EQ(i.numero_ligne, "B");
    EXPECT_EQ(i.tours, "50");
    EXPECT_EQ(i.parcours, "40");
    EXPECT_EQ(i.dernier_arret, "0 (03, 04)  jusqu'au tour 0");
    EXPECT_EQ(i.prochain_arret, "2 (09, 04) depuis le tour 47");
    EXPECT_TRUE(i.tour_sortie.empty());
    // Sorties de tram de (6, 4) : Nord, Est, Ouest ; l'Est a le rang 1.
    EXPECT_EQ(i.parts.distance, "210");
    // Le premier arrêt en (3, 4) a deux sorties de tram, Est (200) et Ouest (210).
    EXPECT_EQ(i.parts.distance_min, "200");
    // Counted from the arrival turn, 50 − 44 = 6, and not from the departure at turn 47.
    EXPECT_EQ(i.tours_entre_arrets, "6");
}

TEST(infos_pieton, le_pieton_choisi_suit_la_fenetre_de_recherche_sur_sa_case_ou_dans_son_bus) {
    auto r = std::make_unique<ormelune>(false);
    r->redimensionner_pietons(9);
    r->redimensionner_bus(2);
    // Taken together, the rows give this rule: a valid followed number wins if the cell is without
    // pedestrians or if its bus number equals the cell's. Otherwise the first pedestrian of the
    // cell is taken, then the second, then 0.
    const struct {
        const char* nom;
        int premier, second, bus_case, suivi, bus_suivi, attendu;
    } cas[] = {
        {"le premier de la case", 3, 4, 0, 0, 0, 3},
        {"le second quand le premier manque", 0, 4, 0, 0, 0, 4},
        {"personne", 0, 0, 0, 0, 0, 0},
        {"le suivi sur la case", 3, 7, 0, 7, 0, 7},
        {"le suivi dans le bus de la case", 3, 0, 2, 7, 2, 7},
        {"le suivi dans un autre bus cède la place", 3, 0, 1, 7, 2, 3},
        {"le suivi dans un bus, case sans bus, cède la place au second", 0, 4, 0, 7, 2, 4},
        {"le suivi reste quand la case n'a personne", 0, 0, 0, 7, 2, 7},
        // Ni l'un ni l'autre n'est dans un bus : les deux numéros de bus sont égaux (0), le suivi reste.
        {"le suivi à pied reste sur une case sans bus", 3, 4, 0, 7, 0, 7},
        {"un numéro suivi hors du tableau est ignoré", 3, 4, 0, 12, 0, 3},
    };
    voie& v = r->cellule(8, 8);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        v.num_pieton = {c.premier, c.second};
        v.num_bus = c.bus_case;
        // Index 6 is pedestrian 7. Its bus is rewritten on each row, even when nobody is followed,
        // so that nothing carries over from the row before.
        r->pietons[6].num_bus = c.bus_suivi;
        EXPECT_EQ(choisir_pieton(*r, 8, 8, c.suivi), c.attendu);
    }
}

TEST(infos_pieton, situation_position_distance_bus_et_arret) {
    auto r = std::make_unique<ormelune>(false);
    r->redimensionner_pietons(9);
    r->redimensionner_bus(2);
    r->redimensionner_arrets_bus(3);
    r->les_bus[1].abscisse = 14, r->les_bus[1].ordonnee = 15;
    r->arrets_bus[2].abscisse = 4, r->arrets_bus[2].ordonnee = 5;
    pieton& p = r->pietons[6];
    p.abscisse = 8, p.ordonnee = 9;
    p.direction = OUEST;
    // The distance counts half cells: 7 is shown as 3,5.
    p.distance = 7;
    // The first place is empty and no one is followed, so pedestrian 7 is reached through the
    // second place.
    r->cellule(8, 9).num_pieton = {0, 7};

    const infos_pieton a_pied = lire_infos_pieton(*r, 8, 9, 0, ",");
    ASSERT_TRUE(a_pied.trouve);
    EXPECT_EQ(a_pied.numero, 7);
    EXPECT_EQ(a_pied.legende, ESPACES + "7 (08, 09) ");
    EXPECT_EQ(a_pied.direction, "Ouest");
    EXPECT_EQ(a_pied.situation, "Se promène");
    EXPECT_EQ(a_pied.parcours, "3,5");
    EXPECT_EQ(a_pied.position, "Entrée de la case");
    EXPECT_EQ(a_pied.bus, "Aucun");
    EXPECT_EQ(a_pied.arret_bus, "Aucun");
    p.demi_case = 1;
    p.num_arret_bus = 3;
    EXPECT_EQ(lire_infos_pieton(*r, 8, 9, 0, ",").position, "Sortie de la case");
    EXPECT_EQ(lire_infos_pieton(*r, 8, 9, 0, ",").arret_bus, "3 (04, 05)");

    // La dernière situation vraie l'emporte ; les trams ne sont pas connus de la fenêtre.
    const struct {
        const char* nom;
        uint8_t vers_passage, vers_arret, attend, vers_tram;
        int bus;
        uint8_t demande;
        const char* attendu;
    } cas[] = {
        {"vers un arrêt de tram", 0, 0, 0, 1, 0, 0, "Se promène"},
        {"passage", 1, 0, 0, 0, 0, 0, "Se dirige vers un passage piétons"},
        {"passage puis arrêt", 1, 1, 0, 0, 0, 0, "Se dirige vers un arrêt de bus"},
        {"à l'arrêt", 0, 1, 1, 0, 0, 0, "Attend un bus à l'arrêt de bus"},
        {"dans le bus", 0, 0, 1, 0, 2, 0, "Attend dans le bus"},
        {"descend", 0, 0, 0, 0, 2, 1, "Descend au prochain arrêt"},
    };
    // Each row rewrites all six fields of the same pedestrian, so the order of the rows has no
    // effect. Number 7 is passed as the followed one.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        p.vers_passage_pietons = c.vers_passage;
        p.vers_arret_bus = c.vers_arret;
        p.attend_bus = c.attend;
        p.vers_arret_tram = c.vers_tram;
        p.num_bus = c.bus;
        p.arret_demande = c.demande;
        EXPECT_EQ(lire_infos_pieton(*r, 8, 9, 7, ",").situation, c.attendu);
    }

    // Dans le bus 2 : plus de case à lui, la légende prend celle du bus.
    p.abscisse = p.ordonnee = -1;
    // Pedestrian 7 is absent from the cell's own list; following number 7 and the shared bus
    // number 2 are what lead to it.
    p.num_bus = 2;
    r->cellule(14, 15).num_bus = 2;
    const infos_pieton en_bus = lire_infos_pieton(*r, 14, 15, 7, ",");
    ASSERT_TRUE(en_bus.trouve);
    EXPECT_EQ(en_bus.legende, ESPACES + "7 (14, 15) ");
    EXPECT_EQ(en_bus.position, "Dans un bus");
    EXPECT_EQ(en_bus.bus, "2 (14, 15)");
    EXPECT_FALSE(lire_infos_pieton(*r, 30, 30, 0, ",").trouve);
}
