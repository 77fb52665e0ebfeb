/*
 * Prints a diagram view as one page. PeintPage takes the view's ink extent, widens it by a white
 * band, and asks Place for the scale and corner that fit it above the footer. It then paints the
 * diagram through that mapping, and draws the footer's rule, title and date.
 */
#include "vue/ImprimableVue.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <algorithm>

#include "vue/veldraWindowView.h"

namespace {

// The white band kept around the ink, in diagram units, so that the
// outermost lines are not on the page's edge.
constexpr int BORD_DESSIN = 4;

} // namespace

QString ImprimableVue::DatePied(const QDate& date)
{
    return QLocale(QLocale::French, QLocale::France).toString(date, QStringLiteral("dd/MM/yyyy"));
}

ImprimableVue::Placement ImprimableVue::Place(const QRectF& etendue, const QRect& page)
{
    Placement placement;
    // The zone for the diagram is the page less the footer's strip at its bottom.
    const QRectF zone(page.left(), page.top(), page.width(), page.height() - HAUTEUR_PIED);
    if (etendue.width() <= 0 || etendue.height() <= 0 || zone.width() <= 0 || zone.height() <= 0)
        return placement;
    // The smaller of the two fits keeps the proportions, capped by AGRANDISSEMENT_MAX: an extent
    // of 100 by 50 on an 800 by 600 zone gives min(8, 12, 3) = 3.
    placement.echelle = std::min({zone.width() / etendue.width(), zone.height() / etendue.height(),
                                  AGRANDISSEMENT_MAX});
    // Centred across the zone only and kept against its top: (800 - 100 * 3) / 2 = 250 from the
    // left.
    placement.coin = QPointF(zone.left() + (zone.width() - etendue.width() * placement.echelle) / 2, zone.top());
    return placement;
}

void ImprimableVue::PeintPage(QPainter& p, int, const QRect& page)
{
    const TRect e = vue.EtendueDessin();
    // An empty extent gives a null rectangle, so Place returns a zero scale and only the footer is
    // printed.
    const QRectF etendue = e.Width() > 0 || e.Height() > 0
                               ? QRectF(e.left, e.top, e.Width(), e.Height())
                                     .adjusted(-BORD_DESSIN, -BORD_DESSIN, BORD_DESSIN, BORD_DESSIN)
                               : QRectF();
    const Placement placement = Place(etendue, page);
    if (placement.echelle > 0) {
        p.save();
        p.translate(placement.coin);
        p.scale(placement.echelle, placement.echelle);
        // The extent's top-left corner is moved to the origin first, then scaled, then moved to
        // the placement's corner.
        p.translate(-etendue.topLeft());
        vue.PeintDiagramme(p);
        p.restore();
    }

    // The footer: a rule across the page, then the name and the date.
    p.save();
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(10);
    p.setFont(police);
    QPen trait(Qt::black, 0.5);
    p.setPen(trait);
    // QRect's bottom() is one less than top plus height, hence the + 1.
    const double haut = page.bottom() + 1 - HAUTEUR_PIED + 6;
    p.drawLine(QPointF(page.left(), haut), QPointF(page.right() + 1, haut));
    const QRectF ligne(page.left(), haut + 3, page.width(), page.bottom() + 1 - haut - 3);
    const QString date = DatePied(QDate::currentDate());
    // The date's width plus 8 is kept clear, so the title, elided in its middle, never reaches the
    // date.
    const double largeurDate = QFontMetricsF(police).horizontalAdvance(date) + 8;
    p.drawText(ligne.adjusted(0, 0, -largeurDate, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               QFontMetricsF(police).elidedText(titre, Qt::ElideMiddle, ligne.width() - largeurDate));
    p.drawText(ligne, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, date);
    p.restore();
}
