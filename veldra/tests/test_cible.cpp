// The target dialogs driven through their real widgets: the card choice and
// its port, the operative-part choice with its additions and removals, and
// the bytes these write to the operative-part file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>

#include "AncresAide.h"
#include "ConversionTexte.h"
#include "FenetreAide.h"
#include "FauxInterlocuteur.h"
#include "FixturesPop.h"
#include "cible/FichierParties.h"
#include "cible/TCarteC.h"
#include "cible/TConfigurer.h"
#include "cible/TOrbanOp.h"
#include "cible/TPartOp.h"
#include "cible/TPuxOp.h"
#include "cible/TSimulOp.h"
#include "platform/Reglages.h"

namespace {

using fixtures::Bloc;
using fixtures::C;
using Octets = std::vector<unsigned char>;

// One card of the list that OctetsListeCartes writes: the name that goes into the fixed name
// field, and the code byte stored after it.
struct Carte {
    const char* nom;
    int code;
};

// Builds the bytes of a card list. First comes the count, written by fixtures::Mot, which takes
// two bytes here (the truncation test counts 2 for it). Then each card takes 23 bytes: a 20-byte
// name field, one code byte and two zero bytes. A single edition byte closes the list. For
// example, the seven CARTES give 2 + 7 * 23 + 1 = 164 bytes.
Octets OctetsListeCartes(const std::vector<Carte>& cartes, int edition)
{
    Octets o;
    fixtures::Mot(o, static_cast<int>(cartes.size()));
    for (const auto& c : cartes) {
        // The field is zeroed first and strncpy copies at most 19 characters, so the name is
        // always followed by at least one zero byte, even when it is 19 characters or longer.
        char nom[20] = {};
        std::strncpy(nom, c.nom, 19);
        o.insert(o.end(), nom, nom + 20);
        o.push_back(static_cast<unsigned char>(c.code));
        o.push_back(0);
        o.push_back(0);
    }
    // The edition byte decides whether parts may be added or removed. With 0,
    // AddAndRemoveButtonsFollowTheCardAndTheParts expects both buttons hidden, even for a part
    // that could otherwise be removed.
    o.push_back(static_cast<unsigned char>(edition));
    return o;
}

// The list SetUp writes for every test, with edition 1. No card has code 4, and each code used by
// a test below (0, 1, 2, 3, 5, 6, 7) appears once, so each code names exactly one card.
const std::vector<Carte> CARTES = {{"Simulation", 0}, {"KR40", 1}, {"ORBAN", 2}, {"PUX", 3},
                                   {"Tolb", 5},       {"EPP", 6},  {"COM", 7}};

// One message box as Avis records it, so a test can check title, text and icon after the dialog
// has returned.
struct Message {
    QString titre;
    QString texte;
    QMessageBox::Icon icone;
};

// One data directory and one settings file per test; the messages are kept
// instead of shown.
class Cible : public ::testing::Test {
protected:
    // The order matters: the data directory must exist and the settings file must name it before
    // any dialog is built, since the dialogs find LISTE.CAR and p_opera.lst through that file.
    // VELDRA_SETTINGS points the code under test at the per-test ini, and the previous value is
    // kept so TearDown can put it back.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The trailing slash is needed because every path below is made by plain concatenation,
        // such as donnees + "LISTE.CAR".
        donnees = tmp.filePath("donnees/").toStdString();
        QDir().mkpath(QString::fromStdString(donnees));
        reglages = tmp.filePath("veldra.ini").toStdString();
        ancienReglages = qgetenv("VELDRA_SETTINGS");
        qputenv("VELDRA_SETTINGS", QByteArray::fromStdString(reglages));
        Reglages r(reglages);
        r.Ecrit(Reglages::CLE_VELDRA, "PATH", donnees);
        ASSERT_TRUE(r.Sauve());
        // Every test starts from the full card list with editing allowed. A test that needs
        // another list overwrites this file before it builds its dialog.
        fixtures::Ecrit(donnees + "LISTE.CAR", OctetsListeCartes(CARTES, 1));
    }
    void TearDown() override
    {
        // This also undoes UnsavedPortIsReported, which points the variable at a path that cannot
        // be written.
        qputenv("VELDRA_SETTINGS", ancienReglages);
    }

    std::string Pop() const { return donnees + "p_opera.lst"; }
    void EcritPop(const std::vector<Bloc>& blocs) { fixtures::Ecrit(Pop(), fixtures::OctetsPop(blocs)); }
    Octets LitPop() const { return fixtures::Lit(Pop()); }

    // Names left in the data directory: no temporary file may stay behind.
    QStringList Fichiers() const
    {
        // Directories are listed as well as files, so a temporary directory left behind by a
        // rewrite would also make the comparison fail.
        QStringList l = QDir(QString::fromStdString(donnees)).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        l.sort();
        return l;
    }

    QTemporaryDir tmp;
    std::string donnees;
    std::string reglages;
    QByteArray ancienReglages;
    // Filled in call order by Avis. Tests that check several phases clear it between them.
    std::vector<Message> messages;
    // The user: records the messages; the dialogs run their own loop.
    struct Avis : FauxInterlocuteur {
        explicit Avis(Cible& c) : cible(c) {}
        // The message is recorded first, then answered by FauxInterlocuteur itself, so the button
        // the dialog gets back is whatever the base class returns.
        QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icone, const QString& titre,
                                            const QString& texte, QMessageBox::StandardButtons boutons,
                                            QMessageBox::StandardButton defaut) override
        {
            cible.messages.push_back({titre, texte, icone});
            return FauxInterlocuteur::Message(parent, icone, titre, texte, boutons, defaut);
        }
        Cible& cible;
    };
    // Members are built in declaration order, so messages already exists when avis takes a
    // reference to this fixture.
    Avis avis{*this};
};

// Returns the first visible top-level widget of type T, or nullptr. Checking visibility skips
// dialogs of the same type that have been built but not shown, such as the first TCarteC in
// CardCodeIsGivenOnOkAndKeptOnCancel once it has returned.
template <class T>
T* Ouvert()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<T*>(w); d && d->isVisible())
            return d;
    }
    return nullptr;
}

// Runs `action` on the modal dialog of type T once it is shown; whatever the
// action leaves open is then cancelled, so a test never waits for a user.
template <class T>
void QuandOuvert(std::function<void(T*)> action)
{
    // A zero-delay single shot runs only once an event loop is turning, so it must be scheduled
    // before Execute or exec is called. It then fires inside the dialog's modal loop, when the
    // dialog is visible. The lambda holds a copy of action, because the caller's argument is gone
    // by then.
    QTimer::singleShot(0, [action] {
        T* d = Ouvert<T>();
        if (!d) {
            ADD_FAILURE() << "the expected dialog is not shown";
            return;
        }
        action(d);
        // If the action closed the dialog with OK or Cancel, nothing more is done. Otherwise
        // reject makes the modal loop return instead of waiting for input.
        if (d->isVisible())
            d->reject();
    });
}

// The widgets are found by object name, and the names are numeric strings. Judging by the tests,
// "1" acts as OK, "2" as Cancel and "998" as the help button.
QComboBox* Liste(QWidget* d, const char* id) { return d->findChild<QComboBox*>(id); }
QLineEdit* Edit(QWidget* d, const char* id) { return d->findChild<QLineEdit*>(id); }
void Clic(QWidget* d, const char* id) { d->findChild<QPushButton*>(id)->click(); }
// isHidden rather than isVisible: a child of a dialog that has never been shown is not visible,
// but it is hidden only if the dialog hid it. So this works on dialogs that are only constructed.
bool Montre(QWidget* d, const char* id) { return !d->findChild<QPushButton*>(id)->isHidden(); }

// ASSERT_GE returns only from this helper, so the calling test goes on after a missing entry, with
// the failure recorded. setCurrentIndex emits the same change signals as a choice made by a user.
void Choisit(QComboBox* l, const QString& texte)
{
    const int i = l->findText(texte);
    ASSERT_GE(i, 0) << texte.toStdString();
    l->setCurrentIndex(i);
}

QStringList Entrees(QComboBox* l)
{
    QStringList t;
    for (int i = 0; i < l->count(); ++i)
        t << l->itemText(i);
    return t;
}

// ---- card choice ----

TEST_F(Cible, CardCodeIsGivenOnOkAndKeptOnCancel)
{
    // The dialog writes the chosen code through the pointer only on OK. The cancelled dialog
    // leaves 0, and the accepted one writes ORBAN's code, 2.
    char carte = 0;
    TCarteC annule(avis, nullptr, &carte);
    QuandOuvert<TCarteC>([](TCarteC* d) {
        Choisit(Liste(d, "102"), "ORBAN");
        Clic(d, "2");
    });
    EXPECT_EQ(annule.Execute(), 2);
    EXPECT_EQ(carte, 0);

    TCarteC choix(avis, nullptr, &carte);
    QuandOuvert<TCarteC>([](TCarteC* d) {
        Choisit(Liste(d, "102"), "ORBAN");
        Clic(d, "1");
    });
    EXPECT_EQ(choix.Execute(), 1);
    EXPECT_EQ(carte, 2);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Cible, InitialCardAndConfigurerFollowTheCode)
{
    // Code 0 prefers the first entry that begins with "simulation", in any case.
    fixtures::Ecrit(donnees + "LISTE.CAR",
                    OctetsListeCartes({{"Banc", 0}, {"SIMULATION PC", 0}, {"KR40", 1}, {"ORBAN", 2},
                                       {"EPP", 6}, {"COM", 7}},
                                      1));
    // One initial code with the entry it should select and whether the "Configurer" button (101)
    // should show.
    struct Cas {
        int code;
        const char* choisie;  // "" : nothing selected
        bool configurer;
    };
    // Code 0 picks "SIMULATION PC" even though "Banc", listed first, also has code 0. Code 9
    // matches no card, so nothing is selected. Configurer shows for KR40, EPP and COM but not for
    // the simulation or ORBAN.
    for (const Cas& cas : std::vector<Cas>{{0, "SIMULATION PC", false},
                                           {1, "KR40", true},
                                           {2, "ORBAN", false},
                                           {6, "EPP", true},
                                           {7, "COM", true},
                                           {9, "", false}}) {
        SCOPED_TRACE(cas.code);
        // The code goes in as a char, as the dialog's pointer parameter takes it.
        char carte = static_cast<char>(cas.code);
        TCarteC d(avis, nullptr, &carte);
        // No Execute is needed: the list, the selection and the button states are all set by the
        // constructor.
        EXPECT_EQ(Liste(&d, "102")->currentText(), QString::fromUtf8(cas.choisie));
        EXPECT_EQ(Montre(&d, "101"), cas.configurer);
        // Without a card chosen, OK has nothing to give back.
        EXPECT_EQ(d.findChild<QPushButton*>("1")->isEnabled(), *cas.choisie != 0);
    }

    // The same dialog, changed by hand, shows that "101" follows the current selection as it
    // changes, not only the initial code.
    char carte = 2;
    TCarteC d(avis, nullptr, &carte);
    EXPECT_EQ(Entrees(Liste(&d, "102")),
              (QStringList{"Banc", "SIMULATION PC", "KR40", "ORBAN", "EPP", "COM"}));
    Choisit(Liste(&d, "102"), "EPP");
    EXPECT_TRUE(Montre(&d, "101"));
    Choisit(Liste(&d, "102"), "Banc");
    EXPECT_FALSE(Montre(&d, "101"));
}

TEST_F(Cible, MissingCardListIsReportedAndTheDialogCancelled)
{
    // With no list file, Execute returns 2 at once after a single warning, and the card code is
    // left untouched.
    QFile::remove(QString::fromStdString(donnees + "LISTE.CAR"));
    char carte = 3;
    TCarteC d(avis, nullptr, &carte);
    EXPECT_EQ(d.Execute(), 2);
    EXPECT_EQ(carte, 3);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].titre, "erreur");
    EXPECT_EQ(messages[0].texte, "Manque fichier d'extension *.car");
    EXPECT_EQ(messages[0].icone, QMessageBox::Warning);

    // The list is found whatever the case of its name.
    messages.clear();
    // The lower-case name is found again; code 3 then selects PUX from CARTES.
    fixtures::Ecrit(donnees + "liste.car", OctetsListeCartes(CARTES, 1));
    TCarteC trouve(avis, nullptr, &carte);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Liste(&trouve, "102")->currentText(), "PUX");
}

TEST_F(Cible, TruncatedCardListOffersTheCardsReadAndSaysSo)
{
    Octets o = OctetsListeCartes(CARTES, 1);
    // 2 count bytes plus two whole 23-byte records, plus 10 bytes of the third record's name
    // field. The third card has no code byte, so only Simulation and KR40 are offered.
    o.resize(2 + 23 * 2 + 10); // two whole records, the third cut
    fixtures::Ecrit(donnees + "LISTE.CAR", o);
    char carte = 0;
    TCarteC d(avis, nullptr, &carte);
    EXPECT_EQ(Entrees(Liste(&d, "102")), (QStringList{"Simulation", "KR40"}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].texte.contains("incomplète"));
}

TEST_F(Cible, NegativeCardCountIsADamagedListNotAnEmptyOne)
{
    // A count of -1 followed by a byte that would read as "editing allowed".
    fixtures::Ecrit(donnees + "LISTE.CAR", Octets{0xFF, 0xFF, 0x01});
    // ListeCartes::Lit is called directly. lue says the file was read, complet says its structure
    // was whole. Here edition stays false although the byte after the count is 1, because a
    // negative count leaves nothing in the file that can be trusted.
    const ListeCartes liste = ListeCartes::Lit(donnees);
    EXPECT_TRUE(liste.lue);
    EXPECT_FALSE(liste.complet);
    EXPECT_FALSE(liste.edition);
    EXPECT_TRUE(liste.cartes.empty());
    char carte = 0;
    TCarteC d(avis, nullptr, &carte);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].texte.contains("incomplète"));
}

// ---- port settings ----

TEST_F(Cible, PortSettingIsShownAndWritten)
{
    // One port case: the stored value before, the entry shown first, the entry chosen, and the
    // stored value expected after OK.
    struct Cas {
        int code;
        const char* stocke;   // value in the store before, nullptr: none
        const char* montre;   // what the list shows first
        const char* choix;    // what the test chooses, nullptr: keeps it
        const char* ecrit;    // the stored value after OK
    };
    // For example, code 7 with nothing stored shows COM1, and choosing COM3 stores "3". Code 6
    // stores the address without its "$". "3bc" is not offered by the list but is shown and kept,
    // while "n'importe" falls back to $378.
    const std::vector<Cas> cas = {
        {7, nullptr, "COM1", "COM3", "3"},
        {1, "5", "COM5", nullptr, "5"},
        {6, nullptr, "$378", "$278", "278"},
        {6, "278", "$278", "$378", "378"},
        // An address the list does not offer is kept, not replaced.
        {6, "3bc", "$3bc", nullptr, "3bc"},
        {6, "n'importe", "$378", nullptr, "378"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.code) + " " + (c.stocke ? c.stocke : "-"));
        // Only code 6 uses the parallel-port key. Every other code uses the serial key, under the
        // value name "KR40", whatever the card's title.
        const bool serie = c.code != 6;
        const char* cle = serie ? "SOFTWARE\\NORIM\\VELDRA\\CARTE" : "Software\\NORIM\\norim_port";
        const char* valeur = serie ? "KR40" : "port";
        {
            Reglages r(reglages);
            r.Ecrit(cle, valeur, c.stocke ? c.stocke : "");
            ASSERT_TRUE(r.Sauve());
        }
        TConfigurer d(avis, nullptr, c.code, "EPP");
        EXPECT_EQ(d.windowTitle(), "EPP");
        EXPECT_EQ(Liste(&d, "101")->currentText(), c.montre);
        if (serie) {
            // The serial list offers eight entries in every serial case.
            EXPECT_EQ(Liste(&d, "101")->count(), 8);
        }
        if (c.choix)
            Choisit(Liste(&d, "101"), c.choix);
        Clic(&d, "1");
        EXPECT_EQ(d.result(), QDialog::Accepted);
        // A new Reglages reads the file again, so this checks what was saved to disk rather than
        // anything held in memory.
        EXPECT_EQ(Reglages(reglages).Lit(cle, valeur, "?"), c.ecrit);
        // The data directory stays where it was.
        EXPECT_EQ(Reglages(reglages).RepertoireDonnees(), donnees);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(Cible, ConfigurerOpensThePortOfTheChosenCard)
{
    // The inner QuandOuvert is scheduled before "101" is clicked, so it fires inside the
    // TConfigurer's own modal loop, opened from the card dialog.
    char carte = 0;
    TCarteC d(avis, nullptr, &carte);
    QuandOuvert<TCarteC>([](TCarteC* d) {
        Choisit(Liste(d, "102"), "EPP");
        QuandOuvert<TConfigurer>([](TConfigurer* c) {
            EXPECT_EQ(c->windowTitle(), "EPP");
            Choisit(Liste(c, "101"), "$278");
            Clic(c, "1");
        });
        Clic(d, "101");
        Clic(d, "2");
    });
    // The card dialog is cancelled, and carte stays 0, but the port is saved all the same: the
    // port dialog's OK writes the setting without waiting for the card dialog's OK.
    EXPECT_EQ(d.Execute(), 2);
    EXPECT_EQ(carte, 0);
    EXPECT_EQ(Reglages(reglages).Lit("Software\\NORIM\\norim_port", "port", ""), "278");
}

TEST_F(Cible, UnsavedPortIsReported)
{
    // The settings file's directory is a regular file: nothing can be written there.
    const QString bloque = tmp.filePath("fichier");
    // An empty regular file is created where the settings directory would have to be, so no file
    // can be created beneath it.
    QFile f(bloque);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The fixture's own settings file is bypassed; TearDown restores the variable.
    qputenv("VELDRA_SETTINGS", (bloque + "/veldra.ini").toUtf8());
    TConfigurer d(avis, nullptr, 7, "COM");
    Choisit(Liste(&d, "101"), "COM2");
    Clic(&d, "1");
    // The dialog stays open, not accepted, and reports one message, so a failed save never looks
    // like a confirmed choice.
    EXPECT_NE(d.result(), QDialog::Accepted);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].texte.startsWith("Le port n'a pas été enregistré"));
}

// ---- new operative parts ----

composant R(int categorie, int nature, int sens, int indice, int masque, const char* label)
{
    // The record is built by C, and then categorie is set. The card-specific records below need a
    // nonzero categorie (11 for ORBAN, 7 and 8 for PUX, 4 and 5 for the ORBAN V and v).
    composant c = C(nature, sens, indice, masque, label);
    c.categorie = static_cast<unsigned char>(categorie);
    return c;
}

// Three blocks. Going by the tests, the first two fields are the card and the read-only flag:
// "Usine" is card 0 and read-only, "Un" is card 0 and removable, and "Trois" belongs to card 2.
const std::vector<Bloc> DEPART = {
    {0, 1, "Usine", {C(0, 0, 0, 1, "e1"), C(0, 1, 0, 1, "S1")}},
    {0, 0, "Un", {C(0, 0, 0, 2, "e2")}},
    {2, 0, "Trois", {C(0, 1, 0, 4, "A2"), C(0, 0, 1, 8, "b3"), C(2, 0, 0, 0, "t/x")}},
};

// The block appended to `avant`, once the start of the file is checked.
struct Ajout {
    // The card byte, the read-only byte, the name as far as its first zero byte, and the records
    // of the appended block.
    unsigned char carte = 0;
    unsigned char protege = 0;
    std::string nom;
    std::vector<composant> records;
};

// Checks that apres is avant with one block appended, then decodes that block. The file starts
// with a two-byte little-endian block count. A block is a card byte, a read-only byte, a 20-byte
// name, a two-byte record count and 72 bytes per record. For example, the 16 records of
// SimulationPartWithTenInputsAndThreeOutputs append 24 + 16 * 72 = 1176 bytes. If the file did not
// grow, a default Ajout is returned after the failure is recorded.
Ajout DernierBloc(const Octets& avant, const Octets& apres)
{
    Ajout a;
    EXPECT_GT(apres.size(), avant.size());
    if (apres.size() <= avant.size() || avant.size() < 2)
        return a;
    // The count grows by one, the blocks already there are untouched.
    EXPECT_EQ(apres[0] | (apres[1] << 8), (avant[0] | (avant[1] << 8)) + 1);
    EXPECT_TRUE(std::equal(avant.begin() + 2, avant.end(), apres.begin() + 2));
    const unsigned char* p = apres.data() + avant.size();
    a.carte = p[0];
    a.protege = p[1];
    // strnlen is bounded by the 20-byte field, so a name with no zero byte would take the whole
    // field without the read going past it.
    a.nom.assign(reinterpret_cast<const char*>(p + 2), strnlen(reinterpret_cast<const char*>(p + 2), 20));
    // The name field is zeroed after the name.
    EXPECT_TRUE(std::all_of(p + 2 + a.nom.size(), p + 22, [](unsigned char o) { return o == 0; }));
    // The record count is read from the last two header bytes of the block, little-endian, like
    // the block count.
    const int n = p[22] | (p[23] << 8);
    EXPECT_EQ(apres.size(), avant.size() + 24 + static_cast<std::size_t>(n) * 72);
    // The loop also stops at the end of the file, so a count that claims more records than were
    // written never makes memcpy read past apres.
    for (int i = 0; i < n && avant.size() + 24 + static_cast<std::size_t>(i + 1) * 72 <= apres.size(); ++i) {
        composant c;
        // Each 72-byte file record is copied whole into a composant, so the comparison below
        // checks the same bytes the file holds.
        std::memcpy(&c, p + 24 + i * 72, 72);
        a.records.push_back(c);
    }
    return a;
}

// Records are compared byte for byte over the whole struct, so any field that differs fails,
// including bytes the readable message does not print.
void AttendRecords(const std::vector<composant>& lus, const std::vector<composant>& attendus)
{
    ASSERT_EQ(lus.size(), attendus.size());
    for (std::size_t i = 0; i < lus.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::memcmp(&lus[i], &attendus[i], sizeof(composant)), 0)
            << "label " << LitChamp(lus[i].label) << " expected " << LitChamp(attendus[i].label)
            << " / categorie " << int(lus[i].categorie) << " nature " << int(lus[i].nature) << " sens "
            << int(lus[i].sens) << " indice " << int(lus[i].indice) << " masque " << int(lus[i].masque);
    }
}

TEST_F(Cible, SimulationPartWithTenInputsAndThreeOutputs)
{
    EcritPop(DEPART);
    const Octets avant = LitPop();
    std::string nom;
    TSimulOp d(avis, nullptr, &nom, donnees);
    EXPECT_EQ(d.windowTitle(), "Partie opérative de simulation");
    EXPECT_EQ(Edit(&d, "101")->text(), "Partie opérative");
    EXPECT_EQ(Edit(&d, "102")->text(), "16");
    EXPECT_EQ(Edit(&d, "103")->text(), "8");
    Edit(&d, "101")->setText("Essai");
    Edit(&d, "102")->setText("10");
    Edit(&d, "103")->setText("3");
    Clic(&d, "1");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(nom, "Essai");

    const Ajout a = DernierBloc(avant, LitPop());
    EXPECT_EQ(a.carte, 0);
    EXPECT_EQ(a.protege, 0);
    EXPECT_EQ(a.nom, "Essai");
    AttendRecords(a.records, {
        R(0, 0, 1, 0, 1, "S1"), R(0, 0, 1, 0, 2, "S2"), R(0, 0, 1, 0, 4, "S3"),
        R(0, 0, 0, 0, 8, "e1"), R(0, 0, 0, 0, 16, "e2"), R(0, 0, 0, 0, 32, "e3"),
        R(0, 0, 0, 0, 64, "e4"), R(0, 0, 0, 0, 128, "e5"),
        R(0, 0, 0, 1, 1, "e6"), R(0, 0, 0, 1, 2, "e7"), R(0, 0, 0, 1, 4, "e8"),
        R(0, 0, 0, 1, 8, "e9"), R(0, 0, 0, 1, 16, "e10"),
        R(0, 2, 0, 0, 0, "t/x"), R(0, 2, 1, 0, 0, "Mxx"), R(0, 2, 0, 0, 0, "Bxx"),
    });
    // Only the two expected files remain, so any temporary file used for the rewrite has been
    // removed.
    EXPECT_EQ(Fichiers(), (QStringList{"LISTE.CAR", "p_opera.lst"}));
}

TEST_F(Cible, SimulationCountsAreReadAndLimited)
{
    // One pair of counts with the expected record total, or 0 when the dialog must refuse and
    // write nothing.
    struct Cas {
        const char* entrees;
        const char* sorties;
        int records; // 0: nothing written, the dialog cancelled
        const char* premier;
        const char* dernier; // last signal before the three templates
    };
    // 250 is limited to 100 signals, so 100 + 3 fixed records gives 103. " 2x" reads as 2 and "-5"
    // as no outputs, giving 2 + 3 = 5 records. "abc", and "-3" with an empty output count, are
    // refused.
    for (const Cas& c : std::vector<Cas>{{"0", "250", 103, "S1", "S100"},
                                         {"250", "0", 103, "e1", "e100"},
                                         {" 2x", "-5", 5, "e1", "e2"},
                                         {"abc", "0", 0, "", ""},
                                         {"-3", "", 0, "", ""}}) {
        SCOPED_TRACE(std::string(c.entrees) + "/" + c.sorties);
        EcritPop(DEPART);
        const Octets avant = LitPop();
        std::string nom = "inchangé";
        TSimulOp d(avis, nullptr, &nom, donnees);
        Edit(&d, "102")->setText(c.entrees);
        Edit(&d, "103")->setText(c.sorties);
        Clic(&d, "1");
        // A refused count must leave the file byte for byte as it was and must not change the
        // caller's name.
        if (c.records == 0) {
            EXPECT_EQ(d.result(), QDialog::Rejected);
            EXPECT_EQ(LitPop(), avant);
            EXPECT_EQ(nom, "inchangé");
            continue;
        }
        EXPECT_EQ(d.result(), QDialog::Accepted);
        const Ajout a = DernierBloc(avant, LitPop());
        ASSERT_EQ(static_cast<int>(a.records.size()), c.records);
        EXPECT_EQ(LitChamp(a.records.front().label), c.premier);
        // The three fixed records come last, so the fourth from the end is the last signal.
        EXPECT_EQ(LitChamp(a.records[a.records.size() - 4].label), c.dernier);
        EXPECT_EQ(LitChamp(a.records.back().label), "Bxx");
    }
}

TEST_F(Cible, OrbanPartRecords)
{
    EcritPop(DEPART);
    const Octets avant = LitPop();
    std::string nom;
    TOrbanOp d(avis, nullptr, &nom, donnees);
    EXPECT_EQ(d.windowTitle(), "Partie opérative");
    EXPECT_EQ(Edit(&d, "105")->text(), "Partie opérative");
    // All four port choices start on "Entrée". Only A and the upper half of C are switched to
    // "Sortie" below.
    for (const char* id : {"101", "102", "103", "104"}) {
        EXPECT_EQ(Entrees(Liste(&d, id)), (QStringList{"Entrée", "Sortie"}));
        EXPECT_EQ(Liste(&d, id)->currentText(), "Entrée");
    }
    Choisit(Liste(&d, "101"), "Sortie");   // port A
    Choisit(Liste(&d, "104"), "Sortie");   // upper half of port C
    Clic(&d, "1");
    EXPECT_EQ(nom, "Partie op\xE9rative"); // Windows-1252 bytes

    const Ajout a = DernierBloc(avant, LitPop());
    EXPECT_EQ(a.carte, 2);
    EXPECT_EQ(a.nom, "Partie op\xE9rative");
    // 8 + 8 + 4 + 4 port bits, V, v and the three fixed records give 29. Outputs (sens 1) get
    // upper-case labels, such as A0 and C4, and inputs get lower-case ones, such as b0 and c0. The
    // two halves of port C are set on their own.
    ASSERT_EQ(a.records.size(), 29u);
    std::vector<composant> attendus;
    for (int b = 0; b < 8; ++b)
        attendus.push_back(R(11, 0, 1, 0, 1 << b, ("A" + std::to_string(b)).c_str()));
    for (int b = 0; b < 8; ++b)
        attendus.push_back(R(11, 0, 0, 1, 1 << b, ("b" + std::to_string(b)).c_str()));
    for (int b = 0; b < 4; ++b)
        attendus.push_back(R(11, 0, 0, 2, 1 << b, ("c" + std::to_string(b)).c_str()));
    for (int b = 4; b < 8; ++b)
        attendus.push_back(R(11, 0, 1, 2, 1 << b, ("C" + std::to_string(b)).c_str()));
    attendus.push_back(R(4, 1, 1, 3, 0, "V"));
    attendus.push_back(R(5, 1, 0, 4, 0, "v"));
    attendus.push_back(R(0, 2, 0, 0, 0, "t/x"));
    attendus.push_back(R(0, 2, 1, 0, 0, "Mxx"));
    attendus.push_back(R(0, 2, 0, 0, 0, "Bxx"));
    AttendRecords(a.records, attendus);
}

TEST_F(Cible, PuxPartRecords)
{
    EcritPop(DEPART);
    const Octets avant = LitPop();
    std::string nom;
    TPuxOp d(avis, nullptr, &nom, donnees);
    EXPECT_EQ(d.windowTitle(), "Partie opérative de la Carte Pux");
    Edit(&d, "109")->setText("Pux 1");
    Choisit(Liste(&d, "102"), "Sortie");   // port B of the first chip
    Choisit(Liste(&d, "105"), "Sortie");   // port A of the second chip
    Choisit(Liste(&d, "108"), "Sortie");   // upper half of its port C
    Clic(&d, "1");

    const Ajout a = DernierBloc(avant, LitPop());
    EXPECT_EQ(a.carte, 3);
    EXPECT_EQ(a.nom, "Pux 1");
    // Two chips of 24 bits each, plus the three fixed records, give 51. The first chip uses
    // categorie 8 with bytes 0 to 2, the second uses categorie 7 with bytes 3 to 5. A label is the
    // port letter (upper case for outputs), the chip number and the bit.
    ASSERT_EQ(a.records.size(), 51u);
    struct Cas {
        std::size_t n;
        composant attendu;
    };
    for (const Cas& c : std::vector<Cas>{{0, R(8, 0, 0, 0, 1, "a10")},
                                         {7, R(8, 0, 0, 0, 128, "a17")},
                                         {8, R(8, 0, 1, 1, 1, "B10")},
                                         {16, R(8, 0, 0, 2, 1, "c10")},
                                         {20, R(8, 0, 0, 2, 16, "c14")},
                                         {24, R(7, 0, 1, 3, 1, "A20")},
                                         {31, R(7, 0, 1, 3, 128, "A27")},
                                         {32, R(7, 0, 0, 4, 1, "b20")},
                                         {40, R(7, 0, 0, 5, 1, "c20")},
                                         {44, R(7, 0, 1, 5, 16, "C24")},
                                         {47, R(7, 0, 1, 5, 128, "C27")},
                                         {48, R(0, 2, 0, 0, 0, "t/x")},
                                         {49, R(0, 2, 1, 0, 0, "Mxx")},
                                         {50, R(0, 2, 0, 0, 0, "Bxx")}}) {
        SCOPED_TRACE(c.n);
        // Each listed record is compared on its own, so the sample spots cover every port and
        // direction without writing all 51 records out.
        AttendRecords({a.records[c.n]}, {c.attendu});
    }
}

TEST_F(Cible, UnfitNamesAreRefusedAndTheFileKept)
{
    EcritPop(DEPART);
    const Octets avant = LitPop();
    struct Cas {
        QString nom;
        const char* raison; // nullptr: accepted
    };
    // The cases show the rules: 19 characters is too long while "Dix-huit éléphants" (18
    // characters) passes. A name already used on the same card is refused, read-only or not. A
    // character with no byte form is refused. "Trois" is free because it belongs to card 2.
    for (const Cas& c : std::vector<Cas>{
             {"Dix-neuf caractères", "trop long"},
             {"Un", "s'appelle déjà"},
             {"Usine", "s'appelle déjà"},
             {"Partie \u2603", "caractères qui ne peuvent pas"},
             // A name of another card's part is free for this one.
             {"Trois", nullptr},
             {"Dix-huit éléphants", nullptr},
         }) {
        SCOPED_TRACE(c.nom.toStdString());
        // The file is written again for each case, so a name accepted in one case does not make a
        // later case a duplicate.
        EcritPop(DEPART);
        messages.clear();
        std::string nom;
        TSimulOp d(avis, nullptr, &nom, donnees);
        Edit(&d, "101")->setText(c.nom);
        Clic(&d, "1");
        if (c.raison) {
            EXPECT_NE(d.result(), QDialog::Accepted);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].texte.contains(QString::fromUtf8(c.raison))) << messages[0].texte.toStdString();
            EXPECT_EQ(LitPop(), avant);
            EXPECT_TRUE(nom.empty());
        } else {
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_TRUE(messages.empty());
            // The stored name is compared with VersOctets of the typed name, the same byte form
            // the dialog writes.
            EXPECT_EQ(DernierBloc(avant, LitPop()).nom, VersOctets(c.nom));
        }
    }
}


TEST_F(Cible, EmptyNameWritesNothing)
{
    EcritPop(DEPART);
    const Octets avant = LitPop();
    std::string nom = "ancien";
    // An empty name is accepted without a message: the caller's name is cleared, and no block is
    // appended.
    TOrbanOp d(avis, nullptr, &nom, donnees);
    Edit(&d, "105")->clear();
    Clic(&d, "1");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(nom, "");
    EXPECT_EQ(LitPop(), avant);
    EXPECT_TRUE(messages.empty());
}

// ---- operative-part choice ----

TEST_F(Cible, PartListShowsTheCardsPartsAndGivesTheChoiceOnOk)
{
    // The card-2 part "Orban" is left out of the card-0 list, and the others keep the order they
    // have in the file.
    EcritPop({{0, 1, "Usine", {}}, {2, 0, "Orban", {}}, {0, 0, "Un", {}}, {0, 0, "Deux", {}}});
    std::string nom = "Un";
    TPartOp d(avis, nullptr, 0, &nom);
    EXPECT_EQ(d.windowTitle(), "Choix de la partie opérative");
    EXPECT_EQ(Entrees(Liste(&d, "101")), (QStringList{"Usine", "Un", "Deux"}));
    EXPECT_EQ(Liste(&d, "101")->currentText(), "Un");
    QuandOuvert<TPartOp>([](TPartOp* d) {
        Choisit(Liste(d, "101"), "Deux");
        Clic(d, "1");
    });
    EXPECT_EQ(d.Execute(), 1);
    EXPECT_EQ(nom, "Deux");

    TPartOp annule(avis, nullptr, 0, &nom);
    QuandOuvert<TPartOp>([](TPartOp* d) {
        Choisit(Liste(d, "101"), "Usine");
        Clic(d, "2");
    });
    EXPECT_EQ(annule.Execute(), 2);
    EXPECT_EQ(nom, "Deux");
}

TEST_F(Cible, AddAndRemoveButtonsFollowTheCardAndTheParts)
{
    EcritPop({{0, 1, "Usine", {}}, {0, 0, "Libre", {}}, {1, 0, "K", {}}, {2, 0, "O", {}},
              {5, 0, "T", {}}, {6, 0, "E", {}}, {7, 0, "C", {}}});
    struct Cas {
        int carte;
        int edition;
        const char* nom;
        bool ajouter;
        bool enlever;
    };
    // Adding shows only with editing allowed, and here only for cards 0, 2 and 7. Removing shows
    // for the selected part only when it exists on this card and is not read-only: "Usine" is
    // read-only, and "absent" selects nothing.
    for (const Cas& c : std::vector<Cas>{{0, 1, "Libre", true, true},
                                         {0, 1, "Usine", true, false},
                                         {0, 1, "absent", true, false},
                                         {0, 0, "Libre", false, false},
                                         {1, 1, "K", false, true},
                                         {2, 1, "O", true, true},
                                         {5, 1, "T", false, true},
                                         {6, 1, "E", false, true},
                                         {7, 1, "C", true, true}}) {
        SCOPED_TRACE(std::to_string(c.carte) + " " + c.nom);
        // The card list is rewritten for each case so that its edition byte takes effect.
        fixtures::Ecrit(donnees + "LISTE.CAR", OctetsListeCartes(CARTES, c.edition));
        std::string nom = c.nom;
        TPartOp d(avis, nullptr, static_cast<char>(c.carte), &nom);
        EXPECT_EQ(Montre(&d, "102"), c.ajouter);
        EXPECT_EQ(Montre(&d, "103"), c.enlever);
    }

    // Choosing another part brings "Enlever" up to date.
    std::string nom = "Libre";
    TPartOp d(avis, nullptr, 0, &nom);
    Choisit(Liste(&d, "101"), "Usine");
    EXPECT_FALSE(Montre(&d, "103"));
    Choisit(Liste(&d, "101"), "Libre");
    EXPECT_TRUE(Montre(&d, "103"));
}

TEST_F(Cible, RemovingTheSecondOfThreeBlocksKeepsTheOthersByteForByte)
{
    // The blocks carry different record counts and an extra text field in one record, so keeping
    // the others byte for byte shows that removal copies the neighbouring blocks exactly.
    const Bloc premier{0, 0, "Un", {C(0, 0, 0, 1, "e1", "entrée un"), C(0, 1, 0, 1, "S1")}};
    const Bloc second{0, 0, "Deux", {C(0, 0, 0, 2, "e2"), C(2, 0, 0, 0, "t/x"), C(0, 1, 1, 4, "S9")}};
    const Bloc troisieme{0, 0, "Trois", {C(1, 0, 3, 0, "an")}};
    EcritPop({premier, second, troisieme});
    std::string nom = "Deux";
    TPartOp d(avis, nullptr, 0, &nom);
    ASSERT_TRUE(Montre(&d, "103"));
    // Removal happens at once on the click, without confirmation or OK. The list is refilled from
    // the file and the first part is selected.
    Clic(&d, "103");
    EXPECT_EQ(LitPop(), fixtures::OctetsPop({premier, troisieme}));
    EXPECT_EQ(Entrees(Liste(&d, "101")), (QStringList{"Un", "Trois"}));
    EXPECT_EQ(Liste(&d, "101")->currentText(), "Un");
    EXPECT_EQ(Fichiers(), (QStringList{"LISTE.CAR", "p_opera.lst"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(Cible, ReadOnlyPartIsNeverRemoved)
{
    EcritPop(DEPART);
    const Octets avant = LitPop();
    std::string nom = "Usine";
    TPartOp d(avis, nullptr, 0, &nom);
    EXPECT_FALSE(Montre(&d, "103"));
    // click works on a hidden button, so this shows that the dialog's own handler refuses a
    // read-only part, not just the button's visibility.
    Clic(&d, "103"); // even when the hidden button is pressed
    EXPECT_EQ(LitPop(), avant);
    EXPECT_EQ(Entrees(Liste(&d, "101")), (QStringList{"Usine", "Un"}));
    // The file layer refuses in the same way. Protege is returned for the read-only part, and
    // Introuvable when the name exists only on another card. Neither changes the file.
    EXPECT_EQ(fichierparties::Enleve(Pop(), 0, "Usine"), fichierparties::Resultat::Protege);
    EXPECT_EQ(fichierparties::Enleve(Pop(), 2, "Un"), fichierparties::Resultat::Introuvable);
    EXPECT_EQ(LitPop(), avant);
}

TEST_F(Cible, AddedPartJoinsTheListSelected)
{
    EcritPop(DEPART);
    std::string nom = "Usine";
    TPartOp d(avis, nullptr, 0, &nom);
    // The simulation dialog is what card 0's "Ajouter" opens. Its QuandOuvert is scheduled inside
    // the part dialog's action so it fires in the nested modal loop that the click on "102"
    // starts.
    QuandOuvert<TPartOp>([](TPartOp* d) {
        QuandOuvert<TSimulOp>([](TSimulOp* s) {
            Edit(s, "101")->setText("Nouvelle");
            Clic(s, "1");
        });
        Clic(d, "102");
        EXPECT_EQ(Liste(d, "101")->currentText(), "Nouvelle");
        EXPECT_TRUE(Montre(d, "103"));
        Clic(d, "1");
    });
    EXPECT_EQ(d.Execute(), 1);
    EXPECT_EQ(nom, "Nouvelle");
    std::vector<fichierparties::Partie> parties;
    bool complet = false;
    // Liste reads the file again: four blocks, whole, with the new one last on card 0 and
    // removable.
    ASSERT_TRUE(fichierparties::Liste(Pop(), parties, complet));
    EXPECT_TRUE(complet);
    ASSERT_EQ(parties.size(), 4u);
    EXPECT_EQ(parties.back().nom, "Nouvelle");
    EXPECT_EQ(parties.back().carte, 0);
    EXPECT_FALSE(parties.back().protege);
}

TEST_F(Cible, MissingPartFileCancelsTheChoiceSilently)
{
    std::string nom = "Un";
    TPartOp d(avis, nullptr, 0, &nom);
    // A file that does not exist is an empty choice: the dialog cancels with no message, unlike
    // the unreadable file below.
    EXPECT_EQ(d.Execute(), 2);
    EXPECT_EQ(nom, "Un");
    EXPECT_TRUE(messages.empty());
}

// The file size limit of the process makes the rewrite itself fail after
// the file was read, the way a full disk would.
class LimiteTaille {
public:
    explicit LimiteTaille(rlim_t octets)
    {
        ancienSignal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &ancienne);
        rlimit l = ancienne;
        l.rlim_cur = octets;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~LimiteTaille()
    {
        setrlimit(RLIMIT_FSIZE, &ancienne);
        std::signal(SIGXFSZ, ancienSignal);
    }

private:
    rlimit ancienne{};
    void (*ancienSignal)(int) = nullptr;
};

TEST_F(Cible, FailedRewriteIsReportedAndLeavesTheFileIntact)
{
    EcritPop(DEPART);
    const Octets avant = LitPop();
    std::string nom = "Un";
    TPartOp d(avis, nullptr, 0, &nom);
    {
        // 64 bytes is less than the DEPART file, so reading still works but writing its new
        // version fails. The block ends the limit before the checks and before any later fixture
        // writes.
        LimiteTaille limite(64);
        Clic(&d, "103");
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].texte.startsWith("La partie opérative « Un » n'a pas été enlevée"))
        << messages[0].texte.toStdString();
    // After the failed removal, the file, the list and the directory are all unchanged, with no
    // temporary file left.
    EXPECT_EQ(LitPop(), avant);
    EXPECT_EQ(Entrees(Liste(&d, "101")), (QStringList{"Usine", "Un"}));
    EXPECT_EQ(Fichiers(), (QStringList{"LISTE.CAR", "p_opera.lst"}));

    messages.clear();
    std::string nouveau;
    TSimulOp s(avis, nullptr, &nouveau, donnees);
    {
        // The same limit makes adding a part fail. The dialog stays open and the caller's name
        // stays empty.
        LimiteTaille limite(64);
        Clic(&s, "1");
    }
    EXPECT_NE(s.result(), QDialog::Accepted);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].texte.contains("n'a pas été enregistrée")) << messages[0].texte.toStdString();
    EXPECT_EQ(LitPop(), avant);
    EXPECT_TRUE(nouveau.empty());
    EXPECT_EQ(Fichiers(), (QStringList{"LISTE.CAR", "p_opera.lst"}));
}

TEST_F(Cible, UnreadablePartFileIsReported)
{
    // The operative-part file is a directory.
    QDir().mkpath(QString::fromStdString(Pop()));
    std::string nom = "Un";
    TPartOp d(avis, nullptr, 0, &nom);
    EXPECT_EQ(d.Execute(), 2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].texte.startsWith("Les parties opératives ne peuvent pas être lues"));

    messages.clear();
    // Saving fails in the same way, and the directory is not removed or replaced.
    TSimulOp s(avis, nullptr, &nom, donnees);
    Edit(&s, "101")->setText("Nouvelle");
    Clic(&s, "1");
    EXPECT_NE(s.result(), QDialog::Accepted);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].texte.contains("n'a pas été enregistrée"));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(Pop())).isDir());
    EXPECT_EQ(nom, "Un");
}

TEST_F(Cible, DamagedPartFileIsNeverRewritten)
{
    const Octets sain = fixtures::OctetsPop(DEPART);
    // Three damaged forms: 10 bytes cut off the end, one extra byte after the last block, and a
    // count that announces a fourth block that does not exist.
    Octets tronque(sain.begin(), sain.end() - 10);
    Octets suivi = sain;
    suivi.push_back(0x55);
    Octets compte = sain;
    // Byte 0 is the low byte of the block count, so 4 announces one block more than the three
    // present.
    compte[0] = 4; // announces a fourth block
    for (const Octets& abime : {tronque, suivi, compte}) {
        SCOPED_TRACE(abime.size());
        fixtures::Ecrit(Pop(), abime);
        std::string erreur;
        // Both Enleve and Ajoute return Echec with the file left as it was. Enleve's error text
        // calls the file damaged.
        EXPECT_EQ(fichierparties::Enleve(Pop(), 0, "Un", &erreur), fichierparties::Resultat::Echec);
        EXPECT_NE(erreur.find("endommagé"), std::string::npos);
        EXPECT_EQ(fichierparties::Ajoute(Pop(), 0, "Autre", {C(0, 0, 0, 1, "e1")}),
                  fichierparties::Resultat::Echec);
        EXPECT_EQ(LitPop(), abime);

        // The dialog still offers the parts it could read, and says so.
        messages.clear();
        std::string nom = "Un";
        TPartOp d(avis, nullptr, 0, &nom);
        EXPECT_EQ(Liste(&d, "101")->currentText(), "Un");
        // With a damaged file the dialog hides both "Ajouter" and "Enlever", so nothing can
        // rewrite it, but it still lists and selects "Un" and shows one message.
        EXPECT_FALSE(Montre(&d, "102"));
        EXPECT_FALSE(Montre(&d, "103"));
        EXPECT_EQ(messages.size(), 1u);
    }
}

// ---- help ----

// Each target dialog's help: its "Aide" button, where it has one, and
// Shift+F1 open the help window on the dialog's own section, over the modal
// dialog and usable while it waits.
TEST_F(Cible, HelpButtonAndShiftF1OpenTheDialogsOwnSection)
{
    EcritPop(DEPART);
    std::string nom;
    char carte = 0;
    // For each dialog: the anchor its help must open, whether it has a help button, and how to
    // build it.
    struct Cas {
        const char* ancre;
        bool bouton;
        std::function<std::unique_ptr<QDialog>()> cree;
    };
    const std::vector<Cas> cas = {
        {"carte", true, [&] { return std::make_unique<TCarteC>(avis, nullptr, &carte); }},
        {"port", false, [&] { return std::make_unique<TConfigurer>(avis, nullptr, 1, QStringLiteral("KR40")); }},
        {"partie", true, [&] { return std::make_unique<TPartOp>(avis, nullptr, 0, &nom); }},
        {"simulation", false, [&] { return std::make_unique<TSimulOp>(avis, nullptr, &nom); }},
        {"orban", false, [&] { return std::make_unique<TOrbanOp>(avis, nullptr, &nom); }},
        {"pux", false, [&] { return std::make_unique<TPuxOp>(avis, nullptr, &nom); }},
    };
    // Searches all widgets, not only top-level ones, for a visible help window.
    auto aide = []() -> FenetreAide* {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* f = qobject_cast<FenetreAide*>(w); f && f->isVisible())
                return f;
        return nullptr;
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ancre);
        const auto dialogue = c.cree();
        QDialog* d = dialogue.get();
        std::vector<QUrl> ouvertes; // what each gesture showed
        bool utilisable = true;
        // Scheduled before exec, so the gestures run inside the modal loop. Waiting for the dialog
        // to become active first makes sure Shift+F1 reaches it.
        QTimer::singleShot(0, [&] {
            if (!QTest::qWaitForWindowActive(d)) {
                ADD_FAILURE() << "the dialog never became the active window";
                d->reject();
                return;
            }
            // Runs one gesture and records the URL it showed, or an empty URL when no help window
            // appeared. That way the count stays right and the checks after exec fail on that URL.
            auto demande = [&](const std::function<void()>& geste) {
                geste();
                FenetreAide* f = aide();
                if (!f) {
                    ouvertes.emplace_back();
                    return;
                }
                ouvertes.push_back(f->Navigateur()->source());
                // A modal dialog lets only its own windows take input.
                utilisable = utilisable && QApplication::activeModalWidget() == d && f->windowHandle()
                             && d->windowHandle()->isAncestorOf(f->windowHandle(), QWindow::IncludeTransients);
                f->close(); // gone before the next gesture, so that each one is seen to open it
                // Pending deferred deletions are run at once, so a help window deleted after
                // closing is gone before the next gesture looks for one.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                // The dialog is made active again so the next key press goes to it.
                d->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            };
            auto* bouton = d->findChild<QPushButton*>(QStringLiteral("998"));
            EXPECT_EQ(bouton != nullptr, c.bouton);
            if (bouton)
                demande([&] { bouton->click(); });
            demande([&] { QTest::keyClick(d, Qt::Key_F1, Qt::ShiftModifier); });
            d->reject();
        });
        d->exec();
        // One URL per gesture: two with the button and one without.
        ASSERT_EQ(ouvertes.size(), c.bouton ? 2u : 1u);
        for (const QUrl& url : ouvertes) {
            EXPECT_EQ(QFileInfo(url.toLocalFile()).fileName(), QStringLiteral("cible.html"));
            EXPECT_EQ(url.fragment(), QString::fromLatin1(c.ancre));
            // AncresAide reads the anchors present in the help file, so the anchor must exist in
            // cible.html, not just appear in the URL.
            EXPECT_TRUE(AncresAide(url.toLocalFile()).contains(QString::fromLatin1(c.ancre)));
        }
        EXPECT_TRUE(utilisable);
    }
    EXPECT_TRUE(messages.empty());
}

} // namespace
