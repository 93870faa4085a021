// Le générateur de carrefours.
#include "ui/fenetre/f_carfours.hpp"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "edition/carrefours.hpp"
#include "ui/fenetre/f_simul.hpp"
#include "ui/images/images.hpp"
#include "ui/services/services.hpp"
#include "vue/dessin_case.hpp"

namespace ormelune_ui {

using namespace ormelune_edition;
using namespace ormelune_core;

// Offers ready-made junctions as picture buttons and builds the chosen one on the main window's
// selection. The constructor creates one button per catalogue entry, and its tag drives the
// picture, the tooltip and the construction. Opening the box enables what fits the selection size
// and then blocks until it closes. A click hands the tag to the edition code, lets the main window
// conclude the edit and closes the box. The main window must therefore exist before a button is
// clicked.
TfrmCarrefours* frmCarrefours = nullptr;

namespace {

constexpr int COTE_BOUTON = 70;

// Same order as GROUPES_CARREFOURS: the constructor pairs titles, group names and grid positions
// by index, so a change in one must be made in the others.
const std::array<const char*, 5> TITRES_GROUPES{" Carrefours 3x4 cases ", " Carrefours 4x3 cases ", " Carrefours 4x4 cases ",
                                                " Carrefours 6x6 cases ", " Carrefour 8x8 cases "};

// État de départ du feu de l'approche i : numéro 2 des jonctions en T, A1 et A3 verts ; numéro 2 du
// croisement, L1 et L3 verts ; le numéro 3 inverse.
int etat_depart(int tag, int i) {
    // The hundreds hold the size and the last digit the number: 443 splits into 44 and 3. For
    // approach 1 of that tag, odd approaches would be green under number 2, so number 3 turns it
    // red and the result is 3.
    const int taille = tag / 100;
    const int numero = tag % 10;
    const bool verts_impairs = taille == 44 ? (i % 2 == 1) : (i != 1);
    const bool vert = numero == 2 ? verts_impairs : !verts_impairs;
    return vert ? 1 : 3;
}

}  // namespace

QImage image_carrefour(int tag, int cote, qreal rapport) {
    // The bitmap is sized in physical pixels while all drawing below stays in logical ones: a side
    // of 64 at a ratio of 1.5 gives 96 pixels.
    QImage image(int(cote * rapport), int(cote * rapport), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(rapport);
    image.fill(Qt::black);
    const motif_carrefour* m = motif_de_tag(tag);
    // An unknown tag yields a plain black square rather than an error.
    if (!m) return image;
    // Cells are square and sized on the longer side, and the remainder is split into margins. For
    // a side of 64 and a 4x3 pattern, 58 / 4 gives cells of 14, with margins of 4 across and 11
    // down.
    const int taille_case = (cote - 6) / std::max(m->largeur, m->hauteur);
    const int marge_x = (cote - taille_case * m->largeur) / 2;
    const int marge_y = (cote - taille_case * m->hauteur) / 2;
    QPainter p(&image);
    // Cells outside the pattern count as having no exits, which lets the neighbour lookup below
    // run past the edges without its own bounds check.
    const auto sorties = [&](int x, int y) -> unsigned {
        if (x < 0 || y < 0 || x >= m->largeur || y >= m->hauteur) return 0;
        return m->sorties_case(x, y);
    };
    const auto dessiner = [&](int x, int y, int numero) {
        p.drawImage(QPoint(marge_x + x * taille_case, marge_y + y * taille_case),
                    dessiner_image_case(numero, taille_case, rapport));
    };
    for (int x = 0; x < m->largeur; ++x)
        for (int y = 0; y < m->hauteur; ++y) {
            // Liaisons : les sorties de la case et les voisines du motif qui y entrent.
            const unsigned s = sorties(x, y);
            // A cell entered from the west but leaving only to the east still needs road drawn on
            // its west side, hence the neighbours' exits are added to its own.
            unsigned liaison = s;
            for (int d = NORD; d <= OUEST; ++d)
                if (sorties(x + DX[std::size_t(d)], y + DY[std::size_t(d)]) & bit_oppose(d)) liaison |= bit_direction(d);
            // The set of linked sides is itself the offset of the road image; a cell with none
            // stays black.
            if (liaison) dessiner(x, y, ormelune_vue::IMAGE_ROUTE + int(liaison));
            // Arrows use the cell's own exits only, not the links, and come after the road so that
            // they lie on top of it.
            for (int d = NORD; d <= OUEST; ++d)
                if (s & bit_direction(d)) dessiner(x, y, ormelune_vue::IMAGE_FLECHE + d - 1);
        }
    const int feux = feux_de_tag(tag);
    for (int i = 0; i < m->nb_approches; ++i) {
        const approche& a = m->approches[std::size_t(i)];
        // Light images come in blocks of four per exit direction, with the state as offset inside
        // the block: exit 2 in state 3 is IMAGE_FEU + 7. Yield signs have one image per direction.
        const int image_signe = feux > 0 ? ormelune_vue::IMAGE_FEU + 4 * (a.sortie - 1) + etat_depart(tag, i)
                                         : ormelune_vue::IMAGE_CEDEZ + a.sortie - 1;
        dessiner(a.colonne, a.ligne, image_signe);
    }
    return image;
}

TfrmCarrefours::TfrmCarrefours(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCarrefours"));
    setWindowTitle(QStringLiteral("Carrefours"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The main window's F1 handling looks up this property from the focused widget through its
    // parents; keep it equal to the number used by the help button.
    setProperty("HelpContext", 432);
    setModal(true);

    auto* disposition = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("Note : vous devez sélectionner le MÊME nombre de cases que celui du carrefour souhaité."), this);
    note->setObjectName(QStringLiteral("LabelNote"));
    note->setWordWrap(true);
    disposition->addWidget(note);

    auto* grille = new QGridLayout;
    std::array<QGroupBox*, 5> groupes{};
    std::array<QHBoxLayout*, 5> lignes{};
    for (std::size_t g = 0; g < groupes.size(); ++g) {
        groupes[g] = new QGroupBox(QString::fromUtf8(TITRES_GROUPES[g]), this);
        groupes[g]->setObjectName(QString::fromLatin1(GROUPES_CARREFOURS[g].data(), qsizetype(GROUPES_CARREFOURS[g].size())));
        lignes[g] = new QHBoxLayout(groupes[g]);
    }
    const qreal rapport = devicePixelRatioF();
    for (const entree_carrefour& e : ENTREES_CARREFOURS) {
        // The search stops only on a match, so every entry must name a group listed in
        // GROUPES_CARREFOURS.
        std::size_t g = 0;
        while (GROUPES_CARREFOURS[g] != e.groupe) ++g;
        auto* b = new QToolButton(groupes[g]);
        // The object name is more than a label: activer passes it to the rule that decides whether
        // the button fits the selection.
        b->setObjectName(QString::fromLatin1(e.bouton.data(), qsizetype(e.bouton.size())));
        // This property is what bouton searches by; the click handler uses its own captured copy
        // of the tag.
        b->setProperty("Tag", e.tag);
        b->setFixedSize(COTE_BOUTON, COTE_BOUTON);
        b->setIconSize(QSize(COTE_BOUTON - 6, COTE_BOUTON - 6));
        b->setIcon(QIcon(QPixmap::fromImage(image_carrefour(e.tag, COTE_BOUTON - 6, rapport))));
        const int feux = feux_de_tag(e.tag);
        b->setToolTip(feux > 0 ? QStringLiteral("Carrefour à %1 feux").arg(feux)
                               : QStringLiteral("Carrefour à cédez-le-passage"));
        connect(b, &QToolButton::clicked, this, [this, tag = e.tag] { SpeedButtonClick(tag); });
        lignes[g]->addWidget(b);
    }
    grille->addWidget(groupes[0], 0, 0);
    grille->addWidget(groupes[1], 0, 1);
    grille->addWidget(groupes[2], 1, 0);
    grille->addWidget(groupes[3], 1, 1);
    grille->addWidget(groupes[4], 2, 0);
    disposition->addLayout(grille);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    auto* aide_bouton = new QPushButton(QStringLiteral("&Aide"), this);
    aide_bouton->setObjectName(QStringLiteral("ButtonAide"));
    connect(aide_bouton, &QPushButton::clicked, this, &TfrmCarrefours::ButtonAideClick);
    boutons->addWidget(aide_bouton);
    // Invisible : Échap ferme la boîte par lui.
    auto* annuler = new QPushButton(QStringLiteral("Annuler"), this);
    annuler->setObjectName(QStringLiteral("ButtonAnnuler"));
    annuler->hide();
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    disposition->addLayout(boutons);
}

QToolButton* TfrmCarrefours::bouton(int tag) const {
    // Returns null when no button carries the tag, so callers must test the result.
    for (QToolButton* b : findChildren<QToolButton*>())
        if (b->property("Tag").toInt() == tag) return b;
    return nullptr;
}

void TfrmCarrefours::activer(int largeur, int hauteur) {
    // Groups and buttons are both set because Qt keeps a button disabled while its parent group
    // is, whatever its own state.
    for (QGroupBox* g : findChildren<QGroupBox*>())
        g->setEnabled(composant_carrefour_actif(g->objectName().toStdString(), largeur, hauteur));
    for (QToolButton* b : findChildren<QToolButton*>())
        b->setEnabled(composant_carrefour_actif(b->objectName().toStdString(), largeur, hauteur));
}

void TfrmCarrefours::OuvrirCarrefours(int largeur, int hauteur) {
    activer(largeur, hauteur);
    // The size must be settled before the move, since centring uses the box's own rectangle.
    adjustSize();
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    exec();
}

void TfrmCarrefours::SpeedButtonClick(int tag) {
    TfrmSimulation& f = *frmSimulation;
    questions_fenetre q(this);
    // Questions raised during the construction get this box as parent, so it has to stay open
    // until the edit is concluded.
    const resultat_carrefour r = construire_carrefour(f.reseau(), f.selection_edition(), tag, q);
    f.conclure_edition(r.edition);
    // The box closes whatever the outcome, with the tag from the construction result as its dialog
    // code; OuvrirCarrefours does not read that code.
    done(r.tag);
}

void TfrmCarrefours::ButtonAideClick() { aide().ouvrir(this, 432); }

}  // namespace ormelune_ui
