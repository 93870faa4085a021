// La composition du réseau.
#include "ui/windows/f_statsc.hpp"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <memory>

#include "ui/fenetre/f_simul.hpp"
#include "ui/services/services.hpp"
#include "ui/windows/statistiques_commun.hpp"
#include "vue/statistiques_csv.hpp"

namespace ormelune_ui {

// Shows the composition of the road network as a modal table of counts, percentages, maxima and
// what is left of them, with a CSV export. The constructor lays out one row per entry of
// calculer_composition and names each value label after its entry; FormShow then computes the
// composition again and finds those labels by name to fill them. The result stays in composition_,
// which the export writes, so the file holds the figures of the last fill.
// RubriqueCompositionClick creates the dialog, publishes it in frmStatsComposition while it runs,
// then destroys it.
TfrmStatsComposition* frmStatsComposition = nullptr;

namespace {

const QString TITRE = QStringLiteral("Statistiques sur la composition du réseau");
const QString LEGENDE_BASES =
    QStringLiteral("(0) % des cases, (1) des routes, (2) des priorités, (3) des directions, (4) des voies de tram.");
const QString LEGENDE_FEUX = QStringLiteral("(**) Sur routes et sur voies de tram confondus.");
const QString TEXTE_ZERO = QStringLiteral("0");
const QString TEXTE_NON_DEFINI = QStringLiteral("N/D");

// The length is passed along with the pointer because a string_view need not end with a null
// character; the bytes are read as UTF-8.
QString texte(std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); }

// The object name matters as much as the text: etiquette() finds the label by it later. The parent
// owns the label, and vertical centring is added to whatever horizontal alignment is given.
QLabel* nouvelle_etiquette(QWidget* parent, const QString& nom, const QString& t, Qt::Alignment alignement) {
    auto* l = new QLabel(t, parent);
    l->setObjectName(nom);
    l->setAlignment(alignement | Qt::AlignVCenter);
    return l;
}

}  // namespace

TfrmStatsComposition::TfrmStatsComposition(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmStatsComposition"));
    setWindowTitle(TITRE);
    // Same help context as the one ButtonAideClick opens; change both together.
    setProperty("HelpContext", 315);
    setModal(true);

    auto* grille = new QGridLayout;
    grille->setHorizontalSpacing(12);
    grille->setVerticalSpacing(3);
    int rang = 0;
    // Captures rang by reference, so a heading lands on the row that is current when it is called.
    const auto entete = [&](int colonne, const QString& t) {
        auto* l = new QLabel(QStringLiteral("<b>%1</b>").arg(t), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grille->addWidget(l, rang, colonne);
    };
    entete(1, QStringLiteral("Nombre"));
    entete(2, QStringLiteral("%"));
    // Column 3 has no heading: it holds the base marker of each percentage, such as (1).
    entete(4, QStringLiteral("Max."));
    entete(5, QStringLiteral("Dispo."));
    ++rang;
    // Les lignes sont toujours les mêmes : la forme les tire de la composition du réseau courant.
    const ormelune_vue::composition_reseau lignes = ormelune_vue::calculer_composition(frmSimulation->reseau());
    for (const ormelune_vue::ligne_composition& l : lignes.lignes) {
        const QString nom = texte(l.nom);
        // The tram rows are set apart by a line that takes a grid row of its own, hence rang++,
        // and spans the seven columns 0 to 6.
        if (nom == QLatin1String("LabelVoiesTram")) {
            auto* trait = new QFrame(this);
            trait->setFrameShape(QFrame::HLine);
            trait->setFrameShadow(QFrame::Sunken);
            grille->addWidget(trait, rang++, 0, 1, 7);
        }
        grille->addWidget(new QLabel(texte(l.libelle), this), rang, 0);
        // The count label bears the bare name of the entry, the others add PC, Max or Reste:
        // LabelRoutes goes with LabelRoutesPC. FormShow builds the same names, so a suffix changed
        // here must change there too.
        grille->addWidget(nouvelle_etiquette(this, nom, TEXTE_ZERO, Qt::AlignRight), rang, 1);
        grille->addWidget(nouvelle_etiquette(this, nom + QStringLiteral("PC"), TEXTE_NON_DEFINI, Qt::AlignRight), rang,
                          2);
        // The number refers to LEGENDE_BASES: base 1 prints (1), a percentage of the roads.
        grille->addWidget(new QLabel(QStringLiteral("(%1)").arg(l.base), this), rang, 3);
        // These two labels exist just for entries with avec_max; FormShow tests the same flag
        // before it looks them up.
        if (l.avec_max) {
            grille->addWidget(nouvelle_etiquette(this, nom + QStringLiteral("Max"), TEXTE_ZERO, Qt::AlignRight), rang,
                              4);
            grille->addWidget(nouvelle_etiquette(this, nom + QStringLiteral("Reste"), TEXTE_ZERO, Qt::AlignRight), rang,
                              5);
        }
        if (nom.startsWith(QLatin1String("LabelFeux")))
            grille->addWidget(new QLabel(QStringLiteral("(**)"), this), rang, 6);
        ++rang;
    }

    auto* legende = new QLabel(LEGENDE_BASES + QLatin1Char('\n') + LEGENDE_FEUX, this);
    legende->setObjectName(QStringLiteral("LabelLegende"));
    ButtonFermer = nouveau_bouton(this, QStringLiteral("&Vu"), "ButtonFermer");
    ButtonFermer->setDefault(true);
    ButtonExporter = nouveau_bouton(this, QStringLiteral("E&xporter..."), "ButtonExporter",
                                    QStringLiteral("Écrit ces chiffres dans un fichier pour tableur (CSV)"));
    ButtonAide = nouveau_bouton(this, QStringLiteral("&Aide"), "ButtonAide");
    auto* disposition = new QVBoxLayout(this);
    disposition->addLayout(grille);
    disposition->addSpacing(6);
    disposition->addWidget(legende);
    disposition->addLayout(rangee_boutons({ButtonExporter}, {ButtonFermer, ButtonAide}));
    // The dialog keeps the size its layout asks for, and the user cannot resize it.
    disposition->setSizeConstraint(QLayout::SetFixedSize);

    connect(ButtonFermer, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonExporter, &QPushButton::clicked, this, &TfrmStatsComposition::ButtonExporterClick);
    connect(ButtonAide, &QPushButton::clicked, this, &TfrmStatsComposition::ButtonAideClick);
}

// Returns null when no label bears this name, so callers must use the names built by the
// constructor.
QLabel* TfrmStatsComposition::etiquette(const QString& nom) const { return findChild<QLabel*>(nom); }

void TfrmStatsComposition::showEvent(QShowEvent* evenement) {
    QDialog::showEvent(evenement);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; they must not trigger a new computation.
    if (!evenement->spontaneous()) FormShow();
}

void TfrmStatsComposition::FormShow() {
    composition_ = ormelune_vue::calculer_composition(frmSimulation->reseau());
    const std::string separateur = separateur_decimal();
    for (const ormelune_vue::ligne_composition& l : composition_.lignes) {
        const QString nom = texte(l.nom);
        // Une valeur non calculée laisse à son étiquette le texte qu'elle avait.
        if (l.nombre) etiquette(nom)->setText(QString::number(*l.nombre));
        // The percentage is optional. Since the dialog is new at each opening, a row without one
        // still shows the N/D set by the constructor, and a row without a count still shows 0.
        if (l.pourcentage)
            etiquette(nom + QStringLiteral("PC"))
                ->setText(QString::fromStdString(ormelune_vue::texte_pourcentage_composition(l, separateur)));
        if (l.avec_max) {
            etiquette(nom + QStringLiteral("Max"))->setText(QString::number(l.max));
            etiquette(nom + QStringLiteral("Reste"))->setText(QString::number(l.reste));
        }
    }
}

void TfrmStatsComposition::ButtonExporterClick() {
    exporter_csv(this, QStringLiteral("composition.csv"),
                 [&](std::ostream& s) { ormelune_vue::ecrire_composition_csv(s, composition_); });
}

void TfrmStatsComposition::ButtonAideClick() { aide().ouvrir(this, 315); }

void RubriqueCompositionClick() {
    auto fenetre = std::make_unique<TfrmStatsComposition>(frmSimulation);
    frmStatsComposition = fenetre.get();
    // Declared after fenetre, so destroyed before it: the global pointer is back to null before
    // the dialog is deleted, even if exec() leaves by an exception.
    struct oubli {
        ~oubli() { frmStatsComposition = nullptr; }
    } garde;
    fenetre->exec();
}

void connecter_composition() {
    // Needs frmSimulation to exist already; as the context object, it also ends the connection
    // when it is destroyed.
    QObject::connect(frmSimulation->RubriqueComposition, &QAction::triggered, frmSimulation,
                     [] { RubriqueCompositionClick(); });
}

}  // namespace ormelune_ui
