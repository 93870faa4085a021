// L'accueil d'un démarrage sans fichier.
#include "ui/fenetre/accueil.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace ormelune_ui {

namespace {

// Builds the welcome panel laid over the grid area and finds the folder of example towns it
// offers. A folder qualifies only if each file listed by exemples_accueil() is readable there;
// dossier_exemples() returns the first candidate that passes, and the constructor repeats the test
// to choose between the example buttons and a notice. The panel opens nothing itself: its buttons
// emit signals, with the chosen path for an example. It filters its parent's events to stay
// centred and hides when pressed outside its buttons.
bool a_les_exemples(const QString& dossier) {
    if (dossier.isEmpty()) return false;
    const QDir d(dossier);
    for (const exemple_accueil& e : exemples_accueil())
        if (!QFileInfo(d.filePath(QString::fromLatin1(e.fichier))).isReadable()) return false;
    return true;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so references to its
// entries stay valid. Its order fixes the button order, and its length must match BoutonsExemples,
// which is filled with the same index.
const std::array<exemple_accueil, 3>& exemples_accueil() {
    static const std::array<exemple_accueil, 3> exemples{{
        {"petite-ville.orw", "Petite ville", "trois avenues, des feux au centre"},
        {"ville-transports.orw", "Ville et transports", "bus, tram et voie réservée"},
        {"grande-ville.orw", "Grande ville", "sept avenues, près de mille voitures"},
    }};
    return exemples;
}

// Needs the application object to exist already, since the first candidate is relative to the
// program's folder.
QString dossier_exemples() {
    QStringList candidats;
    // L'installation met le programme dans bin/ et les exemples dans share/ormelune/exemples.
    candidats << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/ormelune/exemples"));
    // locateAll lists matches by priority, with the user's own data folder ahead of the system
    // ones.
    candidats << QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("ormelune/exemples"),
                                           QStandardPaths::LocateDirectory);
#ifdef ORMELUNE_EXEMPLES_SOURCE
    candidats << QStringLiteral(ORMELUNE_EXEMPLES_SOURCE);
#endif
    // The first complete folder wins: one holding two of the three files is passed over.
    // absolutePath() also resolves the ".." of the installation candidate, so /usr/bin/../share
    // becomes /usr/share.
    for (const QString& c : candidats)
        if (a_les_exemples(c)) return QDir(c).absolutePath();
    return QString();
}

accueil::accueil(QWidget* zone, const QString& dossier) : QFrame(zone) {
    // The "#Accueil" selectors of the style sheet below match this object name; renaming one
    // without the other loses the styling.
    setObjectName(QStringLiteral("Accueil"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#Accueil { background: rgba(30, 33, 40, 235); border: 1px solid #6b7688; border-radius: 8px; }"
        "#Accueil QLabel { color: #e8ecf2; background: transparent; }"
        "#Accueil QLabel#TitreAccueil { font-size: 17px; font-weight: bold; color: #ffffff; }"
        "#Accueil QPushButton { color: #f2f5f9; background: #3a4456; border: 1px solid #66758c; border-radius: 5px;"
        " padding: 6px 10px; text-align: left; }"
        "#Accueil QPushButton:hover { background: #4a5a74; border-color: #9fb4d4; }"
        "#Accueil QPushButton:pressed { background: #2c3546; }"
        "#Accueil QPushButton:focus { border-color: #c8d8f0; }"));

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(20, 16, 20, 18);
    colonne->setSpacing(10);
    auto* titre = new QLabel(QStringLiteral("Bienvenue dans Ormelune"), this);
    titre->setObjectName(QStringLiteral("TitreAccueil"));
    colonne->addWidget(titre);

    // Tested again because the caller may pass an empty or incomplete folder.
    const bool exemples = a_les_exemples(dossier);
    auto* invitation = new QLabel(exemples ? QStringLiteral("Ouvrez une ville d'exemple et lancez sa simulation :")
                                           : QStringLiteral("Dessinez votre premier réseau :"),
                                  this);
    colonne->addWidget(invitation);
    if (exemples) {
        auto* rangee = new QHBoxLayout;
        rangee->setSpacing(8);
        for (std::size_t i = 0; i < exemples_accueil().size(); ++i) {
            const exemple_accueil& e = exemples_accueil()[i];
            auto* b = new QPushButton(QString::fromUtf8(e.titre) + QLatin1Char('\n') + QString::fromUtf8(e.description), this);
            // Object names count from 1 while the array counts from 0: BoutonExemple1 is
            // BoutonsExemples[0].
            b->setObjectName(QStringLiteral("BoutonExemple%1").arg(i + 1));
            const QString chemin = QDir(dossier).filePath(QString::fromLatin1(e.fichier));
            b->setToolTip(chemin);
            // The path is captured by value, as the local variable is gone by the time of the
            // click.
            connect(b, &QPushButton::clicked, this, [this, chemin] { Q_EMIT exemple_choisi(chemin); });
            rangee->addWidget(b);
            BoutonsExemples[i] = b;
        }
        colonne->addLayout(rangee);
    } else {
        // Created in this branch only. LabelSansExemples stays null when the examples are offered,
        // and the BoutonsExemples entries stay null here, so test either before use.
        LabelSansExemples = new QLabel(QStringLiteral("(Les villes d'exemple ne sont pas installées.)"), this);
        colonne->addWidget(LabelSansExemples);
    }

    auto* bas = new QHBoxLayout;
    bas->setSpacing(8);
    BoutonPremiersPas = new QPushButton(QStringLiteral("Premiers pas\nune simulation en dix minutes"), this);
    BoutonPremiersPas->setObjectName(QStringLiteral("BoutonPremiersPas"));
    BoutonDessiner = new QPushButton(QStringLiteral("Commencer à dessiner\nsur la grille vide"), this);
    BoutonDessiner->setObjectName(QStringLiteral("BoutonDessiner"));
    // Signal connected straight to signal: the click is passed on without a slot in between.
    connect(BoutonPremiersPas, &QPushButton::clicked, this, &accueil::premiers_pas);
    connect(BoutonDessiner, &QPushButton::clicked, this, &accueil::dessiner);
    bas->addWidget(BoutonPremiersPas);
    bas->addWidget(BoutonDessiner);
    bas->addStretch(1);
    colonne->addLayout(bas);

    // The zone's resize events reach eventFilter() from here on. The zone must not be null.
    zone->installEventFilter(this);
    adjustSize();
    centrer();
}

void accueil::centrer() {
    QWidget* zone = parentWidget();
    if (!zone) return;
    // Bounding the size by the zone keeps the offsets below from going negative. A 500x200 panel
    // in an 800x600 zone lands at (150, 200); in a zone 400 wide it shrinks to 400 and starts at x
    // = 0.
    const QSize taille = sizeHint().boundedTo(zone->size());
    resize(taille);
    move((zone->width() - taille.width()) / 2, (zone->height() - taille.height()) / 2);
}

bool accueil::eventFilter(QObject* objet, QEvent* evenement) {
    // The resize is only observed: the base class result is returned, so the zone still handles
    // the event itself.
    if (objet == parentWidget() && evenement->type() == QEvent::Resize) centrer();
    return QFrame::eventFilter(objet, evenement);
}

// Presses on the buttons are consumed by them and do not arrive here. Accepting the others stops
// them from travelling on to the grid underneath, so the press that dismisses the panel does not
// also draw.
void accueil::mousePressEvent(QMouseEvent* evenement) {
    // Un clic à côté des boutons est un geste comme un autre : l'accueil laisse la place.
    evenement->accept();
    hide();
}

}  // namespace ormelune_ui
