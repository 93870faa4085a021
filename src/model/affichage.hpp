// Ce que le modèle et le moteur signalent à la fenêtre : cases à redessiner, textes d'état.
#pragma once

#include <string_view>

namespace ormelune_core {

struct interface_affichage {
    virtual ~interface_affichage() = default;
    virtual void redessiner_case(int /*colonne*/, int /*ligne*/, bool /*effacer*/) {}
    virtual void texte_etat(int /*panneau*/, std::string_view /*texte*/) {}
};

// L'interface installée ; sans fenêtre, une interface qui ne fait rien.
interface_affichage& affichage();
// nullptr rétablit l'interface muette. Renvoie l'interface précédente (nullptr si c'était la muette).
interface_affichage* installer_affichage(interface_affichage* interface);

namespace detail {
// L'interface installée, nullptr sans fenêtre : lue directement par RedessinerCase, que le
// tour appelle des milliers de fois.
extern interface_affichage* affichage_installe;
}  // namespace detail

// Une fenêtre est là pour recevoir les cases à redessiner.
inline bool affichage_present() { return detail::affichage_installe != nullptr; }

inline void RedessinerCase(int colonne, int ligne, bool effacer) {
    if (affichage_present()) detail::affichage_installe->redessiner_case(colonne, ligne, effacer);
}

}  // namespace ormelune_core
