/*
 * Base of every machine part: a derived part declares parameters bound to its own fields (number,
 * boolean, choice, text) and signal slots, and Parametre parses each "key = value" of the
 * description into the bound field. Keys are matched through CleNormale, so accented and
 * unaccented spellings are equal. The hooks Verifie, Relie, Commande, LitMoteur and EcritMoteur do
 * little or nothing here and are meant to be overridden. A process-wide registry maps each kind's
 * normalised name to its factory, so Lit can build parts by the kind written in the file.
 */
#include "machines/Piece.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "machines/Texte.h"
#include "platform/Cp1252.h"

namespace moteur {

// One declared parameter. Only the pointer matching its kind is set, and it points at a field of
// the part that declared it, so a declaration is valid only while that part lives.
struct Piece::Declaration {
    enum class Genre { Nombre, Booleen, Choix, Texte };
    Genre genre = Genre::Nombre;
    std::string cle; // as declared (for messages)
    std::string cleNormale;
    std::int64_t* nombre = nullptr;
    int decimales = 0;
    // Numbers are held as scaled integers with the given count of decimals, as the "place" key
    // shows: read with 2 decimals, then divided by 100. The bounds are in those same scaled units.
    std::int64_t min = 0, max = 0;
    bool* booleen = nullptr;
    int* choix = nullptr;
    std::vector<std::string> valeurs;
    std::string* texte = nullptr;
    // Set once the file has given a valid value for this key.
    bool donne = false;
};

Piece::Piece(std::string g) : genre(std::move(g)) {}

Piece::~Piece() = default;

double Piece::LitGrandeur(const std::string& n, double defautValeur) const
{
    // The first quantity of that name wins; the default is returned when none has it.
    for (const moteur::Grandeur& g : grandeurs) {
        if (g.nom == n)
            return g.valeur;
    }
    return defautValeur;
}

const SignalPiece* Piece::SignalCle(const std::string& cle) const
{
    const int i = IndiceSignal(cle);
    return i < 0 ? nullptr : &signaux[static_cast<std::size_t>(i)];
}

int Piece::IndiceSignal(const std::string& cle) const
{
    const std::string n = CleNormale(cle);
    // Normalised comparison, first match, and -1 when no slot has that key.
    for (std::size_t i = 0; i < signaux.size(); ++i) {
        if (CleNormale(signaux[i].cle) == n)
            return static_cast<int>(i);
    }
    return -1;
}

bool Piece::Donne(const std::string& cle) const
{
    // An undeclared key also answers false.
    const std::string n = CleNormale(cle);
    for (const auto& d : declarations) {
        if (d->cleNormale == n)
            return d->donne;
    }
    return false;
}

void Piece::DeclareNombre(const std::string& cle, std::int64_t& cible, int decimales, std::int64_t min, std::int64_t max)
{
    auto d = std::make_unique<Declaration>();
    d->genre = Declaration::Genre::Nombre;
    d->cle = cle;
    d->cleNormale = CleNormale(cle);
    d->nombre = &cible;
    d->decimales = decimales;
    d->min = min;
    d->max = max;
    declarations.push_back(std::move(d));
}

void Piece::DeclareBooleen(const std::string& cle, bool& cible)
{
    auto d = std::make_unique<Declaration>();
    d->genre = Declaration::Genre::Booleen;
    d->cle = cle;
    d->cleNormale = CleNormale(cle);
    d->booleen = &cible;
    declarations.push_back(std::move(d));
}

void Piece::DeclareChoix(const std::string& cle, int& cible, std::vector<std::string> valeurs)
{
    auto d = std::make_unique<Declaration>();
    d->genre = Declaration::Genre::Choix;
    d->cle = cle;
    d->cleNormale = CleNormale(cle);
    d->choix = &cible;
    // The value stored in the target is the index of the chosen word in this list, so the list's
    // order fixes the meaning of each index.
    d->valeurs = std::move(valeurs);
    declarations.push_back(std::move(d));
}

void Piece::DeclareTexte(const std::string& cle, std::string& cible)
{
    auto d = std::make_unique<Declaration>();
    d->genre = Declaration::Genre::Texte;
    d->cle = cle;
    d->cleNormale = CleNormale(cle);
    d->texte = &cible;
    declarations.push_back(std::move(d));
}

int Piece::DeclareSignal(const std::string& cle, Role role, NatureSignal nature)
{
    SignalPiece s;
    s.cle = cle;
    s.role = role;
    s.nature = nature;
    signaux.push_back(std::move(s));
    // An index, not a pointer: a later push_back may move the slots, but the index stays valid.
    return static_cast<int>(signaux.size() - 1);
}

bool Piece::Parametre(const std::string& cle, const std::string& valeur, std::string& erreur)
{
    const std::string n = CleNormale(cle);
    // "place" and "texte" are handled for every kind before the declarations, so a declaration
    // with either key would never be reached.
    if (n == "place") {
        std::vector<std::int64_t> v;
        // Read with two decimals, then divided by 100: "40.5 100 320 40" gives x 40.5; width and
        // height must be positive.
        if (!LitNombres(valeur, 2, v) || v.size() != 4 || v[2] <= 0 || v[3] <= 0) {
            erreur = "« place » attend quatre nombres : x y largeur hauteur (largeur et hauteur positives), pas " + Cite(valeur);
            return false;
        }
        place = {static_cast<double>(v[0]) / 100.0, static_cast<double>(v[1]) / 100.0,
                 static_cast<double>(v[2]) / 100.0, static_cast<double>(v[3]) / 100.0};
        return true;
    }
    if (n == "texte") {
        // Unlike a declared text, the display text may be empty.
        if (valeur.size() > 200) {
            erreur = "« texte » : 200 octets au plus";
            return false;
        }
        libelle = valeur;
        return true;
    }
    for (auto& dp : declarations) {
        Declaration& d = *dp;
        if (d.cleNormale != n)
            continue;
        switch (d.genre) {
        case Declaration::Genre::Nombre: {
            std::int64_t x = 0;
            if (!LitNombre(valeur, d.decimales, x)) {
                erreur = "valeur " + Cite(valeur) + " invalide pour « " + d.cle + " » : un nombre est attendu"
                         + (d.decimales > 0 ? " (" + std::to_string(d.decimales) + " décimales au plus)" : " entier");
                return false;
            }
            // The bounds are compared in scaled units; the error writes them back with their
            // decimals.
            if (x < d.min || x > d.max) {
                erreur = "valeur " + Cite(valeur) + " hors limites pour « " + d.cle + " » : de "
                         + EcritNombre(d.min, d.decimales) + " à " + EcritNombre(d.max, d.decimales);
                return false;
            }
            *d.nombre = x;
            break;
        }
        case Declaration::Genre::Booleen: {
            // The answer is normalised, so "Oui", "oui", "1" and "vrai" all give true.
            const std::string v = CleNormale(valeur);
            if (v == "oui" || v == "1" || v == "vrai")
                *d.booleen = true;
            else if (v == "non" || v == "0" || v == "faux")
                *d.booleen = false;
            else {
                erreur = "valeur " + Cite(valeur) + " invalide pour « " + d.cle + " » : oui ou non attendu";
                return false;
            }
            break;
        }
        case Declaration::Genre::Choix: {
            const std::string v = CleNormale(valeur);
            auto it = std::find_if(d.valeurs.begin(), d.valeurs.end(),
                                   [&](const std::string& c) { return CleNormale(c) == v; });
            if (it == d.valeurs.end()) {
                std::string liste;
                for (const std::string& c : d.valeurs)
                    liste += (liste.empty() ? "" : ", ") + c;
                erreur = "valeur " + Cite(valeur) + " invalide pour « " + d.cle + " » : " + liste + " attendu";
                return false;
            }
            *d.choix = static_cast<int>(it - d.valeurs.begin());
            break;
        }
        case Declaration::Genre::Texte:
            if (valeur.empty() || valeur.size() > 200) {
                erreur = "« " + d.cle + " » : un texte de 1 à 200 octets est attendu";
                return false;
            }
            *d.texte = valeur;
            break;
        }
        // Marked only on success; Lit refuses a repeated key before it reaches here.
        d.donne = true;
        return true;
    }
    // The error lists every key this part accepts: the two common ones, then the declared
    // parameters, then the slots.
    std::string liste;
    for (const auto& d : declarations)
        liste += ", " + d->cle;
    for (const SignalPiece& s : signaux)
        liste += ", " + s.cle;
    erreur = "paramètre " + Cite(cle) + " inconnu pour une pièce « " + genre + " » (attendu : place, texte" + liste + ")";
    return false;
}

bool Piece::Verifie(std::string&)
{
    // By default the signals are drawn at the centre of the part.
    for (SignalPiece& s : signaux)
        s.position = {place.x + place.largeur / 2, place.y + place.hauteur / 2};
    return true;
}

bool Piece::Relie(Machine&, std::string&) { return true; }

void Piece::Commande(const moteur::Commande&) {}

void Piece::EntreesLues() {}

void Piece::Adresse(int, std::uint16_t, std::uint8_t) {}

void Piece::LitMoteur(const Moteur&) {}

void Piece::EcritMoteur(Moteur&) {}

// ---- registry

namespace {

struct Registre {
    // Guards the map, since registration and lookups may come from different threads.
    std::mutex verrou;
    // By the name as compared (without accents): the name as registered and
    // the kind's factory.
    std::map<std::string, std::pair<std::string, FabriquePiece>> genres;
};

Registre& LeRegistre()
{
    // Built on first use: kinds register from static objects of other files,
    // in no known order.
    static Registre r;
    return r;
}

} // namespace

bool EnregistrePiece(const std::string& genre, FabriquePiece fabrique)
{
    Registre& r = LeRegistre();
    std::lock_guard<std::mutex> l(r.verrou);
    // An existing entry is never replaced: a second kind whose name normalises the same returns
    // false and the first factory stays.
    return r.genres.emplace(CleNormale(genre), std::make_pair(genre, std::move(fabrique))).second;
}

std::unique_ptr<Piece> FabriquePieceDe(const std::string& genre)
{
    Registre& r = LeRegistre();
    FabriquePiece f;
    {
        std::lock_guard<std::mutex> l(r.verrou);
        auto it = r.genres.find(CleNormale(genre));
        if (it == r.genres.end())
            return nullptr;
        // The factory is copied out, so the lock is not held while the part is built.
        f = it->second.second;
    }
    // A registered but empty factory gives null, like an unknown kind.
    return f ? f() : nullptr;
}

std::vector<std::string> GenresPieces()
{
    Registre& r = LeRegistre();
    std::lock_guard<std::mutex> l(r.verrou);
    std::vector<std::string> v;
    // The names as registered, in the order of their normalised form.
    for (const auto& [cle, g] : r.genres)
        v.push_back(g.first);
    return v;
}

} // namespace moteur
