/*
 * Reads a program text into a Programme. The counts after "NR=", "NA=" and "NC=" are found first,
 * because they size the sections that come before them and bound the ranks those sections may use.
 * The structure section is then read record by record with a few records of lookahead. After it
 * come one equation line per transition, one action line per step, one condition line per
 * condition, and a closing line of memory sizes and card configuration. Each section has a
 * function that lists every reading of the next record for a given position and state, and a
 * driver picks one reading. The Lecteur holds the counts and the furthest dead end, which feeds
 * the position in ErreurLecture.
 */
#include "Programme.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

// The program text is a run of records without separators, whose number
// fields print two hexadecimal digits, or every digit of a wider value. Most
// records are told apart by their letter and fixed widths; where a field may
// be wider, or a letter is also a hexadecimal digit ("E", "B", "C", "D",
// "F"), the reader lists every way the next record can be read and keeps the
// first one after which the text can still be read for a few more records.
// Fields wider than two digits never start with "0", and ranks stay below
// the counts that the text announces, which leaves very few ways.
namespace moteur {

namespace {

constexpr int PROFONDEUR = 3; // records looked ahead to settle an ambiguity

// Only uppercase hexadecimal digits count, so 'C' gives 12 and 'c' gives -1. A lowercase letter or
// any other character therefore ends a number field.
int Chiffre(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Prints at least two uppercase digits and every digit of a wider value: 5 gives "05" and 0x1A3
// gives "1A3". The 16-byte buffer holds any unsigned value.
std::string Hexa2(unsigned v)
{
    char b[16];
    std::snprintf(b, sizeof b, "%2.2X", v);
    return b;
}

// A number field: its value and where it ends.
struct Champ {
    std::uint32_t valeur = 0;
    // The index just past the last digit, which is where the next record is looked for.
    std::size_t fin = 0;
};

// Holds the text and the three counts that bound ranks. Its helpers are const, so the alternative
// functions can take it by const reference. plusLoin is mutable so those functions can still
// record dead ends.
class Lecteur {
public:
    explicit Lecteur(std::string_view t) : texte(t) {}

    std::string_view texte;
    // Set by LitProgramme from "NA=", "NR=" and "NC=" before any section is read. While they are
    // zero, Champs bounded by them yields no reading.
    std::size_t nbEtapes = 0, nbTransitions = 0, nbConditions = 0;
    // The furthest place where no record could start: where a damaged text
    // is reported.
    mutable std::size_t plusLoin = 0;

    // Past the end this returns '\0', which is neither a digit nor any record letter. Lookahead
    // that runs off the text therefore finds no reading and never reads out of bounds.
    char At(std::size_t p) const { return p < texte.size() ? texte[p] : '\0'; }
    bool Mot(std::size_t p, std::string_view m) const
    {
        // substr clips at the end of the text, so a match cut short by the end compares unequal. p
        // equal to the size gives an empty view, which matches only an empty m.
        return p <= texte.size() && texte.substr(p, m.size()) == m;
    }

    // Every reading of a field at p: from `min` to `max` digits, a field wider
    // than `min` not starting with "0", the value below `borne`.
    void Champs(std::size_t p, int min, int max, std::uint64_t borne, std::vector<Champ>& out) const
    {
        // Cleared first so that callers can reuse one vector for many fields.
        out.clear();
        std::uint64_t v = 0;
        // Widens the field one digit at a time and lists every width from min to max whose value
        // is in range, shortest first. With "1A2F" and min 2, max 4: 0x1A, 0x1A2, 0x1A2F. With
        // "0A1F" only 0x0A, because width 3 starts with '0'.
        for (int w = 1; w <= max; ++w) {
            const int c = Chiffre(At(p + static_cast<std::size_t>(w) - 1));
            // A non-digit ends this width and every longer one.
            if (c < 0)
                return;
            v = v * 16 + static_cast<std::uint64_t>(c);
            if (w < min)
                continue;
            // A leading zero is allowed only at exactly min digits, which removes most ambiguous
            // widths.
            if (w > min && At(p) == '0')
                return;
            // A width whose value reaches borne is skipped, but the loop still tries longer
            // widths.
            if (v < borne)
                out.push_back({static_cast<std::uint32_t>(v), p + static_cast<std::size_t>(w)});
        }
    }
    // A field of exactly n digits.
    bool Fixe(std::size_t p, int n, std::uint32_t& v) const
    {
        // Exactly n digits, with no leading-zero rule and no bound. On failure v holds the digits
        // read so far, and callers ignore it.
        v = 0;
        for (int i = 0; i < n; ++i) {
            const int c = Chiffre(At(p + static_cast<std::size_t>(i)));
            if (c < 0)
                return false;
            v = v * 16 + static_cast<std::uint32_t>(c);
        }
        return true;
    }
};

// Any value that fits in 32 bits passes, so only the digit count limits these fields.
constexpr std::uint64_t SANS_BORNE = 0x100000000ULL;
// Numbers that fit the 16-bit index fields they are cast into.
constexpr std::uint64_t BORNE_NUMERO = 0x10000ULL;

// ---------------------------------------------------------------- structure

struct EtatStructure {
    // Debut until the first entry, Suivantes after an entry (where successors or "L" may follow),
    // Jointes after "L", and Fin after "Z".
    enum Mode : std::uint8_t { Debut, Suivantes, Jointes, Fin };
    Mode mode = Debut;
    std::uint8_t phase = 0; // 0 steps, 1 macro-steps, 2 macro entries
    // The next number expected for each kind of entry. Entries are numbered in order, so only that
    // exact number is tried. phase never decreases: a "D" entry sets it to 2, and after that no
    // step or macro-step entry is accepted.
    std::uint32_t etape = 0, macro = 0, entree = 0;
};

// One reading of a structure record, with its span and the state the driver adopts if it keeps
// this reading.
struct ElementStructure {
    enum Genre : std::uint8_t { EtapeE, MacroE, EntreeE, Suivante, L, Jointe, Z };
    Genre genre = Z;
    bool initiale = false;
    std::uint32_t a = 0;   // entry number, transition rank, joined number
    char quoi = 0;         // successor: '0', 'M', 'S'; joined: '0', '1'
    std::uint32_t b = 0;   // successor target
    std::size_t debut = 0, fin = 0;
    EtatStructure suite;
};

// Lists every reading of the structure record at p in state e. The order is: step entry,
// macro-step entry, macro entry, "Z", successors (rank and target widths shortest first), "L",
// joined places. LitParAnticipation keeps the first viable reading, so this order settles any
// ambiguity that lookahead cannot.
void AlternativesStructure(const Lecteur& l, std::size_t p, const EtatStructure& e,
                           std::vector<ElementStructure>& out)
{
    out.clear();
    // Nothing may follow "Z".
    if (e.mode == EtatStructure::Fin)
        return;
    // Every reading starts at p. Only its end and next state vary.
    auto ajoute = [&](ElementStructure el, std::size_t fin, EtatStructure s) {
        el.debut = p;
        el.fin = fin;
        el.suite = s;
        out.push_back(el);
    };
    // Entries: their numbers follow each other, so they are known exactly.
    if (e.phase == 0 && e.etape < l.nbEtapes) {
        // The expected step number as printed. Step 10 expects "E0AA0AR", or "E0AIA0AR" if it is
        // initial.
        const std::string n = Hexa2(e.etape);
        // The two forms differ right after the number, so at most one of them matches.
        for (const bool init : {false, true}) {
            const std::string m = "E" + n + (init ? "IA" : "A") + n + "R";
            if (l.Mot(p, m)) {
                EtatStructure s = e;
                s.mode = EtatStructure::Suivantes;
                ++s.etape;
                ElementStructure el;
                el.genre = ElementStructure::EtapeE;
                el.initiale = init;
                el.a = e.etape;
                ajoute(el, p + m.size(), s);
            }
        }
    }
    // "M" entries are accepted only until the first "D" entry moves phase to 2.
    if (e.phase <= 1 && e.macro < BORNE_NUMERO) {
        const std::string m = "M" + Hexa2(e.macro) + "R";
        if (l.Mot(p, m)) {
            EtatStructure s = e;
            s.mode = EtatStructure::Suivantes;
            s.phase = 1;
            ++s.macro;
            ElementStructure el;
            el.genre = ElementStructure::MacroE;
            el.a = e.macro;
            ajoute(el, p + m.size(), s);
        }
    }
    // "D" entries carry no phase condition, so they may follow steps or macro-steps directly.
    if (e.entree < BORNE_NUMERO) {
        const std::string m = "D" + Hexa2(e.entree) + "R";
        if (l.Mot(p, m)) {
            EtatStructure s = e;
            s.mode = EtatStructure::Suivantes;
            s.phase = 2;
            ++s.entree;
            ElementStructure el;
            el.genre = ElementStructure::EntreeE;
            el.a = e.entree;
            ajoute(el, p + m.size(), s);
        }
    }
    // "Z" is accepted in any mode but Fin, even before any entry.
    if (l.At(p) == 'Z') {
        EtatStructure s = e;
        s.mode = EtatStructure::Fin;
        ElementStructure el;
        el.genre = ElementStructure::Z;
        ajoute(el, p + 1, s);
    }
    std::vector<Champ> r, c;
    // A successor is a rank below the transition count, a kind letter, and a target. Example with
    // 16 transitions and 8 steps: "01005" gives rank "01" ("010" is refused for its leading zero),
    // kind '0', and target "05", so transition 1 leads to step 5.
    if (e.mode == EtatStructure::Suivantes) {
        l.Champs(p, 2, 4, l.nbTransitions, r);
        for (const Champ& cr : r) {
            const char q = l.At(cr.fin);
            if (q != '0' && q != 'M' && q != 'S')
                continue;
            // A '0' target is a step, so it is bounded by the step count. 'M' and 'S' targets are
            // 16-bit numbers.
            l.Champs(cr.fin + 1, 2, 4, q == '0' ? l.nbEtapes : BORNE_NUMERO, c);
            for (const Champ& cc : c) {
                ElementStructure el;
                el.genre = ElementStructure::Suivante;
                el.a = cr.valeur;
                el.quoi = q;
                el.b = cc.valeur;
                // The state is unchanged, so any number of successors may follow one entry.
                ajoute(el, cc.fin, e);
            }
        }
        // After "L" only joined-place records, new entries or "Z" can follow. Successors cannot.
        if (l.At(p) == 'L') {
            EtatStructure s = e;
            s.mode = EtatStructure::Jointes;
            ElementStructure el;
            el.genre = ElementStructure::L;
            ajoute(el, p + 1, s);
        }
    }
    // A joined place is '0' with a step number, or '1' with a 16-bit number. The state stays
    // Jointes so several may follow.
    if (e.mode == EtatStructure::Jointes && (l.At(p) == '0' || l.At(p) == '1')) {
        const char q = l.At(p);
        l.Champs(p + 1, 2, 4, q == '0' ? l.nbEtapes : BORNE_NUMERO, c);
        for (const Champ& cc : c) {
            ElementStructure el;
            el.genre = ElementStructure::Jointe;
            el.quoi = q;
            el.a = cc.valeur;
            ajoute(el, cc.fin, e);
        }
    }
}

// ---------------------------------------------------------------- equations

struct EtatEquation {
    // Terme expects a term, Operateur follows a term, TermeOuFin follows an operator and also
    // allows "Z", and Fin ends the line. Because the start is Terme, a line cannot be "Z" alone.
    enum Mode : std::uint8_t { Terme, Operateur, TermeOuFin, Fin };
    Mode mode = Terme;
};

struct ElementEquation {
    enum Genre : std::uint8_t { T, Et, Ou, Z };
    Genre genre = Z;
    moteur::Terme terme;
    std::size_t debut = 0, fin = 0;
    EtatEquation suite;
    int cout = 0; // how unlikely this reading is (see Resolveur)
};

// Lists every reading of the next equation item at p. Term layouts depend on their letter, and
// ambiguous widths and prefixes all become separate readings. Each reading carries a cost, and the
// Resolveur adds these costs up.
void AlternativesEquation(const Lecteur& l, std::size_t p, const EtatEquation& e,
                          std::vector<ElementEquation>& out)
{
    out.clear();
    // The span is written into the term even for operators and "Z". The caller keeps only the
    // terms.
    auto ajoute = [&](ElementEquation el, std::size_t fin, EtatEquation::Mode m) {
        el.debut = p;
        el.fin = fin;
        el.suite.mode = m;
        el.terme.position = static_cast<std::uint32_t>(p);
        el.terme.longueur = static_cast<std::uint32_t>(fin - p);
        out.push_back(el);
    };
    // At "FR" both Ou and Et are listed. The Et reading leaves 'R', where no term, "F" or "Z" can
    // start, so only the Ou reading completes.
    if (e.mode == EtatEquation::Operateur) {
        if (l.Mot(p, "FR")) {
            ElementEquation el;
            el.genre = ElementEquation::Ou;
            ajoute(el, p + 2, EtatEquation::TermeOuFin);
        }
        if (l.At(p) == 'F') {
            ElementEquation el;
            el.genre = ElementEquation::Et;
            ajoute(el, p + 1, EtatEquation::TermeOuFin);
        }
        return;
    }
    if (e.mode == EtatEquation::Fin)
        return;
    // "Z" ends the line only right after an operator, as in "FZ" or "FRZ".
    if (e.mode == EtatEquation::TermeOuFin && l.At(p) == 'Z') {
        ElementEquation el;
        el.genre = ElementEquation::Z;
        ajoute(el, p + 1, EtatEquation::Fin);
    }
    using G = moteur::Terme::Genre;
    auto terme = [&](G g) {
        ElementEquation el;
        el.genre = ElementEquation::T;
        el.terme.genre = g;
        return el;
    };
    // A term the compiler gave no code: the operator follows at once.
    if (l.At(p) == 'F') {
        ElementEquation el = terme(G::SansCode);
        // A zero-length term that leads straight to Operateur. Its cost of 4 means a reading with
        // real terms wins unless that reading has five or more wide constants.
        el.cout = 4;
        ajoute(el, p, EtatEquation::Operateur);
    }

    // The prefix records after a bit: negation "X" XX, rising edge "C" XX
    // (the mask), falling edge "C00".
    auto avecPrefixes = [&](ElementEquation el, std::size_t q, bool masqueSeul) {
        // The unprefixed term is always listed first. For inputs and bits (masqueSeul), "X" with
        // any two digits is a negation, and "C" is a falling edge for 00 and a rising edge
        // otherwise. Step terms accept only the exact "X01", "C01" and "C00".
        ajoute(el, q, EtatEquation::Operateur);
        std::uint32_t v = 0;
        if (masqueSeul) {
            if ((l.At(q) == 'X' || l.At(q) == 'C') && l.Fixe(q + 1, 2, v)) {
                ElementEquation x = el;
                x.terme.prefixe = l.At(q) == 'X' ? Prefixe::Negation
                                  : v == 0       ? Prefixe::FrontDescendant
                                                 : Prefixe::FrontMontant;
                ajoute(x, q + 3, EtatEquation::Operateur);
            }
        } else {
            for (const auto& [m, pre] : {std::pair{"X01", Prefixe::Negation},
                                         std::pair{"C01", Prefixe::FrontMontant},
                                         std::pair{"C00", Prefixe::FrontDescendant}}) {
                if (l.Mot(q, m)) {
                    ElementEquation x = el;
                    x.terme.prefixe = pre;
                    ajoute(x, q + 3, EtatEquation::Operateur);
                }
            }
        }
    };
    std::vector<Champ> a, b;
    std::uint32_t v1 = 0, v2 = 0;
    switch (l.At(p)) {
    // Input: two-digit index and two-digit mask, fixed width 5, then an optional prefix.
    case 'L':
        if (l.Fixe(p + 1, 2, v1) && l.Fixe(p + 3, 2, v2)) {
            ElementEquation el = terme(G::Entree);
            el.terme.indice = static_cast<std::uint16_t>(v1);
            el.terme.masque = static_cast<std::uint8_t>(v2);
            avecPrefixes(el, p + 5, true);
        }
        break;
    // Bit: a 2–4 digit number, then a two-digit mask. Each number width whose mask is readable
    // gives its own reading.
    case 'B':
        l.Champs(p + 1, 2, 4, BORNE_NUMERO, a);
        for (const Champ& c : a) {
            if (!l.Fixe(c.fin, 2, v2))
                continue;
            ElementEquation el = terme(G::Bit);
            el.terme.indice = static_cast<std::uint16_t>(c.valeur);
            el.terme.masque = static_cast<std::uint8_t>(v2);
            avecPrefixes(el, c.fin + 2, true);
        }
        break;
    // Step term: the step number is bounded by the step count.
    case 'Y':
        l.Champs(p + 1, 2, 4, l.nbEtapes, a);
        for (const Champ& c : a) {
            ElementEquation el = terme(G::Etape);
            el.terme.indice = static_cast<std::uint16_t>(c.valeur);
            avecPrefixes(el, c.fin, false);
        }
        break;
    // Timer on a step: a step number, then a 4–8 digit value, with only "X01" as a prefix. Example
    // "U0312345F" with more than 3 steps: step 3, then values 0x1234 (cost 0), 0x12345 (cost 1)
    // and 0x12345F (cost 1). The last one swallows the following "F".
    case 'U':
        l.Champs(p + 1, 2, 4, l.nbEtapes, a);
        for (const Champ& c : a) {
            l.Champs(c.fin, 4, 8, SANS_BORNE, b);
            for (const Champ& d : b) {
                ElementEquation el = terme(G::Temporisation);
                // Values wider than 4 digits cost 1, so the narrowest reading wins whenever it
                // also completes.
                el.cout = d.fin - c.fin > 4 ? 1 : 0;
                el.terme.indice = static_cast<std::uint16_t>(c.valeur);
                el.terme.valeur = static_cast<std::int32_t>(d.valeur);
                ajoute(el, d.fin, EtatEquation::Operateur);
                if (l.Mot(d.fin, "X01")) {
                    el.terme.prefixe = Prefixe::Negation;
                    ajoute(el, d.fin + 3, EtatEquation::Operateur);
                }
            }
        }
        break;
    case 'V':
        // Single-channel comparison: a one-digit operator from 0 to 5, '0' or '1' for a constant
        // or variable comparand, and a two-digit value. Fixed length 5.
        if (l.Fixe(p + 1, 1, v1) && v1 <= 5 && (l.At(p + 2) == '0' || l.At(p + 2) == '1')
            && l.Fixe(p + 3, 2, v2)) {
            ElementEquation el = terme(G::Analogique);
            el.terme.indice = CANAL_UNIQUE;
            el.terme.op = static_cast<Operateur>(v1);
            el.terme.comparandVariable = l.At(p + 2) == '1';
            el.terme.valeur = static_cast<std::int32_t>(v2);
            ajoute(el, p + 5, EtatEquation::Operateur);
        }
        break;
    case 'H':
        // Channel comparison: two-digit index, operator, flag, then a value of exactly two digits,
        // except 4–8 digits for index 24 with a constant comparand.
        if (l.Fixe(p + 1, 2, v1) && l.Fixe(p + 3, 1, v2) && v2 <= 5
            && (l.At(p + 4) == '0' || l.At(p + 4) == '1')) {
            ElementEquation el = terme(G::Analogique);
            el.terme.indice = static_cast<std::uint16_t>(v1);
            el.terme.op = static_cast<Operateur>(v2);
            el.terme.comparandVariable = l.At(p + 4) == '1';
            if (v1 == 24 && !el.terme.comparandVariable)
                l.Champs(p + 5, 4, 8, SANS_BORNE, b);
            else
                l.Champs(p + 5, 2, 2, SANS_BORNE, b);
            for (const Champ& d : b) {
                el.terme.valeur = static_cast<std::int32_t>(d.valeur);
                // For the two-digit case the difference is 2, so the cost is 0. Only values wider
                // than 4 digits cost 1.
                el.cout = d.fin - (p + 5) > 4 ? 1 : 0;
                ajoute(el, d.fin, EtatEquation::Operateur);
            }
        }
        break;
    case 'M':
        // Memory comparison: a 2–4 digit number, operator 0–5, flag, and a two-digit value. The
        // record ends 4 characters after the number.
        l.Champs(p + 1, 2, 4, BORNE_NUMERO, a);
        for (const Champ& c : a) {
            if (l.Fixe(c.fin, 1, v1) && v1 <= 5 && (l.At(c.fin + 1) == '0' || l.At(c.fin + 1) == '1')
                && l.Fixe(c.fin + 2, 2, v2)) {
                ElementEquation el = terme(G::Memoire);
                el.terme.indice = static_cast<std::uint16_t>(c.valeur);
                el.terme.op = static_cast<Operateur>(v1);
                el.terme.comparandVariable = l.At(c.fin + 1) == '1';
                el.terme.valeur = static_cast<std::int32_t>(v2);
                ajoute(el, c.fin + 4, EtatEquation::Operateur);
            }
        }
        break;
    case 'W':
        // Word comparison: a 2–4 digit number, operator 0–5, and a 4–8 digit value, with no flag.
        l.Champs(p + 1, 2, 4, BORNE_NUMERO, a);
        for (const Champ& c : a) {
            if (!l.Fixe(c.fin, 1, v1) || v1 > 5)
                continue;
            l.Champs(c.fin + 1, 4, 8, SANS_BORNE, b);
            for (const Champ& d : b) {
                ElementEquation el = terme(G::Mot);
                el.cout = d.fin - (c.fin + 1) > 4 ? 1 : 0;
                el.terme.indice = static_cast<std::uint16_t>(c.valeur);
                el.terme.op = static_cast<Operateur>(v1);
                el.terme.valeur = static_cast<std::int32_t>(d.valeur);
                ajoute(el, d.fin, EtatEquation::Operateur);
            }
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- actions

struct EtatAction {
    // Set once "Z" is read. Nothing is listed after it.
    bool fin = false;
};

// One action-line record: a condition prefix ("condition" set), the closing "Z" ("z" set), or an
// order.
struct ElementAction {
    bool condition = false; // "C" XX
    bool z = false;
    Ordre ordre;
    std::uint32_t numeroCondition = 0;
    std::size_t debut = 0, fin = 0;
    EtatAction suite;
    int cout = 0;
};

// Lists every reading of the next action record at p. Values of variable width cost 1 when wider
// than their narrowest width, so the Resolveur prefers the narrowest complete reading.
void AlternativesAction(const Lecteur& l, std::size_t p, const EtatAction& e,
                        std::vector<ElementAction>& out)
{
    out.clear();
    if (e.fin)
        return;
    auto ajoute = [&](ElementAction el, std::size_t fin) {
        el.debut = p;
        el.fin = fin;
        el.ordre.position = static_cast<std::uint32_t>(p);
        el.ordre.longueur = static_cast<std::uint32_t>(fin - p);
        out.push_back(el);
    };
    using G = Ordre::Genre;
    auto ordre = [](G g) {
        ElementAction el;
        el.ordre.genre = g;
        return el;
    };
    std::vector<Champ> a, b;
    std::uint32_t v1 = 0, v2 = 0;
    switch (l.At(p)) {
    // "Z" ends the line and moves the state to fin.
    case 'Z': {
        ElementAction el;
        el.z = true;
        el.suite.fin = true;
        ajoute(el, p + 1);
        break;
    }
    case 'C':
        // The condition rank is bounded by the "NC=" count. The caller attaches it to the next
        // order.
        l.Champs(p + 1, 2, 4, l.nbConditions, a);
        for (const Champ& c : a) {
            ElementAction el;
            el.condition = true;
            el.numeroCondition = c.valeur;
            ajoute(el, c.fin);
        }
        break;
    case 'E':
        // Output: two-digit index and mask, fixed length 5. This is tried even when the next
        // character is 'B', since 'B' is also a digit.
        if (l.Fixe(p + 1, 2, v1) && l.Fixe(p + 3, 2, v2)) {
            ElementAction el = ordre(G::Sortie);
            el.ordre.indice = static_cast<std::uint16_t>(v1);
            el.ordre.masque = static_cast<std::uint8_t>(v2);
            ajoute(el, p + 5);
        }
        // Stored output "EB": index, mask, then a 2–8 digit value. It competes with the plain
        // output reading above.
        if (l.At(p + 1) == 'B' && l.Fixe(p + 2, 2, v1) && l.Fixe(p + 4, 2, v2)) {
            l.Champs(p + 6, 2, 8, SANS_BORNE, b);
            for (const Champ& d : b) {
                ElementAction el = ordre(G::SortieMemorisee);
                // Values wider than 2 digits cost 1.
                el.cout = d.fin - (p + 6) > 2 ? 1 : 0;
                el.ordre.indice = static_cast<std::uint16_t>(v1);
                el.ordre.masque = static_cast<std::uint8_t>(v2);
                el.ordre.valeur = static_cast<std::int32_t>(d.valeur);
                ajoute(el, d.fin);
            }
        }
        break;
    case 'B': {
        // Bit: a 2–4 digit number and a two-digit mask. As with "E", a following 'B' is read as a
        // digit here too.
        l.Champs(p + 1, 2, 4, BORNE_NUMERO, a);
        for (const Champ& c : a) {
            if (!l.Fixe(c.fin, 2, v2))
                continue;
            ElementAction el = ordre(G::Bit);
            el.ordre.indice = static_cast<std::uint16_t>(c.valeur);
            el.ordre.masque = static_cast<std::uint8_t>(v2);
            ajoute(el, c.fin + 2);
        }
        // Stored bit "BB": number, mask, then a 2–8 digit value, listed after the plain bit
        // readings.
        if (l.At(p + 1) == 'B') {
            l.Champs(p + 2, 2, 4, BORNE_NUMERO, a);
            for (const Champ& c : a) {
                if (!l.Fixe(c.fin, 2, v2))
                    continue;
                l.Champs(c.fin + 2, 2, 8, SANS_BORNE, b);
                for (const Champ& d : b) {
                    ElementAction el = ordre(G::BitMemorise);
                    el.cout = d.fin - (c.fin + 2) > 2 ? 1 : 0;
                    el.ordre.indice = static_cast<std::uint16_t>(c.valeur);
                    el.ordre.masque = static_cast<std::uint8_t>(v2);
                    el.ordre.valeur = static_cast<std::int32_t>(d.valeur);
                    ajoute(el, d.fin);
                }
            }
        }
        break;
    }
    case 'M':
    case 'W': {
        // Memory and word share one layout: a number, a source digit 0–3, then a value of exactly
        // 2 digits for memory or 4–8 for a word.
        const bool mot = l.At(p) == 'W';
        l.Champs(p + 1, 2, 4, BORNE_NUMERO, a);
        for (const Champ& c : a) {
            if (!l.Fixe(c.fin, 1, v1) || v1 > 3)
                continue;
            l.Champs(c.fin + 1, mot ? 4 : 2, mot ? 8 : 2, SANS_BORNE, b);
            for (const Champ& d : b) {
                ElementAction el = ordre(mot ? G::Mot : G::Memoire);
                // Cost 1 only when the value is wider than its narrowest width, which for memory
                // never happens.
                el.cout = d.fin - (c.fin + 1) > (mot ? 4u : 2u) ? 1 : 0;
                el.ordre.indice = static_cast<std::uint16_t>(c.valeur);
                el.ordre.source = static_cast<std::uint8_t>(v1);
                el.ordre.valeur = static_cast<std::int32_t>(d.valeur);
                ajoute(el, d.fin);
            }
        }
        break;
    }
    case 'V':
        // Single channel: '0' or '1' for a constant or variable, then a value of 2–8 digits for a
        // constant or 2–4 for a variable.
        if (l.At(p + 1) == '0' || l.At(p + 1) == '1') {
            const bool variable = l.At(p + 1) == '1';
            l.Champs(p + 2, 2, variable ? 4 : 8, SANS_BORNE, b);
            for (const Champ& d : b) {
                ElementAction el = ordre(G::Analogique);
                el.cout = d.fin - (p + 2) > 2 ? 1 : 0;
                el.ordre.indice = CANAL_UNIQUE;
                el.ordre.source = variable ? 1 : 0;
                el.ordre.valeur = static_cast<std::int32_t>(d.valeur);
                ajoute(el, d.fin);
            }
        }
        break;
    case 'H':
        // Channel: two-digit index, flag, then a two-digit value, except 4–8 digits for index 7
        // with a constant.
        if (l.Fixe(p + 1, 2, v1) && (l.At(p + 3) == '0' || l.At(p + 3) == '1')) {
            const bool variable = l.At(p + 3) == '1';
            const bool large = v1 == 7 && !variable;
            l.Champs(p + 4, large ? 4 : 2, large ? 8 : 2, SANS_BORNE, b);
            for (const Champ& d : b) {
                ElementAction el = ordre(G::Analogique);
                el.cout = d.fin - (p + 4) > (large ? 4u : 2u) ? 1 : 0;
                el.ordre.indice = static_cast<std::uint16_t>(v1);
                el.ordre.source = variable ? 1 : 0;
                el.ordre.valeur = static_cast<std::int32_t>(d.valeur);
                ajoute(el, d.fin);
            }
        }
        break;
    case 'D':
        // Index, then exactly 8 digits, fixed length 11.
        if (l.Fixe(p + 1, 2, v1) && l.Fixe(p + 3, 8, v2)) {
            ElementAction el = ordre(G::Consigne);
            el.ordre.indice = static_cast<std::uint16_t>(v1);
            el.ordre.valeur = static_cast<std::int32_t>(v2);
            ajoute(el, p + 11);
        }
        break;
    case 'F': {
        // A two-digit function number no higher than 13. The layout after it depends on this
        // number.
        if (!l.Fixe(p + 1, 2, v1) || v1 > 13)
            break;
        ElementAction el = ordre(G::Fonction);
        el.ordre.indice = static_cast<std::uint16_t>(v1);
        const std::size_t q = p + 3;
        std::uint32_t x = 0, y = 0, z = 0;
        switch (v1) {
        case 0: case 1: case 2: case 3: case 7:
            // A source digit of 0 or 1, then a 4–8 digit value.
            if (l.Fixe(q, 1, x) && x <= 1) {
                l.Champs(q + 1, 4, 8, SANS_BORNE, b);
                for (const Champ& d : b) {
                    el.ordre.source = static_cast<std::uint8_t>(x);
                    el.ordre.valeur = static_cast<std::int32_t>(d.valeur);
                    el.cout = d.fin - (q + 1) > 4 ? 1 : 0;
                    ajoute(el, d.fin);
                }
            }
            break;
        case 4: case 5: case 6:
            // A flag, then a 4–8 digit constant or a 2–4 digit variable.
            if (l.At(q) == '0' || l.At(q) == '1') {
                const bool variable = l.At(q) == '1';
                l.Champs(q + 1, variable ? 2 : 4, variable ? 4 : 8, SANS_BORNE, b);
                for (const Champ& d : b) {
                    el.ordre.source = variable ? 1 : 0;
                    el.ordre.valeur = static_cast<std::int32_t>(d.valeur);
                    el.cout = d.fin - (q + 1) > (variable ? 2u : 4u) ? 1 : 0;
                    ajoute(el, d.fin);
                }
            }
            break;
        case 8:
            // Eight characters are copied as they stand, whatever they are, as long as the text
            // holds them.
            if (q + 8 <= l.texte.size()) {
                el.ordre.texte = std::string(l.texte.substr(q, 8));
                ajoute(el, q + 8);
            }
            break;
        case 9:
            // One digit, two digits, two digits: fixed length 5 after the function number.
            if (l.Fixe(q, 1, x) && l.Fixe(q + 1, 2, y) && l.Fixe(q + 3, 2, z)) {
                el.ordre.source = static_cast<std::uint8_t>(x);
                el.ordre.valeur = static_cast<std::int32_t>(y);
                el.ordre.masqueVariable = static_cast<std::uint8_t>(z);
                ajoute(el, q + 5);
            }
            break;
        case 12:
            // One digit for the nature, then two digits for the value.
            if (l.Fixe(q, 1, y) && l.Fixe(q + 1, 2, z)) {
                el.ordre.nature = static_cast<std::uint8_t>(y);
                el.ordre.valeur = static_cast<std::int32_t>(z);
                ajoute(el, q + 3);
            }
            break;
        default: // 10, 11, 13
            if (l.Fixe(q, 1, x) && l.Fixe(q + 1, 1, y) && l.Fixe(q + 2, 2, z)) {
                el.ordre.source = static_cast<std::uint8_t>(x);
                el.ordre.nature = static_cast<std::uint8_t>(y);
                el.ordre.valeur = static_cast<std::int32_t>(z);
                ajoute(el, q + 4);
            }
            break;
        }
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------- the driver

// The structure: its entries are known exactly, so a few records of
// lookahead settle the width of the successors' fields.
template <class Etat, class Element, class Alternatives>
bool Viable(const Lecteur& l, std::size_t p, const Etat& e, int profondeur, Alternatives alt,
            bool (*fini)(const Etat&))
{
    // True when the reading survives profondeur more records or reaches the end sooner. Reaching
    // Fin counts as success, so a "Z" near the end is not held against a reading.
    if (profondeur == 0 || fini(e))
        return true;
    std::vector<Element> v;
    alt(l, p, e, v);
    // A place where no record can start is remembered, and the furthest one becomes the error
    // position if every reading dies.
    if (v.empty())
        l.plusLoin = std::max(l.plusLoin, p);
    for (const Element& el : v) {
        // The search is depth-first and stops at the first continuation that survives.
        if (Viable<Etat, Element>(l, el.fin, el.suite, profondeur - 1, alt, fini))
            return true;
    }
    return false;
}

// Reads greedily. At each position it lists the readings and keeps the first one whose
// continuation survives PROFONDEUR more records. A kept reading is never reconsidered. prend
// receives each kept element in text order, p ends just after the last one, and on failure echec
// gets the furthest point reached.
template <class Etat, class Element, class Alternatives, class Prend>
bool LitParAnticipation(const Lecteur& l, std::size_t& p, Etat e, Alternatives alt,
                        bool (*fini)(const Etat&), Prend prend, std::size_t& echec)
{
    std::vector<Element> v;
    // Reset so that dead ends from an earlier section do not shift this section's error position.
    l.plusLoin = p;
    while (!fini(e)) {
        alt(l, p, e, v);
        const Element* choisi = nullptr;
        for (const Element& el : v) {
            // Each candidate is tested from its own end and next state. With PROFONDEUR 3, it is
            // kept if three more records can be read after it, or the end comes sooner.
            if (Viable<Etat, Element>(l, el.fin, el.suite, PROFONDEUR, alt, fini)) {
                choisi = &el;
                break;
            }
        }
        if (!choisi) {
            // The farther of where reading stopped and the deepest dead end found during
            // lookahead.
            echec = std::max(p, l.plusLoin);
            return false;
        }
        prend(*choisi);
        p = choisi->fin;
        e = choisi->suite;
    }
    return true;
}

// The memo key for a state: an equation has four modes, an action line two.
int Cle(const EtatEquation& e) { return static_cast<int>(e.mode); }
int Cle(const EtatAction& e) { return e.fin ? 1 : 0; }

// An equation or an action line is short: it is read whole, keeping of all
// the complete readings the likeliest one (fewest terms without code, fewest
// constants wider than their field).
template <class Etat, class Element, class Alternatives>
class Resolveur {
public:
    // Marks a position and state from which no complete reading exists.
    static constexpr int IMPOSSIBLE = 1 << 29;

    Resolveur(const Lecteur& l_, Alternatives a, bool (*f)(const Etat&)) : l(l_), alt(a), fini(f) {}

    // The least total cost of reading from p in state e up to the end, memoized by position and
    // state key. The element that achieves it is stored for Choix.
    int Cout(std::size_t p, const Etat& e)
    {
        if (fini(e))
            return 0;
        const auto cle = std::make_pair(p, Cle(e));
        const auto it = memo.find(cle);
        if (it != memo.end())
            return it->second.cout;
        // Stored before the recursion, so a call that comes back to the same key sees IMPOSSIBLE
        // instead of recursing without end.
        memo[cle].cout = IMPOSSIBLE;
        std::vector<Element> v;
        alt(l, p, e, v);
        if (v.empty())
            l.plusLoin = std::max(l.plusLoin, p);
        int meilleur = IMPOSSIBLE;
        std::optional<Element> choix;
        for (const Element& el : v) {
            const int c = Cout(el.fin, el.suite);
            // The strict "<" keeps the first of equally cheap readings, so the listing order
            // breaks ties. For example, a plain output "E" is kept before a stored output "EB" of
            // the same cost.
            if (c < IMPOSSIBLE && el.cout + c < meilleur) {
                meilleur = el.cout + c;
                choix = el;
            }
        }
        // Looked up again after the recursive calls have added their own entries.
        auto& m = memo[cle];
        m.cout = meilleur;
        m.choix = std::move(choix);
        return meilleur;
    }

    // Valid only after Cout has run from the same position and state. Returns nullptr when there
    // is no entry or no complete reading.
    const Element* Choix(std::size_t p, const Etat& e) const
    {
        const auto it = memo.find(std::make_pair(p, Cle(e)));
        return it != memo.end() && it->second.choix ? &*it->second.choix : nullptr;
    }

private:
    // Memo value: the best cost and the element that starts the best reading.
    struct Entree {
        int cout = IMPOSSIBLE;
        std::optional<Element> choix;
    };
    const Lecteur& l;
    Alternatives alt;
    bool (*fini)(const Etat&);
    std::map<std::pair<std::size_t, int>, Entree> memo;
};

// Costs the whole line first, then replays the stored best choices from the start, calling prend
// in text order. If no complete reading exists, echec gets the furthest dead end.
template <class Etat, class Element, class Alternatives, class Prend>
bool LitUnite(const Lecteur& l, std::size_t& p, Etat e, Alternatives alt, bool (*fini)(const Etat&),
              Prend prend, std::size_t& echec)
{
    l.plusLoin = p;
    Resolveur<Etat, Element, Alternatives> r(l, alt, fini);
    if (r.Cout(p, e) >= Resolveur<Etat, Element, Alternatives>::IMPOSSIBLE) {
        echec = std::max(p, l.plusLoin);
        return false;
    }
    while (!fini(e)) {
        const Element* el = r.Choix(p, e);
        if (!el) { // cannot happen after a complete reading; kept safe
            echec = p;
            return false;
        }
        prend(*el);
        p = el->fin;
        e = el->suite;
    }
    return true;
}

// End predicates, passed as function pointers to the drivers and to the Resolveur.
bool FinStructure(const EtatStructure& e) { return e.mode == EtatStructure::Fin; }
bool FinEquation(const EtatEquation& e) { return e.mode == EtatEquation::Fin; }
bool FinAction(const EtatAction& e) { return e.fin; }

// Turns a byte offset into a 1-based line and column. Each byte, including '\r' and each byte of
// an accented letter, counts as one column. Offsets past the end are clamped.
void PositionDe(std::string_view t, ErreurLecture& e)
{
    e.ligne = 1;
    e.colonne = 1;
    const std::size_t n = std::min(e.position, t.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (t[i] == '\n') {
            ++e.ligne;
            e.colonne = 1;
        } else {
            ++e.colonne;
        }
    }
}

// Fills the error and returns false, so callers can write "return Echec(...)".
bool Echec(std::string_view t, ErreurLecture& e, std::size_t p, std::string message)
{
    e.position = p;
    e.message = std::move(message);
    PositionDe(t, e);
    return false;
}

// Appends x unless it is already present, keeping first-insertion order. The search is linear.
template <class T>
void AjouteUnique(std::vector<T>& v, T x)
{
    if (std::find(v.begin(), v.end(), x) == v.end())
        v.push_back(x);
}

} // namespace

// Steps occupy places 0 to nbEtapes-1 by number. Any other place is found by a linear search on
// genre and number. Returns -1 when absent.
long Programme::PlaceDe(Place::Genre genre, std::uint16_t numero) const
{
    if (genre == Place::Genre::Etape)
        return numero < nbEtapes ? static_cast<long>(numero) : -1;
    for (std::size_t i = nbEtapes; i < places.size(); ++i) {
        if (places[i].genre == genre && places[i].numero == numero)
            return static_cast<long>(i);
    }
    return -1;
}

std::string TexteErreur(const ErreurLecture& e)
{
    // Formats an error as "ligne L, colonne C : message".
    return "ligne " + std::to_string(e.ligne) + ", colonne " + std::to_string(e.colonne) + " : "
           + e.message;
}

// Reads the whole text into prog. It stops at the first problem and returns false with err filled
// in. prog is reset first, and after a failure it holds what was filled before the error.
bool LitProgramme(std::string_view texte, Programme& prog, ErreurLecture& err)
{
    prog = Programme{};
    Lecteur l(texte);
    const std::size_t n = texte.size();
    // Used whenever the error position is at or past the end of the text.
    const char* const TRONQUE = "le programme s'arrête avant sa fin (texte tronqué)";

    // The counts come after the sections they size: find them first.
    auto compte = [&](std::string_view etiquette, std::size_t depuis, std::size_t& ou,
                      std::size_t& valeur) -> bool {
        // Each label begins with a newline, so it matches only at the start of a line. substr(1)
        // drops that newline from messages.
        ou = texte.find(etiquette, depuis);
        if (ou == std::string_view::npos)
            return Echec(texte, err, n, std::string(TRONQUE) + " : « " + std::string(etiquette.substr(1))
                                            + " » manque");
        std::size_t q = ou + etiquette.size();
        std::uint64_t v = 0;
        std::size_t chiffres = 0;
        // Reads at most 5 digits and requires at least 2, so "NR=1A" gives 26.
        while (Chiffre(l.At(q)) >= 0 && chiffres < 5) {
            v = v * 16 + static_cast<std::uint64_t>(Chiffre(l.At(q)));
            ++q;
            ++chiffres;
        }
        if (chiffres < 2)
            return Echec(texte, err, ou + etiquette.size(),
                         "nombre attendu après « " + std::string(etiquette.substr(1)) + " »");
        valeur = static_cast<std::size_t>(v);
        return true;
    };
    std::size_t posNR = 0, posNA = 0, posNC = 0, nbNR = 0, nbNA = 0, nbNC = 0;
    // Each search starts at the previous label, so the three labels must appear in the order NR,
    // NA, NC.
    if (!compte("\nNR=", 0, posNR, nbNR) || !compte("\nNA=", posNR, posNA, nbNA)
        || !compte("\nNC=", posNA, posNC, nbNC))
        return false;
    l.nbEtapes = nbNA;
    l.nbTransitions = nbNR;
    l.nbConditions = nbNC;
    // A program without steps is refused before anything is sized.
    if (nbNA == 0)
        return Echec(texte, err, posNA + 1, "le programme ne compte aucune étape");

    // Steps are the first nbNA places, each numbered by its rank. The other vectors are sized by
    // the counts, so ranks index them directly.
    prog.nbEtapes = nbNA;
    prog.places.resize(nbNA);
    for (std::size_t i = 0; i < nbNA; ++i)
        prog.places[i].numero = static_cast<std::uint16_t>(i);
    prog.transitions.resize(nbNR);
    prog.receptivites.resize(nbNR);
    prog.actions.resize(nbNA);
    prog.conditions.resize(nbNC);

    // Maps a (genre, number) pair to the place index of a non-step place.
    std::map<std::pair<int, std::uint32_t>, std::uint32_t> autres;
    // A step is its own index. Any other place is appended on first use and reused afterwards: the
    // first place(Sortie, 2) takes index nbNA, and later calls return that same index.
    auto place = [&](Place::Genre g, std::uint32_t num) -> std::uint32_t {
        if (g == Place::Genre::Etape)
            return num;
        const auto cle = std::make_pair(static_cast<int>(g), num);
        const auto it = autres.find(cle);
        if (it != autres.end())
            return it->second;
        Place pl;
        pl.genre = g;
        pl.numero = static_cast<std::uint16_t>(num);
        prog.places.push_back(pl);
        const auto i = static_cast<std::uint32_t>(prog.places.size() - 1);
        autres.emplace(cle, i);
        return i;
    };

    // ---- structure
    std::size_t p = 0, echec = 0;
    std::vector<std::uint32_t> sources;      // places of the current entry
    std::vector<std::uint32_t> quittees;     // places its transitions leave
    std::vector<std::uint32_t> listees;      // transitions of the current entry
    std::vector<std::pair<std::uint32_t, std::uint32_t>> versMacro; // (transition, macro number)
    // Which steps had an entry. Every step must have one.
    std::vector<char> etapeVue(nbNA, 0);
    EtatStructure es;
    bool ok = LitParAnticipation<EtatStructure, ElementStructure>(
        l, p, es, AlternativesStructure, FinStructure,
        [&](const ElementStructure& el) {
            switch (el.genre) {
            // A step entry makes that step both the upstream place and the deactivated place for
            // the successors that follow.
            case ElementStructure::EtapeE:
                sources = {el.a};
                quittees = {el.a};
                listees.clear();
                prog.places[el.a].initiale = el.initiale;
                etapeVue[el.a] = 1;
                break;
            case ElementStructure::MacroE:
                // The transition after a macro-step waits for the exit step of
                // its expansion, and leaves the macro-step with it.
                sources = {place(Place::Genre::Sortie, el.a)};
                // quittees holds the exit place and the macro-step itself, so the transition
                // deactivates both.
                quittees = {sources[0], place(Place::Genre::MacroEtape, el.a)};
                listees.clear();
                break;
            case ElementStructure::EntreeE:
                sources = {place(Place::Genre::Entree, el.a)};
                quittees = sources;
                listees.clear();
                break;
            case ElementStructure::Suivante: {
                // The transition's upstream places and deactivated places come from the current
                // entry. Adding them with AjouteUnique lets one transition appear under several
                // entries without duplicates.
                TransitionProgramme& t = prog.transitions[el.a];
                for (auto s : sources)
                    AjouteUnique(t.amont, s);
                for (auto s : quittees)
                    AjouteUnique(t.desactive, s);
                AjouteUnique(listees, el.a);
                if (el.quoi == '0')
                    AjouteUnique(t.aval, el.b);
                else if (el.quoi == 'S')
                    AjouteUnique(t.aval, place(Place::Genre::Sortie, el.b));
                else {
                    AjouteUnique(t.aval, place(Place::Genre::MacroEtape, el.b));
                    // Kept until the whole structure is read, because the macro's entry place may
                    // only be created by a later "D" record.
                    versMacro.emplace_back(el.a, el.b);
                }
                break;
            }
            case ElementStructure::Jointe:
                // A joined place applies to every transition listed under the current entry. A '1'
                // joined place is a macro exit and also deactivates its macro-step.
                for (auto r : listees) {
                    TransitionProgramme& t = prog.transitions[r];
                    if (el.quoi == '0') {
                        AjouteUnique(t.amont, el.a);
                        AjouteUnique(t.desactive, el.a);
                    } else {
                        const auto s = place(Place::Genre::Sortie, el.a);
                        AjouteUnique(t.amont, s);
                        AjouteUnique(t.desactive, s);
                        AjouteUnique(t.desactive, place(Place::Genre::MacroEtape, el.a));
                    }
                }
                break;
            default:
                break;
            }
        },
        echec);
    // A failure at or beyond the "NR=" line means the structure ran into the counts without its
    // "Z".
    if (!ok)
        return Echec(texte, err, echec,
                     echec >= posNR ? std::string(TRONQUE) + " : la structure n'est pas terminée par « Z »"
                                    : "entrée de structure illisible");
    // The error points at p - 1, the "Z" that closed an incomplete structure.
    for (std::size_t i = 0; i < nbNA; ++i) {
        if (!etapeVue[i])
            return Echec(texte, err, p - 1,
                         "la structure ne décrit pas l'étape de rang " + std::to_string(i) + " sur "
                             + std::to_string(nbNA));
    }
    // The structure must end exactly at the newline before "NR=".
    if (p != posNR)
        return Echec(texte, err, p, "texte inattendu après la structure");
    // Activating a macro-step also activates the entry step of its expansion.
    for (const auto& [r, j] : versMacro) {
        // If no "D" record exists for that macro, the transition gains no entry place.
        const long e = prog.PlaceDe(Place::Genre::Entree, static_cast<std::uint16_t>(j));
        if (e >= 0)
            AjouteUnique(prog.transitions[r].aval, static_cast<std::uint32_t>(e));
    }

    // ---- an equation per line
    auto saut = [&](std::size_t& q) {
        // Accepts "\n" or "\r\n" and moves q just past it. Otherwise q is left unchanged.
        if (l.At(q) == '\r' && l.At(q + 1) == '\n')
            ++q;
        if (l.At(q) != '\n')
            return false;
        ++q;
        return true;
    };
    auto litEquation = [&](std::size_t& q, Equation& eq, const char* quoi) -> bool {
        // "RZ" is an always-true equation, read without the Resolveur. Otherwise products are
        // built: a first one is opened, each Ou opens another, and each term joins the last open
        // product.
        eq.position = static_cast<std::uint32_t>(q);
        if (l.Mot(q, "RZ")) {
            eq.toujoursVraie = true;
            q += 2;
            return true;
        }
        eq.produits.emplace_back();
        std::size_t ech = 0;
        const bool bon = LitUnite<EtatEquation, ElementEquation>(
            l, q, EtatEquation{},
            AlternativesEquation, FinEquation,
            [&](const ElementEquation& el) {
                if (el.genre == ElementEquation::T)
                    eq.produits.back().push_back(el.terme);
                else if (el.genre == ElementEquation::Ou)
                    eq.produits.emplace_back();
            },
            ech);
        if (!bon)
            return Echec(texte, err, ech,
                         ech >= n ? std::string(TRONQUE) : std::string(quoi) + " illisible");
        // "FR" closes the last product before "Z": drop the empty one it opens.
        if (eq.produits.size() > 1 && eq.produits.back().empty())
            eq.produits.pop_back();
        return true;
    };

    // Skips the 4 characters of "\nNR=" and every digit after them, including any beyond the five
    // read by compte.
    p = posNR + 4;
    while (Chiffre(l.At(p)) >= 0)
        ++p;
    // Each equation is preceded by its newline. The last one must end exactly where "\nNA="
    // begins.
    for (std::size_t r = 0; r < nbNR; ++r) {
        if (!saut(p))
            return Echec(texte, err, p, p >= n ? std::string(TRONQUE)
                                               : "fin de ligne attendue avant la réceptivité "
                                                     + std::to_string(r));
        if (!litEquation(p, prog.receptivites[r], "réceptivité"))
            return false;
    }
    if (p != posNA)
        return Echec(texte, err, p, "plus de réceptivités que les " + std::to_string(nbNR) + " annoncées");

    // ---- actions
    p = posNA + 4;
    while (Chiffre(l.At(p)) >= 0)
        ++p;
    // One action line per step, in step order, each preceded by a newline.
    for (std::size_t s = 0; s < nbNA; ++s) {
        if (!saut(p))
            return Echec(texte, err, p, p >= n ? std::string(TRONQUE)
                                               : "fin de ligne attendue avant les actions de l'étape de rang "
                                                     + std::to_string(s));
        // Condition ranks read since the last order. They are attached to the next order, and any
        // left when "Z" comes are dropped.
        std::vector<std::uint16_t> enAttente;
        std::size_t ech = 0;
        auto& liste = prog.actions[s];
        const bool bon = LitUnite<EtatAction, ElementAction>(
            l, p, EtatAction{}, AlternativesAction, FinAction,
            [&](const ElementAction& el) {
                if (el.z)
                    return;
                if (el.condition) {
                    enAttente.push_back(static_cast<std::uint16_t>(el.numeroCondition));
                    return;
                }
                liste.push_back(el.ordre);
                // The pending list moves into the order. clear puts the moved-from vector back
                // into a known empty state.
                liste.back().conditions = std::move(enAttente);
                enAttente.clear();
            },
            ech);
        if (!bon)
            return Echec(texte, err, ech, ech >= n ? std::string(TRONQUE) : "action illisible");
    }
    if (p != posNC)
        return Echec(texte, err, p, "plus de lignes d'actions que les " + std::to_string(nbNA) + " étapes annoncées");

    // ---- conditions
    p = posNC + 4;
    while (Chiffre(l.At(p)) >= 0)
        ++p;
    // Unlike the other sections, the condition lines start right after this newline and each ends
    // with its own newline.
    if (!saut(p))
        return Echec(texte, err, p, p >= n ? std::string(TRONQUE) : "fin de ligne attendue après « NC= »");
    for (std::size_t c = 0; c < nbNC; ++c) {
        if (!litEquation(p, prog.conditions[c], "condition"))
            return false;
        if (!saut(p))
            return Echec(texte, err, p, p >= n ? std::string(TRONQUE)
                                               : "fin de ligne attendue après la condition " + std::to_string(c));
    }

    // ---- memory sizes, card configuration, end
    {
        // The last line reads "M" bytes "W" words "B" bits, each with 2–4 digits, then the
        // configuration and "Z". The nested loops try every width combination in order, and trouve
        // keeps the first one that ends at a "Z".
        const std::size_t debut = p;
        std::vector<Champ> m, w, b;
        bool trouve = false;
        if (l.At(p) == 'M') {
            l.Champs(p + 1, 2, 4, BORNE_NUMERO, m);
            for (const Champ& cm : m) {
                if (trouve || l.At(cm.fin) != 'W')
                    continue;
                l.Champs(cm.fin + 1, 2, 4, BORNE_NUMERO, w);
                for (const Champ& cw : w) {
                    if (trouve || l.At(cw.fin) != 'B')
                        continue;
                    l.Champs(cw.fin + 1, 2, 4, BORNE_NUMERO, b);
                    for (const Champ& cb : b) {
                        if (trouve)
                            break;
                        // The card configuration: nothing, "C11" XX ["I"],
                        // or "C08" XX "C07" XX; then "Z".
                        std::size_t q = cb.fin;
                        std::uint32_t v = 0;
                        std::size_t fin = std::string_view::npos;
                        if (l.At(q) == 'Z')
                            fin = q;
                        else if (l.Mot(q, "C11") && l.Fixe(q + 3, 2, v))
                            fin = l.At(q + 5) == 'I' ? q + 6 : q + 5;
                        else if (l.Mot(q, "C08") && l.Fixe(q + 3, 2, v) && l.Mot(q + 5, "C07")
                                 && l.Fixe(q + 8, 2, v))
                            fin = q + 10;
                        // A configuration counts only when a "Z" follows it. Otherwise the next
                        // width combination is tried.
                        if (fin == std::string_view::npos || l.At(fin) != 'Z')
                            continue;
                        trouve = true;
                        prog.nbOctets = cm.valeur;
                        prog.nbMots = cw.valeur;
                        prog.nbBits = cb.valeur;
                        // Stored as raw text, without the "Z".
                        prog.configuration = std::string(texte.substr(q, fin - q));
                        p = fin + 1;
                    }
                }
            }
        }
        if (!trouve)
            return Echec(texte, err, debut, debut >= n ? std::string(TRONQUE)
                                                       : "tailles des mémoires illisibles (« M..W..B..Z » attendu)");
        // A final newline is required, and after it only spaces and line ends may remain.
        if (!saut(p))
            return Echec(texte, err, p, p >= n ? std::string(TRONQUE) : "fin de ligne attendue à la fin du programme");
        for (std::size_t q = p; q < n; ++q) {
            if (texte[q] != '\n' && texte[q] != '\r' && texte[q] != ' ')
                return Echec(texte, err, q, "texte inattendu après la fin du programme");
        }
    }

    // ---- what the records reach, and the transitions after each place
    auto etend = [](std::size_t& taille, std::size_t indice) { taille = std::max(taille, indice + 1); };
    // Sizes start from the declared byte and word counts, then grow to cover every index the
    // equations and orders use.
    prog.tailleMemoire = prog.nbOctets;
    prog.tailleMots = prog.nbMots;
    auto parcourt = [&](const Equation& eq) {
        for (const auto& produit : eq.produits) {
            for (const Terme& t : produit) {
                switch (t.genre) {
                case Terme::Genre::Entree: etend(prog.tailleEntrees, t.indice); break;
                case Terme::Genre::Bit: etend(prog.tailleMemoire, t.indice); break;
                case Terme::Genre::Memoire:
                    etend(prog.tailleMemoire, t.indice);
                    // A variable comparand's value is a memory index.
                    if (t.comparandVariable)
                        etend(prog.tailleMemoire, static_cast<std::size_t>(t.valeur));
                    break;
                case Terme::Genre::Mot: etend(prog.tailleMots, t.indice); break;
                case Terme::Genre::Analogique:
                    if (t.comparandVariable) {
                        // For index 24 a variable comparand is a word index. Otherwise it is a
                        // memory index.
                        if (t.indice == 24)
                            etend(prog.tailleMots, static_cast<std::size_t>(t.valeur));
                        else
                            etend(prog.tailleMemoire, static_cast<std::size_t>(t.valeur));
                    }
                    break;
                default: break;
                }
            }
        }
    };
    for (const auto& eq : prog.receptivites)
        parcourt(eq);
    for (const auto& eq : prog.conditions)
        parcourt(eq);
    for (const auto& liste : prog.actions) {
        for (const Ordre& o : liste) {
            switch (o.genre) {
            case Ordre::Genre::Sortie:
            case Ordre::Genre::SortieMemorisee: etend(prog.tailleSorties, o.indice); break;
            case Ordre::Genre::Bit:
            case Ordre::Genre::BitMemorise: etend(prog.tailleMemoire, o.indice); break;
            case Ordre::Genre::Memoire:
                etend(prog.tailleMemoire, o.indice);
                // With source 3, the low 16 bits of the value are used as a second index of the
                // same kind.
                if (o.source == 3)
                    etend(prog.tailleMemoire, static_cast<std::size_t>(o.valeur) & 0xFFFF);
                break;
            case Ordre::Genre::Mot:
                etend(prog.tailleMots, o.indice);
                if (o.source == 3)
                    etend(prog.tailleMots, static_cast<std::size_t>(o.valeur) & 0xFFFF);
                break;
            case Ordre::Genre::Analogique:
                // Source 1 marks a variable value, whose low 16 bits index words for index 7 and
                // memory otherwise.
                if (o.source == 1) {
                    if (o.indice == 7)
                        etend(prog.tailleMots, static_cast<std::size_t>(o.valeur) & 0xFFFF);
                    else
                        etend(prog.tailleMemoire, static_cast<std::size_t>(o.valeur) & 0xFFFF);
                }
                break;
            default: break;
            }
        }
    }
    // For each place, the transitions that have it upstream, listed in rank order.
    prog.sortantes.assign(prog.places.size(), {});
    for (std::size_t r = 0; r < prog.transitions.size(); ++r) {
        for (auto a : prog.transitions[r].amont)
            prog.sortantes[a].push_back(static_cast<std::uint32_t>(r));
    }
    return true;
}

} // namespace moteur
