// Préparation d'une partie et suite de démarrage.
#include "engine/preparation.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <new>

#include "engine/distances.hpp"
#include "engine/pietons.hpp"
#include "engine/trams.hpp"
#include "engine/transports.hpp"
#include "engine/vehicules.hpp"
#include "engine/validation.hpp"
#include "model/affichage.hpp"
#include "model/texte.hpp"

namespace ormelune_core {

// Turns a loaded network into a game ready to run, or into a result that says which step failed
// and what to show the user. preparer_partie drives the sequence: it validates the network, adds
// up the memory needed, then allocates tables, computes distances, traces the bus lines and places
// the mobile elements. The order matters, because bus tracing and tram placement read the computed
// distances, and the room left for pedestrians is counted once the trams are placed. The octets_
// functions serve twice, in the overall memory count and in the preparation steps that check their
// own share. commencer_historique is a separate entry point that expects the counters reset at the
// end of preparer_partie.
const char* const TEXTE_ERREUR_RESEAU =
    "Une erreur a été trouvée dans le réseau !\n\n"
    "La cause est affichée en bas de la fenêtre et le curseur jaune clignotant sur le réseau indique l'endroit de l'erreur.\n"
    "Corriger puis réessayer.\n\n"
    "Pour plus d'informations, allez dans le sommaire de l'aide (Maj+F1) et choisissez la rubrique "
    "\"Lancement de la simulation, Messages d'erreur, Vérification du réseau\".";
const char* const TEXTE_PLACEMENT_TRAMS =
    "\nIl n'est pas possible de placer tous les trams sur un arrêt de leur ligne respective !\n"
    "Réorganisez votre réseau de trams (les lignes ou les arrêts) pour que le réseau puisse démarrer, puis réessayez !";
const char* const TITRE_PLACEMENT_TRAMS = "Impossible de placer les trams";

namespace {

constexpr const char* TITRE_IMPOSSIBLE_CONTINUER = "Impossible de continuer";
constexpr const char* TEXTE_MEMOIRE = "Mémoire insuffisante !";
constexpr const char* TITRE_MEMOIRE = "Erreur inattendue";
constexpr const char* TITRE_PIETONS = "Impossible de placer les piétons";

constexpr const char* ETAT_TABLES = "Préparation du calcul des distances...";
constexpr const char* ETAT_STATISTIQUES = "Préparation des statistiques de fluidité et de trafic...";
constexpr const char* ETAT_VEHICULES = "Préparation des véhicules...";
constexpr const char* ETAT_BUS = "Préparation des bus...";
constexpr const char* ETAT_TRAMS = "Préparation des trams...";
constexpr const char* ETAT_PIETONS = "Préparation des piétons...";

void texte_etat(const ormelune& reseau, const std::string& texte) { reseau.affichage().texte_etat(0, texte); }

// Un compte lu dans un fichier peut être négatif : il ne demande alors rien.
uint64_t compte(int32_t n) { return n > 0 ? uint64_t(n) : uint64_t{0}; }

// Counts the values that preparer_tables_distances will hand out, cell by cell. The two must stay
// in step, because the size of the shared block comes from this result and nothing checks the
// slices against it afterwards.
uint64_t octets_tables_distances(const ormelune& reseau) {
    const uint64_t n = compte(reseau.nb_etapes);
    const uint64_t b = compte(reseau.nb_arrets_bus);
    const uint64_t t = compte(reseau.nb_arrets_tram);
    // Une table dont une dimension dépasse la borne des tables ne se construit pas.
    const auto demesuree = [](uint64_t cibles, uint64_t sorties) {
        // A cell without exits gets no table, so it raises no objection however many targets there
        // are.
        return sorties != 0 && cibles > uint64_t(table_distances::DIMENSION_MAX);
    };
    uint64_t entiers = 0;
    for (const voie& v : reseau.cases) {
        const uint64_t e = uint64_t(v.nb_sorties());
        const uint64_t k = uint64_t(v.nb_sorties_tram(0));
        // The largest 64-bit value stands for a demand that cannot be met: it fails the comparison
        // with OCTETS_MAX_PARTIE in the callers without needing a separate error path. Testing
        // before the multiplication also keeps the products below small.
        if (demesuree(n, e) || demesuree(b, e) || demesuree(t, k)) return std::numeric_limits<uint64_t>::max();
        // With 10 network steps, 5 bus stops and a cell with 2 exits and no tram exit, this adds
        // (10 * 2 + 5) * 2 = 50 values.
        entiers += (n * 2 + b) * e + t * k;
    }
    return entiers * sizeof(table_distances::type_valeur);
}

// Seules les cases de route reçoivent des voitures : une partie validée ne dirige aucune sortie
// vers une case sans route, et une étape en a toujours une.
uint64_t nb_cases_de_route(const ormelune& reseau) {
    uint64_t n = 0;
    for (const voie& v : reseau.cases)
        if (v.directions != 0) ++n;
    return n;
}

// Two square tables per road cell, of side n + 1 because row 0 and column 0 hold the totals. With
// 10 network steps and 100 road cells: 100 * 2 * 11 * 11 * 4 = 96800 bytes.
uint64_t octets_statistiques(const ormelune& reseau) {
    const uint64_t n = compte(reseau.nb_etapes);
    if (n == 0) return 0;
    // Une table de cette dimension ne se construit pas ; le produit, lui, pourrait déborder.
    if (n + 1 > uint64_t(table_case::DIMENSION_MAX)) return std::numeric_limits<uint64_t>::max();
    return nb_cases_de_route(reseau) * 2 * (n + 1) * (n + 1) * sizeof(int32_t);
}

uint64_t octets_vehicules(const ormelune& reseau) {
    return compte(reseau.nb_vehicules) * sizeof(vehicule) + compte(reseau.nb_etapes) * sizeof(int32_t);
}

// The fleet size comes from the stops of the lines, not from a setting. The sum of quotas is the
// same one distribuer computes, so the bytes announced match the vehicles it asks for.
uint64_t octets_transports(const std::array<ligne, NB_LIGNES_TC>& lignes) {
    uint64_t nombre = 0;
    for (const ligne& l : lignes) nombre += uint64_t(quota_ligne(nb_arrets_ligne(l)));
    return nombre * sizeof(vehicule_tc);
}

uint64_t octets_pietons(const ormelune& reseau) { return compte(reseau.nb_pietons) * sizeof(pieton); }

uint64_t octets_historique(const ormelune& reseau) {
    return uint64_t(taille_historique(reseau)) * sizeof(releve_tour);
}

// Ce qu'une étape de la suite de démarrage allouera, compté d'après le réseau avant qu'elle ne
// commence. Les espaces de travail de taille fixe (parcours des distances, résumé des recherches
// des piétons) n'en font pas partie.
struct besoin_etape {
    int etape = 0;
    // An empty text means that the step has no status to show; preparer_partie then leaves the
    // status bar as it is.
    const char* texte_etat = "";
    uint64_t octets = 0;
};

// The order of the entries decides which step is blamed, since preparer_partie adds them up from
// the top and stops at the first one that does not fit. The history belongs to step 16, done by
// commencer_historique, but is counted here so that the limit covers it from the start.
std::array<besoin_etape, 7> besoins_partie(const ormelune& reseau) {
    return {{
        {3, ETAT_TABLES, octets_tables_distances(reseau)},
        {4, ETAT_STATISTIQUES, octets_statistiques(reseau)},
        {9, ETAT_VEHICULES, octets_vehicules(reseau)},
        {10, ETAT_BUS, octets_transports(reseau.lignes_bus)},
        {11, ETAT_TRAMS, octets_transports(reseau.lignes_tram)},
        {12, ETAT_PIETONS, octets_pietons(reseau)},
        {16, "", octets_historique(reseau)},
    }};
}

}  // namespace

// Les tables de même genre se suivent dans l'ordre de la grille : celles des étapes, que lisent
// les voitures, puis celles des arrêts de bus, puis celles des arrêts de tram.
bool preparer_tables_distances(ormelune& reseau) {
    // The cell tables hold places inside bloc_distances, so they are released before the block
    // itself. If a later test refuses the allocation, the cells are left without tables rather
    // than with pointers to freed memory.
    for (voie& v : reseau.cases) {
        v.distances_etapes.liberer();
        v.distances_arrets_bus.liberer();
        v.distances_arrets_tram.liberer();
    }
    reseau.bloc_distances.liberer();
    const uint64_t octets = octets_tables_distances(reseau);
    if (octets > OCTETS_MAX_PARTIE) return false;
    // The block starts out filled with DISTANCE_INDEFINIE. preparer_trams begins its search from
    // the same constant with a strict comparison, so an entry still at that value is not taken as
    // a direction.
    if (!reseau.bloc_distances.allouer(std::size_t(octets / sizeof(table_distances::type_valeur)), DISTANCE_INDEFINIE))
        return false;
    const int n = reseau.nb_etapes;
    const int b = reseau.nb_arrets_bus;
    const int t = reseau.nb_arrets_tram;
    int16_t* suivante = reseau.bloc_distances.donnees();
    // Gives a table the next free slice of the block and moves the cursor past it. 10 targets, 2
    // exits and a width of 2 take 40 values. A cell with no target or no exit takes nothing and
    // its table stays absent, which readers test with presente(). The widths passed below, 2 for
    // network steps and 1 for stops, must match the factors in octets_tables_distances.
    const auto designer = [&](table_distances& table, int cibles, int sorties, int largeur) {
        if (cibles < 1 || sorties < 1) return;
        table.designer(suivante, cibles, sorties, largeur);
        suivante += std::size_t(cibles) * std::size_t(sorties) * std::size_t(largeur);
    };
    for (voie& v : reseau.cases) designer(v.distances_etapes, n, v.nb_sorties(), 2);
    for (voie& v : reseau.cases) designer(v.distances_arrets_bus, b, v.nb_sorties(), 1);
    for (voie& v : reseau.cases) designer(v.distances_arrets_tram, t, v.nb_sorties_tram(0), 1);
    return true;
}

bool preparer_statistiques(ormelune& reseau) {
    for (voie& v : reseau.cases) {
        v.attente_trajets.liberer();
        v.trafic_trajets.liberer();
    }
    reseau.bloc_statistiques.liberer();
    const int n = reseau.nb_etapes;
    if (n < 1) return true;
    const uint64_t octets = octets_statistiques(reseau);
    if (octets > OCTETS_MAX_PARTIE) return false;
    // A network without any road cell needs no block, and that counts as success.
    if (octets == 0) return true;
    // The counters must start at zero, because the game only adds to them.
    if (!reseau.bloc_statistiques.allouer(std::size_t(octets / sizeof(int32_t)), 0)) return false;
    // Comme allouer_statistiques_trajets, mais dans un seul bloc et pour les seules cases de route :
    // les autres n'ont pas de tables, comme avant toute préparation.
    const std::size_t par_table = std::size_t(n + 1) * std::size_t(n + 1);
    int32_t* suivante = reseau.bloc_statistiques.donnees();
    for (voie& v : reseau.cases) {
        // This is the same test as in nb_cases_de_route, which sized the block. If they differed,
        // the cursor could run past the end.
        if (v.directions == 0) continue;
        v.attente_trajets.designer(suivante, n + 1, n + 1, 1);
        v.trafic_trajets.designer(suivante + par_table, n + 1, n + 1, 1);
        // Waiting and traffic tables of one cell sit side by side. With 10 network steps each
        // table has 121 counters, so the next road cell starts 242 counters further on.
        suivante += 2 * par_table;
    }
    return true;
}

// calculer_trajets_lignes_bus sets marks and does not remove any, so this must run first or the
// routes of an earlier preparation would remain.
void effacer_trajets_lignes_bus(ormelune& reseau) {
    for (voie& v : reseau.cases) v.effacer_trajets_bus();
}

// Marks, for each line, the cells its buses cross. Between two consecutive stops it follows the
// exit with the smallest distance to the next stop, cell after cell, so the bus stop distances
// must already be computed.
void calculer_trajets_lignes_bus(ormelune& reseau) {
    for (int l = 0; l < NB_LIGNES_TC; ++l) {
        const ligne& li = reseau.lignes_bus[std::size_t(l)];
        const int n = nb_arrets_ligne(li);
        // The pair after the last stop closes the loop: with three stops the legs are 0 to 1, 1 to
        // 2 and 2 to 0.
        for (int j = 0; j < n; ++j) {
            const arret* depart = element_numero(reseau.arrets_bus, li.arrets[std::size_t(j)]);
            const int t = li.arrets[std::size_t((j + 1) % n)];
            const arret* arrivee = element_numero(reseau.arrets_bus, t);
            // A stop number that matches nothing, or a departure outside the grid, drops this leg;
            // the other legs are still traced.
            if (!depart || !arrivee || !dans_la_grille(depart->abscisse, depart->ordonnee)) continue;
            voie* p = &reseau.cellule(depart->abscisse, depart->ordonnee);
            // The departure cell is marked here because the loop marks a cell after moving into
            // it.
            p->trajet_ligne_bus[std::size_t(l)] = 1;
            // Les distances décroissent strictement le long du plus court chemin ; la borne ne sert
            // qu'à un réseau dont les distances n'auraient pas été vérifiées.
            for (int pas = 0; pas < NB_CASES; ++pas) {
                const int e = p->nb_sorties();
                // Without an exit or a table there is nothing to follow. The leg stops here and
                // the marks already made stay.
                if (e == 0 || !p->distances_arrets_bus.presente()) break;
                // The strict comparison keeps the first of equal exits: distances 7, 5, 5 select
                // rank 1. Row t - 1 is used because stops are numbered from 1.
                int meilleure = 0;
                for (int k = 1; k < e; ++k)
                    if (p->distances_arrets_bus(t - 1, k) < p->distances_arrets_bus(t - 1, meilleure)) meilleure = k;
                p = &reseau.case_voisine(*p, p->direction_sortie(meilleure));
                p->trajet_ligne_bus[std::size_t(l)] = 1;
                if (p->abscisse == arrivee->abscisse && p->ordonnee == arrivee->ordonnee) break;
            }
        }
    }
}

bool preparer_vehicules(ormelune& reseau) {
    const int nombre = reseau.nb_vehicules;
    const int n = reseau.nb_etapes;
    // Avec moins de deux étapes, la suite des couples (départ, arrivée) ne finirait pas.
    if (n < 2 || int(reseau.etapes.size()) < n) return false;
    if (octets_vehicules(reseau) > OCTETS_MAX_PARTIE) return false;
    // A different size is a failure when vehicles were requested; a count of zero or less passes,
    // and the loop below then does nothing.
    if (reseau.redimensionner_vehicules(nombre) != nombre && nombre > 0) return false;
    // The first trip goes from step 1 to step 2. Both numbers start at 1, hence the d - 1 when
    // reading etapes.
    int d = 1;
    int a = 2;
    // With 40 vehicles and 4 network steps, b is 5 and g is 10: vehicles 0, 10, 20 and 30 get
    // level 1, vehicles 5, 15, 25 and 35 get level 2, the rest 0. When b is not zero, g is at
    // least 2, so the second remainder cannot divide by zero.
    const int b = nombre / (2 * n);
    const int g = nombre / n;
    for (int k = 0; k < nombre; ++k) {
        vehicule& v = reseau.vehicules[std::size_t(k)];
        const etape& depart = reseau.etapes[std::size_t(d - 1)];
        v.abscisse = depart.abscisse;
        v.ordonnee = depart.ordonnee;
        v.direction = 0;
        v.etape_depart = d;
        v.etape_arrivee = a;
        // Moins de deux véhicules par étape : aucun véhicule prioritaire plutôt qu'une division par zéro.
        if (b > 0 && k % b == 0) v.niveau_priorite = (k % g == 0) ? 1 : 2;
        else v.niveau_priorite = 0;
        // Moves to the next pair of distinct steps: the arrival advances, and when it wraps the
        // departure advances too. With 3 steps the sequence is 1-2, 1-3, 2-1, 2-3, 3-1, 3-2, then
        // 1-2 again.
        do {
            a = (a % n) + 1;
            if (a == 1) {
                d = (d % n) + 1;
                if (d == 1) a = 2;
            }
        } while (a == d);
    }
    reinitialiser_departs(reseau);
    // Le tour y range les voitures en jeu sans allouer.
    reseau.voitures_en_jeu.clear();
    reseau.voitures_en_jeu.reserve(reseau.vehicules.size());
    reseau.cibles_voitures.reserve(reseau.vehicules.size());
    return true;
}

namespace {

// Distribue les véhicules aux lignes, une par une à tour de rôle, jusqu'à leur quota.
bool distribuer(ormelune& reseau, std::array<ligne, NB_LIGNES_TC>& lignes, bool bus) {
    int total = 0;
    for (const ligne& l : lignes) total += quota_ligne(nb_arrets_ligne(l));
    const int obtenu = bus ? reseau.redimensionner_bus(total) : reseau.redimensionner_trams(total);
    // Unlike the cars, the exact number is required, because the loop below assigns numbers 1 to
    // total one by one.
    if (obtenu != total) return false;
    // The lists of an earlier preparation are emptied, since the quota test below compares
    // nb_vehicules_ligne with a count that must start from zero.
    for (ligne& l : lignes) {
        l.nb_vehicules_ligne = 0;
        l.vehicules_ligne.fill(0);
    }
    int l = 0;
    for (int i = 1; i <= total; ++i) {
        // Skips lines without stops or already full. The search relies on total being the sum of
        // the quotas, and on the assignment calls raising nb_vehicules_ligne; otherwise it could
        // go round forever.
        while (!(nb_arrets_ligne(lignes[std::size_t(l)]) > 0 &&
                 lignes[std::size_t(l)].nb_vehicules_ligne < quota_ligne(nb_arrets_ligne(lignes[std::size_t(l)]))))
            l = (l + 1) % NB_LIGNES_TC;
        if (bus) reseau.affecter_bus_ligne(i, l + 1);
        else reseau.affecter_tram_ligne(i, l + 1);
        l = (l + 1) % NB_LIGNES_TC;
    }
    return true;
}

}  // namespace

bool preparer_bus(ormelune& reseau) { return distribuer(reseau, reseau.lignes_bus, true); }

// Puts each tram on the first stop of its line whose cell holds no tram, facing the exit that is
// nearest to the following stop. The distances must be computed beforehand.
resultat_trams preparer_trams(ormelune& reseau) {
    if (!distribuer(reseau, reseau.lignes_tram, false)) return resultat_trams::memoire;
    for (tram& t : reseau.trams) {
        const ligne& l = reseau.lignes_tram[std::size_t(t.num_ligne - 1)];
        const int n = nb_arrets_ligne(l);
        voie* tete = nullptr;
        int s = 0;
        int suivant = 0;
        for (int j = 0; j < n && !tete; ++j) {
            const arret* a = element_numero(reseau.arrets_tram, l.arrets[std::size_t(j)]);
            if (!a || !dans_la_grille(a->abscisse, a->ordonnee)) continue;
            voie& h = reseau.cellule(a->abscisse, a->ordonnee);
            // A cell occupied by another tram is passed over, even one from a different line
            // sharing the stop. For stops 4, 7, 9 with stop 4 taken, the tram goes to 7 and faces
            // towards 9.
            if (h.num_tram != 0) continue;
            tete = &h;
            s = l.arrets[std::size_t(j)];
            suivant = l.arrets[std::size_t((j + 1) % n)];
        }
        // One tram without a free stop fails the whole step; those placed before it stay on the
        // grid.
        if (!tete) return resultat_trams::placement;
        int direction = 0;
        // If no exit has a defined distance, or the table cannot be read for that stop, the
        // direction stays 0.
        int32_t meilleure = DISTANCE_INDEFINIE;
        const int k = tete->nb_sorties_tram(0);
        if (tete->distances_arrets_tram.presente() && suivant >= 1 && suivant <= tete->distances_arrets_tram.lignes()) {
            for (int rang = 0; rang < k; ++rang) {
                const int32_t valeur = tete->distances_arrets_tram(suivant - 1, rang);
                if (valeur < meilleure) {
                    meilleure = valeur;
                    direction = tete->sortie_tram(0, rang);
                }
            }
        }
        t.direction = t.direction_entree = t.direction_entree_precedente = static_cast<uint8_t>(direction);
        // The next stop is the one the tram is standing on; the following stop served just to
        // choose the direction.
        t.prochain_arret = s;
        // The directions and the stop are set before the tram is put on the cell, since this call
        // receives the tram with them.
        avancer_tram(reseau, t, *tete);
    }
    return resultat_trams::reussi;
}

// The result depends on what occupies the grid at the time of the call, so it is taken after the
// trams are placed and before the pedestrians are.
int places_pour_pietons(const ormelune& reseau) {
    int places = 0;
    for (const voie& v : reseau.cases) {
        if (v.num_vehicule != 0 || v.num_bus != 0 || v.num_tram != 0) continue;
        // Road and tram cells count when they have a crossing. Three unoccupied cells, one of them
        // a road without a crossing, give 4 places.
        if ((v.directions != 0 || v.voie_tram != 0) && !v.passage_pietons) continue;
        places += 2;
    }
    return places;
}

// Draws a random cell and direction for each pedestrian until accepte_pieton agrees. The loop has
// no limit on attempts, so any stricter rule in accepte_pieton must be matched in
// places_pour_pietons.
bool preparer_pietons(ormelune& reseau) {
    const int nombre = reseau.nb_pietons;
    if (octets_pietons(reseau) > OCTETS_MAX_PARTIE) return false;
    if (reseau.redimensionner_pietons(nombre) != nombre && nombre > 0) return false;
    // Le premier tour la remplit ; elle ne s'alloue pas pendant un tour.
    reseau.activite_pietons.reserve(reseau.pietons.size());
    calculer_natures_cases(reseau);
    for (pieton& p : reseau.pietons) {
        int x = 0;
        int y = 0;
        int d = 0;
        do {
            // Each attempt takes three draws in this order. Changing their order or number would
            // change the placement obtained from the same generator state.
            x = reseau.hasard.aleatoire(NB_COLONNES);
            y = reseau.hasard.aleatoire(NB_LIGNES);
            d = reseau.hasard.aleatoire(4) + 1;
        } while (!accepte_pieton(reseau, reseau.cellule(x, y), d));
        p.abscisse = x;
        p.ordonnee = y;
        p.direction = d;
        p.demi_case = 0;
        // The pedestrian joins its cell before the next one is drawn, so that the following
        // acceptance tests take it into account.
        ajouter_pieton(reseau.cellule(x, y), p);
    }
    return true;
}

void enregistrer_historique(const ormelune& reseau, releve_tour& releve) {
    releve.deplaces = reseau.nb_deplaces;
    releve.arrives = reseau.nb_arrives;
    releve.sortis = reseau.nb_sortis;
}

int taille_historique(const ormelune& reseau) { return reseau.nb_tours_statistiques > 0 ? reseau.nb_tours_statistiques : 1; }

bool creer_historique(ormelune& reseau) {
    if (octets_historique(reseau) > OCTETS_MAX_PARTIE) return false;
    try {
        // The new vector is built first and then swapped in: if memory runs out the old history is
        // untouched, otherwise the old storage is freed at the end of the statement.
        std::vector<releve_tour>(std::size_t(taille_historique(reseau))).swap(reseau.historique);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

namespace {

resultat_demarrage echec(int etape, std::string etat, std::string texte, std::string titre, icone_message icone) {
    resultat_demarrage r;
    // A resultat_demarrage is a success by default, which is why the functions below return {}
    // when they finish.
    r.reussi = false;
    r.etape = etape;
    r.texte_etat = std::move(etat);
    r.message = {std::move(texte), std::move(titre), icone};
    return r;
}

// Going over the limit and a failed allocation give the user the same message; the step number and
// the status text tell them apart.
resultat_demarrage manque_memoire(int etape, const char* etat) {
    return echec(etape, etat, TEXTE_MEMOIRE, TITRE_MEMOIRE, icone_message::erreur);
}

}  // namespace

// Runs the steps in order and returns at the first failure, without undoing what the earlier steps
// left in the network.
resultat_demarrage preparer_partie(ormelune& reseau) {
    // Les coordonnées d'une case sont sa place dans la grille. Un fichier abîmé peut en porter
    // d'autres (le contrôle d'intégrité les signale) : la partie repart de la place réelle, faute
    // de quoi un véhicule posé d'après elles se retrouverait hors de la grille.
    for (int colonne = 0; colonne < NB_COLONNES; ++colonne)
        for (int ligne = 0; ligne < NB_LIGNES; ++ligne) {
            voie& v = reseau.cellule(colonne, ligne);
            v.abscisse = colonne;
            v.ordonnee = ligne;
        }
    texte_etat(reseau, "Vérification de la validité du réseau...");
    resultat_validation validation = verifier_reseau(reseau);
    if (!validation.correct) {
        resultat_demarrage r = echec(2, validation.message, TEXTE_ERREUR_RESEAU, TITRE_IMPOSSIBLE_CONTINUER,
                                     icone_message::avertissement);
        r.abscisse_erreur = validation.abscisse_erreur;
        r.ordonnee_erreur = validation.ordonnee_erreur;
        // Coordinates start at -1 when no cell is designated, and 0 is a real column or row, hence
        // the comparison with zero included.
        r.clignoter = r.abscisse_erreur >= 0 && r.ordonnee_erreur >= 0;
        r.reseau_modifie = validation.reseau_modifie;
        return r;
    }
    // Des étapes en nombre insuffisant rendraient la distribution des trajets sans fin.
    if (reseau.nb_etapes < 2 || int(reseau.etapes.size()) < reseau.nb_etapes) {
        // This counts as a failed validation, so it keeps step number 2 and the status text of the
        // validation.
        return echec(2, validation.message, formater("Le nombre d'étapes est incorrect (%d)", reseau.nb_etapes),
                     TITRE_IMPOSSIBLE_CONTINUER, icone_message::avertissement);
    }

    // Tout ce que la partie demandera est compté avant la première allocation : l'étape dont la
    // demande ferait passer le total au-delà de la borne échoue comme si la mémoire y manquait.
    uint64_t total = 0;
    for (const besoin_etape& b : besoins_partie(reseau)) {
        // Comparing with the remaining room avoids an overflow when a demand is the largest 64-bit
        // value. The total stays within the limit: with a limit of 100 and 70 already counted, a
        // demand of 40 exceeds 30 and is refused.
        if (b.octets > OCTETS_MAX_PARTIE - total) {
            if (*b.texte_etat) texte_etat(reseau, b.texte_etat);
            return manque_memoire(b.etape, b.texte_etat);
        }
        total += b.octets;
    }

    texte_etat(reseau, ETAT_TABLES);
    if (!preparer_tables_distances(reseau)) return manque_memoire(3, ETAT_TABLES);
    texte_etat(reseau, ETAT_STATISTIQUES);
    if (!preparer_statistiques(reseau)) return manque_memoire(4, ETAT_STATISTIQUES);
    texte_etat(reseau, "Calcul des distances...");
    calculer_distances(reseau);
    texte_etat(reseau, "Vérification du calcul des distances...");
    int genre = 0;
    // The check comes before anything follows the distances. It sets genre, which selects the
    // wording of both texts below.
    if (!verifier_distances(reseau, genre)) {
        resultat_demarrage r = echec(6,
                                     texte_etat_distance_indefinie(reseau.abscisse_distance_indefinie,
                                                                   reseau.ordonnee_distance_indefinie, genre),
                                     texte_message_distance_indefinie(genre), std::string(TITRE_DISTANCE_INDEFINIE),
                                     icone_message::avertissement);
        r.abscisse_erreur = reseau.abscisse_distance_indefinie;
        r.ordonnee_erreur = reseau.ordonnee_distance_indefinie;
        texte_etat(reseau, r.texte_etat);
        return r;
    }
    texte_etat(reseau, "Calcul des informations de trajet des lignes de bus...");
    effacer_trajets_lignes_bus(reseau);
    calculer_trajets_lignes_bus(reseau);
    // Set once the tables and bus routes are ready, so a failure while placing vehicles or
    // pedestrians returns with it already at 1.
    reseau.simulation_preparee = 1;

    texte_etat(reseau, ETAT_VEHICULES);
    if (!preparer_vehicules(reseau)) return manque_memoire(9, ETAT_VEHICULES);
    texte_etat(reseau, ETAT_BUS);
    if (!preparer_bus(reseau)) return manque_memoire(10, ETAT_BUS);
    texte_etat(reseau, ETAT_TRAMS);
    // Lack of memory and lack of free stops both belong to step 11, but they need different
    // messages.
    switch (preparer_trams(reseau)) {
    case resultat_trams::reussi: break;
    case resultat_trams::memoire: return manque_memoire(11, ETAT_TRAMS);
    case resultat_trams::placement:
        return echec(11, ETAT_TRAMS, TEXTE_PLACEMENT_TRAMS, TITRE_PLACEMENT_TRAMS, icone_message::avertissement);
    }
    texte_etat(reseau, ETAT_PIETONS);
    // Le tirage au hasard des places ne finirait jamais sur un réseau trop plein.
    if (reseau.nb_pietons > places_pour_pietons(reseau)) {
        return echec(12, ETAT_PIETONS,
                     formater("Il n'y a pas assez de place sur le réseau pour placer les %d piétons.", reseau.nb_pietons),
                     TITRE_PIETONS, icone_message::avertissement);
    }
    if (!preparer_pietons(reseau)) return manque_memoire(12, ETAT_PIETONS);
    reseau.nb_arrives = 0;
    reseau.nb_deplaces = 0;
    reseau.nb_sortis = 0;
    reseau.tour_des_cibles = INT32_MIN;
    return {};
}

// Call it after preparer_partie has succeeded, so that the first record holds the counters at
// zero. Index 0 exists because taille_historique returns at least 1.
resultat_demarrage commencer_historique(ormelune& reseau) {
    if (!creer_historique(reseau)) return manque_memoire(16, "");
    enregistrer_historique(reseau, reseau.historique[0]);
    return {};
}

}  // namespace ormelune_core
