// Les fenêtres de propriétés, de recherche et de distances sur une partie de la ville aux
// transports lancée depuis la fenêtre : textes des étiquettes sous une locale française, suivi
// d'un élément à chaque tour, messages de la recherche, grilles des distances, rubriques cochées.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <functional>

#include "commun_ui/fenetre_de_test.hpp"
#include "engine/tour.hpp"
#include "model/aleatoire.hpp"
#include "ui/aide/aide.hpp"
#include "ui/windows/f_afdistab.hpp"
#include "ui/windows/f_afdistat.hpp"
#include "ui/windows/f_afdiste.hpp"
#include "ui/windows/f_infbus.hpp"
#include "ui/windows/f_infptn.hpp"
#include "ui/windows/f_inftram.hpp"
#include "ui/windows/f_infveh.hpp"
#include "ui/windows/f_rech.hpp"
#include "vue/reseau_anneau.hpp"

namespace ormelune_tests {
namespace {

using namespace ormelune_ui;
using ormelune_core::ormelune;
using ormelune_vue::genre_recherche;

const QString VILLE_TRANSPORTS = QStringLiteral(ORMELUNE_SOURCE "/examples/ville-transports.orw");
// Blank start of the details frame's title, which leaves room for the radio button placed over the
// caption. A title is these 27 spaces alone when the cell has nothing to show; otherwise they are
// followed by reference(...) and one closing space.
const QString ESPACES(27, QLatin1Char(' '));

// « %2.2d » : deux chiffres au moins.
QString deux(int n) { return QString::asprintf("%2.2d", n); }
// The number is written as it is, while both coordinates go through deux: reference(3, 5, 12)
// gives "3 (05, 12)". Number 0 is accepted too and stands for the depot in the bus window.
QString reference(int numero, int colonne, int ligne) {
    return QStringLiteral("%1 (%2, %3)").arg(numero).arg(deux(colonne), deux(ligne));
}

// Fixture shared by the tests below: it loads the transport city under a French default locale,
// then lets a test start the game from the window and give out the turns itself, through battement
// or straight through the core.
class FenetresInfo : public PartieDeTest {
protected:
    FenetresInfo() : PartieDeTest("ville-transports.orw") {}
    // A default-constructed QLocale copies the default locale of that moment. The member is built
    // with the fixture, before SetUp installs French, so it holds the value TearDown has to put
    // back.
    QLocale locale_precedente;

    // The locale must be changed before the base set-up runs: a QLocale built by default keeps the
    // locale in force at its creation, so an object made earlier would still format with the
    // former decimal separator.
    void SetUp() override {
        // Les pourcentages prennent le séparateur décimal du système : une virgule ici.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        PartieDeTest::SetUp();
    }
    // Undone in the reverse order of SetUp: the base is torn down while French is still the
    // default, and the former locale comes back last, so the next test starts from it.
    void TearDown() override {
        PartieDeTest::TearDown();
        QLocale::setDefault(locale_precedente);
    }

    // Looked up through the window at each call rather than stored, so a test that swaps the
    // network with remplacer_par does not go on using a reference to the former one.
    ormelune& r() { return f().reseau(); }
    QPoint courante() { return f().DrawGridSimul->case_courante(); }

    // La partie démarre depuis la fenêtre ; ses tours sont ensuite donnés un à un.
    void demarrer() {
        // Goes through the button's own handler, so the window starts the game by its usual path.
        // The timer is checked, then stopped at once: from there a turn happens when the test asks
        // for it, and values read between two turns stay comparable.
        f().ToolButtonMarcheClick();
        ASSERT_TRUE(f().TimerSimul->isActive());
        f().TimerSimul->stop();
    }
    // Des tours par le cœur, pour avancer vite : la fenêtre reçoit tout de même chaque fin de tour.
    template <typename Condition>
    bool avancer_jusqu_a(Condition condition, int maximum) {
        // The condition is tested before each turn, so one that already holds costs no turn, and
        // at most maximum turns are run. With maximum at 50, a condition that never holds is
        // evaluated 51 times.
        for (int i = 0; i < maximum; ++i) {
            if (condition()) return true;
            ormelune_core::executer_tour(r());
        }
        // The last turn of the loop has not been examined yet; without this final test, a
        // condition met exactly on turn number maximum would be reported as a failure.
        return condition();
    }
    static QString texte(QLabel* l) { return l->text(); }
};

// Le texte attendu d'un pourcentage, mis en forme par Qt avec le séparateur de la locale.
QString pourcentage(double valeur) { return QLocale().toString(valeur, 'f', 3) + QLatin1Char('%'); }

// Each table row ties a menu entry to its window, its title and its help context. The round opens,
// closes, reopens and hides the window through these, checking at each step that the tick follows
// visibility. The distance windows are titled with a single space here, as no game has filled
// them.
TEST_F(FenetresInfo, chaque_rubrique_montre_sa_fenetre_qui_la_coche_tant_qu_elle_est_visible) {
    const struct {
        QAction* rubrique;
        QWidget* fenetre;
        const char* titre;
        int contexte;
    } cas[] = {
        {f().RubriqueInfosVehicule, frmInfosVehicule, "Propriétés du véhicule", 66},
        {f().RubriqueInfosBus, frmInfosBus, "Propriétés du bus", 671},
        {f().RubriqueInfosTram, frmInfosTram, "Propriétés du tram", 672},
        {f().RubriqueInfosPieton, frmInfosPieton, "Propriétés du piéton", 68},
        {f().RubriqueRechercher, frmRecherche, "Recherche", 65},
        {f().RubriqueInfosDistancesEtapes, frmAffDistEtapes, " ", 63},
        {f().RubriqueInfosDistancesArretsBus, frmAffDistArretsBus, " ", 641},
        {f().RubriqueInfosDistancesArretsTram, frmAffDistArretsTram, " ", 642},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.titre);
        ASSERT_TRUE(c.fenetre);
        EXPECT_FALSE(c.fenetre->isVisible());
        // Enabled by hand, so that the check bears on the link between entry and window and not on
        // whether the current cell makes the entry available.
        c.rubrique->setEnabled(true);
        c.rubrique->trigger();
        EXPECT_TRUE(c.fenetre->isVisible());
        EXPECT_TRUE(c.rubrique->isChecked());
        EXPECT_EQ(c.fenetre->windowTitle(), QString::fromUtf8(c.titre));
        // Two ways to reach the help context: a window with a help button is clicked and the last
        // context received by the test's help is read; one without a button carries the number in
        // its HelpContext property.
        if (auto* b = c.fenetre->findChild<QPushButton*>(QStringLiteral("ButtonAide"))) {
            b->click();
            // back() on an empty vector is undefined, so the test must stop here if the click
            // asked for no help.
            ASSERT_FALSE(aide.contextes.empty());
            EXPECT_EQ(aide.contextes.back(), c.contexte);
        } else {
            EXPECT_EQ(c.fenetre->property("HelpContext").toInt(), c.contexte);
        }
        // La page d'aide existe et n'est pas le sommaire.
        EXPECT_NE(page_du_contexte(c.contexte), "sommaire.html");
        EXPECT_FALSE(texte_page(page_du_contexte(c.contexte)).trimmed().isEmpty());
        // Fermée par sa case de fermeture : la rubrique se décoche.
        c.fenetre->close();
        EXPECT_FALSE(c.rubrique->isChecked());
        // The two triggers show that the entry is a toggle: the first reopens the window that was
        // just closed, the second hides it. The round thus ends with its window out of the way of
        // the next one.
        c.rubrique->trigger();
        EXPECT_TRUE(c.fenetre->isVisible());
        c.rubrique->trigger();
        EXPECT_FALSE(c.fenetre->isVisible());
    }
    // « &Rechercher » : la rubrique et son bouton ne font qu'un.
    f().RubriqueRechercher->trigger();
    EXPECT_TRUE(f().bouton(f().RubriqueRechercher)->isChecked());
    // Third way to close, after the close box and the entry itself: the window's own button must
    // also release the toolbar button and untick the entry.
    frmRecherche->ButtonAnnuler->click();
    EXPECT_FALSE(f().bouton(f().RubriqueRechercher)->isChecked());
    EXPECT_FALSE(f().RubriqueRechercher->isChecked());
}

TEST_F(FenetresInfo, une_case_vide_montre_aucun_vehicule_et_cache_les_details) {
    cliquer_case(1, 1);
    f().RubriqueInfosVehicule->trigger();
    TfrmInfosVehicule* w = frmInfosVehicule;
    EXPECT_EQ(texte(w->LabelCoordonnees), "01, 01");
    // Blanks alone: the place where a number and coordinates would stand stays empty, and the
    // radio button shown over it supplies the text.
    EXPECT_EQ(w->GroupBoxDetails->title(), ESPACES);
    EXPECT_TRUE(w->RadioButtonAucun->isVisible());
    EXPECT_TRUE(w->RadioButtonAucun->isChecked());
    // Checked but disabled: the radio button serves as a label here, not as a choice for the user.
    EXPECT_FALSE(w->RadioButtonAucun->isEnabled());
    EXPECT_EQ(w->RadioButtonAucun->text(), "Aucun véhicule");
    EXPECT_FALSE(w->RadioButtonNumero->isVisible());
    for (QLabel* l : w->Legendes) EXPECT_FALSE(l->isVisible()) << l->objectName().toStdString();
    for (QLabel* l : w->Valeurs) EXPECT_FALSE(l->isVisible()) << l->objectName().toStdString();
    // Le bouton radio est posé sur la légende du cadre, au-dessus des lignes de détails.
    EXPECT_LT(w->RadioButtonAucun->geometry().bottom(), w->Legendes.front()->geometry().top());
    // Suivre le véhicule d'une case qui n'en a pas ne fait rien.
    f().RubriqueSuivreCeVehicule->setEnabled(true);
    f().RubriqueSuivreCeVehicule->trigger();
    EXPECT_FALSE(frmRecherche->isVisible());
}

TEST_F(FenetresInfo, une_voiture_tout_juste_sortie_puis_suivie_jusqu_a_son_arrivee) {
    demarrer();
    // Elements are numbered from 1 and stored from 0, so etapes[0] is stage 1; this is why its
    // number is written as 1 in the departure label further down.
    const ormelune_core::etape& depart = r().etapes[0];
    cliquer_case(depart.abscisse, depart.ordonnee);
    f().RubriqueInfosVehicule->trigger();
    TfrmInfosVehicule* w = frmInfosVehicule;
    // La fenêtre se rafraîchit à la fin de chaque tour, avant que le numéro du tour n'avance.
    int n = 0;
    // Stops at the first turn where the window shows a vehicle with 0 elapsed turns, which rules
    // out one merely passing over the stage's cell. The number is then read from the cell itself;
    // 0 means that nothing suitable has come out within 100 turns.
    for (int i = 0; i < 100 && n == 0; ++i) {
        battement();
        if (w->RadioButtonNumero->isVisible() && texte(w->LabelTours) == "0")
            n = r().cellule(depart.abscisse, depart.ordonnee).num_vehicule;
    }
    ASSERT_NE(n, 0) << "aucune voiture n'est sortie de l'étape 1";
    // A reference, not a copy: it sees the car move turn after turn. It holds as long as the
    // vector of vehicles is not resized.
    const ormelune_core::vehicule& c = r().vehicules[std::size_t(n - 1)];
    EXPECT_EQ(w->GroupBoxDetails->title(), ESPACES + reference(n, depart.abscisse, depart.ordonnee) + ' ');
    EXPECT_EQ(texte(w->LabelCoordonnees), deux(depart.abscisse) + ", " + deux(depart.ordonnee));
    // The window was filled before the turn number advanced, so a car shown as leaving at turn 11
    // is checked when tour is already 12.
    EXPECT_EQ(texte(w->LabelTourSortie), QString::number(r().tour - 1));
    EXPECT_EQ(texte(w->LabelParcours), "0");
    EXPECT_EQ(texte(w->LabelAttente), "0,000%");
    EXPECT_EQ(texte(w->LabelParcoursEffectue), "0,000%");
    EXPECT_EQ(texte(w->LabelEtapeDepart), reference(1, depart.abscisse, depart.ordonnee));
    const ormelune_core::etape& arrivee = r().etapes[std::size_t(c.etape_arrivee - 1)];
    EXPECT_EQ(texte(w->LabelEtapeArrivee), reference(c.etape_arrivee, arrivee.abscisse, arrivee.ordonnee));
    // Both tables are indexed by niveau_priorite, which must stay between 0 and 2: black goes with
    // "Normal", red with "Urgences", blue with "Police".
    const QColor couleurs[] = {Qt::black, Qt::red, Qt::blue};
    const char* niveaux[] = {"Normal", "Urgences", "Police"};
    EXPECT_EQ(texte(w->LabelNivPriorite), niveaux[c.niveau_priorite]);
    EXPECT_EQ(w->LabelNivPriorite->palette().color(QPalette::WindowText), couleurs[c.niveau_priorite]);
    // The numerator cycles with the vehicle's number. With 3 speeds, vehicle 1 shows 1/3, vehicle
    // 3 shows 3/3 and vehicle 4 is back to 1/3; taking 1 off before the modulo and adding it after
    // keeps the result between 1 and 3.
    EXPECT_EQ(texte(w->LabelVitesse), QStringLiteral("%1/%2").arg((n - 1) % r().nb_vitesses + 1).arg(r().nb_vitesses));

    // « Suivre ce véhicule » : la recherche le retrouve à chaque tour et la fenêtre le suit.
    f().RubriqueSuivreCeVehicule->trigger();
    ASSERT_TRUE(frmRecherche->isVisible());
    EXPECT_TRUE(frmRecherche->RadioButtonVehicule->isChecked());
    EXPECT_EQ(frmRecherche->CSpinEditVehicule->value(), n);
    EXPECT_EQ(frmRecherche->texte_etat(),
              QStringLiteral("Véhicule n°%1 trouvé en (%2, %3)").arg(n).arg(depart.abscisse).arg(depart.ordonnee));
    bool pourcentage_decimal_vu = false;
    QPoint derniere = courante();
    // Follows the car until it is no longer placed, with 400 turns as a limit. The current cell is
    // noted before each turn, so when the car disappears derniere still holds the last place where
    // it was seen.
    for (int i = 0; i < 400 && ormelune::est_place(c); ++i) {
        derniere = courante();
        battement();
        // The car may arrive during this very turn. Its coordinates no longer designate a cell
        // then, so the checks below must be skipped.
        if (!ormelune::est_place(c)) break;
        ASSERT_EQ(courante(), QPoint(c.abscisse, c.ordonnee));
        EXPECT_EQ(frmRecherche->texte_etat(),
                  QStringLiteral("Véhicule n°%1 trouvé en (%2, %3)").arg(n).arg(c.abscisse).arg(c.ordonnee));
        ASSERT_EQ(w->GroupBoxDetails->title(), ESPACES + reference(n, c.abscisse, c.ordonnee) + ' ');
        // Vu juste après le tour : les tours écoulés se comptent au numéro de ce tour.
        const int E = r().tour - 1 - c.tour_sortie;
        EXPECT_EQ(texte(w->LabelTours), QString::number(E));
        EXPECT_EQ(texte(w->LabelParcours), QString::number(c.distance));
        // Share of the elapsed turns in which the car did not advance: with 8 turns and a distance
        // of 6, (8 - 6) * 100 / 8 gives "25,000%". At 0 turns the division has no meaning, so the
        // fixed text is expected.
        EXPECT_EQ(texte(w->LabelAttente), E == 0 ? QStringLiteral("0,000%") : pourcentage((E - c.distance) * 100.0 / E));
        // The value is not computed again here; the pattern checks its form, digits, a comma and
        // three decimals.
        const QString effectue = texte(w->LabelParcoursEffectue);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+,\\d{3}%$")).match(effectue).hasMatch())
            << effectue.toStdString();
        // Remembers whether a figure with a real fractional part was met at least once. Without
        // it, a percentage cut to a whole number would still satisfy the pattern, as "37,000%"
        // does.
        pourcentage_decimal_vu = pourcentage_decimal_vu || !effectue.endsWith(QLatin1String(",000%"));
    }
    // Tells the two ways out of the loop apart: an arrival, or 400 turns used up with the car
    // still on the road.
    ASSERT_FALSE(ormelune::est_place(c)) << "la voiture n'est pas arrivée";
    EXPECT_TRUE(pourcentage_decimal_vu);
    // Arrivée : elle n'a plus de case, la case courante reste où elle a été vue la dernière fois.
    EXPECT_EQ(frmRecherche->texte_etat(), QStringLiteral("Véhicule n°%1 non utilisé").arg(n));
    EXPECT_EQ(courante(), derniere);
}

TEST_F(FenetresInfo, la_queue_d_un_bus_le_montre_et_la_fenetre_du_tram_ne_suit_pas_les_clics) {
    demarrer();
    // Un bus qui n'a encore servi aucun arrêt et dont la queue est déjà sur la route.
    const ormelune_core::bus* b = nullptr;
    int qx = 0, qy = 0;
    ASSERT_TRUE(avancer_jusqu_a(
        [&] {
            for (const ormelune_core::bus& x : r().les_bus) {
                // Only a bus on the road that has served no stop qualifies, since the label of the
                // last stop is expected to name the depot instead.
                if (!ormelune::est_place(x) || x.dernier_arret != 0) continue;
                // The tail lies one cell behind the head, on the side opposite to the direction of
                // entry. The cell must carry this bus's own number, which rejects a bus whose tail
                // is not yet out. qx and qy are also written for rejected buses, so they count
                // only once the condition has returned true.
                const int d = ormelune_core::opposee(x.direction_entree);
                qx = ormelune_core::colonne_voisine(x.abscisse, d);
                qy = ormelune_core::ligne_voisine(x.ordonnee, d);
                if (r().cellule(qx, qy).num_bus == x.numero) {
                    b = &x;
                    return true;
                }
            }
            return false;
        },
        50));

    f().RubriqueInfosTram->trigger();
    // Noted before the click on the bus, to prove afterwards that this click left the tram window
    // alone.
    const QString tram_avant = texte(frmInfosTram->LabelCoordonnees);
    f().RubriqueInfosBus->trigger();
    cliquer_case(qx, qy);
    TfrmInfosBus* w = frmInfosBus;
    // The coordinates label names the cell clicked, here the tail, while the title just below
    // gives the position of the head: two different cells for one and the same bus.
    EXPECT_EQ(texte(w->LabelCoordonnees), deux(qx) + ", " + deux(qy));
    EXPECT_TRUE(w->RadioButtonNumero->isVisible());
    EXPECT_EQ(w->RadioButtonNumero->text(), "Bus n°");
    EXPECT_EQ(w->GroupBoxDetails->title(), ESPACES + reference(b->numero, b->abscisse, b->ordonnee) + ' ');
    EXPECT_EQ(texte(w->LabelNumeroLigne), QString::number(b->num_ligne));
    // Aucun arrêt servi : le dépôt en tient lieu.
    EXPECT_EQ(texte(w->LabelDernierArret), reference(0, r().depot.abscisse, r().depot.ordonnee) +
                                               QStringLiteral("  jusqu'au tour %1").arg(b->tour_sortie_depot));
    const ormelune_core::arret& prochain = r().arrets_bus[std::size_t(b->prochain_arret - 1)];
    EXPECT_EQ(texte(w->LabelProchainArret), reference(b->prochain_arret, prochain.abscisse, prochain.ordonnee) +
                                                QStringLiteral(" depuis le tour %1").arg(b->tour_depart_arret));
    EXPECT_EQ(texte(w->LabelTourSortie), QString::number(b->tour_sortie_depot));
    EXPECT_EQ(texte(w->LabelNbPersonnes), QString::number(b->nb_personnes));
    // For a bus the numerator is 1 whatever its number, unlike a car, whose numerator depends on
    // it.
    EXPECT_EQ(texte(w->LabelVitesse), QStringLiteral("1/%1").arg(r().nb_vitesses));
    // Le clic ne rafraîchit pas la fenêtre du tram ; la fin du tour, si.
    EXPECT_EQ(texte(frmInfosTram->LabelCoordonnees), tram_avant);
    battement();
    EXPECT_EQ(texte(frmInfosTram->LabelCoordonnees), deux(qx) + ", " + deux(qy));

    // Un tram : sa ligne se lit en lettre.
    const ormelune_core::tram& t = r().trams[1];
    ASSERT_TRUE(ormelune::est_place(t));
    cliquer_case(t.abscisse, t.ordonnee);
    // A click does not refresh this window, so a turn has to end before the tram's details can be
    // read.
    battement();
    EXPECT_TRUE(frmInfosTram->RadioButtonNumero->isVisible());
    EXPECT_EQ(texte(frmInfosTram->LabelNumeroLigne), QString(QChar(u'A' + t.num_ligne - 1)));
    EXPECT_EQ(texte(frmInfosTram->LabelTours), QString::number(r().tour - 1));
    // « Ce &tram » n'a pas d'action : la recherche ne s'ouvre pas.
    f().RubriqueSuivreCeTram->setEnabled(true);
    f().RubriqueSuivreCeTram->trigger();
    EXPECT_FALSE(frmRecherche->isVisible());
    EXPECT_FALSE(f().RubriqueRechercher->isChecked());
}

TEST_F(FenetresInfo, un_pieton_monte_dans_un_bus_est_suivi_par_la_recherche_et_sa_fenetre) {
    demarrer();
    int p = 0;
    ASSERT_TRUE(avancer_jusqu_a(
        [&] {
            // There is no early exit: when several pedestrians are aboard, the last one in the
            // list is kept. Any of them suits the test.
            for (const ormelune_core::pieton& x : r().pietons)
                if (x.num_bus != 0) p = x.numero;
            return p != 0;
        },
        800))
        << "aucun piéton n'est monté dans un bus";
    f().RubriqueInfosPieton->trigger();
    f().RubriqueRechercher->trigger();
    frmRecherche->RadioButtonPieton->click();
    frmRecherche->CSpinEditPieton->setValue(p);
    const ormelune_core::pieton& x = r().pietons[std::size_t(p - 1)];
    // The bus is found again through x.num_bus at each call, so the check stays right as the bus
    // moves. The pedestrian must be aboard: with num_bus at 0 the index would fall outside the
    // vector.
    const auto verifier = [&] {
        const ormelune_core::bus& b = r().les_bus[std::size_t(x.num_bus - 1)];
        EXPECT_EQ(frmRecherche->texte_etat(), QStringLiteral("Piéton n°%1 trouvé dans le bus n°%2 (%3, %4)")
                                                  .arg(p)
                                                  .arg(b.numero)
                                                  .arg(b.abscisse)
                                                  .arg(b.ordonnee));
        EXPECT_EQ(courante(), QPoint(b.abscisse, b.ordonnee));
        TfrmInfosPieton* w = frmInfosPieton;
        EXPECT_EQ(w->GroupBoxDetails->title(), ESPACES + reference(p, b.abscisse, b.ordonnee) + ' ');
        EXPECT_EQ(texte(w->LabelPosition), "Dans un bus");
        EXPECT_EQ(texte(w->LabelSituation), x.arret_demande ? "Descend au prochain arrêt" : "Attend dans le bus");
        EXPECT_EQ(texte(w->LabelBus), reference(b.numero, b.abscisse, b.ordonnee));
        // The distance is halved and shown with one decimal: 3 gives "1,5".
        EXPECT_EQ(texte(w->LabelParcours), QLocale().toString(x.distance * 0.5, 'f', 1));
    };
    verifier();
    // Les tours suivants, tant qu'il roule : la case courante suit le bus, la fenêtre garde le piéton.
    int suivis = 0;
    for (int i = 0; i < 20; ++i) {
        battement();
        // Must come before verifier, which cannot be called once the pedestrian has got off.
        if (x.num_bus == 0) break;
        SCOPED_TRACE(i);
        verifier();
        ++suivis;
    }
    // Without a turn followed aboard, the loop would have checked nothing beyond the starting
    // position.
    EXPECT_GT(suivis, 0);
}

TEST_F(FenetresInfo, la_recherche_trouve_chaque_genre_et_dit_ce_qui_n_est_pas_place) {
    demarrer();
    for (int i = 0; i < 5; ++i) battement();
    f().RubriqueRechercher->trigger();
    TfrmRecherche* w = frmRecherche;
    // Number of the first element that is placed, or not placed, as asked; 0 when there is none.
    // As numbering starts at 1, 0 cannot be mistaken for an element.
    const auto numeros = [](const auto& tableau, bool place) {
        for (const auto& e : tableau)
            if (ormelune::est_place(e) == place) return e.numero;
        return 0;
    };
    // One kind to search for: a number that must be found, one that must not be (0 to leave that
    // part out), the two messages, and a function that reads the position from the network when
    // the check is made.
    struct genre {
        genre_recherche g;
        int place, non_place;
        QString trouve, non_utilise;
        std::function<QPoint(int)> position;
    };
    // Stages, stops and the tram use fixed numbers, which the loaded city must contain. For
    // lights, vehicles, pedestrians and buses the number is looked up, because which ones are
    // placed depends on the turns already played.
    const std::vector<genre> cas{
        {genre_recherche::etape, 2, 0, "Etape n°%1 trouvée en (%2, %3)", "",
         [&](int n) { return QPoint(r().etapes[n - 1].abscisse, r().etapes[n - 1].ordonnee); }},
        {genre_recherche::feu, numeros(r().feux, true), numeros(r().feux, false), "Feu n°%1 trouvé en (%2, %3)",
         "Feu n°%1 non utilisé", [&](int n) { return QPoint(r().feux[n - 1].abscisse, r().feux[n - 1].ordonnee); }},
        {genre_recherche::vehicule, numeros(r().vehicules, true), 0, "Véhicule n°%1 trouvé en (%2, %3)", "",
         [&](int n) { return QPoint(r().vehicules[n - 1].abscisse, r().vehicules[n - 1].ordonnee); }},
        {genre_recherche::pieton, numeros(r().pietons, true), 0, "Piéton n°%1 trouvé en (%2, %3)", "",
         [&](int n) { return QPoint(r().pietons[n - 1].abscisse, r().pietons[n - 1].ordonnee); }},
        {genre_recherche::arret_bus, 8, 0, "Arrêt de bus n°%1 trouvé en (%2, %3)", "",
         [&](int n) { return QPoint(r().arrets_bus[n - 1].abscisse, r().arrets_bus[n - 1].ordonnee); }},
        {genre_recherche::bus, numeros(r().les_bus, true), numeros(r().les_bus, false), "Bus n°%1 trouvé en (%2, %3)",
         "Bus n°%1 au dépôt", [&](int n) { return QPoint(r().les_bus[n - 1].abscisse, r().les_bus[n - 1].ordonnee); }},
        {genre_recherche::arret_tram, 6, 0, "Arrêt de tram n°%1 trouvé en (%2, %3)", "",
         [&](int n) { return QPoint(r().arrets_tram[n - 1].abscisse, r().arrets_tram[n - 1].ordonnee); }},
        {genre_recherche::tram, 2, 0, "Tram n°%1 trouvé en (%2, %3)", "",
         [&](int n) { return QPoint(r().trams[n - 1].abscisse, r().trams[n - 1].ordonnee); }},
    };
    for (const genre& c : cas) {
        SCOPED_TRACE(c.trouve.toStdString());
        ASSERT_NE(c.place, 0);
        EXPECT_EQ(w->champ(c.g)->maximum(), ormelune_vue::compte_elements(r(), c.g));
        // The click selects the kind and already runs a search with the number in the field. This
        // matters if the field holds c.place beforehand: QSpinBox emits no valueChanged for an
        // unchanged value.
        w->bouton(c.g)->click();
        EXPECT_TRUE(w->champ(c.g)->isEnabled());
        EXPECT_FALSE(w->CSpinEditX->isEnabled());
        w->champ(c.g)->setValue(c.place);
        const QPoint p = c.position(c.place);
        EXPECT_EQ(w->texte_etat(), c.trouve.arg(c.place).arg(p.x()).arg(p.y()));
        EXPECT_EQ(courante(), p);
        if (c.non_place != 0) {
            w->champ(c.g)->setValue(c.non_place);
            EXPECT_EQ(w->texte_etat(), c.non_utilise.arg(c.non_place));
            // An element that exists without being placed changes the message but not the current
            // cell, which stays on the one found just before.
            EXPECT_EQ(courante(), p);
        }
    }
    // Les coordonnées : la case courante va aux deux valeurs d'un coup, la barre d'état se vide.
    w->RadioButtonCoordonnees->click();
    {
        // With signals blocked, the first setValue cannot send the current cell to a new X paired
        // with the old Y. The blockers end with the braces, before the clicks that follow.
        const QSignalBlocker x(w->CSpinEditX), y(w->CSpinEditY);
        w->CSpinEditX->setValue(40);
        w->CSpinEditY->setValue(30);
    }
    // The coordinates button is already checked, so clicking it again would change nothing; going
    // through another kind makes it switch on again and apply both values together.
    w->RadioButtonVehicule->click();
    w->RadioButtonCoordonnees->click();
    EXPECT_EQ(courante(), QPoint(40, 30));
    EXPECT_EQ(w->texte_etat(), "");
    EXPECT_TRUE(w->CSpinEditX->isEnabled());
    EXPECT_FALSE(w->CSpinEditVehicule->isEnabled());
}

TEST_F(FenetresInfo, des_numeros_au_dela_du_reseau_courant_donnent_le_message_d_absence) {
    f().RubriqueRechercher->trigger();
    TfrmRecherche* w = frmRecherche;
    EXPECT_EQ(w->CSpinEditVehicule->maximum(), r().nb_vehicules);
    EXPECT_EQ(w->CSpinEditEtape->maximum(), r().nb_etapes);
    // Sans partie, ni bus ni tram : leur champ ne va pas au-delà de 1.
    EXPECT_EQ(w->CSpinEditBus->maximum(), 1);
    // Un réseau vide remplace la ville ; la fenêtre a gardé ses bornes.
    remplacer_par(std::make_unique<ormelune>(false));
    const struct {
        genre_recherche g;
        const char* absent;
    } cas[] = {
        {genre_recherche::etape, "Aucune étape définie ou n° incorrect"},
        {genre_recherche::feu, "Aucun feu défini ou n° incorrect"},
        {genre_recherche::vehicule, "Aucun véhicule défini ou n° incorrect"},
        {genre_recherche::pieton, "Aucun piéton défini ou n° incorrect"},
        {genre_recherche::arret_bus, "Aucun arrêt de bus défini ou n° incorrect"},
        {genre_recherche::bus, "Aucun bus défini ou n° incorrect"},
        {genre_recherche::arret_tram, "Aucun arrêt de tram défini ou n° incorrect"},
        {genre_recherche::tram, "Aucun tram défini ou n° incorrect"},
    };
    // Read after the network has been replaced, so that a difference found below can come only
    // from the searches.
    const QPoint avant = courante();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.absent);
        // The upper bound dates from the former city. As the new network is empty, even a field
        // limited to 1 gives a number beyond it.
        w->champ(c.g)->setValue(w->champ(c.g)->maximum());
        w->bouton(c.g)->click();
        EXPECT_EQ(w->texte_etat(), QString::fromUtf8(c.absent));
        EXPECT_EQ(courante(), avant);
    }
}

TEST_F(FenetresInfo, la_recherche_se_preremplit_depuis_la_case_courante_sans_la_bouger) {
    // Une case qui ne porte qu'un feu.
    QPoint feu(-1, -1);
    int numero = 0;
    // Both loops also test numero, so the first suitable cell ends the whole search and its
    // coordinates are not overwritten.
    for (int x = 0; x < ormelune_core::NB_COLONNES && numero == 0; ++x)
        for (int y = 0; y < ormelune_core::NB_LIGNES && numero == 0; ++y) {
            const ormelune_core::voie& v = r().cellule(x, y);
            int feux = 0;
            for (int d = 1; d <= 4; ++d) feux += v.feu_de(d) != 0;
            // Exactly one light, and neither a stage nor a stop on the cell, so that the light is
            // the one element of these kinds the search can be filled from.
            if (feux == 1 && v.num_etape == 0 && v.num_arret_bus == 0 && v.num_arret_tram == 0) {
                feu = QPoint(x, y);
                // Three of the four values are 0, so the sum is the number of the single light: 0
                // + 7 + 0 + 0 gives 7.
                for (int d = 1; d <= 4; ++d) numero += v.feu_de(d);
            }
        }
    ASSERT_NE(numero, 0);
    cliquer_case(feu.x(), feu.y());
    f().RubriqueRechercher->trigger();
    TfrmRecherche* w = frmRecherche;
    EXPECT_EQ(w->CSpinEditX->value(), feu.x());
    EXPECT_EQ(w->CSpinEditY->value(), feu.y());
    EXPECT_EQ(w->CSpinEditFeu->value(), numero);
    EXPECT_EQ(w->texte_etat(), QStringLiteral("Feu n°%1 trouvé en (%2, %3)").arg(numero).arg(feu.x()).arg(feu.y()));
    EXPECT_EQ(courante(), feu);
}

// Replaces the city by a small ring network whose distances are computed directly, so the expected
// grids can be written out by hand without starting a game.
class DistancesInfo : public FenetresInfo {
protected:
    void SetUp() override {
        FenetresInfo::SetUp();
        auto anneau = anneau_distances();
        // Computed while the test still owns the ring: after the move that follows, the pointer is
        // null.
        calculer_distances_anneau(*anneau);
        remplacer_par(std::move(anneau));
    }
    static QStringList rangee(fenetre_distances* w, int ligne) {
        QStringList l;
        for (int c = 0; c < w->StringGridDistances->columnCount(); ++c) {
            QTableWidgetItem* item = w->StringGridDistances->item(ligne, c);
            // A missing item reads as an empty string. The tests distinguish it from five blanks,
            // which mean that the exit exists but has no distance to show.
            l << (item ? item->text() : QString());
        }
        return l;
    }
};

TEST_F(DistancesInfo, la_case_a_quatre_sorties_montre_trois_fleches_ses_distances_et_les_couloirs_de_bus) {
    cliquer_case(2, 0);
    f().RubriqueInfosDistancesEtapes->trigger();
    TfrmAffDistEtapes* w = frmAffDistEtapes;
    EXPECT_EQ(w->windowTitle(), "Etapes (2, 0)");
    ASSERT_EQ(w->StringGridDistances->rowCount(), 3);
    ASSERT_EQ(w->StringGridDistances->columnCount(), 4);
    // A header and two stages make three rows of 21: 63 + 43 = 106, less the height of title and
    // frame, which height() does not count.
    EXPECT_EQ(w->height(), 3 * 21 + 43 - ormelune_vue::HAUTEUR_TITRE_ET_CADRE);
    EXPECT_EQ(w->CheckBoxCouloirsBus->text(), "Avec couloirs de bus");
    // La quatrième sortie (Ouest) tombe hors des quatre colonnes de la grille.
    EXPECT_EQ(rangee(w, 0), (QStringList{"", "   ↑", "   →", "   ↓"}));
    // The figures are aligned to the right over five characters, hence "    1" here and "   10"
    // once the bus lanes are counted. The first column is the stage's number, not a distance.
    EXPECT_EQ(rangee(w, 1), (QStringList{"    1", "     ", "     ", "     "}));
    EXPECT_EQ(rangee(w, 2), (QStringList{"    2", "     ", "    4", "     "}));
    w->CheckBoxCouloirsBus->click();
    // Stage 1 can be reached eastwards only through bus lanes: its distance of 10 appears with the
    // box ticked and goes away when it is unticked.
    EXPECT_EQ(rangee(w, 1), (QStringList{"    1", "     ", "   10", "     "}));
    w->CheckBoxCouloirsBus->click();
    EXPECT_EQ(rangee(w, 1), (QStringList{"    1", "     ", "     ", "     "}));

    f().RubriqueInfosDistancesArretsBus->setEnabled(true);
    f().RubriqueInfosDistancesArretsBus->trigger();
    EXPECT_EQ(frmAffDistArretsBus->windowTitle(), "Arrêts de bus (2, 0)");
    EXPECT_EQ(frmAffDistArretsBus->height(), 3 * 21 + 26 - ormelune_vue::HAUTEUR_TITRE_ET_CADRE);
    EXPECT_EQ(rangee(frmAffDistArretsBus, 1), (QStringList{"    1", "     ", "    5", "     "}));
    EXPECT_EQ(rangee(frmAffDistArretsBus, 2), (QStringList{"    2", "     ", "     ", "     "}));

    // Un clic suit la case courante : une case sans route n'a que ses numéros.
    cliquer_case(2, 1);
    EXPECT_EQ(w->windowTitle(), "Etapes (2, 1)");
    EXPECT_EQ(rangee(w, 0), (QStringList{"", "", "", ""}));
    EXPECT_EQ(rangee(w, 2), (QStringList{"    2", "", "", ""}));
    // Pendant que la boîte des feux choisit des feux sur la grille, les distances ne suivent pas.
    f().SelectionProchainsVerts = true;
    cliquer_case(2, 0);
    EXPECT_EQ(w->windowTitle(), "Etapes (2, 1)");
    f().SelectionProchainsVerts = false;
    // Once the flag is lowered, the next click is followed again; the window goes straight from
    // (2, 1) to (2, 2), without having shown (2, 0).
    cliquer_case(2, 2);
    EXPECT_EQ(w->windowTitle(), "Etapes (2, 2)");
}

TEST_F(DistancesInfo, les_arrets_de_tram_ont_cinq_colonnes_et_rien_ne_s_affiche_avant_le_calcul) {
    cliquer_case(2, 5);
    f().RubriqueInfosDistancesArretsTram->setEnabled(true);
    f().RubriqueInfosDistancesArretsTram->trigger();
    TfrmAffDistArretsTram* w = frmAffDistArretsTram;
    EXPECT_EQ(w->windowTitle(), "Arrêts de tram (2, 5)");
    ASSERT_EQ(w->StringGridDistances->columnCount(), 5);
    EXPECT_EQ(rangee(w, 0), (QStringList{"", "   →", "   ←", "", ""}));
    // East leads to stop 1 at a distance of 3; West is an exit without a distance, shown as five
    // blanks; the last two columns have no exit and stay empty.
    EXPECT_EQ(rangee(w, 1), (QStringList{"    1", "    3", "     ", "", ""}));
    w->close();

    // Un réseau sans partie : la grille reste vide et le titre ne change pas.
    remplacer_par(anneau_distances());
    w->show();
    EXPECT_EQ(w->windowTitle(), "Arrêts de tram (2, 5)");
    EXPECT_EQ(rangee(w, 1), (QStringList{"", "", "", "", ""}));
}

TEST_F(DistancesInfo, onze_etapes_font_une_fenetre_de_hauteur_fixe_qui_defile) {
    // Done before the window opens, as its rows and height are checked right after it is shown.
    r().redimensionner_etapes(11);
    f().RubriqueInfosDistancesEtapes->setEnabled(true);
    f().RubriqueInfosDistancesEtapes->trigger();
    EXPECT_EQ(frmAffDistEtapes->StringGridDistances->rowCount(), 12);
    // The height no longer follows the number of rows: the formula of the small grid would give 12
    // * 21 + 43 = 295, whereas 300 is expected.
    EXPECT_EQ(frmAffDistEtapes->height(), 300 - ormelune_vue::HAUTEUR_TITRE_ET_CADRE);
}

}  // namespace
}  // namespace ormelune_tests

namespace ormelune_tests {
namespace {

// Deux fenêtres ouvertes l'une après l'autre ne s'empilent pas : la seconde se pose ailleurs
// que sur la première, dans l'écran ; une fenêtre qui change de taille en s'affichant y reste.
TEST_F(FenetresInfo, deux_fenetres_ouvertes_l_une_apres_l_autre_ne_se_recouvrent_pas) {
    const QRect ecran = f().screen()->availableGeometry();
    f().RubriqueInfosVehicule->setEnabled(true);
    f().RubriqueInfosVehicule->trigger();
    f().RubriqueInfosBus->setEnabled(true);
    f().RubriqueInfosBus->trigger();
    // Pending events are handled before the frames are read, so that the comparison uses the
    // positions finally taken by the windows.
    attendre();
    // frameGeometry includes the title bar and borders, so two windows whose contents are apart
    // but whose frames overlap would still be caught.
    const QRect vehicule = frmInfosVehicule->frameGeometry();
    const QRect bus = frmInfosBus->frameGeometry();
    EXPECT_FALSE(vehicule.intersects(bus)) << "véhicule " << vehicule.x() << "," << vehicule.y() << " bus " << bus.x()
                                          << "," << bus.y();
    EXPECT_TRUE(ecran.contains(vehicule));
    EXPECT_TRUE(ecran.contains(bus));
    // La recherche s'élargit en se remplissant à son affichage : elle reste entière dans l'écran.
    f().RubriqueRechercher->trigger();
    attendre();
    EXPECT_TRUE(ecran.contains(frmRecherche->frameGeometry()));
}

}  // namespace
}  // namespace ormelune_tests
