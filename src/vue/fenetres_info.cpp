// Les fenêtres de propriétés : l'élément de la case courante et les textes de leurs étiquettes.
#include "vue/fenetres_info.hpp"

#include <algorithm>
#include <array>

#include "model/nombres.hpp"
#include "model/texte.hpp"
#include "vue/distances_affichees.hpp"
#include "vue/lecture_reseau.hpp"

namespace ormelune_vue {

using namespace ormelune_core;

namespace {

// Turns the numbers held by the network into the label texts of the property windows. Each reader
// checks the cell against the grid, takes the element number stored in that cell, looks it up in
// its table and returns early with an empty frame legend when nothing is found. Otherwise it
// gathers turns elapsed, distance covered, distance left and shortest distance, and hands them to
// one shared percentage calculation. Buses and trams go through a single reader driven by a small
// rule set. The network is read, not modified, and no state is kept between calls.
constexpr const char* FORMAT_COORDONNEES = "%2.2d, %2.2d";
constexpr const char* FORMAT_REFERENCE = "%d (%2.2d, %2.2d)";
constexpr const char* FORMAT_VITESSE = "%d/%d";
constexpr const char* FORMAT_DERNIER_ARRET = "%d (%2.2d, %2.2d)  jusqu'au tour %d";
constexpr const char* FORMAT_PROCHAIN_ARRET = "%d (%2.2d, %2.2d) depuis le tour %d";

// Indexed by priority level in step with COULEURS_PRIORITE; a level added to one array needs its
// entry at the same place in the other.
constexpr std::array<std::string_view, 3> NIVEAUX_PRIORITE{"Normal", "Urgences", "Police"};
constexpr std::array<couleur_texte, 3> COULEURS_PRIORITE{couleur_texte::noir, couleur_texte::rouge,
                                                         couleur_texte::bleu};

constexpr std::string_view SITUATION_PROMENADE = "Se promène";
constexpr std::string_view SITUATION_VERS_PASSAGE = "Se dirige vers un passage piétons";
constexpr std::string_view SITUATION_VERS_ARRET = "Se dirige vers un arrêt de bus";
constexpr std::string_view SITUATION_ATTEND_BUS = "Attend un bus à l'arrêt de bus";
constexpr std::string_view SITUATION_DANS_BUS = "Attend dans le bus";
constexpr std::string_view SITUATION_DESCEND = "Descend au prochain arrêt";
constexpr std::string_view POSITION_BUS = "Dans un bus";
constexpr std::string_view POSITION_ENTREE = "Entrée de la case";
constexpr std::string_view POSITION_SORTIE = "Sortie de la case";

// Nombre à virgule fixe, écrit sans dépendre de la locale du programme, puis avec le séparateur
// du système.
std::string virgule_fixe(double valeur, int decimales, std::string_view separateur) {
    // The model function writes a point, and the first one found is swapped for the separator,
    // which may be longer than one character. A text without a point is returned unchanged.
    std::string texte = ormelune_core::virgule_fixe(valeur, decimales);
    if (const std::size_t point = texte.find('.'); point != std::string::npos) texte.replace(point, 1, separateur);
    return texte;
}

std::string nombre(int valeur) { return std::to_string(valeur); }

// La plus petite distance vers la cible par les sorties de la case (32767 sans sortie).
template <typename F>
int32_t plus_courte(int nb_sorties, F distance_par) {
    // Starting from the undefined distance makes it the result for zero exits and the ceiling
    // otherwise: exits at 40, 32767 and 12 give 12.
    int32_t minimum = DISTANCE_INDEFINIE;
    for (int k = 0; k < nb_sorties; ++k) minimum = std::min(minimum, distance_par(k));
    return minimum;
}

// La case d'un élément placé, ou nullptr.
template <typename E>
const voie* case_de(const ormelune& reseau, const E* e) {
    // The null test must come first, since the grid test reads the element's coordinates. An
    // element placed off the grid gives nullptr too, so callers treat both cases as an unknown
    // departure cell.
    return e && dans_la_grille(e->abscisse, e->ordonnee) ? &reseau.cellule(e->abscisse, e->ordonnee) : nullptr;
}

// Ce qui distingue le bus du tram dans leurs fenêtres.
struct regles_transport {
    bool tram;
    // The two tables are references into the network, so a rule set must not outlive the network
    // it was built from.
    const std::vector<vehicule_tc>& vehicules;
    const std::vector<arret>& arrets;
    // Pointer to the cell field that holds the vehicle number: num_bus or num_tram. It lets one
    // reader serve both kinds of cell lookup.
    int32_t voie::*numero_case;
};

infos_transport lire_infos_transport(const ormelune& reseau, int colonne, int ligne, std::string_view separateur,
                                     const regles_transport& regles) {
    infos_transport infos;
    infos.coordonnees = texte_coordonnees(colonne, ligne);
    const voie* v = dans_la_grille(colonne, ligne) ? &reseau.cellule(colonne, ligne) : nullptr;
    // Numbers start at 1, so a cell holding 0 finds no vehicle. A non-null b also implies a
    // non-null v, which is why v is used without a test after the early return.
    const vehicule_tc* b = v ? element_numerote(regles.vehicules, v->*regles.numero_case) : nullptr;
    infos.trouve = b != nullptr;
    infos.legende = b ? legende_cadre(true, b->numero, b->abscisse, b->ordonnee) : legende_cadre(false);
    if (!b) return infos;

    // Either stop may be missing from the table. The text then keeps the stop's number and shows
    // -1 for both coordinates.
    const arret* dernier = element_numerote(regles.arrets, b->dernier_arret);
    const arret* prochain = element_numerote(regles.arrets, b->prochain_arret);
    // Le trajet entre arrêts part de la tête du dernier arrêt : le dépôt pour un bus qui n'en a
    // servi aucun, le premier arrêt de tram pour un tram (qui part toujours d'un arrêt).
    const voie* depart = nullptr;
    int tour_dernier = b->tour_arrivee_arret;
    int x_dernier = -1, y_dernier = -1;
    // The test is on the stop number, not on the record found: a non-zero number missing from the
    // table leaves depart null and the coordinates at -1, without falling back to the depot or the
    // first tram stop.
    if (b->dernier_arret != 0) {
        depart = case_de(reseau, dernier);
        if (dernier) x_dernier = dernier->abscisse, y_dernier = dernier->ordonnee;
    } else if (regles.tram) {
        const arret* premier = element_numerote(regles.arrets, 1);
        depart = case_de(reseau, premier);
        if (premier) x_dernier = premier->abscisse, y_dernier = premier->ordonnee;
        tour_dernier = 0;
    } else {
        // The depot's coordinates are shown as they stand, even off the grid; in that case depart
        // is null and the shortest distance stays undefined.
        depart = case_de(reseau, &reseau.depot);
        x_dernier = reseau.depot.abscisse, y_dernier = reseau.depot.ordonnee;
        tour_dernier = b->tour_sortie_depot;
    }

    // Stop numbers start at 1 while the distance tables are indexed from 0: stop 7 is entry 6.
    const int cible = b->prochain_arret - 1;
    const int E = reseau.tour - b->tour_arrivee_arret;
    const int D = b->distance_depuis_arret;
    int32_t R = 0;
    int32_t T = 0;
    if (regles.tram) {
        // The distance left is read in the vehicle's present cell, through the exit that matches
        // its direction, so it follows the exit taken and not the best one.
        R = distance_lue(v->distances_arrets_tram, cible, v->rang_sortie_tram(0, b->direction));
        // The minimum, by contrast, is taken over all exits of the departure cell. Trams use their
        // own exit ranks and distance table, which must not be mixed with those of the bus branch.
        T = depart ? plus_courte(depart->nb_sorties_tram(0),
                                 [&](int k) { return distance_lue(depart->distances_arrets_tram, cible, k); })
                   : DISTANCE_INDEFINIE;
    } else {
        R = distance_lue(v->distances_arrets_bus, cible, v->rang_sortie(b->direction));
        T = depart ? plus_courte(depart->nb_sorties(),
                                 [&](int k) { return distance_lue(depart->distances_arrets_bus, cible, k); })
                   : DISTANCE_INDEFINIE;
    }

    infos.direction = nom_direction(b->direction);
    infos.numero_ligne = regles.tram ? lettre_ligne_tram(b->num_ligne) : nombre(b->num_ligne);
    infos.dernier_arret = formater(FORMAT_DERNIER_ARRET, b->dernier_arret, x_dernier, y_dernier, tour_dernier);
    infos.prochain_arret = formater(FORMAT_PROCHAIN_ARRET, b->prochain_arret, prochain ? prochain->abscisse : -1,
                                    prochain ? prochain->ordonnee : -1, b->tour_depart_arret);
    // Left empty for a tram, which has no depot exit to show.
    if (!regles.tram) infos.tour_sortie = nombre(b->tour_sortie_depot);
    infos.nb_personnes = nombre(b->nb_personnes);
    // Les trams roulent depuis le début de la partie.
    infos.tours = nombre(regles.tram ? reseau.tour : reseau.tour - b->tour_sortie_depot);
    infos.parcours = nombre(b->distance);
    infos.tours_entre_arrets = nombre(E);
    infos.parcours_entre_arrets = nombre(D);
    // The percentages cover the leg between two stops, from E and D, whereas tours and parcours
    // above cover the whole run.
    infos.parts = calculer_parts_trajet(E, D, R, T, separateur);
    infos.vitesse = formater(FORMAT_VITESSE, 1, reseau.nb_vitesses);
    return infos;
}

}  // namespace

std::string texte_coordonnees(int colonne, int ligne) { return formater(FORMAT_COORDONNEES, colonne, ligne); }

std::string reference_element(int numero, int colonne, int ligne) {
    return formater(FORMAT_REFERENCE, numero, colonne, ligne);
}

// The single place that sets three decimals for percentages; the sign is appended after the
// separator has been replaced, with no space before it.
std::string texte_pourcentage(double valeur, std::string_view separateur) {
    return virgule_fixe(valeur, 3, separateur) + '%';
}

std::string texte_dixiemes(double valeur, std::string_view separateur) { return virgule_fixe(valeur, 1, separateur); }

std::string legende_cadre(bool trouve, int numero, int colonne, int ligne) {
    // The leading spaces are present even when nothing is found, because the radio button sits
    // over them. Element 12 in cell (3, 7) gives the spaces followed by "12 (03, 07) ".
    std::string legende(std::size_t(ESPACES_LEGENDE), ' ');
    if (trouve) legende += reference_element(numero, colonne, ligne) + ' ';
    return legende;
}

std::string_view nom_direction(int direction) {
    // The bounds are tested before the conversion to size_t, which would turn a negative direction
    // into a huge index.
    return direction >= 0 && direction <= 4 ? NOM_DIRECTION[std::size_t(direction)] : std::string_view();
}

std::string lettre_ligne_tram(int ligne) {
    if (ligne >= 1 && ligne <= NB_LIGNES_TC) return std::string(1, char('A' + ligne - 1));
    return nombre(ligne);
}

// With 50 turns, 30 cells covered, 20 left and a minimum of 40: covered is 3000 / 50 = 60%, detour
// is 5000 / 40 - 100 = 25%, waiting is (50 - 30) * 100 / 50 = 40%.
parts_trajet calculer_parts_trajet(int tours, int parcours, int restant, int minimum, std::string_view separateur) {
    // Les trois rapports sont faits en virgule flottante ; un dénominateur nul (élément qui vient
    // de partir, distances inconnues d'un réseau abîmé) donne le pourcentage nul.
    const auto rapport = [separateur](double numerateur, double denominateur, double retrait) {
        return denominateur == 0 ? std::string(POURCENTAGE_NUL)
                                 : texte_pourcentage(numerateur / denominateur - retrait, separateur);
    };
    // Converting before any sum or product keeps D + R and the multiplications by 100 out of int
    // arithmetic, where they could overflow or lose their fraction.
    const double D = parcours;
    const double R = restant;
    parts_trajet p;
    p.distance = nombre(restant);
    p.distance_min = nombre(minimum);
    p.parcours_effectue = rapport(D * 100, D + R, 0);
    // Subtracting 100 leaves just the excess over the shortest route, so a trip that follows it
    // exactly shows zero.
    p.detour = rapport((D + R) * 100, minimum, 100);
    p.attente = rapport((double(tours) - D) * 100, tours, 0);
    return p;
}

infos_vehicule lire_infos_vehicule(const ormelune& reseau, int colonne, int ligne, std::string_view separateur) {
    infos_vehicule infos;
    infos.coordonnees = texte_coordonnees(colonne, ligne);
    const voie* v = dans_la_grille(colonne, ligne) ? &reseau.cellule(colonne, ligne) : nullptr;
    const vehicule* c = v ? element_numerote(reseau.vehicules, v->num_vehicule) : nullptr;
    infos.trouve = c != nullptr;
    infos.legende = c ? legende_cadre(true, c->numero, c->abscisse, c->ordonnee) : legende_cadre(false);
    if (!c) return infos;

    const etape* depart = element_numerote(reseau.etapes, c->etape_depart);
    const etape* arrivee = element_numerote(reseau.etapes, c->etape_arrivee);
    const int cible = c->etape_arrivee - 1;
    // Any priority level above 0 reads the second set of distances. R and T must use the same
    // variant, or the detour would compare two different sets.
    const int variante = c->niveau_priorite > 0 ? 1 : 0;
    const int E = reseau.tour - c->tour_sortie;
    const int D = c->distance;
    const int32_t R = distance_lue(v->distances_etapes, cible, v->rang_sortie(c->direction), variante);
    const voie* case_depart = case_de(reseau, depart);
    const int32_t T =
        case_depart ? plus_courte(case_depart->nb_sorties(),
                                  [&](int k) { return distance_lue(case_depart->distances_etapes, cible, k, variante); })
                    : DISTANCE_INDEFINIE;

    infos.direction = nom_direction(c->direction);
    // A level beyond the table falls back to entry 0, and the one checked index serves both
    // arrays, so text and colour agree.
    const std::size_t niveau = c->niveau_priorite < NIVEAUX_PRIORITE.size() ? c->niveau_priorite : 0;
    infos.niveau_priorite = NIVEAUX_PRIORITE[niveau];
    infos.couleur_priorite = COULEURS_PRIORITE[niveau];
    // The stage number is kept even when its record is missing; -1 then stands in for each
    // coordinate.
    infos.etape_depart = reference_element(c->etape_depart, depart ? depart->abscisse : -1, depart ? depart->ordonnee : -1);
    infos.etape_arrivee =
        reference_element(c->etape_arrivee, arrivee ? arrivee->abscisse : -1, arrivee ? arrivee->ordonnee : -1);
    infos.tour_sortie = nombre(c->tour_sortie);
    infos.tours = nombre(E);
    infos.parcours = nombre(D);
    infos.parts = calculer_parts_trajet(E, D, R, T, separateur);
    // La vitesse maximale vient du numéro ; un véhicule prioritaire avance pourtant à chaque tour.
    const int nb_vitesses = std::max(1, reseau.nb_vitesses);
    // Numbers are spread over the speeds in rotation: with 3 speeds, vehicle 5 gives 4 % 3 + 1 =
    // 2, shown as "2/3". The divisor is held to at least 1 to avoid a modulo by zero.
    infos.vitesse = formater(FORMAT_VITESSE, (c->numero - 1) % nb_vitesses + 1, reseau.nb_vitesses);
    return infos;
}

infos_transport lire_infos_bus(const ormelune& reseau, int colonne, int ligne, std::string_view separateur) {
    return lire_infos_transport(reseau, colonne, ligne, separateur,
                                {false, reseau.les_bus, reseau.arrets_bus, &voie::num_bus});
}

infos_transport lire_infos_tram(const ormelune& reseau, int colonne, int ligne, std::string_view separateur) {
    return lire_infos_transport(reseau, colonne, ligne, separateur,
                                {true, reseau.trams, reseau.arrets_tram, &voie::num_tram});
}

int choisir_pieton(const ormelune& reseau, int colonne, int ligne, int numero_suivi) {
    if (!dans_la_grille(colonne, ligne)) return 0;
    const voie& v = reseau.cellule(colonne, ligne);
    // Each number is checked against the table before use, which is what makes the direct access
    // at p - 1 below valid.
    const auto valide = [&reseau](int p) { return element_numerote(reseau.pietons, p) != nullptr; };
    const int premier = valide(v.num_pieton[0]) ? v.num_pieton[0] : 0;
    const int second = valide(v.num_pieton[1]) ? v.num_pieton[1] : 0;
    int p = valide(numero_suivi) ? numero_suivi : 0;
    // Le piéton suivi reste tant qu'il est sur la case, ou dans un bus du même numéro que celui
    // de la case, ou que la case n'a personne d'autre.
    if (p != 0 && p != premier && p != second && reseau.pietons[std::size_t(p - 1)].num_bus != v.num_bus) {
        // If pedestrian 12 is followed and rides bus 3, and the cell has no bus but holds 4 and 9,
        // the choice moves to 4. When both places are empty p is left alone.
        if (premier != 0)
            p = premier;
        else if (second != 0)
            p = second;
    }
    // Reached with 0 when no valid pedestrian is followed; second may itself be 0, which means
    // nobody to show.
    if (p == 0) p = premier != 0 ? premier : second;
    return p;
}

infos_pieton lire_infos_pieton(const ormelune& reseau, int colonne, int ligne, int numero_suivi,
                               std::string_view separateur) {
    infos_pieton infos;
    infos.coordonnees = texte_coordonnees(colonne, ligne);
    infos.numero = choisir_pieton(reseau, colonne, ligne, numero_suivi);
    const pieton* p = element_numerote(reseau.pietons, infos.numero);
    infos.trouve = p != nullptr;
    if (!p) {
        infos.legende = legende_cadre(false);
        return infos;
    }
    // A passenger is located by the bus's coordinates in the legend. If the bus record is missing,
    // the pedestrian's own coordinates are used.
    const vehicule_tc* bus = p->num_bus != 0 ? element_numerote(reseau.les_bus, p->num_bus) : nullptr;
    infos.legende = bus ? legende_cadre(true, p->numero, bus->abscisse, bus->ordonnee)
                        : legende_cadre(true, p->numero, p->abscisse, p->ordonnee);

    // La dernière situation vraie l'emporte ; la fenêtre ne connaît que les bus.
    std::string_view situation = SITUATION_PROMENADE;
    // The order of these tests is the priority rule: a passenger who is also marked as waiting
    // reads as inside the bus, and a requested stop overrides both.
    if (p->vers_passage_pietons) situation = SITUATION_VERS_PASSAGE;
    if (p->vers_arret_bus) situation = SITUATION_VERS_ARRET;
    if (p->attend_bus) situation = SITUATION_ATTEND_BUS;
    if (p->num_bus != 0) situation = SITUATION_DANS_BUS;
    if (p->arret_demande) situation = SITUATION_DESCEND;

    infos.direction = nom_direction(p->direction);
    infos.situation = situation;
    // The counter advances in halves of the displayed unit: 7 is shown as 3.5, hence the single
    // decimal.
    infos.parcours = texte_dixiemes(p->distance * 0.5, separateur);
    infos.position = p->num_bus != 0 ? POSITION_BUS : p->demi_case == 0 ? POSITION_ENTREE : POSITION_SORTIE;
    // "Aucun" depends on the number being 0. A non-zero number without a record is still shown,
    // with -1 coordinates.
    infos.bus = p->num_bus != 0 ? reference_element(p->num_bus, bus ? bus->abscisse : -1, bus ? bus->ordonnee : -1)
                                : std::string(AUCUN);
    const arret* a = element_numerote(reseau.arrets_bus, p->num_arret_bus);
    infos.arret_bus = p->num_arret_bus != 0
                          ? reference_element(p->num_arret_bus, a ? a->abscisse : -1, a ? a->ordonnee : -1)
                          : std::string(AUCUN);
    return infos;
}

}  // namespace ormelune_vue
