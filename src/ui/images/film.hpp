// La partie en animation GIF : une image de la grille (8 pixels la case) tous les PAS tours, le
// numéro du tour écrit sur chacune, encodée par giflib. Chaque image n'encode que le rectangle qui
// a changé, ses pixels inchangés transparents : le fichier reste petit même sur une grande ville.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/ormelune.hpp"

class QLabel;
class QPushButton;
class QSpinBox;
struct GifFileType;

namespace ormelune_ui {

// L'encodeur : une image après l'autre, écrites par « ecrire » au fil de l'eau.
class encodeur_gif {
public:
    using sortie = std::function<bool(const uint8_t* octets, std::size_t taille)>;
    explicit encodeur_gif(sortie ecrire);
    ~encodeur_gif();
    encodeur_gif(const encodeur_gif&) = delete;
    encodeur_gif& operator=(const encodeur_gif&) = delete;

    // L'en-tête (taille, boucle sans fin) ; faux si l'écriture échoue.
    bool commencer(int largeur, int hauteur);
    // Une image de la taille donnée à commencer, montrée « delai » centièmes de seconde.
    bool ajouter(const QImage& image, int delai);
    bool terminer();
    int nombre_images() const { return nombre_images_; }

private:
    static int ecrire_octets(GifFileType* gif, const uint8_t* octets, int taille);
    sortie ecrire_;
    GifFileType* gif_ = nullptr;
    int largeur_ = 0;
    int hauteur_ = 0;
    int nombre_images_ = 0;
    bool erreur_ecriture_ = false;
    std::vector<uint32_t> precedente_;
};

struct reglages_film {
    int tours = 300;  // les tours filmés après le tour 0, moins si la partie finit avant
    int pas = 1;      // une image tous les « pas » tours
    uint64_t graine = 1;
};
constexpr int TOURS_FILM_MAX = 100000;
constexpr int PAS_FILM_MAX = 1000;
// Une image tous les dixièmes de seconde : le rythme le plus rapide d'une partie dans la fenêtre.
constexpr int DELAI_IMAGE_FILM = 10;
constexpr int CASE_FILM = 8;

struct resultat_film {
    bool reussi = false;
    bool annule = false;
    QString message;  // la raison d'un échec, dans les mots du programme
    int images = 0;
};

// Joue depuis le début la partie de ce réseau (tour 0, non préparé), qu'elle modifie, et l'écrit en
// GIF par « ecrire ». « progression »(tours joués, tours prévus) est appelée après chaque image ;
// faux l'annule. L'état du hasard est rendu tel qu'il était, et la fenêtre n'entend rien de ces tours.
resultat_film filmer_partie(ormelune_core::ormelune& reseau, const reglages_film& reglages,
                            const encodeur_gif::sortie& ecrire, const std::function<bool(int, int)>& progression = {});

// Une image du film : la grille, toutes couches de la partie, et le numéro du tour.
QImage image_film(ormelune_core::ormelune& reseau);

// Ce que pèsent les images d'un film de ce réseau, mesuré en encodant le début de sa partie : la
// première image, entière, puis en moyenne chacune des ECHANTILLON_FILM suivantes, qui n'encodent
// que ce qui a changé. Nulle si la partie ne se joue pas. Le réseau est modifié comme par
// filmer_partie.
struct mesure_film {
    std::size_t premiere = 0;
    std::size_t suivante = 0;
};
constexpr int ECHANTILLON_FILM = 10;
mesure_film mesurer_film(ormelune_core::ormelune& reseau, uint64_t graine);
// La taille estimée d'un film de tant d'images, en octets.
std::size_t taille_estimee(const mesure_film& mesure, int images);

// ormelune --film SORTIE.gif RESEAU.orw [TOURS [PAS]], sans affichage ; les arguments, déjà lus
// et bornés par la ligne de commande.
int ecrire_film(const std::vector<std::string>& arguments);

// « Exporter la partie en animation... » : le nombre de tours et le pas.
class TfrmFilm : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFilm(QWidget* parent = nullptr);
    QSpinBox* CSpinEditTours = nullptr;
    QSpinBox* CSpinEditPas = nullptr;
    QLabel* LabelImages = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonAnnuler = nullptr;
    QPushButton* ButtonAide = nullptr;
    // La mesure d'où la boîte estime la taille du fichier ; sans elle, la taille n'est pas dite.
    void DonnerMesure(const mesure_film& mesure);
    void ActualiserNombre();

private:
    mesure_film mesure_;
};

}  // namespace ormelune_ui
