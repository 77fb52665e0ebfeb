// The gestures show themselves: what the mouse would do where it is (status
// text, cursor, highlighted bar or element, insertion marker), the next
// click of a gesture in progress, and Escape giving a gesture up. Driven
// through the real frame and view with QTest, the mouse moved as a user
// moves it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "FauxInterlocuteur.h"
#include "GestionnaireDocuments.h"
#include "Grafcet.h"
#include "doc/TGrafDoc.h"
#include "elements/SGrafcet.h"
#include "veldraApp.h"
#include "veldraFrame.h"
#include "dessin/CadreSelection.h"
#include "dessin/Select.h"
#include "vue/veldraWindowView.h"

// Readable failures.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const char* const GLISSER_BRANCHE = "Glisser au-delà de l'extrémité de la barre pour ajouter une branche";

// The chart as its diagram file holds it, byte for byte.
std::string Octets(const Grafcet& g)
{
    char* tampon = nullptr;
    std::size_t taille = 0;
    FILE* f = open_memstream(&tampon, &taille);
    g.EFichier(f);
    std::fclose(f);
    std::string octets(tampon, taille);
    std::free(tampon);
    return octets;
}

const SGrafcet* Premier(const Grafcet& g, short type)
{
    for (const auto& s : g.Symboles())
        if (s->LType() == type)
            return s.get();
    return nullptr;
}

class Gestes : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("VELDRA_SETTINGS", dossier.filePath("veldra.ini").toLocal8Bit());
        // Closing a changed chart asks: nobody saves.
        utilisateur.reponseSinon = QMessageBox::No;
        app = std::make_unique<veldraApp>(&utilisateur);
        app->InitMainWindow();
        frame = app->Frame();
        frame->resize(1000, 800);
        frame->show();
        frame->Commande(cmd::NOUVEAU);
        vue = app->Gestionnaire()->VueCourante();
        ASSERT_NE(vue, nullptr);
        g = vue->Document().PGraf();
        ASSERT_NE(g, nullptr);
    }
    void TearDown() override { app.reset(); }

    QPoint Ecran(TPoint p) const { return vue->VersEcran(p); }
    void Outil(int id) { frame->Action(id)->trigger(); }
    void Survole(TPoint p) { QTest::mouseMove(vue->viewport(), Ecran(p)); }
    void Clic(TPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        Survole(p);
        QTest::mouseClick(vue->viewport(), b, Qt::NoModifier, Ecran(p));
    }
    void Presse(TPoint p)
    {
        Survole(p);
        QTest::mousePress(vue->viewport(), Qt::LeftButton, Qt::NoModifier, Ecran(p));
    }
    void Relache(TPoint p) { QTest::mouseRelease(vue->viewport(), Qt::LeftButton, Qt::NoModifier, Ecran(p)); }
    void Cree(short type, TPoint p)
    {
        Outil(cmd::OUTIL_PREMIER + type);
        Clic(p);
    }
    void Echap() { QTest::keyClick(vue, Qt::Key_Escape); }

    QString Etat() const { return frame->TexteGeste()->text(); }
    Qt::CursorShape Curseur() const { return vue->viewport()->cursor().shape(); }
    // Pixels of the hint colour within `rayon` device pixels of a diagram point.
    int PixelsIndice(TPoint p, int rayon = 8) const
    {
        const QImage image = vue->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint c = Ecran(p);
        int n = 0;
        for (int y = c.y() - rayon; y <= c.y() + rayon; ++y)
            for (int x = c.x() - rayon; x <= c.x() + rayon; ++x)
                if (image.rect().contains(x, y) && image.pixelColor(x, y) == veldraWindowView::CouleurIndice())
                    ++n;
        return n;
    }

    std::vector<TPoint> Ancres() const
    {
        std::vector<TPoint> a;
        for (const auto& e : g->Symboles())
            a.push_back(e->LAncre());
        return a;
    }

    // An initial step (40..74) and an OR divergence below it (74..77)
    // whose first branch (a transition at 77, a step) is already there.
    const SGrafcet* DivergenceOu()
    {
        Cree(ETAPE_INITIALE, {100, 40});
        Cree(DIV_OU, {100, 70});
        Cree(ETAPE, {100, 76}); // on the bar: its first branch at once
        const SGrafcet* barre = Premier(*g, DIV_OU);
        EXPECT_NE(barre, nullptr);
        EXPECT_EQ(barre ? barre->LNbLiaison() : 0, 1);
        return barre;
    }

    QTemporaryDir dossier;
    FauxInterlocuteur utilisateur;
    std::unique_ptr<veldraApp> app;
    veldraFrame* frame = nullptr;
    veldraWindowView* vue = nullptr;
    Grafcet* g = nullptr;
};

// Over a divergence bar with branches, every creation tool says how to add
// one, highlights the bar and shows the horizontal resize cursor; the drag
// past the bar's end then adds the branch, with what that bar's branches
// start with when the tool cannot (an OR divergence tool below an OR bar
// used to lengthen the bar over nothing).
TEST_F(Gestes, DivergenceBarShowsHowToAddABranch)
{
    const SGrafcet* barre = DivergenceOu();
    ASSERT_NE(barre, nullptr);
    const TRect r = barre->LRect(); // (100, 74) to (140, 77)
    struct Cas {
        short outil;
        short premier; // the new branch's first element
    } const cas[] = {{DIV_OU, TRANSITION}, {ETAPE, TRANSITION}, {CONV_ET, TRANSITION}, {TRANSITION, TRANSITION}};
    int x = 200;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.outil);
        Outil(cmd::OUTIL_PREMIER + c.outil);
        Survole({400, 300}); // empty ground: a new chain starts there
        EXPECT_TRUE(Etat().startsWith(QString::fromUtf8("Cliquer pour placer "))) << Etat().toStdString();
        EXPECT_EQ(Curseur(), Qt::CrossCursor);
        EXPECT_EQ(PixelsIndice({r.right, r.bottom}), 0);

        Survole({120, 76});
        EXPECT_EQ(Etat(), QString::fromUtf8(GLISSER_BRANCHE));
        EXPECT_EQ(Curseur(), Qt::SizeHorCursor);
        EXPECT_GT(PixelsIndice({r.right, r.bottom}), 10); // the bar's end, highlighted
        ASSERT_FALSE(vue->IndiceCourant().surlignes.empty());
        EXPECT_EQ(vue->IndiceCourant().surlignes[0].left, r.left);

        const auto avant = g->Symboles().size();
        vue->Document().SetDirty(false);
        Presse({120, 76});
        EXPECT_FALSE(vue->Document().IsDirty()); // the press only starts the drag
        Survole({130, 120});                     // over the bar's own span: nothing yet
        EXPECT_EQ(Etat(), QString::fromUtf8(GLISSER_BRANCHE));
        Survole({x, 120});
        EXPECT_TRUE(Etat().startsWith(QString::fromUtf8("Relâcher pour ajouter ici une branche à la divergence en OU")))
            << Etat().toStdString();
        EXPECT_EQ(vue->IndiceCourant().point, TPoint(x, r.bottom));
        Relache({x, 120});
        ASSERT_GT(g->Symboles().size(), avant);
        EXPECT_EQ(g->Symboles()[avant]->LType(), c.premier);
        EXPECT_EQ(g->Symboles()[avant]->LAncre(), TPoint(x, r.bottom));
        EXPECT_EQ(barre->LRect().right, x);
        EXPECT_TRUE(vue->Document().IsDirty());
        x += 60;
    }
    EXPECT_EQ(barre->LNbLiaison(), 5);
}

// The first branch of a bar is added by a click on it. With a tool that
// cannot follow the bar (an OR divergence below an OR bar), the branch
// starts with a transition, as the hint says, rather than lengthening the
// bar over nothing.
TEST_F(Gestes, FirstBranchOfABarWithABarTool)
{
    Cree(ETAPE_INITIALE, {100, 40});
    Cree(DIV_OU, {100, 70}); // the bar, 74..77, no branch yet
    const SGrafcet* barre = Premier(*g, DIV_OU);
    ASSERT_NE(barre, nullptr);
    ASSERT_EQ(barre->LNbLiaison(), 0);
    Survole({120, 76});
    EXPECT_EQ(Etat(), QString::fromUtf8("Cliquer pour commencer la première branche de la divergence en OU : "
                                        "une transition"));
    EXPECT_EQ(vue->IndiceCourant().point, TPoint(100, 77));
    EXPECT_EQ(vue->IndiceCourant().surlignes.size(), 1u);
    const auto avant = g->Symboles().size();
    Clic({120, 76});
    ASSERT_EQ(g->Symboles().size(), avant + 1);
    EXPECT_EQ(g->Symboles()[avant]->LType(), TRANSITION);
    EXPECT_EQ(g->Symboles()[avant]->LAncre(), TPoint(100, 77));
    EXPECT_EQ(barre->LNbLiaison(), 1);
    EXPECT_EQ(barre->LRect().right, 140);
}

// The marker shows, before the click, the point where the click puts the
// new element: the click then places it exactly there. Each case is a tool
// and a point on the same chart: initial step 1 (40..74), transition
// (74..86), step 2 (86..120), transition (120..132).
TEST_F(Gestes, InsertionMarkerIsWhereTheClickPutsTheNewElement)
{
    struct Cas {
        short outil;
        TPoint souris;
        TPoint nouveau; // the first element the click adds
        const char* texte;
    } const cas[] = {
        {ETAPE, {100, 121}, {100, 132},
         "Cliquer pour ajouter une étape en fin de chaîne, sous la transition qui suit l'étape 2"},
        {ETAPE, {100, 84}, {100, 86}, "Cliquer pour insérer une étape sous la transition qui suit l'étape initiale 1"},
        {TRANSITION, {100, 100}, {100, 120}, "Cliquer pour insérer une transition sous l'étape 2"},
        {DIV_ET, {100, 118}, {100, 120}, "Cliquer pour insérer une transition et une divergence en ET sous l'étape 2"},
        {CONV_OU, {100, 131}, {100, 132},
         "Cliquer pour ajouter une convergence en OU en fin de chaîne, sous la transition qui suit l'étape 2"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        frame->Commande(cmd::TOUT_EFFACER);
        Cree(ETAPE_INITIALE, {100, 40});
        Cree(ETAPE, {100, 70});
        Cree(TRANSITION, {100, 115});
        Outil(cmd::OUTIL_PREMIER + c.outil);
        Survole(c.souris);
        EXPECT_EQ(Etat(), QString::fromUtf8(c.texte));
        EXPECT_EQ(Curseur(), Qt::CrossCursor);
        ASSERT_TRUE(vue->IndiceCourant().marque);
        const TPoint marque = vue->IndiceCourant().point;
        EXPECT_EQ(marque, c.nouveau);
        EXPECT_GT(PixelsIndice(marque), 20); // painted there
        const auto avant = g->Symboles().size();
        Clic(c.souris);
        ASSERT_GT(g->Symboles().size(), avant);
        EXPECT_EQ(g->Symboles()[avant]->LAncre(), marque);
    }
}

// Where a click adds nothing, the tool's own hint and the normal cursor.
TEST_F(Gestes, NoGestureShowsTheToolsHint)
{
    Cree(ETAPE_INITIALE, {100, 40});
    Cree(ETAPE, {100, 70});       // step 2 at 86..120
    Cree(TRANSITION, {100, 115}); // and its transition
    vue->Document().SetDirty(false);
    const std::string avant = Octets(*g);
    struct Cas {
        int outil;
        TPoint souris;
    } const cas[] = {
        {cmd::OUTIL_PREMIER + ETAPE, {100, 100}},    // a step inserted below a step
        {cmd::OUTIL_PREMIER + MACRO_E, {100, 100}},  // an entry step inside a chain
        {cmd::MODE_SELECTION, {100, 100}},           // nothing selected
        {cmd::MODE_LIAISON, {100, 100}},             // no convergence there
        {cmd::MODE_EFFACEMENT, {400, 300}},          // nothing to delete
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.outil);
        Outil(c.outil);
        Survole({100, 60});
        Survole(c.souris);
        EXPECT_EQ(Etat(), frame->Action(c.outil)->statusTip());
        EXPECT_FALSE(Etat().isEmpty());
        EXPECT_EQ(Curseur(), Qt::ArrowCursor);
        EXPECT_FALSE(vue->IndiceCourant().marque);
        Clic(c.souris);
        EXPECT_EQ(Octets(*g), avant);
        EXPECT_FALSE(vue->Document().IsDirty());
    }
}

// Deletion and text editing name the element a click would act on.
TEST_F(Gestes, DeletionAndTextModesNameTheElementUnderTheMouse)
{
    Cree(ETAPE_INITIALE, {100, 40});
    Cree(ETAPE, {100, 70});       // transition 74..86, step 2 at 86..120
    Cree(TRANSITION, {100, 115}); // transition 120..132
    struct Cas {
        int mode;
        TPoint souris;
        const char* texte;
        Qt::CursorShape curseur;
    } const cas[] = {
        {cmd::MODE_EFFACEMENT, {100, 100}, "Cliquer pour effacer l'étape 2 et son bloc d'actions",
         Qt::PointingHandCursor},
        {cmd::MODE_EFFACEMENT, {100, 125}, "Cliquer pour effacer la transition qui suit l'étape 2",
         Qt::PointingHandCursor},
        {cmd::MODE_TEXTE, {100, 100}, "Cliquer pour changer le numéro de l'étape 2", Qt::PointingHandCursor},
        {cmd::MODE_TEXTE, {100, 80}, "Cliquer pour écrire la réceptivité de la transition qui suit l'étape initiale 1",
         Qt::PointingHandCursor},
        {cmd::MODE_TEXTE, {400, 300}, "Cliquer pour écrire un commentaire ici", Qt::IBeamCursor},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        Outil(c.mode);
        Survole(c.souris);
        EXPECT_EQ(Etat(), QString::fromUtf8(c.texte));
        EXPECT_EQ(Curseur(), c.curseur);
    }
    // Leaving the view gives the status bar back to the tool's hint.
    QEvent sortie(QEvent::Leave);
    QApplication::sendEvent(vue->viewport(), &sortie);
    EXPECT_EQ(Etat(), frame->Action(cmd::MODE_TEXTE)->statusTip());
    EXPECT_EQ(Curseur(), Qt::ArrowCursor);
}

// The trash takes a step with its action block, whichever of the two is
// clicked: the hint names both and highlights both, and the click deletes
// exactly what was highlighted. The block selected alone with the arrow
// goes with its step too when Del deletes the selection.
TEST_F(Gestes, TheTrashNamesAndHighlightsAStepWithItsActionBlock)
{
    const auto Rects = [](std::vector<TRect> r) {
        std::vector<std::array<int, 4>> t;
        for (const TRect& x : r)
            t.push_back({x.left, x.top, x.right, x.bottom});
        std::sort(t.begin(), t.end());
        return t;
    };
    const auto Effaces = [&] {
        std::vector<TRect> r;
        for (const auto& e : g->Effaces())
            r.push_back(e->LRect());
        return Rects(r);
    };
    struct Cas {
        const char* nom;
        TPoint souris;
        bool fleche; // selected with the arrow, then Del
    } const cas[] = {
        {"trash on the step's box", {100, 100}, false},
        {"trash on the block", {130, 100}, false},
        {"arrow around the block's anchor, then Del", {112, 94}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        frame->Commande(cmd::TOUT_EFFACER);
        Cree(ETAPE_INITIALE, {100, 40});
        Cree(ETAPE, {100, 70});       // step 2 at 86..120, its block at (114, 96)
        Cree(TRANSITION, {100, 115}); // transition 120..132
        const SGrafcet* etape = g->LSymb(TPoint(100, 100));
        const SGrafcet* bloc = g->LSymb(TPoint(130, 100));
        ASSERT_TRUE(etape && bloc && bloc->LType() == ACTION);
        const auto attendus = Rects({etape->LRect(), bloc->LRect()});
        if (c.fleche) {
            Outil(cmd::MODE_SELECTION);
            Presse(c.souris);
            Survole({c.souris.x + 6, c.souris.y + 6});
            Relache({c.souris.x + 6, c.souris.y + 6});
            frame->Commande(cmd::EFFACER);
        } else {
            Outil(cmd::MODE_EFFACEMENT);
            Survole(c.souris);
            EXPECT_EQ(Etat(), QString::fromUtf8("Cliquer pour effacer l'étape 2 et son bloc d'actions"));
            EXPECT_EQ(Rects(vue->IndiceCourant().surlignes), attendus);
            EXPECT_GT(PixelsIndice({90, 100}, 3), 0);  // the step's box, left edge
            EXPECT_GT(PixelsIndice({149, 106}, 3), 0); // the block, right edge
            Clic(c.souris);
        }
        EXPECT_EQ(Effaces(), attendus);
        EXPECT_EQ(g->LSymb(TPoint(100, 100)), nullptr);
    }
}

// The outline of a move shows where the release puts the selection, and
// the release puts it exactly there: by the drag itself on empty ground or
// over the selection's own elements (which move with it), caught by the
// attach point of a chain end that stays.
TEST_F(Gestes, AMoveLandsWhereItsOutlineWasShown)
{
    struct Cas {
        const char* nom;
        TPoint de, a; // the selection's rectangle
        TPoint presse, relache;
        TPoint decalage; // what moves, and where the outline stands
    } const cas[] = {
        // The whole chart, pressed on step 2 and dragged over its own
        // action block: 100 px right and 10 px down at zoom 2.
        {"whole chart over its own block", {60, 20}, {200, 140}, {100, 100}, {150, 105}, {50, 5}},
        {"whole chart onto empty ground", {60, 20}, {200, 140}, {100, 100}, {120, 400}, {20, 300}},
        // Step 2, its block and the transition under it, released near the
        // end of the other chart: step 2 is hung under its transition.
        {"a part hung at a chain end", {80, 84}, {160, 125}, {100, 100}, {300, 92}, {200, 0}},
        {"the same part, pressed on its block", {80, 84}, {160, 125}, {130, 100}, {300, 92}, {200, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        frame->Commande(cmd::TOUT_EFFACER);
        Cree(ETAPE_INITIALE, {100, 40});
        Cree(ETAPE, {100, 70});          // transition 74..86, step 2 86..120
        Cree(TRANSITION, {100, 115});    // transition 120..132
        Cree(ETAPE_INITIALE, {300, 40}); // another chart, ending with a
        Cree(TRANSITION, {300, 70});     // transition 74..86
        vue->Document().SetDirty(false);
        Outil(cmd::MODE_SELECTION);
        Presse(c.de);
        Survole(c.a);
        Relache(c.a);
        ASSERT_NE(vue->Cadre(), nullptr);
        const TRect cadre = vue->Cadre()->Cadre();
        std::vector<bool> pris;
        const auto avant = Ancres();
        for (const auto& e : g->Symboles())
            pris.push_back(e->LitModif() == 3);

        Presse(c.presse);
        Survole(c.relache);
        ASSERT_EQ(vue->SuiviBande(), edition::Suivi::DEPLACEMENT);
        EXPECT_EQ(Etat(),
                  QString::fromUtf8("Relâcher pour déplacer la sélection ici (Échap ou clic droit pour annuler)"));
        {
            // The outline as the view paints it: the frame, moved.
            Select& b = *vue->Bande();
            DepDC dc;
            b.Draw(dc, b.Origin, b.Current, b.Corner, vue->LZoom(), static_cast<short>(vue->Decalage().x()),
                   static_cast<short>(vue->Decalage().y()));
            const QPoint h = Ecran(TPoint(cadre.left + c.decalage.x, cadre.top + c.decalage.y));
            const QPoint d = Ecran(TPoint(cadre.right + c.decalage.x, cadre.bottom + c.decalage.y));
            const std::string contour = "rect " + std::to_string(h.x()) + " " + std::to_string(h.y()) + " "
                                        + std::to_string(d.x()) + " " + std::to_string(d.y());
            EXPECT_EQ(dc.Lignes().back(), contour);
        }
        Relache(c.relache);
        const auto apres = Ancres();
        ASSERT_EQ(apres.size(), avant.size());
        for (std::size_t i = 0; i < avant.size(); ++i) {
            const TPoint d = pris[i] ? c.decalage : TPoint(0, 0);
            EXPECT_EQ(apres[i], TPoint(avant[i].x + d.x, avant[i].y + d.y)) << i;
        }
        EXPECT_TRUE(vue->Document().IsDirty());
    }
}

// A move onto a taken place or out of the drawing area is refused: the
// status bar says why while dragging and after the release, and nothing
// moves. The next press gives the status bar back to the tool.
TEST_F(Gestes, ARefusedMoveSaysWhy)
{
    Cree(ETAPE_INITIALE, {100, 40});
    Cree(ETAPE, {100, 70}); // step 2 at 86..120
    Cree(ETAPE_INITIALE, {300, 40});
    vue->Document().SetDirty(false);
    const std::string avant = Octets(*g);
    struct Cas {
        const char* nom;
        TPoint relache;
        const char* raison;
    } const cas[] = {
        // Over the other chart's action block, too far from any element
        // for an attach point to catch it.
        {"onto the other chart", {270, 55}, "la sélection recouvrirait d'autres éléments du grafcet"},
        {"left of the drawing area", {-50, 100}, "la sélection sortirait de la zone de dessin"},
    };
    Outil(cmd::MODE_SELECTION);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Presse({80, 84});
        Survole({160, 125});
        Relache({160, 125}); // step 2 and its block
        ASSERT_NE(vue->Cadre(), nullptr);
        Presse({100, 100});
        Survole(c.relache);
        const QString raison = QString::fromUtf8(c.raison);
        EXPECT_EQ(Etat(), QString::fromUtf8("Impossible de déplacer la sélection ici : %1 (Échap ou clic droit pour "
                                            "annuler)")
                              .arg(raison));
        EXPECT_EQ(Curseur(), Qt::ForbiddenCursor);
        Relache(c.relache);
        EXPECT_EQ(Etat(), QString::fromUtf8("Déplacement refusé : %1. Rien n'a bougé.").arg(raison));
        Survole({250, 250});
        EXPECT_EQ(Etat(), QString::fromUtf8("Déplacement refusé : %1. Rien n'a bougé.").arg(raison));
        EXPECT_EQ(Octets(*g), avant);
        EXPECT_FALSE(vue->Document().IsDirty());
        EXPECT_EQ(vue->Cadre(), nullptr);
        for (const auto& s : g->Symboles())
            EXPECT_EQ(s->LitModif(), 0);
        Clic({250, 250});
        EXPECT_EQ(Etat(), frame->Action(cmd::MODE_SELECTION)->statusTip());
    }
}

// The return link: its band from the first click on, the status naming each
// next click, and Escape giving it up with the chart as it was.
TEST_F(Gestes, ReturnLinkNamesItsNextClickAndEscapeGivesItUp)
{
    Cree(ETAPE_INITIALE, {100, 40});
    Cree(ETAPE, {100, 70});
    Cree(TRANSITION, {100, 115}); // transition 120..132
    vue->Document().SetDirty(false);
    const std::string avant = Octets(*g);
    Outil(cmd::OUTIL_PREMIER + RETOUR);
    Survole({100, 131});
    EXPECT_EQ(Etat(), QString::fromUtf8("Renvoi, 1er clic : cliquer pour faire partir le renvoi sous la transition "
                                        "qui suit l'étape 2"));
    EXPECT_EQ(vue->IndiceCourant().point, TPoint(100, 132));

    Clic({100, 131});
    ASSERT_EQ(vue->NombreClics(), 1);
    EXPECT_TRUE(Etat().startsWith(QString::fromUtf8("Renvoi, 2e clic : cliquer là où le renvoi doit remonter")));
    Survole({60, 90});
    ASSERT_NE(vue->Bande(), nullptr);
    EXPECT_NE(vue->SuiviBande(), edition::Suivi::AUCUN);
    {
        // The band runs from the link's start left to the mouse's column, then up.
        DepDC dc;
        vue->Bande()->Draw(dc, vue->Bande()->Origin, vue->Bande()->Current, vue->Bande()->Corner, vue->LZoom(), 0, 0);
        EXPECT_EQ(dc.Lignes(), (std::vector<std::string>{"ligne 200 264 120 264", "ligne 120 264 120 180"}));
        const QImage image = vue->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int marques = 0;
        for (int x = 124; x < 196; ++x)
            marques += image.pixelColor(Ecran({0, 0}).x() + x, Ecran({0, 0}).y() + 264) != QColor(Qt::white);
        EXPECT_GT(marques, 10);
    }
    Clic({60, 90});
    ASSERT_EQ(vue->NombreClics(), 2);
    Survole({300, 300});
    EXPECT_EQ(Etat(), QString::fromUtf8("Renvoi, 3e clic : cliquer sur l'étape d'arrivée du renvoi "
                                        "(ailleurs, le renvoi est abandonné)"));
    Survole({100, 50});
    EXPECT_EQ(Etat(), QString::fromUtf8("Renvoi, 3e clic : cliquer pour terminer le renvoi sur l'étape initiale 1"));
    EXPECT_EQ(Curseur(), Qt::PointingHandCursor);
    EXPECT_GT(PixelsIndice({90, 40}, 4), 0); // the step's box, highlighted

    Echap();
    EXPECT_EQ(vue->NombreClics(), 0);
    EXPECT_EQ(vue->Bande(), nullptr);
    EXPECT_EQ(Octets(*g), avant);
    EXPECT_FALSE(vue->Document().IsDirty());
    // The next click starts a new link rather than ending the old one.
    Survole({100, 131});
    EXPECT_TRUE(Etat().startsWith(QString::fromUtf8("Renvoi, 1er clic")));
    Clic({100, 50});
    EXPECT_EQ(g->LNbSymb(RETOUR), 0);
}

// Escape during a drag gives it up as the right button does: the release
// that follows changes nothing and the document stays unmodified.
TEST_F(Gestes, EscapeGivesUpABranchDragAndAMoveDrag)
{
    DivergenceOu();
    Cree(ETAPE_INITIALE, {300, 40});
    vue->Document().SetDirty(false);
    const std::string avant = Octets(*g);

    Outil(cmd::OUTIL_PREMIER + ETAPE);
    Presse({120, 76});
    Survole({200, 120});
    ASSERT_NE(vue->Bande(), nullptr);
    Echap();
    EXPECT_EQ(vue->Bande(), nullptr);
    Relache({200, 120});
    EXPECT_EQ(Octets(*g), avant);
    EXPECT_FALSE(vue->Document().IsDirty());

    Outil(cmd::MODE_SELECTION);
    Presse({280, 30});
    Survole({330, 90});
    Relache({330, 90}); // the second chart selected
    ASSERT_NE(vue->Cadre(), nullptr);
    Survole({300, 50});
    EXPECT_EQ(Etat(), QString::fromUtf8("Glisser pour déplacer la sélection"));
    EXPECT_EQ(Curseur(), Qt::SizeAllCursor);
    Presse({300, 50});
    Survole({400, 200});
    ASSERT_EQ(vue->SuiviBande(), edition::Suivi::DEPLACEMENT);
    EXPECT_TRUE(Etat().startsWith(QString::fromUtf8("Relâcher pour déplacer la sélection ici")));
    Echap();
    EXPECT_EQ(vue->Bande(), nullptr);
    EXPECT_EQ(vue->Cadre(), nullptr); // as with the right button
    Relache({400, 200});
    EXPECT_EQ(Octets(*g), avant);
    for (const auto& s : g->Symboles())
        EXPECT_EQ(s->LitModif(), 0);
    EXPECT_FALSE(vue->Document().IsDirty());
    EXPECT_EQ(Etat(), frame->Action(cmd::MODE_SELECTION)->statusTip());
}

// Linking: the convergence bar says the drag starts there; during the drag,
// the end of a branch that would be joined is named and highlighted.
TEST_F(Gestes, LinkingNamesTheConvergenceAndTheBranchEnd)
{
    DivergenceOu();
    Outil(cmd::OUTIL_PREMIER + ETAPE);
    Presse({120, 76});
    Survole({170, 90});
    Relache({170, 90}); // a second branch at x = 170: transition 77..89, step 89..123
    Cree(CONV_OU, {100, 130}); // closes the first branch: transition, then the bar
    const SGrafcet* conv = Premier(*g, CONV_OU);
    ASSERT_NE(conv, nullptr);
    ASSERT_EQ(conv->LNbLiaison(), 1);
    const TPoint surBarre(conv->LX() + 20, conv->LY() + 3);

    Outil(cmd::MODE_LIAISON);
    Survole(surBarre);
    EXPECT_EQ(Etat(), QString::fromUtf8("Glisser depuis la convergence en OU jusqu'à l'extrémité de la branche à relier"));
    EXPECT_EQ(Curseur(), Qt::PointingHandCursor);
    EXPECT_GT(PixelsIndice({conv->LRect().right, conv->LY()}), 0);

    Presse(surBarre);
    Survole({300, 300});
    EXPECT_EQ(Etat(), QString::fromUtf8("Relâcher sur l'extrémité de la branche à relier à la convergence en OU"));
    Survole({170, 122});
    EXPECT_EQ(Etat(), QString::fromUtf8("Relâcher pour relier la branche qui finit par l'étape 3 à la convergence en OU"));
    EXPECT_EQ(vue->IndiceCourant().surlignes.size(), 2u);
    Relache({170, 122});
    EXPECT_EQ(conv->LNbLiaison(), 2);
}

// A link whose bar would pass over another chain is refused, and the hint
// says so before the release: the bar would take that chain for one of its
// branches.
TEST_F(Gestes, LinkingAcrossAnotherChainIsRefusedAndSaid)
{
    DivergenceOu();
    Outil(cmd::OUTIL_PREMIER + ETAPE);
    for (int x : {170, 240}) {
        Presse({120, 76});
        Survole({x, 90});
        Relache({x, 90}); // branches at 170 and 240: transition 77..89, step 89..123
    }
    Cree(CONV_OU, {100, 130}); // closes the first branch: transition, then the bar
    const SGrafcet* conv = Premier(*g, CONV_OU);
    ASSERT_NE(conv, nullptr);
    // The middle branch goes on past the bar's row: its transition ends on
    // that row and a step follows it.
    Cree(TRANSITION, {170, 123});
    Cree(ETAPE, {170, conv->LY()});
    ASSERT_EQ(g->LType(TPoint(170, conv->LY() + 10)), ETAPE);
    const std::string avant = Octets(*g);
    const short liens = conv->LNbLiaison();

    Outil(cmd::MODE_LIAISON);
    const TPoint surBarre(conv->LX() + 20, conv->LY() + 3);
    Presse(surBarre);
    Survole({240, 122});
    EXPECT_EQ(Etat(), QString::fromUtf8("Impossible de relier cette branche : la barre passerait sur une autre chaîne"));
    Relache({240, 122});
    EXPECT_EQ(conv->LNbLiaison(), liens);
    EXPECT_EQ(Octets(*g), avant);
}

} // namespace
