// veldra-cli simulate, run as a process: the bundled examples driven by the
// scenarios in scenarios/, compared with golden files (VELDRA_MAJ_GOLDEN=1
// rewrites them after a deliberate change), then small charts for timers,
// transient situations and each exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "EditeurSimule.h"
#include "FixturesPop.h"
#include "Grafcet.h"
#include "io/EcritureSure.h"

namespace fs = std::filesystem;

namespace {

std::string LitTexte(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Resultat {
    int statut = -1;
    std::string sortie;
    std::string erreurs;
};

// Runs veldra-cli with the bundled data directory, card 0 and the part
// `pop`, then the arguments.
Resultat Lance(const fixtures::Dossier& d, const std::string& commande, const std::string& pop,
               const std::vector<std::string>& args)
{
    std::string ligne = std::string(VELDRA_CLI) + " " + commande + " --data '" VELDRA_DONNEES "' --card 0 --pop "
                        + pop;
    for (const auto& a : args)
        ligne += " '" + a + "'";
    ligne += " >" + (d / "stdout").string() + " 2>" + (d / "stderr").string() + " </dev/null";
    const int brut = std::system(ligne.c_str());
    Resultat r;
    r.statut = WIFEXITED(brut) ? WEXITSTATUS(brut) : -1;
    r.sortie = LitTexte(d / "stdout");
    r.erreurs = LitTexte(d / "stderr");
    return r;
}

std::string Exemple(const char* nom) { return std::string(VELDRA_DATA) + "/examples/" + nom; }
std::string Scenario(const char* nom) { return std::string(VELDRA_SCENARIOS) + "/" + nom; }

struct Cas {
    const char* nom;
    const char* diagramme;
    const char* pop;
    const char* scenario;
    std::vector<std::string> options;
};

// aller-retour: the carriage's cycle, as the README shows it. complet: the
// macro-step and its expansion, both OR branches, the AND divergence with its
// 20 s timer firing at 28.125, the {e12} condition dropping S2 while step 30
// stays active. complet-fugaces: one input change crossing four transient
// situations. The options' goldens: the scenario's inputs, the transitions
// fired and the memory M1=5 set in step 40 (complet), the person's presses
// between the sensors (chariot).
const Cas cas[] = {
    {"aller-retour", "aller-retour.gra", "Chariot", "aller-retour.txt", {}},
    {"aller-retour-fugaces", "aller-retour.gra", "Chariot", "aller-retour-fugaces.txt", {"--fugaces"}},
    {"complet", "complet.gra", "Simulation", "complet.txt", {}},
    {"complet-autre-branche", "complet.gra", "Simulation", "complet-autre-branche.txt", {}},
    {"complet-fugaces", "complet.gra", "Simulation", "complet-fugaces.txt", {"--fugaces"}},
    {"complet-options", "complet.gra", "Simulation", "complet-autre-branche.txt",
     {"--entrees", "--transitions", "--memoires"}},
    {"complet-fugaces-options", "complet.gra", "Simulation", "complet-fugaces.txt",
     {"--fugaces", "--transitions", "--memoires"}},
    {"chariot-machine-options", "chariot.gra", "Chariot", "machine-chariot.txt",
     {"--machine", "--fugaces", "--entrees", "--transitions"}},
};

class Simulate : public ::testing::TestWithParam<Cas> {};

TEST_P(Simulate, SituationLinesMatchTheGoldenFile)
{
    const Cas& c = GetParam();
    fixtures::Dossier d(std::string("veldra-simulate-") + c.nom);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--scenario", Scenario(c.scenario), Exemple(c.diagramme)});
    const Resultat r = Lance(d, "simulate", c.pop, args);
    const std::string resultat = "statut " + std::to_string(r.statut) + "\n--- sortie\n" + r.sortie
                                 + "--- erreurs\n" + r.erreurs;

    const fs::path golden = fs::path(VELDRA_GOLDEN) / "simulate" / (std::string(c.nom) + ".txt");
    if (std::getenv("VELDRA_MAJ_GOLDEN")) {
        fs::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary) << resultat;
        GTEST_SKIP() << "golden file rewritten: " << golden;
    }
    EXPECT_EQ(resultat, LitTexte(golden));
}

INSTANTIATE_TEST_SUITE_P(Examples, Simulate, ::testing::ValuesIn(cas), [](const auto& info) {
    std::string n = info.param.nom;
    for (char& ch : n)
        if (ch == '-')
            ch = '_';
    return n;
});


class SimulateCycle : public ::testing::Test {
protected:
    std::string Diagramme(const char* r0, const char* r1, const char* actions)
    {
        Grafcet g;
        DessineCycle(g, r0, r1, actions);
        const std::string gra = (d / "cycle.gra").string();
        EXPECT_TRUE(EcritureSure(gra, [&g](FILE* f) { return g.EFichier(f); }));
        return gra;
    }
    std::string Fichier(const char* nom, const std::string& texte)
    {
        std::ofstream(d / nom, std::ios::binary) << texte;
        return (d / nom).string();
    }
    Resultat Simule(const std::vector<std::string>& args) { return Lance(d, "simulate", "Simulation", args); }
    // A file of that size that holds nothing (sparse: it costs no disk).
    std::string Creux(const char* nom, std::uintmax_t taille)
    {
        std::ofstream(d / nom, std::ios::binary).flush();
        fs::resize_file(d / nom, taille);
        return (d / nom).string();
    }

    fixtures::Dossier d{"veldra-simulate-cycle"};
};

TEST_F(SimulateCycle, TimerFiresAtItsExactMillisecondBetweenEvents)
{
    const std::string gra = Diagramme("e1", "t/x20/2", "S1|");
    // Step 20 is entered at 0.123; its 2 s timer takes it back to 10 at
    // 2.123, between two events.
    const Resultat r = Simule({"--scenario", Fichier("s.txt", "0.123 e1=1\n1 e1=0\n7 fin\n"), gra});
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_EQ(r.sortie, "0.000\t10\t-\n0.123\t20\tS1\n2.123\t10\t-\n");
    EXPECT_EQ(r.erreurs, "");

    // e1 still set at 2.123: 10 goes on to 20 at once. The stable situation
    // is unchanged, so only --fugaces shows the step back; S1 does not drop
    // in it, continuous outputs changing only in stable situations. The run
    // ends at the last event (3 s), before the timer's next expiry at 4.123.
    const std::string s2 = Fichier("s2.txt", "0.123 e1=1\n3 e1=0\n");
    const Resultat f = Simule({"--scenario", s2, gra});
    EXPECT_EQ(f.statut, 0) << f.erreurs;
    EXPECT_EQ(f.sortie, "0.000\t10\t-\n0.123\t20\tS1\n");
    const Resultat g = Simule({"--fugaces", "--scenario", s2, gra});
    EXPECT_EQ(g.statut, 0) << g.erreurs;
    EXPECT_EQ(g.sortie, "0.000\t10\t-\n0.123\t20\tS1\n~2.123\t10\tS1\n2.123\t20\tS1\n");
}

TEST_F(SimulateCycle, WithoutScenarioTheRunIsTimeZero)
{
    const std::string gra = Diagramme("e1", "e2", "S1|");
    const Resultat r = Simule({gra});
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_EQ(r.sortie, "0.000\t10\t-\n");
    // A scenario that only ends the run, later, changes nothing else.
    const Resultat fin = Simule({"--scenario", Fichier("fin.txt", "\xEF\xBB\xBF# rien\r\n12.5 fin\r\n"), gra});
    EXPECT_EQ(fin.statut, 0) << fin.erreurs;
    EXPECT_EQ(fin.sortie, "0.000\t10\t-\n");
}

TEST_F(SimulateCycle, EventsOfOneTimeAreAppliedTogether)
{
    // e1 and e2 at the same instant: e1.not-e2 never holds, nothing moves.
    // Applied one at a time, the chart would go to 20 and back.
    const std::string gra = Diagramme("e1.\xAF" "e2", "e2", "S1|");
    const Resultat ensemble = Simule({"--fugaces", "--scenario", Fichier("a.txt", "1 e1=1\n1 e2=1\n"), gra});
    EXPECT_EQ(ensemble.sortie, "0.000\t10\t-\n");
    const Resultat apart = Simule({"--scenario", Fichier("b.txt", "1 e1=1\n1.001 e2=1\n"), gra});
    EXPECT_EQ(apart.sortie, "0.000\t10\t-\n1.000\t20\tS1\n1.001\t10\t-\n");
}

TEST_F(SimulateCycle, EachExitStatusWithItsMessage)
{
    const std::string gra = Diagramme("e1", "e2", "S1|");
    struct Cas {
        const char* nom;
        std::vector<std::string> args;
        int statut;
        std::string message; // expected in stderr
    };
    const Cas cas[] = {
        {"option inconnue", {"--frobnique", gra}, 2, "veldra-cli: option inconnue « --frobnique »\n"},
        {"valeur d'option manquante", {gra, "--scenario"}, 2, "veldra-cli: l'option --scenario attend une valeur\n"},
        {"pas de diagramme", {"--fugaces"}, 2, "usage : veldra-cli simulate"},
        {"carte invalide", {"--card", "x", gra}, 2, "numéro de carte invalide « x »"},
        {"scénario absent", {"--scenario", (d / "absent.txt").string(), gra}, 2, "absent.txt : "},
        {"scénario dossier", {"--scenario", d.chemin.string(), gra}, 2, d.chemin.string() + " : "},
        {"diagramme absent", {(d / "absent.gra").string()}, 2, "absent.gra : "},
        // Never read without a bound: a device, a file past the limit.
        {"scénario périphérique", {"--scenario", "/dev/zero", gra}, 2, "/dev/zero : ce n'est pas un fichier ordinaire\n"},
        {"scénario trop grand", {"--scenario", Creux("grand.txt", 16 * 1024 * 1024 + 1), gra}, 2,
         "grand.txt : scénario trop grand (16 Mo au plus)\n"},
        {"ligne illisible",
         {"--scenario", Fichier("l.txt", "# essai\n1 e1=1\n2 e2\n"), gra}, 3,
         "veldra-cli: " + (d / "l.txt").string()
             + " : ligne 3 : « = » manquant : NOM=VALEUR ou « fin » est attendu après le temps, pas « e2 »\n"},
        {"temps décroissant", {"--scenario", Fichier("t.txt", "2 e1=1\n1 e1=0\n"), gra}, 3,
         "ligne 2 : temps 1.000 s antérieur"},
        {"entrée inconnue", {"--scenario", Fichier("n.txt", "1 e1=1\n\n2 zz=1\n"), gra}, 3,
         "ligne 3 : « zz » n'est pas un signal de la partie opérative « Simulation »\n"},
        {"majuscules", {"--scenario", Fichier("m.txt", "1 E1=1\n"), gra}, 3,
         "ligne 1 : « E1 » n'est pas un signal de la partie opérative « Simulation » (entrée « e1 » ? les "
         "majuscules comptent)\n"},
        {"sortie", {"--scenario", Fichier("s.txt", "1 S1=1\n"), gra}, 3,
         "ligne 1 : « S1 » est une sortie de la partie opérative"},
        {"valeur logique", {"--scenario", Fichier("v.txt", "1 e1=1\n2 e1=2\n"), gra}, 3,
         "ligne 2 : valeur 2 pour l'entrée logique « e1 » : 0 ou 1 attendu\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Resultat r = Simule(c.args);
        EXPECT_EQ(r.statut, c.statut);
        EXPECT_NE(r.erreurs.find(c.message), std::string::npos) << r.erreurs;
        // Refused before anything runs: no situation line, one message line.
        EXPECT_EQ(r.sortie, "");
        if (c.statut == 3 || std::string(c.nom) != "pas de diagramme") {
            EXPECT_EQ(std::count(r.erreurs.begin(), r.erreurs.end(), '\n'), 1) << r.erreurs;
        }
    }
}

TEST_F(SimulateCycle, FailedGenerationPrintsWhatGeneratePrints)
{
    const std::string gra = Diagramme("e1.zz", "e2", "S1|QQ|");
    const Resultat s = Simule({"--scenario", Fichier("s.txt", "1 e1=1\n"), gra});
    const Resultat g = Lance(d, "generate", "Simulation", {gra});
    EXPECT_EQ(s.statut, 1);
    EXPECT_EQ(g.statut, 1);
    EXPECT_EQ(s.sortie, "");
    EXPECT_EQ(s.erreurs, g.erreurs);
    EXPECT_NE(s.erreurs.find("Erreurs! Réceptivité non définie!"), std::string::npos) << s.erreurs;
}

TEST_F(SimulateCycle, AnEvolutionThatNeverStabilisesStopsTheRun)
{
    // Both receptivities hold once e1 is set: 10 and 20 take turns forever.
    const std::string gra = Diagramme("e1", "e1", "S1|");
    const Resultat r = Simule({"--scenario", Fichier("s.txt", "0.5 e2=1\n1.25 e1=1\n9 fin\n"), gra});
    EXPECT_EQ(r.statut, 4);
    EXPECT_EQ(r.sortie, "0.000\t10\t-\n"); // what came before is kept
    EXPECT_EQ(r.erreurs.rfind("veldra-cli: à 1.250 s : ", 0), 0u) << r.erreurs;
    EXPECT_NE(r.erreurs.find("10"), std::string::npos) << r.erreurs;
    EXPECT_NE(r.erreurs.find("20"), std::string::npos) << r.erreurs;
    EXPECT_EQ(std::count(r.erreurs.begin(), r.erreurs.end(), '\n'), 1) << r.erreurs;
}

// ---- one instant, every source: inputs, sensors and timers seen together

TEST_F(SimulateCycle, SmallChartsWithTheirExpectedTraces)
{
    // Charts over an OR divergence under step 2 (1 -r0-> 2, r1 -> 3 -r3->
    // or r2 -> 4 -r4->, both into 5 -r5-> 1), each worked out by hand.
    struct Cas {
        const char* nom;
        std::array<const char*, 6> receptivites;
        std::array<const char*, 5> actions;
        const char* scenario;
        std::vector<std::string> options;
        const char* trace;
    };
    const Cas cas[] = {
        // e2 comes at 3.000, exactly when t/x2/2 runs out: both fire.
        {"minuterie et entrée au même instant", {"e1", "t/x2/2", "e2", "e3", "e3", "e4"}, {"", "S1|", "S2|", "S3|", ""},
         "1 e1=1\n3 e2=1\n4 fin\n", {}, "0.000\t1\t-\n1.000\t2\tS1\n3.000\t3,4\tS2,S3\n"},
        // The same at another millisecond: the timer alone fires.
        {"minuterie seule", {"e1", "t/x2/2", "e2", "e3", "e3", "e4"}, {"", "S1|", "S2|", "S3|", ""},
         "1 e1=1\n3.001 e2=1\n4 fin\n", {}, "0.000\t1\t-\n1.000\t2\tS1\n3.000\t3\tS2\n"},
        // A stored action of a transient step shows on its ~ line; the
        // continuous S1 of step 1 stays held there.
        {"action mémorisée dans une étape fugace", {"e1", "e2", "e3", "e4", "e4", "e5"}, {"S1|", "S2=1|", "", "", ""},
         "1 e1=1\n1 e2=1\n2 fin\n", {"--fugaces"}, "0.000\t1\tS1\n~1.000\t2\tS1,S2\n1.000\t3\tS2\n"},
        // A start-up situation that is itself transient gets its ~ line.
        {"situation de départ fugace", {"\xAF" "e1", "e2", "e3", "e4", "e4", "e5"}, {"S1=1|", "S2|", "", "", ""},
         "1 fin\n", {"--fugaces"}, "~0.000\t1\tS1\n0.000\t2\tS1,S2\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Grafcet g;
        DessineDivergenceOu(g, c.receptivites, c.actions);
        const std::string gra = (d / "divergence.gra").string();
        ASSERT_TRUE(EcritureSure(gra, [&g](FILE* f) { return g.EFichier(f); }));
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--scenario", Fichier("s.txt", c.scenario), gra});
        const Resultat r = Simule(args);
        EXPECT_EQ(r.statut, 0) << r.erreurs;
        EXPECT_EQ(r.sortie, c.trace);
    }
}

// A run that would last for months stops at its bounds (a day of simulated
// time, ten million lines by default), says so and exits with 7.
TEST_F(SimulateCycle, AFarEndingRunStopsAtItsBoundsAndSaysSo)
{
    const std::string clignotant = Diagramme("t/x10/1", "t/x20/1", "S1|");
    const std::string loin = Fichier("loin.txt", "315360000 fin\n"); // ten years
    struct Cas {
        const char* nom;
        std::vector<std::string> options;
        std::size_t lignes;
        const char* derniere;
        const char* message;
    };
    const Cas cas[] = {
        {"une journée", {}, 86401, "86400.000\t10\t-",
         "veldra-cli: à 86400.000 s : la simulation atteint sa durée maximale (86400.000 s) et s'arrête là "
         "(--duree-max SECONDES la change)\n"},
        {"durée choisie", {"--duree-max", "10.5"}, 11, "10.000\t10\t-",
         "veldra-cli: à 10.500 s : la simulation atteint sa durée maximale (10.500 s)"},
        {"lignes choisies", {"--lignes-max", "5"}, 5, "4.000\t10\t-",
         "veldra-cli: à 5.000 s : la trace atteint 5 lignes, le nombre maximal ; la simulation s'arrête là "
         "(--lignes-max N le change)\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--scenario", loin, clignotant});
        const Resultat r = Simule(args);
        EXPECT_EQ(r.statut, 7);
        EXPECT_EQ(static_cast<std::size_t>(std::count(r.sortie.begin(), r.sortie.end(), '\n')), c.lignes);
        EXPECT_TRUE(r.sortie.size() > 20 && r.sortie.substr(r.sortie.rfind('\n', r.sortie.size() - 2) + 1)
                                               == std::string(c.derniere) + "\n")
            << r.sortie.substr(r.sortie.size() > 100 ? r.sortie.size() - 100 : 0);
        EXPECT_EQ(r.erreurs.rfind(c.message, 0), 0u) << r.erreurs;
    }
    for (const char* mauvais : {"--duree-max=0", "--lignes-max=-1"}) {
        const std::string option(mauvais);
        const auto egal = option.find('=');
        const Resultat r = Simule({option.substr(0, egal), option.substr(egal + 1), clignotant});
        EXPECT_EQ(r.statut, 2) << mauvais;
        EXPECT_NE(r.erreurs.find("invalide"), std::string::npos) << r.erreurs;
    }
}

// ---- --machine: the bound machine gives the sensors

class SimulateMachine : public SimulateCycle {
protected:
    Resultat Chariot(const std::vector<std::string>& args)
    {
        std::vector<std::string> a = args;
        a.push_back(Exemple("aller-retour.gra"));
        return Lance(d, "simulate", "Chariot", a);
    }
};

TEST_F(SimulateMachine, TheCartClosesTheLoopToTheMillisecond)
{
    const std::string s = Fichier("s.txt", "1 dcy=1\n1.5 dcy=0\n12 fin\n");
    const Resultat r = Chariot({"--machine", "--scenario", s});
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_EQ(r.sortie, "0.000\tcapteur a0=1\n0.000\t1\t-\n1.000\t2\tAVANCE\n1.001\tcapteur a0=0\n"
                        "5.000\tcapteur a1=1\n5.000\t3\tRECULE\n5.001\tcapteur a1=0\n9.000\tcapteur a0=1\n"
                        "9.000\t1\t-\n");
    EXPECT_EQ(r.erreurs, "");
    // The same scenario, the same trace; the machine named by its file too.
    EXPECT_EQ(Chariot({"--machine", "--scenario", s}).sortie, r.sortie);
    const std::string fichier = std::string(VELDRA_DATA) + "/machines/chariot.txt";
    EXPECT_EQ(Chariot({"--scenario", s, "--machine", fichier}).sortie, r.sortie);
    EXPECT_EQ(Chariot({"--machine=" + fichier, "--scenario", s}).sortie, r.sortie);
}

TEST_F(SimulateMachine, ASensorThatChangesWhenATimerRunsOutIsSeenWithIt)
{
    // The watchdog t/x2/4.not a1 runs out at 5.000, the very millisecond the
    // cart reaches a1: a1 holds it back, the cart goes back to a0 at 9.000.
    Grafcet g;
    DessineChienDeGarde(g);
    const std::string gra = (d / "chien.gra").string();
    ASSERT_TRUE(EcritureSure(gra, [&g](FILE* f) { return g.EFichier(f); }));
    const Resultat r = Lance(d, "simulate", "Chariot",
                             {"--machine", "--fugaces", "--scenario", Fichier("s.txt", "1 dcy=1\n1.5 dcy=0\n12 fin\n"), gra});
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_EQ(r.sortie, "0.000\tcapteur a0=1\n0.000\t1\t-\n1.000\t2\tAVANCE\n1.001\tcapteur a0=0\n"
                        "5.000\tcapteur a1=1\n5.000\t3\tRECULE\n5.001\tcapteur a1=0\n9.000\tcapteur a0=1\n"
                        "~9.000\t5\tRECULE\n9.000\t1\t-\n");
}

// The mixer's machine steady after its cycle costs nothing: a run to the
// far end of a ten-year scenario reaches its one-day bound at once.
TEST_F(SimulateMachine, AFarEndingMachineRunReachesItsBoundQuickly)
{
    const auto debut = std::chrono::steady_clock::now();
    const Resultat r = Lance(d, "simulate", "Malaxeur",
                             {"--card", "2", "--machine", "--scenario",
                              Fichier("m.txt", "0.5 c0=1\n1 b0=1\n1.2 b0=0\n315360000 fin\n"), Exemple("malaxeur.gra")});
    const auto duree = std::chrono::steady_clock::now() - debut;
    EXPECT_EQ(r.statut, 7) << r.erreurs;
    EXPECT_EQ(r.erreurs.rfind("veldra-cli: à 86400.000 s : la simulation atteint sa durée maximale", 0), 0u) << r.erreurs;
    EXPECT_NE(r.sortie.find("\t1\t-\n"), std::string::npos) << "the cycle ran to its end first";
    EXPECT_LT(duree, std::chrono::seconds(30));
}

TEST_F(SimulateMachine, ForcingASensorIsTracedWithItsTime)
{
    // The front limit switch stuck at 1 from 3 s: the cart turns back there;
    // released at 3.5 s, the real switch (open) is seen again.
    const Resultat r = Chariot({"--machine", "--scenario",
                                Fichier("f.txt", "1 dcy=1\n1.5 dcy=0\n3 force a1=1\n3.5 libere a1\n9 fin\n")});
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_EQ(r.sortie, "0.000\tcapteur a0=1\n0.000\t1\t-\n1.000\t2\tAVANCE\n1.001\tcapteur a0=0\n"
                        "3.000\tforce a1=1\n3.000\tcapteur a1=1 forcé\n3.000\t3\tRECULE\n3.500\tlibere a1\n"
                        "3.500\tcapteur a1=0\n5.000\tcapteur a0=1\n5.000\t1\t-\n");
}

TEST_F(SimulateMachine, AFaultOfTheMachineIsTraced)
{
    // The drill goes down without rotation: it breaks the millisecond it
    // passes the contact (60 % of a 3 s travel), and the fault stays.
    Grafcet g;
    DessineCycle(g, "dcy", "bas", "DESC|");
    const std::string gra = (d / "perce.gra").string();
    ASSERT_TRUE(EcritureSure(gra, [&g](FILE* f) { return g.EFichier(f); }));
    const Resultat r = Lance(d, "simulate", "Perceuse", {"--machine", "--scenario", Fichier("p.txt", "1 dcy=1\n1.1 dcy=0\n6 fin\n"), gra});
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_EQ(r.sortie, "0.000\tcapteur hau=1\n0.000\t10\t-\n1.000\t20\tDESC\n1.001\tcapteur hau=0\n"
                        "2.801\tdéfaut broche : foret cassé : la broche est descendue dans la pièce sans rotation\n"
                        "4.000\tcapteur bas=1\n4.000\t10\t-\n");
}

TEST_F(SimulateMachine, RefusalsWithTheirStatus)
{
    const std::string gra = Exemple("aller-retour.gra");
    struct Cas {
        const char* nom;
        std::string pop;
        std::vector<std::string> args;
        int statut;
        std::string message;
    };
    const Cas cas[] = {
        {"capteur dans le scénario", "Chariot", {"--machine", "--scenario", Fichier("c.txt", "1 dcy=1\n2 a1=1\n"), gra}, 3,
         "ligne 2 : « a1 » est un capteur de la machine (pièce « chariot ») : sa valeur vient de la machine ; "
         "« force a1=VALEUR » la force\n"},
        {"forçage sans machine", "Chariot", {"--scenario", Fichier("f.txt", "2 force a1=1\n"), gra}, 3,
         "ligne 1 : « force » agit sur un capteur d'une machine : il faut l'option --machine\n"},
        {"forçage d'une sortie", "Chariot", {"--machine", "--scenario", Fichier("o.txt", "2 force AVANCE=1\n"), gra}, 3,
         "ligne 1 : « AVANCE » est une sortie de la partie opérative"},
        {"pas de machine", "Simulation", {"--machine", Diagramme("e1", "e2", "S1|")}, 5,
         "veldra-cli: aucune machine n'anime la partie opérative « Simulation »"},
        {"machine d'une autre partie", "Chariot", {"--machine", std::string(VELDRA_DATA) + "/machines/perceuse.txt", gra}, 5,
         "perceuse.txt : cette machine anime la partie opérative « Perceuse », pas « Chariot »\n"},
        {"machine abîmée", "Chariot", {"--machine", Fichier("m.txt", "partie = Chariot\n[chariot c]\ndurée = -1\n"), gra}, 5,
         "m.txt : ligne 3 : valeur « -1 » hors limites pour « durée »"},
        {"machine périphérique", "Chariot", {"--machine", "/dev/zero", gra}, 5, "/dev/zero : ce n'est pas un fichier ordinaire\n"},
        {"machine trop grande", "Chariot", {"--machine", Creux("grande.txt", 4 * 1024 * 1024 + 1), gra}, 5,
         "grande.txt : fichier de machine trop grand (4 Mo au plus)\n"},
        {"machine absente", "Chariot", {"--machine", (d / "absente.txt").string(), gra}, 5, "absente.txt : "},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Resultat r = Lance(d, "simulate", c.pop, c.args);
        EXPECT_EQ(r.statut, c.statut);
        EXPECT_NE(r.erreurs.find(c.message), std::string::npos) << r.erreurs;
        EXPECT_EQ(r.sortie, "");
        EXPECT_EQ(std::count(r.erreurs.begin(), r.erreurs.end(), '\n'), 1) << r.erreurs;
    }
}

} // namespace
