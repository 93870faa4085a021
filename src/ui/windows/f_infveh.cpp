// La fenêtre « Propriétés du véhicule ».
#include "ui/windows/f_infveh.hpp"

#include <QLabel>

#include "ui/fenetre/f_simul.hpp"

namespace ormelune_ui {

// Shows the details of the vehicle on the current cell, as texts prepared by the view layer. The
// constructor builds the label lines once, and a refresh only rewrites their contents. A refresh
// reads the cell first, since the network lookup depends on its coordinates, and ends by telling
// the base window whether a vehicle was found.
TfrmInfosVehicule* frmInfosVehicule = nullptr;

namespace {

// Translates the view layer's colour into a Qt one, which keeps that layer's result free of Qt
// types. Black is the fallback: noir leaves the switch and reaches the final return, as would a
// value outside the enumeration. Without a default label, the compiler can warn when a new colour
// has no case.
QColor couleur(ormelune_vue::couleur_texte c) {
    switch (c) {
    case ormelune_vue::couleur_texte::rouge: return Qt::red;
    case ormelune_vue::couleur_texte::bleu: return Qt::blue;
    case ormelune_vue::couleur_texte::noir: break;
    }
    return Qt::black;
}

}  // namespace

TfrmInfosVehicule::TfrmInfosVehicule(TfrmSimulation* principale)
    : fenetre_infos(principale, principale->RubriqueInfosVehicule, QStringLiteral("Propriétés du véhicule"), 66,
                    QStringLiteral("Véhicule n°"), QStringLiteral("Aucun véhicule")) {
    setObjectName(QStringLiteral("frmInfosVehicule"));
    LabelDirection = ajouter_ligne(QStringLiteral("Direction :"), "LabelDirection");
    LabelNivPriorite = ajouter_ligne(QStringLiteral("Niveau de priorité :"), "LabelNivPriorite");
    LabelEtapeDepart = ajouter_ligne(QStringLiteral("Etape de départ :"), "LabelEtapeDepart");
    LabelEtapeArrivee = ajouter_ligne(QStringLiteral("Etape d'arrivée :"), "LabelEtapeArrivee");
    LabelTourSortie = ajouter_ligne(QStringLiteral("Sorti au tour :"), "LabelTourSortie");
    LabelTours = ajouter_ligne(QStringLiteral("Tours depuis la sortie :"), "LabelTours");
    LabelParcours = ajouter_ligne(QStringLiteral("Distance parcourue :"), "LabelParcours");
    LabelDistance = ajouter_ligne(QStringLiteral("Distance restante :"), "LabelDistance");
    LabelDistanceMin = ajouter_ligne(QStringLiteral("Distance minimale (*) :"), "LabelDistanceMin");
    LabelParcoursEffectue = ajouter_ligne(QStringLiteral("Parcours effectué :"), "LabelParcoursEffectue");
    LabelDetour = ajouter_ligne(QStringLiteral("Détour :"), "LabelDetour");
    LabelAttente = ajouter_ligne(QStringLiteral("Temps d'attente :"), "LabelAttente");
    LabelVitesse = ajouter_ligne(QStringLiteral("Vitesse max.(cases/tours) :"), "LabelVitesse");
    // Explains the asterisk carried by the « Distance minimale (*) » line above.
    ajouter_note(QStringLiteral("(*) De l'étape de départ à l'étape d'arrivée."));
}

void TfrmInfosVehicule::Actualiser() {
    lire_case_courante();
    const ormelune_vue::infos_vehicule i =
        ormelune_vue::lire_infos_vehicule(frmSimulation->reseau(), Abscisse, Ordonnee, separateur_decimal());
    // The coordinates are written even when the cell holds no vehicle, unlike the lines below.
    LabelCoordonnees->setText(texte_qt(i.coordonnees));
    if (i.trouve) {
        LabelDirection->setText(texte_qt(i.direction));
        LabelNivPriorite->setText(texte_qt(i.niveau_priorite));
        // The palette is copied, changed and set back, because palette() gives a read-only
        // reference. The colour is set on each vehicle found, black included; otherwise a red
        // priority would stay on the next vehicle shown.
        QPalette p = LabelNivPriorite->palette();
        p.setColor(QPalette::WindowText, couleur(i.couleur_priorite));
        LabelNivPriorite->setPalette(p);
        LabelEtapeDepart->setText(texte_qt(i.etape_depart));
        LabelEtapeArrivee->setText(texte_qt(i.etape_arrivee));
        LabelTourSortie->setText(texte_qt(i.tour_sortie));
        LabelTours->setText(texte_qt(i.tours));
        LabelParcours->setText(texte_qt(i.parcours));
        // The five labels are passed by position: swapping two of them would compile and put a
        // figure beside the wrong title.
        afficher_parts(i.parts, LabelDistance, LabelDistanceMin, LabelParcoursEffectue, LabelDetour, LabelAttente);
        LabelVitesse->setText(texte_qt(i.vitesse));
    }
    MontrerDetails(i.trouve, i.legende);
}

}  // namespace ormelune_ui
