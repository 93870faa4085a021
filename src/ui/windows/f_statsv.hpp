// TfrmStatsVehicules : les écarts de distance et de durée entre étapes, toujours au-dessus,
// montrée et cachée par « &Etapes ».
#pragma once

#include <QWidget>

#include "vue/statistiques.hpp"

class QPushButton;
class QTabBar;
class QTableWidget;

namespace ormelune_ui {

class TfrmStatsVehicules : public QWidget {
    Q_OBJECT
public:
    explicit TfrmStatsVehicules(QWidget* parent = nullptr);

    QTableWidget* StringGridCoordEtapes = nullptr;
    QTabBar* TabControl = nullptr;
    QTableWidget* StringGridStatsVehicules = nullptr;
    QPushButton* ButtonFermer = nullptr;
    QPushButton* ButtonExporter = nullptr;
    QPushButton* ButtonAide = nullptr;

    void FormShow();
    void FormHide();
    void ActualiserStats();
    void TabControlChange();
    void ButtonFermerClick();
    void ButtonExporterClick();
    void ButtonAideClick();
    // La rubrique « &Etapes » et son bouton.
    void RubriqueAffichageStatsEtapesClick();

protected:
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;

private:
    void remplir(const ormelune_vue::tableau_etapes& t);
};

extern TfrmStatsVehicules* frmStatsVehicules;

}  // namespace ormelune_ui
