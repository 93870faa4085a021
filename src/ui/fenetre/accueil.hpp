// L'accueil d'un démarrage sans fichier : au milieu de la grille vide, ouvrir l'une des villes
// d'exemple installées, lire la page « Premiers pas », ou commencer à dessiner. Il s'efface au
// premier geste.
#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>
#include <array>

class QLabel;
class QPushButton;

namespace ormelune_ui {

// Le dossier des villes d'exemple : celui de l'installation (share/ormelune/exemples à côté du
// dossier du programme, puis les dossiers de données du bureau), sinon celui des sources quand le
// programme tourne depuis son dossier de construction. Vide quand aucun n'a les exemples.
QString dossier_exemples();

struct exemple_accueil {
    const char* fichier;
    const char* titre;
    const char* description;
};
// Les trois villes proposées, dans l'ordre des boutons.
const std::array<exemple_accueil, 3>& exemples_accueil();

class accueil : public QFrame {
    Q_OBJECT
public:
    // Posé au milieu de « zone » (la zone visible de la grille), qu'il suit quand elle change de taille.
    accueil(QWidget* zone, const QString& dossier);

    std::array<QPushButton*, 3> BoutonsExemples{};
    QPushButton* BoutonPremiersPas = nullptr;
    QPushButton* BoutonDessiner = nullptr;
    QLabel* LabelSansExemples = nullptr;

Q_SIGNALS:
    void exemple_choisi(const QString& chemin);
    void premiers_pas();
    void dessiner();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;

private:
    void centrer();
};

}  // namespace ormelune_ui
