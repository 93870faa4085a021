// La fenêtre des distances aux étapes, avec la case « Avec couloirs de bus » (TfrmAffDistEtapes) :
// les distances de la case courante par chacune de ses sorties.
#pragma once

#include "ui/windows/fenetres_info_commun.hpp"

namespace ormelune_ui {

class TfrmSimulation;

class TfrmAffDistEtapes : public fenetre_distances {
    Q_OBJECT
public:
    explicit TfrmAffDistEtapes(TfrmSimulation* principale);
};

extern TfrmAffDistEtapes* frmAffDistEtapes;

}  // namespace ormelune_ui
