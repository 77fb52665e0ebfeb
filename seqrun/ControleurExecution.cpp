/*
 * Runs the generated program and keeps time for it. Charge builds the engine, the binding and,
 * when a machine file is found, a coupling; it then resets to time 0. Each clock tick calls
 * AvanceDe in slices, which applies due replay events and evolves the engine, through the coupling
 * whenever there is one. User actions go through Applique (plain inputs) or OperationMachine
 * (machine inputs), and both append to `enregistres`. Several fields carry state across calls:
 * `messageErreur` doubles as the blocked flag that every operation checks, `pasAPas` holds back
 * evolutions, and `silencieux` makes a tick signal only once.
 */
#include "ControleurExecution.h"

#include <algorithm>
#include <cmath>

#include "Grafcet.h"
#include "conteneurs/POpera.h"
#include "machines/Machine.h"
#include "platform/Cp1252.h"

using moteur::Signal;

namespace {

// Both logical and analog inputs count as inputs; every other genre of signal is treated as a
// non-input.
bool EstEntree(const Signal& s)
{
    return s.genre == Signal::Genre::EntreeLogique || s.genre == Signal::Genre::EntreeAnalogique;
}

// Only time, name and value are set here, so the genre keeps the default of moteur::Evenement.
moteur::Evenement ChangementEntree(moteur::Temps t, std::string nom, std::int32_t valeur)
{
    moteur::Evenement ev;
    ev.temps = t;
    ev.nom = std::move(nom);
    ev.valeur = valeur;
    return ev;
}

} // namespace

// A precise timer keeps the ticks near PERIODE_MS. Tic still measures the real time that actually
// passed, so a late tick loses no simulated time.
ControleurExecution::ControleurExecution(QObject* parent) : QObject(parent)
{
    horloge.setTimerType(Qt::PreciseTimer);
    connect(&horloge, &QTimer::timeout, this, &ControleurExecution::Tic);
}

ControleurExecution::~ControleurExecution() = default;

// The order matters. Unloading comes first, so a failure leaves nothing loaded. The engine and the
// binding exist before ChargeMachine, because the coupling takes a reference to the engine and the
// machine reads the binding. RemetAZero runs last, because it dereferences the engine.
bool ControleurExecution::Charge(const std::string& texte, const Grafcet& g, const std::string& donnees,
                                 QString& erreur)
{
    Decharge();
    moteur::Programme p;
    moteur::ErreurLecture e;
    if (!moteur::LitProgramme(texte, p, e)) {
        erreur = QStringLiteral("Le programme ne peut pas être lu, %1")
                     .arg(QString::fromStdString(moteur::TexteErreur(e)));
        return false;
    }
    moteur = std::make_unique<moteur::Moteur>(std::move(p));
    numeros = moteur::NumerosEtapes(g);
    moteur->NommeEtapes(numeros);
    // A fresh operative part, only for the labels: generation changes the one
    // it works on.
    const POpera pop(g.LCarte(), g.LNomPop(), donnees);
    brochage = moteur::BrochageDe(pop);
    // The callback captures `this`; it emits every evolution the engine reports, transient ones
    // included.
    moteur->SurEvolution([this](const moteur::Evolution& ev) { emit Evolue(ev); });
    // A machine that cannot be used does not make Charge fail: `couplage` stays null and the
    // reason is kept in `messageMachine`.
    ChargeMachine(g, donnees);
    RemetAZero();
    emit EtatChange();
    return true;
}

void ControleurExecution::ChargeMachine(const Grafcet& g, const std::string& donnees)
{
    // Folders set with SetDossiersMachines replace `donnees` entirely; `donnees` is searched only
    // when that list is empty.
    const std::vector<std::string> dossiers = dossiersMachines.empty() ? std::vector<std::string>{donnees} : dossiersMachines;
    const std::string chemin = moteur::CheminMachine(g.LNomPop(), dossiers);
    // No machine file found is the normal plain run, so `messageMachine` stays empty here.
    if (chemin.empty())
        return;
    const QString fichier = QString::fromStdString(chemin);
    std::string texte;
    std::string raison;
    if (!moteur::LitFichierMachine(chemin, texte, &raison)) {
        messageMachine = QStringLiteral("La machine de la partie opérative ne peut pas être lue (%1 : %2) : "
                                        "le panneau des entrées la remplace.")
                             .arg(fichier, QString::fromStdString(raison));
        return;
    }
    moteur::ErreurMachine e;
    std::unique_ptr<moteur::Machine> m = moteur::Machine::Lit(texte, brochage, e);
    if (!m) {
        messageMachine = QStringLiteral("La machine de la partie opérative (%1) ne peut pas être utilisée, %2 ; "
                                        "le panneau des entrées la remplace.")
                             .arg(fichier, (e.ligne ? QStringLiteral("ligne %1 : ").arg(e.ligne) : QString())
                                               + QString::fromStdString(e.message));
        return;
    }
    couplage = std::make_unique<moteur::Couplage>(*moteur, std::move(m), brochage);
    couplage->SurEvenement([this](const moteur::EvenementMachine& ev) {
        // A sensor the machine wrote: the panels and the timing chart follow.
        if (ev.genre == moteur::EvenementMachine::Genre::Capteur)
            if (const int i = IndiceSignal(ev.label); i >= 0)
                emit EntreeChangee(i, ev.valeur);
        emit EvenementMachine(ev);
    });
}

// The coupling is reset before the engine because it holds a reference to it. The clock is stopped
// first so that no tick runs on a half-cleared run.
void ControleurExecution::Decharge()
{
    horloge.stop();
    couplage.reset();
    messageMachine.clear();
    aRejouer.clear();
    rejeu = 0;
    enregistres.clear();
    messageErreur.clear();
    pasAPas = false;
    moteur.reset();
    brochage = moteur::Brochage();
    numeros.clear();
}

// Requires a loaded engine. RemiseAZero is emitted before the initial evolution so that listeners
// clear before they see it. The final Stabilise may block the run at once.
void ControleurExecution::RemetAZero()
{
    horloge.stop();
    retard = false;
    pasAPas = false;
    messageErreur.clear();
    reste = 0;
    enregistres.clear();
    emit RemiseAZero();
    if (couplage)
        couplage->Reinitialise();
    else
        moteur->Reinitialise();
    // The engine keeps the inputs: a recording starts from their values.
    // Those of the machine start from its file.
    for (std::size_t i = 0; i < brochage.signaux.size(); ++i) {
        const Signal& s = brochage.signaux[i];
        if (EstEntree(s) && !(couplage && couplage->LaMachine().SignalDe(s.label).signal)) {
            if (const std::int32_t v = brochage.Valeur(*moteur, s))
                enregistres.push_back(ChangementEntree(0, NomUtf8(static_cast<int>(i)), v));
        }
    }
    Controle(moteur->Stabilise());
}

// The replay is dropped before the reset; otherwise the next tick would carry on with its events.
void ControleurExecution::Reinitialise()
{
    if (!moteur)
        return;
    ArreteRejeu();
    RemetAZero();
    emit EtatChange();
}

void ControleurExecution::Demarre()
{
    if (!moteur || Bloque())
        return;
    // Leaving step-by-step mode, the input changes that were held back are evolved now. If that
    // evolution never ends, the clock is not started.
    if (pasAPas) {
        pasAPas = false;
        if (!Controle(moteur->Stabilise())) {
            emit EtatChange();
            return;
        }
    }
    // The leftover fraction is dropped and the real timer restarts, so the first tick measures
    // from now and not from the last pause.
    reste = 0;
    reel.start();
    horloge.start(PERIODE_MS);
    emit EtatChange();
}

void ControleurExecution::Pause()
{
    horloge.stop();
    emit EtatChange();
}

// Refused when nothing is loaded or the run is blocked. Franchit fires a single evolution; the
// clock stays stopped afterwards.
bool ControleurExecution::PasAPas()
{
    if (!moteur || Bloque())
        return false;
    horloge.stop();
    pasAPas = true;
    const bool franchi = moteur->Franchit();
    // The machine reads the outputs of a stable situation reached step by
    // step (advancing to now moves nothing else).
    if (couplage && moteur->Stable())
        couplage->Avance(moteur->Maintenant());
    emit EtatChange();
    return franchi;
}

// Out-of-range speeds are clamped: 20 becomes 10, and 0 becomes 0.25.
void ControleurExecution::SetVitesse(double v) { vitesse = std::clamp(v, 0.25, 10.0); }

void ControleurExecution::Tic()
{
    // Real time is consumed even when the run is blocked, so it never piles up. The fraction below
    // 1 ms carries over: 33 real ms at speed 0.25 gives 8.25, so dt is 8 and reste is 0.25.
    const double simule = static_cast<double>(reel.restart()) * vitesse + reste;
    const auto dt = static_cast<moteur::Temps>(std::floor(simule));
    reste = simule - static_cast<double>(dt);
    if (!moteur || Bloque())
        return;
    // Each tick's work is bounded, so that the window always answers: the
    // time it could not compute is dropped, the simulated clock falls behind
    // real time, and EnRetard says so until a tick keeps up again.
    QElapsedTimer travail;
    travail.start();
    // The target is cut into TRANCHE_MS slices; a dt of 50 advances by 20, 20, then 10. Between
    // slices the budget is checked.
    const moteur::Temps cible = moteur->Maintenant() + dt;
    bool suit = true;
    silencieux = true;
    // The loop also checks the clock because AvanceDe stops it at a scenario's end or when the run
    // blocks.
    while (moteur->Maintenant() < cible && !Bloque() && horloge.isActive()) {
        AvanceDe(std::min<moteur::Temps>(cible - moteur->Maintenant(), TRANCHE_MS));
        if (travail.elapsed() >= budgetTic && moteur->Maintenant() < cible) {
            suit = false;
            break;
        }
    }
    silencieux = false;
    retard = !suit;
    emit EtatChange();
}

// A negative dt is ignored. A dt of 0, as Rejoue uses, applies only the events due at the current
// time.
void ControleurExecution::AvanceDe(moteur::Temps dt)
{
    if (!moteur || Bloque() || dt < 0)
        return;
    const moteur::Temps cible = moteur->Maintenant() + dt;
    while (rejeu < aRejouer.size() && aRejouer[rejeu].temps <= cible) {
        // The events of one instant are applied together with the sensors
        // and the timers of that instant, then the chart evolves once.
        const moteur::Temps t = aRejouer[rejeu].temps;
        // An end event stops the run exactly at its time; the rest of dt up to `cible` is not
        // advanced.
        if (aRejouer[rejeu].fin) {
            // The scenario ends the run here.
            if (!Controle(Avance(t))) {
                SignaleEtat();
                return;
            }
            horloge.stop();
            ArreteRejeu();
            emit RejeuTermine();
            SignaleEtat();
            return;
        }
        // Approche reaches t without the evolution at t, so that the whole batch of t and the
        // sensors and timers of t evolve together once.
        if (!Controle(Approche(t))) {
            SignaleEtat();
            return;
        }
        if (couplage)
            couplage->DebutLot();
        const std::size_t debut = rejeu;
        // The batch stops before an end event of the same instant; the next round of the outer
        // loop handles it.
        for (; rejeu < aRejouer.size() && aRejouer[rejeu].temps == t && !aRejouer[rejeu].fin; ++rejeu) {
            const EvenementRejoue& ev = aRejouer[rejeu];
            // Rejoue accepts Force and Libere only with a machine, so without a coupling only
            // values reach Applique. Replayed events are recorded like the user's.
            if (couplage || ev.genre != moteur::Evenement::Genre::Valeur)
                OperationMachine(ev.genre, ev.signal, ev.valeur, true, nullptr);
            else
                Applique(ev.signal, ev.valeur, true);
        }
        // Step by step without a machine, nothing evolves: Stable is reported so that Controle
        // lets the replay go on.
        const moteur::Moteur::Resultat r = couplage ? couplage->FinLot()
                                           : pasAPas ? moteur::Moteur::Resultat::Stable
                                                     : moteur->Stabilise();
        // The machine's inputs reach the engine at the end of the batch:
        // the panels and the timing chart see them then, at t.
        if (couplage)
            for (std::size_t k = debut; k < rejeu; ++k)
                emit EntreeChangee(aRejouer[k].signal, Valeur(aRejouer[k].signal));
        if (!Controle(r)) {
            SignaleEtat();
            return;
        }
        // The replay ends right after the batch holding its last event; the time still due then
        // passes without it.
        if (rejeu == aRejouer.size()) {
            ArreteRejeu();
            emit RejeuTermine();
        }
    }
    Controle(Avance(cible));
    SignaleEtat();
}

void ControleurExecution::SignaleEtat()
{
    if (!silencieux)
        emit EtatChange();
}

moteur::Moteur::Resultat ControleurExecution::Avance(moteur::Temps t)
{
    // The coupling advances the engine and lets the machine read outputs and write sensors along
    // the way.
    return couplage ? couplage->Avance(t) : moteur->Avance(t);
}

moteur::Moteur::Resultat ControleurExecution::Approche(moteur::Temps t)
{
    return couplage ? couplage->Approche(t) : moteur->Approche(t);
}

// Only an unending evolution stops the run. Setting `messageErreur` is what makes Bloque true
// until the run is reset. If the engine gives no text, a default message is used.
bool ControleurExecution::Controle(moteur::Moteur::Resultat r)
{
    if (r != moteur::Moteur::Resultat::SansFin)
        return true;
    horloge.stop();
    ArreteRejeu();
    messageErreur = QString::fromStdString(moteur->Erreur());
    if (messageErreur.isEmpty())
        messageErreur = QStringLiteral("L'évolution ne devient jamais stable.");
    return false;
}

// Binding labels are CP1252 bytes, while recordings and scenarios name inputs in UTF-8. The index
// is not bounds-checked here.
std::string ControleurExecution::NomUtf8(int signal) const
{
    return Cp1252VersUtf8(brochage.signaux[static_cast<std::size_t>(signal)].label);
}

// A logical input's value is normalized, so 5 becomes 1. No evolution happens here; each caller
// decides whether and when to stabilize.
void ControleurExecution::Applique(int signal, std::int32_t valeur, bool enregistre)
{
    const Signal& s = brochage.signaux[static_cast<std::size_t>(signal)];
    if (s.genre == Signal::Genre::EntreeLogique)
        valeur = valeur != 0;
    brochage.Ecrit(*moteur, s, valeur);
    if (enregistre)
        enregistres.push_back(ChangementEntree(moteur->Maintenant(), NomUtf8(signal), valeur));
    emit EntreeChangee(signal, valeur);
}

void ControleurExecution::EcritEntree(int signal, std::int32_t valeur)
{
    // Non-inputs are ignored, and so are unchanged values, so the recording never holds an event
    // that changes nothing.
    if (!Entree(signal))
        return;
    const Signal& s = brochage.signaux[static_cast<std::size_t>(signal)];
    if (s.genre == Signal::Genre::EntreeLogique)
        valeur = valeur != 0;
    if (brochage.Valeur(*moteur, s) == valeur)
        return;
    if (couplage) {
        // The machine writes its sensors: the panel forces them, and
        // releases one put back to the machine's own value.
        const moteur::Machine::Liaison l = couplage->LaMachine().SignalDe(s.label);
        auto genre = moteur::Evenement::Genre::Valeur;
        // Only a machine sensor is forced. It is released instead when it is already forced and
        // the new value equals the machine signal's `valeur`. Every other input is pressed as a
        // plain value.
        if (l.signal && l.signal->role == moteur::Role::Capteur)
            genre = l.signal->force && l.signal->valeur == valeur ? moteur::Evenement::Genre::Libere
                                                                   : moteur::Evenement::Genre::Force;
        OperationMachine(genre, signal, valeur, true, nullptr);
        emit EtatChange();
        return;
    }
    Applique(signal, valeur, true);
    // Step by step, the change waits for "Pas à pas"; stopped on an error,
    // nothing evolves until the run is reset.
    if (!pasAPas && !Bloque())
        Controle(moteur->Stabilise());
    emit EtatChange();
}

bool ControleurExecution::Entree(int signal) const
{
    // Guards every index used by EcritEntree before it touches the binding.
    return moteur && signal >= 0 && static_cast<std::size_t>(signal) < brochage.signaux.size()
           && EstEntree(brochage.signaux[static_cast<std::size_t>(signal)]);
}

// A linear search over exact bytes; the first match wins.
int ControleurExecution::IndiceSignal(const std::string& label) const
{
    for (std::size_t i = 0; i < brochage.signaux.size(); ++i)
        if (brochage.signaux[i].label == label)
            return static_cast<int>(i);
    return -1;
}

bool ControleurExecution::OperationMachine(moteur::Evenement::Genre genre, int signal, std::int32_t valeur,
                                           bool enregistre, QString* erreur)
{
    // The coupling says why an output is refused.
    if (!couplage || !moteur || signal < 0 || static_cast<std::size_t>(signal) >= brochage.signaux.size()) {
        if (erreur)
            *erreur = couplage ? QStringLiteral("Ce signal n'existe pas dans la partie opérative.")
                               : QStringLiteral("La partie opérative n'a pas de machine : ses entrées se commandent "
                                                "par le panneau des entrées.");
        return false;
    }
    const Signal& s = brochage.signaux[static_cast<std::size_t>(signal)];
    if (s.genre == Signal::Genre::EntreeLogique)
        valeur = valeur != 0;
    std::string raison;
    bool fait = false;
    // The mode is passed to the coupling before the operation, so that it knows whether to evolve
    // the engine right away.
    couplage->PasAPas(pasAPas);
    switch (genre) {
    case moteur::Evenement::Genre::Valeur: fait = couplage->Appuie(s.label, valeur, &raison); break;
    case moteur::Evenement::Genre::Force: fait = couplage->Force(s.label, valeur, &raison); break;
    case moteur::Evenement::Genre::Libere: fait = couplage->Libere(s.label, &raison); break;
    }
    if (!fait) {
        if (erreur)
            *erreur = QString::fromStdString(raison);
        return false;
    }
    if (enregistre) {
        moteur::Evenement ev;
        ev.temps = moteur->Maintenant();
        ev.genre = genre;
        ev.nom = NomUtf8(signal);
        // A release is recorded with value 0, since it carries no value.
        ev.valeur = genre == moteur::Evenement::Genre::Libere ? 0 : valeur;
        enregistres.push_back(ev);
    }
    // Inputs no part binds change without a sensor event. In a batch, the
    // engine's inputs are written at its end (see AvanceDe).
    if (!couplage->EnLot())
        emit EntreeChangee(signal, Valeur(signal));
    // The coupling evolved the engine (step by step, the change waits for
    // "Pas à pas"; in a batch, for its end); an unending evolution stops
    // the run.
    if (!Bloque() && !pasAPas && !couplage->EnLot())
        Controle(moteur->Stable() ? moteur::Moteur::Resultat::Stable : moteur->Stabilise());
    return true;
}

// EtatChange is emitted even when the press is refused.
bool ControleurExecution::Appuie(int signal, std::int32_t valeur, QString* erreur)
{
    const bool fait = OperationMachine(moteur::Evenement::Genre::Valeur, signal, valeur, true, erreur);
    emit EtatChange();
    return fait;
}

bool ControleurExecution::Force(int signal, std::int32_t valeur, QString* erreur)
{
    const bool fait = OperationMachine(moteur::Evenement::Genre::Force, signal, valeur, true, erreur);
    emit EtatChange();
    return fait;
}

bool ControleurExecution::Libere(int signal, QString* erreur)
{
    const bool fait = OperationMachine(moteur::Evenement::Genre::Libere, signal, 0, true, erreur);
    emit EtatChange();
    return fait;
}

// Compares labels with the list of forced inputs the coupling returns.
bool ControleurExecution::EstForce(int signal) const
{
    if (!couplage || signal < 0 || static_cast<std::size_t>(signal) >= brochage.signaux.size())
        return false;
    const std::vector<std::string> f = couplage->Forces();
    return std::find(f.begin(), f.end(), brochage.signaux[static_cast<std::size_t>(signal)].label) != f.end();
}

// Returns 0 without an engine or for an index out of range.
std::int32_t ControleurExecution::Valeur(int signal) const
{
    if (!moteur || signal < 0 || static_cast<std::size_t>(signal) >= brochage.signaux.size())
        return 0;
    return brochage.Valeur(*moteur, brochage.signaux[static_cast<std::size_t>(signal)]);
}

// The end event at the current time makes a replay stop at the same instant the recording did;
// without an engine, it is at 0.
moteur::Scenario ControleurExecution::ScenarioEnregistre() const
{
    moteur::Scenario s;
    s.evenements = enregistres;
    moteur::Evenement fin;
    fin.temps = moteur ? moteur->Maintenant() : 0;
    fin.fin = true;
    s.evenements.push_back(fin);
    return s;
}

bool ControleurExecution::Rejoue(const moteur::Scenario& s, QString& erreur)
{
    if (!moteur) {
        erreur = QStringLiteral("Aucun programme à exécuter.");
        return false;
    }
    std::vector<EvenementRejoue> liste;
    QStringList inconnus;
    // Every event is checked before anything changes, and all the problems are gathered into one
    // message.
    for (const moteur::Evenement& ev : s.evenements) {
        if (ev.fin) {
            // Negative times are clamped to 0; an end event carries no signal.
            liste.push_back({std::max<moteur::Temps>(0, ev.temps), true, -1, 0});
            continue;
        }
        int trouve = -1;
        for (std::size_t i = 0; i < brochage.signaux.size() && trouve < 0; ++i)
            if (EstEntree(brochage.signaux[i]) && NomUtf8(static_cast<int>(i)) == ev.nom)
                trouve = static_cast<int>(i);
        const QString nom = QString::fromStdString(ev.nom);
        if (trouve < 0) {
            inconnus << QStringLiteral("ligne %1 : « %2 » n'est pas une entrée de la partie opérative").arg(ev.ligne).arg(nom);
            continue;
        }
        if (ev.genre != moteur::Evenement::Genre::Valeur && !couplage) {
            inconnus << QStringLiteral("ligne %1 : « %2 » ne peut être forcé ou libéré que sur une machine, "
                                       "et la partie opérative n'en a pas")
                            .arg(ev.ligne)
                            .arg(nom);
            continue;
        }
        if (ev.genre == moteur::Evenement::Genre::Valeur && couplage) {
            const moteur::Machine::Liaison l = couplage->LaMachine().SignalDe(brochage.signaux[static_cast<std::size_t>(trouve)].label);
            if (l.signal && l.signal->role == moteur::Role::Capteur) {
                inconnus << QStringLiteral("ligne %1 : « %2 » est un capteur de la machine, qui l'écrit elle-même : "
                                           "le scénario peut le forcer (force %2=…)")
                                .arg(ev.ligne)
                                .arg(nom);
                continue;
            }
        }
        liste.push_back({std::max<moteur::Temps>(0, ev.temps), false, trouve, ev.valeur, ev.genre});
    }
    if (!inconnus.isEmpty()) {
        erreur = QStringLiteral("Le scénario ne peut pas être rejoué :\n") + inconnus.join(QLatin1Char('\n'));
        return false;
    }
    // Events keep their order; a scenario built by hand may be out of order.
    std::stable_sort(liste.begin(), liste.end(),
                     [](const EvenementRejoue& a, const EvenementRejoue& b) { return a.temps < b.temps; });
    ArreteRejeu();
    horloge.stop();
    // The scenario starts from every input at 0; the machine's from its file.
    for (std::size_t i = 0; i < brochage.signaux.size(); ++i) {
        if (!EstEntree(brochage.signaux[i]))
            continue;
        if (!couplage)
            Applique(static_cast<int>(i), 0, false);
        else if (!couplage->LaMachine().SignalDe(brochage.signaux[i].label).signal)
            couplage->Appuie(brochage.signaux[i].label, 0);
    }
    RemetAZero();
    aRejouer = std::move(liste);
    rejeu = 0;
    if (aRejouer.empty()) {
        emit RejeuTermine();
        emit EtatChange();
        return true;
    }
    // Applies the events due at time 0 at once. The clock starts only when later events remain.
    AvanceDe(0);
    if (EnRejeu())
        Demarre();
    return true;
}

// Setting `rejeu` to 0 against an empty list makes EnRejeu false.
void ControleurExecution::ArreteRejeu()
{
    aRejouer.clear();
    rejeu = 0;
}
