// La recherche sans Qt : les trois messages de chaque genre, les numéros hors bornes, le piéton
// dans un bus, les nombres d'éléments et ce qu'une case préremplit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/directions.hpp"
#include "vue/recherche.hpp"

using namespace ormelune_core;
using namespace ormelune_vue;

namespace {

// Deux éléments de chaque genre : le n°1 placé en (3, 4) (le feu sur la sortie Est), le n°2 non.
std::unique_ptr<ormelune> deux_de_chaque() {
    // Every table is sized before any slot is filled, because the lines below index slot 0
    // directly. Element n°k sits in slot k - 1, so n°2 of each genre keeps whatever resizing gave
    // it and must be read as not placed.
    auto r = std::make_unique<ormelune>(false);
    r->redimensionner_etapes(2);
    r->redimensionner_feux(2);
    r->redimensionner_vehicules(2);
    r->redimensionner_pietons(2);
    r->redimensionner_arrets_bus(2);
    r->redimensionner_bus(2);
    r->redimensionner_arrets_tram(2);
    r->redimensionner_trams(2);
    // The generic lambda works for all eight element types because it only needs abscisse and
    // ordonnee.
    const auto placer = [](auto& e) { e.abscisse = 3, e.ordonnee = 4; };
    placer(r->etapes[0]);
    placer(r->feux[0]);
    // Coordinates alone are not enough for a light: with direction 0 the search reports it as not
    // used, even when it has a cell.
    r->feux[0].direction = EST;
    placer(r->vehicules[0]);
    placer(r->pietons[0]);
    placer(r->arrets_bus[0]);
    placer(r->les_bus[0]);
    placer(r->arrets_tram[0]);
    placer(r->trams[0]);
    return r;
}

}  // namespace

TEST(recherche, chaque_genre_a_son_message_trouve_non_utilise_et_absent) {
    auto r = deux_de_chaque();
    // No table is resized here, so even n°1 must give the absent message.
    const ormelune vide(false);
    const struct {
        genre_recherche genre;
        const char *trouve, *non_place, *absent;
    } cas[] = {
        {genre_recherche::etape, "Etape n°1 trouvée en (3, 4)", "Etape n°2 non utilisée", "Aucune étape définie ou n° incorrect"},
        {genre_recherche::feu, "Feu n°1 trouvé en (3, 4)", "Feu n°2 non utilisé", "Aucun feu défini ou n° incorrect"},
        {genre_recherche::vehicule, "Véhicule n°1 trouvé en (3, 4)", "Véhicule n°2 non utilisé",
         "Aucun véhicule défini ou n° incorrect"},
        {genre_recherche::pieton, "Piéton n°1 trouvé en (3, 4)", "Piéton n°2 non utilisé",
         "Aucun piéton défini ou n° incorrect"},
        {genre_recherche::arret_bus, "Arrêt de bus n°1 trouvé en (3, 4)", "Arrêt de bus n°2 non utilisé",
         "Aucun arrêt de bus défini ou n° incorrect"},
        {genre_recherche::bus, "Bus n°1 trouvé en (3, 4)", "Bus n°2 au dépôt", "Aucun bus défini ou n° incorrect"},
        {genre_recherche::arret_tram, "Arrêt de tram n°1 trouvé en (3, 4)", "Arrêt de tram n°2 non utilisé",
         "Aucun arrêt de tram défini ou n° incorrect"},
        {genre_recherche::tram, "Tram n°1 trouvé en (3, 4)", "Tram n°2 non utilisé", "Aucun tram défini ou n° incorrect"},
    };
    for (const auto& c : cas) {
        // The assertions are shared by all eight genres, so the trace tells which one failed.
        SCOPED_TRACE(c.trouve);
        EXPECT_EQ(nombre_elements(*r, c.genre), 2);
        const resultat_recherche t = chercher_element(*r, c.genre, 1);
        EXPECT_TRUE(t.trouve);
        EXPECT_EQ(t.colonne, 3);
        EXPECT_EQ(t.ligne, 4);
        EXPECT_EQ(t.message, c.trouve);
        const resultat_recherche n = chercher_element(*r, c.genre, 2);
        EXPECT_FALSE(n.trouve);
        EXPECT_EQ(n.message, c.non_place);
        // Numbers start at 1 and each table holds two elements: 0 and -1 fall below the range, and
        // 3 is the first number past its end.
        for (const int hors : {0, -1, 3}) {
            const resultat_recherche a = chercher_element(*r, c.genre, hors);
            EXPECT_FALSE(a.trouve);
            EXPECT_EQ(a.message, c.absent) << hors;
        }
        EXPECT_EQ(chercher_element(vide, c.genre, 1).message, c.absent);
    }
}

TEST(recherche, un_compte_plus_grand_que_le_tableau_ne_fait_pas_lire_au_dela) {
    auto r = deux_de_chaque();
    // Only the declared count changes; the table still has two slots. compte_elements returns the
    // declared 120, while nombre_elements is held to the 2 real slots. The search must follow the
    // latter, so n°3 is refused although 3 is well under 120.
    r->nb_vehicules = 120;
    EXPECT_EQ(compte_elements(*r, genre_recherche::vehicule), 120);
    EXPECT_EQ(nombre_elements(*r, genre_recherche::vehicule), 2);
    EXPECT_EQ(chercher_element(*r, genre_recherche::vehicule, 3).message, "Aucun véhicule défini ou n° incorrect");
}

TEST(recherche, un_feu_sans_direction_n_est_pas_place) {
    auto r = deux_de_chaque();
    // The light keeps its cell (3, 4), so the missing direction is the only reason left for it to
    // count as not used.
    r->feux[0].direction = 0;
    EXPECT_EQ(chercher_element(*r, genre_recherche::feu, 1).message, "Feu n°1 non utilisé");
}

TEST(recherche, un_pieton_dans_un_bus_se_trouve_a_la_case_du_bus_et_pas_dans_un_tram) {
    auto r = deux_de_chaque();
    // Slot 1 is pedestrian n°2, which the helper left without a cell, so any position found for it
    // has to come from the bus.
    pieton& p = r->pietons[1];
    p.num_bus = 1;
    // Bus n°1 is moved away from (3, 4), the cell shared by all placed elements, so (6, 7) can
    // only have been read from this bus.
    r->les_bus[0].abscisse = 6, r->les_bus[0].ordonnee = 7;
    const resultat_recherche en_bus = chercher_element(*r, genre_recherche::pieton, 2);
    EXPECT_TRUE(en_bus.trouve);
    EXPECT_EQ(en_bus.colonne, 6);
    EXPECT_EQ(en_bus.ligne, 7);
    EXPECT_EQ(en_bus.message, "Piéton n°2 trouvé dans le bus n°1 (6, 7)");
    // Un bus encore au dépôt n'a pas de case où aller.
    p.num_bus = 2;
    EXPECT_EQ(chercher_element(*r, genre_recherche::pieton, 2).message, "Piéton n°2 non utilisé");
    // The bus link is cleared first so that the tram link is tested alone. Tram n°1 does have a
    // cell, (3, 4), yet the pedestrian stays not used: only a bus lends its position.
    p.num_bus = 0;
    p.num_tram = 1;
    const resultat_recherche en_tram = chercher_element(*r, genre_recherche::pieton, 2);
    EXPECT_FALSE(en_tram.trouve);
    EXPECT_EQ(en_tram.message, "Piéton n°2 non utilisé");
}

TEST(recherche, une_case_preremplit_son_premier_feu_dans_l_ordre_nord_est_sud_ouest_et_son_premier_pieton) {
    auto r = std::make_unique<ormelune>(false);
    // This is a reference into the grid, so later changes to v are seen by the next
    // elements_de_la_case call, whereas the arrays n and m are separate results.
    voie& v = r->cellule(10, 10);
    v.feu_de(EST) = 5;
    // The first of the two pedestrian slots is empty (0), so the search has to go on to the second
    // and return 9.
    v.num_pieton = {0, 9};
    v.num_etape = 2;
    v.num_arret_tram = 4;
    const std::array<int, 8> n = elements_de_la_case(*r, 10, 10);
    EXPECT_EQ(n[std::size_t(indice_genre(genre_recherche::feu))], 5);
    EXPECT_EQ(n[std::size_t(indice_genre(genre_recherche::pieton))], 9);
    EXPECT_EQ(n[std::size_t(indice_genre(genre_recherche::etape))], 2);
    EXPECT_EQ(n[std::size_t(indice_genre(genre_recherche::arret_tram))], 4);
    // Genres with nothing on the cell must give 0, which is never a valid number.
    for (const genre_recherche g : {genre_recherche::vehicule, genre_recherche::bus, genre_recherche::arret_bus,
                                    genre_recherche::tram})
        EXPECT_EQ(n[std::size_t(indice_genre(g))], 0);
    // The east light 5 is still there. West is written before north, yet 7 is expected: the choice
    // follows the fixed order north, east, south, west, neither the order of writing nor the
    // smallest number.
    v.feu_de(OUEST) = 6;
    v.feu_de(NORD) = 7;
    // With both slots filled, the first one wins, hence 8 and no longer 9.
    v.num_pieton = {8, 9};
    const std::array<int, 8> m = elements_de_la_case(*r, 10, 10);
    EXPECT_EQ(m[std::size_t(indice_genre(genre_recherche::feu))], 7);
    EXPECT_EQ(m[std::size_t(indice_genre(genre_recherche::pieton))], 8);
}
