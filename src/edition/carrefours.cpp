// Le générateur de carrefours : motifs, activation et construction.
#include "edition/carrefours.hpp"

#include <string>

#include "engine/feux.hpp"
#include "model/texte.hpp"

namespace ormelune_edition {

using namespace ormelune_core;

namespace {

namespace textes {
// Builds ready-made junctions over a selected rectangle of the network. Each pattern is a small
// grid of exits with a list of approaches, read from a text drawing or obtained by rotation, and a
// four-digit tag selects both the pattern and its lights. construire_carrefour checks the request
// and the stock of lights before it touches anything, then erases the selection and lays down
// exits, priorities and lights. The order of the approaches matters throughout, since the lights
// are created in that order and linked by their index.
constexpr const char* TITRE_FEUX_MANQUANTS = "Impossible de créer le carrefour";
// The %d receives the number of lights the junction needs, 3 or 4.
constexpr const char* FEUX_MANQUANTS =
    "Il reste moins de %d feux de libres !\n"
    "Il faut...\n"
    " - Soit supprimer des feux existants puis réessayer,\n"
    " - Soit augmenter le nombre maximum de feux puis réessayer ; Pour ce faire :\n"
    "   · Enregistrer le réseau actuel,\n"
    "   · Dans les paramètres de simulation, augmenter le nombre de feux maximum\n"
    "   · Cocher \"Maintenus à l'ouverture\"\n"
    "   · Appuyer sur Ok puis confirmer la suppression des feux\n"
    "   · Ouvrir à nouveau le réseau (SURTOUT NE PAS ENREGISTRER les modifications)\n"
    "   · Réessayer.";
}  // namespace textes

// Un motif écrit ligne par ligne, une case par mot : les lettres N, E, S, O des sorties, « . » sans.
motif_carrefour lire_motif(std::string_view nom, std::initializer_list<std::string_view> lignes,
                           std::initializer_list<approche> approches) {
    motif_carrefour m;
    m.nom = nom;
    for (std::string_view ligne : lignes) {
        int colonne = 0;
        std::size_t i = 0;
        while (i < ligne.size()) {
            // Spaces only separate words, so a drawing can be aligned freely: "O  SO O  O" is four
            // cells.
            if (ligne[i] == ' ') {
                ++i;
                continue;
            }
            uint8_t masque = 0;
            for (; i < ligne.size() && ligne[i] != ' '; ++i) {
                // The position in this string is the direction number: N is 1, E 2, S 3 and O 4,
                // while the dot at 0 sets no bit. "SO" therefore sets the bits of directions 3 and
                // 4. The letters must stay in the order of the direction numbers.
                const std::string_view lettres = ".NESO";
                const std::size_t d = lettres.find(ligne[i]);
                if (d != std::string_view::npos && d > 0) masque |= bit_direction(int(d));
            }
            // Rows are stored with a fixed stride of COTE_MAX_MOTIF, whatever the width of the
            // pattern. sorties_case and tourner depend on the same layout.
            m.sorties[std::size_t(m.hauteur * COTE_MAX_MOTIF + colonne)] = masque;
            ++colonne;
        }
        // The last line read sets the width, so the lines of a drawing must all have the same
        // number of words.
        m.largeur = colonne;
        ++m.hauteur;
    }
    for (const approche& a : approches) m.approches[std::size_t(m.nb_approches++)] = a;
    return m;
}

// Le motif tourné d'un quart de tour dans le sens horaire : les cases se déplacent et leurs
// sorties tournent avec elles.
motif_carrefour tourner(const motif_carrefour& m, std::string_view nom) {
    motif_carrefour t;
    t.nom = nom;
    // A quarter turn swaps the sides: a pattern 4 wide and 3 high becomes 3 wide and 4 high.
    t.largeur = m.hauteur;
    t.hauteur = m.largeur;
    const auto tourner_masque = [](uint8_t masque) {
        uint8_t r = 0;
        // Moving the cells is not enough: each exit must also turn right, or the lanes would no
        // longer lead into one another.
        for (int d = 1; d <= 4; ++d)
            if (masque & bit_direction(d)) r |= bit_direction(droite(d));
        return r;
    };
    for (int y = 0; y < m.hauteur; ++y)
        for (int x = 0; x < m.largeur; ++x)
            t.sorties[std::size_t(x * COTE_MAX_MOTIF + (m.hauteur - 1 - y))] = tourner_masque(m.sorties_case(x, y));
    t.nb_approches = m.nb_approches;
    for (int k = 0; k < m.nb_approches; ++k) {
        const approche& a = m.approches[std::size_t(k)];
        t.approches[std::size_t(k)] = {m.hauteur - 1 - a.ligne, a.colonne, droite(a.sortie)};
    }
    return t;
}

std::array<motif_carrefour, 8> construire_motifs() {
    // La jonction en T qui descend vers le Sud ; les trois autres en sont des rotations.
    const motif_carrefour t_sud = lire_motif("43b",
                                             {
                                                 "O  SO O  O",
                                                 "E  ES NE E",
                                                 ".  S  N  .",
                                             },
                                             {{3, 0, OUEST}, {2, 2, NORD}, {0, 1, EST}});
    // Each T is turned from the previous one, so a change to the drawing above reaches all four.
    const motif_carrefour t_ouest = tourner(t_sud, "34b");
    const motif_carrefour t_nord = tourner(t_ouest, "43a");
    const motif_carrefour t_est = tourner(t_nord, "34a");
    const motif_carrefour croix = lire_motif("44",
                                             {
                                                 ".  S  N  .",
                                                 "O  SO NO O",
                                                 "E  ES NE E",
                                                 ".  S  N  .",
                                             },
                                             {{1, 0, SUD}, {3, 1, OUEST}, {2, 3, NORD}, {0, 2, EST}});
    // Shared by both 6 by 6 patterns, whose four arms enter through the same cells.
    const std::initializer_list<approche> approches_66{{2, 0, SUD}, {5, 2, OUEST}, {3, 5, NORD}, {0, 3, EST}};
    const motif_carrefour giratoire = lire_motif("66a",
                                                 {
                                                     ".  .  S  N  .  .",
                                                     ".  S  O  NO O  .",
                                                     "O  SO .  .  N  O",
                                                     "E  S  .  .  NE E",
                                                     ".  E  ES E  N  .",
                                                     ".  .  S  N  .  .",
                                                 },
                                                 approches_66);
    const motif_carrefour place = lire_motif("66b",
                                             {
                                                 ".  .  S  N  .  .",
                                                 ".  S  SO NO O  .",
                                                 "O  SO SO NO NO O",
                                                 "E  ES ES NE NE E",
                                                 ".  E  ES NE N  .",
                                                 ".  .  S  N  .  .",
                                             },
                                             approches_66);
    const motif_carrefour rond_point = lire_motif("88",
                                                  {
                                                      ".  .  .  S  N  .  .  .",
                                                      ".  S  SO SO NO O  O  .",
                                                      ".  S  SO O  NO NO NO .",
                                                      "O  SO SO .  .  N  NO O",
                                                      "E  ES S  .  .  NE NE E",
                                                      ".  ES ES ES E  NE N  .",
                                                      ".  E  E  ES NE NE N  .",
                                                      ".  .  .  S  N  .  .  .",
                                                  },
                                                  {{3, 0, SUD}, {7, 3, OUEST}, {4, 7, NORD}, {0, 4, EST}});
    // This order must match the MOTIF_ constants below, which serve as indices into the array.
    return {t_est, t_ouest, t_nord, t_sud, croix, giratoire, place, rond_point};
}

// Indices dans motifs_carrefours().
constexpr int MOTIF_34A = 0, MOTIF_34B = 1, MOTIF_43A = 2, MOTIF_43B = 3, MOTIF_44 = 4, MOTIF_66A = 5, MOTIF_66B = 6,
              MOTIF_88 = 7;

// Splits the tag into size, variant and last digit: 3421 gives 34, 2 and 1, hence MOTIF_34B. For
// size 66 the last digit picks the pattern, as in 6602, whereas for 34, 43 and 44 it plays no part
// here and chooses the lights instead.
int indice_motif(int tag) {
    const int taille = tag / 100;
    const int variante = (tag % 100) / 10;
    const int numero = tag % 10;
    switch (taille) {
    case 34: return variante == 1 ? MOTIF_34A : variante == 2 ? MOTIF_34B : -1;
    case 43: return variante == 1 ? MOTIF_43A : variante == 2 ? MOTIF_43B : -1;
    case 44: return MOTIF_44;
    case 66: return numero == 1 ? MOTIF_66A : numero == 2 ? MOTIF_66B : -1;
    case 88: return MOTIF_88;
    default: return -1;
    }
}

// Le feu a et le feu b s'attendent l'un l'autre : chacun passe la main à l'autre et exige son rouge.
void alterner(ormelune& reseau, int32_t a, int32_t b) {
    // Only light a is modified, so a mutual link takes a second call with the arguments swapped.
    // Light numbers start at 1 and the vector at 0, hence the subtraction.
    feu& f = reseau.feux[std::size_t(a - 1)];
    ajouter_prochain_vert(f, b);
    ajouter_feu_rouge_requis(f, b);
}

}  // namespace

const std::array<motif_carrefour, 8>& motifs_carrefours() {
    // Built at the first call and kept until the program ends, so the pointers handed out by
    // motif_de_tag stay valid.
    static const std::array<motif_carrefour, 8> motifs = construire_motifs();
    return motifs;
}

// The two digits after the prefix in the button and group names are read by
// composant_carrefour_actif as width and height, so these names are more than labels.
const std::array<entree_carrefour, 18> ENTREES_CARREFOURS{{
    {3411, "SpeedButton34a1", "GroupBox34"}, {3412, "SpeedButton34a2", "GroupBox34"}, {3413, "SpeedButton34a3", "GroupBox34"},
    {3421, "SpeedButton34b1", "GroupBox34"}, {3422, "SpeedButton34b2", "GroupBox34"}, {3423, "SpeedButton34b3", "GroupBox34"},
    {4311, "SpeedButton43a1", "GroupBox43"}, {4312, "SpeedButton43a2", "GroupBox43"}, {4313, "SpeedButton43a3", "GroupBox43"},
    {4321, "SpeedButton43b1", "GroupBox43"}, {4322, "SpeedButton43b2", "GroupBox43"}, {4323, "SpeedButton43b3", "GroupBox43"},
    {4401, "SpeedButton44a", "GroupBox44"},  {4402, "SpeedButton44b", "GroupBox44"},  {4403, "SpeedButton44c", "GroupBox44"},
    {6601, "SpeedButton66a", "GroupBox66"},  {6602, "SpeedButton66b", "GroupBox66"},  {8800, "SpeedButton88", "GroupBox88"},
}};

const std::array<std::string_view, 5> GROUPES_CARREFOURS{"GroupBox34", "GroupBox43", "GroupBox44", "GroupBox66", "GroupBox88"};

const motif_carrefour* motif_de_tag(int tag) {
    // Only a tag present in the table reaches indice_motif, and each of those has a pattern. The
    // -1 it can return is thus never used as an index.
    for (const entree_carrefour& e : ENTREES_CARREFOURS)
        if (e.tag == tag) return &motifs_carrefours()[std::size_t(indice_motif(tag))];
    return nullptr;
}

// A last digit of 0 or 1 means no lights; 2 and 3 are the two starting states with lights. So 3413
// needs 3 and 4402 needs 4, while 6602 needs none despite its 2, because of its size.
int feux_de_tag(int tag) {
    if (!motif_de_tag(tag) || tag % 10 < 2) return 0;
    const int taille = tag / 100;
    return taille == 34 || taille == 43 ? 3 : taille == 44 ? 4 : 0;
}

bool composant_carrefour_actif(std::string_view nom, int largeur, int hauteur) {
    for (std::string_view prefixe : {std::string_view("GroupBox"), std::string_view("SpeedButton")}) {
        // The length test guarantees that the two characters read below exist.
        if (nom.substr(0, prefixe.size()) != prefixe || nom.size() < prefixe.size() + 2) continue;
        const char l = nom[prefixe.size()];
        const char h = nom[prefixe.size() + 1];
        // Compares characters with digits: "GroupBox34" is active for a selection 3 wide and 4
        // high. The limits of 9 rule out larger sizes, for which '0' plus the size would no longer
        // be a digit.
        return l == '0' + largeur && h == '0' + hauteur && largeur <= 9 && hauteur <= 9;
    }
    return false;
}

// Each result has the index of its entry in ENTREES_CARREFOURS, so the two arrays must be read
// side by side.
std::array<bool, 18> entrees_carrefours_actives(int largeur, int hauteur) {
    std::array<bool, 18> actives{};
    for (std::size_t k = 0; k < ENTREES_CARREFOURS.size(); ++k)
        actives[k] = composant_carrefour_actif(ENTREES_CARREFOURS[k].bouton, largeur, hauteur);
    return actives;
}

resultat_carrefour construire_carrefour(ormelune& reseau, const selection& s, int tag, questions& q) {
    resultat_carrefour r;
    const motif_carrefour* m = motif_de_tag(tag);
    // Building is possible only at turn 0 and on a selection of exactly the pattern's size.
    // Otherwise the result comes back as it was initialised, with no message.
    if (reseau.tour != 0 || !s.valide() || !m || s.nb_colonnes() != m->largeur || s.nb_lignes() != m->hauteur) return r;

    // Les feux libérés par l'effacement ne comptent pas : la réserve se compte avant.
    const int feux_requis = feux_de_tag(tag);
    if (feux_requis > 0 && reseau.nb_feux_libres() < feux_requis) {
        r.edition.messages.push_back({formater(textes::FEUX_MANQUANTS, feux_requis), textes::TITRE_FEUX_MANQUANTS,
                                      genre_icone::avertissement, genre_boutons::ok, std::nullopt});
        return r;
    }

    // Erasing comes before any writing, since it would otherwise remove the new junction. If it is
    // cancelled, nothing of the pattern is laid down.
    r.edition = effacer_selection(reseau, s, PARTIE_ROUTE | PARTIE_TRAM, q);
    if (r.edition.annule) return r;

    for (int x = 0; x < m->largeur; ++x)
        for (int y = 0; y < m->hauteur; ++y) {
            // Replaces the whole exit mask, so cells marked with a dot in the drawing end up
            // without exits.
            reseau.cellule(s.gauche + x, s.haut + y).directions = m->sorties_case(x, y);
            r.edition.redessins.push_back({s.gauche + x, s.haut + y, true});
        }

    // One rule for all the approaches: they obey lights if the tag asks for them, and give way
    // otherwise.
    const uint8_t priorite = feux_requis > 0 ? PRIORITE_FEU : PRIORITE_CEDEZ;
    for (int k = 0; k < m->nb_approches; ++k) {
        const approche& a = m->approches[std::size_t(k)];
        reseau.cellule(s.gauche + a.colonne, s.haut + a.ligne).priorite_de(a.sortie) = priorite;
    }
    if (feux_requis > 0) {
        for (int k = 0; k < m->nb_approches; ++k) {
            const approche& a = m->approches[std::size_t(k)];
            // Lights are stored in the order of the approaches, which the links and colours below
            // rely on. creer_feu returns a light number, with 0 meaning that none was created.
            r.feux.push_back(reseau.creer_feu(s.gauche + a.colonne, s.haut + a.ligne, a.sortie));
        }
        // Ne peut manquer : la réserve a été vérifiée et l'effacement n'a rien pris.
        for (int32_t n : r.feux)
            if (n == 0) return r;
        const int numero = tag % 10;
        if (feux_requis == 3) {
            // A2, la branche du milieu, alterne avec A1 et A3, qui passent ensemble.
            alterner(reseau, r.feux[0], r.feux[1]);
            // The middle light is linked with both sides and each side only with the middle, so
            // the sides never require each other's red. Number 2 starts with the sides green and
            // the middle red, number 3 the other way round.
            alterner(reseau, r.feux[1], r.feux[0]);
            alterner(reseau, r.feux[1], r.feux[2]);
            alterner(reseau, r.feux[2], r.feux[1]);
            const uint8_t cotes = numero == 2 ? FEU_VERT : FEU_ROUGE;
            const uint8_t milieu = numero == 2 ? FEU_ROUGE : FEU_VERT;
            reseau.feux[std::size_t(r.feux[0] - 1)].etat = cotes;
            reseau.feux[std::size_t(r.feux[1] - 1)].etat = milieu;
            reseau.feux[std::size_t(r.feux[2] - 1)].etat = cotes;
        } else {
            // Chaque feu alterne avec ses deux voisins autour du croisement.
            for (std::size_t k = 0; k < 4; ++k) {
                // The neighbours are the next and the previous light around the crossing: for k =
                // 0 they are 1 and 3, for k = 3 they are 0 and 2. Adding 3 steps back by one
                // without going below zero. As k visits all four lights, each link is made in both
                // directions.
                alterner(reseau, r.feux[k], r.feux[(k + 1) % 4]);
                alterner(reseau, r.feux[k], r.feux[(k + 3) % 4]);
            }
            // Le Nord et le Sud (L0, L2) rouges au numéro 2, verts au numéro 3.
            for (std::size_t k = 0; k < 4; ++k) {
                const bool nord_sud = k % 2 == 0;
                // With number 2, k = 0 compares true with true and starts red, and k = 1 compares
                // false with true and starts green. With number 3 both results are reversed, so
                // facing approaches always share a colour.
                reseau.feux[std::size_t(r.feux[k] - 1)].etat = (nord_sud == (numero == 2)) ? FEU_ROUGE : FEU_VERT;
            }
        }
    }
    // The approach cells are listed for redrawing a second time, now that their priorities and
    // lights are in place.
    for (int k = 0; k < m->nb_approches; ++k) {
        const approche& a = m->approches[std::size_t(k)];
        r.edition.redessins.push_back({s.gauche + a.colonne, s.haut + a.ligne, true});
    }
    r.edition.modifie = true;
    // Set only at the end, so after any earlier return the tag keeps its initial value.
    r.tag = tag;
    return r;
}

}  // namespace ormelune_edition
