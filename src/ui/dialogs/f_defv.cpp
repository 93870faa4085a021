// La boîte des priorités de la case courante.
#include "ui/dialogs/f_defv.hpp"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "edition/priorites_feux.hpp"
#include "ui/dialogs/boites_voies_feux.hpp"
#include "model/voie.hpp"
#include "ui/dialogs/f_deff.hpp"
#include "ui/dialogs/groupe_radio.hpp"
#include "ui/fenetre/f_simul.hpp"
#include "ui/services/services.hpp"

namespace ormelune_ui {

using namespace ormelune_core;
using namespace ormelune_edition;

// Shows the priority in force at each of the four exits of the grid's current cell and applies the
// new choices together. AfficherCase remembers the cell and fills the radio groups from the
// network; AppliquerPriorites hands the four choices to appliquer_priorites, then refreshes the
// groups and concludes the edit. The button beside a light entry opens the light dialog through
// frmDefFeux, which is hidden whenever this dialog closes or loads a cell. Exits are numbered from
// NORD to OUEST, while the arrays start at 0, hence the index direction - 1.
TfrmDefVoie* frmDefVoie = nullptr;

namespace {

constexpr int CONTEXTE_AIDE = 41;

// Les textes de la boîte.
const QString TITRE = QStringLiteral("Définition des priorités de la case");
// North, east, south, west: the order of the directions, shared by the other three tables of four
// below. An entry moved in one table must move in all of them.
const std::array<QString, 4> TITRES_GROUPES{QStringLiteral(" Priorité &Nord "), QStringLiteral(" Priorité &Est "),
                                            QStringLiteral(" Priorité &Sud"), QStringLiteral(" Priorité &Ouest ")};
// The position of an entry is the priority value itself, as choisir and element() exchange it
// directly with the cell's priorities. The light entry must therefore stay at PRIORITE_FEU.
const QStringList ELEMENTS{QStringLiteral("À droite"), QStringLiteral("Cédez-le-passage"), QStringLiteral("Stop"),
                           QStringLiteral("Feu...")};
const std::array<QString, 4> BULLES_FEUX{QStringLiteral("Définit le feu Nord"), QStringLiteral("Définit le feu Est"),
                                         QStringLiteral("Définit le feu Sud"), QStringLiteral("Définit le feu Ouest")};
const std::array<const char*, 4> NOMS_GROUPES{"RadioGroupPrioriteNord", "RadioGroupPrioriteEst", "RadioGroupPrioriteSud",
                                              "RadioGroupPrioriteOuest"};
const std::array<const char*, 4> NOMS_BOUTONS_FEUX{"BitBtnDefFeuN", "BitBtnDefFeuE", "BitBtnDefFeuS", "BitBtnDefFeuO"};

// Les sorties où la voie du tram sort s'écrivent en bleu marine.
const QColor BLEU_MARINE(0, 0, 128);

// Starts from the parent's palette each time, so a group that was navy for a tram cell returns to
// normal when tram is false. The disabled colours are left alone, and an inactive group stays
// grey.
void colorer(QWidget* groupe, bool tram) {
    QPalette p = groupe->parentWidget()->palette();
    if (tram)
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
            for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                p.setColor(g, r, BLEU_MARINE);
    // Les éléments reçoivent la couleur eux-mêmes : elle ne leur vient pas toujours du cadre.
    groupe->setPalette(p);
    for (QWidget* element : groupe->findChildren<QWidget*>()) element->setPalette(p);
}

// Both numbers get at least two digits: 3 and 14 give "03, 14".
QString deux_chiffres(int colonne, int ligne) { return QString::asprintf("%2.2d, %2.2d", colonne, ligne); }

}  // namespace

TfrmDefVoie::TfrmDefVoie(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDefVoie"));
    setWindowTitle(TITRE);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setModal(false);
    setProperty("HelpContext", CONTEXTE_AIDE);

    LabelCoordonnees = new QLabel(QStringLiteral("00, 00"), this);
    LabelCoordonnees->setObjectName(QStringLiteral("LabelCoordonnees"));
    LabelCoordonnees->setAlignment(Qt::AlignCenter);
    LabelCoordonnees->setToolTip(QStringLiteral("Colonne, ligne de la case"));
    QFont gras = LabelCoordonnees->font();
    gras.setBold(true);
    LabelCoordonnees->setFont(gras);

    for (int d = NORD; d <= OUEST; ++d) {
        const std::size_t i = std::size_t(d - 1);
        auto* g = new groupe_radio(TITRES_GROUPES[i], ELEMENTS, this);
        g->setObjectName(QString::fromLatin1(NOMS_GROUPES[i]));
        // Groups stay inactive until AfficherCase knows which exits the cell has.
        g->setEnabled(false);
        // As a child of the group, the button is greyed along with it, even when
        // activer_boutons_feux enables it, and colorer reaches it too.
        auto* b = new QToolButton(g);
        b->setObjectName(QString::fromLatin1(NOMS_BOUTONS_FEUX[i]));
        b->setToolTip(BULLES_FEUX[i]);
        b->setIcon(icone_feu(0, false));
        b->setAutoRaise(false);
        g->ajouter_a_cote(PRIORITE_FEU, b);
        RadioGroupPriorite[i] = g;
        BitBtnDefFeu[i] = b;
        // d is captured by value: each handler keeps its own direction after the loop has moved
        // on.
        connect(g, &groupe_radio::clic, this, [this, d] { RadioGroupPrioriteClick(d); });
        connect(b, &QToolButton::clicked, this, [this, d] { BitBtnDefFeuClick(d); });
    }

    // Les quatre groupes autour de la case, chacun du côté de sa sortie.
    auto* rose = new QGridLayout;
    // Indices 0, 1, 2 and 3 are north, east, south and west, so the group of index 3 goes on the
    // left.
    rose->addWidget(RadioGroupPriorite[0], 0, 1);
    rose->addWidget(RadioGroupPriorite[3], 1, 0);
    rose->addWidget(LabelCoordonnees, 1, 1);
    rose->addWidget(RadioGroupPriorite[1], 1, 2);
    rose->addWidget(RadioGroupPriorite[2], 2, 1);

    ButtonOk = new QPushButton(QStringLiteral("&Vu"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    // Enter confirms the dialog. The other buttons give up auto-default so that receiving the
    // focus does not make them the default instead.
    ButtonOk->setDefault(true);
    ButtonAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    ButtonAnnuler->setObjectName(QStringLiteral("ButtonAnnuler"));
    ButtonAnnuler->setAutoDefault(false);
    ButtonAppliquer = new QPushButton(QStringLiteral("&Appliquer"), this);
    ButtonAppliquer->setObjectName(QStringLiteral("ButtonAppliquer"));
    ButtonAppliquer->setAutoDefault(false);
    ButtonAppliquer->setEnabled(false);
    ButtonAide = new QPushButton(QStringLiteral("&Aide"), this);
    ButtonAide->setObjectName(QStringLiteral("ButtonAide"));
    ButtonAide->setAutoDefault(false);
    connect(ButtonOk, &QPushButton::clicked, this, &TfrmDefVoie::ButtonOkClick);
    connect(ButtonAnnuler, &QPushButton::clicked, this, &TfrmDefVoie::ButtonAnnulerClick);
    connect(ButtonAppliquer, &QPushButton::clicked, this, &TfrmDefVoie::ButtonAppliquerClick);
    connect(ButtonAide, &QPushButton::clicked, this, &TfrmDefVoie::ButtonAideClick);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    for (QPushButton* b : {ButtonOk, ButtonAnnuler, ButtonAppliquer, ButtonAide}) boutons->addWidget(b);

    auto* disposition = new QVBoxLayout(this);
    disposition->addLayout(rose);
    disposition->addLayout(boutons);
    disposition->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmDefVoie::showEvent(QShowEvent* evenement) {
    QDialog::showEvent(evenement);
    // Restoring a minimised main window also sends a show event; reloading the cell then would
    // wipe out choices not yet applied.
    if (!evenement->spontaneous()) FormShow();
}

void TfrmDefVoie::hideEvent(QHideEvent* evenement) {
    QDialog::hideEvent(evenement);
    // Une fenêtre principale réduite cache aussi ses boîtes : ce n'est pas une fermeture.
    if (!evenement->spontaneous()) FormHide();
}

void TfrmDefVoie::FormShow() {
    // Keeps the menu entry's check mark in step with the dialog, however it was opened; FormHide
    // does the reverse.
    frmSimulation->RubriquePriorites->setChecked(true);
    AfficherCase();
}

void TfrmDefVoie::FormHide() {
    // The light dialog works on an exit of the cell shown here, so it does not outlive this one.
    // Hiding it also ends its list selection.
    if (frmDefFeux && frmDefFeux->isVisible()) frmDefFeux->hide();
    frmSimulation->RubriquePriorites->setChecked(false);
}

void TfrmDefVoie::AfficherCase() {
    // An open light dialog still refers to the cell shown before, so it closes first.
    if (frmDefFeux && frmDefFeux->isVisible()) frmDefFeux->hide();
    const QPoint c = frmSimulation->DrawGridSimul->case_courante();
    // Applying and opening a light both use these stored coordinates, so they act on the cell
    // displayed even if the grid's current cell has moved since.
    colonne_ = c.x();
    ligne_ = c.y();
    LabelCoordonnees->setText(deux_chiffres(colonne_, ligne_));
    const std::array<groupe_priorite, 4> groupes = groupes_priorites(frmSimulation->reseau(), colonne_, ligne_);
    for (std::size_t i = 0; i < groupes.size(); ++i) {
        RadioGroupPriorite[i]->setEnabled(groupes[i].actif);
        colorer(RadioGroupPriorite[i], groupes[i].tram);
        RadioGroupPriorite[i]->choisir(groupes[i].priorite);
    }
    // Must follow the loop, because it reads the entries that choisir has just set.
    activer_boutons_feux();
    // Les éléments sont ceux de la case : il n'y a plus rien à appliquer.
    ButtonAppliquer->setEnabled(false);
}

void TfrmDefVoie::activer_boutons_feux() {
    // Called after loading and after applying, when the groups agree with the cell: only an exit
    // whose priority is a light offers the button.
    for (std::size_t i = 0; i < BitBtnDefFeu.size(); ++i)
        BitBtnDefFeu[i]->setEnabled(RadioGroupPriorite[i]->element() == PRIORITE_FEU);
}

void TfrmDefVoie::RadioGroupPrioriteClick(int direction) {
    const std::size_t i = std::size_t(direction - 1);
    const voie& v = frmSimulation->reseau().cellule(colonne_, ligne_);
    // The cell still holds the priority last applied; clicking that same entry is not a change.
    if (RadioGroupPriorite[i]->element() == v.priorite_de(direction)) return;
    ButtonAppliquer->setEnabled(true);
    // Greyed even when the new choice is the light entry, since the cell does not have that
    // priority yet. For example, going from stop to light requires Apply first, after which
    // activer_boutons_feux enables the button.
    BitBtnDefFeu[i]->setEnabled(false);
}

void TfrmDefVoie::BitBtnDefFeuClick(int direction) {
    if (frmDefFeux) frmDefFeux->Montrer(direction, colonne_, ligne_);
}

void TfrmDefVoie::AppliquerPriorites() {
    std::array<int, 4> items{};
    for (std::size_t i = 0; i < items.size(); ++i) items[i] = RadioGroupPriorite[i]->element();
    const resultat_priorites r = appliquer_priorites(frmSimulation->reseau(), colonne_, ligne_, items);
    // The light dialog could be showing a light that has just been removed, so it closes before
    // anything else is refreshed.
    if (r.feu_supprime && frmDefFeux && frmDefFeux->isVisible()) frmDefFeux->hide();
    // The groups are set again from items after the call, so that they show the values as
    // appliquer_priorites left them.
    for (std::size_t i = 0; i < items.size(); ++i) RadioGroupPriorite[i]->choisir(items[i]);
    if (!r.refus.empty())
        message(this, QString::fromStdString(r.refus), QString::fromUtf8(TITRE_REFUS_PRIORITES), QMessageBox::Warning);
    ButtonAppliquer->setEnabled(false);
    activer_boutons_feux();
    // Un seul pas d'annulation pour tout ce que l'application a changé.
    resultat_edition fait;
    fait.modifie = true;
    fait.redessins.push_back({colonne_, ligne_, true});
    frmSimulation->conclure_edition(fait);
}

void TfrmDefVoie::ButtonOkClick() {
    AppliquerPriorites();
    hide();
}

void TfrmDefVoie::ButtonAppliquerClick() { AppliquerPriorites(); }

void TfrmDefVoie::ButtonAnnulerClick() {
    // Pending choices need no undoing: nothing was written to the cell, and FormShow reads it
    // again at the next opening.
    ButtonAppliquer->setEnabled(false);
    hide();
}

// Escape and the window's close button arrive here through QDialog and count as Cancel.
void TfrmDefVoie::reject() { ButtonAnnulerClick(); }

void TfrmDefVoie::ButtonAideClick() { aide().ouvrir(this, CONTEXTE_AIDE); }

}  // namespace ormelune_ui
