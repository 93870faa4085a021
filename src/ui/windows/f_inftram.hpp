// La fenêtre « Propriétés du tram » (TfrmInfosTram) : le tram de la case courante. Elle ne suit
// pas les clics sur la grille, seulement les tours.
#pragma once

#include "ui/windows/fenetres_info_commun.hpp"

namespace ormelune_ui {

class TfrmSimulation;

class TfrmInfosTram : public fenetre_transport {
    Q_OBJECT
public:
    explicit TfrmInfosTram(TfrmSimulation* principale);
    void Actualiser() override;
};

extern TfrmInfosTram* frmInfosTram;

}  // namespace ormelune_ui
