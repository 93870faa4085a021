// La fenêtre « Recherche » (TfrmRecherche) : amène la case courante de la grille sur une case
// ou sur un élément numéroté, dit ce qu'elle a trouvé, et suit à chaque tour la voiture, le
// piéton, le bus ou le tram choisi.
#pragma once

#include <array>

#include "ui/windows/fenetres_info_commun.hpp"
#include "vue/recherche.hpp"

class QLabel;
class QRadioButton;
class QSpinBox;
class QStatusBar;

namespace ormelune_ui {

class TfrmSimulation;

class TfrmRecherche : public fenetre_a_rubrique {
    Q_OBJECT
public:
    explicit TfrmRecherche(TfrmSimulation* principale);

    QRadioButton* RadioButtonCoordonnees = nullptr;
    QRadioButton* RadioButtonEtape = nullptr;
    QRadioButton* RadioButtonFeu = nullptr;
    QRadioButton* RadioButtonVehicule = nullptr;
    QRadioButton* RadioButtonPieton = nullptr;
    QRadioButton* RadioButtonArretBus = nullptr;
    QRadioButton* RadioButtonBus = nullptr;
    QRadioButton* RadioButtonArretTram = nullptr;
    QRadioButton* RadioButtonTram = nullptr;
    QSpinBox* CSpinEditX = nullptr;
    QSpinBox* CSpinEditY = nullptr;
    QSpinBox* CSpinEditEtape = nullptr;
    QSpinBox* CSpinEditFeu = nullptr;
    QSpinBox* CSpinEditVehicule = nullptr;
    QSpinBox* CSpinEditPieton = nullptr;
    QSpinBox* CSpinEditArretBus = nullptr;
    QSpinBox* CSpinEditBus = nullptr;
    QSpinBox* CSpinEditArretTram = nullptr;
    QSpinBox* CSpinEditTram = nullptr;
    QStatusBar* StatusBar = nullptr;
    QPushButton* ButtonAnnuler = nullptr;
    QPushButton* ButtonAide = nullptr;

    // Le bouton radio et le champ du numéro d'un genre.
    QRadioButton* bouton(ormelune_vue::genre_recherche genre) const;
    QSpinBox* champ(ormelune_vue::genre_recherche genre) const;
    QString texte_etat() const;

    void ActualiserRecherche();
    void CSpinEditXChange();
    void CSpinEditYChange();
    // Le gestionnaire de changement du numéro d'un genre : ChercherElement avec sa valeur.
    void ChercherElement(ormelune_vue::genre_recherche genre);
    // Choisit le genre et le numéro, puis cherche une seule fois.
    void Rechercher(ormelune_vue::genre_recherche genre, int numero);
    // Après chaque tour : la voiture, le piéton, le bus ou le tram choisi est cherché de nouveau.
    void Suivre();

protected:
    void FormShow() override;

private:
    void ButtonAideClick();
    void definir_etat(const QString& texte);
    // Donne la valeur au champ sans passer par son signal, puis lance son gestionnaire.
    void definir_valeur(QSpinBox* champ, int valeur);
    void changement(QSpinBox* champ);
    std::array<QRadioButton*, 8> boutons_{};
    std::array<QSpinBox*, 8> champs_{};
    QLabel* panneau_ = nullptr;
};

extern TfrmRecherche* frmRecherche;

// Suivre un élément depuis le menu de la grille : montre la recherche si besoin, choisit le
// genre et le numéro ; rien pour le numéro 0.
void SuivreElement(ormelune_vue::genre_recherche genre, int numero);

// Amène la case courante de la grille en (colonne, ligne) ; quand elle change, c'est pour les
// autres fenêtres comme un clic sur la grille.
void deplacer_case_courante(int colonne, int ligne);

}  // namespace ormelune_ui
