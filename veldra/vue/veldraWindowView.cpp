#include "vue/veldraWindowView.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <filesystem>

#include "Grafcet.h"
#include "doc/TGrafDoc.h"
#include "rendu/SurfaceSvg.h"
#include "dessin/CadreSelection.h"
#include "dessin/Select.h"
#include "dessin/SurfaceQt.h"
#include "edition/Edition.h"
#include "Interlocuteur.h"
#include "impression/EtatImpression.h"
#include "edition/NomsChangements.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainterPath>

namespace {

// The scroller: units of 10 pixels; its range follows the drawing area and
// the zoom.
constexpr int UNITE_DEFILEMENT = 10;
// White kept beyond the drawing area's right and bottom edges when scrolled
// to the end, in diagram units, so that ink on the edge is not against the
// window's border.
constexpr int MARGE_DEFILEMENT = 10;

// The clipboard picture: the diagram area from (0, 0) to (500, 400) at twice
// its size.
constexpr int PRESSE_PAPIERS_LARGEUR = 500;
constexpr int PRESSE_PAPIERS_HAUTEUR = 400;
constexpr int PRESSE_PAPIERS_ECHELLE = 2;

bool FichierPresent(const std::string& chemin)
{
    if (chemin.empty())
        return false;
    std::error_code erreur;
    return std::filesystem::is_regular_file(chemin, erreur);
}

// The SVG picture of the clipboard: the drawing of the SVG surface, framed
// on the fixed area instead of the drawing's own extent.
QByteArray PictureSvg(const std::string& document)
{
    // The surface's document is its header, a white background rectangle,
    // the drawing, then the closing tag.
    const std::size_t svg = document.find("<svg");
    const std::size_t fond = svg == std::string::npos ? svg : document.find("/>\n", svg);
    const std::size_t fin = document.rfind("</svg>");
    if (fond == std::string::npos || fin == std::string::npos || fin < fond)
        return QByteArray::fromStdString(document);
    const std::string dessin = document.substr(fond + 3, fin - fond - 3);
    const std::string w = std::to_string(PRESSE_PAPIERS_LARGEUR);
    const std::string h = std::to_string(PRESSE_PAPIERS_HAUTEUR);
    const std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\""
                          + std::to_string(PRESSE_PAPIERS_LARGEUR * PRESSE_PAPIERS_ECHELLE)
                          + "\" height=\""
                          + std::to_string(PRESSE_PAPIERS_HAUTEUR * PRESSE_PAPIERS_ECHELLE)
                          + "\" viewBox=\"0 0 " + w + " " + h + "\">\n<rect x=\"0\" y=\"0\" width=\""
                          + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n" + dessin + "</svg>\n";
    return QByteArray::fromStdString(s);
}

} // namespace

veldraWindowView::veldraWindowView(TGrafDoc& doc, short zoom, QWidget* parent)
    : QAbstractScrollArea(parent), Zoom(std::clamp<short>(zoom, 1, 3)), Doc(&doc),
      // A diagram opened from a file starts in selection mode, a new one with
      // the initial-step tool.
      editeur(FichierPresent(doc.GetDocPath()) ? edition::Mode::SELECTION : edition::Mode::CREATION)
{

    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QScrollBar* barre : {horizontalScrollBar(), verticalScrollBar()})
        barre->setSingleStep(1);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    // The window's set-up: the diagram file is read when the document has
    // one. A document with changes the file does not hold (a diagram
    // recovered from its copy) is never read again: reading would add the
    // file's elements to it and call it unchanged.
    if (!Doc->IsDirty())
        Doc->Open(0, nullptr);
    MetAJourDefilement();
    // Moves between the clicks of a return link, with no button down, drive
    // its band; every move updates the hint of what a click would do there.
    viewport()->setMouseTracking(true);
    // A click gives the view the keyboard, so that Escape reaches it.
    setFocusPolicy(Qt::StrongFocus);
}

veldraWindowView::~veldraWindowView()
{
    Tracker.reset();
    SelHandle.reset();
}

QPoint veldraWindowView::Decalage() const
{
    return QPoint(horizontalScrollBar()->value() * UNITE_DEFILEMENT,
                  verticalScrollBar()->value() * UNITE_DEFILEMENT);
}

QPoint veldraWindowView::VersEcran(TPoint p) const
{
    const QPoint d = Decalage();
    return QPoint(p.x * Zoom - d.x(), p.y * Zoom - d.y());
}

TPoint veldraWindowView::VersDiagramme(QPoint p) const
{
    const QPoint d = Decalage();
    return TPoint((p.x() + d.x()) / Zoom, (p.y() + d.y()) / Zoom);
}

Grafcet* veldraWindowView::Graphe() const { return Doc ? Doc->PGraf() : nullptr; }

void veldraWindowView::CommenceBande(std::unique_ptr<Select> bande, TPoint p, edition::Suivi suivi)
{
    Tracker = std::move(bande);
    Tracking = suivi;
    const QPoint o = Decalage();
    Tracker->Start(p, Zoom, static_cast<short>(o.x()), static_cast<short>(o.y()));
}

void veldraWindowView::RelanceBande(TPoint p)
{
    if (!Tracker)
        return;
    const QPoint o = Decalage();
    Tracker->Start(p, Zoom, static_cast<short>(o.x()), static_cast<short>(o.y()));
    Tracking = edition::Suivi::BANDE;
}

void veldraWindowView::BougeBande(TPoint p)
{
    if (!Tracker)
        return;
    const QPoint o = Decalage();
    Tracker->Move(p, Zoom, static_cast<short>(o.x()), static_cast<short>(o.y()));
}

void veldraWindowView::OteBande()
{
    Tracker.reset();
    Tracking = edition::Suivi::AUCUN;
}

void veldraWindowView::Selectionne(const QRegion& region)
{
    SelRegion = region;
    if (region.isEmpty()) {
        SelHandle.reset();
        return;
    }
    const QRect b = region.boundingRect();
    // The hatched band and the handles lie outside what is selected: a small
    // element (a transition) is never covered by its own frame.
    SelHandle = std::make_unique<CadreSelection>(TRect(b.left(), b.top(), b.left() + b.width(), b.top() + b.height()),
                                                 CadreSelection::BORD_HACHURE | CadreSelection::POIGNEES_DEHORS, 5);
}

void veldraWindowView::OteCadre() { SelHandle.reset(); }

int veldraWindowView::OuvreDialogue(QDialog& dialogue)
{
    if (interlocuteur)
        return interlocuteur->Dialogue(dialogue);
    return InterlocuteurQt().Dialogue(dialogue);
}

SelectionCible veldraWindowView::CibleChoisie() const { return sourceCible ? sourceCible() : SelectionCible(); }

void veldraWindowView::AbandonneGeste()
{
    editeur.Annule(*this);
}

bool veldraWindowView::EnImpression() const { return impression && impression->EnCours(); }

QSize veldraWindowView::TailleMaximale() const
{
    return EnImpression() ? QSize(32000, 32000) : maximumSize();
}

TRect veldraWindowView::EtendueDessin() const
{
    Grafcet* g = Doc ? Doc->PGraf() : nullptr;
    if (!g)
        return TRect();
    EtendueQt etendue;
    g->Dessine(etendue);
    return etendue.Etendue();
}

TRect veldraWindowView::ZoneDessin() const
{
    TRect zone(0, 0, LARGEUR_ZONE, HAUTEUR_ZONE);
    const TRect e = EtendueDessin();
    if (e.Width() > 0 || e.Height() > 0) {
        zone.right = std::max(zone.right, e.right);
        zone.bottom = std::max(zone.bottom, e.bottom);
    }
    return zone;
}

bool veldraWindowView::DansZone(const TRect& r) const
{
    const TRect zone = ZoneDessin();
    return std::min(r.left, r.right) >= zone.left && std::min(r.top, r.bottom) >= zone.top
           && std::max(r.left, r.right) <= zone.right && std::max(r.top, r.bottom) <= zone.bottom;
}

void veldraWindowView::MetAJourDefilement()
{
    const TRect zone = ZoneDessin();
    const auto etendue = [this](int bord, int fenetre) {
        const int pixels = (bord + MARGE_DEFILEMENT) * Zoom - fenetre;
        return std::max(0, (pixels + UNITE_DEFILEMENT - 1) / UNITE_DEFILEMENT);
    };
    horizontalScrollBar()->setRange(0, etendue(zone.right, viewport()->width()));
    verticalScrollBar()->setRange(0, etendue(zone.bottom, viewport()->height()));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width() / UNITE_DEFILEMENT));
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height() / UNITE_DEFILEMENT));
}

void veldraWindowView::Peint(QPainter& p)
{
    if (!EnImpression()) {
        PeintEcran(p);
        return;
    }
    PeintDiagramme(p);
}

void veldraWindowView::PeintDiagramme(QPainter& p) const
{
    if (Grafcet* g = Doc->PGraf()) {
        SurfaceQt surface(p, SurfaceQt::TRAITS_ECHELLE);
        g->Dessine(surface);
    }
}

void veldraWindowView::PeintEcran(QPainter& p)
{
    const QPoint d = Decalage();
    if (Grafcet* g = Doc->PGraf()) {
        p.save();
        // Exactly Zoom device pixels per diagram unit, so that what is drawn
        // lies where the mouse positions map to.
        p.translate(-d.x(), -d.y());
        p.scale(Zoom, Zoom);
        // The frame first: the texts drawn beside the selected elements (a
        // receptivity) stay readable over its band.
        if (SelHandle && editeur.Courant() == edition::Mode::SELECTION)
            SelHandle->Peint(p);
        SurfaceQt surface(p);
        g->Dessine(surface);
        p.restore();
    }
    if (Tracker && Tracking != edition::Suivi::AUCUN)
        Tracker->Peint(p, Zoom, static_cast<short>(d.x()), static_cast<short>(d.y()));
    PeintIndice(p);
}

QColor veldraWindowView::CouleurIndice() { return QColor(255, 128, 0); }

void veldraWindowView::PeintIndice(QPainter& p) const
{
    if (indice.surlignes.empty() && !indice.marque)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor couleur = CouleurIndice();
    QColor voile = couleur;
    voile.setAlpha(60);
    // Drawn in device pixels, so that the hints keep their size at every zoom.
    for (const TRect& r : indice.surlignes) {
        const QPoint a = VersEcran(TPoint(std::min(r.left, r.right), std::min(r.top, r.bottom)));
        const QPoint b = VersEcran(TPoint(std::max(r.left, r.right), std::max(r.top, r.bottom)));
        const QRect cadre = QRect(a, b).adjusted(-2, -2, 2, 2);
        p.fillRect(cadre, voile);
        p.setPen(QPen(couleur, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cadre);
    }
    if (indice.marque) {
        // A short thick tick across the chain where the new element starts,
        // and a small arrow pointing at it from the left.
        const QPoint c = VersEcran(indice.point);
        p.setPen(QPen(couleur, 4, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(c.x() - 10, c.y(), c.x() + 10, c.y());
        QPainterPath fleche;
        fleche.moveTo(c.x() - 13, c.y());
        fleche.lineTo(c.x() - 21, c.y() - 5);
        fleche.lineTo(c.x() - 21, c.y() + 5);
        fleche.closeSubpath();
        p.fillPath(fleche, couleur);
    }
    p.restore();
}

void veldraWindowView::MetAJourIndice()
{
    edition::Indice nouveau;
    if (sourisDedans && !EnImpression())
        nouveau = editeur.Survol(*this, VersDiagramme(dernierPoint));
    else if (editeur.Clics() > 0 || (Tracker && Tracking != edition::Suivi::AUCUN))
        // Out of the window, a gesture in progress still names its next step.
        nouveau.texte = editeur.Survol(*this, VersDiagramme(dernierPoint)).texte;
    if (nouveau == indice)
        return;
    const bool texteChange = nouveau.texte != indice.texte;
    const bool curseurChange = nouveau.curseur != indice.curseur;
    indice = std::move(nouveau);
    if (curseurChange) {
        if (indice.curseur == Qt::ArrowCursor)
            viewport()->unsetCursor();
        else
            viewport()->setCursor(indice.curseur);
    }
    viewport()->update();
    if (texteChange)
        emit TexteEtat(indice.texte);
}

void veldraWindowView::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    p.fillRect(e->rect(), Qt::white);
    PeintEcran(p);
}

void veldraWindowView::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    MetAJourDefilement();
}

void veldraWindowView::Zoome(short facteur)
{
    Zoom = facteur;
    // The scroll positions stay; the range follows the zoom.
    MetAJourDefilement();
    emit ZoomAffiche(QStringLiteral("Zoom %1").arg(Zoom));
    viewport()->update();
    MetAJourIndice();
}

void veldraWindowView::CopieVersPressePapiers()
{
    Grafcet* g = Doc->PGraf();

    SurfaceSvg svg(PRESSE_PAPIERS_ECHELLE);
    if (g)
        g->Dessine(svg);

    QImage image(PRESSE_PAPIERS_LARGEUR * PRESSE_PAPIERS_ECHELLE,
                 PRESSE_PAPIERS_HAUTEUR * PRESSE_PAPIERS_ECHELLE, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (g) {
        QPainter p(&image);
        p.scale(PRESSE_PAPIERS_ECHELLE, PRESSE_PAPIERS_ECHELLE);
        // Lines scale with the picture, as in the SVG one.
        SurfaceQt surface(p, SurfaceQt::TRAITS_ECHELLE);
        g->Dessine(surface);
    }
    QByteArray png;
    QBuffer tampon(&png);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");

    auto* donnees = new QMimeData;
    donnees->setData(QStringLiteral("image/svg+xml"), PictureSvg(svg.Document()));
    donnees->setData(QStringLiteral("image/png"), png);
    donnees->setImageData(image);
    QApplication::clipboard()->setMimeData(donnees);
}

bool veldraWindowView::Execute(int id)
{
    switch (id) {
    case cmd::ZOOM1:
    case cmd::ZOOM2:
    case cmd::ZOOM3:
        Zoome(static_cast<short>(id - cmd::ZOOM1 + 1));
        return true;
    case cmd::COPIER_VERS:
        CopieVersPressePapiers();
        return true;
    default: {
        const edition::Mode mode = editeur.Courant();
        const short outil = editeur.Outil();
        emit ChangementCommence(annulation::NomCommande(id));
        const bool gere = editeur.Execute(*this, id);
        emit ChangementTermine();
        if (gere && (mode != editeur.Courant() || outil != editeur.Outil()))
            emit ModeChange();
        if (gere)
            MetAJourIndice();
        return gere;
    }
    }
}

bool veldraWindowView::Etat(int id, EtatCommande& etat)
{
    switch (id) {
    case cmd::ZOOM1:
    case cmd::ZOOM2:
    case cmd::ZOOM3:
        etat.actif = true;
        etat.coche = Zoom == id - cmd::ZOOM1 + 1;
        return true;
    case cmd::COPIER_VERS:
        etat.actif = true;
        etat.coche = false;
        return true;
    default:
        return editeur.Etat(*this, id, etat);
    }
}

void veldraWindowView::Modifie()
{
    if (Doc)
        Doc->Modif();
    MetAJourDefilement();
    emit DiagrammeModifie();
}

void veldraWindowView::Repeint()
{
    // Every editing operation ends here: the drawing may have grown.
    MetAJourDefilement();
    viewport()->update();
}

void veldraWindowView::mousePressEvent(QMouseEvent* e)
{
    const TPoint p = VersDiagramme(e->position().toPoint());
    if (e->button() == Qt::LeftButton) {
        emit ChangementCommence(annulation::NomPresse(editeur, *this, p));
        editeur.Presse(*this, p);
        emit ChangementTermine();
    } else if (e->button() == Qt::RightButton)
        editeur.Annule(*this);
    emit ModeChange();
    dernierPoint = e->position().toPoint();
    sourisDedans = true;
    MetAJourIndice();
}

void veldraWindowView::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // The key flags of the gesture: the left button that made it, and Shift
    // and Ctrl as they are at the release.
    unsigned drapeaux = edition::BOUTON_GAUCHE;
    if (e->modifiers() & Qt::ShiftModifier)
        drapeaux |= edition::MAJ;
    if (e->modifiers() & Qt::ControlModifier)
        drapeaux |= edition::CTRL;
    const TPoint p = VersDiagramme(e->position().toPoint());
    emit ChangementCommence(annulation::NomRelache(editeur, *this, p));
    editeur.Relache(*this, p, drapeaux);
    emit ChangementTermine();
    emit ModeChange();
    dernierPoint = e->position().toPoint();
    sourisDedans = true;
    MetAJourIndice();
}

void veldraWindowView::mouseMoveEvent(QMouseEvent* e)
{
    editeur.Bouge(*this, VersDiagramme(e->position().toPoint()));
    dernierPoint = e->position().toPoint();
    sourisDedans = true;
    MetAJourIndice();
}

void veldraWindowView::keyPressEvent(QKeyEvent* e)
{
    // Escape gives up whatever is in progress, as the right button does: a
    // return link, a branch or a move being dragged, a selection. The
    // chart is left as it was.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier
        && (editeur.Clics() != 0 || Tracker || SelHandle)) {
        editeur.Annule(*this);
        emit ModeChange();
        MetAJourIndice();
        e->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

void veldraWindowView::scrollContentsBy(int, int)
{
    // Another point of the chart now lies under the mouse.
    viewport()->update();
    MetAJourIndice();
}

bool veldraWindowView::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::Leave) {
        sourisDedans = false;
        MetAJourIndice();
    } else if (e->type() == QEvent::Enter) {
        sourisDedans = true;
    }
    return QAbstractScrollArea::viewportEvent(e);
}
