// Le module Python « ormelune » : une partie du moteur pilotée depuis Python (ouverture d'un réseau,
// paramètres par nom, validation, tours, résultats en dictionnaires et tableaux NumPy) et l'étude
// qui balaie des valeurs et des graines comme « ormelune-sim balayer ».
#include <pybind11/eval.h>
#include <pybind11/functional.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/bilan.hpp"
#include "engine/parametres.hpp"
#include "engine/partie.hpp"
#include "engine/validation.hpp"
#include "files/fichier_reseau.hpp"
#include "model/texte.hpp"
#include "vue/parties.hpp"
#include "vue/statistiques.hpp"

namespace py = pybind11;
using namespace ormelune_core;

namespace {

// Les refus du programme, levés tels quels : leur texte est celui que la ligne de commande écrit.
struct erreur_ormelune : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Les fins d'une partie, écrites comme la colonne « fin » du tableau de balayer.
// La fin d'une partie d'étude, comme la colonne « fin » du tableau de balayer.
const char* texte_fin_etude(fin_partie fin) {
    // Both en_cours and non_demarree leave the switch and read as "échouée". The default
    // resultat_etude starts at non_demarree, so a game that could not take its parameters or could
    // not be prepared gets this word without any extra code.
    switch (fin) {
    case fin_partie::terminee: return "terminée";
    case fin_partie::bloquee: return "bloquée";
    case fin_partie::limite_atteinte: return "limitée";
    case fin_partie::en_cours:
    case fin_partie::non_demarree: break;
    }
    return "échouée";
}

// Unlike texte_fin_etude, this tells a game still in progress from one not started, and spells the
// turn limit "limite de tours" instead of "limitée". These strings are what Python callers compare
// with, both as the result of jouer and as the fin property.
const char* texte_fin(fin_partie fin) {
    switch (fin) {
    case fin_partie::en_cours: return "en cours";
    case fin_partie::terminee: return "terminée";
    case fin_partie::bloquee: return "bloquée";
    case fin_partie::limite_atteinte: return "limite de tours";
    case fin_partie::non_demarree: break;
    }
    return "non démarrée";
}

// Un chiffre du bilan : entier, nombre à deux décimales, ou None pour « N/D ».
py::object valeur_chiffre(const std::string& chiffre) {
    // "N/D" has to be tested first, since it is not a number and std::stoll would throw on it.
    // After that the decimal point alone picks the Python type: "12.50" becomes the float 12.5 and
    // "37" becomes the int 37.
    if (chiffre == "N/D") return py::none();
    if (chiffre.find('.') != std::string::npos) return py::float_(std::stod(chiffre));
    return py::int_(std::stoll(chiffre));
}

// Pairs each name of COLONNES_BILAN with the figure at the same index, so the order of chiffres
// must follow that table. When the list is shorter, the remaining names still get a key with None:
// a failed study game has no figures at all, yet its row keeps every column.
py::dict dict_bilan(const std::vector<std::string>& chiffres) {
    py::dict bilan;
    for (std::size_t i = 0; i < ormelune_vue::COLONNES_BILAN.size(); ++i)
        bilan[py::str(std::string(ormelune_vue::COLONNES_BILAN[i]))] =
            i < chiffres.size() ? valeur_chiffre(chiffres[i]) : py::none();
    return bilan;
}

// Reads the whole file in binary mode, so no byte is translated. A file that cannot be opened
// gives an empty vector and no error, which is why ouvrir calls this only after ouvrir_reseau has
// succeeded.
std::vector<uint8_t> lire_octets(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Le réseau tel que la ligne de commande l'ouvre, et ses octets, d'où chaque copie est relue
// (la validation et chaque partie d'une étude jouent sur leur propre copie).
struct source_reseau {
    std::string nom;  // le chemin, ou « <octets> »
    std::vector<uint8_t> octets;
    std::unique_ptr<ormelune> reseau;
};

// Accepts bytes-like objects or a path and returns the parsed network along with the raw bytes it
// came from. Python values are converted while the GIL is held, and only the parsing and file
// reading run without it. A failed reading leaves as erreur_ormelune with the name in front of the
// status text; an argument of another type raises TypeError.
source_reseau ouvrir(const py::object& reseau) {
    source_reseau s;
    resultat_ouverture r;
    if (py::isinstance<py::bytes>(reseau) || py::isinstance<py::bytearray>(reseau) ||
        py::isinstance<py::memoryview>(reseau)) {
        // Going through Python's own bytes() handles bytes, bytearray and memoryview in one way
        // and makes a private copy. The parsing below can then run without the GIL, even if
        // another thread changes the caller's buffer.
        const std::string octets = py::bytes(py::module_::import("builtins").attr("bytes")(reseau));
        s.nom = "<octets>";
        s.octets.assign(octets.begin(), octets.end());
        py::gil_scoped_release libre;
        r = lire_reseau_octets(s.octets);
    } else {
        if (!py::isinstance<py::str>(reseau) && !py::hasattr(reseau, "__fspath__"))
            throw py::type_error("Réseau attendu : le chemin d'un fichier .orw ou ses octets");
        // os.fspath turns a str or an os.PathLike into plain text. It must run before the GIL is
        // released on the next line, as it calls Python.
        s.nom = py::str(py::module_::import("os").attr("fspath")(reseau));
        py::gil_scoped_release libre;
        r = ouvrir_reseau(s.nom);
        if (r.statut == statut_lecture::reussie) s.octets = lire_octets(s.nom);
    }
    if (r.statut != statut_lecture::reussie) throw erreur_ormelune(s.nom + " : " + std::string(texte_statut(r.statut)));
    s.reseau = std::move(r.reseau);
    return s;
}

// Parses the bytes again for each call, so the caller gets a network that shares nothing with the
// others and may be modified freely. It touches no Python object, which lets study threads call it
// without the GIL. The explicit move is needed because r.reseau is a member, not a local variable
// that would move by itself on return.
std::unique_ptr<ormelune> copie(const std::vector<uint8_t>& octets) {
    resultat_ouverture r = lire_reseau_octets(octets);
    if (r.statut != statut_lecture::reussie) throw erreur_ormelune(std::string(texte_statut(r.statut)));
    return std::move(r.reseau);
}

py::dict dict_validation(const resultat_validation& v) {
    py::dict d;
    d["correct"] = v.correct;
    d["message"] = v.message;
    // A case is given only when both coordinates are zero or more, so (0, 0) is a real case and a
    // negative value in either one gives None. Both branches are wrapped in py::object because the
    // conditional operator needs a common type.
    d["case"] = v.abscisse_erreur >= 0 && v.ordonnee_erreur >= 0
                    ? py::object(py::make_tuple(v.abscisse_erreur, v.ordonnee_erreur))
                    : py::object(py::none());
    return d;
}

// Copies the elements into a new NumPy array, so the result stays as it was when later turns
// change the vector. The raw memcpy requires T to be trivially copyable, and a struct type must
// have been declared with PYBIND11_NUMPY_DTYPE in the module initialisation. The empty case skips
// memcpy because data() may then be null.
template <typename T>
py::array_t<T> tableau_numpy(const std::vector<T>& elements) {
    py::array_t<T> t(py::ssize_t(elements.size()));
    if (!elements.empty()) std::memcpy(t.mutable_data(), elements.data(), elements.size() * sizeof(T));
    return t;
}

// Une carte de la grille (rangée colonne par colonne, comme les cases) en tableau (ligne, colonne)
// de forme (63, 99), comme on la regarde.
py::array_t<int32_t> carte(const std::vector<int32_t>& valeurs) {
    // The source index is colonne * NB_LIGNES + ligne, while NumPy receives (ligne, colonne). With
    // 63 rows, column 2 and row 5 are read from index 2 * 63 + 5 = 131. The vector must hold
    // NB_LIGNES * NB_COLONNES values, as the access is not checked.
    py::array_t<int32_t> t({NB_LIGNES, NB_COLONNES});
    auto v = t.mutable_unchecked<2>();
    for (int colonne = 0; colonne < NB_COLONNES; ++colonne)
        for (int ligne = 0; ligne < NB_LIGNES; ++ligne) v(ligne, colonne) = valeurs[std::size_t(colonne * NB_LIGNES + ligne)];
    return t;
}

// Opposite of the value_or(SANS_LIMITE) used by the setters: the engine stores one reserved number
// for "no limit", and Python sees None in its place.
std::optional<uint64_t> depuis_limite(uint64_t n) {
    return n == SANS_LIMITE ? std::nullopt : std::optional<uint64_t>(n);
}

// Python's view of one game: it owns the engine object, the original bytes and the evolution
// series. Calls that change the game or play it go through libre(), and most results go through
// lire(). These two guards are what keep a second Python thread out while jouer runs with the GIL
// released.
class Partie {
public:
    Partie(const py::object& reseau, uint64_t graine, std::optional<uint64_t> nb_tours_max, uint64_t blocage) {
        // ouvrir throws when the network cannot be read, so no half-built Partie ever reaches
        // Python. The bytes are kept beside the parsed network because valider needs a fresh copy
        // later, after the game may have changed its own.
        source_reseau s = ouvrir(reseau);
        nom_ = s.nom;
        octets_ = std::move(s.octets);
        partie_ = std::make_unique<partie>(std::move(s.reseau));
        partie_->graine = graine;
        partie_->nb_tours_max = nb_tours_max.value_or(SANS_LIMITE);
        partie_->blocage = blocage;
    }

    const std::string& nom() const { return nom_; }

    uint64_t graine() const { return partie_->graine; }
    void definir_graine(uint64_t g) {
        // The seed is frozen once preparer has run, since a new value would no longer describe the
        // game being played. The turn limit and the blocking threshold below have no such guard
        // and can be changed between two calls to jouer.
        avant_preparation("graine");
        partie_->graine = g;
    }
    std::optional<uint64_t> nb_tours_max() const { return depuis_limite(partie_->nb_tours_max); }
    void definir_nb_tours_max(std::optional<uint64_t> n) { partie_->nb_tours_max = n.value_or(SANS_LIMITE); }
    uint64_t blocage() const { return partie_->blocage; }
    void definir_blocage(uint64_t n) { partie_->blocage = n; }

    int32_t parametre(const std::string& nom) const {
        // An empty optional means the engine does not know the name; refus_nom then builds a
        // message that lists the accepted ones.
        const std::optional<int32_t> v = partie_->parametre(nom);
        if (!v) throw erreur_ormelune(refus_nom(nom));
        return *v;
    }
    void definir_parametre(const std::string& nom, int64_t valeur) {
        libre();
        const parametre_partie* p = parametre_nomme(nom);
        // The value arrives as 64 bits so that a number too large for int32_t is refused here
        // instead of wrapping in the cast below: 3000000000 would become -1294967296. The message
        // is built with the nearest int32_t limit. An unknown name gives a null p and is left to
        // the engine call that follows.
        if (p && (valeur < INT32_MIN || valeur > INT32_MAX))
            throw erreur_ormelune(refus_bornes(*p, valeur < 0 ? INT32_MIN : INT32_MAX));
        const std::string refus = partie_->definir_parametre(nom, int32_t(valeur));
        if (!refus.empty()) throw erreur_ormelune(refus);
    }
    py::dict parametres() const {
        py::dict d;
        // Reads each field through the member pointer stored in the table, so a parameter added to
        // PARAMETRES_PARTIE appears here without further change. The dictionary keeps the order of
        // the table.
        for (const parametre_partie& p : PARAMETRES_PARTIE) d[py::str(std::string(p.nom))] = partie_->reseau().*p.champ;
        return d;
    }

    py::dict valider() const {
        // Checks a copy read again from octets_, with the game's changed parameters carried over
        // by copier_parametres, so the game's own network is not touched by the check. It can
        // therefore be called before or after preparation without altering the game.
        std::unique_ptr<ormelune> essai = copie(octets_);
        copier_parametres(*essai);
        resultat_validation v;
        {
            py::gil_scoped_release libre;
            v = verifier_reseau(*essai);
        }
        return dict_validation(v);
    }

    void preparer() {
        // This must be the method libre(), called before the inner block: inside that block the
        // name is taken by the GIL release object.
        libre();
        resultat_demarrage r;
        {
            py::gil_scoped_release libre;
            r = partie_->preparer();
        }
        // The old series is dropped because a new preparation starts a new game. prepare_ is set
        // before the result is examined, so after a failed start the seed stays locked and jouer
        // does not try again by itself; only an explicit call to preparer does.
        evolution_.clear();
        prepare_ = true;
        if (!r.reussi) {
            // The engine text may end with line breaks meant for a terminal; they are removed
            // because this text becomes the message of a Python exception.
            std::string texte = texte_echec_demarrage(r);
            while (!texte.empty() && texte.back() == '\n') texte.pop_back();
            throw erreur_ormelune(texte);
        }
    }

    void preparer_si_besoin() {
        if (!prepare_) preparer();
    }

    // Goes through jouer with one turn and an empty callback, so the first call also prepares the
    // game, and the guards and the evolution record work the same way.
    std::string jouer_tour() { return jouer(1, {}); }

    std::string jouer(std::optional<uint64_t> n, const std::function<py::object(int)>& apres_tour) {
        // Refuses the call when a jouer is already under way, whether it comes from another thread
        // or from inside apres_tour. Preparation comes next because fin() is read below to decide
        // whether the loop starts at all.
        libre();
        preparer_si_besoin();
        // The thread id is written before the flag is raised, since lire() looks at the flag first
        // and then at the id. In the other order, a thread could see the flag up and compare
        // itself with the id of a previous player.
        joueur_ = std::this_thread::get_id();
        jeu_en_cours_ = true;
        const uint64_t nombre = n.value_or(SANS_LIMITE);
        fin_partie fin = partie_->fin();
        try {
            py::gil_scoped_release libre;
            // The loop stops at the requested count or as soon as the game is no longer in
            // progress. With n equal to 0, or on a game already finished, no turn is played and
            // the current end is returned.
            for (uint64_t k = 0; k < nombre && fin == fin_partie::en_cours; ++k) {
                // The number is read before the turn is played, because the callback must receive
                // the number of the turn just played, the same one tour_releve stores in the
                // series.
                const int tour = partie_->reseau().tour;
                fin = tour_releve();
                // A refusal from the callback only leaves the loop: fin keeps the value of the
                // last turn, so a game interrupted halfway is still "en cours" and a later jouer
                // continues from there.
                if (apres_tour && !rappeler(apres_tour, tour)) break;
                // Ctrl+C interrompt une partie sans fin (blocage=0) : les signaux sont relus de temps en temps.
                if (k % 1024 == 1023) {
                    py::gil_scoped_acquire gil;
                    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
                }
            }
        } catch (...) {
            // An exception from the callback or from a signal must lower the flag before leaving,
            // or each later call to libre() would refuse the game for good. The GIL has been taken
            // back by then, as the release object is destroyed when the try block is left.
            jeu_en_cours_ = false;
            throw;
        }
        jeu_en_cours_ = false;
        return texte_fin(fin);
    }

    // Les résultats se lisent entre deux tours : depuis le rappel de la partie, ou quand elle ne joue pas.
    const ormelune& lire() const {
        // The playing thread is let through because it can only get here from its own callback,
        // when the turn is complete. Any other thread is refused, as the engine may be changing
        // the network at that moment.
        if (jeu_en_cours_ && std::this_thread::get_id() != joueur_) throw erreur_ormelune(TEXTE_EN_JEU);
        return partie_->reseau();
    }

    std::string fin() const { return texte_fin(partie_->fin()); }
    uint64_t tours_joues() const { return partie_->tours_joues(); }
    int32_t tour() const { return partie_->reseau().tour; }

    py::dict bilan() const { return dict_bilan(chiffres_bilan(lire())); }
    std::string texte() const { return texte_bilan(lire()); }

    py::array evolution() const {
        // Called only for its check: evolution_ grows during jouer without the GIL, and copying it
        // from another thread could meet a vector being reallocated.
        lire();
        return tableau_numpy(evolution_);
    }
    py::array_t<int32_t> attente() const { return carte(ormelune_vue::relever_cases(lire()).attente); }
    py::array_t<int32_t> trafic() const { return carte(ormelune_vue::relever_cases(lire()).trafic); }
    py::array etapes() const {
        return tableau_numpy(ormelune_vue::ecarts_etapes(lire()));
    }
    py::list composition() const {
        // Indexed directly by l.base, so the order of these labels must match the numbering used
        // by calculer_composition. The strings are also part of what Python callers receive.
        static constexpr const char* BASES[] = {"cases", "routes", "priorités", "directions", "voies de tram"};
        py::list lignes;
        for (const ormelune_vue::ligne_composition& l : ormelune_vue::calculer_composition(lire()).lignes) {
            py::dict d;
            d["element"] = std::string(l.libelle_export);
            // A missing count is written as 0, whereas a missing percentage is written as None.
            // The max and dispo keys are also always present, and hold None for an element without
            // a maximum.
            d["nombre"] = l.nombre.value_or(0);
            d["pourcentage"] = l.pourcentage ? py::object(py::float_(*l.pourcentage)) : py::object(py::none());
            d["base"] = BASES[l.base];
            d["max"] = l.avec_max ? py::object(py::int_(l.max)) : py::object(py::none());
            d["dispo"] = l.avec_max ? py::object(py::int_(l.reste)) : py::object(py::none());
            lignes.append(d);
        }
        return lignes;
    }

    // Each of these four calls returns a copied snapshot of the current turn. An array kept by the
    // caller does not follow the game when more turns are played.
    py::array vehicules() const { return tableau_numpy(lire().vehicules); }
    py::array les_bus() const { return tableau_numpy(lire().les_bus); }
    py::array trams() const { return tableau_numpy(lire().trams); }
    py::array pietons() const { return tableau_numpy(lire().pietons); }

    py::dict compteurs() const {
        // A single call to lire() serves the whole dictionary, so all the counters come from the
        // same moment between two turns.
        const ormelune& r = lire();
        py::dict d;
        d["tour"] = r.tour;
        d["nb_deplaces"] = r.nb_deplaces;
        d["nb_arrives"] = r.nb_arrives;
        d["nb_sortis"] = r.nb_sortis;
        d["cumul_distance"] = r.cumul_distance;
        d["cumul_duree"] = r.cumul_duree;
        d["depot"] = py::dict(py::arg("abscisse") = r.depot.abscisse, py::arg("ordonnee") = r.depot.ordonnee,
                              py::arg("nb_bus_sortis") = r.depot.nb_bus_sortis);
        return d;
    }

    // Encore un tour à jouer : pas encore préparée, ou en cours.
    bool peut_jouer() const { return !prepare_ || partie_->fin() == fin_partie::en_cours; }

private:
    // Un tour, et son relevé dans la série d'évolution (le numéro du tour au début, les compteurs à la fin).
    fin_partie tour_releve() {
        // The number is taken before the turn and the counters after it, so one record joins a
        // turn with its outcome.
        const int tour = partie_->reseau().tour;
        const uint64_t joues = partie_->tours_joues();
        const fin_partie fin = partie_->jouer_tour();
        // The engine may return without having played, for instance because the game has ended.
        // Comparing the count of turns before and after keeps such a call from adding a record, so
        // the series has one entry for each turn counted.
        if (partie_->tours_joues() != joues) {
            const ormelune& r = partie_->reseau();
            evolution_.push_back({tour, r.nb_deplaces, r.nb_arrives, r.nb_sortis});
        }
        return fin;
    }

    bool rappeler(const std::function<py::object(int)>& apres_tour, int tour) {
        // The GIL is taken before r is declared, so r is destroyed while the lock is still held;
        // releasing a Python object without it would corrupt its reference count.
        py::gil_scoped_acquire gil;
        const py::object r = apres_tour(tour);
        // None means "go on", so a callback that returns nothing does not stop the game. Any other
        // value is cast to bool, and False stops the loop in jouer.
        return r.is_none() || r.cast<bool>();
    }

    // Une partie que l'on joue dans un fil ne se joue pas en même temps dans un autre.
    void libre() const {
        // Stricter than lire(): it makes no exception for the playing thread, so a callback can
        // read results but cannot play, prepare or set a parameter in the middle of jouer.
        if (jeu_en_cours_) throw erreur_ormelune(TEXTE_EN_JEU);
    }
    static constexpr const char* TEXTE_EN_JEU = "La partie est en train de jouer ses tours.";
    void avant_preparation(const char* quoi) const {
        if (prepare_) throw erreur_ormelune(std::string(quoi) + " : la partie a déjà commencé.");
    }
    // Les paramètres que la partie a reçus, et seulement eux : donner une durée de feu la donne
    // aussi à chaque feu posé.
    void copier_parametres(ormelune& r) const {
        // Only the differences are applied, compared with the values freshly read from the file. A
        // network whose lights were set one by one keeps their durations as long as the game's own
        // parameter is unchanged.
        for (const parametre_partie& p : PARAMETRES_PARTIE)
            if (r.*p.champ != partie_->reseau().*p.champ) appliquer_parametre(r, p, partie_->reseau().*p.champ);
    }
    // The separator is added only when the list already has a name, which gives "a, b, c" without
    // a leading comma.
    static std::string refus_nom(const std::string& nom) {
        std::string possibles;
        for (const parametre_partie& p : PARAMETRES_PARTIE) possibles += (possibles.empty() ? "" : ", ") + std::string(p.nom);
        return "Paramètre inconnu : " + nom + " (paramètres possibles : " + possibles + ")";
    }

    std::string nom_;
    std::vector<uint8_t> octets_;
    std::unique_ptr<partie> partie_;
    std::vector<ormelune_vue::releve_numerote> evolution_;
    // Becomes true at the first preparation attempt and never goes back. It locks the seed and
    // tells jouer and Tours that no automatic preparation is needed.
    bool prepare_ = false;
    // Up from the start of the turns until jouer returns or throws, callbacks included. It is
    // atomic because other threads may test it while the turns run without the GIL.
    std::atomic<bool> jeu_en_cours_ = false;
    // Has a meaning only while jeu_en_cours_ is true; otherwise it still holds the id of the last
    // thread that played.
    std::thread::id joueur_;
};

// L'itérateur des tours : chaque pas joue un tour et rend le numéro du tour joué.
struct Tours {
    Partie* partie;
    py::object garde;  // garde la partie en vie
    int suivant() {
        // The first test ends the iteration on a finished game, while an unprepared one passes and
        // is prepared just below. The turn count and number are read after that preparation, so
        // that they describe the state right before the turn.
        if (!partie->peut_jouer()) throw py::stop_iteration();
        partie->preparer_si_besoin();
        const uint64_t joues = partie->tours_joues();
        const int tour = partie->tour();
        partie->jouer_tour();
        // If the engine returned without counting a turn, there is no number to give and the
        // iteration ends here. Otherwise a turn that was never played would appear in the caller's
        // loop.
        if (partie->tours_joues() == joues) throw py::stop_iteration();
        return tour;
    }
};

// --- L'étude ---

struct plan_etude {
    // Describes the whole study once, then is only read while the games run, which is why several
    // threads can share it without a lock. Each combination holds one value per entry of
    // parametres, at the same index.
    std::vector<uint8_t> octets;
    std::vector<const parametre_partie*> parametres;
    std::vector<std::vector<int32_t>> combinaisons;
    uint64_t nb_graines = 1;
    uint64_t graine = GRAINE_PAR_DEFAUT;
    uint64_t blocage = BLOCAGE_PAR_DEFAUT;
    uint64_t nb_tours_max = SANS_LIMITE;
    // Games are numbered from 1 to this total; 0 is not a valid number, since valeurs and
    // graine_partie subtract 1 first.
    uint64_t nombre() const { return combinaisons.size() * nb_graines; }
    // Les graines varient le plus vite, comme dans balayer.
    const std::vector<int32_t>& valeurs(uint64_t numero) const { return combinaisons[(numero - 1) / nb_graines]; }
    // With 3 seeds from 10, game 5 takes combination (5 - 1) / 3 = 1 and seed 10 + (5 - 1) % 3 =
    // 11. Games 1 to 3 share combination 0 with seeds 10, 11 and 12.
    uint64_t graine_partie(uint64_t numero) const { return graine + (numero - 1) % nb_graines; }
};

// The defaults already describe a game that failed: no end reached and no figures.
// jouer_partie_etude then has only the reason and the parameters to fill in that case.
struct resultat_etude {
    fin_partie fin = fin_partie::non_demarree;
    std::string raison;  // comme balayer : le blocage, la limite ou l'échec, en une ligne
    std::vector<std::string> chiffres;
    valeurs_parametres parametres{};  // tous, relus sur le réseau joué
};

// Une partie de l'étude, comme balayer la joue : les valeurs données au réseau dans l'ordre des
// paramètres, la graine, la préparation, puis les tours jusqu'à la fin.
resultat_etude jouer_partie_etude(const plan_etude& plan, uint64_t numero) {
    // Uses no Python object at all, because it runs in plain threads with the GIL released. What
    // it needs comes from the plan and the game number, so the order in which games run has no
    // effect on their inputs.
    resultat_etude r;
    std::unique_ptr<ormelune> reseau = copie(plan.octets);
    const std::vector<int32_t>& valeurs = plan.valeurs(numero);
    bool appliques = true;
    // Stops at the first parameter that cannot be applied; the game is then not prepared and its
    // row carries the reason instead.
    for (std::size_t i = 0; i < plan.parametres.size() && appliques; ++i)
        appliques = appliquer_parametre(*reseau, *plan.parametres[i], valeurs[i]);
    // The game plays on *reseau, which is read again below for the figures, the reason and the
    // parameters. The network is declared first so that it outlives p.
    partie p(*reseau);
    p.graine = plan.graine_partie(numero);
    p.nb_tours_max = plan.nb_tours_max;
    p.blocage = plan.blocage;
    if (!appliques) {
        r.raison = "Mémoire insuffisante !";
    } else if (const resultat_demarrage d = p.preparer(); !d.reussi) {
        r.raison = une_ligne(texte_echec_demarrage(d));
    } else {
        r.fin = p.jouer_jusqu_a_la_fin();
        r.chiffres = chiffres_bilan(*reseau);
        if (r.fin == fin_partie::bloquee) r.raison = formater("Simulation bloquée au tour %d", reseau->tour);
        if (r.fin == fin_partie::limite_atteinte)
            r.raison = "limite de " + std::to_string(plan.nb_tours_max) + " tours atteinte, " +
                       std::to_string(reseau->nb_arrives) + " véhicules arrivés sur " + std::to_string(reseau->nb_vehicules);
    }
    // Done for failures too, so a row with all parameters is filled in whatever the end of the
    // game.
    r.parametres = lire_parametres_partie(*reseau);
    return r;
}

// Les refus de balayer, avant la première partie : bornes, véhicules par trajets, piétons au plus
// la moitié des véhicules et les places du réseau, paramètre donné deux fois.
void verifier_plan(const ormelune& reseau, const plan_etude& plan,
                   const std::vector<std::vector<int32_t>>& valeurs_donnees) {
    // Stays null when the number of vehicles is not swept. It is remembered during the first loop
    // because the pedestrian check needs it, wherever it stands in the order given by the caller.
    const parametre_partie* vehicules = nullptr;
    for (std::size_t i = 0; i < plan.parametres.size(); ++i) {
        const parametre_partie& p = *plan.parametres[i];
        // Comparing addresses is enough, as the pointers lead to entries of one parameter table.
        // Two different dictionary keys can still give the same name once converted to text, so
        // the repeat is possible.
        for (std::size_t j = 0; j < i; ++j)
            if (plan.parametres[j] == &p) throw erreur_ormelune("Paramètre donné deux fois : " + std::string(p.nom));
        for (const int32_t v : valeurs_donnees[i]) {
            if (std::string refus = refus_bornes(p, v); !refus.empty()) throw erreur_ormelune(refus);
            // The vehicle rule depends on the network itself, through its number of stages, so it
            // comes after the plain bounds and applies to each value of the sweep.
            if (genre(p) == genre_parametre::vehicules)
                if (std::string refus = refus_vehicules(p, v, reseau.nb_etapes); !refus.empty())
                    throw erreur_ormelune(refus);
        }
        if (genre(p) == genre_parametre::vehicules) vehicules = &p;
    }
    const int places = places_pour_pietons(reseau);
    for (std::size_t i = 0; i < plan.parametres.size(); ++i) {
        const parametre_partie& p = *plan.parametres[i];
        if (genre(p) != genre_parametre::pietons) continue;
        // Pedestrian values are tested against every vehicle count they will be combined with. For
        // 10 pedestrians and 15 or 50 vehicles, both pairs are checked, and the refusal of 15
        // stops the whole study before any game. Without a vehicle sweep, the network's own count
        // is the only one used.
        std::vector<int32_t> nb_vehicules{reseau.nb_vehicules};
        for (std::size_t j = 0; j < plan.parametres.size(); ++j)
            if (plan.parametres[j] == vehicules) nb_vehicules = valeurs_donnees[j];
        for (const int32_t v : valeurs_donnees[i])
            for (const int32_t n : nb_vehicules)
                if (std::string refus = refus_pietons(p, v, n, places); !refus.empty()) throw erreur_ormelune(refus);
    }
}

// Une ligne du tableau de balayer ; avec « reseau », celle de balayer --tous-parametres (le chemin
// du réseau et tous les paramètres, l'ordre du tableau des parties de la fenêtre).
py::dict ligne_etude(const plan_etude& plan, uint64_t numero, const resultat_etude& r,
                     const std::optional<std::string>& reseau) {
    // The insertion order of the keys is the column order when the caller receives plain
    // dictionaries, so it must match the list of columns built at the end of etude for pandas.
    py::dict ligne;
    ligne["partie"] = numero;
    if (reseau) {
        ligne["reseau"] = *reseau;
        ligne["graine"] = plan.graine_partie(numero);
        for (std::size_t i = 0; i < NB_PARAMETRES_PARTIE; ++i)
            ligne[py::str(std::string(PARAMETRES_PARTIE[i].nom))] = r.parametres[i];
    } else {
        const std::vector<int32_t>& valeurs = plan.valeurs(numero);
        for (std::size_t i = 0; i < plan.parametres.size(); ++i)
            ligne[py::str(std::string(plan.parametres[i]->nom))] = valeurs[i];
        ligne["graine"] = plan.graine_partie(numero);
    }
    // A game that failed has no figures, and dict_bilan then supplies None under each name, so the
    // rows of one study all have the same keys.
    for (const auto& [cle, valeur] : dict_bilan(r.chiffres)) ligne[cle] = valeur;
    ligne["fin"] = texte_fin_etude(r.fin);
    // Une raison vide est une cellule vide du tableau : None, comme un chiffre « N/D ».
    if (!reseau) ligne["raison"] = r.raison.empty() ? py::object(py::none()) : py::object(py::str(r.raison));
    return ligne;
}

// Pour le mode « processus » : une partie de l'étude, appelée dans un processus fils.
py::tuple partie_etude(const py::bytes& octets, const std::vector<std::string>& noms,
                       const std::vector<int32_t>& valeurs, uint64_t graine, uint64_t blocage, uint64_t nb_tours_max) {
    // Rebuilds a study of a single game: one combination and one seed. Game number 1 then gives (1
    // - 1) / 1 = 0 for the combination and adds 0 to the seed, so the values received are used
    // unchanged.
    plan_etude plan;
    const std::string o = octets;
    plan.octets.assign(o.begin(), o.end());
    for (const std::string& n : noms) plan.parametres.push_back(parametre_nomme(n));
    plan.combinaisons = {valeurs};
    plan.graine = graine;
    plan.blocage = blocage;
    plan.nb_tours_max = nb_tours_max;
    resultat_etude r;
    {
        py::gil_scoped_release libre;
        r = jouer_partie_etude(plan, 1);
    }
    // The end is sent as an int and the rest as plain lists, tuples and text, which pickle can
    // carry back to the parent. etude reads this tuple by position, so both sides must change
    // together.
    return py::make_tuple(int(r.fin), r.chiffres, r.parametres, r.raison);
}

py::object etude(const py::object& reseau, const py::object& parametres, uint64_t graines, uint64_t graine,
                 uint64_t blocage, std::optional<uint64_t> nb_tours_max, std::optional<unsigned> fils, bool processus,
                 bool tous_parametres, bool tableau) {
    constexpr uint64_t NB_MAX_PARTIES = 100000;
    // Bounding the seeds here also keeps the later products of combinations and seeds small enough
    // not to overflow 64 bits.
    if (graines < 1 || graines > NB_MAX_PARTIES) throw erreur_ormelune("Nombre de graines incorrect : " + std::to_string(graines));
    source_reseau s = ouvrir(reseau);
    // La colonne reseau de --tous-parametres : le chemin absolu, comme balayer et la fenêtre l'écrivent.
    std::optional<std::string> colonne_reseau;
    // The overload with an error code does not throw: if the absolute path cannot be formed, the
    // name as given is used. lexically_normal works on the text only, so "a/../b.orw" becomes
    // "b.orw" without looking at the disk. Bytes have no path and keep their label.
    if (tous_parametres) {
        std::error_code erreur;
        const std::filesystem::path absolu = std::filesystem::absolute(s.nom, erreur);
        colonne_reseau = s.nom == "<octets>"
                             ? s.nom
                             : (erreur ? std::filesystem::path(s.nom) : absolu).lexically_normal().string();
    }
    plan_etude plan;
    plan.octets = std::move(s.octets);
    plan.nb_graines = graines;
    plan.graine = graine;
    plan.blocage = blocage;
    plan.nb_tours_max = nb_tours_max.value_or(SANS_LIMITE);
    std::vector<std::vector<int32_t>> valeurs_donnees;
    if (!parametres.is_none()) {
        if (!py::isinstance<py::dict>(parametres))
            throw py::type_error("Paramètres attendus : un dictionnaire {nom: valeurs}");
        // A Python dict keeps its insertion order, and that order decides both the order of the
        // columns and which parameter varies slowest.
        for (const auto& [cle, valeurs] : parametres.cast<py::dict>()) {
            const std::string nom = py::str(cle);
            // Asked before the table lookup, so that a name covered by this refusal gets its own
            // message rather than the general one for unknown names.
            if (std::string refus = refus_nombre_efface(nom); !refus.empty()) throw erreur_ormelune(refus);
            const parametre_partie* p = parametre_nomme(nom);
            if (!p) {
                std::string possibles;
                for (const parametre_partie& q : PARAMETRES_PARTIE) possibles += (possibles.empty() ? "" : ", ") + std::string(q.nom);
                throw erreur_ormelune("Paramètre inconnu : " + nom + " (paramètres possibles : " + possibles + ")");
            }
            // Une valeur seule ou un itérable de valeurs entières (liste, range, tableau NumPy).
            std::vector<int32_t> liste;
            // A str is iterable in Python, so without the exception "12" would be read as the two
            // values "1" and "2". It is wrapped as a single value instead, which operator.index
            // then refuses with a clear message.
            const py::object iterable = py::isinstance<py::iterable>(valeurs) && !py::isinstance<py::str>(valeurs)
                                            ? py::reinterpret_borrow<py::object>(valeurs)
                                            : py::object(py::make_tuple(valeurs));
            for (const auto& v : iterable) {
                int64_t n = 0;
                try {
                    // operator.index accepts Python and NumPy integers but refuses floats, so 2.0
                    // is an error rather than being rounded silently. An integer too large for 64
                    // bits gets through it and fails in the cast, hence the separate handler with
                    // a bounds message.
                    n = py::int_(py::module_::import("operator").attr("index")(v)).cast<int64_t>();
                } catch (const py::error_already_set&) {
                    throw erreur_ormelune("Valeur incorrecte pour " + nom + " : " + std::string(py::repr(v)));
                } catch (const py::cast_error&) {
                    throw erreur_ormelune(refus_bornes(*p, INT32_MAX));
                }
                if (n < INT32_MIN || n > INT32_MAX) throw erreur_ormelune(refus_bornes(*p, n < 0 ? INT32_MIN : INT32_MAX));
                liste.push_back(int32_t(n));
                // Tested while reading, so an endless iterable such as itertools.count() is
                // stopped after 100001 values instead of filling the memory.
                if (liste.size() > NB_MAX_PARTIES)
                    throw erreur_ormelune("Trop de parties : au plus " + std::to_string(NB_MAX_PARTIES) + ".");
            }
            if (liste.empty()) throw erreur_ormelune("Aucune valeur pour " + nom);
            // The two vectors grow together: index i in one is index i in the other, which
            // verifier_plan and the combinations below rely on.
            plan.parametres.push_back(p);
            valeurs_donnees.push_back(std::move(liste));
        }
    }
    verifier_plan(*s.reseau, plan, valeurs_donnees);
    // Starts with one empty combination, not none, so a study without parameters still has one
    // game per seed. With [2, 4] and then [1, 2, 3], the list grows from 1 to 2 to 6 entries: (2,
    // 1), (2, 2), (2, 3), (4, 1) and so on, the first parameter varying slowest.
    plan.combinaisons = {{}};
    for (const std::vector<int32_t>& valeurs : valeurs_donnees) {
        std::vector<std::vector<int32_t>> suivantes;
        for (const auto& c : plan.combinaisons)
            for (const int32_t v : valeurs) {
                suivantes.push_back(c);
                suivantes.back().push_back(v);
            }
        plan.combinaisons = std::move(suivantes);
        if (plan.combinaisons.size() * graines > NB_MAX_PARTIES)
            throw erreur_ormelune("Trop de parties : au plus " + std::to_string(NB_MAX_PARTIES) + ".");
    }
    if (plan.combinaisons.size() * graines > NB_MAX_PARTIES)
        throw erreur_ormelune("Trop de parties : au plus " + std::to_string(NB_MAX_PARTIES) + ".");
    // The last seed is graine + graines - 1 in unsigned arithmetic. If it passes the 64-bit
    // maximum it wraps and becomes smaller than the first: the largest seed with graines = 2 would
    // give 0, and the study is refused.
    if (plan.graine_partie(plan.nombre()) < graine) throw erreur_ormelune("Graine incorrecte : " + std::to_string(graine));
    {
        // La validation peut retoucher le réseau : elle se fait sur une seconde lecture, comme balayer.
        std::unique_ptr<ormelune> essai = copie(plan.octets);
        const resultat_validation v = verifier_reseau(*essai);
        if (!v.correct) throw erreur_ormelune(v.message);
    }

    const uint64_t total = plan.nombre();
    if (fils && (*fils < 1 || *fils > 4096)) throw erreur_ormelune("Nombre de fils incorrect : " + std::to_string(*fils));
    // hardware_concurrency may return 0 when the number of cores is unknown, so at least one
    // worker is forced.
    const unsigned nb_fils = fils.value_or(std::max(1u, std::thread::hardware_concurrency()));
    // Sized before any game starts and never resized, so each worker can write its own slot
    // without a lock and without moving the others.
    std::vector<resultat_etude> resultats(total);
    if (processus) {
        // Chaque partie dans un processus fils (concurrent.futures), pour qui veut isoler les parties.
        py::object futures = py::module_::import("concurrent.futures");
        py::object executeur = futures.attr("ProcessPoolExecutor")(py::arg("max_workers") = nb_fils);
        py::object fonction = py::module_::import("ormelune").attr("_jouer_dans_un_processus");
        const py::bytes octets(reinterpret_cast<const char*>(plan.octets.data()), plan.octets.size());
        std::vector<std::string> noms;
        for (const parametre_partie* p : plan.parametres) noms.emplace_back(p->nom);
        py::list attentes;
        // Submitted and then collected in game order. result() waits for its own game, and an
        // exception raised in the child process is raised again here.
        for (uint64_t n = 1; n <= total; ++n)
            attentes.append(executeur.attr("submit")(fonction, octets, noms, plan.valeurs(n), plan.graine_partie(n),
                                                     plan.blocage, plan.nb_tours_max));
        for (uint64_t n = 1; n <= total; ++n) {
            const py::tuple r = attentes[n - 1].attr("result")();
            resultats[n - 1].fin = fin_partie(r[0].cast<int>());
            resultats[n - 1].chiffres = r[1].cast<std::vector<std::string>>();
            resultats[n - 1].parametres = r[2].cast<valeurs_parametres>();
            resultats[n - 1].raison = r[3].cast<std::string>();
        }
        executeur.attr("shutdown")();
    } else {
        // Released for the whole block, joins included; otherwise the rest of the Python program
        // would stand still until the last game ended.
        py::gil_scoped_release libre;
        std::atomic<uint64_t> suivante = 1;
        // Each worker takes the next number from the shared atomic counter, so no game is played
        // twice and a long game does not hold up the others. A worker stops when the number it
        // draws is beyond the total.
        auto travail = [&] {
            for (uint64_t n = suivante++; n <= total; n = suivante++) resultats[n - 1] = jouer_partie_etude(plan, n);
        };
        std::vector<std::thread> ouvriers;
        // Counting starts at 1 because the calling thread also works, through the direct call just
        // below. With 8 threads allowed and 3 games, 2 threads are created and the caller is the
        // third.
        for (unsigned k = 1; k < std::min<uint64_t>(nb_fils, total); ++k) ouvriers.emplace_back(travail);
        travail();
        for (std::thread& t : ouvriers) t.join();
    }

    py::list lignes;
    // Rows are built here, with the GIL held again, and in game number order, whichever game
    // finished first.
    for (uint64_t n = 1; n <= total; ++n) lignes.append(ligne_etude(plan, n, resultats[n - 1], colonne_reseau));
    if (!tableau) return lignes;
    try {
        py::object pandas = py::module_::import("pandas");
        // Lists the same names in the same order as ligne_etude. pandas selects by name, so a name
        // that matched no key would give a column without values, and a key not listed would be
        // left out.
        py::list colonnes;
        colonnes.append("partie");
        if (tous_parametres) {
            colonnes.append("reseau");
            colonnes.append("graine");
            for (const parametre_partie& p : PARAMETRES_PARTIE) colonnes.append(std::string(p.nom));
        } else {
            for (const parametre_partie* p : plan.parametres) colonnes.append(std::string(p->nom));
            colonnes.append("graine");
        }
        for (const std::string_view c : ormelune_vue::COLONNES_BILAN) colonnes.append(std::string(c));
        colonnes.append("fin");
        if (!tous_parametres) colonnes.append("raison");
        return pandas.attr("DataFrame")(lignes, py::arg("columns") = colonnes);
    } catch (const py::error_already_set& e) {
        // Only a failed import falls back to the plain list, which makes pandas optional. Any
        // other Python error, for instance while building the table, goes on to the caller.
        if (!e.matches(PyExc_ImportError)) throw;
        return lignes;
    }
}

py::dict valider(const py::object& reseau) {
    // The check runs directly on the network just opened, as it is dropped on return and needs no
    // second copy. It uses the parameters stored in the network, whereas Partie.valider applies
    // those set on the game.
    source_reseau s = ouvrir(reseau);
    resultat_validation v;
    {
        py::gil_scoped_release libre;
        v = verifier_reseau(*s.reseau);
    }
    return dict_validation(v);
}

}  // namespace

PYBIND11_MODULE(ormelune, m) {
    m.doc() = R"(Ormelune depuis Python : le moteur de la simulation de circulation urbaine.

Une partie s'ouvre sur un réseau (fichier .orw ou ses octets), reçoit ses paramètres par
leur nom (les mêmes que « ormelune-sim simuler --parametre NOM=VALEUR », avec les mêmes
bornes), se prépare avec une graine puis joue ses tours ; ses résultats sont ceux de la
ligne de commande, au chiffre près : le bilan en dictionnaire, la série d'évolution, les
cartes d'attente et de trafic (tableaux NumPy de forme (63, 99), ligne puis colonne),
les couples d'étapes, la composition et l'état des véhicules, bus, trams et piétons en
tableaux structurés NumPy.

Les tours se jouent sans tenir le verrou global de Python : deux parties avancent en même
temps dans deux fils. etude() balaie des valeurs de paramètres et des graines comme
« ormelune-sim balayer » et rend son tableau.

Exemple :
    >>> import ormelune
    >>> p = ormelune.Partie("/usr/share/ormelune/exemples/petite-ville.orw", graine=2)
    >>> p.definir_parametre("duree_feu_vert", 5)
    >>> p.jouer_jusqu_a_la_fin()
    'terminée'
    >>> p.bilan()["temps_moyen"]

Tout refus (fichier illisible, paramètre inconnu ou hors bornes, réseau qui ne démarre pas)
lève ormelune.Erreur avec le message en français du programme.)";

    // These declarations give NumPy the layout of each struct and must run before the first array
    // of that type is made. The names listed become the field names seen from Python, so renaming
    // a member here changes the interface. Whole structs are copied by tableau_numpy, with offsets
    // taken from the real layout.
    PYBIND11_NUMPY_DTYPE(ormelune_core::vehicule, numero, abscisse, ordonnee, direction, direction_entree,
                         niveau_priorite, etape_depart, etape_arrivee, tour_deplacement, tour_sortie, distance,
                         attente_vitesse);
    PYBIND11_NUMPY_DTYPE(ormelune_core::vehicule_tc, numero, abscisse, ordonnee, num_ligne, direction, direction_entree,
                         direction_entree_precedente, dernier_arret, prochain_arret, nb_personnes, tour_deplacement,
                         tour_sortie_depot, tour_arrivee_arret, tour_depart_arret, distance, distance_depuis_arret,
                         attente_vitesse);
    PYBIND11_NUMPY_DTYPE(ormelune_core::pieton, numero, abscisse, ordonnee, direction, demi_case, num_arret_bus,
                         num_arret_tram, num_bus, num_tram, tour_deplacement, tour_affichage, tour_arrivee_arret_bus,
                         tour_arrivee_arret_tram, distance, vers_passage_pietons, vers_arret_bus, attend_bus,
                         vers_arret_tram, attend_tram, arret_demande);
    PYBIND11_NUMPY_DTYPE(ormelune_vue::releve_numerote, tour, deplaces, arrives, sortis);
    PYBIND11_NUMPY_DTYPE(ormelune_vue::ecart_couple, depart, arrivee, arrivees, ecart_cases, ecart_tours);

    // Deriving from ValueError lets callers catch refusals either as ormelune.Erreur or as an
    // ordinary ValueError.
    py::register_exception<erreur_ormelune>(m, "Erreur", PyExc_ValueError);
    m.attr("Erreur").attr("__doc__") =
        "Un refus d'Ormelune ; son texte est le message en français que la ligne de commande écrit.";

    m.attr("NB_COLONNES") = NB_COLONNES;
    m.attr("NB_LIGNES") = NB_LIGNES;
    m.attr("GRAINE_PAR_DEFAUT") = GRAINE_PAR_DEFAUT;
    m.attr("BLOCAGE_PAR_DEFAUT") = BLOCAGE_PAR_DEFAUT;
    py::tuple colonnes(ormelune_vue::COLONNES_BILAN.size());
    for (std::size_t i = 0; i < ormelune_vue::COLONNES_BILAN.size(); ++i)
        colonnes[i] = std::string(ormelune_vue::COLONNES_BILAN[i]);
    m.attr("COLONNES_BILAN") = colonnes;
    py::dict bornes;
    // Gives Python the accepted range of each parameter as a (minimum, maximum) pair, taken from
    // the table that also supplies the names.
    for (const parametre_partie& p : PARAMETRES_PARTIE) bornes[py::str(std::string(p.nom))] = py::make_tuple(p.minimum, p.maximum);
    m.attr("PARAMETRES") = bornes;

    py::class_<Tours>(m, "Tours", "Itérateur des tours d'une partie : chaque pas joue un tour et rend son numéro.")
        .def("__iter__", [](Tours& t) -> Tours& { return t; })
        .def("__next__", &Tours::suivant);

    py::class_<Partie>(m, "Partie", R"(Une partie sur un réseau : sa graine, ses paramètres, ses tours et ses résultats.

Partie(reseau, graine=1, nb_tours_max=None, blocage=2000)

reseau : chemin d'un fichier .orw (str ou os.PathLike) ou ses octets (bytes).
graine : la graine du hasard de la partie (« --graine »).
nb_tours_max : nombre de tours au plus (« --tours ») ; None, sans limite.
blocage : nombre de tours sans aucun mouvement après lequel la partie s'arrête
          (« --blocage ») ; 0, jamais.

Lève Erreur (« CHEMIN : Impossible d'ouvrir le fichier », « … : Erreur de données dans
le fichier. »…) quand le réseau ne s'ouvre pas.)")
        .def(py::init<const py::object&, uint64_t, std::optional<uint64_t>, uint64_t>(), py::arg("reseau"),
             py::arg("graine") = GRAINE_PAR_DEFAUT, py::arg("nb_tours_max") = py::none(),
             py::arg("blocage") = BLOCAGE_PAR_DEFAUT)
        .def_property_readonly("nom", &Partie::nom, "Le chemin du réseau, ou « <octets> ».")
        .def_property("graine", &Partie::graine, &Partie::definir_graine,
                      "La graine du hasard, lue par preparer() ; elle ne change plus ensuite.")
        .def_property("nb_tours_max", &Partie::nb_tours_max, &Partie::definir_nb_tours_max,
                      "Nombre de tours que la partie peut jouer en tout ; None, sans limite.")
        .def_property("blocage", &Partie::blocage, &Partie::definir_blocage,
                      "Nombre de tours immobiles après lequel la partie s'arrête, « bloquée » ; 0, jamais.")
        .def("parametre", &Partie::parametre, py::arg("nom"),
             "La valeur du paramètre nommé (nb_vehicules, duree_feu_vert…). Lève Erreur pour un nom inconnu.")
        .def("definir_parametre", &Partie::definir_parametre, py::arg("nom"), py::arg("valeur"),
             "Donne une valeur au paramètre nommé avant la préparation, avec les bornes et les règles de\n"
             "« ormelune-sim simuler --parametre NOM=VALEUR ». Lève Erreur avec le refus du programme.\n"
             "nb_pietons se mesure au nombre de véhicules du moment : régler nb_vehicules d'abord.")
        .def("parametres", &Partie::parametres, "Tous les paramètres par leur nom, dans l'ordre de « balayer --help ».")
        .def("valider", &Partie::valider,
             "Valide le réseau (sur une copie) comme « ormelune-sim verifier » : un dictionnaire\n"
             "{'correct': bool, 'message': str, 'case': (colonne, ligne) ou None} qui dit le premier\n"
             "défaut et sa case.")
        .def("preparer", &Partie::preparer,
             "Sème le hasard de la graine et prépare la partie comme le démarrage de la fenêtre.\n"
             "Lève Erreur avec le texte de l'échec quand le réseau ne démarre pas. Les méthodes\n"
             "qui jouent des tours préparent d'elles-mêmes une partie qui ne l'est pas.")
        .def("jouer_tour", &Partie::jouer_tour, "Joue un tour ; rend la fin (voir fin).")
        .def("jouer", &Partie::jouer, py::arg("n"), py::arg("apres_tour") = nullptr,
             "Joue au plus n tours (moins si la partie finit avant) ; rend la fin.\n"
             "apres_tour(tour) est appelé après chaque tour avec le numéro du tour joué ;\n"
             "rendre False arrête là (la partie reste « en cours »).")
        .def(
            "jouer_jusqu_a_la_fin",
            [](Partie& p, const std::function<py::object(int)>& apres_tour) { return p.jouer(std::nullopt, apres_tour); },
            py::arg("apres_tour") = nullptr,
            "Joue jusqu'à l'arrivée de toutes les voitures, la limite de tours ou le blocage ; rend la fin.\n"
            "apres_tour(tour), s'il est donné, reçoit le numéro de chaque tour joué (celui de evolution()) ;\n"
            "rendre False interrompt la partie, qui reste « en cours ».")
        .def(
            "tours", [](py::object self) { return Tours{self.cast<Partie*>(), self}; },
            "Un itérateur qui joue un tour à chaque pas et rend le numéro du tour joué :\n"
            "    for tour in partie.tours(): ...")
        .def_property_readonly("fin", &Partie::fin,
                               "Où en est la partie : « non démarrée », « en cours », « terminée »,\n"
                               "« limite de tours » ou « bloquée » (la colonne fin de balayer).")
        .def_property_readonly("tour", &Partie::tour, "Le numéro du tour courant du réseau.")
        .def_property_readonly("tours_joues", &Partie::tours_joues, "Les tours joués depuis la préparation.")
        .def("bilan", &Partie::bilan,
             "Le bilan en dictionnaire, sous les noms des colonnes du tableau de balayer (COLONNES_BILAN) ;\n"
             "None pour un chiffre sans valeur (« N/D ») ou absent (aucune voiture arrivée).")
        .def("texte_bilan", &Partie::texte, "Le texte du bilan, tel que « ormelune-sim simuler » l'écrit.")
        .def("evolution", &Partie::evolution,
             "La série d'évolution : un relevé par tour joué (tour, deplaces, arrives, sortis), comme\n"
             "evolution.csv de « simuler --statistiques ».")
        .def("attente", &Partie::attente,
             "L'attente cumulée de chaque case (toutes étapes), tableau int32 de forme (63, 99) indexé\n"
             "[ligne, colonne] ; -1 pour une case sans route.")
        .def("trafic", &Partie::trafic, "Le trafic de chaque case, comme attente().")
        .def("etapes", &Partie::etapes,
             "Le tableau des couples d'étapes (depart, arrivee, arrivees, ecart_cases, ecart_tours),\n"
             "comme etapes.csv.")
        .def("composition", &Partie::composition,
             "La composition du réseau : une liste de dictionnaires (element, nombre, pourcentage, base,\n"
             "max, dispo), comme composition.csv.")
        .def("vehicules", &Partie::vehicules,
             "Les voitures au tour courant, tableau structuré NumPy (numero, abscisse, ordonnee, direction…,\n"
             "les noms de « simuler --etat-final ») ; abscisse -1 hors de la grille.")
        .def("bus", &Partie::les_bus, "Les bus au tour courant, tableau structuré NumPy.")
        .def("trams", &Partie::trams, "Les trams au tour courant, tableau structuré NumPy.")
        .def("pietons", &Partie::pietons, "Les piétons au tour courant, tableau structuré NumPy.")
        .def("compteurs", &Partie::compteurs,
             "Les compteurs du réseau : tour, nb_deplaces, nb_arrives, nb_sortis, cumul_distance,\n"
             "cumul_duree et le dépôt de bus.");

    m.def("valider", &valider, py::arg("reseau"),
          "Valide un réseau (chemin ou octets) comme « ormelune-sim verifier » : {'correct', 'message', 'case'}.");
    m.def("etude", &etude, py::arg("reseau"), py::arg("parametres") = py::none(), py::arg("graines") = 1,
          py::arg("graine") = GRAINE_PAR_DEFAUT, py::arg("blocage") = BLOCAGE_PAR_DEFAUT,
          py::arg("nb_tours_max") = py::none(), py::arg("fils") = py::none(), py::arg("processus") = false,
          py::arg("tous_parametres") = false, py::arg("tableau") = true,
          R"(Le balayage de « ormelune-sim balayer » : chaque combinaison de valeurs, chaque graine.

reseau : chemin ou octets du réseau.
parametres : {nom: valeurs}, par ex. {"duree_feu_vert": [2, 4], "nb_vitesses": range(1, 4)} ;
             le premier varie le plus lentement, les graines le plus vite.
graines, graine : « --graines » et « --graine » (graines graine, graine+1…).
blocage, nb_tours_max : comme pour Partie.
fils : parties jouées en même temps (par défaut, une par cœur).
processus : chaque partie dans un processus (concurrent.futures) plutôt que dans un fil.
tous_parametres : les colonnes de « balayer --tous-parametres » : partie, reseau (chemin
             absolu), graine, chaque paramètre tel que la partie l'a joué, le bilan, fin.
tableau : un DataFrame pandas si pandas est installé ; sinon, ou avec False, une liste de dicts.

Les lignes ont les colonnes du tableau de balayer : partie, chaque paramètre, graine,
COLONNES_BILAN, fin et raison (sans raison avec tous_parametres). Lève Erreur avec les refus de
balayer.)");
    // Takes and returns only values that can be pickled. The Python function defined just below
    // finds it by name in the module dictionary at the time of the call, so the two names must
    // stay in step.
    m.def("_partie_etude", &partie_etude, "Une partie d'une étude, jouée dans un processus fils (usage interne).");
    // Une fonction de C++ ne se transmet pas à un processus fils (pickle) ; une fonction Python du
    // module, si : c'est elle que reçoit le processus.
    py::exec(R"(
def _jouer_dans_un_processus(*arguments):
    """Une partie d'une étude, dans un processus fils (usage interne)."""
    return _partie_etude(*arguments)
)",
             m.attr("__dict__"));
}
