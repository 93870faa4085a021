// Les services réels des boîtes : un message plus grand que l'écran tient dans l'écran, son texte
// défile et ses boutons restent visibles ; un texte mis en lignes garde ses lignes ; les boîtes de
// fichier parlent français et montrent leurs colonnes en entier.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "engine/bilan.hpp"
#include "model/ormelune.hpp"
#include "ui/services/services.hpp"

namespace ormelune_tests {
namespace {

using namespace ormelune_ui;

QRect ecran() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// La boîte montrée, sa disposition faite.
void montrer(QDialog& boite) {
    boite.show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

TEST(Services, un_message_plus_haut_que_l_ecran_tient_dans_l_ecran_et_son_texte_defile) {
    QStringList lignes;
    for (int i = 1; i <= 300; ++i) lignes << QStringLiteral("Case (%1, 12) : la priorité Sud est incorrecte (7).").arg(i);
    const std::unique_ptr<QDialog> boite = creer_boite_message(
        nullptr, {lignes.join(QLatin1Char('\n')), QStringLiteral("Erreurs d'intégrité"), QMessageBox::Critical,
                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No});
    montrer(*boite);
    const QRect place = boite->frameGeometry();
    EXPECT_LE(place.height(), ecran().height());
    EXPECT_LE(place.width(), ecran().width());
    EXPECT_EQ(boite->windowTitle(), "Erreurs d'intégrité");
    // Le texte défile ; les boutons sont entiers dans la boîte.
    auto* defilement = boite->findChild<QScrollArea*>();
    ASSERT_NE(defilement, nullptr);
    EXPECT_GT(defilement->verticalScrollBar()->maximum(), 0);
    const QList<QPushButton*> boutons = boite->findChildren<QPushButton*>();
    ASSERT_EQ(boutons.size(), 2);
    for (QPushButton* b : boutons) {
        EXPECT_TRUE(b->isVisible());
        EXPECT_TRUE(boite->rect().contains(QRect(b->mapTo(boite.get(), QPoint(0, 0)), b->size())));
    }
    // Le bouton choisi est rendu comme par une boîte ordinaire ; Échap vaut « Non ».
    QPushButton* oui = nullptr;
    for (QPushButton* b : boutons)
        if (b->text().remove(QLatin1Char('&')) == QLatin1String("Oui")) oui = b;
    ASSERT_NE(oui, nullptr);
    QTest::mouseClick(oui, Qt::LeftButton);
    EXPECT_EQ(boite->result(), QMessageBox::Yes);
    montrer(*boite);
    QTest::keyClick(boite.get(), Qt::Key_Escape);
    EXPECT_EQ(boite->result(), QMessageBox::No);
}

TEST(Services, chaque_ligne_du_bilan_reste_sur_une_ligne) {
    // Le bilan d'une partie où des voitures sont arrivées : sa ligne la plus longue finit par « dont ».
    ormelune_core::ormelune r(true);
    r.tour = 1234;
    r.nb_arrives = r.nb_sortis = 96;
    r.cumul_distance = 96 * 123;
    r.cumul_duree = 96 * 679;
    const QString bilan = QString::fromStdString(ormelune_core::AfficherBilan(r));
    ASSERT_TRUE(bilan.contains(QStringLiteral(") dont\n")));
    const std::unique_ptr<QDialog> boite = creer_boite_message(
        nullptr, {bilan, QStringLiteral("Bilan"), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No});
    montrer(*boite);
    auto* etiquette = boite->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(etiquette, nullptr);
    const QFontMetrics mesure(etiquette->font());
    for (const QString& ligne : bilan.split(QLatin1Char('\n'))) {
        SCOPED_TRACE(ligne.toStdString());
        EXPECT_LE(mesure.horizontalAdvance(ligne), etiquette->contentsRect().width());
    }
    EXPECT_LE(boite->frameGeometry().height(), ecran().height());
}

TEST(Services, une_boite_au_message_court_est_assez_large_pour_son_titre) {
    // Le gestionnaire de fenêtres écrit le titre en gras, à côté de l'icône et des boutons de la
    // fenêtre (au moins 150 pixels) : « Chargement non effectué » y était coupé.
    struct cas {
        const char* texte;
        const char* titre;
        QMessageBox::Icon icone;
    };
    for (const cas& c : {cas{"Impossible d'ouvrir le fichier\n/tmp/a.orw", "Chargement non effectué", QMessageBox::Critical},
                         cas{"Oui ?", "Sauvegarde non effectuée", QMessageBox::Question},
                         cas{"Non.", "Ormelune", QMessageBox::NoIcon}}) {
        SCOPED_TRACE(c.titre);
        const QString titre = QString::fromUtf8(c.titre);
        const std::unique_ptr<QDialog> boite =
            creer_boite_message(nullptr, {QString::fromUtf8(c.texte), titre, c.icone, QMessageBox::Ok});
        montrer(*boite);
        QFont gras = QApplication::font();
        gras.setBold(true);
        EXPECT_GE(boite->width(), QFontMetrics(gras).horizontalAdvance(titre) + 150);
        EXPECT_LE(boite->frameGeometry().width(), ecran().width());
    }
}

TEST(Services, les_boites_de_fichier_nomment_les_dossiers_en_francais_et_montrent_leurs_colonnes) {
    QTemporaryDir dossier;
    QFile fichier(dossier.filePath(QStringLiteral("ville.orw")));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(QByteArray(3000, 'x'));
    fichier.close();
    const icones_fichiers icones;
    EXPECT_EQ(icones.type(QFileInfo(dossier.path())), "Dossier");

    const std::unique_ptr<QFileDialog> boite = creer_boite_fichier(
        nullptr, {QStringLiteral("Ouvrir une simulation"), QStringLiteral("Simulation Ormelune|*.orw"),
                  QStringLiteral("orw"), dossier.filePath(QStringLiteral("ville.orw")), false});
    EXPECT_EQ(boite->iconProvider()->type(QFileInfo(dossier.path())), "Dossier");
    montrer(*boite);
    auto* vue = boite->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(vue, nullptr);
    ASSERT_TRUE(vue->isVisible()) << "la vue en détail, avec ses colonnes";
    QHeaderView* entete = vue->header();
    const QFontMetrics mesure(entete->font());
    for (int i = 0; i < entete->count(); ++i) {
        if (entete->isSectionHidden(i)) continue;
        const QString titre = vue->model()->headerData(i, Qt::Horizontal).toString();
        SCOPED_TRACE(titre.toStdString());
        EXPECT_GE(entete->sectionSize(i), mesure.horizontalAdvance(titre) + 12);
        EXPECT_LE(entete->sectionViewportPosition(i) + entete->sectionSize(i), vue->viewport()->width())
            << "la colonne tient dans la boîte à son ouverture";
    }
    // Les tailles et les dates en français, quelle que soit la langue du système.
    const QFileInfo ville(dossier.filePath(QStringLiteral("ville.orw")));
    const QModelIndex racine = vue->rootIndex();
    for (int i = 0; i < 400 && vue->model()->rowCount(racine) == 0; ++i) QTest::qWait(5);
    ASSERT_EQ(vue->model()->rowCount(racine), 1);
    const QLocale francais(QLocale::French, QLocale::France);
    EXPECT_EQ(vue->model()->index(0, 1, racine).data().toString(), francais.formattedDataSize(ville.size()));
    EXPECT_EQ(vue->model()->index(0, 2, racine).data().toString(), "Simulation Ormelune");
    EXPECT_EQ(vue->model()->index(0, 3, racine).data().toString(),
              francais.toString(ville.lastModified(), QLocale::ShortFormat));
    boite->reject();
}

}  // namespace
}  // namespace ormelune_tests
