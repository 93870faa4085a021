// Mesure du rythme d'une partie dans la fenêtre : la grande ville à 10 tours par seconde, la grille
// et la barre d'état rafraîchies, pendant une durée donnée (60 s par défaut), la fenêtre à
// 1920 × 1080 et des cases de TAILLE pixels (8 par défaut). Donne les battements manqués ou en
// retard de plus d'un intervalle, le retard le plus grand et la part d'un cœur prise.
// Usage : ormelune_rythme [SECONDES [TAILLE]] (plateforme offscreen par défaut, ou un vrai affichage).
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "files/fichier_reseau.hpp"
#include "ui/fenetre/f_apropos.hpp"
#include "ui/fenetre/f_simul.hpp"
#include "ui/services/services.hpp"

namespace {

double secondes_cpu() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dossier;
    qputenv("XDG_DATA_HOME", dossier.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", dossier.path().toUtf8());
    QApplication application(argc, argv);
    const int duree = argc >= 2 ? std::max(5, std::atoi(argv[1])) : 60;
    const int taille = argc >= 3 ? std::clamp(std::atoi(argv[2]), 4, 48) : 8;

    // Une copie de la grande ville, à 10 tours par seconde.
    const QString copie = dossier.filePath("grande-ville.orw");
    ormelune_core::resultat_ouverture o = ormelune_core::ouvrir_reseau(ORMELUNE_SOURCE "/examples/grande-ville.orw");
    o.reseau->nb_tours_par_seconde = 10;
    ormelune_core::enregistrer_reseau(*o.reseau, copie.toStdString());

    ormelune_ui::messages_scriptes messages;
    ormelune_ui::installer_messages(&messages);
    ormelune_ui::creer_formes({copie});
    ormelune_ui::TfrmSimulation& f = *ormelune_ui::frmSimulation;
    f.show();
    QCoreApplication::processEvents();
    f.frmAPropos->hide();
    f.resize(1920, 1080);
    f.DrawGridSimul->definir_taille_case(taille);
    QCoreApplication::processEvents();
    f.ToolButtonMarcheClick();
    if (!f.TimerSimul->isActive()) {
        std::fputs("la partie ne démarre pas\n", stderr);
        return 1;
    }

    std::vector<qint64> battements;
    QElapsedTimer horloge;
    horloge.start();
    QObject::connect(f.TimerSimul, &QTimer::timeout, [&] { battements.push_back(horloge.nsecsElapsed()); });
    const double cpu_depart = secondes_cpu();
    QTimer::singleShot(duree * 1000, [&] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    const double cpu = secondes_cpu() - cpu_depart;
    const double mur = double(horloge.nsecsElapsed()) / 1e9;

    const double intervalle = f.TimerSimul->interval() / 1e3;
    int manques = 0;
    double retard_max = 0;
    for (std::size_t i = 1; i < battements.size(); ++i) {
        const double ecart = double(battements[i] - battements[i - 1]) / 1e9;
        retard_max = std::max(retard_max, ecart - intervalle);
        if (ecart > 2 * intervalle) ++manques;
    }
    std::printf("Cases de %d pixels, zone de %d × %d\n", f.DrawGridSimul->taille_case(), f.DrawGridSimul->viewport()->width(),
                f.DrawGridSimul->viewport()->height());
    std::printf("Durée : %.1f s, intervalle %.0f ms, battements %zu (attendus %.0f), tour atteint %d\n", mur,
                intervalle * 1e3, battements.size(), mur / intervalle, f.reseau().tour);
    std::printf("Battements manqués ou en retard de plus d'un intervalle : %d ; plus grand retard : %.1f ms\n", manques,
                retard_max * 1e3);
    std::printf("Processeur : %.2f s sur %.1f s, soit %.1f %% d'un cœur\n", cpu, mur, 100.0 * cpu / mur);
    f.TimerSimul->stop();
    ormelune_ui::detruire_formes();
    return 0;
}
