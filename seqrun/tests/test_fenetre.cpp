// The run window on small generated charts, driven as a user drives it:
// real widgets, offscreen, with QTest.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTimer>
#include <QComboBox>
#include <QSlider>
#include <QSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Chronogramme.h"
#include "ControleurExecution.h"
#include "DiagrammeEspacePhase.h"
#include "EditeurSimule.h"
#include "ImageMachine.h"
#include "VueMachine.h"
#include "FixturesPop.h"
#include "Grafcet.h"
#include "GrafcetWindow.h"
#include "JournalEvolutions.h"
#include "PanneauSorties.h"
#include "Scenario.h"
#include "conteneurs/POpera.h"
#include "doc/TGrafDoc.h"
#include "elements/Elements.h"
#include "generation/GenereProgramme.h"
#include "platform/Reglages.h"

using namespace fixtures;

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Step 1 (initial) -dcy-> step 2 (AV) -a0-> step 3 (AR) -T2-> step 1. With
// a0 already true, dcy fires two transitions in a row: step 2 is transient.
void Chaine(Grafcet& g, const char* t0 = "dcy", const char* t1 = "a0", const char* t2 = "t/x3/2")
{
    g.Place<Etape>(0, 100, 40)->MNumero(1);
    g.Place<Action>(114, 50);
    g.Place<Transition>(100, 74)->MString(t0);
    g.Place<Etape>(1, 100, 86)->MNumero(2);
    g.Place<Action>(114, 96)->MString("AV|");
    g.Place<Transition>(100, 120)->MString(t1);
    g.Place<Etape>(1, 100, 132)->MNumero(3);
    g.Place<Action>(114, 142)->MString("AR|");
    g.Place<Transition>(100, 166)->MString(t2);
    g.Place<Retour>(TPoint(100, 178), TPoint(70, 0), TPoint(100, 40));
}

int PixelsRouges(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == QColor(255, 0, 0);
    return n;
}

// The mean height of the red pixels: which step is lit.
double HauteurRouge(const QImage& image)
{
    double somme = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(255, 0, 0)) {
                somme += y;
                ++n;
            }
    return n ? somme / n : -1;
}

class Fenetre : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<composant> signaux = {
            C(0, 0, 0, 1, "a0", "Chariot \xE0 gauche"),
            C(0, 0, 0, 2, "a1", "Chariot \xE0 droite"),
            C(0, 0, 0, 4, "dcy", "D\xE9part cycle"),
            C(1, 0, 0, 0, "v", "Vitesse"),
            C(0, 1, 1, 1, "AV", "Avancer"),
            C(0, 1, 1, 2, "AR", "Reculer"),
            C(2, 0, 0, 0, "t/x"),
            C(2, 1, 0, 0, "Mxx"),
            C(2, 1, 0, 0, "Wxx"),
            C(2, 0, 0, 0, "Bxx"),
        };
        Ecrit(donnees / "p_opera.lst", OctetsPop({{0, 1, "P", signaux}, {2, 1, "P", signaux}}));
        // The window finds the operative part in the settings' data directory.
        const std::string reglages = (donnees / "veldra.ini").string();
        qputenv("VELDRA_SETTINGS", QByteArray::fromStdString(reglages));
        Reglages r(reglages);
        r.Ecrit(Reglages::CLE_VELDRA, "PATH", donnees.Prefixe());
        ASSERT_TRUE(r.Sauve());
    }
    void TearDown() override
    {
        fenetre.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Genere(char carte = 0)
    {
        POpera pop(carte, "P", donnees.Prefixe());
        const ResultatGeneration r = GenereProgramme(*doc.PGraf(), carte, "P", pop);
        ASSERT_TRUE(r.reussi) << r.ligneGrafcet << r.ligneAction << r.ligneReceptivite;
        doc.EGraf(r.texte);
        doc.SetGenerer(true);
    }

    GrafcetWindow& Ouvre(short carte = 0)
    {
        fenetre = std::make_unique<GrafcetWindow>(nullptr, &doc, carte);
        fenetre->setAttribute(Qt::WA_DeleteOnClose, false);
        fenetre->resize(1280, 720);
        fenetre->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
        return *fenetre;
    }

    template <class T>
    T* Trouve(const char* nom)
    {
        T* w = fenetre->findChild<T*>(QString::fromUtf8(nom));
        EXPECT_NE(w, nullptr) << nom;
        return w;
    }

    int Indice(const char* label)
    {
        const auto& s = fenetre->Controleur().Brochage().signaux;
        for (std::size_t i = 0; i < s.size(); ++i)
            if (s[i].label == label)
                return static_cast<int>(i);
        ADD_FAILURE() << label;
        return -1;
    }
    bool Active(short rang) { return static_cast<Etape*>(doc.PGraf()->LSymb(rang, ETAPE))->LEtat(); }
    std::vector<bool> Etapes() { return {Active(0), Active(1), Active(2)}; }
    QString Situation() { return Trouve<QLabel>("situation")->text(); }
    void Clique(const char* nom) { QTest::mouseClick(Trouve<QAbstractButton>(nom), Qt::LeftButton); }
    QImage Graphe() { return fenetre->Vue()->viewport()->grab().toImage(); }
    const Chronogramme::Piste& Piste(const QString& nom)
    {
        for (const auto& p : fenetre->Chrono()->Pistes())
            if (p.nom == nom)
                return p;
        static const Chronogramme::Piste aucune;
        ADD_FAILURE() << nom.toStdString();
        return aucune;
    }

    Dossier donnees{"veldra-seqrun"};
    TGrafDoc doc{nullptr};
    std::unique_ptr<GrafcetWindow> fenetre;
};

using B = std::vector<bool>;
using Points = std::vector<std::pair<std::int64_t, std::int32_t>>;

TEST_F(Fenetre, AnInputControlMovesTheChartOnScreen)
{
    Chaine(*doc.PGraf());
    Genere();
    GrafcetWindow& f = Ouvre();
    EXPECT_TRUE(f.findChild<QLabel*>(QStringLiteral("etatProgramme"))
                    ->text()
                    .startsWith(QStringLiteral("Programme généré ; variables utilisées : ")));
    EXPECT_FALSE(Trouve<QLabel>("carteSimulee")->isVisible());

    // One control per input in file order, with its designation and shortcut.
    auto* dcy = Trouve<QToolButton>("entree_dcy");
    ASSERT_NE(dcy, nullptr);
    EXPECT_EQ(dcy->text(), QStringLiteral("dcy  [3]"));
    EXPECT_EQ(Trouve<QToolButton>("entree_a0")->text(), QStringLiteral("a0  [1]"));
    EXPECT_NE(Trouve<QSlider>("curseur_v"), nullptr);
    EXPECT_NE(Trouve<QSpinBox>("valeur_v"), nullptr);
    bool designation = false;
    for (QLabel* l : f.findChildren<QLabel*>())
        designation = designation || l->text() == QStringLiteral("Départ cycle");
    EXPECT_TRUE(designation);

    // The initial situation, drawn in red.
    EXPECT_EQ(Etapes(), (B{true, false, false}));
    const QImage avant = Graphe();
    EXPECT_GT(PixelsRouges(avant), 50);
    ASSERT_EQ(f.Vue()->Transitions().size(), 1u);
    EXPECT_EQ(f.Vue()->Transitions()[0].rang, 0);
    EXPECT_FALSE(f.Vue()->Transitions()[0].franchissable);

    Clique("entree_dcy");
    EXPECT_TRUE(dcy->isChecked());
    EXPECT_EQ(Etapes(), (B{false, true, false}));
    const QImage apres = Graphe();
    EXPECT_GT(PixelsRouges(apres), 50);
    EXPECT_GT(HauteurRouge(apres), HauteurRouge(avant) + 20);
    EXPECT_TRUE(Trouve<Lampe>("sortie_AV")->Allumee());
    EXPECT_FALSE(Trouve<Lampe>("sortie_AR")->Allumee());
    EXPECT_TRUE(Situation().contains(QStringLiteral("Situation stable")));

    // What the chart waits for, on the panel and as the transition's tooltip.
    ASSERT_EQ(f.Vue()->Transitions().size(), 1u);
    EXPECT_EQ(f.Vue()->Transitions()[0].rang, 1);
    const SGrafcet* t1 = doc.PGraf()->LSymb(1, TRANSITION);
    const QString bulle = f.Vue()->BulleEn(f.Vue()->RectVue(*t1).center());
    EXPECT_TRUE(bulle.contains(QStringLiteral("a0 = 0"))) << bulle.toStdString();
    EXPECT_TRUE(bulle.contains(QStringLiteral("#c00000"))) << "false term highlighted";
    EXPECT_EQ(f.Vue()->BulleEn(QPoint(-50, -50)), QString());
    EXPECT_TRUE(Trouve<QTextBrowser>("attente")->toPlainText().contains(QStringLiteral("a0 = 0")));

    // The chronogram recorded the change, and draws it.
    EXPECT_EQ(Piste(QStringLiteral("dcy")).points, (Points{{0, 0}, {0, 1}}));
    EXPECT_EQ(Piste(QStringLiteral("X2")).points, (Points{{0, 0}, {0, 1}}));
    const QImage trace = Trouve<QWidget>("traceChronogramme")->grab().toImage();
    int bleus = 0;
    for (int y = 0; y < trace.height(); ++y)
        for (int x = 0; x < trace.width(); ++x)
            bleus += trace.pixelColor(x, y) == QColor(20, 90, 190);
    EXPECT_GT(bleus, 20);

    // The log names the steps by their chart numbers.
    const QStringList lignes = Trouve<JournalEvolutions>("journal")->Lignes();
    ASSERT_FALSE(lignes.isEmpty());
    EXPECT_EQ(lignes.back(), QStringLiteral("0,000 s | T 1→2 (dcy) | 2 | 1 | stable"));

    // The keyboard: a0 is key 1, anywhere in the window.
    QTest::keyClick(Trouve<QWidget>("journal"), Qt::Key_1);
    EXPECT_EQ(Etapes(), (B{false, false, true}));
    EXPECT_TRUE(Trouve<QToolButton>("entree_a0")->isChecked());

    // Push-button mode: true only while held.
    auto* a1 = Trouve<QToolButton>("entree_a1");
    Trouve<QCheckBox>("poussoir_a1")->setChecked(true);
    QTest::mousePress(a1, Qt::LeftButton);
    EXPECT_EQ(f.Controleur().Valeur(Indice("a1")), 1);
    QTest::mouseRelease(a1, Qt::LeftButton);
    EXPECT_EQ(f.Controleur().Valeur(Indice("a1")), 0);
    QTest::keyPress(&f, Qt::Key_2);
    EXPECT_EQ(f.Controleur().Valeur(Indice("a1")), 1);
    QTest::keyRelease(&f, Qt::Key_2);
    EXPECT_EQ(f.Controleur().Valeur(Indice("a1")), 0);

    // The analog input.
    Trouve<QSpinBox>("valeur_v")->setValue(120);
    EXPECT_EQ(f.Controleur().Valeur(Indice("v")), 120);
    EXPECT_EQ(Trouve<QSlider>("curseur_v")->value(), 120);
}

TEST_F(Fenetre, StepByStepShowsEachTransientSituation)
{
    Chaine(*doc.PGraf());
    Genere();
    GrafcetWindow& f = Ouvre();
    Clique("entree_a0");
    EXPECT_EQ(Etapes(), (B{true, false, false}));
    Clique("pasAPas");
    EXPECT_TRUE(f.Controleur().ModePasAPas());
    EXPECT_TRUE(Situation().contains(QStringLiteral("Situation stable")));

    // dcy makes T0 then T1 firable: one press, one evolution.
    Clique("entree_dcy");
    EXPECT_EQ(Etapes(), (B{true, false, false}));
    EXPECT_TRUE(Situation().contains(QStringLiteral("Situation transitoire"))) << Situation().toStdString();
    Clique("pasAPas");
    EXPECT_EQ(Etapes(), (B{false, true, false}));
    EXPECT_TRUE(Situation().contains(QStringLiteral("Situation transitoire")));
    ASSERT_EQ(f.Vue()->Transitions().size(), 1u);
    EXPECT_TRUE(f.Vue()->Transitions()[0].franchissable);
    // Continuous actions wait for a stable situation.
    EXPECT_FALSE(Trouve<Lampe>("sortie_AV")->Allumee());
    Clique("pasAPas");
    EXPECT_EQ(Etapes(), (B{false, false, true}));
    Clique("pasAPas");
    EXPECT_TRUE(Situation().contains(QStringLiteral("Situation stable")));
    EXPECT_TRUE(Trouve<Lampe>("sortie_AR")->Allumee());
    const QStringList lignes = Trouve<JournalEvolutions>("journal")->Lignes();
    ASSERT_GE(lignes.size(), 2);
    EXPECT_TRUE(lignes[lignes.size() - 2].endsWith(QStringLiteral("T 1→2 (dcy) | 2 | 1 | transitoire")))
        << lignes[lignes.size() - 2].toStdString();
    EXPECT_TRUE(lignes.back().endsWith(QStringLiteral("T 2→3 (a0) | 3 | 2 | stable"))) << lignes.back().toStdString();
    // The transient step shows on the chronogram as a pulse of no duration.
    EXPECT_EQ(Piste(QStringLiteral("X2")).points, (Points{{0, 0}, {0, 1}, {0, 0}}));
}

// The keys written on the run buttons work.
TEST_F(Fenetre, RunButtonsAnswerTheirKeys)
{
    Chaine(*doc.PGraf());
    Genere();
    GrafcetWindow& f = Ouvre();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // A button's key clicks it with a short animation.
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.Controleur().EnMarche(); }, 2000));
    QTest::keyClick(&f, Qt::Key_F6);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.Controleur().EnMarche(); }, 2000));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.Controleur().ModePasAPas(); }, 2000));
    // Escape closes the window.
    QSignalSpy fermee(&f, &GrafcetWindow::Fermee);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fermee.count() == 1; }, 2000));
}

TEST_F(Fenetre, SimulatedTimeDrivesTheTimersAndTheClock)
{
    Chaine(*doc.PGraf());
    Genere();
    GrafcetWindow& f = Ouvre();
    Clique("entree_a0");
    Clique("entree_dcy");
    ASSERT_EQ(Etapes(), (B{false, false, true}));
    ControleurExecution& c = f.Controleur();
    c.AvanceDe(1500);
    ASSERT_EQ(f.Vue()->TextesEtapes().size(), 1u);
    EXPECT_EQ(f.Vue()->TextesEtapes()[0].texte, QStringLiteral("1,5 s"));
    EXPECT_TRUE(Trouve<QTextBrowser>("attente")->toPlainText().contains(QStringLiteral("1,5 s sur 2 s")));
    EXPECT_EQ(Trouve<QLabel>("temps")->text(), QStringLiteral("t = 1,500 s"));
    // The timer expires at 2 s exactly, inside a longer slice of time; dcy
    // and a0 are still true, so the cycle starts again at once.
    c.AvanceDe(800);
    EXPECT_EQ(Etapes(), (B{false, false, true}));
    const QStringList lignes = Trouve<JournalEvolutions>("journal")->Lignes();
    EXPECT_TRUE(lignes.join('\n').contains(QStringLiteral("2,000 s | T 3→1 (t/x3/2) | 1 | 3 | transitoire")))
        << lignes.join('\n').toStdString();
    EXPECT_EQ(Piste(QStringLiteral("X3")).points, (Points{{0, 0}, {0, 1}, {2000, 0}, {2000, 1}}));

    // The real clock, ten times faster: never blocking, moving on.
    Trouve<QComboBox>("vitesse")->setCurrentIndex(5);
    EXPECT_EQ(c.Vitesse(), 10.0);
    Clique("demarrer");
    EXPECT_TRUE(c.EnMarche());
    EXPECT_FALSE(Trouve<QPushButton>("demarrer")->isEnabled());
    QTest::qWait(300);
    Clique("pause");
    EXPECT_FALSE(c.EnMarche());
    const auto t = c.Moteur()->Maintenant();
    EXPECT_GT(t, 2300 + 1000);
    QTest::qWait(100);
    EXPECT_EQ(c.Moteur()->Maintenant(), t);

    Clique("reinitialiser");
    EXPECT_EQ(c.Moteur()->Maintenant(), 0);
    // The inputs keep their values: dcy and a0 take the chart to step 3.
    EXPECT_EQ(Etapes(), (B{false, false, true}));
    EXPECT_EQ(Piste(QStringLiteral("X3")).points.front().first, 0);
}

TEST_F(Fenetre, ScenarioRoundTripsAndReplays)
{
    // A rising edge of dcy starts the cycle: back at step 1, dcy still true
    // does not start it again.
    Chaine(*doc.PGraf(), "\xAD" "dcy", "a0", "a1");
    Genere();
    GrafcetWindow& f = Ouvre();
    ControleurExecution& c = f.Controleur();
    c.AvanceDe(500);
    Clique("entree_dcy");
    c.AvanceDe(1250);
    Clique("entree_a0");
    c.AvanceDe(250);
    Trouve<QSpinBox>("valeur_v")->setValue(42);
    Clique("entree_a1");
    c.AvanceDe(1000);
    ASSERT_EQ(Etapes(), (B{true, false, false}));
    const auto chronoAvant = fenetre->Chrono()->Pistes();

    const QString fichier = QString::fromStdString((donnees / "cycle.txt").string());
    QString erreur;
    ASSERT_TRUE(f.EnregistreScenario(fichier, &erreur)) << erreur.toStdString();
    QFile lu(fichier);
    ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
    moteur::Scenario s;
    std::string e;
    std::size_t ligne = 0;
    ASSERT_TRUE(moteur::LitScenario(lu.readAll().toStdString(), s, e, ligne)) << e;
    std::vector<std::tuple<std::int64_t, std::string, int, bool>> ecrits;
    for (const auto& ev : s.evenements)
        ecrits.emplace_back(ev.temps, ev.nom, ev.valeur, ev.fin);
    EXPECT_EQ(ecrits, (std::vector<std::tuple<std::int64_t, std::string, int, bool>>{
                          {500, "dcy", 1, false},
                          {1750, "a0", 1, false},
                          {2000, "v", 42, false},
                          {2000, "a1", 1, false},
                          {3000, "", 0, true}}));

    // Replayed from every input at 0, it gives the same run and stops at its end.
    Clique("entree_dcy");
    c.Reinitialise();
    ASSERT_TRUE(f.RejoueScenario(fichier, &erreur)) << erreur.toStdString();
    EXPECT_TRUE(c.EnRejeu());
    EXPECT_EQ(c.Valeur(Indice("dcy")), 0);
    c.AvanceDe(1000);
    EXPECT_EQ(Etapes(), (B{false, true, false}));
    EXPECT_TRUE(Trouve<QToolButton>("entree_dcy")->isChecked()) << "the controls follow the replay";
    c.AvanceDe(5000);
    EXPECT_FALSE(c.EnRejeu());
    EXPECT_FALSE(c.EnMarche());
    EXPECT_EQ(c.Moteur()->Maintenant(), 3000);
    EXPECT_EQ(Trouve<QSpinBox>("valeur_v")->value(), 42);
    for (const auto& p : chronoAvant)
        EXPECT_EQ(Piste(p.nom).points, p.points) << p.nom.toStdString();
    // Recorded again, the replay gives the same file.
    const QString encore = QString::fromStdString((donnees / "encore.txt").string());
    ASSERT_TRUE(f.EnregistreScenario(encore));
    QFile a(fichier), b(encore);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    // Unknown names and unreadable files: a message, the run untouched.
    struct Cas {
        const char* texte;
        const char* attendu;
    };
    const Cas cas[] = {
        {"0 dcy=1\n1.5 inconnu=1\n", "ligne 2 : « inconnu » n'est pas une entrée"},
        {"0 AV=1\n", "« AV » n'est pas une entrée"},
        {"n'importe quoi\n", "ligne 1"},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.texte);
        const QString mauvais = QString::fromStdString((donnees / "mauvais.txt").string());
        QFile m(mauvais);
        ASSERT_TRUE(m.open(QIODevice::WriteOnly));
        m.write(k.texte);
        m.close();
        EXPECT_FALSE(f.RejoueScenario(mauvais, &erreur));
        EXPECT_TRUE(erreur.contains(QString::fromUtf8(k.attendu))) << erreur.toStdString();
        EXPECT_TRUE(Trouve<QLabel>("messageExecution")->isVisible());
        EXPECT_EQ(c.Moteur()->Maintenant(), 3000);
    }
    EXPECT_FALSE(f.RejoueScenario(QString::fromStdString((donnees / "absent.txt").string()), &erreur));
    // Never read without a bound: a device, a file past the limit.
    EXPECT_FALSE(f.RejoueScenario(QStringLiteral("/dev/zero"), &erreur));
    EXPECT_TRUE(erreur.contains(QStringLiteral("ce n'est pas un fichier ordinaire"))) << erreur.toStdString();
    std::ofstream(donnees / "grand.txt").flush();
    std::filesystem::resize_file(donnees / "grand.txt", moteur::TAILLE_MAX_SCENARIO + 1);
    EXPECT_FALSE(f.RejoueScenario(QString::fromStdString((donnees / "grand.txt").string()), &erreur));
    EXPECT_TRUE(erreur.contains(QStringLiteral("scénario trop grand (16 Mo au plus)"))) << erreur.toStdString();
    EXPECT_EQ(c.Moteur()->Maintenant(), 3000) << "the run untouched";
}

TEST_F(Fenetre, ExportsOfTheChronogram)
{
    Chaine(*doc.PGraf());
    Genere();
    GrafcetWindow& f = Ouvre();
    Clique("entree_a0");
    f.Controleur().AvanceDe(500);
    Clique("entree_dcy");
    f.Controleur().AvanceDe(2500);
    Chronogramme* c = f.Chrono();
    const QString png = QString::fromStdString((donnees / "c.png").string());
    const QString svg = QString::fromStdString((donnees / "c.svg").string());
    const QString csv = QString::fromStdString((donnees / "c.csv").string());
    ASSERT_TRUE(c->ExportePng(png));
    ASSERT_TRUE(c->ExporteSvg(svg));
    ASSERT_TRUE(c->ExporteCsv(csv));
    QImage image;
    ASSERT_TRUE(image.load(png));
    EXPECT_GT(image.width(), 100);
    EXPECT_TRUE(QSvgRenderer(svg).isValid());
    QFile fichier(csv);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QStringList lignes = QString::fromUtf8(fichier.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lignes.size(), 3);
    // At first, the steps and the signals the program uses are ticked; the
    // binding lists the logical inputs, the outputs, then the analog signals.
    EXPECT_EQ(lignes[0], QStringLiteral("temps (s);X1;X2;X3;a0;dcy;AV;AR"));
    EXPECT_TRUE(lignes.contains(QStringLiteral("0,500;0;0;1;1;1;0;1"))) << lignes.join('\n').toStdString();
    // The file ends at the run's end (3 s), with the values held since the last change.
    EXPECT_TRUE(lignes.back().startsWith(QStringLiteral("3,000;"))) << lignes.join('\n').toStdString();
    EXPECT_EQ(lignes.back().section(';', 1), lignes[lignes.size() - 2].section(';', 1));
    // Only the ticked signals are exported.
    c->Choisit(0, false);
    c->Choisit(4, true); // a1
    EXPECT_TRUE(c->TexteCsv().startsWith(QStringLiteral("temps (s);X2;X3;a0;a1;dcy;AV;AR\n")));
    // A file that cannot be written says so.
    QString erreur;
    EXPECT_FALSE(c->ExporteCsv(QStringLiteral("/nonexistent/dir/c.csv"), &erreur));
    EXPECT_FALSE(erreur.isEmpty());
    // A read-only file is left as it is, whoever runs the window.
    QFile::setPermissions(png, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const QByteArray avant = [&] { QFile l(png); l.open(QIODevice::ReadOnly); return l.readAll(); }();
    erreur.clear();
    c->Choisit(5, false);
    EXPECT_FALSE(c->ExportePng(png, &erreur));
    EXPECT_TRUE(erreur.contains(QStringLiteral("lecture seule"))) << erreur.toStdString();
    QFile relu(png);
    ASSERT_TRUE(relu.open(QIODevice::ReadOnly));
    EXPECT_EQ(relu.readAll(), avant);
}

TEST_F(Fenetre, AnUnendingEvolutionStopsTheRunWithItsMessage)
{
    // dcy true: 1 -> 2 -> 1 -> ... for ever.
    Chaine(*doc.PGraf(), "dcy", "dcy", "dcy");
    Genere();
    GrafcetWindow& f = Ouvre();
    Clique("demarrer");
    Clique("entree_dcy");
    auto* message = Trouve<QLabel>("messageExecution");
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->text().contains(QString::fromStdString(f.Controleur().Moteur()->Erreur())));
    EXPECT_FALSE(f.Controleur().Moteur()->Erreur().empty());
    EXPECT_FALSE(f.Controleur().EnMarche());
    EXPECT_FALSE(Trouve<QPushButton>("demarrer")->isEnabled());
    EXPECT_FALSE(Trouve<QPushButton>("pasAPas")->isEnabled());
    EXPECT_TRUE(Situation().contains(QStringLiteral("sans fin")));
    // The log keeps the last firings, and says how many it left out.
    auto* journal = Trouve<JournalEvolutions>("journal");
    EXPECT_LE(journal->topLevelItemCount(), JournalEvolutions::LIGNES_MAX);
    EXPECT_GT(journal->topLevelItemCount(), 2);
    // Back to work once the cause is gone.
    Clique("entree_dcy");
    Clique("reinitialiser");
    EXPECT_FALSE(message->isVisible());
    EXPECT_TRUE(Trouve<QPushButton>("demarrer")->isEnabled());
    EXPECT_EQ(Etapes(), (B{true, false, false}));
}

TEST_F(Fenetre, AnInitialSituationThatNeverSettlesSaysSoAfterEachReset)
{
    // Each receptivity is the activity of the step before it.
    Chaine(*doc.PGraf(), "x1", "x2", "x3");
    Genere();
    Ouvre();
    auto* message = Trouve<QLabel>("messageExecution");
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->text().startsWith(QStringLiteral("Exécution arrêtée : "))) << message->text().toStdString();
    Clique("reinitialiser");
    EXPECT_TRUE(message->isVisible());
    EXPECT_FALSE(Trouve<QPushButton>("demarrer")->isEnabled());
}

TEST_F(Fenetre, ProgramsThatCannotRun)
{
    Chaine(*doc.PGraf());
    Genere();
    struct Cas {
        const char* programme;
        bool genere;
        const char* attendu;
    };
    const Cas cas[] = {
        {"E00IA00R00001Z\nNR=01\nL00", true, "Le programme ne peut pas être lu, ligne 3, colonne"},
        {"", true, "Aucun programme"},
        {"E00IA00R00001Z\n", false, "Le programme n'est pas à jour"},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.attendu);
        doc.EGraf(k.programme);
        doc.SetGenerer(k.genere);
        GrafcetWindow& f = Ouvre();
        EXPECT_TRUE(Trouve<QLabel>("etatProgramme")->text().startsWith(QString::fromUtf8(k.attendu)))
            << Trouve<QLabel>("etatProgramme")->text().toStdString();
        EXPECT_FALSE(f.Controleur().Pret());
        EXPECT_FALSE(Trouve<QPushButton>("demarrer")->isEnabled());
        EXPECT_FALSE(Trouve<QPushButton>("pasAPas")->isEnabled());
        EXPECT_EQ(Etapes(), (B{false, false, false}));
        QString erreur;
        EXPECT_FALSE(f.RejoueScenario(QStringLiteral("/tmp/x"), &erreur));
        EXPECT_FALSE(f.EnregistreScenario(QStringLiteral("/tmp/x"), &erreur));
    }
}

TEST_F(Fenetre, ClosingLeavesTheChartWithoutActiveSteps)
{
    Chaine(*doc.PGraf());
    Genere(2);
    fenetre = std::make_unique<GrafcetWindow>(nullptr, &doc, 2);
    GrafcetWindow* f = fenetre.release(); // deletes itself on close
    QPointer<GrafcetWindow> garde(f);
    QSignalSpy fermee(f, &GrafcetWindow::Fermee);
    f->show();
    auto* carte = f->findChild<QLabel*>(QStringLiteral("carteSimulee"));
    ASSERT_NE(carte, nullptr);
    EXPECT_TRUE(carte->isVisible());
    EXPECT_EQ(carte->text(), QStringLiteral("Carte simulée : aucune carte n'est pilotée"));
    EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("Exécution - carte 2")));
    QTest::mouseClick(f->findChild<QToolButton*>(QStringLiteral("entree_dcy")), Qt::LeftButton);
    EXPECT_EQ(Etapes(), (B{false, true, false}));
    f->close();
    EXPECT_EQ(fermee.count(), 1);
    EXPECT_EQ(Etapes(), (B{false, false, false}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(garde.isNull());
    EXPECT_EQ(fermee.count(), 1);
}

} // namespace

// ---- the machine of the operative part ----

void EcritTexte(const std::filesystem::path& chemin, const std::string& texte)
{
    Ecrit(chemin, std::vector<unsigned char>(texte.begin(), texte.end()));
}

// The cart of the fixture's operative part: AV drives it forward, AR back,
// 4 s from end to end; a0 at the rear (where it starts), a1 at the front;
// dcy a push button.
const char* const MACHINE_CHARIOT = "partie = P\n"
                                    "image = 400 200\n"
                                    "[chariot chariot]\n"
                                    "avance = AV\n"
                                    "recule = AR\n"
                                    "arrière = a0\n"
                                    "avant = a1\n"
                                    "durée = 4\n"
                                    "place = 40 70 320 50\n"
                                    "[bouton dcy]\n"
                                    "signal = dcy\n"
                                    "place = 40 150 60 30\n";

class FenetreMachine : public Fenetre {
protected:
    void SetUp() override
    {
        Fenetre::SetUp();
        EcritMachine(MACHINE_CHARIOT);
        // 1 -dcy-> 2 (AV) -a1-> 3 (AR) -a0-> 1: one return trip per press.
        Chaine(*doc.PGraf(), "dcy", "a1", "a0");
        Genere();
    }
    void EcritMachine(const char* texte)
    {
        std::filesystem::create_directories(donnees / "machines");
        EcritTexte(donnees / "machines" / "p.txt", texte);
    }
    VueMachine& Vue() { return *fenetre->Machine(); }
    QImage Machine() { return Vue().grab().toImage(); }
    // The cart's place on screen, with room for its name, orders and sensors.
    QRect ZoneChariot()
    {
        const ImageMachine& image = Vue().Image();
        const CadreMachine cadre(image, QRectF(Vue().rect()));
        for (const auto& p : image.pieces)
            if (p.nom == QStringLiteral("chariot"))
                return cadre.R(p.place).toAlignedRect().adjusted(-40, -30, 40, 30);
        ADD_FAILURE() << "no cart";
        return {};
    }
    QString Journal() { return fenetre->Journal()->Lignes().join('\n'); }
};

// The pixels that differ between two pictures of the same size.
QRect Difference(const QImage& a, const QImage& b, int* n = nullptr)
{
    QRect r;
    int compte = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                r = r.united(QRect(x, y, 1, 1));
                ++compte;
            }
    if (n)
        *n = compte;
    return r;
}

int Pixels(const QImage& image, const QColor& c, const QRect& zone)
{
    int n = 0;
    for (int y = std::max(0, zone.top()); y <= std::min(image.height() - 1, zone.bottom()); ++y)
        for (int x = std::max(0, zone.left()); x <= std::min(image.width() - 1, zone.right()); ++x)
            n += image.pixelColor(x, y) == c;
    return n;
}

TEST_F(FenetreMachine, TheCartMovesOnScreenWhereItIsAndNowhereElse)
{
    GrafcetWindow& f = Ouvre();
    ASSERT_NE(f.Controleur().Machine(), nullptr) << f.Controleur().MessageMachine().toStdString();
    auto* onglets = Trouve<QTabWidget>("ongletsEntrees");
    EXPECT_TRUE(onglets->isTabVisible(0));
    EXPECT_EQ(onglets->currentWidget(), &Vue());
    EXPECT_TRUE(Trouve<QTabWidget>("ongletsTraces")->isTabVisible(1));
    // The machine writes its start sensors: the cart at the rear.
    EXPECT_EQ(f.Controleur().Valeur(Indice("a0")), 1);
    EXPECT_EQ(f.Controleur().Valeur(Indice("a1")), 0);

    const QImage depart = Machine();
    ASSERT_TRUE(f.AppuieEntree(QStringLiteral("dcy"), 1));
    ASSERT_TRUE(f.AppuieEntree(QStringLiteral("dcy"), 0));
    ASSERT_EQ(Etapes(), (B{false, true, false}));
    const QImage appuye = Machine();
    f.Controleur().AvanceDe(2000);
    const QImage milieu = Machine();
    int n = 0;
    const QRect change = Difference(appuye, milieu, &n);
    EXPECT_GT(n, 300) << "the cart moved on screen";
    EXPECT_TRUE(ZoneChariot().contains(change)) << "changed " << change.x() << "," << change.y() << " "
                                                << change.width() << "x" << change.height();
    // Half way: the cart's body is drawn around the middle of its rails.
    const ImageMachine image = Vue().ImageAffichee();
    EXPECT_DOUBLE_EQ(image.pieces[0].PositionDe("chariot"), 0.5);
    f.Controleur().AvanceDe(2000);
    EXPECT_EQ(f.Controleur().Valeur(Indice("a1")), 1) << "at the front after 4 s";
    EXPECT_EQ(Etapes(), (B{false, false, true}));
    // And back: the picture of the start again.
    f.Controleur().AvanceDe(4000);
    EXPECT_EQ(Etapes(), (B{true, false, false}));
    Difference(depart, Machine(), &n);
    EXPECT_EQ(n, 0);
}

TEST_F(FenetreMachine, BetweenTwoSlicesTheViewMovesThePartsSmoothly)
{
    GrafcetWindow& f = Ouvre();
    ImageMachine a = Vue().Image(), b = a;
    ASSERT_FALSE(a.pieces.empty());
    a.pieces[0].positions[0].valeur = 0.2;
    b.pieces[0].positions[0].valeur = 0.6;
    a.temps = 1000;
    b.temps = 1050;
    const ImageMachine m = ImageMachine::Entre(a, b, 0.25);
    EXPECT_NEAR(m.pieces[0].positions[0].valeur, 0.3, 1e-12);
    EXPECT_EQ(m.temps, 1013);
    EXPECT_EQ(ImageMachine::Entre(a, b, 1).pieces[0].positions[0].valeur, 0.6);
    // Running, the view repaints at the screen's pace, not the engine's.
    Clique("demarrer");
    ASSERT_TRUE(f.AppuieEntree(QStringLiteral("dcy"), 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Vue().Anime(); }, 1000));
    Clique("pause");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Vue().Anime(); }, 1000));
}

TEST_F(FenetreMachine, APushButtonHeldWithTheMouseReachesTheEngine)
{
    GrafcetWindow& f = Ouvre();
    const QPoint dcy = Vue().PointDe("dcy").toPoint();
    ASSERT_TRUE(Vue().rect().contains(dcy));
    QTest::mousePress(&Vue(), Qt::LeftButton, {}, dcy);
    EXPECT_EQ(f.Controleur().Valeur(Indice("dcy")), 1);
    EXPECT_EQ(Etapes(), (B{false, true, false}));
    EXPECT_TRUE(Trouve<Lampe>("sortie_AV")->Allumee());
    QTest::mouseRelease(&Vue(), Qt::LeftButton, {}, dcy);
    EXPECT_EQ(f.Controleur().Valeur(Indice("dcy")), 0);
    // A sensor is not pressed: the machine writes it.
    QTest::mouseClick(&Vue(), Qt::LeftButton, {}, Vue().PointDe("a0").toPoint());
    EXPECT_EQ(f.Controleur().Valeur(Indice("a0")), 1) << "the cart has not left the rear yet";
    EXPECT_FALSE(f.Controleur().EstForce(Indice("a0")));
    QString erreur;
    EXPECT_FALSE(f.AppuieEntree(QStringLiteral("a1"), 1, &erreur));
    EXPECT_TRUE(erreur.contains(QStringLiteral("capteur"))) << erreur.toStdString();
}

TEST_F(FenetreMachine, StepByStepAPressOnTheMachineWaitsForPasAPas)
{
    // As with the panel: step by step, an input change evolves nothing
    // until "Pas à pas", whether it comes from the picture or a forcing.
    GrafcetWindow& f = Ouvre();
    Clique("pasAPas");
    const QPoint dcy = Vue().PointDe("dcy").toPoint();
    QTest::mousePress(&Vue(), Qt::LeftButton, {}, dcy);
    EXPECT_EQ(f.Controleur().Valeur(Indice("dcy")), 1);
    EXPECT_EQ(Etapes(), (B{true, false, false}));
    EXPECT_TRUE(Situation().contains(QStringLiteral("Situation transitoire"))) << Situation().toStdString();
    Clique("pasAPas");
    QTest::mouseRelease(&Vue(), Qt::LeftButton, {}, dcy);
    EXPECT_EQ(Etapes(), (B{false, true, false}));
    EXPECT_TRUE(Trouve<Lampe>("sortie_AV")->Allumee());
    ASSERT_TRUE(f.Controleur().Force(Indice("a1"), 1));
    EXPECT_EQ(Etapes(), (B{false, true, false}));
    Clique("pasAPas");
    EXPECT_EQ(Etapes(), (B{false, false, true}));
    // Time stays frozen: the cart has not moved.
    EXPECT_EQ(f.Controleur().Valeur(Indice("a0")), 1);
}

TEST_F(FenetreMachine, AForcedSensorIsShownLoggedAndReleased)
{
    GrafcetWindow& f = Ouvre();
    ControleurExecution& c = f.Controleur();
    const QRect a1(Vue().PointDe("a1").toPoint() - QPoint(16, 16), QSize(32, 32));
    const QColor orange(255, 140, 0);
    EXPECT_EQ(Pixels(Machine(), orange, a1), 0);

    ASSERT_TRUE(f.AppuieEntree(QStringLiteral("dcy"), 1));
    ASSERT_TRUE(f.AppuieEntree(QStringLiteral("dcy"), 0));
    c.AvanceDe(500);
    ASSERT_EQ(Etapes(), (B{false, true, false}));
    // a1 forced true: the chart sees the cart at the front though it is not.
    ASSERT_TRUE(f.ForceEntree(QStringLiteral("a1"), 1));
    EXPECT_TRUE(c.EstForce(Indice("a1")));
    EXPECT_EQ(c.Valeur(Indice("a1")), 1);
    EXPECT_EQ(Etapes(), (B{false, false, true}));
    EXPECT_GT(Pixels(Machine(), orange, a1), 20) << "forced: orange around it";
    EXPECT_TRUE(Journal().contains(QStringLiteral("0,500 s | a1 forcé à 1"))) << Journal().toStdString();
    // The context menu offers the same, in French.
    std::unique_ptr<QMenu> menu(Vue().Menu(Vue().PointDe("a1"), nullptr));
    ASSERT_NE(menu, nullptr);
    QStringList actions;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            actions << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (grisé)"));
    EXPECT_EQ(actions.mid(actions.size() - 3), (QStringList{QStringLiteral("Forcer à 1"), QStringLiteral("Forcer à 0"),
                                                            QStringLiteral("Libérer")}));
    // Its title names the signal in full: the menu is wide enough for it.
    const QString titre = QStringLiteral("a1 : Chariot à droite");
    EXPECT_EQ(menu->actions().front()->text(), titre);
    QFont gras = menu->font();
    gras.setBold(true);
    EXPECT_GT(menu->sizeHint().width(), QFontMetrics(gras).horizontalAdvance(titre) + 20);
    EXPECT_EQ(Vue().Menu(Vue().PointDe("AV"), nullptr), nullptr) << "no menu for an output";
    menu->actions().back()->trigger();
    EXPECT_FALSE(c.EstForce(Indice("a1")));
    EXPECT_EQ(c.Valeur(Indice("a1")), 0) << "released: the machine's value again";
    EXPECT_TRUE(Journal().contains(QStringLiteral("0,500 s | a1 libéré")));
    EXPECT_EQ(Pixels(Machine(), orange, a1), 0);

    // Outputs cannot be forced; the window says why.
    QString erreur;
    EXPECT_FALSE(f.ForceEntree(QStringLiteral("AV"), 1, &erreur));
    EXPECT_TRUE(erreur.contains(QStringLiteral("sortie"))) << erreur.toStdString();
    EXPECT_TRUE(Trouve<QLabel>("messageExecution")->isVisible());
    EXPECT_FALSE(f.ForceEntree(QStringLiteral("inconnu"), 1, &erreur));

    // From the panel of inputs, a sensor is forced, and released when put
    // back to what the machine says.
    c.EcritEntree(Indice("a1"), 1);
    EXPECT_TRUE(c.EstForce(Indice("a1")));
    c.EcritEntree(Indice("a1"), 0);
    EXPECT_FALSE(c.EstForce(Indice("a1")));
    EXPECT_TRUE(fenetre->Journal()->Lignes().back().startsWith(QStringLiteral("0,500 s | a1 libéré"))) << Journal().toStdString();

    // "Réinitialiser" puts the machine back at its start, forcing released.
    ASSERT_TRUE(f.ForceEntree(QStringLiteral("a0"), 0));
    c.AvanceDe(1000);
    Clique("reinitialiser");
    EXPECT_FALSE(c.EstForce(Indice("a0")));
    EXPECT_EQ(c.Valeur(Indice("a0")), 1);
    EXPECT_EQ(Vue().Image().pieces[0].positions[0].valeur, 0.0);
    EXPECT_EQ(Etapes(), (B{true, false, false}));
}

TEST_F(FenetreMachine, TheDisplacementDiagramFollowsWhatTheChartDid)
{
    GrafcetWindow& f = Ouvre();
    ControleurExecution& c = f.Controleur();
    DiagrammeEspacePhase& d = *f.Diagramme();
    c.AvanceDe(1000);
    ASSERT_TRUE(f.AppuieEntree(QStringLiteral("dcy"), 1));
    ASSERT_TRUE(f.AppuieEntree(QStringLiteral("dcy"), 0));
    c.AvanceDe(9000); // 4 s forward, 4 s back, 1 s at rest
    ASSERT_EQ(Etapes(), (B{true, false, false}));

    const auto lignes = d.Lignes();
    ASSERT_EQ(lignes.size(), 1u) << "one row per actuator";
    EXPECT_EQ(lignes[0].nom, QStringLiteral("chariot"));
    std::vector<std::tuple<QString, std::int64_t, std::int64_t>> phases;
    for (const auto& p : d.Phases())
        phases.emplace_back(p.etapes, p.debut, p.fin);
    EXPECT_EQ(phases, (std::vector<std::tuple<QString, std::int64_t, std::int64_t>>{
                          {"1", 0, 1000}, {"2", 1000, 5000}, {"3", 5000, 9000}, {"1", 9000, 10000}}));
    // The cart's position at the ends of each phase.
    auto position = [&](std::int64_t t) {
        double v = -1;
        for (const auto& [tt, p] : lignes[0].points)
            if (tt == t)
                v = p;
        return v;
    };
    EXPECT_EQ(position(1000), 0.0);
    EXPECT_EQ(position(5000), 1.0);
    EXPECT_EQ(position(9000), 0.0);
    EXPECT_EQ(lignes[0].points.back().first, 10000);

    // Drawn: a blue trace in each mode; exported as images.
    f.findChild<QTabWidget*>(QStringLiteral("ongletsTraces"))->setCurrentWidget(&d);
    for (bool temps : {false, true}) {
        d.SetEnTemps(temps);
        QImage image(800, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            d.Peins(p, image.rect());
        }
        EXPECT_GT(Pixels(image, QColor(20, 90, 190), image.rect()), 100) << temps;
    }
    const QString png = QString::fromStdString((donnees / "d.png").string());
    const QString svg = QString::fromStdString((donnees / "d.svg").string());
    ASSERT_TRUE(d.ExportePng(png));
    ASSERT_TRUE(d.ExporteSvg(svg));
    EXPECT_TRUE(QImage(png).width() > 100);
    EXPECT_TRUE(QSvgRenderer(svg).isValid());
    // A reset starts the record again.
    Clique("reinitialiser");
    EXPECT_EQ(d.Phases().size(), 1u);
}

TEST_F(FenetreMachine, AScenarioKeepsWhatThePersonDidAndReplaysIt)
{
    GrafcetWindow& f = Ouvre();
    ControleurExecution& c = f.Controleur();
    c.AvanceDe(500);
    ASSERT_TRUE(f.AppuieEntree(QStringLiteral("dcy"), 1));
    c.AvanceDe(200);
    ASSERT_TRUE(f.AppuieEntree(QStringLiteral("dcy"), 0));
    c.AvanceDe(300);
    ASSERT_TRUE(f.ForceEntree(QStringLiteral("a1"), 1));
    c.AvanceDe(250);
    ASSERT_TRUE(f.LibereEntree(QStringLiteral("a1")));
    c.AvanceDe(5000);
    const auto chronoAvant = f.Chrono()->Pistes();

    const QString fichier = QString::fromStdString((donnees / "machine.txt").string());
    ASSERT_TRUE(f.EnregistreScenario(fichier));
    QFile lu(fichier);
    ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
    QStringList lignes;
    for (const QString& l : QString::fromUtf8(lu.readAll()).split('\n', Qt::SkipEmptyParts))
        if (!l.startsWith('#'))
            lignes << l;
    EXPECT_EQ(lignes, (QStringList{"0.500 dcy=1", "0.700 dcy=0", "1.000 force a1=1", "1.250 libere a1", "6.250 fin"}))
        << "no sensor the machine wrote";

    ASSERT_TRUE(f.RejoueScenario(fichier));
    c.AvanceDe(7000);
    EXPECT_FALSE(c.EnRejeu());
    EXPECT_EQ(c.Moteur()->Maintenant(), 6250);
    for (const auto& p : chronoAvant)
        EXPECT_EQ(Piste(p.nom).points, p.points) << p.nom.toStdString();

    // A sensor's value cannot be replayed: the machine writes it.
    const QString mauvais = QString::fromStdString((donnees / "mauvais.txt").string());
    EcritTexte(donnees / "mauvais.txt", "0 dcy=1\n1 a1=1\n");
    QString erreur;
    EXPECT_FALSE(f.RejoueScenario(mauvais, &erreur));
    EXPECT_TRUE(erreur.contains(QStringLiteral("ligne 2 : « a1 » est un capteur de la machine"))) << erreur.toStdString();
}

TEST_F(FenetreMachine, AMachineFileThatCannotBeUsedLeavesThePanel)
{
    struct Cas {
        const char* texte;
        const char* attendu;
    };
    const Cas cas[] = {
        {"partie = P\n[fusée f]\n", "ligne 2 : "},
        {"partie = P\n[chariot c]\navance = INCONNU\n", "ligne 3 : "},
        {"partie = P\n[chariot c]\narrière = AV\n", "ligne 3 : "},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.texte);
        EcritMachine(k.texte);
        GrafcetWindow& f = Ouvre();
        EXPECT_EQ(f.Controleur().Machine(), nullptr);
        EXPECT_TRUE(f.Controleur().Pret()) << "the run goes on without it";
        const QString message = Trouve<QLabel>("messageExecution")->text();
        EXPECT_TRUE(message.contains(QStringLiteral("ne peut pas être utilisée"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(k.attendu))) << message.toStdString();
        EXPECT_FALSE(Trouve<QTabWidget>("ongletsEntrees")->isTabVisible(0));
        EXPECT_FALSE(Trouve<QTabWidget>("ongletsTraces")->isTabVisible(1));
        Clique("entree_dcy");
        EXPECT_EQ(Etapes(), (B{false, true, false}));
    }
}

// Without a machine, forcing lines of a scenario are refused by name.
// On a 1024 x 600 screen the window fits (with room for the frame the
// window manager adds): its commands wrap onto another line rather than cut
// their French, each button as wide as its text, none over another or out
// of the panel; on a wide screen they stay on one line.
void BoutonsEntiers(GrafcetWindow& f)
{
    const QSize minimum = f.minimumSizeHint().expandedTo(f.minimumSize());
    EXPECT_LE(minimum.width(), 1004);
    EXPECT_LE(minimum.height(), 560);
    QGroupBox* panneau = f.PanneauExecution();
    const auto boutons = panneau->findChildren<QPushButton*>();
    ASSERT_GE(boutons.size(), 7);
    for (const QSize taille : {QSize(1004, 560), QSize(1024, 600), QSize(800, 560)}) {
        f.resize(taille);
        QTest::qWait(20);
        ASSERT_EQ(f.size(), taille);
        std::vector<QRect> places;
        for (QPushButton* b : boutons) {
            SCOPED_TRACE(b->text().toStdString() + " at " + std::to_string(taille.width()));
            EXPECT_TRUE(b->isVisible());
            EXPECT_GE(b->width(), b->sizeHint().width());
            const QRect place(b->mapTo(panneau, QPoint(0, 0)), b->size());
            EXPECT_TRUE(panneau->contentsRect().contains(place));
            for (const QRect& autre : places)
                EXPECT_FALSE(autre.intersects(place));
            places.push_back(place);
        }
    }
    f.resize(1300, 720);
    QTest::qWait(20);
    for (QPushButton* b : boutons)
        EXPECT_EQ(b->mapTo(panneau, QPoint(0, 0)).y(), boutons.front()->mapTo(panneau, QPoint(0, 0)).y())
            << b->text().toStdString();
}

TEST_F(Fenetre, TheWindowFitsASmallScreenWithItsButtonsWhole)
{
    Chaine(*doc.PGraf());
    Genere();
    BoutonsEntiers(Ouvre());
}

TEST_F(FenetreMachine, TheWindowFitsASmallScreenWithItsButtonsWhole)
{
    GrafcetWindow& f = Ouvre();
    ASSERT_NE(f.Controleur().Machine(), nullptr);
    BoutonsEntiers(f);
}

TEST_F(Fenetre, ForcingNeedsAMachine)
{
    Chaine(*doc.PGraf());
    Genere();
    GrafcetWindow& f = Ouvre();
    EXPECT_EQ(f.Controleur().Machine(), nullptr);
    EXPECT_FALSE(Trouve<QTabWidget>("ongletsEntrees")->isTabVisible(0));
    EcritTexte(donnees / "force.txt", "0 force a0=1\n");
    QString erreur;
    EXPECT_FALSE(f.RejoueScenario(QString::fromStdString((donnees / "force.txt").string()), &erreur));
    EXPECT_TRUE(erreur.contains(QStringLiteral("ligne 1 : « a0 » ne peut être forcé"))) << erreur.toStdString();
    EXPECT_FALSE(f.ForceEntree(QStringLiteral("a0"), 1, &erreur));
}

// A replayed scenario applies the events of one instant with the sensors and
// the timers of that instant, as veldra-cli simulate does: an input that
// comes when a timer runs out, a sensor that changes then.
struct CasInstant {
    const char* nom;
    bool machine;
    std::array<const char*, 6> receptivites;
    const char* scenario;
    moteur::Temps t;
    B etapes; // steps 1 to 5 active at t
};

class FenetreInstant : public Fenetre, public ::testing::WithParamInterface<CasInstant> {};

TEST_P(FenetreInstant, ReplayedEventsMeetTheTimersOfTheirInstant)
{
    const CasInstant& c = GetParam();
    if (c.machine) {
        std::filesystem::create_directories(donnees / "machines");
        EcritTexte(donnees / "machines" / "p.txt", MACHINE_CHARIOT);
    }
    DessineDivergenceOu(*doc.PGraf(), c.receptivites, {"", "AV|", "AR|", "", ""});
    Genere();
    GrafcetWindow& f = Ouvre();
    ASSERT_EQ(f.Controleur().Machine() != nullptr, c.machine) << f.Controleur().MessageMachine().toStdString();
    EcritTexte(donnees / "s.txt", c.scenario);
    ASSERT_TRUE(f.RejoueScenario(QString::fromStdString((donnees / "s.txt").string())));
    ControleurExecution& ctl = f.Controleur();
    ctl.Pause();
    ctl.AvanceDe(c.t - ctl.Moteur()->Maintenant());
    ASSERT_EQ(ctl.Moteur()->Maintenant(), c.t);
    EXPECT_EQ((B{Active(0), Active(1), Active(2), Active(3), Active(4)}), c.etapes);
    if (c.machine) {
        ctl.AvanceDe(4000);
        EXPECT_EQ((B{Active(0), Active(1), Active(2), Active(3), Active(4)}), (B{true, false, false, false, false}))
            << "the cart went back to a0 at 9.000";
    }
}

const CasInstant casInstant[] = {
    // a1 at 3.000, when t/x2/2 runs out: both branches are taken.
    {"divergence", false, {"dcy", "t/x2/2", "a1", "a0", "a0", "dcy"}, "1 dcy=1\n1.5 dcy=0\n3 a1=1\n4 fin\n", 3000,
     B{false, false, true, true, false}},
    // The watchdog t/x2/4.not a1 runs out as the cart reaches a1.
    {"chien_de_garde", true, {"dcy.a0", "a1", "t/x2/4.\xAF" "a1", "a0", "dcy", "1"}, "1 dcy=1\n1.5 dcy=0\n10 fin\n",
     5000, B{false, false, true, false, false}},
};

INSTANTIATE_TEST_SUITE_P(Instants, FenetreInstant, ::testing::ValuesIn(casInstant),
                         [](const auto& info) { return std::string(info.param.nom); });

// Inputs left at 1 before a replay are put back to 0 without a trace: the
// timing chart starts from the scenario's own values, with no pulse of no
// length at 0.
TEST_F(Fenetre, AReplayStartsTheTimingChartFromTheScenariosValues)
{
    Chaine(*doc.PGraf());
    Genere();
    GrafcetWindow& f = Ouvre();
    ControleurExecution& c = f.Controleur();
    Clique("entree_a0");
    Clique("entree_a1");
    c.AvanceDe(700);
    c.Reinitialise();
    EcritTexte(donnees / "s.txt", "0 a0=1\n1 dcy=1\n2 fin\n");
    ASSERT_TRUE(f.RejoueScenario(QString::fromStdString((donnees / "s.txt").string())));
    c.Pause();
    c.AvanceDe(3000);
    EXPECT_EQ(Piste(QStringLiteral("a0")).points, (Points{{0, 1}}));
    EXPECT_EQ(Piste(QStringLiteral("a1")).points, (Points{{0, 0}}));
    EXPECT_EQ(Piste(QStringLiteral("dcy")).points, (Points{{0, 0}, {1000, 1}}));
}

// A machine too heavy for real time never stops the window answering: each
// advance of the clock is bounded, the simulated clock falls behind, and
// the window says so. (Twenty cooling tanks, on a computer made to look
// slow by a budget of no time per advance.)
TEST_F(Fenetre, AHeavyMachineLeavesTheWindowAnswering)
{
    std::string texte = MACHINE_CHARIOT;
    for (int i = 0; i < 20; ++i)
        texte += "[cuve froide" + std::to_string(i)
                 + "]\nvolume = 5\nniveau_départ = 4\ntempérature_départ = 90\npertes = 20\n";
    std::filesystem::create_directories(donnees / "machines");
    EcritTexte(donnees / "machines" / "p.txt", texte);
    Chaine(*doc.PGraf(), "dcy", "a1", "a0");
    Genere();
    GrafcetWindow& f = Ouvre();
    ControleurExecution& c = f.Controleur();
    ASSERT_NE(c.Machine(), nullptr) << c.MessageMachine().toStdString();
    c.SetVitesse(10);
    // A computer too slow for it: no time at all for an advance beyond its
    // first stretch.
    c.SetBudgetTic(0);
    c.Demarre();
    // A timer of the window's own every 20 ms: the longest wait between two
    // of its ticks is how long the window stops answering.
    QElapsedTimer reel;
    reel.start();
    qint64 dernier = 0, pire = 0;
    QTimer sonde;
    QObject::connect(&sonde, &QTimer::timeout, [&] {
        pire = std::max(pire, reel.elapsed() - dernier);
        dernier = reel.elapsed();
    });
    sonde.start(20);
    while (reel.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QString situation = Situation();
    c.Pause();
    EXPECT_LT(pire, 400) << "the window stopped answering for " << pire << " ms";
    ASSERT_TRUE(c.EnRetard()) << "simulated " << c.Moteur()->Maintenant() << " ms in 2 s at x10";
    EXPECT_LT(c.Moteur()->Maintenant(), 10000) << "the clock fell behind";
    EXPECT_TRUE(situation.contains(QStringLiteral("la simulation ne suit pas le temps réel"))) << situation.toStdString();
    EXPECT_FALSE(Situation().contains(QStringLiteral("ne suit pas"))) << "paused, it is not behind";
}
