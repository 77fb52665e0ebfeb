/*
 * Turns the drawing calls of a TDC into SVG elements appended to one body text, while Etend grows
 * a bounding box over every point drawn. Lines and rectangles take their stroke from the current
 * pen through Trait. Texts are converted from the code page to UTF-8, escaped, and squeezed to the
 * font's average width by Placement. Document wraps the body in an svg element whose viewBox is
 * that box plus a margin, sized by the zoom. Only what was drawn before the call is in it.
 */
#include "rendu/SurfaceSvg.h"

#include <algorithm>
#include <cstdio>

#include "platform/Cp1252.h"

namespace {

std::string Couleur(TColor c)
{
    char texte[8];
    // Seven characters and the terminating NUL fill the eight bytes.
    std::snprintf(texte, sizeof texte, "#%02x%02x%02x", c.r, c.g, c.b);
    return texte;
}

std::string Xml(const std::string& utf8)
{
    std::string s;
    for (char c : utf8) {
        switch (c) {
        case '&':
            s += "&amp;";
            break;
        case '<':
            s += "&lt;";
            break;
        case '>':
            s += "&gt;";
            break;
        case '"':
            s += "&quot;";
            break;
        default:
            // Control characters are not allowed in XML text.
            s += (static_cast<unsigned char>(c) < 0x20 && c != '\t') ? ' ' : c;
        }
    }
    return s;
}

std::string N(int v) { return std::to_string(v); }

} // namespace

// A zoom of 0 gives 1, and 5 gives 3.
SurfaceSvg::SurfaceSvg(int z) : zoom(std::clamp(z, 1, 3)) {}

std::string SurfaceSvg::Familles(const std::string& face)
{
    if (face == "Times New Roman")
        return "'Times New Roman', 'Liberation Serif', 'DejaVu Serif', serif";
    if (face == "Norim Fonts" || face == "Norim Font" || face == "VELDRA")
        return "'Norim Fonts', 'VELDRA', 'DejaVu Sans Condensed', 'DejaVu Sans', sans-serif";
    // Any other face is asked for by its own quoted name, with sans-serif after it.
    return "'" + face + "', sans-serif";
}

void SurfaceSvg::Etend(int x, int y)
{
    // The first point sets both corners, so the box never stretches back to (0, 0).
    if (vide) {
        xmin = xmax = x;
        ymin = ymax = y;
        vide = false;
        return;
    }
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
}

std::string SurfaceSvg::Trait() const
{
    std::string s = " stroke=\"" + Couleur(Pen().couleur) + "\" stroke-width=\""
                    + N(Pen().largeur < 1 ? 1 : Pen().largeur) + "\"";
    if (Pen().style == TPen::Dot)
        s += " stroke-dasharray=\"1 1\"";
    return s;
}

void SurfaceSvg::Ligne(TPoint a, TPoint b)
{
    Etend(a.x, a.y);
    Etend(b.x, b.y);
    corps += "<line x1=\"" + N(a.x) + "\" y1=\"" + N(a.y) + "\" x2=\"" + N(b.x) + "\" y2=\""
             + N(b.y) + "\"" + Trait() + " stroke-linecap=\"square\"/>\n";
}

void SurfaceSvg::Rect(const TRect& r)
{
    // A reversed rectangle is normalised: left 10 and right 4 give x 4 and width 6.
    const int l = std::min(r.left, r.right), t = std::min(r.top, r.bottom);
    const int w = std::abs(r.right - r.left), h = std::abs(r.bottom - r.top);
    Etend(l, t);
    Etend(l + w, t + h);
    corps += "<rect x=\"" + N(l) + "\" y=\"" + N(t) + "\" width=\"" + N(w) + "\" height=\"" + N(h)
             + "\" fill=\"" + Couleur(Brush().couleur) + "\"" + Trait() + "/>\n";
}

std::string SurfaceSvg::AttributsTexte(std::size_t) const
{
    const TFont& f = Font();
    std::string s = " font-family=\"" + Familles(f.face) + "\" font-size=\"" + N(f.hauteur)
                    + "\" fill=\"#000000\"";
    if (f.italique)
        s += " font-style=\"italic\"";
    // Any weight of 600 or more is bold; the fill is always black.
    if (f.poids >= 600)
        s += " font-weight=\"bold\"";
    return s;
}

namespace {

// A font of average width w in a cell of height h is the face squeezed
// sideways: the SVG reader draws the face at its own width, so the text is
// scaled by w over the face's own average width at that height (the
// weighted average of the lower-case letters and the space: 0.401 em for
// Times New Roman and Liberation Serif, 0.456 em for DejaVu Sans Condensed).
std::string Placement(double x, int base, const TFont& f)
{
    // Times New Roman of height 20 and average width 10 gives an own width of 8.02 and a scale of
    // 1.247. A width of 0 keeps the scale at 1.
    const double propre = f.hauteur * (f.face == "Times New Roman" ? 0.401 : 0.456);
    const double echelle = f.largeur > 0 && propre > 0 ? f.largeur / propre : 1.0;
    char texte[96];
    std::snprintf(texte, sizeof texte, " transform=\"translate(%g %d) scale(%.3f 1)\"", x, base,
                  echelle);
    return texte;
}

} // namespace

void SurfaceSvg::Texte(TPoint coin, const std::string& texte)
{
    if (texte.empty())
        return;
    const TFont& f = Font();
    // The width is estimated at one average width per byte, each byte being one code-page
    // character, or half the height when the font has no width: 5 bytes at width 8 give 40.
    const int largeur = static_cast<int>(texte.size()) * (f.largeur > 0 ? f.largeur : f.hauteur / 2);
    Etend(coin.x, coin.y);
    Etend(coin.x + largeur, coin.y + f.hauteur);
    // The background is emitted first so that the text lies over it.
    if (BkMode() == OPAQUE) {
        corps += "<rect x=\"" + N(coin.x) + "\" y=\"" + N(coin.y) + "\" width=\"" + N(largeur)
                 + "\" height=\"" + N(f.hauteur) + "\" fill=\"" + Couleur(BkColor()) + "\"/>\n";
    }
    // The baseline is four fifths down the cell, rounded: a height of 20 gives 16 below the top.
    const int base = coin.y + (f.hauteur * 4 + 2) / 5;
    corps += "<text" + Placement(coin.x, base, f) + AttributsTexte(texte.size())
             + " xml:space=\"preserve\">" + Xml(Cp1252VersUtf8(texte)) + "</text>\n";
}

void SurfaceSvg::TexteCentre(const TRect& r, const std::string& texte)
{
    if (texte.empty())
        return;
    const TFont& f = Font();
    Etend(r.left, r.top);
    Etend(r.right, r.bottom);
    const int base = r.top + (f.hauteur * 4 + 2) / 5;
    // Centred from the text's width in the font's average widths: readers
    // do not agree on where a scaled text's middle lies.
    const int largeur = static_cast<int>(texte.size()) * (f.largeur > 0 ? f.largeur : f.hauteur / 2);
    // A rectangle from 0 to 100 and a text 40 wide start at 30. No opaque background is drawn
    // here, and the box grows by the rectangle only.
    corps += "<text" + Placement((r.left + r.right - largeur) / 2.0, base, f)
             + AttributsTexte(texte.size()) + " xml:space=\"preserve\">"
             + Xml(Cp1252VersUtf8(texte)) + "</text>\n";
}

TRect SurfaceSvg::Cadre() const
{
    const int marge = 10;
    // An empty drawing still gives a 20 by 20 frame.
    if (vide)
        return TRect(0, 0, 2 * marge, 2 * marge);
    return TRect(xmin - marge, ymin - marge, xmax + marge, ymax + marge);
}

std::string SurfaceSvg::Document() const
{
    const TRect c = Cadre();
    const int x0 = c.left;
    const int y0 = c.top;
    const int w = c.Width();
    const int h = c.Height();
    // The pixel size is the frame times the zoom while the viewBox stays in diagram units, so
    // readers scale the picture by the zoom. The white rectangle lies under the body.
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\""
                    + N(w * zoom) + "\" height=\"" + N(h * zoom) + "\" viewBox=\"" + N(x0) + " "
                    + N(y0) + " " + N(w) + " " + N(h) + "\">\n"
                    + "<rect x=\"" + N(x0) + "\" y=\"" + N(y0) + "\" width=\"" + N(w)
                    + "\" height=\"" + N(h) + "\" fill=\"#ffffff\"/>\n" + corps + "</svg>\n";
    return s;
}
