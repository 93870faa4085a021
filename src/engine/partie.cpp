// Une partie, de la graine au dernier tour.
#include "engine/partie.hpp"

#include "engine/parametres.hpp"
#include "engine/tour.hpp"
#include "model/texte.hpp"

namespace ormelune_core {

namespace {

// Un terminal n'a ni bas de fenêtre ni curseur jaune : la phrase qui les montre devient les
// coordonnées de la case en cause.
constexpr std::string_view PHRASE_FENETRE =
    "La cause est affichée en bas de la fenêtre et le curseur jaune clignotant sur le réseau indique l'endroit de l'erreur.";

// The phrase is searched for byte for byte; a message worded differently comes back unchanged.
std::string message_sans_fenetre(const resultat_demarrage& r) {
    std::string texte = r.message.texte;
    const std::size_t debut = texte.find(PHRASE_FENETRE);
    if (debut == std::string::npos) return texte;
    // A negative coordinate means there is no cell to quote, so the short sentence is used.
    const std::string phrase = r.abscisse_erreur >= 0 && r.ordonnee_erreur >= 0
                                   ? formater("La cause est écrite ci-dessus ; l'erreur est sur la case (%d, %d).",
                                              r.abscisse_erreur, r.ordonnee_erreur)
                                   : std::string("La cause est écrite ci-dessus.");
    return texte.replace(debut, PHRASE_FENETRE.size(), phrase);
}

}  // namespace

// Either part may be missing, and each one present ends with its own newline. With both empty the
// result is empty.
std::string texte_echec_demarrage(const resultat_demarrage& r) {
    std::string texte;
    if (!r.texte_etat.empty()) texte += r.texte_etat + "\n";
    if (!r.message.texte.empty()) texte += r.message.titre + " : " + message_sans_fenetre(r) + "\n";
    return texte;
}

// reseau_ reads possede_ because the parameter is empty after the move. Members are initialised in
// declaration order, so possede_ must be declared before reseau_.
partie::partie(std::unique_ptr<ormelune> reseau) : possede_(std::move(reseau)), reseau_(possede_.get()) {}

// The network stays the caller's and must outlive its use by this object.
partie::partie(ormelune& reseau) : reseau_(&reseau) {}

// An empty string means the value was applied; otherwise the text is the first refusal met and the
// network's value was not accepted.
std::string partie::definir_parametre(std::string_view nom, int32_t valeur) {
    if (std::string refus = refus_nombre_efface(nom); !refus.empty()) return refus;
    const parametre_partie* p = parametre_nomme(nom);
    if (!p) {
        std::string possibles;
        for (const parametre_partie& q : PARAMETRES_PARTIE) possibles += (possibles.empty() ? "" : ", ") + std::string(q.nom);
        return "Paramètre inconnu : " + std::string(nom) + " (paramètres possibles : " + possibles + ")";
    }
    // Both tests are needed: after a successful preparer the turn number may still be 0, but fin_
    // has already left non_demarree.
    if (reseau_->tour != 0 || fin_ != fin_partie::non_demarree)
        return "Paramètre " + std::string(nom) + " : la partie a déjà commencé.";
    if (std::string refus = refus_bornes(*p, valeur); !refus.empty()) return refus;
    switch (genre(*p)) {
    case genre_parametre::vehicules:
        if (std::string refus = refus_vehicules(*p, valeur, reseau_->nb_etapes); !refus.empty()) return refus;
        break;
    case genre_parametre::pietons:
        // The check uses the vehicle count currently in the network, so nb_vehicules should be set
        // before nb_pietons.
        if (std::string refus = refus_pietons(*p, valeur, reseau_->nb_vehicules, places_pour_pietons(*reseau_));
            !refus.empty())
            return refus;
        break;
    default: break;
    }
    if (!appliquer_parametre(*reseau_, *p, valeur)) return "Mémoire insuffisante !";
    return {};
}

// Only names in PARAMETRES_PARTIE have a value here; nb_feux, for example, gives nullopt.
std::optional<int32_t> partie::parametre(std::string_view nom) const {
    const parametre_partie* p = parametre_nomme(nom);
    if (!p) return std::nullopt;
    return reseau_->*p->champ;
}

// Buses come first, then trams, each in container order, so two lists taken at different turns can
// be compared element by element.
std::vector<std::pair<int32_t, int32_t>> partie::places_transports() const {
    std::vector<std::pair<int32_t, int32_t>> places;
    places.reserve(reseau_->les_bus.size() + reseau_->trams.size());
    for (const bus& b : reseau_->les_bus) places.emplace_back(b.abscisse, b.ordonnee);
    for (const tram& t : reseau_->trams) places.emplace_back(t.abscisse, t.ordonnee);
    return places;
}

// fin_ is reset first and changes only on success. After a failure it remains non_demarree, and
// the playing methods do nothing.
resultat_demarrage partie::preparer() {
    fin_ = fin_partie::non_demarree;
    joues_ = immobiles_ = 0;
    // Seeding comes before preparer_partie so that any draw made during preparation already
    // follows from graine.
    reseau_->hasard.semer(graine);
    resultat_demarrage r = preparer_partie(*reseau_);
    if (r.reussi) r = commencer_historique(*reseau_);
    if (!r.reussi) return r;
    // These positions are the reference against which the first turn is judged motionless or not.
    places_ = places_transports();
    fin_ = reseau_->nb_arrives >= reseau_->nb_vehicules ? fin_partie::terminee : fin_partie::en_cours;
    return r;
}

// The limit is also tested before playing, so with nb_tours_max at 0 no turn is executed.
fin_partie partie::jouer_tour() {
    if (fin_ == fin_partie::en_cours && joues_ >= nb_tours_max) fin_ = fin_partie::limite_atteinte;
    if (fin_ != fin_partie::en_cours) return fin_;
    // Kept from before the turn, to tell afterwards whether a car has left.
    const int32_t sortis = reseau_->nb_sortis;
    executer_tour(*reseau_);
    ++joues_;
    // Un tour immobile : aucune voiture, aucun bus ni tram n'a bougé, aucune voiture n'est partie.
    std::vector<std::pair<int32_t, int32_t>> nouvelles = places_transports();
    // Comparing positions catches buses and trams: a single tram going from (4, 7) to (5, 7) is
    // enough to make the turn a moving one.
    const bool immobile = reseau_->nb_deplaces == 0 && reseau_->nb_sortis == sortis && nouvelles == places_;
    places_ = std::move(nouvelles);
    // Only consecutive motionless turns count. With blocage at 3, two still turns followed by a
    // move bring the counter back to 0.
    immobiles_ = immobile ? immobiles_ + 1 : 0;
    // The order sets the priority when several endings coincide: blocked, then finished, then
    // limit reached. A blocage of 0 turns this detection off.
    if (blocage != 0 && immobiles_ >= blocage) fin_ = fin_partie::bloquee;
    else if (reseau_->nb_arrives >= reseau_->nb_vehicules) fin_ = fin_partie::terminee;
    else if (joues_ >= nb_tours_max) fin_ = fin_partie::limite_atteinte;
    return fin_;
}

// Plays at most n turns and stops as soon as the game ends. Before a successful preparer it
// returns non_demarree without playing.
fin_partie partie::jouer(uint64_t n) {
    for (uint64_t k = 0; k < n && fin_ == fin_partie::en_cours; ++k) jouer_tour();
    return fin_;
}

// When apres_tour returns false the loop stops but fin_ is left as it is, so a game still en_cours
// can be resumed by another call.
fin_partie partie::jouer_jusqu_a_la_fin(const std::function<bool(const ormelune&, int)>& apres_tour) {
    while (fin_ == fin_partie::en_cours) {
        // Without this test jouer_tour would return without playing, yet apres_tour would still be
        // called for a turn that never took place.
        if (joues_ >= nb_tours_max) {
            fin_ = fin_partie::limite_atteinte;
            break;
        }
        // Read before playing, so the callback receives the turn number as it stood before
        // execution, along with the network as it is afterwards.
        const int tour = reseau_->tour;
        jouer_tour();
        if (apres_tour && !apres_tour(*reseau_, tour)) break;
    }
    return fin_;
}

}  // namespace ormelune_core
