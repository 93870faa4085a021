// La case courante : texte de composition, nom des directions, états des outils selon la case
// et la fenêtre, passage entre mode case et mode sélection.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commun/reseaux_de_test.hpp"
#include "edition/constructeur.hpp"
#include "model/directions.hpp"
#include "model/elements.hpp"
#include "vue/case_courante.hpp"

using namespace ormelune_core;
using namespace ormelune_vue;
using namespace ormelune_edition;
using ormelune_tests::reseau_depuis_texte;

// The expected string pins both the order of the pieces and their spelling: each piece ends with a
// full stop and a space, so the pieces can simply be put one after another and the text keeps a
// trailing space.
TEST(composition_case, les_pieces_se_suivent_dans_l_ordre_avec_leurs_numeros) {
    // (2, 1) : route Est–Ouest, étape 2 ; (2, 2) : dépôt.
    auto r = reseau_depuis_texte(
        "\n"
        " >E\n"
        "  ^\n");
    ASSERT_EQ(r->cellule(2, 1).num_etape, 1);
    // The light records must exist before lights are placed: poser_feu numbers them from 1, and
    // light n is read at feux[n - 1].
    r->redimensionner_feux(3);
    voie& v = r->cellule(2, 1);
    v.directions |= bit_direction(OUEST);
    v.tout_droit = 1;
    ASSERT_EQ(poser_feu(*r, 2, 1, OUEST), 1);
    ASSERT_EQ(poser_feu(*r, 2, 1, EST), 2);
    r->feux[0].abscisse = 7;  // le feu 1 n'est plus sur la case : il ne se nomme pas
    v.passage_bus = 1;
    v.passage_pietons = 1;
    // The cell still carries light 1 on its West side, but that record now says column 7, so only
    // light 2 is named. A number on the cell counts only if the record agrees with the position.
    EXPECT_EQ(composition_case(*r, 2, 1), "Tout droit. Feu Est 2. Etape 1. Passage bus. Passage piétons. ");
    placer_depot(r->depot, 2, 2);
    // The cell also has a road going North, yet the depot is the one piece in the text.
    EXPECT_EQ(composition_case(*r, 2, 2), "Dépôt Bus. ");
    // An empty cell gives an empty string, not a placeholder.
    EXPECT_EQ(composition_case(*r, 40, 40), "");
}

// The star marks the head cell of a stop, the one whose coordinates the stop record holds. The
// lines belong to the stop record, so both cells of stop 1 show the same list.
TEST(composition_case, un_arret_dit_sa_tete_et_ses_lignes) {
    auto r = std::make_unique<ormelune>(false);
    r->redimensionner_arrets_bus(2);
    r->redimensionner_arrets_tram(4);
    for (const int x : {10, 11}) {
        r->cellule(x, 10).directions = bit_direction(EST);
        // The second cell touches the first, so it extends stop 1 rather than opening stop 2;
        // hence the same number 1 on both rounds.
        ASSERT_EQ(r->ajouter_case_arret_bus(x, 10), 1);
    }
    // The head is forced onto (11, 10), so that (10, 10) is a plain cell of the stop whichever
    // cell was added first.
    r->arrets_bus[0].abscisse = 11;
    r->cellule(11, 10).voie_tram = TRAM_EST_OUEST;
    r->cellule(11, 10).num_arret_tram = 4;
    r->cellule(11, 10).definir_tete_arret_tram(*r, 4);
    // The space after the number stays when there is no star, which gives "1 ." here and two
    // spaces before the bracket once lines are added.
    EXPECT_EQ(composition_case(*r, 10, 10), "Arrêt bus 1 . ");
    EXPECT_EQ(composition_case(*r, 11, 10), "Arrêt bus 1 *. Arrêt tram 4 *. ");
    ajouter_ligne_arret(r->arrets_bus[0], 3);
    ajouter_ligne_arret(r->arrets_bus[0], 7);
    ajouter_ligne_arret(r->arrets_tram[3], 2);
    EXPECT_EQ(composition_case(*r, 10, 10), "Arrêt bus 1  (3,7). ");
    EXPECT_EQ(composition_case(*r, 11, 10), "Arrêt bus 1 * (3,7). Arrêt tram 4 * (2). ");
}

// One cell is reused for each kind of traveller in turn. The numbers on the cell start at 1 and 0
// means none, so the record of vehicle 4 is vehicules[3].
TEST(composition_case, vehicules_bus_trams_et_pietons_se_nomment_avec_leur_genre_et_leur_moitie) {
    auto r = std::make_unique<ormelune>(false);
    r->redimensionner_vehicules(6);
    r->redimensionner_bus(3);
    r->redimensionner_trams(2);
    r->redimensionner_pietons(9);
    voie& v = r->cellule(20, 20);
    const struct {
        const char* nom;
        uint8_t niveau;
        const char* attendu;
    } voitures[] = {
        {"voiture ordinaire", 0, "Véhicule 4. "},
        {"urgence", 1, "Véhicule d'urgence 4. "},
        {"police", 2, "Véhicule de police 4. "},
    };
    v.num_vehicule = 4;
    for (const auto& k : voitures) {
        SCOPED_TRACE(k.nom);
        r->vehicules[3].niveau_priorite = k.niveau;
        EXPECT_EQ(composition_case(*r, 20, 20), k.attendu);
    }
    // The number is cleared so that the next expected text holds the bus and the tram alone.
    v.num_vehicule = 0;

    // Both records give a position, but only the bus is recorded on (20, 20) itself. It gets the
    // star of the head, while tram 1, recorded at (21, 20), has just its other half here and gets
    // none.
    r->les_bus[1] = {.numero = 2, .abscisse = 20, .ordonnee = 20, .num_ligne = 5};
    r->trams[0] = {.numero = 1, .abscisse = 21, .ordonnee = 20, .num_ligne = 8};
    v.num_bus = 2;
    v.num_tram = 1;
    EXPECT_EQ(composition_case(*r, 20, 20), "Bus 2* ligne 5. Tram 1 ligne 8. ");
    v.num_bus = v.num_tram = 0;

    // Pedestrian 7 is in the second half of the cell, shown by a backquote that takes the place of
    // the space before the number: "Piéton`7", but "Piétons 3`7" with pedestrian 3 in front.
    r->pietons[6].demi_case = 1;
    v.nb_pietons = 1;
    // The lone pedestrian sits in the second slot, with the first one empty. The text must skip
    // the 0 and keep the singular.
    v.num_pieton = {0, 7};
    EXPECT_EQ(composition_case(*r, 20, 20), "Piéton`7. ");
    v.nb_pietons = 2;
    v.num_pieton = {3, 7};
    EXPECT_EQ(composition_case(*r, 20, 20), "Piétons 3`7. ");
}

// The mask adds 1 for North, 2 for East, 4 for South and 8 for West. So 6 = 2 + 4 reads "Est+Sud",
// and 13 = 1 + 4 + 8 reads "Nord+Sud+Ouest".
TEST(nom_directions, les_seize_masques_joignent_leurs_directions_dans_l_ordre) {
    EXPECT_EQ(nom_directions(0), "");
    EXPECT_EQ(nom_directions(6), "Est+Sud");
    EXPECT_EQ(nom_directions(13), "Nord+Sud+Ouest");
    EXPECT_EQ(nom_directions(15), "Nord+Est+Sud+Ouest");
    for (unsigned m = 0; m < 16; ++m) {
        SCOPED_TRACE(m);
        // The fixed strings above anchor the format; this loop then holds nom_directions to
        // nom_masque over the sixteen masks, 0 included.
        EXPECT_EQ(nom_directions(m), nom_masque(m));
    }
}

namespace {

// Les outils qui ne s'activent que sur un réseau modifiable.
std::vector<bool> outils_d_edition(const etats_outils& e) {
    // The order of this list matters: the test on a running game reads it by position, with 6 for
    // tram East and 8 for tram West. Inserting or moving an entry means updating those indices and
    // the size 17.
    return {e.direction_nord.actif, e.direction_est.actif, e.direction_sud.actif, e.direction_ouest.actif,
            e.effacer_route.actif,  e.tram_nord.actif,     e.tram_est.actif,      e.tram_sud.actif,
            e.tram_ouest.actif,     e.effacer_voie_tram.actif, e.etape.actif,     e.depot_bus.actif,
            e.passage_pietons.actif, e.arret_bus_tram.actif, e.passage_bus.actif, e.priorites_actif,
            e.deplacer_feu_actif};
}

// The default state is the one in which editing is allowed. Tests take a copy and change only the
// fields they study.
etat_fenetre fenetre_libre() { return etat_fenetre{}; }

}  // namespace

// A road and a tram track may cross but not share an axis. On (5, 5) the North–South track closes
// the North and South road tools, and the eastward road closes the East and West tram tools.
TEST(etats_outils, directions_et_voies_de_tram_suivent_la_case) {
    // (5, 5) : route vers l'Est et voie de tram Nord–Sud ; (5, 8) : route Nord–Sud à passage bus.
    auto r = reseau_depuis_texte(
        "\n\n\n\n\n"
        "     >\n"
        "\n"
        "\n"
        "     v\n");
    r->cellule(5, 5).voie_tram = TRAM_NORD_SUD;
    r->cellule(5, 8).directions |= bit_direction(NORD);
    r->cellule(5, 8).passage_bus = 1;
    const etat_fenetre f = fenetre_libre();

    const etats_outils croisee = etats_outils_case(*r, f, 5, 5);
    EXPECT_FALSE(croisee.direction_nord.actif) << "la voie de tram Nord–Sud barre le Nord";
    EXPECT_TRUE(croisee.direction_est.actif);
    EXPECT_FALSE(croisee.direction_sud.actif);
    EXPECT_TRUE(croisee.direction_ouest.actif);
    // enfonce is an optional boolean, so comparing it with true or false also requires that a
    // value is present.
    EXPECT_EQ(croisee.direction_est.enfonce, true);
    EXPECT_EQ(croisee.direction_nord.enfonce, false);
    EXPECT_TRUE(croisee.tram_nord.actif && croisee.tram_sud.actif) << "la route n'a ni Nord ni Sud";
    EXPECT_FALSE(croisee.tram_est.actif || croisee.tram_ouest.actif);
    // Erasing is an action without a lasting state, so its button reports no value rather than
    // false.
    EXPECT_FALSE(croisee.effacer_route.enfonce.has_value());
    EXPECT_TRUE(croisee.distances_arrets_tram && croisee.distances_etapes && croisee.distances_arrets_bus);

    const etats_outils passage = etats_outils_case(*r, f, 5, 8);
    EXPECT_FALSE(passage.direction_nord.actif) << "une sortie d'un passage bus ne se retire pas";
    EXPECT_FALSE(passage.direction_sud.actif);
    EXPECT_TRUE(passage.direction_est.actif) << "mais une sortie s'y ajoute";
    EXPECT_EQ(passage.passage_bus.enfonce, true);

    // Un panneau sur un côté bloque sa direction, les outils de tram et l'étape.
    r->cellule(5, 5).priorite_de(EST) = PRIORITE_STOP;
    const etats_outils panneau = etats_outils_case(*r, f, 5, 5);
    EXPECT_FALSE(panneau.direction_est.actif);
    EXPECT_TRUE(panneau.direction_ouest.actif);
    EXPECT_FALSE(panneau.tram_nord.actif || panneau.effacer_voie_tram.actif);
    EXPECT_FALSE(panneau.etape.actif || panneau.depot_bus.actif);
    EXPECT_FALSE(panneau.deplacer_feu_actif) << "un stop n'est pas un feu";
    // Only the priority of the side changes here and no light record is created, so the tool for
    // moving a light follows the priority alone.
    r->cellule(5, 5).priorite_de(EST) = PRIORITE_FEU;
    EXPECT_TRUE(etats_outils_case(*r, f, 5, 5).deplacer_feu_actif);
}

// Each row of the table is one kind of cell with the six answers expected for it. The columns of
// booleans follow the order of the fields below, so a new field must be added to each row at the
// same place.
TEST(etats_outils, etape_depot_passages_et_arret_selon_la_case) {
    auto r = reseau_depuis_texte(
        "\n"
        " +  >  E  |  \n"
        "\n"
        " v\n"
        " v\n"
        " v\n");
    // (1, 1) carrefour, (4, 1) une sortie, (7, 1) étape, (10, 1) voie de tram seule, (13, 1) vide,
    // (1, 4) au milieu d'une route Nord–Sud.
    const struct {
        const char* nom;
        int colonne, ligne;
        // Two rows are easy to misread: an empty cell accepts a stage although it has no road, and
        // a straight tram track accepts a stop and a pedestrian crossing but neither a depot nor a
        // bus passage.
        bool etape, depot, passage_pietons, arret, passage_bus, priorites;
    } cas[] = {
        {"quatre sorties : pas d'étape", 1, 1, false, true, false, false, true, true},
        {"une sortie : étape, dépôt, passage piétons, arrêt", 4, 1, true, true, true, true, true, true},
        {"étape : ni dépôt ni priorités", 7, 1, true, false, true, true, true, false},
        {"voie de tram droite sans route", 10, 1, true, false, true, true, false, true},
        {"case vide : ni dépôt, ni arrêt, ni passage bus", 13, 1, true, false, false, false, false, true},
        {"route Nord–Sud entre deux cases de route", 1, 4, true, true, true, true, true, true},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        const etats_outils e = etats_outils_case(*r, fenetre_libre(), k.colonne, k.ligne);
        EXPECT_EQ(e.etape.actif, k.etape);
        EXPECT_EQ(e.depot_bus.actif, k.depot);
        EXPECT_EQ(e.passage_pietons.actif, k.passage_pietons);
        EXPECT_EQ(e.arret_bus_tram.actif, k.arret);
        EXPECT_EQ(e.passage_bus.actif, k.passage_bus);
        EXPECT_EQ(e.priorites_actif, k.priorites);
    }
    // The stage tool is both active and pressed on a stage, so the same button that sets a stage
    // stays available there.
    EXPECT_EQ(etats_outils_case(*r, fenetre_libre(), 7, 1).etape.enfonce, true);

    // The depot goes on (4, 1), which accepted a stage in the table above; the refusal below
    // therefore comes from the depot and not from the shape of the road.
    placer_depot(r->depot, 4, 1);
    const etats_outils depot = etats_outils_case(*r, fenetre_libre(), 4, 1);
    EXPECT_FALSE(depot.etape.actif) << "le dépôt ne prend pas d'étape";
    EXPECT_TRUE(depot.depot_bus.actif);
    EXPECT_EQ(depot.depot_bus.enfonce, true);
}

// Taking away a middle cell would cut a stop in two, so the tool is off there while staying
// pressed, since the cell does belong to a stop. On a cell with both a road and a track, the tool
// is off as well.
TEST(etats_outils, l_outil_d_arret_n_agit_qu_aux_extremites_et_jamais_sur_route_et_voie_a_la_fois) {
    auto r = std::make_unique<ormelune>(false);
    r->redimensionner_arrets_bus(2);
    r->redimensionner_arrets_tram(1);
    for (int x = 10; x <= 12; ++x) {
        r->cellule(x, 10).directions = bit_direction(EST);
        // The three neighbouring cells join the same stop 1, which makes (10, 10) and (12, 10) its
        // ends and (11, 10) its middle.
        ASSERT_EQ(r->ajouter_case_arret_bus(x, 10), 1);
    }
    r->cellule(20, 20).directions = bit_direction(EST);
    r->cellule(20, 20).voie_tram = TRAM_NORD_SUD;
    // The two cells need the same North–South track, so that the second call extends tram stop 1
    // downwards.
    r->cellule(30, 30).voie_tram = r->cellule(30, 31).voie_tram = TRAM_NORD_SUD;
    ASSERT_EQ(r->ajouter_case_arret_tram(30, 30), 1);
    ASSERT_EQ(r->ajouter_case_arret_tram(30, 31), 1);
    const etat_fenetre f = fenetre_libre();
    const struct {
        const char* nom;
        int colonne, ligne;
        bool actif, enfonce;
    } cas[] = {
        {"bout d'un arrêt de bus", 10, 10, true, true},
        {"milieu d'un arrêt de bus", 11, 10, false, true},
        {"autre bout", 12, 10, true, true},
        {"route et voie de tram sans arrêt", 20, 20, false, false},
        {"case sans route ni voie", 40, 40, false, false},
        {"bout d'un arrêt de tram", 30, 31, true, true},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        const etats_outils e = etats_outils_case(*r, f, k.colonne, k.ligne);
        EXPECT_EQ(e.arret_bus_tram.actif, k.actif);
        EXPECT_EQ(e.arret_bus_tram.enfonce, k.enfonce);
    }
    const etats_outils arret = etats_outils_case(*r, f, 10, 10);
    EXPECT_FALSE(arret.direction_est.actif || arret.effacer_route.actif) << "la route d'un arrêt ne change pas";
    EXPECT_FALSE(etats_outils_case(*r, f, 30, 31).effacer_voie_tram.actif) << "ni la voie d'un arrêt de tram";
}

// The test first records what is active on a free window, then blocks editing in three separate
// ways and expects the whole list to go off. The pressed states and the tools for following a
// traveller must not go off with it.
TEST(etats_outils, pendant_une_partie_ou_la_boite_des_feux_ouverte_aucun_outil_d_edition_ne_s_active) {
    // (5, 5) : route vers l'Est seule ; hors partie, seuls les outils de tram Est et Ouest y
    // restent éteints.
    auto r = reseau_depuis_texte(
        "\n\n\n\n\n"
        "     >\n");
    r->redimensionner_vehicules(2);
    r->redimensionner_pietons(2);
    r->cellule(5, 5).num_vehicule = 1;
    // The first slot is empty and the second holds pedestrian 2, so the two following tools must
    // answer differently: off for slot 1, on for slot 2.
    r->cellule(5, 5).num_pieton = {0, 2};
    etat_fenetre f = fenetre_libre();
    // The cell carries no light, so the tool for moving one would be off anyway. This flag turns
    // it on, which lets the blocked cases below prove something about it too.
    f.deplacement_feu = true;
    const etats_outils libre = etats_outils_case(*r, f, 5, 5);
    std::vector<bool> attendus(17, true);
    attendus[6] = attendus[8] = false;  // tram vers l'Est et vers l'Ouest
    EXPECT_EQ(outils_d_edition(libre), attendus);
    EXPECT_TRUE(libre.marche_actif);

    const std::vector<bool> aucun(attendus.size(), false);
    const struct {
        const char* nom;
        int tour;
        bool occupe, dialogue_feux;
        bool marche;
    } cas[] = {
        {"partie en cours", 12, false, false, true},
        {"fenêtre occupée", 0, true, false, false},
        {"boîte des feux visible", 0, false, true, false},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        // The turn is set again on each round, so the 12 of the running game does not leak into
        // the two cases that must fail for another reason.
        r->tour = k.tour;
        // The flags are set on a copy; f keeps the free state for the next case.
        etat_fenetre g = f;
        g.occupe = k.occupe;
        g.dialogue_feux_visible = k.dialogue_feux;
        const etats_outils e = etats_outils_case(*r, g, 5, 5);
        EXPECT_EQ(outils_d_edition(e), aucun);
        // The run command stays active during a game, unlike the editing tools, but an occupied
        // window or the visible lights box turns it off.
        EXPECT_EQ(e.marche_actif, k.marche);
        EXPECT_EQ(e.direction_est.enfonce, true) << "l'état enfoncé suit toujours la case";
        EXPECT_TRUE(e.suivre_vehicule && e.suivre_pieton_2);
        EXPECT_FALSE(e.suivre_bus || e.suivre_pieton_1);
        // The conditions behind the tools are checked as well, with the same window state, so that
        // both functions agree on what blocks editing.
        const conditions_edition c = conditions_case(*r, g, 5, 5);
        EXPECT_FALSE(c.editable || c.route_editable || c.voie_editable);
    }
}

// The decision depends on the current menu, the size of the selection and the text now in the
// panel. A 1 × 1 selection is a single cell; anything larger counts as a selection, even 1 × 2.
TEST(decider_selection, plusieurs_cases_passent_au_menu_de_selection_une_seule_revient_au_menu_de_case) {
    // The table keeps pointers from c_str(), so this string must stay alive and unchanged until
    // the loop ends.
    const std::string texte_selection = "Sélection en cours : 2 colonne(s) et 1 ligne(s)";
    const struct {
        const char* nom;
        menu_grille actuel;
        int largeur, hauteur;
        const char* panneau;
        menu_grille menu;
        // The mode is a change to make and not a state: 2 on entering the selection menu, 1 on
        // going back to the cell menu, 0 when nothing changes.
        int mode;
        // An absent value leaves the panel as it is, whereas an empty string clears it. On a
        // single cell the panel is cleared only if it holds a selection text, so the message about
        // the created stage survives.
        std::optional<std::string> panneau_0;
    } cas[] = {
        {"deux cases en ligne", menu_grille::edition_case, 2, 1, "", menu_grille::edition_selection, 2,
         texte_selection},
        {"déjà en sélection", menu_grille::edition_selection, 3, 4, texte_selection.c_str(),
         menu_grille::edition_selection, 0, "Sélection en cours : 3 colonne(s) et 4 ligne(s)"},
        {"retour à une case", menu_grille::edition_selection, 1, 1, texte_selection.c_str(), menu_grille::edition_case,
         1, ""},
        {"une case, un autre message gardé", menu_grille::edition_case, 1, 1, "L'étape créée a le numéro 2.",
         menu_grille::edition_case, 0, std::nullopt},
        {"une case, le texte de sélection effacé même sans changer de menu", menu_grille::edition_case, 1, 1,
         texte_selection.c_str(), menu_grille::edition_case, 0, ""},
        {"pendant une partie, menu et mode inchangés", menu_grille::simulation, 1, 2, "", menu_grille::simulation, 0,
         "Sélection en cours : 1 colonne(s) et 2 ligne(s)"},
        {"pendant une partie, retour à une case", menu_grille::simulation, 1, 1, texte_selection.c_str(),
         menu_grille::simulation, 0, ""},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        const decision_selection d = decider_selection(k.actuel, k.largeur, k.hauteur, k.panneau);
        EXPECT_EQ(d.menu, k.menu);
        EXPECT_EQ(d.mode_edition, k.mode);
        EXPECT_EQ(d.panneau_0, k.panneau_0);
    }
}
