// La fenêtre des distances aux arrêts de tram, par les sorties de la voie de tram (TfrmAffDistArretsTram) :
// les distances de la case courante par chacune de ses sorties.
#pragma once

#include "ui/windows/fenetres_info_commun.hpp"

namespace ormelune_ui {

class TfrmSimulation;

class TfrmAffDistArretsTram : public fenetre_distances {
    Q_OBJECT
public:
    explicit TfrmAffDistArretsTram(TfrmSimulation* principale);
};

extern TfrmAffDistArretsTram* frmAffDistArretsTram;

}  // namespace ormelune_ui
