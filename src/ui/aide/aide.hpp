// La visionneuse d'aide : des pages HTML en français, intégrées au programme, ouvertes à un
// numéro de contexte ; un sommaire et une recherche d'un mot dans toutes les pages.
#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

#include "ui/services/services.hpp"

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace ormelune_ui {

struct rubrique_aide {
    int contexte;
    const char* page;   // nom du fichier dans les ressources « :/aide/ »
    const char* titre;
};

// Toutes les rubriques, le sommaire (contexte 0) d'abord.
const std::vector<rubrique_aide>& rubriques_aide();
// La page d'un contexte ; le sommaire pour un contexte inconnu.
QString page_du_contexte(int contexte);
// Le HTML d'une page tel que la visionneuse le montre (le sommaire avec ses sections) ; vide pour
// une page inconnue.
QString html_page(const QString& page);
// Le texte brut d'une page (pour la recherche).
QString texte_page(const QString& page);
// Les pages qui contiennent le mot (sans tenir compte de la casse ni des accents).
std::vector<QString> pages_contenant(const QString& mot);

class TfrmAide : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAide(QWidget* parent = nullptr);
    void ouvrir_page(const QString& page);
    QString page_courante() const;

    QTextBrowser* Navigateur = nullptr;
    QListWidget* ListeRubriques = nullptr;
    QLineEdit* EditRecherche = nullptr;

private:
    void remplir_sommaire();
    // La rubrique de la page montrée est choisie dans la liste.
    void marquer_page_courante();
    void EditRechercheChange(const QString& texte);
    QString page_;
};

// Le service réel : une seule visionneuse, non modale, créée à la première demande.
service_aide& visionneuse_aide();
// Ce qui pose la visionneuse, à sa taille, à côté de la fenêtre « appelante » sans la couvrir ;
// elle peut rapetisser jusqu'à « minimum ». Le démarrage y branche la règle de la fenêtre
// principale ; sans règle, la visionneuse reste où Qt la met.
using placement_aide = std::function<void(QWidget* fenetre, QWidget* appelante, QSize minimum)>;
void brancher_placement_aide(placement_aide placer);
// La visionneuse si elle existe (pour les tests).
TfrmAide* fenetre_aide();

}  // namespace ormelune_ui
