// The link count each divergence and convergence bar keeps, against the
// branches drawn: what reading a diagram file tells of it, that the file's
// bytes stay as they were, and that generation follows the branches drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DiagrammeBarres.h"
#include "FixturesPop.h"
#include "Grafcet.h"
#include "doc/LectureDiagramme.h"
#include "doc/LiaisonsBarres.h"
#include "doc/TGrafDoc.h"
#include "io/EcritureSure.h"

namespace fs = std::filesystem;
using fixtures::DiagrammeBarres;
using fixtures::Dossier;

namespace {

std::string Octets(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Programme(Grafcet& g, bool* ok = nullptr)
{
    std::string out;
    const bool r = g.GGraf(out);
    if (ok)
        *ok = r;
    return out;
}

struct Cas {
    short type;
    short compte;
    const char* nom;  // how the warning names the bar
    const char* lieu;
};

// Each bar kind with its count right, too low (what chain editing leaves
// after some deletions: not told), too high and negative (only a damaged
// file holds them: told).
const Cas CAS[] = {
    {DIV_ET, 2, "", ""},
    {DIV_ET, 1, "", ""},
    {DIV_ET, 0, "", ""},
    {DIV_ET, 3, "divergence en ET sous l'étape 0", "(100, 86)"},
    {CONV_ET, 2, "", ""},
    {CONV_ET, 1, "", ""},
    {CONV_ET, 32767, "convergence en ET sous les étapes 1 et 2", "(100, 122)"},
    {DIV_OU, 2, "", ""},
    {DIV_OU, 1, "", ""},
    {DIV_OU, 5, "divergence en OU sous l'étape 3", "(100, 170)"},
    {DIV_OU, -1, "divergence en OU sous l'étape 3", "(100, 170)"},
    {CONV_OU, 2, "", ""},
    {CONV_OU, 0, "", ""},
    {CONV_OU, 3, "convergence en OU sous l'étape 3", "(100, 185)"},
};

TEST(Liaisons, ReadingTellsTheCountsOnlyADamagedFileHoldsAndKeepsEveryCountAsRead)
{
    Dossier d{"veldra-liaisons"};
    for (const Cas& c : CAS) {
        SCOPED_TRACE("type " + std::to_string(c.type) + ", count " + std::to_string(c.compte));
        Grafcet source;
        DiagrammeBarres(source, c.type, c.compte);
        const fs::path fichier = d / "barres.gra";
        ASSERT_TRUE(EcritureSure(fichier.string(), [&source](FILE* f) { return source.EFichier(f); }));

        Grafcet g;
        LectureDiagramme lecture(fichier.string());
        ASSERT_EQ(lecture.Ouvre(), LectureDiagramme::Acces::Ouvert);
        ASSERT_EQ(lecture.Lit(g), LectureDiagramme::Resultat::Complet);

        // Every disagreement is found, each bar with its two branches.
        const auto ecarts = EcartsLiaisons(g);
        ASSERT_EQ(ecarts.size(), c.compte == 2 ? 0u : 1u);
        if (!ecarts.empty()) {
            EXPECT_EQ(ecarts[0].type, c.type);
            EXPECT_EQ(ecarts[0].compte, c.compte);
            EXPECT_EQ(ecarts[0].branches, 2);
        }
        // Only what chain editing never leaves is told, naming the bar, its
        // place, its count and its branches.
        const std::string& message = lecture.AvertissementLiaisons();
        const bool dit = *c.nom != '\0';
        EXPECT_EQ(message.empty(), !dit) << message;
        if (dit) {
            EXPECT_NE(message.find(std::string("Une barre compte des liaisons qui ne sont pas dessinées")),
                      std::string::npos) << message;
            EXPECT_NE(message.find(std::string(c.nom) + ", en " + c.lieu + " : " + std::to_string(c.compte)
                                   + (c.compte == -1 ? " liaison enregistrée" : " liaisons enregistrées")
                                   + ", 2 branches dessinées"),
                      std::string::npos) << message;
        }

        // The counts are kept as read: the diagram writes the same bytes, and
        // so does a document opened and saved without a change.
        const fs::path copie = d / "copie.gra";
        ASSERT_TRUE(EcritureSure(copie.string(), [&g](FILE* f) { return g.EFichier(f); }));
        EXPECT_EQ(Octets(copie), Octets(fichier));
        TGrafDoc doc;
        ASSERT_TRUE(doc.Open(0, fichier.string().c_str()));
        EXPECT_EQ(doc.AvertissementLiaisons(), message);
        doc.SetDocPath(copie.string().c_str());
        ASSERT_TRUE(doc.Commit(true));
        EXPECT_EQ(Octets(copie), Octets(fichier));

        // Generation follows the two branches drawn whatever the count: the
        // program is the one of the chart with its counts right.
        Grafcet juste;
        DiagrammeBarres(juste);
        bool ok = false;
        EXPECT_EQ(Programme(g, &ok), Programme(juste));
        EXPECT_TRUE(ok);
        EXPECT_TRUE(g.Defauts().empty());
    }
}

TEST(Liaisons, SeveralBarsAreToldInOneMessageInListOrder)
{
    Grafcet g;
    DiagrammeBarres(g);
    for (const auto& s : g.Symboles())
        if (s->LType() == DIV_OU || s->LType() == CONV_ET)
            s->MNbLiaison(9);
    const std::string m = MessageEcartsLiaisons(g, EcartsLiaisons(g));
    const auto et = m.find("convergence en ET");
    const auto ou = m.find("divergence en OU");
    EXPECT_EQ(m.rfind("2 barres comptent des liaisons qui ne sont pas dessinées :\n", 0), 0u) << m;
    EXPECT_NE(et, std::string::npos);
    EXPECT_NE(ou, std::string::npos);
    EXPECT_LT(et, ou);
}

// The chart's own program, to be sure the fixture is a whole chart: both
// AND steps activated together, both OR branches compiled, the AND
// convergence waits for step 2 too.
TEST(Liaisons, TheFixtureGeneratesItsWholeStructure)
{
    Grafcet g;
    DiagrammeBarres(g);
    bool ok = false;
    const std::string p = Programme(g, &ok);
    EXPECT_TRUE(ok) << p;
    EXPECT_TRUE(g.Defauts().empty());
    EXPECT_EQ(p, "E00IA00R0000100002" // T0 activates steps 1 and 2
                 "E01A01R01003L002E02A02R01003L001" // T1 leads to step 3 from both
                 "E03A03R0200403004" // T2 and T3 lead to step 4
                 "E04A04R04000Z");
}

} // namespace

// What the editor itself does to a chart never makes it look damaged when
// read again: a branch deleted with a selection, or moved away from its
// bar, no longer counts among the bar's links. Recovering the deletion
// gives the links back with the elements.
TEST(Liaisons, NoEditLeavesABarCountingABranchThatIsGone)
{
    struct Geste {
        const char* nom;
        TRect selection;
        short dx; // 0: the selection is deleted
    };
    const Geste gestes[] = {
        {"the right OR branch deleted as a selection", TRect(190, 172, 215, 186), 0},
        {"the right AND branch deleted as a selection", TRect(190, 87, 230, 121), 0},
        {"the right OR branch moved away", TRect(190, 172, 215, 186), 200},
        {"the right AND branch moved away", TRect(190, 87, 230, 121), 300},
    };
    for (const Geste& geste : gestes) {
        SCOPED_TRACE(geste.nom);
        Grafcet g;
        DiagrammeBarres(g, DIV_OU, 2);
        const std::size_t elements = g.Symboles().size();
        TRect limites;
        ASSERT_TRUE(g.LRegion(geste.selection, limites));
        if (geste.dx == 0)
            g.Effacer();
        else
            g.DeplaceSelection(geste.dx, 0);
        const auto ecarts = EcartsLiaisons(g);
        for (const EcartLiaisons& e : ecarts)
            EXPECT_FALSE(e.Signale()) << NomBarre(g, e) << ": " << e.compte << " links, " << e.branches << " branches";
        EXPECT_EQ(ecarts.size(), 0u);
        if (geste.dx == 0) {
            // What undo keeps of the deletion gives the same recovery.
            Grafcet h;
            ASSERT_TRUE(h.RestaureEtatEdition(g.EtatEdition()));
            h.Recupere();
            EXPECT_TRUE(EcartsLiaisons(h).empty());
            g.Recupere();
            EXPECT_EQ(h.EtatEdition(), g.EtatEdition());
            EXPECT_EQ(g.Symboles().size(), elements);
            EXPECT_TRUE(EcartsLiaisons(g).empty());
            for (const auto& s : g.Symboles()) {
                if (s->LType() == DIV_ET || s->LType() == CONV_ET) {
                    EXPECT_EQ(s->LRect().right, 202);
                }
                if (s->LType() == DIV_OU || s->LType() == CONV_OU) {
                    EXPECT_EQ(s->LRect().right, 200);
                }
            }
        }
    }
}

TEST(Liaisons, ADamagedBarKeepsItsCountThroughEditsElsewhere)
{
    // Five links for two branches, as read from a damaged file: deleting and
    // moving other branches does not touch it, so the warning stays true.
    Grafcet g;
    DiagrammeBarres(g, DIV_OU, 5);
    TRect limites;
    ASSERT_TRUE(g.LRegion(TRect(190, 87, 230, 121), limites));
    g.Effacer();
    ASSERT_TRUE(g.LRegion(TRect(90, 40, 120, 73), limites));
    g.DeplaceSelection(0, -10);
    const auto ecarts = EcartsLiaisons(g);
    ASSERT_EQ(ecarts.size(), 1u);
    EXPECT_EQ(ecarts[0].type, DIV_OU);
    EXPECT_EQ(ecarts[0].compte, 5);
}
