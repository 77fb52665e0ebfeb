/*
 * Reads subcommand arguments in one left-to-right pass: each is either positional, kept in order
 * up to a maximum, or an option matched by exact name. A flag sets its boolean; an option with a
 * value consumes the next argument, runs its check, then stores it. Each refusal prints one line
 * through RefuseArguments and ends the pass with STATUT_ILLISIBLE.
 */
#include "Options.h"

#include <iostream>

#include "Commandes.h"

int RefuseArguments(const std::string& message)
{
    std::cerr << "veldra-cli: " << message << '\n';
    return STATUT_ILLISIBLE;
}

std::string OptionInconnue(const std::string& nom) { return "option inconnue « " + nom + " »"; }

std::string ValeurManquante(const std::string& nom) { return "l'option " + nom + " attend une valeur"; }

int LitOptions(const std::vector<std::string>& args, const std::vector<Option>& options,
               std::vector<std::string>& positionnels, std::size_t maximum, const char* trop)
{
    positionnels.clear();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" is shorter than two characters, so it counts as positional.
        if (a.size() < 2 || a[0] != '-') {
            if (positionnels.size() >= maximum)
                return RefuseArguments(trop);
            positionnels.push_back(a);
            continue;
        }
        const Option* option = nullptr;
        for (const auto& o : options) {
            if (a == o.nom)
                option = &o;
        }
        if (!option)
            return RefuseArguments(OptionInconnue(a));
        if (!option->AvecValeur()) {
            if (option->drapeau)
                *option->drapeau = true;
            continue;
        }
        if (i + 1 >= args.size())
            return RefuseArguments(ValeurManquante(a));
        // The value is taken whatever it looks like, even text such as "--x".
        const std::string& v = args[++i];
        if (option->verifie) {
            const std::string refus = option->verifie(v);
            if (!refus.empty())
                return RefuseArguments(refus);
        }
        if (option->valeur)
            *option->valeur = v;
    }
    return STATUT_OK;
}
