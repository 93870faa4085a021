// La grille de la fenêtre principale.
#include "ui/main/grille.hpp"

#include <QContextMenuEvent>
#include <QFont>
#include <QFontMetrics>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "ui/main/images.hpp"

namespace ormelune_ui {

using ormelune_vue::genre_trace;
using ormelune_vue::tampon_traces;
using ormelune_vue::trace_image;

namespace {

QColor couleur(uint32_t rgb) { return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)); }

// La petite police de la grille, pour les numéros d'arrêt.
QFont police_grille() {
    QFont police(QStringLiteral("DejaVu Sans"));
    police.setPixelSize(7);
    police.setStyleStrategy(QFont::PreferAntialias);
    return police;
}

}  // namespace

grille_simulation::grille_simulation(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("DrawGridSimul"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(false);
    sales_.assign(std::size_t(NB_COLONNES * NB_LIGNES), 0);
    montrer_barres(false);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
}

void grille_simulation::definir_taille_case(int taille) {
    if (taille == taille_case_) return;
    taille_case_ = taille;
    ajuster_barres();
    invalider_tout();
}

QRect grille_simulation::selection() const {
    return QRect(QPoint(std::min(courante_.x(), extremite_.x()), std::min(courante_.y(), extremite_.y())),
                 QPoint(std::max(courante_.x(), extremite_.x()), std::max(courante_.y(), extremite_.y())));
}

void grille_simulation::changer_selection(QPoint courante, QPoint extremite, bool defiler) {
    courante.setX(std::clamp(courante.x(), 0, NB_COLONNES - 1));
    courante.setY(std::clamp(courante.y(), 0, NB_LIGNES - 1));
    extremite.setX(std::clamp(extremite.x(), 0, NB_COLONNES - 1));
    extremite.setY(std::clamp(extremite.y(), 0, NB_LIGNES - 1));
    if (!selection_permise_) extremite = courante;
    if (courante == courante_ && extremite == extremite_) return;
    const QRect ancienne = selection();
    const QPoint ancienne_courante = courante_;
    courante_ = courante;
    extremite_ = extremite;
    // L'ancienne et la nouvelle case courante sont redessinées : c'est en dessinant la case
    // courante que la fenêtre met à jour ses textes d'état et ses outils.
    if (ancienne_courante != courante_) {
        invalider_case(ancienne_courante.x(), ancienne_courante.y());
        invalider_case(courante_.x(), courante_.y());
    }
    const QRect nouvelle = selection();
    if (ancienne != nouvelle) {
        const QRect zone = ancienne.united(nouvelle);
        demander_peinture(QRect(rectangle_case(zone.left(), zone.top()).topLeft(),
                                rectangle_case(zone.right(), zone.bottom()).bottomRight()));
        programmer_mise_a_jour();
    }
    if (defiler) rendre_visible(extremite_.x(), extremite_.y());
    Q_EMIT selection_changee();
}

void grille_simulation::definir_case_courante(int colonne, int ligne, bool defiler) {
    changer_selection(QPoint(colonne, ligne), QPoint(colonne, ligne), defiler);
}

void grille_simulation::definir_selection(QPoint courante, QPoint extremite) {
    changer_selection(courante, extremite, true);
}

void grille_simulation::permettre_selection(bool permise) {
    selection_permise_ = permise;
    if (!permise) changer_selection(courante_, courante_, false);
}

void grille_simulation::montrer_barres(bool montrer) {
    barres_ = montrer;
    const Qt::ScrollBarPolicy politique = montrer ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(politique);
    setVerticalScrollBarPolicy(politique);
    ajuster_barres();
}

void grille_simulation::ajuster_barres() {
    const QSize visible = viewport()->size();
    const int colonnes = std::max(1, visible.width() / taille_case_);
    const int lignes = std::max(1, visible.height() / taille_case_);
    horizontalScrollBar()->setRange(0, std::max(0, NB_COLONNES - colonnes));
    verticalScrollBar()->setRange(0, std::max(0, NB_LIGNES - lignes));
    horizontalScrollBar()->setPageStep(colonnes);
    verticalScrollBar()->setPageStep(lignes);
    viewport()->update();
}

QPoint grille_simulation::origine() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void grille_simulation::rendre_visible(int colonne, int ligne) {
    const QSize visible = viewport()->size();
    const int colonnes = std::max(1, visible.width() / taille_case_);
    const int lignes = std::max(1, visible.height() / taille_case_);
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    if (colonne < h->value()) h->setValue(colonne);
    else if (colonne >= h->value() + colonnes) h->setValue(colonne - colonnes + 1);
    if (ligne < v->value()) v->setValue(ligne);
    else if (ligne >= v->value() + lignes) v->setValue(ligne - lignes + 1);
}

QRect grille_simulation::rectangle_case(int colonne, int ligne) const {
    const QPoint o = origine();
    return QRect((colonne - o.x()) * taille_case_, (ligne - o.y()) * taille_case_, taille_case_, taille_case_);
}

QPoint grille_simulation::case_au_point(QPoint point) const {
    if (point.x() < 0 || point.y() < 0) return QPoint(-1, -1);
    const QPoint o = origine();
    const int colonne = o.x() + point.x() / taille_case_;
    const int ligne = o.y() + point.y() / taille_case_;
    if (colonne >= NB_COLONNES || ligne >= NB_LIGNES) return QPoint(-1, -1);
    return QPoint(colonne, ligne);
}

void grille_simulation::demander_peinture(const QRect& rect) {
    const QRect visible = rect.intersected(viewport()->rect());
    if (visible.isEmpty()) return;
    region_invalidee_ += visible;
    viewport()->update(visible);
}

void grille_simulation::invalider_case(int colonne, int ligne) {
    if (colonne < 0 || colonne >= NB_COLONNES || ligne < 0 || ligne >= NB_LIGNES) return;
    const int indice = colonne * NB_LIGNES + ligne;
    if (!tout_sale_ && !sales_[std::size_t(indice)]) {
        sales_[std::size_t(indice)] = 1;
        liste_sales_.push_back(indice);
    }
    programmer_mise_a_jour();
}

void grille_simulation::invalider_tout() {
    tout_sale_ = true;
    programmer_mise_a_jour();
}

bool grille_simulation::case_invalidee(int colonne, int ligne) const {
    return tout_sale_ || sales_[std::size_t(colonne * NB_LIGNES + ligne)] != 0;
}

void grille_simulation::programmer_mise_a_jour() {
    if (attente_) return;
    attente_ = true;
    QMetaObject::invokeMethod(this, &grille_simulation::mettre_a_jour, Qt::QueuedConnection);
}

const QImage& grille_simulation::image(int numero) {
    QImage& i = images_[std::size_t(numero)];
    if (i.isNull()) i = dessiner_image_case(numero, taille_case_, rapport_);
    return i;
}

void grille_simulation::preparer_fond() {
    const qreal rapport = devicePixelRatioF();
    const QSize taille(int(NB_COLONNES * taille_case_ * rapport), int(NB_LIGNES * taille_case_ * rapport));
    if (fond_.size() != taille || rapport_ != rapport) {
        fond_ = QImage(taille, QImage::Format_ARGB32_Premultiplied);
        fond_.setDevicePixelRatio(rapport);
        rapport_ = rapport;
        tout_sale_ = true;
    }
    if (taille_images_ != taille_case_ || rapport_images_ != rapport_) {
        for (QImage& i : images_) i = QImage();
        taille_images_ = taille_case_;
        rapport_images_ = rapport_;
    }
}

void grille_simulation::dessiner_case(QPainter& peintre, int colonne, int ligne) {
    const int t = taille_case_;
    const QRect rect(colonne * t, ligne * t, t, t);
    peintre.setClipRect(rect);
    peintre.fillRect(rect, Qt::black);
    if (!source_) return;
    tampon_traces tampon;
    for (const trace_image& trace : source_->traces_case(colonne, ligne, tampon)) {
        switch (trace.genre) {
        case genre_trace::image:
            if (trace.image >= 0 && trace.image < ormelune_vue::NB_IMAGES_CASES)
                peintre.drawImage(QPoint(rect.left() + trace.dx, rect.top() + trace.dy), image(trace.image));
            break;
        case genre_trace::remplissage:
            peintre.fillRect(rect, couleur(trace.couleur));
            break;
        case genre_trace::texte: {
            static const QFont police = police_grille();
            peintre.setFont(police);
            peintre.setPen(couleur(trace.couleur));
            const QString texte = QString::number(trace.image);
            const QFontMetrics mesure(police);
            // Centré comme la grille le fait : décalages tronqués vers zéro.
            const int dx = (t - mesure.horizontalAdvance(texte) + 1) / 2;
            const int dy = (t - mesure.height() + 1) / 2;
            peintre.drawText(QRect(rect.left() + dx, rect.top() + dy, t * 2, mesure.height()),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, texte);
            break;
        }
        }
    }
}

void grille_simulation::mettre_a_jour() {
    attente_ = false;
    preparer_fond();
    if (source_) source_->avant_mise_a_jour();
    const QPoint courante = courante_;
    bool courante_redessinee = false;
    {
        QPainter peintre(&fond_);
        peintre.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (tout_sale_) {
            for (int c = 0; c < NB_COLONNES; ++c)
                for (int l = 0; l < NB_LIGNES; ++l) dessiner_case(peintre, c, l);
            courante_redessinee = true;
            viewport()->update();
            region_invalidee_ += viewport()->rect();
        } else {
            for (int indice : liste_sales_) {
                const int c = indice / NB_LIGNES;
                const int l = indice % NB_LIGNES;
                dessiner_case(peintre, c, l);
                if (c == courante.x() && l == courante.y()) courante_redessinee = true;
                demander_peinture(rectangle_case(c, l));
            }
        }
    }
    for (int indice : liste_sales_) sales_[std::size_t(indice)] = 0;
    liste_sales_.clear();
    tout_sale_ = false;
    if (source_) source_->apres_mise_a_jour(courante_redessinee);
}

void grille_simulation::peindre(QPainter& peintre, const QRect& zone) {
    // Un changement d'écran (rapport de pixels) refait toute l'image de fond.
    if (fond_.isNull() || rapport_ != devicePixelRatioF()) invalider_tout();
    if (attente_) mettre_a_jour();
    const QPoint o = origine() * taille_case_;
    const QRectF source(QPointF((zone.left() + o.x()) * rapport_, (zone.top() + o.y()) * rapport_),
                        QSizeF(zone.width() * rapport_, zone.height() * rapport_));
    peintre.fillRect(zone, Qt::black);
    peintre.drawImage(QRectF(zone), fond_, source);
    // La sélection de plusieurs cases est montrée par un voile clair et un cadre.
    const QRect s = selection();
    if (s.width() > 1 || s.height() > 1) {
        const QRect r(rectangle_case(s.left(), s.top()).topLeft(), rectangle_case(s.right(), s.bottom()).bottomRight());
        peintre.setClipRect(zone);
        peintre.fillRect(r, QColor(255, 255, 255, 56));
        peintre.setPen(QPen(QColor(255, 255, 255, 200), 0));
        peintre.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void grille_simulation::paintEvent(QPaintEvent* evenement) {
    QPainter peintre(viewport());
    for (const QRect& r : evenement->region()) peindre(peintre, r);
}

void grille_simulation::resizeEvent(QResizeEvent* evenement) {
    QAbstractScrollArea::resizeEvent(evenement);
    ajuster_barres();
}

void grille_simulation::scrollContentsBy(int, int) { viewport()->update(); }

void grille_simulation::mousePressEvent(QMouseEvent* evenement) {
    if (evenement->button() != Qt::LeftButton) return;
    const QPoint c = case_au_point(evenement->position().toPoint());
    if (c.x() < 0) return;
    if ((evenement->modifiers() & Qt::ShiftModifier) && selection_permise_)
        changer_selection(courante_, c, false);
    else
        changer_selection(c, c, false);
    glisse_ = true;
}

void grille_simulation::mouseMoveEvent(QMouseEvent* evenement) {
    if (!glisse_ || !selection_permise_) return;
    QPoint p = evenement->position().toPoint();
    const int t = taille_case_;
    const QPoint o = origine();
    // Un glissé au-delà du bord fait défiler et étend la sélection jusqu'au bord de la grille.
    const QPoint c(std::clamp(o.x() + (p.x() < 0 ? -1 : p.x() / t), 0, NB_COLONNES - 1),
                   std::clamp(o.y() + (p.y() < 0 ? -1 : p.y() / t), 0, NB_LIGNES - 1));
    changer_selection(courante_, c, true);
}

void grille_simulation::mouseReleaseEvent(QMouseEvent* evenement) {
    if (evenement->button() != Qt::LeftButton || !glisse_) return;
    glisse_ = false;
    Q_EMIT clic();
}

void grille_simulation::mouseDoubleClickEvent(QMouseEvent* evenement) {
    if (evenement->button() != Qt::LeftButton) return;
    Q_EMIT double_clic();
}

void grille_simulation::keyPressEvent(QKeyEvent* evenement) {
    int dc = 0;
    int dl = 0;
    const QSize visible = viewport()->size();
    const int page = std::max(1, visible.height() / taille_case_);
    switch (evenement->key()) {
    case Qt::Key_Left: dc = -1; break;
    case Qt::Key_Right: dc = 1; break;
    case Qt::Key_Up: dl = -1; break;
    case Qt::Key_Down: dl = 1; break;
    case Qt::Key_PageUp: dl = -page; break;
    case Qt::Key_PageDown: dl = page; break;
    case Qt::Key_Home: dc = -NB_COLONNES; break;
    case Qt::Key_End: dc = NB_COLONNES; break;
    default: QAbstractScrollArea::keyPressEvent(evenement); return;
    }
    const Qt::KeyboardModifiers m = evenement->modifiers() & ~Qt::KeypadModifier;
    if (m == Qt::ShiftModifier && selection_permise_) {
        changer_selection(courante_, extremite_ + QPoint(dc, dl), true);
    } else if (m == Qt::NoModifier) {
        const QPoint c = courante_ + QPoint(dc, dl);
        changer_selection(c, c, false);
        rendre_visible(courante_.x(), courante_.y());
        Q_EMIT clic();
    }
}

void grille_simulation::contextMenuEvent(QContextMenuEvent* evenement) {
    if (menu_) menu_->exec(evenement->globalPos());
}

}  // namespace ormelune_ui
