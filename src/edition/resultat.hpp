// Ce que les opérations d'édition rendent à la fenêtre : boîtes de message, questions, texte
// d'état, cases à redessiner. La fenêtre montre, répond et redessine ; elle ne décide rien.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ormelune_edition {

// Une case de la grille.
struct point {
    int colonne = 0;
    int ligne = 0;
    friend bool operator==(const point&, const point&) = default;
};

enum class genre_icone { aucune, avertissement, question, erreur };  // avertissement : le point d'exclamation
enum class genre_boutons { ok, oui_non, oui_non_oui_pour_tous };
enum class reponse { ok, oui, non, oui_pour_tous };

// Une boîte de message : texte, titre, icône, boutons et, s'il est imposé, le bouton par défaut.
struct message {
    std::string texte;
    std::string titre;
    genre_icone icone = genre_icone::aucune;
    genre_boutons boutons = genre_boutons::ok;
    std::optional<reponse> par_defaut;
    friend bool operator==(const message&, const message&) = default;
};

// Les questions posées pendant une opération, avant tout changement : la fenêtre montre la
// boîte avec ses boutons (Oui, Non, et Oui à tout pour les listes de dépendances) et rend le
// bouton choisi ; fermer la boîte sans choisir vaut « Non ».
struct questions {
    virtual ~questions() = default;
    virtual reponse demander(const message& question) = 0;
};

// Répond « Oui » à tout : pour les constructions sans utilisateur (exemples, tests).
struct oui_a_tout final : questions {
    reponse demander(const message&) override { return reponse::oui; }
};

struct redessin {
    int colonne = 0;
    int ligne = 0;
    bool effacer = true;
    friend bool operator==(const redessin&, const redessin&) = default;
};

// Ce qu'une opération demande à la fenêtre après coup. Les cases que les opérations du modèle
// redessinent elles-mêmes (par RedessinerCase) n'y figurent pas ; « redessins » ne liste que les
// autres (voisines dont la forme change, ancienne case du dépôt, cases des panneaux…).
struct resultat_edition {
    bool modifie = false;                   // DefinirModifie(true)
    std::optional<std::string> texte_etat;  // nouveau texte du panneau 0 de la barre d'état
    std::vector<message> messages;          // boîtes à bouton OK, à montrer dans l'ordre
    std::vector<redessin> redessins;
    bool afficher_case = false;             // AfficherCase si le bouton des priorités est enfoncé
    bool annule = false;                    // une confirmation a reçu « Non » : rien n'a changé
};

}  // namespace ormelune_edition
