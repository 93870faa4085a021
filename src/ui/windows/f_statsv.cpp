// Les statistiques entre étapes.
#include "ui/windows/f_statsv.hpp"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/fenetre/f_simul.hpp"
#include "ui/services/services.hpp"
#include "ui/windows/statistiques_commun.hpp"
#include "vue/statistiques_csv.hpp"

namespace ormelune_ui {

// Shows stage coordinates beside a square matrix of gaps between stages, counted in squares or in
// turns depending on the tab, in a window that stays on top. remplir writes the table it is given:
// FormShow gives it headings alone, while ActualiserStats gives it the figures of the current tab,
// after a tab change or at the end of a turn if the window is visible. The check mark of the menu
// action and the visibility of the window go together: a click on the action shows or hides the
// window according to the mark, and hiding the window by another way clears the mark through
// FormHide.
TfrmStatsVehicules* frmStatsVehicules = nullptr;

namespace {

const QString TEXTE_AUCUNE_INFORMATION = QStringLiteral("Aucune information n'est disponible.");
const QString TITRE_AUCUNE_INFORMATION = QStringLiteral("Statistiques sur les véhicules");

QString texte(const std::string& t) { return QString::fromStdString(t); }

// Une grille de textes à la manière d'une StringGrid : première ligne et première colonne fixes.
QTableWidget* grille_textes(QWidget* parent, const char* nom, const QString& bulle) {
    auto* g = new QTableWidget(parent);
    g->setObjectName(QString::fromLatin1(nom));
    g->setToolTip(bulle);
    // Qt's own headers are hidden because row 0 and column 0 of the cells serve as headings.
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setFocusPolicy(Qt::NoFocus);
    QFont police(QStringLiteral("Courier New"));
    // If Courier New is not installed, this hint makes Qt look for another typewriter font, which
    // keeps the digits aligned.
    police.setStyleHint(QFont::TypeWriter);
    police.setPointSize(9);
    g->setFont(police);
    g->verticalHeader()->setDefaultSectionSize(QFontMetrics(police).height() + 4);
    // Columns fit five digits plus 8 pixels: with digits 7 pixels wide, 5 x 7 + 8 = 43. Set before
    // any column exists, this size applies to the columns added later.
    g->horizontalHeader()->setDefaultSectionSize(QFontMetrics(police).horizontalAdvance(QStringLiteral("00000")) + 8);
    return g;
}

// item() returns null for a cell that was never written, so the item is created at the first write
// and reused afterwards. setItem hands its ownership to the table.
void ecrire_case(QTableWidget* g, int ligne, int colonne, const std::string& t) {
    QTableWidgetItem* item = g->item(ligne, colonne);
    if (!item) {
        item = new QTableWidgetItem;
        // Les cases fixes ont la couleur des boutons, comme dans une grille de textes.
        if (ligne == 0 || colonne == 0) item->setBackground(g->palette().button());
        g->setItem(ligne, colonne, item);
    }
    item->setText(texte(t));
}

}  // namespace

// Qt::Window makes this a separate window even when it has a parent, which still owns it.
TfrmStatsVehicules::TfrmStatsVehicules(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmStatsVehicules"));
    setWindowTitle(texte(ormelune_vue::titre_stats_etapes(0)));
    setProperty("HelpContext", 62);
    resize(700, 340);

    StringGridCoordEtapes = grille_textes(this, "StringGridCoordEtapes", QStringLiteral("Coordonnées des étapes"));
    StringGridCoordEtapes->setColumnCount(2);
    StringGridCoordEtapes->setColumnWidth(
        1, QFontMetrics(StringGridCoordEtapes->font()).horizontalAdvance(QStringLiteral("Position00")));
    // Room for both columns, a vertical scroll bar and 6 more pixels, so that the bar does not
    // cover the coordinates when there are many stages.
    StringGridCoordEtapes->setFixedWidth(StringGridCoordEtapes->columnWidth(0) + StringGridCoordEtapes->columnWidth(1) +
                                         StringGridCoordEtapes->verticalScrollBar()->sizeHint().width() + 6);
    TabControl = new QTabBar(this);
    TabControl->setObjectName(QStringLiteral("TabControl"));
    // The order of the tabs matters: ActualiserStats passes the index straight to stats_etapes, 0
    // for the gaps in squares and 1 for those in turns.
    TabControl->addTab(QStringLiteral("Nb.cases entre le + long et le + court"));
    TabControl->addTab(QStringLiteral("Nb.tours entre le + lent et le + rapide"));
    TabControl->setExpanding(false);
    TabControl->setUsesScrollButtons(false);
    TabControl->setElideMode(Qt::ElideNone);
    StringGridStatsVehicules = grille_textes(
        this, "StringGridStatsVehicules", QStringLiteral("Etape de départ en abscisse et étape d'arrivée en ordonnée"));
    ButtonFermer = nouveau_bouton(this, QStringLiteral("&Vu"), "ButtonFermer");
    ButtonExporter =
        nouveau_bouton(this, QStringLiteral("E&xporter..."), "ButtonExporter",
                       QStringLiteral("Écrit les écarts des deux onglets dans un fichier pour tableur (CSV)"));
    ButtonAide = nouveau_bouton(this, QStringLiteral("&Aide"), "ButtonAide");

    auto* droite = new QVBoxLayout;
    droite->setSpacing(0);
    droite->addWidget(TabControl);
    droite->addWidget(StringGridStatsVehicules);
    auto* grilles = new QHBoxLayout;
    grilles->addWidget(StringGridCoordEtapes);
    // The stretch of 1 gives all extra width to the matrix, since the coordinates have a fixed
    // width.
    grilles->addLayout(droite, 1);
    auto* disposition = new QVBoxLayout(this);
    disposition->addLayout(grilles, 1);
    disposition->addLayout(rangee_boutons({ButtonExporter}, {ButtonFermer, ButtonAide}));

    // Connected after the tabs are added: adding the first one makes it current and emits
    // currentChanged, which would run ActualiserStats in the middle of construction.
    connect(TabControl, &QTabBar::currentChanged, this, &TfrmStatsVehicules::TabControlChange);
    connect(ButtonFermer, &QPushButton::clicked, this, &TfrmStatsVehicules::ButtonFermerClick);
    connect(ButtonExporter, &QPushButton::clicked, this, &TfrmStatsVehicules::ButtonExporterClick);
    connect(ButtonAide, &QPushButton::clicked, this, &TfrmStatsVehicules::ButtonAideClick);
    if (frmSimulation) {
        connect(frmSimulation->RubriqueStatistiquesEtapes, &QAction::triggered, this,
                &TfrmStatsVehicules::RubriqueAffichageStatsEtapesClick);
        connect(frmSimulation, &TfrmSimulation::TourTermine, this, [this] {
            // A hidden window is left as it is at the end of a turn, which saves computing the
            // gaps; showEvent refills it when it comes back.
            if (isVisible()) ActualiserStats();
        });
    }
}

// Copies the table into the two grids, whose row counts are independent of each other. The matrix
// is square, so m serves for both rows and columns, and each of its rows must hold at least m
// texts.
void TfrmStatsVehicules::remplir(const ormelune_vue::tableau_etapes& t) {
    const int n = int(t.coordonnees.size());
    if (StringGridCoordEtapes->rowCount() != n) StringGridCoordEtapes->setRowCount(n);
    for (int k = 0; k < n; ++k)
        for (int c = 0; c < 2; ++c)
            ecrire_case(StringGridCoordEtapes, k, c, t.coordonnees[std::size_t(k)][std::size_t(c)]);
    const int m = int(t.matrice.size());
    // Resized when the count changes and not otherwise. Going from 6 to 4 drops the cells outside
    // the 4 x 4 square; those that remain are all rewritten below.
    if (StringGridStatsVehicules->rowCount() != m) StringGridStatsVehicules->setRowCount(m);
    if (StringGridStatsVehicules->columnCount() != m) StringGridStatsVehicules->setColumnCount(m);
    for (int l = 0; l < m; ++l)
        for (int c = 0; c < m; ++c)
            ecrire_case(StringGridStatsVehicules, l, c, t.matrice[std::size_t(l)][std::size_t(c)]);
}

void TfrmStatsVehicules::FormShow() {
    const ormelune_core::ormelune& r = frmSimulation->reseau();
    setWindowTitle(texte(ormelune_vue::titre_stats_etapes(r.tour)));
    // Les en-têtes seules : les écarts attendent le prochain tour ou un changement d'onglet.
    remplir(ormelune_vue::entetes_stats_etapes(r));
}

// Computes the gaps from the current state of the network and puts its turn in the title, so that
// title and figures belong to the same turn.
void TfrmStatsVehicules::ActualiserStats() {
    const ormelune_core::ormelune& r = frmSimulation->reseau();
    setWindowTitle(texte(ormelune_vue::titre_stats_etapes(r.tour)));
    remplir(ormelune_vue::stats_etapes(r, TabControl->currentIndex()));
}

// The new index is not needed as an argument: currentIndex() already returns it when the signal
// arrives.
void TfrmStatsVehicules::TabControlChange() { ActualiserStats(); }

void TfrmStatsVehicules::FormHide() {
    // setChecked emits toggled but not triggered, so RubriqueAffichageStatsEtapesClick is not
    // called again from here.
    if (frmSimulation) frmSimulation->RubriqueStatistiquesEtapes->setChecked(false);
}

void TfrmStatsVehicules::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    // A window restored by the system keeps its figures; without this test, FormShow would replace
    // them with bare headings.
    if (!evenement->spontaneous()) FormShow();
}

void TfrmStatsVehicules::hideEvent(QHideEvent* evenement) {
    QWidget::hideEvent(evenement);
    // Minimising can send a spontaneous hide event; the check mark must then stay, since the
    // window is still open.
    if (!evenement->spontaneous()) FormHide();
}

// Hides without destroying; hideEvent then clears the check mark through FormHide.
void TfrmStatsVehicules::ButtonFermerClick() { hide(); }

void TfrmStatsVehicules::ButtonAideClick() { aide().ouvrir(this, 62); }

void TfrmStatsVehicules::ButtonExporterClick() {
    // Computed at the moment of the click and not read from the grids, so the file has figures
    // even when the window still shows headings alone.
    const std::vector<ormelune_vue::ecart_couple> ecarts = ormelune_vue::ecarts_etapes(frmSimulation->reseau());
    exporter_csv(this, QStringLiteral("etapes.csv"),
                 [&](std::ostream& s) { ormelune_vue::ecrire_etapes_csv(s, ecarts); });
}

void TfrmStatsVehicules::RubriqueAffichageStatsEtapesClick() {
    // L'action partagée par la rubrique et le bouton a déjà inversé sa coche.
    QAction* rubrique = frmSimulation->RubriqueStatistiquesEtapes;
    // Opening is refused while nb_arrives is 0. The mark is then removed by hand, because the
    // window is not shown and FormHide will not run. Unchecking skips this test, so an open window
    // can be closed whatever the count.
    if (rubrique->isChecked() && frmSimulation->reseau().nb_arrives == 0) {
        message(frmSimulation, TEXTE_AUCUNE_INFORMATION, TITRE_AUCUNE_INFORMATION, QMessageBox::Warning);
        rubrique->setChecked(false);
        return;
    }
    setVisible(rubrique->isChecked());
}

}  // namespace ormelune_ui
