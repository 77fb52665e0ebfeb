#include "io/EcritureSure.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

std::string RaisonSysteme(int err)
{
    switch (err) {
    case ENOENT:
        return "fichier ou dossier introuvable";
    case EACCES:
    case EPERM:
        return "accès refusé";
    case EISDIR:
        return "c'est un dossier";
    case ENOSPC:
        return "plus de place sur le disque";
    case EROFS:
        return "support en lecture seule";
    case ENOTDIR:
        return "un élément du chemin n'est pas un dossier";
    case EDQUOT:
        return "quota disque dépassé";
    case EIO:
        return "erreur d'entrée-sortie";
    case EFBIG:
        return "fichier trop grand";
    default:
        return std::strerror(err);
    }
}

namespace {

std::string Dossier(const std::string& chemin)
{
    const auto barre = chemin.find_last_of('/');
    if (barre == std::string::npos)
        return ".";
    if (barre == 0)
        return "/";
    return chemin.substr(0, barre);
}

// The mode a new file would get, or that of the file being replaced.
mode_t ModeCible(const std::string& chemin)
{
    struct stat st {};
    if (::stat(chemin.c_str(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t masque = ::umask(0);
    ::umask(masque);
    return 0666 & ~masque;
}

bool Echec(std::string* erreur, const std::string& quoi, int err)
{
    if (erreur)
        *erreur = quoi + " : " + RaisonSysteme(err);
    return false;
}

// Whether the file itself may be written: 0, or the reason. access() with
// the effective ids answers for the user (permission bits, access lists, a
// read-only mount); the administrator passes it whatever the bits, so a file
// without any write bit is taken as protected for every user, as a desktop
// user who made it read-only expects.
int RefusEcriture(const std::string& chemin, const struct stat& st)
{
    if (::faccessat(AT_FDCWD, chemin.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;
    if ((st.st_mode & 0222) == 0)
        return EACCES;
    return 0;
}

std::string RaisonRefus(int err, const struct stat& st)
{
    const bool sansDroit =
        (st.st_mode & 0222) == 0 || (st.st_uid == ::geteuid() && (st.st_mode & S_IWUSR) == 0);
    if ((err == EACCES || err == EPERM) && sansDroit)
        return "fichier en lecture seule";
    return RaisonSysteme(err);
}

// Writes all of `octets` at the start of the file and cuts it to their size.
bool EcritTout(int fd, const std::string& octets)
{
    std::size_t fait = 0;
    while (fait < octets.size()) {
        const ssize_t n = ::pwrite(fd, octets.data() + fait, octets.size() - fait, static_cast<off_t>(fait));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        fait += static_cast<std::size_t>(n);
    }
    return ::ftruncate(fd, static_cast<off_t>(octets.size())) == 0 && ::fsync(fd) == 0;
}

bool LitTout(int fd, std::string& octets)
{
    char tampon[65536];
    off_t position = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, tampon, sizeof tampon, position);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        octets.append(tampon, static_cast<std::size_t>(n));
        position += n;
    }
}

// The directory refuses a new file but the file itself may be written: the
// whole new content is made in memory first, the old bytes are read, then
// the new ones overwrite them and go to disk; if that fails the old bytes
// are written back.
bool EcritEnPlace(const std::string& chemin, const std::function<bool(FILE*)>& ecrire,
                  std::string* erreur)
{
    char* tampon = nullptr;
    std::size_t taille = 0;
    FILE* m = ::open_memstream(&tampon, &taille);
    if (!m)
        return Echec(erreur, "impossible d'écrire " + chemin, errno);
    errno = 0;
    const bool ok = ecrire(m);
    const int err = errno;
    const bool ferme = std::fclose(m) == 0;
    const std::string nouveau(tampon ? tampon : "", tampon ? taille : 0);
    std::free(tampon);
    if (!ok && err == 0) {
        if (erreur)
            *erreur = "impossible d'écrire " + chemin + " : contenu impossible à enregistrer";
        return false;
    }
    if (!ok || !ferme)
        return Echec(erreur, "impossible d'écrire " + chemin, ok ? ENOMEM : err);

    const int fd = ::open(chemin.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return Echec(erreur, "impossible d'écrire " + chemin, errno);
    std::string ancien;
    if (!LitTout(fd, ancien)) {
        const int e = errno;
        ::close(fd);
        return Echec(erreur, "impossible d'écrire " + chemin, e);
    }
    if (!EcritTout(fd, nouveau)) {
        const int e = errno;
        const bool remis = EcritTout(fd, ancien);
        ::close(fd);
        if (erreur)
            *erreur = "impossible d'écrire " + chemin + " : " + RaisonSysteme(e)
                      + (remis ? "" : " ; l'ancien contenu n'a pas pu être remis");
        return false;
    }
    // The new bytes are on disk: a late close error changes nothing.
    ::close(fd);
    return true;
}

} // namespace

int (*EcritureSureCreeTemporaire)(char* modele) = ::mkstemp;

bool EcritureSure(const std::string& chemin, const std::function<bool(FILE*)>& ecrire,
                  std::string* erreur)
{
    // A rename replaces the file whatever its own permission: that is checked
    // first, before anything is written.
    struct stat st {};
    const bool fichier = ::stat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (fichier) {
        const int refus = RefusEcriture(chemin, st);
        if (refus != 0) {
            if (erreur)
                *erreur = "impossible d'écrire " + chemin + " : " + RaisonRefus(refus, st);
            return false;
        }
    }

    std::string modele = chemin + ".XXXXXX";
    std::vector<char> nom(modele.begin(), modele.end());
    nom.push_back('\0');
    const int fd = EcritureSureCreeTemporaire(nom.data());
    if (fd < 0) {
        const int err = errno;
        if (fichier)
            return EcritEnPlace(chemin, ecrire, erreur);
        return Echec(erreur, "impossible de créer un fichier temporaire dans " + Dossier(chemin), err);
    }
    const std::string temporaire(nom.data());
    ::fchmod(fd, ModeCible(chemin));

    FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        const int err = errno;
        ::close(fd);
        ::unlink(temporaire.c_str());
        return Echec(erreur, "impossible d'écrire " + chemin, err);
    }

    errno = 0;
    bool ok = ecrire(f);
    int err = errno;
    if (!ok && err == 0) {
        // The writer refused the content itself: nothing to do with the disk.
        ::fclose(f);
        ::unlink(temporaire.c_str());
        if (erreur)
            *erreur = "impossible d'écrire " + chemin + " : contenu impossible à enregistrer";
        return false;
    }
    if (ok && (std::fflush(f) != 0 || ::fsync(::fileno(f)) != 0)) {
        ok = false;
        err = errno;
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temporaire.c_str(), chemin.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temporaire.c_str());
        return Echec(erreur, "impossible d'écrire " + chemin, err);
    }
    return true;
}
