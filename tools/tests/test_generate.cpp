// veldra-cli generate on complete charts: the program text and the dialog's
// lines are compared with golden files, one per chart and card. Set
// VELDRA_MAJ_GOLDEN=1 to rewrite them after a deliberate change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/wait.h>

#include "EditeurSimule.h"
#include "ExempleComplet.h"
#include "FixturesPop.h"
#include "Grafcet.h"
#include "elements/Elements.h"
#include "io/EcritureSure.h"

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

std::string LitTexte(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Operative parts named "Banc" for the cards 0, 1, 2, 3 and 5.
void EcritDonnees(const Dossier& d)
{
    // Every card's "Banc" part starts with these components; the cards other than 0 add their own
    // after them.
    const std::vector<composant> communs = {
        C(0, 0, 0, 0x01, "dcy", "Départ cycle"), C(0, 0, 0, 0x02, "a0", "Chariot à gauche"),
        C(0, 0, 0, 0x04, "a1", "Chariot à droite"), C(0, 1, 1, 0x01, "AV", "Avance"),
        C(0, 1, 1, 0x02, "AR", "Recul"), C(2, 0, 0, 0, "t/x", "Temporisation"),
        C(2, 1, 0, 0, "Mxx", "Mémoire"), C(2, 1, 0, 0, "Wxx", "Mot"),
        C(2, 0, 0, 0, "Bxx", "Bit")};
    // The common components come first, then the extras, in the order given.
    auto plus = [&](std::vector<composant> autres) {
        autres.insert(autres.begin(), communs.begin(), communs.end());
        return autres;
    };
    Ecrit(d / "p_opera.lst",
          OctetsPop({
              {0, 1, "Banc", communs},
              {1, 1, "Banc", plus({C(1, 0, 2, 0, "niv", "Niveau"), C(1, 0, 24, 0, "pos", "Codeur"),
                                   C(1, 1, 3, 0, "VAN", "Vanne"), C(1, 1, 7, 0, "CONS", "Consigne")})},
              {2, 1, "Banc", plus({C(0, 0, 2, 0x10, "c4", "Capot fermé"), C(1, 0, 4, 0, "v", "Vitesse")})},
              {3, 1, "Banc", plus({C(0, 0, 4, 0x01, "b20", "Presse en haut")})},
              {5, 1, "Banc", plus({C(3, 1, 4, 0, "DEP", "Déplacement"), C(3, 1, 6, 0, "REC", "Retour"),
                                   C(5, 1, 1, 0, "P", "Position"), C(10, 1, 2, 0, "ORIG", "Origine")})},
          }));
    EcritConstantes(d / "ombrix.ctt", {{1, 5.0f}, {2, 12.5f}});
}

// nom names both the scratch directory and the golden file generate/<nom>.txt; carte is passed to
// --card; dessine draws into an empty Grafcet.
struct Cas {
    const char* nom;
    int carte;
    std::function<void(Grafcet&)> dessine;
};


// Each chart uses only names from the part of its own card: "orban" on card 2 reads c4 and v,
// which only card 2's part holds; "kr40" uses card 1's niv, pos, VAN and CONS; "pux" uses b20 from
// card 3; "tolb" uses card 5's P, ORIG, DEP and REC.
const Cas cas[] = {
    {"cycle-simulation", 0, [](Grafcet& g) { DessineCycle(g, "dcy.a0", "a1", "AV|"); }},
    {"temporisations-memoires", 0,
     [](Grafcet& g) { DessineCycle(g, "\xAD" "dcy.m3<10", "t/x20/50+b12", "AV|M3+1|{\xAFx20}W2=W1|B12=1|"); }},
    {"orban", 2, [](Grafcet& g) { DessineCycle(g, "dcy.c4", "v>=20", "AV|"); }},
    {"pux", 3, [](Grafcet& g) { DessineCycle(g, "dcy.b20", "a1", "AR|"); }},
    {"kr40", 1, [](Grafcet& g) { DessineCycle(g, "niv<1F", "pos=300", "VAN=40|CONS=W2|"); }},
    {"tolb", 5, [](Grafcet& g) { DessineCycle(g, "dcy", "a1", "P=10|P=ORIG|DEP=20|REC=100|"); }},
    {"divergences-macro", 0,
     [](Grafcet& g) {
         DessineStructureComplete(g);
         g.NumEtape();
         // Receptivities in list order of the transitions, actions on a few steps.
         const char* receptivites[] = {"dcy", "a0", "a1", "\xAF" "a1", "t/x30/10", "a0.a1",
                                       "x50.x60", "1", "a0"};
         // k caps the assignment at nine, so any transition after the ninth in Symboles() order
         // keeps its text.
         short k = 0;
         for (const auto& s : g.Symboles()) {
             if (s->LType() == TRANSITION && k < 9)
                 s->MString(receptivites[k++]);
         }
         // Actions are attached by position, so these points must stay on steps drawn by
         // DessineStructureComplete.
         g.MString(TPoint(120, 150), "AV|");
         g.MString(TPoint(120, 250), "{a0}AR|M1=5|");
     }},
    // Generated all the same; the warnings follow the dialog's lines.
    {"toujours-vraie", 0, [](Grafcet& g) { DessineCycle(g, "1dcy", "a1", "{1a0}AV|"); }},
    {"erreurs", 0,
     [](Grafcet& g) {
         // zz, QQ and yy are not names in card 0's Banc part, and "a1+" ends on an operator, so
         // each should bring its own dialog line.
         DessineCycle(g, "dcy.zz", "a1+", "AV|QQ|{yy}AR|{a0}|");
     }},
    {"macro-sans-fin", 0,
     [](Grafcet& g) {
         DessineCycle(g, "dcy", "a1", "AV|");
         TPoint p(300, 40);
         g.Ajoute(MACRO, p, AUCUN);
     }},
    {"macro-non-utilisee", 0,
     [](Grafcet& g) {
         DessineCycle(g, "dcy", "a1", "AV|");
         // Macro numbers 0 and 1 both have a MacroF, but only number 1 has a Macro and a MacroE.
         g.Place<MacroF>(300, 40)->MNumero(0);
         g.Place<MacroF>(300, 100)->MNumero(1);
         g.Place<Macro>(400, 40)->MNumero(1);
         g.Place<MacroE>(500, 40)->MNumero(1);
     }},
    {"macro-non-definie", 0,
     [](Grafcet& g) {
         DessineCycle(g, "dcy", "a1", "AV|");
         // Macro number 0 has a transition under it and a return, plus a MacroF; the only MacroE
         // placed carries number 1.
         g.Place<Macro>(300, 40)->MNumero(0);
         g.Place<Transition>(300, 74)->MString("a0");
         g.AjouteRetour(TPoint(300, 86), TPoint(260, 0), TPoint(100, 40));
         g.Place<MacroF>(400, 40)->MNumero(0);
         g.Place<MacroE>(500, 40)->MNumero(1);
     }},
};

class Generate : public ::testing::TestWithParam<Cas> {};

TEST_P(Generate, ProgramTextAndDialogLinesMatchTheGoldenFile)
{
    const Cas& c = GetParam();
    // One directory per case, so cases never read each other's prog.txt or err.txt.
    Dossier d(std::string("veldra-generate-") + c.nom);
    EcritDonnees(d);
    Grafcet g;
    c.dessine(g);
    const std::string gra = (d / "chart.gra").string();
    ASSERT_TRUE(EcritureSure(gra, [&g](FILE* f) { return g.EFichier(f); }));

    // The program goes to prog.txt through -o and the dialog to err.txt; stdout is left
    // unredirected.
    const std::string commande = std::string(VELDRA_CLI) + " generate --data " + d.Prefixe()
                                 + " --card " + std::to_string(c.carte) + " --pop Banc -o "
                                 + (d / "prog.txt").string() + " " + gra + " 2>"
                                 + (d / "err.txt").string();
    const int brut = std::system(commande.c_str());
    const int statut = WIFEXITED(brut) ? WEXITSTATUS(brut) : -1;
    // If generation fails and prog.txt is never written, the program section reads as empty.
    const std::string resultat = "statut " + std::to_string(statut) + "\n--- programme\n"
                                 + LitTexte(d / "prog.txt") + "--- dialogue\n"
                                 + LitTexte(d / "err.txt");

    const fs::path golden = fs::path(VELDRA_GOLDEN) / "generate" / (std::string(c.nom) + ".txt");
    // Any value of the variable rewrites the golden file, as in the other tests.
    if (std::getenv("VELDRA_MAJ_GOLDEN")) {
        fs::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary) << resultat;
        GTEST_SKIP() << "golden file rewritten: " << golden;
    }
    EXPECT_EQ(resultat, LitTexte(golden));
}

INSTANTIATE_TEST_SUITE_P(Charts, Generate, ::testing::ValuesIn(cas),
                         [](const auto& info) {
                             // Dashes become underscores so that gtest accepts the names.
                             std::string n = info.param.nom;
                             for (char& ch : n)
                                 if (ch == '-')
                                     ch = '_';
                             return n;
                         });

TEST(GenerateArguments, UnusableArgumentsAndFilesAreRefusedInOneLine)
{
    Dossier d("veldra-generate-args");
    EcritDonnees(d);
    Grafcet g;
    DessineCycle(g, "dcy", "a1", "AV|");
    const std::string gra = (d / "chart.gra").string();
    ASSERT_TRUE(EcritureSure(gra, [&g](FILE* f) { return g.EFichier(f); }));
    const std::string base = std::string(VELDRA_CLI) + " generate ";
    struct Arg {
        std::string args;
        int statut;
        std::string message;
    };
    // Each entry gives the arguments, the expected status and a text that stderr must contain.
    // Refused arguments and files give status 2; a -o path in a directory that does not exist
    // gives 4. The last entry has no --data, no chart and no value after --pop.
    const Arg cas[] = {
        {"--data " + d.Prefixe() + " --card 0 --pop Inconnue " + gra, 2, "introuvable"},
        {"--data " + (d / "vide").string() + " --card 0 --pop Banc " + gra, 2, "p_opera.lst"},
        {"--data " + d.Prefixe() + " --card x --pop Banc " + gra, 2, "carte"},
        {"--data " + d.Prefixe() + " --card 0 --pop Banc " + (d / "absent.gra").string(), 2,
         "absent.gra"},
        {"--data " + d.Prefixe() + " --card 0 --pop Banc --frobnique " + gra, 2, "frobnique"},
        {"--data " + d.Prefixe() + " --card 0 --pop Banc -o " + (d / "non" / "p.txt").string()
             + " " + gra,
         4, "introuvable"},
        {"--card 0 --pop", 2, "--pop"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.args);
        const int brut = std::system((base + c.args + " >" + (d / "out").string() + " 2>"
                                      + (d / "err").string())
                                         .c_str());
        EXPECT_EQ(WEXITSTATUS(brut), c.statut);
        const std::string err = LitTexte(d / "err");
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // Only status-2 refusals are required to fit on one line; the status-4 case is checked
        // only for its text.
        if (c.statut == 2) {
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
    }
}

// The command line speaks UTF-8 both ways: a part name typed with an accent
// finds the part whose name the file holds in the code page, and the labels
// of the list (equation texts, macro labels) come out as UTF-8.
TEST(GenerateArguments, PartNameAndLabelsAreUtf8OnTheCommandLine)
{
    Dossier d("veldra-generate-utf8");
    Ecrit(d / "p_opera.lst",
          OctetsPop({{0, 1, "Pupitre de c\xE2" "blage",
                      {C(0, 0, 0, 0x01, "dcy"), C(0, 1, 1, 0x01, "AV")}}}));
    Grafcet g;
    // Neither name of this receptivity is in the part, so generation fails with status 1 and the
    // dialog has to print the receptivity's label.
    DessineCycle(g, "dcy.\xE9tat", "1", "AV|");
    TPoint p(300, 40);
    g.Ajoute(MACRO, p, AUCUN); // a macro-step with no exit: its label alone
    const std::string gra = (d / "chart.gra").string();
    ASSERT_TRUE(EcritureSure(gra, [&g](FILE* f) { return g.EFichier(f); }));
    // The part name is given in UTF-8 and single-quoted, so the space stays inside one argument.
    const std::string base = std::string(VELDRA_CLI) + " generate --data " + d.Prefixe()
                             + " --card 0 --pop 'Pupitre de câblage' ";
    EXPECT_EQ(WEXITSTATUS(std::system((base + gra + " >/dev/null 2>" + (d / "err").string()).c_str())), 1);
    std::string err = LitTexte(d / "err");
    // Framing the text with newlines requires it to be a whole line that is not the first one.
    EXPECT_NE(err.find("\nFin Macro 0 non présente! (macro-étape M0)\n"), std::string::npos) << err;

    // Without the macro-step the receptivity's own label shows.
    Grafcet sansMacro;
    DessineCycle(sansMacro, "dcy.\xE9tat", "1", "AV|");
    // This overwrites the same chart path, so the next run reads the chart without the macro-step.
    ASSERT_TRUE(EcritureSure(gra, [&sansMacro](FILE* f) { return sansMacro.EFichier(f); }));
    EXPECT_EQ(WEXITSTATUS(std::system((base + gra + " >/dev/null 2>" + (d / "err").string()).c_str())), 1);
    err = LitTexte(d / "err");
    EXPECT_NE(err.find("\nRéceptivité non définie : dcy.état (transition sous l'étape 10)\n"), std::string::npos) << err;

    // A name the code page cannot hold is refused in one line.
    EXPECT_EQ(WEXITSTATUS(std::system((std::string(VELDRA_CLI) + " generate --data " + d.Prefixe()
                                       + " --card 0 --pop 'Pupitre ✓' " + gra + " 2>" + (d / "err").string())
                                          .c_str())),
              2);
    err = LitTexte(d / "err");
    // The refusal has to quote the name as it was typed.
    EXPECT_NE(err.find("Pupitre ✓"), std::string::npos) << err;
}

TEST(GenerateArguments, DataCardAndPartComeFromTheSettings)
{
    Dossier d("veldra-generate-reglages");
    EcritDonnees(d);
    Grafcet g;
    DessineCycle(g, "dcy.c4", "v>=20", "AV|");
    const std::string gra = (d / "chart.gra").string();
    ASSERT_TRUE(EcritureSure(gra, [&g](FILE* f) { return g.EFichier(f); }));
    // Data path, card and part all come from this file; the command below gives none of --data,
    // --card or --pop.
    std::ofstream(d / "veldra.ini") << "[SOFTWARE\\NORIM\\VELDRA]\nPATH=" << d.Prefixe()
                                    << "\n[SOFTWARE\\NORIM\\VELDRA\\CIBLE]\nCARTE=2\nP_OPERA=Banc\n";
    // VELDRA_SETTINGS points the CLI at the file.
    const std::string commande = "VELDRA_SETTINGS=" + (d / "veldra.ini").string() + " "
                                 + VELDRA_CLI + " generate " + gra + " >" + (d / "out").string()
                                 + " 2>/dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(commande.c_str())), 0);
    const std::string texte = LitTexte(d / "out");
    // The chart reads c4 and v, which only card 2's part holds, so status 0 alone shows that
    // CARTE=2 and P_OPERA were taken.
    EXPECT_NE(texte.find("C1198Z\n"), std::string::npos) << texte; // the ORBAN configuration
}

} // namespace
