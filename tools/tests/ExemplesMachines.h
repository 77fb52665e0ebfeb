#pragma once

#include <string>
#include <vector>

class Grafcet;

// The bundled examples that run a cycle on each machine: one chart per
// factory operative part that a machine animates, drawn click by click the
// way the editor lays out a chain (steps in one column, actions beside them,
// a return link to the initial step).
struct ExempleMachine {
    const char* fichier; // in data/examples
    int carte;
    const char* partie;  // the operative part's name (bytes)
    void (*construit)(Grafcet&);
    // The analog inputs the machine writes, space-separated: their every
    // change is left out of the golden traces, which keep the steps and
    // the logical sensors.
    const char* analogiques;
};
const std::vector<ExempleMachine>& ExemplesMachines();

void ConstruitExempleChariot(Grafcet& g);
void ConstruitExemplePerceuse(Grafcet& g);
void ConstruitExempleCuve(Grafcet& g);
void ConstruitExempleMalaxeur(Grafcet& g);
void ConstruitExempleAxe(Grafcet& g);
