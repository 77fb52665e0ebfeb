// The recovery copies: the store on its own (atomic writes, listing,
// removal, live and abandoned owners), the editor's copies as it edits,
// saves and closes, the offer at start, and the real editor killed in the
// middle of its work and started again.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "Commandes.h"
#include "FauxInterlocuteur.h"
#include "FichiersEssai.h"
#include "GestionnaireDocuments.h"
#include "elements/SGrafcet.h"
#include "doc/TGrafDoc.h"
#include "recuperation/DepotCopies.h"
#include "recuperation/DialogueRecuperation.h"
#include "recuperation/ScenarioEssai.h"
#include "veldraApp.h"
#include "veldraFrame.h"
#include "veldraMDIClient.h"

namespace {

ino_t Inode(const QString& chemin)
{
    struct stat st {};
    return ::stat(QFile::encodeName(chemin).constData(), &st) == 0 ? st.st_ino : 0;
}

QStringList Fichiers(const QString& dossier) { return QDir(dossier).entryList(QDir::Files, QDir::Name); }

// Process ids no editor of this machine has (above the kernel's limit).
constexpr qint64 PID_A = 9000001;
constexpr qint64 PID_B = 9000002;

// ---- the store on its own ----

TEST(DepotCopies, WritesAtomicallyListsAndRemoves)
{
    QTemporaryDir t;
    const QString dossier = t.filePath("etat/veldra/recuperation");
    const QDateTime quand = QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30), Qt::UTC);
    {
        DepotCopies a(dossier, PID_A);
        const QString nom = a.NouveauNom();
        EXPECT_TRUE(nom.startsWith(QString::number(PID_A) + "-")) << nom.toStdString();
        QString erreur;
        ASSERT_TRUE(a.Ecrit(nom, "premier", "/x/moteur.gra", "moteur.gra", quand, &erreur)) << erreur.toStdString();
        ASSERT_TRUE(a.Ecrit(nom, QByteArray("second\0octet", 12), "/x/moteur.gra", "moteur.gra", quand.addSecs(5),
                            &erreur));
        // The copy, its description and the owner's lock; no temporary file left.
        EXPECT_EQ(Fichiers(dossier), (QStringList{nom + ".gra", nom + ".json", QString::number(PID_A) + ".verrou"}));
        EXPECT_EQ(Contenu(dossier + "/" + nom + ".gra"), QByteArray("second\0octet", 12));
        EXPECT_EQ(QFileInfo(dossier).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
        const DepotCopies::Copie c = a.Lit(nom);
        EXPECT_EQ(c.pid, PID_A);
        EXPECT_EQ(c.chemin, "/x/moteur.gra");
        EXPECT_EQ(c.titre, "moteur.gra");
        EXPECT_EQ(c.date, quand.addSecs(5));
        // A second copy, then the first removed: only the second stays.
        const QString autre = a.NouveauNom();
        EXPECT_NE(autre, nom);
        ASSERT_TRUE(a.Ecrit(autre, "x", QString(), "Sans titre", quand, &erreur));
        a.Retire(nom);
        EXPECT_FALSE(QFileInfo::exists(dossier + "/" + nom + ".gra"));
        EXPECT_FALSE(QFileInfo::exists(dossier + "/" + nom + ".json"));
        EXPECT_TRUE(QFileInfo::exists(dossier + "/" + autre + ".gra"));
    }
    // A store in a folder that cannot be made says why and writes nothing.
    Ecrit(t.filePath("fichier"), "x");
    DepotCopies impossible(t.filePath("fichier/recuperation"), PID_B);
    QString erreur;
    EXPECT_FALSE(impossible.Ecrit(impossible.NouveauNom(), "x", QString(), "Sans titre", quand, &erreur));
    EXPECT_TRUE(erreur.contains("fichier/recuperation")) << erreur.toStdString();
}

TEST(DepotCopies, OnlyCopiesOfEditorsNoLongerRunningAreOfferedAndOnlyOnce)
{
    QTemporaryDir t;
    const QString dossier = t.path();
    const QDateTime quand = QDateTime::currentDateTimeUtc();
    auto a = std::make_unique<DepotCopies>(dossier, PID_A);
    const QString nom = a->NouveauNom();
    ASSERT_TRUE(a->Ecrit(nom, "travail", "/x/a.gra", "a.gra", quand));

    // This process: its own store sees A's lock held, as another editor would.
    DepotCopies moi(dossier);
    EXPECT_TRUE(moi.ProprietaireVivant(PID_A));
    EXPECT_TRUE(moi.Abandonnees().isEmpty());

    // A stops (its lock goes with it, as with a process killed).
    a.reset();
    EXPECT_FALSE(moi.ProprietaireVivant(PID_A));
    const QList<DepotCopies::Copie> abandonnees = moi.Abandonnees();
    ASSERT_EQ(abandonnees.size(), 1);
    EXPECT_EQ(abandonnees[0].chemin, "/x/a.gra");
    EXPECT_EQ(Contenu(abandonnees[0].Diagramme()), "travail");

    // Taken by this editor: under its own id, A's lock file gone; a
    // second taker finds nothing.
    const QString pris = moi.Adopte(abandonnees[0]);
    ASSERT_FALSE(pris.isEmpty());
    EXPECT_TRUE(pris.startsWith(QString::number(::getpid()) + "-"));
    EXPECT_EQ(Contenu(dossier + "/" + pris + ".gra"), "travail");
    EXPECT_EQ(moi.Lit(pris).chemin, "/x/a.gra");
    EXPECT_FALSE(QFileInfo::exists(dossier + "/" + QString::number(PID_A) + ".verrou"));
    EXPECT_TRUE(moi.Adopte(abandonnees[0]).isEmpty());
    EXPECT_TRUE(moi.Abandonnees().isEmpty());

    // Another editor started meanwhile leaves it alone while this one runs.
    {
        DepotCopies b(dossier, PID_B);
        EXPECT_TRUE(b.ProprietaireVivant(::getpid()));
        EXPECT_TRUE(b.Abandonnees().isEmpty());
    }

    // A copy whose lock file is gone, and one whose description was lost:
    // both offered, the second with its file's time and no name.
    Ecrit(dossier + "/" + QString::number(PID_B) + "-1.gra", "sans verrou");
    Ecrit(dossier + "/" + QString::number(PID_B) + "-1.json",
          QJsonDocument(QJsonObject{{"chemin", ""}, {"titre", "Sans titre"}, {"date", "2026-01-02T03:04:05.000Z"}})
              .toJson());
    Ecrit(dossier + "/" + QString::number(PID_B) + "-2.gra", "sans description");
    // Files of other kinds are no copies.
    Ecrit(dossier + "/notes.gra", "rien");
    const QList<DepotCopies::Copie> deux = moi.Abandonnees();
    ASSERT_EQ(deux.size(), 2);
    // Oldest first.
    EXPECT_EQ(Contenu(deux[0].Diagramme()), "sans verrou");
    EXPECT_EQ(deux[0].date, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
    EXPECT_EQ(deux[1].titre, "Sans titre");
    EXPECT_TRUE(deux[1].date.isValid());
    moi.Supprime(deux[0]);
    EXPECT_FALSE(QFileInfo::exists(deux[0].Diagramme()));
    EXPECT_FALSE(QFileInfo::exists(deux[0].Description()));
    EXPECT_EQ(moi.Abandonnees().size(), 1);
}

TEST(DepotCopies, CopiesLeftUnderThisProcessIdByAnEarlierEditorAreOffered)
{
    // After a restart of the machine, a new editor may get the id of the
    // one that crashed: its copies are not this editor's own.
    QTemporaryDir t;
    const QString avant = QString::number(::getpid()) + "-1";
    Ecrit(t.filePath(avant + ".gra"), "avant");
    DepotCopies moi(t.path());
    const QString mien = moi.NouveauNom();
    EXPECT_NE(mien, avant);
    ASSERT_TRUE(moi.Ecrit(mien, "maintenant", QString(), "Sans titre", QDateTime::currentDateTimeUtc()));
    const QList<DepotCopies::Copie> l = moi.Abandonnees();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(Contenu(l[0].Diagramme()), "avant");
}

TEST(DepotCopies, StateDirectoryFollowsXdgStateHome)
{
    const QByteArray ancien = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/srv/etat");
    EXPECT_EQ(DepotCopies::DossierParDefaut(), "/srv/etat/veldra/recuperation");
    qputenv("XDG_STATE_HOME", "relatif");
    EXPECT_EQ(DepotCopies::DossierParDefaut(), QDir::homePath() + "/.local/state/veldra/recuperation");
    qputenv("XDG_STATE_HOME", ancien);
}

// ---- entries put in the folder by someone else ----

mode_t Mode(const QString& chemin)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(chemin).constData(), &st) == 0 ? st.st_mode : 0;
}

void FaitTube(const QString& chemin) { ASSERT_EQ(::mkfifo(QFile::encodeName(chemin).constData(), 0600), 0); }

void FaitLien(const QString& cible, const QString& chemin) { ASSERT_TRUE(QFile::link(cible, chemin)); }

// What a stopped editor leaves: a copy and its description.
void CopieMorte(const QString& dossier, const QString& nom = QString::number(PID_A) + "-1")
{
    Ecrit(dossier + "/" + nom + ".gra", "travail");
    Ecrit(dossier + "/" + nom + ".json",
          QJsonDocument(QJsonObject{{"chemin", "/x/a.gra"}, {"titre", "a.gra"}, {"date", "2026-01-02T03:04:05.000Z"}})
              .toJson());
}

// Every entry of the folder with its mode, the folder itself first.
QMap<QString, mode_t> Etat(const QString& dossier)
{
    QMap<QString, mode_t> etat{{QString(), Mode(dossier)}};
    struct stat st {};
    if (::stat(QFile::encodeName(dossier).constData(), &st) == 0)
        etat.insert(QStringLiteral("/"), st.st_mode);
    for (const QString& n :
         QDir(dossier).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        etat.insert(n, Mode(dossier + "/" + n));
    return etat;
}

// The offer's listing, or nothing when it has not come back within a time
// no listing takes. A listing blocked on a pipe is then let go by opening
// the folder's pipes for writing.
std::optional<QList<DepotCopies::Copie>> ListeBornee(const DepotCopies& depot, const QString& dossier)
{
    auto liste = std::async(std::launch::async, [&depot] { return depot.Abandonnees(); });
    if (liste.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return liste.get();
    while (liste.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        for (const QString& n : QDir(dossier).entryList(QDir::System | QDir::NoDotAndDotDot)) {
            const int fd = ::open(QFile::encodeName(dossier + "/" + n).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    }
    liste.get();
    return std::nullopt;
}

struct Plantee {
    const char* quoi;
    // Puts the entries in the folder `dossier` (not made yet) of `t`;
    // `notes` is a file of the user's.
    std::function<void(QTemporaryDir& t, const QString& dossier, const QString& notes)> prepare;
    // Whether this editor (PID_B) can write a copy there.
    bool ecrite;
    // The copies offered back.
    int offertes;
    // A name a copy of this editor is refused under.
    const char* nomRefuse = nullptr;
};

TEST(DepotCopies, EntriesPutInTheFolderBySomeoneElseAreLeftAloneAndNeverBlock)
{
    const QString B = QString::number(PID_B);
    const QString A = QString::number(PID_A);
    const auto dossierPrive = [](const QString& d) {
        ASSERT_TRUE(QDir().mkpath(d));
        QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    const Plantee cas[] = {
        {"links named after this editor's lock and the next ones",
         [&](QTemporaryDir&, const QString& d, const QString& notes) {
             dossierPrive(d);
             for (qint64 p = PID_B; p < PID_B + 3; ++p)
                 FaitLien(notes, d + "/" + QString::number(p) + ".verrou");
             CopieMorte(d);
         },
         false, 1},
        {"a pipe as a stopped editor's lock",
         [&](QTemporaryDir&, const QString& d, const QString&) {
             dossierPrive(d);
             CopieMorte(d);
             FaitTube(d + "/" + A + ".verrou");
         },
         true, 1},
        {"a pipe as this editor's lock",
         [&](QTemporaryDir&, const QString& d, const QString&) {
             dossierPrive(d);
             FaitTube(d + "/" + B + ".verrou");
         },
         false, 0},
        {"a pipe as a copy's description and under a copy's name",
         [&](QTemporaryDir&, const QString& d, const QString&) {
             dossierPrive(d);
             Ecrit(d + "/" + A + "-1.gra", "travail");
             FaitTube(d + "/" + A + "-1.json");
             FaitTube(d + "/" + A + "-2.gra");
         },
         true, 1},
        {"links under copies' names",
         [&](QTemporaryDir&, const QString& d, const QString& notes) {
             dossierPrive(d);
             FaitLien(notes, d + "/" + A + "-1.gra");
             CopieMorte(d, A + "-2");
             QFile::remove(d + "/" + A + "-2.json");
             FaitLien(notes, d + "/" + A + "-2.json");
             FaitLien(notes, d + "/" + B + "-1.gra");
             FaitLien(d + "/absent", d + "/" + B + "-1.json");
         },
         true, 1, "9000002-1"},
        {"the folder a link to a shared folder",
         [&](QTemporaryDir& t, const QString& d, const QString&) {
             const QString partage = t.filePath("partage");
             ASSERT_TRUE(QDir().mkpath(partage));
             ASSERT_EQ(::chmod(QFile::encodeName(partage).constData(), 02775), 0);
             CopieMorte(partage);
             FaitLien(partage, d);
         },
         true, 1},
        {"a folder open to its group",
         [&](QTemporaryDir&, const QString& d, const QString&) {
             ASSERT_TRUE(QDir().mkpath(d));
             ASSERT_EQ(::chmod(QFile::encodeName(d).constData(), 0750), 0);
             CopieMorte(d);
         },
         true, 1},
        {"a folder made read-only",
         [&](QTemporaryDir&, const QString& d, const QString&) {
             dossierPrive(d);
             CopieMorte(d);
             ASSERT_EQ(::chmod(QFile::encodeName(d).constData(), 0500), 0);
         },
         false, 1},
    };
    for (const Plantee& c : cas) {
        SCOPED_TRACE(c.quoi);
        QTemporaryDir t;
        const QString notes = t.filePath("notes.txt");
        const QByteArray texte = "mes notes\n";
        Ecrit(notes, texte);
        ASSERT_EQ(::chmod(QFile::encodeName(notes).constData(), 0640), 0);
        const QString dossier = t.filePath("recuperation");
        c.prepare(t, dossier, notes);
        if (::testing::Test::HasFatalFailure())
            return;
        const QMap<QString, mode_t> avant = Etat(dossier);

        DepotCopies moi(dossier, PID_B);
        const auto offertes = ListeBornee(moi, dossier);
        if (!offertes) {
            ADD_FAILURE() << "the listing blocked";
            continue;
        }
        EXPECT_EQ(offertes->size(), c.offertes);
        QString erreur;
        EXPECT_EQ(
            moi.Ecrit(moi.NouveauNom(), "copie", QString(), "Sans titre", QDateTime::currentDateTimeUtc(), &erreur),
            c.ecrite)
            << erreur.toStdString();
        if (!c.ecrite) {
            EXPECT_TRUE(erreur.contains(dossier)) << erreur.toStdString();
        }
        if (c.nomRefuse) {
            EXPECT_FALSE(
                moi.Ecrit(c.nomRefuse, "copie", QString(), "Sans titre", QDateTime::currentDateTimeUtc(), &erreur));
            EXPECT_TRUE(erreur.contains("pas un fichier ordinaire")) << erreur.toStdString();
        }
        // What was there keeps its kind and mode; where no copy could be
        // written, nothing was added either.
        const QMap<QString, mode_t> apres = Etat(dossier);
        for (auto it = avant.begin(); it != avant.end(); ++it)
            EXPECT_EQ(apres.value(it.key()), it.value()) << it.key().toStdString();
        if (!c.ecrite) {
            EXPECT_EQ(QStringList(apres.keys()).join(' ').toStdString(),
                      QStringList(avant.keys()).join(' ').toStdString());
        }

        // Each copy offered is taken back with its bytes; the entries
        // around it stay.
        for (const DepotCopies::Copie& copie : *offertes) {
            const QString nom = moi.Adopte(copie);
            ASSERT_FALSE(nom.isEmpty());
            EXPECT_EQ(Contenu(moi.Lit(nom).Diagramme()), "travail");
        }
        const QMap<QString, mode_t> fin = Etat(dossier);
        for (auto it = avant.begin(); it != avant.end(); ++it) {
            if (!it.key().endsWith(".gra") && !it.key().endsWith(".json")) {
                EXPECT_EQ(fin.value(it.key()), it.value()) << it.key().toStdString();
            }
        }
        EXPECT_EQ(Contenu(notes), texte);
        EXPECT_EQ(Mode(notes), mode_t(S_IFREG | 0640));
        if (S_ISDIR(Mode(dossier)))
            ::chmod(QFile::encodeName(dossier).constData(), 0700);
    }
}

TEST(DepotCopies, ALockFileLeftUnderThisProcessIdIsTakenButNeverWritten)
{
    QTemporaryDir t;
    const QString verrou = t.filePath(QString::number(PID_B) + ".verrou");
    Ecrit(verrou, "ancien\n");
    {
        DepotCopies b(t.path(), PID_B);
        ASSERT_TRUE(b.Ecrit(b.NouveauNom(), "x", QString(), "Sans titre", QDateTime::currentDateTimeUtc()));
        EXPECT_EQ(Contenu(verrou), "ancien\n");
        EXPECT_TRUE(DepotCopies(t.path(), PID_A).ProprietaireVivant(PID_B));
    }
    EXPECT_FALSE(DepotCopies(t.path(), PID_A).ProprietaireVivant(PID_B));
}

TEST(DepotCopies, ALockFileOfAnotherUserIsNeitherTakenNorWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator can give a file to another user";
    QTemporaryDir t;
    const QString verrou = t.filePath(QString::number(PID_B) + ".verrou");
    Ecrit(verrou, "autre\n");
    ASSERT_EQ(::chown(QFile::encodeName(verrou).constData(), 65534, 65534), 0);
    DepotCopies b(t.path(), PID_B);
    QString erreur;
    EXPECT_FALSE(b.Ecrit(b.NouveauNom(), "x", QString(), "Sans titre", QDateTime::currentDateTimeUtc(), &erreur));
    EXPECT_TRUE(erreur.contains("autre utilisateur")) << erreur.toStdString();
    EXPECT_EQ(Contenu(verrou), "autre\n");
    // Nor does it say whether its editor runs: the process id does.
    EXPECT_FALSE(DepotCopies(t.path(), PID_A).ProprietaireVivant(PID_B));
}

TEST(DepotCopies, OnlyAFolderTheStoreMakesIsMadePrivate)
{
    QTemporaryDir t;
    const mode_t masque = ::umask(0);
    {
        DepotCopies d(t.filePath("etat/recuperation"), PID_B);
        EXPECT_TRUE(d.Ecrit(d.NouveauNom(), "x", QString(), "Sans titre", QDateTime::currentDateTimeUtc()));
    }
    ::umask(masque);
    EXPECT_EQ(Mode(t.filePath("etat/recuperation")), mode_t(S_IFDIR | 0700));
}

TEST(DepotCopies, DescriptionsLeftAloneByStoppedEditorsGoAndEveryCopyHasAName)
{
    QTemporaryDir t;
    const QString dossier = t.path();
    const QString A = QString::number(PID_A);
    // A stopped editor's description without its diagram goes; that of a
    // running editor stays (it may be between its two files).
    Ecrit(dossier + "/" + A + "-9.json", "{}");
    DepotCopies b(dossier, PID_B);
    const QString sien = b.NouveauNom();
    ASSERT_TRUE(b.Ecrit(sien, "x", QString(), "Sans titre", QDateTime::currentDateTimeUtc()));
    QFile::remove(dossier + "/" + sien + ".gra");

    // Titles from the description, or from its path, or the copy's own name.
    struct Cas {
        const char* chemin;
        const char* titre;
        QString attendu;
    };
    const Cas cas[] = {
        {"/", "", A + "-1.gra"},   {"/x/", "  ", A + "-2.gra"},
        {"", "", "Sans titre"},    {"/x/moteur.gra", "", "moteur.gra"},
        {"/", "Moteur", "Moteur"},
    };
    int n = 0;
    for (const Cas& c : cas) {
        const QString nom = A + "-" + QString::number(++n);
        Ecrit(dossier + "/" + nom + ".gra", "x");
        Ecrit(dossier + "/" + nom + ".json",
              QJsonDocument(QJsonObject{{"chemin", c.chemin},
                                        {"titre", c.titre},
                                        {"date", QStringLiteral("2026-01-02T03:04:0%1.000Z").arg(n)}})
                  .toJson());
    }
    DepotCopies moi(dossier);
    const QList<DepotCopies::Copie> copies = moi.Abandonnees();
    EXPECT_FALSE(QFileInfo::exists(dossier + "/" + A + "-9.json"));
    EXPECT_TRUE(QFileInfo::exists(dossier + "/" + sien + ".json"));
    ASSERT_EQ(copies.size(), int(std::size(cas)));
    DialogueRecuperation offre(copies);
    for (int i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(cas[i].attendu.toStdString());
        EXPECT_EQ(copies[i].titre.toStdString(), cas[i].attendu.toStdString());
        EXPECT_TRUE(offre.Ligne(i).startsWith(cas[i].attendu + " — ")) << offre.Ligne(i).toStdString();
    }
}

// ---- the editor's copies ----

// An application on a settings file and a state directory of its own.
class Copies : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.isValid());
        qputenv("VELDRA_SETTINGS", t.filePath("veldra.ini").toLocal8Bit());
        qputenv("XDG_STATE_HOME", t.filePath("etat").toLocal8Bit());
        dossier = t.filePath("etat/veldra/recuperation");
        // No dialog of the editor may wait for a user here.
        faux.repond = [](QDialog& d) {
            d.reject();
            return 2;
        };
    }
    void Demarre()
    {
        app = std::make_unique<veldraApp>(&faux);
        app->InitMainWindow();
        app->Frame()->show();
        gestionnaire = app->Gestionnaire();
    }
    void TearDown() override { app.reset(); }
    void Joue(const QString& script)
    {
        QString erreur;
        ASSERT_TRUE(scenario::Joue(script, *app->Frame(), *gestionnaire, &erreur)) << erreur.toStdString();
    }
    QStringList Copies_() const { return QDir(dossier).entryList({"*.gra"}, QDir::Files, QDir::Name); }

    QTemporaryDir t;
    QString dossier;
    FauxInterlocuteur faux;
    std::unique_ptr<veldraApp> app;
    GestionnaireDocuments* gestionnaire = nullptr;
};

// Two steps of a chain, as the mouse draws them.
QString Chaine(int x, int y)
{
    return QStringLiteral("commande %1\nclic %2 %3\ncommande %4\nclic %2 %5\n")
        .arg(cmd::OUTIL_PREMIER + ETAPE_INITIALE)
        .arg(x)
        .arg(y)
        .arg(cmd::OUTIL_PREMIER + TRANSITION)
        .arg(y + 30);
}

TEST_F(Copies, ACopyHoldsWhatASaveWritesOnlyWhileThereAreUnsavedChanges)
{
    Demarre();
    Joue(QStringLiteral("commande %1\n").arg(cmd::NOUVEAU));
    TGrafDoc* doc = gestionnaire->DocumentCourant();
    ASSERT_NE(doc, nullptr);
    // Nothing changed: no copy.
    gestionnaire->CopieModifies();
    EXPECT_TRUE(Copies_().isEmpty());

    Joue(Chaine(100, 40));
    ASSERT_TRUE(doc->IsDirty());
    gestionnaire->CopieModifies();
    ASSERT_EQ(Copies_().size(), 1);
    const QString copie = dossier + "/" + Copies_()[0];
    QByteArray octets;
    ASSERT_TRUE(GestionnaireDocuments::Octets(*doc, octets));
    EXPECT_EQ(Contenu(copie), octets);
    DepotCopies lecteur(dossier, PID_B);
    const DepotCopies::Copie c = lecteur.Lit(QFileInfo(copie).completeBaseName());
    EXPECT_EQ(c.titre, "Sans titre");
    EXPECT_TRUE(c.chemin.isEmpty());
    EXPECT_LE(qAbs(c.date.secsTo(QDateTime::currentDateTimeUtc())), 60);

    // Unchanged since: the copy is not written again.
    const ino_t avant = Inode(copie);
    gestionnaire->CopieModifies();
    EXPECT_EQ(Inode(copie), avant);
    // Changed: written again, when another window becomes active too.
    Joue(Chaine(300, 40));
    Joue(QStringLiteral("commande %1\n").arg(cmd::NOUVEAU));
    EXPECT_NE(Inode(copie), avant);
    ASSERT_TRUE(GestionnaireDocuments::Octets(*doc, octets));
    EXPECT_EQ(Contenu(copie), octets);

    // "Enregistrer sous" puts it in the file: the copy goes.
    app->Client()->setActiveSubWindow(app->Client()->subWindowList().first());
    ASSERT_EQ(gestionnaire->DocumentCourant(), doc);
    faux.noms.push_back(t.filePath("dessin.gra"));
    ASSERT_TRUE(gestionnaire->SauvegardeSous(*doc, nullptr));
    EXPECT_TRUE(Copies_().isEmpty());
    EXPECT_EQ(Contenu(t.filePath("dessin.gra")), octets);

    // Changed again, copied, then undone back to the file: the copy goes.
    Joue(Chaine(500, 40));
    gestionnaire->CopieModifies();
    EXPECT_EQ(Copies_().size(), 1);
    app->Frame()->Commande(cmd::DEFAIRE);
    app->Frame()->Commande(cmd::DEFAIRE);
    ASSERT_FALSE(doc->IsDirty());
    gestionnaire->CopieModifies();
    EXPECT_TRUE(Copies_().isEmpty());

    // Changed, copied, saved: gone.
    Joue(Chaine(500, 40));
    gestionnaire->CopieModifies();
    EXPECT_EQ(Copies_().size(), 1);
    ASSERT_TRUE(gestionnaire->Sauvegarde(*doc, nullptr));
    EXPECT_TRUE(Copies_().isEmpty());

    // Changed, copied, closed with "Non" to saving: gone. Cancel keeps it.
    Joue(Chaine(700, 40));
    gestionnaire->CopieModifies();
    EXPECT_EQ(Copies_().size(), 1);
    faux.reponses = {QMessageBox::Cancel};
    app->Client()->setActiveSubWindow(app->Client()->subWindowList().first());
    app->Frame()->Commande(cmd::FERMER);
    EXPECT_EQ(Copies_().size(), 1);
    faux.reponses = {QMessageBox::No};
    app->Frame()->Commande(cmd::FERMER);
    EXPECT_EQ(gestionnaire->NombreDocuments(), 1u);
    EXPECT_TRUE(Copies_().isEmpty());
}

TEST_F(Copies, ACopyThatCannotBeWrittenIsToldOnce)
{
    // The state directory is a file: no copy can go there.
    Ecrit(t.filePath("etat"), "x");
    Demarre();
    Joue(QStringLiteral("commande %1\n").arg(cmd::NOUVEAU) + Chaine(100, 40));
    gestionnaire->CopieModifies();
    Joue(Chaine(300, 40));
    gestionnaire->CopieModifies();
    ASSERT_EQ(faux.messages.size(), 1u);
    EXPECT_TRUE(faux.messages[0].texte.contains("copie de récupération")) << faux.messages[0].texte.toStdString();
    EXPECT_TRUE(faux.messages[0].texte.contains("Sans titre"));
}

TEST_F(Copies, TheOfferRecoversIgnoresForNextTimeOrDeletes)
{
    // Three copies left by an editor that stopped.
    QByteArray octets[3];
    {
        Demarre();
        // Drawn here without copies of this process's own.
        gestionnaire->MetDepot(nullptr);
        for (int i = 0; i < 3; ++i) {
            Joue(QStringLiteral("commande %1\n").arg(cmd::NOUVEAU) + Chaine(100 + 200 * i, 40));
            ASSERT_TRUE(GestionnaireDocuments::Octets(*gestionnaire->DocumentCourant(), octets[i]));
        }
        app.reset();
        DepotCopies mort(dossier, PID_A);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(mort.Ecrit(mort.NouveauNom(), octets[i], i == 0 ? t.filePath("a.gra") : QString(),
                                   i == 0 ? "a.gra" : "Sans titre",
                                   QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9 + i), Qt::LocalTime)));
    }
    Ecrit(t.filePath("a.gra"), "ancien");

    // Each offered once, with its name, its file and the time of its copy:
    // the first recovered, the second ignored, the third deleted.
    QStringList lignes;
    faux.repond = [&lignes](QDialog& d) {
        auto* r = qobject_cast<DialogueRecuperation*>(&d);
        if (!r)
            return 2;
        for (int i = 0; i < r->Nombre(); ++i)
            lignes << r->Ligne(i);
        r->MetChoix(1, DialogueRecuperation::IGNORER);
        r->MetChoix(2, DialogueRecuperation::SUPPRIMER);
        return 1;
    };
    faux.reponses = {QMessageBox::Yes}; // deleting is confirmed
    Demarre();
    app->ProposeRecuperation();
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_EQ(lignes[0], QStringLiteral("a.gra — ") + t.filePath("a.gra") + QStringLiteral(" — 06/05/2026 à 07:08:09"));
    EXPECT_EQ(lignes[1], QStringLiteral("Sans titre — Sans titre — 06/05/2026 à 07:08:10"));
    ASSERT_EQ(faux.messages.size(), 1u);
    EXPECT_TRUE(faux.messages[0].texte.contains("Supprimer définitivement"));

    // Recovered: changed, under its own path, the file untouched.
    ASSERT_EQ(gestionnaire->NombreDocuments(), 1u);
    TGrafDoc* doc = gestionnaire->DocumentCourant();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsDirty());
    EXPECT_EQ(QString::fromStdString(doc->GetDocPath()), t.filePath("a.gra"));
    EXPECT_EQ(Contenu(t.filePath("a.gra")), "ancien");
    EXPECT_TRUE(app->Client()->activeSubWindow()->windowTitle().startsWith("a.gra *"));
    QByteArray relu;
    ASSERT_TRUE(GestionnaireDocuments::Octets(*doc, relu));
    EXPECT_EQ(relu, octets[0]);
    // Its copy stays until it is saved: a second crash loses nothing.
    EXPECT_EQ(Copies_().size(), 2);
    ASSERT_TRUE(gestionnaire->Sauvegarde(*doc, nullptr));
    EXPECT_EQ(Contenu(t.filePath("a.gra")), octets[0]);
    EXPECT_EQ(Copies_().size(), 1);

    // The ignored one is offered by the next start; "Plus tard" keeps it.
    app.reset();
    lignes.clear();
    faux.repond = [&lignes](QDialog& d) {
        if (auto* r = qobject_cast<DialogueRecuperation*>(&d))
            for (int i = 0; i < r->Nombre(); ++i)
                lignes << r->Ligne(i);
        return 2;
    };
    Demarre();
    app->ProposeRecuperation();
    EXPECT_EQ(lignes, QStringList{QStringLiteral("Sans titre — Sans titre — 06/05/2026 à 07:08:10")});
    EXPECT_EQ(gestionnaire->NombreDocuments(), 0u);
    app.reset();
    lignes.clear();
    Demarre();
    app->ProposeRecuperation();
    EXPECT_EQ(lignes.size(), 1);
}

// ---- the real editor, killed ----

TEST(EditeurTue, TheNextStartOffersTheCopiesAndRecoversTheBytesASaveWouldWrite)
{
    QTemporaryDir t;
    ASSERT_TRUE(t.isValid());
    const QString chart = t.filePath("aller-retour.gra");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELDRA_EXEMPLES "/aller-retour.gra"), chart));
    const QByteArray original = Contenu(chart);
    Ecrit(t.filePath("veldra.ini"), "[SOFTWARE\\NORIM\\VELDRA]\nPATH=" VELDRA_DONNEES "\n");
    // The chart opened and changed, and a new one drawn.
    const QString script = QStringLiteral("ouvre %1\n").arg(chart) + Chaine(800, 40)
                           + QStringLiteral("commande %1\n").arg(cmd::NOUVEAU) + Chaine(100, 40);
    Ecrit(t.filePath("script.txt"), script.toUtf8());

    // What a save of each edited diagram writes, from the same edits here.
    qputenv("VELDRA_SETTINGS", t.filePath("veldra.ini").toLocal8Bit());
    qputenv("XDG_STATE_HOME", t.filePath("etat-ici").toLocal8Bit());
    QByteArray attendu[2];
    {
        FauxInterlocuteur faux;
        veldraApp app(&faux);
        app.InitMainWindow();
        app.Frame()->show();
        QString erreur;
        ASSERT_TRUE(scenario::Joue(script, *app.Frame(), *app.Gestionnaire(), &erreur)) << erreur.toStdString();
        const auto fenetres = app.Client()->subWindowList();
        ASSERT_EQ(fenetres.size(), 2);
        for (int i = 0; i < 2; ++i) {
            app.Client()->setActiveSubWindow(fenetres[i]);
            ASSERT_TRUE(GestionnaireDocuments::Octets(*app.Gestionnaire()->DocumentCourant(), attendu[i]));
        }
        app.Gestionnaire()->MetDepot(nullptr);
    }
    ASSERT_NE(attendu[0], original);

    // The real editor, copying every 200 ms, plays the edits...
    const QString etat = t.filePath("etat");
    QProcess editeur;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELDRA_SETTINGS", t.filePath("veldra.ini"));
    env.insert("XDG_STATE_HOME", etat);
    env.insert("VELDRA_ESSAI_INTERVALLE_COPIES", "200");
    env.insert("VELDRA_ESSAI_EDITIONS", t.filePath("script.txt"));
    editeur.setProcessEnvironment(env);
    editeur.setProcessChannelMode(QProcess::MergedChannels);
    editeur.start(QStringLiteral(VELDRA_PROGRAMME), {});
    ASSERT_TRUE(editeur.waitForStarted(10000));
    const QString dossier = etat + "/veldra/recuperation";
    const QSet<QByteArray> voulu{attendu[0], attendu[1]};
    QSet<QByteArray> copies;
    QByteArray sortie;
    for (int i = 0; i < 300 && copies != voulu; ++i) {
        editeur.waitForReadyRead(100);
        sortie += editeur.readAll();
        copies.clear();
        for (const QString& f : QDir(dossier).entryList({"*.gra"}, QDir::Files))
            copies << Contenu(dossier + "/" + f);
    }
    ASSERT_EQ(copies, voulu) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains("scénario joué")) << sortie.toStdString();
    // ... and is killed.
    const qint64 pid = editeur.processId();
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(editeur.waitForFinished(10000));
    EXPECT_EQ(Contenu(chart), original);

    // Started again: both offered, recovered as changed diagrams with the
    // very bytes of a save; the file is only written by "Enregistrer".
    qputenv("XDG_STATE_HOME", etat.toLocal8Bit());
    FauxInterlocuteur faux;
    QStringList lignes;
    faux.repond = [&lignes](QDialog& d) {
        if (auto* r = qobject_cast<DialogueRecuperation*>(&d))
            for (int i = 0; i < r->Nombre(); ++i)
                lignes << r->Ligne(i);
        return 1;
    };
    veldraApp app(&faux);
    app.InitMainWindow();
    app.Frame()->show();
    app.ProposeRecuperation();
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_EQ(lignes.filter("aller-retour.gra — " + chart + " — ").size(), 1) << lignes.join("\n").toStdString();
    EXPECT_EQ(lignes.filter(QRegularExpression("^Sans titre — Sans titre — \\d\\d/\\d\\d/\\d{4} à \\d\\d:\\d\\d:\\d\\d$")).size(), 1)
        << lignes.join("\n").toStdString();
    GestionnaireDocuments& g = *app.Gestionnaire();
    ASSERT_EQ(g.NombreDocuments(), 2u);
    for (QMdiSubWindow* s : app.Client()->subWindowList()) {
        app.Client()->setActiveSubWindow(s);
        TGrafDoc* doc = g.DocumentCourant();
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(doc->IsDirty());
        const QString chemin = QString::fromStdString(doc->GetDocPath());
        QByteArray octets;
        ASSERT_TRUE(GestionnaireDocuments::Octets(*doc, octets));
        if (chemin == chart) {
            EXPECT_EQ(octets, attendu[0]);
            EXPECT_EQ(Contenu(chart), original);
            ASSERT_TRUE(g.Sauvegarde(*doc, nullptr));
            EXPECT_EQ(Contenu(chart), attendu[0]);
        } else {
            EXPECT_TRUE(chemin.isEmpty()) << chemin.toStdString();
            EXPECT_EQ(octets, attendu[1]);
            faux.noms.push_back(t.filePath("nouveau.gra"));
            ASSERT_TRUE(g.SauvegardeSous(*doc, nullptr));
            EXPECT_EQ(Contenu(t.filePath("nouveau.gra")), attendu[1]);
        }
    }
    // Saved: no copy left, the dead editor's lock gone with its copies.
    EXPECT_TRUE(QDir(dossier).entryList({"*.gra", "*.json"}, QDir::Files).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dossier + "/" + QString::number(pid) + ".verrou"));
}

} // namespace
