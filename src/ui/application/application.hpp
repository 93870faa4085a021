// L'application : traductions françaises de Qt, exceptions rattrapées, formes créées dans leur ordre.
#pragma once

#include <QApplication>

namespace ormelune_ui {

// Une exception qui s'échappe d'un gestionnaire est montrée dans une boîte, et le programme continue.
class application_ormelune : public QApplication {
public:
    application_ormelune(int& argc, char** argv);
    bool notify(QObject* destinataire, QEvent* evenement) override;
};

// Montre l'exception en cours dans une boîte de message (depuis un bloc catch).
void signaler_exception_en_cours();

// Installe les traductions françaises des boutons et boîtes standard de Qt.
void installer_traductions();

// Nom, version, icône et traductions de l'application, juste après sa création (le programme
// comme les tests de la fenêtre).
void preparer_application();

int executer_application(int argc, char** argv);

}  // namespace ormelune_ui
