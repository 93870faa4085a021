// Lecture et écriture des fichiers de réseau : octets petit-boutistes, sans remplissage,
// enregistrements à la suite dans l'ordre de la disposition 848.
#include "files/fichier_reseau.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <random>
#include <system_error>

namespace ormelune_core {

namespace {

// Also the smallest leading integer taken for a version number; anything below it is a count of
// traffic lights.
constexpr int32_t VERSION_768 = 768;
constexpr int32_t VERSION_512 = 512;

// Tailles des enregistrements : elles bornent ce qu'un compte lu peut annoncer.
constexpr std::size_t TAILLE_FEU = 37;
// One light number in the two lists that follow a light's fixed part; TAILLE_FEU does not include
// them.
constexpr std::size_t TAILLE_ENTREE_LISTE = 4;
constexpr std::size_t TAILLE_ETAPE = 12;
constexpr std::size_t TAILLE_DEPOT = 8;
// Three integers, nine flags, a count and nine line numbers: 12 + 9 + 4 + 36 = 61 bytes.
constexpr std::size_t TAILLE_ARRET = 61;
constexpr std::size_t TAILLE_LIGNE = 44;
// Sizes the buffer of lire_case, so it must be at least the largest value returned by taille_case.
constexpr std::size_t TAILLE_CASE_MAX = 45;

// The oldest layout takes 35 bytes: 15 of general fields and 4 directions of 5 bytes. Layout 768
// adds a byte and an integer for buses, giving 40, and the current one adds as much for trams,
// giving 45. These sums must follow any change to lire_case.
constexpr std::size_t taille_case(int32_t disposition) {
    return disposition >= VERSION_COURANTE ? 45 : disposition >= VERSION_768 ? 40 : 35;
}

// Décode un enregistrement déjà lu en entier.
class curseur {
public:
    // The cursor knows no length and checks nothing: the caller must supply a buffer holding every
    // field it will extract.
    explicit curseur(const uint8_t* octets) : octets_(octets) {}
    int32_t entier() {
        // Each byte is widened to unsigned before the shift, so a high byte of 0x80 or more does
        // not overflow a signed int. The bytes 50 03 00 00 in hexadecimal give 848, whatever the
        // machine's byte order.
        const uint32_t v = uint32_t(octets_[0]) | uint32_t(octets_[1]) << 8 | uint32_t(octets_[2]) << 16 |
                           uint32_t(octets_[3]) << 24;
        octets_ += 4;
        return static_cast<int32_t>(v);
    }
    uint8_t octet() { return *octets_++; }

private:
    const uint8_t* octets_;
};

// La lecture d'un fichier : sa source, les comptes maintenus qu'elle applique, et la version lue
// (512 pour un fichier sans version, sinon l'entier de tête tel quel ; 0 tant que rien n'est lu).
class lecteur {
public:
    // Both arguments are kept by reference and must outlive the reader.
    lecteur(source_octets& source, const minimums_ouverture& maintenus) : minimums(maintenus), source_(source) {}
    bool octets(uint8_t* destination, std::size_t taille) { return source_.lire(destination, taille); }
    bool entier(int32_t& valeur) {
        uint8_t brut[4];
        if (!source_.lire(brut, sizeof brut)) return false;
        valeur = curseur(brut).entier();
        return true;
    }
    bool octet(uint8_t& valeur) { return source_.lire(&valeur, 1); }
    // Un compte négatif, ou qui annonce plus que ce qui reste, est refusé avant toute allocation.
    bool tient(int64_t nombre, std::size_t taille) const {
        // The sign is tested first, because the conversion to unsigned would turn a negative count
        // into a huge one. The product is made on 64 bits: two stops of 61 bytes need 122, and are
        // refused if 100 remain.
        return nombre >= 0 && uint64_t(nombre) * taille <= uint64_t(source_.restant());
    }

    const minimums_ouverture& minimums;
    int32_t version = 0;

private:
    source_octets& source_;
};

// Appends to the caller's vector without clearing it, and holds it by reference.
class redacteur {
public:
    explicit redacteur(std::vector<uint8_t>& octets) : octets_(octets) {}
    void entier(int32_t valeur) {
        // Going through unsigned makes the shifts well defined for negative values: -1 is written
        // as four 0xFF bytes, which curseur turns back into -1.
        const auto v = static_cast<uint32_t>(valeur);
        octets_.insert(octets_.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    }
    void octet(uint8_t valeur) { octets_.push_back(valeur); }

private:
    std::vector<uint8_t>& octets_;
};

// Fills the fields in the order of the list and stops at the first failure; the fields before it
// have already been overwritten.
bool lire_entiers(lecteur& l, std::initializer_list<int32_t*> champs) {
    for (int32_t* champ : champs)
        if (!l.entier(*champ)) return false;
    return true;
}

void ecrire_entiers(redacteur& r, std::initializer_list<int32_t> valeurs) {
    for (int32_t v : valeurs) r.entier(v);
}

// The caller must have checked the count with tient, since the whole list is allocated before its
// first entry is read. A zero or negative count reads nothing and leaves the list as it was; an
// allocation failure becomes a failed read.
bool lire_liste(lecteur& l, std::vector<int32_t>& liste, int32_t compte) {
    if (compte <= 0) return true;
    try {
        liste.assign(std::size_t(compte), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int32_t& numero : liste)
        if (!l.entier(numero)) return false;
    return true;
}

// Les entrées écrites sont celles que le compte annonce ; une liste plus courte est complétée de 0.
void ecrire_liste(redacteur& r, const std::vector<int32_t>& liste, int32_t compte) {
    // Padding keeps the number of entries equal to the count already written; otherwise the reader
    // would take the following bytes for list entries.
    for (int32_t i = 0; i < compte; ++i) r.entier(std::size_t(i) < liste.size() ? liste[std::size_t(i)] : 0);
}

// The fixed part is fetched in one read and then decoded field by field, in exactly the order used
// by ecrire_feu. The two variable lists come right after it, the next greens before the required
// reds.
bool lire_feu(lecteur& l, feu& f) {
    std::array<uint8_t, TAILLE_FEU> brut;
    if (!l.octets(brut.data(), brut.size())) return false;
    curseur c(brut.data());
    f.numero = c.entier();
    f.abscisse = c.entier();
    f.ordonnee = c.entier();
    f.direction = c.entier();
    f.etat = c.octet();
    f.nb_prochains_verts = c.entier();
    f.nb_feux_rouges_requis = c.entier();
    f.type_demande_vert = c.octet();
    f.type_passage_rouge = c.octet();
    f.duree_rouge = c.entier();
    f.duree_vert = c.entier();
    f.vert_demande = c.octet();
    f.rouge_demande = c.octet();
    // The lists are checked together, so that each cannot fit alone while their sum exceeds what
    // remains. The 64-bit sum avoids overflow with two counts near the int32 maximum, and a
    // negative count weighs nothing.
    const int64_t entrees = int64_t(std::max(f.nb_prochains_verts, 0)) + std::max(f.nb_feux_rouges_requis, 0);
    if (!l.tient(entrees, TAILLE_ENTREE_LISTE)) return false;
    return lire_liste(l, f.prochains_verts, f.nb_prochains_verts) &&
           lire_liste(l, f.feux_rouges_requis, f.nb_feux_rouges_requis);
}

// The counts are written as they stand, even when negative; ecrire_liste then writes no entry,
// which matches what lire_liste expects.
void ecrire_feu(redacteur& r, const feu& f) {
    ecrire_entiers(r, {f.numero, f.abscisse, f.ordonnee, f.direction});
    r.octet(f.etat);
    ecrire_entiers(r, {f.nb_prochains_verts, f.nb_feux_rouges_requis});
    r.octet(f.type_demande_vert);
    r.octet(f.type_passage_rouge);
    ecrire_entiers(r, {f.duree_rouge, f.duree_vert});
    r.octet(f.vert_demande);
    r.octet(f.rouge_demande);
    ecrire_liste(r, f.prochains_verts, f.nb_prochains_verts);
    ecrire_liste(r, f.feux_rouges_requis, f.nb_feux_rouges_requis);
}

// The number read here is provisional: lire_elements replaces it with the position in the array.
bool lire_etape(lecteur& l, etape& e) { return lire_entiers(l, {&e.numero, &e.abscisse, &e.ordonnee}); }

void ecrire_etape(redacteur& r, const etape& e) { ecrire_entiers(r, {e.numero, e.abscisse, e.ordonnee}); }

bool lire_depot(lecteur& l, depot_bus& d) { return lire_entiers(l, {&d.abscisse, &d.ordonnee}); }

void ecrire_depot(redacteur& r, const depot_bus& d) { ecrire_entiers(r, {d.abscisse, d.ordonnee}); }

// One layout serves both bus and tram stops. The flags and line numbers are read over the full
// length of their arrays, whatever nb_lignes says, which keeps the record at a fixed size.
bool lire_arret(lecteur& l, arret& a) {
    std::array<uint8_t, TAILLE_ARRET> brut;
    if (!l.octets(brut.data(), brut.size())) return false;
    curseur c(brut.data());
    a.numero = c.entier();
    a.abscisse = c.entier();
    a.ordonnee = c.entier();
    for (uint8_t& dessert : a.dessert_ligne) dessert = c.octet();
    a.nb_lignes = c.entier();
    for (int32_t& numero : a.lignes) numero = c.entier();
    return true;
}

// Writes every slot of both arrays, used or not, because the reader expects 61 bytes per stop.
void ecrire_arret(redacteur& r, const arret& a) {
    ecrire_entiers(r, {a.numero, a.abscisse, a.ordonnee});
    for (uint8_t dessert : a.dessert_ligne) r.octet(dessert);
    r.entier(a.nb_lignes);
    for (int32_t numero : a.lignes) r.entier(numero);
}

// All the stop slots are present in the record; nb_arrets is stored but does not shorten it.
bool lire_ligne(lecteur& l, ligne& li) {
    std::array<uint8_t, TAILLE_LIGNE> brut;
    if (!l.octets(brut.data(), brut.size())) return false;
    curseur c(brut.data());
    li.numero = c.entier();
    li.nb_arrets = c.entier();
    for (int32_t& numero : li.arrets) numero = c.entier();
    return true;
}

void ecrire_ligne(redacteur& r, const ligne& li) {
    ecrire_entiers(r, {li.numero, li.nb_arrets});
    for (int32_t numero : li.arrets) r.entier(numero);
}

// Les champs qu'une ancienne disposition n'a pas gardent la valeur d'une case neuve.
bool lire_case(lecteur& l, voie& v, int32_t disposition) {
    std::array<uint8_t, TAILLE_CASE_MAX> brut;
    // An older layout fills just the start of the buffer. The conditions below must therefore skip
    // exactly the fields that taille_case leaves out, or uninitialised bytes would be decoded.
    if (!l.octets(brut.data(), taille_case(disposition))) return false;
    curseur c(brut.data());
    v.abscisse = c.entier();
    v.ordonnee = c.entier();
    v.directions = c.octet();
    // The newer fields are inserted in the middle of the record rather than at its end, so each
    // test must stay at its place in the sequence.
    if (disposition >= VERSION_COURANTE) v.voie_tram = c.octet();
    v.num_etape = c.entier();
    v.tout_droit = c.octet();
    v.passage_pietons = c.octet();
    if (disposition >= VERSION_768) {
        v.passage_bus = c.octet();
        v.num_arret_bus = c.entier();
    }
    if (disposition >= VERSION_COURANTE) v.num_arret_tram = c.entier();
    // Priority and light number alternate for each direction, 5 bytes at a time; they are not two
    // consecutive arrays.
    for (std::size_t d = 0; d < 4; ++d) {
        v.priorite[d] = c.octet();
        v.num_feu[d] = c.entier();
    }
    return true;
}

// Always writes the current 45-byte layout, so a network read from an older file takes the newer
// form when saved.
void ecrire_case(redacteur& r, const voie& v) {
    ecrire_entiers(r, {v.abscisse, v.ordonnee});
    r.octet(v.directions);
    r.octet(v.voie_tram);
    r.entier(v.num_etape);
    r.octet(v.tout_droit);
    r.octet(v.passage_pietons);
    r.octet(v.passage_bus);
    ecrire_entiers(r, {v.num_arret_bus, v.num_arret_tram});
    for (std::size_t d = 0; d < 4; ++d) {
        r.octet(v.priorite[d]);
        r.entier(v.num_feu[d]);
    }
}

// Construit le tableau, assez grand pour le minimum maintenu, y lit « compte » enregistrements,
// puis numérote chaque élément selon sa place, quoi que dise le fichier.
template <typename E>
bool lire_elements(lecteur& l, ormelune& reseau, int (ormelune::*redimensionner)(int), std::vector<E>& tableau,
                   int32_t compte, int32_t minimum, std::size_t taille, bool (*lire_element)(lecteur&, E&)) {
    // Checked before resizing, so that a false count in the file cannot trigger a large
    // allocation.
    if (!l.tient(compte, taille)) return false;
    // With a count of 3 and a maintained minimum of 10, ten elements are built, the first three
    // are read from the file and the others keep the state given by the resizing.
    const int32_t nombre = l.minimums.maintenus_a_l_ouverture ? std::max(compte, minimum) : compte;
    // The resizing returns the size obtained; any difference from the request makes the read fail
    // before the array is indexed.
    if ((reseau.*redimensionner)(nombre) != nombre) return false;
    for (int32_t i = 0; i < compte; ++i)
        if (!lire_element(l, tableau[std::size_t(i)])) return false;
    // Covers the whole array, including the elements added for the minimum, so that number n is
    // found at index n - 1.
    for (std::size_t i = 0; i < tableau.size(); ++i) tableau[i].numero = int32_t(i) + 1;
    return true;
}

// Écrit « compte » enregistrements ; un élément absent du tableau s'écrit comme un élément neuf.
template <typename E>
void ecrire_elements(redacteur& r, const std::vector<E>& tableau, int32_t compte,
                     void (*ecrire_element)(redacteur&, const E&)) {
    // Driven by the announced count and not by the array size, because that count is already in
    // the header. A negative count writes nothing.
    for (int32_t i = 0; i < compte; ++i) {
        if (std::size_t(i) < tableau.size()) {
            ecrire_element(r, tableau[std::size_t(i)]);
        } else {
            E neuf;
            neuf.numero = i + 1;
            ecrire_element(r, neuf);
        }
    }
}

// The lines have no count in front of them: the whole fixed array is stored, and each line is
// renumbered from 1 by its place.
bool lire_lignes(lecteur& l, std::array<ligne, NB_LIGNES_TC>& lignes) {
    for (std::size_t k = 0; k < lignes.size(); ++k) {
        if (!lire_ligne(l, lignes[k])) return false;
        lignes[k].numero = int32_t(k) + 1;
    }
    return true;
}

// Reads the header, then the records in file order, each part depending on the position left by
// the previous one. A failure midway leaves the network partly filled, so the caller must not use
// it after false.
bool lire_contenu(ormelune& r, lecteur& l) {
    int32_t premier = 0;
    if (!l.entier(premier)) return false;
    int32_t nb_feux = 0;
    // A leading 12 means 12 lights in a file without a version, whereas 768 or more is a version
    // followed by the light count.
    if (premier >= VERSION_768) {
        // Stored before the refusal below, so that lire_depuis can tell a later version from
        // damaged data.
        l.version = premier;
        if (premier > VERSION_COURANTE) return false;
        if (!l.entier(nb_feux)) return false;
    } else {
        l.version = VERSION_512;
        nb_feux = premier;
    }
    // An intermediate version falls back to the layout just below it: 800, for instance, is read
    // as 768. From here on the tests use the layout, not the raw version.
    const int32_t disposition =
        l.version >= VERSION_COURANTE ? VERSION_COURANTE : l.version >= VERSION_768 ? VERSION_768 : VERSION_512;
    const bool avec_bus = disposition >= VERSION_768;
    const bool avec_tram = disposition >= VERSION_COURANTE;

    // These counts stay local until lire_elements has checked them against the remaining bytes.
    // The zeros stand for stops that an older layout does not have.
    int32_t nb_etapes = 0, nb_arrets_bus = 0, nb_arrets_tram = 0;
    if (!lire_entiers(l, {&nb_etapes, &r.nb_vehicules, &r.nb_pietons})) return false;
    if (avec_bus && !lire_entiers(l, {&nb_arrets_bus, &r.nb_lignes_bus})) return false;
    if (avec_tram && !lire_entiers(l, {&nb_arrets_tram, &r.nb_lignes_tram})) return false;
    if (!lire_entiers(l, {&r.duree_feu_vert, &r.duree_feu_orange, &r.duree_feu_rouge, &r.attente_avant_choix,
                          &r.nb_tours_par_seconde, &r.nb_tours_statistiques}))
        return false;
    if (!l.octet(r.quadrillage_statistiques) || !l.octet(r.type_statistique)) return false;
    if (!lire_entiers(l, {&r.nb_vitesses, &r.nb_cases_max_passage_pietons, &r.proba_passage_pietons})) return false;
    if (avec_bus && !lire_entiers(l, {&r.nb_cases_max_arret_bus, &r.proba_dir_arret_bus, &r.proba_arret_demande_bus,
                                      &r.nb_max_personnes_bus, &r.nb_tours_stop_arret_bus,
                                      &r.nb_max_tours_attente_bus}))
        return false;
    if (avec_tram &&
        !lire_entiers(l, {&r.nb_cases_max_arret_tram, &r.proba_dir_arret_tram, &r.proba_arret_demande_tram,
                          &r.nb_max_personnes_tram, &r.nb_tours_stop_arret_tram, &r.nb_max_tours_attente_tram}))
        return false;

    const minimums_ouverture& m = l.minimums;
    if (!lire_elements(l, r, &ormelune::redimensionner_feux, r.feux, nb_feux, m.minimum_feux, TAILLE_FEU, lire_feu))
        return false;
    if (!lire_elements(l, r, &ormelune::redimensionner_etapes, r.etapes, nb_etapes, m.minimum_etapes, TAILLE_ETAPE,
                       lire_etape))
        return false;
    // Swapping with an empty vector also releases the memory, which clear would keep. The file
    // holds just the numbers of cars and pedestrians, not their records.
    std::vector<vehicule>().swap(r.vehicules);
    std::vector<pieton>().swap(r.pietons);

    // Une disposition sans arrêts se lit comme un fichier qui en aurait zéro : un minimum maintenu
    // y construit donc ses arrêts, et le compte reste celui du tableau.
    if (avec_bus && !lire_depot(l, r.depot)) return false;
    if (!lire_elements(l, r, &ormelune::redimensionner_arrets_bus, r.arrets_bus, nb_arrets_bus,
                       m.minimum_arrets_bus, TAILLE_ARRET, lire_arret))
        return false;
    if (avec_bus && !lire_lignes(l, r.lignes_bus)) return false;
    if (!lire_elements(l, r, &ormelune::redimensionner_arrets_tram, r.arrets_tram, nb_arrets_tram,
                       m.minimum_arrets_tram, TAILLE_ARRET, lire_arret))
        return false;
    if (avec_tram && !lire_lignes(l, r.lignes_tram)) return false;

    // One check covers the entire grid, so a truncated file is refused before any cell is
    // overwritten.
    if (!l.tient(NB_CASES, taille_case(disposition))) return false;
    for (voie& v : r.cases)
        if (!lire_case(l, v, disposition)) return false;

    // Only the counts are raised here, since no car or pedestrian is built during the read.
    if (m.maintenus_a_l_ouverture) {
        r.nb_vehicules = std::max(r.nb_vehicules, m.minimum_vehicules);
        r.nb_pietons = std::max(r.nb_pietons, m.minimum_pietons);
    }
    // Bytes left after the last cell are not examined and do not make the read fail.
    return true;
}

// Source adossée à un fichier ouvert : lectures tamponnées, restant tiré de la taille du fichier.
class source_fichier final : public source_octets {
public:
    // Borrows the open file without closing it; that remains the job of ouvrir_reseau.
    source_fichier(std::FILE* fichier, std::size_t taille) : fichier_(fichier), taille_(taille) {}
    bool lire(void* destination, std::size_t taille) override {
        // A request beyond the known size is refused without consuming anything, as in
        // source_memoire.
        if (taille > restant()) return false;
        // The file may have shrunk since its size was measured: the position then advances by what
        // was really read, and the short read is reported as a failure.
        const std::size_t lus = std::fread(destination, 1, taille, fichier_);
        position_ += lus;
        return lus == taille;
    }
    std::size_t restant() const override { return position_ < taille_ ? taille_ - position_ : 0; }

private:
    std::FILE* fichier_;
    std::size_t taille_;
    std::size_t position_ = 0;
};

// Shared end of both ways of opening. The network stays in the result even when reading fails, so
// the status must be consulted before using it.
resultat_ouverture lire_depuis(source_octets& source, const minimums_ouverture& minimums) {
    resultat_ouverture resultat;
    resultat.reseau = std::make_unique<ormelune>(false);
    // A source shorter than four bytes leaves the version at 0, which gives the status for
    // erroneous data.
    const bool reussie = lire_reseau(*resultat.reseau, source, minimums, &resultat.version);
    resultat.statut = reussie                                   ? statut_lecture::reussie
                      : resultat.version > VERSION_COURANTE ? statut_lecture::version_ulterieure
                                                                : statut_lecture::donnees_erronees;
    return resultat;
}

// Le suffixe d'un fichier temporaire : tiré à chaque appel, sans générateur partagé entre les
// enregistrements de plusieurs fils. Une source d'entropie absente laisse l'heure et l'adresse ;
// la création exclusive refuse de toute façon un nom déjà pris.
std::string suffixe_unique() {
    uint64_t valeur = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    try {
        std::random_device entropie;
        // Two draws fill the high and low halves of the 64 bits; combining them with the clock by
        // XOR keeps both contributions.
        valeur ^= uint64_t(entropie()) << 32 | entropie();
    } catch (const std::exception&) {
        valeur ^= uint64_t(reinterpret_cast<std::uintptr_t>(&valeur));
    }
    // Room for the 16 hexadecimal digits and the terminating zero.
    char texte[24];
    std::snprintf(texte, sizeof texte, "%016llx", static_cast<unsigned long long>(valeur));
    return texte;
}

// Takes charge of closing the file in every case. The flush and the close are checked too, because
// a full disk may show up only when buffered data is really written. Separate variables ensure
// that an earlier failure does not skip the close.
bool ecrire_fichier(std::FILE* fichier, const std::vector<uint8_t>& octets) {
    const bool ecrit = std::fwrite(octets.data(), 1, octets.size(), fichier) == octets.size();
    const bool vide = std::fflush(fichier) == 0;
    const bool ferme = std::fclose(fichier) == 0;
    return ecrit && vide && ferme;
}

}  // namespace

bool source_memoire::lire(void* destination, std::size_t taille) {
    if (taille > restant()) return false;
    // An empty span may have a null pointer, which memcpy does not accept even for zero bytes.
    if (taille > 0) std::memcpy(destination, octets_.data() + position_, taille);
    position_ += taille;
    return true;
}

// The version is handed back even after a failure, when the caller needs it to choose the message;
// a null pointer means it is not wanted.
bool lire_reseau(ormelune& reseau, source_octets& source, const minimums_ouverture& minimums, int32_t* version) {
    lecteur l(source, minimums);
    const bool lu = lire_contenu(reseau, l);
    if (version) *version = l.version;
    return lu;
}

// Appends the network in the current layout, in the same order as lire_contenu; a field added or
// moved on one side must be on the other too.
void ecrire_reseau(const ormelune& reseau, std::vector<uint8_t>& octets) {
    const ormelune& r = reseau;
    // The 122 bytes are the header: 30 integers and 2 single bytes. The lists attached to the
    // lights are not counted, so the vector may still grow; the reservation affects just the
    // number of reallocations.
    octets.reserve(octets.size() + 122 + TAILLE_FEU * r.feux.size() + TAILLE_ETAPE * r.etapes.size() + TAILLE_DEPOT +
                   TAILLE_ARRET * (r.arrets_bus.size() + r.arrets_tram.size()) + 2 * 9 * TAILLE_LIGNE +
                   NB_CASES * taille_case(VERSION_COURANTE));
    redacteur w(octets);
    ecrire_entiers(w, {VERSION_COURANTE, r.nb_feux, r.nb_etapes, r.nb_vehicules, r.nb_pietons, r.nb_arrets_bus,
                       r.nb_lignes_bus, r.nb_arrets_tram, r.nb_lignes_tram, r.duree_feu_vert, r.duree_feu_orange,
                       r.duree_feu_rouge, r.attente_avant_choix, r.nb_tours_par_seconde, r.nb_tours_statistiques});
    w.octet(r.quadrillage_statistiques);
    w.octet(r.type_statistique);
    ecrire_entiers(w, {r.nb_vitesses, r.nb_cases_max_passage_pietons, r.proba_passage_pietons,
                       r.nb_cases_max_arret_bus, r.proba_dir_arret_bus, r.proba_arret_demande_bus,
                       r.nb_max_personnes_bus, r.nb_tours_stop_arret_bus, r.nb_max_tours_attente_bus,
                       r.nb_cases_max_arret_tram, r.proba_dir_arret_tram, r.proba_arret_demande_tram,
                       r.nb_max_personnes_tram, r.nb_tours_stop_arret_tram, r.nb_max_tours_attente_tram});
    ecrire_elements(w, r.feux, r.nb_feux, ecrire_feu);
    ecrire_elements(w, r.etapes, r.nb_etapes, ecrire_etape);
    ecrire_depot(w, r.depot);
    ecrire_elements(w, r.arrets_bus, r.nb_arrets_bus, ecrire_arret);
    for (const ligne& li : r.lignes_bus) ecrire_ligne(w, li);
    ecrire_elements(w, r.arrets_tram, r.nb_arrets_tram, ecrire_arret);
    for (const ligne& li : r.lignes_tram) ecrire_ligne(w, li);
    for (const voie& v : r.cases) ecrire_case(w, v);
}

resultat_ouverture lire_reseau_octets(std::span<const uint8_t> octets, const minimums_ouverture& minimums) {
    source_memoire source(octets);
    return lire_depuis(source, minimums);
}

// Accepts regular files alone, because the size measured here bounds every count read later. A
// path that cannot be opened returns a default result without throwing.
resultat_ouverture ouvrir_reseau(const std::string& chemin, const minimums_ouverture& minimums) {
    namespace fs = std::filesystem;
    std::error_code erreur;
    const bool ordinaire = fs::is_regular_file(chemin, erreur);
    const auto taille = ordinaire ? fs::file_size(chemin, erreur) : 0;
    std::FILE* fichier = ordinaire && !erreur ? std::fopen(chemin.c_str(), "rb") : nullptr;
    if (fichier == nullptr) return resultat_ouverture{};
    source_fichier source(fichier, std::size_t(taille));
    resultat_ouverture resultat;
    // Neither the source nor the result owns the FILE handle, so it must be closed by hand before
    // an exception continues on its way.
    try {
        resultat = lire_depuis(source, minimums);
    } catch (...) {
        std::fclose(fichier);
        throw;
    }
    std::fclose(fichier);
    return resultat;
}

std::string_view texte_statut(statut_lecture statut) {
    switch (statut) {
    case statut_lecture::reussie: return {};
    case statut_lecture::impossible_ouvrir: return TEXTE_IMPOSSIBLE_OUVRIR;
    case statut_lecture::donnees_erronees: return TEXTE_DONNEES_ERRONEES;
    case statut_lecture::version_ulterieure: return TEXTE_VERSION_ULTERIEURE;
    }
    // Reached for a value outside the enumeration, obtained by conversion for example.
    return TEXTE_DONNEES_ERRONEES;
}

// The network is serialised in memory first, then written to a temporary file that is renamed over
// the target. Until that rename the former file stays intact, so a failed write does not damage
// it.
statut_enregistrement enregistrer_reseau_statut(const ormelune& reseau, const std::string& chemin) {
    namespace fs = std::filesystem;
    std::error_code erreur;
    std::vector<uint8_t> octets;
    try {
        ecrire_reseau(reseau, octets);
    } catch (const std::bad_alloc&) {
        return statut_enregistrement::ecriture_echouee;
    }

    // Un lien symbolique reste un lien : c'est le fichier qu'il désigne que l'on remplace.
    fs::path cible = chemin;
    if (fs::is_symlink(cible, erreur)) {
        // If the link cannot be resolved, the target remains the link's own path.
        const fs::path designee = fs::weakly_canonical(cible, erreur);
        if (!erreur) cible = designee;
    }
    // Un dossier, ou un fichier protégé en écriture, ne se remplace pas : le renommage le ferait
    // sans demander, comme si le fichier n'était pas protégé.
    const fs::file_status existant = fs::status(cible, erreur);
    if (!erreur && fs::exists(existant)) {
        if (fs::is_directory(existant)) return statut_enregistrement::creation_impossible;
        if (::access(cible.c_str(), W_OK) != 0) return statut_enregistrement::creation_impossible;
    }

    // Création exclusive : le temporaire n'écrase jamais un fichier existant, pas même celui d'un autre enregistrement.
    std::string temporaire;
    std::FILE* fichier = nullptr;
    for (int essai = 0; essai < 16 && fichier == nullptr; ++essai) {
        // The temporary is placed beside the target, because a rename does not cross file systems.
        // Each attempt draws a new suffix, so a name already taken does not block the next one.
        temporaire = cible.string() + ".tmp" + suffixe_unique();
        fichier = std::fopen(temporaire.c_str(), "wbx");
    }
    if (fichier == nullptr) return statut_enregistrement::creation_impossible;

    // Deletes the temporary so that a failed save leaves no remnant. The removal reuses erreur, so
    // the code that led here is lost.
    const auto abandonner = [&] {
        fs::remove(temporaire, erreur);
        return statut_enregistrement::ecriture_echouee;
    };
    // The file is already closed when this returns, whether or not the write succeeded, so the
    // temporary can be removed at once.
    if (!ecrire_fichier(fichier, octets)) return abandonner();
    const fs::file_status ancien = fs::status(cible, erreur);
    // The replacement takes over the permissions of the file it succeeds; otherwise the rename
    // would leave those of a newly created file. A failure here does not stop the save, since the
    // rename resets erreur.
    if (!erreur && fs::is_regular_file(ancien)) fs::permissions(temporaire, ancien.permissions(), erreur);
    fs::rename(temporaire, cible, erreur);
    if (erreur) return abandonner();
    return statut_enregistrement::reussi;
}

}  // namespace ormelune_core
