// Selection mode: a drag down and to the right selects the elements anchored
// in the rectangle (Shift adds or removes an area); a drag from inside the
// selection moves it, unless the place it would land on is taken. Deletion
// mode: a click deletes the element there.
#include <QRegion>

#include <vector>

#include "Grafcet.h"
#include "doc/TGrafDoc.h"
#include "edition/Edition.h"
#include "edition/Indices.h"
#include "elements/SGrafcet.h"
#include "vue/CadreSelection.h"
#include "vue/Select.h"
#include "vue/veldraWindowView.h"

namespace edition {

namespace {

QRect VersQRect(const TRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

TRect Boite(const QRegion& region)
{
    const QRect b = region.boundingRect();
    return TRect(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
}

} // namespace

void PresseSelection(veldraWindowView& v, TPoint p)
{
    const QPoint o = v.Decalage();
    if (v.SelHandle && v.SelRegion.contains(QPoint(p.x, p.y))) {
        v.Tracker = std::make_unique<DepRec>(&v, Boite(v.SelRegion));
        v.Tracking = 2; // a move begins
    } else {
        v.Tracker = std::make_unique<RectSelect>(&v);
        v.Tracking = 1; // a region selection begins
    }
    v.Tracker->Start(p, v.Zoom, static_cast<short>(o.x()), static_cast<short>(o.y()));
}

void RelacheRegion(veldraWindowView& v, TPoint p, unsigned drapeaux)
{
    Grafcet* g = v.Doc->PGraf();
    const TPoint s = v.Tracker->GetPoint(0);
    // Not reordered: only a drag down and to the right selects anything.
    const TRect selection(s.x, s.y, p.x, p.y);
    const bool bascule = drapeaux == (BOUTON_GAUCHE | MAJ);
    // The elements selected before: the marks must say what the frame shows,
    // since Del deletes the marked elements and a move moves them.
    std::vector<SGrafcet*> avant;
    if (g) {
        for (const auto& e : g->Symboles())
            if (e->LitModif() == 3)
                avant.push_back(e.get());
    }
    TRect limites;
    if (g && g->LRegion(selection, limites)) {
        for (SGrafcet* e : avant) {
            const bool dansZone = selection.left <= e->LX() && e->LX() <= selection.right
                                  && selection.top <= e->LY() && e->LY() <= selection.bottom;
            // Shift toggles the area: what was selected there leaves the
            // selection; otherwise the area replaces the selection.
            if (bascule == dansZone)
                e->SetModif(0);
        }
        if (bascule)
            v.SelRegion ^= VersQRect(limites);
        else
            v.SelRegion = VersQRect(limites);
        if (v.SelRegion.isEmpty())
            v.SelHandle.reset();
        else
            v.SelHandle = std::make_unique<CadreSelection>(Boite(v.SelRegion), 16, 5);
    }
    v.Tracking = 0;
    v.Tracker.reset();
    v.Repeint();
}

void RelacheDeplacement(veldraWindowView& v, TPoint p)
{
    Grafcet* g = v.Doc->PGraf();
    TPoint s = v.Tracker->GetPoint(0);
    bool deplace = false;
    if (g) {
        short t = AUCUN;
        if (Accroche(*g, p, t)) {
            short t2 = AUCUN;
            g->LDebut(s, t2); // the moved element's anchor lands on the attach point
        }
        const short dx = static_cast<short>(p.x - s.x);
        const short dy = static_cast<short>(p.y - s.y);
        const TRect b = Boite(v.SelRegion);
        const TRect cible(b.left + dx, b.top + dy, b.right + dx, b.bottom + dy);
        if (g->TestRegion(cible)) {
            g->RazModif(); // the place is taken: the move is refused
        } else {
            g->Deplace(dx, dy);
            deplace = dx != 0 || dy != 0;
        }
    }
    v.Tracking = 0;
    v.Tracker.reset();
    v.SelHandle.reset();
    if (deplace)
        v.Modifie();
    v.Repeint();
}

void PresseEffacement(veldraWindowView& v, TPoint p)
{
    // A click that hits nothing deletes nothing and leaves the document as it was.
    Grafcet* g = v.Doc->PGraf();
    if (!g || !g->Test(p))
        return;
    g->Effacer(p, 0);
    v.Modifie();
    v.Repeint();
}

Indice SurvolSelection(veldraWindowView& v, TPoint p)
{
    Indice i;
    if (v.Tracker && v.Tracking == 2) {
        i.curseur = Qt::SizeAllCursor;
        i.texte = QString::fromUtf8("Relâcher pour déplacer la sélection ici (Échap ou clic droit pour annuler)");
    } else if (v.Tracker && v.Tracking == 1) {
        i.curseur = Qt::CrossCursor;
        i.texte = QString::fromUtf8("Relâcher pour sélectionner ce qui est ancré dans le rectangle, tiré vers "
                                    "le bas et la droite (Maj : ajouter ou retirer une zone)");
    } else if (v.SelHandle && v.SelRegion.contains(QPoint(p.x, p.y))) {
        i.curseur = Qt::SizeAllCursor;
        i.texte = QString::fromUtf8("Glisser pour déplacer la sélection");
    }
    return i;
}

Indice SurvolEffacement(veldraWindowView& v, TPoint p)
{
    Indice i;
    Grafcet* g = v.Doc ? v.Doc->PGraf() : nullptr;
    SGrafcet* e = g ? g->LSymb(p) : nullptr;
    if (!e)
        return i;
    i.surlignes.push_back(e->LRect());
    i.curseur = Qt::PointingHandCursor;
    i.texte = QString::fromUtf8("Cliquer pour effacer %1").arg(NomElement(*g, *e));
    return i;
}

} // namespace edition
