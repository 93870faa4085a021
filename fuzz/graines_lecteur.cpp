// Écrit les graines du lecteur : un petit réseau dans chacune des trois dispositions.
// Usage : graines_lecteur DOSSIER
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "files/fichier_reseau.hpp"

using namespace ormelune_core;

namespace {

// Appends v as four bytes, lowest first, whatever the byte order of the machine. The cast to
// unsigned makes the shifts plain bit moves for negative values too: 768 (0x300) gives 00 03 00
// 00, and -1 gives FF four times.
void entier(std::vector<uint8_t>& o, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    o.insert(o.end(), {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)});
}

// Les dispositions 512 et 768 ne s'écrivent plus : on les compose ici, champ par champ.
std::vector<uint8_t> ancienne_disposition(const ormelune& r, int version) {
    // 768 and 800 both take the bus branches, so their outputs differ only in the leading version
    // number: 00 03 00 00 against 20 03 00 00. 512 has no version number and begins directly with
    // nb_feux. Tram fields go into none of the three.
    const bool bus = version >= 768;
    std::vector<uint8_t> o;
    if (bus) entier(o, version);
    for (int32_t v : {r.nb_feux, r.nb_etapes, r.nb_vehicules, r.nb_pietons}) entier(o, v);
    if (bus) for (int32_t v : {r.nb_arrets_bus, r.nb_lignes_bus}) entier(o, v);
    for (int32_t v : {r.duree_feu_vert, r.duree_feu_orange, r.duree_feu_rouge, r.attente_avant_choix,
                      r.nb_tours_par_seconde, r.nb_tours_statistiques})
        entier(o, v);
    // These two take one byte each, unlike the four-byte integers around them. Nothing in the
    // stream marks a field, so a wrong width or order here shifts all that follows.
    o.push_back(r.quadrillage_statistiques);
    o.push_back(r.type_statistique);
    for (int32_t v : {r.nb_vitesses, r.nb_cases_max_passage_pietons, r.proba_passage_pietons}) entier(o, v);
    if (bus)
        for (int32_t v : {r.nb_cases_max_arret_bus, r.proba_dir_arret_bus, r.proba_arret_demande_bus,
                          r.nb_max_personnes_bus, r.nb_tours_stop_arret_bus, r.nb_max_tours_attente_bus})
            entier(o, v);
    for (const feu& f : r.feux) {
        for (int32_t v : {f.numero, f.abscisse, f.ordonnee, f.direction}) entier(o, v);
        o.push_back(f.etat);
        entier(o, f.nb_prochains_verts);
        entier(o, f.nb_feux_rouges_requis);
        o.insert(o.end(), {f.type_demande_vert, f.type_passage_rouge});
        entier(o, f.duree_rouge);
        entier(o, f.duree_vert);
        o.insert(o.end(), {f.vert_demande, f.rouge_demande});
        // Both lists are written whole, not cut at nb_prochains_verts or nb_feux_rouges_requis.
        for (int32_t v : f.prochains_verts) entier(o, v);
        for (int32_t v : f.feux_rouges_requis) entier(o, v);
    }
    for (const etape& e : r.etapes) for (int32_t v : {e.numero, e.abscisse, e.ordonnee}) entier(o, v);
    if (bus) {
        entier(o, r.depot.abscisse);
        entier(o, r.depot.ordonnee);
        for (const arret& a : r.arrets_bus) {
            for (int32_t v : {a.numero, a.abscisse, a.ordonnee}) entier(o, v);
            o.insert(o.end(), a.dessert_ligne.begin(), a.dessert_ligne.end());
            entier(o, a.nb_lignes);
            for (int32_t v : a.lignes) entier(o, v);
        }
        // Goes through the whole container, whatever nb_lignes_bus announced at the head.
        for (const ligne& l : r.lignes_bus) {
            entier(o, l.numero);
            entier(o, l.nb_arrets);
            for (int32_t v : l.arrets) entier(o, v);
        }
    }
    for (const voie& c : r.cases) {
        entier(o, c.abscisse);
        entier(o, c.ordonnee);
        o.push_back(c.directions);
        entier(o, c.num_etape);
        o.insert(o.end(), {c.tout_droit, c.passage_pietons});
        if (bus) {
            o.push_back(c.passage_bus);
            entier(o, c.num_arret_bus);
        }
        // Priority and light number alternate direction by direction, 5 bytes each time. A cell
        // thus takes 15 + 20 = 35 bytes in layout 512, and 40 with the bus byte and stop number.
        for (std::size_t d = 0; d < 4; ++d) {
            o.push_back(c.priorite[d]);
            entier(o, c.num_feu[d]);
        }
    }
    return o;
}

void petit_reseau(ormelune& r) {
    // Three lights although only two are filled in below: lights 1 and 2 both refer to number 3.
    // Numbers start at 1 and indexes at 0, so feux[0] is light 1.
    r.redimensionner_feux(3);
    r.feux[0] = feu{.numero = 1, .abscisse = 10, .ordonnee = 5, .direction = EST, .etat = 1,
                    .nb_prochains_verts = 1, .nb_feux_rouges_requis = 1, .prochains_verts = {2},
                    .feux_rouges_requis = {3}, .type_passage_rouge = 1, .duree_rouge = 4, .duree_vert = 6,
                    .vert_demande = 1};
    r.feux[1] = feu{.numero = 2, .abscisse = 11, .ordonnee = 5, .direction = SUD, .etat = 3,
                    .nb_prochains_verts = 2, .prochains_verts = {1, 3}, .type_demande_vert = 1,
                    .duree_rouge = 2, .duree_vert = 3, .rouge_demande = 1};
    r.redimensionner_etapes(2);
    r.etapes[0] = etape{1, 0, 0};
    r.etapes[1] = etape{2, 20, 30};
    r.nb_vehicules = 12;
    r.nb_pietons = 4;
    r.duree_feu_vert = 5;
    r.duree_feu_orange = 1;
    r.duree_feu_rouge = 5;
    placer_depot(r.depot, 3, 4);
    r.redimensionner_arrets_bus(2);
    r.arrets_bus[0].abscisse = 7;
    r.arrets_bus[0].ordonnee = 8;
    ajouter_ligne_arret(r.arrets_bus[0], 1);
    r.lignes_bus[0].nb_arrets = 1;
    r.lignes_bus[0].arrets[0] = 1;
    r.nb_lignes_bus = 1;
    r.redimensionner_arrets_tram(1);
    r.arrets_tram[0].abscisse = 9;
    r.arrets_tram[0].ordonnee = 9;
    // A reference, so the settings below land in the network itself. The cell is the one where
    // light 1 stands, facing EST, hence the light priority and number 1 in that direction.
    voie& c = r.cellule(10, 5);
    c.directions = bit_direction(EST) | bit_direction(SUD);
    c.voie_tram = TRAM_NORD_SUD;
    c.priorite_de(EST) = PRIORITE_FEU;
    c.feu_de(EST) = 1;
    c.num_etape = 2;
    c.passage_bus = 1;
    c.num_arret_bus = 1;
    c.num_arret_tram = 1;
}

// Replaces any file already at this path, but does not create the folder. A failed write can leave
// a partial file behind.
bool ecrire(const std::string& chemin, const std::vector<uint8_t>& octets) {
    std::FILE* f = std::fopen(chemin.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ecrit = std::fwrite(octets.data(), 1, octets.size(), f) == octets.size();
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // result counts too, since buffered bytes may only fail to reach the disk at that point.
    return std::fclose(f) == 0 && ecrit;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage : graines_lecteur DOSSIER\n");
        return 2;
    }
    const std::string dossier = argv[1];
    const auto vide = std::make_unique<ormelune>(false);
    auto reseau = std::make_unique<ormelune>(false);
    petit_reseau(*reseau);
    std::vector<uint8_t> courant, courant_vide;
    ecrire_reseau(*reseau, courant);
    ecrire_reseau(*vide, courant_vide);
    // The chain stops at the first failure: later seeds are not written, those already written
    // stay, and the exit status is 1.
    bool ok = ecrire(dossier + "/graine-848", courant) && ecrire(dossier + "/graine-848-vide", courant_vide) &&
              ecrire(dossier + "/graine-768", ancienne_disposition(*reseau, 768)) &&
              ecrire(dossier + "/graine-800", ancienne_disposition(*reseau, 800)) &&
              ecrire(dossier + "/graine-512", ancienne_disposition(*reseau, 512));
    return ok ? 0 : 1;
}
