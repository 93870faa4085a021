// Lecture et écriture des fichiers de réseau (.orw), dispositions 512, 768 et 848.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/ormelune.hpp"

namespace ormelune_core {

constexpr int32_t VERSION_COURANTE = 848;

constexpr std::string_view TEXTE_IMPOSSIBLE_OUVRIR = "Impossible d'ouvrir le fichier";
constexpr std::string_view TEXTE_DONNEES_ERRONEES = "Erreur de données dans le fichier.";
constexpr std::string_view TEXTE_VERSION_ULTERIEURE =
    "Le fichier sélectionné a été généré avec une version ultérieure à la version actuelle d'Ormelune.\n"
    "Veuillez utiliser la version d'Ormelune avec laquelle vous avez généré ce fichier.";

// Source d'octets qui connaît ce qui lui reste : chaque compte lu est confronté aux octets
// restants avant toute allocation.
class source_octets {
public:
    virtual ~source_octets() = default;
    virtual bool lire(void* destination, std::size_t taille) = 0;
    virtual std::size_t restant() const = 0;
};

class source_memoire final : public source_octets {
public:
    explicit source_memoire(std::span<const uint8_t> octets) : octets_(octets) {}
    bool lire(void* destination, std::size_t taille) override;
    std::size_t restant() const override { return octets_.size() - position_; }

private:
    std::span<const uint8_t> octets_;
    std::size_t position_ = 0;
};

// Remplit un conteneur neuf, construit sans éléments ; les comptes maintenus par la fenêtre
// s'appliquent s'ils sont donnés. Faux à la première lecture ou allocation impossible, pour un
// compte négatif ou qui dépasse les octets restants, ou pour une version postérieure à 848.
// « version » reçoit la version lue : 512 pour un fichier sans version, sinon l'entier de tête
// tel quel (de 768 à 847, la disposition 768 ; au-delà de 848, un refus) ; 0 pour un fichier
// vide. L'appelant distingue ainsi un fichier plus récent d'un fichier abîmé.
bool lire_reseau(ormelune& reseau, source_octets& source, const minimums_ouverture& minimums = {},
                 int32_t* version = nullptr);

// Écrit la disposition 848 entière à la suite de « octets ».
void ecrire_reseau(const ormelune& reseau, std::vector<uint8_t>& octets);

enum class statut_lecture { reussie, impossible_ouvrir, donnees_erronees, version_ulterieure };

struct resultat_ouverture {
    statut_lecture statut = statut_lecture::impossible_ouvrir;
    int32_t version = 0;
    std::unique_ptr<ormelune> reseau;  // présent dès que le fichier s'ouvre, même en partie lu
};

resultat_ouverture ouvrir_reseau(const std::string& chemin, const minimums_ouverture& minimums = {});
resultat_ouverture lire_reseau_octets(std::span<const uint8_t> octets, const minimums_ouverture& minimums = {});

// Le texte de l'échec, tel que le programme le montre ; vide pour une lecture réussie.
std::string_view texte_statut(statut_lecture statut);

// Ce que rend un enregistrement : la fenêtre montre un message différent quand le fichier ne peut
// pas être créé (dossier absent ou protégé, fichier en lecture seule, nom d'un dossier) et quand
// l'écriture elle-même échoue (disque plein, erreur d'entrée-sortie).
enum class statut_enregistrement { reussi, creation_impossible, ecriture_echouee };

// Écrit dans un fichier temporaire du même dossier, puis le renomme sur la cible :
// un enregistrement qui échoue laisse l'ancien fichier intact.
statut_enregistrement enregistrer_reseau_statut(const ormelune& reseau, const std::string& chemin);
inline bool enregistrer_reseau(const ormelune& reseau, const std::string& chemin) {
    return enregistrer_reseau_statut(reseau, chemin) == statut_enregistrement::reussi;
}

}  // namespace ormelune_core
