// ormelune-sim simuler --statistiques DOSSIER : les statistiques de la partie en fichiers CSV,
// les mêmes que les exportations de la fenêtre.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "model/ormelune.hpp"
#include "vue/statistiques.hpp"

namespace ormelune_cli {

class statistiques_csv {
public:
    // Crée le dossier au besoin ; faux, message écrit, s'il ne peut pas l'être.
    bool preparer(const std::string& dossier, std::ostream& erreurs);
    // Après chaque tour exécuté : ses compteurs, sous le numéro qu'il portait.
    void relever(const ormelune_core::ormelune& reseau, int tour);
    // evolution.csv, etapes.csv, composition.csv et trafic.csv, au format tableur ou, avec
    // « simple », au format simple ; faux, message écrit, en cas d'échec.
    bool ecrire(const ormelune_core::ormelune& reseau, std::ostream& erreurs, bool simple = false) const;

private:
    std::string dossier_;
    std::vector<ormelune_vue::releve_numerote> evolution_;
};

}  // namespace ormelune_cli
