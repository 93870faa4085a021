// La fenêtre principale : l'éditeur. Les outils de case et de sélection, le générateur de
// carrefours, annuler et rétablir. Les opérations elles-mêmes sont celles de l'édition ; la
// fenêtre pose les questions, passe les réponses, conclut le geste dans le document et redessine.
#include <QAction>
#include <QMenu>
#include <QToolBar>

#include "edition/carrefours.hpp"
#include "edition/outils_case.hpp"
#include "edition/outils_selection.hpp"
#include "ui/fenetre/f_carfours.hpp"
#include "ui/fenetre/f_simul.hpp"
#include "ui/services/services.hpp"

namespace ormelune_ui {

using namespace ormelune_core;
using namespace ormelune_edition;

namespace {

// Translates an edition enum into its Qt value. The value aucune leaves the switch and ends at the
// final return, as would a value outside the enum, so the function returns a defined icon for them
// too.
QMessageBox::Icon icone_qt(genre_icone icone) {
    switch (icone) {
    case genre_icone::avertissement: return QMessageBox::Warning;
    case genre_icone::question: return QMessageBox::Question;
    case genre_icone::erreur: return QMessageBox::Critical;
    case genre_icone::aucune: break;
    }
    return QMessageBox::NoIcon;
}

// Serves only to translate the default answer of a message. The reverse path, from the clicked
// button to a reponse, is in questions_fenetre::demander, so a new answer has to be added in both
// places.
QMessageBox::StandardButton bouton_qt(reponse r) {
    switch (r) {
    case reponse::ok: return QMessageBox::Ok;
    case reponse::oui: return QMessageBox::Yes;
    case reponse::non: return QMessageBox::No;
    case reponse::oui_pour_tous: return QMessageBox::YesToAll;
    }
    return QMessageBox::NoButton;
}

}  // namespace

// Returns the button that was clicked. montrer_messages ignores it, since those boxes only inform,
// while questions_fenetre::demander turns it into an answer for the operation that asked.
QMessageBox::StandardButton montrer_message(QWidget* parent, const ormelune_edition::message& m) {
    // The single OK button is the fallback: it stays unless one of the two tests below replaces
    // it.
    QMessageBox::StandardButtons boutons = QMessageBox::Ok;
    if (m.boutons == genre_boutons::oui_non) boutons = QMessageBox::Yes | QMessageBox::No;
    if (m.boutons == genre_boutons::oui_non_oui_pour_tous)
        boutons = QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll;
    // A message without par_defaut passes NoButton, which names no default button, so the optional
    // is dereferenced only when it holds a value.
    return ormelune_ui::message(parent, QString::fromStdString(m.texte), QString::fromStdString(m.titre),
                                icone_qt(m.icone), boutons,
                                m.par_defaut ? bouton_qt(*m.par_defaut) : QMessageBox::NoButton);
}

// An edition operation calls this while it is still running: RubriqueSuppressionClick hands the
// object to effacer_selection, and conclure sees the result only once the questions are answered.
reponse questions_fenetre::demander(const ormelune_edition::message& question) {
    switch (montrer_message(parent_, question)) {
    case QMessageBox::Yes: return reponse::oui;
    case QMessageBox::YesToAll: return reponse::oui_pour_tous;
    case QMessageBox::Ok: return reponse::ok;
    default: return reponse::non;  // fermer la boîte sans choisir vaut « Non »
    }
}

// To be called once per window. Qt adds a connection at each connect, so a second call would run
// the handlers twice per click, and one click would conclude two gestures.
void TfrmSimulation::connecter_outils() {
    connect(RubriqueDirectionHaut, &QAction::triggered, this, &TfrmSimulation::ToolButtonNordClick);
    connect(RubriqueDirectionDroite, &QAction::triggered, this, &TfrmSimulation::ToolButtonEstClick);
    connect(RubriqueDirectionBas, &QAction::triggered, this, &TfrmSimulation::ToolButtonSudClick);
    connect(RubriqueDirectionGauche, &QAction::triggered, this, &TfrmSimulation::ToolButtonOuestClick);
    connect(RubriqueEffacerRoute, &QAction::triggered, this, &TfrmSimulation::ToolButtonEffacerRouteClick);
    connect(RubriqueProlongerHaut, &QAction::triggered, this, &TfrmSimulation::ToolButtonTramVersNordClick);
    connect(RubriqueProlongerDroite, &QAction::triggered, this, &TfrmSimulation::ToolButtonTramVersEstClick);
    connect(RubriqueProlongerBas, &QAction::triggered, this, &TfrmSimulation::ToolButtonTramVersSudClick);
    connect(RubriqueProlongerGauche, &QAction::triggered, this, &TfrmSimulation::ToolButtonTramVersOuestClick);
    connect(RubriqueEffacerVoieTram, &QAction::triggered, this, &TfrmSimulation::RubriqueEffacerVoieTramClick);
    connect(RubriqueToutDroit, &QAction::triggered, this, &TfrmSimulation::ToolButtonToutDroitClick);
    // Qt flips a checkable action before it emits triggered, so the handler reads the new state
    // from isChecked. A setChecked from code does not emit triggered, which is why
    // cacher_boites_edition hides the boxes itself before it clears the check.
    connect(RubriquePriorites, &QAction::triggered, this, &TfrmSimulation::ToolButtonPrioritesClick);
    connect(RubriqueEtape, &QAction::triggered, this, &TfrmSimulation::ToolButtonEtapeClick);
    connect(RubriqueDepotBus, &QAction::triggered, this, &TfrmSimulation::ToolButtonDepotBusClick);
    connect(RubriquePassagePietons, &QAction::triggered, this, &TfrmSimulation::ToolButtonPassagePietonsClick);
    connect(RubriqueArretBusTram, &QAction::triggered, this, &TfrmSimulation::ToolButtonArretBusTramClick);
    connect(RubriquePassageBus, &QAction::triggered, this, &TfrmSimulation::ToolButtonPassageBusClick);
    connect(RubriqueDeplacerFeu, &QAction::triggered, this, &TfrmSimulation::ToolButtonDeplacerFeuClick);

    connect(RubriqueSegmentRoute, &QAction::triggered, this, &TfrmSimulation::RubriqueSegmentRouteClick);
    connect(RubriqueSegmentVoieTram, &QAction::triggered, this, &TfrmSimulation::RubriqueSegmentVoieTramClick);
    connect(RubriqueRouteBordSuperieurDroit, &QAction::triggered, this,
            &TfrmSimulation::RubriqueRouteBordSuperieurDroitClick);
    connect(RubriqueRouteBordInferieurGauche, &QAction::triggered, this,
            &TfrmSimulation::RubriqueRouteBordInferieurGaucheClick);
    connect(RubriqueRouteBordSuperieurGauche, &QAction::triggered, this,
            &TfrmSimulation::RubriqueRouteBordSuperieurGaucheClick);
    connect(RubriqueRouteBordInferieurDroit, &QAction::triggered, this,
            &TfrmSimulation::RubriqueRouteBordInferieurDroitClick);
    connect(RubriquePeripheriqueExterieur, &QAction::triggered, this,
            &TfrmSimulation::RubriquePeripheriqueExterieurClick);
    connect(RubriquePeripheriqueInterieur, &QAction::triggered, this,
            &TfrmSimulation::RubriquePeripheriqueInterieurClick);
    // Les deux boutons des périphériques tracent le sens de l'autre rubrique.
    connect(ToolButtonPeripheriqueExterieur, &QAction::triggered, this,
            &TfrmSimulation::RubriquePeripheriqueInterieurClick);
    connect(ToolButtonPeripheriqueInterieur, &QAction::triggered, this,
            &TfrmSimulation::RubriquePeripheriqueExterieurClick);
    connect(RubriqueCarrefours, &QAction::triggered, this, &TfrmSimulation::RubriqueCarrefoursClick);
    // The lambda supplies the tag, 1 for roads and 2 for tram tracks. Connected directly, the
    // handler would receive the checked flag of triggered, converted to int, in place of the tag.
    connect(RubriqueSuppressionRoutes, &QAction::triggered, this, [this] { RubriqueSuppressionClick(1); });
    connect(RubriqueSuppressionVoiesTram, &QAction::triggered, this, [this] { RubriqueSuppressionClick(2); });

    connect(RubriqueAnnuler, &QAction::triggered, this, &TfrmSimulation::RubriqueAnnulerClick);
    connect(RubriqueRetablir, &QAction::triggered, this, &TfrmSimulation::RubriqueRetablirClick);
}

// --- Conclusion d'un geste ---

void TfrmSimulation::montrer_messages(const std::vector<ormelune_edition::message>& boites) {
    for (const ormelune_edition::message& m : boites) montrer_message(this, m);
}

// The document decides whether there are unsaved changes; DefinirModifie copies its answer into
// Modifie and adds or removes the star in the title. Call it after any step that changes the
// document's state, undo and redo included.
void TfrmSimulation::synchroniser_modifie() { DefinirModifie(Document->modifie()); }

void TfrmSimulation::actualiser_annulation() {
    // All three tests are needed. Occupe covers a game that has started but is still at turn 0,
    // and Interrompue covers a pause. The turn covers the stop: when arreter_partie ends a game at
    // turn 57, both flags are already false, but the network is still that of the game until the
    // file is reloaded.
    const bool partie = reseau().tour != 0 || Occupe || Interrompue;
    RubriqueAnnuler->setEnabled(!partie && Document->peut_annuler());
    RubriqueRetablir->setEnabled(!partie && Document->peut_retablir());
}

// Common end of the editing gestures: a handler runs an operation on the network, then passes its
// result here. The document must take the result first, because the modified mark and the undo
// commands below are read from it. The message boxes come after that, when the gesture is already
// recorded.
void TfrmSimulation::conclure(const resultat_edition& r) {
    Document->conclure(r);
    synchroniser_modifie();
    // An absent text leaves the status bar as it was; a present but empty one clears it.
    if (r.texte_etat) TexteEtat(0, QString::fromStdString(*r.texte_etat));
    montrer_messages(r.messages);
    // The lane boxes are reread only while they are shown. ToolButtonPrioritesClick rereads the
    // cell when it opens them, so nothing is lost by skipping it here.
    if (r.afficher_case && RubriquePriorites->isChecked())
        for (boites_edition* b : BoitesEdition) b->AfficherCase();
    actualiser_annulation();
    // Toute case dont l'image a changé est repeinte, même loin des cases que le geste a touchées.
    DrawGridSimul->invalider_cases_changees();
    // L'état des outils suit la case courante, même quand le geste n'a rien changé.
    const QPoint c = DrawGridSimul->case_courante();
    DrawGridSimul->invalider_case(c.x(), c.y());
}

// Takes any edition tool whose only arguments are the network, the column and the row. Direction
// and tram tools need a side as well, so they fetch the current cell and call conclure themselves.
void TfrmSimulation::outil_case(resultat_edition (*outil)(ormelune&, int, int)) {
    const QPoint c = DrawGridSimul->case_courante();
    conclure(outil(reseau(), c.x(), c.y()));
}

// --- Outils de case ---

void TfrmSimulation::ToolButtonNordClick() {
    const QPoint c = DrawGridSimul->case_courante();
    conclure(outil_direction(reseau(), c.x(), c.y(), NORD));
}
void TfrmSimulation::ToolButtonEstClick() {
    const QPoint c = DrawGridSimul->case_courante();
    conclure(outil_direction(reseau(), c.x(), c.y(), EST));
}
void TfrmSimulation::ToolButtonSudClick() {
    const QPoint c = DrawGridSimul->case_courante();
    conclure(outil_direction(reseau(), c.x(), c.y(), SUD));
}
void TfrmSimulation::ToolButtonOuestClick() {
    const QPoint c = DrawGridSimul->case_courante();
    conclure(outil_direction(reseau(), c.x(), c.y(), OUEST));
}
void TfrmSimulation::ToolButtonEffacerRouteClick() { outil_case(&outil_effacer_route); }

// The side where the last tram track entered is kept in the window from one click to the next,
// together with the previous cell, and both are given to the operation so that it can extend an
// existing track.
void TfrmSimulation::outil_tram(int sortie) {
    const QPoint c = DrawGridSimul->case_courante();
    // The field is narrower than an int, so the operation works on this local copy, which is
    // narrowed and stored again after the call.
    int derniere = DerniereEntreeTram;
    // The namespace must be written out: inside the class, the bare name finds the member function
    // outil_tram, which hides the edition one.
    const resultat_edition r =
        ormelune_edition::outil_tram(reseau(), c.x(), c.y(), sortie, derniere, point{AbscissePrecedente, OrdonneePrecedente});
    DerniereEntreeTram = uint8_t(derniere);
    conclure(r);
}
void TfrmSimulation::ToolButtonTramVersNordClick() { outil_tram(NORD); }
void TfrmSimulation::ToolButtonTramVersEstClick() { outil_tram(EST); }
void TfrmSimulation::ToolButtonTramVersSudClick() { outil_tram(SUD); }
void TfrmSimulation::ToolButtonTramVersOuestClick() { outil_tram(OUEST); }
void TfrmSimulation::RubriqueEffacerVoieTramClick() { outil_case(&outil_effacer_voie_tram); }
void TfrmSimulation::ToolButtonToutDroitClick() { outil_case(&outil_tout_droit); }
void TfrmSimulation::ToolButtonEtapeClick() { outil_case(&outil_etape); }
void TfrmSimulation::ToolButtonDepotBusClick() { outil_case(&outil_depot); }
void TfrmSimulation::ToolButtonPassagePietonsClick() { outil_case(&outil_passage_pietons); }
void TfrmSimulation::ToolButtonArretBusTramClick() { outil_case(&outil_arret); }
void TfrmSimulation::ToolButtonPassageBusClick() { outil_case(&outil_passage_bus); }

void TfrmSimulation::ToolButtonPrioritesClick() {
    // La boîte des voies est visible exactement tant que le bouton est enfoncé ; la rubrique
    // partage l'action, dont la coche est cet état enfoncé.
    for (boites_edition* b : BoitesEdition) {
        // The cell is reread before the box is shown, so that it does not open on the contents of
        // a cell visited earlier. When the button is released, the box is only hidden.
        if (RubriquePriorites->isChecked()) b->AfficherCase();
        b->montrer_boite_voie(RubriquePriorites->isChecked());
    }
}

// The move spans several clicks, so its state lives in OutilDeplacementFeu and not in this method.
// ReinitialiserDeplacementFeu drops it when the network is replaced or a game starts or stops.
void TfrmSimulation::ToolButtonDeplacerFeuClick() {
    const QPoint c = DrawGridSimul->case_courante();
    const resultat_edition r = OutilDeplacementFeu.appuyer(reseau(), c.x(), c.y());
    // These fields mirror the tool after each press. They must be copied before
    // AfficherDeplacementFeu and before the repaint asked for by conclure, or the display could
    // follow the previous press.
    DeplacementFeu = OutilDeplacementFeu.en_attente();
    AbscisseSourceFeu = OutilDeplacementFeu.source().colonne;
    OrdonneeSourceFeu = OutilDeplacementFeu.source().ligne;
    AfficherDeplacementFeu();
    conclure(r);
}

// --- Outils de sélection ---

// Une sélection peut avoir changé la case que montre la boîte des voies : elle la relit.
static resultat_edition relire_case(resultat_edition r) {
    // Set whatever the operation answered; conclure still ignores it while the lane boxes are
    // hidden.
    r.afficher_case = true;
    return r;
}

// QRect bounds are inclusive: a selection three columns wide starting at column 3 gives left 3 and
// right 5. The six values are all integers, so a change in their order would compile without a
// warning.
ormelune_edition::selection TfrmSimulation::selection_courante() const {
    const QRect s = DrawGridSimul->selection();
    const QPoint c = DrawGridSimul->case_courante();
    return ormelune_edition::selection{s.left(), s.top(), s.right(), s.bottom(), c.x(), c.y()};
}

void TfrmSimulation::RubriqueSegmentRouteClick() { conclure(relire_case(segment_route(reseau(), selection_courante()))); }
void TfrmSimulation::RubriqueSegmentVoieTramClick() { conclure(relire_case(segment_voie_tram(reseau(), selection_courante()))); }
void TfrmSimulation::RubriqueRouteBordSuperieurDroitClick() {
    conclure(relire_case(angle_droit_route(reseau(), selection_courante(), angle_droit::superieur_droit)));
}
void TfrmSimulation::RubriqueRouteBordInferieurGaucheClick() {
    conclure(relire_case(angle_droit_route(reseau(), selection_courante(), angle_droit::inferieur_gauche)));
}
void TfrmSimulation::RubriqueRouteBordSuperieurGaucheClick() {
    conclure(relire_case(angle_droit_route(reseau(), selection_courante(), angle_droit::superieur_gauche)));
}
void TfrmSimulation::RubriqueRouteBordInferieurDroitClick() {
    conclure(relire_case(angle_droit_route(reseau(), selection_courante(), angle_droit::inferieur_droit)));
}
void TfrmSimulation::RubriquePeripheriqueExterieurClick() {
    // The direction comes from sens_de and the command, not from the handler's name. The toolbar
    // button for the inner ring also arrives here.
    conclure(relire_case(peripherique(reseau(), selection_courante(), sens_de(commande_peripherique::rubrique_exterieur))));
}
void TfrmSimulation::RubriquePeripheriqueInterieurClick() {
    conclure(relire_case(peripherique(reseau(), selection_courante(), sens_de(commande_peripherique::rubrique_interieur))));
}

// Only tag 1 erases roads; any other value erases tram tracks.
void TfrmSimulation::RubriqueSuppressionClick(int tag) {
    questions_fenetre q(this);
    conclure(relire_case(effacer_selection(reseau(), selection_courante(), tag == 1 ? PARTIE_ROUTE : PARTIE_TRAM, q)));
}

void TfrmSimulation::RubriqueCarrefoursClick() {
    const ormelune_edition::selection s = selection_courante();
    // The window is created on first use and then kept, so later calls only reopen it with the
    // size of the current selection.
    if (!frmCarrefours) frmCarrefours = new TfrmCarrefours(this);
    frmCarrefours->OuvrirCarrefours(s.nb_colonnes(), s.nb_lignes());
}

// --- Annuler, rétablir ---

void TfrmSimulation::reseau_remplace() {
    ReinitialiserDeplacementFeu();
    for (boites_edition* b : BoitesEdition) b->reseau_remplace();
    RepeindreGrille();
    synchroniser_modifie();
    actualiser_annulation();
}

void TfrmSimulation::RubriqueAnnulerClick() {
    // Same condition as in actualiser_annulation, tested again at the click because the enabled
    // state is only as recent as the last call to that method.
    if (reseau().tour != 0 || Occupe || Interrompue) return;
    // With nothing to undo, fait is false and the display is left alone.
    if (Document->annuler().fait) reseau_remplace();
}

void TfrmSimulation::RubriqueRetablirClick() {
    if (reseau().tour != 0 || Occupe || Interrompue) return;
    if (Document->retablir().fait) reseau_remplace();
}

}  // namespace ormelune_ui
