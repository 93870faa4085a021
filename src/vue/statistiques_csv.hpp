// Les exportations CSV des statistiques, communes à la fenêtre et à ormelune-sim.
//
// Un fichier est en UTF-8 avec sa marque d'ordre d'octets (un tableur français l'ouvre alors
// sans demander l'encodage), une ligne d'en-tête, le point-virgule pour séparateur et la virgule
// décimale : c'est ce qu'attendent LibreOffice et Excel réglés en français, et ce que lit
// pandas.read_csv(chemin, sep=";", decimal=","). Une valeur que la fenêtre ne calcule pas
// (« N/D ») est une cellule vide.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "model/ormelune.hpp"
#include "vue/statistiques.hpp"

namespace ormelune_vue {

constexpr std::string_view SEPARATEUR_CSV = ";";
constexpr std::string_view DECIMALE_CSV = ",";

// Tour, Déplacés, Arrivés, Sortis.
void ecrire_evolution_csv(std::ostream& sortie, std::span<const releve_numerote> releves);
// Etape de départ, Etape d'arrivée, Véhicules arrivés, Ecart de cases, Ecart de tours.
void ecrire_etapes_csv(std::ostream& sortie, std::span<const ecart_couple> ecarts);
// Élément, Nombre, Pourcentage, Base du pourcentage, Max, Dispo.
void ecrire_composition_csv(std::ostream& sortie, const composition_reseau& composition);

// Etape de départ, Etape d'arrivée, Colonne, Ligne, Attente, Trafic : l'en-tête, puis les cases
// comptées par les totaux (route sans étape) pour un trajet. Sans « cases_nulles », une case
// dont l'attente et le trafic valent 0 pour ce trajet est omise.
void ecrire_entete_trafic_csv(std::ostream& sortie);
void ecrire_trafic_csv(std::ostream& sortie, const ormelune_core::ormelune& reseau, int depart, int arrivee,
                       bool cases_nulles);

}  // namespace ormelune_vue
