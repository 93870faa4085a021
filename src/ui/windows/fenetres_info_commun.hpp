// Ce que partagent les fenêtres de propriétés (véhicule, bus, tram, piéton) et les trois
// fenêtres de distances : leur charpente, leur rubrique cochée tant qu'elles sont visibles,
// et le branchement de toutes ces fenêtres et de la recherche sur la fenêtre principale.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "vue/distances_affichees.hpp"
#include "vue/fenetres_info.hpp"

class QAction;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace ormelune_ui {

// Le séparateur décimal des nombres affichés : celui de la langue par défaut (le système, ou
// celle qu'un test impose), pour les pourcentages et les dixièmes.
std::string separateur_decimal();
QString texte_qt(std::string_view texte);

// Une fenêtre qui coche sa rubrique quand elle se montre et la décoche quand elle se cache ;
// la rubrique la montre ou la cache selon sa coche.
class fenetre_a_rubrique : public QDialog {
    Q_OBJECT
public:
    fenetre_a_rubrique(QWidget* parent, QAction* rubrique, Qt::WindowFlags drapeaux);
    QAction* rubrique() const { return rubrique_; }

protected:
    // FormShow et FormHide ; une fenêtre réduite ou rendue par le gestionnaire de fenêtres n'est
    // pas montrée ni cachée pour autant.
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;
    virtual void FormShow() = 0;

private:
    QPointer<QAction> rubrique_;
};

// Les fenêtres de propriétés : un cadre dont la légende porte le bouton radio numéroté, deux
// colonnes d'étiquettes, « &Vu » et « &Aide ».
class fenetre_infos : public fenetre_a_rubrique {
    Q_OBJECT
public:
    fenetre_infos(QWidget* parent, QAction* rubrique, const QString& titre, int contexte_aide,
                  const QString& texte_numero, const QString& texte_aucun);

    // Relit la case courante de la grille et remplit la fenêtre.
    virtual void Actualiser() = 0;

    QLabel* LabelCoordonnees = nullptr;
    QGroupBox* GroupBoxDetails = nullptr;
    QRadioButton* RadioButtonNumero = nullptr;
    QRadioButton* RadioButtonAucun = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonAide = nullptr;
    // Les légendes Label1… et les étiquettes de valeurs, dans l'ordre de la fenêtre.
    std::vector<QLabel*> Legendes;
    std::vector<QLabel*> Valeurs;

    // La case que décrit la fenêtre (colonne, ligne) au dernier rafraîchissement.
    int Abscisse = 0;
    int Ordonnee = 0;

protected:
    // Une ligne : sa légende (Label1…) et l'étiquette de valeur nommée.
    QLabel* ajouter_ligne(const QString& legende, const char* nom);
    // Une note sur toute la largeur, montrée avec les détails.
    void ajouter_note(const QString& note);
    void MontrerDetails(bool trouve, const std::string& legende);
    // Les distances et les pourcentages du trajet, communs aux véhicules.
    static void afficher_parts(const ormelune_vue::parts_trajet& parts, QLabel* distance, QLabel* distance_min,
                               QLabel* effectue, QLabel* detour, QLabel* attente);
    // La case courante de la grille, lue à chaque rafraîchissement.
    void lire_case_courante();
    void FormShow() override;
    void resizeEvent(QResizeEvent* evenement) override;
    bool event(QEvent* evenement) override;

private:
    void ButtonAideClick();
    void placer_boutons_radio();
    QGridLayout* grille_ = nullptr;
    int contexte_aide_ = 0;
};

// Les fenêtres du bus et du tram : les mêmes étiquettes, sauf la sortie du dépôt.
class fenetre_transport : public fenetre_infos {
    Q_OBJECT
public:
    QLabel* LabelDirection = nullptr;
    QLabel* LabelNumeroLigne = nullptr;
    QLabel* LabelDernierArret = nullptr;
    QLabel* LabelProchainArret = nullptr;
    QLabel* LabelTourSortie = nullptr;  // le bus seulement
    QLabel* LabelNbPersonnes = nullptr;
    QLabel* LabelTours = nullptr;
    QLabel* LabelParcours = nullptr;
    QLabel* LabelToursEntreArrets = nullptr;
    QLabel* LabelParcoursEntreArrets = nullptr;
    QLabel* LabelDistance = nullptr;
    QLabel* LabelDistanceMin = nullptr;
    QLabel* LabelParcoursEffectue = nullptr;
    QLabel* LabelDetour = nullptr;
    QLabel* LabelAttente = nullptr;
    QLabel* LabelVitesse = nullptr;

protected:
    fenetre_transport(QWidget* parent, QAction* rubrique, bool tram);
    void afficher(const ormelune_vue::infos_transport& infos);
};

// Les fenêtres de distances : une grille de textes pour la case courante.
class fenetre_distances : public fenetre_a_rubrique {
    Q_OBJECT
public:
    fenetre_distances(QWidget* parent, QAction* rubrique, ormelune_vue::genre_distances genre, int contexte_aide,
                      const char* nom);

    void ViderDistances();
    void AfficherDistances();

    QTableWidget* StringGridDistances = nullptr;
    QCheckBox* CheckBoxCouloirsBus = nullptr;  // la fenêtre des étapes seulement

protected:
    void FormShow() override;

private:
    void ecrire(int colonne, int ligne, const QString& texte);
    ormelune_vue::genre_distances genre_;
};

// Relie les rubriques de la fenêtre principale à ces fenêtres, et leurs rafraîchissements à la
// fin de chaque tour et au clic sur la grille ; à appeler une fois les formes créées.
void connecter_fenetres_info();

}  // namespace ormelune_ui
