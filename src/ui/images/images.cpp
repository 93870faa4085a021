// Les images du programme : préparation des surfaces, répartition par famille, planches de revue.
#include "ui/images/images.hpp"

#include <QDir>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QTransform>
#include <array>
#include <cmath>
#include <vector>

#include "ui/images/images_dessin.hpp"
#include "vue/zoom.hpp"

namespace ormelune_ui {

namespace dessin {

int oppose(int cote) { return (cote + 1) % 4 + 1; }

QPointF vers_cote(int cote) {
    static const std::array<QPointF, 4> vecteurs = {QPointF(0, -1), QPointF(1, 0), QPointF(0, 1), QPointF(-1, 0)};
    return vecteurs[(cote - 1) & 3];
}

qreal angle_cote(int cote) { return 90.0 * ((cote - 1) & 3); }

void tourner_vers(QPainter& p, qreal t, int cote) {
    p.translate(t / 2, t / 2);
    p.rotate(angle_cote(cote));
    p.translate(-t / 2, -t / 2);
}

bool trace_fin(const QPainter& p, qreal t) { return t * p.device()->devicePixelRatio() >= 12; }

bool trace_riche(const QPainter& p, qreal t) { return t * p.device()->devicePixelRatio() >= 23.5; }

bool trace_minuscule(const QPainter& p, qreal t) { return t * p.device()->devicePixelRatio() < 7.5; }

qreal pixel(const QPainter& p) { return 1.0 / p.device()->devicePixelRatio(); }

qreal net(const QPainter& p, qreal x) {
    const qreal r = p.device()->devicePixelRatio();
    return std::round(x * r) / r;
}

QPainterPath polygone(std::initializer_list<QPointF> sommets) {
    QPainterPath chemin;
    chemin.addPolygon(QPolygonF(QList<QPointF>(sommets)));
    chemin.closeSubpath();
    return chemin;
}

QColor couleur_ligne(int ligne) {
    static const std::array<QColor, 9> couleurs = {
        QColor(0, 0, 255),   QColor(255, 0, 0),   QColor(0, 255, 0),   QColor(255, 255, 0), QColor(255, 0, 255),
        QColor(0, 255, 255), QColor(128, 0, 128), QColor(128, 0, 255), QColor(255, 128, 0),
    };
    return couleurs[(ligne - 1 + 9) % 9];
}

QColor couleur_voiture(int couleur) {
    // Six teintes franches, éloignées entre elles et du gris de la route.
    static const std::array<QColor, 6> couleurs = {
        QColor(232, 36, 36),  QColor(250, 214, 20),  QColor(40, 190, 60),
        QColor(40, 120, 250), QColor(244, 244, 244), QColor(216, 64, 216),
    };
    return couleurs[(couleur % 6 + 6) % 6];
}

namespace {

// Les dix chiffres en 5 lignes de 3 bits (le bit 4 à gauche) ; le 1 n'occupe que 2 colonnes.
constexpr std::array<std::array<unsigned char, 5>, 10> CHIFFRES = {{
    {7, 5, 5, 5, 7},
    {1, 3, 1, 1, 1},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 2, 2},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

int largeur_chiffre(int chiffre) { return chiffre == 1 ? 2 : 3; }

}  // namespace

int largeur_nombre_pave(int nombre) {
    const QString texte = QString::number(nombre);
    int largeur = -1;
    for (const QChar c : texte) largeur += largeur_chiffre(c.digitValue()) + 1;
    return std::max(largeur, 0);
}

void ecrire_nombre_pave(QPainter& p, int nombre, qreal x, qreal y, qreal pave, const QColor& couleur) {
    const QString texte = QString::number(nombre);
    for (const QChar c : texte) {
        const int chiffre = c.digitValue();
        if (chiffre < 0) continue;
        const int largeur = largeur_chiffre(chiffre);
        for (int ligne = 0; ligne < 5; ++ligne)
            for (int colonne = 0; colonne < largeur; ++colonne)
                if (CHIFFRES[chiffre][ligne] & (1 << (largeur - 1 - colonne)))
                    p.fillRect(QRectF(x + colonne * pave, y + ligne * pave, pave, pave), couleur);
        x += (largeur + 1) * pave;
    }
}

}  // namespace dessin

namespace {

constexpr int TAILLE_OUTIL = 16;

bool arguments_valides(int taille, qreal rapport) {
    // Bornes larges : elles n'écartent que l'absurde, qui mènerait à une image démesurée.
    return taille >= 1 && taille <= 256 && std::isfinite(rapport) && rapport >= 0.1 && rapport <= 8;
}

QImage surface(int taille, qreal rapport) {
    const int cote = std::max(1, int(std::lround(taille * rapport)));
    QImage image(cote, cote, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(rapport);
    return image;
}

bool est_mobile(int numero) {
    return (numero >= 55 && numero <= 126) || (numero >= 129 && numero <= 188) || (numero >= 233 && numero <= 340);
}

}  // namespace

QImage dessiner_image_case(int numero, int taille, qreal rapport) {
    if (!arguments_valides(taille, rapport)) return {};
    return dessiner_image_case_cote(numero, std::max(1, int(std::lround(taille * rapport))), rapport);
}

QImage dessiner_image_case_cote(int numero, int cote, qreal rapport) {
    if (cote < 1 || !arguments_valides(int(std::ceil(cote / std::max(rapport, 0.1))), rapport)) return {};
    QImage image(cote, cote, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(rapport);
    if (numero < 0 || numero >= NB_IMAGES_CASES) return image;
    QPainter p(&image);
    // Sous 12 pixels, les figures sont faites au pixel près : sans lissage, une taille qui n'est
    // pas un multiple de 8 arrondit chaque pavé au pixel au lieu de le flouter. (À 8 pixels, les
    // pavés tombent déjà sur les pixels ; le lissage y sert aux quelques figures posées à cheval.)
    p.setRenderHint(QPainter::Antialiasing, cote >= 12 || cote == 8);
    p.setPen(Qt::NoPen);
    // La figure est dessinée dans son carré logique, qui couvre exactement les pixels de l'image.
    const qreal t = cote / rapport;
    if (est_mobile(numero))
        dessin::dessiner_image_mobile(p, numero, t);
    else
        dessin::dessiner_image_fixe(p, numero, t);
    return image;
}

void cache_images_cases::choisir(int cote, qreal rapport) {
    if (courant_ && courant_->cote == cote && courant_->rapport == rapport) {
        courant_->usage = ++horloge_;
        return;
    }
    courant_ = nullptr;
    for (const auto& j : jeux_)
        if (j->cote == cote && j->rapport == rapport) courant_ = j.get();
    if (!courant_) {
        jeux_.push_back(std::make_unique<jeu>());
        courant_ = jeux_.back().get();
        courant_->cote = cote;
        courant_->rapport = rapport;
    }
    courant_->usage = ++horloge_;
    respecter_budget();
}

const cache_images_cases::image_prete& cache_images_cases::prete(int numero) {
    if (!courant_ || numero < 0 || numero >= NB_IMAGES_CASES) return vide_;
    image_prete& p = courant_->images[std::size_t(numero)];
    if (p.image.isNull()) {
        p.image = dessiner_image_case_cote(numero, courant_->cote, courant_->rapport);
        if (p.image.isNull()) return vide_;
        // Les colonnes utiles de chaque ligne : la recopie saute le transparent.
        p.lignes.assign(std::size_t(p.image.height()), {0, 0});
        for (int y = 0; y < p.image.height(); ++y) {
            const auto* l = reinterpret_cast<const uint32_t*>(p.image.constScanLine(y));
            int debut = 0;
            int fin = p.image.width();
            while (debut < fin && (l[debut] >> 24) == 0) ++debut;
            while (fin > debut && (l[fin - 1] >> 24) == 0) --fin;
            p.lignes[std::size_t(y)] = {int16_t(debut), int16_t(fin)};
        }
        courant_->octets += std::size_t(p.image.sizeInBytes()) + p.lignes.size() * sizeof(p.lignes[0]);
        respecter_budget();
    }
    return p;
}

std::size_t cache_images_cases::octets() const {
    std::size_t total = 0;
    for (const auto& j : jeux_) total += j->octets;
    return total;
}

void cache_images_cases::respecter_budget() {
    // Les jeux les moins récemment servis partent d'abord ; le jeu en usage reste, même seul
    // au-delà du budget (ses 355 images ne pèsent pas 64 Mo avant des cases de 200 pixels).
    while (octets() > budget_ && jeux_.size() > 1) {
        auto ancien = jeux_.end();
        for (auto it = jeux_.begin(); it != jeux_.end(); ++it)
            if (it->get() != courant_ && (ancien == jeux_.end() || (*it)->usage < (*ancien)->usage)) ancien = it;
        if (ancien == jeux_.end()) break;
        jeux_.erase(ancien);
    }
}

QImage dessiner_image_outil(int numero, qreal rapport) {
    if (!arguments_valides(TAILLE_OUTIL, rapport)) return {};
    QImage image = surface(TAILLE_OUTIL, rapport);
    if (numero < 0 || numero >= NB_IMAGES_OUTILS) return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal echelle = image.width() / (TAILLE_OUTIL * rapport);
    p.scale(echelle, echelle);
    dessin::dessiner_outil(p, numero);
    return image;
}

QIcon icone_outil(int numero) {
    QIcon icone;
    for (const qreal rapport : {1.0, 2.0, 3.0})
        icone.addPixmap(QPixmap::fromImage(dessiner_image_outil(numero, rapport)));
    return icone;
}

namespace {

// Une planche : les images en grille, agrandies sans lissage pour juger chaque pixel, avec
// leur numéro dessous, et à côté de chacune l'image à sa taille réelle.
QImage composer_planche(const std::vector<QImage>& images, int taille, qreal rapport, const QColor& fond,
                        const QColor& fond_image, const QColor& texte) {
    const int cote = std::max(1, int(std::lround(taille * rapport)));
    const int agrandissement = std::max(1, int(std::lround(56.0 / cote)));
    const int grand = cote * agrandissement;
    const int marge = 6;
    const int hauteur_texte = 14;
    const int largeur_case = grand + cote + 3 * marge;
    const int hauteur_case = grand + hauteur_texte + 2 * marge;
    const int colonnes = 16;
    const int lignes = int(images.size() + colonnes - 1) / colonnes;
    QImage planche(colonnes * largeur_case + marge, lignes * hauteur_case + marge, QImage::Format_ARGB32_Premultiplied);
    planche.fill(fond);
    QPainter p(&planche);
    QFont police(QStringLiteral("DejaVu Sans"));
    police.setPixelSize(11);
    p.setFont(police);
    for (int i = 0; i < int(images.size()); ++i) {
        const int x = marge + (i % colonnes) * largeur_case;
        const int y = marge + (i / colonnes) * hauteur_case;
        QImage image = images[i];
        image.setDevicePixelRatio(1);
        p.fillRect(x, y, grand, grand, fond_image);
        p.drawImage(QRect(x, y, grand, grand), image);
        p.fillRect(x + grand + marge, y, cote, cote, fond_image);
        p.drawImage(x + grand + marge, y, image);
        p.setPen(texte);
        p.drawText(QRect(x, y + grand + 1, grand, hauteur_texte), Qt::AlignCenter, QString::number(i));
    }
    return planche;
}

// L'atlas de la page web : les mêmes images, à leur taille réelle sur fond transparent, seize par
// ligne dans l'ordre de leurs numéros ; la page les recopie comme la grille.
QImage composer_atlas(const std::vector<QImage>& images, int taille, qreal rapport) {
    const int cote = std::max(1, int(std::lround(taille * rapport)));
    const int colonnes = 16;
    const int lignes = int(images.size() + colonnes - 1) / colonnes;
    QImage atlas(colonnes * cote, lignes * cote, QImage::Format_ARGB32_Premultiplied);
    atlas.fill(Qt::transparent);
    QPainter p(&atlas);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < int(images.size()); ++i) {
        QImage image = images[i];
        image.setDevicePixelRatio(1);
        p.drawImage(QPoint((i % colonnes) * cote, (i / colonnes) * cote), image);
    }
    return atlas;
}

// Des cases composées comme la grille les compose (route, puis ce qui s'y pose), à chaque pas du
// zoom : la lisibilité d'une marque se juge sur la route, pas sur du noir.
const std::vector<std::vector<int>>& scenes() {
    static const std::vector<std::vector<int>> s = {
        {33, 7, 13},    // route nord-sud, feux rouge au nord et vert au sud
        {38, 128},      // passage piétons sur une route est-ouest
        {33, 127},      // et sur une route nord-sud
        {38, 222},      // bordure d'arrêt de bus au nord
        {38, 221},      // son bout, avec le poteau
        {43, 20, 25},   // carrefour : stop au nord, cédez-le-passage à l'est
        {46, 200},      // étape 12
        {46, 216},      // étape 28
        {38, 3, 1},     // flèches de sortie
        {38, 54, 52},   // flèches « tout droit »
        {38, 85},       // voiture
        {33, 129, 145}, // piétons
        {33, 233 + 7},  // bus de la ligne 1
        {347, 353},     // voie de tram et arrêt de tram
        {36, 44},       // case courante
        {28},           // quadrillage
    };
    return s;
}

QImage composer_scenes(qreal rapport, const QColor& fond, const QColor& texte) {
    const int marge = 8;
    const int agrandi = 48;
    std::vector<std::pair<int, QImage>> rangees;
    int largeur = 0;
    for (const int taille : ormelune_vue::PAS_ZOOM) {
        const int cote = std::max(1, int(std::lround(taille * rapport)));
        const int grand = std::max(cote, int(std::lround(agrandi * rapport)));
        QImage rangee(int(scenes().size()) * (grand + cote + 3 * marge) + 60, grand + 2 * marge,
                      QImage::Format_ARGB32_Premultiplied);
        rangee.fill(fond);
        QPainter p(&rangee);
        QFont police(QStringLiteral("DejaVu Sans"));
        police.setPixelSize(11);
        p.setFont(police);
        p.setPen(texte);
        p.drawText(QRect(0, 0, 56, rangee.height()), Qt::AlignCenter, QStringLiteral("%1 px").arg(taille));
        int x = 60;
        for (const std::vector<int>& scene : scenes()) {
            QImage c(cote, cote, QImage::Format_ARGB32_Premultiplied);
            c.fill(Qt::black);
            {
                QPainter q(&c);
                for (const int n : scene) {
                    QImage i = dessiner_image_case_cote(n, cote, rapport);
                    i.setDevicePixelRatio(1);
                    q.drawImage(0, 0, i);
                }
            }
            // À sa taille, puis agrandie sans lissage pour juger chaque pixel.
            p.drawImage(x, marge, c);
            p.drawImage(QRect(x + cote + marge, marge, grand, grand), c);
            x += grand + cote + 3 * marge;
        }
        largeur = std::max(largeur, x);
        rangees.emplace_back(taille, rangee);
    }
    int hauteur = 0;
    for (const auto& r : rangees) hauteur += r.second.height();
    QImage planche(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
    planche.fill(fond);
    QPainter p(&planche);
    int y = 0;
    for (const auto& r : rangees) {
        p.drawImage(0, y, r.second);
        y += r.second.height();
    }
    return planche;
}

}  // namespace

bool ecrire_planches(const QString& dossier, qreal rapport, QString& erreur) {
    if (!arguments_valides(TAILLE_OUTIL, rapport)) {
        erreur = QStringLiteral("le rapport de pixels %1 n'est pas admis (de 0,1 à 8)").arg(rapport);
        return false;
    }
    if (!QDir().mkpath(dossier)) {
        erreur = QStringLiteral("le dossier « %1 » ne peut pas être créé").arg(dossier);
        return false;
    }
    const QDir sortie(dossier);
    const auto enregistrer = [&](const QImage& planche, const QString& nom) {
        const QString chemin = sortie.filePath(nom);
        if (planche.save(chemin, "PNG")) return true;
        erreur = QStringLiteral("le fichier « %1 » ne peut pas être écrit").arg(chemin);
        return false;
    };
    const QColor sombre(40, 40, 48);
    // Une planche par pas du zoom : chaque taille est dessinée par le même code.
    for (const int taille : ormelune_vue::PAS_ZOOM) {
        std::vector<QImage> images;
        for (int numero = 0; numero < NB_IMAGES_CASES; ++numero)
            images.push_back(dessiner_image_case(numero, taille, rapport));
        const QImage planche = composer_planche(images, taille, rapport, sombre, Qt::black, QColor(220, 220, 220));
        if (!enregistrer(planche, QStringLiteral("cases-%1.png").arg(taille))) return false;
        if (!enregistrer(composer_atlas(images, taille, rapport), QStringLiteral("atlas-%1.png").arg(taille)))
            return false;
    }
    if (!enregistrer(composer_scenes(rapport, sombre, QColor(220, 220, 220)), QStringLiteral("scenes.png"))) return false;
    std::vector<QImage> outils;
    for (int numero = 0; numero < NB_IMAGES_OUTILS; ++numero) outils.push_back(dessiner_image_outil(numero, rapport));
    const QImage planche =
        composer_planche(outils, TAILLE_OUTIL, rapport, QColor(236, 236, 236), QColor(250, 250, 250), Qt::black);
    return enregistrer(planche, QStringLiteral("outils.png"));
}

}  // namespace ormelune_ui
