// Mesures du dessin : les tracés de toute la grille de la grande ville, préparée pour une partie,
// comme à chaque repeinte complète (changement d'affichage, de zoom ou de coloration).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "files/fichier_reseau.hpp"
#include "model/aleatoire.hpp"
#include "vue/dessin_case.hpp"

namespace {

using namespace ormelune_core;
using namespace ormelune_vue;

const std::string GRANDE_VILLE = std::string(ORMELUNE_SOURCE) + "/examples/grande-ville.orw";

// La grande ville préparée, puis avancée de quelques tours pour que voitures, bus, trams et
// piétons soient en route sur la grille.
std::unique_ptr<ormelune> grande_ville_en_route(int tours) {
    resultat_ouverture o = ouvrir_reseau(GRANDE_VILLE);
    if (o.statut != statut_lecture::reussie) return nullptr;
    if (!preparer_partie(*o.reseau).reussi || !commencer_historique(*o.reseau).reussi) return nullptr;
    for (int t = 0; t < tours; ++t) executer_tour(*o.reseau);
    return std::move(o.reseau);
}

constexpr uint8_t TOUT_AFFICHE = AFFICHAGE_DIRECTIONS | AFFICHAGE_SIGNALISATION | AFFICHAGE_VEHICULES |
                                 AFFICHAGE_PIETONS | AFFICHAGE_ROUTES | AFFICHAGE_QUADRILLAGE;

// Arguments : tours joués avant la mesure, masque d'affichage, zoom.
void decider_grille_grande_ville(benchmark::State& etat) {
    auto reseau = grande_ville_en_route(int(etat.range(0)));
    if (!reseau) {
        etat.SkipWithError("la grande ville ne se prépare pas");
        return;
    }
    etat_fenetre fenetre;
    fenetre.masque_affichage = uint8_t(etat.range(1));
    fenetre.zoom = etat.range(2) != 0;
    tampon_traces tampon;
    int64_t traces = 0;
    for (auto _ : etat) {
        for (int x = 0; x < NB_COLONNES; ++x)
            for (int y = 0; y < NB_LIGNES; ++y) {
                const auto s = images_case(*reseau, fenetre, x, y, tampon);
                traces += int64_t(s.size());
                benchmark::DoNotOptimize(s.data());
            }
        benchmark::ClobberMemory();
    }
    etat.SetItemsProcessed(etat.iterations() * NB_CASES);
    etat.counters["traces_par_grille"] = double(traces) / double(etat.iterations());
}
BENCHMARK(decider_grille_grande_ville)
    ->ArgNames({"tours", "masque", "zoom"})
    ->Args({0, MASQUE_AFFICHAGE_INITIAL, 0})
    ->Args({0, TOUT_AFFICHE, 0})
    ->Args({60, TOUT_AFFICHE, 0})
    ->Args({60, TOUT_AFFICHE, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
