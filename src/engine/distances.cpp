// Calcul des distances par parcours en largeur à rebours depuis chaque cible, et leur vérification.
//
// Chaque pas coûte une case : la première visite d'une case par le parcours en largeur
// donne sa distance minimale D à la cible, et la sortie d'une case P vers une voisine Q
// vaut 1 + D(Q). Pour les véhicules ordinaires (variante 0 des étapes), le parcours ne
// traverse aucun passage bus autre que la cible elle-même : un passage bus n'a jamais de
// variante 0, et une case qui n'atteint la cible qu'en en traversant un non plus.
// La case cible n'a de valeur que si elle s'atteint elle-même (un anneau).
//
// Les parcours d'un bloc de cibles remplissent des tableaux plats par cible ; les tables
// des cases, dispersées en mémoire, sont ensuite écrites en un seul passage, case par case.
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

// Pour chaque voie de tram possible et chaque côté d'entrée 0..4, les côtés de sortie
// reliés (bit d), tirés de voie_tram_relie une fois pour toutes.
using table_tram = std::array<std::array<uint8_t, 5>, 64>;

const table_tram& sorties_reliees() {
    static const table_tram table = [] {
        table_tram t{};
        voie v;
        for (int masque = 0; masque < 64; ++masque) {
            v.voie_tram = static_cast<uint8_t>(masque);
            for (int entree = 0; entree <= 4; ++entree)
                for (int sortie = 1; sortie <= 4; ++sortie)
                    if (v.voie_tram_relie(entree, sortie))
                        t[std::size_t(masque)][std::size_t(entree)] = static_cast<uint8_t>(t[std::size_t(masque)][std::size_t(entree)] | (1u << sortie));
        }
        return t;
    }();
    return table;
}

bool relie(const voie& v, int entree, int sortie) {
    return (sorties_reliees()[v.voie_tram & 0x3F][std::size_t(entree)] >> sortie) & 1u;
}

// Ce que les parcours lisent de chaque case, serré en octets pour rester en cache.
struct carte_reseau {
    std::array<uint8_t, NB_CASES> directions{};
    std::array<uint8_t, NB_CASES> passage_bus{};
    std::array<uint8_t, NB_CASES> voie_tram{};

    explicit carte_reseau(const ormelune& reseau) {
        for (int x = 0; x < NB_CASES; ++x) {
            const voie& v = reseau.cases[std::size_t(x)];
            directions[std::size_t(x)] = v.directions;
            passage_bus[std::size_t(x)] = v.passage_bus;
            voie_tram[std::size_t(x)] = static_cast<uint8_t>(v.voie_tram & 0x3F);
        }
    }
};

// Une table absente ou d'une autre forme (comptes changés depuis l'allocation) n'est ni lue ni écrite.
bool dans_la_table(const table_distances& t, int ligne, int colonne, int k) {
    return t.presente() && ligne < t.lignes() && colonne < t.colonnes() && k < t.largeur();
}

int32_t lire(const table_distances& t, int ligne, int colonne, int k) {
    return dans_la_table(t, ligne, colonne, k) ? t(ligne, colonne, k) : DISTANCE_INDEFINIE;
}

// Les distances d'un parcours tiennent sur 16 bits, comme celles des tables : au plus 4 × 6237
// états, moins que DISTANCE_INDEFINIE, qui marque l'état non atteint.
using distance_courte = table_distances::type_valeur;
constexpr distance_courte NON_ATTEINT = DISTANCE_INDEFINIE;

// Comme la relaxation, on n'écrit qu'une amélioration.
void abaisser(distance_courte& valeur, int nouvelle) {
    if (nouvelle < valeur) valeur = static_cast<distance_courte>(nouvelle);
}

// États : une case (route) ou un couple case × côté de sortie, d'indice 4 × case + côté − 1 (tram).
constexpr int NB_ETATS = NB_CASES * 4;
// Nombre de parcours gardés avant d'écrire les tables : borne la mémoire de travail.
constexpr int BLOC = 32;

class espace_calcul {
public:
    explicit espace_calcul(const ormelune& reseau)
        : carte(reseau), file_(std::size_t(NB_ETATS)), distances_(std::size_t(BLOC) * NB_ETATS) {}

    const carte_reseau carte;

    distance_courte* rang(int r) { return distances_.data() + std::size_t(r) * NB_ETATS; }
    std::vector<int32_t>& file() { return file_; }

private:
    std::vector<int32_t> file_;
    std::vector<distance_courte> distances_;
};

// Distances à rebours sur la route ; avec ordinaires_seuls, les passages bus (hors cible) sont exclus.
void parcourir_route(espace_calcul& espace, int cible, bool ordinaires_seuls, distance_courte* d) {
    const table_voisines& vois = voisines();
    const carte_reseau& carte = espace.carte;
    std::fill(d, d + NB_CASES, NON_ATTEINT);
    std::vector<int32_t>& file = espace.file();
    int debut = 0;
    int fin = 0;
    d[cible] = 0;
    file[std::size_t(fin++)] = cible;
    while (debut < fin) {
        const int x = file[std::size_t(debut++)];
        const distance_courte suite = static_cast<distance_courte>(d[x] + 1);
        for (int i = 1; i <= 4; ++i) {
            const int n = vois[std::size_t(x)][std::size_t(i)];
            if (!(carte.directions[std::size_t(n)] & bit_oppose(i)) || d[n] != NON_ATTEINT) continue;
            if (ordinaires_seuls && carte.passage_bus[std::size_t(n)]) continue;
            d[n] = suite;
            file[std::size_t(fin++)] = n;
        }
    }
}

// Distances à rebours sur la voie de tram, par état (case quittée par le côté h). À la tête
// de l'arrêt, toute pièce mène à la cible, par quelque côté qu'on y entre.
void parcourir_tram(espace_calcul& espace, int tete, distance_courte* d) {
    const table_voisines& vois = voisines();
    const table_tram& reliees = sorties_reliees();
    const carte_reseau& carte = espace.carte;
    std::fill(d, d + NB_ETATS, NON_ATTEINT);
    std::vector<int32_t>& file = espace.file();
    int debut = 0;
    int fin = 0;
    auto etendre = [&](int x, int h, int valeur) {
        const auto& depuis_x = reliees[carte.voie_tram[std::size_t(x)]];
        for (int i = 1; i <= 4; ++i) {
            // Entrée par i, sortie par h ; à la tête (h = 0), toute pièce touchant i.
            if (!(h == 0 ? (depuis_x[0] >> i) & 1u : (depuis_x[std::size_t(i)] >> h) & 1u)) continue;
            const int n = vois[std::size_t(x)][std::size_t(i)];
            const int o = opposee(i);
            const int etat = n * 4 + o - 1;
            if (!((reliees[carte.voie_tram[std::size_t(n)]][0] >> o) & 1u) || d[etat] != NON_ATTEINT) continue;
            d[etat] = static_cast<distance_courte>(valeur + 1);
            file[std::size_t(fin++)] = etat;
        }
    };
    etendre(tete, 0, 0);
    while (debut < fin) {
        const int etat = file[std::size_t(debut++)];
        etendre(etat / 4, etat % 4 + 1, d[etat]);
    }
}

// Étapes premiere .. premiere + nb − 1 : le rang 2j tient la variante 0 de la j-ième, 2j + 1 la variante 1.
void ecrire_etapes(ormelune& reseau, espace_calcul& espace, int premiere, int nb) {
    const table_voisines& vois = voisines();
    for (int x = 0; x < NB_CASES; ++x) {
        voie& v = reseau.cases[std::size_t(x)];
        table_distances& t = v.distances_etapes;
        if (!t.presente() || t.largeur() < 2) continue;
        const int nb_sorties = std::min(v.nb_sorties(), t.colonnes());
        std::array<int, 4> suivantes{};
        for (int k = 0; k < nb_sorties; ++k) suivantes[std::size_t(k)] = vois[std::size_t(x)][std::size_t(v.direction_sortie(k))];
        const int derniere = std::min(premiere + nb, t.lignes());
        for (int s = premiere; s < derniere; ++s) {
            const distance_courte* d0 = espace.rang(2 * (s - premiere));
            const distance_courte* d1 = espace.rang(2 * (s - premiere) + 1);
            distance_courte* paires = &t(s, 0, 0);
            for (int k = 0; k < nb_sorties; ++k) {
                const int n = suivantes[std::size_t(k)];
                if (d1[n] != NON_ATTEINT) abaisser(paires[2 * k + 1], d1[n] + 1);
                if (!v.passage_bus && d0[n] != NON_ATTEINT) abaisser(paires[2 * k], d0[n] + 1);
            }
        }
    }
}

void ecrire_arrets_bus(ormelune& reseau, espace_calcul& espace, int premier, int nb) {
    const table_voisines& vois = voisines();
    for (int x = 0; x < NB_CASES; ++x) {
        voie& v = reseau.cases[std::size_t(x)];
        table_distances& t = v.distances_arrets_bus;
        if (!t.presente()) continue;
        const int nb_sorties = std::min(v.nb_sorties(), t.colonnes());
        std::array<int, 4> suivantes{};
        for (int k = 0; k < nb_sorties; ++k) suivantes[std::size_t(k)] = vois[std::size_t(x)][std::size_t(v.direction_sortie(k))];
        const int dernier = std::min(premier + nb, t.lignes());
        for (int b = premier; b < dernier; ++b) {
            const distance_courte* d = espace.rang(b - premier);
            distance_courte* ligne = &t(b, 0);
            for (int k = 0; k < nb_sorties; ++k) {
                const int n = suivantes[std::size_t(k)];
                if (d[n] != NON_ATTEINT) abaisser(ligne[k], d[n] + 1);
            }
        }
    }
}

void ecrire_arrets_tram(ormelune& reseau, espace_calcul& espace, int premier, int nb) {
    for (int x = 0; x < NB_CASES; ++x) {
        voie& v = reseau.cases[std::size_t(x)];
        table_distances& t = v.distances_arrets_tram;
        if (!t.presente()) continue;
        std::array<int, 4> etats{};
        int nb_sorties = 0;
        for (int h = 1; h <= 4 && nb_sorties < t.colonnes(); ++h)
            if (relie(v, 0, h)) etats[std::size_t(nb_sorties++)] = x * 4 + h - 1;
        const int dernier = std::min(premier + nb, t.lignes());
        for (int a = premier; a < dernier; ++a) {
            const distance_courte* d = espace.rang(a - premier);
            distance_courte* ligne = &t(a, 0);
            for (int k = 0; k < nb_sorties; ++k) {
                const int etat = etats[std::size_t(k)];
                if (d[etat] != NON_ATTEINT) abaisser(ligne[k], d[etat]);
            }
        }
    }
}

void afficher_compteur(const ormelune& reseau, int i, int n) {
    char tampon[32];
    std::snprintf(tampon, sizeof tampon, FORMAT_COMPTEUR, i, n);
    reseau.affichage().texte_etat(3, tampon);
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
    espace_calcul espace(reseau);

    reseau.affichage().texte_etat(0, TEXTE_CALCUL_ETAPES);
    for (int premiere = 0; premiere < reseau.nb_etapes; premiere += BLOC / 2) {
        const int nb = std::min(BLOC / 2, reseau.nb_etapes - premiere);
        for (int j = 0; j < nb; ++j) {
            const int i = premiere + j;
            afficher_compteur(reseau, i + 1, reseau.nb_etapes);
            distance_courte* d0 = espace.rang(2 * j);
            distance_courte* d1 = espace.rang(2 * j + 1);
            if (i >= int(reseau.etapes.size()) || !defini(reseau.etapes[std::size_t(i)])) {
                std::fill(d0, d0 + NB_CASES, NON_ATTEINT);
                std::fill(d1, d1 + NB_CASES, NON_ATTEINT);
                continue;
            }
            const etape& e = reseau.etapes[std::size_t(i)];
            const int cible = indice_case(e.abscisse, e.ordonnee);
            parcourir_route(espace, cible, true, d0);
            parcourir_route(espace, cible, false, d1);
        }
        ecrire_etapes(reseau, espace, premiere, nb);
    }

    reseau.affichage().texte_etat(0, TEXTE_CALCUL_ARRETS_BUS);
    for (int premier = 0; premier < reseau.nb_arrets_bus; premier += BLOC) {
        const int nb = std::min(BLOC, reseau.nb_arrets_bus - premier);
        for (int j = 0; j < nb; ++j) {
            const int i = premier + j;
            afficher_compteur(reseau, i + 1, reseau.nb_arrets_bus);
            distance_courte* d = espace.rang(j);
            if (i >= int(reseau.arrets_bus.size()) || !defini(reseau.arrets_bus[std::size_t(i)])) {
                std::fill(d, d + NB_CASES, NON_ATTEINT);
                continue;
            }
            const arret& a = reseau.arrets_bus[std::size_t(i)];
            parcourir_route(espace, indice_case(a.abscisse, a.ordonnee), false, d);
        }
        ecrire_arrets_bus(reseau, espace, premier, nb);
    }

    reseau.affichage().texte_etat(0, TEXTE_CALCUL_ARRETS_TRAM);
    for (int premier = 0; premier < reseau.nb_arrets_tram; premier += BLOC) {
        const int nb = std::min(BLOC, reseau.nb_arrets_tram - premier);
        for (int j = 0; j < nb; ++j) {
            const int i = premier + j;
            afficher_compteur(reseau, i + 1, reseau.nb_arrets_tram);
            distance_courte* d = espace.rang(j);
            if (i >= int(reseau.arrets_tram.size()) || !defini(reseau.arrets_tram[std::size_t(i)])) {
                std::fill(d, d + NB_ETATS, NON_ATTEINT);
                continue;
            }
            const arret& a = reseau.arrets_tram[std::size_t(i)];
            parcourir_tram(espace, indice_case(a.abscisse, a.ordonnee), d);
        }
        ecrire_arrets_tram(reseau, espace, premier, nb);
    }
}

bool verifier_distances(ormelune& reseau, int& genre) {
    auto arret_defini = [](const std::vector<arret>& arrets, int i) {
        return i < int(arrets.size()) && defini(arrets[std::size_t(i)]);
    };
    auto echec = [&](const voie& v, int g) {
        genre = g;
        const int i = reseau.indice_case(v);
        reseau.abscisse_distance_indefinie = i / NB_LIGNES;
        reseau.ordonnee_distance_indefinie = i % NB_LIGNES;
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
