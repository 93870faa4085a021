// Démarrage du programme : plateforme, traductions, planches d'images, formes, boucle d'événements.
#include "ui/application/application.hpp"

#include <QAction>
#include <QDir>
#include <QLibraryInfo>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QTranslator>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "ui/aide/aide.hpp"
#include "ui/application/ligne_commande.hpp"
#include "ui/fenetre/association.hpp"
#include "ui/fenetre/f_apropos.hpp"
#include "ui/fenetre/f_simul.hpp"
#include "ui/fenetre/placement_fenetres.hpp"
#include "ui/images/film.hpp"
#include "ui/images/icone_programme.hpp"
#include "ui/images/images.hpp"
#include "ui/images/vignette.hpp"
#include "ui/services/services.hpp"
#include "ui/services/statuts_sortie.hpp"
#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "files/fichier_reseau.hpp"
#include "version.hpp"

namespace ormelune_ui {

namespace {

const char* const TEXTE_SANS_AFFICHAGE =
    "Aucun affichage graphique n'est disponible : Ormelune ne peut pas ouvrir sa fenêtre.\n"
    "La simulation sans fenêtre reste possible avec ormelune-sim.\n";

bool affichage_disponible() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Les commandes sans fenêtre n'écrivent sur leur sortie d'erreur que ce que dit le programme :
// les avertissements de Qt (« propagateSizeHints() », XDG_RUNTIME_DIR…) ne concernent personne ici.
void taire_qt(QtMsgType genre, const QMessageLogContext&, const QString& texte) {
    if (genre == QtFatalMsg) std::fprintf(stderr, "%s\n", texte.toLocal8Bit().constData());
}

// Sans fenêtre, personne ne verrait une boîte : son texte va sur la sortie d'erreur et la réponse
// est la plus prudente (annuler, non), pour ne jamais attendre.
class messages_sur_sortie_erreur : public service_messages {
public:
    QMessageBox::StandardButton montrer(QWidget*, const demande_message& demande) override {
        std::fprintf(stderr, "%s\n", demande.texte.toLocal8Bit().constData());
        for (QMessageBox::StandardButton b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok})
            if (demande.boutons.testFlag(b)) return b;
        return demande.defaut;
    }
};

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
    message(QApplication::activeWindow(), texte, QStringLiteral("Ormelune"), QMessageBox::Critical);
}

void installer_traductions() {
    static QTranslator traduction_qt;
    if (traduction_qt.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traduction_qt);
}

void preparer_application() {
    QApplication::setApplicationName(QStringLiteral("Ormelune"));
    // Un nom d'affichage non vide serait ajouté par Qt à chaque titre (« Bilan — Ormelune ») :
    // les fenêtres portent déjà exactement le titre qu'elles doivent avoir.
    QApplication::setApplicationDisplayName(QString());
    const std::string_view version = ormelune_core::VERSION;
    QApplication::setApplicationVersion(QString::fromUtf8(version.data(), qsizetype(version.size())));
    QApplication::setWindowIcon(icone_programme());
    installer_traductions();
    // L'aide que les boîtes ouvrent est la visionneuse, posée selon la règle de la fenêtre principale.
    brancher_aide_reelle(&visionneuse_aide());
    brancher_placement_aide(placer_fenetre_secondaire);
}

namespace {

// Les icônes du programme aux tailles du thème « hicolor », pour l'installation.
int ecrire_icones(const QString& dossier) {
    for (int taille : {16, 24, 32, 48, 64, 128, 256}) {
        const QString sous_dossier = QStringLiteral("%1/hicolor/%2x%2/apps").arg(dossier).arg(taille);
        if (!QDir().mkpath(sous_dossier) ||
            !dessiner_icone_programme(taille).save(sous_dossier + QStringLiteral("/ormelune.png"))) {
            std::fprintf(stderr, "Impossible d'écrire les icônes dans %s\n", qPrintable(dossier));
            return SORTIE_ECHEC;
        }
    }
    return SORTIE_REUSSIE;
}

// Une copie de la fenêtre principale, ouverte sur un réseau, écrite en PNG par le programme lui-même.
// Avec un nombre de tours, la partie est lancée et jouée jusque-là : la capture montre la ville
// en mouvement, véhicules et piétons compris.
int ecrire_capture(const QString& image, const QString& reseau, int tours, qreal rapport) {
    // Un réseau illisible est dit ici, avant la fenêtre, qui l'aurait dit dans une boîte.
    if (!reseau.isEmpty()) {
        const std::string chemin = reseau.toLocal8Bit().toStdString();
        const ormelune_core::resultat_ouverture o = ormelune_core::ouvrir_reseau(chemin);
        if (o.statut != ormelune_core::statut_lecture::reussie) {
            std::fprintf(stderr, "%s : %s\n", chemin.c_str(), std::string(ormelune_core::texte_statut(o.statut)).c_str());
            return SORTIE_ECHEC;
        }
    }
    // Une capture montre la disposition d'origine, quels que soient les réglages de l'utilisateur.
    QTemporaryDir reglages;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, reglages.path());
    creer_formes(reseau.isEmpty() ? QStringList() : QStringList{reseau});
    frmSimulation->show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    if (frmSimulation->frmAPropos) frmSimulation->frmAPropos->hide();
    if (tours > 0) {
        ormelune_core::ormelune& r = frmSimulation->reseau();
        if (ormelune_core::preparer_partie(r).reussi && ormelune_core::commencer_historique(r).reussi) {
            for (QAction* a : {frmSimulation->RubriqueAffichageVehicules, frmSimulation->RubriqueAffichagePietons})
                if (!a->isChecked()) a->trigger();
            for (int t = 0; t < tours && r.nb_arrives < r.nb_vehicules; ++t) ormelune_core::executer_tour(r);
            frmSimulation->DefinirMarche(true);
            frmSimulation->TimerSimul->stop();
            // Un battement de plus : le tour suivant, le titre et la ligne d'état de la partie.
            frmSimulation->TimerSimulTimer();
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            frmSimulation->RepeindreGrille();
        }
    }
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    QPixmap copie(frmSimulation->size() * rapport);
    copie.setDevicePixelRatio(rapport);
    frmSimulation->render(&copie);
    const bool ecrite = copie.save(image);
    detruire_formes();
    if (!ecrite) {
        std::fprintf(stderr, "Impossible d'écrire la capture %s\n", qPrintable(image));
        return SORTIE_ECHEC;
    }
    return SORTIE_REUSSIE;
}

// Une vignette d'un réseau : la ligne de commande a déjà vérifié le nombre et les bornes des arguments.
int ecrire_vignette(const std::vector<std::string>& v) {
    ormelune_core::resultat_ouverture o = ormelune_core::ouvrir_reseau(v[1]);
    if (o.statut != ormelune_core::statut_lecture::reussie) {
        std::fprintf(stderr, "%s : %s\n", v[1].c_str(), std::string(ormelune_core::texte_statut(o.statut)).c_str());
        return SORTIE_ECHEC;
    }
    const auto entier = [&](std::size_t k, int defaut) { return k < v.size() ? std::stoi(v[k]) : defaut; };
    const QImage image = dessiner_vignette(*o.reseau, entier(2, 0), entier(3, 0), entier(4, 1), entier(5, 1),
                                           entier(6, 16), uint8_t(entier(7, 1 | 2 | 4 | 8 | 16)), 1.0);
    if (!image.save(QString::fromLocal8Bit(v[0].c_str()))) {
        std::fprintf(stderr, "Impossible d'écrire la vignette %s\n", v[0].c_str());
        return SORTIE_ECHEC;
    }
    return SORTIE_REUSSIE;
}

}  // namespace

int executer_application(int argc, char** argv) {
    // La ligne est lue avant que Qt n'existe : l'aide, la version et les refus n'ont besoin d'aucun affichage.
    const ligne_commande ligne = lire_ligne_commande(argc, argv);
    switch (ligne.action) {
    case lancement::aide: std::fputs(texte_aide().c_str(), stdout); return SORTIE_REUSSIE;
    case lancement::version: std::fputs(texte_version().c_str(), stdout); return SORTIE_REUSSIE;
    case lancement::refus: std::fputs(ligne.refus.c_str(), stderr); return SORTIE_USAGE;
    default: break;
    }
    // Les images, les icônes et la capture n'ont pas besoin d'écran.
    const bool sans_ecran = ligne.action != lancement::fenetre;
    if (sans_ecran && !ligne.plateforme_choisie && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!sans_ecran && !ligne.plateforme_choisie && !affichage_disponible()) {
        std::fputs(TEXTE_SANS_AFFICHAGE, stderr);
        return SORTIE_ECHEC;
    }
    // Sous Wayland, la fenêtre passe par XWayland : « toujours devant », centrage et tailles y sont tenus.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    if (sans_ecran) qInstallMessageHandler(taire_qt);
    // Qt ne reçoit que ses propres options : ni le réseau, ni ce qui suit « -- » (« ormelune -- -reverse »
    // ouvre le fichier « -reverse » sans inverser l'interface).
    std::vector<std::string> mots_qt{argc > 0 ? argv[0] : "ormelune"};
    mots_qt.insert(mots_qt.end(), ligne.options_qt.begin(), ligne.options_qt.end());
    std::vector<char*> argv_qt;
    for (std::string& mot : mots_qt) argv_qt.push_back(mot.data());
    argv_qt.push_back(nullptr);
    int argc_qt = int(mots_qt.size());
    application_ormelune application(argc_qt, argv_qt.data());
    preparer_application();
    messages_sur_sortie_erreur messages_commande;
    if (sans_ecran) installer_messages(&messages_commande);

    const std::vector<std::string>& v = ligne.valeurs;
    const auto texte = [&](std::size_t k) { return k < v.size() ? QString::fromLocal8Bit(v[k].c_str()) : QString(); };
    switch (ligne.action) {
    case lancement::vignette: return ecrire_vignette(v);
    case lancement::film: return ecrire_film(v);
    case lancement::icones: return ecrire_icones(texte(0));
    case lancement::capture: return ecrire_capture(texte(0), texte(1), v.size() > 2 ? std::stoi(v[2]) : 0, 1.0);
    case lancement::planche: {
        QString erreur;
        const qreal rapport = v.size() > 1 ? texte(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble() : 2.0;
        if (!ecrire_planches(texte(0), rapport, erreur)) {
            std::fprintf(stderr, "Impossible d'écrire les planches : %s\n", erreur.toUtf8().constData());
            return SORTIE_ECHEC;
        }
        return SORTIE_REUSSIE;
    }
    default: break;
    }

    creer_formes(v.empty() ? QStringList() : QStringList{texte(0)});
    inscrire_association(frmSimulation);
    frmSimulation->show();
    const int statut = QApplication::exec();
    detruire_formes();
    return statut;
}

}  // namespace ormelune_ui
