// La fenêtre « Propriétés du tram ».
#include "ui/windows/f_inftram.hpp"

#include "ui/fenetre/f_simul.hpp"

namespace ormelune_ui {

// Shows the tram found on the current cell: a refresh rereads that cell, has the tram description
// built from the network for it, then passes it to the shared transport window to display.
TfrmInfosTram* frmInfosTram = nullptr;

TfrmInfosTram::TfrmInfosTram(TfrmSimulation* principale)
    : fenetre_transport(principale, principale->RubriqueInfosTram, true) {
    setObjectName(QStringLiteral("frmInfosTram"));
}

void TfrmInfosTram::Actualiser() {
    lire_case_courante();
    afficher(ormelune_vue::lire_infos_tram(frmSimulation->reseau(), Abscisse, Ordonnee, separateur_decimal()));
}

}  // namespace ormelune_ui
