// The transfer axis model, read from its bundled description file: the time
// a move reaches its target is the one its profile gives, to the
// millisecond, for absolute, relative and set-point moves, the origin
// search, and a move that runs into an end of travel.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Brochage.h"
#include "Moteur.h"
#include "Programme.h"
#include "machines/Couplage.h"
#include "machines/Machine.h"
#include "machines/pieces/AxeTransfert.h"

using namespace moteur;

namespace {

Signal Logique(const char* label, Signal::Genre g, std::uint16_t port, std::uint8_t masque)
{
    Signal s;
    s.genre = g;
    s.label = label;
    s.port = port;
    s.masque = masque;
    return s;
}

// The signals of the factory part "Axe de transfert", as BrochageDe gives them.
Brochage BrochageAxe()
{
    using G = Signal::Genre;
    Brochage b;
    b.signaux = {Logique("dcy", G::EntreeLogique, 0, 1),    Logique("aru", G::EntreeLogique, 0, 2),
                 Logique("ori", G::EntreeLogique, 0, 4),    Logique("fca", G::EntreeLogique, 0, 8),
                 Logique("fcr", G::EntreeLogique, 0, 16),   Logique("pp", G::EntreeLogique, 0, 32),
                 Logique("PINCE", G::SortieLogique, 1, 1),  Logique("PERC", G::SortieLogique, 1, 2),
                 Logique("EJECT", G::SortieLogique, 1, 4),  Logique("VOY", G::SortieLogique, 1, 8),
                 Logique("pot", G::EntreeAnalogique, CANAL_UNIQUE, 0)};
    return b;
}

std::string Description()
{
    std::ifstream in(std::string(VELDRA_DATA) + "/machines/axe-de-transfert.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Commande Fonction(int code, std::int32_t valeur, std::uint8_t source = 0)
{
    Commande c;
    c.ordre.genre = Ordre::Genre::Fonction;
    c.ordre.indice = static_cast<std::uint16_t>(code);
    c.ordre.valeur = valeur;
    c.ordre.source = source;
    return c;
}

Commande Origine() // ORG=ori: port 0, mask 4
{
    Commande c = Fonction(9, 0);
    c.ordre.masqueVariable = 4;
    return c;
}

Commande Consigne(double mm) // as the generator writes CONS=mm
{
    Commande c;
    c.ordre.genre = Ordre::Genre::Consigne;
    c.ordre.valeur = static_cast<std::int32_t>(static_cast<float>(mm) / 52.7787f * 33.2f * 2000.0f);
    return c;
}

struct Banc {
    Brochage brochage = BrochageAxe();
    std::unique_ptr<Machine> machine;
    AxeTransfert* axe = nullptr;

    Banc()
    {
        ErreurMachine e;
        machine = Machine::Lit(Description(), brochage, e);
        EXPECT_NE(machine, nullptr) << e.ligne << " " << e.message;
        if (machine)
            axe = dynamic_cast<AxeTransfert*>(machine->Cherche("axe"));
        EXPECT_NE(axe, nullptr);
    }
    bool Capteur(const char* label) { return machine->SignalDe(label).signal->Effective() != 0; }
    void Regle(const char* label, std::int32_t v)
    {
        machine->SignalDe(label).signal->valeur = v;
        axe->EntreesLues();
    }
    // Steps a millisecond at a time, as the coupling does while the axis
    // moves, until it is free; the time it took.
    Temps JusquAuRepos(Temps limite = 60'000)
    {
        const Temps debut = axe->Horloge();
        while (axe->Occupe() && axe->Horloge() - debut < limite)
            axe->Evolue(1);
        return axe->Horloge() - debut;
    }
};

} // namespace

TEST(Axe, MovesReachTheirTargetWhenTheProfileSays)
{
    // Defaults: 100 steps/mm, 10 000 steps/s, 20 000 steps/s^2 both ways;
    // the counter starts at 0 where the carriage stands (150 mm from fcr).
    struct Cas {
        const char* nom;
        std::vector<Commande> commandes;
        Temps duree;   // ms, to the first millisecond at or after the exact end
        double arrivee; // counter, steps
    };
    const Cas cas[] = {
        // 0.5 s up to speed (2 500 steps), 1.5 s at it, 0.5 s down.
        {"ABS=20000", {Fonction(4, 20000)}, 2500, 20000},
        // Too short to reach the speed: peak sqrt(20 000 * 2 000) steps/s,
        // twice peak/acceleration = 632.46 ms.
        {"AVA=2000", {Fonction(5, 2000)}, 633, 2000},
        // REC=5000 is written as AVA of -5000: exactly up to speed and down.
        {"REC=5000", {Fonction(5, -5000)}, 1000, -5000},
        // Settings first, from their memory-free constants: 1 s up, 2 s at
        // speed, 1 s down.
        {"VIT, ACC, DEC then ABS", {Fonction(0, 1000), Fonction(1, 1000), Fonction(2, 1000), Fonction(4, 3000)}, 4000, 3000},
        // Deceleration slower than acceleration: 0.5 s up (2 500 steps),
        // 2 s down (10 000 steps), 0.75 s at speed between.
        {"DEC=1388 then ABS=20000", {Fonction(2, 5000), Fonction(4, 20000)}, 3250, 20000},
        // 182.5 mm as the set-point record carries it, in encoder counts
        // through the pinion: 18 250 steps; 1.825 s at speed in all.
        {"CONS=182.5", {Consigne(182.5)}, 2325, 18250},
        // A dwell between two moves: 633 + 300 + 633.
        {"AVA, TEM=12C, REC", {Fonction(5, 2000), Fonction(7, 0x12C), Fonction(5, -2000)}, 1566, 0},
    };
    for (const Cas& c : cas) {
        Banc b;
        ASSERT_NE(b.axe, nullptr);
        for (const Commande& k : c.commandes)
            b.axe->Commande(k);
        EXPECT_EQ(b.JusquAuRepos(), c.duree) << c.nom;
        EXPECT_NEAR(b.axe->Compteur(), c.arrivee, 1e-6) << c.nom;
        EXPECT_EQ(b.axe->VitesseActuelle(), 0) << c.nom;
        EXPECT_FALSE(b.axe->EnDefaut()) << c.nom << ": " << b.axe->Defaut();
    }
}

TEST(Axe, SteppingInOneStretchOrByMillisecondsGivesTheSameState)
{
    Banc a, b;
    a.axe->Commande(Fonction(4, 20000));
    b.axe->Commande(Fonction(4, 20000));
    for (int i = 0; i < 777; ++i)
        a.axe->Evolue(1);
    b.axe->Evolue(700);
    b.axe->Evolue(77);
    EXPECT_EQ(a.axe->Compteur(), b.axe->Compteur());
    EXPECT_EQ(a.axe->VitesseActuelle(), b.axe->VitesseActuelle());
    // 0.5 s up to speed, then 0.277 s at 10 000 steps/s.
    EXPECT_NEAR(a.axe->Compteur(), 2500 + 2770, 1e-6);
}

TEST(Axe, OriginSearchLatchesTheCounterOnTheSensorEdgeAndStopsOnIt)
{
    Banc b;
    EXPECT_FALSE(b.Capteur("ori"));
    b.axe->Commande(Origine());
    // Back from 150 mm to the sensor edge at 40 mm (11 000 steps): 0.5 s up
    // to speed, then 0.85 s at it. The sensor is seen at 1 350 ms.
    while (!b.Capteur("ori"))
        b.axe->Evolue(1);
    EXPECT_EQ(b.axe->Horloge(), 1350);
    EXPECT_TRUE(b.axe->OrigineFaite());
    EXPECT_NEAR(b.axe->Compteur(), 0, 1e-6);
    // It stops 2 500 steps past the edge, comes back and stops on it: 0.5 s
    // to stop, then sqrt(2 500 / 20 000) * 2 s back.
    EXPECT_EQ(b.JusquAuRepos(), 2558 - 1350);
    EXPECT_NEAR(b.axe->Compteur(), 0, 1e-6);
    EXPECT_NEAR(b.axe->Physique(), 4000, 1e-6);
    EXPECT_TRUE(b.Capteur("ori"));
    EXPECT_FALSE(b.Capteur("fcr"));

    // Started on the sensor, the search first moves off it, forward.
    b.axe->Commande(Origine());
    b.JusquAuRepos();
    EXPECT_FALSE(b.axe->EnDefaut()) << b.axe->Defaut();
    EXPECT_NEAR(b.axe->Compteur(), 0, 1e-6);
    EXPECT_NEAR(b.axe->Physique(), 4000, 1e-6);

    // Named constants reach their station from the origin.
    b.axe->Commande(Consigne(320));
    b.JusquAuRepos();
    EXPECT_NEAR(b.axe->Compteur(), 32000, 1e-6);
}

TEST(Axe, RunningIntoAnEndOfTravelStopsTheAxisInFault)
{
    Banc b;
    // ABS=30000 from 150 mm would end at 450 mm; fca is at 400 mm, reached
    // 0.5 s + 22 500 / 10 000 s after the start.
    b.axe->Commande(Fonction(4, 30000));
    b.axe->Commande(Fonction(5, 100)); // queued behind: dropped by the stop
    while (!b.Capteur("fca") && b.axe->Horloge() < 10'000)
        b.axe->Evolue(1);
    EXPECT_EQ(b.axe->Horloge(), 2750);
    EXPECT_FALSE(b.axe->Occupe());
    EXPECT_EQ(b.axe->VitesseActuelle(), 0);
    EXPECT_TRUE(b.axe->EnDefaut());
    EXPECT_NE(b.axe->Defaut().find("fin de course avant"), std::string::npos);
    const double butee = b.axe->Physique();
    EXPECT_GE(butee, 40000);
    b.axe->Evolue(100);
    EXPECT_EQ(b.axe->Physique(), butee);

    // Further forward is refused; backward leaves the switch and clears the fault.
    b.axe->Commande(Fonction(5, 500));
    b.JusquAuRepos();
    EXPECT_EQ(b.axe->Physique(), butee);
    EXPECT_TRUE(b.axe->EnDefaut());
    b.axe->Commande(Fonction(5, -1000));
    b.JusquAuRepos();
    EXPECT_NEAR(b.axe->Physique(), butee - 1000, 1e-6);
    EXPECT_FALSE(b.Capteur("fca"));
    EXPECT_FALSE(b.axe->EnDefaut()) << b.axe->Defaut();

    // Backward into fcr likewise.
    Banc r;
    r.axe->Commande(Fonction(5, -20000));
    r.JusquAuRepos();
    EXPECT_TRUE(r.Capteur("fcr"));
    EXPECT_NE(r.axe->Defaut().find("fin de course arrière"), std::string::npos);
}

TEST(Axe, EmergencyStopHaltsTheAxisAndIgnoresFunctionsUntilReleased)
{
    Banc b;
    b.axe->Commande(Fonction(4, 20000));
    b.axe->Evolue(1000);
    b.Regle("aru", 1);
    const double la = b.axe->Compteur();
    EXPECT_FALSE(b.axe->Occupe());
    EXPECT_NE(b.axe->Defaut().find("arrêt d'urgence"), std::string::npos);
    b.axe->Commande(Fonction(4, 0));
    b.axe->Evolue(500);
    EXPECT_EQ(b.axe->Compteur(), la);
    b.Regle("aru", 0);
    EXPECT_FALSE(b.axe->EnDefaut());
    b.axe->Commande(Fonction(4, 0));
    b.JusquAuRepos();
    EXPECT_NEAR(b.axe->Compteur(), 0, 1e-6);
}

TEST(Axe, StationsLoadDrillAndEjectThePiece)
{
    Banc b;
    b.axe->Commande(Origine());
    b.axe->Commande(Consigne(40));
    b.JusquAuRepos();
    // The loader needs 1 s with the carriage waiting, clamp open.
    EXPECT_FALSE(b.Capteur("pp"));
    b.axe->Evolue(999);
    EXPECT_FALSE(b.Capteur("pp"));
    b.axe->Evolue(1);
    EXPECT_TRUE(b.Capteur("pp"));

    // Leaving with the clamp open loses the piece.
    Banc perdu;
    perdu.axe->Commande(Origine());
    perdu.axe->Commande(Consigne(40));
    perdu.JusquAuRepos();
    perdu.axe->Evolue(1000);
    perdu.axe->Commande(Consigne(182.5));
    perdu.axe->Evolue(10);
    EXPECT_FALSE(perdu.Capteur("pp"));
    EXPECT_NE(perdu.axe->Defaut().find("pièce tombée"), std::string::npos);

    // Clamp, carry, drill 2 s, carry, open, eject.
    b.Regle("PINCE", 1);
    b.axe->Evolue(200);
    b.axe->Commande(Consigne(182.5));
    b.JusquAuRepos();
    b.Regle("PERC", 1);
    b.axe->Evolue(2000);
    EXPECT_EQ(b.axe->PiecesPercees(), 1);
    b.Regle("PERC", 0);
    b.axe->Commande(Consigne(320));
    b.JusquAuRepos();
    b.Regle("PINCE", 0);
    b.axe->Evolue(200);
    b.Regle("EJECT", 1);
    b.axe->Evolue(500);
    EXPECT_FALSE(b.Capteur("pp"));
    EXPECT_EQ(b.axe->PiecesEvacuees(), 1);
    EXPECT_FALSE(b.axe->EnDefaut()) << b.axe->Defaut();

    // Moving with the ejector out is a collision.
    b.axe->Commande(Consigne(40));
    b.axe->Evolue(5);
    EXPECT_NE(b.axe->Defaut().find("collision"), std::string::npos);
    EXPECT_FALSE(b.axe->Occupe());
}

TEST(Axe, CopiesWritePositionAndSpeedIntoTheProgramsWordsEveryMillisecond)
{
    // Step 0 waits for w1=B6 (182 mm) and w2=0 (stopped), then step 1
    // (which waits for w1=0).
    const char* texte = "E00IA00R00001E01A01R01000Z\nNR=02\nW01000B6FW0200000FRZ\nW0100000FRZ\n"
                        "NA=02\nZ\nZ\nNC=00\nM00W03B00Z\n";
    Programme p;
    ErreurLecture err;
    ASSERT_TRUE(LitProgramme(texte, p, err)) << TexteErreur(err);
    Moteur m(std::move(p));
    m.Stabilise();
    Banc b;
    b.axe->LitMoteur(m);
    // LPO2=W1 (mm), LVI=W2 (steps/s), then ABS=18250: 2 325 ms.
    Commande lpo = Fonction(10, 1, 2);
    lpo.ordre.nature = 2;
    Commande lvi = Fonction(11, 2, 0);
    lvi.ordre.nature = 2;
    for (const Commande& c : {lpo, lvi, Fonction(4, 18250)})
        b.axe->Commande(c);
    Temps arrivee = -1;
    for (Temps t = 1; t <= 3000 && arrivee < 0; ++t) {
        b.axe->LitMoteur(m);
        b.axe->Evolue(1);
        b.axe->EcritMoteur(m);
        m.Avance(t);
        if (t == 1000) {
            // 2 500 + 5 000 steps at 10 000 steps/s.
            EXPECT_EQ(m.LitMot(1), 75);
            EXPECT_EQ(m.LitMot(2), 10000);
        }
        if (m.Active(1))
            arrivee = t;
    }
    EXPECT_EQ(arrivee, 2325) << "w1=" << m.LitMot(1) << " w2=" << m.LitMot(2);
    EXPECT_EQ(m.LitMot(1), 0xB6);

    // Behind the origin, the copy is negative: two's complement, rounded down.
    b.axe->Commande(Fonction(4, -50));
    while (b.axe->Occupe()) {
        b.axe->Evolue(1);
        b.axe->EcritMoteur(m);
    }
    EXPECT_EQ(m.LitMot(1), 0xFFFF);
    // A memory the program does not read as a word gets the low byte.
    Commande ler = Fonction(13, 5, 0);
    ler.ordre.nature = 2;
    b.axe->Commande(ler);
    b.axe->Commande(Fonction(4, 20000));
    b.axe->Evolue(100);
    b.axe->EcritMoteur(m);
    // 100 ms into a short move: speed 2 000 steps/s, gain 50: 40 steps.
    EXPECT_EQ(m.LitOctet(5), 40);
}

TEST(Axe, InARunTheCopiesReachTheProgramThroughTheCoupling)
{
    // The same chart, its first step now sending LPO2=W1, LVI=W2 and
    // ABS=18250 itself: the coupling hands the functions to the card, lets it
    // read and write the program's memory, and the chart moves on the copies
    // at the millisecond the move ends.
    const char* texte = "E00IA00R00001E01A01R01000Z\nNR=02\nW01000B6FW0200000FRZ\nW0100000FRZ\n"
                        "NA=02\nF0A2201F0B0202F040474AZ\nZ\nNC=00\nM00W03B00Z\n";
    Programme p;
    ErreurLecture err;
    ASSERT_TRUE(LitProgramme(texte, p, err)) << TexteErreur(err);
    Moteur m(std::move(p));
    m.Stabilise();
    ErreurMachine e;
    const Brochage brochage = BrochageAxe();
    std::unique_ptr<Machine> machine = Machine::Lit(Description(), brochage, e);
    ASSERT_NE(machine, nullptr) << e.ligne << " " << e.message;
    Couplage c(m, std::move(machine), brochage);
    c.Avance(1000);
    EXPECT_EQ(m.LitMot(1), 75);
    EXPECT_EQ(m.LitMot(2), 10000);
    c.Avance(2324);
    EXPECT_FALSE(m.Active(1)) << "w1=" << m.LitMot(1) << " w2=" << m.LitMot(2);
    c.Avance(2325);
    EXPECT_TRUE(m.Active(1)) << "w1=" << m.LitMot(1) << " w2=" << m.LitMot(2);
    EXPECT_EQ(m.LitMot(1), 0xB6);
}

TEST(Axe, FunctionsBeyondTheCardsCapacityAreRefusedAndSaidSo)
{
    Banc b;
    // One dwell runs, a thousand wait: the next is refused.
    for (int i = 0; i < 1001; ++i)
        b.axe->Commande(Fonction(7, 1));
    EXPECT_FALSE(b.axe->EnDefaut());
    b.axe->Commande(Fonction(7, 1));
    EXPECT_NE(b.axe->Defaut().find("file des fonctions pleine"), std::string::npos);
    EXPECT_EQ(b.JusquAuRepos(), 1001);
}
