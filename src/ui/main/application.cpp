// Démarrage du programme : plateforme, traductions, planches d'images, formes, boucle d'événements.
#include "ui/main/application.hpp"

#include <QAction>
#include <QDir>
#include <QLibraryInfo>
#include <QPixmap>
#include <QMessageBox>
#include <QTranslator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <exception>
#include <new>

#include "ui/main/f_apropos.hpp"
#include "ui/main/f_simul.hpp"
#include "ui/main/film.hpp"
#include "ui/main/icone_programme.hpp"
#include "ui/main/images.hpp"
#include "ui/main/services.hpp"
#include "ui/main/vignette.hpp"
#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "files/fichier_reseau.hpp"

namespace ormelune_ui {

namespace {

// Printed to stderr by executer_application when affichage_disponible finds nothing to open a
// window on; the exit code is then 1.
const char* const TEXTE_SANS_AFFICHAGE =
    "Aucun affichage graphique n'est disponible : Ormelune ne peut pas ouvrir sa fenêtre.\n"
    "La simulation sans fenêtre reste possible avec ormelune-sim.\n";

// Only environment variables are read here, so the test can run before the QApplication exists. A
// variable set to an empty string counts as unset. QT_QPA_PLATFORM alone is enough, because a
// platform such as offscreen needs no display.
bool affichage_disponible() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

application_ormelune::application_ormelune(int& argc, char** argv) : QApplication(argc, argv) {}

// An exception thrown by an event handler is stopped here, before it unwinds through Qt's event
// loop, which does not support that. The event then counts as not handled, and the loop goes on
// with the next one.
bool application_ormelune::notify(QObject* destinataire, QEvent* evenement) {
    try {
        return QApplication::notify(destinataire, evenement);
    } catch (...) {
        signaler_exception_en_cours();
    }
    return false;
}

// Must be called from inside a catch block, as notify does: the bare throw raises the current
// exception again so that the clauses below can sort it by type. With no exception in progress it
// would end the program through std::terminate.
void signaler_exception_en_cours() {
    QString texte;
    try {
        throw;
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so its clause has to come first for this
        // text to be chosen.
        texte = QStringLiteral("Mémoire insuffisante !");
    } catch (const std::exception& e) {
        texte = QString::fromUtf8(e.what());
    } catch (...) {
        texte = QStringLiteral("Erreur inattendue");
    }
    // La boîte standard des exceptions : son texte et l'icône d'erreur, le programme continue.
    message(QApplication::activeWindow(), texte, QStringLiteral("Ormelune"), QMessageBox::Critical);
}

void installer_traductions() {
    // Static because installTranslator keeps a pointer and not a copy: a local translator would be
    // destroyed on return, and its texts would go with it.
    static QTranslator traduction_qt;
    // The name is put together from the parts, giving qtbase_fr in Qt's translation folder. If the
    // load fails nothing is installed, and Qt keeps its built-in texts.
    if (traduction_qt.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traduction_qt);
}

namespace {

// Les icônes du programme aux tailles du thème « hicolor », pour l'installation.
int ecrire_icones(const QString& dossier) {
    for (int taille : {16, 24, 32, 48, 64, 128, 256}) {
        // The second arg call fills both %2 markers: for size 16 and folder /tmp/i the path is
        // /tmp/i/hicolor/16x16/apps.
        const QString sous_dossier = QStringLiteral("%1/hicolor/%2x%2/apps").arg(dossier).arg(taille);
        // mkpath also succeeds when the folder already exists, so icons can be written again over
        // earlier ones. The first failure ends the loop, and the sizes already written stay on
        // disk.
        if (!QDir().mkpath(sous_dossier) ||
            !dessiner_icone_programme(taille).save(sous_dossier + QStringLiteral("/ormelune.png"))) {
            std::fprintf(stderr, "Impossible d'écrire les icônes dans %s\n", qPrintable(dossier));
            return 1;
        }
    }
    return 0;
}

// Une copie de la fenêtre principale, ouverte sur un réseau, écrite en PNG par le programme lui-même.
// Avec un nombre de tours, la partie est lancée et jouée jusque-là : la capture montre la ville
// en mouvement, véhicules et piétons compris.
int ecrire_capture(const QString& image, const QString& reseau, int tours, qreal rapport) {
    creer_formes(reseau.isEmpty() ? QStringList() : QStringList{reseau});
    frmSimulation->show();
    // The event loop is not running in this mode, so events are handled by hand. Several passes
    // are made because handling one event can queue another, such as a delayed repaint.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    if (frmSimulation->frmAPropos) frmSimulation->frmAPropos->hide();
    if (tours > 0) {
        ormelune_core::ormelune& r = frmSimulation->reseau();
        // The history is started only if the preparation succeeded. If either step fails, the
        // capture is still taken, showing the network without a game.
        if (ormelune_core::preparer_partie(r).reussi && ormelune_core::commencer_historique(r).reussi) {
            // trigger flips a checkable action, so calling it on one already checked would hide
            // the vehicles or pedestrians.
            for (QAction* a : {frmSimulation->RubriqueAffichageVehicules, frmSimulation->RubriqueAffichagePietons})
                if (!a->isChecked()) a->trigger();
            // The turns run straight on the engine, without the window. The loop ends early once
            // the arrived vehicles reach the total, so asking for 500 turns may play fewer.
            for (int t = 0; t < tours && r.nb_arrives < r.nb_vehicules; ++t) ormelune_core::executer_tour(r);
            frmSimulation->DefinirMarche(true);
            // With the timer stopped, no tick of its own can slip in while events are processed;
            // the single beat below is called by hand.
            frmSimulation->TimerSimul->stop();
            // Un battement de plus : le tour suivant, le titre et la ligne d'état de la partie.
            frmSimulation->TimerSimulTimer();
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            frmSimulation->RepeindreGrille();
        }
    }
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    // The pixmap is sized in physical pixels while render draws in logical ones: a window of 800
    // by 600 at a ratio of 2 gives an image of 1600 by 1200.
    QPixmap copie(frmSimulation->size() * rapport);
    copie.setDevicePixelRatio(rapport);
    frmSimulation->render(&copie);
    // The result is kept so that the forms are destroyed on both the success and the failure path.
    const bool ecrite = copie.save(image);
    detruire_formes();
    if (!ecrite) {
        std::fprintf(stderr, "Impossible d'écrire la capture %s\n", qPrintable(image));
        return 1;
    }
    return 0;
}

// Une vignette d'un réseau : ormelune --vignette IMAGE.png RESEAU.orw COLONNE LIGNE LARGEUR HAUTEUR [TAILLE [MASQUE]].
int ecrire_vignette(int argc, char** argv) {
    // Eight entries are the program name, the option, the image, the network and the four numbers
    // of the rectangle.
    if (argc < 8) {
        std::fputs("Usage : ormelune --vignette IMAGE.png RESEAU.orw COLONNE LIGNE LARGEUR HAUTEUR [TAILLE [MASQUE]]\n", stderr);
        return 2;
    }
    ormelune_core::resultat_ouverture o = ormelune_core::ouvrir_reseau(argv[3]);
    // The network is dereferenced further down only because this test has ruled out a failed
    // reading.
    if (o.statut != ormelune_core::statut_lecture::reussie) {
        std::fprintf(stderr, "%s : %s\n", argv[3], std::string(ormelune_core::texte_statut(o.statut)).c_str());
        return 1;
    }
    // atoi gives 0 for text that is not a number; the clamp below then raises the size to 8.
    const int taille = argc >= 9 ? std::atoi(argv[8]) : 16;
    // Without an argument the five low bits are set, which makes 31.
    const int masque = argc >= 10 ? std::atoi(argv[9]) : 1 | 2 | 4 | 8 | 16;
    const QImage image = dessiner_vignette(*o.reseau, std::atoi(argv[4]), std::atoi(argv[5]), std::clamp(std::atoi(argv[6]), 1, 99),
                                           std::clamp(std::atoi(argv[7]), 1, 63), std::clamp(taille, 8, 64),
                                           uint8_t(masque), 1.0);
    if (!image.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "Impossible d'écrire la vignette %s\n", argv[2]);
        return 1;
    }
    return 0;
}

}  // namespace

int executer_application(int argc, char** argv) {
    // The option is read from the raw arguments because the platform has to be chosen before the
    // QApplication is built.
    const QByteArray option = argc >= 2 ? QByteArray(argv[1]) : QByteArray();
    // Les planches, les icônes et la capture n'ont pas besoin d'écran.
    const bool sans_ecran =
        option == "--planche" || option == "--icones" || option == "--capture" || option == "--vignette" ||
        option == "--film";
    // Qt reads this variable when the application object is constructed, so setting it later would
    // have no effect. A value given by the user is kept, and once the variable is set the choice
    // of xcb below is skipped.
    if (sans_ecran && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!sans_ecran && !affichage_disponible()) {
        std::fputs(TEXTE_SANS_AFFICHAGE, stderr);
        return 1;
    }
    // Sous Wayland, la fenêtre passe par XWayland : « toujours devant », centrage et tailles y sont tenus.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    // argc is passed by reference: Qt removes the arguments it recognises for itself, so the tests
    // on argc below count what remains.
    application_ormelune application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ormelune"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ormelune"));
    QApplication::setApplicationVersion(QStringLiteral(ORMELUNE_VERSION));
    QApplication::setWindowIcon(icone_programme());
    installer_traductions();

    if (sans_ecran) {
        // A missing argument returns 2, as in ecrire_vignette, while a failed writing returns 1.
        if (argc < 3) {
            std::fputs("Usage : ormelune --planche DOSSIER [RAPPORT] | --icones DOSSIER | --capture IMAGE.png [RESEAU.orw]"
                       " | --film SORTIE.gif RESEAU.orw [TOURS [PAS]]\n",
                       stderr);
            return 2;
        }
        const QString cible = QString::fromLocal8Bit(argv[2]);
        if (option == "--vignette") return ecrire_vignette(argc, argv);
        if (option == "--film") return ecrire_film(argc, argv);
        if (option == "--icones") return ecrire_icones(cible);
        if (option == "--capture")
            return ecrire_capture(cible, argc >= 4 ? QString::fromLocal8Bit(argv[3]) : QString(),
                                  argc >= 5 ? std::atoi(argv[4]) : 0, 1.0);
        QString erreur;
        const qreal rapport = argc >= 4 ? QByteArray(argv[3]).toDouble() : 2.0;
        if (!ecrire_planches(cible, rapport > 0 ? rapport : 2.0, erreur)) {
            std::fprintf(stderr, "Impossible d'écrire les planches : %s\n", erreur.toUtf8().constData());
            return 1;
        }
        return 0;
    }

    creer_formes(QCoreApplication::arguments().mid(1));
    frmSimulation->show();
    const int statut = QApplication::exec();
    // The forms are destroyed while the application object is still alive, since widgets must not
    // outlive it; the exit code is held in the meantime.
    detruire_formes();
    return statut;
}

}  // namespace ormelune_ui
