#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Programme.h"
#include "moteur_export.h"

namespace moteur {

// Simulated time, in milliseconds from the start of the run.
using Temps = std::int64_t;

// One evolution: the transitions fired together and what they changed.
struct Evolution {
    Temps temps = 0;
    std::vector<std::uint32_t> franchies;   // transition ranks, increasing
    std::vector<std::uint32_t> activees;    // places entered, increasing
    std::vector<std::uint32_t> desactivees; // places left (and not re-entered), increasing
    // Nothing is firable after it: the situation reached is stable.
    bool stable = false;
};

// A command to the operative part, issued when its step was activated:
// carriage functions and position set-points.
struct Commande {
    Temps temps = 0;
    std::uint32_t etape = 0; // step rank
    Ordre ordre;
};

// The run engine: IEC 60848 evolution of a program read by LitProgramme.
//
// Rules:
// - the initial situation is the initial steps;
// - a transition is enabled when every place before it is active, and fires
//   when its receptivity is also true; all firable transitions fire together;
//   a place both left and entered stays active (and is not entered anew);
// - after any change of the inputs or of time, firing repeats while something
//   is firable (transient evolution); actions on activation run in transient
//   steps too, continuous actions are emitted only in stable situations;
// - an evolution that does not become stable within a bounded number of
//   firings is stopped, with a message that names the steps.
//
// Cost of a scan: the active places and the transitions after them, never
// the size of the chart.
class MOTEUR_EXPORT Moteur {
public:
    enum class Resultat { Stable, Transitoire, SansFin };

    explicit Moteur(Programme programme);

    const Programme& LProgramme() const { return programme; }

    // Back to time 0 and the initial situation; memories, outputs and
    // commands cleared. The inputs keep their values. The initial situation
    // is not evolved: call Stabilise (or Franchit) next.
    void Reinitialise();

    // ---- inputs ----
    void EcritEntree(std::uint16_t port, std::uint8_t masque, bool valeur);
    bool LitEntree(std::uint16_t port, std::uint8_t masque) const;
    void EcritAnalogique(std::uint16_t canal, std::int32_t valeur);
    std::int32_t LitAnalogique(std::uint16_t canal) const;

    // ---- running ----
    // One evolution: fires every firable transition together and runs the
    // actions on activation. False when nothing was firable: the continuous
    // actions have then been emitted, and the situation is stable unless they
    // changed a memory bit that a receptivity reads (Stable() tells).
    bool Franchit();
    // Evolves until the situation is stable (or found never to become so).
    Resultat Stabilise();
    // Moves simulated time forward to t, evolving to stability at every
    // instant where a step timer expires on the way, then at t.
    Resultat Avance(Temps t);
    // The first half of Avance: evolves at every expiry strictly before t,
    // then sets the time to t without evolving. A timer that runs out at t
    // leaves the situation unstable, so that the inputs the caller writes
    // at t and that timer are seen together by the next Stabilise: events
    // of one instant are applied together, whatever their source.
    Resultat Approche(Temps t);
    // The next instant after now where a timer of an active step expires;
    // -1 when none will.
    Temps ProchaineEcheance() const;
    // Receives every evolution as it happens.
    void SurEvolution(std::function<void(const Evolution&)> f) { observateur = std::move(f); }
    // Called just before each evolution, the situation it leaves still in
    // place: a trace shows a start-up situation that is itself transient.
    void AvantEvolution(std::function<void()> f) { avantEvolution = std::move(f); }

    // ---- state ----
    Temps Maintenant() const { return maintenant; }
    bool Stable() const { return stable; }
    bool Active(std::uint32_t place) const { return place < actif.size() && actif[place]; }
    // The active places, in no particular order.
    const std::vector<std::uint32_t>& Actives() const { return actives; }
    // How long the place has been active (0 when inactive).
    Temps DureeActivite(std::uint32_t place) const;
    // Enabled: every place before it is active. Firable: enabled and its
    // receptivity is true.
    bool Validee(std::uint32_t transition) const;
    bool Franchissable(std::uint32_t transition) const;
    // The enabled transitions, increasing.
    std::vector<std::uint32_t> TransitionsValidees() const;
    // Current value of a term or an equation (edges: compared with the
    // previous evaluation).
    bool Vrai(const Terme& t) const;
    bool Vrai(const Equation& e) const;

    bool LitSortie(std::uint16_t port, std::uint8_t masque) const;
    std::int32_t LitSortieAnalogique(std::uint16_t canal) const;
    std::uint8_t LitOctet(std::uint16_t n) const;
    std::uint16_t LitMot(std::uint16_t n) const;
    // A memory byte or word written from outside the chart (an axis card
    // copying its position into the program's memory): like an input change,
    // the next evolution reads it. A byte's continuous bits still show over
    // it. Numbers beyond the memory areas are ignored.
    void EcritOctet(std::uint16_t n, std::uint8_t valeur);
    void EcritMot(std::uint16_t n, std::uint16_t valeur);
    bool LitBit(std::uint16_t octet, std::uint8_t masque) const;
    const std::vector<Commande>& Commandes() const { return commandes; }

    // The message of an evolution that never became stable (empty otherwise).
    const std::string& Erreur() const { return erreur; }
    // Names the steps in messages: by default "rang r"; the chart gives each
    // step its number (see NumerosEtapes).
    void NommeEtapes(std::vector<int> numeros) { numerosEtapes = std::move(numeros); }
    std::string NomPlace(std::uint32_t place) const;
    // A transition by the places around it, as the drawn chart shows it:
    // "T 2→3", "T 2,5→6" (an AND convergence), "T 4→5,7" (an AND divergence).
    std::string NomTransition(std::uint32_t transition) const;

    // Firings allowed in one search for stability.
    std::size_t LimiteFranchissements() const { return limite; }

private:
    bool Evalue(const Terme& t) const;
    std::uint8_t Octet(std::size_t n) const; // memory byte with its continuous bits
    bool Condition(const Ordre& o) const;
    void Candidates();
    bool QuelqueChoseFranchissable();
    void ExecuteActivation(std::uint32_t etape);
    // Emits the continuous actions; true when that changed a memory bit.
    bool EmetContinues();
    void InstantaneMemoire();
    void FinEvaluation();
    bool SituationStable();

    Programme programme;
    std::vector<int> numerosEtapes;
    std::size_t limite = 0;
    std::vector<std::vector<Temps>> delais; // per step: its timers' delays, increasing
    std::vector<char> continues;            // per step: has continuous records

    Temps maintenant = 0;
    bool stable = false;
    std::string erreur;
    std::function<void(const Evolution&)> observateur;
    std::function<void()> avantEvolution;

    std::vector<char> actif;
    std::vector<std::uint32_t> actives;
    std::vector<Temps> activeDepuis;
    // Evaluation counter: an edge is seen by the evaluation that follows the
    // change, whose number `changeA` keeps for each place.
    std::uint64_t evaluation = 0;
    std::vector<std::uint64_t> changeA;

    std::vector<std::uint8_t> entrees, entreesAvant;
    std::vector<std::int32_t> analogiques;
    // The outputs seen from outside: the stored ones as they are now, or'ed
    // with the continuous ones of the last stable situation (held through
    // transient situations).
    std::vector<std::uint8_t> sorties, sortiesMemorisees, sortiesContinues;
    std::vector<std::int32_t> sortiesAnalogiques;
    std::vector<std::uint8_t> memoire, memoireAvant, bitsContinus;
    std::vector<std::uint16_t> octetsContinus;
    std::vector<std::pair<std::uint16_t, std::uint8_t>> anciensBits;
    std::vector<std::uint16_t> mots;
    bool frontsMemoire = false;
    std::vector<Commande> commandes;
    std::vector<std::uint32_t> temoins; // places entered lately, for the message of an unending evolution

    // Scratch space of a firing, kept so that a scan allocates nothing.
    std::vector<std::uint32_t> candidates, franchissables;
    std::vector<std::uint64_t> vue, vueA;
    std::uint64_t tour = 0;
};

} // namespace moteur
