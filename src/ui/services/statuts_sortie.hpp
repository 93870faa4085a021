// Les statuts de sortie d'ormelune, une seule table pour toutes ses commandes : celle de la
// section « STATUT DE SORTIE » de sa page de manuel.
#pragma once

namespace ormelune_ui {

// La fenêtre a été fermée, ou l'option a écrit ses fichiers.
constexpr int SORTIE_REUSSIE = 0;
// Pas d'affichage pour la fenêtre, réseau illisible, fichier impossible à écrire.
constexpr int SORTIE_ECHEC = 1;
// Ligne de commande incorrecte : option inconnue, argument manquant ou de trop, valeur hors de
// ses bornes (comme ormelune-sim).
constexpr int SORTIE_USAGE = 2;

}  // namespace ormelune_ui
