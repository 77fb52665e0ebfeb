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
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "EcritureFichier.h"
#include "io/EcritureSure.h"

namespace {

const QString GRA = QStringLiteral(".gra");
const QString JSON = QStringLiteral(".json");
const QString VERROU = QStringLiteral(".verrou");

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

bool MemeFichier(int fd, const QString& chemin)
{
    struct stat ouvert {};
    struct stat nomme {};
    return ::fstat(fd, &ouvert) == 0 && ::stat(QFile::encodeName(chemin).constData(), &nomme) == 0
           && ouvert.st_dev == nomme.st_dev && ouvert.st_ino == nomme.st_ino;
}

// "<pid>-<n>": the owner's process id, or 0 for a name of another kind.
qint64 Proprietaire(const QString& nom)
{
    const int tiret = nom.indexOf(QLatin1Char('-'));
    if (tiret <= 0)
        return 0;
    bool ok = false;
    const qint64 pid = nom.left(tiret).toLongLong(&ok);
    bool numero = false;
    nom.mid(tiret + 1).toInt(&numero);
    return ok && numero && pid > 0 ? pid : 0;
}

} // namespace

DepotCopies::DepotCopies(QString d, qint64 p) : dossier(QDir::cleanPath(std::move(d))), pid(p > 0 ? p : ::getpid())
{
}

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
        if (!QDir().mkpath(dossier)) {
            if (erreur)
                *erreur = QStringLiteral("impossible de créer le dossier ") + dossier;
            return false;
        }
        // The copies are the user's work: nobody else reads them.
        QFile::setPermissions(dossier, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            if (fd >= 0)
                ::close(fd);
            if (erreur)
                *erreur = QStringLiteral("impossible de verrouiller ") + chemin + " : "
                          + QString::fromStdString(RaisonSysteme(err));
            return false;
        }
        // The process id inside is for whoever looks: the lock is what counts.
        const QByteArray texte = QByteArray::number(pid) + "\n";
        [[maybe_unused]] const bool ecrit =
            ::ftruncate(fd, 0) == 0 && ::write(fd, texte.constData(), static_cast<size_t>(texte.size())) > 0;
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
    // before this one) are skipped.
    for (;;) {
        const QString nom = QString::number(pid) + "-" + QString::number(++compteur);
        if (!QFileInfo::exists(dossier + "/" + nom + GRA) && !QFileInfo::exists(dossier + "/" + nom + JSON))
            return nom;
    }
}

bool DepotCopies::Ecrit(const QString& nom, const QByteArray& octets, const QString& chemin, const QString& titre,
                        const QDateTime& date, QString* erreur)
{
    if (!Verrouille(erreur))
        return false;
    const QString base = dossier + "/" + nom;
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
    QFile::remove(dossier + "/" + nom + GRA);
    QFile::remove(dossier + "/" + nom + JSON);
    auto it = Verrous().find(CheminVerrou());
    if (it != Verrous().end())
        it->noms.remove(nom);
}

void DepotCopies::Supprime(const Copie& copie)
{
    // The diagram first: a description left alone offers nothing.
    QFile::remove(copie.Diagramme());
    QFile::remove(copie.Description());
}

DepotCopies::Copie DepotCopies::Decrit(const QString& base) const
{
    Copie c;
    c.base = base;
    c.pid = Proprietaire(QFileInfo(base).fileName());
    QFile f(base + JSON);
    QJsonObject o;
    if (f.open(QIODevice::ReadOnly))
        o = QJsonDocument::fromJson(f.read(1 << 20)).object();
    c.chemin = o.value(QStringLiteral("chemin")).toString();
    c.titre = o.value(QStringLiteral("titre")).toString();
    c.date = QDateTime::fromString(o.value(QStringLiteral("date")).toString(), Qt::ISODateWithMs);
    // A description lost (the power went between the two files) or damaged
    // still leaves the diagram to offer: its file's own time and name.
    if (!c.date.isValid())
        c.date = QFileInfo(base + GRA).lastModified();
    if (c.titre.isEmpty())
        c.titre = c.chemin.isEmpty() ? QStringLiteral("Sans titre") : QFileInfo(c.chemin).fileName();
    return c;
}

DepotCopies::Copie DepotCopies::Lit(const QString& nom) const { return Decrit(dossier + "/" + nom); }

QList<DepotCopies::Copie> DepotCopies::Toutes() const
{
    QList<Copie> copies;
    const QStringList noms = QDir(dossier).entryList({QStringLiteral("*") + GRA}, QDir::Files, QDir::Name);
    for (const QString& n : noms) {
        const QString base = n.chopped(GRA.size());
        if (Proprietaire(base) > 0)
            copies << Decrit(dossier + "/" + base);
    }
    std::stable_sort(copies.begin(), copies.end(), [](const Copie& a, const Copie& b) { return a.date < b.date; });
    return copies;
}

bool DepotCopies::ProprietaireVivant(qint64 p) const
{
    const QString chemin = dossier + "/" + QString::number(p) + VERROU;
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // No lock file: its editor never took one, or it is gone with it.
        return errno != ENOENT && (::kill(static_cast<pid_t>(p), 0) == 0 || errno == EPERM);
    }
    bool vivant;
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        vivant = false;
        ::flock(fd, LOCK_UN);
    } else if (errno == EWOULDBLOCK) {
        vivant = true;
    } else {
        // A file system without locks: the process id alone tells.
        vivant = ::kill(static_cast<pid_t>(p), 0) == 0 || errno == EPERM;
    }
    ::close(fd);
    return vivant;
}

QList<DepotCopies::Copie> DepotCopies::Abandonnees() const
{
    QList<Copie> abandonnees;
    QMap<qint64, bool> vivants;
    const auto moi = Verrous().constFind(CheminVerrou());
    for (const Copie& c : Toutes()) {
        if (c.pid == pid) {
            if (moi == Verrous().constEnd() || !moi->noms.contains(QFileInfo(c.base).fileName()))
                abandonnees << c;
            continue;
        }
        auto it = vivants.find(c.pid);
        if (it == vivants.end())
            it = vivants.insert(c.pid, ProprietaireVivant(c.pid));
        if (!*it)
            abandonnees << c;
    }
    return abandonnees;
}

QString DepotCopies::Adopte(const Copie& copie)
{
    if (!Verrouille(nullptr))
        return {};
    const QString nom = NouveauNom();
    const QString base = dossier + "/" + nom;
    // The rename of the diagram decides: of two editors that want the same
    // copy, only one finds it.
    if (::rename(QFile::encodeName(copie.Diagramme()).constData(), QFile::encodeName(base + GRA).constData()) != 0)
        return {};
    ::rename(QFile::encodeName(copie.Description()).constData(), QFile::encodeName(base + JSON).constData());
    Verrous()[CheminVerrou()].noms.insert(nom);
    // The dead editor's lock file goes with its last copy.
    const QString prefixe = QString::number(copie.pid) + "-";
    const QStringList restes = QDir(dossier).entryList({prefixe + "*"}, QDir::Files);
    if (restes.isEmpty() && copie.pid != pid && !ProprietaireVivant(copie.pid))
        QFile::remove(dossier + "/" + QString::number(copie.pid) + VERROU);
    return nom;
}
