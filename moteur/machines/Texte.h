#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Text helpers shared by the machine layer's reader and its part kinds
// (inside the library only).
namespace moteur {

// A key as compared: ASCII lower case, the French accented letters without
// their accents ("Durée" and "duree" are the same key), blanks trimmed.
std::string CleNormale(std::string_view cle);
// What the user wrote, quoted for a message; invalid UTF-8 is not echoed.
std::string Cite(std::string_view s);
// A decimal number with at most `decimales` decimals (point or comma),
// optional sign, scaled by 10^decimales. False when malformed or too large.
bool LitNombre(std::string_view t, int decimales, std::int64_t& v);
// Numbers separated by blanks, each with at most `decimales` decimals.
bool LitNombres(std::string_view t, int decimales, std::vector<std::int64_t>& v);
// A scaled number back to text ("4", "0.5", "-1.25").
std::string EcritNombre(std::int64_t v, int decimales);
// A scaled number for display, French style ("45,3").
std::string DecimalFr(std::int64_t v, int decimales);
// Blanks trimmed at both ends.
std::string_view Rogne(std::string_view s);

} // namespace moteur
