// La boîte TfrmDefVoie : les priorités des sorties de la case courante (à droite, cédez-le-passage,
// stop ou feu). Non modale et au premier plan, visible exactement tant que l'outil des priorités
// est enfoncé.
#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QToolButton;

namespace ormelune_ui {

class groupe_radio;

class TfrmDefVoie : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDefVoie(QWidget* parent = nullptr);

    // Montre la case courante de la grille ; cache d'abord la boîte des feux.
    void AfficherCase();
    // Applique les éléments choisis à la case montrée ; une seule boîte pour tous les refus.
    void AppliquerPriorites();

    void RadioGroupPrioriteClick(int direction);
    void BitBtnDefFeuClick(int direction);
    void ButtonOkClick();
    void ButtonAppliquerClick();
    void ButtonAnnulerClick();
    void ButtonAideClick();

    int colonne() const { return colonne_; }
    int ligne() const { return ligne_; }

    QLabel* LabelCoordonnees = nullptr;
    // Nord, Est, Sud, Ouest.
    std::array<groupe_radio*, 4> RadioGroupPriorite{};
    std::array<QToolButton*, 4> BitBtnDefFeu{};
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonAnnuler = nullptr;
    QPushButton* ButtonAppliquer = nullptr;
    QPushButton* ButtonAide = nullptr;

    void reject() override;

protected:
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;

private:
    void FormShow();
    void FormHide();
    void activer_boutons_feux();

    // La case montrée (jamais une référence : le réseau peut être remplacé entre deux événements).
    int colonne_ = 0;
    int ligne_ = 0;
};

extern TfrmDefVoie* frmDefVoie;

}  // namespace ormelune_ui
