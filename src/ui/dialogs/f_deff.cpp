// La boîte d'un feu de signalisation.
#include "ui/dialogs/f_deff.hpp"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <new>

#include "edition/outils_case.hpp"
#include "edition/priorites_feux.hpp"
#include "engine/feux.hpp"
#include "model/directions.hpp"
#include "ui/dialogs/boites_voies_feux.hpp"
#include "ui/dialogs/groupe_radio.hpp"
#include "ui/fenetre/f_simul.hpp"
#include "ui/services/services.hpp"

namespace ormelune_ui {

using namespace ormelune_core;
using namespace ormelune_edition;

// Edits one traffic light of the network in a modeless window kept on top. Montrer stores the cell
// and exit, then ChargerFeu finds or creates the light there, fills the controls and copies its
// two lists into working vectors; nothing edited afterwards reaches the light until EnregistrerFeu
// writes it back. While a selection button is down, a flag on the main window marks the mode and
// basculer_feux changes the matching working list. The Apply button is lit by changes and goes
// dark after a load, a save or a cancel. However the window is closed, hideEvent ends the
// selection in progress.
TfrmDefFeux* frmDefFeux = nullptr;

namespace {

constexpr int CONTEXTE_AIDE = 42;
// Upper bound, in turns, of both duration fields. QSpinBox clamps what it is given, so
// setValue(150) would show 100.
constexpr int DUREE_MAX = 100;

// Called wherever copying a list of lights throws bad_alloc. It only informs: loading and saving
// then give up, while basculer_feux carries on with its old list.
void memoire_insuffisante(QWidget* parent) {
    message(parent, QString::fromUtf8(TEXTE_MEMOIRE_INSUFFISANTE), QString::fromUtf8(TITRE_ERREUR_INATTENDUE),
            QMessageBox::Critical);
}

QSpinBox* champ_duree(QWidget* parent, const char* nom) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(nom));
    s->setRange(0, DUREE_MAX);
    return s;
}

// Le bouton d'un mode de sélection : enfoncé tant que le mode dure ; son image montre la marque
// que la grille pose sur les feux de la liste.
QToolButton* bouton_selection(QWidget* parent, const char* nom, const QString& texte, const QString& bulle,
                              int allume) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setText(texte);
    b->setToolTip(bulle);
    // Qt flips a checkable button before it emits clicked, so selection() already reads the new
    // position from isChecked().
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setIcon(icone_feu(allume, true));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

}  // namespace

// Builds and connects the controls without loading a light or using frmSimulation. The
// placeholders stay in the labels until Montrer leads to ChargerFeu.
TfrmDefFeux::TfrmDefFeux(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDefFeux"));
    setWindowTitle(QStringLiteral("Définition du feu de signalisation"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // The grid must stay usable while the dialog is open, since the two lists are filled by double
    // clicks on it.
    setModal(false);
    setProperty("HelpContext", CONTEXTE_AIDE);

    // Le feu : sa case, sa sortie, son numéro.
    LabelCoordonnees = new QLabel(QStringLiteral("00, 00"), this);
    LabelCoordonnees->setObjectName(QStringLiteral("LabelCoordonnees"));
    LabelDirection = new QLabel(QStringLiteral("N/D"), this);
    LabelDirection->setObjectName(QStringLiteral("LabelDirection"));
    LabelNumero = new QLabel(QStringLiteral("N/D"), this);
    LabelNumero->setObjectName(QStringLiteral("LabelNumero"));
    auto* identite = new QHBoxLayout;
    const auto ajouter = [&](const QString& legende, QLabel* valeur) {
        QFont gras = valeur->font();
        gras.setBold(true);
        valeur->setFont(gras);
        identite->addWidget(new QLabel(legende, this));
        identite->addWidget(valeur);
        identite->addSpacing(12);
    };
    ajouter(QStringLiteral("Case :"), LabelCoordonnees);
    ajouter(QStringLiteral("Sortie :"), LabelDirection);
    ajouter(QStringLiteral("Feu n° :"), LabelNumero);
    identite->addStretch();

    // The order of the entries is part of the data: ChargerFeu passes the stored state straight to
    // choisir and EnregistrerFeu stores element() back. Moving an entry would change the meaning
    // of states already stored.
    RadioGroupEtat = new groupe_radio(QStringLiteral(" Etat initial "),
                                      {QStringLiteral("&Inactif"), QStringLiteral("&Vert"), QStringLiteral("&Orange"),
                                       QStringLiteral("&Rouge")},
                                      this);
    RadioGroupEtat->setObjectName(QStringLiteral("RadioGroupEtat"));

    // As with the initial state, the position of an entry is the stored value, here
    // type_demande_vert; the next group does the same with type_passage_rouge.
    RadioGroupTypeDmdVert = new groupe_radio(
        QStringLiteral(" Demande le feu vert dès... "),
        {QStringLiteral("...qu'un véhicule arrive"), QStringLiteral("...que le feu est rouge")}, this);
    RadioGroupTypeDmdVert->setObjectName(QStringLiteral("RadioGroupTypeDmdVert"));
    CheckBoxDemandeVert = new QCheckBox(QStringLiteral("&Demande le vert"), this);
    CheckBoxDemandeVert->setObjectName(QStringLiteral("CheckBoxDemandeVert"));
    CheckBoxDemandeVert->setToolTip(QStringLiteral("Demande le vert dès le début de la simulation"));
    RadioGroupTypeDmdVert->ajouter_dessous(CheckBoxDemandeVert);

    RadioGroupTypePsgRouge = new groupe_radio(
        QStringLiteral(" Passe au rouge dès... "),
        {QStringLiteral("...qu'un feu le demande"), QStringLiteral("...que le feu est vert")}, this);
    RadioGroupTypePsgRouge->setObjectName(QStringLiteral("RadioGroupTypePsgRouge"));
    CheckBoxRougeDemande = new QCheckBox(QStringLiteral("Rou&ge demandé"), this);
    CheckBoxRougeDemande->setObjectName(QStringLiteral("CheckBoxRougeDemande"));
    CheckBoxRougeDemande->setToolTip(QStringLiteral("Le rouge est demandé dès le début de la simulation"));
    RadioGroupTypePsgRouge->ajouter_dessous(CheckBoxRougeDemande);

    auto* durees = new QGroupBox(QStringLiteral(" Durées après demande de &changement (en tours)"), this);
    durees->setObjectName(QStringLiteral("GroupBoxDurees"));
    CSpinEditDureeVert = champ_duree(durees, "CSpinEditDureeVert");
    CSpinEditDureeRouge = champ_duree(durees, "CSpinEditDureeRouge");
    auto* disposition_durees = new QHBoxLayout(durees);
    auto* libelle_vert = new QLabel(QStringLiteral("Durée du vert :"), durees);
    libelle_vert->setBuddy(CSpinEditDureeVert);
    auto* libelle_rouge = new QLabel(QStringLiteral("Durée du rouge :"), durees);
    libelle_rouge->setBuddy(CSpinEditDureeRouge);
    disposition_durees->addWidget(libelle_vert);
    disposition_durees->addWidget(CSpinEditDureeVert);
    disposition_durees->addSpacing(16);
    disposition_durees->addWidget(libelle_rouge);
    disposition_durees->addWidget(CSpinEditDureeRouge);
    disposition_durees->addStretch();
    // Le raccourci du titre mène au premier champ.
    durees->setFocusProxy(CSpinEditDureeVert);

    // Les deux listes : le bouton qui lance la sélection sur la grille, le nombre de feux.
    auto* listes = new QGroupBox(this);
    listes->setObjectName(QStringLiteral("GroupBoxListes"));
    SpeedButtonSelFeuxDmd = bouton_selection(listes, "SpeedButtonSelFeuxDmd", QStringLiteral("Prochains feux verts"),
                                             QStringLiteral("Sélectionne les prochains feux verts"), FEU_VERT);
    SpeedButtonSelFeuxAtt = bouton_selection(listes, "SpeedButtonSelFeuxAtt", QStringLiteral("Feux devant être rouges"),
                                             QStringLiteral("Sélectionne les feux devant être rouges"), FEU_ROUGE);
    LabelNbFeuxDmd = new QLabel(QStringLiteral("0"), listes);
    LabelNbFeuxDmd->setObjectName(QStringLiteral("LabelNbFeuxDmd"));
    LabelNbFeuxAtt = new QLabel(QStringLiteral("0"), listes);
    LabelNbFeuxAtt->setObjectName(QStringLiteral("LabelNbFeuxAtt"));
    auto* disposition_listes = new QGridLayout(listes);
    disposition_listes->addWidget(SpeedButtonSelFeuxDmd, 0, 0);
    disposition_listes->addWidget(LabelNbFeuxDmd, 0, 1, Qt::AlignRight);
    disposition_listes->addWidget(SpeedButtonSelFeuxAtt, 1, 0);
    disposition_listes->addWidget(LabelNbFeuxAtt, 1, 1, Qt::AlignRight);
    disposition_listes->setColumnStretch(0, 1);

    ButtonOk = new QPushButton(QStringLiteral("Vu"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    ButtonAnnuler->setObjectName(QStringLiteral("ButtonAnnuler"));
    ButtonAppliquer = new QPushButton(QStringLiteral("&Appliquer"), this);
    ButtonAppliquer->setObjectName(QStringLiteral("ButtonAppliquer"));
    // There is nothing to apply before a light is loaded; the change handlers light the button
    // later.
    ButtonAppliquer->setEnabled(false);
    ButtonAide = new QPushButton(QStringLiteral("&Aide"), this);
    ButtonAide->setObjectName(QStringLiteral("ButtonAide"));
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    for (QPushButton* b : {ButtonOk, ButtonAnnuler, ButtonAppliquer, ButtonAide}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter typed in a
        // duration field would then press one of them.
        b->setAutoDefault(false);
        boutons->addWidget(b);
    }

    auto* grille = new QGridLayout;
    grille->addWidget(RadioGroupEtat, 0, 0, 2, 1);
    grille->addWidget(RadioGroupTypeDmdVert, 0, 1);
    grille->addWidget(RadioGroupTypePsgRouge, 1, 1);
    grille->addWidget(durees, 2, 0, 1, 2);
    grille->addWidget(listes, 3, 0, 1, 2);
    auto* disposition = new QVBoxLayout(this);
    disposition->addLayout(identite);
    disposition->addLayout(grille);
    disposition->addLayout(boutons);
    // The window takes the size its contents ask for and cannot be resized by hand.
    disposition->setSizeConstraint(QLayout::SetFixedSize);

    connect(RadioGroupEtat, &groupe_radio::clic, this, &TfrmDefFeux::RadioGroupEtatClick);
    connect(RadioGroupTypeDmdVert, &groupe_radio::clic, this, &TfrmDefFeux::RadioGroupTypeDmdVertClick);
    connect(RadioGroupTypePsgRouge, &groupe_radio::clic, this, &TfrmDefFeux::RadioGroupTypePsgRougeClick);
    // clicked comes from user clicks and not from setChecked, so ChargerFeu and ActualiserDemandes
    // can set the boxes without running these handlers.
    connect(CheckBoxDemandeVert, &QCheckBox::clicked, this, &TfrmDefFeux::CheckBoxDemandeVertClick);
    connect(CheckBoxRougeDemande, &QCheckBox::clicked, this, &TfrmDefFeux::CheckBoxRougeDemandeClick);
    // Unlike clicked, valueChanged is also emitted by setValue; CSpinEditDureeChange therefore has
    // to consult chargement_.
    connect(CSpinEditDureeVert, &QSpinBox::valueChanged, this, &TfrmDefFeux::CSpinEditDureeChange);
    connect(CSpinEditDureeRouge, &QSpinBox::valueChanged, this, &TfrmDefFeux::CSpinEditDureeChange);
    connect(SpeedButtonSelFeuxDmd, &QToolButton::clicked, this, &TfrmDefFeux::SpeedButtonSelFeuxDmdClick);
    connect(SpeedButtonSelFeuxAtt, &QToolButton::clicked, this, &TfrmDefFeux::SpeedButtonSelFeuxAttClick);
    connect(ButtonOk, &QPushButton::clicked, this, &TfrmDefFeux::ButtonOkClick);
    connect(ButtonAnnuler, &QPushButton::clicked, this, &TfrmDefFeux::ButtonAnnulerClick);
    connect(ButtonAppliquer, &QPushButton::clicked, this, &TfrmDefFeux::ButtonAppliquerClick);
    connect(ButtonAide, &QPushButton::clicked, this, &TfrmDefFeux::ButtonAideClick);
}

// Light numbers start at 1: number 1 is feux[0], and with nb_feux at 3 both 0 and 4 give nullptr.
// The count and the vector size are both checked before indexing. Only the number is verified, not
// that the light still stands at the remembered exit. The pointer leads into the network's own
// vector, so callers ask for it again each time instead of keeping it.
const feu* TfrmDefFeux::feu_charge() const {
    const ormelune& r = frmSimulation->reseau();
    if (NumeroFeu < 1 || NumeroFeu > r.nb_feux || NumeroFeu > int(r.feux.size())) return nullptr;
    return &r.feux[std::size_t(NumeroFeu - 1)];
}

// --- Montrer, charger ---

void TfrmDefFeux::Montrer(int direction, int colonne, int ligne) {
    // Must be computed before the three fields are overwritten, or any visible dialog would seem
    // to be on the same light already. A hidden dialog never counts as the same light, so
    // reopening always reloads.
    const bool meme_feu = isVisible() && direction == DirectionFeu && colonne == ColonneFeu && ligne == LigneFeu;
    DirectionFeu = direction;
    ColonneFeu = colonne;
    LigneFeu = ligne;
    if (!meme_feu) {
        // Un autre feu : les listes de travail vont changer, la sélection en cours s'arrête.
        if (isVisible()) terminer_selections();
        // Loading comes after terminer_selections because that call redraws the cells named in the
        // old lists, which ChargerFeu replaces. If loading fails the dialog is hidden, as the
        // fields already name an exit whose light is not on display.
        if (!ChargerFeu()) {
            hide();
            return;
        }
    }
    // Also reached for the light already shown: the window comes forward and its unapplied changes
    // are kept.
    show();
    raise();
    activateWindow();
    // Comes after show() because the drawing of the current cell depends on whether this dialog is
    // visible.
    redessiner_feu_et_case_courante();
}

// Returns false when no light can be provided, when the number is not found in the network, or
// when memory runs out for the lists; Montrer then hides the dialog.
bool TfrmDefFeux::ChargerFeu() {
    ormelune& r = frmSimulation->reseau();
    bool cree = false;
    // Zero means that no light was found and none could be created. It is stored in NumeroFeu all
    // the same, which makes feu_charge return nullptr from then on.
    NumeroFeu = charger_feu(r, ColonneFeu, LigneFeu, DirectionFeu, cree);
    if (NumeroFeu == 0) {
        message(this, QString::fromUtf8(TEXTE_PLUS_DE_FEU), QString::fromUtf8(TITRE_FEU_IMPOSSIBLE),
                QMessageBox::Warning);
        return false;
    }
    if (cree) {
        // Le feu créé à l'ouverture est un changement du réseau : il a son pas d'annulation.
        resultat_edition fait;
        fait.modifie = true;
        fait.redessins.push_back({ColonneFeu, LigneFeu, true});
        frmSimulation->conclure_edition(fait);
    }
    // Looked up only after conclure_edition, so that the values read below come from the network
    // as the edit left it.
    const feu* f = feu_charge();
    if (!f) return false;
    LabelCoordonnees->setText(QString::asprintf("%2.2d, %2.2d", ColonneFeu, LigneFeu));
    LabelDirection->setText(QString::fromUtf8(NOM_DIRECTION[std::size_t(DirectionFeu)].data()));
    LabelNumero->setText(QString::number(NumeroFeu));

    // While this is true, CSpinEditDureeChange ignores the valueChanged signals caused by the two
    // setValue calls below.
    chargement_ = true;
    RadioGroupEtat->choisir(f->etat);
    RadioGroupTypeDmdVert->choisir(f->type_demande_vert);
    CheckBoxDemandeVert->setChecked(f->vert_demande != 0);
    RadioGroupTypePsgRouge->choisir(f->type_passage_rouge);
    CheckBoxRougeDemande->setChecked(f->rouge_demande != 0);
    // Only the availability of the two boxes is taken from the state here. Their ticks stay as
    // stored in the light; the unticking that a state may require is left to ActualiserDemandes.
    const cases_demandes c = demandes_selon_etat(f->etat);
    CheckBoxDemandeVert->setEnabled(c.vert_actif);
    CheckBoxRougeDemande->setEnabled(c.rouge_actif);
    CSpinEditDureeVert->setValue(f->duree_vert);
    CSpinEditDureeRouge->setValue(f->duree_rouge);
    chargement_ = false;

    // Emptied before the copy, so that a failed allocation cannot leave the lists of the previous
    // light in this one.
    ListeProchainsVerts.clear();
    ListeRougesRequis.clear();
    try {
        const reglages_feu lu = reglages_du_feu(*f);
        ListeProchainsVerts = lu.prochains_verts;
        ListeRougesRequis = lu.feux_rouges_requis;
    } catch (const std::bad_alloc&) {
        memoire_insuffisante(this);
        return false;
    }
    afficher_nombres();
    // Le feu vient d'être lu : rien n'est encore à appliquer.
    ButtonAppliquer->setEnabled(false);
    return true;
}

// Counts the working lists, not those stored in the light, so the numbers include selections not
// yet applied.
void TfrmDefFeux::afficher_nombres() {
    LabelNbFeuxDmd->setText(QString::number(ListeProchainsVerts.size()));
    LabelNbFeuxAtt->setText(QString::number(ListeRougesRequis.size()));
}

// --- Contrôles ---

void TfrmDefFeux::ActualiserDemandes() {
    // Runs on a click in the state group and again at the start of EnregistrerFeu. If the light is
    // gone, the check boxes still follow the chosen state but Apply is left as it is.
    const feu* f = feu_charge();
    const int etat = RadioGroupEtat->element();
    // Compared with the stored state, and the button is only ever switched on here: going from
    // green to red and back to green leaves it lit.
    if (f && etat != f->etat) ButtonAppliquer->setEnabled(true);
    const cases_demandes c = demandes_selon_etat(etat);
    // A box that the state forbids is unticked as well as greyed, otherwise its hidden tick would
    // be saved with the light. setChecked emits no clicked, so the click handlers do not run.
    if (c.decocher_vert) CheckBoxDemandeVert->setChecked(false);
    if (c.decocher_rouge) CheckBoxRougeDemande->setChecked(false);
    CheckBoxDemandeVert->setEnabled(c.vert_actif);
    CheckBoxRougeDemande->setEnabled(c.rouge_actif);
}

void TfrmDefFeux::RadioGroupEtatClick() { ActualiserDemandes(); }

void TfrmDefFeux::RadioGroupTypeDmdVertClick() {
    // Choosing again the entry the light already has does not light Apply.
    const feu* f = feu_charge();
    if (f && RadioGroupTypeDmdVert->element() != f->type_demande_vert) ButtonAppliquer->setEnabled(true);
}

void TfrmDefFeux::RadioGroupTypePsgRougeClick() {
    const feu* f = feu_charge();
    if (f && RadioGroupTypePsgRouge->element() != f->type_passage_rouge) ButtonAppliquer->setEnabled(true);
}

void TfrmDefFeux::CheckBoxDemandeVertClick() {
    const feu* f = feu_charge();
    // The light stores a number and any nonzero value counts as ticked, hence the comparison with
    // 0 before comparing with the box.
    if (f && CheckBoxDemandeVert->isChecked() != (f->vert_demande != 0)) ButtonAppliquer->setEnabled(true);
}

void TfrmDefFeux::CheckBoxRougeDemandeClick() {
    const feu* f = feu_charge();
    if (f && CheckBoxRougeDemande->isChecked() != (f->rouge_demande != 0)) ButtonAppliquer->setEnabled(true);
}

void TfrmDefFeux::CSpinEditDureeChange() {
    // Durations are not compared with the light: any change outside loading lights Apply, even a
    // return to the stored value.
    if (!chargement_) ButtonAppliquer->setEnabled(true);
}

// --- Enregistrer ---

bool TfrmDefFeux::EnregistrerFeu() {
    // Brings the two check boxes into line with the chosen state before they are read below.
    ActualiserDemandes();
    reglages_feu reglages;
    // A negative element, such as -1 for no choice, would become 255 once converted to uint8_t;
    // max turns it into 0. The two types below are protected in the same way.
    reglages.etat = uint8_t(std::max(0, RadioGroupEtat->element()));
    reglages.type_demande_vert = uint8_t(std::max(0, RadioGroupTypeDmdVert->element()));
    reglages.vert_demande = CheckBoxDemandeVert->isChecked() ? 1 : 0;
    reglages.type_passage_rouge = uint8_t(std::max(0, RadioGroupTypePsgRouge->element()));
    reglages.rouge_demande = CheckBoxRougeDemande->isChecked() ? 1 : 0;
    reglages.duree_vert = CSpinEditDureeVert->value();
    reglages.duree_rouge = CSpinEditDureeRouge->value();
    try {
        // Copied rather than moved, because after Apply the dialog stays open and keeps working on
        // its lists. If memory runs out here, the light has not been touched yet.
        reglages.prochains_verts = ListeProchainsVerts;
        reglages.feux_rouges_requis = ListeRougesRequis;
    } catch (const std::bad_alloc&) {
        memoire_insuffisante(this);
        return false;
    }
    // Le feu a pu quitter sa sortie pendant que la boîte était ouverte : rien ne s'écrit alors.
    if (!enregistrer_feu(frmSimulation->reseau(), NumeroFeu, ColonneFeu, LigneFeu, DirectionFeu, reglages)) return false;
    // Reached only when the light was written. After a failure the button keeps its state and no
    // edit is concluded.
    ButtonAppliquer->setEnabled(false);
    resultat_edition fait;
    fait.modifie = true;
    fait.redessins.push_back({ColonneFeu, LigneFeu, true});
    frmSimulation->conclure_edition(fait);
    return true;
}

void TfrmDefFeux::ButtonOkClick() {
    // The result is not used, since the dialog closes whether or not the light was written; hide()
    // then leads to FormHide.
    EnregistrerFeu();
    hide();
}

void TfrmDefFeux::ButtonAppliquerClick() {
    // After a successful save the dialog stays open for further changes. It closes on failure, for
    // instance when the light has left its exit and there is nothing left here to edit.
    if (!EnregistrerFeu()) hide();
}

void TfrmDefFeux::ButtonAnnulerClick() {
    // The working lists need no restoring, because the next Montrer finds the dialog hidden and
    // reloads the light. A light created on opening remains in the network, with its own undo
    // step.
    ButtonAppliquer->setEnabled(false);
    hide();
}

// QDialog sends both Escape and the window's close button here, so they act exactly like Cancel.
void TfrmDefFeux::reject() { ButtonAnnulerClick(); }

void TfrmDefFeux::ButtonAideClick() { aide().ouvrir(this, CONTEXTE_AIDE); }

// --- Sélection des listes sur la grille ---

void TfrmDefFeux::redessiner_liste(const std::vector<int32_t>& liste) const {
    const ormelune& r = frmSimulation->reseau();
    for (const int32_t n : liste) {
        // A working list can hold the number of a light that is no longer in the network; such
        // entries are skipped. Numbers start at 1, hence n - 1 below.
        if (n < 1 || n > r.nb_feux || n > int32_t(r.feux.size())) continue;
        const feu& f = r.feux[std::size_t(n - 1)];
        // A light that is not placed has no cell to redraw.
        if (ormelune::feu_place(f)) frmSimulation->RedessinerCase(f.abscisse, f.ordonnee, false);
    }
}

void TfrmDefFeux::redessiner_feu_et_case_courante() const {
    frmSimulation->RedessinerCase(ColonneFeu, LigneFeu, true);
    // La case courante porte le curseur (caché pendant une sélection) et l'état des outils, qui
    // suit la visibilité de cette boîte.
    const QPoint c = frmSimulation->DrawGridSimul->case_courante();
    frmSimulation->RedessinerCase(c.x(), c.y(), false);
}

// Serves both modes: the argument decides which button, main window flag and working list are
// "this" one and which are the other. The flags are taken by reference, so assigning to them
// changes the main window directly.
void TfrmDefFeux::selection(bool prochains_verts) {
    TfrmSimulation& w = *frmSimulation;
    QToolButton* ce = prochains_verts ? SpeedButtonSelFeuxDmd : SpeedButtonSelFeuxAtt;
    QToolButton* autre = prochains_verts ? SpeedButtonSelFeuxAtt : SpeedButtonSelFeuxDmd;
    bool& drapeau = prochains_verts ? w.SelectionProchainsVerts : w.SelectionRougesRequis;
    bool& autre_drapeau = prochains_verts ? w.SelectionRougesRequis : w.SelectionProchainsVerts;
    // Both buttons are down only when the user goes from one mode straight to the other.
    // setChecked on the other button emits no clicked, so this method is not entered again.
    if (ce->isChecked() && autre->isChecked()) {
        autre->setChecked(false);
        // Les marques de l'autre liste s'effacent.
        if (autre_drapeau) {
            autre_drapeau = false;
            redessiner_liste(prochains_verts ? ListeRougesRequis : ListeProchainsVerts);
        }
    }
    drapeau = ce->isChecked();
    // Done whether the mode starts or stops: the same cells gain or lose their marks.
    redessiner_liste(prochains_verts ? ListeProchainsVerts : ListeRougesRequis);
    const QPoint c = w.DrawGridSimul->case_courante();
    w.RedessinerCase(c.x(), c.y(), false);
    // The menu entry is greyed while either mode is on and becomes available again once both flags
    // are false.
    w.RubriquePriorites->setEnabled(!w.SelectionProchainsVerts && !w.SelectionRougesRequis);
}

void TfrmDefFeux::SpeedButtonSelFeuxDmdClick() { selection(true); }

void TfrmDefFeux::SpeedButtonSelFeuxAttClick() { selection(false); }

void TfrmDefFeux::terminer_selections() {
    TfrmSimulation& w = *frmSimulation;
    SpeedButtonSelFeuxDmd->setChecked(false);
    SpeedButtonSelFeuxAtt->setChecked(false);
    // The flags tell which list had its marks on the grid, so they are tested before being
    // cleared. With no mode on, the call redraws nothing and can be repeated freely.
    if (w.SelectionProchainsVerts) redessiner_liste(ListeProchainsVerts);
    if (w.SelectionRougesRequis) redessiner_liste(ListeRougesRequis);
    w.SelectionProchainsVerts = false;
    w.SelectionRougesRequis = false;
}

// Changes only the working list of the mode in progress; the light receives it at the next
// EnregistrerFeu. Nothing happens while the dialog is hidden.
void TfrmDefFeux::basculer_feux(const std::vector<int32_t>& feux) {
    if (!isVisible()) return;
    TfrmSimulation& w = *frmSimulation;
    bool change = false;
    for (const bool prochains_verts : {true, false}) {
        if (!(prochains_verts ? w.SelectionProchainsVerts : w.SelectionRougesRequis)) continue;
        std::vector<int32_t>& liste = prochains_verts ? ListeProchainsVerts : ListeRougesRequis;
        // La liste est refaite à part : faute de mémoire, elle reste comme elle était.
        try {
            std::vector<int32_t> nouvelle = liste;
            // The swap takes place only if the call reports a change, and only such a change
            // lights Apply at the end.
            if (basculer_feux_liste(nouvelle, feux)) {
                liste.swap(nouvelle);
                change = true;
            }
        } catch (const std::bad_alloc&) {
            memoire_insuffisante(this);
        }
    }
    afficher_nombres();
    if (change) ButtonAppliquer->setEnabled(true);
}

// --- Apparition, disparition ---

void TfrmDefFeux::hideEvent(QHideEvent* evenement) {
    QDialog::hideEvent(evenement);
    // A spontaneous hide comes from the window system, as when windows are minimised. The
    // selection must survive it, so only a hide requested by the program counts as closing.
    if (!evenement->spontaneous()) FormHide();
}

void TfrmDefFeux::FormHide() {
    // Enabled without testing the flags, because both modes end on the next line.
    frmSimulation->RubriquePriorites->setEnabled(true);
    terminer_selections();
    // The dialog no longer counts as visible at this point, so the current cell is redrawn with
    // the tool state that goes with a closed dialog.
    redessiner_feu_et_case_courante();
}

}  // namespace ormelune_ui
