// Les fenêtres de statistiques sur une partie de la petite ville jouée depuis la fenêtre : points du
// graphique d'évolution sur son image, écarts entre étapes, composition d'un petit réseau à la
// virgule française, couleurs et texte d'état de la fluidité, refus pendant la marche, et des
// exportations qui se relisent avec les chiffres affichés.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <map>

#include "commun/csv_de_test.hpp"
#include "commun/reseaux_de_test.hpp"
#include "commun_ui/fenetre_de_test.hpp"
#include "model/aleatoire.hpp"
#include "model/directions.hpp"
#include "ui/aide/aide.hpp"
#include "ui/windows/f_stats.hpp"
#include "ui/windows/f_statsat.hpp"
#include "ui/windows/f_statsc.hpp"
#include "ui/windows/f_statsv.hpp"
#include "ui/windows/statistiques_commun.hpp"
#include "vue/statistiques.hpp"

// Les pages d'aide vivent dans la bibliothèque statique de la fenêtre : leur ressource est chargée
// explicitement pour que rien ne l'écarte à l'édition des liens.
static void charger_pages_aide() { Q_INIT_RESOURCE(aide); }

namespace ormelune_tests {
namespace {

using namespace ormelune_ui;
using ormelune_core::ormelune;
using ormelune_core::vehicule;

// An absolute path built from the source-tree macro, so it does not depend on the directory the
// tests are run from.
const QString PETITE_VILLE = QStringLiteral(ORMELUNE_SOURCE "/examples/petite-ville.orw");

// Turns a packed colour value, as couleur_echelle and CouleurCase give it, into a QColor that
// compares directly with a pixel read from a QImage.
QColor couleur(uint32_t rgb) { return couleur_rgb(rgb); }

// Les lignes d'un fichier exporté.
std::vector<QStringList> relire_csv(const QString& chemin) {
    // The check is EXPECT and not ASSERT because a fatal assertion needs a function returning
    // void. If the file cannot be opened, the failure is noted and the reading goes on.
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << chemin.toStdString();
    std::vector<QStringList> lignes;
    // The qualified name is required. Unqualified, relire_csv would find this very function,
    // declared in the unnamed namespace, which hides the text parser of the enclosing one.
    for (const std::vector<std::string>& l : ormelune_tests::relire_csv(f.readAll().toStdString())) {
        QStringList cellules;
        for (const std::string& c : l) cellules << QString::fromStdString(c);
        lignes.push_back(cellules);
    }
    return lignes;
}

// La langue française le temps d'un test, rendue ensuite.
struct langue_francaise {
    // Initialised before the constructor body runs, so it captures the default locale in force
    // before French replaces it. Moving the capture after setDefault would make the destructor
    // restore French.
    QLocale avant;
    langue_francaise() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    ~langue_francaise() { QLocale::setDefault(avant); }
};

// Each test plays the town beat by beat through the window f(). Answers to the message and file
// dialogs are queued in messages.reponses and fichiers.reponses before the action that asks for
// them; what was asked is then read in the matching demandes. The fixture keeps its own counters
// for each turn, so the graph and its export are checked against figures that do not come from the
// network's history.
class Statistiques : public PartieDeTest {
protected:
    Statistiques() : PartieDeTest("petite-ville.orw") {}
    // Les compteurs de chaque tour, relevés à sa fin : [tour] = {déplacés, arrivés, sortis}.
    std::map<int, ormelune_core::releve_tour> releves;

    // The counters are copied when TourTermine is emitted, while r.tour still bears the number of
    // the turn that ends; once the beat is over the counter has moved on. Giving &f() as the
    // context ties the connection to the window's life.
    void SetUp() override {
        PartieDeTest::SetUp();
        QObject::connect(&f(), &TfrmSimulation::TourTermine, &f(), [this] {
            const ormelune& r = f().reseau();
            releves[r.tour] = {r.nb_deplaces, r.nb_arrives, r.nb_sortis};
        });
    }
    // Starts the game, and the same click also resumes it after an interruption. The ASSERT leaves
    // this helper only: a test whose start failed carries on with its next line.
    void demarrer() {
        f().ToolButtonMarcheClick();
        ASSERT_TRUE(f().TimerSimul->isActive());
    }
    // Interrompt la partie ; le bilan reçoit « reponse ».
    void interrompre(QMessageBox::StandardButton reponse = QMessageBox::No) {
        // The answer must be queued before the pause is triggered, since the summary asks its
        // question on the way. The beat that follows records no turn: after 24 beats and an
        // interruption, the last recorded turn is still 23. With Yes as the answer, the call does
        // not return until the fluidity window it opens is closed.
        messages.reponses.push_back(reponse);
        f().RubriquePause->trigger();
        battement();
        ASSERT_TRUE(f().Interrompue);
    }
};

TEST_F(Statistiques, le_graphique_a_h_10_montre_les_tours_0_a_4_puis_14_a_23_aux_abscisses_de_leur_rang) {
    // The graph now spans ten turns, which gives each turn 200 / 10 = 20 pixels of width below.
    // The graph's menu entry is still disabled at this point and is triggered only after the
    // start.
    f().RubriquesDrnTours[0]->trigger();  // 10 derniers tours
    EXPECT_EQ(f().reseau().nb_tours_statistiques, 10);
    EXPECT_FALSE(f().RubriqueEvolution->isEnabled());
    demarrer();
    f().RubriqueEvolution->trigger();
    ASSERT_TRUE(frmStatistiques->isVisible());
    EXPECT_TRUE(f().bouton(f().RubriqueEvolution)->isChecked());
    EXPECT_EQ(frmStatistiques->windowTitle(), "Évolution");
    EXPECT_EQ(frmStatistiques->PaintBoxStats->toolTip(), "Sortis en jaune ; Déplacés en vert et Arrivés en rouge");
    // La boîte de dessin à 200 × 100 : la fenêtre a en plus ses axes et sa légende.
    frmStatistiques->resize(frmStatistiques->size() + QSize(200, 100) - frmStatistiques->PaintBoxStats->size());
    // The resize adds to the window what the drawing box lacks, then the layout needs events to be
    // processed before the box takes its size. Every pixel computed below relies on the exact 200
    // × 100, hence the ASSERT that follows.
    attendre();
    ASSERT_EQ(frmStatistiques->PaintBoxStats->size(), QSize(200, 100));

    const int W = 200, Ht = 100;
    // Checks the whole graph for a range of turns: the points computed, then the pixels drawn. It
    // is called again after the interruption with the same arguments, to show that nothing has
    // shifted.
    const auto verifier = [&](int dernier, int premier) {
        SCOPED_TRACE("tour " + std::to_string(dernier));
        ASSERT_EQ(ormelune_vue::dernier_tour_enregistre(f().reseau()), dernier);
        const ormelune_vue::graphique_evolution g = frmStatistiques->graphique();
        EXPECT_EQ(g.premier_tour, premier);
        const QImage image = frmStatistiques->image();
        const int v = f().reseau().nb_vehicules;
        for (const auto& courbe : g.courbes) ASSERT_EQ(int(courbe.points.size()), dernier - premier + 1);
        for (int k = 0; k <= dernier - premier; ++k) {
            const ormelune_core::releve_tour& r = releves.at(premier + k);
            // The abscissa comes from the rank in the range and not from the turn number: when the
            // range is 14 to 23, turn 14 is at 0, turn 15 at 20 and turn 23 at 180.
            const int x = W * k / 10;
            // Moved cars are measured against the cars on the road, departed less arrived, whereas
            // the two other curves are measured against all the vehicles. With 40 on the road and
            // 20 moved, y = 100 - 100 × 20 / 40 = 50. When nobody is on the road the divisor
            // becomes 100, which avoids a division by zero.
            const int en_course = r.sortis - r.arrives;
            const ormelune_vue::point_graphique vert{x, Ht - Ht * r.deplaces / (en_course != 0 ? en_course : 100)};
            EXPECT_EQ(g.courbes[0].points[std::size_t(k)], (ormelune_vue::point_graphique{x, Ht - Ht * r.arrives / v}));
            EXPECT_EQ(g.courbes[1].points[std::size_t(k)], (ormelune_vue::point_graphique{x, Ht - Ht * r.sortis / v}));
            EXPECT_EQ(g.courbes[2].points[std::size_t(k)], vert);
            // La courbe verte est tracée la dernière : ses points sont verts sur l'image.
            if (vert.y < Ht) {
                // A count of zero gives y = 100, one row below the last row of the image, 99; such
                // a point has no pixel to read.
                EXPECT_EQ(image.pixelColor(vert.x, vert.y), QColor(0, 128, 0)) << k;
            }
        }
        // Rien n'est tracé au-delà du dernier tour.
        for (int y = 0; y < Ht; ++y) {
            // This is column 185. The tenth point of a full range is at 180 and an eleventh would
            // be at 200, so no curve may reach here: only the background and grid colours are
            // accepted.
            const QColor c = image.pixelColor(9 * W / 10 + 5, y);
            EXPECT_TRUE(c == Qt::black || c == Qt::white || c == QColor(128, 128, 128)) << y;
        }
    };
    // Five beats play turns 0 to 4, fewer than the ten of the range, so it starts at 0. Nineteen
    // more lead to turn 23, and the last ten are then 14 to 23.
    for (int i = 0; i < 5; ++i) battement();
    verifier(4, 0);
    for (int i = 0; i < 19; ++i) battement();
    verifier(23, 14);
    // Interrompue, la partie a déjà avancé son compteur : le graphique montre toujours 14 à 23.
    interrompre();
    EXPECT_EQ(f().reseau().tour, 24);
    verifier(23, 14);

    // Les exportations : l'image du graphique et ses relevés.
    const QString png = dossier.filePath("evolution.png");
    const QString csv = dossier.filePath("evolution.csv");
    // The two answers are used in order, so the image must be exported before the data.
    fichiers.reponses = {png, csv};
    frmStatistiques->RubriqueExporterImage->trigger();
    frmStatistiques->RubriqueExporterDonnees->trigger();
    ASSERT_EQ(fichiers.demandes.size(), 2u);
    EXPECT_TRUE(fichiers.demandes[0].enregistrer);
    // The suggested name is built on the network's name and differs from the path given as the
    // answer, so it is really the suggestion that is checked here.
    EXPECT_EQ(fichiers.demandes[0].nom, dossier.filePath("petite-ville-evolution.png"));
    // L'image exportée est celle d'un rapport : plus grande, sur fond blanc, ses courbes aux mêmes
    // tours, la verte (tracée la dernière) à la place de chacun de ses points.
    const image_rapport exportee = frmStatistiques->ImageExportee();
    // Equality of two QImage also compares their pixel formats, and a PNG read back may have
    // another one; hence the conversion before comparing.
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), exportee.image);
    EXPECT_GE(exportee.image.width(), 1500);
    EXPECT_EQ(exportee.image.pixelColor(5, 5), QColor(Qt::white));
    // The points depend on the size of the drawing area, so they are computed again for the area
    // of the report. The history and the options stay those of the network, which is why the range
    // must still start at turn 14.
    const ormelune_vue::graphique_evolution grand = ormelune_vue::calculer_graphique(
        f().reseau().historique,
        ormelune_vue::parametres_graphique_reseau(f().reseau(), exportee.zone.width(), exportee.zone.height()));
    EXPECT_EQ(grand.premier_tour, 14);
    ASSERT_EQ(grand.courbes[2].points.size(), 10u);
    for (const ormelune_vue::point_graphique& p : grand.courbes[2].points)
        if (p.y > 2 && p.y < exportee.zone.height() - 2) {
            // The points are relative to the drawing area; its top left corner must be added to
            // find them in the full image, which also has margins. Points within two pixels of the
            // top or bottom edge are left out.
            EXPECT_EQ(exportee.image.pixelColor(exportee.zone.topLeft() + QPoint(p.x, p.y)), QColor(0, 128, 0));
        }
    // Les axes de la fenêtre : une graduation de tour est à l'abscisse même de son point.
    const ormelune_vue::axes_graphique axes = frmStatistiques->axes();
    ASSERT_FALSE(axes.tours.empty());
    for (const ormelune_vue::graduation& g : axes.tours)
        if (g.valeur <= 23) {
            // Same formula as for the points: a graduation for turn 19 is at 200 × 5 / 10 = 100.
            // Graduations past turn 23 have no point to line up with and are skipped.
            EXPECT_EQ(g.position, W * (g.valeur - 14) / 10);
        }
    const std::vector<QStringList> lignes = relire_csv(csv);
    ASSERT_EQ(lignes.size(), 11u);
    EXPECT_EQ(lignes[0], (QStringList{"Tour", "Déplacés", "Arrivés", "Sortis"}));
    for (int u = 14; u <= 23; ++u) {
        const ormelune_core::releve_tour& r = releves.at(u);
        EXPECT_EQ(lignes[std::size_t(u - 13)], (QStringList{QString::number(u), QString::number(r.deplaces),
                                                            QString::number(r.arrives), QString::number(r.sortis)}));
    }

    // L'arrêt décoche « E&volution » et cache le graphique.
    f().ToolButtonMarcheClick();
    messages.reponses.push_back(QMessageBox::No);
    f().RubriqueArret->trigger();
    battement();
    EXPECT_FALSE(frmStatistiques->isVisible());
    EXPECT_FALSE(f().RubriqueEvolution->isChecked());
}

TEST_F(Statistiques, le_graphique_se_ferme_par_sa_case_et_suit_les_options_du_menu) {
    demarrer();
    for (int i = 0; i < 12; ++i) battement();
    f().RubriqueEvolution->trigger();
    ASSERT_TRUE(frmStatistiques->isVisible());
    frmStatistiques->resize(300, 120);
    attendre();
    // Par véhicule, le quadrillage a un rang tous les 10 véhicules ; par pourcentage, dix rangs.
    if (!f().RubriqueQuadrillageStatistiques->isChecked()) f().RubriqueQuadrillageStatistiques->trigger();
    // The entry is a toggle, so it was triggered only if it was off. Starting from a known state
    // is what lets the single trigger further down switch the grid off.
    EXPECT_EQ(f().reseau().quadrillage_statistiques, 1);
    f().RubriqueParNbVehicules->trigger();
    EXPECT_EQ(f().reseau().type_statistique, 0);
    const int colonnes = 100 / 10;
    // There is one mark for each crossing of a column and a row. The division is an integer one:
    // with 96 vehicles there would be 9 rows and 10 × 9 = 90 marks, against 10 × 10 = 100 by
    // percentage.
    EXPECT_EQ(frmStatistiques->graphique().marques.size(), std::size_t(colonnes * (f().reseau().nb_vehicules / 10)));
    f().RubriqueParPourcentage->trigger();
    EXPECT_EQ(frmStatistiques->graphique().marques.size(), std::size_t(colonnes * 10));
    f().RubriqueQuadrillageStatistiques->trigger();
    EXPECT_EQ(f().reseau().quadrillage_statistiques, 0);
    EXPECT_TRUE(frmStatistiques->graphique().marques.empty());
    // Closing the window directly, without going through the menu, must still clear both the menu
    // entry and its toolbar button.
    frmStatistiques->close();
    EXPECT_FALSE(f().RubriqueEvolution->isChecked());
    EXPECT_FALSE(f().bouton(f().RubriqueEvolution)->isChecked());
}

TEST_F(Statistiques, les_ecarts_entre_etapes_attendent_une_arrivee_puis_suivent_chaque_tour_et_chaque_onglet) {
    demarrer();
    battement();
    // After a single beat no car has arrived, so the request ends in a warning, and the menu entry
    // that the trigger had ticked must come back unticked.
    f().RubriqueStatistiquesEtapes->trigger();
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].texte, "Aucune information n'est disponible.");
    EXPECT_EQ(messages.demandes[0].titre, "Statistiques sur les véhicules");
    EXPECT_EQ(messages.demandes[0].icone, QMessageBox::Warning);
    EXPECT_FALSE(f().RubriqueStatistiquesEtapes->isChecked());
    EXPECT_FALSE(frmStatsVehicules->isVisible());

    // The limit of 400 beats ends the loop even if arrivals stay rare. Many arrivals are wanted
    // because a pair of stages needs at least two cars to show a gap other than zero.
    for (int i = 0; i < 400 && f().reseau().nb_arrives < 90; ++i) battement();
    interrompre();
    f().RubriqueStatistiquesEtapes->trigger();
    ASSERT_TRUE(frmStatsVehicules->isVisible());
    EXPECT_TRUE(f().bouton(f().RubriqueStatistiquesEtapes)->isChecked());
    QTableWidget* matrice = frmStatsVehicules->StringGridStatsVehicules;
    // A reference and not a copy: ecart and the titles read below follow the game when it is
    // resumed.
    const ormelune& r = f().reseau();
    const int n = r.nb_etapes;
    // Row 0 and column 0 hold the stage numbers. Departures run along the columns and arrivals
    // down the rows, so the pair (d, a) is read at item(a, d).
    ASSERT_EQ(matrice->rowCount(), n + 1);
    EXPECT_EQ(matrice->item(0, 0)->text(), "A\\D");
    EXPECT_EQ(matrice->item(0, 2)->text(), "  2");
    // Stages are numbered from 1 on screen but stored from 0: row 1 of the coordinates shows
    // etapes[0].
    EXPECT_EQ(frmStatsVehicules->StringGridCoordEtapes->item(1, 1)->text(),
              QStringLiteral("%1,%2").arg(r.etapes[0].abscisse).arg(r.etapes[0].ordonnee));
    // Ouverte pendant l'interruption : les en-têtes seules.
    EXPECT_EQ(matrice->item(2, 1)->text(), "");
    EXPECT_EQ(frmStatsVehicules->windowTitle(),
              QStringLiteral("Statistique des véhicules d'une étape à l'autre [Tour %1]").arg(r.tour));

    // L'écart de chaque couple, calculé ici sur les voitures arrivées.
    const auto ecart = [&](int d, int a, bool tours) {
        // The gap is the greatest value less the smallest for cars going from d to a. Distances of
        // 40, 52 and 47 give 52 - 40 = 12, written "  12" on four characters. A single car, or
        // none, gives "   0".
        int min = 0, max = 0;
        bool vu = false;
        for (const vehicule& c : r.vehicules) {
            const int valeur = tours ? c.tour_deplacement : c.distance;
            // Cars still on the grid, with an abscissa of 0 or more, are left out. So are zero
            // values, which would otherwise pull the minimum down to 0 and inflate the gap.
            if (c.abscisse >= 0 || c.etape_depart != d || c.etape_arrivee != a || valeur == 0) continue;
            // The first value kept sets both bounds. Without the flag, min would stay at its
            // initial 0 and the gap would simply be the maximum.
            min = vu ? std::min(min, valeur) : valeur;
            max = vu ? std::max(max, valeur) : valeur;
            vu = true;
        }
        return QString::asprintf("%4d", max - min);
    };
    const auto verifier = [&](bool tours) {
        int non_nuls = 0;
        for (int d = 1; d <= n; ++d)
            for (int a = 1; a <= n; ++a) {
                const QString t = matrice->item(a, d)->text();
                if (d == a) {
                    // A trip from a stage to itself has no gap: the diagonal stays empty rather
                    // than showing a zero.
                    EXPECT_EQ(t, "");
                    continue;
                }
                EXPECT_EQ(t, ecart(d, a, tours)) << d << " → " << a;
                non_nuls += t != "   0";
            }
        // Without this check, a matrix full of zeros could agree with an equally empty calculation
        // and the test would prove nothing.
        EXPECT_GT(non_nuls, 0);
    };
    // Tab 1 shows the gaps in turns and tab 0 those in distance. The matrix is still empty here;
    // changing tab is what fills it while the game is interrupted.
    frmStatsVehicules->TabControl->setCurrentIndex(1);
    verifier(true);
    frmStatsVehicules->TabControl->setCurrentIndex(0);
    verifier(false);

    // Chaque tour la rafraîchit.
    f().ToolButtonMarcheClick();
    for (int i = 0; i < 30; ++i) battement();
    verifier(false);
    // The window was refreshed for the turn just played and the counter has advanced since, hence
    // the - 1. During the interruption above, the title bore r.tour itself.
    EXPECT_EQ(frmStatsVehicules->windowTitle(),
              QStringLiteral("Statistique des véhicules d'une étape à l'autre [Tour %1]").arg(r.tour - 1));

    // L'exportation reprend les écarts des deux onglets.
    const QString csv = dossier.filePath("etapes.csv");
    fichiers.reponses = {csv};
    frmStatsVehicules->ButtonExporter->click();
    const std::vector<QStringList> lignes = relire_csv(csv);
    // One line for each ordered pair of different stages, plus the headings: 5 stages would give 5
    // × 4 + 1 = 21 lines. Columns 3 and 4 hold the distance and turn gaps together, whichever tab
    // is displayed.
    ASSERT_EQ(int(lignes.size()), n * (n - 1) + 1);
    for (std::size_t i = 1; i < lignes.size(); ++i) {
        const int d = lignes[i][0].toInt(), a = lignes[i][1].toInt();
        EXPECT_EQ(lignes[i][3].toInt(), ecart(d, a, false).toInt());
        EXPECT_EQ(lignes[i][4].toInt(), ecart(d, a, true).toInt());
    }

    frmStatsVehicules->ButtonAide->click();
    EXPECT_EQ(aide.contextes.back(), 62);
    frmStatsVehicules->ButtonFermer->click();
    EXPECT_FALSE(frmStatsVehicules->isVisible());
    EXPECT_FALSE(f().RubriqueStatistiquesEtapes->isChecked());
}

TEST_F(Statistiques, la_composition_d_un_petit_reseau_s_affiche_a_la_virgule_francaise_et_s_exporte) {
    // Must be created before the window, whose percentages are compared with a decimal comma, and
    // live until the end of the test, export included.
    langue_francaise francais;
    // 10 cases de route (11 directions), un stop ; 3 cases de voie de tram.
    auto reseau = reseau_depuis_texte(
        "\n"
        " >>>>v\n"
        "     v\n"
        "     v\n"
        "  <<<<\n"
        "\n"
        "   ---\n");
    // Coordinates count from 0 and the drawing's first line is empty, so (3, 1) is the third « > »
    // of the upper road. The stop is set for the direction in which that cell is driven, east.
    reseau->cellule(3, 1).priorite_de(ormelune_core::EST) = ormelune_core::PRIORITE_STOP;
    remplacer_par(std::move(reseau));
    const QString csv = dossier.filePath("composition.csv");
    fichiers.reponses = {csv};
    std::map<QString, QString> textes;
    // The first function opens the modal window and returns only once it is closed; the second
    // runs while it is open. The label texts are copied into a map because the window no longer
    // exists when they are compared.
    dans_la_fenetre_modale([&] { f().RubriqueComposition->trigger(); },
                           [&] {
                               ASSERT_TRUE(frmStatsComposition);
                               EXPECT_EQ(frmStatsComposition->windowTitle(),
                                         "Statistiques sur la composition du réseau");
                               for (QLabel* l : frmStatsComposition->findChildren<QLabel*>())
                                   if (l->objectName().startsWith("Label")) textes[l->objectName()] = l->text();
                               frmStatsComposition->ButtonAide->click();
                               frmStatsComposition->ButtonExporter->click();
                           });
    // The grid has 99 columns and 63 rows, and 99 × 63 = 6237 cells. Empty cells count too, which
    // is why the share of the roads is so small.
    EXPECT_EQ(textes["LabelTotal"], "6237");
    EXPECT_EQ(textes["LabelTotalPC"], "100,00");
    EXPECT_EQ(textes["LabelRoutes"], "11");
    EXPECT_EQ(textes["LabelRoutesPC"], "  0,18");  // 11 × 100 / 6237
    EXPECT_EQ(textes["LabelStopsR"], "1");
    // The stop is the only priority set on the roads, so it makes up all of them: 1 × 100 / 1.
    EXPECT_EQ(textes["LabelStopsRPC"], "100,00");
    EXPECT_EQ(textes["LabelFeuxR"], "0");
    EXPECT_EQ(textes["LabelDir"], "11");
    // Of the 11 directions, 4 go east and 3 south: 400 / 11 = 36,36 and 300 / 11 = 27,27. The
    // window pads its percentages with spaces to six characters.
    EXPECT_EQ(textes["LabelEstPC"], " 36,36");
    EXPECT_EQ(textes["LabelSudPC"], " 27,27");
    EXPECT_EQ(textes["LabelVoiesTram"], "3");
    // 3 × 100 / 6237 = 0,048, rounded to two decimals.
    EXPECT_EQ(textes["LabelVoiesTramPC"], "  0,05");
    EXPECT_EQ(textes["LabelFeuxVPC"], "N/D");  // aucune priorité sur les voies
    EXPECT_EQ(textes["LabelArretsBus"], "0");
    EXPECT_EQ(textes["LabelEtapesMax"], QString::number(f().reseau().nb_etapes));
    EXPECT_EQ(textes["LabelLegende"],
              "(0) % des cases, (1) des routes, (2) des priorités, (3) des directions, (4) des voies de tram.\n"
              "(**) Sur routes et sur voies de tram confondus.");
    // The whole list is compared, so the help must have been asked for exactly once. The null
    // pointer checked next shows that this window is destroyed on closing, unlike the graph and
    // the gap matrix, which are only hidden.
    EXPECT_EQ(aide.contextes, std::vector<int>{315});
    EXPECT_EQ(frmStatsComposition, nullptr);

    // Le fichier a les chiffres de la fenêtre, à la virgule décimale, vide pour « N/D ».
    const std::vector<QStringList> lignes = relire_csv(csv);
    std::map<QString, QStringList> par_element;
    for (const QStringList& l : lignes) par_element[l[0]] = l;
    // The export carries the same figures without the padding spaces of the window: "0,18" here
    // against "  0,18" in the label.
    EXPECT_EQ(par_element["Routes"], (QStringList{"Routes", "11", "0,18", "cases", "", ""}));
    EXPECT_EQ(par_element["Directions vers l'Est"][2], "36,36");
    EXPECT_EQ(par_element["Feux sur voies de tram"][2], "");
    EXPECT_EQ(par_element["Etapes"][4], textes["LabelEtapesMax"]);
}

TEST_F(Statistiques, la_fluidite_est_refusee_pendant_la_marche) {
    demarrer();
    battement();
    f().RubriqueFluiditeTrafic->trigger();
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].texte,
              "Vous devez interrompre ou arrêter la simulation en cours pour visualiser ces statistiques.\n"
              "À l'affichage du bilan, on vous demandera si vous souhaitez voir ces statistiques.");
    EXPECT_EQ(messages.demandes[0].titre, "Statistiques de fluidité et de trafic");
    EXPECT_EQ(messages.demandes[0].icone, QMessageBox::Information);
    // The refusal comes before anything is created: the pointer is still null, not merely that of
    // a hidden window.
    EXPECT_EQ(frmStatsAttenteTrafic, nullptr);
}

TEST_F(Statistiques, la_fluidite_peint_chaque_route_de_son_echelle_et_donne_le_texte_de_la_case_courante) {
    langue_francaise francais;
    demarrer();
    for (int i = 0; i < 60; ++i) battement();
    interrompre();
    // Kept to check at the end that the display mask is restored, since the statistics window sets
    // it to 0 while it is open.
    const uint8_t masque = f().MasqueAffichage;
    const QString png = dossier.filePath("fluidite.png");
    const QString csv = dossier.filePath("trafic.csv");
    fichiers.reponses = {png, csv};
    dans_la_fenetre_modale(
        [&] { f().RubriqueFluiditeTrafic->trigger(); },
        [&] {
            TfrmStatsAttenteTrafic* w = frmStatsAttenteTrafic;
            ASSERT_TRUE(w);
            const ormelune& r = f().reseau();
            EXPECT_EQ(w->windowTitle(),
                      QStringLiteral("Statistiques de fluidité et de trafic au tour n°%1").arg(r.tour));
            EXPECT_EQ(f().MasqueAffichage, 0);
            EXPECT_TRUE(f().ColorationTrafic);
            EXPECT_EQ(f().SourceTrafic, w);

            // Trafic de toutes les étapes : totaux, moyennes et maxima sur les routes sans étape.
            w->RadioButtonTrafic->click();
            // The totals are worked out again from the cells, leaving out those that hold a stage.
            // The pair (0, 0) stands for every departure and every arrival. The count n is used
            // again for the number of exported lines.
            int n = 0;
            int64_t trafic = 0;
            int32_t max = 0;
            for (const ormelune_core::voie& v : r.cases)
                if (v.directions > 0 && v.num_etape == 0) {
                    ++n;
                    trafic += v.trafic_trajets(0, 0);
                    max = std::max(max, v.trafic_trajets(0, 0));
                }
            // Fatal, because max divides the colour scale below and a town without traffic would
            // mean a division by zero.
            ASSERT_GT(max, 0);
            EXPECT_EQ(w->LabelTraficTotal->text(), QString::number(trafic));
            EXPECT_EQ(w->LabelTraficMoyen->text(), QLocale().toString(double(trafic) / n, 'f', 1));
            EXPECT_EQ(w->LabelTraficMaximal->text(), QString::number(max));
            EXPECT_EQ(w->LabelMax->text(), QString::number(max));

            // La grille : chaque route sans étape a la couleur de sa part du maximum.
            f().DrawGridSimul->mettre_a_jour();
            // The image is taken only after the refresh, so that it shows the traffic just
            // selected and not the earlier display.
            const QImage fond = f().DrawGridSimul->image_fond();
            const QPoint courante = f().DrawGridSimul->case_courante();
            bool rouge = false, vert = false;
            for (int c = 0; c < 99; ++c)
                for (int l = 0; l < 63; ++l) {
                    const ormelune_core::voie& v = r.cellule(c, l);
                    // The current cell, stages and depots are not compared: only ordinary road
                    // cells are held to the plain colour of the scale.
                    if (v.directions == 0 || v.num_etape != 0 || QPoint(c, l) == courante || v.est_depot(r)) continue;
                    const int valeur = v.trafic_trajets(0, 0);
                    // The share of the maximum is brought to a scale from 0 to 127 in integers:
                    // for a maximum of 40, a traffic of 10 gives 10 × 127 / 40 = 31. The busiest
                    // cell gets 127, red, and an unused one 0, green.
                    const QColor attendue = couleur(ormelune_vue::couleur_echelle(valeur * 127 / max));
                    // Cells are 8 pixels wide on screen and are read at their centre: cell (2, 3)
                    // at pixel (20, 28).
                    EXPECT_EQ(fond.pixelColor(c * 8 + 4, l * 8 + 4), attendue) << c << ", " << l;
                    // These two flags make sure that both ends of the scale were really met, so
                    // the loop cannot pass on middling colours alone.
                    rouge |= valeur == max && attendue == QColor(252, 0, 0);
                    vert |= valeur == 0 && attendue == QColor(0, 252, 0);
                }
            EXPECT_TRUE(rouge);
            EXPECT_TRUE(vert);

            // Le pavé mène la case courante sur la case la plus chargée : son texte vient dans la barre d'état.
            QPoint cible;
            // The search does not stop at the first match: if several cells share the maximum, the
            // last one in column order is the target. They all give the same text apart from the
            // coordinates.
            for (int c = 0; c < 99; ++c)
                for (int l = 0; l < 63; ++l)
                    if (r.cellule(c, l).directions > 0 && r.cellule(c, l).num_etape == 0 &&
                        r.cellule(c, l).trafic_trajets(0, 0) == max)
                        cible = QPoint(c, l);
            // With the corners box ticked, one click leads straight to (0, 0). Once it is
            // unticked, each click moves by one cell, so from this origin the number of clicks to
            // make is exactly the target's column, then its row.
            w->Pave->CheckBoxCoins->setChecked(true);
            w->Pave->bouton(11)->click();
            EXPECT_EQ(f().DrawGridSimul->case_courante(), QPoint(0, 0));
            w->Pave->CheckBoxCoins->setChecked(false);
            for (int c = 0; c < cible.x(); ++c) w->Pave->bouton(32)->click();
            for (int l = 0; l < cible.y(); ++l) w->Pave->bouton(23)->click();
            ASSERT_EQ(f().DrawGridSimul->case_courante(), cible);
            attendre();
            // The marker %4 appears twice and a single arg fills both: the target carries the
            // maximum itself, so its value equals the « Max. » and its share is 100,000%.
            EXPECT_EQ(f().texte_panneau(0),
                      QStringLiteral("Trafic en (%1, %2) au tour %3 : %4 véhicules (Max. %4) soit 100,000%")
                          .arg(cible.x())
                          .arg(cible.y())
                          .arg(r.tour)
                          .arg(max));

            // Un trajet : départ de l'étape 2. Puis un numéro hors bornes, refusé, les chiffres restent.
            w->CheckBoxEtapeDepart->click();
            EXPECT_TRUE(w->CSpinEditEtapeDepart->isEnabled());
            w->CSpinEditEtapeDepart->setValue(2);
            // Departure 2 with arrival 0, that is, every trip leaving stage 2. The figures serve
            // again after the refusal, to show that the labels have not moved.
            const std::optional<ormelune_vue::totaux_trafic> t = ormelune_vue::calculer_totaux(r, 2, 0);
            ASSERT_TRUE(t);
            EXPECT_EQ(w->LabelAttenteTotale->text(), QString::number(t->attente_totale));
            EXPECT_EQ(w->LabelTraficTotal->text(), QString::number(t->trafic_total));
            EXPECT_EQ(w->depart(), 2);
            // The summary of the interruption is already among the messages, so refusals are
            // counted from here and not from zero.
            const std::size_t avant = messages.demandes.size();
            w->CSpinEditEtapeDepart->setValue(r.nb_etapes + 1);
            ASSERT_EQ(messages.demandes.size(), avant + 1);
            EXPECT_EQ(messages.demandes.back().texte, "Le n° d'étape est incorrect !");
            EXPECT_EQ(messages.demandes.back().titre, "Valeur incorrecte");
            EXPECT_EQ(messages.demandes.back().icone, QMessageBox::Warning);
            EXPECT_EQ(w->LabelTraficTotal->text(), QString::number(t->trafic_total));
            // After a refusal the field and the window disagree: the field holds the number typed,
            // while depart() keeps the last valid stage.
            EXPECT_EQ(w->depart(), 2);
            // Tapé au clavier, le nombre hors bornes est refusé de même ; quitter le champ l'y ramène.
            w->CSpinEditEtapeDepart->selectAll();
            QTest::keyClicks(w->CSpinEditEtapeDepart, QString::number(r.nb_etapes + 3));
            EXPECT_EQ(messages.demandes.size(), avant + 2);
            EXPECT_EQ(w->depart(), 2);
            // The event is sent straight to the field, so the test does not depend on which widget
            // really has the focus. Leaving the field brings the number back to the nearest bound,
            // and this time depart() follows it.
            QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(w->CSpinEditEtapeDepart, &sortie);
            EXPECT_EQ(w->CSpinEditEtapeDepart->value(), r.nb_etapes);
            EXPECT_EQ(w->depart(), r.nb_etapes);
            // Les flèches du champ restent dans les bornes.
            w->CSpinEditEtapeDepart->setValue(r.nb_etapes);
            w->CSpinEditEtapeDepart->stepBy(1);
            EXPECT_EQ(w->CSpinEditEtapeDepart->value(), r.nb_etapes);
            // Back to stage 2, which the exported lines must all bear in their first column.
            w->CSpinEditEtapeDepart->setValue(2);

            // Exportations : la grille colorée à la taille d'un rapport, chaque route à sa couleur, et
            // les valeurs de chaque case du trajet.
            w->RadioButtonAttente->click();
            // The waiting-time display was chosen just before, because the image takes the colours
            // of the current choice. The data file does not depend on it: it has one column for
            // waiting and one for traffic.
            w->ButtonExporterImage->click();
            w->ButtonExporterDonnees->click();
            const image_rapport exportee = w->ImageExportee();
            EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), exportee.image);
            // La carte ne garde que la partie de la grille où il y a un réseau, en cases plus grandes.
            EXPECT_GE(exportee.taille_case, 16);
            // The equality holds only if the map is a whole number of cells in both directions:
            // with 16-pixel cells, a width of 325 would be compared with 16 × 20 = 320 and fail.
            EXPECT_EQ(exportee.zone.size(), QSize(exportee.taille_case * (exportee.zone.width() / exportee.taille_case),
                                                  exportee.taille_case * (exportee.zone.height() / exportee.taille_case)));
            for (int c = 0; c < 99; ++c)
                for (int l = 0; l < 63; ++l) {
                    const ormelune_core::voie& v = r.cellule(c, l);
                    if (v.directions == 0 || v.num_etape != 0 || v.est_depot(r)) continue;
                    // The map is cropped, so a cell's place cannot be computed from its
                    // coordinates alone; centre_case does the conversion. Unlike on screen, the
                    // current cell is compared too.
                    EXPECT_EQ(exportee.image.pixelColor(exportee.centre_case(c, l)), couleur(w->CouleurCase(c, l)))
                        << c << ", " << l;
                }
            const std::vector<QStringList> lignes = relire_csv(csv);
            // One line for each road cell without a stage, including those that the trip never
            // uses, plus the headings.
            ASSERT_EQ(int(lignes.size()), n + 1);
            int64_t attente = 0, trafic_trajet = 0;
            for (std::size_t i = 1; i < lignes.size(); ++i) {
                EXPECT_EQ(lignes[i][0], "2");
                EXPECT_EQ(lignes[i][1], "0");
                attente += lignes[i][4].toLongLong();
                trafic_trajet += lignes[i][5].toLongLong();
            }
            // The columns added up must give the totals displayed, which ties the file to the same
            // trip as the window.
            EXPECT_EQ(QString::number(attente), w->LabelAttenteTotale->text());
            EXPECT_EQ(QString::number(trafic_trajet), w->LabelTraficTotal->text());
            w->ButtonAide->click();
        });
    EXPECT_EQ(aide.contextes, std::vector<int>{612});
    EXPECT_EQ(frmStatsAttenteTrafic, nullptr);
    // All that the window had changed in the main one is put back on closing. The traffic source
    // matters most: left in place, it would point to a destroyed window.
    EXPECT_FALSE(f().ColorationTrafic);
    EXPECT_EQ(f().SourceTrafic, nullptr);
    EXPECT_EQ(f().MasqueAffichage, masque);
}

TEST_F(Statistiques, le_oui_du_bilan_ouvre_la_fluidite) {
    demarrer();
    for (int i = 0; i < 10; ++i) battement();
    // Here it is the interruption itself that opens the modal window, through the Yes given to the
    // summary; the checks of interrompre therefore run only after it is closed.
    dans_la_fenetre_modale([&] { interrompre(QMessageBox::Yes); },
                           [&] {
                               ASSERT_TRUE(frmStatsAttenteTrafic);
                               EXPECT_TRUE(f().ColorationTrafic);
                           });
    EXPECT_EQ(messages.demandes.back().titre, "Bilan");
    EXPECT_FALSE(f().ColorationTrafic);
}

TEST_F(Statistiques, chaque_fenetre_a_sa_page_d_aide_et_f1_l_ouvre) {
    // Must precede any reading of a page: without this call the linker could drop the resource and
    // the pages would not be found.
    charger_pages_aide();
    // These are the context numbers that the windows ask for: the graph's at the end of this test,
    // the others in the tests above. Landing on the contents page would mean that a number has no
    // page of its own.
    for (const int contexte : {9040, 62, 315, 612}) {
        SCOPED_TRACE(contexte);
        const QString page = page_du_contexte(contexte);
        EXPECT_NE(page, "sommaire.html");
        EXPECT_GT(texte_page(page).size(), 500);
    }
    EXPECT_FALSE(pages_contenant(QStringLiteral("decimal=")).empty());
    demarrer();
    battement();
    f().RubriqueEvolution->trigger();
    // The focus is given only within an active window, so the window is activated first. The
    // ASSERT on the focus then guarantees that F1 is pressed where a user would press it.
    QApplication::setActiveWindow(frmStatistiques);
    frmStatistiques->PaintBoxStats->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), frmStatistiques->PaintBoxStats);
    QTest::keyClick(frmStatistiques->PaintBoxStats, Qt::Key_F1);
    ASSERT_FALSE(aide.contextes.empty());
    EXPECT_EQ(aide.contextes.back(), 9040);
}

}  // namespace
}  // namespace ormelune_tests
