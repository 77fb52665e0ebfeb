// The recovery folder of the editor: a folder built from the bytes (copies,
// descriptions, locks, and what anyone who may write the folder could put
// there: links, pipes, folders), listed as the offer at start lists it,
// each description read, then a copy written and one taken back. Nothing
// outside the folder is ever changed, nothing blocks, and every copy
// offered is a regular file with a name to show.
//
// The input describes the folder entry by entry: a line "@K NAME" (at the
// start or after a line feed) begins each, and its content runs to the
// next one. K is f for a regular file, l for a link to a file of the
// user's outside the folder, m for a link to nothing, p for a named pipe,
// d for a folder; any other letter makes a regular file.
#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Commun.h"
#include "recuperation/DepotCopies.h"

namespace {

// This editor's process id: above the kernel's limit, so that no running
// process answers for it; the seeds use it and its neighbours.
constexpr qint64 PID = 9000003;
const QByteArray NOTES = "les notes de l'utilisateur\n";

struct Entree {
    char sorte;
    std::string nom;
    QByteArray contenu;
};

std::vector<Entree> Entrees(const std::uint8_t* donnees, std::size_t taille)
{
    const QByteArray texte(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
    std::vector<Entree> entrees;
    qsizetype debut = texte.startsWith('@') ? 0 : texte.indexOf("\n@");
    if (debut > 0)
        ++debut;
    while (debut >= 0 && debut < texte.size() && entrees.size() < 64) {
        qsizetype suivant = texte.indexOf("\n@", debut);
        const QByteArray bloc = texte.mid(debut, suivant < 0 ? -1 : suivant - debut);
        const qsizetype finLigne = bloc.indexOf('\n');
        const QByteArray entete = bloc.left(finLigne < 0 ? bloc.size() : finLigne);
        Entree e;
        e.sorte = entete.size() > 1 ? entete[1] : 'f';
        e.nom = entete.mid(entete.size() > 2 && entete[2] == ' ' ? 3 : 2, 120).toStdString();
        for (char& c : e.nom)
            if (c == '/' || c == '\0')
                c = '_';
        e.contenu = finLigne < 0 ? QByteArray() : bloc.mid(finLigne + 1);
        if (!e.nom.empty() && e.nom != "." && e.nom != "..")
            entrees.push_back(std::move(e));
        debut = suivant < 0 ? -1 : suivant + 1;
    }
    return entrees;
}

QByteArray Contenu(const QString& chemin)
{
    const std::vector<unsigned char> o = fuzz::Lit(QFile::encodeName(chemin).toStdString());
    return QByteArray(reinterpret_cast<const char*>(o.data()), static_cast<qsizetype>(o.size()));
}

bool Ordinaire(const QString& chemin)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(chemin).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// A folder of this process's own, in memory when the system has one: every
// copy written is flushed to disk, which a disk makes a hundred times slower.
const std::string& Dossier()
{
    static const std::string d = [] {
        char modele[] = "/dev/shm/veldra-fuzz-XXXXXX";
        const char* cree = ::mkdtemp(modele);
        return cree ? std::string(cree) + "/" : fuzz::Dossier();
    }();
    return d;
}

mode_t Mode(const std::string& chemin)
{
    struct stat st {};
    return ::lstat(chemin.c_str(), &st) == 0 ? st.st_mode : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const std::string notes = Dossier() + "notes.txt";
    const std::string racine = Dossier() + "recuperation";
    static const bool pret = [&] {
        fuzz::Ecrit(notes, reinterpret_cast<const std::uint8_t*>(NOTES.constData()), NOTES.size());
        return ::chmod(notes.c_str(), 0640) == 0;
    }();
    if (!pret)
        fuzz::Echec("the user's file cannot be made");
    std::error_code ec;
    std::filesystem::remove_all(racine, ec);
    if (::mkdir(racine.c_str(), 0700) != 0)
        fuzz::Echec("the folder cannot be made");
    const std::vector<Entree> entrees = Entrees(donnees, taille);
    for (const Entree& e : entrees) {
        const std::string chemin = racine + "/" + e.nom;
        // An entry whose name is taken already is not made.
        switch (e.sorte) {
        case 'l':
            (void)::symlink(notes.c_str(), chemin.c_str());
            break;
        case 'm':
            (void)::symlink((racine + "/absent").c_str(), chemin.c_str());
            break;
        case 'p':
            ::mkfifo(chemin.c_str(), 0600);
            break;
        case 'd':
            ::mkdir(chemin.c_str(), 0700);
            break;
        default:
            if (Mode(chemin) == 0)
                fuzz::Ecrit(chemin, reinterpret_cast<const std::uint8_t*>(e.contenu.constData()),
                            static_cast<std::size_t>(e.contenu.size()));
        }
    }

    const QString dossier = QString::fromStdString(racine);
    {
        DepotCopies depot(dossier, PID);
        const QList<DepotCopies::Copie> offertes = depot.Abandonnees();
        for (const DepotCopies::Copie& c : offertes) {
            if (!Ordinaire(c.Diagramme()))
                fuzz::Echec("a copy offered is not a regular file");
            if (c.pid <= 0 || c.titre.trimmed().isEmpty() || !c.date.isValid())
                fuzz::Echec("a copy offered has no owner, no name to show or no date");
        }
        for (const Entree& e : entrees) {
            const QString nom = QString::fromStdString(e.nom);
            if (nom.endsWith(QStringLiteral(".json")))
                depot.Lit(nom.chopped(5));
        }

        const QString nom = depot.NouveauNom();
        QString erreur;
        const QDateTime quand(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
        if (depot.Ecrit(nom, "copie", QStringLiteral("/x/a.gra"), QStringLiteral("a.gra"), quand, &erreur)) {
            const DepotCopies::Copie c = depot.Lit(nom);
            if (!Ordinaire(c.Diagramme()) || Contenu(c.Diagramme()) != "copie" || c.chemin != "/x/a.gra"
                || c.date != quand)
                fuzz::Echec("a copy written does not read back");
        } else if (erreur.isEmpty()) {
            fuzz::Echec("a copy not written gives no reason");
        }

        if (!offertes.isEmpty()) {
            const QByteArray octets = Contenu(offertes[0].Diagramme());
            const QString pris = depot.Adopte(offertes[0]);
            if (!pris.isEmpty()) {
                const DepotCopies::Copie c = depot.Lit(pris);
                if (Contenu(c.Diagramme()) != octets)
                    fuzz::Echec("a copy taken back lost its bytes");
                depot.Supprime(c);
            }
        }
        depot.Retire(nom);
    }
    if (Contenu(QString::fromStdString(notes)) != NOTES || (Mode(notes) & 07777) != 0640 || !S_ISREG(Mode(notes)))
        fuzz::Echec("the user's file outside the folder was changed");
    if ((Mode(racine) & 07777) != 0700)
        fuzz::Echec("the folder's mode was changed");
    return 0;
}
