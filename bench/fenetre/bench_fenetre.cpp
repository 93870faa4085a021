// Mesures de la fenêtre sur la grande ville (plateforme offscreen) : repeint complet de la grille
// visible à chaque zoom, et repeint des seules cases invalidées par un tour.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "files/fichier_reseau.hpp"
#include "model/document.hpp"
#include "ui/main/f_simul.hpp"
#include "ui/main/grille.hpp"

namespace {

using namespace ormelune_core;
using namespace ormelune_ui;

const std::string GRANDE_VILLE = std::string(ORMELUNE_SOURCE) + "/examples/grande-ville.orw";

// La fenêtre montrée sur la grande ville préparée pour une partie, dix tours joués.
struct fenetre_preparee {
    explicit fenetre_preparee(bool zoom) {
        creer_formes({});
        frmSimulation->show();
        QCoreApplication::processEvents();
        resultat_ouverture o = ouvrir_reseau(GRANDE_VILLE);
        preparer_partie(*o.reseau);
        commencer_historique(*o.reseau);
        remplacer_reseau_courant(std::move(o.reseau));
        // Toutes les couches : c'est le dessin le plus chargé.
        frmSimulation->MasqueAffichage = 31;
        if (zoom) frmSimulation->RubriqueZoom->trigger();
        for (int i = 0; i < 10; ++i) executer_tour(reseau_courant());
        grille()->invalider_tout();
        grille()->mettre_a_jour();
    }
    ~fenetre_preparee() { detruire_formes(); }
    grille_simulation* grille() const { return frmSimulation->DrawGridSimul; }
    // Ce que fait la grille à chaque peinture : les cases invalidées refaites dans l'image de
    // fond, puis la zone visible recopiée.
    void repeindre(QImage& ecran) {
        grille()->oublier_region_invalidee();
        grille()->mettre_a_jour();
        QPainter peintre(&ecran);
        grille()->peindre_region(peintre, grille()->region_invalidee());
    }
};

void repeindre_grille_entiere(benchmark::State& etat) {
    fenetre_preparee f(etat.range(0) == 16);
    QImage ecran(f.grille()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : etat) {
        f.grille()->invalider_tout();
        f.repeindre(ecran);
    }
}
BENCHMARK(repeindre_grille_entiere)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

void repeindre_apres_un_tour(benchmark::State& etat) {
    fenetre_preparee f(false);
    QImage ecran(f.grille()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : etat) {
        etat.PauseTiming();
        if (reseau_courant().nb_arrives == reseau_courant().nb_vehicules) {
            etat.SkipWithError("la partie est finie");
            return;
        }
        executer_tour(reseau_courant());
        etat.ResumeTiming();
        f.repeindre(ecran);
    }
}
BENCHMARK(repeindre_apres_un_tour)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
