// Les formes du programme, créées au démarrage dans leur ordre (la fenêtre principale d'abord)
// et détruites à la fin ; les autres formes sont créées par ce qui les ouvre.
#include "ui/dialogs/boites_voies_feux.hpp"
#include "ui/dialogs/f_prmsim.hpp"
#include "ui/fenetre/f_carfours.hpp"
#include "ui/fenetre/f_simul.hpp"
#include "ui/windows/f_afdistab.hpp"
#include "ui/windows/f_afdistat.hpp"
#include "ui/windows/f_afdiste.hpp"
#include "ui/windows/f_infbus.hpp"
#include "ui/windows/f_infptn.hpp"
#include "ui/windows/f_inftram.hpp"
#include "ui/windows/f_infveh.hpp"
#include "ui/windows/f_parties.hpp"
#include "ui/windows/f_rech.hpp"
#include "ui/windows/f_stats.hpp"
#include "ui/windows/f_statsat.hpp"
#include "ui/windows/f_statsc.hpp"
#include "ui/windows/f_statsv.hpp"

namespace ormelune_ui {

namespace {

// Taking the pointer by reference lets the global itself be reset to null. Since delete accepts
// null, a repeated call does nothing.
template <typename F>
void detruire(F*& forme) {
    delete forme;
    forme = nullptr;
}

}  // namespace

// frmSimulation has to come first, because the constructors of the later windows receive it. The
// connecter_ calls sit after the windows are built, so connecter_fenetres_info runs once the four
// frmInfos windows exist.
void creer_formes(const QStringList& parametres) {
    frmSimulation = new TfrmSimulation;
    // Assigned after construction, so the constructor of frmSimulation cannot read these
    // parameters, while everything created below can.
    frmSimulation->Parametres = parametres;
    creer_boites_voies_feux();
    frmAffDistEtapes = new TfrmAffDistEtapes(frmSimulation);
    frmAffDistArretsBus = new TfrmAffDistArretsBus(frmSimulation);
    frmAffDistArretsTram = new TfrmAffDistArretsTram(frmSimulation);
    frmStatistiques = new TfrmStatistiques(frmSimulation);
    frmStatsVehicules = new TfrmStatsVehicules(frmSimulation);
    frmRecherche = new TfrmRecherche(frmSimulation);
    frmCarrefours = new TfrmCarrefours(frmSimulation);
    frmInfosVehicule = new TfrmInfosVehicule(frmSimulation);
    frmInfosPieton = new TfrmInfosPieton(frmSimulation);
    frmInfosBus = new TfrmInfosBus(frmSimulation);
    frmInfosTram = new TfrmInfosTram(frmSimulation);
    connecter_fenetres_info();
    creer_boites_parametres();
    connecter_composition();
    connecter_fluidite_trafic();
    frmParties = new TfrmParties(frmSimulation);
}

// Undoes creer_formes in reverse order. A form added there needs its counterpart here at the
// mirrored position.
void detruire_formes() {
    // Les fenêtres filles d'abord, tant que les rubriques qu'elles décochent existent.
    detruire_boites_parametres();
    detruire(frmParties);
    detruire(frmInfosTram);
    detruire(frmInfosBus);
    detruire(frmInfosPieton);
    detruire(frmInfosVehicule);
    detruire(frmCarrefours);
    detruire(frmRecherche);
    detruire(frmStatsVehicules);
    detruire(frmStatistiques);
    detruire(frmAffDistArretsTram);
    detruire(frmAffDistArretsBus);
    detruire(frmAffDistEtapes);
    detruire_boites_voies_feux();
    // Last, because the windows deleted above were built with a pointer to this one and may still
    // use it in their destructors.
    detruire(frmSimulation);
}

}  // namespace ormelune_ui
