// Les piétons : places sur les cases, pas et demi-pas, détections et attente aux arrêts.
#include "engine/pietons.hpp"

#include <algorithm>

#include "engine/transports.hpp"

namespace ormelune_core {

bool accepte_pieton(const ormelune& reseau, const voie& n, int d) {
    if (n.nb_pietons >= 2) return false;
    if (n.num_vehicule != 0 || n.num_bus != 0 || n.num_tram != 0) return false;
    if ((n.directions != 0 || n.voie_tram != 0) && !n.passage_pietons) return false;
    for (const int32_t numero : n.num_pieton) {
        const pieton* q = element_numero(reseau.pietons, numero);
        if (!q) continue;
        // Deux piétons ne se font jamais face sur une même case.
        if ((q->demi_case == 0 && q->direction == d) || (q->demi_case != 0 && est_direction(d) && q->direction == opposee(d)))
            return false;
    }
    return true;
}

bool ajouter_pieton(voie& v, const pieton& p) {
    if (v.nb_pietons >= 2) return false;
    for (int32_t& place : v.num_pieton) {
        if (place != 0) continue;
        place = p.numero;
        ++v.nb_pietons;
        return true;
    }
    return false;
}

void retirer_pieton(voie& v, const pieton& p) {
    for (int32_t& place : v.num_pieton) {
        if (place != p.numero) continue;
        place = 0;
        --v.nb_pietons;
        return;
    }
}

void oublier_buts(pieton& p) {
    p.vers_passage_pietons = 0;
    p.vers_arret_bus = 0;
    p.vers_arret_tram = 0;
}

void avancer_pieton(ormelune& reseau, pieton& p, voie& n, int d) {
    if (voie* ancienne = case_element(reseau, p)) retirer_pieton(*ancienne, p);
    poser_element(reseau, p, n);
    p.demi_case = 0;
    ++p.distance;
    p.direction = d;
    p.tour_deplacement = reseau.tour;
    if (p.vers_passage_pietons && n.passage_pietons) p.vers_passage_pietons = 0;
    ajouter_pieton(n, p);
    reseau.redessiner(n, false);
}

namespace {

// Recherche sur les deux côtés de la marche : Est puis Ouest pour c = 1, Nord puis Sud pour
// c = 2. Chaque côté s'arrête à la première case cherchée, à la première route, ou après la
// case située une case au-delà de la portée.
// Le trajet d'une recherche de côté : la case à la distance e, jusqu'à une case au-delà de la
// portée, sans refaire plus d'un tour de la grille.
int limite_recherche(int portee, int cote) {
    const int periode = (cote == EST || cote == OUEST) ? NB_COLONNES : NB_LIGNES;
    return int(std::min<int64_t>(int64_t(portee) + 1, periode));
}

constexpr uint8_t EGALITE = 5;

// Les trois issues d'une case pour un axe de marche se suivent en mémoire.
std::size_t indice_issue(int indice_case, int c, int genre) {
    return (std::size_t(indice_case) * 2 + std::size_t(c - 1)) * 3 + std::size_t(genre);
}

// Issue d'une recherche sur ses deux côtés : aucun (0), le côté trouvé seul ou le plus proche,
// ou EGALITE quand les deux sont à la même distance.
uint8_t issue_recherche(const int cotes[2], const int trouve[2]) {
    if (trouve[0] == 0 && trouve[1] == 0) return 0;
    if (trouve[1] == 0) return uint8_t(cotes[0]);
    if (trouve[0] == 0) return uint8_t(cotes[1]);
    if (trouve[0] != trouve[1]) return uint8_t(trouve[0] < trouve[1] ? cotes[0] : cotes[1]);
    return EGALITE;
}

// L'égalité se tranche par un tirage, au moment de la recherche.
int choisir_cote(generateur& hasard, const int cotes[2], uint8_t issue) {
    if (issue != EGALITE) return issue;
    return hasard.aleatoire(2) == 0 ? cotes[0] : cotes[1];
}

void cotes_de_marche(int c, int cotes[2]) {
    cotes[0] = c == 1 ? EST : NORD;
    cotes[1] = c == 1 ? OUEST : SUD;
}

// Recherche sur les deux côtés de la marche : Est puis Ouest pour c = 1, Nord puis Sud pour
// c = 2. Chaque côté s'arrête à la première case cherchée, à la première route, ou après la
// case située une case au-delà de la portée.
// Distance (1..limite) de la première case de nature cherchée du côté « cote », avant toute
// route ; 0 si rien n'est trouvé.
int chercher_nature(const std::vector<uint8_t>& natures, int indice, int cote, int limite, uint8_t nature) {
    int colonne = indice / NB_LIGNES;
    int ligne = indice % NB_LIGNES;
    for (int e = 1; e <= limite; ++e) {
        colonne = colonne_voisine(colonne, cote);
        ligne = ligne_voisine(ligne, cote);
        const uint8_t n = natures[std::size_t(colonne * NB_LIGNES + ligne)];
        if (n & nature) return e;
        if (n & NATURE_ROUTE) return 0;
    }
    return 0;
}

// Recherche sur les deux côtés de la marche : Est puis Ouest pour c = 1, Nord puis Sud pour
// c = 2. Chaque côté s'arrête à la première case cherchée, à la première route, ou après la
// case située une case au-delà de la portée.
template <typename Cherchee>
int detecter(const ormelune& reseau, const voie& x, int c, int portee, int genre, Cherchee cherchee) {
    if (portee <= 0) return 0;
    int cotes[2];
    cotes_de_marche(c, cotes);
    const int indice = indice_dans_grille(reseau, x);
    const resume_detections& resume = reseau.detections;
    if (resume.natures.size() == std::size_t(NB_CASES) && resume.portees[std::size_t(genre)] == portee)
        return choisir_cote(reseau.hasard, cotes, resume.issues[indice_issue(indice, c, genre)]);
    int trouve[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const int limite = limite_recherche(portee, cotes[k]);
        if (resume.natures.size() == std::size_t(NB_CASES)) {
            trouve[k] = chercher_nature(resume.natures, indice, cotes[k], limite, uint8_t(1u << genre));
            continue;
        }
        const voie* v = &x;
        for (int e = 1; e <= limite; ++e) {
            v = &voisine_sure(reseau, *v, cotes[k]);
            if (cherchee(*v)) {
                trouve[k] = e;
                break;
            }
            if (v->directions != 0) break;
        }
    }
    return choisir_cote(reseau.hasard, cotes, issue_recherche(cotes, trouve));
}

int64_t moitie_attente(const ormelune& reseau) {
    const int64_t attente = reseau.attente_avant_choix;
    return attente >= 0 ? attente / 2 : -((1 - attente) / 2);
}

// Attente longue : plus de ⌊attente_avant_choix / 2⌋ + 1 tours depuis le dernier pas.
bool a_longtemps_attendu(const ormelune& reseau, const pieton& p) {
    return int64_t(reseau.tour) - p.tour_deplacement > moitie_attente(reseau) + 1;
}

// Le résumé des recherches vaut pour les portées du réseau.
bool resume_a_jour(const ormelune& reseau) {
    const resume_detections& resume = reseau.detections;
    return resume.natures.size() == std::size_t(NB_CASES) && resume.portees[0] == reseau.nb_cases_max_passage_pietons &&
           resume.portees[1] == reseau.nb_cases_max_arret_bus && resume.portees[2] == reseau.nb_cases_max_arret_tram;
}

// L'axe de marche des recherches : 1 pour Nord–Sud, 2 pour Est–Ouest.
int axe_de_marche(const pieton& p) { return (p.direction == NORD || p.direction == SUD) ? 1 : 2; }

// Vrai quand le résumé dit qu'aucune recherche ne trouverait rien depuis la case dans cet axe.
bool rien_a_chercher(const ormelune& reseau, const voie& x, int c) {
    const uint8_t a_chercher = c == 1 ? NATURE_A_CHERCHER_NS : NATURE_A_CHERCHER_EO;
    return resume_a_jour(reseau) && !(reseau.detections.natures[std::size_t(indice_dans_grille(reseau, x))] & a_chercher);
}

void arriver_a_l_arret(const ormelune& reseau, const voie& x, pieton& p) {
    const voie& devant = voisine_sure(reseau, x, p.direction);
    if (p.vers_arret_bus && devant.num_arret_bus != 0) {
        p.vers_arret_bus = 0;
        p.num_arret_bus = devant.num_arret_bus;
        p.attend_bus = 1;
        p.tour_arrivee_arret_bus = reseau.tour;
    }
    if (p.vers_arret_tram && devant.num_arret_tram != 0) {
        p.vers_arret_tram = 0;
        p.num_arret_tram = devant.num_arret_tram;
        p.attend_tram = 1;
        p.tour_arrivee_arret_tram = reseau.tour;
    }
}

// À bord, ou déjà passé ce tour-ci : la passe ne le touche pas.
bool hors_de_la_passe(const ormelune& reseau, const pieton& p) {
    return p.num_bus != 0 || p.num_tram != 0 || p.tour_deplacement >= reseau.tour;
}

// Le premier tour où l'on renonce à attendre : plus de nb_max_tours tours après l'arrivée.
int64_t tour_de_renoncement(int32_t nb_max_tours, int32_t tour_arrivee) { return int64_t(nb_max_tours) + tour_arrivee + 1; }

bool renonce_au_bus(const ormelune& reseau, const pieton& p) {
    return p.attend_bus && reseau.tour >= tour_de_renoncement(reseau.nb_max_tours_attente_bus, p.tour_arrivee_arret_bus);
}

bool renonce_au_tram(const ormelune& reseau, const pieton& p) {
    return p.attend_tram && reseau.tour >= tour_de_renoncement(reseau.nb_max_tours_attente_tram, p.tour_arrivee_arret_tram);
}

// Ni attente à un arrêt, ni marche vers un passage ou un arrêt.
bool sans_but(const pieton& p) {
    return !(p.attend_bus || p.attend_tram || p.vers_passage_pietons || p.vers_arret_bus || p.vers_arret_tram);
}

void renoncer_a_attendre(const ormelune& reseau, pieton& p) {
    if (renonce_au_bus(reseau, p)) {
        p.vers_arret_bus = 0;
        p.num_arret_bus = 0;
        p.attend_bus = 0;
        p.tour_arrivee_arret_bus = 0;
    }
    if (renonce_au_tram(reseau, p)) {
        p.vers_arret_tram = 0;
        p.num_arret_tram = 0;
        p.attend_tram = 0;
        p.tour_arrivee_arret_tram = 0;
    }
}

// Les recherches sur le côté ; vrai quand l'une d'elles, la dernière faite, a trouvé quelque
// chose : le piéton ne bouge pas ce tour-ci, que son tirage ait réussi ou non.
bool detecter_buts(const ormelune& reseau, const voie& x, pieton& p) {
    if (!sans_but(p)) return false;
    const int c = axe_de_marche(p);
    // Rien à trouver d'aucun côté (cas le plus courant) : aucune recherche ne tirerait au sort.
    if (rien_a_chercher(reseau, x, c)) return false;
    int r = 0;
    if (reseau.proba_passage_pietons != 0) {
        r = detecter_passage(reseau, x, c);
        if (r != 0 && reseau.hasard.aleatoire(100) < reseau.proba_passage_pietons) {
            p.direction = r;
            p.vers_passage_pietons = 1;
            return true;
        }
    }
    if (reseau.proba_dir_arret_bus != 0) {
        r = detecter_arret_bus(reseau, x, c);
        if (r != 0 && reseau.hasard.aleatoire(100) < reseau.proba_dir_arret_bus) {
            p.direction = r;
            p.vers_arret_bus = 1;
            return true;
        }
    }
    if (reseau.proba_dir_arret_tram != 0) {
        r = detecter_arret_tram(reseau, x, c);
        if (r != 0 && reseau.hasard.aleatoire(100) < reseau.proba_dir_arret_tram) {
            p.direction = r;
            p.vers_arret_tram = 1;
        }
    }
    return r != 0;
}

// À la sortie de sa case : un pas devant, ou, bloqué depuis longtemps, un pas de côté ou en
// arrière dans un ordre tiré au sort.
void sortir_de_la_case(ormelune& reseau, const voie& x, pieton& p) {
    if (!est_direction(p.direction)) return;
    voie& devant = voisine_sure(reseau, x, p.direction);
    if (accepte_pieton(reseau, devant, p.direction)) {
        avancer_pieton(reseau, p, devant, p.direction);
        return;
    }
    if (!a_longtemps_attendu(reseau, p)) {
        if (const int32_t reveil = tour_de_reveil(reseau, x, devant, p)) noter_activite(reseau, p, reveil);
        return;
    }
    const int w = reseau.hasard.aleatoire(2);
    const int essais[3] = {w == 0 ? droite(p.direction) : gauche(p.direction), opposee(p.direction),
                           w == 0 ? gauche(p.direction) : droite(p.direction)};
    for (const int d : essais) {
        voie& n = voisine_sure(reseau, x, d);
        if (!accepte_pieton(reseau, n, d)) continue;
        oublier_buts(p);
        avancer_pieton(reseau, p, n, d);
        return;
    }
}

// À l'entrée de sa case, le piéton passe toujours à la sortie ; gêné depuis longtemps par
// l'autre piéton de la case, il peut d'abord faire demi-tour.
void traverser_la_case(const ormelune& reseau, const voie& x, pieton& p, std::size_t place) {
    const pieton* o = element_numero(reseau.pietons, x.num_pieton[1 - place]);
    const bool gene = o && ((o->direction == p.direction && o->demi_case != 0) ||
                            (est_direction(p.direction) && o->direction == opposee(p.direction) && o->demi_case == 0));
    if (gene && a_longtemps_attendu(reseau, p)) {
        oublier_buts(p);
        if (reseau.hasard.aleatoire(2) == 0 && est_direction(p.direction)) p.direction = opposee(p.direction);
    }
    p.demi_case = 1;
    ++p.distance;
    p.tour_deplacement = reseau.tour;
}

}  // namespace

void calculer_natures_cases(ormelune& reseau) {
    resume_detections& resume = reseau.detections;
    resume.natures.assign(std::size_t(NB_CASES), 0);
    for (std::size_t i = 0; i < std::size_t(NB_CASES); ++i) {
        const voie& v = reseau.cases[i];
        uint8_t n = 0;
        if (v.passage_pietons) n |= NATURE_PASSAGE;
        if (v.num_arret_bus != 0) n |= NATURE_ARRET_BUS;
        if (v.num_arret_tram != 0) n |= NATURE_ARRET_TRAM;
        if (v.directions != 0) n |= NATURE_ROUTE;
        resume.natures[i] = n;
    }
    resume.portees = {reseau.nb_cases_max_passage_pietons, reseau.nb_cases_max_arret_bus, reseau.nb_cases_max_arret_tram};
    resume.issues.assign(std::size_t(3) * NB_CASES * 2, 0);
    for (int genre = 0; genre < 3; ++genre) {
        const int portee = resume.portees[std::size_t(genre)];
        if (portee <= 0) continue;
        for (int i = 0; i < NB_CASES; ++i)
            for (int c = 1; c <= 2; ++c) {
                int cotes[2];
                cotes_de_marche(c, cotes);
                int trouve[2];
                for (int k = 0; k < 2; ++k)
                    trouve[k] = chercher_nature(resume.natures, i, cotes[k], limite_recherche(portee, cotes[k]), uint8_t(1u << genre));
                resume.issues[indice_issue(i, c, genre)] = issue_recherche(cotes, trouve);
            }
    }
    // Un octet par case suffit à écarter d'un coup les trois recherches qui ne trouveraient rien.
    for (int i = 0; i < NB_CASES; ++i)
        for (int c = 1; c <= 2; ++c) {
            const uint8_t* issues = &resume.issues[indice_issue(i, c, 0)];
            if (issues[0] | issues[1] | issues[2]) resume.natures[std::size_t(i)] |= c == 1 ? NATURE_A_CHERCHER_NS : NATURE_A_CHERCHER_EO;
        }
}

int detecter_passage(const ormelune& reseau, const voie& x, int c) {
    return detecter(reseau, x, c, reseau.nb_cases_max_passage_pietons, GENRE_PASSAGE,
                    [](const voie& v) { return v.passage_pietons != 0; });
}

int detecter_arret_bus(const ormelune& reseau, const voie& x, int c) {
    return detecter(reseau, x, c, reseau.nb_cases_max_arret_bus, GENRE_ARRET_BUS,
                    [](const voie& v) { return v.num_arret_bus != 0; });
}

int detecter_arret_tram(const ormelune& reseau, const voie& x, int c) {
    return detecter(reseau, x, c, reseau.nb_cases_max_arret_tram, GENRE_ARRET_TRAM,
                    [](const voie& v) { return v.num_arret_tram != 0; });
}

int32_t tour_d_activite(const ormelune& reseau, const pieton& p) {
    if (p.num_bus != 0 || p.num_tram != 0) return INT32_MAX;
    if (!(p.attend_bus || p.attend_tram) || p.vers_arret_bus || p.vers_arret_tram) return 0;
    int64_t tour = INT64_MAX;
    if (p.attend_bus) tour = std::min(tour, tour_de_renoncement(reseau.nb_max_tours_attente_bus, p.tour_arrivee_arret_bus));
    if (p.attend_tram) tour = std::min(tour, tour_de_renoncement(reseau.nb_max_tours_attente_tram, p.tour_arrivee_arret_tram));
    return int32_t(std::clamp<int64_t>(tour, 0, INT32_MAX));
}

void noter_activite(ormelune& reseau, const pieton& p, int32_t tour) {
    const std::size_t k = std::size_t(&p - reseau.pietons.data());
    if (reseau.activite_pietons.size() == reseau.pietons.size() && k < reseau.activite_pietons.size())
        reseau.activite_pietons[k] = tour;
}

void noter_activite(ormelune& reseau, const pieton& p) { noter_activite(reseau, p, tour_d_activite(reseau, p)); }

int32_t tour_de_reveil(const ormelune& reseau, const voie& x, const voie& devant, const pieton& p) {
    if ((devant.directions == 0 && devant.voie_tram == 0) || devant.passage_pietons) return 0;
    if (p.demi_case == 0 || !est_direction(p.direction) || hors_de_la_passe(reseau, p)) return 0;
    if (!sans_but(p)) return 0;
    if (!rien_a_chercher(reseau, x, axe_de_marche(p))) return 0;
    // Le premier tour d'attente longue, où il essaie les côtés.
    const int64_t reveil = int64_t(p.tour_deplacement) + moitie_attente(reseau) + 2;
    if (reveil <= reseau.tour) return 0;
    return int32_t(std::min<int64_t>(reveil, INT32_MAX));
}

std::array<int32_t, 6> reglages_activite(const ormelune& reseau) {
    return {reseau.nb_max_tours_attente_bus, reseau.nb_max_tours_attente_tram, reseau.attente_avant_choix,
            reseau.nb_cases_max_passage_pietons, reseau.nb_cases_max_arret_bus, reseau.nb_cases_max_arret_tram};
}

bool pieton_inactif(const ormelune& reseau, const pieton& p) {
    // Qui attend à son arrêt sans en chercher un autre ni y renoncer passe les recherches (elles
    // ne se font pas pendant l'attente) et reste où il est.
    return hors_de_la_passe(reseau, p) || tour_d_activite(reseau, p) > reseau.tour;
}

void deplacer_pietons_case(ormelune& reseau, voie& x) {
    for (std::size_t place = 0; place < 2; ++place) {
        pieton* p = element_numero(reseau.pietons, x.num_pieton[place]);
        if (!p || hors_de_la_passe(reseau, *p)) continue;
        // La plupart des piétons flânent : ni but ni attente à examiner. L'attente ne commence et
        // ne finit qu'ici : le tour où le piéton redevient actif change avec elle.
        if (p->vers_arret_bus || p->vers_arret_tram) {
            arriver_a_l_arret(reseau, x, *p);
            noter_activite(reseau, *p);
        }
        if (p->attend_bus || p->attend_tram) {
            renoncer_a_attendre(reseau, *p);
            noter_activite(reseau, *p);
        }
        if (detecter_buts(reseau, x, *p)) continue;
        if (p->attend_bus || p->attend_tram) continue;
        if (p->demi_case != 0)
            sortir_de_la_case(reseau, x, *p);
        else
            traverser_la_case(reseau, x, *p, place);
    }
    reseau.redessiner(x, false);
}

}  // namespace ormelune_core
