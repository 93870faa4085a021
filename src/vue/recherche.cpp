// La recherche d'un élément par son numéro et les messages de la barre d'état.
#include "vue/recherche.hpp"

#include <algorithm>

#include "model/texte.hpp"
#include "vue/lecture_reseau.hpp"

namespace ormelune_vue {

using namespace ormelune_core;

namespace {

// Each text is a printf-like pattern whose placeholders must match the arguments chercher_element
// passes: trouve takes the number, the column and the line, non_place takes the number alone, and
// absent is copied unformatted.
struct messages_genre {
    const char* trouve;
    const char* non_place;
    const char* absent;
};

// Les trois messages de chaque genre, dans l'ordre de genre_recherche.
constexpr std::array<messages_genre, 8> MESSAGES{{
    {"Etape n°%d trouvée en (%d, %d)", "Etape n°%d non utilisée", "Aucune étape définie ou n° incorrect"},
    {"Feu n°%d trouvé en (%d, %d)", "Feu n°%d non utilisé", "Aucun feu défini ou n° incorrect"},
    {"Véhicule n°%d trouvé en (%d, %d)", "Véhicule n°%d non utilisé", "Aucun véhicule défini ou n° incorrect"},
    {"Piéton n°%d trouvé en (%d, %d)", "Piéton n°%d non utilisé", "Aucun piéton défini ou n° incorrect"},
    {"Arrêt de bus n°%d trouvé en (%d, %d)", "Arrêt de bus n°%d non utilisé",
     "Aucun arrêt de bus défini ou n° incorrect"},
    {"Bus n°%d trouvé en (%d, %d)", "Bus n°%d au dépôt", "Aucun bus défini ou n° incorrect"},
    {"Arrêt de tram n°%d trouvé en (%d, %d)", "Arrêt de tram n°%d non utilisé",
     "Aucun arrêt de tram défini ou n° incorrect"},
    {"Tram n°%d trouvé en (%d, %d)", "Tram n°%d non utilisé", "Aucun tram défini ou n° incorrect"},
}};
// Four integers in this order: the pedestrian's number, the bus's number, then the column and line
// of the bus, since the pedestrian has no cell then.
constexpr const char* FORMAT_PIETON_DANS_BUS = "Piéton n°%d trouvé dans le bus n°%d (%d, %d)";

// Le nombre d'éléments réellement présents : le compte, borné par le tableau.
template <typename E>
int present(int nombre, const std::vector<E>& tableau) {
    // A count of 12 over a table of 8 gives 8, an empty table gives 0, and a negative count also
    // gives 0, so any number from 1 to the result is a valid rank.
    return std::clamp(nombre, 0, int(tableau.size()));
}

// Common form of a location for all eight element types; the coordinates mean something only when
// placee is true.
struct position {
    bool placee = false;
    int colonne = -1;
    int ligne = -1;
};

template <typename E>
position position_de(const E& e) {
    // The coordinates are copied even when the test fails, so callers must look at placee first.
    // The grid test also keeps out an element marked as placed whose coordinates fall outside.
    return {ormelune::est_place(e) && dans_la_grille(e.abscisse, e.ordonnee), e.abscisse, e.ordonnee};
}

}  // namespace

// This is the declared count, not limited by the table; code that indexes a table must go through
// nombre_elements instead.
int compte_elements(const ormelune& reseau, genre_recherche genre) {
    switch (genre) {
    case genre_recherche::etape: return reseau.nb_etapes;
    case genre_recherche::feu: return reseau.nb_feux;
    case genre_recherche::vehicule: return reseau.nb_vehicules;
    case genre_recherche::pieton: return reseau.nb_pietons;
    case genre_recherche::arret_bus: return reseau.nb_arrets_bus;
    case genre_recherche::bus: return reseau.nb_bus;
    case genre_recherche::arret_tram: return reseau.nb_arrets_tram;
    case genre_recherche::tram: return reseau.nb_trams;
    }
    return 0;
}

// The second switch is needed because each genre has its own table, and present is instantiated on
// the element type of that table.
int nombre_elements(const ormelune& reseau, genre_recherche genre) {
    const int compte = compte_elements(reseau, genre);
    switch (genre) {
    case genre_recherche::etape: return present(compte, reseau.etapes);
    case genre_recherche::feu: return present(compte, reseau.feux);
    case genre_recherche::vehicule: return present(compte, reseau.vehicules);
    case genre_recherche::pieton: return present(compte, reseau.pietons);
    case genre_recherche::arret_bus: return present(compte, reseau.arrets_bus);
    case genre_recherche::bus: return present(compte, reseau.les_bus);
    case genre_recherche::arret_tram: return present(compte, reseau.arrets_tram);
    case genre_recherche::tram: return present(compte, reseau.trams);
    }
    return 0;
}

// Numbers start at 1. The range test against nombre_elements comes first, so that numero - 1 is a
// valid index in the switch: number 3 reads index 2, while 0 or a number past the table stops with
// the absent message.
resultat_recherche chercher_element(const ormelune& reseau, genre_recherche genre, int numero) {
    const messages_genre& m = MESSAGES[std::size_t(indice_genre(genre))];
    resultat_recherche r;
    if (numero <= 0 || numero > nombre_elements(reseau, genre)) {
        r.message = m.absent;
        return r;
    }
    const std::size_t i = std::size_t(numero - 1);
    position p;
    switch (genre) {
    case genre_recherche::etape: p = position_de(reseau.etapes[i]); break;
    case genre_recherche::feu:
        p = position_de(reseau.feux[i]);
        // A light must satisfy feu_place as well as the position test; failing either one leads to
        // the non_place message.
        p.placee = p.placee && ormelune::feu_place(reseau.feux[i]);
        break;
    case genre_recherche::vehicule: p = position_de(reseau.vehicules[i]); break;
    case genre_recherche::pieton: p = position_de(reseau.pietons[i]); break;
    case genre_recherche::arret_bus: p = position_de(reseau.arrets_bus[i]); break;
    case genre_recherche::bus: p = position_de(reseau.les_bus[i]); break;
    case genre_recherche::arret_tram: p = position_de(reseau.arrets_tram[i]); break;
    case genre_recherche::tram: p = position_de(reseau.trams[i]); break;
    }
    if (p.placee) {
        r = {true, p.colonne, p.ligne, formater(m.trouve, numero, p.colonne, p.ligne)};
        return r;
    }
    // Un piéton monté dans un bus n'a plus de case : on le trouve à celle du bus.
    if (genre == genre_recherche::pieton && reseau.pietons[i].num_bus != 0) {
        // If no bus carries that number, or if the bus itself has no cell on the grid, control
        // falls through to the non_place message below.
        if (const vehicule_tc* b = element_numerote(reseau.les_bus, reseau.pietons[i].num_bus)) {
            const position pb = position_de(*b);
            if (pb.placee) {
                r = {true, pb.colonne, pb.ligne, formater(FORMAT_PIETON_DANS_BUS, numero, b->numero, pb.colonne, pb.ligne)};
                return r;
            }
        }
    }
    // Only the message is set here: trouve stays false and the coordinates stay at -1, so the
    // current cell must not move.
    r.message = formater(m.non_place, numero);
    return r;
}

// Outside the grid the result is eight zeros, and the cell is not read.
std::array<int, 8> elements_de_la_case(const ormelune& reseau, int colonne, int ligne) {
    std::array<int, 8> n{};
    if (!dans_la_grille(colonne, ligne)) return n;
    const voie& v = reseau.cellule(colonne, ligne);
    // Each number is stored at the index of its genre, so the order of the calls below is free but
    // the order of the enumeration is not.
    const auto ranger = [&n](genre_recherche g, int numero) { n[std::size_t(indice_genre(g))] = numero; };
    ranger(genre_recherche::etape, v.num_etape);
    // The break keeps the first nonzero light; without it a later direction would overwrite it.
    for (int d = 1; d <= 4; ++d)
        if (v.feu_de(d) != 0) {
            ranger(genre_recherche::feu, v.feu_de(d));
            break;
        }
    ranger(genre_recherche::vehicule, v.num_vehicule);
    ranger(genre_recherche::pieton, v.num_pieton[0] != 0 ? v.num_pieton[0] : v.num_pieton[1]);
    ranger(genre_recherche::bus, v.num_bus);
    ranger(genre_recherche::arret_bus, v.num_arret_bus);
    ranger(genre_recherche::tram, v.num_tram);
    ranger(genre_recherche::arret_tram, v.num_arret_tram);
    return n;
}

}  // namespace ormelune_vue
