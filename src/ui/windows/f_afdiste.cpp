// La fenêtre des distances aux étapes, avec la case « Avec couloirs de bus ».
#include "ui/windows/f_afdiste.hpp"

#include "ui/fenetre/f_simul.hpp"

namespace ormelune_ui {

TfrmAffDistEtapes* frmAffDistEtapes = nullptr;

TfrmAffDistEtapes::TfrmAffDistEtapes(TfrmSimulation* principale)
    : fenetre_distances(principale, principale->RubriqueInfosDistancesEtapes, ormelune_vue::genre_distances::etapes, 63,
                        "frmAffDistEtapes") {}

}  // namespace ormelune_ui
