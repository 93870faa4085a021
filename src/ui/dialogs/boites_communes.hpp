// Ce que partagent les boîtes des paramètres et des lignes : champs numériques, boucle modale
// qui survit à un masquage de la boîte, pastilles des lignes.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;

namespace ormelune_ui {

// Un champ numérique à flèches. « fleches_seules » : le nombre ne se tape pas, il ne change que
// par les flèches (boutons, clavier, molette). Le champ ne signale sa valeur qu'une fois la
// saisie validée (Entrée, sortie du champ), pour qu'un nombre tapé chiffre à chiffre ne soit pas
// traité à chaque chiffre.
QSpinBox* creer_champ(QWidget* parent, const QString& nom, int minimum, int maximum, int pas, int valeur,
                      bool fleches_seules = false);
bool champ_fleches_seules(const QSpinBox* champ);

// Une étiquette (avec sa lettre d'accès reliée au champ, s'il y en a un).
QLabel* creer_etiquette(QWidget* parent, const QString& texte, QWidget* champ = nullptr, const QString& nom = {});

// Les quatre boutons du bas d'une boîte, alignés à droite : « texte_ok » (le bouton par défaut),
// « Annuler » (ferme la boîte sans appliquer), « A&ppliquer » (inactif tant que rien ne change), « &Aide ».
struct boutons_boite {
    QPushButton* ok = nullptr;
    QPushButton* annuler = nullptr;
    QPushButton* appliquer = nullptr;
    QPushButton* aide = nullptr;
};
boutons_boite creer_boutons(QDialog* boite, QBoxLayout* disposition, const QString& texte_ok);

// Montre la boîte, modale pour toute l'application, jusqu'à sa fermeture par done() (« Vu »,
// « Annuler », la croix) ; la masquer en chemin ne la termine pas. Rend le résultat de done(),
// Rejected si la boîte disparaît entre-temps.
int executer_modale(QDialog* boite);

// Le disque de couleur d'une ligne ; l'étiquette posée dessus porte le numéro ou la lettre.
class pastille_ligne : public QWidget {
public:
    pastille_ligne(QWidget* parent, const QString& nom, QLabel*& etiquette, const QString& nom_etiquette,
                   const QString& texte);
    void definir_couleurs(QColor fond, QColor texte);
    QColor couleur_fond() const { return fond_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    QLabel* etiquette_;
    QColor fond_{192, 192, 192};
};

}  // namespace ormelune_ui
