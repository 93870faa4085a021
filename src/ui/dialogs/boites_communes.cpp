// Champs, boucle modale et pastilles des boîtes des paramètres et des lignes.
#include "ui/dialogs/boites_communes.hpp"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/fenetre/f_simul.hpp"

namespace ormelune_ui {

// The range must be set before the value, because QSpinBox brings a value into its current range,
// 0 to 99 by default: 150 would become 99 if set first. The parent owns the field.
QSpinBox* creer_champ(QWidget* parent, const QString& nom, int minimum, int maximum, int pas, int valeur,
                      bool fleches_seules) {
    auto* champ = new QSpinBox(parent);
    champ->setObjectName(nom);
    champ->setRange(minimum, maximum);
    champ->setSingleStep(pas);
    champ->setValue(valeur);
    champ->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // While a number is being typed, the change signal waits for the end of the entry, so handlers
    // do not see 1 and then 12 on the way to 120.
    champ->setKeyboardTracking(false);
    champ->setAlignment(Qt::AlignRight);
    champ->setAccelerated(false);
    if (fleches_seules) {
        // La zone de texte refuse la frappe ; les flèches et les touches haut / bas restent.
        if (auto* texte = champ->findChild<QLineEdit*>()) texte->setReadOnly(true);
        champ->setProperty("FlechesSeules", true);
    }
    return champ;
}

// Judges by the actual state of the text zone, not by the « FlechesSeules » property. The last
// test excludes a field that is read-only as a whole, whose arrows do not work either.
bool champ_fleches_seules(const QSpinBox* champ) {
    const QLineEdit* texte = champ->findChild<QLineEdit*>();
    return texte && texte->isReadOnly() && !champ->isReadOnly();
}

QLabel* creer_etiquette(QWidget* parent, const QString& texte, QWidget* champ, const QString& nom) {
    auto* etiquette = new QLabel(texte, parent);
    if (!nom.isEmpty()) etiquette->setObjectName(nom);
    // The buddy link lets the label's « & » shortcut give the focus to the field.
    if (champ) etiquette->setBuddy(champ);
    return etiquette;
}

// Only « Annuler » is connected here; the caller connects the other three through the returned
// pointers, which belong to the dialog.
boutons_boite creer_boutons(QDialog* boite, QBoxLayout* disposition, const QString& texte_ok) {
    const auto bouton = [boite](const QString& texte, const char* nom) {
        auto* b = new QPushButton(texte, boite);
        b->setObjectName(QString::fromLatin1(nom));
        // In a QDialog, buttons are auto-default unless told otherwise, and one holding the focus
        // would then take the Enter key away from OK.
        b->setAutoDefault(false);
        return b;
    };
    boutons_boite b{bouton(texte_ok, "ButtonOk"), bouton(QStringLiteral("Annuler"), "ButtonAnnuler"),
                    bouton(QStringLiteral("A&ppliquer"), "ButtonAppliquer"), bouton(QStringLiteral("&Aide"), "ButtonAide")};
    b.ok->setDefault(true);
    b.appliquer->setEnabled(false);
    auto* ligne = new QHBoxLayout;
    ligne->addStretch();
    for (QPushButton* p : {b.ok, b.annuler, b.appliquer, b.aide}) ligne->addWidget(p);
    disposition->addLayout(ligne);
    QObject::connect(b.annuler, &QPushButton::clicked, boite, &QDialog::reject);
    return b;
}

// Shows the dialog and waits in a local event loop until it is finished or destroyed. The dialog
// is hidden at the end but not deleted, so the caller can still read its fields.
int executer_modale(QDialog* boite) {
    QPointer<QDialog> garde(boite);
    boite->setWindowModality(Qt::ApplicationModal);
    QEventLoop boucle;
    // This stays the answer if the dialog is destroyed without having finished.
    int resultat = QDialog::Rejected;
    const QMetaObject::Connection fin = QObject::connect(boite, &QDialog::finished, &boucle, [&](int r) {
        resultat = r;
        boucle.quit();
    });
    const QMetaObject::Connection detruite = QObject::connect(boite, &QObject::destroyed, &boucle, &QEventLoop::quit);
    // Quitting a loop that has not started has no effect. If the dialog closes while being shown,
    // entering the loop afterwards would wait for a signal already gone.
    boite->show();
    // La boîte a pu être fermée pendant son affichage même (message au chargement, tests).
    if (garde && boite->isVisible()) boucle.exec(QEventLoop::DialogExec);
    // The handler writes to local variables of this call, so the connection must not outlast it.
    QObject::disconnect(fin);
    QObject::disconnect(detruite);
    if (garde) boite->hide();
    return resultat;
}

pastille_ligne::pastille_ligne(QWidget* parent, const QString& nom, QLabel*& etiquette, const QString& nom_etiquette,
                               const QString& texte)
    : QWidget(parent) {
    setObjectName(nom);
    setFixedSize(20, 20);
    etiquette = new QLabel(texte, this);
    etiquette->setObjectName(nom_etiquette);
    etiquette->setAlignment(Qt::AlignCenter);
    QFont gras = etiquette->font();
    gras.setBold(true);
    etiquette->setFont(gras);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(etiquette);
    // Must be set before definir_couleurs, which goes through this pointer. The caller's reference
    // receives the same label, owned by this widget.
    etiquette_ = etiquette;
    definir_couleurs(fond_, Qt::black);
}

void pastille_ligne::definir_couleurs(QColor fond, QColor texte) {
    fond_ = fond;
    QPalette p = etiquette_->palette();
    p.setColor(QPalette::WindowText, texte);
    etiquette_->setPalette(p);
    update();
}

void pastille_ligne::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(QPen(QColor(64, 64, 64), 1));
    peintre.setBrush(fond_);
    // The half-pixel inset keeps the one-pixel outline inside the widget: on 20 pixels the ellipse
    // runs from 0.5 to 19.5 and its stroke from 0 to 20.
    peintre.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace ormelune_ui
