// TfrmParties : les parties de la séance, une par ligne, leurs chiffres et leurs écarts à une
// partie de référence ; montrée et cachée par « &Parties » du menu des statistiques. Elle tient
// le journal des parties, que la fenêtre principale nourrit à chaque départ, tour et bilan.
#pragma once

#include <QWidget>
#include <optional>

#include "vue/parties.hpp"

class QLabel;
class QPushButton;
class QTableWidget;

namespace ormelune_ui {

class TfrmParties : public QWidget {
    Q_OBJECT
public:
    explicit TfrmParties(QWidget* parent = nullptr);

    QLabel* LabelExplication = nullptr;
    QTableWidget* TableParties = nullptr;
    QPushButton* ButtonReference = nullptr;
    QPushButton* ButtonExporterDonnees = nullptr;
    QPushButton* ButtonFermer = nullptr;
    QPushButton* ButtonAide = nullptr;

    ormelune_vue::journal_parties& journal() { return journal_; }
    const ormelune_vue::journal_parties& journal() const { return journal_; }

    // Une partie commence depuis le début sur ce fichier ; sans graine, le hasard continue la précédente.
    void CommencerPartie(const QString& fichier, std::optional<uint64_t> graine);
    // Un bilan de la partie en cours (interruption ou arrêt) : son enregistrement est créé ou remplacé.
    void EnregistrerBilan(ormelune_vue::fin_enregistree fin);
    // Recharge le tableau depuis le journal.
    void Actualiser();

    void ButtonReferenceClick();
    void ButtonExporterDonneesClick();
    void ButtonAideClick();
    void RubriquePartiesClick();

protected:
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;

private:
    ormelune_vue::journal_parties journal_;
};

extern TfrmParties* frmParties;

}  // namespace ormelune_ui
