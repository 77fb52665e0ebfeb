/*
 * A timing-chart widget: a checkable list of signal names beside a vertically scrolling drawing
 * area, with a window-length choice and an export button. DefinitPistes clears all data and sets
 * the tracks, whose indices match the list rows. Echantillonne then stores each track's value only
 * when it changes, keeps a full row of values whenever any track changed, and moves maintenant
 * forward. Trace::paintEvent picks a window ending at maintenant and hands it to Peins, which also
 * draws the PNG and SVG exports over the whole run. TexteCsv turns the stored rows into
 * semicolon-separated text, and the checked rows, read by Choisies, decide what is drawn and
 * exported.
 */
#include "Chronogramme.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "EcritureFichier.h"
#include "ExportTrace.h"

namespace {

constexpr int LARGEUR_NOMS = 70;  // left margin for the signal names
constexpr int HAUTEUR_PISTE = 22;
// Room above the axis for the tick labels; the axis line sits 4 px above its bottom.
constexpr int HAUTEUR_AXE = 20;

const QColor COULEUR_NIVEAU(20, 90, 190);
// The level colour made mostly transparent, filling the band under a binary signal while it is
// high.
const QColor COULEUR_REMPLI(20, 90, 190, 45);
const QColor COULEUR_GRILLE(225, 225, 225);

// Milliseconds to seconds with a decimal comma, e.g. 2500 ms with one decimal gives "2,5"; the CSV
// text uses this, hence its semicolon separators.
QString Secondes(std::int64_t ms, int decimales)
{
    return QString::number(static_cast<double>(ms) / 1000.0, 'f', decimales).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// The drawing area: paints the view ending at the current time.
class Chronogramme::Trace : public QWidget {
public:
    explicit Trace(Chronogramme& c) : chrono(c)
    {
        setObjectName(QStringLiteral("traceChronogramme"));
        setMinimumHeight(80);
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // Window ending at now: with a 10 s length and now at 3500 ms it shows 0 to 10000; at
        // 25000 ms it shows 15000 to 25000; a length of 0 shows 0 to now, at least one second.
        std::int64_t t1 = chrono.maintenant;
        std::int64_t t0 = 0;
        if (chrono.duree > 0) {
            t1 = std::max<std::int64_t>(t1, chrono.duree * 1000);
            t0 = t1 - chrono.duree * 1000;
        } else {
            t1 = std::max<std::int64_t>(t1, 1000);
        }
        chrono.Peins(p, rect(), t0, t1);
    }

private:
    Chronogramme& chrono;
};

Chronogramme::Chronogramme(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chronogramme"));
    liste = new QListWidget;
    liste->setObjectName(QStringLiteral("signauxChronogramme"));
    liste->setToolTip(QStringLiteral("Cochez les signaux à tracer"));
    liste->setMaximumWidth(140);
    liste->setMinimumWidth(90);
    // Any check change resizes the drawing area to the number of checked tracks and repaints.
    connect(liste, &QListWidget::itemChanged, this, [this] { MetAJourHauteur(); });
    trace = new Trace(*this);
    // Many signals scroll; the traces keep a readable height.
    auto* defilement = new QScrollArea;
    defilement->setObjectName(QStringLiteral("defilementChronogramme"));
    // The area follows the trace's minimum height, so it scrolls vertically once the checked
    // tracks outgrow it; time is scaled to the width instead of scrolling.
    defilement->setWidgetResizable(true);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidget(trace);

    choixDuree = new QComboBox;
    choixDuree->setObjectName(QStringLiteral("dureeChronogramme"));
    // Each item carries its length in seconds as data; "Tout" carries 0, which the painter reads
    // as the whole run.
    for (int s : {5, 10, 30, 60})
        choixDuree->addItem(QStringLiteral("%1 s").arg(s), s);
    choixDuree->addItem(QStringLiteral("Tout"), 0);
    choixDuree->setCurrentIndex(1);
    // Choices go through SetDuree, which in turn keeps the combo in step when the length is set
    // from code.
    connect(choixDuree, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int i) { SetDuree(choixDuree->itemData(i).toInt()); });
    auto* exporter = new QPushButton(QStringLiteral("Exporter…"));
    exporter->setObjectName(QStringLiteral("exporterChronogramme"));
    exporter->setToolTip(QStringLiteral("Enregistre le chronogramme en image PNG ou SVG, ou ses valeurs en CSV"));
    connect(exporter, &QPushButton::clicked, this, &Chronogramme::Exporte);

    auto* outils = new QHBoxLayout;
    outils->setContentsMargins(0, 0, 0, 0);
    outils->addWidget(new QLabel(QStringLiteral("Fenêtre :")));
    outils->addWidget(choixDuree);
    outils->addStretch(1);
    outils->addWidget(exporter);

    auto* droite = new QVBoxLayout;
    droite->setContentsMargins(0, 0, 0, 0);
    droite->addWidget(defilement, 1);
    droite->addLayout(outils);

    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(liste);
    l->addLayout(droite, 1);
}

void Chronogramme::DefinitPistes(const QStringList& noms, const std::vector<bool>& analogiques,
                                 const std::vector<bool>& coches)
{
    pistes.clear();
    echantillons.clear();
    maintenant = 0;
    // Without the blocker each setCheckState below would emit itemChanged and resize once per
    // track; the size is set once at the end.
    QSignalBlocker bloque(liste);
    liste->clear();
    for (int i = 0; i < noms.size(); ++i) {
        Piste p;
        p.nom = noms[i];
        // Flag vectors shorter than the names leave the remaining tracks binary and unchecked.
        p.analogique = i < static_cast<int>(analogiques.size()) && analogiques[static_cast<std::size_t>(i)];
        pistes.push_back(p);
        auto* item = new QListWidgetItem(noms[i], liste);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        const bool coche = i < static_cast<int>(coches.size()) && coches[static_cast<std::size_t>(i)];
        item->setCheckState(coche ? Qt::Checked : Qt::Unchecked);
    }
    MetAJourHauteur();
}

void Chronogramme::MetAJourHauteur()
{
    // e.g. 3 checked tracks need 3 × 22 + 20 + 8 = 94 px.
    trace->setMinimumHeight(static_cast<int>(Choisies().size()) * HAUTEUR_PISTE + HAUTEUR_AXE + 8);
    trace->update();
}

// Keeps the tracks and their check states, drops only the recorded values.
void Chronogramme::Vide()
{
    for (Piste& p : pistes)
        p.points.clear();
    echantillons.clear();
    maintenant = 0;
    trace->update();
}

void Chronogramme::Echantillonne(std::int64_t temps, const std::vector<std::int32_t>& valeurs)
{
    bool change = false;
    for (std::size_t i = 0; i < pistes.size() && i < valeurs.size(); ++i) {
        auto& pts = pistes[i].points;
        // Only changes are kept: values 0, 0, 1 at 0, 100 and 200 ms store (0, 0) and (200, 1);
        // the painter stretches each point to the next.
        if (pts.empty() || pts.back().second != valeurs[i]) {
            pts.emplace_back(temps, valeurs[i]);
            change = true;
        }
    }
    // A whole row is kept for the CSV only when some track changed; values beyond the track count
    // are stored there but never drawn.
    if (change)
        echantillons.emplace_back(temps, valeurs);
    // Samples never move now backwards, unlike SetMaintenant, which takes any time and only clamps
    // it at 0.
    maintenant = std::max(maintenant, temps);
    trace->update();
}

void Chronogramme::SetMaintenant(std::int64_t temps)
{
    maintenant = std::max<std::int64_t>(0, temps);
    trace->update();
}

// Indices of checked rows, which are also track indices since DefinitPistes builds one row per
// track in order.
std::vector<int> Chronogramme::Choisies() const
{
    std::vector<int> c;
    for (int i = 0; i < liste->count(); ++i)
        if (liste->item(i)->checkState() == Qt::Checked)
            c.push_back(i);
    return c;
}

void Chronogramme::Choisit(int piste, bool montre)
{
    // An out-of-range index gives no item and changes nothing; a change resizes through
    // itemChanged.
    if (QListWidgetItem* item = liste->item(piste))
        item->setCheckState(montre ? Qt::Checked : Qt::Unchecked);
}

// A length not in the combo, e.g. 15, is kept but leaves the combo showing its previous choice.
void Chronogramme::SetDuree(int secondes)
{
    duree = std::max(0, secondes);
    const int i = choixDuree->findData(duree);
    if (i >= 0 && i != choixDuree->currentIndex())
        choixDuree->setCurrentIndex(i);
    trace->update();
}

void Chronogramme::Peins(QPainter& p, const QRect& zone, std::int64_t t0, std::int64_t t1) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    const QFontMetrics fm(f);
    const std::vector<int> choisies = Choisies();
    const int x0 = zone.left() + LARGEUR_NOMS;
    const int largeur = std::max(10, zone.width() - LARGEUR_NOMS - 8);
    // Pixels per millisecond; the span counts as at least 1 ms so the division never meets zero.
    const double echelle = static_cast<double>(largeur) / static_cast<double>(std::max<std::int64_t>(1, t1 - t0));
    auto X = [&](std::int64_t t) { return x0 + static_cast<double>(t - t0) * echelle; };

    // Time axis: a graduation every "nice" step, labelled in seconds.
    const double secondes = static_cast<double>(t1 - t0) / 1000.0;
    // Takes the first step giving at least 60 px per graduation, the last (3600 s) if none does:
    // 10 s over 600 px allows 10 graduations, so 0.1, 0.2 and 0.5 give too many and 1 s is chosen.
    double pas = 0.1;
    for (double c : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 30.0, 60.0, 120.0, 300.0, 600.0, 1800.0, 3600.0})
        if (secondes / c <= largeur / 60.0) {
            pas = c;
            break;
        } else
            pas = c;
    // The axis runs along the top, so that it stays in view when many
    // signals make the traces scroll.
    const int axe = zone.top() + HAUTEUR_AXE - 4;
    const int hautGrille = axe;
    const int basPistes = axe + static_cast<int>(choisies.size()) * HAUTEUR_PISTE;
    const auto pasMs = static_cast<std::int64_t>(pas * 1000);
    // The first tick is t0 rounded up to a multiple of the step: t0 15001 ms with a 1 s step
    // starts at 16000.
    for (std::int64_t t = (t0 + pasMs - 1) / pasMs * pasMs; t <= t1; t += pasMs) {
        const double x = X(t);
        p.setPen(COULEUR_GRILLE);
        p.drawLine(QPointF(x, hautGrille), QPointF(x, basPistes));
        p.setPen(Qt::black);
        p.drawLine(QPointF(x, axe - 4), QPointF(x, axe));
        const QString etiquette = Secondes(t, pas < 1 ? 1 : 0) + QStringLiteral(" s");
        p.drawText(QPointF(x - fm.horizontalAdvance(etiquette) / 2.0, axe - 6), etiquette);
    }
    p.setPen(Qt::black);
    p.drawLine(QPointF(x0, axe), QPointF(x0 + largeur, axe));

    int rang = 0;
    for (int i : choisies) {
        const Piste& piste = pistes[static_cast<std::size_t>(i)];
        // Row rang starts below the axis; its band is inset 3 px from the row's top.
        const int haut = axe + rang * HAUTEUR_PISTE + 3;
        const int bas = haut + HAUTEUR_PISTE - 6;
        p.setPen(Qt::black);
        p.drawText(QRect(zone.left() + 2, haut, LARGEUR_NOMS - 6, bas - haut), Qt::AlignVCenter | Qt::AlignLeft,
                   fm.elidedText(piste.nom, Qt::ElideRight, LARGEUR_NOMS - 6));
        // Each change is a segment up to the next change, or to now.
        std::int32_t maxi = 1;
        if (piste.analogique)
            for (const auto& pt : piste.points)
                maxi = std::max(maxi, pt.second);
        for (std::size_t k = 0; k < piste.points.size(); ++k) {
            const std::int64_t debut = piste.points[k].first;
            // The last point lasts until now.
            const std::int64_t fin = k + 1 < piste.points.size() ? piste.points[k + 1].first : maintenant;
            // Segments wholly outside the window are skipped, the rest clipped to it.
            if (fin < t0 || debut > t1)
                continue;
            const double xa = X(std::max(debut, t0));
            const double xb = X(std::min(fin, t1));
            const std::int32_t v = piste.points[k].second;
            if (piste.analogique) {
                const double y = bas - static_cast<double>(v) / maxi * (bas - haut);
                p.setPen(QPen(COULEUR_NIVEAU, 1.5));
                p.drawLine(QPointF(xa, y), QPointF(xb, y));
                // The vertical join is drawn only where the change itself lies inside the window,
                // not at a segment clipped at t0.
                if (k > 0 && debut >= t0) {
                    const double yAvant = bas - static_cast<double>(piste.points[k - 1].second) / maxi * (bas - haut);
                    p.drawLine(QPointF(xa, yAvant), QPointF(xa, y));
                }
                // The next point's time always equals fin, so the value label is written only
                // after the last segment.
                if (k + 1 == piste.points.size() || piste.points[k + 1].first > fin)
                    p.drawText(QPointF(xb + 2, y + fm.ascent() / 2.0), QString::number(v));
            } else {
                // Any non-zero value draws high and filled; the line is at least 1 px long so an
                // instant change stays visible.
                const double y = v ? haut : bas;
                if (v)
                    p.fillRect(QRectF(xa, haut, std::max(1.0, xb - xa), bas - haut), COULEUR_REMPLI);
                p.setPen(QPen(COULEUR_NIVEAU, 2));
                p.drawLine(QPointF(xa, y), QPointF(std::max(xa + 1, xb), y));
                if (k > 0 && debut >= t0)
                    p.drawLine(QPointF(xa, haut), QPointF(xa, bas));
            }
        }
        p.setPen(COULEUR_GRILLE);
        p.drawLine(QPointF(x0, bas + 3), QPointF(x0 + largeur, bas + 3));
        ++rang;
    }
    if (choisies.empty()) {
        p.setPen(Qt::darkGray);
        p.drawText(zone, Qt::AlignCenter, QStringLiteral("Cochez des signaux à gauche pour les tracer."));
    }
    p.restore();
}

// Width grows 80 px per second of run plus the margins, within 600 to 4000: 12 s gives 1050, 2 s
// gives 600; at least one row is always sized.
QSize Chronogramme::TailleExport() const
{
    const int n = static_cast<int>(Choisies().size());
    const double secondes = static_cast<double>(std::max<std::int64_t>(maintenant, 1000)) / 1000.0;
    const int largeur = std::clamp(static_cast<int>(secondes * 80) + LARGEUR_NOMS + 20, 600, 4000);
    return QSize(largeur, std::max(1, n) * HAUTEUR_PISTE + HAUTEUR_AXE + 16);
}

// Exports cover the whole run from 0, whatever the window length chosen on screen.
bool Chronogramme::ExportePng(const QString& chemin, QString* erreur) const
{
    return ExportePngTrace(
        chemin, TailleExport(),
        [this](QPainter& p, const QRect& zone) { Peins(p, zone, 0, std::max<std::int64_t>(maintenant, 1000)); }, erreur);
}

bool Chronogramme::ExporteSvg(const QString& chemin, QString* erreur) const
{
    return ExporteSvgTrace(
        chemin, TailleExport(), QStringLiteral("Chronogramme"), QStringLiteral("Chronogramme d'une exécution du grafcet"),
        [this](QPainter& p, const QRect& zone) { Peins(p, zone, 0, std::max<std::int64_t>(maintenant, 1000)); }, erreur);
}

// Header "temps (s)" then the checked names; each stored row gives its time with three decimals
// and the checked values.
QString Chronogramme::TexteCsv() const
{
    const std::vector<int> choisies = Choisies();
    QString s = QStringLiteral("temps (s)");
    for (int i : choisies)
        s += QLatin1Char(';') + pistes[static_cast<std::size_t>(i)].nom;
    s += QLatin1Char('\n');
    auto ligne = [&](std::int64_t temps, const std::vector<std::int32_t>& valeurs) {
        s += Secondes(temps, 3);
        // A row shorter than a track's index writes 0 for it.
        for (int i : choisies)
            s += QLatin1Char(';')
                 + QString::number(static_cast<std::size_t>(i) < valeurs.size() ? valeurs[static_cast<std::size_t>(i)] : 0);
        s += QLatin1Char('\n');
    };
    for (const auto& [temps, valeurs] : echantillons)
        ligne(temps, valeurs);
    // The run's end: the values held since the last change, so that the
    // file covers the whole run as the picture does.
    if (!echantillons.empty() && maintenant > echantillons.back().first)
        ligne(maintenant, echantillons.back().second);
    return s;
}

bool Chronogramme::ExporteCsv(const QString& chemin, QString* erreur) const
{
    return EcritFichier(chemin, TexteCsv().toUtf8(), erreur);
}

void Chronogramme::Exporte()
{
    QString filtre;
    const QString chemin = QFileDialog::getSaveFileName(
        this, QStringLiteral("Exporter le chronogramme"), QStringLiteral("chronogramme.png"),
        QStringLiteral("Image PNG (*.png);;Image SVG (*.svg);;Valeurs CSV (*.csv)"), &filtre);
    if (chemin.isEmpty())
        return;
    QString erreur;
    bool ok;
    // The extension decides the format; a name with no dot at all takes the format of the chosen
    // filter and its extension, e.g. "courbe" with the SVG filter gives "courbe.svg"; any other
    // name is written as PNG, with ".png" appended if it lacks it.
    if (chemin.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) || (filtre.contains(QStringLiteral("SVG")) && !chemin.contains(QLatin1Char('.'))))
        ok = ExporteSvg(chemin.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ? chemin : chemin + QStringLiteral(".svg"), &erreur);
    else if (chemin.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) || (filtre.contains(QStringLiteral("CSV")) && !chemin.contains(QLatin1Char('.'))))
        ok = ExporteCsv(chemin.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? chemin : chemin + QStringLiteral(".csv"), &erreur);
    else
        ok = ExportePng(chemin.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? chemin : chemin + QStringLiteral(".png"), &erreur);
    if (!ok)
        QMessageBox::warning(this, QStringLiteral("Exporter le chronogramme"), erreur);
}
