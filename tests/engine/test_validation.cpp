// Validation du réseau : chaque règle, son message exact, la case désignée et l'ordre d'examen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/validation.hpp"
#include "model/affichage.hpp"

using namespace ormelune_core;

namespace {

struct enregistreur_etat : interface_affichage {
    std::vector<std::pair<int, std::string>> textes;
    // The text arrives as a view that need not outlive the call, so it is copied into a string.
    void texte_etat(int panneau, std::string_view texte) override { textes.emplace_back(panneau, std::string(texte)); }
};

// L'enregistreur attaché au réseau d'un test.
struct affichage_enregistre {
    enregistreur_etat enregistreur;
};

std::unique_ptr<ormelune> reseau_vide() { return std::make_unique<ormelune>(false); }

// The mask adds up the exits: 1 for North, 2 for East, 4 for South and 8 for West. A mask of 4 | 2
// therefore allows South and East.
void route(ormelune& r, int x, int y, unsigned masque) { r.cellule(x, y).directions = static_cast<uint8_t>(masque); }

// Toute la ligne y en sens unique vers l'Est : un anneau par le bord de la grille.
void anneau_est(ormelune& r, int y) {
    // The last column leads back to column 0, so each cell of the row has both an exit and an
    // entry, and the row breaks no rule by itself.
    for (int x = 0; x < NB_COLONNES; ++x) route(r, x, y, 2);
}

// Arrêt n°numero sur deux cases voisines (x, y) et (x + 1, y), tête en (x, y).
void arret_deux_cases(ormelune& r, std::vector<arret>& arrets, int32_t voie::*champ, int numero, int x, int y) {
    // The member pointer chooses between num_arret_bus and num_arret_tram, so one helper serves
    // both kinds. The stop table must already be sized to hold numero, and x + 1 must still be on
    // the grid.
    r.cellule(x, y).*champ = numero;
    r.cellule(x + 1, y).*champ = numero;
    arrets[std::size_t(numero - 1)].abscisse = x;
    arrets[std::size_t(numero - 1)].ordonnee = y;
}

// A case draws a faulty network and gives the answer expected. The default of -1 for x and y means
// that the error points to no cell.
struct cas_validation {
    const char* nom;
    std::function<void(ormelune&)> dessiner;
    std::string message;
    int x = -1;
    int y = -1;
};

const std::vector<cas_validation>& cas_en_echec() {
    // Static, so the table is built once and the returned reference stays valid. In each case the
    // earlier rules must pass, since the validation reports only one error.
    static const std::vector<cas_validation> cas{
        {"étape non placée",
         [](ormelune& r) {
             // Three steps are declared but only the first is fully created, so number 2 is the
             // first one found missing.
             r.redimensionner_etapes(3);
             anneau_est(r, 5);
             r.creer_etape(10, 5);
             r.etapes[2].abscisse = 20;  // placée d'un seul côté : toujours non définie
         },
         "L'étape n°2 n'est pas définie. Les 3 étapes doivent être définies."},
        {"ligne de bus sur un arrêt non placé",
         [](ormelune& r) {
             r.redimensionner_arrets_bus(2);
             r.lignes_bus[1].nb_arrets = 1;
             r.lignes_bus[1].arrets[0] = 2;
         },
         "La ligne de bus n°2 utilise l'arrêt n°2 qui n'est pas défini."},
        {"ligne de tram nommée par sa lettre",
         [](ormelune& r) {
             r.redimensionner_arrets_tram(3);
             arret_deux_cases(r, r.arrets_tram, &voie::num_arret_tram, 1, 10, 10);
             arret_deux_cases(r, r.arrets_tram, &voie::num_arret_tram, 2, 10, 12);
             // Stops 1 and 2 are placed, so the scan of this line fails only on its third stop.
             // Index 2 is shown as the letter C.
             r.lignes_tram[2].nb_arrets = 3;
             r.lignes_tram[2].arrets = {1, 2, 3};
         },
         "La ligne de tram n°C utilise l'arrêt n°3 qui n'est pas défini."},
        {"les lignes passent avant les positions : tram A avant bus 2",
         [](ormelune& r) {
             r.redimensionner_arrets_bus(1);
             r.redimensionner_arrets_tram(1);
             // Both lines use the same unplaced stop. The tram line sits at index 0 and the bus
             // line at index 1, and the message must name the tram line.
             r.lignes_bus[1].nb_arrets = 1;
             r.lignes_bus[1].arrets[0] = 1;
             r.lignes_tram[0].nb_arrets = 6;
             r.lignes_tram[0].arrets = {1, 1, 1, 1, 1, 1};
         },
         "La ligne de tram n°A utilise l'arrêt n°1 qui n'est pas défini."},
        {"numéro d'arrêt hors bornes dans une ligne",
         [](ormelune& r) {
             r.lignes_bus[0].nb_arrets = 1;
             // No stop has been declared, so 77 must be treated as undefined and not used as an
             // index.
             r.lignes_bus[0].arrets[0] = 77;
         },
         "La ligne de bus n°1 utilise l'arrêt n°77 qui n'est pas défini."},
        {"tête d'arrêt de bus sur une case d'un autre arrêt",
         [](ormelune& r) {
             r.redimensionner_arrets_bus(2);
             arret_deux_cases(r, r.arrets_bus, &voie::num_arret_bus, 1, 10, 10);
             arret_deux_cases(r, r.arrets_bus, &voie::num_arret_bus, 2, 10, 12);
             // The head of stop 2 moves from row 12 to row 10, onto a cell that carries number 1.
             // The head has to stand on a cell of its own stop.
             r.arrets_bus[1].ordonnee = 10;
         },
         "La tête de l'arrêt de bus n°2 n'est pas définie ou est incorrecte.", 10, 10},
        {"tête d'arrêt de tram sur une case vide",
         [](ormelune& r) {
             r.redimensionner_arrets_tram(1);
             // The head has valid coordinates, but the cell (4, 7) carries no stop number.
             r.arrets_tram[0].abscisse = 4;
             r.arrets_tram[0].ordonnee = 7;
         },
         "La tête de l'arrêt de tram n°1 n'est pas définie ou est incorrecte.", 4, 7},
        {"tête d'arrêt hors de la grille : aucune case désignée",
         [](ormelune& r) {
             r.redimensionner_arrets_bus(1);
             // Column 120 is past the last column, 98, so there is no cell to show and the
             // expected position stays at -1.
             r.arrets_bus[0].abscisse = 120;
             r.arrets_bus[0].ordonnee = 7;
         },
         "La tête de l'arrêt de bus n°1 n'est pas définie ou est incorrecte."},
        {"dépôt absent avec arrêts et lignes de bus",
         [](ormelune& r) {
             r.redimensionner_arrets_bus(1);
             arret_deux_cases(r, r.arrets_bus, &voie::num_arret_bus, 1, 10, 10);
             // The rule needs both a stop and a declared line; with only one of them no depot is
             // required.
             r.nb_lignes_bus = 1;
             r.lignes_bus[0].nb_arrets = 1;
             r.lignes_bus[0].arrets[0] = 1;
         },
         "Si des arrêts et des lignes de bus sont définis, un dépôt de bus est obligatoire."},
        {"dépôt sans direction",
         [](ormelune& r) {
             r.redimensionner_arrets_bus(1);
             arret_deux_cases(r, r.arrets_bus, &voie::num_arret_bus, 1, 10, 10);
             r.nb_lignes_bus = 1;
             // The cell (30, 20) has no direction, so a bus could not get out.
             placer_depot(r.depot, 30, 20);
         },
         "Un dépôt de bus doit avoir au moins une direction possible vers l'extérieur.", 30, 20},
        {"case dirigée vers le dépôt, voisine désignée",
         [](ormelune& r) {
             r.redimensionner_arrets_bus(1);
             arret_deux_cases(r, r.arrets_bus, &voie::num_arret_bus, 1, 10, 10);
             r.nb_lignes_bus = 1;
             placer_depot(r.depot, 30, 0);
             // An exit to the East satisfies the previous rule and lets the check reach the
             // neighbours of the depot.
             route(r, 30, 0, 2);
             // Row 62 is the northern neighbour of row 0 across the edge. Mask 4 | 2 includes
             // South, which leads into the depot, and the extra exit East does not excuse it.
             route(r, 30, 62, 4 | 2);  // au Nord du dépôt, par le bord : elle descend vers lui
         },
         "On ne peut diriger une case vers le dépôt de bus (il est en SORTIE SEULE).", 30, 62},
        {"demi-tour obligé",
         [](ormelune& r) {
             // Each cell has the other as its only exit. The error goes to the first one met, in
             // column 3.
             route(r, 3, 3, 2);
             route(r, 4, 3, 8);
         },
         "Demi-tour obligé entre les cases (3, 3) et (4, 3).", 3, 3},
        {"case pointant sur une case sans direction",
         [](ormelune& r) { route(r, 3, 3, 4); },
         "La case (3, 3) pointe sur (3, 4) qui n'a aucune direction possible.", 3, 3},
        {"bord Est : la colonne 98 pointe sur la colonne 0",
         [](ormelune& r) { route(r, 98, 10, 2); },
         "La case (98, 10) pointe sur (0, 10) qui n'a aucune direction possible.", 98, 10},
        {"bord Nord : la ligne 0 pointe sur la ligne 62",
         [](ormelune& r) {
             // North of row 0 is row 62, and that cell only leads back, so the U-turn rule also
             // applies across the edge.
             route(r, 7, 0, 1);
             route(r, 7, 62, 4);  // et la ligne 62 revient en demi-tour sur la ligne 0
         },
         "Demi-tour obligé entre les cases (7, 0) et (7, 62).", 7, 0},
        {"colonne avant ligne : (3, 50) avant (4, 0)",
         [](ormelune& r) {
             // Both cells lead to a cell without direction. The scan finishes column 3 before
             // starting column 4, so (3, 50) is reported even though (4, 0) is on a higher row.
             route(r, 4, 0, 2);
             route(r, 3, 50, 2);
         },
         "La case (3, 50) pointe sur (4, 50) qui n'a aucune direction possible.", 3, 50},
        {"tout droit vers un passage bus",
         [](ormelune& r) {
             anneau_est(r, 5);
             anneau_est(r, 6);
             // Cars coming from (4, 5) travel east, so going straight on leads them to the bus
             // passage at (6, 5). The exit South to row 6 keeps this case apart from the next
             // rule, about cells with nothing but bus passages ahead.
             route(r, 5, 5, 2 | 4);
             r.cellule(5, 5).tout_droit = 1;
             r.cellule(6, 5).passage_bus = 1;
         },
         "L'obligation d'aller tout droit sur la case (5, 5) oblige à aller sur le passage bus Est.", 5, 5},
        {"seules des sorties vers des passages bus",
         [](ormelune& r) {
             anneau_est(r, 5);
             // The only exit of (5, 5) is East, so cars arriving there have nowhere to go.
             r.cellule(6, 5).passage_bus = 1;
         },
         "La case (5, 5) n'a aucune direction possible en dehors des passages de bus.", 5, 5},
        {"étape sans direction",
         [](ormelune& r) {
             r.redimensionner_etapes(1);
             // The cell was never given a direction, so a car starting there could not leave.
             r.creer_etape(5, 5);
         },
         "La case (5, 5) est une étape mais n'a aucune direction possible.", 5, 5},
        {"étape où rien ne mène",
         [](ormelune& r) {
             r.redimensionner_etapes(1);
             // Row 6 receives the exit South of the step, so the step can be left. No cell leads
             // to (5, 5), and the access rule is the one that fails.
             anneau_est(r, 6);
             route(r, 5, 5, 4);
             r.creer_etape(5, 5);
         },
         "La case (5, 5) est une étape mais il est impossible d'y accéder.", 5, 5},
        {"arrêt de bus sur une seule case",
         [](ormelune& r) {
             r.redimensionner_arrets_bus(1);
             r.cellule(8, 9).num_arret_bus = 1;
             // A stop needs two cells that share a side. (9, 10) touches (8, 9) only by a corner,
             // so the stop counts as having one cell.
             r.cellule(9, 10).num_arret_bus = 1;  // en diagonale : pas voisine
             r.arrets_bus[0].abscisse = 8;
             r.arrets_bus[0].ordonnee = 9;
         },
         "L'arrêt de bus n°1 n'est défini que sur la case (8, 9).", 8, 9},
        {"arrêt de tram sur une seule case",
         [](ormelune& r) {
             r.redimensionner_arrets_tram(1);
             r.cellule(8, 9).num_arret_tram = 1;
             // The head is right, since the cell carries number 1, but no neighbour carries it
             // too.
             r.arrets_tram[0].abscisse = 8;
             r.arrets_tram[0].ordonnee = 9;
         },
         "L'arrêt de tram n°1 n'est défini que sur la case (8, 9).", 8, 9},
        {"passage piétons sur un virage",
         [](ormelune& r) {
             anneau_est(r, 5);
             // The cell can be left by North or East, so traffic does not simply cross it in a
             // line. The two routes below bring the northern branch back to (6, 5), which avoids a
             // dead end being reported first.
             route(r, 5, 5, 1 | 2);
             route(r, 5, 4, 2);
             route(r, 6, 4, 4);
             r.cellule(5, 5).passage_pietons = 1;
         },
         "Le passage piétons sur la case (5, 5) ne peut avoir de sens. Il a été retiré.", 5, 5},
        {"passage piétons sur une voie Nord-Sud où l'on entre par le côté",
         [](ormelune& r) {
             anneau_est(r, 5);
             // Column 40 becomes a southward loop through the edge and takes over the crossing
             // with row 5, which is why it is drawn after that row.
             for (int y = 0; y < NB_LIGNES; ++y) route(r, 40, y, 4);
             r.cellule(40, 20).passage_pietons = 1;
             // This side entry is the only thing wrong: a column with traffic from the north alone
             // could have a crossing.
             route(r, 39, 20, 2);
         },
         "Le passage piétons sur la case (40, 20) ne peut avoir de sens. Il a été retiré.", 40, 20},
        {"passage piétons sur une voie de route et de tram",
         [](ormelune& r) {
             anneau_est(r, 5);
             // The track runs in the same direction as the road, yet road and track together on
             // one cell are enough to refuse the crossing.
             r.cellule(12, 5).voie_tram = TRAM_EST_OUEST;
             r.cellule(12, 5).passage_pietons = 1;
         },
         "Le passage piétons sur la case (12, 5) ne peut avoir de sens. Il a été retiré.", 12, 5},
    };
    return cas;
}

}  // namespace

TEST(validation, chaque_regle_donne_son_message_et_sa_case) {
    for (const cas_validation& c : cas_en_echec()) {
        SCOPED_TRACE(c.nom);
        // Declared before the network, so the recorder outlives the pointer the network keeps to
        // it.
        affichage_enregistre aff;
        auto r = reseau_vide();
        r->fenetre = &aff.enregistreur;
        c.dessiner(*r);
        const resultat_validation v = verifier_reseau(*r);
        EXPECT_FALSE(v.correct);
        EXPECT_EQ(v.message, c.message);
        EXPECT_EQ(v.abscisse_erreur, c.x);
        EXPECT_EQ(v.ordonnee_erreur, c.y);
        // The text must be shown once, even if the network breaks several rules. The check is
        // fatal because the next two lines read the first entry.
        ASSERT_EQ(aff.enregistreur.textes.size(), 1u);
        // The message goes to panel 0 of the status texts.
        EXPECT_EQ(aff.enregistreur.textes[0].first, 0);
        EXPECT_EQ(aff.enregistreur.textes[0].second, c.message);
    }
}

TEST(validation, les_reseaux_sains_sont_corrects) {
    const struct {
        const char* nom;
        std::function<void(ormelune&)> dessiner;
    } cas[] = {
        {"réseau vide", [](ormelune&) {}},
        {"anneau avec étapes",
         [](ormelune& r) {
             r.redimensionner_etapes(2);
             anneau_est(r, 5);
             r.creer_etape(0, 5);
             // Columns 98 and 0 are neighbours through the edge, so the first step is reached from
             // the second.
             r.creer_etape(98, 5);
         }},
        {"arrêt sur deux cases, lignes de bus sans arrêt : pas de dépôt exigé",
         [](ormelune& r) {
             r.redimensionner_arrets_bus(1);
             // No line is declared here, so the stop alone does not call for a depot.
             arret_deux_cases(r, r.arrets_bus, &voie::num_arret_bus, 1, 10, 10);
         }},
        {"ligne de bus déclarée mais aucun arrêt : pas de dépôt exigé", [](ormelune& r) { r.nb_lignes_bus = 1; }},
        {"dépôt qui ne fait que sortir",
         [](ormelune& r) {
             r.redimensionner_arrets_bus(1);
             arret_deux_cases(r, r.arrets_bus, &voie::num_arret_bus, 1, 10, 10);
             r.nb_lignes_bus = 1;
             // Row 21 receives the buses that leave the depot southwards and has no exit towards
             // it, so the depot is only ever left.
             anneau_est(r, 21);
             placer_depot(r.depot, 30, 20);
             route(r, 30, 20, 4);
         }},
        {"tout droit vers un passage bus quand l'arrière est lui-même un passage bus",
         [](ormelune& r) {
             anneau_est(r, 4);
             anneau_est(r, 5);
             anneau_est(r, 6);
             route(r, 5, 5, 2 | 4);
             // Mask 2 | 1 opens North to row 4. With East alone, (3, 5) would lead only to the bus
             // passage at (4, 5) and break another rule.
             route(r, 3, 5, 2 | 1);  // une issue hors du passage bus (4, 5)
             r.cellule(5, 5).tout_droit = 1;
             r.cellule(6, 5).passage_bus = 1;
             // This is what separates the case from the failing one: the cell behind the junction
             // is a bus passage too, so going straight on from it towards another one is accepted.
             r.cellule(4, 5).passage_bus = 1;
         }},
        {"passage piétons sur une voie de tram Est-Ouest seule",
         [](ormelune& r) {
             // A track without any road on the cell can carry a crossing, while the same track on
             // top of a road cannot.
             r.cellule(12, 30).voie_tram = TRAM_EST_OUEST;
             r.cellule(12, 30).passage_pietons = 1;
         }},
        {"passage piétons sur une voie à sens unique sans entrée latérale",
         [](ormelune& r) {
             anneau_est(r, 5);
             // Cars enter from the west and leave to the east, so the crossing has an obvious
             // direction.
             r.cellule(12, 5).passage_pietons = 1;
         }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        auto r = reseau_vide();
        c.dessiner(*r);
        const resultat_validation v = verifier_reseau(*r);
        EXPECT_TRUE(v.correct);
        // Success has its own message, names no cell and must leave the network unchanged.
        EXPECT_EQ(v.message, "Réseau correct.");
        EXPECT_EQ(v.abscisse_erreur, -1);
        EXPECT_EQ(v.ordonnee_erreur, -1);
        EXPECT_FALSE(v.reseau_modifie);
    }
}

TEST(validation, le_passage_pietons_retire_ne_bloque_plus_la_validation_suivante) {
    auto r = reseau_vide();
    anneau_est(*r, 5);
    // The track cuts across the eastbound road, which makes the crossing on this cell invalid.
    r->cellule(30, 5).voie_tram = TRAM_NORD_SUD;
    r->cellule(30, 5).passage_pietons = 1;

    const resultat_validation premiere = verifier_reseau(*r);
    EXPECT_FALSE(premiere.correct);
    // A refused crossing is deleted by the check itself. The flag tells the caller that the
    // network is no longer the one it passed in.
    EXPECT_TRUE(premiere.reseau_modifie);
    EXPECT_EQ(premiere.abscisse_erreur, 30);
    EXPECT_EQ(r->cellule(30, 5).passage_pietons, 0);

    // The same network is checked again with no other change: the crossing is gone, the track
    // remains, and nothing is left to refuse.
    const resultat_validation seconde = verifier_reseau(*r);
    EXPECT_TRUE(seconde.correct) << seconde.message;
    EXPECT_FALSE(seconde.reseau_modifie);
}

TEST(validation, un_echec_avant_le_passage_pietons_ne_signale_aucune_modification) {
    auto r = reseau_vide();
    r->cellule(5, 5).passage_pietons = 1;
    // (2, 2) leads to a cell without direction. That rule comes before the crossings, so the
    // validation stops there.
    route(*r, 2, 2, 2);
    const resultat_validation v = verifier_reseau(*r);
    EXPECT_EQ(v.abscisse_erreur, 2);
    EXPECT_FALSE(v.reseau_modifie);
    // The crossing on (5, 5) was never examined, so it must still be in place.
    EXPECT_EQ(r->cellule(5, 5).passage_pietons, 1);
}

// Les coordonnées portées par les cases viennent du fichier : les messages et la case désignée
// suivent la place dans la grille.
TEST(validation, des_coordonnees_de_case_faussees_ne_changent_ni_message_ni_case_designee) {
    const struct {
        const char* nom;
        std::function<void(ormelune&)> dessiner;
        std::string message;
        int x;
        int y;
    } cas[] = {
        {"case pointant sur une impasse",
         [](ormelune& r) { route(r, 3, 3, 2); },
         "La case (3, 3) pointe sur (4, 3) qui n'a aucune direction possible.", 3, 3},
        {"demi-tour",
         [](ormelune& r) {
             route(r, 3, 3, 2);
             route(r, 4, 3, 8);
         },
         "Demi-tour obligé entre les cases (3, 3) et (4, 3).", 3, 3},
        {"passage piétons retiré",
         [](ormelune& r) {
             anneau_est(r, 3);
             route(r, 3, 3, 1 | 2);
             route(r, 3, 2, 2);
             // Mask 8 | 4 gives this cell an exit South as well as West. With West alone, it and
             // (3, 2) would form a forced U-turn and be reported first.
             route(r, 4, 2, 8 | 4);
             r.cellule(3, 3).passage_pietons = 1;
         },
         "Le passage piétons sur la case (3, 3) ne peut avoir de sens. Il a été retiré.", 3, 3},
        {"case dirigée vers le dépôt",
         [](ormelune& r) {
             r.redimensionner_arrets_bus(1);
             arret_deux_cases(r, r.arrets_bus, &voie::num_arret_bus, 1, 10, 10);
             r.nb_lignes_bus = 1;
             placer_depot(r.depot, 4, 4);
             // The depot exits North, so its own rule passes and (3, 4), which heads east into it,
             // becomes the error.
             route(r, 4, 4, 1);
             route(r, 3, 4, 2);
         },
         "On ne peut diriger une case vers le dépôt de bus (il est en SORTIE SEULE).", 3, 4},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        auto r = reseau_vide();
        c.dessiner(*r);
        // The block covers each cell these cases point to. It is altered after the drawing, so
        // only the stored coordinates change.
        for (int x = 2; x <= 5; ++x)
            for (int y = 1; y <= 5; ++y) {
                // At x = 3 the stored column becomes 503 and the row -7, both off the grid. A
                // message built from these fields would show them instead of the real place.
                r->cellule(x, y).abscisse = 500 + x;
                r->cellule(x, y).ordonnee = -7;
            }
        const resultat_validation v = verifier_reseau(*r);
        EXPECT_FALSE(v.correct);
        EXPECT_EQ(v.message, c.message);
        // The expected cell is the position in the grid, the one used with r.cellule(x, y).
        EXPECT_EQ(v.abscisse_erreur, c.x);
        EXPECT_EQ(v.ordonnee_erreur, c.y);
    }
}
