#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Brochage.h"
#include "machines/Piece.h"
#include "moteur_export.h"

// A machine: the virtual operative part that comes alive in a run, assembled
// from parts read from a description file (data/machines/*.txt, or the
// user's own in the "machines" folder of their data directory).
//
// Description file (UTF-8; "#" starts a comment; blank lines ignored):
//   partie = Chariot            the operative part it animates, by name
//   image  = 400 200            picture size (width height), picture units
//   [chariot chariot]           a part: [kind name]
//   avance  = AVANCE            a signal slot bound to a label of the part
//   duree   = 4                 a parameter (seconds, decimals allowed)
//   place   = 40 100 320 40     its rectangle: x y width height
//   texte   = Chariot           its display text
// Keys may be written with or without accents ("durée" = "duree").
// The help page "Machines de simulation" documents the keys of every kind.
namespace moteur {

struct MOTEUR_EXPORT ErreurMachine {
    std::size_t ligne = 0;  // from 1; 0 for an error not tied to a line
    std::string message;    // French, UTF-8, without the line
    // "ligne N : message" (or just the message when ligne is 0).
    std::string Texte() const;
};

class MOTEUR_EXPORT Machine {
public:
    Machine();
    ~Machine();
    Machine(Machine&&) noexcept;
    Machine& operator=(Machine&&) noexcept;

    // Reads a description. Every bound label must be a signal of `brochage`
    // of the direction and nature the slot needs (sensors, buttons and
    // switches: inputs; lamps and actuators: outputs). Null with the error in
    // `erreur` for a damaged file, an unknown kind, key or part, a bad value,
    // a label the operative part does not have or of the wrong direction or
    // nature, a label written by two parts. Never throws.
    // The machine returned is in its start state (Reinitialise done).
    static std::unique_ptr<Machine> Lit(const std::string& texte, const Brochage& brochage, ErreurMachine& erreur);

    // The operative part's name, as written (UTF-8), and its bytes.
    const std::string& Partie() const { return partie; }
    std::string PartieOctets() const;
    double Largeur() const { return largeur; }
    double Hauteur() const { return hauteur; }

    std::size_t NbPieces() const { return pieces.size(); }
    Piece& LaPiece(std::size_t i) { return *pieces[i]; }
    const Piece& LaPiece(std::size_t i) const { return *pieces[i]; }
    // The part of that name, or null.
    Piece* Cherche(const std::string& nom);
    const Piece* Cherche(const std::string& nom) const;

    // The slot bound to that label (bytes), with its part; null when none.
    struct Liaison {
        Piece* piece = nullptr;
        SignalPiece* signal = nullptr;
    };
    Liaison SignalDe(const std::string& label);

    // Every part back to its start state, faults cleared, forcing released.
    void Reinitialise();

    // Fault messages of the parts ("perceuse : foret cassé..."), UTF-8.
    std::vector<std::string> Defauts() const;

private:
    std::string partie;
    double largeur = 400, hauteur = 300;
    std::vector<std::unique_ptr<Piece>> pieces;
};

// Where the machines are: the folder "machines" of each data directory.
// Finds the description whose "partie" line names that operative part
// (bytes, as in the diagram). The folders are searched in the order given
// (put the user's data directory first: the user's file wins). Empty when
// none. Unreadable or damaged files are skipped here (they fail when read).
MOTEUR_EXPORT std::string CheminMachine(const std::string& partieOctets, const std::vector<std::string>& dossiersDonnees);

// The operative part a description names on its "partie" line (UTF-8, as
// written), without reading the rest; empty when none.
MOTEUR_EXPORT std::string PartieDecrite(const std::string& texte);

// The largest machine file read.
inline constexpr std::size_t TAILLE_MAX_MACHINE = 4 * 1024 * 1024;

// Reads the whole file (binary); false when it cannot be read, with errno
// set, and *raison (if given) saying why in French: a file that is not a
// regular file (a device, a pipe) or is larger than TAILLE_MAX_MACHINE is
// refused before anything is read.
MOTEUR_EXPORT bool LitFichierMachine(const std::string& chemin, std::string& texte, std::string* raison = nullptr);

} // namespace moteur
