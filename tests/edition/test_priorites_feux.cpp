// Décisions des boîtes des priorités et des feux : groupes permis, application avec ses refus,
// chargement et enregistrement d'un feu.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "edition/aides_edition.hpp"
#include "edition/priorites_feux.hpp"
#include "engine/feux.hpp"

using namespace ormelune_core;
using namespace ormelune_edition;
using ormelune_tests::octets;

namespace {

// Un réseau à 30 feux, aucun placé.
std::unique_ptr<ormelune> reseau_a_feux() { return std::make_unique<ormelune>(true); }

// Pose un feu sur la sortie d de (x, y), la sortie comprise ; rend son numéro.
int poser_feu(ormelune& r, int x, int y, int d) {
    // The exit is opened and given the light priority before the light is created, so the cell is
    // consistent once creer_feu returns. The number returned starts at 1, while the feux array
    // starts at 0: light n is feux[n - 1].
    voie& v = r.cellule(x, y);
    v.directions |= bit_direction(d);
    v.priorite_de(d) = PRIORITE_FEU;
    return r.creer_feu(x, y, d);
}

}  // namespace

// Positions 0 to 3 of both arrays stand for North, East, South and West, in the order of the
// direction bits: 2 | 4 opens East and South, hence positions 1 and 2. Empty braces mean four
// false values.
TEST(groupes_priorites, un_groupe_s_active_vers_chaque_sortie_de_la_route_ou_du_tram_sauf_sur_les_cases_fermees) {
    struct cas {
        const char* nom;
        void (*preparer)(ormelune&);
        std::array<bool, 4> actifs;
        std::array<bool, 4> tram;
    };
    const cas CAS[] = {
        {"route vers l'Est et le Sud", [](ormelune& r) { r.cellule(5, 5).directions = 2 | 4; },
         {false, true, true, false}, {}},
        {"voie de tram seule : ses côtés, en bleu marine", [](ormelune& r) { r.cellule(5, 5).voie_tram = 0x01; },
         {true, true, false, false}, {true, true, false, false}},
        {"route et voie de tram", [](ormelune& r) {
             // A cell with both a road and a tram track has no active group, yet the tram flags
             // are still filled in: the two arrays are independent and must be checked separately.
             r.cellule(5, 5).directions = 2;
             r.cellule(5, 5).voie_tram = 0x02;
         }, {}, {true, false, true, false}},
        {"étape", [](ormelune& r) {
             // The road exit alone would make the East group active; the step on the cell closes
             // it. The depot below does the same through its coordinates.
             r.cellule(5, 5).directions = 2;
             r.creer_etape(5, 5);
         }, {}, {}},
        {"dépôt", [](ormelune& r) {
             r.cellule(5, 5).directions = 2;
             r.depot.abscisse = 5;
             r.depot.ordonnee = 5;
         }, {}, {}},
        {"case vide", [](ormelune&) {}, {}, {}},
    };
    for (const cas& c : CAS) {
        SCOPED_TRACE(c.nom);
        // A new network for each row keeps the roads, steps and depot of one case out of the next.
        auto r = reseau_a_feux();
        c.preparer(*r);
        const auto groupes = groupes_priorites(*r, 5, 5);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(groupes[i].actif, c.actifs[i]) << "sortie " << i + 1;
            EXPECT_EQ(groupes[i].tram, c.tram[i]) << "sortie " << i + 1;
        }
    }
}

// Removals come before creations whatever the order of the exits, so that a number released by one
// exit can be reused by another in the same call.
TEST(appliquer_priorites, cree_et_supprime_les_feux_puis_donne_a_la_case_les_quatre_elements) {
    auto r = reseau_a_feux();
    poser_feu(*r, 5, 5, NORD);
    // The | operator promotes its operands to int, hence the explicit conversion back to the width
    // of the field.
    r->cellule(5, 5).directions = uint8_t(r->cellule(5, 5).directions | bit_direction(EST) | bit_direction(SUD));
    // One element per exit, from North to West. North gives up its light, East asks for one, South
    // gets a plain priority; West is not an open exit but its element is stored all the same.
    std::array<int, 4> items{PRIORITE_STOP, PRIORITE_FEU, PRIORITE_CEDEZ, PRIORITE_DROITE};
    const resultat_priorites res = appliquer_priorites(*r, 5, 5, items);
    EXPECT_TRUE(res.refus.empty());
    EXPECT_TRUE(res.feu_supprime);
    const voie& v = r->cellule(5, 5);
    EXPECT_EQ(v.priorite, (std::array<uint8_t, 4>{PRIORITE_STOP, PRIORITE_FEU, PRIORITE_CEDEZ, PRIORITE_DROITE}));
    EXPECT_EQ(v.feu_de(NORD), 0);
    // Le feu 1 libéré au Nord sert aussitôt à l'Est.
    EXPECT_EQ(v.feu_de(EST), 1);
    EXPECT_EQ(r->feux[0].direction, EST);
}

// A refusal concerns one exit only. North cannot lose its light because another light refers to
// it, East cannot get one because none is free, and South still becomes a stop.
TEST(appliquer_priorites, chaque_refus_remet_son_element_et_les_autres_sorties_s_appliquent) {
    auto r = reseau_a_feux();
    const int nord = poser_feu(*r, 5, 5, NORD);
    r->cellule(5, 5).directions = uint8_t(r->cellule(5, 5).directions | bit_direction(EST) | bit_direction(SUD));
    // Les feux 2 à 30 ailleurs ; le 7 veut que le feu Nord soit rouge.
    for (int i = 1; i < 30; ++i) poser_feu(*r, 20 + i, 30, EST);
    // Index 6 is light 7. This reference is what blocks the removal, and since light 1 is not
    // released, East finds no number either.
    ajouter_feu_rouge_requis(r->feux[6], nord);
    std::array<int, 4> items{PRIORITE_DROITE, PRIORITE_FEU, PRIORITE_STOP, PRIORITE_DROITE};
    const resultat_priorites res = appliquer_priorites(*r, 5, 5, items);
    EXPECT_EQ(res.refus,
              "Le feu Nord ne peut être supprimé : le feu n°7 (26,30) y fait référence.\n"
              "Le feu Est ne peut être ajouté : il y a déjà 30 feux.\n");
    EXPECT_FALSE(res.feu_supprime);
    // The array is passed by reference and corrected in place: North returns to the light and East
    // to its former priority, so the caller can show what was really applied.
    EXPECT_EQ(items, (std::array<int, 4>{PRIORITE_FEU, PRIORITE_DROITE, PRIORITE_STOP, PRIORITE_DROITE}));
    const voie& v = r->cellule(5, 5);
    EXPECT_EQ(v.priorite, (std::array<uint8_t, 4>{PRIORITE_FEU, PRIORITE_DROITE, PRIORITE_STOP, PRIORITE_DROITE}));
    EXPECT_EQ(v.feu_de(NORD), nord);
}

// The result is the number of a light that refers to the target, or 0 when there is none. Light 3
// is found first through its next greens; once light 2 requires the target to be red, light 2 is
// returned instead.
TEST(feu_referent, cherche_les_feux_places_dans_l_ordre_des_numeros_rouges_requis_puis_prochains_verts) {
    auto r = reseau_a_feux();
    const int cible = poser_feu(*r, 1, 1, NORD);
    const int a = poser_feu(*r, 2, 1, NORD);
    const int b = poser_feu(*r, 3, 1, NORD);
    EXPECT_EQ(feu_referent(*r, cible), 0);
    ajouter_prochain_vert(r->feux[std::size_t(b - 1)], cible);
    EXPECT_EQ(feu_referent(*r, cible), b);
    ajouter_feu_rouge_requis(r->feux[std::size_t(a - 1)], cible);
    EXPECT_EQ(feu_referent(*r, cible), a);
    // Un feu qui n'est pas placé ne compte pas.
    r->feux[std::size_t(a - 1)].abscisse = -1;
    EXPECT_EQ(feu_referent(*r, cible), b);
}

// The cell has the light priority but no light number, and loading the light is what creates it.
// The new light takes the network's green duration, 7 here, so that value is set before the call.
TEST(charger_feu, cree_le_feu_d_une_sortie_au_feu_sans_numero_quand_il_en_reste_un) {
    auto r = reseau_a_feux();
    r->duree_feu_vert = 7;
    voie& v = r->cellule(4, 4);
    v.directions = bit_direction(SUD);
    v.priorite_de(SUD) = PRIORITE_FEU;
    bool cree = false;
    const int n = charger_feu(*r, 4, 4, SUD, cree);
    EXPECT_TRUE(cree);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(v.feu_de(SUD), 1);
    EXPECT_EQ(r->feux[0].duree_vert, 7);
    // The second call finds the number already on the exit. It must also set cree back to false,
    // since the variable still holds true from the first call.
    EXPECT_EQ(charger_feu(*r, 4, 4, SUD, cree), 1);
    EXPECT_FALSE(cree);

    // With no lights at all and the number cleared from the exit, creation is impossible: the
    // result is 0, and the network must remain identical to the byte.
    r->redimensionner_feux(0);
    v.feu_de(SUD) = 0;
    const auto avant = octets(*r);
    EXPECT_EQ(charger_feu(*r, 4, 4, SUD, cree), 0);
    EXPECT_FALSE(cree);
    EXPECT_EQ(octets(*r), avant);
}

// Saving takes the light's number together with its cell and exit, which lets it notice that the
// light is no longer there. The settings are read back through reglages_du_feu to check the round
// trip.
TEST(enregistrer_feu, ecrit_les_reglages_et_les_listes_et_refuse_un_feu_qui_a_quitte_sa_sortie) {
    auto r = reseau_a_feux();
    const int n = poser_feu(*r, 4, 4, EST);
    reglages_feu g;
    g.etat = FEU_ROUGE;
    g.type_demande_vert = 1;
    g.vert_demande = 1;
    g.type_passage_rouge = 1;
    g.duree_vert = 12;
    g.duree_rouge = 34;
    // The numbers are deliberately out of order: the list must come back as 3 then 2, not sorted.
    g.prochains_verts = {3, 2};
    g.feux_rouges_requis = {5};
    ASSERT_TRUE(enregistrer_feu(*r, n, 4, 4, EST, g));
    const feu& f = r->feux[std::size_t(n - 1)];
    EXPECT_EQ(f.nb_prochains_verts, 2);
    EXPECT_EQ(f.nb_feux_rouges_requis, 1);
    const reglages_feu relu = reglages_du_feu(f);
    EXPECT_EQ(relu.prochains_verts, g.prochains_verts);
    EXPECT_EQ(relu.feux_rouges_requis, g.feux_rouges_requis);
    // std::tie compares the seven plain fields at once, including rouge_demande, which was left at
    // its default; the two lists are compared just above.
    EXPECT_EQ(std::tie(relu.etat, relu.type_demande_vert, relu.vert_demande, relu.type_passage_rouge, relu.rouge_demande,
                       relu.duree_vert, relu.duree_rouge),
              std::tie(g.etat, g.type_demande_vert, g.vert_demande, g.type_passage_rouge, g.rouge_demande,
                       g.duree_vert, g.duree_rouge));

    // Le feu supprimé pendant que la boîte était ouverte ne reçoit rien.
    r->supprimer_feu(n - 1);
    const auto avant = octets(*r);
    EXPECT_FALSE(enregistrer_feu(*r, n, 4, 4, EST, g));
    EXPECT_EQ(octets(*r), avant);
}

TEST(demandes_selon_etat, un_feu_vert_ne_peut_que_recevoir_le_rouge_et_un_feu_rouge_que_demander_le_vert) {
    struct cas {
        int etat;
        // The four values are, in order: green request available, red request available, untick
        // green, untick red. A request that makes no sense in the current state is both disabled
        // and unticked for green and red lights; inactive and orange lights disable both without
        // unticking either.
        cases_demandes attendu;
    };
    const cas CAS[] = {
        {FEU_INACTIF, {false, false, false, false}},
        {FEU_VERT, {false, true, true, false}},
        {FEU_ORANGE, {false, false, false, false}},
        {FEU_ROUGE, {true, false, false, true}},
    };
    for (const cas& c : CAS) {
        SCOPED_TRACE(c.etat);
        const cases_demandes d = demandes_selon_etat(c.etat);
        EXPECT_EQ(d.vert_actif, c.attendu.vert_actif);
        EXPECT_EQ(d.rouge_actif, c.attendu.rouge_actif);
        EXPECT_EQ(d.decocher_vert, c.attendu.decocher_vert);
        EXPECT_EQ(d.decocher_rouge, c.attendu.decocher_rouge);
    }
}
