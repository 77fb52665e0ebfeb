#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "moteur_export.h"

// A scenario: the input changes of a run with their times, as a teacher
// writes them or as the run window records them.
//
// File format (UTF-8; "#" starts a comment; blank lines are ignored), one
// event a line:
//   TIME NAME=VALUE   TIME in seconds (a decimal point allowed, at most three
//                     decimals, never decreasing), NAME an input label,
//                     VALUE a decimal integer
//   TIME fin          ends the run at that time
//   TIME force NAME=VALUE  forces an input the machine writes (a fault
//                     injected on a sensor) until released
//   TIME libere NAME  releases that forcing
namespace moteur {

struct Evenement {
    // Valeur: NAME=VALUE; Force / Libere: the forcing lines. `fin` is kept
    // for the end line, whose genre stays Valeur. (Last, so that the
    // aggregate initialisations of the fields above keep their meaning.)
    enum class Genre : std::uint8_t { Valeur, Force, Libere };
    std::int64_t temps = 0; // milliseconds
    bool fin = false;
    std::string nom;        // UTF-8, as written
    std::int32_t valeur = 0;
    std::size_t ligne = 0;  // from 1
    Genre genre = Genre::Valeur;
};

struct Scenario {
    std::vector<Evenement> evenements;
};

// The largest scenario file read: far more than any run a class makes.
inline constexpr std::size_t TAILLE_MAX_SCENARIO = 16 * 1024 * 1024;
inline constexpr const char* SCENARIO_TROP_GRAND = "scénario trop grand (16 Mo au plus)";

// Reads a scenario text. False with "ligne N : reason" (French) in `erreur`
// and the line number in `ligneErreur` when a line cannot be used. Names are
// not checked against an operative part here.
MOTEUR_EXPORT bool LitScenario(const std::string& texte, Scenario& s, std::string& erreur, std::size_t& ligneErreur);

// One TIME of the format above, in milliseconds; false with the French
// reason ("temps « 2,5 » invalide : le séparateur décimal est le point...").
MOTEUR_EXPORT bool LitTemps(std::string_view t, std::int64_t& ms, std::string& raison);

// Writes a scenario in the format above, times with three decimals.
MOTEUR_EXPORT std::string EcritScenario(const Scenario& s, const std::string& entete = std::string());

} // namespace moteur
