// Deleting and recovering. A deletion moves elements to the deleted list,
// which always holds exactly what the last deletion removed, and closes the
// gap in the chain; recovering appends them again, making room where their
// place was taken meanwhile.
#include "Grafcet.h"

#include <algorithm>
#include <limits>

#include "doc/LiaisonsBarres.h"
#include "elements/Elements.h"

namespace {

bool EstEtape(short type) { return type == ETAPE_INITIALE || type == ETAPE; }
bool EstBarre(short type) { return type == DIV_OU || type == CONV_OU || type == DIV_ET || type == CONV_ET; }

// A column no element can have.
constexpr short AUCUNE_COLONNE = std::numeric_limits<short>::min();

// How far an element of a chain is stretched beyond its minimum height; 0
// for an action block, a comment or a return link, which are no part of one.
short Etirement(SGrafcet& e)
{
    const short t = e.LType();
    if (t == ACTION || t == COMMENTAIRE || t == RETOUR)
        return 0;
    return static_cast<short>(std::max(0, e.LRect().bottom - e.LY() - e.TailleMin()));
}

} // namespace

void Grafcet::RetireVersEffaces(std::size_t index)
{
    // A deleted element carries no mark: the selection mark of a deleted
    // selection would otherwise come back with it and make it follow the
    // next move of the chain it no longer belongs to.
    symboles[index]->SetModif(0);
    effaces.push_back(std::move(symboles[index]));
    symboles.erase(symboles.begin() + static_cast<long>(index));
    ++nbEfface;
    --nbAjout;
}

void Grafcet::Effacer(TPoint p, short cascade)
{
    // A click that hits nothing changes nothing: above all, the link repair
    // must not run again over the previous deletion's list.
    std::size_t i = 0;
    while (i < symboles.size() && !symboles[i]->Test(p))
        ++i;
    if (i == symboles.size())
        return;
    // A user's deletion: whatever its gap closing leaves, no bar counts a
    // branch that is gone (a bar deleted may be a branch of another).
    const ExcesLiaisons avant = cascade == 0 ? Exces() : ExcesLiaisons{};

    // The type of the element just above the one deleted.
    TPoint r = p;
    short typeDebut = AUCUN;
    LDebut(r, typeDebut);
    r.y -= 2;
    const short t2 = LType(r);

    SGrafcet& e = *symboles[i];
    const short t1 = e.LType();
    // The point just below the deleted element: the row under its attach
    // point, so that a bar only 2 high that follows it (an AND bar) is found.
    const TPoint q(e.LX(), e.LRect().bottom + 1);
    // A stretched element of a chain leaves a gap taller than its type's height.
    const short mou = Etirement(e);
    // A user's deletion takes the partner along: a step its action block, an
    // action block its step. The partner is looked for only then: after the
    // gap is closed, the action block of the next step may lie where the
    // deleted one was.
    const bool partenaire = cascade == 0;
    const TPoint bloc(e.LX() + 15, e.LY() + 11); // inside a step's action block
    const TPoint etape(e.LX() - 14, p.y);        // on an action block's step
    if (cascade == 0)
        VideEffaces();
    RetireVersEffaces(i);
    if (partenaire && EstEtape(t1)) {
        // Before anything moves, so that no other block can be found there.
        for (std::size_t j = 0; j < symboles.size(); ++j) {
            if (symboles[j]->LType() == ACTION && symboles[j]->Test(bloc)) {
                RetireVersEffaces(j);
                break;
            }
        }
    }

    if (EstEtape(t1) || t1 == TRANSITION)
        ELiaison();
    if (t2 != AUCUN)
        Efface(t1, q, mou);
    if (partenaire && t1 == ACTION) {
        // Only a step is an action block's partner, never what lies beside
        // a block that has come apart from its step.
        if (const SGrafcet* s = LSymb(etape); s && EstEtape(s->LType()))
            Effacer(etape, 1);
    }
    if (cascade == 0)
        RameneLiaisons(avant, true);
}

void Grafcet::Efface(short type, TPoint p, short mou)
{
    if (!Test(p))
        return;
    short dx = 0;
    short h = 0;
    CEInsere(dx, h, type, AUCUN);
    short dy = static_cast<short>(-(h + std::max<short>(mou, 0)));
    short copie = dy;
    // No column is set apart from the convergences' other branches: the
    // chain that closes the gap marks its own elements first. (0 would set
    // apart the branches of a chart drawn at the left edge.)
    SelectS(p, AUCUNE_COLONNE, copie);
    SelectDiv(1, dy);
    VerifConv(CONV_OU, dy);
    VerifConv(CONV_ET, dy);
    Deplace(dx, dy);
}

void Grafcet::Effacer()
{
    // The selection goes as it is, gaps and all, but never a step without
    // its action block nor a block without its step; the bars it leaves
    // count only the branches that stay.
    CompleteSelection();
    const ExcesLiaisons avant = Exces();
    VideEffaces();
    for (std::size_t i = 0; i < symboles.size();) {
        if (symboles[i]->LitModif() == 3)
            RetireVersEffaces(i);
        else
            ++i;
    }
    RameneLiaisons(avant, true);
}

void Grafcet::DeplaceSelection(short dx, short dy)
{
    CompleteSelection();
    const ExcesLiaisons avant = Exces();
    Deplace(dx, dy);
    RameneLiaisons(avant, false);
}

Grafcet::ExcesLiaisons Grafcet::Exces() const
{
    ExcesLiaisons exces;
    for (const auto& s : symboles) {
        if (EstBarre(s->LType()))
            exces.emplace_back(s.get(), static_cast<short>(std::max(0, s->LNbLiaison() - BranchesDeBarre(*this, *s))));
    }
    return exces;
}

void Grafcet::RameneLiaisons(const ExcesLiaisons& avant, bool retenir)
{
    for (const auto& s : symboles) {
        if (!EstBarre(s->LType()) || s->LNbLiaison() <= 0)
            continue;
        short garde = 0;
        for (const auto& [barre, n] : avant) {
            if (barre == s.get()) {
                garde = n;
                break;
            }
        }
        const int compte = BranchesDeBarre(*this, *s) + garde;
        while (s->LNbLiaison() > compte) {
            const int droite = s->LRect().right;
            s->ELiaison(TPoint(droite, s->LY()));
            if (retenir)
                liensRetires.push_back({s.get(), droite});
        }
    }
}

void Grafcet::EffaceTout()
{
    VideEffaces();
    nbAjout = 0;
    nbEfface = 0;
    for (auto& s : symboles) {
        s->SetModif(0);
        effaces.push_back(std::move(s));
        ++nbEfface;
    }
    symboles.clear();
}

void Grafcet::Recupere()
{
    nbEfface = 0;
    nbAjout = 0;
    ListeSymboles recuperes = std::move(effaces);
    effaces.clear();
    aRecuperer = &recuperes;
    for (auto& e : recuperes) {
        const TPoint a(e->LX(), e->LY() + 1);
        if (Test(a)) {
            // Its place was taken: the chain there moves down to make room.
            short dx = 0;
            short h = 0;
            CEInsere(dx, h, e->LType(), AUCUN);
            // As much as its deletion closed: a stretched element, more.
            h = static_cast<short>(h + Etirement(*e));
            short copie = h;
            SelectS(a, static_cast<short>(a.x), copie);
            SelectDiv(1, h);
            Deplace(dx, h);
        }
        e->SetModif(0);
        symboles.push_back(std::move(e));
        ++nbAjout;
    }
    aRecuperer = nullptr;
    // The bars get back the links the deletion took from them, and their
    // right end where it was (unless a branch added since reaches further):
    // a recovered branch head or end is a branch again.
    for (auto l = liensRetires.rbegin(); l != liensRetires.rend(); ++l) {
        const short t = l->barre->LType();
        const int debord = t == DIV_ET || t == CONV_ET ? 2 : 0;
        const int x = std::max(l->droite - debord, static_cast<int>(l->barre->LRect().left));
        l->barre->ALiaison(TPoint(x, l->barre->LY()));
    }
    liensRetires.clear();
}

namespace {

// The bar a branch at column x hangs from: the divergence whose bottom is at
// the branch's top level, or the convergence whose top is at its bottom level.
const SGrafcet* BarreDeBranche(const Grafcet::ListeSymboles& symboles, short x, short niveau,
                               bool divergence)
{
    for (const auto& s : symboles) {
        const short t = s->LType();
        const TRect r = s->LRect();
        if (x < r.left || x > r.right)
            continue;
        if (divergence ? (t == DIV_OU || t == DIV_ET) && r.bottom == niveau
                       : (t == CONV_OU || t == CONV_ET) && s->LY() == niveau)
            return s.get();
    }
    return nullptr;
}

} // namespace

void Grafcet::ELiaison()
{
    // Deleting the head or the end of a branch takes its link from the bar:
    // the bar is shortened to the rightmost branch that remains.
    for (const auto& e : effaces) {
        const short type = e->LType();
        if (!EstEtape(type) && type != TRANSITION)
            continue;
        const bool et = EstEtape(type);
        const short x = e->LX();
        const short y = e->LY();
        const short bas = static_cast<short>(e->LRect().bottom);

        // A branch whose head is deleted while the rest of it stays keeps its
        // link on the divergence: the gap closes and the rest touches the bar
        // again. Only a branch that goes away entirely gives that link back.
        // What follows the head in its column may be an element or a
        // divergence (a branch that divides again), never a convergence: that
        // is where the branch ends.
        const auto suite = [this, x](short niveau) {
            return std::any_of(symboles.begin(), symboles.end(), [&](const auto& s) {
                const short t = s->LType();
                if (t == ACTION || t == COMMENTAIRE || t == RETOUR || t == CONV_OU || t == CONV_ET)
                    return false;
                return s->LX() == x && s->LY() == niveau;
            });
        };
        const auto retire = [this](short typeBarre, TPoint p, const SGrafcet* branche) {
            int droite = 0;
            if (SGrafcet* barre = RetireLien(typeBarre, p, droite, branche))
                liensRetires.push_back({barre, droite});
        };
        // The bar is an AND bar for a step and an OR bar for a transition;
        // a branch that starts or ends the other way (a step inserted at the
        // end of an OR branch) takes its link from the bar that is there.
        // The bar a branch hangs from is the divergence whose bottom is the
        // branch's top (or the convergence whose top is the branch's
        // bottom), looked for before whatever else covers the point above or
        // below: a bar right under another bar would otherwise be missed.
        const SGrafcet* haut = BarreDeBranche(symboles, x, y, true);
        if (!haut)
            haut = LSymb(TPoint(x, y - 2));
        if (haut && !suite(bas)) {
            const bool divEt = haut->LType() == DIV_ET || (et && haut->LType() != DIV_OU);
            const short xp = LXmax(static_cast<short>(haut->LRect().left),
                                   static_cast<short>(haut->LRect().right), x, y);
            if (divEt)
                retire(DIV_ET, TPoint(xp + 2, y - 2), haut);
            else
                retire(DIV_OU, TPoint(xp, y), haut);
        }
        const SGrafcet* bas0 = BarreDeBranche(symboles, x, bas, false);
        if (!bas0)
            bas0 = LSymb(TPoint(x, bas));
        if (bas0) {
            const bool convEt = bas0->LType() == CONV_ET || (et && bas0->LType() != CONV_OU);
            const short xp = LXmax(static_cast<short>(bas0->LRect().left),
                                   static_cast<short>(bas0->LRect().right), x, bas);
            retire(convEt ? CONV_ET : CONV_OU, TPoint(xp, bas), bas0);
        }
    }
}

void Grafcet::Liaison(short type, TPoint p)
{
    int droite = 0;
    RetireLien(type, p, droite);
}

SGrafcet* Grafcet::RetireLien(short type, TPoint p, int& droite, const SGrafcet* branche)
{
    // A bar with no link left has none to give: its count never goes below
    // zero, and its length stays as it is.
    const auto donne = [type, p](SGrafcet& s) { return s.LType() == type && s.Test(p) && s.LNbLiaison() > 0; };
    // The point is the bar's rightmost remaining branch, which may be a
    // divergence whose anchor lies on that bar's bottom row: the bar the
    // branch hangs from gives the link, whatever the list order.
    SGrafcet* barre = nullptr;
    for (auto& s : symboles) {
        if (s.get() == branche && donne(*s)) {
            barre = s.get();
            break;
        }
    }
    for (auto it = symboles.begin(); !barre && it != symboles.end(); ++it) {
        if (donne(**it))
            barre = it->get();
    }
    if (!barre)
        return nullptr;
    droite = barre->LRect().right;
    barre->ELiaison(p);
    return barre;
}

short Grafcet::LXmax(short x, short limite, short exclu, short niveau) const
{
    const int plancher = x + 20;
    int meilleur = plancher;
    for (const auto& s : symboles) {
        const int sx = s->LX();
        if ((s->LY() == niveau || s->LRect().bottom == niveau) && plancher < sx && sx <= limite
            && sx != exclu && sx > meilleur)
            meilleur = sx;
    }
    return static_cast<short>(meilleur);
}
