// Outils de sélection : segments, angles droits, périphériques, effacement et ses questions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commun/reseaux_de_test.hpp"
#include "edition/aides_edition.hpp"
#include "edition/outils_case.hpp"
#include "edition/outils_selection.hpp"

using namespace ormelune_core;
using namespace ormelune_edition;
using ormelune_tests::octets;
using ormelune_tests::questions_ecrites;
using ormelune_tests::reseau_depuis_texte;

namespace {

// Une case par caractère : ^ > v < pour une sortie seule, « . » sans sortie, le masque en
// hexadécimal pour plusieurs.
std::vector<std::string> image(const ormelune& r, int gauche, int haut, int droite, int bas) {
    // The four bounds are inclusive and are not wrapped round the edges, so they must lie inside
    // the grid with left before right and top before bottom.
    std::vector<std::string> lignes;
    for (int y = haut; y <= bas; ++y) {
        std::string l;
        for (int x = gauche; x <= droite; ++x) {
            const unsigned m = r.cellule(x, y).directions;
            // The bits are 1 North, 2 East, 4 South and 8 West. A single exit gives an arrow; a
            // mix gives its hexadecimal digit, so South and West together, 12, give c. The table
            // holds sixteen digits, so the mask must not exceed 15.
            l += m == 0 ? '.' : m == 1 ? '^' : m == 2 ? '>' : m == 4 ? 'v' : m == 8 ? '<' : "0123456789abcdef"[m];
        }
        lignes.push_back(l);
    }
    return lignes;
}

std::vector<std::string> image(const ormelune& r, const selection& s) { return image(r, s.gauche, s.haut, s.droite, s.bas); }

// The last two arguments are the cell where the selection began. Tools that draw one way read the
// direction of travel from it, so two zones with equal bounds can give opposite roads.
selection zone(int gauche, int haut, int droite, int bas, int colonne_depart, int ligne_depart) {
    return {gauche, haut, droite, bas, colonne_depart, ligne_depart};
}

const std::string TITRE_SELECTION = "Sélection incorrecte";
const std::string TITRE_EFFACEMENT = "Confirmation d'effacement";

}  // namespace

// The last cell of a lane gets no exit, since its exit would leave the selection. A single lane
// runs away from the starting end. With two lanes the start no longer matters: the left column
// goes down and the right one up, or the top line goes West and the bottom one East, which keeps
// traffic on the right.
TEST(segment_route, une_ou_deux_voies_du_coin_de_depart_vers_le_bord_oppose_circulation_a_droite) {
    struct cas {
        const char* nom;
        selection s;
        std::vector<std::string> attendu;
    };
    // The last two rows fix which axis wins for tiny zones: a width of one or two columns is read
    // as vertical. Two columns on one line are then two lanes of length one, each reduced to its
    // end, so nothing is drawn although the result is marked as modified.
    const cas CAS[] = {
        {"vertical, une voie, depuis le haut", zone(10, 10, 10, 13, 10, 10), {"v", "v", "v", "."}},
        {"vertical, une voie, depuis le bas", zone(10, 10, 10, 13, 10, 13), {".", "^", "^", "^"}},
        {"vertical, deux voies, depuis le haut à gauche", zone(10, 10, 11, 13, 10, 10), {"v.", "v^", "v^", ".^"}},
        {"vertical, deux voies, depuis le bas à droite", zone(10, 10, 11, 13, 11, 13), {"v.", "v^", "v^", ".^"}},
        {"vertical, deux voies, depuis le haut à droite", zone(10, 10, 11, 13, 11, 10), {"v.", "v^", "v^", ".^"}},
        {"horizontal, une voie, depuis la gauche", zone(10, 10, 14, 10, 10, 10), {">>>>."}},
        {"horizontal, une voie, depuis la droite", zone(10, 10, 14, 10, 14, 10), {".<<<<"}},
        {"horizontal, deux voies, depuis le bas à gauche", zone(10, 10, 14, 11, 10, 11), {".<<<<", ">>>>."}},
        {"horizontal, deux voies, depuis le haut à droite", zone(10, 10, 14, 11, 14, 10), {".<<<<", ">>>>."}},
        {"deux colonnes sur une ligne : deux voies vides", zone(10, 10, 11, 10, 10, 10), {".."}},
        {"une colonne sur deux lignes : une case vers la ligne lointaine", zone(10, 10, 10, 11, 10, 11), {".", "^"}},
    };
    for (const cas& c : CAS) {
        SCOPED_TRACE(c.nom);
        ormelune r(false);
        const resultat_edition res = segment_route(r, c.s);
        EXPECT_TRUE(res.modifie);
        EXPECT_TRUE(res.messages.empty());
        EXPECT_EQ(image(r, c.s), c.attendu);
        // Rien hors de la sélection.
        int routes = 0;
        // Roads are counted over the whole grid and compared with the cells of the expected image
        // that are not dots. The image being already equal, a larger total would mean a road drawn
        // outside the selection. For the double vertical lane, eight characters less two dots give
        // six roads.
        for (const voie& v : r.cases) routes += v.directions != 0;
        int dans = 0;
        for (const std::string& l : c.attendu) dans += int(l.size()) - int(std::count(l.begin(), l.end(), '.'));
        EXPECT_EQ(routes, dans);
    }
}

TEST(segment_route, les_bouts_des_voies_sont_redessines) {
    ormelune r(false);
    // The left lane goes down and ends at (10, 13), the right one goes up and ends at (11, 10).
    // These ends received no exit, yet the road reaches them, so they are named for redrawing.
    // Comparing the whole vectors also fixes the order and excludes other requests.
    const resultat_edition vertical = segment_route(r, zone(10, 10, 11, 13, 10, 10));
    EXPECT_EQ(vertical.redessins, (std::vector<redessin>{{10, 13, true}, {11, 10, true}}));
    const resultat_edition horizontal = segment_route(r, zone(20, 10, 24, 11, 24, 11));
    EXPECT_EQ(horizontal.redessins, (std::vector<redessin>{{20, 10, true}, {24, 11, true}}));
}

TEST(segment_route, une_selection_trop_large_ou_carree_est_refusee_sans_rien_changer) {
    struct cas {
        const char* nom;
        selection s;
        std::string texte;
    };
    const cas CAS[] = {
        {"3 × 3", zone(5, 5, 7, 7, 5, 5),
         "Vous ne devez sélectionner...\n - qu'1 SEULE LIGNE ou qu'1 SEULE COLONNE pour tracer ou effacer une voie À SENS "
         "UNIQUE.\n - que 2 LIGNES ou 2 COLONNES pour tracer ou effacer une voie À DOUBLE SENS."},
        {"2 × 2", zone(5, 5, 6, 6, 5, 5), "Le nombre de lignes sélectionnées doit être différent du nombre de colonnes sélectionnées."},
    };
    for (const cas& c : CAS) {
        SCOPED_TRACE(c.nom);
        // Both segment tools have the same signature and must refuse in the same words. In 3 × 3
        // neither side is narrow enough to be a road; 2 × 2 is narrow enough but does not tell
        // which way the lanes run.
        for (auto outil : {segment_route, segment_voie_tram}) {
            ormelune r(false);
            const auto avant = octets(r);
            const resultat_edition res = outil(r, c.s);
            EXPECT_FALSE(res.modifie);
            ASSERT_EQ(res.messages.size(), 1u);
            // The whole message is compared, so its icon, its buttons and the absence of a preset
            // answer are fixed along with its text and title.
            EXPECT_EQ(res.messages[0], (message{c.texte, TITRE_SELECTION, genre_icone::avertissement, genre_boutons::ok, {}}));
            EXPECT_EQ(octets(r), avant);
        }
    }
}

TEST(segment_route, tracer_deux_fois_efface_et_une_case_refusee_laisse_un_trou) {
    auto r = std::make_unique<ormelune>(false);
    const selection s = zone(10, 10, 16, 11, 10, 11);
    const auto avant = octets(*r);
    segment_route(*r, s);
    // Drawing inverts exits instead of setting them, so the second identical call brings the
    // network back to its first bytes.
    segment_route(*r, s);
    EXPECT_EQ(octets(*r), avant);

    // The crossing on (12, 10) and the bus stop on (14, 11) make the direction tool's refusal
    // apply to those two cells alone. The lanes go on beyond them: the dots at indexes 2 and 4 of
    // the expected lines are the holes, the others are the lane ends.
    r->cellule(12, 10).passage_pietons = 1;
    r->cellule(14, 11).num_arret_bus = 1;
    segment_route(*r, s);
    EXPECT_EQ(image(*r, s), (std::vector<std::string>{".<.<<<<", ">>>>.>."}));
}

TEST(segment_voie_tram, pose_des_morceaux_droits_sans_regarder_la_case_et_se_retire_en_deux_fois) {
    auto r = std::make_unique<ormelune>(false);
    // This cell has a road and a stop number, which would stop a road segment from changing it.
    // The tram segment must lay its piece there all the same, so the loop below makes no exception
    // for column 12.
    r->cellule(12, 11).directions = bit_direction(NORD);
    r->cellule(12, 11).num_arret_bus = 3;
    const selection horizontal = zone(10, 10, 14, 11, 10, 10);
    EXPECT_TRUE(segment_voie_tram(*r, horizontal).modifie);
    for (int x = 10; x <= 14; ++x) {
        EXPECT_EQ(r->cellule(x, 11).voie_tram, x < 14 ? TRAM_EST_OUEST : 0) << x;
        EXPECT_EQ(r->cellule(x, 10).voie_tram, x > 10 ? TRAM_EST_OUEST : 0) << x;
    }
    const selection vertical = zone(20, 10, 20, 13, 20, 13);
    segment_voie_tram(*r, vertical);
    for (int y = 10; y <= 13; ++y) EXPECT_EQ(r->cellule(20, y).voie_tram, y > 10 ? TRAM_NORD_SUD : 0) << y;
    // Repeating both segments inverts the same bits again, so no tram piece may remain anywhere on
    // the grid.
    segment_voie_tram(*r, horizontal);
    segment_voie_tram(*r, vertical);
    for (const voie& v : r->cases) ASSERT_EQ(v.voie_tram, 0);
}

// The route is made of two arms meeting at the chosen corner, one along its line and one along its
// column. Each arm runs from the side of the starting cell to the opposite side and leaves its
// last cell without exit, unless the other arm begins there.
TEST(angle_droit_route, la_route_passe_par_le_coin_choisi_selon_le_coin_de_depart) {
    struct cas {
        const char* nom;
        angle_droit angle;
        point depart;
        std::vector<std::string> attendu;
    };
    // Sélection de 4 colonnes (10 à 13) sur 3 lignes (10 à 12).
    const cas CAS[] = {
        {"supérieur droit depuis le haut à gauche", angle_droit::superieur_droit, {10, 10}, {">>>v", "...v", "...."}},
        {"supérieur droit depuis le bas à droite", angle_droit::superieur_droit, {13, 12}, {".<<<", "...^", "...^"}},
        {"supérieur droit depuis le coin choisi : une fourche", angle_droit::superieur_droit, {13, 10}, {".<<c", "...v", "...."}},
        {"supérieur droit depuis le coin opposé : le coin sans sortie", angle_droit::superieur_droit, {10, 12}, {">>>.", "...^", "...^"}},
        {"inférieur gauche depuis le haut à gauche", angle_droit::inferieur_gauche, {10, 10}, {"v...", "v...", ">>>."}},
        {"supérieur gauche depuis le bas à gauche", angle_droit::superieur_gauche, {10, 12}, {">>>.", "^...", "^..."}},
        {"inférieur droit depuis le haut à droite", angle_droit::inferieur_droit, {13, 10}, {"...v", "...v", ".<<<"}},
    };
    for (const cas& c : CAS) {
        SCOPED_TRACE(c.nom);
        ormelune r(false);
        const selection s = zone(10, 10, 13, 12, c.depart.colonne, c.depart.ligne);
        EXPECT_TRUE(angle_droit_route(r, s, c.angle).modifie);
        EXPECT_EQ(image(r, s), c.attendu);
    }
}

TEST(peripherique, les_deux_sens_sur_le_bord_de_la_selection) {
    struct cas {
        const char* nom;
        sens_peripherique sens;
        selection s;
        std::vector<std::string> attendu;
    };
    // The ring is closed, so each cell of the border has one exit, unlike a segment whose end has
    // none. The inside stays empty: on 4 × 3 these are the two dots of the middle line. On 2 × 2
    // there is no inside and the four corners form the loop.
    const cas CAS[] = {
        {"antihoraire", sens_peripherique::antihoraire, zone(10, 10, 13, 12, 10, 10), {"v<<<", "v..^", ">>>^"}},
        {"horaire", sens_peripherique::horaire, zone(10, 10, 13, 12, 13, 12), {">>>v", "^..v", "^<<<"}},
        {"2 × 2 antihoraire : une boucle de quatre cases", sens_peripherique::antihoraire, zone(10, 10, 11, 11, 10, 10), {"v<", ">^"}},
        {"2 × 2 horaire", sens_peripherique::horaire, zone(10, 10, 11, 11, 10, 10), {">v", "^<"}},
    };
    for (const cas& c : CAS) {
        SCOPED_TRACE(c.nom);
        ormelune r(false);
        EXPECT_TRUE(peripherique(r, c.s, c.sens).modifie);
        EXPECT_EQ(image(r, c.s), c.attendu);
        // The ring follows the same inversion rule as the segments: traced again in the same
        // direction, it leaves no exit on the grid.
        peripherique(r, c.s, c.sens);
        for (const voie& v : r.cases) ASSERT_EQ(v.directions, 0) << "tracé deux fois, il s'efface";
    }
}

TEST(peripherique, une_seule_ligne_ou_colonne_est_refusee) {
    // One zone is a single line and the other a single column, so each dimension is tested on its
    // own; either one being 1 is enough for the refusal.
    for (const selection& s : {zone(5, 5, 9, 5, 5, 5), zone(5, 5, 5, 9, 5, 5)}) {
        ormelune r(false);
        const resultat_edition res = peripherique(r, s, sens_peripherique::horaire);
        EXPECT_FALSE(res.modifie);
        ASSERT_EQ(res.messages.size(), 1u);
        EXPECT_EQ(res.messages[0].texte, "Pour tracer ou effacer un périphérique,\nvous devez sélectionner au moins 2 lignes et 2 colonnes.");
        EXPECT_EQ(res.messages[0].titre, TITRE_SELECTION);
        for (const voie& v : r.cases) ASSERT_EQ(v.directions, 0);
    }
}

// Les boutons de la barre tracent le sens inverse de la rubrique qui porte le même nom.
TEST(peripherique, les_boutons_tracent_le_sens_de_l_autre_rubrique) {
    EXPECT_EQ(sens_de(commande_peripherique::rubrique_exterieur), sens_peripherique::antihoraire);
    EXPECT_EQ(sens_de(commande_peripherique::rubrique_interieur), sens_peripherique::horaire);
    // The two exterior commands give different directions, and so do the two interior ones.
    // Grouping them by name would break two of these four expectations.
    EXPECT_EQ(sens_de(commande_peripherique::bouton_exterieur), sens_peripherique::horaire);
    EXPECT_EQ(sens_de(commande_peripherique::bouton_interieur), sens_peripherique::antihoraire);
}

// Route vers l'Est en ligne 0 avec l'étape 1 en (2, 0), voie de tram en ligne 1. Sélection :
// colonnes 2 à 4, lignes 0 et 1. Feu 1 en (3, 0) dans la sélection, feux 2 et 3 dehors, qui le
// nomment dans leurs listes ; arrêt de bus 1 sur (4, 0) et (5, 0), à cheval sur le bord ; arrêt
// de tram 1 sur (3, 1) et (4, 1).
class effacement : public testing::Test {
protected:
    void SetUp() override {
        r = reseau_depuis_texte(
            ">>E>>>>>\n"
            "--------\n");
        // Creation order gives the lights their numbers, and the assertion checks them because the
        // links and questions below name lights 1, 2 and 3 directly.
        r->redimensionner_feux(5);
        for (const auto& [x, n] : {std::pair{3, 1}, {6, 2}, {7, 3}}) {
            ASSERT_EQ(r->creer_feu(x, 0, EST), n);
            r->cellule(x, 0).priorite_de(EST) = PRIORITE_FEU;
        }
        // Light 1 names light 2, but light 2 lies outside the selection and stays, so this link
        // must raise no question. The three links that follow point to light 1, which will be
        // deleted, and each must raise one.
        ajouter_prochain_vert(r->feux[0], 2);
        ajouter_prochain_vert(r->feux[1], 1);
        ajouter_feu_rouge_requis(r->feux[1], 1);
        ajouter_prochain_vert(r->feux[2], 1);
        r->redimensionner_arrets_bus(2);
        r->redimensionner_arrets_tram(1);
        // The stops are laid with the cell tool, so cells and records agree from the start. (5, 0)
        // touches (4, 0) and joins the same bus stop, which gives it one cell inside the selection
        // and one outside.
        for (const point p : {point{4, 0}, {5, 0}, {3, 1}, {4, 1}}) ASSERT_TRUE(outil_arret(*r, p.colonne, p.ligne).modifie);
    }

    // The first number is the light that stays and the second the one to be deleted. The flag
    // picks the sentence: true for a link from the list of required reds, false for one from the
    // list of next greens.
    static std::string dependance(int l, int c, bool rouge) {
        const std::string n = std::to_string(c);
        return "Le feu n°" + std::to_string(l) + " dépend du feu n°" + n + " (à supprimer) :\n" +
               (rouge ? "Ce dernier doit être rouge pour que le premier passe au vert."
                      : "Ce dernier demande que le premier soit rouge pour passer au vert.") +
               "\n\nSi vous continuez, le feu n°" + n + " sera supprimé.\nÊtes-vous sûr de vouloir continuer ?";
    }
    // The genre is passed with its preposition, as in "de bus", because the sentence places it
    // straight after the word for the stop.
    static std::string arret(const std::string& genre, int n) {
        return "L'arrêt " + genre + " n°" + std::to_string(n) +
               " est dans la sélection.\nSi vous continuez, il sera supprimé.\nÊtes-vous sûr de vouloir continuer ?";
    }

    std::unique_ptr<ormelune> r;
    const selection s = zone(2, 0, 4, 1, 2, 0);
};

TEST_F(effacement, toutes_les_questions_viennent_avant_tout_changement_dans_leur_ordre) {
    // One answer is consumed by each question. The five are the general confirmation, three
    // dependencies of lights and one bus stop; the step in the selection is removed without a
    // question of its own.
    questions_ecrites q{reponse::oui, reponse::oui, reponse::oui, reponse::oui, reponse::oui};
    const resultat_edition res = effacer_selection(*r, s, PARTIE_ROUTE, q);
    ASSERT_EQ(q.posees.size(), 5u);
    EXPECT_EQ(q.posees[0], (message{"Êtes-vous bien sûr(e) de vouloir effacer les routes et supprimer tout ce qui en dépend dans "
                                    "la zone sélectionnée ?",
                                    TITRE_EFFACEMENT, genre_icone::question, genre_boutons::oui_non, reponse::non}));
    // Lights come before stops. Light 2 depends on light 1 in both of its lists and so raises two
    // questions, next greens first; light 3 raises one.
    const std::vector<std::string> suite{dependance(2, 1, false), dependance(2, 1, true), dependance(3, 1, false), arret("de bus", 1)};
    for (std::size_t k = 0; k < suite.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(q.posees[k + 1].texte, suite[k]);
        EXPECT_EQ(q.posees[k + 1].boutons, genre_boutons::oui_non_oui_pour_tous);
        EXPECT_EQ(q.posees[k + 1].icone, genre_icone::question);
    }
    EXPECT_TRUE(res.modifie);
    EXPECT_FALSE(res.annule);
}

TEST_F(effacement, un_non_a_n_importe_quelle_question_laisse_le_reseau_identique) {
    // The refusal moves through the five questions: with the counter at 2, for example, two yes
    // answers come first and the no falls on the third question.
    for (std::size_t oui = 0; oui < 5; ++oui) {
        SCOPED_TRACE(oui);
        // The network is rebuilt for each position of the no, so a round cannot profit from, or
        // suffer from, what the previous one left.
        SetUp();
        questions_ecrites q;
        q.reponses.assign(oui, reponse::oui);
        q.reponses.push_back(reponse::non);
        const auto avant = octets(*r);
        const resultat_edition res = effacer_selection(*r, s, PARTIE_ROUTE, q);
        EXPECT_EQ(octets(*r), avant);
        EXPECT_TRUE(res.annule);
        EXPECT_FALSE(res.modifie);
        // No scripted answer may be left over. Otherwise the erasing would have stopped before
        // reaching the question at which the no was meant to fall.
        EXPECT_TRUE(q.reponses.empty());
    }
}

TEST_F(effacement, oui_pour_tout_fait_taire_les_questions_des_feux_mais_pas_celle_de_l_arret) {
    // The yes to all is given to the first light question and spares the two others, so three
    // questions remain out of five. The stop is still asked about, since deleting it is a
    // different loss from breaking a link between lights.
    questions_ecrites q{reponse::oui, reponse::oui_pour_tous, reponse::oui};
    effacer_selection(*r, s, PARTIE_ROUTE, q);
    ASSERT_EQ(q.posees.size(), 3u);
    EXPECT_EQ(q.posees[2].texte, arret("de bus", 1));
    EXPECT_EQ(r->cellule(3, 0).directions, 0);
}

// Erasing a road cell also has to clear what refers to it elsewhere. Were light 1 left in the
// lists of lights 2 and 3, or the stop number left on (5, 0), the remaining network would name
// objects that no longer exist.
TEST_F(effacement, les_routes_partent_avec_leurs_feux_leurs_dependances_l_arret_entier_et_l_etape) {
    questions_ecrites q{reponse::oui, reponse::oui_pour_tous, reponse::oui_pour_tous};
    const resultat_edition res = effacer_selection(*r, s, PARTIE_ROUTE, q);
    for (int x = 2; x <= 4; ++x) {
        EXPECT_EQ(r->cellule(x, 0).directions, 0) << x;
        EXPECT_EQ(r->cellule(x, 1).voie_tram, TRAM_EST_OUEST) << "la voie de tram reste" << x;
    }
    EXPECT_FALSE(ormelune::feu_place(r->feux[0]));
    EXPECT_EQ(r->cellule(3, 0).priorite_de(EST), 0);
    // Lights 2 and 3 lie outside the selection and stay placed. They lose only their links to
    // light 1, which were their whole lists, so the counts fall to 0.
    EXPECT_EQ(r->feux[1].nb_prochains_verts, 0);
    EXPECT_EQ(r->feux[1].nb_feux_rouges_requis, 0);
    EXPECT_EQ(r->feux[2].nb_prochains_verts, 0);
    EXPECT_TRUE(ormelune::feu_place(r->feux[1]));
    // L'arrêt de bus part entier, sa case hors de la sélection comprise ; celui de tram reste.
    EXPECT_EQ(r->cellule(5, 0).num_arret_bus, 0);
    EXPECT_FALSE(ormelune::est_place(r->arrets_bus[0]));
    EXPECT_EQ(r->cellule(3, 1).num_arret_tram, 1);
    // L'étape est retirée comme par l'outil d'étape : sa case et son enregistrement l'oublient,
    // la validation la dira non placée et l'outil pourra la reposer.
    EXPECT_EQ(r->cellule(2, 0).num_etape, 0);
    EXPECT_FALSE(ormelune::est_place(r->etapes[0]));
    EXPECT_EQ(r->premiere_etape_libre(), 1);
    // Les voisines du bord extérieur sont redessinées.
    for (const redessin& c : {redessin{2, 62, true}, {5, 0, true}, {5, 1, true}, {4, 2, true}, {1, 0, true}, {1, 1, true}})
        EXPECT_NE(std::find(res.redessins.begin(), res.redessins.end(), c), res.redessins.end()) << c.colonne << ", " << c.ligne;
}

// The part argument limits the questions as well as the changes. The road lights and the bus stop
// are in the zone but are not concerned, so the confirmation is followed by the tram stop alone.
TEST_F(effacement, les_voies_de_tram_seules_ne_touchent_ni_aux_routes_ni_aux_feux) {
    questions_ecrites q{reponse::oui, reponse::oui};
    effacer_selection(*r, s, PARTIE_TRAM, q);
    ASSERT_EQ(q.posees.size(), 2u);
    EXPECT_EQ(q.posees[0].texte,
              "Êtes-vous bien sûr(e) de vouloir effacer les voies de trams et supprimer tout ce qui en dépend dans la zone "
              "sélectionnée ?");
    EXPECT_EQ(q.posees[1].texte, arret("de tram", 1));
    for (int x = 2; x <= 4; ++x) EXPECT_EQ(r->cellule(x, 1).voie_tram, 0) << x;
    EXPECT_EQ(r->cellule(3, 0).directions, bit_direction(EST));
    EXPECT_TRUE(ormelune::feu_place(r->feux[0]));
    EXPECT_FALSE(ormelune::est_place(r->arrets_tram[0]));
    EXPECT_EQ(r->cellule(4, 0).num_arret_bus, 1);
    EXPECT_EQ(r->cellule(2, 0).num_etape, 1) << "l'étape est sur la route, qui reste";
    EXPECT_TRUE(ormelune::est_place(r->etapes[0]));
}

TEST_F(effacement, les_deux_genres_ensemble_sont_nommes_dans_la_question_et_touchent_les_deux_arrets) {
    // The second answer covers the light questions in one go. The two stops are then asked about
    // separately, which makes four questions for the two parts together.
    questions_ecrites q{reponse::oui, reponse::oui_pour_tous, reponse::oui, reponse::oui};
    effacer_selection(*r, s, PARTIE_ROUTE | PARTIE_TRAM, q);
    ASSERT_EQ(q.posees.size(), 4u);
    EXPECT_EQ(q.posees[0].texte,
              "Êtes-vous bien sûr(e) de vouloir effacer les routes et les voies de trams et supprimer tout ce qui en "
              "dépend dans la zone sélectionnée ?");
    EXPECT_EQ(q.posees[2].texte, arret("de tram", 1)) << "la case (3, 1) vient avant (4, 0)";
    EXPECT_EQ(q.posees[3].texte, arret("de bus", 1));
    for (int x = 2; x <= 4; ++x)
        for (int y = 0; y <= 1; ++y) {
            EXPECT_EQ(r->cellule(x, y).directions, 0);
            EXPECT_EQ(r->cellule(x, y).voie_tram, 0);
        }
}

TEST(selection, une_selection_hors_de_la_grille_ou_mal_formee_n_est_pas_traitee) {
    ormelune r(false);
    const auto avant = octets(r);
    // No answer is prepared, because an invalid selection must be turned away before the first
    // question. The check after the loop confirms that none was asked.
    questions_ecrites q;
    // Each zone breaks one rule: right edge on column 99, top edge on line -1, left beyond right,
    // and a starting cell at column 20 outside the columns 5 to 8. Selections are not wrapped
    // round the edges of the grid, though the neighbours of a cell are.
    for (const selection& s : {zone(97, 5, 99, 6, 97, 5), zone(5, -1, 7, 0, 5, 0), zone(7, 5, 5, 6, 5, 5), zone(5, 5, 8, 6, 20, 5)}) {
        EXPECT_FALSE(s.valide());
        EXPECT_FALSE(segment_route(r, s).modifie);
        EXPECT_FALSE(segment_voie_tram(r, s).modifie);
        EXPECT_FALSE(angle_droit_route(r, s, angle_droit::inferieur_droit).modifie);
        EXPECT_FALSE(peripherique(r, s, sens_peripherique::horaire).modifie);
        EXPECT_FALSE(effacer_selection(r, s, PARTIE_ROUTE, q).modifie);
    }
    EXPECT_TRUE(q.posees.empty());
    EXPECT_EQ(octets(r), avant);
}
