// The one codec between the product's Windows-1252 texts and UTF-8: the
// lenient direction for what users type, the strict one for data sources.
#include <gtest/gtest.h>

#include <string>

#include "platform/Cp1252.h"

// Every byte value goes to UTF-8 and back. The five bytes Windows-1252 leaves unassigned come back
// as a single "?", and the conversion reports false; every other byte comes back unchanged.
TEST(Codec, EveryAssignedByteComesBackUnchanged)
{
    for (int b = 0; b < 256; ++b) {
        const std::string octet(1, static_cast<char>(b));
        const bool libre = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        std::string retour;
        // The result says whether every character fitted, and streaming b names the failing byte.
        EXPECT_EQ(Utf8VersCp1252(Cp1252VersUtf8(octet), retour), !libre) << b;
        EXPECT_EQ(retour, libre ? "?" : octet) << b;
    }
}

TEST(Codec, TypedTextBecomesBytesAndWhatDoesNotFitOneQuestionMarkEach)
{
    // Each case gives the UTF-8 input, the exact bytes expected and whether everything fitted.
    struct Cas {
        const char* nom;
        std::string utf8;
        std::string octets;
        bool tout;
    };
    const Cas cas[] = {
        {"accents and euro", "été €", "\xE9t\xE9 \x80", true},
        {"arrows and overline are the equation codes", "↑a.↓b.‾c", "\xAD" "a.\xAE" "b.\xAF" "c", true},
        {"line breaks of a comment are kept", "a\nb\tc", "a\nb\tc", true},
        {"soft hyphen, registered sign, macron: their bytes are codes", "\xC2\xAD®¯", "???", false},
        {"no byte in the code page", "日本", "??", false},
        {"C1 control", "\xC2\x85", "?", false},
        {"cut sequence at the end", "ab\xE2\x82", "ab?", false},
        {"cut sequence before a letter", "\xE2\x82z", "?z", false},
        {"lone continuation bytes", "\x80\x80", "??", false},
        {"overlong slash is no slash", "\xC0\xAF", "?", false},
        {"surrogate", "\xED\xA0\x80", "?", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "?", false},
        {"four-byte character", "😀", "?", false},
    };
    for (const auto& c : cas) {
        // Seeded with "reste", so the expected bytes prove the output is replaced, not appended
        // to.
        std::string octets = "reste";
        EXPECT_EQ(Utf8VersCp1252(c.utf8, octets), c.tout) << c.nom;
        EXPECT_EQ(octets, c.octets) << c.nom;
    }
}

TEST(Codec, StrictConversionRefusesWhatTheLenientOneWouldReplace)
{
    // Each refused input is paired with a fragment of the reason expected.
    struct Cas {
        const char* utf8;
        const char* raison; // a part of the reason given
    };
    const Cas refuses[] = {
        {"↑", "U+2191 absent de la page de code"}, // a data text holds no equation code
        {"‾", "U+203E absent"},
        {"\xC2\xAD", "U+00AD interdit"},
        {"a\tb", "contrôle U+0009"},
        {"\xC2\x85", "contrôle U+0085"},
        {"\xC0\xAF", "UTF-8 valide"},
        {"\xE2\x82", "UTF-8 valide"},
    };
    for (const auto& c : refuses) {
        std::string raison;
        EXPECT_FALSE(Utf8VersCp1252Strict(c.utf8, raison)) << c.utf8;
        // Only a fragment is matched, so the wording around it can change without breaking the
        // test.
        EXPECT_NE(raison.find(c.raison), std::string::npos) << c.utf8 << " : " << raison;
    }
    std::string raison;
    // An accent, a dash and the euro all fit the code page, so the strict conversion returns its
    // bytes.
    const auto octets = Utf8VersCp1252Strict("Chariot à gauche — 5 €", raison);
    ASSERT_TRUE(octets) << raison;
    EXPECT_EQ(*octets, "Chariot \xE0 gauche \x97 5 \x80");
}

TEST(Codec, WellFormedUtf8)
{
    EXPECT_TRUE(Utf8Valide(""));
    EXPECT_TRUE(Utf8Valide("été ↑ 😀"));
    // The cases are a cut sequence, an overlong form, a surrogate, a value beyond U+10FFFF, a byte
    // never valid and a stray continuation byte.
    for (const char* mauvais : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", "a\x80"})
        EXPECT_FALSE(Utf8Valide(mauvais)) << mauvais;
}
