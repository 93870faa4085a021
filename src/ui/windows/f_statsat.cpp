// La fluidité et le trafic.
#include "ui/windows/f_statsat.hpp"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QActionGroup>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <memory>

#include "ui/fenetre/f_simul.hpp"
#include "ui/services/services.hpp"
#include "ui/windows/f_parties.hpp"
#include "ui/windows/images_rapport.hpp"
#include "ui/windows/statistiques_commun.hpp"
#include "vue/statistiques_csv.hpp"

namespace ormelune_ui {

// Totals waiting and traffic for a choice of trips, and supplies the main grid with cell colours
// and texts, either for those figures or for the difference from another recorded game. The dialog
// keeps the last accepted selection, the maxima of both types and an optional comparison; the
// colours, texts, legend and exported image are derived from that state, and a change to it ends
// with a repaint of the grid. AfficherFluiditeTrafic attaches the dialog to the grid, runs it
// modally and then puts the display back. This pointer is set only during that call.
TfrmStatsAttenteTrafic* frmStatsAttenteTrafic = nullptr;

namespace {

const QString TITRE = QStringLiteral("Statistiques de fluidité et de trafic");
const QString TITRE_TOUR = QStringLiteral("Statistiques de fluidité et de trafic au tour n°");
const QString TEXTE_EN_MARCHE = QStringLiteral(
    "Vous devez interrompre ou arrêter la simulation en cours pour visualiser ces statistiques.\n"
    "À l'affichage du bilan, on vous demandera si vous souhaitez voir ces statistiques.");
const QString TEXTE_ETAPE_INCORRECTE = QStringLiteral("Le n° d'étape est incorrect !");
const QString TITRE_ETAPE_INCORRECTE = QStringLiteral("Valeur incorrecte");
const QString TEXTE_SANS_COMPARAISON = QStringLiteral("&Sans comparaison");
const QString TEXTE_AUCUNE_PARTIE = QStringLiteral("Aucune partie enregistrée sur les mêmes cases");
const QString FORMAT_TITRE_ECART_TRAFIC = QStringLiteral("Écart de trafic avec la partie n°%1");
const QString FORMAT_TITRE_ECART_ATTENTE = QStringLiteral("Écart d'attente avec la partie n°%1");
const QString FORMAT_PARTIE_COMPAREE = QStringLiteral(" (graine %1, tour %2)");
const QString FORMAT_SENS_ECART = QStringLiteral(" : cette partie moins la partie n°%1, toutes étapes ensemble");
const QString FORMAT_LEGENDE_ECART =
    QStringLiteral("Bleu : moins que la partie n°%1 ; blanc : autant ; rouge : plus. Noir : pas de route.");
// The number appears twice, but a single arg() call replaces every occurrence of %1.
const QString FORMAT_LIBELLE_COMPARAISON =
    QStringLiteral("Écarts avec la partie n°%1 : cette partie moins la partie n°%1, toutes étapes ensemble. "
                   "Bleu : moins, blanc : autant, rouge : plus.");

// Keeps only the file name of the network's path, and writes "suite" in place of the seed when the
// game has none. The end text is passed with its explicit length, so it need not be
// zero-terminated.
QString libelle_partie(const ormelune_vue::enregistrement_partie& p, bool en_cours) {
    QString texte = QStringLiteral("Partie n°%1 — %2, graine %3, tour %4, %5")
                        .arg(p.numero)
                        .arg(QFileInfo(QString::fromStdString(p.reseau)).fileName())
                        .arg(p.graine ? QString::number(*p.graine) : QStringLiteral("suite"))
                        .arg(p.tour)
                        .arg(QString::fromUtf8(ormelune_vue::texte_fin(p.fin).data(),
                                               qsizetype(ormelune_vue::texte_fin(p.fin).size())));
    if (en_cours) texte += QStringLiteral(" (cette partie)");
    return texte;
}

// 0 means no filter on that end: (0, 0) reads "toutes étapes", (3, 0) departures from step 3, (0,
// 5) arrivals at step 5, and (3, 5) the trips from 3 to 5.
QString texte_trajet(int depart, int arrivee) {
    if (depart == 0 && arrivee == 0) return QStringLiteral("toutes étapes");
    if (arrivee == 0) return QStringLiteral("départs de l'étape %1").arg(depart);
    if (depart == 0) return QStringLiteral("arrivées à l'étape %1").arg(arrivee);
    return QStringLiteral("de l'étape %1 à l'étape %2").arg(depart).arg(arrivee);
}

QLabel* valeur(QWidget* parent, const char* nom) {
    auto* l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The dialog follows the size of its contents, so a minimum width keeps it from changing size
    // whenever a total gains a digit.
    l->setMinimumWidth(70);
    return l;
}

}  // namespace

boite_legende::boite_legende(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaintBox"));
    // 128 pixels wide because paintEvent draws one column for each of the levels 0 to 127.
    setFixedSize(128, 16);
}

QSize boite_legende::sizeHint() const { return QSize(128, 16); }

void boite_legende::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    for (int i = 0; i < 128; ++i) {
        // The difference scale spreads the same 128 columns over both signs: i = 0 gives -127, 63
        // gives -1, 64 gives 1 and 127 gives 127. The ordinary scale uses i as it is.
        peintre.setPen(couleur_rgb(divergente ? ormelune_vue::couleur_difference(2 * i - 127)
                                              : ormelune_vue::couleur_echelle(i)));
        peintre.drawLine(i, 0, i, height() - 1);
    }
}

TfrmStatsAttenteTrafic::TfrmStatsAttenteTrafic(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmStatsAttenteTrafic"));
    setWindowTitle(TITRE);
    setProperty("HelpContext", 612);
    setModal(true);

    RadioGroupType = new QGroupBox(QStringLiteral(" Choix des statistiques à visualiser "), this);
    RadioGroupType->setObjectName(QStringLiteral("RadioGroupType"));
    RadioButtonAttente = new QRadioButton(
        QStringLiteral("&Attente (tours pendant lesquels 1 véhicule est resté sur 1 case)"), RadioGroupType);
    RadioButtonAttente->setObjectName(QStringLiteral("RadioButtonAttente"));
    RadioButtonTrafic =
        new QRadioButton(QStringLiteral("&Trafic (véhicules qui sont passés par 1 case)"), RadioGroupType);
    RadioButtonTrafic->setObjectName(QStringLiteral("RadioButtonTrafic"));
    // type() only tests the other button, so waiting is the answer until traffic is chosen.
    RadioButtonAttente->setChecked(true);
    auto* types = new QVBoxLayout(RadioGroupType);
    types->addWidget(RadioButtonAttente);
    types->addWidget(RadioButtonTrafic);

    GroupBoxTrajets = new QGroupBox(QStringLiteral(" Sélection de trajets "), this);
    GroupBoxTrajets->setObjectName(QStringLiteral("GroupBoxTrajets"));
    GroupBoxTrajets->setToolTip(QStringLiteral("Cocher les cases puis choisissez un n° d'étape"));
    CheckBoxEtapeDepart = new QCheckBox(QStringLiteral("Etape &Départ"), GroupBoxTrajets);
    CheckBoxEtapeDepart->setObjectName(QStringLiteral("CheckBoxEtapeDepart"));
    CheckBoxEtapeDepart->setProperty("Tag", 1);
    CSpinEditEtapeDepart = new champ_nombre(GroupBoxTrajets);
    CSpinEditEtapeDepart->setObjectName(QStringLiteral("CSpinEditEtapeDepart"));
    CheckBoxEtapeArrivee = new QCheckBox(QStringLiteral("Etape Arri&vée"), GroupBoxTrajets);
    CheckBoxEtapeArrivee->setObjectName(QStringLiteral("CheckBoxEtapeArrivee"));
    CheckBoxEtapeArrivee->setProperty("Tag", 2);
    CSpinEditEtapeArrivee = new champ_nombre(GroupBoxTrajets);
    CSpinEditEtapeArrivee->setObjectName(QStringLiteral("CSpinEditEtapeArrivee"));
    for (champ_nombre* c : {CSpinEditEtapeDepart, CSpinEditEtapeArrivee}) {
        // Both boxes start unticked, so their fields start disabled; ParametresEtapesClick then
        // enables each field with its box.
        c->setEnabled(false);
        c->setFixedWidth(64);
    }
    auto* trajets = new QGridLayout(GroupBoxTrajets);
    trajets->addWidget(CheckBoxEtapeDepart, 0, 0);
    trajets->addWidget(CSpinEditEtapeDepart, 0, 1);
    trajets->addWidget(CheckBoxEtapeArrivee, 1, 0);
    trajets->addWidget(CSpinEditEtapeArrivee, 1, 1);
    trajets->setColumnStretch(2, 1);

    auto* totaux = new QGridLayout;
    totaux->setVerticalSpacing(2);
    // The label is passed as a reference to a pointer, so that each call creates the row and also
    // fills the member that CalculerTotaux writes to later.
    const auto ligne = [&](int rang, const char* libelle, QLabel*& etiquette, const char* nom, const char* unite) {
        totaux->addWidget(new QLabel(QString::fromUtf8(libelle), this), rang, 0);
        etiquette = valeur(this, nom);
        totaux->addWidget(etiquette, rang, 1);
        totaux->addWidget(new QLabel(QString::fromUtf8(unite), this), rang, 2);
    };
    ligne(0, "Attente totale cumulée :", LabelAttenteTotale, "LabelAttenteTotale", "Tours");
    ligne(1, "Attente moyenne par case :", LabelAttenteMoyenne, "LabelAttenteMoyenne", "Tours");
    ligne(2, "Attente maximale enregistrée :", LabelAttenteMaximale, "LabelAttenteMaximale", "Tours");
    // Row 3 stays empty and separates waiting from traffic, which is why the ranks jump from 2 to
    // 4.
    totaux->setRowMinimumHeight(3, 6);
    ligne(4, "Trafic total cumulé :", LabelTraficTotal, "LabelTraficTotal", "Véhicules");
    ligne(5, "Trafic moyen par case :", LabelTraficMoyen, "LabelTraficMoyen", "Véhicules");
    ligne(6, "Trafic maximal enregistré :", LabelTraficMaximal, "LabelTraficMaximal", "Véhicules");

    auto* groupe_legende = new QGroupBox(QStringLiteral(" Légende "), this);
    groupe_legende->setObjectName(QStringLiteral("GroupBoxLegende"));
    PaintBox = new boite_legende(groupe_legende);
    LabelMax = new QLabel(QStringLiteral("0"), groupe_legende);
    LabelMax->setObjectName(QStringLiteral("LabelMax"));
    LabelMin = new QLabel(QStringLiteral("0"), groupe_legende);
    LabelMin->setObjectName(QStringLiteral("LabelMin"));
    auto* legende = new QHBoxLayout(groupe_legende);
    legende->addWidget(LabelMin);
    legende->addWidget(PaintBox);
    legende->addWidget(LabelMax);
    legende->addStretch();

    ButtonComparer = nouveau_bouton(this, QStringLiteral("&Comparer avec..."), "ButtonComparer",
                                    QStringLiteral("Peint sur la grille l'écart à une autre partie jouée sur les "
                                                   "mêmes cases (menu « Statistiques > Parties »)"));
    MenuComparer = new QMenu(this);
    MenuComparer->setObjectName(QStringLiteral("MenuComparer"));
    ButtonComparer->setMenu(MenuComparer);
    // The entries are rebuilt at each opening, so the list follows the journal and the tick
    // follows the current comparison.
    connect(MenuComparer, &QMenu::aboutToShow, this, &TfrmStatsAttenteTrafic::remplir_menu_comparer);
    LabelComparaison = new QLabel(this);
    LabelComparaison->setObjectName(QStringLiteral("LabelComparaison"));
    LabelComparaison->setWordWrap(true);
    // Hidden until Comparer accepts a game; the same method hides it again when the comparison
    // ends.
    LabelComparaison->hide();

    Pave = new pave_grille(this);

    ButtonExporterImage = nouveau_bouton(this, TEXTE_EXPORTER_IMAGE, "ButtonExporterImage",
                                         QStringLiteral("Enregistre la grille colorée en image PNG"));
    ButtonExporterDonnees = nouveau_bouton(
        this, TEXTE_EXPORTER_DONNEES, "ButtonExporterDonnees",
        QStringLiteral("Écrit l'attente et le trafic de chaque case pour les trajets choisis (CSV pour tableur)"));
    ButtonFermer = nouveau_bouton(this, QStringLiteral("&Vu"), "ButtonFermer");
    ButtonFermer->setDefault(true);
    ButtonAide = nouveau_bouton(this, QStringLiteral("&Aide"), "ButtonAide");

    auto* gauche = new QVBoxLayout;
    gauche->addWidget(RadioGroupType);
    gauche->addWidget(GroupBoxTrajets);
    gauche->addLayout(totaux);
    gauche->addWidget(LabelComparaison);
    auto* bas = new QHBoxLayout;
    bas->addWidget(groupe_legende, 1);
    bas->addWidget(Pave);
    gauche->addLayout(bas);
    auto* disposition = new QVBoxLayout(this);
    disposition->addLayout(gauche);
    disposition->addLayout(
        rangee_boutons({ButtonComparer, ButtonExporterImage, ButtonExporterDonnees}, {ButtonFermer, ButtonAide}));
    // The dialog keeps to the size its layout asks for: it grows when LabelComparaison appears,
    // shrinks when it goes, and cannot be resized by hand.
    disposition->setSizeConstraint(QLayout::SetFixedSize);

    // clicked reports only user actions, and c is captured by value so that each connection keeps
    // its own box.
    for (QCheckBox* c : {CheckBoxEtapeDepart, CheckBoxEtapeArrivee})
        connect(c, &QCheckBox::clicked, this, [this, c] { ParametresEtapesClick(c); });
    // Unlike clicked, valueChanged also fires when the program sets the value; this is why
    // FormShow silences the fields while it prepares them.
    for (champ_nombre* c : {CSpinEditEtapeDepart, CSpinEditEtapeArrivee})
        connect(c, &QSpinBox::valueChanged, this, [this, c] { ParametresEtapesClick(c); });
    connect(RadioButtonAttente, &QRadioButton::clicked, this, &TfrmStatsAttenteTrafic::RadioGroupTypeClick);
    connect(RadioButtonTrafic, &QRadioButton::clicked, this, &TfrmStatsAttenteTrafic::RadioGroupTypeClick);
    connect(ButtonExporterImage, &QPushButton::clicked, this, &TfrmStatsAttenteTrafic::ButtonExporterImageClick);
    connect(ButtonExporterDonnees, &QPushButton::clicked, this, &TfrmStatsAttenteTrafic::ButtonExporterDonneesClick);
    connect(ButtonFermer, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonAide, &QPushButton::clicked, this, &TfrmStatsAttenteTrafic::ButtonAideClick);
}

// The result is also the index into MaxParType, so the two constants must remain valid positions
// in it.
int TfrmStatsAttenteTrafic::type() const {
    return RadioButtonTrafic->isChecked() ? ormelune_vue::TYPE_TRAFIC : ormelune_vue::TYPE_ATTENTE;
}

void TfrmStatsAttenteTrafic::showEvent(QShowEvent* evenement) {
    QDialog::showEvent(evenement);
    // Only an opening requested by the program resets the fields; a window system event, such as a
    // restore after minimising, leaves the user's choices alone.
    if (!evenement->spontaneous()) FormShow();
}

void TfrmStatsAttenteTrafic::FormShow() {
    const ormelune_core::ormelune& r = frmSimulation->reseau();
    // At turn 0 the plain title set by the constructor stays.
    if (r.tour != 0) setWindowTitle(TITRE_TOUR + QString::number(r.tour));
    for (champ_nombre* c : {CSpinEditEtapeDepart, CSpinEditEtapeArrivee}) {
        // Changing the bounds or the value would emit valueChanged and run CalculerTotaux with
        // half-prepared fields. The blocker lasts for one pass of the loop, so the signals are
        // back before the explicit call below.
        const QSignalBlocker silence(c);
        c->definir_bornes(0, r.nb_etapes);
        // Starts on step 1 when there is one, otherwise on 0: 5 steps give min(1, 5) = 1, and 0
        // steps or a negative count give 0.
        c->setValue(std::min(1, std::max(r.nb_etapes, 0)));
    }
    CalculerTotaux();
    // The other games come from the journal of the parties window, so nothing can be compared
    // without it.
    ButtonComparer->setEnabled(frmParties != nullptr);
}

// One entry point for the boxes and the fields. For a number field the cast gives null, so the
// method goes straight to the totals; for a box it first enables or disables the matching field.
void TfrmStatsAttenteTrafic::ParametresEtapesClick(QObject* source) {
    if (auto* case_a_cocher = qobject_cast<QCheckBox*>(source)) {
        champ_nombre* champ = case_a_cocher == CheckBoxEtapeDepart ? CSpinEditEtapeDepart : CSpinEditEtapeArrivee;
        champ->setEnabled(case_a_cocher->isChecked());
        if (case_a_cocher->isChecked()) champ->setFocus();
    }
    CalculerTotaux();
}

void TfrmStatsAttenteTrafic::CalculerTotaux() {
    // An unticked box counts as 0, which means no filter on that end. A ticked box whose field
    // holds 0 therefore gives the same result as an unticked one.
    const int d = CheckBoxEtapeDepart->isChecked() ? CSpinEditEtapeDepart->value() : 0;
    const int a = CheckBoxEtapeArrivee->isChecked() ? CSpinEditEtapeArrivee->value() : 0;
    // An empty result means the step numbers were refused. The method then leaves before touching
    // any member, so the stored selection still matches the figures on display.
    const std::optional<ormelune_vue::totaux_trafic> t = ormelune_vue::calculer_totaux(frmSimulation->reseau(), d, a);
    if (!t) {
        // Les chiffres et les couleurs précédents restent.
        message(this, TEXTE_ETAPE_INCORRECTE, TITRE_ETAPE_INCORRECTE, QMessageBox::Warning);
        return;
    }
    // Stored only once accepted: the grid, the image and the CSV file read these members and not
    // the fields, so they agree with the totals shown.
    depart_ = d;
    arrivee_ = a;
    // Holds the maxima of both types. It must be set before montrer_legende and the repaint, which
    // read it, and it lets the user switch type without a new count.
    MaxParType = t->max_par_type;
    const std::string separateur = separateur_decimal();
    montrer_legende();
    LabelAttenteTotale->setText(QString::number(t->attente_totale));
    LabelAttenteMoyenne->setText(
        QString::fromStdString(ormelune_vue::texte_moyenne(t->attente_totale, t->nb_cases, separateur)));
    LabelAttenteMaximale->setText(QString::number(MaxParType[ormelune_vue::TYPE_ATTENTE]));
    LabelTraficTotal->setText(QString::number(t->trafic_total));
    LabelTraficMoyen->setText(
        QString::fromStdString(ormelune_vue::texte_moyenne(t->trafic_total, t->nb_cases, separateur)));
    LabelTraficMaximal->setText(QString::number(MaxParType[ormelune_vue::TYPE_TRAFIC]));
    frmSimulation->RepeindreGrille();
}

// The totals do not depend on the type, so they are not counted again. Only a comparison is tied
// to one type, and it is worked out anew from the two records kept in comparaison_.
void TfrmStatsAttenteTrafic::RadioGroupTypeClick() {
    if (comparaison_)
        comparaison_->cases = ormelune_vue::comparer_cases(comparaison_->ici, comparaison_->autre, type());
    montrer_legende();
    frmSimulation->RepeindreGrille();
}

// Call it after any change of the type, the maxima or the comparison, since it reads all three and
// nothing else updates the scale and its two ends.
void TfrmStatsAttenteTrafic::montrer_legende() {
    PaintBox->divergente = comparaison_.has_value();
    PaintBox->update();
    if (comparaison_) {
        // The difference scale is symmetrical around zero: a maximum of 12 is shown as -12 and
        // +12. When no cell differs, m is 0 and both ends read "0", without a sign.
        const int m = comparaison_->cases.maximum;
        LabelMin->setText(QString::number(-m));
        LabelMax->setText(m > 0 ? QStringLiteral("+%1").arg(m) : QStringLiteral("0"));
    } else {
        LabelMin->setText(QStringLiteral("0"));
        LabelMax->setText(QString::number(MaxParType[std::size_t(type())]));
    }
}

// Returns pointers to records it does not own, so use them at once and do not store them; the menu
// keeps only the game numbers. Without the parties window the list is empty.
std::vector<const ormelune_vue::enregistrement_partie*> TfrmStatsAttenteTrafic::PartiesComparables() const {
    std::vector<const ormelune_vue::enregistrement_partie*> parties;
    if (!frmParties) return parties;
    // The current network is read once, before the loop, and serves as the reference for every
    // recorded game.
    const ormelune_vue::cases_partie ici = ormelune_vue::relever_cases(frmSimulation->reseau());
    for (const ormelune_vue::enregistrement_partie& p : frmParties->journal().parties())
        if (ormelune_vue::memes_cases(ici, p.cases)) parties.push_back(&p);
    return parties;
}

void TfrmStatsAttenteTrafic::remplir_menu_comparer() {
    MenuComparer->clear();
    // An action group is exclusive by default, so one entry at a time is ticked, "Sans
    // comparaison" included.
    auto* groupe = new QActionGroup(MenuComparer);
    QAction* sans = MenuComparer->addAction(TEXTE_SANS_COMPARAISON);
    sans->setCheckable(true);
    sans->setChecked(!comparaison_);
    groupe->addAction(sans);
    // Comparer takes 0 as the order to drop the comparison.
    connect(sans, &QAction::triggered, this, [this] { Comparer(0); });
    MenuComparer->addSeparator();
    const std::vector<const ormelune_vue::enregistrement_partie*> parties = PartiesComparables();
    // A disabled entry explains the empty list and cannot be chosen.
    if (parties.empty()) MenuComparer->addAction(TEXTE_AUCUNE_PARTIE)->setEnabled(false);
    // Without the parties window the list above is empty, so this fallback 0 is not compared with
    // any game.
    const int en_cours = frmParties ? frmParties->journal().partie_en_cours() : 0;
    for (const ormelune_vue::enregistrement_partie* p : parties) {
        // The game in progress is not filtered out when the journal lists it; the label marks it
        // "(cette partie)".
        QAction* a = MenuComparer->addAction(libelle_partie(*p, p->numero == en_cours));
        a->setCheckable(true);
        a->setChecked(partie_comparee() == p->numero);
        a->setProperty("Partie", p->numero);
        groupe->addAction(a);
        // Captures the number and not the pointer: Comparer looks the record up again, so the
        // entry does not depend on the record staying in place.
        connect(a, &QAction::triggered, this, [this, numero = p->numero] { Comparer(numero); });
    }
}

// Number 0, no parties window, a null lookup or different cells all end the same way: no
// comparison, and the grid returns to the figures of the trip selection.
void TfrmStatsAttenteTrafic::Comparer(int numero) {
    const ormelune_vue::enregistrement_partie* autre =
        numero != 0 && frmParties ? frmParties->journal().partie(numero) : nullptr;
    // Dropped before the new one is tried, so a refused game does not leave the former comparison
    // on display.
    comparaison_.reset();
    if (autre) {
        // c refers to the inside of comparaison_, so it must not be used after the reset below;
        // the else branch sees to that.
        comparaison_active& c = comparaison_.emplace();
        c.numero = numero;
        // Both sides are kept, not just their difference, because RadioGroupTypeClick needs them
        // to compare again with the other type.
        c.ici = ormelune_vue::relever_cases(frmSimulation->reseau());
        c.autre = autre->cases;
        // Les mêmes cases seulement : sinon, on reste sans comparaison.
        if (!ormelune_vue::memes_cases(c.ici, c.autre)) comparaison_.reset();
        else c.cases = ormelune_vue::comparer_cases(c.ici, c.autre, type());
    }
    // La comparaison porte sur toutes les étapes ensemble : la sélection de trajets n'y a pas de part.
    GroupBoxTrajets->setEnabled(!comparaison_);
    LabelComparaison->setVisible(comparaison_.has_value());
    if (comparaison_) LabelComparaison->setText(FORMAT_LIBELLE_COMPARAISON.arg(comparaison_->numero));
    montrer_legende();
    frmSimulation->RepeindreGrille();
}

// Built from the accepted selection, not from the fields, and carries the same maximum as the
// legend shows for the current type.
ormelune_vue::selection_trafic TfrmStatsAttenteTrafic::selection() const {
    return {type(), depart_, arrivee_, MaxParType[std::size_t(type())]};
}

// A comparison takes precedence over the trip selection. TexteCase and ImageExportee make the same
// choice, so a new display mode has to be added to all three.
uint32_t TfrmStatsAttenteTrafic::CouleurCase(int colonne, int ligne) const {
    if (comparaison_) return comparaison_->cases.couleur(colonne, ligne);
    return ormelune_vue::couleur_case_trafic(frmSimulation->reseau(), colonne, ligne, selection());
}

// Branches like CouleurCase, so that the text of a cell speaks of the same figures as its colour.
QString TfrmStatsAttenteTrafic::TexteCase(int colonne, int ligne) const {
    if (comparaison_)
        return QString::fromStdString(
            ormelune_vue::texte_difference(comparaison_->cases, colonne, ligne, comparaison_->numero));
    return QString::fromStdString(
        ormelune_vue::texte_case_trafic(frmSimulation->reseau(), colonne, ligne, selection(), separateur_decimal()));
}

image_rapport TfrmStatsAttenteTrafic::ImageExportee() const {
    ormelune_core::ormelune& r = frmSimulation->reseau();
    const bool trafic = type() == ormelune_vue::TYPE_TRAFIC;
    const QString unite = trafic ? QStringLiteral("véhicules") : QStringLiteral("tours");
    QStringList titres{titre_reseau(r)};
    legende_carte legende;
    legende.unite = unite;
    if (comparaison_) {
        const int n = comparaison_->numero;
        // The record is looked up again and may be null; the title then keeps the number but
        // leaves out the seed and the turn.
        const ormelune_vue::enregistrement_partie* autre = frmParties ? frmParties->journal().partie(n) : nullptr;
        QString titre = (trafic ? FORMAT_TITRE_ECART_TRAFIC : FORMAT_TITRE_ECART_ATTENTE).arg(n);
        if (autre)
            titre += FORMAT_PARTIE_COMPAREE.arg(autre->graine ? QString::number(*autre->graine) : QStringLiteral("suite"))
                         .arg(autre->tour);
        // Adds two separate titles. For traffic against game 3, seed 12, turn 400, the first reads
        // "Écart de trafic avec la partie n°3 (graine 12, tour 400) : cette partie moins la partie
        // n°3, toutes étapes ensemble", and the second explains the colours.
        titres << titre + FORMAT_SENS_ECART.arg(n) << FORMAT_LEGENDE_ECART.arg(n);
        legende.divergente = true;
        legende.maximum = comparaison_->cases.maximum;
        legende.unite = unite + QStringLiteral(" d'écart");
    } else {
        titres << (trafic ? QStringLiteral("Trafic : véhicules passés par chaque case")
                          : QStringLiteral("Attente : tours passés à attendre sur chaque case")) +
                      QStringLiteral(", ") + texte_trajet(depart_, arrivee_);
        // The same maximum as at the end of the on-screen scale, so the exported legend agrees
        // with the window.
        legende.maximum = MaxParType[std::size_t(type())];
    }
    return image_carte(r, *this, titres, legende);
}

void TfrmStatsAttenteTrafic::ButtonExporterImageClick() {
    exporter_image(this, comparaison_ ? QStringLiteral("ecarts.png") : QStringLiteral("fluidite.png"),
                   ImageExportee().image);
}

void TfrmStatsAttenteTrafic::ButtonExporterDonneesClick() {
    exporter_csv(this, QStringLiteral("trafic.csv"), [this](std::ostream& s) {
        ormelune_vue::ecrire_entete_trafic_csv(s);
        // Writes the figures of the accepted trip selection even while a comparison is on display;
        // the differences themselves are not part of this file.
        ormelune_vue::ecrire_trafic_csv(s, frmSimulation->reseau(), depart_, arrivee_, true);
    });
}

void TfrmStatsAttenteTrafic::ButtonAideClick() { aide().ouvrir(this, 612); }

void AfficherFluiditeTrafic() {
    TfrmSimulation* f = frmSimulation;
    // Declared before garde, so destroyed after it: the grid lets go of its source before the
    // dialog is deleted. The parent f does not delete it a second time, since a Qt child removes
    // itself from its parent when destroyed.
    auto fenetre = std::make_unique<TfrmStatsAttenteTrafic>(f);
    // Tout est rétabli à la fermeture, même si l'affichage échoue.
    struct retablir {
        TfrmSimulation* f;
        uint8_t masque;
        ~retablir() {
            f->ColorationTrafic = false;
            f->SourceTrafic = nullptr;
            f->MasqueAffichage = masque;
            // Comes after the colouring, the source and the mask are restored, so that the grid is
            // redrawn in its usual state.
            f->RepeindreGrille();
            frmStatsAttenteTrafic = nullptr;
        }
    } garde{f, f->MasqueAffichage};
    frmStatsAttenteTrafic = fenetre.get();
    // Must follow the creation of garde, which has just copied the mask to be restored.
    f->MasqueAffichage = 0;
    f->ColorationTrafic = true;
    // Set before exec(), because showing the dialog runs FormShow, which counts the totals and
    // already asks for a repaint of the grid.
    f->SourceTrafic = fenetre.get();
    // Blocks in its own event loop until the dialog is closed; leaving the function then triggers
    // the restoration.
    fenetre->exec();
}

void RubriqueFluiditeTraficClick() {
    // While the simulation is busy the dialog is not opened, and the user is told to interrupt or
    // stop it first.
    if (frmSimulation->Occupe) {
        message(frmSimulation, TEXTE_EN_MARCHE, TITRE, QMessageBox::Information);
        return;
    }
    AfficherFluiditeTrafic();
}

// Call it once, after frmSimulation has been created: it is dereferenced here, and a second call
// would add a second connection and run the handler twice per click.
void connecter_fluidite_trafic() {
    QObject::connect(frmSimulation->RubriqueFluiditeTrafic, &QAction::triggered, frmSimulation,
                     [] { RubriqueFluiditeTraficClick(); });
}

}  // namespace ormelune_ui
