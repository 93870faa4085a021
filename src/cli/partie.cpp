// Une partie sans fenêtre, du réglage des paramètres au dernier tour.
#include "cli/partie.hpp"

#include <CLI/CLI.hpp>

#include <limits>
#include <ostream>
#include <string_view>
#include <utility>

#include "cli/commandes.hpp"
#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "model/texte.hpp"

namespace ormelune_cli {

using namespace ormelune_core;

namespace {

// Les places des bus et des trams : un tour où aucune ne change n'a vu rouler aucun d'eux.
std::vector<std::pair<int32_t, int32_t>> places_transports(const ormelune& r) {
    std::vector<std::pair<int32_t, int32_t>> places;
    places.reserve(r.les_bus.size() + r.trams.size());
    for (const bus& b : r.les_bus) places.emplace_back(b.abscisse, b.ordonnee);
    for (const tram& t : r.trams) places.emplace_back(t.abscisse, t.ordonnee);
    return places;
}

// Un terminal n'a ni bas de fenêtre ni curseur jaune : la phrase qui les montre devient les
// coordonnées de la case en cause.
constexpr std::string_view PHRASE_FENETRE =
    "La cause est affichée en bas de la fenêtre et le curseur jaune clignotant sur le réseau indique l'endroit de l'erreur.";

std::string message_pour_terminal(const resultat_demarrage& r) {
    std::string texte = r.message.texte;
    const std::size_t debut = texte.find(PHRASE_FENETRE);
    if (debut == std::string::npos) return texte;
    const std::string phrase = r.abscisse_erreur >= 0 && r.ordonnee_erreur >= 0
                                   ? formater("La cause est écrite ci-dessus ; l'erreur est sur la case (%d, %d).",
                                              r.abscisse_erreur, r.ordonnee_erreur)
                                   : std::string("La cause est écrite ci-dessus.");
    return texte.replace(debut, PHRASE_FENETRE.size(), phrase);
}

std::string textes_echec(const resultat_demarrage& r) {
    std::string texte;
    if (!r.texte_etat.empty()) texte += r.texte_etat + "\n";
    if (!r.message.texte.empty()) texte += r.message.titre + " : " + message_pour_terminal(r) + "\n";
    return texte;
}

}  // namespace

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
        if (refus.empty() && !plusieurs && lu.valeurs.size() != 1)
            refus = "Une seule valeur par paramètre pour une partie : " + texte + " (balayer en prend plusieurs)";
        if (!refus.empty()) {
            erreurs << refus << "\n";
            return false;
        }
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
    if (!appliquer(reseau, reglages.parametres, reglages.valeurs)) {
        issue.echec = "Mémoire insuffisante !\n";
        return issue;
    }
    semer_aleatoire(reglages.graine);
    resultat_demarrage r = preparer_partie(reseau);
    if (r.reussi) r = commencer_historique(reseau);
    if (!r.reussi) {
        issue.echec = textes_echec(r);
        return issue;
    }

    // Un tour immobile : aucune voiture, aucun bus ni tram n'a bougé, aucune voiture n'est partie.
    uint64_t immobiles = 0;
    std::vector<std::pair<int32_t, int32_t>> places = places_transports(reseau);
    issue.fin = fin_partie::limite_atteinte;
    for (uint64_t n = 0; n < reglages.nb_tours_max; ++n) {
        if (reseau.nb_arrives >= reseau.nb_vehicules) {
            issue.fin = fin_partie::terminee;
            break;
        }
        const int tour = reseau.tour;
        const int32_t sortis = reseau.nb_sortis;
        executer_tour(reseau);
        if (apres_tour) apres_tour(reseau, tour);
        std::vector<std::pair<int32_t, int32_t>> nouvelles = places_transports(reseau);
        const bool immobile = reseau.nb_deplaces == 0 && reseau.nb_sortis == sortis && nouvelles == places;
        places = std::move(nouvelles);
        immobiles = immobile ? immobiles + 1 : 0;
        if (reglages.blocage != 0 && immobiles >= reglages.blocage) {
            issue.fin = fin_partie::bloquee;
            return issue;
        }
    }
    if (reseau.nb_arrives >= reseau.nb_vehicules) issue.fin = fin_partie::terminee;
    return issue;
}

}  // namespace ormelune_cli
