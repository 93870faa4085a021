// Le tableau des résultats d'un balayage : une ligne par partie, en UTF-8 avec marque d'ordre et
// en-tête, « ; » entre les colonnes et la virgule décimale, pour qu'un tableur réglé en français
// l'ouvre tel quel ; pandas le lit avec read_csv(fichier, sep=";", decimal=",").
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/parametres.hpp"
#include "cli/partie.hpp"
#include "vue/parties.hpp"

namespace ormelune_cli {

// Ce qui, d'une partie, fait sa ligne.
struct ligne_partie {
    uint64_t numero = 0;
    combinaison valeurs;
    uint64_t graine = 0;
    fin_partie fin = fin_partie::non_demarree;
    std::vector<std::string> chiffres;  // les chiffres du bilan ; aucun pour une partie non démarrée
};

// « terminée », « bloquée », « limite de tours » ou « non démarrée ».
std::string_view texte_fin(fin_partie fin);

std::string entete_resultats(const std::vector<parametre_balaye>& parametres);
std::string ligne_resultats(const ligne_partie& partie);

// Le tableau d'une seule partie, tel que chaque partie l'écrit dans DOSSIER/parties.
std::string tableau_partie(const std::vector<parametre_balaye>& parametres, const ligne_partie& partie);
// Le même avec toutes les colonnes de --tous-parametres : celles du tableau des parties de la fenêtre.
std::string tableau_partie(const ormelune_vue::ligne_tableau_parties& partie);

// Où chaque partie écrit sa ligne et son bilan, numérotés sur « largeur » chiffres au moins.
std::filesystem::path fichier_ligne(const std::filesystem::path& dossier, uint64_t numero, int largeur);
std::filesystem::path fichier_bilan(const std::filesystem::path& dossier, uint64_t numero, int largeur);
constexpr const char* DOSSIER_PARTIES = "parties";
constexpr const char* DOSSIER_BILANS = "bilans";
constexpr const char* FICHIER_RESULTATS = "resultats.csv";

// Réunit les lignes des parties de ces dossiers, dans l'ordre de leurs numéros, en un seul tableau.
// Écrit sur « erreurs » chaque fichier illisible, chaque partie en double et les parties manquantes
// entre la première et la dernière ; faux dans ces cas, le tableau restant celui des lignes lues.
bool rassembler_parties(const std::vector<std::filesystem::path>& dossiers, std::string& tableau,
                        std::ostream& erreurs);

}  // namespace ormelune_cli
