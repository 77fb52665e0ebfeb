/*
 * Couples a run engine to a simulated machine through a pin map: each scan copies the program's
 * outputs and new commands into the parts, lets the parts evolve over time, and writes what they
 * produce back into the engine as input changes. Inputs that no part binds are kept as free values
 * that a person sets or forces. Approche and Avance cut time into steps bounded by the parts' next
 * changes and the engine's next timer, and leave the last instant waiting (enAttente) until
 * TermineInstant or Applique evolves it. Sensor changes, faults and gestures go to a capped
 * journal and an optional observer. A displacement record samples actuator positions only where
 * their speed or the active steps change.
 */
#include "machines/Couplage.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/Cp1252.h"

namespace moteur {

namespace {

// Samples of the displacement record kept at most; past it the older half
// is dropped (a run of hours would otherwise grow without bound).
constexpr std::size_t ECHANTILLONS_MAX = 200'000;
// Events kept at most in the journal; Emet then drops the oldest half, so at 100,000 entries the
// first 50,000 go.
constexpr std::size_t JOURNAL_MAX = 100'000;

// Logic and analogue outputs; every other genre is handled as an input in this file.
bool Sortie(const Signal& s)
{
    return s.genre == Signal::Genre::SortieLogique || s.genre == Signal::Genre::SortieAnalogique;
}

} // namespace

struct Couplage::Interne {
    // A part slot bound to a pin signal, held as an index into the part's signal vector, which
    // Slot() reads afresh on each call.
    struct Liaison {
        Piece* piece = nullptr;
        std::size_t slot = 0;
        const Signal* signal = nullptr;
        SignalPiece& Slot() const { return piece->Signaux()[slot]; }
    };
    // Filled once in the constructor: sorties for slots whose signal is an output, entrees for the
    // rest.
    std::vector<Liaison> entrees, sorties;
    // Inputs no part binds: what a person set, and its forcing.
    struct Libre {
        std::int32_t valeur = 0;
        bool force = false;
        std::int32_t valeurForcee = 0;
        std::int32_t Effective() const { return force ? valeurForcee : valeur; }
    };
    std::map<std::string, Libre> libres;
    // How many of the engine's commands have already been handed to the parts.
    std::size_t commandesVues = 0;
    std::vector<std::string> defauts; // per part, the fault last seen
    // Displacement record.
    struct Actionneur {
        // Index of the part in the machine and of the position in its Positions().
        std::size_t piece = 0, position = 0;
    };
    std::vector<Actionneur> actionneurs;
    // Last observed instant, positions and per-actuator speed (position change per time unit);
    // Observe compares against them to find bends.
    Temps tDernier = 0;
    std::vector<double> pDernier, vitesses;
    std::vector<std::uint32_t> etapesDernieres;
};

Couplage::Couplage(Moteur& m, std::unique_ptr<Machine> mach, Brochage b,
                   std::function<void(const EvenementMachine&)> obs)
    : moteur(m), machine(std::move(mach)), brochage(std::move(b)), interne(std::make_unique<Interne>()),
      observateur(std::move(obs))
{
    if (!machine)
        machine = std::make_unique<Machine>();
    // Slots whose label is not in the pin map are skipped; only input slots receive their port and
    // mask.
    for (std::size_t i = 0; i < machine->NbPieces(); ++i) {
        Piece& p = machine->LaPiece(i);
        for (std::size_t k = 0; k < p.Signaux().size(); ++k) {
            const SignalPiece& s = p.Signaux()[k];
            if (!s.Lie())
                continue;
            const Signal* sig = brochage.Cherche(s.label);
            if (!sig)
                continue; // Machine::Lit checked it against the same operative part
            (Sortie(*sig) ? interne->sorties : interne->entrees).push_back({&p, k, sig});
            if (!Sortie(*sig))
                p.Adresse(static_cast<int>(k), sig->port, sig->masque);
        }
        for (std::size_t k = 0; k < p.Positions().size(); ++k) {
            if (p.Positions()[k].actionneur) {
                interne->actionneurs.push_back({i, k});
                // Registered in the same order as interne->actionneurs, so the k-th position of
                // every sample belongs to the k-th name.
                deplacements.actionneurs.push_back({p.Nom(), p.Positions()[k].nom});
            }
        }
    }
    // Free inputs start from the value the engine already holds.
    for (const Signal& s : brochage.signaux) {
        if (Sortie(s) || machine->SignalDe(s.label).signal)
            continue;
        interne->libres[s.label].valeur = brochage.Valeur(moteur, s);
    }
    interne->defauts.assign(machine->NbPieces(), std::string());
    // Parts see the outputs before writing their inputs; the engine settles on them, the parts
    // re-read, and the displacement record starts.
    LitSorties();
    EcritEntrees();
    moteur.Stabilise();
    LitSorties();
    Observe(true);
}

Couplage::~Couplage() = default;

void Couplage::Emet(EvenementMachine e)
{
    if (journal.size() >= JOURNAL_MAX)
        journal.erase(journal.begin(), journal.begin() + static_cast<std::ptrdiff_t>(JOURNAL_MAX / 2));
    journal.push_back(e);
    if (observateur)
        observateur(journal.back());
}

void Couplage::LitSorties()
{
    for (const Interne::Liaison& l : interne->sorties)
        l.Slot().valeur = brochage.Valeur(moteur, *l.signal);
    for (std::size_t i = 0; i < machine->NbPieces(); ++i)
        machine->LaPiece(i).LitMoteur(moteur);
    const std::vector<Commande>& c = moteur.Commandes();
    // A shorter command list than already seen (after the engine is reset) restarts the count at
    // 0, so no index runs past its end.
    if (interne->commandesVues > c.size())
        interne->commandesVues = 0;
    // Each new command reaches every part once, in order.
    for (; interne->commandesVues < c.size(); ++interne->commandesVues) {
        const Commande& cmd = c[interne->commandesVues];
        for (std::size_t i = 0; i < machine->NbPieces(); ++i)
            machine->LaPiece(i).Commande(cmd);
    }
    for (std::size_t i = 0; i < machine->NbPieces(); ++i)
        machine->LaPiece(i).EntreesLues();
}

bool Couplage::EcritEntrees()
{
    // What parts write into the program's memory counts as a change of the
    // inputs: the chart evolves on it.
    const bool stableAvant = moteur.Stable();
    for (std::size_t i = 0; i < machine->NbPieces(); ++i)
        machine->LaPiece(i).EcritMoteur(moteur);
    bool change = stableAvant && !moteur.Stable();
    for (const Interne::Liaison& l : interne->entrees) {
        const SignalPiece& s = l.Slot();
        std::int32_t v = s.Effective();
        // Logic slots store any nonzero value as 1, so 5 is written as 1.
        if (!s.analogique)
            v = v != 0 ? 1 : 0;
        // Only differing values are written, so an unchanged input gives neither a change nor an
        // event.
        if (v == brochage.Valeur(moteur, *l.signal))
            continue;
        brochage.Ecrit(moteur, *l.signal, v);
        change = true;
        // Only sensor changes and forced values are logged here; a gesture on any other input is
        // logged by EmetGeste when it is made.
        if (s.role == Role::Capteur || s.force) {
            EvenementMachine e;
            e.genre = EvenementMachine::Genre::Capteur;
            e.temps = moteur.Maintenant();
            e.label = s.label;
            e.valeur = v;
            e.force = s.force;
            e.piece = l.piece->Nom();
            Emet(std::move(e));
        }
    }
    for (const auto& [label, libre] : interne->libres) {
        const Signal* sig = brochage.Cherche(label);
        if (!sig)
            continue;
        // A forced free input uses its forced value until Libere.
        std::int32_t v = libre.Effective();
        if (sig->genre == Signal::Genre::EntreeLogique)
            v = v != 0 ? 1 : 0;
        if (v == brochage.Valeur(moteur, *sig))
            continue;
        brochage.Ecrit(moteur, *sig, v);
        change = true;
    }
    return change;
}

void Couplage::Observe(bool debut)
{
    const Temps t = moteur.Maintenant();
    for (std::size_t i = 0; i < machine->NbPieces(); ++i) {
        const Piece& p = machine->LaPiece(i);
        std::string& avant = interne->defauts[i];
        // A fault is told when its text differs from the last one seen: EnDefaut gives Defaut with
        // the new text, otherwise FinDefaut with the old text.
        if (p.Defaut() == avant)
            continue;
        EvenementMachine e;
        e.temps = t;
        e.piece = p.Nom();
        if (p.EnDefaut()) {
            e.genre = EvenementMachine::Genre::Defaut;
            e.message = p.Defaut();
        } else {
            e.genre = EvenementMachine::Genre::FinDefaut;
            e.message = avant;
        }
        avant = p.Defaut();
        Emet(std::move(e));
    }

    Interne& in = *interne;
    const std::size_t n = in.actionneurs.size();
    std::vector<double> p(n);
    for (std::size_t k = 0; k < n; ++k) {
        const Piece& piece = machine->LaPiece(in.actionneurs[k].piece);
        const std::size_t j = in.actionneurs[k].position;
        // A position index past the part's list reads 0.0.
        p[k] = j < piece.Positions().size() ? piece.Positions()[j].valeur : 0.0;
    }
    std::vector<std::uint32_t> etapes = moteur.Actives();
    std::sort(etapes.begin(), etapes.end());
    // A sample at the same time as the last one replaces it, so each instant has at most one
    // sample; past the cap the older half is dropped.
    auto echantillon = [&](Temps tt, const std::vector<double>& pos, const std::vector<std::uint32_t>& et) {
        auto& v = deplacements.echantillons;
        if (!v.empty() && v.back().temps == tt) {
            v.back().positions = pos;
            v.back().etapes = et;
            return;
        }
        if (v.size() >= ECHANTILLONS_MAX)
            v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(ECHANTILLONS_MAX / 2));
        v.push_back({tt, pos, et});
    };
    // The record restarts with a single sample and every speed at zero.
    if (debut) {
        deplacements.echantillons.clear();
        in.tDernier = t;
        in.pDernier = p;
        in.vitesses.assign(n, 0.0);
        in.etapesDernieres = etapes;
        echantillon(t, p, etapes);
        return;
    }
    // Example: a position 0 at t=0 and 10 at t=100 gives speed 0.1. If the next step keeps 0.1,
    // nothing is stored; if it becomes 0, the sample (100, 10) is stored at the previous instant,
    // where the motion bent. Differences below 1e-9 are ignored.
    if (t > in.tDernier) {
        // A change of speed: the motion bent at the previous instant.
        const double dt = static_cast<double>(t - in.tDernier);
        bool coude = false;
        std::vector<double> v(n);
        for (std::size_t k = 0; k < n; ++k) {
            v[k] = (p[k] - in.pDernier[k]) / dt;
            if (std::fabs(v[k] - in.vitesses[k]) > 1e-9)
                coude = true;
        }
        if (coude)
            echantillon(in.tDernier, in.pDernier, in.etapesDernieres);
        in.vitesses = std::move(v);
    } else if (p != in.pDernier) {
        echantillon(t, p, in.etapesDernieres); // a jump now (a reset of a part)
    }
    // A change of active steps is sampled at this instant with the new steps.
    if (etapes != in.etapesDernieres)
        echantillon(t, p, etapes);
    in.tDernier = t;
    in.pDernier = std::move(p);
    in.etapesDernieres = std::move(etapes);
}

Moteur::Resultat Couplage::TermineInstant()
{
    enAttente = false;
    // Settles only if needed; the instant callback is called only when the result is Stable.
    const Moteur::Resultat r = moteur.Stable() ? Moteur::Resultat::Stable : moteur.Stabilise();
    Observe(false);
    if (instant && r == Moteur::Resultat::Stable)
        instant(moteur.Maintenant());
    return r;
}

Moteur::Resultat Couplage::Approche(Temps t)
{
    // First evolves any instant a previous call left waiting.
    Moteur::Resultat r = enAttente              ? TermineInstant()
                         : moteur.Stable()      ? Moteur::Resultat::Stable
                                                : moteur.Stabilise();
    while (r == Moteur::Resultat::Stable && moteur.Maintenant() < t) {
        const Temps maintenant = moteur.Maintenant();
        LitSorties();
        // Example: with 1000 left, a part changing in 0 (raised to 1 so time always moves) and an
        // engine timer at +300, dt is 1. A negative next change means the part has no bound.
        Temps dt = t - maintenant;
        for (std::size_t i = 0; i < machine->NbPieces(); ++i) {
            const Temps c = machine->LaPiece(i).ProchainChangement();
            if (c >= 0)
                dt = std::min(dt, std::max<Temps>(c, 1));
        }
        const Temps e = moteur.ProchaineEcheance();
        if (e > maintenant)
            dt = std::min(dt, e - maintenant);
        for (std::size_t i = 0; i < machine->NbPieces(); ++i)
            machine->LaPiece(i).Evolue(dt);
        // No timer runs out before the new instant: the engine only moves
        // to it. Its sensors are written first, then it evolves once with
        // them and with the timers that run out there.
        r = moteur.Approche(maintenant + dt);
        if (r != Moteur::Resultat::Stable)
            break;
        EcritEntrees();
        enAttente = true;
        // At the target the instant stays waiting, so a gesture applied at that time evolves
        // together with the sensors just written.
        if (moteur.Maintenant() == t)
            break;
        r = TermineInstant();
    }
    return r;
}

Moteur::Resultat Couplage::Avance(Temps t)
{
    Moteur::Resultat r = Approche(t);
    // Avance settles the waiting instant itself, then the parts re-read the outputs.
    if (r == Moteur::Resultat::Stable && enAttente)
        r = TermineInstant();
    LitSorties();
    return r;
}

namespace {

// Labels are held in CP1252 and shown in UTF-8 within French quotes.
std::string Cite(const std::string& label) { return "« " + Cp1252VersUtf8(label) + " »"; }

} // namespace

// Null with a French reason when the label is unknown or names an output; `erreur` may be null.
const Signal* Couplage::EntreeDe(const std::string& label, std::string* erreur) const
{
    const Signal* sig = brochage.Cherche(label);
    if (!sig) {
        if (erreur)
            *erreur = Cite(label) + " n'est pas un signal de la partie opérative";
        return nullptr;
    }
    if (Sortie(*sig)) {
        if (erreur)
            *erreur = Cite(label) + " est une sortie, commandée par le grafcet";
        return nullptr;
    }
    return sig;
}

Moteur::Resultat Couplage::FinLot()
{
    lot = false;
    return Applique();
}

Moteur::Resultat Couplage::Applique()
{
    if (lot) {
        // The parts see what a person did at once (a button's edge); the
        // engine evolves at FinLot.
        LitSorties();
        return Moteur::Resultat::Stable;
    }
    // Step by step, the chart does not evolve on the change: the caller
    // fires each evolution. Otherwise this evolves the instant Approche
    // left waiting, with the change.
    enAttente = false;
    Moteur::Resultat r = Moteur::Resultat::Stable;
    const bool change = EcritEntrees();
    // The engine evolves when inputs changed or when it was already unstable.
    if (!pasAPas && (change || !moteur.Stable()))
        r = moteur.Stabilise();
    LitSorties();
    Observe(false);
    if (instant && !pasAPas && r == Moteur::Resultat::Stable)
        instant(moteur.Maintenant());
    return r;
}

void Couplage::EmetGeste(EvenementMachine::Genre genre, const std::string& label, std::int32_t valeur, const Piece* piece)
{
    EvenementMachine e;
    e.genre = genre;
    e.temps = moteur.Maintenant();
    e.label = label;
    e.valeur = valeur;
    e.force = genre == EvenementMachine::Genre::Force;
    if (piece)
        e.piece = piece->Nom();
    Emet(std::move(e));
}

bool Couplage::Geste(const std::string& label, std::int32_t& valeur, Machine::Liaison& l, std::string* erreur)
{
    const Signal* sig = EntreeDe(label, erreur);
    if (!sig)
        return false;
    if (sig->genre == Signal::Genre::EntreeLogique)
        valeur = valeur != 0 ? 1 : 0;
    l = machine->SignalDe(label);
    return true;
}

bool Couplage::Appuie(const std::string& label, std::int32_t valeur, std::string* erreur)
{
    Machine::Liaison l;
    if (!Geste(label, valeur, l, erreur))
        return false;
    if (l.signal) {
        // A sensor's value comes from its part, so it can only be forced.
        if (l.signal->role == Role::Capteur) {
            if (erreur)
                *erreur = Cite(label) + " est un capteur de la machine « " + l.piece->Nom()
                          + " » : sa valeur vient de la machine (on peut la forcer)";
            return false;
        }
        l.signal->valeur = valeur;
    } else {
        // operator[] creates the free entry if the label had none.
        interne->libres[label].valeur = valeur;
    }
    EmetGeste(EvenementMachine::Genre::Appui, label, valeur, l.piece);
    Applique();
    return true;
}

bool Couplage::Force(const std::string& label, std::int32_t valeur, std::string* erreur)
{
    Machine::Liaison l;
    if (!Geste(label, valeur, l, erreur))
        return false;
    if (l.signal) {
        l.signal->force = true;
        l.signal->valeurForcee = valeur;
    } else {
        Interne::Libre& libre = interne->libres[label];
        libre.force = true;
        libre.valeurForcee = valeur;
    }
    EmetGeste(EvenementMachine::Genre::Force, label, valeur, l.piece);
    Applique();
    return true;
}

bool Couplage::Libere(const std::string& label, std::string* erreur)
{
    const Signal* sig = EntreeDe(label, erreur);
    if (!sig)
        return false;
    const Machine::Liaison l = machine->SignalDe(label);
    bool etaitForce = false;
    if (l.signal) {
        etaitForce = l.signal->force;
        l.signal->force = false;
    } else {
        // find rather than operator[], so releasing an unknown free label inserts nothing and
        // fails as not forced.
        auto it = interne->libres.find(label);
        if (it != interne->libres.end()) {
            etaitForce = it->second.force;
            it->second.force = false;
        }
    }
    if (!etaitForce) {
        if (erreur)
            *erreur = Cite(label) + " n'est pas forcé";
        return false;
    }
    EmetGeste(EvenementMachine::Genre::Libere, label, 0, l.piece);
    Applique();
    return true;
}

// Names of forced bound slots and forced free inputs, sorted.
std::vector<std::string> Couplage::Forces() const
{
    std::vector<std::string> v;
    for (const Interne::Liaison& l : interne->entrees) {
        if (l.Slot().force)
            v.push_back(l.Slot().label);
    }
    for (const auto& [label, libre] : interne->libres) {
        if (libre.force)
            v.push_back(label);
    }
    std::sort(v.begin(), v.end());
    return v;
}

void Couplage::Reinitialise()
{
    journal.clear();
    enAttente = false;
    machine->Reinitialise();
    // Free forcings are cleared here; the engine and the command count restart together.
    for (auto& [label, libre] : interne->libres)
        libre.force = false;
    moteur.Reinitialise();
    interne->commandesVues = 0;
    LitSorties();
    EcritEntrees();
    moteur.Stabilise();
    LitSorties();
    // Observe(false) first reports faults the reset cleared, then Observe(true) restarts the
    // displacement record.
    Observe(false); // faults cleared are told
    Observe(true);
}

} // namespace moteur
