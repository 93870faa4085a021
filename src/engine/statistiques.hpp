// Statistiques de la partie : attente et trafic par case, selon les étapes de départ et d'arrivée.
#pragma once

#include <array>
#include <cstddef>

#include "model/ormelune.hpp"

namespace ormelune_core {

// Les compteurs de trajets qu'une passe de déplacements ajoute, rassemblés puis ajoutés d'un coup.
// Dispersés dans des tables de plusieurs mégaoctets, ils coûtent chacun un défaut de cache : ajoutés
// à la suite dans une boucle courte, leurs défauts se recouvrent au lieu de s'attendre l'un l'autre.
// Rien ne lit ces tables pendant la passe, et des sommes d'entiers ne dépendent pas de leur ordre.
class lot_statistiques {
public:
    void ajouter(table_case& table, int depart, int arrivee, int32_t valeur);
    void appliquer();

private:
    struct ajout {
        std::array<int32_t*, 4> compteurs;
        int32_t valeur;
    };
    static constexpr std::size_t CAPACITE = 256;
    // Sans valeur initiale : seuls les « nombre_ » premiers sont lus, et un lot se déclare à chaque tour.
    std::array<ajout, CAPACITE> ajouts_;
    std::size_t nombre_ = 0;
};

// Seule façon dont une voiture change de place pendant une partie.
void placer_vehicule(ormelune& reseau, vehicule& c, int abscisse, int ordonnee);
// La même, dont les compteurs attendent l'application du lot.
void placer_vehicule(ormelune& reseau, vehicule& c, int abscisse, int ordonnee, lot_statistiques& lot);

}  // namespace ormelune_core
