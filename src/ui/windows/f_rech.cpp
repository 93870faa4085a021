// La fenêtre « Recherche ».
#include "ui/windows/f_rech.hpp"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

#include "ui/fenetre/f_simul.hpp"
#include "ui/services/services.hpp"

namespace ormelune_ui {

using ormelune_vue::genre_recherche;
using ormelune_vue::indice_genre;

// Finds a cell by its coordinates, or an element by kind and number, and makes the place found the
// grid's current cell. A change in a field goes through changement, which picks the search to run;
// the result sets the status text and, if something was found, moves the current cell. The button
// and field of a kind share one index, on which the lookups rely. Programmatic changes block the
// field signals and then start the search themselves, so it runs exactly once. While a moving
// element is chosen, Suivre repeats its search to keep the current cell on it.
TfrmRecherche* frmRecherche = nullptr;

namespace {

constexpr int CONTEXTE_AIDE = 65;
// Tant que la fenêtre ne s'est pas montrée, les numéros ne sont bornés que par leur champ.
constexpr int NUMERO_MAX_INITIAL = 9999;

// Les genres dans l'ordre du préremplissage depuis la case courante.
constexpr std::array<genre_recherche, 8> ORDRE_PREREMPLISSAGE{
    genre_recherche::etape, genre_recherche::feu,       genre_recherche::vehicule, genre_recherche::pieton,
    genre_recherche::bus,   genre_recherche::arret_bus, genre_recherche::tram,     genre_recherche::arret_tram};

// Les genres que le tour suit, dans l'ordre où il les reprend.
constexpr std::array<genre_recherche, 4> GENRES_SUIVIS{genre_recherche::vehicule, genre_recherche::pieton,
                                                       genre_recherche::bus, genre_recherche::tram};

}  // namespace

TfrmRecherche::TfrmRecherche(TfrmSimulation* principale)
    : fenetre_a_rubrique(principale, principale->RubriqueRechercher,
                         Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmRecherche"));
    setWindowTitle(QStringLiteral("Recherche"));
    setProperty("HelpContext", CONTEXTE_AIDE);

    const auto radio = [this](const char* nom, const QString& texte) {
        auto* b = new QRadioButton(texte, this);
        b->setObjectName(QString::fromLatin1(nom));
        return b;
    };
    // The minimum width leaves room for five digits plus 24 pixels for the frame and arrows, so
    // the fields do not change size with their bounds.
    const auto spin = [this](const char* nom, int minimum, int maximum) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(nom));
        s->setRange(minimum, maximum);
        s->setMinimumWidth(s->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 24);
        return s;
    };
    RadioButtonCoordonnees = radio("RadioButtonCoordonnees", QStringLiteral("&Coordonnées"));
    RadioButtonEtape = radio("RadioButtonEtape", QStringLiteral("&Etape n°"));
    RadioButtonFeu = radio("RadioButtonFeu", QStringLiteral("&Feu n°"));
    RadioButtonVehicule = radio("RadioButtonVehicule", QStringLiteral("&Véhicule n°"));
    RadioButtonPieton = radio("RadioButtonPieton", QStringLiteral("&Piéton n°"));
    RadioButtonArretBus = radio("RadioButtonArretBus", QStringLiteral("&Arrêt Bus n°"));
    RadioButtonBus = radio("RadioButtonBus", QStringLiteral("&Bus n°"));
    RadioButtonArretTram = radio("RadioButtonArretTram", QStringLiteral("A&rrêt Tram n°"));
    RadioButtonTram = radio("RadioButtonTram", QStringLiteral("&Tram n°"));
    // Coordinates count from 0, so the last valid column is NB_COLONNES - 1; element numbers below
    // start at 1.
    CSpinEditX = spin("CSpinEditX", 0, ormelune_core::NB_COLONNES - 1);
    CSpinEditY = spin("CSpinEditY", 0, ormelune_core::NB_LIGNES - 1);
    CSpinEditEtape = spin("CSpinEditEtape", 1, NUMERO_MAX_INITIAL);
    CSpinEditFeu = spin("CSpinEditFeu", 1, NUMERO_MAX_INITIAL);
    CSpinEditVehicule = spin("CSpinEditVehicule", 1, NUMERO_MAX_INITIAL);
    CSpinEditPieton = spin("CSpinEditPieton", 1, NUMERO_MAX_INITIAL);
    CSpinEditArretBus = spin("CSpinEditArretBus", 1, NUMERO_MAX_INITIAL);
    CSpinEditBus = spin("CSpinEditBus", 1, NUMERO_MAX_INITIAL);
    CSpinEditArretTram = spin("CSpinEditArretTram", 1, NUMERO_MAX_INITIAL);
    CSpinEditTram = spin("CSpinEditTram", 1, NUMERO_MAX_INITIAL);
    // bouton() and champ() index these two arrays with indice_genre, so both must follow that
    // order. A swap in one of them would make a button search with another kind's number.
    boutons_ = {RadioButtonEtape, RadioButtonFeu, RadioButtonVehicule, RadioButtonPieton,
                RadioButtonArretBus, RadioButtonBus, RadioButtonArretTram, RadioButtonTram};
    champs_ = {CSpinEditEtape, CSpinEditFeu, CSpinEditVehicule, CSpinEditPieton,
               CSpinEditArretBus, CSpinEditBus, CSpinEditArretTram, CSpinEditTram};

    auto* grille = new QGridLayout;
    grille->setHorizontalSpacing(8);
    grille->setVerticalSpacing(4);
    grille->addWidget(RadioButtonCoordonnees, 0, 0);
    grille->addWidget(CSpinEditX, 0, 1);
    grille->addWidget(CSpinEditY, 0, 2);
    for (std::size_t i = 0; i < boutons_.size(); ++i) {
        // Row 0 holds the coordinates, so the kind at index 0 goes on row 1, and so on.
        grille->addWidget(boutons_[i], int(i) + 1, 0);
        grille->addWidget(champs_[i], int(i) + 1, 1);
    }

    ButtonAnnuler = new QPushButton(QStringLiteral("&Vu"), this);
    ButtonAnnuler->setObjectName(QStringLiteral("ButtonAnnuler"));
    ButtonAnnuler->setDefault(true);
    ButtonAide = new QPushButton(QStringLiteral("&Aide"), this);
    ButtonAide->setObjectName(QStringLiteral("ButtonAide"));
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(ButtonAnnuler);
    boutons->addWidget(ButtonAide);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    panneau_ = new QLabel(StatusBar);
    panneau_->setObjectName(QStringLiteral("Panneau0"));
    panneau_->setTextFormat(Qt::PlainText);
    StatusBar->addWidget(panneau_, 1);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    auto* corps = new QVBoxLayout;
    corps->setContentsMargins(10, 10, 10, 8);
    corps->setSpacing(10);
    corps->addLayout(grille);
    corps->addLayout(boutons);
    disposition->addLayout(corps);
    disposition->addWidget(StatusBar);
    // Assez large pour le plus long des messages.
    panneau_->setMinimumWidth(
        panneau_->fontMetrics().horizontalAdvance(QStringLiteral("Piéton n°000 trouvé dans le bus n°00 (00, 00)")));
    // The layout fixes the window at its preferred size, so the user cannot resize it.
    disposition->setSizeConstraint(QLayout::SetFixedSize);

    // Au départ, la recherche par coordonnées.
    RadioButtonCoordonnees->setChecked(true);
    // setChecked does not emit clicked, so ActualiserRecherche has not run and the number fields
    // are disabled by hand. X and Y stay enabled.
    for (QSpinBox* s : champs_) s->setEnabled(false);

    // The signal is clicked, not toggled: a button checked by the program starts no search, which
    // is why Rechercher calls ActualiserRecherche itself.
    for (QRadioButton* b : {RadioButtonCoordonnees, RadioButtonEtape, RadioButtonFeu, RadioButtonVehicule,
                            RadioButtonPieton, RadioButtonArretBus, RadioButtonBus, RadioButtonArretTram,
                            RadioButtonTram})
        connect(b, &QRadioButton::clicked, this, &TfrmRecherche::ActualiserRecherche);
    // These connections come after the ranges are set, so building the window starts no search.
    // The lambda keeps the pointer to its field, which tells changement who changed.
    for (QSpinBox* s : {CSpinEditX, CSpinEditY, CSpinEditEtape, CSpinEditFeu, CSpinEditVehicule, CSpinEditPieton,
                        CSpinEditArretBus, CSpinEditBus, CSpinEditArretTram, CSpinEditTram})
        connect(s, &QSpinBox::valueChanged, this, [this, s] { changement(s); });
    connect(ButtonAnnuler, &QPushButton::clicked, this, &QWidget::close);
    connect(ButtonAide, &QPushButton::clicked, this, &TfrmRecherche::ButtonAideClick);
}

QRadioButton* TfrmRecherche::bouton(genre_recherche genre) const { return boutons_[std::size_t(indice_genre(genre))]; }

QSpinBox* TfrmRecherche::champ(genre_recherche genre) const { return champs_[std::size_t(indice_genre(genre))]; }

QString TfrmRecherche::texte_etat() const { return panneau_->text(); }

void TfrmRecherche::definir_etat(const QString& texte) { panneau_->setText(texte); }

// Finds the search that belongs to a field by comparing pointers. Coordinates move the cell
// directly; the other fields search for their kind of element.
void TfrmRecherche::changement(QSpinBox* s) {
    if (s == CSpinEditX) return CSpinEditXChange();
    if (s == CSpinEditY) return CSpinEditYChange();
    for (const genre_recherche g : ormelune_vue::GENRES_RECHERCHE)
        if (champ(g) == s) return ChercherElement(g);
}

// Sets a field and runs its search exactly once. setValue alone would emit nothing for an equal
// value: a field already at 1 and set to 1 again would not search. Blocking the signal avoids a
// second search when the value does change.
void TfrmRecherche::definir_valeur(QSpinBox* s, int valeur) {
    {
        const QSignalBlocker bloque(s);
        s->setValue(valeur);
    }
    changement(s);
}

// Fits the fields to the current network, then fills them from the current cell.
void TfrmRecherche::FormShow() {
    const ormelune_core::ormelune& r = frmSimulation->reseau();
    for (const genre_recherche g : ormelune_vue::GENRES_RECHERCHE) {
        // Lowering the maximum can pull the value down and emit a change: with 40 elements, a
        // field at 120 drops to 40. The blocker prevents that from starting a search.
        const QSignalBlocker bloque(champ(g));
        // The maximum never goes below the minimum of 1, so a kind with no element keeps the range
        // 1 to 1.
        champ(g)->setMaximum(std::max(1, ormelune_vue::compte_elements(r, g)));
    }
    const QPoint c = frmSimulation->DrawGridSimul->case_courante();
    // Both coordinates come from the current cell, so these calls fill the fields without moving
    // it.
    definir_valeur(CSpinEditX, c.x());
    definir_valeur(CSpinEditY, c.y());
    // Chaque élément de la case est cherché : il s'y trouve, la case courante ne bouge pas.
    const std::array<int, 8> presents = ormelune_vue::elements_de_la_case(r, c.x(), c.y());
    for (const genre_recherche g : ORDRE_PREREMPLISSAGE) {
        const int n = presents[std::size_t(indice_genre(g))];
        // A number outside the field's range leaves that field alone. Each search rewrites the
        // status text, so the last kind found in the order above has the final message: with a
        // stage and a vehicle on the cell, the vehicle's remains.
        if (n >= 1 && n <= champ(g)->maximum()) definir_valeur(champ(g), n);
    }
}

// Brings the fields into line with the checked button, then runs its search. Only the fields of
// the chosen button are enabled, and the focus moves there so that a number can be typed at once.
void TfrmRecherche::ActualiserRecherche() {
    const bool coordonnees = RadioButtonCoordonnees->isChecked();
    CSpinEditX->setEnabled(coordonnees);
    CSpinEditY->setEnabled(coordonnees);
    for (const genre_recherche g : ormelune_vue::GENRES_RECHERCHE) champ(g)->setEnabled(bouton(g)->isChecked());
    if (coordonnees) {
        CSpinEditX->setFocus();
        // Les deux coordonnées d'un coup.
        deplacer_case_courante(CSpinEditX->value(), CSpinEditY->value());
        definir_etat(QString());
        return;
    }
    for (const genre_recherche g : ormelune_vue::GENRES_RECHERCHE)
        if (bouton(g)->isChecked()) {
            champ(g)->setFocus();
            ChercherElement(g);
            return;
        }
}

void TfrmRecherche::CSpinEditXChange() {
    // The row comes from the grid, not from the Y field, which may be out of date. In FormShow, X
    // is set first: with the current cell at (10, 7) and Y still showing 4, reading the field
    // would jump to (10, 4).
    deplacer_case_courante(CSpinEditX->value(), frmSimulation->DrawGridSimul->case_courante().y());
    definir_etat(QString());
}

void TfrmRecherche::CSpinEditYChange() {
    // Likewise, the column is taken from the grid, so that changing Y alone moves along the
    // current column.
    deplacer_case_courante(frmSimulation->DrawGridSimul->case_courante().x(), CSpinEditY->value());
    definir_etat(QString());
}

// The message is shown whether or not the element was found, but the current cell moves only on
// success; after a failure the grid stays where it was.
void TfrmRecherche::ChercherElement(genre_recherche genre) {
    const ormelune_vue::resultat_recherche r =
        ormelune_vue::chercher_element(frmSimulation->reseau(), genre, champ(genre)->value());
    definir_etat(texte_qt(r.message));
    if (r.trouve) deplacer_case_courante(r.colonne, r.ligne);
}

// Starts a search from outside the window, as if the user had chosen the kind and typed the
// number.
void TfrmRecherche::Rechercher(genre_recherche genre, int numero) {
    QSpinBox* s = champ(genre);
    {
        // The maximum must be raised before the value is set, since setValue clamps: 120 in a
        // field limited to 80 would become 80 and find another element. The signal is blocked
        // because ActualiserRecherche runs the search below.
        const QSignalBlocker bloque(s);
        // Un numéro venu de la grille existe dans le réseau, même si la partie a commencé
        // après que la fenêtre a borné ses champs.
        if (numero > s->maximum()) s->setMaximum(numero);
        s->setValue(numero);
    }
    bouton(genre)->setChecked(true);
    ActualiserRecherche();
}

// Repeats the search for the chosen kind, if it is one that moves. Unlike ActualiserRecherche it
// leaves the focus alone, so following an element does not disturb typing elsewhere. The buttons
// are exclusive, so at most one search runs.
void TfrmRecherche::Suivre() {
    for (const genre_recherche g : GENRES_SUIVIS)
        if (bouton(g)->isChecked()) ChercherElement(g);
}

void TfrmRecherche::ButtonAideClick() { aide().ouvrir(this, CONTEXTE_AIDE); }

void SuivreElement(genre_recherche genre, int numero) {
    // The number 0 stands for no element and is ignored.
    if (numero == 0 || !frmRecherche) return;
    // The entry is triggered only when unticked, since triggering a ticked one would untick it.
    // Rechercher comes afterwards, so its number is the last one written to the field.
    if (!frmSimulation->RubriqueRechercher->isChecked()) frmSimulation->RubriqueRechercher->trigger();
    frmRecherche->Rechercher(genre, numero);
}

// Moves the current cell, then runs the grid's click handler so that the program reacts as it does
// to a click.
void deplacer_case_courante(int colonne, int ligne) {
    grille_simulation* grille = frmSimulation->DrawGridSimul;
    // Nothing happens when the cell is already current, which spares a click's work each time a
    // followed element has not moved.
    if (grille->case_courante() == QPoint(colonne, ligne)) return;
    // The cell must be set before the handler is called, so that the handler finds the new
    // position.
    grille->definir_case_courante(colonne, ligne);
    frmSimulation->DrawGridSimulClick();
}

}  // namespace ormelune_ui
