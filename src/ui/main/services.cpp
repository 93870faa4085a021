// Services réels et scriptés des boîtes de message, des boîtes de fichier et de l'aide.
#include "ui/main/services.hpp"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>

#include "ui/main/aide.hpp"

namespace ormelune_ui {

namespace {

// Routes message boxes, file boxes and help through replaceable services. Each accessor gives the
// installed service when its pointer is set and otherwise falls back to the real one, so code that
// asks through them can be redirected without changing. The scripted services record each request
// and show nothing. Installed services are not owned here: they must outlive their installation.
messages_qt messages_reels;
fichiers_qt fichiers_reels;
service_messages* messages_installes = nullptr;
service_fichiers* fichiers_installes = nullptr;
service_aide* aide_installee = nullptr;

}  // namespace

service_messages& messages() { return messages_installes ? *messages_installes : messages_reels; }
service_fichiers& fichiers() { return fichiers_installes ? *fichiers_installes : fichiers_reels; }
service_aide& aide() { return aide_installee ? *aide_installee : visionneuse_aide(); }

// Hands back the service that was installed before, null if there was none, so a caller can pass
// it in again later to restore the earlier state.
service_messages* installer_messages(service_messages* service) {
    return std::exchange(messages_installes, service);
}
service_fichiers* installer_fichiers(service_fichiers* service) {
    return std::exchange(fichiers_installes, service);
}
service_aide* installer_aide(service_aide* service) { return std::exchange(aide_installee, service); }

QMessageBox::StandardButton message(QWidget* parent, const QString& texte, const QString& titre,
                                    QMessageBox::Icon icone, QMessageBox::StandardButtons boutons,
                                    QMessageBox::StandardButton defaut) {
    return messages().montrer(parent, demande_message{texte, titre, icone, boutons, defaut});
}

QMessageBox::StandardButton messages_qt::montrer(QWidget* parent, const demande_message& demande) {
    QMessageBox boite(demande.icone, demande.titre, demande.texte, demande.boutons, parent);
    boite.setTextFormat(Qt::PlainText);
    // With NoButton, Qt is left to pick the default button itself.
    if (demande.defaut != QMessageBox::NoButton) boite.setDefaultButton(demande.defaut);
    // Un texte mis en lignes par le programme (le bilan, les erreurs d'intégrité) garde ses lignes.
    if (demande.texte.contains(QLatin1Char('\n')))
        if (auto* etiquette = boite.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) etiquette->setWordWrap(false);
    return QMessageBox::StandardButton(boite.exec());
}

// Reads the pieces in pairs, label then patterns: "A|*.x;*.y|B|*.z" becomes "A (*.x *.y);;B
// (*.z)". A last label without patterns is dropped, and an empty filter gives an empty string.
QString filtre_qt(const QString& filtre) {
    const QStringList morceaux = filtre.split(QLatin1Char('|'));
    QStringList filtres;
    for (qsizetype i = 0; i + 1 < morceaux.size(); i += 2)
        filtres << QStringLiteral("%1 (%2)").arg(morceaux[i], QString(morceaux[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return filtres.join(QStringLiteral(";;"));
}

QString fichiers_qt::choisir(QWidget* parent, const demande_fichier& demande) {
    QFileDialog boite(parent, demande.titre);
    boite.setNameFilter(filtre_qt(demande.filtre));
    boite.setNameFilters(filtre_qt(demande.filtre).split(QStringLiteral(";;")));
    boite.setDefaultSuffix(demande.extension);
    if (!demande.nom.isEmpty()) {
        const QFileInfo nom(demande.nom);
        // A relative name is resolved against the current directory, then split into the folder to
        // open and the name to preselect.
        boite.setDirectory(nom.absolutePath());
        boite.selectFile(nom.fileName());
    }
    if (demande.enregistrer) {
        boite.setAcceptMode(QFileDialog::AcceptSave);
        boite.setFileMode(QFileDialog::AnyFile);
    } else {
        boite.setAcceptMode(QFileDialog::AcceptOpen);
        // Un nom tapé n'a pas besoin d'exister : l'ouverture dira elle-même qu'elle échoue.
        boite.setFileMode(QFileDialog::AnyFile);
        boite.setLabelText(QFileDialog::Accept, QStringLiteral("&Ouvrir"));
    }
    // An empty string means cancelled or nothing selected, so callers must test for it before
    // using the path.
    if (boite.exec() != QDialog::Accepted || boite.selectedFiles().isEmpty()) return {};
    return boite.selectedFiles().constFirst();
}

// The request is recorded first, then the oldest queued answer is used up. With an empty queue, a
// Yes/No request gives its default button if it has one, otherwise No.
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

// An empty queue acts like a cancelled box: the request is still recorded, but the path comes back
// empty.
QString fichiers_scriptes::choisir(QWidget*, const demande_fichier& demande) {
    demandes.push_back(demande);
    if (reponses.empty()) return {};
    QString r = reponses.front();
    reponses.pop_front();
    return r;
}

// Keeps the context numbers in call order.
void aide_scriptee::ouvrir(QWidget*, int contexte) { contextes.push_back(contexte); }

}  // namespace ormelune_ui
