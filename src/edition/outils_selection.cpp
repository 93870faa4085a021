// Les outils de sélection de l'éditeur.
#include "edition/outils_selection.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "edition/outils_case.hpp"
#include "model/texte.hpp"

namespace ormelune_edition {

using namespace ormelune_core;

namespace {

namespace textes {
constexpr const char* TITRE_SELECTION = "Sélection incorrecte";
constexpr const char* TROP_DE_LIGNES =
    "Vous ne devez sélectionner...\n"
    " - qu'1 SEULE LIGNE ou qu'1 SEULE COLONNE pour tracer ou effacer une voie À SENS UNIQUE.\n"
    " - que 2 LIGNES ou 2 COLONNES pour tracer ou effacer une voie À DOUBLE SENS.";
constexpr const char* SELECTION_CARREE = "Le nombre de lignes sélectionnées doit être différent du nombre de colonnes sélectionnées.";
constexpr const char* PERIPHERIQUE_TROP_ETROIT =
    "Pour tracer ou effacer un périphérique,\nvous devez sélectionner au moins 2 lignes et 2 colonnes.";

constexpr const char* TITRE_EFFACEMENT = "Confirmation d'effacement";
constexpr const char* CONFIRMATION_EFFACEMENT =
    "Êtes-vous bien sûr(e) de vouloir effacer les %s et supprimer tout ce qui en dépend dans la zone sélectionnée ?";
constexpr const char* GENRE_ROUTES = "routes";
constexpr const char* GENRE_VOIES_TRAM = "voies de trams";
constexpr const char* GENRE_LES_DEUX = "routes et les voies de trams";
// The first number is the light that depends, the second the one to be removed, and the third
// repeats the second. The call must pass them in that order.
constexpr const char* DEPENDANCE_PROCHAIN_VERT =
    "Le feu n°%d dépend du feu n°%d (à supprimer) :\n"
    "Ce dernier demande que le premier soit rouge pour passer au vert.\n\n"
    "Si vous continuez, le feu n°%d sera supprimé.\n"
    "Êtes-vous sûr de vouloir continuer ?";
constexpr const char* DEPENDANCE_ROUGE_REQUIS =
    "Le feu n°%d dépend du feu n°%d (à supprimer) :\n"
    "Ce dernier doit être rouge pour que le premier passe au vert.\n\n"
    "Si vous continuez, le feu n°%d sera supprimé.\n"
    "Êtes-vous sûr de vouloir continuer ?";
constexpr const char* ARRET_DANS_LA_SELECTION =
    "L'arrêt %s n°%d est dans la sélection.\n"
    "Si vous continuez, il sera supprimé.\n"
    "Êtes-vous sûr de vouloir continuer ?";
constexpr const char* DE_BUS = "de bus";
constexpr const char* DE_TRAM = "de tram";
}  // namespace textes

// Each tool here starts with this test, so a running game or an invalid selection gives an empty
// result without a message.
bool editable(const ormelune& reseau, const selection& s) { return reseau.tour == 0 && s.valide(); }

message refus_selection(const char* texte) {
    return {texte, textes::TITRE_SELECTION, genre_icone::avertissement, genre_boutons::ok, std::nullopt};
}

// Les deux refus communs aux segments ; faux quand la sélection convient.
bool refuser_segment(const selection& s, resultat_edition& r) {
    // w and h are one less than the numbers of columns and rows. A 3 by 3 selection has 2 and 2
    // and is too wide both ways; 2 by 2 or a single cell gives equal values, which leave the axis
    // undecided.
    const int w = s.droite - s.gauche;
    const int h = s.bas - s.haut;
    if (w > 1 && h > 1) r.messages.push_back(refus_selection(textes::TROP_DE_LIGNES));
    else if (w == h) r.messages.push_back(refus_selection(textes::SELECTION_CARREE));
    // This relies on r.messages being empty on entry, as it is for the fresh result that both
    // callers pass.
    return !r.messages.empty();
}

// Equal ends give -1, but the loops compare position and end before each pass and so never step
// from there.
int pas_vers(int depart, int arrivee) { return arrivee > depart ? 1 : -1; }

void redessiner(resultat_edition& r, int colonne, int ligne) { r.redessins.push_back({colonne, ligne, true}); }

// The answer of basculer_direction is dropped: a cell that refuses the change is passed over and
// the rest of the drawing goes on.
void basculer(ormelune& reseau, int colonne, int ligne, int d) { reseau.basculer_direction(colonne, ligne, bit_direction(d)); }

// Les voies d'un segment, le long de son axe de marche : la première de la place de départ à la
// place d'avant la lointaine, la seconde en sens inverse, sur l'autre file, de la lointaine à la
// place d'après celle de départ. Chacune roule à droite : vers le Sud dans la colonne de gauche,
// vers l'Est dans la ligne du bas.
struct voies_segment {
    bool vertical;
    // True when the selection is exactly two cells wide across the axis of travel.
    bool deux_voies;
    int depart, lointain;  // sur l'axe de marche
    int file1, file2;      // l'autre coordonnée de la première et de la seconde voie
    int aller;             // direction de la première voie

    voies_segment(const selection& s, bool vertical_)
        : vertical(vertical_),
          deux_voies(vertical_ ? s.droite - s.gauche == 1 : s.bas - s.haut == 1),
          depart(vertical_ ? s.ligne_depart : s.colonne_depart),
          lointain(vertical_ ? s.ligne_lointaine() : s.colonne_lointaine()) {
        // The start cell decides the direction of travel, and the direction decides which file the
        // first lane takes. In columns 4 and 5, going up from row 10 to row 2, file1 is 5 with
        // NORD and file2 is 4, travelled towards SUD.
        const bool croissant = depart < lointain;
        const int premiere = vertical ? s.gauche : s.bas;
        const int autre = vertical ? s.droite : s.haut;
        file1 = croissant ? premiere : autre;
        file2 = croissant ? autre : premiere;
        aller = vertical ? (croissant ? SUD : NORD) : (croissant ? EST : OUEST);
    }
    // Swaps the two coordinates according to the axis, so that parcourir can reason in position
    // and file alone.
    point case_de(int position, int file) const { return vertical ? point{file, position} : point{position, file}; }

    template <typename Poser>
    void parcourir(Poser poser) const {
        // The far cell of the first lane gets no exit, because each exit leads to the next cell
        // and the lane ends there. If start and end are the same, nothing is laid.
        for (int p = depart; p != lointain; p += pas_vers(depart, lointain)) {
            poser(case_de(p, file1), aller);
            // The second lane must skip the start and include the far end, so the first pass is
            // diverted to it. From 2 to 5, the first lane covers 2, 3, 4 and the second 5, 3, 4.
            if (deux_voies) poser(case_de(p == depart ? lointain : p, file2), opposee(aller));
        }
    }
};

}  // namespace

// The loops over the selection and the cell accesses of the tools rest on this: both corners lie
// in the grid and in order, and the start cell is inside.
bool selection::valide() const {
    return dans_la_grille(gauche, haut) && dans_la_grille(droite, bas) && gauche <= droite && haut <= bas &&
           contient(colonne_depart, ligne_depart);
}

resultat_edition segment_route(ormelune& reseau, const selection& s) {
    resultat_edition r;
    // refuser_segment has already put its message in r, so returning r is enough to report the
    // refusal.
    if (!editable(reseau, s) || refuser_segment(s, r)) return r;
    r.modifie = true;
    const voies_segment voies(s, s.droite - s.gauche <= 1);
    // Exits are toggled, not set: drawing again over the same selection takes away the exits that
    // the first pass added.
    voies.parcourir([&](point c, int d) { basculer(reseau, c.colonne, c.ligne, d); });
    // Les bouts des voies, dont la forme dépend de la case d'avant.
    const point bout1 = voies.case_de(voies.lointain, voies.file1);
    redessiner(r, bout1.colonne, bout1.ligne);
    if (voies.deux_voies) {
        // The second lane travels the other way, so its end lies at the starting position.
        const point bout2 = voies.case_de(voies.depart, voies.file2);
        redessiner(r, bout2.colonne, bout2.ligne);
    }
    return r;
}

resultat_edition segment_voie_tram(ormelune& reseau, const selection& s) {
    resultat_edition r;
    if (!editable(reseau, s) || refuser_segment(s, r)) return r;
    r.modifie = true;
    // Entrée 0 : le morceau droit de l'axe de la sortie.
    const voies_segment voies(s, s.droite - s.gauche <= 1);
    // The lanes are those of a road segment, but each cell is redrawn through the network as it
    // changes, and the result lists none.
    voies.parcourir([&](point c, int d) {
        voie& v = reseau.cellule(c.colonne, c.ligne);
        v.basculer_voie_tram(0, d);
        reseau.redessiner(v, true);
    });
    return r;
}

resultat_edition angle_droit_route(ormelune& reseau, const selection& s, angle_droit angle) {
    resultat_edition r;
    if (!editable(reseau, s)) return r;
    const bool droite = angle == angle_droit::superieur_droit || angle == angle_droit::inferieur_droit;
    const bool haut = angle == angle_droit::superieur_droit || angle == angle_droit::superieur_gauche;
    // The angle chooses the two edges that carry the arms, while the start cell chooses their
    // direction of travel. For superieur_droit these are the right column and the top row.
    const int cv = droite ? s.droite : s.gauche;
    const int rh = haut ? s.haut : s.bas;
    r.modifie = true;
    const int y = s.ligne_depart;
    const int ye = s.ligne_lointaine();
    // From row 2 to row 6, rows 2 to 5 receive SUD and row 6 is only queued for redrawing, as its
    // shape depends on the cell before. If the two rows are equal, this arm is empty.
    for (int l = y; l != ye; l += pas_vers(y, ye)) basculer(reseau, cv, l, y < ye ? SUD : NORD);
    redessiner(r, cv, ye);
    const int x = s.colonne_depart;
    const int xe = s.colonne_lointaine();
    for (int c = x; c != xe; c += pas_vers(x, xe)) basculer(reseau, c, rh, x < xe ? EST : OUEST);
    redessiner(r, xe, rh);
    return r;
}

resultat_edition peripherique(ormelune& reseau, const selection& s, sens_peripherique sens) {
    resultat_edition r;
    if (!editable(reseau, s)) return r;
    // Below two columns and two rows, opposite sides of the ring would share the same cells.
    if (s.gauche == s.droite || s.haut == s.bas) {
        r.messages.push_back(refus_selection(textes::PERIPHERIQUE_TROP_ETROIT));
        return r;
    }
    r.modifie = true;
    const int L = s.gauche, R = s.droite, T = s.haut, B = s.bas;
    // Each side stops one cell short of its last corner, which belongs to the next side. Every
    // cell of the ring is thus toggled exactly once: 4 times 2, or 8 cells, for a 3 by 3
    // selection.
    if (sens == sens_peripherique::antihoraire) {
        for (int c = L; c <= R - 1; ++c) basculer(reseau, c, B, EST);
        for (int l = B; l >= T + 1; --l) basculer(reseau, R, l, NORD);
        for (int c = R; c >= L + 1; --c) basculer(reseau, c, T, OUEST);
        for (int l = T; l <= B - 1; ++l) basculer(reseau, L, l, SUD);
    } else {
        // The same split as above, starting from the top row so that the ring turns the other way.
        for (int c = L; c <= R - 1; ++c) basculer(reseau, c, T, EST);
        for (int l = T; l <= B - 1; ++l) basculer(reseau, R, l, SUD);
        for (int c = R; c >= L + 1; --c) basculer(reseau, c, B, OUEST);
        for (int l = B; l >= T + 1; --l) basculer(reseau, L, l, NORD);
    }
    return r;
}

namespace {

// Pose une question de la série en cours, sauf après « Oui à tout » ; faux pour « Non ».
struct serie_questions {
    questions& q;
    // Remembered for the life of the object. Each series of questions needs its own instance, or a
    // "yes to all" would carry over to the next subject.
    bool oui_pour_tout = false;
    bool accepter(std::string texte) {
        if (oui_pour_tout) return true;
        const reponse rep =
            q.demander({std::move(texte), textes::TITRE_EFFACEMENT, genre_icone::question, genre_boutons::oui_non_oui_pour_tous,
                        std::nullopt});
        if (rep == reponse::oui_pour_tous) oui_pour_tout = true;
        // Any answer other than the two forms of yes counts as a refusal.
        return rep == reponse::oui || rep == reponse::oui_pour_tous;
    }
};

// Les cases de la sélection dans l'ordre de l'effacement : colonne par colonne, de haut en bas.
template <typename Action>
void pour_chaque_case(const selection& s, Action action) {
    for (int x = s.gauche; x <= s.droite; ++x)
        for (int y = s.haut; y <= s.bas; ++y) action(x, y);
}

// The smaller of the declared count and the number of records, so every index below it is valid.
int nb_feux_utilisables(const ormelune& reseau) { return std::min(reseau.nb_feux, int(reseau.feux.size())); }

// Toutes les occurrences : retirer_prochain_vert n'ôte que la première.
void retirer_des_listes(ormelune& reseau, int32_t numero) {
    // All records are searched, even those beyond the declared count. Each inner loop ends because
    // every call takes one occurrence out of the list.
    for (feu& f : reseau.feux) {
        while (std::find(f.prochains_verts.begin(), f.prochains_verts.end(), numero) != f.prochains_verts.end())
            retirer_prochain_vert(f, numero);
        while (std::find(f.feux_rouges_requis.begin(), f.feux_rouges_requis.end(), numero) != f.feux_rouges_requis.end())
            retirer_feu_rouge_requis(f, numero);
    }
}

}  // namespace

// Works in two stages: it first collects the lights and stops concerned and asks every question,
// then makes the changes. A "no" at any point returns with annule set and the network untouched.
resultat_edition effacer_selection(ormelune& reseau, const selection& s, int parties, questions& q) {
    resultat_edition r;
    if (!editable(reseau, s)) return r;
    // Unknown bits are masked off; if nothing remains, the function leaves without asking.
    parties &= PARTIE_ROUTE | PARTIE_TRAM;
    if (parties == 0) return r;
    const char* genre = parties == PARTIE_ROUTE  ? textes::GENRE_ROUTES
                        : parties == PARTIE_TRAM ? textes::GENRE_VOIES_TRAM
                                                 : textes::GENRE_LES_DEUX;
    const reponse confirmation = q.demander({formater(textes::CONFIRMATION_EFFACEMENT, genre), textes::TITRE_EFFACEMENT,
                                             genre_icone::question, genre_boutons::oui_non, reponse::non});
    if (confirmation != reponse::oui) {
        r.annule = true;
        return r;
    }

    // Les feux à supprimer, et une question par entrée d'une liste qui les nomme.
    std::vector<int32_t> feux;
    pour_chaque_case(s, [&](int x, int y) {
        const voie& v = reseau.cellule(x, y);
        // Only lights on an exit belonging to the parts being erased are collected, so erasing
        // tracks alone does not take the light of a side that has only a road exit.
        for (int d = 1; d <= 4; ++d)
            if (v.a_sortie(parties, d) && v.feu_de(d) != 0) feux.push_back(v.feu_de(d));
    });
    serie_questions dependances{q};
    for (int32_t c : feux) {
        // A light that names c in both of its lists brings two questions, unless "yes to all" was
        // given. The index starts at 0, hence l + 1 in the message.
        for (int l = 0; l < nb_feux_utilisables(reseau); ++l) {
            const feu& f = reseau.feux[std::size_t(l)];
            for (int32_t n : f.prochains_verts)
                if (n == c && !dependances.accepter(formater(textes::DEPENDANCE_PROCHAIN_VERT, l + 1, c, c))) {
                    r.annule = true;
                    return r;
                }
            for (int32_t n : f.feux_rouges_requis)
                if (n == c && !dependances.accepter(formater(textes::DEPENDANCE_ROUGE_REQUIS, l + 1, c, c))) {
                    r.annule = true;
                    return r;
                }
        }
    }

    // Les arrêts touchés, une question pour chacun la première fois qu'on le rencontre.
    std::vector<std::pair<int, int32_t>> arrets;  // partie, numéro
    // A separate series: a "yes to all" about the lights does not answer for the stops.
    serie_questions questions_arrets{q};
    bool refuse = false;
    pour_chaque_case(s, [&](int x, int y) {
        const voie& v = reseau.cellule(x, y);
        // The part goes with the number because bus stop 2 and tram stop 2 are different stops. A
        // number of 0 means that this cell has nothing to ask about for that part.
        const std::pair<int, int32_t> touches[] = {
            {PARTIE_ROUTE, (parties & PARTIE_ROUTE) && v.directions != 0 ? v.num_arret_bus : 0},
            {PARTIE_TRAM, (parties & PARTIE_TRAM) && v.voie_tram != 0 ? v.num_arret_tram : 0},
        };
        for (const auto& arret : touches) {
            // pour_chaque_case cannot be stopped midway, so after a refusal the remaining cells
            // are passed over here without another question.
            if (refuse || arret.second == 0 || std::find(arrets.begin(), arrets.end(), arret) != arrets.end()) continue;
            // The stop is recorded before the question, so its other cells in the selection do not
            // ask again.
            arrets.push_back(arret);
            const char* de = arret.first == PARTIE_ROUTE ? textes::DE_BUS : textes::DE_TRAM;
            refuse = !questions_arrets.accepter(formater(textes::ARRET_DANS_LA_SELECTION, de, arret.second));
        }
    });
    if (refuse) {
        r.annule = true;
        return r;
    }

    // All the answers are in; changes to the network start after this line.
    r.modifie = true;
    // The lists are purged before any light is deleted, while the collected numbers still name the
    // lights they were read from.
    for (int32_t c : feux) retirer_des_listes(reseau, c);
    // The pairs hold numbers that start at 1, while both deletion calls take the number minus 1.
    for (const auto& [partie, numero] : arrets) {
        if (partie == PARTIE_ROUTE) reseau.supprimer_arret_bus(numero - 1);
        else reseau.supprimer_arret_tram(numero - 1);
    }
    pour_chaque_case(s, [&](int x, int y) {
        reseau.supprimer_feux_case(x, y, parties);
        // This reads the step number held by the cell, so it must run before effacer_case. The
        // step goes only with the road part.
        if (parties & PARTIE_ROUTE) retirer_etape_de_case(reseau, x, y);
        reseau.effacer_case(x, y, parties);
        redessiner(r, x, y);
        // A cell on the edge also queues its neighbour outside the selection, whose drawing may
        // depend on it. A corner cell queues two of them, and a selection of one cell all four.
        if (y == s.haut) redessiner(r, x, ligne_voisine(y, NORD));
        if (x == s.droite) redessiner(r, colonne_voisine(x, EST), y);
        if (y == s.bas) redessiner(r, x, ligne_voisine(y, SUD));
        if (x == s.gauche) redessiner(r, colonne_voisine(x, OUEST), y);
    });
    return r;
}

}  // namespace ormelune_edition
