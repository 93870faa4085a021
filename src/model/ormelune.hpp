// Le conteneur du réseau (ormelune) : paramètres, grille, tableaux d'éléments, compteurs de la partie.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/affichage.hpp"
#include "model/aleatoire.hpp"
#include "model/bloc.hpp"
#include "model/elements.hpp"
#include "model/voie.hpp"

namespace ormelune_core {

// Comptes que la fenêtre maintient à l'ouverture d'un fichier (réglage de la séance : ils survivent
// à « Nouveau » et « Ouvrir ») ; la lecture d'un fichier les reçoit en argument.
struct minimums_ouverture {
    uint8_t maintenus_a_l_ouverture = 0;
    int32_t minimum_feux = 0;
    int32_t minimum_etapes = 0;
    int32_t minimum_vehicules = 0;
    int32_t minimum_pietons = 0;
    int32_t minimum_arrets_bus = 0;
    int32_t minimum_arrets_tram = 0;
};

// La plus grande distance (en cases) à laquelle un piéton détecte un passage piétons : une seule
// borne pour la vérification d'intégrité, la boîte des paramètres et la ligne de commande.
constexpr int32_t MAX_CASES_PASSAGE_PIETONS = 5;

// État dérivé, calculé à la préparation d'une partie (la grille ne change plus ensuite) :
// un octet de nature par case (passage piétons, arrêt de bus, arrêt de tram, route) et, pour
// chaque genre de recherche faite avec sa portée, son issue depuis chaque case selon l'axe de marche.
struct resume_detections {
    std::vector<uint8_t> natures;
    std::array<int32_t, 3> portees{-1, -1, -1};
    std::vector<uint8_t> issues;  // [case][axe - 1][genre] : 0, direction du côté retenu, 5 à égalité
};

using marques_grille = std::array<uint64_t, (NB_CASES + 63) / 64>;

// L'espace de travail de la recherche d'une case où descendre d'un bus ou d'un tram : marques
// numérotées par parcours et pile explicite, à la taille de la grille, pour qu'une descente
// n'alloue ni n'efface rien.
struct recherche_descente {
    struct etape {
        voie* v;
        int prochaine_direction;
    };
    std::array<uint32_t, NB_CASES> visitee{};
    std::array<etape, NB_CASES> pile;
    uint32_t parcours = 0;
};

class ormelune {
public:
    explicit ormelune(bool avec_elements);
    ormelune(const ormelune&) = delete;
    ormelune& operator=(const ormelune&) = delete;

    uint8_t tour_en_cours = 0;
    int32_t tour = 0;
    int32_t nb_feux = 0;
    int32_t nb_etapes = 0;
    int32_t nb_vehicules = 0;
    int32_t nb_bus = 0;
    int32_t nb_trams = 0;
    int32_t nb_pietons = 0;
    int32_t nb_arrets_bus = 0;
    int32_t nb_lignes_bus = 0;
    int32_t nb_arrets_tram = 0;
    int32_t nb_lignes_tram = 0;
    int32_t duree_feu_vert = 0;
    int32_t duree_feu_orange = 0;
    int32_t duree_feu_rouge = 0;
    int32_t abscisse_distance_indefinie = 0;
    int32_t ordonnee_distance_indefinie = 0;
    int32_t nb_deplaces = 0;
    int32_t nb_arrives = 0;
    int32_t nb_sortis = 0;
    int32_t nb_tours_statistiques = 100;
    int32_t nb_vitesses = 1;
    int32_t nb_cases_max_passage_pietons = 5;
    int32_t proba_passage_pietons = 50;
    int32_t nb_cases_max_arret_bus = 5;
    int32_t nb_cases_max_arret_tram = 5;
    int32_t proba_dir_arret_bus = 50;
    int32_t proba_dir_arret_tram = 50;
    int32_t proba_arret_demande_bus = 25;
    int32_t proba_arret_demande_tram = 25;
    int32_t nb_max_personnes_bus = 100;
    int32_t nb_max_personnes_tram = 100;
    int32_t nb_tours_stop_arret_bus = 3;
    int32_t nb_tours_stop_arret_tram = 3;
    int32_t nb_max_tours_attente_bus = 25;
    int32_t nb_max_tours_attente_tram = 25;
    int32_t attente_avant_choix = 10;
    int32_t nb_tours_par_seconde = 2;
    int32_t cumul_distance = 0;
    int32_t cumul_duree = 0;
    uint8_t simulation_preparee = 0;
    uint8_t quadrillage_statistiques = 0;
    uint8_t type_statistique = 1;

    // La grille, colonne par colonne.
    std::array<voie, NB_CASES> cases;
    std::vector<feu> feux;
    std::vector<etape> etapes;
    std::vector<vehicule> vehicules;
    std::vector<bus> les_bus;
    std::vector<tram> trams;
    std::vector<pieton> pietons;
    depot_bus depot;
    std::vector<arret_bus> arrets_bus;
    std::array<ligne_bus, NB_LIGNES_TC> lignes_bus{};
    std::vector<arret_tram> arrets_tram;
    std::array<ligne_tram, NB_LIGNES_TC> lignes_tram{};
    std::vector<releve_tour> historique;

    // Pour chaque étape, rang de la première voiture qui peut encore y attendre son départ :
    // état dérivé qui évite de parcourir toutes les voitures à chaque tour.
    std::vector<int32_t> curseurs_departs;
    // Les tables de statistiques des cases de route, d'un seul bloc dans l'ordre de la grille : les
    // autres cases n'en ont pas, aucune voiture ne s'y trouvant jamais.
    bloc_partie<int32_t> bloc_statistiques;
    // Les tables de distances de toutes les cases, de même d'un seul bloc dans l'ordre de la grille.
    bloc_partie<int16_t> bloc_distances;

    // Résumé de la grille que les recherches des piétons lisent pendant une partie.
    resume_detections detections;

    // Les cases que visaient, à la fin du dernier tour joué, les véhicules sur la grille (un bit par
    // case, dans l'ordre de la grille), et le numéro de ce tour : le tour suivant y prend les cases
    // où choisir les entrants sans relire toutes les voitures. État dérivé du tour ; tout autre
    // numéro (préparation, tour qui n'a pas avancé) le fait recalculer.
    marques_grille cibles_marquees{};
    // Pour chaque case marquée, les côtés (bits de direction) d'où un véhicule la vise : le choix
    // des entrants n'examine que ces voisines, les autres n'ayant aucun candidat. Remis à zéro
    // case par case par la passe qui les lit.
    std::array<uint8_t, NB_CASES> provenances_cibles{};
    int32_t tour_des_cibles = INT32_MIN;
    // Les rangs des voitures posées sur la grille ou sur leur étape de départ, dans l'ordre, au
    // dernier tour joué : une voiture arrivée ne revient plus, le tour suivant ne relit donc que
    // ces voitures. Valable avec les marques ci-dessus.
    std::vector<int32_t> voitures_en_jeu;
    // Pour chaque voiture d'une case d'une seule sortie, la case qu'elle a marquée au dernier tour
    // joué (-1 sans marque) ; -2 pour une voiture dont la direction est à choisir. Valable avec
    // les marques.
    std::vector<int32_t> cibles_voitures;
    // Pour chaque piéton, le premier tour où il sera actif (voir engine/pietons.hpp), noté à
    // chaque changement de son état, et les réglages dont ces tours dépendent. Valable avec les
    // marques ci-dessus, quand la table est à la taille des piétons.
    std::vector<int32_t> activite_pietons;
    std::array<int32_t, 6> reglages_activite{};

    // Le hasard de ce réseau : toute partie jouée sur lui tire ici, et nulle part ailleurs. Les
    // recherches des piétons, qui ne changent pas le réseau, tranchent leurs égalités par un tirage.
    mutable generateur hasard;
    // La fenêtre qui montre ce réseau et l'observateur de ses tours ; nullptr sans fenêtre.
    interface_affichage* fenetre = nullptr;
    observateur_tour* observateur = nullptr;

    // L'espace de travail de la recherche d'une descente, vide d'une descente à l'autre (les autres
    // espaces du tour sont sur la pile de la passe qui s'en sert).
    recherche_descente descente;

    // Une fenêtre est là pour recevoir les cases à redessiner.
    bool affichage_present() const { return fenetre != nullptr; }
    // L'interface de la fenêtre, ou la muette.
    interface_affichage& affichage() const { return fenetre ? *fenetre : muette_; }
    // La seule demande de dessin : la fenêtre invalide la case et la repeindra plus tard.
    void RedessinerCase(int colonne, int ligne, bool effacer) const {
        if (fenetre) fenetre->redessiner_case(colonne, ligne, effacer);
    }
    // Une case, à la place qu'elle dit occuper.
    void redessiner(const voie& v, bool effacer) const { RedessinerCase(v.abscisse, v.ordonnee, effacer); }

    voie& cellule(int colonne, int ligne) { return cases[std::size_t(colonne * NB_LIGNES + ligne)]; }
    const voie& cellule(int colonne, int ligne) const { return cases[std::size_t(colonne * NB_LIGNES + ligne)]; }
    // La place d'une case se lit à son adresse dans la grille : les coordonnées qu'elle porte
    // viennent d'un fichier et peuvent être fausses (le contrôle d'intégrité les signale).
    int indice_case(const voie& v) const { return int(&v - cases.data()); }
    voie& case_voisine(const voie& v, int d) { return cases[std::size_t(indice_voisin(indice_case(v), d))]; }
    const voie& case_voisine(const voie& v, int d) const { return cases[std::size_t(indice_voisin(indice_case(v), d))]; }

    int redimensionner_feux(int n);
    int redimensionner_etapes(int n);
    int redimensionner_vehicules(int n);
    int redimensionner_bus(int n);
    int redimensionner_trams(int n);
    int redimensionner_pietons(int n);
    int redimensionner_arrets_bus(int n);
    int redimensionner_arrets_tram(int n);

    static bool feu_place(const feu& f) { return f.abscisse >= 0 && f.ordonnee >= 0 && f.direction > 0; }
    template <typename E>
    static bool est_place(const E& e) { return e.abscisse > -1 && e.ordonnee > -1; }
    int nb_feux_libres() const;
    int premier_feu_libre() const;
    int premiere_etape_libre() const;

    // Feux et étapes.
    int creer_feu(int colonne, int ligne, int direction);
    void placer_feu(feu& f, int colonne, int ligne, int direction);
    void supprimer_feu(int index);
    void supprimer_feux_case(int colonne, int ligne, int parties);
    int creer_etape(int colonne, int ligne);
    void placer_etape(etape& e, int colonne, int ligne);
    void supprimer_etape(int index);

    // Édition des cases qui regardent les voisines.
    bool basculer_direction(int colonne, int ligne, unsigned masque);
    void effacer_case(int colonne, int ligne, int parties);
    bool verifier_passage_pietons(int colonne, int ligne);
    int orientation_passage_pietons(int colonne, int ligne) const;
    void effacer_groupe_arret_bus(int colonne, int ligne);
    void effacer_groupe_arret_tram(int colonne, int ligne);
    void redessiner_arret_bus(int colonne, int ligne, int direction) const;
    void redessiner_arret_tram(int colonne, int ligne, int direction) const;

    // Arrêts.
    int arret_bus_voisin(int colonne, int ligne);
    int arret_tram_voisin(int colonne, int ligne);
    int numero_arret_bus_pour_case(int colonne, int ligne);
    int numero_arret_tram_pour_case(int colonne, int ligne);
    int ajouter_case_arret_bus(int colonne, int ligne);
    int ajouter_case_arret_tram(int colonne, int ligne);
    bool transferer_tete_arret_bus(int colonne, int ligne);
    bool transferer_tete_arret_tram(int colonne, int ligne);
    void retirer_case_arret_bus(int colonne, int ligne);
    void retirer_case_arret_tram(int colonne, int ligne);
    void supprimer_arret_bus(int index);
    void supprimer_arret_tram(int index);

    // Bus, trams et lignes.
    void affecter_bus_ligne(int numero_bus, int numero_ligne);
    void affecter_tram_ligne(int numero_tram, int numero_ligne);
    void effacer_lignes_arrets_bus();
    void effacer_lignes_arrets_tram();

private:
    // L'interface qui ne fait rien, rendue sans fenêtre : propre au réseau, sans rien de partagé.
    mutable interface_affichage muette_;
};

// En ligne : la première passe du tour les consulte pour chaque voisine d'une case disputée.
inline bool voie::est_tete_bus(const ormelune& reseau) const {
    if (num_bus < 1 || num_bus > int(reseau.les_bus.size())) return false;
    const bus& b = reseau.les_bus[std::size_t(num_bus - 1)];
    return b.abscisse == abscisse && b.ordonnee == ordonnee;
}

inline bool voie::est_tete_tram(const ormelune& reseau) const {
    if (num_tram < 1 || num_tram > int(reseau.trams.size())) return false;
    const tram& t = reseau.trams[std::size_t(num_tram - 1)];
    return t.abscisse == abscisse && t.ordonnee == ordonnee;
}

}  // namespace ormelune_core
