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

// Red is taken from the high byte of the 24 bits and blue from the low one: 0xFF8000 gives 255,
// 128, 0. Higher bits are ignored.
QColor couleur(uint32_t rgb) { return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)); }

// Empreinte (FNV-1a) des tracés d'une case : deux listes égales ont la même, et deux listes qui
// diffèrent en ont presque sûrement deux différentes.
uint64_t empreinte(std::span<const trace_image> traces) {
    uint64_t h = 14695981039346656037ull;
    const auto melanger = [&h](uint64_t v) {
        // The eight bytes are mixed in from the lowest to the highest, each by an exclusive or
        // followed by the multiplication, the order that makes it FNV-1a.
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    melanger(traces.size());
    // Each trace is packed into 64 bits: image in bits 0 to 15, dx from 16, dy from 24, genre from
    // 32 and the colour from 40. The casts to unsigned types come before the widening, so a dx of
    // -1 gives 0xFF in its own byte instead of filling the upper bits with ones.
    for (const trace_image& t : traces)
        melanger(uint64_t(uint16_t(t.image)) | uint64_t(uint8_t(t.dx)) << 16 | uint64_t(uint8_t(t.dy)) << 24 |
                 uint64_t(t.genre) << 32 | uint64_t(t.couleur & 0xFFFFFFu) << 40);
    return h;
}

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
    // Qt no longer clears the viewport before a paint, which would flicker; peindre copies the
    // finished background image over it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events arrive only while a button is held, which is what the
    // selection drag needs.
    viewport()->setMouseTracking(false);
    // The three per-cell arrays share one layout, column after column: the cell (c, l) is at c *
    // NB_LIGNES + l. Code that walks them must keep to this formula.
    sales_.assign(std::size_t(NB_COLONNES * NB_LIGNES), 0);
    en_retard_.assign(std::size_t(NB_COLONNES * NB_LIGNES), 0);
    empreintes_.assign(std::size_t(NB_COLONNES * NB_LIGNES), 0);
    montrer_barres(false);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
}

// Only the size changes here; the background image and the case images are rebuilt by
// preparer_fond during the update that invalider_tout schedules.
void grille_simulation::definir_taille_case(int taille) {
    if (taille == taille_case_) return;
    taille_case_ = taille;
    ajuster_barres();
    invalider_tout();
}

// courante_ is the corner that stays and extremite_ the one that moves, in either direction. QRect
// includes both points: (5, 3) and (2, 4) give left 2, top 3, width 4 and height 2. A single cell
// gives 1 by 1.
QRect grille_simulation::selection() const {
    return QRect(QPoint(std::min(courante_.x(), extremite_.x()), std::min(courante_.y(), extremite_.y())),
                 QPoint(std::max(courante_.x(), extremite_.x()), std::max(courante_.y(), extremite_.y())));
}

// Mouse, keyboard and the public setters all come through here, so this is where positions are
// brought back into the grid. Callers may pass a cell outside it, as keyPressEvent does.
void grille_simulation::changer_selection(QPoint courante, QPoint extremite, bool defiler) {
    courante.setX(std::clamp(courante.x(), 0, NB_COLONNES - 1));
    courante.setY(std::clamp(courante.y(), 0, NB_LIGNES - 1));
    extremite.setX(std::clamp(extremite.x(), 0, NB_COLONNES - 1));
    extremite.setY(std::clamp(extremite.y(), 0, NB_LIGNES - 1));
    if (!selection_permise_) extremite = courante;
    // With no change after clamping, there is no repaint, no scrolling and no signal.
    if (courante == courante_ && extremite == extremite_) return;
    // The old rectangle has to be taken before the two members change, because selection reads
    // them.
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
        // The veil and the frame are drawn at paint time and are not part of the background image,
        // so repainting the rectangle around both selections is enough to erase the old one and
        // show the new one.
        const QRect zone = ancienne.united(nouvelle);
        demander_peinture(QRect(rectangle_case(zone.left(), zone.top()).topLeft(),
                                rectangle_case(zone.right(), zone.bottom()).bottomRight()));
        programmer_mise_a_jour();
    }
    if (defiler) rendre_visible(extremite_.x(), extremite_.y());
    // Emitted last, so that a slot reading the selection or the scroll position finds the new
    // state.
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
    // A selection already spread over several cells shrinks to the current cell.
    if (!permise) changer_selection(courante_, courante_, false);
}

void grille_simulation::montrer_barres(bool montrer) {
    barres_ = montrer;
    const Qt::ScrollBarPolicy politique = montrer ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(politique);
    setVerticalScrollBarPolicy(politique);
    ajuster_barres();
}

// The scroll bars count cells and not pixels. A viewport 500 pixels wide with cells of 16 shows 31
// whole columns, so the horizontal bar goes from 0 to NB_COLONNES - 31. The lower bound of 1 keeps
// the page step valid when the viewport is smaller than a cell.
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

// Scrolls by the least amount that shows the cell entirely. With ten columns visible from column
// 5, asking for column 15 sets the bar to 15 - 10 + 1 = 6, which shows 6 to 15; a cell already in
// view moves nothing.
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

// The result is in logical pixels of the viewport, and has negative coordinates for a cell
// scrolled off to the left or the top.
QRect grille_simulation::rectangle_case(int colonne, int ligne) const {
    const QPoint o = origine();
    return QRect((colonne - o.x()) * taille_case_, (ligne - o.y()) * taille_case_, taille_case_, taille_case_);
}

QPoint grille_simulation::case_au_point(QPoint point) const {
    // Integer division truncates toward zero, so without this test a point at -5 would fall in the
    // first visible column. (-1, -1) means no cell, and mousePressEvent checks for it.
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

// The list is sorted in place, so the caller loses its order.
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
        // Cutting to the viewport keeps the order by bands, and cells do not overlap, so the list
        // still meets what setRects requires. Empty results are left out.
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
    if (colonne < 0 || colonne >= NB_COLONNES || ligne < 0 || ligne >= NB_LIGNES) return;
    const int indice = colonne * NB_LIGNES + ligne;
    // The mark keeps a cell from entering the list twice. When everything is already to be
    // redrawn, the list is of no use and is left alone.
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

// The queued call runs once control is back in the event loop, so hundreds of invalidations made
// in a row end in a single update. attente_ stays raised until mettre_a_jour lowers it.
void grille_simulation::programmer_mise_a_jour() {
    if (attente_) return;
    attente_ = true;
    QMetaObject::invokeMethod(this, &grille_simulation::mettre_a_jour, Qt::QueuedConnection);
}

// Each image is drawn the first time it is asked for and then kept until preparer_fond empties the
// cache. The number must be a valid index, which dessiner_case checks before calling.
const QImage& grille_simulation::image(int numero) {
    QImage& i = images_[std::size_t(numero)];
    if (i.isNull()) {
        i = dessiner_image_case(numero, taille_case_, rapport_);
        // Le compositeur lit des pixels prémultipliés, à la taille d'une case en pixels physiques.
        if (i.format() != QImage::Format_ARGB32_Premultiplied) i = i.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // composer copies pixel for pixel without scaling, so an image of another size has to be
        // brought to the exact side of a cell first.
        if (i.width() != cote_physique_ || i.height() != cote_physique_) {
            QImage ajustee(cote_physique_, cote_physique_, QImage::Format_ARGB32_Premultiplied);
            ajustee.fill(Qt::transparent);
            QPainter p(&ajustee);
            p.drawImage(QRect(0, 0, cote_physique_, cote_physique_), i);
            i = ajustee;
        }
    }
    return i;
}

// Must run before cells are drawn, since it sets the physical side they use.
void grille_simulation::preparer_fond() {
    const qreal rapport = devicePixelRatioF();
    // The side is rounded to whole pixels so that cells meet without a gap: 15 at a ratio of 1.25
    // is 18.75, hence 19.
    const int cote = qRound(taille_case_ * rapport);
    const QSize taille(NB_COLONNES * cote, NB_LIGNES * cote);
    if (fond_.size() != taille || rapport_ != rapport) {
        fond_ = QImage(taille, QImage::Format_ARGB32_Premultiplied);
        // The ratio stored is the rounded one, 19 / 15 in that example and not 1.25. A painter
        // working in logical units on this image then falls exactly on the cell edges.
        fond_.setDevicePixelRatio(qreal(cote) / taille_case_);
        rapport_ = rapport;
        // A new QImage has undefined contents, so no cell of the old one can be counted on.
        tout_sale_ = true;
    }
    cote_physique_ = cote;
    if (taille_images_ != taille_case_ || rapport_images_ != rapport_) {
        // The cached images depend on both the cell size and the pixel ratio; a null image makes
        // the image method draw it again.
        for (QImage& i : images_) i = QImage();
        taille_images_ = taille_case_;
        rapport_images_ = rapport_;
    }
}

namespace {

// Recopie « source » (prémultipliée) par-dessus « destination » en (x, y), sans sortir du
// rectangle de la case : quelques dizaines de pixels, plus vite qu'un QPainter par image.
void composer(QImage& destination, const QImage& source, int x, int y, const QRect& case_physique) {
    // The intersection keeps both pointers inside their images. For a source placed 3 pixels left
    // of the cell, copying starts at its column 3. Both images must have 32 bits per pixel.
    const QRect cible = QRect(x, y, source.width(), source.height()).intersected(case_physique);
    if (cible.isEmpty()) return;
    for (int ligne = cible.top(); ligne <= cible.bottom(); ++ligne) {
        auto* d = reinterpret_cast<uint32_t*>(destination.scanLine(ligne)) + cible.left();
        const auto* s = reinterpret_cast<const uint32_t*>(source.constScanLine(ligne - y)) + (cible.left() - x);
        for (int n = cible.width(); n > 0; --n, ++d, ++s) {
            const uint32_t p = *s;
            const uint32_t alpha = p >> 24;
            if (alpha == 0) continue;
            // Fully transparent and fully opaque pixels skip the calculation below.
            if (alpha == 255) {
                *d = p;
                continue;
            }
            // d = s + d × (1 − αs), canal par canal sur deux paires de 8 bits.
            const uint32_t inverse = 255 - alpha;
            // Masking leaves 8 free bits above each channel, so one multiplication handles two
            // channels without one spilling into the other.
            uint32_t rb = (*d & 0x00FF00FFu) * inverse;
            uint32_t ag = ((*d >> 8) & 0x00FF00FFu) * inverse;
            // Divides by 255 with rounding, without a division. For a channel of 200 and an
            // inverse of 127 the product is 25400; adding 25400 >> 8 = 99 and 128 gives 25627, and
            // >> 8 gives 100, for an exact value of 99.6.
            rb = ((rb + ((rb >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
            // This pair was shifted down before the multiplication, so its result is already in
            // the high byte of each half and needs only the mask.
            ag = (ag + ((ag >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
            *d = p + (rb | ag);
        }
    }
}

// Unlike composer, nothing is clipped here: the rectangle has to lie inside the image.
void remplir(QImage& destination, const QRect& rect, uint32_t argb) {
    for (int ligne = rect.top(); ligne <= rect.bottom(); ++ligne) {
        auto* d = reinterpret_cast<uint32_t*>(destination.scanLine(ligne)) + rect.left();
        std::fill(d, d + rect.width(), argb);
    }
}

}  // namespace

// Rebuilds one cell of the background image from the traces its source gives, in their order, so a
// later trace covers an earlier one. The cell is first filled with opaque black, which removes the
// old drawing; without a source it stays black.
void grille_simulation::dessiner_case(int colonne, int ligne) {
    const int cote = cote_physique_;
    const qreal echelle = qreal(cote) / taille_case_;
    const QRect rect(colonne * cote, ligne * cote, cote, cote);
    remplir(fond_, rect, 0xFF000000u);
    if (!source_) return;
    tampon_traces tampon;
    const std::span<const trace_image> traces = source_->traces_case(colonne, ligne, tampon);
    // Kept so that invalider_cases_changees can later tell whether the cell still looks the same.
    empreintes_[std::size_t(colonne * NB_LIGNES + ligne)] = empreinte(traces);
    for (const trace_image& trace : traces) {
        switch (trace.genre) {
        case genre_trace::image:
            // The bounds protect the image cache, which is indexed directly by this number; a
            // trace outside them is skipped.
            if (trace.image >= 0 && trace.image < ormelune_vue::NB_IMAGES_CASES)
                composer(fond_, image(trace.image), rect.left() + qRound(trace.dx * echelle),
                         rect.top() + qRound(trace.dy * echelle), rect);
            break;
        case genre_trace::remplissage:
            remplir(fond_, rect, 0xFF000000u | (trace.couleur & 0xFFFFFFu));
            break;
        case genre_trace::texte: {
            // Le seul tracé qui demande un peintre : les numéros d'arrêt, quand la boîte des lignes est ouverte.
            QPainter peintre(&fond_);
            // The painter works in logical pixels because of the ratio stored in the image, hence
            // taille_case_ here and not cote. The clip keeps a long number from running into the
            // neighbouring cell, which would not be redrawn with this one.
            peintre.setClipRect(QRect(colonne * taille_case_, ligne * taille_case_, taille_case_, taille_case_));
            static const QFont police = police_grille();
            peintre.setFont(police);
            peintre.setPen(couleur(trace.couleur));
            // For a text trace, the image field holds the number to write.
            const QString texte = QString::number(trace.image);
            const QFontMetrics mesure(police);
            const int t = taille_case_;
            // Centré comme la grille le fait : décalages tronqués vers zéro.
            const int dx = (t - mesure.horizontalAdvance(texte) + 1) / 2;
            // With a text height of 20 in a cell of 16, -3 / 2 gives -1, where rounding down would
            // give -2.
            const int dy = (t - mesure.height() + 1) / 2;
            peintre.drawText(QRect(colonne * t + dx, ligne * t + dy, t * 2, mesure.height()),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, texte);
            break;
        }
        }
    }
}

// Brings the background image up to date, then asks for the matching repaint. It is reached
// through the queued call or directly from peindre when a paint comes first; in that case the
// queued call still arrives later and handles whatever is marked by then.
void grille_simulation::mettre_a_jour() {
    attente_ = false;
    // Comes before the test of tout_sale_, because a change of size or ratio raises that flag.
    preparer_fond();
    if (source_) source_->avant_mise_a_jour();
    const QPoint courante = courante_;
    bool courante_redessinee = false;
    if (tout_sale_) {
        // Les cases hors de la vue (zoomée) attendent d'y entrer pour être refaites.
        const QRect vues = cases_visibles();
        for (int c = 0; c < NB_COLONNES; ++c)
            for (int l = 0; l < NB_LIGNES; ++l) {
                const bool vue = vues.contains(c, l);
                // A cell out of view is marked late instead of being drawn;
                // rattraper_cases_visibles draws it when scrolling or resizing brings it in.
                en_retard_[std::size_t(c * NB_LIGNES + l)] = vue ? 0 : 1;
                if (vue) dessiner_case(c, l);
            }
        courante_redessinee = true;
        viewport()->update();
        region_invalidee_ += viewport()->rect();
    } else {
        std::vector<QRect> rects;
        rects.reserve(liste_sales_.size());
        for (int indice : liste_sales_) {
            // The inverse of the index formula: the quotient is the column and the remainder the
            // row.
            const int c = indice / NB_LIGNES;
            const int l = indice % NB_LIGNES;
            en_retard_[std::size_t(indice)] = 0;
            dessiner_case(c, l);
            if (c == courante.x() && l == courante.y()) courante_redessinee = true;
            rects.push_back(rectangle_case(c, l));
        }
        demander_peinture_cases(rects);
    }
    // Runs after a full redraw too, since cells may have been listed before everything was
    // invalidated. Going through the list avoids clearing the whole array after a small change.
    for (int indice : liste_sales_) sales_[std::size_t(indice)] = 0;
    liste_sales_.clear();
    tout_sale_ = false;
    if (source_) source_->apres_mise_a_jour(courante_redessinee);
}

// Finds what changed by comparing the fingerprint of each cell's present traces with the one
// stored at its last drawing, so callers need not know which cells moved. Only the cells that
// differ are marked, and the drawing is left to the update.
void grille_simulation::invalider_cases_changees() {
    // Une mise à jour complète en attente refera tout de toute façon.
    if (!source_ || tout_sale_ || fond_.isNull()) return;
    source_->avant_mise_a_jour();
    tampon_traces tampon;
    for (int c = 0; c < NB_COLONNES; ++c)
        for (int l = 0; l < NB_LIGNES; ++l) {
            const std::size_t indice = std::size_t(c * NB_LIGNES + l);
            // Une case hors de la vue zoomée sera refaite en y entrant.
            if (en_retard_[indice] || sales_[indice]) continue;
            if (empreinte(source_->traces_case(c, l, tampon)) != empreintes_[indice]) invalider_case(c, l);
        }
}

void grille_simulation::peindre(QPainter& peintre, const QRect& zone) {
    // Un changement d'écran (rapport de pixels) refait toute l'image de fond.
    if (fond_.isNull() || rapport_ != devicePixelRatioF()) invalider_tout();
    // A pending update is done at once, so that the copy below never shows a background older than
    // the marks.
    if (attente_) mettre_a_jour();
    // The zone is in viewport pixels, so the scrolled distance is added before scaling to physical
    // ones. With cells of 16, an origin at column 5 and a ratio of 1.25, a zone starting at 32
    // reads the background from (32 + 80) * 1.25 = 140.
    const QPoint o = origine() * taille_case_;
    const qreal echelle = qreal(cote_physique_) / taille_case_;
    const QRectF source(QPointF((zone.left() + o.x()) * echelle, (zone.top() + o.y()) * echelle),
                        QSizeF(zone.width() * echelle, zone.height() * echelle));
    peintre.drawImage(QRectF(zone), fond_, source);
    // La sélection de plusieurs cases est montrée par un voile clair et un cadre.
    const QRect s = selection();
    if (s.width() > 1 || s.height() > 1) {
        const QRect r(rectangle_case(s.left(), s.top()).topLeft(), rectangle_case(s.right(), s.bottom()).bottomRight());
        // Le découpage ne vaut que pour cette zone : laissé au peintre, il cacherait la copie de
        // la zone suivante d'une même région, qui garderait alors son ancienne image.
        peintre.save();
        peintre.setClipRect(zone);
        peintre.fillRect(r, QColor(255, 255, 255, 56));
        peintre.setPen(QPen(QColor(255, 255, 255, 200), 0));
        // drawRect puts its right and bottom lines one pixel beyond the rectangle, so the size is
        // reduced by one to keep the frame on the selected cells.
        peintre.drawRect(r.adjusted(0, 0, -1, -1));
        peintre.restore();
    }
}

void grille_simulation::paintEvent(QPaintEvent* evenement) {
    QPainter peintre(viewport());
    peindre_region(peintre, evenement->region());
}

void grille_simulation::peindre_region(QPainter& peintre, const QRegion& region) {
    // Beaucoup de petites cases : une seule copie de leur rectangle englobant coûte moins cher
    // que des centaines de petites (l'image de fond est à jour partout).
    if (region.rectCount() > 32) {
        peindre(peintre, region.boundingRect());
        return;
    }
    for (const QRect& r : region) peindre(peintre, r);
}

void grille_simulation::resizeEvent(QResizeEvent* evenement) {
    QAbstractScrollArea::resizeEvent(evenement);
    ajuster_barres();
    // A larger viewport can uncover cells left late by a full redraw.
    rattraper_cases_visibles();
}

QRect grille_simulation::cases_visibles() const {
    const QPoint o = origine();
    const QSize visible = viewport()->size();
    // The extra column covers the one cut by the edge: 500 pixels with cells of 16 give 31 whole
    // columns and a part of the 32nd. The intersection then removes what goes past the grid.
    const int colonnes = visible.width() / taille_case_ + 1;
    const int lignes = visible.height() / taille_case_ + 1;
    return QRect(o.x(), o.y(), colonnes, lignes).intersected(QRect(0, 0, NB_COLONNES, NB_LIGNES));
}

void grille_simulation::rattraper_cases_visibles() {
    // With no background image there is nothing to draw into; the first paint builds it.
    if (fond_.isNull()) return;
    const QRect vues = cases_visibles();
    bool prepare = false;
    for (int c = vues.left(); c <= vues.right(); ++c)
        for (int l = vues.top(); l <= vues.bottom(); ++l) {
            uint8_t& retard = en_retard_[std::size_t(c * NB_LIGNES + l)];
            if (!retard) continue;
            // The source is prepared only if a late cell is found, and once for the whole pass.
            if (!prepare && source_) source_->avant_mise_a_jour();
            prepare = true;
            retard = 0;
            dessiner_case(c, l);
        }
}

// The distances are not used: the origin is read from the scroll bars, and the whole viewport is
// repainted from the background image.
void grille_simulation::scrollContentsBy(int, int) {
    rattraper_cases_visibles();
    viewport()->update();
}

void grille_simulation::mousePressEvent(QMouseEvent* evenement) {
    if (evenement->button() != Qt::LeftButton) return;
    const QPoint c = case_au_point(evenement->position().toPoint());
    if (c.x() < 0) return;
    // With Shift the current cell stays as the fixed corner and only the other end moves;
    // otherwise both go to the clicked cell.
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
    // Only a release that follows a press on a cell counts, so a press outside the grid gives no
    // clic.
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
    // A move by the full width always passes the edge, and changer_selection brings it back to the
    // first column; End works the same way toward the last.
    case Qt::Key_Home: dc = -NB_COLONNES; break;
    case Qt::Key_End: dc = NB_COLONNES; break;
    default: QAbstractScrollArea::keyPressEvent(evenement); return;
    }
    // The arrows of the numeric keypad carry their own modifier, which would otherwise make both
    // comparisons below fail.
    const Qt::KeyboardModifiers m = evenement->modifiers() & ~Qt::KeypadModifier;
    if (m == Qt::ShiftModifier && selection_permise_) {
        changer_selection(courante_, extremite_ + QPoint(dc, dl), true);
    } else if (m == Qt::NoModifier) {
        const QPoint c = courante_ + QPoint(dc, dl);
        changer_selection(c, c, false);
        // Reads courante_ and not c, which may lie outside the grid. It also brings the current
        // cell back into view when the key did not move it, a case where changer_selection returns
        // early.
        rendre_visible(courante_.x(), courante_.y());
        Q_EMIT clic();
    }
}

void grille_simulation::contextMenuEvent(QContextMenuEvent* evenement) {
    if (menu_) menu_->exec(evenement->globalPos());
}

}  // namespace ormelune_ui
