// Opérations sur les enregistrements isolés : arrêts, lignes, listes des feux.
#include "model/elements.hpp"

#include <algorithm>

namespace ormelune_core {

// Edits single records in place, without touching the grid. Stops and lines keep fixed arrays
// whose filled part is given by a counter, and additions beyond the capacity are dropped silently.
// A light's two lists are vectors paired with a separate count, which the two private helpers
// bring back into step at each change. Resets leave numero untouched, since it identifies the
// record.
void placer_depot(depot_bus& depot, int colonne, int ligne) {
    depot.abscisse = colonne;
    depot.ordonnee = ligne;
    depot.nb_bus_sortis = 0;
}

void reinitialiser_arret(arret& a) {
    a.abscisse = -1;
    a.ordonnee = -1;
    effacer_lignes_arret(a);
}

void effacer_lignes_arret(arret& a) {
    a.nb_lignes = 0;
    a.dessert_ligne.fill(0);
    a.lignes.fill(0);
}

void ajouter_ligne_arret(arret& a, int numero_ligne) {
    if (a.nb_lignes < 0 || a.nb_lignes >= NB_LIGNES_TC || numero_ligne < 1 || numero_ligne > NB_LIGNES_TC) return;
    a.lignes[a.nb_lignes] = numero_ligne;
    ++a.nb_lignes;
    a.dessert_ligne[numero_ligne - 1] = 1;
}

void reinitialiser_ligne(ligne& l) {
    l.nb_arrets = 0;
    l.arrets.fill(0);
    l.nb_vehicules_ligne = 0;
    l.vehicules_ligne.fill(0);
}

void ajouter_vehicule_ligne(ligne& l, int numero_vehicule) {
    if (l.nb_vehicules_ligne < 0 || l.nb_vehicules_ligne >= NB_MAX_VEHICULES_LIGNE) return;
    l.vehicules_ligne[l.nb_vehicules_ligne] = numero_vehicule;
    ++l.nb_vehicules_ligne;
}

namespace {

void ajouter_a_liste(std::vector<int32_t>& liste, int32_t& compte, int numero) {
    // The count rules over the vector's length: surplus entries are cut, missing ones become 0,
    // and a negative count starts an empty list.
    liste.resize(compte > 0 ? std::size_t(compte) : 0);
    liste.push_back(numero);
    compte = static_cast<int32_t>(liste.size());
}

// Retire la première occurrence ; un numéro absent fait perdre la dernière entrée,
// les appelants ne retirant que des numéros trouvés dans la liste.
void retirer_de_liste(std::vector<int32_t>& liste, int32_t& compte, int numero) {
    const int32_t nouveau = compte - 1;
    // Removing the last entry also asks for the storage back.
    if (nouveau <= 0) {
        liste.clear();
        liste.shrink_to_fit();
        compte = 0;
        return;
    }
    auto position = std::find(liste.begin(), liste.end(), numero);
    if (position == liste.end()) position = liste.end() - 1;
    liste.erase(position);
    liste.resize(std::size_t(nouveau));
    compte = nouveau;
}

}  // namespace

void ajouter_prochain_vert(feu& f, int numero) { ajouter_a_liste(f.prochains_verts, f.nb_prochains_verts, numero); }
void ajouter_feu_rouge_requis(feu& f, int numero) { ajouter_a_liste(f.feux_rouges_requis, f.nb_feux_rouges_requis, numero); }
void retirer_prochain_vert(feu& f, int numero) { retirer_de_liste(f.prochains_verts, f.nb_prochains_verts, numero); }
void retirer_feu_rouge_requis(feu& f, int numero) { retirer_de_liste(f.feux_rouges_requis, f.nb_feux_rouges_requis, numero); }

}  // namespace ormelune_core
