// Les paramètres du réseau qu'une partie en ligne de commande peut changer : leurs noms sont ceux
// des champs du conteneur, leurs bornes celles que la fenêtre permet.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/parametres.hpp"
#include "model/ormelune.hpp"

namespace ormelune_cli {

// La table des paramètres est celle du moteur : mêmes noms, même ordre, mêmes bornes partout.
using parametre = ormelune_core::parametre_partie;

// Un paramètre et ses valeurs, dans l'ordre donné.
struct parametre_balaye {
    const parametre* quoi = nullptr;
    std::vector<int32_t> valeurs;
};

// Une valeur par paramètre balayé, dans le même ordre.
using combinaison = std::vector<int32_t>;

std::string_view nom(const parametre& p);

// Lit « NOM=VALEURS », les valeurs étant une liste (3,5,8), une plage (2..10) ou un mélange des deux
// (1,4..6). Rend le texte du refus, vide quand la lecture réussit.
std::string lire_parametre(std::string_view texte, parametre_balaye& lu);

// Les refus des valeurs données sur ce réseau, chacun une fois, dans l'ordre des paramètres ;
// vide quand toutes les combinaisons peuvent être jouées.
std::vector<std::string> refus_valeurs(const ormelune_core::ormelune& reseau,
                                       const std::vector<parametre_balaye>& parametres);

// Donne au réseau les valeurs d'une combinaison, comme le dialogue des paramètres : les nombres
// d'éléments par les opérations de redimensionnement du modèle, les durées de vert et de rouge
// à tous les feux placés. Faux quand un redimensionnement n'obtient pas le nombre demandé.
bool appliquer(ormelune_core::ormelune& reseau, const std::vector<parametre_balaye>& parametres,
               const combinaison& valeurs);

// Le nombre de combinaisons, ou plafond + 1 s'il dépasse le plafond.
std::size_t nombre_combinaisons(const std::vector<parametre_balaye>& parametres, std::size_t plafond);
// Toutes les combinaisons, le premier paramètre variant le plus lentement.
std::vector<combinaison> combinaisons(const std::vector<parametre_balaye>& parametres);

void ecrire_parametres_balayables(std::ostream& sortie);
// Les noms seuls, dans le même ordre : la complétion du shell les propose.
std::vector<std::string_view> noms_parametres();

}  // namespace ormelune_cli
