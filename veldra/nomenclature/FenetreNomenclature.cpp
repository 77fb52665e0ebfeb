/*
 * Implements the shared base of the nomenclature windows: subclasses supply the heading, the
 * screen and paper lists, the style and the paper title, and these functions pass them to the
 * nomenclature drawing functions, either for the screen's paint pass or for a printed page. Scroll
 * positions are kept in units of UNITE_DEFILEMENT pixels, so Decalage multiplies them by that unit
 * and resizeEvent divides the viewport height by it.
 */
#include "nomenclature/FenetreNomenclature.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "impression/EtatImpression.h"

namespace {
const QColor GRIS(128, 128, 128);
}

FenetreNomenclature::FenetreNomenclature(QWidget* parent) : QAbstractScrollArea(parent)
{
    // A scroller of 10 by 10 units over 100 by 100, with a vertical bar only.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Both bars get the range 0 to 100 and a step of one unit, so with 10-pixel units the picture
    // scrolls by at most 1000 pixels.
    for (QScrollBar* barre : {horizontalScrollBar(), verticalScrollBar()}) {
        barre->setRange(0, 100);
        barre->setSingleStep(1);
    }
    // The paint pass always fills the whole viewport with grey first, so Qt need not erase it
    // beforehand.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

QFont FenetreNomenclature::Police() const
{
    return testAttribute(Qt::WA_SetFont) ? font() : nomenclature::PoliceParDefaut();
}

int FenetreNomenclature::HauteurLigne() const { return nomenclature::HauteurEcran(Police()); }

int FenetreNomenclature::HauteurLignePapier() const { return nomenclature::HauteurPapier(Police()); }

QPoint FenetreNomenclature::Decalage() const
{
    return QPoint(horizontalScrollBar()->value() * UNITE_DEFILEMENT,
                  verticalScrollBar()->value() * UNITE_DEFILEMENT);
}

QSize FenetreNomenclature::TailleMaximale() const
{
    // A null printing state counts as never printing.
    return impression && impression->EnCours() ? QSize(32000, 32000) : maximumSize();
}

int FenetreNomenclature::NombrePages(const QRect& page) const
{
    return nomenclature::NombrePages(page.height(), HauteurLignePapier(),
                                     nomenclature::Nombre(ListePapier()));
}

void FenetreNomenclature::PeintPage(QPainter& p, int page, const QRect& pageRect) const
{
    if (pageRect.isEmpty())
        return;
    nomenclature::PeintPage(p, Police(), Entete(), TitrePapier(), ListePapier(), page, pageRect);
}

void FenetreNomenclature::Peint(QPainter& p) const
{
    p.save();
    p.fillRect(QRect(QPoint(0, 0), viewport()->size()), GRIS);
    const QPoint d = Decalage();
    p.translate(-d.x(), -d.y());
    nomenclature::PeintEcran(p, Police(), Entete(), ListeEcran(), Style());
    p.restore();
}

void FenetreNomenclature::paintEvent(QPaintEvent* /*e*/)
{
    QPainter p(viewport());
    Peint(p);
}

void FenetreNomenclature::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The page step is the viewport height in whole units, at least 1: a 95-pixel viewport gives
    // 9, and one under 10 pixels still steps by 1.
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height() / UNITE_DEFILEMENT));
}
