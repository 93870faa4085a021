// ormelune-sim balayer et rassembler : lignes égales aux parties de simuler, refus avant toute
// partie, plan joué ligne à ligne puis rassemblé, parties bloquées, format du tableau.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/partie.hpp"
#include "commun/programme.hpp"
#include "commun/reseaux_de_test.hpp"
#include "files/fichier_reseau.hpp"
#include "model/aleatoire.hpp"
#include "vue/parties.hpp"

namespace fs = std::filesystem;

namespace {

using ormelune_tests::chemin_source;
using ormelune_tests::contenu;
using ormelune_tests::execution;

// These three bytes are the UTF-8 byte order mark. They have to come off before the header is
// split, otherwise the first key would be the mark followed by "partie" and looking up "partie"
// would throw.
constexpr std::string_view MARQUE_UTF8 = "\xEF\xBB\xBF";

// Cuts the text at each separator and keeps empty pieces, including a last one: "a;;b" gives three
// pieces, "a;" gives two, and an empty text gives none.
std::vector<std::string> decouper(const std::string& texte, char separateur) {
    std::vector<std::string> morceaux;
    std::string morceau;
    std::istringstream flux(texte);
    while (std::getline(flux, morceau, separateur)) morceaux.push_back(morceau);
    // std::getline yields nothing after a final separator, so the empty last piece is added by
    // hand. Without it, a row whose last cell is empty would have one value fewer than the header.
    if (!texte.empty() && texte.back() == separateur) morceaux.emplace_back();
    return morceaux;
}

// Le tableau lu comme un tableur le lirait : une table par ligne, de l'en-tête vers la valeur.
std::vector<std::map<std::string, std::string>> lire_tableau(const std::string& csv) {
    // EXPECT rather than ASSERT, because a fatal GoogleTest assertion can only be used in a
    // function returning void. The function therefore carries on after a failure, and the next
    // line tests the mark again so as not to cut three bytes of real text.
    EXPECT_TRUE(csv.starts_with(MARQUE_UTF8));
    std::vector<std::string> lignes = decouper(csv.substr(csv.starts_with(MARQUE_UTF8) ? MARQUE_UTF8.size() : 0), '\n');
    std::vector<std::map<std::string, std::string>> table;
    if (lignes.empty()) return table;
    const std::vector<std::string> colonnes = decouper(lignes[0], ';');
    for (std::size_t i = 1; i < lignes.size(); ++i) {
        // A table ending with a line break leaves an empty last piece, which is not a game.
        if (lignes[i].empty()) continue;
        const std::vector<std::string> valeurs = decouper(lignes[i], ';');
        // A row of the wrong width is reported here, while the loop below stops at the shorter of
        // the two lists. A column left out this way makes a later at() throw instead of reading as
        // an empty cell.
        EXPECT_EQ(valeurs.size(), colonnes.size()) << lignes[i];
        std::map<std::string, std::string> ligne;
        for (std::size_t k = 0; k < colonnes.size() && k < valeurs.size(); ++k) ligne[colonnes[k]] = valeurs[k];
        table.push_back(std::move(ligne));
    }
    return table;
}

// Un chiffre du bilan, tel que le tableau l'écrit : virgule décimale.
std::string chiffre_du_bilan(const std::string& bilan, const std::string& motif) {
    std::smatch m;
    // The first capture group of the pattern is the figure. A pattern that finds nothing gives a
    // visible text, because an empty string could pass for an empty cell of the table.
    if (!std::regex_search(bilan, m, std::regex(motif))) return "(absent)";
    std::string chiffre = m[1];
    // The report writes 50.13 where the table writes 50,13; whole numbers go through unchanged.
    for (char& c : chiffre)
        if (c == '.') c = ',';
    return chiffre;
}

struct balayer : ormelune_tests::programme {
    std::string petite_ville = chemin_source("examples/petite-ville.orw");

    // Two green durations (3 and 5), three speeds (1 to 3, both ends included) and two seeds make
    // 2 × 3 × 2 = 12 games. The counts of 12, 13 and 11 in the tests below all follow from these
    // arguments.
    std::vector<std::string> balayage(const fs::path& sortie) const {
        return {"balayer", petite_ville, "--parametre", "duree_feu_vert=3,5", "--parametre", "nb_vitesses=1..3",
                "--graines", "2", "--sortie", sortie.string()};
    }
};

TEST_F(balayer, chaque_ligne_redit_le_bilan_de_simuler_avec_les_memes_reglages) {
    const fs::path sortie = dossier / "etude";
    const execution e = lancer(balayage(sortie));
    ASSERT_EQ(e.statut, 0) << e.erreurs;
    EXPECT_EQ(e.sortie, "");
    const auto table = lire_tableau(contenu(sortie / "resultats.csv"));
    // Fatal on purpose: the loops below index the table up to row 11.
    ASSERT_EQ(table.size(), 12u);

    // Pairs each column with the pattern that finds the same figure in the text of simuler. A
    // percentage shares its line with the plain value, so its pattern steps over that value and
    // captures only what stands in the brackets.
    const struct {
        const char* colonne;
        const char* motif;
    } chiffres[] = {
        {"nombre_vehicules", "Nombre de véhicules : (\\d+)"},
        {"parcours_minimum_moyen", "Parcours minimum moyen par véhicule \\(cases\\) : ([\\d.]+)"},
        {"attente_depart_minimum", "d'attente de départ par véhicule : (-?\\d+)"},
        {"dernier_tour", "Bilan au tour n°(\\d+)"},
        {"vehicules_arrives", "arrivé\\(s\\) : (\\d+)"},
        {"vehicules_arrives_pourcentage", "arrivé\\(s\\) : \\d+ \\(([\\d.]+)%\\)"},
        {"parcours_moyen", "Parcours moyen effectué par véhicule \\(cases\\) : ([\\d.]+)"},
        {"attente_depart", "Attente de départ par véhicule \\(tours\\) : ([\\d.]+)"},
        {"temps_moyen", "Temps moyen du parcours par véhicule \\(tours\\) : ([\\d.]+)"},
        {"temps_moyen_pourcentage", "Temps moyen du parcours par véhicule \\(tours\\) : [\\d.]+ \\(([\\d.]+)%\\)"},
        {"deplacement", "Déplacement par véhicule \\(tours\\) : ([\\d.]+)"},
        {"attente", "· Attente par véhicule \\(tours\\) : ([\\d.]+)"},
        {"attente_pourcentage", "· Attente par véhicule \\(tours\\) : [\\d.]+ \\(([\\d.]+)%\\)"},
    };
    int partie = 0;
    std::map<std::string, std::string> tours_par_duree;
    // The nesting follows the row order of the table: the first parameter given varies slowest and
    // the seed fastest. Row 0 is 3/1/1, row 1 is 3/1/2, row 2 is 3/2/1 and row 6 is 5/1/1.
    for (const char* vert : {"3", "5"})
        for (const char* vitesses : {"1", "2", "3"})
            for (const char* graine : {"1", "2"}) {
                // The index is read before it is incremented, so from here on partie is the game
                // number counted from 1: the first pass reads table[0] and expects "1".
                const auto& ligne = table[std::size_t(partie++)];
                SCOPED_TRACE(std::string("vert ") + vert + ", vitesses " + vitesses + ", graine " + graine);
                EXPECT_EQ(ligne.at("partie"), std::to_string(partie));
                EXPECT_EQ(ligne.at("duree_feu_vert"), vert);
                EXPECT_EQ(ligne.at("nb_vitesses"), vitesses);
                EXPECT_EQ(ligne.at("graine"), graine);
                EXPECT_EQ(ligne.at("fin"), "terminée");
                // The same game played alone, with the two parameters given in the opposite order
                // to the sweep.
                const execution s = lancer({"simuler", petite_ville, "--parametre", std::string("nb_vitesses=") + vitesses,
                                            "--parametre", std::string("duree_feu_vert=") + vert, "--graine", graine});
                ASSERT_EQ(s.statut, 0) << s.erreurs;
                for (const auto& c : chiffres) EXPECT_EQ(ligne.at(c.colonne), chiffre_du_bilan(s.sortie, c.motif)) << c.colonne;
                char nom[16];
                // Report files carry the game number padded to four digits: game 7 is 0007.txt.
                std::snprintf(nom, sizeof nom, "%04d.txt", partie);
                EXPECT_EQ(contenu(sortie / "bilans" / nom), s.sortie);
                // Joins the last turns of the six games sharing a green duration. The space keeps
                // 1 then 23 apart from 12 then 3, and a single different game is enough to make
                // the two strings differ.
                tours_par_duree[vert] += ligne.at("dernier_tour") + " ";
            }
    // La durée du vert est donnée aux feux posés : elle change bien les parties.
    EXPECT_NE(tours_par_duree["3"], tours_par_duree["5"]);
}

TEST_F(balayer, une_valeur_refusee_arrete_tout_avant_la_premiere_partie) {
    // Several cases put an acceptable value beside the refused one, to show that the acceptable
    // one is not played first. With 40 pedestrians, 120 vehicles would do (at most 60), but 60
    // vehicles allow only 30, so one bad combination refuses the whole sweep.
    const struct {
        const char* nom;
        std::vector<std::string> parametres;
        const char* message;
    } cas_refus[] = {
        {"hors des bornes", {"duree_feu_vert=3,12"}, "Valeur refusée pour duree_feu_vert : 12 (de 0 à 10)\n"},
        {"plage hors des bornes", {"nb_vitesses=0..3"}, "Valeur refusée pour nb_vitesses : 0 (de 1 à 3)\n"},
        {"véhicules hors des trajets", {"nb_vehicules=120,100"},
         "Valeur refusée pour nb_vehicules : 100 (avec 6 étapes, un multiple de 30 de 30 à 990)\n"},
        {"piétons plus nombreux que la moitié des véhicules", {"nb_vehicules=60,120", "nb_pietons=40"},
         "Valeur refusée pour nb_pietons : 40 (au plus la moitié des véhicules, 30 pour 60 véhicules)\n"},
        {"paramètre inconnu", {"duree_feu_bleu=3"}, "Paramètre inconnu : duree_feu_bleu ("},
        {"nombre qui effacerait des éléments", {"nb_feux=3"},
         "nb_feux ne peut pas varier : changer ce nombre supprime tous les feux du réseau.\n"},
        {"valeur illisible", {"attente_avant_choix=3..x"}, "Valeur incorrecte pour attente_avant_choix : 3..x\n"},
        {"plage vide", {"attente_avant_choix=9..3"}, "Plage vide pour attente_avant_choix : 9..3\n"},
        {"sans valeurs", {"attente_avant_choix"}, "Paramètre mal écrit : attente_avant_choix ("},
        {"donné deux fois", {"nb_vitesses=1", "nb_vitesses=2"}, "Paramètre donné deux fois : nb_vitesses\n"},
    };
    for (const auto& cas : cas_refus) {
        SCOPED_TRACE(cas.nom);
        // Every case uses the same folder, so one that left it behind would make the following
        // cases fail too.
        const fs::path sortie = dossier / "refus";
        std::vector<std::string> arguments{"balayer", petite_ville, "--sortie", sortie.string()};
        for (const std::string& p : cas.parametres) {
            arguments.push_back("--parametre");
            arguments.push_back(p);
        }
        const execution e = lancer(arguments);
        EXPECT_EQ(e.statut, 2);
        // Only the beginning is compared, since some expected messages stop at an opening bracket
        // and leave out the explanation that follows.
        EXPECT_TRUE(e.erreurs.starts_with(cas.message)) << e.erreurs;
        EXPECT_FALSE(fs::exists(sortie));
        // Le plan refuse de même : aucune ligne n'est écrite.
        arguments.push_back("--plan");
        EXPECT_EQ(lancer(arguments).sortie, "");
    }
}

TEST_F(balayer, les_lignes_du_plan_jouees_une_a_une_puis_rassemblees_donnent_le_meme_tableau) {
    const execution tout = lancer(balayage(dossier / "etude"));
    ASSERT_EQ(tout.statut, 0) << tout.erreurs;
    const std::string attendu = contenu(dossier / "etude" / "resultats.csv");

    // Deux « machines » : les lignes impaires dans un dossier, les paires dans l'autre ; chacune
    // reçoit une copie du dossier de l'étude, que le plan a fondé avec son manifeste.
    std::vector<std::string> arguments = balayage(dossier / "machine");
    arguments.push_back("--plan");
    const execution plan = lancer(arguments);
    ASSERT_EQ(plan.statut, 0) << plan.erreurs;
    for (const char* machine : {"machine1", "machine2"})
        fs::copy(dossier / "machine", dossier / machine, fs::copy_options::recursive);
    const std::vector<std::string> lignes = decouper(plan.sortie, '\n');
    ASSERT_EQ(lignes.size(), 13u);  // douze lignes et la fin de la dernière
    // Stops before the last piece, the empty one that follows the final line break.
    for (std::size_t i = 0; i + 1 < lignes.size(); ++i) {
        std::string ligne = lignes[i];
        const std::string machine = (dossier / "machine").string();
        // Sends the line to its machine by changing the first mention of the folder. Index 0 is
        // game 1 and goes to machine1, index 1 is game 2 and goes to machine2. If the folder were
        // not in the line, replace would throw.
        ligne.replace(ligne.find(machine), machine.size(), machine + (i % 2 ? "2" : "1"));
        // The shell gets the line exactly as the plan printed it, so its quoting and its program
        // path are put to the test as well.
        EXPECT_EQ(std::system(("cd " + dossier.string() + " && " + ligne + " >/dev/null 2>&1").c_str()), 0) << ligne;
    }
    const execution r = lancer({"rassembler", (dossier / "machine1").string(), (dossier / "machine2").string()});
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_EQ(r.erreurs, "");
    // Compared byte for byte, so the rows must come back in game order although the two folders
    // hold alternate games.
    EXPECT_EQ(r.sortie, attendu);

    // Une partie perdue est signalée ; le tableau garde les autres.
    fs::remove(dossier / "machine1" / "parties" / "0003.json");
    // Game 3 is odd, so its result was in machine1; machine2 never had it.
    const fs::path fichier = dossier / "rassemble.csv";
    const execution incomplet = lancer({"rassembler", (dossier / "machine1").string(), (dossier / "machine2").string(),
                                        "--sortie", fichier.string()});
    EXPECT_EQ(incomplet.statut, 1);
    EXPECT_EQ(incomplet.erreurs, "Parties manquantes : 3 (1 sur 12)\n");
    // The missing game gives status 1, yet the file is still written with the other 12 - 1 = 11
    // rows.
    EXPECT_EQ(lire_tableau(contenu(fichier)).size(), 11u);
    // Un même dossier donné deux fois : chaque partie y est en double.
    const execution double_ = lancer({"rassembler", (dossier / "machine2").string(), (dossier / "machine2").string()});
    EXPECT_EQ(double_.statut, 1);
    // machine2 holds the even games only, so 2 is the lowest number found twice.
    EXPECT_NE(double_.erreurs.find("La partie 2 est déjà dans "), std::string::npos) << double_.erreurs;
}

TEST_F(balayer, le_tableau_s_ouvre_dans_un_tableur_regle_en_francais) {
    const execution e = lancer({"balayer", petite_ville, "--parametre", "attente_avant_choix=10", "--sortie",
                                (dossier / "etude").string(), "-j", "1"});
    ASSERT_EQ(e.statut, 0) << e.erreurs;
    const std::string csv = contenu(dossier / "etude" / "resultats.csv");
    // Marque UTF-8, en-tête, point-virgule, virgule décimale, accents en UTF-8.
    EXPECT_TRUE(csv.starts_with(std::string(MARQUE_UTF8) + "partie;attente_avant_choix;graine;nombre_vehicules;"));
    // Holds for the whole file, not just the figures. It works because this sweep does without
    // --tous-parametres, whose reseau column contains a path with a dot in it.
    EXPECT_EQ(csv.find('.'), std::string::npos);
    const auto table = lire_tableau(csv);
    ASSERT_EQ(table.size(), 1u);
    // An exact figure from the simulation: a change to the rules of movement or to the random
    // draws can alter it without the table format being at fault.
    EXPECT_EQ(table[0].at("parcours_moyen"), "50,13");
    EXPECT_EQ(table[0].at("fin"), "terminée");
}

// Les parties de la fenêtre et celles d'un balayage vont dans un même tableur : mêmes colonnes,
// et pour une même partie la même ligne.
TEST_F(balayer, tous_les_parametres_donnent_le_tableau_des_parties_de_la_fenetre) {
    const fs::path sortie = dossier / "etude";
    // The output folder must stay the last argument, because the plan further down replaces it by
    // position.
    const std::vector<std::string> arguments{"balayer", petite_ville, "--parametre", "duree_feu_vert=3,5",
                                             "--tous-parametres", "--sortie", sortie.string()};
    const execution e = lancer(arguments);
    ASSERT_EQ(e.statut, 0) << e.erreurs;
    const std::string csv = contenu(sortie / "resultats.csv");

    // Les deux mêmes parties, enregistrées par le journal de la fenêtre à leur bilan.
    const std::string chemin = fs::absolute(petite_ville).lexically_normal().string();
    ormelune_vue::journal_parties journal;
    for (const char* vert : {"duree_feu_vert=3", "duree_feu_vert=5"}) {
        // The network is opened afresh for each game, since playing changes it and the second game
        // must not start from the end of the first.
        ormelune_core::resultat_ouverture o = ormelune_core::ouvrir_reseau(petite_ville);
        ormelune_cli::reglages_partie reglages;
        std::ostringstream refus;
        // Must come before the journal starts, which takes its seed from these settings.
        ASSERT_TRUE(ormelune_cli::lire_parametres({vert}, false, reglages, refus)) << refus.str();
        journal.commencer(chemin, reglages.graine);
        const auto issue = ormelune_cli::jouer_partie(*o.reseau, reglages, [&](const ormelune_core::ormelune& r, int) {
            journal.ajouter_releve(r);
        });
        ASSERT_EQ(issue.fin, ormelune_core::fin_partie::terminee);
        journal.enregistrer_bilan(*o.reseau, ormelune_vue::fin_enregistree::terminee);
    }
    EXPECT_EQ(csv, ormelune_vue::tableau_parties(journal));
    const auto table = lire_tableau(csv);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1].at("reseau"), chemin);
    EXPECT_EQ(table[1].at("duree_feu_vert"), "5");
    // nb_vitesses is not swept here; its presence shows that the option also writes the parameters
    // left at the network's own value.
    EXPECT_EQ(table[1].at("nb_vitesses"), "1");

    // Chaque ligne du plan garde l'option : rassemblées, elles redonnent ces colonnes.
    std::vector<std::string> plan = arguments;
    // Gives the plan a folder of its own, as the sweep above has already filled "etude".
    plan[plan.size() - 1] = (dossier / "plan").string();
    plan.push_back("--plan");
    const execution p = lancer(plan);
    ASSERT_EQ(p.statut, 0) << p.erreurs;
    for (const std::string& ligne : decouper(p.sortie, '\n')) {
        if (!ligne.empty()) {
            EXPECT_NE(ligne.find(" --tous-parametres"), std::string::npos) << ligne;
        }
    }
}

}  // namespace
