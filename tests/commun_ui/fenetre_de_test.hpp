// Une fenêtre principale pour les tests : formes créées et montrées sur la plateforme offscreen,
// boîtes de message, de fichier et d'aide scriptées.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "ui/fenetre/f_simul.hpp"
#include "ui/services/services.hpp"

namespace ormelune_tests {

// Exécute « geste » quand « condition » devient vraie, dans la boucle de la boîte modale ouverte entre-temps.
void quand(std::function<bool()> condition, std::function<void()> geste);

class FenetreDeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ormelune_ui::TfrmSimulation& f() { return *ormelune_ui::frmSimulation; }
    // Laisse la boucle d'événements traiter ce qui est en attente (mises à jour de la grille…).
    static void attendre();
    // Clic sur la case (colonne, ligne) de la grille.
    void cliquer_case(int colonne, int ligne, Qt::KeyboardModifiers modificateurs = Qt::NoModifier);
    // Frappe d'un raccourci sur la grille (enfoncée puis relâchée).
    void taper(QKeyCombination touche);
    // Le réseau courant devient celui-ci, sans nom, comme s'il venait d'être dessiné.
    void remplacer_par(std::unique_ptr<ormelune_core::ormelune> reseau);
    // « action » déclenchée, « pendant » joué dans la fenêtre modale qu'elle ouvre, puis la fenêtre fermée.
    static void dans_la_fenetre_modale(const std::function<void()>& action, const std::function<void()>& pendant);

    ormelune_ui::messages_scriptes messages;
    ormelune_ui::fichiers_scriptes fichiers;
    ormelune_ui::aide_scriptee aide;
    QStringList parametres;  // ligne de commande donnée à la fenêtre, avant SetUp
};

}  // namespace ormelune_tests

// Les QString lisibles dans les messages des tests.
inline void PrintTo(const QString& texte, std::ostream* sortie) { *sortie << '"' << texte.toStdString() << '"'; }

namespace ormelune_tests {

// Une fenêtre ouverte sur une copie modifiable d'un réseau d'exemple (les tests n'écrivent jamais
// dans les exemples du dépôt) ; l'état du générateur est rendu à la fin, et les tours se donnent
// un battement du minuteur à la fois.
class PartieDeTest : public FenetreDeTest {
protected:
    explicit PartieDeTest(const char* exemple) : exemple_(exemple) {}
    void SetUp() override;
    void TearDown() override;
    // Un battement du minuteur, puis le tour qu'il a mis en attente.
    void battement();

    QTemporaryDir dossier;
    QString fichier;  // la copie ouverte

private:
    const char* exemple_;
};

}  // namespace ormelune_tests
