// Selection mode: a drag down and to the right selects the elements anchored
// in the rectangle, each step with its action block (Shift adds or removes
// an area); a drag from inside the selection moves it, unless the place it
// would land on is taken or outside the drawing area, which is then said.
// Deletion mode: a click deletes the element there, a step with its block.
#include <QRegion>

#include <algorithm>
#include <vector>

#include "Accroche.h"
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

// The region of the selection after a change of the marks: what was asked
// for, grown to every element selected and cut to the box around them, so
// that the frame drawn covers exactly the selected elements.
QRegion RegionSelectionnee(const Grafcet& g, const QRegion& demandee)
{
    QRegion elements;
    for (const auto& e : g.Symboles()) {
        if (e->LitModif() != 3)
            continue;
        // A return link's rectangle runs from its start up to its end.
        const TRect& r = e->LRect();
        elements |= VersQRect(TRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                                    std::max(r.top, r.bottom)));
    }
    return (demandee | elements) & elements.boundingRect();
}

// Where a move dragged from the band's origin and released at p puts the
// selection, or why it may not go there.
struct Arrivee {
    TPoint decalage;
    QString refus; // empty: the move is made
};

Arrivee ArriveeDeplacement(Toile& v, const Grafcet& g, TPoint p)
{
    Arrivee a;
    a.decalage = DecalageDeplacement(g, v.Bande()->GetPoint(0), p);
    if (a.decalage == TPoint(0, 0))
        return a;
    const TRect b = Boite(v.Selection());
    const TRect cible(b.left + a.decalage.x, b.top + a.decalage.y, b.right + a.decalage.x, b.bottom + a.decalage.y);
    if (!v.DansZone(cible))
        a.refus = QString::fromUtf8("la sélection sortirait de la zone de dessin");
    else if (g.TestRegion(cible))
        a.refus = QString::fromUtf8("la sélection recouvrirait d'autres éléments du grafcet");
    return a;
}

} // namespace

void ModeSelection::Presse(Toile& v, TPoint p)
{
    refus.clear();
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

void ModeSelection::Bouge(Toile& v, TPoint p)
{
    const Grafcet* g = v.Graphe();
    if (v.SuiviBande() != Suivi::DEPLACEMENT || !g) {
        v.BougeBande(p);
        return;
    }
    // The outline shows the selection where the release would put it,
    // caught by an attach point as the release would catch it.
    const TPoint s = v.Bande()->GetPoint(0);
    const TPoint d = DecalageDeplacement(*g, s, p);
    v.BougeBande(TPoint(s.x + d.x, s.y + d.y));
}

void ModeSelection::RelacheRegion(Toile& v, TPoint p, unsigned drapeaux)
{
    Grafcet* g = v.Graphe();
    const TPoint s = v.Bande()->GetPoint(0);
    // Not reordered: only a drag down and to the right selects anything.
    const TRect selection(s.x, s.y, p.x, p.y);
    const bool bascule = drapeaux == (BOUTON_GAUCHE | MAJ);
    if (g) {
        // The marks must say what the frame shows, since Del deletes the
        // marked elements and a move moves them: the area's elements are
        // found apart from those selected before.
        std::vector<SGrafcet*> avant;
        for (const auto& e : g->Symboles())
            if (e->LitModif() == 3) {
                avant.push_back(e.get());
                e->SetModif(0);
            }
        TRect limites;
        if (!g->LRegion(selection, limites)) {
            // Nothing anchored there: the selection stays as it was.
            for (SGrafcet* e : avant)
                e->SetModif(3);
        } else {
            QRegion region(VersQRect(limites));
            if (bascule) {
                // Shift toggles the area: what was selected there leaves
                // the selection, the rest of it stays.
                for (SGrafcet* e : avant)
                    e->SetModif(e->LitModif() == 3 ? 0 : 3);
                region ^= v.ACadre() ? v.Selection() : QRegion();
            }
            v.Selectionne(RegionSelectionnee(*g, region));
        }
    }
    v.OteBande();
    v.Repeint();
}

void ModeSelection::RelacheDeplacement(Toile& v, TPoint p)
{
    Grafcet* g = v.Graphe();
    bool deplace = false;
    if (g) {
        const Arrivee a = ArriveeDeplacement(v, *g, p);
        if (!a.refus.isEmpty()) {
            g->RazModif();
            refus = QString::fromUtf8("Déplacement refusé : %1. Rien n'a bougé.").arg(a.refus);
        } else if (a.decalage == TPoint(0, 0)) {
            g->RazModif();
        } else {
            g->DeplaceSelection(static_cast<short>(a.decalage.x), static_cast<short>(a.decalage.y));
            deplace = true;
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
    const Grafcet* g = v.Graphe();
    if (v.Bande() && v.SuiviBande() == Suivi::DEPLACEMENT && g) {
        const Arrivee a = ArriveeDeplacement(v, *g, p);
        if (a.refus.isEmpty()) {
            i.curseur = Qt::SizeAllCursor;
            i.texte = QString::fromUtf8("Relâcher pour déplacer la sélection ici (Échap ou clic droit pour annuler)");
        } else {
            i.curseur = Qt::ForbiddenCursor;
            i.texte = QString::fromUtf8("Impossible de déplacer la sélection ici : %1 (Échap ou clic droit pour "
                                        "annuler)")
                          .arg(a.refus);
        }
    } else if (v.Bande() && v.SuiviBande() == Suivi::BANDE) {
        i.curseur = Qt::CrossCursor;
        i.texte = QString::fromUtf8("Relâcher pour sélectionner ce qui est ancré dans le rectangle, tiré vers "
                                    "le bas et la droite (Maj : ajouter ou retirer une zone)");
    } else if (v.ACadre() && v.Selection().contains(QPoint(p.x, p.y))) {
        i.curseur = Qt::SizeAllCursor;
        i.texte = QString::fromUtf8("Glisser pour déplacer la sélection");
    } else if (!refus.isEmpty()) {
        i.texte = refus;
    }
    return i;
}

Indice ModeEffacement::Survol(Toile& v, TPoint p)
{
    Indice i;
    const Grafcet* g = v.Graphe();
    if (!g)
        return i;
    // Named and highlighted as the click deletes: a step with its action
    // block, whichever of the two is under the mouse.
    Effacement plan = PlanEffacement(*g, p);
    if (plan.nom.isEmpty())
        return i;
    i.surlignes = std::move(plan.rectangles);
    i.curseur = Qt::PointingHandCursor;
    i.texte = QString::fromUtf8("Cliquer pour effacer %1").arg(plan.nom);
    return i;
}

} // namespace edition
