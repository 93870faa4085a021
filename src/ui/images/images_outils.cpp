// Images des boutons et des rubriques, 16 pixels logiques : chacune montre ce que fait sa
// commande. Les traits d'un pixel sont posés sur les demi-pixels pour rester nets à 1×.
#include <QFont>
#include <QPainterPath>
#include <cmath>

#include "ui/images/images.hpp"
#include "ui/images/images_dessin.hpp"

namespace ormelune_ui::dessin {

namespace {

// Colours shared by several figures below. The helpers all work on the caller's painter: a pen,
// brush or font they set stays in force afterwards unless the helper wraps itself in save and
// restore. A figure therefore sets its own pen and brush before each drawRect, drawPath or
// drawEllipse, while fillRect and fillPath take their colour as an argument and ignore both.
const QColor TRAIT(48, 48, 56);
const QColor GRIS_ROUTE(100, 100, 106);
const QColor BLANC(255, 255, 255);
const QColor ROUGE(220, 30, 30);
const QColor VERT(30, 160, 60);
const QColor BLEU(40, 100, 220);
const QColor JAUNE(250, 200, 20);
const QColor RAIL(120, 124, 136);
const QColor TRAVERSE(150, 100, 55);

// Sets the pen and leaves the brush alone, so a figure may call it before or after setBrush. The
// pen stays active for whatever is drawn next.
void trait(QPainter& p, const QColor& couleur, qreal epaisseur = 1) {
    p.setPen(QPen(couleur, epaisseur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// Flèche pleine de « a » vers « b », la pointe en b.
void fleche(QPainter& p, QPointF a, QPointF b, const QColor& couleur, qreal epaisseur, qreal pointe) {
    // The shaft runs from a to the base of the head, and the head is a triangle whose half-width
    // is 0.8 × pointe. From (8, 14.5) to (8, 1) with pointe 4, v is (0, -1), the base falls at (8,
    // 5) and the head spans x = 4.8 to 11.2. Keep pointe shorter than the distance from a to b,
    // otherwise the base lands behind a.
    const QPointF d = b - a;
    const qreal longueur = std::hypot(d.x(), d.y());
    // Two identical points give no direction, and the division just below would be by zero.
    if (longueur <= 0) return;
    const QPointF v = d / longueur;
    const QPointF n(-v.y(), v.x());
    const QPointF base = b - v * pointe;
    // The flat cap stops the shaft exactly at a; a round one would stick out by half the
    // thickness.
    p.setPen(QPen(couleur, epaisseur, Qt::SolidLine, Qt::FlatCap));
    // The shaft goes half a pixel into the head so that smoothing leaves no pale seam between the
    // two.
    p.drawLine(a, base + v * 0.5);
    const QPainterPath tete = polygone({b, base + n * pointe * 0.8, base - n * pointe * 0.8});
    // The arrow ends with the pen switched off: a caller that strokes something afterwards has to
    // set a pen again, as deplacer_feu does.
    p.setPen(Qt::NoPen);
    p.fillPath(tete, couleur);
}

// Un tronçon de route vertical (tourné ensuite) : bande grise bordée, tirets blancs au milieu.
void route_verticale(QPainter& p, qreal x, qreal largeur) {
    // With x = 3 and largeur = 10, the borders cover columns 3 and 12 and the dashes are centred
    // on 8, the axis of the icon. The borders come after the grey because they lie inside the
    // width, not around it.
    p.fillRect(QRectF(x, 0, largeur, 16), GRIS_ROUTE);
    p.fillRect(QRectF(x, 0, 1, 16), TRAIT);
    p.fillRect(QRectF(x + largeur - 1, 0, 1, 16), TRAIT);
    for (int y = 1; y < 16; y += 4) p.fillRect(QRectF(x + largeur / 2 - 0.5, y, 1, 2), BLANC);
}

// Deux rails sur traverses, verticaux.
void rails_verticaux(QPainter& p, qreal x, qreal largeur) {
    // Sleepers go first so that the rails pass over them. With x = 4 and largeur = 8 the rails
    // cover 5 to 6.5 and 9.5 to 11, symmetrical about 8, which keeps the track centred when
    // direction turns it.
    for (int y = 1; y < 16; y += 3) p.fillRect(QRectF(x, y, largeur, 1.5), TRAVERSE);
    p.fillRect(QRectF(x + 1, 0, 1.5, 16), RAIL);
    p.fillRect(QRectF(x + largeur - 2.5, 0, 1.5, 16), RAIL);
}

// Both white strokes come before both red ones: finishing one diagonal first would let the white
// of the second cut through its red. Widths 4 and 2 leave a white edge of one pixel on each side,
// which detaches the cross from the drawing below. The round caps overrun r by 2 pixels, so (4, 4,
// 8, 8) really reaches from 2 to 14.
void croix_rouge(QPainter& p, QRectF r) {
    p.setPen(QPen(BLANC, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
    p.setPen(QPen(ROUGE, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// Rectangle de sélection en pointillés, celui des outils de sélection.
void selection(QPainter& p, QRectF r) {
    // The fill is translucent (alpha 60 out of 255), so whatever lies under the selection still
    // shows through.
    p.setBrush(QColor(120, 170, 255, 60));
    p.setPen(QPen(QColor(30, 80, 200), 1, Qt::DashLine, Qt::FlatCap));
    p.drawRect(r);
    // The brush is cleared so that the next outline is not tinted by accident; the dashed pen,
    // however, stays on the painter.
    p.setBrush(Qt::NoBrush);
}

// Texte gras centré dans un rectangle.
void texte(QPainter& p, QRectF r, const QString& chaine, const QColor& couleur, int pixels) {
    QFont police(QStringLiteral("DejaVu Sans"));
    police.setBold(true);
    // The size is given in pixels rather than points, so the text keeps its proportion to the
    // 16-pixel icon whatever the screen's resolution in dots per inch.
    police.setPixelSize(pixels);
    p.setFont(police);
    p.setPen(couleur);
    p.drawText(r, Qt::AlignCenter, chaine);
}

// The sheet is a rectangle with its top right corner cut from (9.5, 1.5) to (13.5, 5.5), and the
// fold is laid over that cut.
void page(QPainter& p) {
    const QPainterPath feuille =
        polygone({QPointF(3.5, 1.5), QPointF(9.5, 1.5), QPointF(13.5, 5.5), QPointF(13.5, 14.5), QPointF(3.5, 14.5)});
    p.setBrush(BLANC);
    trait(p, TRAIT);
    p.drawPath(feuille);
    p.setBrush(QColor(220, 224, 232));
    // The fold is left open on purpose of its geometry: filling closes it implicitly, while the
    // slanted side already has its line from the sheet's outline and is not stroked twice.
    QPainterPath coin;
    coin.moveTo(9.5, 1.5);
    coin.lineTo(9.5, 5.5);
    coin.lineTo(13.5, 5.5);
    p.drawPath(coin);
}

// Also the background of enregistrer_sous, so a change here alters both icons.
void disquette(QPainter& p) {
    p.setBrush(QColor(50, 90, 190));
    trait(p, QColor(20, 40, 100));
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1, 1);
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(4, 2, 8, 5), QColor(235, 238, 245));
    // The slot in the metal shutter is painted in the body colour to look like a hole; change the
    // two together.
    p.fillRect(QRectF(9, 3, 2, 3), QColor(50, 90, 190));
    p.fillRect(QRectF(4, 9, 8, 5), QColor(20, 40, 100));
}

void dossier_ouvert(QPainter& p) {
    trait(p, QColor(150, 100, 10));
    p.setBrush(QColor(230, 180, 60));
    // The back panel is drawn first and the front flap over it. Both share the bottom corners
    // (1.5, 13.5) and (12.5, 13.5), and the flap's top edge is shifted 3 pixels to the right,
    // which gives the impression of an open folder.
    const QPainterPath fond = polygone({QPointF(1.5, 13.5), QPointF(1.5, 3.5), QPointF(6.5, 3.5), QPointF(7.5, 4.5),
                                        QPointF(12.5, 4.5), QPointF(12.5, 13.5)});
    p.drawPath(fond);
    p.setBrush(QColor(255, 215, 90));
    const QPainterPath devant =
        polygone({QPointF(1.5, 13.5), QPointF(4.5, 7.5), QPointF(15.5, 7.5), QPointF(12.5, 13.5)});
    p.drawPath(devant);
}

void loupe(QPainter& p, QPointF centre, qreal rayon) {
    p.setPen(QPen(QColor(90, 60, 30), 3, Qt::SolidLine, Qt::RoundCap));
    // The handle starts on the diagonal of the lens: 0.72 is just above 1/√2 (about 0.707), so the
    // start lies barely outside the circle. For a centre of (6.5, 6.5) and a radius of 5 it goes
    // from (10.1, 10.1) to (14.1, 14.1). The lens is drawn afterwards and covers the rounded end.
    const QPointF manche = centre + QPointF(rayon, rayon) * 0.72;
    p.drawLine(manche, manche + QPointF(4, 4));
    p.setBrush(QColor(200, 230, 255, 200));
    trait(p, TRAIT, 1.5);
    p.drawEllipse(centre, rayon, rayon);
}

// Une voiture vue de dessus, avant vers le haut, centrée sur l'origine.
void voiture_dessus(QPainter& p, const QColor& caisse) {
    // The caller places the car with translate and must wrap the call in save and restore, since
    // nothing is restored here.
    p.setBrush(caisse);
    trait(p, caisse.darker(170), 1);
    p.drawRoundedRect(QRectF(-2.5, -4.5, 5, 9), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    // The windscreen is 1.5 pixels deep against 1 for the rear window, which tells the front from
    // the back at this size.
    p.fillRect(QRectF(-2, -2.5, 4, 1.5), QColor(30, 40, 56));
    p.fillRect(QRectF(-2, 2, 4, 1), QColor(30, 40, 56));
}

// Silhouettes de profil, posées sur une ligne de sol.
void voiture_profil(QPainter& p, QPointF bas_gauche, const QColor& caisse, qreal echelle = 1) {
    // The origin is moved to the ground line, so heights are negative. At (0.5, 14) with scale 1,
    // the roof is at y = 4.5 and the wheels reach down to 13.5. The scale also applies to the
    // outline's thickness, and the restore keeps the shift from reaching the caller.
    p.save();
    p.translate(bas_gauche);
    p.scale(echelle, echelle);
    trait(p, caisse.darker(180));
    p.setBrush(caisse);
    const QPainterPath corps =
        polygone({QPointF(0.5, -2.5), QPointF(0.5, -5.5), QPointF(3.5, -6.5), QPointF(5.5, -9.5), QPointF(10.5, -9.5),
                  QPointF(12.5, -6.5), QPointF(14.5, -5.5), QPointF(14.5, -2.5)});
    p.drawPath(corps);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 225, 255));
    const QPainterPath vitres =
        polygone({QPointF(4.5, -6.5), QPointF(6, -8.5), QPointF(10, -8.5), QPointF(11.5, -6.5)});
    p.drawPath(vitres);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPointF(4, -2.5), 2, 2);
    p.drawEllipse(QPointF(11, -2.5), 2, 2);
    p.setBrush(QColor(170, 170, 170));
    p.drawEllipse(QPointF(4, -2.5), 0.8, 0.8);
    p.drawEllipse(QPointF(11, -2.5), 0.8, 0.8);
    p.restore();
}

void bus_profil(QPainter& p, const QColor& caisse) {
    trait(p, caisse.darker(200));
    p.setBrush(caisse);
    p.drawRoundedRect(QRectF(0.5, 3.5, 15, 9), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    // The side windows start at x = 2, 5, 8 and 11; the taller pane at x = 13 is the windscreen
    // and shows that the bus faces right.
    for (int x = 2; x < 12; x += 3) p.fillRect(QRectF(x, 5, 2, 3), QColor(200, 230, 255));
    p.fillRect(QRectF(13, 5, 2, 5), QColor(200, 230, 255));
    p.fillRect(QRectF(1, 9, 14, 1), BLANC);
    p.setBrush(QColor(30, 30, 30));
    // The wheels are centred on the lower edge of the body and drawn last, so they hide its
    // outline there.
    p.drawEllipse(QPointF(4, 12.5), 1.8, 1.8);
    p.drawEllipse(QPointF(12, 12.5), 1.8, 1.8);
}

void tram_profil(QPainter& p) {
    const QColor caisse(20, 160, 120);
    // The pantograph is drawn before the body, which then covers the feet of its arms where they
    // meet the roof at y = 4.5.
    trait(p, TRAIT);
    p.drawLine(QPointF(5.5, 4.5), QPointF(8, 1.5));
    p.drawLine(QPointF(10.5, 4.5), QPointF(8, 1.5));
    p.drawLine(QPointF(5, 1.5), QPointF(11, 1.5));
    trait(p, caisse.darker(200));
    p.setBrush(caisse);
    p.drawRoundedRect(QRectF(0.5, 4.5, 15, 8), 2, 2);
    p.setPen(Qt::NoPen);
    for (int x = 2; x < 14; x += 3) p.fillRect(QRectF(x, 6, 2, 3), QColor(200, 230, 255));
    p.fillRect(QRectF(1, 10, 14, 1), BLANC);
    // The rail lies at y = 14 and the wheels come after it: centred at 13 with a radius of 1.3,
    // they overlap it slightly and appear to rest on it.
    p.fillRect(QRectF(0, 14, 16, 1), RAIL);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPointF(4, 13), 1.3, 1.3);
    p.drawEllipse(QPointF(12, 13), 1.3, 1.3);
}

void pieton(QPainter& p, QPointF pied, const QColor& couleur, qreal echelle = 1) {
    // The figure stands on the point pied, with heights negative. At scale 1 the head tops out
    // 11.7 pixels above the ground; at 1.2 from y = 15, as for IMAGE_PIETON, it reaches about y =
    // 1, so a larger scale would leave the 16-pixel icon.
    p.save();
    p.translate(pied);
    p.scale(echelle, echelle);
    p.setPen(QPen(couleur, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(0, -7), QPointF(-1.5, -4));
    p.drawLine(QPointF(0, -7), QPointF(2.5, -5));
    p.drawLine(QPointF(0, -7), QPointF(0, -3.5));
    // The rear leg is a single straight line, while the front leg is in two pieces with a bent
    // knee; with the head shifted to the right, this gives a walk towards the right.
    p.drawLine(QPointF(0, -3.5), QPointF(-2.5, 0));
    p.drawLine(QPointF(0, -3.5), QPointF(2, -1.5));
    p.drawLine(QPointF(2, -1.5), QPointF(2.5, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(couleur);
    p.drawEllipse(QPointF(0.5, -10), 1.7, 1.7);
    p.restore();
}

// Un feu tricolore vertical, la lanterne allumée donnée (0 rouge, 1 orange, 2 vert).
void feu_tricolore(QPainter& p, QRectF boite, int allume) {
    p.setBrush(QColor(40, 40, 44));
    trait(p, QColor(10, 10, 10));
    p.drawRoundedRect(boite, 1.5, 1.5);
    p.setPen(Qt::NoPen);
    static const QColor allumees[3] = {QColor(255, 40, 40), QColor(255, 170, 0), QColor(40, 230, 80)};
    static const QColor eteintes[3] = {QColor(90, 30, 30), QColor(90, 70, 20), QColor(30, 80, 40)};
    const qreal pas = boite.height() / 3;
    // The radius takes the tighter of two limits: one pixel of margin at the sides, or half a
    // pixel above and below within a third of the box. A 5 × 11 box gives min(1.5, 1.33) = 1.33; a
    // 6 × 13 box gives min(2, 1.67) = 1.67.
    const qreal rayon = std::min(boite.width() / 2 - 1, pas / 2 - 0.5);
    for (int i = 0; i < 3; ++i) {
        // An allume outside 0 to 2 matches no lamp and leaves all three dark.
        p.setBrush(i == allume ? allumees[i] : eteintes[i]);
        p.drawEllipse(QPointF(boite.center().x(), boite.top() + pas * (i + 0.5)), rayon, rayon);
    }
}

// Tuile sombre des options d'affichage : une case de la grille avec ce que montre la couche.
void tuile(QPainter& p) {
    // The tile is the background of the aff_ icons and has to be drawn first, since it is opaque
    // and covers the whole 16 × 16 square apart from the rounded corners.
    p.setBrush(QColor(20, 20, 24));
    trait(p, QColor(90, 90, 100));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2, 2);
}

void nouveau(QPainter& p) {
    page(p);
    p.setPen(Qt::NoPen);
    p.setBrush(JAUNE);
    QPainterPath etoile;
    const QPointF c(12, 12);
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4;
        // Tips at radius 4 alternate with hollows at 1.5, every 45 degrees from the top. Around
        // (12, 12) the four tips fall at (12, 8), (16, 12), (12, 16) and (8, 12), so a larger
        // radius would be cut off by the edge of the icon.
        const qreal r = i % 2 == 0 ? 4 : 1.5;
        const QPointF point = c + QPointF(std::sin(a), -std::cos(a)) * r;
        if (i == 0)
            etoile.moveTo(point);
        else
            etoile.lineTo(point);
    }
    etoile.closeSubpath();
    trait(p, QColor(170, 110, 0));
    p.drawPath(etoile);
}

void enregistrer_sous(QPainter& p) {
    disquette(p);
    p.save();
    // The pencil is drawn upright, point down, around its own origin, then turned 45 degrees
    // clockwise. Its point, at (0, 4.5) before the turn, lands near (8.3, 13.7), at the lower left
    // of the shaft.
    p.translate(11.5, 10.5);
    p.rotate(45);
    p.setPen(QPen(QColor(60, 40, 20), 0.8));
    p.setBrush(QColor(250, 200, 60));
    p.drawRect(QRectF(-1.5, -6, 3, 8));
    p.setBrush(QColor(240, 200, 160));
    const QPainterPath mine = polygone({QPointF(-1.5, 2), QPointF(1.5, 2), QPointF(0, 4.5)});
    p.drawPath(mine);
    p.restore();
}

void quitter(QPainter& p) {
    trait(p, QColor(90, 60, 30));
    p.setBrush(QColor(170, 120, 70));
    p.drawRect(QRectF(1.5, 1.5, 8, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 220, 120));
    p.drawEllipse(QPointF(7.5, 8.5), 0.8, 0.8);
    // The arrow starts inside the door at x = 7 and is drawn after it, so it seems to come out
    // through it.
    fleche(p, QPointF(7, 8), QPointF(15.5, 8), ROUGE, 2.5, 3.5);
}

void zoom(QPainter& p) {
    loupe(p, QPointF(6.5, 6.5), 5);
    // This pen replaces the one loupe leaves behind. The plus sign shares the lens centre (6.5,
    // 6.5) and comes after it, since the glass is nearly opaque.
    p.setPen(QPen(TRAIT, 1.6));
    p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
    p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
}

void aff_directions(QPainter& p) {
    tuile(p);
    p.fillRect(QRectF(5, 1, 6, 14), GRIS_ROUTE);
    p.fillRect(QRectF(1, 5, 14, 6), GRIS_ROUTE);
    const auto pointe = [&](QPointF a, QPointF b, QPointF c) {
        const QPainterPath t = polygone({a, b, c});
        p.fillPath(t, BLANC);
    };
    // Three arrowheads, up, right and left, with their tips on the inner edge of the tile; the
    // lower arm of the crossroads stays bare.
    pointe(QPointF(8, 1), QPointF(11, 4.5), QPointF(5, 4.5));
    pointe(QPointF(15, 8), QPointF(11.5, 5), QPointF(11.5, 11));
    pointe(QPointF(1, 8), QPointF(4.5, 5), QPointF(4.5, 11));
}

void aff_signalisation(QPainter& p) {
    tuile(p);
    feu_tricolore(p, QRectF(2.5, 2.5, 5, 11), 2);
    // A triangle standing on its point, red with a smaller white one inside; the red border is
    // what the white leaves uncovered, so resizing one means resizing the other.
    const QPainterPath triangle = polygone({QPointF(8.5, 6), QPointF(15, 6), QPointF(11.75, 12.5)});
    p.fillPath(triangle, ROUGE);
    const QPainterPath coeur = polygone({QPointF(10.5, 7.3), QPointF(13, 7.3), QPointF(11.75, 9.8)});
    p.fillPath(coeur, BLANC);
}

void aff_routes(QPainter& p) {
    tuile(p);
    p.fillRect(QRectF(1, 2, 14, 6), GRIS_ROUTE);
    for (int x = 2; x < 15; x += 4) p.fillRect(QRectF(x, 4.5, 2, 1), BLANC);
    for (int x = 2; x < 15; x += 3) p.fillRect(QRectF(x, 9.5, 1.5, 5), TRAVERSE);
    // These rails use a lighter grey than RAIL, which stands out better against the dark tile.
    p.fillRect(QRectF(1, 10.5, 14, 1), QColor(210, 210, 220));
    p.fillRect(QRectF(1, 12.5, 14, 1), QColor(210, 210, 220));
}

void aff_vehicules(QPainter& p) {
    tuile(p);
    // The shift for the car must be undone before the bus on the right, whose coordinates are
    // counted from the corner of the icon.
    p.save();
    p.translate(5, 8);
    voiture_dessus(p, QColor(232, 40, 40));
    p.restore();
    p.fillRect(QRectF(9, 1.5, 5, 13), QColor(40, 90, 240));
    p.fillRect(QRectF(10, 3, 3, 1.5), QColor(200, 230, 255));
    p.fillRect(QRectF(10, 5.5, 1, 8), QColor(200, 230, 255));
    p.fillRect(QRectF(12, 5.5, 1, 8), QColor(200, 230, 255));
}

void aff_pietons(QPainter& p) {
    tuile(p);
    pieton(p, QPointF(5, 14), QColor(255, 150, 40), 0.95);
    pieton(p, QPointF(11, 14), QColor(80, 210, 255), 0.95);
}

void aff_quadrillage(QPainter& p) {
    tuile(p);
    p.setPen(QPen(QColor(150, 150, 160), 1));
    for (qreal v : {4.5, 8.5, 12.5}) {
        p.drawLine(QPointF(v, 1), QPointF(v, 15));
        p.drawLine(QPointF(1, v), QPointF(15, v));
    }
}

// Route ou voie vers un côté, la flèche vers ce côté.
void direction(QPainter& p, int cote, bool tram) {
    p.save();
    // Everything after this line is drawn as if for the north, with the tip of the arrow at the
    // top; the rotation brings it to the requested side. The save and restore around it confine
    // the rotation to this icon.
    tourner_vers(p, 16, cote);
    if (tram) {
        rails_verticaux(p, 4, 8);
        fleche(p, QPointF(8, 14), QPointF(8, 1), VERT, 2.5, 4);
    } else {
        p.fillRect(QRectF(3, 0, 10, 16), GRIS_ROUTE);
        p.fillRect(QRectF(3, 0, 1, 16), TRAIT);
        p.fillRect(QRectF(12, 0, 1, 16), TRAIT);
        fleche(p, QPointF(8, 14.5), QPointF(8, 1), BLANC, 2.5, 4);
    }
    p.restore();
}

void effacer_route(QPainter& p, bool tram) {
    if (tram)
        rails_verticaux(p, 4, 8);
    else
        route_verticale(p, 3, 10);
    // The cross comes last so that it strikes through the road or track.
    croix_rouge(p, QRectF(4, 4, 8, 8));
}

void tout_droit(QPainter& p) {
    p.setBrush(QColor(30, 110, 220));
    trait(p, BLANC, 1);
    p.drawEllipse(QPointF(8, 8), 7, 7);
    fleche(p, QPointF(8, 13), QPointF(8, 3), BLANC, 2.2, 3.5);
}

void priorites(QPainter& p) {
    p.save();
    // A square turned 45 degrees about the centre gives the diamond. Its half-side of 5.2 becomes
    // a half-diagonal of about 7.35, so the corners sit near 0.65 and 15.35, almost at the limit
    // of the icon.
    p.translate(8, 8);
    p.rotate(45);
    p.setBrush(BLANC);
    trait(p, TRAIT, 1);
    p.drawRect(QRectF(-5.2, -5.2, 10.4, 10.4));
    p.setPen(Qt::NoPen);
    p.setBrush(JAUNE);
    p.drawRect(QRectF(-3.2, -3.2, 6.4, 6.4));
    p.restore();
}

void etape(QPainter& p) {
    p.setBrush(QColor(16, 128, 56));
    trait(p, QColor(200, 240, 200), 1);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
    // The digit 1 takes 2 columns by 5 rows of 2-pixel blocks, that is 4 × 10 pixels: starting at
    // (6, 3) it ends at (10, 13) and is centred on (8, 8). Another digit, 3 columns wide, would
    // need a different x.
    ecrire_nombre_pave(p, 1, 6, 3, 2, BLANC);
}

void depot_bus(QPainter& p) {
    const QPainterPath toit = polygone({QPointF(0.5, 6.5), QPointF(8, 1), QPointF(15.5, 6.5)});
    // Drawn from back to front: wall, roof over its top edge, dark opening, then the bus inside
    // the opening. Changing this order hides the smaller pieces.
    p.fillRect(QRectF(1.5, 5.5, 13, 10), QColor(232, 220, 190));
    p.fillPath(toit, QColor(200, 60, 40));
    p.fillRect(QRectF(3.5, 7.5, 9, 8), QColor(50, 60, 80));
    // Un bus vu de face dans l'ouverture.
    p.fillRect(QRectF(4.5, 9, 7, 6.5), QColor(40, 100, 240));
    p.fillRect(QRectF(5.5, 10, 5, 2.5), QColor(200, 230, 255));
    p.fillRect(QRectF(5.5, 13.5, 1, 1), JAUNE);
    p.fillRect(QRectF(9.5, 13.5, 1, 1), JAUNE);
}

void passage_pietons(QPainter& p) {
    p.fillRect(QRectF(0, 3, 16, 10), GRIS_ROUTE);
    // Stripes of 2 pixels every 3, from x = 1 to 15; they stop one pixel short of each edge of the
    // road, which keeps a grey border visible.
    for (int x = 1; x < 16; x += 3) p.fillRect(QRectF(x, 4, 2, 8), BLANC);
}

void arret_bus_tram(QPainter& p) {
    // The post starts at y = 8, under the panel that ends at 9.5, so the panel drawn afterwards
    // hides the joint.
    p.fillRect(QRectF(7, 8, 2, 8), QColor(110, 110, 120));
    p.setBrush(JAUNE);
    trait(p, QColor(30, 40, 90), 1);
    p.drawRoundedRect(QRectF(2.5, 0.5, 11, 9), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    // Pictogramme de bus sur le panneau.
    p.fillRect(QRectF(4, 2.5, 8, 4.5), QColor(30, 40, 90));
    p.fillRect(QRectF(5, 3.5, 6, 1.5), JAUNE);
    p.fillRect(QRectF(4.5, 7, 1.5, 1), QColor(30, 40, 90));
    p.fillRect(QRectF(10, 7, 1.5, 1), QColor(30, 40, 90));
}

void passage_bus(QPainter& p) {
    p.fillRect(QRectF(0, 1, 16, 14), GRIS_ROUTE);
    for (int x = 0; x < 16; x += 4) {
        p.fillRect(QRectF(x, 1, 2, 1), BLANC);
        p.fillRect(QRectF(x, 14, 2, 1), BLANC);
    }
    texte(p, QRectF(0, 2, 16, 12), QStringLiteral("BUS"), JAUNE, 7);
}

void segment(QPainter& p, bool tram) {
    // The selection goes underneath: its dashed pen stays active, but the fills that follow do not
    // use it, and fleche sets its own.
    selection(p, QRectF(0.5, 3.5, 15, 9));
    if (tram) {
        for (int x = 2; x < 15; x += 3) p.fillRect(QRectF(x, 5, 1.5, 6), TRAVERSE);
        p.fillRect(QRectF(1, 6, 14, 1.2), RAIL);
        p.fillRect(QRectF(1, 9, 14, 1.2), RAIL);
    } else {
        p.fillRect(QRectF(1, 5, 14, 6), GRIS_ROUTE);
        fleche(p, QPointF(2, 8), QPointF(14.5, 8), BLANC, 1.6, 3);
    }
}

// Route en angle droit tracée dans la sélection, par le coin donné (dx, dy = ±1).
void angle_droit(QPainter& p, int dx, int dy, bool avec_selection) {
    if (avec_selection) selection(p, QRectF(0.5, 0.5, 15, 15));
    // dx and dy say which corner the bend occupies, with y downwards. For (1, -1), the vertical
    // arm covers x = 10 to 15, the horizontal one y = 1 to 6, and they cross at the top right. The
    // signs alone count.
    const qreal x = dx > 0 ? 10 : 1;
    const qreal y = dy > 0 ? 10 : 1;
    p.fillRect(QRectF(x, 1, 5, 14), GRIS_ROUTE);
    p.fillRect(QRectF(1, y, 14, 5), GRIS_ROUTE);
    p.setPen(QPen(BLANC, 1, Qt::DashLine));
    // Each centre line starts at the free end of its arm and stops at the middle of the bend, (x +
    // 2.5, y + 2.5). For (1, -1) that is (12.5, 3.5), reached from (12.5, 14) and from (2, 3.5).
    p.drawLine(QPointF(x + 2.5, dy > 0 ? 2 : 14), QPointF(x + 2.5, y + 2.5));
    p.drawLine(QPointF(dx > 0 ? 2 : 14, y + 2.5), QPointF(x + 2.5, y + 2.5));
}

// Périphérique : une boucle de route, les flèches dans le sens de la circulation.
void peripherique(QPainter& p, bool horaire) {
    p.fillRect(QRectF(1, 1, 14, 14), GRIS_ROUTE);
    p.fillRect(QRectF(5, 5, 6, 6), QColor(60, 140, 60));
    p.setPen(QPen(TRAIT, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 15, 15));
    p.drawRect(QRectF(4.5, 4.5, 7, 7));
    // The sign reverses both arrows at once, so they keep turning the same way round. With
    // horaire, the top one goes from x = 4.5 to 12.5 and the bottom one from 11.5 to 3.5; without
    // it, the top one goes from 11.5 to 3.5 and the bottom one from 4.5 to 12.5.
    const qreal s = horaire ? 1 : -1;
    fleche(p, QPointF(8 - 3.5 * s, 2.8), QPointF(8 + 4.5 * s, 2.8), BLANC, 1.5, 2.5);
    fleche(p, QPointF(8 + 3.5 * s, 13.2), QPointF(8 - 4.5 * s, 13.2), BLANC, 1.5, 2.5);
}

void carrefours(QPainter& p) {
    const QColor ilot(70, 150, 70);
    p.fillRect(QRectF(0, 0, 16, 16), GRIS_ROUTE);
    // The four 5-pixel corner blocks leave two crossing roads 6 pixels wide, from 5 to 11.
    for (const QPointF coin : {QPointF(0, 0), QPointF(11, 0), QPointF(0, 11), QPointF(11, 11)})
        p.fillRect(QRectF(coin, QSizeF(5, 5)), ilot);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 2; ++i) {
        // i * 12.5 puts one dash at 0 and the other at 12.5; each is 3.5 long, so the second ends
        // exactly at 16 and the middle of the crossing stays clear.
        p.fillRect(QRectF(7.5, i * 12.5, 1, 3.5), BLANC);
        p.fillRect(QRectF(i * 12.5, 7.5, 3.5, 1), BLANC);
    }
    // Les lignes d'arrêt aux entrées du carrefour.
    p.fillRect(QRectF(8.5, 4, 2.5, 1), BLANC);
    p.fillRect(QRectF(5, 11, 2.5, 1), BLANC);
    p.fillRect(QRectF(4, 5, 1, 2.5), BLANC);
    p.fillRect(QRectF(11, 8.5, 1, 2.5), BLANC);
}

void effacer_selection(QPainter& p, bool tram) {
    selection(p, QRectF(0.5, 0.5, 15, 15));
    if (tram) {
        for (int y = 2; y < 15; y += 3) p.fillRect(QRectF(4, y, 8, 1.5), TRAVERSE);
        p.fillRect(QRectF(5, 1, 1.2, 14), RAIL);
        p.fillRect(QRectF(9.8, 1, 1.2, 14), RAIL);
    } else {
        p.fillRect(QRectF(4, 1, 8, 14), GRIS_ROUTE);
    }
    croix_rouge(p, QRectF(4, 4, 8, 8));
}

void parametres(QPainter& p) {
    QPainterPath roue;
    const QPointF c(8, 8);
    for (int i = 0; i < 32; ++i) {
        // The 32 points go in pairs, two at radius 7.3 then two at 5.4, which makes 8 teeth. The
        // half-step offset centres a tooth on the axis: points 0 and 1 are at -5.6 and +5.6
        // degrees. The point count, the step of π/16 and the test on i / 2 have to change
        // together.
        const qreal a = (i - 0.5) * M_PI / 16;
        const qreal r = (i / 2) % 2 == 0 ? 7.3 : 5.4;
        const QPointF point = c + QPointF(std::cos(a), std::sin(a)) * r;
        if (i == 0)
            roue.moveTo(point);
        else
            roue.lineTo(point);
    }
    roue.closeSubpath();
    QPainterPath trou;
    trou.addEllipse(c, 2.3, 2.3);
    p.setBrush(QColor(140, 145, 160));
    trait(p, TRAIT, 1);
    // The hub is subtracted from the path rather than painted over, so it stays transparent and
    // shows the button behind.
    p.drawPath(roue.subtracted(trou));
}

void verifier(QPainter& p) {
    p.fillRect(QRectF(0, 9, 16, 5), GRIS_ROUTE);
    p.fillRect(QRectF(5, 0, 5, 16), GRIS_ROUTE);
    // The same tick is stroked twice, white at 4 and then green at 2.2, which leaves a white edge
    // of 0.9 pixel against the roads. No brush is set here: drawPath would fill the open tick if
    // the painter arrived with one.
    p.setPen(QPen(BLANC, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath coche;
    coche.moveTo(2.5, 8);
    coche.lineTo(6, 12);
    coche.lineTo(13.5, 3);
    p.drawPath(coche);
    p.setPen(QPen(VERT, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(coche);
}

void marche(QPainter& p) {
    const QPainterPath triangle = polygone({QPointF(3.5, 1.5), QPointF(14, 8), QPointF(3.5, 14.5)});
    p.setBrush(QColor(40, 190, 70));
    trait(p, QColor(10, 100, 30), 1);
    p.drawPath(triangle);
}

void pause(QPainter& p) {
    p.setBrush(QColor(240, 160, 20));
    trait(p, QColor(150, 90, 0), 1);
    // Bars from 3.5 to 6.5 and from 9.5 to 12.5 are symmetrical about 8; moving one means moving
    // the other.
    p.drawRoundedRect(QRectF(3.5, 2.5, 3, 11), 0.8, 0.8);
    p.drawRoundedRect(QRectF(9.5, 2.5, 3, 11), 0.8, 0.8);
}

void arret(QPainter& p) {
    p.setBrush(ROUGE);
    trait(p, QColor(120, 10, 10), 1);
    p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 1.5, 1.5);
}

// Jumelles : chercher un élément sur la grille.
void rechercher(QPainter& p) {
    p.setBrush(QColor(50, 55, 70));
    trait(p, QColor(20, 20, 30), 1);
    p.drawRoundedRect(QRectF(1.5, 4.5, 5, 7), 1.5, 1.5);
    p.drawRoundedRect(QRectF(9.5, 4.5, 5, 7), 1.5, 1.5);
    p.drawRect(QRectF(6.5, 6.5, 3, 2));
    p.setBrush(QColor(150, 200, 255));
    // The lenses come last and cover the lower ends of the tubes.
    p.drawEllipse(QPointF(4, 12), 3, 3);
    p.drawEllipse(QPointF(12, 12), 3, 3);
}

void detail(QPainter& p) {
    p.setBrush(QColor(30, 110, 220));
    trait(p, QColor(10, 50, 130), 1);
    p.drawEllipse(QPointF(8, 8), 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(BLANC);
    p.drawEllipse(QPointF(8, 4.5), 1.3, 1.3);
    // The stem, the small serif on the left and the foot together form the letter i under its dot,
    // without relying on a font.
    p.fillRect(QRectF(7, 7, 2, 6), BLANC);
    p.fillRect(QRectF(6, 7, 2, 1), BLANC);
    p.fillRect(QRectF(6, 12, 4, 1), BLANC);
}

// Suivre : une cible sur une voiture.
void suivi(QPainter& p) {
    p.save();
    p.translate(8, 8);
    voiture_dessus(p, QColor(232, 40, 40));
    p.restore();
    // An empty brush keeps the ring hollow; a fill would hide the car just drawn under it.
    p.setBrush(Qt::NoBrush);
    trait(p, QColor(20, 120, 40), 1.5);
    p.drawEllipse(QPointF(8, 8), 6.3, 6.3);
    p.setPen(QPen(QColor(20, 120, 40), 1.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(8, 0), QPointF(8, 3));
    p.drawLine(QPointF(8, 13), QPointF(8, 16));
    p.drawLine(QPointF(0, 8), QPointF(3, 8));
    p.drawLine(QPointF(13, 8), QPointF(16, 8));
}

// Distances : une règle graduée sous une double flèche.
void distances(QPainter& p) {
    p.setBrush(JAUNE);
    trait(p, QColor(140, 100, 0), 1);
    p.drawRect(QRectF(0.5, 8.5, 15, 6));
    p.setPen(QPen(QColor(90, 60, 0), 1));
    // Every other graduation is longer: x = 2, 6, 10 and 14 go down to 13, while 4, 8 and 12 stop
    // at 11. The added 0.5 centres each line on a column of pixels.
    for (int x = 2; x < 15; x += 2) p.drawLine(QPointF(x + 0.5, 9), QPointF(x + 0.5, x % 4 == 2 ? 13 : 11));
    // The double arrow is two arrows leaving from the same point (8, 4), since fleche puts a head
    // at one end.
    fleche(p, QPointF(8, 4), QPointF(0.5, 4), TRAIT, 1.2, 3);
    fleche(p, QPointF(8, 4), QPointF(15.5, 4), TRAIT, 1.2, 3);
}

// Statistiques entre étapes : un tableau, la ligne et la colonne d'en-tête en vert d'étape.
void stats_etapes(QPainter& p) {
    p.fillRect(QRectF(1, 1, 14, 14), BLANC);
    // The same green as the background of etape, repeated here by value. The grid lines come after
    // the fills so that they cross the headers too.
    p.fillRect(QRectF(1, 1, 14, 4), QColor(16, 128, 56));
    p.fillRect(QRectF(1, 1, 4, 14), QColor(16, 128, 56));
    p.setPen(QPen(TRAIT, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 15, 15));
    for (qreal v : {5.5, 10.5}) {
        p.drawLine(QPointF(v, 1), QPointF(v, 15));
        p.drawLine(QPointF(1, v), QPointF(15, v));
    }
}

void evolution(QPainter& p) {
    p.fillRect(QRectF(1, 1, 14, 14), BLANC);
    p.setPen(QPen(TRAIT, 1));
    p.drawLine(QPointF(1.5, 1), QPointF(1.5, 14.5));
    p.drawLine(QPointF(1, 14.5), QPointF(15, 14.5));
    p.setPen(QPen(ROUGE, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath courbe;
    courbe.moveTo(2.5, 11);
    courbe.lineTo(5.5, 8);
    courbe.lineTo(8, 10);
    courbe.lineTo(11, 4);
    courbe.lineTo(14.5, 6);
    // Both curves are open paths: with a brush, drawPath would fill the area between each curve
    // and the line joining its ends.
    p.setBrush(Qt::NoBrush);
    p.drawPath(courbe);
    p.setPen(QPen(BLEU, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath seconde;
    seconde.moveTo(2.5, 13);
    seconde.lineTo(6, 12);
    seconde.lineTo(9, 12.5);
    seconde.lineTo(14.5, 10);
    p.drawPath(seconde);
}

void composition(QPainter& p) {
    const QRectF disque(1.5, 1.5, 13, 13);
    trait(p, TRAIT, 1);
    p.setBrush(QColor(60, 140, 230));
    // Qt counts these angles in sixteenths of a degree, anticlockwise from three o'clock. The
    // slices start at 90, 240 and 310 degrees and span 150, 70 and 140, which add up to 360;
    // changing one span means shifting the starts that follow.
    p.drawPie(disque, 90 * 16, 150 * 16);
    p.setBrush(QColor(250, 190, 40));
    p.drawPie(disque, 240 * 16, 70 * 16);
    p.setBrush(QColor(60, 180, 80));
    p.drawPie(disque, 310 * 16, 140 * 16);
}

// Fluidité et trafic : les cases d'une route colorées du vert au rouge.
void fluidite_trafic(QPainter& p) {
    static const QColor teintes[4] = {QColor(40, 200, 70), QColor(170, 220, 40), QColor(250, 160, 20),
                                      QColor(230, 40, 30)};
    p.fillRect(QRectF(0, 0, 16, 16), QColor(20, 20, 24));
    for (int i = 0; i < 4; ++i) {
        p.fillRect(QRectF(i * 4 + 0.5, 5.5, 3, 5), teintes[i]);
        // The vertical road takes the same shades shifted by two, so it starts at orange while the
        // horizontal one starts at green. The two overlap in the middle, where the cell drawn last
        // wins.
        p.fillRect(QRectF(5.5, i * 4 + 0.5, 5, 3), teintes[(i + 2) % 4]);
    }
}

void deplacer_feu(QPainter& p) {
    feu_tricolore(p, QRectF(1.5, 1.5, 6, 13), 0);
    fleche(p, QPointF(8.5, 8), QPointF(15.5, 8), BLEU, 2, 3.5);
    p.setPen(QPen(BLEU, 1, Qt::DotLine));
    p.drawLine(QPointF(10, 3.5), QPointF(14, 3.5));
    p.drawLine(QPointF(10, 12.5), QPointF(14, 12.5));
}

void aide(QPainter& p) {
    p.setBrush(QColor(30, 110, 220));
    trait(p, QColor(10, 50, 130), 1);
    p.drawEllipse(QPointF(8, 8), 7, 7);
    // The rectangle starts half a pixel down, which lowers the question mark slightly within the
    // disc.
    texte(p, QRectF(0, 0.5, 16, 16), QStringLiteral("?"), BLANC, 12);
}

// À propos : le croissant de lune d'Ormelune et son étoile.
void a_propos(QPainter& p) {
    p.fillRect(QRectF(0, 0, 16, 16), QColor(20, 30, 70));
    QPainterPath lune;
    lune.addEllipse(QPointF(7, 8), 6, 6);
    QPainterPath ombre;
    ombre.addEllipse(QPointF(10, 6), 5.2, 5.2);
    // The crescent is what remains of one disc once a second, shifted up and to the right, is
    // subtracted; the opening therefore faces the upper right.
    p.fillPath(lune.subtracted(ombre), QColor(255, 220, 90));
    p.fillRect(QRectF(12, 11, 1, 3), BLANC);
    p.fillRect(QRectF(11, 12, 3, 1), BLANC);
}

// Annuler et rétablir : une flèche qui revient sur elle-même.
void annuler(QPainter& p, bool retablir) {
    p.save();
    if (retablir) {
        // Redo is the mirror image of undo: x becomes 16 - x, so the tip at 0.5 moves to 15.5. The
        // shift must come before the flip, otherwise the figure would land outside the icon.
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(BLEU, 2.2, Qt::SolidLine, Qt::FlatCap));
    QPainterPath arc;
    // The stroke starts at x = 5, inside the arrowhead that ends at 5.5, so no gap appears between
    // them.
    arc.moveTo(5, 6);
    arc.lineTo(9, 6);
    arc.cubicTo(QPointF(16, 6), QPointF(16, 14), QPointF(9, 14));
    arc.lineTo(6, 14);
    p.drawPath(arc);
    const QPainterPath pointe = polygone({QPointF(0.5, 6), QPointF(5.5, 1.5), QPointF(5.5, 10.5)});
    p.setPen(Qt::NoPen);
    p.fillPath(pointe, BLEU);
    p.restore();
}

}  // namespace

// Picks the figure for the number and draws it in a 16 × 16 square from the painter's origin. The
// pen is cleared first, but the brush is left as it arrives, and pen, brush and font may be
// changed on return: the caller should supply a fresh painter or restore its state.
void dessiner_outil(QPainter& p, int numero) {
    p.setPen(Qt::NoPen);
    switch (numero) {
        case IMAGE_NOUVEAU:
            nouveau(p);
            break;
        case IMAGE_OUVRIR:
            dossier_ouvert(p);
            break;
        case IMAGE_ENREGISTRER:
            disquette(p);
            break;
        case IMAGE_ZOOM:
            zoom(p);
            break;
        case IMAGE_AFF_DIRECTIONS:
            aff_directions(p);
            break;
        case IMAGE_AFF_SIGNALISATION:
            aff_signalisation(p);
            break;
        case IMAGE_AFF_ROUTES:
            aff_routes(p);
            break;
        case IMAGE_AFF_VEHICULES:
            aff_vehicules(p);
            break;
        case IMAGE_AFF_PIETONS:
            aff_pietons(p);
            break;
        case IMAGE_AFF_QUADRILLAGE:
            aff_quadrillage(p);
            break;
        case IMAGE_DIRECTION_NORD:
        case IMAGE_DIRECTION_EST:
        case IMAGE_DIRECTION_SUD:
        case IMAGE_DIRECTION_OUEST:
            // The side is worked out from the number, so the four constants must stay consecutive
            // in the order north, east, south, west: the third gives 2 + 1 = 3, south. The tram
            // directions below rely on the same order.
            direction(p, numero - IMAGE_DIRECTION_NORD + 1, false);
            break;
        case IMAGE_EFFACER_ROUTE:
            effacer_route(p, false);
            break;
        case IMAGE_TRAM_NORD:
        case IMAGE_TRAM_EST:
        case IMAGE_TRAM_SUD:
        case IMAGE_TRAM_OUEST:
            direction(p, numero - IMAGE_TRAM_NORD + 1, true);
            break;
        case IMAGE_EFFACER_TRAM:
            effacer_route(p, true);
            break;
        case IMAGE_TOUT_DROIT:
            tout_droit(p);
            break;
        case IMAGE_PRIORITES:
            priorites(p);
            break;
        case IMAGE_ETAPE:
            etape(p);
            break;
        case IMAGE_DEPOT_BUS:
            depot_bus(p);
            break;
        case IMAGE_PASSAGE_PIETONS:
            passage_pietons(p);
            break;
        case IMAGE_ARRET_BUS_TRAM:
            arret_bus_tram(p);
            break;
        case IMAGE_PASSAGE_BUS:
            passage_bus(p);
            break;
        case IMAGE_SEGMENT_ROUTE:
            segment(p, false);
            break;
        case IMAGE_SEGMENT_TRAM:
            segment(p, true);
            break;
        case IMAGE_ANGLES_DROITS:
            // The same bend as IMAGE_ANGLE_SUPERIEUR_DROIT, top right, but without the selection
            // frame.
            angle_droit(p, 1, -1, false);
            break;
        case IMAGE_PERIPHERIQUE_EXTERIEUR:
            peripherique(p, false);
            break;
        case IMAGE_PERIPHERIQUE_INTERIEUR:
            peripherique(p, true);
            break;
        case IMAGE_CARREFOURS:
            carrefours(p);
            break;
        case IMAGE_EFFACER_ROUTES:
            effacer_selection(p, false);
            break;
        case IMAGE_EFFACER_VOIES_TRAM:
            effacer_selection(p, true);
            break;
        case IMAGE_ANGLE_SUPERIEUR_DROIT:
            angle_droit(p, 1, -1, true);
            break;
        case IMAGE_ANGLE_INFERIEUR_GAUCHE:
            angle_droit(p, -1, 1, true);
            break;
        case IMAGE_ANGLE_SUPERIEUR_GAUCHE:
            angle_droit(p, -1, -1, true);
            break;
        case IMAGE_ANGLE_INFERIEUR_DROIT:
            angle_droit(p, 1, 1, true);
            break;
        case IMAGE_PARAMETRES:
            parametres(p);
            break;
        case IMAGE_VERIFIER:
            verifier(p);
            break;
        case IMAGE_MARCHE:
            marche(p);
            break;
        case IMAGE_PAUSE:
            pause(p);
            break;
        case IMAGE_ARRET:
            arret(p);
            break;
        case IMAGE_RECHERCHER:
            rechercher(p);
            break;
        case IMAGE_DETAIL:
            detail(p);
            break;
        case IMAGE_SUIVI:
            suivi(p);
            break;
        case IMAGE_DISTANCES:
            distances(p);
            break;
        case IMAGE_STATS_ETAPES:
            stats_etapes(p);
            break;
        case IMAGE_EVOLUTION:
            evolution(p);
            break;
        case IMAGE_COMPOSITION:
            composition(p);
            break;
        case IMAGE_FLUIDITE_TRAFIC:
            fluidite_trafic(p);
            break;
        case IMAGE_DEPLACER_FEU:
            deplacer_feu(p);
            break;
        case IMAGE_QUITTER:
            quitter(p);
            break;
        case IMAGE_ENREGISTRER_SOUS:
            enregistrer_sous(p);
            break;
        case IMAGE_AIDE:
            aide(p);
            break;
        case IMAGE_A_PROPOS:
            a_propos(p);
            break;
        case IMAGE_ANNULER:
            annuler(p, false);
            break;
        case IMAGE_RETABLIR:
            annuler(p, true);
            break;
        case IMAGE_BUS:
            bus_profil(p, QColor(40, 100, 240));
            break;
        case IMAGE_TRAM:
            tram_profil(p);
            break;
        case IMAGE_PIETON:
            pieton(p, QPointF(7.5, 15), QColor(230, 120, 20), 1.2);
            break;
        case IMAGE_VEHICULE:
            voiture_profil(p, QPointF(0.5, 14), QColor(220, 40, 40));
            break;
        // An unknown number draws nothing and reports nothing, so a new image needs its own case
        // here to appear.
        default:
            break;
    }
}

}  // namespace ormelune_ui::dessin
