// simuler : prépare la partie comme le démarrage de la fenêtre, puis exécute les tours
// jusqu'à l'arrivée de toutes les voitures ou jusqu'au nombre de tours demandé.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>

#include "cli/commandes.hpp"
#include "cli/statistiques_csv.hpp"
#include "engine/bilan.hpp"
#include "engine/preparation.hpp"
#include "engine/tour.hpp"

namespace ormelune_cli {

using namespace ormelune_core;

namespace {

constexpr const char* USAGE = "Usage : ormelune-sim simuler RESEAU.orw [--tours N] [--trace FICHIER] [--etat-final FICHIER] [--statistiques DOSSIER]\n";

// Un objet JSON sur une ligne, clés dans l'ordre où on les ajoute.
class objet_json {
public:
    objet_json& champ(const char* nom, long long valeur) {
        cle(nom);
        texte_ << valeur;
        return *this;
    }
    template <typename Conteneur>
    objet_json& liste(const char* nom, const Conteneur& valeurs) {
        cle(nom);
        texte_ << '[';
        bool premier = true;
        for (const auto& v : valeurs) {
            if (!premier) texte_ << ", ";
            premier = false;
            texte_ << static_cast<long long>(v);
        }
        texte_ << ']';
        return *this;
    }
    objet_json& brut(const char* nom, const std::string& json) {
        cle(nom);
        texte_ << json;
        return *this;
    }
    std::string fin() const { return texte_.str() + "}"; }

private:
    void cle(const char* nom) {
        texte_ << (vide_ ? "{" : ", ") << '"' << nom << "\": ";
        vide_ = false;
    }
    std::ostringstream texte_;
    bool vide_ = true;
};

std::string json(const vehicule& c) {
    return objet_json()
        .champ("numero", c.numero).champ("abscisse", c.abscisse).champ("ordonnee", c.ordonnee)
        .champ("direction", c.direction).champ("direction_entree", c.direction_entree)
        .champ("niveau_priorite", c.niveau_priorite).champ("etape_depart", c.etape_depart)
        .champ("etape_arrivee", c.etape_arrivee).champ("tour_deplacement", c.tour_deplacement)
        .champ("tour_sortie", c.tour_sortie).champ("distance", c.distance)
        .champ("attente_vitesse", c.attente_vitesse)
        .fin();
}

std::string json(const vehicule_tc& v, bool est_bus) {
    objet_json o;
    o.champ("numero", v.numero).champ("abscisse", v.abscisse).champ("ordonnee", v.ordonnee)
        .champ("num_ligne", v.num_ligne).champ("direction", v.direction).champ("direction_entree", v.direction_entree)
        .champ("direction_entree_precedente", v.direction_entree_precedente).champ("dernier_arret", v.dernier_arret)
        .champ("prochain_arret", v.prochain_arret).champ("nb_personnes", v.nb_personnes)
        .champ("tour_deplacement", v.tour_deplacement);
    if (est_bus) o.champ("tour_sortie_depot", v.tour_sortie_depot);
    o.champ("tour_arrivee_arret", v.tour_arrivee_arret).champ("tour_depart_arret", v.tour_depart_arret)
        .champ("distance", v.distance).champ("distance_depuis_arret", v.distance_depuis_arret)
        .champ("attente_vitesse", v.attente_vitesse);
    return o.fin();
}

std::string json(const pieton& p) {
    return objet_json()
        .champ("numero", p.numero).champ("abscisse", p.abscisse).champ("ordonnee", p.ordonnee)
        .champ("direction", p.direction).champ("demi_case", p.demi_case).champ("num_arret_bus", p.num_arret_bus)
        .champ("num_arret_tram", p.num_arret_tram).champ("num_bus", p.num_bus).champ("num_tram", p.num_tram)
        .champ("tour_deplacement", p.tour_deplacement).champ("tour_affichage", p.tour_affichage)
        .champ("tour_arrivee_arret_bus", p.tour_arrivee_arret_bus)
        .champ("tour_arrivee_arret_tram", p.tour_arrivee_arret_tram).champ("distance", p.distance)
        .champ("vers_passage_pietons", p.vers_passage_pietons).champ("vers_arret_bus", p.vers_arret_bus)
        .champ("attend_bus", p.attend_bus).champ("vers_arret_tram", p.vers_arret_tram)
        .champ("attend_tram", p.attend_tram).champ("arret_demande", p.arret_demande)
        .fin();
}

std::string json(const feu& f) {
    return objet_json()
        .champ("numero", f.numero).champ("abscisse", f.abscisse).champ("ordonnee", f.ordonnee)
        .champ("direction", f.direction).champ("etat", f.etat).champ("etat_suivant", f.etat_suivant)
        .champ("tour_evenement", f.tour_evenement).champ("vert_demande", f.vert_demande)
        .champ("rouges_atteints", f.rouges_atteints).champ("rouge_demande", f.rouge_demande)
        .champ("tour_donne", f.tour_donne).liste("prochains_verts", f.prochains_verts)
        .liste("feux_rouges_requis", f.feux_rouges_requis)
        .fin();
}

template <typename Tableau, typename Ecrire>
std::string tableau_json(const Tableau& elements, Ecrire ecrire) {
    std::string texte = "[";
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i) texte += ",\n  ";
        else texte += "\n  ";
        texte += ecrire(elements[i]);
    }
    return texte + (elements.empty() ? "]" : "\n]");
}

std::string etat_final(const ormelune& r) {
    return objet_json()
               .champ("tour", r.tour).champ("nb_deplaces", r.nb_deplaces).champ("nb_arrives", r.nb_arrives)
               .champ("nb_sortis", r.nb_sortis).champ("cumul_distance", r.cumul_distance)
               .champ("cumul_duree", r.cumul_duree)
               .brut("vehicules", tableau_json(r.vehicules, [](const vehicule& c) { return json(c); }))
               .brut("bus", tableau_json(r.les_bus, [](const bus& b) { return json(b, true); }))
               .brut("trams", tableau_json(r.trams, [](const tram& t) { return json(t, false); }))
               .brut("pietons", tableau_json(r.pietons, [](const pieton& p) { return json(p); }))
               .brut("feux", tableau_json(r.feux, [](const feu& f) { return json(f); }))
               .brut("depot", objet_json()
                                  .champ("abscisse", r.depot.abscisse)
                                  .champ("ordonnee", r.depot.ordonnee)
                                  .champ("nb_bus_sortis", r.depot.nb_bus_sortis)
                                  .fin())
               .fin() +
           "\n";
}

bool lire_nombre(const std::string& texte, long long& valeur) {
    if (texte.empty()) return false;
    std::size_t fin = 0;
    try {
        valeur = std::stoll(texte, &fin);
    } catch (const std::exception&) {
        return false;
    }
    return fin == texte.size() && valeur >= 0;
}

void ecrire_echec(const resultat_demarrage& r, std::ostream& erreurs) {
    if (!r.texte_etat.empty()) erreurs << r.texte_etat << "\n";
    if (!r.message.texte.empty()) erreurs << r.message.titre << " : " << r.message.texte << "\n";
}

}  // namespace

int commande_simuler(const arguments& args, std::ostream& sortie, std::ostream& erreurs) {
    std::string chemin;
    std::string chemin_trace;
    std::string chemin_etat;
    std::string dossier_statistiques;
    long long nb_tours_max = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool a_valeur = i + 1 < args.size();
        if (a == "--tours" && a_valeur) {
            if (!lire_nombre(args[++i], nb_tours_max)) {
                erreurs << "Nombre de tours incorrect : " << args[i] << "\n" << USAGE;
                return SORTIE_USAGE;
            }
        } else if (a == "--trace" && a_valeur) {
            chemin_trace = args[++i];
        } else if (a == "--etat-final" && a_valeur) {
            chemin_etat = args[++i];
        } else if (a == "--statistiques" && a_valeur) {
            dossier_statistiques = args[++i];
        } else if (chemin.empty() && !a.starts_with("--")) {
            chemin = a;
        } else {
            erreurs << USAGE;
            return SORTIE_USAGE;
        }
    }
    if (chemin.empty()) {
        erreurs << USAGE;
        return SORTIE_USAGE;
    }
    const auto reseau = charger_reseau(chemin, erreurs);
    if (!reseau) return SORTIE_USAGE;

    std::ofstream trace;
    if (!chemin_trace.empty()) {
        trace.open(chemin_trace, std::ios::binary | std::ios::trunc);
        if (!trace) {
            erreurs << "Impossible de créer le fichier " << chemin_trace << "\n";
            return SORTIE_USAGE;
        }
    }

    statistiques_csv statistiques;
    if (!dossier_statistiques.empty() && !statistiques.preparer(dossier_statistiques, erreurs)) return SORTIE_USAGE;

    resultat_demarrage r = preparer_partie(*reseau);
    if (r.reussi) r = commencer_historique(*reseau);
    if (!r.reussi) {
        ecrire_echec(r, erreurs);
        return SORTIE_ECHEC;
    }

    const bool progression = isatty(STDERR_FILENO) != 0;
    for (long long n = 0; n < nb_tours_max && reseau->nb_arrives < reseau->nb_vehicules; ++n) {
        const int tour = reseau->tour;
        executer_tour(*reseau);
        if (!dossier_statistiques.empty()) statistiques.relever(*reseau, tour);
        if (trace.is_open())
            trace << "{\"tour\": " << tour << ", \"deplaces\": " << reseau->nb_deplaces << ", \"arrives\": "
                  << reseau->nb_arrives << ", \"sortis\": " << reseau->nb_sortis << "}\n";
        if (progression && n % 64 == 0)
            erreurs << "\rTour " << reseau->tour << " : " << reseau->nb_arrives << "/" << reseau->nb_vehicules
                    << " véhicules arrivés" << std::flush;
    }
    if (progression) erreurs << "\r\033[K" << std::flush;

    if (trace.is_open()) {
        trace.close();
        if (!trace) {
            erreurs << "Erreur d'écriture du fichier " << chemin_trace << "\n";
            return SORTIE_USAGE;
        }
    }
    if (!chemin_etat.empty()) {
        std::ofstream etat(chemin_etat, std::ios::binary | std::ios::trunc);
        etat << etat_final(*reseau);
        etat.close();
        if (!etat) {
            erreurs << "Impossible de créer le fichier " << chemin_etat << "\n";
            return SORTIE_USAGE;
        }
    }
    if (!dossier_statistiques.empty() && !statistiques.ecrire(*reseau, erreurs)) return SORTIE_USAGE;
    sortie << texte_bilan(*reseau) << "\n";
    return SORTIE_SUCCES;
}

}  // namespace ormelune_cli
