// The application shell driven through its real widgets: menus, toolbar,
// palette, status bar, the document manager and its questions, dropped files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <functional>

#include "Commandes.h"
#include "DiagrammeBarres.h"
#include "FauxInterlocuteur.h"
#include "FenetreAide.h"
#include "FichiersRecents.h"
#include "GestionnaireDocuments.h"
#include "MenuFenetres.h"
#include "Textes.h"
#include "cible/TCarteC.h"
#include "cible/TPartOp.h"
#include "Grafcet.h"
#include "doc/TGrafDoc.h"
#include "io/EcritureSure.h"
#include "edition/Edition.h"
#include "Traductions.h"
#include "veldraAboutDlg.h"
#include "veldraApp.h"
#include "veldraFrame.h"
#include "veldraMDIClient.h"
#include "vue/veldraWindowView.h"

namespace {

// A settings file for one test, then the application built on it.
class Shell : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        qputenv("VELDRA_SETTINGS", dossier.filePath("veldra.ini").toLocal8Bit());
    }
    void Demarre(const QByteArray& reglages = {})
    {
        if (!reglages.isEmpty()) {
            QFile f(dossier.filePath("veldra.ini"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(reglages);
        }
        app = std::make_unique<veldraApp>(&utilisateur);
        app->InitMainWindow();
        frame = app->Frame();
        frame->show();
        gestionnaire = app->Gestionnaire();
    }
    void TearDown() override
    {
        reponse = QMessageBox::No;
        app.reset();
    }
    // Nobody is there to answer: the tests answer and remember the questions.
    struct Utilisateur : FauxInterlocuteur {
        explicit Utilisateur(Shell& s) : shell(s) {}
        QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icone, const QString& titre,
                                            const QString& texte, QMessageBox::StandardButtons boutons,
                                            QMessageBox::StandardButton defaut) override
        {
            FauxInterlocuteur::Message(parent, icone, titre, texte, boutons, defaut);
            if (icone != QMessageBox::Question) {
                shell.messages << texte;
                return QMessageBox::Ok;
            }
            shell.questions << texte;
            return QMessageBox::StandardButton(shell.reponse);
        }
        QString NomAOuvrir(QWidget* p, const QString& titre, const QString& filtres) override
        {
            FauxInterlocuteur::NomAOuvrir(p, titre, filtres);
            return shell.cheminOuvrir;
        }
        QString NomAEnregistrer(QWidget* p, const QString& titre, const QString& suggestion, const QString& filtres,
                                const QString& suffixe) override
        {
            const QString nom = FauxInterlocuteur::NomAEnregistrer(p, titre, suggestion, filtres, suffixe);
            return nom.isEmpty() ? shell.cheminSous : nom;
        }
        Shell& shell;
    };
    Utilisateur utilisateur{*this};
    QString Copie(const QString& exemple)
    {
        const QString cible = dossier.filePath(exemple);
        QFile::remove(cible);
        QFile::copy(QStringLiteral(VELDRA_EXEMPLES) + "/" + exemple, cible);
        return cible;
    }
    QAction* A(int id) { return frame->Action(id); }
    QString Zoom() { return frame->TexteZoom()->text(); }

    QTemporaryDir dossier;
    std::unique_ptr<veldraApp> app;
    veldraFrame* frame = nullptr;
    GestionnaireDocuments* gestionnaire = nullptr;
    QStringList questions;
    QStringList messages;
    int reponse = QMessageBox::Cancel;
    QString cheminSous;
    QString cheminOuvrir;
};

// Qt's standard buttons and dialogs speak French (the install script
// installs Qt's translations).
TEST(Traductions, StandardButtonsAreInFrench)
{
    QTranslator* t = ChargeTraductionsQt(*QCoreApplication::instance());
    ASSERT_NE(t, nullptr) << "Qt's French translation is missing";
    QDialogButtonBox boutons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    EXPECT_EQ(boutons.button(QDialogButtonBox::Yes)->text().remove('&'), QStringLiteral("Oui"));
    EXPECT_EQ(boutons.button(QDialogButtonBox::No)->text().remove('&'), QStringLiteral("Non"));
    EXPECT_EQ(boutons.button(QDialogButtonBox::Cancel)->text().remove('&'), QStringLiteral("Annuler"));
    QCoreApplication::removeTranslator(t);
    delete t;
}

TEST_F(Shell, CibleMenuShowsTheCardAndPartOfTheSettings)
{
    Demarre();
    EXPECT_EQ(A(cmd::CARTE)->text(), "Simulation");
    // Never an empty item: the menu says that no part is chosen yet.
    EXPECT_EQ(A(cmd::PARTIE_OPERATIVE)->text(), QStringLiteral("(aucune partie opérative)"));
    app.reset();
    Demarre("[SOFTWARE\\NORIM\\VELDRA\\CIBLE]\nCARTE=2\nP_OPERA=Malaxeur\n");
    EXPECT_EQ(A(cmd::CARTE)->text(), "ORBAN");
    EXPECT_EQ(A(cmd::PARTIE_OPERATIVE)->text(), "Malaxeur");
    app.reset();
    Demarre("[SOFTWARE\\NORIM\\VELDRA\\CIBLE]\nCARTE=4\n");
    EXPECT_EQ(A(cmd::CARTE)->text(), ""); // no name for card 4
}

TEST_F(Shell, MenusHintsAndInitialStates)
{
    Demarre();
    EXPECT_EQ(A(cmd::NOUVEAU)->text(), "&Nouveau");
    EXPECT_EQ(A(cmd::EFFACER)->text(), "&Effacer\tDel");
    EXPECT_EQ(A(cmd::ZOOM1)->text(), "Zoom &1&\tF1");
    EXPECT_EQ(A(cmd::SAUVEGARDER)->statusTip(), "Sauvergarder le grafcet courant");
    EXPECT_EQ(A(cmd::ANNULER)->statusTip(), QStringLiteral("Annule la dernière suppression"));
    EXPECT_TRUE(A(cmd::ZOOM2)->isChecked());
    // No document: only what needs none is enabled; cut, copy and paste have no handler.
    struct Cas {
        int id;
        bool actif;
    };
    for (const Cas& c : {Cas{cmd::NOUVEAU, true}, Cas{cmd::OUVRIR, true}, Cas{cmd::FERMER, false},
                         Cas{cmd::SAUVEGARDER, false}, Cas{cmd::ZOOM1, false}, Cas{cmd::COPIER_VERS, false},
                         Cas{cmd::COUPER, false}, Cas{cmd::COLLER, false}, Cas{cmd::A_PROPOS, true},
                         Cas{cmd::AIDE, true}, Cas{cmd::QUITTER, true}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(A(c.id)->isEnabled(), c.actif);
    }
    frame->Commande(cmd::NOUVEAU);
    for (const Cas& c : {Cas{cmd::FERMER, true}, Cas{cmd::SAUVEGARDER, true}, Cas{cmd::ZOOM1, true},
                         Cas{cmd::COPIER_VERS, true}, Cas{cmd::COUPER, false}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(A(c.id)->isEnabled(), c.actif);
    }
}

TEST_F(Shell, NewDiagramStartsInCreationModeWithTheInitialStepAndTheButtonsZoom)
{
    Demarre();
    frame->Commande(cmd::ZOOM3); // no view: nothing happens, the button stays
    A(cmd::ZOOM3)->setChecked(true);
    frame->Commande(cmd::NOUVEAU);
    veldraWindowView* vue = gestionnaire->VueCourante();
    ASSERT_NE(vue, nullptr);
    EXPECT_EQ(vue->LMode(), 0);
    EXPECT_EQ(vue->LTool(), 0);
    EXPECT_EQ(vue->LZoom(), 3); // taken from the button that is down
    EXPECT_EQ(Zoom(), "Zoom 3");
    EXPECT_TRUE(A(cmd::OUTIL_PREMIER)->isChecked());
    EXPECT_TRUE(A(cmd::ZOOM3)->isChecked());
}

TEST_F(Shell, ChartOpenedFromAFileStartsInSelectionMode)
{
    Demarre();
    cheminOuvrir = Copie("complet.gra");
    frame->Commande(cmd::OUVRIR);
    veldraWindowView* vue = gestionnaire->VueCourante();
    ASSERT_NE(vue, nullptr);
    EXPECT_EQ(vue->LMode(), 1);
    EXPECT_TRUE(A(cmd::MODE_SELECTION)->isChecked());
    ASSERT_NE(vue->Document().PGraf(), nullptr);
    EXPECT_EQ(vue->Document().PGraf()->Symboles().size(), 38u);
    EXPECT_EQ(app->Client()->activeSubWindow()->windowTitle(), "complet.gra");

    // The palette follows the active child.
    frame->Commande(cmd::NOUVEAU);
    EXPECT_TRUE(A(cmd::OUTIL_PREMIER)->isChecked());
    app->Client()->setActiveSubWindow(app->Client()->subWindowList().first());
    EXPECT_TRUE(A(cmd::MODE_SELECTION)->isChecked());
}

// Opening a chart that is open already brings its window forward, restored
// if it was minimised, with its unsaved changes: the file is not read again,
// nothing is said, however its path is spelt.
TEST_F(Shell, ReopeningAnOpenChartBringsItsWindowForward)
{
    Demarre();
    const QString chemin = Copie("aller-retour.gra");
    ASSERT_TRUE(gestionnaire->OuvreChemin(chemin));
    QMdiSubWindow* fenetre = app->Client()->activeSubWindow();
    TGrafDoc* doc = gestionnaire->DocumentCourant();
    ASSERT_TRUE(fenetre && doc);
    doc->Modif();
    frame->Commande(cmd::NOUVEAU);
    ASSERT_NE(app->Client()->activeSubWindow(), fenetre);
    fenetre->showMinimized();

    cheminOuvrir = chemin;
    const struct {
        const char* comment;
        std::function<void()> ouvre;
    } cas[] = {
        {"Fichier > Ouvrir", [&] { frame->Commande(cmd::OUVRIR); }},
        {"another spelling of the path",
         [&] { EXPECT_TRUE(gestionnaire->OuvreChemin(dossier.path() + "/./aller-retour.gra")); }},
        {"the recent files", [&] { frame->Action(cmd::FICHIER_RECENT_PREMIER)->trigger(); }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.comment);
        frame->Commande(cmd::NOUVEAU);
        const std::size_t avant = gestionnaire->NombreDocuments();
        c.ouvre();
        EXPECT_EQ(gestionnaire->NombreDocuments(), avant);
        EXPECT_EQ(app->Client()->activeSubWindow(), fenetre);
        EXPECT_FALSE(fenetre->isMinimized());
        EXPECT_EQ(gestionnaire->DocumentCourant(), doc);
        EXPECT_TRUE(doc->IsDirty()) << "read again over its changes";
        EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        fenetre->showMinimized();
    }
}

// "&Fenetre" lists the open windows after its commands, in the order they
// were opened, the active one checked; choosing one brings it forward. The
// list follows the windows as they open, close and change title.
TEST_F(Shell, WindowMenuListsTheOpenWindowsAndActivatesTheOneChosen)
{
    Demarre("[SOFTWARE\\NORIM\\VELDRA]\nPATH=" + QByteArray(VELDRA_DONNEES)
            + "\n[SOFTWARE\\NORIM\\VELDRA\\CIBLE]\nCARTE=0\nP_OPERA=Chariot\n");
    QMenu* menu = nullptr;
    for (QAction* a : frame->menuBar()->actions())
        if (a->text() == QStringLiteral("&Fenetre"))
            menu = a->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(frame->Fenetres(), nullptr);
    const auto Liste = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QStringList l;
        for (QAction* a : frame->Fenetres()->Articles()) {
            EXPECT_TRUE(menu->actions().contains(a)) << a->text().toStdString();
            l << (a->isChecked() ? "[x] " : "[ ] ") + a->text();
        }
        return l;
    };
    const auto Choisit = [&](int i) { frame->Fenetres()->Articles().at(i)->trigger(); };
    EXPECT_TRUE(Liste().isEmpty());

    ASSERT_TRUE(gestionnaire->OuvreChemin(Copie("complet.gra")));
    QMdiSubWindow* complet = app->Client()->activeSubWindow();
    frame->Commande(cmd::NOUVEAU);
    frame->Commande(cmd::NOMENCLATURE_CIBLE);
    EXPECT_EQ(Liste(), (QStringList{"[ ] &1 complet.gra", "[ ] &2 Sans titre", "[x] &3 Nomenclature"}));

    // Chosen: active, and checked in its turn.
    Choisit(1);
    EXPECT_EQ(app->Client()->activeSubWindow()->windowTitle(), QStringLiteral("Sans titre"));
    EXPECT_EQ(Liste(), (QStringList{"[ ] &1 complet.gra", "[x] &2 Sans titre", "[ ] &3 Nomenclature"}));

    // A new title shows at once, its "&" as itself.
    cheminSous = dossier.filePath("a&b.gra");
    frame->Commande(cmd::SAUVEGARDER_SOUS);
    EXPECT_EQ(Liste(), (QStringList{"[ ] &1 complet.gra", "[x] &2 a&&b.gra", "[ ] &3 Nomenclature"}));

    // A minimised window chosen comes back.
    complet->showMinimized();
    Choisit(0);
    EXPECT_EQ(app->Client()->activeSubWindow(), complet);
    EXPECT_FALSE(complet->isMinimized());

    // Closed: gone from the list, the others numbered again.
    frame->Commande(cmd::FERMER);
    const QStringList reste = Liste();
    ASSERT_EQ(reste.size(), 2) << reste.join(" | ").toStdString();
    EXPECT_EQ(reste[0].mid(4), QStringLiteral("&1 a&&b.gra"));
    EXPECT_EQ(reste[1].mid(4), QStringLiteral("&2 Nomenclature"));
    EXPECT_EQ(reste.filter(QStringLiteral("[x]")).size(), 1) << reste.join(" | ").toStdString();
    ASSERT_TRUE(gestionnaire->ToutFerme());
    EXPECT_TRUE(Liste().isEmpty());
}

TEST_F(Shell, StatusBarShowsTheZoomOfTheActiveDocument)
{
    Demarre();
    A(cmd::ZOOM1)->setChecked(true);
    cheminOuvrir = Copie("complet.gra");
    frame->Commande(cmd::OUVRIR);
    veldraWindowView* complet = gestionnaire->VueCourante();
    ASSERT_NE(complet, nullptr);
    EXPECT_EQ(complet->LZoom(), 1);
    EXPECT_EQ(Zoom(), "Zoom 1");
    A(cmd::ZOOM3)->setChecked(true);
    frame->Commande(cmd::NOUVEAU);
    EXPECT_EQ(Zoom(), "Zoom 3");
    // Back to the first document: its own zoom, and its button down.
    app->Client()->setActiveSubWindow(app->Client()->subWindowList().first());
    EXPECT_EQ(Zoom(), "Zoom 1");
    EXPECT_TRUE(A(cmd::ZOOM1)->isChecked());
}

TEST_F(Shell, ZoomCommandsKeysCheckMarksAndStatusText)
{
    Demarre();
    frame->Commande(cmd::NOUVEAU);
    veldraWindowView* vue = gestionnaire->VueCourante();
    frame->Commande(cmd::ZOOM1);
    EXPECT_EQ(vue->LZoom(), 1);
    EXPECT_EQ(Zoom(), "Zoom 1");
    EXPECT_TRUE(A(cmd::ZOOM1)->isChecked());
    EXPECT_FALSE(A(cmd::ZOOM2)->isChecked());
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame, Qt::Key_F3);
    EXPECT_EQ(vue->LZoom(), 3);
    EXPECT_EQ(Zoom(), "Zoom 3");
    EXPECT_TRUE(A(cmd::ZOOM3)->isChecked());
}

// The desktop keys beside the described accelerators.
TEST_F(Shell, DesktopKeysOpenAndCloseDocuments)
{
    Demarre();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(app->Client()->subWindowList().size(), 1);
    QTest::keyClick(frame, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(app->Client()->subWindowList().size(), 2);
    QTest::keyClick(frame, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app->Client()->subWindowList().size(), 1);
    cheminSous = dossier.filePath("clavier.gra");
    QTest::keyClick(frame, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QFile::exists(cheminSous));
    // Ctrl+S on the saved, unchanged diagram says so.
    messages.clear();
    QTest::keyClick(frame, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(messages, QStringList{QString::fromUtf8(textes::DOCUMENT_INCHANGE)});
    // Ctrl+O asks for a file and opens it.
    cheminOuvrir = Copie("aller-retour.gra");
    QTest::keyClick(frame, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(gestionnaire->NombreDocuments(), 2u);
    // Shift+F1 opens the help.
    QTest::keyClick(frame, Qt::Key_F1, Qt::ShiftModifier);
    QPointer<FenetreAide> aide;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<FenetreAide*>(w); f && f->isVisible())
            aide = f;
    ASSERT_TRUE(aide);
    aide->close();
    // Ctrl+P is the print command's key (its dialog is the printer's own).
    bool imprimer = false;
    for (auto* r : frame->findChildren<QShortcut*>())
        imprimer |= r->key() == QKeySequence(Qt::CTRL | Qt::Key_P);
    EXPECT_TRUE(imprimer);
}

TEST_F(Shell, ClosingAChangedDiagramAsksFirst)
{
    Demarre();
    frame->Commande(cmd::NOUVEAU);
    TGrafDoc* doc = gestionnaire->DocumentCourant();
    ASSERT_NE(doc, nullptr);
    doc->Modif();

    reponse = QMessageBox::Cancel; // the window stays
    frame->Commande(cmd::FERMER);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], "Le document a changé.\n\nVoulez vous l'enregistrer?");
    EXPECT_EQ(gestionnaire->NombreDocuments(), 1u);

    reponse = QMessageBox::Yes; // saved under the name given, then closed
    cheminSous = dossier.filePath("nouveau.gra");
    frame->Commande(cmd::FERMER);
    EXPECT_EQ(gestionnaire->NombreDocuments(), 0u);
    EXPECT_TRUE(QFile::exists(cheminSous));

    frame->Commande(cmd::NOUVEAU);
    gestionnaire->DocumentCourant()->Modif();
    reponse = QMessageBox::Yes; // but the name is refused: the window stays
    cheminSous.clear();
    frame->Commande(cmd::FERMER);
    EXPECT_EQ(gestionnaire->NombreDocuments(), 1u);

    reponse = QMessageBox::No; // dropped
    frame->Commande(cmd::FERMER);
    EXPECT_EQ(gestionnaire->NombreDocuments(), 0u);

    // An unchanged diagram closes without a question.
    questions.clear();
    frame->Commande(cmd::NOUVEAU);
    frame->Commande(cmd::FERMER);
    EXPECT_TRUE(questions.isEmpty());
}

// What the document manager asks is put as it always was: the close
// question's box (caption, icon, buttons, Yes by default) and the file
// choices with their filters and proposed names.
TEST_F(Shell, QuestionsAndFileChoicesKeepTheirBoxes)
{
    Demarre();
    frame->Commande(cmd::NOUVEAU);
    gestionnaire->DocumentCourant()->Modif();
    reponse = QMessageBox::Cancel;
    frame->Commande(cmd::FERMER);
    ASSERT_EQ(utilisateur.messages.size(), 1u);
    const auto& q = utilisateur.messages[0];
    EXPECT_EQ(q.icone, QMessageBox::Question);
    EXPECT_EQ(q.titre, "Veldra");
    EXPECT_EQ(q.boutons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);

    const QString grafcet = QString::fromUtf8(textes::FILTRE_GRAFCET);
    frame->Commande(cmd::SAUVEGARDER_SOUS);
    frame->Commande(cmd::OUVRIR);
    frame->Commande(cmd::EXPORTER);
    ASSERT_EQ(utilisateur.demandesNoms.size(), 3u);
    EXPECT_EQ(utilisateur.demandesNoms[0].filtres, grafcet);
    EXPECT_EQ(utilisateur.demandesNoms[1].filtres,
              grafcet + ";;" + QString::fromUtf8(textes::FILTRE_NOMENCLATURE));
    EXPECT_EQ(utilisateur.demandesNoms[2].titre, "Exporter le grafcet");
    EXPECT_EQ(utilisateur.demandesNoms[2].suggestion, "grafcet.svg");
}

// The real interlocutor shows the box it is given and answers the button
// the user pressed; Enter presses the default one.
TEST(InterlocuteurQt, MessageShowsTheBoxAndGivesTheButtonPressed)
{
    const struct {
        const char* nom;
        QMessageBox::StandardButton clic; // NoButton: Enter
        QMessageBox::StandardButton attendu;
    } cas[] = {
        {"No clicked", QMessageBox::No, QMessageBox::No},
        {"Cancel clicked", QMessageBox::Cancel, QMessageBox::Cancel},
        {"Enter", QMessageBox::NoButton, QMessageBox::Yes},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        bool vue = false;
        QTimer::singleShot(0, [&] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!boite)
                return;
            vue = true;
            EXPECT_EQ(boite->windowTitle(), "Veldra");
            EXPECT_EQ(boite->text(), "Le texte");
            EXPECT_EQ(boite->icon(), QMessageBox::Question);
            EXPECT_EQ(boite->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            if (c.clic == QMessageBox::NoButton)
                QTest::keyClick(boite, Qt::Key_Return);
            else
                boite->button(c.clic)->click();
        });
        InterlocuteurQt i;
        EXPECT_EQ(i.Question(nullptr, "Veldra", "Le texte", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                             QMessageBox::Yes),
                  c.attendu);
        EXPECT_TRUE(vue);
    }
}

TEST_F(Shell, SavingAnUnchangedDiagramSaysSo)
{
    Demarre();
    gestionnaire->OuvreChemin(Copie("aller-retour.gra"));
    frame->Commande(cmd::SAUVEGARDER);
    EXPECT_TRUE(messages.contains("Le document n'a pas changé"));
}

// A bar that counts links no branch draws is told once, as the diagram
// opens, through the interlocutor; the file is saved back unchanged. A count
// below the branches, which chain editing itself leaves, is not told.
TEST_F(Shell, ABarCountingLinksThatAreNotDrawnIsToldOnceWhenTheDiagramOpens)
{
    const auto ecrit = [this](const QString& nom, short compte) {
        Grafcet g;
        fixtures::DiagrammeBarres(g, CONV_ET, compte);
        const QString chemin = dossier.filePath(nom);
        EXPECT_TRUE(EcritureSure(chemin.toStdString(), [&g](FILE* f) { return g.EFichier(f); }));
        return chemin;
    };
    const auto octets = [](const QString& chemin) {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString abime = ecrit("abime.gra", 3);
    const QString edite = ecrit("edite.gra", 1);
    Demarre();

    ASSERT_TRUE(gestionnaire->OuvreChemin(abime));
    ASSERT_EQ(utilisateur.messages.size(), 1u) << utilisateur.Textes().join("\n").toStdString();
    const auto& m = utilisateur.messages[0];
    EXPECT_EQ(m.icone, QMessageBox::Warning);
    EXPECT_TRUE(m.texte.startsWith(QStringLiteral("Une barre compte des liaisons qui ne sont pas dessinées :\n")))
        << m.texte.toStdString();
    EXPECT_TRUE(m.texte.contains(QStringLiteral(
        "convergence en ET sous les étapes 1 et 2, en (100, 122) : 3 liaisons enregistrées, 2 branches dessinées")))
        << m.texte.toStdString();
    EXPECT_TRUE(m.texte.contains(QFileInfo(abime).absoluteFilePath()));

    // Saved as it was read: nothing to save, and a copy holds the same bytes.
    frame->Commande(cmd::SAUVEGARDER);
    EXPECT_TRUE(messages.contains("Le document n'a pas changé"));
    cheminSous = dossier.filePath("copie.gra");
    ASSERT_TRUE(gestionnaire->SauvegardeSous(*gestionnaire->DocumentCourant(), nullptr));
    EXPECT_EQ(octets(cheminSous), octets(abime));
    EXPECT_EQ(utilisateur.messages.size(), 2u) << "told once";

    ASSERT_TRUE(gestionnaire->OuvreChemin(edite));
    EXPECT_EQ(utilisateur.messages.size(), 2u) << utilisateur.Textes().join("\n").toStdString();
}

TEST_F(Shell, DroppedFilesOpenOnlyDiagrams)
{
    Demarre();
    const QString gra = Copie("aller-retour.gra");
    QFile autre(dossier.filePath("notes.txt"));
    ASSERT_TRUE(autre.open(QIODevice::WriteOnly));
    autre.write("x");
    autre.close();
    QMimeData donnees;
    donnees.setUrls({QUrl::fromLocalFile(gra), QUrl::fromLocalFile(autre.fileName())});
    QDragEnterEvent entree(QPoint(50, 50), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &entree);
    EXPECT_TRUE(entree.isAccepted());
    QDropEvent depot(QPointF(50, 50), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &depot);
    EXPECT_EQ(gestionnaire->NombreDocuments(), 1u);
    EXPECT_EQ(app->Client()->subWindowList().size(), 1);
}

TEST_F(Shell, FilesNamedOnTheCommandLineOpenWithTheOpenDialogsMessages)
{
    Demarre();
    const QString a = Copie("aller-retour.gra");
    const QString b = Copie("complet.gra");
    QFile autre(dossier.filePath("notes.txt"));
    ASSERT_TRUE(autre.open(QIODevice::WriteOnly));
    autre.close();
    const QString absent = dossier.filePath("absent.gra");
    app->OuvreFichiers({a, absent, autre.fileName(), b, a});
    EXPECT_EQ(gestionnaire->NombreDocuments(), 2u);
    // The missing file and the text file as the open dialog says them; the
    // diagram named twice is only brought forward.
    ASSERT_EQ(messages.size(), 2) << messages.join("\n").toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("absent.gra")));
    EXPECT_TRUE(messages[1].contains(QStringLiteral("notes.txt")));
    EXPECT_EQ(QFileInfo(QString::fromStdString(gestionnaire->DocumentCourant()->GetDocPath())).fileName(),
              QStringLiteral("aller-retour.gra"));
}

// The export draws what the screen and veldra-cli draw: the SVG is the
// command line's golden picture byte for byte, the PDF page frames the same
// part of the chart and holds its texts, the PNG is the picture at the zoom.
TEST_F(Shell, ExportGivesTheChartAsSvgPngAndPdf)
{
    Demarre();
    ASSERT_TRUE(gestionnaire->OuvreChemin(Copie("complet.gra")));
    ASSERT_EQ(gestionnaire->VueCourante()->LZoom(), 2);
    QFile golden(QStringLiteral(VELDRA_EXEMPLES "/../../tools/tests/golden/complet.svg"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray attendu = golden.readAll();

    utilisateur.noms = {dossier.filePath("image.svg")};
    frame->Action(cmd::EXPORTER)->trigger();
    ASSERT_FALSE(utilisateur.demandesNoms.empty());
    const QString demande = utilisateur.demandesNoms.back().suggestion;
    EXPECT_EQ(QFileInfo(demande).fileName(), QStringLiteral("complet.svg"));
    QFile svg(dossier.filePath("image.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_EQ(svg.readAll(), attendu);

    // The golden picture: 598 x 770 at zoom 2, a frame of 299 x 385 units.
    ASSERT_TRUE(gestionnaire->Exporte(dossier.filePath("image.png")));
    const QImage png(dossier.filePath("image.png"));
    EXPECT_EQ(png.size(), QSize(598, 770));
    int encre = 0;
    for (int y = 0; y < png.height(); y += 2)
        for (int x = 0; x < png.width(); x += 2)
            encre += qGray(png.pixel(x, y)) < 128;
    EXPECT_GT(encre, 500);

    ASSERT_TRUE(gestionnaire->Exporte(dossier.filePath("image.pdf")));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {dossier.filePath("image.pdf")});
    ASSERT_TRUE(info.waitForFinished());
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("299 x 385 pts")));
    QProcess texte;
    texte.start(QStringLiteral("pdftotext"), {dossier.filePath("image.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(texte.waitForFinished());
    const QString mots = QString::fromUtf8(texte.readAllStandardOutput());
    for (const char* m : {"M0", "E0", "M1=5", "S8"})
        EXPECT_TRUE(mots.contains(QString::fromLatin1(m))) << m << " missing from " << mots.toStdString();

    // A name of no picture format is refused in words, and nothing is written.
    messages.clear();
    EXPECT_FALSE(gestionnaire->Exporte(dossier.filePath("image.bmp")));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral(".svg, .png ou .pdf")));
    EXPECT_FALSE(QFileInfo::exists(dossier.filePath("image.bmp")));
}

TEST_F(Shell, RecentFilesKeepTheLastEightOpenedAndDropMissingOnes)
{
    Demarre();
    QStringList copies;
    for (int i = 0; i < 10; ++i) {
        const QString c = dossier.filePath(QStringLiteral("g%1.gra").arg(i));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELDRA_EXEMPLES "/aller-retour.gra"), c));
        copies << c;
        ASSERT_TRUE(gestionnaire->OuvreChemin(c));
    }
    // The last opened first, eight of them, kept in the settings file.
    QStringList attendus;
    for (int i = 9; i >= 2; --i)
        attendus << copies[i];
    EXPECT_EQ(FichiersRecents::Liste(), attendus);
    QFile reglages(dossier.filePath("veldra.ini"));
    ASSERT_TRUE(reglages.open(QIODevice::ReadOnly));
    EXPECT_TRUE(reglages.readAll().contains("FICHIER8=" + copies[2].toUtf8()));

    // A file gone since: choosing it says so and drops it, the others stay.
    ASSERT_TRUE(gestionnaire->ToutFerme());
    ASSERT_TRUE(QFile::remove(copies[8]));
    messages.clear();
    frame->Action(cmd::FICHIER_RECENT_PREMIER + 1)->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("g8.gra")));
    EXPECT_EQ(gestionnaire->NombreDocuments(), 0u);
    attendus.removeAll(copies[8]);
    EXPECT_EQ(FichiersRecents::Liste(), attendus);
    // Choosing one that is there opens it and puts it first.
    frame->Action(cmd::FICHIER_RECENT_PREMIER + 2)->trigger();
    EXPECT_EQ(gestionnaire->NombreDocuments(), 1u);
    EXPECT_EQ(FichiersRecents::Liste().value(0), copies[6]);
}

TEST_F(Shell, TheFrameComesBackWhereItWasLeft)
{
    Demarre();
    frame->setGeometry(QRect(40, 50, 820, 610));
    app->RetientFenetre();
    app.reset();
    gestionnaire = nullptr;
    Demarre();
    EXPECT_EQ(frame->size(), QSize(820, 610));
}

TEST_F(Shell, CopyToTheClipboardGivesSvgAndPng)
{
    Demarre();
    gestionnaire->OuvreChemin(Copie("aller-retour.gra"));
    QApplication::clipboard()->clear();
    frame->Commande(cmd::COPIER_VERS);
    const QMimeData* donnees = QApplication::clipboard()->mimeData();
    ASSERT_NE(donnees, nullptr);
    EXPECT_TRUE(donnees->hasFormat("image/svg+xml"));
    EXPECT_TRUE(donnees->hasImage());
}

TEST_F(Shell, AboutBoxAndHelpWindow)
{
    Demarre();
    veldraAboutDlg apropos(frame);
    auto* version = apropos.findChild<QLabel*>("version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QStringLiteral("VELDRA version ") + VELDRA_VERSION);
    FenetreAide* aide = FenetreAide::Montre(frame);
    ASSERT_NE(aide, nullptr);
    EXPECT_TRUE(aide->Navigateur()->toPlainText().contains("GRAFCET"));
    aide->close();
}

} // namespace

namespace {

TEST_F(Shell, ChoosingACardWritesTheSettingAndTheCaption)
{
    // A card list in a data directory of the test's own.
    QFile liste(dossier.filePath("LISTE.CAR"));
    ASSERT_TRUE(liste.open(QIODevice::WriteOnly));
    QByteArray octets;
    octets.append(char(2)).append(char(0));
    for (const auto& [nom, code] : std::vector<std::pair<QByteArray, int>>{{"Simulation", 0}, {"ORBAN", 2}}) {
        QByteArray r = nom;
        r.resize(20, '\0');
        r.append(char(code)).append(char(0)).append(char(0));
        octets.append(r);
    }
    octets.append(char(1));
    liste.write(octets);
    liste.close();
    Demarre("[SOFTWARE\\NORIM\\VELDRA]\nPATH=" + dossier.path().toUtf8() + "/\n");
    utilisateur.repond = [](QDialog& d) {
        auto* cartes = d.findChild<QComboBox*>("102");
        if (!cartes)
            return 2;
        cartes->setCurrentText("ORBAN");
        d.findChild<QAbstractButton*>("1")->click();
        return d.result() == QDialog::Accepted ? 1 : 2;
    };
    frame->Commande(cmd::CARTE);
    EXPECT_EQ(app->Carte(), 2);
    EXPECT_EQ(A(cmd::CARTE)->text(), "ORBAN");
    QFile reglages(dossier.filePath("veldra.ini"));
    ASSERT_TRUE(reglages.open(QIODevice::ReadOnly));
    EXPECT_TRUE(reglages.readAll().contains("CARTE=2"));
    // The choice survives a restart.
    app.reset();
    Demarre();
    EXPECT_EQ(A(cmd::CARTE)->text(), "ORBAN");
    // Cancelled: nothing changes.
    utilisateur.repond = [](QDialog&) { return 2; };
    frame->Commande(cmd::CARTE);
    EXPECT_EQ(A(cmd::CARTE)->text(), "ORBAN");
}

} // namespace

#include <QTimer>
#include "GrafcetWindow.h"

namespace {

TEST_F(Shell, PaletteButtonsNameThemselvesInTheStatusBar)
{
    Demarre();
    EXPECT_EQ(A(cmd::OUTIL_PREMIER + ETAPE)->statusTip(), QStringLiteral("Étape"));
    EXPECT_EQ(A(cmd::OUTIL_PREMIER + DIV_OU)->statusTip(), QStringLiteral("Divergence en OU"));
    for (int id : {int(cmd::MODE_SELECTION), cmd::MODE_SELECTION + 3, int(cmd::OUTIL_PREMIER), cmd::OUTIL_PREMIER + 10}) {
        ASSERT_NE(frame->Action(id), nullptr) << id;
        EXPECT_FALSE(frame->Action(id)->statusTip().isEmpty()) << id;
    }
}

TEST_F(Shell, OpeningAFileOfNoKnownTypeSaysSo)
{
    Demarre();
    QFile f(dossier.filePath("notes.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(gestionnaire->OuvreChemin(f.fileName()));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("notes.txt")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral(".gra")));
    EXPECT_TRUE(app->Client()->subWindowList().isEmpty());
}

// The element dialogs a view opens reach the application's user and its
// selected target: the receptivity dialog's name list offers the inputs of
// the operative part chosen for the application.
TEST_F(Shell, NameListsOfTheViewsDialogsOfferTheSelectedPartsInputs)
{
    Demarre("[SOFTWARE\\NORIM\\VELDRA]\nPATH=" + QByteArray(VELDRA_DONNEES)
            + "\n[SOFTWARE\\NORIM\\VELDRA\\CIBLE]\nCARTE=0\nP_OPERA=Chariot\n");
    veldraWindowView* vue = gestionnaire->Nouveau();
    Grafcet* g = vue->Document().PGraf();
    TPoint p(100, 40);
    g->Ajoute(ETAPE_INITIALE, p, AUCUN);
    p = TPoint(100, 74);
    g->Ajoute(TRANSITION, p, ETAPE_INITIALE);

    QStringList noms;
    utilisateur.repond = [&](QDialog& d) {
        if (auto* liste = d.findChild<QListWidget*>("101")) {
            for (int i = 0; i < liste->count(); ++i)
                noms << liste->item(i)->text();
        } else if (auto* bouton = d.findChild<QAbstractButton*>("102")) {
            bouton->click(); // the receptivity dialog's name list
        }
        return 2;
    };
    edition::PresseTexte(*vue, TPoint(100, 80));
    EXPECT_TRUE(noms.contains("dcy")) << noms.join(" ").toStdString();
    EXPECT_TRUE(noms.contains("a0"));
    EXPECT_FALSE(noms.contains("AVANCE")) << "an output";
}

TEST_F(Shell, FermerClosesANomenclatureWindow)
{
    Demarre("[SOFTWARE\\NORIM\\VELDRA]\nPATH=" + QByteArray(VELDRA_DONNEES)
            + "\n[SOFTWARE\\NORIM\\VELDRA\\CIBLE]\nCARTE=0\nP_OPERA=Chariot\n");
    frame->Commande(cmd::NOMENCLATURE_CIBLE);
    ASSERT_EQ(app->Client()->subWindowList().size(), 1);
    app->Client()->setActiveSubWindow(app->Client()->subWindowList().first());
    frame->MetAJourCommandes();
    EXPECT_TRUE(A(cmd::FERMER)->isEnabled());
    frame->Commande(cmd::FERMER);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app->Client()->subWindowList().isEmpty());
}

// A card changed without choosing a part never leaves another card's part
// in use: the part of the new card is asked for, or none is kept; and
// "Generer" refuses a pair that does not go together, in the command line's
// words, then asks for the part.
TEST_F(Shell, ACardChangeNeverLeavesAnotherCardsPartInUse)
{
    Demarre("[SOFTWARE\\NORIM\\VELDRA]\nPATH=" + QByteArray(VELDRA_DONNEES)
            + "\n[SOFTWARE\\NORIM\\VELDRA\\CIBLE]\nCARTE=2\nP_OPERA=Malaxeur\n");
    ASSERT_EQ(A(cmd::PARTIE_OPERATIVE)->text(), "Malaxeur");
    QString partieChoisie; // the part the user picks in the part dialog; empty: cancels
    QStringList dialogues;
    utilisateur.repond = [&](QDialog& d) {
        dialogues << d.metaObject()->className();
        auto* liste = d.findChild<QComboBox*>("102");
        if (qobject_cast<TCarteC*>(&d) && liste) {
            liste->setCurrentText("Tolb");
        } else if (qobject_cast<TPartOp*>(&d)) {
            auto* parties = d.findChild<QComboBox*>();
            if (partieChoisie.isEmpty() || !parties)
                return 2;
            parties->setCurrentText(partieChoisie);
        }
        d.findChild<QAbstractButton*>("1")->click();
        return d.result() == QDialog::Accepted ? 1 : 2;
    };
    frame->Commande(cmd::CARTE);
    EXPECT_EQ(dialogues, (QStringList{"TCarteC", "TPartOp"}));
    EXPECT_EQ(A(cmd::CARTE)->text(), "Tolb");
    EXPECT_EQ(A(cmd::PARTIE_OPERATIVE)->text(), "(aucune partie opérative)") << "the part dialog was cancelled";
    EXPECT_EQ(app->Cible().nomPop, "");

    // Generation refuses the pair and asks for a part: this time one is chosen.
    const QString avant = QDir::currentPath();
    QDir::setCurrent(dossier.path());
    ASSERT_TRUE(gestionnaire->OuvreChemin(Copie("axe-de-transfert.gra")));
    messages.clear();
    dialogues.clear();
    partieChoisie = "Axe de transfert";
    frame->Commande(cmd::GENERER);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("aucune partie opérative n'est choisie pour la carte 5 ; parties de cette carte : Axe de transfert")))
        << messages[0].toStdString();
    EXPECT_EQ(dialogues, QStringList{"TPartOp"});
    EXPECT_EQ(A(cmd::PARTIE_OPERATIVE)->text(), "Axe de transfert");
    // The part chosen, the generation goes on with it.
    EXPECT_TRUE(QFile::exists(dossier.filePath("tmp.txt")));
    frame->MetAJourCommandes();
    EXPECT_TRUE(A(cmd::SIMULATION)->isEnabled());
    // Cancelled, nothing is generated.
    QFile::remove(dossier.filePath("tmp.txt"));
    partieChoisie.clear();
    app.reset();
    Demarre("[SOFTWARE\\NORIM\\VELDRA]\nPATH=" + QByteArray(VELDRA_DONNEES)
            + "\n[SOFTWARE\\NORIM\\VELDRA\\CIBLE]\nCARTE=6\nP_OPERA=Malaxeur\n");
    ASSERT_TRUE(gestionnaire->OuvreChemin(Copie("axe-de-transfert.gra")));
    messages.clear();
    frame->Commande(cmd::GENERER);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("« Malaxeur » introuvable pour la carte 6"))) << messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(dossier.filePath("tmp.txt"))) << "nothing was generated";
    QDir::setCurrent(avant);
}

TEST_F(Shell, GenerationEnablesTheRunCommandsUntilTheNextEdit)
{
    Demarre("[SOFTWARE\\NORIM\\VELDRA]\nPATH=" + QByteArray(VELDRA_DONNEES)
            + "\n[SOFTWARE\\NORIM\\VELDRA\\CIBLE]\nCARTE=0\nP_OPERA=Chariot\n");
    const QString avant = QDir::currentPath();
    QDir::setCurrent(dossier.path());
    ASSERT_TRUE(gestionnaire->OuvreChemin(Copie("aller-retour.gra")));
    frame->MetAJourCommandes();
    EXPECT_FALSE(A(cmd::SIMULATION)->isEnabled());
    // A greyed run command says why, and which key generates.
    EXPECT_EQ(A(cmd::SIMULATION)->toolTip(), QStringLiteral("Le grafcet n'est pas encore généré : générer (F9)"));
    EXPECT_EQ(A(cmd::SIMULATION)->statusTip(), A(cmd::SIMULATION)->toolTip());
    frame->Commande(cmd::GENERER);
    EXPECT_TRUE(A(cmd::SIMULATION)->isEnabled());
    EXPECT_FALSE(A(cmd::SIMULATION)->toolTip().contains(QStringLiteral("générer"))) << "its usual text is back";
    EXPECT_TRUE(A(cmd::EXECUTION)->toolTip().contains(QStringLiteral("menu Cible")));
    EXPECT_FALSE(A(cmd::EXECUTION)->isEnabled()); // card 0 is the simulation
    EXPECT_TRUE(A(cmd::NOMENCLATURE_GRAFCET)->isEnabled());

    // tmp.txt holds what the command-line tool generates for the same chart.
    const std::string commande = std::string(VELDRA_CLI) + " generate --data " + VELDRA_DONNEES
                                 + " --card 0 --pop Chariot " + Copie("aller-retour.gra").toStdString()
                                 + " >" + dossier.filePath("cli.txt").toStdString() + " 2>/dev/null";
    ASSERT_EQ(std::system(commande.c_str()), 0);
    QFile tmp(dossier.filePath("tmp.txt")), cli(dossier.filePath("cli.txt"));
    ASSERT_TRUE(tmp.open(QIODevice::ReadOnly));
    ASSERT_TRUE(cli.open(QIODevice::ReadOnly));
    EXPECT_EQ(tmp.readAll(), cli.readAll());

    // The run window opens in a modal loop; closing it gives control back.
    bool ouverte = false;
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* f = qobject_cast<GrafcetWindow*>(w)) {
                ouverte = true;
                f->close();
            }
        }
    });
    frame->Commande(cmd::SIMULATION);
    EXPECT_TRUE(ouverte);

    // "Simuler" in the generation dialog runs the same command.
    frame->Commande(cmd::GENERER);
    QAbstractButton* simuler = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == QString::fromUtf8("Génération"))
            simuler = w->findChild<QAbstractButton*>("105");
    }
    ASSERT_NE(simuler, nullptr);
    ouverte = false;
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* f = qobject_cast<GrafcetWindow*>(w)) {
                ouverte = true;
                f->close();
            }
        }
    });
    simuler->click();
    EXPECT_TRUE(ouverte);

    // Any edit makes the generated code stale: the run commands go off.
    gestionnaire->VueCourante()->Execute(cmd::NUMEROTATION);
    frame->MetAJourCommandes();
    EXPECT_FALSE(A(cmd::SIMULATION)->isEnabled());
    EXPECT_EQ(A(cmd::SIMULATION)->toolTip(), QStringLiteral("Le programme n'est pas à jour : générer à nouveau (F9)"));
    // F9 generates.
    QApplication::setActiveWindow(frame);
    QTest::keyClick(frame, Qt::Key_F9);
    EXPECT_TRUE(A(cmd::SIMULATION)->isEnabled());
    gestionnaire->VueCourante()->Execute(cmd::NUMEROTATION);
    frame->MetAJourCommandes();
    EXPECT_FALSE(A(cmd::NOMENCLATURE_GRAFCET)->isEnabled());
    QDir::setCurrent(avant);
}

} // namespace
