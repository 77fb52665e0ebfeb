/*
 * Reads the card list file through a stdio stream, after finding its name without regard to case
 * in the data directory. Each record is read whole. The first short read stops the reading and
 * keeps the records read before it, marking the list incomplete.
 */
#include "pop/ListeCartes.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

constexpr std::size_t TAILLE_CARTE = 23;
constexpr std::size_t TAILLE_NOM = 20;

bool MemeNomSansCasse(const char* a, const char* b)
{
    // Only ASCII letters fold. The names match only when both end together, so "liste.car" matches
    // "LISTE.CAR" but "LISTE.CA" does not.
    for (; *a && *b; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return *a == *b;
}

} // namespace

std::string CheminSansCasse(const std::string& dossier, const std::string& nom)
{
    const std::string exact = dossier + nom;
    struct stat st {};
    if (::stat(exact.c_str(), &st) == 0)
        return exact;
    DIR* d = ::opendir(dossier.empty() ? "." : dossier.c_str());
    if (!d)
        return exact;
    std::string trouve;
    // The exact name was tried first; otherwise the first match in readdir's order is taken.
    while (const dirent* e = ::readdir(d)) {
        if (MemeNomSansCasse(e->d_name, nom.c_str())) {
            trouve = dossier + e->d_name;
            break;
        }
    }
    ::closedir(d);
    return trouve.empty() ? exact : trouve;
}

ListeCartes ListeCartes::Lit(const std::string& donnees)
{
    ListeCartes liste;
    const std::string chemin = CheminSansCasse(donnees, "LISTE.CAR");
    // Only a regular file: a pipe named so would never end.
    struct stat st {};
    if (::stat(chemin.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return liste;
    FILE* f = std::fopen(chemin.c_str(), "rb");
    if (!f)
        return liste;
    // lue is true once the file is opened, even if nothing more can be read.
    liste.lue = true;
    unsigned char tete[2];
    if (std::fread(tete, 1, 2, f) != 2) {
        liste.complet = false;
        std::fclose(f);
        return liste;
    }
    // Read as signed 16 bits: the bytes 03 00 give 3, and FF FF give -1.
    const auto n = static_cast<short>(static_cast<unsigned short>(tete[0] | (tete[1] << 8)));
    // A negative count cannot be right: the list is damaged, not empty, and
    // the byte after it is no editing flag.
    if (n < 0) {
        liste.complet = false;
        std::fclose(f);
        return liste;
    }
    for (short i = 0; i < n; ++i) {
        unsigned char r[TAILLE_CARTE];
        if (std::fread(r, 1, TAILLE_CARTE, f) != TAILLE_CARTE) {
            liste.complet = false;
            break;
        }
        CarteListee c;
        const char* nom = reinterpret_cast<const char*>(r);
        // An unterminated name is cut at 20 bytes. The code is the byte that follows the name, and
        // the last two bytes are ignored.
        c.nom.assign(nom, strnlen(nom, TAILLE_NOM));
        c.code = r[TAILLE_NOM];
        liste.cartes.push_back(c);
    }
    // A list that ends before its flag forbids editing, as a missing list does.
    unsigned char drapeau = 0;
    // The flag byte is only read after a complete list; a zero or missing byte forbids editing.
    liste.edition = liste.complet && std::fread(&drapeau, 1, 1, f) == 1 && drapeau != 0;
    std::fclose(f);
    return liste;
}
