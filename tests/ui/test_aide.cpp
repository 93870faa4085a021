// L'aide : chaque contexte ouvre une page qui existe, chaque lien et chaque image des pages mène
// quelque part, la recherche parcourt toutes les pages, et ce que les pages affirment du programme
// (la rubrique que cite l'échec du lancement, le bilan des premiers pas) est ce qu'il fait.
#include <QCheckBox>
#include <QWindow>
#include <functional>
#include <QDir>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QImage>
#include <QListWidget>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTextDocument>

#include "commun_ui/fenetre_de_test.hpp"
#include "edition/carrefours.hpp"
#include "edition/constructeur.hpp"
#include "edition/outils_case.hpp"
#include "edition/outils_selection.hpp"
#include "engine/bilan.hpp"
#include "engine/preparation.hpp"
#include "engine/tour.hpp"
#include "engine/validation.hpp"
#include "files/fichier_reseau.hpp"
#include "model/aleatoire.hpp"
#include "ui/aide/aide.hpp"
#include "ui/dialogs/f_prmsim.hpp"
#include "vue/parties.hpp"

namespace ormelune_tests {
namespace {

using namespace ormelune_ui;

QStringList pages_des_rubriques() {
    QStringList pages;
    for (const rubrique_aide& r : rubriques_aide()) pages << QString::fromLatin1(r.page);
    return pages;
}

// Le texte brut d'une page, espaces insécables et retours à la ligne ramenés à une espace.
QString texte_aplati(const QString& page) {
    QString t = texte_page(page);
    t.replace(QChar::Nbsp, QLatin1Char(' '));
    t.replace(QChar::LineSeparator, QLatin1Char(' '));
    return t.simplified();
}

TEST(Aide, chaque_contexte_ouvre_sa_page_et_un_contexte_inconnu_le_sommaire) {
    QSet<int> vus;
    for (const rubrique_aide& r : rubriques_aide()) {
        const QString page = QString::fromLatin1(r.page);
        SCOPED_TRACE(page.toStdString());
        EXPECT_FALSE(vus.contains(r.contexte)) << "contexte en double : " << r.contexte;
        vus.insert(r.contexte);
        const QString html = html_page(page);
        ASSERT_FALSE(html.isEmpty());
        EXPECT_EQ(page_du_contexte(r.contexte), page);
        // La liste et la page portent le même titre.
        QTextDocument document;
        document.setHtml(html);
        EXPECT_EQ(document.metaInformation(QTextDocument::DocumentTitle), QString::fromUtf8(r.titre));

        visionneuse_aide().ouvrir(nullptr, r.contexte);
        ASSERT_NE(fenetre_aide(), nullptr);
        EXPECT_EQ(fenetre_aide()->page_courante(), page);
        EXPECT_FALSE(fenetre_aide()->Navigateur->toPlainText().isEmpty());
    }
    // Les contextes que portent la fenêtre principale, ses menus et le générateur de carrefours.
    for (int contexte : {30, 3101, 3102, 3103, 3104, 3105, 432}) {
        SCOPED_TRACE(contexte);
        EXPECT_NE(page_du_contexte(contexte), QStringLiteral("sommaire.html"));
    }
    EXPECT_EQ(page_du_contexte(0), QStringLiteral("sommaire.html"));
    EXPECT_EQ(page_du_contexte(123456), QStringLiteral("sommaire.html"));
    delete fenetre_aide();
}

TEST(Aide, chaque_page_est_une_rubrique_et_le_sommaire_les_mene_toutes) {
    const QStringList pages = pages_des_rubriques();
    for (const QString& fichier : QDir(QStringLiteral(":/aide")).entryList({QStringLiteral("*.html")}, QDir::Files)) {
        SCOPED_TRACE(fichier.toStdString());
        EXPECT_TRUE(pages.contains(fichier)) << "page absente de la table des rubriques";
    }
    const QString sommaire = html_page(QStringLiteral("sommaire.html"));
    for (const QString& page : pages) {
        if (page == QLatin1String("sommaire.html")) continue;
        SCOPED_TRACE(page.toStdString());
        EXPECT_TRUE(sommaire.contains(QStringLiteral("href=\"%1\"").arg(page)));
    }
    // La liste de la visionneuse range les mêmes rubriques sous leurs sections.
    TfrmAide aide;
    QStringList listees;
    for (int i = 0; i < aide.ListeRubriques->count(); ++i) {
        const QString page = aide.ListeRubriques->item(i)->data(Qt::UserRole).toString();
        if (!page.isEmpty()) listees << page;
    }
    listees.sort();
    QStringList attendues = pages;
    attendues.sort();
    EXPECT_EQ(listees, attendues);
}

TEST(Aide, les_liens_et_les_images_des_pages_menent_quelque_part) {
    const QStringList pages = pages_des_rubriques();
    static const QRegularExpression reference(QStringLiteral("(href|src)=\"([^\"]*)\""));
    QSet<QString> images_utilisees;
    for (const QString& page : pages) {
        const QString html = html_page(page);
        for (const QRegularExpressionMatch& m : reference.globalMatch(html)) {
            const QString lien = m.captured(2);
            SCOPED_TRACE((page + QStringLiteral(" → ") + lien).toStdString());
            ASSERT_FALSE(lien.isEmpty());
            ASSERT_FALSE(lien.contains(QLatin1String("://"))) << "l'aide n'a pas de lien vers l'extérieur";
            const QString fichier = lien.section(QLatin1Char('#'), 0, 0);
            const QString ancre = lien.section(QLatin1Char('#'), 1);
            const QString cible = fichier.isEmpty() ? page : fichier;
            if (cible.endsWith(QLatin1String(".html"))) {
                EXPECT_TRUE(pages.contains(cible));
                if (!ancre.isEmpty()) {
                    EXPECT_TRUE(html_page(cible).contains(QStringLiteral("name=\"%1\"").arg(ancre)));
                }
            } else if (cible.endsWith(QLatin1String(".png"))) {
                EXPECT_FALSE(QImage(QStringLiteral(":/aide/") + cible).isNull());
                images_utilisees.insert(cible);
            } else {
                EXPECT_TRUE(QFile::exists(QStringLiteral(":/aide/") + cible));
            }
        }
    }
    // Aucune image embarquée pour rien.
    for (const QString& image : QDir(QStringLiteral(":/aide/images")).entryList(QDir::Files)) {
        SCOPED_TRACE(image.toStdString());
        EXPECT_TRUE(images_utilisees.contains(QStringLiteral("images/") + image));
    }
}

TEST(Aide, la_recherche_parcourt_toutes_les_pages_sans_tenir_compte_des_accents) {
    const QStringList pages = pages_des_rubriques();
    // Un mot que toutes les pages contiennent est trouvé partout.
    const std::vector<QString> partout = pages_contenant(QStringLiteral("SOMMAIRE"));
    EXPECT_EQ(QStringList(partout.begin(), partout.end()), pages);
    // Majuscules, accents et espaces insécables ne comptent pas.
    EXPECT_EQ(pages_contenant(QStringLiteral("étape")), pages_contenant(QStringLiteral("ETAPE")));
    EXPECT_EQ(pages_contenant(QStringLiteral("pave numerique")),
              std::vector<QString>{QStringLiteral("outils-selection.html")});
    EXPECT_EQ(pages_contenant(QStringLiteral("Sélection en cours : 2 colonne(s)")),
              std::vector<QString>{QStringLiteral("premiers-pas.html")});
    EXPECT_TRUE(pages_contenant(QStringLiteral("zeppelin")).empty());
    EXPECT_TRUE(pages_contenant(QStringLiteral("   ")).empty());

    // La case de recherche de la visionneuse ne garde que les rubriques trouvées.
    TfrmAide aide;
    aide.EditRecherche->setText(QStringLiteral("Pavé numérique"));
    ASSERT_EQ(aide.ListeRubriques->count(), 1);
    QListWidgetItem* item = aide.ListeRubriques->item(0);
    EXPECT_EQ(item->data(Qt::UserRole).toString(), QStringLiteral("outils-selection.html"));
    Q_EMIT aide.ListeRubriques->itemClicked(item);
    EXPECT_EQ(aide.page_courante(), QStringLiteral("outils-selection.html"));
    aide.EditRecherche->setText(QStringLiteral("zeppelin"));
    ASSERT_EQ(aide.ListeRubriques->count(), 1);
    EXPECT_FALSE(aide.ListeRubriques->item(0)->flags() & Qt::ItemIsEnabled);
    aide.EditRecherche->clear();
    EXPECT_GT(aide.ListeRubriques->count(), int(pages.size()));
}

TEST(Aide, la_rubrique_que_cite_l_echec_du_lancement_est_au_sommaire) {
    // Un réseau neuf n'a pas ses étapes : le lancement échoue et renvoie à la rubrique par son nom.
    ormelune_core::ormelune reseau(true);
    const ormelune_core::resultat_demarrage r = ormelune_core::preparer_partie(reseau);
    ASSERT_FALSE(r.reussi);
    const QString texte = QString::fromStdString(r.message.texte);
    const QRegularExpressionMatch nom = QRegularExpression(QStringLiteral("\"([^\"]+)\"")).match(texte);
    ASSERT_TRUE(nom.hasMatch()) << texte.toStdString();
    bool trouvee = false;
    for (const rubrique_aide& rubrique : rubriques_aide())
        trouvee = trouvee || QString::fromUtf8(rubrique.titre) == nom.captured(1);
    EXPECT_TRUE(trouvee) << nom.captured(1).toStdString();
    EXPECT_TRUE(texte_aplati(QStringLiteral("sommaire.html")).contains(nom.captured(1)));
}

// Le réseau des premiers pas, fait comme la page le décrit.
std::unique_ptr<ormelune_core::ormelune> reseau_des_premiers_pas() {
    using namespace ormelune_edition;
    auto r = std::make_unique<ormelune_core::ormelune>(true);
    // Les paramètres : 2 étapes, donc 32 voitures ; les durées de feux par défaut ; 5 tours par seconde.
    r->redimensionner_vehicules(32);
    r->redimensionner_etapes(2);
    appliquer_durees_par_defaut(*r);
    r->nb_tours_par_seconde = 5;
    const sens_peripherique exterieur = sens_de(commande_peripherique::rubrique_exterieur);
    peripherique(*r, selection{11, 2, 12, 21, 11, 2}, exterieur);
    peripherique(*r, selection{2, 11, 21, 12, 2, 11}, exterieur);
    oui_a_tout oui;
    // Le deuxième croisement de 4 × 4 : rouge au Nord et au Sud.
    construire_carrefour(*r, selection{10, 10, 13, 13, 10, 10}, 4402, oui);
    outil_etape(*r, 12, 2);
    outil_etape(*r, 21, 12);
    return r;
}

TEST(Aide, le_bilan_des_premiers_pas_est_celui_que_donne_le_programme) {
    auto reseau = reseau_des_premiers_pas();
    EXPECT_EQ(ormelune_core::verifier_reseau(*reseau).message, "Réseau correct.");
    // Une partie lancée juste après le démarrage du programme.
    ASSERT_TRUE(ormelune_core::preparer_partie(*reseau).reussi);
    ASSERT_TRUE(ormelune_core::commencer_historique(*reseau).reussi);
    for (int i = 0; i < 1000 && reseau->nb_arrives < reseau->nb_vehicules; ++i) ormelune_core::executer_tour(*reseau);
    const QString bilan = QString::fromStdString(ormelune_core::AfficherBilan(*reseau));
    // La page de la partie montre le bilan entier ; les premiers pas en citent des lignes.
    EXPECT_TRUE(texte_aplati(QStringLiteral("simulation.html")).contains(bilan.simplified())) << bilan.toStdString();
    const QString premiers_pas = texte_aplati(QStringLiteral("premiers-pas.html"));
    int citees = 0;
    for (const QString& ligne : bilan.split(QLatin1Char('\n')))
        for (const char* cle : {"Bilan au tour", "arrivé(s)", "Parcours moyen effectué", "Temps moyen du parcours"})
            if (ligne.contains(QString::fromUtf8(cle))) {
                ++citees;
                EXPECT_TRUE(premiers_pas.contains(ligne.simplified())) << ligne.toStdString();
            }
    EXPECT_EQ(citees, 4);
    EXPECT_TRUE(premiers_pas.contains(QStringLiteral("Simulation terminée (%1 véhicules)").arg(reseau->nb_vehicules)));
}

// Les chiffres de la barre d'état que citent les pages, vers le tour 40 de la partie des premiers pas.
class PremiersPas : public FenetreDeTest {};

TEST_F(PremiersPas, la_ligne_d_etat_citee_est_celle_de_la_fenetre) {
    QTemporaryDir dossier;
    remplacer_par(reseau_des_premiers_pas());
    fichiers.reponses = {dossier.filePath(QStringLiteral("premiers-pas.orw"))};
    f().ToolButtonMarcheClick();
    ASSERT_TRUE(f().TimerSimul->isActive());
    for (int i = 0; i < 200 && f().reseau().tour < 40; ++i) {
        f().TimerSimulTimer();
        attendre();
    }
    const QString ligne = f().texte_panneau(0);
    EXPECT_TRUE(ligne.startsWith(QLatin1String("Sur "))) << ligne.toStdString();
    EXPECT_TRUE(texte_aplati(QStringLiteral("simulation.html")).contains(ligne)) << ligne.toStdString();
    // Les premiers pas la commentent chiffre par chiffre.
    const QRegularExpressionMatch chiffres =
        QRegularExpression(QStringLiteral("^Sur (\\d+) sortis \\[(\\d+)%\\] : (\\d+) arrivé")).match(ligne);
    ASSERT_TRUE(chiffres.hasMatch());
    EXPECT_TRUE(texte_aplati(QStringLiteral("premiers-pas.html"))
                    .contains(QStringLiteral("« Sur %1 sortis » : %1 voitures ont quitté leur étape (%2 % des 32) ; %3 sont arrivées")
                                  .arg(chiffres.captured(1), chiffres.captured(2), chiffres.captured(3))));
}

// L'aide réelle, ouverte depuis la fenêtre puis depuis une boîte modale.
class AideDepuisUneBoite : public FenetreDeTest {
protected:
    void SetUp() override {
        FenetreDeTest::SetUp();
        installer_aide(nullptr);
    }
    void TearDown() override {
        delete fenetre_aide();
        FenetreDeTest::TearDown();
    }
    // Un clic qui passe par la fenêtre, comme celui de la souris : une fenêtre bloquée par une
    // boîte modale ne le reçoit pas.
    static void cliquer(QWidget* w, QPoint point) {
        QWindow* fenetre = w->window()->windowHandle();
        ASSERT_NE(fenetre, nullptr);
        QTest::mouseClick(fenetre, Qt::LeftButton, {}, w->mapTo(w->window(), point));
        attendre();
    }
    static void ouvrir_par_la_liste(TfrmAide& aide, const QString& page) {
        for (int i = 0; i < aide.ListeRubriques->count(); ++i) {
            QListWidgetItem* item = aide.ListeRubriques->item(i);
            if (item->data(Qt::UserRole).toString() != page) continue;
            aide.ListeRubriques->scrollToItem(item);
            cliquer(aide.ListeRubriques->viewport(), aide.ListeRubriques->visualItemRect(item).center());
            return;
        }
        ADD_FAILURE() << "pas de rubrique " << page.toStdString();
    }
};

TEST_F(AideDepuisUneBoite, ouverte_d_une_boite_modale_elle_repond_aux_clics_et_a_echap_puis_revient_a_la_fenetre) {
    // Ouverte une première fois depuis la fenêtre principale, puis fermée : elle existe déjà
    // quand la boîte modale l'appelle.
    taper(Qt::Key_F1);
    ASSERT_NE(fenetre_aide(), nullptr);
    fenetre_aide()->hide();
    bool vu = false;
    quand([] { return frmParamSimul && frmParamSimul->isVisible(); }, [&] {
        frmParamSimul->ButtonAide->click();
        attendre();
        TfrmAide* a = fenetre_aide();
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isVisible());
        EXPECT_EQ(a->page_courante(), "parametres.html");
        ouvrir_par_la_liste(*a, QStringLiteral("recherche.html"));
        EXPECT_EQ(a->page_courante(), "recherche.html") << "le clic atteint l'aide";
        QTest::keyClick(a->windowHandle(), Qt::Key_Escape);
        attendre();
        EXPECT_FALSE(a->isVisible()) << "Échap ferme l'aide, pas la boîte";
        EXPECT_TRUE(frmParamSimul->isVisible());
        frmParamSimul->ButtonAide->click();
        attendre();
        vu = true;
        frmParamSimul->ButtonAnnuler->click();
    });
    f().RubriqueParametres->trigger();
    attendre();
    ASSERT_TRUE(vu);
    // La boîte détruite, l'aide reste, de nouveau à la fenêtre principale, et répond.
    TfrmAide* a = fenetre_aide();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->parentWidget(), &f());
    EXPECT_TRUE(a->isVisible());
    ouvrir_par_la_liste(*a, QStringLiteral("feux.html"));
    EXPECT_EQ(a->page_courante(), "feux.html");
}

// Les pages qui conseillent d'avoir davantage de feux donnent la marche du programme lui-même
// (le message du générateur de carrefours) ; la voici faite dans la fenêtre : enregistrer,
// augmenter le nombre de feux en cochant « Maintenus à l'ouverture », « Vu » et « Oui », rouvrir
// le fichier sans enregistrer. Les feux posés reviennent, et leur nombre est monté.
class PlusDeFeux : public PartieDeTest {
protected:
    PlusDeFeux() : PartieDeTest("petite-ville.orw") {}
    int feux_poses() {
        int n = 0;
        for (const ormelune_core::feu& x : f().reseau().feux) n += x.abscisse >= 0 ? 1 : 0;
        return n;
    }
};

TEST_F(PlusDeFeux, la_marche_des_pages_garde_les_feux_poses_et_en_donne_davantage) {
    for (const char* page : {"priorites.html", "feux.html", "carrefours.html"}) {
        SCOPED_TRACE(page);
        const QString texte = texte_aplati(QString::fromLatin1(page));
        EXPECT_TRUE(texte.contains(QStringLiteral("Maintenus à l'ouverture")));
        EXPECT_TRUE(texte.contains(QStringLiteral("SURTOUT NE PAS ENREGISTRER")) ||
                    texte.contains(QStringLiteral("sans enregistrer")));
    }
    const int poses = feux_poses();
    const int nombre = f().reseau().nb_feux;
    ASSERT_GT(poses, 0);
    f().RubriqueEnregistrerClick();
    frmParamSimul = new TfrmParamSimul(&f());
    frmParamSimul->show();
    attendre();
    frmParamSimul->CSpinEditNbFeux->setValue(nombre + 4);
    frmParamSimul->CheckBoxMaintenus->setChecked(true);
    messages.reponses = {QMessageBox::Yes};
    frmParamSimul->ButtonOk->click();
    attendre();
    EXPECT_EQ(feux_poses(), 0) << "la question l'a dit : les feux posés sont supprimés";
    messages.reponses = {QMessageBox::No};
    f().FichierAOuvrir = fichier;
    f().RubriqueOuvrirClick();
    attendre();
    EXPECT_EQ(f().reseau().nb_feux, nombre + 4);
    EXPECT_EQ(feux_poses(), poses);
}

// Le dernier tour d'une partie de « petite-ville » jouée depuis le lancement du programme, ses feux
// au vert « vert » tours (0 : tels que le fichier les donne).
int dernier_tour_petite_ville(int vert) {
    auto o = ormelune_core::ouvrir_reseau(ORMELUNE_SOURCE "/examples/petite-ville.orw");
    if (!o.reseau) return -1;
    ormelune_core::ormelune& r = *o.reseau;
    if (vert > 0) {
        r.duree_feu_vert = vert;
        for (ormelune_core::feu& f : r.feux) f.duree_vert = vert;
    }
    if (ormelune_core::preparer_partie(r).reussi && ormelune_core::commencer_historique(r).reussi)
        for (int i = 0; i < 5000 && r.nb_arrives < r.nb_vehicules; ++i) ormelune_core::executer_tour(r);
    return r.tour;
}

// La page cite l'écart que donne sa propre marche (le vert à 8 sur tous les feux) dans la fenêtre
// « Parties » : le dernier tour de la seconde partie, et son écart à la première.
TEST(Aide, l_ecart_cite_par_la_comparaison_est_celui_de_sa_marche) {
    const int premiere = dernier_tour_petite_ville(0);
    const int seconde = dernier_tour_petite_ville(8);
    ASSERT_GT(premiere, 0);
    ASSERT_GT(seconde, 0);
    const std::string ecart = ormelune_vue::texte_ecart(
        ormelune_vue::ecart_pourcent(std::to_string(seconde), std::to_string(premiere)), ",");
    const QString cite = QStringLiteral("« %1 (%2) »").arg(seconde).arg(QString::fromStdString(ecart)).replace(
        QChar::Nbsp, QLatin1Char(' '));
    EXPECT_TRUE(texte_aplati(QStringLiteral("comparer.html")).contains(cite)) << cite.toStdString();
}

// La page « Comparer des scénarios » fait allonger le vert de tous les feux entre deux parties :
// ses gestes, dans leur ordre, doivent le faire. Le bouton au feu vert reste grisé tant que la
// nouvelle durée n'est pas appliquée ; sans « Appliquer », la seconde partie serait la première.
class VertDeLaComparaison : public PartieDeTest {
protected:
    VertDeLaComparaison() : PartieDeTest("petite-ville.orw") {}
};

TEST_F(VertDeLaComparaison, la_marche_de_la_page_donne_la_nouvelle_duree_a_tous_les_feux) {
    const QString texte = texte_aplati(QStringLiteral("comparer.html"));
    const qsizetype debut = texte.indexOf(QStringLiteral("Durée du feu Vert à 8"));
    ASSERT_GE(debut, 0);
    const qsizetype bouton = texte.indexOf(QStringLiteral("bouton au feu vert"), debut);
    ASSERT_GT(bouton, debut);
    const qsizetype appliquer = texte.indexOf(QStringLiteral("Appliquer"), debut);
    EXPECT_TRUE(appliquer > debut && appliquer < bouton) << "la page doit faire appliquer la durée avant le bouton";

    frmParamSimul = new TfrmParamSimul(&f());
    frmParamSimul->show();
    attendre();
    frmParamSimul->CSpinEditDureeVert->setValue(8);
    EXPECT_FALSE(frmParamSimul->BitBtnAppliqueDureeFeuVert->isEnabled());
    frmParamSimul->ButtonAppliquer->click();
    attendre();
    frmParamSimul->BitBtnAppliqueDureeFeuVert->click();
    attendre();
    frmParamSimul->ButtonOk->click();
    attendre();
    int poses = 0;
    for (const ormelune_core::feu& x : f().reseau().feux) {
        if (!ormelune_core::ormelune::feu_place(x)) continue;
        ++poses;
        EXPECT_EQ(x.duree_vert, 8);
    }
    EXPECT_GT(poses, 0);
}

}  // namespace
}  // namespace ormelune_tests
