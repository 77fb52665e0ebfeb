/*
 * Explains what the running chart waits for. CeQueLeGrafcetAttend walks the transitions the engine
 * reports as enabled and looks up each one's receptivity in the loaded program. For each term it
 * asks TexteTerme for the written form, Detail for the live values read from the Moteur, and the
 * engine for its truth value. Labels come from the binding, and step numbers come from the
 * rank-to-number table. TexteAttente later joins the written forms back into one line.
 */
#include "Attente.h"

#include <cstdio>

#include "Brochage.h"
#include "Moteur.h"
#include "platform/Cp1252.h"

namespace moteur {

namespace {

// Different is written "#"; a value outside the switch gives "?".
const char* TexteOperateur(Operateur op)
{
    switch (op) {
    case Operateur::Egal: return "=";
    case Operateur::Different: return "#";
    case Operateur::Superieur: return ">";
    case Operateur::Inferieur: return "<";
    case Operateur::SuperieurOuEgal: return ">=";
    case Operateur::InferieurOuEgal: return "<=";
    }
    return "?";
}

// The value goes through an unsigned cast and comes out in uppercase without prefix: 26 gives
// "1A", and -1 gives sixteen F.
std::string Hexa(std::int64_t v)
{
    char b[24];
    std::snprintf(b, sizeof b, "%llX", static_cast<unsigned long long>(v));
    return b;
}

// Position of the single set bit: 0x08 gives 3. A mask with no bit or several bits set gives 0,
// the same as bit 0.
int RangBit(std::uint8_t masque)
{
    for (int i = 0; i < 8; ++i)
        if (masque == (1u << i))
            return i;
    return 0;
}

// A rank past the table is shown as itself: rank 7 with five known numbers gives "7".
std::string NumeroEtape(std::uint16_t rang, const std::vector<int>& numeros)
{
    return std::to_string(rang < numeros.size() ? numeros[rang] : static_cast<int>(rang));
}

// The memory bit as the student names it: b followed by byte * 8 + bit.
std::string NomBit(std::uint16_t octet, std::uint8_t masque)
{
    // Byte 2 with mask 0x10 gives 2 * 8 + 4, so "b20".
    return "b" + std::to_string(octet * 8 + RangBit(masque));
}

// Binding labels are held as CP1252 bytes and are turned to UTF-8, the encoding of the texts this
// file returns.
std::string Label(const std::string& octets) { return Cp1252VersUtf8(octets); }

// Without a binding label, CANAL_UNIQUE is named without a number and any other channel with its
// number.
std::string NomAnalogique(const Terme& t, const Brochage& b)
{
    const std::string l = Label(b.LabelAnalogique(t.indice, false));
    if (!l.empty())
        return l;
    return t.indice == CANAL_UNIQUE ? std::string("entrée analogique")
                                    : "entrée analogique " + std::to_string(t.indice);
}

// The comparand of an analog term as the compiler reads it back: a memory
// byte (word on channel 24 of the numbered cards) or a constant, decimal for
// the single channel and channel 24, hexadecimal on the other channels.
std::string ComparandAnalogique(const Terme& t)
{
    // Channel 3 with constant 26 gives "1A", channel 24 gives "26", and a variable comparand 5 on
    // channel 24 gives "w5".
    const bool canal24 = t.indice == 24;
    if (t.comparandVariable)
        return (canal24 ? "w" : "m") + std::to_string(t.valeur);
    if (t.indice == CANAL_UNIQUE || canal24)
        return std::to_string(t.valeur);
    return Hexa(t.valeur);
}

std::string TextePrefixe(Prefixe p)
{
    switch (p) {
    case Prefixe::Aucun: return "";
    case Prefixe::Negation: return "¬";
    case Prefixe::FrontMontant: return "↑";
    case Prefixe::FrontDescendant: return "↓";
    }
    return "";
}

// Entries, bits, steps and SansCode give no detail, since their truth value says it all.
// Comparisons add the value of a variable comparand, read as a word on channel 24 and as a byte
// elsewhere, matching ComparandAnalogique.
std::string Detail(const Terme& t, const Moteur& m, const Brochage& b, const std::vector<int>& numeros)
{
    switch (t.genre) {
    case Terme::Genre::Temporisation: {
        // An inactive step has no running duration, so its timer shows only that the step is
        // inactive.
        if (!m.Active(t.indice))
            return "étape " + NumeroEtape(t.indice, numeros) + " inactive";
        // 1240 ms of activity against a 3 s delay gives "1,2 s sur 3 s".
        return TexteSecondes(m.DureeActivite(t.indice)) + " sur " + std::to_string(t.valeur) + " s";
    }
    case Terme::Genre::Analogique: {
        std::string d = NomAnalogique(t, b) + " = " + std::to_string(m.LitAnalogique(t.indice));
        if (t.comparandVariable) {
            if (t.indice == 24)
                d += ", w" + std::to_string(t.valeur) + " = "
                     + std::to_string(m.LitMot(static_cast<std::uint16_t>(t.valeur)));
            else
                d += ", m" + std::to_string(t.valeur) + " = "
                     + std::to_string(m.LitOctet(static_cast<std::uint16_t>(t.valeur)));
        }
        return d;
    }
    case Terme::Genre::Memoire: {
        std::string d = "m" + std::to_string(t.indice) + " = " + std::to_string(m.LitOctet(t.indice));
        if (t.comparandVariable)
            d += ", m" + std::to_string(t.valeur) + " = "
                 + std::to_string(m.LitOctet(static_cast<std::uint16_t>(t.valeur)));
        return d;
    }
    case Terme::Genre::Mot:
        return "w" + std::to_string(t.indice) + " = " + std::to_string(m.LitMot(t.indice));
    default:
        return std::string();
    }
}

} // namespace

std::string TexteSecondes(std::int64_t ms)
{
    // Rounded to the tenth, half away from zero, written with a decimal comma.
    const bool negatif = ms < 0;
    const std::int64_t a = negatif ? -ms : ms;
    // 2450 ms gives (2450 + 50) / 100 = 25 tenths, so "2,5 s". The sign is kept even when the
    // rounded value is zero: -40 gives "-0,0 s".
    const std::int64_t dixiemes = (a + 50) / 100;
    return (negatif ? "-" : "") + std::to_string(dixiemes / 10) + "," + std::to_string(dixiemes % 10) + " s";
}

std::string TexteTerme(const Terme& t, const Brochage& b, const std::vector<int>& numeros)
{
    std::string nom;
    // SansCode returns "1" at once, with no prefix.
    switch (t.genre) {
    case Terme::Genre::Entree: {
        nom = Label(b.LabelEntree(t.indice, t.masque));
        if (nom.empty())
            nom = "entrée " + std::to_string(t.indice) + "." + std::to_string(RangBit(t.masque));
        break;
    }
    case Terme::Genre::Bit: nom = NomBit(t.indice, t.masque); break;
    case Terme::Genre::Etape: nom = "x" + NumeroEtape(t.indice, numeros); break;
    case Terme::Genre::Temporisation:
        // A step of rank 0 numbered 5 with a delay of 3 gives "t/x5/3".
        nom = "t/x" + NumeroEtape(t.indice, numeros) + "/" + std::to_string(t.valeur);
        break;
    case Terme::Genre::Analogique:
        nom = NomAnalogique(t, b) + TexteOperateur(t.op) + ComparandAnalogique(t);
        break;
    case Terme::Genre::Memoire:
        nom = "m" + std::to_string(t.indice) + TexteOperateur(t.op)
              + (t.comparandVariable ? "m" + std::to_string(t.valeur) : Hexa(t.valeur));
        break;
    case Terme::Genre::Mot:
        nom = "w" + std::to_string(t.indice) + TexteOperateur(t.op) + Hexa(t.valeur);
        break;
    case Terme::Genre::SansCode: return "1";
    }
    // Comparisons take no prefix: the compiler ignores it on them.
    const bool comparaison = t.genre == Terme::Genre::Analogique || t.genre == Terme::Genre::Memoire
                             || t.genre == Terme::Genre::Mot;
    return comparaison ? nom : TextePrefixe(t.prefixe) + nom;
}

std::vector<Attente> CeQueLeGrafcetAttend(const Moteur& m, const Brochage& b, const std::vector<int>& numeros)
{
    std::vector<Attente> attentes;
    const Programme& p = m.LProgramme();
    // Entries keep the order in which the engine lists the enabled transitions.
    for (std::uint32_t r : m.TransitionsValidees()) {
        Attente a;
        a.transition = r;
        a.franchissable = m.Franchissable(r);
        // A rank past the receptivity table still gets an entry, with no products and
        // toujoursVraie false, so TexteAttente writes "1" for it.
        if (r < p.receptivites.size()) {
            const Equation& e = p.receptivites[r];
            a.toujoursVraie = e.toujoursVraie;
            for (const auto& produit : e.produits) {
                std::vector<TermeExplique> termes;
                for (const Terme& t : produit)
                    termes.push_back({TexteTerme(t, b, numeros), Detail(t, m, b, numeros), m.Vrai(t)});
                a.produits.push_back(std::move(termes));
            }
        }
        attentes.push_back(std::move(a));
    }
    return attentes;
}

std::string TexteAttente(const Attente& a)
{
    // An empty sum of products is written "1", like an always-true receptivity.
    if (a.toujoursVraie || a.produits.empty())
        return "1";
    std::string s;
    for (std::size_t i = 0; i < a.produits.size(); ++i) {
        if (i)
            s += " + ";
        // Two products give text such as "↑dcy.a1 + b2".
        for (std::size_t j = 0; j < a.produits[i].size(); ++j) {
            if (j)
                s += ".";
            s += a.produits[i][j].texte;
        }
    }
    return s;
}

} // namespace moteur
