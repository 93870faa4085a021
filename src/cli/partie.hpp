// Une partie jouée de bout en bout sans fenêtre : les valeurs des paramètres, la graine, la
// préparation du démarrage de la fenêtre, puis les tours jusqu'à la dernière arrivée, la limite
// de tours ou le blocage. simuler et balayer la jouent de la même façon.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <string>
#include <vector>

#include "cli/parametres.hpp"
#include "engine/partie.hpp"
#include "model/aleatoire.hpp"
#include "model/ormelune.hpp"

namespace CLI {
class App;
}

namespace ormelune_cli {

class options_entieres;

using ormelune_core::BLOCAGE_PAR_DEFAUT;
using ormelune_core::fin_partie;

struct reglages_partie {
    std::vector<parametre_balaye> parametres;
    combinaison valeurs;
    uint64_t graine = ormelune_core::GRAINE_PAR_DEFAUT;
    uint64_t nb_tours_max = std::numeric_limits<uint64_t>::max();
    // Nombre de tours sans aucun mouvement après lequel la partie s'arrête ; 0 : jamais.
    uint64_t blocage = BLOCAGE_PAR_DEFAUT;
};

struct issue_partie {
    fin_partie fin = fin_partie::non_demarree;
    // Pour une partie non démarrée, les textes de l'échec, chacun terminé par un saut de ligne.
    std::string echec;
};

// La partie du moteur, avec ces réglages. « apres_tour » reçoit le réseau et le numéro du tour
// qui vient d'être joué.
issue_partie jouer_partie(ormelune_core::ormelune& reseau, const reglages_partie& reglages,
                          const std::function<void(const ormelune_core::ormelune&, int)>& apres_tour = {});

std::string texte_blocage(int tour);

// Les options communes à simuler et balayer : --graine, --blocage et les --parametre, dont les
// textes sont lus ensuite par lire_parametres.
void declarer_options_partie(CLI::App& app, options_entieres& nombres, reglages_partie& reglages,
                             std::vector<std::string>& parametres);
// Lit les « NOM=VALEURS » ; sans « plusieurs », chacun n'a qu'une valeur, que prend la partie.
// Faux après avoir écrit le refus.
bool lire_parametres(const std::vector<std::string>& textes, bool plusieurs, reglages_partie& reglages,
                     std::ostream& erreurs);
// Écrit les refus des valeurs sur ce réseau ; faux s'il y en a un.
bool valeurs_acceptees(const ormelune_core::ormelune& reseau, const reglages_partie& reglages, std::ostream& erreurs);

}  // namespace ormelune_cli
