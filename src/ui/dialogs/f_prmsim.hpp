// La boîte « Paramètres de la simulation » TfrmParamSimul : comptes des éléments, paramètres de
// fonctionnement, et l'accès aux boîtes des lignes de bus et de tram.
#pragma once

#include <QDialog>
#include <array>

#include "edition/parametres.hpp"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace ormelune_ui {

class TfrmParamSimul : public QDialog {
    Q_OBJECT
public:
    explicit TfrmParamSimul(QWidget* parent = nullptr);

    // Remplit les champs depuis le réseau courant.
    void FormShow();
    // Applique les champs au réseau ; faux si une question a reçu « Annuler ».
    bool Appliquer();
    // Le réseau courant a été remplacé : les champs le reprennent, les changements en cours sont oubliés.
    void recharger();
    bool application_en_cours() const { return application_en_cours_; }

    // Groupe « Eléments de la simulation ».
    QGroupBox* GroupBoxElements = nullptr;
    QSpinBox* CSpinEditNbFeux = nullptr;
    QSpinBox* CSpinEditNbEtapes = nullptr;
    QSpinBox* CSpinEditNbVehicules = nullptr;
    QSpinBox* CSpinEditNbPietons = nullptr;
    QSpinBox* CSpinEditNbArretsBus = nullptr;
    QSpinBox* CSpinEditNbArretsTram = nullptr;
    QLabel* LabelNbFeux = nullptr;
    QLabel* LabelNbEtapes = nullptr;
    QLabel* LabelNbVehicules = nullptr;
    QLabel* LabelNbPietons = nullptr;
    QLabel* LabelPourcentPietons = nullptr;
    QLabel* LabelNbArretsBus = nullptr;
    QLabel* LabelNbArretsTram = nullptr;
    QToolButton* BitBtnDefLignesBus = nullptr;
    QToolButton* BitBtnDefLignesTram = nullptr;
    QCheckBox* CheckBoxMaintenus = nullptr;

    // Groupe « Paramètres de fonctionnement ».
    QGroupBox* GroupBoxFonctionnement = nullptr;
    QSpinBox* CSpinEditDureeVert = nullptr;
    QToolButton* BitBtnAppliqueDureeFeuVert = nullptr;
    QSpinBox* CSpinEditDureeOrange = nullptr;
    QSpinBox* CSpinEditDureeRouge = nullptr;
    QToolButton* BitBtnAppliqueDureeFeuRouge = nullptr;
    QSpinBox* CSpinEditAttenteAvChx = nullptr;
    QSpinBox* CSpinEditNbToursParSeconde = nullptr;
    QGroupBox* RadioGroupVitesses = nullptr;
    QButtonGroup* BoutonsVitesses = nullptr;
    std::array<QRadioButton*, 3> RadiosVitesses{};
    QGroupBox* GroupBoxPieton = nullptr;
    QSpinBox* CSpinEditNbCasesMaxPsgPtn = nullptr;
    QSpinBox* CSpinEditProbaPsgPt = nullptr;

    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonAnnuler = nullptr;
    QPushButton* ButtonAppliquer = nullptr;
    QPushButton* ButtonAide = nullptr;

    // État de la boîte.
    bool Chargement = false;
    bool VehiculesModifies = false;
    bool PietonsModifies = false;
    bool FeuxModifies = false;
    bool EtapesModifiees = false;
    bool ArretsBusModifies = false;
    bool ArretsTramModifies = false;

    void CSpinEditNbVehiculesChange();
    void CSpinEditNbPietonsChange();
    void CSpinEditNbFeuxChange();
    void CSpinEditNbEtapesChange();
    void CSpinEditNbArretsBusChange();
    void CSpinEditNbArretsTramChange();
    void CSpinEditDureeVertChange();
    void CSpinEditDureeRougeChange();
    void Change();
    void BitBtnAppliqueDureeFeuVertClick();
    void BitBtnAppliqueDureeFeuRougeClick();
    void ButtonAppliquerClick();
    void ButtonOkClick();
    void BitBtnDefLignesBusClick();
    void BitBtnDefLignesTramClick();
    void ButtonAideClick();

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    void creer_elements(QWidget* parent);
    void creer_fonctionnement(QWidget* parent);
    ormelune_edition::saisie_parametres saisie() const;
    ormelune_edition::marques_parametres marques() const;
    void definir_marques(const ormelune_edition::marques_parametres& m);
    // Bornes (et, hors chargement, valeur proposée) du champ des véhicules pour ce nombre d'étapes.
    void adapter_vehicules(int nb_etapes, bool proposer_valeur);
    void ouvrir_lignes(bool bus);

    bool charge_ = false;
    bool application_en_cours_ = false;
};

extern TfrmParamSimul* frmParamSimul;

// « &Paramètres » du menu « &Simulation » : crée la boîte, la montre modale, la détruit.
void RubriqueParametresClick();

// Inscrit les boîtes des paramètres et des lignes auprès de la fenêtre principale (boîtes de
// l'éditeur, rubrique « &Paramètres ») ; les désinscrit et détruit ce qui en reste.
void creer_boites_parametres();
void detruire_boites_parametres();

}  // namespace ormelune_ui
