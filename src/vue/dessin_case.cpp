// Les tracés d'une case dans l'ordre du dessin : fond, signalisation, voies de tram, véhicules,
// piétons, feux, étape, dépôt, flèches, lignes de bus, curseur, marque d'erreur, marques de feux.
// Toute la grille passe ici à chaque repeinte complète : pas d'allocation, peu de lectures.
#include "vue/dessin_case.hpp"

#include "model/arrets_case.hpp"
#include "vue/lecture_reseau.hpp"

namespace ormelune_vue {

using namespace ormelune_core;

const std::array<couleurs_ligne, 9> COULEURS_LIGNES{{
    {0x0000FF, 0xFFFFFF},
    {0xFF0000, 0x000000},
    {0x00FF00, 0x000000},
    {0xFFFF00, 0x000000},
    {0xFF00FF, 0x000000},
    {0x00FFFF, 0x000000},
    {0x800080, 0xFFFFFF},
    {0x8000FF, 0xFFFFFF},
    {0xFF8000, 0x000000},
}};

namespace {

constexpr int PARTIE_DEMI_TOUR = 12;

// Parties de caisse d'un bus ou d'un tram, lignes et colonnes dans l'ordre Nord, Est, Sud, Ouest :
// la tête par [direction][direction_entree], la queue par [direction_entree][direction_entree_precedente].
constexpr int8_t TETE[4][4] = {{1, 2, 12, 0}, {3, 4, 5, 12}, {12, 6, 7, 8}, {11, 12, 9, 10}};
constexpr int8_t QUEUE[4][4] = {{7, 9, 12, 5}, {8, 10, 0, 12}, {12, 11, 1, 3}, {6, 12, 2, 4}};

struct decalage {
    int8_t dx = 0;
    int8_t dy = 0;
};

// Décalage du gyrophare par [entrée − 1][sortie − 1], case normale puis zoomée.
constexpr decalage GYROPHARE[2][4][4] = {
    {{{0, 0}, {1, 0}, {0, 0}, {0, 0}},
     {{1, 0}, {0, 0}, {1, 1}, {0, 0}},
     {{0, 0}, {1, 1}, {0, 0}, {0, 1}},
     {{0, 0}, {0, 0}, {0, 1}, {0, 0}}},
    {{{0, 0}, {1, -1}, {0, 0}, {-1, -1}},
     {{1, -1}, {0, 0}, {1, 1}, {0, 0}},
     {{0, 0}, {1, 1}, {0, 0}, {-1, 1}},
     {{-1, -1}, {0, 0}, {-1, 1}, {0, 0}}},
};

constexpr int SX[5] = {0, 0, 1, 0, -1};
constexpr int SY[5] = {0, -1, 0, 1, 0};

constexpr bool direction_valide(int d) { return d >= 1 && d <= 4; }

// Remplit le tampon sans jamais le déborder : au-delà de sa taille (listes de feux démesurées),
// les tracés suivants sont perdus.
struct traceur {
    tampon_traces& tampon;
    std::size_t n = 0;

    void image(int numero, int dx = 0, int dy = 0) {
        if (n < tampon.size())
            tampon[n++] = {int16_t(numero), int8_t(dx), int8_t(dy), genre_trace::image, 0};
    }
    void remplissage(uint32_t couleur) {
        if (n < tampon.size()) tampon[n++] = {0, 0, 0, genre_trace::remplissage, couleur};
    }
    void texte(int nombre, uint32_t couleur) {
        if (n < tampon.size()) tampon[n++] = {int16_t(nombre), 0, 0, genre_trace::texte, couleur};
    }
};

// L'arrêt choisi dans une boîte des lignes s'éteint au tag 0. Une case sans arrêt ne clignote
// jamais, même quand la boîte n'a aucun arrêt choisi (numéro 0 des deux côtés).
bool clignote_eteint(const etat_dialogue_lignes& d, int32_t numero_arret) {
    return d.visible && numero_arret != 0 && d.arret_selectionne == numero_arret && d.tag_clignotement == 0;
}

void fond(const ormelune& reseau, const etat_fenetre& fenetre, const voie& v, int colonne, int ligne, traceur& t) {
    if (fenetre.coloration_trafic_active && fenetre.trafic && v.directions > 0 && v.num_etape == 0) {
        t.remplissage(fenetre.trafic->couleur_case(colonne, ligne));
        return;
    }
    const uint8_t masque = fenetre.masque_affichage;
    if (!(masque & (AFFICHAGE_ROUTES | AFFICHAGE_QUADRILLAGE))) return;
    // Une route voisine qui entre dans la case la relie aussi : la forme suit les deux.
    unsigned liaisons = 0;
    for (int d = 1; d <= 4; ++d) {
        const voie& n = reseau.case_voisine(v, d);
        if ((v.directions & bit_direction(d)) || (n.directions & bit_oppose(d))) liaisons |= bit_direction(d);
    }
    if (liaisons != 0 ? (masque & AFFICHAGE_ROUTES) : (masque & AFFICHAGE_QUADRILLAGE))
        t.image(IMAGE_ROUTE + int(liaisons));
}

void signalisation(const ormelune& reseau, const etat_fenetre& fenetre, const voie& v, int colonne, int ligne,
                   traceur& t) {
    if (v.passage_bus) t.image(IMAGE_PASSAGE_BUS);
    for (int k = 1; k <= 4; ++k) {
        const uint8_t p = v.priorite_de(k);
        if (p == PRIORITE_CEDEZ) t.image(IMAGE_CEDEZ + k - 1);
        else if (p == PRIORITE_STOP) t.image(IMAGE_STOP + k - 1);
    }
    if (v.passage_pietons) {
        const int orientation = reseau.orientation_passage_pietons(colonne, ligne);
        if (orientation != 0) t.image(IMAGE_PASSAGE_PIETONS + orientation);
    }
    if (v.num_arret_bus != 0) {
        const int cote = cote_arret_bus(reseau, colonne, ligne);
        if (cote != 0 && !clignote_eteint(fenetre.dialogue_bus, v.num_arret_bus))
            t.image(IMAGE_BORDURE_ARRET + 3 * (cote - 1) + position_arret_bus(reseau, colonne, ligne, cote));
    }
}

void voies_tram(const etat_fenetre& fenetre, const voie& v, traceur& t) {
    if (v.voie_tram == 0 || clignote_eteint(fenetre.dialogue_tram, v.num_arret_tram)) return;
    const int base = v.num_arret_tram != 0 && (fenetre.masque_affichage & AFFICHAGE_SIGNALISATION)
                         ? IMAGE_VOIE_TRAM_ARRET
                         : IMAGE_VOIE_TRAM;
    for (int j = 0; j < 6; ++j)
        if (v.voie_tram & (1u << j)) t.image(base + j);
}

void voiture(const ormelune& reseau, const etat_fenetre& fenetre, const vehicule& vh, traceur& t) {
    const int sortie = vh.direction;
    if (!direction_valide(sortie) || vh.direction_entree > 4) return;
    int entree = vh.direction_entree != 0 ? opposee(vh.direction_entree) : opposee(sortie);
    if (entree == sortie) entree = opposee(sortie);
    const int paire = 3 * (entree - 1) + (sortie - 1) - (sortie > entree ? 1 : 0);
    const int clignotement = reseau.tour & 1;
    const decalage g = GYROPHARE[fenetre.zoom ? 1 : 0][entree - 1][sortie - 1];
    switch (vh.niveau_priorite) {
    case 0:
        t.image(IMAGE_VOITURE + 6 * paire + (vh.numero - 1) % 6);
        break;
    case 1:
        t.image(IMAGE_VOITURE_URGENCE + 2 * paire);
        t.image(IMAGE_GYROPHARE_URGENCE + 2 * ((entree + sortie) % 2) + clignotement, g.dx, g.dy);
        break;
    case 2:
        t.image(IMAGE_VOITURE_POLICE + 2 * paire);
        t.image(IMAGE_GYROPHARE_POLICE + 2 * ((entree + sortie) % 4) + clignotement, g.dx, g.dy);
        break;
    default:
        break;
    }
}

// Un demi-tour (12) n'a pas d'image à lui : la caisse est montrée comme si le véhicule
// continuait dans le sens où il est entré.
void caisse(const vehicule_tc& vh, bool tete, traceur& t) {
    const int a = tete ? vh.direction : vh.direction_entree;
    const int b = tete ? vh.direction_entree : vh.direction_entree_precedente;
    if (!direction_valide(a) || !direction_valide(b) || vh.num_ligne < 1 || vh.num_ligne > NB_LIGNES_TC) return;
    const auto& table = tete ? TETE : QUEUE;
    int partie = table[a - 1][b - 1];
    if (partie == PARTIE_DEMI_TOUR) partie = table[b - 1][b - 1];
    t.image(IMAGE_CAISSE + 12 * (vh.num_ligne - 1) + partie);
}

void vehicules(const ormelune& reseau, const etat_fenetre& fenetre, const voie& v, traceur& t) {
    if (v.num_etape != 0 || v.est_depot(reseau)) return;
    if (const vehicule* vh = element_numerote(reseau.vehicules, v.num_vehicule))
        voiture(reseau, fenetre, *vh, t);
    if (const bus* b = element_numerote(reseau.les_bus, v.num_bus)) caisse(*b, v.est_tete_bus(reseau), t);
    if (const tram* tr = element_numerote(reseau.trams, v.num_tram)) caisse(*tr, v.est_tete_tram(reseau), t);
}

void pietons(ormelune& reseau, const etat_fenetre& fenetre, const voie& v, traceur& t) {
    if (v.nb_pietons == 0) return;
    // Rectangle de la case à droite et en bas exclus : (droite − gauche + 1) div 4 vaut 2 ou 4.
    const int quart = (fenetre.taille_case() + 1) / 4;
    for (const int32_t numero : v.num_pieton) {
        if (numero < 1 || numero > int(reseau.pietons.size())) continue;
        pieton& p = reseau.pietons[std::size_t(numero - 1)];
        const int d = p.direction;
        const int h = p.demi_case;
        if (!direction_valide(d) || (h != 0 && h != 1)) continue;
        const int f = 2 * h - 1;
        // Le piéton qui n'a pas bougé depuis son dernier dessin est montré à l'arrêt.
        const int pose = p.tour_deplacement < p.tour_affichage ? d - 1 : 4 + 2 * (d % 2 == 0 ? 1 : 0) + h;
        t.image(IMAGE_PIETON + 8 * ((p.numero - 1) % 3) + pose, 1 + f * SX[d] * quart, 1 + f * SY[d] * quart);
        p.tour_affichage = reseau.tour;
    }
}

bool feu_sur_case(const feu& f, int colonne, int ligne) { return f.abscisse == colonne && f.ordonnee == ligne; }

void feux(const ormelune& reseau, const voie& v, int colonne, int ligne, traceur& t) {
    for (int k = 1; k <= 4; ++k) {
        const feu* f = feu_du_cote(reseau, v, colonne, ligne, k);
        if (f && f->etat <= 3) t.image(IMAGE_FEU + 4 * (k - 1) + f->etat);
    }
}

void lignes_bus(const ormelune& reseau, const etat_fenetre& fenetre, const voie& v, traceur& t) {
    const etat_dialogue_lignes& d = fenetre.dialogue_bus;
    if (!d.visible) return;
    uint32_t couleur = COULEUR_AUCUNE_LIGNE;
    for (std::size_t l = 0; l < COULEURS_LIGNES.size(); ++l) {
        if (!d.lignes_montrees[l] || !v.trajet_ligne_bus[l]) continue;
        t.remplissage(COULEURS_LIGNES[l].fond);
        couleur = COULEURS_LIGNES[l].texte;
    }
    // Un numéro démesuré, venu d'un fichier, ne tiendrait pas dans le champ du tracé.
    if (couleur != COULEUR_AUCUNE_LIGNE && v.est_tete_arret_bus(reseau) && v.num_arret_bus <= INT16_MAX)
        t.texte(v.num_arret_bus, couleur);
}

void marques_feux(const ormelune& reseau, const std::vector<int32_t>& liste, int colonne, int ligne, traceur& t) {
    for (const int32_t numero : liste) {
        const feu* f = element_numerote(reseau.feux, numero);
        if (f && feu_sur_case(*f, colonne, ligne) && direction_valide(f->direction))
            t.image(IMAGE_MARQUE_FEU + f->direction);
    }
}

}  // namespace

std::span<const trace_image> images_case(ormelune& reseau, const etat_fenetre& fenetre, int colonne, int ligne,
                                         tampon_traces& tampon) {
    traceur t{tampon};
    if (!dans_la_grille(colonne, ligne)) return {};
    const voie& v = reseau.cellule(colonne, ligne);
    const uint8_t masque = fenetre.masque_affichage;

    fond(reseau, fenetre, v, colonne, ligne, t);
    if (masque & AFFICHAGE_SIGNALISATION) signalisation(reseau, fenetre, v, colonne, ligne, t);
    if ((masque & AFFICHAGE_ROUTES) && !fenetre.coloration_trafic_active) voies_tram(fenetre, v, t);
    if (masque & AFFICHAGE_VEHICULES) vehicules(reseau, fenetre, v, t);
    if (masque & AFFICHAGE_PIETONS) pietons(reseau, fenetre, v, t);
    if (masque & AFFICHAGE_SIGNALISATION) feux(reseau, v, colonne, ligne, t);
    if (v.num_etape != 0) {
        t.image(IMAGE_FOND_ETAPE);
        if (v.num_etape >= 1 && v.num_etape <= 32) t.image(IMAGE_NUMERO_ETAPE + v.num_etape);
    }
    if (v.est_depot(reseau)) t.image(IMAGE_DEPOT);
    if (masque & AFFICHAGE_DIRECTIONS)
        for (int k = 1; k <= 4; ++k)
            if (v.a_direction(k)) t.image(IMAGE_FLECHE + (k - 1) + (v.tout_droit ? IMAGE_FLECHE_TOUT_DROIT : 0));
    lignes_bus(reseau, fenetre, v, t);

    const bool selection_lumineuse = fenetre.selection_lumineuse();
    if (colonne == fenetre.colonne_courante && ligne == fenetre.ligne_courante && !selection_lumineuse)
        t.image(IMAGE_CURSEUR);
    if (!selection_lumineuse && colonne == fenetre.abscisse_erreur && ligne == fenetre.ordonnee_erreur &&
        fenetre.clignotement_erreur_actif && fenetre.tag_clignotement_erreur == 1)
        t.image(IMAGE_ERREUR);
    if (fenetre.selection_prochains_verts) marques_feux(reseau, fenetre.liste_prochains_verts, colonne, ligne, t);
    if (fenetre.selection_rouges_requis) marques_feux(reseau, fenetre.liste_rouges_requis, colonne, ligne, t);
    return {tampon.data(), t.n};
}

}  // namespace ormelune_vue
