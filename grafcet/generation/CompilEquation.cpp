// The equation compiler. An equation is a sum (OR, "+") of products (AND,
// ".") of terms read left to right; a term may carry a negation or an edge
// prefix. Each term compiles to a coded record against the operative part,
// and every component met is registered in the diagram's variable list.
#include <climits>

#include "Grafcet.h"
#include "conteneurs/ListV.h"
#include "conteneurs/POpera.h"
#include "generation/Hexa.h"

namespace {

constexpr char NEGATION = '\xAF';
constexpr char FRONT_MONTANT = '\xAD';
constexpr char FRONT_DESCENDANT = '\xAE';

struct Comparaison {
    int code = -1; // "=" 0, "#" 1, ">" 2, "<" 3, ">=" 4, "<=" 5
    std::string comparande;
};

// The first comparison operator at position 1 or later, and what follows it.
bool TrouveComparaison(const std::string& terme, Comparaison& c)
{
    for (std::size_t i = 1; i < terme.size(); ++i) {
        std::size_t suite = i + 1;
        switch (terme[i]) {
        case '=':
            c.code = 0;
            break;
        case '#':
            c.code = 1;
            break;
        case '>':
        case '<':
            c.code = terme[i] == '>' ? 2 : 3;
            if (suite < terme.size() && terme[suite] == '=') {
                c.code += 2;
                ++suite;
            }
            break;
        default:
            continue;
        }
        c.comparande = terme.substr(suite);
        return true;
    }
    return false;
}

// The record of a negation or an edge on a one-bit signal of mask m.
std::string Prefixe(char prefixe, int m)
{
    switch (prefixe) {
    case 1:
        return "X" + hexa::X2(m);
    case 2:
        return "C" + hexa::X2(m);
    case 3:
        return "C00";
    default:
        return "";
    }
}

// The numbers of a term are read whole (hexa::LitEntier): one that does
// not fit 32 bits is never cut to its low bits, which would name another
// memory or another value than the text says.

// Memory and word numbers go into one-byte fields: a larger one would name
// another memory, so the term is refused instead.
bool NumeroValide(long long k) { return k >= 0 && k <= 0xFF; }

// A constant for a one-byte field (two digits): up to 0xFF. A negative one
// keeps its two's complement's low byte, as it always did, down to the
// smallest 32-bit integer.
bool TientOctet(long long v) { return v >= INT_MIN && v <= 0xFF; }

// A constant for a field of four digits: 0 to 0xFFFF. A larger one would
// push the record's next fields along, and a negative one would write its
// 32-bit two's complement, eight digits: both are refused.
bool TientMot(long long v) { return v >= 0 && v <= 0xFFFF; }

void Inscrit(ListV* vars, const Composant& c)
{
    if (vars)
        vars->Ajoute(c.LComposant());
}

void Renomme(Composant& c, const std::string& label, int indice)
{
    composant r = c.LComposant();
    EcritChamp(r.label, label);
    r.indice = static_cast<unsigned char>(indice);
    c.MComposant(r);
}

} // namespace

bool POpera::ERecept(std::string& out, const std::string& terme, char prefixe, ListV* vars)
{
    if (terme.empty())
        return false;
    Composant* c = Resout(terme);
    if (!c)
        return false;
    return CompileTerme(out, terme, prefixe, vars, *c);
}

bool POpera::CompileTerme(std::string& out, const std::string& terme, char prefixe, ListV* vars,
                          Composant& comp)
{
    const composant& r = comp.LComposant();
    // Step variables carry their rank apart: beyond 255 steps the record's
    // one-byte field would name another step.
    const int i = comp.LRang() >= 0 ? comp.LRang() : r.indice;
    const int m = r.masque;
    const bool carteH = carte == 1 || carte == 16;

    switch (r.nature) {
    case natures::LOGIQUE:
        out += "L" + hexa::X2(i) + hexa::X2(m) + Prefixe(prefixe, m);
        Inscrit(vars, comp);
        return true;

    case natures::ANALOGIQUE: { // compared with a constant, a memory or a word
        Comparaison cmp;
        if (!TrouveComparaison(terme, cmp))
            return false;
        // A comparand with no digit reads as 0, as it always did.
        long long n = 0;
        if (!carteH) {
            const bool memoire = !cmp.comparande.empty() && cmp.comparande[0] == 'm';
            hexa::LitEntier(memoire ? cmp.comparande.substr(1) : cmp.comparande, 10, n);
            if (memoire ? !NumeroValide(n) : !TientOctet(n))
                return false;
            out += "V" + hexa::X1(cmp.code) + (memoire ? "1" : "0") + hexa::X2(static_cast<int>(n & 0xFF));
        } else if (i == 24) { // the 16-bit channel
            if (!cmp.comparande.empty() && cmp.comparande[0] == 'w') {
                hexa::LitEntier(cmp.comparande.substr(1), 10, n);
                if (!NumeroValide(n))
                    return false;
                out += "H" + hexa::X2(i) + hexa::X1(cmp.code) + "1" + hexa::X2(static_cast<int>(n));
            } else {
                hexa::LitEntier(cmp.comparande, 10, n);
                if (!TientMot(n))
                    return false;
                out += "H" + hexa::X2(i) + hexa::X1(cmp.code) + "0" + hexa::X4(static_cast<int>(n));
            }
        } else {
            const bool memoire = !cmp.comparande.empty() && cmp.comparande[0] == 'm';
            hexa::LitEntier(memoire ? cmp.comparande.substr(1) : cmp.comparande, 16, n);
            if (memoire ? !NumeroValide(n) : !TientOctet(n))
                return false;
            out += "H" + hexa::X2(i) + hexa::X1(cmp.code) + (memoire ? "1" : "0")
                   + hexa::X2(static_cast<int>(n & 0xFF));
        }
        Inscrit(vars, comp);
        return true;
    }

    case natures::INTERNE: { // bit, memory byte, timer, word
        long long n = 0;
        switch (terme[0]) {
        case 'b': {
            if (!hexa::LitEntier(terme.substr(1), 10, n) || n < 0 || n / 8 > 0xFF)
                return false;
            const int b = static_cast<int>(n / 8);
            const int k = 1 << (n % 8);
            out += "B" + hexa::X2(b) + hexa::X2(k);
            composant nouveau = comp.LComposant();
            nouveau.indice = static_cast<unsigned char>(b);
            nouveau.masque = static_cast<unsigned char>(k);
            EcritChamp(nouveau.label, "B" + hexa::X2(static_cast<int>(n)));
            comp.MComposant(nouveau);
            out += Prefixe(prefixe, k);
            Inscrit(vars, comp);
            return true;
        }
        case 'm':
        case 'w': {
            Comparaison cmp;
            if (!hexa::LitEntier(terme.substr(1), 10, n) || !NumeroValide(n) || !TrouveComparaison(terme, cmp))
                return false;
            const int numero = static_cast<int>(n);
            const bool mot = terme[0] == 'w';
            long long v = 0;
            if (mot) {
                hexa::LitEntier(cmp.comparande, 16, v);
                if (!TientMot(v))
                    return false;
                out += "W" + hexa::X2(numero) + hexa::X1(cmp.code) + hexa::X4(static_cast<int>(v));
                Renomme(comp, "W" + hexa::X2(numero), numero);
            } else {
                const bool memoire = !cmp.comparande.empty() && cmp.comparande[0] == 'm';
                hexa::LitEntier(memoire ? cmp.comparande.substr(1) : cmp.comparande, 16, v);
                if (memoire ? !NumeroValide(v) : !TientOctet(v))
                    return false;
                out += "M" + hexa::X2(numero) + hexa::X1(cmp.code) + (memoire ? "1" : "0")
                       + hexa::X2(static_cast<int>(v & 0xFF));
                Renomme(comp, "M" + hexa::X2(numero), numero);
            }
            Inscrit(vars, comp);
            return true;
        }
        case 't': {
            // t/x<step>/<delay>: the timer of a step.
            if (terme.compare(0, 3, "t/x") != 0 || terme.size() <= 3)
                return false;
            std::size_t p = 3;
            while (p < terme.size() && terme[p] >= '0' && terme[p] <= '9')
                ++p;
            if (p >= terme.size() || terme[p] != '/' || p + 1 >= terme.size()
                || terme[p + 1] < '0' || terme[p + 1] > '9')
                return false;
            long long d = 0;
            hexa::LitEntier(terme.substr(p + 1), 10, d);
            if (!TientMot(d))
                return false;
            out += "U" + hexa::X2(i) + hexa::X4(static_cast<int>(d));
            if (prefixe == 1)
                out += "X01";
            Inscrit(vars, comp);
            return true;
        }
        default:
            // An internal variable named otherwise (say "M12" in a receptivity)
            // would compile to nothing and always hold: it is reported instead.
            return false;
        }
    }

    case natures::ETAPE:
        if (terme[0] != 'x')
            return false;
        out += "Y" + hexa::X2(i);
        if (prefixe == 1)
            out += "X01";
        else if (prefixe == 2)
            out += "C01";
        else if (prefixe == 3)
            out += "C00";
        Inscrit(vars, comp);
        return true;

    default:
        // Carriage actions, set-points and constants are not conditions.
        return false;
    }
}

bool Grafcet::EEquation(std::string& out, std::string equation, POpera* pop)
{
    // An empty receptivity is the condition that always holds, like "1".
    if (equation.empty() || equation[0] == '1') {
        out += "RZ";
        return true;
    }
    bool ok = true;
    std::size_t debut = 0;
    char prefixe = 0;
    for (std::size_t i = 0; i < equation.size(); ++i) {
        const char c = equation[i];
        const bool dernier = i + 1 == equation.size();
        if (c == '.' || c == '+' || dernier) {
            // A trailing operator stays inside the last term.
            const std::size_t fin = dernier ? i + 1 : i;
            const std::string terme = equation.substr(debut, fin > debut ? fin - debut : 0);
            if (!pop || !pop->ERecept(out, terme, prefixe, &variables))
                ok = false;
            out += c == '.' ? "F" : "FR";
            debut = i + 1;
            prefixe = 0;
        } else if (c == NEGATION || c == FRONT_MONTANT || c == FRONT_DESCENDANT) {
            prefixe = c == NEGATION ? 1 : (c == FRONT_MONTANT ? 2 : 3);
            debut = i + 1;
        }
    }
    drapeauEquation = 1;
    out += "Z";
    return ok;
}
