#pragma once

#include <QDate>
#include <QPointF>
#include <QRectF>

#include "impression/Imprimable.h"

class veldraWindowView;

// A diagram view: one page. The diagram alone, its ink scaled to fill the page above the footer
// and centred across it, with its proportions kept; the footer holds the
// document's name on the left and the date of printing on the right.
class ImprimableVue : public Imprimable {
public:
    // The footer's height, in page units, under the diagram.
    static constexpr int HAUTEUR_PIED = 24;
    // The largest enlargement: a small chart is printed at three times its
    // screen size at most (the view's largest zoom), not blown up to fill
    // the sheet.
    static constexpr double AGRANDISSEMENT_MAX = 3.0;

    ImprimableVue(veldraWindowView& vue, const QString& titre) : vue(vue), titre(titre) {}
    QString Titre() const override { return titre; }
    int NombrePages(const QRect&) const override { return 1; }
    void PeintPage(QPainter& p, int numero, const QRect& page) override;

    // The footer's date, in the French way: "05/03/2025".
    static QString DatePied(const QDate& date);
    // Where the diagram's extent goes on the page: the scale from diagram
    // units to page units and the page point of the extent's top-left
    // corner. A null scale when there is nothing to draw.
    struct Placement {
        double echelle = 0;
        QPointF coin;
    };
    static Placement Place(const QRectF& etendue, const QRect& page);

private:
    veldraWindowView& vue;
    QString titre;
};
