#include "recuperation/DepotCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "EcritureFichier.h"
#include "io/EcritureSure.h"

namespace {

const QString GRA = QStringLiteral(".gra");
const QString JSON = QStringLiteral(".json");
const QString VERROU = QStringLiteral(".verrou");

// A description is a few hundred bytes; more is not read.
constexpr qint64 TAILLE_DESCRIPTION = 1 << 20;

// The locks this process holds, one per lock file: several stores of one
// process (the tests make one application after another, sometimes two at
// once) share it, since a second exclusive lock of the same process on
// another descriptor would be refused.
struct VerrouPartage {
    int fd = -1;
    int utilisateurs = 0;
    // The copies this process wrote or adopted. Others that carry its
    // process id were left by an editor that had the same id before (after
    // a restart of the machine, the numbers come again).
    QSet<QString> noms;
};
QMap<QString, VerrouPartage>& Verrous()
{
    static QMap<QString, VerrouPartage> verrous;
    return verrous;
}

QByteArray Nom(const QString& chemin) { return QFile::encodeName(chemin); }

// What stands under the name itself, a link not followed; false when
// nothing does.
bool Entree(const QString& chemin, struct stat& st) { return ::lstat(Nom(chemin).constData(), &st) == 0; }

bool Existe(const QString& chemin)
{
    struct stat st {};
    return Entree(chemin, st);
}

// The only entries of the folder the store opens, writes, renames or
// removes: regular files of this user. Whoever may write the folder (a
// shared one, reached through a link) can put there a link to one of the
// user's files, which would be written through, or a named pipe, which
// blocks whoever opens it for reading.
bool Ordinaire(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_uid == ::geteuid(); }

// Why an entry is left alone, in French.
QString Refus(const struct stat& st)
{
    QString sorte;
    if (S_ISLNK(st.st_mode))
        sorte = QStringLiteral("un lien symbolique");
    else if (S_ISFIFO(st.st_mode))
        sorte = QStringLiteral("un tube nommé");
    else if (S_ISDIR(st.st_mode))
        sorte = QStringLiteral("un dossier");
    else if (S_ISSOCK(st.st_mode))
        sorte = QStringLiteral("une prise réseau locale");
    else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        sorte = QStringLiteral("un périphérique");
    else if (S_ISREG(st.st_mode) && st.st_uid != ::geteuid())
        sorte = QStringLiteral("le fichier d'un autre utilisateur");
    else if (S_ISREG(st.st_mode))
        sorte = QStringLiteral("un fichier mis à sa place pendant qu'il était ouvert");
    else
        sorte = QStringLiteral("un fichier spécial");
    return QStringLiteral("c'est %1, pas un fichier ordinaire à vous ; il est laissé tel quel").arg(sorte);
}

// An entry left alone is told once on the error output: the listing runs
// at every start and the copies every half minute.
void Signale(const QString& chemin, const struct stat& st)
{
    static QSet<QString> dits;
    constexpr qsizetype LIMITE = 256;
    if (dits.size() > LIMITE || dits.contains(chemin))
        return;
    dits.insert(chemin);
    if (dits.size() > LIMITE)
        std::fprintf(stderr, "veldra: récupération : les entrées suivantes laissées de côté ne sont plus signalées\n");
    else
        std::fprintf(stderr, "veldra: récupération : %s : %s\n", qPrintable(chemin), qPrintable(Refus(st)));
}

// Opens a regular file of this user's, without following a link and
// without waiting on a pipe: the entry is checked before and the file
// opened after, so that nothing put in its place meanwhile is taken. -1
// otherwise, with `etranger` set for an entry of another kind (told on the
// error output) and errno for a failure.
int OuvreOrdinaire(const QString& chemin, int drapeaux, struct stat& st, bool& etranger)
{
    etranger = false;
    if (!Entree(chemin, st))
        return -1;
    if (!Ordinaire(st)) {
        etranger = true;
        Signale(chemin, st);
        return -1;
    }
    const int fd = ::open(Nom(chemin).constData(), drapeaux | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP) {
            etranger = true;
            Entree(chemin, st);
            Signale(chemin, st);
        }
        return -1;
    }
    struct stat ouvert {};
    if (::fstat(fd, &ouvert) != 0 || !Ordinaire(ouvert) || ouvert.st_dev != st.st_dev || ouvert.st_ino != st.st_ino) {
        ::close(fd);
        etranger = true;
        st = ouvert;
        Signale(chemin, st);
        errno = EPERM;
        return -1;
    }
    return fd;
}

QByteArray LitDescription(const QString& chemin)
{
    struct stat st {};
    bool etranger = false;
    const int fd = OuvreOrdinaire(chemin, O_RDONLY, st, etranger);
    if (fd < 0)
        return {};
    QByteArray octets;
    char tampon[65536];
    while (octets.size() < TAILLE_DESCRIPTION) {
        const ssize_t n = ::read(
            fd, tampon, static_cast<size_t>(std::min<qint64>(sizeof tampon, TAILLE_DESCRIPTION - octets.size())));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        octets.append(tampon, n);
    }
    ::close(fd);
    return octets;
}

// Removes a regular file of this user's; anything else is left alone.
void Efface(const QString& chemin)
{
    struct stat st {};
    if (!Entree(chemin, st))
        return;
    if (!Ordinaire(st)) {
        Signale(chemin, st);
        return;
    }
    ::unlink(Nom(chemin).constData());
}

bool MemeFichier(int fd, const QString& chemin)
{
    struct stat ouvert {};
    struct stat nomme {};
    return ::fstat(fd, &ouvert) == 0 && Entree(chemin, nomme) && ouvert.st_dev == nomme.st_dev
           && ouvert.st_ino == nomme.st_ino;
}

// "<pid>-<n>": the owner's process id, or 0 for a name of another kind
// (and for a number no process can have).
qint64 Proprietaire(const QString& nom)
{
    const int tiret = nom.indexOf(QLatin1Char('-'));
    if (tiret <= 0)
        return 0;
    bool ok = false;
    const qint64 pid = nom.left(tiret).toLongLong(&ok);
    bool numero = false;
    nom.mid(tiret + 1).toInt(&numero);
    return ok && numero && pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? pid : 0;
}

bool ProcessusVivant(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// The exclusive lock on `chemin`, a descriptor, or -1 with the reason.
int PrendVerrou(const QString& chemin, qint64 pid, QString& raison)
{
    bool cree = true;
    int fd = ::open(Nom(chemin).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        // Left by an earlier editor that had the same process id, or put
        // there by someone else: taken only when it is a regular file of
        // this user's, and then never written.
        cree = false;
        struct stat st {};
        bool etranger = false;
        fd = OuvreOrdinaire(chemin, O_RDONLY, st, etranger);
        if (fd < 0 && etranger) {
            raison = Refus(st);
            return -1;
        }
    }
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        raison = QString::fromStdString(RaisonSysteme(errno));
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    if (cree) {
        // The process id inside is for whoever looks: the lock is what counts.
        const QByteArray texte = QByteArray::number(pid) + "\n";
        [[maybe_unused]] const bool ecrit = ::write(fd, texte.constData(), static_cast<size_t>(texte.size())) > 0;
    }
    return fd;
}

} // namespace

DepotCopies::DepotCopies(QString d, qint64 p) : dossier(QDir::cleanPath(std::move(d))), pid(p > 0 ? p : ::getpid()) {}

DepotCopies::~DepotCopies()
{
    if (!inscrit)
        return;
    const QString chemin = CheminVerrou();
    auto it = Verrous().find(chemin);
    if (it != Verrous().end() && --it->utilisateurs == 0) {
        // Closing drops the lock: the copies left (ignored ones, or those
        // of windows never closed) are offered by the next start.
        if (it->fd >= 0)
            ::close(it->fd);
        Verrous().erase(it);
    }
}

QString DepotCopies::CheminVerrou() const { return dossier + "/" + QString::number(pid) + VERROU; }

QString DepotCopies::DossierParDefaut()
{
    // What Qt's QStandardPaths has no name for: the XDG state directory,
    // where a program keeps what should survive a restart but is no
    // document of the user's.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/veldra/recuperation"));
}

bool DepotCopies::PrepareDossier(QString* erreur)
{
    const QByteArray nom = Nom(dossier);
    const auto echec = [&](int err) {
        if (erreur)
            *erreur = QStringLiteral("impossible de créer le dossier ") + dossier + " : "
                      + QString::fromStdString(RaisonSysteme(err));
        return false;
    };
    struct stat st {};
    if (::stat(nom.constData(), &st) != 0) {
        if (errno != ENOENT)
            return echec(errno);
        errno = 0;
        if (!QDir().mkpath(QFileInfo(dossier).path()))
            return echec(errno != 0 ? errno : ENOENT);
        if (::mkdir(nom.constData(), 0700) == 0) {
            // Made here: the copies are the user's work, nobody else reads
            // them, whatever the umask. A folder that was there already
            // keeps the mode its owner gave it.
            const int fd = ::open(nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                ::fchmod(fd, 0700);
                ::close(fd);
            }
        } else if (errno != EEXIST) {
            return echec(errno);
        }
        if (::stat(nom.constData(), &st) != 0)
            return echec(errno);
    }
    if (!S_ISDIR(st.st_mode))
        return echec(ENOTDIR);
    return DossierInscriptible(erreur);
}

bool DepotCopies::DossierInscriptible(QString* erreur) const
{
    const QByteArray nom = Nom(dossier);
    struct stat st {};
    int err = 0;
    if (::stat(nom.constData(), &st) != 0 || ::faccessat(AT_FDCWD, nom.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        err = errno;
    else if ((st.st_mode & 0222) == 0)
        // The administrator passes the check whatever the mode: a folder
        // with no write bit at all was made read-only on purpose.
        err = EROFS;
    if (err == 0)
        return true;
    if (erreur)
        *erreur = QStringLiteral("impossible d'écrire dans le dossier ") + dossier + " : "
                  + (err == EROFS && (st.st_mode & 0222) == 0 ? QStringLiteral("dossier en lecture seule")
                                                              : QString::fromStdString(RaisonSysteme(err)));
    return false;
}

bool DepotCopies::Verrouille(QString* erreur)
{
    const QString chemin = CheminVerrou();
    auto& verrous = Verrous();
    auto it = verrous.find(chemin);
    if (it != verrous.end() && it->fd >= 0 && !MemeFichier(it->fd, chemin)) {
        // Removed (or replaced) behind this process's back: the copies would
        // pass for abandoned ones. The lock is taken again on a new file.
        ::close(it->fd);
        it->fd = -1;
    }
    if (it == verrous.end() || it->fd < 0) {
        QString raison;
        const int fd = PrendVerrou(chemin, pid, raison);
        if (fd < 0) {
            if (erreur)
                *erreur = QStringLiteral("impossible de verrouiller ") + chemin + " : " + raison;
            return false;
        }
        if (it == verrous.end())
            it = verrous.insert(chemin, VerrouPartage{});
        it->fd = fd;
    }
    if (!inscrit) {
        ++it->utilisateurs;
        inscrit = true;
    }
    return true;
}

QString DepotCopies::NouveauNom()
{
    // Numbers already taken by this process (an adopted copy, a store made
    // before this one), or by anything else under the name, are skipped.
    for (;;) {
        const QString nom = QString::number(pid) + "-" + QString::number(++compteur);
        if (!Existe(dossier + "/" + nom + GRA) && !Existe(dossier + "/" + nom + JSON))
            return nom;
    }
}

bool DepotCopies::Ecrit(const QString& nom, const QByteArray& octets, const QString& chemin, const QString& titre,
                        const QDateTime& date, QString* erreur)
{
    if (!PrepareDossier(erreur) || !Verrouille(erreur))
        return false;
    const QString base = dossier + "/" + nom;
    // A new file renamed over the name replaces a link rather than writing
    // through it, but a file that cannot be replaced is written in place:
    // only a regular file of this user's, or nothing, may stand there.
    for (const QString& f : {base + GRA, base + JSON}) {
        struct stat st {};
        if (Entree(f, st) && !Ordinaire(st)) {
            Signale(f, st);
            if (erreur)
                *erreur = QStringLiteral("impossible d'écrire ") + f + " : " + Refus(st);
            return false;
        }
    }
    if (!EcritFichier(base + GRA, octets, erreur))
        return false;
    QJsonObject description;
    description[QStringLiteral("chemin")] = chemin;
    description[QStringLiteral("titre")] = titre;
    description[QStringLiteral("date")] = date.toUTC().toString(Qt::ISODateWithMs);
    Verrous()[CheminVerrou()].noms.insert(nom);
    return EcritFichier(base + JSON, QJsonDocument(description).toJson(), erreur);
}

void DepotCopies::Retire(const QString& nom)
{
    if (nom.isEmpty())
        return;
    // A folder made read-only keeps what it holds.
    if (DossierInscriptible(nullptr)) {
        Efface(dossier + "/" + nom + GRA);
        Efface(dossier + "/" + nom + JSON);
    }
    auto it = Verrous().find(CheminVerrou());
    if (it != Verrous().end())
        it->noms.remove(nom);
}

void DepotCopies::Supprime(const Copie& copie)
{
    if (!DossierInscriptible(nullptr))
        return;
    // The diagram first: a description left alone offers nothing, and the
    // next listing removes it.
    Efface(copie.Diagramme());
    Efface(copie.Description());
}

DepotCopies::Copie DepotCopies::Decrit(const QString& base) const
{
    Copie c;
    c.base = base;
    const QString nom = QFileInfo(base).fileName();
    c.pid = Proprietaire(nom);
    const QJsonObject o = QJsonDocument::fromJson(LitDescription(base + JSON)).object();
    c.chemin = o.value(QStringLiteral("chemin")).toString();
    c.titre = o.value(QStringLiteral("titre")).toString();
    c.date = QDateTime::fromString(o.value(QStringLiteral("date")).toString(), Qt::ISODateWithMs);
    // A description lost (the power went between the two files) or damaged
    // still leaves the diagram to offer: its file's own time and name.
    struct stat st {};
    if (!c.date.isValid() && Entree(base + GRA, st))
        c.date =
            QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000, Qt::UTC);
    if (c.titre.trimmed().isEmpty()) {
        // A path with no file name in it ("/") names the copy by its own file.
        const QString fichier = QFileInfo(c.chemin).fileName();
        if (c.chemin.isEmpty())
            c.titre = QStringLiteral("Sans titre");
        else if (!fichier.trimmed().isEmpty())
            c.titre = fichier;
        else
            c.titre = nom + GRA;
    }
    return c;
}

DepotCopies::Copie DepotCopies::Lit(const QString& nom) const { return Decrit(dossier + "/" + nom); }

QStringList DepotCopies::Entrees(const QString& fin) const
{
    // Every kind of entry, so that those left alone are told.
    return QDir(dossier).entryList({QStringLiteral("*") + fin},
                                   QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::CaseSensitive,
                                   QDir::Name);
}

QList<DepotCopies::Copie> DepotCopies::Toutes() const
{
    QList<Copie> copies;
    for (const QString& n : Entrees(GRA)) {
        const QString base = n.chopped(GRA.size());
        struct stat st {};
        if (Proprietaire(base) <= 0 || !Entree(dossier + "/" + n, st))
            continue;
        if (!Ordinaire(st)) {
            Signale(dossier + "/" + n, st);
            continue;
        }
        copies << Decrit(dossier + "/" + base);
    }
    std::stable_sort(copies.begin(), copies.end(), [](const Copie& a, const Copie& b) { return a.date < b.date; });
    return copies;
}

bool DepotCopies::ProprietaireVivant(qint64 p) const
{
    const QString chemin = dossier + "/" + QString::number(p) + VERROU;
    struct stat st {};
    bool etranger = false;
    const int fd = OuvreOrdinaire(chemin, O_RDONLY, st, etranger);
    if (fd < 0) {
        // No lock file: its editor never took one, or it is gone with it.
        // Something else under its name tells nothing: the process id does.
        return (etranger || errno != ENOENT) && ProcessusVivant(p);
    }
    bool vivant;
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        vivant = false;
        ::flock(fd, LOCK_UN);
    } else if (errno == EWOULDBLOCK) {
        vivant = true;
    } else {
        // A file system without locks: the process id alone tells.
        vivant = ProcessusVivant(p);
    }
    ::close(fd);
    return vivant;
}

QList<DepotCopies::Copie> DepotCopies::Abandonnees() const
{
    QList<Copie> abandonnees;
    QMap<qint64, bool> vivants;
    const auto vivant = [&](qint64 p) {
        auto it = vivants.find(p);
        if (it == vivants.end())
            it = vivants.insert(p, ProprietaireVivant(p));
        return *it;
    };
    const auto moi = Verrous().constFind(CheminVerrou());
    const auto mienne = [&](const QString& nom) { return moi != Verrous().constEnd() && moi->noms.contains(nom); };
    // Whether the copy of that name belongs to an editor still running.
    const auto gardee = [&](const QString& nom, qint64 p) { return p == pid ? mienne(nom) : vivant(p); };
    for (const Copie& c : Toutes()) {
        if (!gardee(QFileInfo(c.base).fileName(), c.pid))
            abandonnees << c;
    }
    // The descriptions that stopped editors left without their diagram (a
    // deletion cut short) would stay forever: removed.
    if (DossierInscriptible(nullptr)) {
        for (const QString& n : Entrees(JSON)) {
            const QString base = n.chopped(JSON.size());
            const qint64 p = Proprietaire(base);
            if (p > 0 && !Existe(dossier + "/" + base + GRA) && !gardee(base, p))
                Efface(dossier + "/" + n);
        }
    }
    return abandonnees;
}

QString DepotCopies::Adopte(const Copie& copie)
{
    struct stat st {};
    if (!Entree(copie.Diagramme(), st))
        return {};
    if (!Ordinaire(st)) {
        Signale(copie.Diagramme(), st);
        return {};
    }
    // A folder this editor may not write in (made read-only by the user) or
    // a lock it cannot take: the copy is read where it lies, and nothing of
    // the folder is moved.
    if (!DossierInscriptible(nullptr) || !Verrouille(nullptr))
        return QFileInfo(copie.base).path() == dossier ? QFileInfo(copie.base).fileName() : QString();
    const QString nom = NouveauNom();
    const QString base = dossier + "/" + nom;
    // The rename of the diagram decides: of two editors that want the same
    // copy, only one finds it.
    if (::rename(Nom(copie.Diagramme()).constData(), Nom(base + GRA).constData()) != 0)
        return {};
    if (Entree(copie.Description(), st)) {
        if (Ordinaire(st))
            ::rename(Nom(copie.Description()).constData(), Nom(base + JSON).constData());
        else
            Signale(copie.Description(), st);
    }
    Verrous()[CheminVerrou()].noms.insert(nom);
    // The dead editor's lock file goes with its last copy.
    const QString prefixe = QString::number(copie.pid) + "-";
    const QStringList restes = QDir(dossier).entryList({prefixe + "*"}, QDir::Files | QDir::CaseSensitive);
    if (restes.isEmpty() && copie.pid != pid && !ProprietaireVivant(copie.pid))
        Efface(dossier + "/" + QString::number(copie.pid) + VERROU);
    return nom;
}
