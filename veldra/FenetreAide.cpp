#include "FenetreAide.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "Emplacements.h"

QString FenetreAide::Dossier()
{
    // Found from the program's own place, installed or in its build tree.
    return emplacements::Aide();
}

FenetreAide::FenetreAide(QWidget* parent) : QDialog(parent), navigateur(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("Aide sur VELDRA"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(navigateur);
    navigateur->setSearchPaths({Dossier()});
    navigateur->setSource(QUrl::fromLocalFile(Dossier() + "/index.html"));
    // Wide enough for two pictures of a gesture side by side.
    resize(820, 620);
}

void FenetreAide::Ouvre(const QString& page)
{
    const qsizetype diese = page.indexOf(QLatin1Char('#'));
    const QString fichier = diese < 0 ? page : page.left(diese);
    const QString ancre = diese < 0 ? QString() : page.mid(diese + 1);
    QUrl url = QUrl::fromLocalFile(Dossier() + "/" + (fichier.isEmpty() ? QStringLiteral("index.html") : fichier));
    if (!ancre.isEmpty())
        url.setFragment(ancre);
    navigateur->setSource(url);
    // Asked again for the same place after scrolling away: back to the anchor.
    if (!ancre.isEmpty())
        navigateur->scrollToAnchor(ancre);
}

void FenetreAide::Rattache(QWidget* proprietaire)
{
    // A modal dialog blocks input to every window but its own children: the
    // help it asks for goes under it, so that it can be scrolled and its
    // links followed while the dialog waits.
    if (parentWidget() != proprietaire) {
        const bool visible = isVisible();
        const QRect cadre = geometry();
        setParent(proprietaire, windowFlags());
        if (visible)
            setGeometry(cadre);
    }
    disconnect(retour);
    if (auto* dialogue = qobject_cast<QDialog*>(proprietaire)) {
        // When that dialog closes, the help stays open under the window that
        // opened the dialog instead of going with it.
        retour = connect(dialogue, &QDialog::finished, this, [this, dialogue] {
            QWidget* suivant = dialogue->parentWidget() ? dialogue->parentWidget()->window() : nullptr;
            const bool visible = isVisible();
            Rattache(suivant);
            if (visible)
                show();
        });
    }
}

FenetreAide* FenetreAide::Montre(QWidget* parent, const QString& page)
{
    static QPointer<FenetreAide> ouverte;
    QWidget* proprietaire = parent ? parent->window() : nullptr;
    if (ouverte && proprietaire == ouverte)
        proprietaire = ouverte->parentWidget(); // asked from the help window itself
    if (!ouverte)
        ouverte = new FenetreAide(proprietaire);
    ouverte->Rattache(proprietaire);
    if (!page.isEmpty())
        ouverte->Ouvre(page);
    ouverte->show();
    ouverte->raise();
    ouverte->activateWindow();
    return ouverte;
}

void FenetreAide::Raccourci(QWidget* fenetre, const QString& page)
{
    auto* raccourci = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1), fenetre);
    raccourci->setContext(Qt::WindowShortcut);
    QObject::connect(raccourci, &QShortcut::activated, fenetre, [fenetre, page] { Montre(fenetre, page); });
}
