// Un groupe de boutons radio encadré.
#include "ui/dialogs/groupe_radio.hpp"

#include <QButtonGroup>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ormelune_ui {

groupe_radio::groupe_radio(const QString& titre, const QStringList& elements, QWidget* parent)
    : QGroupBox(titre, parent), groupe_(new QButtonGroup(this)) {
    auto* disposition = new QVBoxLayout(this);
    disposition->setSpacing(2);
    for (int i = 0; i < elements.size(); ++i) {
        auto* b = new QRadioButton(elements[i], this);
        groupe_->addButton(b, i);
        auto* rangee = new QHBoxLayout;
        rangee->addWidget(b);
        rangee->addStretch();
        disposition->addLayout(rangee);
        rangees_.push_back(rangee);
    }
    // Les éléments restent serrés en haut quand le cadre est plus haut qu'eux.
    disposition->addStretch();
    // « clicked » ne vient que de l'utilisateur : choisir() reste silencieux.
    connect(groupe_, &QButtonGroup::idClicked, this, [this] { Q_EMIT clic(); });
}

int groupe_radio::element() const { return groupe_->checkedId(); }

void groupe_radio::choisir(int index) {
    if (QAbstractButton* b = groupe_->button(index)) {
        b->setChecked(true);
        return;
    }
    // Aucun élément : un groupe exclusif ne se laisse pas vider autrement.
    groupe_->setExclusive(false);
    for (QAbstractButton* b : groupe_->buttons()) b->setChecked(false);
    groupe_->setExclusive(true);
}

QRadioButton* groupe_radio::bouton(int index) const { return qobject_cast<QRadioButton*>(groupe_->button(index)); }

void groupe_radio::ajouter_a_cote(int index, QWidget* widget) {
    if (index < 0 || index >= int(rangees_.size())) return;
    rangees_[std::size_t(index)]->insertWidget(1, widget);
}

void groupe_radio::ajouter_dessous(QWidget* widget) {
    auto* disposition = static_cast<QVBoxLayout*>(layout());
    disposition->insertWidget(disposition->count() - 1, widget);
}

int groupe_radio::nombre() const { return int(groupe_->buttons().size()); }

}  // namespace ormelune_ui
