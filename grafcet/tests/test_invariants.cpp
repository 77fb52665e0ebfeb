// Chain editing keeps a chart whole: after every operation each branch end
// touches its bar, no element is shorter than its minimum, no two elements
// of a chain overlap, and each step keeps its action block. Named fixtures
// for the faults found, then random nested charts built through the editing
// operations with the invariants checked after each of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EditeurSimule.h"
#include "Grafcet.h"
#include "doc/LiaisonsBarres.h"
#include "elements/Elements.h"

namespace {

bool EstEtape(short t) { return t == ETAPE_INITIALE || t == ETAPE; }
bool EstBarre(short t) { return t >= DIV_OU && t <= CONV_ET; }
// The elements that make up chains: neither action blocks, comments nor return links.
bool DeChaine(short t) { return t != ACTION && t != COMMENTAIRE && t != RETOUR; }

std::string Decrit(const SGrafcet& s)
{
    std::ostringstream o;
    o << "type " << s.LType() << " at (" << s.LX() << ", " << s.LY() << ") bottom "
      << s.LRect().bottom << " left " << s.LRect().left << " right " << s.LRect().right;
    if (EstBarre(s.LType()))
        o << " links " << s.LNbLiaison();
    return o.str();
}

// The faults found in the chart, one line each; empty when it is whole.
std::vector<std::string> Defauts(const Grafcet& g)
{
    std::vector<std::string> d;
    const auto& liste = g.Symboles();
    for (const auto& s : liste) {
        // No element is shorter than its minimum.
        if (s->LType() != RETOUR && s->LRect().bottom - s->LY() < s->TailleMin())
            d.push_back("too short: " + Decrit(*s));
        if (s->LitModif() != 0)
            d.push_back("mark left: " + Decrit(*s));
        // Every link of a bar has a branch touching it.
        const short t = s->LType();
        if (EstBarre(t) && s->LNbLiaison() < 0)
            d.push_back("negative link count: " + Decrit(*s));
        if (EstBarre(t) && s->LNbLiaison() > 0) {
            const bool divergence = t == DIV_OU || t == DIV_ET;
            const int niveau = divergence ? s->LRect().bottom : s->LY();
            int touchent = 0;
            for (const auto& b : liste) {
                if (b.get() == s.get() || !DeChaine(b->LType()))
                    continue;
                if (b->LX() < s->LRect().left || b->LX() > s->LRect().right)
                    continue;
                if ((divergence ? b->LY() : b->LRect().bottom) == niveau)
                    ++touchent;
            }
            if (touchent < s->LNbLiaison())
                d.push_back("branch off its bar (" + std::to_string(touchent) + " of "
                            + std::to_string(s->LNbLiaison()) + "): " + Decrit(*s));
        }
    }
    // No two elements of a chain overlap: a column, or a bar and its first column.
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const SGrafcet& a = *liste[i];
        if (!DeChaine(a.LType()))
            continue;
        for (std::size_t j = i + 1; j < liste.size(); ++j) {
            const SGrafcet& b = *liste[j];
            if (!DeChaine(b.LType()))
                continue;
            if (a.LX() != b.LX())
                continue;
            if (std::max(a.LY(), b.LY()) < std::min(a.LRect().bottom, b.LRect().bottom))
                d.push_back("overlap: " + Decrit(a) + " / " + Decrit(b));
        }
    }
    // No chain runs through a bar: inside a bar's span, nothing ends at a
    // divergence's bottom level (branches start there) and nothing starts at
    // a convergence's top level (branches end there). A bar whose link count
    // misses one of its branches leaves that branch behind when it moves,
    // and this is what it looks like.
    for (const auto& s : liste) {
        const short t = s->LType();
        if (!EstBarre(t))
            continue;
        const bool divergence = t == DIV_OU || t == DIV_ET;
        for (const auto& b : liste) {
            if (!DeChaine(b->LType()) || EstBarre(b->LType()))
                continue;
            if (b->LX() < s->LRect().left || b->LX() > s->LRect().right)
                continue;
            if (divergence ? b->LRect().bottom == s->LRect().bottom : b->LY() == s->LY())
                d.push_back("chain through a bar: " + Decrit(*b) + " / " + Decrit(*s));
        }
    }
    // Each step has its action block at its anchor + (14, 10), and each block its step.
    std::size_t etapes = 0;
    std::size_t blocs = 0;
    for (const auto& s : liste) {
        if (s->LType() == ACTION)
            ++blocs;
        if (!EstEtape(s->LType()))
            continue;
        ++etapes;
        const TPoint a(s->LX() + 14, s->LY() + 10);
        const bool trouve = std::any_of(liste.begin(), liste.end(), [&](const auto& b) {
            return b->LType() == ACTION && b->LAncre() == a;
        });
        if (!trouve)
            d.push_back("action block apart from its step: " + Decrit(*s));
    }
    if (etapes != blocs)
        d.push_back("steps " + std::to_string(etapes) + ", action blocks " + std::to_string(blocs));
    return d;
}

// The element table, one element a line, in list order.
std::string Table(const Grafcet& g)
{
    std::string t;
    for (const auto& s : g.Symboles())
        t += "    " + Decrit(*s) + "\n";
    return t;
}

std::string Texte(const std::vector<std::string>& lignes)
{
    std::string t;
    for (const auto& l : lignes)
        t += "  " + l + "\n";
    return t;
}

// The table's lines in order: a recovery appends what it puts back.
std::string Trie(const std::string& table)
{
    std::istringstream in(table);
    std::vector<std::string> lignes;
    for (std::string l; std::getline(in, l);)
        lignes.push_back(l);
    std::sort(lignes.begin(), lignes.end());
    return Texte(lignes);
}

#define ATTEND_ENTIER(g) EXPECT_TRUE(Defauts(g).empty()) << Texte(Defauts(g))

SGrafcet* Premier(const Grafcet& g, short type, int x)
{
    for (const auto& s : g.Symboles())
        if (s->LType() == type && s->LX() == x)
            return s.get();
    return nullptr;
}

// An AND divergence below a step: its first branch, at x = 100, holds an
// OR divergence of two branches (x = 100 and 150), each a transition, a
// step and a transition, closed on an OR convergence, then a step; its
// second branch, at x = 200, is `etapesDroite` steps with their
// transitions, its last step stretched down to the AND convergence.
//   step 40..74, T 74..86, AND bar 86..88, step 88..122, OR bar 122..125,
//   OR branches: T 125..137, step 137..171, T 171..183; OR bar 183..189,
//   step 189..223, AND bar 223..225, T 225..237.
void EtOuImbrique(Grafcet& g, int etapesDroite)
{
    TPoint p(100, 40);
    g.Ajoute(ETAPE, p, AUCUN);
    p = TPoint(100, 74);
    g.Ajoute(DIV_ET, p, ETAPE);
    g.AjouteDiv(ETAPE, DIV_ET, TPoint(100, 88), TPoint(100, 86));
    g.AjouteDiv(ETAPE, DIV_ET, TPoint(200, 88), TPoint(100, 86));
    p = TPoint(100, 122);
    g.Ajoute(DIV_OU, p, ETAPE);
    for (int x : {100, 150}) {
        g.AjouteDiv(ETAPE, DIV_OU, TPoint(x, 125), TPoint(100, 124));
        p = TPoint(x, 171);
        g.Ajoute(TRANSITION, p, ETAPE);
    }
    p = TPoint(100, 183);
    g.Ajoute(CONV_OU, p, TRANSITION);
    g.AjouteConv(TRANSITION, CONV_OU, TPoint(100, 183), TPoint(150, 182));
    p = TPoint(100, 189);
    g.Ajoute(ETAPE, p, CONV_OU);
    for (int k = 1; k < etapesDroite; ++k) {
        p = TPoint(200, 122 + 46 * (k - 1));
        g.Ajoute(ETAPE, p, ETAPE);
    }
    p = TPoint(100, 223);
    g.Ajoute(CONV_ET, p, ETAPE);
    g.AjouteConv(ETAPE, CONV_ET, TPoint(100, 223), TPoint(200, 121 + 46 * (etapesDroite - 1)));
}

TEST(Imbrique, DeletingInAnInnerOrBranchKeepsTheOtherAndBranchOnItsBar)
{
    // The right branch is one step stretched by 101: it can shrink.
    Grafcet g;
    EtOuImbrique(g, 1);
    ASSERT_TRUE(Defauts(g).empty()) << Texte(Defauts(g));
    g.Effacer(TPoint(100, 150), 0); // the step of the left OR branch
    ATTEND_ENTIER(g);
    // The OR bar is held by its right branch, so nothing below it moves.
    EXPECT_EQ(Premier(g, CONV_ET, 100)->LY(), 223);
    EXPECT_EQ(Premier(g, ETAPE, 200)->LRect().bottom, 223);
}

TEST(Imbrique, DeletingInAnInnerOrBranchKeepsAShortAndBranchAtItsHeight)
{
    // The right branch is three steps, its last one stretched by 9 only.
    Grafcet g;
    EtOuImbrique(g, 3);
    ASSERT_TRUE(Defauts(g).empty()) << Texte(Defauts(g));
    const SGrafcet* derniere = g.LSymb(TPoint(200, 190));
    ASSERT_TRUE(derniere);
    ASSERT_EQ(derniere->LRect().bottom - derniere->LY(), 43);
    g.Effacer(TPoint(100, 150), 0);
    ATTEND_ENTIER(g);
    EXPECT_EQ(derniere->LRect().bottom - derniere->LY(), 43);
}

// An OR divergence whose left branch holds an AND structure, two branches
// of step, transition, step, transition, step, closed on an AND bar and its
// transition, and whose right branch (x = 260) is transitions and steps
// that end 4 above the OR convergence: neither bar can follow a deletion.
//   step 40..74, OR bar 74..77; left: T 77..89, AND bar 89..91, AND
//   branches (x = 100, 160) 91..217, AND bar 217..219, T 219..231;
//   right: T, step, T, step, T, step, T 215..231 (stretched by 4);
//   OR bar 231..237, step 237..271.
TEST(Imbrique, DeletingInAnAndBranchInsideAnOrBranchWhenNeitherBarCanFollow)
{
    Grafcet g;
    TPoint p(100, 40);
    g.Ajoute(ETAPE, p, AUCUN);
    p = TPoint(100, 74);
    g.Ajoute(DIV_OU, p, ETAPE);
    g.AjouteDiv(TRANSITION, DIV_OU, TPoint(100, 77), TPoint(100, 76));
    g.AjouteDiv(TRANSITION, DIV_OU, TPoint(260, 77), TPoint(100, 76));
    for (int y : {89, 135, 181}) {
        p = TPoint(260, y);
        g.Ajoute(TRANSITION, p, TRANSITION);
    }
    p = TPoint(100, 89);
    g.Ajoute(DIV_ET, p, TRANSITION);
    for (int x : {100, 160}) {
        g.AjouteDiv(ETAPE, DIV_ET, TPoint(x, 91), TPoint(100, 90));
        for (int y : {125, 171}) {
            p = TPoint(x, y);
            g.Ajoute(ETAPE, p, ETAPE);
        }
    }
    p = TPoint(100, 217);
    g.Ajoute(CONV_ET, p, ETAPE);
    g.AjouteConv(ETAPE, CONV_ET, TPoint(100, 217), TPoint(160, 216));
    p = TPoint(100, 231);
    g.Ajoute(CONV_OU, p, TRANSITION);
    g.AjouteConv(TRANSITION, CONV_OU, TPoint(100, 231), TPoint(260, 226));
    p = TPoint(100, 237);
    g.Ajoute(ETAPE, p, CONV_OU);
    ASSERT_TRUE(Defauts(g).empty()) << Texte(Defauts(g));
    ASSERT_EQ(g.LSymb(TPoint(260, 220))->LRect().bottom, 231);

    g.Effacer(TPoint(100, 150), 0); // the middle step of the left AND branch
    ATTEND_ENTIER(g);
    // Both bars stay, and so does the transition between them.
    EXPECT_EQ(Premier(g, CONV_ET, 100)->LY(), 217);
    EXPECT_EQ(Premier(g, CONV_OU, 100)->LY(), 231);
    EXPECT_EQ(g.LType(TPoint(100, 220)), TRANSITION);
    EXPECT_EQ(g.LSymb(TPoint(100, 220))->LY(), 219);
}

// Faults the random test found, reduced.

TEST(Reduit, ANestedDivergenceEarlierInTheListMovesWithItsBranches)
{
    // An AND divergence (branches 100 and 200) whose right branch holds an OR
    // divergence (branches 200 and 260); the AND bar is deleted alone and
    // recovered, so that it now comes after the OR bar in the list.
    Grafcet g;
    TPoint p(100, 40);
    g.Ajoute(ETAPE, p, AUCUN);
    p = TPoint(100, 74);
    g.Ajoute(ETAPE, p, ETAPE); // T 74..86, step 86..120
    p = TPoint(100, 120);
    g.Ajoute(DIV_ET, p, ETAPE); // T 120..132, bar 132..134
    for (int x : {100, 200})
        g.AjouteDiv(ETAPE, DIV_ET, TPoint(x, 134), TPoint(100, 133)); // steps 134..168
    p = TPoint(200, 168);
    g.Ajoute(DIV_OU, p, ETAPE); // bar 168..171
    for (int x : {200, 260})
        g.AjouteDiv(TRANSITION, DIV_OU, TPoint(x, 171), TPoint(200, 170)); // T 171..183
    TRect limites;
    ASSERT_TRUE(g.LRegion(TRect(99, 131, 101, 133), limites));
    g.Effacer();
    g.Recupere();
    ASSERT_EQ(g.Symboles().back()->LType(), DIV_ET);

    g.Effacer(TPoint(100, 100), 0); // the step above: everything below goes up 34
    ATTEND_ENTIER(g);
    EXPECT_EQ(Premier(g, DIV_OU, 200)->LY(), 134);
    EXPECT_EQ(g.LSymb(TPoint(260, 140))->LAncre(), TPoint(260, 137));
}

TEST(Reduit, AReturnLinkStartingAtABarDoesNotHideIt)
{
    // Two AND branches of step, T, step closed on a bar; a return link starts
    // at the bar's row in the right branch's column. The bar is deleted alone
    // and recovered, so that the return link comes first in the list there.
    Grafcet g;
    TPoint p(100, 40);
    g.Ajoute(ETAPE, p, AUCUN);
    p = TPoint(100, 74);
    g.Ajoute(DIV_ET, p, ETAPE); // T 74..86, bar 86..88
    for (int x : {100, 200}) {
        g.AjouteDiv(ETAPE, DIV_ET, TPoint(x, 88), TPoint(100, 87)); // step 88..122
        p = TPoint(x, 122);
        g.Ajoute(ETAPE, p, ETAPE); // T 122..134, step 134..168
    }
    p = TPoint(100, 168);
    g.Ajoute(CONV_ET, p, ETAPE); // bar 168..170, T 170..182
    g.AjouteConv(ETAPE, CONV_ET, TPoint(100, 168), TPoint(200, 167));
    g.AjouteRetour(TPoint(200, 168), TPoint(170, 178), TPoint(200, 88));
    TRect limites;
    ASSERT_TRUE(g.LRegion(TRect(99, 167, 101, 169), limites));
    g.Effacer();
    g.Recupere();
    ASSERT_TRUE(Defauts(g).empty()) << Texte(Defauts(g));

    // The right branch's first step deleted: the left branch cannot shrink,
    // so the bar stays and the right branch's last step stretches.
    g.Effacer(TPoint(200, 100), 0);
    ATTEND_ENTIER(g);
    EXPECT_EQ(Premier(g, CONV_ET, 100)->LY(), 168);
    const SGrafcet* derniere = g.LSymb(TPoint(200, 150));
    ASSERT_TRUE(derniere);
    EXPECT_EQ(derniere->LRect().bottom, 168);
}

TEST(Reduit, AStepEndingAnOrBranchTakesItsLinkWhenDeleted)
{
    // Two OR branches closed on a bar: the left one ends with a step (a step
    // inserted at its end), the right one with a transition stretched by 22,
    // that cannot shrink by a step's height (as a file may hold them).
    Grafcet g;
    g.Place<Etape>(ETAPE, TPoint(100, 40));
    g.Place<Action>(TPoint(114, 50));
    g.Place<DivOu>(TPoint(100, 74), TRect(100, 74, 160, 77), 2);
    g.Place<Transition>(TPoint(100, 77));
    g.Place<Etape>(ETAPE, TPoint(100, 89));
    g.Place<Action>(TPoint(114, 99));
    g.Place<Transition>(TPoint(100, 123));
    g.Place<Etape>(ETAPE, TPoint(100, 135));
    g.Place<Action>(TPoint(114, 145));
    g.Place<Transition>(TPoint(160, 77));
    g.Place<Etape>(ETAPE, TPoint(160, 89), TRect(150, 89, 170, 135), 1);
    g.Place<Action>(TPoint(174, 99));
    g.Place<Transition>(TPoint(160, 135), TRect(156, 135, 170, 169), "1");
    SGrafcet* conv = g.Place<ConvOu>(TPoint(100, 169), TRect(100, 169, 160, 175), 2);
    g.Place<Etape>(ETAPE, TPoint(100, 175));
    g.Place<Action>(TPoint(114, 185));
    ASSERT_TRUE(Defauts(g).empty()) << Texte(Defauts(g));

    g.Effacer(TPoint(100, 150), 0); // the step that ends the left branch
    ATTEND_ENTIER(g);
    EXPECT_EQ(conv->LY(), 169);
    EXPECT_EQ(conv->LNbLiaison(), 1);
    g.Recupere();
    ATTEND_ENTIER(g);
    EXPECT_EQ(conv->LNbLiaison(), 2);
}

TEST(Reduit, ABranchHeadDeletedUnderABarRightBelowAnotherTakesTheLowerBarsLink)
{
    // An OR bar with no branch yet right above an AND bar whose one branch is
    // a step: the point above the step lies on both bars, the AND bar is the
    // one the step hangs from.
    Grafcet g;
    g.Place<DivOu>(TPoint(80, 44), TRect(80, 44, 100, 47), 0);
    SGrafcet* et = g.Place<DivEt>(TPoint(80, 47), TRect(78, 47, 120, 49), 1);
    g.Place<Etape>(ETAPE, TPoint(80, 49));
    g.Place<Action>(TPoint(94, 59));
    g.Effacer(TPoint(80, 53), 0);
    ATTEND_ENTIER(g);
    EXPECT_EQ(et->LNbLiaison(), 0);
    g.Recupere();
    ATTEND_ENTIER(g);
    EXPECT_EQ(et->LNbLiaison(), 1);
}

TEST(Reduit, ABranchWhoseHeadIsDeletedStaysOnItsBarAndFollowsIt)
{
    // Two AND branches of a step and a transition. The right branch's step
    // is deleted: its transition moves up under the bar and is still the
    // bar's branch, so when the step above the bar is deleted next, the whole
    // structure goes up with both branches.
    Grafcet g;
    TPoint p(100, 40);
    g.Ajoute(ETAPE, p, AUCUN);
    p = TPoint(100, 74);
    g.Ajoute(ETAPE, p, ETAPE); // T 74..86, step 86..120
    p = TPoint(100, 120);
    g.Ajoute(DIV_ET, p, ETAPE); // T 120..132, bar 132..134
    for (int x : {100, 200}) {
        g.AjouteDiv(ETAPE, DIV_ET, TPoint(x, 134), TPoint(100, 133)); // step 134..168
        p = TPoint(x, 168);
        g.Ajoute(TRANSITION, p, ETAPE); // T 168..180
    }
    SGrafcet* barre = Premier(g, DIV_ET, 100);
    ASSERT_EQ(barre->LNbLiaison(), 2);
    g.Effacer(TPoint(200, 150), 0);
    ATTEND_ENTIER(g);
    EXPECT_EQ(barre->LNbLiaison(), 2);
    EXPECT_EQ(Premier(g, TRANSITION, 200)->LY(), 134);

    g.Effacer(TPoint(100, 100), 0); // the step above the bar: all goes up 34
    ATTEND_ENTIER(g);
    EXPECT_EQ(barre->LY(), 98);
    EXPECT_EQ(Premier(g, TRANSITION, 200)->LY(), 100);
}

TEST(Reduit, AChartAtTheLeftEdgeHoldsItsConvergenceToo)
{
    // Two OR branches of T, step, T closed on a bar, the whole chart moved
    // to column 0. Deleting the right branch's step: the left branch cannot
    // shrink, so the bar stays and the right branch's last transition
    // stretches, at column 0 as anywhere else.
    Grafcet g;
    TPoint p(100, 40);
    g.Ajoute(ETAPE, p, AUCUN);
    p = TPoint(100, 74);
    g.Ajoute(DIV_OU, p, ETAPE); // bar 74..77
    for (int x : {100, 200}) {
        g.AjouteDiv(ETAPE, DIV_OU, TPoint(x, 77), TPoint(100, 76)); // T 77..89, step 89..123
        p = TPoint(x, 123);
        g.Ajoute(TRANSITION, p, ETAPE); // T 123..135
    }
    p = TPoint(100, 135);
    g.Ajoute(CONV_OU, p, TRANSITION);
    g.AjouteConv(TRANSITION, CONV_OU, TPoint(100, 135), TPoint(200, 134));
    TRect limites;
    ASSERT_TRUE(g.LRegion(TRect(0, 0, 1000, 1000), limites));
    g.Deplace(-100, 0);
    g.RazModif();
    ASSERT_TRUE(Defauts(g).empty()) << Texte(Defauts(g));
    const SGrafcet* conv = Premier(g, CONV_OU, 0);
    ASSERT_TRUE(conv);
    const int niveau = conv->LY();

    g.Effacer(TPoint(100, 100), 0);
    ATTEND_ENTIER(g);
    EXPECT_EQ(conv->LY(), niveau);
}

TEST(Reduit, AConvergenceDoesNotGoUpOverABranchThatEndsShortOfIt)
{
    // Two OR branches: the left one ends with an OR bar that has no branch
    // yet, 9 above the convergence; the right one, T, step, T, reaches it.
    // Deleting the right step: the convergence cannot come up over the left
    // branch, so it stays and the right transition stretches to it.
    Grafcet g;
    g.Place<Etape>(ETAPE, TPoint(100, 40));
    g.Place<Action>(TPoint(114, 50));
    g.Place<DivOu>(TPoint(100, 74), TRect(100, 74, 200, 77), 2);
    for (int x : {100, 200}) {
        g.Place<Transition>(TPoint(x, 77));
        g.Place<Etape>(ETAPE, TPoint(x, 89));
        g.Place<Action>(TPoint(x + 14, 99));
    }
    g.Place<DivOu>(TPoint(100, 123), TRect(100, 123, 140, 126), 0);
    g.Place<Transition>(TPoint(200, 123));
    SGrafcet* conv = g.Place<ConvOu>(TPoint(100, 135), TRect(100, 135, 200, 141), 1);
    g.Place<Etape>(ETAPE, TPoint(100, 141));
    g.Place<Action>(TPoint(114, 151));
    ASSERT_TRUE(Defauts(g).empty()) << Texte(Defauts(g));

    g.Effacer(TPoint(200, 100), 0);
    ATTEND_ENTIER(g);
    EXPECT_EQ(conv->LY(), 135);
    const SGrafcet* t = g.LSymb(TPoint(200, 95));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->LType(), TRANSITION);
    EXPECT_EQ(t->LRect().bottom, 135);
}

TEST(Reduit, AFirstBranchUnderAnEmptyBarPushesTheConvergenceBelowPastAllItPlaces)
{
    // An AND bar with no branch yet, 8 above an AND convergence. The click
    // that starts its first branch places a step and a transition: the
    // convergence goes below both, not only below the step.
    Grafcet g;
    g.Place<Etape>(ETAPE, TPoint(80, 236));
    g.Place<Action>(TPoint(94, 246));
    g.Place<Transition>(TPoint(80, 270));
    g.Place<DivEt>(TPoint(80, 282), TRect(78, 282, 120, 284), 0);
    SGrafcet* conv = g.Place<ConvEt>(TPoint(80, 292), TRect(78, 292, 800, 294), 1);
    g.Place<Etape>(ETAPE, TPoint(800, 258));
    g.Place<Action>(TPoint(814, 268));
    g.Place<Transition>(TPoint(80, 294));
    ASSERT_TRUE(Defauts(g).empty()) << Texte(Defauts(g));

    EditeurSimule(g).Clic(TRANSITION, TPoint(80, 284));
    ATTEND_ENTIER(g);
    ASSERT_EQ(g.LType(TPoint(80, 300)), ETAPE);
    EXPECT_EQ(conv->LY(), 330);
}

TEST(Reduit, ABranchJoinedToAConvergenceUnderAnotherBarLinksTheConvergence)
{
    // An OR bar whose only branch is another OR bar, closed at once on an OR
    // convergence; a branch at 800 ends lower and is joined to the
    // convergence. The bar above shares the convergence's top row: the link
    // goes to the convergence all the same.
    Grafcet g;
    g.Place<Transition>(TPoint(80, 110));
    g.Place<Etape>(ETAPE, TPoint(80, 122));
    g.Place<Action>(TPoint(94, 132));
    g.Place<DivOu>(TPoint(80, 156), TRect(80, 156, 800, 159), 1);
    SGrafcet* dessus = g.Place<DivOu>(TPoint(80, 159), TRect(80, 159, 120, 162), 1);
    SGrafcet* conv = g.Place<ConvOu>(TPoint(80, 162), TRect(80, 162, 120, 168), 1);
    g.Place<Transition>(TPoint(800, 159));
    ASSERT_TRUE(Defauts(g).empty()) << Texte(Defauts(g));

    g.AjouteConv(TRANSITION, CONV_OU, TPoint(80, 162), TPoint(800, 170));
    ATTEND_ENTIER(g);
    EXPECT_EQ(conv->LNbLiaison(), 2);
    EXPECT_EQ(conv->LRect().right, 800);
    // The bar above keeps its link and still reaches the convergence, which
    // went down to the joined branch's end.
    EXPECT_EQ(dessus->LNbLiaison(), 1);
    EXPECT_EQ(conv->LY(), 171);
    EXPECT_EQ(dessus->LRect().bottom, conv->LY());
}

TEST(Reduit, AConvergenceGoesDownExactlyToTheLowerBranchJoinedToIt)
{
    // Three OR branches (columns 100, 820, 1540); the first two are closed
    // on a bar at 181, followed by a transition; the third goes on with an
    // AND structure and a transition that ends at 185, and is joined to the
    // bar. The bar goes down to 185, where that branch ends, not further,
    // and the other two branches stretch to it. (The random test's chart,
    // in its list order.)
    Grafcet g;
    g.Place<DivOu>(TPoint(100, 74), TRect(100, 74, 1540, 77), 3);
    g.Place<Transition>(TPoint(820, 77));
    g.Place<Etape>(ETAPE, TPoint(820, 123));
    g.Place<Action>(TPoint(834, 133));
    g.Place<Transition>(TPoint(820, 169));
    g.Place<Etape>(ETAPE_INITIALE, TPoint(100, 40));
    g.Place<Action>(TPoint(114, 50));
    g.Place<Etape>(ETAPE, TPoint(820, 89));
    g.Place<Action>(TPoint(834, 99));
    SGrafcet* conv = g.Place<ConvOu>(TPoint(100, 181), TRect(100, 181, 820, 187), 2);
    g.Place<Transition>(TPoint(1540, 77));
    g.Place<Etape>(ETAPE, TPoint(1540, 89));
    g.Place<Action>(TPoint(1554, 99));
    g.Place<Etape>(ETAPE, TPoint(100, 89), TRect(90, 89, 110, 181), 1);
    g.Place<Action>(TPoint(114, 99));
    g.Place<Transition>(TPoint(100, 77));
    g.Place<Transition>(TPoint(1540, 123));
    g.Place<DivEt>(TPoint(1540, 135), TRect(1538, 135, 1782, 137), 2);
    g.Place<Transition>(TPoint(100, 187));
    g.Place<Transition>(TPoint(820, 157));
    g.Place<Etape>(ETAPE, TPoint(100, 199));
    g.Place<Action>(TPoint(114, 209));
    g.Place<Transition>(TPoint(100, 233));
    for (int x : {1540, 1780}) {
        g.Place<Etape>(ETAPE, TPoint(x, 137));
        g.Place<Action>(TPoint(x + 14, 147));
    }
    g.Place<Transition>(TPoint(1780, 171));
    g.Place<ConvEt>(TPoint(1540, 171), TRect(1538, 171, 1580, 173), 1);
    g.Place<Transition>(TPoint(1540, 173));
    ASSERT_TRUE(Defauts(g).empty()) << Texte(Defauts(g));

    g.AjouteConv(TRANSITION, CONV_OU, TPoint(100, 181), TPoint(1540, 184));
    ATTEND_ENTIER(g);
    EXPECT_EQ(conv->LY(), 185);
    EXPECT_EQ(conv->LNbLiaison(), 3);
    EXPECT_EQ(conv->LRect().right, 1540);
}

TEST(Reduit, ABranchGoingOnWithADivergenceKeepsItsLinkWhenItsHeadIsDeleted)
{
    // Three OR branches, each a transition; the middle one goes on with an
    // AND bar that has no branch yet. Deleting the middle transition brings
    // the AND bar up under the OR bar: it is still that branch, so the OR
    // bar keeps three links, and all three branches follow it when the
    // chain above grows.
    Grafcet g;
    g.Place<Etape>(ETAPE_INITIALE, TPoint(840, 85));
    g.Place<Action>(TPoint(854, 95));
    SGrafcet* ou = g.Place<DivOu>(TPoint(840, 119), TRect(840, 119, 1320, 122), 3);
    for (int x : {840, 1080, 1320})
        g.Place<Transition>(TPoint(x, 122));
    g.Place<DivEt>(TPoint(1080, 134), TRect(1078, 134, 1120, 136), 0);
    ASSERT_TRUE(Defauts(g).empty()) << Texte(Defauts(g));

    g.Effacer(TPoint(1080, 128), 0);
    ATTEND_ENTIER(g);
    EXPECT_EQ(ou->LNbLiaison(), 3);
    EXPECT_EQ(g.LType(TPoint(1080, 123)), DIV_ET);

    EditeurSimule(g).Clic(ETAPE, TPoint(840, 119));
    ATTEND_ENTIER(g);
    ASSERT_GT(ou->LY(), 119);
    for (int x : {840, 1080, 1320}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(g.Test(TPoint(x, ou->LRect().bottom + 1)));
    }

    // Deleting the AND bar itself takes that link: two branches are left,
    // and recovering the bar gives it back.
    const TPoint et(1080, ou->LRect().bottom + 1);
    g.Effacer(et, 0);
    EXPECT_EQ(g.LType(et), AUCUN);
    EXPECT_EQ(ou->LNbLiaison(), 2);
    EXPECT_EQ(ou->LRect().right, 1320);
    EXPECT_TRUE(EcartsLiaisons(g).empty());
    g.Recupere();
    EXPECT_EQ(g.LType(et), DIV_ET);
    EXPECT_EQ(ou->LNbLiaison(), 3);
    ATTEND_ENTIER(g);
}

TEST(Reduit, ALinkWhoseBarWouldCrossAnotherChainIsRefused)
{
    // An OR convergence over columns 100 to 140; at column 820 a chain of
    // transitions passes its row (one ends on it, the next starts there);
    // a branch at 1540 ends lower. Joining it would lay the bar across
    // column 820 and stretch that chain as if it were a branch: refused,
    // nothing changes. A branch that only ends on the bar's row may still
    // be reached (the sibling branches of a convergence joined from the far
    // one first).
    Grafcet g;
    g.Place<Transition>(TPoint(100, 181));
    SGrafcet* conv = g.Place<ConvOu>(TPoint(100, 193), TRect(100, 193, 140, 199), 1);
    g.Place<Etape>(ETAPE, TPoint(100, 199));
    g.Place<Action>(TPoint(114, 209));
    g.Place<Transition>(TPoint(820, 181));
    g.Place<Transition>(TPoint(820, 193));
    g.Place<Transition>(TPoint(1540, 188));
    const auto avant = Table(g);
    EXPECT_TRUE(g.LienCroise(TPoint(100, 193), TPoint(1540, 199)));
    EXPECT_FALSE(g.AjouteConv(TRANSITION, CONV_OU, TPoint(100, 193), TPoint(1540, 199)));
    EXPECT_EQ(Table(g), avant);
    EXPECT_EQ(conv->LNbLiaison(), 1);

    // Without the transition that goes on below the row, the one at 820 only
    // ends there: the link is made.
    Grafcet h;
    h.Place<Transition>(TPoint(100, 181));
    SGrafcet* conv2 = h.Place<ConvOu>(TPoint(100, 193), TRect(100, 193, 140, 199), 1);
    h.Place<Etape>(ETAPE, TPoint(100, 199));
    h.Place<Action>(TPoint(114, 209));
    h.Place<Transition>(TPoint(820, 181));
    h.Place<Transition>(TPoint(1540, 181));
    EXPECT_FALSE(h.LienCroise(TPoint(100, 193), TPoint(1540, 192)));
    EXPECT_TRUE(h.AjouteConv(TRANSITION, CONV_OU, TPoint(100, 193), TPoint(1540, 192)));
    EXPECT_EQ(conv2->LNbLiaison(), 2);
}

TEST(Reduit, ADeletedBranchTakesItsLinkFromItsOwnBarNotFromADivergenceHangingFromIt)
{
    // An OR bar (columns 120 to 1560) with three branches: a transition at
    // 120, a transition at 840, and at 1560 a nested OR bar that starts the
    // branch at once and is listed first. The nested bar's anchor lies on
    // the outer bar's bottom row, the point the outer bar is shortened at
    // when a branch goes: deleting either transition takes the outer bar's
    // link, never the nested one's.
    for (const int x : {120, 840}) {
        SCOPED_TRACE(x);
        Grafcet g;
        SGrafcet* dedans = g.Place<DivOu>(TPoint(1560, 129), TRect(1560, 129, 1600, 132), 1);
        g.Place<Transition>(TPoint(1560, 132));
        g.Place<Etape>(ETAPE, TPoint(120, 92));
        g.Place<Action>(TPoint(134, 102));
        SGrafcet* dehors = g.Place<DivOu>(TPoint(120, 126), TRect(120, 126, 1560, 129), 3);
        g.Place<Transition>(TPoint(120, 129));
        g.Place<Transition>(TPoint(840, 129));
        ASSERT_TRUE(Defauts(g).empty()) << Texte(Defauts(g));
        const std::string avant = Table(g);

        g.Effacer(TPoint(x, 135), 0);
        ATTEND_ENTIER(g);
        EXPECT_EQ(dehors->LNbLiaison(), 2);
        EXPECT_EQ(dehors->LRect().right, 1560);
        EXPECT_EQ(dedans->LNbLiaison(), 1);
        EXPECT_EQ(dedans->LRect().right, 1600);
        g.Recupere();
        ATTEND_ENTIER(g);
        EXPECT_EQ(Trie(Table(g)), Trie(avant));
    }
}

TEST(Reduit, ABranchIsNotStretchedDownOverAChainInItsOwnColumn)
{
    // An OR convergence (columns 100 to 820) whose branch at 820 comes from
    // a lower structure: an OR convergence at 222 closing a branch at 1060,
    // then a transition, a step and a transition down to the bar. Higher up
    // in column 820 an open branch ends with a transition at 170. Joining
    // it to the bar would stretch it down over that whole chain: refused,
    // nothing changes.
    Grafcet g;
    g.Place<Transition>(TPoint(820, 158));
    g.Place<Transition>(TPoint(1060, 210));
    g.Place<ConvOu>(TPoint(820, 222), TRect(820, 222, 1060, 228), 1);
    g.Place<Transition>(TPoint(820, 228));
    g.Place<Etape>(ETAPE, TPoint(820, 240));
    g.Place<Action>(TPoint(834, 250));
    g.Place<Transition>(TPoint(820, 274));
    g.Place<Transition>(TPoint(100, 274));
    SGrafcet* conv = g.Place<ConvOu>(TPoint(100, 286), TRect(100, 286, 820, 292), 2);
    ASSERT_TRUE(Defauts(g).empty()) << Texte(Defauts(g));
    const std::string avant = Table(g);

    EXPECT_TRUE(g.LienCroise(TPoint(100, 286), TPoint(820, 169)));
    EXPECT_FALSE(g.AjouteConv(TRANSITION, CONV_OU, TPoint(100, 286), TPoint(820, 169)));
    ATTEND_ENTIER(g);
    EXPECT_EQ(Table(g), avant);
    EXPECT_EQ(conv->LNbLiaison(), 2);

    // With the column free below it, the same branch is stretched to the bar.
    Grafcet h;
    h.Place<Transition>(TPoint(820, 158));
    h.Place<Transition>(TPoint(100, 274));
    SGrafcet* conv2 = h.Place<ConvOu>(TPoint(100, 286), TRect(100, 286, 140, 292), 1);
    EXPECT_FALSE(h.LienCroise(TPoint(100, 286), TPoint(820, 169)));
    EXPECT_TRUE(h.AjouteConv(TRANSITION, CONV_OU, TPoint(100, 286), TPoint(820, 169)));
    ATTEND_ENTIER(h);
    EXPECT_EQ(conv2->LNbLiaison(), 2);
    EXPECT_EQ(h.LSymb(TPoint(820, 160))->LRect().bottom, 286);
}

TEST(Reduit, AConvergenceThatCameUpUnderADivergenceFollowsItsMoves)
{
    // An OR bar (columns 100 to 1540) below a step, a transition and a
    // step, with two transitions, at 820 and 1540 (the one of its own column
    // was deleted); the one at 820 is closed on an OR convergence of its own
    // column, followed by a step. Deleting that transition takes both links
    // and brings the convergence up under the bar. When the chain above then
    // grows or shrinks, the bar moves and the convergence with its step goes
    // along: left behind, the bar would be laid across their column.
    Grafcet g;
    g.Place<Etape>(ETAPE, TPoint(100, 40));
    g.Place<Action>(TPoint(114, 50));
    g.Place<Transition>(TPoint(100, 74));
    g.Place<Etape>(ETAPE, TPoint(100, 86));
    g.Place<Action>(TPoint(114, 96));
    SGrafcet* div = g.Place<DivOu>(TPoint(100, 120), TRect(100, 120, 1540, 123), 2);
    g.Place<Transition>(TPoint(1540, 123));
    g.Place<Transition>(TPoint(820, 123));
    SGrafcet* conv = g.Place<ConvOu>(TPoint(820, 135), TRect(820, 135, 860, 141), 1);
    SGrafcet* etape = g.Place<Etape>(ETAPE, TPoint(820, 141));
    g.Place<Action>(TPoint(834, 151));
    ASSERT_TRUE(Defauts(g).empty()) << Texte(Defauts(g));

    g.Effacer(TPoint(820, 129), 0);
    ATTEND_ENTIER(g);
    ASSERT_EQ(div->LNbLiaison(), 1);
    ASSERT_EQ(conv->LY(), 123);

    EditeurSimule(g).Clic(ETAPE, TPoint(100, 86)); // a step inserted above: the bar goes down
    ATTEND_ENTIER(g);
    ASSERT_EQ(div->LY(), 154);
    EXPECT_EQ(conv->LY(), div->LRect().bottom);
    EXPECT_EQ(etape->LY(), conv->LRect().bottom);

    g.Effacer(TPoint(100, 100), 0); // and deleted again: the bar goes up
    ATTEND_ENTIER(g);
    ASSERT_EQ(div->LY(), 120);
    EXPECT_EQ(conv->LY(), div->LRect().bottom);
    EXPECT_EQ(etape->LY(), conv->LRect().bottom);
}

// ---- random nested charts ----

// Builds a chart through the editing operations as a user of the editor
// would: clicks snapped like the editor's, branches placed in free columns
// (each divergence shares out the width it was given, so that no bar
// crosses another structure), branches closed on convergences, and random
// insertions, deletions, recoveries and moves of the whole chart.
class Generateur {
public:
    Generateur(Grafcet& g, unsigned graine) : g(g), editeur(g), alea(graine) {}

    // One random operation.
    void Operation()
    {
        const int choix = Tire(0, 99);
        if (choix < 22)
            AjouteAuBout();
        else if (choix < 40)
            InsereDansUneChaine();
        else if (choix < 52)
            AjouteUneBranche();
        else if (choix < 62)
            FermeUneDivergence();
        else if (choix < 82)
            EffaceUnElement();
        else if (choix < 86)
            ClicDansLeVide();
        else if (choix < 92)
            EffaceEtRecupereUneSelection();
        else if (choix < 97)
            DeplaceLeGrafcet();
        else
            AjouteUnRetour();
    }

    const std::vector<std::string>& Journal() const { return journal; }

private:
    int Tire(int a, int b) { return std::uniform_int_distribution<int>(a, b)(alea); }
    template <class T>
    const T& UnDe(const std::vector<T>& v) { return v[static_cast<std::size_t>(Tire(0, static_cast<int>(v.size()) - 1))]; }

    static std::string P(TPoint p) { return "{" + std::to_string(p.x) + ", " + std::to_string(p.y) + "}"; }
    void Note(const std::string& s) { journal.push_back(s); }

    std::vector<SGrafcet*> Elements(bool (*filtre)(const SGrafcet&)) const
    {
        std::vector<SGrafcet*> v;
        for (const auto& s : g.Symboles())
            if (filtre(*s))
                v.push_back(s.get());
        return v;
    }

    bool Trop() const
    {
        if (g.Symboles().size() > 140)
            return true;
        for (const auto& s : g.Symboles())
            if (s->LRect().bottom > 3000)
                return true;
        return false;
    }

    // A click of the editor's creation mode with a tool.
    void Clic(short outil, TPoint p)
    {
        Note("Clic(" + std::to_string(outil) + ", " + P(p) + ")");
        editeur.Clic(outil, p);
    }

    // Whether an element of the chain's column lies less than 60 below e.
    bool Couvert(const SGrafcet& e) const
    {
        for (const auto& s : g.Symboles()) {
            if (!DeChaine(s->LType()) || s.get() == &e)
                continue;
            const bool colonne = EstBarre(s->LType())
                                     ? s->LRect().left <= e.LX() && e.LX() <= s->LRect().right
                                     : s->LX() == e.LX();
            if (colonne && s->LY() >= e.LRect().bottom && s->LY() < e.LRect().bottom + 60)
                return true;
        }
        return false;
    }

    void AjouteAuBout()
    {
        if (Trop())
            return;
        auto bouts = Elements([](const SGrafcet& s) {
            return DeChaine(s.LType()) && s.LType() != DIV_OU && s.LType() != DIV_ET;
        });
        std::erase_if(bouts, [&](SGrafcet* s) { return g.Test(TPoint(s->LX(), s->LRect().bottom)); });
        if (g.Symboles().empty()) {
            Clic(ETAPE_INITIALE, TPoint(100, 40));
            return;
        }
        if (bouts.empty())
            return;
        SGrafcet* e = UnDe(bouts);
        static const std::vector<short> outils{ETAPE, ETAPE, TRANSITION, TRANSITION, DIV_OU, DIV_ET};
        const short outil = UnDe(outils);
        if ((outil == DIV_OU || outil == DIV_ET) && Largeur(e->LX()) / 3 < 60)
            return;
        Clic(outil, TPoint(e->LX(), e->LRect().bottom));
    }

    void InsereDansUneChaine()
    {
        if (Trop())
            return;
        auto points = Elements([](const SGrafcet& s) {
            return EstEtape(s.LType()) || s.LType() == TRANSITION;
        });
        std::erase_if(points, [&](SGrafcet* s) { return !g.Test(TPoint(s->LX(), s->LRect().bottom)); });
        if (points.empty())
            return;
        SGrafcet* e = UnDe(points);
        Clic(Tire(0, 1) ? ETAPE : TRANSITION, TPoint(e->LX(), e->LRect().bottom));
    }

    int Largeur(int x) const
    {
        const auto i = largeur.find(x);
        return i == largeur.end() ? 2160 : i->second;
    }

    // The heads of a divergence's branches, left to right.
    std::vector<SGrafcet*> Tetes(const SGrafcet& d) const
    {
        std::vector<SGrafcet*> v;
        for (const auto& s : g.Symboles())
            if (DeChaine(s->LType()) && s->LY() == d.LRect().bottom && s->LX() >= d.LRect().left
                && s->LX() <= d.LRect().right && s.get() != &d)
                v.push_back(s.get());
        std::sort(v.begin(), v.end(), [](auto a, auto b) { return a->LX() < b->LX(); });
        return v;
    }

    // Follows a branch down to its last element; `fermee` tells whether it
    // arrives on a convergence (the nested structures met on the way are
    // passed through), `ouverte` whether a nested divergence is still open.
    SGrafcet* Bout(SGrafcet* tete, bool& fermee, bool* ouverte = nullptr) const
    {
        if (ouverte)
            *ouverte = false;
        SGrafcet* e = tete;
        std::vector<short> ouvertes; // the nested divergences met, innermost last
        fermee = false;
        for (int garde = 0; garde < 400; ++garde) {
            TPoint a(e->LX(), e->LRect().bottom + 1);
            SGrafcet* suivant = nullptr;
            for (const auto& s : g.Symboles())
                if (DeChaine(s->LType()) && s->LY() == e->LRect().bottom && s->Test(a)) {
                    suivant = s.get();
                    break;
                }
            if (!suivant) {
                if (ouverte)
                    *ouverte = !ouvertes.empty();
                return e;
            }
            const short t = suivant->LType();
            if (t == DIV_OU || t == DIV_ET)
                ouvertes.push_back(t);
            if (t == CONV_OU || t == CONV_ET) {
                // A nested structure closes on a bar of its own kind.
                if (ouvertes.empty() || ouvertes.back() + 1 != t) {
                    fermee = true;
                    return e;
                }
                ouvertes.pop_back();
            }
            e = suivant;
        }
        return e;
    }

    void AjouteUneBranche()
    {
        if (Trop())
            return;
        auto divs = Elements([](const SGrafcet& s) { return s.LType() == DIV_OU || s.LType() == DIV_ET; });
        if (divs.empty())
            return;
        SGrafcet* d = UnDe(divs);
        const auto tetes = Tetes(*d);
        const short outil = Tire(0, 1) ? ETAPE : TRANSITION;
        if (d->LNbLiaison() == 0 || tetes.empty()) {
            Clic(outil, TPoint(d->LX(), d->LRect().bottom));
            return;
        }
        if (d->LNbLiaison() >= 3 || tetes.size() >= 3)
            return;
        const int x = d->LX();
        const int pas = tetes.size() >= 2 ? tetes[1]->LX() - x : Largeur(x) / 3;
        if (pas < 60)
            return;
        const int colonne = tetes.back()->LX() + pas;
        // The new column and the bar's way to it must be free at every level,
        // and no other bar may cross the new column.
        for (const auto& s : g.Symboles()) {
            if (s->LType() != RETOUR && s->LX() > d->LRect().right - (d->LType() == DIV_ET ? 2 : 0)
                && s->LX() <= colonne + 50)
                return;
            if (EstBarre(s->LType()) && s.get() != d && s->LRect().left <= colonne + 50
                && s->LRect().right >= colonne - 50)
                return;
        }
        if (tetes.size() == 1)
            largeur[x] = pas;
        largeur[colonne] = pas;
        const TPoint branche(colonne, d->LRect().bottom);
        Note("AjouteDiv(" + std::to_string(outil) + ", " + std::to_string(d->LType()) + ", "
             + P(branche) + ", " + P(TPoint(x, d->LY() + 1)) + ")");
        g.AjouteDiv(outil, d->LType(), branche, TPoint(x, d->LY() + 1));
    }

    void FermeUneDivergence()
    {
        if (Trop())
            return;
        auto divs = Elements([](const SGrafcet& s) { return s.LType() == DIV_OU || s.LType() == DIV_ET; });
        std::erase_if(divs, [&](SGrafcet* d) { return Tetes(*d).size() < 2; });
        if (divs.empty())
            return;
        SGrafcet* d = UnDe(divs);
        const bool ou = d->LType() == DIV_OU;
        const auto tetes = Tetes(*d);
        bool fermee = false;
        bool ouverte = false;
        SGrafcet* bout = Bout(tetes[0], fermee, &ouverte);
        if (ouverte)
            return; // its nested structures are closed first
        if (!fermee && Couvert(*bout))
            return; // a branch that lost its link: its bar is just below
        if (!fermee) {
            if (!ou && !EstEtape(bout->LType())) {
                Clic(ETAPE, TPoint(bout->LX(), bout->LRect().bottom));
                return;
            }
            Clic(ou ? CONV_OU : CONV_ET, TPoint(bout->LX(), bout->LRect().bottom));
            return;
        }
        // Links one open branch to the convergence of the first one.
        TPoint c(bout->LX(), bout->LRect().bottom + 1);
        const SGrafcet* conv = g.LSymb(c);
        if (!conv || conv->LType() != (ou ? CONV_OU : CONV_ET))
            return;
        for (std::size_t k = 1; k < tetes.size(); ++k) {
            bool f = false;
            bool o = false;
            SGrafcet* b = Bout(tetes[k], f, &o);
            if (f)
                continue;
            // Left to right: the bar is never drawn across a branch still open.
            if (o || b->LX() != tetes[k]->LX())
                return;
            TPoint p(b->LX(), b->LRect().bottom);
            short t = b->LType();
            if (ou && t != TRANSITION) {
                Note("Ajoute(2, " + P(p) + ", " + std::to_string(t) + ")");
                g.Ajoute(TRANSITION, p, t, 0);
                t = TRANSITION;
            }
            if (!ou && !EstEtape(t))
                return;
            p.y -= 1;
            Note("AjouteConv(" + std::to_string(t) + ", " + std::to_string(conv->LType()) + ", "
                 + P(conv->LAncre()) + ", " + P(p) + ")");
            g.AjouteConv(t, conv->LType(), conv->LAncre(), p);
            return;
        }
    }

    void EffaceUnElement()
    {
        // Steps, transitions, action blocks and return links; a bar deleted
        // alone leaves its branches loose, outside what is checked here.
        auto cibles = Elements([](const SGrafcet& s) {
            return s.LType() != COMMENTAIRE && !EstBarre(s.LType());
        });
        if (cibles.empty())
            return;
        SGrafcet* e = UnDe(cibles);
        TPoint p;
        if (e->LType() == ACTION)
            p = TPoint(e->LX() + 5, e->LY() + 5);
        else if (e->LType() == RETOUR)
            p = e->LAncre();
        else if (e->LType() == DIV_OU)
            p = TPoint(e->LX(), e->LY() + 1);
        else
            p = TPoint(e->LX(), Tire(e->LY() + 1, std::max(e->LY() + 1, e->LRect().bottom - 1)));
        // The click takes the first element there: a bar whose bottom row
        // holds a return link's start would be deleted in its place.
        if (const SGrafcet* touche = g.LSymb(p); touche != e && touche && EstBarre(touche->LType()))
            return;
        Note("Effacer(" + P(p) + ", 0)");
        g.Effacer(p, 0);
        if (Tire(0, 1) == 0)
            enAttente = true; // recovered once the deletion itself is checked
    }

public:
    // A recovery waits until the deletion has been checked.
    bool RecupereSiAttendu()
    {
        if (!enAttente)
            return false;
        enAttente = false;
        Note("Recupere()");
        g.Recupere();
        return true;
    }

private:
    void ClicDansLeVide()
    {
        const TPoint p(Tire(0, 1500), Tire(0, 1500));
        if (g.Test(p))
            return;
        std::vector<std::pair<short, TRect>> avant;
        for (const auto& s : g.Symboles())
            avant.emplace_back(s->LType(), s->LRect());
        Note("Effacer(" + P(p) + ", 0) // nothing there");
        g.Effacer(p, 0);
        std::vector<std::pair<short, TRect>> apres;
        for (const auto& s : g.Symboles())
            apres.emplace_back(s->LType(), s->LRect());
        EXPECT_TRUE(avant == apres) << "a click on nothing changed the chart";
    }

    void EffaceEtRecupereUneSelection()
    {
        auto cibles = Elements([](const SGrafcet&) { return true; });
        if (cibles.empty())
            return;
        const SGrafcet* e = UnDe(cibles);
        const TRect sel(e->LX() - 1, e->LY() - 1, e->LX() + 1, e->LY() + 1);
        TRect limites;
        Note("LRegion(" + P(TPoint(sel.left, sel.top)) + " .. " + P(TPoint(sel.right, sel.bottom))
             + "); Effacer(); Recupere()");
        if (!g.LRegion(sel, limites))
            return;
        g.Effacer();
        // The selection goes with its gap; no bar counts a branch it took.
        for (const EcartLiaisons& e : EcartsLiaisons(g)) {
            if (e.Signale())
                ADD_FAILURE() << "after the selection's deletion, link count " << e.compte << ", branches "
                              << e.branches << ": " << Decrit(*e.barre);
        }
        g.Recupere();
    }

    void DeplaceLeGrafcet()
    {
        if (g.Symboles().empty())
            return;
        const short dx = static_cast<short>(Tire(-1, 1) * 20);
        const short dy = static_cast<short>(Tire(-2, 2) * 10);
        TRect limites;
        Note("LRegion(all); Deplace(" + std::to_string(dx) + ", " + std::to_string(dy) + ")");
        if (!g.LRegion(TRect(-30000, -30000, 30000, 30000), limites))
            return;
        g.Deplace(dx, dy);
        std::map<int, int> decale;
        for (const auto& [x, l] : largeur)
            decale[x + dx] = l;
        largeur = decale;
    }

    void AjouteUnRetour()
    {
        auto bouts = Elements([](const SGrafcet& s) { return s.LType() == TRANSITION; });
        std::erase_if(bouts, [&](SGrafcet* s) { return g.Test(TPoint(s->LX(), s->LRect().bottom)); });
        const auto etapes = Elements([](const SGrafcet& s) { return EstEtape(s.LType()); });
        if (bouts.empty() || etapes.empty())
            return;
        const SGrafcet* t = UnDe(bouts);
        const SGrafcet* cible = UnDe(etapes);
        // Up its own column, the vertical run on its left, where nothing
        // lies: a link across other columns would catch the lookups meant
        // for their elements.
        if (cible->LY() >= t->LRect().bottom || cible->LX() != t->LX())
            return;
        const TPoint debut(t->LX(), t->LRect().bottom);
        const TPoint coin(t->LX() - 30, debut.y + 10);
        Note("AjouteRetour(" + P(debut) + ", " + P(coin) + ", " + P(cible->LAncre()) + ")");
        g.AjouteRetour(debut, coin, cible->LAncre());
    }

    Grafcet& g;
    EditeurSimule editeur;
    std::mt19937 alea;
    std::map<int, int> largeur; // the width a column may share out among branches
    std::vector<std::string> journal;
    bool enAttente = false;
};

TEST(Hasard, NestedChartsStayWholeThroughEveryEditingOperation)
{
    constexpr int graines = 400;
    const int operations = 150;
    // VELDRA_GRAINE=n replays seed n alone, printing the table after each
    // operation: the way to reduce a failure to a fixture.
    // VELDRA_GRAINES=n runs seeds 1 to n instead of the usual range.
    const char* seule = std::getenv("VELDRA_GRAINE");
    const char* toutes = std::getenv("VELDRA_GRAINES");
    const unsigned premiere = seule ? std::strtoul(seule, nullptr, 10) : 1;
    const unsigned derniere = seule ? premiere : toutes ? std::strtoul(toutes, nullptr, 10) : graines;
    // Link counts below the branches drawn: chain editing leaves them (a
    // deletion can take the link of a branch that stays on its bar), so
    // they are counted, not failed; with VELDRA_GRAINES the tally is printed.
    // A count above the branches, or negative, is a fault: the warning told
    // when a diagram is read relies on the editor never leaving one.
    std::map<short, int> etatsSousCompte;  // chart states, by kind of bar
    std::map<short, int> grainesSousCompte; // seeds, by kind of bar
    int etats = 0;
    for (unsigned graine = premiere; graine <= derniere; ++graine) {
        Grafcet g;
        Generateur gen(g, graine);
        std::set<short> vus;
        for (int k = 0; k < operations; ++k) {
            const std::string avant = Table(g);
            gen.Operation();
            if (seule)
                std::printf("op %d: %s\n%s", k, gen.Journal().empty() ? "" : gen.Journal().back().c_str(), Table(g).c_str());
            for (int fois = 0; fois < 2; ++fois) {
                auto d = Defauts(g);
                ++etats;
                std::set<short> ici;
                for (const EcartLiaisons& e : EcartsLiaisons(g)) {
                    if (e.compte < 0 || e.compte > e.branches)
                        d.push_back("link count " + std::to_string(e.compte) + ", branches "
                                    + std::to_string(e.branches) + ": " + Decrit(*e.barre));
                    else
                        ici.insert(e.type);
                }
                for (short t : ici)
                    ++etatsSousCompte[t];
                vus.insert(ici.begin(), ici.end());
                if (!d.empty()) {
                    std::string j;
                    for (const auto& l : gen.Journal())
                        j += "    " + l + "\n";
                    ADD_FAILURE() << "seed " << graine << ", operation " << k << ":\n"
                           << Texte(d) << "after:\n" << j << "table before the last one:\n"
                           << avant << "table after it:\n" << Table(g);
                    k = operations; // on to the next seed
                    break;
                }
                if (!gen.RecupereSiAttendu())
                    break;
            }
        }
        for (short t : vus)
            ++grainesSousCompte[t];
    }
    if (toutes && !seule) {
        std::printf("%d chart states checked; link counts below the branches drawn:\n", etats);
        for (short t : {DIV_OU, CONV_OU, DIV_ET, CONV_ET})
            std::printf("  bar type %d: %d states, %d seeds\n", t, etatsSousCompte[t], grainesSousCompte[t]);
    }
}

} // namespace

namespace {

// A chain of an initial step and three steps with their transitions, its
// last transition at 212..224, and a return link from there to the step at
// 132 (the anchor the linking tool gives it).
Grafcet& BoucleSur132(Grafcet& g)
{
    TPoint p(100, 40);
    g.Ajoute(ETAPE_INITIALE, p, AUCUN);
    for (int y : {74, 120, 166}) { // T y..y+12, step y+12..y+46
        p = TPoint(100, y);
        g.Ajoute(ETAPE, p, ETAPE);
    }
    p = TPoint(100, 212);
    g.Ajoute(TRANSITION, p, ETAPE);
    g.AjouteRetour(TPoint(100, 224), TPoint(70, 234), TPoint(100, 132));
    return g;
}

const SGrafcet* LeRetour(const Grafcet& g)
{
    for (const auto& s : g.Symboles())
        if (s->LType() == RETOUR)
            return s.get();
    return nullptr;
}

} // namespace

TEST(Reduit, AReturnLinkEndFollowsItsTargetStepWhenTheChainMoves)
{
    // Deleting the step above the target closes the gap: the target goes up
    // 34 with the link's start, and the link's end goes with them. Before, the
    // end stayed and the link pointed at the transition that came there.
    Grafcet g;
    BoucleSur132(g);
    const SGrafcet* retour = LeRetour(g);
    g.Effacer(TPoint(100, 100), 0);
    ATTEND_ENTIER(g);
    EXPECT_EQ(retour->LY(), 190);
    EXPECT_EQ(TPoint(retour->LRect().right, retour->LRect().bottom), TPoint(100, 98));
    EXPECT_EQ(g.LType(TPoint(100, 99)), ETAPE);

    g.Recupere();
    ATTEND_ENTIER(g);
    EXPECT_EQ(retour->LY(), 224);
    EXPECT_EQ(TPoint(retour->LRect().right, retour->LRect().bottom), TPoint(100, 132));

    // A step inserted above the target pushes the end down with it.
    EditeurSimule(g).Clic(ETAPE, TPoint(100, 60));
    ATTEND_ENTIER(g);
    const SGrafcet* cible = g.LSymb(TPoint(retour->LRect().right, retour->LRect().bottom + 1));
    ASSERT_NE(cible, nullptr);
    EXPECT_TRUE(EstEtape(cible->LType()));
    EXPECT_EQ(cible->LAncre(), TPoint(retour->LRect().right, retour->LRect().bottom));
}

TEST(Reduit, ALinkJumpingDownIsNoPartOfTheChainItLeaves)
{
    // A link from the bottom of the transition at 120..132 down to the step
    // at 178, listed before the chain's elements. Walking the chain from
    // below its start finds the step at 132, not the link's end; deleting the
    // step above moves everything below up, and recovering puts it back.
    Grafcet g;
    g.Place<Retour>(TPoint(100, 132), TPoint(70, 142), TPoint(100, 178));
    g.Place<Etape>(ETAPE_INITIALE, TPoint(100, 40));
    g.Place<Action>(TPoint(114, 50));
    for (int y : {74, 120, 166}) {
        g.Place<Transition>(TPoint(100, y));
        g.Place<Etape>(ETAPE, TPoint(100, y + 12));
        g.Place<Action>(TPoint(114, y + 22));
    }
    ASSERT_TRUE(Defauts(g).empty()) << Texte(Defauts(g));
    TPoint p(100, 140);
    short type = AUCUN;
    ASSERT_TRUE(g.coord(p, type));
    EXPECT_EQ(p, TPoint(100, 166));
    EXPECT_EQ(type, ETAPE);

    const std::string avant = Table(g);
    g.Effacer(TPoint(100, 100), 0);
    ATTEND_ENTIER(g);
    const auto en = [&g](short type, int y) {
        return std::any_of(g.Symboles().begin(), g.Symboles().end(),
                           [&](const auto& s) { return s->LType() == type && s->LAncre() == TPoint(100, y); });
    };
    EXPECT_TRUE(en(TRANSITION, 86)); // from 120
    EXPECT_TRUE(en(ETAPE, 98));      // from 132
    EXPECT_TRUE(en(ETAPE, 144));     // from 178
    g.Recupere();
    ATTEND_ENTIER(g);
    EXPECT_EQ(Trie(Table(g)), Trie(avant));
}

TEST(Reduit, ADivergenceThatCarriesBranchesIsNotStretchedOntoAConvergence)
{
    // An OR bar whose branches hang at 900 and 1620, and an OR convergence
    // under the branch at 900, with nothing in the bar's own column. Deleting
    // that branch brings the convergence up against the bar; recovering it
    // must take the convergence down again, not stretch the bar (the branch
    // at 1620 would be left hanging in the air).
    Grafcet g;
    g.Place<DivOu>(TPoint(180, 130), TRect(180, 130, 1620, 133), 2);
    g.Place<Transition>(TPoint(900, 133), TRect(896, 133, 910, 179), "");
    g.Place<ConvOu>(TPoint(180, 179), TRect(180, 179, 900, 185), 0);
    g.Place<Transition>(TPoint(1620, 133));
    g.Place<Transition>(TPoint(180, 185));
    ASSERT_TRUE(Defauts(g).empty()) << Texte(Defauts(g));
    const std::string avant = Table(g);
    g.Effacer(TPoint(900, 177), 0);
    ATTEND_ENTIER(g);
    g.Recupere();
    ATTEND_ENTIER(g);
    EXPECT_EQ(Trie(Table(g)), Trie(avant));
}

TEST(Reduit, ARecoveredOnlyBranchTakesItsPlaceBackUnderItsBar)
{
    // An OR bar whose only branch, at 840, is a stretched transition onto an
    // OR convergence; nothing in the bar's own column. Deleting the branch
    // shortens the bar and brings the convergence up against it; recovering
    // the branch takes the convergence back down rather than stretching the
    // bar over the place the branch comes back to.
    Grafcet g;
    g.Place<Etape>(ETAPE, TPoint(120, 138));
    g.Place<Action>(TPoint(134, 148));
    g.Place<Transition>(TPoint(120, 172));
    g.Place<DivOu>(TPoint(120, 184), TRect(120, 184, 840, 187), 1);
    g.Place<ConvOu>(TPoint(120, 221), TRect(120, 221, 840, 227), 0);
    g.Place<DivEt>(TPoint(120, 227), TRect(118, 227, 160, 229), 0);
    g.Place<Transition>(TPoint(840, 187), TRect(836, 187, 850, 221), "");
    ASSERT_TRUE(Defauts(g).empty()) << Texte(Defauts(g));
    const std::string avant = Table(g);
    g.Effacer(TPoint(840, 205), 0);
    ATTEND_ENTIER(g);
    g.Recupere();
    ATTEND_ENTIER(g);
    EXPECT_EQ(Trie(Table(g)), Trie(avant));
}
