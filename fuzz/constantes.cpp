// The constants file (ombrix.ctt), read for the position card with a factory
// part's signals, then used by a position set-point naming a constant.
#include <string>

#include "Commun.h"
#include "Grafcet.h"
#include "elements/Elements.h"
#include "conteneurs/POpera.h"
#include "pop/FichierPop.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    static const bool copie = [] {
        // The factory parts beside the fuzzed constants.
        FILE* source = std::fopen((fuzz::Donnees() + "p_opera.lst").c_str(), "rb");
        if (!source)
            fuzz::Echec("the data directory has no p_opera.lst");
        std::string octets;
        char tampon[4096];
        for (std::size_t n; (n = std::fread(tampon, 1, sizeof tampon, source)) > 0;)
            octets.append(tampon, n);
        std::fclose(source);
        fuzz::Ecrit(fuzz::Dossier() + "p_opera.lst", reinterpret_cast<const std::uint8_t*>(octets.data()),
                    octets.size());
        return true;
    }();
    (void)copie;
    fuzz::Ecrit(fuzz::Dossier() + "ombrix.ctt", donnees, taille);
    fichierpop::Contenu contenu;
    int err = 0;
    fichierpop::Lit(fuzz::Dossier() + "p_opera.lst", contenu, err);
    for (const auto& b : contenu.blocs) {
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
