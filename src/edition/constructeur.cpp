// Constructeur de réseaux : pièces dessinées par les opérations d'édition du modèle.
#include "edition/constructeur.hpp"

#include <utility>
#include <vector>

#include "edition/carrefours.hpp"
#include "edition/outils_case.hpp"

namespace ormelune_edition {

using namespace ormelune_core;

namespace {


using ormelune_core::dans_la_grille;
bool dans_la_grille(point p) { return dans_la_grille(p.colonne, p.ligne); }

point voisin(point p, int d) { return {colonne_voisine(p.colonne, d), ligne_voisine(p.ligne, d)}; }

bool meme_point(point a, point b) { return a == b; }

// Direction d'un segment aligné, sans passer par les bords ; 0 s'il n'est pas aligné ou nul.
int direction_segment(point a, point b) {
    if (a.ligne == b.ligne && a.colonne != b.colonne) return b.colonne > a.colonne ? EST : OUEST;
    if (a.colonne == b.colonne && a.ligne != b.ligne) return b.ligne > a.ligne ? SUD : NORD;
    return AUCUNE;
}

// Côté de « depuis » qui touche « vers », pour deux cases voisines (bords compris).
int cote_vers(point depuis, point vers) {
    for (int d = 1; d <= 4; ++d)
        if (meme_point(voisin(depuis, d), vers)) return d;
    return AUCUNE;
}

}  // namespace

void appliquer_durees_par_defaut(ormelune& reseau) {
    if (reseau.duree_feu_vert == 0) reseau.duree_feu_vert = 5;
    if (reseau.duree_feu_orange == 0) reseau.duree_feu_orange = 1;
    if (reseau.duree_feu_rouge == 0) reseau.duree_feu_rouge = 5;
}

bool ajouter_sortie(ormelune& reseau, int colonne, int ligne, int d) {
    if (!dans_la_grille(colonne, ligne) || d < 1 || d > 4) return false;
    if (reseau.cellule(colonne, ligne).a_direction(d)) return true;
    return reseau.basculer_direction(colonne, ligne, bit_direction(d));
}

bool fixer_sorties(ormelune& reseau, int colonne, int ligne, unsigned masque) {
    if (!dans_la_grille(colonne, ligne) || masque > 15) return false;
    bool ok = true;
    for (int d = 1; d <= 4; ++d) {
        const bool voulue = (masque & bit_direction(d)) != 0;
        if (reseau.cellule(colonne, ligne).a_direction(d) != voulue)
            ok = reseau.basculer_direction(colonne, ligne, bit_direction(d)) && ok;
    }
    return ok;
}

bool tracer_sens_unique(ormelune& reseau, point a, point b) {
    const int d = direction_segment(a, b);
    if (d == AUCUNE || !dans_la_grille(a) || !dans_la_grille(b)) return false;
    bool ok = true;
    for (point p = a; !meme_point(p, b); p = voisin(p, d)) ok = ajouter_sortie(reseau, p.colonne, p.ligne, d) && ok;
    return ok;
}

bool tracer_boucle(ormelune& reseau, std::span<const point> sommets) {
    if (sommets.size() < 2) return false;
    bool ok = true;
    for (std::size_t i = 0; i < sommets.size(); ++i)
        ok = tracer_sens_unique(reseau, sommets[i], sommets[(i + 1) % sommets.size()]) && ok;
    return ok;
}

bool tracer_avenue_horizontale(ormelune& reseau, int ligne, int debut, int fin) {
    if (!dans_la_grille(debut, ligne) || !dans_la_grille(fin, ligne + 1) || debut > fin) return false;
    bool ok = true;
    for (int c = debut; c <= fin; ++c) {
        ok = ajouter_sortie(reseau, c, ligne, OUEST) && ok;
        ok = ajouter_sortie(reseau, c, ligne + 1, EST) && ok;
    }
    return ok;
}

bool tracer_avenue_verticale(ormelune& reseau, int colonne, int debut, int fin) {
    if (!dans_la_grille(colonne, debut) || !dans_la_grille(colonne + 1, fin) || debut > fin) return false;
    bool ok = true;
    for (int l = debut; l <= fin; ++l) {
        ok = ajouter_sortie(reseau, colonne, l, SUD) && ok;
        ok = ajouter_sortie(reseau, colonne + 1, l, NORD) && ok;
    }
    return ok;
}

bool tracer_coeur_carrefour(ormelune& reseau, int x, int y, const branches& b) {
    if (!dans_la_grille(x, y) || !dans_la_grille(x + 1, y + 1)) return false;
    // Chaque case du cœur mène à la suivante et, quand sa branche existe, vers l'extérieur.
    struct case_coeur {
        int dx, dy, interieure, branche;
    };
    constexpr std::array<case_coeur, 4> COEUR{{
        {0, 0, SUD, OUEST},
        {0, 1, EST, SUD},
        {1, 1, NORD, EST},
        {1, 0, OUEST, NORD},
    }};
    bool ok = true;
    for (const case_coeur& c : COEUR) {
        unsigned masque = bit_direction(c.interieure);
        if (b[std::size_t(c.branche)]) masque |= bit_direction(c.branche);
        ok = fixer_sorties(reseau, x + c.dx, y + c.dy, masque) && ok;
    }
    return ok;
}

point approche_carrefour(int x, int y, int branche) {
    switch (branche) {
    case NORD: return {x, y - 1};
    case EST: return {x + 2, y};
    case SUD: return {x + 1, y + 2};
    case OUEST: return {x - 1, y + 1};
    default: return {-1, -1};
    }
}

int sortie_approche(int branche) { return branche >= 1 && branche <= 4 ? opposee(branche) : AUCUNE; }

bool poser_priorite(ormelune& reseau, int colonne, int ligne, int d, uint8_t priorite) {
    if (!dans_la_grille(colonne, ligne) || d < 1 || d > 4) return false;
    if (priorite != PRIORITE_CEDEZ && priorite != PRIORITE_STOP) return false;
    voie& v = reseau.cellule(colonne, ligne);
    if (!v.a_direction(d) || v.feu_de(d) != 0) return false;
    v.priorite_de(d) = priorite;
    reseau.redessiner(v, true);
    return true;
}

bool signaler_carrefour(ormelune& reseau, int x, int y, const branches& b, uint8_t priorite) {
    bool ok = true;
    for (int branche = 1; branche <= 4; ++branche) {
        if (!b[std::size_t(branche)]) continue;
        const point p = approche_carrefour(x, y, branche);
        ok = poser_priorite(reseau, p.colonne, p.ligne, sortie_approche(branche), priorite) && ok;
    }
    return ok;
}

int poser_feu(ormelune& reseau, int colonne, int ligne, int d) {
    if (!dans_la_grille(colonne, ligne) || d < 1 || d > 4) return 0;
    voie& v = reseau.cellule(colonne, ligne);
    if (!v.a_direction(d) || v.feu_de(d) != 0) return 0;
    const int numero = reseau.creer_feu(colonne, ligne, d);
    if (numero != 0) {
        v.priorite_de(d) = PRIORITE_FEU;
        reseau.redessiner(v, true);
    }
    return numero;
}

std::array<int, 4> poser_feux_carrefour(ormelune& reseau, int x, int y, const reglage_feux& reglage) {
    std::array<int, 4> numeros{};
    if (!dans_la_grille(x - 1, y - 1) || !dans_la_grille(x + 2, y + 2)) return numeros;
    // Le motif 4 × 4 commence une case avant le cœur ; l'entrée 44c a le Nord et le Sud au vert.
    const selection zone{x - 1, y - 1, x + 2, y + 2, x - 1, y - 1};
    oui_a_tout oui;
    const resultat_carrefour r = construire_carrefour(reseau, zone, reglage.nord_sud_vert ? 4403 : 4402, oui);
    if (r.tag == 0 || r.feux.size() != numeros.size()) return numeros;
    for (std::size_t k = 0; k < numeros.size(); ++k) {
        numeros[k] = r.feux[k];
        feu& f = reseau.feux[std::size_t(numeros[k] - 1)];
        f.type_demande_vert = reglage.type_demande_vert;
        f.type_passage_rouge = reglage.type_passage_rouge;
    }
    return numeros;
}

branches branches_grille(int i, int j, int nb_colonnes, int nb_lignes) {
    return {false, j > 0, i < nb_colonnes - 1, j < nb_lignes - 1, i > 0};
}

bool tracer_grille(ormelune& reseau, std::span<const int> colonnes, std::span<const int> lignes) {
    const int nx = int(colonnes.size());
    const int ny = int(lignes.size());
    if (nx == 0 || ny == 0) return false;
    // Une avenue d'au moins une case entre deux cœurs ; la grille ne boucle pas par les bords.
    for (int i = 0; i + 1 < nx; ++i)
        if (colonnes[std::size_t(i + 1)] - colonnes[std::size_t(i)] < 3) return false;
    for (int j = 0; j + 1 < ny; ++j)
        if (lignes[std::size_t(j + 1)] - lignes[std::size_t(j)] < 3) return false;
    bool ok = true;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            ok = tracer_coeur_carrefour(reseau, colonnes[std::size_t(i)], lignes[std::size_t(j)], branches_grille(i, j, nx, ny)) && ok;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i + 1 < nx; ++i)
            ok = tracer_avenue_horizontale(reseau, lignes[std::size_t(j)], colonnes[std::size_t(i)] + 2, colonnes[std::size_t(i + 1)] - 1) && ok;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j + 1 < ny; ++j)
            ok = tracer_avenue_verticale(reseau, colonnes[std::size_t(i)], lignes[std::size_t(j)] + 2, lignes[std::size_t(j + 1)] - 1) && ok;
    return ok;
}

int poser_etape(ormelune& reseau, int colonne, int ligne) {
    // Sur une case qui a déjà son étape, l'outil la supprimerait.
    if (!dans_la_grille(colonne, ligne) || reseau.cellule(colonne, ligne).num_etape != 0) return 0;
    outil_etape(reseau, colonne, ligne);
    return reseau.cellule(colonne, ligne).num_etape;
}

bool poser_depot(ormelune& reseau, int colonne, int ligne, int d) {
    if (!dans_la_grille(colonne, ligne) || d < 1 || d > 4) return false;
    const voie& v = reseau.cellule(colonne, ligne);
    // Le dépôt est en sortie seule : aucune voisine ne doit y entrer.
    for (int cote = 1; cote <= 4; ++cote)
        if (reseau.case_voisine(v, cote).directions & bit_oppose(cote)) return false;
    if (!ajouter_sortie(reseau, colonne, ligne, d)) return false;
    if (!v.est_depot(reseau)) outil_depot(reseau, colonne, ligne);
    return true;
}

// Un octet de la case mis à 1 par l'outil qui le bascule, s'il ne l'est pas déjà.
bool allumer(ormelune& reseau, int colonne, int ligne, uint8_t voie::*champ,
             resultat_edition (*outil)(ormelune&, int, int)) {
    if (!(reseau.cellule(colonne, ligne).*champ)) outil(reseau, colonne, ligne);
    return reseau.cellule(colonne, ligne).*champ != 0;
}

bool poser_passage_pietons(ormelune& reseau, int colonne, int ligne) {
    if (!dans_la_grille(colonne, ligne) || reseau.orientation_passage_pietons(colonne, ligne) == 0) return false;
    return allumer(reseau, colonne, ligne, &voie::passage_pietons, outil_passage_pietons);
}

bool poser_passage_bus(ormelune& reseau, int colonne, int ligne) {
    if (!dans_la_grille(colonne, ligne) || reseau.cellule(colonne, ligne).directions == 0) return false;
    return allumer(reseau, colonne, ligne, &voie::passage_bus, outil_passage_bus);
}

namespace {

// Deux cases libres posées l'une après l'autre avec l'outil d'arrêt, qui choisit bus ou tram
// selon la case ; la seconde doit rejoindre l'arrêt de la première, sinon tout est défait.
int poser_arret(ormelune& reseau, int colonne, int ligne, int d, bool tram) {
    if (!dans_la_grille(colonne, ligne) || d < 1 || d > 4) return 0;
    const point amont{colonne, ligne};
    const point aval = voisin(amont, d);
    const auto numero = [&](point p) {
        const voie& v = reseau.cellule(p.colonne, p.ligne);
        return tram ? v.num_arret_tram : v.num_arret_bus;
    };
    for (point p : {amont, aval}) {
        const voie& v = reseau.cellule(p.colonne, p.ligne);
        const bool route = v.directions != 0;
        const bool voie_tram = v.voie_tram != 0;
        if ((tram ? (!voie_tram || route) : (!route || voie_tram)) || numero(p) != 0) return 0;
    }
    outil_arret(reseau, amont.colonne, amont.ligne);
    const int n = numero(amont);
    if (n == 0) return 0;
    outil_arret(reseau, aval.colonne, aval.ligne);
    if (numero(aval) != n) {
        if (numero(aval) != 0) outil_arret(reseau, aval.colonne, aval.ligne);
        outil_arret(reseau, amont.colonne, amont.ligne);
        return 0;
    }
    return n;
}

}  // namespace

int poser_arret_bus(ormelune& reseau, int colonne, int ligne, int d) { return poser_arret(reseau, colonne, ligne, d, false); }
int poser_arret_tram(ormelune& reseau, int colonne, int ligne, int d) { return poser_arret(reseau, colonne, ligne, d, true); }

bool tracer_boucle_tram(ormelune& reseau, std::span<const point> sommets) {
    if (sommets.size() < 2) return false;
    std::vector<point> parcours;
    for (std::size_t i = 0; i < sommets.size(); ++i) {
        const point a = sommets[i];
        const point b = sommets[(i + 1) % sommets.size()];
        const int d = direction_segment(a, b);
        if (d == AUCUNE || !dans_la_grille(a) || !dans_la_grille(b)) return false;
        for (point p = a; !meme_point(p, b); p = voisin(p, d)) parcours.push_back(p);
    }
    if (parcours.size() < 4) return false;
    // L'outil tram sur chaque case, la précédente venant d'être la case courante : on entre par son
    // côté, on sort vers la suivante. Un morceau déjà posé n'est pas rebasculé.
    bool ok = true;
    const std::size_t n = parcours.size();
    for (std::size_t k = 0; k < n; ++k) {
        const point p = parcours[k];
        const point precedente = parcours[(k + n - 1) % n];
        int entree = cote_vers(p, precedente);
        const int sortie = cote_vers(p, parcours[(k + 1) % n]);
        const uint8_t piece = morceau_voie_tram(entree, sortie);
        if (piece == 0) {
            ok = false;
            continue;
        }
        if ((reseau.cellule(p.colonne, p.ligne).voie_tram & piece) == 0) outil_tram(reseau, p.colonne, p.ligne, sortie, entree, precedente);
    }
    return ok;
}

namespace {

// Ce que fait la boîte des lignes en appliquant : chaque ligne qui a des arrêts compte et
// s'inscrit dans chacun de ses arrêts, dans l'ordre du parcours.
void reinscrire_lignes(std::array<ligne, NB_LIGNES_TC>& lignes, std::vector<arret>& arrets, int32_t& nb_lignes) {
    for (std::size_t l = 0; l < lignes.size(); ++l) {
        const ligne& li = lignes[l];
        if (li.nb_arrets <= 0) continue;
        ++nb_lignes;
        for (int j = 0; j < li.nb_arrets && j < NB_MAX_ARRETS_LIGNE; ++j) {
            const int s = li.arrets[std::size_t(j)];
            if (s >= 1 && s <= int(arrets.size())) ajouter_ligne_arret(arrets[std::size_t(s - 1)], int(l) + 1);
        }
    }
}

bool remplir_ligne(ligne& li, std::span<const int> arrets, int nb_arrets_reseau) {
    if (arrets.size() > std::size_t(NB_MAX_ARRETS_LIGNE)) return false;
    for (int s : arrets)
        if (s < 1 || s > nb_arrets_reseau) return false;
    li.nb_arrets = int32_t(arrets.size());
    for (std::size_t j = 0; j < arrets.size(); ++j) li.arrets[j] = arrets[j];
    return true;
}

}  // namespace

bool definir_ligne_bus(ormelune& reseau, int numero, std::span<const int> arrets) {
    if (numero < 1 || numero > NB_LIGNES_TC) return false;
    if (!remplir_ligne(reseau.lignes_bus[std::size_t(numero - 1)], arrets, reseau.nb_arrets_bus)) return false;
    reseau.effacer_lignes_arrets_bus();
    reinscrire_lignes(reseau.lignes_bus, reseau.arrets_bus, reseau.nb_lignes_bus);
    return true;
}

bool definir_ligne_tram(ormelune& reseau, int numero, std::span<const int> arrets) {
    if (numero < 1 || numero > NB_LIGNES_TC) return false;
    if (!remplir_ligne(reseau.lignes_tram[std::size_t(numero - 1)], arrets, reseau.nb_arrets_tram)) return false;
    reseau.effacer_lignes_arrets_tram();
    reinscrire_lignes(reseau.lignes_tram, reseau.arrets_tram, reseau.nb_lignes_tram);
    return true;
}

// --- Réseaux d'exemple ---------------------------------------------------------------

namespace {

// Réseau vide aux comptes exacts : tout feu, étape et arrêt prévu est posé, sans quoi le
// contrôle d'intégrité signalerait les éléments restés libres.
std::unique_ptr<ormelune> reseau_vide(int feux, int etapes, int vehicules, int pourcentage_pietons, int arrets_bus,
                                      int arrets_tram) {
    auto reseau = std::make_unique<ormelune>(false);
    appliquer_durees_par_defaut(*reseau);
    reseau->redimensionner_feux(feux);
    reseau->redimensionner_etapes(etapes);
    reseau->redimensionner_vehicules(vehicules);
    reseau->redimensionner_pietons(vehicules * pourcentage_pietons / 100);
    reseau->redimensionner_arrets_bus(arrets_bus);
    reseau->redimensionner_arrets_tram(arrets_tram);
    return reseau;
}

// Chaque pièce doit réussir ; le premier refus rend l'exemple inutilisable.
struct chantier {
    bool ok = true;
    void exiger(bool reussi) { ok = ok && reussi; }
    void exiger_numero(int numero) { ok = ok && numero != 0; }
};

std::unique_ptr<ormelune> livrer(std::unique_ptr<ormelune> reseau, const chantier& c) {
    return c.ok ? std::move(reseau) : nullptr;
}

}  // namespace

// Petite ville : trois avenues sur trois, un carrefour central à feux, des cédez-le-passage
// en haut, en bas et aux coins, des stops à gauche et à droite.
std::unique_ptr<ormelune> construire_petite_ville() {
    auto reseau = reseau_vide(4, 6, 120, 25, 0, 0);
    ormelune& r = *reseau;
    chantier c;
    constexpr std::array<int, 3> X{30, 48, 66};
    constexpr std::array<int, 3> Y{16, 30, 44};
    c.exiger(tracer_grille(r, X, Y));
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1) continue;
            const uint8_t panneau = (j == 1) ? PRIORITE_STOP : PRIORITE_CEDEZ;
            c.exiger(signaler_carrefour(r, X[std::size_t(i)], Y[std::size_t(j)], branches_grille(i, j, 3, 3), panneau));
        }
    for (int n : poser_feux_carrefour(r, X[1], Y[1], {1, 0, false})) c.exiger_numero(n);

    constexpr std::array<point, 6> ETAPES{{{30, 22}, {67, 24}, {40, 17}, {58, 16}, {56, 45}, {38, 44}}};
    for (point p : ETAPES) c.exiger_numero(poser_etape(r, p.colonne, p.ligne));
    constexpr std::array<point, 8> PASSAGES{{{48, 37}, {49, 37}, {40, 30}, {40, 31}, {57, 30}, {57, 31}, {30, 38}, {31, 38}}};
    for (point p : PASSAGES) c.exiger(poser_passage_pietons(r, p.colonne, p.ligne));
    return livrer(std::move(reseau), c);
}

// Ville des transports : la même trame, un dépôt, huit arrêts et deux lignes de bus, une
// voie réservée aux bus, une boucle de tram qui traverse la ville avec six arrêts et deux lignes.
std::unique_ptr<ormelune> construire_ville_transports() {
    auto reseau = reseau_vide(4, 5, 120, 50, 8, 6);
    ormelune& r = *reseau;
    chantier c;
    constexpr std::array<int, 3> X{20, 48, 76};
    constexpr std::array<int, 3> Y{12, 30, 48};
    c.exiger(tracer_grille(r, X, Y));
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (i != 1 || j != 1)
                c.exiger(signaler_carrefour(r, X[std::size_t(i)], Y[std::size_t(j)], branches_grille(i, j, 3, 3), PRIORITE_CEDEZ));
    for (int n : poser_feux_carrefour(r, X[1], Y[1], {1, 0, true})) c.exiger_numero(n);

    // Raccourci des bus : de l'avenue du haut (vers l'Est) à celle du milieu (vers l'Ouest).
    c.exiger(ajouter_sortie(r, 26, 13, SUD));
    c.exiger(tracer_sens_unique(r, {26, 14}, {26, 30}));
    for (int l = 14; l <= 29; ++l) c.exiger(poser_passage_bus(r, 26, l));

    // Le tram tourne dans le sens des aiguilles d'une montre et croise deux avenues.
    constexpr std::array<point, 4> BOUCLE{{{34, 20}, {62, 20}, {62, 40}, {34, 40}}};
    c.exiger(tracer_boucle_tram(r, BOUCLE));

    struct arret_pose {
        point p;
        int d;
    };
    constexpr std::array<arret_pose, 8> ARRETS_BUS{{
        {{28, 13}, EST}, {{60, 13}, EST}, {{67, 30}, OUEST}, {{40, 30}, OUEST},
        {{30, 49}, EST}, {{60, 49}, EST}, {{55, 31}, EST}, {{40, 12}, OUEST},
    }};
    for (const arret_pose& a : ARRETS_BUS) c.exiger_numero(poser_arret_bus(r, a.p.colonne, a.p.ligne, a.d));
    constexpr std::array<arret_pose, 6> ARRETS_TRAM{{
        {{37, 20}, EST}, {{55, 20}, EST}, {{62, 33}, SUD}, {{58, 40}, OUEST}, {{41, 40}, OUEST}, {{34, 27}, NORD},
    }};
    for (const arret_pose& a : ARRETS_TRAM) c.exiger_numero(poser_arret_tram(r, a.p.colonne, a.p.ligne, a.d));
    c.exiger(poser_depot(r, 24, 50, NORD));

    constexpr std::array<int, 4> LIGNE_1{1, 2, 3, 4};
    constexpr std::array<int, 4> LIGNE_2{5, 6, 7, 8};
    c.exiger(definir_ligne_bus(r, 1, LIGNE_1));
    c.exiger(definir_ligne_bus(r, 2, LIGNE_2));
    constexpr std::array<int, 3> LIGNE_A{1, 2, 3};
    constexpr std::array<int, 3> LIGNE_B{4, 5, 6};
    c.exiger(definir_ligne_tram(r, 1, LIGNE_A));
    c.exiger(definir_ligne_tram(r, 2, LIGNE_B));

    constexpr std::array<point, 5> ETAPES{{{20, 20}, {77, 40}, {49, 24}, {48, 44}, {21, 40}}};
    for (point p : ETAPES) c.exiger_numero(poser_etape(r, p.colonne, p.ligne));
    // Passages sur les deux voies d'une avenue, et un sur la voie du tram seule.
    constexpr std::array<point, 7> PASSAGES{{{20, 38}, {21, 38}, {76, 20}, {77, 20}, {60, 30}, {60, 31}, {34, 36}}};
    for (point p : PASSAGES) c.exiger(poser_passage_pietons(r, p.colonne, p.ligne));
    return livrer(std::move(reseau), c);
}

// Grande ville : tout ce que les paramètres permettent. Sept avenues sur sept ; les
// vingt-cinq carrefours intérieurs ont quatre feux (100 feux), ceux du bord des
// cédez-le-passage. Les 81 arrêts de bus bordent les avenues horizontales, les 32 étapes
// les avenues verticales ; le tram fait le tour de la ville dans son propre couloir.
std::unique_ptr<ormelune> construire_grande_ville() {
    constexpr int NB_ETAPES = 32;
    constexpr int NB_ARRETS = 81;
    auto reseau = reseau_vide(100, NB_ETAPES, NB_ETAPES * (NB_ETAPES - 1), 50, NB_ARRETS, NB_ARRETS);
    ormelune& r = *reseau;
    chantier c;
    constexpr std::array<int, 7> X{4, 19, 34, 49, 64, 79, 94};
    constexpr std::array<int, 7> Y{4, 13, 22, 31, 40, 49, 58};
    constexpr int N = 7;
    c.exiger(tracer_grille(r, X, Y));
    for (int j = 0; j < N; ++j)
        for (int i = 0; i < N; ++i) {
            const int x = X[std::size_t(i)];
            const int y = Y[std::size_t(j)];
            if (i == 0 || j == 0 || i == N - 1 || j == N - 1) {
                c.exiger(signaler_carrefour(r, x, y, branches_grille(i, j, N, N), PRIORITE_CEDEZ));
            } else {
                // Les axes verts au départ alternent d'un carrefour à l'autre.
                for (int n : poser_feux_carrefour(r, x, y, {1, 0, (i + j) % 2 == 0})) c.exiger_numero(n);
            }
        }

    // Arrêts de bus : avenue par avenue, à l'aller vers l'Est puis au retour vers l'Ouest.
    std::vector<int> arrets_bus;
    for (int j = 0; j < N && int(arrets_bus.size()) < NB_ARRETS; ++j) {
        const int y = Y[std::size_t(j)];
        for (int i = 0; i + 1 < N && int(arrets_bus.size()) < NB_ARRETS; ++i)
            arrets_bus.push_back(poser_arret_bus(r, X[std::size_t(i)] + 7, y + 1, EST));
        for (int i = N - 2; i >= 0 && int(arrets_bus.size()) < NB_ARRETS; --i)
            arrets_bus.push_back(poser_arret_bus(r, X[std::size_t(i)] + 6, y, OUEST));
    }
    for (int n : arrets_bus) c.exiger_numero(n);
    c.exiger(poser_depot(r, X[0] + 3, Y[N - 1] + 2, NORD));

    // Étapes réparties sur les 84 tronçons de voie des avenues verticales.
    std::vector<point> places_etapes;
    for (int i = 0; i < N; ++i)
        for (int j = 0; j + 1 < N; ++j) {
            places_etapes.push_back({X[std::size_t(i)], Y[std::size_t(j)] + 5});
            places_etapes.push_back({X[std::size_t(i)] + 1, Y[std::size_t(j)] + 4});
        }
    for (int k = 0; k < NB_ETAPES; ++k) {
        const point p = places_etapes[std::size_t(k) * places_etapes.size() / NB_ETAPES];
        c.exiger_numero(poser_etape(r, p.colonne, p.ligne));
    }
    for (int i = 0; i < N; ++i)
        for (int j = 0; j + 1 < N; ++j)
            if ((i + j) % 2 == 0) {
                c.exiger(poser_passage_pietons(r, X[std::size_t(i)], Y[std::size_t(j)] + 7));
                c.exiger(poser_passage_pietons(r, X[std::size_t(i)] + 1, Y[std::size_t(j)] + 7));
            }

    // Le tram : un anneau autour de la ville, parcouru dans le sens des aiguilles d'une montre ;
    // ses côtés droits offrent 100 places d'arrêt de deux cases séparées d'une case.
    constexpr std::array<point, 4> ANNEAU{{{1, 1}, {97, 1}, {97, 61}, {1, 61}}};
    c.exiger(tracer_boucle_tram(r, ANNEAU));
    struct place_arret {
        point p;
        int d;
    };
    std::vector<place_arret> places_tram;
    for (int k = 0; 3 + 3 * k <= 96; ++k) places_tram.push_back({{2 + 3 * k, 1}, EST});
    for (int k = 0; 3 + 3 * k <= 60; ++k) places_tram.push_back({{97, 2 + 3 * k}, SUD});
    for (int k = 0; 95 - 3 * k >= 2; ++k) places_tram.push_back({{96 - 3 * k, 61}, OUEST});
    for (int k = 0; 59 - 3 * k >= 2; ++k) places_tram.push_back({{1, 60 - 3 * k}, NORD});
    for (int k = 0; k < NB_ARRETS; ++k) {
        const place_arret& a = places_tram[std::size_t(k) * places_tram.size() / NB_ARRETS];
        c.exiger_numero(poser_arret_tram(r, a.p.colonne, a.p.ligne, a.d));
    }

    // Neuf lignes de neuf arrêts chacune ; une ligne de tram dessert un arrêt sur neuf de
    // l'anneau, une ligne de bus neuf arrêts qui se suivent.
    for (int l = 0; l < NB_LIGNES_TC; ++l) {
        std::array<int, NB_MAX_ARRETS_LIGNE> arrets_ligne_bus{};
        std::array<int, NB_MAX_ARRETS_LIGNE> arrets_ligne_tram{};
        for (int m = 0; m < NB_MAX_ARRETS_LIGNE; ++m) {
            arrets_ligne_bus[std::size_t(m)] = l * NB_MAX_ARRETS_LIGNE + m + 1;
            arrets_ligne_tram[std::size_t(m)] = l + 1 + m * NB_LIGNES_TC;
        }
        c.exiger(definir_ligne_bus(r, l + 1, arrets_ligne_bus));
        c.exiger(definir_ligne_tram(r, l + 1, arrets_ligne_tram));
    }
    return livrer(std::move(reseau), c);
}

}  // namespace ormelune_edition
