// Charpente commune des fenêtres de propriétés et de distances, et leur branchement sur la
// fenêtre principale (rubriques, suivi, fin de tour, clic sur la grille).
#include "ui/windows/fenetres_info_commun.hpp"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/fenetre/f_simul.hpp"
#include "ui/services/services.hpp"
#include "ui/windows/f_afdistab.hpp"
#include "ui/windows/f_afdistat.hpp"
#include "ui/windows/f_afdiste.hpp"
#include "ui/windows/f_infbus.hpp"
#include "ui/windows/f_infptn.hpp"
#include "ui/windows/f_inftram.hpp"
#include "ui/windows/f_infveh.hpp"
#include "ui/windows/f_rech.hpp"

namespace ormelune_ui {

namespace {

// Provides the common base of the property and distance windows and ties them to the main window.
// fenetre_a_rubrique keeps the check mark of a menu action in step with visibility and calls
// FormShow when the window is shown. On top of it, fenetre_infos builds a frame of legend and
// value rows that MontrerDetails shows or hides, fenetre_transport fills that frame for a bus or a
// tram, and fenetre_distances shows a grid of distances. The distances, and lire_case_courante for
// the property windows, start from the current square of DrawGridSimul. connecter_fenetres_info
// then wires menu actions, ends of turn and grid clicks to these windows, which must already
// exist.
constexpr int LARGEUR_COLONNE = 28;
constexpr int HAUTEUR_RANGEE = 20;
constexpr int TRAIT_GRILLE = 1;
constexpr int HAUTEUR_CASE_A_COCHER = 17;

// Le cadre des détails : ses boutons radio se posent sur le début de sa légende, fait d'espaces.
class cadre_a_bouton : public QGroupBox {
public:
    using QGroupBox::QGroupBox;
    // Asks the style where it draws the title, then lays the buttons over its left end. The
    // buttons must be children of this frame, since the rectangle is in its coordinates.
    void placer(std::initializer_list<QRadioButton*> boutons) {
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        const QRect legende = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
        for (QRadioButton* b : boutons) {
            // Must come before the move, which uses the height: with a title centred at y = 10 and
            // a button 16 pixels high, the top goes to 10 - 8 = 2.
            b->adjustSize();
            b->move(legende.left(), legende.center().y() - b->height() / 2);
            b->raise();
        }
    }
};

// Une rubrique à coche montre ou cache sa fenêtre ; l'action a déjà inversé sa coche.
void relier(QAction* rubrique, QWidget* fenetre) {
    // Connected to triggered, which a user's click emits with the new state, and not to toggled:
    // showEvent and hideEvent call setChecked themselves, and that must not come back here.
    QObject::connect(rubrique, &QAction::triggered, fenetre, &QWidget::setVisible);
}

}  // namespace

// Follows the default locale of the application: a comma in French, a point in English.
std::string separateur_decimal() { return QLocale().decimalPoint().toStdString(); }

// Reads the bytes as UTF-8 over the length of the view, which need not end with a null character.
QString texte_qt(std::string_view texte) { return QString::fromUtf8(texte.data(), qsizetype(texte.size())); }

// --- Fenêtre à rubrique ---

fenetre_a_rubrique::fenetre_a_rubrique(QWidget* parent, QAction* rubrique, Qt::WindowFlags drapeaux)
    : QDialog(parent, drapeaux), rubrique_(rubrique) {
    // The main window stays usable while this one is open, so the user can click other squares.
    setModal(false);
}

void fenetre_a_rubrique::showEvent(QShowEvent* evenement) {
    QDialog::showEvent(evenement);
    // A window restored by the system was already marked and filled, so there is nothing to do
    // again.
    if (evenement->spontaneous()) return;
    // Also needed when code shows the window without going through the menu. The action may be
    // null, for a window without a menu entry.
    if (rubrique_) rubrique_->setChecked(true);
    FormShow();
}

// Catches each way of hiding the window, the close button of the title bar as well as ButtonOk, so
// the check mark follows without any of them handling it.
void fenetre_a_rubrique::hideEvent(QHideEvent* evenement) {
    QDialog::hideEvent(evenement);
    if (evenement->spontaneous()) return;
    if (rubrique_) rubrique_->setChecked(false);
}

// --- Fenêtres de propriétés ---

fenetre_infos::fenetre_infos(QWidget* parent, QAction* rubrique, const QString& titre, int contexte_aide,
                             const QString& texte_numero, const QString& texte_aucun)
    : fenetre_a_rubrique(parent, rubrique,
                         Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      contexte_aide_(contexte_aide) {
    setWindowTitle(titre);
    setProperty("HelpContext", contexte_aide);

    auto* coordonnees = new QLabel(QStringLiteral("Case :"), this);
    coordonnees->setObjectName(QStringLiteral("LabelCase"));
    LabelCoordonnees = new QLabel(this);
    LabelCoordonnees->setObjectName(QStringLiteral("LabelCoordonnees"));
    auto* ligne_case = new QHBoxLayout;
    ligne_case->addWidget(coordonnees);
    ligne_case->addWidget(LabelCoordonnees, 1);

    // The real type matters: placer_boutons_radio casts GroupBoxDetails back to cadre_a_bouton
    // without a check.
    auto* cadre = new cadre_a_bouton(this);
    GroupBoxDetails = cadre;
    GroupBoxDetails->setObjectName(QStringLiteral("GroupBoxDetails"));
    GroupBoxDetails->setTitle(texte_qt(ormelune_vue::legende_cadre(false)));
    RadioButtonNumero = new QRadioButton(texte_numero, GroupBoxDetails);
    RadioButtonNumero->setObjectName(QStringLiteral("RadioButtonNumero"));
    RadioButtonAucun = new QRadioButton(texte_aucun, GroupBoxDetails);
    RadioButtonAucun->setObjectName(QStringLiteral("RadioButtonAucun"));
    // Affichage seulement : l'utilisateur ne choisit rien ici.
    for (QRadioButton* b : {RadioButtonNumero, RadioButtonAucun}) {
        b->setEnabled(false);
        // An opaque background hides the part of the frame and title that lies under the button.
        b->setAutoFillBackground(true);
        // In an auto-exclusive group, Qt refuses to uncheck the checked button by
        // setChecked(false). MontrerDetails sets both states itself, so exclusivity is turned off.
        b->setAutoExclusive(false);
    }
    grille_ = new QGridLayout(GroupBoxDetails);
    grille_->setHorizontalSpacing(12);
    grille_->setVerticalSpacing(3);
    grille_->setColumnStretch(1, 1);

    ButtonOk = new QPushButton(QStringLiteral("&Vu"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setDefault(true);
    ButtonAide = new QPushButton(QStringLiteral("&Aide"), this);
    ButtonAide->setObjectName(QStringLiteral("ButtonAide"));
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(ButtonOk);
    boutons->addWidget(ButtonAide);

    auto* disposition = new QVBoxLayout(this);
    disposition->addLayout(ligne_case);
    disposition->addWidget(GroupBoxDetails);
    disposition->addLayout(boutons);
    // The window follows the size its layout asks for; with the hidden rows keeping their place,
    // it does not jump when an element appears or disappears.
    disposition->setSizeConstraint(QLayout::SetFixedSize);

    // Hiding goes through hideEvent, which clears the check mark; the window and its labels remain
    // for the next display.
    connect(ButtonOk, &QPushButton::clicked, this, &QWidget::hide);
    connect(ButtonAide, &QPushButton::clicked, this, &fenetre_infos::ButtonAideClick);
    // No row exists yet, since derived constructors add theirs afterwards; those rows get their
    // visibility from the next call to MontrerDetails.
    MontrerDetails(false, ormelune_vue::legende_cadre(false));
}

// Adds a legend and its value at the bottom of the frame and returns the value label, which the
// caller keeps in order to fill it. The order of the calls is therefore the order on screen.
QLabel* fenetre_infos::ajouter_ligne(const QString& legende, const char* nom) {
    // An empty QGridLayout already counts one row, so the first line goes to row 1 and row 0 stays
    // empty.
    const int rang = grille_->rowCount();
    auto* l = new QLabel(legende, GroupBoxDetails);
    // Numbered from the legends already there: after three of them, the next is Label4. Notes
    // share this numbering.
    l->setObjectName(QStringLiteral("Label%1").arg(Legendes.size() + 1));
    auto* v = new QLabel(GroupBoxDetails);
    v->setObjectName(QString::fromLatin1(nom));
    // Values are shown as they are; Qt would otherwise interpret a text that looks like HTML.
    v->setTextFormat(Qt::PlainText);
    // Wide enough for a long value, measured with the current font, so the window does not change
    // width with each element.
    v->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00 (00, 00)  jusqu'au tour 0000")));
    // Les détails cachés gardent leur place : la fenêtre ne change pas de taille.
    for (QLabel* e : {l, v}) {
        QSizePolicy p = e->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        e->setSizePolicy(p);
    }
    grille_->addWidget(l, rang, 0);
    grille_->addWidget(v, rang, 1);
    Legendes.push_back(l);
    Valeurs.push_back(v);
    return v;
}

// A note spans both columns and goes into Legendes without an entry in Valeurs. The two lists can
// thus differ in length: do not pair them by index.
void fenetre_infos::ajouter_note(const QString& note) {
    auto* l = new QLabel(note, GroupBoxDetails);
    l->setObjectName(QStringLiteral("Label%1").arg(Legendes.size() + 1));
    QSizePolicy p = l->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    l->setSizePolicy(p);
    grille_->addWidget(l, grille_->rowCount(), 0, 1, 2);
    Legendes.push_back(l);
}

// Switches between the two states of the frame. When trouve is false, the "none" button is shown
// and checked and all the rows disappear; when it is true, the numbered button and the rows take
// its place. Texts are left as they are, so the caller fills them itself.
void fenetre_infos::MontrerDetails(bool trouve, const std::string& legende) {
    GroupBoxDetails->setTitle(texte_qt(legende));
    RadioButtonAucun->setVisible(!trouve);
    RadioButtonAucun->setChecked(!trouve);
    RadioButtonNumero->setVisible(trouve);
    RadioButtonNumero->setChecked(trouve);
    for (QLabel* l : Legendes) l->setVisible(trouve);
    for (QLabel* l : Valeurs) l->setVisible(trouve);
    // Done last because the place of the buttons depends on the title set above.
    placer_boutons_radio();
}

// The caller passes its own five labels, so windows with different rows can share this code. They
// are used without a test: none may be null.
void fenetre_infos::afficher_parts(const ormelune_vue::parts_trajet& parts, QLabel* distance, QLabel* distance_min,
                                   QLabel* effectue, QLabel* detour, QLabel* attente) {
    distance->setText(texte_qt(parts.distance));
    distance_min->setText(texte_qt(parts.distance_min));
    effectue->setText(texte_qt(parts.parcours_effectue));
    detour->setText(texte_qt(parts.detour));
    attente->setText(texte_qt(parts.attente));
}

// Copies the current square at the time of the call; Abscisse and Ordonnee do not follow later
// clicks by themselves.
void fenetre_infos::lire_case_courante() {
    const QPoint c = frmSimulation->DrawGridSimul->case_courante();
    Abscisse = c.x();
    Ordonnee = c.y();
}

void fenetre_infos::FormShow() { Actualiser(); }

void fenetre_infos::placer_boutons_radio() {
    // This cast holds because the constructor creates the frame as a cadre_a_bouton.
    static_cast<cadre_a_bouton*>(GroupBoxDetails)->placer({RadioButtonNumero, RadioButtonAucun});
}

void fenetre_infos::resizeEvent(QResizeEvent* evenement) {
    fenetre_a_rubrique::resizeEvent(evenement);
    // The buttons are not in any layout, so they must be put back by hand whenever the title may
    // have moved.
    placer_boutons_radio();
}

bool fenetre_infos::event(QEvent* evenement) {
    // The base class goes first, so that the new layout, font or style is in effect when the title
    // rectangle is read below. These changes can move the title without any resize event.
    const bool traite = fenetre_a_rubrique::event(evenement);
    if (evenement->type() == QEvent::LayoutRequest || evenement->type() == QEvent::FontChange ||
        evenement->type() == QEvent::StyleChange)
        placer_boutons_radio();
    return traite;
}

void fenetre_infos::ButtonAideClick() { aide().ouvrir(this, contexte_aide_); }

// --- Fenêtres du bus et du tram ---

fenetre_transport::fenetre_transport(QWidget* parent, QAction* rubrique, bool tram)
    : fenetre_infos(parent, rubrique, tram ? QStringLiteral("Propriétés du tram") : QStringLiteral("Propriétés du bus"),
                    tram ? 672 : 671, tram ? QStringLiteral("Tram n°") : QStringLiteral("Bus n°"),
                    tram ? QStringLiteral("Aucun tram") : QStringLiteral("Aucun bus")) {
    // The rows appear in the order of these calls, and each returned label is kept for afficher.
    LabelDirection = ajouter_ligne(QStringLiteral("Direction :"), "LabelDirection");
    LabelNumeroLigne = ajouter_ligne(tram ? QStringLiteral("Ligne de tram :") : QStringLiteral("Numéro de ligne de bus :"),
                                     "LabelNumeroLigne");
    LabelDernierArret =
        ajouter_ligne(tram ? QStringLiteral("Dernier arrêt :") : QStringLiteral("Dernier arrêt (*) :"), "LabelDernierArret");
    LabelProchainArret = ajouter_ligne(QStringLiteral("Prochain arrêt :"), "LabelProchainArret");
    // A tram has no such row: LabelTourSortie stays null for it, which is why afficher tests it.
    if (!tram) LabelTourSortie = ajouter_ligne(QStringLiteral("Sorti du dépôt au tour :"), "LabelTourSortie");
    LabelNbPersonnes = ajouter_ligne(QStringLiteral("Nombre de personnes :"), "LabelNbPersonnes");
    LabelTours = ajouter_ligne(tram ? QStringLiteral("Tours depuis le départ :") : QStringLiteral("Tours depuis la sortie :"),
                               "LabelTours");
    LabelParcours = ajouter_ligne(QStringLiteral("Distance totale parcourue :"), "LabelParcours");
    LabelToursEntreArrets = ajouter_ligne(QStringLiteral("Tours depuis le dernier arrêt :"), "LabelToursEntreArrets");
    LabelParcoursEntreArrets =
        ajouter_ligne(QStringLiteral("Distance parcourue depuis le dernier arrêt :"), "LabelParcoursEntreArrets");
    LabelDistance = ajouter_ligne(QStringLiteral("Distance au prochain arrêt :"), "LabelDistance");
    LabelDistanceMin = ajouter_ligne(QStringLiteral("Distance minimale (**) :"), "LabelDistanceMin");
    LabelParcoursEffectue = ajouter_ligne(QStringLiteral("Parcours effectué :"), "LabelParcoursEffectue");
    LabelDetour = ajouter_ligne(QStringLiteral("Détour :"), "LabelDetour");
    LabelAttente = ajouter_ligne(QStringLiteral("Temps d'attente :"), "LabelAttente");
    LabelVitesse = ajouter_ligne(QStringLiteral("Vitesse max.(cases/tours) :"), "LabelVitesse");
    // This note explains the (*) that the bus legend of the last stop carries and the tram legend
    // does not.
    if (!tram) ajouter_note(QStringLiteral("(*) 0 = Dépôt."));
    ajouter_note(QStringLiteral("(**) Du dernier arrêt au prochain arrêt."));
}

void fenetre_transport::afficher(const ormelune_vue::infos_transport& i) {
    LabelCoordonnees->setText(texte_qt(i.coordonnees));
    // When nothing is found, the old texts stay in the labels, but MontrerDetails hides them
    // below; the coordinates are updated in both cases.
    if (i.trouve) {
        LabelDirection->setText(texte_qt(i.direction));
        LabelNumeroLigne->setText(texte_qt(i.numero_ligne));
        LabelDernierArret->setText(texte_qt(i.dernier_arret));
        LabelProchainArret->setText(texte_qt(i.prochain_arret));
        if (LabelTourSortie) LabelTourSortie->setText(texte_qt(i.tour_sortie));
        LabelNbPersonnes->setText(texte_qt(i.nb_personnes));
        LabelTours->setText(texte_qt(i.tours));
        LabelParcours->setText(texte_qt(i.parcours));
        LabelToursEntreArrets->setText(texte_qt(i.tours_entre_arrets));
        LabelParcoursEntreArrets->setText(texte_qt(i.parcours_entre_arrets));
        afficher_parts(i.parts, LabelDistance, LabelDistanceMin, LabelParcoursEffectue, LabelDetour, LabelAttente);
        LabelVitesse->setText(texte_qt(i.vitesse));
    }
    // Called whether or not an element was found, since it also sets the title of the frame and
    // the radio buttons.
    MontrerDetails(i.trouve, i.legende);
}

// --- Fenêtres de distances ---

fenetre_distances::fenetre_distances(QWidget* parent, QAction* rubrique, ormelune_vue::genre_distances genre,
                                     int contexte_aide, const char* nom)
    : fenetre_a_rubrique(parent, rubrique,
                         Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      genre_(genre) {
    setObjectName(QString::fromLatin1(nom));
    // Sans titre tant qu'aucune case n'a été montrée.
    setWindowTitle(QStringLiteral(" "));
    setProperty("HelpContext", contexte_aide);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    // Just the stage distances have this box. For the other kinds CheckBoxCouloirsBus stays null,
    // hence the tests made before it is used.
    if (genre == ormelune_vue::genre_distances::etapes) {
        CheckBoxCouloirsBus = new QCheckBox(texte_qt(ormelune_vue::TEXTE_COULOIRS_BUS), this);
        CheckBoxCouloirsBus->setObjectName(QStringLiteral("CheckBoxCouloirsBus"));
        CheckBoxCouloirsBus->setFixedHeight(HAUTEUR_CASE_A_COCHER);
        disposition->addWidget(CheckBoxCouloirsBus);
        // Ticking or unticking computes the distances of the current square again at once.
        connect(CheckBoxCouloirsBus, &QCheckBox::toggled, this, &fenetre_distances::AfficherDistances);
    }

    // The number of columns depends on the kind and stays fixed; the single row is provisional, as
    // FormShow sets the real count.
    StringGridDistances = new QTableWidget(1, ormelune_vue::nb_colonnes_grille(genre), this);
    StringGridDistances->setObjectName(QStringLiteral("StringGridDistances"));
    QFont police = StringGridDistances->font();
    // The size is chosen before the metrics are taken, so the column width below suits the font
    // really used.
    police.setPixelSize(11);
    StringGridDistances->setFont(police);
    StringGridDistances->setStyleSheet(QStringLiteral("QTableWidget::item { padding: 0px 2px; }"));
    StringGridDistances->setTextElideMode(Qt::ElideNone);
    // 28 pixels par colonne, ou davantage si la police ne tient pas cinq chiffres.
    const int largeur_colonne =
        std::max(LARGEUR_COLONNE, QFontMetrics(police).horizontalAdvance(QStringLiteral("00000")) + 4);
    QHeaderView* colonnes = StringGridDistances->horizontalHeader();
    QHeaderView* rangees = StringGridDistances->verticalHeader();
    colonnes->hide();
    rangees->hide();
    // Le trait de la grille est compris dans chaque rangée et chaque colonne.
    colonnes->setMinimumSectionSize(1);
    // The default minimum of a header depends on the style and may exceed these small sections;
    // lowering it lets the sizes below apply exactly.
    rangees->setMinimumSectionSize(1);
    // With digits 6 pixels wide, five of them plus 4 make 34, more than 28, so each column takes
    // 34 + 1 = 35 pixels.
    colonnes->setDefaultSectionSize(largeur_colonne + TRAIT_GRILLE);
    rangees->setDefaultSectionSize(HAUTEUR_RANGEE + TRAIT_GRILLE);
    colonnes->setSectionResizeMode(QHeaderView::Fixed);
    rangees->setSectionResizeMode(QHeaderView::Fixed);
    StringGridDistances->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No horizontal bar is needed, since the width computed below holds all the columns.
    StringGridDistances->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGridDistances->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridDistances->setSelectionMode(QAbstractItemView::NoSelection);
    StringGridDistances->setFocusPolicy(Qt::NoFocus);
    StringGridDistances->setWordWrap(false);
    disposition->addWidget(StringGridDistances);

    // Columns, both sides of the frame and a vertical scroll bar, counted even when it is not
    // shown. For example, 10 columns of 35 pixels, a frame of 1 and a bar of 15 give 350 + 2 + 15
    // = 367.
    int largeur = ormelune_vue::nb_colonnes_grille(genre) * (largeur_colonne + TRAIT_GRILLE) +
                  2 * StringGridDistances->frameWidth() +
                  style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, StringGridDistances);
    // The text of the box may be wider than the grid; the larger of the two wins.
    if (CheckBoxCouloirsBus) largeur = std::max(largeur, CheckBoxCouloirsBus->sizeHint().width());
    setFixedWidth(largeur);
    // Creates the cells, so the fixed row has its button background from the start.
    ViderDistances();
}

void fenetre_distances::FormShow() {
    // One row more than there are elements, for the headings: 12 elements give 13 rows. Counted at
    // each display, because the network may have changed since the last one.
    const int lignes = ormelune_vue::nb_elements_distances(frmSimulation->reseau(), genre_) + 1;
    StringGridDistances->setRowCount(lignes);
    // Rows just added have no cells yet; this creates them, blank and aligned, even if no distance
    // can then be computed.
    ViderDistances();
    // La hauteur décidée compte la barre de titre et le cadre ; Qt ne dimensionne que l'intérieur.
    setFixedHeight(ormelune_vue::hauteur_fenetre_distances(genre_, lignes) - ormelune_vue::HAUTEUR_TITRE_ET_CADRE);
    // Comes after the row count is set, because ecrire ignores whatever falls outside the grid.
    AfficherDistances();
}

// Takes the column first, whereas QTableWidget takes the row first: mind the order when calling
// one or the other.
void fenetre_distances::ecrire(int colonne, int ligne, const QString& texte) {
    // Drops a text beyond the grid without any error, so AfficherDistances may pass a result
    // larger than the table.
    if (colonne >= StringGridDistances->columnCount() || ligne >= StringGridDistances->rowCount()) return;
    QTableWidgetItem* item = StringGridDistances->item(ligne, colonne);
    // Alignment, flags and background are set once, at creation; later calls change the text
    // alone.
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled);
        // Les nombres « %5d » se calent à droite : les chiffres s'alignent d'une rangée à l'autre.
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // La première rangée et la première colonne sont fixes, sur le fond des boutons.
        if (ligne == 0 || colonne == 0) item->setBackground(palette().button());
        StringGridDistances->setItem(ligne, colonne, item);
    }
    item->setText(texte);
}

// Blanks every cell, headings included, but keeps the items and their look.
void fenetre_distances::ViderDistances() {
    for (int l = 0; l < StringGridDistances->rowCount(); ++l)
        for (int c = 0; c < StringGridDistances->columnCount(); ++c) ecrire(c, l, QString());
}

void fenetre_distances::AfficherDistances() {
    // Cleared first, so that the figures of the previous square do not remain when the new one
    // gives no result.
    ViderDistances();
    const QPoint c = frmSimulation->DrawGridSimul->case_courante();
    // Without a box, the option counts as unticked.
    const bool couloirs = CheckBoxCouloirsBus && CheckBoxCouloirsBus->isChecked();
    const ormelune_vue::grille_distances g =
        ormelune_vue::distances_case(frmSimulation->reseau(), genre_, c.x(), c.y(), couloirs);
    // The grid then stays blank, and the title remains that of the last square shown.
    if (!g.calculees) return;
    setWindowTitle(texte_qt(g.titre));
    // Une colonne ou une rangée au-delà de la grille n'est pas montrée.
    for (int l = 0; l < g.nb_lignes; ++l)
        for (int k = 0; k < g.nb_colonnes; ++k) ecrire(k, l, texte_qt(g.cellule(k, l)));
}

// --- Branchement sur la fenêtre principale ---

void connecter_fenetres_info() {
    // The window pointers passed to relier are read now, once: a window created after this call
    // would not be connected to its action.
    TfrmSimulation* f = frmSimulation;
    relier(f->RubriqueInfosVehicule, frmInfosVehicule);
    relier(f->RubriqueInfosBus, frmInfosBus);
    relier(f->RubriqueInfosTram, frmInfosTram);
    relier(f->RubriqueInfosPieton, frmInfosPieton);
    relier(f->RubriqueRechercher, frmRecherche);
    relier(f->RubriqueInfosDistancesEtapes, frmAffDistEtapes);
    relier(f->RubriqueInfosDistancesArretsBus, frmAffDistArretsBus);
    relier(f->RubriqueInfosDistancesArretsTram, frmAffDistArretsTram);

    // Suivre : la case courante donne le numéro ; « Ce &tram » n'a pas d'action.
    using ormelune_vue::genre_recherche;
    // numero picks the wanted number out of a square. It is captured by value, like f and genre,
    // because the inner lambda runs long after this function has returned.
    const auto suivre = [f](QAction* rubrique, genre_recherche genre, auto numero) {
        QObject::connect(rubrique, &QAction::triggered, frmRecherche, [f, genre, numero] {
            // Read at the click and not at connection time, so the element followed is the one on
            // the square current at that moment.
            const QPoint c = f->DrawGridSimul->case_courante();
            SuivreElement(genre, numero(f->reseau().cellule(c.x(), c.y())));
        });
    };
    using ormelune_core::voie;
    suivre(f->RubriqueSuivreCeVehicule, genre_recherche::vehicule, [](const voie& v) { return v.num_vehicule; });
    suivre(f->RubriqueSuivreCeBus, genre_recherche::bus, [](const voie& v) { return v.num_bus; });
    // A square has two pedestrian slots: the "1er" entry reads index 0 and the "2eme" index 1.
    suivre(f->RubriqueSuivreLe1erPieton, genre_recherche::pieton, [](const voie& v) { return v.num_pieton[0]; });
    suivre(f->RubriqueSuivreLe2emePieton, genre_recherche::pieton, [](const voie& v) { return v.num_pieton[1]; });

    // Fin de tour : les fenêtres de propriétés visibles, puis le suivi de la recherche.
    QObject::connect(f, &TfrmSimulation::TourTermine, frmRecherche, [] {
        // Hidden windows are skipped without loss, since FormShow calls Actualiser when they are
        // shown again.
        for (fenetre_infos* i : std::initializer_list<fenetre_infos*>{frmInfosVehicule, frmInfosBus, frmInfosTram,
                                                                      frmInfosPieton})
            if (i && i->isVisible()) i->Actualiser();
        // The search window follows its element after the property windows have been refreshed, so
        // whatever it does comes on top of their update.
        if (frmRecherche && frmRecherche->isVisible()) frmRecherche->Suivre();
    });

    // Clic sur la grille : la fenêtre du tram ne suit pas ; les distances non plus pendant que
    // la boîte des feux choisit des feux sur la grille.
    QObject::connect(f, &TfrmSimulation::CaseCliquee, frmRecherche, [f] {
        // A tram window left open is refreshed at the next end of turn or when it is shown again.
        for (fenetre_infos* i : std::initializer_list<fenetre_infos*>{frmInfosVehicule, frmInfosBus, frmInfosPieton})
            if (i && i->isVisible()) i->Actualiser();
        // Either choice in progress stops the handler here, after the property windows have been
        // refreshed and before the distances are.
        if (f->SelectionProchainsVerts || f->SelectionRougesRequis) return;
        // Visible distance windows are recomputed at a click, not in the end-of-turn handler
        // above.
        for (fenetre_distances* d : std::initializer_list<fenetre_distances*>{frmAffDistEtapes, frmAffDistArretsBus,
                                                                              frmAffDistArretsTram})
            if (d && d->isVisible()) d->AfficherDistances();
    });
}

}  // namespace ormelune_ui
