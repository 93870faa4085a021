// Mesures des études dans la fenêtre (plateforme offscreen) : « Jusqu'à la fin » sur la grande
// ville, de « Marche » au bilan, et le temps qu'attend une interruption ; l'animation de la plus
// grande ville sur 300 tours (durée, taille du fichier, nombre d'images).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "files/fichier_reseau.hpp"
#include "ui/fenetre/f_apropos.hpp"
#include "ui/fenetre/f_simul.hpp"
#include "ui/images/film.hpp"
#include "ui/services/services.hpp"

namespace {

using namespace ormelune_core;
using namespace ormelune_ui;

const std::string GRANDE_VILLE = std::string(ORMELUNE_SOURCE) + "/examples/grande-ville.orw";

// La fenêtre ouverte sur une copie de la grande ville (la partie l'enregistre en démarrant).
struct fenetre_grande_ville {
    QTemporaryDir dossier;
    messages_scriptes messages;
    fenetre_grande_ville() {
        const QString copie = dossier.filePath(QStringLiteral("grande-ville.orw"));
        QFile::copy(QString::fromStdString(GRANDE_VILLE), copie);
        QFile(copie).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        installer_messages(&messages);
        creer_formes({copie});
        frmSimulation->show();
        QCoreApplication::processEvents();
        frmSimulation->frmAPropos->hide();
    }
    ~fenetre_grande_ville() {
        detruire_formes();
        installer_messages(nullptr);
    }
    // Laisse tourner la boucle d'événements jusqu'à la prochaine boîte de message.
    void attendre_bilan() {
        const std::size_t avant = messages.demandes.size();
        while (messages.demandes.size() == avant) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

void jusqu_a_la_fin_grande_ville(benchmark::State& etat) {
    fenetre_grande_ville f;
    for (auto _ : etat) {
        f.messages.reponses = {QMessageBox::No};
        frmSimulation->RubriqueJusquALaFin->trigger();
        f.attendre_bilan();
    }
    const QString bilan = f.messages.demandes.back().texte;
    const qsizetype debut = bilan.indexOf(QStringLiteral("Bilan au tour n°"));
    etat.counters["dernier_tour"] = bilan.mid(debut + 16, bilan.indexOf('\n', debut) - debut - 16).toDouble();
}
BENCHMARK(jusqu_a_la_fin_grande_ville)->Unit(benchmark::kMillisecond)->Iterations(3);

// Du clic sur « Interruption » au bilan, pendant une partie jouée jusqu'à la fin.
void interruption_a_pleine_vitesse(benchmark::State& etat) {
    fenetre_grande_ville f;
    double pire = 0;
    for (auto _ : etat) {
        etat.PauseTiming();
        f.messages.reponses = {QMessageBox::No, QMessageBox::No};
        frmSimulation->RubriqueJusquALaFin->trigger();
        QElapsedTimer attente;
        attente.start();
        while (attente.elapsed() < 30) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        etat.ResumeTiming();
        QElapsedTimer horloge;
        horloge.start();
        frmSimulation->RubriquePause->trigger();
        f.attendre_bilan();
        pire = std::max(pire, double(horloge.nsecsElapsed()) / 1e6);
        etat.PauseTiming();
        // Arrêt de la partie interrompue : reprise puis arrêt, le réseau est rechargé.
        frmSimulation->ToolButtonMarcheClick();
        frmSimulation->RubriqueArret->trigger();
        f.attendre_bilan();
        etat.ResumeTiming();
    }
    etat.counters["pire_ms"] = pire;
}
BENCHMARK(interruption_a_pleine_vitesse)->Unit(benchmark::kMillisecond)->Iterations(5);

void film_grande_ville_300_tours(benchmark::State& etat) {
    std::size_t octets = 0;
    int images = 0;
    for (auto _ : etat) {
        etat.PauseTiming();
        resultat_ouverture o = ouvrir_reseau(GRANDE_VILLE);
        octets = 0;
        etat.ResumeTiming();
        const resultat_film r = filmer_partie(*o.reseau, reglages_film{300, 1, 1}, [&](const uint8_t*, std::size_t n) {
            octets += n;
            return true;
        });
        if (!r.reussi) {
            etat.SkipWithError("le film n'a pas été fait");
            return;
        }
        images = r.images;
    }
    etat.counters["Mo"] = double(octets) / 1e6;
    etat.counters["images"] = images;
}
BENCHMARK(film_grande_ville_300_tours)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
