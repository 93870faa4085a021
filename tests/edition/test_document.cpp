// Le document : annuler et rétablir rendent le réseau à l'octet près, indicateur de modification,
// état enregistré, historique vidé par les commandes de fichier.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "edition/aides_edition.hpp"
#include "edition/carrefours.hpp"
#include "edition/document.hpp"
#include "edition/outils_case.hpp"
#include "edition/outils_selection.hpp"

using namespace ormelune_core;
using namespace ormelune_edition;
using ormelune_tests::octets;

namespace {

// Un réseau neuf avec des arrêts, installé comme courant, et son document.
class document_neuf : public testing::Test {
protected:
    // gtest calls this once per test, and the random test calls it again for each seed, so it has
    // to give a fresh network and an empty history whatever came before. The unique_ptr passes
    // ownership of the network to the document.
    void SetUp() override {
        auto r = std::make_unique<ormelune>(true);
        r->redimensionner_arrets_bus(3);
        r->redimensionner_arrets_tram(3);
        doc.installer(std::move(r), "");
    }
    // Asks the document on each call instead of keeping a reference, because installer and nouveau
    // change which network is current.
    ormelune& reseau() { return doc.reseau(); }
    document doc;
};

// Un geste de l'éditeur tiré au hasard dans un coin de 12 × 12 cases, pour qu'ils se rencontrent.
class editeur_au_hasard {
public:
    // The seed fixes the sequence of raw draws, so the seed shown by SCOPED_TRACE on a failure is
    // enough to run the same round again.
    explicit editeur_au_hasard(unsigned graine) : g_(graine) {}

    // Applies one gesture to the network and returns its result without concluding it; the caller
    // passes that result to doc.conclure. The draw runs from 0 to 16: directions own two values,
    // and 16 falls to the default branch.
    resultat_edition geste(ormelune& r) {
        const point p = case_au_hasard();
        const int cote = 1 + int(g_() % 4);
        oui_a_tout oui;
        switch (g_() % 17) {
        case 0:
        case 1: return outil_direction(r, p.colonne, p.ligne, cote);
        case 2: return outil_effacer_route(r, p.colonne, p.ligne);
        case 3: {
            const resultat_edition res = outil_tram(r, p.colonne, p.ligne, cote, derniere_entree_, precedente_);
            // Updated after the call, so outil_tram receives the cell of the previous tram
            // gesture, or (-1, -1) the first time. Other gestures drawn in between leave it alone.
            precedente_ = p;
            return res;
        }
        case 4: return outil_effacer_voie_tram(r, p.colonne, p.ligne);
        // Picks the function first, then calls it with the shared arguments: straight ahead half
        // of the time, pedestrian crossing and bus crossing a quarter each.
        case 5: return (g_() % 2 ? outil_tout_droit : g_() % 2 ? outil_passage_pietons : outil_passage_bus)(r, p.colonne, p.ligne);
        case 6: return outil_etape(r, p.colonne, p.ligne);
        case 7: return outil_depot(r, p.colonne, p.ligne);
        case 8: return outil_arret(r, p.colonne, p.ligne);
        case 9: return segment_route(r, selection_au_hasard(p));
        case 10: return segment_voie_tram(r, selection_au_hasard(p));
        case 11: return angle_droit_route(r, selection_au_hasard(p), angle_droit(g_() % 4));
        case 12: return peripherique(r, selection_au_hasard(p), sens_peripherique(g_() % 2));
        case 13: return effacer_selection(r, selection_au_hasard(p), 1 + int(g_() % 3), oui);
        case 14: {
            const entree_carrefour& e = ENTREES_CARREFOURS[g_() % ENTREES_CARREFOURS.size()];
            const motif_carrefour& m = *motif_de_tag(e.tag);
            // Selection bounds are inclusive, hence the - 1: a pattern 4 cells wide placed at
            // column 10 ends at column 13, so a crossroads may reach beyond the 12 × 12 corner.
            return construire_carrefour(r, {p.colonne, p.ligne, p.colonne + m.largeur - 1, p.ligne + m.hauteur - 1, p.colonne, p.ligne},
                                        e.tag, oui)
                .edition;
        }
        case 15: {
            const point d = case_au_hasard();
            // Two presses make one gesture, the first on p and the second on d. Only the result of
            // the second is returned to be concluded.
            deplacement_.appuyer(r, p.colonne, p.ligne);
            return deplacement_.appuyer(r, d.colonne, d.ligne);
        }
        default: {
            // Ce que ferait la boîte des feux : un feu sur une sortie, puis ses listes éditées.
            resultat_edition res;
            voie& v = r.cellule(p.colonne, p.ligne);
            // creer_feu must stay last: it changes the network, and the short circuit runs it only
            // for an existing exit that has no light yet. It returns 0 when no light was created.
            if (v.a_direction(cote) && v.feu_de(cote) == 0 && r.creer_feu(p.colonne, p.ligne, cote) != 0) {
                v.priorite_de(cote) = PRIORITE_FEU;
                res.modifie = true;
            }
            // Column and row come from two separate draws.
            const std::vector<int32_t> feux = feux_de_case(r.cellule(case_au_hasard().colonne, case_au_hasard().ligne));
            // Light numbers start at 1 and 0 means none, so light 3 is feux[2]. The pointer aims
            // into r.feux and is taken after the creation above, which may add to that container.
            if (feu* f = v.feu_de(cote) ? &r.feux[std::size_t(v.feu_de(cote) - 1)] : nullptr; f && !feux.empty()) {
                basculer_feux_liste(f->prochains_verts, feux);
                // The count is a field apart from the list and must follow its size after each
                // toggle.
                f->nb_prochains_verts = int32_t(f->prochains_verts.size());
                res.modifie = true;
            }
            return res;
        }
        }
    }

private:
    point case_au_hasard() { return {int(g_() % 12), int(g_() % 12)}; }
    // The rectangle grows by 0 to 3 cells to the right and downwards, then the starting point is
    // drawn among its four corners. From (5, 5) to (7, 6), the gesture may start at (7, 5).
    selection selection_au_hasard(point coin) {
        const point autre{coin.colonne + int(g_() % 4), coin.ligne + int(g_() % 4)};
        const int x = g_() % 2 ? coin.colonne : autre.colonne;
        const int y = g_() % 2 ? coin.ligne : autre.ligne;
        return {coin.colonne, coin.ligne, autre.colonne, autre.ligne, x, y};
    }
    std::mt19937 g_;
    int derniere_entree_ = 0;
    point precedente_{-1, -1};
    deplacement_feu deplacement_;
};

}  // namespace

// etats[0] is the starting network, and one entry is added for each step conclure records, so
// etats[k] is the expected content after k steps, in both directions.
TEST_F(document_neuf, annuler_tout_rend_les_octets_de_depart_et_retablir_tout_ceux_de_la_fin) {
    for (unsigned graine : {1u, 2u, 3u}) {
        SCOPED_TRACE(graine);
        SetUp();
        editeur_au_hasard editeur(graine);
        std::vector<std::vector<uint8_t>> etats{octets(reseau())};
        for (int k = 0; k < 250; ++k) {
            const resultat_edition r = editeur.geste(reseau());
            // A false return means no step was added; the bytes must then still equal the last
            // recorded state, or a change would have escaped the history.
            if (doc.conclure(r)) etats.push_back(octets(reseau()));
            else ASSERT_EQ(octets(reseau()), etats.back()) << "un geste sans pas n'a rien changé";
        }
        // Guards against an empty proof: if nearly all 250 gestures were refused, the loops below
        // would check almost nothing.
        ASSERT_GT(etats.size(), 100u);
        for (std::size_t k = etats.size() - 1; k > 0; --k) {
            const resultat_annulation a = doc.annuler();
            ASSERT_TRUE(a.fait);
            ASSERT_EQ(a.reseau, &doc.reseau());
            ASSERT_EQ(octets(reseau()), etats[k - 1]) << k;
        }
        EXPECT_FALSE(doc.peut_annuler());
        EXPECT_FALSE(doc.modifie()) << "revenu à l'état installé";
        for (std::size_t k = 1; k < etats.size(); ++k) {
            ASSERT_TRUE(doc.retablir().fait);
            ASSERT_EQ(octets(reseau()), etats[k]) << k;
        }
        EXPECT_FALSE(doc.peut_retablir());
        EXPECT_TRUE(doc.modifie());
    }
}

TEST_F(document_neuf, un_geste_refuse_n_enregistre_rien_et_un_geste_sans_effet_marque_seulement) {
    reseau().cellule(3, 3).passage_pietons = 1;
    doc.valider();
    // Read after valider, so the step that records the crossing is not counted in the comparison.
    const int64_t position = doc.pas().position();
    EXPECT_FALSE(doc.conclure(outil_direction(reseau(), 3, 3, NORD)));
    EXPECT_EQ(doc.pas().position(), position);

    doc.enregistre("ville.orw");
    EXPECT_FALSE(doc.modifie());
    // Nothing to erase at (50, 50): no step is added, yet the document becomes modified. The mark
    // and the history position are therefore separate pieces of state.
    EXPECT_FALSE(doc.conclure(outil_effacer_route(reseau(), 50, 50)));
    EXPECT_TRUE(doc.modifie()) << "l'outil marque le document même sans changement";
    EXPECT_EQ(doc.pas().position(), position);
}

TEST_F(document_neuf, revenir_a_l_etat_enregistre_retire_la_marque_et_un_pas_de_direction_est_petit) {
    doc.conclure(outil_direction(reseau(), 5, 5, EST));
    doc.enregistre("ville.orw");
    EXPECT_EQ(doc.nom_fichier(), "ville.orw");
    const std::size_t avant = doc.pas().octets_gardes();
    doc.conclure(outil_direction(reseau(), 6, 5, EST));
    // The cost of one step must stay that of a small difference, not of a copy of the network.
    EXPECT_LT(doc.pas().octets_gardes() - avant, 64u);
    EXPECT_TRUE(doc.modifie());
    // The save was made at position 1. The walk goes 2, 1, 0, 1, 2, and only position 1 is
    // unmodified.
    doc.annuler();
    EXPECT_FALSE(doc.modifie());
    doc.annuler();
    EXPECT_TRUE(doc.modifie()) << "avant l'enregistrement aussi, le réseau diffère du fichier";
    doc.retablir();
    EXPECT_FALSE(doc.modifie());
    doc.retablir();
    EXPECT_TRUE(doc.modifie());
}

TEST_F(document_neuf, l_etat_enregistre_devient_inatteignable_quand_sa_branche_est_oubliee_ou_sur_demande) {
    doc.conclure(outil_direction(reseau(), 5, 5, EST));
    doc.enregistre("ville.orw");
    doc.annuler();
    doc.conclure(outil_direction(reseau(), 9, 9, SUD));  // la branche de l'enregistrement est oubliée
    doc.annuler();
    // Back at position 1 with the same bytes as when saved, but through a new step: the saved
    // state went away with its branch, so neither position nor content may clear the mark.
    doc.conclure(outil_direction(reseau(), 5, 5, EST));  // même position, même réseau, mais rien ne le garantit
    EXPECT_TRUE(doc.modifie());
    doc.annuler();
    doc.retablir();
    EXPECT_TRUE(doc.modifie());

    doc.enregistre("ville.orw");
    doc.conclure(outil_direction(reseau(), 7, 7, EST));
    doc.oublier_enregistrement();
    doc.annuler();
    EXPECT_TRUE(doc.modifie());
}

TEST_F(document_neuf, un_changement_sans_validation_est_annule_le_premier_et_peut_etre_retabli) {
    doc.conclure(outil_direction(reseau(), 5, 5, EST));
    const auto un = octets(reseau());
    reseau().cellule(8, 8).tout_droit = 1;
    const auto deux = octets(reseau());
    // The direct write was never validated, so undo has to capture it before going back; otherwise
    // the redo below could not return it.
    ASSERT_TRUE(doc.annuler().fait);
    EXPECT_EQ(octets(reseau()), un);
    ASSERT_TRUE(doc.retablir().fait);
    EXPECT_EQ(octets(reseau()), deux);
}

TEST_F(document_neuf, annuler_n_applique_pas_les_comptes_maintenus_a_l_ouverture) {
    minimums_ouverture& m = doc.minimums();
    m.maintenus_a_l_ouverture = 1;
    // Both minimums exceed the current counts (30 lights, 3 bus stops), so applying them during
    // undo would show up as 60 and 9.
    m.minimum_feux = 60;
    m.minimum_arrets_bus = 9;
    doc.conclure(outil_direction(reseau(), 5, 5, EST));
    doc.conclure(outil_direction(reseau(), 5, 5, SUD));
    doc.annuler();
    EXPECT_EQ(reseau().nb_feux, 30);
    EXPECT_EQ(reseau().nb_arrets_bus, 3);
    EXPECT_EQ(m.maintenus_a_l_ouverture, 1) << "le réglage reste tel qu'il était";
}

TEST_F(document_neuf, nouveau_et_installer_vident_l_historique_et_la_partie_bloque_tout) {
    doc.conclure(outil_direction(reseau(), 5, 5, EST));
    doc.nouveau();
    EXPECT_FALSE(doc.peut_annuler());
    EXPECT_FALSE(doc.modifie());
    EXPECT_EQ(reseau().nb_feux, 30);
    EXPECT_EQ(reseau().cellule(5, 5).directions, 0);
    // Les durées que la boîte des paramètres montre, données au feu créé avant qu'elle ne s'ouvre.
    EXPECT_EQ(reseau().duree_feu_vert, 5);
    EXPECT_EQ(reseau().duree_feu_orange, 1);
    EXPECT_EQ(reseau().duree_feu_rouge, 5);
    const int32_t n = reseau().creer_feu(5, 5, EST);
    ASSERT_NE(n, 0);
    EXPECT_EQ(reseau().feux[std::size_t(n - 1)].duree_vert, 5);
    EXPECT_EQ(reseau().feux[std::size_t(n - 1)].duree_rouge, 5);

    doc.conclure(outil_direction(reseau(), 5, 5, EST));
    doc.installer(std::make_unique<ormelune>(false), "autre.orw");
    EXPECT_EQ(doc.nom_fichier(), "autre.orw");
    EXPECT_FALSE(doc.peut_annuler());

    // A non-zero turn stands for a game in progress: valider then records no step but still marks
    // the document.
    reseau().tour = 3;
    EXPECT_FALSE(doc.valider());
    EXPECT_TRUE(doc.modifie()) << "un réglage changé pendant une interruption marque le réseau";
    reseau().tour = 0;
    doc.conclure(outil_direction(reseau(), 5, 5, EST));
    reseau().tour = 3;
    reseau().cellule(1, 1).directions = 2;
    EXPECT_FALSE(doc.valider());
    EXPECT_FALSE(doc.peut_annuler());
    EXPECT_FALSE(doc.annuler().fait);
    reseau().tour = 0;
    // The game only suspended undo; the step concluded at turn 0 is still there once the turn
    // returns to 0.
    EXPECT_TRUE(doc.peut_annuler());
}
