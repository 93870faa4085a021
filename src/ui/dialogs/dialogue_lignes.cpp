// Les boîtes des lignes de bus et de tram : leur partie commune.
#include "ui/dialogs/dialogue_lignes.hpp"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "ui/dialogs/boites_communes.hpp"
#include "ui/fenetre/f_simul.hpp"
#include "ui/images/images.hpp"
#include "ui/services/services.hpp"
#include "vue/dessin_case.hpp"

namespace ormelune_ui {

using namespace ormelune_edition;
using ormelune_core::NB_LIGNES_TC;

namespace {

// Zero-based limits used by BitBtnDirClick: columns run from 0 to 98 and rows from 0 to 62.
constexpr int DERNIERE_COLONNE = 98;
constexpr int DERNIERE_LIGNE = 62;
constexpr int LARGEUR_CHAMP = 50;

const QString NOM_CHAMP = QStringLiteral("CSpinEdit");
const QString NOM_CASE = QStringLiteral("CheckBox");
const QString NOM_BOUTON = QStringLiteral("BitBtn");
const QString BULLE_PAVE =
    QStringLiteral("Déplace dans les coins si option cochée (Pavé numérique Verr.Num. désactivé)");

// Les rubriques du menu du pavé : texte, touche, bouton du pavé qu'elles pressent.
struct rubrique_pave {
    const char* texte;
    Qt::Key touche;
    // Column times 10 plus row, both from 1 to 3 and counted from the top left: 21 is the middle
    // column of the top row, so "Haut". It must match the number in a button's object name.
    int tag;
};
// Shared by creer_menu and eventFilter: a row gives both a menu entry and a working key. The menu
// keeps the order of the table.
constexpr std::array<rubrique_pave, 9> RUBRIQUES_PAVE{{
    {"Haut Gauche", Qt::Key_Home, 11},
    {"Haut", Qt::Key_Up, 21},
    {"Haut Droite", Qt::Key_PageUp, 31},
    {"Gauche", Qt::Key_Left, 12},
    {"Droite", Qt::Key_Right, 32},
    {"Zoom (-/+)", Qt::Key_Z, 22},
    {"Bas Gauche", Qt::Key_End, 13},
    {"Bas", Qt::Key_Down, 23},
    {"Bas Droite", Qt::Key_PageDown, 33},
}};

// The input is packed as 0xRRGGBB: 0xFF8000 gives 255, 128, 0.
QColor couleur(uint32_t rgb) { return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)); }

// La flèche d'un bouton du pavé, tournée vers (dc, dr).
QIcon icone_fleche(int dc, int dr, qreal rapport) {
    const int cote = 16;
    // The pixmap is allocated in device pixels, 32 by 32 for a ratio of 2. Setting the ratio
    // before the painter opens lets the drawing below keep to 16 logical units.
    QPixmap image(int(cote * rapport), int(cote * rapport));
    image.setDevicePixelRatio(rapport);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // With the origin at the centre, the rotation turns the arrow on the spot; it is drawn
    // pointing right and then needs no case per direction.
    p.translate(cote / 2.0, cote / 2.0);
    // The y axis points down and Qt turns clockwise for positive angles, so atan2 needs no sign
    // change: (0, -1) gives -90 degrees, an arrow pointing up.
    p.rotate(std::atan2(double(dr), double(dc)) * 180.0 / std::numbers::pi);
    p.setPen(QPen(QColor(0, 0, 128), 2.0, Qt::SolidLine, Qt::RoundCap));
    // The shaft ends at 2.0, inside the head that starts at 0.5, so no gap shows between them.
    p.drawLine(QPointF(-5.5, 0), QPointF(2.0, 0));
    QPainterPath pointe;
    pointe.moveTo(6.5, 0);
    pointe.lineTo(0.5, -4.5);
    pointe.lineTo(0.5, 4.5);
    pointe.closeSubpath();
    p.fillPath(pointe, QColor(0, 0, 128));
    return QIcon(image);
}

// Le champ qui a le focus est un champ numérique (ou sa zone de texte) : les touches du pavé lui
// reviennent.
bool dans_un_champ(const QWidget* w) {
    // The climb through the parents is needed because focus may sit on the text area inside the
    // spin box. A null widget skips the loop and gives false.
    for (; w; w = w->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(w)) return true;
    return false;
}

}  // namespace

// Builds the box once, without reading the network: the values arrive in FormShow at the first
// display. The vehicle parameters must be created before those of the pedestrians, whose method
// connects all six fields.
dialogue_lignes::dialogue_lignes(const textes_lignes& textes, QWidget* parent) : QDialog(parent), textes_(textes) {
    setObjectName(QString::fromLatin1(textes.nom_forme));
    setWindowTitle(QString::fromUtf8(textes.titre));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    if (frmSimulation) setWindowIcon(frmSimulation->windowIcon());
    setProperty("HelpContext", textes.contexte_aide);

    auto* disposition = new QVBoxLayout(this);
    // The box follows the size its layout asks for and cannot be resized by hand, hence the places
    // kept for hidden widgets in creer_lignes.
    disposition->setSizeConstraint(QLayout::SetFixedSize);
    disposition->addWidget(creer_lignes());

    auto* bas = new QHBoxLayout;
    bas->addWidget(creer_composition(), 0, Qt::AlignTop);
    auto* parametres = new QVBoxLayout;
    parametres->addWidget(creer_parametres_vehicules());
    parametres->addWidget(creer_parametres_pietons());
    bas->addLayout(parametres);
    bas->addWidget(creer_pave(), 0, Qt::AlignTop);
    disposition->addLayout(bas);

    const boutons_boite boutons = creer_boutons(this, disposition, QStringLiteral("&Vu"));
    ButtonOk = boutons.ok;
    ButtonAnnuler = boutons.annuler;
    ButtonAppliquer = boutons.appliquer;
    ButtonAide = boutons.aide;
    connect(ButtonOk, &QPushButton::clicked, this, &dialogue_lignes::ButtonOkClick);
    connect(ButtonAppliquer, &QPushButton::clicked, this, &dialogue_lignes::ButtonAppliquerClick);
    connect(ButtonAide, &QPushButton::clicked, this, &dialogue_lignes::ButtonAideClick);

    creer_menu();
    TimerClignotement = new QTimer(this);
    TimerClignotement->setObjectName(QStringLiteral("TimerClignotement"));
    // The tag flips at each tick, so a full blink lasts two ticks, 500 ms.
    TimerClignotement->setInterval(250);
    connect(TimerClignotement, &QTimer::timeout, this, &dialogue_lignes::TimerClignotementTimer);
    TimerClignotement->start();

    // Les touches du pavé, vues avant le composant qui a le focus.
    installEventFilter(this);
    // findChildren gives the widgets that exist now, at all depths. A widget created after this
    // loop would not pass its keys through eventFilter.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Row 0 holds the headings, row l the line l, row 10 the "T" disc and the box for all lines, row
// 11 the note. Line numbers must stay below 10, for the grid rows and for the field numbers, where
// a value under 10 means a count.
QWidget* dialogue_lignes::creer_lignes() {
    auto* cadre = new QWidget(this);
    auto* g = new QGridLayout(cadre);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    LabelLigne = creer_etiquette(cadre, QStringLiteral("Ligne**"), nullptr, QStringLiteral("LabelLigne"));
    g->addWidget(LabelLigne, 0, 0, 1, 2);
    auto* arrets = creer_etiquette(cadre, QStringLiteral("Arrêts"), nullptr, QStringLiteral("LabelArrets"));
    arrets->setAlignment(Qt::AlignCenter);
    g->addWidget(arrets, 0, 2);
    auto* numeros = creer_etiquette(cadre, QStringLiteral("Numéros*** des arrêts dans l'ordre du parcours de chaque ligne"),
                                    nullptr, QStringLiteral("LabelNumeros"));
    numeros->setAlignment(Qt::AlignCenter);
    g->addWidget(numeros, 0, 4, 1, 9);

    // A hidden widget normally gives up its space; since the box follows its layout, columns would
    // shift and the window would change size each time a count shows or hides stops.
    const auto garder_place = [](QWidget* w) {
        QSizePolicy politique = w->sizePolicy();
        politique.setRetainSizeWhenHidden(true);
        w->setSizePolicy(politique);
    };
    for (int l = 1; l <= NB_LIGNES_TC; ++l) {
        const std::size_t i = std::size_t(l - 1);
        // LabelsL[i] is passed by reference: the label laid on the disc comes back through it.
        Shapes[i] = new pastille_ligne(cadre, QStringLiteral("Shape%1").arg(l), LabelsL[i],
                                       QStringLiteral("LabelL%1").arg(l), QString::fromUtf8(textes_.etiquettes[i]));
        const ormelune_vue::couleurs_ligne& c = ormelune_vue::COULEURS_LIGNES[i];
        Shapes[i]->definir_couleurs(couleur(c.fond), couleur(c.texte));
        auto* coche = new QCheckBox(cadre);
        coche->setObjectName(NOM_CASE + QString::number(l));
        coche->hide();
        garder_place(coche);
        connect(coche, &QCheckBox::clicked, this, &dialogue_lignes::CheckBoxClick);
        // The last argument limits this field to its arrows, so the count moves by steps and is
        // not typed. FormShow may lower the maximum of 9.
        QSpinBox* compte = creer_champ(cadre, NOM_CHAMP + QString::number(l), 0, 9, 1, 0, true);
        compte->setFixedWidth(LARGEUR_CHAMP);
        garder_place(compte);
        // The signal carries just the new value; capturing the field lets CSpinEditChange find out
        // from its name which line and stop it stands for.
        connect(compte, &QSpinBox::valueChanged, this, [this, compte] { CSpinEditChange(compte); });
        g->addWidget(Shapes[i], l, 0);
        g->addWidget(coche, l, 1);
        g->addWidget(compte, l, 2);
        for (int j = 1; j <= ormelune_core::NB_MAX_ARRETS_LIGNE; ++j) {
            QSpinBox* arret = creer_champ(cadre, NOM_CHAMP + QString::number(l * 10 + j), 0, 81, 1, 0);
            arret->setFixedWidth(LARGEUR_CHAMP);
            arret->hide();
            garder_place(arret);
            connect(arret, &QSpinBox::valueChanged, this, [this, arret] { CSpinEditChange(arret); });
            g->addWidget(arret, l, 3 + j);
        }
    }
    // Stops start at column 4, so column 3 stays empty and serves as a gap between the counts and
    // the stops.
    g->setColumnMinimumWidth(3, 8);

    ShapeT = new pastille_ligne(cadre, QStringLiteral("ShapeT"), LabelT, QStringLiteral("LabelT"), QStringLiteral("T"));
    ShapeT->definir_couleurs(QColor(255, 255, 255), QColor(0, 0, 0));
    CheckBoxTout = new QCheckBox(cadre);
    CheckBoxTout->setObjectName(QStringLiteral("CheckBoxTout"));
    CheckBoxTout->setToolTip(QStringLiteral("Cliquer ici pour cocher/décocher TOUTES les lignes à la fois"));
    // Tag goes to 1 while CheckBoxToutClick is setting the boxes of the lines.
    CheckBoxTout->setProperty("Tag", 0);
    connect(CheckBoxTout, &QCheckBox::clicked, this, &dialogue_lignes::CheckBoxToutClick);
    for (QWidget* w : std::initializer_list<QWidget*>{ShapeT, CheckBoxTout}) garder_place(w);
    g->addWidget(ShapeT, 10, 0);
    g->addWidget(CheckBoxTout, 10, 1);
    auto* indefini = creer_etiquette(cadre, QStringLiteral("(***) 0 = indéfini"), nullptr, QStringLiteral("LabelIndefini"));
    indefini->setAlignment(Qt::AlignRight);
    g->addWidget(indefini, 10, 4, 1, 9);
    LabelRqCoches = creer_etiquette(cadre, QString::fromUtf8(textes_.note_coches), nullptr,
                                    QString::fromLatin1(textes_.nom_note_coches));
    garder_place(LabelRqCoches);
    g->addWidget(LabelRqCoches, 11, 0, 1, 14);
    // La grille des lignes reste serrée à gauche quand le bas de la boîte est plus large.
    g->setColumnStretch(13, 1);
    return cadre;
}

QGroupBox* dialogue_lignes::creer_composition() {
    auto* groupe = new QGroupBox(QStringLiteral(" Composition actuelle  "), this);
    groupe->setObjectName(QStringLiteral("GroupBoxComposition"));
    auto* g = new QGridLayout(groupe);
    // The "0" is a placeholder until FormShow and AfficherNbBus write the figures. Right alignment
    // and the minimum width keep the words that follow in line.
    const auto nombre = [groupe](const char* nom) {
        QLabel* l = creer_etiquette(groupe, QStringLiteral("0"), nullptr, QString::fromLatin1(nom));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(20);
        QFont gras = l->font();
        gras.setBold(true);
        l->setFont(gras);
        return l;
    };
    LabelNbArretsDefinis = nombre(textes_.nom_arrets_definis);
    LabelNbMaxArrets = nombre(textes_.nom_arrets_maximum);
    LabelNbVehicules = nombre(textes_.nom_effectif);
    g->addWidget(LabelNbArretsDefinis, 0, 0);
    g->addWidget(creer_etiquette(groupe, QString::fromUtf8(textes_.apres_arrets_definis)), 0, 1);
    g->addWidget(LabelNbMaxArrets, 1, 0);
    g->addWidget(creer_etiquette(groupe, QString::fromUtf8(textes_.apres_arrets_maximum)), 1, 1);
    g->addWidget(LabelNbVehicules, 2, 0);
    g->addWidget(creer_etiquette(groupe, QString::fromUtf8(textes_.apres_effectif)), 2, 1);
    auto* note = creer_etiquette(groupe, QString::fromUtf8(textes_.note_effectif), nullptr,
                                 QStringLiteral("LabelNoteEffectif"));
    note->setWordWrap(true);
    note->setMaximumWidth(260);
    g->addWidget(note, 3, 0, 1, 2);
    return groupe;
}

QGroupBox* dialogue_lignes::creer_parametres_vehicules() {
    auto* groupe = new QGroupBox(QString::fromUtf8(textes_.titre_parametres), this);
    groupe->setObjectName(QStringLiteral("GroupBoxParametresVehicules"));
    auto* g = new QGridLayout(groupe);
    // The index in ChampsParametres is a contract: FormShow writes and saisie reads the six values
    // in the same order, 0 and 1 here, 2 to 5 in creer_parametres_pietons.
    ChampsParametres[0] = creer_champ(groupe, QString::fromLatin1(textes_.noms_parametres[0]), 0, 100, 1, 3);
    ChampsParametres[1] = creer_champ(groupe, QString::fromLatin1(textes_.noms_parametres[1]), 10, 100, 1, 100);
    g->addWidget(creer_etiquette(groupe, QStringLiteral("&Stop à l'arrêt :"), ChampsParametres[0]), 0, 0);
    g->addWidget(ChampsParametres[0], 0, 1);
    g->addWidget(creer_etiquette(groupe, QStringLiteral("tour(s)")), 0, 2);
    g->addWidget(creer_etiquette(groupe, QString::fromUtf8(textes_.libelle_capacite), ChampsParametres[1]), 1, 0);
    g->addWidget(ChampsParametres[1], 1, 1);
    g->addWidget(creer_etiquette(groupe, QStringLiteral("personnes")), 1, 2);
    return groupe;
}

QGroupBox* dialogue_lignes::creer_parametres_pietons() {
    auto* groupe = new QGroupBox(QStringLiteral(" Paramètres des piétons "), this);
    groupe->setObjectName(QStringLiteral("GroupBoxParametresPietons"));
    auto* g = new QGridLayout(groupe);
    ChampsParametres[2] = creer_champ(groupe, QString::fromLatin1(textes_.noms_parametres[2]), 0, 10, 1, 3);
    ChampsParametres[3] = creer_champ(groupe, QString::fromLatin1(textes_.noms_parametres[3]), 0, 50, 1, 10);
    ChampsParametres[4] = creer_champ(groupe, QString::fromLatin1(textes_.noms_parametres[4]), 0, 100, 5, 50);
    ChampsParametres[5] = creer_champ(groupe, QString::fromLatin1(textes_.noms_parametres[5]), 0, 100, 5, 10);
    const std::array<QString, 4> libelles{QStringLiteral("&Détecte un arrêt jusqu'à"),
                                          QString::fromUtf8(textes_.libelle_attente),
                                          QStringLiteral("&Probabilité de s'y diriger :"),
                                          QStringLiteral("Pro&babilité arrêt demandé :")};
    const std::array<QString, 4> unites{QStringLiteral("cases"), QStringLiteral("tours"), QStringLiteral("%"),
                                        QStringLiteral("%")};
    // Label i goes with field i + 2, the first two fields being those of the vehicles.
    for (int i = 0; i < 4; ++i) {
        QSpinBox* champ = ChampsParametres[std::size_t(i + 2)];
        g->addWidget(creer_etiquette(groupe, libelles[std::size_t(i)], champ), i, 0);
        g->addWidget(champ, i, 1);
        g->addWidget(creer_etiquette(groupe, unites[std::size_t(i)]), i, 2);
    }
    // Covers all six fields, including the two from creer_parametres_vehicules, which must
    // therefore have run already.
    for (QSpinBox* champ : ChampsParametres)
        connect(champ, &QSpinBox::valueChanged, this, &dialogue_lignes::CSpinEditParametresChange);
    return groupe;
}

QWidget* dialogue_lignes::creer_pave() {
    auto* cadre = new QWidget(this);
    auto* v = new QVBoxLayout(cadre);
    v->setContentsMargins(0, 0, 0, 0);
    auto* g = new QGridLayout;
    g->setSpacing(2);
    // The arrows are drawn once, for this ratio. This box is not on screen yet, so the main
    // window's ratio is taken when there is one.
    const qreal rapport = frmSimulation ? frmSimulation->devicePixelRatioF() : devicePixelRatioF();
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r) {
            auto* b = new QToolButton(cadre);
            // Column first, then row: "BitBtn31" is at the top right. BitBtnDirClick takes its
            // direction from these two digits.
            b->setObjectName(NOM_BOUTON + QString::number(c * 10 + r));
            b->setFixedSize(26, 26);
            b->setIconSize(QSize(16, 16));
            if (c == 2 && r == 2) {
                BitBtn22 = b;
                b->setIcon(icone_outil(IMAGE_ZOOM));
                b->setToolTip(QStringLiteral("Zoom -/+ (touche Z)"));
                connect(b, &QToolButton::clicked, this, &dialogue_lignes::BitBtn22Click);
            } else {
                // Subtracting 2 turns positions 1 to 3 into directions -1 to 1; the centre, which
                // would give (0, 0), went to the zoom above.
                b->setIcon(icone_fleche(c - 2, r - 2, rapport));
                b->setToolTip(BULLE_PAVE);
                connect(b, &QToolButton::clicked, this, [this, b] { BitBtnDirClick(b); });
            }
            g->addWidget(b, r - 1, c - 1);
        }
    v->addLayout(g);
    CheckBoxCoins = new QCheckBox(QStringLiteral("Aller dans les &coins"), cadre);
    CheckBoxCoins->setObjectName(QStringLiteral("CheckBoxCoins"));
    CheckBoxCoins->setToolTip(QStringLiteral("Permet d'utiliser les touches fléchées pour aller dans les coins"));
    v->addWidget(CheckBoxCoins);
    v->addStretch();
    return cadre;
}

void dialogue_lignes::creer_menu() {
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    for (const rubrique_pave& r : RUBRIQUES_PAVE) {
        QAction* a = PopupMenu->addAction(QString::fromUtf8(r.texte));
        a->setShortcut(QKeySequence(r.touche));
        // Les touches agissent par le filtre de la boîte (hors des champs numériques) : le
        // raccourci n'est qu'affiché dans le menu.
        a->setShortcutContext(Qt::WidgetShortcut);
        // The tag leads RubriqueClick to the matching button, so a menu entry and a click on the
        // pad follow the same path.
        a->setProperty("Tag", r.tag);
    }
    connect(PopupMenu, &QMenu::triggered, this, &dialogue_lignes::RubriqueClick);
}

// Gives null for a number no field bears. The callers use the result without testing it, so they
// must stay within the lines and stops created in creer_lignes.
QSpinBox* dialogue_lignes::champ(int numero) const { return findChild<QSpinBox*>(NOM_CHAMP + QString::number(numero)); }

QCheckBox* dialogue_lignes::case_ligne(int ligne) const { return findChild<QCheckBox*>(NOM_CASE + QString::number(ligne)); }

QToolButton* dialogue_lignes::bouton_pave(int tag) const {
    return findChild<QToolButton*>(NOM_BOUTON + QString::number(tag));
}

void dialogue_lignes::showEvent(QShowEvent* evenement) {
    // The network is read at the first display; showing the box again later keeps what was entered
    // but not yet applied. The fields are filled before the base class handles the event.
    if (!charge_) {
        charge_ = true;
        FormShow();
    }
    QDialog::showEvent(evenement);
}

// Refills the whole box from the network and drops the selected stop. With defined stops, the line
// fields are shown and filled; without any, they are emptied and hidden and a message follows. The
// parameters are loaded in both cases.
void dialogue_lignes::FormShow() {
    const ormelune& r = frmSimulation->reseau();
    const genre_lignes genre = textes_.genre;
    // The stop is redrawn while its number is still known; once it is 0, the timer leaves that
    // stop alone.
    if (ArretSelectionne != 0) redessiner_arret(ArretSelectionne);
    ArretSelectionne = 0;
    // Until this goes back to false, the change handlers neither select a stop, nor move the
    // current cell, nor enable the apply button. Without it, loading would look like input from
    // the user.
    Chargement = true;
    const int nb = nb_arrets(r, genre);
    NbArretsDefinis = nb_arrets_definis(r, genre);
    LabelNbArretsDefinis->setText(QString::number(NbArretsDefinis));
    LabelNbMaxArrets->setText(QString::number(nb));
    AfficherNbBus();

    // Once the turn counter has left 0, counts and stops are shown but locked, and the boxes that
    // choose the lines to display appear.
    const bool partie = r.tour > 0;
    const saisie_lignes s = charger_lignes(r, genre);
    if (NbArretsDefinis > 0) {
        for (QWidget* w : std::initializer_list<QWidget*>{CheckBoxTout, LabelT, ShapeT, LabelRqCoches})
            w->setVisible(partie);
        // Sans coches, l'en-tête perd ses astérisques et se cale sur les pastilles.
        LabelLigne->setText(partie ? QStringLiteral("Ligne**") : QStringLiteral("Ligne"));
        LabelLigne->setIndent(partie ? 0 : 8);
        for (int l = 1; l <= NB_LIGNES_TC; ++l) {
            const std::size_t i = std::size_t(l - 1);
            QSpinBox* compte = champ(l);
            compte->show();
            // The maximum must precede the value, which a spin box clamps to its range. A network
            // with 4 stops allows a count of 4, one with 20 stops a count of 9.
            compte->setMaximum(std::min(nb, 9));
            {
                // Le changement est traité une seule fois, ci-dessous, même si la valeur est déjà là.
                const QSignalBlocker bloque(compte);
                compte->setValue(s.comptes[i]);
            }
            // Shows as many stop fields as the count says and hides the others.
            CSpinEditChange(compte);
            compte->setEnabled(!partie);
            case_ligne(l)->setVisible(partie && s.comptes[i] > 0);
            for (int j = 1; j <= ormelune_core::NB_MAX_ARRETS_LIGNE; ++j) {
                QSpinBox* arret = champ(l * 10 + j);
                arret->setMaximum(nb);
                {
                    const QSignalBlocker bloque(arret);
                    arret->setValue(s.arrets[i][std::size_t(j - 1)]);
                }
                // May replace the number just loaded: if that stop is not placed, CSpinEditChange
                // puts the next placed one in the field.
                CSpinEditChange(arret);
                arret->setEnabled(!partie);
            }
        }
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{CheckBoxTout, LabelT, ShapeT, LabelRqCoches}) w->hide();
        // Les champs cachés reviennent à leur état de départ : une boîte rechargée n'y garde rien
        // de l'ancien réseau.
        for (int l = 1; l <= NB_LIGNES_TC; ++l) {
            for (int j = 0; j <= ormelune_core::NB_MAX_ARRETS_LIGNE; ++j) {
                QSpinBox* c = champ(j == 0 ? l : l * 10 + j);  // le compte, puis les arrêts
                // With signals blocked, CSpinEditChange does not run, so each field is hidden
                // explicitly below.
                const QSignalBlocker bloque(c);
                c->setValue(0);
                c->hide();
            }
            case_ligne(l)->hide();
        }
        // Le refus vient une fois la boîte affichée : une boucle modale ouverte pendant son
        // affichage même la laisserait à la taille par défaut d'une fenêtre, ses champs écrasés.
        QMetaObject::invokeMethod(
            this, [this, genre] { montrer_message(this, message_sans_arret(genre)); }, Qt::QueuedConnection);
    }

    const parametres_transport& p = s.parametres;
    // Same order as the indexes of ChampsParametres; swapping two values here without doing so in
    // saisie would exchange two settings when applied.
    const std::array<int, 6> valeurs{p.nb_tours_stop_arret,  p.nb_max_personnes, p.nb_cases_max_arret,
                                     p.nb_max_tours_attente, p.proba_dir_arret,  p.proba_arret_demande};
    // Signals stay active here, so Chargement must remain true until the loop ends. A value
    // outside a field's range is brought back to its limit: a capacity of 5 would show as 10.
    for (std::size_t k = 0; k < valeurs.size(); ++k) ChampsParametres[k]->setValue(valeurs[k]);
    Chargement = false;
}

// Counts from the network and not from the fields, so the figure follows an edit after it has been
// applied.
void dialogue_lignes::AfficherNbBus() {
    LabelNbVehicules->setText(QString::number(nb_vehicules_lignes(frmSimulation->reseau(), textes_.genre)));
}

void dialogue_lignes::redessiner_arret(int numero) const {
    const ormelune_core::ormelune& r = frmSimulation->reseau();
    const point tete = tete_arret(r, textes_.genre, numero);
    // A negative column means the stop has no position, so nothing is drawn.
    if (tete.colonne < 0) return;
    if (textes_.genre == genre_lignes::bus) r.redessiner_arret_bus(tete.colonne, tete.ligne, 0);
    else r.redessiner_arret_tram(tete.colonne, tete.ligne, 0);
}

void dialogue_lignes::CSpinEditChange(QSpinBox* s) {
    const int n = s->objectName().mid(NOM_CHAMP.size()).toInt();
    int v = s->value();
    if (n < 10) {
        for (int j = 1; j <= ormelune_core::NB_MAX_ARRETS_LIGNE; ++j) champ(n * 10 + j)->setVisible(j <= v);
    } else if (v != 0) {
        const ormelune_core::ormelune& r = frmSimulation->reseau();
        // Un numéro d'arrêt non posé cède la place au suivant qui l'est, en revenant à 1 après le dernier.
        const int garde = arret_saisi(r, textes_.genre, v);
        if (garde != v) {
            // Without the blocker, setValue would emit valueChanged and enter this method again.
            const QSignalBlocker bloque(s);
            s->setValue(garde);
            v = garde;
        }
        // The value is tested again because the replacement may have changed it. While loading, no
        // stop gets selected and the current cell stays where it is.
        if (v != 0 && !Chargement) {
            // The stop being left is redrawn before its number is overwritten, since the timer
            // will from now on redraw the new one.
            if (ArretSelectionne != 0) redessiner_arret(ArretSelectionne);
            ArretSelectionne = v;
            const point tete = tete_arret(r, textes_.genre, v);
            frmSimulation->DrawGridSimul->definir_case_courante(tete.colonne, tete.ligne);
        }
    }
    if (!Chargement) ButtonAppliquer->setEnabled(true);
}

void dialogue_lignes::CSpinEditParametresChange() {
    if (!Chargement) ButtonAppliquer->setEnabled(true);
}

// Collects the fields as they stand, hidden stops included: with a count of 2, the values behind
// the third and later fields are passed too. Numbers start at 1 in the names and at 0 in the
// arrays.
saisie_lignes dialogue_lignes::saisie() const {
    saisie_lignes s;
    for (int l = 1; l <= NB_LIGNES_TC; ++l) {
        s.comptes[std::size_t(l - 1)] = champ(l)->value();
        for (int j = 1; j <= ormelune_core::NB_MAX_ARRETS_LIGNE; ++j)
            s.arrets[std::size_t(l - 1)][std::size_t(j - 1)] = champ(l * 10 + j)->value();
    }
    parametres_transport& p = s.parametres;
    p.nb_tours_stop_arret = ChampsParametres[0]->value();
    p.nb_max_personnes = ChampsParametres[1]->value();
    p.nb_cases_max_arret = ChampsParametres[2]->value();
    p.nb_max_tours_attente = ChampsParametres[3]->value();
    p.proba_dir_arret = ChampsParametres[4]->value();
    p.proba_arret_demande = ChampsParametres[5]->value();
    return s;
}

// Common path of "&Vu" and the apply button. On refusal it shows the reason and returns false,
// leaving the entries and the apply button as they were. On success it reports the change to the
// main window, disables the button and refreshes the vehicle count, which the new lines may have
// altered.
bool dialogue_lignes::AppliquerLignes() {
    const std::optional<ormelune_edition::message> refus = appliquer_lignes(frmSimulation->reseau(), textes_.genre, saisie());
    if (refus) {
        montrer_message(this, *refus);
        return false;
    }
    resultat_edition conclusion;
    conclusion.modifie = true;
    frmSimulation->conclure_edition(conclusion);
    ButtonAppliquer->setEnabled(false);
    AfficherNbBus();
    return true;
}

void dialogue_lignes::ButtonOkClick() {
    // A refusal keeps the box open so the entries can be corrected.
    if (AppliquerLignes()) accept();
}

void dialogue_lignes::ButtonAppliquerClick() { AppliquerLignes(); }

void dialogue_lignes::ButtonAideClick() { aide().ouvrir(this, textes_.contexte_aide); }

// The two digits after the prefix give the direction: "BitBtn31" yields dc = 1 and dr = -1, up and
// to the right.
void dialogue_lignes::BitBtnDirClick(QToolButton* bouton) {
    const QString nom = bouton->objectName();
    const int dc = nom.at(NOM_BOUTON.size()).digitValue() - 2;
    const int dr = nom.at(NOM_BOUTON.size() + 1).digitValue() - 2;
    grille_simulation* grille = frmSimulation->DrawGridSimul;
    QPoint c = grille->case_courante();
    // The move goes straight to the edge, and an axis whose direction is 0 does not change: from
    // (40, 20), "Haut" leads to (40, 0) and "Haut Gauche" to (0, 0).
    if (CheckBoxCoins->isChecked()) {
        if (dc == -1) c.setX(0);
        if (dc == 1) c.setX(DERNIERE_COLONNE);
        if (dr == -1) c.setY(0);
        if (dr == 1) c.setY(DERNIERE_LIGNE);
    } else {
        // Each axis is checked separately, so a diagonal slides along an edge: from (98, 30), "Bas
        // Droite" gives (98, 31).
        if (c.x() + dc >= 0 && c.x() + dc <= DERNIERE_COLONNE) c.rx() += dc;
        if (c.y() + dr >= 0 && c.y() + dr <= DERNIERE_LIGNE) c.ry() += dr;
    }
    grille->definir_case_courante(c.x(), c.y());
}

void dialogue_lignes::BitBtn22Click() { frmSimulation->RubriqueZoom->trigger(); }

void dialogue_lignes::RubriqueClick(QAction* rubrique) {
    // Pressing the button itself reuses its connected slot, for the zoom as for the directions. An
    // unknown tag finds no button and does nothing.
    if (QToolButton* b = bouton_pave(rubrique->property("Tag").toInt())) b->click();
}

void dialogue_lignes::CheckBoxClick() {
    if (CheckBoxTout->property("Tag").toInt() == 1) return;
    // La boîte s'efface pour laisser voir les trajets sur la grille.
    showMinimized();
    frmSimulation->RepeindreGrille();
}

void dialogue_lignes::CheckBoxToutClick() {
    // While the tag is 1, CheckBoxClick returns at once; the box is minimised and the grid
    // repainted a single time, after the loop.
    CheckBoxTout->setProperty("Tag", 1);
    const auto& lignes =
        textes_.genre == genre_lignes::bus ? frmSimulation->reseau().lignes_bus : frmSimulation->reseau().lignes_tram;
    // Lines without stops in the network stay unchecked, even when all are being checked. The test
    // uses the network and not the count fields.
    for (int l = 1; l <= NB_LIGNES_TC; ++l)
        case_ligne(l)->setChecked(lignes[std::size_t(l - 1)].nb_arrets > 0 && CheckBoxTout->isChecked());
    CheckBoxTout->setProperty("Tag", 0);
    showMinimized();
    frmSimulation->RepeindreGrille();
}

void dialogue_lignes::TimerClignotementTimer() {
    // Alternates between 0 and 1. The flip comes before the redraw so that the stop is drawn with
    // the new phase, which completer also passes on.
    TagClignotement = 1 - TagClignotement;
    TimerClignotement->setProperty("Tag", TagClignotement);
    if (ArretSelectionne != 0) redessiner_arret(ArretSelectionne);
}

void dialogue_lignes::completer(ormelune_vue::etat_dialogue_lignes& etat) const {
    etat.visible = isVisible();
    etat.arret_selectionne = ArretSelectionne;
    etat.tag_clignotement = TagClignotement;
    for (int l = 1; l <= NB_LIGNES_TC; ++l) {
        const QCheckBox* c = case_ligne(l);
        // isVisibleTo ignores whether the box itself is shown, so the choice of lines holds while
        // it is hidden. A box left checked but hidden by FormShow does not count.
        etat.lignes_montrees[std::size_t(l - 1)] = c->isVisibleTo(this) && c->isChecked();
    }
}

// Turns the keys of RUBRIQUES_PAVE into presses on the pad, whichever widget of the box has the
// focus, except in a numeric field. Returning true stops the key there; false lets it follow its
// normal course.
bool dialogue_lignes::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() != QEvent::KeyPress) return QDialog::eventFilter(objet, evenement);
    auto* touche = static_cast<QKeyEvent*>(evenement);
    // Keys of the numeric pad carry KeypadModifier, so it is ignored here; combinations with
    // Shift, Ctrl or Alt are left alone.
    if ((touche->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    // Dans un champ numérique, les flèches et Début / Fin servent à la saisie.
    if (dans_un_champ(QApplication::focusWidget())) return false;
    for (const rubrique_pave& r : RUBRIQUES_PAVE)
        if (touche->key() == r.touche) {
            // Holding an arrow keeps moving the cell, but holding Z zooms once: the repeats of tag
            // 22 press nothing.
            if (!touche->isAutoRepeat() || r.tag != 22)
                if (QToolButton* b = bouton_pave(r.tag)) b->click();
            // Repeats that press nothing are swallowed as well. Passed on, an arrow could move the
            // focus, or the key could climb to a parent that has this same filter and press the
            // button twice.
            return true;
        }
    return false;
}

void dialogue_lignes::contextMenuEvent(QContextMenuEvent* evenement) { PopupMenu->exec(evenement->globalPos()); }

}  // namespace ormelune_ui
