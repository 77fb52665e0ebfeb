/*
 * Replays the chart editor's mouse gestures on the chart `g`. Each gesture first passes its
 * pressed point to ::Accroche, which may move it and reports the kind of element found there in
 * `type`. That kind and the tool then decide which of the chart's insertion calls runs. The
 * drawing functions build test charts by playing such gestures in order, each one resting on what
 * the earlier ones placed, then write texts by position and number the steps.
 */
#include "EditeurSimule.h"

#include "Accroche.h"

#include "elements/SGrafcet.h"

bool EditeurSimule::Accroche(TPoint& p, short& type) const { return ::Accroche(g, p, type); }

void EditeurSimule::Clic(short outil, TPoint p)
{
    short type = AUCUN;
    Accroche(p, type);
    const TPoint q = p;
    // On free ground the tool's symbol is added at the snapped point; return links are never
    // placed by a click, only through Retour.
    if (!g.Test(p) && type != DIV_OU && type != DIV_ET && outil != RETOUR) {
        g.Ajoute(outil, p, type, 0);
    } else if (type == DIV_OU || type == DIV_ET) {
        TPoint h(p.x, p.y - 1);
        // On a divergence bar, a branch is added only when LDivergence one unit above the bar
        // returns 0.
        if (g.LDivergence(h) == 0) {
            h.y -= 1;
            g.AjouteDiv(outil, type, p, h);
        }
    } else if (type != AUCUN && outil != MACRO_E && outil != MACRO_F
               && !(outil == DIV_OU && type == TRANSITION)) {
        // Otherwise the tool goes into the snapped element, except for macros and for an OR
        // divergence on a transition.
        g.Insere(outil, p, type, q);
    }
}

void EditeurSimule::Branche(short outil, TPoint presse, TPoint relache)
{
    short type = AUCUN;
    Accroche(presse, type);
    TPoint s(presse.x, presse.y - 1);
    if (g.LDivergence(s) == 0)
        return;
    // The drag starts where the bar's last branch leaves it.
    TPoint u(s.x, s.y - 1);
    type = g.LType(u);
    if (type != DIV_OU && type != DIV_ET)
        return;
    // When the bar at u reports no divergence the branch starts at u; otherwise the release point
    // is kept at u's height.
    TPoint p = relache;
    if (g.LDivergence(u) == 0)
        p = u;
    else
        p.y = u.y;
    u.y -= 1;
    if (!g.Test(p))
        g.AjouteDiv(outil, type, p, u);
}

void EditeurSimule::Relie(TPoint presse, TPoint relache)
{
    short type = AUCUN;
    Accroche(presse, type);
    // Only a press on a convergence bar starts a link, and the release point must snap to
    // something.
    if (type != CONV_OU && type != CONV_ET)
        return;
    TPoint u(presse.x, presse.y - 1);
    type = g.LType(u);
    short t = AUCUN;
    g.LDebut(u, t);
    TPoint p = relache;
    bool ok = Accroche(p, t);
    if (!ok)
        return;
    // An OR convergence joins transitions: it takes the symbol found two units below, or adds a
    // transition at the release point.
    if (type == CONV_OU && t != TRANSITION) {
        TPoint r(p.x, p.y + 2);
        short t2 = AUCUN;
        if (g.coord(r, t2)) {
            p = r;
            t = t2;
        } else {
            g.Ajoute(TRANSITION, p, t, 0);
        }
    }
    // An AND convergence joins only steps.
    if (type == CONV_ET && t != ETAPE_INITIALE && t != ETAPE)
        ok = false;
    p.y -= 1;
    if (t != CONV_OU && t != CONV_ET && ok)
        g.AjouteConv(t, type, u, p);
}

void EditeurSimule::Retour(TPoint depart, TPoint coin, TPoint cible)
{
    short type = AUCUN;
    Accroche(depart, type);
    if (type == AUCUN)
        return;
    // A return starts from a transition or an OR convergence, adding a transition first otherwise,
    // and is added only when `cible` starts at a step.
    if (type != TRANSITION && type != CONV_OU)
        g.Ajoute(TRANSITION, depart, type, 0);
    short t = AUCUN;
    if (g.LDebut(cible, t) && (t == ETAPE_INITIALE || t == ETAPE))
        g.AjouteRetour(depart, coin, cible);
}

bool EditeurSimule::DeplaceRegion(TRect sel, short dx, short dy)
{
    TRect limites;
    if (!g.LRegion(sel, limites))
        return false;
    const TRect cible(limites.left + dx, limites.top + dy, limites.right + dx,
                      limites.bottom + dy);
    // When the shifted bounds hit something, RazModif is called and nothing moves.
    if (g.TestRegion(cible)) {
        g.RazModif();
        return false;
    }
    g.Deplace(dx, dy);
    return true;
}

void DessineCycle(Grafcet& g, const char* r0, const char* r1, const char* actions)
{
    EditeurSimule ed(g);
    ed.Clic(ETAPE_INITIALE, TPoint(100, 40));
    ed.Clic(ETAPE, TPoint(100, 70));
    ed.Clic(TRANSITION, TPoint(100, 115));
    ed.Retour(TPoint(100, 128), TPoint(60, 0), TPoint(100, 40));
    g.MString(TPoint(100, 80), r0);
    g.MString(TPoint(100, 125), r1);
    g.MString(TPoint(120, 100), actions);
    g.NumEtape();
}

void DessineDivergenceOu(Grafcet& g, const std::array<const char*, 6>& r, const std::array<const char*, 5>& a)
{
    EditeurSimule ed(g);
    ed.Clic(ETAPE_INITIALE, TPoint(100, 40));
    ed.Clic(ETAPE, TPoint(100, 70));
    ed.Clic(DIV_OU, TPoint(100, 116));
    ed.Clic(ETAPE, TPoint(100, 126));
    ed.Branche(ETAPE, TPoint(100, 122), TPoint(170, 133));
    ed.Clic(CONV_OU, TPoint(100, 168));
    ed.Relie(TPoint(100, 188), TPoint(170, 168));
    ed.Clic(ETAPE, TPoint(100, 190));
    ed.Clic(TRANSITION, TPoint(100, 235));
    ed.Retour(TPoint(100, 248), TPoint(60, 0), TPoint(100, 40));
    // Steps are numbered from 1 in the order Symboles lists them.
    short n = 0;
    for (const auto& s : g.Symboles()) {
        if (s->LType() == ETAPE || s->LType() == ETAPE_INITIALE)
            s->MNumero(++n);
    }
    // These points lie where the gestures above placed the transitions and the action blocks.
    const TPoint transitions[] = {{100, 80}, {100, 129}, {170, 129}, {100, 175}, {170, 175}, {100, 227}};
    for (std::size_t k = 0; k < r.size(); ++k)
        g.MString(transitions[k], r[k]);
    const TPoint blocs[] = {{120, 60}, {120, 100}, {120, 150}, {190, 150}, {120, 200}};
    for (std::size_t k = 0; k < a.size(); ++k)
        g.MString(blocs[k], a[k]);
}

void DessineChienDeGarde(Grafcet& g)
{
    DessineDivergenceOu(g, {"dcy.a0", "a1", "t/x2/4.\xAF" "a1", "a0", "dcy", "1"}, {"", "AVANCE|", "RECULE|", "", ""});
}
