// Les outils de case de l'éditeur.
#include "edition/outils_case.hpp"

#include <algorithm>

#include "model/texte.hpp"

namespace ormelune_edition {

using namespace ormelune_core;

namespace {

namespace textes {
// These formats are filled by formater, so the kind and order of the placeholders must match the
// arguments of each call.
constexpr const char* ETAPE_SUPPRIMEE = "L'étape numéro %d a été supprimée.";
constexpr const char* ETAPE_CREEE = "L'étape créée a le numéro %d.";
constexpr const char* ETAPES_EPUISEES = "Impossible de créer une étape : il y en a déjà %d !";

// Arrêts : %s vaut « bus » ou « tram ».
constexpr const char* CASE_RETIREE = "La case (%d,%d) a été retirée de l'arrêt de %s %d.";
constexpr const char* CASE_AJOUTEE = "La case (%d,%d) a été ajoutée à l'arrêt de %s %d.";
constexpr const char* ARRETS_EPUISES = "Impossible de créer un arrêt de %s : il y en a déjà %d !";
constexpr const char* ARRETS_SANS_NOMBRE = "Impossible de créer un arrêt de %s : vous devez d'abord en définir le nombre !";

constexpr const char* TITRE_DEPLACEMENT = "Déplacement de feu impossible";
constexpr const char* AUCUN_FEU = "Il n'y a aucun feu sur cette case !";
constexpr const char* FEU_DE_MEME_ORIENTATION =
    "Vous ne pouvez pas déplacer un feu sur une case où un feu de même orientation existe déjà.";
constexpr const char* PAS_LA_MEME_DIRECTION = "Vous ne pouvez pas déplacer un feu sur une case qui n'a pas la même direction.";
}  // namespace textes

}  // namespace

const char* const TEXTE_CHOISIR_DESTINATION_FEU =
    "Choisissez la case où déplacer le feu, puis « Déplacer le feu sur cette case » (Ctrl+F).";

namespace {

// Aucun outil pendant une partie, ni hors de la grille.
bool editable(const ormelune& reseau, int x, int y) { return reseau.tour == 0 && dans_la_grille(x, y); }

// Nothing is drawn here: the cell is only queued in the result, and the same cell may be queued
// more than once.
void redessiner(resultat_edition& r, int colonne, int ligne, bool effacer = true) {
    r.redessins.push_back({colonne, ligne, effacer});
}

void redessiner_voisine(resultat_edition& r, int x, int y, int cote) {
    redessiner(r, colonne_voisine(x, cote), ligne_voisine(y, cote));
}

// Le passage piétons que la nouvelle forme de la route rend sans objet disparaît.
void verifier_passage(ormelune& reseau, resultat_edition& r, int x, int y) {
    if (!reseau.verifier_passage_pietons(x, y)) return;
    r.modifie = true;
    redessiner(r, x, y);
}

// The pointer to member lets one body serve the three on/off tools. Any non-zero value goes to 0,
// and 0 goes to 1. On a cell that cannot be edited the result comes back as constructed.
resultat_edition basculer_octet(ormelune& reseau, int x, int y, uint8_t voie::*champ, bool afficher_case) {
    resultat_edition r;
    if (!editable(reseau, x, y)) return r;
    voie& v = reseau.cellule(x, y);
    v.*champ = v.*champ ? 0 : 1;
    r.modifie = true;
    r.afficher_case = afficher_case;
    redessiner(r, x, y);
    return r;
}

// Ce qui distingue l'outil d'arrêt de bus de celui de tram.
struct genre_arret {
    // Inserted as it stands in the French messages.
    const char* nom;
    // Field of the cell that holds the number of its stop, 0 when it has none.
    int32_t voie::*numero;
    // Declared number of stops; outil_arret reads it only to choose between its two refusals.
    int32_t ormelune::*nombre;
    std::vector<arret> ormelune::*arrets;
    // Returns the number of the stop that received the cell, or 0 when none could take it.
    int (ormelune::*ajouter)(int, int);
    void (ormelune::*retirer)(int, int);
};
constexpr genre_arret ARRET_BUS{"bus", &voie::num_arret_bus, &ormelune::nb_arrets_bus, &ormelune::arrets_bus,
                                &ormelune::ajouter_case_arret_bus, &ormelune::retirer_case_arret_bus};
constexpr genre_arret ARRET_TRAM{"tram", &voie::num_arret_tram, &ormelune::nb_arrets_tram, &ormelune::arrets_tram,
                                 &ormelune::ajouter_case_arret_tram, &ormelune::retirer_case_arret_tram};

// Tête actuelle de l'arrêt n, s'il est placé.
std::optional<point> tete_arret(const ormelune& reseau, const genre_arret& g, int n) {
    const std::vector<arret>& arrets = reseau.*g.arrets;
    // A cell without a stop has number 0 and leaves here, so callers can pass the cell's field
    // without testing it first.
    if (n < 1 || n > int(arrets.size())) return std::nullopt;
    const arret& a = arrets[std::size_t(n - 1)];
    if (!dans_la_grille(a.abscisse, a.ordonnee)) return std::nullopt;
    return point{a.abscisse, a.ordonnee};
}

}  // namespace

resultat_edition outil_direction(ormelune& reseau, int x, int y, int cote) {
    resultat_edition r;
    // basculer_direction stands last in the condition because it changes the network: it must run
    // only once the cell and the side are known to be valid. When it refuses, the result stays
    // empty.
    if (!editable(reseau, x, y) || cote < 1 || cote > 4 || !reseau.basculer_direction(x, y, bit_direction(cote))) return r;
    // This queues the cell itself only if its crossing disappears; the line further down queues
    // the neighbour in every case.
    verifier_passage(reseau, r, x, y);
    // Seule la case courante est vérifiée : un passage de la voisine devenu sans objet reste
    // visible, et la validation le désigne sur la grille plutôt qu'il ne disparaisse sans un mot.
    r.modifie = true;
    redessiner_voisine(r, x, y, cote);
    r.afficher_case = true;
    return r;
}

resultat_edition outil_effacer_route(ormelune& reseau, int x, int y) {
    resultat_edition r;
    if (!editable(reseau, x, y)) return r;
    // The toggle is applied only to exits that exist, since on a missing one it would add a road.
    for (int d = 1; d <= 4; ++d)
        if (reseau.cellule(x, y).a_direction(d)) reseau.basculer_direction(x, y, bit_direction(d));
    verifier_passage(reseau, r, x, y);
    // basculer_direction may have refused some exits, so the road can survive in part. The step is
    // removed only when no exit is left.
    if (reseau.cellule(x, y).directions == 0)
        if (const int n = retirer_etape_de_case(reseau, x, y)) {
            r.texte_etat = formater(textes::ETAPE_SUPPRIMEE, n);
            redessiner(r, x, y);
        }
    r.modifie = true;
    // The four neighbours are queued without keeping track of which exits really went.
    for (int d = 1; d <= 4; ++d) redessiner_voisine(r, x, y, d);
    r.afficher_case = true;
    return r;
}

resultat_edition outil_tram(ormelune& reseau, int x, int y, int sortie, int& derniere_entree_tram, point precedente) {
    resultat_edition r;
    if (!editable(reseau, x, y) || sortie < 1 || sortie > 4) return r;
    int entree = derniere_entree_tram;
    // The remembered entry is dropped when it is outside 1 to 4 or equal to the exit; the side
    // opposite the exit then gives a straight piece.
    if (entree < 1 || entree > 4 || entree == sortie) entree = opposee(sortie);
    // Contiguïté en coordonnées simples : la case d'avant, de l'autre côté d'un bord, ne compte pas.
    const int dx = precedente.colonne - x;
    const int dy = precedente.ligne - y;
    // A squared distance of 1 means a cell that touches by a side: a diagonal gives 2, the same
    // cell 0. Coming from (4,7) to (5,7), dx is -1 and the entry is OUEST. This choice overrides
    // the remembered entry.
    if (dx * dx + dy * dy == 1) entree = dx == 1 ? EST : dx == -1 ? OUEST : dy == 1 ? SUD : NORD;
    derniere_entree_tram = entree;
    voie& v = reseau.cellule(x, y);
    v.basculer_voie_tram(entree, sortie);
    // The redraw is asked of the network directly, so the result lists no cell.
    reseau.redessiner(v, true);
    r.modifie = true;
    return r;
}

resultat_edition outil_effacer_voie_tram(ormelune& reseau, int x, int y) {
    resultat_edition r;
    if (!editable(reseau, x, y)) return r;
    // Only the track value is cleared; the other fields of the cell are not touched here.
    reseau.cellule(x, y).voie_tram = 0;
    r.modifie = true;
    redessiner(r, x, y);
    return r;
}

resultat_edition outil_tout_droit(ormelune& reseau, int x, int y) { return basculer_octet(reseau, x, y, &voie::tout_droit, true); }
resultat_edition outil_passage_pietons(ormelune& reseau, int x, int y) {
    return basculer_octet(reseau, x, y, &voie::passage_pietons, true);
}
resultat_edition outil_passage_bus(ormelune& reseau, int x, int y) { return basculer_octet(reseau, x, y, &voie::passage_bus, false); }

resultat_edition outil_etape(ormelune& reseau, int x, int y) {
    resultat_edition r;
    if (!editable(reseau, x, y)) return r;
    int n = reseau.cellule(x, y).num_etape;
    if (n != 0) {
        // Step numbers start at 1 while supprimer_etape takes an index from 0. The message below
        // still shows the number, kept in n.
        reseau.supprimer_etape(n - 1);
        r.texte_etat = formater(textes::ETAPE_SUPPRIMEE, n);
        r.modifie = true;
    } else if ((n = reseau.creer_etape(x, y)) != 0) {
        r.texte_etat = formater(textes::ETAPE_CREEE, n);
        r.modifie = true;
    } else {
        // creer_etape returned 0. The refusal is reported and the cell redrawn, but modifie is not
        // set, as nothing changed.
        r.texte_etat = formater(textes::ETAPES_EPUISEES, reseau.nb_etapes);
    }
    redessiner(r, x, y);
    r.afficher_case = true;
    return r;
}

int retirer_etape_de_case(ormelune& reseau, int x, int y) {
    if (!dans_la_grille(x, y)) return 0;
    const int n = reseau.cellule(x, y).num_etape;
    // The number is checked against both the declared count and the real size before it serves as
    // an index.
    if (n < 1 || n > reseau.nb_etapes || n > int(reseau.etapes.size())) return 0;
    const etape& e = reseau.etapes[std::size_t(n - 1)];
    // The record must point back to this cell. Without this test, a cell carrying an outdated
    // number would remove the step of another cell.
    if (e.abscisse != x || e.ordonnee != y) return 0;
    // e refers into reseau.etapes and must not be read after this call; n is a copy and can still
    // be returned.
    reseau.supprimer_etape(n - 1);
    return n;
}

resultat_edition outil_depot(ormelune& reseau, int x, int y) {
    resultat_edition r;
    if (!editable(reseau, x, y)) return r;
    depot_bus& depot = reseau.depot;
    if (reseau.cellule(x, y).est_depot(reseau)) {
        placer_depot(depot, -1, -1);
    } else {
        // The old cell must be queued before placer_depot overwrites its coordinates. A depot that
        // is not placed is outside the grid and queues nothing.
        if (dans_la_grille(depot.abscisse, depot.ordonnee)) redessiner(r, depot.abscisse, depot.ordonnee);
        placer_depot(depot, x, y);
    }
    r.modifie = true;
    redessiner(r, x, y);
    return r;
}

resultat_edition outil_arret(ormelune& reseau, int x, int y) {
    resultat_edition r;
    if (!editable(reseau, x, y)) return r;
    const voie& v = reseau.cellule(x, y);
    const bool route = v.directions != 0;
    // The two sides are equal both when the cell has road and track and when it has neither. Past
    // this line exactly one is present, so route alone picks the kind of stop.
    if (route == (v.voie_tram != 0)) return r;
    const genre_arret& g = route ? ARRET_BUS : ARRET_TRAM;

    int n = v.*g.numero;
    // The head is read before the change, because adding or removing a cell can move it. For a
    // cell without a stop, n is 0 and there is no earlier head.
    const std::optional<point> tete_avant = tete_arret(reseau, g, n);
    if (n != 0) {
        (reseau.*g.retirer)(x, y);
        r.texte_etat = formater(textes::CASE_RETIREE, x, y, g.nom, n);
        r.modifie = true;
    } else if ((n = (reseau.*g.ajouter)(x, y)) != 0) {
        r.texte_etat = formater(textes::CASE_AJOUTEE, x, y, g.nom, n);
        r.modifie = true;
    } else if (reseau.*g.nombre != 0) {
        // No stop could take the cell although a number of stops is declared, so they are used up.
        // With a declared number of 0, the branch below asks for that number instead.
        r.texte_etat = formater(textes::ARRETS_EPUISES, g.nom, reseau.*g.nombre);
    } else {
        r.texte_etat = formater(textes::ARRETS_SANS_NOMBRE, g.nom);
    }
    redessiner(r, x, y);
    if (r.modifie) {
        // Les bordures de l'arrêt dépendent des voisines, et sa tête a pu changer de case.
        for (int d = 1; d <= 4; ++d) redessiner_voisine(r, x, y, d);
        // n now names the stop that lost or gained the cell. Its old and new heads are both
        // queued; if the head did not move, the same cell is queued twice.
        const std::optional<point> tete_apres = tete_arret(reseau, g, n);
        for (const std::optional<point>& t : {tete_avant, tete_apres})
            if (t) redessiner(r, t->colonne, t->ligne);
    }
    r.afficher_case = true;
    return r;
}

resultat_edition deplacement_feu::appuyer(ormelune& reseau, int x, int y) {
    resultat_edition r;
    // A press that cannot be carried out leaves the waiting state and the source as they were.
    if (!editable(reseau, x, y)) return r;
    // The state flips before the branch, so true below means that this is the first press.
    en_attente_ = !en_attente_;
    const auto refus = [&r](const char* texte) {
        r.messages.push_back({texte, textes::TITRE_DEPLACEMENT, genre_icone::avertissement, genre_boutons::ok, std::nullopt});
    };
    if (en_attente_) {
        source_ = {x, y};
        const voie& s = reseau.cellule(x, y);
        if (std::none_of(s.priorite.begin(), s.priorite.end(), [](uint8_t p) { return p == PRIORITE_FEU; })) {
            refus(textes::AUCUN_FEU);
            // This undoes the flip above, so the next press is again taken as a first one.
            reinitialiser();
        } else {
            r.texte_etat = TEXTE_CHOISIR_DESTINATION_FEU;
        }
        return r;
    }
    // A present but empty text clears the panel, whereas leaving texte_etat unset would keep the
    // old prompt.
    r.texte_etat = std::string();
    // The source is copied and cleared at once, so every way out below leaves the tool ready for a
    // new first press.
    const point source = source_;
    source_ = {-1, -1};
    // Pressing the source cell again cancels the move. Past this test s and d are two different
    // cells, which the writes below depend on.
    if (source == point{x, y} || !dans_la_grille(source.colonne, source.ligne)) return r;
    voie& s = reseau.cellule(source.colonne, source.ligne);
    voie& d = reseau.cellule(x, y);
    // Each orientation is judged alone: one press can move the light of one side and refuse that
    // of another, with one message for each refusal.
    for (int k = 1; k <= 4; ++k) {
        if (s.priorite_de(k) != PRIORITE_FEU) continue;
        if (d.priorite_de(k) == PRIORITE_FEU) {
            refus(textes::FEU_DE_MEME_ORIENTATION);
            continue;
        }
        if (!d.a_direction(k)) {
            refus(textes::PAS_LA_MEME_DIRECTION);
            continue;
        }
        // The number is kept aside because the field of the source is zeroed before the record is
        // looked up.
        const int32_t numero = s.feu_de(k);
        d.priorite_de(k) = PRIORITE_FEU;
        d.feu_de(k) = numero;
        s.priorite_de(k) = 0;
        s.feu_de(k) = 0;
        // The record follows only if the number names an existing one; the fields of the two cells
        // are moved in either case.
        if (numero >= 1 && numero <= int(reseau.feux.size())) {
            feu& f = reseau.feux[std::size_t(numero - 1)];
            f.abscisse = x;
            f.ordonnee = y;
        }
        r.modifie = true;
        r.afficher_case = true;
    }
    if (r.modifie) {
        redessiner(r, source.colonne, source.ligne);
        redessiner(r, x, y);
    }
    return r;
}

void deplacement_feu::reinitialiser() {
    en_attente_ = false;
    source_ = {-1, -1};
}

std::vector<int32_t> feux_de_case(const voie& v) {
    std::vector<int32_t> feux;
    for (int32_t n : v.num_feu)
        if (n != 0) feux.push_back(n);
    return feux;
}

// With the list {7, 9, 7} and the lights {7, 8}, the code is 1 and becomes 2: both 7s leave, 9
// stays and 8 goes to the end, giving {9, 8}.
bool basculer_feux_liste(std::vector<int32_t>& liste, std::span<const int32_t> feux) {
    // At most the first four lights of the span take part, which gives 16 combinations at most.
    const std::size_t n = std::min<std::size_t>(feux.size(), 4);
    if (n == 0) return false;
    unsigned code = 0;
    for (std::size_t k = 0; k < n; ++k)
        if (std::find(liste.begin(), liste.end(), feux[k]) != liste.end()) code |= 1u << k;
    // The modulo closes the cycle: with two lights, code 3 becomes 4 % 4 = 0 and both leave the
    // list.
    const unsigned suivant = (code + 1) % (1u << n);
    std::vector<int32_t> nouvelle;
    nouvelle.reserve(liste.size() + 1);
    const auto sortant = [&](int32_t numero) {
        for (std::size_t k = 0; k < n; ++k)
            if (feux[k] == numero && (suivant & (1u << k)) == 0) return true;
        return false;
    };
    for (int32_t numero : liste)
        if (!sortant(numero)) nouvelle.push_back(numero);
    // Only lights that were absent are appended. Those that stay have already been copied in their
    // old place and would otherwise appear twice.
    for (std::size_t k = 0; k < n; ++k)
        if ((suivant & (1u << k)) && !(code & (1u << k))) nouvelle.push_back(feux[k]);
    liste = std::move(nouvelle);
    return true;
}

}  // namespace ormelune_edition
