// Le graphique d'évolution.
#include "ui/windows/f_stats.hpp"

#include <QAction>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ui/fenetre/f_simul.hpp"
#include "ui/windows/statistiques_commun.hpp"
#include "vue/statistiques_csv.hpp"

namespace ormelune_ui {

// Draws the evolution chart in a floating tool window: curves on black, two graduated axes, a
// legend and a right-click menu with the exports. No computed chart is kept: each paint rebuilds
// the curves or the axes from the current network and the present size of the drawing box. The
// drawing box and the axes reach the window through this global pointer and skip their drawing
// while it is null. The main window's end-of-turn signal triggers the repaints, and its checkable
// menu entry both commands the visibility of this window and follows it.
TfrmStatistiques* frmStatistiques = nullptr;

namespace {

const QString TITRE = QStringLiteral("Évolution");
const QString BULLE = QStringLiteral("Sortis en jaune ; Déplacés en vert et Arrivés en rouge");
const QColor GRIS_AXES(190, 190, 190);
// Pixels, not points: police_axes hands it to setPixelSize, so the labels do not grow with the
// screen's logical resolution.
constexpr int TAILLE_AXES = 10;

// The same font serves to measure and to draw: boite_axe::sizeHint reserves its room from these
// metrics and paintEvent writes with them, so changing it here keeps both in step.
QFont police_axes() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(TAILLE_AXES);
    return f;
}

// Le noir du graphique autour des axes et de la légende : la fenêtre entière se lit comme un seul tableau.
void fond_noir(QWidget* w) {
    // Starts from the widget's own palette, so the roles not set here keep their colours.
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, GRIS_AXES);
    w->setPalette(palette);
    // Without this a child widget does not paint its own Window colour, and the black would not
    // show.
    w->setAutoFillBackground(true);
}

// The coloured square is an HTML entity inside a span, which makes the label rich text; the
// caption is therefore escaped, so that a character such as < is shown and not read as a tag.
QLabel* entree_legende(QWidget* parent, uint32_t couleur, const QString& texte, const char* nom) {
    auto* l = new QLabel(QStringLiteral("<span style=\"color:%1\">&#9632;</span> %2")
                             .arg(couleur_rgb(couleur).name(), texte.toHtmlEscaped()),
                         parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setFont(police_axes());
    return l;
}

}  // namespace

boite_graphique::boite_graphique(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaintBoxStats"));
    setToolTip(BULLE);
    // Tells Qt that paintEvent covers every pixel, so the background is not erased first;
    // peindre_graphique fulfils this by filling the whole rectangle with black before anything
    // else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Un clic lui donne le focus : F1 ouvre alors l'aide du graphique.
    setFocusPolicy(Qt::ClickFocus);
}

void boite_graphique::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    if (frmStatistiques) frmStatistiques->PaintBoxStatsPaint(peintre);
}

boite_axe::boite_axe(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), orientation_(orientation) {
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("AxeTours") : QStringLiteral("AxeValeurs"));
    fond_noir(this);
    // Each axis stretches along its length and keeps its sizeHint across, which leaves the
    // remaining room to the drawing box.
    setSizePolicy(orientation == Qt::Horizontal ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  orientation == Qt::Horizontal ? QSizePolicy::Fixed : QSizePolicy::Expanding);
}

QSize boite_axe::sizeHint() const {
    const QFontMetrics m(police_axes());
    // paintEvent starts the text 4 pixels down, below the tick mark; 6 pixels more than the text
    // height therefore leaves 2 free underneath.
    if (orientation_ == Qt::Horizontal) return QSize(40, m.height() + 6);
    // Room for four digits: the tick and its gap take 5 pixels on the right, so "1000" starts 3
    // pixels from the left edge. A wider number would start further left and be cut.
    return QSize(m.horizontalAdvance(QStringLiteral("1000")) + 8, 40);
}

void boite_axe::paintEvent(QPaintEvent*) {
    // axes() reads the network through frmSimulation without testing it, so both pointers are
    // checked here.
    if (!frmStatistiques || !frmSimulation) return;
    QPainter p(this);
    p.setFont(police_axes());
    p.setPen(GRIS_AXES);
    const QFontMetrics m(p.font());
    const ormelune_vue::axes_graphique a = frmStatistiques->axes();
    // Les positions sont celles de la boîte de dessin, que cet axe borde.
    const QPoint origine =
        frmStatistiques->PaintBoxStats->mapTo(frmStatistiques, QPoint(0, 0)) - mapTo(frmStatistiques, QPoint(0, 0));
    if (orientation_ == Qt::Horizontal) {
        for (const ormelune_vue::graduation& g : a.tours) {
            // g.position counts from the left edge of the drawing box; adding origine.x() turns it
            // into this axis's own coordinate.
            const int x = origine.x() + g.position;
            p.drawLine(x, 0, x, 3);
            const QString texte = QString::number(g.valeur);
            const int l = m.horizontalAdvance(texte);
            // Centred under the tick, then pushed back inside the widget: with a width of 400 and
            // a label of 20, a tick at 395 would start the text at 385, and it is drawn at 380
            // instead.
            p.drawText(std::clamp(x - l / 2, 0, width() - l), 4 + m.ascent(), texte);
        }
    } else {
        for (const ormelune_vue::graduation& g : a.valeurs) {
            const int y = origine.y() + g.position;
            p.drawLine(width() - 3, y, width() - 1, y);
            const QString texte = QString::number(g.valeur);
            // Centres the digits on the tick, then keeps the end labels whole. With an ascent of
            // 10 and a height of 200, y = 0 gives a baseline of 4, lowered to 10, and y = 199
            // gives 203, raised to 199.
            const int base = std::clamp(y + m.ascent() / 2 - 1, m.ascent(), height() - 1);
            p.drawText(width() - 5 - m.horizontalAdvance(texte), base, texte);
        }
    }
}

// The order matters: background, then grid marks, then curves, so that the curves stay on top. The
// points of g are already in pixels, so g must have been computed for this same size.
void peindre_graphique(QPainter& peintre, const ormelune_vue::graphique_evolution& g, QSize taille) {
    peintre.fillRect(QRect(QPoint(0, 0), taille), Qt::black);
    // One-pixel lines keep their exact colour, the one shown in the legend, instead of blending
    // into the black.
    peintre.setRenderHint(QPainter::Antialiasing, false);
    for (const ormelune_vue::marque_quadrillage& m : g.marques)
        peintre.fillRect(m.gauche, m.haut, 2, 2,
                         m.blanche ? couleur_rgb(ormelune_vue::COULEUR_QUADRILLAGE_BLANC)
                                   : couleur_rgb(ormelune_vue::COULEUR_QUADRILLAGE_GRIS));
    for (const ormelune_vue::courbe_graphique& c : g.courbes) {
        // A line needs two points; a curve with none or one has no segment yet.
        if (c.points.size() < 2) continue;
        QPen crayon(couleur_rgb(c.couleur));
        crayon.setWidth(1);
        peintre.setPen(crayon);
        QPolygon ligne;
        ligne.reserve(qsizetype(c.points.size()));
        for (const ormelune_vue::point_graphique& p : c.points) ligne << QPoint(p.x, p.y);
        peintre.drawPolyline(ligne);
    }
}

TfrmStatistiques::TfrmStatistiques(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmStatistiques"));
    setWindowTitle(TITRE);
    setProperty("HelpContext", 9040);
    resize(480, 270);
    fond_noir(this);
    // Le graphique garde sa boîte de dessin ; les axes et la légende la bordent sans rien y changer.
    auto* disposition = new QGridLayout(this);
    disposition->setContentsMargins(0, 2, 4, 2);
    disposition->setSpacing(0);
    PaintBoxStats = new boite_graphique(this);
    AxeValeurs = new boite_axe(Qt::Vertical, this);
    AxeTours = new boite_axe(Qt::Horizontal, this);
    Legende = new QWidget(this);
    Legende->setObjectName(QStringLiteral("Legende"));
    fond_noir(Legende);
    // Une fenêtre étroite garde son graphique : la légende se coupe plutôt que de l'élargir.
    Legende->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* entrees = new QHBoxLayout(Legende);
    entrees->setContentsMargins(4, 2, 4, 2);
    using ormelune_vue::COULEUR_ARRIVES, ormelune_vue::COULEUR_SORTIS, ormelune_vue::COULEUR_DEPLACES;
    entrees->addWidget(entree_legende(Legende, COULEUR_ARRIVES, QStringLiteral("Arrivés"), "LabelArrives"));
    entrees->addWidget(entree_legende(Legende, COULEUR_SORTIS, QStringLiteral("Sortis"), "LabelSortis"));
    entrees->addWidget(entree_legende(Legende, COULEUR_DEPLACES, QStringLiteral("Déplacés"), "LabelDeplaces"));
    entrees->addStretch();
    auto* unite = new QLabel(Legende);
    // Left without text here: Actualiser finds this label by its object name and fills it, so the
    // name must stay the same in both places.
    unite->setObjectName(QStringLiteral("LabelUnite"));
    unite->setFont(police_axes());
    entrees->addWidget(unite);
    disposition->addWidget(AxeValeurs, 0, 0);
    disposition->addWidget(PaintBoxStats, 0, 1);
    // Same column as the drawing box, so the turn ticks line up with the curves; the legend below
    // spans both columns.
    disposition->addWidget(AxeTours, 1, 1);
    disposition->addWidget(Legende, 2, 0, 1, 2);
    // Only the drawing box's cell stretches: enlarging the window enlarges the chart, not its
    // borders.
    disposition->setColumnStretch(1, 1);
    disposition->setRowStretch(0, 1);

    PopupMenuGraphique = new QMenu(this);
    PopupMenuGraphique->setObjectName(QStringLiteral("PopupMenuGraphique"));
    RubriqueExporterImage = PopupMenuGraphique->addAction(TEXTE_EXPORTER_IMAGE);
    RubriqueExporterImage->setObjectName(QStringLiteral("RubriqueExporterImage"));
    RubriqueExporterDonnees = PopupMenuGraphique->addAction(TEXTE_EXPORTER_DONNEES);
    RubriqueExporterDonnees->setObjectName(QStringLiteral("RubriqueExporterDonnees"));
    connect(RubriqueExporterImage, &QAction::triggered, this, &TfrmStatistiques::RubriqueExporterImageClick);
    connect(RubriqueExporterDonnees, &QAction::triggered, this, &TfrmStatistiques::RubriqueExporterDonneesClick);

    if (frmSimulation) {
        // Les options d'affichage du menu principal, à portée de clic droit.
        PopupMenuGraphique->addSeparator();
        // This is the main window's own menu, not a copy: its entries and check marks are shared,
        // and addMenu does not take ownership of it.
        PopupMenuGraphique->addMenu(frmSimulation->MenuAffichageStatistiques);
        connect(frmSimulation->RubriqueEvolution, &QAction::triggered, this,
                &TfrmStatistiques::ToolButtonEvolutionClick);
        // A hidden window skips the work; FormShow catches up when it is shown again. Passing this
        // as context ends the connection when the window is destroyed.
        connect(frmSimulation, &TfrmSimulation::TourTermine, this, [this] {
            if (isVisible()) Actualiser();
        });
    }
}

// Needs frmSimulation to be set. The box size is read at each call, so a resized window gets a
// chart at its new size.
ormelune_vue::graphique_evolution TfrmStatistiques::graphique() const {
    const ormelune_core::ormelune& r = frmSimulation->reseau();
    return ormelune_vue::calculer_graphique(
        r.historique, ormelune_vue::parametres_graphique_reseau(r, PaintBoxStats->width(), PaintBoxStats->height()));
}

// Takes the same network and box size as graphique(), so that the graduations match the scale of
// the curves; change both together.
ormelune_vue::axes_graphique TfrmStatistiques::axes() const {
    const ormelune_core::ormelune& r = frmSimulation->reseau();
    return ormelune_vue::axes_evolution(
        ormelune_vue::parametres_graphique_reseau(r, PaintBoxStats->width(), PaintBoxStats->height()), 40, 20);
}

image_rapport TfrmStatistiques::ImageExportee() const {
    const ormelune_core::ormelune& r = frmSimulation->reseau();
    // The 1 by 1 size has no effect here: only par_vehicule and nb_tours are read from p, to word
    // the title.
    const ormelune_vue::parametres_graphique p = ormelune_vue::parametres_graphique_reseau(r, 1, 1);
    const QString unite = p.par_vehicule
                              ? QStringLiteral("en véhicules")
                              : QStringLiteral("en % des véhicules (déplacés : en % des véhicules en course)");
    const QString titre =
        QStringLiteral("Évolution des %1 derniers tours : arrivés, sortis et déplacés, %2").arg(p.nb_tours).arg(unite);
    return image_graphique(r, {titre_reseau(r), titre});
}

QImage TfrmStatistiques::image() const {
    // The pixels of a new QImage are not initialised; peindre_graphique fills them all before
    // drawing.
    QImage image(PaintBoxStats->size(), QImage::Format_RGB32);
    QPainter peintre(&image);
    peindre_graphique(peintre, graphique(), image.size());
    return image;
}

void TfrmStatistiques::PaintBoxStatsPaint(QPainter& peintre) {
    peindre_graphique(peintre, graphique(), PaintBoxStats->size());
}

void TfrmStatistiques::Actualiser() {
    // update() only schedules a paint, so several calls before control returns to the event loop
    // end in a single drawing.
    PaintBoxStats->update();
    AxeTours->update();
    AxeValeurs->update();
    // L'unité suit l'option « par Véhicule » / « par Pourcentage ».
    if (auto* unite = Legende->findChild<QLabel*>(QStringLiteral("LabelUnite")))
        unite->setText(QString::fromStdString(axes().titre_valeurs) + QStringLiteral(" / tours"));
}

void TfrmStatistiques::ToolButtonEvolutionClick() {
    // L'action partagée par la rubrique et le bouton a déjà inversé sa coche.
    setVisible(frmSimulation->RubriqueEvolution->isChecked());
}

void TfrmStatistiques::FormShow() {
    Actualiser();
    // setChecked does not emit triggered, so ticking the entry here does not call
    // ToolButtonEvolutionClick back.
    if (frmSimulation) frmSimulation->RubriqueEvolution->setChecked(true);
}

void TfrmStatistiques::FormHide() {
    if (frmSimulation) frmSimulation->RubriqueEvolution->setChecked(false);
}

void TfrmStatistiques::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; only a show requested by the program counts as opening.
    if (!evenement->spontaneous()) FormShow();
}

void TfrmStatistiques::hideEvent(QHideEvent* evenement) {
    QWidget::hideEvent(evenement);
    // La fenêtre principale réduite cache aussi ses fenêtres d'outils : la coche n'en change pas.
    if (!evenement->spontaneous()) FormHide();
}

void TfrmStatistiques::contextMenuEvent(QContextMenuEvent* evenement) {
    PopupMenuGraphique->exec(evenement->globalPos());
}

void TfrmStatistiques::RubriqueExporterImageClick() {
    exporter_image(this, QStringLiteral("evolution.png"), ImageExportee().image);
}

void TfrmStatistiques::RubriqueExporterDonneesClick() {
    // The rows are gathered once beforehand, so the callback given to exporter_csv only has to
    // write them.
    const std::vector<ormelune_vue::releve_numerote> releves = ormelune_vue::releves_graphique(frmSimulation->reseau());
    exporter_csv(this, QStringLiteral("evolution.csv"),
                 [&](std::ostream& s) { ormelune_vue::ecrire_evolution_csv(s, releves); });
}

void repeindre_graphique_evolution() {
    // Nothing is lost for a hidden window: FormShow calls Actualiser at the next opening.
    if (frmStatistiques && frmStatistiques->isVisible()) frmStatistiques->Actualiser();
}

}  // namespace ormelune_ui
