// Cible libFuzzer du moteur entier : un fichier lu, dont l'intégrité est correcte, est validé,
// préparé puis joué quelques centaines de tours ; aucune faute ne doit en sortir.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/bilan.hpp"
#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "files/fichier_reseau.hpp"
#include "files/integrite.hpp"
#include "model/aleatoire.hpp"

using namespace ormelune_core;

namespace {
constexpr int NB_TOURS = 300;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
    const resultat_ouverture lu = lire_reseau_octets(std::span<const uint8_t>(donnees, taille));
    if (lu.statut != statut_lecture::reussie) return 0;
    ormelune& reseau = *lu.reseau;
    if (!verifier_integrite(reseau).empty()) return 0;
    // Chaque entrée a son réseau neuf, donc son générateur à la graine fixe : une trouvaille se
    // rejoue seule.
    resultat_demarrage demarrage = preparer_partie(reseau);
    if (demarrage.reussi) demarrage = commencer_historique(reseau);
    if (!demarrage.reussi) return 0;
    for (int n = 0; n < NB_TOURS && reseau.nb_arrives < reseau.nb_vehicules; ++n) executer_tour(reseau);
    (void)texte_bilan(reseau);
    return 0;
}
