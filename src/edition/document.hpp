// Le document : le réseau courant, le nom de son fichier, l'indicateur de modification et
// l'historique d'annulation (« Annuler », « Rétablir »).
//
// Le document possède le réseau courant et le remplace, par installer(), nouveau() ou une
// annulation ; la fenêtre en crée un seul, au démarrage. Chaque réseau qu'il installe reçoit les
// interfaces de la fenêtre (attacher) et reprend le hasard du précédent : pour la fenêtre, le
// générateur est celui de la séance, que « Poursuivre le hasard » laisse courir d'une partie à
// l'autre. Le document garde aussi les comptes maintenus à l'ouverture, réglage de la séance.
//
// Règle de l'historique : après tout changement du réseau (outil, sélection, générateur, boîte
// appliquée, validation qui retire un passage piétons, feu créé à l'ouverture de la boîte des
// feux…), la fenêtre appelle valider() — ou conclure() avec le résultat d'un outil. Le document
// compare alors les octets que l'enregistreur écrirait à ceux du dernier état : s'ils diffèrent,
// un pas est enregistré et le document est modifié ; sinon rien n'est enregistré. Il n'y a rien à
// ouvrir avant un changement : l'état de référence est toujours celui du dernier valider(), d'une
// annulation ou d'une installation, et plusieurs changements suivis d'un seul valider() forment
// un seul pas (une boîte de dialogue valide une fois par « Vu » ou « Appliquer »). Un changement
// resté sans valider() n'est pas perdu : il rejoint le pas suivant, et annuler() l'enregistre
// d'abord. Un changement que l'on ne veut pas rendre annulable passe par oublier_enregistrement().
//
// Après annuler() ou rétablir() qui ont fait quelque chose, le réseau courant est un nouvel objet
// (resultat_annulation::reseau) : la fenêtre reprend ses références, réinitialise le déplacement
// de feu, recharge ou cache les boîtes qui montrent une case, un feu ou une liste, redessine toute
// la grille et met à jour le titre d'après modifie(). Pendant une partie (tour ≠ 0) le document
// n'enregistre ni n'annule rien.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "edition/historique.hpp"
#include "edition/resultat.hpp"
#include "model/ormelune.hpp"

namespace ormelune_edition {

using ormelune_core::ormelune;

struct resultat_annulation {
    bool fait = false;
    ormelune* reseau = nullptr;  // le réseau courant après coup (un nouvel objet quand fait)
};

// Le réseau de « &Nouveau » et du démarrage : ses éléments par défaut (30 feux, 4 étapes, 120
// voitures, 30 piétons) et les durées de feux que montre la boîte des paramètres (5, 1, 5), pour
// que les feux posés avant la première ouverture de cette boîte aient les siennes.
std::unique_ptr<ormelune> reseau_neuf();

class document {
public:
    // Prend ce réseau tel qu'il est (un réseau neuf sans argument) : sans nom, non modifié,
    // historique vide.
    explicit document(limites_historique limites = {}, std::unique_ptr<ormelune> reseau = reseau_neuf());
    ~document();
    document(const document&) = delete;
    document& operator=(const document&) = delete;

    ormelune& reseau() const { return *reseau_; }
    // Les interfaces de la fenêtre, attachées au réseau courant et à chacun de ses successeurs ;
    // nullptr les détache.
    void attacher(ormelune_core::interface_affichage* fenetre, ormelune_core::observateur_tour* observateur);
    ormelune_core::minimums_ouverture& minimums() { return minimums_; }
    const ormelune_core::minimums_ouverture& minimums() const { return minimums_; }
    const std::string& nom_fichier() const { return nom_fichier_; }
    bool modifie() const { return modifie_; }

    // « &Nouveau » : un réseau neuf (reseau_neuf), sans nom.
    void nouveau();
    // Un réseau lu d'un fichier (ou le réseau vide laissé par un fichier refusé, avec un nom vide)
    // devient le courant ; l'historique repart de lui, non modifié.
    void installer(std::unique_ptr<ormelune> reseau, std::string nom_fichier);
    // Après un enregistrement réussi sous ce nom : l'état courant est celui du fichier.
    void enregistre(std::string nom_fichier);
    // DefinirModifie(true) pour un geste qui ne change pas le réseau.
    void marquer_modifie() { modifie_ = true; }

    // Enregistre le pas du dernier changement ; modifié s'il y en a un ou si « marquer ».
    // Rend vrai quand un pas a été enregistré.
    bool valider(bool marquer = true);
    // valider(r.modifie) puis les redessins que le résultat demande.
    bool conclure(const resultat_edition& r);
    // Le réseau a changé sans pas d'annulation : l'état enregistré ne peut plus être retrouvé en
    // annulant, le document reste modifié jusqu'au prochain enregistrement.
    void oublier_enregistrement();
    void vider_historique();

    bool peut_annuler() const;
    bool peut_retablir() const;
    resultat_annulation annuler();
    resultat_annulation retablir();

    const historique& pas() const { return historique_; }

private:
    std::vector<uint8_t> octets_courants() const;
    void remplacer(std::unique_ptr<ormelune> nouveau);
    void repartir(bool modifie);
    bool installer_octets(const std::vector<uint8_t>& octets);

    std::unique_ptr<ormelune> reseau_;
    ormelune_core::interface_affichage* fenetre_ = nullptr;
    ormelune_core::observateur_tour* observateur_ = nullptr;
    ormelune_core::minimums_ouverture minimums_;
    historique historique_;
    limites_historique limites_;
    std::string nom_fichier_;
    bool modifie_ = false;
    std::optional<int64_t> position_enregistree_;
};

}  // namespace ormelune_edition
