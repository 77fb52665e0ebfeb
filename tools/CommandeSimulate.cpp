// simulate: generates a chart as generate does, then runs the program text in
// simulated time, driven by a scenario of input changes, and prints the
// situation each time it changes: the run window without the window, for
// scripts, marking and tests.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sys/stat.h>

#include "Brochage.h"
#include "machines/Couplage.h"
#include "machines/Machine.h"
#include "platform/Reglages.h"
#include "Commandes.h"
#include "Grafcet.h"
#include "Memoires.h"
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
    "[--fugaces] [--entrees] [--transitions] [--memoires] [--duree-max SECONDES] [--lignes-max N] "
    "[--machine [MACHINE.txt]] FICHIER.gra\n";

const char* const AIDE_SIMULATE =
    "\n"
    "Génère le grafcet comme generate, puis l'exécute en temps simulé, piloté par un scénario\n"
    "de changements d'entrées, et écrit une ligne « TEMPS<tab>ÉTAPES<tab>SORTIES » à chaque\n"
    "changement de la situation stable.\n"
    "\n"
    "  --data DOSSIER      dossier de données (p_opera.lst) ; par défaut celui des réglages\n"
    "  --card N            carte de commande ; --pop NOM : partie opérative\n"
    "  --scenario FICHIER  lignes « TEMPS NOM=VALEUR », « TEMPS force NOM=VALEUR »,\n"
    "                      « TEMPS libere NOM », « TEMPS fin » ; « - » : l'entrée standard\n"
    "  --fugaces           une ligne « ~TEMPS » pour chaque situation transitoire traversée\n"
    "  --entrees           une ligne « TEMPS<tab>entrée NOM=VALEUR » pour chaque entrée que\n"
    "                      le scénario change\n"
    "  --transitions       une colonne de plus : les transitions franchies pour atteindre la\n"
    "                      situation, nommées par leurs étapes (« T 1→2, T 2→3 » ; « - » si\n"
    "                      aucune)\n"
    "  --memoires          une colonne de plus : les octets, mots et bits de mémoire qui ont\n"
    "                      changé, en hexadécimal comme les lit une réceptivité\n"
    "                      (« m1=3 w2=012C b10=1 » ; « - » si aucun)\n"
    "  --machine [FICHIER] la machine de la partie opérative (ou celle du fichier) donne les\n"
    "                      capteurs\n"
    "  --duree-max SECONDES  la simulation s'arrête là, avec le statut 7 (par défaut 86400 : 24 h)\n"
    "  --lignes-max N      la trace s'arrête à N lignes, avec le statut 7 (par défaut 10000000)\n"
    "  -h, --help          cette aide\n"
    "\n"
    "Statut : 0 exécuté jusqu'au bout, 1 génération en échec, 2 arguments ou fichiers\n"
    "inutilisables, 3 ligne de scénario inutilisable, 4 évolution sans fin, 5 machine\n"
    "inutilisable, 6 sortie impossible à écrire, 7 durée ou nombre de lignes maximal atteint.\n";

// Exit statuses of simulate beyond the shared ones.
constexpr int STATUT_SCENARIO = 3;
constexpr int STATUT_SANS_FIN = 4;
constexpr int STATUT_MACHINE = 5;
constexpr int STATUT_BORNE = 7;

// The bounds of a run, far beyond any class's: a day of simulated time, ten
// million lines.
constexpr moteur::Temps DUREE_MAX = 24 * 3600 * 1000;
constexpr std::uint64_t LIGNES_MAX = 10'000'000;
// A run with a machine goes by stretches of this much simulated time, so
// that its bounds are checked as it goes.
constexpr moteur::Temps TRONCON = 60'000;

// The scenario file's bytes; "-" is standard input. Only a regular file (or
// standard input), and never more than moteur::TAILLE_MAX_SCENARIO.
int LitFichierScenario(const std::string& chemin, std::string& texte)
{
    auto litBorne = [&texte](FILE* f) {
        char tampon[8192];
        std::size_t n;
        while ((n = std::fread(tampon, 1, sizeof tampon, f)) > 0) {
            texte.append(tampon, n);
            if (texte.size() > moteur::TAILLE_MAX_SCENARIO)
                return false;
        }
        return true;
    };
    if (chemin == "-") {
        if (!litBorne(stdin))
            return RefuseArguments(std::string("entrée standard : ") + moteur::SCENARIO_TROP_GRAND);
        if (std::ferror(stdin))
            return RefuseArguments("entrée standard : " + RaisonSysteme(EIO));
        return STATUT_OK;
    }
    struct stat st {};
    if (::stat(chemin.c_str(), &st) != 0)
        return RefuseArguments(chemin + " : " + RaisonSysteme(errno));
    if (S_ISDIR(st.st_mode))
        return RefuseArguments(chemin + " : " + RaisonSysteme(EISDIR));
    if (!S_ISREG(st.st_mode))
        return RefuseArguments(chemin + " : ce n'est pas un fichier ordinaire");
    if (static_cast<std::uintmax_t>(st.st_size) > moteur::TAILLE_MAX_SCENARIO)
        return RefuseArguments(chemin + " : " + moteur::SCENARIO_TROP_GRAND);
    FILE* f = std::fopen(chemin.c_str(), "rb");
    if (!f)
        return RefuseArguments(chemin + " : " + RaisonSysteme(errno));
    const bool borne = litBorne(f);
    const bool erreur = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (!borne)
        return RefuseArguments(chemin + " : " + moteur::SCENARIO_TROP_GRAND);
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
    moteur::Evenement::Genre genre = moteur::Evenement::Genre::Valeur;
    const moteur::Signal* signal = nullptr;
    std::int32_t valeur = 0;
};

// Binds every event to an input of the operative part before anything runs,
// so that a bad line is reported before any output. False with the reason.
bool Lie(const moteur::Scenario& s, const moteur::Brochage& b, const std::string& nomPop,
         moteur::Machine* machine, std::vector<EvenementLie>& actions, std::size_t& ligne, std::string& raison)
{
    for (const moteur::Evenement& e : s.evenements) {
        ligne = e.ligne;
        EvenementLie a;
        a.temps = e.temps;
        a.fin = e.fin;
        a.genre = e.genre;
        a.valeur = e.valeur;
        if (!e.fin && e.genre != moteur::Evenement::Genre::Valeur && !machine) {
            raison = std::string("« ") + (e.genre == moteur::Evenement::Genre::Force ? "force" : "libere")
                     + " » agit sur un capteur d'une machine : il faut l'option --machine";
            return false;
        }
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
            if (machine && e.genre == moteur::Evenement::Genre::Valeur) {
                const moteur::Machine::Liaison l = machine->SignalDe(sig->label);
                if (l.signal && l.signal->role == moteur::Role::Capteur) {
                    raison = "« " + e.nom + " » est un capteur de la machine (pièce « " + l.piece->Nom()
                             + " ») : sa valeur vient de la machine ; « force " + e.nom
                             + "=VALEUR » la force";
                    return false;
                }
            }
            if (e.genre != moteur::Evenement::Genre::Libere && sig->genre == moteur::Signal::Genre::EntreeLogique
                && e.valeur != 0 && e.valeur != 1) {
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

// What the trace adds to the default lines (each an option).
struct Colonnes {
    bool entrees = false;     // a line for each input the scenario changes
    bool transitions = false; // the transitions fired to reach each situation
    bool memoires = false;    // the memories that changed
};

// Prints the situation lines: the steps by their chart numbers, then the
// macro-steps, entries and exits, and the logical outputs at 1; then the
// columns asked for.
class Journal {
public:
    Journal(const moteur::Moteur& m, const moteur::Brochage& b, std::vector<int> numeros, Colonnes c,
            std::uint64_t lignesMax)
        : m(m), b(b), numeros(std::move(numeros)), colonnes(c), lignesMax(lignesMax)
    {
        if (colonnes.memoires) {
            cases = moteur::CasesMemoire(m.LProgramme());
            // Bytes, words, then bits, as a teacher reads them.
            std::stable_sort(cases.begin(), cases.end(), [](const moteur::CaseMemoire& x, const moteur::CaseMemoire& y) {
                auto ordre = [](moteur::CaseMemoire::Genre g) {
                    return g == moteur::CaseMemoire::Genre::Octet ? 0 : g == moteur::CaseMemoire::Genre::Mot ? 1 : 2;
                };
                return ordre(x.genre) < ordre(y.genre);
            });
            vues.assign(cases.size(), 0); // the run starts with every memory at 0
        }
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

    // Every evolution, transient or not: its transitions go to the next line.
    void Evolution(const moteur::Evolution& ev)
    {
        if (colonnes.transitions)
            franchies.insert(franchies.end(), ev.franchies.begin(), ev.franchies.end());
    }

    // Nothing printed yet: the start-up situation is still to come.
    bool Vierge() const { return derniere.empty(); }

    // A stable situation: printed when it differs from the last line (or,
    // with the memories' column, when a memory changed).
    void Stable(moteur::Temps t)
    {
        const std::string s = Situation();
        const std::string memo = Memoires(false);
        if (s != derniere || (colonnes.memoires && memo != "-"))
            Ecrit(Secondes(t), s);
        derniere = s;
        franchies.clear();
    }
    // A transient situation (--fugaces): always printed.
    void Fugace(moteur::Temps t)
    {
        derniere = Situation();
        Ecrit('~' + Secondes(t), derniere);
    }
    // An input the scenario changes (--entrees), before the situation it
    // leads to.
    void Entree(moteur::Temps t, const std::string& label, std::int32_t valeur)
    {
        if (colonnes.entrees)
            Ligne(Secondes(t) + "\tentrée " + Cp1252VersUtf8(label) + '=' + std::to_string(valeur));
    }

    // Every line of the trace goes here: past the bound on lines, nothing
    // more is written and Plein() tells the run to stop.
    void Ligne(const std::string& ligne)
    {
        if (++lignes > lignesMax) {
            plein = true;
            return;
        }
        std::cout << ligne << '\n';
    }
    bool Plein() const { return plein; }

private:
    void Ecrit(const std::string& temps, const std::string& situation)
    {
        std::string ligne = temps + '\t' + situation;
        if (colonnes.transitions) {
            ligne += '\t';
            if (franchies.empty())
                ligne += '-';
            for (std::size_t i = 0; i < franchies.size(); ++i)
                ligne += (i ? ", " : "") + m.NomTransition(franchies[i]);
            franchies.clear();
        }
        if (colonnes.memoires)
            ligne += '\t' + Memoires(true);
        Ligne(ligne);
    }

    // "m1=3 w2=012C b10=1": the memories that changed since the last line,
    // in hexadecimal as a receptivity reads them; "-" when none did.
    std::string Memoires(bool retiens)
    {
        std::string s;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const std::int32_t v = cases[i].Valeur(m);
            if (v == vues[i])
                continue;
            char valeur[16];
            const bool mot = cases[i].genre == moteur::CaseMemoire::Genre::Mot;
            std::snprintf(valeur, sizeof valeur, mot ? "%04X" : "%X", static_cast<unsigned>(v));
            s += (s.empty() ? "" : " ") + cases[i].Nom() + '=' + valeur;
            if (retiens)
                vues[i] = v;
        }
        return s.empty() ? "-" : s;
    }

    const moteur::Moteur& m;
    const moteur::Brochage& b;
    std::vector<int> numeros;
    Colonnes colonnes;
    std::string derniere;
    std::vector<std::uint32_t> franchies;
    std::vector<moteur::CaseMemoire> cases;
    std::vector<std::int32_t> vues;
    std::uint64_t lignesMax;
    std::uint64_t lignes = 0;
    bool plein = false;
};

// A run stopped at one of its bounds: said, with the option that moves it.
int Borne(const moteur::Moteur& m, const Journal& journal, moteur::Temps dureeMax, std::uint64_t lignesMax)
{
    std::cout.flush();
    std::cerr << "veldra-cli: à " << Secondes(m.Maintenant()) << " s : ";
    if (journal.Plein())
        std::cerr << "la trace atteint " << lignesMax << " lignes, le nombre maximal ; la simulation s'arrête là "
                  << "(--lignes-max N le change)\n";
    else
        std::cerr << "la simulation atteint sa durée maximale (" << Secondes(dureeMax)
                  << " s) et s'arrête là (--duree-max SECONDES la change)\n";
    return STATUT_BORNE;
}

int SansFin(const moteur::Moteur& m)
{
    std::cout.flush();
    std::cerr << "veldra-cli: à " << Secondes(m.Maintenant()) << " s : " << m.Erreur() << '\n';
    return STATUT_SANS_FIN;
}

// "--machine" alone runs the machine found by the operative part's name;
// "--machine FILE" (or "--machine=FILE") the machine of that file. FILE is
// taken when a diagram still follows it, so that "--machine chart.gra"
// keeps naming the chart. Returns the other arguments.
std::vector<std::string> OptionMachine(const std::vector<std::string>& args, bool& avec, std::string& fichier)
{
    static const char* const avecValeur[] = {"--data", "--card", "--pop", "--scenario", "--duree-max", "--lignes-max"};
    auto prendValeur = [](const std::string& a) {
        for (const char* v : avecValeur)
            if (a == v)
                return true;
        return false;
    };
    std::vector<std::string> restants;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--machine=", 0) == 0) {
            avec = true;
            fichier = a.substr(10);
            continue;
        }
        if (a != "--machine") {
            restants.push_back(a);
            if (prendValeur(a) && i + 1 < args.size())
                restants.push_back(args[++i]);
            continue;
        }
        avec = true;
        if (i + 1 >= args.size() || args[i + 1].empty() || (args[i + 1][0] == '-' && args[i + 1] != "-"))
            continue;
        // Is there a positional argument after the next one?
        bool suivant = false;
        for (std::size_t k = i + 2; k < args.size(); ++k) {
            if (prendValeur(args[k])) {
                ++k;
                continue;
            }
            if (args[k] == "-" || args[k].empty() || args[k][0] != '-')
                suivant = true;
        }
        if (suivant)
            fichier = args[++i];
    }
    return restants;
}

// Finds and reads the machine. STATUT_OK, or STATUT_MACHINE after one line.
int ChargeMachine(const OptionsGeneration& o, const moteur::Brochage& brochage, std::string fichier,
                  std::unique_ptr<moteur::Machine>& machine)
{
    const std::string nomPop = Cp1252VersUtf8(o.nom);
    if (fichier.empty()) {
        fichier = moteur::CheminMachine(o.nom, {o.donnees, Reglages::DonneesFournies()});
        if (fichier.empty()) {
            std::cerr << "veldra-cli: aucune machine n'anime la partie opérative « " << nomPop
                      << " » (cherchée dans les dossiers « machines » des données) ; --machine FICHIER en désigne une\n";
            return STATUT_MACHINE;
        }
    }
    std::string texte;
    std::string raison;
    if (!moteur::LitFichierMachine(fichier, texte, &raison)) {
        std::cerr << "veldra-cli: " << fichier << " : " << raison << '\n';
        return STATUT_MACHINE;
    }
    // Another part's machine is named as such, before its labels fail.
    std::string partie;
    const std::string decrite = moteur::PartieDecrite(texte);
    if (!decrite.empty() && Utf8VersCp1252(decrite, partie) && partie != o.nom) {
        std::cerr << "veldra-cli: " << fichier << " : cette machine anime la partie opérative « " << decrite
                  << " », pas « " << nomPop << " »\n";
        return STATUT_MACHINE;
    }
    moteur::ErreurMachine erreur;
    machine = moteur::Machine::Lit(texte, brochage, erreur);
    if (!machine) {
        std::cerr << "veldra-cli: " << fichier << " : " << erreur.Texte() << '\n';
        return STATUT_MACHINE;
    }
    if (machine->PartieOctets() != o.nom) {
        std::cerr << "veldra-cli: " << fichier << " : cette machine anime la partie opérative « " << machine->Partie()
                  << " », pas « " << nomPop << " »\n";
        return STATUT_MACHINE;
    }
    return STATUT_OK;
}

// The run with a machine: the scenario holds what a person does and the
// forcing; the machine gives the sensors. Sensor changes, forcing and faults
// get their own lines between the situations:
//   TIME  capteur NAME=VALUE   (forcé: "capteur NAME=VALUE forcé")
//   TIME  force NAME=VALUE / libere NAME
//   TIME  défaut PART : message / fin de défaut PART
int SimuleAvecMachine(moteur::Moteur& m, std::unique_ptr<moteur::Machine> machine, const moteur::Brochage& brochage,
                      const std::vector<EvenementLie>& actions, Journal& journal, moteur::Temps dureeMax,
                      std::uint64_t lignesMax)
{
    auto ligne = [&journal](const moteur::EvenementMachine& e) {
        using G = moteur::EvenementMachine::Genre;
        const std::string nom = Cp1252VersUtf8(e.label);
        const std::string t = Secondes(e.temps) + '\t';
        switch (e.genre) {
        case G::Capteur:
            journal.Ligne(t + "capteur " + nom + '=' + std::to_string(e.valeur) + (e.force ? " forcé" : ""));
            break;
        case G::Force:
            journal.Ligne(t + "force " + nom + '=' + std::to_string(e.valeur));
            break;
        case G::Libere:
            journal.Ligne(t + "libere " + nom);
            break;
        case G::Defaut:
            journal.Ligne(t + "défaut " + e.piece + " : " + e.message);
            break;
        case G::FinDefaut:
            journal.Ligne(t + "fin de défaut " + e.piece);
            break;
        case G::Appui:
            journal.Entree(e.temps, e.label, e.valeur); // the scenario's own line, with --entrees
            break;
        }
    };
    // The start state: the sensors as the machine starts, then the situation.
    moteur::Couplage c(m, std::move(machine), brochage, ligne);
    if (!m.Erreur().empty())
        return SansFin(m);
    journal.Stable(0);
    c.SurInstant([&journal](moteur::Temps t) { journal.Stable(t); });

    // To t by stretches, the bounds checked after each: Avance, or Approche
    // when the events of t follow. STATUT_OK, or the run's end status.
    auto va = [&](moteur::Temps t, bool approche) -> int {
        const moteur::Temps but = std::min(t, dureeMax);
        for (;;) {
            const bool dernier = c.Maintenant() + TRONCON >= but;
            const moteur::Temps etape = dernier ? but : c.Maintenant() + TRONCON;
            const auto r = dernier && approche && but == t ? c.Approche(etape) : c.Avance(etape);
            if (r == moteur::Moteur::Resultat::SansFin || !m.Erreur().empty())
                return SansFin(m);
            if (journal.Plein())
                return Borne(m, journal, dureeMax, lignesMax);
            if (!std::cout)
                return STATUT_SORTIE_SIMULATE; // said by the caller
            if (dernier)
                break;
        }
        return t > dureeMax ? Borne(m, journal, dureeMax, lignesMax) : STATUT_OK;
    };

    std::size_t i = 0;
    while (i < actions.size()) {
        const moteur::Temps t = actions[i].temps;
        if (actions[i].fin) {
            if (const int statut = va(t, false); statut != STATUT_OK)
                return statut;
            break;
        }
        // The sensors of t are written, then what the person does at t; the
        // chart evolves once on both, with the timers of t.
        if (const int statut = va(t, true); statut != STATUT_OK)
            return statut;
        c.DebutLot();
        for (; i < actions.size() && actions[i].temps == t && !actions[i].fin; ++i) {
            const EvenementLie& a = actions[i];
            std::string raison;
            using G = moteur::Evenement::Genre;
            if (a.genre == G::Force)
                c.Force(a.signal->label, a.valeur, &raison);
            else if (a.genre == G::Libere)
                c.Libere(a.signal->label, &raison); // releasing what is not forced changes nothing
            else
                c.Appuie(a.signal->label, a.valeur, &raison);
        }
        if (c.FinLot() == moteur::Moteur::Resultat::SansFin || !m.Erreur().empty())
            return SansFin(m);
        if (journal.Plein())
            return Borne(m, journal, dureeMax, lignesMax);
        if (!std::cout)
            return STATUT_SORTIE_SIMULATE; // said by the caller; the run goes no further
    }
    std::cout.flush();
    return STATUT_OK;
}

} // namespace

int CommandeSimulate(const std::vector<std::string>& args)
{
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::cout << USAGE_SIMULATE << AIDE_SIMULATE;
            return STATUT_OK;
        }
    }
    OptionsGeneration o;
    std::string fichierScenario;
    bool fugaces = false;
    Colonnes colonnes;
    moteur::Temps dureeMax = DUREE_MAX;
    std::uint64_t lignesMax = LIGNES_MAX;
    bool avecMachine = false;
    std::string fichierMachine;
    const std::vector<std::string> restants = OptionMachine(args, avecMachine, fichierMachine);
    const int lu = LitOptionsGeneration(restants,
                                        {{"--scenario", &fichierScenario},
                                         {"--fugaces", nullptr, &fugaces},
                                         {"--entrees", nullptr, &colonnes.entrees},
                                         {"--transitions", nullptr, &colonnes.transitions},
                                         {"--memoires", nullptr, &colonnes.memoires},
                                         {"--duree-max", nullptr, nullptr,
                                          [&dureeMax](const std::string& v) {
                                              moteur::Temps t = 0;
                                              std::string raison;
                                              if (!moteur::LitTemps(v, t, raison) || t <= 0)
                                                  return "durée maximale invalide « " + v
                                                         + " » (des secondes, trois décimales au plus)";
                                              dureeMax = t;
                                              return std::string();
                                          }},
                                         {"--lignes-max", nullptr, nullptr,
                                          [&lignesMax](const std::string& v) {
                                              char* fin = nullptr;
                                              errno = 0;
                                              const unsigned long long n = std::strtoull(v.c_str(), &fin, 10);
                                              if (v.empty() || v[0] == '-' || *fin != '\0' || errno != 0 || n == 0)
                                                  return "nombre de lignes invalide « " + v + " »";
                                              lignesMax = n;
                                              return std::string();
                                          }}},
                                        o);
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
    std::unique_ptr<moteur::Machine> machine;
    if (avecMachine) {
        const int statut = ChargeMachine(o, brochage, fichierMachine, machine);
        if (statut != STATUT_OK)
            return statut;
    }
    std::vector<EvenementLie> actions;
    if (!Lie(scenario, brochage, o.nom, machine.get(), actions, ligne, erreur)) {
        std::cerr << "veldra-cli: " << nomScenario << " : ligne " << ligne << " : " << erreur << '\n';
        return STATUT_SCENARIO;
    }

    moteur::Moteur m(std::move(programme));
    m.NommeEtapes(moteur::NumerosEtapes(g));
    Journal journal(m, brochage, moteur::NumerosEtapes(g), colonnes, lignesMax);
    m.SurEvolution([&journal, fugaces](const moteur::Evolution& ev) {
        journal.Evolution(ev);
        // Every firing that leaves the situation transient, whether an input
        // change or a timer expiry caused it.
        if (fugaces && !ev.stable)
            journal.Fugace(ev.temps);
    });
    if (fugaces) {
        // A start-up situation that something fires at once is transient too.
        m.AvantEvolution([&journal, &m] {
            if (journal.Vierge())
                journal.Fugace(m.Maintenant());
        });
    }

    m.Reinitialise();
    if (machine)
        return SimuleAvecMachine(m, std::move(machine), brochage, actions, journal, dureeMax, lignesMax);
    if (m.Stabilise() == moteur::Moteur::Resultat::SansFin)
        return SansFin(m);
    journal.Stable(0);

    // Moves to t: every timer that runs out before t evolves the chart at
    // its own millisecond, and each stable situation is printed there; at t
    // the chart waits for the events of t.
    // Moves to t (to the bound on time, if t lies beyond): every timer
    // that runs out before it evolves the chart at its own millisecond, and
    // each stable situation is printed there; at t the chart waits for the
    // events of t. STATUT_OK, or the run's end status.
    auto approche = [&](moteur::Temps t) -> int {
        const moteur::Temps but = std::min(t, dureeMax);
        for (;;) {
            const moteur::Temps e = m.ProchaineEcheance();
            if (e < 0 || e >= but || e <= m.Maintenant())
                break;
            if (m.Avance(e) == moteur::Moteur::Resultat::SansFin)
                return SansFin(m);
            journal.Stable(m.Maintenant());
            if (journal.Plein())
                return Borne(m, journal, dureeMax, lignesMax);
            if (!std::cout)
                return STATUT_SORTIE_SIMULATE; // said by the caller
        }
        if (t <= dureeMax)
            return m.Approche(t) == moteur::Moteur::Resultat::SansFin ? SansFin(m) : STATUT_OK;
        // The bound is an instant of the run like any other.
        if (m.Avance(but) == moteur::Moteur::Resultat::SansFin)
            return SansFin(m);
        journal.Stable(m.Maintenant());
        return Borne(m, journal, dureeMax, lignesMax);
    };

    std::size_t i = 0;
    while (i < actions.size()) {
        const moteur::Temps t = actions[i].temps;
        if (const int statut = approche(t); statut != STATUT_OK)
            return statut;
        if (actions[i].fin) {
            if (!m.Stable() && m.Stabilise() == moteur::Moteur::Resultat::SansFin)
                return SansFin(m);
            journal.Stable(m.Maintenant());
            break;
        }
        // The events of the same time are applied together, with the timers
        // that run out at that time, then the chart evolves.
        for (; i < actions.size() && actions[i].temps == t && !actions[i].fin; ++i) {
            const EvenementLie& a = actions[i];
            journal.Entree(t, a.signal->label, a.valeur);
            brochage.Ecrit(m, *a.signal, a.valeur);
        }
        if (m.Stabilise() == moteur::Moteur::Resultat::SansFin)
            return SansFin(m);
        journal.Stable(m.Maintenant());
        if (journal.Plein())
            return Borne(m, journal, dureeMax, lignesMax);
        if (!std::cout)
            return STATUT_SORTIE_SIMULATE; // said by the caller; the run goes no further
    }
    std::cout.flush();
    return STATUT_OK;
}
