#pragma once

#include <optional>
#include <string>
#include <string_view>

// The one codec between the product's texts and UTF-8. Texts are held as
// bytes of the single-byte code page (Windows-1252); the bytes 0xAD, 0xAE and
// 0xAF are the rising-edge, falling-edge and negation codes of equations.
//
// For display the codes, which would show as a soft hyphen, a registered sign
// and a macron, become visible arrows and an overline: 0xAD U+2191, 0xAE
// U+2193, 0xAF U+203E. The conversion back maps them to the codes again.
std::string Cp1252VersUtf8(std::string_view octets);

// What a user typed, back to bytes. Characters with no Windows-1252 byte,
// the three characters whose bytes are the codes (U+00AD, U+00AE, U+00AF) and
// every ill-formed UTF-8 sequence become "?"; returns whether all fitted.
bool Utf8VersCp1252(std::string_view utf8, std::string& octets);

// The strict conversion, for the readable data sources, where a text that
// does not fit is an error and never a "?". Refuses, with the reason in
// French in `raison`: ill-formed UTF-8 (overlong forms and surrogates
// included), control characters, characters that have no byte in the code
// page (the arrows and the overline among them: a data text holds no
// equation code), and U+00AD, U+00AE, U+00AF, whose bytes are the codes.
std::optional<std::string> Utf8VersCp1252Strict(std::string_view utf8, std::string& raison);

// Whether a text is well-formed UTF-8 (no overlong form, no surrogate,
// nothing beyond U+10FFFF).
bool Utf8Valide(std::string_view texte);
