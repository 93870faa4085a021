// Une étude rend le tableau complet et juste, ou dit exactement ce qui manque : dernières parties
// perdues, dossier réutilisé, réseau remplacé en cours d'étude, reprise après Ctrl-C, processus
// tué, limite de tours, plan Slurm d'une grande étude, tableau simple relu par Python.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "commun/programme.hpp"
#include "commun/reseaux_de_test.hpp"

// Drives whole studies through the real program and checks the tables, messages and exit statuses
// they leave. The fixture copies a network into the test's folder, builds balayer command lines,
// and runs them to the end, line by line from a printed plan, or in the background so that a
// signal can arrive midway. The manifest etude.json ties a folder to one study, results gather
// under parties, and the sweep or rassembler makes the table from them. A folder that already
// holds a study is refused, so tests that need a new study take a new folder.
extern char** environ;

namespace fs = std::filesystem;

namespace {

using ormelune_tests::chemin_source;
using ormelune_tests::contenu;
using ormelune_tests::execution;

// Empty lines are dropped, so the sizes checked in the tests count only lines with text, and a
// final newline adds nothing.
std::vector<std::string> lignes_de(const std::string& texte) {
    std::vector<std::string> lignes;
    std::istringstream flux(texte);
    for (std::string l; std::getline(flux, l);)
        if (!l.empty()) lignes.push_back(l);
    return lignes;
}

struct etudes : ormelune_tests::programme {
    // Une copie du réseau, que certains tests remplacent en cours d'étude.
    std::string reseau;

    // The base set-up runs first because the copy goes into dossier. Working on a copy lets a test
    // overwrite the network without touching the example that other tests read.
    void SetUp() override {
        programme::SetUp();
        reseau = (dossier / "pv.orw").string();
        fs::copy_file(chemin_source("examples/petite-ville.orw"), reseau);
    }

    // Options go after the fixed arguments, and a caller can still append --reprendre to the
    // returned vector to continue the same study with the same settings.
    std::vector<std::string> balayage(const fs::path& sortie, std::vector<std::string> autres = {}) const {
        std::vector<std::string> a{"balayer", reseau, "--sortie", sortie.string()};
        a.insert(a.end(), autres.begin(), autres.end());
        return a;
    }

    // Les lignes du plan, chacune jouée par le shell, sauf celles que l'on « perd ».
    std::vector<std::string> plan(const fs::path& sortie, std::vector<std::string> autres) const {
        // autres is taken by value, so adding --plan here does not change the caller's list.
        autres.push_back("--plan");
        const execution p = lancer(balayage(sortie, autres));
        // An ASSERT cannot be used here: it returns without a value, which a function with a
        // result does not allow. Callers therefore check the number of lines before they index
        // them.
        EXPECT_EQ(p.statut, 0) << p.erreurs;
        return lignes_de(p.sortie);
    }
    // Runs one plan line through the shell and gives back its exit status, or -1 if it did not
    // exit normally. The errors go to ligne.txt, which each call overwrites, so a test must read
    // it before playing another line.
    int jouer_ligne(const std::string& ligne) const {
        const int brut = std::system((ligne + " >/dev/null 2>" + (dossier / "ligne.txt").string()).c_str());
        return WIFEXITED(brut) ? WEXITSTATUS(brut) : -1;
    }

    // Lance le programme sans l'attendre.
    pid_t demarrer(const std::vector<std::string>& arguments) const {
        std::vector<std::string> tout{ORMELUNE_SIM};
        // The list must be complete before the pointers are taken below, since a later insertion
        // could move the strings and leave argv pointing at freed memory.
        tout.insert(tout.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : tout) argv.push_back(a.data());
        // posix_spawn finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's output and errors are thrown away; tests that use demarrer judge by the
        // files and the exit status.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        // The program is started by its path with the test's own environment. The call returns an
        // error number directly, and 0 means that the child was created.
        EXPECT_EQ(posix_spawn(&pid, ORMELUNE_SIM, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    // Each process started by demarrer should be waited for here, or it stays as a zombie until
    // the test program ends. A process killed by a signal gives -1, which keeps it apart from one
    // that catches the signal and exits with a status of its own.
    static int attendre(pid_t pid) {
        int etat = 0;
        waitpid(pid, &etat, 0);
        return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
    }
    // Attend qu'un fichier existe (une partie finie), au plus une minute.
    static bool guetter(const fs::path& fichier) {
        // The loop stops as soon as the file is there. The second look after it tells success from
        // a timeout.
        for (int i = 0; i < 60000 && !fs::exists(fichier); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return fs::exists(fichier);
    }
};

TEST_F(etudes, les_dernieres_parties_perdues_sont_nommees_et_le_statut_le_dit) {
    const fs::path k = dossier / "k";
    const auto lignes = plan(k, {"--parametre", "nb_vehicules=120,240,360"});
    // Three values of nb_vehicules with one seed make three parts, and the indexes used below
    // depend on it.
    ASSERT_EQ(lignes.size(), 3u);
    // La troisième ligne ne s'est jamais terminée (processus tué, tâche Slurm annulée).
    for (int i = 0; i < 2; ++i) ASSERT_EQ(jouer_ligne(lignes[std::size_t(i)]), 0) << lignes[std::size_t(i)];

    const execution r = lancer({"rassembler", k.string()});
    EXPECT_EQ(r.statut, 1);
    // Parts are numbered from 1, so the line at index 2 that was never played is part 3.
    EXPECT_EQ(r.erreurs, "Parties manquantes : 3 (1 sur 3)\n");
    EXPECT_EQ(lignes_de(r.sortie).size(), 3u);  // l'en-tête et les deux parties jouées
    EXPECT_EQ(contenu(k / "manquantes"), "3\n");

    const execution partiel = lancer({"rassembler", k.string(), "--partiel"});
    EXPECT_EQ(partiel.statut, 0);
    // --partiel changes the status and not the table: the same rows come out, and the missing part
    // is still named in the errors.
    EXPECT_EQ(partiel.sortie, r.sortie);
    EXPECT_TRUE(partiel.erreurs.starts_with("Parties manquantes : 3 (1 sur 3)\n")) << partiel.erreurs;

    // Jouée ensuite, la partie complète l'étude : le fichier des manquantes s'en va.
    ASSERT_EQ(jouer_ligne(lignes[2]), 0);
    const execution complet = lancer({"rassembler", k.string()});
    EXPECT_EQ(complet.statut, 0) << complet.erreurs;
    // The header and the three parts.
    EXPECT_EQ(lignes_de(complet.sortie).size(), 4u);
    EXPECT_FALSE(fs::exists(k / "manquantes"));
}

TEST_F(etudes, un_dossier_qui_contient_une_etude_n_en_recoit_pas_une_autre) {
    const fs::path r = dossier / "r";
    // 3 values of duree_feu_vert times 3 of nb_vitesses make 9 parts.
    ASSERT_EQ(plan(r, {"--parametre", "duree_feu_vert=3,5,8", "--parametre", "nb_vitesses=1..3"}).size(), 9u);
    // The manifest is kept as bytes, to show after each refusal that it was not rewritten.
    const std::string manifeste = contenu(r / "etude.json");
    // Even the identical plan is refused: without --reprendre, what counts is that a study is
    // there and not whether it matches.
    const struct {
        const char* nom;
        std::vector<std::string> arguments;
    } cas[] = {
        {"un autre plan", {"--parametre", "duree_feu_vert=3,5", "--parametre", "nb_vitesses=1..2", "--plan"}},
        {"le même plan", {"--parametre", "duree_feu_vert=3,5,8", "--parametre", "nb_vitesses=1..3", "--plan"}},
        {"un balayage local", {"--parametre", "duree_feu_vert=3,5"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const execution e = lancer(balayage(r, c.arguments));
        EXPECT_EQ(e.statut, 2);
        EXPECT_EQ(e.sortie, "");
        EXPECT_EQ(e.erreurs, r.string() +
                                 " : Ce dossier contient déjà une étude (etude.json) ; « --reprendre » la continue, ou "
                                 "choisissez un autre dossier pour --sortie.\n");
        EXPECT_EQ(contenu(r / "etude.json"), manifeste);
    }
    // Une ligne d'une autre étude, donnée à ce dossier, ne s'y joue pas.
    const execution autre =
        lancer(balayage(r, {"--parametre", "duree_feu_vert=3,5", "--parametre", "nb_vitesses=1..2", "--partie", "4"}));
    // Part 4 exists in both studies, 2 x 2 here and 3 x 3 in the folder, so the number alone
    // proves nothing; the refusal has to come from comparing the study itself.
    EXPECT_EQ(autre.statut, 2);
    EXPECT_EQ(autre.erreurs, (r / "etude.json").string() +
                                 " : Ce dossier contient une autre étude : ses parties ou ses réglages ne sont pas ceux "
                                 "de cette commande.\n");
    // The plan created this folder without playing anything, and the refused line must not have
    // left a result in it.
    EXPECT_TRUE(fs::is_empty(r / "parties"));
}

TEST_F(etudes, un_balayage_local_n_efface_pas_l_etude_deja_dans_son_dossier) {
    const fs::path s = dossier / "s";
    // Two seeds give two parts, so the report of the last one is 0002.txt.
    ASSERT_EQ(lancer(balayage(s, {"--graines", "2"})).statut, 0);
    const std::string tableau = contenu(s / "resultats.csv");
    const std::string bilan = contenu(s / "bilans" / "0002.txt");
    // Même sans manifeste (une étude d'une version précédente), ses résultats restent.
    fs::path ancienne = dossier / "ancienne";
    fs::create_directories(ancienne / "parties");
    // A table without etude.json is enough for the folder to count as used.
    std::ofstream(ancienne / "resultats.csv") << "partie;graine\n1;1\n";
    for (const fs::path& d : {s, ancienne}) {
        SCOPED_TRACE(d.string());
        const execution e = lancer(balayage(d, {"--graines", "3"}));
        EXPECT_EQ(e.statut, 2);
        // Only the start of the message is compared, since the same check serves for a folder with
        // a manifest and one without.
        EXPECT_TRUE(e.erreurs.starts_with(d.string() + " : Ce dossier contient déjà ")) << e.erreurs;
    }
    EXPECT_EQ(contenu(s / "resultats.csv"), tableau);
    EXPECT_EQ(contenu(s / "bilans" / "0002.txt"), bilan);
    EXPECT_EQ(contenu(ancienne / "resultats.csv"), "partie;graine\n1;1\n");
}

TEST_F(etudes, un_reseau_remplace_en_cours_d_etude_ne_joue_plus_et_ses_parties_sont_nommees) {
    const fs::path m = dossier / "m";
    const auto lignes = plan(m, {"--graines", "6"});
    ASSERT_EQ(lignes.size(), 6u);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(jouer_ligne(lignes[std::size_t(i)]), 0);
    // La fenêtre enregistre le réseau au départ de chaque partie : ici, un autre réseau le remplace.
    fs::copy_file(chemin_source("examples/grande-ville.orw"), reseau, fs::copy_options::overwrite_existing);
    // The plan line is unchanged, but the file at the network's path now has other contents, so
    // part 4 must be refused before it plays.
    EXPECT_EQ(jouer_ligne(lignes[3]), 2);
    const std::string refus = contenu(dossier / "ligne.txt");
    EXPECT_TRUE(refus.starts_with(reseau + " : Ce n'est plus le réseau de l'étude : son empreinte SHA-256 est ")) << refus;
    EXPECT_NE(refus.find((m / "etude.json").string()), std::string::npos) << refus;
    EXPECT_FALSE(fs::exists(m / "parties" / "0004.json"));

    // Un résultat d'une autre étude ou d'un autre réseau, glissé dans le dossier, est nommé par son numéro.
    const fs::path a = dossier / "autre";
    // The example is given by its own path here because the copy in reseau has just been replaced.
    // The network bytes are those the first study started with, yet part 5 of this study must
    // still be told apart.
    ASSERT_EQ(lancer({"balayer", chemin_source("examples/petite-ville.orw"), "--graines", "6", "--sortie", a.string()}).statut, 0);
    fs::copy_file(a / "parties" / "0005.json", m / "parties" / "0005.json");
    nlohmann::json resultat = nlohmann::json::parse(contenu(m / "parties" / "0002.json"));
    // Part 2 is a genuine result of this study with only its network digest changed, so that it
    // falls in the third group below and not in the second.
    resultat["reseau_sha256"] = std::string(64, '0');
    std::ofstream(m / "parties" / "0002.json") << resultat.dump();
    const execution r = lancer({"rassembler", m.string()});
    EXPECT_EQ(r.statut, 1);
    // Part 4 was refused and part 6 never played, part 5 was copied from the other study, and part
    // 2 carries another digest. Parts 1 and 3 are left for the table.
    EXPECT_EQ(r.erreurs,
              "Parties manquantes : 4, 6 (2 sur 6)\n"
              "Parties d'une autre étude : 5 (1 sur 6)\n"
              "Parties jouées sur un autre réseau : 2 (1 sur 6)\n");
    EXPECT_EQ(lignes_de(r.sortie).size(), 3u);  // l'en-tête, les parties 1 et 3
    // The file lists the three groups together in rising order, so it covers every part that has
    // no usable result.
    EXPECT_EQ(contenu(m / "manquantes"), "2\n4\n5\n6\n");
}

TEST_F(etudes, une_etude_interrompue_puis_reprise_donne_le_tableau_d_une_etude_ininterrompue) {
    // Two values times 30 seeds make 60 parts. Playing them one at a time in order leaves time to
    // interrupt, and makes the finished parts the first rows of the table.
    const std::vector<std::string> reglages{"--parametre", "duree_feu_vert=3,5", "--graines", "30", "-j", "1"};
    ASSERT_EQ(lancer(balayage(dossier / "entiere", reglages)).statut, 0);
    const std::string attendu = contenu(dossier / "entiere" / "resultats.csv");

    const fs::path coupee = dossier / "coupee";
    std::vector<std::string> arguments = balayage(coupee, reglages);
    const pid_t pid = demarrer(arguments);
    // Waiting for the third result makes sure that the interrupted study has something to keep.
    ASSERT_TRUE(guetter(coupee / "parties" / "0003.json"));
    kill(pid, SIGINT);  // Ctrl-C
    // 130 is 128 plus 2, the number of SIGINT. It must be a real exit status: a process simply
    // killed by the signal would give -1 here, so the program has to handle Ctrl-C and finish its
    // files.
    ASSERT_EQ(attendre(pid), 130);
    EXPECT_FALSE(fs::exists(coupee / "resultats.csv"));
    const std::vector<std::string> partiel = lignes_de(contenu(coupee / "resultats-partiel.csv"));
    const std::vector<std::string> manquantes = lignes_de(contenu(coupee / "manquantes"));
    // The header and at least the three parts waited for.
    ASSERT_GE(partiel.size(), 4u);
    // Each of the 60 parts must be either a row of the partial table or a line of manquantes, with
    // none lost and none counted twice.
    EXPECT_EQ(partiel.size() - 1 + manquantes.size(), 60u);
    // Les lignes déjà faites sont celles de l'étude entière.
    EXPECT_TRUE(attendu.starts_with(contenu(coupee / "resultats-partiel.csv")));

    arguments.push_back("--reprendre");
    const execution reprise = lancer(arguments);
    ASSERT_EQ(reprise.statut, 0) << reprise.erreurs;
    // The resumed table must equal the reference byte for byte, so no trace of the interruption
    // may remain in it.
    EXPECT_EQ(contenu(coupee / "resultats.csv"), attendu);
    EXPECT_FALSE(fs::exists(coupee / "resultats-partiel.csv"));
    EXPECT_FALSE(fs::exists(coupee / "manquantes"));
}

TEST_F(etudes, une_partie_dont_le_processus_est_tue_a_sa_ligne_echouee_et_la_reprise_la_rejoue) {
    // La seconde partie (990 véhicules, sans détection du blocage) dure quelques secondes : on tue
    // son processus pendant qu'elle joue.
    const fs::path t = dossier / "tuee";
    std::vector<std::string> arguments =
        balayage(t, {"--parametre", "nb_vehicules=120,990", "--blocage", "0", "--tours", "300000", "-j", "1"});
    const pid_t pid = demarrer(arguments);
    // Once the first result exists, the study moves on to the long part, which is the one to kill.
    ASSERT_TRUE(guetter(t / "parties" / "0001.json"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // le processus de la première partie s'achève
    pid_t fils = 0;
    // Linux lists here the children of the main thread, whose thread number equals the process
    // number. With -j 1 and the first child gone, the first number read is the process playing
    // part 2.
    std::ifstream(fs::path("/proc") / std::to_string(pid) / "task" / std::to_string(pid) / "children") >> fils;
    // This has to stop the test: kill with 0 would send SIGKILL to the whole process group, the
    // test program included.
    ASSERT_NE(fils, 0);
    kill(fils, SIGKILL);
    // The sweep itself survives its child and ends with status 1, after writing the table.
    EXPECT_EQ(attendre(pid), 1);
    const std::vector<std::string> lignes = lignes_de(contenu(t / "resultats.csv"));
    ASSERT_EQ(lignes.size(), 3u);
    EXPECT_TRUE(lignes[1].ends_with(";terminée;")) << lignes[1];
    // The row keeps its part number, its 990 vehicles and its seed 1, then 17 empty fields where
    // the figures would be, then the end and its reason.
    EXPECT_TRUE(std::regex_search(lignes[2], std::regex("^2;990;1;(;){17}échouée;processus arrêté par le signal 9 ")))
        << lignes[2];

    arguments.push_back("--reprendre");
    ASSERT_EQ(lancer(arguments).statut, 0);
    const std::vector<std::string> reprises = lignes_de(contenu(t / "resultats.csv"));
    ASSERT_EQ(reprises.size(), 3u);
    // The finished part keeps its row as it was; only the failed one gets a new result.
    EXPECT_EQ(reprises[1], lignes[1]);
    // With blocking detection off, the replayed part runs up to its limit, which counts as a
    // result and not as a failure.
    EXPECT_NE(reprises[2].find(";limitée;limite de 300000 tours atteinte"), std::string::npos) << reprises[2];
}

TEST_F(etudes, la_limite_de_tours_coupe_chaque_partie_et_la_marque_limitee) {
    const fs::path l = dossier / "l";
    const execution e = lancer(balayage(l, {"--parametre", "nb_vehicules=120,240", "--tours", "50"}));
    // Reaching the limit leaves the status at 0; the cut parts are reported in the errors and in
    // their rows.
    EXPECT_EQ(e.statut, 0) << e.erreurs;
    EXPECT_EQ(e.erreurs, "2 parties coupées par la limite de 50 tours (fin « limitée »)\n");
    const std::vector<std::string> lignes = lignes_de(contenu(l / "resultats.csv"));
    ASSERT_EQ(lignes.size(), 3u);
    // The row starts with part 1, the swept value 120 and seed 1.
    EXPECT_TRUE(lignes[1].starts_with("1;120;1;120;")) << lignes[1];
    EXPECT_NE(lignes[1].find(";limitée;limite de 50 tours atteinte, "), std::string::npos) << lignes[1];
    EXPECT_NE(lignes[2].find(";limitée;limite de 50 tours atteinte, "), std::string::npos) << lignes[2];
    // Les lignes du plan gardent la limite.
    for (const std::string& ligne : plan(dossier / "p", {"--tours", "50"}))
        EXPECT_NE(ligne.find(" --tours 50 "), std::string::npos) << ligne;
    // Sans limite, la partie va jusqu'au bout.
    ASSERT_EQ(lancer(balayage(dossier / "sans", {"--parametre", "nb_vehicules=120"})).statut, 0);
    // The same setting without --tours has to reach its natural end, which shows that the limit
    // caused the cut above.
    EXPECT_NE(contenu(dossier / "sans" / "resultats.csv").find(";terminée;"), std::string::npos);
}

TEST_F(etudes, une_plage_de_parties_se_joue_dans_un_seul_processus) {
    const fs::path p = dossier / "p";
    ASSERT_EQ(plan(p, {"--graines", "6"}).size(), 6u);
    // The study settings are repeated with the range, because a line whose settings differ from
    // the manifest is refused.
    const execution e = lancer(balayage(p, {"--graines", "6", "--partie", "2-4", "-j", "1"}));
    ASSERT_EQ(e.statut, 0) << e.erreurs;
    std::vector<std::string> joues;
    for (const auto& f : fs::directory_iterator(p / "parties")) joues.push_back(f.path().filename().string());
    // directory_iterator gives the files in no fixed order, so they are sorted before the
    // comparison.
    std::sort(joues.begin(), joues.end());
    EXPECT_EQ(joues, (std::vector<std::string>{"0002.json", "0003.json", "0004.json"}));
    // In turn: a number below the first part, a reversed range, an end beyond the 6 parts, and the
    // ".." that belongs to parameter values and not to --partie.
    for (const char* refusee : {"0", "5-3", "3-7", "2..4"}) {
        SCOPED_TRACE(refusee);
        EXPECT_EQ(lancer(balayage(p, {"--graines", "6", "--partie", refusee})).statut, 2);
    }
}

TEST_F(etudes, une_etude_de_dix_mille_parties_tient_en_mille_taches_slurm) {
    // 10000 parts in groups of 10 give 1000 tasks, and in groups of 25 give 400. Groups of 3 give
    // 3333 full tasks and one more for the last part, 3334 in all, which is over the limit of
    // 1000; null pointers mark that refused case.
    const struct {
        const char* nom;
        std::vector<std::string> options;
        const char* tableau;
        const char* par_tache;
    } cas[] = {
        {"regroupées d'office", {}, "#SBATCH --array=1-1000\n", "* 10 + 1 ))"},
        {"25 par tâche", {"--par-tache", "25"}, "#SBATCH --array=1-400\n", "* 25 + 1 ))"},
        {"3 par tâche, la dernière incomplète", {"--par-tache", "3"}, nullptr, nullptr},
    };
    // Each case takes its own folder, since a second plan in the same one would be refused.
    int n = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<std::string> options{"--graines", "10000", "--plan", "slurm"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        const execution e = lancer(balayage(dossier / ("s" + std::to_string(n++)), options));
        if (c.tableau == nullptr) {
            EXPECT_EQ(e.statut, 2);
            EXPECT_EQ(e.erreurs, "Trop de tâches pour Slurm : 3334 (au plus 1000) ; augmentez --par-tache.\n");
            continue;
        }
        ASSERT_EQ(e.statut, 0) << e.erreurs;
        EXPECT_TRUE(e.sortie.starts_with("#!/bin/bash\n")) << e.sortie;
        EXPECT_NE(e.sortie.find(c.tableau), std::string::npos) << e.sortie;
        EXPECT_NE(e.sortie.find(c.par_tache), std::string::npos) << e.sortie;
        // Each task hands its whole range to a single command, in the form that --partie accepts.
        EXPECT_NE(e.sortie.find("--partie \"$premiere-$derniere\""), std::string::npos) << e.sortie;
    }
    // Peu de parties : une tâche chacune.
    const execution petite = lancer(balayage(dossier / "petite", {"--graines", "40", "--plan", "slurm"}));
    // 40 parts stay below the limit, so they are not grouped.
    EXPECT_NE(petite.sortie.find("#SBATCH --array=1-40\n"), std::string::npos) << petite.sortie;
}

TEST_F(etudes, le_tableau_simple_se_lit_avec_le_module_csv_de_python_sans_reglage) {
    if (std::system("python3 -c 'import csv' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 absent";
    const fs::path s = dossier / "s";
    ASSERT_EQ(lancer(balayage(s, {"--parametre", "duree_feu_vert=3,5", "--format", "simple"})).statut, 0);
    const fs::path script = dossier / "lire.py";
    // DictReader is used with its defaults, so the commas, the header names and the decimal points
    // must suit Python as they are; float would reject "74,65".
    std::ofstream(script) << "import csv, sys\n"
                             "with open(sys.argv[1], newline='') as f:\n"
                             "    lignes = list(csv.DictReader(f))\n"
                             "print(len(lignes), lignes[0]['partie'], float(lignes[1]['temps_moyen']),\n"
                             "      sum(float(l['parcours_moyen']) for l in lignes), lignes[0]['fin'])\n";
    // e.statut holds the raw value of std::system here, not a decoded exit status, so only the
    // comparison with 0 has a meaning.
    const execution py = [&] {
        const std::string commande = "python3 " + script.string() + " " + (s / "resultats.csv").string() + " > " +
                                     (dossier / "py.txt").string() + " 2>&1";
        execution e;
        e.statut = std::system(commande.c_str());
        e.sortie = contenu(dossier / "py.txt");
        return e;
    }();
    EXPECT_EQ(py.statut, 0) << py.sortie;
    // Two rows, the number of the first part, the mean time of the second, the sum of the mean
    // journeys and the end of the first. The figures come from the simulation itself, so a change
    // in its results changes them too.
    EXPECT_EQ(py.sortie, "2 1 74.65 100.26 terminée\n");
    // Le même tableau que le format du tableur, à la présentation près.
    ASSERT_EQ(lancer({"rassembler", s.string(), "--sortie", (dossier / "tableur.csv").string()}).statut, 0);
    // The first three bytes are the byte order mark, which the simple format does not have.
    std::string tableur = contenu(dossier / "tableur.csv").substr(3);
    std::string simple = contenu(s / "resultats.csv");
    // One pass with else-if changes each character once, so "74.65,3" becomes "74,65;3". Two
    // passes, points first, would turn the new decimal commas into semicolons as well.
    for (char& c : simple)
        if (c == ',') c = ';';
        else if (c == '.') c = ',';
    EXPECT_EQ(simple, tableur);
    // jsonl : un objet par partie, les chiffres en nombres.
    const execution j = lancer({"rassembler", s.string(), "--format", "jsonl"});
    const std::vector<std::string> objets = lignes_de(j.sortie);
    // There is no header line in this format, so two parts give exactly two objects.
    ASSERT_EQ(objets.size(), 2u);
    const nlohmann::json o = nlohmann::json::parse(objets[1]);
    EXPECT_EQ(o.at("partie"), 2);
    EXPECT_EQ(o.at("parametres").at("duree_feu_vert"), 5);
    // This is the second mean time that Python read above, now stored as a JSON number and not as
    // text.
    EXPECT_DOUBLE_EQ(o.at("temps_moyen").get<double>(), 74.65);
}

}  // namespace
