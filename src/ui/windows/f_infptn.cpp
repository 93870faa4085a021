// La fenêtre « Propriétés du piéton ».
#include "ui/windows/f_infptn.hpp"

#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include "ui/fenetre/f_simul.hpp"
#include "ui/windows/f_rech.hpp"

namespace ormelune_ui {

// Shows the details of one pedestrian in a column of labels created once by the constructor. A
// refresh rereads the current cell, lets a pedestrian followed in the search window take
// precedence, and asks the view layer for ready-made texts. The labels are then filled and the
// base window is told whether a pedestrian was found.
TfrmInfosPieton* frmInfosPieton = nullptr;

TfrmInfosPieton::TfrmInfosPieton(TfrmSimulation* principale)
    : fenetre_infos(principale, principale->RubriqueInfosPieton, QStringLiteral("Propriétés du piéton"), 68,
                    QStringLiteral("Piéton n°"), QStringLiteral("Aucun piéton")) {
    setObjectName(QStringLiteral("frmInfosPieton"));
    LabelDirection = ajouter_ligne(QStringLiteral("Direction :"), "LabelDirection");
    LabelSituation = ajouter_ligne(QStringLiteral("Situation :"), "LabelSituation");
    LabelParcours = ajouter_ligne(QStringLiteral("Distance parcourue (cases) :"), "LabelParcours");
    LabelPosition = ajouter_ligne(QStringLiteral("Position :"), "LabelPosition");
    LabelBus = ajouter_ligne(QStringLiteral("Bus :"), "LabelBus");
    LabelArretBus = ajouter_ligne(QStringLiteral("Arrêt de bus :"), "LabelArretBus");
}

void TfrmInfosPieton::Actualiser() {
    lire_case_courante();
    // Le piéton que la recherche suit passe avant ceux de la case.
    int suivi = 0;
    // A visible search window set to pedestrians supplies its number: with 12 in its field, suivi
    // becomes 12. In the other cases, including a search window not yet created, suivi stays 0 and
    // the lookup starts from the cell.
    if (frmRecherche && frmRecherche->isVisible() && frmRecherche->RadioButtonPieton->isChecked())
        suivi = frmRecherche->CSpinEditPieton->value();
    const ormelune_vue::infos_pieton i =
        ormelune_vue::lire_infos_pieton(frmSimulation->reseau(), Abscisse, Ordonnee, suivi, separateur_decimal());
    LabelCoordonnees->setText(texte_qt(i.coordonnees));
    // When nothing is found the labels keep their previous texts; MontrerDetails receives the
    // result so that the window can reflect it.
    if (i.trouve) {
        LabelDirection->setText(texte_qt(i.direction));
        LabelSituation->setText(texte_qt(i.situation));
        LabelParcours->setText(texte_qt(i.parcours));
        LabelPosition->setText(texte_qt(i.position));
        LabelBus->setText(texte_qt(i.bus));
        LabelArretBus->setText(texte_qt(i.arret_bus));
    }
    MontrerDetails(i.trouve, i.legende);
}

}  // namespace ormelune_ui
