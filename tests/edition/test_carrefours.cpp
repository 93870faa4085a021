// Générateur de carrefours : motifs, activation selon la taille, dix-huit entrées, réserve de feux.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "edition/aides_edition.hpp"
#include "edition/carrefours.hpp"

using namespace ormelune_core;
using namespace ormelune_edition;
using ormelune_tests::octets;
using ormelune_tests::questions_ecrites;

namespace {

// Les motifs tels que les décrit le catalogue : lettres N E S W par case, « . » sans sortie.
const std::map<std::string, std::vector<std::string>> MOTIFS{
    {"43b", {"W SW W W", "E ES NE E", ". S N ."}},
    {"43a", {". S N .", "W SW NW W", "E E NE E"}},
    {"34a", {"S N .", "S NW W", "ES NE E", "S N ."}},
    {"34b", {". S N", "W SW NW", "E ES N", ". S N"}},
    {"44", {". S N .", "W SW NW W", "E ES NE E", ". S N ."}},
    {"66a", {". . S N . .", ". S W NW W .", "W SW . . N W", "E S . . NE E", ". E ES E N .", ". . S N . ."}},
    {"66b", {". . S N . .", ". S SW NW W .", "W SW SW NW NW W", "E ES ES NE NE E", ". E ES NE N .", ". . S N . ."}},
    {"88",
     {". . . S N . . .", ". S SW SW NW W W .", ". S SW W NW NW NW .", "W SW SW . . N NW W", "E ES S . . NE NE E",
      ". ES ES ES E NE N .", ". E E ES NE NE N .", ". . . S N . . ."}},
};

// Turns each text row into direction masks, one per space-separated token, by OR-ing N = 1, E = 2,
// S = 4, W = 8: "SW" gives 4 | 8 = 12 and "." gives 0. Tokens must be separated by exactly one
// space, as a second one would add an empty cell.
std::vector<std::vector<uint8_t>> lire(const std::vector<std::string>& lignes) {
    std::vector<std::vector<uint8_t>> cases;
    for (const std::string& l : lignes) {
        std::vector<uint8_t> ligne;
        std::size_t i = 0;
        while (i < l.size()) {
            uint8_t m = 0;
            for (; i < l.size() && l[i] != ' '; ++i)
                m = uint8_t(m | (l[i] == 'N' ? 1 : l[i] == 'E' ? 2 : l[i] == 'S' ? 4 : l[i] == 'W' ? 8 : 0));
            ligne.push_back(m);
            ++i;
        }
        cases.push_back(ligne);
    }
    return cases;
}

// Les approches de chaque motif, dans l'ordre des feux.
const std::map<std::string, std::vector<approche>> APPROCHES{
    {"34a", {{0, 0, SUD}, {2, 1, OUEST}, {1, 3, NORD}}},
    {"34b", {{2, 3, NORD}, {0, 2, EST}, {1, 0, SUD}}},
    {"43a", {{0, 2, EST}, {1, 0, SUD}, {3, 1, OUEST}}},
    {"43b", {{3, 0, OUEST}, {2, 2, NORD}, {0, 1, EST}}},
    {"44", {{1, 0, SUD}, {3, 1, OUEST}, {2, 3, NORD}, {0, 2, EST}}},
    {"66a", {{2, 0, SUD}, {5, 2, OUEST}, {3, 5, NORD}, {0, 3, EST}}},
    {"66b", {{2, 0, SUD}, {5, 2, OUEST}, {3, 5, NORD}, {0, 3, EST}}},
    {"88", {{3, 0, SUD}, {7, 3, OUEST}, {4, 7, NORD}, {0, 4, EST}}},
};

// The first two digits give the size. The variant letter comes from the third digit for 34 and 43
// (3423 gives "34b") and from the fourth for 66 (6601 gives "66a"); 44 and 88 have no variant, so
// 4402 gives "44".
std::string nom_motif(int tag) {
    const std::string chiffres = std::to_string(tag);
    const std::string taille = chiffres.substr(0, 2);
    if (taille == "34" || taille == "43") return taille + (chiffres[2] == '1' ? "a" : "b");
    if (taille == "66") return taille + (chiffres[3] == '1' ? "a" : "b");
    return taille;
}

const std::string TEXTE_FEUX_MANQUANTS =
    "Il reste moins de %d feux de libres !\nIl faut...\n - Soit supprimer des feux existants puis réessayer,\n - Soit "
    "augmenter le nombre maximum de feux puis réessayer ; Pour ce faire :\n   · Enregistrer le réseau actuel,\n   · Dans les "
    "paramètres de simulation, augmenter le nombre de feux maximum\n   · Cocher \"Maintenus à l'ouverture\"\n   · Appuyer "
    "sur Ok puis confirmer la suppression des feux\n   · Ouvrir à nouveau le réseau (SURTOUT NE PAS ENREGISTRER les "
    "modifications)\n   · Réessayer.";

std::string feux_manquants(int n) {
    std::string t = TEXTE_FEUX_MANQUANTS;
    return t.replace(t.find("%d"), 2, std::to_string(n));
}

// Selection corners are inclusive, hence the - 1: a width of 4 at x = 20 spans columns 20 to 23.
// The origin is repeated in the last two fields.
selection zone_de(const motif_carrefour& m, int x = 20, int y = 20) { return {x, y, x + m.largeur - 1, y + m.hauteur - 1, x, y}; }

}  // namespace

TEST(motifs_carrefours, les_huit_motifs_et_leurs_approches_sont_ceux_du_catalogue) {
    ASSERT_EQ(motifs_carrefours().size(), MOTIFS.size());
    for (const motif_carrefour& m : motifs_carrefours()) {
        SCOPED_TRACE(std::string(m.nom));
        const auto attendu = lire(MOTIFS.at(std::string(m.nom)));
        // Sizes are fatal checks because the loops index attendu with the motif's own bounds.
        ASSERT_EQ(m.hauteur, int(attendu.size()));
        ASSERT_EQ(m.largeur, int(attendu[0].size()));
        for (int y = 0; y < m.hauteur; ++y)
            for (int x = 0; x < m.largeur; ++x)
                EXPECT_EQ(m.sorties_case(x, y), attendu[std::size_t(y)][std::size_t(x)]) << x << ", " << y;
        const auto& approches = APPROCHES.at(std::string(m.nom));
        ASSERT_EQ(m.nb_approches, int(approches.size()));
        for (std::size_t k = 0; k < approches.size(); ++k) {
            EXPECT_EQ(m.approches[k].colonne, approches[k].colonne) << k;
            EXPECT_EQ(m.approches[k].ligne, approches[k].ligne) << k;
            EXPECT_EQ(m.approches[k].sortie, approches[k].sortie) << k;
            EXPECT_TRUE(m.sorties_case(approches[k].colonne, approches[k].ligne) & bit_direction(approches[k].sortie))
                << "une approche sort du côté de son panneau";
        }
    }
    for (const entree_carrefour& e : ENTREES_CARREFOURS) {
        ASSERT_NE(motif_de_tag(e.tag), nullptr) << e.tag;
        EXPECT_EQ(std::string(motif_de_tag(e.tag)->nom), nom_motif(e.tag)) << e.tag;
    }
    // 4404 starts like the 44 entries, yet it finds nothing: the lookup goes by whole tag, not by
    // size.
    EXPECT_EQ(motif_de_tag(4404), nullptr);
}

TEST(activation_carrefours, seules_les_entrees_de_la_taille_de_la_selection_sont_actives) {
    struct cas {
        int largeur, hauteur;
        std::vector<int> tags;
        std::string groupe;
    };
    // Width comes before height, so 3 × 4 and 4 × 3 enable different groups. Sizes with no pattern
    // expect no entry at all.
    const cas CAS[] = {
        {3, 4, {3411, 3412, 3413, 3421, 3422, 3423}, "GroupBox34"},
        {4, 3, {4311, 4312, 4313, 4321, 4322, 4323}, "GroupBox43"},
        {4, 4, {4401, 4402, 4403}, "GroupBox44"},
        {6, 6, {6601, 6602}, "GroupBox66"},
        {8, 8, {8800}, "GroupBox88"},
        {5, 5, {}, ""},
        {3, 14, {}, ""},
        {14, 3, {}, ""},
        {10, 10, {}, ""},
        {4, 14, {}, ""},
    };
    for (const cas& c : CAS) {
        SCOPED_TRACE(std::to_string(c.largeur) + " × " + std::to_string(c.hauteur));
        const std::array<bool, 18> actives = entrees_carrefours_actives(c.largeur, c.hauteur);
        for (std::size_t k = 0; k < ENTREES_CARREFOURS.size(); ++k) {
            const bool attendue = std::count(c.tags.begin(), c.tags.end(), ENTREES_CARREFOURS[k].tag) == 1;
            EXPECT_EQ(actives[k], attendue) << ENTREES_CARREFOURS[k].bouton;
            EXPECT_EQ(composant_carrefour_actif(ENTREES_CARREFOURS[k].groupe, c.largeur, c.hauteur), ENTREES_CARREFOURS[k].groupe == c.groupe);
        }
        for (std::string_view g : GROUPES_CARREFOURS) EXPECT_EQ(composant_carrefour_actif(g, c.largeur, c.hauteur), g == c.groupe) << g;
    }
    EXPECT_FALSE(composant_carrefour_actif("ButtonAide", 4, 4));
    EXPECT_FALSE(composant_carrefour_actif("SpeedButton", 4, 4));
}

// Chaque entrée sur un réseau neuf (30 feux) : les sorties du motif, un panneau ou un feu sur
// chaque approche, les programmes et les états initiaux.
class entrees : public testing::TestWithParam<entree_carrefour> {};

// Builds one entry on a blank area and checks the result layer by layer: exits, then the priority
// of each approach, then, for entries with lights, their numbers, programmes and starting states.
// Entries with signs only leave through the early return.
TEST_P(entrees, l_entree_pose_son_motif_ses_panneaux_et_ses_feux) {
    const int tag = GetParam().tag;
    const std::string nom = nom_motif(tag);
    const auto sorties = lire(MOTIFS.at(nom));
    const auto& approches = APPROCHES.at(nom);
    ormelune r(true);
    // Set by hand to 7, so the check on duree_vert at the end shows that the lights take their
    // green time from the network.
    r.duree_feu_vert = 7;
    const motif_carrefour& m = *motif_de_tag(tag);
    const selection s = zone_de(m, 30, 40);
    questions_ecrites q{reponse::oui};
    const resultat_carrefour res = construire_carrefour(r, s, tag, q);
    EXPECT_EQ(res.tag, tag);
    EXPECT_TRUE(res.edition.modifie);
    ASSERT_EQ(q.posees.size(), 1u) << "la seule confirmation : rien ne dépend de la zone";

    for (int y = 0; y < m.hauteur; ++y)
        for (int x = 0; x < m.largeur; ++x) EXPECT_EQ(r.cellule(30 + x, 40 + y).directions, sorties[std::size_t(y)][std::size_t(x)]);

    // The last digit picks the equipment: 1 gives signs, 2 and 3 give lights with opposite
    // starting states, but only for the three-branch and 44 patterns. 6602 ends in 2 and still
    // gets signs.
    const int numero = tag % 10;
    // True for 34a, 34b, 43a and 43b; "66a" has three characters but no 3, and "44" is too short.
    const bool t = nom.size() == 3 && (nom[0] == '3' || nom[1] == '3');
    const bool a_feux = (t || nom == "44") && numero >= 2;
    std::vector<int32_t> feux;
    for (const approche& a : approches) {
        const voie& v = r.cellule(30 + a.colonne, 40 + a.ligne);
        EXPECT_EQ(v.priorite_de(a.sortie), a_feux ? PRIORITE_FEU : PRIORITE_CEDEZ);
        feux.push_back(v.feu_de(a.sortie));
        EXPECT_NE(std::find(res.edition.redessins.begin(), res.edition.redessins.end(), redessin{30 + a.colonne, 40 + a.ligne, true}),
                  res.edition.redessins.end());
    }
    if (!a_feux) {
        EXPECT_EQ(r.nb_feux_libres(), 30);
        EXPECT_TRUE(res.feux.empty());
        return;
    }
    // Les feux pris dans l'ordre des approches, les plus petits numéros libres.
    std::vector<int32_t> attendus(approches.size());
    // Light numbers start at 1, so three approaches expect 1, 2, 3, and light n is stored at
    // feux[n - 1].
    for (std::size_t k = 0; k < attendus.size(); ++k) attendus[k] = int32_t(k + 1);
    EXPECT_EQ(feux, attendus);
    EXPECT_EQ(res.feux, attendus);
    using liste = std::vector<int32_t>;
    std::vector<liste> programmes;
    std::vector<uint8_t> etats;
    constexpr uint8_t V = 1, R = 3;
    // In a three-branch pattern, lights 1 and 3 face each other and light 2 is the side road, so 1
    // and 3 share a state and both name 2 as their counterpart.
    if (t) {
        programmes = {{2}, {1, 3}, {2}};
        etats = numero == 2 ? std::vector<uint8_t>{V, R, V} : std::vector<uint8_t>{R, V, R};
    } else {
        // Here 1 faces 3 and 2 faces 4, and each light lists the two crossing ones. The order
        // counts in the comparison: light 2 expects 3 then 1. Ending 2 starts with the second pair
        // on V, whereas in the three-branch patterns it starts with lights 1 and 3 on V.
        programmes = {{2, 4}, {3, 1}, {4, 2}, {1, 3}};
        etats = numero == 2 ? std::vector<uint8_t>{R, V, R, V} : std::vector<uint8_t>{V, R, V, R};
    }
    for (std::size_t k = 0; k < attendus.size(); ++k) {
        SCOPED_TRACE(k);
        const feu& f = r.feux[k];
        EXPECT_EQ(f.abscisse, 30 + approches[k].colonne);
        EXPECT_EQ(f.ordonnee, 40 + approches[k].ligne);
        EXPECT_EQ(f.direction, approches[k].sortie);
        EXPECT_EQ(f.prochains_verts, programmes[k]);
        EXPECT_EQ(f.feux_rouges_requis, programmes[k]);
        EXPECT_EQ(f.nb_prochains_verts, int(programmes[k].size()));
        EXPECT_EQ(f.etat, etats[k]);
        EXPECT_EQ(f.duree_vert, 7);
    }
}

// GoogleTest needs unique names made of letters, digits and underscores; the tag alone, such as
// 4401, meets that.
std::string nom_entree(const testing::TestParamInfo<entree_carrefour>& parametre) { return std::to_string(parametre.param.tag); }

INSTANTIATE_TEST_SUITE_P(catalogue, entrees, testing::ValuesIn(ENTREES_CARREFOURS), nom_entree);

TEST(construire_carrefour, sans_assez_de_feux_libres_rien_ne_change) {
    struct cas {
        int tag;
        int nb_feux;
        bool refuse;
    };
    // Each limit is tried from both sides: a three-branch pattern fails with 2 lights and passes
    // with 3, the 44 pattern fails with 3 and passes with 4. 4401 only places signs and therefore
    // passes with none.
    const cas CAS[] = {{4312, 2, true}, {4312, 3, false}, {3423, 2, true}, {4402, 3, true}, {4403, 4, false}, {4401, 0, false}};
    for (const cas& c : CAS) {
        SCOPED_TRACE(c.tag);
        ormelune r(false);
        r.redimensionner_feux(c.nb_feux);
        // The serialised network serves as a snapshot, so one comparison covers everything written
        // to a file.
        const auto avant = octets(r);
        questions_ecrites q{reponse::oui};
        const resultat_carrefour res = construire_carrefour(r, zone_de(*motif_de_tag(c.tag)), c.tag, q);
        if (!c.refuse) {
            EXPECT_EQ(res.tag, c.tag);
            continue;
        }
        EXPECT_EQ(res.tag, 0);
        EXPECT_TRUE(q.posees.empty()) << "la réserve se vérifie avant l'effacement";
        ASSERT_EQ(res.edition.messages.size(), 1u);
        // The integer division gives the size prefix: 4402 / 100 = 44 asks for 4 lights, 4312 /
        // 100 = 43 for 3.
        EXPECT_EQ(res.edition.messages[0], (message{feux_manquants(c.tag / 100 == 44 ? 4 : 3), "Impossible de créer le carrefour",
                                                    genre_icone::avertissement, genre_boutons::ok, {}}));
        EXPECT_EQ(octets(r), avant);
    }
}

// Les feux que l'effacement libérerait ne comptent pas dans la réserve.
TEST(construire_carrefour, les_feux_de_la_zone_ne_comptent_pas_dans_la_reserve) {
    ormelune r(false);
    r.redimensionner_feux(3);
    questions_ecrites q{reponse::oui};
    const motif_carrefour& t = *motif_de_tag(4312);
    ASSERT_EQ(construire_carrefour(r, zone_de(t), 4312, q).tag, 4312);
    // All three lights are now taken. Erasing the zone would free them, but the second build
    // counts 0 free against 3 needed and stops before asking.
    EXPECT_EQ(r.nb_feux_libres(), 0);
    questions_ecrites encore{reponse::oui};
    EXPECT_EQ(construire_carrefour(r, zone_de(t), 4312, encore).tag, 0);
    EXPECT_TRUE(encore.posees.empty());
}

TEST(construire_carrefour, sur_une_route_les_questions_d_effacement_viennent_d_abord_et_non_annule) {
    ormelune r(true);
    const motif_carrefour& croix = *motif_de_tag(4403);
    const selection s = zone_de(croix);
    // Cell (21, 21) lies at column 1, row 1 of the pattern placed at (20, 20), so both its road
    // and its stage are in the way of the build.
    r.cellule(21, 21).directions = bit_direction(EST);
    ASSERT_EQ(r.creer_etape(21, 21), 1);
    const auto avant = octets(r);
    questions_ecrites non{reponse::non};
    const resultat_carrefour refuse = construire_carrefour(r, s, 4403, non);
    EXPECT_EQ(refuse.tag, 0);
    EXPECT_TRUE(refuse.edition.annule);
    ASSERT_EQ(non.posees.size(), 1u);
    EXPECT_EQ(non.posees[0].texte,
              "Êtes-vous bien sûr(e) de vouloir effacer les routes et les voies de trams et supprimer tout ce qui en "
              "dépend dans la zone sélectionnée ?");
    EXPECT_EQ(octets(r), avant);

    questions_ecrites oui{reponse::oui};
    EXPECT_EQ(construire_carrefour(r, s, 4403, oui).tag, 4403);
    EXPECT_EQ(r.cellule(21, 21).num_etape, 0) << "l'effacement retire l'étape de sa case";
    EXPECT_FALSE(ormelune::est_place(r.etapes[0])) << "et de son enregistrement, comme l'outil d'étape";
    // The pattern replaces the old East exit instead of merging with it: this cell is "SW" in the
    // catalogue, 4 | 8 = 12.
    EXPECT_EQ(r.cellule(21, 21).directions, bit_direction(SUD) | bit_direction(OUEST));
}

TEST(construire_carrefour, une_selection_d_une_autre_taille_ou_une_partie_en_cours_ne_construisent_rien) {
    ormelune r(true);
    const auto avant = octets(r);
    // Left without answers, so a question asked here would itself fail the test.
    questions_ecrites q;
    // Corners 0 to 4 make a 5 × 5 area for a 4 × 4 pattern. The next call has the right size but a
    // tag that matches no entry.
    EXPECT_EQ(construire_carrefour(r, {0, 0, 4, 4, 0, 0}, 4401, q).tag, 0);
    EXPECT_EQ(construire_carrefour(r, {0, 0, 3, 3, 0, 0}, 4405, q).tag, 0);
    r.tour = 1;
    EXPECT_EQ(construire_carrefour(r, {0, 0, 3, 3, 0, 0}, 4401, q).tag, 0);
    // Put back before the comparison, so that the test's own change cannot appear as a difference.
    r.tour = 0;
    EXPECT_EQ(octets(r), avant);
    EXPECT_TRUE(q.posees.empty());
}
