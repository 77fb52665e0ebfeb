// The constants file (ombrix.ctt), read for the position card with a factory
// part's signals, then used by a position set-point naming a constant.
#include <filesystem>
#include <string>

#include "Commun.h"
#include "Grafcet.h"
#include "elements/Elements.h"
#include "conteneurs/POpera.h"
#include "Parties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    // The factory parts beside the fuzzed constants, copied once.
    static const bool copie = std::filesystem::copy_file(fuzz::Donnees() + "p_opera.lst",
                                                         fuzz::Dossier() + "p_opera.lst",
                                                         std::filesystem::copy_options::overwrite_existing);
    (void)copie;
    fuzz::Ecrit(fuzz::Dossier() + "ombrix.ctt", donnees, taille);
    for (const auto& b : fuzz::PartiesUsine()) {
        if (b.carte != 5)
            continue;
        POpera pop(5, b.nom, fuzz::Dossier());
        for (const auto& k : pop.Constantes())
            (void)k.LValeur();
        Grafcet g;
        g.Place<Etape>(ETAPE_INITIALE, TPoint(100, 40))->MNumero(1);
        g.Place<Action>(TPoint(114, 50))->MString("P=ORIG|P=NUL|P=-2.5|");
        g.InitVI(&pop);
        std::string out;
        g.GAction(out, &pop);
    }
    return 0;
}
