/*
 * Builds the nomenclature lists: the fixed kind orders for each window and medium, the headings
 * and card names, and the reading of components from an operative part or a variable list into one
 * Rubrique per kind. Lit is a template over any source offering LNbel and LComposant; SourceListV
 * adapts ListV's NBel to that shape. Reordonne and Nombre work on lists already read, and
 * SelectionReglages takes the target from the settings store.
 */
#include "nomenclature/Rubriques.h"

#include "SelectionCible.h"
#include "conteneurs/ListV.h"
#include "conteneurs/POpera.h"
#include "platform/Reglages.h"

namespace nomenclature {

namespace {
namespace n = natures;
// The `sens` of a component.
constexpr short ENTREE = 0;
constexpr short SORTIE = 1;
} // namespace

const std::vector<Categorie>& OrdreCibleEcran()
{
    static const std::vector<Categorie> o = {
        {n::LOGIQUE, ENTREE}, {n::ANALOGIQUE, ENTREE}, {n::LOGIQUE, SORTIE},
        {n::ANALOGIQUE, SORTIE}, {n::POSITION, SORTIE}, {n::CHARIOT, SORTIE},
        {n::INTERNE, SORTIE}, {n::CONSTANTE, SORTIE}};
    return o;
}

// On paper the action chariot kind goes last, after memories and constants, whereas the screen
// order puts it after position outputs.
const std::vector<Categorie>& OrdreCiblePapier()
{
    static const std::vector<Categorie> o = {
        {n::LOGIQUE, ENTREE}, {n::ANALOGIQUE, ENTREE}, {n::LOGIQUE, SORTIE},
        {n::ANALOGIQUE, SORTIE}, {n::POSITION, SORTIE}, {n::INTERNE, SORTIE},
        {n::CONSTANTE, SORTIE}, {n::CHARIOT, SORTIE}};
    return o;
}

const std::vector<Categorie>& OrdreGrafEcran()
{
    static const std::vector<Categorie> o = {
        {n::LOGIQUE, ENTREE}, {n::ANALOGIQUE, ENTREE}, {n::LOGIQUE, SORTIE},
        {n::ANALOGIQUE, SORTIE}, {n::POSITION, SORTIE}, {n::CHARIOT, SORTIE},
        {n::INTERNE, SORTIE}};
    return o;
}

// The target paper order without constants.
const std::vector<Categorie>& OrdreGrafPapier()
{
    static const std::vector<Categorie> o = {
        {n::LOGIQUE, ENTREE}, {n::ANALOGIQUE, ENTREE}, {n::LOGIQUE, SORTIE},
        {n::ANALOGIQUE, SORTIE}, {n::POSITION, SORTIE}, {n::INTERNE, SORTIE},
        {n::CHARIOT, SORTIE}};
    return o;
}

QString Entete(Categorie c)
{
    struct Titre {
        Categorie c;
        const char* texte;
    };
    // Position outputs share the heading of the analog outputs.
    static const Titre titres[] = {
        {{n::LOGIQUE, ENTREE}, "Entrée logique"},    {{n::ANALOGIQUE, ENTREE}, "Entrée analogique"}, {{n::LOGIQUE, SORTIE}, "Sortie logique"},
        {{n::ANALOGIQUE, SORTIE}, "Sortie analogique"}, {{n::POSITION, SORTIE}, "Sortie analogique"}, {{n::CHARIOT, SORTIE}, "Action chariot"},
        {{n::INTERNE, SORTIE}, "Mémoire"},           {{n::CONSTANTE, SORTIE}, "Constante"},
    };
    // Linear search in the table; a pair not in it gives an empty heading.
    for (const auto& t : titres) {
        if (t.c == c)
            return QString::fromUtf8(t.texte);
    }
    return {};
}

QString NomCarte(unsigned char code)
{
    // Codes 4 and 8 to 15, like any code above 16, have no case and give an empty name.
    switch (code) {
    case 0:
        return QStringLiteral("Simulation");
    case 1:
        return QStringLiteral("KR40");
    case 2:
        return QStringLiteral("ORBAN");
    case 3:
        return QStringLiteral("PUX");
    case 5:
        return QStringLiteral("Tolb");
    case 6:
        return QStringLiteral("EPP");
    case 7:
        return QStringLiteral("COM");
    case 16:
        return QStringLiteral("Raskel");
    default:
        return {};
    }
}

namespace {

template <class Source>
Liste Lit(const Source& source, const std::vector<Categorie>& ordre)
{
    Liste l;
    for (const Categorie c : ordre) {
        Rubrique r{c, {}};
        // One count per kind, then one read per position from 0; each record starts
        // zero-initialised before LComposant fills it, and a count of 0 or less reads nothing.
        const short n = source.LNbel(c.nature, c.sens);
        for (short k = 0; k < n; ++k) {
            composant comp{};
            source.LComposant(k, c.nature, c.sens, comp);
            r.composants.push_back(comp);
        }
        l.push_back(std::move(r));
    }
    return l;
}

// ListV names its count NBel.
struct SourceListV {
    const ListV& v;
    short LNbel(short nature, short sens) const { return v.NBel(nature, sens); }
    void LComposant(short n, short nature, short sens, composant& out) const
    {
        v.LComposant(n, nature, sens, out);
    }
};

} // namespace

Liste ListeDe(const POpera& pop, const std::vector<Categorie>& ordre) { return Lit(pop, ordre); }

Liste ListeDe(const ListV& variables, const std::vector<Categorie>& ordre)
{
    return Lit(SourceListV{variables}, ordre);
}

Liste Reordonne(const Liste& liste, const std::vector<Categorie>& ordre)
{
    Liste l;
    for (const Categorie c : ordre) {
        Rubrique r{c, {}};
        // Only the first rubric of a matching kind is copied, so duplicates in `liste` are
        // ignored; a kind it lacks gives an empty rubric, and the result has exactly one rubric
        // per entry of `ordre`.
        for (const auto& existante : liste) {
            if (existante.categorie == c) {
                r.composants = existante.composants;
                break;
            }
        }
        l.push_back(std::move(r));
    }
    return l;
}

int Nombre(const Liste& liste)
{
    int n = 0;
    for (const auto& r : liste)
        n += static_cast<int>(r.composants.size());
    return n;
}

SelectionCible SelectionReglages()
{
    // A Reglages object is made for each call and read for the three values.
    const Reglages reglages;
    SelectionCible s;
    s.carte = reglages.Carte();
    s.nomPop = reglages.NomPop();
    s.donnees = reglages.RepertoireDonnees();
    return s;
}

} // namespace nomenclature
