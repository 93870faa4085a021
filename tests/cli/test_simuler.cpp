// ormelune-sim simuler : partie complète sur les exemples, trace et état final identiques d'un
// processus à l'autre, formats des fichiers, échecs du démarrage.
#include <gtest/gtest.h>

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

struct simuler : ormelune_tests::programme {};

int nombre_de_lignes(const std::string& texte) {
    int n = 0;
    for (const char c : texte) n += c == '\n';
    return n;
}

TEST_F(simuler, chaque_exemple_va_jusqu_a_la_derniere_arrivee_et_se_rejoue_a_l_identique) {
    for (const char* nom : {"petite-ville", "ville-transports", "grande-ville"}) {
        SCOPED_TRACE(nom);
        const std::string reseau = chemin_source(std::string("examples/") + nom + ".orw");
        std::string traces[2];
        std::string etats[2];
        std::string bilans[2];
        for (int i = 0; i < 2; ++i) {
            const std::string trace = (dossier / ("trace" + std::to_string(i))).string();
            const std::string etat = (dossier / ("etat" + std::to_string(i))).string();
            const execution e = lancer({"simuler", reseau, "--trace", trace, "--etat-final", etat});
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
        EXPECT_EQ(bilans[0].find("Voulez-vous"), std::string::npos);
        EXPECT_EQ(bilans[0].back(), '\n');
        const std::string derniere = traces[0].substr(traces[0].rfind('{'));
        EXPECT_NE(bilans[0].find("Bilan au tour n°" + std::to_string(nombre_de_lignes(traces[0]) - 1) + "\n"),
                  std::string::npos);
        EXPECT_NE(etats[0].find("\"tour\": " + std::to_string(nombre_de_lignes(traces[0]) - 1) + ","), std::string::npos);
        EXPECT_NE(derniere.find("\"tour\": " + std::to_string(nombre_de_lignes(traces[0]) - 1) + ","), std::string::npos);
    }
}

TEST_F(simuler, la_trace_a_une_ligne_par_tour_execute_et_l_etat_final_nomme_chaque_champ) {
    const std::string trace = (dossier / "trace").string();
    const std::string etat = (dossier / "etat").string();
    const execution e = lancer({"simuler", chemin_source("examples/ville-transports.orw"), "--tours", "30", "--trace",
                                trace, "--etat-final", etat});
    ASSERT_EQ(e.statut, 0) << e.erreurs;
    const std::string lignes = contenu(trace);
    EXPECT_EQ(nombre_de_lignes(lignes), 30);
    EXPECT_EQ(lignes.substr(0, lignes.find('\n')), "{\"tour\": 0, \"deplaces\": 0, \"arrives\": 0, \"sortis\": 5}");
    EXPECT_NE(e.sortie.find("Bilan au tour n°30\n"), std::string::npos);
    const std::string json = contenu(etat);
    for (const char* cle :
         {"{\"tour\": 30, \"nb_deplaces\": ", "\"vehicules\": [", "\"bus\": [", "\"trams\": [", "\"pietons\": [", "\"feux\": [",
          "\"depot\": {\"abscisse\": ", "{\"numero\": 1, \"abscisse\": ", "\"niveau_priorite\": ",
          "\"tour_sortie_depot\": ", "\"direction_entree_precedente\": ", "\"arret_demande\": ", "\"tour_donne\": ",
          "\"prochains_verts\": [", "\"feux_rouges_requis\": [", "\"nb_bus_sortis\": "})
        EXPECT_NE(json.find(cle), std::string::npos) << cle;
}

// Les clés de chaque élément, dans l'ordre : exactement les champs de son enregistrement,
// sans clé de plus (un tram n'a pas de tour de sortie du dépôt) ni de moins.
std::vector<std::string> cles_du_premier_element(const std::string& json, const std::string& tableau) {
    const std::size_t debut = json.find("\"" + tableau + "\": ");
    if (debut == std::string::npos) return {};
    const std::size_t ouverture = json.find('{', debut);
    const std::size_t fermeture = json.find('}', ouverture);
    if (ouverture == std::string::npos || fermeture == std::string::npos) return {};
    const std::string objet = json.substr(ouverture, fermeture - ouverture);
    std::vector<std::string> cles;
    for (std::size_t i = objet.find('"'); i != std::string::npos; i = objet.find('"', i)) {
        const std::size_t fin = objet.find('"', i + 1);
        cles.push_back(objet.substr(i + 1, fin - i - 1));
        i = fin + 1;
    }
    return cles;
}

TEST_F(simuler, l_etat_final_donne_a_chaque_element_exactement_les_champs_de_son_enregistrement) {
    const std::string etat = (dossier / "etat").string();
    const execution e =
        lancer({"simuler", chemin_source("examples/ville-transports.orw"), "--tours", "5", "--etat-final", etat});
    ASSERT_EQ(e.statut, 0) << e.erreurs;
    const std::string json = contenu(etat);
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

TEST_F(simuler, un_demarrage_impossible_donne_ses_textes_et_le_statut_un) {
    // Une étape non placée : la validation échoue.
    auto r = ormelune_tests::reseau_depuis_texte(">>>>>v\n^....v\n^<<<<E\n");
    r->redimensionner_etapes(2);
    r->creer_etape(5, 2);
    const execution e = lancer({"simuler", enregistrer(*r, "etape.orw")});
    EXPECT_EQ(e.statut, 1);
    EXPECT_EQ(e.sortie, "");
    EXPECT_NE(e.erreurs.find("L'étape n°2 n'est pas définie. Les 2 étapes doivent être définies.\n"), std::string::npos)
        << e.erreurs;
    EXPECT_NE(e.erreurs.find("Une erreur a été trouvée dans le réseau !"), std::string::npos);
}

TEST_F(simuler, les_erreurs_d_usage_et_de_fichier_donnent_le_statut_deux) {
    const std::string absent = (dossier / "absent.orw").string();
    EXPECT_EQ(lancer({"simuler"}).statut, 2);
    EXPECT_EQ(lancer({"simuler", absent, "--tours", "dix"}).statut, 2);
    const execution e = lancer({"simuler", absent});
    EXPECT_EQ(e.statut, 2);
    EXPECT_EQ(e.erreurs, "Impossible d'ouvrir le fichier\n");
    const execution aide = lancer({"--help"});
    EXPECT_EQ(aide.statut, 0);
    EXPECT_NE(aide.sortie.find("simuler RESEAU.orw"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(simuler, des_coordonnees_de_case_abimees_sont_signalees_sans_faire_tomber_la_partie) {
    ormelune_core::resultat_ouverture o = ormelune_core::ouvrir_reseau(chemin_source("examples/petite-ville.orw"));
    ASSERT_EQ(o.statut, ormelune_core::statut_lecture::reussie);
    // Une case de route qui se dit ailleurs : hors de la grille, et une autre déplacée dans la grille.
    bool abimee = false;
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
    EXPECT_NE(integrite.sortie.find("Case (500,-7): abscisse incorrecte (500)\nCase (500,-7): ordonnée incorrecte (-7)\n"),
              std::string::npos)
        << integrite.sortie;
    const execution e = lancer({"simuler", reseau, "--tours", "300"});
    EXPECT_EQ(e.statut, 0) << e.erreurs;
    EXPECT_NE(e.sortie.find("Bilan au tour n°"), std::string::npos);
    EXPECT_EQ(lancer({"verifier", reseau}).sortie, "Réseau correct.\n");
}

}  // namespace
