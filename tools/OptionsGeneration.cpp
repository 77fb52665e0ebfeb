// The options and checks of the generation, shared by generate and simulate
// so that both accept the same arguments and refuse them the same way.
#include "OptionsGeneration.h"

#include <cstdlib>
#include <iostream>

#include "Commandes.h"
#include "Grafcet.h"
#include "conteneurs/POpera.h"
#include "io/EcritureSure.h"
#include "platform/Cp1252.h"
#include "platform/Reglages.h"
#include "pop/Cible.h"

int LitOptionsGeneration(const std::vector<std::string>& args, std::vector<Option> propres,
                         OptionsGeneration& o)
{
    const Reglages reglages;
    o.donnees = reglages.RepertoireDonnees();
    o.carte = static_cast<unsigned char>(reglages.Carte());
    o.nom = reglages.NomPop();
    o.diagramme.clear();

    propres.push_back({"--data", nullptr, nullptr, [&o](const std::string& v) {
                           o.donnees = v;
                           if (!o.donnees.empty() && o.donnees.back() != '/')
                               o.donnees += '/';
                           return std::string();
                       }});
    propres.push_back({"--card", nullptr, nullptr, [&o](const std::string& v) {
                           char* fin = nullptr;
                           const long n = std::strtol(v.c_str(), &fin, 10);
                           if (v.empty() || *fin != '\0' || n < 0 || n > 255)
                               return "numéro de carte invalide « " + v + " » (0 à 255)";
                           o.carte = static_cast<int>(n);
                           return std::string();
                       }});
    propres.push_back({"--pop", nullptr, nullptr, [&o](const std::string& v) {
                           // The command line is UTF-8; the operative-part file and
                           // the library hold names in the single-byte code page.
                           if (!Utf8VersCp1252(v, o.nom))
                               return "nom de partie opérative « " + v
                                      + " » : caractère impossible dans un nom de partie opérative";
                           return std::string();
                       }});
    std::vector<std::string> diagrammes;
    const int lu = LitOptions(args, propres, diagrammes, 1);
    if (lu != STATUT_OK)
        return lu;
    if (!diagrammes.empty())
        o.diagramme = diagrammes.front();
    return STATUT_OK;
}

int PrepareGeneration(const OptionsGeneration& o, Grafcet& g)
{
    if (o.nom.size() > 19)
        return RefuseArguments("nom de partie opérative trop long « " + Cp1252VersUtf8(o.nom)
                               + " » (19 caractères au plus)");

    const int lu = LitDiagramme(o.diagramme, g);
    if (lu == STATUT_ILLISIBLE)
        return lu;
    if (lu == STATUT_INCOMPLET)
        return RefuseArguments(o.diagramme + " : fichier incomplet");

    // The operative-part file must be readable and hold the part asked for.
    const VerificationCible v = VerifieCible(o.donnees, o.carte, o.nom);
    if (!v.trouvee)
        return RefuseArguments(v.raison);
    return STATUT_OK;
}

ResultatGeneration Genere(const OptionsGeneration& o, Grafcet& g)
{
    POpera pop(static_cast<char>(o.carte), o.nom, o.donnees);
    return GenereProgramme(g, static_cast<char>(o.carte), o.nom, pop);
}

void EcritAvertissements(const ResultatGeneration& r)
{
    // Each said with its place.
    for (const auto& e : r.entrees) {
        if (e.avertissement)
            std::cerr << Cp1252VersUtf8(e.texte) << '\n';
    }
}

void EcritDialogueGeneration(const ResultatGeneration& r)
{
    using namespace textesgeneration;
    std::cerr << LIBELLE_GRAFCET << ' ' << r.ligneGrafcet << '\n'
              << LIBELLE_ACTION << ' ' << r.ligneAction << '\n'
              << LIBELLE_RECEPTIVITE << ' ' << r.ligneReceptivite << '\n';
    // What the dialog lists, each fault with its kind and place, then the
    // warnings. Code-page bytes inside the library; the terminal reads UTF-8.
    for (const auto& e : r.entrees)
        std::cerr << Cp1252VersUtf8(e.texte) << '\n';
}
