#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "platform/TPoint.h"

class Grafcet;
class SGrafcet;

// Queries the editing tools' hints need, written over the chart's public
// interface: a copy of the chart to try a gesture on, and the French names
// of elements and of what a gesture adds.
namespace edition {

// A copy of the chart, element for element in the same order, made through
// the diagram file's own records so that nothing is left out. Null when the
// chart cannot be written as a diagram file (a text too long).
std::unique_ptr<Grafcet> CopieGrafcet(const Grafcet& g);

// The element whose attach point is `attache` (the element a snapped click
// lies below), of the type the snapping found; null when none.
SGrafcet* ElementAuDessus(const Grafcet& g, TPoint attache, short type);

// "l'étape 2", "l'étape initiale 1", "la transition « a.b »", "la
// transition qui suit l'étape 2", "la divergence en OU"... The chart is used
// to say which step a transition without receptivity follows.
QString NomElement(const Grafcet& g, SGrafcet& e);

// The name of the element hit at p ("la barre" when none).
QString NomElementAt(const Grafcet& g, TPoint p);

// What a click of the deletion tool at p deletes, tried on a copy of the
// chart: its name ("l'étape 2 et son bloc d'actions" for a step that goes
// with its action block, whichever of the two is clicked; "la transition
// qui suit l'étape 2"...) and the rectangles of the elements it takes. An
// empty name when the click deletes nothing. `principal` names the step
// alone when it goes with its block, otherwise the element clicked.
struct Effacement {
    QString nom;
    QString principal;
    std::vector<TRect> rectangles;
};
Effacement PlanEffacement(const Grafcet& g, TPoint p);

// "une étape", "une transition", "une divergence en OU"... for a type code.
QString UnElement(short type);

// What a list of added types reads as: "une transition et une étape" (the
// action blocks that come with steps are not named).
QString ListeElements(const std::vector<short>& types);

} // namespace edition
