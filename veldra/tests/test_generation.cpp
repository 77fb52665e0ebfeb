// The generation command and its dialog, the program file, and the run
// window with the modal loop that waits for it.
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "FixturesPop.h"
#include "Grafcet.h"
#include "GrafcetWindow.h"
#include "SelectionCible.h"
#include "conteneurs/POpera.h"
#include "doc/TGrafDoc.h"
#include "elements/Elements.h"
#include "generation/BGene.h"
#include "generation/CommandeGeneration.h"
#include "generation/GenereProgramme.h"
#include "dessin/CadreSelection.h"
#include "dessin/SurfaceQt.h"
#include "vue/veldraWindowView.h"

using namespace fixtures;

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace textesgeneration;

const QString GENERE_Q = QString::fromUtf8(GENERE);

std::string LitTout(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// How many pixels of the error colour a chart shows on screen.
int PixelsRouges(Grafcet& g)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.scale(2, 2);
        SurfaceQt surface(p);
        g.Dessine(surface);
    }
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == QColor(255, 0, 0);
    return n;
}

int PixelsSombres(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() < 100 && c.green() < 100 && c.blue() < 100;
        }
    return n;
}

class GenerationGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Designations are Windows-1252 bytes, as in the operative-part file.
        const std::vector<composant> signaux = {
            C(0, 0, 0, 1, "a0", "Chariot \xE0 gauche"),
            C(0, 0, 0, 2, "a1", "Chariot \xE0 droite"),
            C(0, 0, 0, 4, "dcy", "D\xE9part cycle"),
            C(0, 1, 1, 1, "AV", "Avancer"),
            C(0, 1, 1, 2, "AR", "Reculer"),
            C(2, 0, 0, 0, "t/x"),
            C(2, 1, 0, 0, "Mxx"),
            C(2, 1, 0, 0, "Wxx"),
            C(2, 0, 0, 0, "Bxx"),
        };
        Ecrit(donnees / "p_opera.lst", OctetsPop({{0, 1, "P", signaux}, {2, 1, "P", signaux}}));
        std::filesystem::create_directories(travail);
        vue.resize(300, 200);
    }
    void TearDown() override
    {
        // The dialogs left open go with their view; deleted ones are gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Initial step, T0, step 1 with action, T1 looping back: every text can
    // be replaced to make a pass fail.
    void Cycle(const std::string& t0 = "dcy.a0", const std::string& t1 = "a1",
               const std::string& action = "AV|")
    {
        Grafcet& g = *doc.PGraf();
        TPoint p(100, 40);
        g.Ajoute(ETAPE_INITIALE, p, AUCUN);
        p = TPoint(100, 74);
        g.Ajoute(ETAPE, p, ETAPE_INITIALE);
        p = TPoint(100, 120);
        g.Ajoute(TRANSITION, p, ETAPE);
        g.AjouteRetour(TPoint(100, 132), TPoint(60, 0), TPoint(100, 40));
        g.LSymb(1, ETAPE)->MNumero(2); // numbered as a student would: no duplicate warning
        g.MString(TPoint(100, 80), t0);
        g.MString(TPoint(100, 125), t1);
        g.MString(TPoint(120, 100), action);
    }

    BGene* Genere(char carte = 0)
    {
        const SelectionCible cible{carte, "P", donnees.Prefixe()};
        return GenereDepuis(&vue, doc, cible, QString::fromStdString(travail.string()));
    }

    // The library's text for the same chart, card and operative part.
    std::string Attendu(char carte)
    {
        POpera pop(carte, "P", donnees.Prefixe());
        return GenereProgramme(*doc.PGraf(), carte, "P", pop).texte;
    }

    std::string ProgrammeEcrit() { return LitTout(travail / "tmp.txt"); }

    static bool Actif(BGene* d, const char* nom)
    {
        return d->findChild<QPushButton*>(QString::fromLatin1(nom))->isEnabled();
    }
    static QListWidget* Liste(BGene* d) { return d->findChild<QListWidget*>(QStringLiteral("106")); }

    Dossier donnees{"veldra-generation"};
    std::filesystem::path travail = donnees / "travail";
    TGrafDoc doc{nullptr};
    QWidget vue;
};

// ---- a valid chart ----

TEST_F(GenerationGui, ValidChartEnablesTheRunButtonsForItsCard)
{
    struct Cas {
        char carte;
        bool executer;
    };
    for (const Cas c : {Cas{0, false}, Cas{2, true}}) {
        SCOPED_TRACE(int(c.carte));
        doc.PGraf()->EffaceTout();
        Cycle();
        BGene* d = Genere(c.carte);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(d->isModal());
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Génération"));
        EXPECT_EQ(d->parentWidget(), &vue);
        for (short l = 1; l <= 3; ++l)
            EXPECT_EQ(d->Line(l), GENERE_Q);
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("103"))->text(), GENERE_Q);
        EXPECT_EQ(Actif(d, "104"), c.executer);
        EXPECT_TRUE(Actif(d, "105"));
        EXPECT_TRUE(d->Errors().isEmpty());
        EXPECT_FALSE(Liste(d)->isEnabled());

        EXPECT_TRUE(doc.IsGenerer());
        const std::string ecrit = ProgrammeEcrit();
        EXPECT_EQ(ecrit, doc.LGraf());
        EXPECT_EQ(ecrit, Attendu(c.carte));
        EXPECT_EQ(ecrit.back(), '\n');
        d->close();
    }
}

// The command-line generator, on the chart saved to a file, writes the same
// program as the editor.
TEST_F(GenerationGui, ProgramFileMatchesTheCommandLineGenerator)
{
    Cycle();
    const auto gra = donnees / "cycle.gra";
    {
        FILE* f = std::fopen(gra.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(doc.PGraf()->EFichier(f));
        std::fclose(f);
    }
    for (char carte : {char(0), char(2)}) {
        SCOPED_TRACE(int(carte));
        Genere(carte);
        const auto sortie = donnees / "cli.txt";
        QProcess cli;
        cli.start(QStringLiteral(VELDRA_CLI),
                  {"generate", "--data", QString::fromStdString(donnees.Prefixe()), "--card",
                   QString::number(carte), "--pop", "P", "-o", QString::fromStdString(sortie.string()),
                   QString::fromStdString(gra.string())});
        ASSERT_TRUE(cli.waitForFinished(30000));
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        EXPECT_EQ(ProgrammeEcrit(), LitTout(sortie));
    }
}

// ---- charts with errors ----

TEST_F(GenerationGui, PassErrorsAreShownAndListedSorted)
{
    const QString RECEPTIVITE = QString::fromUtf8(ERREUR_RECEPTIVITE);
    const QString ACTION = QString::fromUtf8(ERREUR_ACTION);
    struct Cas {
        const char* nom;
        std::string t0, t1, action;
        QString ligneAction, ligneReceptivite;
        QStringList erreurs;
    };
    const Cas cas[] = {
        // Unknown names in both receptivities: the action pass still runs.
        {"receptivites", "zz", "Abc", "AV|", GENERE_Q, RECEPTIVITE,
         {QStringLiteral("Réceptivité non définie : Abc (transition sous l'étape 2)"),
          QStringLiteral("Réceptivité non définie : zz (transition sous l'étape 1)")}},
        {"action", "dcy.a0", "a1", "ZZ|", ACTION, GENERE_Q, {QStringLiteral("Action non définie : ZZ (étape 2)")}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        doc.PGraf()->EffaceTout();
        Cycle(c.t0, c.t1, c.action);
        ASSERT_EQ(PixelsRouges(*doc.PGraf()), 0);
        BGene* d = Genere(2);
        EXPECT_EQ(d->Line(1), GENERE_Q);
        EXPECT_EQ(d->Line(2), c.ligneAction);
        EXPECT_EQ(d->Line(3), c.ligneReceptivite);
        EXPECT_EQ(d->Errors(), c.erreurs);
        EXPECT_TRUE(Liste(d)->isEnabled());
        EXPECT_FALSE(Actif(d, "104"));
        EXPECT_FALSE(Actif(d, "105"));
        EXPECT_FALSE(doc.IsGenerer());
        // The elements in error are drawn in red on the chart.
        EXPECT_GT(PixelsRouges(*doc.PGraf()), 0);
        // The partial program is still written and kept.
        EXPECT_EQ(ProgrammeEcrit(), doc.LGraf());
        EXPECT_EQ(doc.LGraf(), Attendu(2));
        d->close();
    }
}

TEST_F(GenerationGui, AFaultyStructureStillListsTheOtherPassesFaults)
{
    // An initial step with nothing below it, and nothing written: every
    // pass says what is wrong with it in the one generation.
    TPoint p(100, 40);
    doc.PGraf()->Ajoute(ETAPE_INITIALE, p, AUCUN);
    BGene* d = Genere(2);
    EXPECT_EQ(d->Line(1), QString::fromUtf8(ERREUR_STRUCTURE));
    EXPECT_EQ(d->Line(2), QString::fromUtf8(ERREUR_SANS_ACTION));
    EXPECT_EQ(d->Line(3), QString::fromUtf8(ERREUR_SANS_RECEPTIVITE));
    EXPECT_FALSE(Actif(d, "104"));
    EXPECT_FALSE(Actif(d, "105"));
    EXPECT_FALSE(doc.IsGenerer());
    EXPECT_EQ(ProgrammeEcrit(), doc.LGraf());
    EXPECT_EQ(doc.LGraf(), Attendu(2));
    // The list says what is wrong, where, and the step stays marked.
    EXPECT_EQ(d->Errors(), (QStringList{QStringLiteral("Aucune action : tous les blocs d'actions sont vides."),
                                        QStringLiteral("Aucune transition sous l'étape 1"),
                                        QStringLiteral("Le grafcet n'a aucune transition.")}));
    EXPECT_GT(PixelsRouges(*doc.PGraf()), 0);
}

// veldra-cli prints the sentence of a structure fault after the dialog's
// lines, as the list shows it.
TEST_F(GenerationGui, StructureFaultSentenceIsOnTheCommandLineToo)
{
    Grafcet& g = *doc.PGraf();
    TPoint p(100, 40);
    g.Ajoute(ETAPE_INITIALE, p, AUCUN);
    p = TPoint(100, 74);
    g.Ajoute(TRANSITION, p, ETAPE_INITIALE);
    g.Place<Transition>(100, 86);
    const auto gra = donnees / "double.gra";
    {
        FILE* f = std::fopen(gra.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(g.EFichier(f));
        std::fclose(f);
    }
    BGene* d = Genere(2);
    const QString phrase = QStringLiteral("Deux transitions se suivent sous l'étape 1");
    const QString sansReceptivite = QStringLiteral("Aucune réceptivité : toutes les transitions valent 1, le grafcet n'attend rien.");
    const QString sansAction = QStringLiteral("Aucune action : tous les blocs d'actions sont vides.");
    EXPECT_EQ(d->Errors(), (QStringList{sansAction, sansReceptivite, phrase}));
    QProcess cli;
    cli.start(QStringLiteral(VELDRA_CLI), {"generate", "--data", QString::fromStdString(donnees.Prefixe()), "--card",
                                            "2", "--pop", "P", "-o", QString::fromStdString((donnees / "x.txt").string()),
                                            QString::fromStdString(gra.string())});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 1);
    const QStringList lignes = QString::fromUtf8(cli.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    // The structure's fault first, then those of the other passes.
    EXPECT_EQ(lignes, (QStringList{QStringLiteral("Grafcet : Erreur Structure de Grafcet!"),
                                   QStringLiteral("Action: Erreurs! Aucune action!"),
                                   QStringLiteral("Réceptivité: Erreurs! Aucune réceptivité!"), phrase,
                                   sansReceptivite, sansAction}));
}

// Labels the library makes itself show as the text they are: a macro-step
// without its exit is listed with its accent, not as "prÃ©sente".
TEST_F(GenerationGui, MacroLabelsShowTheirAccents)
{
    Cycle();
    TPoint p(300, 40);
    doc.PGraf()->Ajoute(MACRO, p, AUCUN);
    BGene* d = Genere(2);
    EXPECT_EQ(d->Errors(), QStringList{QStringLiteral("Fin Macro 0 non présente! (macro-étape M0)")});
    d->close();
}

// A receptivity or condition that starts with "1" always holds: the chart is
// generated and runs, and the list says which texts are concerned.
TEST_F(GenerationGui, AlwaysTrueTextsAreListedWithoutFailingTheGeneration)
{
    Cycle("1dcy", "a1", "{1a0}AV|");
    BGene* d = Genere(2);
    for (short l = 1; l <= 3; ++l)
        EXPECT_EQ(d->Line(l), GENERE_Q);
    EXPECT_TRUE(Actif(d, "104"));
    EXPECT_TRUE(Actif(d, "105"));
    EXPECT_TRUE(doc.IsGenerer());
    EXPECT_TRUE(Liste(d)->isEnabled());
    EXPECT_EQ(d->Errors(), (QStringList{QStringLiteral("Condition toujours vraie : 1a0 (étape 2)"),
                                        QStringLiteral("Réceptivité toujours vraie : 1dcy (transition sous l'étape 1)")}));
    d->close();
}

// A new generation clears the flag again, closes the earlier dialog (its
// result is stale) and replaces the program file.
TEST_F(GenerationGui, GeneratingAgainReplacesTheDialogAndRewritesTheFile)
{
    Cycle();
    QPointer<BGene> premier = Genere(0);
    ASSERT_TRUE(doc.IsGenerer());
    const std::string avant = ProgrammeEcrit();
    doc.PGraf()->MString(TPoint(100, 125), "inconnu");
    QPointer<BGene> second = Genere(0);
    EXPECT_FALSE(doc.IsGenerer());
    ASSERT_TRUE(second);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(premier.isNull());
    EXPECT_FALSE(Actif(second, "105"));
    EXPECT_EQ(vue.findChildren<BGene*>().size(), 1);
    EXPECT_NE(ProgrammeEcrit(), avant);
    EXPECT_EQ(ProgrammeEcrit(), doc.LGraf());
}

// Not being able to write the program file is said in the dialog; the
// generation itself stands.
TEST_F(GenerationGui, UnwritableProgramFileIsReported)
{
    Cycle();
    const SelectionCible cible{0, "P", donnees.Prefixe()};
    BGene* d = GenereDepuis(&vue, doc, cible, QString::fromStdString((donnees / "absent").string()));
    EXPECT_EQ(d->Line(1), GENERE_Q);
    EXPECT_TRUE(doc.IsGenerer());
    EXPECT_TRUE(Actif(d, "105"));
    EXPECT_EQ(doc.LGraf(), Attendu(0));
    ASSERT_EQ(d->Errors().size(), 1);
    EXPECT_TRUE(d->Errors().front().startsWith(QStringLiteral("Impossible d'écrire tmp.txt : ")))
        << d->Errors().front().toStdString();
    EXPECT_TRUE(Liste(d)->isEnabled());
}

// ---- the dialog's buttons and lines ----

TEST_F(GenerationGui, RunButtonsSendTheirCommandAndCloseTheDialog)
{
    struct Cas {
        const char* bouton;
        QList<int> commandes;
    };
    // No button: the Escape key.
    for (const Cas& c : {Cas{"104", {304}}, Cas{"105", {305}}, Cas{"2", {}}, Cas{"", {}}}) {
        SCOPED_TRACE(c.bouton);
        QPointer<BGene> d = new BGene(&vue);
        d->show();
        d->EnableRun(3);
        QList<int> recues;
        QObject::connect(d, &BGene::Commande, [&](int id) {
            EXPECT_FALSE(d->isVisible()); // closed before the command runs
            recues << id;
        });
        if (*c.bouton)
            QTest::mouseClick(d->findChild<QPushButton*>(QString::fromLatin1(c.bouton)), Qt::LeftButton);
        else
            QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_EQ(recues, c.commandes);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(d.isNull());
    }
}

TEST_F(GenerationGui, DialogLinesAndRunFlags)
{
    BGene d(&vue);
    EXPECT_TRUE(d.findChild<QPushButton*>(QStringLiteral("104"))->isDefault());
    EXPECT_FALSE(Actif(&d, "104"));
    EXPECT_FALSE(Actif(&d, "105"));
    d.SetLine(2, QStringLiteral("deux"));
    d.SetLine(4, QStringLiteral("rien"));
    d.SetLine(0, QStringLiteral("rien"));
    d.SetLine(6, QStringLiteral("b"));
    d.SetLine(6, QStringLiteral("C"));
    d.SetLine(6, QStringLiteral("a"));
    EXPECT_EQ(d.Line(1), QString());
    EXPECT_EQ(d.Line(2), QStringLiteral("deux"));
    EXPECT_EQ(d.Line(3), QString());
    // Sorted without regard to case.
    EXPECT_EQ(d.Errors(), (QStringList{"a", "b", "C"}));
    // Labels are the chart's bytes: the equation codes show as arrows.
    d.ShowErrors({"\xAD" "a0", "\xE9t"});
    EXPECT_EQ(d.Errors(), (QStringList{"a", "b", "C", QStringLiteral("ét"), QStringLiteral("↑a0")}));
    d.EnableRun(1);
    EXPECT_TRUE(Actif(&d, "104"));
    EXPECT_FALSE(Actif(&d, "105"));
    d.EnableRun(2);
    EXPECT_FALSE(Actif(&d, "104"));
    EXPECT_TRUE(Actif(&d, "105"));
}

// A chart whose receptivities are all "1" says so in a sentence rather than
// with an empty list.
TEST_F(GenerationGui, AChartWithoutReceptivitySaysSo)
{
    Cycle("1", "1");
    BGene* d = Genere(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Errors(), QStringList{QStringLiteral(
                               "Aucune réceptivité : toutes les transitions valent 1, le grafcet n'attend rien.")});
}

// ---- showing an entry of the list in the chart ----

class MontreGui : public GenerationGui {
protected:
    void SetUp() override
    {
        GenerationGui::SetUp();
        vueGrafcet = std::make_unique<veldraWindowView>(doc, 2);
        vueGrafcet->resize(300, 200);
        vueGrafcet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(vueGrafcet.get()));
    }
    void TearDown() override
    {
        vueGrafcet.reset();
        GenerationGui::TearDown();
    }

    // The cycle of Cycle(), moved by (dx, dy).
    void CycleEn(short dx, short dy, const std::string& t0, const std::string& t1)
    {
        Grafcet& g = *doc.PGraf();
        const auto en = [&](int x, int y) { return TPoint(x + dx, y + dy); };
        TPoint p = en(100, 40);
        g.Ajoute(ETAPE_INITIALE, p, AUCUN);
        p = en(100, 74);
        g.Ajoute(ETAPE, p, ETAPE_INITIALE);
        p = en(100, 120);
        g.Ajoute(TRANSITION, p, ETAPE);
        g.AjouteRetour(en(100, 132), en(60, 0 - dy), en(100, 40));
        g.LSymb(en(100, 100))->MNumero(2);
        g.MString(en(100, 80), t0);
        g.MString(en(100, 125), t1);
        g.MString(en(120, 55), "AV|");
        g.MString(en(120, 100), "AV|");
    }

    BGene* GenereVue()
    {
        const SelectionCible cible{2, "P", donnees.Prefixe()};
        BGene* d = GenereDepuis(vueGrafcet.get(), doc, cible, QString::fromStdString(travail.string()));
        if (d) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        }
        return d;
    }

    // Clicks the entry of the list that starts with `debut`.
    static bool Clique(BGene* d, const QString& debut)
    {
        QListWidget* liste = Liste(d);
        for (int i = 0; i < liste->count(); ++i) {
            QListWidgetItem* item = liste->item(i);
            if (!item->text().startsWith(debut))
                continue;
            liste->scrollToItem(item);
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(item).center());
            return true;
        }
        return false;
    }

    // Whether the element is selected as the selection mode selects: marked,
    // inside the selected region and the frame, the view in selection mode.
    bool Selectionne(const SGrafcet& e) const
    {
        const TRect& r = e.LRect();
        const QRect q(r.left, r.top, r.right - r.left, r.bottom - r.top);
        return vueGrafcet->LMode() == 1 && e.LitModif() == 3 && vueGrafcet->Cadre()
               && vueGrafcet->Selection().boundingRect().contains(q);
    }

    // Whether the element's rectangle lies in the view's window.
    bool Visible(const SGrafcet& e) const
    {
        const TRect& r = e.LRect();
        const QRect ecran(vueGrafcet->VersEcran(TPoint(r.left, r.top)),
                          vueGrafcet->VersEcran(TPoint(r.right, r.bottom)));
        return vueGrafcet->viewport()->rect().contains(ecran);
    }

    std::unique_ptr<veldraWindowView> vueGrafcet;
};

TEST_F(MontreGui, ClickingAnErrorFarDownSelectsAndShowsItsElement)
{
    // The faulty transition lies far below the window at zoom 2.
    CycleEn(300, 1360, "dcy", "zz");
    SGrafcet* fautive = doc.PGraf()->LSymb(TPoint(400, 1485));
    ASSERT_EQ(fautive->LType(), TRANSITION);
    vueGrafcet->Execute(cmd::OUTIL_PREMIER + ETAPE); // the step tool: not selecting
    ASSERT_FALSE(Visible(*fautive));
    BGene* d = GenereVue();
    ASSERT_NE(d, nullptr);
    d->activateWindow();
    const QString entree = QStringLiteral("Réceptivité non définie : zz (transition sous l'étape 2)");
    ASSERT_EQ(d->Errors(), QStringList{entree});
    QSignalSpy mode(vueGrafcet.get(), &veldraWindowView::ModeChange);
    // The dialog lies over the middle of the view, where the element will be.
    const QPoint milieu = vueGrafcet->viewport()->mapToGlobal(vueGrafcet->viewport()->rect().center());
    d->move(milieu - QPoint(d->frameGeometry().width() / 2, d->frameGeometry().height() / 2));

    ASSERT_TRUE(Clique(d, entree));
    EXPECT_TRUE(Selectionne(*fautive));
    EXPECT_TRUE(Visible(*fautive)) << vueGrafcet->Decalage().x() << "," << vueGrafcet->Decalage().y();
    // The window system activates the view's window when it gets to it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return vueGrafcet->hasFocus(); }, 2000));
    EXPECT_GE(mode.count(), 1) << "the palette follows the selection mode";
    // Only the element is selected, and it stays marked in error.
    int selectionnes = 0;
    for (const auto& s : doc.PGraf()->Symboles())
        selectionnes += s->LitModif() == 3;
    EXPECT_EQ(selectionnes, 1);
    EXPECT_EQ(fautive->LErreur(), 1);
    // The dialog stays open for the next entry, moved aside so as not to hide it.
    EXPECT_TRUE(d->isVisible());
    const TRect& r = fautive->LRect();
    const QRect ecran(vueGrafcet->viewport()->mapToGlobal(vueGrafcet->VersEcran(TPoint(r.left, r.top))),
                      vueGrafcet->viewport()->mapToGlobal(vueGrafcet->VersEcran(TPoint(r.right, r.bottom))));
    EXPECT_FALSE(d->frameGeometry().intersects(ecran));
}

// The selection of an element shows it and its text: the frame's band and
// handles lie around it, and its receptivity is drawn over the band.
TEST_F(MontreGui, TheSelectedElementAndItsTextStayReadable)
{
    CycleEn(0, 0, "dcy", "zz");
    SGrafcet* fautive = doc.PGraf()->LSymb(TPoint(100, 125));
    ASSERT_EQ(fautive->LType(), TRANSITION);
    BGene* d = GenereVue();
    ASSERT_NE(d, nullptr);
    d->move(vueGrafcet->viewport()->mapToGlobal(QPoint(vueGrafcet->viewport()->width(), 0)));
    const TRect& r = fautive->LRect();
    // The transition and its text, at the view's zoom.
    const QRect zone(vueGrafcet->VersEcran(TPoint(r.left, r.top)), vueGrafcet->VersEcran(TPoint(r.right + 30, r.bottom)));
    const QRect element(vueGrafcet->VersEcran(TPoint(r.left, r.top)), vueGrafcet->VersEcran(TPoint(r.right, r.bottom)));
    const QImage avant = vueGrafcet->viewport()->grab().toImage();
    ASSERT_TRUE(Clique(d, QStringLiteral("Réceptivité non définie : zz")));
    ASSERT_TRUE(Selectionne(*fautive));
    const QImage apres = vueGrafcet->viewport()->grab().toImage();
    int encre = 0;
    for (int y = zone.top(); y < zone.bottom(); ++y) {
        for (int x = zone.left(); x < zone.right(); ++x) {
            const QColor a = avant.pixelColor(x, y), b = apres.pixelColor(x, y);
            if (element.adjusted(1, 1, -1, -1).contains(x, y))
                EXPECT_EQ(a, b) << "the frame covers its element at " << x << "," << y;
            // What was ink (the bar, the text in red) is still ink.
            if (a.lightness() < 160) {
                ++encre;
                EXPECT_EQ(a, b) << "the frame covers the drawing at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(encre, 20) << "the text was there to see";
    EXPECT_NE(avant, apres) << "the frame is drawn";
}

// In the editor the view lies in a maximized MDI child, which may be behind
// another document's: the click brings it forward and centres the element
// in the window it has once in front.
TEST_F(MontreGui, ClickingBringsTheViewsDocumentWindowForward)
{
    QMdiArea zone;
    zone.resize(640, 480);
    auto* vueMdi = new veldraWindowView(doc, 2);
    QMdiSubWindow* fenetre = zone.addSubWindow(vueMdi);
    QMdiSubWindow* autre = zone.addSubWindow(new QWidget);
    zone.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&zone));
    fenetre->showMaximized();
    CycleEn(300, 1360, "dcy", "zz");
    SGrafcet* fautive = doc.PGraf()->LSymb(TPoint(400, 1485));
    const SelectionCible cible{2, "P", donnees.Prefixe()};
    BGene* d = GenereDepuis(vueMdi, doc, cible, QString::fromStdString(travail.string()));
    ASSERT_NE(d, nullptr);
    autre->showMaximized();
    zone.setActiveSubWindow(autre);
    ASSERT_EQ(zone.activeSubWindow(), autre);

    ASSERT_TRUE(Clique(d, QStringLiteral("Réceptivité non définie : zz")));
    EXPECT_EQ(zone.activeSubWindow(), fenetre);
    EXPECT_TRUE(fautive->LitModif() == 3 && vueMdi->LMode() == 1 && vueMdi->Cadre());
    const TRect& r = fautive->LRect();
    const QPoint centre = vueMdi->VersEcran(TPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    const QRect vp = vueMdi->viewport()->rect();
    EXPECT_TRUE(vp.contains(centre)) << centre.x() << "," << centre.y();
    EXPECT_LT(std::abs(centre.y() - vp.center().y()), vp.height() / 4) << centre.y() << " in " << vp.height();
    EXPECT_TRUE(QTest::qWaitFor([&] { return vueMdi->hasFocus(); }, 2000));
}

TEST_F(MontreGui, EntriesAboutSeveralOrNoElementsOrAnEditedChart)
{
    // Two steps numbered 5, far apart: the warning selects both and shows the first.
    CycleEn(0, 0, "dcy", "a1");
    Grafcet& g = *doc.PGraf();
    SGrafcet* premiere = g.LSymb(TPoint(100, 60));
    SGrafcet* seconde = g.LSymb(TPoint(100, 100));
    premiere->MNumero(5);
    seconde->MNumero(5);
    vueGrafcet->verticalScrollBar()->setValue(vueGrafcet->verticalScrollBar()->maximum());
    BGene* d = GenereVue();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(Clique(d, QStringLiteral("Numéro d'étape en double : 5")));
    EXPECT_TRUE(Selectionne(*premiere));
    EXPECT_TRUE(Selectionne(*seconde));
    EXPECT_TRUE(Visible(*premiere));
    EXPECT_TRUE(QTest::qWaitFor([&] { return vueGrafcet->hasFocus(); }, 2000));
    d->close();

    // A sentence about the whole chart shows nothing and changes nothing.
    g.EffaceTout();
    CycleEn(0, 0, "1", "1");
    vueGrafcet->Execute(cmd::MODE_SELECTION);
    d = GenereVue();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(Clique(d, QStringLiteral("Aucune réceptivité")));
    EXPECT_FALSE(vueGrafcet->Cadre());
    d->close();

    // The chart edited after the generation: an element deleted since is
    // not shown (no stale pointer is followed), the others still are.
    g.EffaceTout();
    CycleEn(0, 0, "zz", "yy");
    d = GenereVue();
    ASSERT_NE(d, nullptr);
    SGrafcet* t1 = g.LSymb(TPoint(100, 125));
    g.Effacer(TPoint(100, 80), 0); // the first transition goes
    vueGrafcet->Execute(cmd::MODE_SELECTION);
    ASSERT_TRUE(Clique(d, QStringLiteral("Réceptivité non définie : zz")));
    EXPECT_FALSE(vueGrafcet->Cadre());
    ASSERT_TRUE(Clique(d, QStringLiteral("Réceptivité non définie : yy")));
    EXPECT_TRUE(Selectionne(*t1));
}

// ---- the run window ----

TEST_F(GenerationGui, RunWindowShowsTheGeneratedProgramAndItsVariables)
{
    Cycle();
    Genere(2);
    QWidget cadre;
    QPointer<GrafcetWindow> f = new GrafcetWindow(&cadre, &doc, 2, nullptr, &vue);
    QSignalSpy fermee(f, &GrafcetWindow::Fermee);
    EXPECT_TRUE(f->isWindow());
    EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("Exécution - carte 2")));
    EXPECT_EQ(GrafcetWindow::Titre(0, QString()), QStringLiteral("Simulation"));
    EXPECT_EQ(f->findChild<QPlainTextEdit*>(QStringLiteral("programme"))->toPlainText().toStdString(),
              doc.LGraf());
    EXPECT_TRUE(f->findChild<QPlainTextEdit*>(QStringLiteral("programme"))->isReadOnly());
    ASSERT_NE(f->PanneauExecution(), nullptr);
    EXPECT_EQ(f->PanneauExecution()->objectName(), QStringLiteral("panneauExecution"));

    // The groups of the variables the program uses, with their designations.
    auto* arbre = f->findChild<QTreeWidget*>(QStringLiteral("variables"));
    std::map<QString, QStringList> groupes;
    for (int i = 0; i < arbre->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* g = arbre->topLevelItem(i);
        for (int j = 0; j < g->childCount(); ++j)
            groupes[g->text(0)] << g->child(j)->text(0) + "=" + g->child(j)->text(1);
    }
    EXPECT_EQ(groupes[QStringLiteral("Entrée logique")],
              (QStringList{"a0=Chariot à gauche", "a1=Chariot à droite", "dcy=Départ cycle"}));
    EXPECT_EQ(groupes[QStringLiteral("Sortie logique")], (QStringList{"AV=Avancer"}));

    // The chart is drawn, with the editor's surface and without.
    f->resize(900, 600);
    f->show();
    VueGrafcet* chart = f->Vue();
    EXPECT_GT(PixelsSombres(chart->viewport()->grab().toImage()), 50);
    f->SetSurface([](QPainter& p) { return std::make_unique<SurfaceQt>(p); });
    EXPECT_GT(PixelsSombres(chart->viewport()->grab().toImage()), 50);

    const std::string texte = doc.LGraf();
    f->close();
    EXPECT_EQ(fermee.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(fermee.count(), 1);
    // The document is the caller's and is untouched.
    ASSERT_NE(doc.PGraf(), nullptr);
    EXPECT_EQ(doc.LGraf(), texte);
    EXPECT_TRUE(doc.IsGenerer());
}

TEST_F(GenerationGui, RunWindowSaysWhenTheProgramIsMissingOrStale)
{
    Cycle();
    auto etat = [this] {
        GrafcetWindow f(nullptr, &doc, 0);
        return f.findChild<QLabel*>(QStringLiteral("etatProgramme"))->text();
    };
    EXPECT_TRUE(etat().startsWith(QStringLiteral("Aucun programme")));
    Genere(0);
    EXPECT_TRUE(etat().startsWith(QStringLiteral("Programme généré")));
    doc.Modif();
    EXPECT_TRUE(etat().startsWith(QStringLiteral("Le programme n'est pas à jour")));
    GrafcetWindow vide(nullptr, nullptr, 0);
    EXPECT_EQ(vide.findChild<QPlainTextEdit*>(QStringLiteral("programme"))->toPlainText(), QString());
}

// The run command waits until the run window is closed, then returns: when
// called directly, as the Mode menu does, and from the dialog's "Simuler"
// button connected straight to it.
TEST_F(GenerationGui, RunCommandWaitsForTheWindowToClose)
{
    Cycle();
    QPointer<BGene> dialogue = Genere(2);
    QWidget cadre;
    cadre.show();
    QObject::connect(dialogue, &BGene::Commande, [&](int id) {
        LanceExecution(&cadre, &doc, id == 305 ? 0 : 2, &vue);
    });
    struct Cas {
        const char* nom;
        short carte;
        std::function<void()> lance;
    };
    const Cas cas[] = {
        {"menu", 2, [&] { LanceExecution(&cadre, &doc, 2, &vue); }},
        {"dialogue", 0,
         [&] { QTest::mouseClick(dialogue->findChild<QPushButton*>(QStringLiteral("105")), Qt::LeftButton); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        int vues = 0;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* f = qobject_cast<GrafcetWindow*>(w); f && f->isVisible()) {
                    ++vues;
                    EXPECT_EQ(f->Document(), &doc);
                    EXPECT_EQ(f->Carte(), c.carte);
                    EXPECT_EQ(f->parentWidget(), &cadre);
                    EXPECT_TRUE(f->isModal());
                    EXPECT_TRUE(f->Vue()->AvecSurface());
                    f->close();
                }
            }
        });
        // Never hang the run: whatever is left open is closed after a while.
        QTimer garde;
        garde.setSingleShot(true);
        QObject::connect(&garde, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<GrafcetWindow*>(w))
                    w->close();
            QCoreApplication::exit(1);
        });
        garde.start(10000);
        c.lance();
        EXPECT_EQ(vues, 1);
        EXPECT_TRUE(garde.isActive());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(cadre.findChildren<GrafcetWindow*>().isEmpty());
    }
    EXPECT_TRUE(dialogue.isNull());
    EXPECT_EQ(doc.LGraf(), ProgrammeEcrit());
    EXPECT_TRUE(doc.IsGenerer());
}

} // namespace
