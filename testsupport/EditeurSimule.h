#pragma once

#include <array>

#include "Grafcet.h"

// Drives a diagram container the way the editor's mouse handlers do: each
// click is snapped to the attach point of the nearest element, then turned
// into the chain-editing call that the tool and the element above decide.
class EditeurSimule {
public:
    explicit EditeurSimule(Grafcet& g) : g(g) {}

    // Creation mode, one click with a tool (element type code).
    void Clic(short outil, TPoint p);
    // A new branch under a divergence that already has branches: the drag
    // starts on the bar's attach point and is released at `relache`.
    void Branche(short outil, TPoint presse, TPoint relache);
    // Linking mode: drag from a convergence's attach point to the end of a branch.
    void Relie(TPoint presse, TPoint relache);
    // Return link: its start below an element, its corner column, its target step.
    void Retour(TPoint depart, TPoint coin, TPoint cible);
    // Deletion mode, one click.
    void Efface(TPoint p) { g.Effacer(p, 0); }
    // Selection mode: region drag, then a move of the selection; false when
    // the move is refused because the target place is taken.
    bool DeplaceRegion(TRect sel, short dx, short dy);

private:
    bool Accroche(TPoint& p, short& type) const;

    Grafcet& g;
};

// The smallest chart that runs: initial step 10, a transition, step 20, a
// transition back to 10 by a return link; receptivities r0 and r1, the
// actions on step 20. Drawn through the clicks above.
void DessineCycle(Grafcet& g, const char* r0, const char* r1, const char* actions);

// An OR divergence under step 2, its branches meeting again at step 5:
// 1 (initial) -r[0]-> 2, then r[1] -> 3 -r[3]-> or r[2] -> 4 -r[4]->, both
// into 5, and 5 -r[5]-> back to 1. Steps numbered 1 to 5; a[k] the actions
// of step k + 1. Drawn through the clicks above.
void DessineDivergenceOu(Grafcet& g, const std::array<const char*, 6>& r, const std::array<const char*, 5>& a);

// The carriage's cycle with a watchdog, for the factory "Chariot": 1 -dcy.a0->
// 2 AVANCE, then a1 -> 3 RECULE -a0->, or the watchdog t/x2/4.not a1 -> 4
// -dcy->, both into 5, which goes back to 1 at once. The cart reaches a1
// exactly when the 4 s run out.
void DessineChienDeGarde(Grafcet& g);
