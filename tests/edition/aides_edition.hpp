// Aides des tests de l'éditeur : réponses écrites d'avance, octets d'un réseau.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "edition/resultat.hpp"
#include "files/fichier_reseau.hpp"
#include "model/ormelune.hpp"

namespace ormelune_tests {

// Répond dans l'ordre de la file et garde chaque question posée ; une question de trop est une
// faute du test (et reçoit « Non »).
struct questions_ecrites final : ormelune_edition::questions {
    std::deque<ormelune_edition::reponse> reponses;
    std::vector<ormelune_edition::message> posees;

    explicit questions_ecrites(std::initializer_list<ormelune_edition::reponse> r = {}) : reponses(r) {}
    ormelune_edition::reponse demander(const ormelune_edition::message& m) override {
        posees.push_back(m);
        if (reponses.empty()) {
            ADD_FAILURE() << "question inattendue : " << m.texte;
            return ormelune_edition::reponse::non;
        }
        const ormelune_edition::reponse r = reponses.front();
        reponses.pop_front();
        return r;
    }
};

inline std::vector<uint8_t> octets(const ormelune_core::ormelune& reseau) {
    std::vector<uint8_t> o;
    ormelune_core::ecrire_reseau(reseau, o);
    return o;
}

}  // namespace ormelune_tests
