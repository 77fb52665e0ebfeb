#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Programme.h"
#include "moteur_export.h"

class Grafcet;
class POpera;

namespace moteur {

class Moteur;

// A signal of the operative part as the run sees it: where the engine reads
// or writes it.
struct Signal {
    enum class Genre : std::uint8_t { EntreeLogique, SortieLogique, EntreeAnalogique, SortieAnalogique };
    Genre genre = Genre::EntreeLogique;
    std::string label;       // bytes of the operative part (Windows-1252)
    std::string designation; // likewise
    std::uint16_t port = 0;  // port byte, or analog channel (CANAL_UNIQUE for cards without channels)
    std::uint8_t masque = 0;
};

// The logical and analog signals of an operative part: its logical inputs,
// then its logical outputs, analog inputs and analog outputs, each group in
// the order of its file.
struct MOTEUR_EXPORT Brochage {
    std::vector<Signal> signaux;

    // The signal of that label (exact bytes); null when none.
    const Signal* Cherche(const std::string& label) const;
    // The label of the input or output bit at (port, mask), or empty.
    std::string LabelEntree(std::uint16_t port, std::uint8_t masque) const;
    std::string LabelSortie(std::uint16_t port, std::uint8_t masque) const;
    std::string LabelAnalogique(std::uint16_t canal, bool sortie) const;

    // Value of a signal in the engine (0 or 1 for logical signals).
    std::int32_t Valeur(const Moteur& m, const Signal& s) const;
    // Sets an input signal; outputs are left alone.
    void Ecrit(Moteur& m, const Signal& s, std::int32_t valeur) const;
};

// The signals of an operative part. Cards 1 and 16 number their analog
// channels; on the others the analog records name none, so every analog
// signal maps to CANAL_UNIQUE.
MOTEUR_EXPORT Brochage BrochageDe(const POpera& pop);

// The number of each step, by rank, as the chart gives it.
MOTEUR_EXPORT std::vector<int> NumerosEtapes(const Grafcet& g);

// The state vector that Grafcet::SetEtat reads: the steps by rank, then the
// macro exits, entries and macro-steps, each by number, for as many numbers
// as the chart has macro-steps.
MOTEUR_EXPORT std::vector<char> EtatsGrafcet(const Moteur& m, const Grafcet& g);

} // namespace moteur
