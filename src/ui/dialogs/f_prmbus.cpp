// La boîte des lignes de bus : ses textes et ses noms.
#include "ui/dialogs/f_prmbus.hpp"

namespace ormelune_ui {

// Feeds the shared dialogue_lignes base with the texts and object names of the bus lines, and
// holds the pointer through which the rest of the program reaches the box while it is open.
TfrmParamBus* frmParamBus = nullptr;

namespace {

// Entries are matched by position, so their order must follow the declaration of textes_lignes;
// two swapped strings would still compile.
const textes_lignes TEXTES_BUS{
    ormelune_edition::genre_lignes::bus,
    "frmParamBus",
    "Paramètres du réseau de bus",
    3121,
    {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
    "LabelNbArretsBus",
    "LabelNbMaxArretsBus",
    "LabelNbBus",
    "arrêt(s) de bus définis sur",
    "arrêts de bus maximum",
    "bus* forment l'effectif total du réseau de bus",
    "(*) Par ligne : De 1 à 3 arrêts = 1 bus. De 4 à 6 arrêts = 2 bus. De 7 à 9 arrêts = 3 bus.",
    "LabelRqCochesLignesBus",
    "(**) Cocher les lignes de bus pour visualiser le trajet qu'emprunteront les bus pendant la simulation.",
    " Paramètres des bus ",
    {"CSpinEditNbToursStopArretBus", "CSpinEditNbMaxPersonnesBus", "CSpinEditNbCasesMaxArretBus",
     "CSpinEditNbMaxToursAttenteBus", "CSpinEditProbaDirArretBus", "CSpinEditProbaArretDmd"},
    "Capacité d'un &bus :",
    "&Attend un bus jusqu'à",
};

}  // namespace

TfrmParamBus::TfrmParamBus(QWidget* parent) : dialogue_lignes(TEXTES_BUS, parent) {}

}  // namespace ormelune_ui
