// La visionneuse d'aide.
#include "ui/main/aide.hpp"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

// Les pages sont compilées dans la bibliothèque statique de la fenêtre : sans cet appel, rien ne
// référence leur ressource, l'éditeur de liens l'écarte et l'aide s'ouvre vide.
static void charger_ressource_aide() { Q_INIT_RESOURCE(aide); }

namespace ormelune_ui {

namespace {

void charger_pages() {
    // The initialiser of a local static runs once, so repeated calls cost nothing. The
    // registration sits in a function outside the namespace because Q_INIT_RESOURCE cannot be used
    // inside one.
    static const bool chargees = [] {
        charger_ressource_aide();
        return true;
    }();
    (void)chargees;
}

// Les rubriques et leur contexte ; chaque forme ouvre la sienne par F1 ou son bouton d'aide.
const std::vector<rubrique_aide> RUBRIQUES{
    {0, "sommaire.html", "Sommaire de l'aide"},
    {41, "priorites.html", "Priorités de la case"},
    {42, "feux.html", "Feux de signalisation"},
    {63, "distances-etapes.html", "Distances aux étapes"},
    {641, "distances-arrets-bus.html", "Distances aux arrêts de bus"},
    {642, "distances-arrets-tram.html", "Distances aux arrêts de tram"},
    {65, "recherche.html", "Recherche"},
    {66, "proprietes-vehicule.html", "Propriétés du véhicule"},
    {671, "proprietes-bus.html", "Propriétés du bus"},
    {672, "proprietes-tram.html", "Propriétés du tram"},
    {68, "proprietes-pieton.html", "Propriétés du piéton"},
    {311, "parametres.html", "Paramètres de la simulation"},
    {3121, "lignes_bus.html", "Lignes de bus"},
    {3122, "lignes_tram.html", "Lignes de tram"},
    {3104, "statistiques.html", "Le menu Statistiques et le graphique d'évolution"},
    {62, "statistiques-etapes.html", "Statistiques entre étapes"},
    {315, "composition.html", "Composition du réseau"},
    {612, "fluidite-trafic.html", "Statistiques de fluidité et de trafic"},
};

// Decomposition must come first: it splits "É" into "E" plus a combining mark, which the
// expression can then remove. Case folding finishes the job, so "Étape" becomes "etape".
QString sans_accents(const QString& texte) {
    QString t = texte.normalized(QString::NormalizationForm_D);
    t.remove(QRegularExpression(QStringLiteral("\\p{Mn}")));
    return t.toCaseFolded();
}

class service_visionneuse : public service_aide {
public:
    void ouvrir(QWidget* parent, int contexte) override;
    // QPointer resets to null when the dialog is destroyed, for instance along with its parent
    // window, so the next opening builds a new one instead of using a dangling pointer.
    QPointer<TfrmAide> fenetre;
};

service_visionneuse& service_unique() {
    static service_visionneuse service;
    return service;
}

}  // namespace

const std::vector<rubrique_aide>& rubriques_aide() { return RUBRIQUES; }

// A context missing from the table falls back to the contents page, so callers always get a page
// name: 42 gives feux.html, 9999 gives sommaire.html.
QString page_du_contexte(int contexte) {
    for (const rubrique_aide& r : RUBRIQUES)
        if (r.contexte == contexte) return QString::fromLatin1(r.page);
    return QStringLiteral("sommaire.html");
}

// Going through QTextDocument drops the markup, so a search cannot match tag names or attributes.
// A page that cannot be opened yields an empty string.
QString texte_page(const QString& page) {
    charger_pages();
    QFile f(QStringLiteral(":/aide/") + page);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QTextDocument document;
    document.setHtml(QString::fromUtf8(f.readAll()));
    return document.toPlainText();
}

// Both sides go through sans_accents, and the match is on substrings: "feu" also finds "Feux".
// Pages come back in table order, and a blank word returns none rather than all of them.
std::vector<QString> pages_contenant(const QString& mot) {
    std::vector<QString> pages;
    const QString cherche = sans_accents(mot.trimmed());
    if (cherche.isEmpty()) return pages;
    for (const rubrique_aide& r : RUBRIQUES) {
        const QString page = QString::fromLatin1(r.page);
        if (sans_accents(texte_page(page)).contains(cherche)) pages.push_back(page);
    }
    return pages;
}

TfrmAide::TfrmAide(QWidget* parent) : QDialog(parent) {
    // Must run before any page is read from :/aide/, including the first setSource.
    charger_pages();
    setObjectName(QStringLiteral("frmAide"));
    setWindowTitle(QStringLiteral("Aide de Ormelune"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setModal(false);
    resize(860, 600);

    EditRecherche = new QLineEdit(this);
    EditRecherche->setObjectName(QStringLiteral("EditRecherche"));
    EditRecherche->setPlaceholderText(QStringLiteral("Rechercher un mot dans l'aide"));
    EditRecherche->setClearButtonEnabled(true);
    ListeRubriques = new QListWidget(this);
    ListeRubriques->setObjectName(QStringLiteral("ListeRubriques"));
    Navigateur = new QTextBrowser(this);
    Navigateur->setObjectName(QStringLiteral("Navigateur"));
    // Lets the browser find the images and pages that a help page names by relative path.
    Navigateur->setSearchPaths({QStringLiteral(":/aide/")});
    Navigateur->setOpenExternalLinks(true);

    auto* gauche = new QWidget(this);
    auto* colonne = new QVBoxLayout(gauche);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(EditRecherche);
    colonne->addWidget(ListeRubriques);
    auto* separation = new QSplitter(this);
    separation->addWidget(gauche);
    separation->addWidget(Navigateur);
    // Index 1 is the browser, which takes the extra width when the window grows.
    separation->setStretchFactor(1, 1);
    separation->setSizes({220, 640});
    auto* disposition = new QHBoxLayout(this);
    disposition->addWidget(separation);

    remplir_sommaire();
    connect(EditRecherche, &QLineEdit::textChanged, this, &TfrmAide::EditRechercheChange);
    // Activation covers the keyboard as well as the mouse. Both handlers read the page name stored
    // under Qt::UserRole, so every selectable item must carry one.
    connect(ListeRubriques, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ouvrir_page(item->data(Qt::UserRole).toString()); });
    connect(ListeRubriques, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ouvrir_page(item->data(Qt::UserRole).toString()); });
    // Keeps page_ in step when the reader follows a link inside the browser; only the file name is
    // kept, so qrc:/aide/feux.html gives feux.html.
    connect(Navigateur, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& url) { page_ = url.fileName(); });
}

void TfrmAide::remplir_sommaire() {
    ListeRubriques->clear();
    for (const rubrique_aide& r : RUBRIQUES) {
        auto* item = new QListWidgetItem(QString::fromUtf8(r.titre), ListeRubriques);
        item->setData(Qt::UserRole, QString::fromLatin1(r.page));
    }
}

void TfrmAide::EditRechercheChange(const QString& texte) {
    // Clearing the field brings back the full list.
    if (texte.trimmed().isEmpty()) {
        remplir_sommaire();
        return;
    }
    const std::vector<QString> pages = pages_contenant(texte);
    ListeRubriques->clear();
    // Turns page names back into titled entries, keeping the order of the search results.
    for (const QString& page : pages)
        for (const rubrique_aide& r : RUBRIQUES)
            if (page == QLatin1String(r.page)) {
                auto* item = new QListWidgetItem(QString::fromUtf8(r.titre), ListeRubriques);
                item->setData(Qt::UserRole, page);
            }
    if (pages.empty()) {
        auto* item = new QListWidgetItem(QStringLiteral("Aucune rubrique ne contient ce mot."), ListeRubriques);
        // Without flags the message is disabled and cannot be chosen; it has no page name to open.
        item->setFlags(Qt::NoItemFlags);
    }
}

void TfrmAide::ouvrir_page(const QString& page) {
    page_ = page;
    Navigateur->setSource(QUrl(QStringLiteral("qrc:/aide/") + page));
    // The search runs after the page is loaded, so it selects an occurrence in the new text.
    if (!EditRecherche->text().trimmed().isEmpty()) Navigateur->find(EditRecherche->text().trimmed());
}

QString TfrmAide::page_courante() const { return page_; }

void service_visionneuse::ouvrir(QWidget* parent, int contexte) {
    // An existing window is reused, and parent then has no effect. On creation the dialog is
    // attached to the top-level window rather than the calling widget, so it outlives a nested
    // control.
    if (!fenetre) fenetre = new TfrmAide(parent ? parent->window() : nullptr);
    fenetre->ouvrir_page(page_du_contexte(contexte));
    // show alone would leave an already open window behind the others; raising and activating
    // bring it forward.
    fenetre->show();
    fenetre->raise();
    fenetre->activateWindow();
}

service_aide& visionneuse_aide() { return service_unique(); }

// Null until the first opening, and again once the dialog has been destroyed.
TfrmAide* fenetre_aide() { return service_unique().fenetre.data(); }

}  // namespace ormelune_ui
