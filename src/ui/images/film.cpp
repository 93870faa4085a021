// La partie en animation GIF.
#include "ui/images/film.hpp"

#include <gif_lib.h>
#include <unistd.h>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "engine/partie.hpp"
#include "files/fichier_reseau.hpp"
#include "model/aleatoire.hpp"
#include "ui/services/services.hpp"
#include "ui/services/statuts_sortie.hpp"
#include "ui/images/vignette.hpp"
#include "vue/etat_fenetre.hpp"

namespace ormelune_ui {

namespace {

// Tout ce qu'une partie montre : routes, signalisation, véhicules, piétons.
constexpr uint8_t MASQUE_FILM = ormelune_vue::AFFICHAGE_ROUTES | ormelune_vue::AFFICHAGE_SIGNALISATION |
                                ormelune_vue::AFFICHAGE_VEHICULES | ormelune_vue::AFFICHAGE_PIETONS;

const QString TITRE_EXPORTATION = QStringLiteral("Exporter la partie en animation");
const QString TEXTE_RESEAU_INJOUABLE = QStringLiteral("Le réseau ne peut pas être joué :\n%1");
const char* const USAGE = "Usage : ormelune --film SORTIE.gif RESEAU.orw [TOURS [PAS]]\n";

// The state text wins over the message when both are filled, so the user gets one cause rather
// than two.
QString texte_echec(const ormelune_core::resultat_demarrage& r) {
    const std::string& cause = !r.texte_etat.empty() ? r.texte_etat : r.message.texte;
    return TEXTE_RESEAU_INJOUABLE.arg(QString::fromStdString(cause));
}

// Accepts a whole decimal number within the bounds and leaves valeur untouched otherwise, which
// lets a caller preload its default. An empty text stops at its own start and "12x" stops on the
// x, so both are refused. A number too big for long is clamped by strtol to the end of its range
// and then fails the bounds test.
bool lire_entier(const char* texte, int minimum, int maximum, int& valeur) {
    char* fin = nullptr;
    const long v = std::strtol(texte, &fin, 10);
    if (fin == texte || *fin != '\0' || v < minimum || v > maximum) return false;
    valeur = int(v);
    return true;
}

}  // namespace

// --- Encodeur ---

encodeur_gif::encodeur_gif(sortie ecrire) : ecrire_(std::move(ecrire)) {}

// Closing a GIF that was not terminated still makes giflib write through ecrire_, so whatever the
// output function refers to must outlive the encoder.
encodeur_gif::~encodeur_gif() {
    if (gif_) EGifCloseFile(gif_, nullptr);
}

// giflib calls this static function for its output and finds the encoder again through UserData,
// set by EGifOpen. The first refusal is remembered: later calls return 0 without touching the
// output, so nothing is appended after a hole. Returning 0 instead of taille is how giflib learns
// of the failure.
int encodeur_gif::ecrire_octets(GifFileType* gif, const uint8_t* octets, int taille) {
    auto* e = static_cast<encodeur_gif*>(gif->UserData);
    if (e->erreur_ecriture_ || !e->ecrire_(octets, std::size_t(taille))) {
        e->erreur_ecriture_ = true;
        return 0;
    }
    return taille;
}

bool encodeur_gif::commencer(int largeur, int hauteur) {
    int erreur = 0;
    gif_ = EGifOpen(this, &encodeur_gif::ecrire_octets, &erreur);
    if (!gif_) return false;
    largeur_ = largeur;
    hauteur_ = hauteur;
    // The loop, delay and transparency extensions belong to GIF89. The version has to be chosen
    // before the screen descriptor, because that call writes the file signature.
    EGifSetGifVersion(gif_, true);
    // No global palette is given: ajouter supplies a local one with its image.
    if (EGifPutScreenDesc(gif_, largeur, hauteur, 8, 0, nullptr) == GIF_ERROR) return false;
    // La boucle sans fin des navigateurs et des logiciels de présentation.
    static const GifByteType NETSCAPE[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // Sub-block number 1, then the repeat count on two bytes, low byte first; zero means repeat
    // forever.
    static const GifByteType BOUCLE[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR &&
           EGifPutExtensionBlock(gif_, sizeof NETSCAPE, NETSCAPE) != GIF_ERROR &&
           EGifPutExtensionBlock(gif_, sizeof BOUCLE, BOUCLE) != GIF_ERROR &&
           EGifPutExtensionTrailer(gif_) != GIF_ERROR && !erreur_ecriture_;
}

// Encodes the difference from the previous image in four steps: find the changed rectangle, build
// a palette of at most 256 colours, write the control block and the lines, then remember the
// source pixels. It returns false before commencer, on a size mismatch or on a write error. After
// a failure part of the image may already be written, so the output should be given up.
bool encodeur_gif::ajouter(const QImage& source, int delai) {
    if (!gif_ || source.width() != largeur_ || source.height() != hauteur_) return false;
    // The conversion guarantees 32 bits per pixel, which lets pixel read a line as uint32_t. The
    // mask there drops the unused top byte, which would otherwise disturb comparisons and palette
    // keys.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const bool premiere = precedente_.empty();
    const auto pixel = [&](int x, int y) {
        return reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x] & 0xFFFFFFu;
    };
    const auto inchange = [&](int x, int y) {
        // The test on premiere must come first: precedente_ is still empty then and cannot be
        // indexed.
        return !premiere && precedente_[std::size_t(y) * std::size_t(largeur_) + std::size_t(x)] == pixel(x, y);
    };

    // Le rectangle qui a changé ; une image sans changement devient un seul pixel transparent.
    int gauche = largeur_, haut = hauteur_, droite = -1, bas = -1;
    for (int y = 0; y < hauteur_; ++y)
        for (int x = 0; x < largeur_; ++x)
            if (!inchange(x, y)) {
                gauche = std::min(gauche, x);
                droite = std::max(droite, x);
                haut = std::min(haut, y);
                bas = std::max(bas, y);
            }
    // droite is still -1 when no pixel differed. The rectangle becomes the single pixel (0, 0),
    // whose index stays 0, hence transparent; the image still takes up its delay, so the timing of
    // the film holds.
    if (droite < 0) gauche = haut = droite = bas = 0;
    // Both ends are included: changes from x = 10 to x = 17 give a width of 8.
    const int l = droite - gauche + 1;
    const int h = bas - haut + 1;

    // Les couleurs exactes quand elles tiennent dans une palette ; sinon, la quantification de
    // giflib. L'indice 0 est la transparence des pixels inchangés (sauf sur la première image).
    const int reserve = premiere ? 0 : 1;
    std::vector<GifColorType> palette(std::size_t(reserve), GifColorType{0, 0, 0});
    std::vector<GifByteType> indices(std::size_t(l) * std::size_t(h), 0);
    std::unordered_map<uint32_t, GifByteType> rangs;
    bool trop = false;
    for (int y = 0; y < h && !trop; ++y)
        for (int x = 0; x < l; ++x) {
            // The index stays at its initial 0, the transparent entry. This cannot happen on the
            // first image, where entry 0 is an ordinary colour.
            if (inchange(gauche + x, haut + y)) continue;
            const uint32_t c = pixel(gauche + x, haut + y);
            auto place = rangs.find(c);
            if (place == rangs.end()) {
                // An index holds one byte, so 256 entries is the limit: 256 colours on the first
                // image, 255 afterwards because of the transparent entry. A colour already known
                // is still found when the palette is full; only a new one triggers quantization.
                if (palette.size() >= 256) {
                    trop = true;
                    // This leaves only the inner loop; the outer one stops on trop. The
                    // half-filled indices do not matter, since the branch below rewrites them all.
                    break;
                }
                place = rangs.emplace(c, GifByteType(palette.size())).first;
                palette.push_back({GifByteType(c >> 16), GifByteType(c >> 8), GifByteType(c)});
            }
            indices[std::size_t(y) * std::size_t(l) + std::size_t(x)] = place->second;
        }
    if (trop) {
        // giflib wants the three channels in separate buffers covering the full rectangle, so
        // unchanged pixels are passed too and also weigh on the choice of colours.
        const std::size_t n = std::size_t(l) * std::size_t(h);
        std::vector<GifByteType> rouge(n), vert(n), bleu(n), quantifies(n);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < l; ++x) {
                const uint32_t c = pixel(gauche + x, haut + y);
                const std::size_t i = std::size_t(y) * std::size_t(l) + std::size_t(x);
                rouge[i] = GifByteType(c >> 16);
                vert[i] = GifByteType(c >> 8);
                bleu[i] = GifByteType(c);
            }
        // On input this is the number of colours allowed, 256 or 255; giflib replaces it with the
        // number it kept, which then bounds the copy from carte.
        int taille = 256 - reserve;
        std::vector<GifColorType> carte(256);
        if (GifQuantizeBuffer(unsigned(l), unsigned(h), &taille, rouge.data(), vert.data(), bleu.data(),
                              quantifies.data(), carte.data()) == GIF_ERROR)
            return false;
        palette.assign(std::size_t(reserve), GifColorType{0, 0, 0});
        palette.insert(palette.end(), carte.begin(), carte.begin() + taille);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < l; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(l) + std::size_t(x);
                // Quantized indices start at 0 and are shifted past the transparent entry. With
                // 255 colours the highest, 254, becomes 255 and still fits in a byte.
                indices[i] = inchange(gauche + x, haut + y) ? 0 : GifByteType(quantifies[i] + reserve);
            }
    }
    // giflib veut une palette d'une puissance de deux, au moins deux couleurs.
    std::size_t taille_palette = 2;
    while (taille_palette < palette.size()) taille_palette *= 2;
    // The padding entries are black and no pixel refers to them: 5 colours, for instance, give a
    // palette of 8.
    palette.resize(taille_palette, GifColorType{0, 0, 0});
    ColorMapObject* carte = GifMakeMapObject(int(taille_palette), palette.data());
    if (!carte) return false;

    GraphicsControlBlock controle{};
    // The previous image must stay on screen, because transparent pixels show what is already
    // there.
    controle.DisposalMode = DISPOSE_DO_NOT;
    controle.UserInputFlag = false;
    controle.DelayTime = delai;
    controle.TransparentColor = premiere ? NO_TRANSPARENT_COLOR : 0;
    GifByteType extension[4];
    const std::size_t longueur = EGifGCBToExtension(&controle, extension);
    // The control block applies to the image that follows it, so it has to be written before the
    // descriptor.
    bool reussi = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, int(longueur), extension) != GIF_ERROR &&
                  EGifPutImageDesc(gif_, gauche, haut, l, h, false, carte) != GIF_ERROR;
    for (int y = 0; y < h && reussi; ++y)
        reussi = EGifPutLine(gif_, indices.data() + std::size_t(y) * std::size_t(l), l) != GIF_ERROR;
    // giflib made its own copy of the palette for the descriptor, so this one is released here,
    // whether the lines were written or not.
    GifFreeMapObject(carte);
    if (!reussi || erreur_ecriture_) return false;

    // The exact source colours are kept, not the quantized ones. Comparing against quantized
    // colours would mark still pixels as changed and enlarge the rectangle for nothing.
    precedente_.resize(std::size_t(largeur_) * std::size_t(hauteur_));
    for (int y = 0; y < hauteur_; ++y)
        for (int x = 0; x < largeur_; ++x)
            precedente_[std::size_t(y) * std::size_t(largeur_) + std::size_t(x)] = pixel(x, y);
    ++nombre_images_;
    return true;
}

// The end of the file is written only here, so a write error can still appear at this point and
// the result must be checked. gif_ is cleared in both cases, which keeps the destructor from
// closing it twice and makes a second call return false.
bool encodeur_gif::terminer() {
    if (!gif_) return false;
    const bool reussi = EGifCloseFile(gif_, nullptr) != GIF_ERROR;
    gif_ = nullptr;
    return reussi && !erreur_ecriture_;
}

// --- Le film d'une partie ---

QImage image_film(ormelune_core::ormelune& reseau) {
    QImage image = dessiner_vignette(reseau, 0, 0, ormelune_core::NB_COLONNES, ormelune_core::NB_LIGNES, CASE_FILM,
                                     MASQUE_FILM, 1.0);
    QPainter p(&image);
    QFont police(QStringLiteral("DejaVu Sans"));
    police.setPixelSize(13);
    police.setBold(true);
    p.setFont(police);
    const QString texte = QStringLiteral("Tour %1").arg(reseau.tour);
    // Only the size of this rectangle is used: boundingRect is relative to the text baseline, so
    // its origin would fall outside the image. The margins add 10 pixels in width and 6 in height.
    const QRect cadre = QFontMetrics(police).boundingRect(texte).adjusted(-5, -3, 5, 3);
    const QRect place(QPoint(4, 4), cadre.size());
    p.fillRect(place, QColor(0, 0, 0, 200));
    p.setPen(Qt::white);
    p.drawText(place, Qt::AlignCenter, texte);
    return image;
}

// Plays the turns one by one and redraws the network after those that fall on the step. A refused
// start fills message, while a write failure leaves it empty; ecrire_film relies on that
// difference to choose its error text.
resultat_film filmer_partie(ormelune_core::ormelune& reseau, const reglages_film& reglages,
                            const encodeur_gif::sortie& ecrire, const std::function<bool(int, int)>& progression) {
    resultat_film resultat;
    // La même partie que celle de la fenêtre et d'ormelune-sim : le hasard repart de la graine.
    // Elle se joue sur une copie, qui a son propre générateur et n'a pas de fenêtre attachée :
    // la fenêtre n'entend rien de ses tours et retrouve son hasard tel qu'elle l'a laissé.
    ormelune_core::partie partie(reseau);
    // The seed has to be in place before preparer starts the game.
    partie.graine = reglages.graine;
    partie.blocage = 0;
    const ormelune_core::resultat_demarrage r = partie.preparer();
    if (!r.reussi) {
        resultat.message = texte_echec(r);
        return resultat;
    }
    encodeur_gif gif(ecrire);
    const int pas = std::clamp(reglages.pas, 1, PAS_FILM_MAX);
    const int tours = std::clamp(reglages.tours, 1, TOURS_FILM_MAX);
    // Turn 0 is filmed before any move, and its size fixes the size of the whole animation.
    const QImage premiere = image_film(reseau);
    if (!gif.commencer(premiere.width(), premiere.height()) || !gif.ajouter(premiere, DELAI_IMAGE_FILM))
        return resultat;
    for (int joues = 1; joues <= tours; ++joues) {
        if (partie.fin() != ormelune_core::fin_partie::en_cours) break;
        partie.jouer_tour();
        // The last turn played gets an image even off the step. With 10 turns and a step of 4,
        // images follow turns 4, 8 and 10, which makes 4 with the first one.
        const bool derniere = joues == tours || partie.fin() != ormelune_core::fin_partie::en_cours;
        if (joues % pas != 0 && !derniere) continue;
        if (!gif.ajouter(image_film(reseau), DELAI_IMAGE_FILM)) return resultat;
        if (progression && !progression(joues, tours)) {
            // The file is incomplete here and terminer has not been called, so reussi stays false
            // and the caller has to discard what was received.
            resultat.annule = true;
            return resultat;
        }
    }
    resultat.images = gif.nombre_images();
    resultat.reussi = gif.terminer();
    return resultat;
}

// Plays and encodes for real, but the output only counts bytes. It films one image per turn
// whatever step the user will choose, and advances the given network, which therefore cannot serve
// afterwards as a starting position.
mesure_film mesurer_film(ormelune_core::ormelune& reseau, uint64_t graine) {
    std::size_t octets = 0;
    encodeur_gif gif([&octets](const uint8_t*, std::size_t taille) {
        octets += taille;
        return true;
    });
    ormelune_core::partie partie(reseau);
    partie.graine = graine;
    partie.blocage = 0;
    if (!partie.preparer().reussi) return {};
    const QImage premiere = image_film(reseau);
    if (!gif.commencer(premiere.width(), premiere.height()) || !gif.ajouter(premiere, DELAI_IMAGE_FILM)) return {};
    mesure_film mesure;
    // Everything written so far: the header as well as the first full image.
    mesure.premiere = octets;
    int suivantes = 0;
    while (suivantes < ECHANTILLON_FILM && partie.fin() == ormelune_core::fin_partie::en_cours) {
        partie.jouer_tour();
        if (!gif.ajouter(image_film(reseau), DELAI_IMAGE_FILM)) return {};
        ++suivantes;
    }
    gif.terminer();
    // The total is read after terminer, so the closing bytes are spread over the average too. With
    // 40,000 bytes for the first image and 45,000 in all after ten more, suivante is 500. If the
    // game is over at once it stays 0.
    if (suivantes > 0) mesure.suivante = (octets - mesure.premiere) / std::size_t(suivantes);
    return mesure;
}

std::size_t taille_estimee(const mesure_film& mesure, int images) {
    // With premiere at 40,000 and suivante at 500, 31 images give 40,000 + 30 × 500 = 55,000
    // bytes.
    return images < 1 ? 0 : mesure.premiere + std::size_t(images - 1) * mesure.suivante;
}

int ecrire_film(const std::vector<std::string>& arguments) {
    int tours = reglages_film().tours;
    int pas = reglages_film().pas;
    // A missing optional argument skips its parsing and keeps the default loaded above.
    if (arguments.size() < 2 ||
        (arguments.size() > 2 && !lire_entier(arguments[2].c_str(), 1, TOURS_FILM_MAX, tours)) ||
        (arguments.size() > 3 && !lire_entier(arguments[3].c_str(), 1, PAS_FILM_MAX, pas))) {
        std::fputs(USAGE, stderr);
        return SORTIE_USAGE;
    }
    const char* sortie = arguments[0].c_str();
    const char* chemin = arguments[1].c_str();
    ormelune_core::resultat_ouverture o = ormelune_core::ouvrir_reseau(chemin);
    if (o.statut != ormelune_core::statut_lecture::reussie) {
        std::fprintf(stderr, "%s : %s\n", chemin, std::string(ormelune_core::texte_statut(o.statut)).c_str());
        return SORTIE_ECHEC;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // film leaves an existing file of that name intact.
    QSaveFile fichier(QString::fromLocal8Bit(sortie));
    if (!fichier.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "%s : Impossible de créer le fichier\n", sortie);
        return SORTIE_ECHEC;
    }
    // Progress rewrites its line with a carriage return, which makes sense on a terminal but would
    // clutter a redirected log.
    const bool barre = isatty(STDERR_FILENO) != 0;
    const resultat_film r = filmer_partie(
        *o.reseau, reglages_film{tours, pas, ormelune_core::GRAINE_PAR_DEFAUT},
        [&](const uint8_t* octets, std::size_t taille) {
            // A partial write counts as a failure, which the encoder then remembers.
            return fichier.write(reinterpret_cast<const char*>(octets), qint64(taille)) == qint64(taille);
        },
        [&](int fait, int total) {
            if (barre) std::fprintf(stderr, "\rTour %d/%d", fait, total);
            return true;
        });
    // Erases the progress line so that an error message starts on a clean one.
    if (barre) std::fputs("\r\033[K", stderr);
    if (!r.reussi) {
        fichier.cancelWriting();
        std::fprintf(stderr, "%s\n",
                     (r.message.isEmpty()
                          ? QStringLiteral("%1 : Erreur d'écriture du fichier").arg(QString::fromLocal8Bit(sortie))
                          : r.message)
                         .toUtf8()
                         .constData());
        return SORTIE_ECHEC;
    }
    // Buffered data reaches the disk here at the latest, so the write can still fail after a
    // successful film.
    if (!fichier.commit()) {
        std::fprintf(stderr, "%s : Erreur d'écriture du fichier\n", sortie);
        return SORTIE_ECHEC;
    }
    return SORTIE_REUSSIE;
}

// --- Dans la fenêtre ---

TfrmFilm::TfrmFilm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFilm"));
    setWindowTitle(TITRE_EXPORTATION);
    setProperty("HelpContext", 9050);
    CSpinEditTours = new QSpinBox(this);
    CSpinEditTours->setObjectName(QStringLiteral("CSpinEditTours"));
    CSpinEditTours->setRange(1, TOURS_FILM_MAX);
    CSpinEditTours->setValue(reglages_film().tours);
    CSpinEditPas = new QSpinBox(this);
    CSpinEditPas->setObjectName(QStringLiteral("CSpinEditPas"));
    CSpinEditPas->setRange(1, PAS_FILM_MAX);
    CSpinEditPas->setValue(reglages_film().pas);
    CSpinEditPas->setSuffix(QStringLiteral(" tour(s)"));
    LabelImages = new QLabel(this);
    LabelImages->setObjectName(QStringLiteral("LabelImages"));
    LabelImages->setWordWrap(true);
    // Quatre lignes réservées : la boîte ne grandit pas quand le texte s'allonge, et le titre
    // tient dans sa barre.
    LabelImages->setMinimumHeight(4 * LabelImages->fontMetrics().lineSpacing() + 4);
    setMinimumWidth(460);
    auto* champs = new QFormLayout;
    champs->addRow(QStringLiteral("&Tours à filmer :"), CSpinEditTours);
    champs->addRow(QStringLiteral("Une image &tous les :"), CSpinEditPas);
    auto* boutons = new QDialogButtonBox(this);
    ButtonOK = boutons->addButton(QStringLiteral("&Exporter..."), QDialogButtonBox::AcceptRole);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonAnnuler = boutons->addButton(QStringLiteral("A&nnuler"), QDialogButtonBox::RejectRole);
    ButtonAnnuler->setObjectName(QStringLiteral("ButtonAnnuler"));
    ButtonAide = boutons->addButton(QStringLiteral("&Aide"), QDialogButtonBox::HelpRole);
    ButtonAide->setObjectName(QStringLiteral("ButtonAide"));
    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(new QLabel(QStringLiteral("La partie est jouée depuis le début, avec la graine des parties, "
                                                     "et chaque image montre la grille à 8 pixels par case."),
                                      this));
    // The label was created without keeping a pointer, and the layout gives it back as a plain
    // QWidget, hence the property instead of setWordWrap.
    disposition->itemAt(0)->widget()->setProperty("wordWrap", true);
    disposition->addLayout(champs);
    disposition->addWidget(LabelImages);
    disposition->addWidget(boutons);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ButtonAide, &QPushButton::clicked, this, [this] { aide().ouvrir(this, 9050); });
    connect(CSpinEditTours, &QSpinBox::valueChanged, this, &TfrmFilm::ActualiserNombre);
    connect(CSpinEditPas, &QSpinBox::valueChanged, this, &TfrmFilm::ActualiserNombre);
    // The values were set before the connections existed, so the first text has to be computed
    // explicitly.
    ActualiserNombre();
}

void TfrmFilm::DonnerMesure(const mesure_film& mesure) {
    mesure_ = mesure;
    ActualiserNombre();
}

void TfrmFilm::ActualiserNombre() {
    // The division rounds up to count the last image off the step, matching filmer_partie: 10
    // turns with a step of 4 give 1 + 13 / 4 = 4. The step cannot be zero, as its spin box starts
    // at 1.
    const int images = 1 + (CSpinEditTours->value() + CSpinEditPas->value() - 1) / CSpinEditPas->value();
    const QLocale francais(QLocale::French, QLocale::France);
    QString texte = QStringLiteral("Au plus %1 images, de %2 secondes d'animation (moins si la partie finit avant).")
                        .arg(images)
                        .arg(francais.toString(images * DELAI_IMAGE_FILM / 100.0, 'f', 1));
    // A measured film has at least a header, so zero means that no measure was given or that it
    // failed.
    if (mesure_.premiere > 0) {
        // Une estimation : les images suivantes pèsent en moyenne ce que pèsent celles du début
        // de la partie ; une ville plus chargée ensuite, ou un pas plus grand, les alourdit.
        const double octets = double(taille_estimee(mesure_, images));
        // Below one megabyte the size is rounded to whole kilobytes, with a floor of 1 so that a
        // tiny film is not announced as 0.
        const QString taille = octets < 1024.0 * 1024.0
                                   ? QStringLiteral("%1 Ko").arg(std::max(1.0, std::round(octets / 1024.0)))
                                   : QStringLiteral("%1 Mo").arg(francais.toString(octets / (1024.0 * 1024.0), 'f', 1));
        texte += QStringLiteral("\nTaille estimée du fichier : au plus environ %1.").arg(taille);
    }
    LabelImages->setText(texte);
    LabelImages->setToolTip(mesure_.premiere > 0 ? QStringLiteral("La taille est estimée d'après la première image de "
                                                                  "la partie et la moyenne des %1 suivantes.")
                                                       .arg(ECHANTILLON_FILM)
                                                 : QString());
}

}  // namespace ormelune_ui
