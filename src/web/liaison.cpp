// La liaison du cœur avec le JavaScript de la page (embind) : un réseau ouvert, sa partie, et les
// tracés des cases tels que la grille de la fenêtre les dessine.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "vue/case_courante.hpp"
#include "vue/dessin_case.hpp"
#include "vue/etat_fenetre.hpp"
#include "web/moteur_web.hpp"

namespace ormelune_web {

using namespace ormelune_core;

namespace {

constexpr std::string_view TITRE_GRAINE = "Graine";
constexpr std::string_view TEXTE_GRAINE_INCORRECTE = "Graine incorrecte : un entier de 0 à 18446744073709551615.";

// Une partie de la page : le réseau ouvert, puis joué.
class partie_page {
public:
    // Vide quand le réseau est ouvert, sinon le texte du refus.
    std::string ouvrir(const std::string& octets, const std::string& nom) {
        lecture_web lu = lire_reseau_web({reinterpret_cast<const uint8_t*>(octets.data()), octets.size()}, nom);
        if (!lu.reseau) return lu.message;
        reseau_ = std::move(lu.reseau);
        return {};
    }

    // La graine arrive en texte : un nombre de JavaScript ne tient pas tous les entiers de 64 bits.
    emscripten::val demarrer(const std::string& texte_graine) {
        emscripten::val o = emscripten::val::object();
        uint64_t graine = 0;
        const auto [fin, erreur] = std::from_chars(texte_graine.data(), texte_graine.data() + texte_graine.size(), graine);
        if (texte_graine.empty() || erreur != std::errc() || fin != texte_graine.data() + texte_graine.size()) {
            o.set("reussi", false);
            o.set("texteEtat", std::string());
            o.set("titre", std::string(TITRE_GRAINE));
            o.set("message", std::string(TEXTE_GRAINE_INCORRECTE));
            o.set("abscisseErreur", -1);
            o.set("ordonneeErreur", -1);
            o.set("clignoter", false);
            return o;
        }
        const demarrage_web d = demarrer_partie(*reseau_, graine);
        o.set("reussi", d.reussi);
        o.set("texteEtat", d.texte_etat);
        o.set("titre", d.titre);
        o.set("message", d.message);
        o.set("abscisseErreur", d.abscisse_erreur);
        o.set("ordonneeErreur", d.ordonnee_erreur);
        o.set("clignoter", d.clignoter);
        return o;
    }

    // Joue au plus « n » tours, sans dépasser la dernière arrivée ; rend le nombre joué.
    int jouer(int n) {
        int joues = 0;
        while (joues < n && reseau_->nb_arrives < reseau_->nb_vehicules) {
            jouer_tour(*reseau_);
            ++joues;
        }
        return joues;
    }

    // Les compteurs que la fenêtre montre pendant la partie.
    emscripten::val compteurs() const {
        emscripten::val o = emscripten::val::object();
        o.set("tour", reseau_->tour);
        o.set("nbVehicules", reseau_->nb_vehicules);
        o.set("nbArrives", reseau_->nb_arrives);
        o.set("nbSortis", reseau_->nb_sortis);
        o.set("nbDeplaces", reseau_->nb_deplaces);
        o.set("toursParSeconde", reseau_->nb_tours_par_seconde);
        return o;
    }

    std::string bilan() const { return texte_bilan_web(*reseau_); }

    // Ce que la barre d'état de la fenêtre dit de la case courante : sa composition.
    std::string composition(int colonne, int ligne) const {
        if (!dans_la_grille(colonne, ligne)) return {};
        return ormelune_vue::composition_case(*reseau_, colonne, ligne);
    }

    // Les tracés de toutes les cases non vides : colonne, ligne, nombre de tracés, puis pour
    // chacun genre, image, dx, dy, couleur. La vue rend un tableau d'entiers dans la mémoire du
    // module, valable jusqu'au prochain appel.
    emscripten::val traces(int masque, bool zoom, int abscisse_erreur, int ordonnee_erreur, bool erreur_visible) {
        ormelune_vue::etat_fenetre etat;
        etat.masque_affichage = uint8_t(masque);
        etat.zoom = zoom;
        etat.colonne_courante = etat.ligne_courante = -1;
        etat.abscisse_erreur = abscisse_erreur;
        etat.ordonnee_erreur = ordonnee_erreur;
        etat.clignotement_erreur_actif = abscisse_erreur >= 0;
        etat.tag_clignotement_erreur = erreur_visible ? 1 : 0;
        traces_.clear();
        ormelune_vue::tampon_traces tampon;
        for (int colonne = 0; colonne < NB_COLONNES; ++colonne)
            for (int ligne = 0; ligne < NB_LIGNES; ++ligne) {
                const auto liste = ormelune_vue::images_case(*reseau_, etat, colonne, ligne, tampon);
                if (liste.empty()) continue;
                traces_.insert(traces_.end(), {colonne, ligne, int32_t(liste.size())});
                for (const ormelune_vue::trace_image& t : liste)
                    traces_.insert(traces_.end(),
                                   {int32_t(t.genre), t.image, t.dx, t.dy, int32_t(t.couleur)});
            }
        return emscripten::val(emscripten::typed_memory_view(traces_.size(), traces_.data()));
    }

private:
    std::unique_ptr<ormelune> reseau_;
    std::vector<int32_t> traces_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(ormelune) {
    emscripten::class_<partie_page>("Partie")
        .constructor<>()
        .function("ouvrir", &partie_page::ouvrir)
        .function("demarrer", &partie_page::demarrer)
        .function("jouer", &partie_page::jouer)
        .function("compteurs", &partie_page::compteurs)
        .function("bilan", &partie_page::bilan)
        .function("composition", &partie_page::composition)
        .function("traces", &partie_page::traces);
}

}  // namespace ormelune_web
