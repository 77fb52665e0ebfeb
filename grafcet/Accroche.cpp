#include "Accroche.h"

#include "Grafcet.h"
#include "elements/SGrafcet.h"

namespace {

// The snapping over the elements `retenu` accepts, in list order as the
// chart's own lookups go: the element whose attach point lies above p (a
// return link never: it is no part of the chain it leaves), else the
// nearest within 20 units.
template <class Retenu>
bool AccrocheParmi(const Grafcet& g, TPoint& p, short& type, Retenu retenu)
{
    const auto coord = [&g, &retenu](TPoint& q, short& t) {
        t = AUCUN;
        for (const auto& s : g.Symboles()) {
            if (s->LType() != RETOUR && retenu(*s) && s->coord(q, t))
                return true;
        }
        return false;
    };
    bool ok = coord(p, type);
    if (!ok) {
        short distance = 50;
        TPoint meilleur = p;
        for (const auto& s : g.Symboles()) {
            if (!retenu(*s))
                continue;
            const short d = s->Distance(p);
            if (d < distance) {
                distance = d;
                meilleur = s->LPoint(0);
            }
        }
        if (distance < 20) {
            p = meilleur;
            ok = coord(p, type);
        }
    }
    if (type == ACTION) {
        p.x -= 20;
        ok = coord(p, type);
    }
    return ok;
}

bool Selectionne(const SGrafcet& s) { return s.LitModif() == 3; }

} // namespace

bool Accroche(const Grafcet& g, TPoint& p, short& type)
{
    return AccrocheParmi(g, p, type, [](const SGrafcet&) { return true; });
}

TPoint DecalageDeplacement(const Grafcet& g, TPoint depart, TPoint arrivee)
{
    const TPoint glisse(arrivee.x - depart.x, arrivee.y - depart.y);
    // A press released where it was is no move, whatever lies near.
    if (arrivee == depart)
        return glisse;
    const SGrafcet* prise = nullptr;
    for (const auto& s : g.Symboles()) {
        if (Selectionne(*s) && s->Test(depart)) {
            prise = s.get();
            break;
        }
    }
    if (!prise)
        return glisse;
    if (prise->LType() == ACTION) {
        if (const SGrafcet* etape = g.Partenaire(*prise); etape && Selectionne(*etape))
            prise = etape;
    }
    TPoint p = arrivee;
    short type = AUCUN;
    if (!AccrocheParmi(g, p, type, [](const SGrafcet& s) { return !Selectionne(s); }))
        return glisse;
    return TPoint(p.x - prise->LX(), p.y - prise->LRect().top);
}
