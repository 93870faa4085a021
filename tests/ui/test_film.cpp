// Le film d'une partie : relu par giflib, il a une image par pas de tours (et la dernière), chacune
// la grille de son tour ; --film sans affichage ; l'exportation depuis la fenêtre laisse la partie
// et le hasard de la fenêtre tels qu'ils étaient.
#include <gif_lib.h>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSpinBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <limits>

#include "commun_ui/fenetre_de_test.hpp"
#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "files/fichier_reseau.hpp"
#include "model/aleatoire.hpp"
#include "ui/fenetre/exportation_film.hpp"
#include "ui/images/film.hpp"

namespace ormelune_tests {
namespace {

using namespace ormelune_ui;

// The numbers expected further down belong to this network: a grid of 99 by 63 cells and a game
// that ends at turn 167. Changing the example file changes them too.
const std::string PETITE_VILLE = ORMELUNE_SOURCE "/examples/petite-ville.orw";

// Le film relu par giflib, chaque image composée sur les précédentes comme un navigateur la montre.
struct film_relu {
    bool lu = false;
    int largeur = 0;
    int hauteur = 0;
    bool boucle = false;
    std::vector<QImage> images;
    std::vector<int> delais;
};

// A file that can't be opened or decoded comes back with lu at false and no images. A missing
// palette only stops the loop, leaving lu true with fewer images, so callers check the number of
// images as well as lu.
film_relu relire(const QString& chemin) {
    film_relu f;
    int erreur = 0;
    GifFileType* gif = DGifOpenFileName(chemin.toLocal8Bit().constData(), &erreur);
    if (!gif) return f;
    // Decodes the whole file into memory owned by gif. The images, extensions and palettes read
    // below die with DGifCloseFile, so everything kept is copied out before it.
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &erreur);
        return f;
    }
    f.lu = true;
    f.largeur = gif->SWidth;
    f.hauteur = gif->SHeight;
    // One canvas serves for all the images, and each image is painted over what the previous ones
    // left. Its format is also the one images_attendues converts to, since QImage finds two images
    // of different formats unequal.
    QImage toile(f.largeur, f.hauteur, QImage::Format_RGB32);
    toile.fill(Qt::black);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& s = gif->SavedImages[i];
        for (int e = 0; e < s.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = s.ExtensionBlocks[e];
            // The length is tested first so that memcmp stays inside the block. Only the presence
            // of the looping extension is noted, not its repeat count.
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
                f.boucle = true;
        }
        // Zero is a valid palette index, so a control block left at zero would make colour 0
        // transparent. The "none" value matches no index and holds for an image without a control
        // extension.
        GraphicsControlBlock controle{};
        controle.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &controle);
        // An image's own palette takes precedence over the one shared by the file.
        const ColorMapObject* carte = s.ImageDesc.ColorMap ? s.ImageDesc.ColorMap : gif->SColorMap;
        if (!carte) break;
        for (int y = 0; y < s.ImageDesc.Height; ++y)
            for (int x = 0; x < s.ImageDesc.Width; ++x) {
                const int indice = s.RasterBits[y * s.ImageDesc.Width + x];
                // A transparent pixel keeps what earlier images painted there, which is how an
                // image can carry only what changed. An index beyond the palette is skipped rather
                // than read out of bounds.
                if (indice == controle.TransparentColor || indice >= carte->ColorCount) continue;
                const GifColorType c = carte->Colors[indice];
                toile.setPixel(s.ImageDesc.Left + x, s.ImageDesc.Top + y, qRgb(c.Red, c.Green, c.Blue));
            }
        // Keeps the full canvas as seen at this moment, not just the rectangle this image encodes.
        f.images.push_back(toile.copy());
        f.delais.push_back(controle.DelayTime);
    }
    DGifCloseFile(gif, &erreur);
    return f;
}

// Le dernier tour d'une partie, quel qu'il soit.
constexpr int FIN = std::numeric_limits<int>::max();

// Les images attendues : la même partie jouée à part, photographiée aux mêmes tours (FIN : une
// fois la dernière voiture arrivée).
std::vector<QImage> images_attendues(const std::vector<int>& tours) {
    // A single network is played forward through the whole list, so the turns must be in
    // increasing order: nothing rewinds it for a smaller one.
    ormelune_core::resultat_ouverture o = ormelune_core::ouvrir_reseau(PETITE_VILLE);
    // Seeded before preparation, so that all that is drawn from there on is repeatable. The
    // comparison with a film holds only if the film plays from the same seed.
    o.reseau->hasard.semer(ormelune_core::GRAINE_PAR_DEFAUT);
    EXPECT_TRUE(ormelune_core::preparer_partie(*o.reseau).reussi);
    EXPECT_TRUE(ormelune_core::commencer_historique(*o.reseau).reussi);
    std::vector<QImage> images;
    for (const int tour : tours) {
        // Stops at the requested turn or when the last vehicle arrives. With FIN only the arrivals
        // end the loop.
        while (o.reseau->tour < tour && o.reseau->nb_arrives < o.reseau->nb_vehicules)
            ormelune_core::executer_tour(*o.reseau);
        // Catches a game that ended before the requested turn, which would otherwise be
        // photographed at the wrong one.
        EXPECT_EQ(o.reseau->tour, tour == FIN ? 167 : tour);
        images.push_back(image_film(*o.reseau).convertToFormat(QImage::Format_RGB32));
    }
    return images;
}

// Opens its own network, so each film starts from a fresh one. Opening for writing empties an
// earlier film of the same name, and the file is closed on return, so callers can read it back at
// once. A short write is reported to the film as false.
resultat_film filmer_dans(const QString& chemin, const reglages_film& reglages) {
    ormelune_core::resultat_ouverture o = ormelune_core::ouvrir_reseau(PETITE_VILLE);
    QFile fichier(chemin);
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
    return filmer_partie(*o.reseau, reglages, [&](const uint8_t* octets, std::size_t taille) {
        return fichier.write(reinterpret_cast<const char*>(octets), qint64(taille)) == qint64(taille);
    });
}

TEST(film, chaque_image_est_la_grille_de_son_tour_jusqu_a_la_derniere) {
    QTemporaryDir dossier;
    const struct {
        const char* nom;
        reglages_film reglages;
        std::vector<int> tours;
    } cas[] = {
        // 30 tours, une image tous les 7 : les tours 0, 7, 14, 21, 28, puis le dernier, 30.
        {"pas de 7", {30, 7, 1}, {0, 7, 14, 21, 28, 30}},
        // La partie finit au tour 167 : le film s'arrête avec elle, sur sa dernière image.
        {"partie finie avant", {1000, 50, 1}, {0, 50, 100, 150, FIN}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin = dossier.filePath("film.gif");
        const resultat_film r = filmer_dans(chemin, c.reglages);
        ASSERT_TRUE(r.reussi) << r.message.toStdString();
        EXPECT_EQ(r.images, int(c.tours.size()));
        const film_relu f = relire(chemin);
        ASSERT_TRUE(f.lu);
        EXPECT_EQ(f.largeur, 99 * CASE_FILM);
        EXPECT_EQ(f.hauteur, 63 * CASE_FILM);
        EXPECT_TRUE(f.boucle);
        // Must stop the test on a mismatch, because the loop below indexes images and delays by
        // the expected turns.
        ASSERT_EQ(f.images.size(), c.tours.size());
        const std::vector<QImage> attendues = images_attendues(c.tours);
        for (std::size_t i = 0; i < attendues.size(); ++i) {
            // The delay is the same for every image, even when the last step is shorter: from turn
            // 28 to turn 30 rather than seven turns.
            EXPECT_EQ(f.delais[i], DELAI_IMAGE_FILM);
            EXPECT_TRUE(f.images[i] == attendues[i]) << "image du tour " << c.tours[i];
        }
    }
}

TEST(film, un_reseau_qui_ne_se_joue_pas_ne_donne_pas_de_film_mais_sa_raison) {
    ormelune_core::ormelune vide(true);
    std::string octets;
    const resultat_film r = filmer_partie(vide, {10, 1, 1}, [&](const uint8_t* o, std::size_t n) {
        octets.append(reinterpret_cast<const char*>(o), n);
        return true;
    });
    EXPECT_FALSE(r.reussi);
    EXPECT_TRUE(r.message.startsWith("Le réseau ne peut pas être joué :\n")) << r.message.toStdString();
    // Not one byte may reach the output, not even a GIF header, when the network is refused.
    EXPECT_EQ(octets, "");
}

// Le programme, lancé sans aucun affichage.
struct execution_programme {
    // Stays at -1 for a program that crashes, does not start or exceeds the time limit, which sets
    // these apart from the exit codes 0, 1 and 2 expected below.
    int statut = -1;
    QString erreurs;
};
execution_programme lancer_programme(const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The platform variable goes too: a value such as offscreen inherited from the test run would
    // hide a need for a display.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ORMELUNE_PROGRAMME), arguments);
    if (!p.waitForFinished(60000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

TEST(film, l_option_film_du_programme_se_passe_d_affichage_et_refuse_ce_qu_elle_ne_peut_lire) {
    QTemporaryDir dossier;
    const QString sortie = dossier.filePath("partie.gif");
    const QString reseau = QString::fromStdString(PETITE_VILLE);
    const execution_programme e = lancer_programme({"--film", sortie, reseau, "12", "4"});
    ASSERT_EQ(e.statut, 0) << e.erreurs.toStdString();
    const film_relu f = relire(sortie);
    ASSERT_TRUE(f.lu);
    EXPECT_EQ(f.images.size(), 4u);  // tours 0, 4, 8, 12
    // Written out as 99 × 8 and 63 × 8 rather than with CASE_FILM, so a change of cell size shows
    // up here.
    EXPECT_EQ(f.largeur, 792);
    EXPECT_EQ(f.hauteur, 504);

    // Status 2 answers a faulty command line, status 1 a network file that can't be opened. The
    // text in debut is searched for anywhere in the error output, not only at its start.
    const struct {
        QStringList arguments;
        int statut;
        QString debut;
    } refus[] = {
        {{"--film", sortie, reseau, "dix"},
         2,
         "Valeur incorrecte pour TOURS : dix (un entier de 1 à 100000 est attendu)\n"
         "Usage : ormelune --film SORTIE.gif RESEAU.orw [TOURS [PAS]]\n"},
        {{"--film", sortie, reseau, "10", "0"},
         2,
         "Valeur incorrecte pour PAS : 0 (un entier de 1 à 1000 est attendu)\n"},
        {{"--film", sortie, dossier.filePath("absent.orw")},
         1,
         dossier.filePath("absent.orw") + " : Impossible d'ouvrir le fichier"},
        {{"--film", sortie}, 2, "Argument manquant pour --film : RESEAU.orw\n"},
    };
    for (const auto& r : refus) {
        SCOPED_TRACE(r.arguments.join(' ').toStdString());
        const execution_programme x = lancer_programme(r.arguments);
        EXPECT_EQ(x.statut, r.statut);
        EXPECT_TRUE(x.erreurs.contains(r.debut)) << x.erreurs.toStdString();
        // Le film déjà écrit n'est pas touché par une commande refusée.
        EXPECT_EQ(relire(sortie).images.size(), 4u);
    }
}

TEST(film, la_taille_estimee_d_apres_les_premieres_images_est_celle_du_film_a_peu_pres) {
    QTemporaryDir dossier;
    ormelune_core::resultat_ouverture o = ormelune_core::ouvrir_reseau(PETITE_VILLE);
    const mesure_film mesure = mesurer_film(*o.reseau, ormelune_core::GRAINE_PAR_DEFAUT);
    ASSERT_GT(mesure.premiere, 0u);
    ASSERT_GT(mesure.suivante, 0u);
    EXPECT_LT(mesure.suivante, mesure.premiere) << "les images suivantes n'encodent que ce qui a changé";
    // La partie entière, à chaque tour ou de loin en loin : « environ », à moins de moitié près.
    for (const reglages_film& r : {reglages_film{TOURS_FILM_MAX, 1, 1}, reglages_film{60, 1, 1},
                                   reglages_film{TOURS_FILM_MAX, 5, 1}}) {
        SCOPED_TRACE(testing::Message() << r.tours << " tours, pas " << r.pas);
        const QString chemin = dossier.filePath(QStringLiteral("film.gif"));
        const resultat_film film = filmer_dans(chemin, r);
        ASSERT_TRUE(film.reussi);
        const double reelle = double(QFileInfo(chemin).size());
        // The estimate takes the number of images really filmed, not the turns requested, since
        // the game ends long before TOURS_FILM_MAX. For a real size of 900 Ko, it must lie between
        // 600 and 1350 Ko.
        const double estimee = double(taille_estimee(mesure, film.images));
        EXPECT_GT(estimee, reelle / 1.5);
        EXPECT_LT(estimee, reelle * 1.5);
    }
}

TEST(film, la_boite_d_exportation_dit_la_taille_estimee_du_fichier) {
    TfrmFilm boite;
    EXPECT_FALSE(boite.LabelImages->text().contains(QStringLiteral("Taille"))) << "sans mesure, pas de taille";
    // The size of the first image, then that of each following one, in bytes.
    boite.DonnerMesure({40 * 1024, 3 * 1024});
    struct cas {
        int tours;
        int pas;
        const char* taille;
    };
    // 300 turns at step 1 give 301 images: 40 + 300 × 3 = 940 Ko, and 30.1 seconds at a tenth of a
    // second each. Step 10 gives 31 images, so 40 + 30 × 3 = 130 Ko. 1000 turns give 3040 Ko, or
    // 2.97 Mo, shown as 3,0.
    for (const cas& c : {cas{300, 1, "30,1 secondes d'animation"}, cas{300, 1, "au plus environ 940 Ko"},
                         cas{300, 10, "au plus environ 130 Ko"}, cas{1000, 1, "au plus environ 3,0 Mo"}}) {
        SCOPED_TRACE(c.taille);
        // The label is read right after the two values are set, with no event loop in between, so
        // the box has to update it immediately.
        boite.CSpinEditTours->setValue(c.tours);
        boite.CSpinEditPas->setValue(c.pas);
        EXPECT_TRUE(boite.LabelImages->text().contains(QString::fromUtf8(c.taille))) << boite.LabelImages->text().toStdString();
    }
}

class FilmFenetre : public PartieDeTest {
protected:
    FilmFenetre() : PartieDeTest("petite-ville.orw") {}
};

TEST_F(FilmFenetre, l_exportation_filme_la_partie_depuis_son_debut_sans_toucher_a_celle_de_la_fenetre) {
    // En édition : le réseau dessiné ; le nom proposé est à côté du réseau.
    const QString premier = dossier.filePath("edition.gif");
    fichiers.reponses = {premier};
    const uint64_t etat = f().reseau().hasard.etat();
    ASSERT_TRUE(exporter_partie_en_animation(&f(), {20, 5, 1}));
    EXPECT_EQ(fichiers.demandes.back().nom, dossier.filePath("petite-ville-partie.gif"));
    // The 31 characters stop just after "image", leaving out the plural and whatever follows.
    EXPECT_EQ(f().texte_panneau(0).left(31), "Animation enregistrée : 5 image");
    EXPECT_EQ(f().reseau().hasard.etat(), etat) << "le film tire sur sa copie, pas sur la fenêtre";
    // The window's own network must be neither advanced nor prepared by the export.
    EXPECT_EQ(f().reseau().tour, 0);
    EXPECT_EQ(f().reseau().simulation_preparee, 0);
    const film_relu edition = relire(premier);
    ASSERT_EQ(edition.images.size(), 5u);
    // Images 0 to 4 show turns 0, 5, 10, 15 and 20, so the last is compared with turn 20 of a game
    // played separately.
    EXPECT_TRUE(edition.images[4] == images_attendues({20})[0]);

    // Pendant une partie interrompue : la même partie depuis son début, la partie en cours intacte.
    messages.reponses = {QMessageBox::No};
    f().ToolButtonMarcheClick();
    for (int i = 0; i < 8; ++i) battement();
    f().RubriquePause->trigger();
    battement();
    ASSERT_TRUE(f().Interrompue);
    // The turn reached is read once the pause has taken hold, not deduced from the number of
    // beats.
    const int tour = f().reseau().tour;
    const int arrives = f().reseau().nb_arrives;
    const QString second = dossier.filePath("interrompue.gif");
    fichiers.reponses = {second};
    ASSERT_TRUE(exporter_partie_en_animation(&f(), {20, 5, 1}));
    EXPECT_EQ(f().reseau().tour, tour);
    EXPECT_EQ(f().reseau().nb_arrives, arrives);
    const film_relu interrompue = relire(second);
    ASSERT_EQ(interrompue.images.size(), 5u);
    // Equality with the film made while editing proves that this one restarts from turn 0 with the
    // same draws, instead of continuing from the paused turn.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(interrompue.images[i] == edition.images[i]) << i;
    f().ToolButtonMarcheClick();
    battement();
    // One click and one beat advance the game by exactly one turn, so the export left it ready to
    // resume where it was.
    EXPECT_EQ(f().reseau().tour, tour + 1);

    // Sans nom choisi, rien n'est écrit.
    fichiers.reponses = {QString()};
    // A null name is what a Qt file dialog returns when it is cancelled.
    EXPECT_FALSE(exporter_partie_en_animation(&f(), {20, 5, 1}));
}

}  // namespace
}  // namespace ormelune_tests
