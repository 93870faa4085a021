// ormelune-sim convertir : un ancien fichier réécrit en 848, et les trois refus de lecture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commun/programme.hpp"
#include "commun/reseaux_de_test.hpp"
#include "files/fichier_reseau.hpp"

using namespace ormelune_core;
namespace fs = std::filesystem;

namespace {

using ormelune_tests::contenu;

// Runs the convertir command on files built byte by byte, then checks the exit status, the exact
// error text and the file left on disk. Helpers assemble a small network from little-endian
// integers, and the fixture writes it into the test's folder and starts the program. A good
// conversion is read back with the core library's own reader. The last test goes wider and gives
// bad paths to several commands, which must name the path at fault.
void ajouter_entier(std::string& octets, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k) octets.push_back(char(uint8_t(u >> (8 * k))));
}

// Un fichier de disposition 512 : deux étapes, pas de feu, cellules de 35 octets.
std::string fichier_512() {
    // The header takes 10 integers, 2 single bytes and 9 integers, so 40 + 2 + 36 = 78 bytes come
    // before the first cell.
    std::string o;
    for (int32_t v : {0, 2, 24, 6, 5, 1, 5, 10, 2, 100}) ajouter_entier(o, v);
    // A char is appended here, because the string literal "\0" would count as empty and add
    // nothing.
    o += '\0';
    o += '\1';
    for (int32_t v : {1, 5, 50, 1, 3, 4, 2, 60, 40}) ajouter_entier(o, v);
    for (int colonne = 0; colonne < NB_COLONNES; ++colonne)
        for (int ligne = 0; ligne < NB_LIGNES; ++ligne) {
            ajouter_entier(o, colonne);
            ajouter_entier(o, ligne);
            // Cell (3, 4) alone gets non-zero contents, 2 in the byte and 1 in the integer; two
            // different values let the test see a swap.
            o += char(colonne == 3 && ligne == 4 ? 2 : 0);
            ajouter_entier(o, colonne == 3 && ligne == 4 ? 1 : 0);
            // 4 + 4 + 1 + 4 bytes of the cell are already written, and these 22 zeros bring it to
            // 35.
            o.append(2 + 4 * 5, '\0');
        }
    return o;
}

struct programme_convertir : ormelune_tests::programme {
    ormelune_tests::execution convertir(const fs::path& entree, const fs::path& sortie) const {
        return lancer({"convertir", entree.string(), sortie.string()});
    }

    fs::path ecrire(const std::string& nom, const std::string& octets) const {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a command opens it.
        std::ofstream(dossier / nom, std::ios::binary) << octets;
        return dossier / nom;
    }
};

TEST_F(programme_convertir, un_fichier_512_devient_un_fichier_848_qui_se_relit) {
    const fs::path sortie = dossier / "converti.orw";
    const auto e = convertir(ecrire("ancien.orw", fichier_512()), sortie);
    ASSERT_EQ(e.statut, 0) << e.erreurs;
    EXPECT_EQ(e.erreurs, "");
    EXPECT_EQ(fs::file_size(sortie), 122u + 12 * 2 + 8 + 396 + 396 + std::size_t(NB_CASES) * 45);

    const resultat_ouverture r = ouvrir_reseau(sortie.string());
    ASSERT_EQ(r.statut, statut_lecture::reussie);
    EXPECT_EQ(r.version, 848);
    EXPECT_EQ(r.reseau->nb_etapes, 2);
    EXPECT_EQ(r.reseau->nb_vehicules, 24);
    EXPECT_EQ(r.reseau->etapes[1].abscisse, 60);
    EXPECT_EQ(r.reseau->nb_max_personnes_bus, 100);
    // No -1 was written in the source bytes, so this value has to come from the conversion or the
    // reading.
    EXPECT_EQ(r.reseau->depot.abscisse, -1);
    EXPECT_EQ(r.reseau->cellule(3, 4).num_etape, 1);
    EXPECT_EQ(r.reseau->cellule(3, 4).directions, 2);
}

TEST_F(programme_convertir, une_lecture_refusee_donne_son_texte_et_le_statut_2_sans_rien_ecrire) {
    std::string posterieur;
    // Four bytes are enough: 900 is above 848, and the refusal must rest on that first integer
    // before the short length counts as damage.
    ajouter_entier(posterieur, 900);
    // The files are written while this table is built, before the loop. The truncated one stops at
    // byte 5000: 78 + 140 x 35 = 4978, so the 141st cell is cut after 22 bytes.
    const struct {
        const char* nom;
        fs::path entree;
        std::string_view texte;
    } cas_refus[] = {
        {"absent", dossier / "absent.orw", TEXTE_IMPOSSIBLE_OUVRIR},
        {"tronqué", ecrire("tronque.orw", fichier_512().substr(0, 5000)), TEXTE_DONNEES_ERRONEES},
        {"postérieur", ecrire("posterieur.orw", posterieur), TEXTE_VERSION_ULTERIEURE},
    };
    for (const auto& cas : cas_refus) {
        SCOPED_TRACE(cas.nom);
        const fs::path sortie = dossier / "sortie.orw";
        const auto e = convertir(cas.entree, sortie);
        EXPECT_EQ(e.statut, 2);
        EXPECT_EQ(e.erreurs, cas.entree.string() + " : " + std::string(cas.texte) + "\n");
        EXPECT_FALSE(fs::exists(sortie));
    }
}

// Toute erreur d'ormelune-sim sur un fichier dit de quel fichier il s'agit, puis le texte du programme.
TEST_F(programme_convertir, chaque_erreur_de_fichier_nomme_son_fichier) {
    const std::string absent = (dossier / "absent.orw").string();
    const std::string reseau = ormelune_tests::chemin_source("examples/petite-ville.orw");
    // The parent folder does not exist, so no file can be created at this path.
    const std::string impossible = (dossier / "pas-de-dossier" / "fichier").string();
    const std::string fichier = ecrire("un-fichier", "x").string();
    // Where the network and the output are both bad, the expected message is about the network, so
    // the input has to be refused first.
    const struct {
        const char* nom;
        std::vector<std::string> arguments;
        std::string erreur;
    } cas_erreurs[] = {
        {"integrite", {"integrite", absent}, absent + " : Impossible d'ouvrir le fichier\n"},
        {"verifier", {"verifier", absent}, absent + " : Impossible d'ouvrir le fichier\n"},
        {"distances, réseau", {"distances", absent, impossible}, absent + " : Impossible d'ouvrir le fichier\n"},
        {"distances, sortie", {"distances", reseau, impossible}, impossible + " : Impossible de créer le fichier\n"},
        {"simuler, réseau", {"simuler", absent}, absent + " : Impossible d'ouvrir le fichier\n"},
        {"simuler, trace", {"simuler", reseau, "--trace", impossible}, impossible + " : Impossible de créer le fichier\n"},
        {"convertir, sortie", {"convertir", reseau, impossible}, impossible + " : Impossible de créer le fichier\n"},
        {"balayer, réseau", {"balayer", absent, "--sortie", impossible}, absent + " : Impossible d'ouvrir le fichier\n"},
        {"balayer, dossier", {"balayer", reseau, "--sortie", fichier}, fichier + "/parties : Impossible de créer le dossier\n"},
        {"exemples", {"exemples", fichier}, fichier + " : Impossible de créer le dossier\n"},
        {"rassembler", {"rassembler", dossier.string()}, dossier.string() + " : Aucune étude dans ce dossier (etude.json absent)\n"},
    };
    for (const auto& cas : cas_erreurs) {
        SCOPED_TRACE(cas.nom);
        const auto e = lancer(cas.arguments);
        EXPECT_NE(e.statut, 0);
        EXPECT_EQ(e.erreurs, cas.erreur);
    }
}

}  // namespace
