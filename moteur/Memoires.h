#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "moteur_export.h"

namespace moteur {

class Moteur;
struct Programme;

// A memory of the program as a run shows it: a byte (mN), a bit (bN, the bit
// N % 8 of byte N / 8) or a word (wN).
struct MOTEUR_EXPORT CaseMemoire {
    enum class Genre : std::uint8_t { Octet, Bit, Mot };
    Genre genre = Genre::Octet;
    std::uint16_t indice = 0; // the byte of a bit
    std::uint8_t masque = 0;  // bits only
    // "m3", "b10", "w2".
    std::string Nom() const;
    // Its value now (a bit: 0 or 1).
    std::int32_t Valeur(const Moteur& m) const;
};

// The memories the program reads or writes (receptivities, conditions and
// actions), the bytes first, then the bits, then the words, each kind in
// increasing number.
MOTEUR_EXPORT std::vector<CaseMemoire> CasesMemoire(const Programme& p);

} // namespace moteur
