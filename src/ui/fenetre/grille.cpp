// La grille de la fenêtre principale.
#include "ui/fenetre/grille.hpp"

#include <QContextMenuEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace ormelune_ui {

using ormelune_vue::genre_trace;
using ormelune_vue::rectangle_grille;
using ormelune_vue::tampon_traces;
using ormelune_vue::trace_image;
using ormelune_vue::vue_grille;

namespace {

// Autour d'une ville plus petite que la zone : un gris sombre, pour que le noir de la grille
// garde ses bords.
const QColor COULEUR_MARGE(46, 48, 54);

// Unpacks a colour stored as 0xRRGGBB; 0xFF8000 gives red 255, green 128, blue 0. Bits above the
// 24th are ignored.
QColor couleur(uint32_t rgb) { return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)); }

// Empreinte (FNV-1a) des tracés d'une case : deux listes égales ont la même, et deux listes qui
// diffèrent en ont presque sûrement deux différentes.
uint64_t empreinte(std::span<const trace_image> traces) {
    uint64_t h = 14695981039346656037ull;
    // Feeds a 64-bit value one byte at a time, lowest byte first. The multiplication is meant to
    // wrap, which is well defined for unsigned integers.
    const auto melanger = [&h](uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    // The count goes in first, so an empty list also gets a fingerprint of its own.
    melanger(traces.size());
    // One trace is packed into 64 bits: image in bits 0 to 15, dx in 16 to 23, dy in 24 to 31,
    // genre from 32, colour in 40 to 63. The casts to unsigned types stop a negative offset from
    // spreading over its neighbours: dx = -1 fills only bits 16 to 23.
    for (const trace_image& t : traces)
        melanger(uint64_t(uint16_t(t.image)) | uint64_t(uint8_t(t.dx)) << 16 | uint64_t(uint8_t(t.dy)) << 24 |
                 uint64_t(t.genre) << 32 | uint64_t(t.couleur & 0xFFFFFFu) << 40);
    return h;
}

// La police des numéros d'arrêt : 7 pixels à la taille normale, à la mesure de la case au-delà.
QFont police_grille(qreal taille) {
    QFont police(QStringLiteral("DejaVu Sans Condensed"));
    // A size of 8 would give 4 pixels and is raised to 7; 16 gives 9 and 32 gives 18.
    police.setPixelSize(std::max(7, int(std::lround(taille * 0.55))));
    if (taille >= 16) police.setBold(true);
    police.setStyleStrategy(QFont::PreferAntialias);
    return police;
}

// The right and bottom edges are excluded, so a rectangle of zero width or height contains no
// cell.
bool contient(const rectangle_grille& r, int colonne, int ligne) {
    return colonne >= r.x && colonne < r.x + r.largeur && ligne >= r.y && ligne < r.y + r.hauteur;
}

// Une image où dessiner des cases, lue une fois : son premier pixel et le pas d'une ligne.
struct surface {
    // Borrowed from the image: the pointer is valid only while that image lives and keeps the same
    // buffer.
    uint32_t* pixels;
    qsizetype pas;  // en pixels
    // bits() detaches a shared image, so the address is taken once here rather than for each line.
    // Dividing the line length by 4 assumes a format of 32 bits per pixel.
    explicit surface(QImage& image)
        : pixels(reinterpret_cast<uint32_t*>(image.bits())), pas(image.bytesPerLine() / 4) {}
    // No bounds are checked; callers clip their rectangles beforehand.
    uint32_t* ligne(int y) const { return pixels + y * pas; }
};

// Recopie une image prête (prémultipliée) par-dessus « destination » en (x, y), sans sortir du
// rectangle de la case et en sautant le transparent de chaque ligne : plus vite qu'un QPainter
// pour ces petites surfaces.
void composer(const surface& destination, const cache_images_cases::image_prete& source, int x, int y,
              const QRect& case_physique) {
    const QImage& image = source.image;
    // Everything outside the cell is cut here, so a large or shifted image cannot spill over
    // neighbouring cells or past the buffer.
    const QRect cible = QRect(x, y, image.width(), image.height()).intersected(case_physique);
    if (cible.isEmpty()) return;
    const auto* pixels = reinterpret_cast<const uint32_t*>(image.constBits());
    const qsizetype pas = image.bytesPerLine() / 4;
    for (int ligne = cible.top(); ligne <= cible.bottom(); ++ligne) {
        // The span of the line that holds something to draw, relative to the image, with its end
        // excluded.
        const auto [debut, fin] = source.lignes[std::size_t(ligne - y)];
        const int gauche = std::max(cible.left(), x + debut);
        // QRect::right() is the last column included, hence the + 1 to compare it with an excluded
        // end.
        const int droite = std::min(cible.right() + 1, x + fin);
        if (gauche >= droite) continue;
        uint32_t* d = destination.ligne(ligne) + gauche;
        // Takes destination coordinates back to the source by removing the image position (x, y).
        const uint32_t* s = pixels + (ligne - y) * pas + (gauche - x);
        for (int n = droite - gauche; n > 0; --n, ++d, ++s) {
            const uint32_t p = *s;
            const uint32_t alpha = p >> 24;
            if (alpha == 0) continue;
            // An opaque pixel replaces the destination without any arithmetic.
            if (alpha == 255) {
                *d = p;
                continue;
            }
            // d = s + d × (1 − αs), canal par canal sur deux paires de 8 bits.
            const uint32_t inverse = 255 - alpha;
            // Red and blue share one word, each with 16 bits of room. The largest product, 255 ×
            // 255 = 65025, fits, so nothing carries from one channel into the other.
            uint32_t rb = (*d & 0x00FF00FFu) * inverse;
            uint32_t ag = ((*d >> 8) & 0x00FF00FFu) * inverse;
            // Divides by 255 with rounding, using shifts only. For 200 × 127 = 25400: 25400 + 99 +
            // 128 = 25627, and shifting by 8 gives 100, the rounding of 99.6.
            rb = ((rb + ((rb >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
            // Same division, but alpha and green already sit in the high byte of each half, so the
            // mask replaces the final shift.
            ag = (ag + ((ag >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
            *d = p + (rb | ag);
        }
    }
}

// Does no clipping: the rectangle must lie inside the destination. bottom() is an included line,
// hence the <= in the loop.
void remplir(const surface& destination, const QRect& rect, uint32_t argb) {
    for (int ligne = rect.top(); ligne <= rect.bottom(); ++ligne) {
        uint32_t* d = destination.ligne(ligne) + rect.left();
        std::fill(d, d + rect.width(), argb);
    }
}

// Floors rather than truncates: -0.5 becomes -1, where a plain cast would give 0 and shift
// positions left of or above the origin.
int arrondi_bas(qreal x) { return int(std::floor(x)); }

}  // namespace

// Starts without scroll bars and at the normal cell size. The real viewport dimensions only enter
// the view through recalculer_vue, which resizeEvent calls.
grille_simulation::grille_simulation(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("DrawGridSimul"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    viewport()->setAutoFillBackground(false);
    // Qt no longer erases the viewport before a paint, so peindre has to cover every pixel it is
    // asked for, margins included.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events arrive only while a button is held.
    viewport()->setMouseTracking(false);
    // One flag per cell, stored column by column: the index is colonne * NB_LIGNES + ligne, here
    // as in empreintes_ and liste_sales_.
    sales_.assign(std::size_t(NB_COLONNES * NB_LIGNES), 0);
    empreintes_.assign(std::size_t(NB_COLONNES * NB_LIGNES), 0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Remembers the pixel ratio the cell side was computed for; recalculer_vue compares against it
    // to notice a change of screen.
    rapport_vue_ = rapport();
    vue_.cote = ormelune_vue::cote_ecran(ormelune_vue::TAILLE_CASE_NORMALE, rapport_vue_);
}

// Device pixels per logical pixel. It is used as a divisor throughout, so a value that is not
// positive is replaced by 1.
qreal grille_simulation::rapport() const {
    const qreal r = viewport()->devicePixelRatioF();
    return r > 0 ? r : 1;
}

int grille_simulation::taille_case() const { return int(std::lround(taille_case_logique())); }

// --- Vue : taille des cases, défilement, barres ---

QPoint grille_simulation::point_ecran(QPointF logique) const {
    // Qt events speak in logical pixels and vue_ in device pixels; this is the passage from the
    // first to the second.
    const qreal r = rapport();
    return QPoint(arrondi_bas(logique.x() * r), arrondi_bas(logique.y() * r));
}

// Rounds outwards so that no device pixel is left out. At a ratio of 1.5, x = 10 with width 10
// covers 6.67 to 13.33 and becomes 6 to 14, a width of 8.
QRect grille_simulation::rectangle_logique(const rectangle_grille& r) const {
    const qreal k = rapport();
    const int gauche = arrondi_bas(r.x / k);
    const int haut = arrondi_bas(r.y / k);
    const int droite = int(std::ceil((r.x + r.largeur) / k));
    const int bas = int(std::ceil((r.y + r.hauteur) / k));
    return QRect(gauche, haut, droite - gauche, bas - haut);
}

// Reasons on the size of the whole widget, not of the viewport: the viewport shrinks when a bar
// appears, which would make the answer depend on the previous one.
void grille_simulation::appliquer_barres() {
    const qreal r = rapport();
    const int epaisseur = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int largeur_grille = int(std::ceil(vue_.largeur_grille() / r));
    const int hauteur_grille = int(std::ceil(vue_.hauteur_grille() / r));
    const ormelune_vue::barres_defilement b =
        ormelune_vue::barres_necessaires(width(), height(), epaisseur, largeur_grille, hauteur_grille);
    const Qt::ScrollBarPolicy h = b.horizontale ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    const Qt::ScrollBarPolicy v = b.verticale ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    // A policy is set only when it differs, since changing it lays the area out again.
    if (horizontalScrollBarPolicy() != h) setHorizontalScrollBarPolicy(h);
    if (verticalScrollBarPolicy() != v) setVerticalScrollBarPolicy(v);
}

// Brings cell side, bars, viewport size and scroll position back into agreement, in that order. It
// must follow any change to one of them.
void grille_simulation::recalculer_vue() {
    // Changing the bars can trigger resizeEvent and scrollContentsBy in the middle of this work;
    // the flag makes both leave the half-updated view alone.
    if (synchronise_barres_) return;
    synchronise_barres_ = true;
    const qreal r = rapport();
    if (r != rapport_vue_) {
        // Un autre écran : la taille logique des cases reste, leur côté en pixels suit.
        vue_.cote = ormelune_vue::cote_ecran(vue_.cote / rapport_vue_, r);
        rapport_vue_ = r;
        tout_sale_ = true;
    }
    // Comes before the viewport is measured, because showing or hiding a bar changes its size.
    appliquer_barres();
    vue_.largeur = int(std::lround(viewport()->width() * r));
    vue_.hauteur = int(std::lround(viewport()->height() * r));
    // Needs the new width and height, and must precede the bars, which copy the limited scroll
    // position.
    vue_.borner();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // Ranges before values: a scroll bar clamps its value to its current range, so the old range
    // could cut the new position.
    h->setRange(0, vue_.max_defil_x());
    v->setRange(0, vue_.max_defil_y());
    h->setPageStep(std::max(1, vue_.largeur));
    v->setPageStep(std::max(1, vue_.hauteur));
    // One click on an arrow moves by one cell.
    h->setSingleStep(vue_.cote);
    v->setSingleStep(vue_.cote);
    h->setValue(vue_.defil_x);
    v->setValue(vue_.defil_y);
    synchronise_barres_ = false;
    programmer_mise_a_jour();
    viewport()->update();
}

void grille_simulation::definir_vue(const vue_grille& vue) {
    // Compared before vue_ is overwritten. A new side makes the whole background image useless,
    // whereas a mere scroll lets mettre_a_jour reuse part of it.
    const bool autre_cote = vue.cote != vue_.cote;
    vue_ = vue;
    if (autre_cote) tout_sale_ = true;
    recalculer_vue();
    // Emitted last, so that receivers read a view that is already limited and consistent.
    if (autre_cote) Q_EMIT taille_case_changee();
}

// Reading the policies is enough, because appliquer_barres uses only AlwaysOn and AlwaysOff.
bool grille_simulation::barres_montrees() const {
    return horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn || verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
}

// Takes a size in logical pixels, whereas definir_cote expects a side in device pixels.
void grille_simulation::definir_taille_case(int taille) { definir_cote(ormelune_vue::cote_ecran(taille, rapport())); }

// Without an anchor, the zoom holds the centre of the viewport.
void grille_simulation::definir_cote(int cote) {
    definir_cote(cote, QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
}

void grille_simulation::definir_cote(int cote, QPointF ancre) {
    const qreal r = rapport();
    // Clamped before the comparison, so zooming further at either limit changes nothing and emits
    // no signal.
    cote = std::clamp(cote, ormelune_vue::cote_minimal(r), ormelune_vue::cote_maximal(r));
    if (cote == vue_.cote) return;
    const QPoint a = point_ecran(ancre);
    // The anchor was given in logical pixels; the view wants it in device pixels.
    definir_vue(vue_.zoomee(cote, a.x(), a.y()));
}

void grille_simulation::zoom_avant(QPointF ancre) { definir_cote(ormelune_vue::zoom_avant(vue_.cote, rapport()), ancre); }

void grille_simulation::zoom_arriere(QPointF ancre) {
    definir_cote(ormelune_vue::zoom_arriere(vue_.cote, rapport()), ancre);
}

int grille_simulation::cote_ajuste() const {
    // Toute la place de la grille, barres comprises : ajustée, elle n'en a plus besoin.
    const qreal r = rapport();
    // Rounded down so that a fraction of a device pixel is not counted as available room.
    return ormelune_vue::cote_ajuste(int(std::floor(width() * r)), int(std::floor(height() * r)), r);
}

void grille_simulation::ajuster_a_la_zone() {
    definir_cote(cote_ajuste(), QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
}

// Anchor for a zoom without a mouse position: the centre of the current cell if any part of it is
// in view, otherwise the centre of the view.
QPointF grille_simulation::ancre_clavier() const {
    const rectangle_grille r = vue_.rectangle_case(courante_.x(), courante_.y());
    const QRect visible(0, 0, vue_.largeur, vue_.hauteur);
    const QRect c(r.x, r.y, r.largeur, r.hauteur);
    const QPointF centre = visible.intersects(c) ? QPointF(r.x + r.largeur / 2.0, r.y + r.hauteur / 2.0)
                                                 : QPointF(vue_.largeur / 2.0, vue_.hauteur / 2.0);
    // Computed in device pixels, then returned in logical ones, as definir_cote expects.
    return centre / rapport();
}

// A position in cells, not in pixels: the first visible column and row.
QPoint grille_simulation::origine() const {
    const rectangle_grille v = vue_.cases_visibles();
    return QPoint(v.x, v.y);
}

void grille_simulation::rendre_visible(int colonne, int ligne) {
    // Works on a copy, so that a cell already in view costs neither a recalculation nor a repaint.
    vue_grille v = vue_;
    v.rendre_visible(std::clamp(colonne, 0, NB_COLONNES - 1), std::clamp(ligne, 0, NB_LIGNES - 1));
    if (v.defil_x != vue_.defil_x || v.defil_y != vue_.defil_y) definir_vue(v);
}

// Called by Qt when a bar moves. The base class is not called and no pixels are shifted on screen:
// the view takes the new position and mettre_a_jour rebuilds the image.
void grille_simulation::scrollContentsBy(int, int) {
    // recalculer_vue is moving the bars itself here, and vue_ already holds the right position.
    if (synchronise_barres_) return;
    vue_.defil_x = horizontalScrollBar()->value();
    vue_.defil_y = verticalScrollBar()->value();
    vue_.borner();
    // Les cases qui entrent dans la vue sont dessinées à la prochaine peinture.
    programmer_mise_a_jour();
    viewport()->update();
}

void grille_simulation::resizeEvent(QResizeEvent* evenement) {
    QAbstractScrollArea::resizeEvent(evenement);
    recalculer_vue();
}

// --- Sélection ---

QRect grille_simulation::selection() const {
    // courante_ may lie on any side of extremite_, so the corners are put in order. Both are
    // included: a single cell gives a width and height of 1.
    return QRect(QPoint(std::min(courante_.x(), extremite_.x()), std::min(courante_.y(), extremite_.y())),
                 QPoint(std::max(courante_.x(), extremite_.x()), std::max(courante_.y(), extremite_.y())));
}

// Every selection change goes through here: limits, redraws, scrolling, then the signal. Callers
// may pass cells outside the grid, as keyPressEvent does for Home and End.
void grille_simulation::changer_selection(QPoint courante, QPoint extremite, bool defiler) {
    courante.setX(std::clamp(courante.x(), 0, NB_COLONNES - 1));
    courante.setY(std::clamp(courante.y(), 0, NB_LIGNES - 1));
    extremite.setX(std::clamp(extremite.x(), 0, NB_COLONNES - 1));
    extremite.setY(std::clamp(extremite.y(), 0, NB_LIGNES - 1));
    // When multiple selection is not allowed, the rectangle collapses onto the current cell,
    // whatever the caller asked.
    if (!selection_permise_) extremite = courante;
    if (courante == courante_ && extremite == extremite_) return;
    // Taken before the members change, since selection() is computed from them.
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
        // The veil is painted over the image, not stored in it, so a repaint is enough to move it.
        // The union covers both the area to clear and the area to veil.
        const QRect zone = ancienne.united(nouvelle);
        demander_peinture(rectangle_case(zone.left(), zone.top()).united(rectangle_case(zone.right(), zone.bottom())));
        programmer_mise_a_jour();
    }
    // Follows the moving end: while a selection is being extended, courante_ stays where it was.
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
    // Withdrawing the permission also reduces an existing selection to its current cell.
    if (!permise) changer_selection(courante_, courante_, false);
}

QRect grille_simulation::rectangle_case(int colonne, int ligne) const {
    return rectangle_logique(vue_.rectangle_case(colonne, ligne));
}

QPoint grille_simulation::case_au_point(QPoint point) const {
    // Aims at the middle of the logical pixel rather than its corner. At a ratio of 1.5, point 3
    // becomes 3.5 × 1.5 = 5.25, so device pixel 5.
    const QPoint p = point_ecran(QPointF(point) + QPointF(0.5, 0.5));
    const ormelune_vue::point_grille c = vue_.case_au_point(p.x(), p.y());
    return QPoint(c.x, c.y);
}

// The grid can be larger or smaller than the viewport; the intersection keeps only what is shown,
// without the margins.
QRect grille_simulation::rectangle_ville_visible() const {
    return rectangle_logique({vue_.gauche(), vue_.haut(), vue_.largeur_grille(), vue_.hauteur_grille()})
        .intersected(viewport()->rect());
}

// --- Invalidation et mise à jour ---

void grille_simulation::demander_peinture(const QRect& rect) {
    // Only the visible part is requested, and the same rectangle is recorded in region_invalidee_
    // to keep the two in step.
    const QRect visible = rect.intersected(viewport()->rect());
    if (visible.isEmpty()) return;
    region_invalidee_ += visible;
    viewport()->update(visible);
}

// Sorts the caller's vector in place, so its original order is lost.
void grille_simulation::demander_peinture_cases(std::vector<QRect>& rects) {
    if (rects.empty()) return;
    // Des centaines de cases après un tour : une seule région, faite d'un coup (des ajouts un à
    // un coûteraient un temps quadratique), triée par bandes comme QRegion le demande.
    std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) {
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
    const QRect visible = viewport()->rect();
    std::vector<QRect> dedans;
    dedans.reserve(rects.size());
    for (const QRect& r : rects) {
        const QRect v = r.intersected(visible);
        if (!v.isEmpty()) dedans.push_back(v);
    }
    if (dedans.empty()) return;
    QRegion region;
    region.setRects(dedans.data(), int(dedans.size()));
    region_invalidee_ += region;
    viewport()->update(region);
}

void grille_simulation::invalider_case(int colonne, int ligne) {
    // Cells outside the grid are ignored, so callers can invalidate neighbours without testing the
    // edges.
    if (colonne < 0 || colonne >= NB_COLONNES || ligne < 0 || ligne >= NB_LIGNES) return;
    const int indice = colonne * NB_LIGNES + ligne;
    // The flag keeps a cell from entering the list twice. When everything is already due for
    // redrawing, the list is not needed.
    if (!tout_sale_ && !sales_[std::size_t(indice)]) {
        sales_[std::size_t(indice)] = 1;
        liste_sales_.push_back(indice);
    }
    programmer_mise_a_jour();
}

// The list of cells may stay filled; mettre_a_jour empties it along with the flag.
void grille_simulation::invalider_tout() {
    tout_sale_ = true;
    programmer_mise_a_jour();
}

// Unlike invalider_case, this does not check its arguments: the cell must be inside the grid.
bool grille_simulation::case_invalidee(int colonne, int ligne) const {
    return tout_sale_ || sales_[std::size_t(colonne * NB_LIGNES + ligne)] != 0;
}

// Groups requests: however many cells are invalidated, one call is queued and runs when control
// returns to the event loop. If peindre does the work sooner, the queued call still runs, usually
// with an empty list.
void grille_simulation::programmer_mise_a_jour() {
    if (attente_) return;
    attente_ = true;
    QMetaObject::invokeMethod(this, &grille_simulation::mettre_a_jour, Qt::QueuedConnection);
}

void grille_simulation::dessiner_case(QImage& image, const rectangle_grille& zone, int colonne, int ligne) {
    const int cote = vue_.cote;
    // Position inside the image, whose corner is the first cell of the zone. With a zone starting
    // at column 10 and a side of 16, column 12 begins at pixel 32.
    const QRect rect((colonne - zone.x) * cote, (ligne - zone.y) * cote, cote, cote);
    const surface destination(image);
    // The buffer may hold an older drawing, so the cell is first reset to opaque black. It stays
    // black when there is no source or no trace.
    remplir(destination, rect, 0xFF000000u);
    if (!source_) return;
    // Les décalages des tracés sont comptés en pixels d'une case de 8 ou de 16.
    const qreal r = rapport();
    // For a side of 12 measured against 8 the scale is 1.5, and an offset of 3 becomes 4.5,
    // rounded to 5.
    const qreal echelle = qreal(cote) / (ormelune_vue::reference_zoomee(cote, r) ? 16 : 8);
    tampon_traces tampon;
    const std::span<const trace_image> traces = source_->traces_case(colonne, ligne, tampon);
    // Records what is being drawn now; invalider_cases_changees compares later states with it.
    empreintes_[std::size_t(colonne * NB_LIGNES + ligne)] = empreinte(traces);
    // Order matters: each trace is laid over the previous ones, and a fill hides all of them.
    for (const trace_image& trace : traces) {
        switch (trace.genre) {
        case genre_trace::image: {
            const cache_images_cases::image_prete& i = images_.prete(trace.image);
            // A missing image is skipped, and the other traces of the cell are still drawn.
            if (!i.image.isNull())
                composer(destination, i, rect.left() + int(std::lround(trace.dx * echelle)),
                         rect.top() + int(std::lround(trace.dy * echelle)), rect);
            break;
        }
        case genre_trace::remplissage:
            // Alpha is forced to opaque, since the trace carries only 24 bits of colour.
            remplir(destination, rect, 0xFF000000u | (trace.couleur & 0xFFFFFFu));
            break;
        case genre_trace::texte: {
            // Le seul tracé qui demande un peintre : les numéros d'arrêt, quand la boîte des lignes est ouverte.
            QPainter peintre(&image);
            // The image carries a pixel ratio, so the painter counts in logical pixels, unlike
            // composer and remplir. The cell rectangle is converted accordingly.
            const qreal t = cote / r;
            const QRectF logique(rect.left() / r, rect.top() / r, t, t);
            // The text box below is twice as wide as the cell; the clip keeps a long number from
            // reaching its neighbour.
            peintre.setClipRect(logique);
            const QFont police = police_grille(t);
            peintre.setFont(police);
            peintre.setPen(couleur(trace.couleur));
            // For a text trace, the image field holds the number to write.
            const QString texte = QString::number(trace.image);
            const QFontMetricsF mesure(police);
            // Centré comme la grille le fait : décalages tronqués vers zéro.
            const qreal dx = std::trunc((t - mesure.horizontalAdvance(texte) + 1) / 2);
            const qreal dy = std::trunc((t - mesure.height() + 1) / 2);
            peintre.drawText(QRectF(logique.left() + dx, logique.top() + dy, t * 2, mesure.height()),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, texte);
            break;
        }
        }
    }
}

void grille_simulation::preparer_fond() {
    const qreal r = rapport();
    // The screen may have changed without a resize, so the ratio is checked before the side is
    // used to choose the images.
    if (r != rapport_vue_) recalculer_vue();
    images_.choisir(vue_.cote, r);
    // Pixels drawn for another side or ratio cannot be reused, so a full redraw is imposed.
    if (cote_fond_ != vue_.cote || fond_.devicePixelRatio() != r) tout_sale_ = true;
}

// Brings fond_ up to date by one of two routes: everything redrawn, or the part still visible
// copied and only new or invalidated cells drawn. The source is told before and after.
void grille_simulation::mettre_a_jour() {
    // Lowered first, so that a request made during the update queues another one.
    attente_ = false;
    preparer_fond();
    // Called before the zone and the list are read, so cells it invalidates are drawn in this same
    // pass.
    if (source_) source_->avant_mise_a_jour();
    const qreal r = rapport();
    const QPoint courante = courante_;
    bool courante_redessinee = false;
    const rectangle_grille zone = vue_.cases_visibles();
    const QSize taille(zone.largeur * vue_.cote, zone.hauteur * vue_.cote);
    if (tout_sale_) {
        // Opaque : la recopie à l'écran n'a rien à mélanger.
        if (fond_.size() != taille) fond_ = QImage(taille, QImage::Format_RGB32);
        fond_.setDevicePixelRatio(r);
        // Notes which cells the image covers; later scrolls and paints rely on it to place the
        // pixels.
        zone_fond_ = zone;
        cote_fond_ = vue_.cote;
        for (int c = zone.x; c < zone.x + zone.largeur; ++c)
            for (int l = zone.y; l < zone.y + zone.hauteur; ++l) dessiner_case(fond_, zone, c, l);
        // Counts as redrawn even if the current cell is out of view, so the source still gets its
        // notification.
        courante_redessinee = true;
        viewport()->update();
        region_invalidee_ += viewport()->rect();
    } else {
        // The cell side is the same in both images here, since preparer_fond turns any other case
        // into a full redraw. Pixels can therefore be copied as they are.
        if (!(zone == zone_fond_)) {
            // La vue a défilé : ce qui reste visible est recopié, le reste est dessiné.
            QImage nouveau(taille, QImage::Format_RGB32);
            nouveau.setDevicePixelRatio(r);
            const int x0 = std::max(zone.x, zone_fond_.x);
            const int y0 = std::max(zone.y, zone_fond_.y);
            const int x1 = std::min(zone.x + zone.largeur, zone_fond_.x + zone_fond_.largeur);
            const int y1 = std::min(zone.y + zone.hauteur, zone_fond_.y + zone_fond_.hauteur);
            // With no overlap the differences are negative; brought back to 0, they make the copy
            // empty and every cell gets drawn.
            const rectangle_grille commun{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
            const int cote = vue_.cote;
            for (int ligne = 0; ligne < commun.hauteur * cote; ++ligne) {
                // If the old image began at column 10 and the new one begins at 15, the copy
                // starts 5 cells into the old lines and at the left edge of the new ones.
                const auto* s = reinterpret_cast<const uint32_t*>(fond_.constScanLine((y0 - zone_fond_.y) * cote + ligne)) +
                                (x0 - zone_fond_.x) * cote;
                auto* d = reinterpret_cast<uint32_t*>(nouveau.scanLine((y0 - zone.y) * cote + ligne)) + (x0 - zone.x) * cote;
                std::memcpy(d, s, std::size_t(commun.largeur * cote) * sizeof(uint32_t));
            }
            for (int c = zone.x; c < zone.x + zone.largeur; ++c)
                for (int l = zone.y; l < zone.y + zone.hauteur; ++l)
                    if (!contient(commun, c, l)) dessiner_case(nouveau, zone, c, l);
            // Replaced only now, because the copy above still read the old image.
            fond_ = std::move(nouveau);
            zone_fond_ = zone;
            viewport()->update();
            region_invalidee_ += viewport()->rect();
        }
        // Must follow the scroll step: cells copied from the old image may be out of date, and
        // this pass redraws them.
        std::vector<QRect> rects;
        rects.reserve(liste_sales_.size());
        for (int indice : liste_sales_) {
            // Reverses the index: the quotient is the column, the remainder the row.
            const int c = indice / NB_LIGNES;
            const int l = indice % NB_LIGNES;
            // Tested before visibility, so an invalidated current cell is reported even when it is
            // out of view.
            if (c == courante.x() && l == courante.y()) courante_redessinee = true;
            // Une case hors de la vue sera dessinée quand elle y entrera.
            if (!contient(zone, c, l)) continue;
            dessiner_case(fond_, zone, c, l);
            rects.push_back(rectangle_case(c, l));
        }
        demander_peinture_cases(rects);
    }
    // Clears only the flags that are in the list instead of going through the whole table.
    for (int indice : liste_sales_) sales_[std::size_t(indice)] = 0;
    liste_sales_.clear();
    tout_sale_ = false;
    // Comes after the cleanup, so cells the source invalidates in reply are kept for the next
    // update.
    if (source_) source_->apres_mise_a_jour(courante_redessinee);
}

// Finds what changed by comparing fingerprints, without drawing: each covered cell is asked for
// its traces, and only those that differ from the last drawing are invalidated.
void grille_simulation::invalider_cases_changees() {
    // Une mise à jour complète en attente refera tout de toute façon.
    if (!source_ || tout_sale_ || fond_.isNull()) return;
    source_->avant_mise_a_jour();
    tampon_traces tampon;
    // Une case hors de l'image de fond sera dessinée en entrant dans la vue.
    for (int c = zone_fond_.x; c < zone_fond_.x + zone_fond_.largeur; ++c)
        for (int l = zone_fond_.y; l < zone_fond_.y + zone_fond_.hauteur; ++l) {
            const std::size_t indice = std::size_t(c * NB_LIGNES + l);
            // Already due for redrawing, so its traces need not be computed here.
            if (sales_[indice]) continue;
            if (empreinte(source_->traces_case(c, l, tampon)) != empreintes_[indice]) invalider_case(c, l);
        }
}

// --- Peinture ---

void grille_simulation::peindre(QPainter& peintre, const QRect& zone) {
    // Un changement d'écran (rapport de pixels) refait toute l'image de fond.
    if (fond_.isNull() || cote_fond_ != vue_.cote || fond_.devicePixelRatio() != rapport()) invalider_tout();
    // Does the pending update at once, without waiting for the queued call, so the screen shows
    // the current state.
    if (attente_) mettre_a_jour();
    const qreal r = rapport();
    // Les marges autour d'une grille plus petite que la zone.
    const QRect grille = rectangle_logique({vue_.gauche(), vue_.haut(), vue_.largeur_grille(), vue_.hauteur_grille()});
    // Nothing else paints these areas, and Qt does not erase them beforehand.
    for (const QRect& marge : QRegion(zone).subtracted(grille)) peintre.fillRect(marge, COULEUR_MARGE);
    // L'image de fond, à sa place : son coin est celui de la première case qu'elle couvre.
    const QPointF coin(vue_.gauche() + zone_fond_.x * vue_.cote, vue_.haut() + zone_fond_.y * vue_.cote);
    // coin is in device pixels, the zone in logical ones. With a ratio of 2, gauche = -20, first
    // column 1 and side 16, coin.x is -4; logical x 10 then reads image column 20 + 4 = 24.
    const QRectF cible = QRectF(zone).intersected(QRectF(coin / r, QSizeF(fond_.size()) / r));
    if (!cible.isEmpty())
        peintre.drawImage(cible, fond_, QRectF(cible.topLeft() * r - coin, cible.size() * r));
    // La sélection de plusieurs cases est montrée par un voile clair et un cadre.
    const QRect s = selection();
    // A single selected cell gets no veil.
    if (s.width() > 1 || s.height() > 1) {
        const QRect rs = rectangle_case(s.left(), s.top()).united(rectangle_case(s.right(), s.bottom()));
        // Le découpage ne vaut que pour cette zone : laissé au peintre, il cacherait la copie de
        // la zone suivante d'une même région, qui garderait alors son ancienne image.
        peintre.save();
        peintre.setClipRect(zone);
        peintre.fillRect(rs, QColor(255, 255, 255, 56));
        // A width of 0 gives a line one device pixel thick at any ratio.
        peintre.setPen(QPen(QColor(255, 255, 255, 200), 0));
        // drawRect puts its right and bottom lines one pixel beyond the rectangle; the -1 brings
        // them back inside.
        peintre.drawRect(rs.adjusted(0, 0, -1, -1));
        peintre.restore();
    }
}

void grille_simulation::paintEvent(QPaintEvent* evenement) {
    QPainter peintre(viewport());
    peindre_region(peintre, evenement->region());
}

void grille_simulation::peindre_region(QPainter& peintre, const QRegion& region) {
    // Rectangle par rectangle : seules les cases changées sont recopiées. Un seul rectangle
    // englobant recopierait toute la ville à chaque tour : à 10 tours par seconde et 16 pixels,
    // deux fois plus de calcul, et rien de gagné aux petits pas.
    for (const QRect& r : region) peindre(peintre, r);
}

// --- Souris et clavier ---

void grille_simulation::mousePressEvent(QMouseEvent* evenement) {
    // Emitted for every press, before the button or position is examined.
    Q_EMIT geste();
    const bool main_levee = evenement->button() == Qt::MiddleButton || (evenement->button() == Qt::LeftButton && espace_);
    if (main_levee) {
        panoramique_ = true;
        // Start point and start scroll are kept together: each move is computed from them, so
        // rounding errors do not add up.
        depart_panoramique_ = evenement->position().toPoint();
        defil_depart_ = QPoint(vue_.defil_x, vue_.defil_y);
        viewport()->setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (evenement->button() != Qt::LeftButton) return;
    const QPoint c = case_au_point(evenement->position().toPoint());
    // A negative column means the press fell outside the grid; no drag begins, so its release
    // emits no click.
    if (c.x() < 0) return;
    // Shift keeps the current cell and moves only the other end of the selection.
    if ((evenement->modifiers() & Qt::ShiftModifier) && selection_permise_)
        changer_selection(courante_, c, false);
    else
        changer_selection(c, c, false);
    glisse_ = true;
}

void grille_simulation::mouseMoveEvent(QMouseEvent* evenement) {
    if (panoramique_) {
        // The content follows the hand: dragging 30 pixels to the right lowers the scroll position
        // by 30.
        const QPoint ecart = point_ecran(evenement->position() - QPointF(depart_panoramique_));
        vue_grille v = vue_;
        v.defil_x = defil_depart_.x() - ecart.x();
        v.defil_y = defil_depart_.y() - ecart.y();
        v.borner();
        if (v.defil_x != vue_.defil_x || v.defil_y != vue_.defil_y) definir_vue(v);
        return;
    }
    if (!glisse_ || !selection_permise_) return;
    // Un glissé au-delà du bord fait défiler et étend la sélection jusqu'au bord de la grille.
    const QPoint p = point_ecran(evenement->position());
    // Clamps instead of using case_au_point, which gives no usable cell outside the grid. With a
    // side of 16, a pointer 40 pixels left of the grid gives column -3, brought back to 0.
    const QPoint c(std::clamp(int(std::floor(qreal(p.x() - vue_.gauche()) / vue_.cote)), 0, NB_COLONNES - 1),
                   std::clamp(int(std::floor(qreal(p.y() - vue_.haut()) / vue_.cote)), 0, NB_LIGNES - 1));
    changer_selection(courante_, c, true);
}

// Leaves the open hand if the space bar is still held, since another drag can follow.
void grille_simulation::terminer_panoramique() {
    panoramique_ = false;
    if (espace_) viewport()->setCursor(Qt::OpenHandCursor);
    else viewport()->unsetCursor();
}

void grille_simulation::mouseReleaseEvent(QMouseEvent* evenement) {
    // Either button ends the drag, whichever began it, and no click is emitted.
    if (panoramique_ && (evenement->button() == Qt::MiddleButton || evenement->button() == Qt::LeftButton)) {
        terminer_panoramique();
        return;
    }
    // Without a drag begun on a cell, the release is ignored.
    if (evenement->button() != Qt::LeftButton || !glisse_) return;
    glisse_ = false;
    Q_EMIT clic();
}

void grille_simulation::mouseDoubleClickEvent(QMouseEvent* evenement) {
    // With the space bar held, the left button moves the view, so a double press means nothing
    // more.
    if (evenement->button() != Qt::LeftButton || espace_) return;
    Q_EMIT double_clic();
}

void grille_simulation::wheelEvent(QWheelEvent* evenement) {
    Q_EMIT geste();
    // Without Ctrl, the base class turns the wheel into scrolling, which comes back through
    // scrollContentsBy.
    if (!(evenement->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(evenement);
        return;
    }
    // Ctrl + molette : un pas de zoom par cran, autour de la case sous la souris ; les pavés
    // tactiles donnent des fractions de cran, cumulées.
    cumul_molette_ += evenement->angleDelta().y() != 0 ? evenement->angleDelta().y() : evenement->angleDelta().x();
    const QPointF ancre = evenement->position();
    // Qt counts 120 per notch. Three movements of 50 reach 150: one zoom step is taken and 30
    // remain for the next event.
    while (cumul_molette_ >= 120) {
        cumul_molette_ -= 120;
        zoom_avant(ancre);
    }
    while (cumul_molette_ <= -120) {
        cumul_molette_ += 120;
        zoom_arriere(ancre);
    }
    evenement->accept();
}

void grille_simulation::keyPressEvent(QKeyEvent* evenement) {
    Q_EMIT geste();
    // The keypad flag is removed so that keypad arrows match the tests on modifiers below.
    const Qt::KeyboardModifiers m = evenement->modifiers() & ~Qt::KeypadModifier;
    if (evenement->key() == Qt::Key_Space && m == Qt::NoModifier) {
        // Barre d'espace tenue : le bouton gauche fait glisser la vue.
        if (!evenement->isAutoRepeat() && !espace_) {
            // Set on the first press only; automatic repeats are swallowed without effect.
            espace_ = true;
            if (!panoramique_) viewport()->setCursor(Qt::OpenHandCursor);
        }
        return;
    }
    int dc = 0;
    int dl = 0;
    // Number of full rows in view, at least 1: a height of 600 with a side of 16 gives 37. The
    // inner minimum prevents a division by zero.
    const int page = std::max(1, vue_.hauteur / std::max(1, vue_.cote));
    switch (evenement->key()) {
    case Qt::Key_Left: dc = -1; break;
    case Qt::Key_Right: dc = 1; break;
    case Qt::Key_Up: dl = -1; break;
    case Qt::Key_Down: dl = 1; break;
    case Qt::Key_PageUp: dl = -page; break;
    case Qt::Key_PageDown: dl = page; break;
    // A jump of the full grid width always overshoots; changer_selection brings it back to the
    // first column, or to the last for End.
    case Qt::Key_Home: dc = -NB_COLONNES; break;
    case Qt::Key_End: dc = NB_COLONNES; break;
    default: QAbstractScrollArea::keyPressEvent(evenement); return;
    }
    if (m == Qt::ShiftModifier && selection_permise_) {
        // Shift moves the free end and leaves the current cell in place.
        changer_selection(courante_, extremite_ + QPoint(dc, dl), true);
    } else if (m == Qt::NoModifier) {
        const QPoint c = courante_ + QPoint(dc, dl);
        changer_selection(c, c, false);
        // Called separately because changer_selection returns early when nothing changes: pressing
        // an arrow at the edge still brings the current cell back into view.
        rendre_visible(courante_.x(), courante_.y());
        // A keyboard move counts as a click, so receivers treat both alike.
        Q_EMIT clic();
    }
}

void grille_simulation::keyReleaseEvent(QKeyEvent* evenement) {
    // Key repeat also sends releases; taking them for real ones would end the hold while the bar
    // is still down.
    if (evenement->key() == Qt::Key_Space && !evenement->isAutoRepeat()) {
        espace_ = false;
        // During a drag the closed hand stays; terminer_panoramique will reset the cursor.
        if (!panoramique_) viewport()->unsetCursor();
        return;
    }
    QAbstractScrollArea::keyReleaseEvent(evenement);
}

void grille_simulation::focusOutEvent(QFocusEvent* evenement) {
    // The release of the bar may go to another window, so the state is dropped here. Doing it
    // before terminer_panoramique keeps that method from showing the open hand.
    espace_ = false;
    if (panoramique_) terminer_panoramique();
    viewport()->unsetCursor();
    QAbstractScrollArea::focusOutEvent(evenement);
}

void grille_simulation::contextMenuEvent(QContextMenuEvent* evenement) {
    // exec returns only once the menu is closed. Without a menu, the request has no effect.
    if (menu_) menu_->exec(evenement->globalPos());
}

}  // namespace ormelune_ui
