// The bundled examples of the machines: each file is the chart the code
// builds, generates without error for its card and operative part, and runs
// a full cycle on its machine through veldra-cli simulate --machine, driven
// by a scenario of only what a person does (golden traces in
// golden/machines; VELDRA_MAJ_GOLDEN=1 rewrites them, and the bundled
// charts, after a deliberate change).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "ExemplesMachines.h"
#include "Grafcet.h"
#include "io/EcritureSure.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary, so the comparisons below are byte for byte, line endings
// included; a file that cannot be opened reads as an empty string.
std::string Lit(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only the presence of the variable is tested, not its value, so any setting of it, 0 included,
// turns on the rewrite mode.
bool MiseAJour() { return std::getenv("VELDRA_MAJ_GOLDEN") != nullptr; }

// statut stays -1 when the shell did not exit normally.
struct Sortie {
    int statut = -1;
    std::string sortie, erreurs;
};

class ExemplesMachinesTest : public ::testing::TestWithParam<ExempleMachine> {
protected:
    void SetUp() override
    {
        // The directory is named after the process id, so two test processes running at once do
        // not collide; tests within one process reuse it, since every TearDown removes it and the
        // next SetUp creates it again.
        dossier = fs::temp_directory_path() / ("veldra-exemples-" + std::to_string(::getpid()));
        fs::create_directories(dossier);
    }
    void TearDown() override { fs::remove_all(dossier); }

    // Each extra argument is wrapped in single quotes, and standard input comes from /dev/null, so
    // the CLI can never wait on the terminal.
    Sortie Lance(const std::string& commande, const std::vector<std::string>& args)
    {
        const ExempleMachine& e = GetParam();
        // VELDRA_DONNEES is pasted by string-literal concatenation, so it must expand to a string
        // literal.
        std::string ligne = std::string(VELDRA_CLI) + " " + commande + " --data '" VELDRA_DONNEES "' --card "
                            + std::to_string(e.carte) + " --pop '" + e.partie + "'";
        for (const auto& a : args)
            ligne += " '" + a + "'";
        ligne += " >" + (dossier / "stdout").string() + " 2>" + (dossier / "stderr").string() + " </dev/null";
        const int brut = std::system(ligne.c_str());
        Sortie r;
        // std::system returns a wait status; a process killed by a signal is reported as -1 rather
        // than a false exit code.
        r.statut = WIFEXITED(brut) ? WEXITSTATUS(brut) : -1;
        r.sortie = Lit(dossier / "stdout");
        r.erreurs = Lit(dossier / "stderr");
        return r;
    }
    fs::path Bundled() const { return fs::path(VELDRA_DATA) / "examples" / GetParam().fichier; }

    fs::path dossier;
};

// The trace without the changes of the analog sensors named.
std::string SansAnalogiques(const std::string& trace, const std::string& analogiques)
{
    // The analogiques field is a whitespace-separated list of sensor names.
    std::set<std::string> noms;
    std::istringstream mots(analogiques);
    for (std::string m; mots >> m;)
        noms.insert(m);
    std::string garde;
    std::istringstream lignes(trace);
    for (std::string l; std::getline(lignes, l);) {
        const std::size_t c = l.find("\tcapteur ");
        if (c != std::string::npos) {
            // Offset 9 is the length of "\tcapteur " (tab, seven letters, space); for
            // "5.000\tcapteur a1=1" the rest is "a1=1".
            const std::string reste = l.substr(c + 9);
            // The name is the text before '=', here "a1"; only sensors listed in analogiques are
            // dropped, and every other line is kept.
            if (noms.count(reste.substr(0, reste.find('='))))
                continue;
        }
        // Every kept line gets a newline, even a last line that had none in the trace.
        garde += l + "\n";
    }
    return garde;
}

std::string Nom(const ExempleMachine& e)
{
    // Test names take the stem with '-' turned into '_', since gtest accepts only letters, digits
    // and underscores in parameter names.
    std::string n = fs::path(e.fichier).stem().string();
    for (char& c : n)
        if (c == '-')
            c = '_';
    return n;
}

} // namespace

// Test names and failure messages give the file, not the bytes of the case.
void PrintTo(const ExempleMachine& e, std::ostream* os) { *os << e.fichier; }

TEST_P(ExemplesMachinesTest, BundledFileIsTheChartTheCodeBuilds)
{
    Grafcet g;
    GetParam().construit(g);
    const fs::path construit = dossier / "construit.gra";
    // ASSERT stops the test if the write fails, before any copy or comparison.
    ASSERT_TRUE(EcritureSure(construit.string(), [&g](FILE* f) { return g.EFichier(f); }));
    // The copy goes under VELDRA_SOURCE_EXEMPLES while Bundled() reads under VELDRA_DATA, so the
    // comparison is skipped instead of run against the other tree.
    if (MiseAJour()) {
        fs::copy_file(construit, fs::path(VELDRA_SOURCE_EXEMPLES) / GetParam().fichier,
                      fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "example rewritten";
    }
    EXPECT_EQ(Lit(construit), Lit(Bundled()));
}

TEST_P(ExemplesMachinesTest, GeneratesWithoutErrorForItsCardAndPart)
{
    const Sortie r = Lance("generate", {Bundled().string()});
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    // Any warning line added to the dialog fails this exact comparison.
    EXPECT_EQ(r.erreurs, "Grafcet : G\xC3\xA9n\xC3\xA9r\xC3\xA9\nAction: G\xC3\xA9n\xC3\xA9r\xC3\xA9\n"
                         "R\xC3\xA9" "ceptivit\xC3\xA9: G\xC3\xA9n\xC3\xA9r\xC3\xA9\n");
    // With no -o, the program text goes to stdout.
    EXPECT_FALSE(r.sortie.empty());
}

TEST_P(ExemplesMachinesTest, RunsItsCycleOnTheMachine)
{
    const std::string nom = fs::path(GetParam().fichier).stem().string();
    const fs::path scenario = fs::path(VELDRA_SCENARIOS) / ("machine-" + nom + ".txt");
    // --machine is given no file here, and the scenario is found as machine-<stem>.txt.
    const Sortie r = Lance("simulate", {"--machine", "--scenario", scenario.string(), Bundled().string()});
    // Status, filtered stdout and raw stderr go into one string, so a single comparison covers all
    // three and a diff shows which section moved.
    const std::string resultat = "statut " + std::to_string(r.statut) + "\n--- sortie\n"
                                 + SansAnalogiques(r.sortie, GetParam().analogiques)
                                 + "--- erreurs\n" + r.erreurs;
    const fs::path golden = fs::path(VELDRA_GOLDEN) / "machines" / (nom + ".txt");
    if (MiseAJour()) {
        // The directory is created first, so a new example gets its golden file on the first
        // rewrite.
        fs::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary) << resultat;
        GTEST_SKIP() << "golden file rewritten: " << golden;
    }
    EXPECT_EQ(resultat, Lit(golden));
}

// One instance runs for each entry that ExemplesMachines() returns.
INSTANTIATE_TEST_SUITE_P(Machines, ExemplesMachinesTest, ::testing::ValuesIn(ExemplesMachines()),
                         [](const auto& info) { return Nom(info.param); });
