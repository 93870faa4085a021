// Ce que la fenêtre principale demande aux boîtes des priorités et des feux.
#include "ui/dialogs/boites_voies_feux.hpp"

#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <memory>

#include "ui/dialogs/f_deff.hpp"
#include "ui/dialogs/f_defv.hpp"
#include "ui/fenetre/f_simul.hpp"

namespace ormelune_ui {

namespace {

class boites_voies_feux final : public boites_edition {
public:
    void montrer_boite_voie(bool visible) override { frmDefVoie->setVisible(visible); }
    bool boite_voie_visible() const override { return frmDefVoie->isVisible(); }
    void AfficherCase() override { frmDefVoie->AfficherCase(); }
    void cacher_boites() override {
        frmDefFeux->hide();
        frmDefVoie->hide();
    }
    void basculer_feux_case(const std::vector<int32_t>& feux) override { frmDefFeux->basculer_feux(feux); }
    void reseau_remplace() override {
        // Le feu et les listes de la boîte des feux appartenaient à l'ancien réseau ; la boîte des
        // priorités relit sa case dans le nouveau (ce qui cache aussi la boîte des feux).
        frmDefFeux->hide();
        if (frmDefVoie->isVisible()) frmDefVoie->AfficherCase();
    }
    void completer_etat(ormelune_vue::etat_fenetre& etat) const override {
        etat.dialogue_feux_visible = frmDefFeux->isVisible();
        etat.liste_prochains_verts = frmDefFeux->ListeProchainsVerts;
        etat.liste_rouges_requis = frmDefFeux->ListeRougesRequis;
    }
};

std::unique_ptr<boites_voies_feux> boites;

QPixmap dessiner_feu(int allume, bool marque, qreal rapport) {
    QPixmap image(int(16 * rapport), int(16 * rapport));
    image.setDevicePixelRatio(rapport);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (marque) {
        p.setPen(QPen(QColor(0, 220, 240), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(1, 1, 14, 14));
    }
    p.setPen(QPen(QColor(30, 30, 30), 0.8));
    p.setBrush(QColor(60, 60, 60));
    p.drawRoundedRect(QRectF(5, 2, 6, 12), 1.5, 1.5);
    const std::array<QColor, 3> couleurs{QColor(230, 40, 40), QColor(250, 160, 20), QColor(40, 210, 70)};
    const std::array<int, 3> etats{3, 2, 1};  // rouge en haut, vert en bas
    p.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < 3; ++i) {
        const bool vif = allume == 0 || allume == etats[i];
        p.setBrush(vif ? couleurs[i] : couleurs[i].darker(300));
        p.drawEllipse(QPointF(8, 4.6 + 3.4 * double(i)), 1.35, 1.35);
    }
    return image;
}

}  // namespace

QIcon icone_feu(int allume, bool marque) {
    QIcon icone;
    for (const qreal rapport : {1.0, 2.0, 3.0}) icone.addPixmap(dessiner_feu(allume, marque, rapport));
    return icone;
}

void creer_boites_voies_feux() {
    frmDefVoie = new TfrmDefVoie(frmSimulation);
    frmDefFeux = new TfrmDefFeux(frmSimulation);
    boites = std::make_unique<boites_voies_feux>();
    frmSimulation->BoitesEdition.push_back(boites.get());
}

void detruire_boites_voies_feux() {
    if (!boites) return;
    std::vector<boites_edition*>& inscrites = frmSimulation->BoitesEdition;
    inscrites.erase(std::remove(inscrites.begin(), inscrites.end(), boites.get()), inscrites.end());
    boites.reset();
    // Cachées d'abord, pendant que la fenêtre principale existe encore pour leur FormHide.
    frmDefFeux->hide();
    frmDefVoie->hide();
    delete frmDefFeux;
    frmDefFeux = nullptr;
    delete frmDefVoie;
    frmDefVoie = nullptr;
}

}  // namespace ormelune_ui
