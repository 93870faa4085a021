// Les appels au moteur de la page web. La suite de démarrage est celle d'une partie de la ligne
// de commande et de « Marche » (semer la graine, préparer, commencer l'historique), reprise ici
// au plus court : la page ne lie pas la ligne de commande.
#include "web/moteur_web.hpp"

#include "engine/bilan.hpp"
#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "files/fichier_reseau.hpp"

namespace ormelune_web {

using namespace ormelune_core;

namespace {

constexpr const char* TITRE_MEMOIRE = "Erreur inattendue";
constexpr const char* TEXTE_MEMOIRE = "Mémoire insuffisante !";

}  // namespace

lecture_web lire_reseau_web(std::span<const uint8_t> octets, const std::string& nom) {
    resultat_ouverture r = lire_reseau_octets(octets);
    lecture_web lu;
    if (r.statut == statut_lecture::reussie) lu.reseau = std::move(r.reseau);
    else lu.message = std::string(texte_statut(r.statut));
    if (r.statut == statut_lecture::donnees_erronees) lu.message += "\n" + nom;
    return lu;
}

demarrage_web demarrer_partie(ormelune& reseau, uint64_t graine) {
    reseau.hasard.semer(graine);
    resultat_demarrage r = preparer_partie(reseau);
    demarrage_web d;
    if (r.reussi) {
        r = commencer_historique(reseau);
        if (!r.reussi) {
            d.titre = TITRE_MEMOIRE;
            d.message = TEXTE_MEMOIRE;
            return d;
        }
    }
    d.reussi = r.reussi;
    d.texte_etat = r.texte_etat;
    d.titre = r.message.titre;
    d.message = r.message.texte;
    d.abscisse_erreur = r.abscisse_erreur;
    d.ordonnee_erreur = r.ordonnee_erreur;
    d.clignoter = r.clignoter;
    return d;
}

void jouer_tour(ormelune& reseau) { executer_tour(reseau); }

std::string texte_bilan_web(const ormelune& reseau) { return texte_bilan(reseau); }

}  // namespace ormelune_web
