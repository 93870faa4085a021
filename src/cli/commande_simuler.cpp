// simuler : prépare la partie comme le démarrage de la fenêtre, puis exécute les tours
// jusqu'à l'arrivée de toutes les voitures, jusqu'au nombre de tours demandé ou jusqu'au blocage.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <ostream>

#include "cli/commandes.hpp"
#include "cli/etude.hpp"
#include "cli/partie.hpp"
#include "cli/statistiques_csv.hpp"
#include "engine/bilan.hpp"
#include "version.hpp"
#include "vue/parties.hpp"

namespace ormelune_cli {

using namespace ormelune_core;
using json = nlohmann::ordered_json;

namespace {

// The json alias is ordered_json, so keys come out in the order written here; moving a line
// changes the text of the file.
json en_json(const vehicule& c) {
    return {{"numero", c.numero},
            {"abscisse", c.abscisse},
            {"ordonnee", c.ordonnee},
            {"direction", c.direction},
            {"direction_entree", c.direction_entree},
            {"niveau_priorite", c.niveau_priorite},
            {"etape_depart", c.etape_depart},
            {"etape_arrivee", c.etape_arrivee},
            {"tour_deplacement", c.tour_deplacement},
            {"tour_sortie", c.tour_sortie},
            {"distance", c.distance},
            {"attente_vitesse", c.attente_vitesse}};
}

// Serves buses and trams alike. The object is built in steps because one key depends on est_bus,
// and insertion order is output order.
json en_json(const vehicule_tc& v, bool est_bus) {
    json o = {{"numero", v.numero},
              {"abscisse", v.abscisse},
              {"ordonnee", v.ordonnee},
              {"num_ligne", v.num_ligne},
              {"direction", v.direction},
              {"direction_entree", v.direction_entree},
              {"direction_entree_precedente", v.direction_entree_precedente},
              {"dernier_arret", v.dernier_arret},
              {"prochain_arret", v.prochain_arret},
              {"nb_personnes", v.nb_personnes},
              {"tour_deplacement", v.tour_deplacement}};
    // Only buses get this key, placed between tour_deplacement and tour_arrivee_arret; for a tram
    // it is absent rather than null.
    if (est_bus) o["tour_sortie_depot"] = v.tour_sortie_depot;
    o["tour_arrivee_arret"] = v.tour_arrivee_arret;
    o["tour_depart_arret"] = v.tour_depart_arret;
    o["distance"] = v.distance;
    o["distance_depuis_arret"] = v.distance_depuis_arret;
    o["attente_vitesse"] = v.attente_vitesse;
    return o;
}

json en_json(const pieton& p) {
    return {{"numero", p.numero},
            {"abscisse", p.abscisse},
            {"ordonnee", p.ordonnee},
            {"direction", p.direction},
            {"demi_case", p.demi_case},
            {"num_arret_bus", p.num_arret_bus},
            {"num_arret_tram", p.num_arret_tram},
            {"num_bus", p.num_bus},
            {"num_tram", p.num_tram},
            {"tour_deplacement", p.tour_deplacement},
            {"tour_affichage", p.tour_affichage},
            {"tour_arrivee_arret_bus", p.tour_arrivee_arret_bus},
            {"tour_arrivee_arret_tram", p.tour_arrivee_arret_tram},
            {"distance", p.distance},
            {"vers_passage_pietons", p.vers_passage_pietons},
            {"vers_arret_bus", p.vers_arret_bus},
            {"attend_bus", p.attend_bus},
            {"vers_arret_tram", p.vers_arret_tram},
            {"attend_tram", p.attend_tram},
            {"arret_demande", p.arret_demande}};
}

json en_json(const feu& f) {
    return {{"numero", f.numero},
            {"abscisse", f.abscisse},
            {"ordonnee", f.ordonnee},
            {"direction", f.direction},
            {"etat", f.etat},
            {"etat_suivant", f.etat_suivant},
            {"tour_evenement", f.tour_evenement},
            {"vert_demande", f.vert_demande},
            {"rouges_atteints", f.rouges_atteints},
            {"rouge_demande", f.rouge_demande},
            {"tour_donne", f.tour_donne},
            {"prochains_verts", f.prochains_verts},
            {"feux_rouges_requis", f.feux_rouges_requis}};
}

// Converts a vector element by element, keeping its order. Starting from json::array() makes an
// empty vector come out as [] and not null. The conversion is passed as a lambda because en_json
// is overloaded and its bare name could not be deduced as a template argument.
template <typename Element, typename Conversion>
json tableau(const std::vector<Element>& elements, Conversion convertir) {
    json t = json::array();
    for (const Element& e : elements) t.push_back(convertir(e));
    return t;
}

// Takes the state as it stands at the time of the call, so it is meant for a network whose game
// has ended. Buses and trams share one en_json and differ only by the flag their lambda passes.
json etat_final(const ormelune& r) {
    return {{"tour", r.tour},
            {"nb_deplaces", r.nb_deplaces},
            {"nb_arrives", r.nb_arrives},
            {"nb_sortis", r.nb_sortis},
            {"cumul_distance", r.cumul_distance},
            {"cumul_duree", r.cumul_duree},
            {"vehicules", tableau(r.vehicules, [](const vehicule& c) { return en_json(c); })},
            {"bus", tableau(r.les_bus, [](const bus& b) { return en_json(b, true); })},
            {"trams", tableau(r.trams, [](const tram& t) { return en_json(t, false); })},
            {"pietons", tableau(r.pietons, [](const pieton& p) { return en_json(p); })},
            {"feux", tableau(r.feux, [](const feu& f) { return en_json(f); })},
            {"depot",
             {{"abscisse", r.depot.abscisse}, {"ordonnee", r.depot.ordonnee}, {"nb_bus_sortis", r.depot.nb_bus_sortis}}}};
}

// Une ligne par tour joué : les compteurs à la fin du tour, sous les noms de l'état final, le numéro du tour au début.
json ligne_trace(const ormelune& r, int tour) {
    return {{"tour", tour}, {"nb_deplaces", r.nb_deplaces}, {"nb_arrives", r.nb_arrives}, {"nb_sortis", r.nb_sortis}};
}

// Ce qui permet de refaire la partie et de la citer : programme, date, commande, réseau et son
// empreinte, graine, chaque paramètre tel que la partie l'a joué, et son bilan.
json metadonnees(const ormelune& r, const arguments& args, const std::string& chemin, const std::string& empreinte,
                 const reglages_partie& reglages, std::string_view fin, const std::string& raison) {
    // The command is kept as a list, one entry per argument, so a path containing spaces remains a
    // single entry.
    std::vector<std::string> commande{nom_programme(), "simuler"};
    commande.insert(commande.end(), args.begin(), args.end());
    json parametres = json::object();
    // Values and names are matched by position: valeurs[i] belongs to PARAMETRES_PARTIE[i], so
    // both must keep the same order.
    const ormelune_vue::valeurs_parametres valeurs = ormelune_vue::lire_parametres_partie(r);
    for (std::size_t i = 0; i < valeurs.size(); ++i)
        parametres[std::string(ormelune_vue::PARAMETRES_PARTIE[i].nom)] = valeurs[i];
    json bilan = json::object();
    const std::vector<std::string> chiffres = chiffres_bilan(r);
    // Column names and figures are also paired by position, and the loop stops at the end of the
    // shorter list, so neither one is read past its end.
    for (std::size_t i = 0; i < ormelune_vue::COLONNES_BILAN.size() && i < chiffres.size(); ++i)
        bilan[std::string(ormelune_vue::COLONNES_BILAN[i])] = chiffre_json(chiffres[i]);
    // The largest uint64_t stands for a game without a turn limit and is written as null; any
    // other limit is written as a number.
    return {{"programme", "ormelune-sim " + std::string(VERSION)},
            {"date", date_utc()},
            {"commande", commande},
            {"reseau", {{"chemin", chemin}, {"sha256", empreinte}}},
            {"graine", reglages.graine},
            {"tours", reglages.nb_tours_max == std::numeric_limits<uint64_t>::max() ? json(nullptr)
                                                                                    : json(reglages.nb_tours_max)},
            {"blocage", reglages.blocage},
            {"parametres", parametres},
            {"fin", fin},
            {"raison", raison},
            {"bilan", bilan}};
}

}  // namespace

// Checks come first, from the cheapest to the dearest: options, network, parameter values, then
// output files. The game runs next and changes the network in place; the final state, metadata and
// summary are all read from that same network afterwards.
int commande_simuler(const arguments& args, std::ostream& sortie, std::ostream& erreurs) {
    CLI::App app;
    std::string chemin;
    std::string chemin_trace;
    std::string chemin_etat;
    std::vector<std::string> parametres;
    reglages_partie reglages;
    // Integer options are first gathered as text and reach reglages only when convertir is called,
    // so reglages must not be relied on before that.
    options_entieres nombres;
    app.add_option("reseau", chemin)->required();
    // The upper bound is that of int64_t, so a limit typed by the user can never equal the
    // uint64_t maximum that metadonnees reads as no limit.
    nombres.ajouter(app, "--tours", reglages.nb_tours_max, 0, std::numeric_limits<int64_t>::max(),
                    "Nombre de tours incorrect");
    app.add_option("--trace", chemin_trace);
    app.add_option("--etat-final", chemin_etat);
    std::string dossier_statistiques;
    app.add_option("--statistiques", dossier_statistiques);
    // Inside this function the name hides the en_json conversions above, which are reached only
    // through etat_final.
    bool en_json = false;
    app.add_flag("--json", en_json);
    std::string texte_format = "tableur";
    app.add_option("--format", texte_format);
    declarer_options_partie(app, nombres, reglages, parametres);
    if (const auto fin = analyser(app, args, "simuler", sortie, erreurs)) return *fin;
    if (!nombres.convertir("simuler", erreurs)) return SORTIE_USAGE;
    if (!lire_parametres(parametres, false, reglages, erreurs)) return SORTIE_USAGE;
    format_tableau format = format_tableau::tableur;
    // lire_format also knows jsonl, which this command does not offer, so it is refused with the
    // same message as an unknown format.
    if (!lire_format(texte_format, format) || format == format_tableau::jsonl) {
        erreurs << "Format inconnu : " << texte_format << " (tableur ou simple)\n";
        ecrire_usage("simuler", erreurs);
        return SORTIE_USAGE;
    }

    std::string empreinte;
    const auto reseau = charger_reseau(chemin, erreurs, &empreinte);
    if (!reseau) return SORTIE_USAGE;
    // This needs the loaded network as well as the settings, so it cannot be done along with the
    // parsing of the options.
    if (!valeurs_acceptees(*reseau, reglages, erreurs)) return SORTIE_USAGE;

    std::ofstream trace;
    // The trace is opened before the game so that a bad path is refused at once and not after a
    // long run. An existing file is emptied at this point.
    if (!chemin_trace.empty()) {
        trace.open(chemin_trace, std::ios::binary | std::ios::trunc);
        if (!trace) {
            erreur_fichier(erreurs, chemin_trace, "Impossible de créer le fichier");
            return SORTIE_USAGE;
        }
    }

    statistiques_csv statistiques;
    if (!dossier_statistiques.empty() && !statistiques.preparer(dossier_statistiques, erreurs)) return SORTIE_USAGE;

    // Progress is shown only when the error stream is a terminal, which keeps carriage returns out
    // of redirected logs.
    const bool progression = isatty(STDERR_FILENO) != 0;
    long long nb_joues = 0;
    // The callback receives the turn number separately from the network, whose own counter may
    // already have moved on. Statistics and trace take every call, while the display is thinned
    // out.
    const issue_partie issue = jouer_partie(*reseau, reglages, [&](const ormelune& r, int tour) {
        if (!dossier_statistiques.empty()) statistiques.relever(r, tour);
        if (trace.is_open()) trace << ligne_trace(r, tour).dump() << "\n";
        // The counter grows only when progress is shown; the display is refreshed on calls 1, 65,
        // 129 and so on.
        if (progression && nb_joues++ % 64 == 0)
            erreurs << "\rTour " << r.tour << " : " << r.nb_arrives << "/" << r.nb_vehicules << " véhicules arrivés"
                    << std::flush;
    });
    // Returns to the start of the line and clears it, so that later messages do not land on
    // leftover progress text.
    if (progression) erreurs << "\r\033[K" << std::flush;
    // A game that did not start has no summary or final state to write; only the reason is given.
    if (issue.fin == fin_partie::non_demarree) {
        erreurs << issue.echec;
        return SORTIE_ECHEC;
    }

    if (trace.is_open()) {
        // A stream remembers an earlier failed write, and closing pushes out what is still
        // buffered, so this one test covers all the lines of the game.
        trace.close();
        if (!trace) {
            erreur_fichier(erreurs, chemin_trace, "Erreur d'écriture du fichier");
            return SORTIE_USAGE;
        }
    }
    if (!chemin_etat.empty()) {
        std::ofstream etat(chemin_etat, std::ios::binary | std::ios::trunc);
        etat << etat_final(*reseau).dump() << "\n";
        etat.close();
        // A single test after closing covers opening, writing and closing, since a stream that
        // failed to open ignores the writes and stays in error.
        if (!etat) {
            erreur_fichier(erreurs, chemin_etat, "Impossible de créer le fichier");
            return SORTIE_USAGE;
        }
    }
    // Une partie coupée par --tours avant la dernière arrivée n'est pas une partie finie : le statut le dit.
    std::string_view fin = FIN_TERMINEE;
    // Stays empty for a game that ran to its end; the last lines of the function rely on that to
    // know whether there is anything to report.
    std::string raison;
    int statut = SORTIE_SUCCES;
    // A blocked or cut game still writes its statistics and summary below; only the label, the
    // reason and the status change.
    if (issue.fin == fin_partie::bloquee) {
        fin = FIN_BLOQUEE;
        raison = texte_blocage(reseau->tour);
        statut = SORTIE_BLOQUEE;
    } else if (issue.fin == fin_partie::limite_atteinte) {
        fin = FIN_LIMITEE;
        // With --tours 500 and 12 vehicles arrived out of 40, the text reads: Partie arrêtée par
        // la limite de 500 tours : 12 véhicules arrivés sur 40.
        raison = "Partie arrêtée par la limite de " + std::to_string(reglages.nb_tours_max) + " tours : " +
                 std::to_string(reseau->nb_arrives) + " véhicules arrivés sur " + std::to_string(reseau->nb_vehicules);
        statut = SORTIE_LIMITEE;
    }
    // Built once and used for both partie.json and --json, so the two carry the same date and
    // figures.
    const json meta = metadonnees(*reseau, args, chemin, empreinte, reglages, fin, raison);
    if (!dossier_statistiques.empty()) {
        if (!statistiques.ecrire(*reseau, erreurs, format == format_tableau::simple)) return SORTIE_USAGE;
        const std::filesystem::path fichier = std::filesystem::path(dossier_statistiques) / "partie.json";
        if (!ecrire_fichier(fichier, meta.dump(2) + "\n", erreurs)) return SORTIE_USAGE;
    }
    // The output holds either the JSON or the readable summary, never both. The reason goes to the
    // error stream, which leaves the JSON readable by another program.
    if (en_json) sortie << meta.dump(2) << "\n";
    else sortie << texte_bilan(*reseau) << "\n";
    if (!raison.empty()) erreurs << raison << "\n";
    return statut;
}

}  // namespace ormelune_cli
