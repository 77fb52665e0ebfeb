/*
 * Binds the signals of an operative part to engine ports and channels. BrochageDe builds the named
 * signal list from a POpera, and the lookups find a signal by label, or a label by port and mask.
 * Valeur and Ecrit then read or drive a signal through the Moteur. NumerosEtapes and EtatsGrafcet
 * give a chart's step numbers and its activity vector, both indexed by step rank.
 */
#include "Brochage.h"

#include "Grafcet.h"
#include "Moteur.h"
#include "conteneurs/POpera.h"

namespace moteur {

// Returns the first signal with exactly this label, case included, or nullptr when there is none.
// The pointer refers into the signaux vector, so it goes stale if that vector grows.
const Signal* Brochage::Cherche(const std::string& label) const
{
    for (const Signal& s : signaux) {
        if (s.label == label)
            return &s;
    }
    return nullptr;
}

namespace {

std::string Label(const std::vector<Signal>& v, Signal::Genre g, std::uint16_t port, std::uint8_t masque)
{
    for (const Signal& s : v) {
        // A mask of 0 matches any signal on the port, so the analog lookup matches by channel
        // alone and a logic lookup returns the first signal on that port.
        if (s.genre == g && s.port == port && (masque == 0 || s.masque == masque))
            return s.label;
    }
    return {};
}

} // namespace

std::string Brochage::LabelEntree(std::uint16_t port, std::uint8_t masque) const
{
    return Label(signaux, Signal::Genre::EntreeLogique, port, masque);
}

std::string Brochage::LabelSortie(std::uint16_t port, std::uint8_t masque) const
{
    return Label(signaux, Signal::Genre::SortieLogique, port, masque);
}

std::string Brochage::LabelAnalogique(std::uint16_t canal, bool sortie) const
{
    return Label(signaux, sortie ? Signal::Genre::SortieAnalogique : Signal::Genre::EntreeAnalogique,
                 canal, 0);
}

std::int32_t Brochage::Valeur(const Moteur& m, const Signal& s) const
{
    switch (s.genre) {
    case Signal::Genre::EntreeLogique: return m.LitEntree(s.port, s.masque) ? 1 : 0;
    case Signal::Genre::SortieLogique: return m.LitSortie(s.port, s.masque) ? 1 : 0;
    case Signal::Genre::EntreeAnalogique: return m.LitAnalogique(s.port);
    case Signal::Genre::SortieAnalogique: return m.LitSortieAnalogique(s.port);
    }
    return 0;
}

void Brochage::Ecrit(Moteur& m, const Signal& s, std::int32_t valeur) const
{
    // Only inputs are driven, any nonzero value sets a logic input, and a signal of either output
    // genre is left untouched.
    if (s.genre == Signal::Genre::EntreeLogique)
        m.EcritEntree(s.port, s.masque, valeur != 0);
    else if (s.genre == Signal::Genre::EntreeAnalogique)
        m.EcritAnalogique(s.port, valeur);
}

Brochage BrochageDe(const POpera& pop)
{
    Brochage b;
    const auto carte = static_cast<unsigned char>(pop.LCarte());
    // Only card codes 1 and 16 give each analog signal its own channel; with any other card, every
    // analog signal sits on CANAL_UNIQUE.
    const bool canaux = carte == 1 || carte == 16;
    // The part keeps its components most recent first: each group is read
    // backwards to give the order of the file.
    const struct {
        short nature, sens;
        Signal::Genre genre;
    } groupes[] = {
        {natures::LOGIQUE, 0, Signal::Genre::EntreeLogique},
        {natures::LOGIQUE, 1, Signal::Genre::SortieLogique},
        {natures::ANALOGIQUE, 0, Signal::Genre::EntreeAnalogique},
        {natures::ANALOGIQUE, 1, Signal::Genre::SortieAnalogique},
    };
    for (const auto& g : groupes) {
        const short n = pop.LNbel(g.nature, g.sens);
        // The index is a short counting down from n - 1, so a group with no components runs no
        // iteration.
        for (short i = static_cast<short>(n - 1); i >= 0; --i) {
            composant c{};
            pop.LComposant(i, g.nature, g.sens, c);
            Signal s;
            s.genre = g.genre;
            s.label = LitChamp(c.label);
            s.designation = LitChamp(c.designation);
            if (g.nature == natures::LOGIQUE) {
                s.port = c.indice;
                s.masque = c.masque;
            } else {
                s.port = canaux ? c.indice : CANAL_UNIQUE;
            }
            b.signaux.push_back(std::move(s));
        }
    }
    return b;
}

std::vector<int> NumerosEtapes(const Grafcet& g)
{
    std::vector<int> v;
    const short n = g.LNbSymb(ETAPE);
    for (short k = 0; k < n; ++k) {
        SGrafcet* e = g.LSymb(k, ETAPE);
        // A rank with no step symbol falls back to the rank as its number.
        v.push_back(e ? e->LNumero() : k);
    }
    return v;
}

std::vector<char> EtatsGrafcet(const Moteur& m, const Grafcet& g)
{
    const short s = g.LNbSymb(ETAPE);
    const short nm = g.LNbSymb(MACRO);
    const Programme& p = m.LProgramme();
    // With 4 steps and 2 macro-steps, entries 0–3 hold the steps, 4–5 the macro outputs, 6–7 the
    // macro inputs and 8–9 the macro-steps themselves.
    std::vector<char> v(static_cast<std::size_t>(s) + 3 * static_cast<std::size_t>(nm), 0);
    for (short k = 0; k < s; ++k)
        v[static_cast<std::size_t>(k)] = m.Active(static_cast<std::uint32_t>(k)) ? 1 : 0;
    const Place::Genre groupes[3] = {Place::Genre::Sortie, Place::Genre::Entree, Place::Genre::MacroEtape};
    for (int gi = 0; gi < 3; ++gi) {
        for (short k = 0; k < nm; ++k) {
            const long pl = p.PlaceDe(groupes[gi], static_cast<std::uint16_t>(k));
            // A negative place, meaning none in the program, leaves its entry at 0.
            if (pl >= 0 && m.Active(static_cast<std::uint32_t>(pl)))
                v[static_cast<std::size_t>(s) + static_cast<std::size_t>(gi * nm + k)] = 1;
        }
    }
    return v;
}

} // namespace moteur
