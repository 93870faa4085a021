// La fenêtre « Propriétés du bus » (TfrmInfosBus) : le bus dont la tête ou la queue est sur la
// case courante.
#pragma once

#include "ui/windows/fenetres_info_commun.hpp"

namespace ormelune_ui {

class TfrmSimulation;

class TfrmInfosBus : public fenetre_transport {
    Q_OBJECT
public:
    explicit TfrmInfosBus(TfrmSimulation* principale);
    void Actualiser() override;
};

extern TfrmInfosBus* frmInfosBus;

}  // namespace ormelune_ui
