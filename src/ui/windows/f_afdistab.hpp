// La fenêtre des distances aux arrêts de bus (TfrmAffDistArretsBus) :
// les distances de la case courante par chacune de ses sorties.
#pragma once

#include "ui/windows/fenetres_info_commun.hpp"

namespace ormelune_ui {

class TfrmSimulation;

class TfrmAffDistArretsBus : public fenetre_distances {
    Q_OBJECT
public:
    explicit TfrmAffDistArretsBus(TfrmSimulation* principale);
};

extern TfrmAffDistArretsBus* frmAffDistArretsBus;

}  // namespace ormelune_ui
