// TfrmStatsComposition : la composition du réseau, fenêtre modale créée à chaque affichage.
#pragma once

#include <QDialog>

#include "vue/statistiques.hpp"

class QLabel;
class QPushButton;

namespace ormelune_ui {

class TfrmStatsComposition : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStatsComposition(QWidget* parent = nullptr);

    QPushButton* ButtonFermer = nullptr;
    QPushButton* ButtonExporter = nullptr;
    QPushButton* ButtonAide = nullptr;
    // Une étiquette par son nom (« LabelRoutes », « LabelRoutesPC », « LabelFeuxRMax » …).
    QLabel* etiquette(const QString& nom) const;

    void FormShow();
    void ButtonExporterClick();
    void ButtonAideClick();

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    ormelune_vue::composition_reseau composition_;
};

extern TfrmStatsComposition* frmStatsComposition;

// « &Composition du réseau » : la fenêtre créée, montrée modale, libérée.
void RubriqueCompositionClick();
void connecter_composition();

}  // namespace ormelune_ui
