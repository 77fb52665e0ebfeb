/*
 * Rubber-band feedback for selecting and moving in the diagram view. DepDC records each line and
 * rectangle it is given and, when it has a painter, draws them in a dotted yellow pen, using
 * exclusive-or on raster devices. Select holds Origin, Current and Corner plus a stage. Start and
 * Move update those points and repaint the union of the old and new extents, which Etendue finds
 * by running Draw into a DepDC without a painter. Each shape subclass supplies Draw.
 */
#include "dessin/Select.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>

#include <QWidget>

namespace {

QPoint Ecran(TPoint p, short zoom, short ox, short oy)
{
    // Diagram to screen: scale by zoom, then subtract the scroll offset. For example, (10, 5) with
    // zoom 2 and offset (4, 0) gives (16, 10).
    return QPoint(p.x * zoom - ox, p.y * zoom - oy);
}

} // namespace

// ---- DepDC ----

std::string DepDC::Trace::Texte() const
{
    // Example output: "ligne 0 0 10 5".
    return std::string(genre == LIGNE ? "ligne " : "rect ") + std::to_string(a.x()) + " "
           + std::to_string(a.y()) + " " + std::to_string(b.x()) + " " + std::to_string(b.y());
}

DepDC::DepDC(QPainter& peintre) : p(&peintre)
{
    // The save here is paired with the restore in the destructor, so the painter's state returns
    // as soon as the DepDC goes out of scope.
    p->save();
    QPen stylo(QColor(255, 255, 0), 1, Qt::DotLine);
    stylo.setCosmetic(true);
    p->setPen(stylo);
    p->setBrush(Qt::white);
    p->setBackgroundMode(Qt::TransparentMode);
    p->setRenderHint(QPainter::Antialiasing, false);
    // Exclusive-or exists only where the painter reaches the pixels; other
    // devices (a printer, a picture) get the plain yellow band.
    if (p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Raster)
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    else
        p->setBrush(Qt::NoBrush);
}

DepDC::~DepDC()
{
    if (p)
        p->restore();
}

void DepDC::LineTo(int x, int y)
{
    const QPoint fin(x, y);
    // Recorded even without a painter; Etendue depends on this.
    traces.push_back({Trace::LIGNE, position, fin});
    if (p)
        p->drawLine(position, fin);
    position = fin;
}

void DepDC::Rectangle(int gauche, int haut, int droite, int bas, bool plein)
{
    const QPoint a(std::min(gauche, droite), std::min(haut, bas));
    const QPoint b(std::max(gauche, droite), std::max(haut, bas));
    traces.push_back({Trace::RECTANGLE, a, b});
    // Degenerate rectangles, with zero width or height, are recorded but not drawn.
    if (p && b.x() > a.x() && b.y() > a.y()) {
        // The pixels from the top-left corner up to, not including, the
        // bottom-right one, as the diagram's own rectangles.
        const int l = b.x() - a.x(), h = b.y() - a.y();
        const QPen stylo = p->pen();
        const QBrush pinceau = p->brush();
        if (plein) {
            p->setPen(Qt::NoPen);
            p->drawRect(QRect(a.x(), a.y(), l, h));
        }
        p->setPen(stylo);
        p->setBrush(Qt::NoBrush);
        // A one-pixel outline of QRect(x, y, w, h) covers x to x + w.
        p->drawRect(QRect(a.x(), a.y(), l - 1, h - 1));
        p->setBrush(pinceau);
    }
}

std::vector<std::string> DepDC::Lignes() const
{
    std::vector<std::string> lignes;
    for (const Trace& t : traces)
        lignes.push_back(t.Texte());
    return lignes;
}

QRect DepDC::Etendue() const
{
    QRect zone;
    for (const Trace& t : traces)
        zone |= QRect(t.a, t.b).normalized().adjusted(0, 0, 1, 1);
    return zone;
}

// ---- Select ----

Select::Select(QWidget* zone) : Zone(zone) {}

Select::~Select() = default;

void Select::Start(TPoint p, short zoom, short ox, short oy)
{
    // The extent is taken before the change so that the old band is repainted away too.
    const QRect avant = Etendue(zoom, ox, oy);
    Corner = p;
    // A second Start keeps Origin and fixes Corner at the new click, then enters stage 2. A Start
    // in stage 0 or 2 restarts stage 1, with all three points at the click.
    if (Stage == 1) {
        Current = p;
        Stage = 2;
    } else {
        Current = p;
        Origin = p;
        Stage = 1;
    }
    Redessine(avant | Etendue(zoom, ox, oy));
}

void Select::Move(TPoint p, short zoom, short ox, short oy)
{
    if (Stage == 0)
        return;
    const QRect avant = Etendue(zoom, ox, oy);
    // In stage 1 Corner follows Current, so the two points stay equal; RetourSelect uses that
    // equality to tell the stages apart.
    if (Stage == 1)
        Corner = p;
    Current = p;
    Redessine(avant | Etendue(zoom, ox, oy));
}

TPoint Select::GetPoint(short i) const
{
    switch (i) {
    case 1:
        return Current;
    case 2:
        return Corner;
    default:
        return Origin;
    }
}

void Select::Peint(QPainter& p, short zoom, short ox, short oy)
{
    if (Stage == 0)
        return;
    DepDC dc(p);
    Draw(dc, Origin, Current, Corner, zoom, ox, oy);
}

QRect Select::Etendue(short zoom, short ox, short oy)
{
    if (Stage == 0)
        return QRect();
    DepDC dc;
    Draw(dc, Origin, Current, Corner, zoom, ox, oy);
    // A one-pixel margin keeps the repaint from clipping the band's edges.
    return dc.Etendue().adjusted(-1, -1, 1, 1);
}

void Select::Redessine(const QRect& zone)
{
    // Without a widget, or with an empty area, nothing is repainted.
    if (Zone && !zone.isEmpty())
        Zone->update(zone);
}

// ---- the shapes ----

RectSelect::~RectSelect() = default;

void RectSelect::Draw(DepDC& dc, TPoint origin, TPoint current, TPoint, short zoom, short ox, short oy)
{
    const QPoint a = Ecran(origin, zoom, ox, oy), b = Ecran(current, zoom, ox, oy);
    dc.Rectangle(a.x(), a.y(), b.x(), b.y());
}

DivSelect::~DivSelect() = default;

void DivSelect::Draw(DepDC& dc, TPoint origin, TPoint current, TPoint, short zoom, short ox, short oy)
{
    const QPoint a = Ecran(origin, zoom, ox, oy);
    // The elbow gives a horizontal run from the origin, then a vertical run down to the current
    // point.
    const QPoint coude = Ecran(TPoint(current.x, origin.y), zoom, ox, oy);
    const QPoint b = Ecran(current, zoom, ox, oy);
    dc.MoveTo(a.x(), a.y());
    dc.LineTo(coude.x(), coude.y());
    dc.LineTo(b.x(), b.y());
}

RetourSelect::~RetourSelect() = default;

void RetourSelect::Draw(DepDC& dc, TPoint origin, TPoint current, TPoint corner, short zoom, short ox,
                        short oy)
{
    QPoint a, coude, b;
    // Stage 1 goes across from the origin to the corner's column, then down to the current row.
    // Stage 2 goes down from the fixed corner to the current row, then across to the current
    // point.
    if (corner == current) {
        a = Ecran(origin, zoom, ox, oy);
        coude = Ecran(TPoint(corner.x, origin.y), zoom, ox, oy);
        b = Ecran(TPoint(corner.x, current.y), zoom, ox, oy);
    } else {
        a = Ecran(corner, zoom, ox, oy);
        coude = Ecran(TPoint(corner.x, current.y), zoom, ox, oy);
        b = Ecran(current, zoom, ox, oy);
    }
    dc.MoveTo(a.x(), a.y());
    dc.LineTo(coude.x(), coude.y());
    dc.LineTo(b.x(), b.y());
}

DepRec::DepRec(QWidget* zone, const TRect& frame) : Select(zone), Frame(frame) {}

DepRec::~DepRec() = default;

void DepRec::Draw(DepDC& dc, TPoint origin, TPoint current, TPoint, short zoom, short ox, short oy)
{
    const QPoint a = Ecran(origin, zoom, ox, oy), b = Ecran(current, zoom, ox, oy);
    dc.MoveTo(a.x(), a.y());
    dc.LineTo(b.x(), b.y());
    // The frame moves by the same diagram offset as the line from origin to current; for example,
    // dx = 3 moves a left edge at 10 to 13.
    const int dx = current.x - origin.x, dy = current.y - origin.y;
    const QPoint c1 = Ecran(TPoint(Frame.left + dx, Frame.top + dy), zoom, ox, oy);
    const QPoint c2 = Ecran(TPoint(Frame.right + dx, Frame.bottom + dy), zoom, ox, oy);
    // The moved frame is drawn as an outline only.
    dc.Rectangle(c1.x(), c1.y(), c2.x(), c2.y(), false);
}
