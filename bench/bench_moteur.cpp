// Mesures du moteur sur la grande ville : lecture, préparation complète et tour de simulation.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "files/fichier_reseau.hpp"
#include "model/aleatoire.hpp"

namespace {

using namespace ormelune_core;

const std::string GRANDE_VILLE = std::string(ORMELUNE_SOURCE) + "/examples/grande-ville.orw";

std::vector<uint8_t> octets_grande_ville() {
    std::ifstream f(GRANDE_VILLE, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::unique_ptr<ormelune> grande_ville_preparee() {
    resultat_ouverture o = ouvrir_reseau(GRANDE_VILLE);
    if (o.statut != statut_lecture::reussie) return nullptr;
    if (!preparer_partie(*o.reseau).reussi || !commencer_historique(*o.reseau).reussi) return nullptr;
    return std::move(o.reseau);
}

void lecture_grande_ville(benchmark::State& etat) {
    const std::vector<uint8_t> octets = octets_grande_ville();
    for (auto _ : etat) {
        resultat_ouverture o = lire_reseau_octets(octets);
        benchmark::DoNotOptimize(o.reseau.get());
    }
}
BENCHMARK(lecture_grande_ville)->Unit(benchmark::kMillisecond);

// Tables, distances, vérification, trajets des lignes et éléments mobiles.
void preparation_grande_ville(benchmark::State& etat) {
    for (auto _ : etat) {
        etat.PauseTiming();
        resultat_ouverture o = ouvrir_reseau(GRANDE_VILLE);
        etat.ResumeTiming();
        if (o.statut != statut_lecture::reussie || !preparer_partie(*o.reseau).reussi) {
            etat.SkipWithError("la grande ville ne se prépare pas");
            return;
        }
        benchmark::DoNotOptimize(o.reseau.get());
    }
}
BENCHMARK(preparation_grande_ville)->Unit(benchmark::kMillisecond);

// Une partie entière de la grande ville, de la préparation (hors mesure) à la dernière arrivée :
// « items_per_second » donne les tours par seconde, moyenne sur tous les tours de la partie.
void tour_grande_ville(benchmark::State& etat) {
    int64_t tours = 0;
    for (auto _ : etat) {
        etat.PauseTiming();
        auto reseau = grande_ville_preparee();
        if (!reseau) {
            etat.SkipWithError("la grande ville ne se prépare pas");
            return;
        }
        etat.ResumeTiming();
        while (reseau->nb_arrives < reseau->nb_vehicules) {
            executer_tour(*reseau);
            ++tours;
        }
        etat.PauseTiming();
        reseau.reset();
        etat.ResumeTiming();
    }
    etat.SetItemsProcessed(tours);
    etat.counters["us_par_tour"] =
        benchmark::Counter(double(tours), benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(tour_grande_ville)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
