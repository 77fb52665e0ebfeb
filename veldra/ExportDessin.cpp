/*
 * Writes the chart as an SVG, PNG or PDF file, chosen from the path's ending. All three take their
 * frame from the SVG surface. SVG draws onto that surface directly, while PNG and PDF draw through
 * a Qt painter shifted so the frame's corner lands at the origin. The bytes are built in memory
 * and handed to Ecrit, which writes them through QSaveFile, so a file appears or is replaced only
 * once commit succeeds.
 */
#include "ExportDessin.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>

#include "Grafcet.h"
#include "rendu/SurfaceSvg.h"
#include "dessin/SurfaceQt.h"

namespace exportation {

namespace {

// The frame of the SVG picture, so that the three formats show the same
// part of the diagram plane.
TRect Cadre(Grafcet& g)
{
    // Drawn at zoom 1 only to learn the frame; this picture is thrown away, so PNG and PDF draw
    // the chart twice.
    SurfaceSvg svg(1);
    g.Dessine(svg);
    return svg.Cadre();
}

bool Ecrit(const QString& chemin, const QByteArray& octets, QString* erreur)
{
    QSaveFile f(chemin);
    // Any failure, a short write included, means commit is never reached or refuses, and the
    // earlier file stays as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size() || !f.commit()) {
        if (erreur)
            *erreur = QStringLiteral("Impossible d'écrire %1 : %2").arg(chemin, f.errorString());
        return false;
    }
    return true;
}

} // namespace

Format FormatDe(const QString& chemin)
{
    // Lower-cased first, so "Plan.SVG" counts as SVG.
    const QString n = chemin.toLower();
    if (n.endsWith(QStringLiteral(".svg")))
        return Format::Svg;
    if (n.endsWith(QStringLiteral(".png")))
        return Format::Png;
    if (n.endsWith(QStringLiteral(".pdf")))
        return Format::Pdf;
    return Format::Aucun;
}

QString Filtres()
{
    return QStringLiteral("Image SVG (*.svg);;Image PNG (*.png);;Document PDF (*.pdf)");
}

bool Exporte(Grafcet& g, const QString& chemin, int zoom, QString* erreur)
{
    // The zoom is pinned to 1 to 3: 0 becomes 1 and 5 becomes 3, which keeps the PNG at most three
    // times the frame.
    zoom = std::clamp(zoom, 1, 3);
    switch (FormatDe(chemin)) {
    case Format::Svg: {
        SurfaceSvg svg(static_cast<short>(zoom));
        g.Dessine(svg);
        return Ecrit(chemin, QByteArray::fromStdString(svg.Document()), erreur);
    }
    case Format::Png: {
        const TRect c = Cadre(g);
        QImage image(c.Width() * zoom, c.Height() * zoom, QImage::Format_RGB32);
        // A frame too large to allocate gives a null image, reported here instead of being drawn
        // into.
        if (image.isNull()) {
            if (erreur)
                *erreur = QStringLiteral("Le grafcet est trop grand pour une image à ce zoom.");
            return false;
        }
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            // Scaled before translating, so the shift is in diagram units: a frame whose corner is
            // at (-10,-10) puts that corner at pixel (0,0) at zoom 2 as at zoom 1.
            p.scale(zoom, zoom);
            p.translate(-c.left, -c.top);
            SurfaceQt surface(p, SurfaceQt::TRAITS_ECHELLE);
            g.Dessine(surface);
        }
        QByteArray octets;
        QBuffer tampon(&octets);
        tampon.open(QIODevice::WriteOnly);
        image.save(&tampon, "PNG");
        return Ecrit(chemin, octets, erreur);
    }
    case Format::Pdf: {
        const TRect c = Cadre(g);
        QByteArray octets;
        QBuffer tampon(&octets);
        tampon.open(QIODevice::WriteOnly);
        {
            // One diagram unit is one point: the page is the chart's size.
            QPdfWriter pdf(&tampon);
            pdf.setCreator(QStringLiteral("Veldra"));
            pdf.setResolution(72);
            pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(c.Width(), c.Height()), QPageSize::Point),
                                          QPageLayout::Portrait, QMarginsF()));
            QPainter p(&pdf);
            p.translate(-c.left, -c.top);
            SurfaceQt surface(p, SurfaceQt::TRAITS_ECHELLE);
            g.Dessine(surface);
        }
        return Ecrit(chemin, octets, erreur);
    }
    case Format::Aucun:
        break;
    }
    if (erreur)
        *erreur = QStringLiteral("Format d'image inconnu : %1\nChoisissez un nom en .svg, .png ou .pdf.")
                      .arg(chemin);
    return false;
}

} // namespace exportation
