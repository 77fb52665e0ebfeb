// The concrete mixer model, read from its bundled description file: the
// torque law, the motor breaker, the emergency stop, and the bowl pouring
// into the skip.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Brochage.h"
#include "machines/Machine.h"
#include "machines/pieces/Malaxeur.h"

using namespace moteur;

namespace {

// The signals of the factory part "Malaxeur" (ORBAN: port A outputs, port B
// inputs, port C low inputs and high outputs, one analog channel each way).
Brochage BrochageMalaxeur()
{
    using G = Signal::Genre;
    Brochage b;
    auto ajoute = [&](const char* label, G g, std::uint16_t port, int bit) {
        Signal s;
        s.genre = g;
        s.label = label;
        s.port = port;
        s.masque = static_cast<std::uint8_t>(bit < 0 ? 0 : 1 << bit);
        b.signaux.push_back(s);
    };
    for (int i = 0; i < 8; ++i)
        ajoute(("b" + std::to_string(i)).c_str(), G::EntreeLogique, 1, i);
    for (int i = 0; i < 4; ++i)
        ajoute(("c" + std::to_string(i)).c_str(), G::EntreeLogique, 2, i);
    for (int i = 0; i < 8; ++i)
        ajoute(("A" + std::to_string(i)).c_str(), G::SortieLogique, 0, i);
    for (int i = 4; i < 8; ++i)
        ajoute(("C" + std::to_string(i)).c_str(), G::SortieLogique, 2, i);
    ajoute("v", G::EntreeAnalogique, CANAL_UNIQUE, -1);
    ajoute("V", G::SortieAnalogique, CANAL_UNIQUE, -1);
    return b;
}

struct Banc {
    Brochage brochage = BrochageMalaxeur();
    std::unique_ptr<Machine> machine;
    Malaxeur* m = nullptr;

    Banc()
    {
        std::ifstream in(std::string(VELDRA_DATA) + "/machines/malaxeur.txt", std::ios::binary);
        const std::string texte(std::istreambuf_iterator<char>(in), {});
        ErreurMachine e;
        machine = Machine::Lit(texte, brochage, e);
        EXPECT_NE(machine, nullptr) << e.ligne << " " << e.message;
        if (machine)
            m = dynamic_cast<Malaxeur*>(machine->Cherche("malaxeur"));
        EXPECT_NE(m, nullptr);
    }
    std::int32_t Lit(const char* label) { return machine->SignalDe(label).signal->Effective(); }
    void Met(const char* label, std::int32_t v)
    {
        machine->SignalDe(label).signal->valeur = v;
        m->EntreesLues();
    }
    // Milliseconds, a step at a time, until the sensor reads `v`.
    Temps Jusqua(const char* label, std::int32_t v, Temps limite = 60'000)
    {
        Temps t = 0;
        while (Lit(label) != v && t < limite) {
            m->Evolue(1);
            ++t;
        }
        return t;
    }
};

constexpr std::int64_t KG = 1'000'000; // mg

} // namespace

TEST(Malaxeur, TorqueRisesWithTheLoadTheSpeedAndADryMix)
{
    Banc b;
    ASSERT_NE(b.m, nullptr);
    struct Cas {
        std::int64_t eau, ciment; // kg
        int vitesse;
        std::int32_t couple;
    };
    const Cas cas[] = {
        {0, 0, 0, 0},      {50, 100, 0, 0},  // stopped: nothing
        {0, 0, 1, 20},     {0, 0, 2, 40},    // empty bowl
        {38, 0, 1, 35},                      // water only: 20 + 0.4 * 38 = 35.2
        {50, 100, 1, 80},  {50, 100, 2, 160}, // a good mix (ratio 0.5): R = 1
        {80, 100, 2, 184},                    // wetter: still R = 1
        {25, 100, 2, 240},                    // ratio 0.25: R = 2
        {0, 100, 1, 140},                     // dry cement: R = 3
        {0, 100, 2, 255},                     // 280, at the top of the input
    };
    for (const Cas& c : cas)
        EXPECT_EQ(b.m->Couple(c.eau * KG, c.ciment * KG, c.vitesse), c.couple)
            << c.eau << " kg d'eau, " << c.ciment << " kg de ciment, vitesse " << c.vitesse;
}

TEST(Malaxeur, BreakerTripsOnALastingOverloadAndWaitsForTheAcknowledgement)
{
    Banc b;
    // The hopper's 100 kg into the empty bowl, trap and vibrator: 0.5 s
    // for the trap... the cement runs from its first opening millisecond at
    // 25 kg/s, so the hopper is empty after 4 s.
    b.Met("A4", 1);
    b.Met("A5", 1);
    EXPECT_EQ(b.Jusqua("b4", 1), 4000);
    b.Met("A4", 0);
    b.Met("A5", 0);
    EXPECT_EQ(b.Jusqua("b5", 1), 500);
    EXPECT_EQ(b.m->CimentBol(), 100 * KG);

    // Large speed on dry cement: 255, above 200; the breaker trips after 2 s.
    b.Met("A3", 1);
    EXPECT_EQ(b.Lit("v"), 255);
    EXPECT_EQ(b.Jusqua("c3", 1), 2000);
    EXPECT_EQ(b.Lit("v"), 0);
    EXPECT_TRUE(b.m->EnDefaut());
    EXPECT_NE(b.m->Defaut().find("surcharge"), std::string::npos);
    // Acknowledged while the speed is still commanded: it stays tripped.
    b.Met("b7", 1);
    b.Met("b7", 0);
    EXPECT_EQ(b.Lit("c3"), 1);
    b.Met("A3", 0);
    b.m->Evolue(100);
    EXPECT_EQ(b.Lit("c3"), 1);
    b.Met("b7", 1);
    EXPECT_EQ(b.Lit("c3"), 0);
    EXPECT_FALSE(b.m->EnDefaut()) << b.m->Defaut();
    b.Met("b7", 0);

    // Small speed: 140, no trip however long.
    b.Met("A2", 1);
    EXPECT_EQ(b.Lit("v"), 140);
    b.m->Evolue(10'000);
    EXPECT_EQ(b.Lit("c3"), 0);
    // An overload shorter than 2 s does not trip: 1.999 s at large speed.
    b.Met("A2", 0);
    b.Met("A3", 1);
    b.m->Evolue(1999);
    b.Met("A3", 0);
    b.m->Evolue(1);
    b.Met("A3", 1);
    b.m->Evolue(1999);
    EXPECT_EQ(b.Lit("c3"), 0);
    b.Met("A3", 0);
    // Both speeds together trip it at once.
    b.Met("A2", 1);
    b.Met("A3", 1);
    EXPECT_EQ(b.Lit("c3"), 1);
    EXPECT_NE(b.m->Defaut().find("ensemble"), std::string::npos);
}

TEST(Malaxeur, WaterThenCementMixWithinTheBreakerAndPourIntoTheSkip)
{
    Banc b;
    // 52 L at 10 L/s; drained at 8 L/s until under the 2 L switch.
    b.Met("A0", 1);
    EXPECT_EQ(b.Jusqua("b3", 1), 5200);
    b.Met("A0", 0);
    b.Met("A1", 1);
    b.Met("A2", 1);
    EXPECT_EQ(b.Jusqua("b2", 0), 6251);
    b.Met("A1", 0);
    b.Met("A4", 1);
    b.Met("A5", 1);
    b.Jusqua("b4", 1);
    b.Met("A4", 0);
    b.Met("A5", 0);
    b.Jusqua("b5", 1);
    b.Met("A2", 0);
    b.Met("A3", 1);
    // 50.008 kg of water, 100 kg of cement (ratio 0.5: R = 1):
    // 40 + 0.8 * 150.008 = 160.
    EXPECT_EQ(b.Lit("v"), 160);
    b.m->Evolue(10'000);
    EXPECT_EQ(b.Lit("c3"), 0);
    b.Met("A3", 0);

    // Without the skip the concrete falls on the ground.
    Banc sol;
    sol.Met("A4", 1);
    sol.Jusqua("b4", 1);
    sol.Met("C5", 1);
    sol.m->Evolue(3000);
    EXPECT_NE(sol.m->Defaut().find("hors de la benne"), std::string::npos);

    // With it: past 60 degrees (2 s), 50 kg/s; full at 120 kg.
    b.Met("c0", 1);
    b.Met("C5", 1);
    EXPECT_EQ(b.Jusqua("c1", 1), 2000 + 120 * 1000 / 50);
    b.Met("C5", 0);
    b.Met("C6", 1);
    b.m->Evolue(3000);
    EXPECT_EQ(b.m->Angle(), 0);
    EXPECT_EQ(b.m->EauBol() + b.m->CimentBol(), 0); // the rest poured on the way back
    EXPECT_FALSE(b.m->EnDefaut()) << b.m->Defaut();
    EXPECT_EQ(b.m->Benne(), 150'008'000);
    // The operator takes the skip away: empty for the next one.
    b.Met("c0", 0);
    EXPECT_EQ(b.Lit("c1"), 0);
    EXPECT_EQ(b.m->Benne(), 0);
}

TEST(Malaxeur, EmergencyStopCutsEveryActuatorWhilePressed)
{
    Banc b;
    b.Met("A0", 1);
    b.m->Evolue(1000);
    b.Met("b1", 1);
    const std::int64_t eau = b.m->EauCuve();
    b.Met("A2", 1);
    b.m->Evolue(1000);
    EXPECT_EQ(b.m->EauCuve(), eau);
    EXPECT_EQ(b.Lit("v"), 0);
    EXPECT_NE(b.m->Defaut().find("arrêt d'urgence"), std::string::npos);
    b.Met("b1", 0);
    b.m->Evolue(1000);
    EXPECT_EQ(b.m->EauCuve(), eau + 10 * KG);
    EXPECT_EQ(b.Lit("v"), 20);
}
