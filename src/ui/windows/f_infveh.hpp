// La fenêtre « Propriétés du véhicule » (TfrmInfosVehicule) : la voiture de la case courante.
#pragma once

#include "ui/windows/fenetres_info_commun.hpp"

namespace ormelune_ui {

// Declares the vehicle window and the global pointer through which the rest of the program reaches
// it. Its label pointers stay null until the constructor creates the lines. Refreshing then reuses
// those same labels, so they must outlive any call to Actualiser.
class TfrmSimulation;

class TfrmInfosVehicule : public fenetre_infos {
    Q_OBJECT
public:
    explicit TfrmInfosVehicule(TfrmSimulation* principale);
    void Actualiser() override;

    QLabel* LabelDirection = nullptr;
    QLabel* LabelNivPriorite = nullptr;
    QLabel* LabelEtapeDepart = nullptr;
    QLabel* LabelEtapeArrivee = nullptr;
    QLabel* LabelTourSortie = nullptr;
    QLabel* LabelTours = nullptr;
    QLabel* LabelParcours = nullptr;
    QLabel* LabelDistance = nullptr;
    QLabel* LabelDistanceMin = nullptr;
    QLabel* LabelParcoursEffectue = nullptr;
    QLabel* LabelDetour = nullptr;
    QLabel* LabelAttente = nullptr;
    QLabel* LabelVitesse = nullptr;
};

extern TfrmInfosVehicule* frmInfosVehicule;

}  // namespace ormelune_ui
