// Les paramètres de la simulation : lecture avec les défauts d'un réseau neuf, bornes du nombre
// de véhicules, activation des champs, les quatre avertissements et leurs trois réponses.
#include <gtest/gtest.h>

#include <deque>

#include "commun/reseaux_de_test.hpp"
#include "edition/aides_edition.hpp"
#include "edition/constructeur.hpp"
#include "edition/parametres.hpp"

using namespace ormelune_core;
using namespace ormelune_edition;
using ormelune_tests::octets;

namespace {

// Répond dans l'ordre de la file et garde les textes posés ; une question de trop est une faute.
struct avertissements_ecrits final : avertissements {
    // Scripted answers are consumed from the front, one per question, so their order must match
    // the order in which appliquer_parametres asks.
    std::deque<reponse_avertissement> reponses;
    std::vector<std::string> posees;
    // An empty pair of braces also reaches this constructor, since the type has no default one;
    // q{} therefore means that no question is expected.
    avertissements_ecrits(std::initializer_list<reponse_avertissement> r) : reponses(r) {}
    reponse_avertissement demander(const std::string& texte) override {
        posees.push_back(texte);
        // Calling front() on an empty deque is undefined behaviour, so an unplanned question is
        // recorded as a failure first. ADD_FAILURE does not stop the test; answering annuler then
        // makes the code under test give up instead of going on to replace elements.
        if (reponses.empty()) {
            ADD_FAILURE() << "question inattendue : " << texte;
            return reponse_avertissement::annuler;
        }
        const reponse_avertissement r = reponses.front();
        reponses.pop_front();
        return r;
    }
};

// Les comptes maintenus à l'ouverture sont un réglage de la séance : chaque test a le sien.
class parametres : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for each TEST_F, so minimums written by one test
    // cannot leak into the next.
    minimums_ouverture minimums;
};

// Une route vers l'Est, deux feux sur deux cases, une étape, deux arrêts de bus et une ligne.
std::unique_ptr<ormelune> reseau_equipe() {
    // The two leading newlines shift the loop down: it covers rows 2 to 4 and columns 2 to 16. The
    // top row runs East and the bottom row West, which is why the element at (6, 2) faces EST and
    // the one at (9, 4) faces OUEST.
    auto r = ormelune_tests::reseau_depuis_texte(
        "\n\n"
        "  E>>>>>>>>>>>>>v\n"
        "  ^             v\n"
        "  ^<<<<<<<<<<<<<<\n");
    // Three lights for two placed ones: the third stays free, and the test on durations needs it.
    // The four bus stops below leave two free in the same way.
    r->redimensionner_feux(3);
    EXPECT_NE(poser_feu(*r, 6, 2, EST), 0);
    EXPECT_NE(poser_feu(*r, 9, 4, OUEST), 0);
    r->redimensionner_arrets_bus(4);
    EXPECT_EQ(poser_arret_bus(*r, 11, 2, EST), 1);
    EXPECT_EQ(poser_arret_bus(*r, 13, 4, OUEST), 2);
    // The line serves stops 1 and 2, so replacing the stops must also empty this line.
    const std::array<int, 2> ligne{1, 2};
    EXPECT_TRUE(definir_ligne_bus(*r, 1, ligne));
    return r;
}

// charger_parametres may write to the network it reads. A network without counts receives the
// defaults, 120 vehicles and 4 steps among them, whereas one already set up is only read.
TEST_F(parametres, un_reseau_neuf_recoit_les_valeurs_des_champs_et_un_reseau_rempli_les_donne) {
    ormelune vide(false);
    const saisie_parametres lue = charger_parametres(vide);
    EXPECT_EQ(vide.nb_vehicules, 120);
    EXPECT_EQ(vide.nb_etapes, 4);
    EXPECT_EQ(vide.duree_feu_vert, 5);
    EXPECT_EQ(vide.duree_feu_orange, 1);
    EXPECT_EQ(vide.duree_feu_rouge, 5);
    EXPECT_EQ(vide.nb_tours_par_seconde, 2);
    EXPECT_EQ(lue.pourcentage_pietons, 0);

    auto r = reseau_equipe();
    r->duree_feu_orange = 3;
    r->nb_vitesses = 3;
    r->redimensionner_vehicules(240);
    r->redimensionner_pietons(96);
    // The byte snapshot is taken after the settings are changed and before loading, so any write
    // made by charger_parametres to a filled network shows up, even in a field that no other check
    // names.
    const std::vector<uint8_t> avant = octets(*r);
    const saisie_parametres s = charger_parametres(*r);
    EXPECT_EQ(octets(*r), avant) << "un réseau déjà réglé ne change pas";
    EXPECT_EQ(s.nb_feux, 3);
    EXPECT_EQ(s.nb_etapes, r->nb_etapes);
    EXPECT_EQ(s.nb_vehicules, r->nb_vehicules);
    // The form holds a percentage while the network holds a count: 96 pedestrians for 240 vehicles
    // give 96 * 100 / 240 = 40.
    EXPECT_EQ(s.pourcentage_pietons, 40);
    EXPECT_EQ(s.nb_arrets_bus, 4);
    EXPECT_EQ(s.duree_orange, 3);
    EXPECT_EQ(s.nb_vitesses, 3);
}

// The increment is the number of ordered pairs of distinct steps, n * (n - 1), and the maximum is
// its largest multiple not above 1000. With 3 steps the increment is 6 and the maximum 166 * 6 =
// 996; with 32 steps it is 992, which leaves a single possible count. Each expected starting value
// is also a multiple of the increment, for example 96 = 8 * 12 with 4 steps.
TEST_F(parametres, le_champ_des_vehicules_suit_le_nombre_de_paires_d_etapes) {
    struct cas {
        int etapes, pas, maximum, valeur;
    };
    for (const cas& c : {cas{2, 2, 1000, 32}, cas{3, 6, 996, 60}, cas{4, 12, 996, 96}, cas{10, 90, 990, 270},
                         cas{32, 992, 992, 992}}) {
        SCOPED_TRACE(c.etapes);
        const bornes_vehicules b = bornes_vehicules_pour(c.etapes);
        EXPECT_EQ(b.pas, c.pas);
        EXPECT_EQ(b.minimum, c.pas);
        EXPECT_EQ(b.maximum, c.maximum);
        EXPECT_EQ(b.valeur, c.valeur);
    }
}

// Three conditions act separately in this table: preparing the game freezes steps and stops, a
// turn above 0 also freezes lights, vehicles and pedestrians, and being busy freezes the running
// settings, whatever the turn. At turn 12 without being busy, the running settings therefore
// remain editable.
TEST_F(parametres, les_comptes_se_figent_pendant_une_partie_et_le_fonctionnement_pendant_la_marche) {
    ormelune r(true);
    struct cas {
        int tour;
        uint8_t preparee;
        bool occupe;
        activation_parametres attendue;
    };
    for (const cas& c : {cas{0, 0, false, {true, true, true}}, cas{0, 1, false, {true, false, true}},
                         cas{0, 1, true, {true, false, false}}, cas{12, 1, false, {false, false, true}},
                         cas{12, 1, true, {false, false, false}}}) {
        SCOPED_TRACE(testing::Message() << "tour " << c.tour << " préparée " << int(c.preparee) << " occupé " << c.occupe);
        // The same network serves for every row, so both fields must be set each time; otherwise a
        // row would inherit the state of the previous one.
        r.tour = c.tour;
        r.simulation_preparee = c.preparee;
        const activation_parametres a = activation_pour(r, c.occupe);
        EXPECT_EQ(a.feux_vehicules_pietons, c.attendue.feux_vehicules_pietons);
        EXPECT_EQ(a.etapes_arrets, c.attendue.etapes_arrets);
        EXPECT_EQ(a.fonctionnement, c.attendue.fonctionnement);
    }
}

TEST_F(parametres, sans_compte_change_rien_n_est_demande_et_le_fonctionnement_est_applique) {
    auto r = reseau_equipe();
    saisie_parametres s = charger_parametres(*r);
    s.duree_orange = 4;
    s.nb_vitesses = 2;
    s.proba_passage_pietons = 35;
    // Questions depend on the marks, not on a comparison of counts. With no mark set, nothing is
    // asked and the durations, speeds and probabilities go straight to the network.
    marques_parametres m;
    avertissements_ecrits q{};
    const resultat_parametres fait = appliquer_parametres(*r, s, m, q, minimums);
    EXPECT_TRUE(fait.applique);
    EXPECT_FALSE(fait.elements_remplaces);
    EXPECT_TRUE(q.posees.empty());
    EXPECT_EQ(r->duree_feu_orange, 4);
    EXPECT_EQ(r->nb_vitesses, 2);
    EXPECT_EQ(r->proba_passage_pietons, 35);
    EXPECT_EQ(r->nb_feux, 3);
}

TEST_F(parametres, oui_supprime_les_feux_en_laissant_la_priorite_feu_et_non_les_garde) {
    for (const reponse_avertissement reponse : {reponse_avertissement::oui, reponse_avertissement::non}) {
        SCOPED_TRACE(reponse == reponse_avertissement::oui ? "oui" : "non");
        auto r = reseau_equipe();
        saisie_parametres s = charger_parametres(*r);
        // Taken before the form is edited, this snapshot is what the "non" case is compared with.
        // The other fields of the form keep their loaded values, so applying them after the
        // refusal must leave the network identical to the byte.
        const std::vector<uint8_t> avant = octets(*r);
        s.nb_feux = 5;
        marques_parametres m;
        m.feux = true;
        avertissements_ecrits q{reponse};
        const resultat_parametres fait = appliquer_parametres(*r, s, m, q, minimums);
        EXPECT_TRUE(fait.applique);
        EXPECT_FALSE(m.feux) << "la marque est effacée : la question ne revient pas";
        ASSERT_EQ(q.posees.size(), 1u);
        EXPECT_EQ(q.posees[0], AVERTISSEMENT_FEUX);
        if (reponse == reponse_avertissement::oui) {
            EXPECT_TRUE(fait.feux_remplaces);
            EXPECT_EQ(r->nb_feux, 5);
            // After "oui" the five lights are all new and free; the two that were placed are not
            // carried over.
            for (const feu& f : r->feux) EXPECT_FALSE(ormelune::feu_place(f));
            EXPECT_EQ(r->cellule(6, 2).feu_de(EST), 0);
            // The cell loses its light number but keeps the light priority, coded 3. An exit in
            // that state is the one for which charger_feu creates a light when it is opened.
            EXPECT_EQ(r->cellule(6, 2).priorite_de(EST), 3);
            EXPECT_EQ(r->cellule(9, 4).feu_de(OUEST), 0);
        } else {
            EXPECT_FALSE(fait.elements_remplaces);
            EXPECT_EQ(octets(*r), avant);
        }
    }
}

// Application goes in a fixed order: vehicles and pedestrians without a question, then lights,
// steps, stops and finally the running settings. The first answer accepts the lights and the
// second cancels at the steps, so earlier changes stay and later ones do not happen.
TEST_F(parametres, annuler_arrete_l_application_en_gardant_ce_qui_precede) {
    auto r = reseau_equipe();
    saisie_parametres s = charger_parametres(*r);
    s.nb_vehicules = 240;
    s.pourcentage_pietons = 50;
    s.nb_feux = 7;
    s.nb_etapes = 3;
    s.nb_arrets_bus = 6;
    s.duree_orange = 9;
    marques_parametres m{true, true, true, true, true, false};
    // Two answers for more marks than that: if the application went on after annuler, the next
    // question would find the queue empty and fail the test.
    avertissements_ecrits q{reponse_avertissement::oui, reponse_avertissement::annuler};
    const resultat_parametres fait = appliquer_parametres(*r, s, m, q, minimums);
    EXPECT_FALSE(fait.applique);
    EXPECT_TRUE(fait.feux_remplaces);
    EXPECT_EQ(q.posees.size(), 2u);
    EXPECT_EQ(r->nb_vehicules, 240);
    // The pedestrian count follows the new vehicle count, not the old one: 240 * 50 / 100 = 120.
    EXPECT_EQ(r->nb_pietons, 120);
    EXPECT_EQ(r->nb_feux, 7);
    EXPECT_FALSE(m.feux);
    EXPECT_TRUE(m.etapes) << "la question annulée sera reposée";
    EXPECT_TRUE(m.arrets_bus);
    EXPECT_EQ(r->nb_etapes, 1);
    EXPECT_EQ(r->nb_arrets_bus, 4);
    EXPECT_EQ(r->duree_feu_orange, 1) << "le fonctionnement vient après les questions";
}

// Each accepted question clears its own kind of element. The lights carry no mark here, so
// elements_remplaces is true while feux_remplaces stays false.
TEST_F(parametres, oui_aux_etapes_et_aux_arrets_vide_leurs_cases_et_les_lignes_du_genre) {
    auto r = reseau_equipe();
    saisie_parametres s = charger_parametres(*r);
    s.nb_etapes = 2;
    s.nb_arrets_bus = 9;
    s.nb_arrets_tram = 3;
    marques_parametres m;
    m.etapes = m.arrets_bus = m.arrets_tram = true;
    avertissements_ecrits q{reponse_avertissement::oui, reponse_avertissement::oui, reponse_avertissement::oui};
    const resultat_parametres fait = appliquer_parametres(*r, s, m, q, minimums);
    EXPECT_TRUE(fait.applique);
    EXPECT_TRUE(fait.elements_remplaces);
    EXPECT_FALSE(fait.feux_remplaces);
    // Comparing the whole vector checks both the texts and their order: steps, bus stops, then
    // tram stops.
    EXPECT_EQ(q.posees, (std::vector<std::string>{AVERTISSEMENT_ETAPES, AVERTISSEMENT_ARRETS_BUS,
                                                  AVERTISSEMENT_ARRETS_TRAM}));
    EXPECT_EQ(r->nb_etapes, 2);
    EXPECT_EQ(r->nb_arrets_bus, 9);
    EXPECT_EQ(r->nb_arrets_tram, 3);
    // The whole grid is scanned because a number left on a cell would point to a step or stop that
    // has been replaced.
    for (int c = 0; c < NB_COLONNES; ++c)
        for (int l = 0; l < NB_LIGNES; ++l) {
            EXPECT_EQ(r->cellule(c, l).num_etape, 0);
            EXPECT_EQ(r->cellule(c, l).num_arret_bus, 0);
        }
    // The line used stops 1 and 2. Once they are gone it has no stops and is no longer counted,
    // but its slot keeps its number 1.
    EXPECT_EQ(r->nb_lignes_bus, 0);
    EXPECT_EQ(r->lignes_bus[0].nb_arrets, 0);
    EXPECT_EQ(r->lignes_bus[0].arrets[0], 0);
    EXPECT_EQ(r->lignes_bus[0].numero, 1);
}

// The minimums are taken from the network after application, not from the form. The form asks for
// 12 lights, the answer is "non", and the recorded minimum is therefore the 3 lights still there.
TEST_F(parametres, les_comptes_maintenus_sont_ceux_du_reseau_une_fois_applique) {
    auto r = reseau_equipe();
    saisie_parametres s = charger_parametres(*r);
    s.maintenus = true;
    s.nb_feux = 12;
    marques_parametres m;
    m.feux = true;
    avertissements_ecrits q{reponse_avertissement::non};
    appliquer_parametres(*r, s, m, q, minimums);
    const minimums_ouverture& mo = minimums;
    EXPECT_EQ(mo.maintenus_a_l_ouverture, 1);
    EXPECT_EQ(mo.minimum_feux, 3) << "le compte refusé n'est pas maintenu";
    EXPECT_EQ(mo.minimum_etapes, r->nb_etapes);
    EXPECT_EQ(mo.minimum_vehicules, r->nb_vehicules);
    EXPECT_EQ(mo.minimum_pietons, r->nb_pietons);
    EXPECT_EQ(mo.minimum_arrets_bus, 4);
    EXPECT_EQ(mo.minimum_arrets_tram, 0);

    s.maintenus = false;
    // The form still says 12 lights, but without a mark that value is neither asked about nor
    // applied. The queue is already empty, so any question would fail here.
    m = {};
    appliquer_parametres(*r, s, m, q, minimums);
    EXPECT_EQ(minimums.maintenus_a_l_ouverture, 0);
    EXPECT_EQ(minimums.minimum_feux, 3) << "décocher garde les minimums, qui ne servent plus";
}

// The return value tells whether a light changed, hence true then false for the same call made
// twice. Index 2 is the light that reseau_equipe leaves unplaced; it must keep its durations of 0.
TEST_F(parametres, les_durees_appliquees_a_tous_ne_touchent_que_les_feux_places) {
    auto r = reseau_equipe();
    r->duree_feu_vert = 8;
    r->duree_feu_rouge = 2;
    EXPECT_TRUE(appliquer_duree_vert_tous(*r));
    EXPECT_FALSE(appliquer_duree_vert_tous(*r)) << "déjà fait : rien ne change";
    EXPECT_TRUE(appliquer_duree_rouge_tous(*r));
    EXPECT_EQ(r->feux[0].duree_vert, 8);
    EXPECT_EQ(r->feux[1].duree_rouge, 2);
    EXPECT_EQ(r->feux[2].duree_vert, 0) << "le feu libre garde sa durée";
    EXPECT_EQ(r->feux[2].duree_rouge, 0);
}

// Les réglages changés pendant une interruption passent au réseau que l'arrêt recharge ; le reste
// du réseau rechargé (routes, éléments, leur état) est celui du fichier.
TEST_F(parametres, les_reglages_de_la_partie_passent_au_reseau_recharge_et_rien_d_autre) {
    // Two separate copies of the same network stand for the running game and the one read back
    // from the file, so that only reporter_reglages can carry a value from one to the other.
    auto partie = reseau_equipe();
    auto recharge = reseau_equipe();
    EXPECT_FALSE(reporter_reglages(relever_reglages(*partie), *recharge)) << "rien n'a changé";
    // A fresh copy serves as reference: when false is returned, not a byte of the receiving
    // network may have changed.
    EXPECT_EQ(octets(*recharge), octets(*reseau_equipe()));

    partie->nb_tours_par_seconde = 10;
    partie->duree_feu_orange = 3;
    partie->nb_vitesses = 2;
    partie->proba_passage_pietons = 20;
    // A light's durations count as settings, so this one must reach the reloaded network, unlike
    // the state and the road changed just after.
    partie->feux[0].duree_vert = 9;
    partie->feux[0].etat = 3;  // l'état d'un feu en cours de partie n'est pas un réglage
    // Opens an exit on a cell outside the loop. The reloaded network must still have 0 there,
    // since roads come from the file.
    partie->cellule(0, 0).directions = 2;
    EXPECT_TRUE(reporter_reglages(relever_reglages(*partie), *recharge));
    EXPECT_EQ(recharge->nb_tours_par_seconde, 10);
    EXPECT_EQ(recharge->duree_feu_orange, 3);
    EXPECT_EQ(recharge->nb_vitesses, 2);
    EXPECT_EQ(recharge->proba_passage_pietons, 20);
    EXPECT_EQ(recharge->feux[0].duree_vert, 9);
    EXPECT_EQ(recharge->feux[0].etat, reseau_equipe()->feux[0].etat);
    EXPECT_EQ(recharge->cellule(0, 0).directions, 0);
}

}  // namespace
