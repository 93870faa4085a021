// Les paramètres d'une partie : table, règles et application.
#include "engine/parametres.hpp"

namespace ormelune_core {

namespace {

// The views point at string literals, so the table can be constexpr and refus_nombre_efface can
// paste elements straight into its sentence.
struct nombre_efface {
    std::string_view nom;
    std::string_view elements;
};
// None of these names is in PARAMETRES_PARTIE. They have to be tested before parametre_nomme,
// otherwise they would be reported as unknown instead of getting their own explanation.
constexpr std::array NOMBRES_EFFACES{
    nombre_efface{"nb_feux", "tous les feux"},
    nombre_efface{"nb_etapes", "toutes les étapes"},
    nombre_efface{"nb_arrets_bus", "tous les arrêts de bus et les lignes de bus"},
    nombre_efface{"nb_arrets_tram", "tous les arrêts de tram et les lignes de tram"},
};

}  // namespace

// Index i of the result is the value of PARAMETRES_PARTIE[i], so reordering the table reorders the
// result.
valeurs_parametres lire_parametres_partie(const ormelune& reseau) {
    valeurs_parametres valeurs{};
    for (std::size_t i = 0; i < PARAMETRES_PARTIE.size(); ++i) valeurs[i] = reseau.*PARAMETRES_PARTIE[i].champ;
    return valeurs;
}

// The comparison is exact, case included. The pointer returned aims into the constexpr table and
// stays valid for the whole program.
const parametre_partie* parametre_nomme(std::string_view nom) {
    for (const parametre_partie& p : PARAMETRES_PARTIE)
        if (p.nom == nom) return &p;
    return nullptr;
}

// The kind is decided by the member pointer, not by the name. An entry that matches none of the
// four, such as duree_feu_orange, is a plain field.
genre_parametre genre(const parametre_partie& p) {
    if (p.champ == &ormelune::nb_vehicules) return genre_parametre::vehicules;
    if (p.champ == &ormelune::nb_pietons) return genre_parametre::pietons;
    if (p.champ == &ormelune::duree_feu_vert) return genre_parametre::duree_vert;
    if (p.champ == &ormelune::duree_feu_rouge) return genre_parametre::duree_rouge;
    return genre_parametre::champ;
}

std::string refus_nombre_efface(std::string_view nom) {
    for (const nombre_efface& n : NOMBRES_EFFACES)
        if (n.nom == nom)
            return std::string(n.nom) + " ne peut pas varier : changer ce nombre supprime " + std::string(n.elements) +
                   " du réseau.";
    return {};
}

std::string texte_bornes(const parametre_partie& p) {
    return "de " + std::to_string(p.minimum) + " à " + std::to_string(p.maximum);
}

std::string texte_refus(const parametre_partie& p, int32_t valeur, const std::string& regle) {
    return "Valeur refusée pour " + std::string(p.nom) + " : " + std::to_string(valeur) + " (" + regle + ")";
}

std::string refus_bornes(const parametre_partie& p, int32_t valeur) {
    if (valeur >= p.minimum && valeur <= p.maximum) return {};
    return texte_refus(p, valeur, texte_bornes(p));
}

// With 7 stages there are 7 * 6 = 42 trips and 1000 / 42 = 23, so the accepted values are the
// multiples of 42 from 42 to 966.
std::string refus_vehicules(const parametre_partie& p, int32_t valeur, int32_t nb_etapes) {
    if (nb_etapes < 2) return {};  // la validation du réseau le dira
    const int32_t trajets = nb_etapes * (nb_etapes - 1);
    // Past this test the division below gives at least 1, so maximum is never less than trajets.
    // 32 stages still pass (992 trips), 33 do not (1056).
    if (trajets > NB_MAX_VEHICULES_PARTIE) return texte_refus(p, valeur, "trop d'étapes pour balayer les véhicules");
    const int32_t maximum = trajets * (NB_MAX_VEHICULES_PARTIE / trajets);
    // Zero and negative multiples also leave a remainder of 0, hence the lower bound.
    if (valeur % trajets == 0 && valeur >= trajets && valeur <= maximum) return {};
    return texte_refus(p, valeur,
                       "avec " + std::to_string(nb_etapes) + " étapes, un multiple de " + std::to_string(trajets) +
                           " de " + std::to_string(trajets) + " à " + std::to_string(maximum));
}

// The half is rounded down: 7 vehicles allow 3 pedestrians. When both limits are exceeded, the
// vehicle one is reported.
std::string refus_pietons(const parametre_partie& p, int32_t pietons, int32_t vehicules, int places) {
    if (pietons > vehicules / 2)
        return texte_refus(p, pietons,
                           "au plus la moitié des véhicules, " + std::to_string(vehicules / 2) + " pour " +
                               std::to_string(vehicules) + " véhicules");
    if (pietons > places)
        return texte_refus(p, pietons, "le réseau n'a de place que pour " + std::to_string(places) + " piétons");
    return {};
}

// No bounds are tested here; the caller runs the refus_ functions first, as
// partie::definir_parametre does.
bool appliquer_parametre(ormelune& reseau, const parametre_partie& p, int32_t valeur) {
    switch (genre(p)) {
    case genre_parametre::vehicules: return reseau.redimensionner_vehicules(valeur) == valeur;
    case genre_parametre::pietons: return reseau.redimensionner_pietons(valeur) == valeur;
    case genre_parametre::duree_vert:
    case genre_parametre::duree_rouge:
        // Chaque feu garde ses propres durées : la valeur par défaut seule ne changerait rien
        // aux feux déjà posés. On fait ce que font les boutons « Applique la durée … à tous les feux ».
        reseau.*p.champ = valeur;
        // The conditional yields the field itself, so the assignment writes to the chosen
        // duration. Lights that are not placed keep theirs.
        for (feu& f : reseau.feux)
            if (ormelune::feu_place(f)) (genre(p) == genre_parametre::duree_vert ? f.duree_vert : f.duree_rouge) = valeur;
        return true;
    case genre_parametre::champ: reseau.*p.champ = valeur; return true;
    }
    return true;
}

}  // namespace ormelune_core
