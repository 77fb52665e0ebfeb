#pragma once

#include <QAbstractScrollArea>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "seqrun_export.h"

class QPainter;
class TDC;
class TGrafDoc;
class SGrafcet;

// The chart of a diagram document, read-only, in a scrolling area. The
// elements draw themselves (Grafcet::Dessine) on the surface that the
// editor supplies, so the chart looks exactly as in the editor's view;
// without one they draw through the diagram library's SVG picture.
class SEQRUN_EXPORT VueGrafcet : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Makes a drawing surface over a painter whose transform already maps
    // diagram units to the device.
    using FabriqueSurface = std::function<std::unique_ptr<TDC>(QPainter&)>;

    // What a run lays over the chart: a mark beside each enabled transition
    // (green when it can fire, orange when it waits), with the explanation
    // of its receptivity as its tooltip, and a text beside some steps (the
    // time they have been active).
    struct MarqueTransition {
        int rang = 0; // transition rank
        bool franchissable = false;
        QString bulle;
    };
    struct TexteEtape {
        int rang = 0; // step rank
        QString texte;
    };

    // The document is neither owned nor deleted; null shows an empty chart.
    explicit VueGrafcet(TGrafDoc* document, QWidget* parent = nullptr);

    void SetSurface(FabriqueSurface fabrique);
    bool AvecSurface() const { return static_cast<bool>(fabrique); }
    // Device pixels per diagram unit, 1 to 3.
    void SetZoom(int z);
    int Zoom() const { return zoom; }
    // The part of the diagram shown when scrolled to the top left, in
    // diagram units: every element with a margin.
    QRect Etendue() const { return etendue; }
    // Measures the chart again and repaints it: after a change of the
    // diagram (the states of the steps while it runs).
    void Rafraichit();

    // Replaces the run's marks and texts and repaints; empty lists clear them.
    void SetSurcouche(std::vector<MarqueTransition> transitions, std::vector<TexteEtape> etapes);
    const std::vector<MarqueTransition>& Transitions() const { return marques; }
    const std::vector<TexteEtape>& TextesEtapes() const { return textes; }
    // The tooltip shown at a point of the viewport: the explanation of the
    // enabled transition there, or an empty text.
    QString BulleEn(QPoint pointVue) const;
    // Where an element lies in the viewport, in device pixels.
    QRect RectVue(const SGrafcet& e) const;
    // Scrolls so that the element is visible.
    void Montre(const SGrafcet& e);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* e) override;

private:
    void Mesure();
    void MetAJourBarres();
    void Dessine(QPainter& p);
    void DessineSurcouche(QPainter& p);
    static QRect Rect(const SGrafcet& e);

    TGrafDoc* document;
    FabriqueSurface fabrique;
    int zoom = 2;
    QRect etendue;
    std::vector<MarqueTransition> marques;
    std::vector<TexteEtape> textes;
};
