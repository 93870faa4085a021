// Images pour un rapport : carte de fluidité et de trafic (ou d'écarts), graphique d'évolution.
#include "ui/windows/images_rapport.hpp"

#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/fenetre/f_simul.hpp"
#include "ui/images/vignette.hpp"
#include "ui/windows/statistiques_commun.hpp"
#include "vue/axes.hpp"
#include "vue/parties.hpp"
#include "vue/statistiques.hpp"

namespace ormelune_ui {

namespace {

// À 16 pixels la case, la grille fait 1584 pixels de large : sur les 19 cm utiles d'une page A4,
// les textes de 26 pixels y font environ 3 mm, la taille d'un texte courant.
constexpr int MARGE = 48;
// La carte tient dans la place de la grille entière à 16 pixels la case.
constexpr int LARGEUR_CARTE = 99 * 16;
// With a full grid of 99 by 63 cells, both divisions in image_carte give exactly 16 pixels a cell.
constexpr int HAUTEUR_CARTE = 63 * 16;
// Also the size at which the cell pictures are drawn before enlargement, so image_carte divides by
// it to get its ratio.
constexpr int CASE_MIN = 16;
constexpr int CASE_MAX = 48;
constexpr int TAILLE_TITRE = 40;
constexpr int TAILLE_SOUS_TITRE = 28;
constexpr int TAILLE_TEXTE = 26;
constexpr int LARGEUR_ECHELLE = 720;
constexpr int HAUTEUR_ECHELLE = 32;
const QColor GRIS_CADRE(120, 120, 120);
const QColor GRIS_QUADRILLAGE(225, 225, 225);

// The size is set in pixels, not points, so the layout sums made of these constants hold whatever
// the resolution of the image.
QFont police(int pixels, bool gras = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(gras);
    return f;
}

// Écrit les titres à partir de « haut » ; rend la hauteur prise.
int ecrire_titres(QPainter& p, const QStringList& titres, int gauche, int haut, int largeur) {
    // The first title is large and bold with 10 pixels under it, the others smaller with 4. The
    // height returned includes the gap after the last one, and is 0 for an empty list.
    int y = haut;
    for (qsizetype i = 0; i < titres.size(); ++i) {
        const QFont f = police(i == 0 ? TAILLE_TITRE : TAILLE_SOUS_TITRE, i == 0);
        p.setFont(f);
        // The height of 10000 leaves room for a long title to wrap onto as many lines as it needs;
        // only the height really taken moves y.
        const QRect place(gauche, y, largeur, 10000);
        const QRect prise = p.boundingRect(place, Qt::AlignLeft | Qt::TextWordWrap, titres[i]);
        p.drawText(place, Qt::AlignLeft | Qt::TextWordWrap, titres[i]);
        y += prise.height() + (i == 0 ? 10 : 4);
    }
    return y - haut;
}

// Runs the real drawing on a one-pixel image, far above it, just to get the height. The width must
// be the one used for the final drawing, or the lines would wrap differently and the reserved
// height would be wrong.
int hauteur_titres(const QStringList& titres, int largeur) {
    QImage essai(1, 1, QImage::Format_RGB32);
    QPainter p(&essai);
    return ecrire_titres(p, titres, 0, -100000, largeur);
}

QString nombre(int v) { return QString::number(v); }

}  // namespace

// Only the file name is kept, without its folder. Without a main window or a recorded name, the
// network is called unnamed.
QString titre_reseau(const ormelune_core::ormelune& reseau) {
    const QString fichier = frmSimulation ? QFileInfo(frmSimulation->NomFichierEnregistrement).fileName() : QString();
    const QString tour = QStringLiteral("tour %1").arg(reseau.tour);
    return fichier.isEmpty() ? QStringLiteral("Réseau sans nom — ") + tour : fichier + QStringLiteral(" — ") + tour;
}

// Curves and their legend both go through here, so a replaced colour stays the same in the two
// places.
QColor couleur_courbe_imprimee(uint32_t couleur_ecran) {
    if (couleur_ecran == ormelune_vue::COULEUR_SORTIS) return QColor(224, 150, 0);
    if (couleur_ecran == ormelune_vue::COULEUR_ARRIVES) return QColor(210, 0, 0);
    return couleur_rgb(couleur_ecran);
}

image_rapport image_carte(ormelune_core::ormelune& reseau, const ormelune_vue::coloration_trafic& source,
                          const QStringList& titres, const legende_carte& legende) {
    // Le rectangle des cases qui portent un réseau, et une case de marge.
    QRect cases;
    for (int c = 0; c < ormelune_core::NB_COLONNES; ++c)
        for (int l = 0; l < ormelune_core::NB_LIGNES; ++l) {
            const ormelune_core::voie& v = reseau.cellule(c, l);
            if (v.directions != 0 || v.voie_tram != 0 || v.num_etape != 0) cases |= QRect(c, l, 1, 1);
        }
    // A network with nothing on it shows the whole grid, which also keeps the divisions below away
    // from a zero width or height.
    if (cases.isEmpty()) cases = QRect(0, 0, ormelune_core::NB_COLONNES, ormelune_core::NB_LIGNES);
    cases = cases.adjusted(-1, -1, 1, 1).intersected(QRect(0, 0, ormelune_core::NB_COLONNES, ormelune_core::NB_LIGNES));
    // The tighter of the two directions decides. An area of 20 by 10 cells allows 79 and 100, so
    // 79, cut to 48; one of 50 by 30 allows 31 and 33, so 31.
    const int taille_case =
        std::clamp(std::min(LARGEUR_CARTE / cases.width(), HAUTEUR_CARTE / cases.height()), CASE_MIN, CASE_MAX);
    const int largeur_grille = cases.width() * taille_case;
    const int hauteur_grille = cases.height() * taille_case;
    const int largeur_texte = std::max(largeur_grille, LARGEUR_CARTE);
    const int haut_titres = hauteur_titres(titres, largeur_texte);
    const int hauteur_legende = HAUTEUR_ECHELLE + 12 + TAILLE_TEXTE + 16;
    // These heights repeat the moves of y below: titles, 16, grid, 32, legend. Change a gap in one
    // place and the other must follow, or the legend runs off the image.
    QImage image(largeur_texte + 2 * MARGE, MARGE + haut_titres + 16 + hauteur_grille + 32 + hauteur_legende + MARGE,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);
    int y = MARGE + ecrire_titres(p, titres, MARGE, MARGE, largeur_texte) + 16;

    // La grille telle que la fenêtre la colore : aucune couche, les cases de route à leur couleur.
    ormelune_vue::etat_fenetre etat;
    etat.masque_affichage = 0;
    etat.coloration_trafic_active = true;
    etat.trafic = &source;
    // Les images des cases de 16 pixels, dessinées au rapport qui les agrandit : des traits nets.
    QImage carte = dessiner_vignette(reseau, etat, cases.left(), cases.top(), cases.width(), cases.height(), CASE_MIN,
                                     qreal(taille_case) / CASE_MIN);
    // With a ratio of 1, drawImage places the picture pixel for pixel, so that a cell takes
    // taille_case pixels on the page.
    carte.setDevicePixelRatio(1.0);
    const int gauche = MARGE + (largeur_texte - largeur_grille) / 2;
    p.drawImage(gauche, y, carte);
    const QRect zone(gauche, y, largeur_grille, hauteur_grille);
    p.setPen(GRIS_CADRE);
    // A one-pixel pen covers one pixel more than the width given, so this frame lies just outside
    // the zone and hides no cell.
    p.drawRect(gauche - 1, y - 1, largeur_grille + 1, hauteur_grille + 1);
    y += hauteur_grille + 32;

    // L'échelle, ses graduations et son unité.
    const int minimum = legende.divergente ? -legende.maximum : 0;
    const int maximum = legende.maximum;
    for (int i = 0; i < LARGEUR_ECHELLE; ++i) {
        // Both ends of the strip reach the ends of the colour range: i = 0 gives -127, 360 gives 0
        // and 719 gives 127. The simple scale runs from 0 to 127.
        const uint32_t c = legende.divergente ? ormelune_vue::couleur_difference(i * 254 / (LARGEUR_ECHELLE - 1) - 127)
                                              : ormelune_vue::couleur_echelle(i * 127 / (LARGEUR_ECHELLE - 1));
        p.setPen(couleur_rgb(c));
        p.drawLine(MARGE + i, y, MARGE + i, y + HAUTEUR_ECHELLE - 1);
    }
    p.setPen(GRIS_CADRE);
    p.drawRect(MARGE - 1, y - 1, LARGEUR_ECHELLE + 1, HAUTEUR_ECHELLE + 1);
    p.setFont(police(TAILLE_TEXTE));
    const QFontMetrics m(p.font());
    p.setPen(Qt::black);
    const auto x_de = [&](int v) {
        // A maximum of 0 leaves no range to divide by: the mark goes to the middle of a diverging
        // scale, or to the left end of a simple one.
        if (maximum == minimum) return MARGE + (legende.divergente ? LARGEUR_ECHELLE / 2 : 0);
        // The product is done in 64 bits because a large count times 719 could overflow an int.
        // From 0 to 200, the value 50 falls 179 pixels from the left end.
        return MARGE + int(int64_t(LARGEUR_ECHELLE - 1) * (v - minimum) / (maximum - minimum));
    };
    for (const int v : ormelune_vue::graduations(minimum, maximum, LARGEUR_ECHELLE, 110)) {
        const int x = x_de(v);
        p.drawLine(x, y + HAUTEUR_ECHELLE, x, y + HAUTEUR_ECHELLE + 8);
        const QString texte = legende.divergente && v > 0 ? QStringLiteral("+") + nombre(v) : nombre(v);
        const int l = m.horizontalAdvance(texte);
        // The label is centred under its mark but may pass the ends of the strip by 20 pixels at
        // most.
        p.drawText(std::clamp(x - l / 2, MARGE - 20, MARGE + LARGEUR_ECHELLE + 20 - l),
                   y + HAUTEUR_ECHELLE + 10 + m.ascent(), texte);
    }
    p.drawText(MARGE + LARGEUR_ECHELLE + 24, y + HAUTEUR_ECHELLE / 2 + m.ascent() / 2 - 2, legende.unite);
    // The zone, cell size and first cell let a pixel be turned back into a cell. With 48-pixel
    // cells, a zone starting at 360 and a first column of 10, x = 456 is column 12.
    return {image, zone, taille_case, cases.topLeft()};
}

image_rapport image_graphique(const ormelune_core::ormelune& reseau, const QStringList& titres) {
    constexpr int LARGEUR = 1400;
    constexpr int HAUTEUR = 700;
    constexpr int GAUCHE = 130;
    const int haut_titres = hauteur_titres(titres, LARGEUR + GAUCHE);
    const int haut = MARGE + haut_titres + 24;
    // Room under the plot for the turn labels, the axis title and the curve legend: 144 pixels.
    const int hauteur_bas = 14 + TAILLE_TEXTE + 16 + TAILLE_TEXTE + 36 + TAILLE_TEXTE;
    QImage image(GAUCHE + LARGEUR + 2 * MARGE, haut + HAUTEUR + hauteur_bas + MARGE, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);
    ecrire_titres(p, titres, MARGE, MARGE, LARGEUR + GAUCHE);

    const int x0 = MARGE + GAUCHE;
    ormelune_vue::parametres_graphique parametres = ormelune_vue::parametres_graphique_reseau(reseau, LARGEUR, HAUTEUR);
    // The grid lines are drawn below at the labelled graduations. The same settings then serve the
    // axes and the curves, which keeps both on one scale.
    parametres.quadrillage = false;
    const ormelune_vue::axes_graphique axes = ormelune_vue::axes_evolution(parametres, 90, 60);
    p.setFont(police(TAILLE_TEXTE));
    const QFontMetrics m(p.font());

    // Quadrillage aux graduations, puis les étiquettes des deux axes.
    for (const ormelune_vue::graduation& g : axes.tours) {
        p.setPen(GRIS_QUADRILLAGE);
        p.drawLine(x0 + g.position, haut, x0 + g.position, haut + HAUTEUR);
        p.setPen(Qt::black);
        p.drawLine(x0 + g.position, haut + HAUTEUR, x0 + g.position, haut + HAUTEUR + 8);
        const QString texte = nombre(g.valeur);
        p.drawText(x0 + g.position - m.horizontalAdvance(texte) / 2, haut + HAUTEUR + 14 + m.ascent(), texte);
    }
    for (const ormelune_vue::graduation& g : axes.valeurs) {
        p.setPen(GRIS_QUADRILLAGE);
        p.drawLine(x0, haut + g.position, x0 + LARGEUR, haut + g.position);
        p.setPen(Qt::black);
        p.drawLine(x0 - 8, haut + g.position, x0, haut + g.position);
        const QString texte = nombre(g.valeur);
        p.drawText(x0 - 14 - m.horizontalAdvance(texte), haut + g.position + m.ascent() / 2 - 2, texte);
    }
    p.setPen(GRIS_CADRE);
    p.drawRect(x0, haut, LARGEUR, HAUTEUR);
    p.setPen(Qt::black);
    const QString titre_tours = QStringLiteral("Tour");
    p.drawText(x0 + LARGEUR / 2 - m.horizontalAdvance(titre_tours) / 2,
               haut + HAUTEUR + 14 + m.height() + 12 + m.ascent(), titre_tours);
    p.save();
    // After the quarter turn, x runs up the page, so starting at minus half the text width centres
    // the title on the plot's height. Without the restore, the curves would be drawn turned too.
    p.translate(MARGE + m.ascent(), haut + HAUTEUR / 2);
    p.rotate(-90);
    const QString titre_valeurs = QString::fromStdString(axes.titre_valeurs);
    p.drawText(-m.horizontalAdvance(titre_valeurs) / 2, 0, titre_valeurs);
    p.restore();

    // Les courbes, épaisses pour l'impression, dans le rectangle du graphique.
    const ormelune_vue::graphique_evolution g = ormelune_vue::calculer_graphique(reseau.historique, parametres);
    // Turned on only now, so the straight grid lines and the frame stay sharp.
    p.setRenderHint(QPainter::Antialiasing);
    // The 2 extra pixels above and below keep the full thickness of a 4-pixel curve that runs
    // along the top or bottom edge.
    p.setClipRect(x0, haut - 2, LARGEUR + 1, HAUTEUR + 4);
    for (const ormelune_vue::courbe_graphique& c : g.courbes) {
        if (c.points.empty()) continue;
        QPen crayon(couleur_courbe_imprimee(c.couleur), 4);
        crayon.setJoinStyle(Qt::RoundJoin);
        p.setPen(crayon);
        QPolygon ligne;
        for (const ormelune_vue::point_graphique& pt : c.points) ligne << QPoint(x0 + pt.x, haut + pt.y);
        // A polyline of one point draws nothing, so a curve with a single value is shown as a dot.
        if (ligne.size() == 1) p.drawPoint(ligne.front());
        else p.drawPolyline(ligne);
    }
    // The legend lies below the plot and would be cut off if the clipping stayed.
    p.setClipping(false);

    // La légende des courbes.
    const QString deplaces =
        parametres.par_vehicule ? QStringLiteral("Déplacés") : QStringLiteral("Déplacés (% des véhicules en course)");
    const std::array<std::pair<uint32_t, QString>, 3> entrees{
        {{ormelune_vue::COULEUR_ARRIVES, QStringLiteral("Arrivés")},
         {ormelune_vue::COULEUR_SORTIS, QStringLiteral("Sortis")},
         {ormelune_vue::COULEUR_DEPLACES, deplaces}}};
    int x = x0;
    const int y = haut + HAUTEUR + hauteur_bas - TAILLE_TEXTE / 2;
    for (const auto& [couleur, texte] : entrees) {
        p.setPen(QPen(couleur_courbe_imprimee(couleur), 6));
        p.drawLine(x, y, x + 48, y);
        p.setPen(Qt::black);
        p.drawText(x + 60, y + m.ascent() / 2 - 2, texte);
        // Each entry starts after the measured width of the previous text, so the longer
        // percentage label pushes nothing over another.
        x += 60 + m.horizontalAdvance(texte) + 56;
    }
    // A graph has no cells, hence the cell size of 0 and the empty point.
    return {image, QRect(x0, haut, LARGEUR, HAUTEUR), 0, QPoint()};
}

}  // namespace ormelune_ui
