// Les services que les tests remplacent : boîtes de message, boîtes de fichier et aide.
#pragma once

#include <QFileIconProvider>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

class QDialog;
class QFileDialog;
class QWidget;

namespace ormelune_ui {

// Une boîte de message : texte, titre, icône, boutons, bouton par défaut.
struct demande_message {
    QString texte;
    QString titre;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QMessageBox::StandardButtons boutons = QMessageBox::Ok;
    QMessageBox::StandardButton defaut = QMessageBox::NoButton;
};

class service_messages {
public:
    virtual ~service_messages() = default;
    // Montre la boîte (modale) et rend le bouton choisi.
    virtual QMessageBox::StandardButton montrer(QWidget* parent, const demande_message& demande) = 0;
};

// Une boîte de fichier : titre, filtre (« Libellé|*.orw|… »), extension par défaut, nom proposé.
struct demande_fichier {
    QString titre;
    QString filtre;
    QString extension;
    QString nom;
    bool enregistrer = false;  // boîte d'enregistrement : demande avant d'écraser
};

class service_fichiers {
public:
    virtual ~service_fichiers() = default;
    // Le chemin choisi, vide si la boîte est annulée.
    virtual QString choisir(QWidget* parent, const demande_fichier& demande) = 0;
};

class service_aide {
public:
    virtual ~service_aide() = default;
    // Ouvre l'aide à la rubrique de ce numéro de contexte (0 : le sommaire).
    virtual void ouvrir(QWidget* parent, int contexte) = 0;
};

service_messages& messages();
service_fichiers& fichiers();
service_aide& aide();
// Installe un service (nullptr rétablit le service réel) ; rend le précédent installé.
service_messages* installer_messages(service_messages* service);
service_fichiers* installer_fichiers(service_fichiers* service);
service_aide* installer_aide(service_aide* service);
// Le service d'aide réel, la visionneuse, que le démarrage branche ici : les boîtes qui ouvrent
// l'aide n'ont pas à connaître la visionneuse. Tant qu'aucun n'est branché, l'aide n'ouvre rien.
void brancher_aide_reelle(service_aide* service);

// Raccourcis des boîtes courantes.
QMessageBox::StandardButton message(QWidget* parent, const QString& texte, const QString& titre,
                                    QMessageBox::Icon icone,
                                    QMessageBox::StandardButtons boutons = QMessageBox::Ok,
                                    QMessageBox::StandardButton defaut = QMessageBox::NoButton);

// La boîte qui montrera la demande : une boîte de message ordinaire, qui garde sur une ligne chaque
// ligne d'un texte mis en lignes par le programme ; pour un texte plus grand que l'écran, une
// boîte à sa mesure dont le texte défile et dont les boutons restent visibles. exec() et result()
// rendent le bouton choisi (QMessageBox::StandardButton).
std::unique_ptr<QDialog> creer_boite_message(QWidget* parent, const demande_message& demande);

// La boîte de fichier, en français de bout en bout, ses colonnes lisibles dès l'ouverture.
std::unique_ptr<QFileDialog> creer_boite_fichier(QWidget* parent, const demande_fichier& demande);

// Les genres de fichiers dans la colonne « Type » des boîtes de fichier : le catalogue français
// de Qt ne traduit pas ceux du fournisseur d'icônes (« Folder »…).
class icones_fichiers : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override;
};

// Les services réels.
class messages_qt : public service_messages {
public:
    QMessageBox::StandardButton montrer(QWidget* parent, const demande_message& demande) override;
};
class fichiers_qt : public service_fichiers {
public:
    QString choisir(QWidget* parent, const demande_fichier& demande) override;
};

// Les services scriptés des tests : chaque demande est gardée, les réponses viennent d'une file
// (la réponse par défaut quand la file est vide : le bouton par défaut, ou OK, ou « Non »).
class messages_scriptes : public service_messages {
public:
    std::vector<demande_message> demandes;
    std::deque<QMessageBox::StandardButton> reponses;
    QMessageBox::StandardButton montrer(QWidget* parent, const demande_message& demande) override;
};
class fichiers_scriptes : public service_fichiers {
public:
    std::vector<demande_fichier> demandes;
    std::deque<QString> reponses;
    QString choisir(QWidget* parent, const demande_fichier& demande) override;
};
class aide_scriptee : public service_aide {
public:
    std::vector<int> contextes;
    void ouvrir(QWidget* parent, int contexte) override;
};

// Filtre Qt (« Libellé (*.orw);;… ») tiré d'un filtre « Libellé|*.orw|… ».
QString filtre_qt(const QString& filtre);

}  // namespace ormelune_ui
