// L'exportation de la partie de la fenêtre principale en animation GIF : ce que la fenêtre donne
// au film (le réseau tel qu'il commence, le nom proposé) et ce qu'elle en dit dans sa ligne d'état.
#pragma once

#include "ui/images/film.hpp"

class QWidget;

namespace ormelune_ui {

// Filme la partie du réseau courant telle qu'elle commence (le fichier enregistré au démarrage
// quand une partie est en cours) dans un fichier demandé à l'utilisateur, une barre de
// progression pendant le travail. Faux si rien n'a été écrit.
bool exporter_partie_en_animation(QWidget* parent, const reglages_film& reglages);
// La commande du menu : demande les réglages, puis exporte.
void RubriqueExporterAnimationClick();

}  // namespace ormelune_ui
