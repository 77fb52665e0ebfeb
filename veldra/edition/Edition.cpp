// The mouse and the editing commands of the diagram view, handed to the
// object of the current mode.
#include "edition/Edition.h"

#include <QRegion>

#include "Grafcet.h"
#include "elements/SGrafcet.h"
#include "dessin/Select.h"

namespace edition {

// Each mode maps to its tool object. CREATION, like any value the switch does not list, ends at
// `creation`.
ModeOutil& Editeur::Actif()
{
    switch (mode) {
    case Mode::SELECTION:
        return selection;
    case Mode::EFFACEMENT:
        return effacement;
    case Mode::TEXTE:
        return texte;
    case Mode::LIAISON:
        return liaison;
    case Mode::CREATION:
        break;
    }
    return creation;
}

void Editeur::Presse(Toile& t, TPoint p)
{
    // A new press always ends the drag of the one before.
    t.ArreteBande();
    Actif().Presse(t, p);
}

void Editeur::Relache(Toile& t, TPoint p, unsigned drapeaux) { Actif().Relache(t, p, drapeaux); }

// By default a move only drags the rubber band.
void ModeOutil::Bouge(Toile& t, TPoint p) { t.BougeBande(p); }

// Moves are passed on only while a band exists and is being tracked. Any other motion is ignored.
void Editeur::Bouge(Toile& t, TPoint p)
{
    if (t.Bande() && t.SuiviBande() != Suivi::AUCUN)
        Actif().Bouge(t, p);
}

Indice Editeur::Survol(Toile& t, TPoint p) { return Actif().Survol(t, p); }

namespace {

// The selection is given up: its elements lose their selection mark, so
// that no later move or Del takes them along unseen.
void AbandonneSelection(Toile& t)
{
    if (Grafcet* g = t.Graphe()) {
        for (const auto& e : g->Symboles())
            if (e->LitModif() == 3)
                e->SetModif(0);
    }
    t.OteCadre();
}

} // namespace

// Escape resets every piece of pending state: the creation clicks, the remembered refusal, the
// band and the selection. Then the view is repainted.
void Editeur::Annule(Toile& t)
{
    creation.clics = 0;
    selection.OublieRefus();
    t.OteBande();
    AbandonneSelection(t);
    t.Repeint();
}

// The result is true when `id` is a command handled here.
bool Editeur::Execute(Toile& t, int id)
{
    Grafcet* g = t.Graphe();
    selection.OublieRefus();
    // The tool ids follow one another, so the tool is the offset from the first: OUTIL_PREMIER + 2
    // gives tool 2.
    if (id >= cmd::OUTIL_PREMIER && id <= cmd::OUTIL_DERNIER) {
        creation.outil = static_cast<short>(id - cmd::OUTIL_PREMIER);
        mode = Mode::CREATION;
        AbandonneSelection(t);
        // The bar tools keep a return link in progress waiting.
        const short o = creation.outil;
        if (o != DIV_OU && o != CONV_OU && o != DIV_ET && o != CONV_ET)
            creation.clics = 0;
        return true;
    }
    switch (id) {
    case cmd::MODE_SELECTION:
        mode = Mode::SELECTION;
        AbandonneSelection(t);
        t.Repeint();
        return true;
    case cmd::MODE_EFFACEMENT:
        // Choosing erase mode while a frame is drawn erases its contents at once.
        if (t.ACadre() && g) {
            g->Effacer();
            t.OteCadre();
            t.Modifie();
            t.Repeint();
        }
        mode = Mode::EFFACEMENT;
        return true;
    case cmd::MODE_TEXTE:
        mode = Mode::TEXTE;
        creation.clics = 0;
        AbandonneSelection(t);
        return true;
    case cmd::MODE_LIAISON:
        creation.clics = 0;
        mode = Mode::LIAISON;
        AbandonneSelection(t);
        return true;
    case cmd::EFFACER:
        if (g)
            g->Effacer();
        t.OteCadre();
        t.Modifie();
        t.Repeint();
        return true;
    case cmd::TOUT_EFFACER:
        if (g)
            g->EffaceTout();
        t.OteCadre();
        t.Modifie();
        t.Repeint();
        return true;
    // Undo asks the graph to take back its saved state and then marks the view as changed.
    case cmd::ANNULER:
        if (g)
            g->Recupere();
        t.Modifie();
        t.Repeint();
        return true;
    case cmd::NUMEROTATION:
        if (g)
            g->NumEtape();
        t.Modifie();
        t.Repeint();
        return true;
    default:
        return false;
    }
}

// Tool and mode commands are always enabled. EFFACER needs a frame in selection mode, while
// TOUT_EFFACER and ANNULER depend on the graph's counts. Ids not handled here give false.
bool Editeur::Etat(Toile& t, int id, EtatCommande& etat)
{
    const Grafcet* g = t.Graphe();
    if ((id >= cmd::OUTIL_PREMIER && id <= cmd::OUTIL_DERNIER)
        || (id >= cmd::MODE_SELECTION && id <= cmd::MODE_LIAISON)) {
        etat.actif = true;
        return true;
    }
    switch (id) {
    case cmd::EFFACER:
        etat.actif = t.ACadre() && mode == Mode::SELECTION;
        return true;
    case cmd::TOUT_EFFACER:
        etat.actif = g && g->LNb(0) > 0;
        return true;
    case cmd::ANNULER:
        etat.actif = g && g->LNb(1) > 0;
        return true;
    case cmd::NUMEROTATION:
        etat.actif = true;
        return true;
    default:
        return false;
    }
}

} // namespace edition
