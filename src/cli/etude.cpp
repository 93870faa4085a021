// Le manifeste d'une étude, le résultat de chaque partie, leur relevé et le tableau qui les réunit.
#include "cli/etude.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <system_error>

#include "cli/commandes.hpp"

namespace ormelune_cli {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

// Le nom du format des fichiers, pour les reconnaître et les faire évoluer.
constexpr std::string_view FORMAT_MANIFESTE = "ormelune-etude/1";
// lire_resultat compares this whole string, so changing its number makes every result already on
// disk unreadable.
constexpr std::string_view FORMAT_RESULTAT = "ormelune-partie/1";

// The number is padded with zeros to the given width: number 7 with width 4 and ".json" gives
// 0007.json in the subfolder. A number longer than the width is written in full, not cut.
fs::path fichier_numerote(const fs::path& dossier, const char* sous_dossier, uint64_t numero, int largeur,
                          const char* extension) {
    char nom[64];
    std::snprintf(nom, sizeof nom, "%0*llu%s", largeur, static_cast<unsigned long long>(numero), extension);
    return dossier / sous_dossier / nom;
}

// Binary mode keeps the bytes exactly as stored. False means the file could not be opened or the
// stream broke while reading; an empty file is a success with empty contents.
bool lire_fichier(const fs::path& chemin, std::string& contenu) {
    std::ifstream f(chemin, std::ios::binary);
    if (!f) return false;
    contenu.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

// Two lowercase digits per byte, high half first: the byte 10 gives "0a", so the text is always
// twice as long as the input.
std::string hexadecimal(std::span<const uint8_t> octets) {
    static constexpr char CHIFFRES[] = "0123456789abcdef";
    std::string texte;
    for (const uint8_t o : octets) {
        texte += CHIFFRES[o >> 4];
        texte += CHIFFRES[o & 15];
    }
    return texte;
}

// Shared by texte_manifeste, which writes these keys, and meme_definition, which compares them. A
// setting added here is therefore both saved and compared, but lire_manifeste must also learn to
// read it back.
json definition(const manifeste& m) {
    json parties = json::array();
    for (const partie_prevue& p : m.parties) {
        json valeurs = json::object();
        for (std::size_t i = 0; i < p.valeurs.size() && i < m.noms_parametres.size(); ++i)
            valeurs[m.noms_parametres[i]] = p.valeurs[i];
        parties.push_back({{"partie", p.numero}, {"graine", p.graine}, {"parametres", valeurs}});
    }
    // A game without a turn limit is stored as null, which lire_manifeste turns back into an empty
    // optional.
    return {{"parametres", m.noms_parametres},
            {"parametres_donnes", m.textes_parametres},
            {"graines", m.graines},
            {"graine", m.graine},
            {"blocage", m.blocage},
            {"tours", m.tours ? json(*m.tours) : json(nullptr)},
            {"tous_parametres", m.tous_parametres},
            {"parties", parties}};
}

// Une cellule de texte, entre guillemets dès qu'elle contient un séparateur, un guillemet ou une
// fin de ligne.
std::string cellule_texte(std::string_view texte, char separateur) {
    // What needs quoting depends on the separator in use: "a,b" is quoted in a comma table and
    // left bare in a semicolon one.
    if (texte.find_first_of(std::string{separateur, '"', '\r', '\n'}) == std::string_view::npos) return std::string(texte);
    std::string cite = "\"";
    for (const char c : texte) {
        // A quote inside a quoted cell is doubled, as CSV readers expect: a"b becomes "a""b".
        if (c == '"') cite += '"';
        cite += c;
    }
    return cite + "\"";
}

// In the simple format "N/D" becomes an empty cell, so a numeric column holds no text. The tableur
// format leaves the whole conversion to chiffre_tableau.
std::string cellule_chiffre(std::string_view chiffre, format_tableau format) {
    if (format == format_tableau::tableur) return ormelune_vue::chiffre_tableau(chiffre);
    return chiffre == "N/D" ? std::string() : std::string(chiffre);
}

// The column order here must stay that of ligne_csv, branch for branch: with tous_parametres the
// seed comes before the parameters, otherwise after them.
std::string entete(const manifeste& m, char sep) {
    std::string texte = "partie";
    if (m.tous_parametres) {
        (texte += sep) += "reseau";
        (texte += sep) += "graine";
        for (const auto& p : ormelune_vue::PARAMETRES_PARTIE) (texte += sep) += p.nom;
    } else {
        for (const std::string& n : m.noms_parametres) (texte += sep) += n;
        (texte += sep) += "graine";
    }
    for (const std::string_view c : ormelune_vue::COLONNES_BILAN) (texte += sep) += c;
    (texte += sep) += "fin";
    // Le tableau de --tous-parametres reste celui de la fenêtre : la raison est dans le bilan de la partie.
    if (!m.tous_parametres) (texte += sep) += "raison";
    return texte;
}

// Builds the cells in the order set by entete, without the final line break, which tableau_etude
// adds.
std::string ligne_csv(const manifeste& m, const resultat_partie& r, format_tableau format) {
    const char sep = format == format_tableau::tableur ? ';' : ',';
    std::string texte = std::to_string(r.numero);
    if (m.tous_parametres) {
        (texte += sep) += cellule_texte(m.chemin_absolu, sep);
        (texte += sep) += std::to_string(r.graine);
        // The optional may be empty, for instance when the result file has no tous_parametres key;
        // a default-built set then stands in for it.
        const ormelune_vue::valeurs_parametres tous = r.tous.value_or(ormelune_vue::valeurs_parametres{});
        for (const int32_t v : tous) (texte += sep) += std::to_string(v);
    } else {
        for (const int32_t v : r.valeurs) (texte += sep) += std::to_string(v);
        (texte += sep) += std::to_string(r.graine);
    }
    // The loop follows the columns, not the figures received. A failed game has no figures, and
    // its empty cells keep "fin" under its own heading.
    for (std::size_t i = 0; i < ormelune_vue::COLONNES_BILAN.size(); ++i)
        (texte += sep) += i < r.chiffres.size() ? cellule_chiffre(r.chiffres[i], format) : std::string();
    (texte += sep) += cellule_texte(r.fin, sep);
    if (!m.tous_parametres) (texte += sep) += cellule_texte(r.raison, sep);
    return texte;
}

// Unlike the CSV row, each object also carries the study identifier and the network's fingerprint,
// so a line still says where it comes from once separated from its file.
json objet_jsonl(const manifeste& m, const resultat_partie& r) {
    json o = {{"partie", r.numero}, {"etude", r.etude}, {"reseau_sha256", r.sha256}, {"graine", r.graine}};
    json parametres = json::object();
    // The full set read back from the network wins over the studied values when the result has
    // one.
    if (r.tous) {
        for (std::size_t i = 0; i < r.tous->size(); ++i) parametres[std::string(ormelune_vue::PARAMETRES_PARTIE[i].nom)] = (*r.tous)[i];
    } else {
        for (std::size_t i = 0; i < r.valeurs.size() && i < m.noms_parametres.size(); ++i)
            parametres[m.noms_parametres[i]] = r.valeurs[i];
    }
    o["parametres"] = parametres;
    // Missing figures are written as null rather than left out, so each object has the same figure
    // keys.
    for (std::size_t i = 0; i < ormelune_vue::COLONNES_BILAN.size(); ++i)
        o[std::string(ormelune_vue::COLONNES_BILAN[i])] = i < r.chiffres.size() ? chiffre_json(r.chiffres[i]) : json(nullptr);
    o["fin"] = r.fin;
    o["raison"] = r.raison;
    return o;
}

// Expects ascending numbers without duplicates, since only a neighbour greater by exactly one
// extends a run: 1, 2, 3, 7 gives "1-3, 7".
std::string liste_numeros(const std::vector<uint64_t>& numeros) {
    std::string texte;
    std::size_t ecrits = 0;
    for (std::size_t i = 0; i < numeros.size(); ++i) {
        // Les suites se résument : 4-97.
        std::size_t j = i;
        while (j + 1 < numeros.size() && numeros[j + 1] == numeros[j] + 1) ++j;
        // The limit counts runs, not numbers: thirty are written and the thirty-first is replaced
        // by the ellipsis. A single run of a thousand games still takes one place.
        if (ecrits++ == 30) return texte + ", …";
        texte += (texte.empty() ? "" : ", ") + std::to_string(numeros[i]);
        if (j > i) texte += "-" + std::to_string(numeros[j]);
        // Jumps to the end of the run; the loop's own increment then moves to the first number
        // after it.
        i = j;
    }
    return texte;
}

}  // namespace

// The output parameter keeps its previous value when the name is unknown.
bool lire_format(std::string_view texte, format_tableau& format) {
    if (texte == "tableur") format = format_tableau::tableur;
    else if (texte == "simple") format = format_tableau::simple;
    else if (texte == "jsonl") format = format_tableau::jsonl;
    else return false;
    return true;
}

std::string tableau_simple(std::string_view tableur) {
    if (tableur.starts_with(ormelune_vue::MARQUE_UTF8)) tableur.remove_prefix(ormelune_vue::MARQUE_UTF8.size());
    // Un nombre à virgule décimale : des chiffres, une virgule, des chiffres, un signe au plus.
    const auto decimal = [](std::string_view c) {
        // The sign is removed first, so that "-0,25" passes the digit test below while a minus
        // sign further on fails it.
        if (c.starts_with('-')) c.remove_prefix(1);
        const std::size_t virgule = c.find(',');
        // Exactly one comma with a digit on both sides: "12,5" qualifies, but ",5", "5," and
        // "1,2,3" do not and remain text.
        return virgule != std::string_view::npos && virgule > 0 && virgule + 1 < c.size() &&
               c.find_first_not_of("0123456789,") == std::string_view::npos && c.find(',', virgule + 1) == std::string_view::npos;
    };
    std::string texte;
    std::size_t debut = 0;
    // Each line is written back with a line break, even a last one that had none. An empty table
    // gives an empty text.
    while (debut < tableur.size()) {
        std::size_t fin = tableur.find('\n', debut);
        if (fin == std::string_view::npos) fin = tableur.size();
        const std::string_view ligne = tableur.substr(debut, fin - debut);
        // The last cell is the one where no further separator is found. The update of d then wraps
        // around to zero, but the condition ends the loop before it is used.
        for (std::size_t d = 0, f = 0; f != std::string_view::npos; d = f + 1) {
            f = ligne.find(';', d);
            std::string cellule(ligne.substr(d, f == std::string_view::npos ? std::string_view::npos : f - d));
            // Must come before cellule_texte: "12,5" becomes 12.5 and needs no quotes, while a
            // text that keeps its comma gets them.
            if (decimal(cellule)) std::replace(cellule.begin(), cellule.end(), ',', '.');
            // Only the first cell starts at position zero, even when it is empty, so this puts a
            // comma before each of the others.
            if (d > 0) texte += ',';
            texte += cellule_texte(cellule, ',');
        }
        texte += '\n';
        debut = fin + 1;
    }
    return texte;
}

std::string nom_tableau(format_tableau format, bool partiel) {
    // The jsonl format alone changes the extension; both CSV formats share the same file name.
    return std::string(partiel ? "resultats-partiel" : "resultats") + (format == format_tableau::jsonl ? ".jsonl" : ".csv");
}

std::string empreinte_sha256(std::span<const uint8_t> octets) {
    uint8_t empreinte[EVP_MAX_MD_SIZE];
    unsigned int taille = 0;
    // A failed digest gives an empty string, not an exception. On success taille holds the real
    // length, 32 bytes for SHA-256, since the buffer is sized for the largest digest.
    if (EVP_Digest(octets.data(), octets.size(), empreinte, &taille, EVP_sha256(), nullptr) != 1) return {};
    return hexadecimal(std::span<const uint8_t>(empreinte, taille));
}

// The width depends on the total: 9999 games give 4 digits, 10000 give 5. File names must be built
// with the width of the same manifest, or relever_etude will not recognise them.
int manifeste::largeur() const { return std::max(4, int(std::to_string(parties.size()).size())); }

// Sixteen random bytes give the 32-digit identifier that relever_etude looks for in each result.
// Calling this again on a study already under way would make its existing results count as those
// of another study.
void dater_et_nommer(manifeste& m) {
    std::random_device hasard;
    std::array<uint8_t, 16> octets{};
    for (uint8_t& o : octets) o = static_cast<uint8_t>(hasard());
    m.etude = hexadecimal(octets);
    m.date = date_utc();
}

std::string date_utc() {
    const std::time_t maintenant = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&maintenant, &utc);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return date;
}

// The whole text must be a number, read without regard to the locale: "49.60" gives 49.6, "17"
// gives the integer 17, "N/D" gives null.
json chiffre_json(std::string_view chiffre) {
    double valeur = 0;
    const auto [fin, erreur] = std::from_chars(chiffre.data(), chiffre.data() + chiffre.size(), valeur);
    // from_chars also accepts "inf" and "nan", which JSON cannot express, hence the test for a
    // finite value.
    if (chiffre.empty() || erreur != std::errc() || fin != chiffre.data() + chiffre.size() || !std::isfinite(valeur))
        return nullptr;
    // Without a decimal point the figure stays an integer, so 17 is not written as 17.0.
    if (chiffre.find('.') == std::string_view::npos) return static_cast<int64_t>(valeur);
    return valeur;
}

std::string texte_manifeste(const manifeste& m) {
    json o = {{"format", FORMAT_MANIFESTE},
              {"etude", m.etude},
              {"programme", m.programme},
              {"date", m.date},
              {"commande", m.commande},
              {"reseau", {{"chemin", m.chemin_reseau}, {"chemin_absolu", m.chemin_absolu}, {"sha256", m.sha256}}}};
    const json d = definition(m);
    // The defining keys are added after the identity ones, and ordered_json keeps that order in
    // the file.
    for (const auto& [cle, valeur] : d.items()) o[cle] = valeur;
    // Une partie par ligne : le manifeste d'une grande étude se lit encore à l'œil et se compare par diff.
    std::string texte = "{\n";
    bool premier = true;
    for (const auto& [cle, valeur] : o.items()) {
        texte += premier ? "" : ",\n";
        premier = false;
        // Dumping the key as a JSON string supplies its quotes and any escapes.
        texte += "  " + json(cle).dump() + ": ";
        if (cle != "parties") {
            texte += valeur.dump();
            continue;
        }
        texte += "[";
        // Each game goes on its own line, indented by four spaces; the comma is written before
        // each game except the first, so none trails.
        for (std::size_t i = 0; i < valeur.size(); ++i) texte += (i ? ",\n    " : "\n    ") + valeur[i].dump();
        texte += valeur.empty() ? "]" : "\n  ]";
    }
    return texte + "\n}\n";
}

// The fields are filled one after the other, so after a false return m may hold a mix of old and
// new values and must not be used.
bool lire_manifeste(const fs::path& dossier, manifeste& m, std::ostream& erreurs) {
    const fs::path chemin = dossier / FICHIER_MANIFESTE;
    std::string contenu;
    std::error_code erreur;
    // Tested apart from the reading, so that a folder with no study and a manifest that cannot be
    // opened get different messages.
    if (!fs::exists(chemin, erreur)) {
        erreur_fichier(erreurs, dossier.string(), "Aucune étude dans ce dossier (etude.json absent)");
        return false;
    }
    if (!lire_fichier(chemin, contenu)) {
        erreur_fichier(erreurs, chemin.string(), "Impossible d'ouvrir le manifeste de l'étude");
        return false;
    }
    // A syntax error, an absent key, a wrong type and the two explicit throws below all end in the
    // same catch and the same message.
    try {
        const json o = json::parse(contenu);
        if (o.at("format").get<std::string>() != FORMAT_MANIFESTE) throw std::runtime_error("format");
        m.etude = o.at("etude").get<std::string>();
        m.programme = o.at("programme").get<std::string>();
        m.date = o.at("date").get<std::string>();
        m.commande = o.at("commande").get<std::vector<std::string>>();
        m.chemin_reseau = o.at("reseau").at("chemin").get<std::string>();
        m.chemin_absolu = o.at("reseau").at("chemin_absolu").get<std::string>();
        m.sha256 = o.at("reseau").at("sha256").get<std::string>();
        m.noms_parametres = o.at("parametres").get<std::vector<std::string>>();
        m.textes_parametres = o.at("parametres_donnes").get<std::vector<std::string>>();
        m.graines = o.at("graines").get<uint64_t>();
        m.graine = o.at("graine").get<uint64_t>();
        m.blocage = o.at("blocage").get<uint64_t>();
        m.tours = o.at("tours").is_null() ? std::nullopt : std::optional<uint64_t>(o.at("tours").get<uint64_t>());
        m.tous_parametres = o.at("tous_parametres").get<bool>();
        m.parties.clear();
        uint64_t attendu = 1;
        for (const json& p : o.at("parties")) {
            partie_prevue prevue{p.at("partie").get<uint64_t>(), p.at("graine").get<uint64_t>(), {}};
            // Games must be numbered 1, 2, 3 and so on without a gap: relever_etude goes through
            // the numbers from 1 to the count of games and relies on it.
            if (prevue.numero != attendu++) throw std::runtime_error("numéro");
            // A missing name throws, so each game read has exactly one value per studied
            // parameter, in the order of noms_parametres.
            for (const std::string& n : m.noms_parametres) prevue.valeurs.push_back(p.at("parametres").at(n).get<int32_t>());
            m.parties.push_back(std::move(prevue));
        }
    } catch (const std::exception&) {
        erreur_fichier(erreurs, chemin.string(), "Ce n'est pas le manifeste lisible d'une étude Ormelune");
        return false;
    }
    return true;
}

// Compares the JSON of both definitions, so the identifier, date, command and network play no part
// in the answer.
bool meme_definition(const manifeste& a, const manifeste& b) {
    // Les textes des valeurs ne comptent pas : « 1..3 » et « 1,2,3 » donnent les mêmes parties.
    json da = definition(a);
    json db = definition(b);
    da.erase("parametres_donnes");
    db.erase("parametres_donnes");
    return da == db;
}

fs::path fichier_resultat(const fs::path& dossier, uint64_t numero, int largeur) {
    return fichier_numerote(dossier, DOSSIER_PARTIES, numero, largeur, ".json");
}

fs::path fichier_bilan(const fs::path& dossier, uint64_t numero, int largeur) {
    return fichier_numerote(dossier, DOSSIER_BILANS, numero, largeur, ".txt");
}

std::string texte_resultat(const resultat_partie& r) {
    json o = {{"format", FORMAT_RESULTAT}, {"etude", r.etude},   {"reseau_sha256", r.sha256},
              {"partie", r.numero},        {"graine", r.graine}, {"valeurs", r.valeurs}};
    // The key exists only when there is a full set, and "signal" below only when it is not zero;
    // lire_resultat accepts the absence of both.
    if (r.tous) o["tous_parametres"] = *r.tous;
    o["chiffres"] = r.chiffres;
    o["fin"] = r.fin;
    o["raison"] = r.raison;
    if (r.signal != 0) o["signal"] = r.signal;
    return o.dump() + "\n";
}

// Writes no message: the caller decides what an unreadable result means. After a false return, r
// may be partly filled.
bool lire_resultat(const fs::path& fichier, resultat_partie& r) {
    std::string contenu;
    if (!lire_fichier(fichier, contenu)) return false;
    try {
        const json o = json::parse(contenu);
        if (o.at("format").get<std::string>() != FORMAT_RESULTAT) return false;
        r.etude = o.at("etude").get<std::string>();
        r.sha256 = o.at("reseau_sha256").get<std::string>();
        r.numero = o.at("partie").get<uint64_t>();
        r.graine = o.at("graine").get<uint64_t>();
        r.valeurs = o.at("valeurs").get<combinaison>();
        // Clears what an earlier read may have left, as the key is optional.
        r.tous.reset();
        if (o.contains("tous_parametres")) r.tous = o.at("tous_parametres").get<ormelune_vue::valeurs_parametres>();
        r.chiffres = o.at("chiffres").get<std::vector<std::string>>();
        r.fin = o.at("fin").get<std::string>();
        r.raison = o.at("raison").get<std::string>();
        r.signal = o.value("signal", 0);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool ecrire_fichier(const fs::path& chemin, const std::string& contenu, std::ostream& erreurs) {
    fs::path provisoire = chemin;
    // The suffix is added to the full name, giving 0007.json.tmp. Its extension is no longer
    // .json, so relever_etude passes over a leftover one.
    provisoire += ".tmp";
    {
        std::ofstream f(provisoire, std::ios::binary | std::ios::trunc);
        if (!f) {
            erreur_fichier(erreurs, provisoire.string(), "Impossible de créer le fichier");
            return false;
        }
        f << contenu;
        // Closing flushes the last bytes, so an error such as a full disk shows up in the test
        // that follows, before the rename.
        f.close();
        if (!f) {
            erreur_fichier(erreurs, provisoire.string(), "Erreur d'écriture du fichier");
            return false;
        }
    }
    std::error_code erreur;
    // Both names are in the same folder, so the rename stays on one file system. Until it
    // succeeds, a previous file under the final name is left as it was.
    fs::rename(provisoire, chemin, erreur);
    if (erreur) {
        erreur_fichier(erreurs, chemin.string(), "Impossible de créer le fichier");
        return false;
    }
    return true;
}

// relever_etude places each number in only one of its lists, so joining them creates no duplicate.
std::vector<uint64_t> etat_etude::a_rejouer() const {
    std::vector<uint64_t> numeros = manquantes;
    numeros.insert(numeros.end(), autre_etude.begin(), autre_etude.end());
    numeros.insert(numeros.end(), autre_reseau.begin(), autre_reseau.end());
    // Une partie dont le processus a été tué n'a rien dit d'elle-même : elle se rejoue.
    for (const resultat_partie& r : presents)
        if (r.signal != 0) numeros.push_back(r.numero);
    std::sort(numeros.begin(), numeros.end());
    return numeros;
}

// Each folder is gone through twice: once by file, to report strays, then once by number, to read
// the results. The sorting into lists waits until all folders are read, because a game missing
// from one may be in another.
etat_etude relever_etude(const manifeste& m, const std::vector<fs::path>& dossiers, std::ostream& erreurs) {
    etat_etude e;
    const int largeur = m.largeur();
    std::map<uint64_t, std::pair<resultat_partie, fs::path>> lus;
    std::map<uint64_t, bool> autre_etude;  // vrai : autre étude ; faux : autre réseau
    for (const fs::path& dossier : dossiers) {
        // Les fichiers qui ne sont le résultat d'aucune partie de l'étude le sont d'une autre.
        std::error_code erreur;
        // With the error code, a folder that is missing or unreadable ends the loop instead of
        // throwing.
        for (fs::directory_iterator it(dossier / DOSSIER_PARTIES, erreur), fin; !erreur && it != fin; it.increment(erreur)) {
            const fs::path& f = it->path();
            if (f.extension() != ".json") continue;
            uint64_t numero = 0;
            const std::string nom = f.stem().string();
            // The name must be exactly the one the program would write. With width 4, both 7.json
            // and 00007.json are reported, although they read as number 7.
            if (!lire_naturel(nom, UINT64_MAX, numero) || numero == 0 || numero > m.parties.size() ||
                fichier_resultat(dossier, numero, largeur) != f) {
                erreur_fichier(erreurs, f.string(), "Ce fichier n'est le résultat d'aucune partie de l'étude");
                e.fichiers_en_defaut = true;
            }
        }
        for (uint64_t numero = 1; numero <= m.parties.size(); ++numero) {
            const fs::path f = fichier_resultat(dossier, numero, largeur);
            if (!fs::exists(f, erreur)) continue;
            resultat_partie r;
            // The number inside must match the file name, which catches a result copied under
            // another name. The game then counts as missing too, unless another folder supplies
            // it.
            if (!lire_resultat(f, r) || r.numero != numero) {
                erreur_fichier(erreurs, f.string(), "Ce n'est pas le résultat lisible d'une partie");
                e.fichiers_en_defaut = true;
                continue;
            }
            // The study is checked before the network, so a result that differs in both is listed
            // under another study. emplace keeps the first reason found when several folders
            // disagree.
            if (r.etude != m.etude) {
                autre_etude.emplace(numero, true);
                continue;
            }
            if (r.sha256 != m.sha256) {
                autre_etude.emplace(numero, false);
                continue;
            }
            // The first valid result wins, in the order of the folders given. A later one is only
            // reported, even if its contents are identical.
            const auto [place, nouvelle] = lus.try_emplace(numero, std::move(r), f);
            if (!nouvelle) {
                erreur_fichier(erreurs, f.string(),
                               "La partie " + std::to_string(numero) + " est déjà dans " + place->second.second.string());
                e.fichiers_en_defaut = true;
            }
        }
    }
    // Going up through the numbers keeps each list sorted, as liste_numeros needs. Valid results
    // are looked up first, so a good file in one folder outweighs a foreign one in another.
    for (uint64_t numero = 1; numero <= m.parties.size(); ++numero) {
        const auto lu = lus.find(numero);
        if (lu != lus.end()) {
            e.presents.push_back(std::move(lu->second.first));
            continue;
        }
        const auto autre = autre_etude.find(numero);
        if (autre == autre_etude.end()) e.manquantes.push_back(numero);
        else (autre->second ? e.autre_etude : e.autre_reseau).push_back(numero);
    }
    return e;
}

void signaler_defauts(const etat_etude& e, uint64_t total, std::ostream& erreurs) {
    // An empty list writes nothing, so a study without gaps produces no output here.
    const auto signaler = [&](const char* texte, const std::vector<uint64_t>& numeros) {
        if (!numeros.empty())
            erreurs << texte << " : " << liste_numeros(numeros) << " (" << numeros.size() << " sur " << total << ")\n";
    };
    signaler("Parties manquantes", e.manquantes);
    signaler("Parties d'une autre étude", e.autre_etude);
    signaler("Parties jouées sur un autre réseau", e.autre_reseau);
}

std::string tableau_etude(const manifeste& m, const std::vector<resultat_partie>& resultats, format_tableau format) {
    std::string texte;
    // One object per line, with neither heading nor byte order mark, so an empty study gives an
    // empty text. The CSV formats still write their heading in that case.
    if (format == format_tableau::jsonl) {
        for (const resultat_partie& r : resultats) texte += objet_jsonl(m, r).dump() + "\n";
        return texte;
    }
    const char sep = format == format_tableau::tableur ? ';' : ',';
    // The mark must be the very first bytes of the file, hence before the heading.
    if (format == format_tableau::tableur) texte = ormelune_vue::MARQUE_UTF8;
    texte += entete(m, sep) + "\n";
    for (const resultat_partie& r : resultats) texte += ligne_csv(m, r, format) + "\n";
    return texte;
}

}  // namespace ormelune_cli
