#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Brochage.h"
#include "Moteur.h"
#include "machines/Machine.h"
#include "moteur_export.h"

// The coupling of the run engine with a machine: at every scan the machine
// reads the chart's outputs, advances in simulated time and writes its
// sensors back as the engine's inputs.
//
// Timing: the machine moves in whole milliseconds. At an instant T the
// sensors of T are written, then the engine evolves once with them and with
// the timers that run out at T, seen together; the outputs it then holds
// drive the parts from T to the next instant. A sensor changes exactly at the
// millisecond its part's physics say (a cart whose travel takes 4 s, driven
// from 0, reaches its front sensor at 4000, not 3999), and the engine
// evolves at that same millisecond. Long steady stretches are skipped in one
// step: the coupling asks the parts for their next change and the engine for
// its next timer expiry.
namespace moteur {

// What happened, for the trace and the run window's log.
struct EvenementMachine {
    enum class Genre : std::uint8_t {
        Capteur,    // a sensor's value (as the engine reads it) changed
        Appui,      // a person pressed, released or switched (Appuie)
        Force,      // a signal was forced (Force)
        Libere,     // a forcing was released (Libere)
        Defaut,     // a part's fault appeared (message)
        FinDefaut,  // a part's fault was cleared (Reinitialise)
    };
    Genre genre = Genre::Capteur;
    Temps temps = 0;
    std::string label;   // bytes of the operative part (signals)
    std::int32_t valeur = 0;
    bool force = false;  // Capteur: the value comes from a forcing
    std::string piece;   // UTF-8, the part's name
    std::string message; // UTF-8, Defaut
};

// The record for the displacement-step diagram: the actuators (positions
// flagged `actionneur` of every part, in machine order), then samples taken
// at 0 and at every instant where a motion starts, stops or changes speed, or
// the active steps change. Between two samples the positions move linearly,
// so drawing straight lines between samples is exact for the standard parts.
struct EchantillonDeplacement {
    Temps temps = 0;
    std::vector<double> positions;        // one per actuator, 0..1
    std::vector<std::uint32_t> etapes;    // active places, increasing
};
struct EnregistrementDeplacement {
    struct Actionneur {
        std::string piece; // UTF-8
        std::string nom;   // UTF-8, the Position's name
    };
    std::vector<Actionneur> actionneurs;
    std::vector<EchantillonDeplacement> echantillons;
};

class MOTEUR_EXPORT Couplage {
public:
    // The engine is the caller's; it outlives the coupling. The machine's
    // start sensors are written to the engine's inputs and the engine is
    // stabilised at its current time; `observateur` (see SurEvenement)
    // receives the start sensors before that first evolution.
    Couplage(Moteur& moteur, std::unique_ptr<Machine> machine, Brochage brochage,
             std::function<void(const EvenementMachine&)> observateur = {});
    ~Couplage();

    Moteur& LeMoteur() { return moteur; }
    Machine& LaMachine() { return *machine; }
    const Machine& LaMachine() const { return *machine; }
    const Brochage& LeBrochage() const { return brochage; }
    Temps Maintenant() const { return moteur.Maintenant(); }

    // Advances the engine and the machine to t (nothing when t is not after
    // now). Returns the engine's result; on an unending evolution the run
    // stops where it was found.
    Moteur::Resultat Avance(Temps t);
    // Avance without the last evolution: every instant before t is evolved;
    // at t the parts have moved and their sensors are written, and the chart
    // waits for what the caller does at t (DebutLot ... FinLot, Appuie...),
    // so that the sensors, the person's changes and the timers of t are
    // evolved together. Avance, or any gesture, then evolves that instant.
    Moteur::Resultat Approche(Temps t);
    // Between DebutLot and FinLot (the gestures wait for FinLot).
    bool EnLot() const { return lot; }

    // What a person does, now: a button pressed (1) or released (0), a switch
    // put (0/1), an analog input of the panel set. `label`: bytes of the
    // operative part. Refused (false, French reason) for an unknown label, an
    // output, or a sensor the machine writes (force it instead). An input no
    // part binds is written as on the plain panel. The engine evolves now.
    bool Appuie(const std::string& label, std::int32_t valeur, std::string* erreur = nullptr);

    // A fault injected on any input the machine writes or a person sets: the
    // forced value wins over the part's until released. Logged with its
    // time; the engine evolves now. False with a French reason for an
    // unknown label or an output.
    bool Force(const std::string& label, std::int32_t valeur, std::string* erreur = nullptr);
    bool Libere(const std::string& label, std::string* erreur = nullptr);
    // Several things done at one instant, evolved together: between
    // DebutLot and FinLot, Appuie, Force and Libere change the inputs without
    // evolving the chart; FinLot evolves it once (as a scenario applies the
    // events of one time together).
    void DebutLot() { lot = true; }
    Moteur::Resultat FinLot();
    // Step by step: what a person does reaches the engine's inputs and the
    // parts, but the chart does not evolve on it; the caller fires each
    // evolution (Moteur::Franchit), then calls Avance at the same time once
    // the situation is stable, so that the parts read its outputs.
    void PasAPas(bool oui) { pasAPas = oui; }
    bool ModePasAPas() const { return pasAPas; }
    // The labels forced now.
    std::vector<std::string> Forces() const;

    // The machine back to its start state (faults such as a broken drill
    // cleared, forcing released), the engine back to time 0 and its initial
    // situation, stabilised with the machine's start sensors; the record
    // restarts.
    void Reinitialise();

    // Called once at the end of every instant the coupling stabilised the
    // engine at (after the sensors of that instant were written), with its
    // time: where a trace prints the situation.
    void SurInstant(std::function<void(Temps)> f) { instant = std::move(f); }
    // Receives every event as it happens (also kept in Journal()).
    void SurEvenement(std::function<void(const EvenementMachine&)> f) { observateur = std::move(f); }
    // The events since the start or the last Reinitialise (at most the last
    // 100 000).
    const std::vector<EvenementMachine>& Journal() const { return journal; }
    const EnregistrementDeplacement& Deplacements() const { return deplacements; }

private:
    void Emet(EvenementMachine e);
    void EmetGeste(EvenementMachine::Genre genre, const std::string& label, std::int32_t valeur, const Piece* piece);
    void LitSorties();
    bool EcritEntrees();
    void Observe(bool debut);
    const Signal* EntreeDe(const std::string& label, std::string* erreur) const;
    // An input a gesture may act on, its value made 0/1 when logical, and
    // the slot bound to it (if any).
    bool Geste(const std::string& label, std::int32_t& valeur, Machine::Liaison& l, std::string* erreur);
    Moteur::Resultat Applique();
    // Evolves the instant Approche left waiting and tells it.
    Moteur::Resultat TermineInstant();

    struct Interne;
    Moteur& moteur;
    std::unique_ptr<Machine> machine;
    Brochage brochage;
    std::unique_ptr<Interne> interne;
    std::function<void(const EvenementMachine&)> observateur;
    std::function<void(Temps)> instant;
    bool lot = false;
    bool pasAPas = false;
    bool enAttente = false; // Approche left the engine at an instant not yet evolved
    std::vector<EvenementMachine> journal;
    EnregistrementDeplacement deplacements;
};

} // namespace moteur
