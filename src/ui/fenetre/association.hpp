// L'association des fichiers .orw au programme, à la manière de freedesktop : un type MIME
// « Simulation Ormelune », une entrée de bureau qui lance le programme sur le fichier, et son icône,
// sous $XDG_DATA_HOME (par défaut ~/.local/share).
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace ormelune_ui {

constexpr const char* TYPE_MIME_RESEAU = "application/x-ormelune";

struct resultat_association {
    bool reussie = true;
    QString message;  // le texte de la boîte d'erreur quand elle a échoué
    QStringList ecrits;  // les fichiers écrits (les tests les lisent)
};

// Le dossier des données de l'utilisateur : $XDG_DATA_HOME, ou ~/.local/share.
QString dossier_donnees_utilisateur();

// La ligne « Exec » de l'entrée de bureau : le chemin du programme, protégé selon les règles des
// entrées de bureau, suivi de l'argument du fichier.
QString commande_ouverture(const QString& programme);

// Écrit le type MIME s'il n'existe pas, réécrit l'entrée de bureau et l'icône, puis fait tourner
// les outils de mise à jour des bases du bureau et des types MIME s'ils sont présents.
resultat_association EnregistrerTypeFichier(const QString& programme);

// L'association du programme lancé, écrite à l'ouverture de la fenêtre (jamais par une commande
// sans fenêtre) ; un échec est dit dans une boîte au-dessus de la fenêtre, qui s'ouvre quand même.
void inscrire_association(QWidget* fenetre);

}  // namespace ormelune_ui
