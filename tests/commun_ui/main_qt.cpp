// Point d'entrée des tests de la fenêtre : une application Qt sur la plateforme offscreen.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/application/application.hpp"
#include <QTemporaryDir>

namespace {
// La plateforme offscreen ne transmet pas les tailles permises au gestionnaire de fenêtres : ce
// n'est pas une erreur des tests, son avertissement est tu.
QtMessageHandler gestionnaire_qt = nullptr;
void filtrer_messages(QtMsgType type, const QMessageLogContext& contexte, const QString& texte) {
    if (texte.contains(QLatin1String("propagateSizeHints"))) return;
    if (gestionnaire_qt) gestionnaire_qt(type, contexte, texte);
}
}  // namespace

int main(int argc, char** argv) {
    gestionnaire_qt = qInstallMessageHandler(filtrer_messages);
    // Les tests n'écrivent jamais dans les données de bureau de l'utilisateur : l'association des
    // fichiers va dans un dossier temporaire.
    QTemporaryDir donnees;
    qputenv("XDG_DATA_HOME", donnees.path().toUtf8());
    // Ni les réglages de la fenêtre : ils vont dans un autre dossier temporaire.
    QTemporaryDir reglages;
    qputenv("XDG_CONFIG_HOME", reglages.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ormelune_ui::application_ormelune application(argc, argv);
    ormelune_ui::preparer_application();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
