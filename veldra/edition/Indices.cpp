/*
 * Builds the editing hints' text and trial charts from the chart's public calls. CopieGrafcet
 * round-trips a chart through an in-memory diagram file, so a gesture can be tried on the copy
 * without touching the real chart. PlanEffacement uses such a copy to see what a deletion would
 * really remove. The naming functions turn type codes and elements into French phrases, and
 * NomElement consults the chart to name a transition by what precedes it.
 */
#include "edition/Indices.h"

#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "ConversionTexte.h"
#include "Grafcet.h"
#include "elements/SGrafcet.h"

namespace edition {

// The copy is null if the memory stream cannot be opened, the write fails, nothing is written, or
// the read-back fails; the buffer is freed on each path once the stream exists.
std::unique_ptr<Grafcet> CopieGrafcet(const Grafcet& g)
{
    char* tampon = nullptr;
    std::size_t taille = 0;
    FILE* ecriture = open_memstream(&tampon, &taille);
    if (!ecriture)
        return nullptr;
    const bool ecrit = g.EFichier(ecriture);
    // The stream must be closed before `tampon` and `taille` are used, since open_memstream only
    // sets them on a flush or close.
    std::fclose(ecriture);
    std::unique_ptr<Grafcet> copie;
    if (ecrit && taille > 0) {
        if (FILE* lecture = fmemopen(tampon, taille, "rb")) {
            copie = std::make_unique<Grafcet>();
            if (!copie->LFichier(lecture))
                copie.reset();
            std::fclose(lecture);
        }
    }
    std::free(tampon);
    return copie;
}

SGrafcet* ElementAuDessus(const Grafcet& g, TPoint attache, short type)
{
    for (const auto& s : g.Symboles()) {
        // The first element of the given type whose x equals the attach point's and whose
        // rectangle's bottom lies on its y is returned.
        if (s->LType() == type && s->LX() == attache.x && s->LRect().bottom == attache.y)
            return s.get();
    }
    return nullptr;
}

namespace {

// `nom` holds a %1 that takes the element's number.
QString AvecNumero(const char* nom, SGrafcet& e) { return QString::fromUtf8(nom).arg(e.LNumero()); }

} // namespace

QString NomElement(const Grafcet& g, SGrafcet& e)
{
    switch (e.LType()) {
    case ETAPE_INITIALE:
        return AvecNumero("l'étape initiale %1", e);
    case ETAPE:
        return AvecNumero("l'étape %1", e);
    case MACRO:
        return AvecNumero("la macro-étape %1", e);
    case MACRO_E:
        return AvecNumero("l'étape d'entrée %1", e);
    case MACRO_F:
        return AvecNumero("l'étape de sortie %1", e);
    case TRANSITION: {
        std::string texte;
        e.LString(texte);
        QString receptivite = VersQString(texte).simplified();
        // "1", the receptivity a new transition is given, tells nothing.
        if (!receptivite.isEmpty() && receptivite != QStringLiteral("1")) {
            // A receptivity over 24 characters is cut to 23 plus an ellipsis, e.g. 30 characters
            // give 23 and "…", 24 in all.
            if (receptivite.size() > 24)
                receptivite = receptivite.left(23) + QChar(0x2026);
            return QString::fromUtf8("la transition « %1 »").arg(receptivite);
        }
        // Without a receptivity, a transition is known by the step above it.
        TPoint dessus(e.LX(), e.LY());
        short type = AUCUN;
        // `coord` starts from the transition's own position with no type. The recursion ends at
        // once because the element found is neither a transition nor `e` itself; otherwise the
        // plain name is used.
        if (g.coord(dessus, type) && type != TRANSITION) {
            if (SGrafcet* avant = ElementAuDessus(g, dessus, type); avant && avant != &e)
                return QString::fromUtf8("la transition qui suit ") + NomElement(g, *avant);
        }
        return QString::fromUtf8("la transition");
    }
    case DIV_OU:
        return QString::fromUtf8("la divergence en OU");
    case CONV_OU:
        return QString::fromUtf8("la convergence en OU");
    case DIV_ET:
        return QString::fromUtf8("la divergence en ET");
    case CONV_ET:
        return QString::fromUtf8("la convergence en ET");
    case RETOUR:
        return QString::fromUtf8("le renvoi");
    case COMMENTAIRE:
        return QString::fromUtf8("le commentaire");
    case ACTION:
        return QString::fromUtf8("le bloc d'actions");
    default:
        return QString::fromUtf8("l'élément");
    }
}

QString NomElementAt(const Grafcet& g, TPoint p)
{
    // LSymb gives null when nothing is hit at p.
    SGrafcet* e = g.LSymb(p);
    return e ? NomElement(g, *e) : QString::fromUtf8("la barre");
}

Effacement PlanEffacement(const Grafcet& g, TPoint p)
{
    Effacement plan;
    SGrafcet* e = g.LSymb(p);
    if (!e)
        return plan;
    plan.nom = NomElement(g, *e);
    plan.principal = plan.nom;
    plan.rectangles.push_back(e->LRect());
    auto copie = CopieGrafcet(g);
    // Without a copy, or if the copy reports nothing erased, the plan keeps the clicked element
    // alone.
    if (!copie)
        return plan;
    copie->Effacer(p, 0);
    const auto& effaces = copie->Effaces();
    if (effaces.empty())
        return plan;
    // The clicked element's rectangle is replaced by those of everything the trial deletion
    // erased.
    plan.rectangles.clear();
    SGrafcet* etape = nullptr;
    bool bloc = false;
    for (const auto& s : effaces) {
        plan.rectangles.push_back(s->LRect());
        if (s->LType() == ETAPE || s->LType() == ETAPE_INITIALE)
            etape = s.get();
        else if (s->LType() == ACTION)
            bloc = true;
    }
    // Only an erasure of exactly one step plus one action block is named as a pair; the step is
    // taken from the copy, where the erased elements live.
    if (etape && bloc && effaces.size() == 2) {
        plan.principal = NomElement(*copie, *etape);
        plan.nom = plan.principal + QString::fromUtf8(" et son bloc d'actions");
    }
    return plan;
}

QString UnElement(short type)
{
    switch (type) {
    case ETAPE_INITIALE:
        return QString::fromUtf8("une étape initiale");
    case ETAPE:
        return QString::fromUtf8("une étape");
    case TRANSITION:
        return QString::fromUtf8("une transition");
    case DIV_OU:
        return QString::fromUtf8("une divergence en OU");
    case CONV_OU:
        return QString::fromUtf8("une convergence en OU");
    case DIV_ET:
        return QString::fromUtf8("une divergence en ET");
    case CONV_ET:
        return QString::fromUtf8("une convergence en ET");
    case RETOUR:
        return QString::fromUtf8("un renvoi");
    case MACRO:
        return QString::fromUtf8("une macro-étape");
    case MACRO_E:
        return QString::fromUtf8("une étape d'entrée");
    case MACRO_F:
        return QString::fromUtf8("une étape de sortie");
    case COMMENTAIRE:
        return QString::fromUtf8("un commentaire");
    default:
        return QString::fromUtf8("un élément");
    }
}

QString ListeElements(const std::vector<short>& types)
{
    QStringList noms;
    for (const short t : types)
        if (t != ACTION)
            noms << UnElement(t);
    // No names give an empty string, one gives that name.
    if (noms.size() <= 1)
        return noms.join(QString());
    // Three names read "une étape, une transition et une étape"; {ETAPE, ACTION, TRANSITION} reads
    // "une étape et une transition".
    const QString dernier = noms.takeLast();
    return noms.join(QStringLiteral(", ")) + QString::fromUtf8(" et ") + dernier;
}

} // namespace edition
