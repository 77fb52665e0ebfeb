/*
 * Collects every memory cell that a program's receptivities, conditions and actions read or write,
 * then names each cell and reads its value from a Moteur. CasesMemoire gathers (kind, number,
 * mask) keys into a set, so each repeated use collapses to one entry. The set's tuple order sorts
 * by kind in enum order (bytes, bits, words), then by number, then by mask, and that order carries
 * over to the returned vector. Nom and Valeur then work on each cell on its own.
 */
#include "Memoires.h"

#include <set>
#include <tuple>

#include "Moteur.h"
#include "Programme.h"

namespace moteur {

namespace {

// Position of the single set bit of a mask, e.g. 0x08 gives 3. A mask with no bit set, or with
// several, gives 0.
int RangBit(int masque)
{
    for (int i = 0; i < 8; ++i)
        if (masque == (1 << i))
            return i;
    return 0;
}

} // namespace

std::vector<CaseMemoire> CasesMemoire(const Programme& p)
{
    using G = CaseMemoire::Genre;
    std::set<std::tuple<G, std::uint16_t, std::uint8_t>> vues;
    // Keeps the low 16 bits of a value that names a memory, e.g. 0x10005 gives 5.
    auto numero = [](std::int32_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); };
    auto ajouteEquation = [&](const Equation& e) {
        for (const auto& produit : e.produits) {
            for (const Terme& t : produit) {
                if (t.genre == Terme::Genre::Bit) {
                    vues.insert({G::Bit, t.indice, t.masque});
                } else if (t.genre == Terme::Genre::Memoire) {
                    vues.insert({G::Octet, t.indice, 0});
                    // A comparison against a variable also reads the byte whose number is held in
                    // valeur.
                    if (t.comparandVariable)
                        vues.insert({G::Octet, numero(t.valeur), 0});
                } else if (t.genre == Terme::Genre::Mot) {
                    vues.insert({G::Mot, t.indice, 0});
                }
            }
        }
    };
    for (const auto& e : p.receptivites)
        ajouteEquation(e);
    for (const auto& e : p.conditions)
        ajouteEquation(e);
    for (const auto& ordres : p.actions) {
        for (const Ordre& o : ordres) {
            using O = Ordre::Genre;
            if (o.genre == O::Bit || o.genre == O::BitMemorise) {
                vues.insert({G::Bit, o.indice, o.masque});
            } else if (o.genre == O::Memoire) {
                vues.insert({G::Octet, o.indice, 0});
                // Source 3 copies from another memory whose number is in valeur, so that memory is
                // listed as well.
                if (o.source == 3)
                    vues.insert({G::Octet, numero(o.valeur), 0});
            } else if (o.genre == O::Mot) {
                vues.insert({G::Mot, o.indice, 0});
                if (o.source == 3)
                    vues.insert({G::Mot, numero(o.valeur), 0});
            }
        }
    }
    std::vector<CaseMemoire> cases;
    // Structured binding over the set keeps its order: Octet, Bit, Mot, then number, then mask.
    for (const auto& [genre, indice, masque] : vues)
        cases.push_back({genre, indice, masque});
    return cases;
}

std::string CaseMemoire::Nom() const
{
    switch (genre) {
    case CaseMemoire::Genre::Octet: return "m" + std::to_string(indice);
    // A bit is named by its absolute bit number, e.g. byte 1 with mask 0x04 gives "b" + (8 + 2) =
    // "b10".
    case CaseMemoire::Genre::Bit: return "b" + std::to_string(indice * 8 + RangBit(masque));
    case CaseMemoire::Genre::Mot: return "w" + std::to_string(indice);
    }
    return "?";
}

std::int32_t CaseMemoire::Valeur(const Moteur& m) const
{
    switch (genre) {
    case CaseMemoire::Genre::Octet: return m.LitOctet(indice);
    case CaseMemoire::Genre::Bit: return m.LitBit(indice, masque) ? 1 : 0;
    case CaseMemoire::Genre::Mot: return m.LitMot(indice);
    }
    return 0;
}

} // namespace moteur
