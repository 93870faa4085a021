// L'association des fichiers .orw : type MIME écrit s'il manque, entrée de bureau et icône
// réécrites à chaque démarrage avec le chemin du programme, échec signalé sans arrêter.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "commun_ui/fenetre_de_test.hpp"
#include "ui/fenetre/association.hpp"

namespace ormelune_tests {
namespace {

using namespace ormelune_ui;

QByteArray lire(const QString& chemin) {
    QFile f(chemin);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class Association : public ::testing::Test {
protected:
    void SetUp() override {
        ancien_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", donnees.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", ancien_); }
    QTemporaryDir donnees;
    QByteArray ancien_;
};

TEST_F(Association, le_type_mime_n_est_ecrit_que_s_il_manque_et_l_entree_de_bureau_suit_le_programme) {
    const QString mime = donnees.filePath("mime/packages/ormelune.xml");
    const QString entree = donnees.filePath("applications/ormelune.desktop");
    // The temporary folder starts empty, so this first call has to create the MIME type, the
    // desktop entry and the icon.
    ASSERT_TRUE(EnregistrerTypeFichier("/opt/ormelune/bin/ormelune").reussie);
    EXPECT_TRUE(lire(mime).contains("<glob pattern=\"*.orw\"/>"));
    EXPECT_TRUE(lire(mime).contains("Simulation Ormelune"));
    EXPECT_TRUE(lire(entree).contains("\nExec=/opt/ormelune/bin/ormelune %f\n"));
    EXPECT_TRUE(lire(entree).contains("\nMimeType=application/x-ormelune;\n"));
    // Les catégories du paquet : une seule principale, le programme paraît dans un seul menu.
    for (const QByteArray& ligne : lire(QStringLiteral(ORMELUNE_SOURCE "/paquet/ormelune.desktop")).split('\n'))
        if (ligne.startsWith("Categories=")) EXPECT_TRUE(lire(entree).contains("\n" + ligne + "\n")) << ligne.data();
    EXPECT_TRUE(QFile::exists(donnees.filePath("icons/hicolor/48x48/apps/ormelune.png")));

    // Un type MIME déjà là n'est pas touché ; l'entrée de bureau prend le nouveau chemin.
    QFile f(mime);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("déjà là");
    f.close();
    // This path contains a space, so the Exec value must come out in quotes; the /opt path above
    // needed none.
    const resultat_association r = EnregistrerTypeFichier("/home/élève/mes programmes/ormelune");
    ASSERT_TRUE(r.reussie);
    EXPECT_EQ(lire(mime), QByteArray("déjà là"));
    // ecrits names the files written by this call, so a MIME file that was kept must not be in it.
    EXPECT_FALSE(r.ecrits.contains(mime));
    EXPECT_TRUE(lire(entree).contains("\nExec=\"/home/élève/mes programmes/ormelune\" %f\n"));
}

TEST(AssociationCommande, un_chemin_a_caracteres_reserves_est_protege) {
    EXPECT_EQ(commande_ouverture("/usr/bin/ormelune"), "/usr/bin/ormelune %f");
    EXPECT_EQ(commande_ouverture("/a b/$x`y\"z\\w"), "\"/a b/\\$x\\`y\\\"z\\\\w\" %f");
    // A percent sign introduces a field code in an Exec line, so the one in the path is doubled,
    // while the final %f stays single to receive the file.
    EXPECT_EQ(commande_ouverture("/cent%/ormelune"), "/cent%%/ormelune %f");
}

TEST_F(Association, un_dossier_impossible_a_ecrire_donne_le_message_du_programme) {
    QFile bouchon(donnees.filePath("bouchon"));
    ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
    bouchon.close();
    // Replaces the value set by SetUp; TearDown still restores the one kept in ancien_.
    qputenv("XDG_DATA_HOME", donnees.filePath("bouchon").toUtf8());
    const resultat_association r = EnregistrerTypeFichier("/usr/bin/ormelune");
    EXPECT_FALSE(r.reussie);
    EXPECT_EQ(r.message, "Impossible d'ouvrir et/ou de mettre à jour la base de registres");
}

// Au démarrage, l'échec est dit dans une boîte et la fenêtre s'ouvre quand même.
class AssociationAuDemarrage : public FenetreDeTest {
protected:
    void SetUp() override {
        ancien_ = qgetenv("XDG_DATA_HOME");
        QFile bouchon(donnees.filePath("bouchon"));
        // Opening for writing is enough to create the empty file; the QFile destructor closes it.
        bouchon.open(QIODevice::WriteOnly);
        qputenv("XDG_DATA_HOME", donnees.filePath("bouchon").toUtf8());
        // Must come after the variable is changed, since the startup under test happens in the
        // base fixture.
        FenetreDeTest::SetUp();
    }
    // Reverse order of SetUp: whatever the base fixture does while closing still sees the
    // temporary path, not the user's data folder.
    void TearDown() override {
        FenetreDeTest::TearDown();
        qputenv("XDG_DATA_HOME", ancien_);
    }
    QTemporaryDir donnees;
    QByteArray ancien_;
};

TEST_F(AssociationAuDemarrage, l_echec_est_dit_et_le_demarrage_continue) {
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].texte, "Impossible d'ouvrir et/ou de mettre à jour la base de registres");
    EXPECT_EQ(messages.demandes[0].titre, "Ormelune");
    EXPECT_EQ(messages.demandes[0].icone, QMessageBox::Critical);
    EXPECT_TRUE(f().isVisible());
}

}  // namespace
}  // namespace ormelune_tests
