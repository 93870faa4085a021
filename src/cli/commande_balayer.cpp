// balayer : joue le réseau pour chaque combinaison de valeurs des paramètres et chaque graine,
// chaque partie dans son propre processus, autant à la fois que de cœurs ; ou écrit le plan de
// ces parties, une ligne de commande chacune, pour les répartir sur plusieurs machines.
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <ostream>
#include <system_error>
#include <thread>

#include "cli/commandes.hpp"
#include "cli/partie.hpp"
#include "cli/resultats.hpp"
#include "engine/bilan.hpp"
#include "engine/validation.hpp"
#include "files/fichier_reseau.hpp"

namespace ormelune_cli {

using namespace ormelune_core;
namespace fs = std::filesystem;

namespace {

// Au-delà, un balayage n'est plus une étude mais une faute de frappe.
constexpr uint64_t NB_MAX_PARTIES = 100000;

struct balayage {
    std::string chemin;
    std::string chemin_absolu;  // la colonne reseau, comme la fenêtre l'écrit
    std::vector<std::string> textes_parametres;
    reglages_partie reglages;
    uint64_t nb_graines = 1;
    fs::path dossier;
    // Toutes les colonnes du tableau des parties de la fenêtre : reseau et chaque paramètre.
    bool tous_parametres = false;
    std::vector<combinaison> combinaisons;
    int largeur = 4;

    uint64_t nombre() const { return combinaisons.size() * nb_graines; }
    // Les graines varient le plus vite : les parties d'une même combinaison se suivent.
    const combinaison& valeurs(uint64_t numero) const { return combinaisons[(numero - 1) / nb_graines]; }
    uint64_t graine(uint64_t numero) const { return reglages.graine + (numero - 1) % nb_graines; }
};

unsigned nombre_de_coeurs() {
    cpu_set_t ensemble;
    if (sched_getaffinity(0, sizeof ensemble, &ensemble) == 0 && CPU_COUNT(&ensemble) > 0)
        return unsigned(CPU_COUNT(&ensemble));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Un argument tel que le shell le relit : entre apostrophes dès qu'il contient autre chose que
// des caractères sans effet.
std::string cite(const std::string& texte) {
    const bool simple = !texte.empty() && texte.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                                   "0123456789_./=,:+-@%") == std::string::npos;
    if (simple) return texte;
    std::string cite = "'";
    for (const char c : texte) cite += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return cite + "'";
}

std::string ligne_plan(const balayage& b, uint64_t numero) {
    std::string ligne = cite(nom_programme()) + " balayer " + cite(b.chemin);
    for (const std::string& p : b.textes_parametres) ligne += " --parametre " + cite(p);
    ligne += " --graines " + std::to_string(b.nb_graines) + " --graine " + std::to_string(b.reglages.graine) +
             " --blocage " + std::to_string(b.reglages.blocage) + " --sortie " + cite(b.dossier.string()) +
             " --partie " + std::to_string(numero);
    if (b.tous_parametres) ligne += " --tous-parametres";
    return ligne;
}

// Écrit d'abord dans un fichier voisin puis le renomme : une partie interrompue ne laisse pas de ligne à moitié écrite.
bool ecrire_fichier(const fs::path& chemin, const std::string& contenu, std::ostream& erreurs) {
    fs::path provisoire = chemin;
    provisoire += ".tmp";
    {
        std::ofstream f(provisoire, std::ios::binary | std::ios::trunc);
        if (!f) {
            erreur_fichier(erreurs, provisoire.string(), "Impossible de créer le fichier");
            return false;
        }
        f << contenu;
        f.close();
        if (!f) {
            erreur_fichier(erreurs, provisoire.string(), "Erreur d'écriture du fichier");
            return false;
        }
    }
    std::error_code erreur;
    fs::rename(provisoire, chemin, erreur);
    if (erreur) {
        erreur_fichier(erreurs, chemin.string(), "Impossible de créer le fichier");
        return false;
    }
    return true;
}

bool creer_dossiers(const fs::path& dossier, std::ostream& erreurs) {
    for (const fs::path& d : {dossier / DOSSIER_PARTIES, dossier / DOSSIER_BILANS}) {
        // Les lignes d'un plan qui tournent en même temps le créent peut-être au même instant :
        // seul compte qu'il existe ensuite.
        std::error_code erreur;
        fs::create_directories(d, erreur);
        if (!fs::is_directory(d, erreur)) {
            erreur_fichier(erreurs, d.string(), "Impossible de créer le dossier");
            return false;
        }
    }
    return true;
}

// Les lignes et bilans d'un balayage précédent dans le même dossier fausseraient le tableau.
void effacer_parties_precedentes(const fs::path& dossier) {
    for (const char* sous_dossier : {DOSSIER_PARTIES, DOSSIER_BILANS}) {
        std::error_code erreur;
        for (fs::directory_iterator it(dossier / sous_dossier, erreur), fin; !erreur && it != fin; it.increment(erreur)) {
            const std::string nom = it->path().stem().string();
            if (!nom.empty() && nom.find_first_not_of("0123456789") == std::string::npos) fs::remove(it->path(), erreur);
        }
    }
}

// Joue la partie « numero » sur ce réseau, qu'elle modifie, et écrit son bilan puis sa ligne.
int jouer_et_ecrire(ormelune& reseau, const balayage& b, uint64_t numero, std::ostream& erreurs) {
    reglages_partie reglages = b.reglages;
    reglages.valeurs = b.valeurs(numero);
    reglages.graine = b.graine(numero);
    const issue_partie issue = jouer_partie(reseau, reglages);
    ligne_partie ligne{numero, reglages.valeurs, reglages.graine, issue.fin, {}};
    std::string bilan = issue.echec;
    if (issue.fin != fin_partie::non_demarree) {
        ligne.chiffres = chiffres_bilan(reseau);
        bilan = texte_bilan(reseau) + "\n";
        if (issue.fin == fin_partie::bloquee) bilan += texte_blocage(reseau.tour) + "\n";
    }
    // Les paramètres sont relus sur le réseau joué : ceux que la partie a reçus et tous les autres.
    const std::string tableau =
        b.tous_parametres
            ? tableau_partie(ormelune_vue::ligne_tableau_parties{
                  numero, b.chemin_absolu, ligne.graine, ormelune_vue::lire_parametres_partie(reseau), ligne.chiffres,
                  std::string(texte_fin(issue.fin))})
            : tableau_partie(b.reglages.parametres, ligne);
    if (!ecrire_fichier(fichier_bilan(b.dossier, numero, b.largeur), bilan, erreurs) ||
        !ecrire_fichier(fichier_ligne(b.dossier, numero, b.largeur), tableau, erreurs))
        return SORTIE_USAGE;
    switch (issue.fin) {
    case fin_partie::non_demarree: return SORTIE_ECHEC;
    case fin_partie::bloquee: return SORTIE_BLOQUEE;
    default: return SORTIE_SUCCES;
    }
}

// Ce qu'une partie qui ne s'est pas terminée normalement laisse dire : sa dernière ligne de bilan.
std::string raison_partie(const balayage& b, uint64_t numero) {
    std::ifstream f(fichier_bilan(b.dossier, numero, b.largeur), std::ios::binary);
    std::string derniere;
    for (std::string ligne; std::getline(f, ligne);)
        if (!ligne.empty()) derniere = ligne;
    return derniere;
}

std::string duree(std::chrono::steady_clock::duration d) {
    const long long s = std::chrono::duration_cast<std::chrono::seconds>(d).count();
    char texte[32];
    std::snprintf(texte, sizeof texte, "%lld:%02lld", s / 60, s % 60);
    return texte;
}

class barre_progression {
public:
    barre_progression(uint64_t total, std::ostream& flux, bool active)
        : total_(total), flux_(flux), active_(active), debut_(std::chrono::steady_clock::now()) {}

    void afficher(uint64_t finies) const {
        if (!active_) return;
        constexpr uint64_t largeur = 30;
        const uint64_t pleines = finies * largeur / total_;
        const auto ecoule = std::chrono::steady_clock::now() - debut_;
        std::string texte = "\r[" + std::string(pleines, '#') + std::string(largeur - pleines, '.') + "] " +
                            std::to_string(finies) + "/" + std::to_string(total_) + " parties, " + duree(ecoule);
        if (finies > 0 && finies < total_) texte += ", reste environ " + duree(ecoule * (total_ - finies) / finies);
        flux_ << texte << "\033[K" << std::flush;
    }
    void effacer() const {
        if (active_) flux_ << "\r\033[K" << std::flush;
    }
    void ecrire(const std::string& ligne) const {
        effacer();
        flux_ << ligne << "\n";
    }

private:
    uint64_t total_;
    std::ostream& flux_;
    bool active_;
    std::chrono::steady_clock::time_point debut_;
};

// Toutes les parties, chacune dans un processus fils qui hérite du réseau lu une fois : le fils
// le modifie à sa guise, le père le garde intact pour la suivante.
int jouer_tout(ormelune& reseau, const balayage& b, uint64_t nb_processus, std::ostream& sortie,
               std::ostream& erreurs) {
    effacer_parties_precedentes(b.dossier);
    const uint64_t total = b.nombre();
    const barre_progression barre(total, erreurs, isatty(STDERR_FILENO) != 0);
    std::map<pid_t, uint64_t> en_cours;
    uint64_t suivante = 1;
    uint64_t finies = 0;
    int statut_final = SORTIE_SUCCES;
    barre.afficher(0);
    while (finies < total) {
        while (en_cours.size() < nb_processus && suivante <= total) {
            sortie.flush();
            erreurs.flush();
            const pid_t fils = fork();
            if (fils == 0) _exit(jouer_et_ecrire(reseau, b, suivante, erreurs));
            if (fils < 0) {
                if (!en_cours.empty()) break;  // on attend qu'un processus se libère
                barre.ecrire("Impossible de lancer un processus : " + std::string(std::strerror(errno)));
                return SORTIE_ECHEC;
            }
            en_cours[fils] = suivante++;
        }
        int etat = 0;
        const pid_t fils = waitpid(-1, &etat, 0);
        if (fils < 0) {
            if (errno == EINTR) continue;
            break;
        }
        const auto place = en_cours.find(fils);
        if (place == en_cours.end()) continue;
        const uint64_t numero = place->second;
        en_cours.erase(place);
        ++finies;
        const int code = WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
        if (code == SORTIE_BLOQUEE) {
            barre.ecrire("Partie " + std::to_string(numero) + " : " + raison_partie(b, numero));
            if (statut_final == SORTIE_SUCCES) statut_final = SORTIE_BLOQUEE;
        } else if (code == SORTIE_ECHEC) {
            barre.ecrire("Partie " + std::to_string(numero) + " : " + raison_partie(b, numero));
            statut_final = SORTIE_ECHEC;
        } else if (code != SORTIE_SUCCES) {
            barre.ecrire("Partie " + std::to_string(numero) + " : arrêtée " +
                         (WIFSIGNALED(etat) ? "par le signal " + std::to_string(WTERMSIG(etat))
                                            : "avec le statut " + std::to_string(code)));
            statut_final = SORTIE_ECHEC;
        }
        barre.afficher(finies);
    }
    barre.effacer();

    std::string tableau;
    if (!rassembler_parties({b.dossier}, tableau, erreurs)) statut_final = SORTIE_ECHEC;
    if (!tableau.empty() && !ecrire_fichier(b.dossier / FICHIER_RESULTATS, tableau, erreurs)) statut_final = SORTIE_ECHEC;
    return statut_final;
}

}  // namespace

int commande_balayer(const arguments& args, std::ostream& sortie, std::ostream& erreurs) {
    CLI::App app;
    balayage b;
    std::string dossier;
    bool plan = false;
    uint64_t nb_processus = nombre_de_coeurs();
    uint64_t partie = 0;
    options_entieres nombres;
    app.add_option("reseau", b.chemin)->required();
    app.add_option("--sortie", dossier)->required();
    app.add_flag("--plan", plan);
    app.add_flag("--tous-parametres", b.tous_parametres);
    declarer_options_partie(app, nombres, b.reglages, b.textes_parametres);
    nombres.ajouter(app, "--graines", b.nb_graines, 1, NB_MAX_PARTIES, "Nombre de graines incorrect");
    nombres.ajouter(app, "-j,--processus", nb_processus, 1, 4096, "Nombre de processus incorrect");
    nombres.ajouter(app, "--partie", partie, 1, NB_MAX_PARTIES, "Numéro de partie incorrect");
    if (const auto fin = analyser(app, args, "balayer", sortie, erreurs)) return *fin;
    if (!nombres.convertir("balayer", erreurs)) return SORTIE_USAGE;
    if (plan && partie != 0) {
        erreurs << "Options incompatibles : --plan et --partie\n";
        ecrire_usage("balayer", erreurs);
        return SORTIE_USAGE;
    }
    if (!lire_parametres(b.textes_parametres, true, b.reglages, erreurs)) return SORTIE_USAGE;
    b.dossier = dossier;
    std::error_code erreur_chemin;
    const fs::path absolu = fs::absolute(b.chemin, erreur_chemin);
    b.chemin_absolu = (erreur_chemin ? fs::path(b.chemin) : absolu).lexically_normal().string();

    // Tout ce qui peut être refusé l'est avant la première partie.
    const auto reseau = charger_reseau(b.chemin, erreurs);
    if (!reseau) return SORTIE_USAGE;
    if (!valeurs_acceptees(*reseau, b.reglages, erreurs)) return SORTIE_USAGE;
    const std::size_t nb_combinaisons = nombre_combinaisons(b.reglages.parametres, NB_MAX_PARTIES);
    if (nb_combinaisons * b.nb_graines > NB_MAX_PARTIES) {
        erreurs << "Trop de parties : au plus " << NB_MAX_PARTIES << ".\n";
        return SORTIE_USAGE;
    }
    b.combinaisons = combinaisons(b.reglages.parametres);
    if (b.graine(b.nombre()) < b.reglages.graine) {
        erreurs << "Graine incorrecte : " << b.reglages.graine << "\n";
        return SORTIE_USAGE;
    }
    if (partie > b.nombre()) {
        erreurs << "Numéro de partie incorrect : " << partie << " (le balayage en a " << b.nombre() << ")\n";
        return SORTIE_USAGE;
    }
    b.largeur = std::max(4, int(std::to_string(b.nombre()).size()));
    {
        // La validation peut retoucher le réseau : elle se fait sur une seconde lecture.
        const auto essai = charger_reseau(b.chemin, erreurs);
        if (!essai) return SORTIE_USAGE;
        const resultat_validation validation = verifier_reseau(*essai);
        if (!validation.correct) {
            erreurs << validation.message << "\n";
            return SORTIE_ECHEC;
        }
    }

    if (plan) {
        for (uint64_t k = 1; k <= b.nombre(); ++k) sortie << ligne_plan(b, k) << "\n";
        return SORTIE_SUCCES;
    }
    if (!creer_dossiers(b.dossier, erreurs)) return SORTIE_USAGE;
    if (partie != 0) {
        const int statut = jouer_et_ecrire(*reseau, b, partie, erreurs);
        if (statut == SORTIE_BLOQUEE || statut == SORTIE_ECHEC)
            erreurs << "Partie " << partie << " : " << raison_partie(b, partie) << "\n";
        return statut;
    }
    return jouer_tout(*reseau, b, std::min<uint64_t>(nb_processus, b.nombre()), sortie, erreurs);
}

}  // namespace ormelune_cli
