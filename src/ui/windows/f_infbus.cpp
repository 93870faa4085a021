// La fenêtre « Propriétés du bus ».
#include "ui/windows/f_infbus.hpp"

#include "ui/fenetre/f_simul.hpp"

namespace ormelune_ui {

// Shows the bus found on the current cell: a refresh rereads that cell, has the bus description
// built from the network for it, then passes it to the shared transport window to display.
TfrmInfosBus* frmInfosBus = nullptr;

TfrmInfosBus::TfrmInfosBus(TfrmSimulation* principale)
    : fenetre_transport(principale, principale->RubriqueInfosBus, false) {
    setObjectName(QStringLiteral("frmInfosBus"));
}

void TfrmInfosBus::Actualiser() {
    lire_case_courante();
    afficher(ormelune_vue::lire_infos_bus(frmSimulation->reseau(), Abscisse, Ordonnee, separateur_decimal()));
}

}  // namespace ormelune_ui
