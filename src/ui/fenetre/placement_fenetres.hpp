// Pose des fenêtres secondaires et des boîtes : la règle de vue/placement appliquée aux fenêtres Qt.
#pragma once

#include <QSize>

class QWidget;

namespace ormelune_ui {

// Pose la fenêtre, déjà à sa taille, là où elle couvre le moins la grille et les autres fenêtres
// ouvertes. « appelante » : la boîte d'où elle est ouverte, qu'elle ne doit pas couvrir ;
// « minimum » non vide : la fenêtre peut rapetisser jusque-là pour tenir à côté de l'appelante.
void placer_fenetre_secondaire(QWidget* fenetre, QWidget* appelante = nullptr, QSize minimum = {});

// Les fenêtres que la fenêtre principale pose elle-même à leur affichage : pas les menus, bulles,
// barres d'outils flottantes, boîtes de message et de fichier (centrées sur leur parent par Qt),
// ni celles qui se posent elles-mêmes (propriété « PlacementPropre », l'aide).
bool a_placer_a_l_affichage(const QWidget* fenetre);

}  // namespace ormelune_ui
