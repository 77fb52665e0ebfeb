#pragma once

#include <QDialog>
#include <QString>
#include <algorithm>
#include <functional>
#include <vector>

#include "Accroche.h"
#include "Commandes.h"
#include "edition/Toile.h"
#include "platform/TPoint.h"

class Grafcet;

// The editing tools of the diagram view: what a press, a release, a move and
// a right click do in each mode, and the view's editing commands. Each mode
// is an object with its own state that works on the view through its
// canvas (Toile.h); the view only hands the editor the mouse.
namespace edition {

// Key flags of a release, as the tools test them.
enum : unsigned { BOUTON_GAUCHE = 1, MAJ = 4, CTRL = 8 };

// The snapping of clicks (Accroche.h) serves every mode.
using ::Accroche;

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

// One mode of the view: what the mouse does in it and what it shows before.
class ModeOutil {
public:
    virtual ~ModeOutil() = default;
    virtual void Presse(Toile& t, TPoint p) = 0;
    virtual void Relache(Toile&, TPoint, unsigned) {}
    // The mouse moved to p while the band follows it: by default the band
    // goes there.
    virtual void Bouge(Toile& t, TPoint p);
    // The hint at diagram point p for the gesture in progress, or the one a
    // click would start.
    virtual Indice Survol(Toile& t, TPoint p) = 0;
};

// The element tools: a click adds, inserts, starts a branch or a return
// link (three clicks, counted here).
class ModeCreation : public ModeOutil {
public:
    void Presse(Toile& t, TPoint p) override;
    void Relache(Toile& t, TPoint p, unsigned drapeaux) override;
    Indice Survol(Toile& t, TPoint p) override;
    // The palette's element tool: its type code.
    short outil = 0;
    // The clicks of a return link made so far (0 when none is in progress).
    short clics = 0;

private:
    void PresseElement(Toile& t, TPoint p);
    void PresseRetour(Toile& t, TPoint p);
};

class ModeSelection : public ModeOutil {
public:
    void Presse(Toile& t, TPoint p) override;
    void Relache(Toile& t, TPoint p, unsigned drapeaux) override;
    // A move's outline goes where its release would put the selection.
    void Bouge(Toile& t, TPoint p) override;
    Indice Survol(Toile& t, TPoint p) override;
    // The reason given for the last refused move is no longer shown.
    void OublieRefus() { refus.clear(); }

private:
    void RelacheRegion(Toile& t, TPoint p, unsigned drapeaux);
    void RelacheDeplacement(Toile& t, TPoint p);
    // Why the last move was refused, shown until the next press or command.
    QString refus;
};

class ModeEffacement : public ModeOutil {
public:
    void Presse(Toile& t, TPoint p) override;
    Indice Survol(Toile& t, TPoint p) override;
};

class ModeTexte : public ModeOutil {
public:
    void Presse(Toile& t, TPoint p) override;
    Indice Survol(Toile& t, TPoint p) override;
};

// Linking: a branch dragged from a convergence bar, completed with the
// element tool in effect.
class ModeLiaison : public ModeOutil {
public:
    explicit ModeLiaison(const ModeCreation& creation) : creation(creation) {}
    void Presse(Toile& t, TPoint p) override;
    void Relache(Toile& t, TPoint p, unsigned drapeaux) override;
    Indice Survol(Toile& t, TPoint p) override;

private:
    const ModeCreation& creation;
};

// The editing state of one view: its modes, the one in effect, and the
// editing commands (tools, modes, deletion, numbering).
class Editeur {
public:
    explicit Editeur(Mode initial) : mode(initial) {}
    Editeur(const Editeur&) = delete;
    Editeur& operator=(const Editeur&) = delete;

    Mode Courant() const { return mode; }
    short Outil() const { return creation.outil; }
    short Clics() const { return creation.clics; }
    // Switches the mode alone, leaving the selection and the band as they are.
    void MetMode(Mode m) { mode = m; }

    void Presse(Toile& t, TPoint p);
    void Relache(Toile& t, TPoint p, unsigned drapeaux);
    void Bouge(Toile& t, TPoint p);
    // The right button: whatever is in progress is abandoned.
    void Annule(Toile& t);
    Indice Survol(Toile& t, TPoint p);

    bool Execute(Toile& t, int id);
    bool Etat(Toile& t, int id, EtatCommande& etat);

private:
    ModeOutil& Actif();

    Mode mode;
    ModeCreation creation;
    ModeSelection selection;
    ModeEffacement effacement;
    ModeTexte texte;
    ModeLiaison liaison{creation};
};

// A click of the text mode: the dialog of the element at p, or a new
// comment on empty ground.
void PresseTexte(Toile& t, TPoint p);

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
