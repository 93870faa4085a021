// Arrêts de bus et de tram, lignes et affectation des véhicules : rattachement d'une case à un
// arrêt voisin, tête d'arrêt, retrait et suppression, registres des lignes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/elements.hpp"
#include "model/ormelune.hpp"

using namespace ormelune_core;

namespace {

// Exercises how grid cells are grouped into bus and tram stops, and how lines and vehicles are
// registered on them. Membership lives in two places: a cell carries its stop number, and the
// registry holds one entry per stop with the head cell's coordinates and the lines served. Numbers
// start at 1, with 0 for none, so stop n sits at index n - 1; a head of (-1, -1) marks a free
// entry. The fixture sizes both registries before a test draws cells and sets heads, and tests
// whose rows would disturb one another build a new network per row.
struct des_arrets : ::testing::Test {
    std::unique_ptr<ormelune> reseau = std::make_unique<ormelune>(false);
    // Must stay declared after reseau: members are initialised in declaration order, and this
    // reference binds to the object reseau owns.
    ormelune& r = *reseau;
    des_arrets() {
        r.redimensionner_arrets_bus(3);
        r.redimensionner_arrets_tram(3);
    }
    voie& c(int colonne, int ligne) { return r.cellule(colonne, ligne); }
    void route(int colonne, int ligne, std::initializer_list<int> sorties) {
        // Exits are added with OR and not cleared here, so a test that redraws a cell must first
        // set its directions to 0.
        for (const int d : sorties) c(colonne, ligne).directions |= bit_direction(d);
    }
    // Place la tête d'un arrêt de bus sur une case déjà dessinée.
    void arret_bus(int numero, int colonne, int ligne) {
        // Both halves are written: the number lets a neighbouring cell find the stop, and the head
        // makes its registry entry count as taken.
        c(colonne, ligne).num_arret_bus = numero;
        c(colonne, ligne).definir_tete_arret_bus(r, numero);
    }
    std::pair<int, int> tete_bus(int numero) const {
        const arret& a = r.arrets_bus[std::size_t(numero - 1)];
        return {a.abscisse, a.ordonnee};
    }
    std::pair<int, int> tete_tram(int numero) const {
        const arret& a = r.arrets_tram[std::size_t(numero - 1)];
        return {a.abscisse, a.ordonnee};
    }
};

using coord = std::pair<int, int>;

}  // namespace

TEST_F(des_arrets, une_case_rejoint_le_premier_arret_voisin_relie_par_la_route) {
    // (10, 10) a l'arrêt 1 au Nord et l'arrêt 2 à l'Est.
    arret_bus(1, 10, 9);
    arret_bus(2, 11, 10);
    // Two cells are linked when either one has an exit toward the other. In the fourth row the
    // North cell exits away from (10, 10), so stop 1 is passed over, while the East cell exits
    // West into it and gives 2.
    const struct {
        const char* nom;
        std::initializer_list<int> sorties_case, sorties_nord, sorties_est;
        int attendu;
    } cas[] = {
        {"aucune route entre les cases", {}, {}, {}, 0},
        {"la case sort vers le Nord", {NORD}, {}, {}, 1},
        {"la voisine Nord entre dans la case", {}, {SUD}, {}, 1},
        {"le Nord est relié par une sortie qui ne le touche pas", {}, {NORD}, {OUEST}, 2},
        {"les deux sont reliées : le Nord gagne", {NORD, EST}, {}, {}, 1},
        {"seul l'Est est relié", {EST}, {}, {}, 2},
    };
    for (const auto& cas_ : cas) {
        SCOPED_TRACE(cas_.nom);
        c(10, 10).directions = c(10, 9).directions = c(11, 10).directions = 0;
        route(10, 10, cas_.sorties_case);
        route(10, 9, cas_.sorties_nord);
        route(11, 10, cas_.sorties_est);
        EXPECT_EQ(r.arret_bus_voisin(10, 10), cas_.attendu);
    }
}

TEST_F(des_arrets, la_tete_suit_l_arret_prolonge_dans_le_sens_de_la_circulation_le_long_d_un_trottoir) {
    // For the head to move, the new cell must lie downstream with a kerb on the right. First row:
    // traffic runs East and (10, 21) has no road, so the head advances to (11, 20). In the third
    // row traffic runs West, (11, 20) is upstream, and the head stays.
    const struct {
        const char* nom;
        std::initializer_list<int> sorties_tete, sorties_case;
        bool route_a_droite;
        coord tete_attendue;
    } cas[] = {
        // Circulation vers l'Est sur la ligne 20 ; la droite du trafic est au Sud (ligne 21).
        {"prolongé en aval, trottoir à droite", {EST}, {EST}, false, {11, 20}},
        {"prolongé en aval, route à droite", {EST}, {EST}, true, {10, 20}},
        {"prolongé en amont", {OUEST}, {OUEST}, false, {10, 20}},
    };
    for (const auto& cas_ : cas) {
        SCOPED_TRACE(cas_.nom);
        auto reseau_cas = std::make_unique<ormelune>(false);
        ormelune& rc = *reseau_cas;
        rc.redimensionner_arrets_bus(1);
        for (const int d : cas_.sorties_tete) rc.cellule(10, 20).directions |= bit_direction(d);
        for (const int d : cas_.sorties_case) rc.cellule(11, 20).directions |= bit_direction(d);
        if (cas_.route_a_droite) rc.cellule(10, 21).directions = bit_direction(EST);
        // The registry has a single entry and this call takes it, so the second call can return 1
        // just by joining. ASSERT ends the test here because the head checks mean nothing if stop
        // 1 was not opened.
        ASSERT_EQ(rc.ajouter_case_arret_bus(10, 20), 1);
        EXPECT_EQ(rc.ajouter_case_arret_bus(11, 20), 1);
        const arret& a = rc.arrets_bus[0];
        EXPECT_EQ(coord(a.abscisse, a.ordonnee), cas_.tete_attendue);
        EXPECT_EQ(rc.cellule(11, 20).num_arret_bus, 1);
    }
}

TEST_F(des_arrets, seul_l_arret_retenu_peut_recevoir_sa_tete) {
    // Le Nord (arrêt 1) est relié mais ne coule pas vers la case ; le Sud (arrêt 2) y coule le long d'un trottoir.
    route(10, 10, {NORD});
    arret_bus(1, 10, 9);
    // Stop 2 is set up for a head move: its cell exits North into (10, 10) and its right side,
    // (11, 11), is empty. The North is still picked first, and the lookup must leave both heads
    // where they were.
    arret_bus(2, 10, 11);
    route(10, 11, {NORD});
    EXPECT_EQ(r.arret_bus_voisin(10, 10), 1);
    EXPECT_EQ(tete_bus(1), coord(10, 9));
    EXPECT_EQ(tete_bus(2), coord(10, 11));
}

TEST_F(des_arrets, une_case_isolee_ouvre_le_premier_arret_libre_et_en_devient_la_tete) {
    arret_bus(1, 0, 0);
    // Asking for the number reserves nothing: the add that follows gets the same 2. Stop 1 is
    // skipped because it has a head.
    EXPECT_EQ(r.numero_arret_bus_pour_case(30, 30), 2);
    EXPECT_EQ(r.ajouter_case_arret_bus(30, 30), 2);
    EXPECT_EQ(c(30, 30).num_arret_bus, 2);
    EXPECT_EQ(tete_bus(2), coord(30, 30));
    EXPECT_EQ(r.ajouter_case_arret_bus(40, 40), 3);
    // Tous les arrêts ont une tête : la case suivante est refusée sans rien changer.
    EXPECT_EQ(r.numero_arret_bus_pour_case(50, 50), 0);
    EXPECT_EQ(r.ajouter_case_arret_bus(50, 50), 0);
    EXPECT_EQ(c(50, 50).num_arret_bus, 0);

    // Deletion takes an index from 0, not a stop number, so this frees stop 1.
    r.supprimer_arret_bus(0);
    EXPECT_EQ(r.numero_arret_bus_pour_case(50, 50), 1) << "le plus petit numéro libre";
}

TEST_F(des_arrets, une_case_voisine_d_un_numero_d_arret_inexistant_ne_fait_pas_planter) {
    route(10, 10, {EST, NORD});
    c(11, 10).num_arret_bus = 7;  // lu d'un fichier abîmé : 3 arrêts seulement
    c(10, 9).num_arret_bus = -2;
    c(10, 11).num_arret_tram = 9;
    c(10, 10).voie_tram = c(10, 11).voie_tram = TRAM_NORD_SUD;
    // The three bus entries are free, yet the result is 0: a linked neighbour with an out-of-range
    // number is not joined, and it also keeps the cell from opening a stop of its own. The tram
    // call below follows the same rule.
    EXPECT_EQ(r.ajouter_case_arret_bus(10, 10), 0);
    EXPECT_EQ(c(10, 10).num_arret_bus, 0);
    EXPECT_EQ(r.ajouter_case_arret_tram(10, 10), 0);
    EXPECT_EQ(c(10, 10).num_arret_tram, 0);
    c(20, 20).num_arret_bus = c(21, 20).num_arret_bus = -2;
    EXPECT_TRUE(r.transferer_tete_arret_bus(20, 20));
}

TEST_F(des_arrets, un_arret_de_tram_ne_s_etend_que_sur_une_voie_droite_et_simple) {
    constexpr uint8_t NS = TRAM_NORD_SUD, EO = TRAM_EST_OUEST;
    // voie_tram is a mask of track pieces, and both cells must hold exactly the one straight piece
    // that runs along the direction between them. North with two East-West tracks fails because
    // the cells lie side by side, not end to end; NS | TRAM_NORD_OUEST fails because of its second
    // piece.
    const struct {
        const char* nom;
        int direction_voisine;
        uint8_t tram_case, tram_voisine;
        int attendu;
    } cas[] = {
        {"Nord, voie Nord-Sud", NORD, NS, NS, 1},
        {"Sud, voie Nord-Sud", SUD, NS, NS, 1},
        {"Est, voie Est-Ouest", EST, EO, EO, 1},
        {"Ouest, voie Est-Ouest", OUEST, EO, EO, 1},
        {"Nord, voie Est-Ouest", NORD, EO, EO, 0},
        {"la voisine est une courbe", NORD, NS, TRAM_NORD_EST, 0},
        {"la voisine porte deux morceaux", NORD, NS, NS | TRAM_NORD_OUEST, 0},
        {"la case est un croisement", EST, EO | NS, EO, 0},
        {"la case n'a pas de voie", NORD, 0, NS, 0},
    };
    for (const auto& cas_ : cas) {
        SCOPED_TRACE(cas_.nom);
        auto reseau_cas = std::make_unique<ormelune>(false);
        ormelune& rc = *reseau_cas;
        rc.redimensionner_arrets_tram(2);
        voie& v = rc.cellule(0, 0);  // voisines de l'autre côté des bords
        voie& n = rc.case_voisine(v, cas_.direction_voisine);
        v.voie_tram = cas_.tram_case;
        n.voie_tram = cas_.tram_voisine;
        n.num_arret_tram = 1;
        // The head is set by hand so that entry 1 counts as taken; otherwise a row without a
        // usable neighbour would open 1 instead of 2.
        rc.arrets_tram[0].abscisse = n.abscisse;
        rc.arrets_tram[0].ordonnee = n.ordonnee;
        EXPECT_EQ(rc.arret_tram_voisin(0, 0), cas_.attendu);
        // Sans voisin, la case ouvre l'arrêt libre suivant.
        EXPECT_EQ(rc.ajouter_case_arret_tram(0, 0), cas_.attendu == 1 ? 1 : 2);
        // In the East row the head is at column 1 and the joined cell at column 0, so a head that
        // followed the new cell would be caught.
        EXPECT_EQ(rc.arrets_tram[0].abscisse, n.abscisse) << "la tête d'un arrêt prolongé ne bouge pas";
    }
}

TEST_F(des_arrets, un_arret_de_tram_voisin_se_prend_dans_l_ordre_nord_est_sud_ouest) {
    for (const auto& p : {coord{5, 4}, coord{5, 5}, coord{5, 6}}) c(p.first, p.second).voie_tram = TRAM_NORD_SUD;
    // The South holds the lower number, so a result of 2 comes from the order of directions and
    // not from a choice by number.
    c(5, 4).num_arret_tram = 2;
    c(5, 6).num_arret_tram = 1;
    EXPECT_EQ(r.arret_tram_voisin(5, 5), 2);
}

namespace {

// Les opérations de bus et de tram sont jumelles : un même scénario pour les deux.
struct genre_arret {
    const char* nom;
    int32_t voie::*champ;
    std::vector<arret> ormelune::*arrets;
    void (ormelune::*retirer)(int, int);
    // Takes an index from 0 into the registry, whereas retirer takes a cell's column and row.
    void (ormelune::*supprimer)(int);
};

const genre_arret genres[] = {
    {"bus", &voie::num_arret_bus, &ormelune::arrets_bus, &ormelune::retirer_case_arret_bus, &ormelune::supprimer_arret_bus},
    {"tram", &voie::num_arret_tram, &ormelune::arrets_tram, &ormelune::retirer_case_arret_tram,
     &ormelune::supprimer_arret_tram},
};

}  // namespace

TEST_F(des_arrets, retirer_la_tete_la_passe_a_la_premiere_voisine_et_retirer_la_derniere_case_libere_l_arret) {
    for (const genre_arret& g : genres) {
        SCOPED_TRACE(g.nom);
        auto reseau_cas = std::make_unique<ormelune>(false);
        ormelune& rc = *reseau_cas;
        rc.redimensionner_arrets_bus(2);
        rc.redimensionner_arrets_tram(2);
        // Arrêt 2 : tête (5, 5), voisines Sud (5, 6) et Ouest (4, 5).
        for (const auto& p : {coord{5, 5}, coord{5, 6}, coord{4, 5}}) rc.cellule(p.first, p.second).*g.champ = 2;
        // Index 1 is stop 2. The reference is taken after both registries are sized, because
        // resizing a vector may move its elements and leave it dangling.
        arret& a = (rc.*g.arrets)[1];
        a.abscisse = 5;
        a.ordonnee = 5;
        ajouter_ligne_arret(a, 4);

        (rc.*g.retirer)(5, 5);
        EXPECT_EQ(rc.cellule(5, 5).*g.champ, 0);
        EXPECT_EQ(coord(a.abscisse, a.ordonnee), coord(5, 6)) << "le Sud passe avant l'Ouest";
        EXPECT_EQ(a.nb_lignes, 1);

        // (4, 5) n'est plus reliée à rien, elle n'était pas la tête : celle-ci ne bouge pas,
        // mais la case était la dernière de son côté et l'arrêt est libéré.
        (rc.*g.retirer)(5, 6);
        // (4, 5) touches (5, 6) only at a corner and (5, 5) is already back to 0, so no neighbour
        // can take the head.
        EXPECT_EQ(coord(a.abscisse, a.ordonnee), coord(-1, -1));
        EXPECT_EQ(a.nb_lignes, 0);
        EXPECT_EQ(a.lignes[0], 0);
        EXPECT_EQ(a.dessert_ligne[3], 0);
        EXPECT_EQ(a.numero, 2);

        // Numéro hors bornes : rien ne change.
        rc.cellule(7, 7).*g.champ = 3;
        (rc.*g.retirer)(7, 7);
        EXPECT_EQ(rc.cellule(7, 7).*g.champ, 3);
    }
}

TEST_F(des_arrets, retirer_une_case_qui_n_est_pas_la_tete_garde_la_tete) {
    for (const auto& p : {coord{5, 5}, coord{6, 5}, coord{7, 5}}) c(p.first, p.second).num_arret_bus = 1;
    c(5, 5).definir_tete_arret_bus(r, 1);
    r.retirer_case_arret_bus(6, 5);
    EXPECT_EQ(tete_bus(1), coord(5, 5));
    EXPECT_EQ(c(6, 5).num_arret_bus, 0);
}

TEST_F(des_arrets, supprimer_un_arret_efface_tout_son_groupe_depuis_la_tete) {
    for (const genre_arret& g : genres) {
        SCOPED_TRACE(g.nom);
        auto reseau_cas = std::make_unique<ormelune>(false);
        ormelune& rc = *reseau_cas;
        rc.redimensionner_arrets_bus(2);
        rc.redimensionner_arrets_tram(2);
        // The group spans the right edge: from the head (98, 6), North leads to (98, 5), and East
        // from there wraps to (0, 5).
        for (const auto& p : {coord{0, 5}, coord{98, 5}, coord{98, 6}}) rc.cellule(p.first, p.second).*g.champ = 2;
        // This cell touches (0, 5) but belongs to stop 1, so the erasing must end where the number
        // changes.
        rc.cellule(1, 5).*g.champ = 1;
        arret& a = (rc.*g.arrets)[1];
        a.abscisse = 98;
        a.ordonnee = 6;
        ajouter_ligne_arret(a, 9);
        (rc.*g.arrets)[0].abscisse = 1;
        (rc.*g.arrets)[0].ordonnee = 5;

        (rc.*g.supprimer)(1);
        for (const auto& p : {coord{0, 5}, coord{98, 5}, coord{98, 6}})
            EXPECT_EQ(rc.cellule(p.first, p.second).*g.champ, 0) << p.first << ", " << p.second;
        EXPECT_EQ(coord(a.abscisse, a.ordonnee), coord(-1, -1));
        EXPECT_EQ(a.nb_lignes, 0);
        EXPECT_EQ(rc.cellule(1, 5).*g.champ, 1);
        EXPECT_EQ((rc.*g.arrets)[0].abscisse, 1);

        (rc.*g.supprimer)(-1);
        (rc.*g.supprimer)(2);
        (rc.*g.supprimer)(1);  // déjà libre : rien à effacer
        EXPECT_EQ(rc.cellule(1, 5).*g.champ, 1);
    }
}

TEST(lignes, un_arret_enregistre_ses_lignes_dans_l_ordre_et_les_oublie_sans_perdre_sa_tete) {
    arret a;
    a.abscisse = 3;
    a.ordonnee = 4;
    ajouter_ligne_arret(a, 5);
    ajouter_ligne_arret(a, 2);
    EXPECT_EQ(a.nb_lignes, 2);
    EXPECT_EQ(a.lignes[0], 5);
    EXPECT_EQ(a.lignes[1], 2);
    EXPECT_EQ(a.dessert_ligne, (std::array<uint8_t, 9>{0, 1, 0, 0, 1, 0, 0, 0, 0}));
    effacer_lignes_arret(a);
    EXPECT_EQ(a.nb_lignes, 0);
    EXPECT_EQ(a.lignes, (std::array<int32_t, 9>{}));
    EXPECT_EQ(a.dessert_ligne, (std::array<uint8_t, 9>{}));
    EXPECT_EQ(a.abscisse, 3);
    // Twelve calls meet nine slots: the surplus must be dropped, as storing it would run past the
    // end of the arrays.
    for (int l = 1; l <= 12; ++l) ajouter_ligne_arret(a, l);
    EXPECT_EQ(a.nb_lignes, 9) << "neuf lignes au plus";
    reinitialiser_arret(a);
    EXPECT_EQ(a.abscisse, -1);
    EXPECT_EQ(a.nb_lignes, 0);
}

TEST(lignes, effacer_les_lignes_des_arrets_remet_le_compte_de_lignes_a_zero_et_garde_les_tetes) {
    auto reseau = std::make_unique<ormelune>(false);
    ormelune& r = *reseau;
    r.redimensionner_arrets_bus(2);
    r.redimensionner_arrets_tram(1);
    // ajouter_ligne_arret receives just a stop and cannot reach the network's counts, so they are
    // set by hand.
    r.nb_lignes_bus = 2;
    r.nb_lignes_tram = 1;
    r.arrets_bus[1].abscisse = 6;
    ajouter_ligne_arret(r.arrets_bus[1], 1);
    ajouter_ligne_arret(r.arrets_tram[0], 3);
    r.effacer_lignes_arrets_bus();
    EXPECT_EQ(r.nb_lignes_bus, 0);
    EXPECT_EQ(r.arrets_bus[1].nb_lignes, 0);
    EXPECT_EQ(r.arrets_bus[1].abscisse, 6);
    EXPECT_EQ(r.nb_lignes_tram, 1);
    EXPECT_EQ(r.arrets_tram[0].nb_lignes, 1);
    r.effacer_lignes_arrets_tram();
    EXPECT_EQ(r.nb_lignes_tram, 0);
    EXPECT_EQ(r.arrets_tram[0].dessert_ligne[2], 0);
}

TEST(lignes, affecter_un_vehicule_a_une_ligne_lui_donne_son_premier_arret_et_trois_vehicules_au_plus) {
    auto reseau = std::make_unique<ormelune>(false);
    ormelune& r = *reseau;
    r.redimensionner_bus(4);
    r.redimensionner_trams(1);
    ligne& l = r.lignes_bus[2];
    l.nb_arrets = 9;
    l.arrets = {4, 6, 1, 2, 3, 5, 7, 8, 9};
    // A line has three vehicle slots, so the fourth call finds it full and bus 4 is not listed.
    for (int b = 1; b <= 4; ++b) r.affecter_bus_ligne(b, 3);
    EXPECT_EQ(l.nb_vehicules_ligne, 3);
    EXPECT_EQ(l.vehicules_ligne, (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(r.les_bus[1].num_ligne, 3);
    EXPECT_EQ(r.les_bus[1].prochain_arret, 4);

    // Ligne dont le premier arrêt est indéfini.
    r.lignes_tram[0].nb_arrets = 2;
    r.lignes_tram[0].arrets[1] = 3;
    // Starting from 8 shows that the old target is overwritten: arrets[0] was left at 0, and the
    // tram must end with that 0.
    r.trams[0].prochain_arret = 8;
    r.affecter_tram_ligne(1, 1);
    EXPECT_EQ(r.trams[0].num_ligne, 1);
    EXPECT_EQ(r.trams[0].prochain_arret, 0);
    EXPECT_EQ(r.lignes_tram[0].vehicules_ligne[0], 1);

    // Numéros hors bornes : ignorés.
    r.affecter_bus_ligne(5, 1);
    r.affecter_bus_ligne(1, 10);
    EXPECT_EQ(r.lignes_bus[0].nb_vehicules_ligne, 0);
    EXPECT_EQ(r.les_bus[0].num_ligne, 3);

    reinitialiser_ligne(l);
    EXPECT_EQ(l.numero, 3);
    EXPECT_EQ(l.nb_arrets + l.nb_vehicules_ligne + l.arrets[0] + l.vehicules_ligne[0], 0);
}

TEST(lignes, une_ligne_recoit_un_vehicule_par_tranche_de_trois_arrets) {
    // One vehicle per started group of three, that is n / 3 rounded up: 3 stops give 1, 4 give 2,
    // and 9 give 3, which just fills a line's vehicle slots.
    const int attendu[10] = {0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
    for (int n = 0; n <= 9; ++n) EXPECT_EQ(quota_ligne(n), attendu[n]) << n << " arrêts";
}

TEST(depot, placer_le_depot_remet_a_zero_les_bus_sortis) {
    depot_bus d;
    d.nb_bus_sortis = 4;
    placer_depot(d, 12, 13);
    EXPECT_EQ(d.abscisse, 12);
    EXPECT_EQ(d.ordonnee, 13);
    EXPECT_EQ(d.nb_bus_sortis, 0);
}
