#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Brochage.h"
#include "Moteur.h"
#include "Scenario.h"
#include "machines/Couplage.h"
#include "seqrun_export.h"

class Grafcet;

// Owns the run: the engine on the generated program, the binding of the
// operative part, the simulated clock, the recording of the user's input
// changes and the replay of a scenario. The widgets only read it and call
// its operations; it never blocks: simulated time moves in small slices
// from a QTimer.
//
// Modes: stopped at time 0 after loading or "Réinitialiser"; running (the
// clock advances); paused (time frozen, an input change still evolves to
// stability); step by step (time frozen, an input change does not evolve:
// each "Pas à pas" fires one evolution). An evolution that never becomes
// stable stops the run until it is reset.
//
// When the operative part has a machine (a description file in a "machines"
// folder of the data directories), the machine runs coupled with the engine:
// it reads the outputs and writes its sensors back as time goes. A person
// then presses its buttons and switches (Appuie) and may force any input
// (Force, Libere); an input written from the panel goes through the machine
// too: a sensor the machine writes is then forced (and released when put
// back to the machine's value). The coupling evolves the engine at each of
// these, except step by step, where they wait for "Pas à pas" as the panel's
// changes do. Recordings keep what the person did, never what the machine
// wrote.
class SEQRUN_EXPORT ControleurExecution : public QObject {
    Q_OBJECT
public:
    // Real milliseconds between two advances of the clock.
    static constexpr int PERIODE_MS = 50;
    // Real milliseconds of work one advance may take at most, and the
    // simulated stretch it computes at a time: past the budget, the rest
    // of the advance is dropped (the simulation falls behind real time)
    // rather than the window stop answering.
    static constexpr int BUDGET_TIC_MS = 40;
    static constexpr moteur::Temps TRANCHE_MS = 20;
    // The budget of one advance, in real milliseconds (a test makes the
    // computer look slow by lowering it).
    void SetBudgetTic(int ms) { budgetTic = std::max(0, ms); }

    explicit ControleurExecution(QObject* parent = nullptr);
    ~ControleurExecution() override;

    // Reads the program text and binds the operative part of `g` (card and
    // name as generated) found in `donnees`. False, with the French reason,
    // when the text cannot be read; the previous run is dropped either way.
    // The machine is looked for in the folders given to SetDossiersMachines,
    // else in `donnees`; a machine file that cannot be used leaves the plain
    // run, with the reason in MessageMachine().
    bool Charge(const std::string& texte, const Grafcet& g, const std::string& donnees, QString& erreur);
    void Decharge();
    bool Pret() const { return moteur != nullptr; }

    const moteur::Moteur* Moteur() const { return moteur.get(); }
    const moteur::Brochage& Brochage() const { return brochage; }
    const std::vector<int>& Numeros() const { return numeros; }

    // ---- the machine ----
    // Data directories searched for the operative part's machine, the
    // user's first (its file wins).
    void SetDossiersMachines(std::vector<std::string> dossiers) { dossiersMachines = std::move(dossiers); }
    // Null when the operative part has no machine (or it could not be read).
    const moteur::Machine* Machine() const { return couplage ? &couplage->LaMachine() : nullptr; }
    const moteur::Couplage* Couplage() const { return couplage.get(); }
    // Why the machine of the operative part is not used; empty otherwise.
    const QString& MessageMachine() const { return messageMachine; }
    // What a person does on the machine (index into Brochage().signaux):
    // a button pressed or released, a switch put. False, with the French
    // reason, without a machine, for a sensor (force it) or an output.
    bool Appuie(int signal, std::int32_t valeur, QString* erreur = nullptr);
    // A fault injected on an input: its value is held until released.
    bool Force(int signal, std::int32_t valeur, QString* erreur = nullptr);
    bool Libere(int signal, QString* erreur = nullptr);
    bool EstForce(int signal) const;
    // The signal of that label (bytes), or -1.
    int IndiceSignal(const std::string& label) const;

    // ---- running ----
    void Demarre();
    void Pause();
    // Enters the step-by-step mode (stopping the clock) and fires one
    // evolution. False when nothing was firable: the situation is stable.
    bool PasAPas();
    void Reinitialise();
    bool EnMarche() const { return horloge.isActive(); }
    bool ModePasAPas() const { return pasAPas; }
    // Stopped by an evolution that never became stable.
    bool Bloque() const { return !messageErreur.isEmpty(); }
    // The last advance of the clock could not compute all its time within
    // its budget: the simulation does not keep up with real time.
    bool EnRetard() const { return retard; }
    const QString& MessageErreur() const { return messageErreur; }
    // Simulated milliseconds per real millisecond, 0.25 to 10.
    void SetVitesse(double v);
    double Vitesse() const { return vitesse; }
    // Moves simulated time forward by dt ms, applying the replayed events
    // due on the way: what each tick of the clock does.
    void AvanceDe(moteur::Temps dt);

    // ---- inputs (index into Brochage().signaux) ----
    void EcritEntree(int signal, std::int32_t valeur);
    std::int32_t Valeur(int signal) const;

    // ---- scenarios ----
    // The input changes since time 0, then "fin" now.
    moteur::Scenario ScenarioEnregistre() const;
    // Resets the run with every input at 0 and plays the scenario from time
    // 0 as the clock goes. False, touching nothing, with the French reason
    // when an event names no input of the operative part.
    bool Rejoue(const moteur::Scenario& s, QString& erreur);
    bool EnRejeu() const { return rejeu < aRejouer.size(); }
    void ArreteRejeu();

signals:
    // Every evolution, as it happens (transient ones included).
    void Evolue(const moteur::Evolution& ev);
    // An input changed (by the user, a shortcut or a replay).
    void EntreeChangee(int signal, std::int32_t valeur);
    // After every operation: the window shows the new state.
    void EtatChange();
    // The replay reached its end.
    void RejeuTermine();
    // The run goes back to time 0 (before the initial evolution is reported).
    void RemiseAZero();
    // What the machine reports: sensor changes, presses, forcing, faults.
    void EvenementMachine(const moteur::EvenementMachine& e);

private:
    void Tic();
    // EtatChange, unless a tick is advancing in stretches (it signals once).
    void SignaleEtat();
    void RemetAZero();
    // Handles the result of a search for stability; false when it stopped the run.
    bool Controle(moteur::Moteur::Resultat r);
    void Applique(int signal, std::int32_t valeur, bool enregistre);
    std::string NomUtf8(int signal) const;
    moteur::Moteur::Resultat Avance(moteur::Temps t);
    // Avance without the evolution at t: the events of t come next.
    moteur::Moteur::Resultat Approche(moteur::Temps t);
    bool Entree(int signal) const;
    // A machine operation done now, recorded when `enregistre`.
    bool OperationMachine(moteur::Evenement::Genre genre, int signal, std::int32_t valeur, bool enregistre,
                          QString* erreur);
    void ChargeMachine(const Grafcet& g, const std::string& donnees);

    std::unique_ptr<moteur::Moteur> moteur;
    moteur::Brochage brochage;
    std::vector<int> numeros;
    // After the engine: it holds a reference to it.
    std::unique_ptr<moteur::Couplage> couplage;
    std::vector<std::string> dossiersMachines;
    QString messageMachine;

    QTimer horloge;
    QElapsedTimer reel;
    double vitesse = 1.0;
    double reste = 0.0; // simulated fraction of a millisecond not yet applied
    bool pasAPas = false;
    bool silencieux = false;
    bool retard = false;
    int budgetTic = BUDGET_TIC_MS;
    QString messageErreur;

    std::vector<moteur::Evenement> enregistres;
    struct EvenementRejoue {
        moteur::Temps temps;
        bool fin;
        int signal;
        std::int32_t valeur;
        moteur::Evenement::Genre genre = moteur::Evenement::Genre::Valeur;
    };
    std::vector<EvenementRejoue> aRejouer;
    std::size_t rejeu = 0;
};
