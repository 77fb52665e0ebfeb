#pragma once

// A chart with one bar of each kind, each with two branches, for the tests
// of the link counts the bars keep:
//   initial step 0 (40..74), T 74..86, AND divergence at (100, 86), steps 1
//   and 2 at 100 and 200 (88..122), AND convergence at (100, 122), T
//   124..136, step 3 (136..170), OR divergence at (100, 170), T at 100 and
//   200 (173..185), OR convergence at (100, 185), step 4 (191..225), T
//   225..237 and a return link from there to step 0.
// Every bar counts its two links, except the one of kind `type`, which
// counts `compte`.
#include "Grafcet.h"
#include "elements/Elements.h"

namespace fixtures {

inline short Compte(short type, short ici, short compte) { return type == ici ? compte : 2; }

inline void DiagrammeBarres(Grafcet& g, short type = AUCUN, short compte = 2)
{
    const auto etape = [&g](short t, int x, int y, short numero) {
        g.Place<Etape>(t, TPoint(x, y))->MNumero(numero);
        g.Place<Action>(TPoint(x + 14, y + 10));
    };
    etape(ETAPE_INITIALE, 100, 40, 0);
    g.Place<Transition>(TPoint(100, 74), TRect(96, 74, 110, 86), "a");
    g.Place<DivEt>(TPoint(100, 86), TRect(98, 86, 202, 88), Compte(type, DIV_ET, compte));
    etape(ETAPE, 100, 88, 1);
    etape(ETAPE, 200, 88, 2);
    g.Place<ConvEt>(TPoint(100, 122), TRect(98, 122, 202, 124), Compte(type, CONV_ET, compte));
    g.Place<Transition>(TPoint(100, 124), TRect(96, 124, 110, 136), "b");
    etape(ETAPE, 100, 136, 3);
    g.Place<DivOu>(TPoint(100, 170), TRect(100, 170, 200, 173), Compte(type, DIV_OU, compte));
    g.Place<Transition>(TPoint(100, 173), TRect(96, 173, 110, 185), "c");
    g.Place<Transition>(TPoint(200, 173), TRect(196, 173, 210, 185), "d");
    g.Place<ConvOu>(TPoint(100, 185), TRect(100, 185, 200, 191), Compte(type, CONV_OU, compte));
    etape(ETAPE, 100, 191, 4);
    g.Place<Transition>(TPoint(100, 225), TRect(96, 225, 110, 237), "e");
    g.Place<Retour>(TPoint(100, 237), TPoint(70, 247), TPoint(100, 40));
}

} // namespace fixtures
