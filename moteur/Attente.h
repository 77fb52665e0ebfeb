#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "moteur_export.h"

namespace moteur {

class Moteur;
struct Brochage;
struct Terme;

// "What the chart is waiting for": every enabled transition with its
// receptivity, each term written as the student wrote it and its current
// value, so that a false term shows at once why nothing moves.
struct TermeExplique {
    std::string texte; // UTF-8, e.g. "↑dcy", "¬a1", "t/x5/3", "M2>=5"
    std::string detail; // UTF-8, current values when they help, e.g. "1,2 s sur 3 s", "M2 = 3"
    bool vrai = false;
};

struct Attente {
    std::uint32_t transition = 0; // rank
    bool franchissable = false;
    bool toujoursVraie = false;
    // OR of ANDs, as in the receptivity.
    std::vector<std::vector<TermeExplique>> produits;
};

// The enabled transitions of the current situation, by rank. Labels come from
// the binding; step numbers from `numeros` (step rank to number; rank itself
// when missing).
MOTEUR_EXPORT std::vector<Attente> CeQueLeGrafcetAttend(const Moteur& m, const Brochage& b,
                                                        const std::vector<int>& numeros);

// One term as the student wrote it (UTF-8).
MOTEUR_EXPORT std::string TexteTerme(const Terme& t, const Brochage& b, const std::vector<int>& numeros);

// A duration in seconds the French way, one decimal: 2400 -> "2,4 s".
MOTEUR_EXPORT std::string TexteSecondes(std::int64_t ms);

// The whole receptivity on one line, "+" between products and "." between
// terms, false terms unmarked (UTF-8).
MOTEUR_EXPORT std::string TexteAttente(const Attente& a);

} // namespace moteur
