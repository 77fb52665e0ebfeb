/*
 * Turns a chart into program text: structure, receptivity and action passes, then the
 * configuration and "Z". A failed pass puts its error label on its dialog line and leaves reussi
 * false. Explique then adds reasons for failed passes, and two scans add warnings whatever the
 * outcome: conditions beginning with "1", and step numbers several steps share. Each scan walks
 * Symboles() in list order and finds a step's action block by position, at its anchor + (14, 10).
 */
#include "GenereProgramme.h"

#include <map>

#include "Grafcet.h"
#include "elements/Elements.h"
#include "pop/POpera.h"

namespace {

// Code-page bytes, like the labels of the list they join.
constexpr const char* RECEPTIVITE_VRAIE = "R\xE9" "ceptivit\xE9 toujours vraie : ";
constexpr const char* CONDITION_VRAIE = "Condition toujours vraie : ";

// size > 1 needs something after the "1": a bare "1" gives no warning, "1dcy" does.
bool ToujoursVraie(const std::string& texte) { return texte.size() > 1 && texte[0] == '1'; }

constexpr const char* SANS_RECEPTIVITE =
    "Aucune r\xE9" "ceptivit\xE9 : toutes les transitions valent 1, le grafcet n'attend rien.";
constexpr const char* SANS_TRANSITION = "Le grafcet n'a aucune transition.";
constexpr const char* SANS_ACTION = "Aucune action : tous les blocs d'actions sont vides.";
constexpr const char* SANS_BLOC = "\xC9tape sans bloc d'actions : ";

// Why a failed receptivity or action pass may have listed nothing.
void Explique(Grafcet& g, bool receptivites, bool actions, std::vector<std::string>& out)
{
    if (receptivites) {
        // A transition counts as written when its text is neither empty nor begins with '1';
        // transitions "1" and "" give ecrites 0, hence SANS_RECEPTIVITE.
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
    if (actions) {
        bool ecrit = false;
        for (const auto& s : g.Symboles()) {
            if (s->LType() != ETAPE && s->LType() != ETAPE_INITIALE)
                continue;
            // The lookup returns the first element hit there; anything that is not an Action casts
            // to null, so that step is reported as without a block.
            auto* bloc = dynamic_cast<Action*>(g.LSymb(TPoint(s->LX() + 14, s->LY() + 10)));
            if (!bloc) {
                out.push_back(SANS_BLOC + std::to_string(s->LNumero()));
                continue;
            }
            std::string texte;
            bloc->LString(texte);
            ecrit = ecrit || !texte.empty();
        }
        // Only blocks found count: steps without a block were already listed one by one and do not
        // prevent this line.
        if (!ecrit)
            out.push_back(SANS_ACTION);
    }
}

constexpr const char* NUMERO_DOUBLE = "Num\xE9ro d'\xE9tape en double : ";

} // namespace

std::vector<std::string> ConditionsToujoursVraies(Grafcet& g)
{
    std::vector<std::string> liste;
    for (const auto& s : g.Symboles()) {
        if (s->LType() != TRANSITION)
            continue;
        std::string texte;
        s->LString(texte);
        if (ToujoursVraie(texte))
            liste.push_back(RECEPTIVITE_VRAIE + texte);
    }
    // The action blocks the action pass reads: the one beside each step.
    for (const auto& s : g.Symboles()) {
        if (s->LType() != ETAPE && s->LType() != ETAPE_INITIALE)
            continue;
        auto* bloc = dynamic_cast<Action*>(g.LSymb(TPoint(s->LX() + 14, s->LY() + 10)));
        if (!bloc)
            continue;
        std::string texte;
        bloc->LString(texte);
        // Each '{' opens a condition running to the next '}', or to the end when unclosed;
        // "{1x}A{y}" yields "1x", then, searching again past '}', "y", so only "1x" warns.
        for (std::size_t debut = texte.find('{'); debut != std::string::npos;
             debut = texte.find('{', debut + 1)) {
            const std::size_t fin = texte.find('}', debut + 1);
            const std::string condition =
                texte.substr(debut + 1, fin == std::string::npos ? std::string::npos : fin - debut - 1);
            if (ToujoursVraie(condition))
                liste.push_back(CONDITION_VRAIE + condition);
            if (fin == std::string::npos)
                break;
            debut = fin;
        }
    }
    return liste;
}

std::vector<std::string> NumerosEnDouble(const Grafcet& g)
{
    // The run, the log and the nomenclature name steps by number: two steps
    // with one number cannot be told apart there.
    std::map<short, int> vus;
    std::vector<short> ordre;
    for (const auto& s : g.Symboles()) {
        if (s->LType() != ETAPE && s->LType() != ETAPE_INITIALE)
            continue;
        // A number is recorded when its count reaches exactly 2, so it is listed once, where its
        // second step appears; the count keeps rising and the message gives the final total: steps
        // 10, 5, 10, 10 give "10 (3 étapes)".
        if (++vus[s->LNumero()] == 2)
            ordre.push_back(s->LNumero());
    }
    std::vector<std::string> liste;
    for (short n : ordre)
        liste.push_back(NUMERO_DOUBLE + std::to_string(n) + " (" + std::to_string(vus[n]) + " \xE9tapes)");
    return liste;
}

ResultatGeneration GenereProgramme(Grafcet& g, char carte, const std::string& nom, POpera& pop)
{
    using namespace textesgeneration;
    ResultatGeneration r;
    // Both are done before any pass, as every pass reads the operative part.
    g.SetPop(carte, nom.c_str());
    g.InitVI(&pop);
    bool erreur = false;
    bool recepOk = true, actionOk = true;
    // When the structure pass fails no other pass runs and the action and receptivity lines stay
    // empty.
    if (g.GGraf(r.texte)) {
        r.ligneGrafcet = GENERE;
        if (g.GRecept(r.texte, &pop)) {
            r.ligneReceptivite = GENERE;
        } else {
            r.ligneReceptivite = ERREUR_RECEPTIVITE;
            erreur = true;
            recepOk = false;
        }
        // The action pass runs whatever the receptivities gave.
        actionOk = g.GAction(r.texte, &pop);
        if (actionOk) {
            r.ligneAction = GENERE;
            g.GConf(r.texte);
            pop.EConf(r.texte);
            r.texte += "Z";
        } else {
            r.ligneAction = ERREUR_ACTION;
            erreur = true;
        }
    } else {
        r.ligneGrafcet = ERREUR_STRUCTURE;
        erreur = true;
    }
    // The line feed ends the text whatever failed; "Z" comes only after a successful action pass.
    r.texte += "\n";
    r.reussi = !erreur;
    // recepOk and actionOk stay true when the structure failed, so a structural failure gets no
    // explanation.
    Explique(g, !recepOk, !actionOk, r.explications);
    r.avertissements = ConditionsToujoursVraies(g);
    for (auto& a : NumerosEnDouble(g))
        r.avertissements.push_back(std::move(a));
    return r;
}
