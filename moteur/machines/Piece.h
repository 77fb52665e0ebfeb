#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <initializer_list>
#include <string>
#include <vector>

#include "Moteur.h"
#include "moteur_export.h"

// The parts of a virtual operative part (a "machine"): cylinders, a cart, a
// tank, push buttons... Each part reads the chart's outputs bound to it,
// advances its own state in simulated time and gives the values of its
// sensors, which the coupling (Couplage.h) writes back as the engine's inputs.
//
// Time is in whole milliseconds and the physics of every part kind uses
// integer (or exactly representable) arithmetic, so that a run is
// deterministic to the millisecond: the same scenario gives the same trace.
//
// Texts: labels are bytes of the operative part (Windows-1252), like
// Brochage; names, display texts and fault messages are UTF-8, as written in
// the description file or built in French by the part.
namespace moteur {

class Machine;
class Piece;

// What a signal of a part is for, seen from the machine.
enum class Role : std::uint8_t {
    Capteur,     // written by the part's physics into an engine input
    Bouton,      // an engine input a person presses (true while pressed)
    Commutateur, // an engine input a person switches (stays where it is put)
    Voyant,      // an engine output the part shows (a lamp)
    Actionneur,  // an engine output that drives the part (valve, motor...)
};

// Which signals of the operative part a slot accepts.
enum class NatureSignal : std::uint8_t { Logique, Analogique, LogiqueOuAnalogique };

// A point or a rectangle in picture units (see Machine::Largeur/Hauteur).
struct Point {
    double x = 0, y = 0;
};
struct Rectangle {
    double x = 0, y = 0, largeur = 0, hauteur = 0;
};

// One signal slot of a part, bound (or not) to a label of the operative part.
struct SignalPiece {
    std::string cle;        // the part's key for it in the file ("avant", "arriere"...)
    Role role = Role::Capteur;
    NatureSignal nature = NatureSignal::Logique;
    std::string label;      // bytes of the operative part; empty when the slot is not bound
    bool analogique = false; // the bound signal is analog
    // The value the part gives (sensors) or sees (actuators, lamps, buttons,
    // switches): 0 or 1 for logical signals.
    std::int32_t valeur = 0;
    // A sensor, button or switch forced by Couplage::Force: the forced value
    // wins over the part's own.
    bool force = false;
    std::int32_t valeurForcee = 0;
    // Where the sensor, button or lamp is drawn, in picture units.
    Point position;

    bool Lie() const { return !label.empty(); }
    bool Entree() const { return role == Role::Capteur || role == Role::Bouton || role == Role::Commutateur; }
    // What the engine reads: the forced value when forced.
    std::int32_t Effective() const { return force ? valeurForcee : valeur; }
};

// A position of a moving member of a part, normalized 0..1 (0 = its rest or
// rear end). `actionneur`: shown on the displacement-step diagram.
struct Position {
    std::string nom; // UTF-8 ("chariot", "broche", "étau"...)
    double valeur = 0;
    bool actionneur = true;
};

// A named quantity for display: level, temperature, speed, torque, power...
struct Grandeur {
    std::string nom;   // UTF-8 ("niveau", "température"...)
    double valeur = 0;
    std::string unite; // UTF-8 ("L", "°C", "tr/min", "W", "%"...)
};

// A part. A kind derives from it, declares its parameters and signal slots in
// its constructor (Declare...), and implements the physics.
//
// The coupling drives every part the same way, for each stretch of time:
//   1. the values of actuator and lamp slots are set from the engine's
//      outputs, and of button and switch slots from what a person did;
//      new carriage commands are passed to Commande, in the order issued;
//   2. Evolue(dt) moves the part dt milliseconds forward, dt never larger than
//      what ProchainChangement() said before the step (and never 0);
//   3. the sensor slots' values are read back and written to the engine.
// The physics must be exact for any such dt: stepping 1 ms at a time or in
// one stretch gives the same state.
class MOTEUR_EXPORT Piece {
public:
    explicit Piece(std::string genre);
    virtual ~Piece();
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

    // ---- identity and picture ----
    const std::string& Genre() const { return genre; } // the kind's registered name
    const std::string& Nom() const { return nom; }     // UTF-8, unique in the machine
    const Rectangle& Place() const { return place; }   // "place = x y largeur hauteur"
    const std::string& Libelle() const { return libelle; } // "texte = ...", UTF-8, may be empty

    // ---- state for drawing ----
    const std::vector<Position>& Positions() const { return positions; }
    const std::vector<Grandeur>& Grandeurs() const { return grandeurs; }
    // The value of a quantity by name; `defaut` when the part has none.
    double LitGrandeur(const std::string& nom, double defaut = 0) const;
    bool EnMarche() const { return enMarche; }       // moving, running, heating...
    bool EnDefaut() const { return !defaut.empty(); }
    const std::string& Defaut() const { return defaut; } // French, UTF-8; empty when none
    // A short text for the view ("45,3 °C", "1 200 tr/min"), UTF-8.
    const std::string& Texte() const { return texte; }
    const std::vector<SignalPiece>& Signaux() const { return signaux; }
    std::vector<SignalPiece>& Signaux() { return signaux; }
    // The slot of that key, or null.
    const SignalPiece* SignalCle(const std::string& cle) const;

    // ---- reading (called by Machine::Lit) ----
    // One "clé = valeur" line of the part's block (common keys "place" and
    // "texte" included). False with a French message (without the line) for
    // an unknown key or a bad value. Signal keys are bound by Machine.
    bool Parametre(const std::string& cle, const std::string& valeur, std::string& erreur);
    // Index of the signal slot of that key, or -1.
    int IndiceSignal(const std::string& cle) const;
    // After the whole block was read: checks the parameters together and
    // places the signals in the picture. False with a French message.
    virtual bool Verifie(std::string& erreur);
    // After every part was read: finds the parts this one works with (a
    // heater's tank...). False with a French message.
    virtual bool Relie(Machine& machine, std::string& erreur);

    // ---- running ----
    // Back to the start state the file gives; faults cleared. Signal values
    // of sensors follow the state; buttons released, switches at their start.
    virtual void Reinitialise() = 0;
    // The values of actuator, lamp, button and switch slots were just set
    // (step 1 above): a part updates what follows from them at once (a
    // lamp's state, a heater's power). Default: nothing.
    virtual void EntreesLues();
    // A carriage function or set-point issued by the chart (see Commande in
    // Moteur.h). Default: ignored.
    virtual void Commande(const moteur::Commande& c);
    // Where the input bound to signal slot `slot` is in the program's inputs
    // (port and mask, or the analog channel): told once by the coupling, for
    // a part whose commands name inputs (an origin search). Default: nothing.
    virtual void Adresse(int slot, std::uint16_t port, std::uint8_t masque);
    // A part that reads or writes the program's memory (a card copying its
    // position into a word, a speed read from a memory byte): LitMoteur is
    // called at step 1, before Commande and Evolue; EcritMoteur at step 3,
    // before the sensors are written. Default: nothing.
    virtual void LitMoteur(const Moteur& m);
    virtual void EcritMoteur(Moteur& m);
    // Milliseconds until the value of one of this part's sensors (or a
    // quantity another part reads) may change if the inputs stay as they are;
    // -1 when the part is steady (nothing will change). At least 1 otherwise.
    virtual Temps ProchainChangement() const = 0;
    // dt milliseconds forward (1 <= dt <= ProchainChangement() when that is
    // not -1; any dt >= 1 when steady).
    virtual void Evolue(Temps dt) = 0;

    // Tells the part its name; done by Machine::Lit.
    void Nomme(std::string n) { nom = std::move(n); }

protected:
    // ---- declarations, in the kind's constructor ----
    // A number written with at most `decimales` decimals (point or comma),
    // kept as an integer scaled by 10^decimales: a duration in seconds with 3
    // decimals is kept in milliseconds. Bounds are scaled values.
    void DeclareNombre(const std::string& cle, std::int64_t& cible, int decimales, std::int64_t min, std::int64_t max);
    // "oui"/"non" (also "1"/"0", "vrai"/"faux").
    void DeclareBooleen(const std::string& cle, bool& cible);
    // One of the words given; cible receives its index.
    void DeclareChoix(const std::string& cle, int& cible, std::vector<std::string> valeurs);
    // Free text (UTF-8), at most 200 bytes.
    void DeclareTexte(const std::string& cle, std::string& cible);
    // A name of another part of the machine (checked in Relie).
    void DeclarePiece(const std::string& cle, std::string& cible) { DeclareTexte(cle, cible); }
    // A signal slot; returns its index in Signaux().
    int DeclareSignal(const std::string& cle, Role role, NatureSignal nature = NatureSignal::Logique);

    // ---- helpers of the physics ----
    std::int32_t Valeur(int signal) const { return signaux[static_cast<std::size_t>(signal)].Effective(); }
    bool Vrai(int signal) const { return Valeur(signal) != 0; }
    bool Lie(int signal) const { return signaux[static_cast<std::size_t>(signal)].Lie(); }
    void Ecrit(int signal, std::int32_t v) { signaux[static_cast<std::size_t>(signal)].valeur = v; }
    void Place(int signal, Point p) { signaux[static_cast<std::size_t>(signal)].position = p; }
    // For Relie: the other part named `nom` by the key `cle`, into `cible`
    // (null when `nom` is empty). False with the message when there is none.
    // `genres`: the kinds the key may name (registered names), and `quoi`
    // what they are in words ("un chauffage"); a part of another kind, which
    // would silently do nothing, is refused.
    bool AutrePiece(Machine& machine, const char* cle, const std::string& nom, Piece*& cible, std::string& erreur,
                    std::initializer_list<const char*> genres, const char* quoi);
    // True when the part declared that key and the file gave it.
    bool Donne(const std::string& cle) const;

    std::vector<Position> positions;
    std::vector<moteur::Grandeur> grandeurs;
    bool enMarche = false;
    std::string defaut;
    std::string texte;

private:
    struct Declaration;
    std::string genre, nom, libelle;
    Rectangle place;
    std::vector<SignalPiece> signaux;
    std::vector<std::unique_ptr<Declaration>> declarations;
};

// ---- registry of part kinds ----

using FabriquePiece = std::function<std::unique_ptr<Piece>()>;

// Registers a kind under its name (as written in "[genre nom]"). A kind in
// its own .cpp under moteur/machines/pieces/ registers itself with a
// file-scope object:
//   static const moteur::EnregistrementPiece enregistrement("chariot",
//       [] { return std::make_unique<Chariot>(); });
// A name registered twice keeps its first kind (and EnregistrePiece returns false).
MOTEUR_EXPORT bool EnregistrePiece(const std::string& genre, FabriquePiece fabrique);
// A new part of that kind, or null when the kind is unknown.
MOTEUR_EXPORT std::unique_ptr<Piece> FabriquePieceDe(const std::string& genre);
// The registered kinds, as registered (with their accents), sorted by the
// name as compared.
MOTEUR_EXPORT std::vector<std::string> GenresPieces();

struct MOTEUR_EXPORT EnregistrementPiece {
    EnregistrementPiece(const std::string& genre, FabriquePiece fabrique) { EnregistrePiece(genre, std::move(fabrique)); }
};

} // namespace moteur
