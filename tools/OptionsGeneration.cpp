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
#include "pop/FichierPop.h"

int RefuseArguments(const std::string& message)
{
    std::cerr << "veldra-cli: " << message << '\n';
    return STATUT_ILLISIBLE;
}

int LitOptionsGeneration(const std::vector<std::string>& args, const std::vector<OptionPropre>& propres,
                         OptionsGeneration& o)
{
    const Reglages reglages;
    o.donnees = reglages.RepertoireDonnees();
    o.carte = static_cast<unsigned char>(reglages.Carte());
    o.nom = reglages.NomPop();
    o.diagramme.clear();

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const OptionPropre* propre = nullptr;
        for (const auto& p : propres)
            if (a == p.nom)
                propre = &p;
        if (propre && !propre->valeur) {
            if (propre->drapeau)
                *propre->drapeau = true;
            continue;
        }
        const bool avecValeur = propre || a == "--data" || a == "--card" || a == "--pop";
        if (avecValeur) {
            if (i + 1 >= args.size())
                return RefuseArguments("l'option " + a + " attend une valeur");
            const std::string& v = args[++i];
            if (propre) {
                *propre->valeur = v;
            } else if (a == "--data") {
                o.donnees = v;
                if (!o.donnees.empty() && o.donnees.back() != '/')
                    o.donnees += '/';
            } else if (a == "--card") {
                char* fin = nullptr;
                const long n = std::strtol(v.c_str(), &fin, 10);
                if (v.empty() || *fin != '\0' || n < 0 || n > 255)
                    return RefuseArguments("numéro de carte invalide « " + v + " » (0 à 255)");
                o.carte = static_cast<int>(n);
            } else {
                // The command line is UTF-8; the operative-part file and
                // the library hold names in the single-byte code page.
                if (!Utf8VersCp1252(v, o.nom))
                    return RefuseArguments("nom de partie opérative « " + v
                                           + " » : caractère impossible dans un nom de partie opérative");
            }
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return RefuseArguments("option inconnue « " + a + " »");
        } else if (o.diagramme.empty()) {
            o.diagramme = a;
        } else {
            return RefuseArguments("un seul diagramme à la fois");
        }
    }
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
    const std::string fichierPop = o.donnees + "p_opera.lst";
    fichierpop::Contenu contenu;
    int err = 0;
    if (!fichierpop::Lit(fichierPop, contenu, err))
        return RefuseArguments(fichierPop + " : " + RaisonSysteme(err));
    bool trouve = false;
    for (const auto& b : contenu.blocs)
        trouve = trouve || (b.carte == o.carte && b.nom == o.nom);
    if (!trouve)
        return RefuseArguments("partie opérative « " + Cp1252VersUtf8(o.nom) + " » introuvable pour la carte "
                               + std::to_string(o.carte) + " dans " + fichierPop);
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
