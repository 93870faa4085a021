// La grille DrawGridSimul : 99 × 63 cases dessinées par le programme sur fond noir, case courante,
// sélection rectangulaire, zoom par pas, défilement au pixel, menu contextuel. Elle ne décide rien
// de ce qu'elle montre : elle demande les tracés de chaque case à invalider, les recopie dans une
// image de fond qui couvre les cases visibles, et ne peint ensuite que ce qui a été invalidé.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <span>
#include <vector>

#include "ui/images/images.hpp"
#include "vue/dessin_case.hpp"
#include "vue/zoom.hpp"

class QMenu;

namespace ormelune_ui {

// Ce que la fenêtre fournit à la grille : les tracés d'une case, et le travail qui suit
// chaque mise à jour (case courante, textes d'état, état des outils).
class source_grille {
public:
    virtual ~source_grille() = default;
    virtual void avant_mise_a_jour() {}
    virtual std::span<const ormelune_vue::trace_image> traces_case(int colonne, int ligne,
                                                                   ormelune_vue::tampon_traces& tampon) = 0;
    virtual void apres_mise_a_jour(bool case_courante_redessinee) = 0;
};

class grille_simulation : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit grille_simulation(QWidget* parent = nullptr);

    void definir_source(source_grille* source) { source_ = source; }

    static constexpr int NB_COLONNES = ormelune_vue::NB_COLONNES_GRILLE;
    static constexpr int NB_LIGNES = ormelune_vue::NB_LIGNES_GRILLE;

    // Taille d'une case en pixels logiques (arrondie) et en pixels de l'écran.
    int taille_case() const;
    qreal taille_case_logique() const { return vue_.cote / rapport(); }
    int cote() const { return vue_.cote; }
    qreal rapport() const;
    // Change la taille des cases ; le point de la case sous « ancre » (pixels logiques de la zone
    // visible) y reste. Sans ancre : le milieu de la zone visible.
    void definir_taille_case(int taille);
    void definir_cote(int cote, QPointF ancre);
    void definir_cote(int cote);
    // Les commandes du zoom : pas suivant, pas précédent, plus grande taille où tout tient.
    void zoom_avant(QPointF ancre);
    void zoom_arriere(QPointF ancre);
    void ajuster_a_la_zone();
    // Le côté qu'« ajuster » donnerait dans la place actuelle de la grille (barres comprises).
    int cote_ajuste() const;
    // Le centre de la case courante quand elle est visible, sinon le milieu de la zone : l'ancre
    // des commandes du zoom au clavier et au menu.
    QPointF ancre_clavier() const;

    // La case courante (le coin fixe de la sélection) et la sélection, bornes incluses.
    QPoint case_courante() const { return courante_; }
    QRect selection() const;
    void definir_case_courante(int colonne, int ligne, bool defiler = true);
    void definir_selection(QPoint courante, QPoint extremite);
    // Sélection rectangulaire permise (hors partie) ou case seule.
    void permettre_selection(bool permise);
    bool selection_permise() const { return selection_permise_; }

    // Barres de défilement : seulement quand la ville ne tient pas dans la zone au zoom choisi.
    bool barres_montrees() const;
    // Première colonne et première ligne visibles.
    QPoint origine() const;
    void rendre_visible(int colonne, int ligne);
    // La vue en pixels de l'écran (défilement, centrage).
    const ormelune_vue::vue_grille& vue() const { return vue_; }

    void definir_menu(QMenu* menu) { menu_ = menu; }
    QMenu* menu() const { return menu_; }

    // Invalide une case : ses tracés seront redemandés à la prochaine mise à jour, juste après
    // le retour à la boucle d'événements.
    void invalider_case(int colonne, int ligne);
    void invalider_tout();
    bool case_invalidee(int colonne, int ligne) const;
    // Fait tout de suite la mise à jour en attente (les tests, la fin d'un tour).
    void mettre_a_jour();
    // Après un geste d'édition : redemande les tracés de toutes les cases et invalide celles dont
    // l'image n'est plus celle qui a été dessinée. Une case peut dépendre d'une autre loin du
    // geste (bordure d'un arrêt le long d'une route nouvelle, tête d'arrêt déplacée, feu…) :
    // aucune n'est oubliée, et seules celles qui changent sont repeintes.
    void invalider_cases_changees();
    bool mise_a_jour_en_attente() const { return attente_; }

    // Rectangle d'une case dans la zone visible, en pixels logiques.
    QRect rectangle_case(int colonne, int ligne) const;
    // Case sous un point de la zone visible ; (-1, -1) hors de la grille.
    QPoint case_au_point(QPoint point) const;
    // La partie de la zone visible où se voit la ville, sans les marges d'une grille centrée : ce
    // qu'une fenêtre secondaire doit couvrir le moins possible.
    QRect rectangle_ville_visible() const;
    // Rectangle de la dernière demande de peinture de la zone visible (pour les tests).
    QRegion region_invalidee() const { return region_invalidee_; }
    void oublier_region_invalidee() { region_invalidee_ = QRegion(); }

    // Peint une partie de la zone visible (le repeint des mesures et les copies d'écran).
    void peindre(QPainter& peintre, const QRect& zone);
    void peindre_region(QPainter& peintre, const QRegion& region);
    // L'image de fond : les cases visibles, au rapport de pixels de l'écran.
    const QImage& image_fond() const { return fond_; }
    // Les cases visibles que couvre l'image de fond.
    QRect cases_du_fond() const { return QRect(zone_fond_.x, zone_fond_.y, zone_fond_.largeur, zone_fond_.hauteur); }
    const cache_images_cases& cache_images() const { return images_; }

Q_SIGNALS:
    void clic();          // la case courante a été choisie (souris relâchée ou clavier)
    void double_clic();
    void selection_changee();
    void taille_case_changee();
    // Un geste de l'utilisateur sur la grille (bouton, molette, touche) : l'accueil s'efface.
    void geste();

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    void mouseDoubleClickEvent(QMouseEvent* evenement) override;
    void wheelEvent(QWheelEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    void keyReleaseEvent(QKeyEvent* evenement) override;
    void focusOutEvent(QFocusEvent* evenement) override;
    void contextMenuEvent(QContextMenuEvent* evenement) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void programmer_mise_a_jour();
    // Refait la vue depuis la taille de la zone, le rapport de pixels et les barres ; rend vrai
    // quand l'image de fond doit suivre.
    void recalculer_vue();
    void appliquer_barres();
    void preparer_fond();
    void dessiner_case(QImage& image, const ormelune_vue::rectangle_grille& zone, int colonne, int ligne);
    void changer_selection(QPoint courante, QPoint extremite, bool defiler);
    void demander_peinture(const QRect& rect);
    void demander_peinture_cases(std::vector<QRect>& rects);
    QPoint point_ecran(QPointF logique) const;
    QRect rectangle_logique(const ormelune_vue::rectangle_grille& r) const;
    void definir_vue(const ormelune_vue::vue_grille& vue);
    void terminer_panoramique();

    source_grille* source_ = nullptr;
    QMenu* menu_ = nullptr;
    ormelune_vue::vue_grille vue_;
    qreal rapport_vue_ = 1;
    bool selection_permise_ = true;
    bool attente_ = false;
    bool glisse_ = false;
    bool synchronise_barres_ = false;
    QPoint courante_{0, 0};
    QPoint extremite_{0, 0};

    // Déplacement de la vue à la main : bouton du milieu, ou barre d'espace tenue et bouton gauche.
    bool espace_ = false;
    bool panoramique_ = false;
    QPoint depart_panoramique_;
    QPoint defil_depart_;
    int cumul_molette_ = 0;

    // Image de fond : les cases de zone_fond_, à cote_fond_ pixels de l'écran chacune.
    QImage fond_;
    ormelune_vue::rectangle_grille zone_fond_;
    int cote_fond_ = 0;
    cache_images_cases images_;

    std::vector<uint8_t> sales_;
    std::vector<int> liste_sales_;
    std::vector<uint64_t> empreintes_;  // empreinte des tracés de chaque case tels que dessinés
    bool tout_sale_ = true;
    QRegion region_invalidee_;
};

}  // namespace ormelune_ui
