// Scenario files: what a teacher writes by hand and what the run window
// records, read line by line with the line number of the first fault.
#include <gtest/gtest.h>

#include "Scenario.h"

using moteur::Evenement;
using moteur::Scenario;
using namespace std::string_literals;

namespace {

std::string Decrit(const Scenario& s)
{
    std::string d;
    for (const Evenement& e : s.evenements)
        d += std::to_string(e.ligne) + ":" + std::to_string(e.temps) + ":"
             + (e.fin ? std::string("fin")
               : e.genre == Evenement::Genre::Libere ? "libere " + e.nom
               : (e.genre == Evenement::Genre::Force ? "force " : "") + e.nom + "=" + std::to_string(e.valeur))
            + ";";
    return d;
}

// A file that must read: a case name for the trace, the text, and the expected Decrit string.
struct Bon {
    const char* nom;
    std::string texte;
    std::string attendu; // line:ms:event; ...
};

TEST(Scenario, UsableFilesGiveTheirEventsWithTimeInMilliseconds)
{
    const Bon cas[] = {
        {"vide", "", ""},
        {"commentaires et lignes blanches",
         "# essai du chariot\n\n   \n\t# retrait\n0 dcy=1 # départ\n", "5:0:dcy=1;"},
        {"temps décimaux", "0.001 a=1\n2.5 a=0\n2.50 b=1\n3.125 b=0\n10 c=7\n",
         "1:1:a=1;2:2500:a=0;3:2500:b=1;4:3125:b=0;5:10000:c=7;"},
        {"même temps répété", "1 a=1\n1 b=1\n1 fin\n", "1:1000:a=1;2:1000:b=1;3:1000:fin;"},
        {"valeurs signées et larges", "0 v=-12\n0 w=+3\n0 x=2147483647\n0 y=-2147483648\n",
         "1:0:v=-12;2:0:w=3;3:0:x=2147483647;4:0:y=-2147483648;"},
        {"blancs autour de =, tabulations", "1\tdcy = 1\n  2   a0=\t0  \n",
         "1:1000:dcy=1;2:2000:a0=0;"},
        {"fin de lignes Windows et BOM", "\xEF\xBB\xBF" "0 dcy=1\r\n1.5 fin\r\n",
         "1:0:dcy=1;2:1500:fin;"},
        {"dernière ligne sans retour", "0 a=1\n4 fin", "1:0:a=1;2:4000:fin;"},
        {"commentaires et blancs après fin", "3 fin\n\n# fini\n", "1:3000:fin;"},
        {"nom UTF-8", "0 d\xC3\xA9part=1\n", "1:0:d\xC3\xA9part=1;"},
        {"forçage", "1 force a1=1\n2\tforce  a1 = 0\n3 libere a1\n3 lib\xC3\xA8re a0\n",
         "1:1000:force a1=1;2:2000:force a1=0;3:3000:libere a1;4:3000:libere a0;"},
        // Inputs named like the keywords keep the old meaning.
        {"entrées nommées force et libere", "1 force=1\n2 force = 0\n3 libere=1\n",
         "1:1000:force=1;2:2000:force=0;3:3000:libere=1;"},
    };
    for (const Bon& c : cas) {
        SCOPED_TRACE(c.nom);
        Scenario s;
        std::string erreur;
        // Set to 99 so the test sees that a success resets the line to 0.
        std::size_t ligne = 99;
        ASSERT_TRUE(moteur::LitScenario(c.texte, s, erreur, ligne)) << erreur;
        EXPECT_EQ(Decrit(s), c.attendu);
        EXPECT_EQ(erreur, "");
        EXPECT_EQ(ligne, 0u);
    }
}

// A file that must fail: the line to report and the exact message.
struct Mauvais {
    std::string texte;
    std::size_t ligne;
    std::string message; // the whole message
};

TEST(Scenario, TheFirstUnusableLineIsNamedWithItsReason)
{
    const Mauvais cas[] = {
        {"0 dcy=1\n2.5000 a=1\n", 2, "ligne 2 : temps « 2.5000 » : trois décimales au plus (la milliseconde)"},
        {"# début\n\n3 a=1\n2 a=0\n", 4,
         "ligne 4 : temps 2.000 s antérieur à celui de la ligne 3 (3.000 s) : les temps ne décroissent jamais"},
        {"1 dcy\n", 1, "ligne 1 : « = » manquant : NOM=VALEUR ou « fin » est attendu après le temps, pas « dcy »"},
        {"1 dcy=oui\n", 1, "ligne 1 : valeur « oui » invalide : un entier décimal est attendu (par exemple 0 ou 1)"},
        {"1 dcy=1.5\n", 1, "ligne 1 : valeur « 1.5 » invalide : un entier décimal est attendu (par exemple 0 ou 1)"},
        {"1 dcy=\n", 1, "ligne 1 : valeur manquante après « dcy= »"},
        {"1 =1\n", 1, "ligne 1 : nom d'entrée manquant avant « = »"},
        {"1 dcy=1 a0=0\n", 1, "ligne 1 : texte en trop après la valeur : « a0=0 » (un événement par ligne)"},
        {"1 dcy a0=0\n", 1, "ligne 1 : nom « dcy a0 » invalide : un nom d'entrée ne contient pas d'espace"},
        {"1 n=99999999999\n", 1, "ligne 1 : valeur « 99999999999 » hors des limites d'un entier de 32 bits"},
        {"1 n=2147483648\n", 1, "ligne 1 : valeur « 2147483648 » hors des limites d'un entier de 32 bits"},
        {"2 fin\n3 a=1\n", 2, "ligne 2 : événement après « fin » (ligne 1)"},
        {"2 fin maintenant\n", 1, "ligne 1 : texte en trop après « fin » : « maintenant »"},
        {"2\n", 1, "ligne 1 : événement manquant après le temps (NOM=VALEUR ou « fin »)"},
        {"dcy=1\n", 1,
         "ligne 1 : temps « dcy=1 » invalide : un nombre de secondes est attendu en tête de ligne (par exemple 2 ou 2.5)"},
        {"2,5 a=1\n", 1, "ligne 1 : temps « 2,5 » invalide : le séparateur décimal est le point (par exemple 2.5)"},
        {"-1 a=1\n", 1, "ligne 1 : temps « -1 » négatif : le scénario commence à 0"},
        {"2. a=1\n", 1,
         "ligne 1 : temps « 2. » invalide : un nombre de secondes est attendu en tête de ligne (par exemple 2 ou 2.5)"},
        {"99999999999999999999 a=1\n", 1, "ligne 1 : temps « 99999999999999999999 » trop grand"},
        {"\xEF\xBB\xBF" "0 a=1\r\n0 b=x\r\n", 2,
         "ligne 2 : valeur « x » invalide : un entier décimal est attendu (par exemple 0 ou 1)"},
        {"0 d\xE9part=1\n", 1, "ligne 1 : nom d'entrée invalide : le fichier doit être en UTF-8"},
        {"0 a=1\n0 b\0=1\n"s, 2, "ligne 2 : caractère nul : ce n'est pas un fichier texte"},
        {"1 force a1\n", 1, "ligne 1 : « = » manquant : « force NOM=VALEUR » est attendu, pas « force a1 »"},
        {"1 force a1=\n", 1, "ligne 1 : valeur manquante après « a1= »"},
        {"1 libere a1=0\n", 1, "ligne 1 : « libere » prend un nom seul, sans valeur : « a1=0 »"},
        {"1 libere a1 a0\n", 1, "ligne 1 : texte en trop après le nom : « a0 » (un événement par ligne)"},
        {"1 force a1 a0=1\n", 1, "ligne 1 : nom « a1 a0 » invalide : un nom d'entrée ne contient pas d'espace"},
    };
    for (const Mauvais& c : cas) {
        SCOPED_TRACE(c.texte);
        Scenario s;
        // Filled with three events beforehand, so the test shows that a failed read leaves the
        // list empty rather than partly read.
        s.evenements.resize(3);
        std::string erreur;
        std::size_t ligne = 0;
        EXPECT_FALSE(moteur::LitScenario(c.texte, s, erreur, ligne));
        EXPECT_EQ(ligne, c.ligne);
        EXPECT_EQ(erreur, c.message);
        EXPECT_TRUE(s.evenements.empty()); // nothing half-read is left to run
    }
}

// Writing and then reading back must agree on every field.
TEST(Scenario, WrittenScenarioReadsBackToTheSameEvents)
{
    Scenario s;
    s.evenements = {{0, false, "dcy", 1, 0},       {1, false, "a0", 0, 0},
                    {2500, false, "d\xC3\xA9part", -3, 0}, {61'234, false, "a1", 1, 0},
                    {61'234, true, "", 0, 0}};
    // The forcing and the release go in at 2000 and 2400 ms, between 1 and 2500, so times stay in
    // order.
    s.evenements.insert(s.evenements.begin() + 2, {2000, false, "a1", 1, 0, Evenement::Genre::Force});
    s.evenements.insert(s.evenements.begin() + 3, {2400, false, "a1", 0, 0, Evenement::Genre::Libere});
    // Each header line is written as "# " plus its text and an empty one as a lone "#"; times are
    // written in seconds with three decimals.
    const std::string texte = moteur::EcritScenario(s, "Enregistré par la fenêtre d'exécution\n\n# déjà commenté");
    EXPECT_EQ(texte,
              "# Enregistré par la fenêtre d'exécution\n#\n# déjà commenté\n"
              "0.000 dcy=1\n0.001 a0=0\n2.000 force a1=1\n2.400 libere a1\n2.500 d\xC3\xA9part=-3\n61.234 a1=1\n"
              "61.234 fin\n");
    Scenario relu;
    std::string erreur;
    std::size_t ligne = 0;
    ASSERT_TRUE(moteur::LitScenario(texte, relu, erreur, ligne)) << erreur;
    ASSERT_EQ(relu.evenements.size(), s.evenements.size());
    for (std::size_t i = 0; i < s.evenements.size(); ++i) {
        EXPECT_EQ(relu.evenements[i].temps, s.evenements[i].temps);
        EXPECT_EQ(relu.evenements[i].fin, s.evenements[i].fin);
        EXPECT_EQ(relu.evenements[i].nom, s.evenements[i].nom);
        // A release is written with no value, so its value is not compared.
        if (s.evenements[i].genre != Evenement::Genre::Libere) {
            EXPECT_EQ(relu.evenements[i].valeur, s.evenements[i].valeur);
        }
        EXPECT_EQ(relu.evenements[i].genre, s.evenements[i].genre);
        // The three header comment lines come first, so the event at index i sits on line i + 4.
        EXPECT_EQ(relu.evenements[i].ligne, i + 4);
    }
    // An empty scenario with no header writes nothing at all.
    EXPECT_EQ(moteur::EcritScenario(Scenario{}), "");
}

} // namespace
