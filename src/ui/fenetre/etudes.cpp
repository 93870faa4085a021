// Icône de « Jusqu'à la fin » et boîte de la graine.
#include "ui/fenetre/etudes.hpp"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <charconv>

#include "ui/services/services.hpp"

namespace ormelune_ui {

namespace {

// Provides the icon for running to the end and the dialog where the seed is typed. The icon is
// drawn in code at several pixel densities. In the dialog, the OK button passes the text through
// lire_graine(), and only a valid number is stored and closes the box; a refused one brings a
// warning and keeps it open.
const QString TITRE_GRAINE = QStringLiteral("Graine des parties");
// Tirets insécables : « --graine » ne se coupe pas en fin de ligne.
const QString TEXTE_GRAINE = QStringLiteral(
    "Chaque partie commencée repart de cette graine : deux parties du même réseau donnent le même bilan, "
    "celui que donne la commande « ormelune-sim simuler » avec la même graine (‑‑graine). La graine 1 est "
    "le hasard d'origine.");
const QString TEXTE_GRAINE_INCORRECTE = QStringLiteral("La graine est un nombre entier de 0 à 18446744073709551615.");
const QString TITRE_VALEUR_INCORRECTE = QStringLiteral("Valeur incorrecte");
constexpr int CONTEXTE_AIDE = 9050;

QImage image_jusqu_a_la_fin(qreal rapport) {
    // Drawing uses 16x16 logical units whatever the ratio; at ratio 2 the image really holds 32x32
    // pixels. The ratio must be set before the painter is created for the coordinates to scale.
    QImage image(QSize(16, 16) * rapport, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(rapport);
    // A new QImage has undefined content, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Le vert de « Marche », doublé, et la barre de l'arrivée.
    p.setBrush(QColor(40, 190, 70));
    p.setPen(QPen(QColor(10, 100, 30), 1));
    // Each triangle is 6 units wide: the first runs from 1.5 to 7.5 and is slightly overlapped by
    // the second, from 7.0 to 13.0, whose tip touches the bar.
    for (const qreal x : {1.5, 7.0}) {
        QPainterPath triangle;
        triangle.moveTo(x, 2.5);
        triangle.lineTo(x + 6.0, 8.0);
        triangle.lineTo(x, 13.5);
        triangle.closeSubpath();
        p.drawPath(triangle);
    }
    p.setBrush(QColor(10, 100, 30));
    p.drawRect(QRectF(13.0, 2.5, 1.8, 11.0));
    return image;
}

}  // namespace

QIcon icone_jusqu_a_la_fin() {
    QIcon icone;
    // One pixmap per density lets Qt pick a sharp one on high-density screens.
    for (const qreal rapport : {1.0, 2.0, 3.0}) icone.addPixmap(QPixmap::fromImage(image_jusqu_a_la_fin(rapport)));
    return icone;
}

std::optional<uint64_t> lire_graine(const QString& texte) {
    const std::string chiffres = texte.trimmed().toStdString();
    // Only ASCII digits pass once the outer spaces are trimmed: "+5", "-1", "1 000" and an empty
    // field are refused, while "007" reads as 7.
    if (chiffres.empty() || chiffres.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    uint64_t valeur = 0;
    const auto [fin, erreur] = std::from_chars(chiffres.data(), chiffres.data() + chiffres.size(), valeur);
    // Overflow is caught here: 18446744073709551615 is accepted, and one more gives an
    // out-of-range error, hence no value.
    if (erreur != std::errc() || fin != chiffres.data() + chiffres.size()) return std::nullopt;
    return valeur;
}

TfrmGraine::TfrmGraine(uint64_t graine, QWidget* parent) : QDialog(parent), graine_(graine) {
    setObjectName(QStringLiteral("frmGraine"));
    setWindowTitle(TITRE_GRAINE);
    setProperty("HelpContext", CONTEXTE_AIDE);
    auto* explication = new QLabel(TEXTE_GRAINE, this);
    explication->setWordWrap(true);
    EditGraine = new QLineEdit(QString::number(graine), this);
    EditGraine->setObjectName(QStringLiteral("EditGraine"));
    // The largest 64-bit value has 20 digits. This limit alone is not enough, since twenty nines
    // still overflow; lire_graine() settles it.
    EditGraine->setMaxLength(20);
    auto* libelle = new QLabel(QStringLiteral("&Graine :"), this);
    libelle->setBuddy(EditGraine);
    auto* boutons = new QDialogButtonBox(this);
    ButtonOK = boutons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonAnnuler = boutons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    ButtonAnnuler->setObjectName(QStringLiteral("ButtonAnnuler"));
    ButtonAide = boutons->addButton(QStringLiteral("&Aide"), QDialogButtonBox::HelpRole);
    ButtonAide->setObjectName(QStringLiteral("ButtonAide"));
    auto* ligne = new QHBoxLayout;
    ligne->addWidget(libelle);
    ligne->addWidget(EditGraine, 1);
    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(explication);
    disposition->addLayout(ligne);
    disposition->addWidget(boutons);
    setMinimumWidth(420);
    // OK is wired to the check rather than directly to accept(), so an invalid seed cannot close
    // the dialog.
    connect(ButtonOK, &QPushButton::clicked, this, &TfrmGraine::ButtonOKClick);
    // Cancelling leaves graine_ at the value given to the constructor, whatever was typed.
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ButtonAide, &QPushButton::clicked, this, [this] { aide().ouvrir(this, CONTEXTE_AIDE); });
}

void TfrmGraine::ButtonOKClick() {
    const std::optional<uint64_t> lue = lire_graine(EditGraine->text());
    if (!lue) {
        // La boîte reste ouverte sur le texte refusé.
        message(this, TEXTE_GRAINE_INCORRECTE, TITRE_VALEUR_INCORRECTE, QMessageBox::Warning);
        EditGraine->setFocus();
        EditGraine->selectAll();
        return;
    }
    // Stored before accept(), so the new seed is already in place when the dialog reports its
    // acceptance.
    graine_ = *lue;
    accept();
}

}  // namespace ormelune_ui
