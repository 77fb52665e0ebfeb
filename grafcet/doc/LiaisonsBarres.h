#pragma once

#include <string>
#include <vector>

#include "platform/TPoint.h"

class Grafcet;
class SGrafcet;

// The link count a divergence or convergence bar keeps (the diagram file
// stores it with the bar) against the branches that touch the bar in the
// chart. The count is kept as read, since undo and the recovery of a
// deletion rely on it; generation follows the branches drawn, whatever the
// count says.
//
// Chain editing itself leaves counts below the branches drawn (a deletion
// can take the link of a branch that stays on its bar), never above them
// and never negative: only a count above the branches, or a negative one,
// says that a file was not written by this editor as it stands, and only
// those are told when a diagram is read.

// A bar whose stored count is not the number of branches touching it.
struct EcartLiaisons {
    const SGrafcet* barre = nullptr;
    short type = 0;      // DIV_OU, CONV_OU, DIV_ET or CONV_ET
    TPoint ancre;
    short compte = 0;    // the count the bar holds
    short branches = 0;  // the branches touching it
    // A count chain editing never leaves: told when the diagram is read.
    bool Signale() const { return compte < 0 || compte > branches; }
};

// Whether `s` is a branch of the divergence or convergence `barre`: an
// element of a chain (neither an action block, a comment nor a return
// link, the bar itself apart) anchored in the bar's span on its bottom row
// for a divergence, ending in its span on its top row for a convergence
// (the branch in the bar's own column included). A bar right above another
// is a branch of it (an empty branch closed at once).
bool EstBrancheDe(const SGrafcet& barre, const SGrafcet& s);

// The branches touching a bar.
short BranchesDeBarre(const Grafcet& g, const SGrafcet& barre);

// Every bar of the chart whose count disagrees, in list order.
std::vector<EcartLiaisons> EcartsLiaisons(const Grafcet& g);

// How the student names the bar, in French (UTF-8): its kind, the steps
// around it and its place ("divergence en OU sous l'étape 3, en (100, 74)").
std::string NomBarre(const Grafcet& g, const EcartLiaisons& e);

// The warning told once when a diagram is read, in French (UTF-8): a first
// line, then one line per bar whose count is told (Signale); empty when
// there is none.
std::string MessageEcartsLiaisons(const Grafcet& g, const std::vector<EcartLiaisons>& ecarts);
