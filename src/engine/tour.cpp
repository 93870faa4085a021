// Le tour, étape par étape.
#include "engine/tour.hpp"

#include "engine/bus.hpp"
#include "engine/feux.hpp"
#include "engine/passages.hpp"
#include "engine/pietons.hpp"
#include "engine/preparation.hpp"
#include "engine/trams.hpp"
#include "engine/vehicules.hpp"
#include "model/affichage.hpp"

namespace ormelune_core {

namespace {

observateur_tour* observateur_installe = nullptr;

template <typename E>
bool a_position(const E& e) {
    return e.abscisse >= 0 && e.ordonnee >= 0;
}

}  // namespace

observateur_tour* installer_observateur_tour(observateur_tour* observateur) {
    observateur_tour* precedent = observateur_installe;
    observateur_installe = observateur;
    return precedent;
}

void executer_tour(ormelune& reseau) {
    reseau.tour_en_cours = 1;
    reseau.nb_deplaces = 0;

    for (voie& x : reseau.cases)
        if (x.nb_pietons != 0) deplacer_pietons_case(reseau, x);
    for (voie& x : reseau.cases) choisir_entrants(reseau, x);
    for (voie& x : reseau.cases) effectuer_deplacements(reseau, x);

    for (feu& f : reseau.feux) avancer_feu(reseau, f);
    for (feu& f : reseau.feux) appliquer_feu(reseau, f);

    for (const etape& e : reseau.etapes) faire_partir_vehicule(reseau, e);
    sortir_bus_depot(reseau);

    for (vehicule& c : reseau.vehicules)
        if (a_position(c)) choisir_direction_vehicule(reseau, c);
    for (bus& b : reseau.les_bus)
        if (a_position(b)) choisir_direction_bus(reseau, b);
    for (tram& t : reseau.trams)
        if (a_position(t)) choisir_direction_tram(reseau, t);

    // Les voitures prioritaires changent de gyrophare à chaque tour.
    if (reseau.nb_etapes > 0) {
        const int pas = (reseau.nb_vehicules / reseau.nb_etapes) / 2;
        for (int i = 0; i < 2 * reseau.nb_etapes; ++i) {
            const std::size_t k = std::size_t(i) * std::size_t(pas);
            if (k >= reseau.vehicules.size()) continue;
            const vehicule& c = reseau.vehicules[k];
            if (a_position(c)) RedessinerCase(c.abscisse, c.ordonnee, false);
        }
    }
    for (const bus& b : reseau.les_bus)
        if (a_position(b)) RedessinerCase(b.abscisse, b.ordonnee, false);
    for (const tram& t : reseau.trams)
        if (a_position(t)) RedessinerCase(t.abscisse, t.ordonnee, false);

    if (!reseau.historique.empty())
        enregistrer_historique(reseau, reseau.historique[std::size_t(reseau.tour % int(reseau.historique.size()))]);

    if (observateur_installe) observateur_installe->tour_termine(reseau);

    if (reseau.nb_arrives < reseau.nb_vehicules) ++reseau.tour;
    reseau.tour_en_cours = 0;
}

}  // namespace ormelune_core
