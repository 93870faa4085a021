// La boîte « À propos » : le nom du programme, sa version et une petite animation dessinée,
// montrée comme écran d'accueil au démarrage et par le menu « ? ».
#pragma once

#include <QDialog>
#include <QTimer>

namespace ormelune_ui {

class TfrmAPropos : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAPropos(QWidget* parent = nullptr);

    // Non modale, se ferme d'elle-même après quelques secondes ou au premier clic.
    void montrer_accueil();
    // Modale, jusqu'au bouton « OK ».
    void montrer_modale();

    int image_animation() const { return pas_; }
    bool en_accueil() const { return accueil_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;

private:
    void dessiner_animation(QPainter& peintre, const QRect& zone);

    QTimer* TimerAnimation = nullptr;
    QTimer* TimerAccueil = nullptr;
    QWidget* BoutonOk = nullptr;
    int pas_ = 0;
    bool accueil_ = false;
};

}  // namespace ormelune_ui
