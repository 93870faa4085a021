// Les lignes des boîtes de bus et de tram : l'arrêt saisi passe au suivant défini, la
// vérification et son message, l'enregistrement des lignes et des paramètres, l'effectif.
#include <gtest/gtest.h>

#include "commun/reseaux_de_test.hpp"
#include "edition/aides_edition.hpp"
#include "edition/constructeur.hpp"
#include "edition/lignes.hpp"

using namespace ormelune_core;
using namespace ormelune_edition;
using ormelune_tests::octets;

namespace {

// Une boucle à sens unique ; cinq arrêts de bus dont les n° 1, 2, 3 et 5 sont posés.
std::unique_ptr<ormelune> reseau_cinq_arrets() {
    // The two empty lines push the loop down, so its eastbound side is on row 2 and its westbound
    // side on row 4, where the stops are placed.
    auto r = ormelune_tests::reseau_depuis_texte(
        "\n\n"
        "  E>>>>>>>>>>>>>v\n"
        "  ^             v\n"
        "  N<<<<<<<<<<<<<<\n");
    r->redimensionner_arrets_bus(5);
    EXPECT_EQ(poser_arret_bus(*r, 5, 2, EST), 1);
    EXPECT_EQ(poser_arret_bus(*r, 9, 2, EST), 2);
    EXPECT_EQ(poser_arret_bus(*r, 12, 2, EST), 3);
    EXPECT_EQ(poser_arret_bus(*r, 13, 4, OUEST), 4);
    EXPECT_EQ(poser_arret_bus(*r, 7, 4, OUEST), 5);
    // Takes an index, not a number: 3 removes stop n° 4. The other stops keep their numbers, which
    // leaves a hole before n° 5.
    r->supprimer_arret_bus(3);
    return r;
}

TEST(lignes, un_arret_non_defini_passe_au_suivant_defini_en_revenant_a_1) {
    auto r = reseau_cinq_arrets();
    EXPECT_EQ(nb_arrets_definis(*r, genre_lignes::bus), 4);
    struct cas {
        int saisi, garde;
    };
    // 4 is the hole and moves on to 5. Zero stays zero, and values outside 1 to 5 become 0 instead
    // of being moved to a neighbour.
    for (const cas& c : {cas{0, 0}, cas{1, 1}, cas{4, 5}, cas{5, 5}, cas{6, 0}, cas{-1, 0}}) {
        SCOPED_TRACE(c.saisi);
        EXPECT_EQ(arret_saisi(*r, genre_lignes::bus, c.saisi), c.garde);
    }
    // Removes n° 5 as well, so the search from 4 finds nothing up to the end and wraps round to 1.
    r->supprimer_arret_bus(4);
    EXPECT_EQ(arret_saisi(*r, genre_lignes::bus, 4), 1) << "après le dernier, on repart de 1";
    for (int i = 0; i < 5; ++i) r->supprimer_arret_bus(i);
    EXPECT_EQ(arret_saisi(*r, genre_lignes::bus, 3), 0) << "sans arrêt défini, le champ revient à 0";
    EXPECT_EQ(tete_arret(*r, genre_lignes::bus, 3), (point{-1, -1}));
}

TEST(lignes, une_position_non_definie_est_refusee_avec_son_rang_et_rien_n_est_enregistre) {
    auto r = reseau_cinq_arrets();
    const std::vector<uint8_t> avant = octets(*r);
    saisie_lignes s = charger_lignes(*r, genre_lignes::bus);
    s.comptes[0] = 3;
    // Zero marks a position not filled in. With a count of 3, the first two positions are reported
    // and the third, stop 2, is accepted.
    s.arrets[0] = {0, 0, 2};
    s.comptes[3] = 1;
    s.arrets[3][0] = 5;
    // A valid parameter changed in the same entry: the byte comparison below shows that a refusal
    // holds back the parameters too, not just the faulty line.
    s.parametres.nb_max_personnes = 40;
    EXPECT_EQ(positions_non_definies(s, 5),
              " - Le 1er arrêt de la ligne n°1 n'est pas défini.\n"
              " - Le 2ème arrêt de la ligne n°1 n'est pas défini.\n");
    // The returned message is the refusal; an empty optional means the entry was applied.
    const std::optional<message> refus = appliquer_lignes(*r, genre_lignes::bus, s);
    ASSERT_TRUE(refus);
    EXPECT_EQ(refus->texte,
              "Le réseau de bus n'est pas correct :\n"
              " - Le 1er arrêt de la ligne n°1 n'est pas défini.\n"
              " - Le 2ème arrêt de la ligne n°1 n'est pas défini.\n"
              "\nCorrigez avant de continuer.");
    EXPECT_EQ(refus->titre, "Impossible de continuer");
    EXPECT_EQ(refus->icone, genre_icone::avertissement);
    EXPECT_EQ(octets(*r), avant);

    // Le tram donne ses lignes par leur numéro, pas par leur lettre.
    saisie_lignes t;
    // Index 2 is line n° 3, the number expected in the message.
    t.comptes[2] = 1;
    const std::optional<message> refus_tram = appliquer_lignes(*r, genre_lignes::tram, t);
    ASSERT_TRUE(refus_tram);
    EXPECT_EQ(refus_tram->texte,
              "Le réseau de trams n'est pas correct :\n - Le 1er arrêt de la ligne n°3 n'est pas défini.\n"
              "\nCorrigez avant de continuer.");
}

TEST(lignes, les_lignes_enregistrees_s_inscrivent_dans_leurs_arrets_et_donnent_l_effectif) {
    auto r = reseau_cinq_arrets();
    r->lignes_bus[1].arrets = {5, 5, 5, 5, 5, 5, 5, 5, 5};
    saisie_lignes s = charger_lignes(*r, genre_lignes::bus);
    s.comptes[0] = 2;
    s.arrets[0] = {1, 2, 0, 0, 0, 0, 0, 0, 0};
    s.comptes[1] = 0;
    s.arrets[1] = {3, 3, 3, 3, 3, 3, 3, 3, 3};
    s.comptes[2] = 7;
    // Only the first seven positions count. The two trailing 4s name the removed stop, yet they
    // neither cause a refusal nor get written.
    s.arrets[2] = {2, 3, 5, 1, 2, 3, 5, 4, 4};
    // Filled in declaration order; the six values all differ, so two swapped fields would fail the
    // checks below.
    s.parametres = {7, 60, 2, 20, 35, 15};
    ASSERT_FALSE(appliquer_lignes(*r, genre_lignes::bus, s));
    EXPECT_EQ(r->nb_lignes_bus, 2);
    EXPECT_EQ(nb_vehicules_lignes(*r, genre_lignes::bus), 1 + 3);
    EXPECT_EQ(r->lignes_bus[0].nb_arrets, 2);
    EXPECT_EQ(r->lignes_bus[2].arrets[6], 5);
    EXPECT_EQ(r->lignes_bus[2].arrets[7], 0) << "au-delà du compte, l'ancienne valeur reste";
    EXPECT_EQ(r->lignes_bus[1].arrets[0], 5) << "une ligne sans arrêt garde ses anciennes positions";
    const arret& deux = r->arrets_bus[1];
    EXPECT_EQ(deux.nb_lignes, 3) << "la ligne 3 passe deux fois par l'arrêt 2";
    EXPECT_EQ(deux.lignes[0], 1);
    EXPECT_EQ(deux.lignes[1], 3);
    EXPECT_EQ(deux.dessert_ligne[0], 1);
    EXPECT_EQ(deux.dessert_ligne[1], 0);
    EXPECT_EQ(r->arrets_bus[4].nb_lignes, 2);
    EXPECT_EQ(r->nb_tours_stop_arret_bus, 7);
    EXPECT_EQ(r->nb_max_personnes_bus, 60);
    EXPECT_EQ(r->nb_cases_max_arret_bus, 2);
    EXPECT_EQ(r->nb_max_tours_attente_bus, 20);
    EXPECT_EQ(r->proba_dir_arret_bus, 35);
    EXPECT_EQ(r->proba_arret_demande_bus, 15);
    EXPECT_EQ(r->nb_max_personnes_tram, 100) << "le tram garde ses paramètres";

    // Rechargée, la saisie est celle qui vient d'être enregistrée.
    const saisie_lignes relue = charger_lignes(*r, genre_lignes::bus);
    // Only the counts are compared as a whole, since the positions beyond them keep the network's
    // older values and differ from those in s.
    EXPECT_EQ(relue.comptes, s.comptes);
    EXPECT_EQ(relue.parametres.proba_dir_arret, 35);
}

TEST(lignes, les_lignes_de_tram_vont_dans_le_tram) {
    auto r = construire_ville_transports();
    ASSERT_TRUE(r);
    // The line entered below uses stops 3, 2 and 1.
    ASSERT_GE(nb_arrets_definis(*r, genre_lignes::tram), 3);
    const int lignes_bus = r->nb_lignes_bus;
    const std::array<int32_t, NB_MAX_ARRETS_LIGNE> premiere_bus = r->lignes_bus[0].arrets;
    saisie_lignes s = charger_lignes(*r, genre_lignes::tram);
    for (int& c : s.comptes) c = 0;
    s.comptes[4] = 3;
    s.arrets[4] = {3, 2, 1, 0, 0, 0, 0, 0, 0};
    s.parametres.nb_max_personnes = 55;
    ASSERT_FALSE(appliquer_lignes(*r, genre_lignes::tram, s));
    EXPECT_EQ(r->nb_lignes_tram, 1);
    EXPECT_EQ(nb_vehicules_lignes(*r, genre_lignes::tram), 1);
    EXPECT_EQ(r->arrets_tram[2].lignes[0], 5);
    EXPECT_EQ(r->nb_max_personnes_tram, 55);
    // The bus values were copied before the tram lines were applied, so a write to the wrong kind
    // would show here.
    EXPECT_EQ(r->nb_lignes_bus, lignes_bus);
    EXPECT_EQ(r->lignes_bus[0].arrets, premiere_bus);
}

TEST(lignes, le_refus_sans_arret_nomme_le_genre) {
    // The text and the title both depend on the kind, so each kind is built separately; the tram
    // checks cover the title and the icon.
    const message bus = message_sans_arret(genre_lignes::bus);
    EXPECT_EQ(bus.texte, "Vous devez poser au moins un arrêt de bus sur le réseau pour pouvoir définir le réseau de "
                         "lignes de bus.");
    EXPECT_EQ(bus.titre, "Impossible de paramétrer le réseau de lignes de bus");
    const message tram = message_sans_arret(genre_lignes::tram);
    EXPECT_EQ(tram.titre, "Impossible de paramétrer le réseau de lignes de tram");
    EXPECT_EQ(tram.icone, genre_icone::avertissement);
}

}  // namespace
