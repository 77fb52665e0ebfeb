#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "Brochage.h"
#include "Moteur.h"
#include "Scenario.h"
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
class SEQRUN_EXPORT ControleurExecution : public QObject {
    Q_OBJECT
public:
    // Real milliseconds between two advances of the clock.
    static constexpr int PERIODE_MS = 50;

    explicit ControleurExecution(QObject* parent = nullptr);
    ~ControleurExecution() override;

    // Reads the program text and binds the operative part of `g` (card and
    // name as generated) found in `donnees`. False, with the French reason,
    // when the text cannot be read; the previous run is dropped either way.
    bool Charge(const std::string& texte, const Grafcet& g, const std::string& donnees, QString& erreur);
    void Decharge();
    bool Pret() const { return moteur != nullptr; }

    const moteur::Moteur* Moteur() const { return moteur.get(); }
    const moteur::Brochage& Brochage() const { return brochage; }
    const std::vector<int>& Numeros() const { return numeros; }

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

private:
    void Tic();
    void RemetAZero();
    // Handles the result of a search for stability; false when it stopped the run.
    bool Controle(moteur::Moteur::Resultat r);
    void Applique(int signal, std::int32_t valeur, bool enregistre);
    std::string NomUtf8(int signal) const;

    std::unique_ptr<moteur::Moteur> moteur;
    moteur::Brochage brochage;
    std::vector<int> numeros;

    QTimer horloge;
    QElapsedTimer reel;
    double vitesse = 1.0;
    double reste = 0.0; // simulated fraction of a millisecond not yet applied
    bool pasAPas = false;
    QString messageErreur;

    std::vector<moteur::Evenement> enregistres;
    struct EvenementRejoue {
        moteur::Temps temps;
        bool fin;
        int signal;
        std::int32_t valeur;
    };
    std::vector<EvenementRejoue> aRejouer;
    std::size_t rejeu = 0;
};
