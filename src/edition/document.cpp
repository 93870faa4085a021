// Le document et son historique d'annulation.
#include "edition/document.hpp"

#include <utility>

#include "edition/constructeur.hpp"
#include "files/fichier_reseau.hpp"

namespace ormelune_edition {

using namespace ormelune_core;

namespace {

std::vector<uint8_t> octets_de(const ormelune& reseau) {
    std::vector<uint8_t> octets;
    ecrire_reseau(reseau, octets);
    return octets;
}

}  // namespace

std::unique_ptr<ormelune> reseau_neuf() {
    auto reseau = std::make_unique<ormelune>(true);
    appliquer_durees_par_defaut(*reseau);
    return reseau;
}

document::document(limites_historique limites, std::unique_ptr<ormelune> reseau)
    : reseau_(reseau ? std::move(reseau) : reseau_neuf()),
      historique_(octets_de(*reseau_), limites),
      limites_(limites),
      position_enregistree_(0) {}

document::~document() = default;

void document::attacher(interface_affichage* fenetre, observateur_tour* observateur) {
    fenetre_ = fenetre;
    observateur_ = observateur;
    reseau_->fenetre = fenetre;
    reseau_->observateur = observateur;
}

void document::remplacer(std::unique_ptr<ormelune> nouveau) {
    if (!nouveau) return;
    nouveau->hasard = reseau_->hasard;
    nouveau->fenetre = fenetre_;
    nouveau->observateur = observateur_;
    reseau_ = std::move(nouveau);
}

std::vector<uint8_t> document::octets_courants() const { return octets_de(reseau()); }

void document::repartir(bool modifie) {
    historique_ = historique(octets_courants(), limites_);
    modifie_ = modifie;
    position_enregistree_ = modifie ? std::nullopt : std::optional<int64_t>(historique_.position());
}

void document::nouveau() {
    remplacer(reseau_neuf());
    nom_fichier_.clear();
    repartir(false);
}

void document::installer(std::unique_ptr<ormelune> reseau, std::string nom_fichier) {
    if (!reseau) return;
    remplacer(std::move(reseau));
    nom_fichier_ = std::move(nom_fichier);
    repartir(false);
}

void document::enregistre(std::string nom_fichier) {
    valider(false);
    nom_fichier_ = std::move(nom_fichier);
    modifie_ = false;
    position_enregistree_ = historique_.position();
}

bool document::valider(bool marquer) {
    // Pendant une partie, rien ne s'enregistre ; un réglage changé pendant une interruption marque
    // tout de même le réseau, pour que la question avant de le perdre soit posée.
    if (reseau().tour != 0) {
        if (marquer) modifie_ = true;
        return false;
    }
    const int64_t avant = historique_.position();
    if (!historique_.enregistrer(octets_courants())) {
        if (marquer) modifie_ = true;
        return false;
    }
    // Les pas à rétablir viennent d'être oubliés, et les plus anciens ont pu l'être aussi.
    if (position_enregistree_ && (*position_enregistree_ > avant || !historique_.atteignable(*position_enregistree_)))
        position_enregistree_.reset();
    modifie_ = true;
    return true;
}

bool document::conclure(const resultat_edition& r) {
    const bool enregistre = valider(r.modifie);
    for (const redessin& c : r.redessins) reseau().RedessinerCase(c.colonne, c.ligne, c.effacer);
    return enregistre;
}

void document::oublier_enregistrement() {
    position_enregistree_.reset();
    modifie_ = true;
}

void document::vider_historique() {
    const std::optional<int64_t> enregistree = position_enregistree_;
    const bool etait_enregistre = enregistree && *enregistree == historique_.position();
    historique_ = historique(octets_courants(), limites_);
    position_enregistree_ = etait_enregistre ? std::optional<int64_t>(historique_.position()) : std::nullopt;
}

bool document::peut_annuler() const { return reseau().tour == 0 && historique_.peut_annuler(); }
bool document::peut_retablir() const { return reseau().tour == 0 && historique_.peut_retablir(); }

bool document::installer_octets(const std::vector<uint8_t>& octets) {
    // Une annulation rend l'état tel qu'il était : les comptes maintenus à l'ouverture, qu'une
    // ouverture de fichier appliquerait, n'ont pas à s'en mêler.
    resultat_ouverture lu = lire_reseau_octets(octets);
    if (lu.statut != statut_lecture::reussie || !lu.reseau) return false;
    remplacer(std::move(lu.reseau));
    modifie_ = !(position_enregistree_ && *position_enregistree_ == historique_.position());
    return true;
}

resultat_annulation document::annuler() {
    if (reseau().tour != 0) return {false, &reseau()};
    valider(false);
    if (!historique_.peut_annuler()) return {false, &reseau()};
    if (!installer_octets(historique_.annuler())) {
        historique_.retablir();
        return {false, &reseau()};
    }
    return {true, &reseau()};
}

resultat_annulation document::retablir() {
    if (reseau().tour != 0 || !historique_.peut_retablir()) return {false, &reseau()};
    // Un changement resté sans valider() ferait perdre le pas à rétablir : il est enregistré
    // d'abord, comme tout nouveau pas, et le rétablissement n'a plus lieu d'être.
    if (valider(false)) return {false, &reseau()};
    if (!installer_octets(historique_.retablir())) {
        historique_.annuler();
        return {false, &reseau()};
    }
    return {true, &reseau()};
}

}  // namespace ormelune_edition
