// Une partie ne demande jamais plus que sa borne : un réseau aux comptes démesurés est refusé
// avant toute allocation, avec le message de mémoire insuffisante de l'étape qui dépasserait.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "commun/reseaux_de_test.hpp"
#include "engine/preparation.hpp"
#include "files/fichier_reseau.hpp"

namespace {
std::atomic<uint64_t> octets_alloues{0};

void* allouer_espionne(std::size_t taille, std::size_t alignement) {
    octets_alloues += taille;
    const std::size_t arrondie = (taille + alignement - 1) / alignement * alignement;
    if (void* p = std::aligned_alloc(alignement, arrondie ? arrondie : alignement)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t taille) { return allouer_espionne(taille, alignof(std::max_align_t)); }
void* operator new(std::size_t taille, std::align_val_t alignement) {
    return allouer_espionne(taille, std::size_t(alignement));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace ormelune_core;

// Ce qu'on laisse allouer pendant un refus : le réseau lu et quelques textes, rien qui dépende
// du compte démesuré.
constexpr uint64_t OCTETS_D_UN_REFUS = uint64_t{8} << 20;

// La petite ville dont un champ a été changé, telle qu'un fichier la donnerait.
std::vector<uint8_t> petite_ville_avec(int32_t ormelune::*champ, int32_t valeur) {
    resultat_ouverture o = ouvrir_reseau(ormelune_tests::chemin_source("examples/petite-ville.orw"));
    EXPECT_EQ(o.statut, statut_lecture::reussie);
    (*o.reseau).*champ = valeur;
    std::vector<uint8_t> octets;
    ecrire_reseau(*o.reseau, octets);
    return octets;
}

void verifier_refus(const resultat_demarrage& r, int etape, const std::string& texte_etat) {
    EXPECT_FALSE(r.reussi);
    EXPECT_EQ(r.etape, etape);
    EXPECT_EQ(r.texte_etat, texte_etat);
    EXPECT_EQ(r.message.texte, "Mémoire insuffisante !");
    EXPECT_EQ(r.message.titre, "Erreur inattendue");
    EXPECT_EQ(r.message.icone, icone_message::erreur);
}

// Rien de la partie n'a été construit : ni table, ni élément mobile, ni historique.
void verifier_rien_de_construit(const ormelune& r) {
    EXPECT_TRUE(r.vehicules.empty());
    EXPECT_TRUE(r.pietons.empty());
    EXPECT_TRUE(r.historique.empty());
    EXPECT_EQ(r.simulation_preparee, 0);
    for (const voie& v : r.cases)
        if (v.distances_etapes.presente() || v.attente_trajets.presente() || v.distances_arrets_tram.presente()) {
            ADD_FAILURE() << "table allouée sur la case " << r.indice_case(v);
            return;
        }
}

TEST(memoire, un_fichier_aux_comptes_demesures_est_refuse_sans_rien_allouer_de_sa_taille) {
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    const struct {
        const char* nom;
        int32_t ormelune::*champ;
        int32_t valeur;
        int etape;
        const char* texte_etat;
    } cas[] = {
        {"historique de deux milliards de tours", &ormelune::nb_tours_statistiques, 2'000'000'000, 16, ""},
        {"301 924 402 véhicules", &ormelune::nb_vehicules, 301'924'402, 9, "Préparation des véhicules..."},
        {"deux milliards de piétons", &ormelune::nb_pietons, 2'000'000'000, 12, "Préparation des piétons..."},
        {"le plus grand historique", &ormelune::nb_tours_statistiques, MAX, 16, ""},
        {"le plus grand nombre de véhicules", &ormelune::nb_vehicules, MAX, 9, "Préparation des véhicules..."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::vector<uint8_t> octets = petite_ville_avec(c.champ, c.valeur);
        octets_alloues = 0;
        resultat_ouverture o = lire_reseau_octets(octets);
        ASSERT_EQ(o.statut, statut_lecture::reussie);
        ASSERT_EQ((*o.reseau).*c.champ, c.valeur);
        verifier_refus(preparer_partie(*o.reseau), c.etape, c.texte_etat);
        EXPECT_LT(octets_alloues.load(), OCTETS_D_UN_REFUS);
        verifier_rien_de_construit(*o.reseau);
    }
}

// Appelées seules, hors de la suite de démarrage, les opérations gardent leur propre borne.
TEST(memoire, chaque_operation_refuse_seule_ce_qui_depasse_la_borne) {
    resultat_ouverture o = ouvrir_reseau(ormelune_tests::chemin_source("examples/petite-ville.orw"));
    ASSERT_EQ(o.statut, statut_lecture::reussie);
    ormelune& r = *o.reseau;
    r.nb_tours_statistiques = 2'000'000'000;
    r.nb_vehicules = 301'924'402;
    r.nb_pietons = 2'000'000'000;
    octets_alloues = 0;
    verifier_refus(commencer_historique(r), 16, "");
    EXPECT_FALSE(creer_historique(r));
    EXPECT_FALSE(preparer_vehicules(r));
    EXPECT_FALSE(preparer_pietons(r));
    EXPECT_LT(octets_alloues.load(), OCTETS_D_UN_REFUS);
    verifier_rien_de_construit(r);

    // Autant d'étapes que de place pour les tables de distances de la petite ville, ou presque.
    r.nb_vehicules = 120;
    r.redimensionner_etapes(400'000);
    octets_alloues = 0;
    EXPECT_FALSE(preparer_tables_distances(r));
    EXPECT_FALSE(preparer_statistiques(r));
    EXPECT_LT(octets_alloues.load(), OCTETS_D_UN_REFUS);
    verifier_rien_de_construit(r);
}

// La borne vaut pour la partie entière : deux demandes qui passent chacune échouent ensemble,
// à l'étape de la seconde ; et les tables comptent comme le reste.
TEST(memoire, la_borne_porte_sur_le_total_de_la_partie_et_designe_l_etape_qui_la_franchit) {
    const uint64_t six_dixiemes = OCTETS_MAX_PARTIE / 10 * 6;
    const struct {
        const char* nom;
        int nb_etapes;
        uint64_t vehicules;
        uint64_t tours;
        int etape;
        const char* texte_etat;
    } cas[] = {
        {"véhicules et historique de six dixièmes chacun", 6, six_dixiemes / sizeof(vehicule),
         six_dixiemes / sizeof(releve_tour), 16, ""},
        {"véhicules de douze dixièmes", 6, 2 * six_dixiemes / sizeof(vehicule), 100, 9, "Préparation des véhicules..."},
        {"statistiques de 5 000 étapes", 5'000, 120, 100, 4, "Préparation des statistiques de fluidité et de trafic..."},
        {"distances de 400 000 étapes", 400'000, 120, 100, 3, "Préparation du calcul des distances..."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        resultat_ouverture o = ouvrir_reseau(ormelune_tests::chemin_source("examples/petite-ville.orw"));
        ASSERT_EQ(o.statut, statut_lecture::reussie);
        ormelune& r = *o.reseau;
        // Toutes les étapes sur la case de la première : la validation les accepte.
        const etape premiere = r.etapes[0];
        ASSERT_EQ(r.redimensionner_etapes(c.nb_etapes), c.nb_etapes);
        for (etape& e : r.etapes) {
            e.abscisse = premiere.abscisse;
            e.ordonnee = premiere.ordonnee;
        }
        r.nb_vehicules = int32_t(c.vehicules);
        r.nb_tours_statistiques = int32_t(c.tours);
        octets_alloues = 0;
        verifier_refus(preparer_partie(r), c.etape, c.texte_etat);
        EXPECT_LT(octets_alloues.load(), OCTETS_D_UN_REFUS);
        verifier_rien_de_construit(r);
    }
}

}  // namespace
