// Operative parts: loading a block of the operative-part file, lookups,
// interface-chip control words, the constants, and saving back.
#include <gtest/gtest.h>

#include "FixturesPop.h"
#include "conteneurs/POpera.h"

using namespace fixtures;

namespace {

// Collects the label of each element in position order, over the count LitNbEl(-1) gives.
// LComposant's text is the label, a newline, then the designation, so only the part before the
// first newline is kept. A text without a newline is kept whole, because find then returns npos.
std::vector<std::string> Labels(const POpera& pop)
{
    std::vector<std::string> l;
    std::string texte;
    for (short n = 0; n < pop.LitNbEl(-1); ++n) {
        pop.LComposant(n, texte);
        l.push_back(texte.substr(0, texte.find('\n')));
    }
    return l;
}

TEST(POpera, LoadsTheBlockOfItsCardAndNameOnly)
{
    Dossier d("veldra-pop");
    Ecrit(d / "p_opera.lst",
          OctetsPop({{0, 1, "Banc", {C(0, 0, 0, 1, "a0", "Capteur gauche"), C(0, 1, 0, 1, "A0")}},
                     {2, 0, "Banc", {C(0, 0, 0, 1, "x0"), C(0, 0, 0, 2, ""), C(0, 1, 1, 1, "Y0")}},
                     {2, 0, "Autre", {C(0, 0, 0, 1, "z")}}}));
    // Card 0 and the name "Banc" select only the first block. The second "Banc" block is on card 2
    // and "Autre" has another name, so neither adds labels here.
    POpera sim(0, "Banc", d.Prefixe());
    EXPECT_EQ(Labels(sim), (std::vector<std::string>{"A0", "a0"})); // last loaded first
    // LProtege gives the block's second field as OctetsPop wrote it: 1 for this block, 0 for the
    // card 2 block below.
    EXPECT_EQ(sim.LProtege(), 1);
    std::string texte;
    sim.LComposant(1, texte);
    EXPECT_EQ(texte, "a0\nCapteur gauche");

    POpera orban(2, "Banc", d.Prefixe());
    // x0, an empty label and Y0 are written in that order. The empty one is skipped and the other
    // two come back reversed.
    EXPECT_EQ(Labels(orban), (std::vector<std::string>{"Y0", "x0"})); // the empty label is not loaded
    EXPECT_EQ(orban.LProtege(), 0);
    // x0 and Y0 differ in the second argument of C, and each of LitNbEl(0) and LitNbEl(1) counts
    // one of them.
    EXPECT_EQ(orban.LitNbEl(0), 1);
    EXPECT_EQ(orban.LitNbEl(1), 1);
    char nom[16] = "inchangé";
    orban.LitNom(0, 1, nom);
    EXPECT_STREQ(nom, "Y0");
    // Position 5 is past the one element counted for 1. The buffer still reads "Y0" afterwards,
    // the text the previous call left there.
    orban.LitNom(5, 1, nom);
    EXPECT_STREQ(nom, "Y0");

    // An unknown block name and a prefix pointing into a missing directory both leave the list
    // empty instead of failing at construction.
    POpera absent(2, "Inconnu", d.Prefixe());
    EXPECT_EQ(absent.LitNbEl(-1), 0);
    POpera sansFichier(2, "Banc", (d / "rien").string() + "/");
    EXPECT_EQ(sansFichier.LitNbEl(-1), 0);
}

TEST(POpera, PositionalLookupsByNatureAndDirection)
{
    Dossier d("veldra-pop");
    Ecrit(d / "p_opera.lst", OctetsPop({{0, 0, "P", {C(0, 1, 0, 1, "S1"), C(1, 1, 3, 0, "V"),
                                                       C(0, 1, 0, 2, "S2")}}}));
    POpera pop(0, "P", d.Prefixe());
    EXPECT_EQ(pop.LNbel(0, 1), 2);
    EXPECT_EQ(pop.LNbel(1, 0), 0);
    composant c{};
    // Position 0 is the last record loaded among those with the same first two arguments, so S2,
    // written after S1, comes first.
    pop.LComposant(0, 0, 1, c);
    EXPECT_STREQ(c.label, "S2");
    // MComposant replaces the record at position 1, which is S1. A position past the end is
    // ignored, as the next call shows.
    pop.MComposant(1, 0, 1, C(0, 1, 0, 1, "S9"));
    pop.LComposant(1, 0, 1, c);
    EXPECT_STREQ(c.label, "S9");
    pop.MComposant(7, 0, 1, C(0, 1, 0, 1, "X")); // none: nothing happens
    EXPECT_EQ(pop.LNbel(0, 1), 2);

    // AjouteVI adds x1 to the three loaded records, making four in all. The empty-labelled one is
    // rejected.
    pop.AjouteVI(C(4, 0, 0, 0, "x1"));
    pop.AjouteVI(C(4, 0, 0, 0, "")); // an empty label is not added
    EXPECT_EQ(pop.LitNbEl(-1), 4);
    // carte starts at -1 so the check shows that LNomPop wrote the block's card, 0, along with its
    // name.
    char carte = -1;
    char nom[20];
    pop.LNomPop(carte, nom);
    EXPECT_EQ(carte, 0);
    EXPECT_STREQ(nom, "P");
}

// One case of EConf: the card and block name to load, the records of that block, and the text
// EConf is expected to append.
struct CasConf {
    const char* nom;
    int carte;
    std::string nomPop;
    std::vector<composant> records;
    std::string attendu;
};

TEST(POpera, CardConfigurationRecords)
{
    const CasConf cas[] = {
        {"inputs on port C bits 4-7", 2, "P",
         {C(0, 0, 2, 16, "c4"), C(0, 0, 2, 128, "c7"), C(0, 1, 0, 1, "A0")}, "C1188"},
        {"port A bit 0 and port C bit 2", 2, "P", {C(0, 0, 0, 1, "a0"), C(0, 0, 2, 4, "c2")},
         "C1191"},
        {"port B input", 2, "P", {C(0, 0, 1, 8, "b3")}, "C1182"},
        {"QT70 adds I", 2, "QT70", {}, "C1180I"},
        {"an empty label still sets its port", 2, "P", {C(0, 0, 0, 1, "")}, "C1190"},
        {"two chips, no input", 3, "P", {C(0, 1, 0, 1, "A10"), C(0, 1, 3, 1, "A20")},
         "C0880C0780"},
        {"two chips, inputs on both", 3, "P",
         {C(0, 0, 0, 1, "a10"), C(0, 0, 4, 1, "b20"), C(0, 0, 5, 16, "c24")}, "C0890C078A"},
        {"simulation", 0, "P", {C(0, 0, 0, 1, "a0")}, ""},
        {"position card", 5, "P", {C(0, 0, 0, 1, "a0")}, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Dossier d("veldra-conf");
        Ecrit(d / "p_opera.lst", OctetsPop({{c.carte, 1, c.nomPop, c.records}}));
        POpera pop(static_cast<char>(c.carte), c.nomPop, d.Prefixe());
        // out starts as "x" so each case also checks that EConf appends to the string instead of
        // replacing it. Cards 0 and 5 append nothing.
        std::string out = "x";
        pop.EConf(out);
        EXPECT_EQ(out, "x" + c.attendu);
    }
}

TEST(POpera, ConstantsOfThePositionCard)
{
    Dossier d("veldra-ctt");
    Ecrit(d / "p_opera.lst", OctetsPop({{5, 1, "Tolb", {C(10, 1, 1, 0, "ORIG")}}}));
    EcritConstantes(d / "ombrix.ctt", {{1, 12.5f}, {2, -3.0f}});
    auto octets = Lit(d / "ombrix.ctt");
    octets.push_back(0x42);
    octets.push_back(0x43); // 14 bytes: the last two are not a record
    Ecrit(d / "ombrix.ctt", octets);
    // The position card reads the constants from ombrix.ctt under the same prefix: the two whole
    // records, numbers 1 and 2, with the last two bytes ignored.
    POpera pop(5, "Tolb", d.Prefixe());
    EXPECT_EQ(pop.LNbConst(), 2);
    // ASSERT rather than EXPECT stops the test before index 1 is read from a shorter vector.
    ASSERT_EQ(pop.Constantes().size(), 2u);
    EXPECT_EQ(pop.Constantes()[1].LNumero(), 2);
    EXPECT_FLOAT_EQ(pop.Constantes()[1].LValeur(), -3.0f);
    POpera autre(2, "Tolb", d.Prefixe());
    EXPECT_EQ(autre.LNbConst(), 0); // only the position card reads them
}

// Round trip: loading reverses the file's order and Sauve writes the list's order. So e1, S1
// become S1, e1 in memory and are written back as e1, S1, while the blocks before and after must
// come back byte for byte.
TEST(POpera, SavingRewritesOnlyItsBlockAndReversesItsOrder)
{
    Dossier d("veldra-sauve");
    const Bloc avant{0, 1, "Usine", {C(0, 1, 0, 1, "U")}};
    const Bloc apres{2, 0, "Apres", {C(0, 1, 0, 1, "Z")}};
    Ecrit(d / "p_opera.lst",
          OctetsPop({avant, {0, 0, "Eleve", {C(0, 1, 0, 1, "S1"), C(0, 0, 0, 2, ""), C(0, 0, 0, 4, "e1")}}, apres}));
    {
        POpera pop(0, "Eleve", d.Prefixe());
        std::string erreur;
        ASSERT_TRUE(pop.Sauve(&erreur)) << erreur;
    }
    // The empty record is gone; the others come back in reverse order.
    EXPECT_EQ(Lit(d / "p_opera.lst"),
              OctetsPop({avant, {0, 0, "Eleve", {C(0, 0, 0, 4, "e1"), C(0, 1, 0, 1, "S1")}}, apres}));
    {
        POpera pop(0, "Eleve", d.Prefixe());
        // AjouteVI puts S4 at position 0, ahead of S1 and e1, so it is written first.
        pop.AjouteVI(C(0, 1, 0, 8, "S4"));
        ASSERT_TRUE(pop.Sauve());
    }
    EXPECT_EQ(Lit(d / "p_opera.lst"),
              OctetsPop({avant, {0, 0, "Eleve", {C(0, 1, 0, 8, "S4"), C(0, 1, 0, 1, "S1"), C(0, 0, 0, 4, "e1")}},
                         apres}));
    // Exactly one entry remains in the directory, so saving leaves no temporary or backup file
    // beside p_opera.lst.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.chemin),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(POpera, SavingNeverLosesTheFile)
{
    Dossier d("veldra-sauve");
    const auto original = OctetsPop({{0, 1, "Usine", {C(0, 1, 0, 1, "U")}},
                                     {0, 0, "Eleve", {C(0, 1, 0, 1, "S1")}}});
    Ecrit(d / "p_opera.lst", original);

    POpera usine(0, "Usine", d.Prefixe());
    usine.AjouteVI(C(0, 1, 0, 2, "U2"));
    // The "Usine" block was written with a second field of 1. Sauve reports success for it without
    // touching the file, so U2 is not kept.
    EXPECT_TRUE(usine.Sauve()); // read-only: nothing is written
    EXPECT_EQ(Lit(d / "p_opera.lst"), original);

    // Someone removed the block meanwhile: the edit is refused, not dropped silently.
    POpera eleve(0, "Eleve", d.Prefixe());
    // The file is replaced after eleve has loaded, so Sauve must look for its block in the file as
    // it is now, not as it was at construction.
    Ecrit(d / "p_opera.lst", OctetsPop({{0, 1, "Usine", {C(0, 1, 0, 1, "U")}}}));
    std::string erreur;
    EXPECT_FALSE(eleve.Sauve(&erreur));
    EXPECT_NE(erreur.find("Eleve"), std::string::npos) << erreur;

    // A damaged file is not rewritten.
    auto coupe = original;
    // Cutting 10 bytes damages the last block. Complet then reports the load as partial, and Sauve
    // refuses and leaves the cut bytes as they are.
    coupe.resize(coupe.size() - 10);
    Ecrit(d / "p_opera.lst", coupe);
    POpera partiel(0, "Eleve", d.Prefixe());
    EXPECT_FALSE(partiel.Complet());
    EXPECT_FALSE(partiel.Sauve(&erreur));
    EXPECT_EQ(Lit(d / "p_opera.lst"), coupe);

    std::filesystem::remove(d / "p_opera.lst");
    // With the file gone Sauve also fails, and the message contains "introuvable".
    EXPECT_FALSE(partiel.Sauve(&erreur));
    EXPECT_NE(erreur.find("introuvable"), std::string::npos) << erreur;
}

TEST(POpera, DamagedFilesLoadWhatTheyHold)
{
    Dossier d("veldra-abime");
    auto octets = OctetsPop({{0, 0, "P", {C(0, 1, 0, 1, "S1"), C(0, 1, 0, 2, "S2")}}});
    // Lengths from nothing to one byte short of the whole file. Only records read in full are
    // kept, so one record appears from 26 + 72 bytes on, and Complet holds only for the empty
    // file.
    for (std::size_t longueur : {std::size_t{0}, std::size_t{1}, std::size_t{10}, std::size_t{26},
                                 std::size_t{26 + 72}, octets.size() - 1}) {
        SCOPED_TRACE(longueur);
        Ecrit(d / "p_opera.lst", std::vector<unsigned char>(octets.begin(), octets.begin() + static_cast<long>(longueur)));
        POpera pop(0, "P", d.Prefixe());
        EXPECT_EQ(pop.LitNbEl(-1), longueur >= 26 + 72 ? 1 : 0);
        EXPECT_EQ(pop.Complet(), longueur == 0);
    }
    // A count far larger than the file, a negative record count.
    octets[0] = 0xFF;
    octets[1] = 0x7F;
    Ecrit(d / "p_opera.lst", octets);
    // Loading keeps to what the bytes hold: the two records present are loaded and no more.
    EXPECT_EQ(POpera(0, "P", d.Prefixe()).LitNbEl(-1), 2);
    auto negatif = OctetsPop({{0, 0, "P", {}}, {0, 0, "Q", {C(0, 1, 0, 1, "S1")}}});
    // The first block, P, has no records. With its count made negative by these two bytes it still
    // yields none, and block Q after it is found with its one record.
    negatif[24] = 0xFE;
    negatif[25] = 0xFF;
    Ecrit(d / "p_opera.lst", negatif);
    EXPECT_EQ(POpera(0, "Q", d.Prefixe()).LitNbEl(-1), 1);
}

} // namespace
