// Images fixes des cases : routes, quadrillage, flèches, signalisation, feux, marques, étapes,
// bordures d'arrêt, dépôt, passage bus et voies de tram.
#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui/images/images_dessin.hpp"

namespace ormelune_ui::dessin {

namespace {

const QColor GRIS_ROUTE(92, 92, 96);
const QColor GRIS_QUADRILLAGE(46, 46, 50);
const QColor BLANC(244, 244, 244);
const QColor BLEU_TOUT_DROIT(56, 176, 255);
const QColor ROUGE_PANNEAU(226, 24, 24);
const QColor RAIL(206, 208, 216);
const QColor TRAVERSE(132, 88, 48);
const QColor QUAI(232, 192, 64);
const QColor JAUNE(255, 212, 0);
const QColor TROTTOIR(196, 196, 196);
const QColor BORD_ROUTE(150, 150, 156);
// Le liseré sombre qui détache une marque posée sur la route.
const QColor HALO(0, 0, 0, 150);

// La route : une bande grise qui va du centre vers chaque côté relié (masque N 1, E 2, S 4, O 8).
void dessiner_route(QPainter& p, qreal t, int masque) {
    // La marge noire entre deux routes voisines : au moins un pixel, même sur les petites cases.
    const qreal a = std::max(net(p, t / 8), pixel(p));
    p.fillRect(QRectF(a, a, t - 2 * a, t - 2 * a), GRIS_ROUTE);
    if (masque & 1) p.fillRect(QRectF(a, 0, t - 2 * a, a), GRIS_ROUTE);
    if (masque & 2) p.fillRect(QRectF(t - a, a, a, t - 2 * a), GRIS_ROUTE);
    if (masque & 4) p.fillRect(QRectF(a, t - a, t - 2 * a, a), GRIS_ROUTE);
    if (masque & 8) p.fillRect(QRectF(0, a, a, t - 2 * a), GRIS_ROUTE);
    if (!trace_riche(p, t)) return;
    // Sur une grande case, un liseré d'un pixel marque le bord de la chaussée du côté des trottoirs.
    const qreal e = pixel(p);
    for (int cote = 1; cote <= 4; ++cote) {
        if (masque & (1 << (cote - 1))) continue;
        // Le liseré court jusqu'au bout de la case là où la chaussée continue à côté.
        const bool gauche = masque & (1 << ((cote + 2) % 4));
        const bool droite = masque & (1 << (cote % 4));
        p.save();
        tourner_vers(p, t, cote);
        const qreal debut = gauche ? 0 : a;
        p.fillRect(QRectF(debut, a, (droite ? t : t - a) - debut, e), BORD_ROUTE);
        p.restore();
    }
}

// Le quadrillage : les bords haut et gauche, qui dessinent la grille case après case, d'un
// pixel de l'écran à toutes les tailles.
void dessiner_quadrillage(QPainter& p, qreal t) {
    const qreal e = pixel(p);
    p.fillRect(QRectF(0, 0, t, e), GRIS_QUADRILLAGE);
    p.fillRect(QRectF(0, e, e, t - e), GRIS_QUADRILLAGE);
}

// Flèche de sortie vers le côté, collée à son bord ; la variante « tout droit » a une hampe et
// la couleur du panneau d'obligation.
void dessiner_fleche(QPainter& p, qreal t, int cote, bool tout_droit) {
    const qreal u = t / 8;
    const qreal c = t / 2;
    const QColor couleur = tout_droit ? BLEU_TOUT_DROIT : BLANC;
    p.save();
    tourner_vers(p, t, cote);
    if (trace_riche(p, t)) {
        // Une flèche peinte au sol, de la voie vers sa sortie, bordée de sombre pour se lire sur la
        // route ; l'obligation d'aller tout droit a la couleur de son panneau et une hampe jusqu'au centre.
        const qreal queue = tout_droit ? 4.0 * u : 3.5 * u;
        const QPainterPath fleche =
            polygone({QPointF(c, 0.4 * u), QPointF(c + 1.9 * u, 2.3 * u), QPointF(c + 0.45 * u, 2.3 * u),
                      QPointF(c + 0.45 * u, queue), QPointF(c - 0.45 * u, queue), QPointF(c - 0.45 * u, 2.3 * u),
                      QPointF(c - 1.9 * u, 2.3 * u)});
        p.strokePath(fleche, QPen(HALO, 2 * pixel(p), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.fillPath(fleche, couleur);
    } else if (trace_fin(p, t)) {
        const QPainterPath tete =
            polygone({QPointF(c, 0.3 * u), QPointF(c + 2.2 * u, 2.5 * u), QPointF(c - 2.2 * u, 2.5 * u)});
        p.fillPath(tete, couleur);
        if (tout_droit) p.fillRect(QRectF(c - 0.7 * u, 2.4 * u, 1.4 * u, 1.8 * u), couleur);
    } else if (trace_minuscule(p, t)) {
        const qreal x = pixel(p);
        p.fillRect(QRectF(net(p, c) - x, 0, 2 * x, x), couleur);
        if (tout_droit) p.fillRect(QRectF(net(p, c) - x, x, 2 * x, x), couleur);
    } else {
        p.fillRect(QRectF(c - u, 0, 2 * u, u), couleur);
        p.fillRect(QRectF(c - 2 * u, u, 4 * u, u), couleur);
        if (tout_droit) p.fillRect(QRectF(c - u, 2 * u, 2 * u, 2 * u), couleur);
    }
    p.restore();
}

// Emplacement d'un feu ou d'un panneau pour la sortie nord : au bord nord, à droite du sens de
// la sortie (on roule à droite) ; les autres côtés s'en déduisent par rotation.
QPointF centre_signal(qreal t) { return QPointF(t / 2 + 1.5 * t / 8, 1.5 * t / 8); }

void dessiner_feu(QPainter& p, qreal t, int cote, int etat) {
    const qreal u = t / 8;
    static const QColor couleurs[4] = {QColor(44, 44, 44), QColor(40, 232, 72), QColor(255, 160, 0),
                                       QColor(255, 30, 30)};
    const QColor boitier = etat == 0 ? QColor(170, 170, 170) : QColor(10, 10, 10);
    p.save();
    tourner_vers(p, t, cote);
    const QPointF centre = centre_signal(t);
    const qreal x = pixel(p);
    if (trace_minuscule(p, t)) {
        // Une tache de deux pixels sur deux, de la couleur du feu (grise s'il est éteint).
        p.fillRect(QRectF(net(p, t / 2), 0, 2 * x, 2 * x), etat == 0 ? boitier : couleurs[etat & 3]);
        p.restore();
        return;
    }
    if (!trace_fin(p, t)) {
        // Trois pixels sur trois, pleins de la couleur du feu, bordés de sombre côté route pour
        // se détacher du gris.
        const QRectF carre(net(p, centre.x() - 1.5 * x), net(p, centre.y() - 1.5 * x), 3 * x, 3 * x);
        p.fillRect(carre.adjusted(-x, -x, x, x), QColor(0, 0, 0, 210));
        if (etat == 0) {
            // Éteint : un boîtier gris au cœur sombre.
            p.fillRect(carre, boitier);
            p.fillRect(carre.adjusted(x, x, -x, -x), couleurs[0]);
        } else {
            p.fillRect(carre, couleurs[etat & 3]);
        }
        p.restore();
        return;
    }
    if (trace_riche(p, t)) {
        // Une lanterne à trois feux couchée le long du bord : rouge, orange, vert ; celui de
        // l'état est allumé et rayonne, les autres restent sombres.
        const QRectF tete(t / 2 - 0.75 * u, 0.2 * u, 4.55 * u, 2.1 * u);
        p.setPen(QPen(QColor(110, 110, 116), x));
        p.setBrush(QColor(18, 18, 20));
        p.drawRoundedRect(tete, 0.6 * u, 0.6 * u);
        p.setPen(Qt::NoPen);
        static const int ordre[3] = {3, 2, 1};
        for (int i = 0; i < 3; ++i) {
            const QPointF lampe(tete.left() + 0.82 * u + i * 1.45 * u, tete.center().y());
            const QColor c = couleurs[ordre[i]];
            if (ordre[i] == etat) {
                QColor eclat = c;
                eclat.setAlpha(120);
                p.setBrush(eclat);
                p.drawEllipse(lampe, 0.98 * u, 0.98 * u);
                p.setBrush(c);
                p.drawEllipse(lampe, 0.64 * u, 0.64 * u);
                p.setBrush(QColor(255, 255, 255, 160));
                p.drawEllipse(lampe + QPointF(-0.2 * u, -0.2 * u), 0.2 * u, 0.2 * u);
            } else {
                p.setBrush(c.darker(400));
                p.drawEllipse(lampe, 0.55 * u, 0.55 * u);
            }
        }
        p.restore();
        return;
    }
    const qreal rayon = 1.5 * u;
    if (etat == 0) {
        // Éteint : une lanterne sombre cerclée de gris, pour la distinguer de la route.
        p.setBrush(couleurs[0]);
        p.setPen(QPen(boitier, 0.7 * u));
        p.drawEllipse(centre, rayon - 0.35 * u, rayon - 0.35 * u);
    } else {
        p.setBrush(boitier);
        p.drawEllipse(centre, rayon + 0.45 * u, rayon + 0.45 * u);
        p.setBrush(couleurs[etat & 3]);
        p.drawEllipse(centre, rayon, rayon);
        p.setBrush(QColor(255, 255, 255, 140));
        p.drawEllipse(centre + QPointF(-0.45 * u, -0.45 * u), 0.5 * u, 0.5 * u);
    }
    p.restore();
}

// Les panneaux sont dessinés sous les véhicules : ils peuvent être un peu plus grands que les
// feux : un carré de 5 pixels sur 8, au bord du côté, à droite de la sortie.
QRectF place_panneau(qreal t) {
    const qreal u = t / 8;
    return QRectF(t / 2 - u, 0, 5 * u, 5 * u);
}

// Stop : octogone rouge bordé de blanc.
void dessiner_stop(QPainter& p, qreal t, int cote) {
    const qreal u = t / 8;
    p.save();
    tourner_vers(p, t, cote);
    const QRectF carre = place_panneau(t);
    if (trace_fin(p, t)) {
        const auto octogone = [&](qreal retrait) {
            const QRectF r = carre.adjusted(retrait, retrait, -retrait, -retrait);
            const qreal k = r.width() * 0.29;
            const QPainterPath chemin = polygone({QPointF(r.left() + k, r.top()), QPointF(r.right() - k, r.top()),
                                                  QPointF(r.right(), r.top() + k), QPointF(r.right(), r.bottom() - k),
                                                  QPointF(r.right() - k, r.bottom()), QPointF(r.left() + k, r.bottom()),
                                                  QPointF(r.left(), r.bottom() - k), QPointF(r.left(), r.top() + k)});
            return chemin;
        };
        p.fillPath(octogone(0), BLANC);
        p.fillPath(octogone(0.6 * u), ROUGE_PANNEAU);
    } else {
        // Au pixel près : bord blanc aux coins abattus, cœur rouge de 3 × 3.
        p.fillRect(carre.adjusted(u, 0, -u, 0), BLANC);
        p.fillRect(carre.adjusted(0, u, 0, -u), BLANC);
        p.fillRect(carre.adjusted(u, u, -u, -u), ROUGE_PANNEAU);
    }
    p.restore();
}

// Cédez-le-passage : triangle pointe en bas, bord rouge, cœur blanc.
void dessiner_cedez(QPainter& p, qreal t, int cote) {
    const qreal u = t / 8;
    p.save();
    tourner_vers(p, t, cote);
    const QRectF carre = place_panneau(t);
    const qreal x = carre.left();
    if (trace_fin(p, t)) {
        const QPainterPath triangle =
            polygone({QPointF(x, 0.2 * u), QPointF(x + 5 * u, 0.2 * u), QPointF(x + 2.5 * u, 4.4 * u)});
        p.fillPath(triangle, ROUGE_PANNEAU);
        const QPainterPath coeur =
            polygone({QPointF(x + 1.3 * u, 1.0 * u), QPointF(x + 3.7 * u, 1.0 * u), QPointF(x + 2.5 * u, 3.0 * u)});
        p.fillPath(coeur, BLANC);
    } else {
        p.fillRect(QRectF(x, 0, 5 * u, u), ROUGE_PANNEAU);
        p.fillRect(QRectF(x + u, u, 3 * u, u), ROUGE_PANNEAU);
        p.fillRect(QRectF(x + 2 * u, u, u, u), BLANC);
        p.fillRect(QRectF(x + 2 * u, 2 * u, u, u), ROUGE_PANNEAU);
    }
    p.restore();
}

// Cadre intérieur d'épaisseur « e ».
void dessiner_cadre(QPainter& p, qreal t, qreal e, const QColor& couleur) {
    p.fillRect(QRectF(0, 0, t, e), couleur);
    p.fillRect(QRectF(0, t - e, t, e), couleur);
    p.fillRect(QRectF(0, e, e, t - 2 * e), couleur);
    p.fillRect(QRectF(t - e, e, e, t - 2 * e), couleur);
}

// Marque d'un feu choisi dans les listes du dialogue des feux : un anneau autour du feu.
void dessiner_marque_feu(QPainter& p, qreal t, int cote) {
    const qreal u = t / 8;
    const QColor cyan(0, 230, 255);
    p.save();
    tourner_vers(p, t, cote);
    const QPointF centre = centre_signal(t);
    if (trace_fin(p, t)) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(cyan, 0.8 * u));
        p.drawEllipse(centre, 2.5 * u, 2.5 * u);
    } else {
        // Un crochet autour des trois pixels du feu, ouvert sur le bord.
        const qreal x = centre.x() - 2.5;
        p.fillRect(QRectF(x, 0, 1, 4), cyan);
        p.fillRect(QRectF(x + 4, 0, 1, 4), cyan);
        p.fillRect(QRectF(x + 1, 3, 3, 1), cyan);
    }
    p.restore();
}

const QColor VERT_ETAPE(16, 128, 56);
const QColor VERT_ETAPE_SOMBRE(0, 92, 36);

// Fond d'étape : une plaque verte bordée de clair, sous le numéro blanc. Sous 12 pixels, une
// plaque pleine et plus sombre : les chiffres blancs y ont toute la case et tout le contraste.
void dessiner_fond_etape(QPainter& p, qreal t) {
    const qreal u = t / 8;
    p.setPen(Qt::NoPen);
    if (!trace_fin(p, t)) {
        p.fillRect(QRectF(0, 0, t, t), VERT_ETAPE_SOMBRE);
        return;
    }
    p.setBrush(QColor(230, 255, 230));
    p.drawRoundedRect(QRectF(0, 0, t, t), 1.2 * u, 1.2 * u);
    p.setBrush(VERT_ETAPE);
    const qreal e = t >= 16 ? std::max(1.0, std::round(u / 2)) : 0.6;
    p.drawRoundedRect(QRectF(e, e, t - 2 * e, t - 2 * e), u, u);
}

void dessiner_numero_etape(QPainter& p, qreal t, int numero) {
    const qreal x_pixel = pixel(p);
    if (trace_minuscule(p, t)) {
        // Trop petit pour un numéro : un point blanc au milieu de la plaque.
        p.fillRect(QRectF(net(p, t / 2) - x_pixel, net(p, t / 2) - x_pixel, 2 * x_pixel, 2 * x_pixel), BLANC);
        return;
    }
    if (t * p.device()->devicePixelRatio() >= 11.5 && t >= 9) {
        // Une vraie police dès 12 pixels de l'écran, dessinée à leur grain : le numéro reste net à
        // toute taille. En deçà de 9 pixels logiques, deux chiffres de sa plus petite taille ne
        // tiendraient plus dans la plaque : les chiffres en pavés, eux, y tiennent toujours.
        QFont police(QStringLiteral("DejaVu Sans"));
        police.setBold(true);
        police.setStretch(numero >= 10 ? QFont::SemiCondensed : QFont::Unstretched);
        police.setPixelSize(std::max(6, int(std::floor(t * 0.62))));
        const QString texte = QString::number(numero);
        QFontMetricsF mesure(police);
        // Deux chiffres doivent tenir dans la plaque, bord compris.
        while (mesure.horizontalAdvance(texte) > t * 0.86 && police.pixelSize() > 6) {
            police.setPixelSize(police.pixelSize() - 1);
            mesure = QFontMetricsF(police);
        }
        QPainterPath chemin;
        const QRectF encre = mesure.tightBoundingRect(texte);
        chemin.addText(QPointF(net(p, (t - encre.width()) / 2 - encre.left()), net(p, (t - encre.height()) / 2 - encre.top())),
                       police, texte);
        p.fillPath(chemin, BLANC);
        return;
    }
    const qreal pave = x_pixel * std::max(1.0, std::floor(t * p.device()->devicePixelRatio() / 8));
    const qreal taille_pave = t / pave;
    const int largeur = largeur_nombre_pave(numero);
    const qreal x = std::floor((taille_pave - largeur) / 2) * pave;
    const qreal y = std::floor((taille_pave - 5) / 2) * pave;
    ecrire_nombre_pave(p, numero, x, y, pave, BLANC);
}

// Bordure d'arrêt de bus sur le côté s : trottoir et ligne jaune le long de la voie. Pour le côté
// nord, la voie file vers l'ouest : « devant » est à gauche. La place 0 porte le poteau d'arrêt
// au bout de devant, la place 2 commence l'arrêt du côté de derrière, la place 1 est au milieu.
void dessiner_bordure_arret(QPainter& p, qreal t, int cote, int place) {
    const qreal u = std::max(t / 8, pixel(p));
    const qreal fin = std::max(pixel(p), net(p, u / 2));
    p.save();
    tourner_vers(p, t, cote);
    const qreal debut = place == 0 ? u : 0;
    const qreal fin_x = place == 2 ? t - u : t;
    if (trace_minuscule(p, t)) {
        // Le bord de l'arrêt : une ligne jaune d'un pixel.
        p.fillRect(QRectF(debut, 0, fin_x - debut, pixel(p)), JAUNE);
        p.restore();
        return;
    }
    p.fillRect(QRectF(debut, 0, fin_x - debut, u), TROTTOIR);
    // Un liseré sombre sous la ligne jaune la détache du gris de la route.
    p.fillRect(QRectF(debut, u + fin, fin_x - debut, pixel(p)), HALO);
    if (trace_riche(p, t)) {
        // Le zigzag jaune des arrêts de bus, peint le long de la bordure.
        QPainterPath zigzag;
        const qreal pas = 1.5 * u;
        zigzag.moveTo(debut, u + fin / 2);
        bool haut = false;
        for (qreal x = debut + pas / 2; x <= fin_x + 0.01; x += pas / 2, haut = !haut)
            zigzag.lineTo(std::min(x, fin_x), haut ? u + fin / 2 : u + fin / 2 + 0.9 * u);
        p.strokePath(zigzag, QPen(JAUNE, fin, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    }
    p.fillRect(QRectF(debut, u, fin_x - debut, fin), JAUNE);
    // Au bout de l'arrêt, le liseré ferme la bordure contre la chaussée.
    if (place == 2) p.fillRect(QRectF(fin_x, 0, pixel(p), u + fin + pixel(p)), HALO);
    if (place == 0) {
        // Le poteau : un panneau jaune bordé de sombre, au bout de l'arrêt.
        const QRectF panneau(debut, 0, 2 * u + fin, 2 * u + fin);
        p.fillRect(panneau, QColor(30, 40, 90));
        p.fillRect(panneau.adjusted(fin, fin, -fin, -fin), JAUNE);
    }
    p.restore();
}

// Dépôt de bus : un hangar au toit rouge, grande porte à lames.
void dessiner_depot(QPainter& p, qreal t) {
    const qreal u = t / 8;
    const QPainterPath toit = polygone({QPointF(0, 3 * u), QPointF(4 * u, 0.2 * u), QPointF(8 * u, 3 * u)});
    p.fillRect(QRectF(u, 2.5 * u, 6 * u, 5.5 * u), QColor(232, 220, 190));
    p.fillPath(toit, QColor(200, 60, 40));
    const QRectF porte(2 * u, 4 * u, 4 * u, 4 * u);
    p.fillRect(porte, QColor(50, 60, 80));
    const qreal lame = std::max<qreal>(1, u / 2);
    for (qreal y = porte.top() + lame; y < porte.bottom(); y += 2 * lame)
        p.fillRect(QRectF(porte.left(), y, porte.width(), lame), QColor(120, 130, 150));
}

// Passage réservé aux bus : l'inscription jaune BUS (un B à la petite taille).
void dessiner_passage_bus(QPainter& p, qreal t) {
    // B, U, S en pavés de 3 × 5.
    static const unsigned char lettres[3][5] = {{6, 5, 6, 5, 6}, {5, 5, 5, 5, 7}, {7, 4, 7, 1, 7}};
    const int nb = t >= 16 ? 3 : 1;
    const qreal pave = t >= 16 ? t / 16 : 1;
    const qreal largeur = (nb * 4 - 1) * pave;
    const qreal x0 = std::floor((t - largeur) / 2 / pave) * pave;
    const qreal y0 = std::floor((t - 5 * pave) / 2 / pave) * pave;
    p.fillRect(QRectF(x0 - pave, y0 - pave, largeur + 2 * pave, 7 * pave), QColor(40, 40, 40, 200));
    for (int l = 0; l < nb; ++l)
        for (int ligne = 0; ligne < 5; ++ligne)
            for (int colonne = 0; colonne < 3; ++colonne)
                if (lettres[l][ligne] & (4 >> colonne))
                    p.fillRect(QRectF(x0 + (4 * l + colonne) * pave, y0 + ligne * pave, pave, pave), JAUNE);
}

// Passage piétons en travers d'une route nord-sud (orientation 1) ou est-ouest (orientation 2) :
// bandes blanches parallèles à la route.
void dessiner_passage_pietons(QPainter& p, qreal t, int orientation) {
    const qreal u = std::max(t / 8, pixel(p));
    p.save();
    if (orientation == 2) tourner_vers(p, t, 2);
    // Les bandes blanches sur un fond sombre : le passage se lit sur le gris de la route.
    p.fillRect(QRectF(0, net(p, 2 * u) - pixel(p), t, net(p, t - 4 * u) + 2 * pixel(p)), HALO);
    for (qreal x = u; x + u <= t - u + 0.01; x += 2 * u)
        p.fillRect(QRectF(net(p, x), net(p, 2 * u), std::max(pixel(p), net(p, u)), net(p, t - 4 * u)), BLANC);
    p.restore();
}

// Pièces de voie de tram : deux rails sur des traverses. Droite nord-sud, ou courbe nord-est,
// les autres par rotation. L'arrêt ajoute un quai de chaque côté.
void dessiner_voie_droite(QPainter& p, qreal t, bool arret) {
    const qreal u = t / 8;
    const qreal c = t / 2;
    if (arret) {
        p.fillRect(QRectF(0, 0, u, t), QUAI);
        p.fillRect(QRectF(t - u, 0, u, t), QUAI);
    }
    for (qreal y = 0; y < t; y += 2 * u) p.fillRect(QRectF(c - 3 * u, y, 6 * u, u), TRAVERSE);
    p.fillRect(QRectF(c - 2 * u, 0, u, t), RAIL);
    p.fillRect(QRectF(c + u, 0, u, t), RAIL);
}

void dessiner_voie_courbe(QPainter& p, qreal t, bool arret) {
    const qreal u = t / 8;
    const qreal c = t / 2;
    const QPointF coin(t, 0);
    const auto anneau = [&](qreal r1, qreal r2) {
        QPainterPath chemin;
        chemin.moveTo(coin + QPointF(-r2, 0));
        chemin.arcTo(QRectF(coin.x() - r2, coin.y() - r2, 2 * r2, 2 * r2), 180, 90);
        chemin.lineTo(coin + QPointF(0, r1));
        if (r1 > 0) chemin.arcTo(QRectF(coin.x() - r1, coin.y() - r1, 2 * r1, 2 * r1), 270, -90);
        chemin.closeSubpath();
        return chemin;
    };
    if (arret) {
        p.fillPath(anneau(c + 3 * u, c + 4 * u), QUAI);
        p.fillPath(anneau(0, c - 3 * u), QUAI);
    }
    p.save();
    p.setPen(QPen(TRAVERSE, u, Qt::SolidLine, Qt::FlatCap));
    for (const qreal degres : {15.0, 45.0, 75.0}) {
        const qreal a = degres * M_PI / 180;
        const QPointF d(-std::cos(a), std::sin(a));
        p.drawLine(coin + d * (c - 3 * u), coin + d * (c + 3 * u));
    }
    // Les rails en traits d'arc : sans lissage, un trait reste continu là où un anneau de un
    // pixel se romprait.
    p.setPen(QPen(RAIL, u, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    for (const qreal r : {c - 1.5 * u, c + 1.5 * u})
        p.drawArc(QRectF(coin.x() - r, coin.y() - r, 2 * r, 2 * r), 180 * 16, 90 * 16);
    p.restore();
}

void dessiner_piece_tram(QPainter& p, qreal t, int bit, bool arret) {
    // Bits 0 à 5 : courbe N-E, droite N-S, courbe N-O, courbe E-S, droite E-O, courbe S-O.
    static const int rotations[6] = {1, 1, 4, 2, 2, 3};
    static const bool droites[6] = {false, true, false, false, true, false};
    p.save();
    tourner_vers(p, t, rotations[bit]);
    // À la petite taille, des arcs lissés de un pixel deviennent flous : on les trace au pixel.
    if (!trace_fin(p, t)) p.setRenderHint(QPainter::Antialiasing, false);
    if (droites[bit])
        dessiner_voie_droite(p, t, arret);
    else
        dessiner_voie_courbe(p, t, arret);
    p.restore();
}

}  // namespace

void dessiner_image_fixe(QPainter& p, int numero, qreal t) {
    if (numero <= 3) {
        dessiner_fleche(p, t, numero + 1, false);
    } else if (numero <= 19) {
        dessiner_feu(p, t, (numero - 4) / 4 + 1, (numero - 4) % 4);
    } else if (numero <= 23) {
        dessiner_stop(p, t, numero - 19);
    } else if (numero <= 27) {
        dessiner_cedez(p, t, numero - 23);
    } else if (numero == 28) {
        dessiner_quadrillage(p, t);
    } else if (numero <= 43) {
        dessiner_route(p, t, numero - 28);
    } else if (numero == 44) {
        // Le cadre garde une épaisseur de trait, pas une part de la case : 1 à 3 pixels.
        const qreal d = t * p.device()->devicePixelRatio();
        dessiner_cadre(p, t, pixel(p) * std::clamp(std::round(d / 10), 1.0, 3.0), BLANC);
    } else if (numero == 45) {
        const qreal d = t * p.device()->devicePixelRatio();
        dessiner_cadre(p, t, pixel(p) * std::clamp(std::round(d / 6), 2.0, 5.0), JAUNE);
    } else if (numero == 46) {
        dessiner_fond_etape(p, t);
    } else if (numero <= 50) {
        dessiner_marque_feu(p, t, numero - 46);
    } else if (numero <= 54) {
        dessiner_fleche(p, t, numero - 50, true);
    } else if (numero == 127 || numero == 128) {
        dessiner_passage_pietons(p, t, numero - 126);
    } else if (numero >= 189 && numero <= 220) {
        dessiner_numero_etape(p, t, numero - 188);
    } else if (numero >= 221 && numero <= 232) {
        dessiner_bordure_arret(p, t, (numero - 221) / 3 + 1, (numero - 221) % 3);
    } else if (numero == 341) {
        dessiner_depot(p, t);
    } else if (numero == 342) {
        dessiner_passage_bus(p, t);
    } else if (numero >= 343 && numero <= 354) {
        dessiner_piece_tram(p, t, (numero - 343) % 6, numero >= 349);
    }
}

}  // namespace ormelune_ui::dessin
