// The reader of the program text: every text the generator writes reads
// back, a damaged text gives a French error with its position and never a
// crash, and fields wider than two digits (charts of more than 255 steps)
// read right.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "Programme.h"

using namespace moteur;

namespace {

// Reads the whole file byte for byte, with no newline translation; a file that cannot be opened
// gives an empty string, which the callers turn into a failed assertion.
std::string LitFichier(const std::string& chemin)
{
    std::ifstream f(chemin, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The program section of a golden generation transcript.
std::string ProgrammeDe(const std::string& transcript)
{
    // Keeps what lies between the "--- programme" header line and the newline before "---
    // dialogue", then puts that newline back so the text ends like a .prog file; a transcript
    // lacking either marker gives an empty string, which the first test rejects.
    const std::string debut = "--- programme\n";
    const auto a = transcript.find(debut);
    const auto b = transcript.find("\n--- dialogue");
    if (a == std::string::npos || b == std::string::npos)
        return {};
    return transcript.substr(a + debut.size(), b - a - debut.size()) + "\n";
}

// A small two-transition text; the damage cases below cut into it by searching for "L0002",
// "E0001Z" and "M00W", so those substrings and its line layout must stay as they are.
const char* const BOUCLE = "E00IA00R00001E01A01R01000Z\nNR=02\nL0001FRZ\nL0002FRZ\nNA=02\nZ\nE0001Z\nNC=00\nM00W00B00Z\n";

} // namespace

// Two hand-kept .prog files and the program section of seven recorded generations must all read; a
// failure prints the French error and the whole text.
TEST(LectureProgramme, EveryGeneratedTextReadsBack)
{
    // VELDRA_DATA is a macro expanding to a path; the golden files are reached from it under
    // tools/tests.
    const std::string golden = std::string(VELDRA_DATA) + "/../tools/tests/golden/";
    std::vector<std::string> textes = {LitFichier(golden + "complet.prog"), LitFichier(golden + "aller-retour.prog")};
    for (const char* nom : {"cycle-simulation", "divergences-macro", "kr40", "orban", "pux",
                            "temporisations-memoires", "tolb"})
        textes.push_back(ProgrammeDe(LitFichier(golden + "generate/" + nom + ".txt")));
    for (const auto& t : textes) {
        ASSERT_FALSE(t.empty());
        Programme p;
        ErreurLecture e;
        EXPECT_TRUE(LitProgramme(t, p, e)) << TexteErreur(e) << "\n" << t;
    }
}

// Nine steps take places 0 to 8, so the places found for the macro-step, its entry and its exit
// must be numbered from 9 upward.
TEST(LectureProgramme, StructureOfTheCompleteExample)
{
    Programme p;
    ErreurLecture e;
    ASSERT_TRUE(LitProgramme(LitFichier(std::string(VELDRA_DATA) + "/../tools/tests/golden/complet.prog"), p, e))
        << TexteErreur(e);
    ASSERT_EQ(p.nbEtapes, 9u);
    ASSERT_EQ(p.transitions.size(), 11u);
    EXPECT_TRUE(p.places[0].initiale);
    EXPECT_FALSE(p.places[1].initiale);
    const long m0 = p.PlaceDe(Place::Genre::MacroEtape, 0);
    const long e0 = p.PlaceDe(Place::Genre::Entree, 0);
    const long s0 = p.PlaceDe(Place::Genre::Sortie, 0);
    ASSERT_GE(m0, 9);
    ASSERT_GE(e0, 9);
    ASSERT_GE(s0, 9);
    // Transition 0 enters the macro-step and its entry step.
    EXPECT_EQ(p.transitions[0].amont, (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(p.transitions[0].aval, (std::vector<std::uint32_t>{std::uint32_t(m0), std::uint32_t(e0)}));
    // Transition 1, after the macro-step, waits for the exit and leaves both.
    EXPECT_EQ(p.transitions[1].amont, (std::vector<std::uint32_t>{std::uint32_t(s0)}));
    EXPECT_EQ(p.transitions[1].desactive, (std::vector<std::uint32_t>{std::uint32_t(s0), std::uint32_t(m0)}));
    // An AND divergence (transition 6 to steps 5 and 6) and the AND
    // convergence of steps 5 and 7 into transition 8.
    EXPECT_EQ(p.transitions[6].aval, (std::vector<std::uint32_t>{5, 6}));
    EXPECT_EQ(p.transitions[8].amont, (std::vector<std::uint32_t>{5, 7}));
    // A rising edge, a timer and a condition-gated action.
    const Terme& front = p.receptivites[6].produits[0][1];
    EXPECT_EQ(front.genre, Terme::Genre::Entree);
    EXPECT_EQ(front.prefixe, Prefixe::FrontMontant);
    EXPECT_EQ(front.masque, 0x40);
    EXPECT_EQ(p.receptivites[7].produits[0][0].genre, Terme::Genre::Temporisation);
    EXPECT_EQ(p.receptivites[7].produits[0][0].indice, 6);
    EXPECT_EQ(p.receptivites[7].produits[0][0].valeur, 20);
    EXPECT_EQ(p.receptivites[8].produits.size(), 2u); // a + b: two products
    ASSERT_EQ(p.actions[2].size(), 1u);
    EXPECT_EQ(p.actions[2][0].conditions, (std::vector<std::uint16_t>{0}));
    EXPECT_EQ(p.actions[3][1].genre, Ordre::Genre::Memoire);
    EXPECT_EQ(p.nbOctets, 2u);
}

// Every record kind with the values it carries.
TEST(LectureProgramme, RecordsOfEveryKind)
{
    // One expected record: the action text and every field of the Ordre it must give; all five
    // fields are compared, so unused ones must also match the listed values.
    struct Cas {
        const char* actions;
        Ordre::Genre genre;
        std::uint16_t indice;
        std::uint8_t masque, source;
        std::int32_t valeur;
    };
    const Cas cas[] = {
        {"E0104Z", Ordre::Genre::Sortie, 1, 4, 0, 0},
        {"EB000105Z", Ordre::Genre::SortieMemorisee, 0, 1, 0, 5},
        {"EBB00101Z", Ordre::Genre::SortieMemorisee, 0xB0, 1, 0, 1}, // port 0xB0: "EB" read as letter B
        {"B0104Z", Ordre::Genre::Bit, 1, 4, 0, 0},
        {"BB010401Z", Ordre::Genre::BitMemorise, 1, 4, 0, 1},
        {"M0C303Z", Ordre::Genre::Memoire, 12, 0, 3, 3},
        {"W020012CZ", Ordre::Genre::Mot, 2, 0, 0, 300},
        {"V11AZ", Ordre::Genre::Analogique, CANAL_UNIQUE, 0, 1, 0x1A},
        {"H03040Z", Ordre::Genre::Analogique, 3, 0, 0, 0x40},
        {"H070012CZ", Ordre::Genre::Analogique, 7, 0, 0, 300},
        {"F050FFFFFF9CZ", Ordre::Genre::Fonction, 5, 0, 0, -100},
        {"D0100003124Z", Ordre::Genre::Consigne, 1, 0, 0, 0x3124},
    };
    for (const Cas& c : cas) {
        // Each record is the only action of the only step in an otherwise fixed minimal program,
        // so a failure can only come from the record text.
        const std::string t = std::string("E00IA00R00000Z\nNR=01\nL0001FRZ\nNA=01\n") + c.actions
                              + "\nNC=00\nM00W00B00Z\n";
        Programme p;
        ErreurLecture e;
        ASSERT_TRUE(LitProgramme(t, p, e)) << c.actions << " : " << TexteErreur(e);
        ASSERT_EQ(p.actions[0].size(), 1u) << c.actions;
        const Ordre& o = p.actions[0][0];
        EXPECT_EQ(o.genre, c.genre) << c.actions;
        EXPECT_EQ(o.indice, c.indice) << c.actions;
        EXPECT_EQ(o.masque, c.masque) << c.actions;
        EXPECT_EQ(o.source, c.source) << c.actions;
        EXPECT_EQ(o.valeur, c.valeur) << c.actions;
    }
}

// A chart of 300 steps: ranks from 256 up print three digits.
TEST(LectureProgramme, RanksWiderThanTwoDigits)
{
    // 300 steps force three-digit fields from rank 256 upward.
    const int n = 300;
    // Uppercase hex at least two digits wide: 9 gives "09", 299 gives "12B".
    auto h = [](int v) {
        char b[16];
        std::snprintf(b, sizeof b, "%2.2X", v);
        return std::string(b);
    };
    std::string t;
    // Transition i goes from step i to step (i+1) mod n, so the last one, 299, leads back to 0;
    // only step 0 carries the extra I, as in the other texts.
    for (int i = 0; i < n; ++i)
        t += "E" + h(i) + (i == 0 ? "IA" : "A") + h(i) + "R" + h(i) + "0" + h((i + 1) % n);
    t += "Z\nNR=" + h(n);
    // Receptivity i holds two terms whose indices are both i, the second with value 1, which the
    // checks below read back.
    for (int i = 0; i < n; ++i)
        t += "\nY" + h(i) + "FU" + h(i) + "0001FRZ";
    t += "\nNA=" + h(n);
    // One empty action list per step, matching the NA count.
    for (int i = 0; i < n; ++i)
        t += "\nZ";
    t += "\nNC=00\nM00W00B00Z\n";
    Programme p;
    ErreurLecture e;
    ASSERT_TRUE(LitProgramme(t, p, e)) << TexteErreur(e);
    // Every link and index is compared for all 300 ranks, so a three-digit field read as two would
    // shift a neighbour and fail here.
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(p.transitions[i].amont, (std::vector<std::uint32_t>{std::uint32_t(i)})) << i;
        ASSERT_EQ(p.transitions[i].aval, (std::vector<std::uint32_t>{std::uint32_t((i + 1) % n)})) << i;
        ASSERT_EQ(p.receptivites[i].produits[0][0].indice, i);
        ASSERT_EQ(p.receptivites[i].produits[0][1].indice, i);
        ASSERT_EQ(p.receptivites[i].produits[0][1].valeur, 1);
    }
}

TEST(LectureProgramme, DamagedTextsGiveTheirPosition)
{
    // Expected failure: the line and column the reader reports and a fragment its French message
    // must contain.
    struct Cas {
        std::string texte;
        std::size_t ligne, colonne;
        const char* extrait;
    };
    const std::string b = BOUCLE;
    const Cas cas[] = {
        {"E00IA00R00001Q" + b.substr(14), 1, 14, "structure"},
        {b.substr(0, b.find("L0002")) + "L00" + b.substr(b.find("L0002") + 5), 4, 1, "réceptivité"},
        {b.substr(0, b.find("E0001Z")) + "E0001" + b.substr(b.find("E0001Z") + 6), 7, 6, "action"},
        {b.substr(0, b.find("M00W")) + "M00W00Z\n", 9, 1, "mémoires"},
        {"", 1, 1, "tronqué"},
        {b.substr(0, 20), 1, 21, "tronqué"},
        {b + "E00", 10, 1, "inattendu"},
        {std::string("E00IA00R00001E01A01R01000Z\nNR=02\nL0001FRZ\nL0002FRZ\nNA=00\nNC=00\nM00W00B00Z\n"), 5, 1, "aucune étape"},
    };
    for (const Cas& c : cas) {
        Programme p;
        ErreurLecture e;
        EXPECT_FALSE(LitProgramme(c.texte, p, e)) << c.texte;
        EXPECT_EQ(e.ligne, c.ligne) << c.texte << " -> " << TexteErreur(e);
        EXPECT_EQ(e.colonne, c.colonne) << c.texte << " -> " << TexteErreur(e);
        EXPECT_NE(e.message.find(c.extrait), std::string::npos) << TexteErreur(e);
    }
}

// Every cut of a real text, and random damage to it, fails cleanly (the
// sanitizers watch the reads) or reads a consistent program.
TEST(LectureProgramme, CutsAndRandomDamageNeverCrash)
{
    const std::string t = LitFichier(std::string(VELDRA_DATA) + "/../tools/tests/golden/complet.prog");
    ASSERT_FALSE(t.empty());
    // Every prefix, from the empty text up to two characters short of the whole, must be refused
    // with a message and a position no further than the cut.
    for (std::size_t n = 0; n + 1 < t.size(); ++n) {
        Programme p;
        ErreurLecture e;
        EXPECT_FALSE(LitProgramme(t.substr(0, n), p, e)) << n;
        EXPECT_FALSE(e.message.empty());
        EXPECT_LE(e.position, n);
    }
    // Fixed seed: the 3000 damaged texts are the same on every run, so a failure can be replayed.
    std::mt19937 alea(12);
    // Characters the format itself uses, so damage mostly yields texts close to valid ones and
    // reaches deep into the reader.
    const std::string alphabet = "0123456789ABCDEFLRZMEWBHUVYXCDIS\n=NAF";
    for (int essai = 0; essai < 3000; ++essai) {
        std::string d = t;
        // One to four edits, each a replacement, a deletion or an insertion at a random place.
        const int changements = 1 + static_cast<int>(alea() % 4);
        for (int k = 0; k < changements; ++k) {
            const std::size_t i = alea() % d.size();
            switch (alea() % 3) {
            case 0: d[i] = alphabet[alea() % alphabet.size()]; break;
            case 1: d.erase(i, 1); break;
            default: d.insert(i, 1, alphabet[alea() % alphabet.size()]); break;
            }
        }
        Programme p;
        ErreurLecture e;
        // A damaged text that still reads must give transitions naming only existing places, and
        // one outgoing list per place.
        if (LitProgramme(d, p, e)) {
            for (const auto& tr : p.transitions) {
                for (auto a : tr.amont)
                    ASSERT_LT(a, p.places.size());
                for (auto a : tr.aval)
                    ASSERT_LT(a, p.places.size());
            }
            ASSERT_EQ(p.sortantes.size(), p.places.size());
        } else {
            ASSERT_FALSE(e.message.empty());
            ASSERT_LE(e.position, d.size());
        }
    }
}
