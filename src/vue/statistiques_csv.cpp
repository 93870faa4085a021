// Les exportations CSV des statistiques.
#include "vue/statistiques_csv.hpp"

#include <string>

#include "model/directions.hpp"

namespace ormelune_vue {

using namespace ormelune_core;

namespace {

// Written by entete ahead of the first cell, so a file must call entete once, before any row.
constexpr std::string_view MARQUE_UTF8 = "\xEF\xBB\xBF";
// Indexed directly by the base field of ligne_composition, without a range check: base must stay
// within 0 to 4 and this order must follow that numbering.
constexpr std::array<std::string_view, 5> BASES{"cases", "routes", "priorités", "directions", "voies de tram"};

// Une ligne du fichier. Les textes exportés sont les nôtres et ne contiennent jamais le
// séparateur : ils s'écrivent sans guillemets.
class ligne_csv {
public:
    explicit ligne_csv(std::ostream& sortie) : sortie_(sortie) {}
    // The destructor ends the row. An unnamed ligne_csv lives until its full statement ends, so
    // the newline follows the last cell; a named one ends its row at the close of its block.
    ~ligne_csv() { sortie_ << '\n'; }
    ligne_csv& operator<<(std::string_view texte) {
        separer();
        sortie_ << texte;
        return *this;
    }
    ligne_csv& operator<<(long long nombre) {
        separer();
        sortie_ << nombre;
        return *this;
    }
    // Emits the separator but no text, which keeps the following cells in their columns.
    ligne_csv& vide() {
        separer();
        return *this;
    }

private:
    // Runs before each cell and skips only the first, so four cells get three separators and no
    // trailing one.
    void separer() {
        if (!premiere_) sortie_ << SEPARATEUR_CSV;
        premiere_ = false;
    }
    std::ostream& sortie_;
    bool premiere_ = true;
};

void entete(std::ostream& sortie, std::initializer_list<std::string_view> colonnes) {
    sortie << MARQUE_UTF8;
    ligne_csv l(sortie);
    for (const std::string_view c : colonnes) l << c;
}

}  // namespace

void ecrire_evolution_csv(std::ostream& sortie, std::span<const releve_numerote> releves) {
    entete(sortie, {"Tour", "Déplacés", "Arrivés", "Sortis"});
    for (const releve_numerote& r : releves) ligne_csv(sortie) << r.tour << r.deplaces << r.arrives << r.sortis;
}

void ecrire_etapes_csv(std::ostream& sortie, std::span<const ecart_couple> ecarts) {
    entete(sortie, {"Etape de départ", "Etape d'arrivée", "Véhicules arrivés", "Ecart de cases", "Ecart de tours"});
    for (const ecart_couple& e : ecarts)
        ligne_csv(sortie) << e.depart << e.arrivee << e.arrivees << e.ecart_cases << e.ecart_tours;
}

void ecrire_composition_csv(std::ostream& sortie, const composition_reseau& composition) {
    entete(sortie, {"Élément", "Nombre", "Pourcentage", "Base du pourcentage", "Max", "Dispo."});
    for (const ligne_composition& c : composition.lignes) {
        ligne_csv l(sortie);
        // A missing count is exported as 0, whereas a missing percentage below becomes an empty
        // cell. The 0LL makes both branches long long, which selects the numeric overload.
        l << c.libelle_export << (c.nombre ? *c.nombre : 0LL);
        if (c.pourcentage)
            l << nombre_fixe(*c.pourcentage, 2, 0, DECIMALE_CSV);
        else
            l.vide();
        l << BASES[std::size_t(c.base)];
        // Rows without a maximum still get two empty cells, to match the six header columns.
        if (c.avec_max)
            l << c.max << c.reste;
        else
            l.vide().vide();
    }
}

void ecrire_entete_trafic_csv(std::ostream& sortie) {
    entete(sortie, {"Etape de départ", "Etape d'arrivée", "Colonne", "Ligne", "Attente", "Trafic"});
}

// Writes no header, so several trips can follow one another after a single
// ecrire_entete_trafic_csv; depart and arrivee are repeated on each row to tell them apart.
void ecrire_trafic_csv(std::ostream& sortie, const ormelune& reseau, int depart, int arrivee, bool cases_nulles) {
    for (int ligne = 0; ligne < NB_LIGNES; ++ligne)
        for (int colonne = 0; colonne < NB_COLONNES; ++colonne) {
            const voie& v = reseau.cellule(colonne, ligne);
            if (!case_comptee(v)) continue;
            const std::optional<int32_t> attente = valeur_trajet(v, TYPE_ATTENTE, depart, arrivee);
            const std::optional<int32_t> trafic = valeur_trajet(v, TYPE_TRAFIC, depart, arrivee);
            if (!attente || !trafic) continue;
            // Both values must be zero for the row to be dropped: a wait of 0 with traffic of 3 is
            // still written.
            if (!cases_nulles && *attente == 0 && *trafic == 0) continue;
            ligne_csv(sortie) << depart << arrivee << colonne << ligne << *attente << *trafic;
        }
}

}  // namespace ormelune_vue
