// Les parties d'une séance dans la fenêtre : un enregistrement par partie, mis à jour à chacun de
// ses bilans ; la fenêtre « Parties » et son tableau, qui est celui d'un balayage ; la carte des
// écarts entre deux parties dans la fenêtre de fluidité et de trafic.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>

#include "commun/csv_de_test.hpp"
#include "commun_ui/fenetre_de_test.hpp"
#include "engine/bilan.hpp"
#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "files/fichier_reseau.hpp"
#include "model/aleatoire.hpp"
#include "ui/fenetre/etudes.hpp"
#include "ui/windows/f_parties.hpp"
#include "ui/windows/f_statsat.hpp"
#include "ui/windows/statistiques_commun.hpp"

namespace ormelune_tests {
namespace {

using namespace ormelune_ui;
using ormelune_vue::fin_enregistree;

std::string lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

class Parties : public PartieDeTest {
protected:
    Parties() : PartieDeTest("petite-ville.orw") {}
    const ormelune_vue::journal_parties& journal() { return frmParties->journal(); }
    QAction* rubrique() { return f().findChild<QAction*>(QStringLiteral("RubriqueParties")); }
    // Les battements jusqu'au prochain bilan, auquel on répond « reponse ».
    void jusqu_au_bilan(QMessageBox::StandardButton reponse = QMessageBox::No) {
        messages.reponses.push_back(reponse);
        const std::size_t avant = messages.demandes.size();
        for (int i = 0; i < 3000 && messages.demandes.size() == avant; ++i) battement();
        ASSERT_EQ(messages.demandes.size(), avant + 1);
        ASSERT_EQ(messages.demandes.back().titre, "Bilan");
    }
    void interrompre(QMessageBox::StandardButton reponse = QMessageBox::No) {
        messages.reponses.push_back(reponse);
        f().RubriquePause->trigger();
        battement();
    }
    void arreter() {
        messages.reponses.push_back(QMessageBox::No);
        f().RubriqueArret->trigger();
        battement();
    }
};

// Le bilan d'ormelune-sim simuler sur le fichier, avec ses options, tel que la boîte le montre.
QString bilan_simuler(const QString& fichier, const QStringList& options = {}) {
    QProcess sim;
    sim.start(QStringLiteral(ORMELUNE_SIM), QStringList{QStringLiteral("simuler"), fichier} + options);
    if (!sim.waitForFinished(60000)) return {};
    return QString::fromUtf8(sim.readAllStandardOutput()).trimmed() + QString::fromUtf8(ormelune_core::QUESTION_BILAN);
}

TEST_F(Parties, deux_parties_du_meme_fichier_donnent_le_bilan_de_simuler) {
    f().ToolButtonMarcheClick();
    jusqu_au_bilan();
    const QString premier = messages.demandes.back().texte;
    f().ToolButtonMarcheClick();
    jusqu_au_bilan();
    EXPECT_EQ(messages.demandes.back().texte, premier);
    EXPECT_EQ(premier, bilan_simuler(fichier));
    ASSERT_EQ(journal().parties().size(), 2u);
    EXPECT_EQ(journal().parties()[1].graine, std::optional<uint64_t>(1));
}

TEST_F(Parties, une_graine_choisie_dans_la_fenetre_donne_la_partie_de_simuler_avec_cette_graine) {
    // La graine par défaut ne se signale pas ; une autre se voit dans la barre d'état.
    EXPECT_TRUE(f().PanneauGraine->isHidden());
    dans_la_fenetre_modale([&] { f().RubriqueGraine->trigger(); },
                           [&] {
                               auto* boite = qobject_cast<TfrmGraine*>(QApplication::activeModalWidget());
                               ASSERT_TRUE(boite);
                               EXPECT_EQ(boite->EditGraine->text(), "1");
                               // Un texte qui n'est pas une graine est refusé, la boîte reste ouverte.
                               boite->EditGraine->setText(QStringLiteral("sept"));
                               boite->ButtonOK->click();
                               ASSERT_EQ(messages.demandes.size(), 1u);
                               EXPECT_EQ(messages.demandes[0].texte,
                                         "La graine est un nombre entier de 0 à 18446744073709551615.");
                               EXPECT_EQ(messages.demandes[0].titre, "Valeur incorrecte");
                               EXPECT_TRUE(boite->isVisible());
                               boite->EditGraine->setText(QStringLiteral("7"));
                               boite->ButtonOK->click();
                           });
    EXPECT_EQ(f().Graine, 7u);
    EXPECT_TRUE(f().PanneauGraine->isVisible());
    EXPECT_EQ(f().PanneauGraine->text().trimmed(), "Graine : 7");
    f().ToolButtonMarcheClick();
    jusqu_au_bilan();
    EXPECT_EQ(messages.demandes.back().texte,
              bilan_simuler(fichier, {QStringLiteral("--graine"), QStringLiteral("7")}));
    EXPECT_NE(messages.demandes.back().texte, bilan_simuler(fichier));
    EXPECT_EQ(journal().parties()[0].graine, std::optional<uint64_t>(7));
    for (const auto& [texte, lue] :
         {std::pair{"18446744073709551615", std::optional<uint64_t>(UINT64_MAX)},
          std::pair{"18446744073709551616", std::optional<uint64_t>()}, std::pair{" 12 ", std::optional<uint64_t>(12)},
          std::pair{"-3", std::optional<uint64_t>()}, std::pair{"", std::optional<uint64_t>()}})
        EXPECT_EQ(lire_graine(QString::fromLatin1(texte)), lue) << texte;
}

TEST_F(Parties, le_hasard_poursuivi_continue_la_suite_d_une_partie_a_l_autre) {
    f().RubriquePoursuivreHasard->trigger();
    ASSERT_TRUE(f().RubriquePoursuivreHasard->isChecked());
    f().ToolButtonMarcheClick();
    jusqu_au_bilan();
    EXPECT_EQ(messages.demandes.back().texte, bilan_simuler(fichier));  // la suite commence à la graine 1
    const uint64_t suite = f().reseau().hasard.etat();
    f().ToolButtonMarcheClick();
    jusqu_au_bilan();
    // La même partie, jouée par le cœur depuis l'état laissé par la première.
    ormelune_core::resultat_ouverture o = ormelune_core::ouvrir_reseau(fichier.toStdString());
    o.reseau->hasard.definir_etat(suite);
    ASSERT_TRUE(ormelune_core::preparer_partie(*o.reseau).reussi);
    ASSERT_TRUE(ormelune_core::commencer_historique(*o.reseau).reussi);
    while (o.reseau->nb_arrives < o.reseau->nb_vehicules) ormelune_core::executer_tour(*o.reseau);
    EXPECT_EQ(messages.demandes.back().texte.toStdString(), ormelune_core::AfficherBilan(*o.reseau));
    EXPECT_NE(messages.demandes.back().texte, bilan_simuler(fichier));
    EXPECT_FALSE(journal().parties()[1].graine);
}

TEST_F(Parties, jusqu_a_la_fin_donne_le_bilan_d_une_partie_a_dix_tours_par_seconde) {
    f().reseau().nb_tours_par_seconde = 10;
    f().ToolButtonMarcheClick();
    EXPECT_EQ(f().TimerSimul->interval(), 100);
    jusqu_au_bilan();
    const QString a_dix = messages.demandes.back().texte;

    // La même partie d'un trait, au minuteur de la boucle d'événements.
    int rafraichissements = 0;
    bool a_pleine_vitesse = true;
    QObject::connect(&f(), &TfrmSimulation::TourTermine, &f(), [&] {
        ++rafraichissements;
        a_pleine_vitesse &= f().PleineVitesse && f().TimerSimul->interval() == 0;
    });
    ASSERT_TRUE(f().RubriqueJusquALaFin->isEnabled());
    const std::size_t avant = messages.demandes.size();
    messages.reponses.push_back(QMessageBox::No);
    taper(Qt::CTRL | Qt::ALT | Qt::Key_F);
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.demandes.size() > avant; }, 60000));
    EXPECT_EQ(messages.demandes.back().texte, a_dix);
    EXPECT_TRUE(a_pleine_vitesse);
    EXPECT_FALSE(f().PleineVitesse);
    EXPECT_FALSE(f().TimerSimul->isActive());
    EXPECT_EQ(f().reseau().tour, 0);  // rechargé après le bilan, comme toute fin de partie
    ASSERT_EQ(journal().parties().size(), 2u);
    // Les fenêtres se rafraîchissent à chaque image de la grille, pas à chaque tour.
    EXPECT_GE(rafraichissements, 1);
    EXPECT_LT(rafraichissements, journal().parties()[1].tour / 4);
    // La série de la partie a un relevé par tour joué, comme à dix tours par seconde.
    EXPECT_EQ(journal().parties()[1].serie.releves().size(), journal().parties()[0].serie.releves().size());
}

TEST_F(Parties, jusqu_a_la_fin_s_interrompt_et_se_reprend_pendant_une_interruption) {
    // Une tranche d'un seul tour : la partie s'interrompt en route quel que soit l'ordinateur.
    f().TranchePleineVitesse = 0;
    f().RubriqueJusquALaFin->trigger();
    ASSERT_TRUE(f().PleineVitesse);
    ASSERT_TRUE(f().Occupe);
    battement();
    ASSERT_GT(f().reseau().tour, 0);
    interrompre();
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].titre, "Bilan");
    EXPECT_TRUE(f().Interrompue);
    EXPECT_FALSE(f().PleineVitesse);
    const int tour = f().reseau().tour;
    EXPECT_LT(f().reseau().nb_arrives, f().reseau().nb_vehicules);
    attendre();
    EXPECT_EQ(f().reseau().tour, tour);

    // Reprise à pleine vitesse depuis l'interruption, jusqu'au bilan de la partie entière.
    f().TranchePleineVitesse = 40;
    ASSERT_TRUE(f().RubriqueJusquALaFin->isEnabled());
    f().RubriqueJusquALaFin->trigger();
    EXPECT_FALSE(f().Interrompue);
    EXPECT_EQ(f().TimerSimul->interval(), 0);
    messages.reponses.push_back(QMessageBox::No);
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.demandes.size() > 1; }, 60000));
    EXPECT_EQ(messages.demandes.back().texte, bilan_simuler(fichier));
    ASSERT_EQ(journal().parties().size(), 1u);
    EXPECT_TRUE(journal().parties()[0].finie());
}

TEST_F(Parties, chaque_bilan_met_a_jour_sa_partie_et_le_tableau_exporte_est_celui_d_un_balayage) {
    EXPECT_TRUE(journal().parties().empty());
    f().ToolButtonMarcheClick();
    for (int i = 0; i < 20; ++i) battement();
    interrompre();
    ASSERT_EQ(journal().parties().size(), 1u);
    EXPECT_EQ(journal().parties()[0].fin, fin_enregistree::interrompue);
    EXPECT_EQ(journal().parties()[0].tour, f().reseau().tour);

    // Reprise jusqu'à la fin : le même enregistrement prend le dernier bilan.
    f().ToolButtonMarcheClick();
    jusqu_au_bilan();
    ASSERT_EQ(journal().parties().size(), 1u);
    const ormelune_vue::enregistrement_partie& premiere = journal().parties()[0];
    EXPECT_TRUE(premiere.finie());
    EXPECT_TRUE(messages.demandes.back().texte.contains(
        QStringLiteral("Bilan au tour n°%1\n").arg(QString::fromStdString(premiere.chiffres[4]))));
    EXPECT_EQ(premiere.serie.releves().size(), std::size_t(premiere.tour + 1));

    // Une seconde partie, arrêtée en route.
    f().ToolButtonMarcheClick();
    for (int i = 0; i < 10; ++i) battement();
    arreter();
    ASSERT_EQ(journal().parties().size(), 2u);
    EXPECT_EQ(journal().parties()[1].fin, fin_enregistree::arretee);
    EXPECT_EQ(journal().parties()[1].numero, 2);

    // La fenêtre : une ligne par partie, la première en référence jusqu'à ce qu'on en choisisse une autre.
    rubrique()->trigger();
    ASSERT_TRUE(frmParties->isVisible());
    QTableWidget* t = frmParties->TableParties;
    ASSERT_EQ(t->rowCount(), 2);
    EXPECT_EQ(t->item(0, 0)->text(), "1 (réf.)");
    EXPECT_EQ(t->item(0, 3)->text(), "terminée");
    EXPECT_EQ(t->item(1, 3)->text(), "arrêtée");
    EXPECT_TRUE(t->item(1, 9)->text().contains(QStringLiteral("\u00a0%)")))
        << t->item(1, 9)->text().toStdString();  // l'écart du dernier tour
    t->selectRow(1);
    frmParties->ButtonReference->click();
    EXPECT_EQ(t->item(1, 0)->text(), "2 (réf.)");
    EXPECT_EQ(t->item(0, 0)->text(), "1");
    frmParties->ButtonFermer->click();
    EXPECT_FALSE(rubrique()->isChecked());
    // Échap la ferme aussi, comme les fenêtres de statistiques.
    rubrique()->trigger();
    ASSERT_TRUE(frmParties->isVisible());
    QTest::keyClick(frmParties->TableParties, Qt::Key_Escape);
    EXPECT_FALSE(frmParties->isVisible());
    EXPECT_FALSE(rubrique()->isChecked());

    // Le tableau exporté a les colonnes du balayage ; la partie finie y a la ligne même que
    // « balayer --tous-parametres » écrit pour ce réseau.
    const QString csv = dossier.filePath("parties.csv");
    fichiers.reponses = {csv};
    frmParties->ButtonExporterDonnees->click();
    EXPECT_EQ(fichiers.demandes.back().nom, dossier.filePath("petite-ville-parties.csv"));
    const tableau_csv tableau = relire_csv(lire(csv));
    ASSERT_EQ(tableau.size(), 3u);
    EXPECT_EQ(tableau[1][1], fichier.toStdString());
    EXPECT_EQ(tableau[1][2], "1");
    EXPECT_EQ(tableau[2][2], "1");

    QProcess sim;
    sim.start(QStringLiteral(ORMELUNE_SIM), {QStringLiteral("balayer"), fichier, QStringLiteral("--tous-parametres"),
                                             QStringLiteral("--sortie"), dossier.filePath("etude")});
    ASSERT_TRUE(sim.waitForFinished(60000));
    ASSERT_EQ(sim.exitCode(), 0) << sim.readAllStandardError().toStdString();
    const tableau_csv balayage = relire_csv(lire(dossier.filePath("etude/resultats.csv")));
    ASSERT_EQ(balayage.size(), 2u);
    EXPECT_EQ(balayage[0], tableau[0]);
    EXPECT_EQ(balayage[1], tableau[1]);
}

TEST_F(Parties, la_carte_des_ecarts_est_blanche_avec_la_partie_elle_meme_et_peint_l_ecart_a_une_autre) {
    f().ToolButtonMarcheClick();
    for (int i = 0; i < 60; ++i) battement();
    arreter();
    // Une autre attente avant de choisir une nouvelle direction : la circulation change.
    f().reseau().attente_avant_choix = 2;
    f().ToolButtonMarcheClick();
    for (int i = 0; i < 60; ++i) battement();
    const QString png = dossier.filePath("ecarts.png");
    fichiers.reponses = {png};
    dans_la_fenetre_modale(
        [&] { interrompre(QMessageBox::Yes); },
        [&] {
            TfrmStatsAttenteTrafic* w = frmStatsAttenteTrafic;
            ASSERT_TRUE(w);
            const ormelune_core::ormelune& r = f().reseau();
            const std::vector<const ormelune_vue::enregistrement_partie*> comparables = w->PartiesComparables();
            ASSERT_EQ(comparables.size(), 2u);
            EXPECT_EQ(comparables[1]->numero, journal().partie_en_cours());

            // Avec elle-même : chaque route est blanche, la sélection de trajets est mise de côté.
            w->Comparer(2);
            EXPECT_EQ(w->partie_comparee(), 2);
            EXPECT_FALSE(w->GroupBoxTrajets->isEnabled());
            EXPECT_FALSE(w->LabelComparaison->isHidden());
            EXPECT_EQ(w->LabelMin->text(), "0");
            EXPECT_EQ(w->LabelMax->text(), "0");
            f().DrawGridSimul->mettre_a_jour();
            const QPoint courante = f().DrawGridSimul->case_courante();
            const auto routes = [&](const std::function<void(int, int)>& faire) {
                for (int c = 0; c < 99; ++c)
                    for (int l = 0; l < 63; ++l) {
                        const ormelune_core::voie& v = r.cellule(c, l);
                        if (v.directions == 0 || v.num_etape != 0 || QPoint(c, l) == courante || v.est_depot(r))
                            continue;
                        faire(c, l);
                    }
            };
            routes([&](int c, int l) {
                ASSERT_EQ(f().DrawGridSimul->image_fond().pixelColor(c * 8 + 4, l * 8 + 4), QColor(Qt::white))
                    << c << "," << l;
            });

            // Avec la première partie : chaque route a la couleur de son écart, le texte donne les deux valeurs.
            w->Comparer(1);
            const ormelune_vue::enregistrement_partie* premiere = journal().partie(1);
            ASSERT_TRUE(premiere);
            const ormelune_vue::comparaison_cases* c = w->comparaison();
            ASSERT_TRUE(c);
            int32_t maximum = 0;
            routes([&](int col, int l) {
                const int32_t ecart =
                    r.cellule(col, l).attente_trajets(0, 0) - premiere->cases.attente[std::size_t(col * 63 + l)];
                maximum = std::max(maximum, std::abs(ecart));
            });
            ASSERT_GT(maximum, 0);
            EXPECT_EQ(c->maximum, maximum);
            EXPECT_EQ(w->LabelMin->text(), QString::number(-maximum));
            EXPECT_EQ(w->LabelMax->text(), QStringLiteral("+%1").arg(maximum));
            f().DrawGridSimul->mettre_a_jour();
            bool bleu = false, rouge = false;
            routes([&](int col, int l) {
                const int32_t ici = r.cellule(col, l).attente_trajets(0, 0);
                const int32_t autre = premiere->cases.attente[std::size_t(col * 63 + l)];
                const QColor attendue = couleur_rgb(ormelune_vue::couleur_difference((ici - autre) * 127 / maximum));
                ASSERT_EQ(f().DrawGridSimul->image_fond().pixelColor(col * 8 + 4, l * 8 + 4), attendue)
                    << col << "," << l;
                bleu |= ici < autre;
                rouge |= ici > autre;
                if (col == 40 && ici != autre) {
                    EXPECT_EQ(w->TexteCase(col, l),
                              QStringLiteral("Attente en (%1, %2) : %3 tours ici, %4 dans la partie n°1, écart %5%6")
                                  .arg(col)
                                  .arg(l)
                                  .arg(ici)
                                  .arg(autre)
                                  .arg(ici > autre ? "+" : "")
                                  .arg(ici - autre));
                }
            });
            EXPECT_TRUE(bleu);
            EXPECT_TRUE(rouge);

            // L'image exportée : la même carte, à la taille d'un rapport.
            w->ButtonExporterImage->click();
            const image_rapport exportee = w->ImageExportee();
            EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), exportee.image);
            routes([&](int col, int l) {
                ASSERT_EQ(exportee.image.pixelColor(exportee.centre_case(col, l)), couleur_rgb(w->CouleurCase(col, l)));
            });

            // Le trafic a sa propre carte ; « Sans comparaison » rend les chiffres de la partie.
            w->RadioButtonTrafic->click();
            EXPECT_NE(w->comparaison()->type, ormelune_vue::TYPE_ATTENTE);
            w->Comparer(0);
            EXPECT_EQ(w->comparaison(), nullptr);
            EXPECT_TRUE(w->GroupBoxTrajets->isEnabled());
            EXPECT_TRUE(w->LabelComparaison->isHidden());
            EXPECT_EQ(w->LabelMin->text(), "0");
        });
}

}  // namespace
}  // namespace ormelune_tests
