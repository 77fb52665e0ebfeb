/*
 * Keeps the program's settings as an in-memory list of named sections, each a list of name/value
 * pairs. The constructor loads them from an INI-style file, and Sauve writes them all back.
 * Section and entry names match without regard to ASCII case through Minuscules and MemeNom, and
 * Trouve, Lit and Ecrit all rely on that match. The settings file, the user's own data directory
 * and the bundled data directory are located from environment variables and from the running
 * program's place. A process-wide override set by RemplaceDonnees takes precedence over the stored
 * "PATH" in RepertoireDonnees.
 */
#include "platform/Reglages.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include "io/EcritureSure.h"

namespace {

// Only ASCII letters are lowered; code-page bytes of 0x80 and above stay as they are, so accented
// letters of different case remain different names.
std::string Minuscules(std::string s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

bool MemeNom(const std::string& a, const std::string& b) { return Minuscules(a) == Minuscules(b); }

// An all-blank text gives "", which the constructor then treats as a blank line or an empty name.
std::string Rogne(const std::string& s)
{
    const auto debut = s.find_first_not_of(" \t\r\n");
    if (debut == std::string::npos)
        return "";
    const auto fin = s.find_last_not_of(" \t\r\n");
    return s.substr(debut, fin - debut + 1);
}

// Creates every missing directory of a path (like mkdir -p).
bool CreeDossiers(const std::string& dossier)
{
    if (dossier.empty())
        return true;
    std::string partiel;
    // The loop runs one step past the end so the full path is made last: for "a/b" it makes "a",
    // then "a/b". A leading "/" gives an empty first prefix, which is skipped, and an existing
    // directory (EEXIST) is not a failure.
    for (std::size_t i = 0; i <= dossier.size(); ++i) {
        if (i == dossier.size() || dossier[i] == '/') {
            partiel = dossier.substr(0, i);
            if (!partiel.empty() && ::mkdir(partiel.c_str(), 0777) != 0 && errno != EEXIST)
                return false;
        }
    }
    return true;
}

} // namespace

std::string Reglages::CheminParDefaut()
{
    // XDG_CONFIG_HOME only counts when it is an absolute path; after it come HOME/.config and then
    // the current directory.
    if (const char* env = std::getenv("VELDRA_SETTINGS"); env && *env)
        return env;
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        base = ".";
    return base + "/veldra/veldra.ini";
}

std::string Reglages::DossierProgramme()
{
    char chemin[PATH_MAX];
    // readlink writes no terminating NUL, so the text is built from its returned length; a failure
    // (n of 0 or less) gives the current directory.
    const ssize_t n = ::readlink("/proc/self/exe", chemin, sizeof chemin - 1);
    if (n <= 0)
        return ".";
    std::string d(chemin, static_cast<std::size_t>(n));
    const auto barre = d.rfind('/');
    // Drops the last component: "/usr/bin/veldra" gives "/usr/bin", a program at "/veldra" gives
    // "/", and a name with no "/" gives ".".
    return barre == 0 ? "/" : barre == std::string::npos ? "." : d.substr(0, barre);
}

std::string Reglages::DonneesFournies()
{
    // Found from where the program lies, never from where it was built: an
    // installed program has them in <prefix>/share/veldra/data beside
    // <prefix>/bin; in a build tree they are the build's "data" directory,
    // one to three levels above the program (the editor and veldra-cli one
    // level down, the tests and benchmarks further down). The card list
    // marks the right one.
    static const std::string trouve = [] {
        const std::string programme = DossierProgramme();
        std::string remonte = programme;
        struct stat st {};
        // Each level adds one "/..". For a program in /usr/bin the first tries are
        // /usr/bin/../share/veldra/data and then /usr/bin/../data. At each level the installed
        // layout is tried before the build layout, and the nearest level wins.
        for (int niveau = 0; niveau < 3; ++niveau) {
            remonte += "/..";
            for (const char* sous : {"/share/veldra/data", "/data"}) {
                const std::string d = remonte + sous;
                if (::stat((d + "/LISTE.CAR").c_str(), &st) == 0) {
                    char propre[PATH_MAX];
                    // realpath removes the ".." parts; when it fails, the unresolved path is kept.
                    // The appended "/" keeps the ends-with-"/" rule.
                    return std::string(::realpath(d.c_str(), propre) ? propre : d.c_str()) + "/";
                }
            }
        }
        // Where an installed program would have them, for the messages.
        return programme + "/../share/veldra/data/";
    }();
    // The static is set on the first call only, so later calls return the same text even if a data
    // directory appears afterwards.
    return trouve;
}

namespace {
// The data directory the program uses instead of the file's (RemplaceDonnees).
std::string& Remplacement()
{
    // Shared by every Reglages object for the whole process; empty means there is no override.
    static std::string dossier;
    return dossier;
}
} // namespace

void Reglages::RemplaceDonnees(std::string dossier)
{
    // "" stays empty, so passing it clears the override.
    if (!dossier.empty() && dossier.back() != '/')
        dossier += '/';
    Remplacement() = std::move(dossier);
}

Reglages::Reglages(std::string c) : chemin(std::move(c))
{
    struct stat st {};
    // A missing file is silently an empty store (ENOTDIR covers a path component that is a file);
    // any other stat failure records the reason.
    if (::stat(chemin.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            erreurLecture = RaisonSysteme(errno);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        erreurLecture = S_ISDIR(st.st_mode) ? "c'est un dossier, pas un fichier" : "ce n'est pas un fichier ordinaire";
        return;
    }
    std::ifstream in(chemin, std::ios::binary);
    if (!in) {
        erreurLecture = RaisonSysteme(errno);
        return;
    }
    std::string ligne;
    Section* courante = nullptr;
    // Comments and blank lines are not kept, so Sauve writes the file back without them.
    while (std::getline(in, ligne)) {
        // A NUL byte could not be written back (the file is text): it reads
        // as a space, as it would be saved. No text file holds one.
        const bool nul = std::find(ligne.begin(), ligne.end(), '\0') != ligne.end();
        // A line with a NUL counts once here; the check below keeps it from counting a second time
        // when it is also malformed.
        if (nul)
            ++lignesIllisibles;
        std::replace(ligne.begin(), ligne.end(), '\0', ' ');
        const std::string t = Rogne(ligne);
        if (t.empty() || t[0] == ';' || t[0] == '#')
            continue;
        // "[ Cible ]" gives the name "Cible". A repeated header, in any case, reopens the first
        // section of that name, so the entries of both merge.
        if (t.front() == '[' && t.back() == ']') {
            const std::string nom = Rogne(t.substr(1, t.size() - 2));
            courante = Trouve(nom);
            if (!courante) {
                sections.push_back({nom, {}});
                courante = &sections.back();
            }
            continue;
        }
        const auto egal = t.find('=');
        // An entry before any header, or a line with no "=", is counted and dropped.
        if (!courante || egal == std::string::npos) {
            if (!nul)
                ++lignesIllisibles;
            continue;
        }
        // The line is split at the first "=": "nom = a=b" gives the name "nom" and the value
        // "a=b".
        const std::string nom = Rogne(t.substr(0, egal));
        const std::string valeur = Rogne(t.substr(egal + 1));
        bool deja = false;
        for (const auto& e : courante->entrees)
            deja = deja || MemeNom(e.first, nom);
        if (!deja) // the first entry of a name wins, as in a profile
            courante->entrees.emplace_back(nom, valeur);
    }
}

Reglages::Section* Reglages::Trouve(const std::string& cle)
{
    for (auto& s : sections) {
        if (MemeNom(s.nom, cle))
            return &s;
    }
    return nullptr;
}

const Reglages::Section* Reglages::Trouve(const std::string& cle) const
{
    // The non-const Trouve changes nothing, so the cast lets one search serve both overloads.
    return const_cast<Reglages*>(this)->Trouve(cle);
}

bool Reglages::Lit(const std::string& cle, const std::string& valeur, std::string& out) const
{
    const Section* s = Trouve(cle);
    if (!s)
        return false;
    for (const auto& e : s->entrees) {
        if (MemeNom(e.first, valeur)) {
            out = e.second;
            return true;
        }
    }
    return false;
}

std::string Reglages::Lit(const std::string& cle, const std::string& valeur,
                          const std::string& defaut) const
{
    std::string out;
    // A stored empty value comes back as ""; only a missing section or entry gives `defaut`.
    return Lit(cle, valeur, out) ? out : defaut;
}

void Reglages::Ecrit(const std::string& cle, const std::string& valeur, const std::string& donnee)
{
    // A value must stay on one line of the file, and be text: a NUL byte
    // would cut it there when saved.
    std::string propre = donnee;
    for (char& c : propre) {
        if (c == '\n' || c == '\r' || c == '\0')
            c = ' ';
    }
    // A new section is appended last, spelt as `cle` is given.
    Section* s = Trouve(cle);
    if (!s) {
        sections.push_back({cle, {}});
        s = &sections.back();
    }
    for (auto& e : s->entrees) {
        if (MemeNom(e.first, valeur)) {
            // The entry keeps its name as first spelt; only the value changes.
            e.second = propre;
            return;
        }
    }
    s->entrees.emplace_back(valeur, propre);
}

bool Reglages::Sauve(std::string* erreur) const
{
    const auto barre = chemin.find_last_of('/');
    // Only the parent directory is made. A path with no "/" is written in the current directory.
    if (barre != std::string::npos && !CreeDossiers(chemin.substr(0, barre))) {
        if (erreur)
            *erreur = "impossible de créer le dossier de " + chemin + " : " + RaisonSysteme(errno);
        return false;
    }
    return EcritureSure(
        chemin,
        [this](FILE* f) {
            // Each section is written as "[name]", its "name=value" lines and a blank line, in
            // load-and-insertion order.
            for (const auto& s : sections) {
                std::fprintf(f, "[%s]\n", s.nom.c_str());
                for (const auto& e : s.entrees)
                    std::fprintf(f, "%s=%s\n", e.first.c_str(), e.second.c_str());
                std::fputc('\n', f);
            }
            return std::ferror(f) == 0;
        },
        erreur);
}

std::string Reglages::DossierDonneesUtilisateur()
{
    if (const char* env = std::getenv("VELDRA_SETTINGS"); env && *env) {
        const std::string chemin = env;
        const auto barre = chemin.find_last_of('/');
        // VELDRA_SETTINGS "/tmp/v.ini" gives "/tmp/donnees/"; a bare "v.ini" gives "./donnees/".
        return (barre == std::string::npos ? std::string(".") : chemin.substr(0, barre)) + "/donnees/";
    }
    std::string base;
    // XDG_DATA_HOME only counts when it is absolute, as for the settings path.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.local/share";
    else
        base = ".";
    return base + "/veldra/donnees/";
}

bool Reglages::SemeDonnees(std::string* erreur)
{
    std::string chemin;
    // A non-empty "PATH" means a directory is already chosen; it is not checked.
    if (Lit(CLE_VELDRA, "PATH", chemin) && !chemin.empty())
        return true;
    const std::string dossier = DossierDonneesUtilisateur();
    // The directory always ends with "/", which is dropped before making it.
    if (!CreeDossiers(dossier.substr(0, dossier.size() - 1))) {
        if (erreur)
            *erreur = "impossible de créer " + dossier + " : " + RaisonSysteme(errno);
        return false;
    }
    // A bundled file missing under a name is skipped, so "PATH" can be set even when nothing was
    // copied.
    for (const char* nom : {"LISTE.CAR", "p_opera.lst", "ombrix.ctt"}) {
        const std::string cible = dossier + nom;
        struct stat st {};
        if (::stat(cible.c_str(), &st) == 0)
            continue; // the user's own copy stays
        std::ifstream source(DonneesFournies() + nom, std::ios::binary);
        if (!source)
            continue; // nothing bundled under that name
        const std::string octets((std::istreambuf_iterator<char>(source)), {});
        // A failed copy returns before "PATH" is written, so the next start tries again.
        if (!EcritureSure(
                cible,
                [&octets](FILE* f) { return std::fwrite(octets.data(), 1, octets.size(), f) == octets.size(); },
                erreur))
            return false;
    }
    Ecrit(CLE_VELDRA, "PATH", dossier);
    return Sauve(erreur);
}

std::string Reglages::RepertoireDonnees() const
{
    // The override set by RemplaceDonnees wins over the settings file.
    if (!Remplacement().empty())
        return Remplacement();
    std::string d = Lit(CLE_VELDRA, "PATH", "");
    // Settings written on Windows end with a backslash.
    if (!d.empty() && d.back() == '\\')
        d.back() = '/';
    if (d.empty())
        return DonneesFournies();
    if (d.back() != '/')
        d += '/';
    return d;
}

char Reglages::Carte() const
{
    const std::string v = Lit(CLE_CIBLE, "CARTE", "0");
    char* fin = nullptr;
    // "6" gives 6, and "abc" gives 0 because no digit was read. "262" (0x106) gives 6, and "-1"
    // gives the byte 0xFF.
    const long n = std::strtol(v.c_str(), &fin, 10);
    if (fin == v.c_str())
        return 0;
    // Only the first byte of the value counts.
    return static_cast<char>(static_cast<unsigned char>(n & 0xFF));
}

// "" when the entry is missing; otherwise the stored text as it is.
std::string Reglages::NomPop() const { return Lit(CLE_CIBLE, "P_OPERA", ""); }
