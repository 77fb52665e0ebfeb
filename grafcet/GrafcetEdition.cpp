// Chain editing: adding at the end of a chain, inserting inside one, the
// branches of divergences and convergences, and return links. The missing
// transition or step is inserted automatically, so that steps and
// transitions always alternate.
#include "Grafcet.h"

#include <algorithm>

#include "elements/Elements.h"

namespace {

bool EstEtape(short type) { return type == ETAPE_INITIALE || type == ETAPE; }

// The room that Ajoute takes in a chain for a type after a previous type,
// counting every element it places automatically (the transition before a
// step or an AND divergence, the transition before an OR convergence after
// a step, the transition after an AND convergence); 0 when it places
// nothing in the chain.
short HauteurPlacee(short type, short precedent)
{
    switch (type) {
    case ETAPE_INITIALE:
    case ETAPE:
        return static_cast<short>(
            Etape::HAUTEUR
            + (EstEtape(precedent) || precedent == MACRO || precedent == MACRO_E ? Transition::HAUTEUR : 0));
    case TRANSITION:
        return static_cast<short>(Transition::HAUTEUR + (precedent == TRANSITION ? Etape::HAUTEUR : 0));
    case DIV_OU:
        return EstEtape(precedent) || precedent == MACRO_E ? DivOu::HAUTEUR : 0;
    case CONV_OU:
        return static_cast<short>(ConvOu::HAUTEUR + (EstEtape(precedent) ? Transition::HAUTEUR : 0));
    case DIV_ET:
        return static_cast<short>(DivEt::HAUTEUR + (precedent != TRANSITION ? Transition::HAUTEUR : 0));
    case CONV_ET:
        return EstEtape(precedent) ? static_cast<short>(ConvEt::HAUTEUR + Transition::HAUTEUR) : 0;
    case MACRO:
        return Macro::HAUTEUR;
    case MACRO_E:
        return MacroE::HAUTEUR;
    case MACRO_F:
        return MacroF::HAUTEUR;
    default:
        return 0;
    }
}

} // namespace

void Grafcet::VaAuBout(TPoint& p) const
{
    p.y += 2;
    short type = AUCUN;
    coord(p, type);
}

void Grafcet::PlaceEtape(short type, TPoint p)
{
    Place<Etape>(type, p);
    // The action block is placed apart from p, so that p never ends on it.
    Place<Action>(TPoint(p.x + 14, p.y + 10));
}

void Grafcet::CEInsere(short& dx, short& dy, short type, short precedent) const
{
    dx = 0;
    switch (type) {
    case ETAPE_INITIALE:
    case ETAPE:
        dy = static_cast<short>(Etape::HAUTEUR + (EstEtape(precedent) ? Transition::HAUTEUR : 0));
        break;
    case TRANSITION:
        dy = static_cast<short>(Transition::HAUTEUR + (precedent == TRANSITION ? Etape::HAUTEUR : 0));
        break;
    case DIV_OU:
        dy = DivOu::HAUTEUR;
        break;
    case CONV_OU:
        dy = ConvOu::HAUTEUR;
        break;
    case DIV_ET:
    case CONV_ET:
        dy = DivEt::HAUTEUR;
        break;
    case MACRO:
        dy = Macro::HAUTEUR;
        break;
    default:
        dy = 0;
        break;
    }
}

void Grafcet::Ajoute(short type, TPoint& p, short precedent, short)
{
    ++nbAjout;
    // A chain that ends closer to an element of its column than the height
    // placed (a branch whose last link a deletion took, above its bar):
    // what lies below goes down, so that nothing placed covers it.
    if (const short hauteur = HauteurPlacee(type, precedent); hauteur > 0) {
        if (const SGrafcet* s = Couvert(TPoint(p.x, p.y + 1), hauteur)) {
            short dy = static_cast<short>(p.y + hauteur - s->LY());
            short copie = dy;
            SelectS(TPoint(s->LX(), s->LY() + 1), static_cast<short>(p.x), copie);
            SelectDiv(1, dy);
            Deplace(0, dy);
        }
    }
    bool place = true;
    bool automatique = false; // an element was inserted before the requested one
    switch (type) {
    case ETAPE_INITIALE:
    case ETAPE:
        if (EstEtape(precedent) || precedent == MACRO || precedent == MACRO_E) {
            Place<Transition>(p);
            VaAuBout(p);
            automatique = true;
        }
        PlaceEtape(type, p);
        if (type == ETAPE_INITIALE)
            ++nbAjout;
        break;
    case TRANSITION:
        if (precedent == TRANSITION) {
            PlaceEtape(ETAPE, p);
            VaAuBout(p);
            automatique = true;
        }
        Place<Transition>(p);
        break;
    case DIV_OU:
        if (EstEtape(precedent) || precedent == MACRO_E)
            Place<DivOu>(p);
        else
            place = false;
        break;
    case CONV_OU:
        if (EstEtape(precedent)) {
            Place<Transition>(p);
            VaAuBout(p);
            automatique = true;
        }
        Place<ConvOu>(p);
        break;
    case DIV_ET:
        if (precedent != TRANSITION) {
            Place<Transition>(p);
            VaAuBout(p);
            automatique = true;
        }
        Place<DivEt>(p);
        break;
    case CONV_ET:
        // An AND convergence closes steps and is always followed by its transition.
        if (EstEtape(precedent)) {
            Place<ConvEt>(p);
            VaAuBout(p);
            Place<Transition>(p);
        } else {
            place = false;
        }
        break;
    case MACRO:
        Place<Macro>(p);
        break;
    case MACRO_E:
        Place<MacroE>(p);
        break;
    case MACRO_F:
        Place<MacroF>(p);
        break;
    case COMMENTAIRE:
        Place<CText>(p);
        break;
    default:
        place = false;
        break;
    }
    if (place && !automatique && type != COMMENTAIRE)
        VaAuBout(p);
}

void Grafcet::Insere(short type, TPoint& p, short precedent, TPoint posPrecedent)
{
    if (type == precedent)
        return;
    const TPoint q(p.x, p.y + 1);

    short dx = 0;
    short h = 0;
    CEInsere(dx, h, type, precedent);
    short h0 = h;
    // The chain below makes room for all that is placed, the automatic
    // elements included, so that nothing inserted covers it.
    h = HauteurPlacee(type, precedent);

    // A stretched element that ends at the insertion point gives back its
    // slack first: it shrinks, the new element starts higher and the chain
    // below moves only by what is still missing.
    short mou = 0;
    if (precedent != AUCUN) {
        SGrafcet* e = LSymb(posPrecedent);
        if (e && e->LRect().bottom == p.y) {
            const int m = e->LRect().bottom - e->LY() - e->TailleMin();
            if (m > 0 && m <= h) {
                mou = static_cast<short>(m);
                e->SetModif(8);
                h = static_cast<short>(h - mou);
            }
        }
    }

    short deplacement = h;
    short copie = h;
    SelectS(p, static_cast<short>(p.x), copie);
    SelectDiv(1, deplacement);
    if (deplacement < 0) {
        VerifConv(CONV_OU);
        VerifConv(CONV_ET);
    }
    Deplace(dx, deplacement);

    if (mou > 0)
        p.y -= mou;
    Ajoute(type, p, precedent, h0);

    if (type == DIV_OU || type == DIV_ET) {
        // The new divergence counts the chain below it as its first branch.
        for (auto& s : symboles) {
            if (s->LType() == type && s->Test(q)) {
                s->ALiaison(q);
                break;
            }
        }
    }
}

void Grafcet::AjouteDiv(short type, short typeDiv, TPoint branche, TPoint posDiv)
{
    SGrafcet* divergence = nullptr;
    for (auto& s : symboles) {
        if (s->LType() == typeDiv && s->Test(posDiv)) {
            divergence = s.get();
            break;
        }
    }
    // A branch never starts on top of an element of a chain: below a bar
    // whose last link was taken by a deletion, the chain that stayed there
    // would be covered by the new branch.
    for (const auto& s : symboles) {
        const short t = s->LType();
        if (s.get() != divergence && t != ACTION && t != COMMENTAIRE && t != RETOUR
            && s->Test(branche))
            return;
    }
    if (divergence)
        divergence->ALiaison(branche);
    short precedent = typeDiv;
    if (typeDiv == DIV_OU && EstEtape(type)) {
        Ajoute(TRANSITION, branche, DIV_OU); // an OR branch starts with a transition
        precedent = TRANSITION;
    } else if (typeDiv == DIV_ET && type == TRANSITION) {
        Ajoute(ETAPE, branche, DIV_ET); // an AND branch starts with a step
        precedent = ETAPE;
    }
    Ajoute(type, branche, precedent);
}

namespace {

bool DeChaineOuBarre(short t) { return t != ACTION && t != COMMENTAIRE && t != RETOUR; }

// The convergence that covers a point, before any other bar sharing its row.
const SGrafcet* ConvergenceEn(const Grafcet::ListeSymboles& symboles, TPoint p)
{
    for (const auto& s : symboles) {
        if ((s->LType() == CONV_OU || s->LType() == CONV_ET) && s->Test(p))
            return s.get();
    }
    return nullptr;
}

} // namespace

bool Grafcet::LienCroise(TPoint posConv, TPoint finBranche) const
{
    const SGrafcet* barre = ConvergenceEn(symboles, posConv);
    const SGrafcet* fin = LSymb(finBranche);
    if (!barre || !fin)
        return false;
    // A branch that ends above the bar is stretched down to it: its column
    // must be free from its end to the bar's row. Another chain there (a
    // structure closed lower in the same column) would be covered.
    const int finBas = fin->LRect().bottom;
    if (finBas < barre->LY()) {
        const int x = fin->LX();
        for (const auto& s : symboles) {
            const short t = s->LType();
            if (!DeChaineOuBarre(t) || s.get() == barre || s.get() == fin)
                continue;
            const bool colonne = t >= DIV_OU && t <= CONV_ET ? s->LRect().left <= x && x <= s->LRect().right
                                                             : s->LX() == x;
            if (colonne && s->LY() < barre->LY() && s->LRect().bottom > finBas)
                return true;
        }
    }
    TPoint c = finBranche;
    LPoint(c);
    const int droite = barre->LRect().right;
    if (c.x <= droite)
        return false;
    // The bar goes down to a branch that ends lower.
    const int niveau = std::max<int>(barre->LY(), fin->LRect().bottom);
    for (const auto& s : symboles) {
        const short t = s->LType();
        if (!DeChaineOuBarre(t) || s.get() == barre || s.get() == fin)
            continue;
        const bool barreAussi = t >= DIV_OU && t <= CONV_ET;
        const bool entre = barreAussi ? s->LRect().right > droite && s->LRect().left < c.x
                                      : s->LX() > droite && s->LX() < c.x;
        if (!entre)
            continue;
        // Within the band from the bar's row down to that level; ending on
        // the bar's row is crossing too when the chain goes on below (a
        // branch that only ends there is one the bar may reach).
        const int haut = s->LY();
        const int bas = s->LRect().bottom;
        if (haut < niveau && bas > barre->LY())
            return true;
        if (haut == niveau && haut > barre->LY())
            return true;
        if (bas == barre->LY()) {
            const short x = s->LX();
            for (const auto& suite : symboles) {
                if (DeChaineOuBarre(suite->LType()) && suite->LX() == x && suite->LY() == bas)
                    return true;
            }
        }
    }
    return false;
}

bool Grafcet::AjouteConv(short, short, TPoint posConv, TPoint finBranche)
{
    // A bar laid across another chain would take it for one of its branches.
    if (LienCroise(posConv, finBranche))
        return false;
    TPoint c = finBranche;
    LPoint(c);
    // The convergence is looked for first: a bar right above it (a
    // divergence ending on its top row) covers the same point and must not
    // take the link.
    const SGrafcet* barre = ConvergenceEn(symboles, posConv);
    // Where the chain below the bar is marked from: inside the convergence,
    // under the row it may share with a bar above.
    const TPoint dansBarre = barre ? TPoint(posConv.x, barre->LY() + 1) : posConv;
    int trouves = 0;
    bool plusBas = false;
    int basBranche = 0;
    for (auto& s : symboles) {
        if (trouves >= 2)
            break;
        if (barre ? s.get() == barre : s->Test(posConv)) {
            s->ALiaison(c);
            ++trouves;
        } else if (s->Test(finBranche)) {
            ++trouves;
            if (s->LRect().bottom < posConv.y) {
                s->MTaille(2, posConv); // the branch is stretched down to the bar
            } else {
                plusBas = true;
                basBranche = s->LRect().bottom;
            }
        }
    }
    if (plusBas) {
        // The branch reaches lower than the bar: the bar and what follows go
        // down, to the branch's end exactly when the bar is known.
        short t = 0;
        if (barre) {
            t = static_cast<short>(basBranche - barre->LY());
        } else {
            TPoint d = finBranche;
            short type = AUCUN;
            coord(d, type);
            t = static_cast<short>(d.y - posConv.y);
        }
        short copie = t;
        SelectS(dansBarre, static_cast<short>(finBranche.x), copie);
        // Divergences below the bar take their other branches along.
        short deplacement = t;
        SelectDiv(1, deplacement);
        Deplace(0, t);
    }
    return true;
}

void Grafcet::AjouteRetour(TPoint debut, TPoint coin, TPoint fin)
{
    Place<Retour>(debut, coin, fin);
}
