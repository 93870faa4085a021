// Un groupe de boutons radio encadré : un titre, des éléments, l'élément choisi.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QHBoxLayout;
class QRadioButton;

namespace ormelune_ui {

class groupe_radio : public QGroupBox {
    Q_OBJECT
public:
    groupe_radio(const QString& titre, const QStringList& elements, QWidget* parent);

    // L'élément choisi, −1 pour aucun.
    int element() const;
    // Choisit l'élément (−1 : aucun) sans émettre « clic ».
    void choisir(int index);
    QRadioButton* bouton(int index) const;
    int nombre() const;
    // Place un widget à droite d'un élément, ou sous le dernier.
    void ajouter_a_cote(int index, QWidget* widget);
    void ajouter_dessous(QWidget* widget);

Q_SIGNALS:
    // L'utilisateur a choisi un élément (souris ou clavier).
    void clic();

private:
    QButtonGroup* groupe_;
    std::vector<QHBoxLayout*> rangees_;
};

}  // namespace ormelune_ui
