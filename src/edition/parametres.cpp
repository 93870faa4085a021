// Les paramètres de la simulation : lecture, bornes, activation et application.
#include "edition/parametres.hpp"

#include <algorithm>
#include <cstdint>

#include "model/voie.hpp"

namespace ormelune_edition {

using namespace ormelune_core;

// Carries the simulation settings between the network and the fields of the dialog, in both
// directions. Loading copies the network into the fields, but also writes to the network where it
// holds 0, so it is not a pure read. Applying resizes the vehicles and pedestrians, asks before
// each replacement of lights, steps or stops, and writes the operating settings last, once no
// question has been cancelled. Two further functions take a snapshot of the operating settings and
// light durations from one network and put it into another.
const char* const TITRE_AVERTISSEMENT = "Avertissement";
const char* const AVERTISSEMENT_FEUX =
    "Lorsque vous changez le nombre de feux,\ntous les feux sont SUPPRIMÉS !\n"
    "Êtes-vous sûr(e) de vouloir changer le nombre de feux ?";
const char* const AVERTISSEMENT_ETAPES =
    "Si vous changez le nombre d'étapes,\ntoutes les étapes en cours vont être SUPPRIMÉES !\n"
    "Êtes-vous sûr(e) de vouloir changer le nombre d'étapes ?";
const char* const AVERTISSEMENT_ARRETS_BUS =
    "Lorsque vous changez le nombre d'arrêts de bus,\ntous les arrêts de bus sont SUPPRIMÉS et\n"
    "toutes les définitions de lignes de bus sont PERDUES !\n"
    "Êtes-vous sûr(e) de vouloir changer le nombre d'arrêts de bus ?";
const char* const AVERTISSEMENT_ARRETS_TRAM =
    "Lorsque vous changez le nombre d'arrêts de tram,\ntous les arrêts de tram sont SUPPRIMÉS et\n"
    "toutes les définitions de lignes de tram sont PERDUES !\n"
    "Êtes-vous sûr(e) de vouloir changer le nombre d'arrêts de tram ?";

saisie_parametres charger_parametres(ormelune& reseau, const saisie_parametres& champs,
                                     const minimums_ouverture& minimums) {
    saisie_parametres s = champs;
    // The vehicle count is settled first because the percentage below divides by it. The
    // percentage is rounded down: 31 pedestrians for 120 vehicles give 3100 / 120 = 25.
    if (reseau.nb_vehicules != 0) s.nb_vehicules = reseau.nb_vehicules;
    else reseau.redimensionner_vehicules(s.nb_vehicules);
    // Une allocation refusée laisse 0 véhicule : le pourcentage des piétons vaut alors 0.
    s.pourcentage_pietons =
        reseau.nb_vehicules != 0 ? int(int64_t(reseau.nb_pietons) * 100 / reseau.nb_vehicules) : 0;
    // Unlike vehicles and steps, a 0 is kept here: a network without lights shows 0, not the
    // field's default.
    s.nb_feux = reseau.nb_feux;
    s.nb_arrets_bus = reseau.nb_arrets_bus;
    s.nb_arrets_tram = reseau.nb_arrets_tram;
    if (reseau.nb_etapes != 0) s.nb_etapes = reseau.nb_etapes;
    else reseau.redimensionner_etapes(s.nb_etapes);
    s.maintenus = minimums.maintenus_a_l_ouverture != 0;

    // Both parameters are references, so the copy goes whichever way is needed: 0 in the network
    // means not set yet, and afterwards the two sides agree.
    const auto champ_ou_reseau = [](int& champ, int32_t& valeur) {
        if (valeur != 0) champ = valeur;
        else valeur = champ;
    };
    champ_ou_reseau(s.duree_vert, reseau.duree_feu_vert);
    champ_ou_reseau(s.duree_orange, reseau.duree_feu_orange);
    champ_ou_reseau(s.duree_rouge, reseau.duree_feu_rouge);
    champ_ou_reseau(s.nb_tours_par_seconde, reseau.nb_tours_par_seconde);
    // From here on the network always wins, even when it holds 0; the field's default is lost.
    s.attente_avant_choix = reseau.attente_avant_choix;
    s.nb_cases_max_passage_pietons = reseau.nb_cases_max_passage_pietons;
    s.proba_passage_pietons = reseau.proba_passage_pietons;
    s.nb_vitesses = reseau.nb_vitesses;
    return s;
}

bornes_vehicules bornes_vehicules_pour(int nb_etapes) {
    // At least 2 steps are assumed: with 0 or 1, a would be 0 and the division by a below would
    // fail.
    const int e = std::max(nb_etapes, 2);
    const int a = e * (e - 1);
    bornes_vehicules b;
    b.pas = a;
    b.minimum = a;
    // The integer division gives the multiple. For 4 steps, a = 12 and 1000 / 12 = 83, so the
    // maximum is 996; the proposed value is 12 × (32 / 4) = 96.
    b.maximum = a * (1000 / a);
    b.valeur = std::min(b.maximum, a * (32 / e));
    return b;
}

activation_parametres activation_pour(const ormelune& reseau, bool occupe) {
    activation_parametres a;
    a.feux_vehicules_pietons = reseau.tour == 0;
    a.etapes_arrets = reseau.tour == 0 && reseau.simulation_preparee == 0;
    a.fonctionnement = !occupe;
    return a;
}

namespace {

void remplacer_feux(ormelune& reseau, int n) {
    // The cells are cleared while the lights still hold their coordinates; after the resize
    // nothing would tell which cells refer to them. Unplaced lights and positions off the grid are
    // skipped, so no cell outside the grid is touched.
    for (const feu& f : reseau.feux)
        if (ormelune::feu_place(f) && dans_la_grille(f.abscisse, f.ordonnee) && f.direction <= 4)
            // La priorité « Feu » reste : la case attend un autre feu.
            reseau.cellule(f.abscisse, f.ordonnee).feu_de(f.direction) = 0;
    // Going through 0 first drops the old lights even when n equals the present count.
    reseau.redimensionner_feux(0);
    reseau.redimensionner_feux(n);
}

void remplacer_etapes(ormelune& reseau, int n) {
    // Same order as for the lights: the step numbers leave the cells before the array that gives
    // their positions is emptied.
    for (const etape& e : reseau.etapes)
        if (ormelune::est_place(e) && dans_la_grille(e.abscisse, e.ordonnee))
            reseau.cellule(e.abscisse, e.ordonnee).num_etape = 0;
    reseau.redimensionner_etapes(0);
    reseau.redimensionner_etapes(n);
}

// Ce qui distingue les arrêts de bus de ceux de tram dans le réseau.
struct genre_arrets {
    // The bus and tram members have the same types, so the compiler accepts a mixture. All six
    // pointers must name the same kind, or stops of one kind would be removed along with the lines
    // of the other.
    int32_t ormelune::*nb;
    std::vector<arret> ormelune::*arrets;
    void (ormelune::*supprimer)(int);
    int (ormelune::*redimensionner)(int);
    std::array<ligne, NB_LIGNES_TC> ormelune::*lignes;
    int32_t ormelune::*nb_lignes;
};

void remplacer_arrets(ormelune& reseau, const genre_arrets& g, int n) {
    // Removal works by index, and both limits are read again on each turn; the smaller one wins,
    // so the index stays inside the array.
    for (int i = 0; i < reseau.*g.nb && i < int((reseau.*g.arrets).size()); ++i)
        if (ormelune::est_place((reseau.*g.arrets)[std::size_t(i)])) (reseau.*g.supprimer)(i);
    (reseau.*g.redimensionner)(0);
    (reseau.*g.redimensionner)(n);
    for (ligne& l : reseau.*g.lignes) reinitialiser_ligne(l);
    // The count must follow the lines just reset, otherwise it would announce lines that have no
    // content.
    reseau.*g.nb_lignes = 0;
}

void remplacer_arrets_bus(ormelune& reseau, int n) {
    static constexpr genre_arrets BUS{&ormelune::nb_arrets_bus, &ormelune::arrets_bus, &ormelune::supprimer_arret_bus,
                                      &ormelune::redimensionner_arrets_bus, &ormelune::lignes_bus,
                                      &ormelune::nb_lignes_bus};
    remplacer_arrets(reseau, BUS, n);
}

void remplacer_arrets_tram(ormelune& reseau, int n) {
    static constexpr genre_arrets TRAM{&ormelune::nb_arrets_tram, &ormelune::arrets_tram, &ormelune::supprimer_arret_tram,
                                       &ormelune::redimensionner_arrets_tram, &ormelune::lignes_tram,
                                       &ormelune::nb_lignes_tram};
    remplacer_arrets(reseau, TRAM, n);
}

}  // namespace

resultat_parametres appliquer_parametres(ormelune& reseau, const saisie_parametres& saisie,
                                         marques_parametres& marques, avertissements& questions,
                                         minimums_ouverture& minimums) {
    resultat_parametres r;
    if (marques.vehicules) reseau.redimensionner_vehicules(saisie.nb_vehicules);
    // The base is the vehicle count typed in, not the one the network holds. The result is rounded
    // down, so the percentage read back later can be lower: 10 % of 12 vehicles gives 1
    // pedestrian, shown again as 8 %.
    if (marques.pietons)
        reseau.redimensionner_pietons(int(int64_t(saisie.pourcentage_pietons) * saisie.nb_vehicules / 100));

    // The mark is a reference to the caller's own, so clearing it in the loop lasts after the
    // return.
    struct compte_averti {
        bool& marque;
        const char* texte;
        void (*remplacer)(ormelune&, int);
        int valeur;
        bool feux;
    };
    const compte_averti comptes[] = {
        {marques.feux, AVERTISSEMENT_FEUX, &remplacer_feux, saisie.nb_feux, true},
        {marques.etapes, AVERTISSEMENT_ETAPES, &remplacer_etapes, saisie.nb_etapes, false},
        {marques.arrets_bus, AVERTISSEMENT_ARRETS_BUS, &remplacer_arrets_bus, saisie.nb_arrets_bus, false},
        {marques.arrets_tram, AVERTISSEMENT_ARRETS_TRAM, &remplacer_arrets_tram, saisie.nb_arrets_tram, false},
    };
    for (const compte_averti& c : comptes) {
        if (!c.marque) continue;
        const reponse_avertissement reponse = questions.demander(c.texte);
        // This mark and the later ones stay set, so a new call asks only the questions still open.
        // The result may already report replaced elements although applique is false; the caller
        // must look at both.
        if (reponse == reponse_avertissement::annuler) return r;
        c.marque = false;
        if (reponse == reponse_avertissement::oui) {
            c.remplacer(reseau, c.valeur);
            r.elements_remplaces = true;
            r.feux_remplaces = r.feux_remplaces || c.feux;
        }
    }

    minimums_ouverture& m = minimums;
    m.maintenus_a_l_ouverture = saisie.maintenus ? 1 : 0;
    // The counts come from the network, after the questions, so a count refused with « Non » is
    // not recorded as a minimum. Without the tick, the earlier minimums stay and only the flag
    // drops to 0.
    if (saisie.maintenus) {
        m.minimum_feux = reseau.nb_feux;
        m.minimum_etapes = reseau.nb_etapes;
        m.minimum_vehicules = reseau.nb_vehicules;
        m.minimum_pietons = reseau.nb_pietons;
        m.minimum_arrets_bus = reseau.nb_arrets_bus;
        m.minimum_arrets_tram = reseau.nb_arrets_tram;
    }

    reseau.duree_feu_vert = saisie.duree_vert;
    reseau.duree_feu_orange = saisie.duree_orange;
    reseau.duree_feu_rouge = saisie.duree_rouge;
    reseau.attente_avant_choix = saisie.attente_avant_choix;
    reseau.nb_tours_par_seconde = saisie.nb_tours_par_seconde;
    reseau.nb_vitesses = saisie.nb_vitesses;
    reseau.nb_cases_max_passage_pietons = saisie.nb_cases_max_passage_pietons;
    reseau.proba_passage_pietons = saisie.proba_passage_pietons;
    r.applique = true;
    return r;
}

namespace {

// The member pointer chooses green or red. Lights that are not placed keep their duration and do
// not count as a change.
bool appliquer_duree_tous(ormelune& reseau, int32_t feu::*duree, int32_t valeur) {
    bool change = false;
    for (feu& f : reseau.feux)
        if (ormelune::feu_place(f) && f.*duree != valeur) {
            f.*duree = valeur;
            change = true;
        }
    return change;
}

}  // namespace

// The duration is the network's, not the field's: a newly typed value is used only once
// appliquer_parametres has stored it.
bool appliquer_duree_vert_tous(ormelune& reseau) {
    return appliquer_duree_tous(reseau, &feu::duree_vert, reseau.duree_feu_vert);
}

bool appliquer_duree_rouge_tous(ormelune& reseau) {
    return appliquer_duree_tous(reseau, &feu::duree_rouge, reseau.duree_feu_rouge);
}

reglages_fonctionnement relever_reglages(const ormelune& reseau) {
    reglages_fonctionnement r;
    r.duree_feu_vert = reseau.duree_feu_vert;
    r.duree_feu_orange = reseau.duree_feu_orange;
    r.duree_feu_rouge = reseau.duree_feu_rouge;
    r.attente_avant_choix = reseau.attente_avant_choix;
    r.nb_tours_par_seconde = reseau.nb_tours_par_seconde;
    r.nb_vitesses = reseau.nb_vitesses;
    r.nb_cases_max_passage_pietons = reseau.nb_cases_max_passage_pietons;
    r.proba_passage_pietons = reseau.proba_passage_pietons;
    r.durees_feux.reserve(reseau.feux.size());
    // Unplaced lights are recorded too; skipping them would shift the positions by which
    // reporter_reglages matches the lights.
    for (const feu& f : reseau.feux) r.durees_feux.emplace_back(f.duree_vert, f.duree_rouge);
    return r;
}

bool reporter_reglages(const reglages_fonctionnement& reglages, ormelune& reseau) {
    bool change = false;
    const auto donner = [&change](int32_t& champ, int32_t valeur) {
        // The comparison has to come before the assignment, which would hide the difference.
        change = change || champ != valeur;
        champ = valeur;
    };
    donner(reseau.duree_feu_vert, reglages.duree_feu_vert);
    donner(reseau.duree_feu_orange, reglages.duree_feu_orange);
    donner(reseau.duree_feu_rouge, reglages.duree_feu_rouge);
    donner(reseau.attente_avant_choix, reglages.attente_avant_choix);
    donner(reseau.nb_tours_par_seconde, reglages.nb_tours_par_seconde);
    donner(reseau.nb_vitesses, reglages.nb_vitesses);
    donner(reseau.nb_cases_max_passage_pietons, reglages.nb_cases_max_passage_pietons);
    donner(reseau.proba_passage_pietons, reglages.proba_passage_pietons);
    // Les feux se correspondent par leur numéro : le fichier rechargé est celui de la partie.
    const std::size_t n = std::min(reseau.feux.size(), reglages.durees_feux.size());
    // If the two networks differ in size, only the common lights are updated: with 30 recorded and
    // 28 present, the last 2 records are ignored.
    for (std::size_t i = 0; i < n; ++i) {
        donner(reseau.feux[i].duree_vert, reglages.durees_feux[i].first);
        donner(reseau.feux[i].duree_rouge, reglages.durees_feux[i].second);
    }
    return change;
}

}  // namespace ormelune_edition
