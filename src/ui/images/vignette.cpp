// Vignettes de la grille.
#include "ui/images/vignette.hpp"

#include <QPainter>
#include <map>
#include <vector>

#include "ui/images/images.hpp"
#include "vue/dessin_case.hpp"

namespace ormelune_ui {

namespace {

// Les images des cases, dessinées une fois par taille et rapport : un film redessine la grille
// entière des centaines de fois.
const QImage& image_case(int numero, int taille, qreal rapport) {
    // Kept for the whole run and keyed by cell size and pixel ratio, so 16 at 1.0 and 16 at 1.5
    // fill separate sheets.
    static std::map<std::pair<int, qreal>, std::vector<QImage>> planches;
    static const QImage vide;
    std::vector<QImage>& planche = planches[{taille, rapport}];
    // The sheet gets its full length once and is not resized afterwards, so references returned to
    // its images stay valid.
    if (planche.empty()) planche.resize(std::size_t(ormelune_vue::NB_IMAGES_CASES));
    if (numero < 0 || numero >= int(planche.size())) return vide;
    QImage& image = planche[std::size_t(numero)];
    // A null entry means not drawn yet; only the numbers asked for cost a drawing.
    if (image.isNull()) image = dessiner_image_case(numero, taille, rapport);
    return image;
}

}  // namespace

QImage dessiner_vignette(ormelune_core::ormelune& reseau, int colonne, int ligne, int largeur, int hauteur, int taille,
                         uint8_t masque, qreal rapport) {
    ormelune_vue::etat_fenetre etat;
    etat.masque_affichage = masque;
    return dessiner_vignette(reseau, etat, colonne, ligne, largeur, hauteur, taille, rapport);
}

QImage dessiner_vignette(ormelune_core::ormelune& reseau, ormelune_vue::etat_fenetre etat, int colonne, int ligne,
                         int largeur, int hauteur, int taille, qreal rapport) {
    // The buffer is in device pixels: 10 cells of 16 at ratio 1.5 give 240. The ratio set below
    // lets the painter keep working in logical units, where a cell is still 16 wide.
    QImage image(int(largeur * taille * rapport), int(hauteur * taille * rapport), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(rapport);
    image.fill(Qt::black);
    QPainter p(&image);
    etat.zoom = taille >= 16;
    // Pas de curseur dans une vignette : la case courante est hors de la grille.
    etat.colonne_courante = etat.ligne_courante = -1;
    ormelune_vue::tampon_traces tampon;
    for (int c = 0; c < largeur; ++c)
        for (int l = 0; l < hauteur; ++l) {
            const int x = colonne + c;
            const int y = ligne + l;
            // Cells outside the grid are skipped and keep the black fill, so the requested area
            // may overhang the edges.
            if (!ormelune_core::dans_la_grille(x, y)) continue;
            const QRect rect(c * taille, l * taille, taille, taille);
            // Offsets dx and dy can push an image past its cell; the clip stops it from painting
            // over neighbours.
            p.setClipRect(rect);
            // Traces are painted in the order received, later ones over earlier ones. The fill
            // forces alpha to opaque: 0x336699 becomes 0xFF336699.
            for (const ormelune_vue::trace_image& t : ormelune_vue::images_case(reseau, etat, x, y, tampon)) {
                if (t.genre == ormelune_vue::genre_trace::image)
                    p.drawImage(QPoint(rect.left() + t.dx, rect.top() + t.dy), image_case(t.image, taille, rapport));
                else if (t.genre == ormelune_vue::genre_trace::remplissage)
                    p.fillRect(rect, QColor::fromRgb(QRgb(0xFF000000u | t.couleur)));
            }
        }
    return image;
}

}  // namespace ormelune_ui
