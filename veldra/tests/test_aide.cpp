// The help: every page's links and pictures lead somewhere real, every page
// can be reached from the contents, every picture is shown by a page, and
// the help window opens on the page and anchor asked for, reusing the window
// already open, usable from a modal dialog and still there when that dialog
// closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <functional>
#include <map>
#include <memory>

#include "AncresAide.h"
#include "FenetreAide.h"
#include "dialogues/Dialogues.h"
#include "generation/BGene.h"

namespace {

struct Lien {
    QString attribut; // href or src
    QString cible;
};

QString Texte(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

std::vector<Lien> Liens(const QString& html)
{
    static const QRegularExpression motif(QStringLiteral(R"re(\b(href|src)\s*=\s*(?:"([^"]*)"|'([^']*)'))re"),
                                          QRegularExpression::CaseInsensitiveOption);
    std::vector<Lien> liens;
    for (auto it = motif.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        liens.push_back({m.captured(1).toLower(), m.captured(2).isNull() ? m.captured(3) : m.captured(2)});
    }
    return liens;
}

// Closes the help window between tests: the program keeps one for its whole run.
void FermeAide()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<FenetreAide*>(w))
            f->close();
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<FenetreAide*>(w))
            f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class Aide : public ::testing::Test {
protected:
    void TearDown() override { FermeAide(); }
};

QString Page(const FenetreAide* f) { return QFileInfo(f->Navigateur()->source().toLocalFile()).fileName(); }
QString Ancre(const FenetreAide* f) { return f->Navigateur()->source().fragment(); }

} // namespace

TEST(PagesAide, EveryLinkAndPictureLeadsToAnExistingFileAndAnchor)
{
    const QDir dossier(QStringLiteral(VELDRA_AIDE));
    const QStringList pages = dossier.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    ASSERT_TRUE(pages.contains(QStringLiteral("index.html")));
    std::map<QString, QStringList> suivantes; // page -> pages it links to
    QStringList montrees;                     // pictures the pages show
    for (const QString& page : pages) {
        const std::string ici = page.toStdString();
        const auto liens = Liens(Texte(dossier.filePath(page)));
        EXPECT_FALSE(liens.empty()) << ici;
        for (const Lien& l : liens) {
            const std::string quoi = ici + ": " + l.cible.toStdString();
            const QUrl url(l.cible);
            if (!url.scheme().isEmpty()) {
                ADD_FAILURE() << quoi << " leaves the help: the help window shows local pages only";
                continue;
            }
            const QString fichier = url.path().isEmpty() ? page : url.path();
            const QFileInfo info(dossier.filePath(fichier));
            if (!info.isFile()) {
                ADD_FAILURE() << quoi << " names a missing file";
                continue;
            }
            if (l.attribut == QLatin1String("src")) {
                EXPECT_FALSE(QImage(info.filePath()).isNull()) << quoi << " is not a readable picture";
                montrees << info.canonicalFilePath();
                continue;
            }
            if (url.hasFragment()) {
                EXPECT_TRUE(AncresAide(info.filePath()).contains(url.fragment()))
                    << quoi << " names an anchor the page does not have";
            }
            if (info.suffix() == QLatin1String("html"))
                suivantes[page] << info.fileName();
        }
        if (page != QLatin1String("index.html")) {
            EXPECT_TRUE(suivantes[page].contains(QStringLiteral("index.html"))) << ici << " has no way back to the contents";
        }
    }
    // No picture left behind that no page shows any more.
    const QDir images(dossier.filePath(QStringLiteral("images")));
    for (const QFileInfo& image : images.entryInfoList(QDir::Files))
        EXPECT_TRUE(montrees.contains(image.canonicalFilePath())) << image.fileName().toStdString() << " is shown by no page";
    // Every page can be reached from the contents.
    QStringList atteintes{QStringLiteral("index.html")};
    for (qsizetype i = 0; i < atteintes.size(); ++i)
        for (const QString& s : suivantes[atteintes[i]])
            if (!atteintes.contains(s))
                atteintes << s;
    for (const QString& page : pages)
        EXPECT_TRUE(atteintes.contains(page)) << page.toStdString() << " cannot be reached from index.html";
}

TEST_F(Aide, OpensOnThePageAndAnchorAskedForReusingTheOpenWindow)
{
    FenetreAide* f = FenetreAide::Montre(nullptr, QStringLiteral("cible.html#port"));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Page(f), QStringLiteral("cible.html"));
    EXPECT_EQ(Ancre(f), QStringLiteral("port"));
    EXPECT_TRUE(QFileInfo(f->Navigateur()->source().toLocalFile()).isFile());

    // Another request: the same window, on the new page.
    EXPECT_EQ(FenetreAide::Montre(nullptr, QStringLiteral("index.html")), f);
    EXPECT_EQ(Page(f), QStringLiteral("index.html"));
    EXPECT_TRUE(Ancre(f).isEmpty());
    // No page named: the window stays where the reader is.
    f->Ouvre(QStringLiteral("cible.html#pux"));
    EXPECT_EQ(FenetreAide::Montre(nullptr), f);
    EXPECT_EQ(Page(f), QStringLiteral("cible.html"));
    EXPECT_EQ(Ancre(f), QStringLiteral("pux"));
    // Scrolled away and asked again for the same anchor: back at the anchor.
    QScrollBar* barre = f->Navigateur()->verticalScrollBar();
    const int aLAncre = barre->value();
    EXPECT_GT(aLAncre, 0) << "a section at the end of a long page is shown scrolled to";
    barre->setValue(0);
    FenetreAide::Montre(nullptr, QStringLiteral("cible.html#pux"));
    EXPECT_EQ(barre->value(), aLAncre);

    // Closed, it is opened anew on the contents.
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FenetreAide* g = FenetreAide::Montre(nullptr);
    EXPECT_EQ(Page(g), QStringLiteral("index.html"));
}

TEST_F(Aide, AskedFromAModalDialogItCanBeUsedThenOutlivesTheDialog)
{
    QWidget cadre;
    cadre.show();
    FenetreAide* avant = FenetreAide::Montre(&cadre, QStringLiteral("index.html"));
    QPointer<FenetreAide> aide;
    bool utilisable = false;
    {
        QDialog dialogue(&cadre);
        QTimer::singleShot(0, [&] {
            aide = FenetreAide::Montre(&dialogue, QStringLiteral("cible.html#carte"));
            // A modal dialog lets only its own windows take input: those it is
            // an ancestor of, transient parents included.
            QWidget* modal = QApplication::activeModalWidget();
            utilisable = modal == &dialogue && aide->windowHandle()
                         && modal->windowHandle()->isAncestorOf(aide->windowHandle(), QWindow::IncludeTransients);
            dialogue.accept();
        });
        dialogue.exec();
        ASSERT_TRUE(aide);
        EXPECT_EQ(aide.data(), avant) << "the open window is reused";
        EXPECT_TRUE(utilisable);
    }
    ASSERT_TRUE(aide) << "the help went with the dialog that asked for it";
    EXPECT_TRUE(aide->isVisible());
    EXPECT_EQ(aide->parentWidget(), &cadre);
    EXPECT_EQ(Ancre(aide), QStringLiteral("carte"));
}

// The "Aide" button of each dialog that has one opens the help window on
// the dialog's own section: a page and an anchor that exist.
TEST_F(Aide, EachDialogsHelpButtonOpensItsSection)
{
    std::string texte;
    short numero = 1;
    const struct {
        const char* nom;
        std::function<QDialog*()> cree;
        const char* page;
    } cas[] = {
        {"Réceptivité", [&] { return new TEquation(nullptr, &texte); }, "texte.html#receptivite"},
        {"Définition des actions", [&] { return new TAction(nullptr, &texte); }, "texte.html#actions"},
        {"Action", [&] { return new TEAction(nullptr, &texte); }, "texte.html#action"},
        {"Numérotation", [&] { return new TNum(nullptr, &numero); }, "texte.html#numerotation"},
        {"Génération", [] { return new BGene(nullptr); }, "index.html#generation"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::unique_ptr<QDialog> d(c.cree());
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        d->show();
        auto* bouton = d->findChild<QPushButton*>(QStringLiteral("998"));
        ASSERT_NE(bouton, nullptr);
        EXPECT_EQ(bouton->text(), QStringLiteral("Aide"));
        bouton->click();
        auto* aide = d->findChild<FenetreAide*>();
        ASSERT_NE(aide, nullptr) << "no help window under the dialog";
        EXPECT_TRUE(aide->isVisible());
        EXPECT_EQ(Page(aide) + "#" + Ancre(aide), QString::fromUtf8(c.page));
        const QString fichier = aide->Navigateur()->source().toLocalFile();
        EXPECT_TRUE(QFileInfo(fichier).isFile()) << fichier.toStdString();
        EXPECT_TRUE(AncresAide(fichier).contains(Ancre(aide))) << "no such anchor in " << fichier.toStdString();
        FermeAide();
    }
}
