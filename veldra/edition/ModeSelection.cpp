// Selection mode: a drag down and to the right selects the elements anchored
// in the rectangle (Shift adds or removes an area); a drag from inside the
// selection moves it, unless the place it would land on is taken. Deletion
// mode: a click deletes the element there.
#include <QRegion>

#include <vector>

#include "Grafcet.h"
#include "edition/Edition.h"
#include "edition/Indices.h"
#include "elements/SGrafcet.h"
#include "dessin/Select.h"

namespace edition {

namespace {

QRect VersQRect(const TRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

TRect Boite(const QRegion& region)
{
    const QRect b = region.boundingRect();
    return TRect(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
}

} // namespace

void ModeSelection::Presse(Toile& v, TPoint p)
{
    if (v.ACadre() && v.Selection().contains(QPoint(p.x, p.y)))
        v.CommenceBande(std::make_unique<DepRec>(v.Zone(), Boite(v.Selection())), p, Suivi::DEPLACEMENT);
    else
        v.CommenceBande(std::make_unique<RectSelect>(v.Zone()), p, Suivi::BANDE);
}

void ModeSelection::Relache(Toile& v, TPoint p, unsigned drapeaux)
{
    if (!v.Bande())
        return;
    if (v.SuiviBande() == Suivi::BANDE)
        RelacheRegion(v, p, drapeaux);
    else if (v.SuiviBande() == Suivi::DEPLACEMENT)
        RelacheDeplacement(v, p);
}

void ModeSelection::RelacheRegion(Toile& v, TPoint p, unsigned drapeaux)
{
    Grafcet* g = v.Graphe();
    const TPoint s = v.Bande()->GetPoint(0);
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
        v.Selectionne(bascule ? v.Selection() ^ VersQRect(limites) : QRegion(VersQRect(limites)));
    }
    v.OteBande();
    v.Repeint();
}

void ModeSelection::RelacheDeplacement(Toile& v, TPoint p)
{
    Grafcet* g = v.Graphe();
    TPoint s = v.Bande()->GetPoint(0);
    bool deplace = false;
    if (g) {
        short t = AUCUN;
        if (Accroche(*g, p, t)) {
            short t2 = AUCUN;
            g->LDebut(s, t2); // the moved element's anchor lands on the attach point
        }
        const short dx = static_cast<short>(p.x - s.x);
        const short dy = static_cast<short>(p.y - s.y);
        const TRect b = Boite(v.Selection());
        const TRect cible(b.left + dx, b.top + dy, b.right + dx, b.bottom + dy);
        if (g->TestRegion(cible)) {
            g->RazModif(); // the place is taken: the move is refused
        } else {
            g->DeplaceSelection(dx, dy);
            deplace = dx != 0 || dy != 0;
        }
    }
    v.OteBande();
    v.OteCadre();
    if (deplace)
        v.Modifie();
    v.Repeint();
}

void ModeEffacement::Presse(Toile& v, TPoint p)
{
    // A click that hits nothing deletes nothing and leaves the document as it was.
    Grafcet* g = v.Graphe();
    if (!g || !g->Test(p))
        return;
    g->Effacer(p, 0);
    v.Modifie();
    v.Repeint();
}

Indice ModeSelection::Survol(Toile& v, TPoint p)
{
    Indice i;
    if (v.Bande() && v.SuiviBande() == Suivi::DEPLACEMENT) {
        i.curseur = Qt::SizeAllCursor;
        i.texte = QString::fromUtf8("Relâcher pour déplacer la sélection ici (Échap ou clic droit pour annuler)");
    } else if (v.Bande() && v.SuiviBande() == Suivi::BANDE) {
        i.curseur = Qt::CrossCursor;
        i.texte = QString::fromUtf8("Relâcher pour sélectionner ce qui est ancré dans le rectangle, tiré vers "
                                    "le bas et la droite (Maj : ajouter ou retirer une zone)");
    } else if (v.ACadre() && v.Selection().contains(QPoint(p.x, p.y))) {
        i.curseur = Qt::SizeAllCursor;
        i.texte = QString::fromUtf8("Glisser pour déplacer la sélection");
    }
    return i;
}

Indice ModeEffacement::Survol(Toile& v, TPoint p)
{
    Indice i;
    Grafcet* g = v.Graphe();
    SGrafcet* e = g ? g->LSymb(p) : nullptr;
    if (!e)
        return i;
    i.surlignes.push_back(e->LRect());
    i.curseur = Qt::PointingHandCursor;
    i.texte = QString::fromUtf8("Cliquer pour effacer %1").arg(NomElement(*g, *e));
    return i;
}

} // namespace edition
