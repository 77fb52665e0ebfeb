/*
 * Turns a machine description text into a Machine of registered parts and finds description files
 * on disk. Lit splits the text into lines and opens a part at each "[kind name]" header. Each "key
 * = value" line goes either to Lie, which binds a signal slot to a label of the brochage, or to
 * the part's Parametre. Each part is checked with Verifie when its block ends, and only once every
 * part exists does Relie run, so parts may name parts declared after them. CheminMachine reads
 * only the head of each candidate file through PartieDecrite and compares the named part by its
 * bytes.
 */
#include "machines/Machine.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <sys/stat.h>

#include "io/EcritureSure.h"
#include "machines/Texte.h"
#include "platform/Cp1252.h"

namespace moteur {

std::string ErreurMachine::Texte() const
{
    if (ligne == 0)
        return message;
    return "ligne " + std::to_string(ligne) + " : " + message;
}

// A part's helper that needs the machine: defined here so that the part
// does not include the machine that holds it.
bool Piece::AutrePiece(Machine& machine, const char* cle, const std::string& n, Piece*& cible, std::string& erreur,
                       std::initializer_list<const char*> genres, const char* quoi)
{
    // The target is cleared first, so a failure never leaves a previous target behind. An empty
    // name means no part is named and is accepted with a null target.
    cible = nullptr;
    if (n.empty())
        return true;
    Piece* p = machine.Cherche(n);
    // A part naming itself is refused exactly like an unknown name.
    if (!p || p == this) {
        erreur = std::string("« ") + cle + " » nomme " + Cite(n) + ", qui n'est pas une autre pièce de la machine";
        return false;
    }
    // Only kinds that name no other part are asked for: no loop of parts
    // naming each other can be written.
    bool bonGenre = genres.size() == 0;
    for (const char* g : genres)
        bonGenre = bonGenre || p->Genre() == g;
    if (!bonGenre) {
        erreur = std::string("« ") + cle + " » nomme " + Cite(n) + ", qui n'est pas " + quoi + " (c'est une pièce « "
                 + p->Genre() + " »)";
        return false;
    }
    cible = p;
    return true;
}

Machine::Machine() = default;
Machine::~Machine() = default;
Machine::Machine(Machine&&) noexcept = default;
Machine& Machine::operator=(Machine&&) noexcept = default;

std::string Machine::PartieOctets() const
{
    std::string o;
    // The UTF-8 name converted to the single-byte form in which the brochage's labels are held.
    Utf8VersCp1252(partie, o);
    return o;
}

Piece* Machine::Cherche(const std::string& nom)
{
    // Linear search returning the first match; Lit refuses two parts of one name, so there is at
    // most one match.
    for (auto& p : pieces) {
        if (p->Nom() == nom)
            return p.get();
    }
    return nullptr;
}

const Piece* Machine::Cherche(const std::string& nom) const
{
    // Reuses the non-const search, which only reads the list.
    return const_cast<Machine*>(this)->Cherche(nom);
}

Machine::Liaison Machine::SignalDe(const std::string& label)
{
    // Holds the first output slot found. An input slot returns at once, so an input bound by a
    // later part still wins over an output seen earlier.
    Liaison sortie;
    for (auto& p : pieces) {
        for (SignalPiece& s : p->Signaux()) {
            if (s.label != label)
                continue;
            // An input has one writer; an output may be shown by several
            // parts: the first is given.
            if (s.Entree())
                return {p.get(), &s};
            if (!sortie.signal)
                sortie = {p.get(), &s};
        }
    }
    return sortie;
}

void Machine::Reinitialise()
{
    for (auto& p : pieces) {
        for (SignalPiece& s : p->Signaux()) {
            // Forcing is cleared on every slot before the part resets its own state.
            s.force = false;
            s.valeurForcee = 0;
        }
        p->Reinitialise();
    }
}

std::vector<std::string> Machine::Defauts() const
{
    // Only parts currently in fault contribute, each as "name : message", in machine order.
    std::vector<std::string> v;
    for (const auto& p : pieces) {
        if (p->EnDefaut())
            v.push_back(p->Nom() + " : " + p->Defaut());
    }
    return v;
}

namespace {

bool Sortie(Signal::Genre g) { return g == Signal::Genre::SortieLogique || g == Signal::Genre::SortieAnalogique; }
bool Analogique(Signal::Genre g) { return g == Signal::Genre::EntreeAnalogique || g == Signal::Genre::SortieAnalogique; }

// The article and role name used in direction-mismatch messages.
const char* NomRole(Role r)
{
    switch (r) {
    case Role::Capteur: return "un capteur";
    case Role::Bouton: return "un bouton poussoir";
    case Role::Commutateur: return "un commutateur";
    case Role::Voyant: return "un voyant";
    case Role::Actionneur: return "un actionneur";
    }
    return "";
}

// Binds a slot to a label of the operative part, checking its direction and
// nature.
bool Lie(SignalPiece& s, const std::string& valeur, const Brochage& brochage, std::string& erreur)
{
    std::string raison;
    // The label must convert strictly to bytes and be non-empty; the converter's reason, when it
    // gives one, is appended to the error.
    const std::optional<std::string> octets = Utf8VersCp1252Strict(valeur, raison);
    if (!octets || octets->empty()) {
        erreur = "label " + Cite(valeur) + " invalide pour « " + s.cle + " »" + (raison.empty() ? "" : " : " + raison);
        return false;
    }
    const Signal* sig = brochage.Cherche(*octets);
    if (!sig) {
        erreur = "la partie opérative n'a pas de signal " + Cite(valeur) + " (pour « " + s.cle + " »)";
        return false;
    }
    const bool entree = s.Entree();
    // One comparison catches both mismatches: an input slot bound to an output, and an output slot
    // bound to an input.
    if (entree == Sortie(sig->genre)) {
        erreur = "« " + s.cle + " » est " + NomRole(s.role) + " : il lui faut " + (entree ? "une entrée" : "une sortie")
                 + " de la partie opérative, et " + Cite(valeur) + " est " + (entree ? "une sortie" : "une entrée");
        return false;
    }
    const bool ana = Analogique(sig->genre);
    // A logical slot refuses an analog signal and an analog slot a logical one; a slot of any
    // other nature passes this check.
    if ((s.nature == NatureSignal::Logique && ana) || (s.nature == NatureSignal::Analogique && !ana)) {
        erreur = "« " + s.cle + " » attend un signal " + (ana ? "logique" : "analogique") + ", et " + Cite(valeur) + " est "
                 + (ana ? "analogique" : "logique");
        return false;
    }
    // Stores the label's bytes, not the UTF-8 text, so later lookups such as SignalDe compare
    // bytes.
    s.label = *octets;
    s.analogique = ana;
    return true;
}

} // namespace

std::unique_ptr<Machine> Machine::Lit(const std::string& texte, const Brochage& brochage, ErreurMachine& erreur)
{
    erreur = {};
    auto m = std::make_unique<Machine>();
    // Every failure records its line and returns null; the half-built machine is freed by its
    // unique_ptr.
    auto echec = [&](std::size_t ligne, std::string message) {
        erreur.ligne = ligne;
        erreur.message = std::move(message);
        return nullptr;
    };
    std::string_view reste(texte);
    // A leading UTF-8 byte order mark is skipped before the size check.
    if (reste.substr(0, 3) == "\xEF\xBB\xBF")
        reste.remove_prefix(3);
    if (reste.size() > 4 * 1024 * 1024)
        return echec(0, "fichier de machine trop grand (4 Mo au plus)");

    bool vuPartie = false, vuImage = false;
    std::size_t lignePartie = 0;
    Piece* courante = nullptr;
    std::size_t ligneCourante = 0;
    std::set<std::string> clesCourantes;
    std::vector<std::size_t> lignesPieces;
    std::set<std::string> labelsEntrees;
    std::size_t numero = 0;

    // Checks the part whose block has just ended; it is called at each new header and once after
    // the last line.
    auto finBloc = [&]() -> bool {
        if (!courante)
            return true;
        std::string e;
        if (!courante->Verifie(e)) {
            erreur.ligne = ligneCourante;
            erreur.message = "pièce « " + courante->Nom() + " » : " + e;
            return false;
        }
        return true;
    };

    std::vector<std::string_view> lignes;
    // The last piece is kept even without a final newline: "a\nb" gives two lines, and "a\n" gives
    // "a" and an empty line.
    for (;;) {
        const std::size_t fin = reste.find('\n');
        lignes.push_back(reste.substr(0, fin));
        if (fin == std::string_view::npos)
            break;
        reste.remove_prefix(fin + 1);
    }
    for (std::size_t k = 0; k < lignes.size(); ++k) {
        // Line numbers in errors count from 1.
        numero = k + 1;
        const std::string_view ligne = Rogne(lignes[k]);
        if (!Utf8Valide(ligne))
            return echec(numero, "texte non UTF-8 (le fichier de machine s'écrit en UTF-8)");
        if (ligne.empty() || ligne.front() == '#')
            continue;
        if (ligne.front() == '[') {
            if (ligne.back() != ']')
                return echec(numero, "en-tête de pièce incomplet : [genre nom] attendu");
            // The previous part is verified before the new header is parsed, so its errors point
            // at its own header line.
            if (!finBloc())
                return nullptr;
            // The kind is the text before the first blank and the name is the trimmed rest, so
            // "[vérin grand étau]" gives kind "vérin" and name "grand étau".
            const std::string_view dedans = Rogne(ligne.substr(1, ligne.size() - 2));
            const std::size_t blanc = dedans.find_first_of(" \t");
            const std::string genre(dedans.substr(0, blanc));
            const std::string nom(blanc == std::string_view::npos ? std::string_view() : Rogne(dedans.substr(blanc)));
            if (genre.empty() || nom.empty())
                return echec(numero, "en-tête de pièce " + Cite(ligne) + " : [genre nom] attendu, par exemple [vérin étau]");
            if (nom.size() > 60)
                return echec(numero, "nom de pièce trop long (60 octets au plus)");
            // The name must be unique before the factory is even asked for the kind.
            if (m->Cherche(nom))
                return echec(numero, "deux pièces se nomment " + Cite(nom));
            std::unique_ptr<Piece> p = FabriquePieceDe(genre);
            if (!p) {
                std::string liste;
                for (const std::string& g : GenresPieces())
                    liste += (liste.empty() ? "" : ", ") + g;
                return echec(numero, "genre de pièce " + Cite(genre) + " inconnu (genres connus : " + liste + ")");
            }
            if (m->pieces.size() >= 200)
                return echec(numero, "trop de pièces (200 au plus)");
            p->Nomme(nom);
            courante = p.get();
            ligneCourante = numero;
            // Duplicate keys are tracked per part, so two parts may each give the same key.
            clesCourantes.clear();
            m->pieces.push_back(std::move(p));
            lignesPieces.push_back(numero);
            continue;
        }
        // The split is at the first "=", so a value may itself contain "=".
        const std::size_t egal = ligne.find('=');
        if (egal == std::string_view::npos)
            return echec(numero, "ligne " + Cite(ligne) + " incomprise : « clé = valeur » ou « [genre nom] » attendu");
        const std::string cle(Rogne(ligne.substr(0, egal)));
        const std::string valeur(Rogne(ligne.substr(egal + 1)));
        const std::string cleN = CleNormale(cle);
        if (cle.empty())
            return echec(numero, "clé manquante avant « = »");
        // Before the first header only "partie" and "image" are accepted, each at most once.
        if (!courante) {
            if (cleN == "partie") {
                if (vuPartie)
                    return echec(numero, "« partie » donnée deux fois");
                std::string raison;
                if (valeur.empty() || !Utf8VersCp1252Strict(valeur, raison))
                    return echec(numero, "nom de partie opérative " + Cite(valeur) + " invalide" + (raison.empty() ? "" : " : " + raison));
                m->partie = valeur;
                vuPartie = true;
                lignePartie = numero;
            } else if (cleN == "image") {
                if (vuImage)
                    return echec(numero, "« image » donnée deux fois");
                std::vector<std::int64_t> v;
                // Exactly two whole numbers, each from 10 to 10000.
                if (!LitNombres(valeur, 0, v) || v.size() != 2 || v[0] < 10 || v[1] < 10 || v[0] > 10000 || v[1] > 10000)
                    return echec(numero, "« image » attend deux nombres entiers de 10 à 10000 : largeur hauteur, pas " + Cite(valeur));
                m->largeur = static_cast<double>(v[0]);
                m->hauteur = static_cast<double>(v[1]);
                vuImage = true;
            } else {
                return echec(numero, "clé " + Cite(cle) + " inconnue avant la première pièce (attendu : partie, image)");
            }
            continue;
        }
        // Keys are compared normalised, so "durée" and "duree" in one part count as the same key
        // given twice.
        if (!clesCourantes.insert(cleN).second)
            return echec(numero, "« " + cle + " » donné deux fois pour la pièce « " + courante->Nom() + " »");
        // A key naming one of the part's slots is bound to a label; any other key goes to the
        // part's parameters.
        const int s = courante->IndiceSignal(cle);
        if (s >= 0) {
            SignalPiece& sig = courante->Signaux()[static_cast<std::size_t>(s)];
            std::string e;
            if (!Lie(sig, valeur, brochage, e))
                return echec(numero, e);
            // Only inputs must be unique across parts, compared by bytes; several parts may show
            // one output.
            if (sig.Entree() && !labelsEntrees.insert(sig.label).second)
                return echec(numero, "l'entrée " + Cite(valeur) + " est déjà écrite par une autre pièce");
        } else {
            std::string e;
            if (!courante->Parametre(cle, valeur, e))
                return echec(numero, e);
        }
    }
    if (!finBloc())
        return nullptr;
    if (!vuPartie)
        return echec(1, "la ligne « partie = nom de la partie opérative » manque en tête du fichier");
    if (m->pieces.empty())
        return echec(lignePartie, "la machine n'a aucune pièce (une pièce commence par [genre nom])");
    // Links run only after every part exists, so a part may name one declared later; errors point
    // at that part's header.
    for (std::size_t i = 0; i < m->pieces.size(); ++i) {
        std::string e;
        if (!m->pieces[i]->Relie(*m, e))
            return echec(lignesPieces[i], "pièce « " + m->pieces[i]->Nom() + " » : " + e);
    }
    // The returned machine starts from its start state.
    m->Reinitialise();
    return m;
}

bool LitFichierMachine(const std::string& chemin, std::string& texte, std::string* raison)
{
    // The reason is built from errno before errno is set again to the chosen code.
    auto refuse = [&](int err, const std::string& pourquoi) {
        errno = err;
        if (raison)
            *raison = pourquoi;
        return false;
    };
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (::stat(chemin.c_str(), &st) != 0)
        return refuse(errno, RaisonSysteme(errno));
    if (S_ISDIR(st.st_mode))
        return refuse(EISDIR, RaisonSysteme(EISDIR));
    if (!S_ISREG(st.st_mode))
        return refuse(EINVAL, "ce n'est pas un fichier ordinaire");
    // The size is checked before the file is opened.
    if (static_cast<std::uintmax_t>(st.st_size) > TAILLE_MAX_MACHINE)
        return refuse(EFBIG, "fichier de machine trop grand (4 Mo au plus)");
    std::ifstream f(std::filesystem::path(chemin), std::ios::binary);
    // A failed open may leave errno at 0; EIO is reported instead.
    if (!f)
        return refuse(errno ? errno : EIO, RaisonSysteme(errno ? errno : EIO));
    // Read with its bound too: the file may grow after the check.
    texte.assign(TAILLE_MAX_MACHINE + 1, '\0');
    // A short read at end of file sets only the fail bit, which is expected here; only a bad
    // stream is an error.
    f.read(texte.data(), static_cast<std::streamsize>(texte.size()));
    if (f.bad())
        return refuse(EIO, RaisonSysteme(EIO));
    texte.resize(static_cast<std::size_t>(f.gcount()));
    // The buffer is one byte larger than the limit, so reading more than the limit shows that the
    // file grew after stat.
    if (texte.size() > TAILLE_MAX_MACHINE) {
        texte.clear();
        return refuse(EFBIG, "fichier de machine trop grand (4 Mo au plus)");
    }
    return true;
}

std::string PartieDecrite(const std::string& texte)
{
    std::istringstream in(texte);
    std::string l;
    while (std::getline(in, l)) {
        std::string_view v = Rogne(l);
        // A byte order mark is removed from any line, which in practice matters only for the first
        // one.
        if (v.substr(0, 3) == "\xEF\xBB\xBF")
            v = Rogne(v.substr(3));
        if (v.empty() || v.front() == '#')
            continue;
        if (v.front() == '[')
            break;
        const std::size_t egal = v.find('=');
        if (egal != std::string_view::npos && CleNormale(v.substr(0, egal)) == "partie")
            return std::string(Rogne(v.substr(egal + 1)));
    }
    return {};
}

std::string CheminMachine(const std::string& partieOctets, const std::vector<std::string>& dossiersDonnees)
{
    namespace fs = std::filesystem;
    for (const std::string& d : dossiersDonnees) {
        // Folders are searched in the order given, and the first matching file returned wins;
        // empty entries are skipped.
        if (d.empty())
            continue;
        std::error_code ec;
        const fs::path dossier = fs::path(d) / "machines";
        if (!fs::is_directory(dossier, ec))
            continue;
        std::vector<fs::path> fichiers;
        // A listing error ends the scan of that folder silently. The ".txt" extension is compared
        // exactly, so ".TXT" files are not seen.
        for (fs::directory_iterator it(dossier, ec), fin; !ec && it != fin; it.increment(ec)) {
            if (it->path().extension() == ".txt" && it->is_regular_file(ec))
                fichiers.push_back(it->path());
        }
        // Sorted, so that two files naming one part give the same choice
        // everywhere.
        std::sort(fichiers.begin(), fichiers.end());
        for (const fs::path& f : fichiers) {
            // Only the head of each candidate is read: the part is named
            // before the first section.
            std::ifstream in(f, std::ios::binary);
            if (!in)
                continue;
            std::string texte(64 * 1024, '\0');
            in.read(texte.data(), static_cast<std::streamsize>(texte.size()));
            texte.resize(static_cast<std::size_t>(in.gcount()));
            std::string octets;
            const std::string partie = PartieDecrite(texte);
            // The named part is converted to bytes and compared with the caller's bytes; a name
            // that fails conversion skips the file.
            if (!partie.empty() && Utf8VersCp1252(partie, octets) && octets == partieOctets)
                return f.string();
        }
    }
    return {};
}

} // namespace moteur
