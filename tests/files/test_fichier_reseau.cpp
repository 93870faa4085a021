// Fichiers de réseau : dispositions 512, 768 et 848 octet par octet, fichiers abîmés ou hostiles,
// minimums maintenus à l'ouverture, enregistrement qui n'abîme jamais l'ancien fichier.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <sys/resource.h>

#include "files/fichier_reseau.hpp"

using namespace ormelune_core;
namespace fs = std::filesystem;

// La plus grande allocation demandée pendant un suivi : un compte hostile ne doit rien réserver
// de démesuré, même quand le système aurait refusé la mémoire.
namespace {
// The replaced operator new serves the whole test program, so recording stays off except while the
// reader is being measured. Neither variable is synchronised: the measured code must run on one
// thread.
bool suivi_allocations = false;
std::size_t plus_grande_allocation = 0;
}  // namespace

// Hors ligne : vues en ligne, ces paires malloc/free passent pour dépareillées aux yeux de gcc.
[[gnu::noinline]] void* operator new(std::size_t taille) {
    // The size is noted before malloc is called, so a request that fails counts as much as one
    // that succeeds. Array new ends up here too, since its default form calls this operator.
    if (suivi_allocations && taille > plus_grande_allocation) plus_grande_allocation = taille;
    // malloc(0) may return null, which would be taken for a lack of memory; asking for one byte
    // gives an empty request a valid pointer.
    if (void* p = std::malloc(taille == 0 ? 1 : taille)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A cell of layout 848 takes 8 bytes of coordinates, 1 + 1 + 4 for directions, tram track and
// stage, 2 for tout_droit and passage_pietons, 5 for the bus fields, 4 for the tram stop and 4 x 5
// for the directions' priorities and lights: 45. Without the tram fields it takes 40, and without
// the bus fields as well 35.
constexpr std::size_t TAILLE_CASES_848 = std::size_t(NB_CASES) * 45;

class image {
public:
    image& entier(int32_t v) {
        // Integers are stored least significant byte first. Converting to unsigned keeps the sign
        // out of the shifts: -3 becomes FD FF FF FF.
        const auto u = static_cast<uint32_t>(v);
        octets.insert(octets.end(), {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)});
        return *this;
    }
    image& entiers(std::initializer_list<int32_t> valeurs) {
        for (int32_t v : valeurs) entier(v);
        return *this;
    }
    image& octet(uint8_t v) {
        octets.push_back(v);
        return *this;
    }
    std::vector<uint8_t> octets;
};

// Overwrites four bytes in place, in the same byte order as image::entier, so the length and the
// later offsets do not change. The caller guarantees that position + 4 does not pass the end.
void ecrire_entier(std::vector<uint8_t>& octets, std::size_t position, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (std::size_t k = 0; k < 4; ++k) octets[position + k] = uint8_t(u >> (8 * k));
}

// Valeurs des cases de l'image : elles dépendent de la place, pour qu'un décalage se voie.
uint8_t octet_case(std::size_t i, int k) { return uint8_t((i * 7 + std::size_t(k) * 13) % 251); }
// i is the cell and k the field. Cell 2 with k = 3 gives 62 + 3000 = 3062, and octet_case(2, 5)
// gives (14 + 65) % 251 = 79.
int32_t entier_case(std::size_t i, int k) { return int32_t(i * 31 + std::size_t(k) * 1000); }

// Un réseau composé à la main dans la disposition voulue. Avec numeros_faux, le fichier porte
// des numéros que le lecteur doit remplacer par les rangs.
std::vector<uint8_t> image_reseau(int32_t version, bool numeros_faux) {
    // Each layout adds to the one before: bus fields from 768 on, tram fields from 848 on. The
    // flags are tested in many places because the new fields sit between the older ones instead of
    // following them at the end.
    const bool bus = version >= 768;
    const bool tram = version >= 848;
    // With numeros_faux, rank 1 is stored as 78, which is no rank in this network, so a reader
    // that kept the stored number would be noticed.
    const auto numero = [&](int32_t rang) { return numeros_faux ? 77 + rang : rang; };
    image f;
    // Layout 512 has no version field: nb_feux lies at offset 0 there and at offset 4 in the later
    // layouts.
    if (bus) f.entier(version);
    f.entiers({2, 3, 40, 8});
    if (bus) f.entiers({2, 1});
    if (tram) f.entiers({1, 1});
    f.entiers({6, 2, 7, 11, 4, 50}).octet(1).octet(0).entiers({2, 3, 45});
    if (bus) f.entiers({6, 55, 20, 80, 4, 30});
    // The header of layout 848 ends with this line: 36 bytes of version and counts, 24 + 2 + 12 of
    // common settings, then 24 for bus and 24 for tram make 122, the offset of the first light.
    if (tram) f.entiers({7, 60, 15, 90, 5, 35});
    // Feu 1 : un prochain vert, deux feux rouges requis. Feu 2 : compte négatif, aucune entrée.
    f.entiers({numero(1), 10, 5, EST}).octet(1).entiers({1, 2}).octet(1).octet(0).entiers({4, 6}).octet(1).octet(0);
    // The lists come right after the 37-byte record of their own light, not after the whole table:
    // next green 2, then required reds 2 and 9. No light 9 exists here, and the reader is expected
    // to keep the value as stored.
    f.entiers({2, 2, 9});
    // No entry stands behind the count of -3, so the stages follow this record at once.
    f.entiers({numero(2), 11, 6, SUD}).octet(3).entiers({-3, 0}).octet(0).octet(1).entiers({2, 3}).octet(0).octet(1);
    f.entiers({numero(1), 0, 0, numero(2), 20, 30, numero(3), -1, -1});
    // A stop takes 61 bytes: number and position (12), nine one-byte flags for the lines that
    // serve it, the number of lines (4) and nine line numbers (36).
    const auto arret = [&](int32_t rang, int32_t x, int32_t y) {
        f.entiers({numero(rang), x, y});
        for (int k = 0; k < 9; ++k) f.octet(k == 0 ? 1 : 0);
        f.entier(1).entiers({1, 0, 0, 0, 0, 0, 0, 0, 0});
    };
    // Nine lines are written whatever the header's line count says, each with its number, its
    // count of stops and nine stop slots: 9 x 11 x 4 = 396 bytes.
    const auto lignes = [&]() {
        f.entiers({numero(1), 2, 1, 2, 0, 0, 0, 0, 0, 0, 0});
        for (int32_t k = 2; k <= 9; ++k) f.entiers({numero(k), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    };
    if (bus) {
        f.entiers({3, 4});
        arret(1, 7, 8);
        arret(2, 12, 8);
        lignes();
    }
    if (tram) {
        arret(1, 9, 9);
        lignes();
    }
    // Cells are stored column by column: the abscissa is i / NB_LIGNES and the ordinate is the
    // remainder, so the ordinate changes fastest.
    for (std::size_t i = 0; i < std::size_t(NB_CASES); ++i) {
        f.entiers({int32_t(i / NB_LIGNES), int32_t(i % NB_LIGNES)}).octet(octet_case(i, 0));
        if (tram) f.octet(octet_case(i, 1));
        f.entier(entier_case(i, 0)).octet(octet_case(i, 2)).octet(octet_case(i, 3));
        if (bus) f.octet(octet_case(i, 4)).entier(entier_case(i, 1));
        if (tram) f.entier(entier_case(i, 2));
        // For each of the four directions the priority byte is followed by the light number, so
        // the arrays priorite and num_feu are interleaved in the file.
        for (int d = 0; d < 4; ++d) f.octet(octet_case(i, 5 + d)).entier(entier_case(i, 3 + d));
    }
    return f.octets;
}

// Ce que le lecteur doit avoir rempli depuis image_reseau ; ce qu'une disposition n'a pas garde
// la valeur d'un conteneur neuf.
void verifier_image_lue(const ormelune& r, int32_t disposition) {
    // The caller passes the layout, not the stored version: 800 and 847 are checked as 768. A
    // failed ASSERT leaves only this function, so the calling test goes on to its next case.
    const bool bus = disposition >= 768;
    const bool tram = disposition >= 848;
    EXPECT_EQ(r.nb_feux, 2);
    EXPECT_EQ(r.nb_etapes, 3);
    EXPECT_EQ(r.nb_vehicules, 40);
    EXPECT_EQ(r.nb_pietons, 8);
    EXPECT_EQ(r.nb_arrets_bus, bus ? 2 : 0);
    EXPECT_EQ(r.nb_lignes_bus, bus ? 1 : 0);
    EXPECT_EQ(r.nb_arrets_tram, tram ? 1 : 0);
    EXPECT_EQ(r.nb_lignes_tram, tram ? 1 : 0);
    EXPECT_EQ((std::array{r.duree_feu_vert, r.duree_feu_orange, r.duree_feu_rouge, r.attente_avant_choix,
                          r.nb_tours_par_seconde, r.nb_tours_statistiques}),
              (std::array{6, 2, 7, 11, 4, 50}));
    EXPECT_EQ(r.quadrillage_statistiques, 1);
    EXPECT_EQ(r.type_statistique, 0);
    EXPECT_EQ((std::array{r.nb_vitesses, r.nb_cases_max_passage_pietons, r.proba_passage_pietons}),
              (std::array{2, 3, 45}));
    const std::array parametres_bus{r.nb_cases_max_arret_bus, r.proba_dir_arret_bus, r.proba_arret_demande_bus,
                                    r.nb_max_personnes_bus, r.nb_tours_stop_arret_bus, r.nb_max_tours_attente_bus};
    const std::array parametres_tram{r.nb_cases_max_arret_tram, r.proba_dir_arret_tram, r.proba_arret_demande_tram,
                                     r.nb_max_personnes_tram, r.nb_tours_stop_arret_tram, r.nb_max_tours_attente_tram};
    constexpr std::array neufs{5, 50, 25, 100, 3, 25};
    EXPECT_EQ(parametres_bus, (bus ? std::array{6, 55, 20, 80, 4, 30} : neufs));
    EXPECT_EQ(parametres_tram, (tram ? std::array{7, 60, 15, 90, 5, 35} : neufs));
    EXPECT_EQ(r.tour, 0);
    EXPECT_EQ(r.simulation_preparee, 0);

    ASSERT_EQ(r.feux.size(), 2u);
    const feu& f1 = r.feux[0];
    EXPECT_EQ((std::array{f1.numero, f1.abscisse, f1.ordonnee, f1.direction, f1.duree_rouge, f1.duree_vert}),
              (std::array{1, 10, 5, EST, 4, 6}));
    EXPECT_EQ((std::array{f1.etat, f1.type_demande_vert, f1.type_passage_rouge, f1.vert_demande, f1.rouge_demande}),
              (std::array<uint8_t, 5>{1, 1, 0, 1, 0}));
    EXPECT_EQ(f1.nb_prochains_verts, 1);
    EXPECT_EQ(f1.nb_feux_rouges_requis, 2);
    EXPECT_EQ(f1.prochains_verts, std::vector<int32_t>{2});
    EXPECT_EQ(f1.feux_rouges_requis, (std::vector<int32_t>{2, 9}));
    const feu& f2 = r.feux[1];
    EXPECT_EQ((std::array{f2.numero, f2.abscisse, f2.ordonnee, f2.direction, f2.duree_rouge, f2.duree_vert}),
              (std::array{2, 11, 6, SUD, 2, 3}));
    EXPECT_EQ((std::array{f2.etat, f2.type_demande_vert, f2.type_passage_rouge, f2.vert_demande, f2.rouge_demande}),
              (std::array<uint8_t, 5>{3, 0, 1, 0, 1}));
    // The negative count is kept as stored while the list stays empty, which lets the writer give
    // the same bytes back. Code that walks the list has to rely on the vector's size, not on this
    // count.
    EXPECT_EQ(f2.nb_prochains_verts, -3);
    EXPECT_EQ(f2.nb_feux_rouges_requis, 0);
    EXPECT_TRUE(f2.prochains_verts.empty());
    EXPECT_TRUE(f2.feux_rouges_requis.empty());

    ASSERT_EQ(r.etapes.size(), 3u);
    EXPECT_EQ((std::array{r.etapes[0].numero, r.etapes[1].numero, r.etapes[2].numero}), (std::array{1, 2, 3}));
    EXPECT_EQ((std::array{r.etapes[1].abscisse, r.etapes[1].ordonnee}), (std::array{20, 30}));
    EXPECT_FALSE(ormelune::est_place(r.etapes[2]));
    // Opening restores the counts of 40 vehicles and 8 pedestrians but creates none of the
    // objects; the vectors stay empty.
    EXPECT_TRUE(r.vehicules.empty());
    EXPECT_TRUE(r.pietons.empty());

    EXPECT_EQ((std::array{r.depot.abscisse, r.depot.ordonnee}), (bus ? std::array{3, 4} : std::array{-1, -1}));
    ASSERT_EQ(r.arrets_bus.size(), bus ? 2u : 0u);
    ASSERT_EQ(r.arrets_tram.size(), tram ? 1u : 0u);
    if (bus) {
        EXPECT_EQ((std::array{r.arrets_bus[1].numero, r.arrets_bus[1].abscisse, r.arrets_bus[1].ordonnee,
                              r.arrets_bus[1].nb_lignes, r.arrets_bus[1].lignes[0]}),
                  (std::array{2, 12, 8, 1, 1}));
        EXPECT_EQ(r.arrets_bus[1].dessert_ligne[0], 1);
    }
    if (tram) {
        EXPECT_EQ((std::array{r.arrets_tram[0].numero, r.arrets_tram[0].abscisse}), (std::array{1, 9}));
    }
    for (const auto* lignes : {&r.lignes_bus, &r.lignes_tram}) {
        const bool lue = lignes == &r.lignes_bus ? bus : tram;
        for (std::size_t k = 0; k < 9; ++k) EXPECT_EQ((*lignes)[k].numero, int32_t(k) + 1);
        EXPECT_EQ((*lignes)[0].nb_arrets, lue ? 2 : 0);
        EXPECT_EQ((*lignes)[0].arrets[1], lue ? 2 : 0);
        EXPECT_EQ((*lignes)[1].nb_arrets, 0);
    }

    // The check stops at the first bad cell, because a shift of one byte spoils the cells after it
    // as well and would flood the output.
    for (std::size_t i = 0; i < std::size_t(NB_CASES); ++i) {
        const voie& v = r.cases[i];
        const bool juste = v.abscisse == int32_t(i / NB_LIGNES) && v.ordonnee == int32_t(i % NB_LIGNES) &&
                           v.directions == octet_case(i, 0) && v.voie_tram == (tram ? octet_case(i, 1) : 0) &&
                           v.num_etape == entier_case(i, 0) && v.tout_droit == octet_case(i, 2) &&
                           v.passage_pietons == octet_case(i, 3) && v.passage_bus == (bus ? octet_case(i, 4) : 0) &&
                           v.num_arret_bus == (bus ? entier_case(i, 1) : 0) &&
                           v.num_arret_tram == (tram ? entier_case(i, 2) : 0) &&
                           v.priorite == (std::array{octet_case(i, 5), octet_case(i, 6), octet_case(i, 7),
                                                     octet_case(i, 8)}) &&
                           v.num_feu == (std::array{entier_case(i, 3), entier_case(i, 4), entier_case(i, 5),
                                                    entier_case(i, 6)});
        if (!juste) {
            ADD_FAILURE() << "case " << i << " mal lue";
            return;
        }
    }
}

struct cas_disposition {
    const char* nom;
    int32_t version;
    int32_t disposition;
};

constexpr cas_disposition DISPOSITIONS[] = {
    {"disposition 512", 512, 512},
    {"disposition 768", 768, 768},
    {"800 se lit comme 768", 800, 768},
    {"847 se lit comme 768", 847, 768},
    {"disposition 848", 848, 848},
};

TEST(fichier_reseau, chaque_disposition_se_lit_champ_par_champ_et_renumerote_les_elements) {
    // The images carry false numbers from 78 up, so the ranks that verifier_image_lue expects can
    // only come from the reader. The version is reported as stored, and as 512 for the layout that
    // has no version field.
    for (const cas_disposition& cas : DISPOSITIONS) {
        SCOPED_TRACE(cas.nom);
        const auto octets = image_reseau(cas.version, true);
        const resultat_ouverture r = lire_reseau_octets(octets);
        ASSERT_EQ(r.statut, statut_lecture::reussie);
        EXPECT_EQ(r.version, cas.version);
        verifier_image_lue(*r.reseau, cas.disposition);
    }
}

TEST(fichier_reseau, l_ecriture_rend_octet_pour_octet_une_image_848_composee_a_la_main) {
    // The image needs true ranks, since reading would turn a stored 78 into 1 and the bytes would
    // differ. Being made by hand, it also reveals an error that reader and writer share.
    const auto octets = image_reseau(848, false);
    const resultat_ouverture r = lire_reseau_octets(octets);
    ASSERT_EQ(r.statut, statut_lecture::reussie);
    std::vector<uint8_t> ecrits;
    ecrire_reseau(*r.reseau, ecrits);
    EXPECT_TRUE(ecrits == octets);
}

// Un réseau construit par les opérations du modèle, avec des éléments placés ou non.
std::unique_ptr<ormelune> reseau_edite() {
    // Some lights, stages and stops stay unplaced so that the round trip covers both states. The
    // 120 vehicles expected after reading are not set in this function; they come with the
    // container.
    auto r = std::make_unique<ormelune>(true);
    r->redimensionner_feux(3);
    r->placer_feu(r->feux[0], 4, 4, NORD);
    ajouter_prochain_vert(r->feux[0], 2);
    ajouter_feu_rouge_requis(r->feux[0], 3);
    ajouter_feu_rouge_requis(r->feux[0], 2);
    ajouter_prochain_vert(r->feux[2], 1);
    r->redimensionner_etapes(2);
    r->placer_etape(r->etapes[1], 40, 50);
    r->redimensionner_arrets_bus(2);
    r->redimensionner_arrets_tram(3);
    r->arrets_tram[2].abscisse = 60;
    r->arrets_tram[2].ordonnee = 61;
    placer_depot(r->depot, 1, 2);
    r->lignes_tram[8].nb_arrets = 1;
    r->lignes_tram[8].arrets[0] = 3;
    r->nb_max_personnes_tram = 42;
    r->cellule(98, 62).directions = 15;
    r->cellule(98, 62).num_feu[3] = 1;
    r->cellule(0, 0).voie_tram = TRAM_EST_OUEST;
    return r;
}

TEST(fichier_reseau, ecrire_lire_puis_reecrire_donne_les_memes_octets_et_la_taille_attendue) {
    const auto r = reseau_edite();
    std::vector<uint8_t> premiere;
    ecrire_reseau(*r, premiere);
    const std::size_t entrees = 3 + 1;
    // Header 122, lights 37 each plus 4 per list entry, stages 12, depot 8, stops 61 and two line
    // tables of 396: 1378 bytes before the cells.
    EXPECT_EQ(premiere.size(), 122 + 37 * 3 + 4 * entrees + 12 * 2 + 8 + 61 * 2 + 396 + 61 * 3 + 396 + TAILLE_CASES_848);

    const resultat_ouverture lu = lire_reseau_octets(premiere);
    ASSERT_EQ(lu.statut, statut_lecture::reussie);
    EXPECT_EQ(lu.version, 848);
    std::vector<uint8_t> seconde;
    ecrire_reseau(*lu.reseau, seconde);
    EXPECT_TRUE(seconde == premiere);
    EXPECT_EQ(lu.reseau->nb_vehicules, 120);
    EXPECT_EQ(lu.reseau->feux[0].feux_rouges_requis, (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(lu.reseau->arrets_tram[2].abscisse, 60);
}

TEST(fichier_reseau, une_version_posterieure_est_refusee_avant_toute_lecture) {
    for (const int32_t version : {849, 900, 2'000'000'000}) {
        SCOPED_TRACE(version);
        // Rien ne suit la version : lire plus loin échouerait en données abîmées.
        const auto octets = image().entier(version).octets;
        const resultat_ouverture r = lire_reseau_octets(octets);
        EXPECT_EQ(r.statut, statut_lecture::version_ulterieure);
        EXPECT_EQ(r.version, version);
        EXPECT_EQ(r.reseau->nb_feux, 0);
    }
}

TEST(fichier_reseau, tout_fichier_tronque_est_refuse) {
    for (const int32_t version : {512, 768, 848}) {
        SCOPED_TRACE(version);
        const auto octets = image_reseau(version, false);
        const std::size_t taille_case = version == 848 ? 45 : version == 768 ? 40 : 35;
        const std::size_t debut_cases = octets.size() - std::size_t(NB_CASES) * taille_case;
        std::vector<std::size_t> coupures;
        // Each length is tried through the header, the elements and the first two cells. In the
        // uniform cell block, the step of 997, a prime, makes the cuts drift through the record
        // instead of falling on the same field; the last two cells are then cut at each byte.
        for (std::size_t n = 0; n <= debut_cases + 2 * taille_case; ++n) coupures.push_back(n);
        for (std::size_t n = debut_cases + 2 * taille_case; n < octets.size(); n += 997) coupures.push_back(n);
        for (std::size_t n = octets.size() - 2 * taille_case; n < octets.size(); ++n) coupures.push_back(n);
        for (const std::size_t n : coupures) {
            const resultat_ouverture r = lire_reseau_octets(std::span(octets).first(n));
            if (r.statut != statut_lecture::donnees_erronees) {
                ADD_FAILURE() << "préfixe de " << n << " octets accepté";
                break;
            }
        }
        EXPECT_EQ(lire_reseau_octets(octets).statut, statut_lecture::reussie);
    }
}

// Each case replaces one integer in a well-formed image and may then shorten it. Positions count
// from the first byte and depend on the layout: nb_etapes is at 8 in layout 848 but at 4 in layout
// 512.
struct cas_hostile {
    const char* nom;
    int32_t version;
    std::size_t position;  // entier remplacé dans l'image
    int32_t valeur;
    std::size_t taille;    // 0 : l'image entière
};

// Positions dans l'image 848 : 4 nb_feux, 8 nb_etapes, 20 nb_arrets_bus, 28 nb_arrets_tram ;
// 122 + 17 et 122 + 21 les comptes des listes du premier feu.
constexpr cas_hostile HOSTILES[] = {
    {"deux milliards de feux dans 200 octets", 848, 4, 2'000'000'000, 200},
    {"deux milliards de feux", 848, 4, 2'000'000'000, 0},
    {"nombre de feux négatif", 848, 4, -1, 0},
    {"nombre d'étapes négatif", 848, 8, -5, 0},
    {"deux milliards d'étapes", 848, 8, 2'000'000'000, 0},
    {"deux milliards d'arrêts de bus", 848, 20, 2'000'000'000, 0},
    {"nombre d'arrêts de tram négatif", 848, 28, -1, 0},
    {"liste de prochains verts démesurée", 848, 122 + 17, 2'000'000'000, 0},
    {"liste de feux rouges requis démesurée", 848, 122 + 21, 2'147'483'647, 0},
    {"disposition 512, feux négatifs", 512, 0, -7, 0},
    {"disposition 512, deux milliards d'étapes", 512, 4, 2'000'000'000, 0},
    {"disposition 768, deux milliards d'arrêts", 768, 20, 2'000'000'000, 0},
};

void verifier_refus_sans_grande_allocation(const std::vector<uint8_t>& octets) {
    // The network and the source are built before recording starts, so their own allocations do
    // not count against the reader.
    ormelune reseau(false);
    source_memoire source(octets);
    plus_grande_allocation = 0;
    suivi_allocations = true;
    int32_t version = 0;
    const bool lu = lire_reseau(reseau, source, {}, &version);
    suivi_allocations = false;
    EXPECT_FALSE(lu);
    EXPECT_LE(version, 848);
    // The bound of 65,536 bytes leaves room for ordinary work but lies far below two billion
    // elements, even at one byte each.
    EXPECT_LT(plus_grande_allocation, std::size_t(1) << 16);
}

TEST(fichier_reseau, un_compte_hostile_est_refuse_sans_allocation_demesuree) {
    for (const cas_hostile& cas : HOSTILES) {
        SCOPED_TRACE(cas.nom);
        auto octets = image_reseau(cas.version, false);
        ecrire_entier(octets, cas.position, cas.valeur);
        if (cas.taille != 0) octets.resize(cas.taille);
        verifier_refus_sans_grande_allocation(octets);
    }
}

TEST(fichier_reseau, deux_listes_dont_la_somme_des_comptes_deborde_sont_refusees) {
    auto octets = image_reseau(848, false);
    // Each count alone exceeds the file. Their sum, 4,294,967,294, reads as -2 in 32 signed bits,
    // so a check on a 32-bit sum could accept them; the counts need separate checks or a wider
    // type.
    ecrire_entier(octets, 122 + 17, 2'147'483'647);
    ecrire_entier(octets, 122 + 21, 2'147'483'647);
    verifier_refus_sans_grande_allocation(octets);
}

// Les comptes maintenus sont donnés à la lecture ; chaque test a les siens.
class minimums_maintenus : public ::testing::Test {
protected:
    minimums_ouverture minimums;
};

TEST_F(minimums_maintenus, les_tableaux_grandissent_jusqu_au_minimum_avec_des_elements_neufs_numerotes) {
    ormelune source(false);
    source.redimensionner_feux(30);
    for (int i = 0; i < 30; ++i) source.placer_feu(source.feux[std::size_t(i)], i, 0, EST);
    std::vector<uint8_t> octets;
    ecrire_reseau(source, octets);

    minimums = minimums_ouverture{.maintenus_a_l_ouverture = 1, .minimum_feux = 50, .minimum_etapes = 1,
                                    .minimum_vehicules = 200, .minimum_pietons = 3, .minimum_arrets_bus = 4,
                                    .minimum_arrets_tram = 2};
    const resultat_ouverture r = lire_reseau_octets(octets, minimums);
    ASSERT_EQ(r.statut, statut_lecture::reussie);
    const ormelune& lu = *r.reseau;
    EXPECT_EQ(lu.nb_feux, 50);
    ASSERT_EQ(lu.feux.size(), 50u);
    for (std::size_t i = 0; i < 50; ++i) {
        EXPECT_EQ(lu.feux[i].numero, int32_t(i) + 1);
        // Lights 1 to 30 come from the file and are placed; 31 to 50 are added behind them, with
        // numbers that follow on but no position.
        EXPECT_EQ(ormelune::feu_place(lu.feux[i]), i < 30) << "feu " << i + 1;
    }
    EXPECT_EQ(lu.nb_etapes, 1);
    EXPECT_EQ(lu.nb_vehicules, 200);
    EXPECT_EQ(lu.nb_pietons, 3);
    // For vehicles and pedestrians a minimum raises only the count; no object is created at
    // opening.
    EXPECT_TRUE(lu.vehicules.empty());
    EXPECT_EQ(lu.nb_arrets_bus, 4);
    ASSERT_EQ(lu.arrets_bus.size(), 4u);
    EXPECT_FALSE(ormelune::est_place(lu.arrets_bus[3]));
    EXPECT_EQ(lu.arrets_bus[3].numero, 4);
    EXPECT_EQ(lu.nb_arrets_tram, 2);
    EXPECT_EQ(lu.arrets_tram.size(), 2u);
}

TEST_F(minimums_maintenus, un_minimum_plus_petit_ne_retire_rien) {
    minimums = minimums_ouverture{.maintenus_a_l_ouverture = 1, .minimum_feux = 1, .minimum_etapes = 1};
    const resultat_ouverture r = lire_reseau_octets(image_reseau(848, false), minimums);
    ASSERT_EQ(r.statut, statut_lecture::reussie);
    EXPECT_EQ(r.reseau->nb_feux, 2);
    EXPECT_EQ(r.reseau->nb_etapes, 3);
    EXPECT_EQ(r.reseau->nb_vehicules, 40);
}

// Une disposition sans arrêts ne laisse pas un compte d'arrêts sans tableau derrière lui.
TEST_F(minimums_maintenus, une_disposition_sans_arrets_recoit_les_arrets_maintenus) {
    minimums = minimums_ouverture{.maintenus_a_l_ouverture = 1, .minimum_arrets_bus = 4, .minimum_arrets_tram = 2};
    for (const int32_t version : {512, 768}) {
        SCOPED_TRACE(version);
        const resultat_ouverture r = lire_reseau_octets(image_reseau(version, false), minimums);
        ASSERT_EQ(r.statut, statut_lecture::reussie);
        // Layout 512 brings no bus stops and 768 brings 2, so both end at 4. Count and vector size
        // must agree, or a loop over the count would run past the vector.
        EXPECT_EQ(r.reseau->nb_arrets_bus, std::max(4, version == 768 ? 2 : 0));
        EXPECT_EQ(r.reseau->arrets_bus.size(), std::size_t(r.reseau->nb_arrets_bus));
        EXPECT_EQ(r.reseau->nb_arrets_tram, 2);
        EXPECT_EQ(r.reseau->arrets_tram.size(), 2u);
    }
}

class dossier_temporaire : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in the buffer it receives, so the template must be a
        // modifiable string, and the path is taken from it only after the call.
        std::string modele = (fs::temp_directory_path() / "ormelune-fichiers-XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        dossier = modele;
    }
    void TearDown() override { fs::remove_all(dossier); }

    static std::vector<uint8_t> contenu(const fs::path& chemin) {
        std::ifstream f(chemin, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    static void ecrire(const fs::path& chemin, const std::vector<uint8_t>& octets) {
        std::ofstream f(chemin, std::ios::binary);
        f.write(reinterpret_cast<const char*>(octets.data()), std::streamsize(octets.size()));
    }
    // The order of a directory listing is not specified, hence the sort. The tests compare the
    // whole list, so a leftover temporary file shows up whatever its name.
    std::vector<std::string> fichiers() const {
        std::vector<std::string> noms;
        for (const auto& e : fs::directory_iterator(dossier)) noms.push_back(e.path().filename().string());
        std::sort(noms.begin(), noms.end());
        return noms;
    }

    fs::path dossier;
};

TEST_F(dossier_temporaire, enregistrer_remplace_le_fichier_en_gardant_ses_droits_et_sans_reste) {
    const fs::path chemin = dossier / "reseau.orw";
    ecrire(chemin, {1, 2, 3});
    // The rights are set explicitly after the file is created, so the umask has no influence on
    // them and the later comparison has a known value.
    fs::permissions(chemin, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const auto r = reseau_edite();
    ASSERT_TRUE(enregistrer_reseau(*r, chemin.string()));

    std::vector<uint8_t> attendus;
    ecrire_reseau(*r, attendus);
    EXPECT_TRUE(contenu(chemin) == attendus);
    EXPECT_EQ(fs::status(chemin).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fichiers(), std::vector<std::string>{"reseau.orw"});

    const resultat_ouverture relu = ouvrir_reseau(chemin.string());
    ASSERT_EQ(relu.statut, statut_lecture::reussie);
    EXPECT_EQ(relu.reseau->nb_arrets_tram, 3);
}

TEST_F(dossier_temporaire, un_enregistrement_qui_echoue_en_ecrivant_laisse_l_ancien_fichier_intact) {
    const fs::path chemin = dossier / "reseau.orw";
    const std::vector<uint8_t> ancien{'a', 'n', 'c', 'i', 'e', 'n'};
    ecrire(chemin, ancien);
    // Les tests tournent en root : seule une limite de taille de fichier fait échouer l'écriture.
    rlimit avant{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &avant), 0);
    // Passing the size limit raises SIGXFSZ, which ends the process by default. Once ignored, it
    // lets the write return an error instead, so this must be in place before the limit drops.
    const auto gestionnaire = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, so the old value can be restored. The cells alone need far
    // more than 4096 bytes, so the failure comes while writing, after the file has been created.
    rlimit limite = avant;
    limite.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    const statut_enregistrement statut = enregistrer_reseau_statut(*reseau_edite(), chemin.string());
    // Limit and signal handler are restored before the checks, so nothing written afterwards, test
    // reports included, falls under the limit.
    setrlimit(RLIMIT_FSIZE, &avant);
    std::signal(SIGXFSZ, gestionnaire);

    EXPECT_EQ(statut, statut_enregistrement::ecriture_echouee);
    EXPECT_TRUE(contenu(chemin) == ancien);
    EXPECT_EQ(fichiers(), std::vector<std::string>{"reseau.orw"});
}

TEST_F(dossier_temporaire, un_enregistrement_impossible_echoue_sans_laisser_de_temporaire) {
    ecrire(dossier / "fichier", {1});
    fs::create_directory(dossier / "sous-dossier");
    const auto r = reseau_edite();
    // Three targets that cannot be written as files: one below a regular file, one in a folder
    // that does not exist and one that is itself a folder.
    for (const fs::path& cible : {dossier / "fichier" / "reseau.orw", dossier / "absent" / "reseau.orw",
                                  dossier / "sous-dossier"}) {
        SCOPED_TRACE(cible.string());
        EXPECT_EQ(enregistrer_reseau_statut(*r, cible.string()), statut_enregistrement::creation_impossible);
    }
    EXPECT_TRUE(fs::is_directory(dossier / "sous-dossier"));
    EXPECT_EQ(fichiers(), (std::vector<std::string>{"fichier", "sous-dossier"}));
}

TEST_F(dossier_temporaire, ouvrir_distingue_fichier_absent_abime_et_posterieur) {
    auto abime = image_reseau(768, false);
    abime.resize(abime.size() - 1);
    ecrire(dossier / "abime.orw", abime);
    ecrire(dossier / "hostile.orw", image().entiers({848, 2'000'000'000, 0, 0}).octets);
    ecrire(dossier / "posterieur.orw", image().entiers({900, 0}).octets);
    ecrire(dossier / "vide.orw", {});
    // On Linux, opening a folder for reading can succeed and only the read fails, so it is a case
    // of its own beside the missing file. An empty file does open and counts as damaged data.
    const struct {
        const char* nom;
        fs::path chemin;
        statut_lecture attendu;
    } cas_ouverture[] = {
        {"absent", dossier / "absent.orw", statut_lecture::impossible_ouvrir},
        {"dossier", dossier, statut_lecture::impossible_ouvrir},
        {"tronqué", dossier / "abime.orw", statut_lecture::donnees_erronees},
        {"compte hostile", dossier / "hostile.orw", statut_lecture::donnees_erronees},
        {"vide", dossier / "vide.orw", statut_lecture::donnees_erronees},
        {"postérieur", dossier / "posterieur.orw", statut_lecture::version_ulterieure},
    };
    for (const auto& cas : cas_ouverture) {
        SCOPED_TRACE(cas.nom);
        EXPECT_EQ(ouvrir_reseau(cas.chemin.string()).statut, cas.attendu);
    }
}

TEST(fichier_reseau, chaque_echec_a_son_texte) {
    // Success has an empty text. The messages are compared whole, line break included, so a change
    // of wording has to be made here too.
    EXPECT_EQ(texte_statut(statut_lecture::reussie), "");
    EXPECT_EQ(texte_statut(statut_lecture::impossible_ouvrir), "Impossible d'ouvrir le fichier");
    EXPECT_EQ(texte_statut(statut_lecture::donnees_erronees), "Erreur de données dans le fichier.");
    EXPECT_EQ(texte_statut(statut_lecture::version_ulterieure),
              "Le fichier sélectionné a été généré avec une version ultérieure à la version actuelle d'Ormelune.\n"
              "Veuillez utiliser la version d'Ormelune avec laquelle vous avez généré ce fichier.");
}

}  // namespace
