// Pas du zoom, ajustement à la fenêtre et géométrie de la vue de la grille.
#include "vue/zoom.hpp"

#include <algorithm>
#include <cmath>

namespace ormelune_vue {

namespace {

// Un rapport absurde (nul, négatif, infini) compte pour 1 : la vue reste utilisable.
double rapport_sain(double rapport) { return std::isfinite(rapport) && rapport >= 0.1 && rapport <= 8 ? rapport : 1; }

// Division arrondie vers le bas, numérateur éventuellement négatif.
int division_basse(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

// Converts a nominal size into whole screen pixels: 10 at a ratio of 1.25 gives 12.5, rounded to
// 13. The clamp is done on the double first, because converting an out-of-range double to int is
// undefined. A non-finite size falls back to TAILLE_CASE_NORMALE, without applying the ratio.
int cote_ecran(double taille, double rapport) {
    const double cote = std::round(taille * rapport_sain(rapport));
    return std::isfinite(cote) ? std::clamp(int(std::clamp(cote, 1.0, 4096.0)), 1, 4096) : TAILLE_CASE_NORMALE;
}

// Taking front and back as the extremes relies on PAS_ZOOM being sorted in ascending order, as do
// the two searches below.
int cote_minimal(double rapport) { return cote_ecran(PAS_ZOOM.front(), rapport); }
int cote_maximal(double rapport) { return cote_ecran(PAS_ZOOM.back(), rapport); }

// Compares on-screen sides, not nominal steps, so it also works from a side that matches no step,
// such as one from cote_ajuste. Beyond the last step the side is returned unchanged.
int zoom_avant(int cote, double rapport) {
    for (const int pas : PAS_ZOOM)
        if (cote_ecran(pas, rapport) > cote) return cote_ecran(pas, rapport);
    return cote;
}

int zoom_arriere(int cote, double rapport) {
    for (auto it = PAS_ZOOM.rbegin(); it != PAS_ZOOM.rend(); ++it)
        if (cote_ecran(*it, rapport) < cote) return cote_ecran(*it, rapport);
    return cote;
}

// The tighter direction decides, and integer division rounds down so that the grid fits. The lower
// bound wins in a small window, where the grid may then overflow.
int cote_ajuste(int largeur, int hauteur, double rapport) {
    const int cote = std::min(std::max(largeur, 0) / NB_COLONNES_GRILLE, std::max(hauteur, 0) / NB_LIGNES_GRILLE);
    return std::clamp(cote, cote_minimal(rapport), cote_maximal(rapport));
}

bool reference_zoomee(int cote, double rapport) {
    return cote >= cote_ecran(TAILLE_CASE_ZOOMEE, rapport);
}

// With a 100 by 100 grid, a 105 by 95 window and bars 15 thick, only the vertical bar is needed at
// first; it leaves 90 pixels of width, so the horizontal one becomes necessary too.
barres_defilement barres_necessaires(int largeur, int hauteur, int epaisseur, int largeur_grille, int hauteur_grille) {
    barres_defilement b;
    b.horizontale = largeur_grille > largeur;
    b.verticale = hauteur_grille > hauteur;
    // Chaque barre réduit la place de l'autre sens : deux passes suffisent.
    for (int passe = 0; passe < 2; ++passe) {
        b.horizontale = largeur_grille > largeur - (b.verticale ? epaisseur : 0);
        b.verticale = hauteur_grille > hauteur - (b.horizontale ? epaisseur : 0);
    }
    return b;
}

int vue_grille::max_defil_x() const { return std::max(0, largeur_grille() - largeur); }
int vue_grille::max_defil_y() const { return std::max(0, hauteur_grille() - hauteur); }

// Window abscissa of the grid's left edge. A grid that fits is centred and defil_x is ignored;
// otherwise the scroll shifts it left.
int vue_grille::gauche() const {
    return largeur_grille() <= largeur ? (largeur - largeur_grille()) / 2 : -defil_x;
}

int vue_grille::haut() const {
    return hauteur_grille() <= hauteur ? (hauteur - hauteur_grille()) / 2 : -defil_y;
}

// The side is corrected first because it serves as a divisor elsewhere; the scroll limits come
// after it.
void vue_grille::borner() {
    cote = std::max(cote, 1);
    defil_x = std::clamp(defil_x, 0, max_defil_x());
    defil_y = std::clamp(defil_y, 0, max_defil_y());
}

// Rounding down matters just outside the grid: with a side of 20, an offset of -1 gives column -1,
// where plain division would give 0 and hit the first case.
point_grille vue_grille::case_au_point(int x, int y) const {
    const int colonne = division_basse(x - gauche(), cote);
    const int ligne = division_basse(y - haut(), cote);
    if (colonne < 0 || colonne >= NB_COLONNES_GRILLE || ligne < 0 || ligne >= NB_LIGNES_GRILLE) return {-1, -1};
    return {colonne, ligne};
}

rectangle_grille vue_grille::rectangle_case(int colonne, int ligne) const {
    return {gauche() + colonne * cote, haut() + ligne * cote, cote, cote};
}

// The result counts cases, not pixels, and includes partly visible ones. With a side of 20, a
// scroll of 30 and a width of 100, columns 1 to 6 are covered, hence a count of 6.
rectangle_grille vue_grille::cases_visibles() const {
    const int premiere_colonne = std::max(0, division_basse(-gauche(), cote));
    const int premiere_ligne = std::max(0, division_basse(-haut(), cote));
    const int derniere_colonne = std::min(NB_COLONNES_GRILLE - 1, division_basse(largeur - 1 - gauche(), cote));
    const int derniere_ligne = std::min(NB_LIGNES_GRILLE - 1, division_basse(hauteur - 1 - haut(), cote));
    if (derniere_colonne < premiere_colonne || derniere_ligne < premiere_ligne) return {};
    return {premiere_colonne, premiere_ligne, derniere_colonne - premiere_colonne + 1,
            derniere_ligne - premiere_ligne + 1};
}

// Scrolls by the least amount needed, and not at all along a direction where the grid fits. With a
// side of 20, no scroll and a width of 90, column 5 ends at 120, so defil_x becomes 30.
void vue_grille::rendre_visible(int colonne, int ligne) {
    if (largeur_grille() > largeur) {
        const int gauche_case = colonne * cote;
        if (gauche_case < defil_x) defil_x = gauche_case;
        else if (gauche_case + cote > defil_x + largeur) defil_x = gauche_case + cote - largeur;
    }
    if (hauteur_grille() > hauteur) {
        const int haut_case = ligne * cote;
        if (haut_case < defil_y) defil_y = haut_case;
        else if (haut_case + cote > defil_y + hauteur) defil_y = haut_case + cote - hauteur;
    }
    borner();
}

// Returns a copy and leaves this view untouched: the anchor is located with the old side and
// origin, then the scroll is computed for the new side. Going from 20 to 30 with the anchor at 50
// and the origin at 0, the anchor is halfway into case 2, so the scroll is 60 + 15 - 50 = 25.
vue_grille vue_grille::zoomee(int nouveau_cote, int ancre_x, int ancre_y) const {
    vue_grille v = *this;
    v.cote = std::max(nouveau_cote, 1);
    // La case sous l'ancre et la place de l'ancre dans cette case, en fraction du côté : la case
    // garde sa place sous l'ancre, à l'arrondi près, sans jamais glisser vers sa voisine.
    const auto recaler = [&](int ancre, int origine, int& defil) {
        const int dans_grille = ancre - origine;
        const int indice = division_basse(dans_grille, cote);
        const double fraction = double(dans_grille - indice * cote) / cote;
        const int dans_case = std::min(v.cote - 1, int(std::floor(fraction * v.cote)));
        defil = indice * v.cote + dans_case - ancre;
    };
    recaler(ancre_x, gauche(), v.defil_x);
    recaler(ancre_y, haut(), v.defil_y);
    // The computed scroll may fall outside the limits; near the edges, bounding it takes priority
    // over keeping the anchor in place.
    v.borner();
    return v;
}

}  // namespace ormelune_vue
