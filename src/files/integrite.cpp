// Contrôle d'intégrité : chaque valeur du réseau confrontée aux bornes que le modèle admet.
#include "files/integrite.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ormelune_core {

namespace {

// Les textes du contrôle, tels que le programme les montre.
namespace textes {
// These strings are printf formats, so the number, order and type of their % fields must match the
// arguments at each call. Those without a field, such as the maximum wait, are appended as they
// stand.
constexpr const char* NB_FEUX = "Le nombre de feux est incorrect (%d)\n";
constexpr const char* NB_ETAPES = "Le nombre d'étapes est incorrect (%d)\n";
constexpr const char* NB_VEHICULES = "Le nombre de véhicules est incorrect (%d)\n";
constexpr const char* DESEQUILIBRE = "Le nombre de véhicules ne permet pas une simulation équilibrée (%d)\n";
constexpr const char* NB_PIETONS = "Le nombre de piétons est incorrect (%d)\n";
constexpr const char* DUREE_VERT = "La durée du feu vert par défaut est incorrecte (%d)\n";
constexpr const char* DUREE_ORANGE = "La durée du feu orange est incorrecte (%d)\n";
constexpr const char* DUREE_ROUGE = "La durée du feu rouge par défaut est incorrecte (%d)\n";
constexpr const char* ATTENTE = "La durée d'attente maximale d'un véhicule est incorrecte\n";
constexpr const char* TOURS_PAR_SECONDE = "Le nombre de tours par seconde est incorrect\n";
constexpr const char* TOURS_STATISTIQUES = "Le nombre de tours soumis aux statistiques est incorrect (%d)\n";
constexpr const char* TYPE_STATISTIQUE = "Le type de statistique est incorrect (%d)\n";
constexpr const char* NB_VITESSES = "Le nombre de vitesses est incorrecte (%d)\n";
constexpr const char* CASES_PASSAGE =
    "Le nombre de case maximum pour la détection de passage piétons est incorrect (%d)\n";
constexpr const char* PROBA_PASSAGE =
    "La probabilité qu'un piéton se dirige vers un passage piétons détecté est incorrecte (%d)\n";
constexpr const char* NB_ARRETS_BUS = "Le nombre d'arrêts de bus est incorrect (%d)\n";
constexpr const char* NB_LIGNES_BUS = "Le nombre de lignes de bus est incorrect (%d)\n";
constexpr const char* NB_ARRETS_TRAM = "Le nombre d'arrêts de tram est incorrect (%d)\n";
constexpr const char* NB_LIGNES_TRAM = "Le nombre de lignes de tram est incorrect (%d)\n";

// The prefixes say where a defect lies and carry no newline; the text appended after them starts
// with a colon and ends the line. A cell stored at (-1,5) gives "Case (-1,5): abscisse incorrecte
// (-1)".
constexpr const char* PREFIXE_CASE = "Case (%d,%d)";
constexpr const char* PREFIXE_FEU = "Feu n°%d";
constexpr const char* PREFIXE_ETAPE = "Etape n°%d (%d,%d)";
constexpr const char* PREFIXE_VEHICULE = "Véhicule n°%d (%d,%d)";
constexpr const char* PREFIXE_PIETON = "Piéton n°%d (%d,%d)";
constexpr const char* PREFIXE_BUS = "Bus n°%d (%d,%d)";
constexpr const char* PREFIXE_ARRET_BUS = "Arrêt de bus n°%d (%d,%d)";
constexpr const char* PREFIXE_LIGNE_BUS = "Ligne de bus n°%d";
constexpr const char* PREFIXE_TRAM = "Tram n°%d (%d,%d)";
constexpr const char* PREFIXE_ARRET_TRAM = "Arrêt de tram n°%d (%d,%d)";
constexpr const char* PREFIXE_LIGNE_TRAM = "Ligne de tram n°%d";
constexpr const char* PREFIXE_DEPOT = "Dépot bus : ";

constexpr const char* ABSCISSE = ": abscisse incorrecte (%d)\n";
constexpr const char* ORDONNEE = ": ordonnée incorrecte (%d)\n";
constexpr const char* DIRECTION = ": direction incorrecte (%d)\n";
constexpr const char* PRIORITE = ": priorité incorrecte (%d)\n";
constexpr const char* DIRECTIONS_POSSIBLES = ": directions possibles incorrectes (%d)\n";
constexpr const char* ETAT = ": état incorrect (%d)\n";
constexpr const char* TYPE_DEMANDE_VERT = ": type de demande du vert incorrect (%d)\n";
constexpr const char* TYPE_PASSAGE_ROUGE = ": type de passage au rouge incorrect (%d)\n";
constexpr const char* NUMERO = ": numéro incorrect (%d)\n";

// The %s in this group receives the direction name that verifier_case takes from NOM_DIRECTION,
// and the %d the offending value.
constexpr const char* FEU_SANS_PRIORITE_FEU = ": numéro de feu %s mais priorité différente de Feu (%d)\n";
constexpr const char* NUMERO_FEU_CASE = ": numéro de feu %s incorrect (%d)\n";
constexpr const char* COORDONNEES_FEU = ": coordonnées du feu %s (%d,%d) différentes des coordonnées de la case\n";
constexpr const char* VERT_SANS_ROUGE = ": demande le vert alors qu'il n'est pas rouge\n";
constexpr const char* ROUGE_SANS_VERT = ": le rouge est demandé alors qu'il n'est pas vert\n";

constexpr const char* ETAPE_DEPART = ": numéro d'étape de départ incorrect (%d)\n";
constexpr const char* ETAPE_ARRIVEE = ": numéro d'étape d'arrivée incorrect (%d)\n";
constexpr const char* DEMI_CASE = ": valeur ½ case incorrecte (%d)\n";
constexpr const char* LIGNE_BUS = ": numéro de ligne de bus incorrect (%d)\n";
constexpr const char* LIGNE_TRAM = ": numéro de ligne de tram incorrect (%d)\n";
constexpr const char* NB_LIGNES_ARRET_BUS = ": nombre de lignes de bus incorrect (%d)\n";
constexpr const char* NB_LIGNES_ARRET_TRAM = ": nombre de lignes de tram incorrect (%d)\n";
// Two numbers are expected here, in this order: the rank in the list, counted from 1, then the
// value found at that rank.
constexpr const char* LIGNE_ARRET_BUS = ": numéro de la %d° ligne de bus incorrect (%d)\n";
constexpr const char* LIGNE_ARRET_TRAM = ": numéro de la %d° ligne de tram incorrect (%d)\n";
constexpr const char* NB_ARRETS_LIGNE_BUS = ": nombre d'arrêts de bus incorrect (%d)\n";
constexpr const char* NB_ARRETS_LIGNE_TRAM = ": nombre d'arrêts de tram incorrect (%d)\n";
constexpr const char* ARRET_LIGNE_BUS = ": numéro du %d° arrêt de bus incorrect (%d)\n";
constexpr const char* ARRET_LIGNE_TRAM = ": numéro du %d° arrêt de tram incorrect (%d)\n";
}  // namespace textes

// Les deux listes d'un feu, dans l'ordre où elles sont contrôlées.
struct textes_liste {
    // Takes one value, the declared count of the list.
    const char* compte;
    // Takes the rank, counted from 1, then the invalid light number.
    const char* numero;
    // Prefix for a light reached through a list: rank, then the number, column and row stored in
    // the cited light. It ends with a newline, so the defects of that light start on the following
    // line.
    const char* prefixe;
};
// The index is the list number shared with liste_de, compte_de and cadre::liste: 0 for the next
// green lights, 1 for the lights that must be red. Reordering the entries would pair a list with
// the other one's messages.
constexpr std::array<textes_liste, 2> TEXTES_LISTES{{
    {": nombre des prochains feux verts incorrect (%d)\n", ": numéro du %d° prochain feu vert incorrect (%d)\n",
     "%d° prochain feu vert [n°%d, (%d,%d)]\n"},
    {": nombre des feux devant être rouge incorrect (%d)\n", ": numéro du %d° feu devant être rouge incorrect (%d)\n",
     "%d° feu devant être rouge [n°%d, (%d,%d)]\n"},
}};

// Lets verifier_transport serve both buses and trams: the checks are the same and only the wording
// comes from this table.
struct textes_transport {
    const char* prefixe_vehicule;
    const char* ligne_vehicule;
    const char* prefixe_arret;
    const char* nb_lignes_arret;
    const char* ligne_arret;
    const char* prefixe_ligne;
    const char* nb_arrets_ligne;
    const char* arret_ligne;
};
// Initialisation is positional and the members share one type, so two swapped texts would still
// compile and simply show the wrong message. Keep the order of the struct's declaration.
constexpr textes_transport TEXTES_BUS{textes::PREFIXE_BUS,       textes::LIGNE_BUS,         textes::PREFIXE_ARRET_BUS,
                                      textes::NB_LIGNES_ARRET_BUS, textes::LIGNE_ARRET_BUS,   textes::PREFIXE_LIGNE_BUS,
                                      textes::NB_ARRETS_LIGNE_BUS, textes::ARRET_LIGNE_BUS};
constexpr textes_transport TEXTES_TRAM{textes::PREFIXE_TRAM,       textes::LIGNE_TRAM,         textes::PREFIXE_ARRET_TRAM,
                                       textes::NB_LIGNES_ARRET_TRAM, textes::LIGNE_ARRET_TRAM,   textes::PREFIXE_LIGNE_TRAM,
                                       textes::NB_ARRETS_LIGNE_TRAM, textes::ARRET_LIGNE_TRAM};

// Un fichier hostile peut tisser des feux qui se citent tous, ou faire citer par toutes les cases
// un feu aux listes immenses : le texte croîtrait alors sans limite utile. Passé ces bornes, on
// ne contrôle plus les feux des cases ni les feux cités ; chaque feu reste contrôlé une fois
// depuis la liste des feux, aucun défaut n'est donc tu.
constexpr long long TRAVAIL_MAX_FEUX = 10'000'000;
// 32 shifted left by 20 bits is 33,554,432 bytes. The size is compared before a light is entered,
// so this is a threshold for stopping rather than an exact cap on the text.
constexpr std::size_t TAILLE_MAX_TEXTE = std::size_t{32} << 20;

// The values go straight to a C variadic function, which converts nothing to suit the format: a %d
// needs an int, which is why callers cast ranks held as std::size_t.
template <typename... V>
void ajouter(std::string& texte, const char* format, V... valeurs) {
    // With no values the string is copied literally, without going through snprintf, so a percent
    // sign in it would have no special meaning.
    if constexpr (sizeof...(V) == 0) {
        texte += format;
    } else {
        char tampon[256];
        const int n = std::snprintf(tampon, sizeof tampon, format, valeurs...);
        // snprintf returns the length the full text would have had, which can exceed the buffer. A
        // result of 300 is therefore cut to the 255 bytes actually written before the terminator,
        // and a negative result, meaning an encoding error, adds nothing.
        if (n > 0) texte.append(tampon, std::min(std::size_t(n), sizeof tampon - 1));
    }
}

// Used to build prefixes once per object, so that several tests can share the same one. The
// 255-byte limit of ajouter applies here too.
template <typename... V>
std::string formater(const char* format, V... valeurs) {
    std::string texte;
    ajouter(texte, format, valeurs...);
    return texte;
}

// The prefix is appended outside the formatting buffer, so its length takes nothing from the room
// left for the message.
template <typename... V>
void defaut(std::string& texte, const std::string& prefixe, const char* format, V... valeurs) {
    texte += prefixe;
    ajouter(texte, format, valeurs...);
}

// Les octets sont lus comme des valeurs signées : un octet de 200 vaut −56.
int signe(uint8_t octet) { return int(static_cast<int8_t>(octet)); }

// Both bounds are accepted values. The format must hold a single %d, which receives the rejected
// value.
void tester_bornes(std::string& t, const std::string& p, int valeur, int minimum, int maximum, const char* format) {
    if (valeur < minimum || valeur > maximum) defaut(t, p, format, valeur);
}

// Coordinates count from 0. When the flag is set, -1 is accepted too, for things that may be off
// the grid: vehicles, stops and the depot. Column and row are tested separately, so one position
// can yield two messages.
void tester_position(std::string& t, const std::string& p, int colonne, int ligne, bool peut_etre_hors_grille) {
    const int minimum = peut_etre_hors_grille ? -1 : 0;
    tester_bornes(t, p, colonne, minimum, NB_COLONNES - 1, textes::ABSCISSE);
    tester_bornes(t, p, ligne, minimum, NB_LIGNES - 1, textes::ORDONNEE);
}

// Valid directions run from 1 to 4; 0 is accepted only when the caller allows an object without a
// direction, as it does for vehicles but not for lights or pedestrians.
void tester_direction(std::string& t, const std::string& p, int direction, bool peut_etre_nulle) {
    tester_bornes(t, p, direction, peut_etre_nulle ? 0 : 1, 4, textes::DIRECTION);
}

// Only a negative number is reported; 0 passes.
void tester_numero(std::string& t, const std::string& p, int numero) {
    if (numero < 0) defaut(t, p, textes::NUMERO, numero);
}

// Returns a reference into the light, so nothing is copied while the lists are walked. The stored
// size may differ from the count given by compte_de, and nb_entrees reconciles the two.
const std::vector<int32_t>& liste_de(const feu& f, int liste) {
    return liste == 0 ? f.prochains_verts : f.feux_rouges_requis;
}
int compte_de(const feu& f, int liste) { return liste == 0 ? f.nb_prochains_verts : f.nb_feux_rouges_requis; }

// Runs the whole check over one network and gathers the messages in t_. Most tests read a value
// and compare it with its bounds, but lights cite one another, so they need a preparatory pass,
// visit marks and a work budget shared by the whole run. An instance serves for one run: executer
// moves the text out, and the work counter is not reset.
class verificateur {
public:
    explicit verificateur(ormelune& reseau) : r_(reseau) {}

    std::string executer() {
        // A mark left non-zero by an earlier use would look like a light already on the current
        // path, and verifier_feu would skip it when another light cites it.
        for (feu& f : r_.feux) f.marque_verification = 0;
        // Must come before the cells and the list of lights: verifier_feu indexes peut_signaler_,
        // which is empty until this call fills it.
        preparer_feux();
        verifier_parametres();
        verifier_cases();
        // The prefix shows the position in the list plus 1, not the number stored in the light,
        // which may itself be wrong. Passing true keeps this check of the light itself even after
        // the cells have used up the budget.
        for (std::size_t i = 0; i < r_.feux.size(); ++i)
            verifier_feu(i, formater(textes::PREFIXE_FEU, int(i + 1)), true);
        verifier_etapes();
        verifier_vehicules();
        verifier_pietons();
        // The declared count of stops is passed along because it is the upper bound for the stop
        // numbers stored in the lines.
        verifier_transport(r_.les_bus, r_.arrets_bus, r_.lignes_bus, r_.nb_arrets_bus, TEXTES_BUS);
        verifier_transport(r_.trams, r_.arrets_tram, r_.lignes_tram, r_.nb_arrets_tram, TEXTES_TRAM);
        tester_position(t_, textes::PREFIXE_DEPOT, r_.depot.abscisse, r_.depot.ordonnee, true);
        for (feu& f : r_.feux) f.marque_verification = 0;
        return std::move(t_);
    }

private:
    void verifier_parametres() {
        const ormelune& r = r_;
        if (r.nb_feux < 0) ajouter(t_, textes::NB_FEUX, r.nb_feux);
        if (r.nb_etapes < 2) ajouter(t_, textes::NB_ETAPES, r.nb_etapes);
        if (r.nb_vehicules <= 0) ajouter(t_, textes::NB_VEHICULES, r.nb_vehicules);
        // Balance means the same number of vehicles for each ordered pair of distinct stages. With
        // 4 stages there are 4 × 3 = 12 trips: 24 vehicles pass, while 25 leave a remainder of 1
        // and are reported. The test applies only from 1 to 999 vehicles.
        if (r.nb_vehicules >= 1 && r.nb_vehicules <= 999) {
            // Computed in 64 bits, since the product of two large 32-bit counts would overflow.
            const int64_t trajets = int64_t{r.nb_etapes} * (int64_t{r.nb_etapes} - 1);
            // The test for fewer than 2 stages must stay first: with 0 or 1 stage the number of
            // trips is 0 and the modulo would divide by zero.
            if (r.nb_etapes < 2 || r.nb_vehicules % trajets != 0) ajouter(t_, textes::DESEQUILIBRE, r.nb_vehicules);
        }
        if (r.nb_pietons < 0) ajouter(t_, textes::NB_PIETONS, r.nb_pietons);
        if (r.duree_feu_vert < 0) ajouter(t_, textes::DUREE_VERT, r.duree_feu_vert);
        if (r.duree_feu_orange < 0) ajouter(t_, textes::DUREE_ORANGE, r.duree_feu_orange);
        if (r.duree_feu_rouge < 0) ajouter(t_, textes::DUREE_ROUGE, r.duree_feu_rouge);
        if (r.attente_avant_choix < 0) ajouter(t_, textes::ATTENTE);
        if (r.nb_tours_par_seconde < 0) ajouter(t_, textes::TOURS_PAR_SECONDE);
        if (r.nb_tours_statistiques < 0) ajouter(t_, textes::TOURS_STATISTIQUES, r.nb_tours_statistiques);
        const int type = signe(r.type_statistique);
        if (type < 0 || type > 1) ajouter(t_, textes::TYPE_STATISTIQUE, type);
        if (r.nb_vitesses < 1 || r.nb_vitesses > 3) ajouter(t_, textes::NB_VITESSES, r.nb_vitesses);
        if (r.nb_cases_max_passage_pietons < 0 || r.nb_cases_max_passage_pietons > MAX_CASES_PASSAGE_PIETONS)
            ajouter(t_, textes::CASES_PASSAGE, r.nb_cases_max_passage_pietons);
        if (r.proba_passage_pietons < 0 || r.proba_passage_pietons > 100)
            ajouter(t_, textes::PROBA_PASSAGE, r.proba_passage_pietons);
        if (r.nb_arrets_bus < 0) ajouter(t_, textes::NB_ARRETS_BUS, r.nb_arrets_bus);
        if (r.nb_lignes_bus < 0) ajouter(t_, textes::NB_LIGNES_BUS, r.nb_lignes_bus);
        if (r.nb_arrets_tram < 0) ajouter(t_, textes::NB_ARRETS_TRAM, r.nb_arrets_tram);
        if (r.nb_lignes_tram < 0) ajouter(t_, textes::NB_LIGNES_TRAM, r.nb_lignes_tram);
    }

    void verifier_cases() {
        for (int colonne = 0; colonne < NB_COLONNES; ++colonne)
            for (int ligne = 0; ligne < NB_LIGNES; ++ligne) verifier_case(r_.cellule(colonne, ligne));
    }

    // The prefix uses the coordinates stored in the cell, not the loop indices, so a cell with
    // damaged coordinates is announced under those damaged values.
    void verifier_case(const voie& v) {
        const std::string p = formater(textes::PREFIXE_CASE, v.abscisse, v.ordonnee);
        tester_position(t_, p, v.abscisse, v.ordonnee, false);
        // The bounds 0 to 15 admit each combination of four bits; a byte of 16 or more, or one
        // that is negative once signed, is reported.
        tester_bornes(t_, p, signe(v.directions), 0, 15, textes::DIRECTIONS_POSSIBLES);
        for (int d = NORD; d <= OUEST; ++d) {
            const char* nom = NOM_DIRECTION[std::size_t(d)].data();
            const int priorite = signe(v.priorite_de(d));
            const int numero = v.feu_de(d);
            // Placed before the test for an absent light, so the priority is checked even in
            // directions that have none.
            tester_bornes(t_, p + " (" + nom + ")", priorite, 0, 3, textes::PRIORITE);
            if (numero == 0) continue;
            // This mismatch does not end the direction: the number and the light it points to are
            // examined as well.
            if (priorite != PRIORITE_FEU) defaut(t_, p, textes::FEU_SANS_PRIORITE_FEU, nom, priorite);
            // 0 veut dire « pas de feu » : il n'est jamais incorrect, même si nb_feux l'est.
            if (numero < 0 || numero > r_.nb_feux) {
                defaut(t_, p, textes::NUMERO_FEU_CASE, nom, numero);
                continue;
            }
            // Light numbers start at 1 and vector indices at 0: light 1 is entry 0.
            const std::size_t i = std::size_t(numero - 1);
            // nb_feux is a stored count and may exceed the lights actually present. With nb_feux
            // at 10 and 6 lights loaded, number 8 is within bounds but has no entry, so it is
            // passed over without reading outside the vector.
            if (i >= r_.feux.size()) continue;
            // False lets verifier_feu return at once when the budget is spent. The coordinate
            // comparison below does not depend on that and still runs.
            verifier_feu(i, p + " Feu " + nom, false);
            const feu& f = r_.feux[i];
            if (f.abscisse != v.abscisse || f.ordonnee != v.ordonnee)
                defaut(t_, p, textes::COORDONNEES_FEU, nom, f.abscisse, f.ordonnee);
        }
    }

    // Nombre d'entrées d'une liste à parcourir ; −1 quand son compte est hors bornes.
    int nb_entrees(const feu& f, int liste) const {
        // The count is judged against nb_feux, then limited to what the vector holds. With nb_feux
        // at 10, a count of 5 over 3 stored entries gives 3, and a count of 11 gives -1. Zero is a
        // valid, empty list, distinct from the -1 that makes callers signal a defect.
        const int compte = compte_de(f, liste);
        if (compte < 0 || compte > r_.nb_feux) return -1;
        return int(std::min<std::size_t>(std::size_t(compte), liste_de(f, liste).size()));
    }

    bool numero_feu_valide(int numero) const { return numero >= 1 && numero <= r_.nb_feux; }

    // First half of a light's tests, run before its lists; tester_fin_feu runs after them. The
    // split fixes the order of the messages. Both write to a text given by the caller, so
    // preparer_feux can run them without touching t_.
    void tester_entete_feu(std::string& t, const std::string& p, const feu& f) const {
        tester_numero(t, p, f.numero);
        tester_position(t, p, f.abscisse, f.ordonnee, false);
        tester_direction(t, p, f.direction, false);
        tester_bornes(t, p, signe(f.etat), 0, 3, textes::ETAT);
        tester_bornes(t, p, signe(f.etat_suivant), 0, 3, textes::ETAT);
    }

    void tester_fin_feu(std::string& t, const std::string& p, const feu& f) const {
        tester_bornes(t, p, signe(f.type_demande_vert), 0, 1, textes::TYPE_DEMANDE_VERT);
        tester_bornes(t, p, signe(f.type_passage_rouge), 0, 1, textes::TYPE_PASSAGE_ROUGE);
        // State 3 is red and state 1 is green, as the two messages imply: a pending request for
        // green only makes sense on red, and the reverse.
        if (f.vert_demande != 0 && signe(f.etat) != 3) defaut(t, p, textes::VERT_SANS_ROUGE);
        if (f.rouge_demande != 0 && signe(f.etat) != 1) defaut(t, p, textes::ROUGE_SANS_VERT);
    }

    // Un feu dont aucun contrôle, ni le sien ni celui d'un feu qu'il cite de proche en proche,
    // ne produit de message, produit un contrôle muet quelles que soient les marques :
    // on s'en dispense, ce qui rend linéaires les longues chaînes de feux corrects.
    void preparer_feux() {
        const std::size_t n = r_.feux.size();
        // This pass must detect whatever verifier_feu can report about a light. A test added there
        // but not here would stay silent for lights with no other defect, since verifier_feu
        // returns early on them.
        peut_signaler_.assign(n, false);
        // The citations turned round: entry j lists the lights that cite light j, so a defect can
        // be carried back to those that lead to it. A light cited twice by the same one appears
        // twice, which is harmless because the flag is tested first.
        std::vector<std::vector<std::size_t>> cite_par(n);
        std::vector<std::size_t> a_voir;
        std::string messages;
        for (std::size_t i = 0; i < n; ++i) {
            const feu& f = r_.feux[i];
            // Scratch text whose content is thrown away; only whether it is empty matters. The
            // exclamation mark added below stands for a list defect.
            messages.clear();
            tester_entete_feu(messages, "", f);
            tester_fin_feu(messages, "", f);
            for (int liste = 0; liste < 2; ++liste) {
                const int entrees = nb_entrees(f, liste);
                if (entrees < 0) messages += '!';
                for (int k = 0; k < entrees; ++k) {
                    const int numero = liste_de(f, liste)[std::size_t(k)];
                    if (!numero_feu_valide(numero))
                        messages += '!';
                    else if (std::size_t(numero - 1) < n)
                        cite_par[std::size_t(numero - 1)].push_back(i);
                }
            }
            if (!messages.empty()) {
                peut_signaler_[i] = true;
                a_voir.push_back(i);
            }
        }
        // Carries the flag backwards through the citations. If light 1 cites 2, 2 cites 3 and only
        // 3 is faulty, the stack starts with 3, which flags 2, which flags 1. A light is pushed
        // only when its flag goes up, so cycles cannot keep the loop running.
        while (!a_voir.empty()) {
            const std::size_t i = a_voir.back();
            a_voir.pop_back();
            for (std::size_t j : cite_par[i])
                if (!peut_signaler_[j]) {
                    peut_signaler_[j] = true;
                    a_voir.push_back(j);
                }
        }
    }

    // Le contrôle d'un feu et, de proche en proche, des feux qu'il cite, avec une pile
    // explicite : les messages sortent dans l'ordre de la descente récursive, les marques
    // arrêtant les cycles, mais une chaîne de milliers de feux ne peut épuiser la pile d'appels.
    struct cadre {
        // An index into r_.feux, also used for peut_signaler_.
        std::size_t feu;
        // Kept for the whole visit, because the list and closing messages of this light come out
        // after those of the lights it cites.
        std::string prefixe;
        int liste = 0;  // 0 prochains verts, 1 feux devant être rouges, 2 fini
        int k = -1;     // −1 : compte de la liste pas encore contrôlé
        // Set when the count is checked, and meaningful only while k is 0 or more.
        int entrees = 0;
    };

    // Writes the opening tests, marks the light as being on the path and pushes its frame. Pushing
    // may reallocate the stack, so a reference to a frame taken before this call must not be used
    // after it.
    void entrer(std::vector<cadre>& pile, std::size_t i, std::string prefixe) {
        feu& f = r_.feux[i];
        tester_entete_feu(t_, prefixe, f);
        f.marque_verification = 1;
        pile.push_back(cadre{i, std::move(prefixe)});
        ++travail_;
    }

    bool budget_epuise() {
        // The flag stays up once raised. Work counts one unit per light entered and one per list
        // number read, over the whole run rather than per root.
        if (travail_ > TRAVAIL_MAX_FEUX || t_.size() > TAILLE_MAX_TEXTE) epuise_ = true;
        return epuise_;
    }

    // The root is dropped if nothing reachable from it can report, or if the budget is spent and
    // the call comes from a cell. Otherwise each turn of the loop advances the top frame by one
    // step: check a count, read an entry, change list or finish.
    void verifier_feu(std::size_t racine, std::string prefixe, bool depuis_liste) {
        if (!peut_signaler_[racine]) return;
        if (budget_epuise() && !depuis_liste) return;
        std::vector<cadre> pile;
        entrer(pile, racine, std::move(prefixe));
        while (!pile.empty()) {
            // Fetched again on each turn because entrer may have moved the frames.
            cadre& c = pile.back();
            feu& f = r_.feux[c.feu];
            if (c.liste == 2) {
                // The mark comes off when the light leaves the path, so it blocks cycles only. A
                // light cited along two separate paths is described under each, which is why the
                // work needs a budget.
                f.marque_verification = 0;
                tester_fin_feu(t_, c.prefixe, f);
                pile.pop_back();
                continue;
            }
            const textes_liste& tl = TEXTES_LISTES[std::size_t(c.liste)];
            if (c.k < 0) {
                c.entrees = nb_entrees(f, c.liste);
                if (c.entrees < 0) {
                    defaut(t_, c.prefixe, tl.compte, compte_de(f, c.liste));
                    // k is still -1 here, so the next list begins with its own count check.
                    ++c.liste;
                    continue;
                }
                c.k = 0;
            }
            if (c.k >= c.entrees) {
                ++c.liste;
                // Returning to -1 makes the next turn check the count of the following list, or
                // close the light if both are done.
                c.k = -1;
                continue;
            }
            // The rank is advanced in the frame before any descent, so the walk resumes at the
            // next entry when the cited light is finished. From k = 0, position is 1 for the
            // message and the entry read is index 0.
            const int position = ++c.k;
            const int numero = liste_de(f, c.liste)[std::size_t(position - 1)];
            ++travail_;
            if (!numero_feu_valide(numero)) {
                defaut(t_, c.prefixe, tl.numero, position, numero);
                continue;
            }
            const std::size_t j = std::size_t(numero - 1);
            // Three silent cases: the number is within nb_feux but has no stored light, the light
            // is already on the path, or nothing reachable from it can report. The size test must
            // come first, as it guards the two indexings.
            if (j >= r_.feux.size() || r_.feux[j].marque_verification != 0 || !peut_signaler_[j]) continue;
            // Only the descent stops here; the remaining numbers of the list are still read and
            // checked.
            if (budget_epuise()) continue;
            const feu& g = r_.feux[j];
            // The prefix names the cited light alone and does not repeat the chain that led to it.
            // No frame reference is used after this call in the same turn.
            entrer(pile, j, formater(tl.prefixe, position, g.numero, g.abscisse, g.ordonnee));
        }
    }

    void verifier_etapes() {
        for (const etape& e : r_.etapes) {
            const std::string p = formater(textes::PREFIXE_ETAPE, e.numero, e.abscisse, e.ordonnee);
            tester_numero(t_, p, e.numero);
            tester_position(t_, p, e.abscisse, e.ordonnee, false);
        }
    }

    void verifier_vehicules() {
        for (const vehicule& v : r_.vehicules) {
            const std::string p = formater(textes::PREFIXE_VEHICULE, v.numero, v.abscisse, v.ordonnee);
            tester_numero(t_, p, v.numero);
            tester_position(t_, p, v.abscisse, v.ordonnee, true);
            tester_direction(t_, p, signe(v.direction), true);
            // Stage numbers count from 1, so 0 is reported here, unlike a direction of 0, which a
            // vehicle may have.
            if (v.etape_depart < 1) defaut(t_, p, textes::ETAPE_DEPART, v.etape_depart);
            if (v.etape_arrivee < 1) defaut(t_, p, textes::ETAPE_ARRIVEE, v.etape_arrivee);
        }
    }

    void verifier_pietons() {
        for (const pieton& pi : r_.pietons) {
            const std::string p = formater(textes::PREFIXE_PIETON, pi.numero, pi.abscisse, pi.ordonnee);
            tester_numero(t_, p, pi.numero);
            tester_position(t_, p, pi.abscisse, pi.ordonnee, false);
            tester_direction(t_, p, pi.direction, false);
            tester_bornes(t_, p, pi.demi_case, 0, 1, textes::DEMI_CASE);
        }
    }

    // Bus puis arrêts puis lignes de bus ; les trams de même.
    void verifier_transport(const std::vector<vehicule_tc>& vehicules, const std::vector<arret>& arrets,
                            const std::array<ligne, NB_LIGNES_TC>& lignes, int nb_arrets, const textes_transport& tx) {
        for (const vehicule_tc& v : vehicules) {
            const std::string p = formater(tx.prefixe_vehicule, v.numero, v.abscisse, v.ordonnee);
            tester_numero(t_, p, v.numero);
            tester_position(t_, p, v.abscisse, v.ordonnee, true);
            tester_direction(t_, p, signe(v.direction), true);
            tester_bornes(t_, p, v.num_ligne, 0, NB_LIGNES_TC, tx.ligne_vehicule);
        }
        for (const arret& a : arrets) {
            const std::string p = formater(tx.prefixe_arret, a.numero, a.abscisse, a.ordonnee);
            tester_numero(t_, p, a.numero);
            tester_position(t_, p, a.abscisse, a.ordonnee, true);
            // The count bounds the loop below, so a wrong one is reported and the stop abandoned
            // before the fixed-size tables are indexed with it.
            if (a.nb_lignes < 0 || a.nb_lignes > NB_LIGNES_TC) {
                defaut(t_, p, tx.nb_lignes_arret, a.nb_lignes);
                continue;
            }
            // La k-ième ligne enregistrée n'est contrôlée que si l'octet de dessert_ligne
            // de même rang est levé.
            for (std::size_t k = 0; k < std::size_t(a.nb_lignes); ++k)
                if (a.dessert_ligne[k] != 0 && (a.lignes[k] < 0 || a.lignes[k] > NB_LIGNES_TC))
                    defaut(t_, p, tx.ligne_arret, int(k + 1), a.lignes[k]);
        }
        // Goes through the whole fixed array, whatever number of lines the network declares, so
        // unused entries must hold acceptable values too.
        for (const ligne& l : lignes) {
            const std::string p = formater(tx.prefixe_ligne, l.numero);
            tester_numero(t_, p, l.numero);
            // Same precaution as for stops: the count is checked before it limits the reading of
            // l.arrets.
            if (l.nb_arrets < 0 || l.nb_arrets > NB_MAX_ARRETS_LIGNE) {
                defaut(t_, p, tx.nb_arrets_ligne, l.nb_arrets);
                continue;
            }
            for (std::size_t k = 0; k < std::size_t(l.nb_arrets); ++k)
                if (l.arrets[k] < 0 || l.arrets[k] > nb_arrets) defaut(t_, p, tx.arret_ligne, int(k + 1), l.arrets[k]);
        }
    }

    // Not const because the visit marks live in the lights themselves.
    ormelune& r_;
    std::string t_;
    // One flag per light, by index: true if the light, or one reachable through its lists, has
    // something to report.
    std::vector<bool> peut_signaler_;
    long long travail_ = 0;
    bool epuise_ = false;
};

}  // namespace

// The checker is a temporary built for this call, so the budget, the flags and the text start
// afresh each time.
std::string verifier_integrite(ormelune& reseau) { return verificateur(reseau).executer(); }

}  // namespace ormelune_core
