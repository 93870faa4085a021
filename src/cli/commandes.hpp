// Les commandes d'ormelune-sim.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/ormelune.hpp"

namespace CLI {
class App;
class Option;
}

namespace ormelune_cli {

constexpr int SORTIE_SUCCES = 0;
constexpr int SORTIE_ECHEC = 1;
constexpr int SORTIE_USAGE = 2;
// Une partie arrêtée parce que plus rien n'y bougeait.
constexpr int SORTIE_BLOQUEE = 3;
// Une partie coupée par la limite de tours avant l'arrivée de toutes les voitures.
constexpr int SORTIE_LIMITEE = 4;
// Un balayage interrompu (Ctrl-C) : 128 + SIGINT, comme le shell le dit d'un programme interrompu.
constexpr int SORTIE_INTERROMPUE = 130;

using arguments = std::vector<std::string>;

int executer(int argc, char** argv);
int executer(const arguments& args, std::ostream& sortie, std::ostream& erreurs);

// Le nom sous lequel le programme a été lancé : les lignes du plan d'un balayage le reprennent.
const std::string& nom_programme();

// Analyse les arguments de la commande « nom » avec CLI11. Rend le statut de sortie quand la
// commande doit s'arrêter là : 0 après son aide (--help), 2 après la raison d'un refus et son usage.
std::optional<int> analyser(CLI::App& commande, const arguments& args, std::string_view nom, std::ostream& sortie,
                            std::ostream& erreurs);
// Écrit « Usage : ormelune-sim … » de la commande.
void ecrire_usage(std::string_view nom, std::ostream& flux);

// Un entier positif ou nul écrit en chiffres seulement, au plus « maximum » ; faux sinon.
bool lire_naturel(std::string_view texte, uint64_t maximum, uint64_t& valeur);

// Les options entières d'une commande : CLI11 les reconnaît, le programme les convertit et dit
// dans ses mots ce qu'il refuse (« Nombre de tours incorrect : dix »).
class options_entieres {
public:
    void ajouter(CLI::App& app, const std::string& nom, uint64_t& valeur, uint64_t minimum, uint64_t maximum,
                 std::string refus);
    // Faux après avoir écrit le refus et l'usage de la commande.
    bool convertir(std::string_view commande, std::ostream& erreurs) const;

private:
    struct option {
        std::string texte;
        CLI::Option* cli = nullptr;
        uint64_t* valeur = nullptr;
        uint64_t minimum = 0;
        uint64_t maximum = 0;
        std::string refus;
    };
    std::vector<std::unique_ptr<option>> options_;
};

// Chaque erreur sur un fichier le nomme : « chemin : texte ».
void erreur_fichier(std::ostream& erreurs, std::string_view chemin, std::string_view texte);

// Ouvre un réseau ; en cas d'échec, écrit le message du programme sur « erreurs » et rend nullptr.
// Avec « empreinte », y met le SHA-256 des octets lus, ceux du réseau rendu.
std::unique_ptr<ormelune_core::ormelune> charger_reseau(const std::string& chemin, std::ostream& erreurs,
                                                        std::string* empreinte = nullptr);

// Une fonction par commande, chacune dans son fichier commande_<nom>.cpp.
int commande_convertir(const arguments& args, std::ostream& sortie, std::ostream& erreurs);
int commande_integrite(const arguments& args, std::ostream& sortie, std::ostream& erreurs);
int commande_verifier(const arguments& args, std::ostream& sortie, std::ostream& erreurs);
int commande_distances(const arguments& args, std::ostream& sortie, std::ostream& erreurs);
int commande_simuler(const arguments& args, std::ostream& sortie, std::ostream& erreurs);
int commande_balayer(const arguments& args, std::ostream& sortie, std::ostream& erreurs);
int commande_rassembler(const arguments& args, std::ostream& sortie, std::ostream& erreurs);
int commande_exemples(const arguments& args, std::ostream& sortie, std::ostream& erreurs);
int commande_colonnes(const arguments& args, std::ostream& sortie, std::ostream& erreurs);

}  // namespace ormelune_cli
