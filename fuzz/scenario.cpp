// The scenario file of veldra-cli simulate and the run window: read, written
// back, read again: the same events.
#include <string>

#include "Commun.h"
#include "Scenario.h"

// A refusal must name its line and a reason: ligne starts at 0, so a reader that refuses without
// setting a line of at least 1 fails here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const std::string texte(reinterpret_cast<const char*>(donnees), taille);
    moteur::Scenario s;
    std::string erreur;
    std::size_t ligne = 0;
    if (!moteur::LitScenario(texte, s, erreur, ligne)) {
        if (erreur.empty() || ligne == 0)
            fuzz::Echec("a scenario refused without its line and reason");
        return 0;
    }
    // The round trip: the text written must parse again and give, event by event in order, the
    // same time, end, name, value and kind.
    const std::string ecrit = moteur::EcritScenario(s);
    moteur::Scenario relu;
    // erreur and ligne are reused from the first read; only success matters on this second one.
    if (!moteur::LitScenario(ecrit, relu, erreur, ligne))
        fuzz::Echec("a scenario written back cannot be read again");
    if (relu.evenements.size() != s.evenements.size())
        fuzz::Echec("a scenario written back has another number of events");
    for (std::size_t i = 0; i < s.evenements.size(); ++i) {
        const moteur::Evenement& a = s.evenements[i];
        const moteur::Evenement& b = relu.evenements[i];
        if (a.temps != b.temps || a.fin != b.fin || a.nom != b.nom || a.valeur != b.valeur || a.genre != b.genre)
            fuzz::Echec("a scenario written back reads as other events");
    }
    return 0;
}
