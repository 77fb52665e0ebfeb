// Chain editing keeps a chart whole: after every operation each branch end
// touches its bar, no element is shorter than its minimum, no two elements
// of a chain overlap, and each step keeps its action block. Named fixtures
// for the faults found, then random nested charts built through the editing
// operations with the invariants checked after each of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Accroche.h"
#include "Grafcet.h"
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
      << s.LRect().bottom << " right " << s.LRect().right;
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
            if (!DeChaine(b.LType()) || (EstBarre(a.LType()) && EstBarre(b.LType())))
                continue;
            if (a.LX() != b.LX())
                continue;
            if (std::max(a.LY(), b.LY()) < std::min(a.LRect().bottom, b.LRect().bottom))
                d.push_back("overlap: " + Decrit(a) + " / " + Decrit(b));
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

std::string Texte(const std::vector<std::string>& lignes)
{
    std::string t;
    for (const auto& l : lignes)
        t += "  " + l + "\n";
    return t;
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

} // namespace
