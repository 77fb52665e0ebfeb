#pragma once

#include <QString>

class Grafcet;

// "Exporter...": the chart as a picture file, chosen by its name's ending.
//   .svg  the SVG surface's picture, the same bytes as `veldra-cli svg`;
//   .png  the screen's drawing at the zoom factor, on white;
//   .pdf  the screen's drawing as vectors, one page the size of the chart.
// All three frame the same part of the diagram plane: the drawing's extent
// with a margin of 10 diagram units. The file is written safely: an existing file is replaced only once the new
// one is whole.
namespace exportation {

enum class Format { Aucun, Svg, Png, Pdf };

Format FormatDe(const QString& chemin);
// The filters of the save dialog, SVG first.
QString Filtres();

// False with the reason in French (unknown ending, file not writable).
bool Exporte(Grafcet& g, const QString& chemin, int zoom, QString* erreur = nullptr);

} // namespace exportation
