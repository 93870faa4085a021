// Le cycle des feux : demandes échangées entre feux, durées minimales, validation en deux phases.
#include "engine/feux.hpp"

#include <algorithm>
#include <cstddef>
#include <span>

#include "model/affichage.hpp"

namespace ormelune_core {

namespace {

// Le compte lu dans un fichier peut dépasser la liste réellement présente : on s'en tient
// à ce qui existe.
std::span<const int32_t> liste(const std::vector<int32_t>& numeros, int32_t compte) {
    const std::size_t n = std::min(numeros.size(), static_cast<std::size_t>(std::max(compte, 0)));
    return {numeros.data(), n};
}

// Un numéro hors du tableau désigne un feu absent, que les règles ignorent.
feu* feu_numero(ormelune& reseau, int32_t numero) {
    if (numero < 1 || numero > reseau.nb_feux || numero > int(reseau.feux.size())) return nullptr;
    return &reseau.feux[std::size_t(numero - 1)];
}

const feu* feu_numero(const ormelune& reseau, int32_t numero) {
    if (numero < 1 || numero > reseau.nb_feux || numero > int(reseau.feux.size())) return nullptr;
    return &reseau.feux[std::size_t(numero - 1)];
}


template <typename V>
bool oriente_vers(const std::vector<V>& tableau, int32_t numero, int direction) {
    return numero >= 1 && numero <= int(tableau.size()) && tableau[std::size_t(numero - 1)].direction == direction;
}

// Demander le vert n'a de sens que contre un feu requis encore vert ; un feu qui vient de
// changer ce tour-ci ne compte que s'il avait déjà reçu une demande de rouge.
bool demande_vert_justifiee(const ormelune& reseau, const feu& f) {
    for (int32_t numero : liste(f.feux_rouges_requis, f.nb_feux_rouges_requis)) {
        const feu* m = feu_numero(reseau, numero);
        if (m && m->etat == FEU_VERT && (m->tour_evenement != reseau.tour || m->rouge_demande == 1)) return true;
    }
    return false;
}

void demander_rouges(ormelune& reseau, const feu& f) {
    for (int32_t numero : liste(f.feux_rouges_requis, f.nb_feux_rouges_requis)) {
        feu* m = feu_numero(reseau, numero);
        if (m && m->etat == FEU_VERT && m->tour_evenement < reseau.tour && m->rouge_demande == 0) {
            m->rouge_demande = 1;
            m->tour_evenement = reseau.tour;
        }
    }
}

// Un feu requis passé au rouge ce tour-ci sans rien attendre ne compte pas encore : il faut
// au moins un tour où tous les feux en conflit sont rouges.
bool rouges_requis_atteints(const ormelune& reseau, const feu& f) {
    for (int32_t numero : liste(f.feux_rouges_requis, f.nb_feux_rouges_requis)) {
        const feu* m = feu_numero(reseau, numero);
        if (!m) continue;
        if (m->etat != FEU_ROUGE) return false;
        if (m->vert_demande == 0 && m->tour_donne == 0 && m->tour_evenement >= reseau.tour) return false;
    }
    return true;
}

void donner_la_main(ormelune& reseau, const feu& f) {
    for (int32_t numero : liste(f.prochains_verts, f.nb_prochains_verts)) {
        feu* m = feu_numero(reseau, numero);
        if (m && m->etat == FEU_ROUGE && m->tour_donne == 0 &&
            (m->vert_demande == 1 || m->tour_evenement < reseau.tour)) {
            m->tour_donne = 1;
            m->tour_evenement = reseau.tour;
        }
    }
}

void avancer_feu_rouge(ormelune& reseau, feu& f) {
    const int32_t maintenant = reseau.tour;
    if (f.vert_demande == 0 && maintenant - f.tour_evenement > f.duree_rouge &&
        (f.type_demande_vert == 1 || vehicule_attend_au_feu(reseau, f))) {
        if (demande_vert_justifiee(reseau, f)) {
            f.vert_demande = 1;
            f.tour_evenement = maintenant;
        }
    }
    if (f.vert_demande == 1) demander_rouges(reseau, f);
    // Une fois acquis, le dégagement n'est plus remis en cause avant le passage au vert.
    if (f.rouges_atteints == 0 && rouges_requis_atteints(reseau, f)) {
        f.rouges_atteints = 1;
        f.tour_evenement = maintenant;
    }
    if (f.rouges_atteints == 1 && f.tour_donne == 1 && maintenant > f.tour_evenement) basculer_feu(reseau, f);
}

}  // namespace

bool vehicule_attend_au_feu(const ormelune& reseau, const feu& f) {
    if (!dans_la_grille(f.abscisse, f.ordonnee)) return false;
    const voie& v = reseau.cellule(f.abscisse, f.ordonnee);
    return (v.num_vehicule != 0 && oriente_vers(reseau.vehicules, v.num_vehicule, f.direction)) ||
           (v.num_bus != 0 && oriente_vers(reseau.les_bus, v.num_bus, f.direction)) ||
           (v.num_tram != 0 && oriente_vers(reseau.trams, v.num_tram, f.direction));
}

void avancer_feu(ormelune& reseau, feu& f) {
    const int32_t maintenant = reseau.tour;
    f.etat_suivant = f.etat;
    switch (f.etat) {
    case FEU_VERT:
        // Une demande reçue ce tour-ci ne joue qu'à partir du tour suivant.
        if (((f.rouge_demande == 1 && maintenant > f.tour_evenement) || f.type_passage_rouge == 1) &&
            maintenant - f.tour_evenement > f.duree_vert)
            basculer_feu(reseau, f);
        break;
    case FEU_ORANGE:
        if (maintenant - f.tour_evenement > reseau.duree_feu_orange) basculer_feu(reseau, f);
        break;
    case FEU_ROUGE:
        avancer_feu_rouge(reseau, f);
        break;
    default:
        break;
    }
}

void basculer_feu(ormelune& reseau, feu& f) {
    f.tour_evenement = reseau.tour;
    if (f.etat != FEU_INACTIF) f.etat_suivant = uint8_t(f.etat % 3 + 1);
    if (f.etat_suivant == FEU_VERT) {
        f.vert_demande = 0;
        f.rouges_atteints = 0;
        f.tour_donne = 0;
    } else if (f.etat_suivant == FEU_ROUGE) {
        f.rouge_demande = 0;
        donner_la_main(reseau, f);
    }
}

void appliquer_feu(ormelune& reseau, feu& f) {
    if (f.etat == f.etat_suivant) return;
    f.etat = f.etat_suivant;
    // Un feu non placé n'a pas de case à redessiner.
    if (dans_la_grille(f.abscisse, f.ordonnee)) reseau.RedessinerCase(f.abscisse, f.ordonnee, false);
}

}  // namespace ormelune_core
