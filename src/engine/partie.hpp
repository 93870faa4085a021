// Une partie : un réseau, sa graine, ses paramètres, son générateur et ses espaces de travail
// (portés par le réseau), et la suite qui la joue — préparation, tours, fin. La ligne de commande,
// le film, le module Python et la page web la jouent de la même façon ; plusieurs parties vivent
// côte à côte dans un processus et avancent dans l'ordre que l'on veut, ou dans des fils séparés,
// chacune tirant exactement la suite qu'elle tirerait seule.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/preparation.hpp"
#include "model/aleatoire.hpp"
#include "model/ormelune.hpp"

namespace ormelune_core {

// Nombre de tours sans aucun mouvement après lequel une partie s'arrête, par défaut.
constexpr uint64_t BLOCAGE_PAR_DEFAUT = 2000;
constexpr uint64_t SANS_LIMITE = std::numeric_limits<uint64_t>::max();

enum class fin_partie {
    non_demarree,     // pas préparée, ou sa préparation a échoué
    en_cours,         // préparée, des voitures roulent encore
    terminee,         // toutes les voitures sont arrivées
    limite_atteinte,  // la limite de tours l'a coupée avant
    bloquee,          // « blocage » tours de suite sans aucun mouvement
};

// Le texte d'un échec de démarrage pour qui n'a pas de fenêtre : le texte d'état puis la boîte,
// chacun terminé par un saut de ligne ; la phrase qui montre le bas de la fenêtre et le curseur
// devient les coordonnées de la case en cause.
std::string texte_echec_demarrage(const resultat_demarrage& r);

class partie {
public:
    // La partie possède son réseau…
    explicit partie(std::unique_ptr<ormelune> reseau);
    // … ou joue celui d'un autre, qui le garde.
    explicit partie(ormelune& reseau);
    partie(const partie&) = delete;
    partie& operator=(const partie&) = delete;

    ormelune& reseau() { return *reseau_; }
    const ormelune& reseau() const { return *reseau_; }

    // Réglages, lus par preparer() et les tours.
    uint64_t graine = GRAINE_PAR_DEFAUT;
    // Nombre de tours que la partie peut jouer en tout.
    uint64_t nb_tours_max = SANS_LIMITE;
    // Nombre de tours sans aucun mouvement après lequel la partie s'arrête ; 0 : jamais.
    uint64_t blocage = BLOCAGE_PAR_DEFAUT;

    // Donne une valeur au paramètre nommé, avec les bornes et les règles de la ligne de commande,
    // avant la préparation. Rend le refus (en français), vide quand la valeur est prise.
    std::string definir_parametre(std::string_view nom, int32_t valeur);
    // La valeur du paramètre nommé, rien pour un nom inconnu.
    std::optional<int32_t> parametre(std::string_view nom) const;

    // Sème le générateur de la graine, prépare la partie et commence son historique. Un échec
    // laisse la partie non démarrée.
    resultat_demarrage preparer();

    // Un tour, si la partie est en cours ; rend où elle en est ensuite.
    fin_partie jouer_tour();
    // Au plus n tours (moins si elle finit avant).
    fin_partie jouer(uint64_t n);
    // Jusqu'à sa fin : arrivée de toutes les voitures, limite ou blocage. « apres_tour » reçoit le
    // réseau et le numéro du tour qui vient d'être joué ; rendre faux interrompt la partie, qui
    // reste en cours.
    fin_partie jouer_jusqu_a_la_fin(const std::function<bool(const ormelune&, int)>& apres_tour = {});

    fin_partie fin() const { return fin_; }
    // Les tours joués depuis la préparation.
    uint64_t tours_joues() const { return joues_; }

private:
    std::vector<std::pair<int32_t, int32_t>> places_transports() const;

    std::unique_ptr<ormelune> possede_;
    ormelune* reseau_;
    fin_partie fin_ = fin_partie::non_demarree;
    uint64_t joues_ = 0;
    uint64_t immobiles_ = 0;
    std::vector<std::pair<int32_t, int32_t>> places_;
};

}  // namespace ormelune_core
