// L'icône du programme.
#include "ui/images/icone_programme.hpp"

#include <QPainter>
#include <QPainterPath>

namespace ormelune_ui {

// All coordinates below are on a 64 by 64 grid and the scale adapts them to the requested size: at
// 32 pixels, a road 16 units wide covers 8.
QImage dessiner_icone_programme(int taille) {
    QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(taille / 64.0, taille / 64.0);
    // Fond arrondi vert sombre, deux routes qui se croisent, un feu vert, une voiture et un bus.
    QPainterPath fond;
    fond.addRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    p.fillPath(fond, QColor(30, 70, 45));
    // The roads are plain rectangles reaching the edges of the background; the clip keeps later
    // shapes inside its rounded corners.
    p.setClipPath(fond);
    p.fillRect(QRectF(2, 24, 60, 16), QColor(75, 78, 86));
    p.fillRect(QRectF(24, 2, 16, 60), QColor(75, 78, 86));
    p.setPen(QPen(QColor(240, 240, 225), 1.5, Qt::DashLine));
    p.drawLine(QPointF(2, 32), QPointF(22, 32));
    p.drawLine(QPointF(42, 32), QPointF(62, 32));
    // Without this, the dashed pen of the road markings would outline the vehicles and the light.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 40, 40));
    p.drawRoundedRect(QRectF(6, 33.5, 13, 6), 1.5, 1.5);
    p.setBrush(QColor(30, 60, 230));
    p.drawRoundedRect(QRectF(25.5, 42, 6, 17), 1.5, 1.5);
    p.setBrush(QColor(20, 20, 20));
    p.drawRoundedRect(QRectF(44, 8, 9, 14), 2, 2);
    p.setBrush(QColor(60, 225, 95));
    p.drawEllipse(QPointF(48.5, 18), 3, 3);
    return image;
}

QIcon icone_programme() {
    QIcon icone;
    // Redrawing at each size keeps small icons sharper than shrinking one large image.
    for (int taille : {16, 24, 32, 48, 64, 128, 256}) icone.addPixmap(QPixmap::fromImage(dessiner_icone_programme(taille)));
    return icone;
}

}  // namespace ormelune_ui
