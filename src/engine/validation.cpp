// Validation du réseau : les règles dans leur ordre, arrêt au premier échec.
#include "engine/validation.hpp"

#include <optional>
#include <vector>

#include "model/affichage.hpp"
#include "model/texte.hpp"

namespace ormelune_core {

namespace {

// Les textes de la validation.
constexpr const char* ETAPE_NON_DEFINIE = "L'étape n°%d n'est pas définie. Les %d étapes doivent être définies.";
constexpr const char* LIGNE_BUS_ARRET_NON_DEFINI = "La ligne de bus n°%d utilise l'arrêt n°%d qui n'est pas défini.";
constexpr const char* LIGNE_TRAM_ARRET_NON_DEFINI = "La ligne de tram n°%s utilise l'arrêt n°%d qui n'est pas défini.";
constexpr const char* TETE_ARRET_BUS = "La tête de l'arrêt de bus n°%d n'est pas définie ou est incorrecte.";
constexpr const char* TETE_ARRET_TRAM = "La tête de l'arrêt de tram n°%d n'est pas définie ou est incorrecte.";
constexpr const char* DEPOT_OBLIGATOIRE =
    "Si des arrêts et des lignes de bus sont définis, un dépôt de bus est obligatoire.";
constexpr const char* DEPOT_SANS_DIRECTION = "Un dépôt de bus doit avoir au moins une direction possible vers l'extérieur.";
constexpr const char* DEPOT_ENTRANT = "On ne peut diriger une case vers le dépôt de bus (il est en SORTIE SEULE).";
constexpr const char* DEMI_TOUR = "Demi-tour obligé entre les cases (%d, %d) et (%d, %d).";
constexpr const char* POINTE_SUR_IMPASSE = "La case (%d, %d) pointe sur (%d, %d) qui n'a aucune direction possible.";
constexpr const char* TOUT_DROIT_PASSAGE_BUS =
    "L'obligation d'aller tout droit sur la case (%d, %d) oblige à aller sur le passage bus %s.";
constexpr const char* SORTIES_PASSAGES_BUS =
    "La case (%d, %d) n'a aucune direction possible en dehors des passages de bus.";
constexpr const char* ETAPE_SANS_DIRECTION = "La case (%d, %d) est une étape mais n'a aucune direction possible.";
constexpr const char* ETAPE_INACCESSIBLE = "La case (%d, %d) est une étape mais il est impossible d'y accéder.";
constexpr const char* ARRET_BUS_UNE_CASE = "L'arrêt de bus n°%d n'est défini que sur la case (%d, %d).";
constexpr const char* ARRET_TRAM_UNE_CASE = "L'arrêt de tram n°%d n'est défini que sur la case (%d, %d).";
constexpr const char* PASSAGE_PIETONS_RETIRE =
    "Le passage piétons sur la case (%d, %d) ne peut avoir de sens. Il a été retiré.";


// Des coordonnées hors de la grille (fichier abîmé) valent « non défini » : elles ne
// pourraient désigner aucune case.

template <typename E>
bool defini(const E& e) {
    return dans_la_grille(e.abscisse, e.ordonnee);
}

// Stop numbers start at 1, so stop 1 sits at index 0. The number is checked against both the
// declared count and the real size of the table, because the two can differ, and this check comes
// before the table is read.
bool arret_defini(const std::vector<arret>& arrets, int compte, int numero) {
    if (numero < 1 || numero > compte || numero > int(arrets.size())) return false;
    return defini(arrets[std::size_t(numero - 1)]);
}

// A broken rule: its message and, when the fault lies on one case, that case's position. The -1
// defaults mean the fault has no place on the grid. In the checks below, an empty optional means
// the rule holds.
struct echec {
    std::string message;
    int colonne = -1;
    int ligne = -1;
};

using resultat = std::optional<echec>;

resultat verifier_etapes(const ormelune& r) {
    // The declared count drives the loop, so a table shorter than that count fails at its first
    // absent entry instead of being read past its end.
    for (int i = 0; i < r.nb_etapes; ++i)
        if (i >= int(r.etapes.size()) || !defini(r.etapes[std::size_t(i)]))
            return echec{formater(ETAPE_NON_DEFINIE, i + 1, r.nb_etapes)};
    return {};
}

resultat verifier_lignes(const ormelune& r) {
    for (int l = 0; l < NB_LIGNES_TC; ++l) {
        const ligne_bus& lb = r.lignes_bus[std::size_t(l)];
        const ligne_tram& lt = r.lignes_tram[std::size_t(l)];
        // The bound is the table's capacity, not the line's own count: a count above it cannot
        // cause a read past the table, and a zero or negative one checks nothing.
        for (int j = 0; j < NB_MAX_ARRETS_LIGNE; ++j) {
            const int sb = lb.arrets[std::size_t(j)];
            if (j < lb.nb_arrets && !arret_defini(r.arrets_bus, r.nb_arrets_bus, sb))
                return echec{formater(LIGNE_BUS_ARRET_NON_DEFINI, l + 1, sb)};
            const int st = lt.arrets[std::size_t(j)];
            if (j < lt.nb_arrets && !arret_defini(r.arrets_tram, r.nb_arrets_tram, st)) {
                const char lettre[2] = {char('A' + l), '\0'};
                return echec{formater(LIGNE_TRAM_ARRET_NON_DEFINI, lettre, st)};
            }
        }
    }
    return {};
}

// The member pointer selects the bus or tram stop field of a case, so one loop serves both
// networks.
resultat verifier_tetes(const ormelune& r, const std::vector<arret>& arrets, int compte, int32_t voie::*champ,
                        const char* format) {
    for (int i = 0; i < compte && i < int(arrets.size()); ++i) {
        const arret& a = arrets[std::size_t(i)];
        // A stop with no head is accepted here, since verifier_lignes has already refused it if a
        // line uses it.
        if (a.abscisse < 0 || a.ordonnee < 0) continue;
        // Une tête hors de la grille ne désigne aucune case.
        if (!dans_la_grille(a.abscisse, a.ordonnee)) return echec{formater(format, i + 1)};
        // The link must hold both ways: the entry at index 4 describes stop 5, so the case it
        // designates must carry the number 5.
        if (r.cellule(a.abscisse, a.ordonnee).*champ != i + 1)
            return echec{formater(format, i + 1), a.abscisse, a.ordonnee};
    }
    return {};
}

resultat verifier_depot(const ormelune& r) {
    // The depot is required only when there are both bus stops and bus lines; otherwise even a
    // badly placed one is not examined.
    if (r.nb_arrets_bus <= 0 || r.nb_lignes_bus <= 0) return {};
    if (!defini(r.depot)) return echec{DEPOT_OBLIGATOIRE};
    const voie& depot = r.cellule(r.depot.abscisse, r.depot.ordonnee);
    if (depot.directions == 0) return echec{DEPOT_SANS_DIRECTION, r.depot.abscisse, r.depot.ordonnee};
    for (int d = 1; d <= 4; ++d) {
        const voie& n = r.case_voisine(depot, d);
        // The neighbour's exits are tested against the direction that leads back: a case north of
        // the depot fails if it has an exit to the south.
        if (n.directions & bit_oppose(d))
            return echec{DEPOT_ENTRANT, colonne_voisine(r.depot.abscisse, d), ligne_voisine(r.depot.ordonnee, d)};
    }
    return {};
}

// A stop needs at least two adjacent cases bearing its number. The number 0 means no stop and is
// never reported.
bool arret_sur_une_case(const ormelune& r, const voie& v, int32_t voie::*champ) {
    const int32_t s = v.*champ;
    if (s == 0) return false;
    for (int d = 1; d <= 4; ++d)
        if (r.case_voisine(v, d).*champ == s) return false;
    return true;
}

// Les coordonnées des messages sont la place de la case dans la grille, non celles qu'elle
// porte : un fichier abîmé peut les avoir faussées.
resultat verifier_case(ormelune& r, voie& v, int x, int y) {
    // Counts the exits that lead to something other than a bus lane; the test after the loop
    // relies on it.
    int n = 0;
    for (int d = 1; d <= 4; ++d) {
        if (!v.a_direction(d)) continue;
        const voie& voisine = r.case_voisine(v, d);
        const int nx = colonne_voisine(x, d);
        const int ny = ligne_voisine(y, d);
        if (!voisine.passage_bus) ++n;
        // Equality, not a bit test: the neighbour fails only if going back is its sole exit. One
        // that offers another exit as well passes.
        if (voisine.directions == bit_oppose(d)) return echec{formater(DEMI_TOUR, x, y, nx, ny), x, y};
        if (voisine.directions == 0) return echec{formater(POINTE_SUR_IMPASSE, x, y, nx, ny), x, y};
        if (!v.passage_bus && v.tout_droit && voisine.passage_bus) {
            // Une voiture venue de derrière n'aurait d'autre issue que le passage bus.
            const voie& arriere = r.case_voisine(v, opposee(d));
            // The rule applies only if the case behind really feeds this one and is not itself a
            // bus lane.
            if (arriere.a_direction(d) && !arriere.passage_bus)
                return echec{formater(TOUT_DROIT_PASSAGE_BUS, x, y, std::string(NOM_DIRECTION[std::size_t(d)]).c_str()),
                             x, y};
        }
    }
    // With two exits that both lead to bus lanes, n stays 0 and the case is refused. Bus lanes
    // themselves are exempt.
    if (v.directions != 0 && !v.passage_bus && n == 0) return echec{formater(SORTIES_PASSAGES_BUS, x, y), x, y};
    if (v.num_etape != 0) {
        if (v.directions == 0) return echec{formater(ETAPE_SANS_DIRECTION, x, y), x, y};
        bool accessible = false;
        // A single neighbour with an exit towards the step is enough, and the loop stops at the
        // first one found.
        for (int d = 1; d <= 4 && !accessible; ++d) accessible = (r.case_voisine(v, d).directions & bit_oppose(d)) != 0;
        if (!accessible) return echec{formater(ETAPE_INACCESSIBLE, x, y), x, y};
    }
    if (arret_sur_une_case(r, v, &voie::num_arret_bus))
        return echec{formater(ARRET_BUS_UNE_CASE, v.num_arret_bus, x, y), x, y};
    if (arret_sur_une_case(r, v, &voie::num_arret_tram))
        return echec{formater(ARRET_TRAM_UNE_CASE, v.num_arret_tram, x, y), x, y};
    // This rule comes last because it changes the network: a crossing is removed only from a case
    // that has passed all the others. The removal still counts as a failure, so the cases after it
    // remain unchecked until the next validation.
    if (v.passage_pietons && r.orientation_passage_pietons(x, y) == 0) {
        v.passage_pietons = 0;
        r.RedessinerCase(x, y, true);
        return echec{formater(PASSAGE_PIETONS_RETIRE, x, y), x, y};
    }
    return {};
}

}  // namespace

resultat_validation verifier_reseau(ormelune& reseau) {
    // Each check runs only if the previous ones found nothing, so the user sees one fault at a
    // time, network-wide rules before those of single cases.
    resultat echoue = verifier_etapes(reseau);
    if (!echoue) echoue = verifier_lignes(reseau);
    if (!echoue) echoue = verifier_tetes(reseau, reseau.arrets_bus, reseau.nb_arrets_bus, &voie::num_arret_bus, TETE_ARRET_BUS);
    if (!echoue)
        echoue = verifier_tetes(reseau, reseau.arrets_tram, reseau.nb_arrets_tram, &voie::num_arret_tram, TETE_ARRET_TRAM);
    if (!echoue) echoue = verifier_depot(reseau);
    bool modifie = false;
    // The scan goes column by column: a fault at (0, 5) is reported before one at (1, 0).
    for (int x = 0; x < NB_COLONNES && !echoue; ++x) {
        for (int y = 0; y < NB_LIGNES && !echoue; ++y) {
            voie& v = reseau.cellule(x, y);
            const uint8_t passage_avant = v.passage_pietons;
            echoue = verifier_case(reseau, v, x, y);
            // Plain assignment is enough: a removed crossing also returns a failure, which ends
            // both loops before another case can overwrite the flag.
            modifie = passage_avant != v.passage_pietons;
        }
    }
    resultat_validation r{!echoue, echoue ? echoue->message : std::string(TEXTE_RESEAU_CORRECT)};
    // The position may still be -1 after a failure, for rules that concern no particular case.
    if (echoue) {
        r.abscisse_erreur = echoue->colonne;
        r.ordonnee_erreur = echoue->ligne;
    }
    r.reseau_modifie = modifie;
    // The status text is written on success as well, replacing the message of an earlier failure.
    reseau.affichage().texte_etat(0, r.message);
    return r;
}

}  // namespace ormelune_core
