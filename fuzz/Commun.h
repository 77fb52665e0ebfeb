#pragma once
// What the fuzz targets share: a private temporary directory per process,
// files written into it, and a hard stop that libFuzzer reports as a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>
#include <unistd.h>

namespace fuzz {

// A directory of this process's own, ending with "/"; created once.
inline const std::string& Dossier()
{
    static const std::string d = [] {
        char modele[] = "/tmp/veldra-fuzz-XXXXXX";
        const char* cree = ::mkdtemp(modele);
        if (!cree)
            std::abort();
        return std::string(cree) + "/";
    }();
    return d;
}

inline void Ecrit(const std::string& chemin, const std::uint8_t* donnees, std::size_t taille)
{
    FILE* f = std::fopen(chemin.c_str(), "wb");
    if (!f)
        std::abort();
    if (taille > 0 && std::fwrite(donnees, 1, taille, f) != taille)
        std::abort();
    std::fclose(f);
}

// The bytes of a file; none when it cannot be read.
inline std::vector<unsigned char> Lit(const std::string& chemin)
{
    std::vector<unsigned char> octets;
    FILE* f = std::fopen(chemin.c_str(), "rb");
    if (!f)
        return octets;
    unsigned char tampon[4096];
    for (std::size_t n; (n = std::fread(tampon, 1, sizeof tampon, f)) > 0;)
        octets.insert(octets.end(), tampon, tampon + n);
    std::fclose(f);
    return octets;
}

// A property the target checks has failed: stop as a crash does, saying why.
[[noreturn]] inline void Echec(const char* quoi)
{
    std::fprintf(stderr, "fuzz: %s\n", quoi);
    std::abort();
}

// The data directory of the build (the factory card list, parts and constants).
inline std::string Donnees() { return VELDRA_DONNEES_FUZZ; }

} // namespace fuzz
