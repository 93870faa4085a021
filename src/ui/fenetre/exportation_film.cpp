// L'exportation de la partie de la fenêtre principale en animation GIF.
#include "ui/fenetre/exportation_film.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSaveFile>
#include <QSpinBox>
#include <vector>

#include "files/fichier_reseau.hpp"
#include "ui/fenetre/f_simul.hpp"
#include "ui/services/services.hpp"

namespace ormelune_ui {

namespace {

// Exports the game of the main window as an animated GIF. The menu command first measures the film
// to feed the settings box, then passes the chosen settings on to the export. Both steps obtain
// their network from the same helper, so the measure and the film start from the same state. The
// export asks for a path, streams the film's bytes into a file that replaces the target only at
// the end, and reports through message boxes or the status line.
const QString TITRE_EXPORTATION = QStringLiteral("Exporter la partie en animation");
const QString TITRE_IMPOSSIBLE = QStringLiteral("Exportation impossible");
const QString FORMAT_ECRITURE_IMPOSSIBLE = QStringLiteral("Impossible d'écrire le fichier %1.");
const QString TEXTE_PROGRESSION = QStringLiteral("Exportation de l'animation...");
const QString FORMAT_ENREGISTREE = QStringLiteral("Animation enregistrée : %1 images, %2 Ko.");
const demande_fichier BOITE_GIF{TITRE_EXPORTATION, QStringLiteral("Animations GIF|*.gif|Tous fichiers (*.*)|*.*"),
                                QStringLiteral("gif"), QString(), true};

}  // namespace

namespace {

// La partie telle qu'elle commence : le fichier enregistré au démarrage quand une partie existe,
// sinon le réseau dessiné, même pas encore enregistré.
ormelune_core::resultat_ouverture reseau_du_film(TfrmSimulation& f) {
    const ormelune_core::ormelune& courant = f.reseau();
    // One of these three signs is enough to rule out the network in memory as a starting state, so
    // the game is read again from its file. If that file can no longer be read, the returned
    // status says so and the caller must check it before using the network.
    if (courant.tour != 0 || courant.simulation_preparee || f.Interrompue)
        return ormelune_core::ouvrir_reseau(f.FichierAOuvrir.toStdString(), f.Document->minimums());
    // Writing the network to bytes and reading it back gives the film a network of its own,
    // separate from the one the window is editing, with unsaved changes included.
    std::vector<uint8_t> octets;
    ormelune_core::ecrire_reseau(courant, octets);
    return ormelune_core::lire_reseau_octets(octets, f.Document->minimums());
}

}  // namespace

bool exporter_partie_en_animation(QWidget* parent, const reglages_film& reglages) {
    // The main window must exist here: the menu command checks it before calling, and another
    // caller would have to do the same.
    TfrmSimulation& f = *frmSimulation;
    ormelune_core::resultat_ouverture o = reseau_du_film(f);
    if (o.statut != ormelune_core::statut_lecture::reussie) {
        message(parent, QString::fromUtf8(std::string(ormelune_core::texte_statut(o.statut)).c_str()), TITRE_IMPOSSIBLE,
                QMessageBox::Warning);
        return false;
    }

    // Work on a copy, since the proposed name changes with each call while the constant is shared.
    demande_fichier boite = BOITE_GIF;
    const QFileInfo reseau(f.NomFichierEnregistrement);
    // Only the last suffix is dropped: "centre.v2.dat" proposes "centre.v2-partie.gif" in the same
    // folder.
    boite.nom = f.NomFichierEnregistrement.isEmpty()
                    ? QStringLiteral("partie.gif")
                    : reseau.absoluteDir().filePath(reseau.completeBaseName() + QStringLiteral("-partie.gif"));
    const QString chemin = fichiers().choisir(parent, boite);
    if (chemin.isEmpty()) return false;
    // QSaveFile writes to a temporary file, so an existing animation at this path stays intact on
    // every exit that comes before a successful commit.
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly)) {
        message(parent, FORMAT_ECRITURE_IMPOSSIBLE.arg(chemin), TITRE_IMPOSSIBLE, QMessageBox::Warning);
        return false;
    }

    QProgressDialog progression(TEXTE_PROGRESSION, QStringLiteral("Annuler"), 0, reglages.tours, parent);
    progression.setObjectName(QStringLiteral("ProgressionFilm"));
    progression.setWindowTitle(TITRE_EXPORTATION);
    progression.setWindowModality(Qt::WindowModal);
    progression.setMinimumDuration(400);
    const resultat_film r = filmer_partie(
        *o.reseau, reglages,
        [&](const uint8_t* octets, std::size_t taille) {
            // A partial write, on a full disk for example, is reported as a failure to the film.
            return fichier.write(reinterpret_cast<const char*>(octets), qint64(taille)) == qint64(taille);
        },
        [&](int fait, int) {
            progression.setValue(fait);
            // The film runs on the interface thread, so a click on "Annuler" is only seen if
            // events are processed between steps.
            QCoreApplication::processEvents();
            return !progression.wasCanceled();
        });
    progression.reset();
    if (r.annule) {
        fichier.cancelWriting();
        f.TexteEtat(0, QStringLiteral("Exportation de l'animation annulée."));
        return false;
    }
    // The order of the test matters: commit is reached only when the film succeeded, so a failed
    // film never replaces the target.
    if (!r.reussi || !fichier.commit()) {
        if (r.reussi || r.message.isEmpty()) fichier.cancelWriting();
        message(parent, r.message.isEmpty() ? FORMAT_ECRITURE_IMPOSSIBLE.arg(chemin) : r.message, TITRE_IMPOSSIBLE,
                QMessageBox::Warning);
        return false;
    }
    // The size is rounded up to whole Ko: 1024 bytes give 1, 1025 give 2.
    f.TexteEtat(0, FORMAT_ENREGISTREE.arg(r.images).arg((QFileInfo(chemin).size() + 1023) / 1024));
    return true;
}

void RubriqueExporterAnimationClick() {
    TfrmSimulation* f = frmSimulation;
    if (!f) return;
    TfrmFilm boite(f);
    // La taille du fichier s'estime sur les premières images de la partie que le film jouera.
    ormelune_core::resultat_ouverture o = reseau_du_film(*f);
    // Without a readable network the box simply opens with no measure; the export builds its
    // network afresh and shows the error then.
    if (o.statut == ormelune_core::statut_lecture::reussie) boite.DonnerMesure(mesurer_film(*o.reseau, f->Graine));
    if (boite.exec() != QDialog::Accepted) return;
    reglages_film reglages;
    reglages.tours = boite.CSpinEditTours->value();
    reglages.pas = boite.CSpinEditPas->value();
    // La graine des parties de la fenêtre : le film montre la partie que « Marche » jouerait.
    reglages.graine = f->Graine;
    exporter_partie_en_animation(f, reglages);
}

}  // namespace ormelune_ui
