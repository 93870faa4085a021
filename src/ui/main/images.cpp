// Images provisoires : remplacées par le dessin des images.
#include "ui/main/images.hpp"

#include <QDir>

namespace ormelune_ui {

// Stands in for real artwork: whatever number is asked for, the picture is a fully transparent
// square of size times ratio pixels, so 16 at ratio 2 gives 32 pixels still laid out as 16.
QImage dessiner_image_case(int, int taille, qreal rapport) {
    QImage image(int(taille * rapport), int(taille * rapport), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(rapport);
    return image;
}

QImage dessiner_image_outil(int, qreal rapport) { return dessiner_image_case(0, 16, rapport); }

QIcon icone_outil(int numero) { return QIcon(QPixmap::fromImage(dessiner_image_outil(numero, 1))); }

bool ecrire_planches(const QString& dossier, qreal, QString& erreur) {
    if (!QDir().mkpath(dossier)) {
        // The error text is just the folder's path; on success it is left untouched.
        erreur = dossier;
        return false;
    }
    return true;
}

}  // namespace ormelune_ui
