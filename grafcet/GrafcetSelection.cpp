// Selection marks and moves: the marks that tell which elements a move
// takes, the move itself, and the selection of a region.
#include "Grafcet.h"

#include <algorithm>

#include "elements/Elements.h"

namespace {

bool EstEtape(short type) { return type == ETAPE_INITIALE || type == ETAPE; }

bool DansRect(const TRect& r, int x, int y)
{
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

} // namespace

void Grafcet::SetModif(TPoint p, short marque)
{
    for (auto& s : symboles) {
        if (!s->Test(p) || s->LitModif() == marque)
            continue;
        s->SetModif(marque);
        if (EstEtape(s->LType())) {
            // A step moves with its action block, which lies at its anchor
            // + (14, 10); a return link or another chain that passes there
            // is not it.
            if (SGrafcet* bloc = BlocDe(*s))
                bloc->SetModif(marque);
        }
        return;
    }
}

SGrafcet* Grafcet::BlocDe(const SGrafcet& etape) const
{
    const TPoint p(etape.LX() + 20, etape.LY() + 12);
    for (const auto& s : symboles) {
        if (s->LType() == ACTION && s->Test(p))
            return s.get();
    }
    return nullptr;
}

void Grafcet::RazModif()
{
    for (auto& s : symboles)
        s->SetModif(0);
}

void Grafcet::Deplace(short dx, short dy)
{
    // A return link's end lies on its target step's anchor: when the step's
    // top moves with its chain (a gap closed or opened above it), the end
    // goes with it, or the link would point at whatever comes there next.
    std::vector<Retour*> suivent;
    for (auto& r : symboles) {
        if (r->LType() != RETOUR || r->LitModif() == 3)
            continue;
        auto* retour = static_cast<Retour*>(r.get());
        for (const auto& s : symboles) {
            const short m = s->LitModif();
            if (EstEtape(s->LType()) && s->LAncre() == retour->LFin() && (m == 1 || m == 4)) {
                suivent.push_back(retour);
                break;
            }
        }
    }
    for (auto& s : symboles)
        s->Deplace(dx, dy);
    for (Retour* r : suivent)
        r->DeplaceFin(dx, dy);
}

SGrafcet* Grafcet::Partenaire(const SGrafcet& e) const
{
    if (EstEtape(e.LType()))
        return BlocDe(e);
    if (e.LType() != ACTION)
        return nullptr;
    // A block that lies apart from every step, or beside a step that has
    // another block first in list order, has no step.
    for (const auto& s : symboles) {
        if (EstEtape(s->LType()) && BlocDe(*s) == &e)
            return s.get();
    }
    return nullptr;
}

void Grafcet::CompleteSelection()
{
    for (const auto& s : symboles) {
        if (!EstEtape(s->LType()))
            continue;
        SGrafcet* bloc = BlocDe(*s);
        if (bloc && (s->LitModif() == 3 || bloc->LitModif() == 3)) {
            s->SetModif(3);
            bloc->SetModif(3);
        }
    }
}

bool Grafcet::LRegion(TRect sel, TRect& limites)
{
    // A step is anchored 10 units above its box and its action block: a
    // rectangle whose top edge passes between them would otherwise take the
    // block without the step, or the other way round.
    std::vector<SGrafcet*> pris;
    for (auto& s : symboles) {
        if (DansRect(sel, s->LX(), s->LY()))
            pris.push_back(s.get());
    }
    if (pris.empty())
        return false;
    std::vector<std::pair<SGrafcet*, SGrafcet*>> paires;
    for (const auto& s : symboles) {
        if (EstEtape(s->LType()))
            if (SGrafcet* bloc = BlocDe(*s))
                paires.emplace_back(s.get(), bloc);
    }
    const auto dedans = [&pris](const SGrafcet* e) { return std::find(pris.begin(), pris.end(), e) != pris.end(); };
    // Until nothing more comes: a block that two steps share takes both.
    for (bool ajout = true; ajout;) {
        ajout = false;
        for (const auto& [etape, bloc] : paires) {
            const bool e = dedans(etape), b = dedans(bloc);
            if (e != b) {
                pris.push_back(e ? bloc : etape);
                ajout = true;
            }
        }
    }
    TRect r = pris.front()->LRect();
    for (SGrafcet* s : pris) {
        s->SetModif(3);
        r = r.Union(s->LRect());
    }
    limites = r;
    return true;
}

bool Grafcet::TestRegion(TRect r) const
{
    for (const auto& s : symboles) {
        if (DansRect(r, s->LX(), s->LY()) && s->LitModif() == 0)
            return true;
    }
    return false;
}
