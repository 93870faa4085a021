// Validation du réseau avant une simulation : étapes, lignes, arrêts, dépôt, puis chaque case.
#pragma once

#include <string>
#include <string_view>

#include "model/ormelune.hpp"

namespace ormelune_core {

constexpr std::string_view TEXTE_RESEAU_CORRECT = "Réseau correct.";

struct resultat_validation {
    bool correct;
    std::string message;
    int abscisse_erreur = -1;  // case désignée par l'échec ; -1, -1 quand il n'en nomme aucune
    int ordonnee_erreur = -1;
    bool reseau_modifie = false;  // un passage piétons sans sens possible a été retiré
};

// S'arrête au premier échec ; affiche le message dans le panneau d'état 0.
resultat_validation verifier_reseau(ormelune& reseau);

}  // namespace ormelune_core
