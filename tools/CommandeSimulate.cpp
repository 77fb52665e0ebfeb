// simulate: generates a chart as generate does, then runs the program text in
// simulated time, driven by a scenario of input changes, and prints the
// situation each time it changes: the run window without the window, for
// scripts, marking and tests.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <sys/stat.h>

#include "Brochage.h"
#include "Commandes.h"
#include "Grafcet.h"
#include "Moteur.h"
#include "OptionsGeneration.h"
#include "Programme.h"
#include "Scenario.h"
#include "conteneurs/POpera.h"
#include "generation/GenereProgramme.h"
#include "io/EcritureSure.h"
#include "platform/Cp1252.h"

namespace {

const char* const USAGE_SIMULATE =
    "usage : veldra-cli simulate [--data DOSSIER] [--card N] [--pop NOM] [--scenario FICHIER] "
    "[--fugaces] FICHIER.gra\n";

// Exit statuses of simulate beyond the shared ones.
constexpr int STATUT_SCENARIO = 3;
constexpr int STATUT_SANS_FIN = 4;

// The scenario file's bytes; "-" is standard input.
int LitFichierScenario(const std::string& chemin, std::string& texte)
{
    if (chemin == "-") {
        texte.assign(std::istreambuf_iterator<char>(std::cin), {});
        if (std::cin.bad())
            return RefuseArguments("entrée standard : " + RaisonSysteme(EIO));
        return STATUT_OK;
    }
    struct stat st {};
    if (::stat(chemin.c_str(), &st) != 0)
        return RefuseArguments(chemin + " : " + RaisonSysteme(errno));
    if (S_ISDIR(st.st_mode))
        return RefuseArguments(chemin + " : " + RaisonSysteme(EISDIR));
    FILE* f = std::fopen(chemin.c_str(), "rb");
    if (!f)
        return RefuseArguments(chemin + " : " + RaisonSysteme(errno));
    char tampon[8192];
    std::size_t n;
    while ((n = std::fread(tampon, 1, sizeof tampon, f)) > 0)
        texte.append(tampon, n);
    const bool erreur = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (erreur)
        return RefuseArguments(chemin + " : " + RaisonSysteme(err));
    return STATUT_OK;
}

std::string Secondes(moteur::Temps ms)
{
    char tampon[32];
    std::snprintf(tampon, sizeof tampon, "%lld.%03lld", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    return tampon;
}

// An event of the scenario bound to its signal.
struct EvenementLie {
    moteur::Temps temps = 0;
    bool fin = false;
    const moteur::Signal* signal = nullptr;
    std::int32_t valeur = 0;
};

// Binds every event to an input of the operative part before anything runs,
// so that a bad line is reported before any output. False with the reason.
bool Lie(const moteur::Scenario& s, const moteur::Brochage& b, const std::string& nomPop,
         std::vector<EvenementLie>& actions, std::size_t& ligne, std::string& raison)
{
    for (const moteur::Evenement& e : s.evenements) {
        ligne = e.ligne;
        EvenementLie a;
        a.temps = e.temps;
        a.fin = e.fin;
        a.valeur = e.valeur;
        if (!e.fin) {
            std::string label;
            const moteur::Signal* sig = Utf8VersCp1252(e.nom, label) ? b.Cherche(label) : nullptr;
            if (!sig) {
                raison = "« " + e.nom + " » n'est pas un signal de la partie opérative « "
                         + Cp1252VersUtf8(nomPop) + " »";
                // Labels differ only by case more often than by anything else.
                for (const auto& autre : b.signaux) {
                    const std::string u = Cp1252VersUtf8(autre.label);
                    const bool memeLettres = u.size() == e.nom.size()
                        && std::equal(u.begin(), u.end(), e.nom.begin(), [](char x, char y) {
                               return std::tolower(static_cast<unsigned char>(x))
                                   == std::tolower(static_cast<unsigned char>(y));
                           });
                    if (memeLettres
                        && (autre.genre == moteur::Signal::Genre::EntreeLogique
                            || autre.genre == moteur::Signal::Genre::EntreeAnalogique)) {
                        raison += " (entrée « " + u + " » ? les majuscules comptent)";
                        break;
                    }
                }
                return false;
            }
            if (sig->genre == moteur::Signal::Genre::SortieLogique
                || sig->genre == moteur::Signal::Genre::SortieAnalogique) {
                raison = "« " + e.nom + " » est une sortie de la partie opérative : seules les entrées se "
                                        "changent dans un scénario";
                return false;
            }
            if (sig->genre == moteur::Signal::Genre::EntreeLogique && e.valeur != 0 && e.valeur != 1) {
                raison = "valeur " + std::to_string(e.valeur) + " pour l'entrée logique « " + e.nom
                         + " » : 0 ou 1 attendu";
                return false;
            }
            a.signal = sig;
        }
        actions.push_back(a);
    }
    return true;
}

// Prints the situation lines: the steps by their chart numbers, then the
// macro-steps, entries and exits, and the logical outputs at 1.
class Journal {
public:
    Journal(const moteur::Moteur& m, const moteur::Brochage& b, std::vector<int> numeros)
        : m(m), b(b), numeros(std::move(numeros))
    {
    }

    std::string Situation() const
    {
        std::vector<int> etapes, macros, entrees, sorties;
        const auto& places = m.LProgramme().places;
        for (const std::uint32_t i : m.Actives()) {
            if (i >= places.size())
                continue;
            const moteur::Place& p = places[i];
            switch (p.genre) {
            case moteur::Place::Genre::Etape:
                etapes.push_back(p.numero < numeros.size() ? numeros[p.numero] : p.numero);
                break;
            case moteur::Place::Genre::MacroEtape:
                macros.push_back(p.numero);
                break;
            case moteur::Place::Genre::Entree:
                entrees.push_back(p.numero);
                break;
            case moteur::Place::Genre::Sortie:
                sorties.push_back(p.numero);
                break;
            }
        }
        std::string s;
        auto ajoute = [&s](std::vector<int>& v, const char* prefixe) {
            std::sort(v.begin(), v.end());
            for (const int n : v) {
                if (!s.empty())
                    s += ',';
                s += prefixe + std::to_string(n);
            }
        };
        ajoute(etapes, "");
        ajoute(macros, "M");
        ajoute(entrees, "E");
        ajoute(sorties, "S");
        if (s.empty())
            s = "-";
        s += '\t';
        bool aucune = true;
        for (const auto& sig : b.signaux) {
            if (sig.genre != moteur::Signal::Genre::SortieLogique || b.Valeur(m, sig) == 0)
                continue;
            if (!aucune)
                s += ',';
            s += Cp1252VersUtf8(sig.label);
            aucune = false;
        }
        if (aucune)
            s += '-';
        return s;
    }

    // A stable situation: printed when it differs from the last line.
    void Stable(moteur::Temps t)
    {
        const std::string s = Situation();
        if (s != derniere)
            std::cout << Secondes(t) << '\t' << s << '\n';
        derniere = s;
    }
    // A transient situation (--fugaces): always printed.
    void Fugace(moteur::Temps t)
    {
        derniere = Situation();
        std::cout << '~' << Secondes(t) << '\t' << derniere << '\n';
    }

private:
    const moteur::Moteur& m;
    const moteur::Brochage& b;
    std::vector<int> numeros;
    std::string derniere;
};

int SansFin(const moteur::Moteur& m)
{
    std::cout.flush();
    std::cerr << "veldra-cli: à " << Secondes(m.Maintenant()) << " s : " << m.Erreur() << '\n';
    return STATUT_SANS_FIN;
}

} // namespace

int CommandeSimulate(const std::vector<std::string>& args)
{
    OptionsGeneration o;
    std::string fichierScenario;
    bool fugaces = false;
    const int lu = LitOptionsGeneration(
        args, {{"--scenario", &fichierScenario}, {"--fugaces", nullptr, &fugaces}}, o);
    if (lu != STATUT_OK)
        return lu;
    if (o.diagramme.empty()) {
        std::cerr << USAGE_SIMULATE;
        return STATUT_ILLISIBLE;
    }
    Grafcet g;
    const int pret = PrepareGeneration(o, g);
    if (pret != STATUT_OK)
        return pret;
    std::string texteScenario;
    if (!fichierScenario.empty()) {
        const int s = LitFichierScenario(fichierScenario, texteScenario);
        if (s != STATUT_OK)
            return s;
    }

    const ResultatGeneration r = Genere(o, g);
    if (!r.reussi) {
        EcritDialogueGeneration(r);
        return STATUT_ECHEC;
    }
    EcritAvertissements(r);

    moteur::Programme programme;
    moteur::ErreurLecture erreurLecture;
    if (!moteur::LitProgramme(r.texte, programme, erreurLecture)) {
        // Generation succeeded but wrote a text the engine cannot run: say
        // where, rather than run something else than what was generated.
        std::cerr << "veldra-cli: le programme généré ne peut pas être exécuté : "
                  << moteur::TexteErreur(erreurLecture) << '\n';
        return STATUT_ECHEC;
    }

    // A fresh operative part for the labels: generation changed its own.
    POpera pop(static_cast<char>(o.carte), o.nom, o.donnees);
    const moteur::Brochage brochage = moteur::BrochageDe(pop);

    const std::string nomScenario = fichierScenario == "-" ? std::string("entrée standard") : fichierScenario;
    moteur::Scenario scenario;
    std::string erreur;
    std::size_t ligne = 0;
    if (!moteur::LitScenario(texteScenario, scenario, erreur, ligne)) {
        std::cerr << "veldra-cli: " << nomScenario << " : " << erreur << '\n';
        return STATUT_SCENARIO;
    }
    std::vector<EvenementLie> actions;
    if (!Lie(scenario, brochage, o.nom, actions, ligne, erreur)) {
        std::cerr << "veldra-cli: " << nomScenario << " : ligne " << ligne << " : " << erreur << '\n';
        return STATUT_SCENARIO;
    }

    moteur::Moteur m(std::move(programme));
    m.NommeEtapes(moteur::NumerosEtapes(g));
    Journal journal(m, brochage, moteur::NumerosEtapes(g));
    if (fugaces) {
        // Every firing that leaves the situation transient, whether an input
        // change or a timer expiry caused it.
        m.SurEvolution([&journal](const moteur::Evolution& ev) {
            if (!ev.stable)
                journal.Fugace(ev.temps);
        });
    }

    m.Reinitialise();
    if (m.Stabilise() == moteur::Moteur::Resultat::SansFin)
        return SansFin(m);
    journal.Stable(0);

    // Moves to t, stopping at every timer expiry on the way so that each
    // stable situation is printed at its own millisecond.
    auto avance = [&](moteur::Temps t) {
        for (;;) {
            const moteur::Temps e = m.ProchaineEcheance();
            if (e < 0 || e > t || e <= m.Maintenant())
                break;
            if (m.Avance(e) == moteur::Moteur::Resultat::SansFin)
                return false;
            journal.Stable(m.Maintenant());
        }
        if (t > m.Maintenant() && m.Avance(t) == moteur::Moteur::Resultat::SansFin)
            return false;
        journal.Stable(m.Maintenant());
        return true;
    };

    std::size_t i = 0;
    while (i < actions.size()) {
        const moteur::Temps t = actions[i].temps;
        if (!avance(t))
            return SansFin(m);
        if (actions[i].fin)
            break;
        // Events of the same time are applied together, then the chart evolves.
        for (; i < actions.size() && actions[i].temps == t && !actions[i].fin; ++i)
            brochage.Ecrit(m, *actions[i].signal, actions[i].valeur);
        if (m.Stabilise() == moteur::Moteur::Resultat::SansFin)
            return SansFin(m);
        journal.Stable(m.Maintenant());
    }
    std::cout.flush();
    return STATUT_OK;
}
