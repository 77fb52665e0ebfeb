// The pictures of the bundled machines: every text they write and every
// body they fill, as the drawing records them, checked for overlaps at the
// run window's usual size and on a 1024 x 600 screen, at rest, running,
// full, with every input true or forced, and in fault.
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Brochage.h"
#include "ImageMachine.h"
#include "conteneurs/POpera.h"
#include "machines/Machine.h"
#include "platform/Cp1252.h"

namespace {

struct MachineFournie {
    const char* fichier;
    char carte;
    const char* partie; // UTF-8
};
void PrintTo(const MachineFournie& m, std::ostream* os) { *os << m.fichier; }
const MachineFournie MACHINES[] = {
    {"chariot.txt", 0, "Chariot"},
    {"perceuse.txt", 0, "Perceuse"},
    {"cuve-de-chauffage.txt", 1, "Cuve de chauffage"},
    {"malaxeur.txt", 2, "Malaxeur"},
    {"axe-de-transfert.txt", 5, "Axe de transfert"},
};

// The machine view in the run window: at its usual 1300 x 720, in a window
// of 1024 x 600, and in the window a 1024 x 600 screen gives (1004 x 560).
const QSize TAILLES[] = {{510, 380}, {399, 283}, {391, 257}};

std::unique_ptr<moteur::Machine> Charge(const MachineFournie& m)
{
    std::ifstream in(std::string(VELDRA_DATA) + "/machines/" + m.fichier, std::ios::binary);
    const std::string texte((std::istreambuf_iterator<char>(in)), {});
    std::string nom;
    Utf8VersCp1252(m.partie, nom);
    const POpera pop(m.carte, nom, VELDRA_DONNEES);
    moteur::ErreurMachine erreur;
    auto machine = moteur::Machine::Lit(texte, moteur::BrochageDe(pop), erreur);
    EXPECT_TRUE(machine) << m.fichier << ": " << erreur.Texte();
    return machine;
}

// Every order given at once, analog ones at 10000 (the widest value the
// bundled parts take), for `ms` milliseconds, the parts driven as the
// coupling drives them.
void Marche(moteur::Machine& m, std::int64_t ms)
{
    for (std::size_t i = 0; i < m.NbPieces(); ++i) {
        for (auto& s : m.LaPiece(i).Signaux())
            if (s.Lie() && s.role == moteur::Role::Actionneur)
                s.valeur = s.analogique ? 10000 : 1;
        m.LaPiece(i).EntreesLues();
    }
    for (std::int64_t t = 0; t < ms;) {
        std::int64_t dt = ms - t;
        for (std::size_t i = 0; i < m.NbPieces(); ++i)
            if (const auto c = m.LaPiece(i).ProchainChangement(); c > 0)
                dt = std::min<std::int64_t>(dt, c);
        for (std::size_t i = 0; i < m.NbPieces(); ++i)
            m.LaPiece(i).Evolue(dt);
        t += dt;
    }
}

bool Entree(const ImageMachine::Signal& s)
{
    return s.role != moteur::Role::Actionneur && s.role != moteur::Role::Voyant;
}

struct Etat {
    const char* nom;
    ImageMachine image;
};

// The machine at rest; after 3 s and after two minutes of every order;
// with every input true (their labels in bold, the analog ones on four
// digits) and every lamp lit; with every input forced; and in fault (its
// own fault when two minutes of every order gave it one).
std::vector<Etat> Etats(moteur::Machine& m)
{
    std::vector<Etat> etats;
    etats.push_back({"at rest", ImageMachine::De(m, 0)});
    Marche(m, 3000);
    etats.push_back({"running", ImageMachine::De(m, 3000, &etats.back().image)});
    Marche(m, 120000);
    etats.push_back({"after two minutes", ImageMachine::De(m, 123000, &etats.back().image)});
    ImageMachine vrais = etats[1].image;
    for (auto& piece : vrais.pieces)
        for (auto& s : piece.signaux)
            if (s.role != moteur::Role::Actionneur)
                s.valeur = s.analogique ? 1000 : 1;
    etats.push_back({"every input true", vrais});
    for (auto& piece : vrais.pieces)
        for (auto& s : piece.signaux)
            s.force = Entree(s);
    etats.push_back({"every input forced", vrais});
    ImageMachine panne = etats[2].image;
    if (std::none_of(panne.pieces.begin(), panne.pieces.end(), [](const auto& p) { return !p.defaut.isEmpty(); }))
        panne.pieces.front().defaut = QStringLiteral("arrêt d'urgence : la pièce est restée coincée");
    etats.push_back({"in fault", panne});
    return etats;
}

TraceMachine Peint(const ImageMachine& image, QSize taille, QImage* rendu = nullptr)
{
    QImage img(taille, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    TraceMachine trace;
    PeintMachine(p, image, QRectF(QPointF(0, 0), taille), &trace);
    p.end();
    if (rendu)
        *rendu = img;
    return trace;
}

std::string Decrit(const TraceMachine::Element& e)
{
    return "\"" + e.quoi.toStdString() + "\" at (" + std::to_string(static_cast<int>(e.rect.x())) + ", "
           + std::to_string(static_cast<int>(e.rect.y())) + ") " + std::to_string(static_cast<int>(e.rect.width()))
           + "x" + std::to_string(static_cast<int>(e.rect.height()));
}

bool Recouvre(const QRectF& a, const QRectF& b)
{
    const QRectF i = a.intersected(b);
    return i.width() > 0.5 && i.height() > 0.5;
}

// What is wrong with the texts of a drawing in `zone`: one that leaves
// it, covers another, or lies on a part or a symbol.
std::vector<std::string> Recouvrements(const TraceMachine& t, const QRectF& zone)
{
    std::vector<std::string> d;
    for (std::size_t i = 0; i < t.textes.size(); ++i) {
        const auto& a = t.textes[i];
        if (!zone.adjusted(-0.5, -0.5, 0.5, 0.5).contains(a.rect))
            d.push_back(Decrit(a) + " leaves the picture");
        for (std::size_t k = i + 1; k < t.textes.size(); ++k)
            if (Recouvre(a.rect, t.textes[k].rect))
                d.push_back(Decrit(a) + " covers " + Decrit(t.textes[k]));
        for (const auto& c : t.corps)
            if (Recouvre(a.rect, c.rect))
                d.push_back(Decrit(a) + " lies on the body " + Decrit(c));
    }
    return d;
}

// The texts the picture must show: each input's label, each order, each
// part's name but the symbols' and displays' own.
std::vector<QString> TextesAttendus(const ImageMachine& image)
{
    std::vector<QString> t;
    for (const auto& piece : image.pieces) {
        bool ordres = false;
        for (const auto& s : piece.signaux) {
            if (!s.lie)
                continue;
            const QString texte = s.analogique ? QStringLiteral("%1 = %2").arg(s.nom).arg(s.valeur) : s.nom;
            t.push_back(texte);
            ordres = ordres || s.role == moteur::Role::Actionneur;
        }
        if (ordres)
            t.push_back(piece.libelle.isEmpty() ? piece.nom : piece.libelle);
    }
    return t;
}

class ImageDesMachines : public ::testing::TestWithParam<MachineFournie> {};

TEST_P(ImageDesMachines, NoTextCoversAnotherOrAPartOrLeavesThePicture)
{
    auto machine = Charge(GetParam());
    ASSERT_TRUE(machine);
    for (const Etat& e : Etats(*machine))
        for (const QSize taille : TAILLES) {
            SCOPED_TRACE(std::string(e.nom) + ", " + std::to_string(taille.width()) + "x"
                         + std::to_string(taille.height()));
            QImage rendu;
            const TraceMachine trace = Peint(e.image, taille, &rendu);
            // The record is the drawing's: every label there, with ink where it says.
            for (const QString& attendu : TextesAttendus(e.image))
                EXPECT_TRUE(std::any_of(trace.textes.begin(), trace.textes.end(), [&](const auto& x) {
                    return x.quoi == attendu;
                })) << attendu.toStdString();
            for (const auto& x : trace.textes) {
                int encre = 0;
                const QRect r = x.rect.toAlignedRect().intersected(rendu.rect());
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int xx = r.left(); xx <= r.right(); ++xx)
                        encre += rendu.pixelColor(xx, y).lightness() < 150;
                EXPECT_GE(encre, 3) << Decrit(x) << " has no ink";
            }
            EXPECT_FALSE(trace.corps.empty());
            for (const std::string& d : Recouvrements(trace, QRectF(QPointF(0, 0), taille)))
                ADD_FAILURE() << d;
        }
}

INSTANTIATE_TEST_SUITE_P(Fournies, ImageDesMachines, ::testing::ValuesIn(MACHINES),
                         [](const ::testing::TestParamInfo<MachineFournie>& i) {
                             std::string n =
                                 std::string(i.param.fichier).substr(0, std::string(i.param.fichier).find('.'));
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

// The fixture of overlaps: two sensors side by side on a tank, a probe in
// the middle of it, and a heater at its bottom with the widest order.
// Without room beside its symbol, a label goes further, never on the tank.
TEST(ImageMachine, LabelsFindRoomAroundACrowdedTank)
{
    ImageMachine image;
    image.largeur = 300;
    image.hauteur = 200;
    ImageMachine::Piece cuve;
    cuve.genre = QStringLiteral("cuve");
    cuve.nom = QStringLiteral("Cuve");
    cuve.place = QRectF(100, 20, 100, 160);
    cuve.texte = QStringLiteral("10,0 L, 85,5 °C");
    auto signal = [](const char* nom, moteur::Role role, QPointF position, bool analogique = false) {
        ImageMachine::Signal s;
        s.label = nom;
        s.nom = QString::fromLatin1(nom);
        s.role = role;
        s.lie = true;
        s.analogique = analogique;
        s.valeur = analogique ? 1000 : 1;
        s.position = position;
        return s;
    };
    cuve.signaux = {signal("nh", moteur::Role::Capteur, {200, 40}), signal("nm", moteur::Role::Capteur, {200, 48}),
                    signal("temp", moteur::Role::Capteur, {150, 100}, true),
                    signal("REMP", moteur::Role::Actionneur, {}), signal("VID", moteur::Role::Actionneur, {})};
    ImageMachine::Piece chauffage;
    chauffage.genre = QStringLiteral("chauffage");
    chauffage.nom = QStringLiteral("Résistance");
    chauffage.place = QRectF(110, 160, 80, 14);
    chauffage.texte = QStringLiteral("10000 W");
    chauffage.signaux = {signal("CHAUF", moteur::Role::Actionneur, {}, true)};
    chauffage.signaux[0].valeur = 10000;
    image.pieces = {cuve, chauffage};
    for (const QSize taille : TAILLES) {
        SCOPED_TRACE(std::to_string(taille.width()) + "x" + std::to_string(taille.height()));
        const TraceMachine trace = Peint(image, taille);
        for (const std::string& d : Recouvrements(trace, QRectF(QPointF(0, 0), taille)))
            ADD_FAILURE() << d;
        EXPECT_EQ(trace.textes.size(), TextesAttendus(image).size() + 2) << "and the two parts' texts";
    }
}

// A label that turns bold (a lamp lit, a sensor true) keeps its place, and
// its place holds its bold face: "VOYANT" was cut on its left when lit.
TEST(ImageMachine, ALabelThatTurnsBoldKeepsItsPlaceAndHoldsItsBoldText)
{
    auto machine = Charge(MACHINES[0]);
    ASSERT_TRUE(machine);
    ImageMachine eteint = ImageMachine::De(*machine, 0);
    ImageMachine allume = eteint;
    for (auto& piece : allume.pieces)
        for (auto& s : piece.signaux)
            if (s.nom == QStringLiteral("VOYANT") || s.nom == QStringLiteral("AVANCE"))
                s.valeur = 1;
    for (const QSize taille : TAILLES) {
        const CadreMachine cadre(eteint, QRectF(QPointF(0, 0), taille));
        QFont gras;
        gras.setPixelSize(cadre.TailleTexte());
        gras.setBold(true);
        const TraceMachine a = Peint(eteint, taille), b = Peint(allume, taille);
        for (const QString& nom : {QStringLiteral("VOYANT"), QStringLiteral("AVANCE")}) {
            SCOPED_TRACE(nom.toStdString() + " at " + std::to_string(taille.width()));
            auto trouve = [&](const TraceMachine& t) {
                const auto i =
                    std::find_if(t.textes.begin(), t.textes.end(), [&](const auto& e) { return e.quoi == nom; });
                return i == t.textes.end() ? QRectF() : i->rect;
            };
            ASSERT_FALSE(trouve(a).isNull());
            EXPECT_EQ(trouve(a), trouve(b));
            EXPECT_GE(trouve(b).width(), QFontMetricsF(gras).horizontalAdvance(nom));
        }
    }
}

// The drill's work piece is in the vice only while the switch "pp" says
// so: taken out, it is no longer drawn.
TEST(ImageMachine, TheWorkPieceIsDrawnOnlyWhileThePresenceSwitchSaysSo)
{
    auto machine = Charge(MACHINES[1]);
    ASSERT_TRUE(machine);
    auto pixelsPiece = [&](const ImageMachine& image) {
        QImage rendu;
        const TraceMachine t = Peint(image, TAILLES[0], &rendu);
        const auto corps = std::find_if(t.corps.begin(), t.corps.end(),
                                        [](const auto& e) { return e.quoi == QStringLiteral("pièce"); });
        EXPECT_NE(corps, t.corps.end());
        int n = 0;
        const QRect r = corps == t.corps.end() ? QRect() : corps->rect.toAlignedRect();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += rendu.pixelColor(x, y) == QColor(176, 140, 96);
        return n;
    };
    EXPECT_GT(pixelsPiece(ImageMachine::De(*machine, 0)), 100) << "present at the start";
    const moteur::Machine::Liaison pp = machine->SignalDe("pp");
    ASSERT_TRUE(pp.signal);
    pp.signal->valeur = 0;
    pp.piece->EntreesLues();
    EXPECT_EQ(pixelsPiece(ImageMachine::De(*machine, 0)), 0) << "taken out";
    // Forced back to 1, the drill sees a piece again, and so does the picture.
    pp.signal->force = true;
    pp.signal->valeurForcee = 1;
    pp.piece->EntreesLues();
    EXPECT_GT(pixelsPiece(ImageMachine::De(*machine, 0)), 100);
}

} // namespace
