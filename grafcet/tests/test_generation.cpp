// Code generation: the structure section, the receptivity and action
// sections, error marks and error labels, and whole runs.
#include <gtest/gtest.h>

#include <functional>

#include "FixturesPop.h"
#include "Grafcet.h"
#include "conteneurs/POpera.h"
#include "elements/Elements.h"
#include "generation/GenereProgramme.h"

using namespace fixtures;

namespace {

class Generation : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ecrit(d / "p_opera.lst",
              OctetsPop({{0, 1, "P",
                          {C(0, 0, 0, 1, "a0"), C(0, 0, 0, 2, "a1"), C(0, 0, 0, 4, "dcy"),
                           C(0, 1, 1, 1, "AV"), C(0, 1, 1, 2, "AR"), C(2, 0, 0, 0, "t/x"),
                           C(2, 1, 0, 0, "Mxx"), C(2, 1, 0, 0, "Wxx"), C(2, 0, 0, 0, "Bxx")}}}));
    }
    // Adds below the attach point p, as a click there would.
    void Sous(short type, TPoint p, short precedent) { g.Ajoute(type, p, precedent); }

    ResultatGeneration Genere()
    {
        POpera pop(0, "P", d.Prefixe());
        return GenereProgramme(g, 0, "P", pop);
    }
    std::string Structure()
    {
        POpera pop(0, "P", d.Prefixe());
        g.InitVI(&pop);
        std::string out;
        ok = g.GGraf(out);
        return out;
    }

    Dossier d{"veldra-gen"};
    Grafcet g;
    bool ok = false;
};

TEST_F(Generation, InitialStepLoopingOnItself)
{
    Sous(ETAPE_INITIALE, TPoint(100, 40), AUCUN);
    Sous(TRANSITION, TPoint(100, 74), ETAPE_INITIALE);
    g.AjouteRetour(TPoint(100, 86), TPoint(60, 0), TPoint(100, 40));
    const auto r = Genere();
    EXPECT_EQ(r.texte.substr(0, 20), "E00IA00R00000Z\nNR=01");
    EXPECT_EQ(r.texte.substr(14, 9), "\nNR=01\nRZ");
    EXPECT_EQ(r.ligneGrafcet, "Généré");
    EXPECT_EQ(r.ligneReceptivite, "Erreurs! Aucune réceptivité!") << "headed by what is wrong";
    EXPECT_FALSE(r.reussi);
    EXPECT_EQ(g.Symboles()[2]->LErreur(), 1); // the last transition is marked
    EXPECT_TRUE(g.LErLab().empty());
}

TEST_F(Generation, TwoStepCycle)
{
    Sous(ETAPE_INITIALE, TPoint(100, 40), AUCUN);
    Sous(ETAPE, TPoint(100, 74), ETAPE_INITIALE);   // T0 74..86, step 86..120
    Sous(TRANSITION, TPoint(100, 120), ETAPE);      // T1 120..132
    g.AjouteRetour(TPoint(100, 132), TPoint(60, 0), TPoint(100, 40));
    g.MString(TPoint(100, 80), "dcy.a0");
    g.MString(TPoint(100, 125), "a1");
    g.MString(TPoint(120, 100), "AV|");
    const auto r = Genere();
    EXPECT_EQ(r.texte,
              "E00IA00R00001E01A01R01000Z"
              "\nNR=02\nL0004FL0001FRZ\nL0002FRZ"
              "\nNA=02\nZ\nE0101Z\nNC=00\n"
              "M00W00B00Z\n");
    EXPECT_TRUE(r.reussi);
    EXPECT_EQ(r.ligneAction, "Généré");
}

TEST_F(Generation, OrDivergenceListsEachBranch)
{
    Sous(ETAPE_INITIALE, TPoint(100, 40), AUCUN);
    Sous(DIV_OU, TPoint(100, 74), ETAPE_INITIALE); // bar 74..77
    g.AjouteDiv(ETAPE, DIV_OU, TPoint(100, 77), TPoint(100, 76));  // T0, step 1
    g.AjouteDiv(ETAPE, DIV_OU, TPoint(160, 77), TPoint(100, 76));  // T1, step 2
    EXPECT_EQ(Structure().substr(0, 14), "E00IA00R00001" "0");
    EXPECT_EQ(Structure().substr(0, 18), "E00IA00R0000101002");
}

TEST_F(Generation, ABarCountingMoreLinksThanBranchesListsEachBranchOnce)
{
    // Counts far above the branches drawn (as a damaged file may hold them,
    // before the reader brings them down): each branch is followed once,
    // and the program is the one of the right counts.
    Sous(ETAPE_INITIALE, TPoint(100, 40), AUCUN);
    Sous(DIV_OU, TPoint(100, 74), ETAPE_INITIALE);
    g.AjouteDiv(ETAPE, DIV_OU, TPoint(100, 77), TPoint(100, 76));
    g.AjouteDiv(ETAPE, DIV_OU, TPoint(160, 77), TPoint(100, 76));
    const std::string juste = Genere().texte;
    ASSERT_FALSE(juste.empty());
    for (const auto& s : g.Symboles())
        if (s->LType() == DIV_OU)
            s->MNbLiaison(32767);
    EXPECT_EQ(Genere().texte, juste);
}

TEST_F(Generation, AndDivergenceAfterATransition)
{
    Sous(ETAPE_INITIALE, TPoint(100, 40), AUCUN);
    Sous(DIV_ET, TPoint(100, 74), ETAPE_INITIALE); // T0 74..86, bar 86..88
    g.AjouteDiv(ETAPE, DIV_ET, TPoint(100, 88), TPoint(100, 86));
    g.AjouteDiv(ETAPE, DIV_ET, TPoint(160, 88), TPoint(100, 86));
    EXPECT_EQ(Structure().substr(0, 18), "E00IA00R0000100002");
}

TEST_F(Generation, AndConvergenceJoinsItsSteps)
{
    Sous(ETAPE_INITIALE, TPoint(100, 40), AUCUN);
    Sous(DIV_ET, TPoint(100, 74), ETAPE_INITIALE);
    g.AjouteDiv(ETAPE, DIV_ET, TPoint(100, 88), TPoint(100, 86)); // step rank 1, 88..122
    g.AjouteDiv(ETAPE, DIV_ET, TPoint(160, 88), TPoint(100, 86)); // step rank 2
    Sous(CONV_ET, TPoint(100, 122), ETAPE);                       // bar 122..124, T1 124..136
    g.AjouteConv(ETAPE, CONV_ET, TPoint(100, 122), TPoint(160, 121));
    g.AjouteRetour(TPoint(100, 136), TPoint(60, 0), TPoint(100, 40));
    EXPECT_EQ(Structure(), "E00IA00R0000100002E01A01R01000L002E02A02R01000L001Z");
    EXPECT_TRUE(ok);
}

TEST_F(Generation, MacroStepAndItsExpansion)
{
    Sous(ETAPE_INITIALE, TPoint(100, 40), AUCUN);
    Sous(TRANSITION, TPoint(100, 74), ETAPE_INITIALE); // T0
    Sous(MACRO, TPoint(100, 86), TRANSITION);          // M0 86..120
    Sous(TRANSITION, TPoint(100, 120), MACRO);         // T1
    g.AjouteRetour(TPoint(100, 132), TPoint(60, 0), TPoint(100, 40));
    Sous(MACRO_E, TPoint(300, 40), AUCUN);             // E0 40..64
    Sous(TRANSITION, TPoint(300, 64), MACRO_E);        // T2
    Sous(ETAPE, TPoint(300, 76), TRANSITION);          // step rank 1
    Sous(TRANSITION, TPoint(300, 110), ETAPE);         // T3
    Sous(MACRO_F, TPoint(300, 122), TRANSITION);       // S0
    EXPECT_EQ(Structure(), "E00IA00R00M00E01A01R03S00M00R01000D00R02001Z");
    EXPECT_TRUE(ok);
}

TEST_F(Generation, StructureErrors)
{
    // No step at all.
    Sous(TRANSITION, TPoint(100, 40), AUCUN);
    EXPECT_EQ(Structure(), "Z");
    EXPECT_FALSE(ok);

    // A macro-step with no exit: nothing but the label and the final Z.
    Grafcet macro;
    TPoint p(100, 40);
    macro.Ajoute(ETAPE_INITIALE, p, AUCUN);
    p = TPoint(100, 100);
    macro.Ajoute(MACRO, p, AUCUN);
    POpera pop(0, "P", d.Prefixe());
    std::string out;
    EXPECT_FALSE(macro.GGraf(out));
    EXPECT_EQ(out, "Z");
    // Labels are code-page bytes like the equation labels beside them.
    EXPECT_EQ(macro.LErLab(), (std::vector<std::string>{"Fin Macro 0 non pr\xE9sente!"}));

    // A step with nothing below it is marked; two transitions in a row too.
    Grafcet seule;
    p = TPoint(100, 40);
    seule.Ajoute(ETAPE_INITIALE, p, AUCUN);
    out.clear();
    EXPECT_FALSE(seule.GGraf(out));
    EXPECT_EQ(out, "E00IA00RZ");
    EXPECT_EQ(seule.Symboles()[0]->LErreur(), 1);

    Grafcet double_;
    p = TPoint(100, 40);
    double_.Ajoute(ETAPE_INITIALE, p, AUCUN);
    p = TPoint(100, 74);
    double_.Ajoute(TRANSITION, p, ETAPE_INITIALE);
    double_.Place<Transition>(100, 86);
    out.clear();
    EXPECT_FALSE(double_.GGraf(out));
    EXPECT_EQ(double_.Symboles()[2]->LErreur(), 1);

    // A transition leading nowhere.
    Grafcet vide;
    p = TPoint(100, 40);
    vide.Ajoute(ETAPE_INITIALE, p, AUCUN);
    p = TPoint(100, 74);
    vide.Ajoute(TRANSITION, p, ETAPE_INITIALE);
    out.clear();
    EXPECT_FALSE(vide.GGraf(out));
    EXPECT_EQ(out, "E00IA00RZ");
    EXPECT_EQ(vide.Symboles()[2]->LErreur(), 1);
}

TEST_F(Generation, MacroNumbersThatDoNotMatch)
{
    Sous(ETAPE_INITIALE, TPoint(100, 40), AUCUN);
    Sous(TRANSITION, TPoint(100, 74), ETAPE_INITIALE);
    g.AjouteRetour(TPoint(100, 86), TPoint(60, 0), TPoint(100, 40));
    // A macro-step numbered 1 with its exit 0 and 1: number 0 is not used.
    g.Place<Macro>(300, 40)->MNumero(1);
    g.Place<MacroF>(400, 40)->MNumero(0);
    g.Place<MacroF>(500, 40)->MNumero(1);
    std::string s = Structure();
    EXPECT_FALSE(ok);
    EXPECT_EQ(s, "E00IA00R00000M00RZ");
    EXPECT_EQ(g.LErLab(), (std::vector<std::string>{"Macro 0 non utilis\xE9" "e!"}));
}

TEST_F(Generation, ReceptivityAndActionErrorsAreAllCollected)
{
    Sous(ETAPE_INITIALE, TPoint(100, 40), AUCUN);
    Sous(ETAPE, TPoint(100, 74), ETAPE_INITIALE);
    Sous(TRANSITION, TPoint(100, 120), ETAPE);
    g.AjouteRetour(TPoint(100, 132), TPoint(60, 0), TPoint(100, 40));
    g.MString(TPoint(100, 80), "zz.a0");
    g.MString(TPoint(100, 125), "a1+qq");
    g.MString(TPoint(120, 55), "{yy}AV|");
    g.MString(TPoint(120, 100), "ZZ|AR|");
    const auto r = Genere();
    EXPECT_FALSE(r.reussi);
    EXPECT_EQ(r.ligneGrafcet, "Généré");
    EXPECT_EQ(r.ligneReceptivite, "Erreurs! Réceptivité non définie!");
    EXPECT_EQ(r.ligneAction, "Erreurs! Action non définie!");
    EXPECT_EQ(g.LErLab(), (std::vector<std::string>{"zz.a0", "a1+qq", "yy", "ZZ"}));
    EXPECT_EQ(g.Symboles()[2]->LErreur(), 1); // both transitions
    EXPECT_EQ(g.Symboles()[5]->LErreur(), 1);
    EXPECT_EQ(g.Symboles()[1]->LErreur(), 1); // both action blocks
    EXPECT_EQ(g.Symboles()[4]->LErreur(), 1);
    // The partial text keeps what compiled, and the run does not end with Z.
    EXPECT_EQ(r.texte.substr(r.texte.size() - 2), "\n\n");
}

TEST_F(Generation, StepWithoutActionBlockFailsTheActionPass)
{
    // A chain read from a file may lack the action block of a step.
    g.Place<Etape>(0, 100, 40);
    g.Place<Transition>(100, 74)->MString("a0");
    g.Place<Etape>(1, 100, 86);
    g.Place<Action>(114, 96)->MString("AV|");
    g.Place<Transition>(100, 120)->MString("a1");
    g.AjouteRetour(TPoint(100, 132), TPoint(60, 0), TPoint(100, 40));
    const auto r = Genere();
    EXPECT_EQ(r.ligneGrafcet, "Généré");
    EXPECT_EQ(r.ligneAction, "Erreurs! Étape sans bloc d'actions!") << "no action is undefined";
    EXPECT_EQ(g.Symboles()[0]->LErreur(), 1);
    // The list names nothing; the explanation says which step it is.
    EXPECT_EQ(r.explications, std::vector<std::string>{"\xC9tape sans bloc d'actions : 1"});
    // The list says the same, and a click on it shows the step (the two
    // steps of this chart also share a number: that is a warning beside it).
    ASSERT_FALSE(r.entrees.empty());
    EXPECT_EQ(r.entrees[0].texte, r.explications[0]);
    EXPECT_EQ(r.entrees[0].elements, std::vector<SGrafcet*>{g.Symboles()[0].get()});
}

// A pass that fails without naming anything explains itself in a sentence.
TEST_F(Generation, FailedPassesWithNothingToListSaySoInWords)
{
    const struct {
        const char* t0;
        const char* t1;
        const char* a0;
        const char* a1;
        std::vector<std::string> explications;
    } cas[] = {
        {"1", "1", "AV|", "AV|",
         {"Aucune r\xE9" "ceptivit\xE9 : toutes les transitions valent 1, le grafcet n'attend rien."}},
        {"dcy", "a1", "", "", {"Aucune action : tous les blocs d'actions sont vides."}},
        {"dcy", "a1", "AV|", "AV|", {}},
        {"dcy", "inconnu", "AV|", "AV|", {}}, // the list names the receptivity
    };
    for (const auto& c : cas) {
        g.EffaceTout();
        Sous(ETAPE_INITIALE, TPoint(100, 40), AUCUN);
        Sous(ETAPE, TPoint(100, 74), ETAPE_INITIALE);
        Sous(TRANSITION, TPoint(100, 120), ETAPE);
        g.AjouteRetour(TPoint(100, 132), TPoint(60, 0), TPoint(100, 40));
        g.LSymb(1, ETAPE)->MNumero(2);
        g.MString(TPoint(100, 80), c.t0);
        g.MString(TPoint(100, 125), c.t1);
        g.MString(TPoint(120, 55), c.a0);
        g.MString(TPoint(120, 100), c.a1);
        const auto r = Genere();
        EXPECT_EQ(r.explications, c.explications) << c.t0 << " / " << c.a0;
    }
}

TEST_F(Generation, MemorySizesAndTheVariablesOfTheRun)
{
    Sous(ETAPE_INITIALE, TPoint(100, 40), AUCUN);
    Sous(ETAPE, TPoint(100, 74), ETAPE_INITIALE);
    Sous(TRANSITION, TPoint(100, 120), ETAPE);
    g.AjouteRetour(TPoint(100, 132), TPoint(60, 0), TPoint(100, 40));
    g.LSymb(1, ETAPE)->MNumero(2);
    g.MString(TPoint(100, 80), "dcy.m3>5");
    g.MString(TPoint(100, 125), "t/x2/30+b9");
    g.MString(TPoint(120, 55), "M20=1|W4=2|");
    g.MString(TPoint(120, 100), "{x2}AV|B17|");
    const auto r = Genere();
    EXPECT_TRUE(r.reussi) << r.texte;
    EXPECT_EQ(r.texte,
              "E00IA00R00001E01A01R01000Z"
              "\nNR=02\nL0004FM032005FRZ\nU01001EFRB0102FRZ"
              "\nNA=02\nM14001W0400002Z\nC00E0101B0202Z\nNC=01\nY01FRZ\n"
              "M15W05B12Z\n");
    EXPECT_TRUE(g.ListVar()->Existe("t/x2"));
    EXPECT_TRUE(g.ListVar()->Existe("M14"));
    EXPECT_FALSE(g.ListVar()->Existe("AR"));
    // A second run starts from an empty list and no errors.
    const auto encore = Genere();
    EXPECT_EQ(encore.texte, r.texte);
}

// A condition gates the record that follows it in the program text: an item
// that compiles to no record (here a step variable named as an action) must
// not hand its condition to the next item.
TEST_F(Generation, ConditionOfAnItemWithoutRecordGatesNothingElse)
{
    Sous(ETAPE_INITIALE, TPoint(100, 40), AUCUN);
    Sous(ETAPE, TPoint(100, 74), ETAPE_INITIALE);
    Sous(TRANSITION, TPoint(100, 120), ETAPE);
    g.AjouteRetour(TPoint(100, 132), TPoint(60, 0), TPoint(100, 40));
    g.LSymb(1, ETAPE)->MNumero(2);
    g.MString(TPoint(100, 80), "dcy");
    g.MString(TPoint(100, 125), "dcy");
    g.MString(TPoint(120, 55), "M20=1|");
    g.MString(TPoint(120, 100), "{dcy}x2|AV|{dcy}AV|");
    const auto r = Genere();
    EXPECT_TRUE(r.reussi) << r.texte;
    EXPECT_NE(r.texte.find("\nNA=02\nM14001Z\nE0101C01E0101Z\nNC=02\nL0004FRZ\nL0004FRZ\n"), std::string::npos)
        << r.texte;
}

// "1" followed by anything always holds: the generation still succeeds, and
// lists a warning for each such receptivity and action condition ("1" alone
// says what it means and is not listed).
TEST_F(Generation, TextsStartingWithOneAreListedAsAlwaysTrue)
{
    Sous(ETAPE_INITIALE, TPoint(100, 40), AUCUN);
    Sous(ETAPE, TPoint(100, 74), ETAPE_INITIALE);
    Sous(TRANSITION, TPoint(100, 120), ETAPE);
    g.AjouteRetour(TPoint(100, 132), TPoint(60, 0), TPoint(100, 40));
    g.LSymb(1, ETAPE)->MNumero(2);
    g.MString(TPoint(100, 80), "1dcy");
    g.MString(TPoint(100, 125), "a1");
    g.MString(TPoint(120, 55), "{1}AR|");
    g.MString(TPoint(120, 100), "{1.a0}AV|{a1}AR|");
    const auto r = Genere();
    EXPECT_TRUE(r.reussi) << r.texte;
    EXPECT_EQ(r.ligneReceptivite, "Généré");
    EXPECT_EQ(r.ligneAction, "Généré");
    EXPECT_TRUE(g.LErLab().empty());
    EXPECT_EQ(r.avertissements, (std::vector<std::string>{"R\xE9" "ceptivit\xE9 toujours vraie : 1dcy",
                                                          "Condition toujours vraie : 1.a0"}));
}

// Steps are named by number in the run and the nomenclature: two steps with
// one number give a warning, and the generation still succeeds.
TEST_F(Generation, DuplicateStepNumbersAreWarned)
{
    Sous(ETAPE_INITIALE, TPoint(100, 40), AUCUN);
    Sous(ETAPE, TPoint(100, 74), ETAPE_INITIALE);
    Sous(TRANSITION, TPoint(100, 120), ETAPE);
    g.AjouteRetour(TPoint(100, 132), TPoint(60, 0), TPoint(100, 40));
    g.MString(TPoint(100, 80), "dcy");
    g.MString(TPoint(100, 125), "dcy");
    g.MString(TPoint(120, 55), "AV|");
    g.MString(TPoint(120, 100), "AV|");
    g.LSymb(0, ETAPE)->MNumero(5);
    g.LSymb(1, ETAPE)->MNumero(5);
    const auto r = Genere();
    EXPECT_TRUE(r.reussi) << r.texte;
    EXPECT_EQ(r.avertissements, std::vector<std::string>{"Num\xE9ro d'\xE9tape en double : 5 (2 \xE9tapes)"});
    g.LSymb(1, ETAPE)->MNumero(6);
    EXPECT_TRUE(Genere().avertissements.empty());
}

// Every structure fault the structure pass finds is told in a sentence that
// says where, in the list and in the explanations veldra-cli prints, and the
// element it names stays marked in error.
TEST_F(Generation, StructureFaultsAreToldInWordsWithTheirPlace)
{
    struct Cas {
        const char* nom;
        std::function<void(Grafcet&)> dessine;
        std::string phrase;
        short typeMontre; // the type of the element an entry click shows; AUCUN for none
    };
    const auto etape = [](Grafcet& g, short type, short n, short x, short y) {
        TPoint p(x, y);
        g.Ajoute(type, p, AUCUN);
        g.LSymb(TPoint(x, y + 20))->MNumero(n);
    };
    const auto sous = [](Grafcet& g, short type, short x, short y, short precedent) {
        TPoint p(x, y);
        g.Ajoute(type, p, precedent);
    };
    const Cas cas[] = {
        {"no step", [](Grafcet& g) { g.Place<Transition>(100, 40); }, "Le grafcet n'a aucune \xE9tape.", AUCUN},
        {"nothing below a step", [&](Grafcet& g) { etape(g, ETAPE_INITIALE, 3, 100, 40); },
         "Aucune transition sous l'\xE9tape 3", ETAPE_INITIALE},
        {"two steps in a row",
         [&](Grafcet& g) {
             etape(g, ETAPE_INITIALE, 3, 100, 40);
             g.Place<Etape>(ETAPE, 100, 74)->MNumero(4);
         },
         "Deux \xE9tapes se suivent sans transition : \xE9tape 3 puis \xE9tape 4", ETAPE_INITIALE},
        {"AND divergence right below a step",
         [&](Grafcet& g) {
             etape(g, ETAPE_INITIALE, 3, 100, 40);
             g.Place<DivEt>(100, 74);
         },
         "Aucune transition sous l'\xE9tape 3 (divergence en ET juste en dessous)", ETAPE_INITIALE},
        {"macro-step with nothing below",
         [&](Grafcet& g) {
             etape(g, ETAPE_INITIALE, 3, 100, 40);
             sous(g, TRANSITION, 100, 74, ETAPE_INITIALE);
             sous(g, MACRO, 100, 86, TRANSITION);
             g.Place<MacroE>(300, 40);
             g.Place<Transition>(300, 64);
             g.Place<MacroF>(300, 76);
         },
         "Aucune transition sous la macro-\xE9tape M0", MACRO},
        {"two transitions in a row",
         [&](Grafcet& g) {
             etape(g, ETAPE_INITIALE, 4, 100, 40);
             sous(g, TRANSITION, 100, 74, ETAPE_INITIALE);
             g.Place<Transition>(100, 86);
         },
         "Deux transitions se suivent sous l'\xE9tape 4", TRANSITION},
        {"transition leading nowhere",
         [&](Grafcet& g) {
             etape(g, ETAPE_INITIALE, 4, 100, 40);
             sous(g, TRANSITION, 100, 74, ETAPE_INITIALE);
         },
         "La transition sous l'\xE9tape 4 ne m\xE8ne \xE0 aucune \xE9tape", TRANSITION},
        {"return link leading nowhere",
         [&](Grafcet& g) {
             etape(g, ETAPE_INITIALE, 4, 100, 40);
             sous(g, TRANSITION, 100, 74, ETAPE_INITIALE);
             g.AjouteRetour(TPoint(100, 86), TPoint(60, 0), TPoint(100, 20));
         },
         "La transition sous l'\xE9tape 4 ne m\xE8ne \xE0 aucune \xE9tape", TRANSITION},
        {"OR convergence leading nowhere",
         [&](Grafcet& g) {
             etape(g, ETAPE_INITIALE, 1, 100, 40);
             sous(g, DIV_OU, 100, 74, ETAPE_INITIALE); // bar 74..77
             g.AjouteDiv(ETAPE, DIV_OU, TPoint(100, 77), TPoint(100, 76)); // step 89..123
             g.AjouteDiv(ETAPE, DIV_OU, TPoint(160, 77), TPoint(100, 76));
             sous(g, TRANSITION, 100, 123, ETAPE);
             sous(g, TRANSITION, 160, 123, ETAPE);
             sous(g, CONV_OU, 100, 135, TRANSITION);
             g.AjouteConv(TRANSITION, CONV_OU, TPoint(100, 135), TPoint(160, 134));
             g.NumEtape();
         },
         "La convergence en OU sous les \xE9tapes 20 et 30 ne m\xE8ne \xE0 aucune \xE9tape", CONV_OU},
        {"OR branch starting with a step",
         [&](Grafcet& g) {
             etape(g, ETAPE_INITIALE, 2, 100, 40);
             sous(g, DIV_OU, 100, 74, ETAPE_INITIALE); // bar 74..77
             g.AjouteDiv(ETAPE, DIV_OU, TPoint(100, 77), TPoint(100, 76));
             // The second branch starts with a step instead of a transition.
             g.LSymb(TPoint(101, 76))->ALiaison(TPoint(160, 77));
             g.Place<Etape>(ETAPE, 160, 77)->MNumero(9);
         },
         "Branche sans transition sous la divergence en OU de l'\xE9tape 2 (branche 2)", ETAPE},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        g.EffaceTout();
        c.dessine(g);
        const auto r = Genere();
        EXPECT_EQ(r.ligneGrafcet, "Erreur Structure de Grafcet!");
        // The structure's fault comes first; the other passes' faults of
        // these bare charts follow it.
        ASSERT_FALSE(r.explications.empty());
        EXPECT_EQ(r.explications.front(), c.phrase);
        ASSERT_GE(r.entrees.size(), 1u);
        const EntreeGeneration& e = r.entrees[0];
        EXPECT_EQ(e.texte, c.phrase);
        EXPECT_EQ(e.libelle, "");
        if (c.typeMontre == AUCUN) {
            EXPECT_TRUE(e.elements.empty());
            continue;
        }
        ASSERT_FALSE(e.elements.empty());
        EXPECT_EQ(e.elements[0]->LType(), c.typeMontre);
        EXPECT_EQ(e.elements[0]->LErreur(), 1) << "the element shown is the one marked";
    }
}

// The labels of the list say what kind of text failed and where it is; the
// bare labels stay as they were for the callers that list them.
TEST_F(Generation, ErrorLabelsSayTheirKindAndPlace)
{
    Sous(ETAPE_INITIALE, TPoint(100, 40), AUCUN);
    Sous(ETAPE, TPoint(100, 74), ETAPE_INITIALE);
    Sous(TRANSITION, TPoint(100, 120), ETAPE);
    g.AjouteRetour(TPoint(100, 132), TPoint(60, 0), TPoint(100, 40));
    g.LSymb(1, ETAPE)->MNumero(7);
    g.MString(TPoint(100, 80), "zz.a0");
    g.MString(TPoint(100, 125), "a1+qq");
    g.MString(TPoint(120, 55), "{yy}AV|");
    g.MString(TPoint(120, 100), "VERIN|{a0}|");
    const auto r = Genere();
    EXPECT_EQ(g.LErLab(), (std::vector<std::string>{"zz.a0", "a1+qq", "yy", "VERIN"}));
    std::vector<std::string> textes, libelles;
    std::vector<short> types;
    for (const auto& e : r.entrees) {
        textes.push_back(e.texte);
        libelles.push_back(e.libelle);
        ASSERT_EQ(e.elements.size(), 1u) << e.texte;
        types.push_back(e.elements[0]->LType());
    }
    EXPECT_EQ(textes, (std::vector<std::string>{
                          "R\xE9" "ceptivit\xE9 non d\xE9" "finie : zz.a0 (transition sous l'\xE9tape 1)",
                          "R\xE9" "ceptivit\xE9 non d\xE9" "finie : a1+qq (transition sous l'\xE9tape 7)",
                          "Condition non d\xE9" "finie : yy (\xE9tape 1)",
                          "Action non d\xE9" "finie : VERIN (\xE9tape 7)",
                          "Condition sans action : a0 (\xE9tape 7)",
                      }));
    EXPECT_EQ(libelles, (std::vector<std::string>{"zz.a0", "a1+qq", "yy", "VERIN", ""}));
    EXPECT_EQ(types, (std::vector<short>{TRANSITION, TRANSITION, ACTION, ACTION, ACTION}));
    // The condition with no action lists no label: veldra-cli says it in words.
    EXPECT_EQ(r.explications, std::vector<std::string>{"Condition sans action : a0 (\xE9tape 7)"});
}

// A receptivity or a condition with a term its record cannot hold (a
// negation or an edge on a comparison, an edge on a timer) is listed as
// refused, with why and what to write instead, and its element is marked:
// never generated as the plain term, the opposite of what it says.
TEST_F(Generation, RefusedTermsAreListedWithWhatToWriteInstead)
{
    Sous(ETAPE_INITIALE, TPoint(100, 40), AUCUN);
    Sous(ETAPE, TPoint(100, 74), ETAPE_INITIALE);
    Sous(TRANSITION, TPoint(100, 120), ETAPE);
    g.AjouteRetour(TPoint(100, 132), TPoint(60, 0), TPoint(100, 40));
    g.LSymb(1, ETAPE)->MNumero(3);
    g.MString(TPoint(100, 80), "dcy.\xAFm1=5");
    g.MString(TPoint(100, 125), "\xADt/x3/2");
    g.MString(TPoint(120, 55), "{\xAEw2>=10}AV|");
    g.MString(TPoint(120, 100), "AR|");
    const auto r = Genere();
    EXPECT_FALSE(r.reussi);
    EXPECT_EQ(r.ligneReceptivite, "Erreurs! Réceptivité refusée!");
    EXPECT_EQ(r.ligneAction, "Erreurs! Condition refusée!");
    EXPECT_EQ(g.LErLab(), (std::vector<std::string>{"dcy.\xAFm1=5", "\xADt/x3/2", "\xAEw2>=10"}));
    std::vector<std::string> textes;
    for (const auto& e : r.entrees) {
        textes.push_back(e.texte);
        ASSERT_EQ(e.elements.size(), 1u) << e.texte;
        EXPECT_EQ(e.elements[0]->LErreur(), 1) << e.texte;
    }
    EXPECT_EQ(textes, (std::vector<std::string>{
                          "R\xE9" "ceptivit\xE9 refus\xE9" "e : La n\xE9gation d'une comparaison n'est pas prise "
                          "en charge : \xE9" "crire m1#5 au lieu de \xAFm1=5 (transition sous l'\xE9tape 1)",
                          "R\xE9" "ceptivit\xE9 refus\xE9" "e : Le front montant d'une temporisation n'est pas pris "
                          "en charge : \xE9" "crire t/x3/2 au lieu de \xADt/x3/2, vraie d\xE8s que le d\xE9lai est "
                          "\xE9" "coul\xE9 (transition sous l'\xE9tape 3)",
                          "Condition refus\xE9" "e : Le front descendant d'une comparaison n'est pas pris en "
                          "charge : \xE9" "crire w2<10 au lieu de \xAEw2>=10, vraie d\xE8s que w2>=10 ne l'est "
                          "plus (\xE9tape 1)",
                      }));
    // Neither the plain comparison nor the plain timer is generated.
    EXPECT_EQ(r.texte.find("M010005"), std::string::npos);
    EXPECT_EQ(r.texte.find("U010002"), std::string::npos);
}

// The macro labels keep their text and say which element they are about.
TEST_F(Generation, MacroLabelsNameTheirElement)
{
    const struct {
        std::function<void(Grafcet&)> dessine;
        std::string texte;
        short type;
    } cas[] = {
        {[](Grafcet& g) { g.Place<Macro>(300, 40)->MNumero(0); },
         "Fin Macro 0 non pr\xE9sente! (macro-\xE9tape M0)", MACRO},
        {[](Grafcet& g) {
             g.Place<Macro>(300, 40)->MNumero(1);
             g.Place<MacroF>(400, 40)->MNumero(0);
             g.Place<MacroF>(500, 40)->MNumero(1);
         },
         "Macro 0 non utilis\xE9" "e! (sortie S0)", MACRO_F},
        {[](Grafcet& g) {
             g.Place<Macro>(300, 40)->MNumero(0);
             g.Place<Transition>(300, 74)->MString("a0");
             g.AjouteRetour(TPoint(300, 86), TPoint(260, 0), TPoint(100, 40));
             g.Place<MacroF>(400, 40)->MNumero(0);
             g.Place<MacroE>(500, 40)->MNumero(1);
         },
         "Macro 0 non d\xE9" "finie! (macro-\xE9tape M0)", MACRO},
    };
    for (const auto& c : cas) {
        g.EffaceTout();
        Sous(ETAPE_INITIALE, TPoint(100, 40), AUCUN);
        Sous(TRANSITION, TPoint(100, 74), ETAPE_INITIALE);
        g.AjouteRetour(TPoint(100, 86), TPoint(60, 0), TPoint(100, 40));
        c.dessine(g);
        const auto r = Genere();
        ASSERT_GE(r.entrees.size(), 1u) << c.texte;
        EXPECT_EQ(r.entrees[0].texte, c.texte);
        EXPECT_EQ(r.entrees[0].libelle, g.LErLab().at(0));
        ASSERT_EQ(r.entrees[0].elements.size(), 1u);
        EXPECT_EQ(r.entrees[0].elements[0]->LType(), c.type);
        // The label itself is printed: no sentence repeats it (those of
        // the other passes, about this bare chart, may follow).
        for (const auto& e : r.explications)
            EXPECT_EQ(e.find("Macro"), std::string::npos) << e;
    }
}

// A student names an element by the steps around it: the transitions of an
// OR divergence by their branch, what follows an AND convergence by all the
// steps it joins, a transition with no step above by the step below.
TEST_F(Generation, ElementsAreNamedByTheStepsAroundThem)
{
    Sous(ETAPE_INITIALE, TPoint(100, 40), AUCUN);
    Sous(DIV_OU, TPoint(100, 74), ETAPE_INITIALE); // bar 74..77
    g.AjouteDiv(ETAPE, DIV_OU, TPoint(100, 77), TPoint(100, 76));
    g.AjouteDiv(ETAPE, DIV_OU, TPoint(160, 77), TPoint(100, 76));
    g.NumEtape();
    const auto nom = [this](TPoint p) { return NomElement(g, *g.LSymb(p)); };
    EXPECT_EQ(nom(TPoint(100, 40)), "\xE9tape 10");
    EXPECT_EQ(nom(TPoint(101, 76)), "divergence en OU sous l'\xE9tape 10");
    EXPECT_EQ(nom(TPoint(100, 80)), "transition sous l'\xE9tape 10, branche 1");
    EXPECT_EQ(nom(TPoint(160, 80)), "transition sous l'\xE9tape 10, branche 2");

    Grafcet et;
    TPoint p(100, 40);
    et.Ajoute(ETAPE_INITIALE, p, AUCUN);
    p = TPoint(100, 74);
    et.Ajoute(DIV_ET, p, ETAPE_INITIALE);
    et.AjouteDiv(ETAPE, DIV_ET, TPoint(100, 88), TPoint(100, 86));
    et.AjouteDiv(ETAPE, DIV_ET, TPoint(160, 88), TPoint(100, 86));
    p = TPoint(100, 122);
    et.Ajoute(CONV_ET, p, ETAPE);
    et.AjouteConv(ETAPE, CONV_ET, TPoint(100, 122), TPoint(160, 121));
    et.NumEtape();
    EXPECT_EQ(NomElement(et, *et.LSymb(TPoint(100, 80))), "transition sous l'\xE9tape 10");
    EXPECT_EQ(NomElement(et, *et.LSymb(TPoint(101, 87))), "divergence en ET sous l'\xE9tape 10");
    EXPECT_EQ(NomElement(et, *et.LSymb(TPoint(101, 123))), "convergence en ET sous les \xE9tapes 20 et 30");
    EXPECT_EQ(NomElement(et, *et.LSymb(TPoint(100, 130))), "transition sous les \xE9tapes 20 et 30");

    // Nothing above: the step below says where; nothing at all: the receptivity.
    Grafcet seul;
    seul.Place<Transition>(100, 28)->MString("dcy");
    seul.Place<Etape>(ETAPE, 100, 40)->MNumero(5);
    seul.Place<Transition>(300, 28)->MString("a0");
    EXPECT_EQ(NomElement(seul, *seul.LSymb(TPoint(100, 30))), "transition au-dessus de l'\xE9tape 5");
    EXPECT_EQ(NomElement(seul, *seul.LSymb(TPoint(300, 30))), "transition \xAB a0 \xBB");
}

} // namespace

// Four mistakes at once: two transitions in a row, an unknown name, a step
// without its block, a step number carried twice. One generation lists them
// all, the structure's first, each pass headed by what is wrong with it.
TEST_F(Generation, EveryFaultIsListedInOneGeneration)
{
    g.Place<Etape>(0, 100, 40)->MNumero(1);
    g.Place<Action>(114, 50)->MString("AV|");
    g.Place<Transition>(100, 74)->MString("zz");
    g.Place<Transition>(100, 86)->MString("a1");
    g.Place<Etape>(1, 100, 98)->MNumero(1);
    g.Place<Transition>(100, 132)->MString("a0");
    g.AjouteRetour(TPoint(100, 144), TPoint(60, 0), TPoint(100, 40));
    const auto r = Genere();
    EXPECT_FALSE(r.reussi);
    EXPECT_EQ(r.ligneGrafcet, "Erreur Structure de Grafcet!");
    EXPECT_EQ(r.ligneReceptivite, "Erreurs! Réceptivité non définie!");
    EXPECT_EQ(r.ligneAction, "Erreurs! Étape sans bloc d'actions!");
    std::vector<std::string> textes;
    for (const auto& e : r.entrees)
        textes.push_back(e.texte);
    ASSERT_EQ(textes.size(), 4u) << ::testing::PrintToString(textes);
    EXPECT_EQ(textes[0], "Deux transitions se suivent sous l'\xE9tape 1");
    EXPECT_EQ(textes[1], "R\xE9" "ceptivit\xE9 non d\xE9" "finie : zz (transition sous l'\xE9tape 1)");
    EXPECT_EQ(textes[2], "\xC9tape sans bloc d'actions : 1");
    EXPECT_NE(textes[3].find("Num\xE9ro d'\xE9tape en double : 1"), std::string::npos) << textes[3];
    EXPECT_TRUE(r.entrees[3].avertissement);
    // What was wrong is marked on the chart, whatever the pass.
    EXPECT_EQ(g.LSymb(TPoint(101, 75))->LErreur(), 1);
    EXPECT_EQ(g.LSymb(1, ETAPE)->LErreur(), 1);
}
