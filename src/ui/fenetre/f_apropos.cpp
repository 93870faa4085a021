// La boîte « À propos » et son animation : un carrefour à feux que traversent une voiture et un
// bus. L'animation ne tire rien du générateur pseudo-aléatoire du programme : une partie lancée
// ensuite reste identique à celle d'ormelune-sim.
#include "ui/fenetre/f_apropos.hpp"

#include <QApplication>
#include <QHideEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace ormelune_ui {

namespace {

constexpr int LARGEUR = 380;
// Assez basse pour tenir sous la fenêtre principale centrée sur un écran de 1280 × 1024 : elle
// s'y pose sans rien cacher de la grille ni des barres d'outils.
constexpr int HAUTEUR = 222;
constexpr int HAUT_SCENE = 96;
constexpr int NB_PAS = 120;  // un cycle complet de l'animation, à 25 images par seconde

}  // namespace

TfrmAPropos::TfrmAPropos(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAPropos"));
    setWindowTitle(QStringLiteral("À propos d'Ormelune"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(LARGEUR, HAUTEUR);
    setProperty("HelpContext", 0);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ButtonOk"));
    ok->setDefault(true);
    ok->setGeometry(LARGEUR - 96, HAUTEUR - 32, 84, 26);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    BoutonOk = ok;

    TimerAnimation = new QTimer(this);
    TimerAnimation->setInterval(40);
    connect(TimerAnimation, &QTimer::timeout, this, [this] {
        pas_ = (pas_ + 1) % NB_PAS;
        update(QRect(0, 0, LARGEUR, HAUT_SCENE));
    });
    TimerAccueil = new QTimer(this);
    TimerAccueil->setSingleShot(true);
    TimerAccueil->setInterval(2500);
    connect(TimerAccueil, &QTimer::timeout, this, &QWidget::hide);
}

void TfrmAPropos::montrer_accueil() {
    accueil_ = true;
    BoutonOk->hide();
    setModal(false);
    // L'écran d'accueil ne prend pas le clavier à la fenêtre principale.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    pas_ = 0;
    show();
    repaint();
    TimerAnimation->start();
    TimerAccueil->start();
}

void TfrmAPropos::montrer_modale() {
    TimerAccueil->stop();
    accueil_ = false;
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    BoutonOk->show();
    TimerAnimation->start();
    exec();
}

void TfrmAPropos::mousePressEvent(QMouseEvent* evenement) {
    if (accueil_) hide();
    QDialog::mousePressEvent(evenement);
}

void TfrmAPropos::hideEvent(QHideEvent* evenement) {
    TimerAnimation->stop();
    TimerAccueil->stop();
    accueil_ = false;
    QDialog::hideEvent(evenement);
}

void TfrmAPropos::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.fillRect(rect(), palette().window());
    dessiner_animation(peintre, QRect(0, 0, LARGEUR, HAUT_SCENE));

    QFont titre = font();
    titre.setPixelSize(28);
    titre.setBold(true);
    peintre.setFont(titre);
    peintre.setPen(palette().windowText().color());
    peintre.drawText(QRect(0, HAUT_SCENE + 4, LARGEUR, 36), Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Ormelune"));
    QFont texte = font();
    texte.setPixelSize(13);
    peintre.setFont(texte);
    peintre.drawText(QRect(0, HAUT_SCENE + 40, LARGEUR, 18), Qt::AlignHCenter,
                     QStringLiteral("Simulation de la circulation urbaine"));
    peintre.drawText(QRect(0, HAUT_SCENE + 58, LARGEUR, 18), Qt::AlignHCenter,
                     QStringLiteral("Version %1").arg(QApplication::applicationVersion()));
    texte.setPixelSize(11);
    peintre.setFont(texte);
    peintre.setPen(palette().placeholderText().color());
    peintre.drawText(QRect(16, HAUT_SCENE + 78, LARGEUR - 32, 16), Qt::AlignHCenter,
                     QStringLiteral("Routes, trams, feux, bus et piétons sur 99 × 63 cases."));
}

void TfrmAPropos::dessiner_animation(QPainter& p, const QRect& zone) {
    p.save();
    p.setClipRect(zone);
    p.fillRect(zone, QColor(24, 40, 28));
    const int milieu_y = zone.top() + zone.height() / 2;
    const int carrefour_x = zone.left() + zone.width() / 2;
    // Deux routes qui se croisent, marquage au milieu.
    const QColor bitume(70, 72, 78);
    p.fillRect(QRect(zone.left(), milieu_y - 16, zone.width(), 32), bitume);
    p.fillRect(QRect(carrefour_x - 16, zone.top(), 32, zone.height()), bitume);
    p.setPen(QPen(QColor(235, 235, 220), 2, Qt::DashLine));
    p.drawLine(zone.left(), milieu_y, carrefour_x - 18, milieu_y);
    p.drawLine(carrefour_x + 18, milieu_y, zone.right(), milieu_y);
    // Passage piétons à l'ouest du carrefour.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 235, 220));
    for (int i = 0; i < 5; ++i) p.drawRect(QRect(carrefour_x - 30, milieu_y - 14 + i * 6, 8, 3));

    // Le feu de la voiture : vert, orange, puis rouge pendant que le bus passe.
    const int t = pas_;
    const int etat = t < 50 ? 1 : t < 62 ? 2 : 3;
    const QRect boitier(carrefour_x - 44, milieu_y + 20, 12, 30);
    p.setBrush(QColor(20, 20, 20));
    p.drawRoundedRect(boitier, 3, 3);
    const std::array<QColor, 3> allumees{QColor(255, 60, 50), QColor(255, 170, 0), QColor(60, 220, 90)};
    for (int i = 0; i < 3; ++i) {
        const bool allumee = (i == 0 && etat == 3) || (i == 1 && etat == 2) || (i == 2 && etat == 1);
        p.setBrush(allumee ? allumees[std::size_t(i)] : QColor(60, 60, 60));
        p.drawEllipse(QPoint(boitier.center().x() + 1, boitier.top() + 5 + i * 10), 3, 3);
    }

    // La voiture roule vers l'est sur la voie du bas ; elle s'arrête au feu rouge.
    const int arret = carrefour_x - 56;
    int x_voiture = zone.left() - 40 + t * 5;
    if (t >= 62 && x_voiture > arret) x_voiture = std::max(arret, zone.left() - 40 + 62 * 5 > arret ? zone.left() - 40 + 62 * 5 : arret);
    const QRectF voiture(x_voiture, milieu_y + 3, 26, 11);
    p.setBrush(QColor(220, 40, 40));
    p.drawRoundedRect(voiture, 3, 3);
    p.setBrush(QColor(170, 210, 240));
    p.drawRect(QRectF(voiture.right() - 9, voiture.top() + 2, 5, voiture.height() - 4));
    p.setBrush(QColor(255, 240, 150));
    p.drawRect(QRectF(voiture.right() - 1, voiture.top() + 1, 1.5, 3));
    p.drawRect(QRectF(voiture.right() - 1, voiture.bottom() - 4, 1.5, 3));

    // Le bus de la ligne 1 descend la voie nord-sud quand la voiture a le rouge.
    if (t >= 60) {
        const int y_bus = zone.top() - 50 + (t - 60) * 4;
        const QRectF bus(carrefour_x - 13, y_bus, 11, 44);
        p.setBrush(QColor(0, 0, 255));
        p.drawRoundedRect(bus, 2, 2);
        p.setBrush(QColor(190, 220, 255));
        for (int i = 0; i < 4; ++i) p.drawRect(QRectF(bus.left() + 2, bus.top() + 5 + i * 9, 7, 5));
    }
    // Un piéton attend au bord du passage.
    p.setBrush(QColor(250, 220, 120));
    p.drawEllipse(QPointF(carrefour_x - 26, milieu_y - 24), 3, 3);
    p.setBrush(QColor(90, 160, 255));
    p.drawRect(QRectF(carrefour_x - 28.5, milieu_y - 21, 5, 7));
    p.restore();
}

}  // namespace ormelune_ui
