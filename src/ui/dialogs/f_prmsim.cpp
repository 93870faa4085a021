// La boîte des paramètres de la simulation, et l'inscription des boîtes des paramètres et des
// lignes auprès de la fenêtre principale.
#include "ui/dialogs/f_prmsim.hpp"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/dialogs/boites_communes.hpp"
#include "ui/dialogs/f_prmbus.hpp"
#include "ui/dialogs/f_prmtram.hpp"
#include "ui/fenetre/f_simul.hpp"
#include "ui/images/images.hpp"
#include "ui/services/services.hpp"

namespace ormelune_ui {

using namespace ormelune_edition;

// Edits the simulation settings: FormShow copies the network into the fields, the change handlers
// set marks and enable ButtonAppliquer, and Appliquer hands fields and marks to
// appliquer_parametres before closing the edit with conclure_edition. Both directions share the
// Chargement flag, which keeps values written by the code from being taken for user input. The bus
// and tram boxes are opened from here, with this box hidden meanwhile. creer_boites_parametres
// needs an existing frmSimulation: it connects the menu entry and registers the object through
// which a network replacement reaches these boxes, and detruire_boites_parametres undoes that.
TfrmParamSimul* frmParamSimul = nullptr;

namespace {

// Used for both the HelpContext property and ButtonAideClick, so that the two stay on the same
// number.
constexpr int CONTEXTE_AIDE = 311;

// Les textes de la boîte.
const QString TITRE = QStringLiteral("Paramètres de la simulation");
const QString TITRE_ELEMENTS = QStringLiteral(" Eléments de la simulation ");
const QString TITRE_FONCTIONNEMENT = QStringLiteral(" Paramètres de fonctionnement ");
const QString TITRE_VITESSES = QStringLiteral(" Simulation à... ");
const QString TITRE_PIETON = QStringLiteral(" Piéton ");
const QString BULLE_LIGNES = QStringLiteral("Paramétrer le réseau de bus");
const QString NOTE_FONCTIONNEMENT = QStringLiteral(
    "(**) pour les véhicules. 2 fois moins de tours pour les piétons et  5 fois plus de tours pour les bus.");
// The index of a text is also the id of its radio button, and the number of speeds is that id plus
// one: the third text has id 2 and stands for 3 speeds. The table needs at least as many entries
// as RadiosVitesses, whose size drives the loop that reads it.
const std::array<QString, 3> VITESSES{QStringLiteral("&1 vitesse (1 case par tour)"),
                                      QStringLiteral("&2 vitesses (1 case tous les 2 tours minimum)"),
                                      QStringLiteral("&3 vitesses (1 case tous les 3 tours minimum)")};

// Les quatre avertissements, dans des boîtes Oui / Non / Annuler où Annuler est le bouton par défaut.
class avertissements_boite final : public avertissements {
public:
    explicit avertissements_boite(QWidget* parent) : parent_(parent) {}
    reponse_avertissement demander(const std::string& texte) override {
        switch (message(parent_, QString::fromStdString(texte), QString::fromUtf8(TITRE_AVERTISSEMENT),
                        QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                        QMessageBox::Cancel)) {
        case QMessageBox::Yes: return reponse_avertissement::oui;
        case QMessageBox::No: return reponse_avertissement::non;
        // Any result other than Yes or No counts as a cancel, so an unexpected value is never read
        // as consent.
        default: return reponse_avertissement::annuler;
        }
    }

private:
    // Only the parent for the message boxes; it is not owned. Appliquer passes the settings box
    // itself.
    QWidget* parent_;
};

QToolButton* creer_bouton_image(QWidget* parent, const QString& nom, const QIcon& icone, const QString& bulle) {
    auto* b = new QToolButton(parent);
    b->setObjectName(nom);
    b->setIcon(icone);
    b->setIconSize(QSize(16, 16));
    b->setToolTip(bulle);
    b->setAutoRaise(false);
    return b;
}

// Un petit feu tricolore, la lampe du haut (rouge) ou du bas (vert) allumée, pour les boutons qui
// appliquent une durée à tous les feux.
QIcon icone_feu(bool vert) {
    // The pixmap is sized in physical pixels while the drawing below stays in a 16 by 16 logical
    // square: at a ratio of 1.5 it holds 24 by 24 pixels. Without a main window the ratio falls
    // back to 1.
    const qreal rapport = frmSimulation ? frmSimulation->devicePixelRatioF() : 1.0;
    QPixmap image(int(16 * rapport), int(16 * rapport));
    image.setDevicePixelRatio(rapport);
    // A new QPixmap has undefined contents, so it must be cleared before the body is drawn, or the
    // corners would show garbage.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    p.drawRoundedRect(QRectF(4.5, 0.5, 7, 15), 2, 2);
    const std::array<QColor, 3> allumees{QColor(230, 30, 30), QColor(240, 170, 0), QColor(30, 200, 60)};
    for (int i = 0; i < 3; ++i) {
        // Index 0 is the top lamp and 2 the bottom one. The middle lamp is never lit here; it
        // stays grey for both icons.
        const bool allumee = vert ? i == 2 : i == 0;
        p.setBrush(allumee ? allumees[std::size_t(i)] : QColor(90, 90, 90));
        // The lamps start at y = 1.6, 6.3 and 11.0. The last one ends at 15.5, exactly the lower
        // edge of the body drawn above.
        p.drawEllipse(QRectF(5.75, 1.6 + 4.7 * i, 4.5, 4.5));
    }
    return QIcon(image);
}

// Les boîtes des paramètres et des lignes vues par la fenêtre principale.
class boites_parametres final : public boites_edition {
public:
    // The line boxes reload only while visible. The settings box is not tested for visibility,
    // because it may be hidden behind a line box and would otherwise come back with stale values;
    // recharger itself ignores a box that has never been loaded.
    void reseau_remplace() override {
        if (frmParamBus && frmParamBus->isVisible()) frmParamBus->FormShow();
        if (frmParamTram && frmParamTram->isVisible()) frmParamTram->FormShow();
        // Pendant une application, c'est la boîte elle-même qui a remplacé des éléments.
        if (frmParamSimul && !frmParamSimul->application_en_cours()) frmParamSimul->recharger();
    }
    // A line box adds its part of the state only while it exists, hence the null tests; outside
    // ouvrir_lignes both pointers are normally null.
    void completer_etat(ormelune_vue::etat_fenetre& etat) const override {
        if (frmParamBus) frmParamBus->completer(etat.dialogue_bus);
        if (frmParamTram) frmParamTram->completer(etat.dialogue_tram);
    }
};

// Created and deleted by the two functions at the end; the list in the main window holds the same
// pointer without owning it.
boites_parametres* boites = nullptr;

}  // namespace

TfrmParamSimul::TfrmParamSimul(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmParamSimul"));
    setWindowTitle(TITRE);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setProperty("HelpContext", CONTEXTE_AIDE);

    auto* disposition = new QVBoxLayout(this);
    // The window follows the size hint of its contents and cannot be resized by hand.
    disposition->setSizeConstraint(QLayout::SetFixedSize);
    auto* groupes = new QHBoxLayout;
    // Both calls must come before the layout lines below, since they create the group boxes that
    // are inserted there.
    creer_elements(this);
    creer_fonctionnement(this);
    groupes->addWidget(GroupBoxElements, 0, Qt::AlignTop);
    auto* droite = new QVBoxLayout;
    droite->addWidget(GroupBoxFonctionnement);
    auto* note = new QLabel(NOTE_FONCTIONNEMENT, this);
    note->setObjectName(QStringLiteral("LabelNoteFonctionnement"));
    note->setWordWrap(true);
    droite->addWidget(note);
    groupes->addLayout(droite);
    disposition->addLayout(groupes);

    const boutons_boite boutons = creer_boutons(this, disposition, QStringLiteral("Vu"));
    ButtonOk = boutons.ok;
    ButtonAnnuler = boutons.annuler;
    ButtonAppliquer = boutons.appliquer;
    ButtonAide = boutons.aide;
    ButtonAide->setToolTip(QStringLiteral("Pour avoir de l'aide (F1)"));
    connect(ButtonOk, &QPushButton::clicked, this, &TfrmParamSimul::ButtonOkClick);
    connect(ButtonAppliquer, &QPushButton::clicked, this, &TfrmParamSimul::ButtonAppliquerClick);
    connect(ButtonAide, &QPushButton::clicked, this, &TfrmParamSimul::ButtonAideClick);
}

// Builds in three passes: fields and labels, then their places in the grid, then the connections.
// Connecting last means the starting values set during creation do not reach the handlers, which
// would mark them as user changes.
void TfrmParamSimul::creer_elements(QWidget* parent) {
    GroupBoxElements = new QGroupBox(TITRE_ELEMENTS, parent);
    GroupBoxElements->setObjectName(QStringLiteral("GroupBoxElements"));
    auto* g = new QGridLayout(GroupBoxElements);
    CSpinEditNbFeux = creer_champ(GroupBoxElements, QStringLiteral("CSpinEditNbFeux"), 0, 100, 1, 30);
    CSpinEditNbEtapes = creer_champ(GroupBoxElements, QStringLiteral("CSpinEditNbEtapes"), 2, 32, 1, 4, true);
    CSpinEditNbVehicules =
        creer_champ(GroupBoxElements, QStringLiteral("CSpinEditNbVehicules"), 120, 1000, 120, 120, true);
    CSpinEditNbPietons = creer_champ(GroupBoxElements, QStringLiteral("CSpinEditNbPietons"), 0, 50, 5, 25, true);
    CSpinEditNbArretsBus = creer_champ(GroupBoxElements, QStringLiteral("CSpinEditNbArretsBus"), 0, 81, 1, 0);
    CSpinEditNbArretsTram = creer_champ(GroupBoxElements, QStringLiteral("CSpinEditNbArretsTram"), 0, 81, 1, 0);
    // The field goes along with the text, because the & shortcut of a Qt label works only through
    // a buddy widget. That is why the fields are created before their labels.
    LabelNbFeux = creer_etiquette(GroupBoxElements, QStringLiteral("&Feux (max.) :"), CSpinEditNbFeux,
                                  QStringLiteral("LabelNbFeux"));
    LabelNbEtapes = creer_etiquette(GroupBoxElements, QStringLiteral("&Etapes :"), CSpinEditNbEtapes,
                                    QStringLiteral("LabelNbEtapes"));
    LabelNbVehicules = creer_etiquette(GroupBoxElements, QStringLiteral("Vé&hicules :"), CSpinEditNbVehicules,
                                       QStringLiteral("LabelNbVehicules"));
    LabelNbPietons = creer_etiquette(GroupBoxElements, QStringLiteral("Pié&tons :"), CSpinEditNbPietons,
                                     QStringLiteral("LabelNbPietons"));
    LabelPourcentPietons =
        creer_etiquette(GroupBoxElements, QStringLiteral("%*"), nullptr, QStringLiteral("LabelPourcentPietons"));
    auto* note_pietons = creer_etiquette(GroupBoxElements, QStringLiteral("(*) des véhicules."), nullptr,
                                         QStringLiteral("LabelNotePietons"));
    LabelNbArretsBus = creer_etiquette(GroupBoxElements, QStringLiteral("Arrêts de &Bus :"), CSpinEditNbArretsBus,
                                       QStringLiteral("LabelNbArretsBus"));
    LabelNbArretsTram = creer_etiquette(GroupBoxElements, QStringLiteral("Arrêts de &Tram :"), CSpinEditNbArretsTram,
                                        QStringLiteral("LabelNbArretsTram"));
    BitBtnDefLignesBus = creer_bouton_image(GroupBoxElements, QStringLiteral("BitBtnDefLignesBus"),
                                            icone_outil(IMAGE_BUS), BULLE_LIGNES);
    BitBtnDefLignesTram = creer_bouton_image(GroupBoxElements, QStringLiteral("BitBtnDefLignesTram"),
                                             icone_outil(IMAGE_TRAM), BULLE_LIGNES);
    CheckBoxMaintenus = new QCheckBox(QStringLiteral("&Maintenus à l'ouverture"), GroupBoxElements);
    CheckBoxMaintenus->setObjectName(QStringLiteral("CheckBoxMaintenus"));

    g->addWidget(LabelNbFeux, 0, 0);
    g->addWidget(CSpinEditNbFeux, 0, 1);
    g->addWidget(LabelNbEtapes, 1, 0);
    g->addWidget(CSpinEditNbEtapes, 1, 1);
    g->addWidget(LabelNbVehicules, 2, 0);
    g->addWidget(CSpinEditNbVehicules, 2, 1);
    g->addWidget(LabelNbPietons, 3, 0);
    g->addWidget(CSpinEditNbPietons, 3, 1);
    g->addWidget(LabelPourcentPietons, 3, 2);
    g->addWidget(note_pietons, 4, 1, 1, 2);
    g->addWidget(LabelNbArretsBus, 5, 0);
    g->addWidget(CSpinEditNbArretsBus, 5, 1);
    g->addWidget(BitBtnDefLignesBus, 5, 2);
    g->addWidget(LabelNbArretsTram, 6, 0);
    g->addWidget(CSpinEditNbArretsTram, 6, 1);
    g->addWidget(BitBtnDefLignesTram, 6, 2);
    g->addWidget(CheckBoxMaintenus, 7, 0, 1, 3);
    g->setColumnMinimumWidth(2, 28);

    // The counts each have their own handler because each sets its own mark, which Appliquer later
    // passes on; the check box has no mark and goes to the plain Change.
    connect(CSpinEditNbFeux, &QSpinBox::valueChanged, this, &TfrmParamSimul::CSpinEditNbFeuxChange);
    connect(CSpinEditNbEtapes, &QSpinBox::valueChanged, this, &TfrmParamSimul::CSpinEditNbEtapesChange);
    connect(CSpinEditNbVehicules, &QSpinBox::valueChanged, this, &TfrmParamSimul::CSpinEditNbVehiculesChange);
    connect(CSpinEditNbPietons, &QSpinBox::valueChanged, this, &TfrmParamSimul::CSpinEditNbPietonsChange);
    connect(CSpinEditNbArretsBus, &QSpinBox::valueChanged, this, &TfrmParamSimul::CSpinEditNbArretsBusChange);
    connect(CSpinEditNbArretsTram, &QSpinBox::valueChanged, this, &TfrmParamSimul::CSpinEditNbArretsTramChange);
    connect(CheckBoxMaintenus, &QCheckBox::toggled, this, &TfrmParamSimul::Change);
    connect(BitBtnDefLignesBus, &QToolButton::clicked, this, &TfrmParamSimul::BitBtnDefLignesBusClick);
    connect(BitBtnDefLignesTram, &QToolButton::clicked, this, &TfrmParamSimul::BitBtnDefLignesTramClick);
}

// Same scheme as creer_elements: widgets first, connections last, so that checking the first radio
// button during construction does not enable ButtonAppliquer.
void TfrmParamSimul::creer_fonctionnement(QWidget* parent) {
    GroupBoxFonctionnement = new QGroupBox(TITRE_FONCTIONNEMENT, parent);
    GroupBoxFonctionnement->setObjectName(QStringLiteral("GroupBoxFonctionnement"));
    QWidget* f = GroupBoxFonctionnement;
    auto* g = new QGridLayout(f);
    CSpinEditDureeVert = creer_champ(f, QStringLiteral("CSpinEditDureeVert"), 0, 10, 1, 5);
    CSpinEditDureeOrange = creer_champ(f, QStringLiteral("CSpinEditDureeOrange"), 0, 10, 1, 1);
    CSpinEditDureeRouge = creer_champ(f, QStringLiteral("CSpinEditDureeRouge"), 0, 10, 1, 5);
    CSpinEditAttenteAvChx = creer_champ(f, QStringLiteral("CSpinEditAttenteAvChx"), 0, 99, 1, 10);
    CSpinEditNbToursParSeconde = creer_champ(f, QStringLiteral("CSpinEditNbToursParSeconde"), 1, 10, 1, 2);
    BitBtnAppliqueDureeFeuVert = creer_bouton_image(f, QStringLiteral("BitBtnAppliqueDureeFeuVert"), icone_feu(true),
                                                    QStringLiteral("Applique la durée du vert à tous les feux"));
    BitBtnAppliqueDureeFeuRouge = creer_bouton_image(f, QStringLiteral("BitBtnAppliqueDureeFeuRouge"), icone_feu(false),
                                                     QStringLiteral("Applique la durée du rouge à tous les feux"));

    g->addWidget(creer_etiquette(f, QStringLiteral("Durée du feu &Vert (par défaut) :"), CSpinEditDureeVert), 0, 0);
    g->addWidget(CSpinEditDureeVert, 0, 1);
    g->addWidget(BitBtnAppliqueDureeFeuVert, 0, 2);
    g->addWidget(creer_etiquette(f, QStringLiteral("Durée du feu &Orange :"), CSpinEditDureeOrange), 1, 0);
    g->addWidget(CSpinEditDureeOrange, 1, 1);
    g->addWidget(creer_etiquette(f, QStringLiteral("Durée du feu &Rouge (par défaut) :"), CSpinEditDureeRouge), 2, 0);
    g->addWidget(CSpinEditDureeRouge, 2, 1);
    g->addWidget(BitBtnAppliqueDureeFeuRouge, 2, 2);
    g->addWidget(creer_etiquette(f, QStringLiteral("&Attente avant choix d'un autre trajet** :"), CSpinEditAttenteAvChx),
                 3, 0);
    g->addWidget(CSpinEditAttenteAvChx, 3, 1);
    g->addWidget(creer_etiquette(f, QStringLiteral("Tour(s)")), 3, 2);
    g->addWidget(creer_etiquette(f, QStringLiteral("&Nombre de tours par seconde :"), CSpinEditNbToursParSeconde), 4, 0);
    g->addWidget(CSpinEditNbToursParSeconde, 4, 1);

    RadioGroupVitesses = new QGroupBox(TITRE_VITESSES, f);
    RadioGroupVitesses->setObjectName(QStringLiteral("RadioGroupVitesses"));
    BoutonsVitesses = new QButtonGroup(RadioGroupVitesses);
    auto* v = new QVBoxLayout(RadioGroupVitesses);
    for (std::size_t i = 0; i < RadiosVitesses.size(); ++i) {
        RadiosVitesses[i] = new QRadioButton(VITESSES[i], RadioGroupVitesses);
        RadiosVitesses[i]->setObjectName(QStringLiteral("RadioVitesses%1").arg(i + 1));
        // The explicit id ties the button to its index. Left to itself, QButtonGroup would assign
        // negative ids, and saisie and FormShow could no longer convert between id and number of
        // speeds.
        BoutonsVitesses->addButton(RadiosVitesses[i], int(i));
        v->addWidget(RadiosVitesses[i]);
    }
    RadiosVitesses[0]->setChecked(true);
    g->addWidget(RadioGroupVitesses, 5, 0, 1, 3);

    GroupBoxPieton = new QGroupBox(TITRE_PIETON, f);
    GroupBoxPieton->setObjectName(QStringLiteral("GroupBoxPieton"));
    // The upper limit comes from the core constant, so the field cannot offer a distance beyond
    // the limit defined there.
    CSpinEditNbCasesMaxPsgPtn = creer_champ(GroupBoxPieton, QStringLiteral("CSpinEditNbCasesMaxPsgPtn"), 0,
                                            ormelune_core::MAX_CASES_PASSAGE_PIETONS, 1, 5);
    CSpinEditProbaPsgPt = creer_champ(GroupBoxPieton, QStringLiteral("CSpinEditProbaPsgPt"), 0, 100, 5, 50);
    auto* p = new QGridLayout(GroupBoxPieton);
    p->addWidget(creer_etiquette(GroupBoxPieton, QStringLiteral("Détecte 1 passage piétons jusqu'à")), 0, 0);
    p->addWidget(CSpinEditNbCasesMaxPsgPtn, 0, 1);
    p->addWidget(creer_etiquette(GroupBoxPieton, QStringLiteral("cases")), 0, 2);
    p->addWidget(creer_etiquette(GroupBoxPieton, QStringLiteral("Probabilité de s'&y diriger si détecté :"),
                                 CSpinEditProbaPsgPt),
                 1, 0);
    p->addWidget(CSpinEditProbaPsgPt, 1, 1);
    p->addWidget(creer_etiquette(GroupBoxPieton, QStringLiteral("%")), 1, 2);
    g->addWidget(GroupBoxPieton, 6, 0, 1, 3);

    // Green and red have handlers of their own, because changing them must also block the matching
    // button that applies the duration to all lights.
    connect(CSpinEditDureeVert, &QSpinBox::valueChanged, this, &TfrmParamSimul::CSpinEditDureeVertChange);
    connect(CSpinEditDureeRouge, &QSpinBox::valueChanged, this, &TfrmParamSimul::CSpinEditDureeRougeChange);
    for (QSpinBox* s : {CSpinEditDureeOrange, CSpinEditAttenteAvChx, CSpinEditNbToursParSeconde,
                        CSpinEditNbCasesMaxPsgPtn, CSpinEditProbaPsgPt})
        connect(s, &QSpinBox::valueChanged, this, &TfrmParamSimul::Change);
    // Moving from one radio button to another sends two signals, one for the button released and
    // one for the button checked. Going from 1 to 3 speeds gives (0, false) then (2, true), and
    // only the second calls Change.
    connect(BoutonsVitesses, &QButtonGroup::idToggled, this, [this](int, bool coche) {
        if (coche) Change();
    });
    connect(BitBtnAppliqueDureeFeuVert, &QToolButton::clicked, this, &TfrmParamSimul::BitBtnAppliqueDureeFeuVertClick);
    connect(BitBtnAppliqueDureeFeuRouge, &QToolButton::clicked, this,
            &TfrmParamSimul::BitBtnAppliqueDureeFeuRougeClick);
}

// Runs at each showing, including the return from ouvrir_lignes, which hides and shows this same
// object. charge_ limits the automatic load to the first one; later reloads go through recharger.
void TfrmParamSimul::showEvent(QShowEvent* evenement) {
    // Revenant des boîtes des lignes, la boîte garde ce qui a été saisi et pas encore appliqué.
    if (!charge_) FormShow();
    QDialog::showEvent(evenement);
}

// Takes a snapshot of the fields without touching the network. FormShow passes it to
// charger_parametres along with the network, and Appliquer sends it to appliquer_parametres.
saisie_parametres TfrmParamSimul::saisie() const {
    saisie_parametres s;
    s.nb_feux = CSpinEditNbFeux->value();
    s.nb_etapes = CSpinEditNbEtapes->value();
    s.nb_vehicules = CSpinEditNbVehicules->value();
    s.pourcentage_pietons = CSpinEditNbPietons->value();
    s.nb_arrets_bus = CSpinEditNbArretsBus->value();
    s.nb_arrets_tram = CSpinEditNbArretsTram->value();
    s.maintenus = CheckBoxMaintenus->isChecked();
    s.duree_vert = CSpinEditDureeVert->value();
    s.duree_orange = CSpinEditDureeOrange->value();
    s.duree_rouge = CSpinEditDureeRouge->value();
    s.attente_avant_choix = CSpinEditAttenteAvChx->value();
    s.nb_tours_par_seconde = CSpinEditNbToursParSeconde->value();
    // checkedId returns -1 when no button is checked; the max turns that into 0, so the result is
    // 1 speed rather than 0. With the third button checked it is 2 + 1 = 3.
    s.nb_vitesses = std::max(BoutonsVitesses->checkedId(), 0) + 1;
    s.nb_cases_max_passage_pietons = CSpinEditNbCasesMaxPsgPtn->value();
    s.proba_passage_pietons = CSpinEditProbaPsgPt->value();
    return s;
}

// The braces fill the structure by position, so this order must match its declaration; a swapped
// pair would compile and send the wrong mark.
marques_parametres TfrmParamSimul::marques() const {
    return {VehiculesModifies, PietonsModifies, FeuxModifies, EtapesModifiees, ArretsBusModifies, ArretsTramModifies};
}

// Counterpart of marques(). Appliquer uses it to take back the marks as appliquer_parametres left
// them, and recharger passes an empty set to start afresh.
void TfrmParamSimul::definir_marques(const marques_parametres& m) {
    VehiculesModifies = m.vehicules;
    PietonsModifies = m.pietons;
    FeuxModifies = m.feux;
    EtapesModifiees = m.etapes;
    ArretsBusModifies = m.arrets_bus;
    ArretsTramModifies = m.arrets_tram;
}

// Fills the fields from the network, then sets which of them can be edited. Any unsaved input is
// overwritten, so showEvent calls it only once and recharger calls it when the network has
// changed.
void TfrmParamSimul::FormShow() {
    charge_ = true;
    // From here until the flag drops, the handlers return without setting marks or enabling
    // ButtonAppliquer. The handler of the steps is the exception: it still adjusts the bounds of
    // the vehicles.
    Chargement = true;
    ormelune& r = frmSimulation->reseau();
    const saisie_parametres s = charger_parametres(r, saisie(), frmSimulation->Document->minimums());
    // Les étapes d'abord : elles fixent les bornes du champ des véhicules, qui montre ensuite le
    // nombre du réseau tel quel.
    CSpinEditNbEtapes->setValue(s.nb_etapes);
    // Called directly and not left to the handler, because QSpinBox emits valueChanged only when
    // the value differs: if the field already shows 4 steps and the network has 4, no signal comes
    // and the bounds would stay as they were.
    adapter_vehicules(s.nb_etapes, false);
    CSpinEditNbVehicules->setValue(s.nb_vehicules);
    CSpinEditNbPietons->setValue(s.pourcentage_pietons);
    CSpinEditNbFeux->setValue(s.nb_feux);
    CSpinEditNbArretsBus->setValue(s.nb_arrets_bus);
    CSpinEditNbArretsTram->setValue(s.nb_arrets_tram);
    // The line boxes can be opened only when the network has at least one stop of that kind.
    BitBtnDefLignesBus->setEnabled(s.nb_arrets_bus > 0);
    BitBtnDefLignesTram->setEnabled(s.nb_arrets_tram > 0);
    CheckBoxMaintenus->setChecked(s.maintenus);
    CSpinEditDureeVert->setValue(s.duree_vert);
    CSpinEditDureeOrange->setValue(s.duree_orange);
    CSpinEditDureeRouge->setValue(s.duree_rouge);
    CSpinEditAttenteAvChx->setValue(s.attente_avant_choix);
    CSpinEditNbToursParSeconde->setValue(s.nb_tours_par_seconde);
    CSpinEditNbCasesMaxPsgPtn->setValue(s.nb_cases_max_passage_pietons);
    CSpinEditProbaPsgPt->setValue(s.proba_passage_pietons);
    // Ids start at 0, so 3 speeds check button 2. A number without a button gives null, and the
    // current choice is left alone.
    if (QAbstractButton* b = BoutonsVitesses->button(s.nb_vitesses - 1)) b->setChecked(true);

    // What can be edited depends on both the network and the Occupe state of the main window, so
    // it is worked out again at each load.
    const activation_parametres a = activation_pour(r, frmSimulation->Occupe);
    // The list type is spelled out because labels and spin boxes have different pointer types,
    // from which the compiler could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{LabelNbFeux, CSpinEditNbFeux, LabelNbVehicules,
                                                      CSpinEditNbVehicules, LabelNbPietons, CSpinEditNbPietons,
                                                      LabelPourcentPietons})
        w->setEnabled(a.feux_vehicules_pietons);
    for (QWidget* w : std::initializer_list<QWidget*>{LabelNbEtapes, CSpinEditNbEtapes, LabelNbArretsBus,
                                                      CSpinEditNbArretsBus, LabelNbArretsTram, CSpinEditNbArretsTram})
        w->setEnabled(a.etapes_arrets);
    // findChildren descends through all levels, so this also reaches the speed buttons and the
    // pedestrian fields in the nested groups. It also sets the two buttons that apply a duration
    // to all lights, replacing the state left by the duration handlers.
    for (QWidget* w : GroupBoxFonctionnement->findChildren<QWidget*>()) w->setEnabled(a.fonctionnement);
    Chargement = false;
    // Un réseau neuf vient de recevoir ses durées, ses véhicules ou ses étapes : c'est un changement
    // du réseau, que l'historique garde comme les autres.
    frmSimulation->conclure_edition(resultat_edition{});
}

// Drops whatever was typed and reads the network again. Before the first showing there is nothing
// to refresh, since showEvent will load the fields then.
void TfrmParamSimul::recharger() {
    if (!charge_) return;
    definir_marques({});
    FormShow();
    // The fields now equal the network, so there is nothing left to apply.
    ButtonAppliquer->setEnabled(false);
}

// Fits the vehicle field to a number of steps. With proposer_valeur the suggested count replaces
// the current one; without it the value changes only if it falls outside the new bounds, because
// setRange clamps it.
void TfrmParamSimul::adapter_vehicules(int nb_etapes, bool proposer_valeur) {
    const bornes_vehicules b = bornes_vehicules_pour(nb_etapes);
    CSpinEditNbVehicules->setSingleStep(b.pas);
    CSpinEditNbVehicules->setRange(b.minimum, b.maximum);
    // Must follow setRange: set earlier, the value would be clamped to the old bounds.
    if (proposer_valeur) CSpinEditNbVehicules->setValue(b.valeur);
}

// --- Changements des champs ---

void TfrmParamSimul::CSpinEditNbVehiculesChange() {
    // A value written by FormShow or Appliquer is not a user change; without this test, loading
    // alone would set the mark and enable ButtonAppliquer.
    if (Chargement) return;
    VehiculesModifies = true;
    ButtonAppliquer->setEnabled(true);
}

void TfrmParamSimul::CSpinEditNbPietonsChange() {
    if (Chargement) return;
    PietonsModifies = true;
    ButtonAppliquer->setEnabled(true);
}

void TfrmParamSimul::CSpinEditNbFeuxChange() {
    if (Chargement) return;
    FeuxModifies = true;
    ButtonAppliquer->setEnabled(true);
}

void TfrmParamSimul::CSpinEditNbEtapesChange() {
    // Au chargement, le champ des véhicules ne prend que ses bornes : il garde le nombre du réseau.
    if (Chargement) {
        adapter_vehicules(CSpinEditNbEtapes->value(), false);
        return;
    }
    EtapesModifiees = true;
    // The suggested count goes through the vehicle field's own signal, so if it differs from the
    // current one, changing the steps marks the vehicles as modified too.
    adapter_vehicules(CSpinEditNbEtapes->value(), true);
    ButtonAppliquer->setEnabled(true);
}

void TfrmParamSimul::CSpinEditNbArretsBusChange() {
    if (Chargement) return;
    ArretsBusModifies = true;
    // The typed count is not in the network yet: with 9 stops there and 12 in the field, the line
    // box would still work on 9. Appliquer turns the button back on once the field and the network
    // agree.
    BitBtnDefLignesBus->setEnabled(false);
    ButtonAppliquer->setEnabled(true);
}

void TfrmParamSimul::CSpinEditNbArretsTramChange() {
    if (Chargement) return;
    ArretsTramModifies = true;
    // Same rule as for the bus: the tram lines stay closed until the new count has been settled.
    BitBtnDefLignesTram->setEnabled(false);
    ButtonAppliquer->setEnabled(true);
}

void TfrmParamSimul::CSpinEditDureeVertChange() {
    if (Chargement) return;
    ButtonAppliquer->setEnabled(true);
    // La nouvelle durée doit d'abord être appliquée au réseau.
    BitBtnAppliqueDureeFeuVert->setEnabled(false);
}

void TfrmParamSimul::CSpinEditDureeRougeChange() {
    if (Chargement) return;
    ButtonAppliquer->setEnabled(true);
    // Same reason as for green: the button works from the duration held by the network, not from
    // the one just typed.
    BitBtnAppliqueDureeFeuRouge->setEnabled(false);
}

// Shared by the fields that have no mark. They need none here, because saisie() reads all the
// fields at each application.
void TfrmParamSimul::Change() {
    if (Chargement) return;
    ButtonAppliquer->setEnabled(true);
}

// --- Boutons ---

void TfrmParamSimul::BitBtnAppliqueDureeFeuVertClick() {
    // Acts at once on the network, without going through Appliquer. The function receives only the
    // network, not the field, and its result decides whether the edit counts as a change.
    resultat_edition r;
    r.modifie = appliquer_duree_vert_tous(frmSimulation->reseau());
    frmSimulation->conclure_edition(r);
}

// Red counterpart of the green button, with its own edit and its own conclusion.
void TfrmParamSimul::BitBtnAppliqueDureeFeuRougeClick() {
    resultat_edition r;
    r.modifie = appliquer_duree_rouge_tous(frmSimulation->reseau());
    frmSimulation->conclure_edition(r);
}

// Returns true only if appliquer_parametres reports that the settings were applied; ButtonOkClick
// relies on this to decide whether to close. On false, part of the settings may already have been
// changed, which is why the edit is concluded in both cases.
bool TfrmParamSimul::Appliquer() {
    // The loop over BoitesEdition below also reaches boites_parametres. Without this flag it would
    // call recharger on this very box, wiping the fields and marks in the middle of the
    // application.
    application_en_cours_ = true;
    ormelune& r = frmSimulation->reseau();
    marques_parametres m = marques();
    // The copy keeps the marks as they were before the questions. A mark set here and cleared in m
    // afterwards shows that its question has been answered.
    const marques_parametres avant = m;
    avertissements_boite questions(this);
    const resultat_parametres fait = appliquer_parametres(r, saisie(), m, questions, frmSimulation->Document->minimums());
    // Marks still set after a cancel stay pending for the next attempt.
    definir_marques(m);

    // Une question à laquelle on a répondu remet son champ au compte du réseau (celui qui vient
    // d'être créé, ou l'ancien) ; sa marque reste effacée.
    Chargement = true;
    // For example, with 20 typed, 12 lights in the network and a refusal, the field returns to 12
    // and its mark is clear. Chargement is set around these writes, or setValue would set the mark
    // again.
    if (avant.feux && !m.feux) CSpinEditNbFeux->setValue(r.nb_feux);
    if (avant.etapes && !m.etapes) CSpinEditNbEtapes->setValue(r.nb_etapes);
    if (avant.arrets_bus && !m.arrets_bus) {
        CSpinEditNbArretsBus->setValue(r.nb_arrets_bus);
        // The field and the network agree again, so the button blocked by the change handler can
        // reopen, unless no stop is left.
        BitBtnDefLignesBus->setEnabled(r.nb_arrets_bus > 0);
    }
    if (avant.arrets_tram && !m.arrets_tram) {
        CSpinEditNbArretsTram->setValue(r.nb_arrets_tram);
        BitBtnDefLignesTram->setEnabled(r.nb_arrets_tram > 0);
    }
    Chargement = false;

    // Ce qui a été appliqué, même avant un « Annuler », forme un pas d'annulation et marque le
    // réseau modifié.
    resultat_edition conclusion;
    conclusion.modifie = true;
    frmSimulation->conclure_edition(conclusion);
    // Done only when the lights were replaced, so that a light move in progress is not kept across
    // the replacement.
    if (fait.feux_remplaces) frmSimulation->ReinitialiserDeplacementFeu();
    // Les autres boîtes ne doivent plus montrer un feu, une étape ou un arrêt renuméroté.
    if (fait.elements_remplaces)
        for (boites_edition* b : frmSimulation->BoitesEdition) b->reseau_remplace();
    frmSimulation->RepeindreGrille();
    // Dropped only after the last notification, so that none of them can reload this box.
    application_en_cours_ = false;
    if (!fait.applique) return false;

    // Reached only after a full application. After a cancel the button stays as it was, and the
    // user can correct the fields and try again.
    ButtonAppliquer->setEnabled(false);
    // Les boutons suivent la règle du groupe : rien ne s'applique aux feux pendant la marche.
    BitBtnAppliqueDureeFeuVert->setEnabled(!frmSimulation->Occupe);
    // Undoes the block set by the duration handlers, now that the network holds the new durations.
    BitBtnAppliqueDureeFeuRouge->setEnabled(!frmSimulation->Occupe);
    return true;
}

void TfrmParamSimul::ButtonAppliquerClick() { Appliquer(); }

void TfrmParamSimul::ButtonOkClick() {
    // After a cancelled question the box stays open with the input that is still pending.
    if (Appliquer()) accept();
}

// Hides this box, runs the bus or tram box, then shows this one again. The global pointer is set
// before the modal run so that boites_parametres can find the open box, and goes back to null
// afterwards because its methods test it.
void TfrmParamSimul::ouvrir_lignes(bool bus) {
    hide();
    if (bus) {
        // Created without a parent, so no other widget deletes it; the delete after the modal run
        // ends its life.
        frmParamBus = new TfrmParamBus;
        executer_modale(frmParamBus);
        delete frmParamBus;
        frmParamBus = nullptr;
    } else {
        frmParamTram = new TfrmParamTram;
        executer_modale(frmParamTram);
        delete frmParamTram;
        frmParamTram = nullptr;
    }
    frmSimulation->RepeindreGrille();
    // Triggers showEvent again, but charge_ is already true, so values typed before the detour are
    // kept.
    show();
}

void TfrmParamSimul::BitBtnDefLignesBusClick() { ouvrir_lignes(true); }

void TfrmParamSimul::BitBtnDefLignesTramClick() { ouvrir_lignes(false); }

void TfrmParamSimul::ButtonAideClick() { aide().ouvrir(this, CONTEXTE_AIDE); }

void RubriqueParametresClick() {
    // A second trigger while the box is open is ignored; the pointer is both the access for other
    // code and the lock.
    if (frmParamSimul) return;
    // The box is a child of the main window and can be destroyed along with it during the modal
    // run. QPointer then becomes null and the delete below does nothing, where a raw pointer would
    // be deleted twice.
    QPointer<TfrmParamSimul> boite = new TfrmParamSimul(frmSimulation);
    frmParamSimul = boite;
    executer_modale(boite);
    delete boite.data();
    frmParamSimul = nullptr;
}

// Call it once, after the main window and its RubriqueParametres action exist, since both are used
// without a test. A second call would register another object and open the way to two triggers per
// click.
void creer_boites_parametres() {
    boites = new boites_parametres;
    frmSimulation->BoitesEdition.push_back(boites);
    QObject::connect(frmSimulation->RubriqueParametres, &QAction::triggered, frmSimulation, &RubriqueParametresClick);
}

// Deletes the line boxes before the settings box. Deleting null is harmless in C++, and each
// pointer is reset, so boxes already closed need no special case.
void detruire_boites_parametres() {
    delete frmParamBus;
    frmParamBus = nullptr;
    delete frmParamTram;
    frmParamTram = nullptr;
    delete frmParamSimul;
    frmParamSimul = nullptr;
    // The object must leave the list before it is deleted, or the main window would keep a
    // dangling pointer to it. If the main window is already gone, so is its list, and the step is
    // skipped.
    if (frmSimulation) std::erase(frmSimulation->BoitesEdition, static_cast<boites_edition*>(boites));
    delete boites;
    boites = nullptr;
}

}  // namespace ormelune_ui
