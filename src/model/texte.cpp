// Mise en forme des messages à la manière de printf, sans limite de longueur.
#include "model/texte.hpp"

#include <cstdarg>
#include <cstdio>

namespace ormelune_core {

std::string formater(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copie;
    va_copy(copie, args);
    // This first pass only measures: with no buffer and size 0, vsnprintf returns the length
    // without its terminator. It consumes its argument list, so it gets the copy and args stays
    // intact for the real write.
    const int longueur = std::vsnprintf(nullptr, 0, format, copie);
    va_end(copie);
    std::string texte;
    if (longueur > 0) {
        // One extra character leaves room for the terminator vsnprintf writes; the last resize
        // drops it.
        texte.resize(std::size_t(longueur) + 1);
        std::vsnprintf(texte.data(), texte.size(), format, args);
        texte.resize(std::size_t(longueur));
    }
    va_end(args);
    return texte;
}

std::string une_ligne(const std::string& texte) {
    std::string ligne;
    for (std::size_t debut = 0; debut < texte.size();) {
        std::size_t fin = texte.find('\n', debut);
        if (fin == std::string::npos) fin = texte.size();
        // Empty lines add neither text nor space: "a\n\nb\n" gives "a b".
        if (fin > debut) {
            if (!ligne.empty()) ligne += ' ';
            ligne.append(texte, debut, fin - debut);
        }
        debut = fin + 1;
    }
    return ligne;
}

}  // namespace ormelune_core
