// La fenêtre principale.
#include "ui/main/f_simul.hpp"

namespace ormelune_ui {

TfrmSimulation* frmSimulation = nullptr;

TfrmSimulation::TfrmSimulation(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmSimulation"));
    setWindowTitle(QStringLiteral("Ormelune"));
}

TfrmSimulation::~TfrmSimulation() = default;

void creer_formes() { frmSimulation = new TfrmSimulation; }

void detruire_formes() {
    delete frmSimulation;
    // The global is cleared along with the window, so no dangling pointer remains and a repeated
    // call would delete null, which does nothing.
    frmSimulation = nullptr;
}

}  // namespace ormelune_ui
