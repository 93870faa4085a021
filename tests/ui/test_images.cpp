// Les images dessinées par le code : tailles et rapports de pixels, figures présentes, raccords
// entre cases, places des feux et des gyrophares, couleurs à distinguer, planches.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include "ui/images/images.hpp"

namespace {

using namespace ormelune_ui;

constexpr int NB_IMAGES_CASES = 355;
// Les tailles d'origine, puis tous les pas du zoom : les lois des figures valent à chacun.
constexpr std::array<int, 2> TAILLES = {8, 16};
constexpr std::array<int, 8> PAS = {4, 6, 8, 12, 16, 24, 32, 48};
constexpr std::array<int, 6> PAS_LISIBLES = {8, 12, 16, 24, 32, 48};
constexpr std::array<qreal, 3> RAPPORTS = {1.0, 2.0, 3.0};

// Côtés 1 N, 2 E, 3 S, 4 O : vecteur vers le côté, côté opposé, côté à droite d'un cap.
QPointF vers_cote(int cote) {
    static const QPointF v[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    return v[cote - 1];
}
int oppose(int cote) { return (cote + 1) % 4 + 1; }
int droite(int cote) { return cote % 4 + 1; }
qreal scalaire(QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); }

// Paire de côtés (U entrée, E sortie) numérotée comme les images de voitures.
int paire(int entree, int sortie) { return 3 * (entree - 1) + (sortie - 1) - (sortie > entree ? 1 : 0); }

struct mesure {
    qreal couverture = 0;  // part de la surface couverte, pondérée par l'opacité
    QPointF centre;        // barycentre de l'opacité, en pixels logiques
};

mesure mesurer(const QImage& image, const std::function<bool(QRgb)>& garder = nullptr) {
    const qreal r = image.devicePixelRatio();
    qreal somme = 0;
    QPointF centre;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (garder && !garder(pixel)) continue;
            const qreal a = qAlpha(pixel) / 255.0;
            somme += a;
            centre += QPointF((x + 0.5) / r, (y + 0.5) / r) * a;
        }
    mesure m;
    m.couverture = somme / (image.width() * image.height());
    if (somme > 0) m.centre = centre / somme;
    return m;
}

// Le bord de l'image du côté donné porte-t-il un pixel opaque ?
bool bord_touche(const QImage& image, int cote) {
    const int w = image.width();
    const int h = image.height();
    for (int i = 0; i < (cote % 2 == 1 ? w : h); ++i) {
        const QPoint p = cote == 1   ? QPoint(i, 0)
                         : cote == 2 ? QPoint(w - 1, i)
                         : cote == 3 ? QPoint(i, h - 1)
                                     : QPoint(0, i);
        if (qAlpha(image.pixel(p)) > 128) return true;
    }
    return false;
}

// Opacité au milieu du bord du côté donné.
bool milieu_du_bord_opaque(const QImage& image, int cote) {
    const int w = image.width();
    const int h = image.height();
    const QPoint p = cote == 1   ? QPoint(w / 2, 0)
                     : cote == 2 ? QPoint(w - 1, h / 2)
                     : cote == 3 ? QPoint(w / 2, h - 1)
                                 : QPoint(0, h / 2);
    return qAlpha(image.pixel(p)) > 128;
}

QImage image_case(int numero, int taille, qreal rapport = 1) { return dessiner_image_case(numero, taille, rapport); }

TEST(images, chaque_image_de_case_a_sa_taille_son_rapport_et_une_figure) {
    for (const int taille : PAS)
        for (const qreal rapport : RAPPORTS)
            for (int numero = 0; numero < NB_IMAGES_CASES; ++numero) {
                SCOPED_TRACE(testing::Message() << "image " << numero << ", " << taille << " px, rapport " << rapport);
                const QImage image = image_case(numero, taille, rapport);
                ASSERT_FALSE(image.isNull());
                EXPECT_EQ(image.width(), int(taille * rapport));
                EXPECT_EQ(image.height(), int(taille * rapport));
                EXPECT_EQ(image.devicePixelRatio(), rapport);
                EXPECT_TRUE(image.hasAlphaChannel());
                EXPECT_GT(mesurer(image).couverture, 0.0) << "image entièrement transparente";
            }
}

TEST(images, chaque_image_de_bouton_a_ses_trois_rapports_et_une_figure) {
    for (const qreal rapport : RAPPORTS)
        for (int numero = 0; numero < NB_IMAGES_OUTILS; ++numero) {
            SCOPED_TRACE(testing::Message() << "bouton " << numero << ", rapport " << rapport);
            const QImage image = dessiner_image_outil(numero, rapport);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.width(), int(16 * rapport));
            EXPECT_EQ(image.devicePixelRatio(), rapport);
            EXPECT_GT(mesurer(image).couverture, 0.1);
        }
    for (int numero = 0; numero < NB_IMAGES_OUTILS; ++numero) {
        SCOPED_TRACE(numero);
        const QList<QSize> tailles = icone_outil(numero).availableSizes();
        for (const int cote : {16, 32, 48}) EXPECT_TRUE(tailles.contains(QSize(cote, cote))) << cote;
    }
}

TEST(images, les_boutons_sont_tous_differents) {
    QHash<QByteArray, int> vus;
    for (int numero = 0; numero < NB_IMAGES_OUTILS; ++numero) {
        const QImage image = dessiner_image_outil(numero, 1);
        const QByteArray octets(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
        EXPECT_FALSE(vus.contains(octets)) << numero << " identique à " << vus.value(octets);
        vus.insert(octets, numero);
    }
}

TEST(images, les_mauvais_arguments_donnent_une_image_vide_sans_planter) {
    for (const int numero : {-1, NB_IMAGES_CASES, 1000, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(numero);
        const QImage image = image_case(numero, 8, 2);
        ASSERT_EQ(image.width(), 16);
        EXPECT_EQ(mesurer(image).couverture, 0.0);
    }
    for (const int numero : {-1, NB_IMAGES_OUTILS, 500}) {
        SCOPED_TRACE(numero);
        const QImage image = dessiner_image_outil(numero, 1);
        ASSERT_EQ(image.width(), 16);
        EXPECT_EQ(mesurer(image).couverture, 0.0);
    }
    // Tailles et rapports absurdes : aucune surface démesurée n'est allouée.
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    const qreal infini = std::numeric_limits<qreal>::infinity();
    for (const auto& [taille, rapport] : std::array<std::pair<int, qreal>, 7>{
             {{0, 1}, {-8, 1}, {1 << 30, 1}, {8, 0}, {8, 1e-9}, {8, nan}, {8, infini}}}) {
        SCOPED_TRACE(testing::Message() << taille << " px, rapport " << rapport);
        EXPECT_TRUE(image_case(30, taille, rapport).isNull());
    }
    EXPECT_TRUE(dessiner_image_outil(0, -1).isNull());
    EXPECT_TRUE(dessiner_image_outil(0, 1e9).isNull());
}

// Les surimpressions (flèches, feux, panneaux, gyrophares, piétons) laissent voir la case.
TEST(images, les_surimpressions_ne_couvrent_qu_un_coin_de_la_case) {
    std::vector<int> numeros;
    for (int n = 0; n <= 27; ++n) numeros.push_back(n);
    for (int n = 47; n <= 54; ++n) numeros.push_back(n);
    for (int n = 129; n <= 164; ++n) numeros.push_back(n);
    for (const int taille : PAS_LISIBLES)
        for (const int numero : numeros) {
            SCOPED_TRACE(testing::Message() << "image " << numero << ", " << taille << " px");
            EXPECT_LT(mesurer(image_case(numero, taille, 2)).couverture, 0.4);
        }
}

TEST(images, les_routes_rejoignent_exactement_les_cotes_de_leur_masque) {
    for (const int taille : PAS)
        for (const qreal rapport : RAPPORTS)
            for (int masque = 1; masque <= 15; ++masque) {
                SCOPED_TRACE(testing::Message() << "masque " << masque << ", " << taille << " px, rapport " << rapport);
                const QImage image = image_case(28 + masque, taille, rapport);
                for (int cote = 1; cote <= 4; ++cote) {
                    const bool relie = masque & (1 << (cote - 1));
                    EXPECT_EQ(bord_touche(image, cote), relie) << "côté " << cote;
                    if (relie) {
                        EXPECT_TRUE(milieu_du_bord_opaque(image, cote)) << "côté " << cote;
                    }
                }
            }
}

TEST(images, les_pieces_de_voie_de_tram_rejoignent_leurs_deux_cotes) {
    // Bits 1 à 32 : N-E, N-S, N-O, E-S, E-O, S-O.
    const std::array<std::pair<int, int>, 6> pieces = {{{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}};
    for (const int taille : PAS)
        for (int j = 0; j < 6; ++j) {
            SCOPED_TRACE(testing::Message() << "pièce " << j << ", " << taille << " px");
            const QImage image = image_case(343 + j, taille, 2);
            for (int cote = 1; cote <= 4; ++cote)
                EXPECT_EQ(bord_touche(image, cote), cote == pieces[j].first || cote == pieces[j].second) << cote;
            EXPECT_NE(image, image_case(349 + j, taille, 2)) << "l'arrêt de tram ne se voit pas";
        }
}

// Feux, panneaux et marques de feu : au bord de leur côté, à droite de la sortie.
TEST(images, feux_et_panneaux_sont_du_cote_de_la_sortie_a_droite) {
    for (const int taille : PAS_LISIBLES)
        for (const qreal rapport : {1.0, 2.0})
            for (int cote = 1; cote <= 4; ++cote) {
                std::vector<int> numeros = {19 + cote, 23 + cote, 46 + cote};
                for (int etat = 0; etat < 4; ++etat) numeros.push_back(4 + 4 * (cote - 1) + etat);
                for (const int numero : numeros) {
                    SCOPED_TRACE(testing::Message()
                                 << "image " << numero << ", " << taille << " px, rapport " << rapport);
                    const QPointF ecart =
                        mesurer(image_case(numero, taille, rapport)).centre - QPointF(taille, taille) / 2;
                    EXPECT_GT(scalaire(ecart, vers_cote(cote)), taille / 8.0);
                    EXPECT_GT(scalaire(ecart, vers_cote(droite(cote))), 0.0);
                }
            }
}

TEST(images, les_fleches_de_sortie_sont_vers_leur_cote) {
    for (const int taille : PAS)
        for (int cote = 1; cote <= 4; ++cote)
            for (const int numero : {cote - 1, 50 + cote}) {
                SCOPED_TRACE(testing::Message() << "image " << numero << ", " << taille << " px");
                const QImage image = image_case(numero, taille, 2);
                const QPointF ecart = mesurer(image).centre - QPointF(taille, taille) / 2;
                EXPECT_GT(scalaire(ecart, vers_cote(cote)), taille / 5.0);
                EXPECT_NEAR(scalaire(ecart, vers_cote(droite(cote))), 0.0, 0.1);
            }
}

// La voiture de la paire (U, E) regarde vers E : son pare-brise sombre est du côté de la sortie
// et à l'opposé de l'entrée ; dans un virage elle est poussée vers le coin entre U et E.
TEST(images, chaque_voiture_vient_de_son_entree_et_regarde_vers_sa_sortie) {
    const auto sombre = [](QRgb p) { return qAlpha(p) > 200 && qGray(p) < 70; };
    for (const int taille : PAS_LISIBLES)
        for (const qreal rapport : RAPPORTS)
            for (int entree = 1; entree <= 4; ++entree)
                for (int sortie = 1; sortie <= 4; ++sortie) {
                    if (sortie == entree) continue;
                    const int p = paire(entree, sortie);
                    for (const int numero : {55 + 6 * p + 4, 166 + 2 * p}) {
                        SCOPED_TRACE(testing::Message() << "image " << numero << " (" << entree << " vers " << sortie
                                                        << "), " << taille << " px, rapport " << rapport);
                        const QImage image = image_case(numero, taille, rapport);
                        const QPointF corps = mesurer(image).centre;
                        const QPointF avant = mesurer(image, sombre).centre - corps;
                        EXPECT_GT(scalaire(avant, vers_cote(sortie)), 0.0);
                        EXPECT_GT(scalaire(avant, vers_cote(oppose(entree))), 0.0);
                        const QPointF ecart = corps - QPointF(taille, taille) / 2;
                        if (sortie == oppose(entree)) {
                            EXPECT_NEAR(std::hypot(ecart.x(), ecart.y()), 0.0, taille / 16.0);
                        } else {
                            EXPECT_GT(scalaire(ecart, vers_cote(entree)), 0.0);
                            EXPECT_GT(scalaire(ecart, vers_cote(sortie)), 0.0);
                        }
                    }
                }
}

// Le gyrophare, posé avec le décalage de la case, tombe sur le toit de sa voiture.
TEST(images, les_gyrophares_decales_tombent_sur_leur_voiture) {
    struct decalage {
        int entree, sortie;
        QPoint normal, zoome;
    };
    const std::array<decalage, 8> decalages = {{
        {1, 2, {1, 0}, {1, -1}},
        {1, 4, {0, 0}, {-1, -1}},
        {2, 1, {1, 0}, {1, -1}},
        {2, 3, {1, 1}, {1, 1}},
        {3, 2, {1, 1}, {1, 1}},
        {3, 4, {0, 1}, {-1, 1}},
        {4, 1, {0, 0}, {-1, -1}},
        {4, 3, {0, 1}, {-1, 1}},
    }};
    // Aux autres tailles, les décalages de la table de 8 ou de 16 pixels sont mis à l'échelle.
    for (const int taille : PAS_LISIBLES)
        for (const qreal rapport : RAPPORTS)
            for (int entree = 1; entree <= 4; ++entree)
                for (int sortie = 1; sortie <= 4; ++sortie) {
                    if (sortie == entree) continue;
                    const qreal echelle = taille / (taille >= 16 ? 16.0 : 8.0);
                    QPointF d;
                    for (const decalage& x : decalages)
                        if (x.entree == entree && x.sortie == sortie) d = QPointF(taille >= 16 ? x.zoome : x.normal) * echelle;
                    const int p = paire(entree, sortie);
                    for (int phase = 0; phase < 2; ++phase) {
                        const int urgence = 153 + 2 * ((entree + sortie) % 2) + phase;
                        const int police = 157 + 2 * ((entree + sortie) % 4) + phase;
                        for (const auto& [voiture, gyrophare] :
                             {std::pair{166 + 2 * p, urgence}, std::pair{165 + 2 * p, police}}) {
                            SCOPED_TRACE(testing::Message() << "voiture " << voiture << ", gyrophare " << gyrophare
                                                            << ", " << taille << " px, rapport " << rapport);
                            const QPointF toit = mesurer(image_case(voiture, taille, rapport)).centre;
                            const QPointF feu = mesurer(image_case(gyrophare, taille, rapport)).centre + d;
                            EXPECT_NEAR(feu.x(), toit.x(), 0.25 * echelle);
                            EXPECT_NEAR(feu.y(), toit.y(), 0.25 * echelle);
                        }
                    }
                }
}

// Un piéton est posé un pixel à droite et en dessous du coin, puis d'un quart de case vers
// l'une ou l'autre moitié : sa figure doit être centrée sur la case à ce premier pixel près.
TEST(images, les_pietons_sont_centres_une_fois_poses) {
    // Le pixel de la pose est celui d'une case de 8 ou de 16, mis à l'échelle de la taille.
    for (const int taille : PAS_LISIBLES)
        for (int numero = 129; numero <= 152; ++numero) {
            SCOPED_TRACE(testing::Message() << "image " << numero << ", " << taille << " px");
            const qreal pas = taille / (taille >= 16 ? 16.0 : 8.0);
            const QPointF centre = mesurer(image_case(numero, taille, 2)).centre + QPointF(pas, pas);
            EXPECT_NEAR(centre.x(), taille / 2.0, std::max(1.0, pas));
            EXPECT_NEAR(centre.y(), taille / 2.0, std::max(1.0, pas));
        }
}

// Les deux morceaux d'un bus se rejoignent : la tête s'ouvre du côté d'où elle est entrée, la
// queue du côté vers lequel elle est sortie, et chacun est fermé de l'autre bout.
TEST(images, la_tete_et_la_queue_des_bus_se_raccordent) {
    // HEAD[direction][direction_entree] et TAIL[direction_entree][direction_entree_precedente].
    constexpr int R = 12;
    constexpr int tete[4][4] = {{1, 2, R, 0}, {3, 4, 5, R}, {R, 6, 7, 8}, {11, R, 9, 10}};
    constexpr int queue[4][4] = {{7, 9, R, 5}, {8, 10, 0, R}, {R, 11, 1, 3}, {6, R, 2, 4}};
    for (const int taille : PAS_LISIBLES)
        for (int direction = 1; direction <= 4; ++direction)
            for (int entree = 1; entree <= 4; ++entree)
                for (int precedente = 1; precedente <= 4; ++precedente) {
                    const int t = tete[direction - 1][entree - 1];
                    const int q = queue[entree - 1][precedente - 1];
                    if (t == R || q == R) continue;
                    SCOPED_TRACE(testing::Message() << "tête " << t << ", queue " << q << ", " << taille << " px");
                    const QImage image_tete = image_case(233 + t, taille, 2);
                    const QImage image_queue = image_case(233 + q, taille, 2);
                    EXPECT_TRUE(milieu_du_bord_opaque(image_tete, oppose(entree)));
                    EXPECT_TRUE(milieu_du_bord_opaque(image_queue, entree));
                    EXPECT_FALSE(bord_touche(image_tete, direction));
                    EXPECT_FALSE(bord_touche(image_queue, oppose(precedente)));
                }
}

// Ce qu'un nouveau venu doit distinguer d'un coup d'œil.
TEST(images, les_images_a_distinguer_sont_differentes) {
    const auto toutes_differentes = [](const std::vector<int>& numeros, int taille) {
        for (size_t i = 0; i < numeros.size(); ++i)
            for (size_t j = i + 1; j < numeros.size(); ++j)
                EXPECT_NE(image_case(numeros[i], taille, 1), image_case(numeros[j], taille, 1))
                    << numeros[i] << " et " << numeros[j] << " à " << taille << " px";
    };
    for (const int taille : PAS_LISIBLES) {
        for (int p = 0; p < 12; ++p) {
            std::vector<int> voitures = {165 + 2 * p, 166 + 2 * p};
            for (int couleur = 0; couleur < 6; ++couleur) voitures.push_back(55 + 6 * p + couleur);
            toutes_differentes(voitures, taille);
        }
        for (int cote = 1; cote <= 4; ++cote) {
            std::vector<int> signaux = {19 + cote, 23 + cote};
            for (int etat = 0; etat < 4; ++etat) signaux.push_back(4 + 4 * (cote - 1) + etat);
            toutes_differentes(signaux, taille);
            toutes_differentes({cote - 1, 50 + cote}, taille);
        }
        for (int morceau = 0; morceau < 12; ++morceau) {
            std::vector<int> lignes;
            for (int ligne = 0; ligne < 9; ++ligne) lignes.push_back(233 + 12 * ligne + morceau);
            toutes_differentes(lignes, taille);
        }
        // Les gyrophares changent d'un tour à l'autre ; ceux de police suivent le biais de la
        // voiture. (Au zoom, l'urgence droite et en virage ne diffèrent que par le décalage.)
        std::vector<int> police = {153, 154};
        for (int n = 157; n <= 164; ++n) police.push_back(n);
        toutes_differentes(police, taille);
        toutes_differentes({155, 156}, taille);
        std::vector<int> etapes;
        for (int n = 189; n <= 220; ++n) etapes.push_back(n);
        toutes_differentes(etapes, taille);
        toutes_differentes({44, 45, 341, 342, 127, 128}, taille);
    }
}

// Chaque bus porte la couleur de sa ligne, telle que les arrêts la montrent.
TEST(images, les_bus_portent_la_couleur_de_leur_ligne) {
    const std::array<QRgb, 9> couleurs = {qRgb(0, 0, 255),   qRgb(255, 0, 0),   qRgb(0, 255, 0),
                                          qRgb(255, 255, 0), qRgb(255, 0, 255), qRgb(0, 255, 255),
                                          qRgb(128, 0, 128), qRgb(128, 0, 255), qRgb(255, 128, 0)};
    for (int ligne = 1; ligne <= 9; ++ligne)
        for (const int morceau : {1, 4, 0, 8}) {
            SCOPED_TRACE(testing::Message() << "ligne " << ligne << ", morceau " << morceau);
            const QImage image = image_case(233 + 12 * (ligne - 1) + morceau, 16, 1);
            QHash<QRgb, int> comptes;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qAlpha(image.pixel(x, y)) == 255) ++comptes[image.pixel(x, y)];
            QRgb dominante = 0;
            for (auto it = comptes.cbegin(); it != comptes.cend(); ++it)
                if (it.value() > comptes.value(dominante)) dominante = it.key();
            EXPECT_EQ(dominante, couleurs[ligne - 1]);
        }
}

// Les traits fins restent d'un pixel de l'écran à toute taille : le quadrillage n'épaissit pas au
// zoom, le cadre de la case courante garde une épaisseur de trait (1 à 3 pixels).
TEST(images, les_traits_fins_restent_d_un_pixel_de_l_ecran) {
    const auto epaisseur_haut = [](const QImage& image) {
        int n = 0;
        while (n < image.height() && qAlpha(image.pixel(image.width() / 2, n)) > 128) ++n;
        return n;
    };
    for (const int taille : PAS)
        for (const qreal rapport : RAPPORTS) {
            SCOPED_TRACE(testing::Message() << taille << " px, rapport " << rapport);
            const QImage quadrillage = image_case(28, taille, rapport);
            EXPECT_EQ(epaisseur_haut(quadrillage), 1);
            EXPECT_EQ(qAlpha(quadrillage.pixel(quadrillage.width() / 2, 1)), 0);
            const int cadre = epaisseur_haut(image_case(44, taille, rapport));
            EXPECT_GE(cadre, 1);
            EXPECT_LE(cadre, 3);
        }
}

// Dessinées pour chaque taille, non agrandies : les numéros d'étape, les feux et les voitures de
// 48 pixels ne sont pas ceux de 24 pixels doublés, ni ceux de 16 pixels ceux de 8. (Les figures
// faites de carrés pleins, routes ou cadres, peuvent coïncider.)
TEST(images, chaque_taille_est_dessinee_et_non_agrandie) {
    std::vector<int> numeros;
    for (int n = 4; n <= 19; ++n) numeros.push_back(n);
    for (int n = 55; n <= 126; ++n) numeros.push_back(n);
    for (int n = 189; n <= 220; ++n) numeros.push_back(n);
    for (const auto& [petite, grande] : {std::pair{8, 16}, std::pair{12, 24}, std::pair{24, 48}}) {
        std::vector<int> pareilles;
        for (const int numero : numeros) {
            const QImage doublee = image_case(numero, petite, 1).scaled(grande, grande);
            if (doublee == image_case(numero, grande, 1)) pareilles.push_back(numero);
        }
        EXPECT_EQ(pareilles, std::vector<int>{}) << petite << " et " << grande << " px";
    }
}

// Le cache des images de la grille : tous les pas du zoom, à trois rapports de pixels, tiennent
// dans 64 Mo en oubliant les jeux les plus anciens ; le jeu en usage reste entier, même seul
// au-delà d'un budget trop petit pour lui.
TEST(images, le_cache_tient_dans_son_budget_sans_oublier_le_jeu_en_usage) {
    const auto remplir = [](cache_images_cases& cache, int cote, qreal rapport) {
        cache.choisir(cote, rapport);
        for (int n = 0; n < NB_IMAGES_CASES; ++n) cache.image(n);
    };
    cache_images_cases cache;
    std::size_t plus_de_jeux = 0;
    for (const qreal rapport : RAPPORTS)
        for (const int taille : PAS) {
            remplir(cache, int(taille * rapport), rapport);
            EXPECT_LE(cache.octets(), cache_images_cases::BUDGET_DEFAUT) << taille << " px, rapport " << rapport;
            plus_de_jeux = std::max(plus_de_jeux, cache.nb_jeux());
        }
    EXPECT_LT(cache.nb_jeux(), plus_de_jeux) << "des jeux anciens sont oubliés";
    EXPECT_EQ(cache.image(4).width(), 144) << "le jeu en usage";

    cache_images_cases petit(std::size_t(1) << 20);
    remplir(petit, 8, 1);
    const QImage huit = petit.image(4);
    remplir(petit, 48, 1);
    EXPECT_EQ(petit.nb_jeux(), 1u);
    EXPECT_GT(petit.octets(), std::size_t(1) << 20);
    EXPECT_EQ(petit.image(4).width(), 48);
    remplir(petit, 8, 1);
    EXPECT_EQ(petit.image(4), huit) << "un jeu oublié se redessine à l'identique";
}

// Un numéro d'étape à deux chiffres n'est jamais coupé par le bord de sa case : son encre ne
// touche pas à la fois les deux bords opposés, à tous les pas du zoom et à tous les rapports.
TEST(images, les_numeros_d_etape_ne_sont_pas_coupes_par_leur_case) {
    for (const int taille : PAS)
        for (const qreal rapport : RAPPORTS)
            for (int numero = 198; numero <= 220; ++numero) {
                SCOPED_TRACE(testing::Message() << "image " << numero << ", " << taille << " px, rapport " << rapport);
                const QImage image = image_case(numero, taille, rapport);
                const int dernier = image.width() - 1;
                const auto encre = [&](int x, int y) { return qAlpha(image.pixel(x, y)) > 0; };
                bool gauche = false, droite = false, haut = false, bas = false;
                for (int i = 0; i <= dernier; ++i) {
                    gauche |= encre(0, i);
                    droite |= encre(dernier, i);
                    haut |= encre(i, 0);
                    bas |= encre(i, dernier);
                }
                EXPECT_FALSE(gauche && droite);
                EXPECT_FALSE(haut && bas);
            }
}

// Une marque posée sur la route (feu, passage piétons, bordure d'arrêt, numéro d'étape) ne touche
// jamais directement le gris de la chaussée : un liseré sombre ou sa plaque l'en détache.
TEST(images, les_marques_posees_sur_la_route_s_en_detachent) {
    const QRgb gris = qRgb(92, 92, 96);
    const auto vive = [&](QRgb p) {
        const int s = std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
        return (s > 60 || qGray(p) > 180) && p != gris;
    };
    std::vector<std::vector<int>> scenes;
    for (int etat = 1; etat <= 3; ++etat)
        for (int cote = 1; cote <= 4; ++cote) scenes.push_back({43, 4 + 4 * (cote - 1) + etat});
    scenes.push_back({43, 127});
    scenes.push_back({43, 128});
    for (int n = 221; n <= 232; ++n) scenes.push_back({43, n});
    for (const int n : {189, 200, 216, 220}) scenes.push_back({43, 46, n});
    for (const int taille : {8, 12, 16})
        for (const std::vector<int>& scene : scenes) {
            SCOPED_TRACE(testing::Message() << "image " << scene.back() << ", " << taille << " px");
            QImage c(taille, taille, QImage::Format_ARGB32);
            c.fill(Qt::black);
            {
                QPainter p(&c);
                for (const int n : scene) p.drawImage(0, 0, image_case(n, taille, 1));
            }
            int contacts = 0;
            for (int y = 0; y < taille; ++y)
                for (int x = 0; x < taille; ++x) {
                    if (!vive(c.pixel(x, y))) continue;
                    for (const QPoint v : {QPoint(x + 1, y), QPoint(x - 1, y), QPoint(x, y + 1), QPoint(x, y - 1)})
                        if (c.rect().contains(v) && c.pixel(v) == gris) ++contacts;
                }
            EXPECT_EQ(contacts, 0);
        }
}

TEST(images, les_planches_s_ecrivent_dans_leur_dossier) {
    QTemporaryDir temporaire;
    ASSERT_TRUE(temporaire.isValid());
    const QString dossier = temporaire.filePath(QStringLiteral("planches/revue"));
    QString erreur;
    ASSERT_TRUE(ecrire_planches(dossier, 2, erreur)) << erreur.toStdString();
    for (const char* nom : {"cases-4.png", "cases-8.png", "cases-16.png", "cases-48.png", "scenes.png", "outils.png"}) {
        SCOPED_TRACE(nom);
        const QImage planche(QDir(dossier).filePath(QString::fromLatin1(nom)));
        ASSERT_FALSE(planche.isNull());
        EXPECT_GT(planche.width(), 500);
    }
    // L'atlas de la page web : chaque image à sa place (seize par ligne), telle que la grille la
    // recopie, transparence comprise.
    const QImage atlas =
        QImage(QDir(dossier).filePath(QStringLiteral("atlas-8.png"))).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(atlas.size(), QSize(16 * 16, (NB_IMAGES_CASES + 15) / 16 * 16));
    // Une flèche, une route, une voiture, un piéton, la dernière image.
    for (const int numero : {0, 33, 62, 132, NB_IMAGES_CASES - 1}) {
        SCOPED_TRACE(numero);
        QImage attendue = dessiner_image_case(numero, 8, 2).convertToFormat(QImage::Format_ARGB32);
        attendue.setDevicePixelRatio(1);
        EXPECT_EQ(atlas.copy((numero % 16) * 16, (numero / 16) * 16, 16, 16), attendue);
    }

    // Un dossier impossible à créer (un fichier est à sa place) : un message, pas de planche.
    const QString fichier = temporaire.filePath(QStringLiteral("occupe"));
    QFile occupant(fichier);
    ASSERT_TRUE(occupant.open(QIODevice::WriteOnly));
    occupant.close();
    erreur.clear();
    EXPECT_FALSE(ecrire_planches(fichier + QStringLiteral("/planches"), 2, erreur));
    EXPECT_TRUE(erreur.contains(QStringLiteral("occupe"))) << erreur.toStdString();
    erreur.clear();
    EXPECT_FALSE(ecrire_planches(temporaire.filePath(QStringLiteral("autre")), 0, erreur));
    EXPECT_FALSE(erreur.isEmpty());
    EXPECT_FALSE(QDir(temporaire.filePath(QStringLiteral("autre"))).exists());
}

}  // namespace
