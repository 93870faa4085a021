// La petite ville redessinée à la main avec les outils, comme le ferait un utilisateur : le
// réseau obtenu est celui du fichier livré, il se valide et roule ; l'annuler pas à pas ramène
// au réseau vide et le rétablir redonne le fichier.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <vector>

#include "commun/reseaux_de_test.hpp"
#include "edition/aides_edition.hpp"
#include "edition/carrefours.hpp"
#include "edition/document.hpp"
#include "edition/outils_case.hpp"
#include "edition/outils_selection.hpp"
#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "engine/validation.hpp"

using namespace ormelune_core;
using namespace ormelune_edition;
using ormelune_tests::octets;

namespace {

std::vector<uint8_t> fichier_livre() {
    std::ifstream f(ormelune_tests::chemin_source("examples/petite-ville.orw"), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Trois avenues sur trois : chaque croisement a un cœur de 2 × 2 cases dont (X, Y) est le coin
// haut gauche ; les avenues roulent à droite.
constexpr std::array<int, 3> X{30, 48, 66};
constexpr std::array<int, 3> Y{16, 30, 44};

// Ce que ferait la boîte des priorités sur la sortie d'une case.
void priorite(ormelune& r, int x, int y, int d, uint8_t valeur) { r.cellule(x, y).priorite_de(d) = valeur; }

class dessin : public testing::Test {
protected:
    void SetUp() override { doc.nouveau(); }
    ormelune& r() { return doc.reseau(); }
    void geste(const resultat_edition& res) { doc.conclure(res); }
    void carrefour(const selection& s, int tag) {
        ormelune_tests::questions_ecrites q{reponse::oui};
        const resultat_carrefour res = construire_carrefour(r(), s, tag, q);
        ASSERT_EQ(res.tag, tag);
        geste(res.edition);
    }

    void dessiner() {
        // La boîte des paramètres : 4 feux, 6 étapes et ses durées par défaut.
        r().redimensionner_feux(4);
        r().redimensionner_etapes(6);
        r().duree_feu_vert = 5;
        r().duree_feu_orange = 1;
        r().duree_feu_rouge = 5;
        doc.valider();

        // Les cœurs des croisements, chacun un petit périphérique.
        for (int x : X)
            for (int y : Y) geste(peripherique(r(), {x, y, x + 1, y + 1, x, y}, sens_peripherique::antihoraire));
        // Les avenues à deux voies, tirées d'un cœur au suivant depuis leur coin en bas à gauche.
        for (int y : Y)
            for (int i = 0; i < 2; ++i) {
                const int l = X[std::size_t(i)] + 1, d = X[std::size_t(i + 1)];
                geste(segment_route(r(), {l, y, d, y + 1, l, y + 1}));
            }
        for (int x : X)
            for (int j = 0; j < 2; ++j) {
                const int h = Y[std::size_t(j)] + 1, b = Y[std::size_t(j + 1)];
                geste(segment_route(r(), {x, h, x + 1, b, x, h}));
            }

        // Les croisements en T : cédez-le-passage du générateur, changés en stops sur l'avenue du milieu.
        carrefour({X[1] - 1, Y[0], X[1] + 2, Y[0] + 2, X[1] - 1, Y[0]}, 4321);
        carrefour({X[1] - 1, Y[2] - 1, X[1] + 2, Y[2] + 1, X[1] - 1, Y[2] - 1}, 4311);
        carrefour({X[0], Y[1] - 1, X[0] + 2, Y[1] + 2, X[0], Y[1] - 1}, 3411);
        carrefour({X[2] - 1, Y[1] - 1, X[2] + 1, Y[1] + 2, X[2] - 1, Y[1] - 1}, 3421);
        for (const auto& [x, y, d] : {std::array{X[0], Y[1] - 1, SUD}, {X[0] + 2, Y[1], OUEST}, {X[0] + 1, Y[1] + 2, NORD},
                                      {X[2], Y[1] - 1, SUD}, {X[2] - 1, Y[1] + 1, EST}, {X[2] + 1, Y[1] + 2, NORD}})
            priorite(r(), x, y, d, PRIORITE_STOP);
        // Les coins, à la main.
        for (const auto& [x, y, d] : {std::array{X[0] + 2, Y[0], OUEST}, {X[0] + 1, Y[0] + 2, NORD}, {X[2] + 1, Y[0] + 2, NORD},
                                      {X[2] - 1, Y[0] + 1, EST}, {X[0], Y[2] - 1, SUD}, {X[0] + 2, Y[2], OUEST},
                                      {X[2], Y[2] - 1, SUD}, {X[2] - 1, Y[2] + 1, EST}})
            priorite(r(), x, y, d, PRIORITE_CEDEZ);
        doc.valider();

        // Le croisement à feux du centre, le Nord et le Sud au rouge ; la boîte des feux leur fait
        // ensuite demander le vert dès qu'ils sont rouges.
        carrefour({X[1] - 1, Y[1] - 1, X[1] + 2, Y[1] + 2, X[1] - 1, Y[1] - 1}, 4402);
        for (feu& f : r().feux) f.type_demande_vert = 1;
        doc.valider();

        for (const point p : {point{30, 22}, {67, 24}, {40, 17}, {58, 16}, {56, 45}, {38, 44}}) {
            const resultat_edition res = outil_etape(r(), p.colonne, p.ligne);
            ASSERT_TRUE(res.modifie) << *res.texte_etat;
            geste(res);
        }
        for (const point p : {point{48, 37}, {49, 37}, {40, 30}, {40, 31}, {57, 30}, {57, 31}, {30, 38}, {31, 38}})
            geste(outil_passage_pietons(r(), p.colonne, p.ligne));
    }

    document doc;
};

}  // namespace

TEST_F(dessin, la_petite_ville_dessinee_avec_les_outils_est_celle_du_fichier_livre) {
    const auto depart = octets(r());
    dessiner();
    const auto dessinee = octets(r());
    EXPECT_TRUE(dessinee == fichier_livre());

    // Tout annuler ramène au réseau neuf, tout rétablir redonne la ville.
    while (doc.peut_annuler()) ASSERT_TRUE(doc.annuler().fait);
    EXPECT_EQ(octets(r()), depart);
    EXPECT_FALSE(doc.modifie());
    while (doc.peut_retablir()) ASSERT_TRUE(doc.retablir().fait);
    EXPECT_TRUE(octets(r()) == dessinee);
}

TEST_F(dessin, la_petite_ville_dessinee_se_valide_et_roule) {
    dessiner();
    const resultat_validation v = verifier_reseau(r());
    ASSERT_TRUE(v.correct) << v.message;
    const resultat_demarrage d = preparer_partie(r());
    ASSERT_TRUE(d.reussi) << d.texte_etat << " / " << d.message.texte;
    ASSERT_TRUE(commencer_historique(r()).reussi);
    int tours = 0;
    while (r().nb_arrives < r().nb_vehicules && tours++ < 2000) executer_tour(r());
    EXPECT_EQ(r().nb_arrives, r().nb_vehicules) << "après " << tours << " tours";
}
