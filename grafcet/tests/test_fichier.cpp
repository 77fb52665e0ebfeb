// The diagram file: exact bytes, round trips, and damaged files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "Grafcet.h"
#include "elements/Elements.h"
#include "io/EcritureSure.h"

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

using Octets = std::vector<unsigned char>;

// Writes the diagram to an anonymous temporary file and returns every byte it holds. When ok is
// given, it receives EFichier's own verdict, so a caller can see a refusal even when some bytes
// came back.
Octets Ecrit(const Grafcet& g, bool* ok = nullptr)
{
    FILE* f = std::tmpfile();
    const bool reussi = g.EFichier(f);
    if (ok)
        *ok = reussi;
    // The temporary file starts empty and is only written, so the position after writing equals
    // the number of bytes written.
    const long taille = std::ftell(f);
    Octets octets(static_cast<std::size_t>(taille));
    std::rewind(f);
    // A refused write leaves the file empty. The vector then stays empty and no read is attempted.
    if (taille > 0) {
        EXPECT_EQ(std::fread(octets.data(), 1, octets.size(), f), octets.size());
    }
    std::fclose(f);
    return octets;
}

// Puts the bytes in a fresh temporary file and has LFichier read them into g. Whatever g already
// holds stays in front of the elements read. Returns LFichier's answer, which is false whenever
// the file ends before the records it announces.
bool Lit(const Octets& octets, Grafcet& g)
{
    FILE* f = std::tmpfile();
    // An empty input is left as an empty file, so LFichier meets end of file before the count.
    if (!octets.empty())
        std::fwrite(octets.data(), 1, octets.size(), f);
    // Rewinding after writing makes LFichier start at the first byte.
    std::rewind(f);
    const bool complet = g.LFichier(f);
    std::fclose(f);
    return complet;
}


// LString fills an out-parameter; this wraps it so texts can be compared directly.
std::string TexteDe(SGrafcet& s)
{
    std::string t;
    s.LString(t);
    return t;
}

// A diagram holding every element type, texts with the equation codes.
void RemplitToutesSortes(Grafcet& g)
{
    // Every element type appears at least once, and each texted type carries a text. The result
    // lets one write and read check every record layout.
    g.Place<Etape>(0, 100, 40)->MNumero(1);
    g.Place<Action>(114, 50)->MString("{a}\xAD" "b|X|");
    g.Place<Transition>(100, 74)->MString("\xAF" "a.b+\xAE" "c");
    // A negative number checks that signed step numbers survive the trip.
    g.Place<Etape>(1, 100, 86)->MNumero(-20);
    g.Place<Transition>(100, 120);
    auto* div = g.Place<DivOu>(100, 132);
    div->ALiaison(TPoint(180, 132));
    auto* et = g.Place<DivEt>(100, 150);
    et->ALiaison(TPoint(200, 150));
    g.Place<ConvOu>(100, 170);
    g.Place<ConvEt>(100, 190)->ALiaison(TPoint(220, 190));
    g.Place<Retour>(TPoint(100, 400), TPoint(60, 0), TPoint(100, 40));
    g.Place<Macro>(300, 40)->MNumero(3);
    g.Place<MacroE>(400, 40)->MNumero(3);
    g.Place<MacroF>(400, 200)->MNumero(3);
    // The comment text mixes a newline, the bar, braces, a backslash and a non-ASCII letter, all
    // of which must come back unchanged.
    g.Place<CText>(10, 500)->MString("Ligne 1\nLigne 2 | {x} \\ é");
}

TEST(DiagramFile, EmptyDiagramIsTwoZeroBytes)
{
    Grafcet g;
    // An empty diagram writes only its element count, zero.
    EXPECT_EQ(Ecrit(g), (Octets{0x00, 0x00}));
    Grafcet relu;
    EXPECT_TRUE(Lit({0x00, 0x00}, relu));
    EXPECT_TRUE(relu.Symboles().empty());
}

TEST(DiagramFile, InitialStepWithItsActionBlockIsTheWorkedExample)
{
    Grafcet g;
    g.Place<Etape>(0, 100, 40);
    g.Place<Action>(114, 50);
    // Expected bytes are given literally, so any change in field order, width or byte order fails
    // here.
    const Octets attendu = {0x02, 0x00,
                            0x64, 0x00, 0x28, 0x00, 0x5A, 0x00, 0x6E, 0x00, 0x4A, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
                            0x72, 0x00, 0x32, 0x00, 0x6E, 0x00, 0x95, 0x00, 0x46, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00};
    EXPECT_EQ(Ecrit(g), attendu);
}

TEST(DiagramFile, EveryElementTypeRoundTripsByteForByte)
{
    Grafcet g;
    RemplitToutesSortes(g);
    const Octets premier = Ecrit(g);

    Grafcet relu;
    ASSERT_TRUE(Lit(premier, relu));
    // Records are compared in file order, so reading must keep the order of writing.
    ASSERT_EQ(relu.Symboles().size(), g.Symboles().size());
    for (std::size_t i = 0; i < g.Symboles().size(); ++i) {
        SCOPED_TRACE(i);
        SGrafcet& a = *g.Symboles()[i];
        SGrafcet& b = *relu.Symboles()[i];
        EXPECT_EQ(a.LType(), b.LType());
        EXPECT_EQ(a.LAncre(), b.LAncre());
        EXPECT_EQ(a.LRect(), b.LRect());
        EXPECT_EQ(a.LNumero(), b.LNumero());
        EXPECT_EQ(TexteDe(a), TexteDe(b));
        // Link counts are compared only within the DIV_OU to CONV_ET range of type codes.
        if (a.LType() >= DIV_OU && a.LType() <= CONV_ET) {
            EXPECT_EQ(a.LNbLiaison(), b.LNbLiaison());
        }
    }
    // Rewriting what was read must reproduce the first bytes exactly, so no field is lost or
    // altered on the way.
    EXPECT_EQ(Ecrit(relu), premier);
}

TEST(DiagramFile, AndDivergenceRecordKeepsRectangleAndLinkCount)
{
    Grafcet g;
    // The rectangle and the link count are given explicitly, not derived from a click. The record
    // must keep them as they are.
    g.Place<DivEt>(TPoint(100, 200), TRect(98, 200, 182, 202), 3);
    const Octets attendu = {0x01, 0x00, 0x64, 0x00, 0xC8, 0x00, 0x62, 0x00, 0xB6, 0x00,
                            0xCA, 0x00, 0x03, 0x00, 0x05};
    EXPECT_EQ(Ecrit(g), attendu);
    Grafcet relu;
    ASSERT_TRUE(Lit(attendu, relu));
    EXPECT_EQ(relu.Symboles()[0]->LRect(), TRect(98, 200, 182, 202));
    EXPECT_EQ(relu.Symboles()[0]->LNbLiaison(), 3);
}

TEST(DiagramFile, TextRulesOnTheWayBack)
{
    Grafcet g;
    g.Place<Transition>(0, 0)->MString(""); // cleared receptivity
    g.Place<CText>(0, 50);                  // comment never written
    g.Place<Action>(0, 100)->MString("");
    g.Place<CText>(0, 150)->MString(std::string("av\0ap", 5));
    const Octets octets = Ecrit(g);
    EXPECT_EQ(octets[0], 3); // the empty comment is not counted

    Grafcet relu;
    ASSERT_TRUE(Lit(octets, relu));
    ASSERT_EQ(relu.Symboles().size(), 3u);
    // A transition saved with an empty text reads back with the text 1.
    EXPECT_EQ(TexteDe(*relu.Symboles()[0]), "1");
    EXPECT_EQ(TexteDe(*relu.Symboles()[1]), "");
    EXPECT_EQ(TexteDe(*relu.Symboles()[2]), "av"); // cut at the zero byte
}

TEST(DiagramFile, UnknownTypeCodesAreSkipped)
{
    Octets octets = {0x03, 0x00};
    // A record with an unknown type code is skipped without ending the read. The step after it is
    // still read, and the count still includes the skipped records.
    const Octets inconnu = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 15};
    const Octets etape = {0x0A, 0, 0x14, 0, 0, 0, 0x14, 0, 0x36, 0, 0, 0, 1, 0x07, 0};
    octets.insert(octets.end(), inconnu.begin(), inconnu.end());
    octets.insert(octets.end(), etape.begin(), etape.end());
    // The last record's type code is the highest a byte can hold. It must be skipped like any
    // other unknown code, and the read still reports success.
    const Octets code255 = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 0xFF};
    octets.insert(octets.end(), code255.begin(), code255.end());
    Grafcet g;
    ASSERT_TRUE(Lit(octets, g));
    ASSERT_EQ(g.Symboles().size(), 1u);
    EXPECT_EQ(g.Symboles()[0]->LType(), ETAPE);
    EXPECT_EQ(g.Symboles()[0]->LNumero(), 7);
    EXPECT_EQ(g.Symboles()[0]->LRect(), TRect(0, 20, 20, 54));
}

TEST(DiagramFile, ReadingAppendsAfterExistingElements)
{
    Grafcet source;
    // The source has a single transition, so after reading, g holds its own step first and the
    // transition second.
    source.Place<Transition>(5, 5);
    const Octets octets = Ecrit(source);
    Grafcet g;
    g.Place<Etape>(0, 100, 40);
    ASSERT_TRUE(Lit(octets, g));
    ASSERT_EQ(g.Symboles().size(), 2u);
    EXPECT_EQ(g.Symboles()[0]->LType(), ETAPE_INITIALE);
    EXPECT_EQ(g.Symboles()[1]->LType(), TRANSITION);
}

TEST(DiagramFile, NegativeCountReadsNothing)
{
    Grafcet g;
    // A count that reads as negative means no records. The trailing bytes are ignored and the read
    // still succeeds.
    EXPECT_TRUE(Lit({0xFF, 0xFF, 1, 2, 3}, g));
    EXPECT_TRUE(g.Symboles().empty());
}

// Every cut of a valid file keeps exactly the records it still holds whole.
TEST(DiagramFile, TruncatedFileKeepsCompleteRecordsAndSaysSo)
{
    Grafcet g;
    RemplitToutesSortes(g);
    const Octets complet = Ecrit(g);

    // Where each record ends, from the size of each element's own record.
    std::vector<std::size_t> fins;
    // Records start after the two-byte count. Each element is written alone to learn its record
    // size, giving the offset where its record ends.
    std::size_t fin = 2;
    for (const auto& s : g.Symboles()) {
        FILE* f = std::tmpfile();
        s->EFichier(f);
        fin += static_cast<std::size_t>(std::ftell(f));
        std::fclose(f);
        fins.push_back(fin);
    }
    // The summed record sizes must equal the whole file, or the offsets would not match the file.
    ASSERT_EQ(fins.back(), complet.size());

    // Every length short of the whole file must fail. The elements kept must be exactly the
    // records that end at or before the cut. At length 2, for example, only the count is present,
    // so nothing is kept.
    for (std::size_t longueur = 0; longueur < complet.size(); ++longueur) {
        SCOPED_TRACE(longueur);
        Grafcet relu;
        // Iterator arithmetic needs a signed offset.
        const Octets coupe(complet.begin(), complet.begin() + static_cast<long>(longueur));
        EXPECT_FALSE(Lit(coupe, relu));
        std::size_t entiers = 0;
        while (entiers < fins.size() && fins[entiers] <= longueur)
            ++entiers;
        EXPECT_EQ(relu.Symboles().size(), entiers);
    }
}

TEST(DiagramFile, BrokenTextLengthsStopReading)
{
    const Octets etape = {0x0A, 0, 0x14, 0, 0, 0, 0x14, 0, 0x36, 0, 0, 0, 1, 0x07, 0};
    const Octets enteteTexte = {0x0A, 0, 0x14, 0, 0, 0, 0x14, 0, 0x36, 0, 0, 0, 2};
    struct Cas {
        const char* nom;
        Octets longueurEtSuite;
    };
    // Each case breaks the length field of the second record. The first step must be kept, and
    // reading must stop before the third record, even though the count announces three.
    const Cas cas[] = {
        {"negative length", {0xFF, 0xFF, 'a', 'b'}},
        {"length past the end", {0x40, 0x00, 'a', 'b'}},
        {"largest length, few bytes", {0xFF, 0x7F, 'a'}},
        {"length field cut", {0x01}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Octets octets = {0x03, 0x00};
        octets.insert(octets.end(), etape.begin(), etape.end());
        octets.insert(octets.end(), enteteTexte.begin(), enteteTexte.end());
        octets.insert(octets.end(), c.longueurEtSuite.begin(), c.longueurEtSuite.end());
        octets.insert(octets.end(), etape.begin(), etape.end());
        Grafcet g;
        EXPECT_FALSE(Lit(octets, g));
        ASSERT_EQ(g.Symboles().size(), 1u);
        EXPECT_EQ(g.Symboles()[0]->LNumero(), 7);
    }
}

TEST(DiagramFile, CountLargerThanRecordsPresent)
{
    // The count announces five records but only one follows. That one is kept and the read still
    // reports failure.
    const Octets octets = {0x05, 0x00, 0x0A, 0, 0x14, 0, 0, 0, 0x14, 0, 0x36, 0, 0, 0, 1, 0x07, 0};
    Grafcet g;
    EXPECT_FALSE(Lit(octets, g));
    EXPECT_EQ(g.Symboles().size(), 1u);
    Grafcet vide;
    EXPECT_FALSE(Lit({}, vide)); // not even a count
    // A single byte is only half of the count.
    EXPECT_FALSE(Lit({0x01}, vide));
}

TEST(DiagramFile, TextTooLongForTheFormatIsRefusedNotCut)
{
    Grafcet g;
    g.Place<Etape>(0, 0, 0);
    // One character more than the format allows makes the whole write fail. Not even the step
    // placed before it is written.
    g.Place<CText>(0, 0)->MString(std::string(32768, 'x'));
    bool ok = true;
    EXPECT_TRUE(Ecrit(g, &ok).empty());
    EXPECT_FALSE(ok);

    Grafcet limite;
    // The largest length the format accepts is written and read back whole.
    limite.Place<CText>(0, 0)->MString(std::string(32767, 'x'));
    const Octets octets = Ecrit(limite, &ok);
    EXPECT_TRUE(ok);
    Grafcet relu;
    ASSERT_TRUE(Lit(octets, relu));
    EXPECT_EQ(TexteDe(*relu.Symboles()[0]).size(), 32767u);
}

class EcritureSureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory name carries the process id, so concurrent test runs do not share it. It
        // is emptied before and after each test.
        dossier = std::filesystem::temp_directory_path()
                  / ("veldra-ecriture-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dossier);
        std::filesystem::create_directories(dossier);
    }
    void TearDown() override { std::filesystem::remove_all(dossier); }

    std::string Contenu(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        // Read in binary mode so the bytes are compared exactly.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Counts the entries in the test directory, so a leftover temporary file shows as a second
    // entry.
    std::size_t NombreFichiers()
    {
        return static_cast<std::size_t>(std::distance(
            std::filesystem::directory_iterator(dossier), std::filesystem::directory_iterator()));
    }

    std::filesystem::path dossier;
};

TEST_F(EcritureSureTest, ReplacesTheTargetWhole)
{
    const auto cible = dossier / "a.gra";
    std::ofstream(cible) << "ancien contenu bien plus long";
    Grafcet g;
    g.Place<Etape>(0, 100, 40);
    std::string erreur;
    ASSERT_TRUE(EcritureSure(cible.string(), [&g](FILE* f) { return g.EFichier(f); }, &erreur))
        << erreur;
    // The result has the length of a one-step file, so none of the longer old content remains
    // after it.
    EXPECT_EQ(Contenu(cible).size(), 17u);
    EXPECT_EQ(NombreFichiers(), 1u);
}

TEST_F(EcritureSureTest, RefusedContentLeavesTheOldFileAndNoTemporary)
{
    const auto cible = dossier / "a.gra";
    std::ofstream(cible) << "ancien";
    Grafcet g;
    g.Place<CText>(0, 0)->MString(std::string(40000, 'x'));
    std::string erreur;
    EXPECT_FALSE(EcritureSure(cible.string(), [&g](FILE* f) { return g.EFichier(f); }, &erreur));
    // The error message must name the target file.
    EXPECT_NE(erreur.find("a.gra"), std::string::npos);
    EXPECT_EQ(Contenu(cible), "ancien");
    // A single entry shows the temporary file was removed after the refusal.
    EXPECT_EQ(NombreFichiers(), 1u);
}

TEST_F(EcritureSureTest, MissingDirectoryIsReportedInFrench)
{
    std::string erreur;
    EXPECT_FALSE(EcritureSure((dossier / "absent" / "a.gra").string(),
                              [](FILE*) { return true; }, &erreur));
    EXPECT_NE(erreur.find("introuvable"), std::string::npos) << erreur;
}

// Replaces the creation of the temporary file for the life of the object:
// a directory that refuses new files, even to the administrator.
class DossierFerme {
public:
    // Keeps the previous creation function and installs one that always fails with EACCES. The
    // destructor puts it back, so later tests use the real creation again.
    DossierFerme() : ancien(EcritureSureCreeTemporaire)
    {
        EcritureSureCreeTemporaire = [](char*) {
            errno = EACCES;
            return -1;
        };
    }
    ~DossierFerme() { EcritureSureCreeTemporaire = ancien; }

private:
    int (*ancien)(char*);
};

// The rename would replace a read-only file: its own permission is checked
// first. A file without any write bit is protected even for the
// administrator, so this holds whoever runs the tests.
TEST_F(EcritureSureTest, ReadOnlyFileIsLeftAloneWithTheReasonInFrench)
{
    const auto cible = dossier / "a.gra";
    std::ofstream(cible) << "ancien";
    std::filesystem::permissions(cible, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    bool appele = false;
    std::string erreur;
    // The callback records whether it ran; it must not run at all.
    EXPECT_FALSE(EcritureSure(cible.string(), [&appele](FILE*) { return appele = true; }, &erreur));
    EXPECT_FALSE(appele);
    // The message is compared whole, including the French wording.
    EXPECT_EQ(erreur, "impossible d'écrire " + cible.string() + " : fichier en lecture seule");
    EXPECT_EQ(Contenu(cible), "ancien");
    EXPECT_EQ(NombreFichiers(), 1u);
}

TEST_F(EcritureSureTest, DirectoryRefusingATemporaryFileWritesTheFileInPlace)
{
    const auto cible = dossier / "a.gra";
    std::ofstream(cible) << "ancien contenu bien plus long";
    // The target itself stays writable; only the creation of a temporary file is refused, through
    // DossierFerme below.
    std::filesystem::permissions(cible, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                                            | std::filesystem::perms::group_read);
    struct stat avant {};
    ASSERT_EQ(::stat(cible.c_str(), &avant), 0);
    DossierFerme ferme;
    Grafcet g;
    g.Place<Etape>(0, 100, 40);
    std::string erreur;
    ASSERT_TRUE(EcritureSure(cible.string(), [&g](FILE* f) { return g.EFichier(f); }, &erreur)) << erreur;
    EXPECT_EQ(Contenu(cible).size(), 17u);
    struct stat apres {};
    ASSERT_EQ(::stat(cible.c_str(), &apres), 0);
    // An unchanged inode shows the bytes were written into the existing file, not into a
    // replacement.
    EXPECT_EQ(apres.st_ino, avant.st_ino); // the same file, its mode kept
    EXPECT_EQ(apres.st_mode, avant.st_mode);
    EXPECT_EQ(NombreFichiers(), 1u);

    // Refused content leaves it whole; a file that does not exist yet cannot be made.
    EXPECT_FALSE(EcritureSure(cible.string(), [](FILE* f) { return std::fputs("x", f) >= 0 && false; }, &erreur));
    EXPECT_EQ(Contenu(cible).size(), 17u);
    // Without a temporary file, a target that does not exist yet cannot be written.
    EXPECT_FALSE(EcritureSure((dossier / "b.gra").string(), [](FILE*) { return true; }, &erreur));
    EXPECT_NE(erreur.find("accès refusé"), std::string::npos) << erreur;
    EXPECT_EQ(NombreFichiers(), 1u);
}

// A write in place that fails half-way (here the file size limit, which binds
// the administrator too) puts the old bytes back. Run in a child process so
// that the limit stays there.
TEST_F(EcritureSureTest, FailedWriteInPlacePutsTheOldBytesBack)
{
    const auto cible = dossier / "a.gra";
    std::ofstream(cible) << "ancien contenu";
    // Fork so the file size limit set below applies only to the child.
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        DossierFerme ferme;
        std::string erreur;
        const bool ok = EcritureSure(cible.string(), [](FILE* f) {
            // This single write of 1000 bytes goes past the 64-byte limit part of the way through.
            return std::fwrite(std::string(1000, 'n').data(), 1, 1000, f) == 1000;
        }, &erreur);
        // The child answers only through its exit status, 0 when the write failed with exactly
        // this message. _exit ends it without running the test framework's exit handlers.
        const bool dit = erreur == "impossible d'écrire " + cible.string() + " : fichier trop grand";
        ::_exit(!ok && dit ? 0 : 1);
    }
    int statut = 0;
    ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
    // The parent checks that the old bytes were put back and that no temporary file was left.
    EXPECT_EQ(Contenu(cible), "ancien contenu");
    EXPECT_EQ(NombreFichiers(), 1u);
}

} // namespace
