// The diagram view: coordinates, zoom commands, painting, the clipboard
// picture, the rubber bands and the selection frame.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FauxInterlocuteur.h"
#include "Grafcet.h"
#include "doc/TGrafDoc.h"
#include "elements/Textes.h"
#include "dessin/CadreSelection.h"
#include "dessin/Select.h"
#include "impression/ServicesImpression.h"
#include "dessin/SurfaceQt.h"
#include "vue/veldraWindowView.h"

namespace {

// The tests that open this file rely on its contents: eleven elements, with step 2 anchored at
// (100, 86).
const std::string ALLER_RETOUR = std::string(VELDRA_EXEMPLES) + "/aller-retour.gra";

// In aller-retour.gra, step 2 is anchored at (100, 86): its box runs from
// (90, 96) to (110, 116) and its number sits in the middle of the box.
const TPoint DANS_BOITE(93, 112);
// This point lies on the box's left edge, x = 90, so its pixel shows the outline. DANS_BOITE sits
// 7 units right of it and away from the box's centre (100, 106), so it shows the fill and not the
// number.
const TPoint BORD_BOITE(90, 112);
// The expected fill of a step box, compared channel by channel, so any other shade fails.
const QColor CYAN(128, 255, 255);

// Every channel must be below 100, which accepts the grey pixels of a smoothed outline as well as
// pure black.
bool Sombre(QColor c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; }

QColor Pixel(const QImage& image, QPoint p) { return image.pixelColor(p); }

// Only the viewport is grabbed, so the scroll bars stay out of the picture. The conversion to
// RGB32 gives every capture one format for pixel and whole-image comparisons.
QImage Capture(veldraWindowView& vue)
{
    return vue.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A view over its document, shown at a fixed size.
struct Vue {
    // The path is set before the view is built, because the view reads the file at that path when
    // it is constructed. The view is resized and shown so that its viewport has a real size for
    // grabs and scroll ranges.
    explicit Vue(const std::string& chemin = "", short zoom = 2)
    {
        if (!chemin.empty())
            doc.SetDocPath(chemin);
        vue = std::make_unique<veldraWindowView>(doc, zoom);
        vue->resize(700, 500);
        vue->show();
    }
    // doc is declared before vue, so it is constructed first and destroyed last; the view is built
    // over doc and is never left without it.
    TGrafDoc doc{nullptr};
    std::unique_ptr<veldraWindowView> vue;
};

// Scroll bar values are in steps of 10 pixels: positions (3, 4) give Decalage (30, 40).
void Defile(veldraWindowView& vue, int h, int v)
{
    vue.horizontalScrollBar()->setValue(h);
    vue.verticalScrollBar()->setValue(v);
}

} // namespace

// ---- coordinates ----

TEST(CoordonneesVue, DiagramPointsMapToTheDeviceAndBack)
{
    // The screen point is diagramme * zoom minus the scroll times 10. For example, at zoom 2
    // scrolled (2, 1), (30, 40) gives (60 - 20, 80 - 10) = (40, 70). At zoom 3 scrolled (100,
    // 100), the origin gives (-1000, -1000).
    struct Cas {
        short zoom;
        int h, v;         // scroll positions, in units of 10 pixels
        TPoint diagramme;
        QPoint ecran;
    };
    const Cas cas[] = {
        {2, 0, 0, {30, 40}, {60, 80}},
        {2, 2, 1, {30, 40}, {40, 70}},
        {1, 0, 0, {30, 40}, {30, 40}},
        {3, 10, 0, {30, 40}, {-10, 120}},
        {3, 100, 100, {0, 0}, {-1000, -1000}},
    };
    Vue v;
    // One view serves every case, so each case sets both the zoom and the scroll and does not
    // depend on the case before it.
    for (const Cas& c : cas) {
        // The zoom commands are consecutive ids, so zoom n is ZOOM1 + n - 1.
        ASSERT_TRUE(v.vue->Execute(cmd::ZOOM1 + c.zoom - 1));
        Defile(*v.vue, c.h, c.v);
        EXPECT_EQ(v.vue->Decalage(), QPoint(c.h * 10, c.v * 10));
        EXPECT_EQ(v.vue->VersEcran(c.diagramme), c.ecran) << "zoom " << c.zoom;
        EXPECT_EQ(v.vue->VersDiagramme(c.ecran), c.diagramme) << "zoom " << c.zoom;
    }
}

TEST(CoordonneesVue, DevicePointsTruncateTowardsZero)
{
    // VersDiagramme divides (screen + scroll * 10) by the zoom with C++ integer division, which
    // truncates toward zero. For example, at zoom 3, -4 / 3 is -1 and -2 / 3 is 0, and (41 + 20) /
    // 2 = 30 at zoom 2.
    struct Cas {
        short zoom;
        int h, v;
        QPoint ecran;
        TPoint diagramme;
    };
    const Cas cas[] = {
        {2, 0, 0, {61, 81}, {30, 40}},
        {3, 0, 0, {5, 8}, {1, 2}},
        {3, 0, 0, {-4, -2}, {-1, 0}},   // floor would give (-2, -1)
        {3, 1, 0, {-11, 0}, {0, 0}},    // (-11 + 10) / 3 is 0, not -1
        {2, 2, 1, {41, 71}, {30, 40}},
    };
    Vue v;
    for (const Cas& c : cas) {
        ASSERT_TRUE(v.vue->Execute(cmd::ZOOM1 + c.zoom - 1));
        Defile(*v.vue, c.h, c.v);
        EXPECT_EQ(v.vue->VersDiagramme(c.ecran), c.diagramme)
            << "zoom " << c.zoom << " at " << c.ecran.x() << "," << c.ecran.y();
    }
}

// ---- construction and zoom ----

TEST(ConstructionVue, ZoomComesFromTheButtonAndStaysInRange)
{
    // Each pair is (asked, obtained). A zoom below 1 becomes 1 and a zoom above 3 becomes 3, so 0
    // and -4 give 1 and 7 gives 3.
    const std::pair<short, short> cas[] = {{1, 1}, {2, 2}, {3, 3}, {0, 1}, {-4, 1}, {7, 3}};
    for (auto [demande, obtenu] : cas) {
        // Each case gets a fresh document and a view that is never shown; the zoom is read
        // straight after construction.
        TGrafDoc doc(nullptr);
        veldraWindowView vue(doc, demande);
        EXPECT_EQ(vue.LZoom(), obtenu) << "asked " << demande;
    }
}

// Mode 1 follows a successful read of a diagram file. A new, missing or directory path leaves mode
// 0 and an empty chart.
TEST(ConstructionVue, ModeAndToolDependOnTheFileAtTheDocumentPath)
{
    Vue ouvert(ALLER_RETOUR);
    EXPECT_EQ(ouvert.vue->LMode(), 1);
    EXPECT_EQ(ouvert.vue->LTool(), 0);
    EXPECT_STREQ(ouvert.vue->GetViewName(), "GRAFCET");
    // The set-up read the file once.
    ASSERT_NE(ouvert.doc.PGraf(), nullptr);
    // This count ties the test to the example file: it holds eleven elements.
    EXPECT_EQ(ouvert.doc.PGraf()->Symboles().size(), 11u);

    Vue nouveau;
    EXPECT_EQ(nouveau.vue->LMode(), 0);
    EXPECT_EQ(nouveau.vue->LTool(), 0);
    EXPECT_TRUE(nouveau.doc.PGraf()->Symboles().empty());

    Vue absent("/nonexistent/veldra/none.gra");
    EXPECT_EQ(absent.vue->LMode(), 0);
    EXPECT_TRUE(absent.doc.PGraf()->Symboles().empty());

    // A directory is not a diagram file.
    Vue dossier(VELDRA_EXEMPLES);
    EXPECT_EQ(dossier.vue->LMode(), 0);
}

// The scroll is set once before any zoom, so the final check proves that changing the zoom keeps
// the scroll positions.
TEST(CommandesZoom, EachFactorIsCheckedAloneAndTheScrollerStays)
{
    Vue v;
    Defile(*v.vue, 3, 4);
    QSignalSpy texte(v.vue.get(), &veldraWindowView::ZoomAffiche);
    for (int facteur = 1; facteur <= 3; ++facteur) {
        ASSERT_TRUE(v.vue->Execute(cmd::ZOOM1 + facteur - 1));
        EXPECT_EQ(v.vue->LZoom(), facteur);
        // The spy gathers one ZoomAffiche signal per zoom command, so after the n-th command it
        // holds n signals.
        ASSERT_EQ(texte.count(), facteur);
        EXPECT_EQ(texte.last().at(0).toString(), QString("Zoom %1").arg(facteur));
        // All three zoom commands stay enabled; only the current one is checked.
        for (int autre = 1; autre <= 3; ++autre) {
            EtatCommande etat;
            ASSERT_TRUE(v.vue->Etat(cmd::ZOOM1 + autre - 1, etat));
            EXPECT_TRUE(etat.actif);
            EXPECT_EQ(etat.coche, autre == facteur) << "zoom " << facteur << ", command " << autre;
        }
        // A minimum of 0 and a single step of 1 mean that one arrow click moves the view by 10
        // pixels.
        for (QScrollBar* barre : {v.vue->horizontalScrollBar(), v.vue->verticalScrollBar()}) {
            EXPECT_EQ(barre->minimum(), 0);
            EXPECT_EQ(barre->singleStep(), 1);
        }
        EXPECT_EQ(v.vue->Decalage(), QPoint(30, 40));
    }
}

namespace {

// The diagram point shown at the viewport's bottom-right pixel once both
// scroll bars are at their ends.
TPoint CoinAtteint(veldraWindowView& vue)
{
    // Both bars are moved to their maximum, then the last viewport pixel, at (width - 1, height -
    // 1), is mapped back to diagram units.
    Defile(vue, vue.horizontalScrollBar()->maximum(), vue.verticalScrollBar()->maximum());
    return vue.VersDiagramme(QPoint(vue.viewport()->width() - 1, vue.viewport()->height() - 1));
}

} // namespace

TEST(DefilementVue, TheWholeDrawingAreaIsReachableAtEveryZoom)
{
    // At each zoom, the far corner must be at least the fixed drawing area. It must also overshoot
    // by less than 40 diagram units.
    Vue v(ALLER_RETOUR);
    for (short zoom = 1; zoom <= 3; ++zoom) {
        SCOPED_TRACE(zoom);
        ASSERT_TRUE(v.vue->Execute(cmd::ZOOM1 + zoom - 1));
        const TPoint coin = CoinAtteint(*v.vue);
        EXPECT_GE(coin.x, veldraWindowView::LARGEUR_ZONE);
        EXPECT_GE(coin.y, veldraWindowView::HAUTEUR_ZONE);
        // Not far beyond it: a screen of white at most.
        EXPECT_LT(coin.x, veldraWindowView::LARGEUR_ZONE + 40);
        EXPECT_LT(coin.y, veldraWindowView::HAUTEUR_ZONE + 40);
    }
    // The range follows the window's size too.
    v.vue->resize(400, 300);
    // Events are processed so that the resize reaches the viewport and the scroll ranges are
    // recomputed before they are measured.
    QCoreApplication::processEvents();
    const TPoint petit = CoinAtteint(*v.vue);
    EXPECT_GE(petit.x, veldraWindowView::LARGEUR_ZONE);
    EXPECT_LT(petit.x, veldraWindowView::LARGEUR_ZONE + 40);

    // A chart that already holds an element further out (a file made
    // before) gets its area grown to it: the element can be scrolled to.
    Grafcet* g = v.vue->Document().PGraf();
    ASSERT_NE(g, nullptr);
    // The comment is placed well beyond the fixed area; the view must grow its drawing area to
    // cover it.
    auto* loin = g->Place<CText>(short(2600), short(3100));
    loin->MString("loin");
    // The repaint is where the drawing area is recomputed. The test expects it to cover the text
    // at least 8 units right of and 10 units below its anchor.
    v.vue->Repeint();
    EXPECT_GE(v.vue->ZoneDessin().right, 2600 + 8);
    EXPECT_GE(v.vue->ZoneDessin().bottom, 3100 + 10);
    const TPoint grand = CoinAtteint(*v.vue);
    EXPECT_GE(grand.x, v.vue->ZoneDessin().right);
    EXPECT_GE(grand.y, v.vue->ZoneDessin().bottom);
    const QImage image = Capture(*v.vue);
    const QPoint texte = v.vue->VersEcran(TPoint(2600, 3100));
    bool encre = false;
    // The zoom is still 3 from the loop above. The search therefore covers 72 by 30 pixels from
    // the text's anchor, and one dark pixel is enough.
    for (int dx = 0; dx < 24 * v.vue->LZoom(); ++dx)
        for (int dy = 0; dy < 10 * v.vue->LZoom(); ++dy)
            encre = encre || Sombre(Pixel(image, texte + QPoint(dx, dy)));
    EXPECT_TRUE(encre) << "the far comment shows once scrolled to";
}

namespace {

// The anchors of a chart's elements, in list order.
std::vector<std::pair<int, int>> Ancres(Grafcet& g)
{
    // The anchors are kept in list order, so a comparison catches any element that moved, not just
    // a change in the set.
    std::vector<std::pair<int, int>> ancres;
    for (const auto& s : g.Symboles())
        ancres.emplace_back(s->LX(), s->LY());
    return ancres;
}

// A drag with the left button from one diagram point to another, through
// the viewport's mouse events.
void Glisse(veldraWindowView& vue, TPoint de, TPoint a)
{
    // Both ends are mapped with VersEcran, so a drag is given in diagram units whatever the zoom
    // or scroll.
    QWidget* w = vue.viewport();
    QTest::mousePress(w, Qt::LeftButton, {}, vue.VersEcran(de));
    QTest::mouseMove(w, vue.VersEcran(a));
    QTest::mouseRelease(w, Qt::LeftButton, {}, vue.VersEcran(a));
}

} // namespace

TEST(DefilementVue, AMoveOutOfTheDrawingAreaIsRefused)
{
    // At zoom 1 and this size, the drags up to (800, 650) land within the viewport.
    Vue v(ALLER_RETOUR, 1);
    v.vue->resize(900, 700);
    Grafcet* g = v.vue->Document().PGraf();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(v.vue->LMode(), 1);
    const auto avant = Ancres(*g);
    // Everything selected, then dragged from inside step 2's box (anchored
    // at (100, 86)) by (dx, dy).
    const TPoint prise(100, 100);
    // Each move first selects everything with a rubber band, which must leave a selection frame.
    // It then drags from inside step 2's box by (dx, dy).
    const auto Deplace = [&](int dx, int dy) {
        Glisse(*v.vue, TPoint(1, 1), TPoint(600, 600));
        ASSERT_NE(v.vue->Cadre(), nullptr);
        Glisse(*v.vue, prise, TPoint(prise.x + dx, prise.y + dy));
    };
    // The selection's box (a click on the empty paper then drops it).
    Glisse(*v.vue, TPoint(1, 1), TPoint(600, 600));
    // The box must start right of and below the origin. The left and upward cases then move it 40
    // units past the edge: dx = -b.left() - 40 puts its left side at -40.
    const QRect b = v.vue->Selection().boundingRect();
    ASSERT_GT(b.left(), 0);
    ASSERT_GT(b.top(), 0);
    // A press and release at one empty point drops the selection. Nothing may move.
    Glisse(*v.vue, TPoint(800, 650), TPoint(800, 650));
    ASSERT_EQ(Ancres(*g), avant);

    // Out of the window to the left or above, or beyond the far edges: the
    // elements stay where they were and the document is not changed, as
    // for a move onto a taken place.
    struct Cas {
        const char* nom;
        int dx, dy;
    };
    // QRect's left + width is one past its right side, so droite is the free space between the
    // selection and the area's right edge.
    const int droite = veldraWindowView::LARGEUR_ZONE - (b.left() + b.width());
    const int bas = veldraWindowView::HAUTEUR_ZONE - (b.top() + b.height());
    // (The release points lie far from every element, so that no attach
    // point catches them.)
    for (const Cas& c : {Cas{"left of the area", -b.left() - 40, 0}, Cas{"above the area", 300, -b.top() - 40},
                         Cas{"beyond the right edge", droite + 40, 0}, Cas{"below the bottom edge", 0, bas + 40}}) {
        SCOPED_TRACE(c.nom);
        Deplace(c.dx, c.dy);
        EXPECT_EQ(Ancres(*g), avant);
        // A refused move must leave the document clean, with no frame, no band and no tracking
        // left behind.
        EXPECT_FALSE(v.vue->Document().IsDirty());
        EXPECT_EQ(v.vue->Cadre(), nullptr);
        EXPECT_EQ(v.vue->SuiviBande(), edition::Suivi::AUCUN);
        EXPECT_EQ(v.vue->Bande(), nullptr);
    }
    // Up to the edge, the move is made.
    Deplace(droite - 5, bas - 5);
    ASSERT_EQ(Ancres(*g).size(), avant.size());
    for (std::size_t i = 0; i < avant.size(); ++i) {
        EXPECT_EQ(Ancres(*g)[i].first, avant[i].first + droite - 5) << i;
        EXPECT_EQ(Ancres(*g)[i].second, avant[i].second + bas - 5) << i;
    }
    EXPECT_TRUE(v.vue->Document().IsDirty());
    // And the moved chart can be scrolled to at zoom 3.
    ASSERT_TRUE(v.vue->Execute(cmd::ZOOM3));
    // The chart now reaches close to the area's far edge, and the scroll range must still cover
    // the whole area at the largest zoom.
    EXPECT_GE(CoinAtteint(*v.vue).x, veldraWindowView::LARGEUR_ZONE);
}

TEST(CommandesZoom, OnlyTheViewsOwnCommandsAreHandled)
{
    Vue v;
    EtatCommande etat;
    // Copying is the one non-zoom command the view reports as its own.
    EXPECT_TRUE(v.vue->Etat(cmd::COPIER_VERS, etat));
    EXPECT_TRUE(etat.actif);
    // Other commands, zero and a negative id are refused by both Etat and Execute.
    for (int id : std::initializer_list<int>{cmd::OUVRIR, cmd::SAUVEGARDER, 0, -1}) {
        EtatCommande autre;
        EXPECT_FALSE(v.vue->Etat(id, autre)) << id;
        EXPECT_FALSE(v.vue->Execute(id)) << id;
    }
    // The zoom staying at 2 shows that none of the refused ids acted as a zoom command.
    EXPECT_EQ(v.vue->LZoom(), 2);
}

TEST(ConstructionVue, PrintingAllowsAPageSizedView)
{
    Vue v;
    // This is the screen-time limit, which must come back once printing ends.
    const QSize ecran = v.vue->TailleMaximale();
    int compteur = 0;
    FauxInterlocuteur utilisateurImpression;
    ServicesImpression impression(compteur, utilisateurImpression);
    // The view is given the printing services, built over the same counter that ImpressionEnCours
    // uses below.
    v.vue->SuitImpression(&impression);
    {
        ImpressionEnCours enCours(compteur);
        // While the ImpressionEnCours scope lives, the size limit is lifted to a page-sized 32000
        // by 32000.
        EXPECT_EQ(v.vue->TailleMaximale(), QSize(32000, 32000));
    }
    EXPECT_EQ(v.vue->TailleMaximale(), ecran);
}

// ---- painting ----

TEST(PeintureVue, ElementsArePaintedWhereTheMappingPutsThem)
{
    Vue v(ALLER_RETOUR);
    struct Cas {
        short zoom;
        int h, v;
    };
    // The cases mix zooms and scrolls. Each expected pixel is found through VersEcran, so painting
    // and mapping must agree.
    for (const Cas& c : {Cas{2, 0, 0}, Cas{1, 0, 0}, Cas{3, 2, 1}, Cas{2, 5, 3}}) {
        // The result is not checked here; every zoom id used is valid.
        v.vue->Execute(cmd::ZOOM1 + c.zoom - 1);
        Defile(*v.vue, c.h, c.v);
        const QImage image = Capture(*v.vue);
        EXPECT_EQ(Pixel(image, v.vue->VersEcran(DANS_BOITE)), CYAN) << "zoom " << c.zoom;
        EXPECT_TRUE(Sombre(Pixel(image, v.vue->VersEcran(BORD_BOITE)))) << "zoom " << c.zoom;
        // Left of the box, nothing.
        EXPECT_EQ(Pixel(image, v.vue->VersEcran(TPoint(80, 112))), QColor(Qt::white));
    }
}

TEST(PeintureVue, ANewDiagramPaintsWhite)
{
    Vue v;
    const QImage image = Capture(*v.vue);
    // The whole capture must equal a white image, so an empty diagram paints no grid, border or
    // frame.
    QImage blanc(image.size(), QImage::Format_RGB32);
    blanc.fill(Qt::white);
    EXPECT_EQ(image, blanc);
}

TEST(PeintureVue, SelectionFrameShowsInSelectionModeOnly)
{
    Vue v;
    // The selected region runs from (40, 30) and is 60 by 60 units.
    v.vue->Selectionne(QRegion(40, 30, 60, 60));
    // The top-left handle lies outside what is selected, from (35, 25) to
    // (40, 30): the selected elements are never covered by their frame.
    const QPoint poignee = v.vue->VersEcran(TPoint(37, 27));
    v.vue->MetMode(edition::Mode::SELECTION);
    EXPECT_TRUE(Sombre(Pixel(Capture(*v.vue), poignee)));
    // (42, 32) lies just inside the selection's corner and must stay white, since the frame draws
    // nothing over the selection.
    EXPECT_EQ(Pixel(Capture(*v.vue), v.vue->VersEcran(TPoint(42, 32))), QColor(Qt::white));
    // Leaving selection mode hides the frame; OteCadre below removes it even in selection mode.
    v.vue->MetMode(edition::Mode::CREATION);
    EXPECT_EQ(Pixel(Capture(*v.vue), poignee), QColor(Qt::white));
    v.vue->MetMode(edition::Mode::SELECTION);
    v.vue->OteCadre();
    EXPECT_EQ(Pixel(Capture(*v.vue), poignee), QColor(Qt::white));
}

TEST(PeintureVue, RubberBandIsPaintedWhileTrackingOnly)
{
    Vue v;
    // The band is a rectangle from (20, 20) to (60, 50), so (40, 35) lies inside it and (70, 35)
    // right of it.
    v.vue->CommenceBande(std::make_unique<RectSelect>(v.vue->viewport()), TPoint(20, 20), edition::Suivi::BANDE);
    v.vue->BougeBande(TPoint(60, 50));
    const QPoint dedans = v.vue->VersEcran(TPoint(40, 35));
    const QPoint dehors = v.vue->VersEcran(TPoint(70, 35));

    QImage image = Capture(*v.vue);
    // White under the exclusive-or of the white brush turns black.
    EXPECT_EQ(Pixel(image, dedans), QColor(Qt::black));
    EXPECT_EQ(Pixel(image, dehors), QColor(Qt::white));

    // Once tracking stops, a repaint no longer draws the band.
    v.vue->ArreteBande();
    EXPECT_EQ(Pixel(Capture(*v.vue), dedans), QColor(Qt::white));
}

namespace {

// Gathers the areas the viewport is asked to repaint.
class Repeints : public QObject {
public:
    // This is the union of every paint region the viewport receives. The filter returns false, so
    // the painting itself still happens.
    QRegion zone;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            zone |= static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

} // namespace

TEST(PeintureVue, MovingABandRepaintsWhereItWasAndWhereItGoes)
{
    Vue v;
    // Pending paints from showing the view are flushed first, so they are not counted as band
    // repaints.
    QCoreApplication::processEvents();
    Repeints repeints;
    v.vue->viewport()->installEventFilter(&repeints);
    v.vue->CommenceBande(std::make_unique<DivSelect>(v.vue->viewport()), TPoint(20, 20), edition::Suivi::BANDE);
    Select* bande = v.vue->Bande();
    // At zoom 2 with no offset, the shape from (20, 20) to (60, 50) runs across at y = 40 to x =
    // 120, then down to y = 100. This matches the branch case in Bandes.
    bande->Move(TPoint(60, 50), 2, 0, 0);
    QCoreApplication::processEvents();
    // The first shape is a point at (40, 40); the second runs to (120, 40)
    // then down to (120, 100).
    EXPECT_TRUE(repeints.zone.contains(QPoint(40, 40)));
    EXPECT_TRUE(repeints.zone.contains(QPoint(120, 100)));
    repeints.zone = QRegion();
    // The new shape runs from (40, 40) to (60, 40), then down to (60, 60). The old corner at (120,
    // 100) must still be repainted to erase it.
    bande->Move(TPoint(30, 30), 2, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(repeints.zone.contains(QPoint(120, 100))) << "the old shape is not erased";
    EXPECT_TRUE(repeints.zone.contains(QPoint(60, 60)));
    // Far from both shapes nothing needs repainting.
    EXPECT_FALSE(repeints.zone.contains(QPoint(300, 300)));
    v.vue->viewport()->removeEventFilter(&repeints);
}

TEST(PeintureVue, PrintingDrawsThePageWithoutTheViewsMapping)
{
    // Zoom 3, a scroll and a live selection are all set up so that the test can show printing
    // ignores them.
    Vue v(ALLER_RETOUR, 3);
    Defile(*v.vue, 4, 2);
    v.vue->MetMode(edition::Mode::SELECTION);
    v.vue->Selectionne(QRegion(0, 0, 60, 60));
    int compteur = 0;
    FauxInterlocuteur utilisateurImpression;
    ServicesImpression impression(compteur, utilisateurImpression);
    v.vue->SuitImpression(&impression);
    QImage page(300, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        ImpressionEnCours enCours(compteur);
        QPainter p(&page);
        // The page is painted inside the printing scope, so one diagram unit is one page pixel.
        // For example, DANS_BOITE lands at (93, 112).
        v.vue->Peint(p);
    }
    // Diagram units are the page's pixels; no selection frame on paper.
    EXPECT_EQ(Pixel(page, QPoint(DANS_BOITE.x, DANS_BOITE.y)), CYAN);
    EXPECT_TRUE(Sombre(Pixel(page, QPoint(BORD_BOITE.x, BORD_BOITE.y))));
    // The selected region begins at the origin, so a frame painted on paper would put ink near the
    // page's corner; (2, 2) must stay white.
    EXPECT_EQ(Pixel(page, QPoint(2, 2)), QColor(Qt::white));
    // The screen still shows the view's own mapping while printing.
    ImpressionEnCours enCours(compteur);
    const QImage ecran = Capture(*v.vue);
    EXPECT_EQ(Pixel(ecran, v.vue->VersEcran(DANS_BOITE)), CYAN);
}

// ---- clipboard ----

TEST(PressePapiers, PictureIsTheAreaAtTwiceItsSizeInSvgAndPng)
{
    Vue v(ALLER_RETOUR, 1);
    // The clipboard is cleared first, so data left there by other code cannot satisfy the checks.
    QApplication::clipboard()->clear();
    ASSERT_TRUE(v.vue->Execute(cmd::COPIER_VERS));
    const QMimeData* donnees = QApplication::clipboard()->mimeData();
    ASSERT_NE(donnees, nullptr);
    ASSERT_TRUE(donnees->hasFormat("image/svg+xml"));
    ASSERT_TRUE(donnees->hasImage());

    QSvgRenderer svg(donnees->data("image/svg+xml"));
    ASSERT_TRUE(svg.isValid());
    // The 500 by 400 view box drawn at 1000 by 800 doubles every diagram coordinate.
    EXPECT_EQ(svg.defaultSize(), QSize(1000, 800));
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, 500, 400));
    QImage dessin(1000, 800, QImage::Format_RGB32);
    // The target starts black, so white at (990, 790) proves that the picture paints its own white
    // background.
    dessin.fill(Qt::black);
    {
        QPainter p(&dessin);
        svg.render(&p);
    }
    const QImage png = qvariant_cast<QImage>(donnees->imageData()).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(png.size(), QSize(1000, 800));
    QImage decode;
    // The raw PNG bytes must decode to the same pixels as the image data.
    ASSERT_TRUE(decode.loadFromData(donnees->data("image/png"), "PNG"));
    EXPECT_EQ(decode.convertToFormat(QImage::Format_RGB32), png);

    // The same picture in both: the step box at twice its place, white
    // elsewhere.
    for (const QImage* image : {&png, static_cast<const QImage*>(&dessin)}) {
        // The expected points are doubled: DANS_BOITE at (186, 224) and BORD_BOITE at (180, 224).
        EXPECT_EQ(Pixel(*image, QPoint(2 * DANS_BOITE.x, 2 * DANS_BOITE.y)), CYAN);
        EXPECT_TRUE(Sombre(Pixel(*image, QPoint(2 * BORD_BOITE.x, 2 * BORD_BOITE.y))));
        EXPECT_EQ(Pixel(*image, QPoint(990, 790)), QColor(Qt::white));
    }
    // Neither the zoom nor the scroll of the view changes the picture.
    EXPECT_EQ(v.vue->LZoom(), 1);
}

TEST(PressePapiers, EmptyDiagramGivesAValidBlankPicture)
{
    Vue v;
    QApplication::clipboard()->clear();
    ASSERT_TRUE(v.vue->Execute(cmd::COPIER_VERS));
    const QMimeData* donnees = QApplication::clipboard()->mimeData();
    ASSERT_NE(donnees, nullptr);
    QSvgRenderer svg(donnees->data("image/svg+xml"));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.defaultSize(), QSize(1000, 800));
    const QImage png = qvariant_cast<QImage>(donnees->imageData()).convertToFormat(QImage::Format_RGB32);
    QImage blanc(1000, 800, QImage::Format_RGB32);
    blanc.fill(Qt::white);
    // The picture keeps its full 1000 by 800 size and is all white, even though there is nothing
    // to draw.
    EXPECT_EQ(png, blanc);
}

// ---- rubber bands ----

namespace {

struct Etape {
    // 'S' calls Start and any other letter calls Move.
    char op;     // 'S' Start, 'M' Move
    TPoint p;
};

struct Points {
    TPoint origin, current, corner;
    short stage;
};

} // namespace

TEST(Bandes, StartAndMovePlaceThePointsByStage)
{
    struct Cas {
        const char* nom;
        std::vector<Etape> etapes;
        Points attendu;
    };
    const TPoint a(10, 20), b(30, 40), c(30, 60), d(50, 70);
    // Before any Start, Move changes nothing and the stage stays 0. The first Start puts all three
    // points at the start point in stage 1. In stage 1, Move carries both the current point and
    // the corner. A second Start fixes the corner and enters stage 2, where Move carries only the
    // current point. A third Start begins again at stage 1.
    const Cas cas[] = {
        {"nothing", {}, {{0, 0}, {0, 0}, {0, 0}, 0}},
        {"move before start", {{'M', b}, {'M', c}}, {{0, 0}, {0, 0}, {0, 0}, 0}},
        {"first start", {{'S', a}}, {a, a, a, 1}},
        {"corner follows in stage 1", {{'S', a}, {'M', b}}, {a, b, b, 1}},
        {"second start fixes the corner", {{'S', a}, {'M', b}, {'S', c}}, {a, c, c, 2}},
        {"corner stays in stage 2", {{'S', a}, {'M', b}, {'S', c}, {'M', d}}, {a, d, c, 2}},
        {"start in stage 2 begins again", {{'S', a}, {'S', c}, {'S', d}}, {d, d, d, 1}},
        {"start then move back", {{'S', a}, {'M', a}}, {a, a, a, 1}},
    };
    for (const Cas& k : cas) {
        // Each case builds a fresh band, so no stage carries over from the case before.
        RetourSelect t(nullptr);
        for (const Etape& e : k.etapes) {
            if (e.op == 'S')
                t.Start(e.p, 2, 0, 0);
            else
                t.Move(e.p, 2, 0, 0);
        }
        EXPECT_EQ(t.Stage, k.attendu.stage) << k.nom;
        EXPECT_EQ(t.GetPoint(0), k.attendu.origin) << k.nom;
        EXPECT_EQ(t.GetPoint(1), k.attendu.current) << k.nom;
        EXPECT_EQ(t.GetPoint(2), k.attendu.corner) << k.nom;
        // GetPoint(0), (1) and (2) must agree with Origin, Current and Corner.
        EXPECT_EQ(t.Origin, k.attendu.origin) << k.nom;
        EXPECT_EQ(t.Current, k.attendu.current) << k.nom;
        EXPECT_EQ(t.Corner, k.attendu.corner) << k.nom;
    }
}

TEST(Bandes, ShapesAreDrawnMappedToTheDevice)
{
    struct Cas {
        const char* nom;
        std::unique_ptr<Select> bande;
        Points points;
        short zoom, ox, oy;
        std::vector<std::string> traces;
    };
    std::vector<Cas> cas;
    // Each point maps as point * zoom - offset. For example, (10, 20) and (30, 5) at zoom 2 with
    // offset (4, 6) give (16, 34) and (56, 4), and the rectangle comes out with ordered corners.
    cas.push_back({"rectangle dragged up and left", std::make_unique<RectSelect>(nullptr),
                   {{10, 20}, {30, 5}, {30, 5}, 1}, 2, 4, 6, {"rect 16 4 56 34"}});
    cas.push_back({"branch", std::make_unique<DivSelect>(nullptr), {{10, 20}, {30, 50}, {30, 50}, 1}, 2, 0, 0,
                   {"ligne 20 40 60 40", "ligne 60 40 60 100"}});
    // At zoom 1 with offset (20, 10), origin (80, 168) runs across to the current x of 50, then up
    // to its y of 140.
    cas.push_back({"return link, corner following", std::make_unique<RetourSelect>(nullptr),
                   {{100, 178}, {70, 150}, {70, 150}, 1}, 1, 20, 10,
                   {"ligne 80 168 50 168", "ligne 50 168 50 140"}});
    // In stage 2, the line runs from the fixed corner (140, 356) up to the current point's y of
    // 80, then across to (200, 80).
    cas.push_back({"return link, corner fixed", std::make_unique<RetourSelect>(nullptr),
                   {{100, 178}, {100, 40}, {70, 178}, 2}, 2, 0, 0,
                   {"ligne 140 356 140 80", "ligne 140 80 200 80"}});
    // The frame moves by current minus origin, (10, -5), to (100, 35, 160, 115). At zoom 3 with
    // offset (10, 20), that gives rect 290 85 470 325, plus a line from origin to current.
    cas.push_back({"moved selection", std::make_unique<DepRec>(nullptr, TRect(90, 40, 150, 120)),
                   {{100, 50}, {110, 45}, {110, 45}, 1}, 3, 10, 20,
                   {"ligne 290 130 320 115", "rect 290 85 470 325"}});
    for (Cas& k : cas) {
        DepDC dc;
        k.bande->Draw(dc, k.points.origin, k.points.current, k.points.corner, k.zoom, k.ox, k.oy);
        EXPECT_EQ(dc.Lignes(), k.traces) << k.nom;
    }
}

TEST(Bandes, MovedFrameIsAnOutlineAndDrawnTwiceLeavesThePictureUnchanged)
{
    QImage image(120, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.fillRect(QRect(30, 30, 40, 20), CYAN);
    }
    const QImage avant = image;
    DepRec bande(nullptr, TRect(10, 10, 30, 25));
    // The move (20, 18) - (12, 12) = (8, 6) shifts the frame to (18, 16)-(38, 31).
    bande.Start(TPoint(12, 12), 2, 0, 0);
    bande.Move(TPoint(20, 18), 2, 0, 0);
    {
        QPainter p(&image);
        bande.Peint(p, 2, 0, 0);
    }
    EXPECT_NE(image, avant);
    // The moved frame from (18, 16) to (38, 31), pixels (36, 32) to (75,
    // 61): its dotted outline shows and its inside is left as it was, the
    // cyan and the white paper alike (no black block).
    int bord = 0;
    for (int x = 36; x <= 75; ++x)
        bord += Pixel(image, QPoint(x, 32)) != Pixel(avant, QPoint(x, 32));
    // More than 8 changed pixels along the top edge shows an outline and not a single mark.
    EXPECT_GT(bord, 8);
    EXPECT_NE(Pixel(image, QPoint(36, 32)), QColor(Qt::white));
    for (const QPoint dedans : {QPoint(50, 40), QPoint(40, 58), QPoint(72, 35), QPoint(60, 55)})
        EXPECT_EQ(Pixel(image, dedans), Pixel(avant, dedans)) << dedans.x() << "," << dedans.y();
    EXPECT_EQ(Pixel(image, QPoint(100, 20)), QColor(Qt::white));
    {
        QPainter p(&image);
        bande.Peint(p, 2, 0, 0);
    }
    // Painting the same band a second time must restore every pixel, which is how a band is
    // erased.
    EXPECT_EQ(image, avant);
}

TEST(Bandes, NothingIsPaintedBeforeTheFirstStart)
{
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QImage avant = image;
    RectSelect bande(nullptr);
    // A Move before any Start leaves the band at stage 0, where painting leaves no mark.
    bande.Move(TPoint(20, 20), 1, 0, 0);
    {
        QPainter p(&image);
        bande.Peint(p, 1, 0, 0);
    }
    EXPECT_EQ(image, avant);
}

// ---- selection frame ----

TEST(CadreSelectionTest, HandlesAndInsideAreFoundByPoint)
{
    using Z = CadreSelection::Zone;
    struct Cas {
        unsigned style;
        TPoint p;
        Z zone;
    };
    // With style 16, the 5-unit handles lie inside the rectangle: (104, 54) is still a corner and
    // (105, 55) is inside. The right and bottom edges are exclusive, so (160, 110) is outside.
    // With style 1, the handles lie outside: (97, 47) is a corner and (162, 80) is the right
    // handle.
    const Cas cas[] = {
        {16, {100, 50}, Z::HAUT_GAUCHE},  {16, {104, 54}, Z::HAUT_GAUCHE}, {16, {105, 55}, Z::DEDANS},
        {16, {130, 50}, Z::HAUT},         {16, {159, 109}, Z::BAS_DROITE}, {16, {155, 80}, Z::DROITE},
        {16, {100, 80}, Z::GAUCHE},       {16, {130, 107}, Z::BAS},        {16, {100, 105}, Z::BAS_GAUCHE},
        {16, {160, 110}, Z::DEHORS},      {16, {99, 50}, Z::DEHORS},       {1, {97, 47}, Z::HAUT_GAUCHE},
        {1, {100, 50}, Z::DEDANS},        {1, {162, 80}, Z::DROITE},
    };
    for (const Cas& c : cas) {
        // Corners given in the other order come out the same.
        const CadreSelection cadre(TRect(160, 110, 100, 50), c.style, 5);
        EXPECT_EQ(cadre.Cadre(), TRect(100, 50, 160, 110));
        EXPECT_EQ(cadre.HitTest(c.p), c.zone) << "style " << c.style << " at " << c.p.x << "," << c.p.y;
    }
}

// ---- drawing surface ----

namespace {

// Draws with the surface on a white image mapped at the given scale.
template <class F> QImage Dessin(QSize taille, double echelle, F dessine, SurfaceQt::Traits traits = SurfaceQt::TRAITS_PIXEL)
{
    // The painter is scaled, so the surface draws in diagram units. The default traits keep lines
    // one pixel wide.
    QImage image(taille, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(echelle, echelle);
    SurfaceQt surface(p, traits);
    dessine(surface);
    return image;
}

// The pixels that are not white.
QRect Encre(const QImage& image, QRect dans = QRect())
{
    // The result is the bounding box of every non-white pixel in the given area, or in the whole
    // image when none is given. It stays empty when no pixel is inked.
    if (dans.isNull())
        dans = image.rect();
    QRect r;
    for (int y = dans.top(); y <= dans.bottom(); ++y)
        for (int x = dans.left(); x <= dans.right(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

TEST(SurfaceQtTest, RectangleCoversItsMappedPixelsUpToTheFarCorner)
{
    for (int zoom = 1; zoom <= 3; ++zoom) {
        const QImage image = Dessin(QSize(100, 100), zoom, [](SurfaceQt& s) {
            s.SelectObject(TBrush(TColor::LtCyan));
            s.Rectangle(10, 10, 20, 20);
        });
        // Rectangle(10, 10, 20, 20) covers pixels 10z to 20z - 1, so the far corner is excluded:
        // at zoom 3 that is x from 30 to 59.
        EXPECT_EQ(Encre(image), QRect(10 * zoom, 10 * zoom, 10 * zoom, 10 * zoom)) << "zoom " << zoom;
        EXPECT_EQ(Pixel(image, QPoint(10 * zoom, 15 * zoom)), QColor(Qt::black));
        EXPECT_EQ(Pixel(image, QPoint(20 * zoom - 1, 15 * zoom)), QColor(Qt::black));
        EXPECT_EQ(Pixel(image, QPoint(15 * zoom, 15 * zoom)), CYAN);
    }
    // Corners in the other order draw the same rectangle.
    const QImage inverse = Dessin(QSize(100, 100), 2, [](SurfaceQt& s) { s.Rectangle(20, 20, 10, 10); });
    EXPECT_EQ(Encre(inverse), QRect(20, 20, 20, 20));
}

TEST(SurfaceQtTest, LineWidthFollowsTheTraitsChoice)
{
    auto ligne = [](SurfaceQt& s) {
        s.MoveTo(5, 10);
        s.LineTo(30, 10);
    };
    // At scale 3, pixel traits give a one-pixel line, while scaled traits widen it to 3 pixels.
    EXPECT_EQ(Encre(Dessin(QSize(100, 100), 3, ligne)).height(), 1);
    EXPECT_EQ(Encre(Dessin(QSize(100, 100), 3, ligne, SurfaceQt::TRAITS_ECHELLE)).height(), 3);
}

TEST(SurfaceQtTest, TextStaysInItsCellSqueezedToTheAskedWidth)
{
    // H reaches the top of the cell and g, p and q reach below the baseline, so the ink spans the
    // cell's full height.
    const std::string texte = "Hgpq";
    // The test expects each face name to give text that fits these bounds.
    for (const char* face : {"Times New Roman", "Norim Fonts"}) {
        auto ecrit = [&](int largeur) {
            return Dessin(QSize(400, 200), 4, [&](SurfaceQt& s) {
                s.SelectObject(TFont(face, 10, largeur));
                s.SetBkMode(TDC::TRANSPARENT);
                s.TextOut(10, 10, texte);
            });
        };
        const QRect etroit = Encre(ecrit(3));
        const QRect large = Encre(ecrit(6));
        ASSERT_FALSE(etroit.isEmpty()) << face;
        // The cell is 10 units (40 pixels) high from y = 10 (40 pixels).
        // Faces whose metrics are tighter than their descenders (Liberation
        // Serif) reach a little below it, as they would on Windows.
        EXPECT_GE(etroit.top(), 40) << face;
        EXPECT_LE(etroit.bottom(), 80 + 6) << face;
        EXPECT_GE(etroit.height(), 20) << face;
        // An average width of 3 is that of the lower-case letters weighted as
        // in the font tables; H, g, p and q are wider: about 4 units each.
        EXPECT_NEAR(etroit.width(), 4 * 4 * 4, 12) << face;
        EXPECT_NEAR(double(large.width()) / etroit.width(), 2.0, 0.25) << face;
    }
}

TEST(SurfaceQtTest, OpaqueTextFillsItsCellWithTheBackgroundColour)
{
    auto ecrit = [](int mode) {
        return Dessin(QSize(200, 100), 2, [mode](SurfaceQt& s) {
            s.SelectObject(TFont("Times New Roman", 10, 3));
            s.SetBkMode(mode);
            s.SetBkColor(TColor::LtRed);
            s.TextOut(10, 10, "ab");
        });
    };
    const QImage opaque = ecrit(TDC::OPAQUE);
    // At scale 2, the 10-unit cell from y = 10 covers pixels 20 to 39. Both ends are red in opaque
    // mode, and 41 lies below the cell.
    EXPECT_EQ(Pixel(opaque, QPoint(21, 21)), QColor(255, 0, 0));
    EXPECT_EQ(Pixel(opaque, QPoint(21, 39)), QColor(255, 0, 0));
    EXPECT_EQ(Pixel(opaque, QPoint(21, 41)), QColor(Qt::white));
    const QImage transparent = ecrit(TDC::TRANSPARENT);
    // In transparent mode, the same point between the letters keeps the white paper.
    EXPECT_EQ(Pixel(transparent, QPoint(21, 21)), QColor(Qt::white));
}

TEST(SurfaceQtTest, CentredTextIsCentredAndClippedToItsBox)
{
    const QImage centre = Dessin(QSize(200, 100), 4, [](SurfaceQt& s) {
        s.SelectObject(TFont("Times New Roman", 10, 3));
        s.SetBkMode(TDC::TRANSPARENT);
        s.DrawText("8", -1, TRect(0, 0, 40, 20), TDC::DT_CENTER);
    });
    const QRect encre = Encre(centre);
    ASSERT_FALSE(encre.isEmpty());
    // The 40-unit box at scale 4 is 160 pixels wide, so centred ink should sit near x = 80.
    EXPECT_NEAR(encre.center().x(), 80, 6);

    const QImage coupe = Dessin(QSize(200, 100), 2, [](SurfaceQt& s) {
        s.SelectObject(TFont("Times New Roman", 10, 3));
        s.SetBkMode(TDC::OPAQUE);
        s.DrawText("MMMMMMMMMMMMMMMMMMMM", -1, TRect(30, 10, 50, 30), TDC::DT_CENTER);
    });
    EXPECT_FALSE(Encre(coupe).isEmpty());
    // The box (30, 10)-(50, 30) at scale 2 is pixels (60, 20) to (99, 59). The long string, with
    // its opaque background, must stay inside it.
    EXPECT_TRUE(QRect(60, 20, 40, 40).contains(Encre(coupe)));
}

TEST(SurfaceQtTest, EquationCodesAreShownNotHidden)
{
    // A comment holding an edge code still draws something for it.
    const QImage code = Dessin(QSize(200, 100), 4, [](SurfaceQt& s) {
        s.SelectObject(TFont("Times New Roman", 10, 3));
        s.SetBkMode(TDC::TRANSPARENT);
        s.TextOut(2, 2, "\xAD");
    });
    // Any non-white pixel passes; the shape drawn for the code is not checked.
    EXPECT_FALSE(Encre(code).isEmpty());
}
