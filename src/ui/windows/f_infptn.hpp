// La fenêtre « Propriétés du piéton » (TfrmInfosPieton) : le piéton de la case courante, ou
// celui que suit la fenêtre de recherche.
#pragma once

#include "ui/windows/fenetres_info_commun.hpp"

namespace ormelune_ui {

class TfrmSimulation;

class TfrmInfosPieton : public fenetre_infos {
    Q_OBJECT
public:
    explicit TfrmInfosPieton(TfrmSimulation* principale);
    void Actualiser() override;

    QLabel* LabelDirection = nullptr;
    QLabel* LabelSituation = nullptr;
    QLabel* LabelParcours = nullptr;
    QLabel* LabelPosition = nullptr;
    QLabel* LabelBus = nullptr;
    QLabel* LabelArretBus = nullptr;
};

extern TfrmInfosPieton* frmInfosPieton;

}  // namespace ormelune_ui
