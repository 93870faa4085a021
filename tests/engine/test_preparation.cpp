// Préparation d'une partie : couples d'étapes, priorités, distribution des bus et trams,
// placement des piétons, trajets des lignes et échecs de la suite de démarrage.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/distances.hpp"
#include "engine/pietons.hpp"
#include "engine/preparation.hpp"
#include "model/aleatoire.hpp"

namespace {

using namespace ormelune_core;

// Anneau à sens unique tournant dans le sens des aiguilles d'une montre.
void anneau(ormelune& r, int x0, int y0, int x1, int y1) {
    for (int x = x0; x < x1; ++x) r.basculer_direction(x, y0, bit_direction(EST));
    for (int y = y0; y < y1; ++y) r.basculer_direction(x1, y, bit_direction(SUD));
    for (int x = x1; x > x0; --x) r.basculer_direction(x, y1, bit_direction(OUEST));
    for (int y = y1; y > y0; --y) r.basculer_direction(x0, y, bit_direction(NORD));
}

// Boucle de tram dans le sens des aiguilles d'une montre, de droites et de courbes.
void boucle_tram(ormelune& r, int x0, int y0, int x1, int y1) {
    for (int x = x0 + 1; x < x1; ++x) r.cellule(x, y0).voie_tram = r.cellule(x, y1).voie_tram = TRAM_EST_OUEST;
    for (int y = y0 + 1; y < y1; ++y) r.cellule(x0, y).voie_tram = r.cellule(x1, y).voie_tram = TRAM_NORD_SUD;
    r.cellule(x0, y0).voie_tram = TRAM_EST_SUD;
    r.cellule(x1, y0).voie_tram = TRAM_SUD_OUEST;
    r.cellule(x1, y1).voie_tram = TRAM_NORD_OUEST;
    r.cellule(x0, y1).voie_tram = TRAM_NORD_EST;
}

// Une ville minimale : un anneau routier portant les étapes, sans autre élément.
std::unique_ptr<ormelune> ville(int nb_etapes, int nb_vehicules) {
    auto r = std::make_unique<ormelune>(false);
    anneau(*r, 10, 10, 30, 20);
    r->redimensionner_etapes(nb_etapes);
    for (int i = 0; i < nb_etapes; ++i) r->creer_etape(11 + i, 10);
    r->nb_vehicules = nb_vehicules;
    return r;
}

TEST(preparation, les_couples_d_etapes_se_repartissent_egalement_et_les_prioritaires_alternent) {
    auto r = ville(4, 120);
    ASSERT_TRUE(preparer_vehicules(*r));
    ASSERT_EQ(r->vehicules.size(), 120u);
    int compte[5][5] = {};
    for (const vehicule& v : r->vehicules) {
        ASSERT_NE(v.etape_depart, v.etape_arrivee);
        ++compte[v.etape_depart][v.etape_arrivee];
        const etape& e = r->etapes[std::size_t(v.etape_depart - 1)];
        EXPECT_EQ(v.abscisse, e.abscisse);
        EXPECT_EQ(v.ordonnee, e.ordonnee);
    }
    for (int d = 1; d <= 4; ++d)
        for (int a = 1; a <= 4; ++a)
            if (d != a) {
                EXPECT_EQ(compte[d][a], 10) << d << "→" << a;
            }
    EXPECT_EQ(r->vehicules[0].etape_arrivee, 2);
    EXPECT_EQ(r->vehicules[2].etape_arrivee, 4);
    EXPECT_EQ(r->vehicules[3].etape_depart, 2);
    EXPECT_EQ(r->vehicules[3].etape_arrivee, 1);
    for (int k = 0; k < 120; ++k) {
        const int attendu = (k % 30 == 0) ? 1 : (k % 15 == 0 ? 2 : 0);
        EXPECT_EQ(r->vehicules[std::size_t(k)].niveau_priorite, attendu) << "voiture d'indice " << k;
    }
    // En attente à son étape, une voiture n'est inscrite sur aucune case.
    EXPECT_EQ(r->cellule(11, 10).num_vehicule, 0);
}

TEST(preparation, les_bus_sont_distribues_une_ligne_apres_l_autre_jusqu_a_leur_quota) {
    auto r = std::make_unique<ormelune>(false);
    r->redimensionner_arrets_bus(9);
    const int nb_arrets[] = {7, 1, 4, 0, 0, 0, 0, 0, 0};
    for (int l = 0; l < 9; ++l) {
        r->lignes_bus[std::size_t(l)].nb_arrets = nb_arrets[l];
        for (int j = 0; j < nb_arrets[l]; ++j) r->lignes_bus[std::size_t(l)].arrets[std::size_t(j)] = j + 1;
    }
    ASSERT_TRUE(preparer_bus(*r));
    ASSERT_EQ(r->nb_bus, 6);
    const int lignes_attendues[] = {1, 2, 3, 1, 3, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(r->les_bus[std::size_t(i)].num_ligne, lignes_attendues[i]) << "bus " << i + 1;
        EXPECT_EQ(r->les_bus[std::size_t(i)].prochain_arret, 1);
        EXPECT_EQ(r->les_bus[std::size_t(i)].abscisse, -1);
    }
    EXPECT_EQ(r->lignes_bus[0].nb_vehicules_ligne, 3);
    EXPECT_EQ(r->lignes_bus[0].vehicules_ligne[2], 6);

    auto sans_ligne = std::make_unique<ormelune>(false);
    EXPECT_TRUE(preparer_bus(*sans_ligne));
    EXPECT_EQ(sans_ligne->nb_bus, 0);
    EXPECT_TRUE(sans_ligne->les_bus.empty());
}

// Une boucle de tram avec deux arrêts de deux cases, sur une seule ligne.
std::unique_ptr<ormelune> reseau_tram(int nb_arrets_ligne) {
    auto r = std::make_unique<ormelune>(false);
    boucle_tram(*r, 40, 30, 60, 40);
    r->redimensionner_arrets_tram(2);
    r->ajouter_case_arret_tram(55, 30);
    r->ajouter_case_arret_tram(56, 30);
    r->ajouter_case_arret_tram(50, 40);
    r->ajouter_case_arret_tram(49, 40);
    ligne& l = r->lignes_tram[0];
    l.nb_arrets = nb_arrets_ligne;
    for (int j = 0; j < nb_arrets_ligne; ++j) l.arrets[std::size_t(j)] = j % 2 + 1;
    r->nb_lignes_tram = 1;
    EXPECT_TRUE(preparer_tables_distances(*r));
    calculer_distances(*r);
    int genre = 0;
    EXPECT_TRUE(verifier_distances(*r, genre));
    return r;
}

TEST(preparation, deux_trams_d_une_ligne_a_deux_arrets_occupent_chacun_une_tete) {
    auto r = reseau_tram(4);  // quatre arrêts sur la ligne : deux trams
    ASSERT_EQ(preparer_trams(*r), resultat_trams::reussi);
    ASSERT_EQ(r->nb_trams, 2);
    const arret& a1 = r->arrets_tram[0];
    const arret& a2 = r->arrets_tram[1];
    const tram& t1 = r->trams[0];
    const tram& t2 = r->trams[1];
    EXPECT_EQ(std::pair(t1.abscisse, t1.ordonnee), std::pair(a1.abscisse, a1.ordonnee));
    EXPECT_EQ(std::pair(t2.abscisse, t2.ordonnee), std::pair(a2.abscisse, a2.ordonnee));
    // Chaque tram part du côté le plus court vers l'arrêt suivant : en haut, l'est mène à l'arrêt 2
    // par la droite de la boucle ; en bas, l'est ramène à l'arrêt 1 par la même droite.
    EXPECT_EQ(t1.direction, EST);
    EXPECT_EQ(t1.direction_entree, EST);
    EXPECT_EQ(t1.direction_entree_precedente, EST);
    EXPECT_EQ(t2.direction, EST);
    EXPECT_EQ(t1.dernier_arret, 1);
    EXPECT_EQ(t1.prochain_arret, 2);
    EXPECT_EQ(t1.tour_depart_arret, r->nb_tours_stop_arret_tram);
    EXPECT_EQ(r->cellule(a1.abscisse, a1.ordonnee).num_tram, 1);
    EXPECT_EQ(r->cellule(a1.abscisse - 1, a1.ordonnee).num_tram, 1);
    EXPECT_EQ(r->cellule(a2.abscisse, a2.ordonnee).num_tram, 2);
    EXPECT_EQ(r->cellule(a2.abscisse - 1, a2.ordonnee).num_tram, 2);
}

TEST(preparation, un_tram_sans_tete_d_arret_libre_fait_echouer_le_placement) {
    auto r = reseau_tram(7);  // sept arrêts : trois trams pour deux têtes
    EXPECT_EQ(preparer_trams(*r), resultat_trams::placement);
}

TEST(preparation, les_pietons_sont_places_par_la_suite_exacte_des_tirages) {
    auto r = ville(2, 120);
    r->nb_pietons = 40;
    ASSERT_EQ(r->hasard.etat(), GRAINE_ALEATOIRE) << "un réseau neuf part de la graine fixe";
    ASSERT_TRUE(preparer_pietons(*r));

    // Rejoue les tirages à part, sur un générateur neuf : colonne, ligne, direction jusqu'à une
    // place acceptée.
    auto temoin = ville(2, 120);
    temoin->redimensionner_pietons(40);
    generateur hasard;
    for (pieton& p : temoin->pietons) {
        for (;;) {
            const int x = hasard.aleatoire(99);
            const int y = hasard.aleatoire(63);
            const int d = hasard.aleatoire(4) + 1;
            if (!accepte_pieton(*temoin, temoin->cellule(x, y), d)) continue;
            p.abscisse = x;
            p.ordonnee = y;
            p.direction = d;
            ajouter_pieton(temoin->cellule(x, y), p);
            break;
        }
    }
    for (std::size_t i = 0; i < 40; ++i) {
        const pieton& p = r->pietons[i];
        EXPECT_EQ(p.abscisse, temoin->pietons[i].abscisse);
        EXPECT_EQ(p.ordonnee, temoin->pietons[i].ordonnee);
        EXPECT_EQ(p.direction, temoin->pietons[i].direction);
        EXPECT_EQ(p.demi_case, 0);
        const voie& v = r->cellule(p.abscisse, p.ordonnee);
        EXPECT_TRUE(v.num_pieton[0] == p.numero || v.num_pieton[1] == p.numero);
        EXPECT_EQ(v.directions, 0);
    }
}

TEST(preparation, un_reseau_trop_plein_refuse_ses_pietons_sans_chercher_sans_fin) {
    auto r = ville(2, 120);
    for (int x = 0; x < NB_COLONNES; ++x)
        for (int y = 0; y < NB_LIGNES; ++y) r->cellule(x, y).voie_tram = TRAM_NORD_SUD;
    // Deux cases de trottoir seulement : quatre places.
    r->cellule(0, 0).voie_tram = 0;
    r->cellule(1, 0).voie_tram = 0;
    EXPECT_EQ(places_pour_pietons(*r), 4);
    r->nb_pietons = 5;
    // La validation ne regarde pas les voies de tram sans arrêt : seule la place manque.
    const resultat_demarrage resultat = preparer_partie(*r);
    EXPECT_FALSE(resultat.reussi);
    EXPECT_EQ(resultat.etape, 12);
    EXPECT_EQ(resultat.message.texte, "Il n'y a pas assez de place sur le réseau pour placer les 5 piétons.");
    EXPECT_EQ(resultat.message.titre, "Impossible de placer les piétons");
}

TEST(preparation, la_suite_de_demarrage_rapporte_l_etape_qui_echoue) {
    {
        auto r = ville(2, 120);
        r->supprimer_etape(1);
        const resultat_demarrage resultat = preparer_partie(*r);
        EXPECT_FALSE(resultat.reussi);
        EXPECT_EQ(resultat.etape, 2);
        EXPECT_EQ(resultat.texte_etat, "L'étape n°2 n'est pas définie. Les 2 étapes doivent être définies.");
        EXPECT_EQ(resultat.message.titre, "Impossible de continuer");
        EXPECT_EQ(resultat.message.texte, TEXTE_ERREUR_RESEAU);
        EXPECT_FALSE(resultat.clignoter);
    }
    {
        // Une route isolée qui tourne en rond ne rejoint pas les étapes.
        auto r = ville(2, 120);
        anneau(*r, 50, 50, 52, 52);
        const resultat_demarrage resultat = preparer_partie(*r);
        EXPECT_FALSE(resultat.reussi);
        EXPECT_EQ(resultat.etape, 6);
        EXPECT_EQ(resultat.texte_etat, "La case (50, 50) a une distance à une étape indéfinie.");
        EXPECT_EQ(resultat.abscisse_erreur, 50);
        EXPECT_EQ(resultat.ordonnee_erreur, 50);
    }
}

TEST(preparation, une_partie_preparee_a_ses_tables_ses_elements_et_son_premier_releve) {
    auto r = ville(3, 120);
    r->nb_pietons = 30;
    r->nb_tours_statistiques = 10;
    r->nb_arrives = 7;
    const resultat_demarrage resultat = preparer_partie(*r);
    ASSERT_TRUE(resultat.reussi) << resultat.texte_etat << " / " << resultat.message.texte;
    EXPECT_EQ(r->simulation_preparee, 1);
    EXPECT_EQ(r->nb_arrives, 0);
    EXPECT_EQ(r->vehicules.size(), 120u);
    EXPECT_EQ(r->pietons.size(), 30u);
    const voie& route = r->cellule(15, 10);
    ASSERT_TRUE(route.distances_etapes.presente());
    ASSERT_TRUE(route.attente_trajets.presente());
    EXPECT_EQ(route.attente_trajets.lignes(), 4);
    // Une case sans route ne reçoit jamais de voiture : ni distances, ni statistiques.
    EXPECT_FALSE(r->cellule(0, 0).distances_etapes.presente());
    EXPECT_FALSE(r->cellule(0, 0).attente_trajets.presente());
    EXPECT_FALSE(r->cellule(0, 0).trafic_trajets.presente());
    ASSERT_TRUE(commencer_historique(*r).reussi);
    EXPECT_EQ(r->historique.size(), 10u);
}

TEST(preparation, le_trajet_d_une_ligne_de_bus_suit_les_plus_courtes_distances) {
    auto r = ville(2, 120);
    r->redimensionner_arrets_bus(2);
    r->ajouter_case_arret_bus(14, 10);
    r->ajouter_case_arret_bus(15, 10);
    r->ajouter_case_arret_bus(30, 14);
    r->ajouter_case_arret_bus(30, 15);
    ligne& l = r->lignes_bus[2];
    l.nb_arrets = 2;
    l.arrets[0] = 1;
    l.arrets[1] = 2;
    ASSERT_TRUE(preparer_tables_distances(*r));
    calculer_distances(*r);
    effacer_trajets_lignes_bus(*r);
    calculer_trajets_lignes_bus(*r);
    // La ligne fait le tour complet de l'anneau : chaque case de route est marquée, pas les autres.
    int marquees = 0;
    for (const voie& v : r->cases) {
        if (v.trajet_ligne_bus[2]) ++marquees;
        EXPECT_EQ(v.trajet_ligne_bus[2] != 0, v.directions != 0) << v.abscisse << "," << v.ordonnee;
        EXPECT_EQ(v.trajet_ligne_bus[0], 0);
    }
    EXPECT_EQ(marquees, 60);
}

}  // namespace
