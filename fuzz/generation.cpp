// Whole generation of a fuzzed diagram for a factory operative part (the
// input's first byte picks it; the rest is the diagram file).
#include <cstdio>

#include "Commun.h"
#include "generation/GenereProgramme.h"
#include "Grafcet.h"
#include "Parties.h"
#include "conteneurs/POpera.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    if (taille < 1)
        return 0;
    const fuzz::PartieUsine& partie = fuzz::Choisit(donnees[0]);
    Grafcet g;
    if (taille > 1) {
        FILE* f = ::fmemopen(const_cast<std::uint8_t*>(donnees + 1), taille - 1, "rb");
        if (!f)
            std::abort();
        g.LFichier(f);
        std::fclose(f);
    }
    POpera pop(partie.carte, partie.nom, fuzz::Donnees());
    const ResultatGeneration r = GenereProgramme(g, partie.carte, partie.nom, pop);
    // A program said generated is whole: its last section is closed.
    if (r.reussi && (r.texte.size() < 2 || r.texte.compare(r.texte.size() - 2, 2, "Z\n") != 0))
        fuzz::Echec("a generation said done gave an unfinished program text");
    return 0;
}
