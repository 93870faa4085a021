// La grille DrawGridSimul : 99 × 63 cases dessinées par le programme sur fond noir, case courante,
// sélection rectangulaire, défilement par cases, menu contextuel. Elle ne décide rien de ce
// qu'elle montre : elle demande les tracés de chaque case à invalider, les recopie dans une
// image de fond une fois par invalidation, et ne peint ensuite que ce qui a été invalidé.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <array>
#include <span>
#include <vector>

#include "vue/dessin_case.hpp"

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

    static constexpr int NB_COLONNES = 99;
    static constexpr int NB_LIGNES = 63;

    int taille_case() const { return taille_case_; }
    void definir_taille_case(int taille);

    // La case courante (le coin fixe de la sélection) et la sélection, bornes incluses.
    QPoint case_courante() const { return courante_; }
    QRect selection() const;
    void definir_case_courante(int colonne, int ligne, bool defiler = true);
    void definir_selection(QPoint courante, QPoint extremite);
    // Sélection rectangulaire permise (hors partie) ou case seule.
    void permettre_selection(bool permise);
    bool selection_permise() const { return selection_permise_; }

    // Barres de défilement : toutes les deux ou aucune.
    void montrer_barres(bool montrer);
    bool barres_montrees() const { return barres_; }
    // Première colonne et première ligne visibles.
    QPoint origine() const;
    void rendre_visible(int colonne, int ligne);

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
    // Rectangle de la dernière demande de peinture de la zone visible (pour les tests).
    QRegion region_invalidee() const { return region_invalidee_; }
    void oublier_region_invalidee() { region_invalidee_ = QRegion(); }

    // Peint la zone visible entière dans « image » (le repeint complet des mesures et les copies d'écran).
    void peindre(QPainter& peintre, const QRect& zone);
    void peindre_region(QPainter& peintre, const QRegion& region);
    const QImage& image_fond() const { return fond_; }

Q_SIGNALS:
    void clic();          // la case courante a été choisie (souris relâchée ou clavier)
    void double_clic();
    void selection_changee();

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    void mouseDoubleClickEvent(QMouseEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    void contextMenuEvent(QContextMenuEvent* evenement) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void programmer_mise_a_jour();
    void preparer_fond();
    void dessiner_case(int colonne, int ligne);
    const QImage& image(int numero);
    void ajuster_barres();
    QRect cases_visibles() const;
    void rattraper_cases_visibles();
    void changer_selection(QPoint courante, QPoint extremite, bool defiler);
    void demander_peinture(const QRect& rect);
    void demander_peinture_cases(std::vector<QRect>& rects);

    source_grille* source_ = nullptr;
    QMenu* menu_ = nullptr;
    int taille_case_ = 8;
    bool barres_ = false;
    bool selection_permise_ = true;
    bool attente_ = false;
    bool glisse_ = false;
    QPoint courante_{0, 0};
    QPoint extremite_{0, 0};

    // Image de fond : toute la grille, au rapport de pixels de l'écran.
    QImage fond_;
    qreal rapport_ = 0;
    int cote_physique_ = 8;  // côté d'une case en pixels de l'écran
    std::array<QImage, ormelune_vue::NB_IMAGES_CASES> images_;
    int taille_images_ = 0;
    qreal rapport_images_ = 0;

    std::vector<uint8_t> sales_;
    std::vector<int> liste_sales_;
    std::vector<uint8_t> en_retard_;  // cases hors de la vue, à refaire quand elles y entrent
    std::vector<uint64_t> empreintes_;  // empreinte des tracés de chaque case tels que dessinés
    bool tout_sale_ = true;
    QRegion region_invalidee_;
};

}  // namespace ormelune_ui
