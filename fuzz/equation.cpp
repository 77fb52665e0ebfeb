// The equation compiler (receptivities and conditions) on a factory
// operative part: first byte picks the part, the rest is the equation text
// in Windows-1252 bytes.
#include <string>

#include "Commun.h"
#include "Grafcet.h"
#include "Parties.h"
#include "elements/Elements.h"
#include "conteneurs/POpera.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    if (taille < 1)
        return 0;
    const fuzz::PartieUsine& partie = fuzz::Choisit(donnees[0]);
    const std::string equation(reinterpret_cast<const char*>(donnees + 1), taille - 1);
    Grafcet g;
    g.Place<Etape>(ETAPE_INITIALE, TPoint(100, 40))->MNumero(1);
    g.Place<Etape>(ETAPE, TPoint(100, 86))->MNumero(5);
    POpera pop(partie.carte, partie.nom, fuzz::Donnees());
    g.InitVI(&pop);
    std::string out;
    g.EEquation(out, equation, &pop);
    return 0;
}
