// La fenêtre des distances aux arrêts de bus.
#include "ui/windows/f_afdistab.hpp"

#include "ui/fenetre/f_simul.hpp"

namespace ormelune_ui {

TfrmAffDistArretsBus* frmAffDistArretsBus = nullptr;

TfrmAffDistArretsBus::TfrmAffDistArretsBus(TfrmSimulation* principale)
    : fenetre_distances(principale, principale->RubriqueInfosDistancesArretsBus, ormelune_vue::genre_distances::arrets_bus, 641,
                        "frmAffDistArretsBus") {}

}  // namespace ormelune_ui
