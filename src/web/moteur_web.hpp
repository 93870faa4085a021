// Ce que la page web demande au moteur : lire un réseau, démarrer une partie, jouer un tour, le
// bilan. Tous les appels au moteur de la page passent par ces quelques fonctions.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "model/ormelune.hpp"

namespace ormelune_web {

struct lecture_web {
    std::unique_ptr<ormelune_core::ormelune> reseau;  // nul quand le fichier est refusé
    std::string message;                              // le texte du refus, celui de la fenêtre
};

// « nom » : le nom du fichier, que la fenêtre écrit sous le texte d'un fichier abîmé.
lecture_web lire_reseau_web(std::span<const uint8_t> octets, const std::string& nom);

// Le démarrage d'une partie et, s'il échoue, ce que la fenêtre en montre.
struct demarrage_web {
    bool reussi = false;
    std::string texte_etat;
    std::string titre;
    std::string message;
    int abscisse_erreur = -1;
    int ordonnee_erreur = -1;
    bool clignoter = false;
};

demarrage_web demarrer_partie(ormelune_core::ormelune& reseau, uint64_t graine);
void jouer_tour(ormelune_core::ormelune& reseau);
std::string texte_bilan_web(const ormelune_core::ormelune& reseau);

}  // namespace ormelune_web
