// Outils partagés par le dessin des images : côtés, couleurs, chiffres et formes de base.
// Toutes les figures se dessinent en pixels logiques ; le peintre porte déjà le rapport de pixels.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <initializer_list>

namespace ormelune_ui::dessin {

// Côtés 1 Nord, 2 Est, 3 Sud, 4 Ouest.
int oppose(int cote);
// Vecteur unitaire vers le côté (y vers le bas).
QPointF vers_cote(int cote);
// Angle du côté compté depuis le nord, dans le sens des aiguilles d'une montre.
qreal angle_cote(int cote);
// Tourne le peintre autour du centre d'une case de « t » pixels : ce qui est dessiné pour le
// côté nord arrive au côté donné.
void tourner_vers(QPainter& p, qreal t, int cote);

// Vrai quand la figure a assez de pixels physiques pour un dessin lisse ; sinon on la dessine au
// pixel près (une forme lissée de 2 ou 3 pixels devient floue).
bool trace_fin(const QPainter& p, qreal t);
// Vrai à partir de 24 pixels physiques : la place d'un dessin plus riche (lanterne à trois feux,
// flèches peintes au sol, numéros dans une vraie police).
bool trace_riche(const QPainter& p, qreal t);
// Vrai sous 8 pixels physiques : le dessin se réduit à des taches de couleur.
bool trace_minuscule(const QPainter& p, qreal t);
// Un pixel physique, en pixels logiques : l'épaisseur des traits qui restent fins à toute taille.
qreal pixel(const QPainter& p);
// Arrondi au pixel physique le plus proche.
qreal net(const QPainter& p, qreal x);

// Polygone fermé par ses sommets.
QPainterPath polygone(std::initializer_list<QPointF> sommets);

// Couleur de remplissage de la ligne de bus 1 à 9.
QColor couleur_ligne(int ligne);
// Couleur des six voitures ordinaires.
QColor couleur_voiture(int couleur);

// Chiffres en petits pavés (3 × 5, le 1 sur 2 colonnes) : lisibles même à 8 pixels.
int largeur_nombre_pave(int nombre);
// Écrit « nombre » en pavés de « pave » pixels, coin haut gauche en (x, y).
void ecrire_nombre_pave(QPainter& p, int nombre, qreal x, qreal y, qreal pave, const QColor& couleur);

// Les familles d'images ; chacune dessine dans un peintre déjà prêt (transparent, rapport posé).
void dessiner_image_fixe(QPainter& p, int numero, qreal t);
void dessiner_image_mobile(QPainter& p, int numero, qreal t);
void dessiner_outil(QPainter& p, int numero);

}  // namespace ormelune_ui::dessin
