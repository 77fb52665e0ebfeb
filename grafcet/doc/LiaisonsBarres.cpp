/*
 * Compares each bar's stored link count with the branches found from coordinates and words the
 * disagreements in French. EstBrancheDe tests one element against one bar, BranchesDeBarre counts
 * over all symbols, EcartsLiaisons collects every differing bar, and MessageEcartsLiaisons keeps
 * only those Signale marks, naming each with NomBarre.
 */
#include "doc/LiaisonsBarres.h"

#include "Grafcet.h"
#include "generation/GenereProgramme.h"
#include "platform/Cp1252.h"

namespace {

bool EstBarre(short t) { return t == DIV_OU || t == CONV_OU || t == DIV_ET || t == CONV_ET; }

// Neither an action block, a comment nor a return link; unknown codes apart.
bool DeChaine(short t) { return t != ACTION && t != COMMENTAIRE && t != RETOUR && t >= 0; }

std::string Liaisons(short n)
{
    // A stored count can be negative, so -1 is worded as singular too.
    return std::to_string(n) + (n == 1 || n == -1 ? " liaison enregistrée" : " liaisons enregistrées");
}

std::string Branches(short n)
{
    if (n == 0)
        return "aucune branche dessinée";
    return std::to_string(n) + (n == 1 ? " branche dessinée" : " branches dessinées");
}

} // namespace

bool EstBrancheDe(const SGrafcet& barre, const SGrafcet& s)
{
    if (&s == &barre || !DeChaine(s.LType()))
        return false;
    // The span is inclusive at both ends.
    if (s.LX() < barre.LRect().left || s.LX() > barre.LRect().right)
        return false;
    const short t = barre.LType();
    // For example, a convergence whose y is 74 counts an element whose rect.bottom is 74, while a
    // divergence counts an element anchored at y equal to its rect.bottom.
    if (t == DIV_OU || t == DIV_ET)
        return s.LY() == barre.LRect().bottom;
    if (t == CONV_OU || t == CONV_ET)
        return s.LRect().bottom == barre.LY();
    return false;
}

short BranchesDeBarre(const Grafcet& g, const SGrafcet& barre)
{
    short n = 0;
    for (const auto& s : g.Symboles()) {
        // Capped so the short count cannot overflow.
        if (EstBrancheDe(barre, *s) && n < 32767)
            ++n;
    }
    return n;
}

std::vector<EcartLiaisons> EcartsLiaisons(const Grafcet& g)
{
    std::vector<EcartLiaisons> ecarts;
    for (const auto& s : g.Symboles()) {
        if (!EstBarre(s->LType()))
            continue;
        const short branches = BranchesDeBarre(g, *s);
        // Every difference is kept, counts below the branches too; only the message filters them.
        if (branches != s->LNbLiaison())
            ecarts.push_back({s.get(), s->LType(), s->LAncre(), s->LNbLiaison(), branches});
    }
    return ecarts;
}

std::string NomBarre(const Grafcet& g, const EcartLiaisons& e)
{
    // The student's name for it (code-page bytes), then its place, which
    // tells apart two bars under the same step.
    std::string nom;
    // The bar is found again by address; when it is gone or its name is empty, the name of its
    // kind stands in, CONV_ET covering any other code.
    for (const auto& s : g.Symboles()) {
        if (s.get() == e.barre) {
            nom = Cp1252VersUtf8(NomElement(g, *s));
            break;
        }
    }
    if (nom.empty()) {
        switch (e.type) {
        case DIV_OU: nom = "divergence en OU"; break;
        case CONV_OU: nom = "convergence en OU"; break;
        case DIV_ET: nom = "divergence en ET"; break;
        default: nom = "convergence en ET"; break;
        }
    }
    return nom + ", en (" + std::to_string(e.ancre.x) + ", " + std::to_string(e.ancre.y) + ")";
}

std::string MessageEcartsLiaisons(const Grafcet& g, const std::vector<EcartLiaisons>& ecarts)
{
    std::vector<const EcartLiaisons*> dits;
    for (const EcartLiaisons& e : ecarts) {
        if (e.Signale())
            dits.push_back(&e);
    }
    if (dits.empty())
        return {};
    std::string m = dits.size() == 1
                        ? "Une barre compte des liaisons qui ne sont pas dessinées :\n"
                        : std::to_string(dits.size()) + " barres comptent des liaisons qui ne sont pas dessinées :\n";
    for (const EcartLiaisons* e : dits)
        m += "  - " + NomBarre(g, *e) + " : " + Liaisons(e->compte) + ", " + Branches(e->branches) + "\n";
    m += "Le fichier a sans doute été abîmé. Il est gardé tel quel ; la génération suit les branches dessinées.";
    return m;
}
