// Le générateur de carrefours TfrmCarrefours : dix-huit carrefours tout faits, choisis par la
// taille de la sélection, chacun sur un bouton qui montre son motif.
#pragma once

#include <QDialog>
#include <QImage>

class QToolButton;

namespace ormelune_ui {

class TfrmCarrefours : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCarrefours(QWidget* parent = nullptr);

    // Prépare la boîte pour une sélection de cette taille (seules les entrées de cette taille
    // s'activent) et la montre, modale.
    void OuvrirCarrefours(int largeur, int hauteur);
    // Active les groupes et les boutons d'après la taille de la sélection.
    void activer(int largeur, int hauteur);

    void SpeedButtonClick(int tag);
    void ButtonAideClick();

    QToolButton* bouton(int tag) const;
};

extern TfrmCarrefours* frmCarrefours;

// L'image d'un bouton : le motif du carrefour dessiné avec les images des cases, ses panneaux ou
// ses feux dans leur état de départ.
QImage image_carrefour(int tag, int cote, qreal rapport);

}  // namespace ormelune_ui
