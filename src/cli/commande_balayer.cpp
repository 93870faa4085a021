// balayer : joue le réseau pour chaque combinaison de valeurs des paramètres et chaque graine,
// chaque partie dans son propre processus, autant à la fois que de cœurs ; ou écrit le plan de
// ces parties (une ligne de commande chacune, ou un script sbatch pour Slurm). Dans tous les cas,
// le manifeste de l'étude est écrit d'abord dans son dossier, et chaque partie y est vérifiée.
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <algorithm>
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
#include "cli/etude.hpp"
#include "cli/partie.hpp"
#include "engine/bilan.hpp"
#include "engine/validation.hpp"
#include "files/fichier_reseau.hpp"
#include "model/texte.hpp"
#include "version.hpp"

namespace ormelune_cli {

using namespace ormelune_core;
namespace fs = std::filesystem;

namespace {

// Au-delà, un balayage n'est plus une étude mais une faute de frappe.
constexpr uint64_t NB_MAX_PARTIES = 100000;
// Slurm refuse par défaut un tableau de plus de 1000 tâches (MaxArraySize 1001).
constexpr uint64_t NB_MAX_TACHES_SLURM = 1000;

struct balayage {
    std::string chemin;
    std::vector<std::string> textes_parametres;
    reglages_partie reglages;
    uint64_t nb_graines = 1;
    fs::path dossier;
    manifeste etude;
    format_tableau format = format_tableau::tableur;

    uint64_t nombre() const { return etude.parties.size(); }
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

// La commande qui joue des parties de l'étude, sans son --partie.
std::string commande_parties(const balayage& b, const std::string& programme, const std::string& reseau,
                             const std::string& dossier) {
    std::string ligne = cite(programme) + " balayer " + cite(reseau);
    for (const std::string& p : b.textes_parametres) ligne += " --parametre " + cite(p);
    ligne += " --graines " + std::to_string(b.nb_graines) + " --graine " + std::to_string(b.etude.graine) +
             " --blocage " + std::to_string(b.etude.blocage);
    if (b.etude.tours) ligne += " --tours " + std::to_string(*b.etude.tours);
    if (b.etude.tous_parametres) ligne += " --tous-parametres";
    return ligne + " --sortie " + cite(dossier);
}

std::string chemin_absolu(const std::string& chemin) {
    std::error_code erreur;
    const fs::path absolu = fs::absolute(chemin, erreur);
    return (erreur ? fs::path(chemin) : absolu).lexically_normal().string();
}

// Le script d'un tableau de tâches Slurm : chaque tâche joue une plage de parties consécutives.
std::string script_slurm(const balayage& b, uint64_t par_tache) {
    const uint64_t total = b.nombre();
    const uint64_t taches = (total + par_tache - 1) / par_tache;
    const std::string dossier = chemin_absolu(b.dossier.string());
    // Le programme lancé par un chemin l'est de même sur les nœuds ; sinon le PATH le trouve.
    const std::string programme =
        nom_programme().find('/') == std::string::npos ? nom_programme() : chemin_absolu(nom_programme());
    std::string s = "#!/bin/bash\n";
    s += "# Étude " + b.etude.etude + " : " + std::to_string(total) + " parties, " + std::to_string(par_tache) +
         " par tâche.\n";
    s += "# Soumettre : sbatch FICHIER ; quand le tableau est fini : ormelune-sim rassembler " + cite(dossier) + "\n";
    s += "#SBATCH --job-name=ormelune-" + b.etude.etude.substr(0, 8) + "\n";
    s += "#SBATCH --array=1-" + std::to_string(taches) + "\n";
    s += "#SBATCH --ntasks=1\n#SBATCH --cpus-per-task=1\n";
    s += "#SBATCH --output=" + dossier + "/slurm/%A_%a.txt\n";
    s += "set -eu\n";
    s += "premiere=$(( (SLURM_ARRAY_TASK_ID - 1) * " + std::to_string(par_tache) + " + 1 ))\n";
    s += "derniere=$(( premiere + " + std::to_string(par_tache - 1) + " ))\n";
    s += "if [ \"$derniere\" -gt " + std::to_string(total) + " ]; then derniere=" + std::to_string(total) + "; fi\n";
    s += "exec " + commande_parties(b, programme, chemin_absolu(b.chemin), dossier) +
         " --partie \"$premiere-$derniere\" --reprendre -j \"${SLURM_CPUS_PER_TASK:-1}\"\n";
    return s;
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


std::string texte_limite(const ormelune& reseau, uint64_t tours) {
    return "limite de " + std::to_string(tours) + " tours atteinte, " + std::to_string(reseau.nb_arrives) + " véhicules arrivés sur " +
           std::to_string(reseau.nb_vehicules);
}

// Joue la partie « numero » sur ce réseau, qu'elle modifie, et écrit son bilan puis son résultat.
int jouer_et_ecrire(ormelune& reseau, const balayage& b, uint64_t numero, std::ostream& erreurs) {
    const partie_prevue& prevue = b.etude.parties[numero - 1];
    reglages_partie reglages = b.reglages;
    reglages.valeurs = prevue.valeurs;
    reglages.graine = prevue.graine;
    const issue_partie issue = jouer_partie(reseau, reglages);
    resultat_partie r{b.etude.etude, b.etude.sha256, numero, prevue.graine, prevue.valeurs, std::nullopt, {}, {}, {}, 0};
    std::string bilan = issue.echec;
    int statut = SORTIE_SUCCES;
    switch (issue.fin) {
    case fin_partie::non_demarree:
    case fin_partie::en_cours:  // jouer_partie va toujours jusqu'à la fin
        r.fin = FIN_ECHOUEE;
        r.raison = une_ligne(issue.echec);
        statut = SORTIE_ECHEC;
        break;
    case fin_partie::terminee: r.fin = FIN_TERMINEE; break;
    case fin_partie::bloquee:
        r.fin = FIN_BLOQUEE;
        r.raison = texte_blocage(reseau.tour);
        statut = SORTIE_BLOQUEE;
        break;
    case fin_partie::limite_atteinte:
        r.fin = FIN_LIMITEE;
        r.raison = texte_limite(reseau, reglages.nb_tours_max);
        statut = SORTIE_LIMITEE;
        break;
    }
    if (issue.fin != fin_partie::non_demarree) {
        r.chiffres = chiffres_bilan(reseau);
        bilan = texte_bilan(reseau) + "\n";
        if (!r.raison.empty()) bilan += r.raison + "\n";
        // Les paramètres sont relus sur le réseau joué : ceux que la partie a reçus et tous les autres.
        if (b.etude.tous_parametres) r.tous = ormelune_vue::lire_parametres_partie(reseau);
    }
    if (!ecrire_fichier(fichier_bilan(b.dossier, numero, b.etude.largeur()), bilan, erreurs) ||
        !ecrire_fichier(fichier_resultat(b.dossier, numero, b.etude.largeur()), texte_resultat(r), erreurs))
        return SORTIE_USAGE;
    return statut;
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
        if (!active_ || total_ == 0) return;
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

// Ctrl-C (ou la fin d'un travail Slurm) pendant un balayage : on cesse de lancer des parties et
// l'on arrête celles en cours ; ce qui est fini reste.
volatile sig_atomic_t interruption = 0;
void noter_interruption(int) { interruption = 1; }

class signaux_interruption {
public:
    signaux_interruption() {
        struct sigaction action{};
        action.sa_handler = noter_interruption;
        sigemptyset(&action.sa_mask);
        // Sans SA_RESTART : waitpid s'interrompt et la boucle voit l'interruption.
        for (std::size_t i = 0; i < SIGNAUX.size(); ++i) sigaction(SIGNAUX[i], &action, &anciens_[i]);
    }
    ~signaux_interruption() {
        for (std::size_t i = 0; i < SIGNAUX.size(); ++i) sigaction(SIGNAUX[i], &anciens_[i], nullptr);
    }
    // Dans un processus fils : ces signaux l'arrêtent, comme tout programme.
    static void retablir() {
        for (const int s : SIGNAUX) signal(s, SIG_DFL);
    }

private:
    static constexpr std::array<int, 3> SIGNAUX{SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, 3> anciens_{};
};

// Ces parties, chacune dans un processus fils qui hérite du réseau lu une fois : le fils le
// modifie à sa guise, le père le garde intact pour la suivante. Rend le statut.
int jouer_parties(ormelune& reseau, const balayage& b, const std::vector<uint64_t>& numeros, uint64_t nb_processus,
                  std::ostream& sortie, std::ostream& erreurs) {
    const uint64_t total = numeros.size();
    const barre_progression barre(total, erreurs, isatty(STDERR_FILENO) != 0);
    const signaux_interruption signaux;
    interruption = 0;
    std::map<pid_t, uint64_t> en_cours;
    std::size_t suivante = 0;
    uint64_t finies = 0;
    uint64_t limitees = 0;
    int statut_final = SORTIE_SUCCES;
    barre.afficher(0);
    while (!en_cours.empty() || (suivante < total && !interruption)) {
        while (!interruption && en_cours.size() < nb_processus && suivante < total) {
            sortie.flush();
            erreurs.flush();
            const uint64_t numero = numeros[suivante];
            const pid_t fils = fork();
            if (fils == 0) {
                signaux_interruption::retablir();
                _exit(jouer_et_ecrire(reseau, b, numero, erreurs));
            }
            if (fils < 0) {
                if (!en_cours.empty()) break;  // on attend qu'un processus se libère
                barre.ecrire("Impossible de lancer un processus : " + std::string(std::strerror(errno)));
                return SORTIE_ECHEC;
            }
            en_cours[fils] = numero;
            ++suivante;
        }
        if (interruption)
            for (const auto& [fils, numero] : en_cours) kill(fils, SIGTERM);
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
        const std::string nom = "Partie " + std::to_string(numero) + " : ";
        if (WIFSIGNALED(etat) && (interruption || WTERMSIG(etat) == SIGINT || WTERMSIG(etat) == SIGTERM)) {
            // Arrêtée avec l'étude : elle manquera au tableau partiel, et la reprise la jouera.
            interruption = 1;
            continue;
        }
        ++finies;
        // Le résultat n'est relu que pour dire la raison d'une partie qui n'a pas fini normalement.
        resultat_partie r;
        const auto lu = [&] {
            return lire_resultat(fichier_resultat(b.dossier, numero, b.etude.largeur()), r) && r.etude == b.etude.etude;
        };
        const int code = WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
        if (code == SORTIE_LIMITEE) {
            ++limitees;
        } else if ((code == SORTIE_BLOQUEE || code == SORTIE_ECHEC) && lu()) {
            barre.ecrire(nom + (r.raison.empty() ? r.fin : r.raison));
            if (code == SORTIE_ECHEC) statut_final = SORTIE_ECHEC;
            else if (statut_final == SORTIE_SUCCES) statut_final = SORTIE_BLOQUEE;
        } else if (code != SORTIE_SUCCES) {
            // Le processus n'a rien pu dire : son résultat le dit pour lui, la reprise la rejouera.
            const partie_prevue& prevue = b.etude.parties[numero - 1];
            resultat_partie echec{b.etude.etude, b.etude.sha256, numero, prevue.graine, prevue.valeurs, std::nullopt,
                                  {}, std::string(FIN_ECHOUEE), {}, 0};
            if (WIFSIGNALED(etat)) {
                echec.signal = WTERMSIG(etat);
                echec.raison = "processus arrêté par le signal " + std::to_string(echec.signal) + " (" +
                               strsignal(echec.signal) + ")";
            } else {
                echec.raison = "processus arrêté avec le statut " + std::to_string(WEXITSTATUS(etat));
            }
            barre.ecrire(nom + echec.raison);
            ecrire_fichier(fichier_resultat(b.dossier, numero, b.etude.largeur()), texte_resultat(echec), erreurs);
            statut_final = SORTIE_ECHEC;
        }
        barre.afficher(finies);
    }
    barre.effacer();
    if (limitees > 0)
        erreurs << limitees << (limitees > 1 ? " parties coupées" : " partie coupée") << " par la limite de "
                << *b.etude.tours << " tours (fin « limitée »)\n";
    return interruption ? SORTIE_INTERROMPUE : statut_final;
}

// Le tableau de l'étude dans son dossier : resultats.csv quand toutes les parties y sont ; sinon
// resultats-partiel.csv, le fichier manquantes et les numéros sur « erreurs ».
bool ecrire_tableau(const balayage& b, std::ostream& erreurs) {
    const etat_etude e = relever_etude(b.etude, {b.dossier}, erreurs);
    const bool complet = e.complet();
    std::error_code ignoree;
    fs::remove(b.dossier / nom_tableau(b.format, complet), ignoree);
    std::string manquantes;
    for (const uint64_t n : e.a_rejouer()) manquantes += std::to_string(n) + "\n";
    if (complet) fs::remove(b.dossier / FICHIER_MANQUANTES, ignoree);
    else ecrire_fichier(b.dossier / FICHIER_MANQUANTES, manquantes, erreurs);
    const fs::path tableau = b.dossier / nom_tableau(b.format, !complet);
    if (!ecrire_fichier(tableau, tableau_etude(b.etude, e.presents, b.format), erreurs)) return false;
    if (!complet) {
        signaler_defauts(e, b.nombre(), erreurs);
        erreurs << "Étude inachevée : " << e.presents.size() << " parties sur " << b.nombre() << " ; tableau partiel dans "
                << tableau.string() << " ; « --reprendre » joue les autres.\n";
    }
    return complet;
}

// Lit « K » ou « K-L ».
bool lire_plage(const std::string& texte, uint64_t& premiere, uint64_t& derniere) {
    const std::size_t tiret = texte.find('-');
    if (tiret == std::string::npos) {
        if (!lire_naturel(texte, NB_MAX_PARTIES, premiere) || premiere == 0) return false;
        derniere = premiere;
        return true;
    }
    return lire_naturel(texte.substr(0, tiret), NB_MAX_PARTIES, premiere) &&
           lire_naturel(texte.substr(tiret + 1), NB_MAX_PARTIES, derniere) && premiere >= 1 && premiere <= derniere;
}

// Le dossier d'une nouvelle étude : vide, ou sans rien d'une étude ; on n'efface jamais rien.
bool dossier_libre(const fs::path& dossier, std::ostream& erreurs) {
    std::error_code erreur;
    for (const char* nom : {DOSSIER_PARTIES, DOSSIER_BILANS, "resultats.csv", "resultats.jsonl", "resultats-partiel.csv",
                            "resultats-partiel.jsonl"})
        if (fs::exists(dossier / nom, erreur)) {
            erreur_fichier(erreurs, dossier.string(),
                           "Ce dossier contient déjà les résultats d'une étude (" + std::string(nom) +
                               ") ; choisissez un autre dossier pour --sortie.");
            return false;
        }
    return true;
}

}  // namespace

int commande_balayer(const arguments& args, std::ostream& sortie, std::ostream& erreurs) {
    CLI::App app;
    balayage b;
    std::string dossier;
    std::string plan;
    std::string partie;
    std::string format = "tableur";
    bool reprendre = false;
    uint64_t nb_processus = nombre_de_coeurs();
    uint64_t par_tache = 0;
    uint64_t tours = 0;
    options_entieres nombres;
    app.add_option("reseau", b.chemin)->required();
    app.add_option("--sortie", dossier)->required();
    CLI::Option* option_plan = app.add_option("--plan", plan)->expected(0, 1);
    app.add_flag("--tous-parametres", b.etude.tous_parametres);
    app.add_flag("--reprendre", reprendre);
    app.add_option("--partie", partie);
    app.add_option("--format", format);
    declarer_options_partie(app, nombres, b.reglages, b.textes_parametres);
    nombres.ajouter(app, "--graines", b.nb_graines, 1, NB_MAX_PARTIES, "Nombre de graines incorrect");
    nombres.ajouter(app, "-j,--processus", nb_processus, 1, 4096, "Nombre de processus incorrect");
    nombres.ajouter(app, "--par-tache", par_tache, 1, NB_MAX_PARTIES, "Nombre de parties par tâche incorrect");
    nombres.ajouter(app, "--tours", tours, 1, std::numeric_limits<int64_t>::max(), "Nombre de tours incorrect");
    if (const auto fin = analyser(app, args, "balayer", sortie, erreurs)) return *fin;
    if (!nombres.convertir("balayer", erreurs)) return SORTIE_USAGE;
    const bool avec_plan = option_plan->count() > 0;
    if (avec_plan && plan.empty()) plan = "lignes";
    if (avec_plan && plan != "lignes" && plan != "slurm") {
        erreurs << "Plan inconnu : " << plan << " (lignes ou slurm)\n";
        ecrire_usage("balayer", erreurs);
        return SORTIE_USAGE;
    }
    if (!lire_format(format, b.format)) {
        erreurs << "Format inconnu : " << format << " (tableur, simple ou jsonl)\n";
        ecrire_usage("balayer", erreurs);
        return SORTIE_USAGE;
    }
    uint64_t premiere = 0;
    uint64_t derniere = 0;
    if (!partie.empty() && !lire_plage(partie, premiere, derniere)) {
        erreurs << "Numéro de partie incorrect : " << partie << " (K ou K-L)\n";
        ecrire_usage("balayer", erreurs);
        return SORTIE_USAGE;
    }
    if (avec_plan && !partie.empty()) {
        erreurs << "Options incompatibles : --plan et --partie\n";
        ecrire_usage("balayer", erreurs);
        return SORTIE_USAGE;
    }
    if (par_tache != 0 && plan != "slurm") {
        erreurs << "L'option --par-tache ne sert qu'avec --plan slurm\n";
        ecrire_usage("balayer", erreurs);
        return SORTIE_USAGE;
    }
    if (tours != 0) {
        b.reglages.nb_tours_max = tours;
        b.etude.tours = tours;
    }
    if (!lire_parametres(b.textes_parametres, true, b.reglages, erreurs)) return SORTIE_USAGE;
    b.dossier = dossier;

    // Tout ce qui peut être refusé l'est avant la première partie.
    std::string empreinte;
    const auto reseau = charger_reseau(b.chemin, erreurs, &empreinte);
    if (!reseau) return SORTIE_USAGE;
    if (!valeurs_acceptees(*reseau, b.reglages, erreurs)) return SORTIE_USAGE;
    const std::size_t nb_combinaisons = nombre_combinaisons(b.reglages.parametres, NB_MAX_PARTIES);
    if (nb_combinaisons * b.nb_graines > NB_MAX_PARTIES) {
        erreurs << "Trop de parties : au plus " << NB_MAX_PARTIES << ".\n";
        return SORTIE_USAGE;
    }
    if (b.reglages.graine + (b.nb_graines - 1) < b.reglages.graine) {
        erreurs << "Graine incorrecte : " << b.reglages.graine << "\n";
        return SORTIE_USAGE;
    }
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

    // Le manifeste de cette commande : les parties dans l'ordre, les graines variant le plus vite.
    manifeste& m = b.etude;
    m.programme = "ormelune-sim " + std::string(VERSION);
    m.commande = {nom_programme(), "balayer"};
    m.commande.insert(m.commande.end(), args.begin(), args.end());
    m.chemin_reseau = b.chemin;
    m.chemin_absolu = chemin_absolu(b.chemin);
    m.sha256 = empreinte;
    for (const parametre_balaye& p : b.reglages.parametres) m.noms_parametres.emplace_back(nom(*p.quoi));
    m.textes_parametres = b.textes_parametres;
    m.graines = b.nb_graines;
    m.graine = b.reglages.graine;
    m.blocage = b.reglages.blocage;
    uint64_t numero = 0;
    for (const combinaison& c : combinaisons(b.reglages.parametres))
        for (uint64_t g = 0; g < b.nb_graines; ++g) m.parties.push_back({++numero, b.reglages.graine + g, c});
    if (derniere > b.nombre()) {
        erreurs << "Numéro de partie incorrect : " << derniere << " (le balayage en a " << b.nombre() << ")\n";
        return SORTIE_USAGE;
    }

    // Une étude déjà commencée dans ce dossier : on la continue (--partie, --reprendre) si c'est
    // la même, sur le même réseau ; jamais on ne la remplace.
    const fs::path chemin_manifeste = b.dossier / FICHIER_MANIFESTE;
    std::error_code erreur;
    std::error_code ignoree;
    const bool existante = fs::exists(chemin_manifeste, erreur);
    if (existante) {
        if (partie.empty() && !reprendre) {
            erreur_fichier(erreurs, b.dossier.string(),
                           "Ce dossier contient déjà une étude (" + std::string(FICHIER_MANIFESTE) +
                               ") ; « --reprendre » la continue, ou choisissez un autre dossier pour --sortie.");
            return SORTIE_USAGE;
        }
        manifeste lu;
        if (!lire_manifeste(b.dossier, lu, erreurs)) return SORTIE_USAGE;
        if (!meme_definition(lu, m)) {
            erreur_fichier(erreurs, chemin_manifeste.string(),
                           "Ce dossier contient une autre étude : ses parties ou ses réglages ne sont pas ceux de "
                           "cette commande.");
            return SORTIE_USAGE;
        }
        if (lu.sha256 != m.sha256) {
            erreur_fichier(erreurs, b.chemin,
                           "Ce n'est plus le réseau de l'étude : son empreinte SHA-256 est " + m.sha256 + ", celle de " +
                               chemin_manifeste.string() + " est " + lu.sha256 + ". Aucune partie n'est jouée.");
            return SORTIE_USAGE;
        }
        m = std::move(lu);
    } else if (!partie.empty() || reprendre) {
        erreur_fichier(erreurs, b.dossier.string(),
                       "Aucune étude dans ce dossier (" + std::string(FICHIER_MANIFESTE) +
                           " absent) ; « --plan » ou un balayage sans --partie l'écrit d'abord.");
        return SORTIE_USAGE;
    } else {
        if (!dossier_libre(b.dossier, erreurs)) return SORTIE_USAGE;
        if (!creer_dossiers(b.dossier, erreurs)) return SORTIE_USAGE;
        dater_et_nommer(m);
        // Lié plutôt que renommé : de deux commandes qui fondent une étude dans le même dossier au
        // même instant, la seconde le voit et refuse.
        const fs::path provisoire = b.dossier / (std::string(FICHIER_MANIFESTE) + "." + m.etude);
        if (!ecrire_fichier(provisoire, texte_manifeste(m), erreurs)) return SORTIE_USAGE;
        fs::create_hard_link(provisoire, chemin_manifeste, erreur);
        if (erreur && fs::exists(chemin_manifeste, ignoree)) {
            fs::remove(provisoire, ignoree);
            erreur_fichier(erreurs, b.dossier.string(), "Une autre commande vient d'y fonder une étude.");
            return SORTIE_USAGE;
        }
        // Un système de fichiers sans liens : le renommage, sans cette garde.
        if (erreur) fs::rename(provisoire, chemin_manifeste, erreur);
        fs::remove(provisoire, ignoree);
        if (erreur) {
            erreur_fichier(erreurs, chemin_manifeste.string(), "Impossible de créer le fichier");
            return SORTIE_USAGE;
        }
    }
    if (!creer_dossiers(b.dossier, erreurs)) return SORTIE_USAGE;

    // Les parties à jouer : toutes, ou, en reprise, celles sans résultat complet de cette étude.
    std::vector<uint64_t> numeros;
    if (premiere == 0) {
        premiere = 1;
        derniere = b.nombre();
    }
    if (reprendre) {
        // Seuls les résultats de la plage sont lus : les tâches d'une grande étude ne relisent
        // pas chacune toute l'étude.
        for (uint64_t n = premiere; n <= derniere; ++n) {
            resultat_partie r;
            const bool complet = lire_resultat(fichier_resultat(b.dossier, n, m.largeur()), r) && r.numero == n &&
                                 r.etude == m.etude && r.sha256 == m.sha256 && r.signal == 0;
            if (!complet) numeros.push_back(n);
        }
    } else {
        for (uint64_t n = premiere; n <= derniere; ++n) numeros.push_back(n);
    }

    if (plan == "lignes") {
        const std::string commande = commande_parties(b, nom_programme(), b.chemin, b.dossier.string());
        for (const uint64_t n : numeros) sortie << commande << " --partie " << n << "\n";
        return SORTIE_SUCCES;
    }
    if (plan == "slurm") {
        if (par_tache == 0) par_tache = (b.nombre() + NB_MAX_TACHES_SLURM - 1) / NB_MAX_TACHES_SLURM;
        if ((b.nombre() + par_tache - 1) / par_tache > NB_MAX_TACHES_SLURM) {
            erreurs << "Trop de tâches pour Slurm : " << (b.nombre() + par_tache - 1) / par_tache << " (au plus "
                    << NB_MAX_TACHES_SLURM << ") ; augmentez --par-tache.\n";
            return SORTIE_USAGE;
        }
        fs::create_directories(b.dossier / "slurm", erreur);
        sortie << script_slurm(b, par_tache);
        return SORTIE_SUCCES;
    }
    const int statut = jouer_parties(*reseau, b, numeros, std::min<uint64_t>(nb_processus, std::max<std::size_t>(numeros.size(), 1)),
                                     sortie, erreurs);
    // Une plage (--partie) n'est qu'un morceau de l'étude : rassembler fera le tableau.
    if (!partie.empty()) return statut;
    if (!ecrire_tableau(b, erreurs) && statut == SORTIE_SUCCES) return SORTIE_ECHEC;
    return statut;
}

}  // namespace ormelune_cli
