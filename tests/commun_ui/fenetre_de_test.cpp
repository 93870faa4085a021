// Fenêtre principale des tests.
#include "commun_ui/fenetre_de_test.hpp"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTimer>

#include "model/aleatoire.hpp"
#include "ui/fenetre/association.hpp"
#include "ui/fenetre/grille.hpp"

namespace ormelune_tests {

using namespace ormelune_ui;

// Polls condition every 5 ms from a timer. The timer also fires inside the nested event loop of a
// modal box, so geste can act on a box that is blocking the caller.
void quand(std::function<bool()> condition, std::function<void()> geste) {
    auto* minuterie = new QTimer;
    minuterie->setInterval(5);
    QObject::connect(minuterie, &QTimer::timeout, [minuterie, condition, geste] {
        if (!condition()) return;
        // Stopped before geste runs, since geste may spin an event loop in which another tick
        // would run it again. deleteLater is needed because the timer is still emitting this very
        // signal.
        minuterie->stop();
        minuterie->deleteLater();
        geste();
    });
    minuterie->start();
}

void FenetreDeTest::SetUp() {
    // Chaque test démarre comme un premier démarrage : sans les réglages d'un test précédent.
    QFile::remove(QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Ormelune"),
                            QStringLiteral("Ormelune"))
                      .fileName());
    installer_messages(&messages);
    installer_fichiers(&fichiers);
    installer_aide(&aide);
    // Comme le programme à l'ouverture de sa fenêtre.
    creer_formes(parametres);
    inscrire_association(&f());
    f().show();
    // On failure the assertion leaves SetUp and GoogleTest skips the test body, but still runs
    // TearDown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f()));
    f().activateWindow();
    f().DrawGridSimul->setFocus();
    attendre();
}

// The forms go first, while the scripted services they may call are still installed; the pointers
// are then cleared before the fixture's members die.
void FenetreDeTest::TearDown() {
    detruire_formes();
    installer_messages(nullptr);
    installer_fichiers(nullptr);
    installer_aide(nullptr);
}

void FenetreDeTest::attendre() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void FenetreDeTest::cliquer_case(int colonne, int ligne, Qt::KeyboardModifiers modificateurs) {
    grille_simulation* g = f().DrawGridSimul;
    g->rendre_visible(colonne, ligne);
    const QPoint centre = g->rectangle_case(colonne, ligne).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, modificateurs, centre);
    attendre();
}

void FenetreDeTest::taper(QKeyCombination touche) {
    f().DrawGridSimul->setFocus();
    QTest::keyClick(f().DrawGridSimul, touche.key(), touche.keyboardModifiers());
    attendre();
}

}  // namespace ormelune_tests

namespace ormelune_tests {
void FenetreDeTest::remplacer_par(std::unique_ptr<ormelune_core::ormelune> reseau) {
    f().Document->installer(std::move(reseau), f().Document->nom_fichier());
    f().RepeindreGrille();
    attendre();
}

void FenetreDeTest::dans_la_fenetre_modale(const std::function<void()>& action, const std::function<void()>& pendant) {
    bool vue = false;
    // Queued before action, which blocks in the modal window's own loop; that loop fires the
    // timer.
    QTimer::singleShot(0, [&] {
        vue = QApplication::activeModalWidget() != nullptr;
        pendant();
        // Looked up again because pendant may already have closed the window; closing it lets
        // action return.
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    action();
    EXPECT_TRUE(vue);
}
}  // namespace ormelune_tests

namespace ormelune_tests {

void PartieDeTest::SetUp() {
    FenetreDeTest::SetUp();
    fichier = dossier.filePath(QString::fromLatin1(exemple_));
    QFile::copy(QStringLiteral(ORMELUNE_SOURCE "/examples/") + QString::fromLatin1(exemple_), fichier);
    // QFile::copy carries permissions over, so a read-only example would give a read-only copy.
    QFile(fichier).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f().FichierAOuvrir = fichier;
    f().RubriqueOuvrirClick();
}

void PartieDeTest::TearDown() { FenetreDeTest::TearDown(); }

void PartieDeTest::battement() {
    f().TimerSimulTimer();
    attendre();
}

}  // namespace ormelune_tests
