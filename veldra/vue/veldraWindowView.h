#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QPointer>
#include <QRegion>
#include <functional>
#include <memory>

#include "Commandes.h"
#include "edition/Edition.h"
#include "edition/Toile.h"
#include "platform/TPoint.h"

class QPainter;
class TGrafDoc;
class Select;
class CadreSelection;
class EtatImpression;
class Interlocuteur;

// The view of a diagram document: the chart at zoom 1, 2 or 3 in a window
// that scrolls over the whole drawing area at every zoom, the selection
// frame and the rubber band of the editing tool in progress. It is the
// canvas of its editor (the modes and their tools) and handles the view's
// commands.
class veldraWindowView : public QAbstractScrollArea, public CibleCommandes, public edition::Toile {
    Q_OBJECT
public:
    static constexpr const char* NOM_VUE = "GRAFCET";

    // zoom: the factor of the zoom button that is down (1 to 3).
    veldraWindowView(TGrafDoc& doc, short zoom, QWidget* parent = nullptr);
    ~veldraWindowView() override;

    const char* GetViewName() const { return NOM_VUE; }
    short LMode() const { return static_cast<short>(editeur.Courant()); }
    short LTool() const { return editeur.Outil(); }
    short LZoom() const { return Zoom; }
    TGrafDoc& Document() const { return *Doc; }
    edition::Mode ModeCourant() const { return editeur.Courant(); }
    // The clicks of a return link in progress (0 when none).
    short NombreClics() const { return editeur.Clics(); }
    // The selection frame, null when none.
    CadreSelection* Cadre() const { return SelHandle.get(); }
    // Switches the mode alone, keeping the selection and the band (tests).
    void MetMode(edition::Mode m) { editeur.MetMode(m); }
    // Whatever is in progress is given up, as the right button does.
    void AbandonneGeste();
    // How the element dialogs are run (none: modally, by their own loop).
    void MetInterlocuteur(Interlocuteur* i) { interlocuteur = i; }
    // Where the element dialogs read the selected target (the application's
    // selection); empty: no operative part.
    void MetSourceCible(std::function<SelectionCible()> source) { sourceCible = std::move(source); }

    // The canvas of the editing tools.
    Grafcet* Graphe() const override;
    void Modifie() override;
    void Repeint() override;
    Select* Bande() const override { return Tracker.get(); }
    edition::Suivi SuiviBande() const override { return Tracker ? Tracking : edition::Suivi::AUCUN; }
    void CommenceBande(std::unique_ptr<Select> bande, TPoint p, edition::Suivi suivi) override;
    void RelanceBande(TPoint p) override;
    void BougeBande(TPoint p) override;
    void ArreteBande() override { Tracking = edition::Suivi::AUCUN; }
    void OteBande() override;
    QWidget* Zone() const override { return viewport(); }
    const QRegion& Selection() const override { return SelRegion; }
    bool ACadre() const override { return SelHandle != nullptr; }
    void Selectionne(const QRegion& region) override;
    void OteCadre() override;
    QWidget* Fenetre() override { return this; }
    int OuvreDialogue(QDialog& dialogue) override;
    Interlocuteur* InterlocuteurDialogues() override { return interlocuteur; }
    SelectionCible CibleChoisie() const override;

    // Device point of a diagram point, and the diagram point under a device
    // point (integer division truncating towards zero), with the scroll offset.
    QPoint VersEcran(TPoint p) const;
    TPoint VersDiagramme(QPoint p) const;
    // The scroll offset in pixels: the scroll positions times 10.
    QPoint Decalage() const;

    bool Execute(int id) override;
    bool Etat(int id, EtatCommande& etat) override;

    // The printing state the view follows (the application's printing
    // services; none: never printing). While it is printing, Peint draws
    // the diagram alone, as one page, and the view may be given a page's
    // size. The screen's paint pass never follows it.
    void SuitImpression(const EtatImpression* etat) { impression = etat; }
    // The largest size the view may be given: 32000 by 32000 pixels while
    // printing, so that a preview may size it to a whole page; otherwise
    // the widget's own maximum.
    QSize TailleMaximale() const;

    // Where the diagram's ink lies, in diagram units (an empty rectangle for
    // an empty diagram).
    TRect EtendueDessin() const;

    // The drawing area, in diagram units: from (0, 0) to (LARGEUR_ZONE,
    // HAUTEUR_ZONE), grown to the right and downwards to what the chart
    // already holds (a file may hold elements further out; they stay
    // reachable and movable where they are). The scroll bars cover it at
    // every zoom, and a move that would put an element outside it is
    // refused.
    static constexpr int LARGEUR_ZONE = 2000;
    static constexpr int HAUTEUR_ZONE = 2000;
    TRect ZoneDessin() const;
    // Whether a rectangle lies wholly in the drawing area.
    bool DansZone(const TRect& r) const override;

    // Draws the diagram and the view's own marks as the screen shows them
    // (for the clipboard and the tests, into an image of the viewport).
    void Peint(class QPainter& p);
    // The diagram alone, as one page, with the painter's own mapping (the
    // page's) instead of the view's zoom and scroll.
    void PeintDiagramme(QPainter& p) const;


    // What the mouse would do where it last was: the status text (empty
    // for the tool's general hint), the cursor, the highlighted bars,
    // branch ends or elements and the insertion marker the view paints.
    const edition::Indice& IndiceCourant() const { return indice; }
    // The hint is computed again at the last mouse point (after a command
    // or any change of the editing state).
    void MetAJourIndice();
    // The colour of the hints painted over the chart.
    static QColor CouleurIndice();

signals:
    // The status bar's zoom text changes: "Zoom 1", "Zoom 2" or "Zoom 3".
    void ZoomAffiche(const QString& texte);
    // The status text of the gesture under the mouse or in progress; empty
    // when none is possible there: the status bar then shows the tool's
    // general hint.
    void TexteEtat(const QString& texte);
    // An editing operation changed the diagram.
    void DiagrammeModifie();
    // A gesture or a command that may change the diagram begins, then
    // ends: what changed in between is one step of the document's undo
    // history, named `nom` ("l'ajout d'une étape"; empty when unnamed).
    void ChangementCommence(const QString& nom);
    void ChangementTermine();
    // The editing state changed (mode, tool, selection, a press or a release
    // done): the palette and the command states follow it.
    void ModeChange();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* e) override;

private:
    short Zoom = 2;
    TGrafDoc* Doc = nullptr;
    edition::Editeur editeur;
    // The selection, its frame, and the rubber band with what it is doing.
    QRegion SelRegion;
    std::unique_ptr<CadreSelection> SelHandle;
    edition::Suivi Tracking = edition::Suivi::AUCUN;
    std::unique_ptr<Select> Tracker;
    Interlocuteur* interlocuteur = nullptr;
    std::function<SelectionCible()> sourceCible;

    bool EnImpression() const;
    // The scroll bars' ranges: the drawing area at the zoom factor, less the
    // window, in units of 10 pixels.
    void MetAJourDefilement();
    // The screen's picture: the diagram at the zoom factor, scrolled, then
    // the selection frame in selection mode and the rubber band.
    void PeintEcran(QPainter& p);
    // The hints over the chart: highlights and the insertion marker.
    void PeintIndice(QPainter& p) const;
    void Zoome(short facteur);
    // The diagram as a picture on the clipboard, in SVG and in PNG.
    void CopieVersPressePapiers();

    edition::Indice indice;
    const EtatImpression* impression = nullptr;
    // The last mouse point over the viewport, in device pixels, and
    // whether the mouse is there.
    QPoint dernierPoint;
    bool sourisDedans = false;
};
