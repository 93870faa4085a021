// Ce qui sert à étudier une ville dans la fenêtre, au-delà des commandes d'origine : l'icône de
// « Jusqu'à la fin » et la boîte de la graine du hasard des parties.
#pragma once

#include <QDialog>
#include <QIcon>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ormelune_ui {

// Deux triangles et une barre : la partie jouée d'un trait jusqu'à sa fin.
QIcon icone_jusqu_a_la_fin();

// « Graine... » : la graine des prochaines parties, 1 pour le hasard d'origine.
class TfrmGraine : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGraine(uint64_t graine, QWidget* parent = nullptr);
    QLineEdit* EditGraine = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonAnnuler = nullptr;
    QPushButton* ButtonAide = nullptr;
    // La graine lue, une fois la boîte validée.
    uint64_t graine() const { return graine_; }
    void ButtonOKClick();

private:
    uint64_t graine_;
};

// Lit une graine écrite en chiffres seulement, de 0 à 2^64 - 1.
std::optional<uint64_t> lire_graine(const QString& texte);

}  // namespace ormelune_ui
