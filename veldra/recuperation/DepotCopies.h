#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The recovery copies of the diagrams being edited: what a crash or a power
// loss must not take away. Each copy is two files of one folder (by default
// veldra/recuperation in the user's XDG state directory):
//   <pid>-<n>.gra   exactly the bytes a save of the diagram would write;
//   <pid>-<n>.json  what is needed to offer it back: the diagram's path
//                   (empty for a diagram never saved), its title and the
//                   time of the copy.
// Both are written atomically (a temporary file in the same folder, flushed
// to disk, then renamed), the diagram first, so that the description never
// names bytes that are not there.
//
// Several editors may run at once: the copies carry the process id of the
// editor that wrote them, and each editor holds an exclusive lock on its
// file <pid>.verrou for as long as it runs. The system drops the lock when
// the process dies, whatever kills it: a copy whose owner's lock can be
// taken belongs to a dead editor and may be offered back; another live
// editor's copies are left alone.
//
// The folder may be shared, or reached through a link: the store opens,
// writes, renames and removes only regular files of this user's in it,
// never through a link and never waiting on a pipe. Anything else under a
// copy's or a lock's name is left as it is and told on the error output.
// The folder is made for this user alone when the store creates it; one
// that was there keeps its mode, and one the user may not write in (made
// read-only) is never written.
class DepotCopies {
public:
    struct Copie {
        // The two files' path without their ending.
        QString base;
        qint64 pid = 0;
        // The diagram's path; empty for a diagram never saved.
        QString chemin;
        QString titre;
        QDateTime date;
        QString Diagramme() const { return base + QStringLiteral(".gra"); }
        QString Description() const { return base + QStringLiteral(".json"); }
    };

    // The store in `dossier` (made when the first copy is written);
    // `pid` is the owner of the copies written here (this process).
    explicit DepotCopies(QString dossier = DossierParDefaut(), qint64 pid = -1);
    ~DepotCopies();
    DepotCopies(const DepotCopies&) = delete;
    DepotCopies& operator=(const DepotCopies&) = delete;

    // $XDG_STATE_HOME/veldra/recuperation, ~/.local/state when the variable
    // is not set or not an absolute path.
    static QString DossierParDefaut();
    const QString& Dossier() const { return dossier; }

    // Writes the copy named `nom` (unique in this process: a new name is
    // given by NouveauNom), replacing the previous one of that name. False,
    // with the reason in French, when it could not be written (the folder
    // cannot be made or written in, the lock or the names are taken by
    // something else): the previous copy then stays as it was.
    bool Ecrit(const QString& nom, const QByteArray& octets, const QString& chemin, const QString& titre,
               const QDateTime& date, QString* erreur = nullptr);
    // Removes the copy named `nom` of this process (nothing when there is none).
    void Retire(const QString& nom);
    // A name for a new copy of this process.
    QString NouveauNom();

    // The copies of editors that are no longer running, oldest first. The
    // descriptions such editors left without their diagram are removed.
    QList<Copie> Abandonnees() const;
    // Takes an abandoned copy for this process, so that no other editor
    // offers it while this one runs (and the next start offers it again
    // when it is ignored): its name here, empty when another editor took it
    // first or it is gone. In a folder this process cannot write in, or
    // where its lock is refused, the copy is read where it lies: its own
    // name.
    QString Adopte(const Copie& copie);
    // The copy named `nom` of this process, as the listing gives it.
    Copie Lit(const QString& nom) const;
    // Deletes a copy for good (an abandoned one, or one of this process).
    void Supprime(const Copie& copie);

    // Whether the editor of process `pid` still runs, from its lock.
    bool ProprietaireVivant(qint64 pid) const;

private:
    // Makes the folder when it is missing; false, with the reason, when it
    // cannot be made or written in.
    bool PrepareDossier(QString* erreur);
    bool DossierInscriptible(QString* erreur) const;
    // Takes this process's lock (again when the file was removed meanwhile).
    bool Verrouille(QString* erreur);
    // The names of the folder's entries of every kind that end with `fin`.
    QStringList Entrees(const QString& fin) const;
    QList<Copie> Toutes() const;
    QString CheminVerrou() const;
    Copie Decrit(const QString& base) const;

    QString dossier;
    qint64 pid;
    // This store counts among the users of the process's lock.
    bool inscrit = false;
    int compteur = 0;
};
