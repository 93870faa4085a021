// Cible libFuzzer : tout fichier, même hostile, se lit sans faute ; un réseau lu se réécrit
// en octets qui se relisent à l'identique.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "files/fichier_reseau.hpp"

using namespace ormelune_core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
    const resultat_ouverture lu = lire_reseau_octets(std::span<const uint8_t>(donnees, taille));
    if (lu.statut != statut_lecture::reussie) return 0;
    std::vector<uint8_t> premiere;
    ecrire_reseau(*lu.reseau, premiere);
    const resultat_ouverture relu = lire_reseau_octets(premiere);
    if (relu.statut != statut_lecture::reussie) std::abort();
    std::vector<uint8_t> seconde;
    ecrire_reseau(*relu.reseau, seconde);
    if (seconde != premiere) std::abort();
    return 0;
}
