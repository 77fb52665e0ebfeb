// The equation and action compilers against a small operative part.
#include <gtest/gtest.h>

#include "EditeurSimule.h"
#include "FixturesPop.h"
#include "Grafcet.h"
#include "conteneurs/ListV.h"
#include "conteneurs/POpera.h"
#include "generation/GenereProgramme.h"
#include "generation/LectureEquation.h"
#include "elements/Elements.h"

using namespace fixtures;

namespace {

const std::string NEG = "\xAF";
const std::string MONTANT = "\xAD";
const std::string DESCENDANT = "\xAE";

// A teaching operative part for every card: port bits, analog channels,
// internal-variable templates, carriage functions, set-points, constants.
// Carriage functions come first in the file, so last in list order: a
// carriage name matches every name that starts like it.
std::vector<composant> Composants()
{
    return {
        C(3, 1, 6, 0, "REC"),    C(3, 1, 0, 0, "GO"),      C(3, 1, 4, 0, "DEP"),
        C(3, 1, 8, 0, "MSG"),    C(3, 1, 9, 0, "ATT"),     C(3, 1, 10, 0, "LEC"),
        C(3, 1, 12, 0, "ANA"),   C(3, 1, 14, 0, "RIEN"),
        C(0, 0, 0, 0x01, "a0"),  C(0, 0, 1, 0x08, "a3"),   C(0, 1, 0, 0x01, "A0"),
        C(0, 1, 0, 0x02, "A1"),  C(0, 1, 0, 0x04, "A2"),   C(0, 1, 2, 0x08, "B3"),
        C(1, 0, 4, 0, "v"),      C(1, 1, 3, 0, "V"),       C(1, 0, 2, 0, "e"),
        C(1, 0, 24, 0, "f"),     C(1, 1, 7, 0, "S"),       C(1, 1, 3, 0, "T"),
        C(2, 0, 0, 0, "t/x"),    C(2, 1, 0, 0, "Mxx"),     C(2, 1, 0, 0, "Wxx"),
        C(5, 1, 2, 0, "P"),      C(10, 1, 1, 0, "ORIG"),   C(10, 1, 7, 0, "NUL"),
        C(2, 0, 0, 0, "Bxx"),
    };
}

class Compilateurs : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ecrit(d / "p_opera.lst", OctetsPop({{0, 1, "P", Composants()},
                                            {1, 1, "P", Composants()},
                                            {2, 1, "P", Composants()},
                                            {5, 1, "P", Composants()}}));
        EcritConstantes(d / "ombrix.ctt", {{1, 10.0f}, {3, 1.0f}});
        // Steps numbered 5 (rank 0), 10 (rank 1) and 1 (rank 2).
        TPoint p(100, 40);
        g.Ajoute(ETAPE_INITIALE, p, AUCUN);
        p = TPoint(100, 74);
        g.Ajoute(ETAPE, p, ETAPE_INITIALE);
        p = TPoint(100, 120);
        g.Ajoute(ETAPE, p, ETAPE);
        g.LSymb(0, ETAPE)->MNumero(5);
        g.LSymb(1, ETAPE)->MNumero(10);
        g.LSymb(2, ETAPE)->MNumero(1);
    }

    std::unique_ptr<POpera> Pop(char carte)
    {
        auto pop = std::make_unique<POpera>(carte, "P", d.Prefixe());
        g.InitVI(pop.get());
        return pop;
    }

    // Each equation compiles to its code, and says whether it compiled.
    template <class Cas, std::size_t N>
    void Verifie(const Cas (&cas)[N])
    {
        for (const auto& c : cas) {
            SCOPED_TRACE(c.equation);
            auto pop = Pop(static_cast<char>(c.carte));
            std::string out;
            EXPECT_EQ(g.EEquation(out, c.equation, pop.get()), c.ok);
            EXPECT_EQ(out, c.code);
        }
    }

    Dossier d{"veldra-compil"};
    Grafcet g;
};

struct CasEquation {
    std::string equation;
    int carte;
    std::string code;
    bool ok;
};

TEST_F(Compilateurs, Equations)
{
    const CasEquation cas[] = {
        {"a0." + NEG + "a3", 2, "L0001FL0108X08FRZ", true},
        {"1", 2, "RZ", true},
        {"1+a0", 2, "RZ", true},
        {"", 2, "RZ", true},
        {"a0+a3", 2, "L0001FRL0108FRZ", true},
        {"a0.", 2, "L0001FZ", true},
        {MONTANT + "a0", 2, "L0001C01FRZ", true},
        {DESCENDANT + "a0", 2, "L0001C00FRZ", true},
        {"v>=20", 2, "V4014FRZ", true},
        {"v#m3", 2, "V1103FRZ", true},
        // A number too large for its field is refused, never cut to another.
        {"v<=300", 2, "FRZ", false},
        {"v<=255", 2, "V50FFFRZ", true},
        {"v#m256", 2, "FRZ", false},
        {"e<100", 1, "FRZ", false},
        {"e=m100", 1, "FRZ", false},
        {"f>w300", 1, "FRZ", false},
        {"f=70000", 1, "FRZ", false},
        {"m300>1", 2, "FRZ", false},
        {"m3=m100", 2, "FRZ", false},
        {"m3>100", 2, "FRZ", false},
        {"w2>10000", 2, "FRZ", false},
        {"w256=1", 2, "FRZ", false},
        {"b2047", 2, "BFF80FRZ", true},
        {"b2048", 2, "FRZ", false},
        {"t/x5/70000", 2, "FRZ", false},
        {"v", 2, "FRZ", false},
        {"e<1F", 1, "H02301FFRZ", true},
        {"e=m1A", 1, "H02011AFRZ", true},
        {"f=300", 1, "H1800012CFRZ", true},
        {"f>w3", 1, "H182103FRZ", true},
        {"b10", 2, "B0104FRZ", true},
        {NEG + "b10", 2, "B0104X04FRZ", true},
        {"b-1", 2, "FRZ", false},
        {"m12>=A", 2, "M0C400AFRZ", true},
        {"m3=m4", 2, "M030104FRZ", true},
        {"w2>12C", 2, "W022012CFRZ", true},
        {"t/x5/20", 2, "U000014FRZ", true},
        {NEG + "t/x5/20", 2, "U000014X01FRZ", true},
        {"t/x5", 2, "FRZ", false},
        {"t/x5/", 2, "FRZ", false},
        {"t/x9/20", 2, "U000014FRZ", true}, // no step 9: the timer template
        {MONTANT + "x5", 2, "Y00C01FRZ", true},
        {NEG + "x5", 2, "Y00X01FRZ", true},
        {"x10", 2, "Y02FRZ", true}, // step 1 was added after step 10: x1 is a prefix of x10
        {"inconnu", 2, "FRZ", false},
        {"a0..a3", 2, "L0001FFL0108FRZ", false},
        {"a0+zz.a3", 2, "L0001FRFL0108FRZ", false},
        {"M12>3", 2, "FRZ", false},   // upper-case memory in a condition
        {"REC", 2, "FRZ", false},     // a carriage function is not a condition
        {"ORIG", 2, "FRZ", false},
    };
    Verifie(cas);
}

// Numbers that do not fit their field are an error of the term (the
// receptivity is listed), never a record wider than its field nor a number
// cut to another: 4-digit fields take 0 to FFFF, a negative number there
// would write eight digits; a number beyond 32 bits is not cut to its low
// bits.
TEST_F(Compilateurs, NumbersThatDoNotFitTheirFieldAreErrorsOfTheTerm)
{
    const CasEquation cas[] = {
        {"v>=300", 2, "FRZ", false},
        {"m300>1", 2, "FRZ", false},
        {"w2>-1", 2, "FRZ", false},
        {"b99999", 2, "FRZ", false},
        {"t/x5/99999", 2, "FRZ", false},
        {"f=-1", 1, "FRZ", false},
        {"f<=-70000", 1, "FRZ", false},
        {"w2=-FFFF", 2, "FRZ", false},
        // Beyond 32 bits: the low bits would be 0, 1 or FF.
        {"m4294967296>1", 2, "FRZ", false},
        {"m-4294967295>1", 2, "FRZ", false},
        {"m3>100000000", 2, "FRZ", false},
        {"m3=m4294967296", 2, "FRZ", false},
        {"w2>100000000", 2, "FRZ", false},
        {"w4294967298=1", 2, "FRZ", false},
        {"b4294967296", 2, "FRZ", false},
        {"t/x5/4294967296", 2, "FRZ", false},
        {"v>=4294967296", 2, "FRZ", false},
        {"v#m4294967296", 2, "FRZ", false},
        {"e<100000000", 1, "FRZ", false},
        {"e<FFFFFFFF", 1, "FRZ", false},
        {"f=4294967296", 1, "FRZ", false},
        {"f>w4294967296", 1, "FRZ", false},
        {"v>=99999999999999999999999", 2, "FRZ", false},
        // The largest numbers each field takes.
        {"w2>FFFF", 2, "W022FFFFFRZ", true},
        {"f=65535", 1, "H1800FFFFFRZ", true},
        {"t/x5/65535", 2, "U00FFFFFRZ", true},
        {"m255=FF", 2, "MFF00FFFRZ", true},
        {"e<FF", 1, "H0230FFFRZ", true},
    };
    Verifie(cas);
    // Through generation: the receptivity is listed as not defined, with
    // its place.
    Grafcet h;
    TPoint p(100, 40);
    h.Ajoute(ETAPE_INITIALE, p, AUCUN);
    p = TPoint(100, 74);
    h.Ajoute(TRANSITION, p, ETAPE_INITIALE);
    h.LSymb(0, TRANSITION)->MString("w2>-1");
    POpera pop(2, "P", d.Prefixe());
    h.InitVI(&pop);
    std::string out;
    EXPECT_FALSE(h.GRecept(out, &pop));
    ASSERT_EQ(h.LErLab().size(), 1u);
    EXPECT_EQ(h.LErLab()[0], "w2>-1");
}

struct CasRefus {
    std::string equation;
    int carte;
    std::string code;
    std::string raison;
};

// A comparison record has no field for a negation or an edge, and a timer's
// record none for an edge: the engine would run the plain term, the
// opposite of what is written. Such a term is an error, and the reason says
// what to write instead, with the student's own term.
TEST_F(Compilateurs, NegationsAndEdgesTheRecordsCannotHoldAreRefusedWithWhatToWrite)
{
    const std::string ecrire = " n'est pas pris en charge : \xE9" "crire ";
    const std::string negation = "La n\xE9gation d'une comparaison n'est pas prise en charge : \xE9" "crire ";
    const std::string montant = "Le front montant d'une comparaison" + ecrire;
    const std::string descendant = "Le front descendant d'une comparaison" + ecrire;
    const std::string timerMontant = "Le front montant d'une temporisation" + ecrire;
    const std::string timerDescendant = "Le front descendant d'une temporisation" + ecrire;
    const CasRefus cas[] = {
        // Every operator has its opposite, on every kind of comparison.
        {"a0." + NEG + "m1=5", 2, "L0001FFRZ", negation + "m1#5 au lieu de " + NEG + "m1=5"},
        {NEG + "m12#A", 2, "FRZ", negation + "m12=A au lieu de " + NEG + "m12#A"},
        {NEG + "w2>12C", 2, "FRZ", negation + "w2<=12C au lieu de " + NEG + "w2>12C"},
        {NEG + "m3<m4", 2, "FRZ", negation + "m3>=m4 au lieu de " + NEG + "m3<m4"},
        {NEG + "v>=20", 2, "FRZ", negation + "v<20 au lieu de " + NEG + "v>=20"},
        {NEG + "v<=20", 0, "FRZ", negation + "v>20 au lieu de " + NEG + "v<=20"},
        {NEG + "e<1F", 1, "FRZ", negation + "e>=1F au lieu de " + NEG + "e<1F"},
        {NEG + "f>w3", 1, "FRZ", negation + "f<=w3 au lieu de " + NEG + "f>w3"},
        {NEG + "f#300", 1, "FRZ", negation + "f=300 au lieu de " + NEG + "f#300"},
        {MONTANT + "m1=5", 2, "FRZ",
         montant + "m1=5 au lieu de " + MONTANT + "m1=5, vraie d\xE8s que la comparaison l'est"},
        {DESCENDANT + "v>2", 5, "FRZ",
         descendant + "v<=2 au lieu de " + DESCENDANT + "v>2, vraie d\xE8s que v>2 ne l'est plus"},
        {MONTANT + "t/x5/20", 2, "FRZ",
         timerMontant + "t/x5/20 au lieu de " + MONTANT + "t/x5/20, vraie d\xE8s que le d\xE9lai est \xE9" "coul\xE9"},
        {DESCENDANT + "t/x10/3", 2, "FRZ",
         timerDescendant + DESCENDANT + "x10 au lieu de " + DESCENDANT
             + "t/x10/3 : la temporisation retombe quand l'\xE9tape 10 se d\xE9sactive"},
        // Each reason once, in the order of the terms.
        {NEG + "m1=5+" + NEG + "m1=5." + MONTANT + "t/x5/20", 2, "FRFFRZ",
         negation + "m1#5 au lieu de " + NEG + "m1=5 ; " + timerMontant + "t/x5/20 au lieu de " + MONTANT
             + "t/x5/20, vraie d\xE8s que le d\xE9lai est \xE9" "coul\xE9"},
        // A constant its field cannot hold is not defined, whatever its
        // prefix: the opposite would not compile either.
        {NEG + "m1=1FF", 2, "FRZ", ""},
        {NEG + "zz", 2, "FRZ", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.equation);
        auto pop = Pop(static_cast<char>(c.carte));
        std::string out;
        std::string raison;
        EXPECT_FALSE(g.EEquation(out, c.equation, pop.get(), &raison));
        EXPECT_EQ(out, c.code);
        EXPECT_EQ(raison, c.raison);
    }
    // The records that hold a prefix keep it.
    const CasEquation gardes[] = {
        {NEG + "t/x5/20", 2, "U000014X01FRZ", true},
        {DESCENDANT + "x5", 2, "Y00C00FRZ", true},
        {MONTANT + "b10", 2, "B0104C04FRZ", true},
        {DESCENDANT + "a3", 2, "L0108C00FRZ", true},
    };
    Verifie(gardes);
}

struct CasLecture {
    std::string equation;
    int carte;
    std::string code;
    std::vector<std::string> lignes;
};

// A memory byte or word is compared with a hexadecimal constant, an analog
// input with a decimal one, but with a hexadecimal one on the cards with
// numbered channels, except on the 16-bit channel 24. What the dialog says
// of each constant is what the compiler writes in the record.
TEST_F(Compilateurs, EachConstantIsReadAsTheRecordHoldsIt)
{
    const std::string hexa = " (hexad\xE9" "cimal)";
    const std::string deci = " (d\xE9" "cimal)";
    const CasLecture cas[] = {
        {"m1=10", 2, "M010010FRZ", {"m1=10 : m1 vaut 16" + hexa}},
        {"m1=A", 2, "M01000AFRZ", {"m1=A : m1 vaut 10" + hexa}},
        {"w2>12C", 2, "W022012CFRZ", {"w2>12C : w2 vaut plus de 300" + hexa}},
        {"m3<=-1", 2, "M0350FFFRZ", {"m3<=-1 : m3 vaut 255 ou moins" + hexa}},
        {"v>=100", 2, "V4064FRZ", {"v>=100 : v vaut 100 ou plus" + deci}},
        {"v<10", 0, "V300AFRZ", {"v<10 : v vaut moins de 10" + deci}},
        {"e<10", 1, "H023010FRZ", {"e<10 : e vaut moins de 16" + hexa}},
        {"f#300", 1, "H1810012CFRZ", {"f#300 : f ne vaut pas 300" + deci}},
        // Each comparison of the equation, the prefix left out.
        {"a0.m1=10+" + NEG + "b3.w1<=FF", 2, "L0001FM010010FRB0008X08FW01500FFFRZ",
         {"m1=10 : m1 vaut 16" + hexa, "w1<=FF : w1 vaut 255 ou moins" + hexa}},
        // A constant beyond its field is said so.
        {"m1=100", 2, "FRZ", {"m1=100 : refus\xE9, 256" + hexa + " ne tient pas dans un octet"}},
        {"w2>-1", 2, "FRZ", {"w2>-1 : refus\xE9, -1" + hexa + " ne tient pas dans un mot"}},
        {"v>=300", 2, "FRZ", {"v>=300 : refus\xE9, 300" + deci + " ne tient pas dans un octet"}},
        // No constant: nothing to say.
        {"m3=m4", 2, "M030104FRZ", {}},
        {"v#m3", 2, "V1103FRZ", {}},
        {"f>w3", 1, "H182103FRZ", {}},
        {"a0.x5.t/x5/20", 2, "L0001FY00FU000014FRZ", {}},
        // An equation that begins with "1" is not read at all.
        {"1+m1=10", 2, "RZ", {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.equation);
        auto pop = Pop(static_cast<char>(c.carte));
        std::vector<std::string> lignes;
        for (const auto& l : lectureequation::ConstantesLues(c.equation, *pop))
            lignes.push_back(lectureequation::DecritConstante(l));
        EXPECT_EQ(lignes, c.lignes);
        std::string out;
        g.EEquation(out, c.equation, pop.get());
        EXPECT_EQ(out, c.code);
    }
}

TEST_F(Compilateurs, EquationsRegisterWhatTheyUse)
{
    auto pop = Pop(2);
    std::string out;
    ASSERT_TRUE(g.EEquation(out, "a0.b10.m12>3.x5.t/x5/3", pop.get()));
    ListV& v = *g.ListVar();
    EXPECT_TRUE(v.Existe("a0"));
    EXPECT_TRUE(v.Existe("B0A"));   // the bit template, renamed
    EXPECT_TRUE(v.Existe("M0C"));
    EXPECT_TRUE(v.Existe("x5"));
    EXPECT_TRUE(v.Existe("t/x5"));
    EXPECT_FALSE(v.Existe("a3"));
    EXPECT_EQ(v.LNb(0), 13);
    EXPECT_EQ(v.LNb(2), 11);
    composant c{};
    pop->LComposant(0, 2, 0, c); // the first internal input in list order is a step timer
    EXPECT_EQ(pop->LNbel(2, 1), 2);
}

struct CasAction {
    std::string texte;
    int carte;
    std::string code;
    std::string conditions;
    bool ok;
};

TEST_F(Compilateurs, Actions)
{
    const CasAction cas[] = {
        {"A0|", 2, "E0001", "", true},
        {"A0=5|", 2, "EB000105", "", true},
        {"A0+5|", 2, "EB000105", "", true},
        {"M12=7|", 2, "M0C007", "", true},
        {"M12+1|", 2, "M0C101", "", true},
        {"M12-1|", 2, "M0C201", "", true},
        {"M12=M3|", 2, "M0C303", "", true},
        {"W2=300|", 2, "W020012C", "", true},
        {"W2=W1|", 2, "W0230001", "", true},
        {"B10|", 2, "B0104", "", true},
        {"B10=1|", 2, "BB010401", "", true},
        {"V=M1A|", 2, "V11A", "", true},
        {"V=80|", 2, "V080", "", true},
        {"V|", 2, "", "", true},
        {"T=40|", 1, "H03040", "", true},
        {"T=M12|", 1, "H0310C", "", true},
        {"S=W5|", 1, "H07105", "", true},
        {"S=1F4|", 1, "H07001F4", "", true},
        {"P=10|", 0, "D02000A21C0", "", true},
        {"P=-2.5|", 0, "D02FFFD7790", "", true},
        {"P=ORIG|", 0, "D02000A21C0", "", false}, // replaced below: constants need card 5
        {"P|", 5, "", "", false},
        {"P=NUL|", 5, "", "", true},      // no constant numbered 7
        {"REC=100|", 2, "F050FFFFFF9C", "", true},
        // Function 6 writes the opposite of its value, which must fit too:
        // the smallest integer (written, or read from too large a number)
        // has none.
        {"REC=-100|", 2, "F0500064", "", true},
        {"REC=-70000|", 2, "", "", false},
        {"REC=-2147483648|", 2, "", "", false},
        {"RE=2147483648|", 2, "", "", false},
        {"REC=100|REC=100|", 2, "F050FFFFFF9CF050FFFFFF9C", "", true},
        // A word is sent as its number alone: the carriage would go forward.
        {"REC=W3|", 2, "", "", false},
        // A number too large for its field is an error of the item, never cut.
        {"S=W300|", 1, "", "", false},
        {"S=W255|", 1, "H071FF", "", true},
        {"S=10000|", 1, "", "", false},
        {"T=M300|", 1, "", "", false},
        {"T=100|", 1, "", "", false},
        {"V=M100|", 2, "", "", false},
        {"V=100|", 2, "", "", false},
        {"M300=1|", 2, "", "", false},
        {"M12=300|", 2, "", "", false},
        {"M12=M256|", 2, "", "", false},
        {"W2=W300|", 2, "", "", false},
        {"W2=70000|", 2, "", "", false},
        {"B2048|", 2, "", "", false},
        {"A0=100|", 2, "", "", false},
        {"GO=M300|", 2, "", "", false},
        {"GO=10000|", 2, "", "", false},
        {"REC=W300|", 2, "", "", false},
        {"DEP=70000|", 2, "", "", false},
        // Functions 10 to 13 use the memory or word written, not the
        // template's number from its last use.
        {"LEC2=W7|", 2, "F0A2207", "", true},
        {"W3=1|LEC2=W7|", 2, "W0300001F0A2207", "", true},
        {"ANA=M9|", 2, "F0C209", "", true},
        {"LEC2=W300|", 2, "", "", false},
        {"GO=1F|", 2, "F000001F", "", true},
        {"GO=M2|", 2, "F0010002", "", true},
        {"DEP=20|", 2, "F0400014", "", true},
        {"MSG=Bonjour a tous|", 2, "F08Bonjour ", "", true},
        {"MSG=Ok|", 2, "F08Ok      ", "", true},
        {"ATT3=a0|", 2, "F0930001", "", true},
        {"ATT9=A1|", 2, "F0970002", "", true},
        {"ATT=v|", 2, "", "", false},
        {"LEC2=v|", 2, "F0A2104", "", true},
        {"ANA=V|", 2, "F0C103", "", true},
        {"RIEN=1|", 2, "", "", true},
        {"ORIG|", 2, "", "", true},
        {"x1|", 2, "", "", true},
        {"inconnu|", 2, "", "", false},
        {"A1", 2, "", "", true},           // no closing bar: nothing compiled
        {"{a0}A1|A2|", 2, "C00E0002E0004", "L0001FRZ\n", true},
        {"{a0}|", 2, "C00", "L0001FRZ\n", false},
        {"{zz}A1|", 2, "C00E0002", "FRZ\n", false},
        {"{1}A1|{a3}A2|", 2, "C00E0002C01E0004", "RZ\nL0108FRZ\n", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        if (c.texte == "P=ORIG|")
            continue;
        Grafcet h;
        TPoint p(100, 40);
        h.Ajoute(ETAPE_INITIALE, p, AUCUN);
        h.MString(TPoint(120, 55), c.texte);
        auto pop = std::make_unique<POpera>(static_cast<char>(c.carte), "P", d.Prefixe());
        h.InitVI(pop.get());
        std::string out;
        const bool ok = h.GAction(out, pop.get());
        const std::string entete = "\nNA=01\n";
        ASSERT_EQ(out.substr(0, entete.size()), entete);
        const auto z = out.find("Z\nNC=");
        ASSERT_NE(z, std::string::npos);
        EXPECT_EQ(out.substr(entete.size(), z - entete.size()), c.code);
        EXPECT_EQ(out.substr(out.find('\n', z + 2) + 1), c.conditions);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(h.Symboles()[1]->LErreur(), c.ok ? 0 : 1);
    }
}

TEST_F(Compilateurs, ABackwardMoveReadFromAWordIsRefusedWithWhatToWriteInstead)
{
    // The record of a move read from a word holds the word's number alone
    // and the card moves forward by its value: the backward move is refused,
    // and the generation says why, naming the part's forward function.
    auto composants = Composants();
    composants.push_back(C(3, 1, 5, 0, "AVA"));
    Ecrit(d / "p_opera.lst", OctetsPop({{2, 1, "AX", composants}}));
    Grafcet h;
    DessineCycle(h, "a0", "a3", "REC=W3|");
    POpera pop(2, "AX", d.Prefixe());
    const ResultatGeneration r = GenereProgramme(h, 2, "AX", pop);
    EXPECT_FALSE(r.reussi);
    EXPECT_EQ(h.LErLab(), std::vector<std::string>{"REC"});
    ASSERT_EQ(r.entrees.size(), 1u);
    EXPECT_EQ(r.entrees[0].libelle, "REC");
    EXPECT_EQ(r.entrees[0].texte, "Action refus\xE9" "e : REC=W3 d\xE9place le chariot vers l'avant (la carte lit "
                                  "le sens dans le mot) ; pour reculer, mettre une valeur n\xE9gative dans le mot "
                                  "et \xE9" "crire AVA=W3 (\xE9tape 20)");
    // The forward move from a word compiles as before.
    std::string out;
    POpera avance(2, "AX", d.Prefixe());
    EXPECT_TRUE(avance.EAction(out, "AVA", "W3", 0, h.ListVar()));
    EXPECT_EQ(out, "F05103");
}

TEST_F(Compilateurs, CarriageFunctionsSizeTheWordTheyName)
{
    auto pop = Pop(2);
    std::string out;
    ASSERT_TRUE(pop->EAction(out, "LEC2", "W7", 0, g.ListVar()));
    EXPECT_EQ(out, "F0A2207");
    EXPECT_TRUE(g.ListVar()->Existe("W07"));
    EXPECT_EQ(g.ListVar()->LNb(1), 8);
}

TEST_F(Compilateurs, SetPointsOnThePositionCard)
{
    struct Cas {
        std::string texte;
        std::string code;
    };
    // The pinion factor of the position card comes from norimveldra.ini (default here).
    const Cas cas[] = {
        {"P=10|", "D0200003124"},
        {"P=ORIG|", "D0200003124"},  // constant 1 is 10.0
        {"P=NUL|", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        auto pop = Pop(5);
        EXPECT_FLOAT_EQ(pop->LEchelle(), 52.7787f);
        std::string out;
        Composant* p = pop->Resout("P");
        ASSERT_TRUE(p);
        const auto egal = c.texte.find('=');
        const std::string valeur = c.texte.substr(egal + 1, c.texte.size() - egal - 2);
        EXPECT_TRUE(pop->EAction(out, "P", valeur, 0, g.ListVar()));
        EXPECT_EQ(out, c.code);
    }
}

TEST_F(Compilateurs, NameResolutionFollowsListOrder)
{
    // With the bit template loaded after a port output B3, B3 is memory bit 3.
    auto pop = Pop(2);
    std::string out;
    EXPECT_TRUE(pop->EAction(out, "B3", "", 0, nullptr));
    EXPECT_EQ(out, "B0008");
    // A carriage name's trailing digit is its parameter.
    EXPECT_EQ(LitChamp(pop->Resout("ATT7")->LComposant().label), "ATT");
    // A carriage name also answers to the beginning of its label.
    EXPECT_EQ(LitChamp(pop->Resout("AT")->LComposant().label), "ATT");
    EXPECT_EQ(pop->Resout("AX"), nullptr);
    EXPECT_EQ(LitChamp(pop->Resout("v>=20")->LComposant().label), "v");
}

} // namespace
