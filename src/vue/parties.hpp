// Les parties d'une séance, décidées sans Qt : ce que l'on garde de chaque partie à son bilan, ses
// écarts à une partie de référence, le tableau CSV que la fenêtre et le balayage écrivent tous
// deux, la carte des différences entre deux parties et son échelle de couleurs.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/parametres.hpp"
#include "model/ormelune.hpp"
#include "vue/statistiques.hpp"

namespace ormelune_vue {

// --- Paramètres et colonnes ---

// La table des paramètres est celle du moteur.
using ormelune_core::lire_parametres_partie;
using ormelune_core::NB_MAX_VEHICULES_PARTIE;
using ormelune_core::NB_PARAMETRES_PARTIE;
using ormelune_core::parametre_partie;
using ormelune_core::PARAMETRES_PARTIE;
using ormelune_core::valeurs_parametres;

// Les chiffres du bilan, dans l'ordre de chiffres_bilan ; le cinquième est le numéro du dernier tour.
inline constexpr std::array<std::string_view, 17> COLONNES_BILAN{
    "nombre_vehicules",      "parcours_minimum_moyen",     "temps_minimum_moyen",  "attente_depart_minimum",
    "dernier_tour",          "vehicules_arrives",          "vehicules_arrives_pourcentage",
    "parcours_moyen",        "parcours_moyen_pourcentage", "attente_depart",       "attente_depart_pourcentage",
    "temps_moyen",           "temps_moyen_pourcentage",    "deplacement",          "deplacement_pourcentage",
    "attente",               "attente_pourcentage",
};
constexpr std::size_t CHIFFRE_DERNIER_TOUR = 4;

// --- Le tableau des parties ---

// La marque d'ordre des octets : sans elle, un tableur prend l'UTF-8 pour une page de code locale.
constexpr std::string_view MARQUE_UTF8 = "\xEF\xBB\xBF";

// Un chiffre du bilan dans une cellule : virgule décimale ; un quotient sans valeur (« N/D ») et un
// chiffre absent (bilan sans arrivée) y laissent une cellule vide.
std::string chiffre_tableau(std::string_view chiffre);
// Un texte libre (le chemin d'un réseau) : entre guillemets dès qu'il contient un séparateur, un
// guillemet ou une fin de ligne, les guillemets doublés.
std::string texte_tableau(std::string_view texte);

// Une ligne du tableau commun : partie, reseau, graine, chaque paramètre, les chiffres du bilan, fin.
struct ligne_tableau_parties {
    uint64_t numero = 0;
    std::string reseau;
    std::optional<uint64_t> graine;  // absente pour une partie dont le hasard continuait la précédente
    valeurs_parametres parametres{};
    std::vector<std::string> chiffres;  // ceux de chiffres_bilan ; aucun pour une partie non démarrée
    std::string fin;
};

std::string entete_tableau_parties();
std::string ligne_tableau(const ligne_tableau_parties& ligne);

// --- Les parties d'une séance ---

// Comment la partie en était à son dernier bilan.
enum class fin_enregistree { interrompue, arretee, terminee };
std::string_view texte_fin(fin_enregistree fin);

// La série d'évolution d'une partie, un relevé par tour joué ; au-delà de RELEVES_MAX, un relevé
// sur deux est oublié et le pas double, pour que la série garde toute la partie dans sa borne.
class serie_evolution {
public:
    static constexpr std::size_t RELEVES_MAX = 16384;
    void ajouter(const releve_numerote& releve);
    const std::vector<releve_numerote>& releves() const { return releves_; }
    int pas() const { return pas_; }

private:
    std::vector<releve_numerote> releves_;
    int pas_ = 1;
    uint64_t vus_ = 0;
};

// L'attente et le trafic de toutes les étapes ensemble ([0][0]) de chaque case de route, rangés
// comme la grille ; ABSENTE pour une case qui n'a pas de route ou pas ses tables.
struct cases_partie {
    static constexpr int32_t ABSENTE = -1;
    std::vector<int32_t> attente;
    std::vector<int32_t> trafic;
    const std::vector<int32_t>& valeurs(int type) const { return type == TYPE_TRAFIC ? trafic : attente; }
};
cases_partie relever_cases(const ormelune_core::ormelune& reseau);
// Mêmes cases : les deux parties ont leurs valeurs sur exactement les mêmes cases.
bool memes_cases(const cases_partie& a, const cases_partie& b);

struct enregistrement_partie {
    int numero = 0;
    std::string reseau;
    std::optional<uint64_t> graine;
    valeurs_parametres parametres{};
    std::vector<std::string> chiffres;
    fin_enregistree fin = fin_enregistree::interrompue;
    int tour = 0;
    serie_evolution serie;
    cases_partie cases;

    bool finie() const { return fin == fin_enregistree::terminee; }
    ligne_tableau_parties ligne() const;
};

// Les parties de la séance : une par partie qui a atteint un bilan, mise à jour à chacun de ses
// bilans ; les NB_MAX dernières seulement.
class journal_parties {
public:
    static constexpr std::size_t NB_MAX = 50;

    // Une partie commence depuis le début (« Marche » au tour 0).
    void commencer(std::string reseau, std::optional<uint64_t> graine);
    // Après chaque tour de la partie en cours.
    void ajouter_releve(const ormelune_core::ormelune& reseau);
    // Un bilan de la partie en cours : son enregistrement est créé ou remplacé. Rien sans partie.
    const enregistrement_partie* enregistrer_bilan(const ormelune_core::ormelune& reseau, fin_enregistree fin);

    const std::deque<enregistrement_partie>& parties() const { return parties_; }
    const enregistrement_partie* partie(int numero) const;
    // Le numéro de la partie en cours, 0 sans partie.
    int partie_en_cours() const { return en_cours_; }

    // La partie de référence : celle choisie tant qu'elle est gardée, sinon la plus ancienne.
    const enregistrement_partie* reference() const;
    void choisir_reference(int numero) { reference_ = numero; }

    void vider();

private:
    std::deque<enregistrement_partie> parties_;
    int dernier_numero_ = 0;
    int en_cours_ = 0;
    int reference_ = 0;
    std::string reseau_;
    std::optional<uint64_t> graine_;
    serie_evolution serie_;
};

std::string tableau_parties(const journal_parties& journal);

// --- Écarts à la référence ---

// L'écart en % d'un chiffre à celui de la référence ; rien quand l'un n'a pas de valeur, ou quand
// la référence vaut 0 et l'autre non.
std::optional<double> ecart_pourcent(std::string_view chiffre, std::string_view reference);
// « +3,2 % », « −1,0 % », « = » à égalité ; vide sans écart.
std::string texte_ecart(std::optional<double> ecart, std::string_view separateur);
// « nom = valeur (référence) » de chaque paramètre qui diffère ; « autre réseau » d'abord quand
// le réseau n'est pas le même.
std::vector<std::string> differences_parametres(const enregistrement_partie& partie,
                                                const enregistrement_partie& reference);

// Ce que la fenêtre « Parties » montre : les en-têtes, puis une ligne par partie.
struct tableau_ecarts {
    std::vector<std::string> entetes;
    std::vector<std::string> bulles;  // le libellé complet de chaque colonne
    std::vector<std::vector<std::string>> lignes;
    std::vector<int> numeros;  // la partie de chaque ligne
    int ligne_reference = -1;
};
tableau_ecarts tableau_fenetre_parties(const journal_parties& journal, std::string_view separateur);

// --- Carte des différences ---

// -127 à 127 : bleu à -127 (moins), blanc à 0 (égal), rouge à 127 (plus).
uint32_t couleur_difference(int v);

// La différence « partie en cours moins l'autre » sur chaque case qui a ses valeurs dans les deux.
struct comparaison_cases {
    int type = TYPE_ATTENTE;
    int32_t maximum = 0;  // le plus grand écart en valeur absolue
    const cases_partie* ici = nullptr;
    const cases_partie* autre = nullptr;

    std::optional<int32_t> ecart(int colonne, int ligne) const;
    uint32_t couleur(int colonne, int ligne) const;
};
comparaison_cases comparer_cases(const cases_partie& ici, const cases_partie& autre, int type);
// « Attente en (12, 5) : 34 tours ici, 20 dans la partie n°2, écart +14 » ; vide hors des cases comparées.
std::string texte_difference(const comparaison_cases& c, int colonne, int ligne, int numero_autre);

}  // namespace ormelune_vue
