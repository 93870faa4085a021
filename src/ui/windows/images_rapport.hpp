// Les images exportées pour un rapport : un titre (réseau, tour, ce qui est montré), la carte ou le
// graphique à une taille lisible une fois imprimée sur une page A4, et son échelle ou ses axes
// avec leurs valeurs.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include "model/ormelune.hpp"
#include "vue/etat_fenetre.hpp"

namespace ormelune_ui {

// L'échelle de couleurs d'une carte.
struct legende_carte {
    bool divergente = false;  // bleu, blanc, rouge de -maximum à +maximum ; sinon vert, jaune, rouge de 0 à maximum
    int maximum = 0;
    QString unite;  // « tours », « véhicules »
};

// Une image de rapport et la place qu'y tient la grille ou le rectangle des courbes ; pour une
// carte, la taille d'une case et la première case montrée (la carte ne garde que la partie de la
// grille où il y a un réseau).
struct image_rapport {
    QImage image;
    QRect zone;
    int taille_case = 0;
    QPoint premiere_case;
    // Le centre de la case (colonne, ligne) dans l'image.
    QPoint centre_case(int colonne, int ligne) const {
        return zone.topLeft() + (QPoint(colonne, ligne) - premiere_case) * taille_case +
               QPoint(taille_case / 2, taille_case / 2);
    }
};

// La grille colorée par « source » sous ses titres et au-dessus de son échelle : seules les cases où
// il y a un réseau (et une case autour), aussi grandes que la page le permet, 16 pixels au moins.
image_rapport image_carte(ormelune_core::ormelune& reseau, const ormelune_vue::coloration_trafic& source,
                          const QStringList& titres, const legende_carte& legende);

// Le graphique d'évolution du réseau, sur fond blanc, avec ses axes gradués et sa légende.
image_rapport image_graphique(const ormelune_core::ormelune& reseau, const QStringList& titres);

// Le titre commun : « petite-ville.orw — tour 183 ».
QString titre_reseau(const ormelune_core::ormelune& reseau);

// Les couleurs des courbes sur le papier : le jaune de l'écran, illisible sur fond blanc, y devient ambre.
QColor couleur_courbe_imprimee(uint32_t couleur_ecran);

}  // namespace ormelune_ui
