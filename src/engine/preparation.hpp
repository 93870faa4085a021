// Préparation d'une partie : tables par case, trajets des lignes de bus, éléments mobiles,
// et la suite de démarrage qui les enchaîne.
#pragma once

#include <string>

#include "model/ormelune.hpp"

namespace ormelune_core {

// Chacune refuse (faux) ce qui dépasserait à lui seul OCTETS_MAX_PARTIE.
bool preparer_tables_distances(ormelune& reseau);
bool preparer_statistiques(ormelune& reseau);
void effacer_trajets_lignes_bus(ormelune& reseau);
void calculer_trajets_lignes_bus(ormelune& reseau);
bool preparer_vehicules(ormelune& reseau);
bool preparer_bus(ormelune& reseau);

enum class resultat_trams { reussi, memoire, placement };
resultat_trams preparer_trams(ormelune& reseau);

// Faux quand la mémoire manque ; le manque de place est vérifié avant, par places_pour_pietons.
bool preparer_pietons(ormelune& reseau);
// Nombre de piétons que le réseau peut recevoir : deux par case qui en accepte.
int places_pour_pietons(const ormelune& reseau);

void enregistrer_historique(const ormelune& reseau, releve_tour& releve);
bool creer_historique(ormelune& reseau);
// Taille effective de l'historique : un réseau qui en demande 0 en garde tout de même un relevé.
int taille_historique(const ormelune& reseau);

enum class icone_message { aucune, avertissement, erreur };

struct message_boite {
    std::string texte;
    std::string titre;
    icone_message icone = icone_message::aucune;
};

// Ce que la suite de démarrage rapporte : l'étape qui a échoué, le texte d'état qu'elle
// laisse, la boîte de message à montrer et la case désignée.
struct resultat_demarrage {
    bool reussi = true;
    int etape = 0;
    std::string texte_etat;
    message_boite message;
    int abscisse_erreur = -1;
    int ordonnee_erreur = -1;
    bool clignoter = false;       // la validation a désigné une case : le curseur clignote
    bool reseau_modifie = false;  // la validation a retiré un passage piétons
};

// Étapes 2 à 13 du démarrage : validation, tables, distances, trajets, éléments, compteurs.
// Avant toute allocation, refuse la partie dont les besoins, historique compris, dépassent
// OCTETS_MAX_PARTIE : le message de mémoire insuffisante, avec le texte d'état de l'étape qui
// ferait passer le total au-delà de la borne.
resultat_demarrage preparer_partie(ormelune& reseau);
// Étape 16 : l'historique et son premier relevé.
resultat_demarrage commencer_historique(ormelune& reseau);

extern const char* const TEXTE_ERREUR_RESEAU;
extern const char* const TEXTE_PLACEMENT_TRAMS;
extern const char* const TITRE_PLACEMENT_TRAMS;

}  // namespace ormelune_core
