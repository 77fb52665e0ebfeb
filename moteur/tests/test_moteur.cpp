// The run engine on small programs, one rule of evolution at a time.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Moteur.h"

using namespace moteur;

namespace {

// A program text from its structure, receptivities, action lines and
// conditions (each list joined by line feeds).
std::string Texte(const std::string& structure, const std::vector<std::string>& receptivites,
                  const std::vector<std::string>& actions, const std::vector<std::string>& conditions = {},
                  const std::string& memoires = "M04W04B00")
{
    char n[8];
    std::string t = structure + "Z";
    std::snprintf(n, sizeof n, "%2.2X", static_cast<unsigned>(receptivites.size()));
    t += std::string("\nNR=") + n;
    for (const auto& r : receptivites)
        t += "\n" + r;
    std::snprintf(n, sizeof n, "%2.2X", static_cast<unsigned>(actions.size()));
    t += std::string("\nNA=") + n;
    for (const auto& a : actions)
        t += "\n" + a + "Z";
    std::snprintf(n, sizeof n, "%2.2X", static_cast<unsigned>(conditions.size()));
    t += std::string("\nNC=") + n + "\n";
    for (const auto& c : conditions)
        t += c + "\n";
    return t + memoires + "Z\n";
}

Moteur Charge(const std::string& texte)
{
    Programme p;
    ErreurLecture e;
    EXPECT_TRUE(LitProgramme(texte, p, e)) << TexteErreur(e) << "\n" << texte;
    Moteur m(std::move(p));
    m.Stabilise();
    return m;
}

std::vector<std::uint32_t> Actives(const Moteur& m)
{
    std::vector<std::uint32_t> v = m.Actives();
    std::sort(v.begin(), v.end());
    return v;
}

using V = std::vector<std::uint32_t>;

// Input bits of port 0: e1 = 0x01, e2 = 0x02, e4 = 0x04.
void Met(Moteur& m, std::uint8_t masque, bool v)
{
    m.EcritEntree(0, masque, v);
}

} // namespace

TEST(Evolution, LoopOfTwoStepsWithAContinuousOutput)
{
    // 0 -(e1)-> 1 -(e2)-> 0; step 1 drives output bit 0x01 of port 0.
    Moteur m = Charge(Texte("E00IA00R00001E01A01R01000", {"L0001FRZ", "L0002FRZ"}, {"", "E0001"}));
    EXPECT_EQ(Actives(m), V{0});
    EXPECT_FALSE(m.LitSortie(0, 1));
    EXPECT_EQ(m.TransitionsValidees(), V{0});
    Met(m, 1, true);
    EXPECT_EQ(m.Stabilise(), Moteur::Resultat::Stable);
    EXPECT_EQ(Actives(m), V{1});
    EXPECT_TRUE(m.LitSortie(0, 1));
    Met(m, 1, false);
    Met(m, 2, true);
    m.Stabilise();
    EXPECT_EQ(Actives(m), V{0});
    EXPECT_FALSE(m.LitSortie(0, 1));
    EXPECT_TRUE(m.Erreur().empty());
}

TEST(Evolution, OrDivergenceWithBothReceptivitiesTrueFiresBoth)
{
    // 0 -(e1)-> 1 and 0 -(e1)-> 2: both fire together.
    Moteur m = Charge(Texte("E00IA00R0000101002E01A01RE02A02R", {"L0001FRZ", "L0001FRZ"}, {"", "", ""}));
    Met(m, 1, true);
    m.Stabilise();
    EXPECT_EQ(Actives(m), (V{1, 2}));
}

TEST(Evolution, AndConvergenceWaitsForEveryStep)
{
    // 0 -(e1)-> 1 ; 2 initial ; 1 and 2 -(e2)-> 3.
    Moteur m = Charge(Texte("E00IA00R00001E01A01R01003L002E02IA02R01003L001E03A03R",
                            {"L0001FRZ", "L0002FRZ"}, {"", "", "", ""}));
    EXPECT_EQ(Actives(m), (V{0, 2}));
    Met(m, 2, true);
    m.Stabilise();
    EXPECT_FALSE(m.Validee(1));
    EXPECT_EQ(Actives(m), (V{0, 2})); // step 1 is missing
    Met(m, 1, true);
    m.Stabilise();
    EXPECT_EQ(Actives(m), V{3});
}

TEST(Evolution, AStepLeftAndEnteredStaysActiveWithoutRestarting)
{
    // Step 0 loops on itself on each rising edge of e1 and counts its
    // activations in memory byte 1 (M01 + 1); its timer is t/x0/5.
    Moteur m = Charge(Texte("E00IA00R00000", {"L0001C01FRZ"}, {"M01101"}));
    EXPECT_EQ(m.LitOctet(1), 1); // initial activation
    m.Avance(2000);
    Met(m, 1, true);
    m.Stabilise();
    EXPECT_EQ(Actives(m), V{0});
    EXPECT_EQ(m.LitOctet(1), 1) << "not entered anew";
    EXPECT_EQ(m.DureeActivite(0), 2000) << "its activity goes on";
}

TEST(Evolution, TransientStepsRunStoredActionsButNotContinuousOnes)
{
    // 0 -(e1)-> 1 -(e1)-> 2: step 1 is crossed in one search for stability.
    // Step 1 sets output 0x02 (stored) and drives 0x01 (continuous).
    Moteur m = Charge(Texte("E00IA00R00001E01A01R01002E02A02R", {"L0001FRZ", "L0001FRZ"},
                            {"", "E0001EB000201", ""}));
    std::vector<Evolution> journal;
    m.SurEvolution([&](const Evolution& e) { journal.push_back(e); });
    Met(m, 1, true);
    EXPECT_EQ(m.Stabilise(), Moteur::Resultat::Stable);
    EXPECT_EQ(Actives(m), V{2});
    EXPECT_TRUE(m.LitSortie(0, 2));
    EXPECT_FALSE(m.LitSortie(0, 1));
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_FALSE(journal[0].stable);
    EXPECT_EQ(journal[0].franchies, V{0});
    EXPECT_EQ(journal[0].activees, V{1});
    EXPECT_EQ(journal[0].desactivees, V{0});
    EXPECT_TRUE(journal[1].stable);

    // One evolution at a time shows the transient situation.
    m.Reinitialise();
    Met(m, 1, false);
    m.Stabilise();
    Met(m, 1, true);
    EXPECT_TRUE(m.Franchit());
    EXPECT_FALSE(m.Stable());
    EXPECT_EQ(Actives(m), V{1});
    EXPECT_FALSE(m.LitSortie(0, 1)) << "continuous actions wait for stability";
    EXPECT_TRUE(m.Franchit());
    EXPECT_TRUE(m.Stable());
    EXPECT_EQ(Actives(m), V{2});
}

TEST(Evolution, EdgesAreSeenByOneEvaluationOnly)
{
    // 0 -(rising e1)-> 1 -(rising e1)-> 0 ; 1 -(falling e2)-> 2 ;
    // 2 -(rising x0 ... step edges)-> kept simple: 2 -(e4)-> 0.
    Moteur m = Charge(Texte("E00IA00R00001E01A01R0100002002E02A02R03000",
                            {"L0001C01FRZ", "L0001C01FRZ", "L0002C00FRZ", "L0004FRZ"}, {"", "", ""}));
    Met(m, 1, true);
    m.Stabilise();
    EXPECT_EQ(Actives(m), V{1}) << "the edge fired 0 -> 1 only, not 1 -> 0 too";
    m.Stabilise();
    EXPECT_EQ(Actives(m), V{1});
    Met(m, 1, false);
    m.Stabilise();
    Met(m, 1, true);
    m.Stabilise();
    EXPECT_EQ(Actives(m), V{0});
    // Falling edge of e2.
    Met(m, 1, false);
    m.Stabilise();
    Met(m, 1, true);
    m.Stabilise();
    ASSERT_EQ(Actives(m), V{1});
    Met(m, 2, true);
    m.Stabilise();
    EXPECT_EQ(Actives(m), V{1});
    Met(m, 2, false);
    m.Stabilise();
    EXPECT_EQ(Actives(m), V{2});
}

TEST(Evolution, StepEdgesAndStepVariables)
{
    // 0 -(e1)-> 1 ; 1 -(rising x1)-> 2 fires at once (the activation of 1);
    // 2 -(x2 and not e2)-> 0.
    Moteur m = Charge(Texte("E00IA00R00001E01A01R01002E02A02R02000",
                            {"L0001FRZ", "Y01C01FRZ", "Y02FL0002X02FRZ"}, {"", "", ""}));
    Met(m, 2, true);
    Met(m, 1, true);
    m.Stabilise();
    EXPECT_EQ(Actives(m), V{2});
    Met(m, 2, false);
    Met(m, 1, false);
    m.Stabilise();
    EXPECT_EQ(Actives(m), V{0});
}

TEST(Evolution, TimersExpireAtTheirMillisecond)
{
    // 0 -(e1)-> 1 -(t/x1/3)-> 0: step 1 entered at 1.000 s leaves at 4.000 s.
    Moteur m = Charge(Texte("E00IA00R00001E01A01R01000", {"L0001FRZ", "U010003FRZ"}, {"", "E0001"}));
    std::vector<Evolution> journal;
    m.SurEvolution([&](const Evolution& e) { journal.push_back(e); });
    m.Avance(1000);
    Met(m, 1, true);
    m.Stabilise();
    Met(m, 1, false);
    EXPECT_EQ(m.ProchaineEcheance(), 4000);
    m.Avance(3999);
    EXPECT_EQ(Actives(m), V{1});
    EXPECT_EQ(m.DureeActivite(1), 2999);
    m.Avance(60000);
    EXPECT_EQ(Actives(m), V{0});
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[1].temps, 4000);
    EXPECT_EQ(m.Maintenant(), 60000);
    EXPECT_EQ(m.ProchaineEcheance(), -1);
}

TEST(Evolution, MacroStepRunsItsExpansion)
{
    // The complete example: 0 -(a)-> macro-step 0, whose expansion runs
    // E0 -> 8 -> S0, then the transition after the macro-step leads to 1.
    std::ifstream f(std::string(VELDRA_DATA) + "/../tools/tests/golden/complet.prog", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    Moteur m = Charge(s.str());
    const Programme& p = m.LProgramme();
    const auto M0 = static_cast<std::uint32_t>(p.PlaceDe(Place::Genre::MacroEtape, 0));
    const auto E0 = static_cast<std::uint32_t>(p.PlaceDe(Place::Genre::Entree, 0));
    const auto S0 = static_cast<std::uint32_t>(p.PlaceDe(Place::Genre::Sortie, 0));
    m.EcritEntree(1, 0x02, true); // the receptivity after the macro-step: not yet enabled
    m.EcritEntree(1, 0x01, true);
    m.Stabilise();
    EXPECT_EQ(Actives(m), (V{M0, E0}));
    EXPECT_FALSE(m.Validee(1));
    m.EcritEntree(2, 0x02, true);
    m.Stabilise();
    EXPECT_EQ(Actives(m), (V{8, M0}));
    m.EcritEntree(1, 0x01, false);
    m.EcritEntree(2, 0x04, true);
    m.Stabilise();
    // S0 is reached and the transition after the macro-step fires at once;
    // step 1 goes on to step 3 (its receptivity, not c, is true).
    EXPECT_EQ(Actives(m), V{3});
    EXPECT_EQ(m.NomPlace(M0), "M0");
    EXPECT_EQ(m.NomPlace(S0), "S0");
}

TEST(Evolution, UnendingEvolutionStopsWithTheStepsNamed)
{
    Moteur m = Charge(Texte("E00IA00R00001E01A01R01000", {"L0001FRZ", "L0001FRZ"}, {"", ""}));
    m.NommeEtapes({10, 20});
    Met(m, 1, true);
    EXPECT_EQ(m.Stabilise(), Moteur::Resultat::SansFin);
    EXPECT_NE(m.Erreur().find("Évolution sans fin"), std::string::npos);
    EXPECT_NE(m.Erreur().find("10, 20"), std::string::npos) << m.Erreur();
    EXPECT_EQ(m.Avance(5000), Moteur::Resultat::SansFin) << "the run stays stopped";
    m.Reinitialise();
    EXPECT_TRUE(m.Erreur().empty());
}

TEST(Evolution, MemoriesWordsBitsAndComparisons)
{
    // 0 -(e1)-> 1: M1 = 7, W2 = 300, bit B10 (byte 1, 0x04) set, W3 = W2.
    // 1 -(M01 >= 7 . W02 = 300 . B0104)-> 2 ; step 2 copies M1 into the
    // analog output and drives B1 while e2 holds (condition 0).
    Moteur m = Charge(Texte("E00IA00R00001E01A01R01002E02A02R",
                            {"L0001FRZ", "M014007FW020012CFB0104FRZ"},
                            {"", "M01007W020012CBB010401W0330002", "V101C00B0002"}, {"L0002FRZ"}));
    Met(m, 1, true);
    m.Stabilise();
    EXPECT_EQ(Actives(m), V{2});
    EXPECT_EQ(m.LitOctet(1), 7);
    EXPECT_EQ(m.LitMot(2), 300);
    EXPECT_EQ(m.LitMot(3), 300);
    EXPECT_TRUE(m.LitBit(1, 0x04));
    EXPECT_EQ(m.LitSortieAnalogique(CANAL_UNIQUE), 7);
    EXPECT_FALSE(m.LitBit(0, 0x02));
    Met(m, 2, true);
    m.Stabilise();
    EXPECT_TRUE(m.LitBit(0, 0x02)) << "continuous bit under its condition";
}

// Memory bits set by actions are inputs of the receptivities: a continuous
// bit emitted in a stable situation, or the rising edge of a stored bit,
// makes the chart evolve again at once.
TEST(Evolution, MemoryBitsSetByActionsMoveTheChart)
{
    const struct {
        const char* action;
        const char* receptivite;
    } cas[] = {{"B0001", "B0001FRZ"}, {"BB000101", "B0001C01FRZ"}};
    for (const auto& c : cas) {
        // 0 -(e1)-> 1 and, in parallel, 2 -(bit B0)-> 3.
        Moteur m = Charge(Texte("E00IA00R00001E01A01RE02IA02R01003E03A03R", {"L0001FRZ", c.receptivite},
                                {"", c.action, "", ""}));
        Met(m, 1, true);
        EXPECT_EQ(m.Stabilise(), Moteur::Resultat::Stable) << c.action;
        EXPECT_EQ(Actives(m), (V{1, 3})) << c.action;
    }
}

TEST(Evolution, AnalogComparisonsAndCommands)
{
    // 0 -(analog channel 2 > 0x1F)-> 1 ; step 1 issues a carriage function and a set-point.
    Moteur m = Charge(Texte("E00IA00R00001E01A01R", {"H02201FFRZ"}, {"", "F050FFFFFF9CD0100003124"}));
    m.EcritAnalogique(2, 0x1F);
    m.Stabilise();
    EXPECT_EQ(Actives(m), V{0});
    m.Avance(1500);
    m.EcritAnalogique(2, 0x20);
    m.Stabilise();
    EXPECT_EQ(Actives(m), V{1});
    ASSERT_EQ(m.Commandes().size(), 2u);
    EXPECT_EQ(m.Commandes()[0].ordre.genre, Ordre::Genre::Fonction);
    EXPECT_EQ(m.Commandes()[0].ordre.valeur, -100);
    EXPECT_EQ(m.Commandes()[1].ordre.genre, Ordre::Genre::Consigne);
    EXPECT_EQ(m.Commandes()[1].temps, 1500);
}

// ---- a chart generated the editor's way, long enough for three-digit ranks

#include "FixturesPop.h"
#include "Grafcet.h"
#include "conteneurs/POpera.h"
#include "elements/SGrafcet.h"
#include "generation/GenereProgramme.h"

#include "Brochage.h"

TEST(Evolution, GeneratedChartOfFourHundredStepsRunsStepByStep)
{
    constexpr int N = 400;
    Grafcet g;
    TPoint p(100, 40);
    g.Ajoute(ETAPE_INITIALE, p, AUCUN);
    p = TPoint(100, 74);
    for (int k = 1; k < N; ++k) {
        g.Ajoute(ETAPE, p, ETAPE);
        p.y += 34;
    }
    g.Ajoute(TRANSITION, p, ETAPE);
    g.AjouteRetour(p, TPoint(160, 0), TPoint(100, 40));
    g.NumEtape();
    // Transitions in chart order: rising edge of a0, then the timer of the
    // step above (one second), in turn; each step drives A0 or stores M1+1.
    int t = 0, etape = 0;
    for (const auto& s : g.Symboles()) {
        if (s->LType() == TRANSITION) {
            s->MString(t % 2 == 0 ? std::string("\xAD" "a0") : "t/x" + std::to_string(10 * (t + 1)) + "/1");
            ++t;
        } else if (s->LType() == ACTION) {
            s->MString(etape++ % 2 ? "A0|" : "M1+1|");
        }
    }
    fixtures::Dossier dossier{"veldra-moteur-long"};
    fixtures::Ecrit(dossier / "p_opera.lst",
                    fixtures::OctetsPop({{0, 1, "Banc",
                                          {fixtures::C(0, 0, 0, 1, "a0"), fixtures::C(0, 1, 1, 1, "A0"),
                                           fixtures::C(2, 0, 0, 0, "t/x"), fixtures::C(2, 1, 0, 0, "Mxx")}}}));
    POpera pop(0, std::string("Banc"), dossier.Prefixe());
    const ResultatGeneration r = GenereProgramme(g, 0, "Banc", pop);
    ASSERT_TRUE(r.reussi) << r.ligneGrafcet << r.ligneReceptivite << r.ligneAction;

    Programme prog;
    ErreurLecture e;
    ASSERT_TRUE(LitProgramme(r.texte, prog, e)) << TexteErreur(e);
    ASSERT_EQ(prog.nbEtapes, static_cast<std::size_t>(N));
    Moteur m(std::move(prog));
    m.NommeEtapes(NumerosEtapes(g));
    POpera pop2(0, std::string("Banc"), dossier.Prefixe());
    const Brochage b = BrochageDe(pop2);
    const Signal* a0 = b.Cherche("a0");
    const Signal* A0 = b.Cherche("A0");
    ASSERT_NE(a0, nullptr);
    ASSERT_NE(A0, nullptr);
    m.Stabilise();
    Temps maintenant = 0;
    for (int k = 0; k < N; ++k) {
        ASSERT_EQ(m.Actives(), std::vector<std::uint32_t>{std::uint32_t(k)}) << k;
        ASSERT_EQ(b.Valeur(m, *A0), k % 2) << k;
        if (k % 2 == 0) {
            b.Ecrit(m, *a0, 1);
            m.Stabilise();
            b.Ecrit(m, *a0, 0);
            m.Stabilise();
        } else {
            maintenant += 999;
            m.Avance(maintenant);
            ASSERT_EQ(m.Actives(), std::vector<std::uint32_t>{std::uint32_t(k)}) << k;
            maintenant += 1;
            m.Avance(maintenant);
        }
    }
    EXPECT_EQ(m.Actives(), std::vector<std::uint32_t>{0});
    EXPECT_EQ(m.LitOctet(1), (N / 2 + 1) % 256); // initial step, then every other step
    EXPECT_EQ(m.NomPlace(399), "4000");
}

TEST(Evolution, EventsOfOneInstantAreSeenTogetherWithTheTimersOfThatInstant)
{
    // Step 1 is entered at 1.000 s (e1); at `t` the input `entree` rises,
    // exactly when a timer of step 1 runs out. Whatever the order of the
    // calls, the evolution at t sees both.
    struct Cas {
        const char* nom;
        const char* structure;
        std::vector<std::string> receptivites;
        Temps t;
        std::uint8_t entree;
        V attendues;
    };
    const Cas cas[] = {
        // 1 -(t/x1/2)-> 2 and 1 -(e2)-> 3: both fire at 3.000.
        {"divergence en OU", "E00IA00R00001E01A01R0100202003E02A02RE03A03R",
         {"L0001FRZ", "U010002FRZ", "L0002FRZ"}, 3000, 2, V{2, 3}},
        // 1 -(e2)-> 2 and the watchdog 1 -(t/x1/4.not e2)-> 3: e2 at 5.000
        // holds the watchdog back.
        {"chien de garde", "E00IA00R00001E01A01R0100202003E02A02RE03A03R",
         {"L0001FRZ", "L0002FRZ", "U010004FL0002X02FRZ"}, 5000, 2, V{2}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Moteur m = Charge(Texte(c.structure, c.receptivites, {"", "", "", ""}));
        m.Avance(1000);
        Met(m, 1, true);
        m.Stabilise();
        Met(m, 1, false);
        ASSERT_EQ(Actives(m), V{1});
        EXPECT_EQ(m.Approche(c.t), Moteur::Resultat::Stable);
        EXPECT_EQ(m.Maintenant(), c.t);
        EXPECT_EQ(Actives(m), V{1}) << "nothing evolves at t before its inputs are written";
        EXPECT_FALSE(m.Stable()) << "the timer of t is still to be seen";
        Met(m, c.entree, true);
        m.Stabilise();
        EXPECT_EQ(Actives(m), c.attendues);
    }

    // Without an input at t, Avance fires the timer at t as before; an
    // instant with no timer leaves the situation stable.
    Moteur m = Charge(Texte(cas[0].structure, cas[0].receptivites, {"", "", "", ""}));
    m.Avance(1000);
    Met(m, 1, true);
    m.Stabilise();
    EXPECT_EQ(m.Approche(2000), Moteur::Resultat::Stable);
    EXPECT_TRUE(m.Stable());
    m.Avance(3000);
    EXPECT_EQ(Actives(m), V{2});
}

TEST(Evolution, AStoredOutputShowsFromItsTransientStepOn)
{
    // 0 -(e1)-> 1 -(e1)-> 2; step 1 sets output 0x02 (stored), step 0
    // drives 0x01 (continuous). Step by step, the stored output is set in
    // the transient step 1 while the continuous one is still held.
    Moteur m = Charge(Texte("E00IA00R00001E01A01R01002E02A02R", {"L0001FRZ", "L0001FRZ"},
                            {"E0001", "EB000201", ""}));
    ASSERT_TRUE(m.LitSortie(0, 1));
    Met(m, 1, true);
    EXPECT_TRUE(m.Franchit());
    EXPECT_FALSE(m.Stable());
    EXPECT_TRUE(m.LitSortie(0, 2)) << "carried out at the activation of step 1";
    EXPECT_TRUE(m.LitSortie(0, 1)) << "held from the last stable situation";
    EXPECT_TRUE(m.Franchit());
    EXPECT_TRUE(m.Stable());
    EXPECT_TRUE(m.LitSortie(0, 2));
    EXPECT_FALSE(m.LitSortie(0, 1));
}
