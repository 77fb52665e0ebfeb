#include "generation/LectureEquation.h"

#include <climits>

#include "conteneurs/POpera.h"
#include "generation/Hexa.h"

namespace lectureequation {

namespace {

constexpr char NEGATION = '\xAF';
constexpr char FRONT_MONTANT = '\xAD';
constexpr char FRONT_DESCENDANT = '\xAE';

// The first comparison operator at position 1 or later.
bool TrouveOperateur(const std::string& terme, Comparaison& c)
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
        c.position = i;
        c.longueur = suite - i;
        return true;
    }
    return false;
}

// The numbers of a term are read whole (hexa::LitEntier): one that does
// not fit 32 bits is never cut to its low bits, which would name another
// memory or another value than the text says.

// Memory and word numbers go into one-byte fields: a larger one would name
// another memory.
bool NumeroValide(long long k) { return k >= 0 && k <= 0xFF; }

// A constant for a one-byte field: up to 0xFF. A negative one keeps its
// two's complement's low byte, as it always did, down to the smallest
// 32-bit integer.
bool TientOctet(long long v) { return v >= INT_MIN && v <= 0xFF; }

// A constant for a field of four digits: 0 to 0xFFFF. A larger one would
// push the record's next fields along, and a negative one would write its
// 32-bit two's complement, eight digits.
bool TientMot(long long v) { return v >= 0 && v <= 0xFFFF; }

// Reads the comparand: `lettre` (when not 0) marks a memory or word
// comparand of kind `variable`; anything else is a constant.
void LitComparande(const std::string& comparande, char lettre, Comparaison::Comparande variable, int base, int chiffres,
                   Comparaison& c)
{
    c.base = base;
    const bool nomme = lettre && !comparande.empty() && comparande[0] == lettre;
    c.comparande = nomme ? variable : Comparaison::CONSTANTE;
    c.chiffres = nomme ? 2 : chiffres;
    c.nombre = 0;
    hexa::LitEntier(nomme ? comparande.substr(1) : comparande, base, c.nombre);
    if (c.comparande != Comparaison::CONSTANTE)
        c.tient = NumeroValide(c.nombre);
    else
        c.tient = c.chiffres == 2 ? TientOctet(c.nombre) : TientMot(c.nombre);
}

} // namespace

bool VraieSansTermes(const std::string& equation) { return equation.empty() || equation[0] == '1'; }

std::vector<Terme> Termes(const std::string& equation)
{
    std::vector<Terme> termes;
    std::size_t debut = 0;
    char prefixe = 0;
    for (std::size_t i = 0; i < equation.size(); ++i) {
        const char c = equation[i];
        const bool dernier = i + 1 == equation.size();
        if (c == '.' || c == '+' || dernier) {
            const std::size_t fin = dernier ? i + 1 : i;
            termes.push_back({equation.substr(debut, fin > debut ? fin - debut : 0), prefixe, c == '.'});
            debut = i + 1;
            prefixe = 0;
        } else if (c == NEGATION || c == FRONT_MONTANT || c == FRONT_DESCENDANT) {
            prefixe = c == NEGATION ? 1 : (c == FRONT_MONTANT ? 2 : 3);
            debut = i + 1;
        }
    }
    return termes;
}

bool VoiesNumerotees(char carte) { return carte == 1 || carte == 16; }

bool LitComparaison(const std::string& terme, const composant& r, char carte, Comparaison& c)
{
    c = Comparaison();
    if (r.nature == natures::ANALOGIQUE) {
        if (!TrouveOperateur(terme, c))
            return false;
        const std::string comparande = terme.substr(c.position + c.longueur);
        if (!VoiesNumerotees(carte))
            LitComparande(comparande, 'm', Comparaison::MEMOIRE, 10, 2, c);
        else if (r.indice == 24) // the 16-bit channel, compared with a word or a constant
            LitComparande(comparande, 'w', Comparaison::MOT, 10, 4, c);
        else
            LitComparande(comparande, 'm', Comparaison::MEMOIRE, 16, 2, c);
        return true;
    }
    if (r.nature == natures::INTERNE && !terme.empty() && (terme[0] == 'm' || terme[0] == 'w')) {
        if (!TrouveOperateur(terme, c))
            return false;
        const std::string comparande = terme.substr(c.position + c.longueur);
        if (terme[0] == 'w') // a word is compared with a constant only
            LitComparande(comparande, 0, Comparaison::CONSTANTE, 16, 4, c);
        else
            LitComparande(comparande, 'm', Comparaison::MEMOIRE, 16, 2, c);
        return true;
    }
    return false;
}

std::string Contraire(const std::string& terme, const Comparaison& c)
{
    static const char* const contraires[] = {"#", "=", "<=", ">=", "<", ">"};
    if (c.code < 0 || c.code > 5 || c.position + c.longueur > terme.size())
        return terme;
    return terme.substr(0, c.position) + contraires[c.code] + terme.substr(c.position + c.longueur);
}

std::vector<ConstanteLue> ConstantesLues(const std::string& equation, const POpera& pop)
{
    std::vector<ConstanteLue> lues;
    if (VraieSansTermes(equation))
        return lues;
    for (const Terme& t : Termes(equation)) {
        const Composant* comp = t.texte.empty() ? nullptr : pop.Resout(t.texte);
        Comparaison c;
        if (comp && LitComparaison(t.texte, comp->LComposant(), pop.LCarte(), c)
            && c.comparande == Comparaison::CONSTANTE)
            lues.push_back({t.texte, t.texte.substr(0, c.position), c});
    }
    return lues;
}

std::string DecritConstante(const ConstanteLue& l)
{
    const Comparaison& c = l.comparaison;
    const std::string base = c.base == 16 ? "hexad\xE9" "cimal" : "d\xE9" "cimal";
    if (!c.tient)
        return l.terme + " : refus\xE9, " + std::to_string(c.nombre) + " (" + base + ") ne tient pas dans "
               + (c.chiffres == 2 ? "un octet" : "un mot");
    const std::string v = std::to_string(c.Valeur());
    static const char* const avant[] = {" vaut ",          " ne vaut pas ", " vaut plus de ",
                                        " vaut moins de ", " vaut ",        " vaut "};
    static const char* const apres[] = {"", "", "", "", " ou plus", " ou moins"};
    const int k = c.code >= 0 && c.code <= 5 ? c.code : 0;
    return l.terme + " : " + l.nom + avant[k] + v + apres[k] + " (" + base + ")";
}

} // namespace lectureequation
