// Une étude : un dossier, son manifeste (etude.json) écrit avant toute partie, le résultat de
// chaque partie (parties/NNNN.json) lié à l'étude et à l'empreinte du réseau réellement joué, et
// le tableau qui les réunit, dans le format choisi.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/parametres.hpp"
#include "vue/parties.hpp"

namespace ormelune_cli {

constexpr const char* FICHIER_MANIFESTE = "etude.json";
constexpr const char* FICHIER_MANQUANTES = "manquantes";
constexpr const char* DOSSIER_PARTIES = "parties";
constexpr const char* DOSSIER_BILANS = "bilans";

// Les textes de la colonne fin.
constexpr std::string_view FIN_TERMINEE = "terminée";
constexpr std::string_view FIN_BLOQUEE = "bloquée";
constexpr std::string_view FIN_LIMITEE = "limitée";
constexpr std::string_view FIN_ECHOUEE = "échouée";

// tableur : UTF-8 avec marque d'ordre, « ; » et virgule décimale, qu'un tableur réglé en français
// ouvre tel quel ; simple : sans marque, « , » et point décimal, que le module csv de Python,
// pandas et R lisent avec leurs réglages par défaut ; jsonl : un objet JSON par partie.
enum class format_tableau { tableur, simple, jsonl };
// Faux pour un nom inconnu.
bool lire_format(std::string_view texte, format_tableau& format);
// Un tableau écrit au format tableur (marque d'ordre, « ; », virgule décimale, textes sans « ; »)
// récrit au format simple : sans marque, « , », point décimal, textes entre guillemets au besoin.
std::string tableau_simple(std::string_view tableur);
// « resultats.csv » ou « resultats.jsonl » ; « resultats-partiel… » pour une étude inachevée.
std::string nom_tableau(format_tableau format, bool partiel);

// L'empreinte SHA-256 d'octets, en 64 chiffres hexadécimaux (libcrypto d'OpenSSL).
std::string empreinte_sha256(std::span<const uint8_t> octets);

struct partie_prevue {
    uint64_t numero = 0;
    uint64_t graine = 0;
    combinaison valeurs;
};

struct manifeste {
    std::string etude;  // 32 chiffres hexadécimaux tirés au hasard du système
    std::string programme;
    std::string date;  // UTC, ISO 8601
    std::vector<std::string> commande;
    std::string chemin_reseau;  // tel que donné
    std::string chemin_absolu;  // la colonne reseau de --tous-parametres
    std::string sha256;
    // Ce qui définit l'étude : deux manifestes qui l'ont en commun décrivent les mêmes parties.
    std::vector<std::string> noms_parametres;
    std::vector<std::string> textes_parametres;
    uint64_t graines = 1;
    uint64_t graine = 0;
    uint64_t blocage = 0;
    std::optional<uint64_t> tours;
    bool tous_parametres = false;
    std::vector<partie_prevue> parties;

    // Le nombre de chiffres des noms de fichiers des parties : 4 au moins.
    int largeur() const;
};

// Maintenant, en UTC, au format ISO 8601 (2026-12-18T12:50:00Z).
std::string date_utc();
// Un chiffre du bilan (« 49.60 », « 17 ») en nombre JSON ; null pour « N/D » ou un chiffre absent.
nlohmann::ordered_json chiffre_json(std::string_view chiffre);

// Un nouvel identifiant d'étude et la date de maintenant.
void dater_et_nommer(manifeste& m);
std::string texte_manifeste(const manifeste& m);
// Faux, message écrit, quand le fichier manque ou n'est pas un manifeste lisible.
bool lire_manifeste(const std::filesystem::path& dossier, manifeste& m, std::ostream& erreurs);
// Mêmes parties, mêmes réglages (le réseau se compare par son empreinte, à part).
bool meme_definition(const manifeste& a, const manifeste& b);

// Ce qu'une partie a donné, tel que parties/NNNN.json le garde.
struct resultat_partie {
    std::string etude;
    std::string sha256;
    uint64_t numero = 0;
    uint64_t graine = 0;
    combinaison valeurs;
    // Avec --tous-parametres : chaque paramètre, relu sur le réseau joué.
    std::optional<ormelune_vue::valeurs_parametres> tous;
    std::vector<std::string> chiffres;  // ceux de chiffres_bilan ; aucun pour une partie échouée
    std::string fin;
    std::string raison;  // d'une partie échouée, bloquée ou limitée
    int signal = 0;      // le signal qui a arrêté son processus : la reprise la rejoue
};

std::filesystem::path fichier_resultat(const std::filesystem::path& dossier, uint64_t numero, int largeur);
std::filesystem::path fichier_bilan(const std::filesystem::path& dossier, uint64_t numero, int largeur);
std::string texte_resultat(const resultat_partie& r);
// Faux quand le fichier manque ou ne se lit pas.
bool lire_resultat(const std::filesystem::path& fichier, resultat_partie& r);

// Écrit d'abord un fichier voisin puis le renomme : une partie interrompue ne laisse pas de
// fichier à moitié écrit.
bool ecrire_fichier(const std::filesystem::path& chemin, const std::string& contenu, std::ostream& erreurs);

// Ce que les dossiers d'une étude contiennent, comparé à son manifeste.
struct etat_etude {
    std::vector<resultat_partie> presents;  // dans l'ordre des numéros
    std::vector<uint64_t> manquantes;
    std::vector<uint64_t> autre_etude;
    std::vector<uint64_t> autre_reseau;
    bool fichiers_en_defaut = false;  // illisibles, en double, hors de l'étude : écrits sur « erreurs »

    bool complet() const {
        return manquantes.empty() && autre_etude.empty() && autre_reseau.empty() && !fichiers_en_defaut;
    }
    // Les numéros sans résultat valable de cette étude, dans l'ordre.
    std::vector<uint64_t> a_rejouer() const;
};
etat_etude relever_etude(const manifeste& m, const std::vector<std::filesystem::path>& dossiers,
                         std::ostream& erreurs);
// « Parties manquantes : 3, 9 (2 sur 9) », puis celles d'une autre étude, d'un autre réseau.
void signaler_defauts(const etat_etude& e, uint64_t total, std::ostream& erreurs);

// Le tableau des parties présentes, dans le format demandé.
std::string tableau_etude(const manifeste& m, const std::vector<resultat_partie>& resultats, format_tableau format);

}  // namespace ormelune_cli
