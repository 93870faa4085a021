// Calcul des distances par parcours en largeur à rebours depuis chaque cible, et leur vérification.
//
// Chaque pas coûte une case : la première visite d'une case par le parcours en largeur
// donne sa distance minimale D à la cible, et la sortie d'une case P vers une voisine Q
// vaut 1 + D(Q). Pour les véhicules ordinaires (variante 0 des étapes), le parcours ne
// traverse aucun passage bus autre que la cible elle-même : un passage bus n'a jamais de
// variante 0, et une case qui n'atteint la cible qu'en en traversant un non plus.
// La case cible n'est écrite que si elle s'atteint elle-même (un anneau).
#include "engine/distances.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "model/affichage.hpp"

namespace ormelune_core {

namespace {

constexpr const char* TEXTE_CALCUL_ETAPES = "Calcul des distances aux étapes...";
constexpr const char* TEXTE_CALCUL_ARRETS_BUS = "Calcul des distances aux arrêts de bus...";
constexpr const char* TEXTE_CALCUL_ARRETS_TRAM = "Calcul des distances aux arrêts de tram...";
constexpr const char* FORMAT_COMPTEUR = "%d/%d";
constexpr const char* FORMAT_ETAT_INDEFINIE = "La case (%d, %d) a une distance %s indéfinie.";
constexpr const char* FORMAT_MESSAGE_INDEFINIE = "Le réseau n'est pas connexe : une distance %s n'a pas pu être définie !";
constexpr const char* AVERTISSEMENT_PASSAGES_BUS =
    "\n\nATTENTION ! S'il y a des zones où seuls les bus et les véhicules prioritaires peuvent passer, "
    "TOUTES CES ZONES DOIVENT ÊTRE DÉFINIES COMME PASSAGE RÉSERVÉ AUX BUS.\n"
    "En d'autres termes, il ne doit pas y avoir de zones non réservées aux bus isolées par des zones "
    "réservées aux bus.";
constexpr std::array<const char*, 4> MOTS_GENRE{"", "à une étape", "à un arrêt de bus", "à un arrêt de tram"};

bool dans_la_grille(int colonne, int ligne) {
    return colonne >= 0 && colonne < NB_COLONNES && ligne >= 0 && ligne < NB_LIGNES;
}

template <typename E>
bool defini(const E& e) {
    return dans_la_grille(e.abscisse, e.ordonnee);
}

int indice_case(int colonne, int ligne) { return colonne * NB_LIGNES + ligne; }

// Voisines de chaque case par direction 1..4 (indice 0 inutilisé), grille torique.
using table_voisines = std::array<std::array<int32_t, 5>, NB_CASES>;

const table_voisines& voisines() {
    static const table_voisines table = [] {
        table_voisines t{};
        for (int c = 0; c < NB_COLONNES; ++c)
            for (int l = 0; l < NB_LIGNES; ++l)
                for (int d = 1; d <= 4; ++d)
                    t[std::size_t(indice_case(c, l))][std::size_t(d)] = indice_case(colonne_voisine(c, d), ligne_voisine(l, d));
        return t;
    }();
    return table;
}

// Une table absente ou d'une autre forme (comptes changés depuis l'allocation) n'est ni lue ni écrite.
bool dans_la_table(const table_case& t, int ligne, int colonne, int k) {
    return t.presente() && ligne < t.lignes() && colonne < t.colonnes() && k < t.largeur();
}

void abaisser(table_case& t, int ligne, int colonne, int k, int32_t valeur) {
    if (!dans_la_table(t, ligne, colonne, k)) return;
    int32_t& v = t(ligne, colonne, k);
    if (valeur < v) v = valeur;
}

int32_t lire(const table_case& t, int ligne, int colonne, int k) {
    return dans_la_table(t, ligne, colonne, k) ? t(ligne, colonne, k) : DISTANCE_INDEFINIE;
}

// File et marques réutilisées d'une cible à l'autre : aucune allocation par pas.
// Les états sont des cases (route) ou des couples case × côté de sortie (tram).
class parcours {
public:
    parcours() : marque_(std::size_t(NB_CASES) * 4, 0), distance_(std::size_t(NB_CASES) * 4, 0), file_(std::size_t(NB_CASES) * 4, 0) {}

    void recommencer() {
        if (++generation_ == 0) {
            std::fill(marque_.begin(), marque_.end(), 0u);
            generation_ = 1;
        }
        debut_ = fin_ = 0;
    }
    // Faux si l'état était déjà atteint : sa première distance est la plus courte.
    bool atteindre(int etat, int32_t distance) {
        if (marque_[std::size_t(etat)] == generation_) return false;
        marque_[std::size_t(etat)] = generation_;
        distance_[std::size_t(etat)] = distance;
        file_[std::size_t(fin_++)] = etat;
        return true;
    }
    bool vide() const { return debut_ == fin_; }
    int suivant() { return file_[std::size_t(debut_++)]; }
    int32_t distance(int etat) const { return distance_[std::size_t(etat)]; }

private:
    std::vector<uint32_t> marque_;
    std::vector<int32_t> distance_;
    std::vector<int32_t> file_;
    uint32_t generation_ = 0;
    int debut_ = 0;
    int fin_ = 0;
};

// Parcours à rebours sur la route depuis la case cible. Avec ordinaires_seuls, les passages
// bus ne sont ni écrits ni traversés. Écrit dans (table, ligne, rang de sortie, k).
void parcourir_route(ormelune& reseau, parcours& p, int cible, table_case voie::*champ, int ligne, int k,
                     bool ordinaires_seuls) {
    const table_voisines& vois = voisines();
    p.recommencer();
    p.atteindre(cible, 0);
    while (!p.vide()) {
        const int x = p.suivant();
        const int32_t suite = p.distance(x) + 1;
        for (int i = 1; i <= 4; ++i) {
            const int n = vois[std::size_t(x)][std::size_t(i)];
            voie& vn = reseau.cases[std::size_t(n)];
            const int o = opposee(i);
            if (!(vn.directions & bit_direction(o))) continue;
            if (ordinaires_seuls && vn.passage_bus) continue;
            abaisser(vn.*champ, ligne, vn.rang_sortie(o), k, suite);
            p.atteindre(n, suite);
        }
    }
}

// Parcours à rebours sur la voie de tram. L'état (case, côté h) est une case quittée par
// le côté h ; à la tête de l'arrêt, toute pièce mène à la cible, quel que soit le côté.
void parcourir_tram(ormelune& reseau, parcours& p, int tete, int arret) {
    const table_voisines& vois = voisines();
    auto etendre = [&](int x, int h, int32_t valeur) {
        const voie& vx = reseau.cases[std::size_t(x)];
        for (int i = 1; i <= 4; ++i) {
            if (!vx.voie_tram_relie(h == 0 ? 0 : i, h == 0 ? i : h)) continue;
            const int n = vois[std::size_t(x)][std::size_t(i)];
            voie& vn = reseau.cases[std::size_t(n)];
            const int o = opposee(i);
            if (!vn.voie_tram_relie(0, o)) continue;
            if (p.atteindre(n * 4 + o - 1, valeur + 1))
                abaisser(vn.distances_arrets_tram, arret, vn.rang_sortie_tram(0, o), 0, valeur + 1);
        }
    };
    p.recommencer();
    etendre(tete, 0, 0);
    while (!p.vide()) {
        const int etat = p.suivant();
        etendre(etat / 4, etat % 4 + 1, p.distance(etat));
    }
}

void afficher_compteur(int i, int n) {
    char tampon[32];
    std::snprintf(tampon, sizeof tampon, FORMAT_COMPTEUR, i, n);
    affichage().texte_etat(3, tampon);
}

std::string avec_mot_genre(const char* format, int genre, int colonne = 0, int ligne = 0, bool avec_case = false) {
    const char* mot = MOTS_GENRE[std::size_t(genre >= 1 && genre <= 3 ? genre : 0)];
    char tampon[512];
    if (avec_case)
        std::snprintf(tampon, sizeof tampon, format, colonne, ligne, mot);
    else
        std::snprintf(tampon, sizeof tampon, format, mot);
    return tampon;
}

}  // namespace

void calculer_distances(ormelune& reseau) {
    parcours p;

    affichage().texte_etat(0, TEXTE_CALCUL_ETAPES);
    for (int i = 0; i < reseau.nb_etapes; ++i) {
        afficher_compteur(i + 1, reseau.nb_etapes);
        if (i >= int(reseau.etapes.size()) || !defini(reseau.etapes[std::size_t(i)])) continue;
        const etape& e = reseau.etapes[std::size_t(i)];
        const int cible = indice_case(e.abscisse, e.ordonnee);
        parcourir_route(reseau, p, cible, &voie::distances_etapes, i, 1, false);
        parcourir_route(reseau, p, cible, &voie::distances_etapes, i, 0, true);
    }

    affichage().texte_etat(0, TEXTE_CALCUL_ARRETS_BUS);
    for (int i = 0; i < reseau.nb_arrets_bus; ++i) {
        afficher_compteur(i + 1, reseau.nb_arrets_bus);
        if (i >= int(reseau.arrets_bus.size()) || !defini(reseau.arrets_bus[std::size_t(i)])) continue;
        const arret& a = reseau.arrets_bus[std::size_t(i)];
        parcourir_route(reseau, p, indice_case(a.abscisse, a.ordonnee), &voie::distances_arrets_bus, i, 0, false);
    }

    affichage().texte_etat(0, TEXTE_CALCUL_ARRETS_TRAM);
    for (int i = 0; i < reseau.nb_arrets_tram; ++i) {
        afficher_compteur(i + 1, reseau.nb_arrets_tram);
        if (i >= int(reseau.arrets_tram.size()) || !defini(reseau.arrets_tram[std::size_t(i)])) continue;
        const arret& a = reseau.arrets_tram[std::size_t(i)];
        parcourir_tram(reseau, p, indice_case(a.abscisse, a.ordonnee), i);
    }
}

bool verifier_distances(ormelune& reseau, int& genre) {
    auto arret_defini = [](const std::vector<arret>& arrets, int i) {
        return i < int(arrets.size()) && defini(arrets[std::size_t(i)]);
    };
    auto echec = [&](const voie& v, int g) {
        genre = g;
        reseau.abscisse_distance_indefinie = v.abscisse;
        reseau.ordonnee_distance_indefinie = v.ordonnee;
        return false;
    };
    for (const voie& v : reseau.cases) {
        const int nb_sorties = v.nb_sorties();
        for (int k = 0; k < nb_sorties; ++k) {
            // Derrière un passage bus, ou sur lui, seuls les prioritaires peuvent passer.
            const bool prioritaires_seuls = v.passage_bus || reseau.case_voisine(v, v.direction_sortie(k)).passage_bus;
            for (int s = 0; s < reseau.nb_etapes; ++s) {
                if (lire(v.distances_etapes, s, k, 1) >= DISTANCE_INDEFINIE) return echec(v, GENRE_DISTANCE_ETAPE);
                if (!prioritaires_seuls && lire(v.distances_etapes, s, k, 0) >= DISTANCE_INDEFINIE)
                    return echec(v, GENRE_DISTANCE_ETAPE);
            }
            for (int b = 0; b < reseau.nb_arrets_bus; ++b)
                if (arret_defini(reseau.arrets_bus, b) && lire(v.distances_arrets_bus, b, k, 0) >= DISTANCE_INDEFINIE)
                    return echec(v, GENRE_DISTANCE_ARRET_BUS);
        }
        const int nb_sorties_tram = v.nb_sorties_tram(0);
        for (int k = 0; k < nb_sorties_tram; ++k)
            for (int t = 0; t < reseau.nb_arrets_tram; ++t)
                if (arret_defini(reseau.arrets_tram, t) && lire(v.distances_arrets_tram, t, k, 0) >= DISTANCE_INDEFINIE)
                    return echec(v, GENRE_DISTANCE_ARRET_TRAM);
    }
    return true;
}

std::string texte_etat_distance_indefinie(int colonne, int ligne, int genre) {
    return avec_mot_genre(FORMAT_ETAT_INDEFINIE, genre, colonne, ligne, true);
}

std::string texte_message_distance_indefinie(int genre) {
    std::string texte = avec_mot_genre(FORMAT_MESSAGE_INDEFINIE, genre);
    if (genre == GENRE_DISTANCE_ETAPE) texte += AVERTISSEMENT_PASSAGES_BUS;
    return texte;
}

}  // namespace ormelune_core
