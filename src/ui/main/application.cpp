// Démarrage du programme : plateforme, traductions, planches d'images, formes, boucle d'événements.
#include "ui/main/application.hpp"

#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <cstdio>
#include <exception>
#include <new>

#include "ui/main/f_simul.hpp"
#include "ui/main/images.hpp"

namespace ormelune_ui {

namespace {

const char* const TEXTE_SANS_AFFICHAGE =
    "Aucun affichage graphique n'est disponible : Ormelune ne peut pas ouvrir sa fenêtre.\n"
    "La simulation sans fenêtre reste possible avec ormelune-sim.\n";

bool affichage_disponible() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

application_ormelune::application_ormelune(int& argc, char** argv) : QApplication(argc, argv) {}

bool application_ormelune::notify(QObject* destinataire, QEvent* evenement) {
    try {
        return QApplication::notify(destinataire, evenement);
    } catch (...) {
        signaler_exception_en_cours();
    }
    return false;
}

void signaler_exception_en_cours() {
    QString texte;
    try {
        throw;
    } catch (const std::bad_alloc&) {
        texte = QStringLiteral("Mémoire insuffisante !");
    } catch (const std::exception& e) {
        texte = QString::fromUtf8(e.what());
    } catch (...) {
        texte = QStringLiteral("Erreur inattendue");
    }
    // La boîte standard des exceptions : son texte et l'icône d'erreur, le programme continue.
    QMessageBox::critical(nullptr, QStringLiteral("Ormelune"), texte);
}

void installer_traductions() {
    static QTranslator traduction_qt;
    if (traduction_qt.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traduction_qt);
}

int executer_application(int argc, char** argv) {
    // La planche d'images n'a pas besoin d'écran.
    const bool planche = argc >= 2 && QByteArray(argv[1]) == "--planche";
    if (planche && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!planche && !affichage_disponible()) {
        std::fputs(TEXTE_SANS_AFFICHAGE, stderr);
        return 1;
    }
    // Sous Wayland, la fenêtre passe par XWayland : « toujours devant », centrage et tailles y sont tenus.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    application_ormelune application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ormelune"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ormelune"));
    QApplication::setApplicationVersion(QStringLiteral(ORMELUNE_VERSION));
    installer_traductions();

    if (planche) {
        if (argc < 3) {
            std::fputs("Usage : ormelune --planche DOSSIER\n", stderr);
            return 2;
        }
        QString erreur;
        const qreal rapport = argc >= 4 ? QByteArray(argv[3]).toDouble() : 2.0;
        if (!ecrire_planches(QString::fromLocal8Bit(argv[2]), rapport > 0 ? rapport : 2.0, erreur)) {
            std::fprintf(stderr, "Impossible d'écrire les planches : %s\n", erreur.toUtf8().constData());
            return 1;
        }
        return 0;
    }

    creer_formes(QCoreApplication::arguments().mid(1));
    frmSimulation->show();
    const int statut = QApplication::exec();
    detruire_formes();
    return statut;
}

}  // namespace ormelune_ui
