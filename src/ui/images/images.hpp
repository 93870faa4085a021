// Les images du programme, dessinées par le code : les 355 images de case (de 4 à 48 pixels) et
// les 63 images des boutons et des rubriques (16 pixels), au rapport de pixels de l'écran.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ormelune_ui {

constexpr int NB_IMAGES_OUTILS = 63;

// Numéros des images des boutons et des rubriques (ImageList16x16) ; seul le 52 est imposé.
enum image_outil : int {
    IMAGE_NOUVEAU = 0,
    IMAGE_OUVRIR = 1,
    IMAGE_ENREGISTRER = 2,
    IMAGE_ZOOM = 3,
    IMAGE_AFF_DIRECTIONS = 4,
    IMAGE_AFF_SIGNALISATION = 5,
    IMAGE_AFF_ROUTES = 6,
    IMAGE_AFF_VEHICULES = 7,
    IMAGE_AFF_PIETONS = 8,
    IMAGE_AFF_QUADRILLAGE = 9,
    IMAGE_DIRECTION_NORD = 10,
    IMAGE_DIRECTION_EST = 11,
    IMAGE_DIRECTION_SUD = 12,
    IMAGE_DIRECTION_OUEST = 13,
    IMAGE_EFFACER_ROUTE = 14,
    IMAGE_TRAM_NORD = 15,
    IMAGE_TRAM_EST = 16,
    IMAGE_TRAM_SUD = 17,
    IMAGE_TRAM_OUEST = 18,
    IMAGE_EFFACER_TRAM = 19,
    IMAGE_TOUT_DROIT = 20,
    IMAGE_PRIORITES = 21,
    IMAGE_ETAPE = 22,
    IMAGE_DEPOT_BUS = 23,
    IMAGE_PASSAGE_PIETONS = 24,
    IMAGE_ARRET_BUS_TRAM = 25,
    IMAGE_PASSAGE_BUS = 26,
    IMAGE_SEGMENT_ROUTE = 27,
    IMAGE_SEGMENT_TRAM = 28,
    IMAGE_ANGLES_DROITS = 29,
    IMAGE_PERIPHERIQUE_EXTERIEUR = 30,
    IMAGE_PERIPHERIQUE_INTERIEUR = 31,
    IMAGE_CARREFOURS = 32,
    IMAGE_EFFACER_ROUTES = 33,
    IMAGE_EFFACER_VOIES_TRAM = 34,
    IMAGE_ANGLE_SUPERIEUR_DROIT = 35,
    IMAGE_ANGLE_INFERIEUR_GAUCHE = 36,
    IMAGE_ANGLE_SUPERIEUR_GAUCHE = 37,
    IMAGE_ANGLE_INFERIEUR_DROIT = 38,
    IMAGE_PARAMETRES = 39,
    IMAGE_VERIFIER = 40,
    IMAGE_MARCHE = 41,
    IMAGE_PAUSE = 42,
    IMAGE_ARRET = 43,
    IMAGE_RECHERCHER = 44,
    IMAGE_DETAIL = 45,
    IMAGE_SUIVI = 46,
    IMAGE_DISTANCES = 47,
    IMAGE_STATS_ETAPES = 48,
    IMAGE_EVOLUTION = 49,
    IMAGE_COMPOSITION = 50,
    IMAGE_FLUIDITE_TRAFIC = 51,
    IMAGE_DEPLACER_FEU = 52,
    IMAGE_QUITTER = 53,
    IMAGE_ENREGISTRER_SOUS = 54,
    IMAGE_AIDE = 55,
    IMAGE_A_PROPOS = 56,
    IMAGE_ANNULER = 57,
    IMAGE_RETABLIR = 58,
    IMAGE_BUS = 59,
    IMAGE_TRAM = 60,
    IMAGE_PIETON = 61,
    IMAGE_VEHICULE = 62,
};

constexpr int NB_IMAGES_CASES = 355;

// Image de case « numero » (0 à 354), de « taille » pixels logiques, dessinée à « rapport » pixels
// physiques par pixel logique (devicePixelRatio déjà posé sur l'image).
// Transparente là où la figure est vide ; entièrement transparente pour un numéro inconnu. Une
// taille hors de 1 à 256 ou un rapport hors de 0,1 à 8 donnent une image nulle.
QImage dessiner_image_case(int numero, int taille, qreal rapport);
// La même, de « cote » pixels de l'écran exactement : la figure est dessinée dans une case de
// cote / rapport pixels logiques (une taille ajustée à la fenêtre n'est pas toujours entière).
QImage dessiner_image_case_cote(int numero, int cote, qreal rapport);

// Les images de case prêtes pour la grille, un jeu par côté et rapport de pixels : chaque image
// est dessinée à sa première demande, au format que la grille recopie. Les jeux tiennent ensemble
// dans un budget d'octets ; au-delà, les moins récemment servis sont oubliés (jamais celui en usage).
class cache_images_cases {
public:
    static constexpr std::size_t BUDGET_DEFAUT = std::size_t(64) << 20;
    explicit cache_images_cases(std::size_t budget = BUDGET_DEFAUT) : budget_(budget) {}

    // Une image prête à recopier : pour chaque ligne, ses colonnes non transparentes [debut, fin).
    struct image_prete {
        QImage image;
        std::vector<std::pair<int16_t, int16_t>> lignes;
    };

    // Choisit le jeu dont les images suivantes seront tirées.
    void choisir(int cote, qreal rapport);
    // L'image « numero » du jeu choisi ; une image vide pour un numéro inconnu.
    const QImage& image(int numero) { return prete(numero).image; }
    const image_prete& prete(int numero);
    std::size_t octets() const;
    std::size_t nb_jeux() const { return jeux_.size(); }
    void vider() { jeux_.clear(); courant_ = nullptr; }

private:
    struct jeu {
        int cote = 0;
        qreal rapport = 0;
        std::array<image_prete, NB_IMAGES_CASES> images;
        std::size_t octets = 0;
        uint64_t usage = 0;
    };
    void respecter_budget();

    std::size_t budget_;
    std::vector<std::unique_ptr<jeu>> jeux_;
    jeu* courant_ = nullptr;
    uint64_t horloge_ = 0;
    image_prete vide_;
};

// Image de bouton « numero » (0 à 62), 16 pixels logiques, au rapport donné.
QImage dessiner_image_outil(int numero, qreal rapport);
// L'icône d'un bouton, nette à 1×, 2× et 3×.
QIcon icone_outil(int numero);

// Écrit les planches d'images dans « dossier » (créé au besoin) : chaque image de case à chaque
// pas du zoom (cases-4.png à cases-48.png), des cases composées à chaque pas (scenes.png) et
// chaque image de bouton, avec leurs numéros ; et, pour la page web, les images des cases à chaque
// pas, sans rien autour (atlas-4.png à atlas-48.png). Faux et « erreur » rempli en cas d'échec.
bool ecrire_planches(const QString& dossier, qreal rapport, QString& erreur);

}  // namespace ormelune_ui
