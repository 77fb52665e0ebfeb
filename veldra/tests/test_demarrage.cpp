// The start of the editor on damaged or missing settings and data: each
// case gives one message naming the file and what the editor does, and the
// main window comes up with what could be read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <sys/stat.h>

#include "FauxInterlocuteur.h"
#include "FichiersEssai.h"
#include "platform/Reglages.h"
#include "veldraApp.h"
#include "veldraFrame.h"

namespace {

// ASSERT_TRUE in a void helper returns only from this helper on failure. The failure is still
// recorded, and the calling case carries on with the file unchanged.
void Tronque(const QString& chemin, qint64 taille) { ASSERT_TRUE(QFile::resize(chemin, taille)); }

// One start: a copy of the data directory and a settings file naming it,
// damaged by `abime`; what the message must say.
struct Cas {
    const char* nom;
    std::function<void(const QString& donnees, const QString& reglages)> abime;
    // An empty list means the case expects no message at all. Otherwise exactly one warning is
    // expected, and its text must contain every string listed.
    QStringList attendus; // empty: no message at all
    // An optional check run after the start, given the same two paths. It is left empty by
    // default, so cases without one skip it.
    std::function<void(const QString& donnees, const QString& reglages)> verifie = {};
};

// The case's name in the test's name and messages, not its bytes.
void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }

// These settings follow the PATH section in both tests. reglages_carte rewrites their CARTE entry,
// and reglages_endommages expects P_OPERA to be read back as Perceuse.
const QByteArray REGLAGES = "[SOFTWARE\\NORIM\\VELDRA\\CIBLE]\nCARTE=5\nP_OPERA=Perceuse\n";

class Demarrage : public ::testing::TestWithParam<Cas> {};

TEST_P(Demarrage, OneMessageAndTheWindowComesUp)
{
    const Cas& c = GetParam();
    // Every file the start touches lives in this directory, which is removed when t goes out of
    // scope.
    QTemporaryDir t;
    ASSERT_TRUE(t.isValid());
    const QString donnees = t.filePath("donnees");
    ASSERT_TRUE(QDir().mkpath(donnees));
    // Only these three data files are copied. Each case then damages one of them or the settings.
    for (const char* f : {"LISTE.CAR", "p_opera.lst", "ombrix.ctt"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELDRA_DONNEES) + f, donnees + "/" + f));
    const QString reglages = t.filePath("veldra.ini");
    // The settings are written before abime runs, so a case can damage or replace them. PATH ends
    // with a slash after the data directory.
    Ecrit(reglages, "[SOFTWARE\\NORIM\\VELDRA]\nPATH=" + QFile::encodeName(donnees) + "/\n" + REGLAGES);
    c.abime(donnees, reglages);
    // Both variables are set before the application is built and point into the temporary
    // directory. They stay set for any later test in the same process.
    qputenv("VELDRA_SETTINGS", QFile::encodeName(reglages));
    qputenv("XDG_STATE_HOME", QFile::encodeName(t.filePath("etat")));

    FauxInterlocuteur faux;
    // Every dialog opened during the start is rejected and answered 2, so none of them blocks the
    // run.
    faux.repond = [](QDialog& d) {
        d.reject();
        return 2;
    };
    veldraApp app(&faux);
    // The real start, its event loop left once the start's work is done.
    bool visible = false;
    // This fires 200 ms into the event loop that Run enters. It records whether the frame exists
    // and is shown, then exits the loop so Run returns.
    QTimer::singleShot(200, qApp, [&app, &visible] {
        visible = app.Frame() && app.Frame()->isVisible();
        QCoreApplication::exit(0);
    });
    app.Run();
    EXPECT_TRUE(visible);
    if (c.attendus.isEmpty()) {
        EXPECT_TRUE(faux.messages.empty()) << faux.Textes().join("\n").toStdString();
    } else {
        // ASSERT stops the case when the count is not one, so the checks below never index an
        // empty list. The streamed text shows every message received.
        ASSERT_EQ(faux.messages.size(), 1u) << faux.Textes().join("\n---\n").toStdString();
        EXPECT_EQ(faux.messages[0].icone, QMessageBox::Warning);
        // The warning must be parented to the main window.
        EXPECT_EQ(faux.messages[0].parent, app.Frame());
        for (const QString& a : c.attendus)
            EXPECT_TRUE(faux.messages[0].texte.contains(a)) << a.toStdString() << "\n in \n"
                                                            << faux.messages[0].texte.toStdString();
    }
    if (c.verifie)
        c.verifie(donnees, reglages);
    // This comes after verifie, since donnees_absentes reads Reglages().RepertoireDonnees() in its
    // check.
    Reglages::RemplaceDonnees({});
}

// Each entry holds a name, a damage step, the expected fragments and an optional check. The "rien"
// case damages nothing and expects no message.
const Cas CAS[] = {
    {"rien", [](const QString&, const QString&) {}, {}},
    {"reglages_dossier",
     [](const QString&, const QString& r) {
         // The settings file is replaced by a directory of the same name. Its verifie confirms
         // that the start leaves that directory in place.
         QFile::remove(r);
         QDir().mkpath(r);
     },
     {"Le fichier de réglages", "veldra.ini", "ne peut pas être lu", "c'est un dossier", "réglages par défaut"},
     [](const QString&, const QString& r) { EXPECT_TRUE(QFileInfo(r).isDir()); }},
    {"reglages_tube",
     [](const QString&, const QString& r) {
         QFile::remove(r);
         // A named pipe with mode 0600 takes the settings file's place, and the message must say
         // it is not an ordinary file.
         ASSERT_EQ(::mkfifo(QFile::encodeName(r).constData(), 0600), 0);
     },
     {"veldra.ini", "n'est pas un fichier ordinaire"}},
    {"reglages_endommages",
     [](const QString&, const QString& r) {
         QByteArray o = Contenu(r);
         // The explicit length keeps the embedded zero bytes, which a plain C string would cut at
         // the first one.
         o += QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR garbage\n", 24);
         Ecrit(r, o);
     },
     {"veldra.ini", "est endommagé", "3 lignes illisibles", "réglages qu'il a pu lire", ".endommage-"},
     [](const QString&, const QString& r) {
         // The file as it was is kept aside; what could be read is kept.
         const QStringList copies = QFileInfo(r).dir().entryList({"veldra.ini.endommage-*"});
         // Exactly one kept copy, matched by its ".endommage-" name pattern, must exist beside the
         // settings.
         ASSERT_EQ(copies.size(), 1);
         EXPECT_TRUE(Contenu(QFileInfo(r).dir().filePath(copies[0])).contains("IHDR garbage"));
         // The lines before the damage are still read, so the operative part named in REGLAGES
         // survives.
         EXPECT_EQ(Reglages(r.toStdString()).NomPop(), "Perceuse");
     }},
    {"reglages_carte",
     [](const QString&, const QString& r) {
         QByteArray o = Contenu(r);
         // The card number becomes non-numeric, and the message must say that the Simulation card
         // is taken instead.
         o.replace("CARTE=5", "CARTE=cinq");
         Ecrit(r, o);
     },
     {"veldra.ini", "CARTE=cinq", "la carte Simulation est prise"}},
    {"donnees_absentes",
     [](const QString& d, const QString&) { QDir(d).removeRecursively(); },
     {"Le dossier de données", "donnees", "est introuvable", "fournies avec le programme"},
     [](const QString& d, const QString& r) {
         // With the user's directory gone, the supplied data directory is used, yet the settings
         // file still names the user's directory.
         EXPECT_EQ(Reglages().RepertoireDonnees(), Reglages::DonneesFournies());
         // The settings still name the user's directory.
         EXPECT_TRUE(Contenu(r).contains(QFile::encodeName(d)));
     }},
    {"cartes_absentes", [](const QString& d, const QString&) { QFile::remove(d + "/LISTE.CAR"); },
     {"La liste des cartes", "LISTE.CAR", "est introuvable"}},
    {"cartes_tronquees", [](const QString& d, const QString&) { Tronque(d + "/LISTE.CAR", 2 + 23 + 5); },
     {"LISTE.CAR", "est endommagée", "seule la première carte a pu être lue"}},
    {"cartes_compte_negatif",
     [](const QString& d, const QString&) { Ecrit(d + "/LISTE.CAR", QByteArray("\xff\xff", 2)); },
     {"LISTE.CAR", "est endommagée", "aucune carte n'a pu être lue"}},
    {"parties_tronquees", [](const QString& d, const QString&) { Tronque(d + "/p_opera.lst", 2 + 24 + 72 + 10); },
     {"Le fichier des parties opératives", "p_opera.lst", "est endommagé", "au milieu d'une partie"}},
    {"parties_illisibles",
     [](const QString& d, const QString&) {
         // The parts file is replaced by a directory of the same name.
         QFile::remove(d + "/p_opera.lst");
         QDir().mkpath(d + "/p_opera.lst");
     },
     {"p_opera.lst", "n'est pas un fichier ordinaire", "Aucune partie opérative"}},
    {"parties_compte_negatif",
     [](const QString& d, const QString&) { Ecrit(d + "/p_opera.lst", QByteArray("\x00\x80", 2)); },
     {"p_opera.lst", "son début ne se lit pas"}},
    {"constantes_tronquees",
     [](const QString& d, const QString&) { Tronque(d + "/ombrix.ctt", QFileInfo(d + "/ombrix.ctt").size() - 1); },
     {"Le fichier des constantes", "ombrix.ctt", "au milieu d'une constante", "premières constantes sont lues"}},
    {"constantes_absentes", [](const QString& d, const QString&) { QFile::remove(d + "/ombrix.ctt"); },
     {"ombrix.ctt", "est introuvable", "sans constantes"}},
};

// The fourth argument names each instance after the case's nom, so every nom must be unique and
// valid in a test name.
INSTANTIATE_TEST_SUITE_P(Cas, Demarrage, ::testing::ValuesIn(CAS),
                         [](const ::testing::TestParamInfo<Cas>& i) { return std::string(i.param.nom); });

// Several damaged at once: still one message, a paragraph each.
TEST(DemarrageGroupe, SeveralProblemsMakeOneMessage)
{
    QTemporaryDir t;
    const QString donnees = t.filePath("donnees");
    ASSERT_TRUE(QDir().mkpath(donnees));
    // Both data files are given short contents and ombrix.ctt is never created, so the text must
    // mention all three files.
    Ecrit(donnees + "/LISTE.CAR", QByteArray("\x05\x00", 2));
    Ecrit(donnees + "/p_opera.lst", QByteArray("\x01\x00", 2));
    Ecrit(t.filePath("veldra.ini"), "[SOFTWARE\\NORIM\\VELDRA]\nPATH=" + QFile::encodeName(donnees) + "/\n" + REGLAGES);
    qputenv("VELDRA_SETTINGS", QFile::encodeName(t.filePath("veldra.ini")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(t.filePath("etat")));
    FauxInterlocuteur faux;
    veldraApp app(&faux);
    // The main window is built without Run, and the data problems are reported by direct calls.
    app.InitMainWindow();
    app.SignaleDonnees();
    // A second report must not add another message.
    app.SignaleDonnees(); // told once
    ASSERT_EQ(faux.messages.size(), 1u);
    const QString texte = faux.messages[0].texte;
    // Three paragraphs joined by blank lines give exactly two "\n\n" separators.
    EXPECT_EQ(texte.count("\n\n"), 2) << texte.toStdString();
    EXPECT_TRUE(texte.contains("LISTE.CAR"));
    EXPECT_TRUE(texte.contains("p_opera.lst"));
    EXPECT_TRUE(texte.contains("ombrix.ctt"));
}

} // namespace
