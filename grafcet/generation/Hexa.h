#pragma once

#include <cstdio>
#include <string>

// The number fields of the program text: upper-case hexadecimal, at least
// as many digits as the field, more when the value needs them; a negative
// value prints its 32-bit two's complement (eight digits).
namespace hexa {

inline std::string Champ(int v, int chiffres)
{
    char texte[16];
    std::snprintf(texte, sizeof texte, "%*.*X", chiffres, chiffres, static_cast<unsigned>(v));
    return texte;
}

inline std::string X1(int v) { return Champ(v, 1); }
inline std::string X2(int v) { return Champ(v, 2); }
inline std::string X4(int v) { return Champ(v, 4); }
inline std::string X8(int v) { return Champ(v, 8); }

// Reads a number the way "%d" (base 10) or "%x" (base 16) does: leading
// blanks, an optional sign, then digits. False when there is no digit.
// What does not fit 32 bits keeps its low bits.
bool Lit(const std::string& texte, int base, int& out);

// The same, the number read whole: beyond 64 bits it stays at the largest
// (or smallest), so that a range check refuses it rather than taking its
// low bits for another number.
bool LitEntier(const std::string& texte, int base, long long& out);

} // namespace hexa
