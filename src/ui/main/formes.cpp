// Les formes du programme, créées au démarrage dans leur ordre (la fenêtre principale d'abord)
// et détruites à la fin ; les autres formes sont créées par ce qui les ouvre.
#include "ui/main/f_simul.hpp"
#include "ui/windows/f_stats.hpp"
#include "ui/windows/f_statsat.hpp"
#include "ui/windows/f_statsc.hpp"
#include "ui/windows/f_statsv.hpp"

namespace ormelune_ui {

void creer_formes(const QStringList& parametres) {
    frmSimulation = new TfrmSimulation;
    frmSimulation->Parametres = parametres;
    frmStatistiques = new TfrmStatistiques(frmSimulation);
    frmStatsVehicules = new TfrmStatsVehicules(frmSimulation);
    connecter_composition();
    connecter_fluidite_trafic();
}

void detruire_formes() {
    // Les fenêtres filles d'abord : elles parlent à la fenêtre principale en se cachant.
    delete frmStatsVehicules;
    frmStatsVehicules = nullptr;
    delete frmStatistiques;
    frmStatistiques = nullptr;
    delete frmSimulation;
    frmSimulation = nullptr;
}

}  // namespace ormelune_ui
