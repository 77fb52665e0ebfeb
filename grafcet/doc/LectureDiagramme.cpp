/*
 * Checks with stat what the path designates before opening it, then reads it into a Grafcet and
 * closes it, leaving a French reason for any refusal or failure in raison. Ouvre closes a stream
 * left by an earlier call, so it can be called again; Lit needs the stream Ouvre opened and always
 * closes it.
 */
#include "doc/LectureDiagramme.h"

#include <cerrno>
#include <sys/stat.h>

#include "Grafcet.h"
#include "doc/LiaisonsBarres.h"
#include "io/EcritureSure.h"

LectureDiagramme::LectureDiagramme(std::string c) : chemin(std::move(c)) {}

LectureDiagramme::~LectureDiagramme()
{
    if (f)
        std::fclose(f);
}

LectureDiagramme::Acces LectureDiagramme::Ouvre(bool accepteFlux)
{
    raison.clear();
    if (f) {
        std::fclose(f);
        f = nullptr;
    }
    if (chemin.empty()) {
        raison = RaisonSysteme(ENOENT);
        return Acces::Absent;
    }
    struct stat st {};
    // ENOENT, or ENOTDIR when a component of the path is a file, means nothing is there; any other
    // stat failure is a refusal.
    if (::stat(chemin.c_str(), &st) != 0) {
        const int err = errno;
        raison = RaisonSysteme(err);
        return err == ENOENT || err == ENOTDIR ? Acces::Absent : Acces::Refuse;
    }
    // A directory opens as a stream that fails on the first read.
    if (S_ISDIR(st.st_mode)) {
        raison = RaisonSysteme(EISDIR);
        return Acces::Refuse;
    }
    if (!S_ISREG(st.st_mode) && !accepteFlux) {
        raison = "ce n'est pas un fichier ordinaire";
        return Acces::Refuse;
    }
    f = std::fopen(chemin.c_str(), "rb");
    if (!f) {
        raison = RaisonSysteme(errno);
        return Acces::Refuse;
    }
    return Acces::Ouvert;
}

LectureDiagramme::Resultat LectureDiagramme::Lit(Grafcet& g)
{
    raison.clear();
    avertissementLiaisons.clear();
    if (!f) {
        raison = RaisonSysteme(EBADF);
        return Resultat::ErreurLecture;
    }
    // Cleared so that an errno left by earlier calls is not blamed; a stream error with errno
    // still 0 is reported as EIO.
    errno = 0;
    const bool complet = g.LFichier(f);
    const int err = errno;
    const bool panne = std::ferror(f) != 0;
    std::fclose(f);
    f = nullptr;
    if (panne) {
        raison = RaisonSysteme(err != 0 ? err : EIO);
        return Resultat::ErreurLecture;
    }
    // Bar counts are checked only after a read the system did not break, incomplete files
    // included.
    avertissementLiaisons = MessageEcartsLiaisons(g, EcartsLiaisons(g));
    return complet ? Resultat::Complet : Resultat::Incomplet;
}
