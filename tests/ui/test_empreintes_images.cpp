// Les images que le programme écrit sans fenêtre (planches, capture, film, vignette, icônes) gardent
// leurs octets d'une version à l'autre tant qu'aucun dessin ne change : un déplacement de code, un
// nettoyage, ne les touche pas. Un dessin changé exprès change son empreinte ici, et le message
// d'échec donne la nouvelle. Les octets dépendent aussi des polices DejaVu et de Qt de Debian.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <map>
#include <string>

namespace ormelune_tests {
namespace {

const QString EXEMPLES = QStringLiteral(ORMELUNE_SOURCE "/examples/");

// A file that can't be opened gives an empty string, which matches no SHA-256 of 64 digits. The
// comparison then fails by itself, with no separate error path.
std::string empreinte(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
}

// One run of the program and all that it must write. When the output is a single file, its key in
// the table is the empty path.
struct cas_empreintes {
    const char* nom;
    const char* sortie;     // le fichier ou le dossier écrit, dans un dossier temporaire
    QStringList arguments;  // l'option et ce qui suit la sortie
    std::map<std::string, std::string> attendues;  // chemin sous la sortie (vide : elle-même) → SHA-256
};

// Each case runs the real program in a process of its own, then compares what it finds on disk
// with the table in both directions: nothing expected may be missing or different, and nothing
// extra may appear.
TEST(images_du_programme, les_planches_captures_film_vignette_et_icones_gardent_leurs_octets) {
    const cas_empreintes cas[] = {
        {"planches au rapport 2",
         "planches",
         {"--planche"},
         {{"cases-4.png", "9aa12f0a53f87f40420d5163c7f227001596c24c5c648becace33c669f6e67c0"},
          {"cases-6.png", "a93e39759bd63942ada511330c40b28c260b810a51656883d8e98af48fba2635"},
          {"cases-8.png", "efd23440a6159dbeb45ad0159f8c54c70a67ec1acb4699f7aaa3ba54fca786f8"},
          {"cases-12.png", "0c9fcdd0e3db1dd6111e449499a16f4bec58567a27d01b2d6b831446f4267c70"},
          {"cases-16.png", "38c623286ff5653568d4e989e072984df95d9871e87b1ae0e28068216e597d41"},
          {"cases-24.png", "e3b32bf1717b34d3deedbdbc8398956b6185e5abe72f571e448223905e002d1b"},
          {"cases-32.png", "53440e4f2e64ed0942ca85873731eba74690521cffbf0bbe336272b81ba0b582"},
          {"cases-48.png", "8c178106a35ed62daf6be96f5f674a164c2357bb9859f68cac8720032d8c73dc"},
          {"outils.png", "2b517fa0e34781fa13ebaa9ebd57c35229c2d92f6a124828969d0052b9c8f20b"},
          // Les atlas que lit la page web, relevés à leur arrivée.
          {"atlas-4.png", "65f49ea12aba9cd88b4c8edacf79d7931f364ef0c6fb211bb32aaf235b670d24"},
          {"atlas-6.png", "f08d7bb9d8954c7478d57e31a0dd197997c4c4b446ed80e05235f5f9f13e1ce4"},
          {"atlas-8.png", "c38d1e6878efb578627b525219aeffff678620c6e8bf5d2c80bcd763ad930d0a"},
          {"atlas-12.png", "0bfa5b41cc96add41d390f06fae8cc4324e346fad64805af2e3b3119b41b2e47"},
          {"atlas-16.png", "d57dcca6a61b51038b59f34ad7eebd30d900f4ac38e72c6c2c0df054e6d844a2"},
          {"atlas-24.png", "c260ce3e4b70238394de30d1d982fb34f1469c94794adbd4739fb687243af7a5"},
          {"atlas-32.png", "dedbced7766f26f902a70567b14e74d0157fef3833ab8f0acf39aacb40306b0a"},
          {"atlas-48.png", "74b8795b300c2fb769cb9472dfee98de2dfc24d8962691ec75f99b844d531254"},
          {"scenes.png", "c599827fa5d23c753028b967e967f8e6f3676df37347b0d605e3a0a5bc163120"}}},
        {"capture d'un réseau neuf",
         "capture.png",
         {"--capture"},
         {{"", "6d4a6ed68ae2e321d5a628f80c8b3d582fcb887a43dcc83d16ed2d18404c5337"}}},
        {"capture de la petite ville après 30 tours",
         "capture.png",
         {"--capture", EXEMPLES + "petite-ville.orw", "30"},
         {{"", "74edc59488982e89fda91dfc245e275700dc991650a5eaaa05fd731efb10d817"}}},
        {"film de la ville aux transports, 40 tours, une image tous les 4",
         "film.gif",
         {"--film", EXEMPLES + "ville-transports.orw", "40", "4"},
         {{"", "d1745e1945a8b306e5fece12d7a8a79e44303d7910281b25954dd1de33596c6f"}}},
        {"vignette de toutes les couches",
         "vignette.png",
         {"--vignette", EXEMPLES + "petite-ville.orw", "10", "10", "20", "12", "16", "63"},
         {{"", "720b39adee3d004bb076cd16a7ebac15e4e98566e0b48421b8958df3ae1d9483"}}},
        {"icônes",
         "icones",
         {"--icones"},
         {{"hicolor/16x16/apps/ormelune.png", "77a0db1e95e99f3f002d021fed78f7d82d08c53c6d334eb6e214ce7500be9976"},
          {"hicolor/24x24/apps/ormelune.png", "35c8b031705ace2d640a22aa43e172802ef014d0f6e8a21e94acb194eaceee77"},
          {"hicolor/32x32/apps/ormelune.png", "0ff656233426611deacc3359ed01dfae2e0770734a4d6612a8dd5581b21c16af"},
          {"hicolor/48x48/apps/ormelune.png", "ccb53259c87be730fc89553ad91ecc2e823190fb39abaaae083b6af0f2ce137e"},
          {"hicolor/64x64/apps/ormelune.png", "2178bfe6b9eaf91434c86e1602653ab5de8b6f7f0298657fe657b2b4e552bee7"},
          {"hicolor/128x128/apps/ormelune.png", "7bb81f868ddbc83d6dc7cadab57e19343bdd00e8440a32fcdbc9bb66255c8220"},
          {"hicolor/256x256/apps/ormelune.png", "2619f921665f4385b8d902d8d04228b5b0afe6fa478c5a03376f0d7fd60489dd"}}},
    };
    // Le programme sans affichage, comme à la construction des icônes.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variables are removed from a copy of the environment, so the child can't lean on a
    // display or a platform chosen by the caller, while the test process keeps its own settings.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
    for (const cas_empreintes& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new folder for each case, deleted at the end of the pass, so files from one run can't
        // be taken for the output of the next.
        QTemporaryDir dossier;
        const QString sortie = dossier.filePath(QString::fromUtf8(c.sortie));
        QStringList arguments = c.arguments;
        // The output goes right after the option: --film, example, 40, 4 becomes --film, output,
        // example, 40, 4. With a lone option such as --icones, position 1 is the end of the list
        // and the output is simply appended.
        arguments.insert(1, sortie);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ORMELUNE_PROGRAMME), arguments);
        // Allows two minutes per run. The call also returns false when the program could not be
        // started.
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

        // Chaque fichier écrit est attendu, et chaque fichier attendu est écrit avec ses octets.
        std::map<std::string, std::string> ecrites;
        // A single file is stored under the empty key, as in the table. If nothing was written,
        // the other branch walks a folder that doesn't exist and finds nothing, so each expected
        // file is then reported as missing.
        if (QFileInfo(sortie).isFile()) {
            ecrites[""] = empreinte(sortie);
        } else {
            QDirIterator fichiers(sortie, QDir::Files, QDirIterator::Subdirectories);
            while (fichiers.hasNext()) {
                const QString chemin = fichiers.next();
                // Paths are taken relative to the output, which removes the temporary folder's
                // changing name and gives keys like those of the table, such as
                // hicolor/16x16/apps/ormelune.png.
                ecrites[QDir(sortie).relativeFilePath(chemin).toStdString()] = empreinte(chemin);
            }
        }
        // Turns a key into a readable name for the messages: the empty key becomes capture.png,
        // and cases-4.png becomes planches/cases-4.png.
        const auto nom = [&](const std::string& fichier) {
            return fichier.empty() ? std::string(c.sortie) : std::string(c.sortie) + "/" + fichier;
        };
        for (const auto& [fichier, attendue] : c.attendues) {
            const auto ecrite = ecrites.find(fichier);
            if (ecrite == ecrites.end()) {
                // Records the failure and moves on, so one run reports all the missing or changed
                // files. The continue also keeps the end iterator from being read below.
                ADD_FAILURE() << nom(fichier) << " n'a pas été écrit";
                continue;
            }
            EXPECT_EQ(ecrite->second, attendue) << nom(fichier) << " a changé";
        }
        // The reverse check: the loop above only visits expected names and would never notice an
        // additional file. The digest is printed so that a new image can be entered in the table.
        for (const auto& [fichier, ecrite] : ecrites)
            EXPECT_TRUE(c.attendues.contains(fichier)) << nom(fichier) << " (" << ecrite << ") n'est pas attendu";
    }
}

}  // namespace
}  // namespace ormelune_tests
