#pragma once

#include <QPoint>
#include <memory>

#include "SelectionCible.h"
#include "platform/TPoint.h"

class Grafcet;
class Interlocuteur;
class QDialog;
class QRegion;
class QWidget;
class Select;

// What the editing tools see of the diagram view, as a drawing tool sees
// its canvas: the chart to change, the mapping of the mouse points, the
// rubber band being dragged, the selection frame, and the repaint. The
// view implements it; the tools never reach the view's own parts.
namespace edition {

// The view's editing modes; their numbers are those of the palette order
// after the element tools (the mode buttons are 200 + mode − 1).
enum class Mode : short {
    CREATION = 0,   // an element tool of the palette
    SELECTION = 1,  // drag to select, drag the selection to move it
    EFFACEMENT = 2, // a click deletes
    TEXTE = 3,      // a click opens the element's dialog
    LIAISON = 4,    // drag from a convergence to a branch end
};

// What the rubber band is doing.
enum class Suivi : short {
    AUCUN = 0,       // no band, or a band that waits for a click (return link)
    BANDE = 1,       // a band follows the mouse: a region, a branch, a return link
    DEPLACEMENT = 2, // the selection is being moved
};

class Toile {
public:
    virtual ~Toile() = default;

    // The chart of the document, null when it has none.
    virtual Grafcet* Graphe() const = 0;
    // The chart changed: the document is marked modified.
    virtual void Modifie() = 0;
    // The view is painted again (its scroll range follows the drawing).
    virtual void Repeint() = 0;

    // The rubber band: started at p with its tracking state, replacing any
    // other; its second Start (the corner of a return link); dropped.
    virtual Select* Bande() const = 0;
    virtual Suivi SuiviBande() const = 0;
    virtual void CommenceBande(std::unique_ptr<Select> bande, TPoint p, Suivi suivi) = 0;
    virtual void RelanceBande(TPoint p) = 0;
    // The band follows the mouse to p.
    virtual void BougeBande(TPoint p) = 0;
    // The band stops following the mouse (it stays, for a return link).
    virtual void ArreteBande() = 0;
    virtual void OteBande() = 0;
    // The widget that the bands repaint.
    virtual QWidget* Zone() const = 0;
    // Whether a rectangle of the diagram lies wholly in the drawing area,
    // which no move may leave.
    virtual bool DansZone(const TRect& r) const = 0;

    // The selection: its region in diagram units and the frame around it.
    virtual const QRegion& Selection() const = 0;
    virtual bool ACadre() const = 0;
    // The frame goes around a new region (no frame for an empty one).
    virtual void Selectionne(const QRegion& region) = 0;
    virtual void OteCadre() = 0;

    // The element dialogs: their parent, and how one is run (1 for OK).
    virtual QWidget* Fenetre() = 0;
    virtual int OuvreDialogue(QDialog& dialogue) = 0;
    // What the dialogs open their own dialogs through, and the selected
    // target whose signal names their name lists offer.
    virtual Interlocuteur* InterlocuteurDialogues() = 0;
    virtual SelectionCible CibleChoisie() const = 0;
};

} // namespace edition
