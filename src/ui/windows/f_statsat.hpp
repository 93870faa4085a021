// TfrmStatsAttenteTrafic : l'attente et le trafic de chaque case, peints sur la grille principale
// pendant que la fenêtre, modale, est ouverte.
#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "ui/windows/images_rapport.hpp"
#include "vue/etat_fenetre.hpp"
#include "vue/parties.hpp"
#include "vue/statistiques.hpp"

class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace ormelune_ui {

class champ_nombre;
class pave_grille;

// La légende : l'échelle des couleurs, du vert de 0 au rouge du maximum ; pendant une comparaison,
// du bleu au rouge par le blanc.
class boite_legende : public QWidget {
    Q_OBJECT
public:
    explicit boite_legende(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    bool divergente = false;

protected:
    void paintEvent(QPaintEvent* evenement) override;
};

class TfrmStatsAttenteTrafic : public QDialog, public ormelune_vue::coloration_trafic {
    Q_OBJECT
public:
    explicit TfrmStatsAttenteTrafic(QWidget* parent = nullptr);

    QGroupBox* RadioGroupType = nullptr;
    QRadioButton* RadioButtonAttente = nullptr;
    QRadioButton* RadioButtonTrafic = nullptr;
    QGroupBox* GroupBoxTrajets = nullptr;
    QCheckBox* CheckBoxEtapeDepart = nullptr;
    champ_nombre* CSpinEditEtapeDepart = nullptr;
    QCheckBox* CheckBoxEtapeArrivee = nullptr;
    champ_nombre* CSpinEditEtapeArrivee = nullptr;
    QLabel* LabelAttenteTotale = nullptr;
    QLabel* LabelAttenteMoyenne = nullptr;
    QLabel* LabelAttenteMaximale = nullptr;
    QLabel* LabelTraficTotal = nullptr;
    QLabel* LabelTraficMoyen = nullptr;
    QLabel* LabelTraficMaximal = nullptr;
    QLabel* LabelMax = nullptr;
    QLabel* LabelMin = nullptr;
    boite_legende* PaintBox = nullptr;
    // La comparaison avec une partie enregistrée sur les mêmes cases.
    QPushButton* ButtonComparer = nullptr;
    QMenu* MenuComparer = nullptr;
    QLabel* LabelComparaison = nullptr;
    pave_grille* Pave = nullptr;
    QPushButton* ButtonExporterImage = nullptr;
    QPushButton* ButtonExporterDonnees = nullptr;
    QPushButton* ButtonFermer = nullptr;
    QPushButton* ButtonAide = nullptr;

    // MaxParType : les maxima d'attente et de trafic de la sélection en cours.
    std::array<int32_t, 2> MaxParType{};

    int type() const;
    // Le trajet des chiffres affichés (0 : toutes les étapes).
    int depart() const { return depart_; }
    int arrivee() const { return arrivee_; }

    void FormShow();
    void ParametresEtapesClick(QObject* source);
    void RadioGroupTypeClick();
    void CalculerTotaux();
    uint32_t CouleurCase(int colonne, int ligne) const;
    QString TexteCase(int colonne, int ligne) const;
    void ButtonExporterImageClick();
    void ButtonExporterDonneesClick();
    void ButtonAideClick();
    // Les parties que « Comparer avec... » propose : celles qui ont leurs valeurs sur les mêmes cases.
    std::vector<const ormelune_vue::enregistrement_partie*> PartiesComparables() const;
    // Compare avec la partie de ce numéro ; 0 revient aux chiffres de la seule partie en cours.
    void Comparer(int numero);
    int partie_comparee() const { return comparaison_ ? comparaison_->numero : 0; }
    const ormelune_vue::comparaison_cases* comparaison() const { return comparaison_ ? &comparaison_->cases : nullptr; }
    // L'image exportée : la carte à la taille d'un rapport, titrée, avec son échelle.
    image_rapport ImageExportee() const;

    // coloration_trafic : ce que la grille principale lit pour chaque case.
    uint32_t couleur_case(int colonne, int ligne) const override { return CouleurCase(colonne, ligne); }
    std::string texte_case(int colonne, int ligne) const override { return TexteCase(colonne, ligne).toStdString(); }

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    ormelune_vue::selection_trafic selection() const;
    void remplir_menu_comparer();
    void montrer_legende();
    int depart_ = 0;
    int arrivee_ = 0;
    struct comparaison_active {
        int numero = 0;
        ormelune_vue::cases_partie ici;
        ormelune_vue::cases_partie autre;
        ormelune_vue::comparaison_cases cases;
    };
    std::optional<comparaison_active> comparaison_;
};

extern TfrmStatsAttenteTrafic* frmStatsAttenteTrafic;

// La fenêtre montrée modale, la grille principale peinte de ses couleurs, toutes couches éteintes.
void AfficherFluiditeTrafic();
// « &Fluidité && Trafic » : refusé pendant la marche, sinon AfficherFluiditeTrafic.
void RubriqueFluiditeTraficClick();
void connecter_fluidite_trafic();

}  // namespace ormelune_ui
