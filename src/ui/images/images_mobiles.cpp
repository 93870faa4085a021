// Images des mobiles : voitures (ordinaires, de police, d'urgence), gyrophares, piétons et
// morceaux de caisse des bus et des trams.
#include <QPainterPath>
#include <cmath>

#include "ui/images/images_dessin.hpp"

namespace ormelune_ui::dessin {

namespace {

const QColor VITRE_SOMBRE(30, 40, 56);
const QColor VITRE_CLAIRE(200, 228, 255);
const QColor BLEU_GYROPHARE(40, 100, 255);
const QColor ROUGE_GYROPHARE(255, 30, 30);

enum class genre_voiture { ordinaire, police, urgence };

// La paire p (0 à 11) : entrée U et sortie E, deux côtés différents, dans l'ordre des côtés.
void paire_cotes(int paire, int& entree, int& sortie) {
    entree = paire / 3 + 1;
    sortie = paire % 3 + 1;
    if (sortie >= entree) ++sortie;
}

// Position et cap d'une voiture venue du côté U et partant vers le côté E. En ligne droite, au
// centre ; dans un virage, un demi-pas vers le coin entre U et E, de biais, là où passe la
// trajectoire (c'est là que le gyrophare la retrouve).
void placer_voiture(qreal t, int entree, int sortie, QPointF& centre, qreal& cap, bool& virage) {
    const qreal u = t / 8;
    const qreal c = t / 2;
    const qreal cap_entree = angle_cote(oppose(entree));
    const qreal cap_sortie = angle_cote(sortie);
    virage = sortie != oppose(entree);
    if (!virage) {
        centre = QPointF(c, c);
        cap = cap_sortie;
        return;
    }
    centre = QPointF(c, c) + (vers_cote(entree) + vers_cote(sortie)) * (u / 2);
    qreal ecart = cap_sortie - cap_entree;
    if (ecart > 180) ecart -= 360;
    if (ecart < -180) ecart += 360;
    cap = cap_entree + ecart / 2;
}

// Une voiture vue de dessus, avant vers le haut, centrée sur l'origine (4 × 6 à 8 pixels).
void dessiner_caisse_voiture(QPainter& p, qreal t, const QColor& caisse, genre_voiture genre, bool pixels) {
    const qreal u = t / 8;
    const QColor toit = genre == genre_voiture::police    ? QColor(245, 245, 245)
                        : genre == genre_voiture::urgence ? QColor(230, 30, 30)
                                                          : caisse;
    const QColor vitre = genre == genre_voiture::police ? QColor(150, 190, 230) : VITRE_SOMBRE;
    if (pixels) {
        // Au pixel près : capot, pare-brise sur toute la largeur, toit, puis l'arrière plein ;
        // seul l'avant porte une vitre, ce qui donne le sens.
        p.fillRect(QRectF(-2 * u, -3 * u, 4 * u, 6 * u), caisse);
        p.fillRect(QRectF(-2 * u, -2 * u, 4 * u, u), vitre);
        p.fillRect(QRectF(-u, -u, 2 * u, 2 * u), toit);
        return;
    }
    p.setPen(QPen(caisse.darker(170), 0.35 * u));
    p.setBrush(caisse);
    p.drawRoundedRect(QRectF(-1.9 * u, -2.95 * u, 3.8 * u, 5.9 * u), 0.9 * u, 0.9 * u);
    p.setPen(Qt::NoPen);
    // Pare-brise en trapèze, lunette arrière, toit entre les deux.
    // Le pare-brise, large, l'emporte nettement sur la lunette : l'avant se lit d'un coup d'œil.
    const QPainterPath pare_brise = polygone({QPointF(-1.6 * u, -0.9 * u), QPointF(-1.25 * u, -2.25 * u),
                                              QPointF(1.25 * u, -2.25 * u), QPointF(1.6 * u, -0.9 * u)});
    p.fillPath(pare_brise, vitre);
    p.fillRect(QRectF(-1.2 * u, 1.6 * u, 2.4 * u, 0.55 * u), vitre);
    p.fillRect(QRectF(-1.3 * u, -0.8 * u, 2.6 * u, 2.2 * u), toit);
    if (genre == genre_voiture::urgence) {
        p.fillRect(QRectF(-0.3 * u, -0.85 * u, 0.6 * u, 1.8 * u), QColor(245, 245, 245));
        p.fillRect(QRectF(-0.9 * u, -0.25 * u, 1.8 * u, 0.6 * u), QColor(245, 245, 245));
    }
    if (t >= 16) {
        p.setBrush(QColor(255, 250, 190));
        p.drawEllipse(QPointF(-1.2 * u, -2.55 * u), 0.35 * u, 0.3 * u);
        p.drawEllipse(QPointF(1.2 * u, -2.55 * u), 0.35 * u, 0.3 * u);
    }
}

void dessiner_voiture(QPainter& p, qreal t, int paire, const QColor& caisse, genre_voiture genre) {
    int entree = 0;
    int sortie = 0;
    paire_cotes(paire, entree, sortie);
    QPointF centre;
    qreal cap = 0;
    bool virage = false;
    placer_voiture(t, entree, sortie, centre, cap, virage);
    p.save();
    p.translate(centre);
    p.rotate(cap);
    const bool pixels = !trace_fin(p, t);
    if (virage) {
        p.scale(0.88, 0.88);
        // De biais et à la petite taille, le lissage ferait une tache : on échantillonne au pixel.
        if (pixels) p.setRenderHint(QPainter::Antialiasing, false);
    }
    dessiner_caisse_voiture(p, t, caisse, genre, pixels);
    p.restore();
}

// Centre d'un gyrophare : le toit d'une voiture droite au centre ; pour un virage, le dessin est
// commun aux quatre coins et le décalage de la case le pousse vers le bon (d'un huitième de case
// vers deux côtés au plus en dessous de 16 pixels, d'un seizième dans chaque sens au-delà).
QPointF centre_gyrophare(qreal t, bool virage) {
    const qreal c = t / 2;
    if (virage && t < 16) return QPointF(c - t / 16, c - t / 16);
    return QPointF(c, c);
}

// Gyrophare d'urgence : un feu bleu rond, vif et auréolé puis pâle, d'un tour à l'autre.
void dessiner_gyrophare_urgence(QPainter& p, qreal t, bool virage, int phase) {
    const qreal u = t / 8;
    const QPointF centre = centre_gyrophare(t, virage);
    const QColor vif = phase == 0 ? BLEU_GYROPHARE : QColor(170, 210, 255);
    if (!trace_fin(p, t)) {
        const qreal d = virage ? 1 : 2;
        const QRectF coeur(centre.x() - d / 2, centre.y() - d / 2, d, d);
        QColor halo = BLEU_GYROPHARE;
        halo.setAlpha(phase == 0 ? 150 : 90);
        p.fillRect(coeur.adjusted(-1, 0, 1, 0), halo);
        p.fillRect(coeur.adjusted(0, -1, 0, 1), halo);
        p.fillRect(coeur, vif);
        return;
    }
    QColor halo = BLEU_GYROPHARE;
    halo.setAlpha(phase == 0 ? 120 : 60);
    p.setBrush(halo);
    p.drawEllipse(centre, (phase == 0 ? 2.2 : 1.7) * u, (phase == 0 ? 2.2 : 1.7) * u);
    p.setBrush(vif);
    p.drawEllipse(centre, 1.0 * u, 1.0 * u);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(centre, 0.4 * u, 0.4 * u);
}

// Gyrophare de police : une rampe bleu et rouge en travers du toit, les couleurs échangées d'un
// tour à l'autre. Sens 0 voiture nord-sud, 1 en « / », 2 est-ouest, 3 en « \ ».
void dessiner_gyrophare_police(QPainter& p, qreal t, int sens, int phase) {
    const qreal u = t / 8;
    const bool virage = sens % 2 == 1;
    const QPointF centre = centre_gyrophare(t, virage);
    const QColor gauche = phase == 0 ? BLEU_GYROPHARE : ROUGE_GYROPHARE;
    const QColor droite = phase == 0 ? ROUGE_GYROPHARE : BLEU_GYROPHARE;
    static const qreal angles[4] = {0, 45, 90, -45};
    if (!trace_fin(p, t)) {
        if (!virage) {
            const bool couchee = sens == 0;
            const QRectF a =
                couchee ? QRectF(centre.x() - 2, centre.y() - 1, 2, 2) : QRectF(centre.x() - 1, centre.y() - 2, 2, 2);
            const QRectF b = couchee ? a.translated(2, 0) : a.translated(0, 2);
            p.fillRect(a, gauche);
            p.fillRect(b, droite);
        } else {
            const int pente = sens == 1 ? 1 : -1;
            p.fillRect(QRectF(centre.x() - 1.5, centre.y() - 0.5 - pente, 1, 1), gauche);
            p.fillRect(QRectF(centre.x() - 0.5, centre.y() - 0.5, 1, 1), QColor(250, 250, 250));
            p.fillRect(QRectF(centre.x() + 0.5, centre.y() - 0.5 + pente, 1, 1), droite);
        }
        return;
    }
    p.save();
    p.translate(centre);
    p.rotate(angles[sens & 3]);
    p.setPen(QPen(QColor(20, 20, 20), 0.3 * u));
    p.setBrush(gauche);
    p.drawRoundedRect(QRectF(-2.3 * u, -0.75 * u, 2.3 * u, 1.5 * u), 0.4 * u, 0.4 * u);
    p.setBrush(droite);
    p.drawRoundedRect(QRectF(0, -0.75 * u, 2.3 * u, 1.5 * u), 0.4 * u, 0.4 * u);
    p.restore();
}

// Piéton : une petite silhouette vue de face ou de profil, centrée un pixel au-dessus et à
// gauche du centre (la case l'y pose avec son décalage d'un pixel). Poses 0 à 3 : arrêté,
// tourné vers N, E, S, O ; 4 et 5 : en marche nord-sud ; 6 et 7 : en marche est-ouest.
void dessiner_pieton(QPainter& p, qreal t, int couleur, int pose) {
    static const QColor habits[3] = {QColor(255, 140, 26), QColor(60, 210, 255), QColor(255, 112, 200)};
    const QColor habit = habits[couleur % 3];
    const QColor jambes = habit.darker(190).lighter(120);
    const QColor peau(240, 196, 150);
    const QColor cheveux(110, 66, 30);
    const bool de_profil = pose == 1 || pose == 3 || pose >= 6;
    const bool vers_nord = pose == 0;
    const bool marche = pose >= 4;
    const int pas = pose & 1;
    const qreal u = t / 8;
    // Le pixel de décalage de la pose est celui d'une case de 8 ou de 16, à l'échelle de la case.
    const qreal pas_pose = t / (t >= 16 ? 16 : 8);
    const QPointF centre(t / 2 - pas_pose, t / 2 - pas_pose);
    if (!trace_fin(p, t)) {
        // Au pixel près, trois colonnes sur six lignes.
        const qreal x = centre.x() - 1;
        const qreal y = centre.y() - 3;
        p.fillRect(QRectF(x + 1, y, 1, 1), vers_nord ? cheveux : peau);
        p.fillRect(QRectF(x + (de_profil ? 1 : 0), y + 1, de_profil ? 1 : 3, 2), habit);
        if (de_profil) p.fillRect(QRectF(x + (pose == 3 ? 0 : 2), y + 1, 1, 1), habit);
        p.fillRect(QRectF(x + 1, y + 3, 1, 1), habit);
        if (!marche) {
            p.fillRect(QRectF(x, y + 4, 1, 2), jambes);
            p.fillRect(QRectF(x + 2, y + 4, 1, 2), jambes);
        } else if (de_profil) {
            p.fillRect(QRectF(x + pas * 2, y + 4, 1, 2), jambes);
            p.fillRect(QRectF(x + 1, y + 4, 1, 1), jambes);
            p.fillRect(QRectF(x + 2 - pas * 2, y + 5, 1, 1), jambes);
        } else {
            p.fillRect(QRectF(x + pas * 2, y + 4, 1, 2), jambes);
            p.fillRect(QRectF(x + 2 - pas * 2, y + 4, 1, 1), jambes);
        }
        return;
    }
    p.save();
    p.translate(centre);
    if (pose == 3) p.scale(-1, 1);
    p.setPen(QPen(jambes, 0.8 * u, Qt::SolidLine, Qt::RoundCap));
    if (!marche) {
        p.drawLine(QPointF(-0.5 * u, 0.9 * u), QPointF(-0.6 * u, 2.5 * u));
        p.drawLine(QPointF(0.5 * u, 0.9 * u), QPointF(0.6 * u, 2.5 * u));
    } else if (de_profil) {
        const qreal s = pas == 0 ? 1 : -1;
        p.drawLine(QPointF(0, 0.9 * u), QPointF(1.3 * u * s, 2.5 * u));
        p.drawLine(QPointF(0, 0.9 * u), QPointF(-1.1 * u * s, 2.5 * u));
    } else {
        const qreal s = pas == 0 ? 1 : -1;
        p.drawLine(QPointF(-0.5 * u * s, 0.9 * u), QPointF(-0.6 * u * s, 2.6 * u));
        p.drawLine(QPointF(0.5 * u * s, 0.9 * u), QPointF(0.6 * u * s, 1.7 * u));
    }
    // Bras : le long du corps à l'arrêt, balancés en marche.
    p.setPen(QPen(habit, 0.6 * u, Qt::SolidLine, Qt::RoundCap));
    if (de_profil) {
        const qreal s = marche && pas == 1 ? -1 : 1;
        p.drawLine(QPointF(0, -0.9 * u), QPointF((marche ? 1.1 : 0.5) * u * s, 0.6 * u));
    } else {
        p.drawLine(QPointF(-1.0 * u, -0.9 * u), QPointF(-1.3 * u, 0.6 * u));
        p.drawLine(QPointF(1.0 * u, -0.9 * u), QPointF(1.3 * u, 0.6 * u));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(habit);
    const qreal demi_largeur = de_profil ? 0.65 * u : 1.0 * u;
    p.drawRoundedRect(QRectF(-demi_largeur, -1.3 * u, 2 * demi_largeur, 2.4 * u), 0.5 * u, 0.5 * u);
    const QPointF tete(de_profil ? 0.15 * u : 0, -2.1 * u);
    p.setBrush(vers_nord ? cheveux : peau);
    p.drawEllipse(tete, 0.8 * u, 0.8 * u);
    if (!vers_nord) {
        p.setBrush(cheveux);
        QPainterPath coiffe;
        coiffe.moveTo(tete + QPointF(-0.8 * u, 0));
        coiffe.arcTo(QRectF(tete.x() - 0.8 * u, tete.y() - 0.8 * u, 1.6 * u, 1.6 * u), 180, -180);
        coiffe.closeSubpath();
        p.drawPath(coiffe);
    }
    p.restore();
}

// Morceau de caisse d'un bus ou d'un tram. Le morceau p ferme la caisse du côté
// k = p div 3 + 1 et la relie à l'autre case par le côté qui suit k de 1 + (p mod 3) pas dans
// l'ordre N, E, S, O : la tête comme la queue, dont l'avant et l'arrière se dessinent pareil.
// Dessiné ici pour k = N (liaison E, S ou O), puis tourné.
struct trace_bus {
    qreal t;
    int liaison;

    bool droit() const { return liaison == 3; }
    // Le virage tourne autour du coin entre le nord et le côté de liaison.
    QPointF coin() const { return QPointF(liaison == 2 ? t : 0, 0); }

    // Ce qui s'écarte de l'axe de la caisse d'une distance comprise entre a et b.
    QPainterPath bande(qreal a, qreal b) const {
        const qreal c = t / 2;
        QPainterPath zone;
        if (droit()) {
            zone.addRect(QRectF(c - b, -t, b - a, 3 * t));
            zone.addRect(QRectF(c + a, -t, b - a, 3 * t));
            return zone.simplified();
        }
        const auto disque = [&](qreal r) {
            QPainterPath d;
            if (r > 0) d.addEllipse(coin(), r, r);
            return d;
        };
        return disque(c + b).subtracted(disque(c + a)).united(disque(c - a).subtracted(disque(c - b)));
    }

    // Ce qui est à plus de « d » du bout fermé, mesuré le long de l'axe.
    QPainterPath au_dela(qreal d) const {
        QPainterPath zone;
        if (droit()) {
            zone.addRect(QRectF(-t, d, 3 * t, 3 * t));
            return zone;
        }
        const qreal theta = d / (t / 2);
        const qreal sens = liaison == 2 ? -1 : 1;
        const QPointF k = coin();
        QPolygonF coin_angle;
        coin_angle << k << k + QPointF(sens * std::cos(theta), std::sin(theta)) * (4 * t) << k + QPointF(0, 4 * t);
        zone.addPolygon(coin_angle);
        zone.closeSubpath();
        return zone;
    }
};

void dessiner_bus(QPainter& p, qreal t, int ligne, int morceau) {
    const qreal u = t / 8;
    const trace_bus trace{t, morceau % 3 + 2};
    const QColor caisse = couleur_ligne(ligne);
    // Vitres sombres sur les caisses claires, claires sur les foncées.
    const QColor vitre = caisse.lightnessF() * 0.5 + caisse.greenF() * 0.5 > 0.55 ? VITRE_SOMBRE : VITRE_CLAIRE;
    p.save();
    tourner_vers(p, t, morceau / 3 + 1);
    if (!trace_fin(p, t)) p.setRenderHint(QPainter::Antialiasing, false);
    const qreal retrait = u;
    QPainterPath bout;
    bout.addRoundedRect(QRectF(trace.droit() ? u : -t, retrait, trace.droit() ? 6 * u : 3 * t, 3 * t), u, u);
    p.fillPath(trace.bande(0, 3 * u).intersected(bout), caisse);
    // Le pare-brise au bout fermé, puis un montant, puis les vitres latérales jusqu'à la liaison.
    QPainterPath rang;
    rang.addRect(QRectF(-t, retrait + u, 3 * t, u));
    p.fillPath(trace.bande(0, 2 * u).intersected(rang), vitre);
    // Dans un virage, le côté intérieur est trop court pour des vitres : seul l'extérieur en a.
    QPainterPath vitres = trace.bande(u, 2 * u).intersected(trace.au_dela(retrait + 3 * u));
    if (!trace.droit()) {
        QPainterPath interieur;
        interieur.addEllipse(trace.coin(), t / 2, t / 2);
        vitres = vitres.subtracted(interieur);
    }
    p.fillPath(vitres, vitre);
    p.restore();
}

}  // namespace

void dessiner_image_mobile(QPainter& p, int numero, qreal t) {
    p.setPen(Qt::NoPen);
    if (numero >= 55 && numero <= 126) {
        dessiner_voiture(p, t, (numero - 55) / 6, couleur_voiture((numero - 55) % 6), genre_voiture::ordinaire);
    } else if (numero >= 129 && numero <= 152) {
        dessiner_pieton(p, t, (numero - 129) / 8, (numero - 129) % 8);
    } else if (numero >= 153 && numero <= 156) {
        dessiner_gyrophare_urgence(p, t, numero >= 155, (numero - 153) % 2);
    } else if (numero >= 157 && numero <= 164) {
        dessiner_gyrophare_police(p, t, (numero - 157) / 2, (numero - 157) % 2);
    } else if (numero >= 165 && numero <= 188) {
        const bool police = (numero - 165) % 2 == 0;
        dessiner_voiture(p, t, (numero - 165) / 2, police ? QColor(28, 44, 120) : QColor(245, 245, 245),
                         police ? genre_voiture::police : genre_voiture::urgence);
    } else if (numero >= 233 && numero <= 340) {
        dessiner_bus(p, t, (numero - 233) / 12 + 1, (numero - 233) % 12);
    }
}

}  // namespace ormelune_ui::dessin
