// Les parties de la séance.
#include "ui/windows/f_parties.hpp"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/fenetre/f_simul.hpp"
#include "ui/services/services.hpp"
#include "ui/windows/statistiques_commun.hpp"

namespace ormelune_ui {

// Lists the games of the session in a table and compares them with a reference game. The journal
// held by the window is the single source: game starts, turns and reports feed it, and the table
// is rebuilt from it rather than edited. Choosing another reference changes the journal, then
// rebuilds the table. A menu entry added to the main window shows and hides this one, and the show
// and hide events keep its tick in step. The main window must therefore exist before this one is
// constructed, or neither the entry nor the recording of turns is connected.
TfrmParties* frmParties = nullptr;

namespace {

const QString TITRE = QStringLiteral("Parties");
const QString EXPLICATION = QStringLiteral(
    "Chaque partie jouée jusqu'à un bilan, une par ligne, avec les chiffres de son dernier bilan. Entre "
    "parenthèses, l'écart à la partie de référence ; la colonne «\u00a0Paramètres\u00a0» dit ce qui a changé depuis "
    "elle.");
constexpr int CONTEXTE_AIDE = 9050;

}  // namespace

TfrmParties::TfrmParties(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmParties"));
    setWindowTitle(TITRE);
    setProperty("HelpContext", CONTEXTE_AIDE);

    LabelExplication = new QLabel(EXPLICATION, this);
    LabelExplication->setObjectName(QStringLiteral("LabelExplication"));
    LabelExplication->setWordWrap(true);

    TableParties = new QTableWidget(this);
    TableParties->setObjectName(QStringLiteral("TableParties"));
    TableParties->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TableParties->setSelectionBehavior(QAbstractItemView::SelectRows);
    TableParties->setSelectionMode(QAbstractItemView::SingleSelection);
    TableParties->verticalHeader()->hide();
    TableParties->setAlternatingRowColors(true);
    TableParties->setWordWrap(false);

    ButtonReference = nouveau_bouton(this, QStringLiteral("Prendre pour &référence"), "ButtonReference",
                                     QStringLiteral("Les écarts se comptent désormais depuis la partie choisie"));
    ButtonExporterDonnees = nouveau_bouton(
        this, TEXTE_EXPORTER_DONNEES, "ButtonExporterDonnees",
        QStringLiteral("Écrit le tableau des parties (CSV pour tableur, colonnes de « balayer --tous-parametres »)"));
    ButtonFermer = nouveau_bouton(this, QStringLiteral("&Vu"), "ButtonFermer");
    ButtonAide = nouveau_bouton(this, QStringLiteral("&Aide"), "ButtonAide");

    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(LabelExplication);
    disposition->addWidget(TableParties, 1);
    disposition->addLayout(rangee_boutons({ButtonReference, ButtonExporterDonnees}, {ButtonFermer, ButtonAide}));
    resize(980, 300);

    connect(ButtonReference, &QPushButton::clicked, this, &TfrmParties::ButtonReferenceClick);
    connect(TableParties, &QTableWidget::cellDoubleClicked, this, &TfrmParties::ButtonReferenceClick);
    connect(ButtonExporterDonnees, &QPushButton::clicked, this, &TfrmParties::ButtonExporterDonneesClick);
    // Hiding, rather than destroying, keeps the journal for the rest of the session; hideEvent
    // then unticks the menu entry.
    connect(ButtonFermer, &QPushButton::clicked, this, &QWidget::hide);
    connect(ButtonAide, &QPushButton::clicked, this, &TfrmParties::ButtonAideClick);

    if (TfrmSimulation* f = frmSimulation) {
        // La rubrique des statistiques montre et cache la fenêtre, à la manière de « E&volution ».
        auto* rubrique = new QAction(QStringLiteral("&Parties"), f);
        rubrique->setObjectName(QStringLiteral("RubriqueParties"));
        rubrique->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+P")));
        rubrique->setShortcutContext(Qt::WidgetShortcut);
        rubrique->setCheckable(true);
        rubrique->setToolTip(QStringLiteral("Les parties de la séance et leurs écarts"));
        f->MenuStatistiques->addSeparator();
        f->MenuStatistiques->addAction(rubrique);
        // The connection is on triggered, not toggled: the setChecked calls in showEvent and
        // hideEvent do not emit triggered, so updating the tick cannot show or hide the window
        // again.
        connect(rubrique, &QAction::triggered, this, &TfrmParties::RubriquePartiesClick);
        // À pleine vitesse, le tour relève lui-même chaque tour : la fin de tranche n'en est pas un.
        connect(f, &TfrmSimulation::TourTermine, this, [this] {
            if (!frmSimulation->PleineVitesse) journal_.ajouter_releve(frmSimulation->reseau());
        });
    }
    // With an empty journal this disables the reference and export buttons from the start.
    Actualiser();
}

// Opens a new game in the journal without touching the table, which is rebuilt when a report is
// recorded. cleanPath makes different spellings of a path agree: « /a/b/../ville.orw » becomes «
// /a/ville.orw ». An empty name, for a network without a file, stays empty.
void TfrmParties::CommencerPartie(const QString& fichier, std::optional<uint64_t> graine) {
    // Le chemin complet : c'est lui que la ligne de commande écrit, et deux dossiers peuvent avoir
    // chacun leur « ville.orw ».
    const QString chemin = fichier.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(fichier).absoluteFilePath());
    journal_.commencer(chemin.toStdString(), graine);
}

void TfrmParties::EnregistrerBilan(ormelune_vue::fin_enregistree fin) {
    if (!frmSimulation) return;
    // The table is rebuilt only when the journal says that it recorded the report.
    if (journal_.enregistrer_bilan(frmSimulation->reseau(), fin)) Actualiser();
}

// Rebuilds the whole table from the journal. The view layer returns parallel lists that must keep
// matching sizes: one tooltip per heading, and one game number per row.
void TfrmParties::Actualiser() {
    const ormelune_vue::tableau_ecarts t = ormelune_vue::tableau_fenetre_parties(journal_, separateur_decimal());
    // clear() removes cells, headings and selection but keeps the dimensions, hence the two calls
    // that follow. The table owns the items given to it, so the old ones are deleted here.
    TableParties->clear();
    TableParties->setColumnCount(int(t.entetes.size()));
    TableParties->setRowCount(int(t.lignes.size()));
    for (std::size_t c = 0; c < t.entetes.size(); ++c) {
        auto* entete = new QTableWidgetItem(QString::fromStdString(t.entetes[c]));
        entete->setToolTip(QString::fromStdString(t.bulles[c]));
        TableParties->setHorizontalHeaderItem(int(c), entete);
    }
    for (std::size_t l = 0; l < t.lignes.size(); ++l) {
        const bool reference = int(l) == t.ligne_reference;
        for (std::size_t c = 0; c < t.lignes[l].size(); ++c) {
            auto* cellule = new QTableWidgetItem(QString::fromStdString(t.lignes[l][c]));
            // Each cell carries its game's number, so that a click is resolved by number and not
            // by row position.
            cellule->setData(Qt::UserRole, t.numeros[l]);
            // Les chiffres s'alignent à droite, les textes (réseau, paramètres) à gauche.
            if (c == 0 || c == 2 || c >= 5) cellule->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (reference) {
                QFont gras = cellule->font();
                gras.setBold(true);
                cellule->setFont(gras);
            }
            // The tooltip gives the network as the journal stores it. The lookup relies on each
            // number in t.numeros naming a game that the journal still holds.
            if (c == 1) cellule->setToolTip(QString::fromStdString(journal_.partie(t.numeros[l])->reseau));
            TableParties->setItem(int(l), int(c), cellule);
        }
    }
    TableParties->resizeColumnsToContents();
    ButtonReference->setEnabled(!t.lignes.empty());
    ButtonExporterDonnees->setEnabled(!t.lignes.empty());
}

// Serves both the button and a double click on a cell. The row and column sent by the double click
// are dropped, as that click has already made its row the current one.
void TfrmParties::ButtonReferenceClick() {
    const int ligne = TableParties->currentRow();
    // currentRow() is -1 when no cell is current, as after a rebuild.
    if (ligne < 0 || !TableParties->item(ligne, 0)) return;
    journal_.choisir_reference(TableParties->item(ligne, 0)->data(Qt::UserRole).toInt());
    Actualiser();
    // The rebuild has just cleared the selection, so the same row is selected again.
    TableParties->selectRow(ligne);
}

void TfrmParties::ButtonExporterDonneesClick() {
    // The export has its own table, not the one on screen, and takes no decimal separator. It is
    // built before exporter_csv is called, so the callback only has to write it.
    const std::string tableau = ormelune_vue::tableau_parties(journal_);
    exporter_csv(this, QStringLiteral("parties.csv"), [&](std::ostream& s) { s << tableau; });
}

void TfrmParties::ButtonAideClick() { aide().ouvrir(this, CONTEXTE_AIDE); }

void TfrmParties::RubriquePartiesClick() {
    auto* rubrique = frmSimulation ? frmSimulation->findChild<QAction*>(QStringLiteral("RubriqueParties")) : nullptr;
    // Qt has already flipped the tick when triggered arrives, so isChecked() gives the wanted
    // state: a newly ticked entry shows the window. Without the entry, visibility is simply
    // inverted.
    setVisible(rubrique ? rubrique->isChecked() : !isVisible());
    if (isVisible()) raise();
}

void TfrmParties::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; the tick follows only what the program shows or hides.
    if (evenement->spontaneous() || !frmSimulation) return;
    if (auto* rubrique = frmSimulation->findChild<QAction*>(QStringLiteral("RubriqueParties")))
        rubrique->setChecked(true);
}

// Échap ferme la fenêtre comme « Vu », ainsi que le font les fenêtres de statistiques (des boîtes).
void TfrmParties::keyPressEvent(QKeyEvent* evenement) {
    // Escape combined with a modifier, such as Shift, is not taken here and goes on to the default
    // handling.
    if (evenement->key() == Qt::Key_Escape && evenement->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    QWidget::keyPressEvent(evenement);
}

// The counterpart of showEvent. It covers every way of hiding the window, « Vu », Escape, the menu
// or the title bar, so none of them has to untick the entry itself.
void TfrmParties::hideEvent(QHideEvent* evenement) {
    QWidget::hideEvent(evenement);
    if (evenement->spontaneous() || !frmSimulation) return;
    if (auto* rubrique = frmSimulation->findChild<QAction*>(QStringLiteral("RubriqueParties")))
        rubrique->setChecked(false);
}

}  // namespace ormelune_ui
