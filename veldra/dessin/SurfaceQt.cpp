#include "dessin/SurfaceQt.h"


#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ConversionTexte.h"

namespace {

// The reference size of the fonts: texts are drawn at this size and scaled,
// so that fractional cell heights and squeezed widths come out exactly.
constexpr int TAILLE_REFERENCE = 100;

QColor Couleur(TColor c) { return QColor(c.r, c.g, c.b); }

} // namespace

SurfaceQt::SurfaceQt(QPainter& peintre, Traits t) : p(peintre), traits(t) {}

QStringList SurfaceQt::Familles(const std::string& face)
{
    if (face == "Times New Roman")
        return {"Times New Roman", "Liberation Serif", "DejaVu Serif"};
    if (face == "Norim Fonts" || face == "Norim Font" || face == "VELDRA")
        return {QString::fromStdString(face), "VELDRA", "Norim Fonts", "Norim Font",
                "DejaVu Sans Condensed", "DejaVu Sans"};
    return {VersQString(face)};
}

QFont SurfaceQt::Police(const TFont& f)
{
    QFont police;
    const QStringList familles = Familles(f.face);
    police.setFamilies(familles);
    police.setStyleHint(f.face == "Times New Roman" ? QFont::Serif : QFont::SansSerif);
    police.setPixelSize(TAILLE_REFERENCE);
    police.setItalic(f.italique);
    // Weight 0 asks for the face's default weight.
    police.setWeight(f.poids <= 0 ? QFont::Normal : QFont::Weight(std::clamp(f.poids, 100, 900)));
    police.setHintingPreference(QFont::PreferNoHinting);
    return police;
}

// The average character width as fonts of the charts' origin declare it:
// the weighted average of the lower-case letters and the space (the weights
// of the original font tables). A font asked with an average width of w is
// the face scaled so that this average is w, whatever face stands in for
// the one named.
static double LargeurMoyenne(const QFontMetricsF& m)
{
    static const int poids[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                  56, 17, 4,  49, 56, 71,  31, 10, 18, 3,  18, 2, 166};
    double somme = 0;
    for (int i = 0; i < 26; ++i)
        somme += poids[i] * m.horizontalAdvance(QChar('a' + i));
    somme += poids[26] * m.horizontalAdvance(QLatin1Char(' '));
    const double moyenne = somme / 1000.0;
    return moyenne > 0 ? moyenne : m.averageCharWidth();
}

SurfaceQt::Echelle SurfaceQt::EchelleDe(const TFont& f)
{
    Echelle e;
    e.police = Police(f);
    const QFontMetricsF m(e.police);
    const double cellule = std::max(1.0, m.ascent() + m.descent());
    // A positive height is the cell's height (ascent and descent), a
    // negative one the characters' own height; 0 is the default size.
    const int hauteur = f.hauteur == 0 ? 10 : f.hauteur;
    e.sy = hauteur > 0 ? hauteur / cellule : -hauteur / double(TAILLE_REFERENCE);
    const double moyenne = LargeurMoyenne(m);
    e.sx = f.largeur > 0 && moyenne > 0 ? f.largeur / moyenne : e.sy;
    e.montee = m.ascent() * e.sy;
    return e;
}

double SurfaceQt::LargeurTexte(const TFont& f, const QString& texte)
{
    const Echelle e = EchelleDe(f);
    return QFontMetricsF(e.police).horizontalAdvance(texte) * e.sx;
}

const SurfaceQt::Echelle& SurfaceQt::EchelleCourante()
{
    if (echelleValide && policeEchelle == Font())
        return echelle;
    echelle = EchelleDe(Font());
    policeEchelle = Font();
    echelleValide = true;
    return echelle;
}

int SurfaceQt::LargeurStylo() const
{
    const int l = std::max(1, Pen().largeur);
    if (traits == TRAITS_PIXEL)
        return l;
    const QTransform t = p.worldTransform();
    const double pixels = l * std::sqrt(std::abs(t.determinant()));
    return std::max(1, int(std::lround(pixels)));
}

QPen SurfaceQt::Stylo() const
{
    QPen stylo(Couleur(Pen().couleur), LargeurStylo(), Pen().style == TPen::Dot ? Qt::DotLine : Qt::SolidLine);
    // The lines are drawn in device pixels with the world transform reset.
    // On the screen the pen is cosmetic: its width is the screen's pixels.
    // Scaled traits give it the device's pixels as a plain width instead: a
    // device that records the drawing to show it at another scale (the
    // print preview records the printer's pixels and shows them shrunk to
    // the window) then scales the lines with the rest of the page, where a
    // cosmetic width would keep the printer's 13 pixels on the screen and
    // turn every box into a black block.
    stylo.setCosmetic(traits == TRAITS_PIXEL);
    return stylo;
}

// Lines and rectangles are drawn in device pixels, from the mapped points:
// a rectangle then covers exactly the pixels from its mapped left and top up
// to, but not including, its mapped right and bottom, whatever the zoom.
void SurfaceQt::Ligne(TPoint a, TPoint b)
{
    const QTransform t = p.worldTransform();
    const QPoint da = t.map(QPointF(a.x, a.y)).toPoint();
    const QPoint db = t.map(QPointF(b.x, b.y)).toPoint();
    const QPen stylo = Stylo();
    p.save();
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(stylo);
    p.drawLine(da, db);
    p.restore();
}

void SurfaceQt::Rect(const TRect& r)
{
    const QTransform t = p.worldTransform();
    const QRectF d = t.mapRect(QRectF(QPointF(std::min(r.left, r.right), std::min(r.top, r.bottom)),
                                      QPointF(std::max(r.left, r.right), std::max(r.top, r.bottom))));
    const int gauche = int(std::lround(d.left())), haut = int(std::lround(d.top()));
    const int largeur = int(std::lround(d.right())) - gauche;
    const int hauteur = int(std::lround(d.bottom())) - haut;
    if (largeur < 1 || hauteur < 1)
        return;
    QPen stylo = Stylo();
    stylo.setJoinStyle(Qt::MiterJoin);
    p.save();
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(gauche, haut, largeur, hauteur), Couleur(Brush().couleur));
    p.setPen(stylo);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline of QRect(x, y, w, h) covers x to x + w.
    p.drawRect(QRect(gauche, haut, largeur - 1, hauteur - 1));
    p.restore();
}

double SurfaceQt::Largeur(const QString& texte)
{
    const Echelle& e = EchelleCourante();
    return QFontMetricsF(e.police).horizontalAdvance(texte) * e.sx;
}

void SurfaceQt::Ecrit(double x, int haut, const QString& texte, double largeur)
{
    const Echelle& e = EchelleCourante();
    if (BkMode() == OPAQUE) {
        const int h = std::abs(Font().hauteur == 0 ? 10 : Font().hauteur);
        p.fillRect(QRectF(x, haut, largeur, h), Couleur(BkColor()));
    }
    p.save();
    p.setWorldTransform(QTransform(e.sx, 0, 0, e.sy, x, haut + e.montee) * p.worldTransform());
    p.setFont(e.police);
    p.setPen(Qt::black);
    p.drawText(QPointF(0, 0), texte);
    p.restore();
}

void SurfaceQt::Texte(TPoint coin, const std::string& octets)
{
    if (octets.empty())
        return;
    const QString texte = VersQString(octets);
    Ecrit(coin.x, coin.y, texte, Largeur(texte));
}

// Centred horizontally at the rectangle's top and clipped to it, as a
// single-line text drawn in a box.
void SurfaceQt::TexteCentre(const TRect& r, const std::string& octets)
{
    if (octets.empty())
        return;
    const QString texte = VersQString(octets);
    const QRectF boite(QPointF(std::min(r.left, r.right), std::min(r.top, r.bottom)),
                       QPointF(std::max(r.left, r.right), std::max(r.top, r.bottom)));
    if (boite.isEmpty())
        return;
    const double largeur = Largeur(texte);
    p.save();
    p.setClipRect(boite, Qt::IntersectClip);
    Ecrit(boite.center().x() - largeur / 2, int(boite.top()), texte, largeur);
    p.restore();
}

// ---- EtendueQt ----

void EtendueQt::Etend(double x, double y)
{
    const int gauche = int(std::floor(x)), haut = int(std::floor(y));
    const int droite = int(std::ceil(x)), bas = int(std::ceil(y));
    if (vide) {
        xmin = gauche, ymin = haut, xmax = droite, ymax = bas;
        vide = false;
        return;
    }
    xmin = std::min(xmin, gauche);
    ymin = std::min(ymin, haut);
    xmax = std::max(xmax, droite);
    ymax = std::max(ymax, bas);
}

void EtendueQt::Ligne(TPoint a, TPoint b)
{
    Etend(a.x, a.y);
    Etend(b.x, b.y);
}

void EtendueQt::Rect(const TRect& r)
{
    Etend(r.left, r.top);
    Etend(r.right, r.bottom);
}

void EtendueQt::Texte(TPoint coin, const std::string& octets)
{
    if (octets.empty())
        return;
    const int h = std::abs(Font().hauteur == 0 ? 10 : Font().hauteur);
    const SurfaceQt::Echelle& e = EchelleCourante();
    const double largeur = QFontMetricsF(e.police).horizontalAdvance(VersQString(octets)) * e.sx;
    Etend(coin.x, coin.y);
    Etend(coin.x + largeur, coin.y + h);
}

const SurfaceQt::Echelle& EtendueQt::EchelleCourante()
{
    if (!echelleValide || !(policeEchelle == Font())) {
        echelle = SurfaceQt::EchelleDe(Font());
        policeEchelle = Font();
        echelleValide = true;
    }
    return echelle;
}

// A centred text is clipped to its box: the box is its extent at most.
void EtendueQt::TexteCentre(const TRect& r, const std::string& octets)
{
    if (octets.empty())
        return;
    Rect(r);
}
