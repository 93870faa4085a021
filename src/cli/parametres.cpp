// Les paramètres qu'une partie en ligne de commande peut changer, leur lecture, leurs refus et
// leur application au réseau.
#include "cli/parametres.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <ostream>

#include "engine/preparation.hpp"

namespace ormelune_cli {

using namespace ormelune_core;

namespace {

// Reads NAME=VALUES texts into lists of integers, checks those lists against a network, expands
// them into combinations and writes one combination into the network. Lookup errors, the help text
// and the list of names all walk the engine's table, so they share its order. lire_parametre
// checks what can be judged from the text alone; refus_valeurs needs the network for the vehicle
// and pedestrian limits. From then on a value belongs to its parameter by position only, so the
// two lists must keep the same order.
constexpr const auto& PARAMETRES = PARAMETRES_PARTIE;

// from_chars accepts neither leading spaces nor a plus sign and reports an overflow as an error.
// Comparing the end pointer refuses leftovers: "12x" stops at x and fails.
bool lire_entier(std::string_view texte, int32_t& valeur) {
    if (texte.empty()) return false;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    return erreur == std::errc() && fin == texte.data() + texte.size();
}

// An empty text means that there is nothing to refuse, so the result of a check can be passed in
// directly. The linear search keeps the refusals in order of first appearance.
void ajouter_une_fois(std::vector<std::string>& refus, std::string texte) {
    if (!texte.empty() && std::find(refus.begin(), refus.end(), texte) == refus.end()) refus.push_back(std::move(texte));
}

}  // namespace

std::string_view nom(const parametre& p) { return p.nom; }

std::string lire_parametre(std::string_view texte, parametre_balaye& lu) {
    const std::size_t egal = texte.find('=');
    // Refuses a text with no equals sign, with nothing before it ("=3") or with nothing after it
    // ("nb_vitesses=").
    if (egal == std::string_view::npos || egal == 0 || egal + 1 == texte.size())
        return "Paramètre mal écrit : " + std::string(texte) + " (NOM=VALEURS, par exemple duree_feu_vert=3,5,8 ou nb_vitesses=1..3)";
    const std::string_view nom_lu = texte.substr(0, egal);
    // Filled in before the checks, so after a refusal lu may hold a null pointer or a partial list
    // and must not be used.
    lu.quoi = parametre_nomme(nom_lu);
    lu.valeurs.clear();
    // Tested before the null check so that this more precise refusal wins over the general
    // "unknown parameter" one.
    if (std::string refus = refus_nombre_efface(nom_lu); !refus.empty()) return refus;
    if (lu.quoi == nullptr) {
        std::string possibles;
        for (const parametre& p : PARAMETRES) possibles += (possibles.empty() ? "" : ", ") + std::string(p.nom);
        return "Paramètre inconnu : " + std::string(nom_lu) + " (paramètres possibles : " + possibles + ")";
    }
    const parametre& p = *lu.quoi;
    std::string_view reste = texte.substr(egal + 1);
    // One turn per comma-separated element. For "1,4..6" the first turn adds 1 and leaves "4..6",
    // and the second adds 4, 5 and 6 and stops.
    while (true) {
        const std::size_t virgule = reste.find(',');
        // Without a comma, virgule is npos and the element is all that remains. An empty element,
        // as in "3,,5" or after the last comma of "3,", is refused by lire_entier.
        const std::string_view element = reste.substr(0, virgule);
        const std::size_t points = element.find("..");
        int32_t premiere = 0;
        int32_t derniere = 0;
        // A single value is read into both ends and becomes a range of length one, so the checks
        // and the loop below serve both forms. For "4..6", points is 1 and the second number
        // starts at index 3.
        const bool lisible = points == std::string_view::npos
                                 ? lire_entier(element, premiere) && lire_entier(element, derniere)
                                 : lire_entier(element.substr(0, points), premiere) &&
                                       lire_entier(element.substr(points + 2), derniere);
        if (!lisible) return "Valeur incorrecte pour " + std::string(p.nom) + " : " + std::string(element);
        if (premiere > derniere) return "Plage vide pour " + std::string(p.nom) + " : " + std::string(element);
        // Les bornes se vérifient avant de déplier une plage : 0..2000000000 ne remplit pas la mémoire.
        for (const int32_t v : {premiere, derniere})
            if (std::string refus = refus_bornes(p, v); !refus.empty()) return refus;
        // Duplicates are kept: "3,3" gives two values and therefore two combinations.
        for (int32_t v = premiere; v <= derniere; ++v) lu.valeurs.push_back(v);
        if (virgule == std::string_view::npos) break;
        reste.remove_prefix(virgule + 1);
    }
    return {};
}

// Gathers the refusals instead of stopping at the first, so the user can correct them together.
std::vector<std::string> refus_valeurs(const ormelune& reseau, const std::vector<parametre_balaye>& parametres) {
    std::vector<std::string> refus;
    for (std::size_t i = 0; i < parametres.size(); ++i) {
        const parametre_balaye& b = parametres[i];
        // Compares each parameter with the earlier ones only, by address of its table entry. A
        // parameter given three times still yields one message, thanks to ajouter_une_fois.
        for (std::size_t j = 0; j < i; ++j)
            if (parametres[j].quoi == b.quoi) ajouter_une_fois(refus, "Paramètre donné deux fois : " + std::string(b.quoi->nom));
        if (genre(*b.quoi) == genre_parametre::vehicules)
            for (const int32_t v : b.valeurs) ajouter_une_fois(refus, refus_vehicules(*b.quoi, v, reseau.nb_etapes));
    }
    // Les piétons : au plus la moitié des véhicules de la même partie (le dialogue en propose 0 à 50 %),
    // et pas plus que le réseau n'a de places.
    const auto pietons = std::find_if(parametres.begin(), parametres.end(), [](const parametre_balaye& b) {
        return genre(*b.quoi) == genre_parametre::pietons;
    });
    if (pietons == parametres.end()) return refus;
    const auto vehicules = std::find_if(parametres.begin(), parametres.end(), [](const parametre_balaye& b) {
        return genre(*b.quoi) == genre_parametre::vehicules;
    });
    // When vehicles are not among the parameters, the network's current number stands in as the
    // only value to compare with.
    const std::vector<int32_t> nb_vehicules =
        vehicules == parametres.end() ? std::vector<int32_t>{reseau.nb_vehicules} : vehicules->valeurs;
    const int places = places_pour_pietons(reseau);
    for (const int32_t p : pietons->valeurs) {
        // Each pedestrian value must suit each vehicle value, because the combinations cross them
        // all. With 100 and 200 vehicles, 60 pedestrians are refused because of the 100, whose
        // half is 50. The division rounds down: 25 vehicles allow 12.
        for (const int32_t v : nb_vehicules)
            if (p > v / 2)
                ajouter_une_fois(refus, texte_refus(*pietons->quoi, p,
                                                    "au plus la moitié des véhicules, " + std::to_string(v / 2) +
                                                        " pour " + std::to_string(v) + " véhicules"));
        if (p > places)
            ajouter_une_fois(refus, texte_refus(*pietons->quoi, p,
                                                "le réseau n'a de place que pour " + std::to_string(places) + " piétons"));
    }
    return refus;
}

// Stops at the first parameter that fails, and the earlier ones stay applied to the network.
bool appliquer(ormelune& reseau, const std::vector<parametre_balaye>& parametres, const combinaison& valeurs) {
    for (std::size_t i = 0; i < parametres.size() && i < valeurs.size(); ++i)
        if (!appliquer_parametre(reseau, *parametres[i].quoi, valeurs[i])) return false;
    return true;
}

// With a ceiling of 10 and lists of 4, 5 and 6 values, the count goes 4, then 11 instead of 20,
// then 11 instead of 66. No parameter at all gives 1.
std::size_t nombre_combinaisons(const std::vector<parametre_balaye>& parametres, std::size_t plafond) {
    std::size_t nombre = 1;
    // Borné à chaque pas : le produit ne déborde jamais.
    for (const parametre_balaye& b : parametres) nombre = std::min(nombre * b.valeurs.size(), plafond + 1);
    return nombre;
}

std::vector<combinaison> combinaisons(const std::vector<parametre_balaye>& parametres) {
    // Starts from one empty combination, so that no parameter still means one game to play.
    // Starting from an empty list would give no combination whatever the values.
    std::vector<combinaison> toutes{combinaison{}};
    for (const parametre_balaye& b : parametres) {
        std::vector<combinaison> suivantes;
        suivantes.reserve(toutes.size() * b.valeurs.size());
        // Each existing combination is extended by each value in turn: 1,2 crossed with 5,6 gives
        // (1,5), (1,6), (2,5), (2,6).
        for (const combinaison& c : toutes)
            for (const int32_t v : b.valeurs) {
                suivantes.push_back(c);
                suivantes.back().push_back(v);
            }
        toutes = std::move(suivantes);
    }
    return toutes;
}

void ecrire_parametres_balayables(std::ostream& sortie) {
    sortie << "Paramètres (--parametre NOM=VALEURS) :\n";
    for (const parametre& p : PARAMETRES) {
        sortie << "  " << p.nom << " : ";
        switch (genre(p)) {
        case genre_parametre::vehicules:
            sortie << "un multiple du nombre de trajets (étapes × (étapes − 1)), jusqu'à " << NB_MAX_VEHICULES_PARTIE;
            break;
        case genre_parametre::pietons: sortie << "de 0 à la moitié du nombre de véhicules"; break;
        case genre_parametre::duree_vert:
        case genre_parametre::duree_rouge: sortie << texte_bornes(p) << ", donnée aussi à chaque feu posé"; break;
        case genre_parametre::champ: sortie << texte_bornes(p); break;
        }
        sortie << "\n";
    }
}

std::vector<std::string_view> noms_parametres() {
    std::vector<std::string_view> noms;
    for (const parametre& p : PARAMETRES) noms.push_back(p.nom);
    return noms;
}

}  // namespace ormelune_cli
