// La boîte TfrmDefFeux : un feu de signalisation, son état initial, ses demandes, ses durées et
// ses deux listes (prochains feux verts, feux devant être rouges), choisies par double clic sur la
// grille. Non modale et au premier plan ; ouverte par un bouton de feu de la boîte des priorités.
#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

#include "model/elements.hpp"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace ormelune_ui {

class groupe_radio;

class TfrmDefFeux : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDefFeux(QWidget* parent = nullptr);

    // Le feu de la sortie « direction » de la case (colonne, ligne) : la boîte le charge et se
    // montre. Déjà visible sur ce même feu, elle passe seulement devant ; sur un autre feu, elle
    // le recharge (ce qui n'était pas appliqué est oublié).
    void Montrer(int direction, int colonne, int ligne);
    // Charge le feu de (ColonneFeu, LigneFeu, DirectionFeu), en le créant s'il manque.
    bool ChargerFeu();
    void ActualiserDemandes();
    bool EnregistrerFeu();
    // Double clic sur la grille en mode de sélection : les feux de la case entrent ou sortent de
    // la liste de travail du mode.
    void basculer_feux(const std::vector<int32_t>& feux);

    void RadioGroupEtatClick();
    void RadioGroupTypeDmdVertClick();
    void RadioGroupTypePsgRougeClick();
    void CheckBoxDemandeVertClick();
    void CheckBoxRougeDemandeClick();
    void CSpinEditDureeChange();
    void SpeedButtonSelFeuxDmdClick();
    void SpeedButtonSelFeuxAttClick();
    void ButtonOkClick();
    void ButtonAppliquerClick();
    void ButtonAnnulerClick();
    void ButtonAideClick();

    int ColonneFeu = 0;
    int LigneFeu = 0;
    int DirectionFeu = 0;
    int NumeroFeu = 0;
    // Les listes de travail : copiées du feu au chargement, écrites dans le feu par EnregistrerFeu.
    std::vector<int32_t> ListeProchainsVerts;
    std::vector<int32_t> ListeRougesRequis;

    QLabel* LabelCoordonnees = nullptr;
    QLabel* LabelDirection = nullptr;
    QLabel* LabelNumero = nullptr;
    QLabel* LabelNbFeuxDmd = nullptr;
    QLabel* LabelNbFeuxAtt = nullptr;
    QToolButton* SpeedButtonSelFeuxDmd = nullptr;
    QToolButton* SpeedButtonSelFeuxAtt = nullptr;
    groupe_radio* RadioGroupEtat = nullptr;
    groupe_radio* RadioGroupTypeDmdVert = nullptr;
    QCheckBox* CheckBoxDemandeVert = nullptr;
    groupe_radio* RadioGroupTypePsgRouge = nullptr;
    QCheckBox* CheckBoxRougeDemande = nullptr;
    QSpinBox* CSpinEditDureeVert = nullptr;
    QSpinBox* CSpinEditDureeRouge = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonAnnuler = nullptr;
    QPushButton* ButtonAppliquer = nullptr;
    QPushButton* ButtonAide = nullptr;

    void reject() override;

protected:
    void hideEvent(QHideEvent* evenement) override;

private:
    void FormHide();
    // Le bouton de sélection « ce » vient d'être enfoncé ou relevé ; l'autre mode s'arrête.
    void selection(bool prochains_verts);
    // Relève les deux boutons de sélection et efface les marques du mode qui était en cours.
    void terminer_selections();
    void redessiner_liste(const std::vector<int32_t>& liste) const;
    void redessiner_feu_et_case_courante() const;
    void afficher_nombres();
    // Le feu chargé, s'il existe encore dans le réseau courant.
    const ormelune_core::feu* feu_charge() const;

    bool chargement_ = false;
};

extern TfrmDefFeux* frmDefFeux;

}  // namespace ormelune_ui
