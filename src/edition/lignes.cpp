// Les lignes de bus et de tram de leurs boîtes.
#include "edition/lignes.hpp"

#include <algorithm>
#include <cstdio>
#include <span>

#include "edition/constructeur.hpp"
#include "model/voie.hpp"

namespace ormelune_edition {

using namespace ormelune_core;

namespace {

// This picker and the next return references into reseau, so nothing is copied and the result is
// valid only as long as the network itself.
const std::vector<arret>& arrets_de(const ormelune& reseau, genre_lignes genre) {
    return genre == genre_lignes::bus ? reseau.arrets_bus : reseau.arrets_tram;
}

const std::array<ligne, NB_LIGNES_TC>& lignes_de(const ormelune& reseau, genre_lignes genre) {
    return genre == genre_lignes::bus ? reseau.lignes_bus : reseau.lignes_tram;
}

// Le compte d'une ligne, ramené aux neuf positions qu'elle peut avoir.
int compte_ligne(int nb) { return std::clamp(nb, 0, NB_MAX_ARRETS_LIGNE); }

}  // namespace

// The stored count is clamped to the size of the vector, so a number from 1 to the result can
// index it with numero - 1. A count of 12 over 10 records gives 10, and a negative count gives 0.
int nb_arrets(const ormelune& reseau, genre_lignes genre) {
    const int nb = genre == genre_lignes::bus ? reseau.nb_arrets_bus : reseau.nb_arrets_tram;
    return std::clamp(nb, 0, int(arrets_de(reseau, genre).size()));
}

bool arret_defini(const ormelune& reseau, genre_lignes genre, int numero) {
    // The range test comes first because it guards the index below: numbers start at 1, the vector
    // at 0.
    if (numero < 1 || numero > nb_arrets(reseau, genre)) return false;
    const arret& a = arrets_de(reseau, genre)[std::size_t(numero - 1)];
    return a.abscisse >= 0 && a.ordonnee >= 0;
}

int nb_arrets_definis(const ormelune& reseau, genre_lignes genre) {
    int n = 0;
    for (int s = 1; s <= nb_arrets(reseau, genre); ++s)
        if (arret_defini(reseau, genre, s)) ++n;
    return n;
}

point tete_arret(const ormelune& reseau, genre_lignes genre, int numero) {
    // arret_defini has also proved the number to be in range, so the access below needs no test of
    // its own.
    if (!arret_defini(reseau, genre, numero)) return {-1, -1};
    const arret& a = arrets_de(reseau, genre)[std::size_t(numero - 1)];
    return {a.abscisse, a.ordonnee};
}

int arret_saisi(const ormelune& reseau, genre_lignes genre, int v) {
    const int n = nb_arrets(reseau, genre);
    if (v <= 0 || v > n) return 0;
    // Chaque numéro est essayé une fois au plus : sans arrêt défini, le champ revient à 0.
    for (int essais = 0; essais < n; ++essais) {
        if (arret_defini(reseau, genre, v)) return v;
        // The modulo wraps the last number round to 1. With 5 stops of which only number 2 is
        // placed, typing 4 tries 4, 5, 1, then keeps 2.
        v = v % n + 1;
    }
    return 0;
}

saisie_lignes charger_lignes(const ormelune& reseau, genre_lignes genre) {
    saisie_lignes s;
    const auto& lignes = lignes_de(reseau, genre);
    for (std::size_t l = 0; l < lignes.size(); ++l) {
        // The count is copied as stored, without clamping; the functions that later read it pass
        // it through compte_ligne. The positions beyond the count are copied too.
        s.comptes[l] = lignes[l].nb_arrets;
        for (std::size_t j = 0; j < s.arrets[l].size(); ++j) s.arrets[l][j] = lignes[l].arrets[j];
    }
    parametres_transport& p = s.parametres;
    if (genre == genre_lignes::bus) {
        // These braces fill the structure by position, so their order must follow the fields of
        // parametres_transport. All six are integers, and a swapped pair would compile without a
        // word.
        p = {reseau.nb_tours_stop_arret_bus, reseau.nb_max_personnes_bus,     reseau.nb_cases_max_arret_bus,
             reseau.nb_max_tours_attente_bus, reseau.proba_dir_arret_bus, reseau.proba_arret_demande_bus};
    } else {
        p = {reseau.nb_tours_stop_arret_tram, reseau.nb_max_personnes_tram,     reseau.nb_cases_max_arret_tram,
             reseau.nb_max_tours_attente_tram, reseau.proba_dir_arret_tram, reseau.proba_arret_demande_tram};
    }
    return s;
}

int nb_vehicules_lignes(const ormelune& reseau, genre_lignes genre) {
    int n = 0;
    // The clamp keeps a stored count that is negative or too large from reaching quota_ligne.
    for (const ligne& l : lignes_de(reseau, genre)) n += quota_ligne(compte_ligne(l.nb_arrets));
    return n;
}

std::string positions_non_definies(const saisie_lignes& saisie, int nb_arrets_reseau) {
    std::string texte;
    for (std::size_t l = 0; l < saisie.comptes.size(); ++l) {
        const int c = compte_ligne(saisie.comptes[l]);
        for (int j = 1; j <= c; ++j) {
            const int s = saisie.arrets[l][std::size_t(j - 1)];
            // A number passes as soon as it lies between 1 and nb_arrets_reseau. Whether that stop
            // is placed on the grid is not tested here; arret_saisi looks after that when the
            // field is filled.
            if (s > 0 && s <= nb_arrets_reseau) continue;
            // snprintf cuts the text at the buffer size. With one-digit positions and line numbers
            // the sentence stays well below 96 bytes.
            char phrase[96];
            std::snprintf(phrase, sizeof phrase, " - Le %d%s arrêt de la ligne n°%d n'est pas défini.\n", j,
                          j == 1 ? "er" : "ème", int(l) + 1);
            texte += phrase;
        }
    }
    return texte;
}

std::optional<message> appliquer_lignes(ormelune& reseau, genre_lignes genre, const saisie_lignes& saisie) {
    // The check runs before the first write, so a refusal leaves the network as it was. An empty
    // text is the only sign of success.
    const std::string manquants = positions_non_definies(saisie, nb_arrets(reseau, genre));
    if (!manquants.empty()) {
        const char* debut = genre == genre_lignes::bus ? "Le réseau de bus n'est pas correct :\n"
                                                       : "Le réseau de trams n'est pas correct :\n";
        return message{debut + manquants + "\nCorrigez avant de continuer.", "Impossible de continuer",
                       genre_icone::avertissement, genre_boutons::ok, std::nullopt};
    }
    // Both kinds share one loop through this pointer; the two functions must therefore keep the
    // same signature.
    bool (*definir)(ormelune&, int, std::span<const int>) =
        genre == genre_lignes::bus ? &definir_ligne_bus : &definir_ligne_tram;
    // Chaque ligne réinscrit toutes les lignes dans leurs arrêts : après la neuvième, les
    // inscriptions et le nombre de lignes sont ceux des neuf lignes enregistrées.
    for (std::size_t l = 0; l < saisie.comptes.size(); ++l) {
        const auto& arrets = saisie.arrets[l];
        // The span stops at the clamped count, so positions typed beyond it are not passed on. A
        // count of 0 gives an empty span, and line numbers start at 1, hence the + 1.
        definir(reseau, int(l) + 1, std::span<const int>(arrets.data(), std::size_t(compte_ligne(saisie.comptes[l]))));
    }
    // The parameters are stored as they come, with no range check, and only those of the chosen
    // kind are written.
    const parametres_transport& p = saisie.parametres;
    if (genre == genre_lignes::bus) {
        reseau.nb_tours_stop_arret_bus = p.nb_tours_stop_arret;
        reseau.nb_max_personnes_bus = p.nb_max_personnes;
        reseau.nb_cases_max_arret_bus = p.nb_cases_max_arret;
        reseau.nb_max_tours_attente_bus = p.nb_max_tours_attente;
        reseau.proba_dir_arret_bus = p.proba_dir_arret;
        reseau.proba_arret_demande_bus = p.proba_arret_demande;
    } else {
        reseau.nb_tours_stop_arret_tram = p.nb_tours_stop_arret;
        reseau.nb_max_personnes_tram = p.nb_max_personnes;
        reseau.nb_cases_max_arret_tram = p.nb_cases_max_arret;
        reseau.nb_max_tours_attente_tram = p.nb_max_tours_attente;
        reseau.proba_dir_arret_tram = p.proba_dir_arret;
        reseau.proba_arret_demande_tram = p.proba_arret_demande;
    }
    return std::nullopt;
}

// Only builds the message; counting the stops and deciding to refuse are left to the caller.
message message_sans_arret(genre_lignes genre) {
    if (genre == genre_lignes::bus)
        return {"Vous devez poser au moins un arrêt de bus sur le réseau pour pouvoir définir le réseau de lignes de bus.",
                "Impossible de paramétrer le réseau de lignes de bus", genre_icone::avertissement, genre_boutons::ok,
                std::nullopt};
    return {"Vous devez poser au moins un arrêt de tram sur le réseau pour pouvoir définir le réseau de lignes de tram.",
            "Impossible de paramétrer le réseau de lignes de tram", genre_icone::avertissement, genre_boutons::ok,
            std::nullopt};
}

}  // namespace ormelune_edition
