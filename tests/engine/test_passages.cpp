// Passes par case : scores de priorité, priorité à droite, véhicules prioritaires, stops, feux,
// cases interdites, portes de vitesse et déplacements.
#include <gtest/gtest.h>

#include <memory>

#include "engine/passages.hpp"
#include "engine/vitesses.hpp"

namespace {

using namespace ormelune_core;

constexpr int XC = 50;  // la case disputée
constexpr int YC = 30;

// Une case X = (50, 30) entourée de ses quatre voisines ; quatre étapes lointaines, la k-ième
// étant la plus proche par la sortie k de X : une voiture qui va à l'étape k sortira de X vers k.
struct carrefour {
    std::unique_ptr<ormelune> r = std::make_unique<ormelune>(false);

    carrefour() {
        r->redimensionner_etapes(4);
        for (int k = 0; k < 4; ++k) r->creer_etape(10 + k, 5);
        r->redimensionner_vehicules(8);
        voie& x = r->cellule(XC, YC);
        x.directions = 0x0F;
        x.allouer_distances(*r);
        for (int s = 0; s < 4; ++s)
            for (int e = 0; e < 4; ++e) {
                const int16_t valeur = (e == s) ? 3 : 9;
                x.distances_etapes(s, e, 0) = valeur;
                x.distances_etapes(s, e, 1) = valeur;
            }
        r->tour = 20;
    }

    voie& x() { return r->cellule(XC, YC); }
    voie& cote(int d) { return r->case_voisine(x(), d); }

    // Pose la voiture n sur la voisine du côté d, tournée vers X, en route vers l'étape « vers ».
    vehicule& voiture(int n, int d, int vers, uint8_t regle = PRIORITE_DROITE) {
        vehicule& c = r->vehicules[std::size_t(n - 1)];
        voie& v = cote(d);
        const int o = opposee(d);
        v.directions = static_cast<uint8_t>(v.directions | bit_direction(o));
        v.priorite_de(o) = regle;
        v.num_vehicule = n;
        c.abscisse = v.abscisse;
        c.ordonnee = v.ordonnee;
        c.direction = static_cast<uint8_t>(o);
        c.direction_entree = static_cast<uint8_t>(o);
        c.etape_depart = 1;
        c.etape_arrivee = vers;
        c.tour_deplacement = r->tour - 1;
        return c;
    }
};

TEST(passages, une_voiture_a_droite_passe_avant_une_voiture_qui_cede_le_passage) {
    carrefour c;
    c.voiture(1, EST, OUEST, PRIORITE_CEDEZ);
    c.voiture(2, SUD, NORD, PRIORITE_DROITE);
    choisir_entrants(*c.r, c.x());
    EXPECT_EQ(c.x().num_vehicule_entrant, 2);
}

TEST(passages, priorite_a_droite_la_voiture_sans_personne_a_sa_droite_gagne) {
    carrefour c;
    c.voiture(1, SUD, NORD);   // roule vers le nord, tout droit : l'autre est à sa droite
    c.voiture(2, EST, OUEST);  // roule vers l'ouest, tout droit : personne à sa droite
    choisir_entrants(*c.r, c.x());
    EXPECT_EQ(c.x().num_vehicule_entrant, 2);
}

TEST(passages, quatre_voitures_a_egalite_la_voiture_venant_du_nord_gagne) {
    carrefour c;
    c.voiture(1, NORD, SUD);
    c.voiture(2, EST, OUEST);
    c.voiture(3, SUD, NORD);
    c.voiture(4, OUEST, EST);
    choisir_entrants(*c.r, c.x());
    EXPECT_EQ(c.x().num_vehicule_entrant, 1);
}

TEST(passages, tourner_a_droite_donne_le_bonus_meme_avec_une_voiture_a_droite) {
    carrefour c;
    c.voiture(1, NORD, OUEST);  // roule vers le sud et tourne à droite ; la 2 vient de sa droite
    c.voiture(2, OUEST, EST);   // roule vers l'est, tout droit, personne à sa droite
    choisir_entrants(*c.r, c.x());
    // Les deux montent à 5 ; à égalité, le côté Nord passe avant le côté Ouest.
    EXPECT_EQ(c.x().num_vehicule_entrant, 1);
}

TEST(passages, tourner_a_gauche_ne_donne_le_bonus_que_sans_voiture_en_face_ni_a_droite) {
    {
        carrefour c;
        c.voiture(1, NORD, EST);  // roule vers le sud et tourne à gauche ; la 2 vient en face
        c.voiture(2, SUD, NORD);  // roule vers le nord, tout droit, personne à sa droite
        choisir_entrants(*c.r, c.x());
        // La 1 reste à 4, la 2 monte à 5 : le côté Nord ne gagne pas à l'égalité.
        EXPECT_EQ(c.x().num_vehicule_entrant, 2);
    }
    {
        carrefour c;
        c.voiture(1, OUEST, NORD);  // roule vers l'est et tourne à gauche ; personne en face ni à droite
        c.voiture(2, NORD, SUD);    // roule vers le sud, tout droit : la 1 est à sa droite
        choisir_entrants(*c.r, c.x());
        // La 1 monte à 5 et l'emporte sur le côté Nord resté à 4.
        EXPECT_EQ(c.x().num_vehicule_entrant, 1);
    }
}

TEST(passages, les_vehicules_prioritaires_battent_les_autres_et_la_police_bat_les_urgences) {
    carrefour c;
    c.voiture(1, NORD, SUD);
    vehicule& urgences = c.voiture(2, OUEST, EST, PRIORITE_STOP);
    urgences.niveau_priorite = 1;
    choisir_entrants(*c.r, c.x());
    EXPECT_EQ(c.x().num_vehicule_entrant, 2);
    vehicule& police = c.voiture(3, SUD, NORD, PRIORITE_FEU);
    police.niveau_priorite = 2;
    choisir_entrants(*c.r, c.x());
    EXPECT_EQ(c.x().num_vehicule_entrant, 3);
}

TEST(passages, un_stop_se_marque_un_tour_entier_avant_de_repartir) {
    carrefour c;
    vehicule& v = c.voiture(1, SUD, NORD, PRIORITE_STOP);
    v.tour_deplacement = 10;
    c.r->tour = 11;
    choisir_entrants(*c.r, c.x());
    ASSERT_EQ(c.x().num_vehicule_entrant, 1);  // score 2 : gagne une case que personne d'autre ne veut
    effectuer_deplacements(*c.r, c.x());
    EXPECT_EQ(c.x().num_vehicule, 0);
    EXPECT_EQ(c.cote(SUD).num_vehicule, 1);
    c.r->tour = 12;
    choisir_entrants(*c.r, c.x());
    effectuer_deplacements(*c.r, c.x());
    EXPECT_EQ(c.x().num_vehicule, 1);
    EXPECT_EQ(c.cote(SUD).num_vehicule, 0);
    EXPECT_EQ(v.abscisse, XC);
    EXPECT_EQ(v.tour_deplacement, 12);
    EXPECT_EQ(v.distance, 1);
    EXPECT_EQ(v.direction_entree, NORD);
    EXPECT_EQ(c.r->nb_deplaces, 1);
}

TEST(passages, un_feu_orange_ou_rouge_retient_la_voiture_qui_a_gagne_la_case) {
    for (const uint8_t etat : {uint8_t{2}, uint8_t{3}}) {
        SCOPED_TRACE(int(etat));
        carrefour c;
        c.r->redimensionner_feux(1);
        c.voiture(1, SUD, NORD, PRIORITE_FEU);
        const int numero = c.r->creer_feu(XC, YC + 1, NORD);
        c.r->feux[0].etat = etat;
        ASSERT_EQ(numero, 1);
        choisir_entrants(*c.r, c.x());
        EXPECT_EQ(c.x().num_vehicule_entrant, 1);
        effectuer_deplacements(*c.r, c.x());
        EXPECT_EQ(c.x().num_vehicule, 0);
    }
}

TEST(passages, une_case_occupee_par_un_pieton_ou_une_queue_de_bus_ne_recoit_personne) {
    {
        carrefour c;
        c.voiture(1, SUD, NORD);
        c.x().nb_pietons = 1;
        choisir_entrants(*c.r, c.x());
        EXPECT_EQ(c.x().num_vehicule_entrant, 0);
    }
    {
        carrefour c;
        c.voiture(1, SUD, NORD);
        c.r->redimensionner_bus(1);
        c.x().num_bus = 1;  // la queue du bus : sa tête est ailleurs
        choisir_entrants(*c.r, c.x());
        EXPECT_EQ(c.x().num_vehicule_entrant, 0);
    }
}

TEST(passages, une_etape_occupee_n_accepte_que_la_voiture_qui_y_arrive) {
    carrefour c;
    c.x().num_etape = 2;
    c.x().num_vehicule = 8;
    c.r->vehicules[7].abscisse = XC;
    c.r->vehicules[7].ordonnee = YC;
    c.voiture(1, NORD, SUD);
    c.voiture(2, SUD, NORD);
    c.r->vehicules[1].etape_arrivee = 2;
    choisir_entrants(*c.r, c.x());
    ASSERT_EQ(c.x().num_vehicule_entrant, 2);
    effectuer_deplacements(*c.r, c.x());
    EXPECT_EQ(c.r->vehicules[1].abscisse, -1);
    EXPECT_EQ(c.x().num_vehicule, 8);
    EXPECT_EQ(c.cote(SUD).num_vehicule, 0);
    EXPECT_EQ(c.r->nb_arrives, 1);
}

TEST(passages, un_passage_bus_n_accepte_que_les_voitures_prioritaires) {
    carrefour c;
    c.x().passage_bus = 1;
    c.voiture(1, SUD, NORD);
    choisir_entrants(*c.r, c.x());
    EXPECT_EQ(c.x().num_vehicule_entrant, 0);
    c.r->vehicules[0].niveau_priorite = 1;
    choisir_entrants(*c.r, c.x());
    EXPECT_EQ(c.x().num_vehicule_entrant, 1);
}

TEST(passages, seul_le_vehicule_examine_d_un_cote_peut_entrer) {
    // Une étape voisine porte une voiture tournée ailleurs et la tête d'un bus tournée vers X :
    // la voiture est le véhicule de ce côté, le bus n'est pas candidat et reste où il est.
    carrefour c;
    c.r->redimensionner_bus(1);
    vehicule& v = c.voiture(1, SUD, NORD);
    v.direction = EST;
    voie& n = c.cote(SUD);
    bus& b = c.r->les_bus[0];
    b.abscisse = n.abscisse;
    b.ordonnee = n.ordonnee;
    b.direction = NORD;
    n.num_bus = 1;
    choisir_entrants(*c.r, c.x());
    EXPECT_EQ(c.x().num_bus_entrant, 0);
    EXPECT_EQ(c.x().num_vehicule_entrant, 0);
    // Tournée vers X, la voiture gagne seule : le bus n'est pas copié avec elle.
    v.direction = NORD;
    choisir_entrants(*c.r, c.x());
    EXPECT_EQ(c.x().num_vehicule_entrant, 1);
    EXPECT_EQ(c.x().num_bus_entrant, 0);
}

TEST(passages, la_grille_se_referme_d_est_en_ouest) {
    ormelune r(false);
    r.redimensionner_etapes(2);
    r.redimensionner_vehicules(2);
    voie& bord = r.cellule(98, 7);
    bord.directions = bit_direction(EST);
    bord.num_vehicule = 1;
    vehicule& c = r.vehicules[0];
    c.abscisse = 98;
    c.ordonnee = 7;
    c.direction = EST;
    c.etape_arrivee = 2;
    r.tour = 5;
    voie& x = r.cellule(0, 7);
    choisir_entrants(r, x);
    ASSERT_EQ(x.num_vehicule_entrant, 1);
    effectuer_deplacements(r, x);
    EXPECT_EQ(c.abscisse, 0);
    EXPECT_EQ(x.num_vehicule, 1);
}

TEST(passages, la_porte_de_vitesse_ne_compte_que_les_tours_ou_la_voiture_vise_une_case_libre) {
    carrefour c;
    c.r->nb_vitesses = 3;
    vehicule& v = c.voiture(1, SUD, NORD);  // numéro 1 : k mod 3 = 0, un tour sur trois
    v.tour_sortie = 7;
    int refus = 0;
    for (int t = 7; t < 16; ++t) {
        c.r->tour = t;
        choisir_entrants(*c.r, c.x());
        const bool admis = c.x().num_vehicule_entrant == 1;
        EXPECT_EQ(admis, (t - 7) % 3 == 0) << "tour " << t;
        if (!admis) ++refus;
    }
    EXPECT_EQ(v.attente_vitesse, refus);
    // Tournée ailleurs, la voiture ne consulte pas la porte.
    v.direction = EST;
    c.r->tour = 17;
    choisir_entrants(*c.r, c.x());
    EXPECT_EQ(v.attente_vitesse, refus);
}

TEST(passages, portes_de_vitesse_des_bus_trams_et_voitures_prioritaires) {
    ormelune r(false);
    r.nb_vitesses = 3;
    bus b;
    b.tour_sortie_depot = 7;
    tram t;
    vehicule prioritaire;
    prioritaire.numero = 2;
    prioritaire.niveau_priorite = 1;
    for (int tour = 7; tour < 20; ++tour) {
        r.tour = tour;
        EXPECT_EQ(vitesse_permet_bus(r, b), (tour - 7) % 3 == 0) << tour;
        EXPECT_EQ(vitesse_permet_tram(r, t), tour % 3 == 0) << tour;
        EXPECT_TRUE(vitesse_permet_vehicule(r, prioritaire));
    }
    EXPECT_EQ(b.attente_vitesse, 8);
}

}  // namespace
