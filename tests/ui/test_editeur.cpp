// L'éditeur dans la fenêtre : outils de case par leurs boutons, leurs rubriques et leurs
// raccourcis, outils de sélection, générateur de carrefours, annuler et rétablir.
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include "commun_ui/fenetre_de_test.hpp"
#include "files/fichier_reseau.hpp"
#include "ui/fenetre/f_carfours.hpp"
#include "ui/fenetre/grille.hpp"

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to live in the namespace of
// QPoint, the global one. Inside ormelune_tests it wouldn't be found, and failures on lists of
// cells would be hard to read.
inline void PrintTo(const QPoint& p, std::ostream* sortie) { *sortie << '(' << p.x() << ", " << p.y() << ')'; }

namespace ormelune_tests {
namespace {

using namespace ormelune_ui;
using namespace ormelune_core;

// Two networks count as equal here when they would be saved as the same bytes. State that the file
// format doesn't hold escapes the comparison.
std::vector<uint8_t> octets(const ormelune& r) {
    std::vector<uint8_t> o;
    ecrire_reseau(r, o);
    return o;
}

class Editeur : public FenetreDeTest {
protected:
    // Returns a reference into the live network, so each call after a gesture reads the current
    // state of the cell.
    const voie& c(int colonne, int ligne) { return f().reseau().cellule(colonne, ligne); }
    // The order of the corners counts: the plain click sets the start and the Shift click the end,
    // and the route tools draw from the first to the second.
    void selectionner(int c1, int l1, int c2, int l2) {
        cliquer_case(c1, l1);
        cliquer_case(c2, l2, Qt::ShiftModifier);
    }
    // Les cases dont l'image de fond diffère de celle d'une grille entièrement redessinée : celles
    // qu'un geste a changées sans les faire repeindre.
    std::vector<QPoint> cases_perimees() {
        grille_simulation* g = f().DrawGridSimul;
        // Brings the background up to date using only what the gesture marked for repainting.
        // RepeindreGrille then has everything redrawn, so a tile that differs between the two
        // images is one that the gesture changed without marking it.
        g->mettre_a_jour();
        // The copy keeps this state apart from the image that the full redraw is about to change.
        const QImage avant = g->image_fond().copy();
        f().RepeindreGrille();
        g->mettre_a_jour();
        const QImage apres = g->image_fond();
        std::vector<QPoint> perimees;
        // The tile side comes from the image itself and not from the zoom, so the cut stays right
        // whatever scale the background is drawn at.
        const int cote = avant.width() / grille_simulation::NB_COLONNES;
        for (int x = 0; x < grille_simulation::NB_COLONNES; ++x)
            for (int y = 0; y < grille_simulation::NB_LIGNES; ++y)
                if (avant.copy(x * cote, y * cote, cote, cote) != apres.copy(x * cote, y * cote, cote, cote))
                    perimees.push_back(QPoint(x, y));
        return perimees;
    }
};

TEST_F(Editeur, le_bouton_la_rubrique_et_le_raccourci_d_une_direction_font_la_meme_chose) {
    cliquer_case(10, 10);
    f().bouton(f().RubriqueDirectionHaut)->click();
    attendre();
    EXPECT_EQ(c(10, 10).directions, bit_direction(NORD));
    EXPECT_EQ(f().windowTitle(), "Ormelune*");
    EXPECT_TRUE(f().RubriqueDirectionHaut->isChecked());
    taper(Qt::CTRL | Qt::Key_Right);
    EXPECT_EQ(c(10, 10).directions, bit_direction(NORD) | bit_direction(EST));
    // The tool is a toggle: North was set by the button and East added by the shortcut, so a
    // second use of North removes it and leaves East alone.
    f().RubriqueDirectionHaut->trigger();  // la rubrique du menu de la grille
    attendre();
    EXPECT_EQ(c(10, 10).directions, bit_direction(EST));
    EXPECT_FALSE(f().RubriqueDirectionHaut->isChecked());
    EXPECT_EQ(f().texte_panneau(2), "Est");
}

TEST_F(Editeur, un_outil_refuse_ne_change_rien_et_garde_son_bouton_releve) {
    cliquer_case(5, 5);
    f().ToolButtonPassagePietonsClick();  // un passage piétons bloque les directions
    attendre();
    ASSERT_TRUE(c(5, 5).passage_pietons);
    // Taken after the crossing is placed, so the comparison covers the refused tool and nothing
    // before it.
    const auto avant = octets(f().reseau());
    // A disabled QAction ignores trigger, so it is enabled by hand to make the request reach the
    // tool, which then has to refuse it.
    f().RubriqueDirectionHaut->setEnabled(true);
    f().RubriqueDirectionHaut->trigger();
    attendre();
    EXPECT_EQ(octets(f().reseau()), avant);
    // A checkable action flips its own mark when triggered. After a refusal the window must put it
    // back, or the button would stay pressed for a direction that isn't there.
    EXPECT_FALSE(f().RubriqueDirectionHaut->isChecked());
}

TEST_F(Editeur, le_tram_suit_la_case_quittee_et_l_etape_dit_son_numero) {
    cliquer_case(5, 5);
    taper(Qt::CTRL | Qt::SHIFT | Qt::Key_Right);  // de l'ouest vers l'est
    cliquer_case(6, 5);
    // The same key gives different track depending on the cell just left: coming from (5, 5) the
    // line enters (6, 5) from the west, and Up makes it leave to the north, hence the north-west
    // curve.
    taper(Qt::CTRL | Qt::SHIFT | Qt::Key_Up);  // la courbe ouest-nord
    EXPECT_EQ(c(6, 5).voie_tram, TRAM_NORD_OUEST);
    cliquer_case(20, 20);
    taper(Qt::CTRL | Qt::Key_Up);
    taper(Qt::CTRL | Qt::Key_E);
    EXPECT_EQ(f().texte_panneau(0), "L'étape créée a le numéro 1.");
    EXPECT_EQ(c(20, 20).num_etape, 1);
    // Un double clic sur l'étape la supprime.
    QTest::mouseDClick(f().DrawGridSimul->viewport(), Qt::LeftButton, Qt::NoModifier,
                       f().DrawGridSimul->rectangle_case(20, 20).center());
    attendre();
    EXPECT_EQ(c(20, 20).num_etape, 0);
    EXPECT_EQ(f().texte_panneau(0), "L'étape numéro 1 a été supprimée.");
}

TEST_F(Editeur, un_segment_de_route_trace_du_coin_de_depart_vers_le_bord_oppose) {
    selectionner(30, 10, 30, 14);
    // The grid's context menu changes with the selection, so the tools for an area are offered
    // once more than one cell is selected.
    EXPECT_EQ(f().DrawGridSimul->menu(), f().PopupMenuEditionSelection);
    taper(Qt::CTRL | Qt::Key_0);
    for (int ligne = 10; ligne < 14; ++ligne) EXPECT_EQ(c(30, ligne).directions, bit_direction(SUD)) << ligne;
    EXPECT_EQ(c(30, 14).directions, 0);
    // Une sélection carrée de deux cases sur deux est refusée par sa boîte.
    selectionner(40, 10, 41, 11);
    // Two rows by two columns give the segment no longer side to follow, and the refusal is
    // expected as a message box.
    f().bouton(f().RubriqueSegmentRoute)->click();
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].titre, "Sélection incorrecte");
    EXPECT_EQ(messages.demandes[0].texte,
              "Le nombre de lignes sélectionnées doit être différent du nombre de colonnes sélectionnées.");
}

// The button and the menu entry that share a name turn in opposite ways, and both behaviours are
// fixed here. From the corner (10, 10), clockwise leaves to the East and anticlockwise to the
// South.
TEST_F(Editeur, les_boutons_des_peripheriques_tracent_le_sens_de_l_autre_rubrique) {
    selectionner(10, 10, 12, 12);
    f().bouton(f().ToolButtonPeripheriqueExterieur)->click();  // sens horaire
    attendre();
    EXPECT_EQ(c(10, 10).directions, bit_direction(EST));
    // Undoing puts the network back as it was, so the second ring is drawn on the same ground as
    // the first.
    f().Document->annuler();
    f().RubriquePeripheriqueExterieur->trigger();  // sens antihoraire
    attendre();
    EXPECT_EQ(c(10, 10).directions, bit_direction(SUD));
}

TEST_F(Editeur, repondre_non_a_l_effacement_laisse_le_reseau_identique) {
    selectionner(30, 10, 30, 14);
    taper(Qt::CTRL | Qt::Key_0);
    const auto avant = octets(f().reseau());
    messages.reponses = {QMessageBox::No};
    taper(Qt::CTRL | Qt::Key_Delete);
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].texte,
              "Êtes-vous bien sûr(e) de vouloir effacer les routes et supprimer tout ce qui en dépend dans la zone "
              "sélectionnée ?");
    EXPECT_EQ(messages.demandes[0].boutons, QMessageBox::Yes | QMessageBox::No);
    // With No as the default, pressing Enter by reflex erases nothing.
    EXPECT_EQ(messages.demandes[0].defaut, QMessageBox::No);
    EXPECT_EQ(octets(f().reseau()), avant);
    // The same gesture with the other answer does erase, so the unchanged bytes above are due to
    // the refusal and not to a shortcut that did nothing.
    messages.reponses = {QMessageBox::Yes};
    taper(Qt::CTRL | Qt::Key_Delete);
    EXPECT_EQ(c(30, 10).directions, 0);
}

// Chaque case dont l'image dépend du geste est repeinte tout de suite, même hors des cases qu'il a
// touchées : la bordure d'un arrêt le long d'une route nouvelle, l'arrêt effacé en entier au-delà
// de la zone, le carrefour posé par le générateur.
TEST_F(Editeur, apres_chaque_geste_aucune_case_ne_garde_une_image_perimee) {
    // Stops are made two cells long, so that columns 10 and 11 form a single stop which a
    // selection can cut in half.
    f().reseau().redimensionner_arrets_bus(2);
    selectionner(8, 10, 13, 10);
    taper(Qt::CTRL | Qt::Key_0);  // une route vers l'Est, ligne 10
    for (const int x : {10, 11}) {
        cliquer_case(x, 10);
        taper(Qt::CTRL | Qt::Key_A);  // l'arrêt de bus 1, bordure au Sud
    }
    ASSERT_EQ(c(11, 10).num_arret_bus, 1);
    // A clean starting point: a stale tile found later can then be blamed on the gesture that
    // precedes it.
    ASSERT_TRUE(cases_perimees().empty());

    SCOPED_TRACE("une route le long de la bordure de l'arrêt");
    selectionner(13, 11, 8, 11);
    taper(Qt::CTRL | Qt::Key_0);
    ASSERT_EQ(c(10, 11).directions, bit_direction(OUEST));
    EXPECT_EQ(cases_perimees(), std::vector<QPoint>{});

    // The area covers columns 8 to 10, so only half of the stop is inside. Column 11 loses its
    // half too and must be repainted although it was never selected.
    SCOPED_TRACE("l'effacement d'une zone qui coupe l'arrêt");
    selectionner(8, 9, 10, 11);
    messages.reponses = {QMessageBox::Yes, QMessageBox::Yes};
    taper(Qt::CTRL | Qt::Key_Delete);
    ASSERT_EQ(c(11, 10).num_arret_bus, 0) << "l'arrêt part en entier";
    EXPECT_EQ(cases_perimees(), std::vector<QPoint>{});

    // The traces last until the end of the test, so a failure here lists the two earlier stages as
    // well. The innermost one names the stage concerned.
    SCOPED_TRACE("un carrefour du générateur");
    selectionner(20, 20, 23, 23);
    TfrmCarrefours boite(&f());
    messages.reponses = {QMessageBox::Yes};
    boite.SpeedButtonClick(4403);
    attendre();
    EXPECT_EQ(cases_perimees(), std::vector<QPoint>{});
}

// Une région faite de plusieurs morceaux, peinte pendant qu'une sélection est montrée : chaque
// morceau reçoit l'image de fond, pas seulement le premier.
TEST_F(Editeur, une_region_en_plusieurs_morceaux_est_peinte_entiere_sous_la_selection) {
    selectionner(2, 2, 12, 12);
    grille_simulation* g = f().DrawGridSimul;
    g->mettre_a_jour();
    // Three cells that don't touch, all inside the selection, so the region stays in several
    // rectangles instead of merging into one.
    QRegion region(g->rectangle_case(3, 3));
    region += g->rectangle_case(9, 7);
    region += g->rectangle_case(5, 11);
    const QSize taille = g->viewport()->size();
    QImage region_peinte(taille, QImage::Format_ARGB32_Premultiplied);
    // A colour that both images start from: a piece left unpainted stays magenta here while the
    // reference has the grid in its place.
    region_peinte.fill(Qt::magenta);
    {
        // The inner block ends the painter before the image is read or compared.
        QPainter p(&region_peinte);
        p.setClipRegion(region);
        g->peindre_region(p, region);
    }
    QImage tout_peint(taille, QImage::Format_ARGB32_Premultiplied);
    tout_peint.fill(Qt::magenta);
    {
        QPainter p(&tout_peint);
        g->peindre(p, QRect(QPoint(0, 0), taille));
    }
    // Only the rectangles of the region are compared, since outside them the first image is still
    // magenta by design.
    for (const QRect& r : region) EXPECT_TRUE(region_peinte.copy(r) == tout_peint.copy(r)) << r.x() << ", " << r.y();
}

TEST_F(Editeur, le_generateur_n_active_que_les_carrefours_de_la_taille_choisie) {
    struct cas {
        int largeur, hauteur;
        std::vector<int> actifs;
    };
    // The first two digits of a tag are the width and the height, as in 3411 for 3 × 4. The last
    // rows must enable nothing: adding ten times the width to the height, for example, would turn
    // 3 × 14 into 44 and confuse it with 4 × 4.
    const cas table[] = {
        {3, 4, {3411, 3412, 3413, 3421, 3422, 3423}},
        {4, 3, {4311, 4312, 4313, 4321, 4322, 4323}},
        {4, 4, {4401, 4402, 4403}},
        {6, 6, {6601, 6602}},
        {8, 8, {8800}},
        {5, 5, {}},
        {3, 14, {}},
        {14, 3, {}},
    };
    TfrmCarrefours boite(&f());
    const std::vector<int> tous{3411, 3412, 3413, 3421, 3422, 3423, 4311, 4312, 4313,
                                4321, 4322, 4323, 4401, 4402, 4403, 6601, 6602, 8800};
    // One dialog serves all the rows, so a button left enabled by the previous size is caught, as
    // well as one that fails to come on.
    for (const cas& k : table) {
        SCOPED_TRACE(std::to_string(k.largeur) + " × " + std::to_string(k.hauteur));
        boite.activer(k.largeur, k.hauteur);
        for (int tag : tous) {
            const bool attendu = std::find(k.actifs.begin(), k.actifs.end(), tag) != k.actifs.end();
            EXPECT_EQ(boite.bouton(tag)->isEnabled(), attendu) << tag;
        }
    }
}

TEST_F(Editeur, le_carrefour_a_feux_44c_pose_quatre_feux_nord_et_sud_verts) {
    selectionner(20, 20, 23, 23);
    TfrmCarrefours boite(&f());
    boite.activer(4, 4);
    messages.reponses = {QMessageBox::Yes};  // la confirmation d'effacement vient toujours d'abord
    boite.SpeedButtonClick(4403);
    EXPECT_EQ(boite.result(), 4403);
    const ormelune& r = f().reseau();
    const voie& nord = r.cellule(21, 20);
    // Lights are numbered from 1, with 0 meaning none. The ASSERT therefore protects the index
    // below, where subtracting 1 from 0 would wrap to a huge value.
    ASSERT_NE(nord.feu_de(SUD), 0);
    EXPECT_EQ(r.feux[std::size_t(nord.feu_de(SUD) - 1)].etat, 1);
    EXPECT_EQ(r.cellule(23, 21).directions, bit_direction(OUEST));
    EXPECT_EQ(f().windowTitle(), "Ormelune*");
}

TEST_F(Editeur, deplacer_un_feu_vers_une_case_sans_la_bonne_sortie_est_refuse) {
    selectionner(20, 20, 23, 23);
    TfrmCarrefours boite(&f());
    messages.reponses = {QMessageBox::Yes};
    boite.SpeedButtonClick(4402);
    // The generator has already recorded its confirmation. Clearing it makes the refusal below the
    // only message, at index 0.
    messages.demandes.clear();
    cliquer_case(21, 20);  // approche nord, feu sur sa sortie Sud
    // The shortcut has two stages: the first use picks up the light and changes the label and the
    // hint, the second tries to put it down.
    taper(Qt::CTRL | Qt::Key_F);
    EXPECT_TRUE(f().DeplacementFeu);
    EXPECT_EQ(f().RubriqueDeplacerFeu->text(), "Déplacer le feu sur cette case");
    EXPECT_EQ(f().texte_panneau(0), "Choisissez la case où déplacer le feu, puis « Déplacer le feu sur cette case » (Ctrl+F).");
    cliquer_case(30, 30);  // une case sans route
    taper(Qt::CTRL | Qt::Key_F);
    // A refused move also ends the mode. Otherwise the next Ctrl+F would still be taken as a
    // destination.
    EXPECT_FALSE(f().DeplacementFeu);
    EXPECT_EQ(f().texte_panneau(0), "");
    ASSERT_EQ(messages.demandes.size(), 1u);
    EXPECT_EQ(messages.demandes[0].titre, "Déplacement de feu impossible");
    EXPECT_EQ(messages.demandes[0].texte,
              "Vous ne pouvez pas déplacer un feu sur une case qui n'a pas la même direction.");
    EXPECT_EQ(f().reseau().cellule(21, 20).priorite_de(SUD), PRIORITE_FEU);
}

TEST_F(Editeur, annuler_tous_les_gestes_rend_les_octets_de_depart_et_l_etoile_disparait) {
    const auto depart = octets(f().reseau());
    cliquer_case(10, 10);
    taper(Qt::CTRL | Qt::Key_Up);
    taper(Qt::CTRL | Qt::Key_E);
    selectionner(30, 10, 33, 11);
    taper(Qt::CTRL | Qt::Key_0);
    const auto apres = octets(f().reseau());
    EXPECT_TRUE(f().RubriqueAnnuler->isEnabled());
    // Three edits, three undos: the direction, the step and the segment. Clicks and selections
    // must not add entries to the history, or three would not reach the starting bytes.
    for (int i = 0; i < 3; ++i) taper(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(octets(f().reseau()), depart);
    EXPECT_EQ(f().windowTitle(), "Ormelune");
    EXPECT_FALSE(f().RubriqueAnnuler->isEnabled());
    for (int i = 0; i < 3; ++i) taper(Qt::CTRL | Qt::Key_Y);
    // Redoing must give the very bytes seen after the edits, not merely a similar network, and the
    // star returns with them.
    EXPECT_EQ(octets(f().reseau()), apres);
    EXPECT_EQ(f().windowTitle(), "Ormelune*");
}

TEST_F(Editeur, nouveau_vide_l_historique_et_une_partie_ferme_annuler) {
    cliquer_case(10, 10);
    taper(Qt::CTRL | Qt::Key_Up);
    messages.reponses = {QMessageBox::No};
    f().RubriqueNouveauClick();
    EXPECT_FALSE(f().RubriqueAnnuler->isEnabled());
    // Sets up an interrupted game directly, without running one: the simulation is stopped, yet
    // undo and redo must both stay closed.
    f().Interrompue = true;
    f().DefinirMarche(false);
    EXPECT_FALSE(f().RubriqueAnnuler->isEnabled());
    EXPECT_FALSE(f().RubriqueRetablir->isEnabled());
}

}  // namespace
}  // namespace ormelune_tests
