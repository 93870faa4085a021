// Le contrôle d'intégrité : textes exacts, ordre des messages, feux qui se citent, données hostiles.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "commun/reseaux_de_test.hpp"
#include "files/integrite.hpp"

using namespace ormelune_core;

namespace {

using ormelune_tests::reseau_propre;

// Feu numéro n placé hors de toute case, pour ne le voir contrôlé que depuis la liste des feux.
feu& feu_n(ormelune& r, int n) { return r.feux[std::size_t(n - 1)]; }

// Puts light n at column (n - 1) % NB_COLONNES of row 0, so light 2 sits at (1,0) and light 3 at
// (2,0), the coordinates found in the expected prefixes. The modulo keeps the column on the grid
// when there are more lights than columns.
void placer_feux_hors_cases(ormelune& r, int nombre) {
    r.redimensionner_feux(nombre);
    for (int n = 1; n <= nombre; ++n) r.placer_feu(feu_n(r, n), (n - 1) % NB_COLONNES, 0, NORD);
}

// The check marks lights while it walks the citations, so a mark left behind would hide a light
// from the next run. The tests call this afterwards to see that every mark is back to 0.
bool aucune_marque(const ormelune& r) {
    for (const feu& f : r.feux)
        if (f.marque_verification != 0) return false;
    return true;
}

// Feu à la sortie Nord de la case (3,4), comme le pose l'éditeur.
void poser_feu_nord(ormelune& r, int colonne = 3, int ligne = 4, int direction = NORD) {
    r.creer_feu(colonne, ligne, direction);
    // The exit must carry the light priority as well as the light number; with the number alone
    // the check answers "priorité différente de Feu", as one case of the cell table shows.
    r.cellule(colonne, ligne).priorite_de(direction) = PRIORITE_FEU;
}

// One row of a table test: a change applied to a fresh clean network, and the whole text the check
// must then return. An empty expected text means the change must be accepted.
struct cas_integrite {
    const char* nom;
    std::function<void(ormelune&)> modifier;
    std::string attendu;
};

}  // namespace

TEST(integrite, un_reseau_propre_ne_produit_aucun_message_et_le_reseau_neuf_chaque_defaut_attendu) {
    EXPECT_EQ(verifier_integrite(*reseau_propre()), "");

    // Réseau neuf avec éléments : 30 feux, 4 étapes, 120 véhicules et 30 piétons, tous hors grille.
    ormelune neuf(true);
    // The expected text is built in the order of the check: lights, steps, vehicles, pedestrians.
    // Within one element the messages also keep a fixed order, abscissa, then ordinate, then
    // direction.
    std::string attendu;
    for (int k = 1; k <= 30; ++k) {
        const std::string p = "Feu n°" + std::to_string(k);
        attendu += p + ": abscisse incorrecte (-1)\n" + p + ": ordonnée incorrecte (-1)\n" + p +
                   ": direction incorrecte (0)\n";
    }
    // Unlike the lights, steps carry their coordinates in the prefix, so the bad value -1 appears
    // both there and in the message.
    for (int k = 1; k <= 4; ++k) {
        const std::string p = "Etape n°" + std::to_string(k) + " (-1,-1)";
        attendu += p + ": abscisse incorrecte (-1)\n" + p + ": ordonnée incorrecte (-1)\n";
    }
    // Vehicles at (-1,-1) raise no position message, since being off the grid is accepted for
    // them. Their only faults here are the two step numbers left at 0, as numbering starts at 1.
    for (int k = 1; k <= 120; ++k) {
        const std::string p = "Véhicule n°" + std::to_string(k) + " (-1,-1)";
        attendu += p + ": numéro d'étape de départ incorrect (0)\n" + p + ": numéro d'étape d'arrivée incorrect (0)\n";
    }
    for (int k = 1; k <= 30; ++k) {
        const std::string p = "Piéton n°" + std::to_string(k) + " (-1,-1)";
        attendu += p + ": abscisse incorrecte (-1)\n" + p + ": ordonnée incorrecte (-1)\n" + p +
                   ": direction incorrecte (0)\n";
    }
    const std::string texte = verifier_integrite(neuf);
    const std::string premier_feu =
        "Feu n°1: abscisse incorrecte (-1)\nFeu n°1: ordonnée incorrecte (-1)\nFeu n°1: direction incorrecte (0)\n";
    // Comparing the first three lines separately gives a short failure message when the very start
    // is wrong; the full comparison still runs, because EXPECT does not stop the test.
    EXPECT_EQ(texte.substr(0, premier_feu.size()), premier_feu);
    EXPECT_EQ(texte, attendu);
}

TEST(integrite, chaque_defaut_donne_son_texte_exact_avec_le_prefixe_de_l_element) {
    // Places four steps side by side at (0,1) to (3,1), so that they raise no position message and
    // the vehicle count is the only thing a case can upset.
    auto quatre_etapes = [](ormelune& r) {
        r.redimensionner_etapes(4);
        for (int k = 0; k < 4; ++k) r.creer_etape(k, 1);
    };
    auto un_vehicule = [](ormelune& r) {
        r.redimensionner_vehicules(1);
        // Set after the resize so that the count is 120 whatever the resize left there. The steps
        // 1 and 2 given below replace the 0 that would add two messages to every vehicle case.
        r.nb_vehicules = 120;
        r.vehicules[0].etape_depart = 1;
        r.vehicules[0].etape_arrivee = 2;
    };
    const cas_integrite cas[] = {
        {"120 véhicules pour 4 étapes : équilibré", [&](ormelune& r) { quatre_etapes(r); }, ""},
        {"100 véhicules pour 4 étapes", [&](ormelune& r) { quatre_etapes(r); r.nb_vehicules = 100; },
         "Le nombre de véhicules ne permet pas une simulation équilibrée (100)\n"},
        {"999 véhicules pour 4 étapes", [&](ormelune& r) { quatre_etapes(r); r.nb_vehicules = 999; },
         "Le nombre de véhicules ne permet pas une simulation équilibrée (999)\n"},
        {"1000 véhicules jamais déséquilibrés", [&](ormelune& r) { quatre_etapes(r); r.nb_vehicules = 1000; }, ""},
        {"aucun véhicule", [](ormelune& r) { r.nb_vehicules = 0; }, "Le nombre de véhicules est incorrect (0)\n"},
        {"une seule étape",
         [](ormelune& r) { r.redimensionner_etapes(1); r.creer_etape(0, 0); },
         "Le nombre d'étapes est incorrect (1)\nLe nombre de véhicules ne permet pas une simulation équilibrée (120)\n"},
        {"durée du rouge négative", [](ormelune& r) { r.duree_feu_rouge = -1; },
         "La durée du feu rouge par défaut est incorrecte (-1)\n"},
        {"attente négative, texte sans valeur", [](ormelune& r) { r.attente_avant_choix = -3; },
         "La durée d'attente maximale d'un véhicule est incorrecte\n"},
        {"octet de 200 lu -56", [](ormelune& r) { r.type_statistique = 200; }, "Le type de statistique est incorrect (-56)\n"},
        {"détection des passages jusqu'à 6 cases", [](ormelune& r) { r.nb_cases_max_passage_pietons = 6; },
         "Le nombre de case maximum pour la détection de passage piétons est incorrect (6)\n"},
        {"paramètres dans l'ordre",
         [](ormelune& r) { r.nb_lignes_tram = -1; r.nb_vitesses = 4; r.duree_feu_vert = -2; },
         "La durée du feu vert par défaut est incorrecte (-2)\nLe nombre de vitesses est incorrecte (4)\n"
         "Le nombre de lignes de tram est incorrect (-1)\n"},
        {"priorité d'une sortie à 200", [](ormelune& r) { r.cellule(3, 4).priorite_de(EST) = 200; },
         "Case (3,4) (Est): priorité incorrecte (-56)\n"},
        {"masque de sorties à 16", [](ormelune& r) { r.cellule(0, 1).directions = 16; },
         "Case (0,1): directions possibles incorrectes (16)\n"},
        {"cases colonne par colonne",
         [](ormelune& r) { r.cellule(1, 0).directions = 20; r.cellule(0, 62).directions = 30; },
         "Case (0,62): directions possibles incorrectes (30)\nCase (1,0): directions possibles incorrectes (20)\n"},
        {"coordonnées de case corrompues", [](ormelune& r) { r.cellule(5, 5).abscisse = 99; },
         "Case (99,5): abscisse incorrecte (99)\n"},
        {"étape non placée",
         [](ormelune& r) { r.supprimer_etape(1); },
         "Etape n°2 (-1,-1): abscisse incorrecte (-1)\nEtape n°2 (-1,-1): ordonnée incorrecte (-1)\n"},
        {"véhicule : direction 200",
         [&](ormelune& r) { un_vehicule(r); r.vehicules[0].direction = 200; },
         "Véhicule n°1 (-1,-1): direction incorrecte (-56)\n"},
        {"véhicule sans étape d'arrivée",
         [&](ormelune& r) { un_vehicule(r); r.vehicules[0].etape_arrivee = 0; r.vehicules[0].abscisse = 7; r.vehicules[0].ordonnee = 8; },
         "Véhicule n°1 (7,8): numéro d'étape d'arrivée incorrect (0)\n"},
        {"piéton : demi-case 2",
         [](ormelune& r) {
             r.redimensionner_pietons(1);
             pieton& p = r.pietons[0];
             // Position and direction are made valid first, because a new pedestrian would add its
             // own three messages. Only the half-cell value 2 remains wrong.
             p.abscisse = 2; p.ordonnee = 3; p.direction = SUD; p.demi_case = 2;
         },
         "Piéton n°1 (2,3): valeur ½ case incorrecte (2)\n"},
        {"bus sur la ligne 9", [](ormelune& r) { r.redimensionner_bus(1); r.les_bus[0].num_ligne = 9; }, ""},
        {"bus sur la ligne 10", [](ormelune& r) { r.redimensionner_bus(1); r.les_bus[0].num_ligne = 10; },
         "Bus n°1 (-1,-1): numéro de ligne de bus incorrect (10)\n"},
        {"tram dirigé à 5", [](ormelune& r) { r.redimensionner_trams(1); r.trams[0].direction = 5; },
         "Tram n°1 (-1,-1): direction incorrecte (5)\n"},
        {"ligne qui cite l'arrêt 0",
         [](ormelune& r) { r.lignes_bus[0].nb_arrets = 1; r.lignes_bus[0].arrets[0] = 0; }, ""},
        {"ligne qui cite un arrêt au-delà de nb_arrets_bus",
         [](ormelune& r) {
             r.redimensionner_arrets_bus(2);
             r.lignes_bus[1].nb_arrets = 2; r.lignes_bus[1].arrets = {2, 3};
         },
         "Ligne de bus n°2: numéro du 2° arrêt de bus incorrect (3)\n"},
        {"ligne de tram de 10 arrêts", [](ormelune& r) { r.lignes_tram[8].nb_arrets = 10; },
         "Ligne de tram n°9: nombre d'arrêts de tram incorrect (10)\n"},
        {"arrêt : ligne 12 desservie",
         [](ormelune& r) {
             r.redimensionner_arrets_bus(1);
             ajouter_ligne_arret(r.arrets_bus[0], 1);
             r.arrets_bus[0].lignes[0] = 12;
         },
         "Arrêt de bus n°1 (-1,-1): numéro de la 1° ligne de bus incorrect (12)\n"},
        // Seules les entrées dont l'octet dessert_ligne de même rang est levé sont contrôlées,
        // bien que dessert_ligne soit indexé par numéro de ligne.
        {"arrêt : ligne 3 enregistrée en tête, octet levé au rang 3",
         [](ormelune& r) {
             r.redimensionner_arrets_bus(1);
             ajouter_ligne_arret(r.arrets_bus[0], 3);
             r.arrets_bus[0].lignes[0] = 12;
         },
         ""},
        {"arrêt : entrée hors bornes sans octet levé au même rang",
         [](ormelune& r) {
             r.redimensionner_arrets_tram(1);
             arret& a = r.arrets_tram[0];
             // Both entries are out of range but only the byte at index 1 is raised: 12 at index 0
             // is passed over, and 13 is reported as the second line.
             a.nb_lignes = 2; a.lignes = {12, 13}; a.dessert_ligne[1] = 1;
         },
         "Arrêt de tram n°1 (-1,-1): numéro de la 2° ligne de tram incorrect (13)\n"},
        {"arrêt : 10 lignes", [](ormelune& r) { r.redimensionner_arrets_tram(1); r.arrets_tram[0].nb_lignes = 10; },
         "Arrêt de tram n°1 (-1,-1): nombre de lignes de tram incorrect (10)\n"},
        {"dépôt hors grille", [](ormelune& r) { placer_depot(r.depot, 4, 63); },
         "Dépot bus : : ordonnée incorrecte (63)\n"},
    };
    for (const cas_integrite& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new network for every row, so that one change cannot leak into the next expected text.
        auto r = reseau_propre();
        c.modifier(*r);
        EXPECT_EQ(verifier_integrite(*r), c.attendu);
    }
}

TEST(integrite, les_feux_des_cases_sont_controles_sur_leur_sortie) {
    // A light standing on a cell exit is met twice, from its cell and then from the list of
    // lights, so a fault of its own appears under two prefixes. Faults of the link between cell
    // and light, such as a wrong number, priority or position, are reported once, from the cell.
    const cas_integrite cas[] = {
        {"feu numéro nb_feux bien placé",
         [](ormelune& r) { r.redimensionner_feux(2); poser_feu_nord(r, 0, 0); poser_feu_nord(r); }, ""},
        {"numéro nb_feux + 1 au Nord",
         [](ormelune& r) { r.redimensionner_feux(2); poser_feu_nord(r, 0, 0); poser_feu_nord(r); r.cellule(3, 4).feu_de(NORD) = 3; },
         "Case (3,4): numéro de feu Nord incorrect (3)\n"},
        {"numéro négatif à l'Ouest",
         [](ormelune& r) { r.cellule(3, 4).feu_de(OUEST) = -2; r.cellule(3, 4).priorite_de(OUEST) = PRIORITE_FEU; },
         "Case (3,4): numéro de feu Ouest incorrect (-2)\n"},
        {"feu sur une sortie sans priorité Feu",
         [](ormelune& r) { r.redimensionner_feux(1); r.creer_feu(3, 4, SUD); },
         "Case (3,4): numéro de feu Sud mais priorité différente de Feu (0)\n"},
        {"feu placé ailleurs que sa case",
         [](ormelune& r) { r.redimensionner_feux(1); poser_feu_nord(r); r.feux[0].abscisse = 5; },
         "Case (3,4): coordonnées du feu Nord (5,4) différentes des coordonnées de la case\n"},
        {"défaut du feu vu depuis sa case puis depuis la liste",
         [](ormelune& r) { r.redimensionner_feux(1); poser_feu_nord(r, 3, 4, EST); r.feux[0].etat = 200; },
         "Case (3,4) Feu Est: état incorrect (-56)\nFeu n°1: état incorrect (-56)\n"},
        {"demande de vert d'un feu vert, de rouge d'un feu rouge",
         [](ormelune& r) {
             placer_feux_hors_cases(r, 2);
             // State 1 is green and 3 is red here. Light 1 asks for green while not red, light 2
             // has red requested while not green, and its request type 2 is out of range; that
             // last message comes before the one on the red request.
             r.feux[0].etat = 1; r.feux[0].vert_demande = 1;
             r.feux[1].etat = 3; r.feux[1].rouge_demande = 1; r.feux[1].type_demande_vert = 2;
         },
         "Feu n°1: demande le vert alors qu'il n'est pas rouge\n"
         "Feu n°2: type de demande du vert incorrect (2)\nFeu n°2: le rouge est demandé alors qu'il n'est pas vert\n"},
        {"liste : compte au-delà de nb_feux puis numéro 0",
         [](ormelune& r) {
             placer_feux_hors_cases(r, 1);
             // With a single light, a count of 2 exceeds nb_feux: the count is reported and the
             // entries are not examined. The check then goes on to the second list, where number 0
             // is reported at rank 1.
             r.feux[0].nb_prochains_verts = 2; r.feux[0].prochains_verts = {1, 1};
             ajouter_feu_rouge_requis(r.feux[0], 0);
         },
         "Feu n°1: nombre des prochains feux verts incorrect (2)\nFeu n°1: numéro du 1° feu devant être rouge incorrect (0)\n"},
    };
    for (const cas_integrite& c : cas) {
        SCOPED_TRACE(c.nom);
        auto r = reseau_propre();
        c.modifier(*r);
        EXPECT_EQ(verifier_integrite(*r), c.attendu);
        EXPECT_TRUE(aucune_marque(*r));
    }
}

// Chaque feu cité est contrôlé dans la foulée, avant la fin du contrôle de celui qui le cite.
TEST(integrite, les_feux_cites_sont_controles_en_profondeur_dans_l_ordre_de_la_descente) {
    auto r = reseau_propre();
    placer_feux_hors_cases(*r, 3);
    // The citations form a small graph without cycles: 1 cites 2 then 3 as next greens and 3 again
    // as a required red, and 2 cites 3. Light 3 is therefore reached by three paths from light 1.
    ajouter_prochain_vert(feu_n(*r, 1), 2);
    ajouter_prochain_vert(feu_n(*r, 1), 3);
    ajouter_feu_rouge_requis(feu_n(*r, 1), 3);
    ajouter_prochain_vert(feu_n(*r, 2), 3);
    // The state fault is written when the check of a light begins and the red passage fault when
    // it ends. Together they bracket whatever was written for the cited lights, which makes the
    // nesting visible in the text.
    for (feu& f : r->feux) {
        f.etat = 9;
        f.type_passage_rouge = 5;
    }
    auto controle = [](const std::string& p) { return p + ": état incorrect (9)\n"; };
    auto fin = [](const std::string& p) { return p + ": type de passage au rouge incorrect (5)\n"; };
    // The prefix of a cited light names just the last link, not the whole path, and ends with a
    // line break. Light 3 reached through 2 is thus "1°", while reached directly from 1 it is
    // "2°".
    const std::string q = "1° prochain feu vert [n°2, (1,0)]\n";
    const std::string q3 = "1° prochain feu vert [n°3, (2,0)]\n";
    const std::string s = "2° prochain feu vert [n°3, (2,0)]\n";
    const std::string t = "1° feu devant être rouge [n°3, (2,0)]\n";
    // From light 1: open 1, open 2, open and close 3, close 2, then 3 as second green, 3 as
    // required red, and close 1. Lights 2 and 3 are then taken again from the list, since having
    // been visited earlier does not exempt them.
    const std::string attendu = controle("Feu n°1") + controle(q) + controle(q3) + fin(q3) + fin(q) + controle(s) +
                                fin(s) + controle(t) + fin(t) + fin("Feu n°1") +
                                controle("Feu n°2") + controle(q3) + fin(q3) + fin("Feu n°2") +
                                controle("Feu n°3") + fin("Feu n°3");
    EXPECT_EQ(verifier_integrite(*r), attendu);
    EXPECT_TRUE(aucune_marque(*r));
}

namespace {

// La descente telle qu'on l'écrirait récursivement, réduite aux défauts que tirent les réseaux
// aléatoires ci-dessous : l'oracle du contrôle par pile explicite.
void controle_recursif(ormelune& r, std::size_t i, const std::string& p, std::string& t) {
    // These three tables are indexed by the list being read: 0 for the next greens, 1 for the
    // required reds.
    static const char* const noms_compte[] = {": nombre des prochains feux verts incorrect (",
                                             ": nombre des feux devant être rouge incorrect ("};
    static const char* const noms_numero[] = {"° prochain feu vert incorrect (", "° feu devant être rouge incorrect ("};
    static const char* const noms_prefixe[] = {"° prochain feu vert [n°", "° feu devant être rouge [n°"};
    feu& f = r.feux[i];
    if (f.etat > 3) t += p + ": état incorrect (" + std::to_string(f.etat) + ")\n";
    // The mark means that the light is on the current path, not that it has been seen once. It
    // must be set before the lists are read, otherwise two lights citing each other would recurse
    // without end.
    f.marque_verification = 1;
    for (int liste = 0; liste < 2; ++liste) {
        const int compte = liste == 0 ? f.nb_prochains_verts : f.nb_feux_rouges_requis;
        const std::vector<int32_t>& numeros = liste == 0 ? f.prochains_verts : f.feux_rouges_requis;
        // A count out of bounds gives one message and the list is skipped. This also protects the
        // indexing below, which relies on the list holding at least as many entries as the count
        // says.
        if (compte < 0 || compte > r.nb_feux) {
            t += p + noms_compte[liste] + std::to_string(compte) + ")\n";
            continue;
        }
        for (int k = 1; k <= compte; ++k) {
            const int n = numeros[std::size_t(k - 1)];
            if (n < 1 || n > r.nb_feux) {
                t += p + ": numéro du " + std::to_string(k) + noms_numero[liste] + std::to_string(n) + ")\n";
            } else if (r.feux[std::size_t(n - 1)].marque_verification == 0) {
                // Reached only for a valid number whose light is not on the current path; a
                // citation back to a light on the path is dropped without a message.
                const feu& g = r.feux[std::size_t(n - 1)];
                controle_recursif(r, std::size_t(n - 1),
                                  std::to_string(k) + noms_prefixe[liste] + std::to_string(n) + ", (" +
                                      std::to_string(g.abscisse) + "," + std::to_string(g.ordonnee) + ")]\n",
                                  t);
            }
        }
    }
    // Lowered on the way out so that another branch can check this light again under its own
    // prefix. It also leaves all marks at 0 for the run of the real check on the same network.
    f.marque_verification = 0;
    if (f.type_passage_rouge > 1) t += p + ": type de passage au rouge incorrect (" + std::to_string(f.type_passage_rouge) + ")\n";
}

}  // namespace

TEST(integrite, la_pile_explicite_rend_les_messages_de_la_descente_recursive) {
    // A fixed seed replays the same 400 networks. The output of mt19937 is set by the standard,
    // and the plain modulo avoids the standard distributions, whose results vary between
    // libraries.
    std::mt19937 alea(20240611);
    // The maximum is included: tirage(7) gives 0 to 7, hence 1 to 8 lights per network, and
    // tirage(5) == 0 is true about once in six draws.
    auto tirage = [&](int maximum) { return int(alea() % unsigned(maximum + 1)); };
    for (int essai = 0; essai < 400; ++essai) {
        SCOPED_TRACE(essai);
        auto r = reseau_propre();
        const int nombre = 1 + tirage(7);
        placer_feux_hors_cases(*r, nombre);
        for (feu& f : r->feux) {
            if (tirage(5) == 0) f.etat = 9;
            if (tirage(5) == 0) f.type_passage_rouge = 5;
            for (int liste = 0; liste < 2; ++liste) {
                // Up to four entries per list, so with fewer than four lights the count itself can
                // exceed nb_feux and exercise the count message.
                const int entrees = tirage(4);
                for (int k = 0; k < entrees; ++k) {
                    const int n = tirage(12) == 0 ? nombre + 1 : tirage(nombre);  // 0 et nombre + 1 hors bornes
                    liste == 0 ? ajouter_prochain_vert(f, n) : ajouter_feu_rouge_requis(f, n);
                }
            }
            // The count is raised without adding entries. As nombre + 1 exceeds nb_feux, both
            // versions must report it and skip the list, so the recursive one never reads past the
            // end.
            if (tirage(20) == 0) f.nb_feux_rouges_requis = nombre + 1;
        }
        std::string attendu;
        // One descent per light of the list and none from the cells, which matches the check
        // because these lights are attached to no cell.
        for (std::size_t i = 0; i < r->feux.size(); ++i) controle_recursif(*r, i, "Feu n°" + std::to_string(i + 1), attendu);
        EXPECT_EQ(verifier_integrite(*r), attendu);
    }
}

TEST(integrite, deux_feux_qui_se_citent_sont_controles_une_fois_par_chaine) {
    auto r = reseau_propre();
    r->redimensionner_feux(2);
    poser_feu_nord(*r, 3, 4, NORD);
    poser_feu_nord(*r, 3, 4, EST);
    ajouter_prochain_vert(feu_n(*r, 1), 2);
    ajouter_prochain_vert(feu_n(*r, 2), 1);
    for (feu& f : r->feux) f.vert_demande = 1;  // sans être rouge : un message à la fin de chaque contrôle
    const std::string defaut = ": demande le vert alors qu'il n'est pas rouge\n";
    const std::string vers2 = "1° prochain feu vert [n°2, (3,4)]\n";
    const std::string vers1 = "1° prochain feu vert [n°1, (3,4)]\n";
    // Four starting points, the North exit, the East exit, then lights 1 and 2 of the list, each
    // giving two messages. From light 1 the descent enters 2, finds 1 already marked and stops;
    // the message of 2 comes out first, since it is written at the end of its check.
    const std::string attendu = vers2 + defaut + "Case (3,4) Feu Nord" + defaut + vers1 + defaut + "Case (3,4) Feu Est" +
                                defaut + vers2 + defaut + "Feu n°1" + defaut + vers1 + defaut + "Feu n°2" + defaut;
    EXPECT_EQ(verifier_integrite(*r), attendu);
    EXPECT_TRUE(aucune_marque(*r));
}

TEST(integrite, des_comptes_et_numeros_corrompus_ne_lisent_jamais_hors_des_tableaux) {
    auto r = reseau_propre();
    placer_feux_hors_cases(*r, 2);
    // The count now disagrees with the array, which still holds two lights. Number 4 on the cell
    // and number 5 in the list pass the test against nb_feux but match no element.
    r->nb_feux = 5;  // trois feux annoncés qui n'existent pas
    r->cellule(3, 4).feu_de(NORD) = 4;
    r->cellule(3, 4).priorite_de(NORD) = PRIORITE_FEU;
    feu& f = feu_n(*r, 1);
    f.prochains_verts = {5};
    f.nb_prochains_verts = 3;  // compte dans les bornes, liste plus courte
    f.nb_feux_rouges_requis = 1;  // compte sans liste
    // None of these gaps has a message of its own: the missing lights and missing entries are
    // passed over in silence.
    EXPECT_EQ(verifier_integrite(*r), "");
    EXPECT_TRUE(aucune_marque(*r));
}

TEST(integrite, une_chaine_de_vingt_mille_feux_ne_deborde_pas_la_pile) {
    constexpr int nombre = 20000;
    auto r = reseau_propre();
    placer_feux_hors_cases(*r, nombre);
    // Light n cites n + 1 and the last cites nothing, so the descent from light 1 is 20000 levels
    // deep, a depth that one function call per level could not be counted on to survive.
    for (int n = 1; n < nombre; ++n) ajouter_prochain_vert(feu_n(*r, n), n + 1);
    EXPECT_EQ(verifier_integrite(*r), "");

    // Le dernier fautif : chaque feu de la liste descend toute la chaîne jusqu'à lui.
    feu_n(*r, nombre).etat = 9;
    const std::string texte = verifier_integrite(*r);
    // All other lights are sound, so the first message is that of light 20000 reached from light
    // 19999, where it is the first entry. Its column is 19999 % NB_COLONNES.
    const std::string fautif = "1° prochain feu vert [n°20000, (" + std::to_string((nombre - 1) % NB_COLONNES) + ",0)]\n";
    EXPECT_EQ(texte.substr(0, fautif.size()), fautif);
    const std::string dernier = "Feu n°20000: état incorrect (9)\n";
    // Stops the test if the text is too short; the unsigned subtraction below would otherwise wrap
    // round and make substr throw.
    ASSERT_GE(texte.size(), dernier.size());
    EXPECT_EQ(texte.substr(texte.size() - dernier.size()), dernier);
    EXPECT_TRUE(aucune_marque(*r));
}

// Quarante feux qui se citent tous : les chemins se comptent par factorielles.
TEST(integrite, un_reseau_de_feux_qui_se_citent_tous_se_termine_et_montre_chaque_defaut) {
    constexpr int nombre = 40;
    auto r = reseau_propre();
    placer_feux_hors_cases(*r, nombre);
    // Each light cites the 39 others, a count within the limit of 40, so no count message appears
    // and the state of light 40 is the sole fault.
    for (int n = 1; n <= nombre; ++n)
        for (int m = 1; m <= nombre; ++m)
            if (m != n) ajouter_prochain_vert(feu_n(*r, n), m);
    feu_n(*r, nombre).etat = 9;
    const std::string texte = verifier_integrite(*r);
    // The limit is 64 × 2^20 = 67108864 bytes. The shift is done in size_t, and the exact text is
    // left open: the test asks that it stay bounded and still show the fault.
    EXPECT_LT(texte.size(), std::size_t{64} << 20);
    // The leading line break requires the message to start its own line, under the prefix of the
    // list, after the messages from earlier descents.
    EXPECT_NE(texte.find("\nFeu n°40: état incorrect (9)\n"), std::string::npos);
    EXPECT_TRUE(aucune_marque(*r));
}

// Toutes les cases citent un feu dont la liste compte des milliers de numéros faux.
TEST(integrite, un_feu_aux_listes_immenses_cite_par_toutes_les_cases_ne_fait_pas_exploser_le_texte) {
    auto r = reseau_propre();
    r->redimensionner_feux(1);
    poser_feu_nord(*r, 0, 0);
    // Every cell names light 1, though it stands at (0,0). If each cell repeated the 5000 messages
    // of the list, a single column of 63 cells would already give 315000 of them.
    for (voie& v : r->cases) {
        v.feu_de(NORD) = 1;
        v.priorite_de(NORD) = PRIORITE_FEU;
    }
    for (int k = 0; k < 5000; ++k) ajouter_feu_rouge_requis(feu_n(*r, 1), 0);
    r->nb_feux = 5000;  // le compte de la liste reste ainsi dans ses bornes
    const std::string texte = verifier_integrite(*r);
    EXPECT_LT(texte.size(), std::size_t{64} << 20);
    // Even with the text held down, the final pass over the list of lights must go through to the
    // last entry, rank 5000.
    const std::string dernier = "Feu n°1: numéro du 5000° feu devant être rouge incorrect (0)\n";
    ASSERT_GE(texte.size(), dernier.size());
    EXPECT_EQ(texte.substr(texte.size() - dernier.size()), dernier);
}
