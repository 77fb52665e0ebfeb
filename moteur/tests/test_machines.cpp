// The machines: each part kind's physics (driven the way the coupling drives
// it, in one stretch and millisecond by millisecond, which must agree), the
// description reader's refusals, and the coupling with the engine on the
// carriage chart of the examples: exact sensor times, forcing, reset,
// determinism.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

#include "Brochage.h"
#include "EditeurSimule.h"
#include "Grafcet.h"
#include "Moteur.h"
#include "Programme.h"
#include "conteneurs/POpera.h"
#include "doc/LectureDiagramme.h"
#include "generation/GenereProgramme.h"
#include "machines/Couplage.h"
#include "machines/Machine.h"
#include "platform/Cp1252.h"

using namespace moteur;

namespace {

std::string LitTexte(const std::string& chemin)
{
    std::ifstream in(chemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The signals of a factory operative part, from the built data directory.
Brochage BrochageUsine(char carte, const char* nomUtf8)
{
    std::string nom;
    Utf8VersCp1252(nomUtf8, nom);
    POpera pop(carte, nom, VELDRA_DONNEES);
    return BrochageDe(pop);
}

std::string Fichier(const char* fichier) { return LitTexte(std::string(VELDRA_DATA) + "/machines/" + fichier); }

std::unique_ptr<moteur::Machine> Lit(const std::string& texte, const Brochage& b)
{
    ErreurMachine e;
    auto m = moteur::Machine::Lit(texte, b, e);
    EXPECT_TRUE(m) << e.Texte();
    return m;
}

// Drives a machine without an engine, as the coupling does: the actuators
// set by the test, then stretches as long as the parts allow (or of one
// millisecond each with `parMilliseconde`), recording each sensor change.
class Banc {
public:
    Banc(std::unique_ptr<moteur::Machine> m, bool parMs = false) : machine(std::move(m)), parMilliseconde(parMs)
    {
        Releve();
    }

    moteur::Machine& M() { return *machine; }
    Temps Maintenant() const { return t; }

    void Met(const char* label, std::int32_t v)
    {
        const moteur::Machine::Liaison l = machine->SignalDe(label);
        ASSERT_TRUE(l.signal) << label;
        l.signal->valeur = v;
        Entrees();
    }
    std::int32_t Lit(const char* label)
    {
        SignalPiece*& s = slots[label];
        if (!s)
            s = machine->SignalDe(label).signal;
        EXPECT_TRUE(s) << label;
        return s ? s->Effective() : -1;
    }
    void Avance(Temps jusqua)
    {
        while (t < jusqua) {
            Temps dt = jusqua - t;
            for (std::size_t i = 0; i < machine->NbPieces() && !parMilliseconde; ++i) {
                const Temps c = machine->LaPiece(i).ProchainChangement();
                if (c >= 0)
                    dt = std::min(dt, std::max<Temps>(c, 1));
            }
            if (parMilliseconde)
                dt = 1;
            for (std::size_t i = 0; i < machine->NbPieces(); ++i)
                machine->LaPiece(i).Evolue(dt);
            t += dt;
            Releve();
            Entrees();
        }
    }
    // The first time the label takes that value, advancing up to `limite`;
    // -1 when it does not.
    Temps Quand(const char* label, std::int32_t v, Temps limite)
    {
        while (Lit(label) != v) {
            if (t >= limite)
                return -1;
            Temps prochain = limite;
            for (std::size_t i = 0; i < machine->NbPieces() && !parMilliseconde; ++i) {
                const Temps c = machine->LaPiece(i).ProchainChangement();
                if (c >= 1)
                    prochain = std::min(prochain, t + c);
            }
            Avance(parMilliseconde ? t + 1 : std::max(prochain, t + 1));
        }
        return t;
    }
    // Every sensor change, "t label=value", in order.
    const std::vector<std::string>& Changements() const { return changements; }

private:
    void Entrees()
    {
        for (std::size_t i = 0; i < machine->NbPieces(); ++i)
            machine->LaPiece(i).EntreesLues();
    }
    void Releve()
    {
        for (std::size_t i = 0; i < machine->NbPieces(); ++i) {
            for (const SignalPiece& s : machine->LaPiece(i).Signaux()) {
                if (!s.Lie() || s.role != Role::Capteur)
                    continue;
                auto& v = valeurs[s.label];
                if (!vus.count(s.label) || v != s.Effective()) {
                    changements.push_back(std::to_string(t) + " " + s.label + "=" + std::to_string(s.Effective()));
                    v = s.Effective();
                    vus.insert(s.label);
                }
            }
        }
    }

    std::unique_ptr<moteur::Machine> machine;
    std::map<std::string, SignalPiece*> slots;
    bool parMilliseconde;
    Temps t = 0;
    std::map<std::string, std::int32_t> valeurs;
    std::set<std::string> vus;
    std::vector<std::string> changements;
};

} // namespace

// ---- physics of the parts

TEST(Pieces, CartReachesTheFrontAfterExactlyItsTravelTime)
{
    const Brochage b = BrochageUsine(0, "Chariot");
    for (const bool parMs : {false, true}) {
        SCOPED_TRACE(parMs ? "par milliseconde" : "par étapes");
        Banc banc(Lit(Fichier("chariot.txt"), b), parMs);
        EXPECT_EQ(banc.Lit("a0"), 1);
        EXPECT_EQ(banc.Lit("a1"), 0);
        banc.Met("AVANCE", 1);
        banc.Avance(1);
        EXPECT_EQ(banc.Lit("a0"), 0) << "a0 falls after the first millisecond of motion";
        banc.Avance(3999);
        EXPECT_EQ(banc.Lit("a1"), 0) << "not yet at 3999 ms";
        banc.Avance(4000);
        EXPECT_EQ(banc.Lit("a1"), 1);
        banc.Avance(10000); // pushed against the end, it stays there
        EXPECT_EQ(banc.Lit("a1"), 1);
        // Both commands at once stop it; neither too.
        banc.Met("RECULE", 1);
        banc.Met("AVANCE", 0);
        banc.Avance(11000);
        banc.Met("AVANCE", 1);
        banc.Avance(12000);
        EXPECT_NEAR(banc.M().LaPiece(0).Positions()[0].valeur, 0.75, 1e-12);
        EXPECT_FALSE(banc.M().LaPiece(0).EnMarche());
        banc.Met("AVANCE", 0);
        EXPECT_EQ(banc.Quand("a0", 1, 20000), 15000);
        EXPECT_EQ(banc.Changements(), (std::vector<std::string>{"0 a0=1", "0 a1=0", "1 a0=0", "4000 a1=1", "10001 a1=0",
                                                                 "15000 a0=1"}));
    }
}

TEST(Pieces, CylindersReachTheirEndsAtTheirTravelTimes)
{
    const Brochage b = BrochageUsine(0, "Perceuse");
    // Double-acting, out in 0.3 s and back in 0.7 s (exact on a common scale),
    // then single-acting: its spring brings it back.
    Banc d(Lit("partie = Perceuse\n[vérin v]\nsortir = SER\nrentrer = DESC\nrentré = hau\nsorti = bas\n"
               "durée_sortie = 0.3\ndurée_rentrée = 0.7\n",
               b));
    d.Met("SER", 1);
    EXPECT_EQ(d.Quand("bas", 1, 5000), 300);
    d.Met("SER", 0);
    d.Avance(1000);
    EXPECT_EQ(d.Lit("bas"), 1) << "a double-acting cylinder holds without a command";
    d.Met("DESC", 1);
    EXPECT_EQ(d.Quand("hau", 1, 5000), 1700);

    Banc s(Lit("partie = Perceuse\n[vérin_simple v]\nsortir = SER\nsorti = ps\nrentré = hau\ndépart = sorti\n"
               "durée_rentrée = 2\n",
               b));
    EXPECT_EQ(s.Lit("ps"), 1);
    EXPECT_EQ(s.Quand("hau", 1, 5000), 2000) << "released, the spring brings it back";
    s.Met("SER", 1);
    EXPECT_EQ(s.Quand("ps", 1, 5000), 3000);
}

TEST(Pieces, DrillBreaksWhenItGoesDownWithoutRotationAndStaysBrokenUntilReset)
{
    const Brochage b = BrochageUsine(0, "Perceuse");
    Banc banc(Lit(Fichier("perceuse.txt"), b));
    const Piece& broche = *banc.M().Cherche("broche");
    // With rotation: down to "bas" in 3 s, no fault.
    banc.Met("ROT", 1);
    banc.Met("DESC", 1);
    EXPECT_EQ(banc.Quand("bas", 1, 10000), 3000);
    EXPECT_FALSE(broche.EnDefaut());
    banc.Met("DESC", 0);
    banc.Met("MONT", 1);
    EXPECT_EQ(banc.Quand("hau", 1, 10000), 4500);
    // Without rotation: the contact is at 60 % of the travel (1.8 s down); the
    // drill breaks the millisecond after.
    banc.Met("MONT", 0);
    banc.Met("ROT", 0);
    banc.Met("DESC", 1);
    banc.Avance(4500 + 1800);
    EXPECT_FALSE(broche.EnDefaut());
    banc.Avance(4500 + 1801);
    EXPECT_TRUE(broche.EnDefaut());
    EXPECT_NE(broche.Defaut().find("foret cassé"), std::string::npos);
    // Up again and turning: still broken.
    banc.Met("DESC", 0);
    banc.Met("MONT", 1);
    banc.Met("ROT", 1);
    banc.Avance(20000);
    EXPECT_TRUE(broche.EnDefaut());
    banc.M().Reinitialise();
    EXPECT_FALSE(broche.EnDefaut());
    EXPECT_EQ(banc.Lit("hau"), 1);
    // No piece in the vise (the switch pp open): nothing to break on.
    banc.M().Cherche("pièce")->Signaux()[0].valeur = 0;
    banc.Met("MONT", 0);
    banc.Met("ROT", 0);
    const Temps t0 = banc.Maintenant();
    banc.Met("DESC", 1);
    EXPECT_EQ(banc.Quand("bas", 1, t0 + 10000), t0 + 3000);
    EXPECT_FALSE(broche.EnDefaut());
    // Rotation stopped deep in the piece, one millisecond above the bottom:
    // it breaks as it goes on down.
    banc.M().Reinitialise();
    banc.Met("ROT", 1);
    banc.Met("DESC", 1);
    const Temps depart = banc.Maintenant();
    banc.Avance(depart + 2999);
    banc.Met("ROT", 0);
    banc.Avance(depart + 3000);
    EXPECT_EQ(banc.Lit("bas"), 1);
    EXPECT_TRUE(broche.EnDefaut());
}

TEST(Pieces, TankFillsAndHeatsAsItsParametersSay)
{
    const Brochage b = BrochageUsine(1, "Cuve de chauffage");
    for (const bool parMs : {false, true}) {
        SCOPED_TRACE(parMs ? "par milliseconde" : "par étapes");
        // The factory tank: 0.5 L/s, high level at 8 L, low at 0.2 L; no
        // losses here, so that the heating time is the textbook one.
        std::string texte = Fichier("cuve-de-chauffage.txt");
        const std::string pertes = "pertes                = 2";
        ASSERT_NE(texte.find(pertes), std::string::npos);
        texte.replace(texte.find(pertes), pertes.size(), "pertes = 0");
        auto machine = Lit(texte, b);
        ASSERT_TRUE(machine);
        Banc banc(std::move(machine), parMs);
        EXPECT_EQ(banc.Lit("nb"), 1);
        EXPECT_EQ(banc.Lit("niv"), 0);
        EXPECT_EQ(banc.Lit("temp"), 200) << "empty, the probe reads the air";
        banc.Met("REMP", 1);
        EXPECT_EQ(banc.Quand("nb", 0, 100000), 401) << "0.2 L is reached at 400 ms; above it from 401";
        EXPECT_EQ(banc.Quand("nh", 1, 100000), 16000) << "8 L at 0.5 L/s";
        EXPECT_EQ(banc.Lit("temp"), 150) << "the water's temperature";
        EXPECT_EQ(banc.Lit("niv"), 8 * 255 / 10);
        banc.Met("REMP", 0);
        // 10 kW into 8 L from 15 °C: 65 °C needs 8000 g x 4.186 J/(g K) x 50 K
        // = 1 674 400 J, that is 167.44 s.
        banc.Met("CHAUF", 10000);
        EXPECT_EQ(banc.Quand("temp", 650, 16000 + 200000), 16000 + 167440);
        // Half the power (the analog output's value over its full scale).
        banc.Met("CHAUF", 5000);
        EXPECT_EQ(banc.Quand("temp", 700, 16000 + 400000), 16000 + 167440 + 33488);
        if (parMs)
            continue; // the same to here by the millisecond; the rest in stretches only, for time
        // On to the safety thermostat at 90 °C, shown as a fault.
        banc.Met("CHAUF", 10000);
        banc.Quand("ths", 1, 2'000'000);
        EXPECT_EQ(banc.Lit("temp"), 900);
        EXPECT_TRUE(banc.M().Cherche("cuve")->EnDefaut());
        banc.Met("CHAUF", 0);
        // Draining at 0.5 L/s keeps the temperature; empty after 16 s.
        const Temps debut = banc.Maintenant();
        banc.Met("VID", 1);
        EXPECT_EQ(banc.Quand("nb", 1, debut + 100000), debut + 15600);
        EXPECT_EQ(banc.Lit("temp"), 900);
        EXPECT_EQ(banc.Quand("niv", 0, debut + 100000), debut + 15922) << "below 1/255 of the volume: 39.2 mL";
    }
}

TEST(Pieces, ADrainingTankOnlyCoolsItsWater)
{
    // The factory tank, losses on: warm water drained with the heater off
    // only cools toward the air (20 °C). The water that leaves takes its
    // exact share of the heat, so the probe never goes up and back down.
    const Brochage b = BrochageUsine(1, "Cuve de chauffage");
    Banc banc(Lit(Fichier("cuve-de-chauffage.txt"), b));
    banc.Met("REMP", 1);
    banc.Quand("nh", 1, 100000);
    banc.Met("REMP", 0);
    banc.Met("CHAUF", 10000);
    ASSERT_GT(banc.Quand("temp", 400, 1'000'000), 0);
    banc.Met("CHAUF", 0);
    banc.Met("VID", 1);
    const std::size_t avant = banc.Changements().size();
    banc.Quand("nb", 1, banc.Maintenant() + 100000);
    std::int32_t precedente = 400;
    int changements = 0;
    for (std::size_t i = avant; i < banc.Changements().size(); ++i) {
        const std::string& c = banc.Changements()[i];
        const auto egal = c.find(" temp=");
        if (egal == std::string::npos)
            continue;
        const std::int32_t t = std::stoi(c.substr(egal + 6));
        EXPECT_LE(t, precedente) << c;
        precedente = t;
        ++changements;
    }
    EXPECT_LE(changements, 5) << "a few tenths lost to the air over 16 s, no flicker";
}

TEST(Pieces, MotorRampsAndGivesItsTorque)
{
    const Brochage b = BrochageUsine(2, "Malaxeur");
    Banc banc(Lit("partie = Malaxeur\n[moteur m]\nmarche = A2\ncouple = v\ntourne = c3\ndémarrage = 2\n"
                  "couple_démarrage = 180\ncouple_vide = 30\n",
                  b));
    EXPECT_EQ(banc.Lit("v"), 0);
    banc.Met("A2", 1);
    banc.Avance(1);
    EXPECT_EQ(banc.Lit("c3"), 1);
    EXPECT_EQ(banc.Lit("v"), 180);
    EXPECT_EQ(banc.Quand("v", 30, 10000), 2000);
    banc.Met("A2", 0);
    EXPECT_EQ(banc.Quand("c3", 0, 10000), 4000);
}

TEST(Pieces, ConveyorCarriesPiecesToItsStopAndQueuesThem)
{
    const Brochage b = BrochageUsine(0, "Simulation");
    Banc banc(Lit("partie = Simulation\n[convoyeur c]\nmoteur = S1\nretrait = S2\ndépôt = e1\nprésence = e2\n"
                  "entrée = e3\ndurée = 5\nlongueur_pièce = 1\n",
                  b));
    banc.Met("e1", 1);
    EXPECT_EQ(banc.Lit("e3"), 1);
    banc.Met("e1", 0);
    banc.Avance(3000); // the belt stopped: nothing moves
    EXPECT_EQ(banc.Lit("e3"), 1);
    banc.Met("S1", 1);
    EXPECT_EQ(banc.Quand("e3", 0, 100000), 4000);
    banc.Met("e1", 1); // a second piece
    banc.Met("e1", 0);
    EXPECT_EQ(banc.Quand("e2", 1, 100000), 8000);
    banc.Avance(20000); // the second one waits behind the first
    EXPECT_EQ(banc.M().LaPiece(0).Positions().size(), 2u);
    EXPECT_NEAR(banc.M().LaPiece(0).Positions()[1].valeur, 0.8, 1e-12);
    banc.Met("S2", 1);
    EXPECT_EQ(banc.Lit("e2"), 0);
    banc.Met("S2", 0);
    EXPECT_EQ(banc.Quand("e2", 1, 100000), 21000);
}

// ---- the description file

TEST(Description, DamagedFilesAreRefusedWithTheirLine)
{
    const Brochage chariot = BrochageUsine(0, "Chariot");
    const Brochage cuve = BrochageUsine(1, "Cuve de chauffage");
    struct Cas {
        const char* nom;
        const Brochage* b;
        std::string texte;
        std::size_t ligne;
        const char* message;
    };
    const std::string debut = "partie = Chariot\n[chariot c]\n";
    const Cas cas[] = {
        {"vide", &chariot, "", 1, "la ligne « partie = nom de la partie opérative » manque"},
        {"sans pièce", &chariot, "# rien\npartie = Chariot\n\n", 2, "la machine n'a aucune pièce"},
        {"genre inconnu", &chariot, "partie = Chariot\n\n[fusée f]\n", 3, "genre de pièce « fusée » inconnu (genres connus : "},
        {"en-tête incomplet", &chariot, "partie = Chariot\n[chariot c\n", 2, "en-tête de pièce incomplet"},
        {"en-tête sans nom", &chariot, "partie = Chariot\n[chariot]\n", 2, "[genre nom] attendu"},
        {"paramètre inconnu", &chariot, debut + "vitesse = 3\n", 3, "paramètre « vitesse » inconnu pour une pièce « chariot »"},
        {"valeur invalide", &chariot, debut + "durée = quatre\n", 3, "valeur « quatre » invalide pour « durée » : un nombre est attendu"},
        {"trop de décimales", &chariot, debut + "durée = 1.0005\n", 3, "(3 décimales au plus)"},
        {"hors limites", &chariot, debut + "durée = 0\n", 3, "valeur « 0 » hors limites pour « durée » : de 0.001 à 3600"},
        {"choix", &chariot, debut + "départ = milieu\n", 3, "valeur « milieu » invalide pour « départ » : arrière, avant attendu"},
        {"ligne sans égal", &chariot, debut + "avance AVANCE\n", 3, "ligne « avance AVANCE » incomprise"},
        {"clé en double", &chariot, debut + "durée = 4\nDurée = 5\n", 4, "« Durée » donné deux fois pour la pièce « c »"},
        {"non UTF-8", &chariot, debut + "texte = \xE9t\xE9\n", 3, "texte non UTF-8"},
        {"label absent", &chariot, debut + "avance = FREIN\n", 3, "la partie opérative n'a pas de signal « FREIN » (pour « avance »)"},
        {"capteur sur une sortie", &chariot, debut + "avant = RECULE\n", 3,
         "« avant » est un capteur : il lui faut une entrée de la partie opérative, et « RECULE » est une sortie"},
        {"actionneur sur une entrée", &chariot, debut + "avance = a0\n", 3,
         "« avance » est un actionneur : il lui faut une sortie de la partie opérative, et « a0 » est une entrée"},
        {"logique sur analogique", &cuve, "partie = Cuve de chauffage\n[cuve c]\nhaut = niv\n", 3,
         "« haut » attend un signal logique, et « niv » est analogique"},
        {"analogique sur logique", &cuve, "partie = Cuve de chauffage\n[cuve c]\nniveau = nh\n", 3,
         "« niveau » attend un signal analogique, et « nh » est logique"},
        {"entrée écrite deux fois", &chariot, debut + "arrière = a0\n[bouton b]\nsignal = a0\n", 5,
         "l'entrée « a0 » est déjà écrite par une autre pièce"},
        {"deux pièces d'un nom", &chariot, debut + "[bouton c]\n", 3, "deux pièces se nomment « c »"},
        {"clé d'en-tête inconnue", &chariot, "partie = Chariot\ncarte = 0\n", 2, "clé « carte » inconnue avant la première pièce"},
        {"image", &chariot, "partie = Chariot\nimage = 400\n", 2, "« image » attend deux nombres entiers"},
        {"place", &chariot, debut + "place = 1 2 3\n", 3, "« place » attend quatre nombres"},
        {"chauffage inconnu", &cuve, "partie = Cuve de chauffage\n[cuve c]\nvolume = 5\nchauffage = four\n", 2,
         "pièce « c » : « chauffage » nomme « four », qui n'est pas une autre pièce de la machine"},
        // A part of the wrong kind would never heat or see a piece: refused.
        {"chauffage d'un autre genre", &cuve,
         "partie = Cuve de chauffage\n[cuve c]\nvolume = 5\nchauffage = agitateur\n[moteur agitateur]\n", 2,
         "pièce « c » : « chauffage » nomme « agitateur », qui n'est pas un chauffage (c'est une pièce « moteur »)"},
        {"deux cuves qui se nomment", &cuve,
         "partie = Cuve de chauffage\n[cuve c]\nvolume = 5\nchauffage = d\n[cuve d]\nvolume = 5\nchauffage = c\n", 2,
         "pièce « c » : « chauffage » nomme « d », qui n'est pas un chauffage (c'est une pièce « cuve »)"},
        {"présence d'un autre genre", &chariot, debut + "[broche b]\nprésence = c\n", 3,
         "pièce « b » : « présence » nomme « c », qui n'est pas un commutateur ni un bouton (c'est une pièce « chariot »)"},
        {"vérification de la pièce", &cuve, "partie = Cuve de chauffage\n[cuve c]\nvolume = 5\nniveau_haut = 6\n[bouton b]\n", 2,
         "pièce « c » : « niveau_haut » dépasse le volume de la cuve"},
        {"convoyeur trop court", &chariot, "partie = Chariot\n[convoyeur c]\ndurée = 1\nlongueur_pièce = 2\n", 2,
         "pièce « c » : « longueur_pièce » dépasse « durée »"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ErreurMachine e;
        const auto m = moteur::Machine::Lit(c.texte, *c.b, e);
        EXPECT_FALSE(m);
        EXPECT_EQ(e.ligne, c.ligne) << e.Texte();
        EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
        EXPECT_EQ(e.Texte().rfind("ligne " + std::to_string(c.ligne) + " : ", 0), 0u) << e.Texte();
    }
}

TEST(Description, BundledMachinesReadAgainstTheirOperativeParts)
{
    const struct {
        const char* fichier;
        char carte;
        const char* partie;
        std::size_t pieces;
    } cas[] = {
        {"chariot.txt", 0, "Chariot", 4},
        {"perceuse.txt", 0, "Perceuse", 4},
        {"cuve-de-chauffage.txt", 1, "Cuve de chauffage", 5},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier);
        const auto m = Lit(Fichier(c.fichier), BrochageUsine(c.carte, c.partie));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->Partie(), c.partie);
        EXPECT_EQ(m->NbPieces(), c.pieces);
        // Every bound label is a signal of the operative part.
        for (std::size_t i = 0; i < m->NbPieces(); ++i) {
            for (const SignalPiece& s : m->LaPiece(i).Signaux()) {
                if (s.Lie()) {
                    EXPECT_TRUE(BrochageUsine(c.carte, c.partie).Cherche(s.label)) << s.label;
                }
            }
        }
    }
}

TEST(Description, TheUsersMachineWinsOverTheFactoryOne)
{
    namespace fs = std::filesystem;
    const fs::path racine = fs::temp_directory_path() / ("veldra-machines-" + std::to_string(::getpid()));
    fs::create_directories(racine / "utilisateur" / "machines");
    fs::create_directories(racine / "usine" / "machines");
    auto ecrit = [](const fs::path& p, const std::string& t) { std::ofstream(p, std::ios::binary) << t; };
    ecrit(racine / "usine" / "machines" / "a.txt", "partie = Chariot\n[bouton b]\n");
    ecrit(racine / "usine" / "machines" / "b.txt", "# Cuve\npartie = Cuve de chauffage\n[bouton b]\n");
    ecrit(racine / "utilisateur" / "machines" / "mien.txt", "\xEF\xBB\xBFpartie = Chariot\n[bouton b]\n");
    ecrit(racine / "utilisateur" / "machines" / "notes.md", "partie = Perceuse\n");
    const std::vector<std::string> dossiers = {(racine / "utilisateur").string(), (racine / "usine").string()};
    EXPECT_EQ(CheminMachine("Chariot", dossiers), (racine / "utilisateur" / "machines" / "mien.txt").string());
    std::string cuve;
    Utf8VersCp1252("Cuve de chauffage", cuve);
    EXPECT_EQ(CheminMachine(cuve, dossiers), (racine / "usine" / "machines" / "b.txt").string());
    EXPECT_EQ(CheminMachine("Perceuse", dossiers), "") << "only .txt files are descriptions";
    EXPECT_EQ(CheminMachine("Simulation", {std::string(VELDRA_DATA)}), "") << "the plain panel has no machine";
    EXPECT_NE(CheminMachine("Chariot", {std::string(VELDRA_DATA)}), "");
    fs::remove_all(racine);
}

// ---- the coupling with the engine, on the carriage chart of the examples

namespace {

// aller-retour.gra generated for the factory "Chariot": 1 -(dcy.a0)-> 2
// AVANCE -(a1)-> 3 RECULE -(a0)-> 1.
struct Chariot {
    Grafcet g;
    Brochage b = BrochageUsine(0, "Chariot");
    std::unique_ptr<Moteur> m;
    std::unique_ptr<Couplage> c;
    std::vector<std::string> trace;

    // `dessine` draws another chart over the same operative part.
    explicit Chariot(void (*dessine)(Grafcet&) = nullptr)
    {
        if (dessine) {
            dessine(g);
        } else {
            LectureDiagramme lecture(std::string(VELDRA_DATA) + "/examples/aller-retour.gra");
            EXPECT_EQ(lecture.Ouvre(true), LectureDiagramme::Acces::Ouvert);
            EXPECT_EQ(lecture.Lit(g), LectureDiagramme::Resultat::Complet);
        }
        POpera pop(0, std::string("Chariot"), VELDRA_DONNEES);
        const ResultatGeneration r = GenereProgramme(g, 0, "Chariot", pop);
        EXPECT_TRUE(r.reussi);
        Programme p;
        ErreurLecture e;
        EXPECT_TRUE(LitProgramme(r.texte, p, e)) << TexteErreur(e);
        m = std::make_unique<Moteur>(std::move(p));
        m->NommeEtapes(NumerosEtapes(g));
        c = std::make_unique<Couplage>(*m, Lit(Fichier("chariot.txt"), b), b);
        for (const EvenementMachine& ev : c->Journal())
            Note(ev);
        c->SurEvenement([this](const EvenementMachine& ev) { Note(ev); });
        c->SurInstant([this](Temps t) { trace.push_back(std::to_string(t) + " étapes " + Etapes()); });
    }
    void Note(const EvenementMachine& ev)
    {
        const char* genres[] = {"capteur", "appui", "force", "libere", "défaut", "fin de défaut"};
        trace.push_back(std::to_string(ev.temps) + " " + genres[static_cast<int>(ev.genre)] + " " + ev.label + "="
                        + std::to_string(ev.valeur) + (ev.force ? " forcé" : ""));
    }
    std::string Etapes() const
    {
        std::string s;
        for (const std::uint32_t p : m->Actives())
            s += (s.empty() ? "" : ",") + m->NomPlace(p);
        return s;
    }
    std::vector<std::string> Capteurs() const
    {
        std::vector<std::string> v;
        for (const std::string& l : trace)
            if (l.find(" capteur ") != std::string::npos || l.find(" force") != std::string::npos)
                v.push_back(l);
        return v;
    }
};

} // namespace

TEST(Couplage, CartCycleSensorsChangeAtTheExactMillisecond)
{
    Chariot ch;
    EXPECT_EQ(ch.Etapes(), "1");
    ch.c->Avance(1000);
    ASSERT_TRUE(ch.c->Appuie("dcy", 1));
    EXPECT_EQ(ch.Etapes(), "2");
    ch.c->Appuie("dcy", 0);
    ch.c->Avance(4999);
    EXPECT_EQ(ch.Etapes(), "2");
    ch.c->Avance(5000);
    EXPECT_EQ(ch.Etapes(), "3") << "a1 at 1000 + 4000 ms, and the chart evolves at that millisecond";
    ch.c->Avance(60000);
    EXPECT_EQ(ch.Etapes(), "1");
    EXPECT_EQ(ch.Capteurs(), (std::vector<std::string>{"0 capteur a0=1", "1001 capteur a0=0", "5000 capteur a1=1",
                                                      "5001 capteur a1=0", "9000 capteur a0=1"}));
    // The displacement record: at rest, moving forward from 1000, back from
    // 5000, at rest from 9000, with the steps at each change.
    const auto& d = ch.c->Deplacements();
    ASSERT_EQ(d.actionneurs.size(), 1u);
    EXPECT_EQ(d.actionneurs[0].nom, "chariot");
    std::vector<std::pair<Temps, double>> points;
    for (const auto& e : d.echantillons)
        points.emplace_back(e.temps, e.positions[0]);
    EXPECT_EQ(points, (std::vector<std::pair<Temps, double>>{{0, 0}, {1000, 0}, {5000, 1}, {9000, 0}}));
    EXPECT_EQ(d.echantillons[1].etapes, std::vector<std::uint32_t>{1});
    // A long idle stretch costs nothing: no event, no sample after 9000.
    EXPECT_EQ(ch.c->Maintenant(), 60000);
}

TEST(Couplage, SensorsPressesAndTimersOfOneInstantAreEvolvedTogether)
{
    // The watchdog t/x2/4.not a1 runs out at 5000, when the cart reaches a1:
    // the chart sees a1 with the timer and goes back (step 3), never to the
    // watchdog's step 4.
    Chariot ch(DessineChienDeGarde);
    ch.c->Avance(1000);
    ASSERT_TRUE(ch.c->Appuie("dcy", 1));
    ch.c->Appuie("dcy", 0);
    ch.c->Avance(5000);
    EXPECT_EQ(ch.Etapes(), "3");
    ch.c->Avance(9000);
    EXPECT_EQ(ch.Etapes(), "1");
    for (const std::string& l : ch.trace)
        EXPECT_EQ(l.find("étapes 4"), std::string::npos) << l;

    // Approche stops at the instant with its sensors written and the chart
    // not yet evolved; what a person does there is evolved with them.
    Chariot ar(DessineChienDeGarde);
    ar.c->Avance(1000);
    ar.c->Appuie("dcy", 1);
    ar.c->Appuie("dcy", 0);
    ASSERT_EQ(ar.c->Approche(5000), Moteur::Resultat::Stable);
    EXPECT_EQ(ar.Etapes(), "2");
    EXPECT_FALSE(ar.m->Stable());
    EXPECT_EQ(ar.Capteurs().back(), "5000 capteur a1=1");
    ar.c->DebutLot();
    ar.c->Force("a1", 0);
    EXPECT_EQ(ar.Etapes(), "2") << "the batch waits for its end";
    ar.c->FinLot();
    EXPECT_EQ(ar.Etapes(), "4") << "a1 forced to 0 at 5000: the watchdog fires";
    EXPECT_EQ(ar.trace.back(), "5000 étapes 4");
}

TEST(Couplage, StepByStepAPressWaitsForTheNextStep)
{
    // Step by step, a press reaches the engine's input and the part, but
    // the chart only moves when the caller fires an evolution; a forcing
    // waits the same way.
    Chariot ch;
    ch.c->PasAPas(true);
    ASSERT_TRUE(ch.c->Appuie("dcy", 1));
    EXPECT_EQ(ch.Etapes(), "1");
    EXPECT_FALSE(ch.m->Stable());
    EXPECT_TRUE(ch.m->Franchit());
    EXPECT_EQ(ch.Etapes(), "2");
    EXPECT_TRUE(ch.m->Stable());
    ch.c->Avance(ch.c->Maintenant());
    ASSERT_TRUE(ch.c->Force("a1", 1));
    EXPECT_EQ(ch.Etapes(), "2");
    EXPECT_TRUE(ch.m->Franchit());
    EXPECT_EQ(ch.Etapes(), "3");
    // Out of step by step, a gesture evolves the chart at once again.
    ch.c->PasAPas(false);
    ASSERT_TRUE(ch.c->Libere("a1"));
    ASSERT_TRUE(ch.c->Appuie("dcy", 0));
    EXPECT_EQ(ch.Etapes(), "1") << "a0 is still true: the cart never left the rear";
}

TEST(Couplage, WhatAPersonMayAndMayNotDo)
{
    Chariot ch;
    std::string raison;
    EXPECT_FALSE(ch.c->Appuie("a0", 0, &raison));
    EXPECT_NE(raison.find("« a0 » est un capteur de la machine « chariot »"), std::string::npos) << raison;
    EXPECT_FALSE(ch.c->Appuie("AVANCE", 1, &raison));
    EXPECT_NE(raison.find("est une sortie"), std::string::npos);
    EXPECT_FALSE(ch.c->Appuie("zz", 1, &raison));
    EXPECT_NE(raison.find("n'est pas un signal"), std::string::npos);
    EXPECT_FALSE(ch.c->Libere("a0", &raison));
    EXPECT_NE(raison.find("n'est pas forcé"), std::string::npos);
    EXPECT_TRUE(ch.c->Appuie("auto", 1));
    EXPECT_EQ(ch.c->LaMachine().Cherche("auto")->Signaux()[0].valeur, 1) << "a switch stays where it is put";
}

TEST(Couplage, AForcedSensorWinsUntilReleased)
{
    Chariot ch;
    ch.c->Avance(500);
    ch.c->Appuie("dcy", 1);
    ch.c->Appuie("dcy", 0);
    ch.c->Avance(2000);
    // A stuck front limit switch: the cart turns back at once.
    ASSERT_TRUE(ch.c->Force("a1", 1));
    EXPECT_EQ(ch.Etapes(), "3");
    EXPECT_EQ(ch.c->Forces(), std::vector<std::string>{"a1"});
    const SignalPiece* a1 = ch.c->LaMachine().Cherche("chariot")->SignalCle("avant");
    EXPECT_TRUE(a1->force);
    EXPECT_EQ(a1->valeur, 0) << "the machine's own value is kept beside the forced one";
    // A rear switch forced to 0: the cart reaches the rear but the chart
    // never sees it; released, the chart sees it at once.
    ch.c->Force("a0", 0);
    ch.c->Avance(10000);
    EXPECT_EQ(ch.Etapes(), "3");
    EXPECT_NEAR(ch.c->LaMachine().Cherche("chariot")->Positions()[0].valeur, 0.0, 1e-12);
    ASSERT_TRUE(ch.c->Libere("a0"));
    EXPECT_EQ(ch.Etapes(), "1");
    EXPECT_EQ(ch.Capteurs(), (std::vector<std::string>{"0 capteur a0=1", "501 capteur a0=0", "2000 force a1=1 forcé",
                                                      "2000 capteur a1=1 forcé", "2000 force a0=0 forcé",
                                                      "10000 capteur a0=1"}));
    // Reset: the machine and the chart back to their start; forcing released.
    ch.c->Reinitialise();
    EXPECT_TRUE(ch.c->Forces().empty());
    EXPECT_EQ(ch.c->Maintenant(), 0);
    EXPECT_EQ(ch.Etapes(), "1");
    EXPECT_FALSE(a1->force);
}

TEST(Couplage, SameActionsGiveTheSameTrace)
{
    // Three cycles started by hand; advanced in one stretch between actions,
    // or in uneven slices as a window's frames would.
    const struct {
        Temps t;
        const char* label;
        int valeur;
    } actions[] = {{300, "dcy", 1}, {301, "dcy", 0}, {9000, "dcy", 1}, {9250, "dcy", 0},
                   {17777, "dcy", 1}, {17778, "dcy", 0}, {40000, "auto", 1}};
    auto run = [&](bool tranches) {
        Chariot ch;
        for (const auto& a : actions) {
            if (tranches)
                for (Temps t = ch.c->Maintenant(); t < a.t; t += 17 + t % 23)
                    ch.c->Avance(t);
            ch.c->Avance(a.t);
            ch.c->Appuie(a.label, a.valeur);
        }
        return std::make_pair(ch.trace, ch.Capteurs());
    };
    const auto a = run(true);
    EXPECT_EQ(a, run(true));
    const auto b = run(false);
    EXPECT_EQ(a.second, b.second);
    EXPECT_EQ(b.second.size(), 1u + 3 * 4) << "a0 at the start, then four changes a cycle";
    EXPECT_EQ(b.second.back(), "25777 capteur a0=1");
}
