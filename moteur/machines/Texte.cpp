/*
 * Helpers for the part reader and part kinds: trimming blanks, turning keys into one comparable
 * form, quoting user text for French messages, and converting decimal text to and from integers
 * scaled by 10^decimales. LitNombre and LitNombres read the scaled values; EcritNombre and
 * DecimalFr both split a value through Parties and differ only in the separator and in dropping
 * trailing zeros.
 */
#include "machines/Texte.h"

#include <cstdlib>
#include <utility>

#include "platform/Cp1252.h"

namespace moteur {

namespace {
// A newline is not a blank here, so Rogne keeps it and LitNombres rejects a token that contains
// one.
bool Blanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
} // namespace

std::string_view Rogne(std::string_view s)
{
    while (!s.empty() && Blanc(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && Blanc(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string CleNormale(std::string_view cle)
{
    cle = Rogne(cle);
    static const struct {
        const char* utf8;
        char ascii;
    } accents[] = {
        {"é", 'e'}, {"è", 'e'}, {"ê", 'e'}, {"ë", 'e'}, {"É", 'e'}, {"È", 'e'}, {"Ê", 'e'},
        {"à", 'a'}, {"â", 'a'}, {"À", 'a'}, {"Â", 'a'}, {"ç", 'c'}, {"Ç", 'c'}, {"î", 'i'},
        {"ï", 'i'}, {"Î", 'i'}, {"ô", 'o'}, {"Ô", 'o'}, {"û", 'u'}, {"ù", 'u'}, {"ü", 'u'},
        {"Û", 'u'}, {"Ù", 'u'},
    };
    std::string r;
    r.reserve(cle.size());
    // ASCII bytes are lowered one at a time. Other bytes are matched against the table of UTF-8
    // accented letters, so "Durée" becomes "duree". A byte that matches no entry is copied
    // unchanged.
    for (std::size_t i = 0; i < cle.size();) {
        const unsigned char c = static_cast<unsigned char>(cle[i]);
        if (c < 0x80) {
            r += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
            ++i;
            continue;
        }
        bool trouve = false;
        for (const auto& a : accents) {
            const std::string_view u(a.utf8);
            // substr stops at the end of the key, so a sequence cut short at the end matches no
            // entry and its bytes are copied as they are.
            if (cle.substr(i, u.size()) == u) {
                r += a.ascii;
                i += u.size();
                trouve = true;
                break;
            }
        }
        if (!trouve) {
            r += static_cast<char>(c);
            ++i;
        }
    }
    return r;
}

std::string Cite(std::string_view s)
{
    if (!Utf8Valide(s))
        return "« (octets non UTF-8) »";
    // Text longer than 60 bytes is cut to its first 60 bytes and ends with an ellipsis.
    if (s.size() > 60)
        return "« " + std::string(s.substr(0, 60)) + "… »";
    return "« " + std::string(s) + " »";
}

bool LitNombre(std::string_view t, int decimales, std::int64_t& v)
{
    t = Rogne(t);
    bool negatif = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        negatif = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty())
        return false;
    std::int64_t x = 0;
    int apres = -1; // decimals read, -1 before the separator
    bool chiffre = false;
    for (char c : t) {
        if (c == '.' || c == ',') {
            if (apres >= 0)
                return false;
            apres = 0;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        // Example: "2,5" with decimales 3 gives x = 25 with apres = 1. The loop below then scales
        // it twice to 2500. "1.2345" is refused at its fourth decimal.
        if (apres >= 0 && ++apres > decimales)
            return false;
        x = x * 10 + (c - '0');
        chiffre = true;
        // The digits read are kept at or below 10^15 before scaling.
        if (x > 1'000'000'000'000'000LL / 1000)
            return false;
    }
    // Refuses a sign alone, a separator alone, and a trailing separator such as "5.".
    if (!chiffre || apres == 0)
        return false;
    for (int k = apres < 0 ? 0 : apres; k < decimales; ++k)
        x *= 10;
    v = negatif ? -x : x;
    return true;
}

bool LitNombres(std::string_view t, int decimales, std::vector<std::int64_t>& v)
{
    // If a token fails, v keeps the numbers read before it. An empty or blank text also gives
    // false.
    v.clear();
    t = Rogne(t);
    while (!t.empty()) {
        std::size_t fin = 0;
        while (fin < t.size() && !Blanc(t[fin]))
            ++fin;
        std::int64_t x = 0;
        if (!LitNombre(t.substr(0, fin), decimales, x))
            return false;
        v.push_back(x);
        t = Rogne(t.substr(fin));
    }
    return !v.empty();
}

namespace {

// A scaled number: its integer part and its `decimales` decimals, all kept.
std::pair<std::string, std::string> Parties(std::int64_t v, int decimales)
{
    std::uint64_t d = 1;
    for (int k = 0; k < decimales; ++k)
        d *= 10;
    const bool negatif = v < 0;
    // Negating in unsigned arithmetic stays defined even for the most negative int64.
    const std::uint64_t a = negatif ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    std::string f = decimales > 0 ? std::to_string(a % d) : std::string();
    // Example: v = 5 with decimales 3 gives "5", padded to "005", with integer part "0".
    f.insert(0, static_cast<std::size_t>(decimales) - f.size(), '0');
    return {(negatif ? "-" : "") + std::to_string(a / d), f};
}

} // namespace

// Trailing zeros go: 500 with decimales 3 gives "0.5", and 4000 gives "4".
std::string EcritNombre(std::int64_t v, int decimales)
{
    auto [entier, f] = Parties(v, decimales);
    while (!f.empty() && f.back() == '0')
        f.pop_back();
    return f.empty() ? entier : entier + "." + f;
}

// Every decimal is kept: 453 with decimales 1 gives "45,3", and 4000 with decimales 3 gives
// "4,000".
std::string DecimalFr(std::int64_t v, int decimales)
{
    const auto [entier, f] = Parties(v, decimales);
    return f.empty() ? entier : entier + "," + f;
}

} // namespace moteur
