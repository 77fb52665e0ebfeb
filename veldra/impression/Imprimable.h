#pragma once

#include <QDate>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

class QPainter;
class veldraWindowView;

// A window that can be printed and previewed, page by page.
//
// The page it is given is the printable area of the paper measured in the
// screen's pixels (96 to the inch): the painter maps that rectangle onto the
// paper, so the window draws a page as it would draw it on the screen and
// the paper shows it at the screen's size. Sizes are page units: give fonts
// a pixel size (a point size would be resolved at the printer's resolution
// and then scaled a second time).
class Imprimable {
public:
    virtual ~Imprimable() = default;
    // The document's name: the print job's name and the one the error
    // messages quote.
    virtual QString Titre() const = 0;
    // How many pages the window fills on pages of that size (1 or more).
    virtual int NombrePages(const QRect& page) const = 0;
    // Draws page numero (from 1) into the page rectangle.
    virtual void PeintPage(QPainter& p, int numero, const QRect& page) = 0;
};

// Any window that has NombrePages(const QRect&) and
// PeintPage(QPainter&, int, const QRect&) of its own (the nomenclatures).
template <class Fenetre>
class ImprimableFenetre : public Imprimable {
public:
    ImprimableFenetre(Fenetre& fenetre, const QString& titre) : f(fenetre), titre(titre) {}
    QString Titre() const override { return titre; }
    int NombrePages(const QRect& page) const override { return f.NombrePages(page); }
    void PeintPage(QPainter& p, int numero, const QRect& page) override { f.PeintPage(p, numero, page); }

private:
    Fenetre& f;
    QString titre;
};

// A diagram view: one page. The diagram alone (the view draws so while
// veldraWindowView::Impression answers true, which the application ties to
// its printing counter), its ink scaled to fill the page above the footer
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
