// TfrmStatistiques : le graphique d'évolution des derniers tours, fenêtre d'outil toujours
// au-dessus, montrée et cachée par « E&volution » ; ses exportations.
#pragma once

#include <QImage>
#include <QWidget>

#include "ui/windows/images_rapport.hpp"
#include "vue/axes.hpp"
#include "vue/statistiques.hpp"

class QMenu;

namespace ormelune_ui {

// La boîte de dessin du graphique, qui remplit la fenêtre.
class boite_graphique : public QWidget {
    Q_OBJECT
public:
    explicit boite_graphique(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* evenement) override;
};

// Un axe gradué du graphique, posé contre la boîte de dessin : les tours dessous, les véhicules
// (ou les pourcentages) à gauche, aux places mêmes des courbes.
class boite_axe : public QWidget {
    Q_OBJECT
public:
    boite_axe(Qt::Orientation orientation, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    Qt::Orientation orientation_;
};

// Dessine le graphique sur fond noir dans un rectangle de la taille donnée.
void peindre_graphique(QPainter& peintre, const ormelune_vue::graphique_evolution& g, QSize taille);

class TfrmStatistiques : public QWidget {
    Q_OBJECT
public:
    explicit TfrmStatistiques(QWidget* parent = nullptr);

    boite_graphique* PaintBoxStats = nullptr;
    boite_axe* AxeValeurs = nullptr;
    boite_axe* AxeTours = nullptr;
    QWidget* Legende = nullptr;
    QMenu* PopupMenuGraphique = nullptr;
    QAction* RubriqueExporterImage = nullptr;
    QAction* RubriqueExporterDonnees = nullptr;

    // Le graphique du réseau courant à la taille de la boîte de dessin, et son image.
    ormelune_vue::graphique_evolution graphique() const;
    QImage image() const;
    // Les axes de la boîte de dessin, à sa taille.
    ormelune_vue::axes_graphique axes() const;
    // L'image exportée : le graphique à la taille d'un rapport, titré, avec ses axes et sa légende.
    image_rapport ImageExportee() const;

    void PaintBoxStatsPaint(QPainter& peintre);
    // Le graphique, ses axes et son unité repeints (fin de tour, options changées).
    void Actualiser();
    void FormShow();
    void FormHide();
    void ToolButtonEvolutionClick();
    void RubriqueExporterImageClick();
    void RubriqueExporterDonneesClick();

protected:
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;
    void contextMenuEvent(QContextMenuEvent* evenement) override;
};

extern TfrmStatistiques* frmStatistiques;

// Les options d'affichage du graphique ont changé : il est repeint s'il est visible.
void repeindre_graphique_evolution();

}  // namespace ormelune_ui
