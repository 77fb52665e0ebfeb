#include "MenuFenetres.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>

MenuFenetres::MenuFenetres(QMenu& m, QMdiArea& c)
    : QObject(&m), menu(m), client(c), separateur(m.addSeparator()), groupe(new QActionGroup(this))
{
    groupe->setExclusive(true);
    // The area adds its children to its viewport: their arrival and their
    // going are seen there, their titles on each of them.
    client.viewport()->installEventFilter(this);
    connect(&client, &QMdiArea::subWindowActivated, this, &MenuFenetres::Refait);
    connect(&menu, &QMenu::aboutToShow, this, &MenuFenetres::Refait);
    Refait();
}

QList<QAction*> MenuFenetres::Articles() const { return groupe->actions(); }

void MenuFenetres::Avance(QMdiArea& client, QMdiSubWindow* fenetre)
{
    if (!fenetre)
        return;
    if (fenetre->isMinimized())
        fenetre->showNormal();
    client.setActiveSubWindow(fenetre);
}

bool MenuFenetres::eventFilter(QObject* objet, QEvent* e)
{
    switch (e->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
        if (objet == client.viewport())
            RefaitBientot();
        break;
    case QEvent::WindowTitleChange:
        if (qobject_cast<QMdiSubWindow*>(objet))
            Refait();
        break;
    case QEvent::Close:
        if (qobject_cast<QMdiSubWindow*>(objet))
            RefaitBientot();
        break;
    default:
        break;
    }
    return QObject::eventFilter(objet, e);
}

void MenuFenetres::RefaitBientot()
{
    if (prevu)
        return;
    prevu = true;
    QTimer::singleShot(0, this, [this] {
        prevu = false;
        Refait();
    });
}

void MenuFenetres::Refait()
{
    for (QAction* a : groupe->actions()) {
        groupe->removeAction(a);
        menu.removeAction(a);
        // It may be the item being chosen, still in its signal.
        a->deleteLater();
    }
    const QList<QMdiSubWindow*> fenetres = client.subWindowList(QMdiArea::CreationOrder);
    QMdiSubWindow* active = client.currentSubWindow();
    int numero = 0;
    for (QMdiSubWindow* f : fenetres) {
        // A closed window waits for its deletion in the list.
        if (f->isHidden())
            continue;
        QString titre = f->windowTitle();
        titre.replace(QLatin1Char('&'), QStringLiteral("&&"));
        ++numero;
        // The first nine have their digit as access key, as in the file list.
        auto* a = new QAction(numero <= 9 ? QStringLiteral("&%1 %2").arg(numero).arg(titre)
                                          : QStringLiteral("%1 %2").arg(numero).arg(titre),
                              groupe);
        a->setObjectName(QStringLiteral("fenetre-%1").arg(numero));
        a->setCheckable(true);
        a->setChecked(f == active);
        a->setStatusTip(QStringLiteral("Activer la fenêtre « %1 »").arg(f->windowTitle()));
        // Its title changes and its closing are watched (installed once).
        f->installEventFilter(this);
        QPointer<QMdiSubWindow> cible(f);
        connect(a, &QAction::triggered, this, [this, cible] { Avance(client, cible); });
        menu.addAction(a);
    }
    separateur->setVisible(numero > 0);
}
