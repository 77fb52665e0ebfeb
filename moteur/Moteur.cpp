/*
 * Runs a Grafcet program over a simulated time axis. It keeps the active places, the input,
 * output, memory and word areas, and the current time. Franchit fires together every transition
 * whose upstream places are all active and whose receptivity is true, then looks ahead. Stabilise
 * repeats Franchit until nothing is firable or limite firings pass, and Approche and Avance move
 * time across the timer expiries that ProchaineEcheance finds. Edges compare current values with
 * copies taken at the end of each evaluation, and changeA tags place changes with an evaluation
 * number. Actions on activation run as places are entered, and EmetContinues recomputes continuous
 * actions only when nothing is firable.
 */
#include "Moteur.h"

#include <algorithm>
#include <set>

namespace moteur {

namespace {

// Every byte area is at least this long, so any number below 256 indexes inside it.
constexpr std::size_t PORTS = 256;
// Evolutions remembered to name the steps of an unending evolution.
constexpr std::size_t TEMOINS = 64;

bool Compare(std::int64_t a, Operateur op, std::int64_t b)
{
    switch (op) {
    case Operateur::Egal: return a == b;
    case Operateur::Different: return a != b;
    case Operateur::Superieur: return a > b;
    case Operateur::Inferieur: return a < b;
    case Operateur::SuperieurOuEgal: return a >= b;
    case Operateur::InferieurOuEgal: return a <= b;
    }
    return false;
}

// Out-of-range reads give zero rather than failing, e.g. Lit(mots, 9999) on a 256-word area gives
// 0.
template <class T>
T Lit(const std::vector<T>& v, std::size_t i)
{
    return i < v.size() ? v[i] : T{};
}

} // namespace

// Worked limit: 2000 places and 1000 transitions give max(10000, 12000) = 12000 firings, while
// smaller charts get 10000.
Moteur::Moteur(Programme p) : programme(std::move(p))
{
    const std::size_t nbPlaces = programme.places.size();
    // A legitimate transient evolution crosses each place a bounded number of
    // times; counting loops on memories may take a few hundred rounds more.
    limite = std::max<std::size_t>(10000, 4 * (nbPlaces + programme.transitions.size()));

    actif.assign(nbPlaces, 0);
    activeDepuis.assign(nbPlaces, 0);
    changeA.assign(nbPlaces, 0);
    vue.assign(programme.transitions.size(), 0);
    vueA.assign(nbPlaces, 0);
    entrees.assign(std::max(PORTS, programme.tailleEntrees), 0);
    analogiques.assign(std::max<std::size_t>(CANAL_UNIQUE + 1, programme.tailleAnalogiques), 0);
    sorties.assign(std::max(PORTS, programme.tailleSorties), 0);
    // These share the length of sorties, so an index checked against one of them is valid for all
    // three.
    sortiesMemorisees.assign(sorties.size(), 0);
    sortiesContinues.assign(sorties.size(), 0);
    sortiesAnalogiques.assign(analogiques.size(), 0);
    memoire.assign(std::max(PORTS, programme.tailleMemoire), 0);
    // Same length as memoire, so Octet can index both after one bounds check.
    bitsContinus.assign(memoire.size(), 0);
    mots.assign(std::max(PORTS, programme.tailleMots), 0);

    // The delays of the timers of each step, for the next expiry.
    delais.assign(programme.nbEtapes, {});
    // Records each step's timer delays, multiplied by 1000 to give Temps. It also raises
    // frontsMemoire when any memory bit is read through an edge, which turns on memory snapshots.
    auto parcourt = [&](const Equation& eq) {
        for (const auto& produit : eq.produits) {
            for (const Terme& t : produit) {
                if (t.genre == Terme::Genre::Temporisation && t.indice < delais.size())
                    delais[t.indice].push_back(static_cast<Temps>(t.valeur) * 1000);
                if (t.genre == Terme::Genre::Bit && t.prefixe != Prefixe::Aucun
                    && t.prefixe != Prefixe::Negation)
                    frontsMemoire = true;
            }
        }
    };
    for (const auto& eq : programme.receptivites)
        parcourt(eq);
    for (const auto& eq : programme.conditions)
        parcourt(eq);
    // Sorted and deduplicated so that ProchaineEcheance can binary-search, e.g. {5000, 2000, 5000}
    // becomes {2000, 5000}.
    for (auto& d : delais) {
        std::sort(d.begin(), d.end());
        d.erase(std::unique(d.begin(), d.end()), d.end());
    }
    continues.assign(programme.nbEtapes, 0);
    // Reads actions for every step rank, so actions must hold at least nbEtapes entries. A step is
    // flagged when any of its orders is continuous, so EmetContinues can skip the others.
    for (std::size_t s = 0; s < programme.nbEtapes; ++s) {
        for (const Ordre& o : programme.actions[s])
            continues[s] = continues[s] || o.Continu();
    }
    Reinitialise();
}

void Moteur::Reinitialise()
{
    maintenant = 0;
    stable = false;
    erreur.clear();
    std::fill(actif.begin(), actif.end(), 0);
    actives.clear();
    std::fill(activeDepuis.begin(), activeDepuis.end(), 0);
    std::fill(changeA.begin(), changeA.end(), 0);
    std::fill(sorties.begin(), sorties.end(), 0);
    std::fill(sortiesMemorisees.begin(), sortiesMemorisees.end(), 0);
    std::fill(sortiesContinues.begin(), sortiesContinues.end(), 0);
    std::fill(sortiesAnalogiques.begin(), sortiesAnalogiques.end(), 0);
    std::fill(memoire.begin(), memoire.end(), 0);
    std::fill(bitsContinus.begin(), bitsContinus.end(), 0);
    std::fill(mots.begin(), mots.end(), 0);
    octetsContinus.clear();
    commandes.clear();
    // Inputs already set are not edges: the run starts from them.
    entreesAvant = entrees;
    memoireAvant = memoire;
    // Initial steps are tagged with evaluation 1, the first evaluation, so a rising edge on an
    // initial step is true in it.
    evaluation = 1;

    std::vector<std::uint32_t> initiales;
    // All initial steps are marked active before any of their actions run, so those actions'
    // conditions see the whole initial situation.
    for (std::uint32_t i = 0; i < programme.nbEtapes; ++i) {
        if (programme.places[i].initiale) {
            actif[i] = 1;
            actives.push_back(i);
            changeA[i] = evaluation;
            initiales.push_back(i);
        }
    }
    for (auto s : initiales)
        ExecuteActivation(s);
}

// ---- inputs

void Moteur::EcritEntree(std::uint16_t port, std::uint8_t masque, bool valeur)
{
    if (port >= entrees.size())
        return;
    const std::uint8_t avant = entrees[port];
    entrees[port] = valeur ? static_cast<std::uint8_t>(avant | masque)
                           : static_cast<std::uint8_t>(avant & ~masque);
    // Only a real change clears stable; writing the same value keeps a stable situation stable.
    if (entrees[port] != avant)
        stable = false;
}

bool Moteur::LitEntree(std::uint16_t port, std::uint8_t masque) const
{
    return (Lit(entrees, port) & masque) != 0;
}

void Moteur::EcritAnalogique(std::uint16_t canal, std::int32_t valeur)
{
    if (canal >= analogiques.size() || analogiques[canal] == valeur)
        return;
    analogiques[canal] = valeur;
    stable = false;
}

std::int32_t Moteur::LitAnalogique(std::uint16_t canal) const { return Lit(analogiques, canal); }

// ---- evaluation

std::uint8_t Moteur::Octet(std::size_t n) const
{
    // Continuous bits show over the stored byte, e.g. stored 0x01 with continuous 0x04 reads 0x05.
    return n < memoire.size() ? static_cast<std::uint8_t>(memoire[n] | bitsContinus[n]) : 0;
}

bool Moteur::Evalue(const Terme& t) const
{
    auto bit = [&](bool maintenant_, bool avant) {
        switch (t.prefixe) {
        case Prefixe::Negation: return !maintenant_;
        case Prefixe::FrontMontant: return maintenant_ && !avant;
        case Prefixe::FrontDescendant: return !maintenant_ && avant;
        default: return maintenant_;
        }
    };
    switch (t.genre) {
    case Terme::Genre::Entree:
        return bit((Lit(entrees, t.indice) & t.masque) != 0, (Lit(entreesAvant, t.indice) & t.masque) != 0);
    case Terme::Genre::Bit:
        // A bit edge compares the byte with its continuous bits against memoireAvant, which
        // InstantaneMemoire refreshes only when frontsMemoire is set.
        return bit((Octet(t.indice) & t.masque) != 0, (Lit(memoireAvant, t.indice) & t.masque) != 0);
    case Terme::Genre::Etape: {
        const bool a = Active(t.indice);
        // A step change counts as an edge only in the evaluation whose number Franchit stored in
        // changeA.
        const bool change = t.indice < changeA.size() && changeA[t.indice] == evaluation;
        switch (t.prefixe) {
        case Prefixe::Negation: return !a;
        case Prefixe::FrontMontant: return a && change;
        case Prefixe::FrontDescendant: return !a && change;
        default: return a;
        }
    }
    case Terme::Genre::Temporisation: {
        // Worked example: a step active since 2000 with valeur 3 expires when maintenant - 2000 >=
        // 3000, that is at 5000. An inactive step's timer is never expired.
        const bool echue = Active(t.indice)
                           && maintenant - activeDepuis[t.indice] >= static_cast<Temps>(t.valeur) * 1000;
        // Only Negation inverts a timer; any other prefix reads it plainly.
        return t.prefixe == Prefixe::Negation ? !echue : echue;
    }
    case Terme::Genre::Analogique: {
        std::int64_t comparand = t.valeur;
        if (t.comparandVariable)
            comparand = t.indice == 24 ? Lit(mots, static_cast<std::size_t>(t.valeur))
                                       : Octet(static_cast<std::size_t>(t.valeur));
        return Compare(Lit(analogiques, t.indice), t.op, comparand);
    }
    case Terme::Genre::Memoire: {
        const std::int64_t comparand =
            t.comparandVariable ? Octet(static_cast<std::size_t>(t.valeur)) : t.valeur;
        return Compare(Octet(t.indice), t.op, comparand);
    }
    case Terme::Genre::Mot:
        // Words are compared with a constant only.
        return Compare(Lit(mots, t.indice), t.op, t.valeur);
    case Terme::Genre::SansCode:
        return true;
    }
    return false;
}

bool Moteur::Vrai(const Terme& t) const { return Evalue(t); }

bool Moteur::Vrai(const Equation& e) const
{
    // A sum of products: true as soon as one product has every term true. An equation with no
    // products is false unless toujoursVraie is set.
    if (e.toujoursVraie)
        return true;
    for (const auto& produit : e.produits) {
        bool v = true;
        for (const Terme& t : produit) {
            if (!Evalue(t)) {
                v = false;
                break;
            }
        }
        if (v)
            return true;
    }
    return false;
}

bool Moteur::Condition(const Ordre& o) const
{
    // Every listed condition must hold. An out-of-range condition number makes the order not
    // apply, and an order with no conditions always applies.
    for (auto c : o.conditions) {
        if (c >= programme.conditions.size() || !Vrai(programme.conditions[c]))
            return false;
    }
    return true;
}

bool Moteur::Validee(std::uint32_t r) const
{
    if (r >= programme.transitions.size())
        return false;
    const auto& amont = programme.transitions[r].amont;
    // A transition with no upstream place is never enabled.
    if (amont.empty())
        return false;
    for (auto p : amont) {
        if (!actif[p])
            return false;
    }
    return true;
}

bool Moteur::Franchissable(std::uint32_t r) const
{
    // Validee checks the rank first and && short-circuits, so receptivites is only indexed for a
    // valid transition rank.
    return Validee(r) && Vrai(programme.receptivites[r]);
}

std::vector<std::uint32_t> Moteur::TransitionsValidees() const
{
    std::vector<std::uint32_t> v;
    for (auto p : actives) {
        for (auto r : programme.sortantes[p]) {
            if (Validee(r))
                v.push_back(r);
        }
    }
    // A transition with several active upstream places is found once per place, hence the sort and
    // unique.
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

void Moteur::Candidates()
{
    // Advancing tour invalidates every old mark in vue without clearing it, so each transition is
    // listed once per scan.
    ++tour;
    candidates.clear();
    for (auto p : actives) {
        for (auto r : programme.sortantes[p]) {
            if (vue[r] != tour) {
                vue[r] = tour;
                candidates.push_back(r);
            }
        }
    }
}

bool Moteur::QuelqueChoseFranchissable()
{
    Candidates();
    for (auto r : candidates) {
        if (Franchissable(r))
            return true;
    }
    return false;
}

void Moteur::InstantaneMemoire()
{
    // Without memory-bit edges nothing reads memoireAvant, so the copy is skipped.
    if (frontsMemoire) {
        for (std::size_t i = 0; i < memoire.size(); ++i)
            memoireAvant[i] = Octet(i);
    }
}

void Moteur::FinEvaluation()
{
    // Changes tagged evaluation + 1 become visible now. The input copy makes the next evaluation's
    // input edges compare against this one.
    ++evaluation;
    std::copy(entrees.begin(), entrees.end(), entreesAvant.begin());
}

bool Moteur::SituationStable()
{
    // Memory is snapshotted before continuous bits are re-emitted, so bits the emission changes
    // show as edges in the next evaluation.
    InstantaneMemoire();
    FinEvaluation();
    // Continuous memory bits are receptivities too: when the stable
    // situation changes them, the chart evolves again.
    stable = !EmetContinues();
    return stable;
}

// ---- running

bool Moteur::Franchit()
{
    Candidates();
    franchissables.clear();
    for (auto r : candidates) {
        if (Franchissable(r))
            franchissables.push_back(r);
    }
    // Nothing firable: this scan served as the evaluation of a stable situation.
    if (franchissables.empty()) {
        SituationStable();
        return false;
    }
    std::sort(franchissables.begin(), franchissables.end());
    // Called before any change, so the observer still sees the situation being left.
    if (avantEvolution)
        avantEvolution();

    Evolution ev;
    ev.temps = maintenant;
    ev.franchies = franchissables;
    // Entered places are marked first, so that a place both left and entered
    // stays active without being entered anew.
    ++tour;
    for (auto r : franchissables) {
        for (auto a : programme.transitions[r].aval)
            vueA[a] = tour;
    }
    // Changes are tagged with the next evaluation number, which FinEvaluation below makes current.
    // The look-ahead then sees these edges, but the activation actions run before it do not.
    const std::uint64_t visible = evaluation + 1;
    for (auto r : franchissables) {
        for (auto d : programme.transitions[r].desactive) {
            // Skips places re-entered by this same firing, and places already left through another
            // transition fired with it.
            if (vueA[d] == tour || !actif[d])
                continue;
            actif[d] = 0;
            changeA[d] = visible;
            activeDepuis[d] = 0;
            ev.desactivees.push_back(d);
        }
    }
    if (!ev.desactivees.empty()) {
        actives.erase(std::remove_if(actives.begin(), actives.end(),
                                     [this](std::uint32_t p) { return !actif[p]; }),
                      actives.end());
    }
    for (auto r : franchissables) {
        for (auto a : programme.transitions[r].aval) {
            // A place already active, including one kept by vueA, is not entered again, so its
            // timer and activation actions do not restart.
            if (actif[a])
                continue;
            actif[a] = 1;
            actives.push_back(a);
            activeDepuis[a] = maintenant;
            changeA[a] = visible;
            ev.activees.push_back(a);
        }
    }
    // Sorted so activation actions run in rank order and the Evolution lists increase.
    std::sort(ev.activees.begin(), ev.activees.end());
    std::sort(ev.desactivees.begin(), ev.desactivees.end());
    // Actions on activation, in rank order. Their conditions see the inputs
    // as this evaluation saw them; the memories they change (and their
    // edges) are seen by the next evaluation.
    InstantaneMemoire();
    for (auto a : ev.activees) {
        // Places ranked at or past nbEtapes have no action list.
        if (a < programme.nbEtapes)
            ExecuteActivation(a);
    }
    FinEvaluation();
    for (auto a : ev.activees)
        temoins.push_back(a);
    // The buffer is trimmed to its last TEMOINS entries only after it exceeds 4 * TEMOINS. For
    // example, at 257 entries it drops to the last 64, which spreads the erase cost.
    if (temoins.size() > 4 * TEMOINS)
        temoins.erase(temoins.begin(), temoins.end() - static_cast<std::ptrdiff_t>(TEMOINS));

    // Looking ahead tells the observer whether this situation is stable; when
    // it is, that look was its evaluation.
    stable = false;
    // When nothing is firable, SituationStable emits the continuous actions, and stable stays
    // false if they changed a memory bit.
    if (!QuelqueChoseFranchissable())
        SituationStable();
    ev.stable = stable;
    if (observateur)
        observateur(ev);
    return true;
}

Moteur::Resultat Moteur::Stabilise()
{
    // Once an unending evolution is reported, every run call refuses until Reinitialise clears
    // erreur.
    if (!erreur.empty())
        return Resultat::SansFin;
    // Cleared so the message names only places entered during this search.
    temoins.clear();
    std::size_t n = 0;
    for (;;) {
        // Franchit's return value is not needed: stable is set either by its look-ahead or by
        // SituationStable.
        Franchit();
        if (stable)
            return Resultat::Stable;
        if (++n >= limite) {
            // The distinct places among the last TEMOINS entered, which are the ones looping.
            std::set<std::uint32_t> enCause(
                temoins.end() - static_cast<std::ptrdiff_t>(std::min(temoins.size(), TEMOINS)),
                temoins.end());
            if (enCause.empty()) // continuous bits that never settle
                enCause.insert(actives.begin(), actives.end());
            std::string noms;
            for (auto p : enCause)
                noms += (noms.empty() ? "" : ", ") + NomPlace(p);
            erreur = "Évolution sans fin : la situation n'est toujours pas stable après "
                     + std::to_string(n) + " franchissements ; étapes en cause : " + noms + ".";
            return Resultat::SansFin;
        }
    }
    return Resultat::Stable;
}

Temps Moteur::ProchaineEcheance() const
{
    Temps prochaine = -1;
    for (auto p : actives) {
        if (p >= delais.size())
            continue;
        // upper_bound takes the first delay strictly above the elapsed time, so a timer that has
        // already expired is not returned again. Example: active since 1000, now 4000, delays
        // {2000, 3000, 5000}: elapsed 3000, next delay 5000, expiry at 6000.
        const Temps ecoule = maintenant - activeDepuis[p];
        const auto& d = delais[p];
        const auto it = std::upper_bound(d.begin(), d.end(), ecoule);
        if (it == d.end())
            continue;
        const Temps t = activeDepuis[p] + *it;
        if (prochaine < 0 || t < prochaine)
            prochaine = t;
    }
    return prochaine;
}

Moteur::Resultat Moteur::Approche(Temps t)
{
    if (!erreur.empty())
        return Resultat::SansFin;
    // The current situation is settled first, so expiries are measured from a stable situation.
    if (!stable) {
        const Resultat r = Stabilise();
        if (r != Resultat::Stable)
            return r;
    }
    Temps e = ProchaineEcheance();
    // Each expiry strictly before t is evolved at its own instant, in time order.
    while (e >= 0 && e < t) {
        maintenant = e;
        stable = false;
        const Resultat r = Stabilise();
        if (r != Resultat::Stable)
            return r;
        e = ProchaineEcheance();
    }
    // Time only moves forward; a t at or before maintenant leaves the time unchanged.
    if (t > maintenant) {
        maintenant = t;
        if (e == t)
            stable = false;
    }
    return Resultat::Stable;
}

Moteur::Resultat Moteur::Avance(Temps t)
{
    const Resultat r = Approche(t);
    // A stable result from Approche means no timer expires at t, so no evolution is needed there.
    if (r != Resultat::Stable || stable)
        return r;
    return Stabilise();
}

// ---- actions

void Moteur::ExecuteActivation(std::uint32_t etape)
{
    for (const Ordre& o : programme.actions[etape]) {
        // Continuous orders are left to EmetContinues; the others run only if their conditions
        // hold at activation.
        if (o.Continu() || !Condition(o))
            continue;
        switch (o.genre) {
        case Ordre::Genre::SortieMemorisee:
            if (o.indice < sortiesMemorisees.size()) {
                auto& s = sortiesMemorisees[o.indice];
                // A nonzero valeur sets the mask bits; zero clears them.
                s = o.valeur != 0 ? static_cast<std::uint8_t>(s | o.masque)
                                  : static_cast<std::uint8_t>(s & ~o.masque);
                // Carried out now, even in a transient step.
                sorties[o.indice] = static_cast<std::uint8_t>(s | sortiesContinues[o.indice]);
            }
            break;
        case Ordre::Genre::BitMemorise:
            if (o.indice < memoire.size()) {
                auto& m = memoire[o.indice];
                m = o.valeur != 0 ? static_cast<std::uint8_t>(m | o.masque)
                                  : static_cast<std::uint8_t>(m & ~o.masque);
            }
            break;
        case Ordre::Genre::Memoire:
            if (o.indice < memoire.size()) {
                auto& m = memoire[o.indice];
                const auto v = static_cast<std::uint8_t>(o.valeur);
                // Source 0 assigns, 1 adds and 2 subtracts, wrapping modulo 256 (250 + 10 gives
                // 4). Any other source copies the byte numbered by the low 16 bits of valeur,
                // including its continuous bits.
                switch (o.source) {
                case 0: m = v; break;
                case 1: m = static_cast<std::uint8_t>(m + v); break;
                case 2: m = static_cast<std::uint8_t>(m - v); break;
                default: m = Octet(static_cast<std::size_t>(o.valeur) & 0xFFFF); break;
                }
            }
            break;
        case Ordre::Genre::Mot:
            if (o.indice < mots.size()) {
                auto& w = mots[o.indice];
                const auto v = static_cast<std::uint16_t>(o.valeur);
                // Same sources for words, wrapping modulo 65536.
                switch (o.source) {
                case 0: w = v; break;
                case 1: w = static_cast<std::uint16_t>(w + v); break;
                case 2: w = static_cast<std::uint16_t>(w - v); break;
                default: w = Lit(mots, static_cast<std::size_t>(o.valeur) & 0xFFFF); break;
                }
            }
            break;
        case Ordre::Genre::Analogique:
            if (o.indice < sortiesAnalogiques.size()) {
                std::int32_t v = o.valeur;
                // Source 1 reads a variable: channel 7 reads it from a word, every other channel
                // from a memory byte.
                if (o.source == 1)
                    v = o.indice == 7 ? Lit(mots, static_cast<std::size_t>(o.valeur) & 0xFFFF)
                                      : Octet(static_cast<std::size_t>(o.valeur) & 0xFFFF);
                sortiesAnalogiques[o.indice] = v;
            }
            break;
        case Ordre::Genre::Fonction:
        case Ordre::Genre::Consigne:
            // Only recorded with the time and step for the caller; commands accumulate until
            // Reinitialise.
            commandes.push_back({maintenant, etape, o});
            break;
        // Other kinds are not acted on at activation.
        default:
            break;
        }
    }
}

bool Moteur::EmetContinues()
{
    // Continuous effects are rebuilt from scratch each time: the previous memory bits are saved
    // for comparison, then cleared.
    std::fill(sortiesContinues.begin(), sortiesContinues.end(), 0);
    anciensBits.clear();
    // octetsContinus lists only the bytes carrying continuous bits, so clearing does not sweep the
    // whole memory.
    for (auto i : octetsContinus) {
        anciensBits.emplace_back(i, bitsContinus[i]);
        bitsContinus[i] = 0;
    }
    octetsContinus.clear();
    for (auto p : actives) {
        if (p >= programme.nbEtapes || !continues[p])
            continue;
        for (const Ordre& o : programme.actions[p]) {
            if (!o.Continu() || !Condition(o))
                continue;
            if (o.genre == Ordre::Genre::Sortie) {
                if (o.indice < sortiesContinues.size())
                    sortiesContinues[o.indice] = static_cast<std::uint8_t>(sortiesContinues[o.indice] | o.masque);
            } else if (o.indice < bitsContinus.size()) {
                // A byte is listed when it receives its first bit, so it appears once.
                if (bitsContinus[o.indice] == 0)
                    octetsContinus.push_back(o.indice);
                bitsContinus[o.indice] = static_cast<std::uint8_t>(bitsContinus[o.indice] | o.masque);
            }
        }
    }
    // Outputs are recomputed as stored or'ed with continuous.
    for (std::size_t i = 0; i < sorties.size(); ++i)
        sorties[i] = static_cast<std::uint8_t>(sortiesMemorisees[i] | sortiesContinues[i]);
    // Only memory bits count as a change, since receptivities read them and not outputs. Example:
    // byte 3 had 0x01 and keeps 0x01 while byte 5 newly gets 0x02, so change is true.
    bool change = false;
    for (const auto& [i, avant] : anciensBits)
        change = change || bitsContinus[i] != avant;
    for (auto i : octetsContinus) {
        bool connu = false;
        for (const auto& a : anciensBits)
            connu = connu || a.first == i;
        change = change || !connu;
    }
    return change;
}

// ---- state

Temps Moteur::DureeActivite(std::uint32_t place) const
{
    return Active(place) ? maintenant - activeDepuis[place] : 0;
}

bool Moteur::LitSortie(std::uint16_t port, std::uint8_t masque) const
{
    return (Lit(sorties, port) & masque) != 0;
}

std::int32_t Moteur::LitSortieAnalogique(std::uint16_t canal) const { return Lit(sortiesAnalogiques, canal); }
std::uint8_t Moteur::LitOctet(std::uint16_t n) const { return Octet(n); }
std::uint16_t Moteur::LitMot(std::uint16_t n) const { return Lit(mots, n); }

void Moteur::EcritOctet(std::uint16_t n, std::uint8_t valeur)
{
    // Writes the stored byte; continuous bits still show over it on reads.
    if (n >= memoire.size() || memoire[n] == valeur)
        return;
    memoire[n] = valeur;
    stable = false;
}

void Moteur::EcritMot(std::uint16_t n, std::uint16_t valeur)
{
    if (n >= mots.size() || mots[n] == valeur)
        return;
    mots[n] = valeur;
    stable = false;
}
bool Moteur::LitBit(std::uint16_t octet, std::uint8_t masque) const { return (Octet(octet) & masque) != 0; }

std::string Moteur::NomTransition(std::uint32_t r) const
{
    if (r >= programme.transitions.size())
        return "T?";
    const TransitionProgramme& t = programme.transitions[r];
    // As drawn: a transition under a macro-step waits for its exit step but
    // is drawn under the macro-step; one that enters a macro-step enters its
    // entry step too, drawn inside the expansion.
    auto genre = [this](std::uint32_t p) { return programme.places[p].genre; };
    // An entry place entered together with its own macro-step is omitted, since the macro-step
    // already stands for it in the name.
    auto entreeAvecSaMacro = [&](std::uint32_t p) {
        if (genre(p) != Place::Genre::Entree)
            return false;
        for (const std::uint32_t q : t.aval)
            if (genre(q) == Place::Genre::MacroEtape && programme.places[q].numero == programme.places[p].numero)
                return true;
        return false;
    };
    auto liste = [&](const std::vector<std::uint32_t>& places, bool aval) {
        std::string s;
        for (const std::uint32_t p : places) {
            if (p >= programme.places.size() || (aval && entreeAvecSaMacro(p)))
                continue;
            // Upstream exit places are shown as their macro-step, "M" and its number.
            const std::string nom = !aval && genre(p) == Place::Genre::Sortie
                                        ? "M" + std::to_string(programme.places[p].numero)
                                        : NomPlace(p);
            s += (s.empty() ? "" : ",") + nom;
        }
        // A side with no nameable place prints "?".
        return s.empty() ? std::string("?") : s;
    };
    return "T " + liste(t.amont, false) + "\xE2\x86\x92" + liste(t.aval, true); // "→"
}

std::string Moteur::NomPlace(std::uint32_t place) const
{
    if (place >= programme.places.size())
        return "?";
    const Place& p = programme.places[place];
    switch (p.genre) {
    case Place::Genre::Etape:
        // Uses the number given by NommeEtapes when there is one, otherwise "rang" and the rank.
        if (place < numerosEtapes.size())
            return std::to_string(numerosEtapes[place]);
        return "rang " + std::to_string(place);
    case Place::Genre::MacroEtape: return "M" + std::to_string(p.numero);
    case Place::Genre::Entree: return "E" + std::to_string(p.numero);
    case Place::Genre::Sortie: return "S" + std::to_string(p.numero);
    }
    return "?";
}

} // namespace moteur
