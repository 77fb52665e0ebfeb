// Creation mode: a click adds an element of the tool's type at the end of a
// chain, inserts it inside one, starts a branch below a divergence, or
// starts a return link. Linking mode: a drag from a convergence bar to the
// end of a branch. Each gesture is decided by one function that the press
// (or the release) and the hint shown before it both call.
#include <set>
#include <vector>

#include "Grafcet.h"
#include "edition/Edition.h"
#include "edition/Indices.h"
#include "elements/Barres.h"
#include "elements/SGrafcet.h"
#include "dessin/Select.h"

namespace edition {

// Completes the branch dragged by the band, released at p.
void RelacheBranche(Toile& v, short outil, TPoint p);

namespace {

template <class Bande>
void Commence(Toile& v, TPoint p)
{
    v.CommenceBande(std::make_unique<Bande>(v.Zone()), p, Suivi::BANDE);
}

bool EstEtape(short type) { return type == ETAPE_INITIALE || type == ETAPE; }

// A step a click creates takes the next free number rather than the
// default one when that is taken: the run, its log and the nomenclature name
// steps by number.
class NumerotationNouvelles {
public:
    explicit NumerotationNouvelles(Grafcet* g_) : g(g_)
    {
        if (g)
            for (const auto& s : g->Symboles())
                if (EstEtape(s->LType()))
                    avant.insert(s.get());
    }
    ~NumerotationNouvelles()
    {
        if (!g)
            return;
        std::set<short> pris;
        std::vector<SGrafcet*> nouvelles;
        for (const auto& s : g->Symboles()) {
            if (!EstEtape(s->LType()))
                continue;
            if (avant.count(s.get()))
                pris.insert(s->LNumero());
            else
                nouvelles.push_back(s.get());
        }
        for (SGrafcet* s : nouvelles) {
            short n = s->LNumero();
            if (pris.count(n)) {
                n = *pris.rbegin() < 32767 ? static_cast<short>(*pris.rbegin() + 1) : 1;
                while (pris.count(n))
                    ++n;
                s->MNumero(n);
            }
            pris.insert(n);
        }
    }
    NumerotationNouvelles(const NumerotationNouvelles&) = delete;
    NumerotationNouvelles& operator=(const NumerotationNouvelles&) = delete;

private:
    Grafcet* g;
    std::set<const SGrafcet*> avant;
};


// The tool a new branch of a divergence starts with. A tool that cannot
// follow the bar directly (an OR divergence, an AND convergence, the return
// link) would leave the bar lengthened and counting a branch that holds
// nothing: such a branch starts with what every branch of that bar starts
// with instead, a transition below an OR divergence, a step below an AND one.
short OutilDeBranche(short outil, short typeDiv)
{
    Grafcet essai;
    SGrafcet* barre = typeDiv == DIV_OU ? static_cast<SGrafcet*>(essai.Place<DivOu>(short(100), short(100)))
                                        : static_cast<SGrafcet*>(essai.Place<DivEt>(short(100), short(100)));
    essai.AjouteDiv(outil, typeDiv, TPoint(170, barre->LRect().bottom), TPoint(100, 100));
    if (essai.Symboles().size() > 1)
        return outil;
    return typeDiv == DIV_OU ? TRANSITION : ETAPE;
}

// The types a change appended to a chart, from the count it had before.
std::vector<short> Ajoutes(const Grafcet& g, std::size_t avant)
{
    std::vector<short> types;
    for (std::size_t i = avant; i < g.Symboles().size(); ++i)
        types.push_back(g.Symboles()[i]->LType());
    return types;
}

QString Dessous(const Grafcet& g, TPoint attache, short type)
{
    SGrafcet* e = ElementAuDessus(g, attache, type);
    return e ? QString::fromUtf8("sous ") + NomElement(g, *e) : QString::fromUtf8("ici");
}

// A bar's rectangle and the square around its end where a new branch
// leaves it.
void SurligneBarre(Indice& i, const Grafcet& g, TPoint dans, bool bout)
{
    for (const auto& s : g.Symboles()) {
        const short t = s->LType();
        if (t >= DIV_OU && t <= CONV_ET && s->Test(dans)) {
            const TRect& r = s->LRect();
            i.surlignes.push_back(r);
            if (bout)
                i.surlignes.push_back(TRect(r.right - 2, r.bottom - 2, r.right + 3, r.bottom + 3));
            return;
        }
    }
}

} // namespace

Creation PlanCreation(const Grafcet& g, short outil, TPoint p)
{
    Creation plan;
    short type = AUCUN;
    Accroche(g, p, type);
    plan.point = p;
    plan.precedent = type;
    if (!g.Test(p) && type != DIV_OU && type != DIV_ET && outil != RETOUR) {
        plan.genre = type == AUCUN ? Creation::PLACEMENT : Creation::AJOUT;
    } else if (type == DIV_OU || type == DIV_ET) {
        TPoint h(p.x, p.y - 1);
        if (g.LDivergence(h) == 0) {
            h.y -= 1;
            plan.genre = Creation::PREMIERE_BRANCHE; // the first branch, at once
        } else {
            plan.genre = Creation::BRANCHE; // the next one is dragged out from the bar's end
        }
        plan.barre = h;
    } else if (outil == RETOUR && type != AUCUN) {
        plan.genre = Creation::DEPART_RETOUR;
    } else if (type != AUCUN && outil != MACRO_E && outil != MACRO_F
               && !(outil == DIV_OU && type == TRANSITION)) {
        plan.genre = Creation::INSERTION;
    }
    return plan;
}

bool RealiseCreation(Grafcet& g, short outil, Creation& plan)
{
    const std::size_t avant = g.Symboles().size();
    TPoint p = plan.point;
    switch (plan.genre) {
    case Creation::PLACEMENT:
    case Creation::AJOUT:
        g.Ajoute(outil, p, plan.precedent, 0);
        break;
    case Creation::PREMIERE_BRANCHE:
        g.AjouteDiv(OutilDeBranche(outil, plan.precedent), plan.precedent, p, plan.barre);
        break;
    case Creation::DEPART_RETOUR:
        if (plan.precedent != TRANSITION && plan.precedent != CONV_OU)
            g.Ajoute(TRANSITION, p, plan.precedent, 0);
        plan.point = p;
        break;
    case Creation::INSERTION:
        g.Insere(outil, p, plan.precedent, plan.point);
        break;
    case Creation::RIEN:
    case Creation::BRANCHE:
        break;
    }
    // Every creation that changes the chart appends an element.
    return g.Symboles().size() != avant;
}

bool RealiseBranche(Grafcet& g, short outil, TPoint s, TPoint p, bool* croise)
{
    TPoint u(s.x, s.y - 1);
    const short type = g.LType(u);
    bool change = false;
    if (type == DIV_OU || type == DIV_ET) {
        const bool premiere = g.LDivergence(u) == 0;
        // A further branch goes right of the bar's end (u, as LDivergence
        // left it): released over the bar, the bar is hit and nothing is
        // added; released left of it, the branch would hang apart from the bar.
        if (premiere)
            p = u;
        else
            p.y = u.y;
        const bool auDela = premiere || p.x > u.x;
        u.y -= 1;
        if (auDela && !g.Test(p)) {
            const std::size_t avant = g.Symboles().size();
            g.AjouteDiv(OutilDeBranche(outil, type), type, p, u);
            change = g.Symboles().size() != avant;
        }
    } else if (type == CONV_OU || type == CONV_ET) {
        short t = AUCUN;
        g.LDebut(u, t);
        bool ok = Accroche(g, p, t);
        // A bar laid across another chain would take it for one of its
        // branches: such a link is refused before anything is added.
        if (ok && g.LienCroise(u, TPoint(p.x, p.y - 1))) {
            ok = false;
            if (croise)
                *croise = true;
        }
        if (ok) {
            if (type == CONV_OU && t != TRANSITION) {
                TPoint r(p.x, p.y + 2);
                short t2 = AUCUN;
                if (g.coord(r, t2)) {
                    p = r;
                    t = t2;
                } else {
                    g.Ajoute(TRANSITION, p, t, 0); // an OR branch ends with a transition
                    change = true;
                }
            }
            if (type == CONV_ET && t != ETAPE_INITIALE && t != ETAPE)
                ok = false; // an AND branch ends with a step
            p.y -= 1;
            if (t != CONV_OU && t != CONV_ET && ok) {
                g.AjouteConv(t, type, u, p);
                change = true;
            }
        }
    }
    return change;
}

void ModeCreation::Presse(Toile& v, TPoint p)
{
    if (clics == 0)
        PresseElement(v, p);
    else if (outil == RETOUR)
        PresseRetour(v, p);
}

void ModeCreation::Relache(Toile& v, TPoint p, unsigned)
{
    if (v.Bande() && v.SuiviBande() != Suivi::AUCUN && clics == 0)
        RelacheBranche(v, outil, p);
}

void ModeCreation::PresseElement(Toile& v, TPoint p)
{
    Grafcet* g = v.Graphe();
    if (!g)
        return;
    const NumerotationNouvelles numerotation(g);
    Creation plan = PlanCreation(*g, outil, p);
    // Only what changes the chart marks the document modified: a press that
    // only starts a drag or a return link, or that adds nothing, leaves it
    // as it was, so that a gesture given up changes nothing.
    const bool change = RealiseCreation(*g, outil, plan);
    if (plan.genre == Creation::BRANCHE) {
        Commence<DivSelect>(v, plan.barre);
    } else if (plan.genre == Creation::DEPART_RETOUR) {
        Commence<RetourSelect>(v, plan.point);
        clics = 1;
    }
    if (change)
        v.Modifie();
    v.Repeint();
}

void ModeCreation::PresseRetour(Toile& v, TPoint p)
{
    Grafcet* g = v.Graphe();
    if (!g || !v.Bande())
        return;
    if (clics == 1) {
        // The second click fixes the column of the link's vertical run.
        v.RelanceBande(p);
        clics = 2;
        return;
    }
    // The third click: on a step, the link goes there; anywhere else it is abandoned.
    short type = AUCUN;
    bool ajoute = false;
    if (g->LDebut(p, type) && (type == ETAPE_INITIALE || type == ETAPE)) {
        g->AjouteRetour(v.Bande()->GetPoint(0), v.Bande()->GetPoint(2), p);
        ajoute = true;
    }
    clics = 0;
    v.OteBande();
    if (ajoute)
        v.Modifie();
    v.Repeint();
}

void ModeLiaison::Presse(Toile& v, TPoint p)
{
    Grafcet* g = v.Graphe();
    if (!g)
        return;
    short type = AUCUN;
    Accroche(*g, p, type);
    if (type == CONV_OU || type == CONV_ET)
        Commence<DivSelect>(v, p);
}

void ModeLiaison::Relache(Toile& v, TPoint p, unsigned)
{
    if (v.Bande() && v.SuiviBande() != Suivi::AUCUN)
        RelacheBranche(v, creation.outil, p);
}

void RelacheBranche(Toile& v, short outil, TPoint p)
{
    Grafcet* g = v.Graphe();
    const NumerotationNouvelles numerotation(g);
    const TPoint s = v.Bande()->GetPoint(0);
    const bool change = g && RealiseBranche(*g, outil, s, p);
    v.OteBande();
    if (change)
        v.Modifie();
    v.Repeint();
}

// ---- hints ----

namespace {

const char* const GLISSER_BRANCHE = "Glisser au-delà de l'extrémité de la barre pour ajouter une branche";
const char* const LIEN_CROISE =
    "Impossible de relier cette branche : la barre passerait sur une autre chaîne";

// The drag of a branch, from a divergence bar (creation) or a convergence
// bar (linking): what releasing here would do, tried on a copy of the chart.
Indice SurvolBrancheEnCours(Toile& v, short outil, const Grafcet& g, TPoint p)
{
    Indice i;
    const TPoint depart = v.Bande()->GetPoint(0);
    const TPoint barre(depart.x, depart.y - 1);
    const short typeBarre = g.LType(barre);
    const bool divergence = typeBarre == DIV_OU || typeBarre == DIV_ET;
    SurligneBarre(i, g, barre, divergence);
    i.curseur = divergence ? Qt::SizeHorCursor : Qt::PointingHandCursor;
    bool ajoute = false;
    bool croise = false;
    std::vector<short> types;
    TPoint premier;
    if (auto copie = CopieGrafcet(g)) {
        const std::size_t avant = copie->Symboles().size();
        ajoute = RealiseBranche(*copie, outil, depart, p, &croise);
        types = Ajoutes(*copie, avant);
        if (!types.empty())
            premier = copie->Symboles()[avant]->LAncre();
    }
    if (divergence) {
        if (ajoute) {
            i.texte = QString::fromUtf8("Relâcher pour ajouter ici une branche à %1 : %2")
                          .arg(NomElementAt(g, barre), ListeElements(types));
            i.marque = true;
            i.point = premier;
        } else {
            i.texte = QString::fromUtf8(GLISSER_BRANCHE);
        }
        return i;
    }
    TPoint fin = p;
    short t = AUCUN;
    if (croise) {
        // Said rather than left to a release that does nothing.
        i.texte = QString::fromUtf8(LIEN_CROISE);
        return i;
    }
    if (ajoute && Accroche(g, fin, t)) {
        if (SGrafcet* e = ElementAuDessus(g, fin, t)) {
            i.surlignes.push_back(e->LRect());
            i.texte = QString::fromUtf8("Relâcher pour relier la branche qui finit par %1 à %2")
                          .arg(NomElement(g, *e), NomElementAt(g, barre));
            return i;
        }
    }
    i.texte = ajoute ? QString::fromUtf8("Relâcher pour relier cette branche à %1").arg(NomElementAt(g, barre))
                     : QString::fromUtf8("Relâcher sur l'extrémité de la branche à relier à %1")
                           .arg(NomElementAt(g, barre));
    return i;
}

// The return link after its first click: the next click it waits for.
Indice SurvolRetour(short clics, const Grafcet& g, TPoint p)
{
    Indice i;
    i.curseur = Qt::CrossCursor;
    if (clics == 1) {
        i.texte = QString::fromUtf8("Renvoi, 2e clic : cliquer là où le renvoi doit remonter "
                                    "(Échap ou clic droit pour l'abandonner)");
        return i;
    }
    TPoint q = p;
    short type = AUCUN;
    if (g.LDebut(q, type) && (type == ETAPE_INITIALE || type == ETAPE)) {
        if (SGrafcet* e = g.LSymb(p)) {
            i.surlignes.push_back(e->LRect());
            i.curseur = Qt::PointingHandCursor;
            i.texte = QString::fromUtf8("Renvoi, 3e clic : cliquer pour terminer le renvoi sur %1")
                          .arg(NomElement(g, *e));
            return i;
        }
    }
    i.texte = QString::fromUtf8("Renvoi, 3e clic : cliquer sur l'étape d'arrivée du renvoi "
                                "(ailleurs, le renvoi est abandonné)");
    return i;
}

} // namespace

Indice ModeCreation::Survol(Toile& v, TPoint p)
{
    Indice i;
    Grafcet* g = v.Graphe();
    if (!g)
        return i;
    if (clics > 0) {
        if (outil == RETOUR && v.Bande())
            return SurvolRetour(clics, *g, p);
        // A bar tool picked in the middle of a return link: the clicks wait.
        i.texte = QString::fromUtf8("Un renvoi est en cours : reprendre l'outil Renvoi pour le terminer, "
                                    "ou Échap pour l'abandonner");
        return i;
    }
    if (v.Bande() && v.SuiviBande() != Suivi::AUCUN)
        return SurvolBrancheEnCours(v, outil, *g, p);
    const Creation plan = PlanCreation(*g, outil, p);
    switch (plan.genre) {
    case Creation::RIEN:
        return i;
    case Creation::PLACEMENT:
        i.texte = QString::fromUtf8("Cliquer pour placer %1 ici, au début d'une nouvelle chaîne")
                      .arg(UnElement(outil));
        i.curseur = Qt::CrossCursor;
        return i;
    case Creation::BRANCHE:
        SurligneBarre(i, *g, TPoint(plan.point.x, plan.point.y - 1), true);
        i.texte = QString::fromUtf8(GLISSER_BRANCHE);
        i.curseur = Qt::SizeHorCursor;
        return i;
    default:
        break;
    }
    // What the click adds, and where, tried on a copy of the chart.
    Creation essai = plan;
    std::vector<short> types;
    TPoint premier = plan.point;
    if (auto copie = CopieGrafcet(*g)) {
        const std::size_t avant = copie->Symboles().size();
        RealiseCreation(*copie, outil, essai);
        types = Ajoutes(*copie, avant);
        if (!types.empty())
            premier = copie->Symboles()[avant]->LAncre();
    } else {
        types.push_back(outil);
    }
    const QString ou = Dessous(*g, plan.point, plan.precedent);
    i.curseur = Qt::CrossCursor;
    i.marque = true;
    i.point = premier;
    switch (plan.genre) {
    case Creation::AJOUT:
        if (types.empty())
            return Indice();
        i.texte = QString::fromUtf8("Cliquer pour ajouter %1 en fin de chaîne, %2").arg(ListeElements(types), ou);
        break;
    case Creation::INSERTION:
        if (types.empty())
            return Indice();
        i.texte = QString::fromUtf8("Cliquer pour insérer %1 %2").arg(ListeElements(types), ou);
        break;
    case Creation::PREMIERE_BRANCHE:
        if (types.empty())
            return Indice();
        SurligneBarre(i, *g, TPoint(plan.point.x, plan.point.y - 1), false);
        i.texte = QString::fromUtf8("Cliquer pour commencer la première branche de %1 : %2")
                      .arg(NomElementAt(*g, TPoint(plan.point.x, plan.point.y - 1)), ListeElements(types));
        break;
    case Creation::DEPART_RETOUR:
        i.point = essai.point;
        i.texte = types.empty()
                      ? QString::fromUtf8("Renvoi, 1er clic : cliquer pour faire partir le renvoi %1").arg(ou)
                      : QString::fromUtf8("Renvoi, 1er clic : cliquer pour faire partir le renvoi %1 "
                                          "(une transition y sera ajoutée)")
                            .arg(ou);
        break;
    default:
        return Indice();
    }
    return i;
}

Indice ModeLiaison::Survol(Toile& v, TPoint p)
{
    Indice i;
    Grafcet* g = v.Graphe();
    if (!g)
        return i;
    if (v.Bande() && v.SuiviBande() != Suivi::AUCUN)
        return SurvolBrancheEnCours(v, creation.outil, *g, p);
    short type = AUCUN;
    TPoint q = p;
    Accroche(*g, q, type);
    if (type == CONV_OU || type == CONV_ET) {
        SurligneBarre(i, *g, TPoint(q.x, q.y - 1), false);
        i.curseur = Qt::PointingHandCursor;
        i.texte = QString::fromUtf8("Glisser depuis %1 jusqu'à l'extrémité de la branche à relier")
                      .arg(NomElementAt(*g, TPoint(q.x, q.y - 1)));
    }
    return i;
}

} // namespace edition
