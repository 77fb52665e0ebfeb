// The settings store: an INI file with sections named after registry keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

#include "FixturesPop.h"
#include "platform/Reglages.h"

using fixtures::Dossier;

namespace {

// Writes the text in binary mode so carriage returns and NUL bytes reach the file exactly as
// given.
void EcritTexte(const std::filesystem::path& p, const std::string& texte)
{
    std::ofstream(p, std::ios::binary) << texte;
}

TEST(Reglages, ReadsValuesWithoutRegardToCase)
{
    Dossier d("veldra-reglages");
    // The section names here differ in case from the key constants, lines end in CRLF or LF, and
    // CARTE appears twice in one section, as "carte" and as "CARTE".
    EcritTexte(d / "v.ini",
               "; réglages\n[Software\\Norim\\Veldra\\Cible]\r\ncarte = 2\r\nP_OPERA=Perceuse\n"
               "CARTE=5\n[SOFTWARE\\NORIM\\VELDRA]\nPATH=C:\\veldra\\\n");
    const Reglages r((d / "v.ini").string());
    EXPECT_EQ(r.Carte(), 2); // the first entry of a name wins
    EXPECT_EQ(r.NomPop(), "Perceuse");
    // PATH ends in a backslash, which comes back as a slash: "C:\veldra\" reads as "C:\veldra/".
    EXPECT_EQ(r.RepertoireDonnees(), "C:\\veldra/");
    std::string v = "inchangé";
    // Lit returns false for a missing name and leaves the output string as it was.
    EXPECT_FALSE(r.Lit(Reglages::CLE_CIBLE, "ABSENT", v));
    EXPECT_EQ(v, "inchangé");
}

TEST(Reglages, DefaultsWhenValuesAreMissing)
{
    Dossier d("veldra-reglages");
    const Reglages vide((d / "absent.ini").string());
    EXPECT_EQ(vide.Carte(), 0);
    EXPECT_EQ(vide.NomPop(), "");
    // Without a PATH the data directory falls back to DonneesFournies, which itself ends in '/'.
    EXPECT_EQ(vide.RepertoireDonnees(), Reglages::DonneesFournies());
    EXPECT_EQ(Reglages::DonneesFournies().back(), '/');

    // A non-numeric CARTE gives 0, and an empty PATH counts as missing.
    EcritTexte(d / "v.ini", "[SOFTWARE\\NORIM\\VELDRA\\CIBLE]\nCARTE=abc\n[SOFTWARE\\NORIM\\VELDRA]\nPATH=\n");
    const Reglages mauvais((d / "v.ini").string());
    EXPECT_EQ(mauvais.Carte(), 0);
    EXPECT_EQ(mauvais.RepertoireDonnees(), Reglages::DonneesFournies());
}

TEST(Reglages, WritesAndReadsBack)
{
    Dossier d("veldra-reglages");
    // Neither subdirectory exists yet, so Sauve must create them for the ASSERT_TRUE below to
    // pass.
    const std::string chemin = (d / "sous" / "dossier" / "veldra.ini").string();
    Reglages r(chemin);
    r.Ecrit(Reglages::CLE_CIBLE, "CARTE", "16");
    // A newline inside a value is read back as a space: "Presse\nà vis" becomes "Presse à vis".
    r.Ecrit(Reglages::CLE_CIBLE, "P_OPERA", "Presse\nà vis");
    r.Ecrit(Reglages::CLE_VELDRA, "PATH", "/srv/veldra");
    // Names match without regard to case, so this replaces the CARTE entry written above: 3 is
    // read back, not 16.
    r.Ecrit("software\\norim\\veldra\\cible", "carte", "3"); // same key and value
    std::string erreur;
    ASSERT_TRUE(r.Sauve(&erreur)) << erreur;
    const Reglages relu(chemin);
    EXPECT_EQ(relu.Carte(), 3);
    EXPECT_EQ(relu.NomPop(), "Presse à vis");
    EXPECT_EQ(relu.RepertoireDonnees(), "/srv/veldra/");

    // A file in the way of the directory: the failure is reported.
    EcritTexte(d / "fichier", "x");
    // The parent path runs through a regular file, so the directory cannot be made, and Sauve
    // returns false with a message.
    Reglages bloque((d / "fichier" / "veldra.ini").string());
    bloque.Ecrit(Reglages::CLE_CIBLE, "CARTE", "1");
    EXPECT_FALSE(bloque.Sauve(&erreur));
    EXPECT_FALSE(erreur.empty());
}

TEST(Reglages, ANulByteIsReadAsItIsWritten)
{
    // A NUL inside a value, in the file and given to Ecrit: what is read is
    // what is written back, a space where the NUL was, nothing cut.
    using namespace std::string_literals;
    Dossier d("veldra-reglages");
    const std::string chemin = (d / "v.ini").string();
    EcritTexte(d / "v.ini", "[SOFTWARE\\NORIM\\VELDRA\\CIBLE]\nP_OPERA=Per\0ceuse\n"s);
    Reglages r(chemin);
    EXPECT_EQ(r.NomPop(), "Per ceuse");
    r.Ecrit(Reglages::CLE_VELDRA, "PATH", "/srv\0/veldra"s);
    std::string erreur;
    ASSERT_TRUE(r.Sauve(&erreur)) << erreur;
    const Reglages relu(chemin);
    EXPECT_EQ(relu.NomPop(), "Per ceuse");
    // The NUL becomes a space, and a trailing slash is added as for any PATH read back.
    EXPECT_EQ(relu.RepertoireDonnees(), "/srv /veldra/");
}

// What cannot be read is said, never waited for: a pipe named as the
// settings file is not opened, a directory is not a file, and the lines of
// a damaged file that mean nothing are counted and skipped.
TEST(Reglages, SaysWhatItCouldNotRead)
{
    using namespace std::string_literals;
    Dossier d("veldra-reglages");
    // A missing file is not a read error: ErreurLecture stays empty and the defaults apply.
    EXPECT_EQ(Reglages((d / "absent.ini").string()).ErreurLecture(), "");
    // Opening a named pipe for reading blocks until a writer appears. The test would hang if
    // Reglages opened it instead of checking the file type first.
    ASSERT_EQ(::mkfifo((d / "tube.ini").c_str(), 0600), 0);
    const Reglages tube((d / "tube.ini").string());
    EXPECT_EQ(tube.ErreurLecture(), "ce n'est pas un fichier ordinaire");
    EXPECT_EQ(tube.NomPop(), "");
    std::filesystem::create_directory(d / "dossier.ini");
    EXPECT_EQ(Reglages((d / "dossier.ini").string()).ErreurLecture(), "c'est un dossier, pas un fichier");

    // Three lines count as unreadable: the key before any section and the two lines of raw bytes.
    // The comment and the blank line do not count, and reading goes on past all of them to
    // CARTE=3.
    EcritTexte(d / "v.ini", "perdu=avant toute section\n[SOFTWARE\\NORIM\\VELDRA\\CIBLE]\nP_OPERA=Perceuse\n"
                            "\x89PNG\n\0\0IHDR\n; commentaire\n\nCARTE=3\n"s);
    const Reglages r((d / "v.ini").string());
    EXPECT_EQ(r.ErreurLecture(), "");
    EXPECT_EQ(r.LignesIllisibles(), 3);
    EXPECT_EQ(r.NomPop(), "Perceuse");
    EXPECT_EQ(r.Carte(), 3);
    EcritTexte(d / "bon.ini", "[A]\nx=1\n; note\n\n"s);
    EXPECT_EQ(Reglages((d / "bon.ini").string()).LignesIllisibles(), 0);
}

TEST(Reglages, LocationFromTheEnvironment)
{
    // Both variables are saved before being changed and put back at the end, so later tests see
    // the environment as it was.
    const char* avant = std::getenv("VELDRA_SETTINGS");
    const std::string sauve = avant ? avant : "";
    ::setenv("VELDRA_SETTINGS", "/tmp/ailleurs.ini", 1);
    // When VELDRA_SETTINGS is set, its value is the path itself.
    EXPECT_EQ(Reglages::CheminParDefaut(), "/tmp/ailleurs.ini");
    ::unsetenv("VELDRA_SETTINGS");
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string sauveXdg = xdg ? xdg : "";
    ::setenv("XDG_CONFIG_HOME", "/home/x/.cfg", 1);
    // Without VELDRA_SETTINGS the path is XDG_CONFIG_HOME followed by veldra/veldra.ini.
    EXPECT_EQ(Reglages::CheminParDefaut(), "/home/x/.cfg/veldra/veldra.ini");
    if (xdg)
        ::setenv("XDG_CONFIG_HOME", sauveXdg.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    // If VELDRA_SETTINGS was unset before, the unsetenv above has already restored that state.
    if (avant)
        ::setenv("VELDRA_SETTINGS", sauve.c_str(), 1);
}

} // namespace

namespace {

// On a first start SemeDonnees makes "donnees/" beside the settings file and copies the three
// supplied files into it. It also records that directory as PATH, which a fresh Reglages on the
// same file reads back.
TEST(Reglages, FirstStartSeedsADataDirectoryOfTheUsersOwn)
{
    Dossier d("veldra-semis");
    const char* avant = std::getenv("VELDRA_SETTINGS");
    const std::string sauve = avant ? avant : "";
    const std::string chemin = (d / "veldra.ini").string();
    ::setenv("VELDRA_SETTINGS", chemin.c_str(), 1);
    {
        Reglages r(chemin);
        std::string erreur;
        ASSERT_TRUE(r.SemeDonnees(&erreur)) << erreur;
    }
    const std::string donnees = d.Prefixe() + "donnees/";
    EXPECT_EQ(Reglages(chemin).RepertoireDonnees(), donnees);
    for (const char* nom : {"LISTE.CAR", "p_opera.lst", "ombrix.ctt"}) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(fixtures::Lit(donnees + nom), fixtures::Lit(Reglages::DonneesFournies() + nom));
    }
    // The user's files are kept, and a set directory is left alone.
    fixtures::Ecrit(donnees + "p_opera.lst", {0, 0});
    Reglages r(chemin);
    r.Ecrit(Reglages::CLE_VELDRA, "PATH", "");
    // With PATH emptied, seeding runs again but keeps the existing file instead of copying over
    // it.
    EXPECT_TRUE(r.SemeDonnees());
    EXPECT_EQ(fixtures::Lit(donnees + "p_opera.lst"), (std::vector<unsigned char>{0, 0}));
    Reglages autre((d / "autre.ini").string());
    autre.Ecrit(Reglages::CLE_VELDRA, "PATH", "/srv/veldra/");
    // A PATH that is already set is still the data directory after SemeDonnees.
    EXPECT_TRUE(autre.SemeDonnees());
    EXPECT_EQ(autre.RepertoireDonnees(), "/srv/veldra/");
    if (avant)
        ::setenv("VELDRA_SETTINGS", sauve.c_str(), 1);
    else
        ::unsetenv("VELDRA_SETTINGS");
}

} // namespace
