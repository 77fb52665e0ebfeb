// Undo and redo of every change to a diagram, through the real frame, view
// and editing tools: each change is one step, and the file written after
// an undo (a redo) is byte for byte the one written before (after) it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QUndoStack>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "FauxInterlocuteur.h"
#include "GestionnaireDocuments.h"
#include "Grafcet.h"
#include "annulation/Historique.h"
#include "doc/TGrafDoc.h"
#include "edition/Edition.h"
#include "elements/SGrafcet.h"
#include "generation/BGene.h"
#include "io/EcritureSure.h"
#include "veldraApp.h"
#include "veldraFrame.h"
#include "veldraMDIClient.h"
#include "vue/veldraWindowView.h"

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class Annulation : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("VELDRA_SETTINGS", dossier.filePath("veldra.ini").toLocal8Bit());
        // Generation needs a part of the card: the simulation's.
        QFile reglages(dossier.filePath("veldra.ini"));
        ASSERT_TRUE(reglages.open(QIODevice::WriteOnly));
        reglages.write("[SOFTWARE\\NORIM\\VELDRA\\CIBLE]\nCARTE=0\nP_OPERA=Simulation\n");
        reglages.close();
        faux.reponseSinon = QMessageBox::No;
        app = std::make_unique<veldraApp>(&faux);
        app->InitMainWindow();
        frame = app->Frame();
        frame->resize(1000, 800);
        frame->show();
        gestionnaire = app->Gestionnaire();
        // The element dialogs answer with `saisie` typed into their edit,
        // or take the first line out of an action list, then OK; `annule`
        // closes them by Annuler instead.
        // (Never shown: an active dialog would leave no MDI child active.)
        faux.repond = [this](QDialog& d) {
            if (annule) {
                d.reject();
                return 2;
            }
            if (auto* liste = d.findChild<QListWidget*>()) {
                // An action list: the first line goes, or one comes in an empty one.
                if (liste->count() == 0) {
                    liste->addItem(saisie);
                } else {
                    liste->setCurrentRow(0);
                    if (auto* enlever = d.findChild<QAbstractButton*>("103"))
                        enlever->click();
                }
            } else if (auto* e = d.findChild<QLineEdit*>()) {
                e->setText(saisie);
            } else if (auto* t = d.findChild<QPlainTextEdit*>()) {
                t->setPlainText(saisie);
            } else if (auto* x = d.findChild<QTextEdit*>()) {
                x->setPlainText(saisie);
            }
            if (auto* ok = d.findChild<QAbstractButton*>("1"))
                ok->click();
            else
                d.accept();
            return d.result() == QDialog::Accepted ? 1 : 2;
        };
        Nouveau();
    }
    void TearDown() override
    {
        app.reset();
    }

    void Nouveau()
    {
        frame->Commande(cmd::NOUVEAU);
        vue = gestionnaire->VueCourante();
        ASSERT_NE(vue, nullptr);
        vue->MetInterlocuteur(&faux);
        g = vue->Document().PGraf();
        ASSERT_NE(g, nullptr);
    }

    // The diagram file as the editor writes it, read back from the disk.
    QByteArray Fichier()
    {
        const std::string chemin = dossier.filePath("etat.gra").toStdString();
        std::string erreur;
        const Grafcet& c = *g;
        EXPECT_TRUE(EcritureSure(chemin, [&c](FILE* f) { return c.EFichier(f); }, &erreur)) << erreur;
        QFile f(QString::fromStdString(chemin));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // The file and what the editing relies on beside it (the last deletion).
    std::string Etat() const { return g->EtatEdition(); }

    const QUndoStack& Pile() const
    {
        const Historique* h = gestionnaire->HistoriqueCourant();
        EXPECT_NE(h, nullptr);
        return h ? h->Pile() : vide;
    }
    QAction* A(int id) const { return frame->Action(id); }
    // Runs a command as its menu item does: nothing when it is disabled.
    void Menu(int id)
    {
        frame->MetAJourCommandes();
        A(id)->trigger();
    }

    QPoint Ecran(TPoint p) const { return vue->VersEcran(p); }
    void Outil(int id) { A(id)->trigger(); }
    void Clic(TPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseMove(vue->viewport(), Ecran(p));
        QTest::mouseClick(vue->viewport(), b, Qt::NoModifier, Ecran(p));
    }
    void Glisse(TPoint de, TPoint a)
    {
        QTest::mousePress(vue->viewport(), Qt::LeftButton, Qt::NoModifier, Ecran(de));
        QTest::mouseMove(vue->viewport(), Ecran(a));
        QTest::mouseRelease(vue->viewport(), Qt::LeftButton, Qt::NoModifier, Ecran(a));
    }
    void Cree(short type, TPoint p)
    {
        Outil(cmd::OUTIL_PREMIER + type);
        Clic(p);
    }
    void Branche(TPoint de, TPoint a)
    {
        Outil(cmd::OUTIL_PREMIER + ETAPE);
        Glisse(de, a);
    }
    void Relie(TPoint de, TPoint a)
    {
        Outil(cmd::MODE_LIAISON);
        Glisse(de, a);
    }
    void Retour(TPoint depart, TPoint coin, TPoint cible)
    {
        Outil(cmd::OUTIL_PREMIER + RETOUR);
        Clic(depart);
        Clic(coin);
        Clic(cible);
    }
    void Efface(TPoint p)
    {
        Outil(cmd::MODE_EFFACEMENT);
        Clic(p);
    }
    void Texte(TPoint p, const QString& s)
    {
        saisie = s;
        Outil(cmd::MODE_TEXTE);
        Clic(p);
    }
    void Selectionne(TPoint de, TPoint a)
    {
        Outil(cmd::MODE_SELECTION);
        Glisse(de, a);
    }

    QTemporaryDir dossier;
    // Before the application, which asks and tells through it to the end.
    FauxInterlocuteur faux;
    std::unique_ptr<veldraApp> app;
    veldraFrame* frame = nullptr;
    GestionnaireDocuments* gestionnaire = nullptr;
    veldraWindowView* vue = nullptr;
    Grafcet* g = nullptr;
    QString saisie;
    bool annule = false;
    // Answered when no diagram is active (the test then fails).
    QUndoStack vide;
    // The errors told so far.
    QStringList Erreurs() const
    {
        QStringList l;
        for (const auto& m : faux.messages)
            if (m.icone == QMessageBox::Critical)
                l << m.texte;
        return l;
    }
};

// One change of the table: what it is called, and how it is made.
struct Cas {
    const char* nom;
    std::function<void()> fait;
};

// Every kind of change, in an order that draws a whole chart and then
// edits it: each is exactly one step, undone to the very bytes before it,
// redone to the very bytes after it, its name in the commands' captions.
TEST_F(Annulation, EveryKindOfChangeIsOneStepUndoneAndRedoneExactly)
{
    const std::vector<Cas> cas = {
        {"l'ajout d'une étape initiale", [&] { Cree(ETAPE_INITIALE, {100, 40}); }},
        {"l'ajout d'une transition", [&] { Cree(TRANSITION, {100, 70}); }},
        {"l'ajout d'une macro-étape", [&] { Cree(MACRO, {100, 84}); }},
        {"l'ajout d'une transition", [&] { Cree(TRANSITION, {100, 118}); }},
        {"l'ajout d'une étape", [&] { Cree(ETAPE, {100, 128}); }},
        {"l'ajout d'une divergence en OU", [&] { Cree(DIV_OU, {100, 160}); }},
        {"l'ajout d'une branche", [&] { Cree(ETAPE, {100, 168}); }},
        {"l'ajout d'une branche", [&] { Branche({100, 168}, {170, 175}); }},
        {"l'ajout d'une convergence en OU", [&] { Cree(CONV_OU, {100, 210}); }},
        {"la liaison d'une branche", [&] { Relie({100, 230}, {170, 210}); }},
        {"l'ajout d'une étape", [&] { Cree(ETAPE, {100, 232}); }},
        {"l'ajout d'une divergence en ET", [&] { Cree(DIV_ET, {100, 262}); }},
        {"l'ajout d'une branche", [&] { Cree(ETAPE, {100, 280}); }},
        {"l'ajout d'une branche", [&] { Branche({100, 280}, {170, 290}); }},
        {"l'ajout d'une étape", [&] { Cree(ETAPE, {170, 310}); }},
        {"l'ajout d'une convergence en ET", [&] { Cree(CONV_ET, {100, 310}); }},
        {"la liaison d'une branche", [&] { Relie({100, 316}, {170, 355}); }},
        {"l'ajout d'un renvoi", [&] { Retour({100, 370}, {60, 250}, {100, 45}); }},
        {"l'ajout d'une étape d'entrée", [&] { Cree(MACRO_E, {300, 40}); }},
        {"l'ajout d'une étape", [&] { Cree(ETAPE, {300, 60}); }},
        {"l'ajout d'une étape initiale", [&] { Cree(ETAPE_INITIALE, {500, 40}); }},
        {"l'ajout d'une étape", [&] { Cree(ETAPE, {500, 70}); }},
        {"l'insertion d'une étape", [&] { Cree(ETAPE, {500, 84}); }},
        {"le changement de numéro de l'étape initiale 1", [&] { Texte({100, 50}, "5"); }},
        {"la modification de la réceptivité", [&] { Texte({100, 80}, "dcy.a0"); }},
        {"la modification des actions",
         [&] {
             const SGrafcet* bloc = nullptr;
             for (const auto& e : g->Symboles())
                 if (e->LType() == ACTION && !bloc)
                     bloc = e.get();
             ASSERT_NE(bloc, nullptr);
             Texte(TPoint(bloc->LX() + 4, bloc->LY() + 4), "AVANCE");
         }},
        {"l'ajout d'un commentaire", [&] { Texte({450, 300}, "Remarque"); }},
        {"la modification du commentaire", [&] { Texte({450, 300}, "Autre remarque"); }},
        {"la numérotation des étapes", [&] { Menu(cmd::NUMEROTATION); }},
        {"l'effacement de la transition « dcy.a0 »", [&] { Efface({100, 80}); }},
        {"la récupération du dernier effacement", [&] { Menu(cmd::ANNULER); }},
        {"le déplacement de la sélection",
         [&] {
             Selectionne({280, 30}, {330, 110});
             Glisse({300, 45}, {400, 45});
         }},
        {"l'effacement de la sélection",
         [&] {
             Selectionne({380, 30}, {430, 110});
             Menu(cmd::EFFACER);
         }},
        {"l'effacement de tout le grafcet", [&] { frame->Commande(cmd::TOUT_EFFACER); }},
        {"la récupération du dernier effacement", [&] { Menu(cmd::ANNULER); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString nom = QString::fromUtf8(c.nom);
        const int pas = Pile().index();
        const QByteArray avant = Fichier();
        const std::string etatAvant = Etat();
        c.fait();
        const QByteArray apres = Fichier();
        const std::string etatApres = Etat();
        ASSERT_NE(etatApres, etatAvant) << "the change changed nothing";
        ASSERT_EQ(Pile().index(), pas + 1) << "one change, one step";
        frame->MetAJourCommandes();
        EXPECT_EQ(A(cmd::DEFAIRE)->text(), "&Défaire " + nom + "\tCtrl+Z");
        EXPECT_EQ(A(cmd::DEFAIRE)->statusTip(), "Défaire " + nom);

        Menu(cmd::DEFAIRE);
        EXPECT_EQ(Fichier(), avant);
        EXPECT_EQ(Etat(), etatAvant);
        EXPECT_EQ(Pile().index(), pas);
        frame->MetAJourCommandes();
        EXPECT_EQ(A(cmd::REFAIRE)->text(), "&Refaire " + nom + "\tCtrl+Y");
        EXPECT_TRUE(A(cmd::REFAIRE)->isEnabled());

        Menu(cmd::REFAIRE);
        EXPECT_EQ(Fichier(), apres);
        EXPECT_EQ(Etat(), etatApres);
        EXPECT_EQ(Pile().index(), pas + 1);
        frame->MetAJourCommandes();
        EXPECT_FALSE(A(cmd::REFAIRE)->isEnabled());
    }
}

// A gesture or a command that leaves the chart as it was takes no step and
// leaves the modified flag as it was.
TEST_F(Annulation, WhatChangesNothingTakesNoStep)
{
    Cree(ETAPE_INITIALE, {100, 40});
    Cree(ETAPE, {100, 70});
    Cree(ETAPE_INITIALE, {300, 40});
    vue->Document().SetDirty(false);
    const std::vector<std::pair<const char*, std::function<void()>>> cas = {
        {"a deletion click on nothing", [&] { Efface({500, 500}); }},
        {"a region selected", [&] { Selectionne({80, 30}, {130, 60}); }},
        {"a move onto a taken place",
         [&] {
             Selectionne({280, 30}, {330, 90});
             Glisse({300, 50}, {100, 50});
         }},
        {"a dialog closed by Annuler",
         [&] {
             annule = true;
             Texte({100, 50}, "9");
             annule = false;
         }},
        {"a dialog closed by OK unchanged", [&] { Texte({300, 60}, QString::number(g->LNumero(TPoint(300, 60)))); }},
        {"a move given up by Escape",
         [&] {
             Selectionne({280, 30}, {330, 90});
             QTest::mousePress(vue->viewport(), Qt::LeftButton, Qt::NoModifier, Ecran({300, 50}));
             QTest::mouseMove(vue->viewport(), Ecran({400, 50}));
             QTest::keyClick(vue, Qt::Key_Escape);
             QTest::mouseRelease(vue->viewport(), Qt::LeftButton, Qt::NoModifier, Ecran({400, 50}));
         }},
        {"a zoom and the tools", [&] {
             frame->Commande(cmd::ZOOM3);
             frame->Commande(cmd::ZOOM2);
             Outil(cmd::MODE_SELECTION);
         }},
        {"nothing to recover", [&] { Menu(cmd::ANNULER); }},
    };
    for (const auto& [nom, fait] : cas) {
        SCOPED_TRACE(nom);
        const int pas = Pile().count();
        const std::string etat = Etat();
        fait();
        EXPECT_EQ(Pile().count(), pas);
        EXPECT_EQ(Etat(), etat);
        EXPECT_FALSE(vue->Document().IsDirty());
    }
}

// A long run of random edits through the editor's own gestures and
// commands, then undone to the empty chart and redone to the end, the
// file compared at every step.
TEST_F(Annulation, RandomEditsUndoneToTheStartAndRedoneToTheEnd)
{
    std::mt19937 hasard(20261212);
    const auto tirage = [&hasard](int n) { return static_cast<int>(hasard() % static_cast<unsigned>(n)); };
    const auto point = [&] { return TPoint(60 + 40 * tirage(8) + tirage(3), 30 + 6 * tirage(60)); };
    static const short outils[] = {ETAPE_INITIALE, ETAPE,   ETAPE,  TRANSITION, TRANSITION, DIV_OU,
                                   CONV_OU,        DIV_ET,  CONV_ET, MACRO,     MACRO_E,    MACRO_F};
    std::vector<QByteArray> fichiers{Fichier()};
    std::vector<std::string> etats{Etat()};
    Cree(ETAPE_INITIALE, {100, 40});
    fichiers.push_back(Fichier());
    etats.push_back(Etat());
    for (int i = 0; i < 160; ++i) {
        const int pas = Pile().index();
        const int choix = tirage(100);
        std::string quoi;
        if (choix < 45) {
            const short outil = outils[tirage(static_cast<int>(std::size(outils)))];
            const TPoint p = point();
            quoi = "tool " + std::to_string(outil) + " at " + std::to_string(p.x) + "," + std::to_string(p.y);
            Cree(outil, p);
        } else if (choix < 55) {
            quoi = "branch";
            Branche(point(), point());
        } else if (choix < 60) {
            quoi = "link";
            Relie(point(), point());
        } else if (choix < 72) {
            quoi = "delete";
            Efface(point());
        } else if (choix < 80) {
            quoi = "move";
            const TPoint a = point();
            Selectionne(a, TPoint(a.x + 40, a.y + 60));
            Glisse(TPoint(a.x + 5, a.y + 5), TPoint(a.x + 5 + 40 * (tirage(3) - 1), a.y + 5 + 6 * (tirage(5) - 2)));
        } else if (choix < 84) {
            quoi = "delete selection";
            const TPoint a = point();
            Selectionne(a, TPoint(a.x + 30, a.y + 50));
            frame->Commande(cmd::EFFACER);
        } else if (choix < 88) {
            quoi = "text";
            Texte(point(), QString::number(tirage(50)));
        } else if (choix < 92) {
            quoi = "recover";
            frame->Commande(cmd::ANNULER);
        } else if (choix < 96) {
            quoi = "numbering";
            frame->Commande(cmd::NUMEROTATION);
        } else if (choix < 98) {
            quoi = "undo";
            Menu(cmd::DEFAIRE);
            if (Pile().index() == pas - 1) {
                fichiers.pop_back();
                etats.pop_back();
                EXPECT_EQ(Fichier(), fichiers.back()) << i << " " << quoi;
                EXPECT_EQ(Etat(), etats.back()) << i << " " << quoi;
            }
            continue;
        } else {
            quoi = "clear all";
            frame->Commande(cmd::TOUT_EFFACER);
        }
        // A change of the chart is a step; one of what lies beside it
        // alone (the counters of an add that added nothing) is not, but
        // undoing and redoing still give it.
        const QByteArray fichier = Fichier();
        if (fichier == fichiers.back()) {
            EXPECT_EQ(Pile().index(), pas) << i << " " << quoi << ": no change, no step";
            etats.back() = Etat();
        } else {
            ASSERT_EQ(Pile().index(), pas + 1) << i << " " << quoi << ": one change, one step";
            fichiers.push_back(fichier);
            etats.push_back(Etat());
        }
    }
    ASSERT_EQ(static_cast<std::size_t>(Pile().index()) + 1, etats.size());
    ASSERT_GT(Pile().index(), 60) << "the run should edit a lot";
    for (int k = Pile().index() - 1; k >= 0; --k) {
        Menu(cmd::DEFAIRE);
        ASSERT_EQ(Pile().index(), k);
        ASSERT_EQ(Fichier(), fichiers[static_cast<std::size_t>(k)]) << "undone to " << k;
        ASSERT_EQ(Etat(), etats[static_cast<std::size_t>(k)]) << "undone to " << k;
    }
    EXPECT_FALSE(vue->Document().IsDirty()) << "back to the new, empty chart";
    for (std::size_t k = 1; k < etats.size(); ++k) {
        Menu(cmd::REFAIRE);
        ASSERT_EQ(Fichier(), fichiers[k]) << "redone to " << k;
        ASSERT_EQ(Etat(), etats[k]) << "redone to " << k;
    }
}

// The modified flag and the title follow the steps: back at the state last
// saved, the diagram is unchanged; saving moves that state.
TEST_F(Annulation, ModifiedFlagFollowsSaveUndoAndRedo)
{
    const QString chemin = dossier.filePath("aller-retour.gra");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELDRA_EXEMPLES) + "/aller-retour.gra", chemin));
    ASSERT_TRUE(gestionnaire->OuvreChemin(chemin));
    vue = gestionnaire->VueCourante();
    vue->MetInterlocuteur(&faux);
    g = vue->Document().PGraf();
    TGrafDoc& doc = vue->Document();
    QMdiSubWindow* fenetre = app->Client()->activeSubWindow();
    const auto sale = [&] {
        const bool etoile = fenetre->windowTitle().endsWith(QStringLiteral(" *"));
        EXPECT_EQ(etoile, doc.IsDirty()) << "the title says it";
        return doc.IsDirty();
    };
    const auto disque = [&] {
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const QByteArray original = disque();
    EXPECT_FALSE(sale());
    frame->MetAJourCommandes();
    EXPECT_FALSE(A(cmd::DEFAIRE)->isEnabled());

    Menu(cmd::NUMEROTATION);
    ASSERT_EQ(Pile().count(), 1);
    EXPECT_TRUE(sale());
    Menu(cmd::DEFAIRE);
    EXPECT_FALSE(sale());
    EXPECT_EQ(Fichier(), original);
    Menu(cmd::REFAIRE);
    EXPECT_TRUE(sale());
    const QByteArray numerote = Fichier();

    Menu(cmd::SAUVEGARDER);
    EXPECT_FALSE(sale());
    EXPECT_EQ(disque(), numerote);
    Menu(cmd::DEFAIRE);
    EXPECT_TRUE(sale());
    EXPECT_EQ(Fichier(), original);
    Menu(cmd::REFAIRE);
    EXPECT_FALSE(sale());

    // Saved while undone: the state redo leads to is now the changed one.
    Menu(cmd::DEFAIRE);
    Menu(cmd::SAUVEGARDER);
    EXPECT_FALSE(sale());
    EXPECT_EQ(disque(), original);
    Menu(cmd::REFAIRE);
    EXPECT_TRUE(sale());
    Menu(cmd::DEFAIRE);
    EXPECT_FALSE(sale());

    // A new change drops what could be redone; the saved state stays
    // reachable by undoing.
    Menu(cmd::NUMEROTATION);
    EXPECT_TRUE(sale());
    frame->MetAJourCommandes();
    EXPECT_FALSE(A(cmd::REFAIRE)->isEnabled());
    Menu(cmd::DEFAIRE);
    EXPECT_FALSE(sale());
    EXPECT_EQ(Fichier(), original);
    EXPECT_TRUE(Erreurs().isEmpty()) << Erreurs().join('\n').toStdString();
}

// The commands name the change, are disabled with their plain caption
// when there is nothing to undo or redo, follow the active document, and
// answer their keys.
TEST_F(Annulation, CommandsNameTheChangeFollowTheActiveDocumentAndAnswerTheirKeys)
{
    frame->MetAJourCommandes();
    EXPECT_EQ(A(cmd::DEFAIRE)->text(), "&Défaire\tCtrl+Z");
    EXPECT_EQ(A(cmd::REFAIRE)->text(), "&Refaire\tCtrl+Y");
    EXPECT_FALSE(A(cmd::DEFAIRE)->isEnabled());
    EXPECT_FALSE(A(cmd::REFAIRE)->isEnabled());
    EXPECT_EQ(A(cmd::DEFAIRE)->statusTip(), QStringLiteral("Défaire la dernière modification du grafcet"));
    EXPECT_FALSE(A(cmd::DEFAIRE)->icon().isNull());
    EXPECT_TRUE(frame->BarreOutils()->actions().contains(A(cmd::DEFAIRE)));
    EXPECT_TRUE(frame->BarreOutils()->actions().contains(A(cmd::REFAIRE)));
    // The commands that were there keep their captions and keys.
    EXPECT_EQ(A(cmd::ANNULER)->text(), "&Annuler\tAlt+BkSp");

    Cree(ETAPE_INITIALE, {100, 40});
    QMdiSubWindow* premier = app->Client()->activeSubWindow();
    frame->MetAJourCommandes();
    EXPECT_EQ(A(cmd::DEFAIRE)->text(), QStringLiteral("&Défaire l'ajout d'une étape initiale\tCtrl+Z"));
    EXPECT_EQ(A(cmd::DEFAIRE)->toolTip(), QStringLiteral("Défaire l'ajout d'une étape initiale (Ctrl+Z)"));

    // A second document: nothing to undo there; back on the first, its step.
    Nouveau();
    EXPECT_FALSE(A(cmd::DEFAIRE)->isEnabled());
    EXPECT_EQ(A(cmd::DEFAIRE)->text(), "&Défaire\tCtrl+Z");
    Cree(ETAPE_INITIALE, {300, 40});
    Efface({300, 50});
    frame->MetAJourCommandes();
    EXPECT_EQ(A(cmd::DEFAIRE)->text(), QStringLiteral("&Défaire l'effacement de l'étape initiale 1\tCtrl+Z"));
    Grafcet* second = g;
    const std::string etatSecond = Etat();
    app->Client()->setActiveSubWindow(premier);
    EXPECT_EQ(A(cmd::DEFAIRE)->text(), QStringLiteral("&Défaire l'ajout d'une étape initiale\tCtrl+Z"));

    // The keys, on the active document only.
    vue = gestionnaire->VueCourante();
    g = vue->Document().PGraf();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(g->Symboles().empty());
    EXPECT_EQ(second->EtatEdition(), etatSecond) << "the other document keeps its own state";
    QTest::keyClick(frame, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(g->Symboles().size(), 2u); // the step and its action block
    QTest::keyClick(frame, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(g->Symboles().empty());
    QTest::keyClick(frame, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(g->Symboles().size(), 2u);
    EXPECT_EQ(A(cmd::REFAIRE)->text(), "&Refaire\tCtrl+Y");
}

// Undoing replaces the elements: what pointed at the old ones (a selection,
// a drag in progress, the generation's list of errors) is given up.
TEST_F(Annulation, UndoGivesUpTheSelectionTheGestureInProgressAndTheStaleErrorList)
{
    Cree(ETAPE_INITIALE, {100, 40});
    Cree(TRANSITION, {100, 70});
    Cree(MACRO, {100, 84});
    Cree(TRANSITION, {100, 118});
    Cree(ETAPE, {100, 128});
    Cree(DIV_OU, {100, 160});
    Cree(ETAPE, {100, 168}); // the first branch
    const std::string etat = Etat();

    Selectionne({80, 30}, {130, 130});
    ASSERT_NE(vue->Cadre(), nullptr);
    Menu(cmd::DEFAIRE);
    EXPECT_EQ(vue->Cadre(), nullptr);
    for (const auto& s : g->Symboles())
        EXPECT_EQ(s->LitModif(), 0);
    frame->MetAJourCommandes();
    EXPECT_FALSE(A(cmd::EFFACER)->isEnabled()) << "nothing left to delete with Del";
    Menu(cmd::REFAIRE);
    ASSERT_EQ(Etat(), etat);

    // Undone in the middle of a branch drag: the release adds nothing.
    Outil(cmd::OUTIL_PREMIER + ETAPE);
    QTest::mousePress(vue->viewport(), Qt::LeftButton, Qt::NoModifier, Ecran({100, 168}));
    ASSERT_NE(vue->Bande(), nullptr);
    const int pas = Pile().index();
    frame->Commande(cmd::DEFAIRE);
    EXPECT_EQ(vue->Bande(), nullptr);
    const std::string defait = Etat();
    QTest::mouseMove(vue->viewport(), Ecran({170, 175}));
    QTest::mouseRelease(vue->viewport(), Qt::LeftButton, Qt::NoModifier, Ecran({170, 175}));
    EXPECT_EQ(Etat(), defait);
    EXPECT_EQ(Pile().index(), pas - 1);
    Menu(cmd::REFAIRE);

    // The error list of a generation points at the chart's elements.
    frame->Commande(cmd::GENERER);
    QPointer<BGene> dialogue = vue->findChild<BGene*>();
    ASSERT_TRUE(dialogue);
    Menu(cmd::DEFAIRE);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!dialogue || !dialogue->isVisible());
    EXPECT_FALSE(vue->Document().IsGenerer());
}

// The history keeps the last LIMITE steps: undoing them all leads to the
// chart as it was LIMITE changes ago, not further.
TEST_F(Annulation, TheHistoryKeepsItsLastSteps)
{
    Cree(ETAPE_INITIALE, {100, 40});
    std::vector<std::string> etats{Etat()};
    for (int i = 0; i < Historique::LIMITE + 4; ++i) {
        Texte({100, 50}, QString::number(i + 2));
        etats.push_back(Etat());
    }
    EXPECT_EQ(Pile().count(), Historique::LIMITE);
    for (int i = 0; i < Historique::LIMITE; ++i)
        Menu(cmd::DEFAIRE);
    frame->MetAJourCommandes();
    EXPECT_FALSE(A(cmd::DEFAIRE)->isEnabled());
    EXPECT_EQ(Etat(), etats[etats.size() - 1 - Historique::LIMITE]);
    EXPECT_TRUE(vue->Document().IsDirty()) << "the new chart's state is no longer reachable";
}

} // namespace

namespace {

// A chart the diagram file cannot hold (an action text beyond its 16-bit
// length) has no state to go back to: the steps around it are dropped
// rather than lead to a wrong chart, and the history starts again from the
// next chart that can be written.
TEST_F(Annulation, AChartTheFileCannotHoldDropsTheStepsAroundIt)
{
    Cree(ETAPE_INITIALE, {100, 40});
    Cree(ETAPE, {100, 70});
    ASSERT_EQ(Pile().count(), 2);
    const SGrafcet* bloc = nullptr;
    for (const auto& e : g->Symboles())
        if (e->LType() == ACTION && !bloc)
            bloc = e.get();
    ASSERT_NE(bloc, nullptr);
    const TPoint dans(bloc->LX() + 4, bloc->LY() + 4);
    g->MString(dans, std::string(40000, 'A') + "|");
    vue->Modifie();
    EXPECT_EQ(Pile().count(), 0);
    EXPECT_TRUE(vue->Document().IsDirty());
    frame->MetAJourCommandes();
    EXPECT_FALSE(A(cmd::DEFAIRE)->isEnabled());

    g->MString(dans, "AV|");
    vue->Modifie();
    EXPECT_EQ(Pile().count(), 0) << "no step comes from a chart with no state";
    const std::string court = Etat();
    Cree(ETAPE, {100, 115});
    ASSERT_EQ(Pile().count(), 1);
    Menu(cmd::DEFAIRE);
    EXPECT_EQ(Etat(), court);
    EXPECT_TRUE(vue->Document().IsDirty()) << "the saved state is out of reach";
}

} // namespace
