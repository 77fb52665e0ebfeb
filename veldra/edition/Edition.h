#pragma once

#include <QDialog>
#include <QString>
#include <algorithm>
#include <functional>
#include <vector>

#include "Accroche.h"
#include "Commandes.h"
#include "platform/TPoint.h"

class Grafcet;
class veldraWindowView;

// The editing tools of the diagram view: what a press, a release, a move and
// a right click do in each mode, and the view's editing commands. Each mode
// has its own small piece; the view only hands them the mouse.
namespace edition {

// Key flags of a release, as the tools test them.
enum : unsigned { BOUTON_GAUCHE = 1, MAJ = 4, CTRL = 8 };

// The snapping of clicks (Accroche.h) serves every mode.
using ::Accroche;

void Presse(veldraWindowView& v, TPoint p);
void Relache(veldraWindowView& v, TPoint p, unsigned drapeaux);
void Bouge(veldraWindowView& v, TPoint p);
// The right button: whatever is in progress is abandoned.
void Annule(veldraWindowView& v);

bool Execute(veldraWindowView& v, int id);
bool Etat(veldraWindowView& v, int id, EtatCommande& etat);

// What the mouse would do where it is, shown by the view before the click:
// the status text, the cursor, the bars, branch ends or elements the
// gesture would act on, and the point where a creation click puts the new
// element. Computed by the same functions the press and the release use.
struct Indice {
    // Empty: no gesture here; the status bar shows the tool's general hint.
    QString texte;
    Qt::CursorShape curseur = Qt::ArrowCursor;
    // Diagram rectangles highlighted over the chart.
    std::vector<TRect> surlignes;
    // The insertion marker, when `marque`.
    bool marque = false;
    TPoint point;
    bool operator==(const Indice& autre) const
    {
        return texte == autre.texte && curseur == autre.curseur && marque == autre.marque
               && (!marque || point == autre.point) && surlignes.size() == autre.surlignes.size()
               && std::equal(surlignes.begin(), surlignes.end(), autre.surlignes.begin(),
                             [](const TRect& a, const TRect& b) {
                                 return a.left == b.left && a.top == b.top && a.right == b.right
                                        && a.bottom == b.bottom;
                             });
    }
};

// The hint at diagram point p for the view's mode, tool and gesture in
// progress.
Indice Survol(veldraWindowView& v, TPoint p);

// Runs an element dialog and returns 1 when it was closed by OK. The tests
// replace it to answer the dialog.
extern std::function<int(QDialog& dialogue, std::function<int()> execute)> OuvreDialogue;

// The pieces of each mode.
void PresseCreation(veldraWindowView& v, TPoint p);
void PresseRetour(veldraWindowView& v, TPoint p);
void PresseSelection(veldraWindowView& v, TPoint p);
void PresseEffacement(veldraWindowView& v, TPoint p);
void PresseTexte(veldraWindowView& v, TPoint p);
void PresseLiaison(veldraWindowView& v, TPoint p);
void RelacheBranche(veldraWindowView& v, TPoint p);
void RelacheRegion(veldraWindowView& v, TPoint p, unsigned drapeaux);
void RelacheDeplacement(veldraWindowView& v, TPoint p);
Indice SurvolCreation(veldraWindowView& v, TPoint p);
Indice SurvolLiaison(veldraWindowView& v, TPoint p);
Indice SurvolSelection(veldraWindowView& v, TPoint p);
Indice SurvolEffacement(veldraWindowView& v, TPoint p);
Indice SurvolTexte(veldraWindowView& v, TPoint p);

// What a press of a creation tool does at a point: decided once, from the
// snapped point and the element above it, for the press and for its hint.
struct Creation {
    enum Genre {
        RIEN,             // nothing is added
        PLACEMENT,        // an element alone at a free point
        AJOUT,            // at the end of the chain above
        PREMIERE_BRANCHE, // the first branch of a divergence, at once
        BRANCHE,          // a further branch: dragged from the bar's end
        DEPART_RETOUR,    // the first click of a return link
        INSERTION,        // inside the chain, below the element above
    };
    Genre genre = RIEN;
    TPoint point;         // the click snapped to the attach point above
    short precedent = -1; // the type of the element above
    TPoint barre;         // PREMIERE_BRANCHE and BRANCHE: the divergence point
};
Creation PlanCreation(const Grafcet& g, short outil, TPoint p);
// Carries a plan out on a chart; whether the chart changed. For a return
// link's start, `plan.point` becomes the point the link starts from.
bool RealiseCreation(Grafcet& g, short outil, Creation& plan);
// Completes a branch dragged from `depart` (the tracker's origin) and
// released at p, from a divergence bar or to a convergence bar; whether
// the chart changed. `croise`, when given, tells whether a link was refused
// because its bar would pass over another chain.
bool RealiseBranche(Grafcet& g, short outil, TPoint depart, TPoint p, bool* croise = nullptr);

} // namespace edition
