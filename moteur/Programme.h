#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "moteur_export.h"

// The program text that generation produces, read into a form the run engine
// executes. The engine runs this text, not the chart: what runs is exactly
// what was generated.
namespace moteur {

// Comparison codes of the analog, memory and word terms.
enum class Operateur : std::uint8_t {
    Egal = 0,
    Different = 1,
    Superieur = 2,
    Inferieur = 3,
    SuperieurOuEgal = 4,
    InferieurOuEgal = 5,
};

// What follows a term's code: nothing, a negation, a rising or a falling edge.
enum class Prefixe : std::uint8_t { Aucun, Negation, FrontMontant, FrontDescendant };

// The analog channel of the records that name none ("V"): cards without
// numbered channels have a single analog input and a single analog output.
constexpr std::uint16_t CANAL_UNIQUE = 256;

// One term of a receptivity or of an action condition.
struct Terme {
    enum class Genre : std::uint8_t {
        Entree,        // "L": a bit of an input port
        Bit,           // "B": a memory bit
        Etape,         // "Y": the activity of a step (by rank)
        Temporisation, // "U": a step timer (rank, delay in seconds)
        Analogique,    // "V" (channel CANAL_UNIQUE) or "H" (numbered channel)
        Memoire,       // "M": a memory byte compared
        Mot,           // "W": a memory word compared
        SansCode,      // a term the compiler gave no code: always true
    };
    Genre genre = Genre::SansCode;
    Prefixe prefixe = Prefixe::Aucun;
    Operateur op = Operateur::Egal;
    // The comparand is a memory byte (or, on channel 24 of cards 1 and 16, a
    // word) whose number is `valeur`, rather than the constant `valeur`.
    bool comparandVariable = false;
    std::uint16_t indice = 0;   // port, byte, step rank, channel, memory or word number
    std::uint8_t masque = 0;    // bit of the port or byte
    std::int32_t valeur = 0;    // comparand, or the timer's delay in seconds
    std::uint32_t position = 0; // offset of the term's code in the program text
    std::uint32_t longueur = 0; // length of that code
};

// A receptivity or a condition: an OR of ANDs of terms, read left to right.
struct Equation {
    bool toujoursVraie = false; // "RZ"
    std::vector<std::vector<Terme>> produits;
    std::uint32_t position = 0;
};

// One action record of a step.
struct Ordre {
    enum class Genre : std::uint8_t {
        Sortie,          // "E": output bit, continuous
        SortieMemorisee, // "EB": output bit set to a value on activation
        Bit,             // "B": memory bit, continuous
        BitMemorise,     // "BB": memory bit set to a value on activation
        Memoire,         // "M": memory byte assigned on activation
        Mot,             // "W": memory word assigned on activation
        Analogique,      // "V" or "H": analog output set on activation
        Fonction,        // "F": carriage function, a command to the operative part
        Consigne,        // "D": position set-point, a command to the operative part
    };
    Genre genre = Genre::Sortie;
    std::uint16_t indice = 0;  // port, byte, memory or word number, channel, function code, set-point
    std::uint8_t masque = 0;
    // Memoire, Mot: 0 "=", 1 "+", 2 "-" the constant, 3 "=" the memory (word)
    // numbered `valeur`. Analogique: 1 the memory (word on channel 7) numbered
    // `valeur`, 0 the constant. Fonction: the source digit of codes 0 to 7,
    // the parameter p of codes 9 to 13.
    std::uint8_t source = 0;
    std::uint8_t nature = 0;   // Fonction 10 to 13: nature of the variable named
    std::uint8_t masqueVariable = 0; // Fonction 9: mask of the input named
    std::int32_t valeur = 0;   // value, constant, memory number, set-point counts
    std::string texte;         // Fonction 8: the 8-character message
    // Conditions ("C" XX) that gate the record; all of them must hold.
    std::vector<std::uint16_t> conditions;
    std::uint32_t position = 0;
    std::uint32_t longueur = 0;

    // Continuous records hold while their step is active; the others act
    // once, when their step is activated.
    bool Continu() const { return genre == Genre::Sortie || genre == Genre::Bit; }
};

// A place of the situation: a step, a macro-step, a macro entry or a macro exit.
struct Place {
    enum class Genre : std::uint8_t { Etape, MacroEtape, Entree, Sortie };
    Genre genre = Genre::Etape;
    std::uint16_t numero = 0; // step rank, or the macro number
    bool initiale = false;
};

struct TransitionProgramme {
    std::vector<std::uint32_t> amont;     // places that must all be active
    std::vector<std::uint32_t> desactive; // places left when it fires
    std::vector<std::uint32_t> aval;      // places entered when it fires
};

struct MOTEUR_EXPORT Programme {
    // Steps first, by rank (place index = step rank), then the macro-steps,
    // macro entries and macro exits in the order the text first names them.
    std::vector<Place> places;
    std::size_t nbEtapes = 0;
    std::vector<TransitionProgramme> transitions; // by rank
    std::vector<Equation> receptivites;           // by transition rank
    std::vector<std::vector<Ordre>> actions;      // by step rank
    std::vector<Equation> conditions;             // by condition number
    // Per place, the transitions downstream of it, so that a scan looks only
    // at what the active places can fire.
    std::vector<std::vector<std::uint32_t>> sortantes;
    // The memory sizes line ("M" XX "W" XX "B" XX) and the card configuration
    // that follows it, as written.
    unsigned nbOctets = 0, nbMots = 0, nbBits = 0;
    std::string configuration;
    // Sizes of the areas the records reach (one past the largest index).
    std::size_t tailleEntrees = 0, tailleSorties = 0, tailleMemoire = 0, tailleMots = 0;
    std::size_t tailleAnalogiques = CANAL_UNIQUE + 1;

    // The place of a macro-step, entry or exit numbered n; -1 when none.
    long PlaceDe(Place::Genre genre, std::uint16_t numero) const;
};

struct ErreurLecture {
    std::size_t position = 0; // offset in the text
    std::size_t ligne = 1;    // from 1
    std::size_t colonne = 1;  // from 1
    std::string message;      // French, without the position
};

// "ligne L, colonne C : message".
MOTEUR_EXPORT std::string TexteErreur(const ErreurLecture& e);

// Reads a program text. False, with the first fault and its position, when
// the text is malformed or truncated; it never reads outside the text.
MOTEUR_EXPORT bool LitProgramme(std::string_view texte, Programme& programme, ErreurLecture& erreur);

} // namespace moteur
