/*
 * Each command's icon is drawn with QPainter on a 24×24 unit grid rather than loaded from files.
 * Image scales that grid to one pixmap size and has Dessine paint it. Icone gathers four such
 * sizes into one QIcon. Dessine chooses the drawing from the command id, with Pas drawing the step
 * boxes several tools share, and any id it does not know gets a plain square. The public functions
 * give the command icons and reuse three of these drawings for the application, diagram and
 * nomenclature icons.
 */
#include "Icones.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "Commandes.h"

namespace {

// ENCRE is the pen colour for the outlines, CYAN fills step boxes, and BLEU fills the save icon
// and the undo and redo arrows.
const QColor ENCRE(20, 20, 30);
const QColor CYAN(128, 255, 255);
const QColor BLEU(40, 90, 170);

// Draws a cyan-filled box with the current pen. With double_, a second rectangle is drawn 2 units
// inside on each side, as for the initial step (14 wide gives an inner 10). A non-empty lettre is
// centred in the box in bold 9-pixel type. The brush stays cyan afterwards, and the pen is left
// unchanged.
void Pas(QPainter& p, qreal x, qreal y, qreal w, qreal h, bool double_ = false, const QString& lettre = {})
{
    p.setBrush(CYAN);
    p.drawRect(QRectF(x, y, w, h));
    if (double_)
        p.drawRect(QRectF(x + 2, y + 2, w - 4, h - 4));
    if (!lettre.isEmpty()) {
        QFont f("DejaVu Sans");
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(x, y, w, h), Qt::AlignCenter, lettre);
    }
}

// Every case starts from the same 1.2-wide ink pen with no brush, then changes pen or brush freely
// without restoring them. This is harmless because Image makes a new painter for each pixmap.
void Dessine(QPainter& p, int id)
{
    p.setPen(QPen(ENCRE, 1.2));
    p.setBrush(Qt::NoBrush);
    switch (id) {
    // The drawing tools are the ids OUTIL_PREMIER onwards, at offsets 0 to 10. The initial step is
    // the step drawing with a doubled box.
    case cmd::OUTIL_PREMIER + 0: // initial step
        p.drawLine(QPointF(12, 1), QPointF(12, 5));
        Pas(p, 5, 5, 14, 14, true);
        p.drawLine(QPointF(12, 19), QPointF(12, 23));
        break;
    case cmd::OUTIL_PREMIER + 1: // step
        p.drawLine(QPointF(12, 1), QPointF(12, 5));
        Pas(p, 5, 5, 14, 14);
        p.drawLine(QPointF(12, 19), QPointF(12, 23));
        break;
    case cmd::OUTIL_PREMIER + 2: // transition
        p.drawLine(QPointF(12, 2), QPointF(12, 22));
        // A thicker pen makes the transition's crossbar stand out from its vertical link.
        p.setPen(QPen(ENCRE, 2.4));
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        break;
    case cmd::OUTIL_PREMIER + 3: // OR divergence
        p.drawLine(QPointF(12, 2), QPointF(12, 9));
        p.drawLine(QPointF(4, 9), QPointF(20, 9));
        p.drawLine(QPointF(5, 9), QPointF(5, 22));
        p.drawLine(QPointF(19, 9), QPointF(19, 22));
        break;
    case cmd::OUTIL_PREMIER + 4: // OR convergence
        p.drawLine(QPointF(5, 2), QPointF(5, 15));
        p.drawLine(QPointF(19, 2), QPointF(19, 15));
        p.drawLine(QPointF(4, 15), QPointF(20, 15));
        p.drawLine(QPointF(12, 15), QPointF(12, 22));
        break;
    case cmd::OUTIL_PREMIER + 5: // AND divergence
        p.drawLine(QPointF(12, 2), QPointF(12, 8));
        p.drawLine(QPointF(3, 8), QPointF(21, 8));
        p.drawLine(QPointF(3, 11), QPointF(21, 11));
        p.drawLine(QPointF(5, 11), QPointF(5, 22));
        p.drawLine(QPointF(19, 11), QPointF(19, 22));
        break;
    case cmd::OUTIL_PREMIER + 6: // AND convergence
        p.drawLine(QPointF(5, 2), QPointF(5, 13));
        p.drawLine(QPointF(19, 2), QPointF(19, 13));
        p.drawLine(QPointF(3, 13), QPointF(21, 13));
        p.drawLine(QPointF(3, 16), QPointF(21, 16));
        p.drawLine(QPointF(12, 16), QPointF(12, 22));
        break;
    case cmd::OUTIL_PREMIER + 7: { // return link: an upward loop arrow
        QPainterPath chemin;
        chemin.moveTo(14, 21);
        chemin.lineTo(5, 21);
        chemin.lineTo(5, 4);
        chemin.lineTo(14, 4);
        p.drawPath(chemin);
        p.drawLine(QPointF(2, 13), QPointF(5, 9));
        p.drawLine(QPointF(5, 9), QPointF(8, 13));
        p.drawLine(QPointF(14, 1), QPointF(14, 23));
        break;
    }
    case cmd::OUTIL_PREMIER + 8: // macro-step
        Pas(p, 5, 4, 14, 16, false, "M");
        p.drawLine(QPointF(5, 16), QPointF(19, 16));
        p.drawLine(QPointF(5, 18), QPointF(19, 18));
        break;
    // Offsets 9 and 10 are lettered boxes: "E" with a link leaving downward, "S" with a link
    // arriving from above.
    case cmd::OUTIL_PREMIER + 9:
        Pas(p, 5, 4, 14, 14, false, "E");
        p.drawLine(QPointF(12, 18), QPointF(12, 23));
        break;
    case cmd::OUTIL_PREMIER + 10:
        p.drawLine(QPointF(12, 1), QPointF(12, 6));
        Pas(p, 5, 6, 14, 14, false, "S");
        break;
    case cmd::MODE_SELECTION: { // arrow
        QPainterPath fleche;
        fleche.moveTo(6, 3);
        fleche.lineTo(6, 19);
        fleche.lineTo(10, 15);
        fleche.lineTo(13, 21);
        fleche.lineTo(15, 20);
        fleche.lineTo(12, 14);
        fleche.lineTo(18, 14);
        fleche.closeSubpath();
        // Only the arrow is filled white, so it stays visible on dark toolbars.
        p.setBrush(Qt::white);
        p.drawPath(fleche);
        break;
    }
    case cmd::MODE_EFFACEMENT: // waste bin
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(6, 8, 12, 13));
        p.drawLine(QPointF(4, 6), QPointF(20, 6));
        p.drawRect(QRectF(9, 3, 6, 3));
        p.drawLine(QPointF(10, 11), QPointF(10, 18));
        p.drawLine(QPointF(14, 11), QPointF(14, 18));
        break;
    case cmd::MODE_TEXTE: { // "abc" with a text cursor
        QFont f("DejaVu Sans");
        f.setPixelSize(9);
        p.setFont(f);
        p.drawText(QRectF(1, 6, 18, 12), Qt::AlignCenter, "abc");
        p.drawLine(QPointF(20, 5), QPointF(20, 19));
        p.drawLine(QPointF(18, 5), QPointF(22, 5));
        p.drawLine(QPointF(18, 19), QPointF(22, 19));
        break;
    }
    case cmd::MODE_LIAISON: // corner line
        p.drawLine(QPointF(4, 4), QPointF(4, 19));
        p.drawLine(QPointF(4, 19), QPointF(20, 19));
        p.drawLine(QPointF(20, 19), QPointF(20, 8));
        p.setPen(QPen(ENCRE, 2.4));
        p.drawLine(QPointF(14, 8), QPointF(22, 8));
        break;
    case cmd::NOUVEAU:
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(5, 2), QPointF(14, 2), QPointF(19, 7), QPointF(19, 22), QPointF(5, 22)}));
        p.drawPolyline(QPolygonF({QPointF(14, 2), QPointF(14, 7), QPointF(19, 7)}));
        break;
    case cmd::OUVRIR:
        p.setBrush(QColor(240, 200, 90));
        p.drawPolygon(QPolygonF({QPointF(2, 6), QPointF(9, 6), QPointF(11, 8), QPointF(20, 8), QPointF(20, 20), QPointF(2, 20)}));
        p.setBrush(QColor(250, 220, 120));
        p.drawPolygon(QPolygonF({QPointF(2, 20), QPointF(6, 11), QPointF(23, 11), QPointF(20, 20)}));
        break;
    case cmd::SAUVEGARDER:
        p.setBrush(BLEU);
        p.drawRect(QRectF(3, 3, 18, 18));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 10, 7));
        p.drawRect(QRectF(6, 14, 12, 7));
        break;
    // Annuler is a thin open curve with a two-line hook, while Defaire and Refaire below use a
    // thicker path with a filled head.
    case cmd::ANNULER: {
        QPainterPath arc;
        arc.moveTo(6, 10);
        arc.cubicTo(10, 3, 21, 5, 19, 14);
        arc.cubicTo(18, 18, 14, 20, 10, 20);
        p.setPen(QPen(ENCRE, 2));
        p.drawPath(arc);
        p.drawLine(QPointF(6, 10), QPointF(6, 4));
        p.drawLine(QPointF(6, 10), QPointF(12, 10));
        break;
    }
    case cmd::DEFAIRE:
    case cmd::REFAIRE: {
        // A hooked arrow going back to the left (forward to the right for
        // Refaire), with a solid head: apart from the thin curve of Annuler.
        p.save();
        // translate(24, 0) followed by scale(-1, 1) maps x to 24 − x. The head's tip at x = 2
        // therefore lands at x = 22, so Refaire points right. save/restore keep this mirror from
        // reaching any later drawing.
        if (id == cmd::REFAIRE) {
            p.translate(24, 0);
            p.scale(-1, 1);
        }
        QPainterPath crochet;
        crochet.moveTo(8, 9);
        crochet.lineTo(14, 9);
        crochet.cubicTo(22, 9, 22, 20, 14, 20);
        crochet.lineTo(9, 20);
        p.setPen(QPen(BLEU, 2.6, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(crochet);
        QPainterPath tete;
        tete.moveTo(2, 9);
        tete.lineTo(9, 3);
        tete.lineTo(9, 15);
        tete.closeSubpath();
        p.setPen(QPen(ENCRE, 1));
        p.setBrush(BLEU);
        p.drawPath(tete);
        p.restore();
        break;
    }
    case cmd::IMPRIMER:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 2, 10, 8));
        p.setBrush(QColor(190, 190, 200));
        p.drawRect(QRectF(3, 10, 18, 8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 15, 10, 7));
        break;
    case cmd::APERCU:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 2, 13, 18));
        p.setBrush(QColor(220, 240, 255));
        p.drawEllipse(QPointF(14, 13), 5, 5);
        p.setPen(QPen(ENCRE, 2.4));
        p.drawLine(QPointF(18, 17), QPointF(22, 22));
        break;
    case cmd::ZOOM1:
    case cmd::ZOOM2:
    case cmd::ZOOM3: {
        p.setBrush(QColor(220, 240, 255));
        p.drawEllipse(QPointF(10, 10), 7, 7);
        p.setPen(QPen(ENCRE, 2.4));
        p.drawLine(QPointF(15, 15), QPointF(21, 21));
        QFont f("DejaVu Sans");
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.setPen(ENCRE);
        // The digit is the id's distance from ZOOM1 plus one, so ZOOM1 shows 1.
        p.drawText(QRectF(3, 3, 14, 14), Qt::AlignCenter, QString::number(id - cmd::ZOOM1 + 1));
        break;
    }
    // An id with no drawing of its own still gets a visible square, not an empty icon.
    default:
        p.drawRect(QRectF(4, 4, 16, 16));
        break;
    }
}

// The pixmap starts transparent so that only the strokes show. The scale taille / 24 maps the grid
// onto it: 16 pixels gives a factor of about 0.67, and 48 pixels gives 2.
QPixmap Image(int id, int taille)
{
    QPixmap pm(taille, taille);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(taille / 24.0, taille / 24.0);
    Dessine(p, id);
    return pm;
}

// Four sizes are added so that QIcon can pick the nearest pixmap for menus, toolbars and window
// frames instead of rescaling a single one.
QIcon Icone(int id)
{
    QIcon icone;
    for (int taille : {16, 24, 32, 48})
        icone.addPixmap(Image(id, taille));
    return icone;
}

} // namespace

QIcon IconeCommande(int id) { return Icone(id); }
// The application's icon is the initial-step drawing.
QIcon IconeApplication() { return Icone(cmd::OUTIL_PREMIER); }
// Diagram windows use the plain step drawing.
QIcon IconeDiagramme() { return Icone(cmd::OUTIL_PREMIER + 1); }
// Nomenclature windows reuse the "abc" drawing of the text mode.
QIcon IconeNomenclature() { return Icone(cmd::MODE_TEXTE); }
