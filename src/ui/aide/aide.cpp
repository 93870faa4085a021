// La visionneuse d'aide.
#include "ui/aide/aide.hpp"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFont>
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
#include <algorithm>


// Les pages sont dans une bibliothèque statique : sans cet appel, l'éditeur de liens laisserait
// de côté les ressources, que rien d'autre ne référence.
static void initialiser_ressources_aide() {
    static const bool faite = [] {
        Q_INIT_RESOURCE(aide);
        return true;
    }();
    (void)faite;
}

namespace ormelune_ui {

namespace {

// Les rubriques et leur contexte ; chaque forme ouvre la sienne par F1 ou son bouton d'aide. Les
// rubriques sans contexte dans les formes ont un numéro à partir de 9000.
const std::vector<rubrique_aide> RUBRIQUES{
    {0, "sommaire.html", "Sommaire de l'aide"},
    {9001, "premiers-pas.html", "Premiers pas : une première simulation en dix minutes"},
    {30, "fenetre.html", "La fenêtre principale"},
    {3101, "menu-fichier.html", "Le menu Fichier"},
    {3102, "menu-affichage.html", "Le menu Affichage"},
    {3103, "menu-simulation.html", "Le menu Simulation"},
    {3104, "menu-statistiques.html", "Le menu Statistiques"},
    {3105, "menu-aide.html", "Le menu ?"},
    {9010, "fichiers.html", "Les fichiers de simulation"},
    {9020, "outils-case.html", "Les outils de case"},
    {9021, "outils-selection.html", "Les outils de sélection"},
    {432, "carrefours.html", "Le générateur de carrefours"},
    {9022, "annuler.html", "Annuler et rétablir"},
    {9030, "simulation.html", "Faire une simulation"},
    {9031, "messages.html", "Lancement de la simulation, Messages d'erreur, Vérification du réseau"},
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
    {9040, "statistiques.html", "Le graphique d'évolution"},
    {62, "statistiques-etapes.html", "Statistiques entre étapes"},
    {315, "composition.html", "Composition du réseau"},
    {612, "fluidite-trafic.html", "Statistiques de fluidité et de trafic"},
    {9050, "comparer.html", "Comparer des scénarios"},
};

// Le sommaire range les rubriques par sections, dans cet ordre ; une rubrique qui n'y figure pas
// va dans la dernière, et un contexte sans rubrique est ignoré. Les pages des boîtes et des
// fenêtres y trouvent ainsi leur place dès qu'elles entrent dans RUBRIQUES.
struct section_aide {
    const char* titre;
    std::vector<int> contextes;
};
const std::vector<section_aide> SECTIONS{
    {"Pour commencer", {9001, 30}},
    {"Les menus", {3101, 3102, 3103, 3104, 3105}},
    {"Les fichiers", {9010}},
    {"Dessiner le réseau", {9020, 9021, 432, 9022, 41, 42}},
    {"Régler la simulation", {311, 3121, 3122}},
    {"Faire une simulation", {9030, 9031}},
    {"Suivre une partie et lire ses statistiques", {66, 671, 672, 68, 65, 63, 641, 642, 9040, 62, 315, 612}},
    {"Étudier une ville", {9050}},
};
const char* const AUTRES_RUBRIQUES = "Autres rubriques";
const QString PAGE_SOMMAIRE = QStringLiteral("sommaire.html");
// L'endroit du sommaire où vont les sections.
const QString MARQUE_SECTIONS = QStringLiteral("<!-- SECTIONS -->");

const rubrique_aide* rubrique_du_contexte(int contexte) {
    for (const rubrique_aide& r : RUBRIQUES)
        if (r.contexte == contexte) return &r;
    return nullptr;
}

// Les sections et leurs rubriques, dans l'ordre du sommaire (le sommaire lui-même n'y est pas).
std::vector<std::pair<QString, std::vector<const rubrique_aide*>>> sections_sommaire() {
    std::vector<std::pair<QString, std::vector<const rubrique_aide*>>> sections;
    std::vector<const rubrique_aide*> rangees;
    for (const section_aide& s : SECTIONS) {
        std::vector<const rubrique_aide*> rubriques;
        for (int contexte : s.contextes)
            if (const rubrique_aide* r = rubrique_du_contexte(contexte)) rubriques.push_back(r);
        rangees.insert(rangees.end(), rubriques.begin(), rubriques.end());
        if (!rubriques.empty()) sections.emplace_back(QString::fromUtf8(s.titre), std::move(rubriques));
    }
    std::vector<const rubrique_aide*> autres;
    for (const rubrique_aide& r : RUBRIQUES)
        if (r.contexte != 0 && std::find(rangees.begin(), rangees.end(), &r) == rangees.end()) autres.push_back(&r);
    if (!autres.empty()) sections.emplace_back(QString::fromUtf8(AUTRES_RUBRIQUES), std::move(autres));
    return sections;
}

QString html_sections() {
    QString html;
    for (const auto& [titre, rubriques] : sections_sommaire()) {
        html += QStringLiteral("<h2>%1</h2>\n<ul>\n").arg(titre.toHtmlEscaped());
        for (const rubrique_aide* r : rubriques)
            html += QStringLiteral("<li><a href=\"%1\">%2</a></li>\n")
                        .arg(QString::fromLatin1(r->page), QString::fromUtf8(r->titre).toHtmlEscaped());
        html += QStringLiteral("</ul>\n");
    }
    return html;
}

// Le navigateur lit les pages par html_page : le sommaire y reçoit ses sections.
class navigateur_aide : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& url) override {
        if (type == QTextDocument::HtmlResource && url.scheme() == QLatin1String("qrc") &&
            url.path().startsWith(QLatin1String("/aide/")))
            return html_page(url.path().mid(6));
        return QTextBrowser::loadResource(type, url);
    }
};

QString sans_accents(const QString& texte) {
    QString t = texte.normalized(QString::NormalizationForm_D);
    t.remove(QRegularExpression(QStringLiteral("\\p{Mn}")));
    // Les pages mettent des espaces insécables devant les deux-points et dans les guillemets.
    t.replace(QChar::Nbsp, QLatin1Char(' '));
    return t.toCaseFolded();
}

// Assez large pour les copies de la fenêtre principale que montrent les pages ; lisible encore
// rapetissée à côté d'une boîte.
const QSize TAILLE_AIDE(1100, 740);
const QSize TAILLE_MIN_AIDE(420, 320);

QWidget* racine(QWidget* w) {
    while (w && w->parentWidget()) w = w->parentWidget()->window();
    return w;
}

// Change la fenêtre de parent sans la déplacer ni la cacher.
void rattacher(QWidget* fenetre, QWidget* hote) {
    const bool visible = fenetre->isVisible();
    const QRect place = fenetre->geometry();
    fenetre->setParent(hote, fenetre->windowFlags());
    fenetre->setGeometry(place);
    if (visible) fenetre->show();
}

class service_visionneuse : public service_aide, public QObject {
public:
    void ouvrir(QWidget* parent, int contexte) override;
    QPointer<TfrmAide> fenetre;
    placement_aide placer;

protected:
    // La boîte modale qui porte l'aide se ferme : l'aide revient à la fenêtre d'où la boîte venait.
    bool eventFilter(QObject* objet, QEvent* evenement) override {
        if (evenement->type() == QEvent::Hide && fenetre && fenetre->parentWidget() == objet) {
            auto* boite = static_cast<QWidget*>(objet);
            rattacher(fenetre, boite->parentWidget() ? boite->parentWidget()->window() : nullptr);
        }
        return false;
    }

private:
    void garder(QWidget* modale) {
        modale->removeEventFilter(this);
        modale->installEventFilter(this);
    }
};

service_visionneuse& service_unique() {
    static service_visionneuse service;
    return service;
}

}  // namespace

const std::vector<rubrique_aide>& rubriques_aide() { return RUBRIQUES; }

QString page_du_contexte(int contexte) {
    if (const rubrique_aide* r = rubrique_du_contexte(contexte)) return QString::fromLatin1(r->page);
    return PAGE_SOMMAIRE;
}

QString html_page(const QString& page) {
    initialiser_ressources_aide();
    QFile f(QStringLiteral(":/aide/") + page);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString html = QString::fromUtf8(f.readAll());
    if (page == PAGE_SOMMAIRE) html.replace(MARQUE_SECTIONS, html_sections());
    return html;
}

QString texte_page(const QString& page) {
    QTextDocument document;
    document.setHtml(html_page(page));
    return document.toPlainText();
}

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
    setObjectName(QStringLiteral("frmAide"));
    setWindowTitle(QStringLiteral("Aide d'Ormelune"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setModal(false);
    resize(TAILLE_AIDE);

    EditRecherche = new QLineEdit(this);
    EditRecherche->setObjectName(QStringLiteral("EditRecherche"));
    EditRecherche->setPlaceholderText(QStringLiteral("Rechercher un mot dans l'aide"));
    EditRecherche->setClearButtonEnabled(true);
    ListeRubriques = new QListWidget(this);
    ListeRubriques->setObjectName(QStringLiteral("ListeRubriques"));
    // Les titres longs passent à la ligne plutôt que de faire défiler la liste.
    ListeRubriques->setWordWrap(true);
    ListeRubriques->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Navigateur = new navigateur_aide(this);
    Navigateur->setObjectName(QStringLiteral("Navigateur"));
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
    separation->setStretchFactor(1, 1);
    separation->setSizes({260, 840});
    auto* disposition = new QHBoxLayout(this);
    disposition->addWidget(separation);

    remplir_sommaire();
    connect(EditRecherche, &QLineEdit::textChanged, this, &TfrmAide::EditRechercheChange);
    const auto ouvrir_item = [this](QListWidgetItem* item) {
        const QString page = item->data(Qt::UserRole).toString();
        if (!page.isEmpty()) ouvrir_page(page);
    };
    connect(ListeRubriques, &QListWidget::itemActivated, this, ouvrir_item);
    connect(ListeRubriques, &QListWidget::itemClicked, this, ouvrir_item);
    connect(Navigateur, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        page_ = url.fileName();
        marquer_page_courante();
    });
}

void TfrmAide::remplir_sommaire() {
    ListeRubriques->clear();
    const auto ajouter = [this](const rubrique_aide& r) {
        auto* item = new QListWidgetItem(QString::fromUtf8(r.titre), ListeRubriques);
        item->setData(Qt::UserRole, QString::fromLatin1(r.page));
        item->setToolTip(item->text());
    };
    ajouter(RUBRIQUES.front());
    for (const auto& [titre, rubriques] : sections_sommaire()) {
        // L'intitulé d'une section ne s'ouvre pas : il range.
        auto* intitule = new QListWidgetItem(titre, ListeRubriques);
        QFont gras = intitule->font();
        gras.setBold(true);
        intitule->setFont(gras);
        intitule->setFlags(Qt::ItemIsEnabled);
        for (const rubrique_aide* r : rubriques) ajouter(*r);
    }
    marquer_page_courante();
}

void TfrmAide::marquer_page_courante() {
    for (int i = 0; i < ListeRubriques->count(); ++i) {
        QListWidgetItem* item = ListeRubriques->item(i);
        if (item->data(Qt::UserRole).toString() == page_ && !page_.isEmpty()) {
            ListeRubriques->setCurrentItem(item);
            return;
        }
    }
    ListeRubriques->setCurrentItem(nullptr);
}

void TfrmAide::EditRechercheChange(const QString& texte) {
    if (texte.trimmed().isEmpty()) {
        remplir_sommaire();
        return;
    }
    const std::vector<QString> pages = pages_contenant(texte);
    ListeRubriques->clear();
    for (const QString& page : pages)
        for (const rubrique_aide& r : RUBRIQUES)
            if (page == QLatin1String(r.page)) {
                auto* item = new QListWidgetItem(QString::fromUtf8(r.titre), ListeRubriques);
                item->setData(Qt::UserRole, page);
            }
    if (pages.empty()) {
        auto* item = new QListWidgetItem(QStringLiteral("Aucune rubrique ne contient ce mot."), ListeRubriques);
        item->setFlags(Qt::NoItemFlags);
    }
}

void TfrmAide::ouvrir_page(const QString& page) {
    page_ = page;
    Navigateur->setSource(QUrl(QStringLiteral("qrc:/aide/") + page));
    if (!EditRecherche->text().trimmed().isEmpty()) Navigateur->find(EditRecherche->text().trimmed());
}

QString TfrmAide::page_courante() const { return page_; }

void service_visionneuse::ouvrir(QWidget* parent, int contexte) {
    QWidget* appelante = parent ? parent->window() : nullptr;
    // Une boîte modale bloque toute fenêtre qui n'est pas à elle : l'aide ouverte pendant qu'elle
    // est là lui est rattachée, pour répondre aux clics et au clavier ; elle revient à la fenêtre
    // principale quand la boîte se ferme.
    QWidget* modale = QApplication::activeModalWidget();
    QWidget* hote = modale ? modale : racine(appelante);
    if (!fenetre) {
        fenetre = new TfrmAide(hote);
        fenetre->setProperty("PlacementPropre", true);
    } else if (fenetre->parentWidget() != hote) {
        rattacher(fenetre, hote);
    }
    if (modale) garder(modale);
    fenetre->ouvrir_page(page_du_contexte(contexte));
    // À côté de la boîte d'où on l'appelle, pas dessus ; elle peut rapetisser pour y tenir.
    const bool couvre = appelante && fenetre->isVisible() &&
                        fenetre->frameGeometry().intersects(appelante->frameGeometry()) &&
                        appelante != racine(appelante);
    if (!fenetre->isVisible()) fenetre->resize(TAILLE_AIDE);
    if ((!fenetre->isVisible() || couvre) && placer) placer(fenetre, appelante, TAILLE_MIN_AIDE);
    fenetre->show();
    fenetre->raise();
    fenetre->activateWindow();
}

service_aide& visionneuse_aide() { return service_unique(); }

void brancher_placement_aide(placement_aide placer) { service_unique().placer = std::move(placer); }

TfrmAide* fenetre_aide() { return service_unique().fenetre.data(); }

}  // namespace ormelune_ui
