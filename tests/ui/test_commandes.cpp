// Les commandes sans fenêtre du programme lui-même : chacune sort aussitôt avec le statut de la page
// de manuel (jamais sur une boîte que personne ne voit), n'écrit sur sa sortie d'erreur que ce que
// dit le programme, et ne touche jamais au bureau de l'utilisateur.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace ormelune_tests {
namespace {

const QString PETITE_VILLE = QStringLiteral(ORMELUNE_SOURCE "/examples/petite-ville.orw");

struct execution {
    int statut = -1;  // -1 : le programme a planté ou attend encore
    QString erreurs;
};

// Comme on le lance dans un terminal sans écran : plateforme offscreen, sans XDG_RUNTIME_DIR (Qt s'en
// plaint), dossier personnel et données de bureau dans un dossier à soi.
execution lancer(const QTemporaryDir& maison, const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"})
        env.remove(QString::fromLatin1(v));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", maison.path());
    env.insert("XDG_DATA_HOME", maison.filePath("donnees"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(maison.path());
    p.start(QStringLiteral(ORMELUNE_PROGRAMME), arguments);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

TEST(commandes, chaque_option_sort_aussitot_avec_le_statut_du_manuel_sans_bruit_ni_bureau) {
    QTemporaryDir maison;
    ASSERT_TRUE(maison.isValid());
    // Un réseau coupé à 1000 octets, et un fichier ordinaire là où il faudrait un dossier.
    QFile complet(PETITE_VILLE);
    ASSERT_TRUE(complet.open(QIODevice::ReadOnly));
    QFile coupe(maison.filePath("coupe.orw"));
    ASSERT_TRUE(coupe.open(QIODevice::WriteOnly));
    coupe.write(complet.read(1000));
    coupe.close();
    QFile bouchon(maison.filePath("bouchon"));
    ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
    bouchon.close();

    const struct {
        QStringList arguments;
        int statut;
        QString debut;  // vide : la sortie d'erreur doit être vide
    } cas[] = {
        {{"--capture", "x.png", "nexiste.orw"}, 1, "nexiste.orw : Impossible d'ouvrir le fichier\n"},
        {{"--capture", "x.png", "coupe.orw"}, 1, "coupe.orw : "},
        {{"--capture=x.png", "nexiste.orw"}, 1, "nexiste.orw : Impossible d'ouvrir le fichier\n"},
        // Après « -- », « -reverse » est le réseau, pas une option de Qt.
        {{"--capture", "x.png", "--", "-reverse"}, 1, "-reverse : Impossible d'ouvrir le fichier\n"},
        {{"--film", "f.gif", "nexiste.orw"}, 1, "nexiste.orw : Impossible d'ouvrir le fichier\n"},
        {{"--film", "f.gif", "coupe.orw"}, 1, "coupe.orw : "},
        {{"--vignette", "v.png", "nexiste.orw", "0", "0", "1", "1"}, 1, "nexiste.orw : Impossible d'ouvrir le fichier\n"},
        {{"--icones", "bouchon/icones"}, 1, "Impossible d'écrire les icônes"},
        {{"--planche", "bouchon/planches"}, 1, "Impossible d'écrire les planches"},
        {{"--planche", "d", "0"}, 2, "Valeur incorrecte pour RAPPORT : 0 (un nombre de 0.1 à 8 est attendu)\n"},
        {{"--vignette", "v.png", "nexiste.orw", "0", "0", "100", "1"}, 2, "Valeur incorrecte pour LARGEUR"},
        {{"--film=f.gif"}, 2, "Argument manquant pour --film : RESEAU.orw\n"},
        {{"--inconnu"}, 2, "Option inconnue : --inconnu\n"},
        {{"--help"}, 0, ""},
        {{"--version"}, 0, ""},
        {{"--capture", "x.png", PETITE_VILLE, "3"}, 0, ""},
        {{"--capture=y.png"}, 0, ""},
        {{"--vignette=v.png", PETITE_VILLE, "0", "0", "10", "10"}, 0, ""},
        {{"--film", "f.gif", PETITE_VILLE, "4"}, 0, ""},
        {{"--icones=icones"}, 0, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const execution e = lancer(maison, c.arguments);
        EXPECT_EQ(e.statut, c.statut) << e.erreurs.toStdString();
        if (c.debut.isEmpty())
            EXPECT_EQ(e.erreurs, QString());
        else
            EXPECT_TRUE(e.erreurs.startsWith(c.debut)) << e.erreurs.toStdString();
    }
    EXPECT_TRUE(QFile::exists(maison.filePath("x.png")));
    EXPECT_TRUE(QFile::exists(maison.filePath("icones/hicolor/16x16/apps/ormelune.png")));
    // Ni entrée de bureau, ni type MIME, ni icônes de l'utilisateur.
    EXPECT_FALSE(QDir(maison.filePath("donnees")).exists());
    EXPECT_FALSE(QDir(maison.filePath(".local")).exists());
}

// Avant « -- », -reverse est laissé à Qt, qui inverse l'interface ; après, c'est le nom du réseau.
TEST(commandes, rien_apres_le_double_tiret_n_atteint_qt) {
    QTemporaryDir maison;
    ASSERT_TRUE(maison.isValid());
    ASSERT_TRUE(QFile::copy(PETITE_VILLE, maison.filePath("-reverse")));
    ASSERT_EQ(lancer(maison, {"--capture", "droite.png", "./-reverse"}).statut, 0);
    ASSERT_EQ(lancer(maison, {"--capture=apres.png", "--", "-reverse"}).statut, 0);
    ASSERT_EQ(lancer(maison, {"-reverse", "--capture", "inverse.png", "./-reverse"}).statut, 0);
    const QImage droite(maison.filePath("droite.png"));
    ASSERT_FALSE(droite.isNull());
    EXPECT_EQ(QImage(maison.filePath("apres.png")), droite);
    EXPECT_NE(QImage(maison.filePath("inverse.png")), droite);
}

}  // namespace
}  // namespace ormelune_tests
