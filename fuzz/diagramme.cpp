// The diagram file: read whatever the bytes are, write what was read, read
// that again and write it once more: both writes are the same bytes.
#include <cstdio>
#include <vector>

#include "Commun.h"
#include "Grafcet.h"

namespace {

// False when the writer refuses what it was given (a text too long for the
// format): nothing to compare then.
bool Ecrit(const Grafcet& g, std::vector<unsigned char>& octets)
{
    FILE* f = std::tmpfile();
    if (!f)
        std::abort();
    const bool ecrit = g.EFichier(f);
    octets.resize(static_cast<std::size_t>(std::ftell(f)));
    std::rewind(f);
    if (!octets.empty() && std::fread(octets.data(), 1, octets.size(), f) != octets.size())
        std::abort();
    std::fclose(f);
    return ecrit;
}

void Lit(const void* donnees, std::size_t taille, Grafcet& g)
{
    if (taille == 0) {
        FILE* f = std::tmpfile();
        g.LFichier(f);
        std::fclose(f);
        return;
    }
    FILE* f = ::fmemopen(const_cast<void*>(donnees), taille, "rb");
    if (!f)
        std::abort();
    g.LFichier(f);
    std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    Grafcet g;
    Lit(donnees, taille, g);
    std::vector<unsigned char> premier;
    if (!Ecrit(g, premier))
        return 0;
    Grafcet relu;
    Lit(premier.data(), premier.size(), relu);
    std::vector<unsigned char> second;
    if (!Ecrit(relu, second))
        fuzz::Echec("what was written once cannot be written again");
    if (second != premier)
        fuzz::Echec("the second write differs from the first");
    return 0;
}
