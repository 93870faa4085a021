// Ce que la fenêtre garde d'une séance à l'autre (taille, barres d'outils, couches, zoom,
// fichiers récents), le réglage abîmé, la disposition par défaut et l'accueil d'un démarrage
// sans fichier.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWheelEvent>
#include <functional>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QToolBar>

#include "commun_ui/fenetre_de_test.hpp"
#include "ui/fenetre/accueil.hpp"
#include "ui/fenetre/grille.hpp"

namespace ormelune_tests {
namespace {

using namespace ormelune_ui;

// Qt itself gives the path, so the damaged-settings test writes where a QSettings with this
// organisation and application name reads on the current platform, without a path spelled out
// here.
QString fichier_reglages() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Ormelune"),
                     QStringLiteral("Ormelune"))
        .fileName();
}

// Each test plays one session, then looks at a second window built in the same process. The forms
// are destroyed in between, so what the second window shows again can't come from the first one's
// members.
class Disposition : public FenetreDeTest {
protected:
    // Quitte par « Quitter » (les réglages sont écrits), puis rouvre une fenêtre neuve.
    void quitter_et_rouvrir() {
        // The order matters: the quit command needs a live window to write the settings, and the
        // new window must be created after that to read them. The empty list given to creer_formes
        // is a start without a file.
        f().RubriqueQuitterClick();
        attendre();
        detruire_formes();
        creer_formes({});
        f().show();
        // An ASSERT returns from the function it stands in, which is why this helper returns void.
        // A failure here leaves the helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f()));
        attendre();
    }
    // Trois réseaux enregistrés, ouverts l'un après l'autre.
    QStringList ouvrir_trois_fichiers() {
        // Paths go in at the front, so the result reads trois, deux, un: the last opened comes
        // first, the same order as FichiersRecents, and the two can be compared directly.
        QStringList chemins;
        for (const char* nom : {"un.orw", "deux.orw", "trois.orw"}) {
            const QString chemin = dossier.filePath(QString::fromLatin1(nom));
            QFile::copy(QStringLiteral(ORMELUNE_SOURCE "/examples/petite-ville.orw"), chemin);
            // QFile::copy carries the permissions of the source over, so a read-only source tree
            // would give read-only copies. The owner gets read and write back here.
            QFile(chemin).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            // The path is handed over through this member, so it must be set before the click that
            // opens it.
            f().FichierAOuvrir = chemin;
            f().RubriqueOuvrirClick();
            chemins.prepend(chemin);
        }
        return chemins;
    }
    // Reads the labels from the menu's own actions, so the numbering and the & of the shortcut
    // letter are checked as well as the names.
    QStringList libelles_recents() {
        QStringList l;
        for (QAction* a : f().MenuFichiersRecents->actions()) l << a->text();
        return l;
    }

    // One folder for the whole test: it outlives a quit and reopen, so the paths kept in the
    // settings still lead to real files in the second session.
    QTemporaryDir dossier;
};

// Compares positions with one another and never with fixed pixels, so a different font or style
// doesn't upset it. Menu and Affichage must share a row, Menu, Fichier and Informations must
// follow from left to right, and EditionCase must sit lower.
bool premiere_rangee_d_origine(TfrmSimulation& f) {
    return !f.ToolBarFichier->isFloating() && f.ToolBarMenu->y() == f.ToolBarAffichage->y() &&
           f.ToolBarMenu->x() < f.ToolBarFichier->x() && f.ToolBarFichier->x() < f.ToolBarInformations->x() &&
           f.ToolBarEditionCase->y() > f.ToolBarMenu->y();
}

TEST_F(Disposition, la_vue_se_retrouve_d_une_seance_a_l_autre) {
    const QStringList recents = ouvrir_trois_fichiers();
    f().resize(1100, 760);
    f().move(40, 30);
    f().RubriqueAffichageVehicules->trigger();
    f().RubriqueAffichageQuadrillage->trigger();
    // Two steps from the default cell size of 8 lead to the 16 expected after reopening.
    f().RubriqueZoomAvant->trigger();
    f().RubriqueZoomAvant->trigger();
    // Barres : une cachée, une détachée, une passée en tête de la seconde rangée.
    f().ToolBarStatistiques->hide();
    // removeToolBar hides the bar as well as taking it out of the layout, hence the explicit show
    // once it has been inserted before ToolBarEditionCase.
    f().removeToolBar(f().ToolBarSimulation);
    f().insertToolBar(f().ToolBarEditionCase, f().ToolBarSimulation);
    f().ToolBarSimulation->show();
    // The Qt::Tool flag turns the bar into a window of its own, which is what isFloating reports.
    // Changing window flags hides a widget, so it has to be shown again.
    f().ToolBarInformations->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    f().ToolBarInformations->show();
    attendre();
    // The position and the mask are copied now, once the layout has settled, because f() will
    // refer to another window after the reopening.
    const QPoint place_simulation = f().ToolBarSimulation->pos();
    const uint8_t masque = f().MasqueAffichage;

    quitter_et_rouvrir();
    EXPECT_EQ(f().size(), QSize(1100, 760));
    EXPECT_EQ(f().pos(), QPoint(40, 30));
    EXPECT_TRUE(f().TailleLibre);
    EXPECT_EQ(f().MasqueAffichage, masque);
    EXPECT_TRUE(f().RubriqueAffichageVehicules->isChecked());
    EXPECT_TRUE(f().RubriqueAffichageQuadrillage->isChecked());
    EXPECT_EQ(f().DrawGridSimul->taille_case(), 16);
    EXPECT_TRUE(f().RubriqueZoom->isChecked());
    EXPECT_FALSE(f().ToolBarStatistiques->isVisible());
    // The menu entry has to agree with the bar: restoring a hidden bar while leaving its entry
    // checked would fail here.
    EXPECT_FALSE(f().findChild<QAction*>("RubriqueStatistiques")->isChecked());
    EXPECT_TRUE(f().ToolBarInformations->isFloating());
    EXPECT_EQ(f().ToolBarSimulation->pos(), place_simulation);
    EXPECT_EQ(f().FichiersRecents, recents);
    EXPECT_EQ(libelles_recents(), (QStringList{"&1 trois.orw", "&2 deux.orw", "&3 un.orw"}));
    // Rien de tout cela n'est écrit dans le fichier du réseau : il est tel que copié.
    QFile copie(recents.first());
    QFile exemple(QStringLiteral(ORMELUNE_SOURCE "/examples/petite-ville.orw"));
    // The file compared is trois.orw, the last one opened and so the one loaded while the view was
    // being changed.
    ASSERT_TRUE(copie.open(QIODevice::ReadOnly) && exemple.open(QIODevice::ReadOnly));
    EXPECT_EQ(copie.readAll(), exemple.readAll());
}

TEST_F(Disposition, un_fichier_recent_se_rouvre_et_un_fichier_disparu_quitte_la_liste) {
    const QStringList recents = ouvrir_trois_fichiers();
    // Starting a new network first means the title checked below can only come from reopening the
    // file.
    f().RubriqueNouveauClick();
    QAction* deux = f().MenuFichiersRecents->actions().at(1);
    // The label shows the bare file name, so the tooltip is where the full path can be read.
    EXPECT_EQ(deux->toolTip(), recents.at(1));
    deux->trigger();
    attendre();
    EXPECT_EQ(f().windowTitle(), "Ormelune - " + recents.at(1));
    // Reopening moves the file to the head: trois, deux, un becomes deux, trois, un.
    EXPECT_EQ(f().FichiersRecents.first(), recents.at(1));
    // Un fichier supprimé depuis : le message d'ouverture, puis il sort de la liste.
    QFile::remove(recents.at(0));
    // Earlier steps may already have recorded messages, so the test looks for growth. The ASSERT
    // that follows also guards the calls to back().
    const qsizetype avant = messages.demandes.size();
    f().RubriqueFichierRecentClick(recents.at(0));
    attendre();
    ASSERT_GT(messages.demandes.size(), avant);
    // Le message nomme le fichier, dont la rubrique disparaît du menu.
    EXPECT_EQ(messages.demandes.back().texte, "Impossible d'ouvrir le fichier\n" + recents.at(0));
    EXPECT_EQ(messages.demandes.back().titre, "Chargement non effectué");
    EXPECT_FALSE(f().FichiersRecents.contains(recents.at(0)));
    // Three files less the deleted one. The two others must stay.
    EXPECT_EQ(f().MenuFichiersRecents->actions().size(), 2);
    // Pendant une partie, comme « Ouvrir », les fichiers récents sont grisés.
    f().RubriqueOuvrir->setEnabled(false);
    // No game is started: the submenu has to follow the enabled state of RubriqueOuvrir by itself,
    // in both directions.
    EXPECT_FALSE(f().MenuFichiersRecents->menuAction()->isEnabled());
    f().RubriqueOuvrir->setEnabled(true);
    EXPECT_TRUE(f().MenuFichiersRecents->menuAction()->isEnabled());
}

// Un fichier de réglages illisible, ou lisible aux valeurs absurdes : la disposition d'origine.
TEST_F(Disposition, un_fichier_de_reglages_abime_donne_la_disposition_d_origine) {
    const std::pair<const char*, QByteArray> contenus[] = {
        {"octets quelconques", QByteArray("\x00\xff\x13[[[=\n\x01\x02garbage without equals\n", 40)},
        {"valeurs absurdes",
         "[fenetre]\ngeometrie=@ByteArray(pas une geometrie)\nbarres=@ByteArray(\\x1\\x2)\ntaille_libre=peut-etre\n"
         "[affichage]\nmasque=999\ntaille_case=1e9\n[fichiers]\nrecents=\n"},
    };
    // Both contents must end in the same defaults. In the second the syntax can be read but the
    // values can't be used: a mask of 999, for instance, is beyond the 255 that a uint8_t holds.
    for (const auto& [nom, contenu] : contenus) {
        SCOPED_TRACE(nom);
        // The old window goes before the file is written and the new one comes after it is closed,
        // so the new window starts from the damaged content and nothing else.
        detruire_formes();
        QFile fichier(fichier_reglages());
        // Opening for writing creates a file but not its folders, which may not exist yet on a
        // fresh account.
        QDir().mkpath(QFileInfo(fichier).absolutePath());
        // The second pass finds the settings saved at the end of the first. Truncating removes
        // them, so no valid line is left behind the damaged ones.
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fichier.write(contenu);
        fichier.close();
        creer_formes({});
        f().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f()));
        attendre();
        EXPECT_EQ(f().DrawGridSimul->size(), QSize(792, 504));
        EXPECT_FALSE(f().TailleLibre);
        EXPECT_EQ(f().MasqueAffichage, 18);
        EXPECT_EQ(f().DrawGridSimul->taille_case(), 8);
        EXPECT_TRUE(f().FichiersRecents.isEmpty());
        EXPECT_FALSE(f().MenuFichiersRecents->menuAction()->isEnabled());
        EXPECT_TRUE(premiere_rangee_d_origine(f()));
        for (QToolBar* b : f().Barres) EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
        // Et la séance suivante réécrit un fichier sain.
        f().RubriqueAffichageDirections->trigger();
        quitter_et_rouvrir();
        // The default mask is 18 and showing the directions adds 1, hence 19. Finding it after a
        // reopening proves that the damaged file was replaced by one that can be read.
        EXPECT_EQ(f().MasqueAffichage, 19);
    }
}

TEST_F(Disposition, retablir_la_disposition_par_defaut_rend_la_fenetre_d_origine) {
    f().resize(1200, 900);
    f().RubriqueAffichageDirections->trigger();
    f().RubriqueZoomAvant->trigger();
    f().ToolBarFichier->hide();
    f().ToolBarInformations->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    f().ToolBarInformations->show();
    // Removing the bar and adding it again puts it after the others, which breaks the
    // left-to-right order that premiere_rangee_d_origine checks.
    f().removeToolBar(f().ToolBarMenu);
    f().addToolBar(Qt::TopToolBarArea, f().ToolBarMenu);
    f().ToolBarMenu->show();
    attendre();
    // Without this precondition the later check that TailleLibre is false would prove nothing,
    // since the resize might never have set it.
    ASSERT_TRUE(f().TailleLibre);
    f().RubriqueDispositionDefaut->trigger();
    attendre();
    EXPECT_FALSE(f().TailleLibre);
    EXPECT_EQ(f().DrawGridSimul->size(), QSize(792, 504));
    EXPECT_EQ(f().DrawGridSimul->taille_case(), 8);
    EXPECT_EQ(f().MasqueAffichage, 18);
    EXPECT_FALSE(f().RubriqueAffichageDirections->isChecked());
    EXPECT_FALSE(f().ToolBarInformations->isFloating());
    EXPECT_TRUE(premiere_rangee_d_origine(f()));
    for (QToolBar* b : f().Barres) EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
    // Les règles de taille reprennent : une barre cachée laisse la grille à ses 792 × 504 pixels.
    f().ToolBarEditionCase->hide();
    f().ToolBarSimulation->hide();
    f().ToolBarEditionSelection->hide();
    attendre();
    EXPECT_EQ(f().DrawGridSimul->size(), QSize(792, 504));
}

// --- L'accueil ---

TEST_F(Disposition, l_accueil_d_un_demarrage_sans_fichier_s_efface_au_premier_geste) {
    // The lambdas capture the fixture and call f() only when run, so each gesture acts on the
    // window that the loop has just created, not on the one present when the table was built.
    struct geste {
        const char* nom;
        std::function<void()> faire;
    };
    const geste gestes[] = {
        {"clic sur la grille", [this] { cliquer_case(10, 10); }},
        {"touche", [this] { taper(Qt::Key_Right); }},
        {"molette", [this] {
             QWheelEvent m(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
             // The event is sent straight to the viewport and handled before the call returns. Its
             // angle of -120 is one notch of an ordinary wheel, turned towards the user.
             QCoreApplication::sendEvent(f().DrawGridSimul->viewport(), &m);
         }},
        {"clic sur une barre d'outils", [this] { QTest::mouseClick(f().ToolBarMenu, Qt::LeftButton); }},
        {"commencer à dessiner", [this] { f().Accueil->BoutonDessiner->click(); }},
    };
    for (const geste& g : gestes) {
        SCOPED_TRACE(g.nom);
        // The first gesture removes the welcome panel for good, so each gesture needs a window of
        // its own.
        detruire_formes();
        creer_formes({});
        f().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f()));
        attendre();
        ASSERT_NE(f().Accueil, nullptr);
        EXPECT_TRUE(f().Accueil->isVisible());
        // Au milieu de la grille.
        EXPECT_EQ(f().Accueil->geometry().center(), f().DrawGridSimul->viewport()->rect().center());
        g.faire();
        attendre();
        // A widget released with deleteLater stays among the children until its deferred deletion
        // is processed. Forcing it here lets findChild tell a destroyed panel from one that is
        // merely hidden or forgotten.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(f().Accueil, nullptr);
        EXPECT_EQ(f().findChild<accueil*>(), nullptr);
    }
    // The loop ends on the button that starts drawing, so this hint belongs to that last gesture.
    EXPECT_EQ(f().texte_panneau(0), "Pour tracer une route : glissez sur des cases puis Ctrl+0.");
}

TEST_F(Disposition, l_accueil_ouvre_un_exemple_sans_nom_ou_les_premiers_pas) {
    ASSERT_NE(f().Accueil, nullptr);
    // The entry is a null pointer when its example isn't found, so it must be checked before its
    // tooltip is read.
    ASSERT_NE(f().Accueil->BoutonsExemples[0], nullptr) << "les exemples des sources sont trouvés";
    EXPECT_EQ(f().Accueil->BoutonsExemples[0]->toolTip(), dossier_exemples() + "/petite-ville.orw");
    f().Accueil->BoutonsExemples[1]->click();
    attendre();
    EXPECT_EQ(f().Accueil, nullptr);
    // La ville des transports, en copie sans nom : l'exemple installé n'est jamais récrit.
    EXPECT_GT(f().reseau().nb_arrets_bus, 0);
    EXPECT_EQ(f().windowTitle(), "Ormelune");
    EXPECT_TRUE(f().NomFichierEnregistrement.isEmpty());
    EXPECT_FALSE(f().Modifie);
    // The answer is queued before the click because the dialog is asked for during it. That a name
    // is requested at all shows that the opened example left no path to save to.
    fichiers.reponses.push_back(QString());  // « Enregistrer » demande un nom ; annulé
    f().RubriqueEnregistrerClick();
    ASSERT_EQ(fichiers.demandes.size(), 1u);
    EXPECT_TRUE(fichiers.demandes[0].enregistrer);

    detruire_formes();
    creer_formes({});
    f().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f()));
    attendre();
    f().Accueil->BoutonPremiersPas->click();
    attendre();
    // The whole list is compared, so the help must have been opened exactly once, and with this
    // context.
    EXPECT_EQ(aide.contextes, (std::vector<int>{9001}));
    EXPECT_EQ(f().Accueil, nullptr);
}

class AccueilAvecFichier : public FenetreDeTest {
protected:
    // The file must be in parametres before the base SetUp runs, since the test that follows finds
    // it already loaded without any further step.
    void SetUp() override {
        parametres = {QStringLiteral(ORMELUNE_SOURCE "/examples/petite-ville.orw")};
        FenetreDeTest::SetUp();
    }
};

TEST_F(AccueilAvecFichier, un_fichier_sur_la_ligne_de_commande_ne_montre_pas_l_accueil) {
    EXPECT_EQ(f().Accueil, nullptr);
    // Proves that the file was really loaded: a missing welcome panel alone would not show it.
    EXPECT_GT(f().reseau().nb_etapes, 0);
}

}  // namespace
}  // namespace ormelune_tests
