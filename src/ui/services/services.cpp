// Services réels et scriptés des boîtes de message, des boîtes de fichier et de l'aide.
#include "ui/services/services.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>


namespace ormelune_ui {

namespace {

messages_qt messages_reels;
fichiers_qt fichiers_reels;
service_messages* messages_installes = nullptr;
service_fichiers* fichiers_installes = nullptr;
service_aide* aide_installee = nullptr;
service_aide* aide_reelle = nullptr;

class aide_absente : public service_aide {
public:
    void ouvrir(QWidget*, int) override {}
} aide_nulle;

// Les tailles et les dates de la boîte de fichier en français, quelle que soit la langue du
// système (le modèle des fichiers les écrit dans la sienne).
class colonnes_francaises : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && (index.column() == 1 || index.column() == 3))
            if (const auto* modele = qobject_cast<const QFileSystemModel*>(sourceModel())) {
                const QModelIndex source = mapToSource(index);
                const QLocale francais(QLocale::French, QLocale::France);
                if (index.column() == 3) return francais.toString(modele->lastModified(source), QLocale::ShortFormat);
                if (!modele->isDir(source)) return francais.formattedDataSize(modele->size(source));
            }
        return QIdentityProxyModel::data(index, role);
    }
};

// Les colonnes des boîtes de fichier : la marge d'une colonne autour de son texte, la largeur des noms.
constexpr int MARGE_COLONNE = 28;
constexpr int LARGEUR_NOMS = 300;

}  // namespace

service_messages& messages() { return messages_installes ? *messages_installes : messages_reels; }
service_fichiers& fichiers() { return fichiers_installes ? *fichiers_installes : fichiers_reels; }
service_aide& aide() {
    if (aide_installee) return *aide_installee;
    return aide_reelle ? *aide_reelle : aide_nulle;
}

service_messages* installer_messages(service_messages* service) {
    return std::exchange(messages_installes, service);
}
service_fichiers* installer_fichiers(service_fichiers* service) {
    return std::exchange(fichiers_installes, service);
}
service_aide* installer_aide(service_aide* service) { return std::exchange(aide_installee, service); }
void brancher_aide_reelle(service_aide* service) { aide_reelle = service; }

QMessageBox::StandardButton message(QWidget* parent, const QString& texte, const QString& titre,
                                    QMessageBox::Icon icone, QMessageBox::StandardButtons boutons,
                                    QMessageBox::StandardButton defaut) {
    return messages().montrer(parent, demande_message{texte, titre, icone, boutons, defaut});
}

namespace {

// La place que prennent autour du texte l'icône, les marges, les boutons et la barre de titre.
constexpr int BORDS_LARGEUR = 110;
constexpr int BORDS_HAUTEUR = 150;

QRect zone_ecran(QWidget* parent) {
    QScreen* ecran = parent ? parent->screen() : QGuiApplication::primaryScreen();
    return ecran ? ecran->availableGeometry() : QRect(0, 0, 800, 600);
}

// La largeur au-delà de laquelle une boîte de message coupe ses lignes, comme Qt la calcule.
int largeur_limite(const QRect& ecran) {
    return ecran.width() <= 1024 ? ecran.width() : std::min(ecran.width() - 480, 1000);
}

// La largeur qu'il faut à la barre de titre pour écrire le titre en entier : le gestionnaire de
// fenêtres l'écrit souvent en gras, à côté de l'icône et des boutons de la fenêtre. Qt ne compte
// que 50 pixels en plus du texte : le titre d'une boîte au message court y était coupé.
constexpr int BOUTONS_TITRE = 160;
int largeur_titre(const QString& titre) {
    QFont gras = QApplication::font();
    gras.setBold(true);
    return QFontMetrics(gras).horizontalAdvance(titre) + BOUTONS_TITRE;
}

// Une boîte au texte trop grand pour l'écran : le texte défile, les boutons restent en bas.
class boite_message_longue : public QDialog {
public:
    boite_message_longue(QWidget* parent, const demande_message& d, const QRect& ecran) : QDialog(parent) {
        setObjectName(QStringLiteral("BoiteMessageLongue"));
        setWindowTitle(d.titre);
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        setModal(true);
        auto* disposition = new QVBoxLayout(this);
        auto* haut = new QHBoxLayout;
        if (d.icone != QMessageBox::NoIcon) {
            auto* icone = new QLabel(this);
            const int cote = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
            const QStyle::StandardPixmap image = d.icone == QMessageBox::Information ? QStyle::SP_MessageBoxInformation
                                                 : d.icone == QMessageBox::Warning   ? QStyle::SP_MessageBoxWarning
                                                 : d.icone == QMessageBox::Critical  ? QStyle::SP_MessageBoxCritical
                                                                                     : QStyle::SP_MessageBoxQuestion;
            icone->setPixmap(style()->standardIcon(image, nullptr, this).pixmap(cote, cote));
            haut->addWidget(icone, 0, Qt::AlignTop);
        }
        auto* texte = new QLabel(d.texte);
        texte->setObjectName(QStringLiteral("qt_msgbox_label"));
        texte->setTextFormat(Qt::PlainText);
        texte->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        texte->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        texte->setContentsMargins(4, 4, 4, 4);
        Defilement = new QScrollArea(this);
        Defilement->setObjectName(QStringLiteral("Defilement"));
        Defilement->setWidget(texte);
        Defilement->setWidgetResizable(true);
        Defilement->setFrameShape(QFrame::NoFrame);
        haut->addWidget(Defilement, 1);
        disposition->addLayout(haut, 1);
        Boutons = new QDialogButtonBox(QDialogButtonBox::StandardButtons(int(d.boutons)), this);
        disposition->addWidget(Boutons);
        if (d.defaut != QMessageBox::NoButton)
            if (QPushButton* b = Boutons->button(QDialogButtonBox::StandardButton(d.defaut))) b->setDefault(true);
        connect(Boutons, &QDialogButtonBox::clicked, this, [this](QAbstractButton* b) {
            done(int(Boutons->standardButton(b)));
        });
        // Échap : « Annuler », sinon « Non », sinon le seul bouton.
        for (QMessageBox::StandardButton e : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok})
            if (d.boutons & e) {
                echappe_ = e;
                break;
            }
        // À la mesure du texte, sans dépasser l'écran.
        const QSize voulue = texte->sizeHint() + QSize(BORDS_LARGEUR, BORDS_HAUTEUR);
        const int largeur = std::max(voulue.width(), largeur_titre(d.titre));
        resize(std::min(largeur, ecran.width() * 9 / 10), std::min(voulue.height(), ecran.height() * 9 / 10));
    }
    void reject() override { done(int(echappe_)); }

    QScrollArea* Defilement = nullptr;
    QDialogButtonBox* Boutons = nullptr;

private:
    QMessageBox::StandardButton echappe_ = QMessageBox::NoButton;
};

}  // namespace

std::unique_ptr<QDialog> creer_boite_message(QWidget* parent, const demande_message& demande) {
    const QRect ecran = zone_ecran(parent);
    const QFontMetrics mesure(QApplication::font("QMessageBox"));
    const QStringList lignes = demande.texte.split(QLatin1Char('\n'));
    int largeur = 0;
    for (const QString& l : lignes) largeur = std::max(largeur, mesure.horizontalAdvance(l));
    const bool en_lignes = lignes.size() > 1;
    // La hauteur du texte, une fois ses longues lignes coupées par la boîte ordinaire.
    const int coupe = std::max(1, largeur_limite(ecran) - BORDS_LARGEUR);
    int hauteur = 0;
    for (const QString& l : lignes) hauteur += mesure.lineSpacing() * (1 + mesure.horizontalAdvance(l) / coupe);
    const bool trop_haut = hauteur + BORDS_HAUTEUR > ecran.height();
    const bool trop_large = en_lignes && largeur + BORDS_LARGEUR > largeur_limite(ecran);
    if (trop_haut || trop_large) return std::make_unique<boite_message_longue>(parent, demande, ecran);

    auto boite = std::make_unique<QMessageBox>(demande.icone, demande.titre, demande.texte, demande.boutons, parent);
    boite->setTextFormat(Qt::PlainText);
    if (demande.defaut != QMessageBox::NoButton) boite->setDefaultButton(demande.defaut);
    // Un texte mis en lignes par le programme (le bilan, les erreurs d'intégrité) garde ses lignes :
    // l'étiquette demande la largeur de la plus longue, que la boîte ne coupe plus à 500 pixels.
    if (en_lignes)
        if (auto* etiquette = boite->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            etiquette->setMinimumWidth(largeur + 2);
    // La boîte est aussi assez large pour son titre, sans dépasser la largeur où Qt coupe les
    // lignes : la rangée des boutons, qui prend toute la largeur de la boîte, l'exige.
    if (auto* rangee = boite->findChild<QDialogButtonBox*>()) {
        const QMargins marges = boite->layout() ? boite->layout()->contentsMargins() : QMargins();
        rangee->setMinimumWidth(std::min(largeur_titre(demande.titre), largeur_limite(ecran)) - marges.left() -
                                marges.right());
    }
    return boite;
}

QMessageBox::StandardButton messages_qt::montrer(QWidget* parent, const demande_message& demande) {
    const std::unique_ptr<QDialog> boite = creer_boite_message(parent, demande);
    return QMessageBox::StandardButton(boite->exec());
}

QString icones_fichiers::type(const QFileInfo& info) const {
    if (info.isRoot()) return QStringLiteral("Lecteur");
    if (info.isDir()) return QStringLiteral("Dossier");
    if (info.suffix().compare(QLatin1String("orw"), Qt::CaseInsensitive) == 0) return QStringLiteral("Simulation Ormelune");
    if (info.isFile())
        return info.suffix().isEmpty() ? QStringLiteral("Fichier")
                                       : QStringLiteral("Fichier %1").arg(info.suffix().toUpper());
    return QStringLiteral("Inconnu");
}

QString filtre_qt(const QString& filtre) {
    const QStringList morceaux = filtre.split(QLatin1Char('|'));
    QStringList filtres;
    for (qsizetype i = 0; i + 1 < morceaux.size(); i += 2)
        filtres << QStringLiteral("%1 (%2)").arg(morceaux[i], QString(morceaux[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return filtres.join(QStringLiteral(";;"));
}

std::unique_ptr<QFileDialog> creer_boite_fichier(QWidget* parent, const demande_fichier& demande) {
    static icones_fichiers icones;
    auto boite = std::make_unique<QFileDialog>(parent, demande.titre);
    // La boîte de Qt, la même partout : celle du bureau parlerait la langue du bureau.
    boite->setOption(QFileDialog::DontUseNativeDialog);
    boite->setIconProvider(&icones);
    boite->setProxyModel(new colonnes_francaises(boite.get()));
    boite->setViewMode(QFileDialog::Detail);
    boite->setNameFilters(filtre_qt(demande.filtre).split(QStringLiteral(";;")));
    boite->setDefaultSuffix(demande.extension);
    if (!demande.nom.isEmpty()) {
        const QFileInfo nom(demande.nom);
        boite->setDirectory(nom.absolutePath());
        boite->selectFile(nom.fileName());
    }
    if (demande.enregistrer) {
        boite->setAcceptMode(QFileDialog::AcceptSave);
        boite->setFileMode(QFileDialog::AnyFile);
    } else {
        boite->setAcceptMode(QFileDialog::AcceptOpen);
        // Un nom tapé n'a pas besoin d'exister : l'ouverture dira elle-même qu'elle échoue.
        boite->setFileMode(QFileDialog::AnyFile);
        boite->setLabelText(QFileDialog::Accept, QStringLiteral("&Ouvrir"));
    }
    // Les colonnes de la taille, du type et de la date à la largeur de leur titre et de leur
    // contenu le plus long ; le nom prend le reste.
    if (auto* vue = boite->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* entete = vue->header();
        const QFontMetrics mesure(vue->font());
        const QFontMetrics mesure_entete(entete->font());
        const QString date = QLocale(QLocale::French).toString(QDateTime(QDate(2024, 12, 31), QTime(23, 59)),
                                                               QLocale::ShortFormat);
        const std::array<QString, 3> contenus{QStringLiteral("1 023,99 Kio"), QStringLiteral("Simulation Ormelune"),
                                              date};
        int largeur_colonnes = 0;
        for (int i = 1; i <= 3 && i < entete->count(); ++i) {
            const QString titre = vue->model()->headerData(i, Qt::Horizontal).toString();
            const int l = std::max(mesure_entete.horizontalAdvance(titre), mesure.horizontalAdvance(contenus[std::size_t(i - 1)])) +
                          MARGE_COLONNE;
            entete->resizeSection(i, l);
            largeur_colonnes += l;
        }
        // La boîte s'élargit jusqu'à ce que la vue, à côté des raccourcis, les montre toutes.
        boite->resize(std::max(boite->width(), 760), std::max(boite->height(), 460));
        if (boite->layout()) boite->layout()->activate();
        const int visible = vue->width() - 2 * vue->frameWidth() -
                            vue->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vue);
        const int manque = largeur_colonnes + LARGEUR_NOMS - visible;
        if (manque > 0) boite->resize(boite->width() + manque, boite->height());
        entete->resizeSection(0, std::max(LARGEUR_NOMS, visible + std::max(manque, 0) - largeur_colonnes));
    }
    return boite;
}

QString fichiers_qt::choisir(QWidget* parent, const demande_fichier& demande) {
    const std::unique_ptr<QFileDialog> boite = creer_boite_fichier(parent, demande);
    if (boite->exec() != QDialog::Accepted || boite->selectedFiles().isEmpty()) return {};
    return boite->selectedFiles().constFirst();
}

QMessageBox::StandardButton messages_scriptes::montrer(QWidget*, const demande_message& demande) {
    demandes.push_back(demande);
    if (!reponses.empty()) {
        const QMessageBox::StandardButton r = reponses.front();
        reponses.pop_front();
        return r;
    }
    if (demande.defaut != QMessageBox::NoButton) return demande.defaut;
    if (demande.boutons & QMessageBox::Ok) return QMessageBox::Ok;
    return QMessageBox::No;
}

QString fichiers_scriptes::choisir(QWidget*, const demande_fichier& demande) {
    demandes.push_back(demande);
    if (reponses.empty()) return {};
    QString r = reponses.front();
    reponses.pop_front();
    return r;
}

void aide_scriptee::ouvrir(QWidget*, int contexte) { contextes.push_back(contexte); }

}  // namespace ormelune_ui
