// Exportations, séparateur décimal, champ numérique et pavé de déplacement des fenêtres de statistiques.
#include "ui/windows/statistiques_commun.hpp"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <sstream>

#include "ui/fenetre/f_simul.hpp"
#include "ui/images/images.hpp"
#include "ui/services/services.hpp"

namespace ormelune_ui {

// Gathers what the statistics windows share. An export asks for a path, gets its bytes ready, then
// hands them to ecrire_fichier, which replaces the target only once all is written. The number
// field keeps its own bounds beside the wider range of QSpinBox, so a typed number can stay out of
// them for a while. The pad turns a two-digit tag into a move of the current cell of
// frmSimulation; its menu and shortcuts go through the same buttons, so there is one path for a
// move.
const QString TEXTE_EXPORTER_IMAGE = QStringLiteral("Exporter l'image...");
const QString TEXTE_EXPORTER_DONNEES = QStringLiteral("Exporter les données...");

namespace {

const QString TITRE_EXPORTATION_IMPOSSIBLE = QStringLiteral("Exportation impossible");
const QString FORMAT_ECRITURE_IMPOSSIBLE = QStringLiteral("Impossible d'écrire le fichier %1.");
const demande_fichier BOITE_CSV{QStringLiteral("Exporter les données"),
                                QStringLiteral("Données pour tableur (CSV)|*.csv|Tous fichiers (*.*)|*.*"),
                                QStringLiteral("csv"), QString(), true};
const demande_fichier BOITE_PNG{QStringLiteral("Exporter l'image"),
                                QStringLiteral("Images PNG|*.png|Tous fichiers (*.*)|*.*"), QStringLiteral("png"),
                                QString(), true};

const QString PAVE_BULLE =
    QStringLiteral("Déplace dans les coins si option cochée (Pavé numérique Verr.Num. désactivé)");
const QString ZOOM_BULLE = QStringLiteral("Zoom -/+ (touche Z)");

// Les flèches du pavé, par étiquette (colonne puis ligne).
struct touche_pave {
    int tag;
    // UTF-8 text, to be read with fromUtf8; empty for tag 22, whose button takes an icon instead.
    const char* fleche;
    const char* rubrique;
    QKeyCombination raccourci;
};
// The constructor writes boutons_[i] for each entry, so the count must stay that of boutons_. The
// order here is also the order of the menu.
const std::array<touche_pave, 9> TOUCHES_PAVE{{
    {11, "↖", "Haut Gauche", Qt::Key_Home},
    {21, "↑", "Haut", Qt::Key_Up},
    {31, "↗", "Haut Droite", Qt::Key_PageUp},
    {12, "←", "Gauche", Qt::Key_Left},
    {32, "→", "Droite", Qt::Key_Right},
    {22, "", "Zoom (-/+)", Qt::Key_Z},
    {13, "↙", "Bas Gauche", Qt::Key_End},
    {23, "↓", "Bas", Qt::Key_Down},
    {33, "↘", "Bas Droite", Qt::Key_PageDown},
}};

// The && chain matters: commit runs only if ecrire succeeded. After any failure QSaveFile drops
// its temporary file, and a file already at that path keeps its old content.
bool ecrire_fichier(QWidget* parent, const QString& chemin, const std::function<bool(QSaveFile&)>& ecrire) {
    QSaveFile fichier(chemin);
    if (fichier.open(QIODevice::WriteOnly) && ecrire(fichier) && fichier.commit()) return true;
    message(parent, FORMAT_ECRITURE_IMPOSSIBLE.arg(chemin), TITRE_EXPORTATION_IMPOSSIBLE, QMessageBox::Warning);
    return false;
}

}  // namespace

// Reads 0xRRGGBB: 0xFF8000 gives 255, 128, 0. The top eight bits are ignored.
QColor couleur_rgb(uint32_t rgb) { return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)); }

// Without a main window or a network file name, the suffix alone is proposed. Only the last
// extension is dropped: « a.b.orw » with « evolution.csv » gives « a.b-evolution.csv » in the same
// folder.
QString nom_propose(const QString& suffixe) {
    const QString reseau = frmSimulation ? frmSimulation->NomFichierEnregistrement : QString();
    if (reseau.isEmpty()) return suffixe;
    const QFileInfo info(reseau);
    return info.absoluteDir().filePath(info.completeBaseName() + QLatin1Char('-') + suffixe);
}

// False covers both a cancelled choice, which shows nothing, and a failed write, which has already
// shown its message. The callback ecrire runs only once a path is chosen.
bool exporter_csv(QWidget* parent, const QString& suffixe, const std::function<void(std::ostream&)>& ecrire) {
    demande_fichier boite = BOITE_CSV;
    boite.nom = nom_propose(suffixe);
    const QString chemin = fichiers().choisir(parent, boite);
    if (chemin.isEmpty()) return false;
    std::ostringstream texte;
    ecrire(texte);
    const std::string octets = texte.str();
    return ecrire_fichier(parent, chemin, [&](QSaveFile& f) {
        // A short write or -1 differs from the full size and so prevents the commit.
        return f.write(octets.data(), qint64(octets.size())) == qint64(octets.size());
    });
}

bool exporter_image(QWidget* parent, const QString& suffixe, const QImage& image) {
    demande_fichier boite = BOITE_PNG;
    boite.nom = nom_propose(suffixe);
    const QString chemin = fichiers().choisir(parent, boite);
    if (chemin.isEmpty()) return false;
    // The format is named, so the content is PNG whatever extension the user typed.
    return ecrire_fichier(parent, chemin, [&](QSaveFile& f) { return image.save(&f, "PNG"); });
}

QPushButton* nouveau_bouton(QWidget* parent, const QString& texte, const char* nom, const QString& bulle) {
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setToolTip(bulle);
    return b;
}

// The layout is returned without a parent: the caller must insert it in a layout or a widget,
// which then owns it.
QHBoxLayout* rangee_boutons(std::initializer_list<QPushButton*> gauche, std::initializer_list<QPushButton*> droite) {
    auto* rangee = new QHBoxLayout;
    for (QPushButton* b : gauche) rangee->addWidget(b);
    rangee->addStretch();
    for (QPushButton* b : droite) rangee->addWidget(b);
    return rangee;
}

// --- Champ numérique ---

champ_nombre::champ_nombre(QWidget* parent) : QSpinBox(parent) {
    // Tout nombre de quelques chiffres se tape ; les bornes ne valent que pour les flèches et la sortie.
    setRange(-9999, 9999);
    setAlignment(Qt::AlignRight);
}

// A maximum below the minimum is raised to it, because std::clamp needs ordered bounds. The
// current value isn't touched; it is brought back at the next step or focus loss.
void champ_nombre::definir_bornes(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
}

// With bounds 1 to 10 and 50 typed, one step down computes 49 and lands on 10.
void champ_nombre::stepBy(int pas) {
    setValue(std::clamp(value() + pas, minimum_, maximum_));
    selectAll();
}

// The base class would judge by -9999 to 9999. Here 50 typed over a maximum of 10 leaves only the
// down arrow enabled.
QAbstractSpinBox::StepEnabled champ_nombre::stepEnabled() const {
    StepEnabled e = StepNone;
    if (value() < maximum_) e |= StepUpEnabled;
    if (value() > minimum_) e |= StepDownEnabled;
    return e;
}

void champ_nombre::focusOutEvent(QFocusEvent* evenement) {
    // Called first: the base emits editingFinished, so its listeners still see the typed number
    // before it is clamped below.
    QSpinBox::focusOutEvent(evenement);
    // La boîte qui refuse le nombre prend le focus : le champ n'est ramené dans ses bornes que
    // lorsque l'utilisateur le quitte, pas par ce message.
    const Qt::FocusReason raison = evenement->reason();
    if (raison == Qt::ActiveWindowFocusReason || raison == Qt::PopupFocusReason) return;
    setValue(std::clamp(value(), minimum_, maximum_));
}

// --- Pavé ---

pave_grille::pave_grille(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Pave"));
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    auto* grille = new QGridLayout;
    grille->setSpacing(2);
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    for (std::size_t i = 0; i < TOUCHES_PAVE.size(); ++i) {
        const touche_pave& t = TOUCHES_PAVE[i];
        auto* b = new QToolButton(this);
        // This name is the key by which bouton() finds the button; change both together.
        b->setObjectName(QStringLiteral("BitBtn%1").arg(t.tag));
        b->setFixedSize(26, 26);
        // A click on the pad leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        if (t.tag == 22) {
            b->setIcon(icone_outil(IMAGE_ZOOM));
            b->setToolTip(ZOOM_BULLE);
            connect(b, &QToolButton::clicked, this, &pave_grille::BitBtn22Click);
        } else {
            b->setText(QString::fromUtf8(t.fleche));
            b->setToolTip(PAVE_BULLE);
            connect(b, &QToolButton::clicked, this, [this, tag = t.tag] { BitBtnDirClick(tag); });
        }
        // QGridLayout takes the row first, the tag holds the column first: 31 goes to row 0,
        // column 2.
        grille->addWidget(b, t.tag % 10 - 1, t.tag / 10 - 1);
        boutons_[i] = b;

        // Les touches du menu : actives dans toute la fenêtre qui porte le pavé.
        QAction* rubrique = PopupMenu->addAction(QString::fromUtf8(t.rubrique));
        rubrique->setShortcut(QKeySequence(t.raccourci));
        rubrique->setShortcutContext(Qt::WindowShortcut);
        rubrique->setProperty("Tag", t.tag);
        connect(rubrique, &QAction::triggered, this, [this, tag = t.tag] { RubriqueClick(tag); });
        // The menu is normally closed; adding the action to the pad itself is what lets its
        // shortcut work in the pad's window.
        addAction(rubrique);
    }
    disposition->addLayout(grille);
    CheckBoxCoins = new QCheckBox(QStringLiteral("Aller dans les &coins"), this);
    CheckBoxCoins->setObjectName(QStringLiteral("CheckBoxCoins"));
    CheckBoxCoins->setToolTip(QStringLiteral("Permet d'utiliser les touches fléchées pour aller dans les coins"));
    disposition->addWidget(CheckBoxCoins);
}

QToolButton* pave_grille::bouton(int tag) const {
    for (QToolButton* b : boutons_)
        if (b->objectName() == QStringLiteral("BitBtn%1").arg(tag)) return b;
    return nullptr;
}

// Tag 31 gives dc = +1 and dr = -1, one column right and one row up.
void pave_grille::BitBtnDirClick(int tag) {
    if (!frmSimulation) return;
    grille_simulation* g = frmSimulation->DrawGridSimul;
    const int dc = tag / 10 - 2;
    const int dr = tag % 10 - 2;
    QPoint c = g->case_courante();
    // A diagonal goes to a corner, but a straight arrow goes to the edge and keeps the other
    // coordinate: tag 21 sets only the row, to 0.
    if (CheckBoxCoins->isChecked()) {
        if (dc != 0) c.setX(dc < 0 ? 0 : grille_simulation::NB_COLONNES - 1);
        if (dr != 0) c.setY(dr < 0 ? 0 : grille_simulation::NB_LIGNES - 1);
    } else {
        // Each axis is tested alone, so a diagonal slides along a border: in column 0, tag 11
        // still moves up.
        if (c.x() + dc >= 0 && c.x() + dc < grille_simulation::NB_COLONNES) c.rx() += dc;
        if (c.y() + dr >= 0 && c.y() + dr < grille_simulation::NB_LIGNES) c.ry() += dr;
    }
    g->definir_case_courante(c.x(), c.y());
}

void pave_grille::BitBtn22Click() {
    if (frmSimulation) frmSimulation->RubriqueZoom->trigger();
}

// Passing through click() gives menu, shortcut and mouse the same effect; a tag without a button
// does nothing.
void pave_grille::RubriqueClick(int tag) {
    if (QToolButton* b = bouton(tag)) b->click();
}

void pave_grille::contextMenuEvent(QContextMenuEvent* evenement) { PopupMenu->exec(evenement->globalPos()); }

}  // namespace ormelune_ui
