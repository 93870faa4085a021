// Ce que la grille lit de la fenêtre et des autres formes pour dessiner une case : une copie
// simple, remplie par la fenêtre, pour que les décisions du dessin se testent sans Qt.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ormelune_vue {

// Bits de MasqueAffichage.
constexpr uint8_t AFFICHAGE_DIRECTIONS = 1;
constexpr uint8_t AFFICHAGE_SIGNALISATION = 2;
constexpr uint8_t AFFICHAGE_VEHICULES = 4;
constexpr uint8_t AFFICHAGE_PIETONS = 8;
constexpr uint8_t AFFICHAGE_ROUTES = 16;
constexpr uint8_t AFFICHAGE_QUADRILLAGE = 32;
constexpr uint8_t MASQUE_AFFICHAGE_INITIAL = AFFICHAGE_SIGNALISATION | AFFICHAGE_ROUTES;

// La fenêtre de fluidité et de trafic, quand elle existe : couleur et texte d'état d'une case.
struct coloration_trafic {
    virtual ~coloration_trafic() = default;
    virtual uint32_t couleur_case(int colonne, int ligne) const = 0;  // 0xRRGGBB
    virtual std::string texte_case(int colonne, int ligne) const = 0;
};

// Une boîte des lignes (bus ou tram) telle que la grille la voit.
struct etat_dialogue_lignes {
    bool visible = false;          // la boîte existe et elle est visible
    int arret_selectionne = 0;     // numéro de l'arrêt choisi dans la boîte, 0 pour aucun
    int tag_clignotement = 1;      // étiquette de son minuteur de clignotement (0 ou 1)
    std::array<bool, 9> lignes_montrees{};  // bus : « CheckBox1 » à « CheckBox9 » visibles et cochées
};

struct etat_fenetre {
    uint8_t masque_affichage = MASQUE_AFFICHAGE_INITIAL;
    bool zoom = false;  // cases de 16 pixels au lieu de 8
    bool occupe = false;
    bool partie_interrompue = false;  // une partie préparée attend sa reprise : rien ne s'édite
    bool deplacement_feu = false;

    // Marque d'erreur de la validation.
    int abscisse_erreur = -1;
    int ordonnee_erreur = -1;
    bool clignotement_erreur_actif = false;
    int tag_clignotement_erreur = 0;

    // Sélection des listes de feux par la boîte des feux.
    bool selection_prochains_verts = false;
    bool selection_rouges_requis = false;
    bool dialogue_feux_visible = false;
    std::vector<int32_t> liste_prochains_verts;
    std::vector<int32_t> liste_rouges_requis;

    // Coloration de la fluidité : active seulement quand la fenêtre de trafic existe (trafic non nul).
    bool coloration_trafic_active = false;
    const coloration_trafic* trafic = nullptr;

    etat_dialogue_lignes dialogue_bus;
    etat_dialogue_lignes dialogue_tram;

    // Case courante de la grille et rectangle de sélection (colonnes, lignes, bornes incluses).
    int colonne_courante = 0;
    int ligne_courante = 0;
    int selection_gauche = 0;
    int selection_haut = 0;
    int selection_droite = 0;
    int selection_bas = 0;

    bool editable_sans_reseau() const { return !dialogue_feux_visible && !occupe && !partie_interrompue; }
    bool selection_lumineuse() const { return selection_prochains_verts || selection_rouges_requis; }
    int taille_case() const { return zoom ? 16 : 8; }
};

}  // namespace ormelune_vue
