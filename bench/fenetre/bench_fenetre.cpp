// Mesures de la fenêtre sur la grande ville (plateforme offscreen), la fenêtre à 1920 × 1080 :
// repeint complet de la grille visible à chaque pas du zoom, repeint des seules cases invalidées
// par un tour, et préparation des images d'une nouvelle taille de case.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "files/fichier_reseau.hpp"
#include "ui/fenetre/f_simul.hpp"
#include "ui/fenetre/grille.hpp"
#include "ui/images/images.hpp"
#include "vue/zoom.hpp"

namespace {

using namespace ormelune_core;
using namespace ormelune_ui;

const std::string GRANDE_VILLE = std::string(ORMELUNE_SOURCE) + "/examples/grande-ville.orw";

// La fenêtre de 1920 × 1080 montrée sur la grande ville préparée pour une partie, dix tours
// joués, des cases de « taille » pixels.
struct fenetre_preparee {
    explicit fenetre_preparee(int taille) {
        creer_formes({});
        frmSimulation->effacer_accueil();
        frmSimulation->show();
        QCoreApplication::processEvents();
        frmSimulation->resize(1920, 1080);
        QCoreApplication::processEvents();
        resultat_ouverture o = ouvrir_reseau(GRANDE_VILLE);
        preparer_partie(*o.reseau);
        commencer_historique(*o.reseau);
        frmSimulation->Document->installer(std::move(o.reseau), std::string());
        // Toutes les couches : c'est le dessin le plus chargé.
        frmSimulation->MasqueAffichage = 31;
        grille()->definir_taille_case(taille);
        // La vue au milieu de la ville, là où elle est la plus dense.
        grille()->rendre_visible(49, 31);
        for (int i = 0; i < 10; ++i) executer_tour(frmSimulation->reseau());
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
    fenetre_preparee f(int(etat.range(0)));
    QImage ecran(f.grille()->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : etat) {
        f.grille()->invalider_tout();
        f.repeindre(ecran);
    }
    const QRect cases = f.grille()->cases_du_fond();
    etat.counters["cases"] = double(cases.width() * cases.height());
    etat.counters["largeur"] = f.grille()->viewport()->width();
    etat.counters["hauteur"] = f.grille()->viewport()->height();
}
BENCHMARK(repeindre_grille_entiere)
    ->ArgNames({"taille"})
    ->ArgsProduct({{4, 6, 8, 12, 16, 24, 32, 48}})
    ->Unit(benchmark::kMillisecond);

// Un tour joué hors de la mesure ; faux quand la partie est finie.
bool jouer_un_tour_hors_mesure(benchmark::State& etat) {
    etat.PauseTiming();
    if (frmSimulation->reseau().nb_arrives == frmSimulation->reseau().nb_vehicules) {
        etat.SkipWithError("la partie est finie");
        return false;
    }
    executer_tour(frmSimulation->reseau());
    etat.ResumeTiming();
    return true;
}

void repeindre_apres_un_tour(benchmark::State& etat) {
    fenetre_preparee f(int(etat.range(0)));
    QImage ecran(f.grille()->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : etat) {
        if (!jouer_un_tour_hors_mesure(etat)) return;
        f.repeindre(ecran);
    }
}
BENCHMARK(repeindre_apres_un_tour)
    ->ArgNames({"taille"})
    ->ArgsProduct({{4, 8, 16, 48}})
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// La même chose par le chemin de la fenêtre : la peinture des cases changées passe par le
// tampon de la fenêtre et sa recopie vers l'écran, comme pendant une partie.
void repeindre_apres_un_tour_dans_la_fenetre(benchmark::State& etat) {
    fenetre_preparee f(int(etat.range(0)));
    for (auto _ : etat) {
        if (!jouer_un_tour_hors_mesure(etat)) return;
        // La mise à jour demande la peinture des cases changées ; la boucle d'événements la fait.
        f.grille()->mettre_a_jour();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(repeindre_apres_un_tour_dans_la_fenetre)
    ->ArgNames({"taille"})
    ->ArgsProduct({{4, 8, 16, 48}})
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// Les 355 images d'une taille encore jamais vue (le premier repeint après un pas de zoom).
void preparer_les_images_d_une_taille(benchmark::State& etat) {
    const int cote = int(etat.range(0));
    for (auto _ : etat) {
        cache_images_cases cache;
        cache.choisir(cote, 1.0);
        for (int n = 0; n < NB_IMAGES_CASES; ++n) benchmark::DoNotOptimize(cache.image(n));
    }
}
BENCHMARK(preparer_les_images_d_une_taille)->ArgNames({"cote"})->ArgsProduct({{8, 16, 48}})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Ni les données ni les réglages de l'utilisateur ne sont touchés.
    QTemporaryDir dossier;
    qputenv("XDG_DATA_HOME", dossier.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", dossier.path().toUtf8());
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
