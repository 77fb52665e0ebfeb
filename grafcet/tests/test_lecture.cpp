// The one reader of diagram files, which the document and the command line
// share: what it opens, what it refuses, and what it keeps of a file it
// cannot read to the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "FixturesPop.h"
#include "Grafcet.h"
#include "doc/LectureDiagramme.h"
#include "doc/TGrafDoc.h"
#include "elements/Elements.h"
#include "io/EcritureSure.h"

namespace fs = std::filesystem;
using fixtures::Dossier;

namespace {

// An initial step and its action block: 2 records.
void EcritDiagramme(const fs::path& chemin)
{
    Grafcet g;
    TPoint p(100, 40);
    g.Ajoute(ETAPE_INITIALE, p, AUCUN);
    ASSERT_TRUE(EcritureSure(chemin.string(), [&g](FILE* f) { return g.EFichier(f); }));
}

// A regular file whose first read fails with an input/output error: the
// process's own memory at address 0.
const char* const ILLISIBLE = "/proc/self/mem";

} // namespace

TEST(LectureDiagramme, OpensOnlyWhatCanBeReadAsADiagram)
{
    Dossier dossier("lecture-ouvre");
    EcritDiagramme(dossier / "d.gra");
    fs::create_directory(dossier / "rep.gra");
    ASSERT_EQ(::mkfifo((dossier / "tube.gra").c_str(), 0600), 0);
    struct Cas {
        std::string chemin;
        LectureDiagramme::Acces acces;
        const char* raison; // a part of the reason; empty when opened
    };
    const Cas cas[] = {
        {(dossier / "d.gra").string(), LectureDiagramme::Acces::Ouvert, ""},
        {(dossier / "absent.gra").string(), LectureDiagramme::Acces::Absent, "introuvable"},
        {(dossier / "d.gra" / "x.gra").string(), LectureDiagramme::Acces::Absent, ""},
        {"", LectureDiagramme::Acces::Absent, "introuvable"},
        {(dossier / "rep.gra").string(), LectureDiagramme::Acces::Refuse, "dossier"},
        // A pipe would block the editor until someone writes into it.
        {(dossier / "tube.gra").string(), LectureDiagramme::Acces::Refuse, "fichier ordinaire"},
    };
    for (const auto& c : cas) {
        LectureDiagramme l(c.chemin);
        EXPECT_EQ(l.Ouvre(), c.acces) << c.chemin;
        EXPECT_NE(l.Raison().find(c.raison), std::string::npos) << c.chemin << " : " << l.Raison();
        EXPECT_EQ(l.Raison().empty(), c.acces == LectureDiagramme::Acces::Ouvert) << c.chemin;
    }
}

TEST(LectureDiagramme, KeepsWhatWasReadBeforeTheFileEndsOrFails)
{
    Dossier dossier("lecture-lit");
    EcritDiagramme(dossier / "d.gra");
    fs::copy_file(dossier / "d.gra", dossier / "coupe.gra");
    fs::resize_file(dossier / "coupe.gra", fs::file_size(dossier / "d.gra") - 1);
    struct Cas {
        std::string chemin;
        LectureDiagramme::Resultat resultat;
        std::size_t elements;
    };
    const Cas cas[] = {
        {(dossier / "d.gra").string(), LectureDiagramme::Resultat::Complet, 2},
        {(dossier / "coupe.gra").string(), LectureDiagramme::Resultat::Incomplet, 1},
        {ILLISIBLE, LectureDiagramme::Resultat::ErreurLecture, 0},
    };
    for (const auto& c : cas) {
        LectureDiagramme l(c.chemin);
        ASSERT_EQ(l.Ouvre(), LectureDiagramme::Acces::Ouvert) << c.chemin;
        Grafcet g;
        EXPECT_EQ(l.Lit(g), c.resultat) << c.chemin;
        EXPECT_EQ(g.Symboles().size(), c.elements) << c.chemin;
        EXPECT_EQ(l.Raison().empty(), c.resultat != LectureDiagramme::Resultat::ErreurLecture) << c.chemin;
    }
}

TEST(LectureDiagramme, DocumentTakesAFailedReadForAnIncompleteFileAndSaysWhy)
{
    TGrafDoc d;
    EXPECT_TRUE(d.Open(0, ILLISIBLE));
    EXPECT_TRUE(d.Incomplet());
    EXPECT_NE(d.DerniereErreur().find("erreur de lecture de /proc/self/mem"), std::string::npos)
        << d.DerniereErreur();
    EXPECT_FALSE(d.IsDirty());
}
