// La place d'une fenêtre secondaire : des positions candidates, chacune notée sur ce qu'elle couvre.
#include "vue/placement.hpp"

#include <algorithm>
#include <array>
#include <tuple>

namespace ormelune_vue {

namespace {

// L'espace laissé entre deux fenêtres posées côte à côte, et le pas d'une cascade.
constexpr int ECART = 6;
constexpr int PAS_CASCADE = 28;
constexpr int NB_CASCADE = 8;

int64_t commun(int debut_a, int fin_a, int debut_b, int fin_b) {
    return std::max(0, std::min(fin_a, fin_b) - std::max(debut_a, debut_b));
}

// Ramené dans l'écran ; plus grand que lui, il en garde le coin haut-gauche (la barre de titre reste visible).
rectangle dans_l_ecran(rectangle c, const rectangle& ecran) {
    if (ecran.vide()) return c;
    c.x = c.largeur >= ecran.largeur ? ecran.x : std::clamp(c.x, ecran.x, ecran.droite() - c.largeur);
    c.y = c.hauteur >= ecran.hauteur ? ecran.y : std::clamp(c.y, ecran.y, ecran.bas() - c.hauteur);
    return c;
}

// Les positions collées à un rectangle : à sa droite, en dessous, à sa gauche, au-dessus, puis
// les mêmes alignées sur l'autre bord.
void autour(const rectangle& r, int l, int h, std::vector<rectangle>& candidats) {
    if (r.vide()) return;
    candidats.push_back({r.droite() + ECART, r.y, l, h});
    candidats.push_back({r.x, r.bas() + ECART, l, h});
    candidats.push_back({r.x - l - ECART, r.y, l, h});
    candidats.push_back({r.x, r.y - h - ECART, l, h});
    candidats.push_back({r.droite() + ECART, r.bas() - h, l, h});
    candidats.push_back({r.droite() - l, r.bas() + ECART, l, h});
}

}  // namespace

int64_t aire_commune(const rectangle& a, const rectangle& b) {
    if (a.vide() || b.vide()) return 0;
    return commun(a.x, a.droite(), b.x, b.droite()) * commun(a.y, a.bas(), b.y, b.bas());
}

rectangle placer_fenetre(const demande_placement& d) {
    const int l = std::max(d.largeur, 1);
    const int h = std::max(d.hauteur, 1);
    const rectangle& p = d.principale;

    // Dans l'ordre de préférence à note égale : centrée d'abord, puis à côté de la boîte
    // appelante, de la fenêtre principale, des fenêtres ouvertes, en cascade, aux coins de l'écran.
    std::vector<rectangle> candidats;
    const rectangle centre{p.x + (p.largeur - l) / 2, p.y + (p.hauteur - h) / 2, l, h};
    candidats.push_back(centre);
    autour(d.appelante, l, h, candidats);
    autour(p, l, h, candidats);
    for (const rectangle& o : d.ouvertes) autour(o, l, h, candidats);
    // Dans une fenêtre agrandie, la ville visible laisse des marges : à côté d'elle, dedans.
    autour(d.grille, l, h, candidats);
    for (int k = 1; k <= NB_CASCADE; ++k)
        candidats.push_back({centre.x + k * PAS_CASCADE, centre.y + k * PAS_CASCADE, l, h});
    const rectangle& e = d.ecran;
    candidats.push_back({e.droite() - l, e.y, l, h});
    candidats.push_back({e.x, e.y, l, h});
    candidats.push_back({e.droite() - l, e.bas() - h, l, h});
    candidats.push_back({e.x, e.bas() - h, l, h});

    // Le titre (il porte le numéro du tour), les menus et les barres d'outils, au-dessus de la
    // grille : une fenêtre non modale qui les couvre coûte autant que sur la grille, puisqu'elle
    // reste ouverte pendant qu'on s'en sert (sans gestionnaire de fenêtres, ils deviendraient
    // inaccessibles).
    const rectangle barres =
        d.non_modale ? rectangle{p.x, p.y, p.largeur, std::min(d.grille.y, p.bas()) - p.y} : rectangle{};
    const auto note = [&](const rectangle& c) {
        int64_t couvert = aire_commune(c, d.grille) + aire_commune(c, barres);
        if (d.non_modale) couvert += aire_commune(c, d.barre_etat);
        for (const rectangle& o : d.ouvertes) couvert += aire_commune(c, o);
        return std::tuple{aire_commune(c, d.appelante), couvert, aire_commune(c, p)};
    };
    rectangle meilleur = dans_l_ecran(candidats.front(), e);
    auto meilleure_note = note(meilleur);
    for (const rectangle& brut : candidats) {
        const rectangle c = dans_l_ecran(brut, e);
        const auto n = note(c);
        if (n < meilleure_note) {
            meilleur = c;
            meilleure_note = n;
        }
    }
    if (std::get<0>(meilleure_note) == 0 || d.largeur_min <= 0 || d.hauteur_min <= 0) return meilleur;

    // Elle couvrirait la boîte appelante : la plus grande des quatre bandes libres autour de la
    // boîte, si la fenêtre y tient à sa taille minimale ; à aire égale, la moins couvrante.
    const rectangle& a = d.appelante;
    const std::array<rectangle, 4> bandes{
        rectangle{a.droite() + ECART, e.y, e.droite() - a.droite() - ECART, e.hauteur},
        rectangle{e.x, a.bas() + ECART, e.largeur, e.bas() - a.bas() - ECART},
        rectangle{e.x, e.y, a.x - ECART - e.x, e.hauteur},
        rectangle{e.x, e.y, e.largeur, a.y - ECART - e.y},
    };
    bool trouvee = false;
    rectangle reduite;
    std::tuple<int64_t, int64_t, int64_t> note_reduite;
    for (std::size_t i = 0; i < bandes.size(); ++i) {
        const rectangle& b = bandes[i];
        const int bl = std::min(l, b.largeur);
        const int bh = std::min(h, b.hauteur);
        if (bl < d.largeur_min || bh < d.hauteur_min) continue;
        // Collée à la boîte, à hauteur de son bord haut (à droite, à gauche) ou de son bord gauche
        // (dessous, dessus).
        rectangle c{0, 0, bl, bh};
        c.x = i == 0 ? b.x : i == 2 ? b.droite() - bl : std::clamp(a.x, b.x, b.droite() - bl);
        c.y = i == 1 ? b.y : i == 3 ? b.bas() - bh : std::clamp(a.y, b.y, b.bas() - bh);
        const auto n = std::tuple{-int64_t{bl} * bh, std::get<1>(note(c)), std::get<2>(note(c))};
        if (!trouvee || n < note_reduite) {
            trouvee = true;
            reduite = c;
            note_reduite = n;
        }
    }
    return trouvee ? reduite : meilleur;
}

}  // namespace ormelune_vue
