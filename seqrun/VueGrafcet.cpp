/*
 * Shows the chart of a diagram document, read-only, in a scroll area, mapping diagram units to
 * viewport pixels by offsetting by the top-left of the measured extent, multiplying by the zoom
 * and subtracting the scroll values. Mesure computes that extent from every element's rectangle
 * plus a margin, and MetAJourBarres sizes the scroll bars from the extent and the zoom, so Mesure
 * must run again (through Rafraichit) whenever the diagram changes. Painting goes through Dessine,
 * which draws the elements, then the run's overlay of transition marks and step texts in the same
 * units. Tooltips find a mark by the rank of its transition.
 */
#include "VueGrafcet.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>
#include <QSvgRenderer>
#include <algorithm>

#include "Grafcet.h"
#include "doc/TGrafDoc.h"
#include "platform/TDC.h"
#include "rendu/SurfaceSvg.h"

namespace {

// Room around the elements, in diagram units: texts may reach past the
// rectangles of their elements.
constexpr int MARGE = 20;

// The run's colours: readable on white and distinct from the pure red of
// the active steps, which the chart draws itself.
const QColor VERT_FRANCHISSABLE(0, 150, 60);
const QColor ORANGE_ATTENTE(230, 130, 0);
const QColor BLEU_TEMPS(20, 60, 170);

} // namespace

VueGrafcet::VueGrafcet(TGrafDoc* doc, QWidget* parent) : QAbstractScrollArea(parent), document(doc)
{
    setObjectName(QStringLiteral("vueGrafcet"));
    viewport()->setAutoFillBackground(false);
    Mesure();
}

void VueGrafcet::SetSurface(FabriqueSurface f)
{
    fabrique = std::move(f);
    viewport()->update();
}

void VueGrafcet::SetZoom(int z)
{
    // Out-of-range values are held to the ends: 0 gives 1, 5 gives 3. The scroll ranges depend on
    // the zoom, so they are updated before the repaint.
    zoom = std::clamp(z, 1, 3);
    MetAJourBarres();
    viewport()->update();
}

void VueGrafcet::Rafraichit()
{
    Mesure();
    viewport()->update();
}

void VueGrafcet::SetSurcouche(std::vector<MarqueTransition> t, std::vector<TexteEtape> e)
{
    marques = std::move(t);
    textes = std::move(e);
    viewport()->update();
}

QRect VueGrafcet::Rect(const SGrafcet& s)
{
    // An element's corners may come in either order; min and max give an ordered rectangle, so
    // left 120 and right 100 give x from 100 to 120.
    const TRect& t = s.LRect();
    return QRect(QPoint(std::min(t.left, t.right), std::min(t.top, t.bottom)),
                 QPoint(std::max(t.left, t.right), std::max(t.top, t.bottom)));
}

QRect VueGrafcet::RectVue(const SGrafcet& s) const
{
    const QRect r = Rect(s);
    const QPoint origine(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    // For example, an element at (100, 40), an extent starting at (80, 20), zoom 2 and a scroll of
    // (10, 0) give a top-left of ((100 - 80) × 2 - 10, (40 - 20) × 2) = (30, 40).
    return QRect(origine + (r.topLeft() - etendue.topLeft()) * zoom, r.size() * zoom);
}

void VueGrafcet::Montre(const SGrafcet& s)
{
    const QRect r = RectVue(s);
    const QRect v = viewport()->rect();
    // Already wholly visible: no scrolling.
    if (v.contains(r))
        return;
    // Centres the element in the viewport; the scroll bar holds the value inside its range, so
    // near the chart's edges the element ends up off centre.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + r.center().x() - v.center().x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + r.center().y() - v.center().y());
}

QString VueGrafcet::BulleEn(QPoint pointVue) const
{
    Grafcet* g = document ? document->PGraf() : nullptr;
    if (!g)
        return QString();
    for (const auto& m : marques) {
        // The first mark whose enlarged rectangle holds the point gives the tooltip; a rank with
        // no transition is skipped.
        const SGrafcet* t = g->LSymb(static_cast<short>(m.rang), TRANSITION);
        // The bar and its mark, with a little room: the bar is thin.
        if (t && RectVue(*t).adjusted(-8 * zoom, -2 * zoom, 2 * zoom, 2 * zoom).contains(pointVue))
            return m.bulle;
    }
    return QString();
}

bool VueGrafcet::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        const QString bulle = BulleEn(h->pos());
        if (bulle.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(h->globalPos(), bulle, viewport());
        // The event is consumed even when nothing is shown, so the base class never shows a
        // tooltip of its own.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

void VueGrafcet::DessineSurcouche(QPainter& p)
{
    Grafcet* g = document ? document->PGraf() : nullptr;
    if (!g)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const auto& m : marques) {
        const SGrafcet* t = g->LSymb(static_cast<short>(m.rang), TRANSITION);
        if (!t)
            continue;
        // A triangle pointing at the bar, left of the link line.
        const QRect r = Rect(*t);
        // The mark sits halfway between the transition's anchor and the bottom of its rectangle:
        // an anchor at y 74 and a bottom at 80 give 77.
        const double y = t->LY() + (r.bottom() - t->LY()) / 2.0;
        const double x = t->LX() - 7;
        QPainterPath fleche;
        fleche.moveTo(x + 4, y);
        fleche.lineTo(x - 2, y - 3.5);
        fleche.lineTo(x - 2, y + 3.5);
        fleche.closeSubpath();
        p.fillPath(fleche, m.franchissable ? VERT_FRANCHISSABLE : ORANGE_ATTENTE);
    }
    // The painter is already scaled, so this 7-unit font grows with the zoom like the chart.
    QFont police = p.font();
    police.setPixelSize(7);
    p.setFont(police);
    p.setPen(BLEU_TEMPS);
    for (const auto& e : textes) {
        const SGrafcet* s = g->LSymb(static_cast<short>(e.rang), ETAPE);
        if (!s)
            continue;
        const QRect r = Rect(*s);
        // Left of the step, where the chain leaves room.
        const QRectF zone(r.left() - 42, r.top(), 40, r.height());
        // Right-aligned, so the text always ends 2 units short of the step, whatever its length.
        p.drawText(zone, Qt::AlignRight | Qt::AlignVCenter, e.texte);
    }
    p.restore();
}

void VueGrafcet::Mesure()
{
    Grafcet* g = document ? document->PGraf() : nullptr;
    QRect r;
    if (g) {
        for (const auto& s : g->Symboles()) {
            const TRect& t = s->LRect();
            const QRect e(QPoint(std::min(t.left, t.right), std::min(t.top, t.bottom)),
                          QPoint(std::max(t.left, t.right), std::max(t.top, t.bottom)));
            // The first rectangle starts the union. With no element, the extent stays null and
            // Dessine draws nothing.
            r = r.isNull() ? e : r.united(e);
        }
    }
    etendue = r.isNull() ? QRect() : r.adjusted(-MARGE, -MARGE, MARGE, MARGE);
    MetAJourBarres();
}

void VueGrafcet::MetAJourBarres()
{
    const QSize v = viewport()->size();
    const int largeur = etendue.width() * zoom;
    const int hauteur = etendue.height() * zoom;
    // The range is the chart's size in pixels minus the viewport's, never negative: 300 units at
    // zoom 2 are 600 px, so a 500 px viewport scrolls from 0 to 100.
    horizontalScrollBar()->setRange(0, std::max(0, largeur - v.width()));
    verticalScrollBar()->setRange(0, std::max(0, hauteur - v.height()));
    horizontalScrollBar()->setPageStep(std::max(1, v.width()));
    verticalScrollBar()->setPageStep(std::max(1, v.height()));
    horizontalScrollBar()->setSingleStep(10 * zoom);
    verticalScrollBar()->setSingleStep(10 * zoom);
}

QSize VueGrafcet::sizeHint() const
{
    const QSize chart(etendue.width() * zoom, etendue.height() * zoom);
    // The chart's own size, held between 200 × 150 and 640 × 480.
    return chart.boundedTo(QSize(640, 480)).expandedTo(QSize(200, 150));
}

void VueGrafcet::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    MetAJourBarres();
}

void VueGrafcet::scrollContentsBy(int, int) { viewport()->update(); }

void VueGrafcet::Dessine(QPainter& p)
{
    Grafcet* g = document ? document->PGraf() : nullptr;
    if (!g || etendue.isNull())
        return;
    // The last transform applies first: a diagram point p lands at (p - extent's top-left) × zoom
    // - scroll, the same mapping as RectVue.
    p.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    p.scale(zoom, zoom);
    p.translate(-etendue.left(), -etendue.top());
    bool dessine = false;
    if (fabrique) {
        // A factory that returns no surface falls back to the SVG picture, as when none is set.
        if (std::unique_ptr<TDC> surface = fabrique(p)) {
            g->Dessine(*surface);
            dessine = true;
        }
    }
    if (!dessine) {
        // The library's own picture of the chart, laid over the same units.
        SurfaceSvg svg(1);
        g->Dessine(svg);
        QSvgRenderer rendu(QByteArray::fromStdString(svg.Document()));
        // An unreadable picture leaves the chart blank, but the overlay is still drawn.
        if (rendu.isValid()) {
            p.save();
            rendu.render(&p, rendu.viewBoxF());
            p.restore();
        }
    }
    DessineSurcouche(p);
}

void VueGrafcet::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    // The viewport does not fill its own background (see the constructor), so the white comes from
    // here.
    p.fillRect(e->rect(), Qt::white);
    Dessine(p);
}
