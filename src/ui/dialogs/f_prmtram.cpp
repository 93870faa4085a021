// La boîte des lignes de tram : ses textes et ses noms.
#include "ui/dialogs/f_prmtram.hpp"

namespace ormelune_ui {

// Supplies the tram version of a dialog whose behaviour lives in dialogue_lignes: the constructor
// only passes the base class a constant table of wording and widget names. The global pointer
// starts out null.
TfrmParamTram* frmParamTram = nullptr;

namespace {

// Entries match the members of textes_lignes by position. Neighbouring entries are often strings,
// so two swapped ones would still compile and show up only on screen.
const textes_lignes TEXTES_TRAM{
    ormelune_edition::genre_lignes::tram,
    "frmParamTram",
    "Paramètres du réseau de trams",
    3122,
    {"A", "B", "C", "D", "E", "F", "G", "H", "I"},
    "LabelNbArretsTram",
    "LabelNbMaxArretsTram",
    "LabelNbTrams",
    "arrêt(s) de tram définis sur",
    "arrêts de tram maximum",
    "trams* forment l'effectif total du réseau de trams",
    "(*) Par ligne : De 1 à 3 arrêts = 1 tram. De 4 à 6 = 2 trams. De 7 à 9 = 3 trams.",
    "LabelRqCochesLignesTram",
    "(**) Cocher les lignes de trams pour voir le trajet qu'emprunteront les trams pendant la simulation.",
    " Paramètres des trams ",
    {"CSpinEditNbToursStopArretTram", "CSpinEditNbMaxPersonnesTram", "CSpinEditNbCasesMaxArretTram",
     "CSpinEditNbMaxToursAttenteTram", "CSpinEditProbaDirArretTram", "CSpinEditProbaArretDmd"},
    "Capacité d'un &tram :",
    "&Attend un tram jusqu'à",
};

}  // namespace

// The table has static storage duration, so it outlives the dialogs built from it.
TfrmParamTram::TfrmParamTram(QWidget* parent) : dialogue_lignes(TEXTES_TRAM, parent) {}

}  // namespace ormelune_ui
