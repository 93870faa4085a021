// Les fenêtres de statistiques sans Qt : graphique d'évolution, écarts entre étapes,
// composition du réseau, attente et trafic par case.
#include "vue/statistiques.hpp"

#include <algorithm>

#include "model/directions.hpp"
#include "model/nombres.hpp"
#include "model/texte.hpp"

namespace ormelune_vue {

using namespace ormelune_core;

namespace {

// Les textes des fenêtres, tels que l'utilisateur les lit.
constexpr const char* FORMAT_TITRE_ETAPES = "Statistique des véhicules d'une étape à l'autre [Tour %d]";
constexpr const char* TEXTE_NUMERO = "N°";
constexpr const char* TEXTE_POSITION = "Position";
// Rows are arrivals and columns are departures, which is how stats_etapes fills the matrix.
constexpr const char* TEXTE_COIN = "A\\D";
constexpr const char* FORMAT_NUMERO_ETAPE = "%3d";
constexpr const char* FORMAT_ECART = "%4d";
constexpr const char* FORMAT_POSITION = "%d,%d";
constexpr const char* TEXTE_NON_DEFINI = "N/D";
// Both patterns receive the same arguments from texte_case_trafic, in this order: column, line,
// turn, value, maximum. They end just before the percentage, which is appended separately because
// its decimal separator varies.
constexpr const char* FORMAT_TEXTE_TRAFIC = "Trafic en (%d, %d) au tour %d : %d véhicules (Max. %d) soit ";
constexpr const char* FORMAT_TEXTE_ATTENTE = "Attente en (%d, %d) au tour %d : %d tours (Max. %d) soit ";

// Le premier indice après i dont la coordonnée entière « pas × indice div diviseur » change (fin au plus).
int64_t suivant_distinct(int64_t i, int64_t pas, int64_t diviseur, int64_t fin) {
    // With a zero step every index has the same coordinate, so the whole rest of the range is one
    // group; this also avoids dividing by zero below.
    if (pas <= 0) return fin;
    // With a step of 30 and a divisor of 100, index 0 has coordinate 0 and the next one is (100 +
    // 29) / 30 = 4: index 3 still gives 90 / 100 = 0, index 4 gives 120 / 100 = 1.
    const int64_t valeur = pas * i / diviseur;
    // Plus petit i' tel que pas × i' ≥ (valeur + 1) × diviseur.
    const int64_t suivant = ((valeur + 1) * diviseur + pas - 1) / pas;
    // The lower bound i + 1 makes the calling loops advance at each step, and the upper bound
    // keeps them within their range.
    return std::min(std::max(suivant, i + 1), fin);
}

}  // namespace

// The padding is measured before the point is replaced, so a separator of several bytes does not
// change the alignment. The text 7.50 in a width of 6 lacks two characters and becomes two spaces
// followed by 7,50. A text already wider than largeur is left whole.
std::string nombre_fixe(double valeur, int decimales, int largeur, std::string_view separateur) {
    std::string texte = virgule_fixe(valeur, decimales);
    const int manque = largeur - int(texte.size());
    const std::size_t point = texte.find('.');
    if (point != std::string::npos) texte.replace(point, 1, separateur);
    if (manque > 0) texte.insert(0, std::size_t(manque), ' ');
    return texte;
}

// --- Graphique d'évolution ---

graphique_evolution calculer_graphique(std::span<const releve_tour> historique, const parametres_graphique& p) {
    // Everything is computed in 64-bit integers. The window covers H turns ending at t: with H =
    // 100 and t = 250 it starts at 151, and it starts at 0 as long as t is below H. H is at least
    // 1 because it divides every abscissa.
    graphique_evolution g;
    const int64_t H = std::max(p.nb_tours, 1);
    const int64_t W = p.largeur;
    const int64_t Ht = p.hauteur;
    const int64_t t = std::max(p.tour, 0);
    const int64_t premier = t < H ? 0 : t - H + 1;
    g.premier_tour = int(premier);

    if (p.quadrillage) {
        // Marques tous les 10 véhicules (par véhicule) ou tous les 10 % ; colonnes tous les 10
        // tours à partir de 100 tours. Les marques qui retombent sur le même pixel qu'une suivante
        // en seraient recouvertes : seule la dernière tracée à chaque place est gardée, si bien que
        // le travail reste borné par la taille du graphique quels que soient H et v.
        const int64_t s = H >= 100 ? 10 : 1;
        // An incomplete last step gets no column: 105 turns with a step of 10 give 10 columns.
        const int64_t nb_colonnes = H / s;
        // This divisor can be 0 when there are no vehicles, but nb_rangs is then 0 too and the
        // loop that divides by it does not run.
        const int64_t diviseur = p.par_vehicule ? int64_t(p.nb_vehicules) : 100;
        const int64_t nb_rangs = p.par_vehicule ? std::max<int64_t>(p.nb_vehicules / 10, 0) : 10;
        std::vector<std::pair<int64_t, int64_t>> rangs;  // (y, dernier j)
        // Each pass handles a group of rows that share one pixel and keeps only the last. With Ht
        // = 50 and 1000 vehicles the step is 500 / 1000, so rows 0 and 1 give (0, 1), then rows 2
        // and 3 give (1, 3).
        for (int64_t j = 0; j < nb_rangs;) {
            const int64_t fin = Ht > 0 ? suivant_distinct(j, Ht * 10, diviseur, nb_rangs) : nb_rangs;
            rangs.emplace_back(Ht * 10 * j / diviseur, fin - 1);
            j = fin;
        }
        // Same grouping for the columns. Here x is computed from the last index of the group,
        // which is also the one that decides the third value of the mark.
        for (int64_t i = 0; i < nb_colonnes;) {
            const int64_t fin = W > 0 ? suivant_distinct(i, s * W, H, nb_colonnes) : nb_colonnes;
            const int64_t dernier = fin - 1;
            const int64_t x = s * W * dernier / H;
            // Rows are counted upward from the bottom, hence Ht - y - 1. The third value is true
            // when the surviving column or row index is a multiple of ten.
            for (const auto& [y, j] : rangs)
                g.marques.push_back({int(x - 1), int(Ht - y - 1), dernier % 10 == 0 || j % 10 == 0});
            i = fin;
        }
    }

    // The colours are set before the early return, so a graph without data still has its three
    // coloured curves, with no points.
    g.courbes[0].couleur = COULEUR_ARRIVES;
    g.courbes[1].couleur = COULEUR_SORTIS;
    g.courbes[2].couleur = COULEUR_DEPLACES;
    if (historique.empty() || W == 0 || Ht == 0) return g;
    // The history is a ring indexed by turn modulo its size. With 100 entries and t = 250, the
    // oldest turn still held is 151, stored at index 51. If the window starts earlier, the curves
    // begin partway across, since x is still measured from the start of the window.
    const int64_t taille = int64_t(historique.size());
    // Les relevés plus anciens que l'anneau sont écrasés : ils ne sont pas tracés.
    const int64_t plus_ancien = std::max(premier, t - taille + 1);
    // Without vehicles the scale falls back to 100, which avoids a division by zero.
    const int64_t v = p.nb_vehicules != 0 ? p.nb_vehicules : 100;
    for (courbe_graphique& c : g.courbes) c.points.reserve(std::size_t(t - plus_ancien + 1));
    // The first turn is never negative, because premier is at least 0; the modulo below is
    // therefore a valid index.
    for (int64_t tour = plus_ancien; tour <= t; ++tour) {
        const releve_tour& r = historique[std::size_t(tour % taille)];
        const int64_t x = W * (tour - premier) / H;
        // The ordinate goes down the screen: with Ht = 200, a value of 30 on a scale of 120 gives
        // 200 - 50 = 150. A zero scale is replaced by 100.
        const auto y = [&](int64_t valeur, int64_t echelle) {
            if (echelle == 0) echelle = 100;
            return int(Ht - Ht * valeur / echelle);
        };
        g.courbes[0].points.push_back({int(x), y(r.arrives, v)});
        g.courbes[1].points.push_back({int(x), y(r.sortis, v)});
        // In percentage mode, moving vehicles are related to those that have left and not yet
        // arrived: 80 out, 20 arrived and 30 moving give 30 on a scale of 60, half the height. The
        // scale is 0 when everyone out has arrived, the case the fallback in y covers. The other
        // two curves keep the scale v in both modes.
        g.courbes[2].points.push_back({int(x), y(r.deplaces, p.par_vehicule ? v : int64_t(r.sortis) - r.arrives)});
    }
    return g;
}

// Between two turns the counter is already one ahead of the last record: at 12, with vehicles
// still to arrive, the result is 11. The test on turn 0 keeps the result from becoming -1.
int dernier_tour_enregistre(const ormelune& reseau) {
    // Le compteur n'avance pas après le tour de la dernière arrivée, ni avant le premier tour.
    if (reseau.tour_en_cours || reseau.tour == 0 || reseau.nb_arrives >= reseau.nb_vehicules) return reseau.tour;
    return reseau.tour - 1;
}

parametres_graphique parametres_graphique_reseau(const ormelune& reseau, int largeur, int hauteur) {
    parametres_graphique p;
    p.largeur = largeur;
    p.hauteur = hauteur;
    // releves_graphique relies on this minimum of 1: with 0 its window would start at t + 1 and
    // hold nothing.
    p.nb_tours = std::max(reseau.nb_tours_statistiques, 1);
    p.tour = dernier_tour_enregistre(reseau);
    p.nb_vehicules = reseau.nb_vehicules;
    p.par_vehicule = reseau.type_statistique == 0;
    p.quadrillage = reseau.quadrillage_statistiques != 0;
    return p;
}

// This repeats the window and ring arithmetic of calculer_graphique so that the listed records are
// the turns drawn; change both together. The dimensions can be 0 because only the turn settings
// are used.
std::vector<releve_numerote> releves_graphique(const ormelune& reseau) {
    std::vector<releve_numerote> releves;
    if (reseau.historique.empty()) return releves;
    const parametres_graphique p = parametres_graphique_reseau(reseau, 0, 0);
    const int64_t taille = int64_t(reseau.historique.size());
    const int64_t t = std::max(p.tour, 0);
    const int64_t premier = t < p.nb_tours ? 0 : t - p.nb_tours + 1;
    for (int64_t tour = std::max(premier, t - taille + 1); tour <= t; ++tour) {
        const releve_tour& r = reseau.historique[std::size_t(tour % taille)];
        // The record is numbered with its real turn, not with its place in the ring, which is
        // reused.
        releves.push_back({int(tour), r.deplaces, r.arrives, r.sortis});
    }
    return releves;
}

// --- Statistiques entre étapes ---

std::string titre_stats_etapes(int tour) { return formater(FORMAT_TITRE_ETAPES, tour); }

// Gathers, for each ordered pair of stages, the minimum and maximum over arrived cars, then
// returns the differences. Distances of 40, 55 and 47 give a gap of 15; a single arrival gives 0.
std::vector<ecart_couple> ecarts_etapes(const ormelune& reseau) {
    const int n = std::max(reseau.nb_etapes, 0);
    struct bornes {
        int arrivees = 0;
        int32_t min_cases = 0, max_cases = 0, min_tours = 0, max_tours = 0;
        bool cases = false, tours = false;
    };
    // A square matrix laid flat, with row and column 0 unused so that stage numbers serve as
    // indices: for 3 stages, the pair 2 to 1 is at 2 × 4 + 1 = 9.
    std::vector<bornes> b(std::size_t(n + 1) * std::size_t(n + 1));
    for (const vehicule& c : reseau.vehicules) {
        // Une voiture arrivée n'a plus de place sur la grille.
        if (ormelune::est_place(c)) continue;
        const int d = c.etape_depart;
        const int a = c.etape_arrivee;
        // Stage numbers out of range would index outside the matrix, and a trip from a stage to
        // itself has no place in the table.
        if (d < 1 || d > n || a < 1 || a > n || d == a) continue;
        bornes& x = b[std::size_t(d) * std::size_t(n + 1) + std::size_t(a)];
        ++x.arrivees;
        // A zero distance still counts as an arrival but stays out of the bounds, where it would
        // pull the minimum down to 0. The flag marks the first value, which sets both bounds; the
        // turns below follow the same rule.
        if (c.distance != 0) {
            x.min_cases = x.cases ? std::min(x.min_cases, c.distance) : c.distance;
            x.max_cases = x.cases ? std::max(x.max_cases, c.distance) : c.distance;
            x.cases = true;
        }
        if (c.tour_deplacement != 0) {
            x.min_tours = x.tours ? std::min(x.min_tours, c.tour_deplacement) : c.tour_deplacement;
            x.max_tours = x.tours ? std::max(x.max_tours, c.tour_deplacement) : c.tour_deplacement;
            x.tours = true;
        }
    }
    std::vector<ecart_couple> ecarts;
    // Every pair is returned, ordered by departure and then arrival, even without arrivals: its
    // gaps are then 0.
    for (int d = 1; d <= n; ++d)
        for (int a = 1; a <= n; ++a) {
            if (d == a) continue;
            const bornes& x = b[std::size_t(d) * std::size_t(n + 1) + std::size_t(a)];
            ecarts.push_back({d, a, x.arrivees, x.max_cases - x.min_cases, x.max_tours - x.min_tours});
        }
    return ecarts;
}

tableau_etapes entetes_stats_etapes(const ormelune& reseau) {
    const int n = std::max(reseau.nb_etapes, 0);
    tableau_etapes t;
    t.coordonnees.push_back({TEXTE_NUMERO, TEXTE_POSITION});
    for (int k = 1; k <= n; ++k) {
        // The declared count may exceed the table; the row is kept, with the position -1,-1, so
        // that row k remains stage k.
        const etape* e = k <= int(reseau.etapes.size()) ? &reseau.etapes[std::size_t(k - 1)] : nullptr;
        t.coordonnees.push_back(
            {formater(FORMAT_NUMERO_ETAPE, k), formater(FORMAT_POSITION, e ? e->abscisse : -1, e ? e->ordonnee : -1)});
    }
    // The matrix has one more row and column than there are stages, for the headings. Cells start
    // as empty strings.
    t.matrice.assign(std::size_t(n + 1), std::vector<std::string>(std::size_t(n + 1)));
    t.matrice[0][0] = TEXTE_COIN;
    for (int k = 1; k <= n; ++k) {
        t.matrice[0][std::size_t(k)] = formater(FORMAT_NUMERO_ETAPE, k);
        t.matrice[std::size_t(k)][0] = formater(FORMAT_NUMERO_ETAPE, k);
    }
    return t;
}

// The diagonal remains empty, since ecarts_etapes gives no pair with equal stages. Both functions
// take their size from nb_etapes, so the indices fit the matrix. Any tab other than ONGLET_TOURS
// shows the gaps in cells.
tableau_etapes stats_etapes(const ormelune& reseau, int onglet) {
    tableau_etapes t = entetes_stats_etapes(reseau);
    for (const ecart_couple& e : ecarts_etapes(reseau))
        t.matrice[std::size_t(e.arrivee)][std::size_t(e.depart)] =
            formater(FORMAT_ECART, onglet == ONGLET_TOURS ? e.ecart_tours : e.ecart_cases);
    return t;
}

// --- Composition du réseau ---

composition_reseau calculer_composition(const ormelune& reseau) {
    // Un seul parcours de la grille.
    const int total = NB_CASES;
    // The suffix _r is for counts on roads and _v for counts on tram tracks.
    int routes = 0, feux_r = 0, cedez_r = 0, stops_r = 0, directions = 0, etapes = 0, cases_arret_bus = 0;
    int voies = 0, cases_arret_tram = 0, feux_v = 0, cedez_v = 0, stops_v = 0;
    // Indexed directly by direction, which is why it has five slots for four directions.
    std::array<int, 5> par_direction{};
    for (const voie& v : reseau.cases) {
        if (v.directions != 0) {
            ++routes;
            for (int d = NORD; d <= OUEST; ++d) {
                // Roads are counted per cell, but directions and priorities per direction: a cell
                // open to all four sides adds 1 to routes and 4 to directions. Percentages of
                // directions over roads can therefore exceed 100.
                if (!v.a_direction(d)) continue;
                ++directions;
                ++par_direction[std::size_t(d)];
                const uint8_t p = v.priorite_de(d);
                feux_r += p == PRIORITE_FEU;
                cedez_r += p == PRIORITE_CEDEZ;
                stops_r += p == PRIORITE_STOP;
            }
        }
        if (v.num_etape > 0) ++etapes;
        if (v.num_arret_bus > 0) ++cases_arret_bus;
        // This test is independent of the road test above, so a cell having both a road and a
        // track counts in both totals.
        if (v.voie_tram != 0) {
            ++voies;
            if (v.num_arret_tram > 0) ++cases_arret_tram;
            for (int d = NORD; d <= OUEST; ++d) {
                if (!v.voie_tram_relie(0, d)) continue;
                const uint8_t p = v.priorite_de(d);
                feux_v += p == PRIORITE_FEU;
                cedez_v += p == PRIORITE_CEDEZ;
                stops_v += p == PRIORITE_STOP;
            }
        }
    }
    // Counts the stops that have coordinates, not the cells that carry one. The stop lines below
    // show this number, while their percentage is based on the cells counted in the grid.
    const auto definis = [](const std::vector<arret>& arrets) {
        return int(std::count_if(arrets.begin(), arrets.end(),
                                 [](const arret& a) { return a.abscisse >= 0 && a.ordonnee >= 0; }));
    };
    const int arrets_bus = definis(reseau.arrets_bus);
    const int arrets_tram = definis(reseau.arrets_tram);
    const int priorites_r = feux_r + cedez_r + stops_r;
    const int priorites_v = feux_v + cedez_v + stops_v;
    // The declared lights less those met in the grid: 10 declared, 6 on roads and 1 on tracks
    // leave 3. The two lines about lights share this remainder.
    const int feux_reste = reseau.nb_feux - feux_r - feux_v;

    // Un pourcentage n'est calculé que sur une base non vide.
    const auto pc = [](int nombre, int base) -> std::optional<double> {
        // Multiplying by 100.0 first makes the division a floating-point one: 1 out of 8 gives
        // 12.5 and not 0.
        return base > 0 ? std::optional(nombre * 100.0 / base) : std::nullopt;
    };
    // Leaves the number absent when its base is empty. The display then differs by column: an
    // absent number reads 0, an absent percentage reads N/D.
    const auto si = [](bool condition, auto valeur) { return condition ? std::optional(valeur) : std::nullopt; };
    composition_reseau c;
    auto& l = c.lignes;
    // The lines are filled by position, so each value must keep its place, and their order in the
    // vector is the order of the report. A percentage refers to the parent quantity, such as roads
    // over the grid, or lights over priorities.
    l.push_back({"Total", "Cases de la grille", "LabelTotal", 0, false, total, 100.0});
    l.push_back({"Routes", "Routes", "LabelRoutes", 0, false, routes, pc(routes, total)});
    l.push_back({"Priorités (sauf priorités à droite)", "Priorités sur routes", "LabelPrioritesR", 1, false,
                 si(routes > 0, priorites_r), pc(priorites_r, routes)});
    l.push_back({"· Feux", "Feux sur routes", "LabelFeuxR", 2, true, si(priorites_r > 0, feux_r),
                 pc(feux_r, priorites_r), reseau.nb_feux, feux_reste});
    l.push_back({"· Cédez-le-passage", "Cédez-le-passage sur routes", "LabelClpR", 2, false,
                 si(priorites_r > 0, cedez_r), pc(cedez_r, priorites_r)});
    l.push_back({"· Stops", "Stops sur routes", "LabelStopsR", 2, false, si(priorites_r > 0, stops_r),
                 pc(stops_r, priorites_r)});
    l.push_back({"Etapes", "Etapes", "LabelEtapes", 1, true, si(routes > 0, etapes), pc(etapes, routes),
                 reseau.nb_etapes, reseau.nb_etapes - etapes});
    l.push_back({"Directions possibles", "Directions possibles", "LabelDir", 1, false, si(routes > 0, directions),
                 pc(directions, routes)});
    struct point_cardinal {
        const char* libelle;
        const char* libelle_export;
        const char* nom;
    };
    // Must follow the order from NORD to OUEST, because the loop below reads entry d - 1 for
    // direction d.
    constexpr std::array<point_cardinal, 4> points_cardinaux{{{"· Nord", "Directions vers le Nord", "LabelNord"},
                                                              {"· Est", "Directions vers l'Est", "LabelEst"},
                                                              {"· Sud", "Directions vers le Sud", "LabelSud"},
                                                              {"· Ouest", "Directions vers l'Ouest", "LabelOuest"}}};
    for (int d = NORD; d <= OUEST; ++d) {
        const int nombre = par_direction[std::size_t(d)];
        const point_cardinal& p = points_cardinaux[std::size_t(d - 1)];
        l.push_back({p.libelle, p.libelle_export, p.nom, 3, false, si(directions > 0, nombre), pc(nombre, directions)});
    }
    l.push_back({"Arrêts de bus", "Arrêts de bus", "LabelArretsBus", 1, true, si(arrets_bus > 0, arrets_bus),
                 pc(cases_arret_bus, routes), reseau.nb_arrets_bus, reseau.nb_arrets_bus - arrets_bus});
    l.push_back({"Voies de tram", "Voies de tram", "LabelVoiesTram", 0, false, voies, pc(voies, total)});
    l.push_back({"Arrêts de tram", "Arrêts de tram", "LabelArretsTram", 4, true, si(arrets_tram > 0, arrets_tram),
                 pc(cases_arret_tram, voies), reseau.nb_arrets_tram, reseau.nb_arrets_tram - arrets_tram});
    l.push_back(
        {"Priorités", "Priorités sur voies de tram", "LabelPrioritesV", 4, false, priorites_v, pc(priorites_v, voies)});
    l.push_back({"· Feux", "Feux sur voies de tram", "LabelFeuxV", 2, true, si(priorites_v > 0, feux_v),
                 pc(feux_v, priorites_v), reseau.nb_feux, feux_reste});
    l.push_back({"· Cédez-le-passage", "Cédez-le-passage sur voies de tram", "LabelClpV", 2, false,
                 si(priorites_v > 0, cedez_v), pc(cedez_v, priorites_v)});
    l.push_back({"· Stops", "Stops sur voies de tram", "LabelStopsV", 2, false, si(priorites_v > 0, stops_v),
                 pc(stops_v, priorites_v)});
    return c;
}

std::string texte_nombre_composition(const ligne_composition& l) { return l.nombre ? std::to_string(*l.nombre) : "0"; }

// A width of 6 with two decimals holds 100.00 exactly, so smaller percentages are padded on the
// left and line up.
std::string texte_pourcentage_composition(const ligne_composition& l, std::string_view separateur) {
    return l.pourcentage ? nombre_fixe(*l.pourcentage, 2, 6, separateur) : TEXTE_NON_DEFINI;
}

// --- Fluidité et trafic ---

bool case_comptee(const voie& v) { return v.directions > 0 && v.num_etape == 0; }

// Both tables must be present even though only one is read, so waiting and traffic are available
// together or not at all. Any type other than TYPE_TRAFIC reads the waiting table. The indices are
// checked against the table itself, whose size may differ from the current number of stages.
std::optional<int32_t> valeur_trajet(const voie& v, int type, int depart, int arrivee) {
    const table_case& attente = v.attente_trajets;
    const table_case& trafic = v.trafic_trajets;
    if (!attente.presente() || !trafic.presente()) return std::nullopt;
    const table_case& t = type == TYPE_TRAFIC ? trafic : attente;
    if (depart < 0 || arrivee < 0 || depart >= t.lignes() || arrivee >= t.colonnes()) return std::nullopt;
    return t(depart, arrivee);
}

// Index 0 is accepted as well as the stage numbers, so the upper bound nb_etapes is included. Out
// of range, there is no total at all rather than a total of zero.
std::optional<totaux_trafic> calculer_totaux(const ormelune& reseau, int depart, int arrivee) {
    if (depart < 0 || depart > reseau.nb_etapes || arrivee < 0 || arrivee > reseau.nb_etapes) return std::nullopt;
    totaux_trafic t;
    for (const voie& v : reseau.cases) {
        if (!case_comptee(v)) continue;
        // Counted before the tables are read: a road cell without values still enters the number
        // of cells used for averages.
        ++t.nb_cases;
        const std::optional<int32_t> attente = valeur_trajet(v, TYPE_ATTENTE, depart, arrivee);
        const std::optional<int32_t> trafic = valeur_trajet(v, TYPE_TRAFIC, depart, arrivee);
        if (!attente || !trafic) continue;
        t.attente_totale += *attente;
        t.trafic_total += *trafic;
        // The two type constants serve as indices here, so each type keeps its own maximum for the
        // colour scale.
        t.max_par_type[TYPE_ATTENTE] = std::max(t.max_par_type[TYPE_ATTENTE], *attente);
        t.max_par_type[TYPE_TRAFIC] = std::max(t.max_par_type[TYPE_TRAFIC], *trafic);
    }
    return t;
}

std::string texte_moyenne(int64_t total, int nb_cases, std::string_view separateur) {
    if (nb_cases == 0) return TEXTE_NON_DEFINI;
    // The conversion comes before the division to keep the decimal: 7 over 2 gives 3.5, not 3.
    return nombre_fixe(double(total) / nb_cases, 1, 0, separateur);
}

// Goes from green through yellow to red, with blue at 0. Red rises first: 0 gives (0, 252), 32
// gives (128, 252). Both are at 252 for 63 and 64, so the join shows no jump, then green falls: 96
// gives (252, 124) and 127 gives (252, 0).
uint32_t couleur_echelle(int v) {
    v = std::clamp(v, 0, 127);
    const uint32_t rouge = v < 64 ? uint32_t(4 * v) : 252;
    const uint32_t vert = v < 64 ? 252 : uint32_t(252 - 4 * (v - 64));
    return rouge << 16 | vert << 8;
}

namespace {

// La valeur que montre une case ; rien sans maximum ou sans tables (la case est alors noire, sans texte).
std::optional<int32_t> valeur_montree(const ormelune& reseau, int colonne, int ligne, const selection_trafic& s) {
    // The test on the maximum must stay here: both callers divide by it as soon as a value is
    // returned.
    if (s.maximum == 0 || !dans_la_grille(colonne, ligne)) return std::nullopt;
    return valeur_trajet(reseau.cellule(colonne, ligne), s.type, s.depart, s.arrivee);
}

}  // namespace

uint32_t couleur_case_trafic(const ormelune& reseau, int colonne, int ligne, const selection_trafic& s) {
    const std::optional<int32_t> valeur = valeur_montree(reseau, colonne, ligne, s);
    // Black means that there is nothing to show; a value of 0 is different and gives the green end
    // of the scale.
    if (!valeur) return 0;
    // Widened to 64 bits before the product, which could overflow 32 bits for large values. A
    // value of 30 for a maximum of 120 gives 3810 / 120 = 31; results outside 0 to 127 are brought
    // back by couleur_echelle.
    return couleur_echelle(int(int64_t(*valeur) * 127 / s.maximum));
}

// Uses the same test as the colour, so a cell has a text exactly when it has a value to colour. A
// value of 30 for a maximum of 120 ends with 25 and three decimals, without padding.
std::string texte_case_trafic(const ormelune& reseau, int colonne, int ligne, const selection_trafic& s,
                              std::string_view separateur) {
    const std::optional<int32_t> valeur = valeur_montree(reseau, colonne, ligne, s);
    if (!valeur) return {};
    const char* format = s.type == TYPE_TRAFIC ? FORMAT_TEXTE_TRAFIC : FORMAT_TEXTE_ATTENTE;
    return formater(format, colonne, ligne, reseau.tour, *valeur, s.maximum) +
           nombre_fixe(*valeur * 100.0 / s.maximum, 3, 0, separateur) + "%";
}

}  // namespace ormelune_vue
