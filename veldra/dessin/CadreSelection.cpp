/*
 * Geometry and painting of the selection frame. The constructor orders the corners and clamps the
 * thickness. Poignees derives eight square handles, each as wide as the thickness, from the frame
 * and the style. HitTest checks those handles before the inside of the frame, and Peint draws the
 * optional hatched band, then the dotted outline, then the handles.
 */
#include "dessin/CadreSelection.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// Half-open test: a point on the right or bottom edge is outside.
bool Dans(const TRect& r, TPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

QRectF VersQRectF(const TRect& r) { return QRectF(r.left, r.top, r.Width(), r.Height()); }

} // namespace

CadreSelection::CadreSelection(const TRect& r, unsigned s, int e)
    : cadre(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)),
      style(s), epaisseur(std::max(1, e))
{
}

std::array<TRect, 8> CadreSelection::Poignees() const
{
    const int t = epaisseur;
    // Left (or top) edge of the handles of each column (or row): inside the
    // frame against its sides, or outside them.
    const bool dehors = style & POIGNEES_DEHORS;
    // Example with left 10 and thickness 4: outside handles span 6 to 10, touching the frame's
    // side, while inside handles span 10 to 14.
    const int x0 = dehors ? cadre.left - t : cadre.left;
    const int x2 = dehors ? cadre.right : cadre.right - t;
    // The middle handles are centred: for a frame from 0 to 100 with thickness 6, x1 = 50 - 3 =
    // 47, so the handle spans 47 to 53.
    const int x1 = (cadre.left + cadre.right) / 2 - t / 2;
    const int y0 = dehors ? cadre.top - t : cadre.top;
    const int y2 = dehors ? cadre.bottom : cadre.bottom - t;
    const int y1 = (cadre.top + cadre.bottom) / 2 - t / 2;
    auto carre = [t](int x, int y) { return TRect(x, y, x + t, y + t); };
    return {carre(x0, y0), carre(x1, y0), carre(x2, y0), carre(x2, y1),
            carre(x2, y2), carre(x1, y2), carre(x0, y2), carre(x0, y1)};
}

CadreSelection::Zone CadreSelection::HitTest(TPoint p) const
{
    const std::array<TRect, 8> poignees = Poignees();
    // Handles are tested before the inside, so a handle lying within the frame wins over DEDANS.
    // Zone(i) relies on the enum values 0 to 7 following the array order.
    for (std::size_t i = 0; i < poignees.size(); ++i)
        if (Dans(poignees[i], p))
            return Zone(i);
    return Dans(cadre, p) ? DEDANS : DEHORS;
}

void CadreSelection::Peint(QPainter& p) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    if (style & BORD_HACHURE) {
        const bool dehors = style & POIGNEES_DEHORS;
        const QRectF r = dehors ? VersQRectF(cadre).adjusted(-epaisseur, -epaisseur, epaisseur, epaisseur)
                                : VersQRectF(cadre);
        const QRectF dedans = dehors ? VersQRectF(cadre) : r.adjusted(epaisseur, epaisseur, -epaisseur, -epaisseur);
        QPainterPath bord;
        // The even-odd rule turns the inner rectangle into a hole, leaving only the band.
        bord.setFillRule(Qt::OddEvenFill);
        bord.addRect(r);
        // When the frame is narrower than two thicknesses, the inner rectangle is invalid and the
        // whole frame is hatched. Example: inside style, width 6 and thickness 4 give an inner
        // width of -2.
        if (dedans.isValid())
            bord.addRect(dedans);
        p.fillPath(bord, QBrush(QColor(96, 96, 96), Qt::BDiagPattern));
    }
    QPen trait(Qt::black, 1, Qt::DotLine);
    // A cosmetic pen stays one pixel wide whatever scale the painter applies.
    trait.setCosmetic(true);
    p.setPen(trait);
    p.setBrush(Qt::NoBrush);
    p.drawRect(VersQRectF(cadre));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The handles are painted last, over the outline and the band.
    for (const TRect& poignee : Poignees())
        p.drawRect(VersQRectF(poignee));
    p.restore();
}
