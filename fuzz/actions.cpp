// The action-list walk: a step's action block holding the fuzzed text,
// compiled for a factory operative part (first byte picks it).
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
    const std::string texte(reinterpret_cast<const char*>(donnees + 1), taille - 1);
    Grafcet g;
    g.Place<Etape>(ETAPE_INITIALE, TPoint(100, 40))->MNumero(1);
    g.Place<Action>(TPoint(114, 50))->MString(texte);
    POpera pop(partie.carte, partie.nom, fuzz::Donnees());
    g.InitVI(&pop);
    std::string out;
    g.GAction(out, &pop);
    return 0;
}
