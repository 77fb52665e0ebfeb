// Chain editing: adding, inserting, branches, deleting and recovering, the
// counters, and ownership of the elements through all of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Accroche.h"
#include "Grafcet.h"
#include "elements/Elements.h"

namespace {

struct Vu {
    short type;
    TPoint ancre;
    int bas;
};

// The element table as (type, anchor, bottom), in list order.
std::vector<Vu> Table(const Grafcet& g)
{
    std::vector<Vu> t;
    for (const auto& s : g.Symboles())
        t.push_back({s->LType(), s->LAncre(), s->LRect().bottom});
    return t;
}

void AttendTable(const Grafcet& g, const std::vector<Vu>& attendu)
{
    const auto t = Table(g);
    ASSERT_EQ(t.size(), attendu.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t[i].type, attendu[i].type);
        EXPECT_EQ(t[i].ancre, attendu[i].ancre);
        EXPECT_EQ(t[i].bas, attendu[i].bas);
    }
}

struct CasAjout {
    const char* nom;
    short type;
    short precedent;
    std::vector<Vu> attendu; // from p = (100, 100)
    TPoint pApres;
    short compte;
};

TEST(Ajoute, InsertsTheMissingTransitionOrStep)
{
    const CasAjout cas[] = {
        {"step below a step", ETAPE, ETAPE,
         {{TRANSITION, {100, 100}, 112}, {ETAPE, {100, 112}, 146}, {ACTION, {114, 122}, 142}},
         {100, 112}, 1},
        {"step after a macro entry", ETAPE, MACRO_E,
         {{TRANSITION, {100, 100}, 112}, {ETAPE, {100, 112}, 146}, {ACTION, {114, 122}, 142}},
         {100, 112}, 1},
        {"step under an AND divergence", ETAPE, DIV_ET,
         {{ETAPE, {100, 100}, 134}, {ACTION, {114, 110}, 130}}, {100, 134}, 1},
        {"initial step alone", ETAPE_INITIALE, AUCUN,
         {{ETAPE_INITIALE, {100, 100}, 134}, {ACTION, {114, 110}, 130}}, {100, 134}, 2},
        {"transition below a transition", TRANSITION, TRANSITION,
         {{ETAPE, {100, 100}, 134}, {ACTION, {114, 110}, 130}, {TRANSITION, {100, 134}, 146}},
         {100, 134}, 1},
        {"transition below a step", TRANSITION, ETAPE, {{TRANSITION, {100, 100}, 112}}, {100, 112}, 1},
        {"OR divergence below a step", DIV_OU, ETAPE, {{DIV_OU, {100, 100}, 103}}, {100, 103}, 1},
        {"OR divergence below a transition", DIV_OU, TRANSITION, {}, {100, 100}, 1},
        {"OR convergence below a step", CONV_OU, ETAPE,
         {{TRANSITION, {100, 100}, 112}, {CONV_OU, {100, 112}, 118}}, {100, 112}, 1},
        {"AND divergence at a free point", DIV_ET, AUCUN,
         {{TRANSITION, {100, 100}, 112}, {DIV_ET, {100, 112}, 114}}, {100, 112}, 1},
        {"AND divergence below a transition", DIV_ET, TRANSITION, {{DIV_ET, {100, 100}, 102}},
         {100, 102}, 1},
        {"AND convergence below a step", CONV_ET, ETAPE,
         {{CONV_ET, {100, 100}, 102}, {TRANSITION, {100, 102}, 114}}, {100, 114}, 1},
        {"AND convergence below a transition", CONV_ET, TRANSITION, {}, {100, 100}, 1},
        {"macro-step", MACRO, TRANSITION, {{MACRO, {100, 100}, 134}}, {100, 134}, 1},
        {"macro exit", MACRO_F, TRANSITION, {{MACRO_F, {100, 100}, 124}}, {100, 124}, 1},
        {"comment stays at its anchor", COMMENTAIRE, AUCUN, {{COMMENTAIRE, {100, 100}, 120}},
         {100, 100}, 1},
        {"return link has no rule here", RETOUR, ETAPE, {}, {100, 100}, 1},
        {"action block has no rule here", ACTION, ETAPE, {}, {100, 100}, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Grafcet g;
        TPoint p(100, 100);
        g.Ajoute(c.type, p, c.precedent, 0);
        AttendTable(g, c.attendu);
        EXPECT_EQ(p, c.pApres);
        EXPECT_EQ(g.LNb(0), c.compte);
    }
}

TEST(Ajoute, StepAfterAnAndDivergenceEndsOnItsAttachPoint)
{
    Grafcet g;
    TPoint p(100, 100);
    g.Ajoute(ETAPE, p, DIV_ET);
    EXPECT_EQ(p, TPoint(100, 134));
}

TEST(CEInsere, HeightsByTypeAndPreviousType)
{
    Grafcet g;
    struct Cas {
        short type, precedent, hauteur;
    };
    const Cas cas[] = {{ETAPE, ETAPE, 46}, {ETAPE, TRANSITION, 34}, {ETAPE_INITIALE, ETAPE_INITIALE, 46},
                       {TRANSITION, TRANSITION, 46}, {TRANSITION, ETAPE, 12}, {DIV_OU, ETAPE, 3},
                       {CONV_OU, AUCUN, 6}, {DIV_ET, AUCUN, 2}, {CONV_ET, AUCUN, 2},
                       {MACRO, TRANSITION, 34}, {MACRO_E, AUCUN, 0}, {RETOUR, AUCUN, 0},
                       {AUCUN, AUCUN, 0}};
    for (const auto& c : cas) {
        short dx = 9, dy = 9;
        g.CEInsere(dx, dy, c.type, c.precedent);
        EXPECT_EQ(dx, 0);
        EXPECT_EQ(dy, c.hauteur) << c.type << " after " << c.precedent;
    }
}

// Initial step at (100, 40), then step 2 and step 3 added below, each with
// its automatic transition: 0 step 40..74, 1 action, 2 T 74..86, 3 step
// 86..120, 4 action, 5 T 120..132, 6 step 132..166, 7 action.
class Chaine : public ::testing::Test {
protected:
    void SetUp() override
    {
        vivants = SGrafcet::NbVivants();
        TPoint p(100, 40);
        g = std::make_unique<Grafcet>();
        g->Ajoute(ETAPE_INITIALE, p, AUCUN);
        p = TPoint(100, 74);
        g->Ajoute(ETAPE, p, ETAPE_INITIALE);
        p = TPoint(100, 120);
        g->Ajoute(ETAPE, p, ETAPE);
    }
    void TearDown() override
    {
        g.reset();
        EXPECT_EQ(SGrafcet::NbVivants(), vivants) << "elements leaked or destroyed twice";
    }
    long vivants = 0;
    std::unique_ptr<Grafcet> g;
};

TEST_F(Chaine, InsertPushesTheChainDown)
{
    // A macro-step inserted at the attach point of the first transition.
    TPoint p(100, 86);
    g->Insere(MACRO, p, TRANSITION, p);
    AttendTable(*g, {{ETAPE_INITIALE, {100, 40}, 74},
                     {ACTION, {114, 50}, 70},
                     {TRANSITION, {100, 74}, 86},
                     {ETAPE, {100, 120}, 154},
                     {ACTION, {114, 130}, 150},
                     {TRANSITION, {100, 154}, 166},
                     {ETAPE, {100, 166}, 200},
                     {ACTION, {114, 176}, 196},
                     {MACRO, {100, 86}, 120}});
    for (const auto& s : g->Symboles())
        EXPECT_EQ(s->LitModif(), 0);
}

TEST_F(Chaine, InsertingWhatCannotFollowMovesNothing)
{
    const auto avant = Table(*g);
    TPoint p(100, 86); // below the first transition
    g->Insere(CONV_ET, p, TRANSITION, p); // an AND convergence closes steps only
    AttendTable(*g, avant);
}

TEST_F(Chaine, InsertOfTheSameTypeChangesNothing)
{
    g->SetModif(TPoint(100, 140), 2);
    TPoint p(100, 86);
    const auto avant = Table(*g);
    g->Insere(ETAPE, p, ETAPE, p);
    EXPECT_EQ(Table(*g).size(), avant.size());
    EXPECT_EQ(g->Symboles()[6]->LitModif(), 2); // not even the marks
    EXPECT_EQ(g->LNb(0), 4);
}

TEST_F(Chaine, DeletingAStepTakesItsActionBlockAndRecoverBringsBoth)
{
    g->Effacer(TPoint(100, 100), 0); // step 2
    ASSERT_EQ(g->Effaces().size(), 2u);
    EXPECT_EQ(g->Effaces()[0]->LType(), ETAPE);
    EXPECT_EQ(g->Effaces()[1]->LType(), ACTION);
    EXPECT_EQ(g->LNb(1), 2);
    EXPECT_EQ(g->LNb(0), 2);
    // The chain below moved up by a step's height.
    EXPECT_EQ(g->Symboles()[3]->LAncre(), TPoint(100, 86));
    g->Recupere();
    EXPECT_EQ(g->Symboles().size(), 8u);
    EXPECT_TRUE(g->Effaces().empty());
    EXPECT_EQ(g->LNb(0), 2);
    EXPECT_EQ(g->LNb(1), 0);
    // Its place was taken: the chain made room again.
    EXPECT_EQ(g->Symboles()[6]->LType(), ETAPE);
    EXPECT_EQ(g->Symboles()[6]->LAncre(), TPoint(100, 86));
    EXPECT_EQ(g->Symboles()[3]->LAncre(), TPoint(100, 120));
}

TEST_F(Chaine, DeletingAnActionBlockAlsoDeletesItsStep)
{
    g->Effacer(TPoint(120, 100), 0);
    ASSERT_EQ(g->Effaces().size(), 2u);
    EXPECT_EQ(g->Effaces()[0]->LType(), ACTION);
    EXPECT_EQ(g->Effaces()[1]->LType(), ETAPE);
}

TEST_F(Chaine, DeletingAnActionBlockLeavesTheNextStepsBlockAlone)
{
    g->Effacer(TPoint(100, 125), 0); // the transition between steps 2 and 3
    ASSERT_EQ(g->LSymb(TPoint(100, 130))->LAncre(), TPoint(100, 120)); // step 3 right under step 2
    g->Effacer(TPoint(119, 101), 0); // step 2's action block, and so step 2
    ASSERT_EQ(g->Effaces().size(), 2u);
    EXPECT_EQ(g->Effaces()[0]->LType(), ACTION);
    EXPECT_EQ(g->Effaces()[1]->LType(), ETAPE);
    // Step 3 took step 2's place, with its own action block.
    EXPECT_EQ(g->Symboles().size(), 5u);
    EXPECT_EQ(g->LSymb(TPoint(100, 100))->LAncre(), TPoint(100, 86));
    const SGrafcet* bloc = g->LSymb(TPoint(120, 100));
    ASSERT_TRUE(bloc);
    EXPECT_EQ(bloc->LType(), ACTION);
    EXPECT_EQ(bloc->LAncre(), TPoint(114, 96));
}

TEST_F(Chaine, DeletingAMiddleTransitionPullsTheChainUp)
{
    g->Effacer(TPoint(100, 125), 0); // second transition 120..132
    AttendTable(*g, {{ETAPE_INITIALE, {100, 40}, 74},
                     {ACTION, {114, 50}, 70},
                     {TRANSITION, {100, 74}, 86},
                     {ETAPE, {100, 86}, 120},
                     {ACTION, {114, 96}, 116},
                     {ETAPE, {100, 120}, 154},
                     {ACTION, {114, 130}, 150}});
}

TEST_F(Chaine, DeletingTheHeadOfAChainLeavesTheRestInPlace)
{
    g->Effacer(TPoint(100, 50), 0);
    EXPECT_EQ(g->Symboles().size(), 6u);
    EXPECT_EQ(g->Symboles()[0]->LAncre(), TPoint(100, 74));
}

TEST_F(Chaine, OnlyTheLastDeletionIsRecovered)
{
    g->Effacer(TPoint(100, 150), 0);  // step 3 and its action block
    g->Effacer(TPoint(100, 80), 0);   // first transition
    ASSERT_EQ(g->Effaces().size(), 1u);
    g->Recupere();
    EXPECT_EQ(g->Symboles().size(), 6u);
    EXPECT_EQ(g->Symboles().back()->LType(), TRANSITION);
}

TEST_F(Chaine, AnActionBlockSelectedDeletedAndRecoveredStaysWithItsStep)
{
    // As in the editor: the transition tool clicked inside step 2 inserts a
    // transition under it; a rectangle around step 2's action block's
    // anchor alone selects the block with its step; both are deleted, then
    // recovered; the inserted transition is deleted. Twice.
    for (int fois = 0; fois < 2; ++fois) {
        SCOPED_TRACE(fois);
        TPoint p(100, 120);
        g->Insere(TRANSITION, p, ETAPE, p);
        ASSERT_EQ(g->LType(TPoint(100, 125)), TRANSITION);
        TRect limites;
        ASSERT_TRUE(g->LRegion(TRect(112, 94, 118, 100), limites));
        g->Effacer();
        ASSERT_EQ(g->Effaces().size(), 2u);
        g->Recupere();
        g->Effacer(TPoint(100, 126), 0);
        EXPECT_EQ(g->Symboles().size(), 8u);
        EXPECT_EQ(g->LSymb(TPoint(100, 100))->LAncre(), TPoint(100, 86));
        const SGrafcet* bloc = g->LSymb(TPoint(120, 100));
        ASSERT_TRUE(bloc);
        EXPECT_EQ(bloc->LType(), ACTION);
        EXPECT_EQ(bloc->LAncre(), TPoint(114, 96));
        EXPECT_EQ(g->LSymb(TPoint(100, 125))->LAncre(), TPoint(100, 120)); // the old transition
        for (const auto& s : g->Symboles())
            EXPECT_EQ(s->LitModif(), 0);
    }
}

TEST_F(Chaine, AnActionBlockFollowsItsStepUnderAReturnLink)
{
    // A transition ends the chain, and a return link goes from it up to the
    // initial step on the right side: its area covers the action blocks.
    TPoint p(100, 166);
    g->Ajoute(TRANSITION, p, ETAPE); // T 166..178
    g->AjouteRetour(TPoint(100, 178), TPoint(300, 178), TPoint(100, 40));
    // Step 3's action block selected (its step comes with it), deleted and
    // recovered: both now come after the return link in the list.
    TRect limites;
    ASSERT_TRUE(g->LRegion(TRect(112, 140, 116, 144), limites));
    g->Effacer();
    g->Recupere();
    g->RazModif(); // only the return link is looked at here
    const SGrafcet* bloc = g->Symboles().back().get();
    ASSERT_EQ(bloc->LType(), ACTION);

    p = TPoint(100, 120);
    g->Insere(TRANSITION, p, ETAPE, p); // under step 2: step 3 moves down 12
    EXPECT_EQ(g->LSymb(TPoint(100, 150))->LAncre(), TPoint(100, 144));
    EXPECT_EQ(bloc->LAncre(), TPoint(114, 154));
    EXPECT_EQ(g->Symboles()[7]->LType(), RETOUR);
    EXPECT_EQ(g->Symboles()[7]->LAncre(), TPoint(100, 190)); // its start follows the chain
}

TEST_F(Chaine, DeletedAndRecoveredElementsCarryNoMark)
{
    TRect limites;
    ASSERT_TRUE(g->LRegion(TRect(90, 70, 120, 100), limites)); // T, step 2, its action block
    g->Effacer();
    for (const auto& s : g->Effaces())
        EXPECT_EQ(s->LitModif(), 0);
    g->Recupere();
    g->Deplace(0, 50); // a move that concerns no element
    for (const auto& s : g->Symboles())
        EXPECT_EQ(s->LitModif(), 0);
    EXPECT_EQ(g->LSymb(TPoint(100, 100))->LAncre(), TPoint(100, 86));
    EXPECT_EQ(g->LSymb(TPoint(120, 100))->LAncre(), TPoint(114, 96));
}

TEST_F(Chaine, ClearAllThenRecoverRestoresEverythingInOrder)
{
    const auto avant = Table(*g);
    g->EffaceTout();
    EXPECT_TRUE(g->Symboles().empty());
    EXPECT_EQ(g->LNb(0), 0);
    EXPECT_EQ(g->LNb(1), 8);
    g->Recupere();
    const auto apres = Table(*g);
    ASSERT_EQ(apres.size(), avant.size());
    for (std::size_t i = 0; i < avant.size(); ++i) {
        EXPECT_EQ(apres[i].type, avant[i].type);
        EXPECT_EQ(apres[i].ancre, avant[i].ancre);
    }
    EXPECT_EQ(g->LNb(0), 8);
}

TEST_F(Chaine, DeletingTheSelectionTakesMarkedElementsOnly)
{
    TRect limites;
    ASSERT_TRUE(g->LRegion(TRect(90, 70, 120, 100), limites)); // T, step 2, its action block
    g->Effacer();
    EXPECT_EQ(g->Effaces().size(), 3u);
    EXPECT_EQ(g->Symboles().size(), 5u);
    EXPECT_EQ(g->Symboles()[2]->LAncre(), TPoint(100, 120)); // no gap closed
    EXPECT_EQ(g->LNb(1), 3);
}

// However the marks were set, a deletion or a move of the selection takes a
// step with its action block and a block with its step; the rest stays.
TEST(Selection, NeverPartsAStepFromItsActionBlock)
{
    struct Cas {
        const char* nom;
        TPoint marque; // a point on the one element marked
    } const cas[] = {{"the step marked", {100, 100}}, {"its block marked", {130, 100}}};
    for (const Cas& c : cas) {
        for (const bool efface : {true, false}) {
            SCOPED_TRACE(std::string(c.nom) + (efface ? ", deleted" : ", moved"));
            Grafcet g;
            TPoint p(100, 40);
            g.Ajoute(ETAPE_INITIALE, p, AUCUN);
            p = TPoint(100, 74);
            g.Ajoute(ETAPE, p, ETAPE_INITIALE); // step 2 at (100, 86), its block at (114, 96)
            p = TPoint(100, 120);
            g.Ajoute(ETAPE, p, ETAPE);
            auto attendu = Table(g);
            g.LSymb(c.marque)->SetModif(3);
            if (efface) {
                g.Effacer();
                ASSERT_EQ(g.Effaces().size(), 2u);
                EXPECT_EQ(g.Effaces()[0]->LAncre(), TPoint(100, 86));
                EXPECT_EQ(g.Effaces()[1]->LAncre(), TPoint(114, 96));
                attendu.erase(attendu.begin() + 3, attendu.begin() + 5);
            } else {
                g.DeplaceSelection(200, 0);
                attendu[3].ancre.x += 200;
                attendu[4].ancre.x += 200;
            }
            AttendTable(g, attendu);
        }
    }
}

// A move of the selection is the drag itself, unless the pressed element's
// anchor is caught by the attach point of an element that stays; never by
// one of the selection's own elements, which move with it.
TEST(Selection, AMoveIsCaughtOnlyByWhatStays)
{
    Grafcet g;
    TPoint p(100, 40);
    g.Ajoute(ETAPE_INITIALE, p, AUCUN);
    p = TPoint(100, 74);
    g.Ajoute(ETAPE, p, ETAPE_INITIALE); // transition 74..86, step 2 86..120, block at (114, 96)
    p = TPoint(300, 40);
    g.Ajoute(ETAPE_INITIALE, p, AUCUN);      // another chart: step 300 40..74 and
    g.Ajoute(TRANSITION, p, ETAPE_INITIALE); // its transition 74..86
    struct Cas {
        const char* nom;
        TRect selection;
        TPoint presse, relache;
        TPoint decalage;
    } const cas[] = {
        // Over step 2's own block, which would otherwise catch the release
        // and carry step 2 onto its own attach point, 34 units down.
        {"whole chart, over its own block", {0, 0, 200, 200}, {100, 100}, {150, 105}, {50, 5}},
        {"whole chart, released where pressed", {0, 0, 200, 200}, {100, 100}, {100, 100}, {0, 0}},
        {"step 2, near the other chart's end", {90, 80, 160, 100}, {100, 100}, {300, 92}, {200, 0}},
        {"step 2 pressed on its block", {90, 80, 160, 100}, {130, 100}, {300, 92}, {200, 0}},
        {"step 2, pressed on nothing it holds", {90, 80, 160, 100}, {150, 90}, {300, 92}, {150, 2}},
        {"step 2, near its own chain", {90, 80, 160, 100}, {100, 100}, {103, 90}, {0, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        g.RazModif();
        TRect limites;
        ASSERT_TRUE(g.LRegion(c.selection, limites));
        EXPECT_EQ(DecalageDeplacement(g, c.presse, c.relache), c.decalage);
    }
}

TEST_F(Chaine, NewDeletionDestroysThePreviousOne)
{
    const long avant = SGrafcet::NbVivants();
    g->Effacer(TPoint(100, 150), 0);
    EXPECT_EQ(SGrafcet::NbVivants(), avant);
    g->Effacer(TPoint(100, 80), 0);
    EXPECT_EQ(SGrafcet::NbVivants(), avant - 2);
    g->EffaceTout();
    EXPECT_EQ(SGrafcet::NbVivants(), avant - 3);
}

// A step at (100, 40), then an AND divergence with three branches of one
// step each, closed on an AND convergence.
class TroisBranches : public ::testing::Test {
protected:
    void SetUp() override
    {
        TPoint p(100, 40);
        g.Ajoute(ETAPE, p, AUCUN);
        p = TPoint(100, 74);
        g.Ajoute(DIV_ET, p, ETAPE); // T 74..86, bar 86..88
        for (int x : {100, 150, 200})
            g.AjouteDiv(ETAPE, DIV_ET, TPoint(x, 88), TPoint(100, 86));
        p = TPoint(100, 122);
        g.Ajoute(CONV_ET, p, ETAPE); // bar 122..124, T 124..136
        g.AjouteConv(ETAPE, CONV_ET, TPoint(100, 122), TPoint(150, 121));
        g.AjouteConv(ETAPE, CONV_ET, TPoint(100, 122), TPoint(200, 121));
    }
    SGrafcet* Barre(short type)
    {
        for (const auto& s : g.Symboles())
            if (s->LType() == type)
                return s.get();
        return nullptr;
    }
    Grafcet g;
};

TEST_F(TroisBranches, BranchesExtendTheBars)
{
    EXPECT_EQ(Barre(DIV_ET)->LNbLiaison(), 3);
    EXPECT_EQ(Barre(DIV_ET)->LRect().right, 202);
    EXPECT_EQ(Barre(CONV_ET)->LNbLiaison(), 3);
    EXPECT_EQ(Barre(CONV_ET)->LRect().right, 202);
}

TEST_F(TroisBranches, RemovingTheRightmostBranchShortensBothBars)
{
    g.Effacer(TPoint(200, 100), 0);
    EXPECT_EQ(Barre(DIV_ET)->LNbLiaison(), 2);
    EXPECT_EQ(Barre(DIV_ET)->LRect().right, 152); // middle branch + 2
    EXPECT_EQ(Barre(CONV_ET)->LNbLiaison(), 2);
    EXPECT_EQ(Barre(CONV_ET)->LRect().right, 150);
}

TEST(AjouteConv, BranchEndingAboveIsStretchedBelowPushesTheBarDown)
{
    // Two AND branches: the left one step long (88..122), the right one two
    // steps and a transition long (88..168).
    Grafcet g;
    TPoint p(100, 40);
    g.Ajoute(ETAPE, p, AUCUN);
    p = TPoint(100, 74);
    g.Ajoute(DIV_ET, p, ETAPE);
    g.AjouteDiv(ETAPE, DIV_ET, TPoint(100, 88), TPoint(100, 86));
    g.AjouteDiv(ETAPE, DIV_ET, TPoint(160, 88), TPoint(100, 86));
    p = TPoint(160, 122);
    g.Ajoute(ETAPE, p, ETAPE); // T 122..134, step 134..168

    // Convergence under the long branch, short branch linked: it is stretched down.
    p = TPoint(160, 168);
    g.Ajoute(CONV_ET, p, ETAPE);
    g.AjouteConv(ETAPE, CONV_ET, TPoint(160, 168), TPoint(100, 121));
    EXPECT_EQ(g.LSymb(TPoint(100, 100))->LRect().bottom, 168);

    // Convergence under the short branch, long branch linked: the bar and
    // its transition move down to the long branch's end.
    Grafcet h;
    p = TPoint(100, 40);
    h.Ajoute(ETAPE, p, AUCUN);
    p = TPoint(100, 74);
    h.Ajoute(DIV_ET, p, ETAPE);
    h.AjouteDiv(ETAPE, DIV_ET, TPoint(100, 88), TPoint(100, 86));
    h.AjouteDiv(ETAPE, DIV_ET, TPoint(160, 88), TPoint(100, 86));
    p = TPoint(160, 122);
    h.Ajoute(ETAPE, p, ETAPE);
    p = TPoint(100, 122);
    h.Ajoute(CONV_ET, p, ETAPE); // bar 122..124, T 124..136
    h.AjouteConv(ETAPE, CONV_ET, TPoint(100, 122), TPoint(160, 167));
    const SGrafcet* barre = nullptr;
    for (const auto& s : h.Symboles())
        if (s->LType() == CONV_ET)
            barre = s.get();
    ASSERT_TRUE(barre);
    EXPECT_EQ(barre->LAncre(), TPoint(100, 168));
    EXPECT_EQ(barre->LNbLiaison(), 2);
    EXPECT_EQ(h.LSymb(TPoint(100, 100))->LRect().bottom, 168); // the short branch follows
    EXPECT_EQ(h.LType(TPoint(100, 170)), TRANSITION);
}

SGrafcet* Premier(const Grafcet& g, short type)
{
    for (const auto& s : g.Symboles())
        if (s->LType() == type)
            return s.get();
    return nullptr;
}

TEST(Insere, InsertingAboveADivergenceMovesEveryBranchAndKeepsThemClosed)
{
    // Two AND branches, step-transition-step on the left and one step on the
    // right, closed on a convergence: the short one is stretched by 46.
    // Inserting a step (46 with its transition) below the initial step must
    // move the whole structure, not be absorbed by the short branch.
    Grafcet g;
    TPoint p(100, 40);
    g.Ajoute(ETAPE_INITIALE, p, AUCUN);
    p = TPoint(100, 74);
    g.Ajoute(DIV_ET, p, ETAPE_INITIALE); // T 74..86, bar 86..88
    g.AjouteDiv(ETAPE, DIV_ET, TPoint(100, 88), TPoint(100, 86));
    g.AjouteDiv(ETAPE, DIV_ET, TPoint(160, 88), TPoint(100, 86));
    p = TPoint(100, 122);
    g.Ajoute(ETAPE, p, ETAPE); // long branch ends at 168
    p = TPoint(100, 168);
    g.Ajoute(CONV_ET, p, ETAPE);
    g.AjouteConv(ETAPE, CONV_ET, TPoint(100, 168), TPoint(160, 121));
    SGrafcet* courte = g.LSymb(TPoint(160, 100));
    ASSERT_EQ(courte->LRect().bottom - courte->LY() - courte->TailleMin(), 46);

    p = TPoint(100, 74);
    g.Insere(ETAPE, p, ETAPE_INITIALE, p);
    const SGrafcet* conv = Premier(g, CONV_ET);
    EXPECT_EQ(Premier(g, DIV_ET)->LY(), 86 + 46);
    EXPECT_EQ(conv->LY(), 168 + 46);
    EXPECT_EQ(courte->LY(), 88 + 46);
    EXPECT_EQ(courte->LRect().bottom, conv->LY()); // the short branch still reaches the bar
    EXPECT_EQ(g.LType(TPoint(100, 168 + 46 - 1)), ETAPE); // so does the long one
}

TEST(Insere, MakesRoomForTheElementsPlacedWithTheRequestedOne)
{
    // A step (100, 40), a transition 74..86, a step 86..120, a transition
    // 120..132; inserted at the step's attach point, before the transition:
    // what is placed, and how far that transition goes down.
    struct Cas {
        const char* nom;
        short type;
        int descente;
    };
    const Cas cas[] = {
        {"AND divergence: a transition, then the bar", DIV_ET, 14},
        {"OR convergence: a transition, then the bar", CONV_OU, 18},
        {"AND convergence: the bar, then its transition", CONV_ET, 14},
        {"OR divergence: the bar", DIV_OU, 3},
        {"a transition", TRANSITION, 12},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Grafcet g;
        TPoint p(100, 40);
        g.Ajoute(ETAPE, p, AUCUN);
        p = TPoint(100, 74);
        g.Ajoute(ETAPE, p, ETAPE);
        p = TPoint(100, 120);
        g.Ajoute(TRANSITION, p, ETAPE);
        SGrafcet* suite = g.Symboles().back().get();
        p = TPoint(100, 120);
        g.Insere(c.type, p, ETAPE, p);
        EXPECT_EQ(suite->LAncre(), TPoint(100, 120 + c.descente));
        EXPECT_EQ(g.Symboles().back()->LRect().bottom, 120 + c.descente); // the last placed ends on it
        const auto& l = g.Symboles();
        for (std::size_t i = 0; i < l.size(); ++i) {
            for (std::size_t j = i + 1; j < l.size(); ++j) {
                if (l[i]->LX() == l[j]->LX()) {
                    EXPECT_GE(std::max(l[i]->LY(), l[j]->LY()),
                              std::min(l[i]->LRect().bottom, l[j]->LRect().bottom))
                        << "overlap at " << l[i]->LY() << " and " << l[j]->LY();
                }
            }
        }
    }
}

TEST(Insere, AStretchedStepTakesBackTheStepDeletedAboveItWithItsActionBlock)
{
    // Two AND branches of step, T, step, T, step (88..214), closed on a bar.
    Grafcet g;
    TPoint p(100, 40);
    g.Ajoute(ETAPE, p, AUCUN);
    p = TPoint(100, 74);
    g.Ajoute(DIV_ET, p, ETAPE); // T 74..86, bar 86..88
    for (int x : {100, 160}) {
        g.AjouteDiv(ETAPE, DIV_ET, TPoint(x, 88), TPoint(100, 86));
        for (int y : {122, 168}) {
            p = TPoint(x, y);
            g.Ajoute(ETAPE, p, ETAPE);
        }
    }
    p = TPoint(100, 214);
    g.Ajoute(CONV_ET, p, ETAPE);
    g.AjouteConv(ETAPE, CONV_ET, TPoint(100, 214), TPoint(160, 213));
    const auto avant = Table(g);

    // Deleting the right branch's middle step: the bar cannot follow, the
    // last step's top moves up 34 with its action block.
    g.Effacer(TPoint(160, 150), 0);
    SGrafcet* derniere = g.LSymb(TPoint(160, 200));
    ASSERT_EQ(derniere->LAncre(), TPoint(160, 146));
    ASSERT_EQ(derniere->LRect().bottom, 214);
    ASSERT_EQ(g.LSymb(TPoint(180, 160))->LAncre(), TPoint(174, 156));

    // A step inserted between the two transitions: the stretched step takes
    // it in, and its action block follows its top back down.
    p = TPoint(160, 134);
    g.Insere(ETAPE, p, TRANSITION, p);
    EXPECT_EQ(derniere->LAncre(), TPoint(160, 180));
    EXPECT_EQ(derniere->LRect().bottom, 214);
    for (const auto& s : g.Symboles()) {
        if (s->LType() == ETAPE && s->LX() == 160) {
            const SGrafcet* bloc = g.LSymb(TPoint(s->LX() + 20, s->LY() + 12));
            ASSERT_TRUE(bloc);
            EXPECT_EQ(bloc->LType(), ACTION);
            EXPECT_EQ(bloc->LAncre(), TPoint(s->LX() + 14, s->LY() + 10));
        }
    }
    EXPECT_EQ(Table(g).size(), avant.size());
    EXPECT_EQ(Premier(g, CONV_ET)->LY(), 214); // nothing else moved
}

TEST(Insere, AStretchedTransitionTakesBackTheStepDeletedAboveIt)
{
    // Two OR branches of transition, step, transition, closed on a bar.
    Grafcet g;
    TPoint p(100, 40);
    g.Ajoute(ETAPE, p, AUCUN);
    p = TPoint(100, 74);
    g.Ajoute(DIV_OU, p, ETAPE); // bar 74..77
    for (int x : {100, 160}) {
        g.AjouteDiv(ETAPE, DIV_OU, TPoint(x, 77), TPoint(100, 76)); // T 77..89, step 89..123
        p = TPoint(x, 123);
        g.Ajoute(TRANSITION, p, ETAPE); // T 123..135
    }
    p = TPoint(100, 135);
    g.Ajoute(CONV_OU, p, TRANSITION); // bar 135..141
    g.AjouteConv(TRANSITION, CONV_OU, TPoint(100, 135), TPoint(160, 134));
    const auto avant = Table(g);

    // Deleting the left step: the other branch cannot shrink, so the bar
    // stays and the left branch's last transition stretches up by 34.
    g.Effacer(TPoint(100, 100), 0);
    SGrafcet* t = g.LSymb(TPoint(100, 100));
    ASSERT_EQ(t->LType(), TRANSITION);
    EXPECT_EQ(t->LY(), 89);
    EXPECT_EQ(t->LRect().bottom, 135);

    // Inserting a step there again: the transition gives its slack back.
    p = TPoint(100, 89);
    g.Insere(ETAPE, p, TRANSITION, p);
    EXPECT_EQ(t->LY(), 123);
    EXPECT_EQ(t->LRect().bottom, 135);
    EXPECT_EQ(g.LType(TPoint(100, 135)), CONV_OU); // the bar stayed
    EXPECT_EQ(g.LType(TPoint(100, 100)), ETAPE);
    EXPECT_EQ(Table(g).size(), avant.size());
}

TEST(Effacer, ABranchThatCannotShrinkHoldsTheConvergence)
{
    // Two OR branches of one step each; deleting the left branch's step
    // cannot pull the bar up, since the right branch has no slack: the bar
    // and everything below it stay, the left branch's transition stretches.
    Grafcet g;
    TPoint p(100, 40);
    g.Ajoute(ETAPE, p, AUCUN);
    p = TPoint(100, 74);
    g.Ajoute(DIV_OU, p, ETAPE); // bar 74..77
    g.AjouteDiv(ETAPE, DIV_OU, TPoint(100, 77), TPoint(100, 76)); // T 77..89, step 89..123
    g.AjouteDiv(ETAPE, DIV_OU, TPoint(160, 77), TPoint(100, 76));
    p = TPoint(100, 123);
    g.Ajoute(CONV_OU, p, ETAPE); // T 123..135, bar 135..141
    p = TPoint(160, 123);
    g.Ajoute(TRANSITION, p, ETAPE);
    g.AjouteConv(TRANSITION, CONV_OU, TPoint(100, 135), TPoint(160, 134));
    p = TPoint(100, 141);
    g.Ajoute(ETAPE, p, CONV_OU); // step below the bar 141..175

    g.Effacer(TPoint(100, 100), 0);
    EXPECT_EQ(g.LType(TPoint(100, 136)), CONV_OU);
    EXPECT_EQ(g.LType(TPoint(100, 150)), ETAPE); // what follows stayed
    const SGrafcet* t = g.LSymb(TPoint(100, 120));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->LType(), TRANSITION);
    EXPECT_EQ(t->LRect().bottom, 135);
    for (const auto& s : g.Symboles())
        EXPECT_EQ(s->LitModif(), 0);
}

TEST(Effacer, AClickThatHitsNothingChangesNothing)
{
    // Three OR branches of a transition and a step; the head transition of
    // the middle branch is deleted. The step below it moves up under the bar
    // and is still a branch of it: the bar keeps its three links.
    Grafcet g;
    TPoint p(100, 40);
    g.Ajoute(ETAPE, p, AUCUN);
    p = TPoint(100, 74);
    g.Ajoute(DIV_OU, p, ETAPE); // bar 74..77
    g.AjouteDiv(ETAPE, DIV_OU, TPoint(100, 77), TPoint(100, 76)); // T 77..89, step 89..123
    g.AjouteDiv(ETAPE, DIV_OU, TPoint(160, 77), TPoint(100, 76));
    g.AjouteDiv(ETAPE, DIV_OU, TPoint(220, 77), TPoint(100, 76));
    g.Effacer(TPoint(160, 80), 0);
    const SGrafcet* barre = Premier(g, DIV_OU);
    ASSERT_EQ(barre->LNbLiaison(), 3);
    ASSERT_EQ(barre->LRect().right, 220);
    ASSERT_EQ(g.LType(TPoint(160, 80)), ETAPE);
    const auto avant = Table(g);
    // The bottom row of the left step (nothing follows it), and empty ground.
    for (TPoint vide : {TPoint(100, 123), TPoint(100, 123), TPoint(500, 500)}) {
        SCOPED_TRACE(vide.y);
        g.Effacer(vide, 0);
        EXPECT_EQ(barre->LNbLiaison(), 3);
        AttendTable(g, avant);
        ASSERT_EQ(g.Effaces().size(), 1u); // the last deletion can still be recovered
    }
    g.Recupere();
    EXPECT_EQ(g.LType(TPoint(160, 80)), TRANSITION);
}

TEST(Recupere, ABranchRecoveredIsLinkedToItsBarsAgain)
{
    // Three OR branches of one transition each, closed on a bar, a step below.
    Grafcet g;
    TPoint p(100, 40);
    g.Ajoute(ETAPE, p, AUCUN);
    p = TPoint(100, 74);
    g.Ajoute(DIV_OU, p, ETAPE); // bar 74..77
    for (int x : {100, 220, 160})
        g.AjouteDiv(TRANSITION, DIV_OU, TPoint(x, 77), TPoint(100, 76)); // T 77..89
    p = TPoint(100, 89);
    g.Ajoute(CONV_OU, p, TRANSITION); // bar 89..95
    for (int x : {220, 160})
        g.AjouteConv(TRANSITION, CONV_OU, TPoint(100, 89), TPoint(x, 88));
    p = TPoint(100, 95);
    g.Ajoute(ETAPE, p, CONV_OU);
    SGrafcet* div = Premier(g, DIV_OU);
    SGrafcet* conv = Premier(g, CONV_OU);
    const auto avant = Table(g);

    g.Effacer(TPoint(220, 80), 0); // the rightmost branch's transition
    EXPECT_EQ(div->LNbLiaison(), 2);
    EXPECT_EQ(conv->LNbLiaison(), 2);
    EXPECT_EQ(div->LRect().right, 160);
    g.Recupere();
    EXPECT_EQ(div->LNbLiaison(), 3);
    EXPECT_EQ(conv->LNbLiaison(), 3);
    EXPECT_EQ(div->LRect().right, 220);
    EXPECT_EQ(conv->LRect().right, 220);

    // Deleting the left branch's transition now: the two others hold the
    // bar, none of them shrinks.
    g.Effacer(TPoint(100, 80), 0);
    EXPECT_EQ(conv->LY(), 89);
    for (int x : {160, 220}) {
        const SGrafcet* t = g.LSymb(TPoint(x, 80));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->LY(), 77);
        EXPECT_EQ(t->LRect().bottom, 89);
    }
    g.Recupere();
    EXPECT_EQ(div->LNbLiaison(), 3);
    EXPECT_EQ(conv->LNbLiaison(), 3);
    EXPECT_EQ(Table(g).size(), avant.size());
}

TEST(Effacer, AStretchedElementClosesItsWholeHeightAndComesBackWhole)
{
    // Two OR branches closed on a bar, a step below: on the left T, step and
    // a last transition stretched by 52; on the right one transition
    // stretched by 98 (as a file may hold them).
    Grafcet g;
    g.Place<DivOu>(TPoint(100, 74), TRect(100, 74, 160, 77), 2);
    g.Place<Transition>(TPoint(100, 77));
    g.Place<Etape>(ETAPE, TPoint(100, 89));
    g.Place<Action>(TPoint(114, 99));
    g.Place<Transition>(TPoint(100, 123), TRect(96, 123, 110, 187), "1");
    SGrafcet* droite = g.Place<Transition>(TPoint(160, 77), TRect(156, 77, 170, 187), "1");
    SGrafcet* conv = g.Place<ConvOu>(TPoint(100, 187), TRect(100, 187, 160, 193), 2);
    g.Place<Etape>(ETAPE, TPoint(100, 193));
    g.Place<Action>(TPoint(114, 203));
    const auto avant = Table(g);

    // Deleting the left branch's last transition closes all its 64 units:
    // the right one can shrink that much, so the bar and the step below
    // move up 64, and no gap is left in the chain.
    g.Effacer(TPoint(100, 150), 0);
    EXPECT_EQ(conv->LY(), 123);
    EXPECT_EQ(droite->LRect().bottom, 123);
    EXPECT_EQ(g.LSymb(TPoint(100, 130))->LAncre(), TPoint(100, 129));
    // Recovered, it comes back whole, and the bar goes back below it.
    g.Recupere();
    EXPECT_EQ(conv->LY(), 187);
    EXPECT_EQ(conv->LNbLiaison(), 2);
    EXPECT_EQ(droite->LRect().bottom, 187);
    EXPECT_EQ(g.LSymb(TPoint(100, 200))->LAncre(), TPoint(100, 193));
    const auto apres = Table(g);
    ASSERT_EQ(apres.size(), avant.size());
    for (const auto& v : avant) {
        EXPECT_TRUE(std::any_of(apres.begin(), apres.end(), [&](const Vu& w) {
            return w.type == v.type && w.ancre == v.ancre && w.bas == v.bas;
        })) << "type " << v.type << " at " << v.ancre.x << ", " << v.ancre.y;
    }
}

// Two OR branches of T, step, T closed on a bar, a step below; the left
// branch's last transition deleted: the right branch holds the bar and the
// left branch now ends 12 above it, its link taken.
void BrancheDecrochee(Grafcet& g)
{
    TPoint p(100, 40);
    g.Ajoute(ETAPE, p, AUCUN);
    p = TPoint(100, 74);
    g.Ajoute(DIV_OU, p, ETAPE); // bar 74..77
    for (int x : {100, 160}) {
        g.AjouteDiv(ETAPE, DIV_OU, TPoint(x, 77), TPoint(100, 76)); // T 77..89, step 89..123
        p = TPoint(x, 123);
        g.Ajoute(TRANSITION, p, ETAPE); // T 123..135
    }
    p = TPoint(100, 135);
    g.Ajoute(CONV_OU, p, TRANSITION);
    g.AjouteConv(TRANSITION, CONV_OU, TPoint(100, 135), TPoint(160, 134));
    p = TPoint(100, 141);
    g.Ajoute(ETAPE, p, CONV_OU);
    g.Effacer(TPoint(100, 130), 0);
}

TEST(Insere, ABranchThatLostItsLinkPushesTheBarInsteadOfCoveringIt)
{
    Grafcet g;
    BrancheDecrochee(g);
    SGrafcet* conv = Premier(g, CONV_OU);
    ASSERT_EQ(conv->LY(), 135);
    ASSERT_EQ(g.LSymb(TPoint(100, 100))->LRect().bottom, 123);

    // A step inserted at the head of the left branch: its step goes down
    // 34, and so do the bar and the step below, the gap staying 12.
    TPoint p(100, 89);
    g.Insere(ETAPE, p, TRANSITION, p);
    EXPECT_EQ(conv->LY(), 135 + 34);
    EXPECT_EQ(g.LSymb(TPoint(160, 130))->LRect().bottom, 135 + 34); // the right branch stretched
    EXPECT_EQ(g.LSymb(TPoint(100, 140))->LRect().bottom, 157);     // the left branch's step
    EXPECT_EQ(g.LSymb(TPoint(100, 180))->LAncre(), TPoint(100, 175));
}

TEST(Ajoute, AtTheEndOfABranchThatLostItsLinkNothingCoversTheBar)
{
    // What the editor adds at the left branch's end (123), 12 above the bar.
    struct Cas {
        const char* nom;
        short type;
        int barre; // where the bar ends up
    };
    const Cas cas[] = {
        {"a transition fills the gap", TRANSITION, 135},
        {"an OR convergence with its transition pushes the bar by 6", CONV_OU, 141},
        {"a step with its transition pushes the bar by 34", ETAPE, 169},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Grafcet g;
        BrancheDecrochee(g);
        SGrafcet* conv = Premier(g, CONV_OU);
        TPoint p(100, 123);
        g.Ajoute(c.type, p, ETAPE);
        EXPECT_EQ(conv->LY(), c.barre);
        EXPECT_EQ(g.LSymb(TPoint(160, 130))->LRect().bottom, c.barre); // the right branch follows
        for (const auto& s : g.Symboles()) {
            if (s.get() != conv && s->LX() == 100) {
                EXPECT_TRUE(s->LRect().bottom <= conv->LY() || s->LY() >= conv->LRect().bottom)
                    << "covers the bar: type " << s->LType() << " at " << s->LY();
            }
        }
    }
}

TEST(Effacer, AnElementAboveAnAndBarPullsTheBarAndAllItsBranchesUp)
{
    // A transition, then the step above an AND divergence: the bar is only
    // 2 high, and the whole structure below it must follow, not only its
    // first branch.
    Grafcet g;
    TPoint p(100, 40);
    g.Ajoute(ETAPE, p, AUCUN);
    p = TPoint(100, 74);
    g.Ajoute(ETAPE, p, ETAPE); // T 74..86, step 86..120
    p = TPoint(100, 120);
    g.Ajoute(DIV_ET, p, ETAPE); // T 120..132, bar 132..134
    g.AjouteDiv(ETAPE, DIV_ET, TPoint(100, 134), TPoint(100, 133));
    g.AjouteDiv(ETAPE, DIV_ET, TPoint(160, 134), TPoint(100, 133));
    g.Effacer(TPoint(100, 125), 0); // the transition above the bar
    const SGrafcet* barre = Premier(g, DIV_ET);
    EXPECT_EQ(barre->LY(), 120);
    EXPECT_EQ(g.LSymb(TPoint(100, 150))->LY(), 122);
    EXPECT_EQ(g.LSymb(TPoint(160, 150))->LY(), 122);
    for (const auto& s : g.Symboles())
        EXPECT_EQ(s->LitModif(), 0);
}

TEST(Ajoute, EveryCallCountsEvenWhenNothingIsAdded)
{
    Grafcet g;
    TPoint p(0, 0);
    g.Ajoute(ETAPE_INITIALE, p, AUCUN);
    g.Ajoute(CONV_ET, p, TRANSITION);
    g.Ajoute(RETOUR, p, ETAPE);
    EXPECT_EQ(g.LNb(0), 4);
    g.AjouteRetour(TPoint(0, 100), TPoint(-30, 0), TPoint(0, 0));
    EXPECT_EQ(g.LNb(0), 4);
    EXPECT_EQ(g.Symboles().back()->LType(), RETOUR);
}

TEST(LXmax, RightmostBranchColumnAtALevel)
{
    Grafcet g;
    auto e = std::make_unique<Etape>(1, 100, 50);
    g.AjouteSymbole(std::move(e));
    g.AjouteSymbole(std::make_unique<Etape>(1, 150, 50));
    g.AjouteSymbole(std::make_unique<Etape>(1, 200, 16)); // its bottom is at 50
    g.AjouteSymbole(std::make_unique<Etape>(1, 300, 50));
    EXPECT_EQ(g.LXmax(98, 250, 999, 50), 200);
    EXPECT_EQ(g.LXmax(98, 250, 200, 50), 150);
    EXPECT_EQ(g.LXmax(98, 140, 999, 50), 118); // nothing beyond x + 20 within the limit
}

} // namespace

namespace {

TEST(AjouteDiv, BranchesStartWithTheRightElement)
{
    struct Cas {
        const char* nom;
        short type, typeDiv;
        std::vector<short> ajoutes;
    };
    const Cas cas[] = {
        {"OR branch with the step tool starts with a transition", ETAPE, DIV_OU,
         {TRANSITION, ETAPE, ACTION}},
        {"OR branch with the transition tool", TRANSITION, DIV_OU, {TRANSITION}},
        {"AND branch with the transition tool starts with a step", TRANSITION, DIV_ET,
         {ETAPE, ACTION, TRANSITION}},
        {"AND branch with the step tool", ETAPE, DIV_ET, {ETAPE, ACTION}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Grafcet g;
        SGrafcet* barre = c.typeDiv == DIV_OU ? static_cast<SGrafcet*>(g.Place<DivOu>(100, 100))
                                              : static_cast<SGrafcet*>(g.Place<DivEt>(100, 100));
        const TPoint branche(170, barre->LRect().bottom);
        g.AjouteDiv(c.type, c.typeDiv, branche, TPoint(100, 100));
        EXPECT_EQ(barre->LNbLiaison(), 1);
        EXPECT_EQ(barre->LRect().right, c.typeDiv == DIV_ET ? 172 : 170);
        ASSERT_EQ(g.Symboles().size(), c.ajoutes.size() + 1);
        for (std::size_t i = 0; i < c.ajoutes.size(); ++i)
            EXPECT_EQ(g.Symboles()[i + 1]->LType(), c.ajoutes[i]);
        EXPECT_EQ(g.Symboles()[1]->LAncre(), branche);
    }
}

TEST(AjouteDiv, ABranchIsNotStartedOnTopOfTheChainBelowTheBar)
{
    // An AND branch of one step, then a transition; deleting the step pulls
    // the transition up under the bar, where it is still the bar's branch:
    // the bar keeps its link (a count short of its branches would leave the
    // branch behind at the bar's next move).
    Grafcet g;
    TPoint p(100, 40);
    g.Ajoute(ETAPE, p, AUCUN);
    p = TPoint(100, 74);
    g.Ajoute(DIV_ET, p, ETAPE); // T 74..86, bar 86..88
    g.AjouteDiv(ETAPE, DIV_ET, TPoint(100, 88), TPoint(100, 87));
    p = TPoint(100, 122);
    g.Ajoute(TRANSITION, p, ETAPE);
    g.Effacer(TPoint(100, 100), 0);
    ASSERT_EQ(Premier(g, DIV_ET)->LNbLiaison(), 1);
    ASSERT_EQ(g.LType(TPoint(100, 90)), TRANSITION);
    const auto avant = Table(g);
    // The editor's click on the bar: a branch started there would cover the
    // transition.
    g.AjouteDiv(ETAPE, DIV_ET, TPoint(100, 88), TPoint(100, 87));
    AttendTable(g, avant);
    EXPECT_EQ(Premier(g, DIV_ET)->LNbLiaison(), 1);
}

TEST(Insere, ADivergenceInsertedInAChainCountsItAsItsFirstBranch)
{
    Grafcet g;
    TPoint p(100, 40);
    g.Ajoute(ETAPE, p, AUCUN);
    p = TPoint(100, 74);
    g.Ajoute(ETAPE, p, ETAPE); // T 74..86, step 86..120
    p = TPoint(100, 120);
    g.Ajoute(TRANSITION, p, ETAPE); // T 120..132
    p = TPoint(100, 120);
    g.Insere(DIV_OU, p, ETAPE, p);
    const SGrafcet* div = g.LSymb(TPoint(100, 122));
    ASSERT_TRUE(div);
    ASSERT_EQ(div->LType(), DIV_OU);
    EXPECT_EQ(div->LRect(), TRect(100, 120, 140, 123));
    EXPECT_EQ(div->LNbLiaison(), 1);
    EXPECT_EQ(g.LType(TPoint(100, 123)), TRANSITION); // the chain moved down by the bar
}

} // namespace

// ---- the editing state an undo puts back ----

namespace {

std::string Fichier(const Grafcet& g)
{
    char* tampon = nullptr;
    std::size_t taille = 0;
    FILE* f = open_memstream(&tampon, &taille);
    g.EFichier(f);
    std::fclose(f);
    std::string octets(tampon, taille);
    std::free(tampon);
    return octets;
}

// Three OR branches closed on a convergence; the rightmost branch's
// transition deleted, so that the deletion holds an element and two bar
// links, the bars being shortened.
void BranchesOuUneEffacee(Grafcet& g)
{
    TPoint p(100, 40);
    g.Ajoute(ETAPE, p, AUCUN);
    p = TPoint(100, 74);
    g.Ajoute(DIV_OU, p, ETAPE);
    for (int x : {100, 220, 160})
        g.AjouteDiv(TRANSITION, DIV_OU, TPoint(x, 77), TPoint(100, 76));
    p = TPoint(100, 89);
    g.Ajoute(CONV_OU, p, TRANSITION);
    for (int x : {220, 160})
        g.AjouteConv(TRANSITION, CONV_OU, TPoint(100, 89), TPoint(x, 88));
    g.MString(TPoint(100, 80), "a.b");
    g.Effacer(TPoint(220, 80), 0);
}

} // namespace

// The state holds the file's bytes and the last deletion: put back over a
// chart edited since, the file is the same byte for byte, and recovering
// the deletion then gives exactly what it gave at the time, its links on
// the bars included.
TEST(EtatEdition, PutBackItGivesTheSameFileAndTheSameRecovery)
{
    Grafcet g;
    BranchesOuUneEffacee(g);
    ASSERT_EQ(g.Effaces().size(), 1u);
    const std::string etat = g.EtatEdition();
    const std::string fichier = Fichier(g);
    ASSERT_FALSE(etat.empty());
    EXPECT_EQ(etat.compare(0, fichier.size(), fichier), 0) << "the state starts with the file";
    const short ajouts = g.LNb(0), effaces = g.LNb(1);

    Grafcet reference;
    BranchesOuUneEffacee(reference);
    reference.Recupere();

    // Edited since: recovered, a step deleted, everything deleted.
    g.Recupere();
    g.Effacer(TPoint(100, 50), 0);
    g.EffaceTout();
    const long vivants = SGrafcet::NbVivants();
    const auto compte = [&g] { return static_cast<long>(g.Symboles().size() + g.Effaces().size()); };
    const long remplaces = compte();
    ASSERT_TRUE(g.RestaureEtatEdition(etat));
    EXPECT_EQ(Fichier(g), fichier);
    EXPECT_EQ(g.EtatEdition(), etat);
    EXPECT_EQ(g.LNb(0), ajouts);
    EXPECT_EQ(g.LNb(1), effaces);
    // The elements replaced are destroyed, none is left behind.
    EXPECT_EQ(SGrafcet::NbVivants(), vivants - remplaces + compte());
    g.Recupere();
    EXPECT_EQ(Fichier(g), Fichier(reference));
    EXPECT_EQ(Premier(g, DIV_OU)->LNbLiaison(), 3);
    EXPECT_EQ(Premier(g, CONV_OU)->LRect().right, 220);
}

// Bytes that are not a whole state change nothing.
TEST(EtatEdition, BrokenStatesAreRefusedAndChangeNothing)
{
    Grafcet g;
    BranchesOuUneEffacee(g);
    const std::string etat = g.EtatEdition();
    Grafcet h;
    TPoint p(300, 40);
    h.Ajoute(ETAPE_INITIALE, p, AUCUN);
    const std::string avant = h.EtatEdition();
    std::string lienHorsListe = etat;
    // The last link's list code (before its rank, its right end and the
    // two counters) names neither list.
    lienHorsListe[lienHorsListe.size() - 4 - 4 - 2 - 1] = 7;
    const std::string cas[] = {
        std::string(),
        etat.substr(0, 1),
        etat.substr(0, etat.size() / 2),
        etat.substr(0, etat.size() - 1),
        etat + '\0',
        lienHorsListe,
    };
    for (const std::string& octets : cas) {
        SCOPED_TRACE(octets.size());
        EXPECT_FALSE(h.RestaureEtatEdition(octets));
        EXPECT_EQ(h.EtatEdition(), avant);
    }
    EXPECT_TRUE(h.RestaureEtatEdition(etat));
    EXPECT_EQ(h.EtatEdition(), etat);
}
