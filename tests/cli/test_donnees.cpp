// Les données qu'écrit ormelune-sim sont documentées et citables : chaque colonne de chaque fichier
// est dans « colonnes », et simuler --json donne les métadonnées de la partie avec son bilan.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "commun/programme.hpp"
#include "commun/reseaux_de_test.hpp"

namespace fs = std::filesystem;

namespace {

using ormelune_tests::chemin_source;
using ormelune_tests::contenu;
using ormelune_tests::execution;

// Checks that the data the program writes can be understood and traced back. One test gathers the
// column names or JSON keys of the output files and looks each one up in the text of the colonnes
// command. Another plays the same game as text, as JSON and with statistics files, and requires
// the three to agree. The last compares the simple CSV format with the spreadsheet one through a
// small Python script. The tests start the real program and read its output from the test's
// folder.
struct donnees : ormelune_tests::programme {
    std::string petite_ville = chemin_source("examples/petite-ville.orw");
};

// Les noms de la première ligne d'un CSV, sans marque d'ordre.
std::vector<std::string> entete(const std::string& csv, char separateur) {
    // With no newline in the text, find gives npos and the whole text is taken as the header.
    std::string ligne = csv.substr(0, csv.find('\n'));
    // The mark is three bytes long; left in place, it would stick to the first column name and
    // that name would never be found in the dictionary.
    if (ligne.starts_with("\xEF\xBB\xBF")) ligne.erase(0, 3);
    std::vector<std::string> noms;
    std::istringstream flux(ligne);
    for (std::string nom; std::getline(flux, nom, separateur);) noms.push_back(nom);
    return noms;
}

// Les clés d'un objet JSON, dans l'ordre.
std::vector<std::string> cles(const std::string& texte) {
    // ordered_json keeps the keys as they stand in the text, where plain json would sort them by
    // name.
    const nlohmann::ordered_json objet = nlohmann::ordered_json::parse(texte);
    std::vector<std::string> noms;
    for (const auto& [cle, valeur] : objet.items()) noms.push_back(cle);
    return noms;
}

TEST_F(donnees, chaque_colonne_de_chaque_fichier_ecrit_est_dans_le_dictionnaire) {
    const execution dictionnaire = lancer({"colonnes"});
    ASSERT_EQ(dictionnaire.statut, 0) << dictionnaire.erreurs;
    // Une entrée par nom, ou par groupe de noms (« programme, date, commande : … »).
    const auto documentee = [&](const std::string& nom) {
        // A name can stand alone, or first, in the middle or last in a group. In "programme, date,
        // commande : …", the second form finds programme, the fourth date and the third commande.
        // The separators on both sides keep a short name from matching inside a longer one.
        return dictionnaire.sortie.find("\n  " + nom + " : ") != std::string::npos ||
               dictionnaire.sortie.find("\n  " + nom + ", ") != std::string::npos ||
               dictionnaire.sortie.find(", " + nom + " : ") != std::string::npos ||
               dictionnaire.sortie.find(", " + nom + ", ") != std::string::npos;
    };
    std::set<std::string> parametres;
    {
        // The shell completion of --parametre lists the parameter names, one per line. A column
        // that bears one of these names is accepted without a dictionary entry.
        std::istringstream noms(lancer({"--completion", "--parametre"}).sortie);
        for (std::string nom; std::getline(noms, nom);) parametres.insert(nom);
    }
    // With an empty set, every parameter column would be reported as undocumented, which would
    // hide the real cause.
    ASSERT_FALSE(parametres.empty());

    // Les fichiers de chaque commande, dans chacune de leurs formes.
    const fs::path etude = dossier / "etude";
    const fs::path tous = dossier / "tous";
    const fs::path stats = dossier / "stats";
    ASSERT_EQ(lancer({"balayer", petite_ville, "--parametre", "duree_feu_vert=3", "--sortie", etude.string()}).statut, 0);
    ASSERT_EQ(lancer({"balayer", petite_ville, "--tous-parametres", "--sortie", tous.string()}).statut, 0);
    const std::string trace = (dossier / "trace").string();
    ASSERT_EQ(lancer({"simuler", petite_ville, "--statistiques", stats.string(), "--trace", trace}).statut, 0);
    // The files are read while this table is built, so the three commands above must have
    // finished. Only the first line of the trace is parsed, as one JSON object.
    const struct {
        std::string fichier;
        std::vector<std::string> colonnes;
    } fichiers[] = {
        {"resultats.csv", entete(contenu(etude / "resultats.csv"), ';')},
        {"resultats.csv --tous-parametres", entete(contenu(tous / "resultats.csv"), ';')},
        {"evolution.csv", entete(contenu(stats / "evolution.csv"), ';')},
        {"etapes.csv", entete(contenu(stats / "etapes.csv"), ';')},
        {"composition.csv", entete(contenu(stats / "composition.csv"), ';')},
        {"trafic.csv", entete(contenu(stats / "trafic.csv"), ';')},
        {"trace", cles(contenu(trace).substr(0, contenu(trace).find('\n')))},
        {"partie.json", cles(contenu(stats / "partie.json"))},
    };
    for (const auto& f : fichiers) {
        SCOPED_TRACE(f.fichier);
        // An empty or nearly empty header would let the loop below pass without checking anything
        // much.
        EXPECT_GE(f.colonnes.size(), 4u);
        for (const std::string& c : f.colonnes)
            if (!parametres.contains(c)) EXPECT_TRUE(documentee(c)) << c;
    }
}

TEST_F(donnees, simuler_json_donne_le_bilan_et_ce_qu_il_faut_pour_refaire_la_partie) {
    // The runs below start from these same arguments, seed included, which is what makes their
    // figures comparable.
    const std::vector<std::string> arguments{"simuler", petite_ville, "--parametre", "duree_feu_vert=4", "--graine", "3"};
    const execution texte = lancer(arguments);
    ASSERT_EQ(texte.statut, 0) << texte.erreurs;
    std::vector<std::string> avec_json = arguments;
    avec_json.push_back("--json");
    const execution e = lancer(avec_json);
    ASSERT_EQ(e.statut, 0) << e.erreurs;
    const nlohmann::json o = nlohmann::json::parse(e.sortie);
    EXPECT_TRUE(o.at("programme").get<std::string>().starts_with("ormelune-sim "));
    EXPECT_EQ(o.at("commande").back(), "--json");
    EXPECT_EQ(o.at("graine"), 3);
    EXPECT_EQ(o.at("parametres").at("duree_feu_vert"), 4);
    // The command sets one parameter, yet the 21 are listed: the defaults are needed too to play
    // the game again.
    EXPECT_EQ(o.at("parametres").size(), 21u);
    EXPECT_EQ(o.at("fin"), "terminée");
    // Le bilan est celui du texte, chiffre pour chiffre.
    const std::string tour = std::to_string(o.at("bilan").at("dernier_tour").get<int>());
    EXPECT_NE(texte.sortie.find("Bilan au tour n°" + tour + "\n"), std::string::npos) << texte.sortie;
    char temps[32];
    // The JSON number is rounded to two decimals here, because that is how the text report prints
    // it.
    std::snprintf(temps, sizeof temps, "%.2f", o.at("bilan").at("temps_moyen").get<double>());
    EXPECT_NE(texte.sortie.find(std::string("Temps moyen du parcours par véhicule (tours) : ") + temps), std::string::npos);
    // L'empreinte est celle des octets du fichier, la même que celle d'un manifeste d'étude.
    const fs::path etude = dossier / "etude";
    ASSERT_EQ(lancer({"balayer", petite_ville, "--sortie", etude.string()}).statut, 0);
    const std::string empreinte = o.at("reseau").at("sha256");
    // A SHA-256 digest has 32 bytes, hence 64 hexadecimal digits.
    EXPECT_EQ(empreinte.size(), 64u);
    EXPECT_EQ(nlohmann::json::parse(contenu(etude / "etude.json")).at("reseau").at("sha256"), empreinte);
    // This compares the digest with an outside tool; where sha256sum is not installed, the step is
    // passed over and the rest of the test still runs.
    if (std::system("command -v sha256sum >/dev/null") == 0) {
        const std::string commande = "sha256sum '" + petite_ville + "' > '" + (dossier / "somme").string() + "'";
        ASSERT_EQ(std::system(commande.c_str()), 0);
        // sha256sum prints the 64 digits first and the file name after them.
        EXPECT_EQ(contenu(dossier / "somme").substr(0, 64), empreinte);
    }

    // --statistiques écrit les mêmes métadonnées à côté de ses tableaux.
    std::vector<std::string> avec_stats = arguments;
    avec_stats.insert(avec_stats.end(), {"--statistiques", (dossier / "stats").string()});
    ASSERT_EQ(lancer(avec_stats).statut, 0);
    nlohmann::json meta = nlohmann::json::parse(contenu(dossier / "stats" / "partie.json"));
    // A copy is compared, so that the erasures below leave o as it was parsed.
    nlohmann::json attendu = o;
    // The two runs differ in date and in command line, one with --json and the other with
    // --statistiques. With these two keys removed, everything else must be equal.
    for (nlohmann::json* j : {&meta, &attendu}) j->erase("date"), j->erase("commande");
    EXPECT_EQ(meta, attendu);
}

TEST_F(donnees, les_statistiques_au_format_simple_sont_celles_du_tableur_lues_par_python) {
    if (std::system("python3 -c 'import csv' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 absent";
    const fs::path tableur = dossier / "tableur";
    const fs::path simple = dossier / "simple";
    // No seed is given to either run, so the comparison also relies on two default runs playing
    // the same game.
    ASSERT_EQ(lancer({"simuler", petite_ville, "--statistiques", tableur.string()}).statut, 0);
    ASSERT_EQ(lancer({"simuler", petite_ville, "--statistiques", simple.string(), "--format", "simple"}).statut, 0);
    // Chaque cellule relue par csv (réglages par défaut) est celle du tableur, au point décimal près.
    const fs::path script = dossier / "comparer.py";
    // The utf-8-sig codec drops the byte order mark of the spreadsheet files. Only cells made
    // wholly of digits, a comma and digits are changed, so "74,65" becomes "74.65" while a comma
    // inside a text stays. Asking for more than one line keeps two bare headers from passing as
    // equal.
    std::ofstream(script) << "import csv, re, sys\n"
                             "for nom in ['evolution', 'etapes', 'composition', 'trafic']:\n"
                             "    with open(sys.argv[1] + '/' + nom + '.csv', encoding='utf-8-sig', newline='') as f:\n"
                             "        t = list(csv.reader(f, delimiter=';'))\n"
                             "    with open(sys.argv[2] + '/' + nom + '.csv', newline='') as f:\n"
                             "        s = list(csv.reader(f))\n"
                             "    d = [[c.replace(',', '.') if re.fullmatch(r'-?[0-9]+,[0-9]+', c) else c for c in l] for l in t]\n"
                             "    assert s == d and len(s) > 1, nom\n"
                             "    assert not s[0][0].startswith('\\ufeff'), nom\n"
                             "print('ok')\n";
    // Errors go to the same file as the output, so a failed Python assertion shows up in the test
    // message.
    const std::string commande = "python3 " + script.string() + " " + tableur.string() + " " + simple.string() + " > " +
                                 (dossier / "py.txt").string() + " 2>&1";
    EXPECT_EQ(std::system(commande.c_str()), 0) << contenu(dossier / "py.txt");
    EXPECT_EQ(contenu(dossier / "py.txt"), "ok\n");
    // jsonl is refused by simuler as a usage error, although rassembler accepts it.
    EXPECT_EQ(lancer({"simuler", petite_ville, "--format", "jsonl"}).statut, 2);
}

}  // namespace
