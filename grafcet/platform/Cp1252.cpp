/*
 * Converts text between the Windows-1252 code page and UTF-8, with bytes 0xAD, 0xAE and 0xAF kept
 * for equation codes and shown as an up arrow, a down arrow and an overline. Cp1252VersUtf8 turns
 * each byte into one character. Utf8VersCp1252 maps back and puts "?" for anything without a byte,
 * while Utf8VersCp1252Strict refuses the whole text with a French reason. Both, and Utf8Valide,
 * read UTF-8 through Decode, so they judge a broken sequence the same way.
 */
#include "platform/Cp1252.h"

#include <array>
#include <cstdio>

namespace {

// Bytes 0x80 to 0x9F of the code page; 0 where the code page has no character.
constexpr std::array<char32_t, 32> PLAGE_80 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// In 0xA0 to 0xFF every other byte equals its code point; these three are taken out of that range,
// so OctetTexte gives no byte for U+00AD to U+00AF.
constexpr unsigned char FRONT_MONTANT = 0xAD;
constexpr unsigned char FRONT_DESCENDANT = 0xAE;
constexpr unsigned char NEGATION = 0xAF;

// What each equation code shows as.
constexpr char32_t FLECHE_HAUT = 0x2191;
constexpr char32_t FLECHE_BAS = 0x2193;
constexpr char32_t SURLIGNE = 0x203E;

bool OctetDeCode(char32_t c) { return c == FRONT_MONTANT || c == FRONT_DESCENDANT || c == NEGATION; }

// The byte of a character of the code page, the codes left aside; -1 when
// it has none.
int OctetTexte(char32_t c)
{
    // For example U+00E9 gives byte 0xE9, but U+00AD is left out here and, being absent from
    // PLAGE_80, ends at -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF && !OctetDeCode(c)))
        return static_cast<int>(c);
    // A linear search of the 32 entries: U+20AC matches entry 0 and gives byte 0x80.
    for (std::size_t k = 0; k < PLAGE_80.size(); ++k) {
        if (PLAGE_80[k] != 0 && PLAGE_80[k] == c)
            return static_cast<int>(0x80 + k);
    }
    return -1;
}

// Decodes one well-formed character at `i` and moves past it. On an
// ill-formed sequence, returns nothing and moves past its longest ill-formed
// start (the lead byte and the continuation bytes that could still belong to
// it), so that one broken character counts once.
std::optional<char32_t> Decode(std::string_view s, std::size_t& i)
{
    const auto o = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = o(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    std::size_t n;
    char32_t c;
    char32_t minimum;
    // The lead byte gives the count of continuation bytes; the minimum refuses overlong forms, so
    // C0 80 decodes to 0, below 0x80, and is refused.
    if ((b0 & 0xE0) == 0xC0) {
        n = 1, c = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 2, c = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 3, c = b0 & 0x07, minimum = 0x10000;
    } else {
        // A lone continuation byte, or a lead byte of 0xF8 or above, is skipped alone.
        ++i;
        return std::nullopt;
    }
    std::size_t k = 1;
    // The loop stops at the first byte that is not a continuation: for E9 41, only E9 is skipped
    // and 'A' is read next.
    for (; k <= n && i + k < s.size() && (o(i + k) & 0xC0) == 0x80; ++k)
        c = (c << 6) | (o(i + k) & 0x3F);
    const bool complet = k == n + 1;
    i += k;
    // Surrogates are refused, so ED A0 80, which decodes to U+D800, fails.
    if (!complet || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    return c;
}

std::string Point(char32_t c)
{
    char texte[16];
    std::snprintf(texte, sizeof texte, "U+%04X", static_cast<unsigned>(c));
    return texte;
}

// Three bytes at most are enough: every character passed here is below U+10000 (the byte values,
// PLAGE_80, the arrows, the overline, U+FFFD).
void AjouteUtf8(std::string& s, char32_t c)
{
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string Cp1252VersUtf8(std::string_view octets)
{
    std::string s;
    s.reserve(octets.size());
    for (const char b : octets) {
        const auto o = static_cast<unsigned char>(b);
        char32_t c = o;
        // The holes of PLAGE_80 become U+FFFD, which Utf8VersCp1252 turns into "?", so byte 0x81
        // does not come back.
        if (o == FRONT_MONTANT)
            c = FLECHE_HAUT;
        else if (o == FRONT_DESCENDANT)
            c = FLECHE_BAS;
        else if (o == NEGATION)
            c = SURLIGNE;
        else if (o >= 0x80 && o < 0xA0)
            c = PLAGE_80[o - 0x80] != 0 ? PLAGE_80[o - 0x80] : 0xFFFD;
        AjouteUtf8(s, c);
    }
    return s;
}

bool Utf8VersCp1252(std::string_view utf8, std::string& octets)
{
    octets.clear();
    octets.reserve(utf8.size());
    bool tout = true;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = Decode(utf8, i);
        int o = -1;
        if (c) {
            if (*c == FLECHE_HAUT)
                o = FRONT_MONTANT;
            else if (*c == FLECHE_BAS)
                o = FRONT_DESCENDANT;
            else if (*c == SURLIGNE)
                o = NEGATION;
            else
                o = OctetTexte(*c);
        }
        // The output keeps its full length either way; only the return value tells the caller that
        // something was replaced.
        if (o < 0) {
            octets += '?';
            tout = false;
        } else {
            octets += static_cast<char>(o);
        }
    }
    return tout;
}

std::optional<std::string> Utf8VersCp1252Strict(std::string_view utf8, std::string& raison)
{
    std::string sortie;
    sortie.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = Decode(utf8, i);
        if (!c) {
            raison = "texte qui n'est pas de l'UTF-8 valide";
            return std::nullopt;
        }
        // Tab, newline and DEL are refused here, although the lenient conversion keeps them as
        // they are.
        if (*c < 0x20 || *c == 0x7F || (*c >= 0x80 && *c < 0xA0)) {
            raison = "caractère de contrôle " + Point(*c) + " interdit";
            return std::nullopt;
        }
        // This check comes before OctetTexte only to give a precise reason; the arrows and the
        // overline are not mapped back here and are refused as absent.
        if (OctetDeCode(*c)) {
            raison = "caractère " + Point(*c) + " interdit : son octet est réservé aux fronts et à la négation";
            return std::nullopt;
        }
        const int o = OctetTexte(*c);
        if (o < 0) {
            raison = "caractère " + Point(*c) + " absent de la page de code Windows-1252";
            return std::nullopt;
        }
        sortie += static_cast<char>(o);
    }
    return sortie;
}

bool Utf8Valide(std::string_view texte)
{
    std::size_t i = 0;
    while (i < texte.size()) {
        if (!Decode(texte, i))
            return false;
    }
    return true;
}
