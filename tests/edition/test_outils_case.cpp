// Outils de case : chaque outil, ses refus, ses messages et ce qu'il demande à la fenêtre.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

#include "commun/reseaux_de_test.hpp"
#include "edition/aides_edition.hpp"
#include "edition/outils_case.hpp"

using namespace ormelune_core;
using namespace ormelune_edition;
using ormelune_tests::octets;
using ormelune_tests::reseau_depuis_texte;

namespace {

// The comparison covers column and line alone, so a test using it accepts a redraw request
// whatever its other member holds, and duplicates or extra requests pass unnoticed. A test that
// needs the exact list has to compare the whole vector instead.
bool redessine(const resultat_edition& r, int colonne, int ligne) {
    return std::any_of(r.redessins.begin(), r.redessins.end(),
                       [&](const redessin& c) { return c.colonne == colonne && c.ligne == ligne; });
}

std::unique_ptr<ormelune> reseau_vide() { return std::make_unique<ormelune>(false); }

}  // namespace

TEST(outil_direction, bascule_la_sortie_et_redessine_la_voisine_de_ce_cote_par_dela_les_bords) {
    auto r = reseau_vide();
    const resultat_edition ajout = outil_direction(*r, 5, 0, NORD);
    EXPECT_EQ(r->cellule(5, 0).directions, bit_direction(NORD));
    EXPECT_TRUE(ajout.modifie);
    EXPECT_TRUE(ajout.afficher_case);
    EXPECT_TRUE(redessine(ajout, 5, 62)) << "la voisine du Nord de la ligne 0 est la ligne 62";
    // The same call is repeated on purpose: the tool inverts the bit of the side it is given. The
    // first call takes the mask from 0 to the North bit, the second brings it back to 0.
    const resultat_edition retrait = outil_direction(*r, 5, 0, NORD);
    EXPECT_TRUE(retrait.modifie);
    EXPECT_EQ(r->cellule(5, 0).directions, 0);
}

// Each row starts from the same cell, applies one obstacle, then asks for one side. A refusal has
// to leave the network's bytes equal, report no modification and request no redraw, so the window
// has nothing to do after it.
TEST(outil_direction, un_refus_ne_change_ni_ne_marque_rien) {
    struct cas {
        const char* nom;
        int cote;
        // A lambda without capture converts to this plain function pointer, so each row can carry
        // its own preparation. It runs after the common exits are set and may overwrite them.
        void (*preparer)(ormelune&);
    };
    // La case (2, 1) sort vers l'Est et le Sud.
    const cas CAS[] = {
        {"passage piétons", NORD, [](ormelune& r) { r.cellule(2, 1).passage_pietons = 1; }},
        {"arrêt de bus", NORD, [](ormelune& r) { r.cellule(2, 1).num_arret_bus = 1; }},
        {"partie en cours", NORD, [](ormelune& r) { r.tour = 1; }},
        {"dernière sortie d'un passage bus", EST,
         [](ormelune& r) {
             // This replaces the common East and South exits with East alone. Removing East would
             // then leave the bus passage without any exit, which is the refusal being tested;
             // with South still present the row would test something else.
             r.cellule(2, 1).directions = bit_direction(EST);
             r.cellule(2, 1).passage_bus = 1;
         }},
        {"cédez-le-passage sur la sortie retirée", SUD, [](ormelune& r) { r.cellule(2, 1).priorite_de(SUD) = PRIORITE_CEDEZ; }},
        {"feu sur la sortie retirée", EST, [](ormelune& r) { r.cellule(2, 1).priorite_de(EST) = PRIORITE_FEU; }},
    };
    for (const cas& c : CAS) {
        SCOPED_TRACE(c.nom);
        auto r = reseau_vide();
        r->cellule(2, 1).directions = bit_direction(EST) | bit_direction(SUD);
        c.preparer(*r);
        // The snapshot is taken after the preparation, so the comparison below sees the tool's own
        // changes and not those of the obstacle.
        const auto avant = octets(*r);
        const resultat_edition res = outil_direction(*r, 2, 1, c.cote);
        EXPECT_EQ(octets(*r), avant);
        EXPECT_FALSE(res.modifie);
        EXPECT_TRUE(res.redessins.empty());
    }
    // Ajouter une sortie à un passage bus reste permis.
    auto r = reseau_vide();
    r->cellule(2, 1).directions = bit_direction(EST);
    r->cellule(2, 1).passage_bus = 1;
    // The bus passage blocks the loss of its last exit, not a change of exits: going from East to
    // East and North is accepted on a cell with the same flag as in the refused row.
    EXPECT_TRUE(outil_direction(*r, 2, 1, NORD).modifie);
    EXPECT_EQ(r->cellule(2, 1).directions, bit_direction(EST) | bit_direction(NORD));
}

// Une route verticale avec un passage piétons devient un carrefour quand sa voisine y entre par le
// côté : le passage de la voisine reste, la validation le désignera ; l'outil ne touche qu'à sa case.
TEST(outil_direction, le_passage_de_la_voisine_reste_meme_quand_la_nouvelle_sortie_y_entre) {
    // The drawing gives column 1 three cells going South and leaves column 0 empty. The pedestrian
    // crossing goes on the middle cell (1, 1), and cell (2, 1), outside the drawing, is still
    // without exits.
    auto r = reseau_depuis_texte(
        ".v\n"
        ".v\n"
        ".v\n");
    r->cellule(1, 1).passage_pietons = 1;
    // This must hold before the tool runs. Without it, the 0 expected further down could come from
    // a crossing that never had an orientation, and the test would prove nothing about the new
    // exit.
    ASSERT_NE(r->orientation_passage_pietons(1, 1), 0);

    // The new West exit of (2, 1) enters (1, 1) from the side. The flag on (1, 1) stays at 1 while
    // its computed orientation falls to 0, so the stored byte and the orientation must be read as
    // two separate facts.
    const resultat_edition vers_le_passage = outil_direction(*r, 2, 1, OUEST);
    EXPECT_EQ(r->cellule(2, 1).directions, bit_direction(OUEST));
    EXPECT_EQ(r->cellule(1, 1).passage_pietons, 1);
    EXPECT_EQ(r->orientation_passage_pietons(1, 1), 0) << "le passage est devenu sans objet";
    EXPECT_TRUE(vers_le_passage.modifie);
    EXPECT_TRUE(redessine(vers_le_passage, 1, 1));
}

TEST(outil_effacer_route, retire_les_sorties_libres_et_garde_celles_qui_portent_un_panneau) {
    auto r = reseau_vide();
    // The reference points into the network itself, so the checks after the call read what the
    // tool wrote there, not an earlier copy.
    voie& v = r->cellule(10, 10);
    v.directions = bit_direction(NORD) | bit_direction(EST) | bit_direction(SUD);
    // The STOP sign protects the East exit. Of the three exits North, East and South, two are
    // removed and the mask ends as East alone, yet the call still counts as a modification.
    v.priorite_de(EST) = PRIORITE_STOP;
    const resultat_edition res = outil_effacer_route(*r, 10, 10);
    EXPECT_EQ(v.directions, bit_direction(EST));
    EXPECT_TRUE(res.modifie);
    EXPECT_TRUE(res.afficher_case);
    // The four sides are expected in the redraw list, including East, whose exit was kept, and
    // West, which had none. The tool does not narrow the list to the sides that changed.
    for (const auto& [c, l] : {std::pair{10, 9}, {11, 10}, {10, 11}, {9, 10}}) EXPECT_TRUE(redessine(res, c, l)) << c << ", " << l;

    // L'étape d'une case qui perd toute sa route est retirée comme par l'outil d'étape ; celle d'une
    // case dont une sortie reste (un passage bus garde la dernière) demeure.
    auto avec_etape = reseau_depuis_texte(">>E>\n");
    // The E of the drawing puts step 1 on (2, 0). With no sign and no bus passage there, the whole
    // road goes, so the step is dropped from the cell and from its record, and the status text
    // announces it.
    const resultat_edition gomme = outil_effacer_route(*avec_etape, 2, 0);
    EXPECT_EQ(avec_etape->cellule(2, 0).num_etape, 0);
    EXPECT_FALSE(ormelune::est_place(avec_etape->etapes[0]));
    EXPECT_EQ(gomme.texte_etat, "L'étape numéro 1 a été supprimée.");
    auto gardee = reseau_depuis_texte(">>E>\n");
    // With the bus passage set, the last exit survives the erasing. The cell still has a road, so
    // step 1 remains in both places and no status text is returned.
    gardee->cellule(2, 0).passage_bus = 1;
    EXPECT_FALSE(outil_effacer_route(*gardee, 2, 0).texte_etat);
    EXPECT_EQ(gardee->cellule(2, 0).num_etape, 1);
    EXPECT_TRUE(ormelune::est_place(gardee->etapes[0]));

    // Sur une case vide, l'outil marque modifié sans rien changer.
    auto vide = reseau_vide();
    const auto avant = octets(*vide);
    // The modified flag is true here although the bytes are identical. Callers must not take it as
    // proof that the content differs.
    EXPECT_TRUE(outil_effacer_route(*vide, 3, 3).modifie);
    EXPECT_EQ(octets(*vide), avant);
}

// The entry side is chosen in three stages: the side of the previous cell if it touches the
// current one, else the last entry, else the side opposite the exit. The last also applies when
// the entry equals the exit: last entry West with exit West gives East, hence a straight East–West
// piece.
TEST(outil_tram, l_entree_vient_de_la_case_precedente_voisine_sans_passer_par_les_bords) {
    struct cas {
        const char* nom;
        point courante, precedente;
        int derniere_entree, sortie;
        uint8_t morceau;
        int entree_retenue;
    };
    // In the first row (5, 5) lies West of (6, 5), so West wins over the remembered South. Columns
    // 0 and 98 are not treated as neighbours here, unlike for road exits, and a diagonal cell does
    // not count either; both cases fall back on the remembered entry.
    const cas CAS[] = {
        {"de (5,5) à (6,5) puis vers le Nord : courbe Ouest–Nord", {6, 5}, {5, 5}, SUD, NORD, TRAM_NORD_OUEST, OUEST},
        {"précédente au Sud", {6, 5}, {6, 6}, 0, EST, TRAM_EST_SUD, SUD},
        {"de (0,5) à (98,5) : pas voisines, la dernière entrée sert", {98, 5}, {0, 5}, EST, NORD, TRAM_NORD_EST, EST},
        {"sans entrée connue : la voie droite", {98, 5}, {0, 5}, 0, NORD, TRAM_NORD_SUD, SUD},
        {"entrée égale à la sortie : la voie droite", {4, 4}, {9, 9}, OUEST, OUEST, TRAM_EST_OUEST, EST},
        {"précédente en diagonale", {4, 4}, {5, 5}, NORD, EST, TRAM_NORD_EST, NORD},
    };
    for (const cas& c : CAS) {
        SCOPED_TRACE(c.nom);
        auto r = reseau_vide();
        int derniere = c.derniere_entree;
        // The last entry is read and written through this argument. The tool leaves in it the side
        // it actually used, which is checked below and serves as the fallback of a later call.
        const resultat_edition res = outil_tram(*r, c.courante.colonne, c.courante.ligne, c.sortie, derniere, c.precedente);
        EXPECT_EQ(r->cellule(c.courante.colonne, c.courante.ligne).voie_tram, c.morceau);
        EXPECT_EQ(derniere, c.entree_retenue);
        EXPECT_TRUE(res.modifie);
    }
}

// A piece is a bit inverted in the cell's mask. The North–West piece is added beside the East–West
// one, then taken away by the same gesture, while the East–West bit is untouched by both calls.
TEST(outil_tram, deux_appuis_depuis_la_meme_case_retirent_le_morceau_et_laissent_les_autres) {
    auto r = reseau_vide();
    r->cellule(6, 5).voie_tram = TRAM_EST_OUEST;
    int derniere = 0;
    outil_tram(*r, 6, 5, NORD, derniere, {5, 5});
    EXPECT_EQ(r->cellule(6, 5).voie_tram, TRAM_EST_OUEST | TRAM_NORD_OUEST);
    // The remembered entry is now West instead of 0, but the previous cell (5, 5) is a neighbour
    // and gives West again, so the same bit is inverted.
    outil_tram(*r, 6, 5, NORD, derniere, {5, 5});
    EXPECT_EQ(r->cellule(6, 5).voie_tram, TRAM_EST_OUEST);
    // Unlike the toggle, this tool clears the whole mask, whichever pieces it holds.
    EXPECT_TRUE(outil_effacer_voie_tram(*r, 6, 5).modifie);
    EXPECT_EQ(r->cellule(6, 5).voie_tram, 0);
}

TEST(outils_bascules, chaque_octet_s_inverse_et_seuls_tout_droit_et_passage_pietons_rafraichissent_la_boite) {
    struct cas {
        const char* nom;
        resultat_edition (*outil)(ormelune&, int, int);
        // The pointer to member lets a single loop check that each tool writes its own byte. A row
        // pairing a tool with the wrong field would fail at the first press, where 1 is expected.
        uint8_t voie::*champ;
        bool afficher_case;
    };
    const cas CAS[] = {
        {"tout droit", outil_tout_droit, &voie::tout_droit, true},
        {"passage piétons", outil_passage_pietons, &voie::passage_pietons, true},
        {"passage bus", outil_passage_bus, &voie::passage_bus, false},
    };
    for (const cas& c : CAS) {
        SCOPED_TRACE(c.nom);
        auto r = reseau_vide();
        const resultat_edition res = c.outil(*r, 7, 8);
        EXPECT_EQ(r->cellule(7, 8).*c.champ, 1);
        EXPECT_TRUE(res.modifie);
        // The bus passage changes the network and asks for a redraw but does not ask for the cell
        // box to be refreshed, so this flag is compared with the row's value and not simply
        // expected true.
        EXPECT_EQ(res.afficher_case, c.afficher_case);
        EXPECT_TRUE(redessine(res, 7, 8));
        c.outil(*r, 7, 8);
        EXPECT_EQ(r->cellule(7, 8).*c.champ, 0);
    }
}

TEST(outil_etape, cree_supprime_et_refuse_quand_toutes_sont_placees) {
    auto r = std::make_unique<ormelune>(true);  // quatre étapes
    // Steps 1, 2 and 3 go to (0, 0), (1, 0) and (2, 0). The deletion below relies on this:
    // pressing (1, 0) has to free number 2.
    for (int k = 0; k < 3; ++k) outil_etape(*r, k, 0);
    const resultat_edition creation = outil_etape(*r, 10, 10);
    EXPECT_EQ(creation.texte_etat, "L'étape créée a le numéro 4.");
    EXPECT_TRUE(creation.modifie);
    EXPECT_EQ(r->cellule(10, 10).num_etape, 4);

    const auto avant = octets(*r);
    // The four steps are placed, so an empty cell gets a refusal that quotes the maximum. The
    // bytes stay equal and the result is not marked as modified.
    const resultat_edition refus = outil_etape(*r, 11, 10);
    EXPECT_EQ(refus.texte_etat, "Impossible de créer une étape : il y en a déjà 4 !");
    EXPECT_FALSE(refus.modifie);
    EXPECT_EQ(octets(*r), avant);

    // Pressing a cell that already carries a step removes it, even while the network is full.
    // Record 2 becomes unplaced, and the next creation takes that number since it is the one left
    // free.
    const resultat_edition suppression = outil_etape(*r, 1, 0);
    EXPECT_EQ(suppression.texte_etat, "L'étape numéro 2 a été supprimée.");
    EXPECT_TRUE(suppression.modifie);
    EXPECT_TRUE(suppression.afficher_case);
    EXPECT_EQ(r->cellule(1, 0).num_etape, 0);
    EXPECT_FALSE(ormelune::est_place(r->etapes[1]));
    EXPECT_EQ(outil_etape(*r, 11, 10).texte_etat, "L'étape créée a le numéro 2.") << "le numéro libéré resservira";
}

// There is one depot, so pressing another cell moves it. Both the cell left, (3, 4), and the cell
// reached, (8, 9), need redrawing, otherwise the old drawing would stay on screen. Pressing the
// depot's own cell removes it.
TEST(outil_depot, deplace_le_depot_en_redessinant_l_ancienne_case_et_le_retire_de_sa_case) {
    auto r = reseau_vide();
    outil_depot(*r, 3, 4);
    const resultat_edition deplacement = outil_depot(*r, 8, 9);
    EXPECT_EQ(r->depot.abscisse, 8);
    EXPECT_EQ(r->depot.ordonnee, 9);
    EXPECT_TRUE(deplacement.modifie);
    EXPECT_TRUE(redessine(deplacement, 3, 4));
    EXPECT_TRUE(redessine(deplacement, 8, 9));
    const resultat_edition retrait = outil_depot(*r, 8, 9);
    EXPECT_FALSE(ormelune::est_place(r->depot));
    EXPECT_TRUE(retrait.modifie);
}

TEST(outil_arret, les_messages_de_bus_et_de_tram) {
    // Une route vers l'Est en ligne 0 ; une voie de tram Est–Ouest en ligne 2.
    auto r = reseau_depuis_texte(
        ">>>>>>\n"
        "\n"
        "------\n");
    const std::array<std::pair<const char*, int>, 2> GENRES{{{"bus", 0}, {"tram", 2}}};
    for (const auto& [nom, y] : GENRES) {
        SCOPED_TRACE(nom);
        const std::string g = nom;
        const bool tram = y == 2;
        // With a count of 0 the refusal asks for the number to be defined first. This differs from
        // the message given once the declared stops are used up, tested further down with a count
        // of 1.
        if (tram) r->redimensionner_arrets_tram(0);
        else r->redimensionner_arrets_bus(0);
        EXPECT_EQ(outil_arret(*r, 1, y).texte_etat, "Impossible de créer un arrêt de " + g + " : vous devez d'abord en définir le nombre !");
        if (tram) r->redimensionner_arrets_tram(1);
        else r->redimensionner_arrets_bus(1);

        resultat_edition res = outil_arret(*r, 1, y);
        EXPECT_EQ(res.texte_etat, "La case (1," + std::to_string(y) + ") a été ajoutée à l'arrêt de " + g + " 1.");
        EXPECT_TRUE(res.modifie);
        // Cell (2, y) touches (1, y), so it joins stop 1 instead of requiring a second stop, which
        // the count of 1 would forbid.
        res = outil_arret(*r, 2, y);
        EXPECT_EQ(res.texte_etat, "La case (2," + std::to_string(y) + ") a été ajoutée à l'arrêt de " + g + " 1.");

        const auto avant = octets(*r);
        // Cell (4, y) is separated from the stop by (3, y), so it would need a new stop, and the
        // single one declared is taken. The refusal leaves the bytes unchanged.
        res = outil_arret(*r, 4, y);
        EXPECT_EQ(res.texte_etat, "Impossible de créer un arrêt de " + g + " : il y en a déjà 1 !");
        EXPECT_FALSE(res.modifie);
        EXPECT_EQ(octets(*r), avant);

        res = outil_arret(*r, 2, y);
        EXPECT_EQ(res.texte_etat, "La case (2," + std::to_string(y) + ") a été retirée de l'arrêt de " + g + " 1.");
        EXPECT_TRUE(res.modifie);
        EXPECT_TRUE(res.afficher_case);
    }
}

// Both counts are 1, so a lack of stops cannot explain the refusal. Cell (0, 0) could serve either
// genre and (5, 5) neither; in both cases the tool returns no text at all.
TEST(outil_arret, une_case_a_route_et_voie_de_tram_ou_sans_rien_est_laissee_telle_quelle) {
    auto r = reseau_depuis_texte(">\n");
    r->redimensionner_arrets_bus(1);
    r->redimensionner_arrets_tram(1);
    r->cellule(0, 0).voie_tram = TRAM_EST_OUEST;
    const auto avant = octets(*r);
    for (const point p : {point{0, 0}, point{5, 5}}) {
        const resultat_edition res = outil_arret(*r, p.colonne, p.ligne);
        EXPECT_FALSE(res.modifie);
        EXPECT_FALSE(res.texte_etat.has_value());
    }
    EXPECT_EQ(octets(*r), avant);
}

// La tête d'un arrêt de bus suit la circulation ; retirer la tête la passe à une voisine, et la
// fenêtre redessine l'ancienne et la nouvelle tête.
TEST(outil_arret, retirer_la_tete_la_passe_a_la_voisine_et_redessine_les_deux) {
    auto r = reseau_depuis_texte(">>>>>>\n");
    r->redimensionner_arrets_bus(1);
    outil_arret(*r, 1, 0);
    outil_arret(*r, 2, 0);
    outil_arret(*r, 3, 0);
    ASSERT_EQ(r->arrets_bus[0].abscisse, 3) << "trottoir libre au Sud : la tête va vers l'aval";
    // Removing the head leaves cells 1 and 2, and the head falls back from column 3 to column 2.
    // Both cells have to be redrawn, the old one because it left the stop and the new one because
    // it became its head.
    const resultat_edition res = outil_arret(*r, 3, 0);
    EXPECT_EQ(r->arrets_bus[0].abscisse, 2);
    EXPECT_TRUE(redessine(res, 2, 0));
    EXPECT_TRUE(redessine(res, 3, 0));
    outil_arret(*r, 1, 0);
    outil_arret(*r, 2, 0);
    EXPECT_FALSE(ormelune::est_place(r->arrets_bus[0])) << "la dernière case libère l'arrêt";
}

class deplacement_de_feux : public testing::Test {
protected:
    // Source (2, 2) : feux 1 au Nord et 2 à l'Est. Destinations : (5, 2) sort au Nord et à l'Est
    // sans feu ; (8, 2) ne sort qu'à l'Est, où il a déjà le feu 3.
    void SetUp() override {
        r = std::make_unique<ormelune>(true);
        for (int x : {2, 5}) r->cellule(x, 2).directions = bit_direction(NORD) | bit_direction(EST);
        r->cellule(8, 2).directions = bit_direction(EST);
        // The order of this list fixes the numbers the tests rely on: 1 for (2, 2) North, 2 for
        // (2, 2) East, 3 for (8, 2) East. The light and the priority of its exit are set
        // separately.
        for (const auto& [x, d] : {std::pair{2, NORD}, {2, EST}, {8, EST}}) {
            ASSERT_NE(r->creer_feu(x, 2, d), 0);
            r->cellule(x, 2).priorite_de(d) = PRIORITE_FEU;
        }
    }
    std::unique_ptr<ormelune> r;
    // The tool keeps the source cell between two presses. GoogleTest builds a new fixture for each
    // test, so a source left waiting in one test does not reach the next.
    deplacement_feu outil;
};

// The first press picks the source and changes nothing, the second moves its lights. Cell and
// record must agree afterwards: number, priority and direction on (5, 2), nothing left on (2, 2),
// and records 1 and 2 pointing to column 5.
TEST_F(deplacement_de_feux, les_feux_d_une_case_partent_ensemble) {
    const resultat_edition source = outil.appuyer(*r, 2, 2);
    EXPECT_FALSE(source.modifie);
    EXPECT_TRUE(outil.en_attente());
    EXPECT_EQ(source.texte_etat, "Choisissez la case où déplacer le feu, puis « Déplacer le feu sur cette case » (Ctrl+F).");
    const resultat_edition res = outil.appuyer(*r, 5, 2);
    EXPECT_FALSE(outil.en_attente());
    EXPECT_EQ(res.texte_etat, "") << "la consigne n'a plus lieu d'être";
    EXPECT_TRUE(res.modifie);
    EXPECT_TRUE(res.messages.empty());
    for (const auto& [d, n] : {std::pair{NORD, 1}, {EST, 2}}) {
        EXPECT_EQ(r->cellule(5, 2).feu_de(d), n);
        EXPECT_EQ(r->cellule(5, 2).priorite_de(d), PRIORITE_FEU);
        EXPECT_EQ(r->cellule(2, 2).feu_de(d), 0);
        EXPECT_EQ(r->cellule(2, 2).priorite_de(d), 0);
        // Light numbers start at 1, with 0 meaning no light on that side, while the records start
        // at index 0; light n is therefore read at n - 1.
        EXPECT_EQ(r->feux[std::size_t(n - 1)].abscisse, 5);
        EXPECT_EQ(r->feux[std::size_t(n - 1)].direction, d);
    }
    EXPECT_TRUE(redessine(res, 2, 2));
    EXPECT_TRUE(redessine(res, 5, 2));
}

TEST_F(deplacement_de_feux, chaque_feu_refuse_a_sa_boite_et_reste_en_place) {
    outil.appuyer(*r, 2, 2);
    // Each light is refused for its own reason, North first. Cell (8, 2) has no North exit, so
    // light 1 has no matching direction; it has an East exit but light 3 holds it, so light 2 is
    // refused as well.
    const resultat_edition res = outil.appuyer(*r, 8, 2);
    const std::string titre = "Déplacement de feu impossible";
    ASSERT_EQ(res.messages.size(), 2u);
    EXPECT_EQ(res.messages[0].texte, "Vous ne pouvez pas déplacer un feu sur une case qui n'a pas la même direction.");
    EXPECT_EQ(res.messages[1].texte,
              "Vous ne pouvez pas déplacer un feu sur une case où un feu de même orientation existe déjà.");
    for (const message& m : res.messages) {
        EXPECT_EQ(m.titre, titre);
        EXPECT_EQ(m.icone, genre_icone::avertissement);
        EXPECT_EQ(m.boutons, genre_boutons::ok);
    }
    EXPECT_FALSE(res.modifie);
    EXPECT_EQ(r->cellule(2, 2).feu_de(NORD), 1);
    EXPECT_EQ(r->cellule(2, 2).feu_de(EST), 2);
    EXPECT_EQ(r->cellule(8, 2).feu_de(EST), 3);
}

TEST_F(deplacement_de_feux, une_case_sans_feu_ou_la_source_pour_destination_ne_deplacent_rien) {
    const auto avant = octets(*r);
    // A cell without lights cannot become the source. The tool answers with a box and stays out of
    // its waiting state, so the next press is again a first press.
    const resultat_edition sans_feu = outil.appuyer(*r, 5, 2);
    ASSERT_EQ(sans_feu.messages.size(), 1u);
    EXPECT_EQ(sans_feu.messages[0].texte, "Il n'y a aucun feu sur cette case !");
    EXPECT_EQ(sans_feu.messages[0].titre, "Déplacement de feu impossible");
    EXPECT_FALSE(outil.en_attente());

    outil.appuyer(*r, 2, 2);
    // Choosing the source as destination cancels the move silently: no box, no modification, and
    // the tool stops waiting.
    const resultat_edition annule = outil.appuyer(*r, 2, 2);
    EXPECT_TRUE(annule.messages.empty());
    EXPECT_FALSE(annule.modifie);
    EXPECT_FALSE(outil.en_attente());
    EXPECT_EQ(octets(*r), avant);

    outil.appuyer(*r, 2, 2);
    outil.reinitialiser();
    EXPECT_FALSE(outil.en_attente());
    EXPECT_EQ(outil.source(), (point{-1, -1}));
}

TEST(basculer_feux_liste, un_feu_entre_a_la_fin_ou_sort_de_partout) {
    std::vector<int32_t> liste{4, 9};
    const std::array<int32_t, 1> un{7};
    ASSERT_TRUE(basculer_feux_liste(liste, un));
    EXPECT_EQ(liste, (std::vector<int32_t>{4, 9, 7}));
    // The light appears twice. One toggle removes both occurrences and keeps the order of the
    // others, giving {4, 9}, where removing a single one would leave {4, 7, 9}.
    liste = {7, 4, 7, 9};
    basculer_feux_liste(liste, un);
    EXPECT_EQ(liste, (std::vector<int32_t>{4, 9}));
    // With no light to toggle the function returns false and leaves the list alone.
    EXPECT_FALSE(basculer_feux_liste(liste, {}));
    EXPECT_EQ(liste, (std::vector<int32_t>{4, 9}));
}

TEST(basculer_feux_liste, deux_feux_tournent_aucun_puis_l1_puis_l2_puis_les_deux) {
    const std::array<int32_t, 2> feux{3, 5};
    // Light 3 counts for 1 and light 5 for 2 in the membership code, which goes up by one at each
    // call and returns to 0 after 3. The successive codes are thus 3, 0, 1, 2. Numbers 8 and 1 do
    // not belong to the pair and keep their places.
    std::vector<int32_t> liste{8, 5, 1, 5};  // code 2 : L2 seul (deux fois)
    const std::vector<std::vector<int32_t>> attendus{
        {8, 5, 1, 5, 3},  // les deux : L1 entre à la fin, L2 garde ses places
        {8, 1},        // aucun : toutes les occurrences sortent
        {8, 1, 3},     // L1
        {8, 1, 5},     // L2
    };
    for (const auto& attendu : attendus) {
        basculer_feux_liste(liste, feux);
        EXPECT_EQ(liste, attendu);
    }
}

// Au-delà de deux feux, le code d'appartenance avance de un : chaque combinaison vient à son tour.
TEST(basculer_feux_liste, avec_trois_feux_les_huit_combinaisons_se_suivent) {
    const std::array<int32_t, 3> feux{11, 12, 13};
    std::vector<int32_t> liste;
    std::vector<unsigned> codes;
    for (int k = 0; k < 8; ++k) {
        basculer_feux_liste(liste, feux);
        unsigned code = 0;
        // The code is rebuilt from the list, one bit for each light found exactly once. Comparing
        // the list's size with the number of bits then excludes duplicates and foreign numbers. At
        // the fourth call, for example, {11, 12} gives way to {13}, code 4.
        for (std::size_t i = 0; i < feux.size(); ++i)
            if (std::count(liste.begin(), liste.end(), feux[i]) == 1) code |= 1u << i;
        EXPECT_EQ(liste.size(), std::size_t(std::popcount(code)));
        codes.push_back(code);
    }
    EXPECT_EQ(codes, (std::vector<unsigned>{1, 2, 3, 4, 5, 6, 7, 0}));
}

TEST(feux_de_case, les_numeros_dans_l_ordre_nord_est_sud_ouest) {
    voie v;
    // The index is the side, in the order North, East, South, West. Zeros are skipped, so 6 on the
    // East and 2 on the West give {6, 2}, in order of side and not of number.
    v.num_feu = {0, 6, 0, 2};
    EXPECT_EQ(feux_de_case(v), (std::vector<int32_t>{6, 2}));
}

TEST(outils_case, hors_de_la_grille_ou_pendant_une_partie_aucun_outil_ne_change_rien) {
    using outil = resultat_edition (*)(ormelune&, int, int);
    // These tools share one signature and can be tried in a loop. The tram and direction tools
    // take further arguments, so they are called separately below.
    const outil OUTILS[] = {outil_effacer_route, outil_effacer_voie_tram, outil_tout_droit, outil_passage_pietons,
                            outil_passage_bus, outil_etape, outil_depot, outil_arret};
    auto r = reseau_depuis_texte(">>>\n");
    r->redimensionner_arrets_bus(1);
    const auto avant = octets(*r);
    for (const point p : {point{99, 0}, point{-1, 5}, point{3, 63}}) {
        for (outil o : OUTILS) EXPECT_FALSE(o(*r, p.colonne, p.ligne).modifie);
        int derniere = 0;
        EXPECT_FALSE(outil_tram(*r, p.colonne, p.ligne, EST, derniere, {0, 0}).modifie);
        EXPECT_FALSE(outil_direction(*r, p.colonne, p.ligne, EST).modifie);
        deplacement_feu d;
        // A cell of the grid without lights would get a box; a cell outside it gets none and does
        // not start a move.
        EXPECT_TRUE(d.appuyer(*r, p.colonne, p.ligne).messages.empty());
        EXPECT_FALSE(d.en_attente());
    }
    r->tour = 1;
    for (outil o : OUTILS) EXPECT_FALSE(o(*r, 1, 0).modifie);
    // The snapshot was taken before the turn was set, so the turn is put back first. The
    // comparison then judges what the tools did, not the test's own change.
    r->tour = 0;
    EXPECT_EQ(octets(*r), avant);
}
