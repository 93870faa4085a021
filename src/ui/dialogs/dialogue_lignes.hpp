// Ce qui est commun aux boîtes des lignes de bus et de tram : neuf lignes de neuf arrêts au
// plus, l'arrêt saisi qui clignote sur la grille, les trajets des lignes cochées pendant une
// partie, le pavé qui déplace la case courante de la grille, les six paramètres du genre.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

#include "edition/lignes.hpp"
#include "vue/etat_fenetre.hpp"

class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolButton;

namespace ormelune_ui {

class pastille_ligne;

// Les textes et les noms qui distinguent une boîte de l'autre.
struct textes_lignes {
    ormelune_edition::genre_lignes genre;
    const char* nom_forme;
    const char* titre;
    int contexte_aide;
    std::array<const char*, 9> etiquettes;  // « 1 » … « 9 » ou « A » … « I »
    const char* nom_arrets_definis;          // LabelNbArretsBus
    const char* nom_arrets_maximum;          // LabelNbMaxArretsBus
    const char* nom_effectif;                // LabelNbBus
    const char* apres_arrets_definis;
    const char* apres_arrets_maximum;
    const char* apres_effectif;
    const char* note_effectif;
    const char* nom_note_coches;             // LabelRqCochesLignesBus
    const char* note_coches;
    const char* titre_parametres;            // « Paramètres des bus »
    // Les six champs, dans l'ordre de parametres_transport, et les libellés propres au genre.
    std::array<const char*, 6> noms_parametres;
    const char* libelle_capacite;
    const char* libelle_attente;
};

class dialogue_lignes : public QDialog {
    Q_OBJECT
public:
    dialogue_lignes(const textes_lignes& textes, QWidget* parent);

    void FormShow();
    // Vérifie et enregistre les lignes et les paramètres ; faux si une ligne n'est pas correcte.
    bool AppliquerLignes();
    void AfficherNbBus();

    // Les champs de l'une ou l'autre boîte, par leur nom (« CSpinEdit3 », « CSpinEdit37 »).
    QSpinBox* champ(int numero) const;
    QCheckBox* case_ligne(int ligne) const;
    QToolButton* bouton_pave(int tag) const;

    // Ce que la grille lit de la boîte : visibilité, arrêt choisi, clignotement, trajets montrés.
    void completer(ormelune_vue::etat_dialogue_lignes& etat) const;

    std::array<pastille_ligne*, 9> Shapes{};
    std::array<QLabel*, 9> LabelsL{};
    QCheckBox* CheckBoxTout = nullptr;
    pastille_ligne* ShapeT = nullptr;
    QLabel* LabelT = nullptr;
    QLabel* LabelLigne = nullptr;
    QLabel* LabelRqCoches = nullptr;
    QLabel* LabelNbArretsDefinis = nullptr;
    QLabel* LabelNbMaxArrets = nullptr;
    QLabel* LabelNbVehicules = nullptr;
    std::array<QSpinBox*, 6> ChampsParametres{};
    QToolButton* BitBtn22 = nullptr;
    QCheckBox* CheckBoxCoins = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonAnnuler = nullptr;
    QPushButton* ButtonAppliquer = nullptr;
    QPushButton* ButtonAide = nullptr;
    QMenu* PopupMenu = nullptr;
    QTimer* TimerClignotement = nullptr;

    int ArretSelectionne = 0;
    bool Chargement = false;
    int NbArretsDefinis = 0;
    int TagClignotement = 0;

    void CSpinEditChange(QSpinBox* champ);
    void CSpinEditParametresChange();
    void ButtonOkClick();
    void ButtonAppliquerClick();
    void ButtonAideClick();
    void BitBtnDirClick(QToolButton* bouton);
    void BitBtn22Click();
    void RubriqueClick(QAction* rubrique);
    void CheckBoxClick();
    void CheckBoxToutClick();
    void TimerClignotementTimer();

    const textes_lignes& textes() const { return textes_; }

protected:
    void showEvent(QShowEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void contextMenuEvent(QContextMenuEvent* evenement) override;

private:
    QWidget* creer_lignes();
    QGroupBox* creer_composition();
    QGroupBox* creer_parametres_vehicules();
    QGroupBox* creer_parametres_pietons();
    QWidget* creer_pave();
    void creer_menu();
    ormelune_edition::saisie_lignes saisie() const;
    // Redessine les cases de l'arrêt (depuis sa tête, dans les quatre directions).
    void redessiner_arret(int numero) const;

    textes_lignes textes_;
    bool charge_ = false;
};

}  // namespace ormelune_ui
