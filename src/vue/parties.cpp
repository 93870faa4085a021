// Les parties d'une séance : enregistrements, écarts, tableau commun, carte des différences.
#include "vue/parties.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/bilan.hpp"
#include "model/nombres.hpp"
#include "model/texte.hpp"

namespace ormelune_vue {

using namespace ormelune_core;

namespace {

// Keeps the results of the games played in a session and compares them. Starting a game opens a
// number, readings then feed a bounded series, and each recorded balance creates or refreshes that
// game's record with its parameters, figures, series and per-cell values. From these records come
// a semicolon-separated table, a window table with gaps to a reference game, and a coloured map of
// the differences between two games. Readings and balances are ignored until a game has been
// started.
constexpr char SEPARATEUR = ';';
// Marks a figure with no value. The exported table turns it into an empty field, the gap
// calculation gives no result for it, and the window shows it as it is.
constexpr std::string_view NON_DEFINI = "N/D";

// Les libellés des colonnes de la fenêtre, courts pour l'en-tête, complets pour la bulle :
// ce sont les lignes du bilan.
struct colonne_fenetre {
    const char* entete;
    const char* bulle;
};
// Entries must follow the order of COLONNES_BILAN, because the window fills its cells by the same
// index. An extra entry does not compile, but a missing one leaves null pointers at the end, from
// which strings are later built.
constexpr std::array<colonne_fenetre, COLONNES_BILAN.size()> COLONNES_FENETRE{{
    {"Véhicules", "Nombre de véhicules"},
    {"Parcours min.", "Parcours minimum moyen par véhicule (cases)"},
    {"Temps min.", "Temps minimum moyen par véhicule (tours)"},
    {"Attente départ min.", "Temps minimum moyen d'attente de départ par véhicule"},
    {"Dernier tour", "Bilan au tour n°"},
    {"Arrivés", "Nombre de véhicule(s) arrivé(s)"},
    {"Arrivés %", "Nombre de véhicule(s) arrivé(s), en % des véhicules"},
    {"Parcours moyen", "Parcours moyen effectué par véhicule (cases)"},
    {"Parcours %", "Parcours moyen effectué par véhicule, en % du parcours minimum"},
    {"Attente départ", "Attente de départ par véhicule (tours)"},
    {"Attente départ %", "Attente de départ par véhicule, en % de l'attente minimum"},
    {"Temps moyen", "Temps moyen du parcours par véhicule (tours)"},
    {"Temps moyen %", "Temps moyen du parcours par véhicule, en % du temps minimum"},
    {"Déplacement", "Déplacement par véhicule (tours)"},
    {"Déplacement %", "Déplacement par véhicule, en % du temps du parcours"},
    {"Attente", "Attente par véhicule (tours)"},
    {"Attente %", "Attente par véhicule, en % du temps du parcours"},
}};

// Both formats end with a comma because texte_difference appends the gap, and both take the same
// arguments in the same order, so either can be chosen at the call.
constexpr const char* FORMAT_DIFFERENCE_ATTENTE = "Attente en (%d, %d) : %d tours ici, %d dans la partie n°%d, ";
constexpr const char* FORMAT_DIFFERENCE_TRAFIC = "Trafic en (%d, %d) : %d véhicules ici, %d dans la partie n°%d, ";

std::optional<double> lire_chiffre(std::string_view texte) {
    if (texte == NON_DEFINI) return std::nullopt;
    return lire_virgule(texte);
}

// Cells are stored column by column: (2, 5) is at 2 * NB_LIGNES + 5. Bounds are not checked here,
// and writing and reading must share this formula.
std::size_t indice_case(int colonne, int ligne) { return std::size_t(colonne * NB_LIGNES + ligne); }

// Un chiffre du bilan à l'écran, avec le séparateur décimal du système.
std::string chiffre_affiche(std::string_view chiffre, std::string_view separateur) {
    // Rebuilt character by character because the separator is a text that may not be exactly one
    // character long.
    std::string texte;
    for (const char c : chiffre) {
        if (c == '.') texte += separateur;
        else texte += c;
    }
    return texte;
}

}  // namespace

// --- Paramètres et tableau ---

std::string chiffre_tableau(std::string_view chiffre) {
    if (chiffre == NON_DEFINI) return {};
    std::string texte(chiffre);
    // The comma does not clash with the fields, which are split by semicolons: "12.5" becomes
    // "12,5".
    std::replace(texte.begin(), texte.end(), '.', ',');
    return texte;
}

std::string texte_tableau(std::string_view texte) {
    // Quotes are added just when the text holds a separator, a quote or a line break, any of which
    // would break the row. Inner quotes are doubled: a;"b" becomes "a;""b""".
    if (texte.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(texte);
    std::string cite = "\"";
    for (const char c : texte) {
        if (c == '"') cite += '"';
        cite += c;
    }
    return cite + "\"";
}

// The column order here must stay the same as in ligne_tableau: number, network, seed, parameters,
// balance figures, ending.
std::string entete_tableau_parties() {
    std::string texte = "partie;reseau;graine";
    for (const parametre_partie& p : PARAMETRES_PARTIE) (texte += SEPARATEUR) += p.nom;
    for (const std::string_view c : COLONNES_BILAN) (texte += SEPARATEUR) += c;
    return texte + ";fin";
}

std::string ligne_tableau(const ligne_tableau_parties& l) {
    std::string texte = std::to_string(l.numero);
    (texte += SEPARATEUR) += texte_tableau(l.reseau);
    texte += SEPARATEUR;
    // The separator is already written, so a missing seed leaves an empty field and the next
    // columns stay in place.
    if (l.graine) texte += std::to_string(*l.graine);
    for (const int32_t v : l.parametres) (texte += SEPARATEUR) += std::to_string(v);
    // The loop runs over the columns, not over the figures held, so a short list is completed with
    // empty fields and the row keeps its width.
    for (std::size_t i = 0; i < COLONNES_BILAN.size(); ++i)
        (texte += SEPARATEUR) += i < l.chiffres.size() ? chiffre_tableau(l.chiffres[i]) : std::string();
    (texte += SEPARATEUR) += l.fin;
    return texte;
}

// --- Les parties d'une séance ---

std::string_view texte_fin(fin_enregistree fin) {
    switch (fin) {
    case fin_enregistree::terminee: return "terminée";
    case fin_enregistree::arretee: return "arrêtée";
    case fin_enregistree::interrompue: break;
    }
    // Reached for an interrupted game, and for a value outside the enumeration.
    return "interrompue";
}

void serie_evolution::ajouter(const releve_numerote& releve) {
    // The counter goes up even for a reading that is skipped, since it gives each reading its
    // rank. Rank 0 passes whatever the step, so the first reading is kept.
    if (vus_++ % uint64_t(pas_) != 0) return;
    // With a limit of 4, ranks 0 1 2 3 are held when rank 4 arrives: 0 and 2 remain, the step
    // becomes 2, and 4 is added. Memory stays bounded while the series still spans the whole game.
    if (releves_.size() >= RELEVES_MAX) {
        // Les relevés gardés sont ceux des rangs multiples du pas : on ne garde que ceux du double.
        std::size_t j = 0;
        // Compacting in place is sound because j never passes i, so no reading is overwritten
        // before it has been copied.
        for (std::size_t i = 0; i < releves_.size(); i += 2) releves_[j++] = releves_[i];
        releves_.resize(j);
        pas_ *= 2;
        // The new reading passed the old step and must be tested against the doubled one. With a
        // limit of 3, rank 3 arrives after 0 1 2 and is dropped, as it is not a multiple of 2.
        if ((vus_ - 1) % uint64_t(pas_) != 0) return;
    }
    releves_.push_back(releve);
}

cases_partie relever_cases(const ormelune& reseau) {
    cases_partie c;
    // Both vectors start fully absent, so cells skipped below keep that mark without further work.
    c.attente.assign(std::size_t(NB_CASES), cases_partie::ABSENTE);
    c.trafic.assign(std::size_t(NB_CASES), cases_partie::ABSENTE);
    for (int colonne = 0; colonne < NB_COLONNES; ++colonne)
        for (int ligne = 0; ligne < NB_LIGNES; ++ligne) {
            const voie& v = reseau.cellule(colonne, ligne);
            if (v.directions == 0) continue;
            const std::optional<int32_t> attente = valeur_trajet(v, TYPE_ATTENTE, 0, 0);
            const std::optional<int32_t> trafic = valeur_trajet(v, TYPE_TRAFIC, 0, 0);
            // A cell gets both values or neither. memes_cases relies on this when it looks at the
            // waiting values alone.
            if (!attente || !trafic) continue;
            const std::size_t i = indice_case(colonne, ligne);
            // Une valeur négative venue d'un fichier abîmé ne doit pas se confondre avec une case absente.
            c.attente[i] = std::max(*attente, 0);
            c.trafic[i] = std::max(*trafic, 0);
        }
    return c;
}

bool memes_cases(const cases_partie& a, const cases_partie& b) {
    // Empty surveys are never considered comparable, not even with each other.
    if (a.attente.size() != b.attente.size() || a.attente.empty()) return false;
    // Compares which cells are present, not what they contain: two games on the same roads match
    // whatever their traffic.
    for (std::size_t i = 0; i < a.attente.size(); ++i)
        if ((a.attente[i] == cases_partie::ABSENTE) != (b.attente[i] == cases_partie::ABSENTE)) return false;
    return true;
}

ligne_tableau_parties enregistrement_partie::ligne() const {
    // The values are matched to the fields of ligne_tableau_parties by position, so reordering
    // those fields means reordering this list.
    return {uint64_t(numero), reseau, graine, parametres, chiffres, std::string(texte_fin(fin))};
}

void journal_parties::commencer(std::string reseau, std::optional<uint64_t> graine) {
    // Nothing is added to parties_ yet; the game appears there at its first recorded balance.
    // Clearing the series keeps readings of the previous game out of this one.
    en_cours_ = ++dernier_numero_;
    reseau_ = std::move(reseau);
    graine_ = graine;
    serie_ = serie_evolution();
}

void journal_parties::ajouter_releve(const ormelune& reseau) {
    // Zero means no game has been started.
    if (en_cours_ == 0) return;
    serie_.ajouter({reseau.tour, reseau.nb_deplaces, reseau.nb_arrives, reseau.nb_sortis});
}

const enregistrement_partie* journal_parties::enregistrer_bilan(const ormelune& reseau, fin_enregistree fin) {
    if (en_cours_ == 0) return nullptr;
    // A game may be recorded several times: the later balance overwrites the earlier one under the
    // same number instead of adding a second record.
    auto place = std::find_if(parties_.begin(), parties_.end(),
                              [&](const enregistrement_partie& p) { return p.numero == en_cours_; });
    if (place == parties_.end()) {
        // When the journal is full the record at the front, the oldest, makes room for the new
        // one.
        if (parties_.size() >= NB_MAX) parties_.pop_front();
        parties_.emplace_back();
        // The iterator is taken again after the insertion, since it was the end position and the
        // container has changed.
        place = std::prev(parties_.end());
    }
    enregistrement_partie& p = *place;
    p.numero = en_cours_;
    p.reseau = reseau_;
    p.graine = graine_;
    p.parametres = lire_parametres_partie(reseau);
    p.chiffres = chiffres_bilan(reseau);
    // Once all vehicles have arrived the game counts as finished, whatever ending the caller gave.
    // The test on nb_vehicules stops an empty network from passing as finished through 0 >= 0.
    p.fin = reseau.nb_vehicules > 0 && reseau.nb_arrives >= reseau.nb_vehicules ? fin_enregistree::terminee : fin;
    p.tour = reseau.tour;
    // This is a copy: readings added afterwards reach the record at the next call.
    p.serie = serie_;
    p.cases = relever_cases(reseau);
    return &p;
}

const enregistrement_partie* journal_parties::partie(int numero) const {
    for (const enregistrement_partie& p : parties_)
        if (p.numero == numero) return &p;
    return nullptr;
}

const enregistrement_partie* journal_parties::reference() const {
    // If the chosen game has been dropped from the journal, the oldest one still held takes over
    // as reference. The result is null when the journal is empty.
    if (const enregistrement_partie* p = partie(reference_)) return p;
    return parties_.empty() ? nullptr : &parties_.front();
}

void journal_parties::vider() { *this = journal_parties(); }

std::string tableau_parties(const journal_parties& journal) {
    std::string texte = std::string(MARQUE_UTF8) + entete_tableau_parties() + "\n";
    for (const enregistrement_partie& p : journal.parties()) texte += ligne_tableau(p.ligne()) + "\n";
    return texte;
}

// --- Écarts ---

std::optional<double> ecart_pourcent(std::string_view chiffre, std::string_view reference) {
    const std::optional<double> x = lire_chiffre(chiffre);
    const std::optional<double> r = lire_chiffre(reference);
    if (!x || !r) return std::nullopt;
    // No percentage exists against zero, except that zero against zero counts as no gap.
    if (*r == 0) return *x == 0 ? std::optional(0.0) : std::nullopt;
    // Dividing by the absolute value keeps the sign meaningful with a negative reference: -5
    // against -10 gives +50, an increase.
    return (*x - *r) * 100.0 / std::abs(*r);
}

std::string texte_ecart(std::optional<double> ecart, std::string_view separateur) {
    if (!ecart) return {};
    // Rounding before choosing the sign avoids a signed zero. A gap of 0.04 is shown as zero with
    // one decimal, and "=" is kept for an exact match.
    const double arrondi = std::round(*ecart * 10.0) / 10.0;
    if (arrondi == 0.0) return *ecart == 0.0 ? "=" : nombre_fixe(0.0, 1, 0, separateur) + "\u00a0%";
    return (arrondi > 0 ? "+" : "") + nombre_fixe(arrondi, 1, 0, separateur) + "\u00a0%";
}

std::vector<std::string> differences_parametres(const enregistrement_partie& partie,
                                                const enregistrement_partie& reference) {
    std::vector<std::string> differences;
    if (partie.reseau != reference.reseau) differences.emplace_back("autre réseau");
    // Each entry gives the name, this game's value and the reference's in parentheses, such as
    // "name = 4 (3)".
    for (std::size_t i = 0; i < PARAMETRES_PARTIE.size(); ++i)
        if (partie.parametres[i] != reference.parametres[i])
            differences.push_back(std::string(PARAMETRES_PARTIE[i].nom) + " = " + std::to_string(partie.parametres[i]) +
                                  " (" + std::to_string(reference.parametres[i]) + ")");
    return differences;
}

tableau_ecarts tableau_fenetre_parties(const journal_parties& journal, std::string_view separateur) {
    tableau_ecarts t;
    // These five fixed headings must match, in order, the first five cells pushed for each row
    // below.
    t.entetes = {"N°", "Réseau", "Graine", "Fin", "Paramètres (référence)"};
    t.bulles = {"Numéro de la partie dans la séance", "Fichier du réseau joué",
                "Graine du hasard ; « suite » quand le hasard continuait la partie précédente",
                "Où en était la partie à son dernier bilan",
                "Les paramètres qui diffèrent de la partie de référence, sa valeur entre parenthèses"};
    for (const colonne_fenetre& c : COLONNES_FENETRE) {
        t.entetes.emplace_back(c.entete);
        t.bulles.push_back(std::string(c.bulle) + " ; entre parenthèses, l'écart à la partie de référence");
    }
    const enregistrement_partie* reference = journal.reference();
    for (const enregistrement_partie& p : journal.parties()) {
        // The reference is recognised by its address, which works as long as parties() exposes the
        // journal's own records and not copies.
        const bool est_reference = &p == reference;
        // Taken before the row is added, so the current size is the index this row will have.
        if (est_reference) t.ligne_reference = int(t.lignes.size());
        std::vector<std::string> l;
        l.push_back(std::to_string(p.numero) + (est_reference ? " (réf.)" : ""));
        // The window shows the name after the last slash, while the exported table keeps the full
        // text.
        const std::size_t barre = p.reseau.find_last_of('/');
        l.push_back(barre == std::string::npos ? p.reseau : p.reseau.substr(barre + 1));
        l.push_back(p.graine ? std::to_string(*p.graine) : std::string("suite"));
        l.push_back(std::string(texte_fin(p.fin)));
        std::string differences;
        if (reference && !est_reference)
            for (const std::string& d : differences_parametres(p, *reference))
                differences += (differences.empty() ? "" : ", ") + d;
        l.push_back(differences);
        for (std::size_t i = 0; i < COLONNES_BILAN.size(); ++i) {
            const std::string chiffre = i < p.chiffres.size() ? p.chiffres[i] : std::string();
            std::string cellule = chiffre_affiche(chiffre, separateur);
            if (reference && !est_reference && i < reference->chiffres.size()) {
                // The gap is computed from the raw figures, not from cellule, where the decimal
                // separator has already been replaced.
                const std::string ecart = texte_ecart(ecart_pourcent(chiffre, reference->chiffres[i]), separateur);
                if (!ecart.empty()) cellule += " (" + ecart + ")";
            }
            l.push_back(cellule);
        }
        t.lignes.push_back(std::move(l));
        // numeros runs parallel to lignes, so a row index leads back to its game.
        t.numeros.push_back(p.numero);
    }
    return t;
}

// --- Carte des différences ---

uint32_t couleur_difference(int v) {
    v = std::clamp(v, -127, 127);
    // Du blanc vers un bleu et un rouge francs mais pas criards, lisibles à l'impression.
    constexpr int BLEU[3] = {33, 102, 172};
    constexpr int ROUGE[3] = {178, 24, 43};
    // Negative values, less here than in the other game, go towards blue; positive ones go towards
    // red.
    const int* extreme = v < 0 ? BLEU : ROUGE;
    const int t = std::abs(v);
    uint32_t rgb = 0;
    // Each channel slides from 255 to the extreme as t goes from 0 to 127, then the three are
    // packed with red highest. For v = -64 the result is (144, 178, 214).
    for (int k = 0; k < 3; ++k) rgb = rgb << 8 | uint32_t(255 - (255 - extreme[k]) * t / 127);
    return rgb;
}

std::optional<int32_t> comparaison_cases::ecart(int colonne, int ligne) const {
    if (!ici || !autre || !dans_la_grille(colonne, ligne)) return std::nullopt;
    const std::vector<int32_t>& a = ici->valeurs(type);
    const std::vector<int32_t>& b = autre->valeurs(type);
    const std::size_t i = indice_case(colonne, ligne);
    // The absent mark must be filtered out before subtracting, or it would be taken for a real
    // value. The size tests cover surveys that hold no cells.
    if (i >= a.size() || i >= b.size() || a[i] == cases_partie::ABSENTE || b[i] == cases_partie::ABSENTE)
        return std::nullopt;
    return a[i] - b[i];
}

uint32_t comparaison_cases::couleur(int colonne, int ligne) const {
    const std::optional<int32_t> e = ecart(colonne, ligne);
    // Zero means nothing to paint. It cannot be confused with a computed colour, whose channels
    // are all at least 24.
    if (!e) return 0;
    // A zero maximum means no cell differs: compared cells are white, and the division below is
    // avoided.
    if (maximum == 0) return couleur_difference(0);
    // The product is made in 64 bits to avoid overflow. With a maximum of 60, a gap of -30 gives
    // -3810 / 60, truncated to -63.
    return couleur_difference(int(int64_t(*e) * 127 / maximum));
}

comparaison_cases comparer_cases(const cases_partie& ici, const cases_partie& autre, int type) {
    // The result keeps pointers to both surveys, which must outlive it. The maximum is the largest
    // absolute gap, so the strongest difference on the map gets a full colour.
    comparaison_cases c{type, 0, &ici, &autre};
    for (int colonne = 0; colonne < NB_COLONNES; ++colonne)
        for (int ligne = 0; ligne < NB_LIGNES; ++ligne)
            if (const std::optional<int32_t> e = c.ecart(colonne, ligne)) c.maximum = std::max(c.maximum, std::abs(*e));
    return c;
}

std::string texte_difference(const comparaison_cases& c, int colonne, int ligne, int numero_autre) {
    // This check also guarantees that the index is valid in both surveys, which are then read
    // without a test.
    const std::optional<int32_t> e = c.ecart(colonne, ligne);
    if (!e) return {};
    const std::size_t i = indice_case(colonne, ligne);
    // With 12 here and 9 in the other game, the sentence ends with "écart +3"; equal values end
    // with "sans écart".
    return formater(c.type == TYPE_TRAFIC ? FORMAT_DIFFERENCE_TRAFIC : FORMAT_DIFFERENCE_ATTENTE, colonne, ligne,
                    c.ici->valeurs(c.type)[i], c.autre->valeurs(c.type)[i], numero_autre) +
           (*e == 0 ? std::string("sans écart") : formater("écart %+d", *e));
}

}  // namespace ormelune_vue
