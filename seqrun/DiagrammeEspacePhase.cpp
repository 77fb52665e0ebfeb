/*
 * Builds the actuator position diagram from the execution controller's coupling record and paints
 * it. The same Peins call serves the screen, through the inner Trace widget, and the PNG and SVG
 * exports. Phases() cuts the recorded samples into stretches of unchanged active steps. Lignes()
 * turns each actuator's sampled positions into a polyline that ends at the engine's current time.
 * Peins() maps both onto one shared abscissa, either a column per phase or linear simulated time,
 * while Actualise() sizes and repaints the scrolled Trace after a change of the run. Nothing is
 * cached: each paint and each export size recomputes phases and rows from the record.
 */
#include "DiagrammeEspacePhase.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

#include "ControleurExecution.h"
#include "ExportTrace.h"
#include "machines/Machine.h"

namespace {

// Layout sizes in pixels: the margin for row names, the header above the rows, each actuator row's
// height, and the width a phase gets on screen and in an export.
constexpr int LARGEUR_NOMS = 140;
constexpr int HAUTEUR_ENTETE = 22;
constexpr int HAUTEUR_LIGNE = 52;
constexpr int LARGEUR_PHASE_MIN = 44;
constexpr int LARGEUR_PHASE_EXPORT = 64;

const QColor COULEUR_TRACE(20, 90, 190);
const QColor COULEUR_GRILLE(215, 215, 215);

// Formats milliseconds as seconds with a decimal comma: Secondes(1500, 1) gives "1,5" and
// Secondes(2000, 0) gives "2".
QString Secondes(std::int64_t ms, int decimales)
{
    return QString::number(static_cast<double>(ms) / 1000.0, 'f', decimales).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The position at t on a polyline of (time, position) points; a jump at
// one instant gives its last value.
double PositionA(const std::vector<std::pair<std::int64_t, double>>& points, double t)
{
    // With no points the position is 0; at or before the first point the first position holds, and
    // after the last point the last one holds.
    if (points.empty())
        return 0;
    if (t <= static_cast<double>(points.front().first))
        return points.front().second;
    // Finds the first point later than t and interpolates linearly from the point before it:
    // points (0, 0) and (1000, 1) give 0.25 at t = 250. Because the test is t < tb, points (1000,
    // 0), (1000, 1), (2000, 1) give 1 at t = 1000, since the segment after the jump is the one
    // used.
    for (std::size_t k = 1; k < points.size(); ++k) {
        const auto& [ta, pa] = points[k - 1];
        const auto& [tb, pb] = points[k];
        if (t < static_cast<double>(tb)) {
            if (tb == ta)
                return pb;
            return pa + (pb - pa) * (t - static_cast<double>(ta)) / static_cast<double>(tb - ta);
        }
    }
    return points.back().second;
}

} // namespace

// The scrolled canvas of the diagram: it paints white, then lets the owning diagram draw in its
// whole rectangle. It holds that diagram by reference and is owned by it through the scroll area.
class DiagrammeEspacePhase::Trace : public QWidget {
public:
    explicit Trace(DiagrammeEspacePhase& d) : diagramme(d)
    {
        setObjectName(QStringLiteral("traceEspacePhase"));
        setMinimumHeight(80);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        diagramme.Peins(p, rect());
    }

private:
    DiagrammeEspacePhase& diagramme;
};

DiagrammeEspacePhase::DiagrammeEspacePhase(const ControleurExecution& c, QWidget* parent)
    : QWidget(parent), controleur(c)
{
    setObjectName(QStringLiteral("diagrammeEspacePhase"));
    // The scroll area is resizable, so the Trace fills the viewport; only the minimum width that
    // Actualise() sets makes a horizontal scroll bar appear.
    trace = new Trace(*this);
    defilement = new QScrollArea;
    defilement->setObjectName(QStringLiteral("defilementEspacePhase"));
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidget(trace);

    abscisse = new QComboBox;
    abscisse->setObjectName(QStringLiteral("abscisseEspacePhase"));
    abscisse->addItem(QStringLiteral("les étapes"));
    abscisse->addItem(QStringLiteral("le temps"));
    abscisse->setToolTip(QStringLiteral("Trace les positions en fonction des étapes du grafcet ou du temps simulé"));
    // Index 1 is "le temps"; SetEnTemps then repaints.
    connect(abscisse, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) { SetEnTemps(i == 1); });
    auto* exporter = new QPushButton(QStringLiteral("Exporter…"));
    exporter->setObjectName(QStringLiteral("exporterEspacePhase"));
    exporter->setToolTip(QStringLiteral("Enregistre le diagramme en image PNG ou SVG"));
    connect(exporter, &QPushButton::clicked, this, &DiagrammeEspacePhase::Exporte);

    auto* outils = new QHBoxLayout;
    outils->setContentsMargins(0, 0, 0, 0);
    auto* etiquette = new QLabel(QStringLiteral("En fonction de :"));
    etiquette->setBuddy(abscisse);
    outils->addWidget(etiquette);
    outils->addWidget(abscisse);
    outils->addStretch(1);
    outils->addWidget(exporter);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(defilement, 1);
    l->addLayout(outils);
}

// Returns no phase without a coupling, an engine or any sample. Each change of the active steps
// between consecutive samples closes the phase that began at the previous change.
std::vector<DiagrammeEspacePhase::Phase> DiagrammeEspacePhase::Phases() const
{
    std::vector<Phase> phases;
    const moteur::Couplage* c = controleur.Couplage();
    const moteur::Moteur* m = controleur.Moteur();
    if (!c || !m)
        return phases;
    const auto& echantillons = c->Deplacements().echantillons;
    if (echantillons.empty())
        return phases;
    const std::size_t nbEtapes = m->LProgramme().nbEtapes;
    // Indexes at or beyond nbEtapes are not steps and are left out; a set with no step is shown as
    // a dash.
    auto nom = [&](const std::vector<std::uint32_t>& etapes) {
        QStringList n;
        for (std::uint32_t e : etapes)
            if (e < nbEtapes)
                n << QString::fromStdString(m->NomPlace(e));
        return n.isEmpty() ? QStringLiteral("–") : n.join(QStringLiteral(", "));
    };
    // Zero-length stretches are dropped unless memeVide is set, and a stretch named like the
    // previous phase extends it. Example: samples {1} at 0 ms, {2} at 500, {1} at 500, then a
    // change at 900. The stretch "2" from 500 to 500 is dropped, and "1" from 500 to 900 stretches
    // the first phase to 0–900. Phases are compared by their text, so two sets with the same names
    // also join.
    auto ajoute = [&](std::int64_t debut, std::int64_t fin, const QString& etapes, bool memeVide) {
        if (fin <= debut && !memeVide)
            return;
        if (!phases.empty() && phases.back().etapes == etapes) {
            phases.back().fin = fin; // a transient situation between two equal ones
            return;
        }
        phases.push_back({debut, fin, etapes});
    };
    std::int64_t debut = echantillons.front().temps;
    const std::vector<std::uint32_t>* etapes = &echantillons.front().etapes;
    for (std::size_t k = 1; k < echantillons.size(); ++k) {
        if (echantillons[k].etapes == *etapes)
            continue;
        ajoute(debut, echantillons[k].temps, nom(*etapes), false);
        debut = echantillons[k].temps;
        etapes = &echantillons[k].etapes;
    }
    // The phase in progress, even at its first instant.
    ajoute(debut, std::max(debut, m->Maintenant()), nom(*etapes), phases.empty());
    // Once there is a sample, the result holds at least one phase: the last call sets memeVide
    // when none was kept, and its end is never before its start.
    return phases;
}

// Makes one row per recorded actuator, in the record's order, so row k reads entry k of each
// sample's positions; a sample too short for that entry is skipped.
std::vector<DiagrammeEspacePhase::Ligne> DiagrammeEspacePhase::Lignes() const
{
    std::vector<Ligne> lignes;
    const moteur::Couplage* c = controleur.Couplage();
    const moteur::Moteur* m = controleur.Moteur();
    if (!c || !m)
        return lignes;
    const moteur::EnregistrementDeplacement& d = c->Deplacements();
    for (std::size_t k = 0; k < d.actionneurs.size(); ++k) {
        const auto& a = d.actionneurs[k];
        // A part with several moving members names each.
        const bool plusieurs = std::count_if(d.actionneurs.begin(), d.actionneurs.end(),
                                             [&](const auto& b) { return b.piece == a.piece; })
                               > 1;
        Ligne l;
        // Two actuators "a" and "b" on part "P" give rows "P (a)" and "P (b)"; an actuator alone
        // on its part is named by the part only.
        l.nom = QString::fromStdString(plusieurs ? a.piece + " (" + a.nom + ")" : a.piece);
        for (const auto& e : d.echantillons)
            if (k < e.positions.size())
                l.points.emplace_back(e.temps, e.positions[k]);
        // Between the last sample and now the motion went on at its speed:
        // the part's position now ends the row.
        if (const moteur::Piece* piece = c->LaMachine().Cherche(a.piece))
            for (const moteur::Position& pos : piece->Positions())
                if (pos.nom == a.nom && (l.points.empty() || l.points.back().first <= m->Maintenant())) {
                    // The part's position named like the actuator is appended once, at the
                    // engine's current time, only when the row is empty or its last point is not
                    // after now; the first match ends the search.
                    l.points.emplace_back(m->Maintenant(), pos.valeur);
                    break;
                }
        lignes.push_back(std::move(l));
    }
    return lignes;
}

// The combo is moved only when it disagrees, so a call coming from the combo's own signal does not
// set it again; the repaint follows either way.
void DiagrammeEspacePhase::SetEnTemps(bool t)
{
    enTemps = t;
    if (abscisse->currentIndex() != (t ? 1 : 0))
        abscisse->setCurrentIndex(t ? 1 : 0);
    Actualise();
}

// Against time the diagram fits the viewport, because 0 lets the resizable scroll area shrink it.
// Against phases each phase needs 44 px beside the names: 10 phases need 140 + 440 + 12 = 592 px.
int DiagrammeEspacePhase::LargeurUtile() const
{
    if (enTemps)
        return 0;
    return LARGEUR_NOMS + static_cast<int>(Phases().size()) * LARGEUR_PHASE_MIN + 12;
}

void DiagrammeEspacePhase::Actualise()
{
    // The height comes from the coupling's actuator count, with at least one row: 3 actuators need
    // 22 + 3 × 52 + 8 = 186 px.
    const int lignes = controleur.Couplage() ? static_cast<int>(controleur.Couplage()->Deplacements().actionneurs.size()) : 0;
    trace->setMinimumHeight(HAUTEUR_ENTETE + std::max(1, lignes) * HAUTEUR_LIGNE + 8);
    // While hidden, the width drops to 0 and no phase is computed; the window calls Actualise()
    // again when the tab is shown.
    if (!isVisible()) {
        trace->setMinimumWidth(0);
        return;
    }
    QScrollBar* barre = defilement->horizontalScrollBar();
    // Reads whether the view was at its right end, within 4 px, before the width grows, so a view
    // the user scrolled elsewhere stays where it is.
    const bool auBout = barre->value() >= barre->maximum() - 4;
    trace->setMinimumWidth(LargeurUtile());
    trace->update();
    // Following the run, as the timing chart does.
    if (auBout)
        barre->setValue(barre->maximum());
}

// Each paint recomputes phases and rows from the record. The painter state is saved and restored,
// so the caller's pen and font are untouched.
void DiagrammeEspacePhase::Peins(QPainter& p, const QRect& zone) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    const QFontMetrics fm(f);
    const std::vector<Phase> phases = Phases();
    const std::vector<Ligne> lignes = Lignes();
    // Without rows only a centred note is drawn; its wording depends on whether a coupling exists.
    if (lignes.empty()) {
        p.setPen(Qt::darkGray);
        p.drawText(zone, Qt::AlignCenter | Qt::TextWordWrap,
                   controleur.Couplage() ? QStringLiteral("La machine n'a ni vérin ni axe à tracer.")
                                         : QStringLiteral("Aucune machine : le diagramme trace les vérins et les axes "
                                                          "d'une partie opérative qui a une machine."));
        p.restore();
        return;
    }
    // The plot starts after the 140 px of names and keeps 12 px on the right; its width is at
    // least 10 px even in a tiny rectangle.
    const double x0 = zone.left() + LARGEUR_NOMS;
    const double largeur = std::max(10.0, static_cast<double>(zone.width() - LARGEUR_NOMS - 12));
    const double haut = zone.top() + HAUTEUR_ENTETE;
    const double bas = haut + static_cast<double>(lignes.size()) * HAUTEUR_LIGNE;
    const std::int64_t maintenant = controleur.Moteur() ? controleur.Moteur()->Maintenant() : 0;

    // The abscissa: a column per phase, or simulated time.
    std::function<double(double)> X;
    std::vector<double> bornes; // instants where a phase starts (drawn as lines)
    if (enTemps) {
        // The time scale runs from 0 to now, at least one second, so X never divides by zero. With
        // now = 4000 ms and largeur = 400, t = 1000 maps to x0 + 100.
        const double t1 = static_cast<double>(std::max<std::int64_t>(maintenant, 1000));
        X = [=](double t) { return x0 + t / t1 * largeur; };
        const double secondes = t1 / 1000.0;
        double pas = 0.1;
        // Takes the first step that leaves at least 60 px between ticks, or 3600 s if none does.
        // For 30 s over 600 px, at most 10 ticks fit: 0.1 to 2 s give too many, and 5 s gives 6
        // ticks and is chosen.
        for (double c : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 30.0, 60.0, 120.0, 300.0, 600.0, 1800.0, 3600.0}) {
            pas = c;
            if (secondes / c <= largeur / 60.0)
                break;
        }
        const auto pasMs = static_cast<std::int64_t>(pas * 1000);
        for (std::int64_t t = 0; static_cast<double>(t) <= t1; t += pasMs) {
            const double x = X(static_cast<double>(t));
            p.setPen(COULEUR_GRILLE);
            p.drawLine(QPointF(x, haut), QPointF(x, bas));
            p.setPen(Qt::black);
            // Steps under a second get one decimal ("0,5 s") and the others none; each label is
            // centred over its line.
            const QString e = Secondes(t, pas < 1 ? 1 : 0) + QStringLiteral(" s");
            p.drawText(QPointF(x - fm.horizontalAdvance(e) / 2.0, haut - 6), e);
        }
        // The changes of steps, lightly, with their numbers.
        p.setPen(QPen(QColor(150, 170, 210), 1, Qt::DotLine));
        for (const Phase& ph : phases)
            p.drawLine(QPointF(X(static_cast<double>(ph.debut)), haut), QPointF(X(static_cast<double>(ph.debut)), bas));
    } else {
        // Each phase gets an equal column whatever its duration; with no phase, the whole width is
        // one column.
        const double colonne = largeur / static_cast<double>(std::max<std::size_t>(1, phases.size()));
        // Maps a time into the column of the first phase not yet over, in proportion to the time
        // spent in it. A phase of 1000–3000 ms in column 2 of width 100 puts t = 1500 at x0 + 225.
        // Times past the last phase land at its right edge, a zero-length phase maps to its end,
        // and earlier times clamp to the first column's start. The lambda holds phases by
        // reference, which lives for the whole paint.
        X = [&phases, x0, colonne](double t) {
            for (std::size_t i = 0; i < phases.size(); ++i) {
                const Phase& ph = phases[i];
                if (t <= static_cast<double>(ph.fin) || i + 1 == phases.size()) {
                    const double duree = static_cast<double>(ph.fin - ph.debut);
                    const double f = duree > 0 ? std::clamp((t - static_cast<double>(ph.debut)) / duree, 0.0, 1.0) : 1.0;
                    return x0 + (static_cast<double>(i) + f) * colonne;
                }
            }
            return x0;
        };
        for (std::size_t i = 0; i < phases.size(); ++i) {
            const double x = x0 + static_cast<double>(i) * colonne;
            p.setPen(COULEUR_GRILLE);
            p.drawLine(QPointF(x, haut - 4), QPointF(x, bas));
            p.setPen(Qt::black);
            // Each column is headed by its step names, cut with an ellipsis to the column's width
            // less 4 px.
            const QString e = fm.elidedText(phases[i].etapes, Qt::ElideRight, static_cast<int>(colonne) - 4);
            p.drawText(QRectF(x, zone.top() + 2, colonne, HAUTEUR_ENTETE - 6), Qt::AlignCenter, e);
            bornes.push_back(static_cast<double>(phases[i].debut));
        }
        p.setPen(COULEUR_GRILLE);
        p.drawLine(QPointF(x0 + largeur, haut - 4), QPointF(x0 + largeur, bas));
        p.setPen(Qt::darkGray);
        p.drawText(QRectF(zone.left() + 2, zone.top() + 2, LARGEUR_NOMS - 8, HAUTEUR_ENTETE - 6),
                   Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Étapes"));
    }
    // Phase ends join the borders, skipping an end equal to the border just added; against time,
    // these ends are the only borders.
    for (const Phase& ph : phases)
        if (bornes.empty() || bornes.back() != static_cast<double>(ph.fin))
            bornes.push_back(static_cast<double>(ph.fin));

    for (std::size_t k = 0; k < lignes.size(); ++k) {
        const Ligne& l = lignes[k];
        // In each row, y1 is the line of position 1 and y0, 30 px lower, the line of position 0; Y
        // clamps positions outside 0..1 onto those lines.
        const double y1 = haut + static_cast<double>(k) * HAUTEUR_LIGNE + 12;
        const double y0 = y1 + HAUTEUR_LIGNE - 22;
        auto Y = [&](double pos) { return y0 - std::clamp(pos, 0.0, 1.0) * (y0 - y1); };
        p.setPen(Qt::black);
        p.drawText(QRectF(zone.left() + 2, y1, LARGEUR_NOMS - 22, y0 - y1), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(l.nom, Qt::ElideRight, LARGEUR_NOMS - 22));
        p.setPen(Qt::darkGray);
        p.drawText(QRectF(x0 - 16, y1 - 7, 12, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("1"));
        p.drawText(QRectF(x0 - 16, y0 - 7, 12, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
        p.setPen(QPen(COULEUR_GRILLE, 1, Qt::DashLine));
        p.drawLine(QPointF(x0, y1), QPointF(x0 + largeur, y1));
        p.drawLine(QPointF(x0, y0), QPointF(x0 + largeur, y0));
        // The polyline, with a point wherever a phase starts or ends, so
        // that each column is straight from its own start to its end.
        QPolygonF trait;
        // Between two samples, a point is inserted at each border strictly between them, at the
        // interpolated position, because in the phase abscissa X bends at each border. Samples at
        // 0 and 1000 ms with a border at 400 give a bend at X(400), Y(PositionA(points, 400)).
        for (std::size_t i = 0; i < l.points.size(); ++i) {
            const auto& [t, pos] = l.points[i];
            if (i > 0) {
                const double ta = static_cast<double>(l.points[i - 1].first);
                for (double b : bornes)
                    if (b > ta && b < static_cast<double>(t))
                        trait << QPointF(X(b), Y(PositionA(l.points, b)));
            }
            trait << QPointF(X(static_cast<double>(t)), Y(pos));
        }
        p.setPen(QPen(COULEUR_TRACE, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(trait);
    }
    p.restore();
}

// Export width follows the mode. Against time it is 80 px per simulated second, with at least one
// second, kept within 600..4000 px: 12 s gives 960 + 160 = 1120. Against phases it is 64 px per
// phase, kept within 400..6000. The height matches the screen rows plus 16 px, with at least one
// row.
QSize DiagrammeEspacePhase::TailleExport() const
{
    const int lignes = static_cast<int>(std::max<std::size_t>(1, Lignes().size()));
    int largeur;
    if (enTemps) {
        const double secondes =
            static_cast<double>(std::max<std::int64_t>(controleur.Moteur() ? controleur.Moteur()->Maintenant() : 0, 1000)) / 1000.0;
        largeur = std::clamp(static_cast<int>(secondes * 80) + LARGEUR_NOMS + 20, 600, 4000);
    } else {
        largeur = std::clamp(LARGEUR_NOMS + static_cast<int>(Phases().size()) * LARGEUR_PHASE_EXPORT + 20, 400, 6000);
    }
    return QSize(largeur, HAUTEUR_ENTETE + lignes * HAUTEUR_LIGNE + 16);
}

bool DiagrammeEspacePhase::ExportePng(const QString& chemin, QString* erreur) const
{
    // Peins draws in the current mode, so an export shows what the tab shows, at TailleExport's
    // size.
    return ExportePngTrace(chemin, TailleExport(), [this](QPainter& p, const QRect& zone) { Peins(p, zone); }, erreur);
}

bool DiagrammeEspacePhase::ExporteSvg(const QString& chemin, QString* erreur) const
{
    return ExporteSvgTrace(chemin, TailleExport(), QStringLiteral("Diagramme espace-phase"),
                           QStringLiteral("Positions des actionneurs de la machine pendant l'exécution du grafcet"),
                           [this](QPainter& p, const QRect& zone) { Peins(p, zone); }, erreur);
}

// An empty path means the dialog was cancelled.
void DiagrammeEspacePhase::Exporte()
{
    QString filtre;
    const QString chemin = QFileDialog::getSaveFileName(this, QStringLiteral("Exporter le diagramme espace-phase"),
                                                        QStringLiteral("espace-phase.png"),
                                                        QStringLiteral("Image PNG (*.png);;Image SVG (*.svg)"), &filtre);
    if (chemin.isEmpty())
        return;
    QString erreur;
    // SVG is chosen by a ".svg" ending, or by the SVG filter when the name has no dot; anything
    // else is PNG. A missing extension is appended: "plan" with the SVG filter becomes "plan.svg",
    // while "plan.jpg" gives a PNG named "plan.jpg.png".
    const bool svg = chemin.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)
                     || (filtre.contains(QStringLiteral("SVG")) && !chemin.contains(QLatin1Char('.')));
    bool ok;
    if (svg)
        ok = ExporteSvg(chemin.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ? chemin : chemin + QStringLiteral(".svg"),
                        &erreur);
    else
        ok = ExportePng(chemin.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? chemin : chemin + QStringLiteral(".png"),
                        &erreur);
    // A failure shows the reason the export returned.
    if (!ok)
        QMessageBox::warning(this, QStringLiteral("Exporter le diagramme espace-phase"), erreur);
}
