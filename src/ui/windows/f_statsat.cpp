// La fluidité et le trafic.
#include "ui/windows/f_statsat.hpp"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <memory>

#include "ui/main/f_simul.hpp"
#include "ui/main/services.hpp"
#include "ui/windows/statistiques_commun.hpp"
#include "vue/statistiques_csv.hpp"

namespace ormelune_ui {

TfrmStatsAttenteTrafic* frmStatsAttenteTrafic = nullptr;

namespace {

const QString TITRE = QStringLiteral("Statistiques de fluidité et de trafic");
const QString TITRE_TOUR = QStringLiteral("Statistiques de fluidité et de trafic au tour n°");
const QString TEXTE_EN_MARCHE = QStringLiteral(
    "Vous devez interrompre ou arrêter la simulation en cours pour visualiser ces statistiques.\n"
    "À l'affichage du bilan, on vous demandera si vous souhaitez voir ces statistiques.");
const QString TEXTE_ETAPE_INCORRECTE = QStringLiteral("Le n° d'étape est incorrect !");
const QString TITRE_ETAPE_INCORRECTE = QStringLiteral("Valeur incorrecte");

QLabel* valeur(QWidget* parent, const char* nom) {
    auto* l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(70);
    return l;
}

}  // namespace

boite_legende::boite_legende(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaintBox"));
    setFixedSize(128, 16);
}

QSize boite_legende::sizeHint() const { return QSize(128, 16); }

void boite_legende::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    for (int i = 0; i < 128; ++i) {
        peintre.setPen(couleur_rgb(ormelune_vue::couleur_echelle(i)));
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
    const auto ligne = [&](int rang, const char* libelle, QLabel*& etiquette, const char* nom, const char* unite) {
        totaux->addWidget(new QLabel(QString::fromUtf8(libelle), this), rang, 0);
        etiquette = valeur(this, nom);
        totaux->addWidget(etiquette, rang, 1);
        totaux->addWidget(new QLabel(QString::fromUtf8(unite), this), rang, 2);
    };
    ligne(0, "Attente totale cumulée :", LabelAttenteTotale, "LabelAttenteTotale", "Tours");
    ligne(1, "Attente moyenne par case :", LabelAttenteMoyenne, "LabelAttenteMoyenne", "Tours");
    ligne(2, "Attente maximale enregistrée :", LabelAttenteMaximale, "LabelAttenteMaximale", "Tours");
    totaux->setRowMinimumHeight(3, 6);
    ligne(4, "Trafic total cumulé :", LabelTraficTotal, "LabelTraficTotal", "Véhicules");
    ligne(5, "Trafic moyen par case :", LabelTraficMoyen, "LabelTraficMoyen", "Véhicules");
    ligne(6, "Trafic maximal enregistré :", LabelTraficMaximal, "LabelTraficMaximal", "Véhicules");

    auto* groupe_legende = new QGroupBox(QStringLiteral(" Légende "), this);
    groupe_legende->setObjectName(QStringLiteral("GroupBoxLegende"));
    PaintBox = new boite_legende(groupe_legende);
    LabelMax = new QLabel(QStringLiteral("0"), groupe_legende);
    LabelMax->setObjectName(QStringLiteral("LabelMax"));
    auto* legende = new QHBoxLayout(groupe_legende);
    legende->addWidget(new QLabel(QStringLiteral("0"), groupe_legende));
    legende->addWidget(PaintBox);
    legende->addWidget(LabelMax);
    legende->addStretch();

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
    auto* bas = new QHBoxLayout;
    bas->addWidget(groupe_legende, 1);
    bas->addWidget(Pave);
    gauche->addLayout(bas);
    auto* disposition = new QVBoxLayout(this);
    disposition->addLayout(gauche);
    disposition->addLayout(rangee_boutons({ButtonExporterImage, ButtonExporterDonnees}, {ButtonFermer, ButtonAide}));
    disposition->setSizeConstraint(QLayout::SetFixedSize);

    for (QCheckBox* c : {CheckBoxEtapeDepart, CheckBoxEtapeArrivee})
        connect(c, &QCheckBox::clicked, this, [this, c] { ParametresEtapesClick(c); });
    for (champ_nombre* c : {CSpinEditEtapeDepart, CSpinEditEtapeArrivee})
        connect(c, &QSpinBox::valueChanged, this, [this, c] { ParametresEtapesClick(c); });
    connect(RadioButtonAttente, &QRadioButton::clicked, this, &TfrmStatsAttenteTrafic::RadioGroupTypeClick);
    connect(RadioButtonTrafic, &QRadioButton::clicked, this, &TfrmStatsAttenteTrafic::RadioGroupTypeClick);
    connect(ButtonExporterImage, &QPushButton::clicked, this, &TfrmStatsAttenteTrafic::ButtonExporterImageClick);
    connect(ButtonExporterDonnees, &QPushButton::clicked, this, &TfrmStatsAttenteTrafic::ButtonExporterDonneesClick);
    connect(ButtonFermer, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonAide, &QPushButton::clicked, this, &TfrmStatsAttenteTrafic::ButtonAideClick);
}

int TfrmStatsAttenteTrafic::type() const {
    return RadioButtonTrafic->isChecked() ? ormelune_vue::TYPE_TRAFIC : ormelune_vue::TYPE_ATTENTE;
}

void TfrmStatsAttenteTrafic::showEvent(QShowEvent* evenement) {
    QDialog::showEvent(evenement);
    if (!evenement->spontaneous()) FormShow();
}

void TfrmStatsAttenteTrafic::FormShow() {
    const ormelune_core::ormelune& r = frmSimulation->reseau();
    if (r.tour != 0) setWindowTitle(TITRE_TOUR + QString::number(r.tour));
    for (champ_nombre* c : {CSpinEditEtapeDepart, CSpinEditEtapeArrivee}) {
        const QSignalBlocker silence(c);
        c->definir_bornes(0, r.nb_etapes);
        c->setValue(std::min(1, std::max(r.nb_etapes, 0)));
    }
    CalculerTotaux();
}

void TfrmStatsAttenteTrafic::ParametresEtapesClick(QObject* source) {
    if (auto* case_a_cocher = qobject_cast<QCheckBox*>(source)) {
        champ_nombre* champ = case_a_cocher == CheckBoxEtapeDepart ? CSpinEditEtapeDepart : CSpinEditEtapeArrivee;
        champ->setEnabled(case_a_cocher->isChecked());
        if (case_a_cocher->isChecked()) champ->setFocus();
    }
    CalculerTotaux();
}

void TfrmStatsAttenteTrafic::CalculerTotaux() {
    const int d = CheckBoxEtapeDepart->isChecked() ? CSpinEditEtapeDepart->value() : 0;
    const int a = CheckBoxEtapeArrivee->isChecked() ? CSpinEditEtapeArrivee->value() : 0;
    const std::optional<ormelune_vue::totaux_trafic> t = ormelune_vue::calculer_totaux(frmSimulation->reseau(), d, a);
    if (!t) {
        // Les chiffres et les couleurs précédents restent.
        message(this, TEXTE_ETAPE_INCORRECTE, TITRE_ETAPE_INCORRECTE, QMessageBox::Warning);
        return;
    }
    depart_ = d;
    arrivee_ = a;
    MaxParType = t->max_par_type;
    const std::string separateur = separateur_decimal();
    LabelMax->setText(QString::number(MaxParType[std::size_t(type())]));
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

void TfrmStatsAttenteTrafic::RadioGroupTypeClick() {
    LabelMax->setText(QString::number(MaxParType[std::size_t(type())]));
    frmSimulation->RepeindreGrille();
}

ormelune_vue::selection_trafic TfrmStatsAttenteTrafic::selection() const {
    return {type(), depart_, arrivee_, MaxParType[std::size_t(type())]};
}

uint32_t TfrmStatsAttenteTrafic::CouleurCase(int colonne, int ligne) const {
    return ormelune_vue::couleur_case_trafic(frmSimulation->reseau(), colonne, ligne, selection());
}

QString TfrmStatsAttenteTrafic::TexteCase(int colonne, int ligne) const {
    return QString::fromStdString(
        ormelune_vue::texte_case_trafic(frmSimulation->reseau(), colonne, ligne, selection(), separateur_decimal()));
}

void TfrmStatsAttenteTrafic::ButtonExporterImageClick() {
    grille_simulation* g = frmSimulation->DrawGridSimul;
    g->mettre_a_jour();
    exporter_image(this, QStringLiteral("fluidite.png"), g->image_fond());
}

void TfrmStatsAttenteTrafic::ButtonExporterDonneesClick() {
    exporter_csv(this, QStringLiteral("trafic.csv"), [this](std::ostream& s) {
        ormelune_vue::ecrire_entete_trafic_csv(s);
        ormelune_vue::ecrire_trafic_csv(s, frmSimulation->reseau(), depart_, arrivee_, true);
    });
}

void TfrmStatsAttenteTrafic::ButtonAideClick() { aide().ouvrir(this, 612); }

void AfficherFluiditeTrafic() {
    TfrmSimulation* f = frmSimulation;
    auto fenetre = std::make_unique<TfrmStatsAttenteTrafic>(f);
    // Tout est rétabli à la fermeture, même si l'affichage échoue.
    struct retablir {
        TfrmSimulation* f;
        uint8_t masque;
        ~retablir() {
            f->ColorationTrafic = false;
            f->SourceTrafic = nullptr;
            f->MasqueAffichage = masque;
            f->RepeindreGrille();
            frmStatsAttenteTrafic = nullptr;
        }
    } garde{f, f->MasqueAffichage};
    frmStatsAttenteTrafic = fenetre.get();
    f->MasqueAffichage = 0;
    f->ColorationTrafic = true;
    f->SourceTrafic = fenetre.get();
    fenetre->exec();
}

void RubriqueFluiditeTraficClick() {
    if (frmSimulation->Occupe) {
        message(frmSimulation, TEXTE_EN_MARCHE, TITRE, QMessageBox::Information);
        return;
    }
    AfficherFluiditeTrafic();
}

void connecter_fluidite_trafic() {
    QObject::connect(frmSimulation->RubriqueFluiditeTrafic, &QAction::triggered, frmSimulation,
                     [] { RubriqueFluiditeTraficClick(); });
}

}  // namespace ormelune_ui
