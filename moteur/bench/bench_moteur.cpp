// Scans of the run engine: an input written, the chart evolved, the outputs
// read, as the run window does at each click and each tick. The cost of a
// scan must follow the active steps, not the size of the chart: the big
// charts below keep ten steps active whatever their size.
//   make bench && build/bench/moteur/bench/bench_moteur
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "Brochage.h"
#include "Grafcet.h"
#include "Moteur.h"
#include "Programme.h"
#include "conteneurs/POpera.h"
#include "elements/SGrafcet.h"
#include "generation/GenereProgramme.h"

namespace {

constexpr int CHAINES = 10;
const std::string DONNEES = VELDRA_DONNEES;

// Ten chains, each headed by an initial step and closed by a return link to
// its head: ten steps are active at any time. Chain 0 alternates e1 and not
// e1, so that each change of e1 fires exactly one transition; the other
// chains wait for e2.e3 (e2 stays 0) or a timer of an hour on their head.
// Every step drives an output.
void Construit(Grafcet& g, int etapes)
{
    // Columns of a hundred steps at most, as in the generation benchmark: a
    // column's last transition returns to the head of the next column of its
    // chain, the chain's last to the chain's initial step.
    constexpr int PAR_COLONNE = 100;
    const int parChaine = etapes / CHAINES;
    const int colonnes = (parChaine + PAR_COLONNE - 1) / PAR_COLONNE;
    auto abscisse = [](int colonne) { return static_cast<short>(100 + 200 * colonne); };
    for (int c = 0; c < CHAINES; ++c) {
        for (int j = 0; j < colonnes; ++j) {
            const short x = abscisse(c * colonnes + j);
            TPoint p(x, 40);
            g.Ajoute(j == 0 ? ETAPE_INITIALE : ETAPE, p, AUCUN);
            p = TPoint(x, 74);
            const int ici = std::min(PAR_COLONNE, parChaine - j * PAR_COLONNE);
            for (int k = 1; k < ici; ++k) {
                g.Ajoute(ETAPE, p, ETAPE);
                p.y = static_cast<short>(p.y + 34);
            }
            g.Ajoute(TRANSITION, p, ETAPE);
            const short cible = abscisse(c * colonnes + (j + 1 < colonnes ? j + 1 : 0));
            g.AjouteRetour(p, TPoint(static_cast<short>(x + 60), 0), TPoint(cible, 40));
        }
    }
    // Numbered 1, 2, 3... rather than by NumEtape's tens, which overflow a
    // short past 3,276 steps.
    short numero = 1;
    for (const auto& s : g.Symboles()) {
        if (s->LType() == ETAPE_INITIALE || s->LType() == ETAPE)
            s->MNumero(numero++);
    }

    auto colonne = [](const SGrafcet& s) { return (s.LX() - 100 + 100) / 200; };
    auto chaine = [&](const SGrafcet& s) { return colonne(s) / colonnes; };
    std::map<int, int> tetes;
    std::map<int, std::vector<SGrafcet*>> transitions;
    for (const auto& s : g.Symboles()) {
        if (s->LType() == ETAPE_INITIALE)
            tetes[chaine(*s)] = s->LNumero();
        else if (s->LType() == TRANSITION)
            transitions[chaine(*s)].push_back(s.get());
    }
    for (auto& [c, liste] : transitions) {
        std::sort(liste.begin(), liste.end(), [&](SGrafcet* a, SGrafcet* b) {
            return colonne(*a) != colonne(*b) ? colonne(*a) < colonne(*b) : a->LY() < b->LY();
        });
        for (std::size_t k = 0; k < liste.size(); ++k) {
            if (c == 0)
                liste[k]->MString(k % 2 ? "\xAF" "e1" : "e1");
            else
                liste[k]->MString("e2.e3+t/x" + std::to_string(tetes[c]) + "/3600");
        }
    }
    int n = 0;
    for (const auto& s : g.Symboles()) {
        if (s->LType() == ACTION)
            s->MString("S" + std::to_string(n++ % 8 + 1) + "|");
    }
}

// A chart generated against the factory "Simulation" part, read by the
// engine, evolved to its initial situation.
struct Banc {
    explicit Banc(Grafcet& g)
    {
        POpera popGeneration(0, "Simulation", DONNEES);
        const ResultatGeneration r = GenereProgramme(g, 0, "Simulation", popGeneration);
        if (!r.reussi)
            throw std::runtime_error("generation failed: " + r.ligneGrafcet + " / " + r.ligneAction + " / "
                                     + r.ligneReceptivite);
        moteur::Programme p;
        moteur::ErreurLecture e;
        if (!moteur::LitProgramme(r.texte, p, e)) {
            const std::size_t debut = e.position > 40 ? e.position - 40 : 0;
            throw std::runtime_error("program text refused at offset " + std::to_string(e.position) + ": "
                                     + moteur::TexteErreur(e) + " near \"" + r.texte.substr(debut, 80) + "\"");
        }
        taille = r.texte.size();
        m = std::make_unique<moteur::Moteur>(std::move(p));
        POpera pop(0, "Simulation", DONNEES);
        b = moteur::BrochageDe(pop);
        for (const auto& s : b.signaux)
            if (s.genre == moteur::Signal::Genre::SortieLogique)
                sorties.push_back(&s);
        m->Reinitialise();
        m->Stabilise();
    }

    const moteur::Signal& Entree(const char* label) const
    {
        const moteur::Signal* s = b.Cherche(label);
        if (!s)
            throw std::runtime_error(std::string("no input ") + label);
        return *s;
    }

    // Reads the outputs the way the run window's panel does.
    int LitSorties() const
    {
        int n = 0;
        for (const auto* s : sorties)
            n += b.Valeur(*m, *s);
        return n;
    }

    std::unique_ptr<moteur::Moteur> m;
    moteur::Brochage b;
    std::vector<const moteur::Signal*> sorties;
    std::size_t taille = 0;
};

Banc& GrandBanc(int etapes)
{
    static std::map<int, std::unique_ptr<Banc>> bancs;
    auto& b = bancs[etapes];
    if (!b) {
        Grafcet g;
        Construit(g, etapes);
        b = std::make_unique<Banc>(g);
    }
    return *b;
}

Banc& BancComplet()
{
    static std::unique_ptr<Banc> b;
    if (!b) {
        Grafcet g;
        const std::string chemin = VELDRA_DATA "/examples/complet.gra";
        FILE* f = std::fopen(chemin.c_str(), "rb");
        if (!f || !g.LFichier(f))
            throw std::runtime_error("cannot read " + chemin);
        std::fclose(f);
        b = std::make_unique<Banc>(g);
    }
    return *b;
}

void Compte(benchmark::State& etat, const Banc& b, long franchies)
{
    etat.SetItemsProcessed(etat.iterations());
    etat.counters["actives"] = static_cast<double>(b.m->Actives().size());
    etat.counters["franchies/scan"] =
        static_cast<double>(franchies) / static_cast<double>(std::max<long>(1, etat.iterations()));
    etat.counters["octets_programme"] = static_cast<double>(b.taille);
}

// Steady state: e3 changes, the receptivities that read it stay false.
void ScanStable(benchmark::State& etat, Banc& b, const char* entree)
{
    const moteur::Signal& s = b.Entree(entree);
    long franchies = 0;
    b.m->SurEvolution([&franchies](const moteur::Evolution& ev) { franchies += static_cast<long>(ev.franchies.size()); });
    int v = 0;
    for (auto _ : etat) {
        v ^= 1;
        b.b.Ecrit(*b.m, s, v);
        if (b.m->Stabilise() != moteur::Moteur::Resultat::Stable)
            etat.SkipWithError("not stable");
        benchmark::DoNotOptimize(b.LitSorties());
    }
    b.m->SurEvolution(nullptr);
    Compte(etat, b, franchies);
}

// One firing per scan: e1 changes, chain 0 moves one step.
void ScanFranchit(benchmark::State& etat, Banc& b)
{
    const moteur::Signal& s = b.Entree("e1");
    long franchies = 0;
    b.m->SurEvolution([&franchies](const moteur::Evolution& ev) { franchies += static_cast<long>(ev.franchies.size()); });
    int v = b.b.Valeur(*b.m, s);
    for (auto _ : etat) {
        v ^= 1;
        b.b.Ecrit(*b.m, s, v);
        if (b.m->Stabilise() != moteur::Moteur::Resultat::Stable)
            etat.SkipWithError("not stable");
        benchmark::DoNotOptimize(b.LitSorties());
    }
    b.m->SurEvolution(nullptr);
    Compte(etat, b, franchies);
}

// The run window's clock: time moves by a 10 ms tick, the hour-long timers
// of the heads are checked, nothing fires.
void ScanTic(benchmark::State& etat, Banc& b)
{
    long franchies = 0;
    b.m->SurEvolution([&franchies](const moteur::Evolution& ev) { franchies += static_cast<long>(ev.franchies.size()); });
    for (auto _ : etat) {
        if (b.m->Avance(b.m->Maintenant() + 10) != moteur::Moteur::Resultat::Stable)
            etat.SkipWithError("not stable");
        benchmark::DoNotOptimize(b.LitSorties());
    }
    b.m->SurEvolution(nullptr);
    Compte(etat, b, franchies);
}

void Grand_Stable(benchmark::State& etat) { ScanStable(etat, GrandBanc(static_cast<int>(etat.range(0))), "e3"); }
void Grand_UnFranchissementParScan(benchmark::State& etat) { ScanFranchit(etat, GrandBanc(static_cast<int>(etat.range(0)))); }
void Grand_TicDe10ms(benchmark::State& etat) { ScanTic(etat, GrandBanc(static_cast<int>(etat.range(0)))); }

// The bundled complete example: e16 is read by nothing (steady state).
void Complet_Stable(benchmark::State& etat) { ScanStable(etat, BancComplet(), "e16"); }

// The bundled complete example driven round its cycle, one input change a
// scan (the 20 s timer by one tick): the macro-step and its expansion, the
// OR branch "not e3", the AND divergence and convergence. Nine firings in
// seventeen scans, the resets of the inputs firing nothing.
void Complet_Cycle(benchmark::State& etat)
{
    Banc& b = BancComplet();
    struct Pas {
        const char* entree; // null: time moves by 20 s
        int valeur;
    };
    const Pas cycle[] = {{"e1", 1},  {"e1", 0},  {"e10", 1}, {"e11", 1}, {"e2", 1}, {"e2", 0},
                         {"e5", 1},  {"e6", 1},  {"e7", 1},  {nullptr, 0}, {"e8", 1}, {"e10", 0},
                         {"e11", 0}, {"e5", 0},  {"e6", 0},  {"e7", 0},  {"e8", 0}};
    std::vector<std::pair<const moteur::Signal*, int>> pas;
    for (const Pas& p : cycle)
        pas.emplace_back(p.entree ? &b.Entree(p.entree) : nullptr, p.valeur);
    long franchies = 0;
    b.m->SurEvolution([&franchies](const moteur::Evolution& ev) { franchies += static_cast<long>(ev.franchies.size()); });
    std::size_t i = 0;
    for (auto _ : etat) {
        const auto& [signal, valeur] = pas[i];
        i = (i + 1) % pas.size();
        moteur::Moteur::Resultat r;
        if (signal) {
            b.b.Ecrit(*b.m, *signal, valeur);
            r = b.m->Stabilise();
        } else {
            r = b.m->Avance(b.m->Maintenant() + 20000);
        }
        if (r != moteur::Moteur::Resultat::Stable)
            etat.SkipWithError("not stable");
        benchmark::DoNotOptimize(b.LitSorties());
    }
    b.m->SurEvolution(nullptr);
    Compte(etat, b, franchies);
}

} // namespace

BENCHMARK(Complet_Stable);
BENCHMARK(Complet_Cycle);
BENCHMARK(Grand_Stable)->Arg(1000)->Arg(8000);
BENCHMARK(Grand_UnFranchissementParScan)->Arg(1000)->Arg(8000);
BENCHMARK(Grand_TicDe10ms)->Arg(1000)->Arg(8000);

BENCHMARK_MAIN();
