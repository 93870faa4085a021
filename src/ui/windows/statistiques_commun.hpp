// Ce que partagent les fenêtres de statistiques : exportations par la boîte de fichier, séparateur
// décimal du système, champ numérique à la manière d'un CSpinEdit, pavé de déplacement de la case
// courante de la grille.
#pragma once

#include <QColor>
#include <QImage>
#include <QSpinBox>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <iosfwd>
#include <string>

class QCheckBox;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QToolButton;

#include "ui/windows/fenetres_info_commun.hpp"

namespace ormelune_ui {

QColor couleur_rgb(uint32_t rgb);

// Un nom de fichier proposé à côté du réseau ouvert : « petite-ville-evolution.csv ».
QString nom_propose(const QString& suffixe);

// Demande un nom par la boîte de fichier puis écrit le fichier d'un coup (fichier temporaire
// renommé) ; un échec est dit dans une boîte de message. Faux si rien n'a été écrit.
bool exporter_csv(QWidget* parent, const QString& suffixe, const std::function<void(std::ostream&)>& ecrire);
bool exporter_image(QWidget* parent, const QString& suffixe, const QImage& image);

extern const QString TEXTE_EXPORTER_IMAGE;
extern const QString TEXTE_EXPORTER_DONNEES;

QPushButton* nouveau_bouton(QWidget* parent, const QString& texte, const char* nom, const QString& bulle = {});
// La rangée du bas des fenêtres : les exportations à gauche, « &Vu » et « &Aide » à droite.
QHBoxLayout* rangee_boutons(std::initializer_list<QPushButton*> gauche, std::initializer_list<QPushButton*> droite);

// Champ numérique comme le CSpinEdit : les flèches restent entre ses bornes, mais un nombre tapé
// hors des bornes passe tel quel jusqu'à ce que le champ perde le focus, où il y est ramené. Le
// propriétaire peut ainsi refuser le nombre tapé avec son propre message.
class champ_nombre : public QSpinBox {
    Q_OBJECT
public:
    explicit champ_nombre(QWidget* parent = nullptr);
    void definir_bornes(int minimum, int maximum);
    int minimum_bornes() const { return minimum_; }
    int maximum_bornes() const { return maximum_; }
    void stepBy(int pas) override;

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* evenement) override;

private:
    int minimum_ = 0;
    int maximum_ = 0;
};

// Le pavé qui déplace la case courante de la grille principale pendant qu'une fenêtre modale la
// cache aux clics : huit flèches BitBtn11 … BitBtn33 (colonne puis ligne, 2 au centre), BitBtn22
// pour le zoom, « Aller dans les &coins », et les raccourcis de son menu.
class pave_grille : public QWidget {
    Q_OBJECT
public:
    explicit pave_grille(QWidget* parent = nullptr);
    QToolButton* bouton(int tag) const;
    QCheckBox* CheckBoxCoins = nullptr;
    QMenu* PopupMenu = nullptr;

    void BitBtnDirClick(int tag);
    void BitBtn22Click();
    void RubriqueClick(int tag);

protected:
    void contextMenuEvent(QContextMenuEvent* evenement) override;

private:
    std::array<QToolButton*, 9> boutons_{};
};

}  // namespace ormelune_ui
