// "What the chart is waiting for": the texts of the terms and their values
// in the current situation.
#include <gtest/gtest.h>

#include "Attente.h"
#include "Brochage.h"
#include "Moteur.h"

using namespace moteur;

namespace {

// Builds a wiring signal. Analog signals leave masque at 0, since they are picked by channel, not
// by bit.
Signal S(Signal::Genre g, const char* label, std::uint16_t port, std::uint8_t masque = 0)
{
    Signal s;
    s.genre = g;
    s.label = label;
    s.port = port;
    s.masque = masque;
    return s;
}

// The wiring the texts are checked against. a0, a1 and dcy are bits 0x01, 0x02 and 0x04 of input
// port 0, and dép is bit 0x01 of port 1. v, e and f are the analog channels CANAL_UNIQUE, 2 and
// 24.
Brochage Cablage()
{
    Brochage b;
    b.signaux = {
        S(Signal::Genre::EntreeLogique, "a0", 0, 0x01),
        S(Signal::Genre::EntreeLogique, "a1", 0, 0x02),
        S(Signal::Genre::EntreeLogique, "dcy", 0, 0x04),
        S(Signal::Genre::EntreeLogique, "d\xE9p", 1, 0x01), // Windows-1252 "dép"
        S(Signal::Genre::SortieLogique, "AV", 0, 0x01),
        S(Signal::Genre::EntreeAnalogique, "v", CANAL_UNIQUE),
        S(Signal::Genre::EntreeAnalogique, "e", 2),
        S(Signal::Genre::EntreeAnalogique, "f", 24),
    };
    return b;
}

// Builds a term with the common case as defaults: equality, no prefix and a constant comparand.
// With variable set to true, valeur becomes the index of the word or memory compared with, as in
// v#m3 or f<=w4.
Terme T(Terme::Genre g, std::uint16_t indice, std::uint8_t masque = 0, std::int32_t valeur = 0,
        Operateur op = Operateur::Egal, Prefixe prefixe = Prefixe::Aucun, bool variable = false)
{
    Terme t;
    t.genre = g;
    t.indice = indice;
    t.masque = masque;
    t.valeur = valeur;
    t.op = op;
    t.prefixe = prefixe;
    t.comparandVariable = variable;
    return t;
}

// Step 0 (initial, number 10) -T0-> step 1 (number 20, m2 = 3) -T1-> step 0.
// T0: rising edge of dcy AND a0, OR NOT a1. T1: t/x20/3 AND m2 >= 5.
const char* PROGRAMME = "E00IA00R00001E01A01R01000Z\n"
                        "NR=02\n"
                        "L0004C04FL0001FRL0002X02FRZ\n"
                        "U010003FM024005FRZ\n"
                        "NA=02\n"
                        "Z\n"
                        "M02003Z\n"
                        "NC=00\n"
                        "M04W04B00Z\n";

// Flattens a wait's products into (text, truth) pairs in reading order. This loses where one
// product ends, so the tests check that separately through produits.size() and TexteAttente.
std::vector<std::pair<std::string, bool>> Termes(const Attente& a)
{
    std::vector<std::pair<std::string, bool>> v;
    for (const auto& p : a.produits)
        for (const auto& t : p)
            v.emplace_back(t.texte, t.vrai);
    return v;
}

using Vus = std::vector<std::pair<std::string, bool>>;

} // namespace

TEST(Attente, TermsAreWrittenAsTheStudentWroteThem)
{
    const Brochage b = Cablage();
    // Ranks 0, 1 and 2 are numbered 10, 20 and 30. So Etape rank 1 reads x20, Temporisation rank 2
    // reads t/x30, and rank 7, past the list, stays x7.
    const std::vector<int> numeros = {10, 20, 30};
    struct Cas {
        Terme terme;
        const char* texte;
    };
    const Cas cas[] = {
        {T(Terme::Genre::Entree, 0, 0x04), "dcy"},
        {T(Terme::Genre::Entree, 0, 0x04, 0, Operateur::Egal, Prefixe::FrontMontant), "↑dcy"},
        {T(Terme::Genre::Entree, 0, 0x04, 0, Operateur::Egal, Prefixe::FrontDescendant), "↓dcy"},
        {T(Terme::Genre::Entree, 0, 0x02, 0, Operateur::Egal, Prefixe::Negation), "¬a1"},
        // Labels are Windows-1252 bytes, shown in UTF-8.
        {T(Terme::Genre::Entree, 1, 0x01), "dép"},
        // An input the operative part does not name: its port and bit.
        {T(Terme::Genre::Entree, 3, 0x08), "entrée 3.3"},
        {T(Terme::Genre::Bit, 1, 0x04), "b10"},
        {T(Terme::Genre::Etape, 1, 0, 0, Operateur::Egal, Prefixe::FrontMontant), "↑x20"},
        // A rank the numbering does not cover keeps the rank.
        {T(Terme::Genre::Etape, 7), "x7"},
        {T(Terme::Genre::Temporisation, 2, 0, 5), "t/x30/5"},
        {T(Terme::Genre::Temporisation, 2, 0, 5, Operateur::Egal, Prefixe::Negation), "¬t/x30/5"},
        {T(Terme::Genre::Analogique, CANAL_UNIQUE, 0, 20, Operateur::SuperieurOuEgal), "v>=20"},
        {T(Terme::Genre::Analogique, CANAL_UNIQUE, 0, 3, Operateur::Different, Prefixe::Aucun, true), "v#m3"},
        {T(Terme::Genre::Analogique, 2, 0, 0x1F, Operateur::Inferieur), "e<1F"},
        {T(Terme::Genre::Analogique, 24, 0, 300, Operateur::Egal), "f=300"},
        {T(Terme::Genre::Analogique, 24, 0, 4, Operateur::InferieurOuEgal, Prefixe::Aucun, true), "f<=w4"},
        {T(Terme::Genre::Analogique, 9, 0, 1, Operateur::Superieur), "entrée analogique 9>1"},
        {T(Terme::Genre::Memoire, 12, 0, 3, Operateur::Different, Prefixe::Aucun, true), "m12#m3"},
        {T(Terme::Genre::Memoire, 2, 0, 0x1F, Operateur::SuperieurOuEgal), "m2>=1F"},
        {T(Terme::Genre::Mot, 2, 0, 0x12C, Operateur::Egal), "w2=12C"},
        {T(Terme::Genre::SansCode, 0), "1"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TexteTerme(c.terme, b, numeros), c.texte);
}

TEST(Attente, DurationsInTenthsOfASecondWithADecimalComma)
{
    // Durations are rounded to the nearest tenth, with a half going up: 2449 ms gives 2,4 s and
    // 2450 ms gives 2,5 s. A negative duration keeps its sign.
    const std::pair<std::int64_t, const char*> cas[] = {
        {0, "0,0 s"}, {2400, "2,4 s"}, {2449, "2,4 s"}, {2450, "2,5 s"}, {61'000, "61,0 s"}, {-1500, "-1,5 s"}};
    for (const auto& [ms, texte] : cas)
        EXPECT_EQ(TexteSecondes(ms), texte) << ms;
}

TEST(Attente, EnabledTransitionsWithTheValueOfEachTerm)
{
    Programme p;
    ErreurLecture e;
    ASSERT_TRUE(LitProgramme(PROGRAMME, p, e)) << TexteErreur(e);
    Moteur m(std::move(p));
    const std::vector<int> numeros = {10, 20};
    m.NommeEtapes(numeros);
    const Brochage b = Cablage();
    // a1 held: the initial step waits.
    m.EcritEntree(0, 0x02, true);
    m.Reinitialise();
    // The query reads the situation Stabilise leaves behind. Only the initial step is active, so
    // the single wait returned is transition 0. Its receptivity has two products, ↑dcy.a0 and ¬a1,
    // which make three terms once flattened.
    ASSERT_EQ(m.Stabilise(), Moteur::Resultat::Stable);

    auto attentes = CeQueLeGrafcetAttend(m, b, numeros);
    ASSERT_EQ(attentes.size(), 1u);
    EXPECT_EQ(attentes[0].transition, 0u);
    EXPECT_FALSE(attentes[0].franchissable);
    EXPECT_FALSE(attentes[0].toujoursVraie);
    ASSERT_EQ(attentes[0].produits.size(), 2u);
    EXPECT_EQ(Termes(attentes[0]), (Vus{{"↑dcy", false}, {"a0", false}, {"¬a1", false}}));
    EXPECT_EQ(TexteAttente(attentes[0]), "↑dcy.a0 + ¬a1");

    // a0, then a rising edge of dcy: the first product becomes true.
    m.EcritEntree(0, 0x01, true);
    attentes = CeQueLeGrafcetAttend(m, b, numeros);
    EXPECT_EQ(Termes(attentes[0]), (Vus{{"↑dcy", false}, {"a0", true}, {"¬a1", false}}));
    // The query runs before Stabilise, so the rising edge of dcy is still seen. With a0 already
    // true, the first product holds and the transition is enabled.
    m.EcritEntree(0, 0x04, true);
    attentes = CeQueLeGrafcetAttend(m, b, numeros);
    EXPECT_EQ(Termes(attentes[0]), (Vus{{"↑dcy", true}, {"a0", true}, {"¬a1", false}}));
    EXPECT_TRUE(attentes[0].franchissable);

    // Step 20 is active: the timer counts and m2 is 3.
    ASSERT_EQ(m.Stabilise(), Moteur::Resultat::Stable);
    attentes = CeQueLeGrafcetAttend(m, b, numeros);
    ASSERT_EQ(attentes.size(), 1u);
    EXPECT_EQ(attentes[0].transition, 1u);
    EXPECT_EQ(TexteAttente(attentes[0]), "t/x20/3.m2>=5");
    ASSERT_EQ(attentes[0].produits.size(), 1u);
    ASSERT_EQ(attentes[0].produits[0].size(), 2u);
    // A timer term's detail gives elapsed time over required time. Just after the step turns
    // active, it reads 0,0 s of 3 s.
    EXPECT_EQ(attentes[0].produits[0][0].detail, "0,0 s sur 3 s");
    EXPECT_EQ(attentes[0].produits[0][1].detail, "m2 = 3");
    // Avance takes a time on the engine's clock, not a stretch of time. After Avance(1200) the
    // step has been active 1,2 s, and Avance(3000) below leaves it at 3,0 s, not 4,2 s.
    ASSERT_EQ(m.Avance(1200), Moteur::Resultat::Stable);
    attentes = CeQueLeGrafcetAttend(m, b, numeros);
    EXPECT_EQ(attentes[0].produits[0][0].detail, "1,2 s sur 3 s");
    EXPECT_FALSE(attentes[0].produits[0][0].vrai);
    // The timer is done to the millisecond; the memory still holds it back.
    ASSERT_EQ(m.Avance(3000), Moteur::Resultat::Stable);
    attentes = CeQueLeGrafcetAttend(m, b, numeros);
    EXPECT_EQ(Termes(attentes[0]), (Vus{{"t/x20/3", true}, {"m2>=5", false}}));
    EXPECT_FALSE(attentes[0].franchissable);
    EXPECT_EQ(attentes[0].produits[0][0].detail, "3,0 s sur 3 s");
}

TEST(Attente, AnAlwaysTrueReceptivityAndNothingEnabled)
{
    // 0 -(1)-> 1, and step 1 has no transition after it.
    Programme p;
    ErreurLecture e;
    ASSERT_TRUE(LitProgramme("E00IA00R00001E01A01RZ\nNR=01\nRZ\nNA=02\nZ\nZ\nNC=00\nM00W00B00Z\n", p, e))
        << TexteErreur(e);
    Moteur m(std::move(p));
    m.Reinitialise();
    // An empty wiring and no numbering are enough here, since the only term to write names no
    // signal and no step.
    auto attentes = CeQueLeGrafcetAttend(m, Brochage(), {});
    ASSERT_EQ(attentes.size(), 1u);
    // A receptivity with no condition is flagged as always true and enabled at once, and its text
    // is 1.
    EXPECT_TRUE(attentes[0].toujoursVraie);
    EXPECT_TRUE(attentes[0].franchissable);
    EXPECT_EQ(TexteAttente(attentes[0]), "1");
    ASSERT_EQ(m.Stabilise(), Moteur::Resultat::Stable);
    // Once Stabilise fires transition 0, the active step has nothing after it, so the query
    // returns an empty list rather than a wait with no terms.
    EXPECT_TRUE(CeQueLeGrafcetAttend(m, Brochage(), {}).empty());
}
