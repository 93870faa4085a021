// Pose des fenêtres secondaires : les rectangles de l'écran, de la fenêtre principale, de la
// grille visible et des fenêtres ouvertes passent à placer_fenetre, qui décide.
#include "ui/fenetre/placement_fenetres.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWidget>

#include "ui/fenetre/f_simul.hpp"
#include "ui/fenetre/grille.hpp"
#include "vue/placement.hpp"

namespace ormelune_ui {

namespace {

ormelune_vue::rectangle rectangle_de(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

bool fenetre_passagere(const QWidget* w) {
    const Qt::WindowType genre = w->windowType();
    return genre == Qt::Popup || genre == Qt::ToolTip || genre == Qt::SplashScreen || genre == Qt::Desktop ||
           qobject_cast<const QMenu*>(w) || qobject_cast<const QToolBar*>(w);
}

}  // namespace

bool a_placer_a_l_affichage(const QWidget* w) {
    if (!w || !w->isWindow() || w == frmSimulation || fenetre_passagere(w)) return false;
    if (qobject_cast<const QMessageBox*>(w) || qobject_cast<const QFileDialog*>(w)) return false;
    return !w->property("PlacementPropre").toBool();
}

void placer_fenetre_secondaire(QWidget* fenetre, QWidget* appelante, QSize minimum) {
    TfrmSimulation* principale = frmSimulation;
    if (!fenetre || !principale) return;
    QScreen* ecran = principale->screen();
    if (!ecran) return;

    // Le cadre que le gestionnaire de fenêtres ajoutera : celui de la fenêtre si elle en a déjà
    // un, celui de la fenêtre principale sinon.
    const QWidget* modele = fenetre->frameGeometry().size() != fenetre->size() ? fenetre : principale;
    const QSize cadre = modele->frameGeometry().size() - modele->size();

    ormelune_vue::demande_placement d;
    d.largeur = fenetre->width() + cadre.width();
    d.hauteur = fenetre->height() + cadre.height();
    if (minimum.isValid()) {
        d.largeur_min = minimum.width() + cadre.width();
        d.hauteur_min = minimum.height() + cadre.height();
    }
    d.ecran = rectangle_de(ecran->availableGeometry());
    d.principale = rectangle_de(principale->frameGeometry());
    // La ville visible seulement : dans une fenêtre agrandie, les marges autour d'une ville plus
    // petite que la zone de la grille sont une place libre.
    const QWidget* vue = principale->DrawGridSimul->viewport();
    const QRect ville = principale->DrawGridSimul->rectangle_ville_visible();
    d.grille = rectangle_de(QRect(vue->mapToGlobal(ville.topLeft()), ville.size()));
    if (appelante && appelante->window() != principale) d.appelante = rectangle_de(appelante->window()->frameGeometry());
    d.non_modale = !fenetre->isModal();
    if (const QStatusBar* etat = principale->statusBar(); etat && etat->isVisible())
        d.barre_etat = rectangle_de(QRect(etat->mapToGlobal(QPoint(0, 0)), etat->size()));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != fenetre && w != principale && w->isVisible() && !w->isMinimized() && !fenetre_passagere(w) &&
            (!appelante || w != appelante->window()))
            d.ouvertes.push_back(rectangle_de(w->frameGeometry()));

    const ormelune_vue::rectangle r = ormelune_vue::placer_fenetre(d);
    QSize taille = fenetre->size();
    if (r.largeur != d.largeur || r.hauteur != d.hauteur) taille = QSize(r.largeur - cadre.width(), r.hauteur - cadre.height());
    // La place décidée est celle du cadre : la fenêtre elle-même vient sous sa barre de titre.
    // Un move() avant le premier affichage, le cadre encore inconnu, poserait la fenêtre à cette
    // place et sa barre de titre au-dessus, hors de l'écran quand la place est en haut.
    const QPoint decalage = modele->geometry().topLeft() - modele->frameGeometry().topLeft();
    fenetre->setGeometry(QRect(QPoint(r.x, r.y) + decalage, taille));
}

}  // namespace ormelune_ui
