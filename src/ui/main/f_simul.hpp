// La fenêtre principale TfrmSimulation : grille, menus, barres d'outils, barre d'état.
#pragma once

#include <QMainWindow>

namespace ormelune_ui {

class TfrmSimulation : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmSimulation(QWidget* parent = nullptr);
    ~TfrmSimulation() override;
};

extern TfrmSimulation* frmSimulation;

// Crée les formes dans l'ordre du démarrage, la fenêtre principale d'abord ; les détruit à la fin.
void creer_formes();
void detruire_formes();

}  // namespace ormelune_ui
