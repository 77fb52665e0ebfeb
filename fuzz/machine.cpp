// The machine description read against an operative part holding the
// labels of the factory machines; a machine that reads is driven through a
// few stretches of simulated time, its actuators set from the input's bytes,
// the way the coupling drives it.
#include <algorithm>
#include <string>

#include "Brochage.h"
#include "Commun.h"
#include "machines/Machine.h"

namespace {

moteur::Brochage Union()
{
    using G = moteur::Signal::Genre;
    moteur::Brochage b;
    const struct {
        const char* label;
        G genre;
    } signaux[] = {
        {"dcy", G::EntreeLogique},  {"a0", G::EntreeLogique},  {"a1", G::EntreeLogique},   {"auto", G::EntreeLogique},
        {"pp", G::EntreeLogique},   {"ps", G::EntreeLogique},  {"hau", G::EntreeLogique},  {"bas", G::EntreeLogique},
        {"nh", G::EntreeLogique},   {"nb", G::EntreeLogique},  {"ths", G::EntreeLogique},  {"AVANCE", G::SortieLogique},
        {"RECULE", G::SortieLogique}, {"VOYANT", G::SortieLogique}, {"SER", G::SortieLogique}, {"DESC", G::SortieLogique},
        {"MONT", G::SortieLogique}, {"ROT", G::SortieLogique}, {"LUB", G::SortieLogique},  {"REMP", G::SortieLogique},
        {"VID", G::SortieLogique},  {"AGIT", G::SortieLogique}, {"DEF", G::SortieLogique}, {"niv", G::EntreeAnalogique},
        {"temp", G::EntreeAnalogique}, {"VANNE", G::SortieAnalogique}, {"CHAUF", G::SortieAnalogique},
    };
    std::uint8_t bit = 0;
    for (const auto& s : signaux) {
        moteur::Signal sig;
        sig.genre = s.genre;
        sig.label = s.label;
        sig.port = static_cast<std::uint16_t>(bit / 8);
        sig.masque = static_cast<std::uint8_t>(1u << (bit % 8));
        ++bit;
        b.signaux.push_back(sig);
    }
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    static const moteur::Brochage brochage = Union();
    const std::string texte(reinterpret_cast<const char*>(donnees), taille);
    moteur::ErreurMachine erreur;
    const auto m = moteur::Machine::Lit(texte, brochage, erreur);
    if (!m) {
        if (erreur.message.empty())
            fuzz::Echec("a machine refused without a reason");
        return 0;
    }
    // Eight stretches: the actuators from the bytes, then time moves as the
    // coupling moves it, never past what a part said it may skip.
    std::size_t k = 0;
    for (int tour = 0; tour < 8; ++tour) {
        for (std::size_t i = 0; i < m->NbPieces(); ++i) {
            for (moteur::SignalPiece& s : m->LaPiece(i).Signaux()) {
                if (s.Entree())
                    continue;
                const std::uint8_t o = taille ? donnees[k++ % taille] : 0;
                s.valeur = s.analogique ? o * 40 : o & 1;
            }
        }
        for (std::size_t i = 0; i < m->NbPieces(); ++i)
            m->LaPiece(i).EntreesLues();
        moteur::Temps reste = 20'000;
        for (int pas = 0; pas < 200 && reste > 0; ++pas) {
            moteur::Temps dt = reste;
            for (std::size_t i = 0; i < m->NbPieces(); ++i) {
                const moteur::Temps c = m->LaPiece(i).ProchainChangement();
                if (c == 0 || c < -1)
                    fuzz::Echec("a part gave a next change that is neither -1 nor positive");
                if (c > 0)
                    dt = std::min(dt, c);
            }
            for (std::size_t i = 0; i < m->NbPieces(); ++i)
                m->LaPiece(i).Evolue(dt);
            reste -= dt;
        }
    }
    m->Reinitialise();
    return 0;
}
