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
    const uint64_t graine = etat_aleatoire();
    for (auto _ : etat) {
        etat.PauseTiming();
        resultat_ouverture o = ouvrir_reseau(GRANDE_VILLE);
        definir_etat_aleatoire(graine);
        etat.ResumeTiming();
        if (o.statut != statut_lecture::reussie || !preparer_partie(*o.reseau).reussi) {
            etat.SkipWithError("la grande ville ne se prépare pas");
            return;
        }
        benchmark::DoNotOptimize(o.reseau.get());
    }
}
BENCHMARK(preparation_grande_ville)->Unit(benchmark::kMillisecond);

// Un tour en régime établi : la partie est relancée, hors mesure, quand toutes les voitures sont arrivées.
void tour_grande_ville(benchmark::State& etat) {
    auto reseau = grande_ville_preparee();
    if (!reseau) {
        etat.SkipWithError("la grande ville ne se prépare pas");
        return;
    }
    for (int i = 0; i < 200; ++i) executer_tour(*reseau);
    for (auto _ : etat) {
        if (reseau->nb_arrives >= reseau->nb_vehicules) {
            etat.PauseTiming();
            reseau = grande_ville_preparee();
            etat.ResumeTiming();
        }
        executer_tour(*reseau);
    }
    etat.counters["tours/s"] = benchmark::Counter(double(etat.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(tour_grande_ville)->Unit(benchmark::kMicrosecond);

}  // namespace
