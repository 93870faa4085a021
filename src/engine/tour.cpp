// Le tour, étape par étape.
#include "engine/tour.hpp"

#include <array>
#include <bit>
#include <utility>

#include "engine/bus.hpp"
#include "engine/feux.hpp"
#include "engine/passages.hpp"
#include "engine/pietons.hpp"
#include "engine/preparation.hpp"
#include "engine/trams.hpp"
#include "engine/vehicules.hpp"
#include "model/affichage.hpp"

namespace ormelune_core {

namespace {

template <typename E>
bool a_position(const E& e) {
    return e.abscisse >= 0 && e.ordonnee >= 0;
}

std::size_t indice(int colonne, int ligne) { return std::size_t(colonne * NB_LIGNES + ligne); }

// Cases marquées pour une passe, un bit par case, parcourues dans l'ordre de la grille (colonne
// puis ligne). Les mots appartiennent au réseau : un tour n'alloue rien.
class marques_cases {
public:
    explicit marques_cases(marques_grille& mots) : mots_(mots) {}

    void marquer(std::size_t i) { mots_[i / 64] |= uint64_t{1} << (i % 64); }
    void marquer_si(std::size_t i, bool oui) { mots_[i / 64] |= uint64_t{oui} << (i % 64); }
    void effacer() { mots_.fill(0); }

    // Appelle « traiter » sur chaque case marquée, dans l'ordre, et efface les marques.
    template <typename Traiter>
    void vider(Traiter traiter) {
        for (std::size_t m = 0; m < mots_.size(); ++m) {
            while (mots_[m] != 0) {
                const std::size_t bit = std::size_t(std::countr_zero(mots_[m]));
                mots_[m] &= mots_[m] - 1;
                traiter(m * 64 + bit);
            }
        }
    }

private:
    marques_grille& mots_;
};

// Une voiture dont la direction est à choisir au tour suivant (voir choisir_directions_voitures).
constexpr int32_t A_CHOISIR = -2;

// Seules les cases qui portent des piétons au début de la passe ont à bouger : une case qui en
// reçoit pendant la passe ne reçoit que des piétons qui ont déjà agi ce tour. Une case dont les
// piétons sont tous inactifs (le tiers d'entre eux attend à un arrêt) ou endormis devant une voie
// sans passage n'est pas visitée : sa visite n'aurait rien changé, et sans fenêtre la case n'est
// pas même lue ; avec une fenêtre, elle est redessinée comme la visite l'aurait fait. La grille
// est tenue de sorte qu'un piéton posé figure dans sa case et que chaque piéton d'une case y est
// posé.
void passe_pietons(ormelune& reseau, bool suite) {
    // Le tour où chaque piéton redevient actif, noté à chaque changement de son état, épargne de
    // réévaluer à chaque tour l'attente de chacun ; il est relevé quand le tour ne suit pas le
    // précédent ou que les réglages dont il dépend ont changé.
    std::vector<int32_t>& activite = reseau.activite_pietons;
    const std::array<int32_t, 6> reglages = reglages_activite(reseau);
    if (!suite || activite.size() != reseau.pietons.size() || reseau.reglages_activite != reglages) {
        activite.resize(reseau.pietons.size());
        for (const pieton& p : reseau.pietons) noter_activite(reseau, p);
        reseau.reglages_activite = reglages;
    }
    // Les marques sont locales à la passe : sur la pile, le compilateur les sait distinctes du
    // réseau et garde la boucle serrée (dans le réseau, le tour était de 5 % plus long).
    marques_grille mots{};
    marques_cases m(mots);
    const bool fenetre = reseau.affichage_present();
    const int32_t tour = reseau.tour;
    for (std::size_t k = 0; k < reseau.pietons.size(); ++k) {
        const pieton& p = reseau.pietons[k];
        // Sans saut qui dépende du piéton : d'un piéton à l'autre, l'issue ne se prévoit pas. Un
        // piéton à bord (hors de la grille) marque la case 0 d'un bit nul.
        const bool pose = (unsigned(p.abscisse) < unsigned(NB_COLONNES)) & (unsigned(p.ordonnee) < unsigned(NB_LIGNES));
        const std::size_t i = std::size_t(int64_t(p.abscisse) * NB_LIGNES + p.ordonnee) * std::size_t(pose);
        const bool actif = activite[k] <= tour;
        m.marquer_si(i, pose & actif);
        if (fenetre && pose && !actif) reseau.redessiner(reseau.cases[i], false);
    }
    m.vider([&](std::size_t i) {
        voie& x = reseau.cases[i];
        if (x.nb_pietons != 0) deplacer_pietons_case(reseau, x);
    });
}

// La case « cible », visée par un véhicule tourné dans la direction d.
void marquer_case_visee(ormelune& reseau, marques_cases& m, std::size_t cible, int d) {
    m.marquer(cible);
    reseau.provenances_cibles[cible] |= bit_direction(opposee(d));
}

// Un véhicule sur la grille (et non une voiture qui attend sur son étape sans y être inscrite)
// vise la case voisine dans sa direction. En ligne : appelée pour chaque véhicule à chaque tour.
// Rend la case marquée, -1 sans marque.
template <typename V>
[[gnu::always_inline]] inline int32_t marquer_cible(ormelune& reseau, marques_cases& m, const V& v, int32_t voie::*occupant) {
    if (!a_position(v) || v.abscisse >= NB_COLONNES || v.ordonnee >= NB_LIGNES) return -1;
    if (v.direction < 1 || v.direction > 4) return -1;
    if (reseau.cellule(v.abscisse, v.ordonnee).*occupant != v.numero) return -1;
    const std::size_t cible = std::size_t(indice_voisin(int(indice(v.abscisse, v.ordonnee)), v.direction));
    marquer_case_visee(reseau, m, cible, v.direction);
    return int32_t(cible);
}

// Une case ne peut recevoir qu'un véhicule tourné vers elle, et seulement si elle est libre : la
// première passe ne visite que ces cases, les autres n'ayant ni candidat ni porte de vitesse à
// consulter, et la seconde que celles qui ont reçu un entrant. Les cases visées, avec les côtés
// d'où elles le sont, ont été marquées à la fin du tour précédent, quand chaque véhicule
// choisissait sa direction (sa case était alors en cache) ; faute de marques de ce tour-là, elles
// sont relevées ici. Les marques d'entrée sont effacées après la seconde passe, comme la première
// passe du tour suivant l'aurait fait.
void passes_vehicules(ormelune& reseau, bool suite) {
    marques_cases m(reseau.cibles_marquees);
    if (!suite) {
        m.effacer();
        reseau.provenances_cibles.fill(0);
        for (const vehicule& c : reseau.vehicules) marquer_cible(reseau, m, c, &voie::num_vehicule);
        for (const bus& b : reseau.les_bus) marquer_cible(reseau, m, b, &voie::num_bus);
        for (const tram& t : reseau.trams) marquer_cible(reseau, m, t, &voie::num_tram);
    }
    reseau.tour_des_cibles = INT32_MIN;
    // Les cases qui ont reçu un entrant, dans l'ordre de la grille, entre les deux passes ; seules
    // les « nombre » premières sont lues.
    std::array<uint16_t, NB_CASES> liste;
    std::size_t nombre = 0;
    m.vider([&](std::size_t i) {
        voie& x = reseau.cases[i];
        const unsigned provenances = std::exchange(reseau.provenances_cibles[i], uint8_t{0});
        // Une file d'attente vise des cases occupées : la première passe n'y aurait rien à faire.
        if (!peut_recevoir(x)) return;
        choisir_entrants(reseau, x, provenances);
        if ((x.num_vehicule_entrant | x.num_bus_entrant | x.num_tram_entrant) != 0) liste[nombre++] = static_cast<uint16_t>(i);
    });
    lot_statistiques lot;
    for (std::size_t k = 0; k < nombre; ++k) {
        voie& x = reseau.cases[liste[k]];
        effectuer_deplacements(reseau, x, lot);
        x.num_vehicule_entrant = x.num_bus_entrant = x.num_tram_entrant = 0;
    }
    lot.appliquer();
}

// Chaque voiture en jeu choisit sa direction et marque aussitôt la case qu'elle vise, pour la
// première passe du tour suivant. Les voitures arrivées (la moitié en moyenne sur une partie)
// sortent de la liste : les relire coûtait, à chaque tour, une lecture et un saut mal prédit.
//
// Une voiture sur une case d'une seule sortie qui n'a ni bougé ni quitté son étape ce tour-ci (la
// plupart : elles attendent en file) choisirait la même sortie et marquerait la même case qu'au
// tour précédent : la case marquée est reprise de ce tour-là, sans relire la case de la voiture.
void choisir_directions_voitures(ormelune& reseau, bool suite, marques_cases& cibles_suivantes) {
    std::vector<int32_t>& en_jeu = reseau.voitures_en_jeu;
    std::vector<int32_t>& reprises = reseau.cibles_voitures;
    if (!suite || reprises.size() != reseau.vehicules.size()) {
        en_jeu.clear();
        for (std::size_t k = 0; k < reseau.vehicules.size(); ++k)
            if (a_position(reseau.vehicules[k])) en_jeu.push_back(int32_t(k));
        reprises.assign(reseau.vehicules.size(), A_CHOISIR);
    }
    const int32_t tour = reseau.tour;
    std::size_t gardees = 0;
    for (const int32_t k : en_jeu) {
        vehicule& c = reseau.vehicules[std::size_t(k)];
        if (!a_position(c)) continue;
        en_jeu[gardees++] = k;
        int32_t& reprise = reprises[std::size_t(k)];
        if (reprise != A_CHOISIR && c.tour_deplacement != tour && c.tour_sortie != tour) {
            if (reprise >= 0) marquer_case_visee(reseau, cibles_suivantes, std::size_t(reprise), c.direction);
            continue;
        }
        const bool sortie_unique = choisir_direction_vehicule(reseau, c);
        const int32_t cible = marquer_cible(reseau, cibles_suivantes, c, &voie::num_vehicule);
        reprise = sortie_unique ? cible : A_CHOISIR;
    }
    en_jeu.resize(gardees);
}

}  // namespace

void executer_tour(ormelune& reseau) {
    reseau.tour_en_cours = 1;
    reseau.nb_deplaces = 0;
    // Les états dérivés du dernier tour (marques, voitures en jeu et cases reprises, tours
    // d'activité des piétons) ne valent que pour le suivant ; tout autre tour les relève.
    const bool suite = reseau.tour_des_cibles == reseau.tour - 1;

    passe_pietons(reseau, suite);
    passes_vehicules(reseau, suite);

    for (feu& f : reseau.feux) avancer_feu(reseau, f);
    for (feu& f : reseau.feux) appliquer_feu(reseau, f);

    for (const etape& e : reseau.etapes) faire_partir_vehicule(reseau, e);
    sortir_bus_depot(reseau);

    // Chaque véhicule marque aussitôt la case qu'il vise, pour la première passe du tour suivant.
    marques_cases cibles_suivantes(reseau.cibles_marquees);
    choisir_directions_voitures(reseau, suite, cibles_suivantes);
    for (bus& b : reseau.les_bus)
        if (a_position(b)) {
            choisir_direction_bus(reseau, b);
            marquer_cible(reseau, cibles_suivantes, b, &voie::num_bus);
        }
    for (tram& t : reseau.trams)
        if (a_position(t)) {
            choisir_direction_tram(reseau, t);
            marquer_cible(reseau, cibles_suivantes, t, &voie::num_tram);
        }
    reseau.tour_des_cibles = reseau.tour;

    // Les voitures prioritaires changent de gyrophare à chaque tour.
    if (reseau.affichage_present() && reseau.nb_etapes > 0) {
        const int pas = (reseau.nb_vehicules / reseau.nb_etapes) / 2;
        for (int i = 0; i < 2 * reseau.nb_etapes; ++i) {
            const std::size_t k = std::size_t(i) * std::size_t(pas);
            if (k >= reseau.vehicules.size()) continue;
            const vehicule& c = reseau.vehicules[k];
            if (a_position(c)) reseau.RedessinerCase(c.abscisse, c.ordonnee, false);
        }
    }
    if (reseau.affichage_present()) {
        for (const bus& b : reseau.les_bus)
            if (a_position(b)) reseau.RedessinerCase(b.abscisse, b.ordonnee, false);
        for (const tram& t : reseau.trams)
            if (a_position(t)) reseau.RedessinerCase(t.abscisse, t.ordonnee, false);
    }

    if (!reseau.historique.empty())
        enregistrer_historique(reseau, reseau.historique[std::size_t(reseau.tour % int(reseau.historique.size()))]);

    if (reseau.observateur) reseau.observateur->tour_termine(reseau);

    if (reseau.nb_arrives < reseau.nb_vehicules) ++reseau.tour;
    reseau.tour_en_cours = 0;
}

}  // namespace ormelune_core
