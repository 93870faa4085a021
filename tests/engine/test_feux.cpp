// Cycle des feux : durées, demandes entre feux, programmes de carrefour, validation en deux phases.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/feux.hpp"
#include "model/affichage.hpp"

using namespace ormelune_core;

namespace {

// Quelques feux posés chacun sur sa case (le feu k en colonne k, ligne 1, sortie Est),
// que l'on fait tourner comme le tour le fait.
struct banc_feux {
    std::unique_ptr<ormelune> reseau = std::make_unique<ormelune>(false);

    explicit banc_feux(int nb, int tour_depart = 0, int duree_orange = 1) {
        reseau->redimensionner_feux(nb);
        for (int k = 1; k <= nb; ++k) reseau->creer_feu(k, 1, EST);
        reseau->tour = tour_depart;
        reseau->duree_feu_orange = duree_orange;
    }

    feu& f(int numero) { return reseau->feux[std::size_t(numero - 1)]; }

    feu& regler(int numero, uint8_t etat, int duree_vert = 0, int duree_rouge = 0, int tour_evenement = 0) {
        feu& l = f(numero);
        l.etat = etat;
        l.duree_vert = duree_vert;
        l.duree_rouge = duree_rouge;
        l.tour_evenement = tour_evenement;
        return l;
    }

    void phase_avancer() {
        for (feu& l : reseau->feux) avancer_feu(*reseau, l);
    }
    void phase_appliquer() {
        for (feu& l : reseau->feux) appliquer_feu(*reseau, l);
    }
    void jouer_tour() {
        phase_avancer();
        phase_appliquer();
        ++reseau->tour;
    }

    // Tours (numérotés comme pendant la partie) à la fin desquels le feu a changé d'état, avec l'état pris.
    std::vector<std::pair<int, int>> changements(int numero, int nb_tours) {
        std::vector<std::pair<int, int>> vus;
        for (int i = 0; i < nb_tours; ++i) {
            const int avant = f(numero).etat;
            const int tour = reseau->tour;
            jouer_tour();
            if (f(numero).etat != avant) vus.emplace_back(tour, f(numero).etat);
        }
        return vus;
    }
};

// Attaché au réseau le temps de sa vie.
struct enregistreur_affichage : interface_affichage {
    std::vector<std::tuple<int, int, bool>> redessins;
    ormelune& reseau;
    explicit enregistreur_affichage(ormelune& r) : reseau(r) { reseau.fenetre = this; }
    ~enregistreur_affichage() override { reseau.fenetre = nullptr; }
    void redessiner_case(int colonne, int ligne, bool effacer) override { redessins.emplace_back(colonne, ligne, effacer); }
};

char lettre(uint8_t etat) { return "IVOR"[etat & 3]; }

}  // namespace

TEST(feux, un_feu_inactif_ne_change_jamais_et_laisse_passer) {
    banc_feux b(2);
    feu& inactif = b.regler(1, FEU_INACTIF);
    inactif.type_passage_rouge = 1;
    inactif.type_demande_vert = 1;
    inactif.rouge_demande = 1;
    ajouter_feu_rouge_requis(inactif, 2);
    ajouter_prochain_vert(inactif, 2);
    b.regler(2, FEU_VERT);
    enregistreur_affichage affichage(*b.reseau);
    for (int i = 0; i < 50; ++i) {
        b.jouer_tour();
        ASSERT_EQ(inactif.etat, FEU_INACTIF) << "tour " << i;
        ASSERT_EQ(inactif.etat_suivant, FEU_INACTIF);
    }
    EXPECT_EQ(b.f(2).rouge_demande, 0) << "un feu inactif ne demande rien";
    EXPECT_TRUE(affichage.redessins.empty());
    EXPECT_TRUE(feu_ouvert(*b.reseau, b.reseau->cellule(1, 1), EST));
}

TEST(feux, feu_ouvert_ne_laisse_passer_qu_au_vert_ou_sans_feu_actif) {
    banc_feux b(1);
    const voie& v = b.reseau->cellule(1, 1);
    const struct {
        const char* nom;
        uint8_t etat;
        bool attendu;
    } cas[] = {{"inactif", FEU_INACTIF, true}, {"vert", FEU_VERT, true}, {"orange", FEU_ORANGE, false}, {"rouge", FEU_ROUGE, false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        b.f(1).etat = c.etat;
        EXPECT_EQ(feu_ouvert(*b.reseau, v, EST), c.attendu);
        EXPECT_TRUE(feu_ouvert(*b.reseau, v, SUD)) << "une autre sortie de la case n'a pas de feu";
        EXPECT_TRUE(feu_ouvert(*b.reseau, b.reseau->cellule(2, 2), EST)) << "case sans feu";
    }
}

// Un seul feu, sans listes : seules les durées et les drapeaux de départ décident.
TEST(feux, les_durees_se_comptent_depuis_tour_evenement) {
    const struct {
        const char* nom;
        uint8_t etat;
        uint8_t type_passage_rouge;
        uint8_t rouge_demande;
        int duree_vert;
        int tour_evenement;
        int tour_depart;
        int duree_orange;
        std::vector<std::pair<int, int>> attendu;
    } cas[] = {
        {"vert qui passe au rouge dès qu'il est vert", FEU_VERT, 1, 0, 3, 10, 10, 2, {{14, FEU_ORANGE}, {17, FEU_ROUGE}}},
        {"orange de durée nulle", FEU_VERT, 1, 0, 0, 0, 0, 0, {{1, FEU_ORANGE}, {2, FEU_ROUGE}}},
        {"vert qui attend une demande et n'en reçoit pas", FEU_VERT, 0, 0, 0, 0, 0, 1, {}},
        {"rouge demandé dès le début", FEU_VERT, 0, 1, 2, 0, 0, 1, {{3, FEU_ORANGE}, {5, FEU_ROUGE}}},
        {"rouge demandé dès le début, durée nulle", FEU_VERT, 0, 1, 0, 0, 0, 1, {{1, FEU_ORANGE}, {3, FEU_ROUGE}}},
        {"orange au départ", FEU_ORANGE, 0, 0, 0, 0, 0, 3, {{4, FEU_ROUGE}}},
        {"rouge sans personne pour lui donner la main", FEU_ROUGE, 0, 0, 0, 0, 0, 1, {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        banc_feux b(1, c.tour_depart, c.duree_orange);
        feu& l = b.regler(1, c.etat, c.duree_vert, 0, c.tour_evenement);
        l.type_passage_rouge = c.type_passage_rouge;
        l.rouge_demande = c.rouge_demande;
        EXPECT_EQ(b.changements(1, 40), c.attendu);
        if (l.etat == FEU_ROUGE) {
            EXPECT_EQ(l.rouge_demande, 0) << "le rouge demandé s'efface au passage au rouge";
        }
    }
}

// Le feu rouge 1 (ou 2) demande le vert et sollicite le feu vert requis au tour 20 ; le vert
// compte alors sa durée depuis la demande, quel que soit l'ordre des numéros.
TEST(feux, un_feu_vert_sollicite_attend_sa_duree_depuis_la_demande) {
    const struct {
        const char* nom;
        int numero_rouge;
        int duree_vert;
        int tour_orange;
    } cas[] = {
        {"demandeur avant, durée nulle", 1, 0, 21},
        {"demandeur après, durée nulle", 2, 0, 21},
        {"demandeur avant, durée 3", 1, 3, 24},
        {"demandeur après, durée 3", 2, 3, 24},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        banc_feux b(2, 20);
        const int numero_vert = 3 - c.numero_rouge;
        feu& vert = b.regler(numero_vert, FEU_VERT, c.duree_vert);
        feu& rouge = b.regler(c.numero_rouge, FEU_ROUGE);
        rouge.type_demande_vert = 1;
        ajouter_feu_rouge_requis(rouge, numero_vert);

        b.jouer_tour();
        EXPECT_EQ(rouge.vert_demande, 1);
        EXPECT_EQ(rouge.tour_evenement, 20);
        EXPECT_EQ(vert.rouge_demande, 1);
        EXPECT_EQ(vert.tour_evenement, 20);
        EXPECT_EQ(vert.etat, FEU_VERT) << "la demande reçue au tour 20 ne joue pas au tour 20";
        const auto vus = b.changements(numero_vert, 10);
        ASSERT_FALSE(vus.empty());
        EXPECT_EQ(vus.front(), std::make_pair(c.tour_orange, int(FEU_ORANGE)));
    }
}

// Le feu 1, rouge, sur la case (1, 1) sortie Est, ne demande le vert que si le feu 2 (requis) est vert.
TEST(feux, la_demande_de_vert_suit_type_demande_vert_et_les_vehicules_en_attente) {
    enum occupant { personne, voiture, bus_tete, bus_queue, tram_queue, voiture_voisine };
    const struct {
        const char* nom;
        uint8_t type_demande_vert;
        occupant qui;
        int direction;
        int duree_rouge;
        uint8_t etat_requis;
        bool attendu;
    } cas[] = {
        {"aucun véhicule", 0, personne, 0, 0, FEU_VERT, false},
        {"voiture tournée vers le feu", 0, voiture, EST, 0, FEU_VERT, true},
        {"voiture tournée ailleurs", 0, voiture, NORD, 0, FEU_VERT, false},
        {"voiture sur la case voisine", 0, voiture_voisine, EST, 0, FEU_VERT, false},
        {"tête de bus", 0, bus_tete, EST, 0, FEU_VERT, true},
        {"queue de bus", 0, bus_queue, EST, 0, FEU_VERT, true},
        {"queue de bus tournée ailleurs", 0, bus_queue, SUD, 0, FEU_VERT, false},
        {"queue de tram", 0, tram_queue, EST, 0, FEU_VERT, true},
        {"dès que le feu est rouge, sans véhicule", 1, personne, 0, 0, FEU_VERT, true},
        {"durée du rouge pas écoulée", 1, personne, 0, 5, FEU_VERT, false},
        {"durée du rouge tout juste écoulée", 1, personne, 0, 4, FEU_VERT, true},
        {"feu requis déjà orange", 1, personne, 0, 0, FEU_ORANGE, false},
        {"feu requis rouge", 1, personne, 0, 0, FEU_ROUGE, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        banc_feux b(2, 5);
        ormelune& r = *b.reseau;
        r.redimensionner_vehicules(1);
        r.redimensionner_bus(1);
        r.redimensionner_trams(1);
        feu& rouge = b.regler(1, FEU_ROUGE, 0, c.duree_rouge);
        rouge.type_demande_vert = c.type_demande_vert;
        ajouter_feu_rouge_requis(rouge, 2);
        b.regler(2, c.etat_requis, 100);
        voie& v = r.cellule(1, 1);
        switch (c.qui) {
        case voiture: v.num_vehicule = 1; r.vehicules[0] = {1, 1, 1, uint8_t(c.direction)}; break;
        case voiture_voisine: r.cellule(0, 1).num_vehicule = 1; r.vehicules[0] = {1, 0, 1, uint8_t(c.direction)}; break;
        case bus_tete: v.num_bus = 1; r.les_bus[0].abscisse = 1; r.les_bus[0].ordonnee = 1; r.les_bus[0].direction = uint8_t(c.direction); break;
        // La tête est sur la case suivante : seule la queue attend au feu.
        case bus_queue: v.num_bus = 1; r.les_bus[0].abscisse = 2; r.les_bus[0].ordonnee = 1; r.les_bus[0].direction = uint8_t(c.direction); break;
        case tram_queue: v.num_tram = 1; r.trams[0].abscisse = 2; r.trams[0].ordonnee = 1; r.trams[0].direction = uint8_t(c.direction); break;
        case personne: break;
        }
        b.jouer_tour();
        EXPECT_EQ(rouge.vert_demande, c.attendu ? 1 : 0);
        // Un feu requis rouge donne le dégagement, qui est aussi un événement.
        if (c.etat_requis != FEU_ROUGE) {
            EXPECT_EQ(rouge.tour_evenement, c.attendu ? 5 : 0);
        }
        EXPECT_EQ(b.f(2).rouge_demande, c.attendu && c.etat_requis == FEU_VERT ? 1 : 0);
    }
}

// Un feu requis qui vient de changer ce tour-ci ne justifie une demande de vert que s'il avait
// déjà reçu une demande de rouge.
TEST(feux, un_feu_requis_qui_vient_de_changer_ne_justifie_la_demande_que_s_il_etait_sollicite) {
    for (const uint8_t deja_sollicite : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(deja_sollicite ? "sollicité" : "non sollicité");
        banc_feux b(2, 7);
        b.regler(1, FEU_VERT, 0, 0, 7).rouge_demande = deja_sollicite;
        feu& rouge = b.regler(2, FEU_ROUGE);
        rouge.type_demande_vert = 1;
        ajouter_feu_rouge_requis(rouge, 1);
        b.jouer_tour();
        EXPECT_EQ(rouge.vert_demande, deja_sollicite);
    }
}

TEST(feux, vert_demande_des_le_debut_sollicite_le_rouge_des_le_premier_tour_possible) {
    banc_feux b(2);
    feu& vert = b.regler(1, FEU_VERT, 0);
    feu& rouge = b.regler(2, FEU_ROUGE, 0, 50);
    rouge.vert_demande = 1;  // type_demande_vert 0 et aucun véhicule : seule la case cochée compte
    ajouter_feu_rouge_requis(rouge, 1);
    ajouter_prochain_vert(vert, 2);
    b.jouer_tour();
    EXPECT_EQ(vert.rouge_demande, 0) << "au tour 0, le feu vert n'a pas d'événement antérieur";
    b.jouer_tour();
    EXPECT_EQ(vert.rouge_demande, 1);
    EXPECT_EQ(vert.tour_evenement, 1);
    // Vert → orange au tour 2, rouge au tour 4 ; le feu 2 reçoit la main puisqu'il demandait le vert.
    // Au tour 5 le feu 1, sans feux requis, acquiert son propre dégagement : cet événement
    // repousse au tour 6 celui du feu 2, qui passe au vert au tour 7.
    const auto vus = b.changements(2, 10);
    EXPECT_EQ(vert.etat, FEU_ROUGE);
    ASSERT_FALSE(vus.empty());
    EXPECT_EQ(vus.front(), std::make_pair(7, int(FEU_VERT)));
}

// Le feu 2 exige le feu 3 rouge (depuis toujours) ; le feu 1 (orange) lui donne la main au tour 30.
TEST(feux, la_main_donnee_au_tour_30_fait_passer_au_vert_au_tour_31) {
    banc_feux b(3, 30, 2);
    ajouter_prochain_vert(b.regler(1, FEU_ORANGE, 0, 0, 27), 2);
    feu& suivant = b.regler(2, FEU_ROUGE, 0, 0, 3);
    ajouter_feu_rouge_requis(suivant, 3);
    b.regler(3, FEU_ROUGE, 0, 0, 12);

    b.jouer_tour();
    EXPECT_EQ(b.f(1).etat, FEU_ROUGE);
    EXPECT_EQ(suivant.tour_donne, 1);
    EXPECT_EQ(suivant.rouges_atteints, 1);
    EXPECT_EQ(suivant.tour_evenement, 30);
    EXPECT_EQ(suivant.etat, FEU_ROUGE) << "jamais de vert au tour où le dégagement est acquis";
    b.jouer_tour();
    EXPECT_EQ(suivant.etat, FEU_VERT);
    EXPECT_EQ(suivant.tour_evenement, 31);
    EXPECT_EQ(suivant.tour_donne, 0);
    EXPECT_EQ(suivant.rouges_atteints, 0);
    EXPECT_EQ(suivant.vert_demande, 0);
}

TEST(feux, un_feu_sans_feux_requis_passe_au_vert_un_tour_apres_avoir_recu_la_main) {
    banc_feux b(2, 0, 0);
    ajouter_prochain_vert(b.regler(1, FEU_ORANGE), 2);
    b.regler(2, FEU_ROUGE, 0, 0, 0);
    EXPECT_EQ(b.changements(2, 5), (std::vector<std::pair<int, int>>{{2, FEU_VERT}}));
    EXPECT_EQ(b.f(2).vert_demande, 0) << "sans feux requis, pas de demande de vert";
}

// Le feu 1 acquiert son dégagement au tour 5 (événement ce tour-ci) juste avant que le feu 2,
// en passant au rouge, ne lui donne la main : la main est perdue, et le feu 2 ne la redonne pas.
TEST(feux, la_main_n_est_pas_donnee_a_un_feu_qui_a_deja_eu_un_evenement_ce_tour) {
    banc_feux b(3, 5, 1);
    feu& attendu = b.regler(1, FEU_ROUGE, 0, 0, 2);
    ajouter_feu_rouge_requis(attendu, 3);
    ajouter_prochain_vert(b.regler(2, FEU_ORANGE, 0, 0, 3), 1);
    b.regler(3, FEU_ROUGE, 0, 0, 0);

    b.jouer_tour();
    EXPECT_EQ(b.f(2).etat, FEU_ROUGE);
    EXPECT_EQ(attendu.rouges_atteints, 1);
    EXPECT_EQ(attendu.tour_donne, 0);
    for (int i = 0; i < 100; ++i) b.jouer_tour();
    EXPECT_EQ(attendu.etat, FEU_ROUGE);
    EXPECT_EQ(attendu.tour_donne, 0);
}

// Carrefour à deux feux qui se demandent mutuellement le rouge et se passent la main.
// Réglages : durée du vert 2, du rouge 1, de l'orange 1 ; les deux demandent le vert dès
// qu'ils sont rouges et ne passent au rouge que sur demande ; le feu 1 commence vert.
class carrefour_a_deux_feux : public ::testing::Test {
protected:
    banc_feux b{2, 0, 1};

    void SetUp() override {
        for (int k = 1; k <= 2; ++k) {
            feu& l = b.regler(k, k == 1 ? FEU_VERT : FEU_ROUGE, 2, 1);
            l.type_demande_vert = 1;
            l.type_passage_rouge = 0;
            ajouter_prochain_vert(l, 3 - k);
            ajouter_feu_rouge_requis(l, 3 - k);
        }
    }

    std::string etats() const { return {lettre(b.reseau->feux[0].etat), lettre(b.reseau->feux[1].etat)}; }
};

// Table tirée à la main de l'algorithme, état de (feu 1, feu 2) à la fin de chaque tour :
//  2 : le feu 2 demande le vert, sollicite le feu 1 (rouge demandé, événement au tour 2) ;
//  5 : 5 − 2 > 2, le feu 1 passe à l'orange ; 7 : rouge, il donne la main au feu 2 ;
//  8 : le feu 1 acquiert son dégagement (événement 8), ce qui retarde celui du feu 2 au tour 9 ;
// 10 : le feu 2 passe au vert ; 11 : le feu 1 demande le vert et sollicite le feu 2 ;
// 14 : orange ; 16 : rouge, main au feu 1, dont le dégagement date du tour 8 ; 17 : le feu 1 passe au vert ;
// 18 : le feu 2 sollicite le feu 1 ; 21 : orange ; 23 : rouge ; 24, 25 : dégagements ; 26 : vert.
// Depuis le tour 10, le cycle se répète tous les 16 tours.
TEST_F(carrefour_a_deux_feux, les_feux_alternent_selon_la_table_tour_par_tour) {
    const std::vector<std::string> attendu{
        "VR", "VR", "VR", "VR", "VR", "OR", "OR", "RR", "RR", "RR",  // 0 à 9
        "RV", "RV", "RV", "RV", "RO", "RO", "RR", "VR", "VR", "VR",  // 10 à 19
        "VR", "OR", "OR", "RR", "RR", "RR", "RV",                    // 20 à 26
    };
    std::vector<std::string> vus;
    for (std::size_t t = 0; t < attendu.size(); ++t) {
        b.jouer_tour();
        vus.push_back(etats());
    }
    EXPECT_EQ(vus, attendu);
    for (int t = int(attendu.size()); t < 400; ++t) {
        b.jouer_tour();
        vus.push_back(etats());
        ASSERT_EQ(vus[std::size_t(t)], vus[std::size_t(t - 16)]) << "tour " << t;
    }
}

TEST_F(carrefour_a_deux_feux, les_deux_feux_ne_sont_jamais_ouverts_ensemble) {
    int verts_1 = 0;
    int verts_2 = 0;
    for (int t = 0; t < 1000; ++t) {
        b.jouer_tour();
        const feu& a = b.reseau->feux[0];
        const feu& c = b.reseau->feux[1];
        ASSERT_TRUE(a.etat == FEU_ROUGE || c.etat == FEU_ROUGE) << "tour " << t << " : " << etats();
        ASSERT_TRUE(a.vert_demande == 0 || a.etat == FEU_ROUGE);
        // Le rouge demandé ne s'efface qu'au passage au rouge : il reste posé pendant l'orange.
        ASSERT_TRUE(a.rouge_demande == 0 || a.etat == FEU_VERT || a.etat == FEU_ORANGE);
        verts_1 += a.etat == FEU_VERT;
        verts_2 += c.etat == FEU_VERT;
    }
    EXPECT_GT(verts_1, 200);
    EXPECT_GT(verts_2, 200);
}

// Le feu 1 passe à l'orange au tour 5 ; le feu 2, examiné ensuite, le lit encore vert (et
// sollicité) : il demande le vert. Les nouveaux états n'apparaissent qu'à la seconde phase.
TEST(feux, la_premiere_phase_lit_les_etats_du_debut_du_tour) {
    banc_feux b(2, 5);
    feu& premier = b.regler(1, FEU_VERT, 0, 0, 0);
    premier.rouge_demande = 1;
    feu& second = b.regler(2, FEU_ROUGE);
    second.type_demande_vert = 1;
    ajouter_feu_rouge_requis(second, 1);

    b.phase_avancer();
    EXPECT_EQ(premier.etat, FEU_VERT);
    EXPECT_EQ(premier.etat_suivant, FEU_ORANGE);
    EXPECT_EQ(second.vert_demande, 1);
    EXPECT_EQ(premier.rouge_demande, 1) << "pas de nouvelle demande à un feu dont l'événement est de ce tour";
    b.phase_appliquer();
    EXPECT_EQ(premier.etat, FEU_ORANGE);
}

TEST(feux, un_changement_d_etat_demande_un_seul_redessin_a_la_seconde_phase) {
    banc_feux b(3, 0, 0);
    b.regler(1, FEU_VERT).type_passage_rouge = 1;
    b.regler(2, FEU_VERT);  // ne change pas
    b.regler(3, FEU_ORANGE);
    enregistreur_affichage affichage(*b.reseau);

    b.phase_avancer();  // tour 0 : rien n'a encore duré
    b.phase_appliquer();
    EXPECT_TRUE(affichage.redessins.empty());
    ++b.reseau->tour;
    b.phase_avancer();
    EXPECT_TRUE(affichage.redessins.empty()) << "la première phase ne redessine rien";
    b.phase_appliquer();
    const std::vector<std::tuple<int, int, bool>> attendu{{1, 1, false}, {3, 1, false}};
    EXPECT_EQ(affichage.redessins, attendu);
}

TEST(feux, des_numeros_de_feu_hors_bornes_sont_ignores) {
    banc_feux b(3, 4, 0);
    feu& rouge = b.regler(1, FEU_ROUGE);
    rouge.type_demande_vert = 1;
    rouge.feux_rouges_requis = {0, -3, 99, 2};
    rouge.nb_feux_rouges_requis = 6;  // compte plus long que la liste
    b.regler(2, FEU_VERT);
    feu& orange = b.regler(3, FEU_ORANGE);
    orange.prochains_verts = {1000, 1};
    orange.nb_prochains_verts = 2;
    orange.abscisse = -1;  // non placé : pas de case à redessiner
    orange.ordonnee = -1;
    b.reseau->cellule(5, 5).feu_de(NORD) = 42;
    enregistreur_affichage affichage(*b.reseau);

    b.jouer_tour();
    EXPECT_EQ(rouge.vert_demande, 1);
    EXPECT_EQ(b.f(2).rouge_demande, 1);
    EXPECT_EQ(orange.etat, FEU_ROUGE);
    EXPECT_EQ(rouge.tour_donne, 1);
    EXPECT_TRUE(affichage.redessins.empty());
    EXPECT_TRUE(feu_ouvert(*b.reseau, b.reseau->cellule(5, 5), NORD));
    EXPECT_TRUE(feu_ouvert(*b.reseau, b.reseau->cellule(5, 5), 0));
}
