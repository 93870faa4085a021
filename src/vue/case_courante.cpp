// La case courante : texte de composition, nom des directions, états des outils, et le passage
// entre mode case et mode sélection.
#include "vue/case_courante.hpp"

#include <array>

#include "model/arrets_case.hpp"
#include "model/texte.hpp"
#include "vue/lecture_reseau.hpp"

namespace ormelune_vue {

using namespace ormelune_core;

namespace {

// Les textes de la case courante, tels que l'utilisateur les lit.
constexpr const char* TEXTE_TOUT_DROIT = "Tout droit. ";
constexpr const char* FORMAT_FEU = "Feu %s %d. ";
constexpr const char* FORMAT_ETAPE = "Etape %d. ";
constexpr const char* TEXTE_DEPOT = "Dépôt Bus. ";
// Stop formats go in pairs: texte_arret passes the number, the head mark and, for the second one,
// the list of lines. Both must keep that argument order.
constexpr const char* FORMAT_ARRET_BUS = "Arrêt bus %d %s. ";
constexpr const char* FORMAT_ARRET_BUS_LIGNES = "Arrêt bus %d %s (%s). ";
constexpr const char* FORMAT_ARRET_TRAM = "Arrêt tram %d %s. ";
constexpr const char* FORMAT_ARRET_TRAM_LIGNES = "Arrêt tram %d %s (%s). ";
constexpr const char* FORMAT_VEHICULE_GENRE = "Véhicule %s %d. ";
constexpr const char* FORMAT_VEHICULE = "Véhicule %d. ";
// Indexed directly by niveau_priorite, of which composition_case lets only 1 and 2 through; entry
// 0 just fills the place.
constexpr std::array<const char*, 3> GENRES_VEHICULE{"", "d'urgence", "de police"};
constexpr const char* TEXTE_PASSAGE_BUS = "Passage bus. ";
constexpr const char* FORMAT_BUS = "Bus %d%s ligne %d. ";
constexpr const char* FORMAT_TRAM = "Tram %d%s ligne %d. ";
constexpr const char* TEXTE_PASSAGE_PIETONS = "Passage piétons. ";
constexpr const char* FORMAT_SELECTION = "Sélection en cours : %d colonne(s) et %d ligne(s)";
// Must stay a part of FORMAT_SELECTION: decider_selection recognises its own text by it, and would
// otherwise no longer clear the panel.
constexpr std::string_view MARQUE_SELECTION = "Sélection en cours";

// The index is the mask itself, with Nord 1, Est 2, Sud 4 and Ouest 8: 11 = 1 + 2 + 8 gives «
// Nord+Est+Ouest ».
constexpr std::array<std::string_view, 16> NOMS_DIRECTIONS{
    "",          "Nord",          "Est",          "Nord+Est",          "Sud",          "Nord+Sud",
    "Est+Sud",   "Nord+Est+Sud",  "Ouest",        "Nord+Ouest",        "Est+Ouest",    "Nord+Est+Ouest",
    "Sud+Ouest", "Nord+Sud+Ouest", "Est+Sud+Ouest", "Nord+Est+Sud+Ouest",
};

// A number that matches no stop is still written, in the short format without lines.
void texte_arret(std::string& texte, const std::vector<arret>& arrets, int numero, bool tete, const char* format,
                 const char* format_lignes) {
    std::string liste;
    if (const arret* a = element_numerote(arrets, numero)) {
        // Bounds the stored count to 0..NB_LIGNES_TC, so that a wrong count can't push the index
        // below past that limit.
        const int n = a->nb_lignes < 0 ? 0 : (a->nb_lignes > NB_LIGNES_TC ? NB_LIGNES_TC : a->nb_lignes);
        for (int i = 0; i < n; ++i) {
            if (i > 0) liste += ',';
            liste += std::to_string(a->lignes[std::size_t(i)]);
        }
    }
    const char* marque = tete ? "*" : "";
    texte += liste.empty() ? formater(format, numero, marque) : formater(format_lignes, numero, marque, liste.c_str());
}

void texte_vehicule_tc(std::string& texte, const std::vector<vehicule_tc>& tableau, int numero, bool tete,
                       const char* format) {
    const vehicule_tc* vh = element_numerote(tableau, numero);
    texte += formater(format, numero, tete ? "*" : "", vh ? vh->num_ligne : 0);
}

bool sans_priorite(const voie& v) {
    for (const uint8_t p : v.priorite)
        if (p != 0) return false;
    return true;
}

bool avec_feu(const voie& v) {
    for (const uint8_t p : v.priorite)
        if (p == PRIORITE_FEU) return true;
    return false;
}

// Decides both halves of a tool. Where etats_outils_case sets only actif, enfonce stays empty and
// the window keeps the state it had.
etat_outil outil(bool actif, bool enfonce) { return {actif, enfonce}; }

// A cell with a single kind of stop is judged by the extremity test of that kind. With none or
// both, it falls through to the creation tests, which need road without tram track or track
// without road; a mixed or bare cell gives false.
bool arret_actif(const ormelune& reseau, const voie& v, int colonne, int ligne) {
    const bool arret_bus = v.num_arret_bus != 0;
    const bool arret_tram = v.num_arret_tram != 0;
    if (arret_bus && !arret_tram) return extremite_arret_bus(reseau, colonne, ligne);
    if (arret_tram && !arret_bus) return extremite_arret_tram(reseau, colonne, ligne);
    if (v.directions != 0 && v.voie_tram == 0) return peut_creer_arret_bus(reseau, colonne, ligne);
    if (v.voie_tram != 0 && v.directions == 0) return peut_creer_arret_tram(reseau, colonne, ligne);
    return false;
}

}  // namespace

// Each fragment ends with a full stop and a space, so the pieces simply follow one another in the
// order of the tests. A cell with nothing to report, or outside the grid, gives an empty text.
std::string composition_case(const ormelune& reseau, int colonne, int ligne) {
    if (!dans_la_grille(colonne, ligne)) return {};
    const voie& v = reseau.cellule(colonne, ligne);
    std::string texte;
    if (v.tout_droit) texte += TEXTE_TOUT_DROIT;
    // Sides are numbered from 1, and the same k serves the light test, the name and the light
    // number.
    for (int k = 1; k <= 4; ++k) {
        if (feu_du_cote(reseau, v, colonne, ligne, k))
            texte += formater(FORMAT_FEU, NOM_DIRECTION[std::size_t(k)].data(), v.feu_de(k));
    }
    if (v.num_etape != 0) texte += formater(FORMAT_ETAPE, v.num_etape);
    if (v.est_depot(reseau)) texte += TEXTE_DEPOT;
    if (v.num_arret_bus != 0)
        texte_arret(texte, reseau.arrets_bus, v.num_arret_bus, v.est_tete_arret_bus(reseau), FORMAT_ARRET_BUS,
                    FORMAT_ARRET_BUS_LIGNES);
    if (v.num_arret_tram != 0)
        texte_arret(texte, reseau.arrets_tram, v.num_arret_tram, v.est_tete_arret_tram(reseau), FORMAT_ARRET_TRAM,
                    FORMAT_ARRET_TRAM_LIGNES);
    // Unlike stops, buses and trams, a vehicle is mentioned only if its number is found in the
    // table.
    if (const vehicule* vh = element_numerote(reseau.vehicules, v.num_vehicule)) {
        const uint8_t k = vh->niveau_priorite;
        // Level 1 with vehicle 7 gives « Véhicule d'urgence 7. »; a level other than 1 or 2 gives
        // the plain form and never indexes the array.
        texte += k == 1 || k == 2 ? formater(FORMAT_VEHICULE_GENRE, GENRES_VEHICULE[k], v.num_vehicule)
                                  : formater(FORMAT_VEHICULE, v.num_vehicule);
    }
    if (v.passage_bus) texte += TEXTE_PASSAGE_BUS;
    if (v.num_bus != 0) texte_vehicule_tc(texte, reseau.les_bus, v.num_bus, v.est_tete_bus(reseau), FORMAT_BUS);
    if (v.num_tram != 0) texte_vehicule_tc(texte, reseau.trams, v.num_tram, v.est_tete_tram(reseau), FORMAT_TRAM);
    if (v.passage_pietons) texte += TEXTE_PASSAGE_PIETONS;
    if (v.nb_pietons != 0) {
        // nb_pietons only picks singular or plural; the numbers come from the slots, where 0 means
        // an empty one.
        texte += v.nb_pietons > 1 ? "Piétons" : "Piéton";
        for (const int32_t numero : v.num_pieton) {
            if (numero == 0) continue;
            const pieton* p = element_numerote(reseau.pietons, numero);
            // A backquote marks a pedestrian whose demi_case is 1: 4 so placed, then 9 elsewhere,
            // give « Piétons`4 9. ».
            texte += p && p->demi_case == 1 ? '`' : ' ';
            texte += std::to_string(numero);
        }
        texte += ". ";
    }
    return texte;
}

// The mask keeps the index within the 16 entries; higher bits are ignored, so 17 reads as « Nord
// ».
std::string_view nom_directions(unsigned masque) { return NOMS_DIRECTIONS[masque & 15u]; }

std::string_view bulle_distances(bool active, bool voie_tram) {
    if (active) return {};
    return voie_tram ? "Grisé : cette case n'a pas de voie de tram. Choisissez une case de voie de tram."
                     : "Grisé : cette case n'a pas de route. Choisissez une case de route.";
}

conditions_edition conditions_case(const ormelune& reseau, const etat_fenetre& fenetre, int colonne, int ligne) {
    if (!dans_la_grille(colonne, ligne)) return {};
    const voie& v = reseau.cellule(colonne, ligne);
    conditions_edition c;
    // Editing closes as soon as the turn is no longer 0, whatever the window allows.
    c.editable = fenetre.editable_sans_reseau() && reseau.tour == 0;
    c.route_editable = c.editable && !v.passage_pietons && v.num_arret_bus == 0;
    // Any priority closes the whole track here, whereas for the road etats_outils_case checks
    // priorities exit by exit.
    c.voie_editable = c.editable && !v.passage_pietons && v.num_arret_tram == 0 && sans_priorite(v);
    return c;
}

// Outside the grid, every tool comes back inactive with no pressed state decided.
etats_outils etats_outils_case(const ormelune& reseau, const etat_fenetre& fenetre, int colonne, int ligne) {
    if (!dans_la_grille(colonne, ligne)) return {};
    const voie& v = reseau.cellule(colonne, ligne);
    const conditions_edition c = conditions_case(reseau, fenetre, colonne, ligne);
    const bool depot = v.est_depot(reseau);
    const bool sans_priorites = sans_priorite(v);
    etats_outils e;

    // Une sortie ne peut traverser la voie de tram droite qui croise la case, ni quitter un
    // passage bus qui la possède déjà.
    const auto direction = [&](int d, uint8_t droite_tram) {
        // A straight north-south track greys Nord and Sud together but does not affect Est and
        // Ouest. The bus crossing locks only the exits already present.
        const bool actif = c.route_editable && v.priorite_de(d) == 0 && !(v.voie_tram & droite_tram) &&
                           !(v.passage_bus && v.a_direction(d));
        return outil(actif, v.a_direction(d));
    };
    e.direction_nord = direction(NORD, TRAM_NORD_SUD);
    e.direction_est = direction(EST, TRAM_EST_OUEST);
    e.direction_sud = direction(SUD, TRAM_NORD_SUD);
    e.direction_ouest = direction(OUEST, TRAM_EST_OUEST);
    e.effacer_route.actif = c.route_editable;

    // The same exclusion seen from the track: a single road exit to the Est closes both tram_est
    // and tram_ouest, and leaves the north-south pair alone.
    const bool tram_nord_sud = c.voie_editable && !(v.directions & (bit_direction(NORD) | bit_direction(SUD)));
    const bool tram_est_ouest = c.voie_editable && !(v.directions & (bit_direction(EST) | bit_direction(OUEST)));
    e.tram_nord.actif = e.tram_sud.actif = tram_nord_sud;
    e.tram_est.actif = e.tram_ouest.actif = tram_est_ouest;
    e.effacer_voie_tram.actif = c.voie_editable;

    e.tout_droit_enfonce = v.tout_droit != 0;
    // Step and depot exclude each other: each is offered only where the other is absent, and both
    // need a cell without priorities.
    e.etape = outil(c.editable && !depot && sans_priorites && v.nb_sorties() < 4, v.num_etape > 0);
    e.depot_bus = outil(c.editable && v.num_etape == 0 && sans_priorites && v.nb_sorties() >= 1, depot);
    e.passage_pietons =
        outil(c.editable && reseau.orientation_passage_pietons(colonne, ligne) != 0, v.passage_pietons != 0);
    e.arret_bus_tram = outil(c.editable && arret_actif(reseau, v, colonne, ligne),
                             v.num_arret_bus > 0 || v.num_arret_tram > 0);
    e.passage_bus = outil(c.editable && v.directions > 0, v.passage_bus != 0);
    // Counterpart of the step rule: a step bars priorities, just as priorities bar a step.
    e.priorites_actif = c.editable && v.num_etape == 0;
    e.marche_actif = !fenetre.dialogue_feux_visible && !fenetre.occupe;

    // Following and distances depend only on what the cell holds, not on c.editable, so they stay
    // available after turn 0.
    e.suivre_vehicule = v.num_vehicule > 0;
    e.suivre_bus = v.num_bus > 0;
    e.suivre_pieton_1 = v.num_pieton[0] > 0;
    e.suivre_pieton_2 = v.num_pieton[1] > 0;
    e.distances_etapes = v.directions > 0;
    e.distances_arrets_bus = v.directions > 0;
    e.distances_arrets_tram = v.voie_tram > 0;
    // While a light is being moved, the tool stays active even on a cell that has none.
    e.deplacer_feu_actif = c.editable && (fenetre.deplacement_feu || avec_feu(v));
    return e;
}

decision_selection decider_selection(menu_grille actuel, int largeur, int hauteur, std::string_view texte_panneau_0) {
    // Starts from « change nothing »: same menu, no mode call, panel left as it is.
    decision_selection d{actuel, 0, std::nullopt};
    if (largeur > 1 || hauteur > 1) {
        d.panneau_0 = formater(FORMAT_SELECTION, largeur, hauteur);
        // Only the cell menu switches. If the selection menu is already there, the text follows
        // the new size but the mode isn't requested again; the simulation menu is kept.
        if (actuel == menu_grille::edition_case) {
            d.menu = menu_grille::edition_selection;
            d.mode_edition = 2;
        }
        return d;
    }
    // An empty string clears the panel, while nullopt leaves it alone: a text that isn't the
    // selection's own is therefore preserved.
    if (texte_panneau_0.find(MARQUE_SELECTION) != std::string_view::npos) d.panneau_0 = std::string();
    if (actuel == menu_grille::edition_selection) {
        d.menu = menu_grille::edition_case;
        d.mode_edition = 1;
    }
    return d;
}

}  // namespace ormelune_vue
