// La fenêtre des distances aux arrêts de tram, par les sorties de la voie de tram.
#include "ui/windows/f_afdistat.hpp"

#include "ui/fenetre/f_simul.hpp"

namespace ormelune_ui {

TfrmAffDistArretsTram* frmAffDistArretsTram = nullptr;

TfrmAffDistArretsTram::TfrmAffDistArretsTram(TfrmSimulation* principale)
    : fenetre_distances(principale, principale->RubriqueInfosDistancesArretsTram, ormelune_vue::genre_distances::arrets_tram, 642,
                        "frmAffDistArretsTram") {}

}  // namespace ormelune_ui
