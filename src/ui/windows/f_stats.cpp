// Le graphique d'évolution.
#include "ui/windows/f_stats.hpp"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ui/main/f_simul.hpp"
#include "ui/windows/statistiques_commun.hpp"
#include "vue/statistiques_csv.hpp"

namespace ormelune_ui {

TfrmStatistiques* frmStatistiques = nullptr;

namespace {

const QString TITRE = QStringLiteral("Évolution");
const QString BULLE = QStringLiteral("Sortis en jaune ; Déplacés en vert et Arrivés en rouge");

}  // namespace

boite_graphique::boite_graphique(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaintBoxStats"));
    setToolTip(BULLE);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Un clic lui donne le focus : F1 ouvre alors l'aide du graphique.
    setFocusPolicy(Qt::ClickFocus);
}

void boite_graphique::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    if (frmStatistiques) frmStatistiques->PaintBoxStatsPaint(peintre);
}

void peindre_graphique(QPainter& peintre, const ormelune_vue::graphique_evolution& g, QSize taille) {
    peintre.fillRect(QRect(QPoint(0, 0), taille), Qt::black);
    peintre.setRenderHint(QPainter::Antialiasing, false);
    for (const ormelune_vue::marque_quadrillage& m : g.marques)
        peintre.fillRect(m.gauche, m.haut, 2, 2,
                         m.blanche ? couleur_rgb(ormelune_vue::COULEUR_QUADRILLAGE_BLANC)
                                   : couleur_rgb(ormelune_vue::COULEUR_QUADRILLAGE_GRIS));
    for (const ormelune_vue::courbe_graphique& c : g.courbes) {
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
    resize(420, 220);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    PaintBoxStats = new boite_graphique(this);
    disposition->addWidget(PaintBoxStats);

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
        PopupMenuGraphique->addMenu(frmSimulation->MenuAffichageStatistiques);
        connect(frmSimulation->RubriqueEvolution, &QAction::triggered, this,
                &TfrmStatistiques::ToolButtonEvolutionClick);
        connect(frmSimulation, &TfrmSimulation::TourTermine, this, [this] {
            if (isVisible()) PaintBoxStats->update();
        });
    }
}

ormelune_vue::graphique_evolution TfrmStatistiques::graphique() const {
    const ormelune_core::ormelune& r = frmSimulation->reseau();
    return ormelune_vue::calculer_graphique(
        r.historique, ormelune_vue::parametres_graphique_reseau(r, PaintBoxStats->width(), PaintBoxStats->height()));
}

QImage TfrmStatistiques::image() const {
    QImage image(PaintBoxStats->size(), QImage::Format_RGB32);
    QPainter peintre(&image);
    peindre_graphique(peintre, graphique(), image.size());
    return image;
}

void TfrmStatistiques::PaintBoxStatsPaint(QPainter& peintre) {
    peindre_graphique(peintre, graphique(), PaintBoxStats->size());
}

void TfrmStatistiques::ToolButtonEvolutionClick() {
    // L'action partagée par la rubrique et le bouton a déjà inversé sa coche.
    setVisible(frmSimulation->RubriqueEvolution->isChecked());
}

void TfrmStatistiques::FormShow() {
    if (frmSimulation) frmSimulation->RubriqueEvolution->setChecked(true);
}

void TfrmStatistiques::FormHide() {
    if (frmSimulation) frmSimulation->RubriqueEvolution->setChecked(false);
}

void TfrmStatistiques::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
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

void TfrmStatistiques::RubriqueExporterImageClick() { exporter_image(this, QStringLiteral("evolution.png"), image()); }

void TfrmStatistiques::RubriqueExporterDonneesClick() {
    const std::vector<ormelune_vue::releve_numerote> releves = ormelune_vue::releves_graphique(frmSimulation->reseau());
    exporter_csv(this, QStringLiteral("evolution.csv"),
                 [&](std::ostream& s) { ormelune_vue::ecrire_evolution_csv(s, releves); });
}

void repeindre_graphique_evolution() {
    if (frmStatistiques && frmStatistiques->isVisible()) frmStatistiques->PaintBoxStats->update();
}

}  // namespace ormelune_ui
