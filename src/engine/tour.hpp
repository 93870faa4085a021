// Le tour : toutes les règles d'un pas de la simulation, dans leur ordre.
#pragma once

#include "model/ormelune.hpp"

namespace ormelune_core {

// Un tour du réseau, qui porte tout ce qu'il lit et écrit (générateur, espaces de travail, fenêtre
// attachée) : des réseaux différents avancent côte à côte, dans un fil ou dans plusieurs.
void executer_tour(ormelune& reseau);

}  // namespace ormelune_core
