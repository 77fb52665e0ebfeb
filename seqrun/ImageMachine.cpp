#include "ImageMachine.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <limits>

#include "ConversionTexte.h"
#include "machines/Machine.h"

namespace {

constexpr double PI = 3.14159265358979323846;
// Between the name of a part and each of its orders, on their line.
constexpr double ESPACE_MORCEAUX = 10;
// At least that much between two texts side by side, more than between
// the name of a part and its orders, so that two never read as one line.
constexpr double ECART_TEXTES = 1.5 * ESPACE_MORCEAUX;

const QColor METAL_CLAIR(200, 208, 216);
const QColor METAL_FONCE(120, 132, 146);
const QColor CONTOUR(58, 68, 80);
const QColor TIGE(226, 230, 234);
const QColor MOUVEMENT(31, 111, 209);
const QColor DEFAUT(214, 32, 32);
const QColor CAPTEUR_VRAI(39, 201, 63);
const QColor CAPTEUR_VRAI_BORD(19, 122, 37);
const QColor CAPTEUR_FAUX(230, 230, 230);
const QColor FORCE(255, 140, 0);
const QColor TEXTE(30, 30, 30);
const QColor TEXTE_DISCRET(90, 90, 90);

// The kind's name without accents or case: the file may write "vérin".
QString Simplifie(const QString& s)
{
    QString n = s.normalized(QString::NormalizationForm_D).toLower();
    QString r;
    for (QChar c : n)
        if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    return r;
}

enum class Sorte { Verin, Chariot, Broche, Cuve, Chauffage, Moteur, Convoyeur, Tremie, Bol, Skip, Axe, Afficheur,
                   Voyant, Bouton, Commutateur, Potentiometre, Malaxeur, Autre };

Sorte SorteDe(const QString& genre)
{
    const QString g = Simplifie(genre);
    struct Mot {
        const char* mot;
        Sorte sorte;
    };
    // The first word found wins: "chariot" before "axe" ("axe de chariot"
    // is an axis though, so "axe" is looked for first).
    static const Mot mots[] = {
        {"malaxeur", Sorte::Malaxeur},
        {"verin", Sorte::Verin},        {"etau", Sorte::Verin},          {"axe", Sorte::Axe},
        {"chariot", Sorte::Chariot},    {"broche", Sorte::Broche},       {"perceuse", Sorte::Broche},
        {"foret", Sorte::Broche},       {"cuve", Sorte::Cuve},           {"reservoir", Sorte::Cuve},
        {"chauff", Sorte::Chauffage},   {"resistance", Sorte::Chauffage}, {"agitat", Sorte::Moteur},
        {"melang", Sorte::Moteur},      {"moteur", Sorte::Moteur},
        {"convoy", Sorte::Convoyeur},   {"tapis", Sorte::Convoyeur},     {"tremie", Sorte::Tremie},
        {"bol", Sorte::Bol},            {"skip", Sorte::Skip},           {"benne", Sorte::Skip},
        {"afficheur", Sorte::Afficheur}, {"voyant", Sorte::Voyant},      {"lampe", Sorte::Voyant},
        {"bouton", Sorte::Bouton},      {"poussoir", Sorte::Bouton},     {"commutateur", Sorte::Commutateur},
        {"interrupteur", Sorte::Commutateur}, {"selecteur", Sorte::Commutateur},
        {"potentiometre", Sorte::Potentiometre}, {"consigne", Sorte::Potentiometre},
    };
    for (const Mot& m : mots)
        if (g.contains(QLatin1String(m.mot)))
            return m.sorte;
    return Sorte::Autre;
}

bool SorteSignal(Sorte s) { return s == Sorte::Voyant || s == Sorte::Bouton || s == Sorte::Commutateur; }

QString Decimal(double v, int decimales)
{
    return QString::number(v, 'f', decimales).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Where the moving member goes: 0 right, 1 left, 2 down, 3 up. The part
// places its rest sensor at the start of the travel and its end sensor at
// the end; else a quantity "orientation" may say it; else the long side of
// the place.
int Orientation(const ImageMachine::Piece& piece, int defautHorizontal = 0, int defautVertical = 2)
{
    const ImageMachine::Signal* debut = nullptr;
    const ImageMachine::Signal* fin = nullptr;
    for (const auto& s : piece.signaux) {
        const QString cle = Simplifie(s.cle);
        if (cle == QLatin1String("rentre") || cle == QLatin1String("arriere") || cle == QLatin1String("fin_arriere"))
            debut = &s;
        else if (cle == QLatin1String("sorti") || cle == QLatin1String("avant") || cle == QLatin1String("fin_avant"))
            fin = &s;
    }
    if (debut && fin && debut->position != fin->position) {
        const QPointF d = fin->position - debut->position;
        if (std::abs(d.x()) >= std::abs(d.y()))
            return d.x() >= 0 ? 0 : 1;
        return d.y() >= 0 ? 2 : 3;
    }
    if (piece.AGrandeur("orientation"))
        return std::clamp(static_cast<int>(std::lround(piece.Grandeur("orientation"))), 0, 3);
    return piece.place.width() >= piece.place.height() ? defautHorizontal : defautVertical;
}

// A frame along the motion: x from 0 to longueur along it, y across it from
// 0 to epaisseur, whatever the orientation on screen.
struct Repere {
    QTransform t;
    double longueur = 0, epaisseur = 0;
};

Repere RepereDe(const QRectF& r, int orientation)
{
    Repere f;
    switch (orientation) {
    case 1: // left
        f.t = QTransform(-1, 0, 0, 1, r.right(), r.top());
        f.longueur = r.width();
        f.epaisseur = r.height();
        break;
    case 2: // down
        f.t = QTransform(0, 1, 1, 0, r.left(), r.top());
        f.longueur = r.height();
        f.epaisseur = r.width();
        break;
    case 3: // up
        f.t = QTransform(0, -1, 1, 0, r.left(), r.bottom());
        f.longueur = r.height();
        f.epaisseur = r.width();
        break;
    default:
        f.t = QTransform(1, 0, 0, 1, r.left(), r.top());
        f.longueur = r.width();
        f.epaisseur = r.height();
        break;
    }
    return f;
}

QBrush Metal(const QRectF& r, bool vertical = false)
{
    QLinearGradient g(r.topLeft(), vertical ? r.topRight() : r.bottomLeft());
    g.setColorAt(0, METAL_CLAIR);
    g.setColorAt(0.5, QColor(232, 236, 240));
    g.setColorAt(1, METAL_FONCE);
    return g;
}

QPen Contour(const ImageMachine::Piece& piece, double largeur = 1.5)
{
    if (!piece.defaut.isEmpty())
        return QPen(DEFAUT, largeur + 0.5);
    return QPen(piece.enMarche ? MOUVEMENT : CONTOUR, largeur);
}

QColor Melange(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Water from cold blue to hot red.
QColor CouleurEau(double degres)
{
    return Melange(QColor(70, 140, 230), QColor(225, 70, 45), (degres - 15.0) / 70.0);
}

// The fraction 0..1 of a level: a position "niveau", else a quantity in %
// or against a capacity.
double Niveau(const ImageMachine::Piece& piece)
{
    for (const auto& p : piece.positions)
        if (Simplifie(p.nom).startsWith(QLatin1String("niveau")) || Simplifie(p.nom).startsWith(QLatin1String("remplissage")))
            return std::clamp(p.valeur, 0.0, 1.0);
    for (const auto& g : piece.grandeurs) {
        const QString nom = Simplifie(QString::fromStdString(g.nom));
        if (!nom.startsWith(QLatin1String("niveau")) && !nom.startsWith(QLatin1String("remplissage"))
            && !nom.startsWith(QLatin1String("contenu")))
            continue;
        if (g.unite == "%")
            return std::clamp(g.valeur / 100.0, 0.0, 1.0);
        for (const char* capacite : {"capacité", "capacite", "volume max", "niveau max"})
            if (piece.AGrandeur(capacite) && piece.Grandeur(capacite) > 0)
                return std::clamp(g.valeur / piece.Grandeur(capacite), 0.0, 1.0);
        if (g.valeur <= 1.0)
            return std::clamp(g.valeur, 0.0, 1.0);
        return std::clamp(g.valeur / 255.0, 0.0, 1.0);
    }
    if (!piece.positions.empty())
        return std::clamp(piece.positions.front().valeur, 0.0, 1.0);
    return 0;
}

double Temperature(const ImageMachine::Piece& piece, bool* connue = nullptr)
{
    for (const auto& g : piece.grandeurs) {
        const QString nom = Simplifie(QString::fromStdString(g.nom));
        if (nom.startsWith(QLatin1String("temperature"))) {
            if (connue)
                *connue = true;
            return g.valeur;
        }
    }
    if (connue)
        *connue = false;
    return 20;
}

// A fraction 0..1 of power for a heater: a quantity in %, else running.
double Puissance(const ImageMachine::Piece& piece)
{
    for (const auto& g : piece.grandeurs) {
        const QString nom = Simplifie(QString::fromStdString(g.nom));
        if (nom.startsWith(QLatin1String("puissance")) || nom.startsWith(QLatin1String("chauffe"))) {
            if (g.unite == "%")
                return std::clamp(g.valeur / 100.0, 0.0, 1.0);
            for (const char* maxi : {"puissance max", "puissance maximale", "puissance nominale"})
                if (piece.AGrandeur(maxi) && piece.Grandeur(maxi) > 0)
                    return std::clamp(g.valeur / piece.Grandeur(maxi), 0.0, 1.0);
            return g.valeur > 0 ? 1.0 : 0.0;
        }
    }
    return piece.enMarche ? 1.0 : 0.0;
}

class Peintre {
public:
    Peintre(QPainter& p, const ImageMachine& image, const CadreMachine& c, const QRectF& limite)
        : p(p), image(image), cadre(c), limite(limite)
    {
        police = p.font();
        police.setPixelSize(c.TailleTexte());
        gras = police;
        gras.setBold(true);
    }

    void Tout()
    {
        p.save();
        base = p.worldTransform();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(police);
        const QRectF cadreImage = cadre.Image(image);
        p.fillRect(cadreImage, QColor(250, 251, 252));
        p.setPen(QPen(QColor(210, 214, 220), 1));
        p.drawRect(cadreImage);
        // The parts and the symbols first, the texts last: each text takes
        // a place that covers nothing drawn and no text placed before it.
        for (std::size_t i = 0; i < image.pieces.size(); ++i) {
            courante = static_cast<int>(i);
            Piece(image.pieces[i]);
        }
        for (std::size_t i = 0; i < image.pieces.size(); ++i) {
            courante = static_cast<int>(i);
            for (const auto& s : image.pieces[i].signaux)
                Symbole(image.pieces[i], s);
        }
        // The names and orders of the parts are the largest texts: they go
        // first, leaving each sensor's label its place beside its symbol
        // when it has one; the labels then go there or elsewhere.
        for (std::size_t i = 0; i < image.pieces.size(); ++i)
            for (const auto& s : image.pieces[i].signaux)
                EtiquetteSignal(image.pieces[i], s, true);
        // The smaller parts first: their names have fewer places to go.
        std::vector<std::size_t> ordre(image.pieces.size());
        for (std::size_t i = 0; i < ordre.size(); ++i)
            ordre[i] = i;
        std::stable_sort(ordre.begin(), ordre.end(), [this](std::size_t a, std::size_t b) {
            const QRectF& pa = image.pieces[a].place;
            const QRectF& pb = image.pieces[b].place;
            return pa.width() * pa.height() < pb.width() * pb.height();
        });
        for (std::size_t i : ordre) {
            courante = static_cast<int>(i);
            Etiquettes(image.pieces[i]);
        }
        reserves.clear();
        for (std::size_t i = 0; i < image.pieces.size(); ++i) {
            courante = static_cast<int>(i);
            for (const auto& s : image.pieces[i].signaux)
                EtiquetteSignal(image.pieces[i], s, false);
        }
        for (std::size_t i = 0; i < image.pieces.size(); ++i) {
            courante = static_cast<int>(i);
            for (const auto& s : image.pieces[i].signaux)
                Marques(image.pieces[i], s);
        }
        p.restore();
    }

    TraceMachine trace;

private:
    // ---- what is where ----

    // What the part being drawn fills, given in the painter's frame of the
    // moment (a part drawn along its motion turns its frame).
    void Corps(const QRectF& r, const char* quoi)
    {
        trace.corps.push_back(
            {(p.worldTransform() * base.inverted()).mapRect(r.normalized()), QString::fromUtf8(quoi), courante});
    }
    void Texte(const QRectF& r, const QString& texte) { trace.textes.push_back({r, texte, courante}); }

    // How much of what is already there a text at `r` would cover, with a
    // pixel around it, and ECART_TEXTES beside another text; 0 when the
    // place is free.
    double Recouvrement(const QRectF& r) const
    {
        double aire = 0;
        auto ajoute = [&aire](const QRectF& marge, const QRectF& autre) {
            const QRectF i = marge.intersected(autre);
            if (!i.isEmpty())
                aire += (i.width() + 1) * (i.height() + 1);
        };
        const QRectF marge = r.adjusted(-1, -1, 1, 1), margeTexte = r.adjusted(-ECART_TEXTES, -1, ECART_TEXTES, 1);
        for (const auto& e : trace.corps)
            ajoute(marge, e.rect);
        for (const auto& e : trace.textes)
            ajoute(margeTexte, e.rect);
        for (const QRectF& e : reserves)
            ajoute(margeTexte, e);
        return aire;
    }

    // What sticks out of the limit (a block wider than the picture), as
    // bad as covering something.
    double Depasse(const QRectF& r) const
    {
        if (limite.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(r))
            return 0;
        const QRectF i = r.intersected(limite);
        return std::max(1.0, r.width() * r.height() - i.width() * i.height());
    }

    // Moved inside the limit when it sticks out (a label at the picture's edge).
    QPointF Dedans(QPointF origine, QSizeF taille) const
    {
        origine.setX(std::clamp(origine.x(), limite.left(), std::max(limite.left(), limite.right() - taille.width())));
        origine.setY(std::clamp(origine.y(), limite.top(), std::max(limite.top(), limite.bottom() - taille.height())));
        return origine;
    }

    // The first free place among the candidates (the top left corners of
    // texts of that size, in order of preference), else the one that covers
    // least. `morceaux` are the texts' rectangles from that corner.
    QPointF Choisit(const std::vector<QRectF>& morceaux, QSizeF taille, const std::vector<QPointF>& candidats) const
    {
        QPointF meilleur = candidats.empty() ? limite.topLeft() : Dedans(candidats.front(), taille);
        double moindre = std::numeric_limits<double>::max();
        for (const QPointF& c : candidats) {
            const QPointF o = Dedans(c, taille);
            double aire = 0;
            for (const QRectF& m : morceaux)
                aire += Recouvrement(m.translated(o)) + Depasse(m.translated(o));
            if (aire == 0)
                return o;
            if (aire < moindre) {
                moindre = aire;
                meilleur = o;
            }
        }
        return meilleur;
    }

    // The bodies that hold that point, smallest first (a probe in its tank):
    // a text that finds no room beside its symbol or its part goes beside them.
    std::vector<QRectF> Contenants(QPointF point, const QRectF& hors) const
    {
        std::vector<QRectF> r;
        for (const auto& e : trace.corps)
            if (e.rect.contains(point) && !hors.contains(e.rect)
                && e.rect.width() * e.rect.height() > hors.width() * hors.height())
                r.push_back(e.rect);
        std::sort(r.begin(), r.end(),
                  [](const QRectF& a, const QRectF& b) { return a.width() * a.height() < b.width() * b.height(); });
        return r;
    }

    // Around `r`, for a text of that size: beside it at the height `y`
    // (its middle), under and over it at the abscissa `x` (its middle).
    static void Autour(std::vector<QPointF>& c, const QRectF& r, QSizeF t, double x, double y, double ecart)
    {
        c.push_back(QPointF(r.right() + ecart, y - t.height() / 2));
        c.push_back(QPointF(r.left() - ecart - t.width(), y - t.height() / 2));
        c.push_back(QPointF(x - t.width() / 2, r.bottom() + ecart));
        c.push_back(QPointF(x - t.width() / 2, r.top() - ecart - t.height()));
    }

    // ---- the texts of a part: its name, the chart's orders, what it shows ----

    struct Morceau {
        QString texte;
        bool ordre = false; // a small square before it, blue while the output is true
        bool vrai = false;
        bool valeur = false; // what the part shows (a level, a speed)
        double largeur = 0;
    };
    struct Bloc {
        std::vector<QRectF> rects; // from the block's top left corner, one per morceau
        QSizeF taille;
    };

    // The morceaux on lines no wider than `largeurMax` (one at least on
    // each), each line centred in the block.
    Bloc Dispose(const std::vector<Morceau>& morceaux, double largeurMax) const
    {
        const double h = QFontMetricsF(police).height();
        std::vector<std::vector<std::size_t>> lignes(1);
        std::vector<double> largeurs(1, 0.0);
        for (std::size_t i = 0; i < morceaux.size(); ++i) {
            const double ajout = (lignes.back().empty() ? 0 : ESPACE_MORCEAUX) + morceaux[i].largeur;
            if (!lignes.back().empty() && largeurs.back() + ajout > largeurMax) {
                lignes.emplace_back();
                largeurs.push_back(0);
            }
            largeurs.back() += (lignes.back().empty() ? 0 : ESPACE_MORCEAUX) + morceaux[i].largeur;
            lignes.back().push_back(i);
        }
        Bloc b;
        b.rects.resize(morceaux.size());
        const double largeur = *std::max_element(largeurs.begin(), largeurs.end());
        for (std::size_t l = 0; l < lignes.size(); ++l) {
            double x = (largeur - largeurs[l]) / 2;
            for (std::size_t i : lignes[l]) {
                b.rects[i] = QRectF(x, static_cast<double>(l) * h, morceaux[i].largeur, h);
                x += morceaux[i].largeur + ESPACE_MORCEAUX;
            }
        }
        b.taille = QSizeF(largeur, static_cast<double>(lignes.size()) * h);
        return b;
    }

    // The name over the part, followed by the chart's orders to it (a small
    // square each, blue while the output is true) and what the part shows
    // ("1,5 L, 20,0 °C", "300 tr/min"); on more lines, beside the part or
    // under it when there is no room over it.
    void Etiquettes(const ImageMachine::Piece& piece)
    {
        const Sorte s = SorteDe(piece.genre);
        const QRectF r = cadre.R(piece.place);
        const QFontMetricsF fm(police), fmGras(gras);
        const double carre = fm.height() * 0.6;
        const QString titre = piece.libelle.isEmpty() ? piece.nom : piece.libelle;
        std::vector<Morceau> morceaux;
        if (!SorteSignal(s) && s != Sorte::Afficheur && !titre.isEmpty())
            morceaux.push_back({titre, false, false, false, fm.horizontalAdvance(titre) + 1});
        for (const auto& sig : piece.signaux)
            if (sig.lie && sig.role == moteur::Role::Actionneur) {
                const QString t = sig.analogique ? QStringLiteral("%1 = %2").arg(sig.nom).arg(sig.valeur) : sig.nom;
                morceaux.push_back({t, true, sig.valeur != 0, false, carre + 3 + fmGras.horizontalAdvance(t) + 1});
            }
        QString valeur = MontreTexte(s) ? piece.texte : QString();
        bool connue = false;
        // A tank that says nothing shows its temperature when it has one.
        if (valeur.isEmpty() && s == Sorte::Cuve)
            if (const double degres = Temperature(piece, &connue); connue)
                valeur = QStringLiteral("%1 °C").arg(Decimal(degres, 1));
        if (!valeur.isEmpty())
            morceaux.push_back({valeur, false, false, true, fm.horizontalAdvance(valeur) + 1});
        if (morceaux.empty())
            return;

        double plusLarge = 0;
        for (const auto& m : morceaux)
            plusLarge = std::max(plusLarge, m.largeur);
        std::vector<Bloc> blocs;
        for (double largeurMax : {std::numeric_limits<double>::max(), std::max(r.width(), limite.width() * 0.6),
                                  std::max(r.width(), limite.width() * 0.4), 0.0})
            blocs.push_back(Dispose(morceaux, std::max(largeurMax, plusLarge)));
        // Each layout over the part, under it (centred, then at either end),
        // beside it, a little further up or down; then beside what holds it.
        std::vector<std::pair<std::size_t, QPointF>> essais;
        for (std::size_t b = 0; b < blocs.size(); ++b) {
            const QSizeF t = blocs[b].taille;
            for (double y : {r.top() - 2 - t.height(), r.bottom() + 2})
                for (double x : {r.center().x() - t.width() / 2, r.left(), r.right() - t.width()})
                    essais.push_back({b, QPointF(x, y)});
            essais.push_back({b, QPointF(r.right() + 4, r.center().y() - t.height() / 2)});
            essais.push_back({b, QPointF(r.left() - 4 - t.width(), r.center().y() - t.height() / 2)});
            for (int k = 1; k <= 4; ++k)
                for (double y :
                     {r.top() - 2 - t.height() - k * fm.height() * 0.5, r.bottom() + 2 + k * fm.height() * 0.5})
                    for (double x : {r.center().x() - t.width() / 2, r.left(), r.right() - t.width()})
                        essais.push_back({b, QPointF(x, y)});
        }
        for (const QRectF& c : Contenants(r.center(), r))
            for (std::size_t b = 0; b < blocs.size(); ++b)
                for (int k : {0, -1, 1, -2, 2, -3, 3, -4, 4}) {
                    std::vector<QPointF> autour;
                    Autour(autour, c, blocs[b].taille, c.center().x(), r.center().y() + k * fm.height() * 0.5, 4);
                    for (const QPointF& o : autour)
                        essais.push_back({b, o});
                }
        // Of the free places, the nearest to the part, a line more counting
        // as its height further, and under or beside it as a line and a half
        // more than over it; none free, the one that covers least.
        std::size_t choisi = 0;
        QPointF origine;
        double moindre = std::numeric_limits<double>::max(), plusPres = moindre;
        for (const auto& [b, o] : essais) {
            const QPointF d = Dedans(o, blocs[b].taille);
            double aire = 0;
            for (const QRectF& m : blocs[b].rects)
                aire += Recouvrement(m.translated(d)) + Depasse(m.translated(d));
            const QRectF bloc(d, blocs[b].taille);
            const double dx = std::max({0.0, r.left() - bloc.right(), bloc.left() - r.right()});
            const double dy = std::max({0.0, r.top() - bloc.bottom(), bloc.top() - r.bottom()});
            const double distance =
                std::hypot(dx, dy) + bloc.height() + (bloc.bottom() > r.top() ? 1.5 * fm.height() : 0);
            if (aire == 0 ? (moindre > 0 || distance < plusPres) : aire < moindre) {
                moindre = aire;
                plusPres = distance;
                choisi = b;
                origine = d;
            }
        }

        for (std::size_t i = 0; i < morceaux.size(); ++i) {
            const Morceau& m = morceaux[i];
            const QRectF z = blocs[choisi].rects[i].translated(origine);
            double x = z.left();
            if (m.ordre) {
                p.setPen(QPen(QColor(40, 60, 110), 1));
                p.setBrush(m.vrai ? QColor(40, 110, 230) : QColor(225, 230, 240));
                p.drawRect(QRectF(x, z.top() + (z.height() - carre) / 2, carre, carre));
                x += carre + 3;
            }
            p.setFont(m.vrai ? gras : police);
            p.setPen(m.vrai ? QColor(20, 70, 170) : m.valeur ? TEXTE : TEXTE_DISCRET);
            p.drawText(QRectF(x, z.top(), z.right() - x, z.height()), Qt::AlignLeft | Qt::AlignBottom, m.texte);
            p.setFont(police);
            Texte(z, m.texte);
        }
    }

    // The parts whose text ("1,5 L, 20,0 °C", "300 tr/min") goes with their
    // name; a display shows its own.
    static bool MontreTexte(Sorte s)
    {
        return s == Sorte::Cuve || s == Sorte::Chauffage || s == Sorte::Moteur || s == Sorte::Tremie || s == Sorte::Axe
               || s == Sorte::Malaxeur || s == Sorte::Autre;
    }

    void Piece(const ImageMachine::Piece& piece)
    {
        const QRectF r = cadre.R(piece.place);
        p.save();
        switch (SorteDe(piece.genre)) {
        case Sorte::Verin: Verin(piece, r); break;
        case Sorte::Chariot: Chariot(piece, r); break;
        case Sorte::Broche: Broche(piece, r); break;
        case Sorte::Cuve: Cuve(piece, r); break;
        case Sorte::Chauffage: Chauffage(piece, r); break;
        case Sorte::Moteur: Moteur(piece, r); break;
        case Sorte::Convoyeur: Convoyeur(piece, r); break;
        case Sorte::Tremie: Tremie(piece, r); break;
        case Sorte::Bol: Bol(piece, r); break;
        case Sorte::Skip: Skip(piece, r); break;
        case Sorte::Axe: Axe(piece, r); break;
        case Sorte::Afficheur: Afficheur(piece, r); break;
        case Sorte::Voyant:
        case Sorte::Bouton:
        case Sorte::Commutateur: break; // drawn as their signal
        case Sorte::Potentiometre: Potentiometre(piece, r); break;
        case Sorte::Malaxeur: Malaxeur(piece, r); break;
        case Sorte::Autre: Autre(piece, r); break;
        }
        p.restore();
        if (!piece.defaut.isEmpty()) {
            p.save();
            p.setPen(QPen(DEFAUT, 2, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(-3, -3, 3, 3), 4, 4);
            p.restore();
        }
    }

    void Fleche(QPointF debut, QPointF fin, const QColor& c)
    {
        p.save();
        p.setPen(QPen(c, 2));
        p.drawLine(debut, fin);
        const QPointF d = fin - debut;
        const double n = std::hypot(d.x(), d.y());
        if (n > 0) {
            const QPointF u = d / n;
            const QPointF v(-u.y(), u.x());
            const double a = std::min(8.0, n * 0.5);
            QPolygonF tete{fin, fin - u * a + v * a * 0.5, fin - u * a - v * a * 0.5};
            p.setBrush(c);
            p.drawPolygon(tete);
        }
        p.restore();
    }

    void Verin(const ImageMachine::Piece& piece, const QRectF& r)
    {
        const Repere f = RepereDe(r, Orientation(piece));
        const double pos = std::clamp(piece.PositionDe("tige"), 0.0, 1.0);
        const double L = f.longueur, T = f.epaisseur;
        p.setTransform(f.t, true);
        const QRectF corps(0, T * 0.15, L * 0.5, T * 0.7);
        const double piston = std::max(3.0, L * 0.035);
        const double course = corps.width() - 2 * 3 - piston;
        const double xp = 3 + pos * course;
        // The chamber that pushes, tinted while it moves.
        p.setPen(Qt::NoPen);
        p.setBrush(Metal(corps));
        p.drawRect(corps);
        if (piece.enMarche && !piece.positions.empty()) {
            const int sens = piece.positions.front().sens;
            QRectF chambre = sens >= 0 ? QRectF(corps.left() + 2, corps.top() + 2, xp - 2, corps.height() - 4)
                                        : QRectF(xp + piston, corps.top() + 2, corps.right() - 2 - xp - piston,
                                                 corps.height() - 4);
            p.setBrush(QColor(120, 175, 240, 150));
            p.drawRect(chambre);
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(Contour(piece));
        p.drawRect(corps);
        // Rod and piston.
        const double longueurTige = L * 0.47;
        const QRectF tige(xp + piston, T * 0.42, longueurTige, T * 0.16);
        p.setPen(QPen(CONTOUR, 1));
        p.setBrush(TIGE);
        p.drawRect(tige);
        p.setBrush(QColor(70, 80, 92));
        p.drawRect(QRectF(xp, corps.top() + 2, piston, corps.height() - 4));
        p.setBrush(METAL_FONCE);
        p.drawRect(QRectF(tige.right(), T * 0.28, std::max(3.0, L * 0.025), T * 0.44));
        // The two ports of the air.
        p.setBrush(QColor(90, 100, 110));
        p.drawRect(QRectF(L * 0.03, 0, L * 0.03, T * 0.15));
        p.drawRect(QRectF(L * 0.44, 0, L * 0.03, T * 0.15));
        // The body, its ports and the rod out to the end of its stroke.
        Corps(QRectF(0, 0, L, T * 0.85), "vérin");
        p.setTransform(base);
    }

    void Chariot(const ImageMachine::Piece& piece, const QRectF& r)
    {
        const int o = Orientation(piece, 0, 0);
        const Repere f = RepereDe(r, o);
        const double pos = std::clamp(piece.PositionDe("chariot"), 0.0, 1.0);
        const double L = f.longueur, T = f.epaisseur;
        p.setTransform(f.t, true);
        // Rails, sleepers and end stops.
        const double rail = T * 0.86;
        p.setPen(QPen(QColor(150, 120, 90), 2));
        for (double x = 4; x < L; x += std::max(12.0, L / 24))
            p.drawLine(QPointF(x, rail - 2), QPointF(x, rail + 4));
        p.setPen(QPen(QColor(70, 70, 70), 3));
        p.drawLine(QPointF(0, rail), QPointF(L, rail));
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(QRectF(0, rail - T * 0.3, 4, T * 0.3));
        p.drawRect(QRectF(L - 4, rail - T * 0.3, 4, T * 0.3));
        const double largeur = std::min(L * 0.26, T * 1.8);
        const double roue = T * 0.12;
        const double hauteur = T * 0.5;
        const double x = 4 + pos * (L - 8 - largeur);
        const QRectF caisse(x, rail - 2 * roue - hauteur, largeur, hauteur);
        QLinearGradient g(caisse.topLeft(), caisse.bottomLeft());
        g.setColorAt(0, QColor(255, 196, 64));
        g.setColorAt(1, QColor(222, 140, 20));
        p.setBrush(g);
        p.setPen(Contour(piece));
        p.drawRoundedRect(caisse, 3, 3);
        p.setBrush(QColor(50, 50, 50));
        p.setPen(Qt::NoPen);
        for (double cx : {caisse.left() + largeur * 0.22, caisse.right() - largeur * 0.22})
            p.drawEllipse(QPointF(cx, rail - roue), roue, roue);
        p.setBrush(QColor(180, 180, 180));
        for (double cx : {caisse.left() + largeur * 0.22, caisse.right() - largeur * 0.22})
            p.drawEllipse(QPointF(cx, rail - roue), roue * 0.35, roue * 0.35);
        // The rails and the cart anywhere along them.
        Corps(QRectF(0, caisse.top(), L, rail + 4 - caisse.top()), "chariot");
        const int sens = piece.positions.empty() ? 0 : piece.positions.front().sens;
        p.setTransform(base);
        if (sens != 0) {
            const QPointF c = f.t.map(QPointF(caisse.center().x(), caisse.center().y()));
            const QPointF u = f.t.map(QPointF(caisse.center().x() + sens * largeur * 0.35, caisse.center().y())) - c;
            Fleche(c - u, c + u, MOUVEMENT);
        }
    }

    void Broche(const ImageMachine::Piece& piece, const QRectF& r)
    {
        const double pos = std::clamp(piece.PositionDe("broche"), 0.0, 1.0);
        const double w = r.width(), h = r.height();
        // Frame: a base, a column, the work piece in its vice.
        p.setPen(QPen(CONTOUR, 1));
        p.setBrush(QColor(150, 158, 168));
        p.drawRect(QRectF(r.left(), r.bottom() - h * 0.06, w, h * 0.06));
        p.drawRect(QRectF(r.left() + w * 0.06, r.top(), w * 0.1, h * 0.94));
        const QRectF piecePercee(r.center().x() - w * 0.22, r.bottom() - h * 0.2, w * 0.44, h * 0.14);
        // Taken out of the vice, the work piece is no longer drawn.
        const bool presente = PiecePresente();
        if (presente) {
            p.setBrush(QColor(176, 140, 96));
            p.drawRect(piecePercee);
        }
        // The head slides down the column over 45 % of the height.
        const QRectF tete(r.center().x() - w * 0.2, r.top() + pos * h * 0.42, w * 0.4, h * 0.2);
        p.setBrush(Metal(tete));
        p.setPen(Contour(piece));
        p.drawRoundedRect(tete, 3, 3);
        p.setPen(QPen(CONTOUR, 1));
        p.setBrush(QColor(110, 118, 128));
        p.drawRect(QRectF(r.left() + w * 0.16, tete.center().y() - h * 0.03, tete.left() - r.left() - w * 0.16, h * 0.06));
        // The drill: stripes that turn with the spindle; broken, a stub.
        const double longueur = h * 0.2;
        const double largeur = std::max(4.0, w * 0.06);
        const bool casse = !piece.defaut.isEmpty();
        const QRectF foret(r.center().x() - largeur / 2, tete.bottom(), largeur, casse ? longueur * 0.4 : longueur);
        p.setBrush(QColor(190, 196, 204));
        p.drawRect(foret);
        p.save();
        p.setClipRect(foret);
        p.setPen(QPen(QColor(80, 86, 94), 1.2));
        const double pas = std::max(4.0, largeur * 0.9);
        const double decalage = std::fmod(piece.phase / 360.0 * pas, pas);
        for (double y = foret.top() - pas + decalage; y < foret.bottom() + pas; y += pas)
            p.drawLine(QPointF(foret.left(), y), QPointF(foret.right(), y + pas * 0.6));
        p.restore();
        if (casse) {
            p.setPen(QPen(DEFAUT, 2));
            QPolygonF eclat;
            for (int i = 0; i <= 4; ++i)
                eclat << QPointF(foret.left() - 2 + i * (largeur + 4) / 4, foret.bottom() + (i % 2 ? 4 : 0));
            p.drawPolyline(eclat);
            // The broken tip, left in the work piece (and gone with it).
            if (presente) {
                p.setBrush(QColor(190, 196, 204));
                p.setPen(QPen(DEFAUT, 1));
                p.drawRect(QRectF(foret.left(), piecePercee.top() - longueur * 0.3, largeur, longueur * 0.3));
            }
        } else if (piece.enMarche) {
            // Turning: small arcs around the spindle.
            p.setPen(QPen(MOUVEMENT, 1.5));
            const QRectF arc(foret.center().x() - largeur * 1.6, foret.top() + 2, largeur * 3.2, largeur * 1.4);
            p.drawArc(arc, static_cast<int>(-piece.phase * 16) % (360 * 16), 220 * 16);
        }
        Corps(QRectF(r.left(), r.bottom() - h * 0.06, w, h * 0.06), "socle");
        Corps(QRectF(r.left() + w * 0.06, r.top(), w * 0.1, h * 0.94), "colonne");
        Corps(piecePercee, "pièce");
        // The head, its arm and the drill, from the top of their travel to its bottom.
        Corps(QRectF(r.left() + w * 0.16, r.top(), r.center().x() + w * 0.2 - r.left() - w * 0.16,
                     h * (0.42 + 0.2) + longueur),
              "tête");
    }

    // Whether a work piece is in the vice: what the switch that says so
    // (a part named "pièce" or "présence") says; no such switch, always.
    bool PiecePresente() const
    {
        for (const auto& autre : image.pieces) {
            const QString n = Simplifie(autre.nom + QLatin1Char(' ') + autre.libelle);
            if (SorteDe(autre.genre) != Sorte::Commutateur
                || !(n.contains(QLatin1String("piece")) || n.contains(QLatin1String("presence"))))
                continue;
            for (const auto& s : autre.signaux)
                if (s.lie && s.role == moteur::Role::Commutateur)
                    return s.valeur != 0;
            return autre.enMarche;
        }
        return true;
    }

    void Cuve(const ImageMachine::Piece& piece, const QRectF& r)
    {
        bool connue = false;
        const double degres = Temperature(piece, &connue);
        const double niveau = Niveau(piece);
        const double paroi = std::max(3.0, r.width() * 0.03);
        const QRectF interieur = r.adjusted(paroi, 0, -paroi, -paroi);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(245, 248, 252));
        p.drawRect(interieur);
        const QRectF eau(interieur.left(), interieur.bottom() - niveau * interieur.height(), interieur.width(),
                         niveau * interieur.height());
        QColor couleur = connue ? CouleurEau(degres) : QColor(70, 140, 230);
        QLinearGradient g(eau.topLeft(), eau.bottomLeft());
        couleur.setAlpha(200);
        g.setColorAt(0, couleur.lighter(115));
        couleur.setAlpha(235);
        g.setColorAt(1, couleur.darker(115));
        p.setBrush(g);
        p.drawRect(eau);
        // Ripples on the surface when something stirs it.
        if (niveau > 0.02) {
            p.setPen(QPen(QColor(255, 255, 255, 160), 1.2));
            const double amplitude = piece.enMarche ? 2.0 : 0.8;
            QPainterPath vague;
            vague.moveTo(eau.left(), eau.top());
            for (double x = 0; x <= eau.width(); x += 4)
                vague.lineTo(eau.left() + x, eau.top() + amplitude * std::sin(x / 9.0 + piece.phase * PI / 180.0));
            p.drawPath(vague);
        }
        // Walls: open at the top.
        p.setPen(QPen(CONTOUR, paroi, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        QPolygonF parois{r.topLeft() + QPointF(paroi / 2, 0), QPointF(r.left() + paroi / 2, r.bottom() - paroi / 2),
                         QPointF(r.right() - paroi / 2, r.bottom() - paroi / 2), r.topRight() - QPointF(paroi / 2, 0)};
        p.drawPolyline(parois);
        // Graduations.
        p.setPen(QPen(QColor(80, 80, 80), 1));
        for (int i = 1; i < 10; ++i) {
            const double y = interieur.bottom() - i * interieur.height() / 10;
            p.drawLine(QPointF(interieur.right() - (i % 5 ? 4 : 9), y), QPointF(interieur.right(), y));
        }
        // Inflow and outflow while their valves are open.
        for (const auto& s : piece.signaux) {
            if (s.role != moteur::Role::Actionneur || !s.valeur)
                continue;
            const QString cle = Simplifie(s.cle);
            if (cle.startsWith(QLatin1String("rempl")) || cle.startsWith(QLatin1String("entree"))
                || cle.startsWith(QLatin1String("vanne"))) {
                QLinearGradient jet(QPointF(0, r.top()), QPointF(0, eau.top()));
                jet.setColorAt(0, QColor(90, 160, 240, 220));
                jet.setColorAt(1, QColor(90, 160, 240, 90));
                p.setPen(Qt::NoPen);
                p.setBrush(jet);
                p.drawRect(QRectF(interieur.left() + interieur.width() * 0.12, r.top(), std::max(3.0, r.width() * 0.04),
                                  std::max(0.0, eau.top() - r.top())));
            } else if (cle.startsWith(QLatin1String("vid")) || cle.startsWith(QLatin1String("sortie"))) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(90, 160, 240, 200));
                const double x = r.center().x() - r.width() * 0.03;
                p.drawRect(QRectF(x, r.bottom(), r.width() * 0.06, std::max(6.0, r.height() * 0.08)));
            }
        }
        // Its walls and what it holds; under it, where it drains.
        Corps(r, "cuve");
        for (const auto& s : piece.signaux) {
            const QString cle = Simplifie(s.cle);
            if (s.lie && s.role == moteur::Role::Actionneur
                && (cle.startsWith(QLatin1String("vid")) || cle.startsWith(QLatin1String("sortie")))) {
                Corps(QRectF(r.center().x() - r.width() * 0.03, r.bottom(), r.width() * 0.06,
                             std::max(6.0, r.height() * 0.08)),
                      "vidange");
                break;
            }
        }
    }

    void Chauffage(const ImageMachine::Piece& piece, const QRectF& r)
    {
        const double puissance = Puissance(piece);
        const QColor couleur = Melange(QColor(110, 110, 110), QColor(255, 70, 20), puissance);
        const bool vertical = r.height() > r.width() * 1.5;
        const Repere f = RepereDe(r, vertical ? 2 : 0);
        const double L = f.longueur, T = f.epaisseur;
        p.setTransform(f.t, true);
        // The element: a zig-zag between two terminals; heat glows around it.
        if (puissance > 0) {
            QColor lueur = couleur;
            lueur.setAlpha(static_cast<int>(70 * puissance));
            p.setPen(QPen(lueur, T * 0.45, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(L * 0.12, T / 2), QPointF(L * 0.88, T / 2));
        }
        QPolygonF zigzag;
        zigzag << QPointF(0, T / 2) << QPointF(L * 0.12, T / 2);
        const int dents = 8;
        for (int i = 0; i < dents; ++i)
            zigzag << QPointF(L * (0.12 + 0.76 * (i + 0.5) / dents), i % 2 ? T * 0.8 : T * 0.2);
        zigzag << QPointF(L * 0.88, T / 2) << QPointF(L, T / 2);
        p.setPen(QPen(couleur, std::max(2.0, T * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(zigzag);
        p.setPen(QPen(CONTOUR, 1));
        p.setBrush(METAL_FONCE);
        p.drawRect(QRectF(0, T * 0.35, std::max(3.0, L * 0.04), T * 0.3));
        p.drawRect(QRectF(L - std::max(3.0, L * 0.04), T * 0.35, std::max(3.0, L * 0.04), T * 0.3));
        p.setTransform(base);
        Corps(r, "résistance");
    }

    void Moteur(const ImageMachine::Piece& piece, const QRectF& r)
    {
        const double angle = piece.phase * PI / 180.0;
        if (r.height() > r.width() * 1.3) {
            // A mixer: the motor on top, its shaft, two blades that turn.
            const QRectF moteur(r.center().x() - r.width() * 0.3, r.top(), r.width() * 0.6, r.height() * 0.22);
            p.setBrush(Metal(moteur, true));
            p.setPen(Contour(piece));
            p.drawRoundedRect(moteur, 3, 3);
            const double bas = r.bottom() - r.height() * 0.08;
            p.setPen(QPen(CONTOUR, std::max(2.0, r.width() * 0.05)));
            p.drawLine(QPointF(r.center().x(), moteur.bottom()), QPointF(r.center().x(), bas));
            const double demi = r.width() * 0.45;
            for (double decalage : {0.0, PI}) {
                const double c = std::cos(angle + decalage);
                const double epaisseur = std::abs(std::sin(angle + decalage)) * r.height() * 0.05 + 2;
                const QRectF pale(std::min(r.center().x(), r.center().x() + c * demi), bas - epaisseur / 2,
                                  std::abs(c * demi), epaisseur);
                p.setPen(QPen(CONTOUR, 1));
                p.setBrush(piece.enMarche ? QColor(90, 140, 210) : QColor(140, 150, 160));
                p.drawRect(pale);
            }
            Corps(moteur, "moteur");
            const double arbre = std::max(2.0, r.width() * 0.05);
            Corps(QRectF(r.center().x() - arbre / 2, moteur.bottom(), arbre, bas - moteur.bottom()), "arbre");
            Corps(QRectF(r.center().x() - demi, bas - r.height() * 0.025 - 1, 2 * demi, r.height() * 0.05 + 2),
                  "pales");
        } else {
            // A motor seen from its end: a fan that turns.
            const double rayon = std::min(r.width(), r.height()) * 0.42;
            const QPointF c = r.center();
            QRadialGradient g(c, rayon);
            g.setColorAt(0, QColor(235, 238, 242));
            g.setColorAt(1, METAL_FONCE);
            p.setBrush(g);
            p.setPen(Contour(piece, 2));
            p.drawEllipse(c, rayon, rayon);
            p.setPen(QPen(piece.enMarche ? MOUVEMENT : CONTOUR, std::max(2.0, rayon * 0.14), Qt::SolidLine, Qt::RoundCap));
            for (int i = 0; i < 3; ++i) {
                const double a = angle + i * 2 * PI / 3;
                p.drawLine(c, c + QPointF(std::cos(a), std::sin(a)) * rayon * 0.8);
            }
            p.setBrush(CONTOUR);
            p.setPen(Qt::NoPen);
            p.drawEllipse(c, rayon * 0.15, rayon * 0.15);
            Corps(QRectF(c.x() - rayon, c.y() - rayon, 2 * rayon, 2 * rayon), "moteur");
        }
    }

    void Convoyeur(const ImageMachine::Piece& piece, const QRectF& r)
    {
        const double T = r.height();
        const double rayon = T * 0.28;
        const double yBande = r.bottom() - rayon;
        const QRectF bande(r.left(), yBande - rayon, r.width(), 2 * rayon);
        p.setPen(QPen(CONTOUR, 1.5));
        p.setBrush(QColor(60, 64, 70));
        p.drawRoundedRect(bande, rayon, rayon);
        // Chevrons on the belt, carried along by its motion.
        p.save();
        p.setClipRect(bande.adjusted(rayon, 0, -rayon, 0));
        p.setPen(QPen(QColor(170, 176, 182), 1.5));
        const double pas = std::max(10.0, rayon * 1.4);
        const double decalage = std::fmod(piece.phase / 360.0 * pas * 4, pas);
        for (double x = bande.left() - pas + decalage; x < bande.right() + pas; x += pas) {
            p.drawLine(QPointF(x, bande.top() + 2), QPointF(x + rayon * 0.5, bande.center().y()));
            p.drawLine(QPointF(x + rayon * 0.5, bande.center().y()), QPointF(x, bande.bottom() - 2));
        }
        p.restore();
        p.setBrush(Metal(bande));
        p.setPen(Contour(piece));
        for (double cx : {bande.left() + rayon, bande.right() - rayon})
            p.drawEllipse(QPointF(cx, bande.center().y()), rayon * 0.8, rayon * 0.8);
        // The parts carried: the positions that are not actuators.
        const double cote = std::min(T * 0.45, r.width() * 0.1);
        for (const auto& pos : piece.positions) {
            if (pos.actionneur)
                continue;
            const double x = r.left() + std::clamp(pos.valeur, 0.0, 1.0) * (r.width() - cote);
            p.setPen(QPen(QColor(90, 60, 20), 1));
            p.setBrush(QColor(214, 170, 100));
            p.drawRect(QRectF(x, bande.top() - cote, cote, cote));
        }
        Corps(QRectF(r.left(), bande.top() - cote, r.width(), bande.height() + cote), "convoyeur");
    }

    // A vessel of that outline, filled from the bottom of `r` to `fraction`
    // of its height.
    void Recipient(const QPolygonF& forme, const QRectF& r, double fraction, const QBrush& contenu,
                   const QColor& fond = QColor(245, 246, 248))
    {
        p.setPen(Qt::NoPen);
        p.setBrush(fond);
        p.drawPolygon(forme);
        if (fraction <= 0)
            return;
        p.save();
        QPainterPath chemin;
        chemin.addPolygon(forme);
        p.setClipPath(chemin);
        p.setBrush(contenu);
        p.drawRect(QRectF(r.left(), r.bottom() - fraction * r.height(), r.width(), fraction * r.height()));
        p.restore();
    }

    void Tremie(const ImageMachine::Piece& piece, const QRectF& r)
    {
        const double niveau = Niveau(piece);
        const double bec = r.width() * 0.18;
        QPolygonF forme{r.topLeft(), r.topRight(), QPointF(r.center().x() + bec / 2, r.bottom() - r.height() * 0.15),
                        QPointF(r.center().x() + bec / 2, r.bottom()), QPointF(r.center().x() - bec / 2, r.bottom()),
                        QPointF(r.center().x() - bec / 2, r.bottom() - r.height() * 0.15)};
        // Grains: a dense pattern over the colour.
        Recipient(forme, r, niveau, QColor(170, 130, 80));
        Recipient(forme, r, niveau, QBrush(QColor(120, 90, 50), Qt::Dense6Pattern), Qt::transparent);
        p.setPen(Contour(piece, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(forme);
        if (piece.enMarche) {
            p.setPen(Qt::NoPen);
            p.setBrush(QBrush(QColor(150, 110, 60), Qt::Dense5Pattern));
            p.drawRect(QRectF(r.center().x() - bec / 3, r.bottom(), bec * 2 / 3, r.height() * 0.12));
        }
        Corps(r, "trémie");
        Corps(QRectF(r.center().x() - bec / 3, r.bottom(), bec * 2 / 3, r.height() * 0.12), "écoulement");
    }

    void Bol(const ImageMachine::Piece& piece, const QRectF& r)
    {
        const double pos = std::clamp(piece.PositionDe("bol"), 0.0, 1.0);
        const double niveau = Niveau(piece);
        const double rayon = std::min(r.width(), r.height()) * 0.42;
        const QPointF pivot(r.center().x(), r.top() + r.height() * 0.45);
        // The stand.
        p.setPen(QPen(CONTOUR, 2));
        p.drawLine(pivot, QPointF(pivot.x() - rayon * 0.7, r.bottom()));
        p.drawLine(pivot, QPointF(pivot.x() + rayon * 0.7, r.bottom()));
        p.save();
        p.translate(pivot);
        p.rotate(pos * 120.0);
        // The bowl: a half-disc under the pivot, its contents inside.
        QPainterPath bol;
        bol.moveTo(-rayon, 0);
        bol.arcTo(QRectF(-rayon, -rayon, 2 * rayon, 2 * rayon), 180, 180);
        bol.closeSubpath();
        p.setBrush(Metal(QRectF(-rayon, 0, 2 * rayon, rayon)));
        p.setPen(Contour(piece, 2));
        p.drawPath(bol);
        if (niveau > 0) {
            p.save();
            p.setClipPath(bol);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(140, 120, 100));
            p.drawRect(QRectF(-rayon, rayon * (1 - niveau), 2 * rayon, rayon * niveau));
            p.restore();
        }
        p.restore();
        p.setBrush(CONTOUR);
        p.setPen(Qt::NoPen);
        p.drawEllipse(pivot, 3, 3);
        // The bowl turns about its pivot.
        Corps(QRectF(pivot.x() - rayon, pivot.y() - rayon, 2 * rayon,
                     std::max(2 * rayon, r.bottom() - pivot.y() + rayon)),
              "bol");
    }

    void Skip(const ImageMachine::Piece& piece, const QRectF& r)
    {
        const double pos = std::clamp(piece.PositionDe("skip"), 0.0, 1.0);
        const QPointF bas(r.left() + r.width() * 0.08, r.bottom() - 4);
        const QPointF haut(r.right() - r.width() * 0.08, r.top() + r.height() * 0.15);
        p.setPen(QPen(QColor(80, 80, 80), 3));
        p.drawLine(bas, haut);
        p.setPen(QPen(QColor(80, 80, 80), 1));
        p.drawLine(bas + QPointF(0, 6), haut + QPointF(0, 6));
        const QPointF c = bas + (haut - bas) * pos;
        const double angleRail = std::atan2(haut.y() - bas.y(), haut.x() - bas.x()) * 180.0 / PI;
        const double cote = std::min(r.width(), r.height()) * 0.22;
        p.save();
        p.translate(c);
        // At the top it tips forward to empty itself.
        p.rotate(angleRail + (pos > 0.92 ? (pos - 0.92) / 0.08 * 60.0 : 0.0));
        QPolygonF benne{QPointF(-cote * 0.6, -cote), QPointF(cote * 0.6, -cote), QPointF(cote * 0.4, 0), QPointF(-cote * 0.4, 0)};
        p.setBrush(QColor(200, 140, 50));
        p.setPen(Contour(piece, 1.5));
        p.drawPolygon(benne);
        const double niveau = Niveau(piece);
        if (niveau > 0 && !piece.positions.empty() && piece.positions.size() > 1) {
            p.setBrush(QColor(120, 100, 80));
            p.setPen(Qt::NoPen);
            p.drawRect(QRectF(-cote * 0.5, -cote * 0.95, cote, cote * 0.9 * niveau));
        }
        p.restore();
        Corps(r, "skip");
    }

    void Axe(const ImageMachine::Piece& piece, const QRectF& r)
    {
        const Repere f = RepereDe(r, Orientation(piece, 0, 3));
        const double pos = std::clamp(piece.PositionDe("chariot", piece.positions.empty() ? 0 : piece.positions.front().valeur),
                                      0.0, 1.0);
        const double L = f.longueur, T = f.epaisseur;
        p.setTransform(f.t, true);
        // The beam, its graduations, the motor at the origin end.
        const QRectF poutre(T * 0.5, T * 0.55, L - T * 0.5, T * 0.25);
        p.setPen(QPen(CONTOUR, 1));
        p.setBrush(Metal(poutre));
        p.drawRect(poutre);
        p.setPen(QPen(QColor(60, 60, 60), 1));
        for (int i = 0; i <= 10; ++i) {
            const double x = poutre.left() + 4 + i * (poutre.width() - 8) / 10;
            p.drawLine(QPointF(x, poutre.bottom()), QPointF(x, poutre.bottom() + (i % 5 ? 3 : 6)));
        }
        const QRectF moteur(0, T * 0.4, T * 0.5, T * 0.55);
        p.setBrush(QColor(70, 80, 95));
        p.setPen(Contour(piece));
        p.drawRect(moteur);
        const double largeur = std::min(L * 0.14, T * 1.2);
        const double x = poutre.left() + pos * (poutre.width() - largeur);
        // The stations and the origin, where the part gives them: a mark
        // under the beam at the carriage's middle for that position.
        p.setPen(QPen(QColor(200, 90, 20), 1.5));
        for (const auto& poste : piece.positions)
            if (!poste.actionneur) {
                const double xp = poutre.left() + largeur / 2 + std::clamp(poste.valeur, 0.0, 1.0) * (poutre.width() - largeur);
                p.drawLine(QPointF(xp, poutre.top() - 2), QPointF(xp, poutre.bottom() + 8));
            }
        const QRectF chariot(x, T * 0.2, largeur, T * 0.38);
        QLinearGradient g(chariot.topLeft(), chariot.bottomLeft());
        g.setColorAt(0, QColor(110, 190, 255));
        g.setColorAt(1, QColor(40, 110, 200));
        p.setBrush(g);
        p.drawRoundedRect(chariot, 2, 2);
        // The gripper's jaws under the carriage, closing as it grips.
        if (piece.positions.size() > 1) {
            const double serre = std::clamp(piece.PositionDe("pince", 0), 0.0, 1.0);
            const double ecart = largeur * (0.35 - 0.22 * serre);
            p.setBrush(QColor(60, 60, 60));
            p.setPen(Qt::NoPen);
            const double cx = chariot.center().x();
            for (double sens : {-1.0, 1.0})
                p.drawRect(QRectF(cx + sens * ecart - (sens < 0 ? largeur * 0.08 : 0), chariot.bottom(), largeur * 0.08, T * 0.14));
        }
        // The ejector at the far end: a small rod that pushes up.
        if (piece.positions.size() > 2) {
            const double sortie = std::clamp(piece.PositionDe("éjecteur", 0), 0.0, 1.0);
            const QRectF corps(L - T * 0.35, T * 0.82, T * 0.3, T * 0.16);
            p.setPen(QPen(CONTOUR, 1));
            p.setBrush(Metal(corps));
            p.drawRect(corps);
            p.setBrush(TIGE);
            p.drawRect(QRectF(corps.center().x() - 2, corps.top() - sortie * T * 0.25, 4, sortie * T * 0.25));
            Corps(QRectF(corps.left(), corps.top() - T * 0.25, corps.width(), corps.height() + T * 0.25), "éjecteur");
        }
        Corps(QRectF(poutre.left(), poutre.top() - 2, poutre.width(), poutre.height() + 10), "poutre");
        Corps(moteur, "moteur");
        // The carriage and its jaws, anywhere along the beam.
        Corps(QRectF(poutre.left(), chariot.top(), poutre.width(), chariot.height() + T * 0.14), "chariot");
        p.setTransform(base);
    }

    void Afficheur(const ImageMachine::Piece& piece, const QRectF& r)
    {
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.setBrush(QColor(18, 28, 20));
        p.drawRoundedRect(r, 4, 4);
        QFont f(QStringLiteral("monospace"));
        f.setStyleHint(QFont::Monospace);
        f.setBold(true);
        // Eight characters fill the width.
        const double taille = std::max(8.0, std::min(r.height() * 0.7, r.width() / 8.0 / 0.62));
        f.setPixelSize(static_cast<int>(taille));
        p.setFont(f);
        p.setPen(QColor(40, 30, 30));
        p.drawText(r, Qt::AlignCenter, QStringLiteral("88888888"));
        p.setPen(QColor(90, 255, 120));
        p.drawText(r, Qt::AlignCenter, piece.texte.left(8).leftJustified(8, QLatin1Char(' ')));
        p.setFont(police);
        // Its digits are the display itself.
        Corps(r, "afficheur");
    }

    // A fraction 0..1 for a content of a composite part: its Position of
    // that name when it gives one, else the quantity against `plein`, the
    // content the bundled description calls full.
    static double Contenu(const ImageMachine::Piece& piece, const char* nom, double plein)
    {
        const QString n = Simplifie(QString::fromUtf8(nom));
        for (const auto& pos : piece.positions)
            if (!pos.actionneur && Simplifie(pos.nom) == n)
                return std::clamp(pos.valeur, 0.0, 1.0);
        return std::clamp(piece.Grandeur(nom) / plein, 0.0, 1.0);
    }
    static bool Ordre(const ImageMachine::Piece& piece, const char* cle)
    {
        const QString n = Simplifie(QString::fromUtf8(cle));
        for (const auto& s : piece.signaux)
            if (Simplifie(s.cle) == n)
                return s.valeur != 0;
        return false;
    }

    void Flot(QPointF debut, QPointF fin, const QColor& c, double largeur)
    {
        p.save();
        QPen stylo(c, largeur, Qt::SolidLine, Qt::FlatCap);
        p.setPen(stylo);
        p.drawLine(debut, fin);
        p.restore();
    }

    // The concrete mixer: the water tank on the left, the cement hopper and
    // its trap in the middle, the bowl that tips under them, the skip on the
    // right.
    void Malaxeur(const ImageMachine::Piece& piece, const QRectF& r)
    {
        const double w = r.width(), h = r.height();
        auto R = [&](double x, double y, double l, double ht) { return QRectF(r.left() + x * w, r.top() + y * h, l * w, ht * h); };
        const QColor eau(70, 140, 230), ciment(150, 150, 140), beton(120, 115, 105);
        // Water tank.
        const QRectF cuve = R(0.06, 0.1, 0.14, 0.4);
        const double niveau = Contenu(piece, "eau de la cuve", 60);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(245, 248, 252));
        p.drawRect(cuve);
        p.setBrush(eau);
        p.drawRect(QRectF(cuve.left(), cuve.bottom() - niveau * cuve.height(), cuve.width(), niveau * cuve.height()));
        p.setPen(QPen(CONTOUR, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cuve);
        if (Ordre(piece, "pompe"))
            Flot(QPointF(cuve.left() + cuve.width() * 0.3, r.top()), QPointF(cuve.left() + cuve.width() * 0.3, cuve.bottom()),
                 QColor(90, 160, 240, 200), 4);
        // Hopper and its trap.
        const QRectF tremie = R(0.3, 0.04, 0.22, 0.34);
        const double c = Contenu(piece, "ciment de la trémie", 100);
        QPolygonF forme{tremie.topLeft(), tremie.topRight(), QPointF(tremie.center().x() + tremie.width() * 0.12, tremie.bottom()),
                        QPointF(tremie.center().x() - tremie.width() * 0.12, tremie.bottom())};
        Recipient(forme, tremie, c, ciment);
        p.setPen(QPen(CONTOUR, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(forme);
        if (Ordre(piece, "vibreur")) {
            p.setPen(QPen(MOUVEMENT, 1.5));
            for (int i = 0; i < 3; ++i) {
                const double x = tremie.right() + 3 + i * 4;
                p.drawLine(QPointF(x, tremie.top() + tremie.height() * 0.3), QPointF(x + 2, tremie.top() + tremie.height() * 0.6));
            }
        }
        const double ouverture = std::clamp(piece.PositionDe("trappe"), 0.0, 1.0);
        const double bec = tremie.width() * 0.24;
        p.setPen(QPen(CONTOUR, 1));
        p.setBrush(METAL_FONCE);
        p.drawRect(QRectF(tremie.center().x() - bec / 2 + ouverture * bec, tremie.bottom(), bec, 4));
        // The bowl, tipping towards the skip.
        const QPointF centre(r.left() + 0.47 * w, r.top() + 0.68 * h);
        const double rayon = std::min(0.13 * w, 0.22 * h);
        if (ouverture > 0.05 && c > 0)
            Flot(QPointF(tremie.center().x(), tremie.bottom() + 4), QPointF(tremie.center().x(), centre.y()), ciment, bec * ouverture);
        if (Ordre(piece, "vidange"))
            Flot(QPointF(cuve.right(), cuve.bottom() - 4), QPointF(centre.x() - rayon * 0.6, centre.y() - rayon * 0.2),
                 QColor(90, 160, 240, 200), 3);
        const double bascule = std::clamp(piece.PositionDe("cuve"), 0.0, 1.0);
        p.save();
        p.translate(centre);
        // Tipped fully (a quarter turn), it pours towards the skip
        // (clockwise on screen).
        p.rotate(bascule * 90.0);
        QPainterPath bol;
        bol.moveTo(-rayon, -rayon * 0.3);
        bol.lineTo(-rayon, 0);
        bol.arcTo(QRectF(-rayon, -rayon, 2 * rayon, 2 * rayon), 180, 180);
        bol.lineTo(rayon, -rayon * 0.3);
        bol.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 242, 245));
        p.drawPath(bol);
        // The bowl's load: its fraction when the part gives it, else its
        // water and cement against the bundled bowl's 200 kg.
        double charge = std::clamp((piece.Grandeur("eau du malaxeur") + piece.Grandeur("ciment du malaxeur")) / 200.0, 0.0, 1.0);
        for (const auto& pos : piece.positions)
            if (!pos.actionneur && Simplifie(pos.nom) == QLatin1String("malaxeur"))
                charge = std::clamp(pos.valeur, 0.0, 1.0);
        if (charge > 0) {
            p.save();
            p.setClipPath(bol);
            p.setBrush(piece.Grandeur("ciment du malaxeur") > 0 ? beton : eau);
            p.drawRect(QRectF(-rayon, rayon * (1 - 1.3 * charge), 2 * rayon, rayon * 1.3 * charge + 1));
            p.restore();
        }
        // The blades turn with the motor.
        p.setPen(QPen(piece.enMarche ? MOUVEMENT : CONTOUR, 2));
        const double a = piece.phase * PI / 180.0;
        for (double d : {0.0, PI / 2})
            p.drawLine(QPointF(std::cos(a + d) * rayon * 0.7, rayon * 0.35 + std::sin(a + d) * rayon * 0.2),
                       QPointF(-std::cos(a + d) * rayon * 0.7, rayon * 0.35 - std::sin(a + d) * rayon * 0.2));
        p.setPen(Contour(piece, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(bol);
        p.restore();
        // The motor over the bowl.
        const QRectF moteur(centre.x() - rayon * 0.35, centre.y() - rayon * 1.05, rayon * 0.7, rayon * 0.45);
        p.setPen(Contour(piece));
        p.setBrush(Metal(moteur));
        p.drawRoundedRect(moteur, 2, 2);
        // The skip, where the bowl pours; dashed when it is not there.
        const QRectF benne = R(0.78, 0.78, 0.18, 0.2);
        const bool enPlace = Ordre(piece, "benne");
        QPolygonF godet{benne.topLeft(), benne.topRight(), QPointF(benne.right() - benne.width() * 0.15, benne.bottom()),
                        QPointF(benne.left() + benne.width() * 0.15, benne.bottom())};
        if (enPlace)
            Recipient(godet, benne, Contenu(piece, "benne", 200), beton, Qt::transparent);
        p.setPen(QPen(enPlace ? CONTOUR : QColor(150, 150, 150), 2, enPlace ? Qt::SolidLine : Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(godet);
        if (bascule > 0.5 && charge > 0)
            Flot(QPointF(centre.x() + rayon, centre.y() - rayon * 0.2), QPointF(benne.center().x(), benne.top()), beton, 4);
        Corps(cuve, "cuve d'eau");
        Corps(QRectF(cuve.left() + cuve.width() * 0.3 - 2, r.top(), 4, cuve.top() - r.top()), "pompe");
        // The hopper with its vibrator's marks, its trap open or shut, the
        // cement falling into the bowl.
        Corps(tremie.adjusted(0, 0, 15, 0), "trémie");
        Corps(QRectF(tremie.center().x() - bec / 2, tremie.bottom(), 2 * bec, 4), "trappe");
        Corps(QRectF(tremie.center().x() - bec / 2, tremie.bottom() + 4, bec, centre.y() - tremie.bottom() - 4),
              "ciment");
        // The bowl tips about its centre.
        Corps(QRectF(centre.x() - rayon, centre.y() - rayon, 2 * rayon, 2 * rayon), "cuve du malaxeur");
        Corps(moteur, "moteur");
        Corps(benne, "benne");
    }

    // A set-point knob: a slider along its place, the value at its end.
    void Potentiometre(const ImageMachine::Piece& piece, const QRectF& r)
    {
        const double f = std::clamp(piece.PositionDe("curseur"), 0.0, 1.0);
        const QRectF piste(r.left() + 4, r.center().y() - 3, r.width() - 8, 6);
        p.setPen(QPen(CONTOUR, 1));
        p.setBrush(QColor(225, 228, 232));
        p.drawRoundedRect(piste, 3, 3);
        p.setBrush(MOUVEMENT);
        p.drawRoundedRect(QRectF(piste.left(), piste.top(), piste.width() * f, piste.height()), 3, 3);
        const double rayon = std::clamp(r.height() * 0.3, 5.0, 12.0);
        p.setBrush(Metal(QRectF(piste.left() + piste.width() * f - rayon, piste.center().y() - rayon, 2 * rayon, 2 * rayon)));
        p.drawEllipse(QPointF(piste.left() + piste.width() * f, piste.center().y()), rayon, rayon);
        Corps(QRectF(r.left(), r.center().y() - rayon, r.width(), 2 * rayon), "potentiomètre");
    }

    void Autre(const ImageMachine::Piece& piece, const QRectF& r)
    {
        p.setPen(Contour(piece));
        p.setBrush(QColor(236, 240, 245));
        p.drawRoundedRect(r, 4, 4);
        // Each position as a gauge.
        const QFontMetricsF fm(police);
        double y = r.top() + 4;
        for (const auto& pos : piece.positions) {
            if (y + fm.height() > r.bottom())
                break;
            const QRectF jauge(r.left() + 6, y + fm.height() * 0.25, r.width() - 12, fm.height() * 0.5);
            p.setPen(QPen(CONTOUR, 1));
            p.setBrush(Qt::white);
            p.drawRect(jauge);
            p.setBrush(MOUVEMENT);
            p.drawRect(QRectF(jauge.left(), jauge.top(), jauge.width() * std::clamp(pos.valeur, 0.0, 1.0), jauge.height()));
            y += fm.height();
        }
        Corps(r, "pièce");
    }

    // ---- signals ----

    // The symbol of a sensor, button, switch or lamp; what it covers (with
    // the hatching and the "F" of a forced one) is a body.
    void Symbole(const ImageMachine::Piece& piece, const ImageMachine::Signal& s)
    {
        // Orders are listed beside the part's name.
        if (!s.lie || s.role == moteur::Role::Actionneur)
            return;
        const Sorte sorte = SorteDe(piece.genre);
        const double rayon = RayonDe(piece, s, cadre);
        const QPointF c = CentreDe(piece, s, cadre);
        p.save();
        switch (s.role) {
        case moteur::Role::Capteur: Capteur(s, c, rayon); break;
        case moteur::Role::Bouton: Bouton(piece, s, c, rayon); break;
        case moteur::Role::Commutateur:
            if (!s.analogique)
                Commutateur(s, c, rayon);
            else if (sorte != Sorte::Potentiometre)
                Bouton(piece, s, c, rayon * 0.8, QColor(90, 100, 120));
            break;
        case moteur::Role::Voyant: Voyant(piece, s, c, rayon); break;
        case moteur::Role::Actionneur: Actionneur(s, c, rayon); break;
        }
        Corps(Empreinte(piece, s, c, rayon), "symbole");
        if (s.force)
            Force(c, rayon);
        p.restore();
    }

    // A label goes first on the left of a symbol near the picture's right edge.
    bool LabelAGauche(const ImageMachine::Piece& piece, QPointF c) const
    {
        return !SorteSignal(SorteDe(piece.genre)) && c.x() > cadre.P(image.largeur * 0.8, 0).x();
    }

    // What the symbol covers, whatever its state.
    QRectF Empreinte(const ImageMachine::Piece& piece, const ImageMachine::Signal& s, QPointF c, double rayon) const
    {
        double r = rayon;
        if (s.role == moteur::Role::Bouton
            || (s.role == moteur::Role::Commutateur && s.analogique && SorteDe(piece.genre) != Sorte::Potentiometre))
            r = rayon * 1.2 + 0.75;
        else if (s.role == moteur::Role::Capteur && s.analogique)
            return QRectF(c.x() - rayon, c.y() - rayon * 0.7, 2 * rayon, 1.4 * rayon).adjusted(-0.5, -0.5, 0.5, 0.5);
        else
            r = rayon + 0.75;
        // Forced: the hatched ring around it.
        if (s.force)
            r = std::max(r, rayon + 3 + 1.25);
        return QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r);
    }

    // The label of a sensor, button, switch or lamp: beside its symbol, or
    // under the big symbols of their own parts; where that is taken, on
    // another side; a probe inside a tank has its label beside the tank,
    // with a line to it. As wide as its bold face, which it takes when true
    // or forced.
    // `reserve`: only keeps the first free place beside the symbol for it.
    void EtiquetteSignal(const ImageMachine::Piece& piece, const ImageMachine::Signal& s, bool reserve)
    {
        if (!s.lie || s.role == moteur::Role::Actionneur)
            return;
        const Sorte sorte = SorteDe(piece.genre);
        const double rayon = RayonDe(piece, s, cadre);
        const QPointF c = CentreDe(piece, s, cadre);
        const QRectF e = Empreinte(piece, s, c, rayon);
        QString texte = s.nom;
        if (s.analogique)
            texte += QStringLiteral(" = %1").arg(s.valeur);
        // A forced signal's label begins with an "F" on orange.
        QFont petit = gras;
        petit.setPixelSize(std::max(10, police.pixelSize() - 1));
        const double marque = s.force ? QFontMetricsF(petit).horizontalAdvance(QStringLiteral("F")) + 6 : 0;
        const QSizeF t(QFontMetricsF(gras).horizontalAdvance(texte) + 2 + (marque > 0 ? marque + 2 : 0),
                       QFontMetricsF(police).height());
        std::vector<QPointF> candidats;
        const QPointF droite(e.right() + 3, c.y() - t.height() / 2),
            gauche(e.left() - 3 - t.width(), c.y() - t.height() / 2);
        const QPointF dessous(c.x() - t.width() / 2, e.bottom() + 2),
            dessus(c.x() - t.width() / 2, e.top() - 2 - t.height());
        if (SorteSignal(sorte))
            candidats = {dessous, dessus, droite, gauche};
        else if (LabelAGauche(piece, c))
            candidats = {gauche, droite, dessous, dessus};
        else
            candidats = {droite, gauche, dessous, dessus};
        if (reserve) {
            for (const QPointF& o : candidats) {
                const QRectF r(Dedans(o, t), t);
                if (Recouvrement(r) == 0) {
                    reserves.push_back(r);
                    break;
                }
            }
            return;
        }
        // Its corners, then beside what holds it.
        for (double dy : {0.5, -0.5}) {
            candidats.push_back(QPointF(e.right() + 1, c.y() - t.height() / 2 + dy * (e.height() + t.height())));
            candidats.push_back(
                QPointF(e.left() - 1 - t.width(), c.y() - t.height() / 2 + dy * (e.height() + t.height())));
        }
        for (const QRectF& contenant : Contenants(c, e))
            Autour(candidats, contenant, t, c.x(), c.y(), 4);
        // Else further out, all around: a line will join them.
        for (int k = 1; k <= 6; ++k)
            for (int direction = 0; direction < 8; ++direction) {
                const double a = direction * PI / 4, d = k * t.height();
                const QPointF centre =
                    c + QPointF(std::cos(a) * (e.width() / 2 + d + t.width() / 2), std::sin(a) * (e.height() / 2 + d));
                candidats.push_back(centre - QPointF(t.width() / 2, t.height() / 2));
            }
        const QRectF zone(Choisit({QRectF(QPointF(0, 0), t)}, t, candidats), t);
        // Away from its symbol: a line from the one to the other.
        const QPointF proche(std::clamp(c.x(), zone.left(), zone.right()),
                             std::clamp(c.y(), zone.top(), zone.bottom()));
        const QPointF ecart = proche - c;
        const double distance = std::hypot(ecart.x(), ecart.y());
        if (distance > e.width() / 2 + 8) {
            p.setPen(QPen(TEXTE_DISCRET, 1, Qt::DotLine));
            p.drawLine(c + ecart / distance * (e.width() / 2), proche);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 190));
        p.drawRoundedRect(zone.adjusted(-1, 0, 1, 0), 2, 2);
        QRectF ecrit = zone;
        if (marque > 0) {
            const QRectF pastille(zone.left(), zone.top(), marque, zone.height());
            p.setBrush(FORCE);
            p.drawRoundedRect(pastille, 3, 3);
            p.setFont(petit);
            p.setPen(Qt::white);
            p.drawText(pastille, Qt::AlignCenter, QStringLiteral("F"));
            ecrit.setLeft(pastille.right() + 2);
        }
        p.setFont(s.valeur != 0 || s.force ? gras : police);
        p.setPen(s.force ? FORCE.darker(130) : TEXTE);
        p.drawText(ecrit, Qt::AlignCenter, texte);
        p.setFont(police);
        Texte(zone, texte);
    }

    void Capteur(const ImageMachine::Signal& s, QPointF c, double rayon)
    {
        if (s.analogique) {
            const QRectF boite(c.x() - rayon, c.y() - rayon * 0.7, 2 * rayon, 1.4 * rayon);
            p.setPen(QPen(CONTOUR, 1));
            p.setBrush(QColor(255, 250, 220));
            p.drawRect(boite);
            p.setPen(QPen(CONTOUR, 1.5));
            p.drawLine(boite.center(), boite.center() + QPointF(rayon * 0.6, -rayon * 0.4));
            return;
        }
        const bool vrai = s.valeur != 0;
        if (vrai) {
            QRadialGradient lueur(c, rayon * 2);
            lueur.setColorAt(0, QColor(39, 201, 63, 120));
            lueur.setColorAt(1, QColor(39, 201, 63, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(lueur);
            p.drawEllipse(c, rayon * 2, rayon * 2);
        }
        p.setPen(QPen(vrai ? CAPTEUR_VRAI_BORD : QColor(110, 110, 110), 1.5));
        p.setBrush(vrai ? CAPTEUR_VRAI : CAPTEUR_FAUX);
        p.drawEllipse(c, rayon, rayon);
    }

    void Bouton(const ImageMachine::Piece& piece, const ImageMachine::Signal& s, QPointF c, double rayon,
                QColor base = QColor())
    {
        const QString n = Simplifie(s.nom + QLatin1Char(' ') + piece.nom + QLatin1Char(' ') + s.cle);
        const bool rouge = n.contains(QLatin1String("arret")) || n.contains(QLatin1String("stop"))
                           || n.contains(QLatin1String("urgence"));
        if (!base.isValid())
            base = rouge ? QColor(215, 40, 40) : QColor(40, 165, 70);
        const bool enfonce = s.valeur != 0 && s.role == moteur::Role::Bouton;
        p.setPen(QPen(QColor(50, 50, 50), 1.5));
        p.setBrush(QColor(210, 210, 210));
        p.drawEllipse(c, rayon * 1.2, rayon * 1.2);
        QRadialGradient g(c - QPointF(rayon * 0.3, rayon * 0.3), rayon * 1.3);
        g.setColorAt(0, enfonce ? base.darker(110) : base.lighter(150));
        g.setColorAt(1, enfonce ? base.darker(170) : base);
        p.setBrush(g);
        p.setPen(QPen(enfonce ? QColor(20, 20, 20) : base.darker(160), enfonce ? 2.5 : 1.5));
        p.drawEllipse(c, rayon * (enfonce ? 0.88 : 1.0), rayon * (enfonce ? 0.88 : 1.0));
    }

    void Commutateur(const ImageMachine::Signal& s, QPointF c, double rayon)
    {
        p.setPen(QPen(QColor(50, 50, 50), 1.5));
        p.setBrush(QColor(60, 64, 70));
        p.drawEllipse(c, rayon, rayon);
        // The lever: up-right for 1, up-left for 0; the marks "0" and "1".
        const double angle = s.valeur ? -PI / 4 : -3 * PI / 4;
        p.setPen(QPen(s.valeur ? QColor(255, 200, 40) : QColor(220, 220, 220), std::max(2.5, rayon * 0.35), Qt::SolidLine,
                      Qt::RoundCap));
        p.drawLine(c, c + QPointF(std::cos(angle), std::sin(angle)) * rayon * 0.95);
    }

    // The marks "0" and "1" of a switch, over it where its lever points,
    // clear of the ring of a forcing; left out where the labels and the
    // parts leave no room for them (the lever and the label say the same).
    void Marques(const ImageMachine::Piece& piece, const ImageMachine::Signal& s)
    {
        if (!s.lie || s.role != moteur::Role::Commutateur || s.analogique)
            return;
        const double rayon = RayonDe(piece, s, cadre);
        const QPointF c = CentreDe(piece, s, cadre);
        QFont f = police;
        f.setPixelSize(std::max(9, static_cast<int>(rayon * 0.55)));
        const QFontMetricsF fm(f);
        const double d = rayon * 0.8;
        std::vector<std::pair<QRectF, QString>> marques;
        for (const auto& [x, marque] :
             {std::pair{c.x() - d, QStringLiteral("0")}, std::pair{c.x() + d, QStringLiteral("1")}}) {
            const QSizeF t(fm.horizontalAdvance(marque) + 2, fm.height());
            const QRectF zone(QPointF(x - t.width() / 2, c.y() - rayon - 4.5 - t.height()), t);
            if (Recouvrement(zone) > 0 || Depasse(zone) > 0)
                return;
            marques.push_back({zone, marque});
        }
        p.setFont(f);
        p.setPen(TEXTE);
        for (const auto& [zone, marque] : marques) {
            p.drawText(zone, Qt::AlignCenter, marque);
            Texte(zone, marque);
        }
        p.setFont(police);
    }

    void Voyant(const ImageMachine::Piece& piece, const ImageMachine::Signal& s, QPointF c, double rayon)
    {
        const QString n = Simplifie(s.nom + QLatin1Char(' ') + piece.nom + QLatin1Char(' ') + piece.libelle);
        QColor couleur(255, 205, 30);
        // A lamp part says its colour first in its text ("rouge, allumé").
        const QString premier = Simplifie(piece.texte).section(QLatin1Char(','), 0, 0).trimmed();
        static const std::pair<const char*, QColor> couleurs[] = {
            {"vert", QColor(60, 210, 80)},  {"rouge", QColor(240, 50, 40)},  {"orange", QColor(255, 140, 20)},
            {"jaune", QColor(255, 205, 30)}, {"bleu", QColor(50, 130, 255)}, {"blanc", QColor(245, 245, 235)},
        };
        bool donnee = false;
        for (const auto& [nom, c] : couleurs)
            if (premier == QLatin1String(nom)) {
                couleur = c;
                donnee = true;
            }
        // Else its name may tell: a fault lamp is red.
        if (!donnee && (n.contains(QLatin1String("def")) || n.contains(QLatin1String("alarme"))))
            couleur = QColor(240, 50, 40);
        else if (!donnee && n.contains(QLatin1String("marche")))
            couleur = QColor(60, 210, 80);
        const bool allume = s.valeur != 0;
        if (allume) {
            QRadialGradient lueur(c, rayon * 2.2);
            QColor a = couleur;
            a.setAlpha(140);
            lueur.setColorAt(0, a);
            a.setAlpha(0);
            lueur.setColorAt(1, a);
            p.setPen(Qt::NoPen);
            p.setBrush(lueur);
            p.drawEllipse(c, rayon * 2.2, rayon * 2.2);
        }
        QRadialGradient g(c - QPointF(rayon * 0.3, rayon * 0.3), rayon * 1.2);
        g.setColorAt(0, allume ? couleur.lighter(160) : couleur.darker(250));
        g.setColorAt(1, allume ? couleur : couleur.darker(400));
        p.setBrush(g);
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.drawEllipse(c, rayon, rayon);
    }

    void Actionneur(const ImageMachine::Signal& s, QPointF c, double rayon)
    {
        // A small square: the chart's order to the part.
        const double d = rayon * 0.8;
        p.setPen(QPen(QColor(40, 60, 110), 1));
        p.setBrush(s.valeur ? QColor(40, 110, 230) : QColor(225, 230, 240));
        p.drawRect(QRectF(c.x() - d, c.y() - d, 2 * d, 2 * d));
    }

    // Hatched in orange; its label says "F".
    void Force(QPointF c, double rayon)
    {
        p.setPen(QPen(FORCE, 2.5));
        p.setBrush(QBrush(QColor(255, 140, 0, 170), Qt::BDiagPattern));
        p.drawEllipse(c, rayon + 3, rayon + 3);
    }

public:
    static double RayonDe(const ImageMachine::Piece& piece, const ImageMachine::Signal& s, const CadreMachine& cadre)
    {
        const bool commande = s.role == moteur::Role::Bouton || s.role == moteur::Role::Commutateur || s.role == moteur::Role::Voyant;
        if (SorteSignal(SorteDe(piece.genre)) && commande && !piece.place.isEmpty())
            return std::clamp(std::min(piece.place.width(), piece.place.height()) * cadre.echelle * 0.36, 7.0, 34.0);
        // On a composite part: large enough to press.
        if (commande)
            return std::clamp(8.0 * cadre.echelle, 6.0, 11.0);
        return cadre.RayonSignal();
    }
    static QPointF CentreDe(const ImageMachine::Piece& piece, const ImageMachine::Signal& s, const CadreMachine& cadre)
    {
        // A symbol part whose signal was not placed: in the middle of its place.
        if (s.position.isNull() && !piece.place.isEmpty())
            return cadre.P(piece.place.center());
        return cadre.P(s.position);
    }

private:
    QPainter& p;
    const ImageMachine& image;
    const CadreMachine& cadre;
    // Where the texts may go: the zone, less the faults' band.
    QRectF limite;
    QFont police, gras;
    // The painter's frame when the drawing began, and the part being drawn.
    QTransform base;
    int courante = -1;
    // The places kept for the sensors' labels while the parts' names find theirs.
    std::vector<QRectF> reserves;
};

// The buttons, switches and lamps of a composite part that has not placed
// them: in a grid in its top right corner when it is large, else in a row
// under it, so that none hides another.
void PlaceCommandes(ImageMachine::Piece& piece, double largeurImage, double hauteurImage)
{
    const Sorte sorte = SorteDe(piece.genre);
    if (SorteSignal(sorte) || sorte == Sorte::Potentiometre || piece.place.isEmpty())
        return;
    // A part that does not place a signal leaves it at its centre.
    const QPointF centre = piece.place.center();
    std::vector<ImageMachine::Signal*> libres;
    for (auto& s : piece.signaux)
        if (s.lie && (s.position.isNull() || (std::abs(s.position.x() - centre.x()) < 1e-6 && std::abs(s.position.y() - centre.y()) < 1e-6))
            && (s.role == moteur::Role::Bouton || s.role == moteur::Role::Commutateur || s.role == moteur::Role::Voyant))
            libres.push_back(&s);
    if (libres.empty())
        return;
    const QRectF& r = piece.place;
    if (r.width() >= 200 && r.height() >= 150) {
        const int lignes = static_cast<int>((libres.size() + 1) / 2);
        const double x0 = r.left() + r.width() * 0.66, x1 = r.left() + r.width() * 0.86;
        const double y0 = r.top() + r.height() * 0.08, dy = std::min(32.0, r.height() * 0.55 / std::max(1, lignes));
        for (std::size_t k = 0; k < libres.size(); ++k)
            libres[k]->position = QPointF(k % 2 ? x1 : x0, y0 + static_cast<double>(k / 2) * dy);
        return;
    }
    const double y = std::min(r.bottom() + 28, hauteurImage - 14);
    const double pas = std::min(70.0, (largeurImage - r.left() - r.width() * 0.3) / static_cast<double>(libres.size()));
    for (std::size_t k = 0; k < libres.size(); ++k)
        libres[k]->position = QPointF(r.left() + r.width() * 0.3 + static_cast<double>(k) * pas, y);
}

} // namespace

double ImageMachine::Piece::Grandeur(const char* n, double defaut) const
{
    const QString cherche = Simplifie(QString::fromUtf8(n));
    for (const auto& g : grandeurs)
        if (Simplifie(QString::fromStdString(g.nom)) == cherche)
            return g.valeur;
    return defaut;
}

bool ImageMachine::Piece::AGrandeur(const char* n) const
{
    const QString cherche = Simplifie(QString::fromUtf8(n));
    return std::any_of(grandeurs.begin(), grandeurs.end(),
                       [&](const moteur::Grandeur& g) { return Simplifie(QString::fromStdString(g.nom)) == cherche; });
}

double ImageMachine::Piece::PositionDe(const char* n, double defaut) const
{
    const QString cherche = Simplifie(QString::fromUtf8(n));
    for (const auto& pos : positions)
        if (Simplifie(pos.nom) == cherche)
            return pos.valeur;
    for (const auto& pos : positions)
        if (pos.actionneur)
            return pos.valeur;
    return positions.empty() ? defaut : positions.front().valeur;
}

ImageMachine ImageMachine::De(const moteur::Machine& m, std::int64_t temps, const ImageMachine* avant)
{
    ImageMachine image;
    image.largeur = m.Largeur() > 0 ? m.Largeur() : 400;
    image.hauteur = m.Hauteur() > 0 ? m.Hauteur() : 300;
    image.temps = temps;
    image.pieces.reserve(m.NbPieces());
    const bool memeMachine = avant && avant->pieces.size() == m.NbPieces();
    for (std::size_t i = 0; i < m.NbPieces(); ++i) {
        const moteur::Piece& source = m.LaPiece(i);
        Piece piece;
        piece.genre = QString::fromStdString(source.Genre());
        piece.nom = QString::fromStdString(source.Nom());
        piece.libelle = QString::fromStdString(source.Libelle());
        const moteur::Rectangle& r = source.Place();
        piece.place = QRectF(r.x, r.y, r.largeur, r.hauteur);
        for (std::size_t k = 0; k < source.Positions().size(); ++k) {
            const moteur::Position& pos = source.Positions()[k];
            Piece::Position copie{QString::fromStdString(pos.nom), pos.valeur, pos.actionneur, 0};
            if (memeMachine && k < avant->pieces[i].positions.size()) {
                const Piece::Position& ancienne = avant->pieces[i].positions[k];
                // Only a part that runs now moves: one that has just
                // stopped at an end shows no direction.
                if (source.EnMarche()) {
                    copie.sens = pos.valeur > ancienne.valeur + 1e-9 ? 1 : pos.valeur < ancienne.valeur - 1e-9 ? -1 : 0;
                    if (copie.sens == 0)
                        copie.sens = ancienne.sens;
                }
            }
            piece.positions.push_back(copie);
        }
        piece.grandeurs = source.Grandeurs();
        piece.enMarche = source.EnMarche();
        piece.defaut = QString::fromStdString(source.Defaut());
        piece.texte = QString::fromStdString(source.Texte());
        for (const moteur::SignalPiece& s : source.Signaux()) {
            Signal copie;
            copie.label = s.label;
            copie.cle = QString::fromStdString(s.cle);
            copie.nom = VersQString(s.label);
            copie.role = s.role;
            copie.analogique = s.analogique;
            copie.lie = s.Lie();
            copie.valeur = s.Effective();
            copie.force = s.force;
            copie.position = QPointF(s.position.x, s.position.y);
            piece.signaux.push_back(std::move(copie));
        }
        PlaceCommandes(piece, image.largeur, image.hauteur);
        if (memeMachine)
            piece.phase = avant->pieces[i].phase;
        image.pieces.push_back(std::move(piece));
    }
    return image;
}

ImageMachine ImageMachine::Entre(const ImageMachine& a, const ImageMachine& b, double t)
{
    ImageMachine r = b;
    if (a.pieces.size() != b.pieces.size() || t >= 1)
        return r;
    t = std::clamp(t, 0.0, 1.0);
    r.temps = a.temps + static_cast<std::int64_t>(std::llround(static_cast<double>(b.temps - a.temps) * t));
    for (std::size_t i = 0; i < r.pieces.size(); ++i) {
        const Piece& pa = a.pieces[i];
        Piece& pr = r.pieces[i];
        if (pa.genre != pr.genre)
            continue;
        for (std::size_t k = 0; k < pr.positions.size() && k < pa.positions.size(); ++k)
            pr.positions[k].valeur = pa.positions[k].valeur + (pr.positions[k].valeur - pa.positions[k].valeur) * t;
        for (std::size_t k = 0; k < pr.grandeurs.size() && k < pa.grandeurs.size(); ++k)
            if (pr.grandeurs[k].nom == pa.grandeurs[k].nom)
                pr.grandeurs[k].valeur = pa.grandeurs[k].valeur + (pr.grandeurs[k].valeur - pa.grandeurs[k].valeur) * t;
    }
    return r;
}

namespace {

// The faults are written in a band under the picture, one line each.
constexpr double LIGNE_DEFAUT = 20;

int NbDefauts(const ImageMachine& image)
{
    return static_cast<int>(std::count_if(image.pieces.begin(), image.pieces.end(),
                                          [](const ImageMachine::Piece& p) { return !p.defaut.isEmpty(); }));
}

} // namespace

CadreMachine::CadreMachine(const ImageMachine& image, const QRectF& zone)
{
    // A margin for the names above the parts and the labels beside the
    // sensors at the picture's edges; the faults' band under it.
    // The margin on top holds the names of the parts at the picture's top.
    const QRectF utile = zone.adjusted(8, 22, -8, -8 - LIGNE_DEFAUT * NbDefauts(image));
    const double l = std::max(1.0, image.largeur), h = std::max(1.0, image.hauteur);
    echelle = std::max(0.05, std::min(utile.width() / l, utile.height() / h));
    origine = QPointF(utile.left() + (utile.width() - l * echelle) / 2, utile.top() + (utile.height() - h * echelle) / 2);
}

int CadreMachine::TailleTexte() const { return std::clamp(static_cast<int>(std::lround(11.0 * std::sqrt(echelle))), 11, 16); }

double CadreMachine::RayonSignal() const { return std::clamp(6.0 * echelle, 5.0, 9.0); }

void PeintMachine(QPainter& p, const ImageMachine& image, const QRectF& zone, TraceMachine* trace)
{
    const CadreMachine cadre(image, zone);
    const int n = NbDefauts(image);
    // The labels stay in the zone, above the faults' band.
    const double basLabels = n == 0 ? zone.bottom() - 2 : zone.bottom() - 6 - LIGNE_DEFAUT * n;
    Peintre peintre(p, image, cadre,
                    QRectF(zone.left() + 2, zone.top() + 2, zone.width() - 4, basLabels - zone.top() - 2));
    peintre.Tout();
    if (trace)
        *trace = std::move(peintre.trace);
    // Each fault on a line of its own, in red, under the picture.
    if (n == 0)
        return;
    p.save();
    QFont f = p.font();
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    const QFontMetricsF fm(f);
    double y = zone.bottom() - 4 - LIGNE_DEFAUT * n;
    for (std::size_t i = 0; i < image.pieces.size(); ++i) {
        const ImageMachine::Piece& piece = image.pieces[i];
        if (piece.defaut.isEmpty())
            continue;
        const QRectF ligne(zone.left() + 6, y, zone.width() - 12, LIGNE_DEFAUT - 2);
        p.fillRect(ligne, QColor(255, 232, 232));
        p.setPen(QPen(DEFAUT, 1));
        p.drawRect(ligne);
        const QString texte = QStringLiteral("⚠ %1 : %2").arg(piece.libelle.isEmpty() ? piece.nom : piece.libelle, piece.defaut);
        p.drawText(ligne.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(texte, Qt::ElideRight, ligne.width() - 12));
        if (trace)
            trace->textes.push_back({ligne, texte, static_cast<int>(i)});
        y += LIGNE_DEFAUT;
    }
    p.restore();
}

SignalVise SignalEn(const ImageMachine& image, const QRectF& zone, QPointF point)
{
    const CadreMachine cadre(image, zone);
    SignalVise meilleur;
    double distance = 1e18;
    for (std::size_t i = 0; i < image.pieces.size(); ++i) {
        const auto& piece = image.pieces[i];
        for (std::size_t k = 0; k < piece.signaux.size(); ++k) {
            const auto& s = piece.signaux[k];
            // Orders are written beside the part's name, not drawn on it.
            if (!s.lie || s.role == moteur::Role::Actionneur)
                continue;
            const QPointF c = Peintre::CentreDe(piece, s, cadre);
            // A little more than the symbol: a sensor is small under a finger.
            const double rayon = Peintre::RayonDe(piece, s, cadre) + 5;
            const double d = std::hypot(point.x() - c.x(), point.y() - c.y());
            if (d <= rayon && d < distance) {
                distance = d;
                meilleur = {static_cast<int>(i), static_cast<int>(k)};
            }
        }
    }
    return meilleur;
}
