#include "generation/GenereProgramme.h"

#include <algorithm>
#include <map>

#include "Grafcet.h"
#include "conteneurs/POpera.h"
#include "elements/Elements.h"

namespace {

// Code-page bytes, like the labels of the list they join.
constexpr const char* RECEPTIVITE_VRAIE = "R\xE9" "ceptivit\xE9 toujours vraie : ";
constexpr const char* CONDITION_VRAIE = "Condition toujours vraie : ";

bool ToujoursVraie(const std::string& texte) { return texte.size() > 1 && texte[0] == '1'; }

// The action block the action pass reads for a step: what lies at the
// step's anchor + (14, 10), when it is an action block.
Action* BlocLu(const Grafcet& g, const SGrafcet& etape)
{
    return dynamic_cast<Action*>(g.LSymb(TPoint(etape.LX() + 14, etape.LY() + 10)));
}

constexpr const char* SANS_RECEPTIVITE =
    "Aucune r\xE9" "ceptivit\xE9 : toutes les transitions valent 1, le grafcet n'attend rien.";
constexpr const char* SANS_TRANSITION = "Le grafcet n'a aucune transition.";
constexpr const char* SANS_ACTION = "Aucune action : tous les blocs d'actions sont vides.";
constexpr const char* SANS_BLOC = "\xC9tape sans bloc d'actions : ";

// Why a failed receptivity pass may have listed nothing.
void ExpliqueReceptivites(Grafcet& g, std::vector<std::string>& out)
{
    int transitions = 0, ecrites = 0;
    for (const auto& s : g.Symboles()) {
        if (s->LType() != TRANSITION)
            continue;
        ++transitions;
        std::string texte;
        s->LString(texte);
        ecrites += !texte.empty() && texte[0] != '1';
    }
    if (transitions == 0)
        out.push_back(SANS_TRANSITION);
    else if (ecrites == 0)
        out.push_back(SANS_RECEPTIVITE);
}

// Whether a failed action pass had nothing written in any action block.
bool AucuneAction(Grafcet& g)
{
    for (const auto& s : g.Symboles()) {
        if (s->LType() != ETAPE && s->LType() != ETAPE_INITIALE)
            continue;
        auto* bloc = BlocLu(g, *s);
        if (!bloc)
            continue;
        std::string texte;
        bloc->LString(texte);
        if (!texte.empty())
            return false;
    }
    return true;
}

// ---- how a student names an element ----

bool Numerote(short t) { return t == ETAPE_INITIALE || t == ETAPE || t == MACRO || t == MACRO_E || t == MACRO_F; }
bool EstEtape(short t) { return t == ETAPE_INITIALE || t == ETAPE; }
bool EstDivergence(short t) { return t == DIV_OU || t == DIV_ET; }
bool EstConvergence(short t) { return t == CONV_OU || t == CONV_ET; }
// Elements that hang beside a chain or jump across it, never in its column.
bool HorsChaine(short t) { return t == ACTION || t == COMMENTAIRE || t == RETOUR; }

// "étape 7", "macro-étape M1", "entrée E1", "sortie S1".
std::string Nu(SGrafcet& e)
{
    const std::string n = std::to_string(e.LNumero());
    switch (e.LType()) {
    case MACRO:
        return "macro-\xE9tape M" + n;
    case MACRO_E:
        return "entr\xE9" "e E" + n;
    case MACRO_F:
        return "sortie S" + n;
    default:
        return "\xE9tape " + n;
    }
}

// "l'étape 7", "la macro-étape M1"; with `de`: "de l'étape 7", "de la macro-étape M1".
std::string AvecArticle(SGrafcet& e, bool de)
{
    const short t = e.LType();
    const bool voyelle = EstEtape(t) || t == MACRO_E;
    return std::string(de ? "de " : "") + (voyelle ? "l'" : "la ") + Nu(e);
}

std::string Genre(short t)
{
    switch (t) {
    case TRANSITION:
        return "transition";
    case DIV_OU:
        return "divergence en OU";
    case CONV_OU:
        return "convergence en OU";
    case DIV_ET:
        return "divergence en ET";
    case CONV_ET:
        return "convergence en ET";
    case RETOUR:
        return "renvoi";
    case COMMENTAIRE:
        return "commentaire";
    case ACTION:
        return "bloc d'actions";
    default:
        return "\xE9l\xE9ment";
    }
}

// The elements a chain leads to e from: the one whose attach point is e's
// anchor, the divergence whose bar e hangs from, or every element that
// joins e's bar from above when e is a convergence.
std::vector<SGrafcet*> Dessus(const Grafcet& g, const SGrafcet& e)
{
    std::vector<SGrafcet*> v;
    const TRect& b = e.LRect();
    const bool convergence = EstConvergence(e.LType());
    for (const auto& s : g.Symboles()) {
        if (s.get() == &e || HorsChaine(s->LType()))
            continue;
        const TRect& r = s->LRect();
        if (r.bottom != e.LY())
            continue;
        const bool colonne = s->LX() == e.LX();
        const bool barreDessus = EstDivergence(s->LType()) && r.left <= e.LX() && e.LX() <= r.right;
        const bool joint = convergence && b.left <= s->LX() && s->LX() <= b.right;
        if (colonne || barreDessus || joint)
            v.push_back(s.get());
    }
    return v;
}

// The elements e leads to: the one anchored at its attach point (through a
// return link, the step it goes back to), the convergence whose bar it
// joins, or the heads of the branches when e is a divergence.
std::vector<SGrafcet*> Dessous(const Grafcet& g, const SGrafcet& e)
{
    std::vector<SGrafcet*> v;
    const TRect& b = e.LRect();
    const bool divergence = EstDivergence(e.LType());
    for (const auto& s : g.Symboles()) {
        const short t = s->LType();
        if (s.get() == &e || t == ACTION || t == COMMENTAIRE || s->LY() != b.bottom)
            continue;
        const TRect& r = s->LRect();
        if (divergence) {
            if (t != RETOUR && b.left <= s->LX() && s->LX() <= b.right)
                v.push_back(s.get());
        } else if (s->LX() == e.LX()) {
            if (t != RETOUR) {
                v.push_back(s.get());
            } else if (SGrafcet* cible = g.LSymb(TPoint(r.right, r.bottom)); cible && !HorsChaine(cible->LType())) {
                v.push_back(cible);
            }
        } else if (EstConvergence(t) && r.left <= e.LX() && e.LX() <= r.right) {
            v.push_back(s.get());
        }
    }
    return v;
}

// The numbered elements first met going up (or down) from e, across
// transitions and bars, left to right.
std::vector<SGrafcet*> Etapes(const Grafcet& g, const SGrafcet& e, bool haut)
{
    std::vector<SGrafcet*> trouvees;
    std::vector<const SGrafcet*> vus{&e};
    std::vector<const SGrafcet*> courants{&e};
    // A few levels are enough for a chart a student reads; a broken chart
    // may loop.
    for (int niveau = 0; niveau < 8 && !courants.empty(); ++niveau) {
        std::vector<const SGrafcet*> suivants;
        for (const SGrafcet* c : courants) {
            for (SGrafcet* s : haut ? Dessus(g, *c) : Dessous(g, *c)) {
                if (std::find(vus.begin(), vus.end(), s) != vus.end())
                    continue;
                vus.push_back(s);
                if (Numerote(s->LType()))
                    trouvees.push_back(s);
                else
                    suivants.push_back(s);
            }
        }
        if (!trouvees.empty())
            break;
        courants = std::move(suivants);
    }
    std::stable_sort(trouvees.begin(), trouvees.end(),
                     [](const SGrafcet* a, const SGrafcet* b) { return a->LX() < b->LX(); });
    return trouvees;
}

std::string Enumere(const std::vector<std::string>& mots)
{
    std::string s;
    for (std::size_t i = 0; i < mots.size(); ++i) {
        if (i > 0)
            s += i + 1 == mots.size() ? " et " : ", ";
        s += mots[i];
    }
    return s;
}

// "l'étape 3", "les étapes 4 et 6", "l'étape 4 et la macro-étape M1";
// with `de`: "de l'étape 3", "des étapes 4 et 6".
std::string Liste(const std::vector<SGrafcet*>& etapes, bool de)
{
    const bool toutesEtapes = std::all_of(etapes.begin(), etapes.end(),
                                          [](SGrafcet* e) { return EstEtape(e->LType()); });
    std::vector<std::string> mots;
    if (etapes.size() > 1 && toutesEtapes) {
        for (SGrafcet* e : etapes)
            mots.push_back(std::to_string(e->LNumero()));
        return std::string(de ? "des" : "les") + " \xE9tapes " + Enumere(mots);
    }
    for (SGrafcet* e : etapes)
        mots.push_back(AvecArticle(*e, de));
    return Enumere(mots);
}

// Where an element that has no number lies: "sous l'étape 3", "au-dessus
// de l'étape 4", or nothing when no step is near.
std::string Situation(const Grafcet& g, const SGrafcet& e)
{
    const std::vector<SGrafcet*> haut = Etapes(g, e, true);
    if (!haut.empty())
        return "sous " + Liste(haut, false);
    const std::vector<SGrafcet*> bas = Etapes(g, e, false);
    if (!bas.empty())
        return "au-dessus " + Liste(bas, true);
    return {};
}

// The branch a transition heads, counted from the left, when its OR
// divergence has more than one; 0 otherwise.
int Branche(const Grafcet& g, const SGrafcet& e)
{
    for (SGrafcet* d : Dessus(g, e)) {
        if (d->LType() != DIV_OU)
            continue;
        std::vector<int> colonnes;
        for (SGrafcet* tete : Dessous(g, *d))
            colonnes.push_back(tete->LX());
        std::sort(colonnes.begin(), colonnes.end());
        colonnes.erase(std::unique(colonnes.begin(), colonnes.end()), colonnes.end());
        if (colonnes.size() < 2)
            return 0;
        return static_cast<int>(std::lower_bound(colonnes.begin(), colonnes.end(), e.LX()) - colonnes.begin()) + 1;
    }
    return 0;
}

// The step whose action block this is.
SGrafcet* EtapeDuBloc(const Grafcet& g, const SGrafcet& bloc)
{
    for (const auto& s : g.Symboles()) {
        if (EstEtape(s->LType()) && BlocLu(g, *s) == &bloc)
            return s.get();
    }
    return nullptr;
}

std::string EntreParentheses(const std::string& lieu) { return lieu.empty() ? lieu : " (" + lieu + ")"; }

// ---- what each fault says ----

constexpr const char* SANS_ETAPE = "Le grafcet n'a aucune \xE9tape.";
constexpr const char* RECEPTIVITE_INCONNUE = "R\xE9" "ceptivit\xE9 non d\xE9" "finie : ";
constexpr const char* RECEPTIVITE_REFUSEE = "R\xE9" "ceptivit\xE9 refus\xE9" "e : ";
constexpr const char* CONDITION_INCONNUE = "Condition non d\xE9" "finie : ";
constexpr const char* CONDITION_REFUSEE = "Condition refus\xE9" "e : ";
constexpr const char* ACTION_INCONNUE = "Action non d\xE9" "finie : ";
constexpr const char* ACTION_REFUSEE = "Action refus\xE9" "e : ";
constexpr const char* CONDITION_SEULE = "Condition sans action : ";

EntreeGeneration DecritDefaut(const Grafcet& g, const Grafcet::Defaut& d)
{
    using D = Grafcet::Defaut;
    EntreeGeneration e;
    if (d.Etiquette())
        e.libelle = d.texte;
    if (d.element)
        e.elements.push_back(d.element);
    const auto nom = [&g](SGrafcet* s) { return s ? NomElement(g, *s) : std::string(); };
    switch (d.genre) {
    case D::SANS_ETAPE:
        e.texte = SANS_ETAPE;
        break;
    case D::FIN_MACRO_ABSENTE:
    case D::MACRO_NON_UTILISEE:
    case D::MACRO_NON_DEFINIE:
        e.texte = d.texte + EntreParentheses(nom(d.element));
        break;
    case D::RECEPTIVITE:
        e.texte = (d.raison.empty() ? RECEPTIVITE_INCONNUE + d.texte : RECEPTIVITE_REFUSEE + d.raison)
                  + EntreParentheses(nom(d.element));
        break;
    case D::CONDITION:
        e.texte = (d.raison.empty() ? CONDITION_INCONNUE + d.texte : CONDITION_REFUSEE + d.raison)
                  + EntreParentheses(nom(d.autre));
        break;
    case D::ACTION:
        e.texte = (d.raison.empty() ? ACTION_INCONNUE + d.texte : ACTION_REFUSEE + d.raison)
                  + EntreParentheses(nom(d.autre));
        break;
    case D::CONDITION_SEULE:
        e.texte = CONDITION_SEULE + d.texte + EntreParentheses(nom(d.autre));
        break;
    case D::SANS_BLOC:
        e.texte = SANS_BLOC + std::to_string(d.element ? d.element->LNumero() : 0);
        break;
    case D::BRANCHE_SANS_TRANSITION: {
        e.texte = "Branche sans transition sous ";
        if (d.autre) {
            const std::vector<SGrafcet*> haut = Etapes(g, *d.autre, true);
            e.texte += "la " + Genre(d.autre->LType()) + (haut.empty() ? "" : " " + Liste(haut, true));
        } else {
            e.texte += "une divergence en OU";
        }
        if (d.branche > 0)
            e.texte += " (branche " + std::to_string(d.branche) + ")";
        // Nothing at the head of the branch: the divergence shows where.
        if (e.elements.empty() && d.autre)
            e.elements.push_back(d.autre);
        break;
    }
    case D::TRANSITION_ATTENDUE:
        e.texte = "Transition attendue" + (d.element ? " \xE0 la place : " + nom(d.element) : std::string());
        break;
    case D::DEUX_TRANSITIONS: {
        const std::string lieu = d.element ? Situation(g, *d.element) : std::string();
        e.texte = "Deux transitions se suivent" + (lieu.empty() ? lieu : " " + lieu);
        if (d.autre)
            e.elements.push_back(d.autre);
        break;
    }
    case D::SANS_SUITE: {
        SGrafcet* s = d.element ? d.element : d.autre;
        e.texte = (s ? "La " + nom(s) : std::string("Une transition")) + " ne m\xE8ne \xE0 aucune \xE9tape";
        if (e.elements.empty() && s)
            e.elements.push_back(s);
        break;
    }
    case D::SANS_TRANSITION:
        if (!d.element)
            e.texte = "Aucune transition sous une \xE9tape";
        else if (d.autre && EstEtape(d.autre->LType()))
            e.texte = "Deux \xE9tapes se suivent sans transition : " + Nu(*d.element) + " puis " + Nu(*d.autre);
        else
            e.texte = "Aucune transition sous " + AvecArticle(*d.element, false)
                      + (d.autre ? " (" + (Numerote(d.autre->LType()) ? Nu(*d.autre) : Genre(d.autre->LType()))
                                       + " juste en dessous)"
                                 : std::string());
        break;
    }
    return e;
}

constexpr const char* NUMERO_DOUBLE = "Num\xE9ro d'\xE9tape en double : ";

} // namespace

std::string NomElement(const Grafcet& g, SGrafcet& e)
{
    const short t = e.LType();
    if (Numerote(t))
        return Nu(e);
    if (t == ACTION) {
        SGrafcet* etape = EtapeDuBloc(g, e);
        return Genre(t) + (etape ? " " + AvecArticle(*etape, true) : std::string());
    }
    std::string lieu = Situation(g, e);
    if (t == TRANSITION) {
        if (const int b = Branche(g, e); b > 0 && !lieu.empty())
            lieu += ", branche " + std::to_string(b);
        if (lieu.empty()) {
            // Far from any step: the receptivity tells it apart.
            std::string texte;
            e.LString(texte);
            if (!texte.empty())
                lieu = "\xAB " + texte + " \xBB";
        }
    }
    return Genre(t) + (lieu.empty() ? lieu : " " + lieu);
}

namespace {

// The warnings with the elements they are about: the entry's text says
// where, its label is the warning as veldra-cli prints it.
std::vector<EntreeGeneration> ToujoursVraies(Grafcet& g)
{
    std::vector<EntreeGeneration> liste;
    for (const auto& s : g.Symboles()) {
        if (s->LType() != TRANSITION)
            continue;
        std::string texte;
        s->LString(texte);
        if (ToujoursVraie(texte)) {
            const std::string avertissement = RECEPTIVITE_VRAIE + texte;
            liste.push_back({avertissement + EntreParentheses(NomElement(g, *s)), avertissement, {s.get()}});
        }
    }
    // The action blocks the action pass reads: the one beside each step.
    for (const auto& s : g.Symboles()) {
        if (s->LType() != ETAPE && s->LType() != ETAPE_INITIALE)
            continue;
        auto* bloc = BlocLu(g, *s);
        if (!bloc)
            continue;
        std::string texte;
        bloc->LString(texte);
        for (std::size_t debut = texte.find('{'); debut != std::string::npos;
             debut = texte.find('{', debut + 1)) {
            const std::size_t fin = texte.find('}', debut + 1);
            const std::string condition =
                texte.substr(debut + 1, fin == std::string::npos ? std::string::npos : fin - debut - 1);
            if (ToujoursVraie(condition)) {
                const std::string avertissement = CONDITION_VRAIE + condition;
                liste.push_back({avertissement + EntreParentheses(Nu(*s)), avertissement, {bloc}});
            }
            if (fin == std::string::npos)
                break;
            debut = fin;
        }
    }
    return liste;
}

// Each number carried by more than one step, with all its steps.
std::vector<EntreeGeneration> EnDouble(const Grafcet& g)
{
    // The run, the log and the nomenclature name steps by number: two steps
    // with one number cannot be told apart there.
    std::map<short, std::vector<SGrafcet*>> vus;
    std::vector<short> ordre;
    for (const auto& s : g.Symboles()) {
        if (s->LType() != ETAPE && s->LType() != ETAPE_INITIALE)
            continue;
        auto& etapes = vus[s->LNumero()];
        etapes.push_back(s.get());
        if (etapes.size() == 2)
            ordre.push_back(s->LNumero());
    }
    std::vector<EntreeGeneration> liste;
    for (short n : ordre) {
        const std::string texte =
            NUMERO_DOUBLE + std::to_string(n) + " (" + std::to_string(vus[n].size()) + " \xE9tapes)";
        liste.push_back({texte, texte, vus[n]});
    }
    return liste;
}

std::vector<std::string> Libelles(const std::vector<EntreeGeneration>& entrees)
{
    std::vector<std::string> l;
    for (const auto& e : entrees)
        l.push_back(e.libelle);
    return l;
}

} // namespace

std::vector<std::string> ConditionsToujoursVraies(Grafcet& g) { return Libelles(ToujoursVraies(g)); }

std::vector<std::string> NumerosEnDouble(const Grafcet& g) { return Libelles(EnDouble(g)); }

namespace {

// The heading of a failed pass: what is wrong, by the first kind of its
// faults in the order of `ordre`; `sinon` when it listed none.
std::string Entete(const Grafcet& g, std::size_t premier,
                   std::initializer_list<std::pair<bool (*)(const Grafcet::Defaut&), const char*>> ordre,
                   const char* sinon)
{
    for (const auto& [critere, entete] : ordre) {
        for (std::size_t i = premier; i < g.Defauts().size(); ++i) {
            if (critere(g.Defauts()[i]))
                return entete;
        }
    }
    return sinon;
}

using D = Grafcet::Defaut;
bool NonDefinie(const D& d, D::Genre genre) { return d.genre == genre && d.raison.empty(); }
bool Refusee(const D& d, D::Genre genre) { return d.genre == genre && !d.raison.empty(); }

} // namespace

ResultatGeneration GenereProgramme(Grafcet& g, char carte, const std::string& nom, POpera& pop)
{
    using namespace textesgeneration;
    ResultatGeneration r;
    g.SetPop(carte, nom.c_str());
    g.InitVI(&pop);
    bool recepOk = true, actionOk = true;
    const bool structureOk = g.GGraf(r.texte);
    r.ligneGrafcet = structureOk ? GENERE : ERREUR_STRUCTURE;
    bool erreur = !structureOk;
    // Every fault in one generation: after a faulty structure the
    // receptivities and actions are still compiled, for their faults only
    // (the text stays what the structure pass wrote), as long as there is a
    // step to read them from.
    const bool sansEtape = !g.Defauts().empty() && g.Defauts().front().genre == D::SANS_ETAPE;
    // Where the faults of the receptivity pass start in the list.
    const std::size_t premierRecept = g.Defauts().size();
    if (!sansEtape) {
        std::string brouillon;
        std::string& texte = structureOk ? r.texte : brouillon;
        recepOk = g.GRecept(texte, &pop);
        if (!recepOk) {
            r.ligneReceptivite = Entete(g, premierRecept,
                                        {{[](const D& d) { return NonDefinie(d, D::RECEPTIVITE); }, ERREUR_RECEPTIVITE},
                                         {[](const D& d) { return Refusee(d, D::RECEPTIVITE); }, ERREUR_RECEPTIVITE_REFUSEE}},
                                        ERREUR_SANS_RECEPTIVITE);
            erreur = true;
        } else if (structureOk) {
            r.ligneReceptivite = GENERE;
        }
        // The action pass runs whatever the receptivities gave.
        const std::size_t premierAction = g.Defauts().size();
        actionOk = g.GAction(texte, &pop);
        if (!actionOk) {
            r.ligneAction = Entete(g, premierAction,
                                   {{[](const D& d) { return NonDefinie(d, D::ACTION); }, ERREUR_ACTION},
                                    {[](const D& d) { return Refusee(d, D::ACTION); }, ERREUR_ACTION_REFUSEE},
                                    {[](const D& d) { return NonDefinie(d, D::CONDITION); }, ERREUR_CONDITION},
                                    {[](const D& d) { return Refusee(d, D::CONDITION); }, ERREUR_CONDITION_REFUSEE},
                                    {[](const D& d) { return d.genre == D::CONDITION_SEULE; }, ERREUR_CONDITION_SEULE},
                                    {[](const D& d) { return d.genre == D::SANS_BLOC; }, ERREUR_SANS_BLOC}},
                                   ERREUR_SANS_ACTION);
            erreur = true;
        } else if (structureOk) {
            r.ligneAction = GENERE;
            g.GConf(r.texte);
            pop.EConf(r.texte);
            r.texte += "Z";
        }
    }
    r.texte += "\n";
    r.reussi = !erreur;

    // The faults, each with its place, pass by pass (the structure first);
    // those that list no label are told in words beside the labels, and a
    // failed pass that named nothing says why after its own faults.
    std::vector<std::string> general;
    auto ajoute = [&](std::size_t debut, std::size_t fin) {
        for (std::size_t i = debut; i < fin; ++i) {
            EntreeGeneration e = DecritDefaut(g, g.Defauts()[i]);
            if (!g.Defauts()[i].Etiquette())
                r.explications.push_back(e.texte);
            r.entrees.push_back(std::move(e));
        }
    };
    auto phrase = [&](const std::string& texte) {
        r.explications.push_back(texte);
        general.push_back(texte);
    };
    ajoute(0, premierRecept);
    if (!recepOk) {
        std::vector<std::string> pourquoi;
        ExpliqueReceptivites(g, pourquoi);
        for (const auto& p : pourquoi)
            phrase(p);
    }
    ajoute(premierRecept, g.Defauts().size());
    if (!actionOk && AucuneAction(g))
        phrase(SANS_ACTION);
    for (const auto& p : general)
        r.entrees.push_back({p, {}, {}});

    std::vector<EntreeGeneration> avertissements = ToujoursVraies(g);
    for (auto& e : EnDouble(g))
        avertissements.push_back(std::move(e));
    for (auto& e : avertissements) {
        r.avertissements.push_back(e.libelle);
        e.avertissement = true;
        r.entrees.push_back(std::move(e));
    }
    return r;
}
