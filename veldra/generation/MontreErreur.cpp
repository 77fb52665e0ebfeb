#include "generation/MontreErreur.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <memory>

#include "Commandes.h"
#include "Grafcet.h"
#include "doc/TGrafDoc.h"
#include "elements/SGrafcet.h"
#include "vue/veldraWindowView.h"

namespace {

// The scroll bars count in steps of 10 pixels.
constexpr int UNITE_DEFILEMENT = 10;

QRect VersQRect(const TRect& r)
{
    const int gauche = std::min(r.left, r.right), haut = std::min(r.top, r.bottom);
    return QRect(gauche, haut, std::abs(r.right - r.left), std::abs(r.bottom - r.top));
}

bool DansLeGrafcet(const Grafcet& g, const SGrafcet* e)
{
    return std::any_of(g.Symboles().begin(), g.Symboles().end(), [e](const auto& s) { return s.get() == e; });
}

// Scrolls one bar so that [debut, fin) (pixels of the whole drawing) lies in
// a window of `taille` pixels: not at all when it already does, else with
// the span in the middle of the window (its start when it is too long).
void Defile(QScrollBar* barre, int debut, int fin, int taille)
{
    const int visible = barre->value() * UNITE_DEFILEMENT;
    if (debut >= visible && fin <= visible + taille)
        return;
    const int haut = fin - debut <= taille ? (debut + fin - taille) / 2 : debut;
    barre->setValue(std::max(0, haut) / UNITE_DEFILEMENT);
}

// The view's MDI child comes forward and becomes the active one.
void Active(veldraWindowView& vue)
{
    for (QWidget* w = vue.parentWidget(); w; w = w->parentWidget()) {
        if (auto* fille = qobject_cast<QMdiSubWindow*>(w)) {
            if (fille->isMinimized())
                fille->showNormal();
            if (QMdiArea* zone = fille->mdiArea())
                zone->setActiveSubWindow(fille);
            break;
        }
    }
}

// A window over the view that covers `cible` (global pixels) moves to its
// right, or to its left when there is no room there, keeping its height.
void Degage(QWidget* devant, const QRect& cible)
{
    if (!devant || !devant->isVisible() || !devant->frameGeometry().intersects(cible))
        return;
    const QScreen* ecran = devant->screen();
    const QRect dispo = ecran ? ecran->availableGeometry() : QRect();
    const QRect cadre = devant->frameGeometry();
    constexpr int ECART = 20;
    int x = cible.right() + ECART;
    if (dispo.isValid() && x + cadre.width() > dispo.right())
        x = cible.left() - ECART - cadre.width();
    if (dispo.isValid())
        x = std::clamp(x, dispo.left(), std::max(dispo.left(), dispo.right() - cadre.width()));
    devant->move(x, cadre.top());
}

} // namespace

bool MontreErreur(veldraWindowView& vue, const std::vector<SGrafcet*>& elements, QWidget* devant)
{
    Grafcet* g = vue.Graphe();
    std::vector<SGrafcet*> presents;
    if (g) {
        for (SGrafcet* e : elements)
            if (e && DansLeGrafcet(*g, e))
                presents.push_back(e);
    }
    if (presents.empty()) {
        QApplication::beep();
        return false;
    }

    // What was in progress is given up, as a right click gives it up, and
    // the selection mode starts from an empty selection.
    vue.AbandonneGeste();
    vue.Execute(cmd::MODE_SELECTION);

    // Each element is selected as a drag from its anchor to its anchor
    // would select it; the frame goes around them all.
    QRegion region;
    QRect premier;
    for (SGrafcet* e : presents) {
        TRect limites;
        if (g->LRegion(TRect(e->LX(), e->LY(), e->LX(), e->LY()), limites))
            region |= VersQRect(limites);
        if (premier.isNull())
            premier = VersQRect(e->LRect());
    }
    vue.Selectionne(region);

    // The view's window first: a maximized MDI child takes its size as it
    // becomes active, and the scrolling below depends on that size.
    Active(vue);

    // Everything when it fits in the window, else the first element.
    const QSize fenetre = vue.viewport()->size();
    const QRect tout = region.boundingRect().united(premier);
    const QRect cible = tout.width() * vue.LZoom() <= fenetre.width() && tout.height() * vue.LZoom() <= fenetre.height()
                            ? tout
                            : premier;
    // A little white around the element, as far as the window allows.
    const int marge = 10 * vue.LZoom();
    const int z = vue.LZoom();
    Defile(vue.horizontalScrollBar(), cible.left() * z - marge, (cible.left() + cible.width()) * z + marge,
           fenetre.width());
    Defile(vue.verticalScrollBar(), cible.top() * z - marge, (cible.top() + cible.height()) * z + marge,
           fenetre.height());

    vue.Repeint();
    const QRect ecran(vue.VersEcran(TPoint(premier.left(), premier.top())),
                      vue.VersEcran(TPoint(premier.left() + premier.width(), premier.top() + premier.height())));
    Degage(devant, QRect(vue.viewport()->mapToGlobal(ecran.topLeft()), ecran.size()));
    // The keyboard goes to the view, over the dialog the click came from.
    vue.window()->activateWindow();
    vue.setFocus(Qt::OtherFocusReason);
    // The palette and the commands follow the new selection (Effacer).
    emit vue.ModeChange();
    return true;
}
