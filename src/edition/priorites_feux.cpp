// Les décisions des boîtes des priorités et des feux.
#include "edition/priorites_feux.hpp"

#include <algorithm>

#include "engine/feux.hpp"
#include "model/texte.hpp"

namespace ormelune_edition {

using namespace ormelune_core;

namespace {

// Only the first `nombre` entries of the list count. The clamp keeps the end inside the vector: a
// negative count searches nothing, and a count of 5 over 3 entries stops after the third.
bool contient(const std::vector<int32_t>& liste, int32_t nombre, int32_t numero) {
    const auto fin = liste.begin() + std::clamp<std::ptrdiff_t>(nombre, 0, std::ptrdiff_t(liste.size()));
    return std::find(liste.begin(), fin, numero) != fin;
}

}  // namespace

std::array<groupe_priorite, 4> groupes_priorites(const ormelune& reseau, int x, int y) {
    const voie& v = reseau.cellule(x, y);
    // One of these conditions closes all four groups at once. The tram flag and the priority are
    // still filled in below, so a closed group keeps its colour and its current choice.
    const bool case_fermee = (v.directions != 0 && v.voie_tram != 0) || v.num_etape != 0 || v.est_depot(reseau);
    std::array<groupe_priorite, 4> groupes{};
    for (int d = NORD; d <= OUEST; ++d) {
        groupe_priorite& g = groupes[std::size_t(d - 1)];
        // Entry side 0 stands for no particular side: the question is whether some piece of track
        // touches side d.
        g.tram = v.voie_tram_relie(0, d);
        g.actif = !case_fermee && (v.a_direction(d) || g.tram);
        g.priorite = v.priorite_de(d);
    }
    return groupes;
}

int feu_referent(const ormelune& reseau, int numero) {
    // The counter and the vector may disagree, so the smaller of the two bounds the scan.
    const int nombre = std::min<int>(reseau.nb_feux, int(reseau.feux.size()));
    for (int i = 0; i < nombre; ++i) {
        const feu& f = reseau.feux[std::size_t(i)];
        // A light that is not placed cannot block a removal, whatever its lists still hold.
        if (!ormelune::feu_place(f)) continue;
        if (contient(f.feux_rouges_requis, f.nb_feux_rouges_requis, numero) ||
            contient(f.prochains_verts, f.nb_prochains_verts, numero))
            return i + 1;
    }
    return 0;
}

// Works in two passes over the sides, removals before creations, and writes the chosen priorities
// only at the end. Until then `v.priorite_de(d)` serves as the old value that both passes compare
// with. `items` is read and corrected in place, so the caller sees which choices were turned back.
resultat_priorites appliquer_priorites(ormelune& reseau, int x, int y, std::array<int, 4>& items) {
    resultat_priorites r;
    voie& v = reseau.cellule(x, y);
    for (int d = NORD; d <= OUEST; ++d) {
        int& item = items[std::size_t(d - 1)];
        // Un groupe sans élément choisi (priorité hors des quatre) garde celle de la case.
        if (item < PRIORITE_DROITE || item > PRIORITE_FEU) item = v.priorite_de(d);
        // Only a side that has a light and is giving it up goes further.
        if (v.priorite_de(d) != PRIORITE_FEU || item == PRIORITE_FEU) continue;
        // Une sortie au feu sans numéro n'a pas de feu que l'on pourrait citer.
        const int numero = v.feu_de(d);
        const int referent = numero != 0 ? feu_referent(reseau, numero) : 0;
        if (referent != 0) {
            // Light numbers start at 1 and the vector at 0, hence the shift.
            const feu& f = reseau.feux[std::size_t(referent - 1)];
            r.refus += formater("Le feu %s ne peut être supprimé : le feu n°%d (%d,%d) y fait référence.\n",
                                NOM_DIRECTION[std::size_t(d)].data(), referent, f.abscisse, f.ordonnee);
            // Putting the light back in `items` makes the final write keep it.
            item = PRIORITE_FEU;
        } else {
            reseau.supprimer_feu(numero - 1);
            r.feu_supprime = true;
        }
    }
    for (int d = NORD; d <= OUEST; ++d) {
        int& item = items[std::size_t(d - 1)];
        // Only a side that gains a light is handled here; one that already had it keeps it without
        // a new creation.
        if (v.priorite_de(d) == PRIORITE_FEU || item != PRIORITE_FEU) continue;
        if (reseau.creer_feu(x, y, d) == 0) {
            r.refus += formater("Le feu %s ne peut être ajouté : il y a déjà %d feux.\n",
                                NOM_DIRECTION[std::size_t(d)].data(), reseau.nb_feux);
            // Creation returned 0, so the choice falls back to the priority the side had before.
            item = v.priorite_de(d);
        }
    }
    for (int d = NORD; d <= OUEST; ++d) v.priorite_de(d) = uint8_t(items[std::size_t(d - 1)]);
    return r;
}

// `cree` is reset first so that it is defined on each return. A side already holding light 7 gives
// 7 and false; a result of 0 also comes with false.
int charger_feu(ormelune& reseau, int x, int y, int direction, bool& cree) {
    cree = false;
    const int numero = reseau.cellule(x, y).feu_de(direction);
    if (numero != 0) return numero;
    const int nouveau = reseau.creer_feu(x, y, direction);
    cree = nouveau != 0;
    return nouveau;
}

reglages_feu reglages_du_feu(const feu& f) {
    reglages_feu r;
    r.etat = f.etat;
    r.type_demande_vert = f.type_demande_vert;
    r.vert_demande = f.vert_demande;
    r.type_passage_rouge = f.type_passage_rouge;
    r.rouge_demande = f.rouge_demande;
    r.duree_vert = f.duree_vert;
    r.duree_rouge = f.duree_rouge;
    // Trims each list to its used part, so that its size alone carries the count.
    // `enregistrer_feu` relies on this when it derives the counts again.
    const auto copie = [](const std::vector<int32_t>& liste, int32_t nombre) {
        return std::vector<int32_t>(liste.begin(),
                                    liste.begin() + std::clamp<std::ptrdiff_t>(nombre, 0, std::ptrdiff_t(liste.size())));
    };
    r.prochains_verts = copie(f.prochains_verts, f.nb_prochains_verts);
    r.feux_rouges_requis = copie(f.feux_rouges_requis, f.nb_feux_rouges_requis);
    return r;
}

bool enregistrer_feu(ormelune& reseau, int numero, int x, int y, int direction, const reglages_feu& reglages) {
    // All the checks come before the first write, so a refusal leaves the light untouched. This
    // one must precede the indexing below.
    if (numero < 1 || numero > reseau.nb_feux || numero > int(reseau.feux.size())) return false;
    // The direction is tested before `feu_de` is called with it. The cell must name this light,
    // and the next check requires the light to name this cell and side in return.
    if (direction < NORD || direction > OUEST || reseau.cellule(x, y).feu_de(direction) != numero) return false;
    feu& f = reseau.feux[std::size_t(numero - 1)];
    if (f.abscisse != x || f.ordonnee != y || f.direction != direction) return false;
    f.etat = reglages.etat;
    f.type_demande_vert = reglages.type_demande_vert;
    f.vert_demande = reglages.vert_demande;
    f.type_passage_rouge = reglages.type_passage_rouge;
    f.rouge_demande = reglages.rouge_demande;
    f.duree_vert = reglages.duree_vert;
    f.duree_rouge = reglages.duree_rouge;
    f.prochains_verts = reglages.prochains_verts;
    // The count must follow its list: `feu_referent` and `reglages_du_feu` read no further than
    // it.
    f.nb_prochains_verts = int32_t(reglages.prochains_verts.size());
    f.feux_rouges_requis = reglages.feux_rouges_requis;
    f.nb_feux_rouges_requis = int32_t(reglages.feux_rouges_requis.size());
    return true;
}

// A state other than green or red leaves all four flags false, so nothing is enabled or unticked.
cases_demandes demandes_selon_etat(int etat) {
    cases_demandes c;
    if (etat == FEU_VERT) {
        c.decocher_vert = true;
        c.rouge_actif = true;
    } else if (etat == FEU_ROUGE) {
        c.decocher_rouge = true;
        c.vert_actif = true;
    }
    return c;
}

}  // namespace ormelune_edition
