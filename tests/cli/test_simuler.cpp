// ormelune-sim simuler : partie complète sur les exemples, trace et état final identiques d'un
// processus à l'autre, formats des fichiers, échecs du démarrage.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "commun/programme.hpp"
#include "commun/reseaux_de_test.hpp"
#include "files/fichier_reseau.hpp"

namespace {

using ormelune_tests::chemin_source;
using ormelune_tests::contenu;
using ormelune_tests::execution;

// Adds nothing to the base fixture; its name groups the tests, and each of them gets its own
// temporary folder from SetUp.
struct simuler : ormelune_tests::programme {};

// Counts newline characters, so a last line without its newline is not counted: "a\nb" gives 1.
// The trace checks depend on this, one newline standing for one executed turn.
int nombre_de_lignes(const std::string& texte) {
    int n = 0;
    for (const char c : texte) n += c == '\n';
    return n;
}

// Plays each example twice in two separate processes and compares trace, final state and printed
// summary as raw text, so a changed key order or number format between runs would fail as well as
// a changed game.
TEST_F(simuler, chaque_exemple_va_jusqu_a_la_derniere_arrivee_et_se_rejoue_a_l_identique) {
    for (const char* nom : {"petite-ville", "ville-transports", "grande-ville"}) {
        SCOPED_TRACE(nom);
        const std::string reseau = chemin_source(std::string("examples/") + nom + ".orw");
        std::string traces[2];
        std::string etats[2];
        std::string bilans[2];
        for (int i = 0; i < 2; ++i) {
            // The run index goes into both file names, so the second run writes to fresh files and
            // cannot pass on what the first one left.
            const std::string trace = (dossier / ("trace" + std::to_string(i))).string();
            const std::string etat = (dossier / ("etat" + std::to_string(i))).string();
            const execution e = lancer({"simuler", reseau, "--trace", trace, "--etat-final", etat});
            // A fatal check, because the files read just below mean nothing if the run failed; the
            // error text is shown with the failure.
            ASSERT_EQ(e.statut, 0) << e.erreurs;
            EXPECT_EQ(e.erreurs, "");
            traces[i] = contenu(trace);
            etats[i] = contenu(etat);
            bilans[i] = e.sortie;
        }
        EXPECT_EQ(traces[0], traces[1]);
        EXPECT_EQ(etats[0], etats[1]);
        EXPECT_EQ(bilans[0], bilans[1]);
        // Toutes les voitures sont arrivées : le dernier tour numéroté est celui de la dernière arrivée.
        EXPECT_NE(bilans[0].find("%)\n - Parcours moyen"), std::string::npos);
        // The run has no terminal to answer from, so the summary must not end on a question to the
        // player.
        EXPECT_EQ(bilans[0].find("Voulez-vous"), std::string::npos);
        EXPECT_EQ(bilans[0].back(), '\n');
        // Each trace line is a flat object, so the last opening brace in the text is the start of
        // the last line.
        const std::string derniere = traces[0].substr(traces[0].rfind('{'));
        // Turns are numbered from 0, so a trace of n lines ends on turn n - 1: 200 lines would
        // give 199. The summary, the final state and the last trace line must agree on that
        // number.
        EXPECT_NE(bilans[0].find("Bilan au tour n°" + std::to_string(nombre_de_lignes(traces[0]) - 1) + "\n"),
                  std::string::npos);
        EXPECT_EQ(nlohmann::json::parse(etats[0]).at("tour"), nombre_de_lignes(traces[0]) - 1);
        EXPECT_EQ(nlohmann::json::parse(derniere).at("tour"), nombre_de_lignes(traces[0]) - 1);
    }
}

// Cuts the game at 30 turns, before anyone has arrived, to check the shape of both files and how
// an unfinished game is reported.
TEST_F(simuler, la_trace_a_une_ligne_par_tour_execute_et_l_etat_final_nomme_chaque_champ) {
    const std::string trace = (dossier / "trace").string();
    const std::string etat = (dossier / "etat").string();
    const execution e = lancer({"simuler", chemin_source("examples/ville-transports.orw"), "--tours", "30", "--trace",
                                trace, "--etat-final", etat});
    // Coupée avant la dernière arrivée : le statut et les erreurs le disent.
    ASSERT_EQ(e.statut, 4) << e.erreurs;
    EXPECT_EQ(e.erreurs, "Partie arrêtée par la limite de 30 tours : 0 véhicules arrivés sur 120\n");
    const std::string lignes = contenu(trace);
    // The 30 lines are turns 0 to 29, while the summary and the final state say 30. A game cut by
    // the limit thus reports the next turn, unlike a finished one, which stays on the turn of the
    // last arrival.
    EXPECT_EQ(nombre_de_lignes(lignes), 30);
    // Compared as parsed objects, so the order of the keys in the line does not matter here. On
    // turn 0 five vehicles come out and none has moved yet.
    EXPECT_EQ(nlohmann::json::parse(lignes.substr(0, lignes.find('\n'))),
              nlohmann::json({{"tour", 0}, {"nb_deplaces", 0}, {"nb_arrives", 0}, {"nb_sortis", 5}}));
    EXPECT_NE(e.sortie.find("Bilan au tour n°30\n"), std::string::npos);
    const nlohmann::json json = nlohmann::json::parse(contenu(etat));
    EXPECT_EQ(json.at("tour"), 30);
    for (const char* tableau : {"vehicules", "bus", "trams", "pietons", "feux"}) {
        SCOPED_TRACE(tableau);
        ASSERT_TRUE(json.at(tableau).is_array());
        // Stops before at(0), which would throw on an empty array. The example must therefore hold
        // at least one element of each kind, and numbering starts at 1 in each array.
        ASSERT_FALSE(json.at(tableau).empty());
        EXPECT_EQ(json.at(tableau).at(0).at("numero"), 1);
    }
    EXPECT_TRUE(json.at("feux").at(0).at("prochains_verts").is_array());
    EXPECT_TRUE(json.at("depot").contains("nb_bus_sortis"));
}

// Les clés de chaque élément, dans l'ordre : exactement les champs de son enregistrement,
// sans clé de plus (un tram n'a pas de tour de sortie du dépôt) ni de moins.
std::vector<std::string> cles_du_premier_element(const nlohmann::ordered_json& json, const std::string& tableau) {
    // The ordered variant of the JSON type keeps the keys as they stand in the file; the plain one
    // would sort them and hide a change of order.
    const nlohmann::ordered_json& t = json.at(tableau);
    // The depot is a single object rather than an array, so it is taken as it is; for the arrays
    // the first element stands for the others.
    const nlohmann::ordered_json& element = t.is_array() ? t.at(0) : t;
    std::vector<std::string> cles;
    for (const auto& [cle, valeur] : element.items()) cles.push_back(cle);
    return cles;
}

// Five turns are enough, since only the keys are looked at and not their values. The game is then
// cut short, hence status 4 instead of 0.
TEST_F(simuler, l_etat_final_donne_a_chaque_element_exactement_les_champs_de_son_enregistrement) {
    const std::string etat = (dossier / "etat").string();
    const execution e =
        lancer({"simuler", chemin_source("examples/ville-transports.orw"), "--tours", "5", "--etat-final", etat});
    ASSERT_EQ(e.statut, 4) << e.erreurs;
    const auto json = nlohmann::ordered_json::parse(contenu(etat));
    // Buses and trams share this start and the end below. The bus list slips tour_sortie_depot
    // between the two, the tram list joins them directly, so a field common to both has to be
    // added in one place only.
    const std::vector<std::string> tc_commun_debut{"numero", "abscisse", "ordonnee", "num_ligne", "direction",
                                                   "direction_entree", "direction_entree_precedente",
                                                   "dernier_arret", "prochain_arret", "nb_personnes",
                                                   "tour_deplacement"};
    const std::vector<std::string> tc_commun_fin{"tour_arrivee_arret", "tour_depart_arret", "distance",
                                                 "distance_depuis_arret", "attente_vitesse"};
    std::vector<std::string> cles_bus = tc_commun_debut;
    cles_bus.push_back("tour_sortie_depot");
    cles_bus.insert(cles_bus.end(), tc_commun_fin.begin(), tc_commun_fin.end());
    std::vector<std::string> cles_tram = tc_commun_debut;
    cles_tram.insert(cles_tram.end(), tc_commun_fin.begin(), tc_commun_fin.end());
    // Vectors are compared whole, so a key that is added, missing or moved in the final state
    // fails here; this table has to follow any change to the exported fields.
    const std::pair<const char*, std::vector<std::string>> attendus[] = {
        {"vehicules",
         {"numero", "abscisse", "ordonnee", "direction", "direction_entree", "niveau_priorite", "etape_depart",
          "etape_arrivee", "tour_deplacement", "tour_sortie", "distance", "attente_vitesse"}},
        {"bus", cles_bus},
        {"trams", cles_tram},
        {"pietons",
         {"numero", "abscisse", "ordonnee", "direction", "demi_case", "num_arret_bus", "num_arret_tram", "num_bus",
          "num_tram", "tour_deplacement", "tour_affichage", "tour_arrivee_arret_bus", "tour_arrivee_arret_tram",
          "distance", "vers_passage_pietons", "vers_arret_bus", "attend_bus", "vers_arret_tram", "attend_tram",
          "arret_demande"}},
        {"feux",
         {"numero", "abscisse", "ordonnee", "direction", "etat", "etat_suivant", "tour_evenement", "vert_demande",
          "rouges_atteints", "rouge_demande", "tour_donne", "prochains_verts", "feux_rouges_requis"}},
        {"depot", {"abscisse", "ordonnee", "nb_bus_sortis"}},
    };
    for (const auto& [tableau, cles] : attendus) {
        SCOPED_TRACE(tableau);
        EXPECT_EQ(cles_du_premier_element(json, tableau), cles);
    }
}

// Three full games on one network, without a seed, with seed 1 and with seed 2: the first two must
// match and the third must differ.
TEST_F(simuler, une_graine_change_la_partie_et_la_graine_par_defaut_est_celle_de_la_fenetre) {
    const std::string reseau = chemin_source("examples/ville-transports.orw");
    std::vector<std::string> etats;
    std::vector<std::string> bilans;
    for (const std::vector<std::string>& graine : {std::vector<std::string>{}, std::vector<std::string>{"--graine", "1"},
                                                   std::vector<std::string>{"--graine", "2"}}) {
        // The number of states gathered so far names the file, giving etat0, etat1 and etat2 in
        // the order of the seeds, which is also the order of the indexes used in the checks below.
        const std::string etat = (dossier / ("etat" + std::to_string(etats.size()))).string();
        std::vector<std::string> arguments{"simuler", reseau, "--etat-final", etat};
        arguments.insert(arguments.end(), graine.begin(), graine.end());
        const execution e = lancer(arguments);
        // No turn limit is given, so status 0 means that the game went on to its last arrival.
        ASSERT_EQ(e.statut, 0) << e.erreurs;
        etats.push_back(contenu(etat));
        bilans.push_back(e.sortie);
    }
    // Sans graine, la partie est celle du cas enregistré, qui est celle de la fenêtre.
    EXPECT_EQ(bilans[0], contenu(chemin_source("tests/cas/simuler-ville-transports/sortie")));
    // Leaving the seed out must be the same as asking for seed 1.
    EXPECT_EQ(etats[1], etats[0]);
    EXPECT_EQ(bilans[1], bilans[0]);
    EXPECT_NE(etats[2], etats[0]);
    EXPECT_NE(bilans[2], bilans[0]);
    // Les piétons sont posés au hasard : la graine 2 les met ailleurs.
    const auto pietons = [](const std::string& etat) { return nlohmann::json::parse(etat).at("pietons").at(0).at("abscisse"); };
    EXPECT_NE(pietons(etats[2]), pietons(etats[0]));
}

// Le terminal n'a pas de fenêtre où la cause s'affiche ni de curseur qui clignote : le message dit
// la case en cause quand la validation en désigne une.
TEST_F(simuler, un_demarrage_impossible_donne_ses_textes_la_case_en_cause_et_le_statut_un) {
    // One refused start: nom labels failures, image is the drawn network, cause must open the
    // error text, and endroit is the sentence that does or does not name a cell.
    struct cas {
        const char* nom;
        const char* image;
        const char* cause;
        const char* endroit;
    };
    // In the second drawing, cell (0, 0) leads east to (1, 0), which leads straight back west: a
    // forced U-turn. Its two stages are both placed, so the missing stage of the first drawing is
    // not what stops it.
    const cas table[] = {
        {"étape non placée", ">>>>>v\n^....v\n^<<<<E\n", "L'étape n°2 n'est pas définie. Les 2 étapes doivent être définies.\n",
         "La cause est écrite ci-dessus.\n"},
        {"demi-tour", "><E.E\n", "Demi-tour obligé entre les cases (0, 0) et (1, 0).\n",
         "La cause est écrite ci-dessus ; l'erreur est sur la case (0, 0).\n"},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        auto r = ormelune_tests::reseau_depuis_texte(c.image);
        // Only the first drawing has a single stage. The count is raised to 2 and the stage put
        // back on the E at column 5, row 2, which leaves stage 2 counted but never placed.
        if (r->nb_etapes == 1) {
            r->redimensionner_etapes(2);
            r->creer_etape(5, 2);
        }
        const execution e = lancer({"simuler", enregistrer(*r, "invalide.orw")});
        EXPECT_EQ(e.statut, 1);
        EXPECT_EQ(e.sortie, "");
        // With a start position of 0, rfind can only match at the very beginning, so this checks
        // that the error text opens with the cause.
        EXPECT_EQ(e.erreurs.rfind(c.cause, 0), 0u) << e.erreurs;
        EXPECT_NE(e.erreurs.find("Impossible de continuer : Une erreur a été trouvée dans le réseau !\n\n" +
                                 std::string(c.endroit) + "Corriger puis réessayer."),
                  std::string::npos)
            << e.erreurs;
        EXPECT_EQ(e.erreurs.find("fenêtre"), std::string::npos);
        EXPECT_EQ(e.erreurs.find("curseur"), std::string::npos);
    }
}

TEST_F(simuler, les_erreurs_d_usage_et_de_fichier_donnent_le_statut_deux) {
    const std::string absent = (dossier / "absent.orw").string();
    // The network path is missing altogether.
    EXPECT_EQ(lancer({"simuler"}).statut, 2);
    EXPECT_EQ(lancer({"simuler", absent, "--tours", "dix"}).statut, 2);
    const execution e = lancer({"simuler", absent});
    EXPECT_EQ(e.statut, 2);
    EXPECT_EQ(e.erreurs, absent + " : Impossible d'ouvrir le fichier\n");
    // Help that was asked for is a success: it goes to standard output with status 0.
    const execution aide = lancer({"--help"});
    EXPECT_EQ(aide.statut, 0);
    EXPECT_NE(aide.sortie.find("simuler RESEAU.orw"), std::string::npos);
}

}  // namespace

namespace {

// Damages the coordinates stored inside two road cells, then passes the same file to three
// subcommands: integrite reports them, while simuler and verifier must still work.
TEST_F(simuler, des_coordonnees_de_case_abimees_sont_signalees_sans_faire_tomber_la_partie) {
    ormelune_core::resultat_ouverture o = ormelune_core::ouvrir_reseau(chemin_source("examples/petite-ville.orw"));
    // Checked before o.reseau is used, as there is a network to modify only if the reading
    // succeeded.
    ASSERT_EQ(o.statut, ormelune_core::statut_lecture::reussie);
    // Une case de route qui se dit ailleurs : hors de la grille, et une autre déplacée dans la grille.
    bool abimee = false;
    // Takes the first two cells that have a direction and skips empty ones: the first gets (500,
    // -7), outside the grid, the second (3, 4), inside it, and the loop stops there. The cells
    // keep their place in the array; only what they say of themselves changes.
    for (ormelune_core::voie& v : o.reseau->cases) {
        if (v.directions == 0) continue;
        if (!abimee) {
            v.abscisse = 500;
            v.ordonnee = -7;
            abimee = true;
        } else {
            v.abscisse = 3;
            v.ordonnee = 4;
            break;
        }
    }
    const std::string reseau = enregistrer(*o.reseau, "abimee.orw");
    const execution integrite = lancer({"integrite", reseau});
    EXPECT_EQ(integrite.statut, 1);
    // The damaged cell is named by its own stored coordinates, hence (500,-7) in the label as well
    // as in the values.
    EXPECT_NE(integrite.sortie.find("Case (500,-7): abscisse incorrecte (500)\nCase (500,-7): ordonnée incorrecte (-7)\n"),
              std::string::npos)
        << integrite.sortie;
    // The limit only bounds the run: status 0 shows that the game finished within 300 turns
    // despite the damage.
    const execution e = lancer({"simuler", reseau, "--tours", "300"});
    EXPECT_EQ(e.statut, 0) << e.erreurs;
    EXPECT_NE(e.sortie.find("Bilan au tour n°"), std::string::npos);
    // verifier does not report these coordinates; among the commands run here, only integrite
    // does.
    EXPECT_EQ(lancer({"verifier", reseau}).sortie, "Réseau correct.\n");
}

}  // namespace
