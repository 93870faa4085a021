// Empreintes des parties : l'état entier du réseau après chaque tour, enchaîné dans une empreinte
// relevée tous les 100 tours et comparée à celle du moteur de référence (empreintes/<partie>.txt).
// Un changement du moteur qui déplace un seul véhicule, un tirage ou un compteur se voit ici, et
// le relevé dit entre quels tours la partie a divergé.
//
// Pour changer exprès le comportement du moteur : ORMELUNE_REGENERER_EMPREINTES=1 réécrit les
// fichiers, qui se relisent ensuite avec git diff.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "commun/reseaux_de_test.hpp"
#include "edition/constructeur.hpp"
#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "files/fichier_reseau.hpp"
#include "model/affichage.hpp"
#include "model/aleatoire.hpp"

namespace {

using namespace ormelune_core;
using namespace ormelune_edition;
using ormelune_tests::chemin_source;

// Upper bound for a game that never brings all its vehicles home. With one reading every 100
// turns, a game gives at most 30 of them.
constexpr int NB_TOURS_MAX = 3000;
constexpr int PAS_RELEVE = 100;
const std::string DOSSIER_EMPREINTES = "tests/engine/empreintes/";

// Order-sensitive 64-bit hash: each value is mixed into the running state, so the same values
// added in another order give another result. Nothing resets the state, which is what chains one
// turn to the next.
class empreinte {
public:
    // Negative values are welcome: the conversion to unsigned wraps modulo 2^64, so -1 enters as
    // 64 set bits.
    void ajouter(int64_t v) {
        h_ ^= uint64_t(v);
        h_ *= 0x100000001b3ull;
        // The product only carries changes towards the high bits, so this shift brings them back
        // down. Two values that differ in bit 63 alone would still differ only there after the
        // multiplication; here the difference also reaches bit 34 (63 - 29).
        h_ ^= h_ >> 29;
    }
    template <typename T, std::size_t N>
    void ajouter(const std::array<T, N>& valeurs) {
        // The length is not added because the type fixes it. Every slot counts, even one the
        // engine currently leaves unused.
        for (const T& v : valeurs) ajouter(int64_t(v));
    }
    template <typename T>
    void ajouter_table(const table_entiers<T>& t) {
        // Presence goes in first, so an absent table still leaves a mark. The dimensions follow,
        // so that a 2 × 6 table and a 3 × 4 one holding the same twelve values do not hash alike.
        ajouter(t.presente());
        if (!t.presente()) return;
        ajouter(t.lignes());
        ajouter(t.colonnes());
        ajouter(t.largeur());
        for (int l = 0; l < t.lignes(); ++l)
            for (int c = 0; c < t.colonnes(); ++c)
                for (int k = 0; k < t.largeur(); ++k) ajouter(t(l, c, k));
    }
    uint64_t valeur() const { return h_; }

private:
    // Must not be zero: from 0, adding a 0 gives 0 again, and leading zeros would leave no trace.
    uint64_t h_ = 0xcbf29ce484222325ull;
};

// Ce qui bouge pendant une partie ; les tables des cases seulement quand « complet ».
void ajouter_etat(empreinte& e, const ormelune& r, bool complet) {
    // The order of these calls is part of the reference. Moving, adding or removing a single field
    // changes every fingerprint, and the files must then be written again.
    e.ajouter(r.tour);
    e.ajouter(r.tour_en_cours);
    e.ajouter(r.nb_deplaces);
    e.ajouter(r.nb_arrives);
    e.ajouter(r.nb_sortis);
    e.ajouter(r.cumul_distance);
    e.ajouter(r.cumul_duree);
    // With the generator's state included, one draw too many shows in the very turn it happens,
    // even if nothing on the network has moved differently yet.
    e.ajouter(int64_t(r.hasard.etat()));
    for (const voie& v : r.cases) {
        e.ajouter(v.num_vehicule);
        e.ajouter(v.num_bus);
        e.ajouter(v.num_tram);
        e.ajouter(v.nb_pietons);
        e.ajouter(v.num_pieton);
        e.ajouter(v.num_vehicule_entrant);
        e.ajouter(v.num_bus_entrant);
        e.ajouter(v.num_tram_entrant);
        // Occupancy is hashed every turn, the layout and the tables only on a complete pass. A
        // table altered at turn 130 and restored before turn 200 therefore shows only if it
        // changed something that is hashed every turn.
        if (!complet) continue;
        e.ajouter(v.directions);
        e.ajouter(v.voie_tram);
        e.ajouter(v.priorite);
        e.ajouter(v.tout_droit);
        e.ajouter(v.passage_pietons);
        e.ajouter(v.passage_bus);
        e.ajouter(v.num_etape);
        e.ajouter(v.num_arret_bus);
        e.ajouter(v.num_arret_tram);
        e.ajouter(v.abscisse);
        e.ajouter(v.ordonnee);
        e.ajouter(v.num_feu);
        e.ajouter(v.trajet_ligne_bus);
        e.ajouter(v.trajet_ligne_tram);
        e.ajouter_table(v.distances_etapes);
        e.ajouter_table(v.distances_arrets_bus);
        e.ajouter_table(v.distances_arrets_tram);
        e.ajouter_table(v.attente_trajets);
        e.ajouter_table(v.trafic_trajets);
    }
    for (const feu& f : r.feux) {
        e.ajouter(f.etat);
        e.ajouter(f.etat_suivant);
        e.ajouter(f.tour_evenement);
        e.ajouter(f.vert_demande);
        e.ajouter(f.rouges_atteints);
        e.ajouter(f.rouge_demande);
        e.ajouter(f.tour_donne);
    }
    for (const vehicule& c : r.vehicules) {
        e.ajouter(c.abscisse);
        e.ajouter(c.ordonnee);
        e.ajouter(c.direction);
        e.ajouter(c.direction_entree);
        e.ajouter(c.niveau_priorite);
        e.ajouter(c.etape_depart);
        e.ajouter(c.etape_arrivee);
        e.ajouter(c.tour_deplacement);
        e.ajouter(c.tour_sortie);
        e.ajouter(c.distance);
        e.ajouter(c.attente_vitesse);
    }
    // The lists are taken by address, which avoids copying them; both must have the same type for
    // the braces to compile. Buses go in before trams.
    for (const auto* liste : {&r.les_bus, &r.trams})
        for (const vehicule_tc& b : *liste) {
            e.ajouter(b.abscisse);
            e.ajouter(b.ordonnee);
            e.ajouter(b.num_ligne);
            e.ajouter(b.direction);
            e.ajouter(b.direction_entree);
            e.ajouter(b.direction_entree_precedente);
            e.ajouter(b.dernier_arret);
            e.ajouter(b.prochain_arret);
            e.ajouter(b.nb_personnes);
            e.ajouter(b.tour_deplacement);
            e.ajouter(b.tour_sortie_depot);
            e.ajouter(b.tour_arrivee_arret);
            e.ajouter(b.tour_depart_arret);
            e.ajouter(b.distance);
            e.ajouter(b.distance_depuis_arret);
            e.ajouter(b.attente_vitesse);
        }
    for (const pieton& p : r.pietons) {
        e.ajouter(p.abscisse);
        e.ajouter(p.ordonnee);
        e.ajouter(p.direction);
        e.ajouter(p.demi_case);
        e.ajouter(p.num_arret_bus);
        e.ajouter(p.num_arret_tram);
        e.ajouter(p.num_bus);
        e.ajouter(p.num_tram);
        e.ajouter(p.tour_deplacement);
        e.ajouter(p.tour_arrivee_arret_bus);
        e.ajouter(p.tour_arrivee_arret_tram);
        e.ajouter(p.distance);
        e.ajouter(p.vers_passage_pietons);
        e.ajouter(p.vers_arret_bus);
        e.ajouter(p.attend_bus);
        e.ajouter(p.vers_arret_tram);
        e.ajouter(p.attend_tram);
        e.ajouter(p.arret_demande);
    }
    e.ajouter(r.depot.nb_bus_sortis);
    for (const auto* lignes : {&r.lignes_bus, &r.lignes_tram})
        for (const ligne& l : *lignes) {
            e.ajouter(l.nb_vehicules_ligne);
            e.ajouter(l.vehicules_ligne);
        }
    // The whole history is hashed again on each call, so an old entry rewritten later is noticed
    // too.
    for (const releve_tour& h : r.historique) {
        e.ajouter(h.deplaces);
        e.ajouter(h.arrives);
        e.ajouter(h.sortis);
    }
}

// Les cases que le tour demande de redessiner : leur ensemble, seul ce que la fenêtre en voit.
class releve_dessins : public interface_affichage {
public:
    void redessiner_case(int colonne, int ligne, bool effacer) override {
        // Packs a request into one integer: the lowest bit is the erase flag, the rest the cell,
        // unique as long as ligne stays below NB_LIGNES. The same cell requested with and without
        // erasing counts as two requests.
        demandes_.push_back((int64_t(colonne) * NB_LIGNES + ligne) * 2 + (effacer ? 1 : 0));
    }
    void verser(empreinte& e) {
        // std::unique only drops neighbouring duplicates, hence the sort, which also makes the
        // order of the requests irrelevant: 84, 20, 84 becomes 20, 84.
        std::sort(demandes_.begin(), demandes_.end());
        demandes_.erase(std::unique(demandes_.begin(), demandes_.end()), demandes_.end());
        // The count marks where this variable-length list ends, and a turn without any request
        // still adds a 0.
        e.ajouter(int64_t(demandes_.size()));
        for (int64_t d : demandes_) e.ajouter(d);
        // Emptied so that each call covers only the requests made since the previous one.
        demandes_.clear();
    }

private:
    std::vector<int64_t> demandes_;
};

// Returns null when the file cannot be read; jouer turns that into a test failure.
std::unique_ptr<ormelune> ouvrir_exemple(const char* fichier) {
    resultat_ouverture o = ouvrir_reseau(chemin_source(std::string("examples/") + fichier));
    return o.statut == statut_lecture::reussie ? std::move(o.reseau) : nullptr;
}

// Quatre avenues sur trois, chaque carrefour sa règle : priorité à droite, stop, cédez-le-passage,
// feux demandés par les véhicules ou rouges dès qu'ils sont verts ; une voie réservée aux bus
// que les seules voitures prioritaires prennent, une case où l'on va tout droit, trois vitesses.
std::unique_ptr<ormelune> carrefours_meles() {
    auto r = std::make_unique<ormelune>(false);
    appliquer_durees_par_defaut(*r);
    // Eight lights are exactly what the two junctions with rules 5 and 6 take, four branches each.
    // Five stages match the five points placed below.
    r->redimensionner_feux(8);
    r->redimensionner_etapes(5);
    r->redimensionner_vehicules(200);
    r->redimensionner_pietons(150);
    constexpr std::array<int, 4> X{10, 32, 54, 76};
    constexpr std::array<int, 3> Y{10, 28, 46};
    // From here on ok gathers every result: one refused piece is enough for the function to return
    // null instead of an incomplete network.
    bool ok = tracer_grille(*r, X, Y);
    // 4 : aucun panneau ; 5 et 6 : les deux réglages de feux, sur les carrefours intérieurs.
    const uint8_t regles[3][4] = {{4, PRIORITE_STOP, PRIORITE_CEDEZ, 4}, {PRIORITE_CEDEZ, 5, 6, 4}, {PRIORITE_STOP, 4, PRIORITE_CEDEZ, 4}};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) {
            const int x = X[std::size_t(i)];
            const int y = Y[std::size_t(j)];
            // The table is read row first, regles[j][i], whereas the junction stands at column
            // X[i] and row Y[j]. Rule 4 matches none of the tests below, so the junction gets
            // neither sign nor light.
            const uint8_t regle = regles[j][i];
            if (regle == PRIORITE_STOP || regle == PRIORITE_CEDEZ) ok = signaler_carrefour(*r, x, y, branches_grille(i, j, 4, 3), regle) && ok;
            if (regle == 5)
                for (int n : poser_feux_carrefour(*r, x, y, {1, 0, true})) ok = ok && n != 0;
            if (regle == 6)
                for (int n : poser_feux_carrefour(*r, x, y, {0, 1, false})) ok = ok && n != 0;
        }
    const point etapes[5] = {{X[0], Y[0] + 5}, {X[1] + 1, Y[0] + 4}, {X[2], Y[1] + 5}, {X[0] + 1, Y[1] + 4}, {X[1], Y[1] + 5}};
    // The call stands before && ok, so each piece is attempted even after a refusal. A return
    // value of 0 means the stage was refused.
    for (point p : etapes) ok = poser_etape(*r, p.colonne, p.ligne) != 0 && ok;
    // Each pair covers two neighbouring columns of one avenue: (32, 17) with (33, 17), then (54,
    // 35) with (55, 35).
    const point passages[4] = {{X[1], Y[0] + 7}, {X[1] + 1, Y[0] + 7}, {X[2], Y[1] + 7}, {X[2] + 1, Y[1] + 7}};
    for (point p : passages) ok = poser_passage_pietons(*r, p.colonne, p.ligne) && ok;
    // Tout un tronçon : une case ordinaire dont la seule sortie mène aux bus serait refusée.
    for (int c = X[0] + 2; c < X[1]; ++c) ok = poser_passage_bus(*r, c, Y[1]) && ok;
    r->cellule(X[2], Y[1]).tout_droit = 1;
    r->cellule(X[2] + 1, Y[2] + 1).tout_droit = 1;
    r->nb_vitesses = 3;
    r->attente_avant_choix = 2;
    return ok ? std::move(r) : nullptr;
}

// Deux anneaux à sens unique qui font le tour du tore et se croisent sans panneau : l'un
// file vers l'Est sur la ligne 5, l'autre descend la colonne 30 ; des piétons et deux passages.
std::unique_ptr<ormelune> anneaux_du_tore() {
    std::string image;
    for (int ligne = 0; ligne < NB_LIGNES; ++ligne) {
        std::string rangee(NB_COLONNES, '.');
        if (ligne == 5) rangee = std::string(NB_COLONNES, '>');
        // Has to come after the row of '>': on row 5 it overwrites the crossing cell, whose two
        // exits are set by fixer_sorties below.
        rangee[30] = 'v';
        if (ligne == 5) rangee[60] = 'E';
        if (ligne == 5) rangee[80] = 'E';
        if (ligne == 40) rangee[30] = 'S';
        image += rangee + "\n";
    }
    auto r = ormelune_tests::reseau_depuis_texte(image);
    // The text gave the crossing a single symbol, 'v'. Both exits are set here so that the
    // eastbound ring is not cut at column 30.
    bool ok = fixer_sorties(*r, 30, 5, bit_direction(EST) | bit_direction(SUD));
    ok = poser_passage_pietons(*r, 50, 5) && ok;
    ok = poser_passage_pietons(*r, 30, 20) && ok;
    r->redimensionner_vehicules(120);
    r->redimensionner_pietons(400);
    r->nb_cases_max_passage_pietons = 10;
    r->proba_passage_pietons = 80;
    return ok ? std::move(r) : nullptr;
}

// The name serves three times: as the fingerprint file, as the test suffix and in failure
// messages. It must be unique and use only letters, digits and underscores, as googletest
// requires; renaming a game also means renaming its file.
struct partie_suivie {
    const char* nom;
    // Called when the game is played, not when the tests are registered, so each run starts from a
    // fresh network. Null means the construction failed.
    std::function<std::unique_ptr<ormelune>()> construire;
    uint64_t graine;
};

const std::vector<partie_suivie>& parties_suivies() {
    static const std::vector<partie_suivie> parties{
        {"petite_ville", [] { return ouvrir_exemple("petite-ville.orw"); }, 1},
        {"ville_transports", [] { return ouvrir_exemple("ville-transports.orw"); }, 1},
        {"grande_ville", [] { return ouvrir_exemple("grande-ville.orw"); }, 1},
        // La petite ville encombrée : cinq fois plus de voitures, deux vitesses.
        {"petite_ville_encombree",
         [] {
             auto r = ouvrir_exemple("petite-ville.orw");
             // The null pointer is passed on to jouer, which reports it; the settings below would
             // otherwise dereference it.
             if (!r) return r;
             r->redimensionner_vehicules(600);
             r->nb_vitesses = 2;
             return r;
         },
         2},
        // Bus et trams pleins, arrêts sans halte, piétons pressés, trois vitesses.
        {"ville_transports_chargee",
         [] {
             auto r = ouvrir_exemple("ville-transports.orw");
             if (!r) return r;
             r->nb_vitesses = 3;
             r->nb_max_personnes_bus = r->nb_max_personnes_tram = 10;
             r->nb_tours_stop_arret_bus = 0;
             r->nb_tours_stop_arret_tram = 1;
             r->proba_arret_demande_bus = r->proba_arret_demande_tram = 100;
             r->proba_dir_arret_bus = r->proba_dir_arret_tram = 100;
             r->proba_passage_pietons = 100;
             r->nb_max_tours_attente_bus = r->nb_max_tours_attente_tram = 3;
             r->attente_avant_choix = 0;
             r->nb_tours_statistiques = 10;
             return r;
         },
         7},
        // La grande ville à deux vitesses, avec une autre graine et des détections lointaines.
        {"grande_ville_lente",
         [] {
             auto r = ouvrir_exemple("grande-ville.orw");
             if (!r) return r;
             r->nb_vitesses = 2;
             r->attente_avant_choix = 1;
             r->nb_cases_max_passage_pietons = 10;
             r->nb_cases_max_arret_bus = 0;
             r->nb_cases_max_arret_tram = 10;
             r->nb_tours_stop_arret_bus = 7;
             return r;
         },
         3},
        {"carrefours_meles", carrefours_meles, 2},
        {"anneaux_du_tore", anneaux_du_tore, 5},
    };
    return parties;
}

using releves = std::vector<std::pair<int, uint64_t>>;

// Joue la partie et rend l'empreinte enchaînée tous les PAS_RELEVE tours et au dernier.
releves jouer(const partie_suivie& p) {
    releves r;
    auto reseau = p.construire();
    if (!reseau) {
        ADD_FAILURE() << "le réseau ne se construit pas";
        return r;
    }
    releve_dessins dessins;
    // Attached before the preparation, so that any redraw requested there enters the first
    // fingerprint. The seed is likewise sown first, since draws made while preparing must depend
    // on it.
    reseau->fenetre = &dessins;
    reseau->hasard.semer(p.graine);
    resultat_demarrage d = preparer_partie(*reseau);
    // Runs only if the preparation succeeded, so d keeps the message of the step that failed.
    if (d.reussi) d = commencer_historique(*reseau);
    if (!d.reussi) {
        ADD_FAILURE() << d.texte_etat << " / " << d.message.texte;
        return r;
    }
    empreinte e;
    // The state before the first turn is hashed in full but gives no reading of its own; a
    // difference in the preparation shows up at the first reading.
    ajouter_etat(e, *reseau, true);
    dessins.verser(e);
    int n = 0;
    while (n < NB_TOURS_MAX && reseau->nb_arrives < reseau->nb_vehicules) {
        executer_tour(*reseau);
        ++n;
        // Repeats the loop's exit conditions so that the last turn always gives a reading. A game
        // ending at turn 1234 yields 100, 200, ... 1200, then 1234; one ending at 1200 yields that
        // turn only once.
        const bool releve = n % PAS_RELEVE == 0 || n == NB_TOURS_MAX || reseau->nb_arrives >= reseau->nb_vehicules;
        ajouter_etat(e, *reseau, releve);
        dessins.verser(e);
        if (releve) r.emplace_back(n, e.valeur());
    }
    // Locals are destroyed in reverse order, dessins before reseau, so the network must let go of
    // the pointer first.
    reseau->fenetre = nullptr;
    return r;
}

std::string chemin_empreintes(const partie_suivie& p) { return chemin_source(DOSSIER_EMPREINTES + p.nom + ".txt"); }

// A missing file gives an empty list, just like an empty one; the test rejects both with the path
// in its message.
releves lire_attendues(const partie_suivie& p) {
    releves r;
    std::ifstream f(chemin_empreintes(p));
    std::string ligne;
    while (std::getline(f, ligne)) {
        if (ligne.empty() || ligne[0] == '#') continue;
        std::istringstream s(ligne);
        int tour = 0;
        std::string hex;
        if (s >> tour >> hex) r.emplace_back(tour, std::stoull(hex, nullptr, 16));
    }
    return r;
}

std::string hex(uint64_t v) {
    // Sixteen hexadecimal digits plus the terminating zero.
    char texte[17];
    std::snprintf(texte, sizeof texte, "%016llx", static_cast<unsigned long long>(v));
    return texte;
}

// googletest finds this function through the namespace of partie_suivie, so it must stay beside
// the type. Without it, failures would show the raw bytes of the structure.
void PrintTo(const partie_suivie& p, std::ostream* os) { *os << p.nom; }

class empreintes : public testing::TestWithParam<partie_suivie> {};

}  // namespace

TEST_P(empreintes, la_partie_rejoue_exactement_le_moteur_de_reference) {
    const partie_suivie& p = GetParam();
    const releves obtenues = jouer(p);
    // Placed before the rewriting branch: a game that could not be built must not replace its
    // reference with an empty file.
    ASSERT_FALSE(obtenues.empty());
    // Only the presence of the variable counts, whatever its value. The test then ends as skipped,
    // without comparing anything.
    if (std::getenv("ORMELUNE_REGENERER_EMPREINTES")) {
        std::ofstream f(chemin_empreintes(p));
        f << "# tours joués, empreinte de l'état après chacun d'eux (tests/engine/test_empreintes.cpp)\n";
        for (const auto& [tour, valeur] : obtenues) f << tour << ' ' << hex(valeur) << '\n';
        GTEST_SKIP() << "empreintes réécrites dans " << chemin_empreintes(p);
    }
    const releves attendues = lire_attendues(p);
    ASSERT_FALSE(attendues.empty()) << chemin_empreintes(p) << " est absent ou vide";
    // Le premier relevé qui diffère situe la divergence à PAS_RELEVE tours près.
    for (std::size_t k = 0; k < attendues.size(); ++k) {
        // Checked before indexing obtenues, which may be shorter than the reference. The first
        // failed assertion ends the test, as the chained hash would make the later readings differ
        // too.
        ASSERT_LT(k, obtenues.size()) << "la partie s'arrête avant le tour " << attendues[k].first;
        ASSERT_EQ(obtenues[k].first, attendues[k].first) << "la partie ne dure plus autant";
        ASSERT_EQ(hex(obtenues[k].second), hex(attendues[k].second)) << "divergence avant le tour " << attendues[k].first;
    }
    // Reached only when every expected reading matched. Raising NB_TOURS_MAX from 3000 to 4000,
    // for instance, would leave thirty equal readings followed by new ones for a game still
    // running.
    EXPECT_EQ(obtenues.size(), attendues.size()) << "la partie dure plus longtemps qu'avant";
}

INSTANTIATE_TEST_SUITE_P(suivies, empreintes, testing::ValuesIn(parties_suivies()),
                         [](const testing::TestParamInfo<partie_suivie>& i) { return std::string(i.param.nom); });
