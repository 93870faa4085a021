// Association des fichiers de réseau au programme.
#include "ui/fenetre/association.hpp"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include "ui/images/icone_programme.hpp"
#include "ui/services/services.hpp"

namespace ormelune_ui {

namespace {

// Registers .orw files with the user's desktop by writing a MIME type, a desktop entry and icons
// under the user's data folder, then running the database update tools if present.
// inscrire_association() starts the work with the running program's path and shows a box on
// failure. EnregistrerTypeFichier() does the writing through ecrire(), which also records each
// file written. One failed write does not stop the others; it only turns the final result into a
// failure.
const char* const TEXTE_ECHEC = "Impossible d'ouvrir et/ou de mettre à jour la base de registres";

// The type name must equal the MimeType of the desktop entry, and the icon name the base name of
// the PNG files. An existing copy is not rewritten, so a change made here does not reach a user
// who already has the file.
const char* const TYPE_MIME_XML =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"application/x-ormelune\">\n"
    "    <comment>Simulation Ormelune</comment>\n"
    "    <comment xml:lang=\"fr\">Simulation Ormelune</comment>\n"
    "    <icon name=\"ormelune\"/>\n"
    "    <glob pattern=\"*.orw\"/>\n"
    "  </mime-type>\n"
    "</mime-info>\n";

// QSaveFile writes to a temporary file and puts it in place on commit(), so a failure at an
// earlier step leaves the previous file intact. The path joins the list only after the commit.
bool ecrire(const QString& chemin, const QByteArray& contenu, QStringList& ecrits) {
    if (!QDir().mkpath(QFileInfo(chemin).absolutePath())) return false;
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(contenu) != contenu.size()) return false;
    if (!f.commit()) return false;
    ecrits << chemin;
    return true;
}

// Un outil de mise à jour, s'il est installé ; son échec ne gêne pas le démarrage.
void lancer_si_present(const QString& outil, const QStringList& arguments) {
    const QString chemin = QStandardPaths::findExecutable(outil);
    if (chemin.isEmpty()) return;
    QProcess processus;
    processus.start(chemin, arguments);
    // Blocks the caller for at most 2 seconds to start and 10 to finish. The arguments go as a
    // list, without a shell, so spaces in paths need no quoting.
    if (processus.waitForStarted(2000)) processus.waitForFinished(10000);
}

}  // namespace

QString dossier_donnees_utilisateur() {
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value is ignored, as the XDG specification asks, and the default folder is used.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return QDir::cleanPath(xdg);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString commande_ouverture(const QString& programme) {
    // Un chemin qui contient des espaces ou des caractères réservés est mis entre guillemets,
    // avec « " », « ` », « $ » et « \ » échappés ; « % » est doublé dans tous les cas.
    QString chemin = programme;
    // A lone "%" would be read as a field code. The doubling comes before " %f" is appended,
    // otherwise that code would be doubled too.
    chemin.replace(QLatin1Char('%'), QStringLiteral("%%"));
    static const QString reserves = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool guillemets = false;
    for (const QChar c : chemin)
        if (reserves.contains(c)) guillemets = true;
    if (guillemets) {
        QString protege;
        for (const QChar c : chemin) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                protege += QLatin1Char('\\');
            protege += c;
        }
        chemin = QLatin1Char('"') + protege + QLatin1Char('"');
    }
    // /usr/bin/ormelune gives /usr/bin/ormelune %f, while /opt/mes jeux/50%/ormelune gives
    // "/opt/mes jeux/50%%/ormelune" %f, with the quotes.
    return chemin + QStringLiteral(" %f");
}

resultat_association EnregistrerTypeFichier(const QString& programme) {
    resultat_association r;
    const QString donnees = dossier_donnees_utilisateur();
    bool ok = true;

    // Le type MIME n'est écrit que s'il n'existe pas encore.
    const QString mime = donnees + QStringLiteral("/mime/packages/ormelune.xml");
    // Remembered before writing, because the file's existence afterwards would no longer tell
    // whether the MIME database needs updating.
    const bool mime_nouveau = !QFileInfo::exists(mime);
    // The call stands to the left of "&& ok", here and below, so that it still runs after an
    // earlier failure.
    if (mime_nouveau) ok = ecrire(mime, QByteArray(TYPE_MIME_XML), r.ecrits) && ok;

    // L'entrée de bureau et l'icône sont réécrites à chaque démarrage, avec le chemin actuel du programme.
    QByteArray entree;
    entree += "[Desktop Entry]\n";
    entree += "Type=Application\n";
    entree += "Version=1.0\n";
    entree += "Name=Ormelune\n";
    entree += "GenericName=Simulation de la circulation urbaine\n";
    entree += "Comment=Simulation Ormelune\n";
    entree += "Exec=" + commande_ouverture(programme).toUtf8() + "\n";
    entree += "Icon=ormelune\n";
    entree += "Terminal=false\n";
    entree += "MimeType=application/x-ormelune;\n";
    entree += "Categories=Education;Simulation;\n";
    const QString dossier_applications = donnees + QStringLiteral("/applications");
    ok = ecrire(dossier_applications + QStringLiteral("/ormelune.desktop"), entree, r.ecrits) && ok;

    for (int taille : {16, 32, 48, 64, 128, 256}) {
        const QImage icone = dessiner_icone_programme(taille);
        QByteArray png;
        {
            // The inner block ends the buffer's use of the byte array before its content is
            // written out.
            QBuffer tampon(&png);
            tampon.open(QIODevice::WriteOnly);
            icone.save(&tampon, "PNG");
        }
        // Both %2 markers take the same number: size 48 goes into 48x48/apps.
        ok = ecrire(QStringLiteral("%1/icons/hicolor/%2x%2/apps/ormelune.png").arg(donnees).arg(taille), png, r.ecrits) &&
             ok;
    }

    // The tools scan what is on disk, so they run after the writes. Their outcome does not affect
    // the result.
    if (mime_nouveau) lancer_si_present(QStringLiteral("update-mime-database"), {donnees + QStringLiteral("/mime")});
    lancer_si_present(QStringLiteral("update-desktop-database"), {dossier_applications});

    if (!ok) {
        r.reussie = false;
        r.message = QString::fromUtf8(TEXTE_ECHEC);
    }
    return r;
}

void inscrire_association(QWidget* fenetre) {
    const resultat_association association = EnregistrerTypeFichier(QCoreApplication::applicationFilePath());
    if (!association.reussie)
        message(fenetre, association.message, QStringLiteral("Ormelune"), QMessageBox::Critical);
}

}  // namespace ormelune_ui
