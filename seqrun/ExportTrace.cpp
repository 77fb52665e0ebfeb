/*
 * Paints a trace on white, into a PNG image or an SVG document of the given size, then writes the
 * finished bytes through EcritFichier, which reports any failure in erreur.
 */
#include "ExportTrace.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "EcritureFichier.h"

namespace {

// The traces' rectangle in the picture: room for the axis labels at the top.
QRect Zone(QSize taille) { return QRect(QPoint(4, 6), taille - QSize(8, 6)); }

} // namespace

bool ExportePngTrace(const QString& chemin, QSize taille, const PeintureTrace& peins, QString* erreur)
{
    QImage image(taille, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter ends with this scope, before the image is encoded.
        QPainter p(&image);
        peins(p, Zone(taille));
    }
    // Encoded in memory first, so a failed encoding returns before any file is touched.
    QByteArray png;
    QBuffer tampon(&png);
    tampon.open(QIODevice::WriteOnly);
    if (!image.save(&tampon, "PNG")) {
        if (erreur)
            *erreur = QStringLiteral("Impossible de faire l'image %1.").arg(chemin);
        return false;
    }
    return EcritFichier(chemin, png, erreur);
}

bool ExporteSvgTrace(const QString& chemin, QSize taille, const QString& titre, const QString& description,
                     const PeintureTrace& peins, QString* erreur)
{
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    {
        // Generator and painter end with this scope, which completes the SVG in the buffer before
        // its data is written.
        QSvgGenerator svg;
        svg.setOutputDevice(&tampon);
        svg.setSize(taille);
        svg.setViewBox(QRect(QPoint(0, 0), taille));
        svg.setTitle(titre);
        svg.setDescription(description);
        QPainter p(&svg);
        p.fillRect(QRect(QPoint(0, 0), taille), Qt::white);
        peins(p, Zone(taille));
    }
    return EcritFichier(chemin, tampon.data(), erreur);
}
