// veldra-cli dump and copy, run as separate processes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ExempleAllerRetour.h"
#include "DiagrammeBarres.h"
#include "ExempleComplet.h"
#include "Grafcet.h"
#include "io/EcritureSure.h"

namespace fs = std::filesystem;

namespace {

// Holds one run of the command line: statut is the exit code, or -1 when the process did not end
// by exiting (killed by a signal, for instance); sortie and erreurs are the bytes it wrote to
// standard output and standard error.
struct Resultat {
    int statut = -1;
    std::string sortie;
    std::string erreurs;
};

// Reads the whole file as raw bytes, with no newline translation; a file that cannot be opened
// yields an empty string rather than an error, so a missing golden file shows up as a failed
// comparison.
std::string Lire(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates or creates the file and writes the bytes as given; the temporary stream is flushed and
// closed at the end of the statement, before the next command reads the file.
void Ecrire(const fs::path& p, const std::string& octets)
{
    std::ofstream(p, std::ios::binary) << octets;
}

// Each test gets its own scratch directory, which holds the inputs it writes, the captured stdout
// and stderr files and any outputs the command makes.
class Cli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps concurrent test processes apart; removing it first
        // clears anything left by an earlier run that had the same id.
        dossier = fs::temp_directory_path() / ("veldra-cli-" + std::to_string(::getpid()));
        fs::remove_all(dossier);
        fs::create_directories(dossier);
    }
    void TearDown() override { fs::remove_all(dossier); }

    // Runs the program through the shell, with both streams redirected into files in the scratch
    // directory and then read back. Each call overwrites the previous run's captured files.
    Resultat Lance(const std::vector<std::string>& args)
    {
        const fs::path out = dossier / "stdout", err = dossier / "stderr";
        std::string commande = VELDRA_CLI;
        // Each argument is wrapped in single quotes so that paths with spaces reach the program as
        // one argument.
        for (const auto& a : args)
            commande += " '" + a + "'";
        commande += " >" + out.string() + " 2>" + err.string();
        const int brut = std::system(commande.c_str());
        Resultat r;
        // std::system returns a wait status, not the exit code, so it is decoded with the wait
        // macros.
        r.statut = WIFEXITED(brut) ? WEXITSTATUS(brut) : -1;
        r.sortie = Lire(out);
        r.erreurs = Lire(err);
        return r;
    }

    fs::path dossier;
};

// The bundled file must be byte-identical with what the builder saves through the same writer, so
// any change to ConstruitAllerRetour requires regenerating data/examples/aller-retour.gra.
TEST_F(Cli, BundledExampleIsTheChartTheCodeBuilds)
{
    Grafcet g;
    ConstruitAllerRetour(g);
    const fs::path construit = dossier / "construit.gra";
    ASSERT_TRUE(EcritureSure(construit.string(), [&g](FILE* f) { return g.EFichier(f); }));
    EXPECT_EQ(Lire(construit), Lire(fs::path(VELDRA_DATA) / "examples/aller-retour.gra"));
}

TEST_F(Cli, BundledCompleteExampleIsTheChartTheCodeBuilds)
{
    Grafcet g;
    ConstruitExempleComplet(g);
    const fs::path construit = dossier / "complet.gra";
    ASSERT_TRUE(EcritureSure(construit.string(), [&g](FILE* f) { return g.EFichier(f); }));
    EXPECT_EQ(Lire(construit), Lire(fs::path(VELDRA_DATA) / "examples/complet.gra"));
}

TEST_F(Cli, CompleteExampleGeneratesWithTheFactorySimulation)
{
    const Resultat r = Lance({"generate", "--data", VELDRA_DONNEES, "--card", "0", "--pop",
                              "Simulation", std::string(VELDRA_DATA) + "/examples/complet.gra"});
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_EQ(r.sortie, Lire(fs::path(VELDRA_GOLDEN) / "complet.prog"));
}

// The picture of the complete example, drawn by the element drawing through
// the SVG surface; docs/exemple-complet.png is made from it.
TEST_F(Cli, SvgOfTheCompleteExampleMatchesItsGoldenPicture)
{
    const Resultat r = Lance({"svg", std::string(VELDRA_DATA) + "/examples/complet.gra"});
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_EQ(r.sortie, Lire(fs::path(VELDRA_GOLDEN) / "complet.svg"));
    // Zoom 1 must be accepted and produce an SVG with a width attribute, while zoom 4 must be
    // refused with status 2 and an error that names the option.
    const Resultat z1 = Lance({"svg", "--zoom", "1", std::string(VELDRA_DATA) + "/examples/complet.gra"});
    EXPECT_NE(z1.sortie.find("width=\"" ), std::string::npos);
    const Resultat mauvais = Lance({"svg", "--zoom", "4", std::string(VELDRA_DATA) + "/examples/complet.gra"});
    EXPECT_EQ(mauvais.statut, 2);
    EXPECT_NE(mauvais.erreurs.find("zoom"), std::string::npos);
}

TEST_F(Cli, DumpOfTheExampleMatchesItsGoldenTable)
{
    const Resultat r = Lance({"dump", std::string(VELDRA_DATA) + "/examples/aller-retour.gra"});
    EXPECT_EQ(r.statut, 0);
    EXPECT_EQ(r.erreurs, "");
    EXPECT_EQ(r.sortie, Lire(fs::path(VELDRA_GOLDEN) / "aller-retour.dump"));
}

TEST_F(Cli, DumpEscapesTextBytes)
{
    // One comment at (1, 2): tab, line feed, backslash, control, DEL, the edge code.
    const std::string texte = "a\tb\nc\\d\x01" "e\x7F" "f\xAD";
    // The bytes are little-endian 16-bit fields: a record count of 1, then 1, 2, 1, 9, 22, a zero
    // field, the byte 19, and the text's length, followed by the text itself. The dump prints 1 2
    // 1 2 9 22, showing the second value twice.
    std::string octets = {1, 0, 1, 0, 2, 0, 1, 0, 9, 0, 22, 0, 0, 0, 19,
                          static_cast<char>(texte.size()), 0};
    octets += texte;
    Ecrire(dossier / "t.gra", octets);
    const Resultat r = Lance({"dump", (dossier / "t.gra").string()});
    EXPECT_EQ(r.statut, 0);
    // Printable ASCII is written as is. Tab, line feed and backslash get C-style escapes, and any
    // other byte, from 0x01 through DEL and 0xAD, is written as \x with two uppercase hex digits.
    EXPECT_EQ(r.sortie, "0\t19\t1\t2\t1\t2\t9\t22\t-\t-\ta\\tb\\nc\\\\d\\x01e\\x7Ff\\xAD\n");
}

TEST_F(Cli, DumpOfIncompleteFileShowsWhatWasReadThenSaysSo)
{
    // Two records announced, one present, the second cut in its fixed part.
    std::string octets = {2, 0, 100, 0, 40, 0, 90, 0, 110, 0, 74, 0, 0, 0, 0, 1, 0, 5, 0, 6};
    Ecrire(dossier / "cut.gra", octets);
    const Resultat r = Lance({"dump", (dossier / "cut.gra").string()});
    // Status 3 means the read ended early: the complete record is still dumped on stdout, and the
    // only message on stderr is "incomplete".
    EXPECT_EQ(r.statut, 3);
    EXPECT_EQ(r.sortie, "0\t0\t100\t40\t90\t40\t110\t74\t-\t1\t-\n");
    EXPECT_EQ(r.erreurs, "incomplete\n");
}

TEST_F(Cli, UnreadableInputNamesTheFileAndReason)
{
    const std::string absent = (dossier / "absent.gra").string();
    struct Cas {
        std::string fichier;
        std::string raison;
    };
    // A missing file and a directory are each run through both dump and copy. Every case must end
    // with status 2, print nothing on stdout, and give one error line that names the path and the
    // reason.
    for (const Cas& c : {Cas{absent, "introuvable"}, Cas{dossier.string(), "dossier"}}) {
        SCOPED_TRACE(c.fichier);
        for (const auto& args : {std::vector<std::string>{"dump", c.fichier},
                                 std::vector<std::string>{"copy", c.fichier,
                                                          (dossier / "o.gra").string()}}) {
            const Resultat r = Lance(args);
            EXPECT_EQ(r.statut, 2);
            EXPECT_EQ(r.sortie, "");
            EXPECT_NE(r.erreurs.find(c.fichier), std::string::npos) << r.erreurs;
            EXPECT_NE(r.erreurs.find(c.raison), std::string::npos) << r.erreurs;
            EXPECT_EQ(std::count(r.erreurs.begin(), r.erreurs.end(), '\n'), 1);
        }
    }
    // A copy whose input cannot be read must not create its output file.
    EXPECT_FALSE(fs::exists(dossier / "o.gra"));
}

// The command line reads diagrams through the document's reader, but takes
// what it is given: a pipe is read, and a failed read is refused.
TEST_F(Cli, ReadsAPipeAndRefusesAFileThatFailsToRead)
{
    const std::string source = std::string(VELDRA_DATA) + "/examples/aller-retour.gra";
    const fs::path tube = dossier / "tube.gra";
    // A named pipe stands in for the input file. The background cat blocks until dump opens the
    // pipe for reading, so the reader cannot rely on the file's size.
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    ASSERT_EQ(std::system(("cat '" + source + "' > '" + tube.string() + "' &").c_str()), 0);
    const Resultat lu = Lance({"dump", tube.string()});
    EXPECT_EQ(lu.statut, 0) << lu.erreurs;
    EXPECT_EQ(lu.sortie, Lire(fs::path(VELDRA_GOLDEN) / "aller-retour.dump"));

    // This path opens without error, but on Linux reading it from the start fails. The error must
    // begin with the program name and the path, and fit on one line.
    const Resultat panne = Lance({"dump", "/proc/self/mem"});
    EXPECT_EQ(panne.statut, 2);
    EXPECT_EQ(panne.sortie, "");
    EXPECT_EQ(panne.erreurs.rfind("veldra-cli: /proc/self/mem : ", 0), 0u) << panne.erreurs;
    EXPECT_EQ(std::count(panne.erreurs.begin(), panne.erreurs.end(), '\n'), 1);
}

TEST_F(Cli, CopyRewritesByteForByte)
{
    const std::string source = std::string(VELDRA_DATA) + "/examples/aller-retour.gra";
    const fs::path cible = dossier / "copie.gra";
    Ecrire(cible, "ancien contenu");
    const Resultat r = Lance({"copy", source, cible.string()});
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_EQ(Lire(cible), Lire(source));
    // The directory holds the stdout and stderr files from Lance plus copie.gra, so a temporary
    // file left behind would make the count 4.
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier), fs::directory_iterator()), 3)
        << "no temporary file left beside the copy";
}

TEST_F(Cli, CopyOfIncompleteInputKeepsWhatWasReadAndSaysSo)
{
    // The count announces 3 records, but only the first is complete.
    std::string octets = {3, 0, 100, 0, 40, 0, 90, 0, 110, 0, 74, 0, 0, 0, 0, 1, 0};
    Ecrire(dossier / "cut.gra", octets);
    const Resultat r = Lance({"copy", (dossier / "cut.gra").string(), (dossier / "o.gra").string()});
    EXPECT_EQ(r.statut, 3);
    EXPECT_EQ(r.erreurs, "incomplete\n");
    // The copy keeps the record that was read and writes a count of 1, so the expected output is
    // the input with its first byte changed from 3 to 1.
    octets[0] = 1;
    EXPECT_EQ(Lire(dossier / "o.gra"), octets);
}

// A bar that counts links no branch draws is told once on standard error,
// in UTF-8, by every command that reads the diagram, which goes on as
// usual: copy keeps the count as read. A count below the branches, which
// chain editing itself leaves, and a right one are not told.
TEST_F(Cli, ABarCountingLinksThatAreNotDrawnIsToldOnceOnStandardError)
{
    // Builds a diagram whose OR divergence bar records the given link count, and saves it with the
    // normal writer so that only the count differs from a sound file.
    const auto ecrit = [this](const std::string& nom, short compte) {
        Grafcet g;
        fixtures::DiagrammeBarres(g, DIV_OU, compte);
        const fs::path chemin = dossier / nom;
        EXPECT_TRUE(EcritureSure(chemin.string(), [&g](FILE* f) { return g.EFichier(f); }));
        return chemin.string();
    };
    // A count of 5 against 2 drawn branches triggers the warning. Its text, including the UTF-8
    // bytes for the accented letters, must match exactly.
    const std::string abime = ecrit("abime.gra", 5);
    const std::string avertissement =
        "veldra-cli: avertissement : " + abime
        + " : Une barre compte des liaisons qui ne sont pas dessin\xC3\xA9" "es :\n"
          "  - divergence en OU sous l'\xC3\xA9tape 3, en (100, 170) : 5 liaisons enregistr\xC3\xA9" "es, "
          "2 branches dessin\xC3\xA9" "es\n"
          "Le fichier a sans doute \xC3\xA9t\xC3\xA9 ab\xC3\xAEm\xC3\xA9. Il est gard\xC3\xA9 tel quel ; "
          "la g\xC3\xA9n\xC3\xA9ration suit les branches dessin\xC3\xA9" "es.\n";
    const fs::path copie = dossier / "copie.gra";
    const std::vector<std::vector<std::string>> commandes = {
        {"dump", abime}, {"copy", abime, copie.string()}, {"svg", "-o", (dossier / "b.svg").string(), abime}};
    for (const auto& c : commandes) {
        SCOPED_TRACE(c[0]);
        const Resultat r = Lance(c);
        EXPECT_EQ(r.statut, 0) << r.erreurs;
        // Each of the three commands prints the warning exactly once, and still succeeds with
        // status 0.
        EXPECT_EQ(r.erreurs, avertissement);
    }
    // The copy keeps the bad count as it was read rather than correcting it.
    EXPECT_EQ(Lire(copie), Lire(abime));

    // A count of 2 matches the two branches, and a count of 1 is below them; neither may produce a
    // warning. The same file name is rewritten on each pass.
    for (short compte : {2, 1}) {
        SCOPED_TRACE(compte);
        const Resultat r = Lance({"dump", ecrit("juste.gra", compte)});
        EXPECT_EQ(r.statut, 0);
        EXPECT_EQ(r.erreurs, "");
    }
}

TEST_F(Cli, CopyIntoMissingDirectoryFailsAndSaysWhy)
{
    const std::string source = std::string(VELDRA_DATA) + "/examples/aller-retour.gra";
    // The parent directory "non" does not exist, so the write fails: status 4, and the error gives
    // the reason.
    const Resultat r = Lance({"copy", source, (dossier / "non" / "o.gra").string()});
    EXPECT_EQ(r.statut, 4);
    EXPECT_NE(r.erreurs.find("introuvable"), std::string::npos) << r.erreurs;
}

TEST_F(Cli, BundledExampleGeneratesWithTheFactoryCarriage)
{
    const Resultat r = Lance({"generate", "--data", VELDRA_DONNEES, "--card", "0", "--pop", "Chariot",
                              std::string(VELDRA_DATA) + "/examples/aller-retour.gra"});
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_EQ(r.sortie, Lire(fs::path(VELDRA_GOLDEN) / "aller-retour.prog"));
    // generate reports each generated part on stderr, one line each, even when it succeeds.
    EXPECT_EQ(r.erreurs, "Grafcet : Généré\nAction: Généré\nRéceptivité: Généré\n");
}

// Every command reads its options through the same parser: an unknown option,
// an option given last without its value and a second diagram are refused
// with the same words and status 2, before anything is read or written.
TEST_F(Cli, EveryCommandRefusesOptionsInTheSameWords)
{
    const std::string gra = std::string(VELDRA_DATA) + "/examples/aller-retour.gra";
    const std::string sortie = (dossier / "o.gra").string();
    struct Cas {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string inconnue = "veldra-cli: option inconnue « --frobnique »\n";
    const Cas cas[] = {
        {{"dump", "--frobnique", gra}, inconnue},
        {{"copy", gra, "--frobnique", sortie}, inconnue},
        {{"generate", gra, "--frobnique"}, inconnue},
        {{"svg", "--frobnique", gra}, inconnue},
        {{"simulate", "--frobnique", gra}, inconnue},
        {{"generate", "--fugaces", gra}, "veldra-cli: option inconnue « --fugaces »\n"},
        {{"svg", "--data", "d", gra}, "veldra-cli: option inconnue « --data »\n"},
        {{"generate", gra, "-o"}, "veldra-cli: l'option -o attend une valeur\n"},
        {{"generate", gra, "--card"}, "veldra-cli: l'option --card attend une valeur\n"},
        {{"svg", gra, "--zoom"}, "veldra-cli: l'option --zoom attend une valeur\n"},
        {{"svg", gra, "-o"}, "veldra-cli: l'option -o attend une valeur\n"},
        {{"simulate", gra, "--pop"}, "veldra-cli: l'option --pop attend une valeur\n"},
        {{"generate", gra, gra}, "veldra-cli: un seul diagramme à la fois\n"},
        {{"svg", gra, gra}, "veldra-cli: un seul diagramme à la fois\n"},
        {{"simulate", gra, gra}, "veldra-cli: un seul diagramme à la fois\n"},
    };
    // Every refusal must come with status 2, exactly the expected message and an empty stdout.
    for (const auto& c : cas) {
        const Resultat r = Lance(c.args);
        EXPECT_EQ(r.statut, 2) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(r.erreurs, c.message) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(r.sortie, "");
    }
    // None of the refused copy or generate runs may have created the output file.
    EXPECT_FALSE(fs::exists(sortie));
}

TEST_F(Cli, WrongUsageShowsUsage)
{
    // An empty command line, a command without its file, copy with one path and an unknown command
    // all get status 1 and a usage text on stderr.
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"dump"},
                             std::vector<std::string>{"copy", "a"},
                             std::vector<std::string>{"frobnicate"}}) {
        const Resultat r = Lance(args);
        EXPECT_EQ(r.statut, 1);
        EXPECT_NE(r.erreurs.find("usage"), std::string::npos);
    }
}

// A full disk (here /dev/full) cuts what a command writes: it says so and
// exits with its write-error status, never with a success.
TEST_F(Cli, AnOutputThatCannotBeWrittenIsAnError)
{
    const std::string gra = std::string(VELDRA_DATA) + "/examples/aller-retour.gra";
    // These commands are run without Lance, because their stdout must go to /dev/full. The paths
    // are quoted here in the command string itself.
    const std::string cible = std::string(" --data '") + VELDRA_DONNEES + "' --card 0 --pop Chariot ";
    struct Cas {
        std::string commande;
        int statut;
    };
    // dump, svg and generate report a write error with status 4, while simulate uses 6. All of
    // them must print the same out-of-space message.
    const Cas cas[] = {
        {"dump '" + gra + "'", 4},
        {"svg '" + gra + "'", 4},
        {"generate" + cible + "'" + gra + "'", 4},
        {"simulate" + cible + "--scenario '" + std::string(VELDRA_DATA)
             + "/../tools/tests/scenarios/aller-retour.txt' '" + gra + "'",
         6},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.commande);
        const fs::path err = dossier / "stderr";
        const std::string ligne = std::string(VELDRA_CLI) + " " + c.commande + " >/dev/full 2>" + err.string();
        const int brut = std::system(ligne.c_str());
        ASSERT_TRUE(WIFEXITED(brut));
        EXPECT_EQ(WEXITSTATUS(brut), c.statut);
        EXPECT_NE(Lire(err).find("veldra-cli: impossible d'écrire la sortie : plus de place sur le disque\n"),
                  std::string::npos)
            << Lire(err);
    }
}

TEST_F(Cli, HelpIsAskedForAndGivenOnStandardOutput)
{
    struct Cas {
        std::vector<std::string> args;
        const char* attendu;
    };
    // Help works at the top level and after a command, even after other options. It goes to stdout
    // with status 0, and each form shows a part of the text specific to it.
    const Cas cas[] = {
        {{"--help"}, "veldra-cli simulate [--data DOSSIER]"},
        {{"-h"}, "veldra-cli svg [--zoom Z]"},
        {{"simulate", "--help"}, "--transitions"},
        {{"simulate", "--card", "0", "-h"}, "--memoires"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.args.back());
        const Resultat r = Lance(c.args);
        EXPECT_EQ(r.statut, 0);
        EXPECT_EQ(r.sortie.rfind("usage : veldra-cli ", 0), 0u) << r.sortie;
        EXPECT_NE(r.sortie.find(c.attendu), std::string::npos) << r.sortie;
        EXPECT_EQ(r.erreurs, "");
    }
}

TEST_F(Cli, AnUnknownCardIsNamedWithTheCardsThereAre)
{
    const std::string gra = std::string(VELDRA_DATA) + "/examples/aller-retour.gra";
    for (const char* commande : {"generate", "simulate"}) {
        SCOPED_TRACE(commande);
        // Card 99 does not exist. The single error line must name it, then list the cards that do
        // exist by number and name, beginning with card 0.
        const Resultat carte = Lance({commande, "--data", VELDRA_DONNEES, "--card", "99", "--pop", "Chariot", gra});
        EXPECT_EQ(carte.statut, 2);
        EXPECT_EQ(carte.erreurs.rfind("veldra-cli: carte 99 inconnue ; cartes : 0 Simulation, 1 KR40, 2 ORBAN, ", 0),
                  0u)
            << carte.erreurs;
        EXPECT_EQ(std::count(carte.erreurs.begin(), carte.erreurs.end(), '\n'), 1);
        // A card that exists without that part names the parts it has.
        const Resultat partie = Lance({commande, "--data", VELDRA_DONNEES, "--card", "0", "--pop", "Chariox", gra});
        EXPECT_EQ(partie.statut, 2);
        EXPECT_NE(partie.erreurs.find("« Chariox » introuvable pour la carte 0"), std::string::npos) << partie.erreurs;
        EXPECT_NE(partie.erreurs.find("; parties de cette carte : Simulation, "), std::string::npos) << partie.erreurs;
        EXPECT_NE(partie.erreurs.find("Chariot"), std::string::npos) << partie.erreurs;
    }
}

} // namespace
