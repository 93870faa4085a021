// Les boîtes des priorités et des feux auprès de la fenêtre principale : leur création au
// démarrage (TfrmDefVoie puis TfrmDefFeux) et ce que la fenêtre leur demande.
#pragma once

#include <QIcon>

namespace ormelune_ui {

// Crée les deux boîtes après la fenêtre principale et les inscrit dans ses BoitesEdition.
void creer_boites_voies_feux();
// Les retire de la fenêtre et les détruit, avant la fenêtre.
void detruire_boites_voies_feux();

// L'icône d'un feu tricolore (16 pixels) : « allume » 1 le vert, 3 le rouge, 0 les trois feux ;
// « marque » l'entoure de la marque que la grille pose sur les feux d'une liste.
QIcon icone_feu(int allume, bool marque);

}  // namespace ormelune_ui
