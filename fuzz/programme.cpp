// The program text read by the run engine; a program that reads is run
// through a few scans with its inputs toggled and time moving.
#include <string_view>

#include "Commun.h"
#include "Moteur.h"
#include "Programme.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
    moteur::Programme programme;
    moteur::ErreurLecture erreur;
    if (!moteur::LitProgramme(texte, programme, erreur)) {
        if (erreur.message.empty())
            fuzz::Echec("a program refused without a reason");
        return 0;
    }
    moteur::Moteur m(std::move(programme));
    m.Reinitialise();
    m.Stabilise();
    for (std::uint16_t port = 0; port < 4; ++port) {
        m.EcritEntree(port, 0xFF, true);
        m.Stabilise();
        m.Avance(static_cast<moteur::Temps>(1000 * (port + 1)));
        m.EcritEntree(port, 0x0F, false);
        m.Stabilise();
    }
    return 0;
}
