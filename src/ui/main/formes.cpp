// Les formes du programme, créées au démarrage dans leur ordre (la fenêtre principale d'abord)
// et détruites à la fin ; les autres formes sont créées par ce qui les ouvre.
#include "ui/dialogs/f_prmsim.hpp"
#include "ui/main/f_simul.hpp"

namespace ormelune_ui {

void creer_formes(const QStringList& parametres) {
    frmSimulation = new TfrmSimulation;
    frmSimulation->Parametres = parametres;
    creer_boites_parametres();
}

void detruire_formes() {
    detruire_boites_parametres();
    delete frmSimulation;
    frmSimulation = nullptr;
}

}  // namespace ormelune_ui
