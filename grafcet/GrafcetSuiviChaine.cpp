// Chain marking: before an insertion or a deletion moves part of the
// diagram, marks tell each element how it must follow (whole, only its
// bottom, only its top). Stretched elements absorb a downward move when
// their slack matches it, so parallel branches stay level.
#include "Grafcet.h"

#include <algorithm>
#include <vector>

#include "elements/Elements.h"

namespace {

bool EstEtape(short type) { return type == ETAPE_INITIALE || type == ETAPE; }

int Mou(SGrafcet& e) { return e.LRect().bottom - e.LY() - e.TailleMin(); }

// Only the elements of a chain arrive on a bar: an action block, a comment
// or a return link that happens to end at its level is no branch.
bool DeChaine(const SGrafcet& e)
{
    const short t = e.LType();
    return t != ACTION && t != COMMENTAIRE && t != RETOUR;
}

} // namespace

void Grafcet::SelectS(TPoint p, short x0, short& dy) { MarqueChaine(p, x0, dy, true); }

void Grafcet::MarqueChaine(TPoint p, short x0, short& dy, bool absorbe)
{
    TPoint cur = p;
    bool trouve = true;
    while (trouve && dy != 0) {
        // A return link that starts here follows the chain; the element of
        // the chain here is looked for past it, whatever the list order.
        for (auto& r : symboles) {
            if (r->LType() == RETOUR && r->LX() == cur.x && (r->LY() == cur.y || r->LY() + 1 == cur.y))
                r->SetModif(1);
        }
        SGrafcet* e = Maillon(cur);
        const short t = e ? e->LType() : AUCUN;
        if (t != AUCUN) {
            const short m = e->LitModif();
            if (m != 1) {
                if (t == CONV_OU || t == CONV_ET)
                    SelectConv(cur, x0, dy);
                if (absorbe && Mou(*e) == dy && m != 4) {
                    e->SetModif(4); // its top follows, its bottom stays
                    // A step's action block lies at its anchor: it follows the top.
                    if (EstEtape(t)) {
                        if (SGrafcet* bloc = BlocDe(*e))
                            bloc->SetModif(1);
                    }
                    dy = 0;
                }
                if (dy != 0) {
                    e->SetModif(1);
                    if (EstEtape(t)) {
                        if (SGrafcet* bloc = BlocDe(*e))
                            bloc->SetModif(1);
                    }
                    // Below a divergence that moves whole, every branch and the
                    // convergence that closes them move too: a stretched
                    // element there must not absorb the move.
                    if (t == DIV_OU || t == DIV_ET)
                        absorbe = false;
                }
            }
        }
        short type = AUCUN;
        trouve = coord(cur, type);
        if (!trouve && dy > 0) {
            // The chain stops short of an element of its column (a branch
            // end whose link a deletion took): moving down into it would
            // cover it, so it is pushed down too.
            if (const SGrafcet* s = Couvert(cur, dy)) {
                cur = TPoint(cur.x, s->LY());
                trouve = true;
            }
        }
        cur.y += 1;
    }
}

SGrafcet* Grafcet::Maillon(TPoint p) const
{
    for (const auto& s : symboles) {
        if (s->LType() != RETOUR && s->Test(p))
            return s.get();
    }
    return nullptr;
}

const SGrafcet* Grafcet::Couvert(TPoint p, short dy) const
{
    const SGrafcet* haut = nullptr;
    for (const auto& s : symboles) {
        const short t = s->LType();
        if (t == ACTION || t == COMMENTAIRE || t == RETOUR)
            continue;
        const bool barre = t >= DIV_OU && t <= CONV_ET;
        const bool colonne = barre ? s->LRect().left <= p.x && p.x <= s->LRect().right : s->LX() == p.x;
        if (colonne && p.y - 1 <= s->LY() && s->LY() < p.y - 1 + dy && (!haut || s->LY() < haut->LY()))
            haut = s.get();
    }
    return haut;
}

void Grafcet::SelectDiv(short marque, short& dy)
{
    // Passes in list order until no marked divergence is left: marking the
    // branches of one can mark a divergence nested in them that comes
    // earlier in the list (a divergence inserted above an existing chain).
    std::vector<const SGrafcet*> faites;
    for (bool encore = true; encore;) {
        encore = false;
        // Indexed loop: marking a branch never adds or removes elements.
        for (std::size_t i = 0; i < symboles.size(); ++i) {
            SGrafcet& d = *symboles[i];
            const short type = d.LType();
            if ((type != DIV_OU && type != DIV_ET) || d.LitModif() != marque)
                continue;
            if (std::find(faites.begin(), faites.end(), &d) != faites.end())
                continue;
            faites.push_back(&d);
            encore = true;
            TPoint lp;
            const short n = d.LLiaison(lp);
            for (short k = 0; k < n; ++k) {
                bool trouve = false;
                const TPoint b = LDivergence(k, n, lp, &trouve);
                if (!trouve)
                    break;
                // The divergence moves whole, so each branch follows whole, with
                // the whole move: none of them absorbs it.
                short dyBranche = dy;
                MarqueChaine(TPoint(b.x, b.y + 1), static_cast<short>(lp.x), dyBranche, false);
            }
            // Every other chain that hangs from the bar's bottom row within
            // its span follows too, not only as many as the bar counts
            // links: a branch deleted whole lets the convergence that closed
            // it come up under the bar without a link, and left behind it
            // would have the bar laid across it by this move.
            const int niveau = d.LRect().bottom;
            for (std::size_t j = 0; j < symboles.size(); ++j) {
                SGrafcet& b = *symboles[j];
                const short m = b.LitModif();
                if (&b == &d || !DeChaine(b) || b.LY() != niveau || b.LX() < d.LRect().left
                    || b.LX() > d.LRect().right || (m != 0 && m != 2 && m != 7))
                    continue;
                short dyBranche = dy;
                MarqueChaine(TPoint(b.LX(), niveau + 1), static_cast<short>(lp.x), dyBranche, false);
            }
        }
    }
}

void Grafcet::SelectConv(TPoint p, short x0, short& dy)
{
    // The bar's span; a return link that starts at the same point is not it.
    const SGrafcet* barre = Maillon(p);
    if (!barre)
        return;
    const int xmin = barre->LRect().left;
    const int xmax = barre->LRect().right;
    // A divergence right above the bar stands for an empty branch closed at
    // once, and is stretched like one; but not when branches hang from it:
    // they would be left behind.
    // A branch being recovered counts too, up to where the bar reached
    // before the deletion shortened it: the bar is not stretched over the
    // place that branch is about to take back.
    const auto porteBranches = [this, barre](const SGrafcet& div) {
        const int bas = div.LRect().bottom;
        int droite = div.LRect().right;
        for (const auto& l : liensRetires)
            if (l.barre == &div)
                droite = std::max(droite, l.droite);
        const auto pend = [&](const auto& s, int limite) {
            return s && s.get() != barre && DeChaine(*s) && s->LY() == bas && div.LRect().left <= s->LX()
                && s->LX() <= limite;
        };
        const auto ici = [&](const auto& s) { return pend(s, div.LRect().right); };
        const auto attendue = [&](const auto& s) { return pend(s, droite); };
        return std::any_of(symboles.begin(), symboles.end(), ici)
            || (aRecuperer && std::any_of(aRecuperer->begin(), aRecuperer->end(), attendue));
    };
    for (auto& e : symboles) {
        const int bas = e->LRect().bottom;
        const short te = e->LType();
        if ((te == DIV_OU || te == DIV_ET) && porteBranches(*e))
            continue;
        if (DeChaine(*e) && xmin <= e->LX() && e->LX() <= xmax && (bas == p.y - 1 || bas == p.y)
            && e->LX() != x0 && e->LitModif() == 0) {
            // Every other branch keeps reaching the bar: its end shrinks within
            // its slack (7) or is stretched (2); both move only its bottom.
            e->SetModif(dy < 0 && Mou(*e) + dy >= 0 ? 7 : 2);
        }
    }
}

void Grafcet::VerifConv(short type, short dy)
{
    const short nombre = LNbSymb(type);
    for (short k = 0; k < nombre; ++k) {
        SGrafcet* c = LSymb(k, type);
        if (!c || c->LitModif() != 1)
            continue;
        TPoint lp;
        const short n = c->LLiaison(lp);
        const int xmin = c->LRect().left;
        const int xmax = c->LRect().right;
        const int niveau = lp.y;

        // Every element that ends on the bar is checked, not only as many as
        // the bar counts links: one that touches it without a link (its link
        // taken by a deletion) cannot be left to shrink or stretch alone.
        (void)n;
        auto arrivees = [&] {
            std::vector<SGrafcet*> liste;
            for (auto& e : symboles) {
                if (DeChaine(*e) && xmin <= e->LX() && e->LX() <= xmax && e->LRect().bottom == niveau)
                    liste.push_back(e.get());
            }
            return liste;
        };

        bool bloquee = false;
        for (SGrafcet* e : arrivees()) {
            if (e->LitModif() == 2) {
                e->SetModif(0);
                bloquee = true;
            }
        }
        // Going up, the bar must not pass over what stays within its span
        // (a branch that ends short of it, an empty bar at its end): it is
        // held as by a branch that cannot shrink.
        if (!bloquee && dy < 0) {
            for (auto& e : symboles) {
                if (DeChaine(*e) && e.get() != c && e->LitModif() == 0 && xmin <= e->LX() && e->LX() <= xmax
                    && e->LY() < niveau && e->LRect().bottom > niveau + dy)
                    bloquee = true;
            }
        }
        if (!bloquee)
            continue;
        // A branch cannot follow: the bar and what follows it stay, and the
        // moving branch's last element is stretched to keep reaching the bar.
        c->SetModif(0);
        for (SGrafcet* e : arrivees()) {
            if (e->LitModif() == 1)
                e->SetModif(4);
            else if (e->LitModif() == 7)
                e->SetModif(0);
        }
        DemarqueSuite(*c);
    }
}

void Grafcet::DemarqueSuite(SGrafcet& convergence)
{
    // The bar is held, so nothing that follows it moves: walks down from
    // its attach point and takes back every move mark of this operation
    // from the chain that follows it, its action blocks included, from the
    // branches of the divergences met on the way, and from the other
    // branch ends of the convergences met on the way. Marks of the
    // operation are the whole move (1), the top only (4, left by an earlier
    // check of a convergence further down) and the bottom only (2 and 7,
    // left on the other branches of a convergence further down).
    const auto deplacement = [](short m) { return m == 1 || m == 2 || m == 4 || m == 7; };
    std::vector<const SGrafcet*> vus;
    const auto dejaVu = [&vus](const SGrafcet* e) {
        if (std::find(vus.begin(), vus.end(), e) != vus.end())
            return true;
        vus.push_back(e);
        return false;
    };
    std::vector<TPoint> aVoir{TPoint(convergence.LX(), convergence.LRect().bottom + 1)};
    while (!aVoir.empty()) {
        TPoint cur = aVoir.back();
        aVoir.pop_back();
        for (;;) {
            for (auto& r : symboles) {
                if (r->LType() == RETOUR && r->LX() == cur.x
                    && (r->LY() == cur.y || r->LY() + 1 == cur.y) && r->LitModif() == 1)
                    r->SetModif(0);
            }
            SGrafcet* e = Maillon(cur);
            if (e && e != &convergence) {
                const short t = e->LType();
                if ((t == CONV_OU || t == CONV_ET) && dejaVu(e))
                    break; // reached from another branch already
                if (deplacement(e->LitModif()))
                    e->SetModif(0);
                if (EstEtape(t)) {
                    if (SGrafcet* a = BlocDe(*e); a && a->LitModif() == 1)
                        a->SetModif(0);
                }
                if ((t == DIV_OU || t == DIV_ET) && !dejaVu(e)) {
                    for (auto& b : symboles) {
                        if (b->LY() == e->LRect().bottom && b->LX() > e->LX()
                            && b->LX() <= e->LRect().right && deplacement(b->LitModif()))
                            aVoir.push_back(TPoint(b->LX(), b->LY() + 1));
                    }
                }
                if (t == CONV_OU || t == CONV_ET) {
                    // The same arrivals as the marking of its other branches.
                    for (auto& b : symboles) {
                        const int bas = b->LRect().bottom;
                        const short m = b->LitModif();
                        if (DeChaine(*b) && e->LRect().left <= b->LX() && b->LX() <= e->LRect().right
                            && (bas == e->LY() || bas == e->LY() + 1) && (m == 2 || m == 7))
                            b->SetModif(0);
                    }
                }
            }
            short type = AUCUN;
            if (!coord(cur, type))
                break;
            cur.y += 1;
        }
    }
}
