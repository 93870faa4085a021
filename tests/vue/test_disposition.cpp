// La disposition de la fenêtre : relecture des réglages gardés (un réglage abîmé redonne sa valeur
// par défaut) et liste des fichiers récents.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "vue/disposition.hpp"
#include "vue/etat_fenetre.hpp"

using namespace ormelune_vue;

namespace {

using liste = std::vector<std::string>;

TEST(disposition, un_premier_demarrage_a_la_disposition_d_origine) {
    const reglages_vue r = reglages_par_defaut();
    EXPECT_EQ(r.masque_affichage, AFFICHAGE_SIGNALISATION | AFFICHAGE_ROUTES);
    EXPECT_EQ(r.taille_case, 8.0);
    EXPECT_FALSE(r.taille_libre);
    EXPECT_TRUE(r.fichiers_recents.empty());
    EXPECT_EQ(LARGEUR_FENETRE_DEFAUT, 800);
    EXPECT_EQ(HAUTEUR_FENETRE_DEFAUT, 603);
}

// Each text goes through both readers, which judge it separately: "10.5" is no valid mask and
// gives 18, yet is kept as a size, while "49" is a valid mask but too large a size and gives 8.
// Sizes 4 and 48 are accepted, 3.9 and 49 are not. Trailing letters, as in "16trop", reject the
// whole text, but surrounding spaces, as in " 5 ", do not.
TEST(disposition, un_reglage_abime_redonne_sa_valeur_par_defaut) {
    struct cas {
        std::optional<std::string_view> texte;
        uint8_t masque;
        double taille;
    };
    const cas table[] = {
        {std::nullopt, 18, 8},   {"", 18, 8},          {"abc", 18, 8},      {"31", 31, 31},
        {" 5 ", 5, 5},           {"64", 18, 8},        {"-1", 18, 8},       {"12", 12, 12},
        {"10.5", 18, 10.5},      {"4", 4, 4},          {"48", 48, 48},      {"3.9", 18, 8},
        {"49", 49, 8},           {"nan", 18, 8},       {"inf", 18, 8},      {"1e308", 18, 8},
        {"16trop", 18, 8},       {"0", 0, 8},
    };
    for (const cas& c : table) {
        // A missing setting has no text to dereference, so the trace needs a substitute label.
        SCOPED_TRACE(c.texte ? std::string(*c.texte) : std::string("(absent)"));
        EXPECT_EQ(masque_lu(c.texte), c.masque);
        EXPECT_EQ(taille_case_lue(c.texte), c.taille);
    }
    // The second argument is the fallback. The first two calls pass the opposite of the expected
    // result, so the text itself must decide; the last two must return the fallback.
    EXPECT_TRUE(booleen_lu("true", false));
    EXPECT_FALSE(booleen_lu("0", true));
    EXPECT_TRUE(booleen_lu("peut-être", true));
    EXPECT_FALSE(booleen_lu(std::nullopt, false));
}

TEST(disposition, les_fichiers_recents_gardent_les_cinq_derniers_sans_doublon) {
    liste l;
    for (const char* f : {"/a/1.orw", "/a/2.orw", "/a/3.orw", "/a/4.orw", "/a/5.orw", "/a/6.orw"})
        l = ajouter_fichier_recent(l, f);
    // Six additions to a list capped at five push out the oldest, "/a/1.orw", and leave the newest
    // first.
    EXPECT_EQ(l, (liste{"/a/6.orw", "/a/5.orw", "/a/4.orw", "/a/3.orw", "/a/2.orw"}));
    // Rouvrir un fichier de la liste le remet en tête sans le doubler.
    l = ajouter_fichier_recent(l, "/a/3.orw");
    EXPECT_EQ(l, (liste{"/a/3.orw", "/a/6.orw", "/a/5.orw", "/a/4.orw", "/a/2.orw"}));
    // An empty path is ignored rather than added as a blank entry.
    EXPECT_EQ(ajouter_fichier_recent(l, ""), l);
    EXPECT_EQ(retirer_fichier_recent(l, "/a/6.orw"), (liste{"/a/3.orw", "/a/5.orw", "/a/4.orw", "/a/2.orw"}));
    // Une liste relue d'un fichier de réglages modifié à la main.
    EXPECT_EQ(fichiers_recents_lus({"", "/x.orw", "/y.orw", "/x.orw", "/1", "/2", "/3", "/4"}),
              (liste{"/x.orw", "/y.orw", "/1", "/2", "/3"}));
}

TEST(disposition, les_libelles_des_recents_numerotent_et_distinguent_les_homonymes) {
    // The folder appears only where two entries share a file name, here "ville.orw". In Qt menu
    // text a single & marks the shortcut key, so the one in "R&D" is doubled to be shown
    // literally.
    EXPECT_EQ(libelles_fichiers_recents({"/home/a/ville.orw", "/home/b/ville.orw", "/home/a/R&D.orw", "seul.orw"}),
              (liste{"&1 ville.orw (/home/a)", "&2 ville.orw (/home/b)", "&3 R&&D.orw", "&4 seul.orw"}));
}

}  // namespace
