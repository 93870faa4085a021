// La ligne de commande d'ormelune, lue avant que Qt n'existe : les options du programme tiennent
// dans une table, celles de Qt lui sont laissées, ce qui reste nomme le réseau à ouvrir.
// Sans Qt : l'aide, la version et les refus s'écrivent sans affichage.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/services/statuts_sortie.hpp"

namespace ormelune_ui {

// Ce que le programme fait de sa ligne de commande.
enum class lancement { fenetre, aide, version, refus, planche, icones, capture, vignette, film };

enum class genre_argument { texte, entier, nombre };

struct argument_option {
    std::string_view nom;
    genre_argument genre = genre_argument::texte;
    // Bornes des entiers et des nombres.
    double minimum = 0;
    double maximum = 0;
};

// Une option qui fait travailler le programme sans ouvrir sa fenêtre.
struct option_programme {
    std::string_view nom;
    lancement action;
    // Les premiers « obligatoires » sont exigés, les suivants facultatifs, chacun seulement après
    // celui qui le précède : IMAGE.png [RESEAU.orw [TOURS]].
    int obligatoires;
    std::array<argument_option, 8> arguments;
    std::string_view description;
};

std::span<const option_programme> options_programme();

struct ligne_commande {
    lancement action = lancement::fenetre;
    // Les arguments de l'option, ou le réseau à ouvrir dans la fenêtre (au plus un).
    std::vector<std::string> valeurs;
    // Une option de Qt choisit déjà la plateforme ou l'écran (-platform, -display).
    bool plateforme_choisie = false;
    // Les mots des options de Qt, dans leur ordre, seuls passés à QApplication : rien de ce qui
    // suit « -- » ni aucun argument du programme ne l'atteint.
    std::vector<std::string> options_qt;
    // Le texte à écrire tel quel sur la sortie d'erreur quand l'action est « refus ».
    std::string refus;
};

// Lit argv sans le modifier ; argv[0] est le nom du programme.
ligne_commande lire_ligne_commande(int argc, const char* const* argv);

// « IMAGE.png [RESEAU.orw [TOURS]] »
std::string arguments_option(const option_programme& option);
std::string texte_aide();
std::string texte_version();

}  // namespace ormelune_ui
