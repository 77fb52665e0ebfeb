// dump: one line per element, in list order, tab-separated.
#include <cstdio>
#include <iostream>
#include <string>

#include "Commandes.h"
#include "Grafcet.h"
#include "Options.h"
#include "elements/SGrafcet.h"

namespace {

// Keeps each element on one line and its fields split by tabs. Backslash is doubled, tab and
// newline become \t and \n, and any other control byte or byte from 0x7F up becomes \x and two hex
// digits, so 0xE9 gives "\xE9". Five chars hold the four-char escape and its terminator.
std::string Echappe(const std::string& texte)
{
    std::string sortie;
    for (unsigned char c : texte) {
        if (c == '\\') {
            sortie += "\\\\";
        } else if (c == '\t') {
            sortie += "\\t";
        } else if (c == '\n') {
            sortie += "\\n";
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            sortie += hex;
        } else {
            sortie += static_cast<char>(c);
        }
    }
    return sortie;
}

bool AUnNumero(short type)
{
    return type == ETAPE_INITIALE || type == ETAPE || type == MACRO || type == MACRO_E
           || type == MACRO_F;
}

bool AUnTexte(short type) { return type == TRANSITION || type == COMMENTAIRE || type == ACTION; }

// This relies on the bar type codes from DIV_OU to CONV_ET being consecutive.
bool EstBarre(short type) { return type >= DIV_OU && type <= CONV_ET; }

} // namespace

int CommandeDump(const std::vector<std::string>& args)
{
    std::vector<std::string> fichiers;
    const int lu = LitOptions(args, {}, fichiers);
    if (lu != STATUT_OK)
        return lu;
    if (fichiers.size() != 1) {
        std::cerr << "usage : veldra-cli dump FICHIER.gra\n";
        return STATUT_USAGE;
    }
    Grafcet g;
    const int statut = LitDiagramme(fichiers[0], g);
    if (statut == STATUT_ILLISIBLE)
        return statut;

    // The first column is the element's position in Symboles order, counted from 0.
    int index = 0;
    for (const auto& s : g.Symboles()) {
        const short type = s->LType();
        const TRect& r = s->LRect();
        std::cout << index++ << '\t' << type << '\t' << s->LX() << '\t' << s->LY() << '\t'
                  << r.left << '\t' << r.top << '\t' << r.right << '\t' << r.bottom << '\t';
        // Each of the last three columns is '-' when it does not apply to the type: the link count
        // for bars, the number for steps and macro-steps, the escaped text for transitions,
        // comments and actions.
        if (EstBarre(type))
            std::cout << s->LNbLiaison();
        else
            std::cout << '-';
        std::cout << '\t';
        if (AUnNumero(type))
            std::cout << s->LNumero();
        else
            std::cout << '-';
        std::cout << '\t';
        if (AUnTexte(type)) {
            std::string texte;
            s->LString(texte);
            std::cout << Echappe(texte);
        } else {
            std::cout << '-';
        }
        std::cout << '\n';
    }
    // Standard output is flushed before the incomplete note goes to standard error, and an
    // incomplete diagram is still dumped as far as it was read.
    std::cout.flush();
    if (statut == STATUT_INCOMPLET)
        std::cerr << "incomplete\n";
    return statut;
}
