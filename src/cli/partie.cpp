// Une partie sans fenêtre, du réglage des paramètres au dernier tour.
#include "cli/partie.hpp"

#include <CLI/CLI.hpp>

#include <limits>
#include <ostream>
#include <string_view>
#include <utility>

#include "cli/commandes.hpp"
#include "model/texte.hpp"

namespace ormelune_cli {

using namespace ormelune_core;


// Takes a game from its command-line settings to its end without a window. The options declared
// here fill the seed, the blocking limit and the raw parameter texts; lire_parametres turns those
// texts into parameters and values, and valeurs_acceptees checks them against the network.
// jouer_partie then applies them, prepares the engine's game and runs the turns, returning either
// how it ended or the text of the failure.
void declarer_options_partie(CLI::App& app, options_entieres& nombres, reglages_partie& reglages,
                             std::vector<std::string>& parametres) {
    constexpr uint64_t sans_borne = std::numeric_limits<uint64_t>::max();
    nombres.ajouter(app, "--graine", reglages.graine, 0, sans_borne, "Graine incorrecte");
    nombres.ajouter(app, "--blocage", reglages.blocage, 0, sans_borne, "Nombre de tours de blocage incorrect");
    app.add_option("--parametre", parametres)
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

bool lire_parametres(const std::vector<std::string>& textes, bool plusieurs, reglages_partie& reglages,
                     std::ostream& erreurs) {
    reglages.parametres.clear();
    reglages.valeurs.clear();
    for (const std::string& texte : textes) {
        parametre_balaye lu;
        std::string refus = lire_parametre(texte, lu);
        // lire_parametre accepts ranges and lists in both modes, so the limit of one value for a
        // single game is enforced here.
        if (refus.empty() && !plusieurs && lu.valeurs.size() != 1)
            refus = "Une seule valeur par paramètre pour une partie : " + texte + " (balayer en prend plusieurs)";
        if (!refus.empty()) {
            erreurs << refus << "\n";
            return false;
        }
        // The value is copied before lu is moved away on the next line. front() is valid because a
        // successful reading leaves at least one value. Both lists grow together, which keeps
        // valeurs[i] paired with parametres[i].
        reglages.valeurs.push_back(lu.valeurs.front());
        reglages.parametres.push_back(std::move(lu));
    }
    return true;
}

bool valeurs_acceptees(const ormelune& reseau, const reglages_partie& reglages, std::ostream& erreurs) {
    const std::vector<std::string> refus = refus_valeurs(reseau, reglages.parametres);
    for (const std::string& r : refus) erreurs << r << "\n";
    return refus.empty();
}

std::string texte_blocage(int tour) { return formater("Simulation bloquée au tour %d", tour); }

issue_partie jouer_partie(ormelune& reseau, const reglages_partie& reglages,
                          const std::function<void(const ormelune&, int)>& apres_tour) {
    issue_partie issue;
    // The parameters go into the network before the game is built on it and prepared, so that
    // preparation sees the requested sizes and durations.
    if (!appliquer(reseau, reglages.parametres, reglages.valeurs)) {
        issue.echec = "Mémoire insuffisante !\n";
        return issue;
    }
    partie p(reseau);
    p.graine = reglages.graine;
    p.nb_tours_max = reglages.nb_tours_max;
    p.blocage = reglages.blocage;
    const resultat_demarrage r = p.preparer();
    if (!r.reussi) {
        issue.echec = texte_echec_demarrage(r);
        return issue;
    }
    // Calling an empty std::function throws, so the callback is wrapped only when one was given.
    if (apres_tour) {
        issue.fin = p.jouer_jusqu_a_la_fin([&](const ormelune& joue, int tour) {
            apres_tour(joue, tour);
            return true;
        });
    } else {
        issue.fin = p.jouer_jusqu_a_la_fin();
    }
    return issue;
}

}  // namespace ormelune_cli
