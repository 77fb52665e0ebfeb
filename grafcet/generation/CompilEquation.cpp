// The equation compiler. An equation is a sum (OR, "+") of products (AND,
// ".") of terms read left to right; a term may carry a negation or an edge
// prefix. Each term compiles to a coded record against the operative part,
// and every component met is registered in the diagram's variable list.
#include "Grafcet.h"
#include "conteneurs/ListV.h"
#include "conteneurs/POpera.h"
#include "generation/Hexa.h"
#include "generation/LectureEquation.h"

namespace {

using lectureequation::Comparaison;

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

// A timer's delay, in a field of four digits: 0 to 0xFFFF.
bool TientMot(long long v) { return v >= 0 && v <= 0xFFFF; }

// The code written before a term, as the student sees it.
std::string CodePrefixe(char prefixe) { return prefixe == 1 ? "\xAF" : (prefixe == 2 ? "\xAD" : "\xAE"); }

// A comparison record has no field for a negation or an edge: the engine
// would read the plain comparison, the opposite of what the term says. The
// student is told what to write instead.
std::string RaisonComparaison(const std::string& terme, char prefixe, const Comparaison& c)
{
    const std::string ecrit = CodePrefixe(prefixe) + terme;
    switch (prefixe) {
    case 1:
        return "La n\xE9gation d'une comparaison n'est pas prise en charge : \xE9" "crire "
               + lectureequation::Contraire(terme, c) + " au lieu de " + ecrit;
    case 2:
        return "Le front montant d'une comparaison n'est pas pris en charge : \xE9" "crire " + terme
               + " au lieu de " + ecrit + ", vraie d\xE8s que la comparaison l'est";
    default:
        return "Le front descendant d'une comparaison n'est pas pris en charge : \xE9" "crire "
               + lectureequation::Contraire(terme, c) + " au lieu de " + ecrit + ", vraie d\xE8s que " + terme
               + " ne l'est plus";
    }
}

// A timer's record takes a negation only. `etape`: the step number as
// the term gives it.
std::string RaisonTemporisation(const std::string& terme, char prefixe, long long etape)
{
    const std::string ecrit = CodePrefixe(prefixe) + terme;
    if (prefixe == 2)
        return "Le front montant d'une temporisation n'est pas pris en charge : \xE9" "crire " + terme
               + " au lieu de " + ecrit + ", vraie d\xE8s que le d\xE9lai est \xE9" "coul\xE9";
    const std::string n = std::to_string(etape);
    return "Le front descendant d'une temporisation n'est pas pris en charge : \xE9" "crire \xAEx" + n
           + " au lieu de " + ecrit + " : la temporisation retombe quand l'\xE9tape " + n + " se d\xE9sactive";
}

bool Refuse(std::string* raison, std::string pourquoi)
{
    if (raison)
        *raison = std::move(pourquoi);
    return false;
}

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

bool POpera::ERecept(std::string& out, const std::string& terme, char prefixe, ListV* vars, std::string* raison)
{
    if (terme.empty())
        return false;
    Composant* c = Resout(terme);
    if (!c)
        return false;
    return CompileTerme(out, terme, prefixe, vars, *c, raison);
}

bool POpera::CompileTerme(std::string& out, const std::string& terme, char prefixe, ListV* vars, Composant& comp,
                          std::string* raison)
{
    const composant& r = comp.LComposant();
    // Step variables carry their rank apart: beyond 255 steps the record's
    // one-byte field would name another step.
    const int i = comp.LRang() >= 0 ? comp.LRang() : r.indice;
    const int m = r.masque;

    switch (r.nature) {
    case natures::LOGIQUE:
        out += "L" + hexa::X2(i) + hexa::X2(m) + Prefixe(prefixe, m);
        Inscrit(vars, comp);
        return true;

    case natures::ANALOGIQUE: { // compared with a constant, a memory or a word
        Comparaison cmp;
        if (!lectureequation::LitComparaison(terme, r, carte, cmp) || !cmp.tient)
            return false;
        if (prefixe)
            return Refuse(raison, RaisonComparaison(terme, prefixe, cmp));
        const std::string source = cmp.comparande == Comparaison::CONSTANTE ? "0" : "1";
        const int n = static_cast<int>(cmp.Valeur());
        if (!lectureequation::VoiesNumerotees(carte))
            out += "V" + hexa::X1(cmp.code) + source + hexa::X2(n);
        else
            out += "H" + hexa::X2(i) + hexa::X1(cmp.code) + source + hexa::Champ(n, cmp.chiffres);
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
            if (!hexa::LitEntier(terme.substr(1), 10, n) || !NumeroValide(n)
                || !lectureequation::LitComparaison(terme, r, carte, cmp) || !cmp.tient)
                return false;
            if (prefixe)
                return Refuse(raison, RaisonComparaison(terme, prefixe, cmp));
            const int numero = static_cast<int>(n);
            const int v = static_cast<int>(cmp.Valeur());
            if (terme[0] == 'w') {
                out += "W" + hexa::X2(numero) + hexa::X1(cmp.code) + hexa::X4(v);
                Renomme(comp, "W" + hexa::X2(numero), numero);
            } else {
                out += "M" + hexa::X2(numero) + hexa::X1(cmp.code)
                       + (cmp.comparande == Comparaison::CONSTANTE ? "0" : "1") + hexa::X2(v);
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
            if (prefixe == 2 || prefixe == 3) {
                long long etape = 0;
                hexa::LitEntier(terme.substr(3, p - 3), 10, etape);
                return Refuse(raison, RaisonTemporisation(terme, prefixe, etape));
            }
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

bool Grafcet::EEquation(std::string& out, std::string equation, POpera* pop, std::string* raison)
{
    // An empty receptivity is the condition that always holds, like "1".
    if (lectureequation::VraieSansTermes(equation)) {
        out += "RZ";
        return true;
    }
    bool ok = true;
    for (const lectureequation::Terme& t : lectureequation::Termes(equation)) {
        std::string pourquoi;
        if (!pop || !pop->ERecept(out, t.texte, t.prefixe, &variables, &pourquoi)) {
            ok = false;
            // Each refused term says why, once.
            if (raison && !pourquoi.empty() && raison->find(pourquoi) == std::string::npos)
                *raison += (raison->empty() ? "" : " ; ") + pourquoi;
        }
        out += t.et ? "F" : "FR";
    }
    drapeauEquation = 1;
    out += "Z";
    return ok;
}
