#pragma once

#include <QSize>
#include <QString>
#include <functional>

class QPainter;
class QRect;

// The picture exports of the run window's traces (the timing chart, the
// displacement diagram): drawn on white in a picture of the size given,
// with a small margin, then written only when whole (see EcritFichier).
// False, with the French reason, when the file cannot be written.
using PeintureTrace = std::function<void(QPainter&, const QRect&)>;
bool ExportePngTrace(const QString& chemin, QSize taille, const PeintureTrace& peins, QString* erreur);
bool ExporteSvgTrace(const QString& chemin, QSize taille, const QString& titre, const QString& description,
                     const PeintureTrace& peins, QString* erreur);
