#include "ExemplesMachines.h"

#include <algorithm>

#include "EditeurSimule.h"
#include "Grafcet.h"
#include "elements/SGrafcet.h"

namespace {

// A step of a linear cycle: its actions and the receptivity of the
// transition below it (the last one goes back to the initial step).
struct EtapeCycle {
    const char* actions;
    const char* receptivite;
};

constexpr short X = 100;    // the chain's column
constexpr short Y0 = 40;    // the initial step
constexpr short PAS = 46;   // from a step to the next, its transition between

// Steps numbered 1, 2... from the top; the title as a comment.
void Cycle(Grafcet& g, const char* titre, const std::vector<EtapeCycle>& etapes)
{
    EditeurSimule ed(g);
    const short n = static_cast<short>(etapes.size());
    ed.Clic(ETAPE_INITIALE, TPoint(X, Y0));
    for (short k = 1; k < n; ++k)
        ed.Clic(ETAPE, TPoint(X, static_cast<short>(Y0 + PAS * (k - 1) + 30)));
    const short bas = static_cast<short>(Y0 + PAS * (n - 1));
    ed.Clic(TRANSITION, TPoint(X, static_cast<short>(bas + 45)));
    ed.Retour(TPoint(X, static_cast<short>(bas + 58)), TPoint(60, 0), TPoint(X, Y0));

    std::vector<SGrafcet*> pas;
    for (const auto& s : g.Symboles()) {
        if (s->LType() == ETAPE || s->LType() == ETAPE_INITIALE)
            pas.push_back(s.get());
    }
    std::sort(pas.begin(), pas.end(), [](SGrafcet* a, SGrafcet* b) { return a->LAncre().y < b->LAncre().y; });
    for (std::size_t k = 0; k < pas.size(); ++k)
        pas[k]->MNumero(static_cast<short>(k + 1));
    for (short k = 0; k < n; ++k) {
        const auto i = static_cast<std::size_t>(k);
        g.MString(TPoint(X, static_cast<short>(Y0 + PAS * k + 40)), etapes[i].receptivite);
        if (*etapes[i].actions)
            g.MString(TPoint(static_cast<short>(X + 20), static_cast<short>(Y0 + PAS * k + 14)), etapes[i].actions);
    }
    TPoint p(150, 10);
    g.Ajoute(COMMENTAIRE, p, AUCUN);
    g.MString(p, titre);
}

} // namespace

// Forward to the front end, a second's pause there, back; "auto" chains
// the cycles.
void ConstruitExempleChariot(Grafcet& g)
{
    Cycle(g, "Chariot : aller, pause, retour",
          {{"", "dcy.a0+auto.a0"},
           {"AVANCE|VOYANT|", "a1"},
           {"VOYANT|", "t/x3/1"},
           {"RECULE|VOYANT|", "a0"}});
}

// Clamp, drill turning with lubricant, up again still turning, release.
void ConstruitExemplePerceuse(Grafcet& g)
{
    Cycle(g, "Perceuse : serrer, percer, desserrer",
          {{"", "dcy.pp.hau"},
           {"SER|", "ps"},
           {"SER|ROT|LUB|DESC|", "bas"},
           {"SER|ROT|LUB|MONT|", "hau"},
           {"", "\xAF" "ps"}});
}

// Fill, heat while stirring up to 40.0 degrees (or the safety thermostat),
// stir 10 s more without heating, drain.
void ConstruitExempleCuve(Grafcet& g)
{
    Cycle(g, "Cuve : remplir, chauffer \xE0 40 \xB0" "C, vider",
          {{"CHAUF=0|", "dcy.nb.\xAF" "ths"},
           {"REMP|", "nh"},
           {"AGIT|CHAUF=2710|", "temp>=400+ths"},
           {"AGIT|CHAUF=0|{ths}DEF|", "t/x4/10"},
           {"VID|", "nb"}});
}

// Water into the tank, into the bowl turning slowly, the hopper's cement
// with the vibrator, trap shut, 10 s at large speed, the horn, pour into
// the skip, bowl back.
void ConstruitExempleMalaxeur(Grafcet& g)
{
    Cycle(g, "Malaxeur : eau, ciment, malaxage, versement",
          {{"{c3}A7|", "b0.b6.c0.\xAF" "c1.\xAF" "b1.\xAF" "c3.\xAF" "c2"},
           {"A0|A6|C7|", "b3"},
           {"A1|A2|A6|C7|", "\xAF" "b2"},
           {"A2|A4|A5|A6|C7|", "b4"},
           {"A2|A6|C7|", "b5"},
           {"A3|A6|C7|", "t/x6/10"},
           {"A2|C4|A6|C7|", "t/x7/2"},
           {"A2|C5|A6|C7|", "c1"},
           {"C6|A6|C7|", "t/x9/3"}});
}

// Origin search, then the piece's round: loaded at Charge, clamped,
// drilled at Percage, ejected at Evac, the carriage back to rest once the
// ejector is in (it has no sensor: a second's wait). The
// origin sensor, the piece sensor and the moves' times (1.925 s from Charge
// to Percage, 1.875 s on to Evac at the card's default speed and
// accelerations) tell the chart where the carriage is.
void ConstruitExempleAxe(Grafcet& g)
{
    Cycle(g, "Axe : origine, chargement, per\xE7" "age, \xE9vacuation",
          {{"", "dcy.\xAF" "aru"},
           {"VOY|AFF=ORIGINE|ORG=ori|", "ori"},
           {"VOY|AFF=CHARGE|CONS=Charge|", "pp"},
           {"VOY|PINCE=1|", "t/x4/1"},
           {"VOY|AFF=PERCAGE|CONS=Percage|", "t/x5/2"},
           {"VOY|PERC|", "t/x6/3"},
           {"VOY|AFF=EVAC|CONS=Evac|", "t/x7/2"},
           {"VOY|PINCE=0|", "t/x8/1"},
           {"VOY|EJECT|", "\xAF" "pp"},
           {"VOY|", "t/x10/1"},
           {"VOY|AFF=REPOS|CONS=Repos|", "ori"}});
}

const std::vector<ExempleMachine>& ExemplesMachines()
{
    static const std::vector<ExempleMachine> liste = {
        {"chariot.gra", 0, "Chariot", ConstruitExempleChariot, ""},
        {"perceuse.gra", 0, "Perceuse", ConstruitExemplePerceuse, ""},
        {"cuve-de-chauffage.gra", 1, "Cuve de chauffage", ConstruitExempleCuve, "niv temp"},
        {"malaxeur.gra", 2, "Malaxeur", ConstruitExempleMalaxeur, "v"},
        {"axe-de-transfert.gra", 5, "Axe de transfert", ConstruitExempleAxe, ""},
    };
    return liste;
}
