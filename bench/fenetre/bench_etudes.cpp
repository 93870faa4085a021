// Mesures des études dans la fenêtre (plateforme offscreen) : l'animation de la plus grande ville
// sur 300 tours (durée, taille du fichier, nombre d'images).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>

#include "files/fichier_reseau.hpp"
#include "ui/main/film.hpp"

namespace {

using namespace ormelune_core;
using namespace ormelune_ui;

const std::string GRANDE_VILLE = std::string(ORMELUNE_SOURCE) + "/examples/grande-ville.orw";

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
