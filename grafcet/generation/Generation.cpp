// Code generation: the structure, receptivity and action sections of the
// program text, the memory sizes, and the error marks and labels of a run.
#include <cstdio>

#include "Grafcet.h"
#include "conteneurs/POpera.h"
#include "doc/LiaisonsBarres.h"
#include "elements/Elements.h"
#include "generation/Hexa.h"

namespace {

// Initial steps count as steps wherever steps are ranked or listed below.
bool EstEtape(short type) { return type == ETAPE_INITIALE || type == ETAPE; }

// Labels are bytes of the single-byte code page like every other label of the
// list (the equation texts): written here with escapes, not as source text.
std::string Format(const char* modele, int n)
{
    // A result longer than the buffer is cut by snprintf, so a label never exceeds 63 bytes.
    char texte[64];
    std::snprintf(texte, sizeof texte, modele, n);
    return texte;
}

} // namespace

void Grafcet::SetPop(char c, const char* n)
{
    // The card code is kept as an unsigned byte, and a null name is stored as an empty one.
    carte = static_cast<unsigned char>(c);
    nomPop = n ? n : "";
}

short Grafcet::RangDe(const SGrafcet* e, short type) const
{
    // Counts the elements of `type` that come before `e` in list order, so the rank is a position,
    // not the step's printed number. Example: for the list (initial step, transition, step), the
    // second step has rank 1 because the initial step counts as ETAPE. When `e` is not in the
    // list, the result is the total count of that type.
    short rang = 0;
    for (const auto& s : symboles) {
        if (s.get() == e)
            return rang;
        const short t = s->LType();
        if (t == type || (type == ETAPE && t == ETAPE_INITIALE))
            ++rang;
    }
    return rang;
}

void Grafcet::InitVI(POpera* pop)
{
    if (!pop)
        return;
    // The names receptivities use for the activity and the timer of each step.
    short rang = 0;
    for (const auto& s : symboles) {
        if (!EstEtape(s->LType()))
            continue;
        const std::string numero = std::to_string(s->LNumero());
        // Both entries of a step share this value. Only the nature, label and designation change,
        // so the timer carries the same indice as its step.
        composant c{};
        c.nature = natures::ETAPE;
        c.indice = static_cast<unsigned char>(rang);
        EcritChamp(c.label, "x" + numero);
        EcritChamp(c.designation, "Variable interne");
        pop->AjouteVI(c, rang);
        c.nature = natures::INTERNE;
        EcritChamp(c.label, "t/x" + numero);
        EcritChamp(c.designation, "Temporisation");
        pop->AjouteVI(c, rang);
        ++rang;
    }
}

std::vector<TPoint> Grafcet::Branches(const SGrafcet& barre)
{
    // Every branch drawn is followed, in list order, whatever link count the
    // bar holds: chain editing can leave a count below the branches (a
    // deletion may take the link of a branch that stays on its bar), and a
    // damaged file a count above them. The count is kept for the editing
    // alone. Each point is where the branch touches the bar: the head's
    // anchor for a divergence, the end's attach point for a convergence.
    RazModif();
    // Divergence branches hang below the bar, so they touch its bottom. Convergence branches come
    // from above, so they touch its anchor level.
    const short t = barre.LType();
    const int niveau = t == DIV_OU || t == DIV_ET ? barre.LRect().bottom : barre.LY();
    std::vector<TPoint> liste;
    for (const auto& s : symboles) {
        if (EstBrancheDe(barre, *s))
            liste.emplace_back(s->LX(), niveau);
    }
    return liste;
}

bool Grafcet::Successeurs(SGrafcet& e, std::string& out)
{
    // The follower is whatever element has its anchor at e's attach point. The chain is known only
    // from this geometric match.
    const TPoint dessous(e.LX(), e.LRect().bottom);
    SGrafcet* suivant = LSymb(dessous);
    const short type = suivant ? suivant->LType() : AUCUN;

    if (type == TRANSITION)
        return ERecept(dessous, out);

    if (type == DIV_OU) {
        bool ok = true;
        // The right side of the && is ERecept, called first, so every branch is compiled and
        // reported even after a failure.
        const std::vector<TPoint> branches = Branches(*suivant);
        for (const TPoint& b : branches) {
            const TPoint t(b.x, b.y + 1);
            if (LType(t) == TRANSITION) {
                ok = ERecept(t, out) && ok;
            } else {
                EErreur(t);
                ++nbErreurStruct;
                // The student counts the branches from the left.
                short rang = 1;
                for (const TPoint& autre : branches)
                    rang = static_cast<short>(rang + (autre.x < b.x));
                defauts.push_back({Defaut::BRANCHE_SANS_TRANSITION, LSymb(t), suivant, {},
                                   static_cast<short>(branches.size() > 1 ? rang : 0)});
                ok = false;
            }
        }
        return ok;
    }

    if (type == CONV_ET) {
        // The transition below the AND convergence is compiled before the list of the other steps
        // that must be active with e.
        const TPoint sous(suivant->LX(), suivant->LRect().bottom);
        if (LType(sous) == TRANSITION && !ERecept(sous, out))
            return false;
        out += "L";
        for (const TPoint& b : Branches(*suivant)) {
            // e's own branch is skipped. Each other branch adds "0" and a step rank, or "1" and a
            // macro number, for the element just above the bar.
            if (b.x == e.LX())
                continue;
            const SGrafcet* haut = LSymb(TPoint(b.x, b.y - 1));
            if (haut && EstEtape(haut->LType()))
                out += "0" + hexa::X2(RangDe(haut, ETAPE));
            else if (haut && haut->LType() == MACRO)
                out += "1" + hexa::X2(const_cast<SGrafcet*>(haut)->LNumero());
        }
        return true;
    }

    // Any other follower, including none at all, means the step does not lead to a transition.
    e.MErreur(1);
    defauts.push_back({Defaut::SANS_TRANSITION, &e, suivant});
    return false;
}

bool Grafcet::ERecept(TPoint p, std::string& out)
{
    SGrafcet* tr = LSymb(p);
    if (!tr || tr->LType() != TRANSITION) {
        EErreur(p);
        ++nbErreurStruct;
        defauts.push_back({Defaut::TRANSITION_ATTENDUE, tr});
        return false;
    }
    // Every target entry written below starts with this two-digit transition rank.
    const std::string r = hexa::X2(RangDe(tr, TRANSITION));
    TPoint q(tr->LX(), tr->LRect().bottom);
    short t = LType(q);
    TPoint pointErreur = p;

    if (t == TRANSITION) {
        EErreur(TPoint(tr->LX(), tr->LY() + 1)); // two transitions in a row
        ++nbErreurStruct;
        defauts.push_back({Defaut::DEUX_TRANSITIONS, tr, LSymb(q)});
        return false;
    }
    // The jumps run in this order: first across an OR convergence, then along a return link to its
    // end (LFin), which lies on the target's anchor.
    if (t == CONV_OU) {
        const SGrafcet* conv = LSymb(q);
        q = TPoint(conv->LX(), conv->LRect().bottom);
        // An error after a convergence is shown under the convergence rather than under the
        // transition.
        pointErreur = TPoint(conv->LX(), conv->LY() + 1);
        t = LType(q);
    }
    if (t == RETOUR) {
        const SGrafcet* retour = LSymb(q);
        q = TPoint(retour->LRect().right, retour->LRect().bottom);
        t = LType(q);
    }

    SGrafcet* cible = LSymb(q);
    switch (t) {
    case ETAPE_INITIALE:
    case ETAPE:
        // Example: transition rank 3 leading to the step of rank 10 writes "03", "0" and "0A".
        out += r + "0" + hexa::X2(RangDe(cible, ETAPE));
        return true;
    case MACRO:
        out += r + "M" + hexa::X2(cible->LNumero());
        return true;
    case MACRO_F:
        out += r + "S" + hexa::X2(cible->LNumero());
        return true;
    case DIV_ET: {
        // Transition to an AND divergence: one entry per branch head, so that every head is
        // activated.
        for (const TPoint& b : Branches(*cible)) {
            SGrafcet* tete = LSymb(TPoint(b.x, b.y + 1));
            if (tete && EstEtape(tete->LType()))
                out += r + "0" + hexa::X2(RangDe(tete, ETAPE));
            else if (tete && tete->LType() == MACRO)
                out += r + "M" + hexa::X2(tete->LNumero());
        }
        return true;
    }
    case AUCUN:
        EErreur(pointErreur);
        ++nbErreurStruct;
        defauts.push_back({Defaut::SANS_SUITE, LSymb(pointErreur), tr});
        return false;
    // Other followers end the entry without a target and are not counted as errors.
    default:
        return true;
    }
}

bool Grafcet::GGraf(std::string& out)
{
    const short nbEtapes = LNbSymb(ETAPE);
    const short nbMacros = LNbSymb(MACRO);
    const short nbEntrees = LNbSymb(MACRO_E);
    // Counters, marks, faults and the variable list are emptied here. GRecept and GAction then
    // register the variables again, and GConf reads them.
    nbErreurStruct = 0;
    RazErreur();
    defauts.clear();
    variables.Flush();

    if (nbEtapes == 0) {
        ++nbErreurStruct;
        defauts.push_back({Defaut::SANS_ETAPE});
        // Every early exit still closes the section with "Z".
        out += "Z";
        return false;
    }
    bool ok = true;
    // Each macro number from 0 up to the macro count needs its end element.
    for (short j = 0; j < nbMacros; ++j) {
        if (!LSymb(j, MACRO_F)) {
            erreurs.push_back(Format("Fin Macro %d non pr\xE9sente!", j));
            defauts.push_back({Defaut::FIN_MACRO_ABSENTE, LSymb(j, MACRO), nullptr, erreurs.back()});
            ok = false;
        }
    }
    if (!ok) {
        out += "Z";
        return false;
    }

    int k = 0;
    // Steps first: an entry's index k is also the step's index in the action section.
    std::vector<SGrafcet*> etapes;
    for (const auto& s : symboles) {
        if (EstEtape(s->LType()))
            etapes.push_back(s.get());
    }
    for (SGrafcet* e : etapes) {
        const std::string rang = hexa::X2(RangDe(e, ETAPE));
        // Each step entry carries its rank, "IA" for an initial step or "A" otherwise, and k, the
        // same index the action section gives the step. Its successors follow the "R".
        out += "E" + rang + (e->LType() == ETAPE_INITIALE ? "IA" : "A") + hexa::X2(k++) + "R";
        if (!Successeurs(*e, out)) {
            out += "Z";
            return false;
        }
    }
    const struct {
        short type;
        short nombre;
        const char* lettre;
        const char* absente;
        Defaut::Genre genre;
        short montre; // the element that stands for the missing one
    } groupes[] = {{MACRO, nbMacros, "M", "Macro %d non utilis\xE9" "e!", Defaut::MACRO_NON_UTILISEE, MACRO_E},
                   {MACRO_E, nbEntrees, "D", "Macro %d non d\xE9" "finie!", Defaut::MACRO_NON_DEFINIE, MACRO}};
    for (const auto& g : groupes) {
        for (short j = 0; j < g.nombre; ++j) {
            out += g.lettre + hexa::X2(j) + "R";
            ++k;
            SGrafcet* e = LSymb(j, g.type);
            if (!e) {
                erreurs.push_back(Format(g.absente, j));
                SGrafcet* montre = LSymb(j, g.montre);
                defauts.push_back({g.genre, montre ? montre : LSymb(j, MACRO_F), nullptr, erreurs.back()});
                out += "Z";
                return false;
            }
            if (!Successeurs(*e, out)) {
                out += "Z";
                return false;
            }
        }
    }
    out += "Z";
    return true;
}

bool Grafcet::GRecept(std::string& out, POpera* pop)
{
    out += "\nNR=" + hexa::X2(LNbSymb(TRANSITION));
    // EEquation sets the flag only for a receptivity that has terms, so empty or "1" receptivities
    // leave it at 0.
    drapeauEquation = 0;
    bool ok = true;
    SGrafcet* derniere = nullptr;
    for (const auto& s : symboles) {
        if (s->LType() != TRANSITION)
            continue;
        derniere = s.get();
        std::string texte;
        s->LString(texte);
        out += "\n";
        std::string raison;
        // Each receptivity is written on its own line, in list order, which is the order RangDe
        // uses for transition ranks.
        if (!EEquation(out, texte, pop, &raison)) {
            erreurs.push_back(texte);
            defauts.push_back({Defaut::RECEPTIVITE, s.get(), nullptr, texte});
            defauts.back().raison = raison;
            s->MErreur(1);
            ok = false;
        }
    }
    if (!drapeauEquation) {
        // Nothing but "1": there is no condition to run the chart on.
        if (derniere)
            derniere->MErreur(1);
        // No transitions at all also ends here, with nothing marked.
        return false;
    }
    return ok;
}

void Grafcet::CompileActions(Action& bloc, std::string& out, std::string& conditions,
                             int& compteur, POpera* pop, bool& ok)
{
    std::string texte;
    bloc.LString(texte);
    std::string nom;
    std::string valeur;
    char op = 0;
    bool lectureValeur = false;
    bool conditionVue = false;
    std::string derniereCondition;
    // The "C" references of the item being read: they gate the next record
    // of the text, so an item that compiles to no record must not leave them
    // to the following item.
    std::string references;

    for (std::size_t i = 0; i < texte.size(); ++i) {
        const char c = texte[i];
        // Any character of an action text is enough to set the flag. Only blocks that are all
        // empty leave it at 0.
        drapeauEquation = 1;
        switch (c) {
        case '{': {
            // The counter advances even when the condition fails. This keeps the "C" numbers
            // aligned with the lines of the conditions section and with the NC count.
            references += "C" + hexa::X2(compteur++);
            const std::size_t fin = texte.find('}', i + 1);
            const std::string condition =
                texte.substr(i + 1, fin == std::string::npos ? std::string::npos : fin - i - 1);
            std::string raison;
            const bool compile = EEquation(conditions, condition, pop, &raison);
            conditions += "\n";
            if (!compile) {
                erreurs.push_back(condition);
                defauts.push_back({Defaut::CONDITION, &bloc, nullptr, condition});
                defauts.back().raison = raison;
                bloc.MErreur(1);
                ok = false;
            }
            conditionVue = true;
            derniereCondition = condition;
            lectureValeur = false;
            i = fin == std::string::npos ? texte.size() : fin;
            break;
        }
        case '|':
            if (!nom.empty()) {
                std::string enregistrement;
                std::string raison;
                const bool compile = pop && pop->EAction(enregistrement, nom, valeur, op, &variables, &raison);
                if (!compile) {
                    erreurs.push_back(nom);
                    defauts.push_back({Defaut::ACTION, &bloc, nullptr, nom});
                    defauts.back().raison = raison;
                    bloc.MErreur(1);
                    ok = false;
                }
                // An item that compiles to no record drops its references, so the next item is not
                // gated by them. Example: "{x1}V=5|" writes "C00" followed by V's record.
                if (!compile || !enregistrement.empty())
                    out += references + enregistrement;
                references.clear();
            } else if (conditionVue) {
                bloc.MErreur(1); // a condition that governs nothing
                defauts.push_back({Defaut::CONDITION_SEULE, &bloc, nullptr, derniereCondition});
                ok = false;
            }
            out += references; // a condition that governs nothing, kept as written
            references.clear();
            nom.clear();
            valeur.clear();
            op = 0;
            lectureValeur = false;
            conditionVue = false;
            break;
        case '=':
            op = 0;
            lectureValeur = true;
            break;
        case '+':
        case '-':
            // Once a value is being read, signs belong to the value ("=-5"). Before that, a sign
            // selects the operation, 1 for "+" and 2 for "-", and starts the value.
            if (lectureValeur) {
                valeur += c;
            } else {
                op = c == '+' ? 1 : 2;
                lectureValeur = true;
            }
            break;
        case '}':
            lectureValeur = false;
            break;
        default:
            (lectureValeur ? valeur : nom) += c;
            break;
        }
    }
    // Conditions written after the last '|' are kept, ungated by any record.
    out += references;
}

bool Grafcet::GAction(std::string& out, POpera* pop)
{
    out += "\nNA=" + hexa::X2(LNbSymb(ETAPE));
    drapeauEquation = 0;
    int compteur = 0;
    std::string conditions;
    bool ok = true;
    Action* dernier = nullptr;

    std::vector<SGrafcet*> etapes;
    for (const auto& s : symboles) {
        if (EstEtape(s->LType()))
            etapes.push_back(s.get());
    }
    for (SGrafcet* e : etapes) {
        // A step's action block is looked up at a fixed offset from the step's anchor, as an
        // Action.
        auto* bloc = dynamic_cast<Action*>(LSymb(TPoint(e->LX() + 14, e->LY() + 10)));
        if (!bloc) {
            e->MErreur(1);
            defauts.push_back({Defaut::SANS_BLOC, e});
            ok = false;
            continue;
        }
        dernier = bloc;
        out += "\n";
        // Faults added from here on belong to this block, and the loop below attaches them to its
        // step.
        const std::size_t avant = defauts.size();
        CompileActions(*bloc, out, conditions, compteur, pop, ok);
        // The faults of a block are told by its step.
        for (std::size_t i = avant; i < defauts.size(); ++i)
            defauts[i].autre = e;
        out += "Z";
    }
    // All conditions, gathered across every block, follow the action records, preceded by their
    // count.
    out += "\nNC=" + hexa::X2(compteur) + "\n" + conditions;
    if (!drapeauEquation) {
        if (dernier)
            dernier->MErreur(1);
        return false;
    }
    return ok;
}

void Grafcet::GConf(std::string& out)
{
    // The memory, word and byte counts come from the variable list, so they reflect only what the
    // receptivity and action passes registered since GGraf emptied it.
    out += "M" + hexa::X2(variables.LNb(0)) + "W" + hexa::X2(variables.LNb(1)) + "B"
           + hexa::X2(variables.LNb(2));
}
