// Text-editing mode: a click opens the dialog of the element there (the
// number of a step, the receptivity of a transition, the actions of a step,
// the text of a comment), or a new comment on empty ground.
#include <QApplication>

#include "Grafcet.h"
#include "dialogues/DialogueCommentaire.h"
#include "dialogues/TAction.h"
#include "dialogues/TEquation.h"
#include "dialogues/TNum.h"
#include "edition/Edition.h"
#include "edition/Indices.h"
#include "elements/SGrafcet.h"

namespace edition {

namespace {

// Runs an element dialog of the view, with the view's interlocutor and target.
int Ouvre(Toile& v, DialogueElement& d)
{
    d.MetContexte(v.InterlocuteurDialogues(), v.CibleChoisie());
    return v.OuvreDialogue(d);
}

// The comment dialog on a 48-character buffer: only its content counts.
// Answers whether it was closed by OK; `texte` is left as given otherwise.
bool Commentaire(Toile& v, std::string& texte)
{
    DialogueCommentaire d(v.Fenetre(), &texte);
    return Ouvre(v, d) == 1;
}

} // namespace

void ModeTexte::Presse(Toile& v, TPoint p) { PresseTexte(v, p); }

void PresseTexte(Toile& v, TPoint p)
{
    Grafcet* g = v.Graphe();
    if (!g)
        return;
    // Only a dialog closed by OK with another value changes the diagram: a
    // cancelled dialog leaves the document as it was, its generated program
    // and its run commands included.
    bool change = false;
    switch (g->LType(p)) {
    case AUCUN: {
        std::string texte;
        if (Commentaire(v, texte) && !texte.empty()) {
            TPoint q = p;
            g->Ajoute(COMMENTAIRE, q, AUCUN, 0);
            g->MString(p, texte);
            change = true;
        }
        break;
    }
    case ETAPE_INITIALE:
    case ETAPE:
    case MACRO:
    case MACRO_E:
    case MACRO_F: {
        const short avant = g->LNumero(p);
        short n = avant;
        TNum d(v.Fenetre(), &n);
        if (Ouvre(v, d) == 1 && n != avant) {
            g->MNumero(p, n);
            change = true;
        }
        break;
    }
    case TRANSITION:
    case ACTION: {
        const std::string avant = g->LString(p);
        std::string s = avant;
        int reponse = 0;
        if (g->LType(p) == TRANSITION) {
            TEquation d(v.Fenetre(), &s);
            reponse = Ouvre(v, d);
        } else {
            TAction d(v.Fenetre(), &s);
            reponse = Ouvre(v, d);
        }
        if (reponse == 1 && s != avant) {
            g->MString(p, s);
            change = true;
        }
        break;
    }
    case COMMENTAIRE: {
        const std::string avant = g->LString(p);
        std::string texte = avant;
        if (Commentaire(v, texte) && texte != avant) {
            if (!texte.empty())
                g->MString(p, texte);
            else
                g->Effacer(p, 0); // an emptied comment goes
            change = true;
        }
        break;
    }
    default:
        QApplication::beep(); // bars, return links: nothing to edit
        break;
    }
    if (change) {
        v.Repeint();
        v.Modifie();
    }
}

Indice ModeTexte::Survol(Toile& v, TPoint p)
{
    Indice i;
    Grafcet* g = v.Graphe();
    if (!g)
        return i;
    SGrafcet* e = g->LSymb(p);
    i.curseur = Qt::PointingHandCursor;
    switch (e ? e->LType() : AUCUN) {
    case AUCUN:
        i.curseur = Qt::IBeamCursor;
        i.texte = QString::fromUtf8("Cliquer pour écrire un commentaire ici");
        return i;
    case ETAPE_INITIALE:
    case ETAPE:
    case MACRO:
    case MACRO_E:
    case MACRO_F:
        i.texte = QString::fromUtf8("Cliquer pour changer le numéro de %1").arg(NomElement(*g, *e));
        break;
    case TRANSITION:
        i.texte = QString::fromUtf8("Cliquer pour écrire la réceptivité de %1").arg(NomElement(*g, *e));
        break;
    case ACTION:
        i.texte = QString::fromUtf8("Cliquer pour écrire les actions de ce bloc");
        break;
    case COMMENTAIRE:
        i.texte = QString::fromUtf8("Cliquer pour modifier le commentaire");
        break;
    default:
        return Indice(); // bars and return links have no text
    }
    i.surlignes.push_back(e->LRect());
    return i;
}

} // namespace edition
