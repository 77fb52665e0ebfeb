#pragma once

#include "platform/TPoint.h"

class Grafcet;

// Snaps a clicked point to the attach point of the element above it, or of
// the nearest element within 20 units; a click on an action block snaps to
// its step. Gives the previous type (−1 when none) and whether a point was
// found. The editing tools decide from it what a click adds or inserts.
bool Accroche(const Grafcet& g, TPoint& p, short& type);

// The move of the selection (the elements marked 3) dragged from `depart`,
// the press point, to `arrivee`. When the press is on a selected element
// and `arrivee` snaps as a click would, but to an element that is not
// selected, that element's attach point takes the pressed element's anchor
// (its step's, for an action block): a part is hung at the end of a chain.
// Otherwise the selection moves by the drag itself; a release where the
// press was moves nothing. The selection never snaps to its own elements,
// which move with it. What the outline shows while dragging and what the
// release does both come from here.
TPoint DecalageDeplacement(const Grafcet& g, TPoint depart, TPoint arrivee);
