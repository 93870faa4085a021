// Une partie où plus rien ne bouge s'arrête d'elle-même, au bon tour, avec son statut.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "commun/programme.hpp"
#include "commun/reseaux_de_test.hpp"
#include "edition/constructeur.hpp"

namespace fs = std::filesystem;

namespace {

using ormelune_tests::contenu;
using ormelune_tests::execution;

// Une rue à double sens d'une case de large qui fait le tour de la grille, où il faut aller tout
// droit hors des deux étapes : les voitures qui partent en sens contraires finissent par se
// rencontrer de face, aucune ne peut faire demi-tour, chacune attend la case de l'autre, et
// plus rien ne bouge. (Avec des demi-tours permis, elles iraient et viendraient sans fin.)
struct blocage : ormelune_tests::programme {
    std::string reseau_bloque() const {
        using namespace ormelune_core;
        auto r = ormelune_tests::reseau_depuis_texte("E..O\n");
        for (int colonne = 0; colonne < NB_COLONNES; ++colonne) {
            EXPECT_TRUE(ormelune_edition::fixer_sorties(*r, colonne, 0, bit_direction(EST) | bit_direction(OUEST)));
            if (colonne != 0 && colonne != 3) r->cellule(colonne, 0).tout_droit = 1;
        }
        return enregistrer(*r, "bloque.orw");
    }
};

// Le dernier tour où une voiture a bougé ou quitté son étape, d'après la trace.
int dernier_tour_actif(const std::string& trace) {
    std::istringstream lignes(trace);
    int dernier = -1;
    int sortis = 0;
    for (std::string ligne; std::getline(lignes, ligne);) {
        const nlohmann::json t = nlohmann::json::parse(ligne);
        if (t.at("nb_deplaces").get<int>() > 0 || t.at("nb_sortis").get<int>() != sortis) dernier = t.at("tour").get<int>();
        sortis = t.at("nb_sortis").get<int>();
    }
    return dernier;
}

TEST_F(blocage, simuler_s_arrete_apres_n_tours_immobiles_et_rend_le_statut_3) {
    const std::string reseau = reseau_bloque();
    const std::string trace = (dossier / "trace").string();
    const execution e = lancer({"simuler", reseau, "--blocage", "50", "--trace", trace});
    ASSERT_EQ(e.statut, 3) << e.erreurs;
    const std::string lignes = contenu(trace);
    const int actif = dernier_tour_actif(lignes);
    ASSERT_GE(actif, 0);
    // Les tours actif + 1 à actif + 50 n'ont rien vu bouger : le tour suivant n'est pas joué.
    const std::string tour = std::to_string(actif + 51);
    EXPECT_EQ(e.erreurs, "Simulation bloquée au tour " + tour + "\n");
    EXPECT_NE(e.sortie.find("Bilan au tour n°" + tour + "\n"), std::string::npos) << e.sortie;
    EXPECT_EQ(std::count(lignes.begin(), lignes.end(), '\n'), actif + 51);
}

TEST_F(blocage, balayer_marque_la_partie_bloquee_et_rend_le_statut_3) {
    const std::string reseau = reseau_bloque();
    const execution s = lancer({"simuler", reseau, "--blocage", "30"});
    ASSERT_EQ(s.statut, 3);
    const fs::path sortie = dossier / "etude";
    const execution e = lancer({"balayer", reseau, "--parametre", "nb_vitesses=1", "--blocage", "30", "--sortie",
                                sortie.string()});
    EXPECT_EQ(e.statut, 3);
    EXPECT_EQ(e.erreurs, "Partie 1 : " + s.erreurs);
    const std::string csv = contenu(sortie / "resultats.csv");
    const std::string tour = s.erreurs.substr(s.erreurs.rfind(' ') + 1, s.erreurs.size() - s.erreurs.rfind(' ') - 2);
    EXPECT_NE(csv.find(";" + tour + ";"), std::string::npos) << csv;
    EXPECT_TRUE(csv.ends_with(";bloquée;" + s.erreurs)) << csv;
    EXPECT_EQ(contenu(sortie / "bilans" / "0001.txt"), s.sortie + s.erreurs);
}

TEST_F(blocage, par_defaut_deux_mille_tours_immobiles_et_sans_detection_la_limite_de_tours_seule) {
    const std::string reseau = reseau_bloque();
    const std::string trace = (dossier / "trace").string();
    const execution defaut = lancer({"simuler", reseau, "--trace", trace});
    EXPECT_EQ(defaut.statut, 3);
    EXPECT_EQ(defaut.erreurs, "Simulation bloquée au tour " + std::to_string(dernier_tour_actif(contenu(trace)) + 2001) + "\n");
    const execution sans = lancer({"simuler", reseau, "--blocage", "0", "--tours", "3000"});
    EXPECT_EQ(sans.statut, 4) << sans.erreurs;
    EXPECT_EQ(sans.erreurs, "Partie arrêtée par la limite de 3000 tours : 0 véhicules arrivés sur 4\n");
    EXPECT_NE(sans.sortie.find("Bilan au tour n°3000\n"), std::string::npos) << sans.sortie;
}

}  // namespace
